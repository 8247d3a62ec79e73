/*
 * Keeps the visible bar window and the cursor of a chart screen, and redraws what changed.
 * Attaching a document restores or computes both; scrolling, zooming and cursor moves then change
 * the first bar, bar count and cursor, and mostly just set VIEW_ flags. xorCursor consumes those
 * flags when it draws the cursor: it computes new records, hands the window to the charts, then
 * repaints boxes and value panel. Pixel arithmetic rests on the plot of box 0. Window and cursor
 * go to the ini as bar times, so they can be found again after the record indexes shift.
 */
#include "chart/view/TekView.h"

#include "chart/framework/ChartPoint.h"
#include "chart/framework/TekChart.h"
#include "chart/framework/TekDoc.h"
#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "gui/Application.h"
#include "gui/Clock.h"
#include "kernel/Commodity.h"
#include "shell/IniRef.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
constexpr const char* kTekViewCommon = "通用/一般";
constexpr uint16_t kTekViewHongKongMarket = 278;

// An unusable ini gives the same empty text as a missing key, so callers fall back to their
// defaults in both cases.
std::string sReadText(C_IniRef* p, const std::string& sSection, const char* pszKey) {
    if (!p || !p->bUsable()) return std::string();
    const C_IniSection oSection(*p, sSection.c_str());
    return sIniGetText(C_IniKey(oSection, pszKey), "");
}

void vWriteText(C_IniRef* p, const std::string& sSection, const char* pszKey, const std::string& sValue) {
    if (!p || !p->bUsable()) return;
    const C_IniSection oSection(*p, sSection.c_str());
    bIniSetValue(C_IniKey(oSection, pszKey), sValue.c_str());
}

// Saturating int arithmetic for window indexes read from files.
int iSat(long long v) { return static_cast<int>(std::clamp<long long>(v, -(1LL << 30), 1LL << 30)); }
}  // namespace

C_TEK_VIEW::C_TEK_VIEW(C_IniRef* pTekIni, C_IniRef* pLineIni, const T_BoxRect& rView)
    : C_TEK_CHART_MANAGER(pTekIni, pLineIni, rView),
      m_pMarquee(std::make_unique<N_GUI::N_Controls::C_Marquee>()),
      m_pApp(std::make_unique<N_GUI::C_Application>()) {
    // The application gets a plain pointer to the marquee, which this view owns; the destructor
    // takes it out again before either object is destroyed.
    m_pApp->vAddControl(m_pMarquee.get());
    if (m_pMarquee->m_bReady) m_pMarquee->vSetTextColor(14, 0);
}

C_TEK_VIEW::~C_TEK_VIEW() { m_pApp->vRemoveControl(m_pMarquee.get()); }

int C_TEK_VIEW::iIndicatorMenu() { return 0; }

int C_TEK_VIEW::iPlotWidth() {
    const T_BoxRect& r = rBox(0).m_rcPlot;
    // Never below 1, because the width is used as a divisor in the cursor and zoom arithmetic.
    return std::max(r.right - r.left - 1, 1);
}

// Rounded down, so bars may not fill the plot: 96 bars in 800 pixels get 8 each and use 768. With
// more bars than pixels the result is still 1.
int C_TEK_VIEW::iPixelsPerBar() { return std::max(iPlotWidth() / std::max(m_iCount, 1), 1); }

int C_TEK_VIEW::iPanelFontSize(int iFontSize) {
    const int SW = iGetScreenWidth();
    // Size 32 drops to 24 on screens up to 1024 pixels wide, and 40 drops to 32 up to 1400. Any
    // other size gives 20, including 24.
    if (iFontSize == 32) return SW <= 1024 ? 24 : 32;
    if (iFontSize == 40) return SW <= 1400 ? 32 : 40;
    return 20;
}

// ---- settings of "通用/一般" -------------------------------------------------

