/*
 * Averages a per-bar volume figure over the period of each parameter line. Turnover passes a
 * functor to the shared moving average, while the power chart runs its own recursive smoothing, in
 * which a bar depends on the one before. Both size their series once, in the constructor, and
 * vCompute throws EXP_CHART_ARGS if the parameters have since dropped below that number of lines.
 */
#include "chart/indicators/TurnoverPowerCharts.h"

#include "chart/framework/StockCapital.h"
#include "chart/framework/TekDoc.h"
#include "kernel/Commodity.h"

#include <cstdint>

#include <algorithm>

int C_TURNOVER::C_ARGS::iDefaultPeriod(int n) {
    static const int kPeriods[5] = {5, 10, 26, 72, 144};
    return kPeriods[((n % 5) + 5) % 5];
}

C_TURNOVER::C_TURNOVER(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection)
    : C_TEKCHART(pDoc, rSection, new C_ARGS, "周轉", "MA") {
    m_iChartId = 68;
    bLoadArgs();
    const int n = m_pArgs->iGetLineCount();
    vSetSeries(pNewSeriesArray(n), n);
}

C_TURNOVER::~C_TURNOVER() = default;

void C_TURNOVER::vCompute(int iFirst) {
    if (!m_pDoc || !m_pSeries) return;
    const double dCapital = dStockCapital(m_pDoc->m_oCommodity.sGetCode());
    // Written as a negation so that a NaN capital returns here too.
    if (!(dCapital > 0)) return;
    // The fraction of the capital is dropped before the division: 2500.7 becomes 2500 and the
    // divisor 25, so a volume of 50 is a turnover of 2.
    const FO_TURNOVER fo(static_cast<float>(static_cast<double>(static_cast<uint32_t>(dCapital)) / 100.0));
    const int N = m_pDoc->iGetRecordCount();
    for (int k = 0; k < m_iSeriesCount; ++k) {
        if (k >= m_pArgs->iGetLineCount()) throw EXP_CHART_ARGS{};
        vDocMovingAverage(m_pSeries[k], *m_pDoc, iFirst, N, fo, m_pArgs->iGetPeriod(k));
    }
}

int C_POWER::C_ARGS::iDefaultPeriod(int n) {
    static const int kPeriods[5] = {4, 14, 26, 72, 144};
    return kPeriods[((n % 5) + 5) % 5];
}

C_POWER::C_POWER(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection)
    : C_TEKCHART(pDoc, rSection, new C_ARGS, "力道", "MA") {
    m_iChartId = 69;
    // A commodity known by its market id (the weighted sector indexes, the
    // document's second-volume flag) weighs the change by value 5.
    m_iWeightField = pDoc && pDoc->m_tFlags.bSecondVolume ? 5 : 4;
    bLoadArgs();
    const int n = m_pArgs->iGetLineCount();
    vSetSeries(pNewSeriesArray(n), n);
}

C_POWER::~C_POWER() = default;

void C_POWER::vCompute(int iFirst) {
    if (!m_pDoc || !m_pSeries) return;
    const std::vector<T_GRID_REC>& R = m_pDoc->rIndicatorRecords();
    const int N = std::min(m_pDoc->iGetRecordCount(), static_cast<int>(R.size()));
    for (int k = 0; k < m_iSeriesCount; ++k) {
        if (k >= m_pArgs->iGetLineCount()) throw EXP_CHART_ARGS{};
        const int n = m_pArgs->iGetPeriod(k);
        std::vector<float>& s = m_pSeries[k];
        if (s.size() > static_cast<size_t>(std::max(iFirst, 0))) s.resize(static_cast<size_t>(std::max(iFirst, 0)));
        int e = static_cast<int>(s.size());
        // The smoothing resumes from the last value kept before iFirst, so a partial recompute
        // needs no earlier bars.
        float fPrev = e == 0 ? 0.0f : s[static_cast<size_t>(e) - 1];
        for (; e < N; ++e) {
            // Bar 0 has no previous close and counts as 0. A weight of 200 and a rise from 50 to
            // 51.5 give 200 * 1.5 / 100 = 3.
            const float f = e == 0 ? 0.0f
                                   : R[static_cast<size_t>(e)].fField(m_iWeightField) *
                                         (R[static_cast<size_t>(e)].fClose - R[static_cast<size_t>(e) - 1].fClose) / 100;
            // A period below 1 counts as 1: the value is the bar's own.
            const int m = std::max(n, 1);
            // The first m bars take the plain mean so far, later ones weigh the previous value by
            // m - 1. With m = 4, inputs 0, 4, 2, 6, 7 give 0, 2, 2, 3 and then (3 * 3 + 7) / 4 =
            // 4.
            fPrev = e < m ? (f - fPrev) / static_cast<float>(e + 1) + fPrev : (static_cast<float>(m - 1) * fPrev + f) / m;
            s.push_back(fPrev);
        }
    }
}
