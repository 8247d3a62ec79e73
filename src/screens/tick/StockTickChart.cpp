// The stock tick screen's chart: the price window and its scales, the
// price-volume memory, the CDP levels, the tick drawing and the cursor.
#include "screens/tick/StockTickScreen.h"

#include "decode/CurStatus.h"
#include "display/DrawApi.h"
#include "foundation/KeyCode.h"
#include "display/TextOut.h"
#include "foundation/PriceTick.h"
#include "foundation/SmallHelpers.h"
#include "frame/ScreenHelpers.h"
#include "gui/FixedPointText.h"
#include "gui/QuoteCellPainter.h"
#include "screens/tick/StockTickServices.h"
#include "shell/AppAccessors.h"
#include "shell/SystemConfig.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

using NTick::NKernel::T_ONETICK;

namespace {

enum : int { LINE_SOLID = 0, LINE_DOTTED = 1, LINE_DASHED = 3, WRITE_COPY = 0, WRITE_XOR = 1 };

int32_t iTrim(int32_t x) {
    // Rounds down to a multiple of the tick size: with a tick of 50, 10237 becomes 10200. A tick
    // size of zero or less leaves the price unchanged and avoids a division by zero.
    const int u = iTickSizeForPrice(x);
    return u > 0 ? x - x % u : x;
}

void vClearRect(int x1, int y1, int x2, int y2) {
    // An inside-out rectangle is dropped, so callers may pass borders that leave no room between
    // them.
    if (x2 < x1 || y2 < y1) return;
    vSetFillStyle(1, 0);
    vDrawBar(x1, y1, x2, y2);
}

void vLine(int x1, int y1, int x2, int y2, int iColor, int iStyle) {
    vSetLineStyle(iStyle, 0, 1);
    vSetColor(iColor);
    vDrawLine(x1, y1, x2, y2);
    // Back to solid because other drawing code here, such as the price segments, calls vDrawLine
    // without setting a style. The colour is not restored.
    vSetLineStyle(LINE_SOLID, 0, 1);
}

// The first reference + k * step above v (k >= 1), or below it.
int32_t iFirstAbove(int32_t iRef, int32_t iStep, int32_t v) {
    // The result lies strictly above v: with reference 1000 and step 50, both 1100 and 1120 give k
    // = 3 and 1150. A v below the reference gives the reference plus one step. The step must be
    // positive.
    int64_t k = v >= iRef ? (int64_t(v) - iRef) / iStep + 1 : 1;
    return static_cast<int32_t>(iRef + k * iStep);
}
int32_t iFirstBelow(int32_t iRef, int32_t iStep, int32_t v) {
    // The mirror image: with reference 1000 and step 50, 900 gives k = 3 and 850. The result can
    // drop below zero for a low reference and a wide step.
    int64_t k = v <= iRef ? (int64_t(iRef) - v) / iStep + 1 : 1;
    return static_cast<int32_t>(iRef - k * iStep);
}

}  // namespace

// ---- small rules ----------------------------------------------------------------

int32_t C_StockTickScreen::iTickSeconds(const T_ONETICK& t) {
    // Times before 06:00 stand for the evening from 18:00 on, shifted back so that they fit 16
    // bits: 3600 becomes 68400, which is 19:00. Comparing raw wTime values would put the evening
    // first.
    return t.wTime < 21600 ? int32_t(t.wTime) + 64800 : int32_t(t.wTime);
}

int32_t C_StockTickScreen::iScaleStepClass(int32_t p) {
    // A boundary price belongs to the higher class: 4999 gives 5, 5000 gives 10.
    return p < 1000 ? 1 : p < 5000 ? 5 : p < 10000 ? 10 : p < 50000 ? 50 : p < 100000 ? 100 : 500;
}

bool C_StockTickScreen::bHasLimits() const {
    // The pair 999500 and 1 together marks a stock without limits; one of them alone still counts
    // as a limit. Without a status record the answer is also no.
    return m_pOldCur && !(m_pOldCur->lUpLimit == 999500 && m_pOldCur->lDownLimit == 1);
}

T_ONETICK C_StockTickScreen::tTick(int32_t i) const { return rStockTickServices().tTick(i); }

bool C_StockTickScreen::bTickValid(const T_ONETICK& t) const {
    // The window bounds come from bSetupPriceScale and the fit functions, so the answer depends on
    // the scale having been set up first. The separate test for a positive price matters when the
    // lower bound is 0. A volume of 0 passes.
    return t.lVolume >= 0 && t.lDeal >= m_iLower && t.lDeal <= m_iUpper && t.lDeal > 0;
}

std::string C_StockTickScreen::sOverlayCode() const {
    // Only overlays 1 and 3 follow an index. Overlay 2 is the stock's own average price and needs
    // no code, so it gives the empty string like overlay 0.
    switch (m_abState[T_StockTickState::kOverlay]) {
    case 1: return m_abReference[0] ? m_asReference[0] : std::string();
    case 3: return m_abReference[1] ? m_asReference[1] : std::string();
    default: return std::string();
    }
}

// ---- state file -----------------------------------------------------------------

int C_StockTickScreen::iSetPriceScaleMode(int32_t iKey) {
    uint8_t& b = m_abState[T_StockTickState::kScaleMode];
    bool bChanged = false;
    if (iKey == '+' && b != 1) {
        b = 1;
        bChanged = true;
    } else if (iKey == '-' && b != 0 && !m_iTV) {
        b = 0;
        bChanged = true;
    }
    if (bChanged) {
        // The cursor line is XOR-drawn and runs down through the volume part, while the background
        // clears only the price part. It is therefore taken off before the redraw and put back
        // after it.
        vDrawCursorLine();
        bSetupPriceScale();
        vDrawChartBackground();
        // Flag 1 redraws the prices alone; the volume bars do not depend on the price scale.
        vDrawAllTicks(1);
        vDrawCursorLine();
        vDrawCursorInfo();
    }
    // Written in every case (the gate keeps it while a layout switch runs).
    vWriteState();
    return bChanged ? 1 : 0;
}

// ---- price window ---------------------------------------------------------------

