// The main chart of the market trend screen: the price line of the
// weighted index with its optional average-price line, the comparison
// index's line and the volume (or stocks-only turnover) bars.
#include "display/DrawApi.h"
#include "display/TextOut.h"
#include "foundation/SmallHelpers.h"
#include "frame/ScreenHelpers.h"
#include "screens/analysis/LeadIndicatorScreen.h"
#include "screens/analysis/TrendDrawTap.h"
#include "shell/AppAccessors.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace N_Analysis {

namespace {

// Series hold one element per minute of the longest day and a spare.
std::vector<int> vSeries() { return std::vector<int>(static_cast<size_t>(std::max(iGetTradingMinutes(), 271) + 2), 0); }

}  // namespace

// Unlike vDrawSeries, this line bridges zeros: xEnd and yEnd stay at the last drawn point, so the
// next price is joined straight to it. It starts on the left axis at the height of iStart, and
// v[0] counts just for the colour of the first segment.
void C_LeadIndicatorScreen::vDrawPriceLine(int yTop, int yBottom, int iMax, int iMin, const int* v, int iStart,
                                           int iCount) const {
    if (iCount < 1 || iMax == 0 || iMin < 0) return;
    int xEnd = m_iAxisLeft, yEnd = iScaleY(iStart, iMax, iMin, yTop, yBottom);
    const int iLimit = m_bOneMinute ? iGetTradingMinutes() : iGetFiveMinuteBars();
    vTrendPen(15, SOLID, 3);
    for (int i = 1; i <= iCount && i <= iLimit; ++i) {
        const int x = v[i];
        if (x == 0) continue;
        if (x < iMin || x > iMax) {
            int j = i + 1;
            while (j <= iCount && (v[j] < iMin || v[j] > iMax)) ++j;
            if (j > iCount) break;
            // The restart moves both coordinates, so the stretch of out-of-range prices stays
            // blank.
            xEnd = iPointX(j), yEnd = iScaleY(v[j], iMax, iMin, yTop, yBottom);
            i = j;
            continue;
        }
        // After a zero the previous element is below any price, so the segment gets the rising
        // colour 12.
        const int c = v[i - 1] < x ? 12 : v[i - 1] > x ? 11 : 15;
        const int xb = iPointX(i), y = iScaleY(x, iMax, iMin, yTop, yBottom);
        if (m_bOneMinute) {
            vTrendPen(c, SOLID, 1);
            for (int d = -1; d <= 1; ++d) vTrendLine(xEnd, yEnd + d, xb, y + d);
        } else {
            vTrendPen(c, SOLID, 3);
            vTrendLine(xEnd, yEnd, xb, y);
        }
        xEnd = xb, yEnd = y;
    }
    vTrendPen(15, SOLID, 1);
}

// Begins at the first positive average and joins straight over points outside the range. The
// reference passed in the unnamed place is not used, and fStep may differ from the spacing of
// iPointX.
void C_LeadIndicatorScreen::vDrawAverageLine(int yTop, int yBottom, int iMax, int iMin, const int* v, int,
                                             int iCount, float fStep) const {
    if (iCount < 1 || iMax == 0 || iMin < 0) return;
    vTrendPen(10, SOLID, 1);
    bool bStarted = false;
    int xEnd = 0, yEnd = 0;
    for (int i = 0; i <= iCount; ++i) {
        const int e = v[i];
        const int x = m_iAxisLeft + static_cast<int>(static_cast<float>(i) * fStep);
        if (!bStarted) {
            if (e > 0) bStarted = true, xEnd = x, yEnd = iScaleY(e, iMax, iMin, yTop, yBottom);
            continue;
        }
        if (e < iMin || e > iMax) continue;
        const int y = iScaleY(e, iMax, iMin, yTop, yBottom);
        vTrendLine(xEnd, yEnd, x, y);
        xEnd = x, yEnd = y;
    }
}

