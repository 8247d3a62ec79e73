// The sector money flow screen: entry, the loop with its reload notices,
// the periodic step, the overview's and the detail chart's keys, the
// selection move and the menu.
#include "screens/analysis/SectorMoneyFlowScreen.h"

#include "decode/MarketStats.h"
#include "display/DrawApi.h"
#include "display/InfoPopup.h"
#include "display/TextOut.h"
#include "foundation/KeyCode.h"
#include "foundation/KeyGroup.h"
#include "foundation/BugOut.h"
#include "foundation/Channel.h"
#include "frame/HelpMenus.h"
#include "frame/KeyinID.h"
#include "frame/LayoutScenario.h"
#include "frame/MainMenu.h"
#include "frame/ScreenFrame.h"
#include "frame/ScreenLoopServices.h"
#include "frame/StockPageHelpers.h"
#include "frame/WebPages.h"
#include "frame/ServiceKeys.h"
#include "lists/Shuttle.h"
#include "platform/Clock.h"
#include "screens/analysis/LeadIndicatorScreen.h"
#include "screens/quote/QuoteBlockServices.h"
#include "screens/quote/ShuttleKeyinNavigator.h"
#include "screens/tick/StockTickServices.h"
#include "screens/tick/TickScreenCommon.h"
#include "shell/TradeReportKeys.h"
#include "shell/AppAccessors.h"
#include "shell/ScreenCodes.h"
#include "shell/ScreenEntries.h"
#include "shell/SystemConfig.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

