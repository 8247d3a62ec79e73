// The stock tick screen's keys and mouse, its two popup menus (F1 with
// sub-menus, the right button flat) and its linkage with the other
// one-commodity screens of its group.
#include "screens/tick/StockTickScreen.h"

#include "decode/MarketStats.h"
#include "display/DrawApi.h"
#include "display/InfoPopup.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "foundation/KeyGroup.h"
#include "foundation/BugOut.h"
#include "foundation/Channel.h"
#include "foundation/SmallHelpers.h"
#include "frame/KeyinID.h"
#include "frame/LayoutScenario.h"
#include "frame/MainMenu.h"
#include "frame/ScreenFrame.h"
#include "frame/StockPageHelpers.h"
#include "frame/WebPages.h"
#include "frame/ServiceKeys.h"
#include "lists/KindCode.h"
#include "lists/Shuttle.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"
#include "screens/quote/QuoteBlockServices.h"
#include "screens/quote/ShuttleKeyinNavigator.h"
#include "screens/quote/ReadWriteScreen.h"
#include "screens/tick/StockTickServices.h"
#include "screens/tick/TickScreenCommon.h"
#include "shell/LinkTexts.h"
#include "shell/ScreenCodes.h"
#include "shell/ScreenEntries.h"
#include "shell/SystemConfig.h"
#include "tickfile/TickList.h"
#include "feed/TickReqManger.h"
#include "foundation/WholeFile.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// A menu row can name one of these keys by its HIDE_KEY_ text, and the handlers below then switch
// on the number. The link keys must stay consecutive, because iHandleKey gets the group by
// subtraction: 50546 - 50544 is group 2.
enum : int32_t {
    K_TICK_LINK_OFF = 50543,  // HIDE_KEY_LF
    K_TICK_LINK_0 = 50544,    // HIDE_KEY_L0 .. HIDE_KEY_L8
    K_TICK_LINK_9 = 50553,
    K_TEACHING = 54017,    // HIDE_KEY_TEACHINGWEBSITE
    K_PRODUCT_FB = 54018,  // HIDE_KEY_TARNFBWEBSITE
    K_INVEST_NOTE = 54019, // HIDE_KEY_INVEST_NOTE
    K_SBL_TICKS = 61187,   // HIDE_KEY_SBLTICKLIST
};

// Fields of a text split at ',' (an ASCII byte, never inside a Big5 pair:
// trail bytes start at 0x40).
std::vector<std::string> vSplitComma(const std::string& s) {
    // The result has one more field than the text has commas. Empty fields are kept, so "a,,b"
    // gives three fields and an empty text gives one empty field. iTakeLinkageMessage relies on
    // this count to tell its message forms apart.
    std::vector<std::string> v;
    size_t i = 0;
    for (;;) {
        const size_t j = s.find(',', i);
        v.push_back(s.substr(i, j == std::string::npos ? std::string::npos : j - i));
        if (j == std::string::npos) break;
        i = j + 1;
    }
    return v;
}

// A positive screen code written in decimal digits only, within int.
bool bScreenCode(const std::string& s, int32_t& iCode) {
    // Nine digits give at most 999999999, which fits int32_t, so the cast below cannot overflow. A
    // text refused here or by the digit test leaves iCode untouched.
    if (s.empty() || s.size() > 9) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    iCode = static_cast<int32_t>(std::strtol(s.c_str(), nullptr, 10));
    // Zero is refused although it is all digits. "000" therefore returns false, but by then iCode
    // has been set to 0.
    return iCode > 0;
}

// Used before a stock code becomes part of a file path in vTraceDiagnostics: with letters and
// digits only, the code can bring in no separator or dot. The loop takes unsigned char because
// isalnum is undefined for negative values, which the bytes of Big5 text can be where char is
// signed.
bool bAlnumCode(const std::string& s) {
    if (s.empty() || s.size() > 16) return false;
    for (unsigned char c : s)
        if (!std::isalnum(c)) return false;
    return true;
}

}  // namespace

// ---- menus ------------------------------------------------------------------------

