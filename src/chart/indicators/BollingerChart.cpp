/*
 * Fills a middle average of the close and pairs of bands around it, then draws and labels them.
 * Each vCompute first runs vComputeMiddle, which writes series 0 and grows the band series, and
 * then derives both bands of a line from the middle value of the same bar. A middle of kNoValue is
 * passed on to the bands. Drawing and captions read these series, so a compute has to come first.
 */
#include "chart/indicators/BollingerChart.h"

#include "chart/framework/SeriesAverages.h"
#include "chart/framework/TekDoc.h"
#include "chart/indicators/EnvelopeChart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
// The first number is the averaging period in bars, the others are widths in tenths: 20 stands for
// 2.0 deviations, and 3 in the envelope's table for 0.3 percent.
constexpr int kBollingerDefaults[5] = {20, 20, 10, 15, 25};
constexpr int kEnvelopeDefaults[5] = {6, 3, 6, 9, 12};
}  // namespace

C_PRICE_BANDS::C_ARGS::C_ARGS(const int (&a)[5], const char* pszBandRow)
    : C_AVGLINE_ARGS(2, "", 0), m_aiDefaults{a[0], a[1], a[2], a[3], a[4]}, m_pszBandRow(pszBandRow) {
    // Inside this body virtual calls reach this class's iDefaultPeriod, and the table it reads is
    // already filled; in the base constructor neither would hold.
    vSetDefaults();
}

int C_PRICE_BANDS::C_ARGS::iDefaultPeriod(int n) {
    return n >= 0 && n < 5 ? m_aiDefaults[n] : C_AVGLINE_ARGS::iDefaultPeriod(n);
}

void C_PRICE_BANDS::C_ARGS::vRowText(int iRow, char* psz, size_t uSize) {
    if (!psz || uSize == 0) return;
    const int v = iGetPeriod(iRow);
    if (iRow == 0) std::snprintf(psz, uSize, "採用%4d%s", v, bIsAverageLine(0) ? "EMA" : " MA");
    else std::snprintf(psz, uSize, m_pszBandRow, v / 10.0);
}

C_PRICE_BANDS::C_PRICE_BANDS(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_ARGS* pArgs, const char* pszName,
                             const char* pszBandCaption)
    : C_PRICE_INDEXED_CHART(pDoc, rSection, pArgs, pszName), m_pszBandCaption(pszBandCaption) {
    // Two lines need 3 series and five need 9; with no lines the formula gives -1, which is raised
    // to 0.
    const int n = std::max(2 * m_pArgs->iGetLineCount() - 1, 0);
    vSetSeries(pNewSeriesArray(n), n);
}

C_PRICE_BANDS::~C_PRICE_BANDS() = default;

// Bollinger 2 to 5 lines, the envelope 2 to 3.
bool C_PRICE_BANDS::bOpenSetup(const T_Rect& rRect) { return bRunPriceSetup(rRect, m_sName == "軌道" ? 3 : 5, 2); }

// Arguments without a line throw before the document is checked. Band series that are too short
// grow but keep their old values, because the callers rewrite bars from iFirst on.
void C_PRICE_BANDS::vComputeMiddle(int iFirst) {
    if (!m_pArgs || m_pArgs->iGetLineCount() < 1) throw EXP_CHART_ARGS{};
    if (!m_pDoc || !m_pSeries || m_iSeriesCount < 1) return;
    vCloseAverage(m_pSeries[0], iFirst, m_pArgs->iGetPeriod(0), m_pArgs->bIsAverageLine(0));
    const size_t n = static_cast<size_t>(m_pDoc->iGetRecordCount());
    for (int k = 1; k < m_iSeriesCount; ++k)
        if (m_pSeries[k].size() < n) m_pSeries[k].resize(n, 0.0f);
}

void C_PRICE_BANDS::vDrawLines() {
    vDrawCandles();
    if (!m_pArgs || !m_pSeries || m_iSeriesCount < 1) return;
    iDrawPriceSeries(m_pSeries[0], iGetLineColour(0), iGetLineKind(0), iGetLineWidth(0));
    for (int k = 1; k < m_pArgs->iGetLineCount() && 2 * k < m_iSeriesCount; ++k) {
        iDrawPriceSeries(m_pSeries[2 * k], iGetLineColour(k), 0, 1);
        iDrawPriceSeries(m_pSeries[2 * k - 1], iGetLineColour(k), 0, 1);
    }
}

