// The drawing routines of the chart base: lines, bars, bands, the value
// axis, the date grid, captions and the number formats of the value panel.
#include "chart/framework/TekChart.h"

#include "chart/framework/SeriesAverages.h"
#include "chart/framework/TekDoc.h"
#include "display/DisplayTypes.h"
#include "display/DrawApi.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "frame/MenuEngine.h"
#include "kernel/Commodity.h"
#include "kernel/CurStatus.h"
#include "platform/Big5.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {
// kNoValue is matched exactly, so a value that has been scaled or added to no longer counts as
// missing unless it became infinite or NaN.
bool bMissing(float v) { return v == kNoValue || !std::isfinite(v); }

// The format must take exactly one double. Text past 63 characters is dropped by snprintf.
std::string sPrintf(const char* pszFormat, double d) {
    char sz[64];
    std::snprintf(sz, sizeof sz, pszFormat, d);
    return sz;
}

// Text already n bytes or longer comes back whole: padding never cuts, so callers that need a
// limit apply sCut as well.
std::string sPadLeft(const std::string& s, int n) {
    if (n <= 0 || static_cast<int>(s.size()) >= n) return s;
    return std::string(static_cast<size_t>(n) - s.size(), ' ') + s;
}

// n counts bytes, and a negative n gives an empty string. The cut position comes from uBig5CutPos
// because byte n may fall in the middle of a two-byte character.
std::string sCut(std::string s, int n) {
    if (n < 0) n = 0;
    s.resize(N_Platform::uBig5CutPos(s, static_cast<size_t>(n)));
    return s;
}

// A float of 8,388,608 (2^23) or more has no fraction bits, so large values always count as whole.
bool bWhole(double d) { return d == std::floor(d); }

// Screen-wide viewport for a label outside the drawing area; restored after.
class C_WideViewport {
public:
    // The old left and top stay the origin, so coordinates computed for the plot remain valid
    // while the right and bottom limits open up to the screen edge.
    C_WideViewport() {
        vGetViewSettings(&m_tOld);
        vSetViewPort(m_tOld.left, m_tOld.top, iGetMaxX(), iGetMaxY(), 0);
    }
    // Restoring in the destructor ties the wide area to a block: whatever is drawn after the
    // closing brace is back in the plot's own viewport.
    ~C_WideViewport() { vSetViewPort(m_tOld.left, m_tOld.top, m_tOld.right, m_tOld.bottom, m_tOld.clip); }
    C_WideViewport(const C_WideViewport&) = delete;
    C_WideViewport& operator=(const C_WideViewport&) = delete;

private:
    T_ViewSettings m_tOld;
};
}  // namespace

void C_TEKCHART::vChartText(int x, int y, const std::string& sText, int iColour, int iHeight) const {
    vSetColor(iColour);
    vTextOutSizeDrawColor(x, y, sText, iHeight);
}

// Whole pixels per bar. m_iWidth is the last column, hence the + 1: width 639 with 100 bars gives
// 640 / 100 = 6, and the 40 columns left over stay empty at the right. More bars than columns give
// 0, which bCheckDrawable turns into a notice.
int C_TEKCHART::iPitch() const { return (m_iWidth + 1) / (m_iViewCount == 0 ? 1 : m_iViewCount); }

// Gives the first and last column of a bar inside its slot of p pixels, both inclusive. The total
// gap is (p + 122) >> 6; the left side gets the larger half and the right side the smaller. p = 5
// gives columns 1 to 4 of 0 to 4, p = 6 gives 1 to 4 of 0 to 5, and p = 70 gives 2 to 68.
void C_TEKCHART::vBarGeometry(int p, int& iLeftGap, int& iRightEdge) {
    // A slot of one pixel has no room for a gap, so the bar fills it: columns 0 to 0.
    if (p < 2) {
        iLeftGap = 0;
        iRightEdge = p - 1;
        return;
    }
    iLeftGap = (((p + 122) >> 6) + 1) >> 1;
    iRightEdge = p - 1 - ((p + 122) >> 7);
}

// Drawing routines call this before they use the pitch, so they can rely on p being at least 1
// afterwards.
bool C_TEKCHART::bCheckDrawable() {
    if (!m_bReady) {
        vChartText(0, 0, "計算中...", 15, m_iCharHeight);
        return false;
    }
    if (iPitch() <= 0) {
        vChartText(0, 0, "密度過大無法顯示", 15, m_iCharHeight);
        return false;
    }
    return true;
}

// x is the centre of the first value's slot, and -1 stands for the centre of the first slot of the
// plot. The result is the left edge of the slot after the last value: p = 7 and four values from x
// = 3 give 3 + 28 - 3 = 28. It is -1 when nothing could be drawn. pEnd is exclusive.
int C_TEKCHART::iDrawLine(const float* pFirst, const float* pEnd, int x, int iColour, int iKind, int iWidth) {
    if (!bCheckDrawable()) return -1;
    const int p = iPitch();
    if (x == -1) x = p / 2;
    vSetColor(std::clamp(iColour, 0, 15));
    vSetLineStyle(iKind < 0 || iKind > 4 ? 0 : iKind, 0, std::clamp(iWidth, 1, 5));
    bool bHavePrev = false;
    int yPrev = 0;
    int k = 0;
    for (const float* it = pFirst; it && it < pEnd; ++it, ++k) {
        const float v = *it;
        const int cx = x + k * p;
        // A missing value breaks the line: the next value only sets a new starting point.
        if (bMissing(v)) {
            bHavePrev = false;
            continue;
        }
        // With zero no value, a zero bar is passed over: the next segment
        // starts one bar before its value, at the height last drawn.
        if (!m_bZeroIsValue && v == 0) continue;
        const int y = iValueToYRounded(v);
        // The stroke belongs to the pair of bars k - 1 and k, so the drawable test is made on the
        // bar where it starts.
        if (bHavePrev && bIsBarDrawable(k - 1)) vDrawLine(cx - p, yPrev, cx, y);
        bHavePrev = true;
        yPrev = y;
    }
    // The solid one-pixel style is put back because iDrawNonZeroLine, iDrawLineToLast and
    // vDrawDateGrid draw with whatever style is current.
    vSetLineStyle(0, 0, 1);
    return x + k * p - p / 2;
}