namespace {

// A bit in the last field of a menu row. vBuildPopupMenuText passes it when the stock has an
// option row, the same test the 'O' key makes in iOnScreenKey, so menu and key must keep using one
// condition.
constexpr uint32_t kIfOptions = 1;  // the stock has stock options

// F1: the full menu in five submenus.
const N_Frame::T_HelpMenuRow kFullMenu[] = {
    N_Frame::oHelpSubMenu("主畫面"),
    {"ESC", nullptr, "返回"},
    {"F2", nullptr, "大盤走勢"},
    {"F3", nullptr, "自選股報價畫面"},
    {"F4", nullptr, "上市股票報價"},
    {"F5", nullptr, "九/十九大類股走勢"},
    {"F6", nullptr, "大盤分時明細"},
    {"F7", nullptr, "潮汐分析"},
    {"F8", nullptr, "日線技術分析"},
    {"F9", nullptr, "分線技術分析"},
    {"C_F5", nullptr, "分價量表"},
    N_Frame::oHelpEndSubMenu(),
    N_Frame::oHelpSubMenu("報價"),
    {"SPACE", nullptr, "個股分時明細"},
    {"HIDE_KEY_SBLTICKLIST", "", "借券可賣明細"},
    {"TAB", nullptr, "買賣五檔切換分價量表"},
    {"W", nullptr, "大盤/類股/均價切換"},
    {"E", nullptr, "大盤/大單/評價切換"},
    {"\\", nullptr, "CDP/漲跌幅切換"},
    {"+", nullptr, "顯示比例(漲跌停)"},
    {"-", nullptr, "顯示比例(頂天立地)"},
    {"O", nullptr, "選擇權報價", "\t", "\t", kIfOptions},
    {"?", nullptr, "查詢個股"},
    N_Frame::oHelpEndSubMenu(),
    N_Frame::oHelpSubMenu("設定"),
    N_Frame::oHelpRows(kTickCursorMenu),
    N_Frame::kHelpLayoutMenu,
    {"A_F10", nullptr, "快速儲存自選股"},
    {"L", nullptr, "指數及新聞列切換"},
    {"DEL", nullptr, "自動翻頁開關"},
    {"S_DEL", nullptr, "翻頁時間設定"},
    {"C_B", nullptr, "補傳即時資料"},
    N_Frame::oHelpRows(kTickLinkRows),
    N_Frame::oHelpEndSubMenu(),
    N_Frame::oHelpSubMenu("重要資訊"),
    {"C_N", nullptr, "即時新聞總覽"},
    {"Z", nullptr, "股票類股資訊"},
    {"F11", nullptr, "個股基本分析"},
    {"S_F11", nullptr, "進階基本分析Web"},
    {"A_F11", nullptr, "個股新聞"},
    {"C_I", nullptr, "產業總覽(加值)"},
    {"C_F11", nullptr, "資券外資綜合顯示"},
    N_Frame::oHelpEndSubMenu(),
    N_Frame::oHelpSubMenu("產品交流"),
    {"HIDE_KEY_TEACHINGWEBSITE", "", "線上教學"},
    {"HIDE_KEY_TARNFBWEBSITE", "", "產品交流FB"},
    {"HIDE_KEY_INVEST_NOTE", "", "投資筆記"},
    N_Frame::oHelpEndSubMenu(),
};

// The right button: one flat list.
const N_Frame::T_HelpMenuRow kFlatMenu[] = {
    {"ESC", nullptr, "返回"},
    {"SPACE", nullptr, "個股分時明細"},
    {"TAB", nullptr, "買賣五檔/分價量表"},
    {"W", nullptr, "大盤/類股/均價切換"},
    {"\\", nullptr, "CDP/漲跌幅切換"},
    {"+", nullptr, "顯示比例(漲跌停)"},
    {"-", nullptr, "顯示比例(頂天立地)"},
    {"L", nullptr, "指數及新聞列切換"},
    {"?", nullptr, "查詢個股"},
    N_Frame::oHelpRows(kTickCursorMenu),
    {"A_F10", nullptr, "快速儲存自選股"},
    {"DEL", nullptr, "自動翻頁開關"},
    {"S_DEL", nullptr, "翻頁時間設定"},
    {"Z", nullptr, "股票類股資訊"},
    {"HIDE_KEY_SBLTICKLIST", "", "借券可賣明細"},
    N_Frame::oHelpRows(kTickLinkRows),
    {"F1", nullptr, "F1索引鍵"},
    {"F2", nullptr, "大盤走勢"},
    {"F8", nullptr, "日線技術分析"},
    {"F9", nullptr, "分線技術分析"},
    {"F3", nullptr, "自選股報價"},
    {"F4", nullptr, "上市股票報價"},
    {"A_F7", nullptr, "國際重要指數"},
    {"C_F10", nullptr, "國際指數報價"},
    {"F5", nullptr, "九/十九大類股走勢"},
    {"C_F5", nullptr, "分價量表"},
    {"F11", nullptr, "基本面分析"},
    {"S_F11", nullptr, "進階基本分析Web"},
    {"A_F11", nullptr, "個股新聞"},
    {"C_I", nullptr, "產業總覽(加值)"},
    {"C_F11", nullptr, "資券外資綜合顯示"},
    {"E", nullptr, "大盤/大單/評價切換"},
};

}  // namespace

