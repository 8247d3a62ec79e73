#include "chart/datasource/TopJpCharts.h"

#include "chart/datasource/JpCharts.h"
#include "chart/framework/TekDoc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int iReadTopCount(const T_IniSectionRef& rSection) {
    char sz[40] = {};
    sIniGetValue(C_IniKey(rSection, "大額交易"), sz, sizeof sz, "");
    sz[39] = 0;
    if (sz[0] == 0) return 0;
    const long l = std::strtol(sz, nullptr, 10);
    // An unsigned comparison: negative values are refused with 2 and above.
    return static_cast<unsigned long>(l) < 2 ? static_cast<int>(l) : 0;
}

std::string sTopLegendLine(int iSelection) {
    char sz[40];
    std::snprintf(sz, sizeof sz, "Tab\t前 %s 大法人", iSelection == 1 ? "十" : "五");
    return sz;
}

template <class EXP>
C_JPTOP_PANEL_KEYS<EXP>::C_JPTOP_PANEL_KEYS(int iSelection, const T_IniSectionRef& rSection, bool bEditable)
    : m_iSelection(iSelection > 1 || iSelection < 0 ? 0 : iSelection), m_bEditable(bEditable), m_tSection(rSection) {}

template <class EXP>
int C_JPTOP_PANEL_KEYS<EXP>::iOnKey(int iKey) {
    if (iKey == 9 && m_bEditable) {
        if (!m_vLegend.empty()) m_vLegend.pop_back();
        m_iSelection = (m_iSelection + 1) % 2;
        m_vLegend.push_back(sTopLegendLine(m_iSelection));
        m_bChanged = true;
        C_IniKey(m_tSection, "大額交易").bWriteInt(m_iSelection == 1 ? 1 : 0);
        return 0;
    }
    if (iKey == 13 && m_bChanged) throw EXP{};
    return -1;
}

template class C_JPTOP_PANEL_KEYS<EXP_JPTOP_CHANGED>;
template class C_JPTOP_PANEL_KEYS<EXP_JPTOP_LINE_CHANGED>;

// ---- 大額BS -----------------------------------------------------------------------

C_TEKCHART_TOP_JP_BS::C_TEKCHART_TOP_JP_BS(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_CHART_ARGS* pArgs)
    : C_CAPTION_COLUMN_CHART(pDoc, rSection, pArgs ? pArgs : new C_AVGLINE_ARGS(1, " MA", 3), "大額BS", " MA") {
    m_iChartId = 233;
    m_bFutureData = pDoc && pDoc->m_tFlags.bTfeFutures;
    bLoadArgs();
    const int n = m_pArgs->iGetLineCount();
    vSetSeries(pNewSeriesArray(n + 1), n + 1);
    for (int j = 0; j < n; ++j) {
        char sz[32];
        std::snprintf(sz, sizeof sz, "%d MA ", m_pArgs->iGetPeriod(j));
        m_vsLabels.push_back(sz);
    }
    if (m_bFutureData) m_iTopCount = iReadTopCount(m_tSection);
    if (m_pDoc && m_pSeries) {
        for (const T_GRID_REC& r : m_pDoc->m_vRecords)
            m_pSeries[0].push_back(m_bFutureData ? r.fField(m_iTopCount == 0 ? 15 : 16) : 0.0f);
        vComputeAverages(0);
    }
}

std::unique_ptr<C_RANGE_TEXT> C_TEKCHART_TOP_JP_BS::pGetRangeInfo(int a, int b) { return pFuturesJpRange(m_pDoc, a, b); }

C_TEKCHART_TOP_JP_BS::FO_CHART_SETUP_JPTOPSPECIAL C_TEKCHART_TOP_JP_BS::tNewPanel() const {
    FO_CHART_SETUP_JPTOPSPECIAL p(m_iTopCount, m_tSection, true);
    p.m_vLegend.push_back(sTopLegendLine(p.iSelection()));
    return p;
}

bool C_TEKCHART_TOP_JP_BS::bOpenSetup(const T_Rect& rRect) {
    if (!m_pArgs) return false;
    return bRunSetupPanel(rRect, 5, 0, true);
}

void C_TEKCHART_TOP_JP_BS::vDrawLines() {
    if (!bCheckDrawable()) return;
    vDrawBarsAndAverages(true);
}