// Reads the series by record number and ignores m_iBarOffset; a shifted series goes through
// vDrawSeries instead.
void C_TEKCHART::vDrawOneLine(int n) {
    if (n < 0 || n >= m_iSeriesCount || !m_pSeries) return;
    const std::vector<float>& v = m_pSeries[n];
    const int iFirst = std::max(m_iViewFirst, 0);
    const int iEnd = std::min(m_iViewEnd, static_cast<int>(v.size()));
    if (iFirst >= iEnd) {
        // Even with no value in view the check runs, so that its notice still appears.
        if (!bCheckDrawable()) return;
        return;
    }
    iDrawLine(v.data() + iFirst, v.data() + iEnd, -1, iGetLineColour(n), iGetLineKind(n), iGetLineWidth(n));
}

void C_TEKCHART::vDrawLines() {
    const int n = m_pArgs ? m_pArgs->iGetLineCount() : m_iSeriesCount;
    for (int i = std::min(n, m_iSeriesCount) - 1; i >= 0; --i) vDrawOneLine(i);
}

// Shifts a series so that element i lands on bar i + m_iBarOffset. The caller passes pFirst at
// element 0 and pEnd at the view end, limited to the series length. The pointers can leave the
// vector for some lengths, so callers clamp both afterwards. Returns -1 only for an empty range,
// with x left as it was.
int C_TEKCHART::iClipSeriesRange(int iLength, const float*& pFirst, const float*& pEnd, int& x) {
    if (pFirst >= pEnd) return -1;
    const int p = iPitch();
    if (x == -1) x = p / 2;
    const int o = m_iBarOffset;
    if (o >= 0 && m_iViewFirst < o) {
        // The view starts before element 0 has a bar, so the start moves right instead of the
        // pointer. With offset 26, view start 10 and p = 4, x goes from 2 to 2 + 16 * 4 = 66; a
        // view end of 100 then leaves elements 0 to 73, the last on bar 99.
        x += (o - m_iViewFirst) * p;
        if (m_iViewEnd > o) pEnd -= o;
    } else if (o >= 0) {
        pFirst += m_iViewFirst - o;
        // When the series ends exactly at the view end, its tail is kept: the last elements then
        // lie to the right of the last bar, shifted ahead by the offset.
        if (iLength != m_iViewEnd) pEnd -= o;
    } else if (iLength > -o) {
        pFirst += m_iViewFirst - o;
        // With a negative offset later elements move left into view, so the end moves forward, but
        // not past the series. Offset -5 and view end 98 of 100 elements give max(-2, -5) = -2, so
        // the range ends at element 100 and not at 103.
        pEnd -= std::max(m_iViewEnd - iLength, o);
    }
    return 0;
}

void C_TEKCHART::vDrawSeries(int n, int iColour) {
    if (n < 0 || n >= m_iSeriesCount || !m_pSeries) return;
    const std::vector<float>& v = m_pSeries[n];
    const float* pFirst = v.data();
    const float* pEnd = v.data() + std::min<size_t>(v.size(), static_cast<size_t>(std::max(m_iViewEnd, 0)));
    int x = -1;
    if (iClipSeriesRange(static_cast<int>(v.size()), pFirst, pEnd, x) < 0) return;
    pFirst = std::max(pFirst, v.data());
    pEnd = std::min(pEnd, v.data() + v.size());
    iDrawLine(pFirst, pEnd, x, iColour, 0, 1);
}

// Unlike iDrawLine, a zero always breaks the line here, whatever m_bZeroIsValue says. Kind and
// width are those currently set, and the bar offset is applied.
int C_TEKCHART::iDrawNonZeroLine(int n, int iColour) {
    if (n < 0 || n >= m_iSeriesCount || !m_pSeries) return -1;
    if (!bCheckDrawable()) return -1;
    const std::vector<float>& v = m_pSeries[n];
    const float* pFirst = v.data();
    const float* pEnd = v.data() + std::min<size_t>(v.size(), static_cast<size_t>(std::max(m_iViewEnd, 0)));
    int x = -1;
    if (iClipSeriesRange(static_cast<int>(v.size()), pFirst, pEnd, x) < 0) return -1;
    pFirst = std::max(pFirst, v.data());
    pEnd = std::min(pEnd, v.data() + v.size());
    const int p = iPitch();
    vSetColor(std::clamp(iColour, 0, 15));
    bool bHavePrev = false;
    int yPrev = 0, k = 0;
    for (const float* it = pFirst; it < pEnd; ++it, ++k) {
        const float v0 = *it;
        if (bMissing(v0) || v0 == 0) {
            bHavePrev = false;
            continue;
        }
        const int y = iValueToYRounded(v0);
        const int cx = x + k * p;
        if (bHavePrev && bIsBarDrawable(k - 1)) vDrawLine(cx - p, yPrev, cx, y);
        bHavePrev = true;
        yPrev = y;
    }
    return x + k * p - p / 2;
}