bool C_StockTickScreen::bSetupPriceScale() {
    const T_CUR_STATUS* r = m_pOldCur;
    const int32_t iRef = r && r->lRefPrice > 0 ? r->lRefPrice : 0;
    // Without a reference price no scale can be built. The reference is zeroed, but the window and
    // the day range keep their former values, so callers must heed the false.
    if (iRef == 0) {
        m_iReference = 0;
        return false;
    }
    m_iReference = iRef;
    const bool bLimits = bHasLimits();
    if (bLimits) {
        m_iUpper = r->lUpLimit;
        m_iLower = r->lDownLimit;
    }
    m_iDayHigh = r->lHigh > 0 ? r->lHigh : 0;
    m_iDayLow = r->lLow > 0 ? r->lLow : 0;
    const uint8_t byOverlay = m_abState[T_StockTickState::kOverlay];
    const uint8_t byMode = m_abState[T_StockTickState::kScaleMode];
    const std::string sOverlay = sOverlayCode();
    // The index may widen the day range only where the axis follows that range: in mode 0, or in
    // mode 1 for a stock without limits.
    if ((byOverlay == 1 || byOverlay == 3) && !sOverlay.empty() && (byMode == 0 || (!bLimits && byMode == 1))) {
        T_OverlayIndex t;
        if (rStockTickServices().bIndexStatus(sOverlay, t) && t.iReference != 0) {
            const float R = static_cast<float>(t.iReference);
            // Projects the index's relative move onto the stock's price: index reference 10000 and
            // high 10200 on a stock reference of 5000 give 5100.
            const auto H2 = static_cast<int32_t>(((t.iHigh - R) / R + 1.0f) * static_cast<float>(iRef));
            const auto L2 = static_cast<int32_t>(((t.iLow - R) / R + 1.0f) * static_cast<float>(iRef));
            if (t.iHigh > 0 && H2 > m_iDayHigh) m_iDayHigh = H2;
            if (t.iLow > 0 && L2 < m_iDayLow) m_iDayLow = L2;
        }
    }
    // Without limits the day range is the window. Before the first trade it can still be 0 here,
    // and vFitScaleToDayRange fills it in.
    if (!bLimits) {
        m_iUpper = m_iDayHigh;
        m_iLower = m_iDayLow;
    }
    if (m_iUpper > 0 && iRef > 0) {
        // Before the first trade the day high is placed half way to the upper limit, so the axis
        // has some height: reference 10000 and limit 11000 give 10500. The block below does the
        // same for the low.
        m_iHalfRange = (m_iUpper - iRef) / 2;
        if (m_iDayHigh == 0 && m_iHalfRange > 0) m_iDayHigh = m_iUpper - m_iHalfRange;
    }
    if (m_iLower > 0 && iRef > 0) {
        m_iHalfRange = (iRef - m_iLower) / 2;
        if (m_iDayLow == 0 && m_iHalfRange > 0) m_iDayLow = m_iLower + m_iHalfRange;
    }
    // The fit functions double this step in place, so a new fit has to start from a fresh setup or
    // the grid would stay coarse.
    m_iStep = iScaleStepClass(iRef);
    return true;
}

namespace {

// Raises the high and lowers the low by the day's trades (a zero price is
// no trade).
void vScanTicks(const C_StockTickScreen& s, int32_t& iHigh, int32_t& iLow) {
    // bTickValid is not used here: it would reject the very prices outside the present window that
    // the scan has to find. With m_iLast at -1 the loop does nothing.
    for (int32_t i = 0; i <= s.m_iLast; ++i) {
        const T_ONETICK t = s.tTick(i);
        if (t.lDeal <= 0 || t.lVolume < 0) continue;
        if (t.lDeal > iHigh) iHigh = t.lDeal;
        if (iLow <= 0 || t.lDeal < iLow) iLow = t.lDeal;
    }
}

}  // namespace

int C_StockTickScreen::iFitScaleToHighLow() {
    vScanTicks(*this, m_iDayHigh, m_iDayLow);
    const int32_t R = m_iReference;
    // The range is stretched to take in the reference, so the reference line lies on the axis even
    // when the day traded on one side of it.
    if (m_iDayHigh < R) m_iDayHigh = R;
    if (m_iDayLow <= 0 || m_iDayLow > R) m_iDayLow = R;
    // The day touched both limits, so the axis is the full window, with a step of half the upper
    // span: reference 10000 and upper bound 11000 give 500.
    if (m_pOldCur && m_iDayHigh == m_pOldCur->lUpLimit && m_iDayLow == m_pOldCur->lDownLimit) {
        m_iAxisTop = m_iUpper;
        m_iAxisBottom = m_iLower;
        m_iStepCount = 9;
        m_iStep = m_iUpper > 0 && R > 0 ? (m_iUpper - R) / 2 : 0;
        return m_iStepCount;
    }
    // Doubles the step until fewer than nine grid lines remain. With reference 10000, limits 11000
    // and 9000, high 10400 and low 9900, step 50 gives an axis of 10450 to 9850 and 13 lines; step
    // 100 gives 10500 to 9800 and 8 lines, if the tick size divides these prices. A step of 0
    // never enters the loop, which divides by it.
    while (m_iStep > 0) {
        const int32_t s = m_iStep;
        if (m_iDayHigh < R) m_iAxisTop = R;
        else if (m_iDayHigh > m_iUpper - s) m_iAxisTop = m_iUpper;
        else {
            const int32_t v = iFirstAbove(R, s, m_iDayHigh);
            // Rounding to the tick size may fall below the day's high; the maximum keeps the
            // highest trade on the chart.
            m_iAxisTop = v > m_iUpper ? m_iUpper : std::max(m_iDayHigh, iTrim(v));
        }
        if (m_iDayLow < m_iLower + s) m_iAxisBottom = m_iLower;
        else {
            const int32_t v = iFirstBelow(R, s, m_iDayLow);
            m_iAxisBottom = v < m_iLower ? m_iLower : std::min(m_iDayLow, iTrim(v));
        }
        m_iStepCount = (m_iAxisTop - m_iAxisBottom) / s + 1;
        if (m_iStepCount < 9) break;
        m_iStep *= 2;
    }
    return m_iStepCount;
}

void C_StockTickScreen::vFitScaleToDayRange() {
    vScanTicks(*this, m_iDayHigh, m_iDayLow);
    const int32_t R = m_iReference;
    // No trade yet: the window is the reference alone.
    if (m_iDayHigh <= 0) m_iDayHigh = R;
    if (m_iDayLow <= 0) m_iDayLow = R;
    // The ticks the scan found stay drawable: the window follows the day range.
    m_iUpper = std::max(m_iUpper, m_iDayHigh);
    // A lower bound of 0 means not yet set, and a plain minimum would keep that 0.
    m_iLower = m_iLower > 0 ? std::min(m_iLower, m_iDayLow) : m_iDayLow;
    if (m_iDayHigh == 999500 && m_iDayLow == 1) {
        m_iAxisTop = m_iUpper;
        m_iAxisBottom = m_iLower;
        m_iStepCount = 9;
        m_iStep = m_iUpper > 0 && R > 0 ? (m_iUpper - R) / 2 : 0;
        return;
    }
    while (m_iStep > 0) {
        const int32_t s = m_iStep;
        // Unlike the fit with limits, nothing caps the axis here; it ends at the first grid price
        // beyond the day's range. A day wholly below the reference has the reference as its top.
        m_iAxisTop = m_iDayHigh < R ? R : std::max(m_iDayHigh, iTrim(iFirstAbove(R, s, m_iDayHigh)));
        m_iAxisBottom = m_iDayLow > R ? R : std::min(m_iDayLow, iTrim(iFirstBelow(R, s, m_iDayLow)));
        // A wide step can carry the grid below zero on a low-priced stock.
        if (m_iAxisBottom < 0) m_iAxisBottom = 0;
        m_iStepCount = (m_iAxisTop - m_iAxisBottom) / s + 1;
        if (m_iStepCount < 9) break;
        m_iStep *= 2;
    }
}

