#include "chart/indicators/ComparisonCharts.h"

#include "chart/framework/ChartArgs.h"
#include "chart/framework/GridRec.h"
#include "chart/framework/SeriesAverages.h"
#include "chart/framework/TekDoc.h"
#include "kernel/Commodity.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The linked document of a code, or null when none of that commodity could
// be had: the chain answers the document itself for a commodity that names
// nothing, and its neighbour when making one failed.
C_TEK_DOC* pCompareDoc(C_TEK_DOC* pDoc, const char* pszCode) {
    if (!pDoc) return nullptr;
    const C_Commodity oOther(pszCode);
    if (!oOther.bIsValid()) return nullptr;
    C_TEK_DOC* p = pDoc->pGetLinkedDoc(oOther);
    if (!p || p == pDoc || !p->m_oCommodity.bSameCommodity(oOther)) return nullptr;
    return p;
}

std::string sCodeOf(const C_TEK_DOC* pDoc) {
    char sz[24] = {};
    if (pDoc) pDoc->m_oCommodity.szGetCodeText(sz, 21);
    sz[20] = 0;
    return sz;
}

bool bMonthContract(const C_TEK_DOC* pDoc) { return pDoc && pDoc->m_oCommodity.bIsFutureMonthCode(); }

const std::vector<T_GRID_REC>* pRecordsOf(const C_TEK_DOC* p) { return p ? &p->m_vRecords : nullptr; }

}  // namespace

void vWeightRatioSeries(const std::vector<T_GRID_REC>& vDoc, const std::vector<T_GRID_REC>& vIndex, int iField,
                        bool bSecondVolume, std::vector<float>& vOut) {
    vOut.assign(vDoc.size(), 0.0f);
    if (iField < 0 || iField > 37) return;
    const size_t m = vIndex.size();
    for (size_t i = 0; i < vDoc.size(); ++i) {
        // A bar without a trade yet shows the previous bar's share.
        const size_t k = vDoc[i].fField(iField) != 0 || i == 0 ? i : i - 1;
        const float d = i < m ? vIndex[k].fField(iField) : 0.0f;
        if (d != 0 && bSecondVolume) vOut[i] = vDoc[k].fField(iField) / d * 100.0f;
    }
}

void vStrengthSeries(const std::vector<T_GRID_REC>& vContract, const std::vector<T_GRID_REC>* pSpot,
                     const std::vector<T_GRID_REC>* pIndexFutures, const std::vector<T_GRID_REC>* pIndex, int iFirst,
                     std::vector<float>& vOut) {
    const size_t n = vContract.size();
    const size_t s = static_cast<size_t>(std::clamp(iFirst, 0, static_cast<int>(std::min(vOut.size(), n))));
    vOut.resize(s);
    vOut.reserve(n);
    for (size_t i = s; i < n; ++i) {
        // A linked document shorter than the chart's has no bar there: 0.
        if (!pSpot || !pIndexFutures || !pIndex || i >= pSpot->size() || i >= pIndexFutures->size() ||
            i >= pIndex->size()) {
            vOut.push_back(0.0f);
            continue;
        }
        const float U = (*pSpot)[i].fClose, I = (*pIndex)[i].fClose, F = (*pIndexFutures)[i].fClose;
        const float C = vContract[i].fClose;
        if (U == 0 || I == 0) {
            vOut.push_back(0.0f);
            continue;
        }
        const float v = (C - U) / U - (F - I) / I;
        vOut.push_back(static_cast<float>(static_cast<double>(v) * 100.0));
    }
}

void vFutureBookSeries(const std::vector<T_GRID_REC>& vRecords, int iField, std::vector<float>& vOut) {
    vOut.assign(vRecords.size(), 0.0f);
    if (iField < 0 || iField > 37) return;
    for (size_t i = 0; i < vRecords.size(); ++i) {
        const float v = vRecords[i].fField(iField);
        vOut[i] = v == 0 && i > 0 ? vOut[i - 1] : v;
    }
}

