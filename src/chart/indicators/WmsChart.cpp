/*
 * Fills one series per line with the distance of the close below its window's highest high, in
 * percent of the window's range, and mirrors the scale so that 0 lies at the top. The constructor
 * loads the line settings before it sizes the series by them. vCompute resumes each series where
 * its kept values end, and the three scale overrides must stay turned the same way.
 */
#include "chart/indicators/WmsChart.h"

#include "chart/framework/TekDoc.h"

#include <algorithm>

// The index wraps in both directions: 5 gives 10 again, and -1 gives 50 because 5 is added before
// the second modulo.
int C_WMS::C_ARGS::iDefaultPeriod(int n) {
    static const int kPeriods[5] = {10, 20, 30, 40, 50};
    return kPeriods[((n % 5) + 5) % 5];
}

C_WMS::C_WMS(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection)
    : C_TEKCHART(pDoc, rSection, new C_ARGS, "WMS", "% WMS") {
    m_iChartId = 16;
    m_dwFlags |= TEK_REFERENCE_LINES;
    bLoadArgs();
    const int n = m_pArgs->iGetLineCount();
    vSetSeries(pNewSeriesArray(n), n);
}

C_WMS::~C_WMS() = default;

// The base row mirrored inside the box: 0 at the top, 100 at the bottom.
double C_WMS::dValueToY(float v) {
    if (m_tSpan.fValue == 0) return 0;
    return m_iHeight - C_TEKCHART::dValueToY(v);
}

float C_WMS::dYToValue(int iRow, int iFlag) {
    if (iFlag) return 0;
    const int h = m_iHeight - m_iVertMargins;
    if (h == 0) return 0;
    const float v = static_cast<float>(static_cast<double>(iRow - m_iTopMargin) * m_tSpan.fValue / h + m_tMin.fValue);
    if (v > m_tMax.fValue || v < m_tMin.fValue) return 0;
    return v;
}

void C_WMS::vAddGridSteps(int n, T_ScaledValue& rValue) { C_TEKCHART::vAddGridSteps(-n, rValue); }

void C_WMS::vRecalcRange(int iFirst, int iCount) { vSetPercentRange(iFirst, iCount); }

bool C_WMS::bOpenSetup(const T_Rect& rRect) { return bRunSetupPanel(rRect, 5, 1, true); }

void C_WMS::vCompute(int iFirst) {
    if (!m_pDoc || !m_pSeries) return;
    const std::vector<T_GRID_REC>& R = m_pDoc->rIndicatorRecords();
    const int N = std::min(static_cast<int>(R.size()), m_pDoc->iGetRecordCount());
    for (int k = std::min(m_pArgs->iGetLineCount(), m_iSeriesCount) - 1; k >= 0; --k) {
        std::vector<float>& s = m_pSeries[k];
        if (s.size() > static_cast<size_t>(std::max(iFirst, 0))) s.resize(static_cast<size_t>(std::max(iFirst, 0)));
        int i = static_cast<int>(s.size());
        const int m = m_pArgs->iGetPeriod(k);
        float fHigh = 0, fLow = 1e36f;
        auto scan = [&](int iBar) {
            fHigh = 0;
            fLow = 1e36f;
            for (int b = iBar, t = 0; t < m && b >= 0; --b, ++t) {
                fHigh = std::max(fHigh, R[static_cast<size_t>(b)].fHigh);
                fLow = std::min(fLow, R[static_cast<size_t>(b)].fLow);
            }
        };
        if (m >= 1 && i < N) scan(i);
        for (; i < N; ++i) {
            const T_GRID_REC& r = R[static_cast<size_t>(i)];
            if (m >= 1 && i >= m) {
                const T_GRID_REC& o = R[static_cast<size_t>(i - m)];
                // The running extremes hold until the bar leaving the window equals one of them;
                // the window is then scanned anew, since the next best value is not remembered.
                if (o.fLow == fLow || o.fHigh == fHigh) scan(i);
            }
            fLow = std::min(fLow, r.fLow);
            fHigh = std::max(fHigh, r.fHigh);
            // High 110, low 90 and close 95 give 75; a window without range gives 0 instead of a
            // division by zero.
            s.push_back(fLow < fHigh ? (fHigh - r.fClose) / (fHigh - fLow) * 100 : 0.0f);
        }
    }
}
