// The chart bands of the market trend screen: the time axis with its hour
// lines, the mapping of values to pixels, the outward rounding of an
// indicator range, the indicator band frame with its grid and labels, the
// thick series line, and the index, comparison and volume bands with their
// price ranges, price axes and volume levels.
#include "display/DrawApi.h"
#include "display/TextOut.h"
#include "foundation/SmallHelpers.h"
#include "frame/ScreenHelpers.h"
#include "gui/QuoteCellPainter.h"
#include "screens/analysis/LeadIndicatorScreen.h"
#include "screens/analysis/TrendDrawTap.h"
#include "shell/AppAccessors.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace N_Analysis {

namespace {

// 10^k for the small k of the rounding.
int iPow10(int k) {
    int r = 1;
    while (k-- > 0) r *= 10;
    return r;
}

// One bound rounded one step outward (up for the maximum, down for the
// minimum) at its first two significant digits.
int iRoundBound(int v, bool bMaximum) {
    if (v == 0) return v;
    // Room for any int32 text; a bound of ten characters or more is left
    // as it is (the rounding is not defined for it).
    char sz[12];
    const int n = std::snprintf(sz, sizeof sz, "%ld", static_cast<long>(v));
    if (n <= 0 || n >= 10) return v;
    const int iStep = bMaximum ? 1 : -1;
    if (v > 0) {
        if (n == 1) return v;
        // Two digits step by tens: 47 gives 50 as a maximum, 30 as a minimum.
        if (n == 2) return (sz[0] - '0' + iStep) * 10;
        // 12345 gives 13000 as a maximum and 11000 as a minimum; an exact 12000 is pushed out too.
        const int iLead = (sz[0] - '0') * 10 + (sz[1] - '0');
        return (iLead + iStep) * iPow10(n - 2);
    }
    if (n == 2) return v;
    if (n == 3) return (-(sz[1] - '0') + iStep) * 10;
    // Here n counts the minus sign, and the lead is negated before the step, so -1234 gives -1100
    // as a maximum and -1300 as a minimum.
    const int iLead = -((sz[1] - '0') * 10 + (sz[2] - '0'));
    return (iLead + iStep) * iPow10(n - 3);
}

void vLabelCell(int y, int F) { N_Frame::vFillBox(0, y - F / 2, 4 * F - 1, y - F / 2 + F - 1, 0); }

}  // namespace

// Equal bounds of two digits or more come apart, 50 and 50 becoming 60 and 40, while 0 and 0 stay
// equal, which iDrawIndicatorBand checks for.
void C_LeadIndicatorScreen::vRoundScaleRange(int& iMax, int& iMin) {
    iMax = iRoundBound(iMax, true);
    iMin = iRoundBound(iMin, false);
}

// m_fBarWidth spans five minutes, so a one-minute point advances by a fifth of it: at 10 pixels a
// bar, point 7 lies 14 pixels right of the axis.
int C_LeadIndicatorScreen::iPointX(int i) const {
    const float x = m_bOneMinute ? static_cast<float>(m_iAxisLeft) + static_cast<float>(i) * m_fBarWidth / 5.0f
                                 : static_cast<float>(m_iAxisLeft) + static_cast<float>(i) * m_fBarWidth;
    return static_cast<int>(x);
}

// iInterpolate is given the bottom before the top, the reverse of this method's own order; yQ in
// vDrawMainChart passes them the same way.
int C_LeadIndicatorScreen::iScaleY(int v, int iMax, int iMin, int yTop, int yBottom) {
    return iInterpolate(v, iMax, iMin, yBottom, yTop);
}

// 270 trading minutes on a 540 pixel axis give 54 bars of 10 pixels; without trading minutes the
// width is 0, which avoids the division.
void C_LeadIndicatorScreen::vRecomputeBarWidth() {
    const int n = iGetTradingMinutes() / 5;
    m_fBarWidth = n > 0 ? static_cast<float>(m_iAxisRight - m_iAxisLeft) / static_cast<float>(n) : 0.0f;
}

// Two fills leave the columns 4 * F to 4 * F + 2 between labels and plot untouched, and everything
// right of the plot.
void C_LeadIndicatorScreen::vClearBand(int iTop, int iBottom) const {
    const int F = iGetFontSize(), W = iGetScreenWidth();
    N_Frame::vFillBox(0, iTop, 4 * F - 1, iBottom, 0);
    N_Frame::vFillBox(4 * F + 3, iTop, W - 13 * F - 3, iBottom, 0);
}