// ---- mappings ---------------------------------------------------------------------

int C_StockTickScreen::iPriceToY(int32_t p, int32_t R, int32_t T, int32_t B, int e, int f) const {
    // The limit layout needs both the mode and real limits; otherwise the axis is linear from B at
    // y = e to T at y = f. With B 9000, T 11000, e 300 and f 100, a price of 10500 maps to 150. A
    // flat axis answers -1, which callers treat as not drawable.
    const bool bLimitMode = m_abState[T_StockTickState::kScaleMode] == 1 && bHasLimits();
    if (!bLimitMode) {
        if (T <= B) return -1;
        return static_cast<int>(e - double(p - B) / double(T - B) * (e - f));
    }
    // In the limit layout the reference sits in the middle and each side is scaled on its own.
    // With R 10000, T 11000, B 9500, e 300 and f 100, g is 200, 10500 maps to 150 and 9750 to 250.
    // When the reference equals one end, the other side gets the full height.
    const int g = R == T ? f : R == B ? e : f + (e - f) / 2;
    // A price equal to the reference normally takes the lower formula. With R equal to B that side
    // has no height, so the upper one has to answer.
    if (p > R || (p == R && R == B)) {
        if (T <= R) return R == T && p == R ? g : -1;
        return static_cast<int>(g - double(p - R) / double(T - R) * (g - f));
    }
    if (R <= B) return -1;
    return static_cast<int>(e - double(p - B) / double(R - B) * (e - g));
}

int C_StockTickScreen::iMapToRange(int32_t v, int32_t lo, int32_t hi, int y0, int y1) {
    if (hi <= lo) return -1;
    // Values outside the range stick to its ends, so a tick before the start or after the close is
    // drawn at the border.
    v = std::clamp(v, lo, hi);
    return static_cast<int>(y0 + double(v - lo) / double(hi - lo) * (y1 - y0));
}

int C_StockTickScreen::iLabelGap(int y1, int y2, int iDefault1, int iDefault2) const {
    // A level that is off the chart has y = -1; the default replaces it with a chart edge, so the
    // gap then measures the room up to that edge.
    return (y1 == -1 ? iDefault1 : y1) - (y2 == -1 ? iDefault2 : y2);
}

int C_StockTickScreen::iTimeToX(const T_ONETICK& t) const {
    // The price window is not checked here, only price and volume signs. A bad tick gets the time
    // -1, which the clamp moves to the start of the axis.
    const bool bValid = t.lDeal > 0 && t.lVolume >= 0;
    return iMapToRange(bValid ? iTickSeconds(t) : -1, m_iTimeStart, m_iTimeEnd, m_iTimeOrigin, m_iChartRight);
}

int C_StockTickScreen::iVolumeToY(int32_t v) const {
    if (m_iVolumeMax <= 0) return -1;
    // Half a text height stays free above the tallest bar: v equal to the maximum ends at
    // m_iVolumeTop + m_iF / 2.
    return static_cast<int>(m_iChartBottom - double(v) / m_iVolumeMax * (m_iChartBottom - m_iF / 2 - m_iVolumeTop));
}

int C_StockTickScreen::iPriceY(int32_t p) const {
    // Half a text height is kept at both ends, so that labels centred on the outermost lines have
    // room.
    const int e = m_iSeparator - m_iF / 2, f = m_iChartTop + m_iF / 2;
    return iPriceToY(p, m_iReference, m_iAxisTop, m_iAxisBottom, e, f);
}

// ---- scales ---------------------------------------------------------------------

namespace {

void vPercentLabel(int x, int y, int32_t p, int32_t iRef, int S) {
    if (iRef <= 0) return;
    N_GUI::vDrawPercentCell(x, y, p, iRef, S);
}

}  // namespace

void C_StockTickScreen::vDrawHighLowPriceScale() {
    if (!bSetupPriceScale()) return;
    // The fit works on the window and step that the setup has just written, so the order of the
    // two calls matters.
    if (bHasLimits()) iFitScaleToHighLow();
    else vFitScaleToDayRange();
    if (m_iStep <= 0 || m_iAxisTop <= 0) return;
    const int F = m_iF, S = m_iS;
    const int e = m_iSeparator - F / 2, f = m_iChartTop + F / 2;
    // Counted again from the axis and step, which replaces the fixed 9 set by the fits when the
    // axis is the full window.
    m_iStepCount = (m_iAxisTop - m_iAxisBottom) / m_iStep + 1;
    const int yRef = m_iAxisTop > m_iAxisBottom
                         ? static_cast<int>(e - double(m_iReference - m_iAxisBottom) / (m_iAxisTop - m_iAxisBottom) * (e - f))
                         : -1;
    bool bRefLabel = true;
    // Far off the chart, so the first grid line is not dropped for being too close to a previous
    // one.
    int yLast = -1000;
    for (int32_t i = 0; i < m_iStepCount; ++i) {
        int32_t m = m_iAxisTop - i * m_iStep;
        m = iTrim(m);
        const int y = iPriceToY(m, m_iReference, m_iAxisTop, m_iAxisBottom, e, f);
        if (y < 0) continue;
        // A grid label this near the reference would collide with its label, so the reference then
        // keeps its line but loses its text.
        if (std::abs(y - yRef) < S) bRefLabel = false;
        if (std::abs(y - yLast) < S) continue;
        vLine(m_iChartLeft, y, m_iChartRight, y, 7, m == m_iReference ? LINE_SOLID : LINE_DOTTED);
        N_GUI::vDrawPriceCellSized(F, y - F / 2, m, m_tStock, -1, S);
        if (m_abState[T_StockTickState::kAnnotation] == 2) vPercentLabel(m_iChartRight + 5, y - F / 2, m, m_iReference, S);
        yLast = y;
    }
    if (yRef >= 0) {
        vLine(m_iChartLeft, yRef, m_iChartRight, yRef, 7, LINE_SOLID);
        if (bRefLabel) N_GUI::vDrawPriceCellSized(F, yRef - F / 2, m_iReference, m_tStock, -1, S);
    }
}

