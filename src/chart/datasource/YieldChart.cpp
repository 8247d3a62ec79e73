// The dividend yield (殖利率, 274): the other-data file's yield per bar, the
// days it leaves out worked out from the dividend store and the bar's
// close (in the current year from the last four quarters' EPS).
#include "chart/datasource/FundamentalCharts.h"

#include "chart/framework/PeriodKeys.h"
#include "chart/framework/TekDoc.h"
#include "kernel/DivTranslate.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cmath>

using N_GUI::C_DivDB;
using N_GUI::T_DivEvent;

int iCurrentUtcYear() { return N_Tek::tCivilOf(N_Platform::llGetUnixTime()).iYear; }

// The array must be acquired before vCompute(0), which leaves the yields at zero while it is not
// loaded.
C_DIVIDEND_YIELD::C_DIVIDEND_YIELD(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection)
    : C_BAS_LINE_CHART(pDoc, rSection, new C_TABLE_ARGS(0, " MA", 2, {20, 60}), "殖利率", "YIELD", 2, false) {
    m_pArray = pBasicArrayOf(pDoc, BAS_TABLE_INCOME_STAT_CSIN);
    if (m_pArray) m_pArray->vAcquire();
    m_iChartId = 274;
    vBuildSeries();
    vCompute(0);
}

C_DIVIDEND_YIELD::~C_DIVIDEND_YIELD() {
    if (m_pArray) m_pArray->vLetGo();
}

// Returns the yield in hundredths of a percent. With four quarters' EPS of 10, a dividend of 5 and
// a price of 100, the payout ratio is 0.5 and the result 500, or 5 %. The ratio is capped at 0.8,
// so a dividend of 9 counts as 8.
int C_DIVIDEND_YIELD::iEstimateYield(int iPrice, int iYear, const std::vector<T_DivEvent>& vDividends) const {
    // A close below 1 has no estimate (it would divide by zero).
    if (iPrice <= 0 || !m_pArray || !m_pArray->bLoaded()) return 0;
    const auto it = std::find_if(vDividends.begin(), vDividends.end(),
                                 [&](const T_DivEvent& e) { return e.lYear == iYear; });
    if (it == vDividends.end()) return 0;
    double dSum = 0;
    // Takes the last four records, or as many as there are. A sum of zero or a loss ends in 0
    // before it can divide the dividend.
    for (int i = std::max(0, m_pArray->iSize() - 4); i < m_pArray->iSize(); ++i) dSum += (*m_pArray)[i].dEPS;
    if (dSum <= 0) return 0;
    const double dRatio = std::min(static_cast<double>(it->fDIV) / dSum, 0.8);
    return static_cast<int>(dRatio * dSum / iPrice * 10000);
}