int C_TEK_VIEW::iGetDayMultiplier() { return std::max(1, static_cast<int>(lReadInt(m_pTekIni, kTekViewCommon, "日線乘子", 0, 1))); }
void C_TEK_VIEW::vSetDayMultiplier(int n) { vWriteInt(m_pTekIni, kTekViewCommon, "日線乘子", n); }
int C_TEK_VIEW::iGetDayKind() { return static_cast<int>(lReadInt(m_pTekIni, kTekViewCommon, "日線類別", 10, 0)); }
void C_TEK_VIEW::vSetDayKind(int n) { vWriteInt(m_pTekIni, kTekViewCommon, "日線類別", n); }
int C_TEK_VIEW::iGetMinuteKind() { return static_cast<int>(lReadInt(m_pTekIni, kTekViewCommon, "分線類別", 10, 3)); }
void C_TEK_VIEW::vSetMinuteKind(int n) { vWriteInt(m_pTekIni, kTekViewCommon, "分線類別", n); }
int C_TEK_VIEW::iGetMinuteMultiplier() {
    return std::max(1, static_cast<int>(lReadInt(m_pTekIni, kTekViewCommon, "分線乘子", 0, 1)));
}
void C_TEK_VIEW::vSetMinuteMultiplier(int n) { vWriteInt(m_pTekIni, kTekViewCommon, "分線乘子", n); }
void C_TEK_VIEW::vReadCursorSelector() { m_iSelector = std::atoi(sReadText(m_pTekIni, kTekViewCommon, "游標位置").c_str()); }

bool C_TEK_VIEW::bShowDateLines(const std::string& sSection) {
    // A missing key means the lines are shown; a stored 0 turns them off.
    const std::string s = sReadText(m_pTekIni, sSection, "顯示日期線");
    return s.empty() || std::atoi(s.c_str()) != 0;
}

// ---- attaching a document ---------------------------------------------------

void C_TEK_VIEW::vReadTimeText(const char* pszKey, int& iBar, bool& bParsed) {
    // The caller's iBar is written only on success, so bParsed must be checked before using it.
    // Text that is no bar time is logged and otherwise treated like a missing setting.
    bParsed = false;
    const std::string s = sReadText(m_pTekIni, sDocSection(), pszKey);
    if (s.empty() || !m_pDoc) return;
    try {
        int32_t t = 0, o = 0;
        vParseChartTimeText(s, t, o);
        iBar = m_pDoc->iTimeToPos(t, o);
        bParsed = true;
    } catch (const EXP_BAD_GRID_TIME_STR&) {
        iBugOut(0, "[Tek] %s [%s] of [%s] is no bar time: ignored", pszKey, s.c_str(), sDocSection().c_str());
    }
}