// Both menus get the same link group and condition bits. At present the 'O' row of the full menu
// is the one row that carries kIfOptions.
void C_StockTickScreen::vBuildPopupMenuText(std::string& s, bool bFull) const {
    const uint32_t uIf = N_Quote::rQuoteBlockServices().bHasOptionRow(m_tStock.tKey) ? kIfOptions : 0;
    if (bFull) s = sTickScreenMenu(kFullMenu, m_iLinkGroup, uIf);
    else s = sTickScreenMenu(kFlatMenu, m_iLinkGroup, uIf);
}

void C_StockTickScreen::vShowPopupMenu(bool bFull) {
    std::string s;
    vBuildPopupMenuText(s, bFull);
    // The handlers report a change of screen through their return value, and this method returns
    // nothing. Posting the key lets the resulting screen code reach the caller of the next key
    // pass instead of being lost here. A result of 0 posts nothing.
    const int32_t k = rStockTickServices().iRunPopMenu(s, bFull ? 0 : 16);
    // The chosen key is handled by the next key pass like a typed one.
    if (k != 0) bPostKey(k, 0);
}

// ---- linkage ----------------------------------------------------------------------

void C_StockTickScreen::vLoadLinkGroup() { bLoadLinkSettings(m_iLinkGroup); }

// Valid groups are -1, which the link-off key sets, and 0 to 9. Anything else is reset to group 0
// before it is saved, so 12 is stored as 0.
void C_StockTickScreen::vSaveLinkGroup() {
    if (m_iLinkGroup < -1 || m_iLinkGroup > 9) m_iLinkGroup = 0;
    bSaveLinkSettings(m_iLinkGroup);
}

void C_StockTickScreen::vBroadcastLinkage() {
    if (m_pShuttle) vBroadcastLinkedCommodity(*m_pShuttle);
}

// Accepts "走勢畫面,screen,text" or "走勢畫面,screen,id,text" and makes the named commodity current in the
// shuttle. It returns the screen code from the message if the commodity changed, otherwise -1. For
// "走勢畫面,144,X", where X resolves to a stock other than the current one, the result is 144; the
// same message again gives -1.
int32_t C_StockTickScreen::iTakeLinkageMessage(const std::string& sMessage) {
    m_vTokens = vSplitComma(sMessage);
    int32_t r = -1;
    int32_t iCode = 0;
    const size_t n = m_vTokens.size();
    if (m_pShuttle && (n == 3 || n == 4) && m_vTokens[0] == "走勢畫面" && bScreenCode(m_vTokens[1], iCode)) {
        I_StockTickServices& svc = rStockTickServices();
        if (n == 3) {
            T_CommodityLocator t;
            // A text that cannot be resolved, or that names the stock already current, leaves r at
            // -1, so a repeated message does not cause another change of screen.
            if (svc.bResolveLinkText(m_vTokens[2], t) && !(t == m_pShuttle->m_CurStock)) {
                m_pShuttle->iSetCurStockKey(t);
                r = iCode;
            }
        } else {
            int32_t iId = 0;
            // In the four-field form the third field is an id and follows the same rule as a
            // screen code: digits only, above zero. The id and its text are compared as a pair, so
            // a change in either one counts as a new commodity.
            if (bScreenCode(m_vTokens[2], iId) && svc.bResolveLinkId(iId, m_vTokens[3])) {
                const T_IdText tNow = m_pShuttle->GetCurId();
                if (tNow.iId != iId || tNow.sText != m_vTokens[3]) {
                    m_pShuttle->vSetCurId(T_IdText(iId, m_vTokens[3]));
                    r = iCode;
                }
            }
        }
    }
    // The mark is set for a refused or unchanged message as well, not just for one that moved the
    // shuttle.
    if (m_pShuttle) m_pShuttle->rLinkageMark() = 1;
    // The token list is a member used as scratch space and is emptied before leaving, so no fields
    // of this message remain for later code.
    m_vTokens.clear();
    return r;
}

// ---- page turning -------------------------------------------------------------------

void C_StockTickScreen::vSetPageCycleTime() {
    if (!m_tPageCycle.m_bLoaded) {
        bLoadPageCycleSettings(m_tPageCycle);
        m_tPageCycle.m_bLoaded = 1;
    }
    // The dialog edits a copy. When it returns false, the period in m_tPageCycle and the saved
    // settings both stay as they were.
    int32_t iPeriod = m_tPageCycle.m_iPeriod;
    if (!N_Quote::rQuoteBlockServices().bRunPageCycleDialog(iPeriod)) return;
    m_tPageCycle.m_iPeriod = iPeriod;
    bSavePageCycleSettings(m_tPageCycle);
    // Clearing the flag after the save makes the next call read the settings back from where they
    // were stored, rather than trusting the values in memory.
    m_tPageCycle.m_bLoaded = 0;
    m_tPageCycle.vStart();
}