// pLast is inclusive, unlike the pEnd of iDrawLine. The last value is not joined to the one before
// it but shown as a level stroke across its own slot.
int C_TEKCHART::iDrawLineToLast(const float* pFirst, const float* pLast, int x, int iColour) {
    if (!bCheckDrawable()) return -1;
    const int p = iPitch();
    if (x == -1) x = p / 2;
    vSetColor(std::clamp(iColour, 0, 15));
    bool bHavePrev = false;
    int yPrev = 0, k = 0;
    for (const float* it = pFirst; it && it <= pLast; ++it, ++k) {
        const float v = *it;
        const int cx = x + k * p;
        if (bMissing(v) || (!m_bZeroIsValue && v == 0)) {
            // Only a missing value breaks the line. A skipped zero keeps the previous height, as
            // in iDrawLine.
            if (bMissing(v)) bHavePrev = false;
            continue;
        }
        const int y = iValueToYRounded(v);
        if (it == pLast) {
            // The last value: a stroke one bar wide, half a bar right of the previous point.
            const int x0 = cx - p + p / 2;
            vDrawLine(x0, y, x0 + p, y);
        } else if (bHavePrev && bIsBarDrawable(k - 1)) {
            vDrawLine(cx - p, yPrev, cx, y);
        }
        bHavePrev = true;
        yPrev = y;
    }
    return x + k * p - p / 2;
}

// Draws the visible part in pieces that are not joined to each other, cut at the record numbers
// iNextEventIndex reports. Returns the centre of the slot after the last piece, or -1 when a piece
// could not be drawn or nothing was in view.
int C_TEKCHART::iDrawSegmentedLine(const std::vector<float>& v, int iColour, int iKind, int iWidth) {
    if (!m_pDoc) return -1;
    const int iEnd = std::min(m_iViewEnd, static_cast<int>(v.size()));
    int i = std::max(m_iViewFirst, 0);
    int x = -1;
    const int iLastRecord = m_pDoc->iGetRecordCount() - 1;
    while (i < iEnd) {
        int e = m_pDoc->iNextEventIndex(i);
        if (e < 0 || e > iEnd) e = iEnd;
        // An index that does not advance would repeat the same piece forever, so the rest of the
        // view is then taken as one piece.
        if (e <= i) e = iEnd;
        // The piece holding the document's newest record gets the level end stroke, but only when
        // the view reaches that record. That routine takes no kind or width, so this piece is
        // drawn in the current style.
        if (e - 1 >= iLastRecord && iEnd - 1 == iLastRecord)
            x = iDrawLineToLast(v.data() + i, v.data() + e - 1, x, iColour);
        else
            x = iDrawLine(v.data() + i, v.data() + e, x, iColour, iKind, iWidth);
        if (x < 0) return -1;
        // The drawing routines return a slot's left edge but expect a centre, so half a pitch is
        // added between pieces.
        x += iPitch() / 2;
        i = e;
    }
    return x;
}

// The first value goes into the leftmost slot, so pFirst must already point at the first visible
// bar. bRawBase changes only the mapping of the zero line; the value ends always use the rounded
// one.
void C_TEKCHART::vDrawBars(const float* pFirst, const float* pEnd, bool bRawBase) {
    if (!bCheckDrawable()) return;
    const int p = iPitch();
    int iGap, iRight;
    vBarGeometry(p, iGap, iRight);
    const int yBase = bRawBase ? iValueToYRaw(0) : iValueToYRounded(0);
    int k = 0;
    for (const float* it = pFirst; it && it < pEnd; ++it, ++k) {
        const float v = *it;
        if (bMissing(v)) continue;
        vSetFillStyle(1, v > 0 ? 6u : 7u);
        const int s = k * p;
        // Rows grow downwards, so a positive value lies above the base and a negative one below;
        // min and max put the corners in order for both.
        vDrawBar(s + iGap, std::min(yBase, iValueToYRounded(v)), s + iRight, std::max(yBase, iValueToYRounded(v)));
    }
}

void C_TEKCHART::vDrawSeriesBars(int n) {
    if (n < 0 || n >= m_iSeriesCount || !m_pSeries) return;
    const std::vector<float>& v = m_pSeries[n];
    const int iFirst = std::max(m_iViewFirst, 0);
    const int iEnd = std::min(m_iViewEnd, static_cast<int>(v.size()));
    if (iFirst < iEnd) vDrawBars(v.data() + iFirst, v.data() + iEnd, false);
}

// pB must hold at least as many values as the range from pA to pEndA, since only pEndA ends the
// loop. Both bars share one slot and B is drawn last: 5 and -3 are both fully visible, while on
// the same side of zero B covers A where they overlap.
void C_TEKCHART::vDrawTwoSeriesBars(const float* pA, const float* pB, const float* pEndA) {
    if (!bCheckDrawable()) return;
    const int p = iPitch();
    int iGap, iRight;
    vBarGeometry(p, iGap, iRight);
    const int y0 = iValueToYRounded(0);
    for (int k = 0; pA + k < pEndA; ++k) {
        const int s = k * p;
        for (int j = 0; j < 2; ++j) {
            const float v = j == 0 ? pA[k] : pB[k];
            if (bMissing(v)) continue;
            const int y = iValueToYRounded(v);
            vSetFillStyle(1, j == 0 ? 6u : 7u);
            vDrawBar(s + iGap, std::min(y0, y), s + iRight, std::max(y0, y));
        }
    }
}