void C_TEKCHART_TOP_JP_BS::vDrawCaptions(int iRecord, int iMode, int iWidth) {
    if (!bIsBarDrawable(iRecord - m_iViewFirst)) return;
    const std::string s = m_iTopCount == 0 ? "TOP5 " : "TOP10 ";
    vChartText(iRightAlignedX(iWidth, s), 0, s, 12, m_iCharHeight);
    vDrawCaptionColumn(iRecord, iMode, iWidth, iRowPitch(), 15, false);
}

// ---- 大額OI -----------------------------------------------------------------------

C_TEKCHART_TOP_JP_OI::C_TEKCHART_TOP_JP_OI(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_CHART_ARGS* pArgs)
    : C_TEKCHART(pDoc, rSection, pArgs ? pArgs : new C_AVGLINE_ARGS(1, " MA", 3), "大額OI", " MA") {
    m_iChartId = 232;
    m_bFutureData = pDoc && pDoc->m_tFlags.bTfeFutures;
    vSetSeries(pNewSeriesArray(2), 2);
    if (m_bFutureData) m_iTopCount = iReadTopCount(m_tSection);
    if (m_pDoc && m_pSeries) {
        const int iLong = m_iTopCount == 0 ? 17 : 19;
        for (const T_GRID_REC& r : m_pDoc->m_vRecords) {
            m_pSeries[0].push_back(m_bFutureData ? r.fField(iLong) : 0.0f);
            m_pSeries[1].push_back(m_bFutureData ? -r.fField(iLong + 1) : 0.0f);
        }
    }
}

float C_TEKCHART_TOP_JP_OI::dYToValue(int iRow, int) {
    return fWholeValueAtRow(iRow);
}

std::unique_ptr<C_RANGE_TEXT> C_TEKCHART_TOP_JP_OI::pGetRangeInfo(int a, int b) { return pFuturesJpRange(m_pDoc, a, b); }

void C_TEKCHART_TOP_JP_OI::vRecalcRange(int iFirst, int iCount) {
    vResetRange();
    vSetViewRange(iFirst, iCount);
    vWidenRange(2);
}

C_TEKCHART_TOP_JP_OI::FO_CHART_SETUP_JPTOPSPECIAL C_TEKCHART_TOP_JP_OI::tNewPanel() const {
    FO_CHART_SETUP_JPTOPSPECIAL p(m_iTopCount, m_tSection, true);
    p.m_vLegend = {"ENTER\t儲存設定", "ESC\t放棄修改", sTopLegendLine(p.iSelection())};
    return p;
}

bool C_TEKCHART_TOP_JP_OI::bOpenSetup(const T_Rect& rRect) {
    if (!m_pArgs) return false;
    return bRunSetupPanel(rRect, 0, 0, true);
}

void C_TEKCHART_TOP_JP_OI::vDrawLines() {
    if (!bCheckDrawable() || !m_pSeries) return;
    vWidenRange(2);
    const int iFirst = std::max(m_iViewFirst, 0);
    const int iEnd = std::min({m_iViewEnd, static_cast<int>(m_pSeries[0].size()), static_cast<int>(m_pSeries[1].size())});
    if (iFirst < iEnd)
        vDrawTwoSeriesBars(m_pSeries[0].data() + iFirst, m_pSeries[1].data() + iFirst, m_pSeries[0].data() + iEnd);
}

void C_TEKCHART_TOP_JP_OI::vDrawCaptions(int iRecord, int iMode, int iWidth) {
    if (!bIsBarDrawable(iRecord - m_iViewFirst)) return;
    const int iPitch = m_iCharHeight + m_iCharHeight / 8;
    auto right = [&](const std::string& s) { return std::max(0, iWidth - static_cast<int>(s.size()) * m_iCharWidth + 1); };
    const std::string sHead = m_iTopCount == 0 ? "TOP5 " : "TOP10 ";
    vChartText(right(sHead), 0, sHead, 12, m_iCharHeight);
    for (int i = 0; i < 2; ++i) {
        const int y = (i + 1) * iPitch;
        if (iMode == 0) {
            const std::string s = m_iTopCount == 0 ? (i == 0 ? "5B" : "5S") : (i == 0 ? "10B" : "10S");
            vChartText(right(s), y, s, iGetLineColour(i), m_iCharHeight);
        } else if (m_pSeries) {
            vFormatCaptionValue(m_pSeries[i], iRecord, iWidth, y, iGetLineColour(i), i == 1, false);
        }
    }
}