// ---- the key pass -------------------------------------------------------------------

// The keys of the chart and its panels: the cursor, the scales, the overlays, the
// lower panel, the page turning.
int32_t C_StockTickScreen::iOnViewKey(int32_t k) {
    // Redraws the chart after an overlay or annotation change. The cursor line is drawn once
    // before the background and once after the ticks, and the notice and cursor info have their
    // own places in this order, so keep the calls in sequence.
    auto vRedrawChart = [&]() {
        vDrawCursorLine();
        vDrawChartBackground();
        vDrawAllTicks(1);
        vDrawTrialNotice();
        vDrawCursorLine();
        vDrawCursorInfo();
    };
    switch (k) {
    // No key was pressed. Taking it here keeps the value 0 from travelling through the other
    // handlers down to the layout scenario switch in iHandleKey.
    case 0: return -1;
    case KEY_BACKSPACE: {
        const bool bShown = m_abState[T_StockTickState::kCursorLine] != 0;
        // This must come before vCycleCursorMode, while the state still describes the line that is
        // on the screen.
        if (bShown) vDrawCursorLine();
        vCycleCursorMode();
        // The new cursor state is set aside and the byte held at 0 while the chart is redrawn, so
        // those calls see no cursor line. It is put back just before the line itself is drawn;
        // without that the mode chosen above would be lost.
        const uint8_t byCursor = m_abState[T_StockTickState::kCursorLine];
        m_abState[T_StockTickState::kCursorLine] = 0;
        vDrawChartBackground();
        vDrawVolumeScale();
        vDrawAllTicks(1);
        vDrawAllTicks(16);
        vDrawTrialNotice();
        m_abState[T_StockTickState::kCursorLine] = byCursor;
        vDrawCursorLine();
        vDrawCursorInfo();
        return -1;
    }
    case KEY_TAB: vCycleLowerPanelMode(); return -1;
    case KEY_UP:
    case KEY_DOWN: bScrollPriceVolumeList(k); return -1;
    case '+':
    case '-': iSetPriceScaleMode(k); return -1;
    case 'E':
    case 'e': {
        uint8_t& b = m_abState[T_StockTickState::kOrderView];
        // Steps 0, 1, 2 and back to 0. A stored value above 2 also falls back to 0.
        b = static_cast<uint8_t>(b >= 2 ? 0 : b + 1);
        vPlaceOrderPanel();
        vWriteState();
        return -1;
    }
    case 'L': {
        uint8_t& b = m_abState[T_StockTickState::kStripMode];
        // The cycle is 15, 12, 10, 8 and back to 15. Any odd value goes to 12, and an even value
        // outside the cycle goes to 15. The screen's own code is returned, so the new strip mode
        // is applied by entering the screen again rather than by a partial redraw.
        b = (b & 1) ? 12 : b == 12 ? 10 : b == 10 ? 8 : 15;
        return SCREEN_STOCK_TICK;
    }
    case 'W':
        // Four overlay states, 0 to 3, with 3 wrapping to 0. The state is changed before the
        // redraw, which would otherwise show the previous overlay.
        m_abState[T_StockTickState::kOverlay] = static_cast<uint8_t>((m_abState[T_StockTickState::kOverlay] + 1) % 4);
        vRedrawChart();
        vWriteState();
        return -1;
    case '\\':
        m_abState[T_StockTickState::kAnnotation] =
            static_cast<uint8_t>((m_abState[T_StockTickState::kAnnotation] + 1) % 3);
        vRedrawChart();
        vWriteState();
        return -1;
    case KEY_END:
    case KEY_HOME:
    case KEY_LEFT:
    case KEY_RIGHT:
    case KEY_SHIFT | KEY_LEFT:
    case KEY_SHIFT | KEY_RIGHT: vMoveCursor(k); return -1;
    case KEY_DEL: {
        m_tPageCycle.vToggle();
        // The switch is kept as a 16-bit value in two state bytes, low byte first, so an on value
        // of 1 is stored as 1 and 0. Both bytes are written after the toggle and before
        // vWriteState.
        const uint16_t w = static_cast<uint16_t>(m_tPageCycle.m_bOn);
        m_abState[T_StockTickState::kPageTurn] = static_cast<uint8_t>(w & 0xFF);
        m_abState[T_StockTickState::kPageTurn + 1] = static_cast<uint8_t>(w >> 8);
        N_Quote::rQuoteBlockServices().vShowMessage(m_tPageCycle.m_bOn ? "自動翻頁開啟" : "自動翻頁關閉", 1.0f);
        vWriteState();
        return -1;
    }
    case KEY_F1: vShowPopupMenu(true); return -1;
    case KEY_SHIFT | KEY_DEL: vSetPageCycleTime(); return -1;
    default: break;
    }
    return kKeyNotTaken;
}