void C_TEK_VIEW::doc(C_TEK_DOC* pDoc) {
    // Tells the catch block how far attaching got. The steps depend on each other: the base
    // attaches first, the window is settled next, and the cursor is placed last because it is
    // measured against the window.
    int iLine = 1;
    try {
        C_TEK_CHART_MANAGER::doc(pDoc);
        iLine = 2;
        const int F = iGetFontSize();
        m_iPanelFontSize = F;
        if (pDoc) {
            const C_Commodity& o = pDoc->m_oCommodity;
            if (wCommodityMarketWord(o) == kTekViewHongKongMarket || bIsDynamicCommodity(o))
                m_iPanelFontSize = iPanelFontSize(F);
        }
        iLine = 3;
        const int n = pDoc ? std::max(pDoc->iGetRecordCount(), 0) : 0;
        // Records up to this count are taken as computed; xorCursor compares it with the live
        // count to find new ones.
        m_iSeenCount = n;
        // Text width is counted in half-width characters of F / 2 pixels: 8 characters at F = 24
        // take 96.
        m_iDateWidth = (pDoc ? pDoc->iGetDateTextWidth() : 8) * F / 2;
        m_iLeftPartWidth = 7 * F + m_iDateWidth + 2;
        // Whatever the left part leaves is shared by five cells: on a 1024 pixel screen with F =
        // 24 and an 8 character date, (1024 - 266) / 5 gives 151.
        m_iCellWidth = (iGetScreenWidth() - m_iLeftPartWidth) / 5;
        iLine = 4;
        m_pMarquee->vSetRect(3 * F + 3, m_rcView.top + 1, 4 * F - 2, F + 2);
        m_pMarquee->vSetText("");
        if (m_pMarquee->m_bReady) m_pMarquee->vSetFontSize(F);
        iLine = 5;
        const std::string s = sDocSection();
        vClear(VIEW_CURSOR_HIDDEN | VIEW_TEXT_MODE | VIEW_MARKS_HIDDEN);
        if (lReadInt(m_pTekIni, s, "隱藏游標", 10, 0) != 0) vSet(VIEW_CURSOR_HIDDEN);
        if (lReadInt(m_pTekIni, s, "圖表文字顯示模式", 10, 0) != 0) vSet(VIEW_TEXT_MODE);
        if (lReadInt(m_pTekIni, s, "隱藏均抵", 10, 0) != 0) vSet(VIEW_MARKS_HIDDEN);
        m_bDateLines = bShowDateLines(s);
        iLine = 6;
        const int P = iPlotWidth();
        // The default is 96 bars if the plot is wider than half the screen, otherwise 64.
        const int W = (iGetScreenWidth() - 1) / 2 < P ? 96 : 64;
        const bool bKeep = lReadInt(m_pTekIni, s, "使用原視窗、游標", 10, 0) != 0;
        bool bWindowSet = false;
        iLine = 7;
        if (bKeep) {
            m_iCursorMode = std::clamp(static_cast<int>(lReadInt(m_pTekIni, s, "游標模式", 10, 0)), 0, 2);
            m_iCount = iSat(lReadInt(m_pTekIni, s, "視窗寬度", 10, W));
            // A missing or zero left edge leaves bWindowSet false, so the window is placed at the
            // end of the data below.
            if (std::atoll(sReadText(m_pTekIni, s, "視窗左界").c_str()) != 0) {
                int iBar = 0;
                vReadTimeText("視窗左界", iBar, bWindowSet);
                if (bWindowSet) vSetWindow(iBar, m_iCount);
            }
        } else {
            m_iCursorMode = 0;
            m_iCount = W;
        }
        iLine = 8;
        if (!bWindowSet) {
            const int ppb = std::max(P / std::max(m_iCount, 1), 1);
            // Widens the count to fill the plot at a whole number of pixels per bar: 96 bars in
            // 800 pixels give 8 pixels, hence 100 bars.
            m_iCount = P / ppb;
            // Leaves about an eighth of the window free on the right. With 1000 records and 100
            // bars the window starts at 913, so 87 bars hold data.
            m_iFirst = n - (m_iCount * 7) / 8;
            m_iCount = std::max(m_iCount, 4);
            m_iFirst = std::max(std::min(m_iFirst, n - m_iCount / 2), 0);
            vSet(VIEW_WINDOW_CHANGED);
        }
        iLine = 9;
        const bool bAtLast = lReadInt(m_pTekIni, s, "游標在最後", 10, 1) != 0;
        int iCursor = -1;
        // The saved cursor time counts only if the old window is kept and the cursor was not on
        // the last bar; otherwise -1 selects the default placing below.
        if (bKeep && !bAtLast) {
            bool b = false;
            vReadTimeText("游標", iCursor, b);
            if (!b) iCursor = -1;
        }
        iLine = 10;
        vSetWindowAll(m_iFirst, m_iCount);
        // The charts have just received the window, so xorCursor need not pass it on again;
        // VIEW_LINES still makes it paint the boxes.
        vClear(VIEW_WINDOW_CHANGED);
        vSet(VIEW_LINES);
        iLine = 11;
        // With -1 here the two cursor methods cannot take their early return for a cursor already
        // in place, so value and fraction are computed for the new document.
        m_iCursor = -1;
        if (iCursor < 0) {
            if (m_iFirst + m_iCount < n) vCursorToLastBar();
            else vCursorToLastShown();
        } else {
            vSetCursor(iCursor);
        }
        m_iEditMode = 0;
    } catch (...) {
        iBugOut(0, "C_TEK_VIEW::doc出事啦，LINE[%d]", iLine);
    }
}