void C_StockTickScreen::vDrawLimitPriceScale() {
    if (!bHasLimits()) {
        vDrawHighLowPriceScale();
        return;
    }
    const int F = m_iF, S = m_iS;
    // The axis has to be set before the quarter lines below, because iPriceY reads it.
    m_iAxisTop = m_iUpper;
    m_iAxisBottom = m_iLower;
    const int e = m_iSeparator - F / 2, f = m_iChartTop + F / 2;
    // Long prices start half a text height further left to keep their last digits out of the
    // chart.
    auto iLabelX = [&](int32_t p) { return p > 999999 || m_iDecimals > 2 ? F - F / 2 : F; };
    vLine(m_iChartLeft, f, m_iChartRight, f, 12, LINE_SOLID);
    N_GUI::vDrawPriceCellSized(iLabelX(m_iUpper), f - F / 2, m_iUpper, m_tStock, -1, S);
    vLine(m_iChartLeft, e, m_iChartRight, e, 11, LINE_SOLID);
    N_GUI::vDrawPriceCellSized(iLabelX(m_iLower), e - F / 2, m_iLower, m_tStock, -1, S);
    // The same middle that iPriceToY uses for the limit layout. If the reference equals a limit,
    // that limit's line already stands for it.
    int yRef = f + (e - f) / 2;
    if (m_iReference == m_iUpper) yRef = f;
    else if (m_iReference == m_iLower) yRef = e;
    else {
        vLine(m_iChartLeft, yRef, m_iChartRight, yRef, 7, LINE_SOLID);
        N_GUI::vDrawPriceCellSized(iLabelX(m_iReference), yRef - F / 2, m_iReference, m_tStock, -1, S);
    }
    const bool bPercent = m_abState[T_StockTickState::kAnnotation] == 2;
    int yLast = yRef;
    for (int i = 1; i <= 3; ++i) {
        // Quarter points between reference and limit: 10000 and 11000 give 10250, 10500 and 10750,
        // then rounded down to the tick size.
        int32_t p = m_iUpper > 0 && m_iReference > 0 ? iTrim(m_iReference + i * (m_iUpper - m_iReference) / 4) : 0;
        int y = iPriceY(p);
        // A line too close to its neighbour is moved one step class towards the limit and mapped
        // again. It is drawn only if it also clears the limit's own label.
        if (y != -1 && std::abs(y - yLast) < S) {
            p += iScaleStepClass(p);
            y = iPriceY(p);
        }
        if (y != -1 && y - f > S) {
            vLine(m_iChartLeft, y, m_iChartRight, y, 7, LINE_DOTTED);
            N_GUI::vDrawPriceCellSized(iLabelX(p), y - F / 2, p, m_tStock, -1, S);
            if (bPercent) vPercentLabel(m_iChartRight + 5, y - F / 2, p, m_iReference, S);
        }
        if (y != -1) yLast = y;
    }
    yLast = yRef;
    for (int i = 1; i <= 3; ++i) {
        // The same quarters below the reference, moved downwards on a collision; here the spacing
        // is measured with F in place of S.
        int32_t p = m_iLower > 0 && m_iReference > 0 ? iTrim(m_iReference - i * (m_iReference - m_iLower) / 4) : 0;
        int y = iPriceY(p);
        if (y != -1 && std::abs(y - yLast) < F) {
            p -= iScaleStepClass(p);
            y = iPriceY(p);
        }
        if (y != -1 && e - y > F) {
            vLine(m_iChartLeft, y, m_iChartRight, y, 7, LINE_DOTTED);
            N_GUI::vDrawPriceCellSized(iLabelX(p), y - F / 2, p, m_tStock, -1, S);
            if (bPercent) vPercentLabel(m_iChartRight + 5, y - F / 2, p, m_iReference, S);
        }
        if (y != -1) yLast = y;
    }
    vSetLineStyle(LINE_SOLID, 0, 1);
}

namespace {

// Dotted hour lines of the chart: at the origin and one per hour.
void vHourLines(const C_StockTickScreen& s, int yTop, int yBottom) {
    vLine(s.m_iTimeOrigin, yTop, s.m_iTimeOrigin, yBottom, 7, LINE_DOTTED);
    const int M = iGetTradingMinutes();
    const int32_t iSpan = s.m_iTimeEnd - s.m_iTimeStart;
    if (iSpan <= 0) return;
    for (int k = 1; k <= M / 60; ++k) {
        // Places hour k by its share of the session, rounded to the nearest pixel: a span of 16200
        // seconds over 450 pixels gives 100 pixels an hour.
        const int x = s.m_iTimeOrigin +
                      static_cast<int>(std::floor(double(k) * 3600.0 * (s.m_iChartRight - s.m_iChartLeft) / iSpan + 0.5));
        vLine(x, yTop, x, yBottom, 7, LINE_DOTTED);
    }
}

}  // namespace

void C_StockTickScreen::vDrawChartBackground() {
    // Clears the price area and the label strips on both sides. The strips start half a text
    // height higher because the top label is centred on its line.
    vClearRect(m_iChartLeft, m_iChartTop, m_iChartRight, m_iSeparator);
    vClearRect(m_iChartRight + 4, m_iChartTop - m_iF / 2, m_iRightLeft - 4, m_iSeparator);
    vClearRect(0, m_iChartTop - m_iF / 2, m_iChartLeft - 4, m_iSeparator);
    vHourLines(*this, m_iChartTop, m_iSeparator);
    if (m_abState[T_StockTickState::kScaleMode] == 1) {
        // The limit scale does not set up the window by itself, while the high-low scale does;
        // hence the call only in this branch.
        if (bSetupPriceScale()) vDrawLimitPriceScale();
    } else {
        vDrawHighLowPriceScale();
    }
    // The levels are placed on the axis that the scale above has just fitted, so they have to come
    // last.
    if (m_abState[T_StockTickState::kAnnotation] == 1) vDrawCdpLines();
}

void C_StockTickScreen::vDrawVolumeScale() {
    const int F = m_iF, S = m_iS;
    vClearRect(m_iChartLeft, m_iVolumeTop, m_iChartRight, m_iChartBottom);
    vClearRect(0, m_iVolumeTop, m_iChartLeft - 4, m_iChartBottom);
    vHourLines(*this, m_iVolumeTop, m_iChartBottom);
    const int32_t V = m_iVolumeMax;
    if (V <= 0) return;
    // The grid distance is about a quarter of the maximum, rounded down to U: for V = 2345, U is
    // 100 and D is 500, which gives lines at 500, 1000, 1500 and 2000. For V = 3 the division
    // gives 0, and D falls back to 1.
    const int32_t U = V >= 10000 ? 1000 : V >= 1000 ? 100 : V < 100 ? 1 : 10;
    int32_t D = U * (V / 4 / U);
    if (D <= 0) D = U;
    for (int32_t h = D; h <= V; h += D) {
        // The product is taken in 64 bits, since pixels times a large volume can exceed 32 bits.
        const int y = static_cast<int>(m_iChartBottom - int64_t(m_iChartBottom - F / 2 - m_iVolumeTop) * h / V);
        vLine(m_iChartLeft, y, m_iChartRight, y, 7, LINE_DOTTED);
        vClearRect(0, y - S / 2, 3 * S - 1, y - S / 2 + S - 1);
        char sz[24];
        std::snprintf(sz, sizeof sz, "%6ld", static_cast<long>(h));
        vTextOutSize(0, y - S / 2, sz, 15, S);
    }
}