// The mouse on the chart, the right panel and the frame.
int32_t C_StockTickScreen::iOnMouseKey(int32_t k) {
    // The comparisons are strict, so a click exactly on a border of the panel counts as outside
    // it.
    auto bInRightPanel = [&](int x, int y) {
        return x > m_iRightLeft && x < m_iRightRight && y > m_iPanelTop && y < m_iPanelBottom;
    };
    switch (k) {
    case MOUSE_LBUTTON_DOWN:
        if (bInRightPanel(m_iMouseX, m_iMouseY)) vCycleLowerPanelMode();
        return -1;
    case MOUSE_LBUTTON_DBLCLK: {
        // A single press already switches the lower panel, so a double click there does nothing
        // more and does not fall through to the day chart.
        if (bInRightPanel(m_iMouseX, m_iMouseY)) return -1;
        // A positive hit is returned as a screen code. The logo area is tested before the zero
        // hit, so a point matching both opens the F1 menu and not the news. A negative hit outside
        // the logo area opens the day chart.
        const int r = m_pFrame->iHitTest(m_iMouseX, m_iMouseY);
        if (r > 0) return r;
        if (N_Frame::iFindHotArea(m_tLogo.mAreas, m_iMouseX, m_iMouseY) == 0) return iHandleKey(KEY_F1);
        if (r == 0) return iHandleKey((KEY_CTRL | 'N'));
        return SCREEN_DAY_CHART;
    }
    case MOUSE_RBUTTON_DOWN: vShowPopupMenu(false); return -1;
    default: break;
    }
    return kKeyNotTaken;
}

// The keys that lead to another screen or to another stock on this one.
int32_t C_StockTickScreen::iOnScreenKey(int32_t k) {
    C_SHUTTLE* n = m_pShuttle;
    I_StockTickServices& svc = rStockTickServices();
    // Moves the shuttle by the given step and returns this screen's own code, so the screen is
    // entered again with the new stock. Without a shuttle, or when there is no move, it returns -1
    // and the screen stays as it is.
    auto iStep = [&](int32_t iStep) -> int32_t { return n && n->iNextStockInfo(iStep, 0) ? SCREEN_STOCK_TICK : -1; };
    switch (k) {
    case KEY_ENTER:
    case KEY_SPACE: return SCREEN_PRICE_VOLUME_DETAIL;
    case KEY_ESC:
        // The order decides where ESC leads when several return marks are set: sector quotes
        // first, then the fundamentals ranking, then the main quote screen. The sector return
        // needs both m_iViaCQ and the return mark.
        if (n && n->m_iViaCQ != 0 && n->rClassQuoReturn()) return SCREEN_SECTOR_QUOTES;
        if (n && n->rFundamentalsReturn()) return SCREEN_FUNDAMENTALS_RANKING;
        return SCREEN_QUOTE_MAIN;
    case '/':
    case '?': {
        T_CommodityLocator t;
        if (!n || !svc.bChooseOneStock(t)) return -1;
        n->iSetCurStockKey(t);
        return SCREEN_STOCK_TICK;
    }
    case 'O': return N_Quote::rQuoteBlockServices().bHasOptionRow(m_tStock.tKey) ? SCREEN_OPTION_QUOTATION : -1;
    case 'Z': {
        T_CommodityLocator t;
        int32_t iCategory = 0;
        const int32_t r = svc.iShowStockInfoPanel(m_tStock, t, iCategory);
        // After these two exits, 145 means a stock was chosen and t is used; 142 and 155 are
        // passed on as screen codes. Every other result is treated as a chosen category held in
        // iCategory.
        if (r < 0 || r == 64536) return -1;
        if (r == 145) {
            if (n) n->iSetCurStockKey(t);
            return SCREEN_STOCK_TICK;
        }
        if (r == 142 || r == 155) return r;
        if (n) {
            // The list type is 14 when the panel returned 14 and otherwise 6; the settings record
            // below must get the same pair of values. The two return marks are cleared because ESC
            // reads them, and a stale one would send the user back to sector quotes.
            n->rActive().m_iCategory = iCategory;
            n->iSetListType(r == 14 ? 14 : 6);
            n->m_iViaCQ = 0;
            n->rClassQuoReturn() = 0;
        }
        // The quote main screen builds its list from its settings record:
        // the sector goes there too, or 144 would show its old list.
        {
            C_ReadWrite_SCREEN rw;
            rw.bSetQuoType(static_cast<uint8_t>(r == 14 ? 14 : 6));
            rw.vSetHandle(iCategory);
            rw.bSaveSetting();
        }
        return SCREEN_QUOTE_MAIN;
    }
    case KEY_PGUP:
    case MOUSE_WHEEL_UP: return iStep(-1);
    case KEY_PGDN:
    case MOUSE_WHEEL_DOWN: return iStep(1);
    case KEY_F2: return SCREEN_MARKET_TREND;  // F2
    case KEY_F3: return iSelfSelectQuoteScreen();  // F3
    case KEY_F4: {  // F4: the listed stocks
        C_ReadWrite_SCREEN rw;
        rw.bSetQuoType(1);
        return SCREEN_QUOTE_MAIN;
    }
    case KEY_F5: return SCREEN_SECTOR_TREND;  // F5
    case KEY_F6: return SCREEN_MARKET_DETAIL;
    case KEY_F7: return SCREEN_WAVE_ANALYSIS;
    case KEY_F8: return SCREEN_DAY_CHART;
    case KEY_F9: return SCREEN_MINUTE_CHART;
    case KEY_F11: {  // F11: the stock's information page
        N_Frame::bRunStockDocViewer(0);
        // A pending layout reload is checked first and wins over any screen code found in the
        // shuttle.
        if (N_Frame::bLayoutReloadPending()) return SCREEN_LAYOUT_RELOAD;
        if (n) {
            const int32_t s = n->m_iScreenCode;
            // Just these codes are followed after the viewer closes. With 144 in the shuttle the
            // result is 144; with a code not listed, such as 143, control returns to the tick
            // screen.
            if (s == 101 || s == 142 || s == 144 || s == 147 || s == 150 || s == 172 || s == 173) return s;
        }
        return SCREEN_STOCK_TICK;
    }
    case KEY_SHIFT | KEY_F7:
    case KEY_CTRL | KEY_F7: {
        const int32_t r = iCallService("iPop2Main", 0, k == (KEY_SHIFT | KEY_F7) ? 1 : 0);
        // A result of 1 means enter this screen again. Any other value is passed out unchanged, so
        // it has to be a screen code or a value the caller accepts as staying.
        return r == 1 ? SCREEN_STOCK_TICK : r;
    }
    case KEY_CTRL | KEY_F5: return SCREEN_PRICE_VOLUME_TABLE;
    case KEY_CTRL | KEY_F6: return SCREEN_MULTI_CHART;
    case KEY_CTRL | KEY_F10: return SCREEN_INTERNATIONAL_QUOTE_LIST;
    case KEY_CTRL | KEY_F11: return SCREEN_STOCK_COMBINED_INFO;
    case KEY_ALT | KEY_F7: return SCREEN_INTERNATIONAL_INDICES;
    case K_SBL_TICKS: return SCREEN_BORROWING_DETAIL;
    case KEY_CLOSING: return SCREEN_START;
    case KEY_REDRAW: return SCREEN_STOCK_TICK;
    default: break;
    }
    return kKeyNotTaken;
}