// Bars grow from the threshold's row, not from zero. A value equal to the threshold takes iOther.
// The bar offset is applied.
void C_TEKCHART::vDrawThresholdBars(int n, int iAbove, int iOther, float fThreshold) {
    if (n < 0 || n >= m_iSeriesCount || !m_pSeries) return;
    if (!bCheckDrawable()) return;
    const std::vector<float>& v = m_pSeries[n];
    const float* pFirst = v.data();
    const float* pEnd = v.data() + std::min<size_t>(v.size(), static_cast<size_t>(std::max(m_iViewEnd, 0)));
    int x = -1;
    if (iClipSeriesRange(static_cast<int>(v.size()), pFirst, pEnd, x) < 0) return;
    pFirst = std::max(pFirst, v.data());
    pEnd = std::min(pEnd, v.data() + v.size());
    const int p = iPitch();
    int iGap, iRight;
    vBarGeometry(p, iGap, iRight);
    const int yT = iValueToYRounded(fThreshold);
    // iClipSeriesRange gives a slot centre, while the bar columns count from the slot's left edge.
    const int s0 = x - p / 2;
    int k = 0;
    for (const float* it = pFirst; it < pEnd; ++it, ++k) {
        if (bMissing(*it)) continue;
        const int y = iValueToYRounded(*it);
        vSetFillStyle(1, static_cast<uint32_t>(std::clamp(*it > fThreshold ? iAbove : iOther, 0, 15)));
        vDrawBar(s0 + k * p + iGap, std::min(yT, y), s0 + k * p + iRight, std::max(yT, y));
    }
}

// Fills the area between series a and b, one piece for each pair of neighbouring bars: colour c
// where a is the higher line, d elsewhere. A pair with a missing value among its four leaves a
// hole. Returns the left edge of the slot after the last bar.
int C_TEKCHART::iDrawBand(int a, int b, int c, int d) {
    if (a < 0 || b < 0 || a >= m_iSeriesCount || b >= m_iSeriesCount || !m_pSeries) return -1;
    if (!bCheckDrawable()) return -1;
    const std::vector<float>& va = m_pSeries[a];
    const std::vector<float>& vb = m_pSeries[b];
    const int p = iPitch();
    const int iFirst = std::max(m_iViewFirst, 0);
    const int iEnd = std::min({m_iViewEnd, static_cast<int>(va.size()), static_cast<int>(vb.size())});
    const int x0 = p / 2;
    auto fill = [](int iColour, std::initializer_list<T_Point> l) {
        vSetFillStyle(1, static_cast<uint32_t>(std::clamp(iColour, 0, 15)));
        vSetColor(std::clamp(iColour, 0, 15));
        std::vector<T_Point> v(l);
        vFillPolygon(static_cast<int>(v.size()), v.data());
    };
    // Each piece needs a bar to its left, so both counters start at the second visible bar.
    int k = 1;
    for (int i = iFirst + 1; i < iEnd; ++i, ++k) {
        const float a0 = va[static_cast<size_t>(i - 1)], a1 = va[static_cast<size_t>(i)];
        const float b0 = vb[static_cast<size_t>(i - 1)], b1 = vb[static_cast<size_t>(i)];
        if (bMissing(a0) || bMissing(a1) || bMissing(b0) || bMissing(b1) || !bIsBarDrawable(k - 1)) continue;
        const int xp = x0 + (k - 1) * p, xc = x0 + k * p;
        // Rows beyond the plot are pulled to its border before filling, so the band follows the
        // edge there. After this the clipping below can only shorten a piece sideways.
        int ya0 = std::clamp(iValueToYRounded(a0), 0, m_iHeight), ya1 = std::clamp(iValueToYRounded(a1), 0, m_iHeight);
        int yb0 = std::clamp(iValueToYRounded(b0), 0, m_iHeight), yb1 = std::clamp(iValueToYRounded(b1), 0, m_iHeight);
        int xa0 = xp, xa1 = xc, xb0 = xp, xb1 = xc;
        if (!bClipSegmentToBox(xa0, ya0, xa1, ya1, m_iWidth, m_iHeight) ||
            !bClipSegmentToBox(xb0, yb0, xb1, yb1, m_iWidth, m_iHeight))
            continue;
        // A smaller row means a higher value. Both comparisons are strict, so lines that merely
        // touch at one bar are filled as a single quadrilateral.
        const bool bCross = (ya0 < yb0 && ya1 > yb1) || (ya0 > yb0 && ya1 < yb1);
        if (bCross) {
            // Where a - b changes sign between the two bars.
            const double dA = ya0 - yb0, dB = ya1 - yb1;
            // Fraction of the way to the crossing. Rows 10 and 30 for a against 20 and 20 for b
            // give dA = -10 and dB = 10, so t = -10 / -20 = 0.5. The signs differ whenever bCross
            // holds, so the divisor cannot be 0.
            const double t = dA / (dA - dB);
            const T_Point tX{static_cast<int32_t>(std::lround(xa0 + t * (xa1 - xa0))),
                             static_cast<int32_t>(std::lround(ya0 + t * (ya1 - ya0)))};
            fill(ya0 < yb0 ? c : d, {T_Point{xa0, ya0}, T_Point{xb0, yb0}, tX});
            fill(ya1 < yb1 ? c : d, {T_Point{xa1, ya1}, T_Point{xb1, yb1}, tX});
        } else {
            // One strictly higher end is enough for colour c; where both ends coincide, d is used.
            // The corners run along a and back along b, because any other order would make the
            // outline cross itself.
            fill((ya0 < yb0 || ya1 < yb1) ? c : d,
                 {T_Point{xa0, ya0}, T_Point{xa1, ya1}, T_Point{xb1, yb1}, T_Point{xb0, yb0}});
        }
    }
    return x0 + k * p - p / 2;
}