namespace N_Analysis {

namespace {

constexpr int kOwn = SCREEN_SECTOR_MONEY_FLOW;
// Every handler compares the key with one integer, the modifier bits joined to the base key, so a
// shifted or control key never matches the case of its plain key.
constexpr int kSectorMoneyFlowScreenCtrlB = KEY_CTRL | 'B', kCtrlI = KEY_CTRL | 'I', kSectorMoneyFlowScreenCtrlN = KEY_CTRL | 'N';
constexpr int kShiftF1 = KEY_SHIFT | KEY_F1, kShiftF2 = KEY_SHIFT | KEY_F2, kShiftF7 = KEY_SHIFT | KEY_F7;
constexpr int kSectorMoneyFlowScreenShiftF11 = KEY_SHIFT | KEY_F11, kCtrlF7 = KEY_CTRL | KEY_F7, kSectorMoneyFlowScreenCtrlF12 = KEY_CTRL | KEY_F12;
constexpr int kSectorMoneyFlowScreenAltF7 = KEY_ALT | KEY_F7, kAltF11 = KEY_ALT | KEY_F11, kSectorMoneyFlowScreenAltF12 = KEY_ALT | KEY_F12;
constexpr int kSectorMoneyFlowScreenShiftLeft = KEY_SHIFT | KEY_LEFT, kSectorMoneyFlowScreenShiftRight = KEY_SHIFT | KEY_RIGHT;

// Back-fill passes since the program started, shared by every window.
std::atomic<int> g_iBackFillPasses{0};

// Wrap-safe: due when now has reached the due time in the 32-bit circle.
bool bBackFillDue(uint32_t dwNow, uint32_t dwDue) { return static_cast<int32_t>(dwNow - dwDue) >= 0; }

// The title's click area is a multiple of this size, so without a positive font size it would be
// empty; 16 stands in.
int iSectorMoneyFlowScreenFont() { return iGetFontSize() > 0 ? iGetFontSize() : 16; }

// Falls back to 270 minutes when the configuration gives no positive count, so that vOpenDetail
// does not cap the cursor at zero or below.
int iSectorMoneyFlowScreenTradingMinutes() {
    const int n = iGetTradingMinutes();
    return n > 0 ? n : 270;
}

}  // namespace

// With the counter back at 0 the next two periodic passes, in whichever window they run, use the
// short interval of vUpdateSectorMoneyFlow again.
void vResetSectorFlowProcessFlags() { g_iBackFillPasses.store(0); }

C_SectorMoneyFlowScreen::C_SectorMoneyFlowScreen() : m_pFrame(std::make_unique<N_Frame::C_ScreenFrame>()) {
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    m_dwLastBackFill = dwNow;
    vResetSectorMoneyFlow();
}

C_SectorMoneyFlowScreen::~C_SectorMoneyFlowScreen() { vResetSectorMoneyFlow(); }

// Runs once per turn of iRun's loop and directly after TAB in the overview. The overview polls
// every shown sector, the detail only the selected one; popups, the periodic back-fill and the
// trace follow in both.
void C_SectorMoneyFlowScreen::vUpdateSectorMoneyFlow() {
    m_pFrame->bUpdate(0);
    if (!m_iDetail) {
        bool bChanged = m_bForceRefresh != 0;
        for (int s = 0; s < iSectorCount(); ++s) {
            // Asked before any condition, so every sector's ticks are looked at in the same turn
            // even when an earlier sector has already reported a change.
            const bool bNew = pSector(s)->bHasNewTicks();
            if (bNew || m_bForceRefresh) m_iAvailableWindows = std::max(m_iAvailableWindows, iAvailableWindows(s));
            bChanged = bChanged || bNew;
        }
        if (bChanged || m_bRedrawRequest) {
            // The view follows the market only while it shows the newest window.
            if (m_iTime == m_iLatestWindow || m_bForceRefresh) m_iTime = m_iAvailableWindows;
            // Raised only after the test above, which needs the old value. With the latest window
            // at 40 and a tick opening 41, a view at 40 moves to 41 while a view at 30 stays;
            // raised first, neither would follow.
            m_iLatestWindow = std::max(m_iLatestWindow, m_iAvailableWindows);
            vRedrawOverview();
            m_bForceRefresh = 0;
            m_bRedrawRequest = false;
        }
    } else if (I_SectorFlowSector* pSel = pSector(m_iSelected)) {
        if (pSel->bHasNewTicks() || m_bForceRefresh) {
            // In the detail m_iTime holds the newest window, not the one looked at, which is
            // m_iCursor; the maximum keeps it from stepping back.
            m_iTime = std::max(m_iTime, iAvailableWindows(m_iSelected));
            if (m_iTime != m_iLastDrawnWindow) {
                m_iLastDrawnWindow = m_iTime;
                // The cursor follows the newest window.
                if (!m_bCursorMoved && m_iCursor == m_iTime - 1) m_iCursor = m_iTime;
            }
            // After a sector step iDetailKey has already computed the flows and set
            // m_bCursorMoved, so they are not computed a second time here.
            if (!m_bCursorMoved) vComputeSectorFlows();
            vComputeDetailWindow();
            vDrawDetailInfo();
            vDrawDetailChart();
            vToggleDetailCursor();
            m_bForceRefresh = 0;
        }
        if (m_bCursorMoved) {
            // The mark lasts for one turn: cleared here, it lets the next tick compute the flows
            // again and the cursor follow the newest window.
            m_bCursorMoved = 0;
            vComputeDetailWindow();
            vDrawDetailInfo();
        }
    }
    N_Frame::rPopupAlarmWindow().vShowNextPopups();
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    if (bBackFillDue(dwNow, m_dwNextBackFill)) {
        // Walks m_vCommodities rather than m_vSectors, so a kind that has no column is back-filled
        // too.
        for (auto it = m_vCommodities.rbegin(); it != m_vCommodities.rend(); ++it) (*it)->vBackFill(false);
        // fetch_add answers the count before this pass, so passes 0 and 1 wait 495 per commodity
        // (30 commodities give 14850) and later ones 59400. As windows share the counter, a window
        // opened later may start with the long wait.
        const int iPass = g_iBackFillPasses.fetch_add(1);
        m_dwLastBackFill = dwNow;
        m_dwNextBackFill =
            dwNow + (iPass < 2 ? static_cast<uint32_t>(m_vCommodities.size()) * 495u : static_cast<uint32_t>(59400));
    }
    vTraceFedState();
}

void C_SectorMoneyFlowScreen::vTraceFedState() {
    // Once when the summed lots of the view shown start (or stop) being
    // there: the overview's sum over the sectors at its window, the detail
    // chart's market lots at its cursor (the detail does not keep the
    // overview's sum up). The sectors' back-fill may come well after the
    // screen or the detail opened.
    const int iWindow = m_iDetail ? m_iCursor : m_iTime;
    const int64_t lLots = m_iDetail ? static_cast<int64_t>(m_fMarketLots) : m_lSumA;
    const int iFed = iWindow > 0 && lLots > 0 ? 1 : 0;
    // The start value -1 equals neither 0 nor 1, so the first call after the screen opens, or
    // after vOpenDetail resets it, writes a line even while the lots are still 0.
    if (iFed == m_iFedTraced) return;
    m_iFedTraced = iFed;
    iBugOut(0, m_iDetail ? "[類股資金分佈] 有資料 明細 時間[%d] 總張數[%ld]" : "[類股資金分佈] 有資料 時間[%d] 總張數[%ld]",
            iWindow, static_cast<long>(lLots));
}

// Steps the selection around the ring of sectors and scrolls the columns just enough to keep it
// visible. The callers pass 1 or -1, and the scrolling by one column relies on that.
void C_SectorMoneyFlowScreen::vMoveSelection(int iDelta) {
    const int n = iSectorCount();
    if (n <= 0) return;
    const int cols = iVisibleColumns();
    const int iOldFirst = m_iFirst;
    const int iOld = m_iSelected;
    // C++ keeps the sign of a remainder, hence the added n. With 30 sectors, first 28 and selected
    // 1, -27 % 30 is -27, plus 30 gives column 3.
    const int cOld = ((iOld - m_iFirst) % n + n) % n;
    // The old column is redrawn unselected before m_iSelected and m_iFirst change, while cOld
    // still names its place on the screen.
    if (!m_iDetail && cOld < cols) vDrawColumn(cOld, false);
    m_iSelected = ((m_iSelected + iDelta) % n + n) % n;
    // With fewer sectors than columns everything is visible and m_iFirst stays as it is.
    if (n >= cols) {
        if (iDelta < 0) {
            if (m_iSelected - m_iFirst < 0) m_iFirst = ((m_iFirst - 1) % n + n) % n;
            // Stepping left from sector 0 shows the last full page: 30 sectors in 10 columns give
            // 29 - 10 + 1 = 20, so sectors 20 to 29 are shown.
            if (m_iSelected == n - 1 && iOld == 0) m_iFirst = std::max(n - 1 - cols + 1, 0);
        } else {
            // With 10 columns from sector 12, stepping right to 22 gives 22 - 12 = 10, one past
            // the last column, so the first sector becomes 13.
            if (m_iSelected - m_iFirst >= cols) m_iFirst = (m_iFirst + 1) % n;
            if (m_iSelected == 0 && iOld == n - 1) m_iFirst = 0;
        }
    }
    // The detail has no columns to mark; m_iFirst is still kept in step, and iDetailKey does its
    // own drawing after the call.
    if (m_iDetail) return;
    if (m_iFirst != iOldFirst) {
        // A scroll puts other sectors in the columns, so the frame is drawn at once and the next
        // vUpdateSectorMoneyFlow redraws the contents even without new ticks.
        m_bRedrawRequest = true;
        vDrawOverviewFrame();
    }
    const int c = ((m_iSelected - m_iFirst) % n + n) % n;
    if (c < cols) vDrawColumn(c, true);
    vDrawSelectedInfo();
}

std::string C_SectorMoneyFlowScreen::sMenuText() const {
    using R = N_Frame::T_HelpMenuRow;
    constexpr unsigned kOverview = 1;  // rows of the overview, not of a sector's detail
    static const R kRows[] = {
        {"ESC", "ESC", "返回"},          {"F2", "F2", "大盤走勢"},
        {"F3", "F3/F4", "報價畫面"},     {"F6", "F6", "大盤分時明細"},
        {"F7", "F7", "潮汐分析圖"},      {"F8", "F8", "日線技術分析"},
        {"F9", "F9", "分線技術分析"},    {"S_F11", "S_F11", "進階基本分析", " "},
        {"C_I", "C_I", "產業總覽", " "}, N_Frame::kHelpMenuSeparator,
        {"ENTER", "ENTER", "個類股TICK走勢", "\t", "\t", kOverview},
        {"TAB", "TAB", "類股一分鐘走勢切換"},
        {"C_N", "C_N", "即時新聞總覽"},  {"?", "?", "查詢個股"},
        {"C_B", "C_B", "即時資料補送"},
        {"L", "L", "指數及新聞列切換", "\t", "\t", kOverview},
    };
    // The rows marked kOverview are those whose keys, ENTER and L, iDetailKey swallows.
    return N_Frame::sHelpMenuText(kRows, true, m_iDetail ? 0 : kOverview);
}

// A negative answer keeps iRun's loop going, and 0 or more ends it as the next screen code. The
// trade report keys come first in both views.
int C_SectorMoneyFlowScreen::iHandleKey(int k) {
    if (k == 0) return -1;
    if (const int r = iTradeReportKey(k); r != kKeyNotTaken) return r;
    if (m_iDetail) {
        // -2 stays inside this function: it lets the function keys, the menu and the typed codes
        // work from the detail through the overview's table.
        const int r = iDetailKey(k);
        if (r != -2) return r;
    }
    return iOverviewKey(k);
}

// The overview's view, time window, frame and selection; the detail; the menu.
int C_SectorMoneyFlowScreen::iOnViewKey(int k) {
    switch (k) {
    case KEY_TAB: {
        static const uint8_t kNext[4] = {1, 2, 3, 0};
        // The mask keeps the index inside the table whatever value m_byView holds; a 5 is taken as
        // 1 and leads to view 2.
        m_byView = kNext[m_byView & 3];
        // Read after the view has changed, because the unit depends on it: 270 ticks are 54
        // windows in views 0 and 1 but 270 in views 2 and 3.
        m_iTime = iNewestWindow();
        // Both values only grow in vUpdateSectorMoneyFlow, so a count of 270 one-minute windows
        // would otherwise outlive the change to five minutes, where 54 is the most.
        m_iAvailableWindows = m_iLatestWindow = 0;
        m_bForceRefresh = 1;
        vDrawTitle();
        vDrawOverviewFrame();
        vUpdateSectorMoneyFlow();
        vSaveState();
        return -1;
    }
    case KEY_ENTER: vOpenDetail(); return -1;
    // The new mode takes effect by leaving with the screen's own code; iSectorMoneyFlowScreen
    // calls vSaveState on the way out. From the default 15 the first press gives 16 % 6 = 4.
    case 'L': m_tState.cFrameMode = static_cast<int8_t>((m_tState.cFrameMode + 1) % 6); return kOwn;
    case KEY_PGUP:
    case KEY_UP:
        // Window 0 means that there is no data yet and is left alone; from 1 on the view does not
        // go below 1.
        if (m_iTime > 0) {
            m_iTime = std::max(m_iTime - 1, 1);
            m_bRedrawRequest = true;
        }
        return -1;
    case KEY_PGDN:
    case KEY_DOWN:
        if (iNewestWindow() > m_iTime) {
            ++m_iTime;
            m_bRedrawRequest = true;
        }
        return -1;
    case KEY_END: {
        const int w = iNewestWindow();
        if (w > m_iTime) {
            m_iTime = w;
            m_bRedrawRequest = true;
        }
        return -1;
    }
    case KEY_HOME:
        // As with the step back, an empty view at window 0 is not moved to 1.
        if (m_iTime != 0) {
            m_iTime = 1;
            m_bRedrawRequest = true;
        }
        vSaveState();
        return -1;
    case KEY_LEFT: vMoveSelection(-1); return -1;
    case KEY_RIGHT: vMoveSelection(1); return -1;
    case KEY_F1:
    case MOUSE_RBUTTON_DOWN: vPostMenuChoice(sMenuText(), k == MOUSE_RBUTTON_DOWN, m_iMouseX, m_iMouseY); return -1;
    default: break;
    }
    return kKeyNotTaken;
}

// The mouse on the title, the columns and the frame.
int C_SectorMoneyFlowScreen::iOnMouseKey(int k) {
    switch (k) {
    case MOUSE_LBUTTON_DOWN: {
        // The title's area is the top text line, less than 8 font sizes either side of the middle:
        // with size 16 on a width of 1024, x from 385 to 639.
        if (m_iMouseY >= 0 && m_iMouseY < iSectorMoneyFlowScreenFont() && std::abs(m_iMouseX - iGetScreenWidth() / 2) < 8 * iSectorMoneyFlowScreenFont())
            return iOverviewKey(KEY_TAB);
        const int c = m_iDetail ? -1 : iColumnAt(m_iMouseX, m_iMouseY);
        if (c >= 0) {
            const int nSectors = iSectorCount();
            const int cOld = ((m_iSelected - m_iFirst) % nSectors + nSectors) % nSectors;
            if (cOld < iVisibleColumns()) vDrawColumn(cOld, false);
            // Columns run on past the last sector to the first: with 30 sectors and the first at
            // 25, column 7 is sector 32 % 30 = 2.
            m_iSelected = (m_iFirst + c) % nSectors;
            vDrawColumn(c, true);
            vDrawSelectedInfo();
            vSaveState();
        }
        return -1;
    }
    case MOUSE_LBUTTON_DBLCLK: {
        const int r = m_pFrame->iHitTest(m_iMouseX, m_iMouseY);
        if (r > 0) return r;
        // Tested before r == 0, so a double click on the logo opens the menu even where the
        // frame's test answers 0, which otherwise leads to the news.
        if (N_Frame::iFindHotArea(m_tLogo.mAreas, m_iMouseX, m_iMouseY) == 0) return iOverviewKey(KEY_F1);
        if (r == 0) return iOverviewKey(kSectorMoneyFlowScreenCtrlN);
        if (!m_iDetail && iColumnAt(m_iMouseX, m_iMouseY) >= 0) return iOverviewKey(KEY_ENTER);
        if (m_iMouseY >= 0 && m_iMouseY < iSectorMoneyFlowScreenFont()) return -1;
        // Goes through iHandleKey rather than iOverviewKey so that in the detail ESC reaches
        // iLeaveDetail and closes only the detail.
        return iHandleKey(KEY_ESC);
    }
    default: break;
    }
    return kKeyNotTaken;
}

// The keys that lead to another screen or stock.
int C_SectorMoneyFlowScreen::iOnScreenKey(int k) {
    C_SHUTTLE* n = m_pShuttle;
    switch (k) {
    case KEY_ESC: vWriteCursorFile(); return SCREEN_SECTOR_TREND;
    case '/':
    case '?': {
        T_CommodityLocator t;
        if (!n || !rStockTickServices().bChooseOneStock(t)) return -1;
        n->iSetCurStockKey(t);
        return SCREEN_STOCK_TICK;
    }
    case KEY_F2: return SCREEN_MARKET_TREND;
    case KEY_F3:
    case KEY_F4: return SCREEN_QUOTE_MAIN;
    case KEY_F5: return SCREEN_SECTOR_TREND;
    case KEY_F6: return SCREEN_MARKET_DETAIL;
    case KEY_F7: return SCREEN_WAVE_ANALYSIS;
    case KEY_F8:
    case KEY_F9:
        if (n) n->m_iChartEntry = 1;
        return k == KEY_F8 ? SCREEN_DAY_CHART : SCREEN_MINUTE_CHART;
    case kSectorMoneyFlowScreenAltF7: return SCREEN_INTERNATIONAL_INDICES;
    case KEY_F11: {  // F11
        N_Frame::bRunStockDocViewer(1);
        // A pending layout reload wins over the screen code left in the shuttle.
        if (N_Frame::bLayoutReloadPending()) return SCREEN_LAYOUT_RELOAD;
        if (n) {
            const int c = n->m_iScreenCode;
            if (c == 101 || c == 142 || c == 144 || c == 147 || c == 150 || c == 172 || c == 173) return c;
        }
        return kOwn;
    }
    case kAltF11: {
        if (!n) return -1;
        const int r = N_Quote::rQuoteBlockServices().iRunStockNewsScreen(*n);
        if (r == 116) {
            N_Quote::rQuoteBlockServices().vRaiseLayoutSwitch();
            return SCREEN_LAYOUT_RELOAD;
        }
        return r == 101 ? SCREEN_START : kOwn;
    }
    case kShiftF7:
    case kCtrlF7: {
        const int r = iCallService("iPop2Main", 0, k == kShiftF7 ? 1 : 0);
        return r == 1 ? kOwn : r;
    }
    case KEY_REDRAW: return kOwn;
    case KEY_CLOSING: return SCREEN_START;
    default: break;
    }
    return kKeyNotTaken;
}

// The boards, the web pages, the news, the back-fill and the layouts.
int C_SectorMoneyFlowScreen::iOnServiceKey(int k) {
    switch (k) {
    case kShiftF1:
    case kShiftF2: {
        // The board pointer may be null, so its bytes and record size are used only when there is
        // one.
        const T_Board* p = k == kShiftF1 ? pExchangeBoard() : pEmergencyBoard();
        C_InfoPopup popup;
        popup.iShow(p ? reinterpret_cast<const char*>(p->ab) : "", 0, p ? kBoardRecords * kBoardRecordSize : 1, 0);
        popup.vClose();
        return -1;
    }
    case kSectorMoneyFlowScreenShiftF11: N_Frame::vOpenWebPage("基本分析", ""); return kOwn;
    case kCtrlI: N_Frame::bRunServiceKey(KEY_CTRL | 'I'); return kOwn;
    case kSectorMoneyFlowScreenCtrlN: N_Frame::bRunServiceKey(KEY_CTRL | 'N'); return kOwn;
    case kSectorMoneyFlowScreenCtrlB:
        // A forced pass leaves m_dwNextBackFill and the pass counter alone, so the periodic passes
        // keep their schedule.
        for (auto it = m_vCommodities.rbegin(); it != m_vCommodities.rend(); ++it) (*it)->vBackFill(true);
        return -1;
    case KEY_CTRL | KEY_ALT | KEY_F10: N_Frame::bRunServiceKey(k); return -1;
    default: break;
    }
    return kKeyNotTaken;
}

int C_SectorMoneyFlowScreen::iOverviewKey(int k) {
    // The first group that answers anything but kKeyNotTaken ends the search; -1 counts as
    // handled. Layout switches and typed digits are tried only when all four groups decline.
    for (const auto pfn : {&C_SectorMoneyFlowScreen::iOnViewKey, &C_SectorMoneyFlowScreen::iOnMouseKey, &C_SectorMoneyFlowScreen::iOnScreenKey, &C_SectorMoneyFlowScreen::iOnServiceKey})
        if (const int r = (this->*pfn)(k); r != kKeyNotTaken) return r;
    C_SHUTTLE* n = m_pShuttle;
    if (N_Frame::bSwitchLayoutScenario(k)) return SCREEN_LAYOUT_RELOAD;
    if (k == '.' || (k >= '0' && k <= '9')) {
        if (!n) return -1;
        // The shared typed-code entry: a typed stock opens its tick screen, a
        // number that names no stock (a user-sector number too) opens nothing.
        C_ShuttleKeyinNavigator nav(*n);
        int32_t r;
        {
            N_Frame::C_KeyinID box;
            r = box.iKeyIn(k, nav);
        }
        // A 0 would end iRun's loop as a screen code, so it is turned into -1 as well.
        return r > 0 ? r : -1;
    }
    return -1;
}

// The detail chart's own keys; -2 hands the key to the overview's table.
int C_SectorMoneyFlowScreen::iDetailKey(int k) {
    const int iLimit = iDetailUnitLimit();
    // Clamps only at the lower end; a caller that moves forward limits the window itself. The mark
    // makes the next update refresh the figures at the cursor.
    auto moved = [&](int P) {
        m_iCursor = std::max(P, 1);
        m_bCursorMoved = 1;
        vFullDetailRedraw();
        return -1;
    };
    switch (k) {
    case KEY_TAB:
        // The detail knows only view 1, five minutes, and view 3, one minute; m_iDetailUnit has to
        // change along with it.
        m_byView = m_byView == 1 ? 3 : 1;
        m_iDetailUnit = m_byView == 3 ? 1 : 0;
        m_iCursor = iAvailableWindows(m_iSelected);
        m_bForceRefresh = 1;
        vLayoutDetailChart();
        vDrawDetailFrame();
        if (m_iCursor == 0) m_iCursor = 1;
        // Time, cursor and last drawn window start out equal, so when the next window opens the
        // cursor is exactly one behind and follows it.
        m_iTime = m_iCursor;
        m_iLastDrawnWindow = m_iCursor;
        vSaveState();
        return -1;
    case KEY_ESC: return iLeaveDetail();
    case KEY_ENTER:
    case 'L': return -1;
    case KEY_PGUP:
    case KEY_UP:
    case KEY_PGDN:
    case KEY_DOWN:
        // In the detail the vertical keys change the sector, up to the next and down to the
        // previous, while left and right move through time.
        vMoveSelection(k == KEY_PGUP || k == KEY_UP ? 1 : -1);
        m_bCursorMoved = 1;
        m_bForceRefresh = 1;
        vComputeSectorFlows();
        vDrawDetailFrame();
        vDrawDetailChart();
        vToggleDetailCursor();
        return -1;
    case KEY_LEFT: return moved(m_iCursor - 1);
    case KEY_RIGHT: return moved(std::min(m_iCursor + 1, iAvailableWindows(m_iSelected)));
    // A jump is 6 windows of five minutes, half an hour, or 10 of one minute. From window 4 the
    // five-minute jump gives -2, which moved raises to 1.
    case kSectorMoneyFlowScreenShiftLeft: return moved(m_iCursor - (bFiveMinutes() ? 6 : 10));
    case kSectorMoneyFlowScreenShiftRight: {
        int P = m_iCursor + (bFiveMinutes() ? 6 : 10);
        P = std::min(P, bFiveMinutes() ? iLimit : iLimit + 1);
        P = std::min(P, iAvailableWindows(m_iSelected) - 1);
        m_bForceRefresh = 1;
        return moved(P);
    }
    case KEY_HOME:
        moved(1);
        vSaveState();
        return -1;
    case KEY_END: return moved(iAvailableWindows(m_iSelected));
    case MOUSE_LBUTTON_DOWN:
        // The column labels are detached: only the title acts.
        if (m_iMouseY >= 0 && m_iMouseY < iSectorMoneyFlowScreenFont() && std::abs(m_iMouseX - iGetScreenWidth() / 2) < 8 * iSectorMoneyFlowScreenFont())
            return iDetailKey(KEY_TAB);
        return -1;
    default: return -2;
    }
}

void C_SectorMoneyFlowScreen::vOpenDetail() {
    if (m_iDetail) return;
    // Both files are written before the detail changes m_byView, while it still holds the
    // overview's view.
    vWriteCursorFile();
    vWriteViewFile();
    m_bySavedView = m_byView;
    // Views 0 and 2 have no detail of their own; each goes to the view with the same window
    // length, so the unit does not change on opening.
    if (m_byView == 0) m_byView = 1;
    if (m_byView == 2) m_byView = 3;
    m_iDetail = 1;
    m_bForceRefresh = 1;
    // The detail traces its own lots once it has drawn them.
    m_iFedTraced = -1;
    I_SectorFlowSector* pSel = pSector(m_iSelected);
    m_iCursor = std::min(pSel ? pSel->iRefresh() : 0, iSectorMoneyFlowScreenTradingMinutes());
    if (m_byView == 1) {
        // Rounds up so that a begun window counts: 268 ticks give 272 / 5 = 54, 1 tick gives 1 and
        // none gives 0, which is raised to 1 after the frame is drawn.
        m_iCursor = (m_iCursor + 4) / 5;
        m_iDetailUnit = 0;
    } else {
        m_iDetailUnit = 1;
    }
    m_iAvailableWindows = m_iLatestWindow = 0;
    vLayoutDetailChart();
    vDrawDetailFrame();
    if (m_iCursor == 0) m_iCursor = 1;
    m_iTime = m_iCursor;
    m_iLastDrawnWindow = m_iCursor;
}

int C_SectorMoneyFlowScreen::iLeaveDetail() {
    vWriteCursorFile();
    m_byView = m_bySavedView;
    m_iDetail = 0;
    m_iFedTraced = -1;
    // Leaving with the screen's own code ends iRun.
    return kOwn;
}

int C_SectorMoneyFlowScreen::iRun() {
    N_System::N_Channel::C_Channel reload;
    reload.iOpenListener("需要重新Reload的Kernel");
    N_Frame::vScreenOpensNotices();
    vDrawOverviewFrame();
    int r = -1;
    while (r < 0) {
        N_Frame::vNoticeStep();
        vUpdateSectorMoneyFlow();
        // A jump the popup window asked for comes before the next key.
        const int iJump = N_Frame::rPopupAlarmWindow().iTakePopupJump(m_pShuttle);
        // A popup's jump takes the place of reading a key in this turn.
        r = iJump >= 0 ? iJump : iHandleKey(iNextTickScreenKey(m_iMouseX, m_iMouseY));
        std::string sText;
        static const std::vector<T_ReloadAction> kReloads = {{"大盤類股", kOwn}};
        // A notice about the sector list overrides what the key chose, since it is checked last;
        // the sectors are read again when the screen is next entered.
        if (iCheckReloadNotice(reload, kReloads, &sText) == kOwn) {
            N_Platform::vSleep(1);
            iBugOut(0, "[大盤類股]異動，重進類股資金分佈圖");
            r = kOwn;
        }
    }
    reload.vClose();
    return r;
}

int iSectorMoneyFlowScreen(C_SHUTTLE* pShuttle) {
    std::unique_ptr<C_SectorMoneyFlowScreen> p(new (std::nothrow) C_SectorMoneyFlowScreen());
    if (!p) return SCREEN_QUOTE_MAIN;
    // A failed start returns before vSaveState, so it does not write the state.
    if (!p->bInitSectorMoneyFlow(pShuttle)) return SCREEN_QUOTE_MAIN;
    iBugOut(0, "[類股資金分佈] IN 類股[%d] 檢視[%d] 時間[%d]", p->iSectorCount(), p->m_byView, p->m_iTime);
    const int r = p->iRun();
    // A function key can leave straight from the detail without iLeaveDetail, so the overview's
    // view is put back here before the state is saved.
    if (p->m_iDetail) p->m_byView = p->m_bySavedView;
    p->vSaveState();
    iBugOut(0, "[類股資金分佈] OUT [%d] 類股[%d] 時間[%d] 總張數[%ld]", r, p->iSectorCount(), p->m_iTime,
            static_cast<long>(p->m_lSumA));
    return r;
}

void vRegisterSectorMoneyFlowScreen() { vRegisterNavigatorEntry("iSectorMoneyFlow", iSectorMoneyFlowScreen); }

}  // namespace N_Analysis