// The boards, the web pages, the news, the self-select groups, the links and the
// trade-report queries.
int32_t C_StockTickScreen::iOnServiceKey(int32_t k) {
    C_SHUTTLE* n = m_pShuttle;
    I_StockTickServices& svc = rStockTickServices();
    switch (k) {
    case KEY_SHIFT | KEY_F1:
    case KEY_SHIFT | KEY_F2: {
        const T_Board* p = k == (KEY_SHIFT | KEY_F1) ? pExchangeBoard() : pEmergencyBoard();
        C_InfoPopup popup;
        // The board's fixed lines, never more than the popup's limit.
        popup.iShow(p ? reinterpret_cast<const char*>(p->ab) : "", 0, p ? kBoardRecords * kBoardRecordSize : 1, 0);
        popup.vClose();
        return -1;
    }
    case KEY_SHIFT | KEY_F11: {
        char sz[24] = {};
        // At most 16 bytes of the code are copied into the 24-byte buffer. That leaves 7 bytes
        // beside the terminator for bMakeDisplayCode, which may rewrite the text in place.
        std::snprintf(sz, sizeof sz, "%.16s", m_sCode.c_str());
        if (m_tStock.iGetKind() == 2) bMakeDisplayCode(sz, static_cast<int32_t>(sizeof sz));
        N_Quote::rQuoteBlockServices().vOpenBasicAnalysis(sz);
        return SCREEN_STOCK_TICK;
    }
    case KEY_CTRL | 'B':
        // The third reference is the market index again: asked for once.
        for (int i = 0; i < 2; ++i)
            if (m_abReference[i]) svc.vBackFillIndex(m_asReference[i], true);
        svc.vBackFillStock(m_tStock, true);
        return -1;
    case KEY_CTRL | 'I': N_Frame::bRunServiceKey(k); return SCREEN_STOCK_TICK;
    case KEY_CTRL | 'N':
        N_Frame::bRunServiceKey(k);
        vDrawScreenFrame();
        vUpdateTickScreen(true, false);
        return -1;
    case KEY_ALT | KEY_F10:
        // The shuttle is first pointed at the stock shown on this screen. If adding to the group
        // fails, the failure goes to the trace and the key still counts as handled.
        if (n) n->iSetCurStock(m_tStock.tKey.wKind(), m_tStock.tKey.wCode());
        if (!N_Quote::rQuoteBlockServices().bAddToUserStockGroup(m_tStock.tKey, -1))
            iBugOut(0, "[RT_Tick] 加入自選股群組失敗");
        return -1;
    case KEY_ALT | KEY_F11: {
        const int32_t r = N_Quote::rQuoteBlockServices().iRunStockNewsScreen(*n);
        if (r == 116) {
            // The layout switch is raised before the reload code is returned. Other results lead
            // to the start screen for 101 and back to this screen for the rest.
            N_Quote::rQuoteBlockServices().vRaiseLayoutSwitch();
            return SCREEN_LAYOUT_RELOAD;
        }
        return r == 101 ? SCREEN_START : SCREEN_STOCK_TICK;
    }
    case KEY_CTRL | KEY_ALT | KEY_F10: N_Frame::bRunServiceKey(k); return -1;
    case K_TICK_LINK_OFF: m_iLinkGroup = -1; vSaveLinkGroup(); return -1;
    case K_TEACHING: N_Frame::vOpenWebPage("雲梭星線上教學網頁", nullptr); return -1;
    case K_PRODUCT_FB: N_Frame::vOpenWebPage("產品交流FB", nullptr); return -1;
    case K_INVEST_NOTE: N_Frame::vOpenWebPage("投資筆記", nullptr); return -1;
    case 'T':
    case KEY_F12:
        // Two different refusals: with bUsedDeal off the key counts as not taken and can still
        // reach the layout scenario switch, while with the feature on but the query not permitted
        // the key is swallowed with -1. The two cases below follow the same pattern.
        if (!g_tConfig.bUsedDeal) break;
        return g_tConfig.bInquireDeal ? SCREEN_TRADE_REPORT : -1;
    case KEY_CTRL | KEY_F12:
        if (!g_tConfig.bUsedDeal) break;
        return g_tConfig.bInquireCash ? SCREEN_TRADE_REPORT_CASH : -1;
    case KEY_ALT | KEY_F12:
        if (!g_tConfig.bUsedDeal) break;
        return g_tConfig.bInquireGhr ? SCREEN_TRADE_REPORT_HOLDINGS : -1;
    default: break;
    }
    return kKeyNotTaken;
}