// The band drawers blank their areas, so they must run before this, after vComputePriceRanges has
// set the ranges and with the bar width current.
void C_LeadIndicatorScreen::vDrawMainChart() {
    if (!m_pMainIndex) return;
    I_TrendCommodity& main = *m_pMainIndex;
    const int rows = main.iRowCount();
    if (rows <= 0) return;
    const int F = iGetFontSize();
    const float p = m_fBarWidth;
    const int iRefMain = main.iStatus("參考價");
    // Rows outside the data read as 0, which the line drawers treat as no price.
    auto P = [&](int iRow) { return iRow < 0 || iRow >= rows ? 0 : main.iValue(iRow, "成交價"); };

    // The main price series.
    std::vector<int> vMain = vSeries();
    int iMainCount = 0;
    if (m_bOneMinute) {
        const int n = std::min(rows, 271);
        for (int k = 0; k < n; ++k) vMain[static_cast<size_t>(k)] = P(k);
        iMainCount = rows - 1;
    } else {
        // 13 rows give iWhole 2 with rows 0, 5 and 10, and the unfinished bar takes row 12 as
        // element 3, the same rows vComputePriceRanges scans.
        const int iWhole = (rows - 1) / 5;
        for (int k = 0; k <= iWhole; ++k) vMain[static_cast<size_t>(k)] = P(5 * k);
        iMainCount = iWhole;
        if ((rows - 1) % 5 > 0) vMain[static_cast<size_t>(++iMainCount)] = P(rows - 1);
    }
    const int yTop1 = m_iBand1Top + F / 2, yBottom1 = m_iBand1Bottom - F / 2;

    // Without a range yet (maximum 0) neither line is drawn, and the average
    // does not make one.
    if (m_bAverageLine && m_iMainMax > 0 && m_iMainMin >= 0) {
        // The minute step from the rows' own times, the last of the first ten pairs.
        float s = m_bOneMinute ? p / 5.0f : p;
        // Each pair with times overwrites s. A difference of 60 gives p / 5 and one of 300 gives
        // p, equal to the two defaults, so evenly spaced rows change nothing.
        for (int i = 1; i <= 10; ++i) {
            const int r1 = m_bOneMinute ? i : 5 * i, r0 = m_bOneMinute ? i - 1 : 5 * (i - 1);
            if (r1 >= rows) break;
            const int t1 = main.iValue(r1, "時間"), t0 = main.iValue(r0, "時間");
            // A row without its time (a layout lacking the field) keeps the step.
            if (t1 > 0 && t0 > 0) s = static_cast<float>(t1 - t0) * p / 300.0f;
        }
        std::vector<int> vAverage = vSeries();
        float a = 0.0f;
        int n = 0, iLastPriced = 0;
        const int iFirst = m_bOneMinute ? 1 : 0, iLast = m_bOneMinute ? rows - 1 : iMainCount;
        for (int i = iFirst; i <= iLast && i < static_cast<int>(vAverage.size()); ++i) {
            const int P0 = P(m_bOneMinute ? i : std::min(5 * i, rows - 1));
            if (P0 != 0) {
                // Running mean weighted by n, the index of the last priced point. In five-minute
                // mode n is 0 after bar 0, so bar 1 replaces it: prices 100, 102, 104 give 100,
                // 102, 103.
                a = a == 0.0f ? static_cast<float>(P0)
                              : (static_cast<float>(n) * a + static_cast<float>(P0)) / static_cast<float>(n + 1);
                n = i;
                iLastPriced = i;
            }
            const int e = static_cast<int>(a);
            vAverage[static_cast<size_t>(i)] = e;
            // Widens the price range so the average stays visible; it happens before either line
            // is drawn, so both use one scale.
            if (e > m_iMainMax && e >= iRefMain) m_iMainMax = e;
            else if (e > 0 && e < m_iMainMin) m_iMainMin = e;
        }
        vDrawAverageLine(yTop1, yBottom1, m_iMainMax, m_iMainMin, vAverage.data(), iRefMain, iLastPriced, s);
    }
    // Drawn second, the price line covers the average where they cross.
    vDrawPriceLine(yTop1, yBottom1, m_iMainMax, m_iMainMin, vMain.data(), iRefMain, iMainCount);

    // The comparison line.
    if (m_cMarketMode != 4 && m_pSecondIndex) {
        I_TrendCommodity& second = *m_pSecondIndex;
        const int n = second.iRowCount();
        const int iRef2 = second.iStatus("參考價");
        auto Q = [&](int iRow) { return iRow < 0 || iRow >= n ? 0 : second.iValue(iRow, "成交價"); };
        std::vector<int> v = vSeries();
        int iCount = 0;
        const int iMode = m_cMarketMode >= 0 && m_cMarketMode <= 8 ? m_cMarketMode : 0;
        if (n > 0) {
            if (iMode <= 2) {
                // In modes 0 to 2 bar k ends at row 5 * k - 1 and v[0] holds the reference: 12
                // rows use rows 4, 9 and 11.
                v[0] = iRef2;
                for (int k = 1; k <= n / 5; ++k) v[static_cast<size_t>(k)] = Q(5 * k - 1);
                iCount = n / 5;
                if (n % 5 > 0) v[static_cast<size_t>(++iCount)] = Q(n - 1);
            } else if (iMode == 3) {
                // Here row 0 is the opening point, as in the main index: 12 rows use rows 5, 10
                // and 11.
                v[0] = iRef2;
                for (int k = 1; k <= (n - 1) / 5; ++k) v[static_cast<size_t>(k)] = Q(5 * k);
                iCount = (n - 1) / 5;
                if ((n - 1) % 5 > 0) v[static_cast<size_t>(++iCount)] = Q(n - 1);
            } else if (iMode <= 7) {
                // One element per minute, shifted by one row because v[0] is the reference; mode 8
                // needs no shift as its row 0 fills v[0].
                v[0] = iRef2;
                for (int k = 1; k <= std::min(n, 270); ++k) v[static_cast<size_t>(k)] = Q(k - 1);
                iCount = n;
            } else {
                v[0] = Q(0);
                for (int k = 1; k < std::min(n, 271); ++k) v[static_cast<size_t>(k)] = Q(k);
                iCount = n - 1;
            }
        }
        // vDrawComparisonBand has no tag for these two modes, so their mark is drawn here.
        if (iMode == 3 || iMode == 8) N_Frame::vDrawOtcMark(4 * F + 3, m_iBand2Top, FONT_KIND_THIRD);
        vDrawPriceLine(m_iBand2Top + F / 2, m_iBand2Bottom - F / 2, m_iSecondMax, m_iSecondMin, v.data(), iRef2,
                       iCount);
    }

    // The volume or turnover bars.
    const int vT = m_iBand3Top, vB = m_iBand3Bottom;
    auto yQ = [&](int q) { return iInterpolate(q, m_iVolumeMax, 0, vB, vT + F / 2); };
    // Half the width of a bar: at 10 pixels a slot w is 3, so the bar covers x - 3 to x + 3 and
    // leaves a gap to its neighbour.
    const int w = static_cast<int>(p / 5.0f * 2.0f - 0.5f);
    auto vBar = [&](int k, int q, int iColor) {
        const int x = m_iAxisLeft + static_cast<int>(static_cast<float>(k) * p);
        vTrendBar(x - w, yQ(q), x + w, vB, iColor);
    };
    auto iIncrease = [](int a, int b) {
        // b against a: nothing when the earlier is negative or the later not positive.
        if (a < 0 || b < 1) return 0;
        const int d = b - a;
        return d < 1 ? 0 : d;
    };
    if (m_bWholeMarket) {
        auto V = [&](int iRow) { return iRow < 0 || iRow >= rows ? 0 : main.iValue(iRow, "成交量"); };
        if (m_bOneMinute) {
            vTrendPen(12, SOLID, 1);
            for (int i = 1; i <= rows - 1 && i <= iGetTradingMinutes(); ++i) {
                const int a = V(i - 1), d = V(i) - a;
                const int q = (a < 0 || d < 1) ? 0 : d;
                // The colour follows the price move of the minute before, P(i - 1) against P(i -
                // 2); the first bar compares row 0 with the reference.
                const bool bFall = i == 1 ? P(0) < iRefMain : P(i - 1) < P(i - 2);
                vTrendPen(bFall ? 11 : 12, SOLID, 1);
                if (V(i) != 0) {
                    const int x = iPointX(i);
                    vTrendLine(x, yQ(q), x, vB);
                }
            }
        } else {
            const int iWhole = (rows - 1) / 5, r = (rows - 1) % 5;
            const int iBars = iWhole + (r > 0 ? 1 : 0);
            for (int k = 1; k <= iBars && k <= iGetFiveMinuteBars(); ++k) {
                int q = 0, iLastRow = 0;
                if (k <= iWhole) {
                    q = iIncrease(V(5 * k - 5), V(5 * k));
                    iLastRow = 5 * k;
                } else {
                    iLastRow = rows - 1;
                    // A newest row still without a total borrows the one before it, so the
                    // unfinished bar does not vanish.
                    const int b = V(iLastRow) < 1 ? V(iLastRow - 1) : V(iLastRow);
                    q = iIncrease(V(5 * iWhole), b);
                }
                // A bar above the scale is left out, not cut off at the top.
                if (q > m_iVolumeMax) continue;
                vBar(k, q, P(iLastRow) < P(5 * k - 5) ? 11 : 12);
            }
        }
        return;
    }
    // Stocks only: the turnover of the trade stream, the prices of the index stream.
    I_TrendStream* pTrades = m_pTradeStream.get();
    I_TrendStream* pIndex = m_pIndexStream.get();
    if (!pTrades) return;
    // Both streams stay locked, trades first, while rows are counted and read; there is no return
    // before the unlocks at the end, and an added one would leave them locked.
    pTrades->vLock();
    if (pIndex) pIndex->vLock();
    const int I = pTrades->iCount() - 1, K = m_iTicksPerMinute;
    const int fA = pTrades->iField("股票成交金額");
    const int fP = pIndex ? pIndex->iField("成交價") : -1;
    // Rows past the end read the newest row, so the last unfinished minute gets the latest total.
    auto A = [&](int iRow) { return pTrades->iValue(std::min(iRow, I), fA); };
    auto IP = [&](int iRow) { return pIndex && iRow >= 0 ? pIndex->iValue(std::min(iRow, I), fP) : 0; };
    if (I >= 0 && K > 0) {
        const int m = I / K + (I % K ? 1 : 0);
        if (m_bOneMinute) {
            for (int i = 1; i <= m && i <= iGetTradingMinutes(); ++i) {
                const int a = A((i - 1) * K), d = A(i * K) - a;
                const int q = (a < 0 || d < 1) ? 0 : d;
                if (std::abs(q) > m_iVolumeMax) continue;
                const bool bFall = i == 1 ? IP(0) < iRefMain : IP((i - 1) * K) < IP((i - 2) * K);
                vTrendPen(bFall ? 11 : 12, SOLID, 1);
                if (A(i * K) != 0) {
                    const int x = iPointX(i);
                    vTrendLine(x, yQ(q), x, vB);
                }
            }
        } else {
            const int iWhole = m / 5;
            // With 60 ticks to five minutes, 130 leaves 10 over, so a third bar follows the two
            // whole ones and ends at row 132, read as 130.
            const bool bPartial = m_iTicksPerFiveMinutes > 0 && I % m_iTicksPerFiveMinutes > 0;
            for (int k = 1; k <= iWhole + (bPartial ? 1 : 0) && k <= iGetFiveMinuteBars(); ++k) {
                int q = 0, iLastRow = 0;
                if (k <= iWhole) {
                    q = iIncrease(A(5 * (k - 1) * K), A(5 * k * K));
                    iLastRow = 5 * k * K;
                } else {
                    iLastRow = m * K;
                    const int b = A(m * K) < 1 ? A((m - 1) * K) : A(m * K);
                    q = iIncrease(A(5 * iWhole * K), b);
                }
                if (q > m_iVolumeMax) continue;
                vBar(k, q, IP(iLastRow) < IP(5 * (k - 1) * K) ? 11 : 12);
            }
        }
    }
    // Released in the reverse order of locking.
    if (pIndex) pIndex->vUnlock();
    pTrades->vUnlock();
}

}  // namespace N_Analysis