// ---- window and cursor ------------------------------------------------------

void C_TEK_VIEW::vSetWindow(int iFirst, int iCount) {
    const int n = m_pDoc ? m_pDoc->iGetRecordCount() : 0;
    m_iCount = std::max(iCount, 4);
    // At most half the window may lie past the last record: 1000 records and 100 bars allow a
    // start up to 950. The max comes last so that a short document starts at 0 rather than below
    // it.
    m_iFirst = std::max(std::min(n - m_iCount / 2, iFirst), 0);
    vSet(VIEW_WINDOW_CHANGED);
}

void C_TEK_VIEW::vScrollWindow(int n) {
    const int iRecords = m_pDoc ? m_pDoc->iGetRecordCount() : 0;
    m_iCount = std::max(m_iCount, 4);
    const int iOld = m_iFirst;
    m_iFirst = std::max(std::min(iRecords - m_iCount / 2, iSat(static_cast<long long>(m_iFirst) + n)), 0);
    vSet(VIEW_WINDOW_CHANGED);
    // The cursor moves by the distance the window really moved after clamping, which keeps it in
    // the same column even when the scroll is cut short.
    vSetCursor(m_iCursor + m_iFirst - iOld);
}

void C_TEK_VIEW::vSetCursor(int iBar) {
    const int n = m_pDoc ? m_pDoc->iGetRecordCount() : 0;
    if (n <= 0) return;  // no bar to stand on
    // Only the left edge is enforced here; keeping the cursor inside the right edge is up to the
    // caller.
    m_iCursor = std::max(iBar, m_iFirst);
    const int ppb = iPixelsPerBar();
    // Stores the middle of the cursor's bar as a share of the plot width, which zooming uses to
    // hold the cursor in place. Bar 150 in a window from 100, at 8 pixels in 800, gives (400 + 4)
    // / 800 = 0.505.
    m_dCursorFraction = (static_cast<double>(m_iCursor - m_iFirst) * ppb + ppb / 2) / iPlotWidth();
    vReadCursorSelector();
    if (C_TEKCHART* p = rBox(m_iCurrentBox).pChart()) p->vGetCursorValue(m_iCursor, m_iSelector, m_tCursorValue);
    vSet(VIEW_CURSOR_MOVED);
}

void C_TEK_VIEW::vMoveCursor(int n) {
    const int iRecords = m_pDoc ? m_pDoc->iGetRecordCount() : 0;
    const int iTarget = std::max(0, iSat(static_cast<long long>(m_iCursor) + n));
    if (iTarget == m_iCursor || iRecords <= 0) return;
    // The window follows in steps of a quarter of its width, so it does not shift on each single
    // bar.
    const int q = std::max(m_iCount / 4, 1);
    if (iTarget < m_iFirst) {
        // Rounds up to whole steps: from a start of 500 with 100 bars, target 490 moves the start
        // by one step of 25 to 475.
        vSetWindow(m_iFirst - q * ((m_iFirst - iTarget + q - 1) / q), m_iCount);
    } else if (iTarget >= m_iFirst + m_iCount) {
        // Moves right by as many steps as bring the target in: target 610 is ten bars past a
        // window of 500 to 599, so the start becomes 525.
        vSetWindow(m_iFirst + q * ((iTarget - m_iFirst - m_iCount) / q + 1), m_iCount);
    }
    // Past the last record the cursor stays on it.
    if (iTarget >= m_iFirst && iTarget < m_iFirst + m_iCount && iTarget < iRecords) vSetCursor(iTarget);
}