std::string vFormatSignedDecimal(int iDecimals, float fValue) {
    if (bMissing(fValue)) return {};
    iDecimals = std::clamp(iDecimals, 0, 6);
    char szFormat[8];
    std::snprintf(szFormat, sizeof szFormat, "%%.%df", iDecimals);
    // The sign is taken before rounding, so -0.001 with two decimals becomes "-0.00" and then
    // "-0".
    std::string s = (fValue >= 0 ? " " : "-") + sPrintf(szFormat, std::fabs(static_cast<double>(fValue)));
    // Without decimals nothing may be stripped, or 100 would lose its zeros. With two, " 12.50"
    // becomes " 12.5" and " 100.00" becomes " 100".
    if (iDecimals > 0) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    return sCut(s, 29);
}

std::string vFormatVolumeText(int iDecimals, const T_ScaledValue& tValue) {
    const T_ScaledValue t = tValue.oNormalized();
    if (bMissing(tValue.fValue)) return {};
    std::string s;
    // The stored value selects the unit and the normalized one is printed. Where the two are
    // equal, 345,678 gives " 346K" and 999,999 gives " 1000K", because the unit is chosen before
    // rounding. Negative values are never shortened.
    if (tValue.fValue >= 1000000) s = sPrintf(" %.0fM", t.fValue / 1000000.0);
    else if (tValue.fValue >= 100000) s = sPrintf(" %.0fK", t.fValue / 1000.0);
    else s = vFormatSignedDecimal(iDecimals, t.fValue);
    return sCut(s, 30);
}

std::string C_TEKCHART::sLabelText(float v, int iDecimals) const {
    bool bVolume = false;
    if (m_pDoc) {
        const C_Commodity& c = m_pDoc->m_oCommodity;
        bVolume = c.rOwnKey().wMarket() == 0x0116 || c.bIsIntlIndex() || c.bIsForex() || c.rOwnKey().wKind() == 0x70;
    }
    return bVolume ? vFormatVolumeText(iDecimals, T_ScaledValue{100, v}) : vFormatSignedDecimal(iDecimals, v);
}

// Walks down from the highest multiple of the step within the range to its minimum, drawing lines
// and labels on the way. The label strip is cleared first, so old labels vanish even when the
// range is too narrow to draw new ones.
void C_TEKCHART::vDrawValueAxis() {
    if (m_dwFlags & TEK_VALUE_LABELS) {
        vSetFillStyle(1, 0);
        vDrawBar(m_iWidth + 2, -1, m_iWidth + 2 + 8 * m_iCharWidth, m_iHeight + 1);
    }
    if (m_tSpan.fValue < m_tMinSpan.fValue) return;
    const bool bPercent = m_tMin.fValue == 0 && m_tMax.fValue == 100;
    T_ScaledValue tStep = m_tGridStep;
    if (tStep.fValue <= 0) return;
    int k = 1;
    if ((m_dwFlags & TEK_REFERENCE_LINES) && bPercent && tStep.fValue > 10) {
        // On a 0 to 100 range the walk is refined to steps of 10 so that it meets 20, 50 and 80; k
        // keeps the labels near their old spacing. At scale 100 a step of 25 gives k = 2, so 80,
        // 60 and 40 are labelled, and 50 appears only as a reference line.
        k = static_cast<int>(tStep.fValue / 10);
        tStep.fValue = 10;
    }
    const int iDecimals = m_sDisplayName == "VOL" ? 0 : (m_pDoc ? m_pDoc->m_iDecimals : 2);
    T_ScaledValue v = m_tMax.vScaledFloorToStep(tStep);
    // The count ends the loop when the step is too small to change the float value.
    for (int iGuard = 0; !v.bScaledLess(m_tMin) && iGuard < 10000; ++iGuard) {
        const int y = iValueToYRounded(v.fValue);
        // The step no longer moves the value: this line is the last.
        const bool bStuck = m_bEndAxisOnStuckTop && iGuard > 0 && y == m_iTopMargin && !v.bScaledLess(m_tMax) &&
                            !v.bScaledGreater(m_tMax);
        if (bStuck) iBugOut(0, "數值過大計算錯誤");
        // Lines on or beyond the margins are left out. With height 100 and the default margins 2
        // and 4, only rows 3 to 97 qualify.
        const bool bInside = bStuck || (y > m_iTopMargin && y < m_iHeight - m_iVertMargins + m_iTopMargin);
        if (bInside) {
            int iColour = 8, iStyle = 1;
            bool bHighlighted = false;
            if (m_dwFlags & TEK_REFERENCE_LINES) {
                if (bPercent) {
                    const float f = v.oNormalized().fValue * 100 / v.oNormalized().iScale;
                    // Repeated subtraction of the step leaves small float errors, so the reference
                    // levels are matched with a tolerance.
                    if (std::fabs(f - 50) < 1e-4f) {
                        iColour = 7;
                        iStyle = 2;
                        bHighlighted = true;
                    } else if (std::fabs(f - 20) < 1e-4f || std::fabs(f - 80) < 1e-4f) {
                        iColour = m_iOuterReferenceColour;
                        iStyle = 2;
                        bHighlighted = true;
                    }
                } else if (m_tReference.bScaledGreater(m_tMin) && m_tReference.bScaledLess(m_tMax)) {
                    double a, b;
                    int32_t s;
                    vToCommonScale(v, m_tReference, a, b, s);
                    // The tolerance grows with the common scale and is 0.00001 at scale 100. The
                    // line is highlighted only if a grid value falls on the reference; no extra
                    // line is added for it.
                    if (std::fabs(a - b) <= 0.00001 * s / 100) {
                        iColour = 7;
                        iStyle = 2;
                        bHighlighted = true;
                    }
                }
            }
            double dA, dStep;
            int32_t s;
            vToCommonScale(v, tStep, dA, dStep, s);
            // Which multiple of the step this value is. The small nudge away from zero keeps
            // 2.9999999 from being cut to 2, which would label the wrong lines when k is above 1.
            const long long llNumber = dStep != 0 ? static_cast<long long>(std::trunc(dA / dStep + (dA >= 0 ? 1e-6 : -1e-6))) : 0;
            const bool bLabelled = llNumber % k == 0;
            if ((bLabelled && (m_dwFlags & TEK_GRID_LINES)) || bHighlighted) {
                vSetColor(iColour);
                vSetLineStyle(iStyle, 0, 1);
                vDrawLine(0, y, m_iWidth, y);
            }
            if ((m_dwFlags & TEK_VALUE_LABELS) && (bLabelled || bHighlighted)) {
                const std::string sText = sCut(sLabelText(v.oNormalized().fValue * 100 / v.oNormalized().iScale, iDecimals), 30);
                // The labels stand to the right of the plot, outside its viewport.
                C_WideViewport oWide;
                vChartText(m_iWidth + 2, y - m_iCharHeight / 2, sText, 7, m_iCharHeight);
                vSetColor(7);
                vPutPixel(m_iWidth + 2, y);
            }
        }
        if (bStuck) break;
        v.vScaledSubtract(tStep);
    }
    vSetLineStyle(0, 0, 1);
}