// ---- 指數R, 金額R -----------------------------------------------------------------

namespace {
const char* pszMarketIndexOf(const C_TEK_DOC* pDoc) {
    if (!pDoc) return "\\\\";
    switch (pDoc->m_oCommodity.iGetOldKind()) {
        case 0: return "1000";
        case 1: return "4000";
        default: return "\\\\";  // names no index: the ratio stays 0
    }
}
}  // namespace

C_WEIGHT_R::C_WEIGHT_R(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_CHART_ARGS* pArgs, int iField,
                       const char* pszName)
    : C_WEIGHT_R(pDoc, rSection, pArgs, iField, pszName, pCompareDoc(pDoc, pszMarketIndexOf(pDoc))) {}

C_WEIGHT_R::C_WEIGHT_R(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_CHART_ARGS* pArgs, int iField,
                       const char* pszName, C_TEK_DOC* pIndexDoc)
    : C_SERIES_CAPTION_CHART(pDoc, rSection, pArgs, pszName), m_pIndexDoc(pIndexDoc), m_iField(iField == 5 ? 5 : 0) {
    m_iChartId = m_iField == 5 ? 63 : 62;
    m_iLines = iSetAverageLines();
    if (!m_pSeries) return;
    static const std::vector<T_GRID_REC> s_vNone;
    if (m_pDoc)
        vWeightRatioSeries(m_pDoc->m_vRecords, m_pIndexDoc ? m_pIndexDoc->m_vRecords : s_vNone, m_iField,
                           m_pDoc->m_tFlags.bSecondVolume, m_pSeries[0]);
    vCompute(0);
}

void C_WEIGHT_R::vGetCursorValue(int iRecord, int, T_ScaledValue& rValue) {
    if (!m_pSeries) return;
    const std::vector<float>& v = m_pSeries[0];
    if (iRecord >= 0 && iRecord < static_cast<int>(v.size())) rValue.oSetFrom(T_ScaledValue{100, v[static_cast<size_t>(iRecord)]});
}

void C_WEIGHT_R::vCompute(int iFirst) {
    vComputeAverageLines(iFirst, m_iLines);
}

void C_WEIGHT_R::vRecalcRange(int iFirst, int iCount) {
    vResetRange();
    vSetViewRange(iFirst, iCount);
    vWidenRange(m_iLines + 1);
}

bool C_WEIGHT_R::bOpenSetup(const T_Rect& rRect) {
    return m_pArgs ? bRunSetupPanel(rRect, 5, 0, true, SETUP_LINESPECIAL) : false;
}

void C_WEIGHT_R::vDrawLines() {
    for (int j = m_iLines; j >= 1; --j) vDrawSeries(j, iGetLineColour(j - 1));
    vDrawSeries(0, 14);
}

void C_WEIGHT_R::vDrawCaptions(int iRecord, int iMode, int iWidth) {
    vDrawLineCaptions(iRecord, iMode, iWidth, m_iLines, "RATE ", 14);
}

// ---- 期貨線, 價差線 ---------------------------------------------------------------

C_TwoDoc::C_TwoDoc(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, bool bFuturesLine)
    : C_TwoDoc(pDoc, rSection, bFuturesLine,
               bMonthContract(pDoc) ? pCompareDoc(pDoc, sCodeOf(pDoc).substr(0, 4).c_str()) : nullptr) {}

C_TwoDoc::C_TwoDoc(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, bool bFuturesLine, C_TEK_DOC* pSpotDoc)
    : C_TEKCHART(pDoc, rSection, nullptr, bFuturesLine ? "期貨線" : "價差線"),
      m_pSpotDoc(pSpotDoc),
      m_bFuturesLine(bFuturesLine) {
    m_iChartId = bFuturesLine ? 82 : 83;
    const int n = !m_pSpotDoc ? 1 : bFuturesLine ? 2 : 3;
    vSetSeries(pNewSeriesArray(n), n);
    vCompute(0);
}

