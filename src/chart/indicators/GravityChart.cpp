/*
 * Averages the 30-bar and 72-bar means of the close into a centre line and places percentage bands
 * around it, drawn over the candles. The constructor fixes the number of bands and allocates a
 * series pair for each, and the later methods rely on that numbering. vCompute rebuilds the centre
 * line first, because the bands are derived from it; the captions stack the values in the same
 * order as the lines on the chart.
 */
#include "chart/indicators/GravityChart.h"

#include "chart/framework/TekDoc.h"
#include "foundation/BugOut.h"

#include <algorithm>
#include <cstdio>
#include <string>

// Periods are tenths of a percent, so 100 shows as 10.0. A negative row or one past the last line
// gives an empty string.
void C_QE_GRAVITY::C_ARGS::vRowText(int iRow, char* psz, size_t uSize) {
    if (!psz || uSize == 0) return;
    if (iRow == 0) std::snprintf(psz, uSize, "30+72 MA");
    else if (iRow > 0 && iRow < iGetLineCount()) std::snprintf(psz, uSize, "上下%5.1f %%", iGetPeriod(iRow) / 10.0);
    else psz[0] = 0;
}

C_QE_GRAVITY::C_QE_GRAVITY(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection)
    : C_PRICE_INDEXED_CHART(pDoc, rSection, new C_ARGS, "丙式引") {
    m_iChartId = 225;
    const int L = std::max(m_pArgs->iGetLineCount(), 1);
    m_iBands = L - 1;
    vSetSeries(pNewSeriesArray(2 * L - 1), 2 * L - 1);
}

bool C_QE_GRAVITY::bOpenSetup(const T_Rect& rRect) { return bRunPriceSetup(rRect, 3, 2); }

void C_QE_GRAVITY::vCompute(int iFirst) {
    if (!m_pDoc || !m_pSeries) return;
    const int N = m_pDoc->iGetRecordCount();
    const bool bSmoothed = m_pArgs->iGetLineCount() > 0 && m_pArgs->bIsAverageLine(0);
    std::vector<float> v30, v72;
    // Both averages start at bar 0 whatever iFirst is, since the centre line is rebuilt from
    // empty; iFirst limits only the bands.
    vCloseAverage(v30, 0, 30, bSmoothed);
    vCloseAverage(v72, 0, 72, bSmoothed);
    // A length mismatch is reported, and the calculation goes on over the shorter length.
    if (v30.size() != v72.size())
        iBugOut(0, "◢█◣[%d]均線天數不同 30[%d] 72[%d]", 4141, static_cast<int>(v30.size()), static_cast<int>(v72.size()));
    std::vector<float>& G = m_pSeries[0];
    G.clear();
    for (size_t i = 0; i < std::min(v30.size(), v72.size()); ++i) G.push_back((v72[i] + v30[i]) * 0.5f);
    if (m_iBands > 0 && static_cast<int>(m_pSeries[1].size()) < N) {
        // The band series grow together, so the size of series 1 tells how much each of them
        // lacks.
        const size_t uMissing = static_cast<size_t>(N) - m_pSeries[1].size();
        for (int k = 1; k < m_iSeriesCount; ++k) m_pSeries[k].resize(m_pSeries[k].size() + uMissing, 0.0f);
    }
    const int iLast = std::min(N, static_cast<int>(G.size())) - 1;
    // Bounded twice: m_iBands keeps the index within the allocated series, the line count keeps
    // the period within the vector.
    for (int k = 1; k <= m_iBands && k < m_pArgs->iGetLineCount(); ++k) {
        // A period of 100 gives f = 0.1, so a centre of 200 has its bands at 220 and 180.
        const float f = static_cast<float>(m_pArgs->iGetPeriod(k) / 1000.0);
        std::vector<float>&vUpper = m_pSeries[2 * k], &vLower = m_pSeries[2 * k - 1];
        for (int j = std::min(iLast, static_cast<int>(std::min(vUpper.size(), vLower.size())) - 1); j >= std::max(iFirst, 0);
             --j) {
            const size_t u = static_cast<size_t>(j);
            const float o = G[u] * f;
            vUpper[u] = G[u] + o;
            vLower[u] = G[u] - o;
        }
    }
}

void C_QE_GRAVITY::vDrawLines() {
    vDrawCandles();
    if (!m_pSeries) return;
    iDrawPriceSeries(m_pSeries[0], iGetLineColour(0), iGetLineKind(0), iGetLineWidth(0));
    for (int k = 1; k <= m_iBands; ++k) {
        iDrawPriceSeries(m_pSeries[2 * k], iGetLineColour(k), 0, 1);
        iDrawPriceSeries(m_pSeries[2 * k - 1], iGetLineColour(k), 0, 1);
    }
}

void C_QE_GRAVITY::vDrawCaptions(int iRecord, int iMode, int iWidth) {
    if (!m_pSeries) return;
    const int h = m_iCharHeight + m_iCharHeight / 8;
    const int L = m_iBands + 1;
    for (int b = 0; b < 2 * L - 1; ++b) {
        const int c = (b + 1) / 2;
        // The centre caption sits in the middle row, upper bands above it and lower bands below.
        // With two bands, series 4, 2, 0, 1 and 3 take rows 0 to 4.
        int y = h * (2 * L - 2) / 2;
        if (b > 0) y += b % 2 ? c * h : -c * h;
        const int iColour = iGetLineColour(c);
        if (iMode != 0) {
            vFormatCaptionValue(m_pSeries[b], iRecord, iWidth, y, iColour, false, false);
            continue;
        }
        char sz[32];
        const double d = c < m_pArgs->iGetLineCount() ? m_pArgs->iGetPeriod(c) / 10.0 : 0.0;
        if (b == 0) std::snprintf(sz, sizeof sz, "30+72 MA");
        else std::snprintf(sz, sizeof sz, b % 2 ? "%4.1f%% DN" : "%4.1f%% UP", d);
        // The text length varies, so it is measured to align the caption to the right edge.
        const int iLen = static_cast<int>(std::string(sz).size());
        vChartText(std::max(0, iWidth - iLen * m_iCharWidth + 1), y, sz, iColour, m_iCharHeight);
    }
}