// Marks each bar whose period key differs from that of the bar before it. The first visible bar is
// only the starting key and gets no mark.
void C_TEKCHART::vDrawDateGrid() {
    if (m_iViewEnd <= m_iViewFirst || m_iViewFirst < 0) return;
    const int p = iPitch();
    if (p <= 0 || !m_pDoc) return;
    if (m_dwFlags & TEK_DATE_LABELS) {
        vSetFillStyle(1, 0);
        vDrawBar(0, m_iHeight + 2, m_iWidth + 1 + 7 * (iGetFontSize() / 2), m_iHeight + 9);
    }
    int iPrevKey = iGetPeriodKey(m_iViewFirst);
    int iFreeX = 0;
    int x = p / 2;
    for (int i = m_iViewFirst; i < m_iViewEnd; ++i, x += p) {
        const int iKey = iGetPeriodKey(i);
        if (iKey == iPrevKey) continue;
        // A change too close to the previous label gets neither line nor text, and it is not made
        // up for later because the key is updated all the same.
        if (x >= iFreeX) {
            if (m_dwFlags & TEK_GRID_LINES) {
                vSetColor(8);
                vDrawLine(x, 0, x, m_iHeight);
            }
            const std::string sLabel = m_pDoc->sGetAxisLabel(i);
            // At least five characters of 8 pixels are reserved: a seven-character label at x =
            // 100 blocks new marks up to column 155.
            iFreeX = x + 8 * std::max<int>(5, static_cast<int>(sLabel.size()));
            if (m_dwFlags & TEK_DATE_LABELS) {
                vSetColor(7);
                vDrawLine(x, m_iHeight + 2, x, m_iHeight + 9);
                C_WideViewport oWide;
                vSetColor(7);
                vOutTextXY8x8(x + 2, m_iHeight + 2, sLabel);
            }
        }
        iPrevKey = iKey;
    }
}

void C_TEKCHART::vDrawCaptions(int iRecord, int iMode, int iWidth) {
    int iLines = static_cast<int>(m_vsLabels.size());
    // Fixed labels decide the number of rows when there are any; otherwise the parameter vector
    // does, and without one the number of series.
    if (iLines == 0) iLines = m_pArgs ? m_pArgs->iGetLineCount() : m_iSeriesCount;
    if (!bIsBarDrawable(iRecord - m_iViewFirst)) return;
    int iRow = 0;
    iDrawCaptionRow(iRecord, iMode, iWidth, iLines, iRow);
}

// Mode 0 writes the headers and line names, mode 1 the values at iRecord. iRow is the starting row
// on entry and the row below the last line on return, so a caller can go on writing there.
void C_TEKCHART::iDrawCaptionRow(int iRecord, int iMode, int iWidth, int iLines, int& iRow) {
    // One eighth of the character height is left between rows: 8 gives 9 and 16 gives 18.
    const int iRowHeight = m_iCharHeight + m_iCharHeight / 8;
    const int n = (iWidth + 1) / std::max(m_iCharWidth, 1);
    // Right-aligned start column, never left of 0. Five bytes of width 8 in a width of 63 start at
    // 63 - 40 + 1 = 24 and end on column 63.
    auto right = [&](const std::string& s) { return std::max(0, iWidth - static_cast<int>(s.size()) * m_iCharWidth + 1); };
    if (iMode == 0) {
        for (const std::string& s : m_vsHeaders) {
            vChartText(right(s), iRow, s, 15, m_iCharHeight);
            iRow += iRowHeight;
        }
    }
    for (int i = 0; i < iLines; ++i) {
        if (iMode == 0) {
            std::string s;
            if (!m_vsLabels.empty()) {
                s = i < static_cast<int>(m_vsLabels.size()) ? m_vsLabels[static_cast<size_t>(i)] : "";
            } else if (m_pArgs) {
                char sz[64];
                // The number is padded so that it and the suffix together fill the n cells: n = 8
                // and a two-byte suffix give a field of 6.
                const int w = std::clamp(n - static_cast<int>(m_sLineSuffix.size()), 0, 30);
                std::snprintf(sz, sizeof sz, "%*d%s", w, m_pArgs->iGetPeriod(i), m_sLineSuffix.c_str());
                s = sz;
            } else {
                s = m_sLineSuffix;
            }
            s = sShortenedText(s, static_cast<size_t>(std::max(n, 0)));
            vChartText(right(s), iRow, s, iGetLineColour(i), m_iCharHeight);
        } else if (iMode == 1 && i < m_iSeriesCount && m_pSeries) {
            vFormatCaptionValue(m_pSeries[i], iRecord, iWidth, iRow, iGetLineColour(i), false, true);
        }
        // The row advances even when a line wrote nothing, so later lines keep their places.
        iRow += iRowHeight;
    }
}

