// The keys of the international quote list that lead to other subsystems:
// the menus, the font dialog, the web pages, the news viewer, the market
// menu, the typed-code entry and the server's record refill.
#include "display/FontSizeDialog.h"
#include "display/KeyNameTable.h"
#include "feed/NameID.h"
#include "feed/RequestPackets.h"
#include "frame/FunctionMenus.h"
#include "frame/KeyinID.h"
#include "frame/PopMenuWindow.h"
#include "frame/StockPageHelpers.h"
#include "frame/WebPages.h"
#include "lists/Shuttle.h"
#include "screens/overview/QuoInternationalScreen.h"
#include "screens/quote/QuoteBlockServices.h"
#include "shell/ScreenEntries.h"
#include "foundation/KeyCode.h"
#include "frame/ServiceKeys.h"

#include <atomic>

namespace N_QuoInternational {

namespace {

// Carries the quote list's requests to the rest of the program and lets another implementation
// take its place. rQuoInternationalServices returns the object registered in g_pServices, or
// g_program while none is, so callers need no set-up. The built-in object keeps no data: its
// methods forward their arguments and convert or drop what the receiver does not take.
class C_ProgramServices : public I_QuoInternationalServices {
public:
    int iRunMenu(const std::string& sText, bool bMouse, int x, int y) override {
        return N_PopMenu::iRunScreenMenu(sText, bMouse, x, y);
    }
    bool bRunFontDialog() override { return iRunFontSizeDialog(5, 2, 0) != 0; }
    void vOpenWebPage(const char* pszPage) override { N_Frame::vOpenWebPage(pszPage, ""); }
    void vShowNews() override { N_Frame::bRunServiceKey(KEY_CTRL | 'N'); }
    int iMarketMenu() override { return N_Frame::iMenuTaiwanHongKong(); }
    int iKeyInText(int iKey, C_SHUTTLE& rNavigator, const T_StockInfoKeys&) override {
        // Filler for the callee's third argument; whatever it holds afterwards is not passed back.
        int32_t iKind = 0;
        return N_Quote::rQuoteBlockServices().iKeyInCommodity(iKey, rNavigator, iKind);
    }
    int iSelectUserStockList(int iItem) override { return N_Frame::iSelectUserStockList(iItem); }
    void vReqCurStatusRefill(const T_IdText& tId) override {
        T_NameID t;
        t.iID = tId.iId;
        t.sName = tId.sText;
        N_Feed::vReqCurStatusRefill(t);
    }
};

C_ProgramServices g_program;
std::atomic<I_QuoInternationalServices*> g_pServices{nullptr};

}  // namespace

I_QuoInternationalServices& rQuoInternationalServices() {
    // Loaded once, so the null test and the dereference use the same pointer even if another
    // thread replaces it in between.
    I_QuoInternationalServices* p = g_pServices.load();
    return p ? *p : g_program;
}

// Null restores g_program. The object is not owned and must outlive its registration and the
// references handed out.
void vSetQuoInternationalServices(I_QuoInternationalServices* p) { g_pServices = p; }

}  // namespace N_QuoInternational