void C_TEK_VIEW::vCursorToFirstBar() {
    if (m_iFirst != 0) {
        m_iFirst = 0;
        m_iCount = std::max(m_iCount, 4);
        vSet(VIEW_WINDOW_CHANGED);
    }
    if (m_iCursor != 0) vSetCursor(0);
}

void C_TEK_VIEW::vCursorToLastBar() {
    const int n = m_pDoc ? m_pDoc->iGetRecordCount() : 0;
    bool bMoved = false;
    if (m_iFirst + m_iCount != n) {
        m_iCount = std::max(m_iCount, 4);
        m_iFirst = std::max(0, n - m_iCount);
        vSet(VIEW_WINDOW_CHANGED);
        bMoved = true;
    }
    // Even if the cursor is already on the last bar, a moved window changes its column, so the
    // fraction has to be computed again.
    if (!bMoved && m_iCursor == n - 1 && m_iCursor >= 0) return;
    vSetCursor(n - 1);
}

void C_TEK_VIEW::vCursorToLastShown() {
    const int n = m_pDoc ? m_pDoc->iGetRecordCount() : 0;
    // The last record if the window reaches past the data, else the last bar of the window.
    // Without records this is -1 and vSetCursor does nothing.
    const int t = std::min(n, m_iFirst + m_iCount) - 1;
    if (m_iCursor == t && m_iCursor >= 0) return;
    vSetCursor(t);
}

// ---- zoom -------------------------------------------------------------------

bool C_TEK_VIEW::bZoomBy(int n) {
    const int P = iPlotWidth(), ppb = iPixelsPerBar();
    // n is in pixels per bar, positive to zoom in. A zoom that leaves no pixel per bar or fewer
    // than four bars is refused and changes nothing.
    if (ppb + n <= 0 || P / (ppb + n) <= 3) return false;
    const int c = P / (ppb + n);
    const int p2 = std::max(P / c, 1);
    // Finds the cursor's column in the new window. With P = 800, fraction 0.505 and 10 pixels per
    // bar, (404 - 5) / 10 rounds to 40, so cursor 150 puts the start at 110. The fraction itself
    // is not updated, which keeps rounding from adding up over repeated zooms.
    const int k = std::min(static_cast<int>(std::floor((P * m_dCursorFraction - p2 / 2) / p2 + 0.5)), c - 1);
    vSetWindow(m_iCursor - k, c);
    return true;
}

void C_TEK_VIEW::vZoomOutStep() {
    const int P = iPlotWidth(), ppb = iPixelsPerBar();
    const int n = m_pDoc ? m_pDoc->iGetRecordCount() : 0;
    // One pixel less may give the same bar count, so the loop goes on until the count changes.
    // From 5 bars in 800 pixels, 159 pixels per bar still gives 5, and only 133 gives 6. At one
    // pixel per bar it stops without zooming.
    for (int i = 1; i <= P / 4; ++i) {
        if (ppb - i <= 0) break;
        const int c = P / (ppb - i);
        if (c <= 3) continue;
        const int p2 = std::max(P / c, 1);
        const int k = std::min(static_cast<int>(std::floor((P * m_dCursorFraction - p2 / 2) / p2 + 0.5)), c - 1);
        const int iOld = m_iCount;
        m_iCount = c;
        m_iFirst = std::max(std::min(n - c / 2, m_iCursor - k), 0);
        vSet(VIEW_WINDOW_CHANGED);
        if (m_iCount != iOld) break;
    }
}