// Rebuilds the whole series on each call; iFirst matters only to the averages. The series is first
// filled with zeros, so the early returns below still leave one value per bar.
void C_DIVIDEND_YIELD::vCompute(int iFirst) {
    if (!m_pDoc || !m_pSeries) return;
    const int N = m_pDoc->iGetRecordCount();
    if (N == 0) return;
    for (int n = 0; n < m_iSeriesCount; ++n) m_pSeries[n].clear();
    std::vector<float>& s = m_pSeries[0];
    s.assign(static_cast<size_t>(N), 0.0f);
    m_bReady = m_pArray && m_pArray->bLoaded();
    if (!m_bReady || m_pArray->bEmpty()) return;
    std::vector<T_OTHER> vList;
    if (!bReadOtherRecords(*m_pDoc, vList)) return;
    // Day 0 first, then ascending day: a total order.
    std::stable_sort(vList.begin(), vList.end(), [](const T_OTHER& a, const T_OTHER& b) {
        if (a.sDay == 0 || b.sDay == 0) return a.sDay == 0 && b.sDay != 0;
        return a.sDay < b.sDay;
    });
    // Aligned as the fundamentals arrays: each bar the newest record at or
    // before its day, empty records before the first and after the last.
    const std::vector<T_GRID_REC>& K = m_pDoc->m_vRecords;
    std::vector<T_OTHER> vAligned;
    {
        const size_t L = std::min<size_t>(static_cast<size_t>(N), static_cast<size_t>(std::max(m_pDoc->m_iLoadedCount, 0)));
        size_t k = 0;
        if (!vList.empty()) {
            T_OTHER tCurrent = vList[k++];
            bool bExhausted = false;
            // tCurrent is the next record not yet placed. A bar before its day gets an empty
            // record; otherwise the bar takes the newest record up to its own day. With records of
            // days 100 and 103, bar 101 takes 100, bar 102 an empty one and bar 105 takes 103.
            // Running out of records ends the walk, and the resize below fills the rest.
            while (vAligned.size() < L && !bExhausted) {
                const int D = K[vAligned.size()].lTime / 86400;
                if (D < tCurrent.sDay) {
                    vAligned.push_back(T_OTHER{});
                    continue;
                }
                T_OTHER tOut = tCurrent;
                for (;;) {
                    if (k >= vList.size()) {
                        bExhausted = true;
                        break;
                    }
                    tCurrent = vList[k++];
                    if (tCurrent.sDay > D) break;
                    tOut = tCurrent;
                }
                vAligned.push_back(tOut);
            }
        }
        vAligned.resize(static_cast<size_t>(N), T_OTHER{});
    }
    std::vector<T_DivEvent> vDividends;
    {
        C_DivDB oStore;
        // If the store does not open, the list stays empty and the missing yields below become 0.
        if (oStore.bOpen(0)) oStore.iReadDividends(vDividends, m_pDoc->m_oCommodity.sGetCode());
    }
    const int iThisYear = iCurrentUtcYear();
    for (int i = 0; i < N; ++i) {
        T_OTHER& r = vAligned[static_cast<size_t>(i)];
        // -1 marks a yield to be worked out; any other value from the file is kept.
        if (r.lYield != -1) continue;
        // The second taken off puts a bar stamped exactly at midnight on the day before. The year
        // comes from the mean year length: day 20000 gives 54.76 and so 2024.
        const int16_t D = static_cast<int16_t>((K[static_cast<size_t>(i)].lTime - 1) / 86400);
        const int G = static_cast<int>(D / 365.25 + 1970);
        const float fClose = K[static_cast<size_t>(i)].fField(0);
        const auto it = std::find_if(vDividends.begin(), vDividends.end(),
                                     [&](const T_DivEvent& e) { return e.lYear == G - 1; });
        // The dividend of the year before comes first: 5 on a close of 100 gives 500. Only the
        // current year falls back to the estimate, which looks up the dividend of two years
        // before.
        if (it != vDividends.end()) r.lYield = fClose != 0 ? static_cast<int32_t>(it->fDIV / fClose * 10000.0f) : 0;
        else if (G == iThisYear) r.lYield = iEstimateYield(static_cast<int>(fClose), G - 2, vDividends);
        else r.lYield = 0;
    }
    for (int i = 0; i < N; ++i) s[static_cast<size_t>(i)] = static_cast<float>(vAligned[static_cast<size_t>(i)].lYield) / 100.0f;
    // Bars after the newest record repeat it.
    if (!vList.empty()) {
        const int16_t sNewest = vList.back().sDay;
        int c = 0;
        // Finds the last bar that carries the newest record. The empty bars after it then take its
        // yield, which overwrites what the loop above worked out for them.
        for (int i = 0; i < N; ++i)
            if (vAligned[static_cast<size_t>(i)].sDay == sNewest) c = i;
        for (int i = c; i < N; ++i)
            if (vAligned[static_cast<size_t>(i)].sDay == 0) s[static_cast<size_t>(i)] = s[static_cast<size_t>(c)];
    }
    // The averages come last because they are taken from the finished yields.
    vMovingAverages(iFirst);
}