// ---- CDP ------------------------------------------------------------------------

void C_StockTickScreen::vComputeCdpLevels() {
    // Zeroed first, because vDrawCdpLines reads a zero as no levels; a failed lookup then leaves
    // no lines of an earlier stock.
    m_iCdp = m_iAH = m_iAL = m_iNH = m_iNL = 0;
    int32_t C = 0, H = 0, L = 0;
    if (m_sCode.empty() || !rStockTickServices().bLastDayBar(m_sCode, C, H, L)) return;
    // With high 110, low 100 and close 105 the centre is 105, AH 115, AL 95, NH 110 and NL 100.
    // The close counts twice, and divisions drop the fraction.
    m_iCdp = (H + L + 2 * C) / 4;
    m_iAH = m_iCdp + (H - L);
    m_iAL = m_iCdp - (H - L);
    m_iNH = 2 * m_iCdp - L;
    m_iNL = 2 * m_iCdp - H;
}

void C_StockTickScreen::vDrawCdpLines() {
    if (!m_iCdp || !m_iAH || !m_iAL || !m_iNH || !m_iNL) return;
    const int d = m_iDecimals > 0 ? m_iDecimals : 2;
    int32_t iScale = 1;
    for (int i = 0; i < d; ++i) iScale *= 10;
    // Levels outside the axis are hidden. iPriceY alone would extrapolate and give a position
    // beyond the chart.
    auto y = [&](int32_t v) { return v < m_iAxisBottom || v > m_iAxisTop ? -1 : iPriceY(v); };
    const int yAH = y(m_iAH), yNH = y(m_iNH), yCdp = y(m_iCdp), yNL = y(m_iNL), yAL = y(m_iAL);
    // The level lower on the screen goes first, so the gap is positive. A hidden lower level
    // counts as the separator, a hidden upper one as the chart top.
    auto gap = [&](int a, int b) { return iLabelGap(a, b, m_iSeparator, m_iChartTop); };
    const int x = m_iChartRight + 5;
    vSetColor(2);
    auto vValue = [&](int32_t v, int yy) {
        char sz[32];
        // The fraction is padded with zeros to d digits: with two decimals 10505 is printed as
        // 105.05.
        std::snprintf(sz, sizeof sz, "%ld.%0*ld", static_cast<long>(v / iScale), d, static_cast<long>(std::abs(v % iScale)));
        vOutTextXY8x8(x, yy, sz);
    };
    auto vLevel = [&](int yy) {
        if (yy < 0) return;
        vLine(m_iChartLeft, yy, m_iChartRight, yy, 2, LINE_DASHED);
    };
    vLevel(yAH);
    vLevel(yNH);
    vLevel(yCdp);
    vLevel(yNL);
    vLevel(yAL);
    vSetColor(2);
    // AH and AL: a name and a value, a value, or nothing by the gap.
    auto vOuter = [&](int32_t v, int yy, int g, const char* pszName) {
        if (yy < 0) return;
        // Name and value are two rows of 8 pixels at yy - 9 and yy + 1, which together span 18
        // pixels; a value alone centred on the line needs about 9.
        if (g >= 18) {
            vOutTextXY8x8(x, yy - 9, pszName);
            vValue(v, yy + 1);
        } else if (g >= 9) {
            vValue(v, yy - 4);
        }
    };
    vOuter(m_iAH, yAH, gap(yNH, yAH), "  AH");
    vOuter(m_iAL, yAL, gap(yAL, yNL), "  AL");
    auto vInner = [&](int32_t v, int yy, int g1, int g2, const char* pszName) {
        if (yy < 0) return;
        // An inner level has a neighbour on both sides, so its name is shown only when there is
        // room for two rows above and below.
        if (g1 >= 18 && g2 >= 18) {
            vOutTextXY8x8(x, yy - 9, pszName);
            vValue(v, yy + 1);
        } else if ((g1 >= 18 && g2 < 18) || g1 < 9) {
            if (g2 >= 9 && g2 <= 17) vValue(v, yy - 4);
        } else {
            vValue(v, yy - 4);
        }
    };
    vInner(m_iNH, yNH, gap(yNH, yAH), gap(yCdp, yNH), "  NH");
    vInner(m_iCdp, yCdp, gap(yCdp, yNH), gap(yNL, yCdp), " CDP");
    vInner(m_iNL, yNL, gap(yAL, yNL), gap(yNL, yCdp), "  NL");
}

// ---- price-volume memory -------------------------------------------------------------

void C_StockTickScreen::vAddPriceVolume(int32_t iPrice, int32_t iVolume) {
    if (!iPrice || !iVolume || !m_pPrices || !m_pVolumes) return;
    // The search comes before the test for a full table, so prices already kept go on gathering
    // volume after 100 entries.
    for (int32_t i = 0; i < m_iPvCount; ++i)
        if (m_pPrices[i] == iPrice) {
            m_pVolumes[i] += iVolume;
            return;
        }
    // The 101st distinct price of the day is not kept.
    if (m_iPvCount >= 100) return;
    m_pPrices[m_iPvCount] = iPrice;
    m_pVolumes[m_iPvCount] = iVolume;
    ++m_iPvCount;
}