void C_LeadIndicatorScreen::vDrawHourLines(int iTop, int iBottom, int iColor) const {
    vTrendPen(iColor, DOTTED, 1);
    // With 54 bars the loop ends at bar 48, so the right edge, half an hour on, needs the separate
    // line.
    for (int i = 0; i <= iGetFiveMinuteBars() / 12; ++i) {
        const int x = m_iAxisLeft + static_cast<int>(static_cast<float>(i) * m_fBarWidth * 12.0f + 0.5f);
        vTrendLine(x, iTop, x, iBottom);
    }
    vTrendLine(m_iAxisRight, iTop, m_iAxisRight, iBottom);
}

namespace {

// The thick series line: point 0 at the start value (mid-range for 0),
// zeros leave their span empty, a value out of range restarts the line at
// the next value inside it; iColorOf(v) gives a segment's colour.
template <class F>
void vDrawSeries(const C_LeadIndicatorScreen& s, int yTop, int yBottom, int iMax, int iMin, const int* v, int iStart,
                 int iCount, F iColorOf) {
    // v needs iCount + 1 elements, as v[iCount] can be read; v[0] is not read here because iStart
    // takes its place.
    if (iCount < 1) return;
    int yStart = C_LeadIndicatorScreen::iScaleY(iStart ? iStart : (iMax + iMin) / 2, iMax, iMin, yTop, yBottom);
    const int iLimit = s.m_bOneMinute ? iGetTradingMinutes() : iGetFiveMinuteBars();
    int iLastColor = iColorOf(iMax);
    vTrendPen(iLastColor, SOLID, 3);
    for (int i = 1; i <= iCount && i <= iLimit; ++i) {
        const int x = v[i];
        // yStart survives zeros: after 50, 0, 60 in slots 3 to 5 the next segment runs from slot 4
        // at height 50 to slot 5 at height 60.
        if (x == 0) continue;
        if (x < iMin || x > iMax) {
            // The value found becomes the new start and gets no segment of its own; the loop's
            // increment goes on with j + 1.
            int j = i + 1;
            while (j <= iCount && (v[j] < iMin || v[j] > iMax)) ++j;
            if (j > iCount) break;
            yStart = C_LeadIndicatorScreen::iScaleY(v[j], iMax, iMin, yTop, yBottom);
            i = j;
            continue;
        }
        iLastColor = iColorOf(x);
        const int y = C_LeadIndicatorScreen::iScaleY(x, iMax, iMin, yTop, yBottom);
        const int xa = s.iPointX(i - 1), xb = s.iPointX(i);
        if (s.m_bOneMinute) {
            vTrendPen(iLastColor, SOLID, 1);
            for (int d = -1; d <= 1; ++d) vTrendLine(xa, yStart + d, xb, y + d);
        } else {
            vTrendPen(iLastColor, SOLID, 3);
            vTrendLine(xa, yStart, xb, y);
        }
        yStart = y;
    }
    vTrendPen(iLastColor, SOLID, 1);
}

}  // namespace

void C_LeadIndicatorScreen::vDrawSeriesLine(int yTop, int yBottom, int iMax, int iMin, const int* v, int iStart,
                                            int iCount, bool bFirst) const {
    const int iColor = bFirst ? 12 : 11;
    vDrawSeries(*this, yTop, yBottom, iMax, iMin, v, iStart, iCount, [iColor](int) { return iColor; });
}

namespace {

// The grid, labels and series of the three indicator band drawers.
enum class E_BandKind { kTwoSeries, kCount, kSigned };

}  // namespace