// Returns the code of the screen to go to, or -1 to stay. The four handlers are asked in turn and
// the first answer other than kKeyNotTaken ends the search, so a key added to an earlier handler
// hides the same key in a later one. What they all refuse falls to the ranges below.
int32_t C_StockTickScreen::iHandleKey(int32_t k) {
    for (const auto pfn : {&C_StockTickScreen::iOnViewKey, &C_StockTickScreen::iOnMouseKey, &C_StockTickScreen::iOnScreenKey, &C_StockTickScreen::iOnServiceKey})
        if (const int32_t r = (this->*pfn)(k); r != kKeyNotTaken) return r;
    C_SHUTTLE* n = m_pShuttle;
    if (k >= K_TICK_LINK_0 && k <= K_TICK_LINK_9) {
        m_iLinkGroup = k - K_TICK_LINK_0;
        vSaveLinkGroup();
        return -1;
    }
    if ((k >= (KEY_ALT | '1') && k <= (KEY_ALT | '6')) || k == (KEY_ALT | 'Q') || k == (KEY_ALT | 'X')) {
        vTraceDiagnostics(k);
        return -1;
    }
    if (k == '.' || (k >= '0' && k <= '9')) {
        if (!n) return -1;
        // The tick screen's own entry: a typed stock opens its tick screen, a
        // number that names no stock opens nothing.
        C_ShuttleKeyinNavigator nav(*n);
        int32_t r;
        {
            N_Frame::C_KeyinID box;
            r = box.iKeyIn(k, nav);
        }
        // 145 is announced to the linked screens when the screen ends.
        if (r > 0 && r != 145 && g_tConfig.bQuoControl) vBroadcastLinkage();
        return r > 0 ? r : -1;
    }
    // Keys nothing else takes may switch the layout scenario.
    if (N_Frame::bSwitchLayoutScenario(k)) return SCREEN_LAYOUT_RELOAD;
    return -1;
}

// ---- diagnostics (trace only) --------------------------------------------------------