void C_StockTickScreen::vBuildPriceVolumeMemory() {
    // The table is emptied and refilled from the whole day, so calling this again does not count
    // volumes twice.
    if (m_pPrices && m_pVolumes)
        for (int i = 0; i < 100; ++i) m_pPrices[i] = m_pVolumes[i] = 0;
    m_iPvCount = 0;
    I_StockTickServices& svc = rStockTickServices();
    const int32_t iCounter = svc.iClearingCounter();
    // A changed counter asks for a redraw of both chart parts; the new value is remembered so that
    // this happens once per change.
    if (iCounter != m_iClearing) {
        m_bChartRedraw = m_bVolumeRedraw = 1;
        m_iClearing = iCounter;
    }
    const bool bMode0 = m_abState[T_StockTickState::kScaleMode] == 0;
    int64_t llTotal = 0;
    int32_t n = 0;
    float fAverage = 0;
    for (int32_t i = 0; i <= m_iLast; ++i) {
        const T_ONETICK t = tTick(i);
        if (!bTickValid(t)) continue;
        vAddPriceVolume(t.lDeal, t.lVolume);
        llTotal += t.lVolume;
        // A running mean over the valid ticks, each with the same weight whatever its volume: 100
        // and 110 give 105.
        fAverage = n == 0 ? static_cast<float>(t.lDeal)
                          : (static_cast<float>(n) * fAverage + static_cast<float>(t.lDeal)) / static_cast<float>(n + 1);
        ++n;
        if (bMode0) {
            // In mode 0 the axis follows a tick that leaves it. The lines already drawn used the
            // old axis, so the whole chart is flagged for redraw. In mode 1 the axis stays as the
            // scale set it.
            if (t.lDeal > m_iAxisTop) {
                m_iDayHigh = m_iAxisTop = t.lDeal;
                m_bChartRedraw = 1;
            } else if (t.lDeal < m_iAxisBottom) {
                m_iDayLow = m_iAxisBottom = t.lDeal;
                m_bChartRedraw = 1;
            }
        }
        // The maximum only grows here. Bars already drawn were scaled to the smaller one and have
        // to be drawn again.
        if (t.lVolume > m_iVolumeMax) {
            m_iVolumeMax = t.lVolume;
            m_bChartRedraw = m_bVolumeRedraw = 1;
        }
    }
    // A day without volume still gets a positive maximum; with 0, iVolumeToY would answer -1.
    if (m_iVolumeMax <= 0) m_iVolumeMax = 1;
    m_iAveragePrice = static_cast<int32_t>(fAverage);
    m_iAverageVolume = n > 0 ? static_cast<int32_t>(llTotal / n) : 0;
    if (!bMode0) return;
    const uint8_t byOverlay = m_abState[T_StockTickState::kOverlay];
    if (byOverlay == 2) {
        m_bChartRedraw = 1;
        return;
    }
    const std::string sOverlay = sOverlayCode();
    T_OverlayIndex o;
    if ((byOverlay == 1 || byOverlay == 3) && !sOverlay.empty() && svc.bIndexStatus(sOverlay, o) && o.iReference != 0) {
        const float R = static_cast<float>(o.iReference);
        const auto H2 = static_cast<int32_t>(((o.iHigh - R) / R + 1.0f) * static_cast<float>(m_iReference));
        const auto L2 = static_cast<int32_t>(((o.iLow - R) / R + 1.0f) * static_cast<float>(m_iReference));
        if (o.iHigh > 0 && H2 > m_iAxisTop) {
            m_iDayHigh = m_iAxisTop = H2;
            m_bChartRedraw = 1;
        } else if (o.iLow > 0 && L2 < m_iAxisBottom) {
            m_iDayLow = m_iAxisBottom = L2;
            m_bChartRedraw = 1;
        }
    }
}

// ---- drawing the ticks ----------------------------------------------------------------

void C_StockTickScreen::vDrawPriceSegment(int32_t i) {
    // The first tick is joined to the reference price at the start of the axis.
    int x0 = m_iTimeOrigin, y0 = iPriceY(m_iReference);
    if (i > 0) {
        const T_ONETICK p = tTick(i - 1);
        // An invalid predecessor leaves a gap, since it has no usable position to start from. The
        // tick itself is checked by the callers.
        if (!bTickValid(p)) return;
        x0 = iTimeToX(p);
        y0 = iPriceY(p.lDeal);
    }
    const T_ONETICK t = tTick(i);
    const int x1 = iTimeToX(t), y1 = iPriceY(t.lDeal);
    // Skips a step back in time, a segment of zero length and an end that could not be mapped.
    if (x1 < x0 || y1 == -1 || (x0 == x1 && y0 == y1) || y0 == -1) return;
    vSetColor(14);
    vDrawLine(x0, y0, x1, y1);
    // A second line one pixel lower makes the curve thicker.
    if (m_iTV) vDrawLine(x0, y0 + 1, x1, y1 + 1);
}

namespace {

// The outer-trade rule of the screen's volumes.
bool bOuterTrade(int32_t iBid, int32_t iAsk, int32_t iPrice, int32_t iRef) {
    if (iPrice <= 0) return false;
    // The special quote values are settled first, because they would distort the comparison with
    // the middle of bid and ask at the end.
    if (iBid == 999999) return true;
    if (iAsk == 0 && iBid != 0) return true;
    if (iBid == 0 && iAsk == 0) return iPrice >= iRef;
    if (iAsk == 999999) return false;
    // Doubling the price avoids half units. With bid 100 and ask 101, a price of 101 compares 202
    // with 201 and is an outer trade, while 100 is not. A price exactly in the middle counts as
    // outer.
    return 2 * int64_t(iPrice) >= int64_t(iBid) + iAsk;
}

}  // namespace

void C_StockTickScreen::vDrawVolumeBar(int32_t i) {
    const T_ONETICK t = tTick(i);
    const int x = iTimeToX(t), y = iVolumeToY(t.lVolume);
    if (y < 0) return;
    if (i > 0) {
        const T_ONETICK p = tTick(i - 1);
        // The same column at the same height is already on the screen. The earlier bar, and with
        // it the earlier colour, stays.
        if (iTimeToX(p) == x && iVolumeToY(p.lVolume) == y) return;
    }
    vSetColor(bOuterTrade(t.lBid, t.lAsk, t.lDeal, m_iReference) ? 12 : 11);
    vDrawLine(x, y, x, m_iChartBottom);
}

int C_StockTickScreen::iDrawAveragePriceLine() {
    vClearRect(m_iChartRight + 4, m_iSeparator, m_iChartRight + 35, m_iSeparator + 15);
    vTextOutSize(m_iChartRight + 4, m_iSeparator, "均價", 11, 16);
    vSetColor(11);
    double dAverage = 0;
    int x0 = m_iTimeOrigin, y0 = iPriceY(m_iReference);
    int n = 0;
    for (int32_t i = 0; i <= m_iLast; ++i) {
        const T_ONETICK t = tTick(i);
        // Stops instead of skipping, because i also serves as the number of prices already
        // averaged. Prices 100, 110 and 120 give the points 100, 105 and 110.
        if (!bTickValid(t)) break;
        dAverage = dAverage == 0 ? t.lDeal : (i * dAverage + t.lDeal) / (i + 1);
        const int x1 = iTimeToX(t), y1 = iPriceY(static_cast<int32_t>(dAverage));
        if (y0 >= 0 && y1 >= 0 && x1 >= x0) {
            vSetColor(11);
            vDrawLine(x0, y0, x1, y1);
        }
        x0 = x1;
        y0 = y1;
        ++n;
    }
    return n;
}