// Shared by the three band drawers: hour lines, grid with labels, series.
static int iDrawIndicatorBand(const C_LeadIndicatorScreen& s, E_BandKind eKind, int iTop, int iBottom, int iMax,
                              int iMin, const int* piFirst, const int* piSecond, int iStart, int iCount, int iColor) {
    const int F = iGetFontSize(), W = iGetScreenWidth();
    const int iGrid = eKind == E_BandKind::kCount ? iColor : 7;
    s.vDrawHourLines(iTop, iBottom, iGrid);
    vTrendPen(iGrid, SOLID, 1);
    // A flat range cannot be scaled: two series show just the hour lines, the other kinds widen a
    // positive one, 40 becoming 30 to 50, and stop at zero or below.
    if (iMax == iMin) {
        if (eKind == E_BandKind::kTwoSeries) return 0;
        if (iMax > 0) iMin -= 10, iMax += 10;
        if (iMax == iMin) return 0;
    }
    // Half a font height stays free at both ends so that labels centred on the extremes fit inside
    // the band.
    const int yTop = iTop + F / 2, yBottom = iBottom - F / 2;
    const bool bThousandths = eKind == E_BandKind::kSigned || (eKind == E_BandKind::kTwoSeries && s.m_iLowerPanel == 4);
    vTrendPen(iGrid, DOTTED, 1);
    // The order matters in a low band: each label blanks its cell first, so where cells overlap
    // the minimum and maximum win over the middle value.
    for (int v : {(iMax + iMin) / 2, iMin, iMax}) {
        const int y = C_LeadIndicatorScreen::iScaleY(v, iMax, iMin, yTop, yBottom);
        vTrendLine(4 * F + 3, y, W - 13 * F - 3, y);
        vLabelCell(y, F);
        char sz[24];
        if (bThousandths) N_GUI::sFormatThousandths(sz, sizeof sz, v);
        else std::snprintf(sz, sizeof sz, "%8ld", static_cast<long>(v));
        vTextOut(0, y - F / 2, sz, static_cast<uint32_t>(iGrid));
    }
    vTrendPen(iGrid, SOLID, 1);
    if (eKind == E_BandKind::kTwoSeries) {
        s.vDrawSeriesLine(yTop, yBottom, iMax, iMin, piFirst, piFirst[0], iCount, true);
        s.vDrawSeriesLine(yTop, yBottom, iMax, iMin, piSecond, piSecond[0], iCount, false);
        return 0;
    }
    if (eKind == E_BandKind::kCount)
        vDrawSeries(s, yTop, yBottom, iMax, iMin, piFirst, iStart, iCount, [iColor](int) { return iColor; });
    else
        vDrawSeries(s, yTop, yBottom, iMax, iMin, piFirst, iStart, iCount, [](int x) { return x < 1 ? 11 : 12; });
    // vDrawSeries leaves the pen in the colour of its last segment, so the grid colour is put
    // back.
    vTrendPen(iGrid, SOLID, 1);
    return 0;
}

int C_LeadIndicatorScreen::iDrawTwoSeriesBand(int iTop, int iBottom, int iMax, int iMin, const int* piFirst,
                                              const int* piSecond, int iCount) const {
    return iDrawIndicatorBand(*this, E_BandKind::kTwoSeries, iTop, iBottom, iMax, iMin, piFirst, piSecond, 0, iCount,
                              7);
}

int C_LeadIndicatorScreen::iDrawCountSeries(int iTop, int iBottom, int iMax, int iMin, const int* piValues,
                                            int iStart, int iCount, int iColor) const {
    return iDrawIndicatorBand(*this, E_BandKind::kCount, iTop, iBottom, iMax, iMin, piValues, nullptr, iStart, iCount,
                              iColor);
}

int C_LeadIndicatorScreen::iDrawSignedSeries(int iTop, int iBottom, int iMax, int iMin, const int* piValues,
                                             int iStart, int iCount) const {
    return iDrawIndicatorBand(*this, E_BandKind::kSigned, iTop, iBottom, iMax, iMin, piValues, nullptr, iStart,
                              iCount, 7);
}

// ---- price ranges and the upper bands ----------------------------------