// Odd series are lower bands and go below the middle row, even ones above it. With 5 series the
// middle is row 2, and series 1 to 4 get rows 3, 1, 4 and 0.
int C_PRICE_BANDS::iCaptionRow(int b) const {
    const int iMiddle = (m_iSeriesCount - 1) / 2;
    if (b == 0) return iMiddle;
    const int k = (b + 1) / 2;
    return b % 2 ? iMiddle + k : iMiddle - k;
}

std::string C_PRICE_BANDS::sCaptionText(int b) {
    char sz[20];
    if (b == 0) std::snprintf(sz, sizeof sz, m_pArgs->bIsAverageLine(0) ? "%d EMA" : "%d  MA", m_pArgs->iGetPeriod(0));
    else std::snprintf(sz, sizeof sz, m_pszBandCaption, m_pArgs->iGetPeriod((b + 1) / 2) / 10.0, b % 2 ? "DN" : "UP");
    return sz;
}

void C_PRICE_BANDS::vDrawCaptions(int iRecord, int iMode, int iWidth) {
    if (!m_pArgs || m_pArgs->iGetLineCount() < 1) throw EXP_CHART_ARGS{};
    if (!m_pSeries) return;
    const int h = m_iCharHeight + m_iCharHeight / 8;
    const int iSeries = std::min(m_iSeriesCount, 2 * m_pArgs->iGetLineCount() - 1);
    for (int b = 0; b < iSeries; ++b) {
        const int y = iCaptionRow(b) * h;
        const int iColour = iGetLineColour((b + 1) / 2);
        if (iMode == 0) {
            const std::string s = sCaptionText(b);
            vChartText(std::max(0, iWidth - static_cast<int>(s.size()) * m_iCharWidth + 1), y, s, iColour,
                       m_iCharHeight);
        } else {
            vFormatCaptionValue(m_pSeries[b], iRecord, iWidth, y, iColour, false, false);
        }
    }
}

C_BOLLING::C_BOLLING(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection)
    : C_PRICE_BANDS(pDoc, rSection, new C_ARGS(kBollingerDefaults, "上下%5.1f σ"), "布林", "%2.1f %s") {
    m_iChartId = 208;
}

C_BOLLING::~C_BOLLING() = default;