void C_TEK_VIEW::vMouseToCursor(const T_LPOINT& tOrigin, const T_LPOINT& tMouse, bool bTakeValue) {
    const int iBar = m_iFirst + (tMouse.x - tOrigin.x) / iPixelsPerBar();
    // Positions outside the window are ignored, as is the bar the cursor already stands on.
    if (iBar != m_iCursor && iBar >= m_iFirst && iBar < m_iFirst + m_iCount) vSetCursor(iBar);
    if (bTakeValue) {
        if (C_TEKCHART* p = rBox(m_iCurrentBox).pChart()) {
            // Comes after vSetCursor, which would otherwise replace the value under the pointer
            // with the one read from the chart.
            m_tCursorValue = T_ScaledValue{100, p->dYToValue(tMouse.y - tOrigin.y, bIsSet(MGR_LOG_SCALE) ? 1 : 0)};
            vSet(VIEW_CURSOR_MOVED);
        }
    }
}

void C_TEK_VIEW::vStepCursorValue(int iSelector) {
    // Uses the given selector for this reading only; m_iSelector keeps the stored one.
    if (C_TEKCHART* p = rBox(m_iCurrentBox).pChart()) p->vGetCursorValue(m_iCursor, iSelector, m_tCursorValue);
    vSet(VIEW_CURSOR_MOVED);
}

void C_TEK_VIEW::vSelectBox(int n) {
    vMoveCurrentBox(n);
    m_iEditMode = 0;
    vReadCursorSelector();
    // The value still belongs to the box left behind, so it is read again from the chart of the
    // new box.
    if (C_TEKCHART* p = rBox(m_iCurrentBox).pChart()) p->vGetCursorValue(m_iCursor, m_iSelector, m_tCursorValue);
    vSet(VIEW_CURSOR_MOVED);
}

void C_TEK_VIEW::vSetChartId(int iChartId) {
    // The base makes the change first, because vTakeBoxChart reads the cursor value from the chart
    // now in the box. The three commodity setters below keep the same order.
    C_TEK_CHART_MANAGER::vSetChartId(iChartId);
    vTakeBoxChart();
}

void C_TEK_VIEW::vSetBoxCommodityByCode(const char* pszCode) {
    C_TEK_CHART_MANAGER::vSetBoxCommodityByCode(pszCode);
    vTakeBoxChart();
}

void C_TEK_VIEW::vSetBoxCommodity(const T_NameID& tNameID) {
    C_TEK_CHART_MANAGER::vSetBoxCommodity(tNameID);
    vTakeBoxChart();
}

void C_TEK_VIEW::vSetBoxCommodityByKey(const T_StockInfoKeys& tKey) {
    C_TEK_CHART_MANAGER::vSetBoxCommodityByKey(tKey);
    vTakeBoxChart();
}

void C_TEK_VIEW::vTakeBoxChart() {
    vReadCursorSelector();
    if (C_TEKCHART* p = rBox(m_iCurrentBox).pChart()) p->vGetCursorValue(m_iCursor, m_iSelector, m_tCursorValue);
    vSet(VIEW_CURSOR_MOVED | VIEW_WINDOW_CHANGED);
    m_iEditMode = 0;
}

bool C_TEK_VIEW::bChangeMargin(int n) {
    const bool b = C_TEK_CHART_MANAGER::bChangeMargin(n);
    if (b) vSet(VIEW_WINDOW_CHANGED);
    return b;
}

void C_TEK_VIEW::vFitWindowToCursor() {
    // Puts a cursor beyond the right edge on the last shown bar: with a window of 500 to 599 and
    // cursor 620 it moves by -21.
    if (m_iCursor >= m_iFirst + m_iCount) vMoveCursor(m_iFirst + m_iCount - 1 - m_iCursor);
}

void C_TEK_VIEW::vChooseLayout() {
    // Measured before the layout changes, so that a plot of another width keeps the bar thickness
    // and changes the number of bars instead.
    const int P0 = iPlotWidth(), ppb0 = iPixelsPerBar();
    if (!bChooseLayout()) return;
    const int P1 = iPlotWidth();
    if (P1 != P0) m_iCount = std::max(P1 / std::max(ppb0, 1), 4);
    vFitWindowToCursor();
    vSet(VIEW_CURSOR_MOVED | VIEW_WINDOW_CHANGED | VIEW_FRAME);
}

