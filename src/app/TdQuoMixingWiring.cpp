/*
 * Carries out what the trade-report screen asks of the rest of the program by passing each request
 * to the settings record, a menu, a dialog, a page or the key-in box. The service object has no
 * state of its own: settings are reached through a fresh C_ReadWrite_SCREEN at each call, and the
 * navigator comes from the caller.
 */
#include "app/TdQuoMixingWiring.h"

#include "display/FontSizeDialog.h"
#include "frame/FunctionMenus.h"
#include "frame/KeyinID.h"
#include "frame/PopMenuWindow.h"
#include "frame/StockPageHelpers.h"
#include "frame/WebPages.h"
#include "lists/MultiListNames.h"
#include "lists/Shuttle.h"
#include "lists/UserGroupEdit.h"
#include "lists/UserSetDialog.h"
#include "screens/quote/ReadWriteScreen.h"
#include "screens/quote/ShuttleKeyinNavigator.h"
#include "tradereport/TdQuoMixingScreen.h"

namespace {

class C_ProgramTdQuoMixingServices : public N_TdQuoMixing::I_TdQuoMixingServices {
public:
    void vSetQuoteType(int iType) override {
        C_ReadWrite_SCREEN rw;
        rw.bSetQuoType(static_cast<uint8_t>(iType));
    }
    void vSelectUserStockList() override {
        C_ReadWrite_SCREEN rw;
        // The settings are read before the choice, as it starts from the user's current list, and
        // saved after it. A result of 0 or less leaves the quote type as it was.
        rw.bReadSetting();
        const int32_t q = N_Frame::iSelectUserStockList(rw.iGetUserStockItem());
        if (q > 0) rw.bSetQuoType(static_cast<uint8_t>(q));
        rw.bSaveSetting();
    }
    bool bRunFontDialog() override { return iRunFontSizeDialog(5, 2, 0) != 0; }
    std::string sRunMenu(const std::string& sText, bool bMouse, int, int) override {
        // A menu that does not run to a choice gives an empty string.
        N_PopMenu::T_PopMenuCall call(sText);
        // At the pointer for the right button, at the menu's place for F1.
        return call.bRun(bMouse ? 1 : 2, 0, nullptr) ? call.m_sReturn : std::string();
    }
    // The user's own names of the ten lists, which may be renamed there.
    int iChooseUserList() override { return iChooseMultiList(); }
    void vRunSelfSelectDialog(C_SHUTTLE* pNavigator, int n) override {
        N_GridViewSetSelf::iRunSelfSelectDialog(pNavigator, n);
    }
    int iRunStockDocViewer() override {
        N_Frame::bRunStockDocViewer(1);
        // The viewer's own result is dropped; the screen gets the code requested by the time the
        // viewer returns.
        return N_Frame::iRequestedScreenCode();
    }
    void vOpenWebPage(const std::string& sPage, const std::string& sParameter) override {
        N_Frame::vOpenWebPage(sPage.c_str(), sParameter.c_str());
        N_Frame::bOpenBrowserWindow(sPage, sParameter);
    }
    void vAddToUserStockGroup(const T_StockInfoKeys& tKey) override {
        C_UserGroupEdit e;
        bAddToUserStockGroup(e, tKey, -1);
    }
    int iKeyInCommodity(int iKey, C_SHUTTLE& rNavigator, const T_StockInfoKeys& tCursor) override {
        // Digits and '.' open the entry's box; every other key passes.
        if ((iKey < '0' || iKey > '9') && iKey != '.') return 0;
        // The adapter lets the box work on the screen's own navigator. The key and length it fills
        // in are dropped here, and only its return value goes back.
        C_ShuttleKeyinNavigator nav(rNavigator);
        N_Frame::C_KeyinID box;
        T_StockInfoKeys tOut;
        int iLength = 0;
        return N_Frame::iKeyInCommodity(box, iKey, &nav, tOut, iLength, tCursor);
    }
};

}  // namespace

void vInstallTdQuoMixingServices() {
    // Static, since the screen keeps using the object through the pointer.
    static C_ProgramTdQuoMixingServices s_services;
    N_TdQuoMixing::vSetTdQuoMixingServices(&s_services);
}
