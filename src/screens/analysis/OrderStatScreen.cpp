// The market order statistics screen: the layout of its table, the table
// frame and values, the page keys that step through the day's five-minute
// windows, the menu and the loop.
#include "screens/analysis/OrderStatScreen.h"

#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/KeyNameTable.h"
#include "display/TextOut.h"
#include "display/ValueDrawing.h"
#include "foundation/BugOut.h"
#include "foundation/Channel.h"
#include "frame/ScreenLoopServices.h"
#include "frame/HelpMenus.h"
#include "frame/LayoutScenario.h"
#include "frame/MainMenu.h"
#include "frame/ScreenFrame.h"
#include "frame/WebPages.h"
#include "lists/Shuttle.h"
#include "platform/Clock.h"
#include "screens/analysis/LeadIndicatorScreen.h"
#include "screens/tick/TickScreenCommon.h"
#include "shell/AppAccessors.h"
#include "shell/ScreenCodes.h"
#include "shell/ScreenEntries.h"
#include "shell/SystemConfig.h"

#include <atomic>
#include <cstdio>

namespace N_Analysis {

namespace {

constexpr int kOrderStatScreenOwnCode = SCREEN_MARKET_ORDER_STATISTICS;
constexpr int kOrderStatScreenCtrlB = KEY_CTRL | 'B', kOrderStatScreenCtrlF12 = KEY_CTRL | KEY_F12, kOrderStatScreenAltF12 = KEY_ALT | KEY_F12;
constexpr int kOrderStatScreenAltF7 = KEY_ALT | KEY_F7, kCtrlAltF10 = KEY_CTRL | KEY_ALT | KEY_F10, kOrderStatScreenShiftF11 = KEY_SHIFT | KEY_F11;

// The frame flag lasts for the life of the process.
std::atomic<uint8_t> g_bFrameShown{1};

// Falls back to 270 minutes when the configured session length is zero or negative, so
// iFinalWindow() stays above 0 and yields 270 / 5 + 1 = 55.
int iOrderStatScreenTradingMinutes() {
    const int m = iGetTradingMinutes();
    return m > 0 ? m : 270;
}

void vLine(int x1, int y1, int x2, int y2) {
    vSetColor(7);
    vDrawLine(x1, y1, x2, y2);
}

}  // namespace

void vResetOrderStatProcessFlags() { g_bFrameShown.store(1); }

// Splits H into 17 text rows (the header line and 16 table rows) plus three equal gaps of d. With
// F = 16 and H = 600, a is 303, a row 16 + 17 = 33 high and d = (600 - 561 - 16 - 3) / 3 = 6, so
// y0 is 23, iTop 62 and the table ends at 590.
T_OrderStatLayout tOrderStatLayout(int F, int W, int H) {
    T_OrderStatLayout t;
    // Half the font size is the width of one character here: a value column holds 8 characters and
    // the caption column 15, which is why the texts drawn into them are padded to fixed widths.
    const int u = F / 2;
    t.iColumn = 8 * u;
    t.iCaption = 15 * u;
    t.iWidth = t.iCaption + 6 * t.iColumn;
    const int a = H - 18 * F - 9;
    if (a >= 0) {
        t.x0 = (W - t.iWidth) / 2;
        t.iRow = F + a / 17;
        const int d = (H - 17 * t.iRow - F - 3) / 3;
        t.y0 = F + 1 + d;
        t.iTop = t.y0 + t.iRow + d;
        return t;
    }
    // Without the gaps.
    if (t.iWidth + 3 * F + 2 > W || a + F + 3 < 0) throw EXP_TableTooLarge();
    // The tight form sets the header at the very top and splits what the rows leave over above and
    // below the table. With F = 16 and H = 290 a row is 16 high and iTop = 16 + (290 - 272) / 2 =
    // 25.
    t.x0 = (W - t.iWidth) / 2;
    t.y0 = 0;
    t.iRow = F + (a + F + 3) / 17;
    t.iTop = t.iRow + (H - 17 * t.iRow) / 2;
    return t;
}

// The remembered frame flag has to be loaded before vLayout(), which takes the usable height from
// it. If vLayout() throws here, the destructor does not run and the remembered flag keeps its
// value.
C_MarketOrderStatScreen::C_MarketOrderStatScreen() : m_pFrame(std::make_unique<N_Frame::C_ScreenFrame>()) {
    I_LeadIndicatorFeed& feed = rLeadIndicatorFeed();
    m_pMarket = feed.pOpenCommodity("1000");
    m_pFunds = feed.pOpenCommodity("1000G");
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    m_dwLastBackFill = dwNow;
    // The first back-fill comes due 990 ticks after opening; iRun() then sets the later ones 59400
    // ticks apart.
    m_dwNextBackFill = dwNow + 990;
    m_bFrame = g_bFrameShown.load();
    // The counter as the screen opens: only a later change asks for a redraw.
    m_byMarketMarker = feed.byFixedPriceCounter();
    N_Frame::vFillBox(0, 0, iGetScreenWidth() - 1, iGetScreenHeight() - 1, 0);
    vLayout();
}

// Hands the frame choice to the next opening of the screen, so a switch made with 'L' outlasts
// this object.
C_MarketOrderStatScreen::~C_MarketOrderStatScreen() { g_bFrameShown.store(m_bFrame); }

int C_MarketOrderStatScreen::iFinalWindow() const { return iOrderStatScreenTradingMinutes() / 5 + 1; }

// Row 0 is the opening row, and every five rows after it, or a started group of them, count as one
// window: 1 row gives 0, 2 to 6 rows give 1, 7 rows give 2 and 271 rows give 54. With 272 rows the
// result would be 55, and the final window's number is returned instead.
int C_MarketOrderStatScreen::iWindows() {
    const int n = m_pMarket ? m_pMarket->iRowCount() : 0;
    const int k = std::max(n - 1, 0);
    const int w = (k + 4) / 5;
    return w > 54 ? iFinalWindow() : w;
}

// Has to run again whenever m_bFrame changes. With the frame shown, the table may use only the
// height above m_iFrameTop, which is read after the frame has laid itself out. Passes on
// EXP_TableTooLarge when the remaining height does not do.
void C_MarketOrderStatScreen::vLayout() {
    int H = iGetScreenHeight();
    if (m_bFrame) {
        m_pFrame->m_iMode = 1;
        m_pFrame->vLayout();
        H = m_pFrame->m_iFrameTop;
    }
    m_iScreenBottom = H;
    m_t = tOrderStatLayout(iGetFontSize(), iGetScreenWidth(), H);
}

// Clears everything above m_iScreenBottom, so the values have to be drawn again afterwards. The
// strip of the frame below that height is not touched.
void C_MarketOrderStatScreen::vDrawTableFrame(bool bFinal) {
    const int W = iGetScreenWidth(), H = m_iScreenBottom;
    const T_OrderStatLayout& t = m_t;
    const int x0 = t.x0, cw = t.iColumn, capw = t.iCaption, tw = t.iWidth, rh = t.iRow, top = t.iTop;
    N_Frame::vFillBox(0, 0, W - 1, H - 1, 0);
    N_Frame::vDrawLogoFrame();
    vSetLineStyle(0, 0, 1);
    vSetColor(7);
    vDrawRectangle(x0, t.y0, x0 + tw, t.y0 + rh);
    vLine(x0 + cw, t.y0, x0 + cw, t.y0 + rh);
    for (int i = 0; i <= 5; ++i) vLine(x0 + capw + i * cw, t.y0, x0 + capw + i * cw, t.y0 + rh);
    vDrawTextArea(x0, t.y0 + 1, "時    間       加權指數                成 交 值", 15);
    vSetColor(7);
    vDrawRectangle(x0, top, x0 + tw, top + 16 * rh);
    vDrawRectangle(x0, top, x0 + capw, top + 2 * rh);
    vDrawTextArea(x0 + capw, top + 1, " 大          盤  基          金  大盤  －  基金 ", 14);
    vLine(x0 + capw, top + rh, x0 + tw, top + rh);
    for (int g = 0; g < 3; ++g) vDrawTextArea(x0 + capw + 2 * cw * g, top + rh + 1, " 買  進  賣  出 ", 14);
    for (int r = 0; r < 14; ++r) {
        const int y = top + (r + 2) * rh;
        vLine(x0, y, x0 + tw, y);
        vDrawTextArea(x0, y + 1, kOrderRowCaptions[r], 14);
    }
    // The odd lines start one row lower than the even ones, so each group title in the top row
    // spans its buy and sell columns without a line through it.
    for (int i = 0; i <= 5; ++i) vLine(x0 + capw + i * cw, i % 2 ? top + rh : top, x0 + capw + i * cw, top + 16 * rh);
    // These rows hold one ratio per group. Their cells are blanked and boxed again after the
    // vertical lines are drawn, which removes the line between the buy and sell columns. The list
    // has to name the same rows as bOneCellPerGroup().
    for (int r : {3, 4, 10, 11}) {
        const int y = top + (r + 2) * rh;
        for (int g = 0; g < 3; ++g) {
            const int x = x0 + capw + 2 * cw * g;
            N_Frame::vFillBox(x, y, x + 2 * cw, y + rh, 0);
            vSetColor(7);
            vDrawRectangle(x, y, x + 2 * cw, y + rh);
        }
    }
    // Records which kind of table is on the screen; vRedraw() compares it to avoid clearing and
    // drawing the frame again for each new set of values.
    m_iLastDrawn = bFinal ? 1 : 0;
}

void C_MarketOrderStatScreen::vDrawValues(const T_OrderStatTable& tab) {
    const T_OrderStatLayout& t = m_t;
    const int x0 = t.x0, cw = t.iColumn, capw = t.iCaption, rh = t.iRow, top = t.iTop;
    // A final table whose market group has no buy orders gets a fresh frame first, so no figures
    // of an earlier table remain around its zeros.
    if (tab.bFinal && tab.aGroups[0][OV_BID_ORDERS] == 0) vDrawTableFrame(true);
    // The header: the window's time (or the close), the index, its change and the turnovers.
    const int64_t c = lOrderHeaderChange(tab);
    // White for an unknown index or no change, 12 for a rise and 11 for a fall. The turnovers of
    // the header are drawn in the same colour.
    const int iColor = (!tab.bFinal && tab.lIndex < 1) || c == 0 ? 15 : c > 0 ? 12 : 11;
    char sz[48];
    if (tab.bFinal) {
        vDrawTextArea(x0 + cw, t.y0 + 1, " 定盤 ", 15);
    } else {
        // Windows count in steps of five minutes from 9:00: window 0 shows 9:00, and window 14
        // shows 9 + 14 / 12 = 10 hours and 14 % 12 * 5 = 10 minutes, so 10:10.
        std::snprintf(sz, sizeof sz, "%3d:%02d", 9 + tab.iWindow / 12, tab.iWindow % 12 * 5);
        vDrawTextArea(x0 + cw, t.y0 + 1, sz, 15);
    }
    // The index is held in hundredths, so 1234567 prints as 12345.67. Five digits, the point and
    // two decimals fill the 8 characters of a column exactly.
    std::snprintf(sz, sizeof sz, "%5ld.%02ld", static_cast<long>(tab.lIndex / 100), static_cast<long>(tab.lIndex % 100));
    vDrawTextArea(x0 + cw + capw, t.y0 + 1, sz, iColor);
    vDrawTextArea(x0 + 2 * cw + capw, t.y0 + 1, sOrderChange(c), iColor);
    // Three decimals are split off here, so 1234567 prints as 1234.567, again 8 characters wide.
    std::snprintf(sz, sizeof sz, "%4ld.%03ld", static_cast<long>(tab.lTurnover / 1000),
                  static_cast<long>(tab.lTurnover % 1000));
    vDrawTextArea(x0 + cw + capw + 3 * cw, t.y0 + 1, sz, iColor);
    if (tab.bFinal) {
        // The final table has no turnover of a single window; eight blanks take the place of the
        // figure in that column.
        vDrawTextArea(x0 + cw + capw + 4 * cw, t.y0 + 1, "        ", iColor);
    } else {
        std::snprintf(sz, sizeof sz, "%4ld.%03ld", static_cast<long>(tab.lWindowTurnover / 1000),
                      static_cast<long>(tab.lWindowTurnover % 1000));
        vDrawTextArea(x0 + cw + capw + 4 * cw, t.y0 + 1, sz, iColor);
    }
    for (int r = 0; r < 14; ++r)
        for (int col = 0; col < 6; ++col) {
            const T_OrderCell cell = tOrderCell(tab, r, col);
            // The second column of a one-cell-per-group row is empty. Its ratio is 10 characters
            // wide, starts in the first column and reaches into this one, so nothing may be drawn
            // here.
            if (cell.sText.empty()) continue;
            const int x = x0 + capw + col * cw, y = top + (r + 2) * rh;
            vDrawTextArea(x, y + 1, cell.sText, cell.iColor);
            if (cell.iFrame) {
                vSetColor(cell.iFrame);
                // Drawn after the text and one pixel inside the cell, so the coloured frame leaves
                // the grid lines around it whole.
                vDrawRectangle(x + 1, y + 1, x + cw - 1, y + rh - 1);
            }
        }
}

// The frame is drawn only when the kind of table changes; m_iLastDrawn starts at -1, which matches
// neither kind and forces the first one. From iFinalWindow() on, the values come from the current
// status instead of the ticks.
void C_MarketOrderStatScreen::vRedraw() {
    m_bRedraw = false;
    if (m_n < iFinalWindow()) {
        if (m_iLastDrawn != 0) vDrawTableFrame(false);
        vDrawValues(tOrderStatWindow(m_pMarket.get(), m_pFunds.get(), m_n));
    } else {
        if (m_iLastDrawn != 1) vDrawTableFrame(true);
        vDrawValues(tOrderStatFinal(m_pMarket.get(), m_pFunds.get()));
    }
}

// Compares for inequality, not order, so a counter that wraps from 255 to 0 still counts as moved.
// Since a call uses the change up, callers test their other condition first and call this last.
bool C_MarketOrderStatScreen::bTakeMarketMarker() {
    const uint8_t b = rLeadIndicatorFeed().byFixedPriceCounter();
    if (b == m_byMarketMarker) return false;
    m_byMarketMarker = b;
    return true;
}

void C_MarketOrderStatScreen::vNewData() {
    const int nm = m_pMarket ? m_pMarket->iRowCount() : 0, nf = m_pFunds ? m_pFunds->iRowCount() : 0;
    if (nm == m_iSeenMarketRows && nf == m_iSeenFundsRows) {
        // No new ticks: a window past the newest one follows the record.
        if (m_iAvailable < m_n && bTakeMarketMarker()) m_bRedraw = true;
        return;
    }
    m_iSeenMarketRows = nm, m_iSeenFundsRows = nf;
    const int w = iWindows();
    // Compared with the old m_iAvailable, before it is updated below: a user on window 10 of 10
    // moves on to 11, while one looking at window 7 stays there. The redraw is asked for even when
    // w is unchanged, because new rows may have added to a window that is still filling.
    if (m_n == m_iAvailable) {
        m_n = w;
        m_bRedraw = true;
    } else if (w < m_n && bTakeMarketMarker()) {
        m_bRedraw = true;
    }
    m_iAvailable = w;
}

void C_MarketOrderStatScreen::vBuildMenuText(std::string* pText) const {
    using R = N_Frame::T_HelpMenuRow;
    static const R kRows[] = {
        {"ESC", "ESC", "返回"},         {"F2", "F2", "大盤走勢"},          {"F3", "F3/F4", "報價畫面"},
        {"F5", "F5", "九/十九大類股走勢"}, {"F6", "F6", "大盤/基金分時明細"}, {"F7", "F7", "潮汐分析圖"},
        {"F8", "F8", "日線技術分析"},   {"F9", "F9", "分線技術分析"},
        {"S_F11", "S_F11", "進階基本分析", " ", " "},
        {"C_I", "C_I", "產業總覽", " ", "\t "}, N_Frame::kHelpMenuSeparator, {"PGUP", "PGUP", "前五分鐘資料"},
        {"PGDN", "PGDN", "後五分鐘資料"}, {"C_N", "C_N", "即時新聞總覽"},  {"C_B", "C_B", "即時資料補送"},
        {"L", "L", "指數及新聞列切換"},
    };
    *pText = N_Frame::sHelpMenuText(kRows, true);
}

// The difference between -1 and -2 matters to iRun(): it looks for reload notices only after -2,
// which is also the answer to an idle pass with key 0.
int C_MarketOrderStatScreen::iOnKey(int k) {
    I_LeadIndicatorKeys& keys = rLeadIndicatorKeys();
    C_SHUTTLE* n = m_pShuttle;
    switch (k) {
    case 0: return -2;
    case KEY_ESC:
    case KEY_CLOSING: return SCREEN_QUOTE_MAIN;
    case 'L':
        // Switching the frame alters the usable height, so the whole screen is cleared and laid
        // out before anything is drawn. The table frame is drawn at once, and m_bRedraw leaves the
        // values to the next pass of the loop.
        m_bFrame = !m_bFrame;
        N_Frame::vFillBox(0, 0, iGetScreenWidth() - 1, iGetScreenHeight() - 1, 0);
        vLayout();
        vDrawTableFrame(m_n >= iFinalWindow());
        if (m_bFrame) m_pFrame->bUpdate(1);
        m_bRedraw = true;
        return -1;
    case KEY_PGUP:
    case KEY_UP:
        if (m_n >= 1) --m_n, m_bRedraw = true;
        return -1;
    case KEY_PGDN:
    case KEY_DOWN:
        // Paging forward stops at the newest window with data, and paging back stops at window 0.
        if (m_n < m_iAvailable) ++m_n, m_bRedraw = true;
        return -1;
    case KEY_END:
        if (m_n < m_iAvailable) m_n = m_iAvailable, m_bRedraw = true;
        return -1;
    case KEY_HOME:
        if (m_n >= 1) m_n = 0, m_bRedraw = true;
        return -1;
    case KEY_F1:
    case MOUSE_RBUTTON_DOWN: {
        std::string s;
        vBuildMenuText(&s);
        vPostMenuChoice(s, k == MOUSE_RBUTTON_DOWN, m_iMouseX, m_iMouseY);
        return -1;
    }
    case KEY_F2: return SCREEN_MARKET_TREND;
    case KEY_F3:
    case KEY_F4: return SCREEN_QUOTE_MAIN;
    case KEY_F5: return SCREEN_SECTOR_TREND;
    case KEY_F6: return SCREEN_MARKET_DETAIL;
    case KEY_F7: return SCREEN_WAVE_ANALYSIS;
    case KEY_F8: return SCREEN_DAY_CHART;
    case KEY_F9: return SCREEN_MINUTE_CHART;
    case kOrderStatScreenAltF7: return SCREEN_INTERNATIONAL_INDICES;
    case kOrderStatScreenShiftF11: N_Frame::vOpenWebPage("基本分析", ""); return kOrderStatScreenOwnCode;
    case kOrderStatScreenCtrlB:
        for (I_TrendCommodity* p : {m_pMarket.get(), m_pFunds.get()})
            if (p) p->vBackFill(false);
        return -1;
    case kCtrlAltF10: N_Frame::bSaveLayoutScenario(); return -1;
    case KEY_REDRAW: return kOrderStatScreenOwnCode;
    case KEY_F11:         // F11
    case KEY_ALT | KEY_F11:  // A_F11
    case KEY_SHIFT | KEY_F1:
    case KEY_SHIFT | KEY_F2:  // S_F1, S_F2
    case KEY_CTRL | 'I':
    case KEY_CTRL | 'N': return keys.iServiceKeyOn(k, n, kOrderStatScreenOwnCode);
    default: return -2;
    }
}

int C_MarketOrderStatScreen::iRun(C_SHUTTLE* pShuttle) {
    m_pShuttle = pShuttle;
    N_System::N_Channel::C_Channel reload;
    reload.iOpenListener("需要重新Reload的Kernel");
    // The OTC kernel announces its clearing as "台灣上櫃".
    static const std::vector<T_ReloadAction> kReloads = {
        {"新大盤類股", kOrderStatScreenOwnCode}, {"台灣櫃檯", kOrderStatScreenOwnCode}, {"台灣上市", kOrderStatScreenOwnCode},
        {"台灣權證", kOrderStatScreenOwnCode}, {"台灣上櫃", kOrderStatScreenOwnCode}};
    // Starts on the newest window with m_n equal to m_iAvailable, the state in which vNewData()
    // follows new data. The row counts are taken here too, so the first pass does not treat the
    // existing rows as new.
    m_n = m_iAvailable = iWindows();
    m_iSeenMarketRows = m_pMarket ? m_pMarket->iRowCount() : 0;
    m_iSeenFundsRows = m_pFunds ? m_pFunds->iRowCount() : 0;
    m_bRedraw = true;
    vDrawTableFrame(m_n >= iFinalWindow());
    if (m_bFrame) m_pFrame->bUpdate(1);
    N_Frame::vScreenOpensNotices();
    int r = -1;
    while (true) {
        const int k = iNextTickScreenKey(m_iMouseX, m_iMouseY);
        if (k == KEY_ESC || k == KEY_CLOSING) return SCREEN_QUOTE_MAIN;
        // New data is taken in before the redraw test, so fresh rows appear in the same pass. A
        // key handled further down sets m_bRedraw for the next pass.
        vNewData();
        if (m_bFrame) m_pFrame->bUpdate(0);
        if (m_bRedraw) vRedraw();
        // The trading keys are tested before iOnKey(), which does not know them, and each opens
        // its screen only when its own inquiry is enabled as well.
        if (g_tConfig.bUsedDeal) {
            N_Frame::vNoticeStep();
            if ((k == 'T' || k == KEY_F12) && g_tConfig.bInquireDeal) return SCREEN_TRADE_REPORT;
            if (k == kOrderStatScreenCtrlF12 && g_tConfig.bInquireCash) return SCREEN_TRADE_REPORT_CASH;
            if (k == kOrderStatScreenAltF12 && g_tConfig.bInquireGhr) return SCREEN_TRADE_REPORT_HOLDINGS;
        }
        const uint32_t dwNow = N_Platform::dwGetTickCount();
        if (N_Frame::bLightDue(dwNow, m_dwNextBackFill)) {
            for (I_TrendCommodity* p : {m_pMarket.get(), m_pFunds.get()})
                if (p) p->vBackFill(false);
            m_dwLastBackFill = dwNow;
            m_dwNextBackFill = dwNow + 59400;
        }
        if (k != 0 && N_Frame::bSwitchLayoutScenario(k)) return SCREEN_LAYOUT_RELOAD;
        r = iOnKey(k);
        // Screen codes are zero or above and end the loop; both negative answers keep the screen
        // open.
        if (r >= 0) break;
        if (r == -2 && reload.bHasMessage()) {
            // Any other kernel's notice leaves for the quote main screen.
            r = iCheckReloadNotice(reload, kReloads);
            // A notice from one of the listed kernels returns the screen's own code, so that it is
            // opened anew with new commodities and counts.
            if (r == kOrderStatScreenOwnCode) N_Platform::vSleep(1);
            else r = 144;
            break;
        }
    }
    reload.vClose();
    return r;
}

int iMarketOrderStatScreen(C_SHUTTLE* pShuttle) {
    // Without a context nothing is built or drawn.
    if (!pShuttle) return -1;
    int r = 144;
    // Covers the constructor and the loop alike, since 'L' lays the table out again and can also
    // find too little room.
    try {
        C_MarketOrderStatScreen s;
        iBugOut(0, "[大盤委託統計] IN 大盤[%d]筆 基金[%d]筆 時段[%d]", s.m_pMarket ? s.m_pMarket->iRowCount() : -1,
                s.m_pFunds ? s.m_pFunds->iRowCount() : -1, s.iWindows());
        r = s.iRun(pShuttle);
        iBugOut(0, "[大盤委託統計] OUT [%d] 大盤[%d]筆 基金[%d]筆 時段[%d]", r,
                s.m_pMarket ? s.m_pMarket->iRowCount() : -1, s.m_pFunds ? s.m_pFunds->iRowCount() : -1, s.m_n);
    } catch (const EXP_TableTooLarge&) {
        // The screen is too small for the table: back to the quote main screen.
        iBugOut(0, "[大盤委託統計] 畫面太小 表格放不下");
        r = 144;
    }
    return r;
}

// The navigator knows the screen by this string, which differs from the function's name; renaming
// the function does not change it.
void vRegisterMarketOrderStatScreen() { vRegisterNavigatorEntry("iMarketOrderStatistics", iMarketOrderStatScreen); }

}  // namespace N_Analysis