void C_TEKCHART::vFormatCaptionValue(const std::vector<float>& v, int iRecord, int iWidth, int iRow, int iColour,
                                     bool bNegate, bool bArrow) {
    if (iRecord < 0 || iRecord >= static_cast<int>(v.size())) return;
    float f = v[static_cast<size_t>(iRecord)];
    if (!m_bZeroIsValue && f == 0) return;
    if (bNegate) f = -f;
    if (bMissing(f)) return;
    // Number of character cells. The last one is kept free for the arrow, so plain numbers get n -
    // 1 cells, and shortened ones n - 2 plus their unit letter.
    const int n = (iWidth + 1) / std::max(m_iCharWidth, 1);
    const double d = f;
    std::string s;
    const C_Commodity* pC = m_pDoc ? &m_pDoc->m_oCommodity : nullptr;
    auto decimalsText = [&]() {
        if (bWhole(d)) return sPrintf("%.0f", d);
        int iDec = 2;
        if (pC) {
            N_ApKernel::C_CurStatus cs;
            pC->oGetCurStatus(cs);
            iDec = std::clamp(cs.iGetInt32ByName("小數位數"), 0, 6);
        }
        char szFormat[8];
        std::snprintf(szFormat, sizeof szFormat, "%%.%df", iDec);
        // Taking off half a unit of the last decimal makes printf round down instead of to
        // nearest: 12.349 with two decimals becomes 12.344 and prints as 12.34.
        return sPrintf(szFormat, d - 5.0 / std::pow(10.0, iDec + 1));
    };
    auto suffix = [&](const std::string& sNum, char c) {
        return sPadLeft(sNum, n - 2) + c;
    };
    // Values are clamped before any integer conversion.
    const double dMillions = std::clamp(d / 1000000.0, -2.0e9, 2.0e9);
    // The unit limits compare the signed value, so negative numbers are always written out. Six
    // characters are cut, not rounded: 23,456,789 gives 23.456M and 1,234,567 gives 1234.5K.
    if (pC && (pC->bIsIntlIndex() || pC->bIsForex())) {
        if (d > 1e10) s = suffix(sPrintf("%.0f", std::trunc(dMillions)), 'M');
        else if (d > 1e7) s = suffix(sCut(sPrintf("%f", d / 1e6), 6), 'M');
        else if (d > 1e6) s = suffix(sCut(sPrintf("%f", d / 1e3), 6), 'K');
        else s = sPadLeft(decimalsText(), n - 1);
    } else if (pC && pC->rNameID().iID != 0) {
        if (d > 1e10) s = suffix(sPrintf("%f", d / 1e6), 'M');
        else if (d > 1e7) s = suffix(sCut(sPrintf("%f", d / 1e6), 6), 'M');
        else if (d > 1e6) s = suffix(sCut(sPrintf("%f", d / 1e3), 6), 'K');
        else s = sPadLeft(bWhole(d) ? sPrintf("%.0f", d) : sPrintf("%.2f", d), n - 1);
    } else if (pC && pC->rOwnKey().wKind() == 0x70) {
        if (d > 1e10) s = suffix(sPrintf("%f", d / 1e6), 'M');
        else if (d >= 1e7) s = suffix(sCut(sPrintf("%f", d / 1e6), 6), 'M');
        else if (d > 1e5) s = suffix(sCut(sPrintf("%f", d / 1e3), 6), 'K');
        else s = sPadLeft(decimalsText(), n - 1);
    } else {
        const int w = std::clamp(n - 1, 0, 30);
        char sz[80];
        // The added 0.0005 rounds up values just under half a hundredth: 1.2346 becomes 1.2351 and
        // prints as 1.24.
        if (bWhole(d)) std::snprintf(sz, sizeof sz, "%*.f", w, d + 0.0005);
        else std::snprintf(sz, sizeof sz, "%*.2f", w, d + 0.0005);
        s = sShortenedText(sz, static_cast<size_t>(std::max(n - 1, 0)));
    }
    s = sCut(s, 40);
    vChartText(0, iRow, s, std::clamp(iColour, 0, 15), m_iCharHeight);
    // The arrow compares with the record just before, so the first record and unchanged values
    // have none.
    if (bArrow && iRecord > 0) {
        float fPrev = v[static_cast<size_t>(iRecord) - 1];
        if (bNegate) fPrev = -fPrev;
        if (bMissing(fPrev) || fPrev == f) return;
        vSetColor(f > fPrev ? 12 : 11);
        vOutTextXY8x8((n - 1) * m_iCharWidth, iRow, std::string(1, f > fPrev ? '\x18' : '\x19'));
    }
}