void C_LeadIndicatorScreen::vComputePriceRanges() {
    // Both ranges restart at the reference price on each call and widen over the rows, so this
    // must run before the bands and vDrawMainChart use them.
    const int iRefMain = m_pMainIndex ? m_pMainIndex->iStatus("參考價") : 0;
    m_iMainMax = m_iMainMin = iRefMain;
    // The floor of 10 keeps a day without trades from giving an empty volume scale.
    m_iVolumeMax = 10;
    const bool bMode4 = m_cMarketMode == 4;
    const int iRefSecond = bMode4 || !m_pSecondIndex ? 0 : m_pSecondIndex->iStatus("參考價");
    m_iSecondMax = m_iSecondMin = iRefSecond;
    const int n = m_pMainIndex ? m_pMainIndex->iRowCount() : 0;
    if (n > 0) {
        const int last = n - 1, N = iGetTradingMinutes();
        // With 13 rows, last is 12, q is 2 and r is 2, so the bars end at rows 5, 10 and 12.
        const int q = last / 5, r = last - 5 * q;
        const int iBars = m_bOneMinute ? std::min(last, N) : (q > N / 5 ? N / 5 : q + (r != 0 ? 1 : 0));
        I_TrendCommodity& main = *m_pMainIndex;
        // For a reference of 20000 only prices above 10000 and below 30000 count, so a stray price
        // cannot stretch the scale; with a reference of 0 none counts.
        auto bCounts = [](int p, int iRef) { return p != 0 && (iRef >> 1) < p && p < iRef + (iRef >> 1); };
        auto V = [&](int iRow) { return iRow < 0 ? 0 : main.iValue(iRow, "成交量"); };
        for (int i = 0; i <= iBars; ++i) {
            const int iRow = m_bOneMinute ? i : (i == iBars && r > 0 ? 5 * i - 5 + r : 5 * i);
            const int p = main.iValue(iRow, "成交價");
            if (bCounts(p, iRefMain)) {
                if (p > m_iMainMax) m_iMainMax = p, m_bRedrawMain = 1;
                else if (p < m_iMainMin) m_iMainMin = p, m_bRedrawMain = 1;
            }
            if (!bMode4 && m_pSecondIndex) {
                const bool bOtc = m_cMarketMode == 3 || m_cMarketMode == 8;
                // Outside modes 3 and 8 the second index is read one row earlier, the same shift
                // vDrawMainChart makes with 5 * k - 1 and k - 1.
                const int p2 = m_pSecondIndex->iValue(bOtc ? iRow : std::max(iRow - 1, 0), "成交價");
                if (bCounts(p2, iRefSecond)) {
                    if (p2 > m_iSecondMax) m_iSecondMax = p2, m_bRedrawSecond = 1;
                    else if (p2 < m_iSecondMin) m_iSecondMin = p2, m_bRedrawSecond = 1;
                }
            }
            int iVolume = 0;
            if (m_bOneMinute) {
                // The field is a running total, so a minute's volume is the difference to the row
                // before.
                const int a = V(iRow - 1), b = V(iRow);
                iVolume = (a < 0 || b <= 0) ? 0 : b - a;
            } else {
                // Adds the minute differences back from the bar's last row, five for a full bar
                // and last % 5 for an unfinished one; bar 0 takes the total of row 0.
                const int k = (i == iBars && last % 5 != 0) ? last % 5 : 5;
                for (int j = 0; j < k; ++j) {
                    const int rr = iRow - j;
                    if (rr > 0) {
                        const int a = V(rr - 1), b = V(rr);
                        if (a >= 0 && b > 0) iVolume += b - a;
                    } else if (rr == 0) {
                        iVolume += V(0);
                    }
                }
            }
            if (iVolume > m_iVolumeMax) m_iVolumeMax = iVolume, m_bRedrawThird = 1;
            if (last == m_iLastBarCount) m_bRedrawMain = m_bRedrawSecond = 1;
        }
    }
    if (m_bSymmetricScale) {
        // Mirrors the larger distance so the reference sits in the middle: 90 to 130 around 100
        // becomes 70 to 130.
        auto vSymmetric = [](int& iMax, int& iMin, int iRef) {
            const int dMax = std::abs(iMax - iRef), dMin = std::abs(iMin - iRef);
            if (dMax > dMin) iMin = iRef - dMax;
            else iMax = iRef + dMin;
        };
        vSymmetric(m_iMainMax, m_iMainMin, iRefMain);
        vSymmetric(m_iSecondMax, m_iSecondMin, iRefSecond);
    }
}

void C_LeadIndicatorScreen::vReadIndexHighLow() {
    m_iDayHigh = m_pMainIndex ? m_pMainIndex->iStatus("最高價") : 0;
    m_iDayLow = m_pMainIndex ? m_pMainIndex->iStatus("最低價") : 0;
}

void C_LeadIndicatorScreen::vDrawPriceAxis(int iTop, int iBottom, int iMax, int iMin, int iReference) const {
    const int F = iGetFontSize(), W = iGetScreenWidth();
    if (iMax == iMin && iMax > 0) iMin -= 10, iMax += 10;
    const int yTop = iTop + F / 2, yBottom = iBottom - F / 2;
    // Without a usable range there is no axis; vDrawPriceLine and vDrawAverageLine stop on the
    // same test.
    if (iMax == 0 || iMin < 0) return;
    // A line across the plot area and its label (the label's painter leaves the pen as it likes).
    auto vLevel = [&](int v, int y, int iColor, int iStyle) {
        vTrendPen(iColor, iStyle, 1);
        vTrendLine(4 * F + 3, y, W - 13 * F - 3, y);
        N_GUI::vDrawPrice2Cell(0, y - F / 2, v, iReference);
    };
    const int yRef = iScaleY(iReference, iMax, iMin, yTop, yBottom);
    vLevel(iReference, yRef, 14, SOLID);
    if (m_bCompactTv) {
        vLevel(iMax, iScaleY(iMax, iMax, iMin, yTop, yBottom), 7, DOTTED);
        vLevel(iMin, iScaleY(iMin, iMax, iMin, yTop, yBottom), 7, DOTTED);
    } else if (const int iStep = (iMax - iMin) / 5; iStep > 0) {
        // A range of 20000 to 20500 steps by 100. A step of 0, from a range under 5, would never
        // end and leaves the reference alone.
        int yLast = yRef;
        for (int v = iMax; v >= iMin; v -= iStep) {
            const int y = iScaleY(v, iMax, iMin, yTop, yBottom);
            // Drops a level closer than a font height to the last label or the reference label, as
            // the texts would overlap.
            if (std::abs(y - yLast) < F || std::abs(y - yRef) < F) continue;
            vLevel(v, y, 7, DOTTED);
            yLast = y;
        }
    }
    vTrendPen(7, SOLID, 1);
}

