// The market analysis screen's charts, cursor, refresh pass, keys, menu and
// loop. The day chart runs from 08:30:00 over the whole session; the detail
// chart shows the view of the latest hour the time scale chooses.
#include "screens/analysis/MarketAnalysisScreen.h"

#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/KeyNameTable.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "foundation/Channel.h"
#include "frame/ScreenLoopServices.h"
#include "frame/HelpMenus.h"
#include "frame/LayoutScenario.h"
#include "frame/MainMenu.h"
#include "frame/ScreenFrame.h"
#include "gui/QuoteCellPainter.h"
#include "lists/Shuttle.h"
#include "screens/analysis/LeadIndicatorScreen.h"
#include "screens/analysis/TrendDrawTap.h"
#include "screens/tick/TickScreenCommon.h"
#include "shell/AppAccessors.h"
#include "shell/ScreenCodes.h"
#include "shell/ScreenEntries.h"
#include "shell/SystemConfig.h"

#include <algorithm>
#include <cstdio>
#include <new>

namespace N_Analysis {

namespace {

constexpr int kMarketAnalysisScreenOwnCode = SCREEN_MARKET_ANALYSIS;
constexpr int kMarketAnalysisScreenDayStart = 30600;
constexpr int kMarketAnalysisScreenF2 = KEY_F2, kMarketAnalysisScreenF8 = KEY_F8, kMarketAnalysisScreenF9 = KEY_F9;
constexpr int kMarketAnalysisScreenShiftLeft = KEY_SHIFT | KEY_LEFT, kMarketAnalysisScreenShiftRight = KEY_SHIFT | KEY_RIGHT;
constexpr int kMarketAnalysisScreenCtrlB = KEY_CTRL | 'B', kMarketAnalysisScreenCtrlN = KEY_CTRL | 'N', kMarketAnalysisScreenCtrlF12 = KEY_CTRL | KEY_F12, kMarketAnalysisScreenAltF12 = KEY_ALT | KEY_F12;
// The frame layout a frame code selects: 15, 12, 10, 8 → 5, 3, 1, 0.
constexpr int kMarketAnalysisScreenFrameModes[4] = {5, 3, 1, 0};

// Last pixel column. The charts hang on it: frames end at X - 79, grids at X - 80, and the price
// labels stand to the right of that.
int iW() { return iGetScreenWidth() - 1; }  // X

// y of v between the chart's rows y1..y2 (the scale of the series lines).
int iSeriesY(int v, int iHigh, int iLow, int y1, int y2) {
    // An empty range would divide by zero below; -1 means that no row can be given.
    if (iHigh <= iLow) return -1;
    const int F = iGetFontSize();
    const float b = static_cast<float>(y2 - F / 2);
    // iLow lands on y2 - F / 2 and iHigh on y1 + F / 2, half a font height inside the chart.
    // Values outside the range are not clipped here; vDrawSeries leaves them out itself.
    return static_cast<int>(b - (b - static_cast<float>(F / 2) - static_cast<float>(y1)) *
                                    static_cast<float>(v - iLow) / static_cast<float>(iHigh - iLow));
}

// The user line style (4) with its pattern.
void vUserPen(int iColor, uint16_t wPattern) {
    vTrendPen(iColor, 4, 1);
    vSetLineStyle(4, wPattern, 1);
}

void vOutText8(int x, int y, int iColor, const char* psz) {
    vSetColor(iColor);
    vOutTextXY8x8(x, y, psz);
}

}  // namespace

// The day chart gets three of five height units and the detail chart two. With F = 16 and B = 600:
// h = 24, the unit is 542 / 5 = 108, the day chart takes rows 25 to 348 and the detail chart 365
// to 580. The 33 rows held back keep the detail bottom at least 18 rows above B, room for the time
// labels below it.
T_MarketAnalysisLayout tMarketAnalysisLayout(int F, int B) {
    T_MarketAnalysisLayout t;
    const int h = (F / 2) * 3;
    t.iDayTop = h + 1;
    t.iUnit = static_cast<int>(static_cast<float>(B - t.iDayTop - 33) / 5.0f);
    t.iDayBottom = h + 3 * t.iUnit;
    t.iDetailTop = t.iDayBottom + 17;
    t.iDetailBottom = h + 5 * t.iUnit + 16;
    return t;
}

// Rounds g / n down to a multiple of q, so grid lines fall on round times. The day axis with g =
// 3720, M = 300, n = 10 has q = 60 and gets 360 slots, half an hour. 0 means the axis is too short
// for n steps of q, and the caller then draws no grid.
int iGridStep(int g, int M, int n) {
    const int q = std::max(M / 5, 1);
    if (n <= 0 || g < q * n) return 0;
    return q * ((g / n) / q);
}

void C_MarketAnalysisScreen::vLayout() {
    const int b = m_tState.byFrameCode;
    // Code 1 also gives the full frame.
    const int iMode = b == 1 ? 5 : N_Frame::iFrameModeOfCode(b, kMarketAnalysisScreenFrameModes);
    // A negative mode leaves the frame's present mode in place.
    if (iMode >= 0) m_pFrame->m_iMode = iMode;
    m_pFrame->vLayout();
    // Must follow the frame's own vLayout, since m_iFrameTop is the lower limit for both charts.
    const T_MarketAnalysisLayout t = tMarketAnalysisLayout(iGetFontSize(), m_pFrame->m_iFrameTop);
    m_iDayTop = t.iDayTop, m_iDayBottom = t.iDayBottom;
    m_iDetailTop = t.iDetailTop, m_iDetailBottom = t.iDetailBottom;
    m_iUnit = t.iUnit;
}

// The box takes in the time labels below the chart and the price labels beside it. It ends at
// iBottom + 15, one row above the border of the detail chart when the day chart is cleared. It
// also wipes the cursor line, so no vToggleCursor call is needed before it.
void C_MarketAnalysisScreen::vClearChart(int iTop, int iBottom) const {
    const int F = iGetFontSize(), X = iW();
    N_Frame::vFillBox(0, iTop - 1, X, iBottom + 15, 0);
    vTrendPen(15, 0, 1);
    vDrawRectangle(F, iTop - 1, X - 79, iBottom + 1);
}

// Draws the empty frames only; grids and lines come with vRefreshCharts. The lead series and its
// window are built here because the cursor position needs m_iDetailCount.
void C_MarketAnalysisScreen::vDrawWholeScreen() {
    const int F = iGetFontSize(), X = iW();
    vSetViewPort(0, 0, X, iGetScreenHeight() - 1, 1);
    N_Frame::vFillBox(0, 0, X, iGetScreenHeight() - 1, 0);
    N_Frame::vDrawLogoBox(m_tLogo, 0, 0, 0);
    vTrendPen(15, 0, 1);
    vDrawRectangle(F, m_iDayTop - 1, X - 79, m_iDayBottom + 1);
    vDrawRectangle(F, m_iDetailTop - 1, X - 79, m_iDetailBottom + 1);
    vBuildLeadSeries();
    vBuildDetailWindow();
    // One past the last slot, with the first slot still taken from the state file.
    // vDrawDetailChart brings the cursor into range once the view has been computed.
    m_iCursor = std::max(m_iDetailCount, 1) - m_tState.iFirstSlot;
    m_pFrame->bUpdate(1);
}

void C_MarketAnalysisScreen::vDrawTimePriceGrid(int x1, int y1, int x2, int y2, int iHigh, int iLow, int iStart,
                                                int g, int M, int n) const {
    const int F = iGetFontSize(), Fe = F & ~1;
    const int iStep = iGridStep(g, M, n);
    if (iStep <= 0) return;
    char sz[32];
    for (int t = 0; t <= g; t += iStep) {
        // Fe is twice F / 2, so this is the same slot-to-column mapping the callers of vDrawSeries
        // use with their inset edges. Change one and the time lines no longer match the series.
        const int x = x1 + F / 2 + (x2 - Fe - x1) * t / g;
        vUserPen(7, 0x1111);
        vTrendLine(x, y1, x, y2);
        // Slots are five seconds long: t = 360 from 30600 gives 32400, shown as 09:00. The five
        // 8-pixel characters are centred on the line by x - 20.
        const int s = iStart + 5 * t;
        std::snprintf(sz, sizeof sz, "%02d:%02d", s / 3600, s % 3600 / 60);
        vOutText8(x - 20, y2 + 3, 15, sz);
    }
    vSetLineStyle(0, 0, 1);
    // Before any price is known the chart keeps its time axis and gets no price lines.
    if (iHigh == 0 || iLow == 0 || iHigh < iLow) return;
    // Only the local copies are spread. A range with one single price therefore gets price lines,
    // while vDrawSeries, called with the equal pair, draws nothing.
    if (iHigh == iLow) iHigh += 10, iLow -= 10;
    const int d = iHigh - iLow;
    const int iRows = y2 - Fe - y1;
    if (iRows <= 0) return;
    // u is the price span of one text height, so labels cannot overlap. v stretches it to divide
    // the range evenly: F = 16, d = 5000 and 284 rows give u = 281, 17 steps and v = 294. A u of 0
    // means the range is too narrow for this and returns early; past that test v is at least 1, so
    // the loop below ends.
    const int u = F * d / iRows;
    if (u <= 0 || d / u <= 0) return;
    const int v = d / (d / u);
    const float yB = static_cast<float>(y2 - F / 2), yT = static_cast<float>(y1 + F / 2);
    for (int w = iLow; w <= iHigh; w += v) {
        const int y = static_cast<int>(yB - static_cast<float>(w - iLow) / static_cast<float>(d) * (yB - yT));
        vUserPen(2, 0x5555);
        vTrendLine(x1, y, x2, y);
        // Prices are held in hundredths: 1234567 prints as 12345.67.
        std::snprintf(sz, sizeof sz, "%5ld.%02ld", static_cast<long>(w / 100), static_cast<long>(w % 100));
        vOutText8(x2 + 3, y - 4, 15, sz);
    }
    vSetLineStyle(0, 0, 1);
}

void C_MarketAnalysisScreen::vDrawSeries(int x1, int y1, int x2, int y2, int iHigh, int iLow, const int* v, int g,
                                         int iCount) const {
    // g is the number of slots the full width stands for, iCount the number of values present; a
    // partly filled chart passes fewer values than slots.
    if (g <= 0 || iCount <= 0 || iHigh <= iLow) return;
    const int w = x2 - x1;
    auto x = [&](int j) { return x1 + w * j / g; };
    int j = 0;
    while (j < iCount && v[j] <= 0) ++j;
    if (j >= iCount) return;
    int xp = x(j), yp = iSeriesY(v[j], iHigh, iLow, y1, y2), vp = v[j];
    for (++j; j < iCount; ++j) {
        const int u = v[j];
        // An empty slot or a price outside the range is passed over, not drawn as a drop. The next
        // good value is joined to the last drawn one, so the line bridges the gap, and its colour
        // compares those two.
        if (u == 0 || u < iLow || u > iHigh) continue;
        const int xj = x(j), yj = iSeriesY(u, iHigh, iLow, y1, y2);
        vTrendPen(u > vp ? 12 : u < vp ? 11 : 15, 0, 1);
        vTrendLine(xj, yj, xp, yp);
        xp = xj, yp = yj, vp = u;
    }
}

// m_vIndex must not be empty; vRefreshCharts checks that. The range starts at the reference price
// and grows with the index's high and low and with both series, ignoring zeros. It is kept in
// m_iDayHigh and m_iDayLow because the two overlays, vDrawDetailOnDay and vDrawFiveMinutePoints,
// must use the same scale.
void C_MarketAnalysisScreen::vDrawDayChart() {
    const int F = iGetFontSize(), X = iW(), m = iTradingMinutes();
    vClearChart(m_iDayTop, m_iDayBottom);
    int iHigh = m_vIndex[0], iLow = m_vIndex[0];
    if (m_pIndex) {
        // A status not read yet (0) leaves the range as it is.
        const int h = m_pIndex->iStatus("最高價"), l = m_pIndex->iStatus("最低價");
        if (h > iHigh) iHigh = h;
        if (l > 0 && (l < iLow || iLow < 1)) iLow = l;
    }
    auto vWiden = [&](int v) {
        if (v <= 0) return;
        if (v > iHigh) iHigh = v;
        if (v < iLow || iLow < 1) iLow = v;
    };
    for (size_t i = 1; i < m_vIndex.size(); ++i) vWiden(m_vIndex[i]);
    for (int v : m_vLead) vWiden(v);
    m_iDayHigh = iHigh, m_iDayLow = iLow;
    vDrawTimePriceGrid(F + 1, m_iDayTop, X - 80, m_iDayBottom, iHigh, iLow, kMarketAnalysisScreenDayStart, m_iDaySlots, m + 30,
                       (m + 30) / 30);
    // The newest slot is left out here; vDrawDetailOnDay draws the latest hour up to its last slot
    // afterwards.
    const int c = static_cast<int>(m_vLead.size());
    if (c > 0)
        vDrawSeries(F + F / 2 + 1, m_iDayTop, X - F / 2 - 80, m_iDayBottom, iHigh, iLow, m_vLead.data(), m_iDaySlots,
                    c - 1);
}

// Draws the latest hour again over the day chart without clearing it, so new slots appear without
// a full redraw. Needs the range left by vDrawDayChart.
void C_MarketAnalysisScreen::vDrawDetailOnDay() const {
    if (m_iDetailCount < 2 || m_vLead.empty() || m_iDayLow >= m_iDayHigh || m_iDaySlots <= 0) return;
    const int F = iGetFontSize(), X = iW();
    const int x0 = F / 2 + F + 1, w = X - F / 2 - x0 - 80;
    // Seconds since 08:30:00 become a column on the day scale; multiplying by w before the
    // divisions keeps the fraction. A window starting at 09:00:00 is 1800 * w / 3720 / 5, that is
    // 360 of 3720 slots.
    const int x = x0 + (m_iWindowStart - kMarketAnalysisScreenDayStart) * w / m_iDaySlots / 5;
    const int p = 720 * w / m_iDaySlots;
    vDrawSeries(x, m_iDayTop, x + p + 1, m_iDayBottom, m_iDayHigh, m_iDayLow, m_vDetail.data(), 720, m_iDetailCount);
}

// Entry i stands at its full five-minute mark, even the last one when it comes from a row between
// two marks: with 13 rows, row 12 is drawn where row 15 will be. Zero entries are skipped without
// shifting the others.
void C_MarketAnalysisScreen::vDrawFiveMinutePoints() const {
    if (m_iDayLow >= m_iDayHigh) return;
    const int F = iGetFontSize(), X = iW(), m = iTradingMinutes();
    const int w = X - F / 2 - F - F / 2 - 81;
    const int iUnits = std::max((m + 40) / 5, 1);
    for (size_t i = 0; i < m_vIndex.size(); ++i) {
        const int v = m_vIndex[i];
        if (v <= 0) continue;
        // 300, not the axis length m + 40: the points start 30 minutes in.
        const int x = F + F / 2 + w * static_cast<int>(i) / iUnits + w * 30 / 300;
        const int y = iSeriesY(v, m_iDayHigh, m_iDayLow, m_iDayTop, m_iDayBottom);
        vTrendBar(x - 1, y - 2, x + 1, y + 2, 14);
    }
}

// The order matters: clearing removes the old cursor, vComputeDetailView sets the range and start
// the grid needs, and the cursor is limited to the new view before it is drawn. The series itself
// follows in vRefreshCharts, which sets bit 1 after this call.
void C_MarketAnalysisScreen::vDrawDetailChart() {
    const int F = iGetFontSize(), X = iW();
    vClearChart(m_iDetailTop, m_iDetailBottom);
    vComputeDetailView();
    const T_MarketAnalysisState& t = m_tState;
    // 15 - 3 * level asks for 12, 9, 6 or 3 steps, which gives 60 slots, five minutes, between
    // time lines at every level.
    vDrawTimePriceGrid(F + 1, m_iDetailTop, X - 80, m_iDetailBottom, t.iHigh, t.iLow, t.iStartTime, t.iShownSlots, 60,
                       15 - 3 * t.iLevel);
    m_iCursor = std::clamp(m_iCursor, 0, std::max(0, m_iDetailCount - t.iFirstSlot - 1));
    vToggleCursor();
}

// Passes the part of the window from the view's first slot on. With a current view that is never
// more than iShownSlots values.
void C_MarketAnalysisScreen::vDrawDetailSeries() const {
    const T_MarketAnalysisState& t = m_tState;
    if (m_iDetailCount <= 1 || m_vDetail.empty() || m_iWindowHigh == 0 || m_iWindowLow == 0) return;
    if (t.iFirstSlot >= static_cast<int>(m_vDetail.size())) return;
    const int F = iGetFontSize(), X = iW();
    vDrawSeries(F + F / 2 + 1, m_iDetailTop, X - F / 2 - 80, m_iDetailBottom, t.iHigh, t.iLow,
                m_vDetail.data() + t.iFirstSlot, t.iShownSlots, m_iDetailCount - t.iFirstSlot);
}

// Drawing the line a second time in write mode 1 takes it off again, so calls come in pairs around
// a change of cursor, colour or the series beneath. The position counts from the first slot of the
// view, not of the window. The time and price at the top are rewritten on each call.
void C_MarketAnalysisScreen::vToggleCursor() const {
    const int F = iGetFontSize(), X = iW();
    const T_MarketAnalysisState& t = m_tState;
    const int S = t.iShownSlots;
    if (S > 0 && m_iCursor >= 0 && m_iCursor < S) {
        const int x = F / 2 + F + 1 + (X - 2 * (F / 2) - F - 81) * m_iCursor / S;
        vTrendPen(t.iCursorColour, 0, 1);
        vTrendWriteMode(1);
        vTrendLine(x, m_iDetailTop, x, m_iDetailBottom);
        // Back to plain drawing, or all later lines would be combined with what is on the screen.
        vTrendWriteMode(0);
    }
    if (m_vDetail.empty()) return;
    N_Frame::vFillBox(5 * F, 0, 20 * F - 1, F - 1, 0);
    const int f = t.iFirstSlot;
    if (m_iCursor < 0 || m_iCursor > m_iDetailCount - f - 1) return;
    const int s = t.iStartTime + 5 * m_iCursor;
    char sz[32];
    std::snprintf(sz, sizeof sz, "%02u:%02u:%02u", static_cast<unsigned>(s / 3600), static_cast<unsigned>(s % 3600 / 60),
                  static_cast<unsigned>(s % 60));
    vTextOut(5 * F, 0, sz, 15);
    const size_t i = static_cast<size_t>(f + m_iCursor);
    if (i >= m_vDetail.size()) return;
    // The change is measured against the slot before, which may lie left of the view; slot 0 of
    // the window is compared with itself.
    N_GUI::vDrawIndexChangeCell(10 * F, 0, m_vDetail[i], m_vDetail[i == 0 ? 0 : i - 1]);
}

// Compares row counts and status values with those last seen and collects the work in two sets of
// bits. For the day chart 2 is a full redraw, 1 the latest hour and 4 the five-minute points; for
// the detail chart 2 is a full redraw and 1 the series with its cursor. An idle pass with nothing
// new draws nothing.
void C_MarketAnalysisScreen::vRefreshCharts() {
    if (!m_pIndex || !m_pLead) return;
    const bool bFirst = m_bFirstPass != 0;
    if (const int r = m_pIndex->iStatus("參考價"); r != m_iSeenIndexRef) {
        m_iSeenIndexRef = r;
        m_byDayFlags |= 7;
    }
    if (const int n = m_pIndex->iRowCount(); n != m_iSeenIndexRows || bFirst) {
        m_iSeenIndexRows = n;
        vBuildIndexSeries();
        m_byDayFlags |= 7;
        if (m_pIndex->iStatus("最高價") > m_iDayHigh || m_pIndex->iStatus("最低價") < m_iDayLow || m_iDayLow < 1)
            m_byDayFlags |= 6;
    }
    const int r = m_pLead->iStatus("參考價"), h = m_pLead->iStatus("最高價"), l = m_pLead->iStatus("最低價");
    if (r != m_iSeenLeadRef) {
        m_byDetailFlags |= 3;
    } else if (h != m_iSeenLeadHigh || l != m_iSeenLeadLow) {
        m_byDetailFlags |= 2, m_byDayFlags |= 2;
    } else if (m_iDayLow < 1 || bFirst) {
        m_byDetailFlags |= 2, m_byDayFlags |= 2;
    }
    m_iSeenLeadRef = r, m_iSeenLeadHigh = h, m_iSeenLeadLow = l;
    if (const int n = m_pLead->iRowCount(); n != m_iSeenLeadRows || bFirst) {
        m_iSeenLeadRows = n;
        m_byDayFlags |= 7;
        vBuildLeadSeries();
        vBuildDetailWindow();
        if (m_vLead.empty() || m_vDetail.empty()) return;  // the first pass stays
        m_byDetailFlags |= 1;
        const int d = m_iDetailCount, f = m_tState.iFirstSlot, S = m_tState.iShownSlots;
        // The new slots run past the right edge of the view, so it has to move on: at level 4 a
        // view of slots 0 to 179 starts at 180 once there are 181.
        if (S + f < d) m_byDetailFlags |= 3;
        // A price outside the view's range needs a new scale. The whole window is searched, so
        // prices left of the view count too.
        for (int v : m_vDetail)
            if (v > 0 && (v > m_tState.iHigh || v < m_tState.iLow)) {
                m_byDetailFlags |= 2;
                break;
            }
    }
    if (m_byDayFlags & 2) {
        if (!m_vIndex.empty()) vDrawDayChart();
        // The redraw wiped both overlays, so they are asked for again.
        m_byDayFlags = static_cast<uint8_t>((m_byDayFlags & ~2) | 5);
    }
    if (m_byDetailFlags & 2) {
        vDrawDetailChart();
        m_byDetailFlags = static_cast<uint8_t>((m_byDetailFlags & ~2) | 1);
    }
    if (m_byDetailFlags & 1) {
        // Takes the cursor off before the series is drawn over it; otherwise the second call would
        // leave traces of the line. Only then may the cursor follow the newest slot.
        vToggleCursor();
        vDrawDetailSeries();
        m_byDetailFlags &= static_cast<uint8_t>(~1);
        if (m_bFollow) m_iCursor = m_iDetailCount - m_tState.iFirstSlot - 1;
        vToggleCursor();
    }
    if (!m_vIndex.empty()) {
        // The points come after the lines so that they stay on top.
        if (m_byDayFlags & 1) vDrawDetailOnDay(), m_byDayFlags &= static_cast<uint8_t>(~1);
        if (m_byDayFlags & 4) vDrawFiveMinutePoints(), m_byDayFlags &= static_cast<uint8_t>(~4);
    }
    m_bFirstPass = 0;
}

// Keeps the cursor between 0 and the last filled slot. Moving back stops it following new data;
// reaching the last slot starts that again.
void C_MarketAnalysisScreen::vCursorKey(int k) {
    const int iLast = m_iDetailCount - m_tState.iFirstSlot - 1;
    auto vMove = [&](int c, int iFollow) {
        vToggleCursor();
        m_iCursor = c;
        m_bFollow = iFollow;
        vToggleCursor();
    };
    switch (k) {
    case KEY_END:
        if (m_iCursor < iLast) vMove(iLast, 1);
        break;
    case KEY_HOME:
        if (m_iCursor > 0) vMove(0, 0);
        break;
    case KEY_LEFT:
        if (m_iCursor > 0) vMove(m_iCursor - 1, 0);
        break;
    case KEY_RIGHT:
        if (m_iCursor < iLast) vMove(m_iCursor + 1, m_iCursor + 1 >= iLast ? 1 : m_bFollow);
        break;
    case kMarketAnalysisScreenShiftLeft:
        if (m_iCursor > 0) vMove(std::max(0, m_iCursor - 12), 0);
        break;
    case kMarketAnalysisScreenShiftRight:
        // Twelve slots are one minute.
        if (m_iCursor < iLast) {
            // From 92 with a last slot of 100 the step to 104 stops at 100 and turns following on.
            const int c = m_iCursor + 12;
            vMove(c >= iLast ? iLast : c, c >= iLast ? 1 : m_bFollow);
        }
        break;
    default: break;
    }
}

// A positive hit on the frame is returned as the next screen and wins over the logo, whose first
// area acts as F1. A result of 0 acts as Ctrl+N. Passing plain keys to iOnKey means it cannot come
// back here.
int C_MarketAnalysisScreen::iDoubleClick() {
    const int r = m_pFrame->iHitTest(m_iMouseX, m_iMouseY);
    if (r > 0) return r;
    if (N_Frame::iFindHotArea(m_tLogo.mAreas, m_iMouseX, m_iMouseY) == 0) return iOnKey(KEY_F1);
    if (r == 0) return iOnKey(kMarketAnalysisScreenCtrlN);
    return -1;
}

// Replaces the contents of *pText, which must not be null. The rows are not tied to iOnKey, so a
// key changed there has to be changed here as well.
void C_MarketAnalysisScreen::vBuildMenuText(std::string* pText) const {
    using R = N_Frame::T_HelpMenuRow;
    // The two cursor items carry four blanks before their hot key.
    static constexpr const char* kCursorGap = "\t    ";
    static const R kRows[] = {
        {"ESC", "ESC", "返回"},           {"F2", "F2", "大盤走勢"},        {"F3", "F3/F4", "報價畫面"},
        {"F5", "F5", "九/十九大類股走勢"}, {"F6", "F6", "大盤分時明細"},    {"F7", "F7", "潮汐分析圖"},
        {"F8", "F8", "日線技術分析"},     {"F9", "F9", "分線技術分析"},    {"C_N", "C_N", "即時新聞總覽"},
        {"+", "+", "時間刻度增加"},       {"-", "-", "時間刻度減少"},
        {"", "SHIFT+左右鍵", "游標快速移動", "\t", kCursorGap},
        {"BACKSPACE", "BACKSPACE", "游標顯示開關", "\t", kCursorGap}, {"?", "?", "查詢個股"},
        {"C_B", "C_B", "即時資料補送"},   {"L", "L", "指數及新聞列切換"},
    };
    *pText = N_Frame::sHelpMenuText(kRows, true);
}

// Returns -1 to stay on the screen or the code of the screen to go to; iRun loops while the result
// is negative. The trading keys are tested first, and one whose inquiry is switched off is
// swallowed. With bUsedDeal off they go on to the shared key handling.
int C_MarketAnalysisScreen::iOnKey(int k) {
    C_SHUTTLE* n = m_pShuttle;
    I_LeadIndicatorKeys& keys = rLeadIndicatorKeys();
    if (k == 0) return -1;
    if (g_tConfig.bUsedDeal) {
        if (k == 'T' || k == KEY_F12) return g_tConfig.bInquireDeal ? SCREEN_TRADE_REPORT : -1;
        if (k == kMarketAnalysisScreenCtrlF12) return g_tConfig.bInquireCash ? SCREEN_TRADE_REPORT_CASH : -1;
        if (k == kMarketAnalysisScreenAltF12) return g_tConfig.bInquireGhr ? SCREEN_TRADE_REPORT_HOLDINGS : -1;
    }
    switch (k) {
    case KEY_BACKSPACE:
        // The first call must still use the old colour to take the line off. Colour 0 leaves the
        // cursor line unseen, though its time and price stay.
        vToggleCursor();
        m_tState.iCursorColour = m_tState.iCursorColour == 0 ? 1 : 0;
        vToggleCursor();
        vWriteState();
        return -1;
    case KEY_ESC:
    case kMarketAnalysisScreenF2: return SCREEN_MARKET_TREND;
    case '+':
    case '-':
        // Plus lowers the level and so widens the view: from 2 to 1 it grows from 540 to 720
        // slots, 45 to 60 minutes.
        bChangeLevel(k == '+' ? -1 : 1);
        vWriteState();
        return -1;
    case 'L':
        m_tState.byFrameCode = N_Frame::byNextFrameCode(m_tState.byFrameCode);
        // Written before leaving, because bStart reads the frame code back from the file when the
        // screen is opened again.
        vWriteState();
        return kMarketAnalysisScreenOwnCode;
    case KEY_END:
    case KEY_HOME:
    case KEY_LEFT:
    case KEY_RIGHT:
    case kMarketAnalysisScreenShiftLeft:
    case kMarketAnalysisScreenShiftRight: vCursorKey(k); return -1;
    case KEY_F1:
    case MOUSE_RBUTTON_DOWN: {
        std::string s;
        vBuildMenuText(&s);
        vPostMenuChoice(s, k == MOUSE_RBUTTON_DOWN, m_iMouseX, m_iMouseY);
        return -1;
    }
    case kMarketAnalysisScreenF8:
    case kMarketAnalysisScreenF9:
        if (n) n->m_iChartEntry = 1;
        return k == kMarketAnalysisScreenF8 ? SCREEN_DAY_CHART : SCREEN_MINUTE_CHART;
    case kMarketAnalysisScreenCtrlB: vForcedBackFill(); return -1;
    case KEY_REDRAW: return kMarketAnalysisScreenOwnCode;
    case KEY_CLOSING: return SCREEN_START;
    case MOUSE_LBUTTON_DBLCLK: return iDoubleClick();
    case 'Z': return keys.iCommonKey(k, n);  // not a key of this screen
    default: break;
    }
    const int r = keys.iServiceKeyOn(k, n, kMarketAnalysisScreenOwnCode);
    // -2 means the service keys did not take k; any other result, -1 included, is final.
    if (r != -2) return r;
    return keys.iCommonKey(k, n);
}

void C_MarketAnalysisScreen::vIdlePass() {
    m_pFrame->bUpdate(0);
    vRefreshCharts();
    N_Frame::rPopupAlarmWindow().vShowNextPopups();
    vPeriodicBackFill();
    vTraceSeriesState();
}

// Bit 1 stands for index rows, bit 2 for lead rows. A line is logged only when this pair changes,
// not on each idle pass.
void C_MarketAnalysisScreen::vTraceSeriesState() {
    const int iFed = (m_pIndex && m_pIndex->iRowCount() > 0 ? 1 : 0) | (m_pLead && m_pLead->iRowCount() > 0 ? 2 : 0);
    if (iFed == m_iSeriesTraced) return;
    m_iSeriesTraced = iFed;
    iBugOut(0, "[大盤分析] 有資料 加權[%d]點 領先[%d]格 明細[%d]格", static_cast<int>(m_vIndex.size()),
            static_cast<int>(m_vLead.size()), m_iDetailCount);
}

int C_MarketAnalysisScreen::iRun() {
    // Comes first, since vDrawWholeScreen uses the chart rows it sets.
    vLayout();
    N_Frame::vScreenOpensNotices();
    vDrawWholeScreen();
    N_System::N_Channel::C_Channel reload;
    reload.iOpenListener("需要重新Reload的Kernel");
    static const std::vector<T_ReloadAction> kReloads = {{"新大盤類股", kMarketAnalysisScreenOwnCode}};
    int r = -1;
    do {
        N_Frame::vNoticeStep();
        vIdlePass();
        // A jump the popup window asked for comes before the next key.
        const int iJump = N_Frame::rPopupAlarmWindow().iTakePopupJump(m_pShuttle);
        // With a jump pending no key is read in this turn. Reading a key also fills the mouse
        // position, which iOnKey needs for menus and double clicks.
        r = iJump >= 0 ? iJump : iOnKey(iNextTickScreenKey(m_iMouseX, m_iMouseY));
        // A reload notice overrides the key's result, even a move to another screen.
        if (iCheckReloadNotice(reload, kReloads) == kMarketAnalysisScreenOwnCode) r = kMarketAnalysisScreenOwnCode;
    } while (r < 0);
    reload.vClose();
    return r;
}

int iRunMarketAnalysis(C_SHUTTLE* pShuttle) {
    std::unique_ptr<C_MarketAnalysisScreen> p(new (std::nothrow) C_MarketAnalysisScreen());
    if (!p) return SCREEN_MARKET_TREND;
    // Result when bStart fails because one of the two commodities did not open. iRun is skipped
    // then, but vLeave still runs and can write back a corrected level.
    int r = 142;
    const bool bStarted = p->bStart(pShuttle);
    iBugOut(0, "[大盤分析] IN 層級[%d] 加權[%d]筆 領先[%d]筆", p->m_tState.iLevel,
            p->m_pIndex ? p->m_pIndex->iRowCount() : -1, p->m_pLead ? p->m_pLead->iRowCount() : -1);
    if (bStarted) r = p->iRun();
    p->vLeave();
    iBugOut(0, "[大盤分析] OUT [%d] 加權[%d]點 領先[%d]格 明細[%d]格", r, static_cast<int>(p->m_vIndex.size()),
            static_cast<int>(p->m_vLead.size()), p->m_iDetailCount);
    return r;
}

void vRegisterMarketAnalysisScreen() { vRegisterNavigatorEntry("iMarketAnalysis", iRunMarketAnalysis); }

}  // namespace N_Analysis
