#include "chart/indicators/NewHighLowChart.h"

#include "chart/framework/SeriesAverages.h"
#include "chart/framework/TekDoc.h"
#include "foundation/BugOut.h"
#include "kernel/Commodity.h"

#include <algorithm>
#include <cstdio>

namespace {

class C_NoHlyReader : public I_HlyReader {
public:
    bool bLoadHlyKind(int, T_HlyDayMap& rDays) override {
        rDays.clear();
        return false;
    }
};
C_NoHlyReader g_oNoReader;
I_HlyReader* g_pReader = nullptr;

}  // namespace

void vSetHlyReader(I_HlyReader* p) { g_pReader = p; }
bool bHlyReaderAttached() { return g_pReader != nullptr; }
void vTraceHlyReaderAbsence() {
    if (!g_pReader)
        iBugOut(0, "[Tek] not attached: long/short-line history (HIS\\HLY.set): 創新高/創新低 read 0");
}

int C_QE_HL::C_ARGS::iDefaultPeriod(int n) {
    static const int k[6] = {1, 5, 22, 65, 130, 260};
    return n >= 0 && n < 6 ? k[n] : 260;
}

void C_QE_HL::C_ARGS::vRowText(int iRow, char* psz, size_t uSize) {
    if (!psz || uSize == 0) return;
    if (iRow == 0) std::snprintf(psz, uSize, "Count");
    else if (iRow > 0 && iRow < iGetLineCount()) std::snprintf(psz, uSize, "%4d MA", iGetPeriod(iRow));
    else psz[0] = 0;
}

int C_QE_HL::iDataKind(const C_TEK_DOC& d, int iChartId) {
    // A composite document is one of the two dynamic kinds (world index,
    // exchange rate); a chain of linked documents is no such thing: the range
    // statistics and the boxes of another commodity make one on any document.
    return iDataKindOf(d.m_oCommodity.iGetOldKind(), bIsDynamicCommodity(d.m_oCommodity), iChartId);
}

int C_QE_HL::iDataKindOf(int iMarket, bool bComposite, int iChartId) {
    if (iMarket == 0 && !bComposite) {
        if (iChartId == 223) return 0;
        if (iChartId == 224) return 1;
        iBugOut(0, "◢█◣STK 亂傳什麼東西？[%d]", iChartId);
        return 0;
    }
    if (iMarket == 1) {
        if (iChartId == 223) return 2;
        if (iChartId == 224) return 3;
        iBugOut(0, "◢█◣OTC 亂傳什麼東西？[%d]", iChartId);
        return 2;
    }
    return 6;
}

C_QE_HL::C_QE_HL(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, const char* pszName, int iChartId)
    : C_TEKCHART(pDoc, rSection, new C_ARGS, pszName, " MA") {
    bLoadArgs();
    const int n = m_pArgs->iGetLineCount();
    vSetSeries(pNewSeriesArray(n), n);
    m_iChartId = iChartId;
    if (m_pDoc) {
        m_iKind = iDataKind(*m_pDoc, iChartId);
        T_HlyDayMap mDays;
        (g_pReader ? *g_pReader : static_cast<I_HlyReader&>(g_oNoReader)).bLoadHlyKind(m_iKind, mDays);
        for (int i = 0; i < m_pDoc->iGetRecordCount(); ++i) {
            T_GRID_REC r;
            m_pDoc->pGetRecord(&r, i);
            const auto it = mDays.find(r.lTime / 86400);
            m_vCounts.push_back(it == mDays.end() ? 0.0f : static_cast<float>(it->second.auCounts[T_HlyDay::COUNT_60]));
        }
    }
    m_vsLabels.push_back("Count");
    for (int i = 1; i < n; ++i) {
        char sz[20];
        std::snprintf(sz, sizeof sz, m_pArgs->bIsAverageLine(i) ? "%dEMA" : "%d MA", m_pArgs->iGetPeriod(i));
        m_vsLabels.push_back(sz);
    }
}

C_QE_HL::~C_QE_HL() = default;

void C_QE_HL::vGetCursorValue(int iRecord, int, T_ScaledValue& rValue) {
    if (iRecord >= 0 && iRecord < static_cast<int>(m_vCounts.size())) {
        rValue = T_ScaledValue{100, m_vCounts[static_cast<size_t>(iRecord)]};
        return;
    }
    vClampToRange(rValue);
}

void C_QE_HL::vRecalcRange(int iFirst, int iCount) {
    vSetViewRange(iFirst, iCount);
    // From 0 up to the largest visible count; the averages do not widen it.
    m_tMin = T_ScaledValue{100, 0};
    m_tMax = T_ScaledValue{100, 0};
    for (int i = std::max(m_iViewFirst, 0); i < std::min(m_iViewEnd, static_cast<int>(m_vCounts.size())); ++i)
        if (m_vCounts[static_cast<size_t>(i)] > m_tMax.fValue) m_tMax = T_ScaledValue{100, m_vCounts[static_cast<size_t>(i)]};
    vCalcSpan();
}

bool C_QE_HL::bOpenSetup(const T_Rect& rRect) { return bRunSetupPanel(rRect, 6, 2, true); }

void C_QE_HL::vCompute(int iFirst) {
    if (!m_pSeries || m_iSeriesCount < 1) return;
    m_pSeries[0] = m_vCounts;
    const int N = static_cast<int>(m_vCounts.size());
    // A line marked exponential is a simple average all the same.
    for (int i = 1; i < std::min(m_iSeriesCount, m_pArgs->iGetLineCount()); ++i)
        vMovingAverage(m_pSeries[i], m_vCounts, iFirst, N, m_pArgs->iGetPeriod(i));
}

void C_QE_HL::vDrawLines() {
    for (int i = m_iSeriesCount - 1; i >= 0; --i) {
        const std::vector<float>& v = m_pSeries[i];
        const int a = std::max(m_iViewFirst, 0), b = std::min(m_iViewEnd, static_cast<int>(v.size()));
        if (a < b) iDrawLine(v.data() + a, v.data() + b, -1, iGetLineColour(i), iGetLineKind(i), iGetLineWidth(i));
    }
}