void C_StockTickScreen::vTraceDiagnostics(int32_t k) {
    I_StockTickServices& svc = rStockTickServices();
    const int32_t n = svc.iTickCount();
    switch (k) {
    case KEY_ALT | '1':
        iBugOut(0, "=======測試從Working_Tick取出 Tick==========");
        // m_iLast is an index, so one is added to compare it with the tick count printed beside
        // it.
        iBugOut(0, "目前Count=[%d] TickCount[%d] OneTickNo[%d]", m_iLast + 1, n, n);
        for (int32_t i = 0; i < n; ++i) {
            const NTick::NKernel::T_ONETICK t = tTick(i);
            iBugOut(0, "[%d]:成交[%ld], 量[%ld]", i, static_cast<long>(t.lDeal), static_cast<long>(t.lVolume));
        }
        return;
    // Digit codes are consecutive, so adding 1 to Alt+1 gives Alt+2, and the cases below reach
    // Alt+5 the same way. iHandleKey's range from Alt+1 to Alt+6 depends on this too.
    case (KEY_ALT | '1') + 1:
        NTick::NKernel::vDumpTickManagers();
        return;
    case (KEY_ALT | '1') + 2: {
        // The day's small tick file of the stock, read only for a code of
        // letters and digits and only inside the data root.
        if (!bAlnumCode(m_sCode) || m_sCode.size() < 2) {
            iBugOut(0, "ID[%s] TickSize[0] File[]", m_sCode.c_str());
            return;
        }
        const N_Platform::T_LocalTime tNow = N_Platform::tGetLocalTime();
        char szPath[96];
        // For code 2330 with month 3 and day 5 the path is Tick/Stock/0305/2/3/2330. A code of 16
        // characters, the longest let through, makes 36 characters, well within the buffer.
        std::snprintf(szPath, sizeof szPath, "Tick/Stock/%02d%02d/%c/%c/%s", tNow.iMonth, tNow.iDay, m_sCode[0],
                      m_sCode[1], m_sCode.c_str());
        std::vector<NTick::NKernel::T_ONETICK> v;
        std::string sNative;
        // If the path cannot be mapped, nothing is read and the trace reports a size of 0.
        if (N_Platform::bOutsidePath(szPath, sNative)) {
            std::istringstream f;
            bOpenWholeNative(sNative, f);
            // The file is read as raw T_ONETICK records, so a change to that struct's layout would
            // misread existing files. An incomplete record at the end fails the read and is left
            // out.
            NTick::NKernel::T_ONETICK t{};
            while (f && f.read(reinterpret_cast<char*>(&t), sizeof t)) v.push_back(t);
        }
        iBugOut(0, "ID[%s] TickSize[%d] File[%s]", m_sCode.c_str(), static_cast<int>(v.size()), szPath);
        for (size_t i = 0; i < v.size(); ++i)
            iBugOut(0, "TickCount[%d] 成交[%ld], 量[%ld]", static_cast<int>(i), static_cast<long>(v[i].lDeal),
                    static_cast<long>(v[i].lVolume));
        return;
    }
    case (KEY_ALT | '1') + 3:
        iBugOut(0, "===========測試 TickQueue Size===============");
        NTick::NKernel::vDumpTickManagers();
        iBugOut(0, "=============================================");
        return;
    case (KEY_ALT | '1') + 4:
        iBugOut(0, "Show CacheManager Map----->");
        iBugOut(0, "<-----Show CacheManager Map");
        return;
    case KEY_ALT | '6':
        iBugOut(0, "Show Flag----->");
        iBugOut(0, "last[%d] first-shown[%d] last-shown[%d]", m_iLast, m_iTickFirstShown, m_iTickLastShown);
        iBugOut(0, "<-----Show Flag");
        return;
    case KEY_ALT | 'Q': rTickReqManger().vDebugDump(); return;
    case KEY_ALT | 'X': {
        // Running volume-weighted average over the valid ticks. With 2 units at 100 and then 1 at
        // 103, the sums are 200 and 303 and the averages 100 and 101.
        double dSum = 0, dVolume = 0;
        for (int32_t i = 0; i < n; ++i) {
            const NTick::NKernel::T_ONETICK t = tTick(i);
            if (!bTickValid(t)) continue;
            // The price is converted before multiplying, so the product is formed in double and
            // cannot overflow an integer type.
            dSum += static_cast<double>(t.lDeal) * t.lVolume;
            dVolume += t.lVolume;
            // The index printed is the tick's own position, so numbers are missing where an
            // invalid tick was skipped. While the volume is still 0 the average is traced as 0.0
            // instead of dividing.
            iBugOut(0, "股票走勢圖Tick[%d]:價:%f, 均價:%f, 成交量:%f", i, static_cast<double>(t.lDeal),
                    dVolume > 0 ? dSum / dVolume : 0.0, static_cast<double>(t.lVolume));
        }
        return;
    }
    default: return;
    }
}
