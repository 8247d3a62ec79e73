// The keys of the international-finance board that lead to other
// subsystems: the menus, the dialogs, the announcements, the web pages, the
// news viewer, the market menu and the typed-code entry.
#include "decode/MarketStats.h"
#include "display/FontSizeDialog.h"
#include "display/InfoPopup.h"
#include "display/KeyNameTable.h"
#include "frame/FunctionMenus.h"
#include "frame/PopMenuWindow.h"
#include "frame/StockPageHelpers.h"
#include "frame/TitleItemDialog.h"
#include "frame/WebPages.h"
#include "lists/Shuttle.h"
#include "screens/overview/IndexesBoard.h"
#include "screens/quote/QuoteBlockServices.h"
#include "shell/ScreenEntries.h"
#include "foundation/KeyCode.h"
#include "frame/ServiceKeys.h"

#include <atomic>

namespace N_Overview {

namespace {

// Holds no state, so a single instance can stand behind the interface; where a called function
// answers with an int, the bool is that int compared with 0.
class C_IndexesBoardServicesProgramServices : public I_IndexesBoardServices {
public:
    int iRunMenu(const std::string& sText, bool bMouse, int x, int y) override {
        return N_PopMenu::iRunScreenMenu(sText, bMouse, x, y);
    }
    bool bRunTitleDialog(C_IndexesTitle& rTitle, int x1, int y1, int x2, int y2, int iFont) override {
        return N_Frame::iRunTitleItemDialog(x1, y1, x2, y2, iFont, iFont + 4, iFont, iFont, rTitle) != 0;
    }
    bool bRunFontDialog() override { return iRunFontSizeDialog(5, 2, 0) != 0; }
    void vShowAnnouncement(bool bEmergency) override {
        // At most the board's 400 records of 62 bytes, no time-out.
        const T_Board* p = bEmergency ? pEmergencyBoard() : pExchangeBoard();
        C_InfoPopup popup;
        // Without a board the popup gets an empty string and length 1, so the text pointer is
        // never null; with one, the length is 400 × 62 = 24800 bytes.
        popup.iShow(p ? reinterpret_cast<const char*>(p->ab) : "", 0, p ? kBoardRecords * kBoardRecordSize : 1, 0);
        popup.vClose();
    }
    void vOpenWebPage(const char* pszPage) override { N_Frame::vOpenWebPage(pszPage, ""); }
    void vShowNews() override { N_Frame::bRunServiceKey(KEY_CTRL | 'N'); }
    int iMarketMenu() override { return N_Frame::iMenuTaiwanHongKong(); }
    int iKeyInCommodity(int iKey, C_SHUTTLE& rNavigator) override {
        // The callee reports a kind through a reference, which this interface has no place for, so
        // it is received here and dropped.
        int32_t iKind = 0;
        return N_Quote::rQuoteBlockServices().iKeyInCommodity(iKey, rNavigator, iKind);
    }
    int iSelectUserStockList(int iItem) override { return N_Frame::iSelectUserStockList(iItem); }
};

C_IndexesBoardServicesProgramServices g_program;
// Not owned: whoever installs a replacement must keep it alive until another one, or null, takes
// its place.
std::atomic<I_IndexesBoardServices*> g_pIndexesBoardServicesServices{nullptr};

}  // namespace

I_IndexesBoardServices& rIndexesBoardServices() {
    // Loaded once into a local, so the null test and the dereference use the same pointer even if
    // another thread swaps it in between.
    I_IndexesBoardServices* p = g_pIndexesBoardServicesServices.load();
    return p ? *p : g_program;
}

void vSetIndexesBoardServices(I_IndexesBoardServices* p) { g_pIndexesBoardServicesServices = p; }

}  // namespace N_Overview
