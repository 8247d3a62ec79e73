// The keys, menus, mouse actions and linkage of the spread quote list (476).
#include "screens/derivatives/SpreadQuoteScreen.h"
#include "screens/derivatives/SpreadMenuRows.h"

#include "decode/MarketStats.h"
#include "display/FontSizeDialog.h"
#include "display/InfoPopup.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "foundation/BugOut.h"
#include "frame/ServiceKeys.h"
#include "frame/LayoutScenario.h"
#include "frame/MainMenu.h"
#include "frame/PopMenuWindow.h"
#include "frame/StockPageHelpers.h"
#include "frame/WebPages.h"
#include "gui/GridViewEntity.h"
#include "lists/Shuttle.h"
#include "lists/StockList.h"
#include "screens/derivatives/SpreadQuoteData.h"
#include "screens/quote/QuoteBase.h"
#include "screens/quote/QuoteBlockServices.h"
#include "shell/ScreenCodes.h"
#include "shell/ScreenEntries.h"

#include <cstdio>

namespace N_SpreadQuote {

using N_GUI::N_Controls::C_GridViewEntity;

namespace {

// Null until vSetSpreadMenuRunner sets it; iRunMenu then falls back to iShowMenu.
PFN_RunSpreadMenu g_pfnMenu = nullptr;

// Returns the key code of the chosen row, or 0 when bRun reports false, which iRunMenu takes as
// nothing to post.
int32_t iShowMenu(const std::string& sText, int iPlacement) {
    N_PopMenu::T_PopMenuCall call(sText);
    return call.bRun(iPlacement, 0, nullptr) ? call.m_iKeyCode : 0;
}

// Keys that store a quote type and lead to a screen; a futures word of 0 or
// 1 is set in the navigator first (-1: left alone).
struct T_TypeKey {
    int32_t iKey, iType, iScreen, iFutures;
};
// Key 1173, for example, sets m_iFutMode to 1, saves quote type 46 and leads to screen 144; key
// 147 saves type 1 and leaves m_iFutMode alone.
const T_TypeKey kTypeKeys[] = {{147, 1, 144, -1},   {403, 35, 144, -1}, {592, 47, 144, -1}, {657, 12, 421, -1},
                               {658, 3, 144, -1},   {663, 16, 471, -1}, {665, 23, 491, -1}, {1169, 4, 144, 0},
                               {1170, 2, 144, -1},  {1172, 48, 144, -1}, {1173, 46, 144, 1}, {1175, 14, 144, -1}};

// Keys that only lead to a screen.
struct T_ScreenKey {
    int32_t iKey, iScreen;
};
// Unlike the type keys, these leave without saving the quote record.
const T_ScreenKey kScreenKeys[] = {{145, 142}, {148, 147}, {149, 148}, {150, 150}, {1174, 153}};

using namespace N_SpreadMenus;
constexpr T_HelpMenuRow kSep = N_Frame::oHelpSeparator("\t", N_Frame::E_HelpMenuRow::Separator, 0, "\n");

// Each oSub needs its closing kEnd; kProductsMenu brings its own, so none follows it here. Only
// the first sub-menu leads with a line break, to part it from the menu's head.
const T_HelpMenuRow kFullMenu[] = {
    oSub("主畫面", "\n"),
    oItem("ESC", "返回"),
    oItem("ENTER", "個股走勢圖"),
    oItem("F2", "大盤走勢"),
    oItem("F5", "九/十九大類股走勢"),
    oItem("F6", "大盤分時明細"),
    oItem("F7", "潮汐分析"),
    kEnd,
    oSub("商品報價"),
    oItem("F3", "自選股票報價"),
    oItem("F4", "上市股票報價"),
    oItem("A_F3", "上櫃股票報價"),
    oItem("S_F4", "上市櫃股票報價"),
    oItem("C_F2", "興櫃股票報價"),
    oItem("C_F3", "權證綜合報價"),
    oItem("A_F2", "指數期貨報價"),
    oItem("A_F6", "個股期貨報價"),
    oItem("A_F8", "股票選檡權報價"),
    oItem("C_F8", "國際商品報價"),
    oItem("A_F7", "國際重要指數"),
    oItem("C_F10", "國際指數報價"),
    oItem("C_P", "ETF股報價"),
    oItem("A_F5", "類股報價"),
    kEnd,
    oSub("特別報價"),
    oItem("TAB", "全半報價畫面切換"),
    kEnd,
    oSub("設定"),
    oItem("U", "報價字型設定"),
    oItem("L", "指數及新聞列切換"),
    oItem("C_LEFT", "報價項目向左移動", "C_←"),
    oItem("C_RIGHT", "報價項目向右移動", "C_→"),
    oItem("SPACE", "依選擇項目排序"),
    kEnd,
    oSub("重要資訊"),
    oItem("C_N", "即時新聞總覽"),
    oItem("S_F1", "交易所公告"),
    oItem("S_F2", "交易所緊急公告"),
    kEnd,
    N_Frame::oHelpRows(kProductsMenu),
};

// A flat list without sub-menus, so the first item itself carries the line break after the head,
// in "\n\t", and no kEnd appears.
const T_HelpMenuRow kShortMenu[] = {
    oItem("ESC", "返回", nullptr, 0, "\n\t"),
    oItem("F2", "大盤走勢"),
    oItem("F3", "自選股票報價"),
    oItem("F4", "上市股票報價"),
    oItem("F5", "九/十九大類股走勢"),
    oItem("F6", "大盤分時明細"),
    oItem("F7", "潮汐分析圖"),
    oItem("A_F2", "台指期價報價"),
    oItem("A_F3", "上櫃股票報價"),
    oItem("A_F8", "股票選擇權報價"),
    oItem("C_F2", "興櫃報價"),
    oItem("C_F3", "權證綜合報價"),
    oItem("C_F8", "國際商品報價"),
    oItem("C_F10", "國際指數報價"),
    oItem("A_F7", "國際重要指數"),
    kSep,
    oItem("C_N", "即時新聞總覽"),
    oItem("S_F1", "交易所公告"),
    oItem("S_F2", "交易所緊急公告"),
    oItem("L", "指數及新聞列切換"),
    oItem("U", "報價字型切換"),
};

}  // namespace

// Passing null brings the built-in pop-up menu back.
void vSetSpreadMenuRunner(PFN_RunSpreadMenu pfn) { g_pfnMenu = pfn; }

void C_SpreadQuoteScreen::sBuildMenu(std::string& sText, bool bFull) const {
    // The two tables differ in length and so in type; the span casts give both branches of the
    // conditional one common type.
    sText = N_Frame::sHelpMenuText(bFull ? std::span<const T_HelpMenuRow>(kFullMenu) : std::span<const T_HelpMenuRow>(kShortMenu),
                                   false);
}

// The choice is posted as a key rather than acted on here, so a menu row and the matching
// keystroke take the same path. The result is always 0: the menu itself never changes the screen,
// only the posted key may.
int32_t C_SpreadQuoteScreen::iRunMenu(bool bFull, int iPlacement) {
    std::string s;
    sBuildMenu(s, bFull);
    const int32_t k = (g_pfnMenu ? g_pfnMenu : iShowMenu)(s, iPlacement);
    if (k != 0) bPostKey(k, 0);
    return 0;
}

// Opens the chart for the row under the cursor. The navigator's current stock is set to the row's
// key before the screen code is returned, since the list's own cursor is not passed on. Without a
// row the result is 0 and the screen stays.
int32_t C_SpreadQuoteScreen::iEnter() {
    m_oRecord.bReadSetting();
    T_StockInfoKeys k;
    if (!bCursorKey(k)) return 0;
    if (m_pNavigator) {
        T_CommodityLocator loc;
        loc.vSetKey(k);
        m_pNavigator->iSetCurStockKey(loc);
    }
    vSaveQuoteRecord(18);
    iBugOut(0, "[價差報價]第%d列[%s]走勢", static_cast<int>(iCursorRow()) + 1, T_StockInfoKeys::sKeyText(k).c_str());
    return SCREEN_SPREAD_TICK_CHART;
}

// Hands the first typed character to the shared code entry and turns its result into a screen
// code. Results of 0 or less keep the screen, 301 to 400 name a user sector, and other positive
// values are returned as they are.
int32_t C_SpreadQuoteScreen::iTypedCode(int32_t iKey) {
    T_StockInfoKeys k;
    if (!bCursorKey(k) || !m_pNavigator) return 0;
    int32_t iKind = 0;
    // The code is read beside the row's contract, not the navigator's stock.
    int32_t r = N_Quote::rQuoteBlockServices().iKeyInCommodity(iKey, *m_pNavigator, iKind, k);
    int32_t iType = 18;
    if (r >= 301 && r <= 400) {
        // A user sector: its file becomes the navigator's list (kind 33).
        const int32_t n = r - 301;
        C_StockList& l = m_pNavigator->rActive();
        // The list is emptied before loading and its index reset to 0, so no entry or position of
        // the former list remains in the navigator's active list.
        l.vClear();
        char sz[32];
        std::snprintf(sz, sizeof sz, "KINDST%d.DAT", static_cast<int>(n));
        l.bLoadFile(sz, true);
        l.m_iCurIndex = 0;
        l.m_iCategory = n;
        l.m_iListType = 33;
        iType = 33;
        r = 144;
    }
    // Tested before the broadcast and the save, so an entry that led nowhere leaves the link and
    // the quote record untouched.
    if (r <= 0) return 0;
    vBroadcastLink();
    vSaveQuoteRecord(iType);
    return r;
}

// Returns the screen to go to, or 0 to stay. The two key tables are searched first, then digits
// and the point start a code entry, and only the rest reaches the switch; a key added to a table
// therefore hides a case of the same value below.
int32_t C_SpreadQuoteScreen::iOnKey(const N_GUI::T_GuiEvent& ev) {
    if (ev.iKind != N_GUI::GUI_EVENT_KEY) return 0;
    const int32_t k = ev.iCode;
    for (const T_ScreenKey& s : kScreenKeys)
        if (s.iKey == k) return s.iScreen;
    for (const T_TypeKey& t : kTypeKeys)
        if (t.iKey == k) {
            // The futures word is stored before the record is saved and the screen left; -1 fails
            // this test and keeps the present mode.
            if (t.iFutures >= 0 && m_pNavigator) m_pNavigator->m_iFutMode = t.iFutures;
            vSaveQuoteRecord(t.iType);
            return t.iScreen;
        }
    if (k == '.' || (k >= '0' && k <= '9')) return iTypedCode(k);
    C_GridViewEntity* e = m_pEntity.get();
    switch (k) {
    case 9:
        // Switches between one and two blocks; any count other than 1 goes back to 1.
        if (e) e->vSetAttribute("區塊數量", e->iGetAttribute("區塊數量") == 1 ? 2 : 1);
        vDraw();
        return 0;
    case KEY_ENTER: return iEnter();
    case KEY_ESC:
    case KEY_CLOSING: vSaveQuoteRecord(18); return SCREEN_START;
    case 'L':
        // Steps through 0 to 5 and wraps, so 5 is followed by 0. The new mode is set before the
        // record is saved.
        m_iLowerMode = (m_iLowerMode + 1) % 6;
        vSaveQuoteRecord(18);
        return SCREEN_SPREAD_QUOTE_LIST;
    case 'U':
        // A result of 0 from the dialog leaves the grid as it is; otherwise the size is read
        // afresh from iQuoteFontSize, not taken from the dialog's result.
        if (iRunFontSizeDialog(5, 2, 0) == 0) return 0;
        if (e) e->vSetAttribute("字型大小", N_Quote::iQuoteFontSize());
        return SCREEN_SPREAD_QUOTE_LIST;
    case KEY_F1: return iRunMenu(true, 2);
    case KEY_F3: {
        // F3: the self-selected list named by the window's record.
        m_oRecord.bReadSetting();
        const int iType = N_Frame::iSelectUserStockList(m_oRecord.iGetUserStockItem());
        vSaveQuoteRecord(iType);
        return SCREEN_QUOTE_MAIN;
    }
    case KEY_SHIFT | KEY_F1:
    case KEY_SHIFT | KEY_F2: {
        // Both keys share the popup and differ only in the board. Without a board an empty text is
        // shown, its length of 1 covering just the terminator.
        const T_Board* pBoard = k == (KEY_SHIFT | KEY_F1) ? pExchangeBoard() : pEmergencyBoard();
        C_InfoPopup popup;
        popup.iShow(pBoard ? reinterpret_cast<const char*>(pBoard->ab) : "", 0,
                    pBoard ? kBoardRecords * kBoardRecordSize : 1, 0);
        popup.vClose();
        return SCREEN_SPREAD_QUOTE_LIST;
    }
    case KEY_CTRL | 'N':
        N_Frame::bRunServiceKey(k);
        // The layout is recomputed before drawing, so the list is drawn into its current areas
        // once the service key returns.
        vRelayout();
        vDraw();
        return 0;
    case KEY_ALT | 'Z': vDebugResetColumns(); return 0;
    case 50543: N_Frame::vSaveLinkChannel(-1); return 0;
    case 54017: N_Frame::vOpenWebPage("雲梭星線上教學網頁", nullptr); return 0;
    case 54018: N_Frame::vOpenWebPage("產品交流FB", nullptr); return 0;
    case 54019: N_Frame::vOpenWebPage("投資筆記", nullptr); return 0;
    default: break;
    }
    // Ten consecutive codes map to channels 0 to 9, so 50546 saves channel 2; 50543 above saves
    // -1.
    if (k >= 50544 && k <= 50553) {
        N_Frame::vSaveLinkChannel(k - 50544);
        return 0;
    }
    return 0;
}

// Returns a screen code or 0 like iOnKey. A double click is offered to the frame first and counts
// for the grid only when the frame's hit test is negative.
int32_t C_SpreadQuoteScreen::iOnMouse(const N_GUI::T_GuiEvent& ev) {
    if (ev.iKind != N_GUI::GUI_EVENT_MOUSE) return 0;
    switch (ev.iCode) {
    case MOUSE_LBUTTON_DBLCLK: {
        const int h = m_oFrame.iHitTest(ev.iX, ev.iY);
        // A positive hit is itself the screen code to go to, 0 runs the Ctrl+N service key, and a
        // negative one falls through to the grid.
        if (h > 0) {
            vSaveQuoteRecord(18);
            return h;
        }
        if (h == 0) {
            N_Frame::bRunServiceKey(KEY_CTRL | 'N');
            return SCREEN_SPREAD_QUOTE_LIST;
        }
        // The grid has handled the double click already: a header raised the column event.
        if (m_iHeaderEvent == 1) {
            // Cleared before the menu runs; a value left standing would make the next double click
            // on a row count as one on the header.
            m_iHeaderEvent = 0;
            return iRunMenu(true, 2);
        }
        // With no header event pending the click counts as Enter on the cursor row; other values
        // are only cleared.
        if (m_iHeaderEvent == 0) return iEnter();
        m_iHeaderEvent = 0;
        return 0;
    }
    case MOUSE_RBUTTON_DOWN:
        iRunMenu(false, 1);
        // Sent once the menu has closed, whether or not a row was chosen.
        vBroadcastLink();
        return 0;
    case MOUSE_LBUTTON_DOWN: vBroadcastLink(); return 0;
    default: return 0;
    }
}

// Sends the key text of the row under the cursor to linked windows; without such a row nothing is
// sent.
void C_SpreadQuoteScreen::vBroadcastLink() {
    T_StockInfoKeys k;
    if (!bCursorKey(k)) return;
    N_Frame::vSendQuoteLinkage(477, T_StockInfoKeys::sKeyText(k));
}

void C_SpreadQuoteScreen::vDebugResetColumns() {
    iBugOut(0, "Test2[%s]", "RealTime\\Quo_Sprd");
    // The columns are set up again before the redraw, which would otherwise still show the old
    // ones.
    vSetupColumns();
    vDraw();
}

}  // namespace N_SpreadQuote
