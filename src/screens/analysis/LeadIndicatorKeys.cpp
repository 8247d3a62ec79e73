// The keys of the market trend screen that lead to other subsystems: the
// menus, the pages and viewers, the choosers and the keys every overview
// screen shares.
#include "decode/MarketStats.h"
#include "display/InfoPopup.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/KeyNameTable.h"
#include "frame/FunctionMenus.h"
#include "frame/KeyinID.h"
#include "frame/LayoutScenario.h"
#include "frame/PopMenuWindow.h"
#include "frame/StockPageHelpers.h"
#include "frame/WebPages.h"
#include "frame/ServiceKeys.h"
#include "lists/Shuttle.h"
#include "screens/analysis/LeadIndicatorScreen.h"
#include "screens/quote/QuoteBlockServices.h"
#include "screens/quote/ShuttleKeyinNavigator.h"
#include "screens/quote/ReadWriteScreen.h"
#include "screens/tick/StockTickServices.h"
#include "screens/tick/TickScreenCommon.h"
#include "shell/ScreenCodes.h"
#include "shell/ScreenEntries.h"

namespace N_Analysis {

namespace {

// Carries out the keys that take the trend screen elsewhere: menus, viewers, choosers and typed
// stock codes. The key methods answer with a screen code to go to, -1 when there is nothing to
// open, and iServiceKeyOn adds -2 for a key it has no case for. Callers reach the object through
// rLeadIndicatorKeys, which prefers the one installed by vSetLeadIndicatorKeys over the built-in
// g_keys. vPostMenuChoice runs a menu through the same interface and posts the chosen key to the
// input queue, so a menu choice arrives as a keystroke would.
class C_ProgramKeys : public I_LeadIndicatorKeys {
public:
    int iRunMenu(const std::string& sText) override {
        N_PopMenu::T_PopMenuCall call(sText);
        // A menu that does not run to a choice gives 0, which vPostMenuChoice takes as nothing to
        // post.
        if (!call.bRun(2, 0, nullptr)) return 0;
        return call.m_iKeyCode;
    }
    std::string sRunContextMenu(const std::string& sText, int x, int y) override {
        N_PopMenu::T_PopMenuHolder h;
        h.m_pWindow->m_tReader.bParse(sText);
        return N_PopMenu::sShowPopupMenu(h, x, y, sText);
    }
    void vRunSourceMenu(int& iValue) override {
        // The menu changes its argument in place, so the value goes in and comes back through an
        // int32_t of its own.
        int32_t v = iValue;
        N_Frame::iMenuMarketWithFunds(v);
        iValue = v;
    }
    int iCommonKey(int k, C_SHUTTLE* n) override {
        switch (k) {
        case KEY_F3: return iSelfSelectQuoteScreen();  // F3
        case KEY_F4: {                                 // F4
            C_ReadWrite_SCREEN rw;
            rw.bSetQuoType(1);
            return SCREEN_QUOTE_MAIN;
        }
        case KEY_F5: return SCREEN_SECTOR_TREND;
        case KEY_F6: return SCREEN_MARKET_DETAIL;
        case KEY_F7: return SCREEN_WAVE_ANALYSIS;
        case KEY_ALT | KEY_F7: return SCREEN_INTERNATIONAL_INDICES;  // A_F7
        case KEY_CTRL | KEY_ALT | KEY_F10: N_Frame::bRunServiceKey(k); return -1;
        default: break;
        }
        // The first character is handed on to the entry box as k, so it is not lost. Digits and
        // the point never reach the layout switch below.
        if (k == '.' || (k >= '0' && k <= '9')) {
            if (!n) return -1;
            // The shared typed-code entry: a typed stock opens its tick screen,
            // a number that names no stock (a user-sector number too) nothing.
            C_ShuttleKeyinNavigator nav(*n);
            int32_t r;
            {
                // The inner block ends the box before the result is looked at, while nav, which
                // the box works with, outlives it.
                N_Frame::C_KeyinID box;
                r = box.iKeyIn(k, nav);
            }
            return r > 0 ? r : -1;
        }
        if (N_Frame::bSwitchLayoutScenario(k)) return SCREEN_LAYOUT_RELOAD;
        return -1;
    }
    int iServiceKey(int k, C_SHUTTLE* n) override { return iServiceKeyOn(k, n, 142); }
    int iServiceKeyOn(int k, C_SHUTTLE* n, int iOwn) override {
        I_StockTickServices& svc = rStockTickServices();
        switch (k) {
        case KEY_F11: {  // F11
            N_Frame::bRunStockDocViewer(1);
            // Asked only after the viewer has returned; a pending layout reload wins over the
            // choice of screen code below.
            if (N_Frame::bLayoutReloadPending()) return SCREEN_LAYOUT_RELOAD;
            // The shuttle's own screen code is returned if it is listed, so 147 gives 147; with
            // another code, or no shuttle, the answer is iOwn.
            if (n)
                for (int c : {101, 142, 144, 147, 150, 172, 173})
                    if (n->m_iScreenCode == c) return c;
            return iOwn;
        }
        case KEY_ALT | KEY_F11: {  // A_F11
            if (!n) return iOwn;
            const int32_t r = N_Quote::rQuoteBlockServices().iRunStockNewsScreen(*n);
            if (r == 116) {
                N_Quote::rQuoteBlockServices().vRaiseLayoutSwitch();
                return SCREEN_LAYOUT_RELOAD;
            }
            return r == 101 ? SCREEN_START : iOwn;
        }
        case KEY_SHIFT | KEY_F1:
        case KEY_SHIFT | KEY_F2: {  // S_F1, S_F2: at most the board's 24800 bytes
            const T_Board* p = k == (KEY_SHIFT | KEY_F1) ? pExchangeBoard() : pEmergencyBoard();
            C_InfoPopup popup;
            // Without a board the text is empty and the length 1, which covers just its
            // terminator.
            popup.iShow(p ? reinterpret_cast<const char*>(p->ab) : "", 0, p ? kBoardRecords * kBoardRecordSize : 1, 0);
            popup.vClose();
            return -1;
        }
        case KEY_SHIFT | KEY_F7:
        case KEY_CTRL | KEY_F7: {  // S_F7, C_F7
            const int32_t r = iCallService("iPop2Main", 0, k == (KEY_SHIFT | KEY_F7) ? 1 : 0);
            // A result of 1 means staying on iOwn; other results go to the caller unchanged.
            return r == 1 ? iOwn : r;
        }
        case KEY_SHIFT | KEY_F11:  // S_F11
            N_Frame::vOpenWebPage("大盤分析", "tse01");
            return iOwn;
        case KEY_CTRL | 'I': N_Frame::bRunServiceKey(k); return iOwn;
        case KEY_CTRL | 'N': N_Frame::bRunServiceKey(k); return iOwn;
        case 'Z': {
            if (!n) return -1;
            T_CommodityLocator tChosen;
            int32_t iCategory = 0;
            const int32_t r = svc.iShowStockInfoPanel(n->m_CurStock, tChosen, iCategory);
            if (r == 145) {
                // The chosen stock is stored in the shuttle before the tick screen's code is
                // returned, so it is already current when that screen opens.
                n->iSetCurStockKey(tChosen);
                return SCREEN_STOCK_TICK;
            }
            return r == 155 ? SCREEN_RELATED_WARRANTS : -1;
        }
        case '/':
        case '?': {
            T_CommodityLocator t;
            // The null test comes first, so without a shuttle the chooser does not open at all.
            if (!n || !svc.bChooseOneStock(t)) return -1;
            n->iSetCurStockKey(t);
            return SCREEN_STOCK_TICK;
        }
        default: return -2;
        }
    }
};

C_ProgramKeys g_keys;
std::atomic<I_LeadIndicatorKeys*> g_pKeys{nullptr};

}  // namespace

I_LeadIndicatorKeys& rLeadIndicatorKeys() {
    // Loaded once, so the pointer tested is the pointer used even if another thread stores a new
    // one in between.
    I_LeadIndicatorKeys* p = g_pKeys.load();
    return p ? *p : g_keys;
}

// Null brings g_keys back. The pointer is not owned: the object must live for as long as it is
// installed.
void vSetLeadIndicatorKeys(I_LeadIndicatorKeys* p) { g_pKeys.store(p); }

void vPostMenuChoice(const std::string& sMenu, bool bAtMouse, int x, int y) {
    I_LeadIndicatorKeys& keys = rLeadIndicatorKeys();
    if (!bAtMouse) {
        if (const int c = keys.iRunMenu(sMenu); c != 0) bPostKey(c, 0);
        return;
    }
    std::string s;
    // This answer asks for the menu again, so it is reopened at the same place until another
    // answer comes.
    do {
        s = keys.sRunContextMenu(sMenu, x, y);
    } while (s == "重新顯示選單");
    // An empty answer posts nothing, and neither does a name without a positive code or the right
    // button press.
    if (const int c = s.empty() ? 0 : iKeyNameToCodeSafe(s.c_str()); c > 0 && c != MOUSE_RBUTTON_DOWN) bPostKey(c, 0);
}

}  // namespace N_Analysis
