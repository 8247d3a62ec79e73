// The keys of the international indices screen that lead to other
// subsystems: the menus, the pages and viewers, the choosers and the keys
// every overview screen shares.
#include "decode/MarketStats.h"
#include "display/InfoPopup.h"
#include "foundation/KeyCode.h"
#include "frame/LayoutScenario.h"
#include "frame/PopMenuWindow.h"
#include "frame/StockPageHelpers.h"
#include "frame/WebPages.h"
#include "frame/ServiceKeys.h"
#include "lists/Shuttle.h"
#include "screens/overview/AbroadIndex.h"
#include "screens/quote/QuoteBlockServices.h"
#include "screens/tick/StockTickServices.h"
#include "screens/tick/TickScreenCommon.h"
#include "shell/ScreenCodes.h"
#include "shell/ScreenEntries.h"

namespace N_Overview {

namespace {

constexpr int kOwnCode = C_Abroad_Index::kOwnCode;

// Keeps no state of its own; each call works on its arguments and on the shared frame, quote and
// tick services.
class C_ProgramServices : public I_AbroadIndexServices {
public:
    // Gives 0 when bRun reports false, so 0 cannot serve as the key code of a menu row.
    int iRunMenu(const std::string& sText) override {
        N_PopMenu::T_PopMenuCall call(sText);
        if (!call.bRun(2, 0, nullptr)) return 0;
        return call.m_iKeyCode;
    }
    std::string sRunContextMenu(const std::string& sText, int x, int y) override {
        N_PopMenu::T_PopMenuHolder h;
        h.m_pWindow->m_tReader.bParse(sText);
        return N_PopMenu::sShowPopupMenu(h, x, y, sText);
    }
    // The same call as iRunMenu, but it hands back the return text; an empty string stands for a
    // false bRun.
    std::string sRunChooser(const std::string& sText) override {
        N_PopMenu::T_PopMenuCall call(sText);
        if (!call.bRun(2, 0, nullptr)) return std::string();
        return call.m_sReturn;
    }
    // -2 tells the caller that the key is not handled here, -1 that it was dealt with and names no
    // screen; other values are passed on as screen codes. n may be null, so the keys that need it
    // test it first.
    int iServiceKey(int k, C_SHUTTLE* n) override {
        switch (k) {
        case KEY_F3: return iSelfSelectQuoteScreen();  // F3
        case '/':
        case '?': {
            T_CommodityLocator t;
            // The null test comes first, so without a shuttle the chooser is not opened at all.
            if (!n || !rStockTickServices().bChooseOneStock(t)) return -1;
            n->iSetCurStockKey(t);
            return SCREEN_STOCK_TICK;
        }
        case KEY_F11: {  // F11
            N_Frame::bRunStockDocViewer(1);
            // Tested before the shuttle's code, so a pending layout reload wins over it.
            if (N_Frame::bLayoutReloadPending()) return SCREEN_LAYOUT_RELOAD;
            // A shuttle code of 142 is returned as 142; one outside the list, such as 143, ends in
            // this screen's own code.
            if (n)
                for (int c : {101, 142, 144, 147, 150, 172, 173})
                    if (n->m_iScreenCode == c) return c;
            return kOwnCode;
        }
        case KEY_ALT | KEY_F11: {  // A_F11
            if (!n) return kOwnCode;
            const int32_t r = N_Quote::rQuoteBlockServices().iRunStockNewsScreen(*n);
            if (r == 116) {
                N_Quote::rQuoteBlockServices().vRaiseLayoutSwitch();
                return SCREEN_LAYOUT_RELOAD;
            }
            return r == 101 ? SCREEN_START : kOwnCode;
        }
        case KEY_SHIFT | KEY_F1:
        case KEY_SHIFT | KEY_F2: {  // S_F1, S_F2: at most the board's 24800 bytes
            const T_Board* p = k == (KEY_SHIFT | KEY_F1) ? pExchangeBoard() : pEmergencyBoard();
            C_InfoPopup popup;
            // Without a board the popup gets an empty string and length 1, which covers just the
            // terminator.
            popup.iShow(p ? reinterpret_cast<const char*>(p->ab) : "", 0, p ? kBoardRecords * kBoardRecordSize : 1, 0);
            popup.vClose();
            return -1;
        }
        case KEY_SHIFT | KEY_F7:
        case KEY_CTRL | KEY_F7: {  // S_F7 (雪鴞, kind 1), C_F7 (鐵衛, kind 0)
            const int32_t r = iCallService("iPop2Main", 0, k == (KEY_SHIFT | KEY_F7) ? 1 : 0);
            // 1 is turned into this screen's code; other results go out unchanged.
            return r == 1 ? kOwnCode : r;
        }
        case KEY_SHIFT | KEY_F11:  // S_F11
            N_Frame::vOpenWebPage("基本分析", "");
            return kOwnCode;
        case KEY_CTRL | 'I': N_Frame::bRunServiceKey(k); return kOwnCode;
        case KEY_CTRL | 'N': N_Frame::bRunServiceKey(k); return kOwnCode;
        case KEY_CTRL | KEY_ALT | KEY_F10: N_Frame::bRunServiceKey(k); return -1;  // CA_F10
        default: break;
        }
        if (N_Frame::bSwitchLayoutScenario(k)) return SCREEN_LAYOUT_RELOAD;
        if (k == '.' || (k >= '0' && k <= '9')) {
            if (!n) return -1;
            int32_t iKind = 0;
            const int32_t r = N_Quote::rQuoteBlockServices().iKeyInCommodity(k, *n, iKind);
            // Zero and negative results both become -1, so a negative result cannot be mistaken
            // for the -2 of a key not handled.
            return r > 0 ? r : -1;
        }
        return -2;
    }
};

C_ProgramServices g_services;

}  // namespace

// The object is static and lives until the program ends; callers must not delete it.
I_AbroadIndexServices* pProgramAbroadIndexServices() { return &g_services; }

}  // namespace N_Overview