void C_TwoDoc::vCompute(int iFirst) {
    if (!m_pDoc || !m_pSeries) return;
    const int N = m_pDoc->iGetRecordCount();
    const int s = std::clamp(iFirst, 0, N);
    const FO_COHLV oClose(0);
    vDocMovingAverage(m_pSeries[0], *m_pDoc, s, N, oClose, 1);
    if (m_iSeriesCount < 2 || !m_pSpotDoc) return;
    // The underlying's closes over the chart's bars; a bar it lacks is 0.
    std::vector<float>& v1 = m_pSeries[1];
    v1.resize(static_cast<size_t>(std::min<int>(s, static_cast<int>(v1.size()))));
    for (int i = static_cast<int>(v1.size()); i < N; ++i)
        v1.push_back(i < m_pSpotDoc->iGetRecordCount() ? m_pSpotDoc->m_vRecords[static_cast<size_t>(i)].fClose : 0.0f);
    if (m_iSeriesCount < 3) return;
    std::vector<float>& v2 = m_pSeries[2];
    v2.resize(static_cast<size_t>(std::min<int>(s, static_cast<int>(v2.size()))));
    for (int i = static_cast<int>(v2.size()); i < N; ++i)
        v2.push_back(m_pSeries[0][static_cast<size_t>(i)] - v1[static_cast<size_t>(i)]);
}

void C_TwoDoc::vRecalcRange(int iFirst, int iCount) {
    vResetRange();
    vSetViewRange(iFirst, iCount);
    if (m_bFuturesLine) {
        vWidenRange(m_iSeriesCount);
        return;
    }
    const std::vector<float>& v = m_pSeries[iDiffSeries()];
    m_iViewEnd = std::min(m_iViewEnd, static_cast<int>(v.size()));
    const int a = std::max(m_iViewFirst, 0);
    if (a < m_iViewEnd) vMinMaxOfSeries(v.data() + a, v.data() + m_iViewEnd, m_tMin, m_tMax);
    vCalcSpan();
}

void C_TwoDoc::vDrawLines() {
    if (!m_bFuturesLine) {
        vDrawSeries(iDiffSeries(), 14);
        return;
    }
    vDrawSeries(0, 14);
    if (m_iSeriesCount >= 2) vDrawSeries(1, 10);
}

void C_TwoDoc::vDrawCaptions(int iRecord, int iMode, int iWidth) {
    if (!m_pSeries) return;
    const int h = m_iCharHeight + m_iCharHeight / 8;
    if (iMode == 0) {
        const std::string s0 = sCodeOf(m_pDoc);
        vChartText(std::max(0, iWidth - static_cast<int>(s0.size()) * m_iCharWidth + 1), 0, s0, 15, m_iCharHeight);
        if (m_pSpotDoc) {
            const std::string s1 = sCodeOf(m_pSpotDoc);
            vChartText(std::max(0, iWidth - static_cast<int>(s1.size()) * m_iCharWidth + 1), h, s1, 15, m_iCharHeight);
        }
        return;
    }
    if (!m_bFuturesLine) {
        vFormatCaptionValue(m_pSeries[iDiffSeries()], iRecord, iWidth, 0, 14, false, false);
        return;
    }
    vFormatCaptionValue(m_pSeries[0], iRecord, iWidth, 0, 14, false, false);
    if (m_iSeriesCount >= 2) vFormatCaptionValue(m_pSeries[1], iRecord, iWidth, h, 10, false, false);
}

// ---- 強度線 -----------------------------------------------------------------------

