#include "chart/indicators/DmiChart.h"

#include "chart/framework/TekDoc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

void C_DMI::C_ARGS::vRowText(int iRow, char* psz, size_t uSize) {
    if (!psz || uSize == 0) return;
    static const char* const kRows[3] = {"     +DI", "     -DI", "     ADX"};
    // Read before the table lookup, so a row outside the vector throws here and never indexes
    // kRows.
    const int iPeriod = iGetPeriod(iRow);  // outside the vector: EXP_CHART_ARGS
    if (iRow < 3) std::snprintf(psz, uSize, "%s", kRows[iRow]);
    else std::snprintf(psz, uSize, "%4d ADXR", iPeriod);
}

C_DMI::C_DMI(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection) : C_TEKCHART(pDoc, rSection, new C_ARGS, "DMI") {
    m_iChartId = 14;
    bLoadArgs();
    vSetSeries(pNewSeriesArray(SERIES), SERIES);
    if (m_pArgs->rValues().empty()) throw EXP_CHART_ARGS{};
    const int n = m_pArgs->iGetPeriod(0);
    for (const char* psz : {"%d +DI ", "%d -DI ", "%d ADX ", "%d ADXR"}) {
        char sz[20];
        std::snprintf(sz, sizeof sz, psz, n);
        m_vsLabels.push_back(sz);
    }
}

C_DMI::~C_DMI() = default;

void C_DMI::vCopyPanelPeriod() {
    if (!m_pArgs || m_pArgs->iGetLineCount() < 4) return;
    for (int i = 0; i < 3; ++i) m_pArgs->vSetPeriod(i, m_pArgs->iGetPeriod(3));
}

bool C_DMI::bOpenSetup(const T_Rect& rRect) {
    const bool b = bRunSetupPanel(rRect, 4, 4, true);
    if (b) vCopyPanelPeriod();
    return b;
}

void C_DMI::vDrawLines() {
    for (int i = 0; i < SERIES; ++i) vDrawOneLine(i);
}

int C_DMI::iGetLineColour(int n) {
    if (!m_pArgs) return C_AVGLINE_ARGS(0).iDefaultColour(n);
    if (n < 0 || n >= m_pArgs->iGetLineCount()) return 9;
    return m_pArgs->iGetColour(n);
}

void C_DMI::vCompute(int) {
    if (!m_pDoc || !m_pSeries || !m_pArgs) return;
    const std::vector<T_GRID_REC>& v = m_pDoc->rIndicatorRecords();
    if (v.empty()) return;
    const int n = m_pArgs->iGetPeriod(0);
    for (int k = 0; k < SERIES; ++k) {
        // Each smoothed value builds on the one before it, so the series are emptied and refilled
        // in full. Bar 0 has no predecessor and stores 0, which keeps series index and record
        // index equal.
        m_pSeries[k].clear();
        m_pSeries[k].reserve(v.size());
        m_pSeries[k].push_back(0);
    }
    float TR = 0, P = 0, M = 0, fAdx = 0, fAdxr = 0;
    for (size_t g = 1; g < v.size(); ++g) {
        const T_GRID_REC &r = v[g], &q = v[g - 1];
        // A period below 1 counts as 1: the smoothing never divides by 0.
        const int l = std::max(std::min(n, static_cast<int>(g) + 1), 1);
        const float fl = static_cast<float>(l);
        const float up = r.fHigh - q.fHigh, down = q.fLow - r.fLow;
        float d = 0, e = 0;
        // At most one of d and e becomes non-zero. An inside bar counts for neither; an outside
        // bar counts for its larger move, a tie going to the down side. After a bar of 100/90, one
        // of 103/85 has up 3 and down 5, so e is 5 and d stays 0.
        if (r.fHigh > q.fHigh && r.fLow > q.fLow) d = up;
        else if (r.fHigh < q.fHigh && r.fLow < q.fLow) e = down;
        else if (r.fHigh >= q.fHigh && r.fLow <= q.fLow) {
            if (up > down) d = up;
            if (down >= up) e = down;
        }
        const float R = std::max({std::fabs(r.fHigh - q.fClose), std::fabs(r.fLow - q.fClose), std::fabs(r.fHigh - r.fLow)});
        // The new bar weighs 1/l and the running value (l - 1)/l. With n = 14, l is 2 at bar 1 and
        // reaches 14 at bar 13.
        TR = static_cast<float>(1.0 / l) * R + (fl - 1) * TR / fl;
        P = ((fl - 1) * P + d) / fl;
        M = ((fl - 1) * M + e) / fl;
        const float fPlus = TR == 0 ? 0.0f : static_cast<float>(static_cast<double>(P) * 100 / TR);
        const float fMinus = TR == 0 ? 0.0f : static_cast<float>(static_cast<double>(M) * 100 / TR);
        const float fDx = fPlus + fMinus == 0 ? 0.0f : std::fabs((fPlus - fMinus) * 100 / (fPlus + fMinus));
        fAdx = ((fl - 1) * fAdx + fDx) / fl;
        // The ADX series holds bars 0 to g - 1 at this point, so n must be at least 1 for the
        // index to exist. ADXR stays 0 before bar n.
        if (n >= 1 && static_cast<int>(g) >= n) fAdxr = (m_pSeries[ADX][g - static_cast<size_t>(n)] + fAdx) * 0.5f;
        m_pSeries[PLUS_DI].push_back(fPlus);
        m_pSeries[MINUS_DI].push_back(fMinus);
        m_pSeries[ADX].push_back(fAdx);
        m_pSeries[ADXR].push_back(fAdxr);
    }
}