void C_StockTickScreen::vDrawOverlayLine() {
    const uint8_t byOverlay = m_abState[T_StockTickState::kOverlay];
    // Cleared before the overlay is chosen, so switching it off also removes the old name.
    vClearRect(m_iChartRight + 4, m_iSeparator, m_iChartRight + 35, m_iSeparator + 15);
    if (byOverlay == 0) return;
    if (byOverlay == 2) {
        iDrawAveragePriceLine();
        return;
    }
    vTextOutSize(m_iChartRight + 4, m_iSeparator, byOverlay == 1 ? "大盤" : "類股", 11, 16);
    const std::string sCode = sOverlayCode();
    if (sCode.empty()) return;
    I_StockTickServices& svc = rStockTickServices();
    T_OverlayIndex o;
    std::vector<T_OverlayPoint> v;
    if (!svc.bIndexStatus(sCode, o) || !svc.bIndexSeries(sCode, v)) return;
    // An index over a cheap stock is drawn on a finer grid.
    const int64_t k = m_iReference > 4999 ? 1 : 100;
    // The scaling keeps small moves from being lost in whole numbers: at reference 1000 a move of
    // 0.05 percent is half a unit, but 50 units once multiplied by 100.
    const int64_t base = m_iReference * k, top = int64_t(m_iAxisTop) * k, bottom = int64_t(m_iAxisBottom) * k;
    const int F = m_iF;
    const int e = m_iSeparator - F / 2, f = m_iChartTop + F / 2;
    auto iY = [&](int64_t p) {
        // The same mappings as the stock's prices, on the scaled values.
        const bool bLimitMode = m_abState[T_StockTickState::kScaleMode] == 1 && bHasLimits();
        if (!bLimitMode) return top <= bottom ? -1 : static_cast<int>(e - double(p - bottom) / double(top - bottom) * (e - f));
        const int g = base == top ? f : base == bottom ? e : f + (e - f) / 2;
        if (p > base) return top <= base ? -1 : static_cast<int>(g - double(p - base) / double(top - base) * (g - f));
        return base <= bottom ? -1 : static_cast<int>(e - double(p - bottom) / double(base - bottom) * (e - g));
    };
    vSetColor(11);
    bool bHave = false;
    int x0 = 0, y0 = 0;
    for (const T_OverlayPoint& pt : v) {
        const int32_t val = pt.iValue;
        // A negative value ends the series. A zero is only a hole: the line breaks there and
        // starts again at the next value.
        if (val < 0) break;
        if (val == 0) {
            bHave = false;
            continue;
        }
        int64_t p = o.iReference ? static_cast<int64_t>((double(val - o.iReference) / o.iReference + 1.0) * base) : 0;
        // An index that moved further than the stock's axis runs along the edge instead of leaving
        // the chart.
        p = std::clamp<int64_t>(p, bottom, top);
        T_ONETICK t{};
        // A made-up tick lets the index share iTimeToX with the prices. Its price of 1 makes it
        // pass the check there. Times from 18:00 on are shifted back to fit 16 bits, and
        // iTickSeconds undoes this: 68400 goes in as 3600 and comes out as 68400.
        t.lDeal = 1;
        t.wTime = static_cast<uint16_t>(pt.iTime >= 64800 ? pt.iTime - 64800 : pt.iTime);
        const int x = iTimeToX(t), y = iY(p);
        if (y < 0) {
            bHave = false;
            continue;
        }
        if (bHave) vDrawLine(x0, y0, x, y);
        x0 = x;
        y0 = y;
        bHave = true;
    }
}

void C_StockTickScreen::vDrawNewestTick() {
    if (m_abState[T_StockTickState::kOverlay] != 0) vDrawOverlayLine();
    else vClearRect(m_iChartRight + 4, m_iSeparator, m_iChartRight + 35, m_iSeparator + 15);
    const bool bCursor = m_abState[T_StockTickState::kCursorLine] != 0;
    // The XOR line is taken off while the tick is drawn and put back afterwards. Drawing over it
    // would leave stray pixels at the next toggle.
    if (bCursor) vDrawCursorLine();
    if (m_iLast >= 0 && bTickValid(tTick(m_iLast))) {
        // Adds one segment and one bar to what is on the screen, so the earlier ticks must already
        // be drawn with the same axis and maximum.
        vDrawPriceSegment(m_iLast);
        vDrawVolumeBar(m_iLast);
    }
    if (m_abState[T_StockTickState::kFiveMinute] && m_iLast >= 0) vDrawFiveMinuteLine(m_iLast);
    if (bCursor) vDrawCursorLine();
}

void C_StockTickScreen::vDrawAllTicks(int iFlags) {
    if (m_abState[T_StockTickState::kOverlay] != 0) vDrawOverlayLine();
    else vClearRect(m_iChartRight + 4, m_iSeparator, m_iChartRight + 35, m_iSeparator + 15);
    const bool bCursor = m_abState[T_StockTickState::kCursorLine] != 0;
    if (bCursor) vDrawCursorLine();
    for (int32_t i = 0; i <= m_iLast; ++i) {
        // Invalid ticks are skipped here, because the two draw functions do not fully check the
        // tick they are given.
        if (!bTickValid(tTick(i))) continue;
        // Bit 1 selects the price line and bit 16 the volume bars, so one part can be redrawn
        // alone; 17 draws both.
        if (iFlags & 1) vDrawPriceSegment(i);
        if (iFlags & 16) vDrawVolumeBar(i);
    }
    if (m_abState[T_StockTickState::kFiveMinute] && m_iLast >= 0) vDrawFiveMinuteLine(m_iLast);
    if (bCursor) vDrawCursorLine();
}

void C_StockTickScreen::vDrawFiveMinuteLine(int32_t iLast) {
    if (iLast < 0) return;
    const T_ONETICK tLast = tTick(iLast);
    // The last tick gives the end time of the line, so without a usable one nothing is drawn.
    if (tLast.lDeal < 1 || tLast.lVolume < 0) return;
    const int32_t iLastTime = iTickSeconds(tLast);
    auto x = [&](int32_t s) { return iMapToRange(s, m_iTimeStart, m_iTimeEnd, m_iChartLeft, m_iChartRight); };
    auto y = [&](int32_t v) {
        return m_iVolumeMax > 0 ? static_cast<int>(m_iChartBottom - double(v) / m_iVolumeMax * (m_iChartBottom - m_iVolumeTop))
                                : m_iChartBottom;
    };
    vSetColor(10);
    int32_t i = 0;
    int xPrev = 0, yPrev = 0;
    bool bFirst = true;
    // A bucket covers the 300 seconds before iEnd, without iEnd itself: a tick exactly 300 seconds
    // after the start falls into the second one. The index i runs on across the buckets, which
    // relies on the ticks being in time order.
    for (int32_t iEnd = m_iTimeStart + 300; iEnd <= iLastTime && iEnd <= m_iTimeEnd + 300; iEnd += 300) {
        int64_t llSum = 0;
        int32_t n = 0;
        while (i <= iLast) {
            const T_ONETICK t = tTick(i);
            const int32_t s = iTickSeconds(t);
            if (s >= iEnd) break;
            if (bTickValid(t) && s >= iEnd - 300) {
                llSum += t.lVolume;
                ++n;
            }
            ++i;
        }
        if (i > iLast) break;  // the current bucket is not drawn
        // The point is the mean volume per tick, not the sum: 10, 20 and 30 give 20. A bucket
        // without trades gives 0 and pulls the line down to the base.
        const int32_t v = n > 0 ? static_cast<int32_t>(llSum / n) : 0;
        const int xx = x(iEnd), yy = y(v);
        if (!bFirst) vDrawLine(xPrev, yPrev, xx, yy);
        xPrev = xx;
        yPrev = yy;
        bFirst = false;
    }
}

