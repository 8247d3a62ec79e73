/*
 * Builds a running total of signed volume and the averages taken from it. vCompute first extends
 * m_vTotal, then slides a window over it for each line, so the total must be complete before a
 * line is touched. Both steps keep the values before iFirst and rebuild the rest, so a call for a
 * new bar redoes only the tail.
 */
#include "chart/indicators/ObvChart.h"

#include "chart/framework/ChartArgs.h"
#include "chart/framework/ScaledValue.h"
#include "chart/framework/SeriesAverages.h"
#include "chart/framework/TekDoc.h"

#include <algorithm>

C_OBV::C_OBV(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection)
    : C_TEKCHART(pDoc, rSection, new C_AVGLINE_ARGS(2, " OBV", 0), "OBV", " OBV") {
    m_iVolumeField = pDoc && pDoc->m_tFlags.bSecondVolume ? 5 : 4;
    m_iChartId = 3;
    m_bEndAxisOnStuckTop = true;
    bLoadArgs();
    const int n = m_pArgs->iGetLineCount();
    vSetSeries(pNewSeriesArray(n), n);
}

C_OBV::~C_OBV() = default;

void C_OBV::vResetRange() {
    m_tMax = vToScaledValue(-21474836.47, 100);
    m_tMin = vToScaledValue(21474836.47, 100);
}

bool C_OBV::bOpenSetup(const T_Rect& rRect) { return bRunSetupPanel(rRect, 5, 1, true); }

void C_OBV::vCompute(int iFirst) {
    if (!m_pDoc || !m_pSeries) return;
    const int N = m_pDoc->iGetRecordCount();
    if (N == 0) return;
    // A start past the stored totals falls back to their end, so no gap arises: iFirst 50 with 30
    // totals resumes at bar 30.
    size_t a = std::min(static_cast<size_t>(std::max(iFirst, 0)), m_vTotal.size());
    m_vTotal.resize(a);
    m_vTotal.reserve(static_cast<size_t>(N));
    T_GRID_REC r;
    float fPrevious = 0;
    if (a > 0) fPrevious = m_pDoc->pGetRecord(&r, static_cast<int>(a) - 1)->fClose;
    for (int i = static_cast<int>(a); i < N; ++i) {
        m_pDoc->pGetRecord(&r, i);
        float f = 0;
        if (i > 0) {
            const float V = r.fField(m_iVolumeField);
            // An equal close adds nothing. From a total of 10, a higher close with a volume of 500
            // gives 500 / 100 + 10 = 15.
            const float s = r.fClose > fPrevious ? V : r.fClose < fPrevious ? -V : 0.0f;
            f = s / 100 + m_vTotal.back();
        }
        m_vTotal.push_back(f);
        fPrevious = r.fClose;
    }
    const std::vector<float>& O = m_vTotal;
    for (int j = std::min(m_pArgs->iGetLineCount(), m_iSeriesCount) - 1; j >= 0; --j) {
        const int p = m_pArgs->iGetPeriod(j);
        std::vector<float>& v = m_pSeries[j];
        if (v.size() > a) v.resize(a);
        if (p < 1) {
            // A damaged period: no line, and never an index outside the total.
            while (v.size() < static_cast<size_t>(N)) v.push_back(kNoValue);
            continue;
        }
        if (v.empty()) v.push_back(0);
        // The window's running sum: the bars before the first new one, then
        // each new bar in and the oldest out (OBV[0] is 0, so a short window
        // takes nothing out).
        int m = static_cast<int>(v.size());
        double t = 0;
        for (int i = m - 1; i >= 1 && i >= m - p; --i) t += O[static_cast<size_t>(i)];
        for (; m < N; ++m) {
            // Bar 0 stays out of the mean: with p = 5, bar 3 divides the sum of totals 1 to 3 by
            // 3, while bar 6 drops total 1 and divides by 5.
            const int k = std::min(p, m);
            t = t - O[static_cast<size_t>(m - k)] + O[static_cast<size_t>(m)];
            v.push_back(static_cast<float>(t / k));
        }
    }
}