// Unlike the comparison and volume bands this one does not recompute the bar width, so m_fBarWidth
// must be current before the hour lines are drawn.
void C_LeadIndicatorScreen::vDrawIndexBand() {
    vClearBand(m_iBand1Top, m_iBand1Bottom);
    vDrawHourLines(m_iBand1Top, m_iBand1Bottom, 7);
    vTrendPen(7, SOLID, 1);
    const int iRef = m_pMainIndex ? m_pMainIndex->iStatus("參考價") : 0;
    vDrawPriceAxis(m_iBand1Top, m_iBand1Bottom, m_iMainMax, m_iMainMin, iRef);
}

void C_LeadIndicatorScreen::vDrawComparisonBand() {
    const int F = iGetFontSize();
    vRecomputeBarWidth();
    vClearBand(m_iBand2Top, m_iBand2Bottom);
    // Modes 0/5 "不含電", 1/6 "不含金", 2/7 "非金電"; the OTC index and mode 4 have none.
    static const int kTags[9] = {1, 0, 2, -1, -1, 1, 0, 2, -1};
    const int iMode = m_cMarketMode >= 0 && m_cMarketMode <= 8 ? m_cMarketMode : 0;
    // Modes 3 and 8 get their mark from vDrawMainChart instead.
    if (kTags[iMode] >= 0) N_Frame::vDrawSubIndexTag(4 * F + 3, m_iBand2Top, FONT_KIND_THIRD, kTags[iMode]);
    vDrawHourLines(m_iBand2Top, m_iBand2Bottom, 7);
    vTrendPen(7, SOLID, 1);
    const int iRef = m_pSecondIndex ? m_pSecondIndex->iStatus("參考價") : 0;
    if (m_cMarketMode != 4) vDrawPriceAxis(m_iBand2Top, m_iBand2Bottom, m_iSecondMax, m_iSecondMin, iRef);
}

void C_LeadIndicatorScreen::vDrawVolumeBand() {
    const int F = iGetFontSize(), W = iGetScreenWidth();
    // Mode 4 has no comparison index, so the volume takes over that band. The members themselves
    // are changed, which makes the bars of vDrawMainChart follow.
    if (m_cMarketMode == 4) m_iBand3Top = m_iBand2Top, m_iBand3Bottom = m_iBand2Bottom;
    const int iTop = m_iBand3Top, iBottom = m_iBand3Bottom;
    vRecomputeBarWidth();
    vClearBand(iTop, iBottom);
    vDrawHourLines(iTop, iBottom, 7);
    const int M = m_iVolumeMax, h = M / 2;
    vTrendPen(7, DOTTED, 1);
    // A maximum of 10 gives levels at 5 and 10, and so does 11; a step of 0 would loop forever,
    // hence the test.
    if (h > 0) {
        for (int L = h; L <= M; L += h) {
            // The maximum lands at iTop + F / 2 and zero at iBottom, as in yQ of vDrawMainChart,
            // so bars and levels agree.
            const int y = static_cast<int>(static_cast<float>(iBottom) - static_cast<float>(iBottom - F / 2 - iTop) *
                                                                            (static_cast<float>(L) / static_cast<float>(M)));
            vTrendLine(4 * F + 3, y, W - 13 * F - 3, y);
            char sz[24];
            std::snprintf(sz, sizeof sz, "%4ld.%03ld", static_cast<long>(L / 1000), static_cast<long>(L % 1000));
            vTextOut(0, std::max(y - F / 2, iTop), sz, 7);
        }
    }
    vTrendPen(7, SOLID, 1);
}

}  // namespace N_Analysis