void C_TEK_VIEW::vToggleRightScale() {
    const int P0 = iPlotWidth(), iCount0 = m_iCount;
    int d = iPixelsPerBar();
    vToggleWiderChart();
    const int P1 = iPlotWidth();
    // A narrower plot may need thinner bars to keep roughly the same count. Going from 800 to 700
    // pixels with 13 bars of 61, the estimate is 12 until the thickness falls to 58; the new
    // window then holds 700 / 58 = 12 bars.
    if (P1 < P0)
        while (d > 1 && P0 / std::max(P1 / std::max(P1 / d, 1), 1) < iCount0) --d;
    m_iCount = std::max(P1 / std::max(d, 1), 4);
    vFitWindowToCursor();
    vSet(VIEW_CURSOR_MOVED | VIEW_WINDOW_CHANGED | VIEW_FRAME);
}

void C_TEK_VIEW::vCycleCursorMode() {
    const int n = m_pDoc ? m_pDoc->iGetRecordCount() : 0;
    m_iCursorMode = (m_iCursorMode + 1) % 3;
    m_iCount = std::max(m_iCount, 4);
    m_iFirst = std::max(std::min(m_iFirst, n - m_iCount / 2), 0);
    vSet(VIEW_WINDOW_CHANGED);
    vSetCursor(m_iCursor);
    // Stored at once, without waiting for vSaveOptions.
    vWriteInt(m_pTekIni, sDocSection(), "游標模式", m_iCursorMode);
}

// ---- options ----------------------------------------------------------------

void C_TEK_VIEW::vSaveOptions(bool bWithPositions) {
    try {
        // VIEW_KEEP_OPTIONS blocks the writing only; the release at the end of the method still
        // happens.
        if (!bIsSet(VIEW_KEEP_OPTIONS) && m_pDoc) {
            const std::string s = sDocSection();
            const int n = m_pDoc->iGetRecordCount();
            // With no records the cursor says nothing about the last bar, so the stored flag is
            // written back unchanged.
            const bool bAtLast = n > 0 ? n == m_iCursor + 1 : lReadInt(m_pTekIni, s, "游標在最後", 10, 1) != 0;
            vWriteInt(m_pTekIni, s, "隱藏游標", bIsSet(VIEW_CURSOR_HIDDEN));
            vWriteInt(m_pTekIni, s, "隱藏均抵", bIsSet(VIEW_MARKS_HIDDEN));
            vWriteInt(m_pTekIni, s, "圖表文字顯示模式", bIsSet(VIEW_TEXT_MODE));
            vWriteInt(m_pTekIni, s, "游標模式", m_iCursorMode);
            vWriteInt(m_pTekIni, s, "視窗寬度", m_iCount);
            vWriteInt(m_pTekIni, s, "游標在最後", bAtLast ? 1 : 0);
            if (bWithPositions && n > 0) {
                C_TEK_DOC::T_TimePos t;
                m_pDoc->pPosToTime(&t, std::max(m_iCursor, 0));
                vWriteText(m_pTekIni, s, "游標", sChartTimeText(t.first, t.second));
                m_pDoc->pPosToTime(&t, m_iFirst);
                vWriteText(m_pTekIni, s, "視窗左界", sChartTimeText(t.first, t.second));
            }
        }
        // A call without positions also ends in the release, even if there is no document.
        if (!bWithPositions) iSaveOptionsAndRelease();
    } catch (...) {
        iBugOut(0, "catch: TEKVIEW:[%s][%d]", __FILE__, __LINE__);
    }
}

void C_TEK_VIEW::vSaveDateLineFlag() {
    try {
        if (!bIsSet(VIEW_KEEP_OPTIONS)) vWriteInt(m_pTekIni, sDocSection(), "顯示日期線", m_bDateLines ? 1 : 0);
    } catch (...) {
        iBugOut(0, "catch: TEKVIEW:[%s][%d]", __FILE__, __LINE__);
    }
}