// ---- cursor -------------------------------------------------------------------------

void C_StockTickScreen::vCycleCursorMode() {
    uint8_t& b5 = m_abState[T_StockTickState::kCursorLine];
    uint8_t& b8 = m_abState[T_StockTickState::kFiveMinute];
    // The two flags are read as a two-bit number and counted up: both off, cursor line,
    // five-minute line, both on, then both off again.
    const int v = (b5 + 2 * b8 + 1) % 4;
    b5 = static_cast<uint8_t>(v % 2);
    b8 = static_cast<uint8_t>(v / 2);
}

void C_StockTickScreen::vDrawCursorLine() {
    // The same call draws the line and, when repeated, removes it. Calls must therefore come in
    // pairs with the same cursor index and time scale, or a line stays behind.
    if (!m_abState[T_StockTickState::kCursorLine] || m_iCursor < 0 || m_iCursor > m_iLast) return;
    const T_ONETICK t = tTick(m_iCursor);
    if (t.lDeal <= 0 || t.lVolume < 0) return;
    const int x = iTimeToX(t);
    vSetWriteMode(WRITE_XOR);
    vSetColor(9);
    vDrawLine(x, m_iChartTop, x, m_iChartBottom);
    // Other drawing code relies on copy mode, so it is restored at once.
    vSetWriteMode(WRITE_COPY);
}

void C_StockTickScreen::vDrawCursorInfo() {
    const int F = m_iF, S = m_iS;
    const int x = (F / 2) * 16, y = (F - S) / 2;
    // Both fields are cleared before the checks, so an early return leaves them blank and not
    // filled with the previous tick.
    vClearRect(x, y, x + (S / 2) * 20 - 1, y + S - 1);
    vClearRect(m_iChartRight + 4, m_iSeparator + 16, m_iChartRight + 35, m_iSeparator + 31);
    if (m_iCursor < 0 || m_iCursor > m_iLast) return;
    const T_ONETICK t = tTick(m_iCursor);
    if (!bTickValid(t)) return;
    const int32_t s = iTickSeconds(t);
    char sz[32];
    std::snprintf(sz, sizeof sz, "%2ld:%02ld:%02ld", static_cast<long>(s / 3600), static_cast<long>(s / 60 % 60),
                  static_cast<long>(s % 60));
    vTextOutSize(x, y, sz, 15, S);
    N_GUI::vDrawPriceCellSized(x + (S / 2) * 9, y, t.lDeal, m_tStock, -1, S);
    std::snprintf(sz, sizeof sz, "%6ld", static_cast<long>(t.lVolume));
    const int iColor = N_GUI::iPriceMarkKind(t.lDeal, t.lBid, t.lAsk, m_pOldCur ? m_pOldCur->lRefPrice : 0) ? 12 : 11;
    vTextOutSize(x + (S / 2) * 9 + (S / 2) * 5, y, sz, iColor, S);
    if (m_abState[T_StockTickState::kOverlay] != 2) return;
    double dAverage = 0;
    int64_t llVolume = 0;
    const bool b0050 = m_sCode.size() == 5 && m_sCode.find("0050") != std::string::npos;
    for (int32_t i = 0; i <= m_iCursor; ++i) {
        const T_ONETICK k = tTick(i);
        // An invalid tick on the way ends the function without an average, as i also counts the
        // prices averaged so far.
        if (!bTickValid(k)) return;
        // The mean starts anew at a tick as long as the volume sum is 0. With b0050 set, a trade
        // with zero volume counts as 1, so its price stays in the mean.
        const int32_t v = b0050 && k.lVolume == 0 && k.lDeal > 0 ? 1 : k.lVolume;
        dAverage = llVolume == 0 ? k.lDeal : (i * dAverage + k.lDeal) / (i + 1);
        llVolume += v;
    }
    const auto iAverage = static_cast<int32_t>(dAverage);
    // An average outside the axis stretches it, but only the flag is set here; the redraw itself
    // is left to other code.
    if (iAverage > m_iAxisTop) {
        m_iDayHigh = m_iAxisTop = iAverage;
        m_bChartRedraw = 1;
    } else if (iAverage < m_iAxisBottom) {
        m_iDayLow = m_iAxisBottom = iAverage;
        m_bChartRedraw = 1;
    }
    vTextOutSize(m_iChartRight + 4, m_iSeparator, "均價", 11, 16);
    N_GUI::vDrawPriceCellSized(m_iChartRight + 4, m_iSeparator + 16, iAverage, m_tStock, -1, 16);
}

void C_StockTickScreen::vMoveCursor(int32_t iKey) {
    const bool bShown = m_abState[T_StockTickState::kCursorLine] != 0;
    // Takes the line off at the old index; this has to happen before m_iCursor changes. The call
    // after the switch draws it at the new one.
    if (bShown) vDrawCursorLine();
    auto bOk = [&](int32_t i) { return bTickValid(tTick(i)); };
    const int32_t L = m_iLast;
    int32_t c = m_iCursor;
    switch (iKey) {
    case KEY_END:
        if (c != L) {
            // The target is the last tick, and from there the search goes back to a valid one. It
            // stops at index 0 whether or not that tick is valid.
            c = L < 0 ? 0 : L;
            while (c > 0 && !bOk(c)) --c;
        }
        break;
    case KEY_HOME:
        if (c != 0) {
            c = 0;
            while (c < L && !bOk(c)) ++c;
        }
        break;
    case KEY_LEFT:
        if (c > 0) {
            --c;
            while (c > 0 && !bOk(c)) --c;
        }
        break;
    case KEY_RIGHT:
        if (c < L) {
            ++c;
            while (c < L && !bOk(c)) ++c;
        }
        break;
    case KEY_LEFT + 256:
        if (c > 0) {
            // These key codes move by 20 ticks and stop at the ends: from 8 the cursor goes to 0.
            // The search for a valid tick then continues in the direction of the move.
            c = c < 20 ? 0 : c - 20;
            while (c > 0 && !bOk(c)) --c;
        }
        break;
    case KEY_RIGHT + 256:
        if (c < L) {
            c = c + 20 > L ? L : c + 20;
            while (c < L && !bOk(c)) ++c;
        }
        break;
    default: break;
    }
    // With no ticks m_iLast is -1; the cursor index is still kept at 0 or above, and the two draw
    // calls below check it against m_iLast.
    m_iCursor = c < 0 ? 0 : c;
    vDrawCursorLine();
    vDrawCursorInfo();
}