namespace {
struct T_StrengthDocs {
    C_TEK_DOC* pSpot = nullptr;
    C_TEK_DOC* pIndexFutures = nullptr;
    C_TEK_DOC* pIndex = nullptr;
};

T_StrengthDocs tStrengthDocs(C_TEK_DOC* pDoc) {
    T_StrengthDocs t;
    if (!bMonthContract(pDoc)) return t;
    const std::string s = sCodeOf(pDoc);
    char szFutures[8];
    std::snprintf(szFutures, sizeof szFutures, "7000%c", s.size() > 4 ? s[4] : ' ');
    t.pSpot = pCompareDoc(pDoc, s.substr(0, 4).c_str());
    t.pIndexFutures = pCompareDoc(pDoc, szFutures);
    t.pIndex = pCompareDoc(pDoc, "7000");
    return t;
}
}  // namespace

C_StrengIndex::C_StrengIndex(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection)
    : C_StrengIndex(pDoc, rSection, nullptr, nullptr, nullptr) {
    const T_StrengthDocs t = tStrengthDocs(pDoc);
    m_pSpotDoc = t.pSpot;
    m_pIndexFuturesDoc = t.pIndexFutures;
    m_pIndexDoc = t.pIndex;
    m_bValid = bMonthContract(pDoc) && m_pSpotDoc && m_pIndexFuturesDoc && m_pIndexDoc;
    if (m_pSeries) m_pSeries[0].clear();
    vCompute(0);
}

C_StrengIndex::C_StrengIndex(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_TEK_DOC* pSpot,
                             C_TEK_DOC* pIndexFutures, C_TEK_DOC* pIndex)
    : C_TEKCHART(pDoc, rSection, nullptr, "強度線", ""),
      m_pSpotDoc(pSpot),
      m_pIndexFuturesDoc(pIndexFutures),
      m_pIndexDoc(pIndex),
      m_bValid(pSpot && pIndexFutures && pIndex) {
    m_iChartId = 84;
    vSetSeries(pNewSeriesArray(1), 1);
    vCompute(0);
}

void C_StrengIndex::vCompute(int iFirst) {
    if (!m_pDoc || !m_pSeries) return;
    if (!m_bValid) {
        vStrengthSeries(m_pDoc->m_vRecords, nullptr, nullptr, nullptr, iFirst, m_pSeries[0]);
        return;
    }
    vStrengthSeries(m_pDoc->m_vRecords, pRecordsOf(m_pSpotDoc), pRecordsOf(m_pIndexFuturesDoc), pRecordsOf(m_pIndexDoc),
                    iFirst, m_pSeries[0]);
}

// ---- 買賣差, 買賣筆, 均買賣 ---------------------------------------------------------

C_FutureBS::C_FutureBS(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, int iChartId, const char* pszName)
    : C_SERIES_CAPTION_CHART(pDoc, rSection, nullptr, pszName) {
    m_iChartId = iChartId;
    m_iField = iChartId == 97 ? 35 : iChartId == 98 ? 37 : 36;
    vSetSeries(pNewSeriesArray(1), 1);
}

void C_FutureBS::vCompute(int) {
    // Always in full, from the records as stored (no ex-rights adjustment).
    if (!m_pDoc || !m_pSeries) return;
    const std::vector<T_GRID_REC> v = m_pDoc->m_vRecords;
    vFutureBookSeries(v, m_iField, m_pSeries[0]);
}

void C_FutureBS::vDrawLines() {
    if (m_iChartId == 98) {
        vDrawSeries(0, 14);
        return;
    }
    if (m_iViewFirst < m_iViewEnd) vDrawSeriesBars(0);
}

void C_FutureBS::vDrawCaptions(int iRecord, int iMode, int iWidth) { vDrawValueCaption(iRecord, iMode, iWidth, "B-S"); }

C_FutureBSOrder::C_FutureBSOrder(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection)
    : C_FutureBS(pDoc, rSection, 96, "買賣差") {
    vCompute(0);
}

C_FutureBSQuantity::C_FutureBSQuantity(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection)
    : C_FutureBS(pDoc, rSection, 97, "買賣筆") {
    vCompute(0);
}

C_FutureBSAvg::C_FutureBSAvg(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection)
    : C_FutureBS(pDoc, rSection, 98, "均買賣") {
    vCompute(0);
}