bool C_TEK_VIEW::bDispatchEvent() {
    // A title short enough to be written directly does not scroll: its
    // marquee's timer would paint over it.
    bool bRan = false;
    if (m_bMarqueeActive) {
        m_pApp->vRunTimers();
        bRan = true;
    }
    // The timer call stands left of the || on purpose: the other way round, one true result would
    // keep the later boxes from running theirs.
    for (int i = 0; i < m_iBoxCount; ++i) bRan = rBox(i).bRunMarqueeTimer() || bRan;
    return bRan;
}

// ---- the redraw cycle -------------------------------------------------------

void C_TEK_VIEW::xorCursor(bool bRightmost) {
    int iStep = 0;
    try {
        // Each call flips between drawing and erasing. Pending work is done only on the drawing
        // call, while the old cursor is off the screen.
        vToggle(VIEW_CURSOR_DRAWN);
        const bool bDrawing = bIsSet(VIEW_CURSOR_DRAWN);
        if (bDrawing) {
            iStep = 1;
            const int n = m_pDoc ? m_pDoc->iGetRecordCount() : 0;
            const bool bArrived = m_pDoc && m_pDoc->bTakeArrival();
            if (bArrived && n > 0) {
                // A data array's loader put its records in place: every bar may change.
                vComputeFrom(0);
                vSet(VIEW_WINDOW_CHANGED);
                vSet(VIEW_CURSOR_MOVED);
                m_iSeenCount = n;
            } else if (n > m_iSeenCount && m_iSeenCount < m_iFirst + m_iCount) {
                // Computes from the first new record only. If the new bars lie right of the window
                // this branch is skipped and m_iSeenCount stays, so they are still computed once
                // the window reaches them.
                vComputeFrom(m_iSeenCount);
                vSet(VIEW_WINDOW_CHANGED);
                if (m_iSeenCount <= m_iCursor) vSet(VIEW_CURSOR_MOVED);
                m_iSeenCount = n;
            }
            iStep = 2;
            if (bIsSet(VIEW_FRAME)) {
                vDrawFrame();
                vClear(VIEW_FRAME);
            }
            iStep = 3;
            if (bIsSet(VIEW_WINDOW_CHANGED)) {
                vSetWindowAll(m_iFirst, m_iCount);
                if (bRightmost) {
                    vReadCursorSelector();
                    if (C_TEKCHART* p = rBox(m_iCurrentBox).pChart())
                        p->vGetCursorValue(m_iCursor, m_iSelector, m_tCursorValue);
                }
                vClear(VIEW_WINDOW_CHANGED);
                // A changed window always needs the boxes repainted, so this flag must be set
                // before the test in the next step.
                vSet(VIEW_LINES);
            }
            iStep = 4;
            if (bIsSet(VIEW_LINES)) {
                vDrawBoxes();
                vClear(VIEW_LINES);
            }
            iStep = 5;
            if (bIsSet(VIEW_CURSOR_MOVED)) {
                vDrawValuePanel();
                vDrawCaptionsAll(m_iCursor, bIsSet(VIEW_TEXT_MODE));
                vClear(VIEW_CURSOR_MOVED);
            }
        }
        iStep = 6;
        // The cursor parts come last so that the repainted boxes do not cover them.
        vDrawCursorParts(bDrawing);
    } catch (...) {
        iBugOut(0, "C_TEK_VIEW::xorCursor, ◢[%02d]◣, iDebugLine[%d], isRightmost[%d]",
                rInputHost().iCurrentScreenIndex(), iStep, bRightmost ? 1 : 0);
    }
    // Runs after a caught exception too, so later drawing starts with write mode 0 and the full
    // screen as its viewport.
    vSetWriteMode(0);
    vSetViewPort(0, 0, iGetScreenWidth() - 1, iGetScreenHeight() - 1, 1);
}