void C_BOLLING::vCompute(int iFirst) {
    vComputeMiddle(iFirst);
    if (!m_pDoc || !m_pSeries) return;
    const int n = m_pDoc->iGetRecordCount();
    const int p = m_pArgs->iGetPeriod(0);
    const int iStart = std::max(iFirst, 0);
    const bool bShown = m_pDoc->m_bShowAdjusted != 0;
    // The ex-right bars, ascending.
    std::vector<int> vEvents;
    // The list stays empty when adjusted records are shown. The walk ends at a negative index, at
    // one that does not rise, or after n steps, so it cannot loop forever.
    if (!bShown)
        for (int e = m_pDoc->iNextEventIndex(0), iGuard = 0; e >= 0 && iGuard < n; e = m_pDoc->iNextEventIndex(e), ++iGuard) {
            if (!vEvents.empty() && e <= vEvents.back()) break;
            vEvents.push_back(e);
        }
    auto close = [&](int j) {
        T_GRID_REC r;
        if (bShown) m_pDoc->pGetShownRecord(&r, j);
        else m_pDoc->pGetRecord(&r, j);
        return r.fClose;
    };
    const std::vector<float>& vMiddle = m_pSeries[0];
    for (int k = 1; k < m_pArgs->iGetLineCount() && 2 * k < m_iSeriesCount; ++k) {
        const int m = m_pArgs->iGetPeriod(k);
        std::vector<float>& vLow = m_pSeries[2 * k - 1];
        std::vector<float>& vHigh = m_pSeries[2 * k];
        // The current event, its adjusted records from bar iBase on, and
        // whether windows still reach back over it.
        int iNextEvent = static_cast<int>(vEvents.size()) - 1, x = -1, iBase = 0;
        bool bAdjusting = false;
        std::vector<T_GRID_REC> vAdjusted;
        // Runs from the newest bar to the oldest, so that the ascending events can be taken from
        // the back of their list.
        for (int i = n - 1; i >= iStart; --i) {
            // The window of bar i covers i - p + 1 to i, so here the event lies just before it.
            // With p = 20 and an event at bar 100 this happens at bar 120; the adjusted records
            // then start at bar 80 and serve the windows down to bar 100.
            if (iNextEvent >= 0 && i - p == vEvents[static_cast<size_t>(iNextEvent)]) {
                // An event within the last p bars is never reached, and then
                // no earlier one either: their windows use unadjusted closes.
                x = vEvents[static_cast<size_t>(iNextEvent--)];
                iBase = std::max(x - p, 0);
                bAdjusting = m_pDoc->bBuildShown(x, iBase, i, vAdjusted);
            } else if (bAdjusting && i < x) {
                // From here on the window ends before the event, so its closes need no conversion
                // across it.
                bAdjusting = false;
            }
            // The number of closes summed below, where bar 0 is left out: with p = 20, bar 5 has 5
            // closes and bar 30 has 20. Bar 0 has none, and the minimum of 1 keeps the divisor
            // valid.
            const int c = p <= 0 ? 1 : i > p ? p : std::max(i, 1);
            const float fMean = vMiddle[static_cast<size_t>(i)];
            if (fMean == kNoValue) {
                vLow[static_cast<size_t>(i)] = vHigh[static_cast<size_t>(i)] = kNoValue;
                continue;
            }
            float fSum = 0;
            for (int j = i; j > i - p && j >= 1; --j) {
                float fPrice = close(j);
                const size_t u = static_cast<size_t>(j - iBase);
                if (bAdjusting && j < x && u < vAdjusted.size()) fPrice = vAdjusted[u].fClose;
                const float d = fPrice - fMean;
                fSum += d * d;
            }
            // Dividing by c - 1 gives the sample variance; with c = 1 that would be a division by
            // zero, so the sum is used directly.
            const float fVariance = static_cast<float>(c > 1 ? static_cast<double>(fSum) / (c - 1) : fSum / 1.0);
            const float fSigma = std::sqrt(std::max(fVariance, 0.0f));
            const float fWidth = static_cast<float>(m) * fSigma;
            // The width is in tenths, hence the division by 10: a mean of 50, m = 20 and a
            // deviation of 1.5 give bands at 53 and 47.
            vHigh[static_cast<size_t>(i)] = static_cast<float>(fMean + fWidth / 10.0);
            float fLow = static_cast<float>(fMean - fWidth / 10.0);
            if (fLow < 0) fLow = 0.001f;
            vLow[static_cast<size_t>(i)] = fLow;
        }
    }
}

C_BOUNDARY::C_BOUNDARY(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection)
    : C_PRICE_BANDS(pDoc, rSection, new C_ARGS(kEnvelopeDefaults, "上下%5.1f %%"), "軌道", "%4.1f%% %s") {
    m_iChartId = 23;
}

C_BOUNDARY::~C_BOUNDARY() = default;

void C_BOUNDARY::vCompute(int iFirst) {
    vComputeMiddle(iFirst);
    if (!m_pDoc || !m_pSeries) return;
    const int n = m_pDoc->iGetRecordCount();
    const std::vector<float>& vMiddle = m_pSeries[0];
    for (int k = 1; k < m_pArgs->iGetLineCount() && 2 * k < m_iSeriesCount; ++k) {
        // Tenths of a percent become a share through 1000: a width of 30 on a middle of 50 gives d
        // = 1.5 and bands at 51.5 and 48.5.
        const float g = static_cast<float>(m_pArgs->iGetPeriod(k) / 1000.0);
        for (int i = n - 1; i >= std::max(iFirst, 0); --i) {
            const float f = vMiddle[static_cast<size_t>(i)];
            const float d = f * g;
            const bool b = f == kNoValue;
            m_pSeries[2 * k][static_cast<size_t>(i)] = b ? kNoValue : f + d;
            m_pSeries[2 * k - 1][static_cast<size_t>(i)] = b ? kNoValue : f - d;
        }
    }
}