// Here the arrow shows the sign of the value, not a change against an earlier bar, and zero has
// none.
void C_TEKCHART::vDrawAxisLabel(int iWidth, float fValue, int iRow) {
    if (bMissing(fValue)) return;
    const int n = (iWidth + 1) / std::max(m_iCharWidth, 1);
    const int w = std::clamp(n - 1, 0, 29);
    char sz[80];
    std::snprintf(sz, sizeof sz, bWhole(fValue) ? "%*.f" : "%*.2f", w, static_cast<double>(fValue));
    vChartText(0, iRow, sShortenedText(sz, static_cast<size_t>(w)), 15, m_iCharHeight);
    if (fValue == 0) return;
    vSetColor(fValue > 0 ? 12 : 11);
    vOutTextXY8x8((n - 1) * m_iCharWidth, iRow, std::string(1, fValue > 0 ? '\x18' : '\x19'));
}

// Sets no colour, unlike vChartText: the caller must have chosen one. The text ends on column
// xRight unless it is too long and starts at column 0.
void C_TEKCHART::vTextRightAligned(int xRight, int iRow, const std::string& sText) {
    vTextOutSizeDrawColor(std::max(0, xRight - static_cast<int>(sText.size()) * m_iCharWidth + 1), iRow, sText,
                          m_iCharHeight);
}

namespace {
// Cohen-Sutherland outcodes of [0, maxX] x [0, maxY].
int iOutCode(int x, int y, int mx, int my) {
    // One bit for each side passed, so a corner region sets two: (-5, 200) in a box of 100 by 100
    // gives 1 + 8 = 9.
    return (x < 0 ? 1 : 0) | (x > mx ? 2 : 0) | (y < 0 ? 4 : 0) | (y > my ? 8 : 0);
}

// 0 outside, 1 clipped, -1 when the clipper did not settle.
int iClip(int& x1, int& y1, int& x2, int& y2, int mx, int my) {
    // The ends are kept as doubles so that a second cut still follows the original slope. The
    // caller's coordinates are written only on success.
    double ax = x1, ay = y1, bx = x2, by = y2;
    int c1 = iOutCode(x1, y1, mx, my), c2 = iOutCode(x2, y2, mx, my);
    for (int iGuard = 0; iGuard < 8; ++iGuard) {
        if (!(c1 | c2)) {
            x1 = static_cast<int>(std::lround(ax));
            y1 = static_cast<int>(std::lround(ay));
            x2 = static_cast<int>(std::lround(bx));
            y2 = static_cast<int>(std::lround(by));
            return 1;
        }
        // Both ends lie beyond the same side, so no part can be inside. Past this test the other
        // end is not beyond the side being cut, so the divisions below never divide by 0.
        if (c1 & c2) return 0;
        // Each pass moves one outside end to one border. (-10, 50) to (10, 70) has code 1 at its
        // first end, which moves to x = 0, y = 50 + 20 * 10 / 20 = 60.
        const int c = c1 ? c1 : c2;
        double x = 0, y = 0;
        if (c & 8) { x = ax + (bx - ax) * (my - ay) / (by - ay); y = my; }
        else if (c & 4) { x = ax + (bx - ax) * (0 - ay) / (by - ay); y = 0; }
        else if (c & 2) { y = ay + (by - ay) * (mx - ax) / (bx - ax); x = mx; }
        else { y = ay + (by - ay) * (0 - ax) / (bx - ax); x = 0; }
        // The codes come from the rounded point, so a tiny error in the division cannot leave an
        // end outside the border it was just moved to.
        const int xi = static_cast<int>(std::lround(x)), yi = static_cast<int>(std::lround(y));
        if (c == c1) { ax = x; ay = y; c1 = iOutCode(xi, yi, mx, my); }
        else { bx = x; by = y; c2 = iOutCode(xi, yi, mx, my); }
    }
    return -1;
}
}  // namespace

// On false the four coordinates are unchanged. An unsettled segment is traced and then treated as
// outside.
bool bClipSegmentToBox(int& x1, int& y1, int& x2, int& y2, int mx, int my) {
    const int a = x1, b = y1, c = x2, d = y2;
    const int r = iClip(x1, y1, x2, y2, mx, my);
    if (r < 0) iBugOut(0, "vectorBoundary (%d,%d)->(%d,%d) (maxX=%d, maxY=%d) has Bug", a, b, c, d, mx, my);
    return r > 0;
}

bool bClipLineToPlot(int& x1, int& y1, int& x2, int& y2, int mx, int my) {
    const int a = x1, b = y1, c = x2, d = y2;
    const int r = iClip(x1, y1, x2, y2, mx, my);
    if (r < 0) iBugOut(0, "lineBoundary (%d,%d)-(%d,%d) (maxX=%d, maxY=%d) has Bug", a, b, c, d, mx, my);
    return r > 0;
}

bool bChooseLineStyle(int iColour, int& iKind, int& iWidth, const T_Rect& rRect) {
    std::vector<N_Frame::T_LineStyleItem> v;
    const int iShown = iColour < 0 || iColour > 15 ? 15 : iColour;
    for (int iStyle : {0, 3})
        for (int w = 1; w <= 3; ++w) v.push_back({iStyle, 0, w, iShown});
    // A kind and width not among the six samples preselect the first. Kind 3 with width 2 is entry
    // 4.
    int iSelected = 0;
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i].iStyle == iKind && v[i].iThickness == iWidth) iSelected = static_cast<int>(i);
    const int iChosen =
        N_Frame::iRunLineSamplePopup(v, iSelected, rRect.left, rRect.top, (rRect.left + rRect.right) / 2);
    // A negative result or one past the list counts as cancelled, and kind and width keep their
    // values.
    if (iChosen < 0 || iChosen >= static_cast<int>(v.size())) return false;
    auto iStored = [](int x) { return x < 0 || x > 65535 ? 0 : x; };
    iKind = iStored(v[static_cast<size_t>(iChosen)].iStyle);
    iWidth = iStored(v[static_cast<size_t>(iChosen)].iThickness);
    return true;
}
