#pragma once
// Screen 491, the international quote list: the world indexes of the
// navigator's international list (kernel "國際指數") in a grid of as many
// side-by-side blocks as the width allows, each with the name, the last
// price, the change and the change rate; sortable by a column, with an
// optional row of tabs to the other quote lists, the screen frame below,
// and the linkage of the cursor row to other windows. Its grid settings,
// sort key and lower strips live in the window's SETTING.DAT, the tabs
// switch in NQUOSCRN.SET.
#include "foundation/IdText.h"
#include "frame/ScreenFrame.h"
#include "gui/Application.h"
#include "gui/GridView.h"
#include "gui/GuiEvent.h"
#include "gui/Lable.h"
#include "gui/TabbedPage.h"
#include "screens/overview/QuoInternationalData.h"
#include "screens/quote/ReadWriteScreen.h"
#include "shell/ScreenCodes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class C_SHUTTLE;

namespace N_QuoInternational {

// The services of other subsystems the list's keys reach (fakes in tests).
class I_QuoInternationalServices {
public:
    virtual ~I_QuoInternationalServices() = default;
    // A popup menu at its default place (bMouse false) or at (x, y): the
    // chosen item's key code, 0 for none.
    virtual int iRunMenu(const std::string& sText, bool bMouse, int x, int y) = 0;
    virtual bool bRunFontDialog() = 0;
    virtual void vOpenWebPage(const char* pszPage) = 0;
    virtual void vShowNews() = 0;
    virtual int iMarketMenu() = 0;
    // The typed-code entry started by a key's low byte; its result.
    virtual int iKeyInText(int iKey, C_SHUTTLE& rNavigator, const T_StockInfoKeys& tKey) = 0;
    virtual int iSelectUserStockList(int iItem) = 0;
    // C_B: the server sends the record of the identifier again.
    virtual void vReqCurStatusRefill(const T_IdText& tId) = 0;
};
I_QuoInternationalServices& rQuoInternationalServices();
// Null restores the program's services.
void vSetQuoInternationalServices(I_QuoInternationalServices* p);

// The lower strips by name: "LOWER_NONE" 0 … "LOWER_ALL" 5 (any other 5).
int32_t iIntlLowerState(const std::string& sText);
const char* pszIntlLowerState(int32_t iState);

class C_QuoInternationalScreen : public N_GUI::C_Application {
public:
    static constexpr int kOwnCode = SCREEN_INTERNATIONAL_QUOTE_LIST;
    static constexpr int kLinkScreen = 492;
    static constexpr uint32_t kFirstKernelCheckMs = 550;
    static constexpr uint32_t kKernelCheckMs = 4950;
    static constexpr uint32_t kSortMs = 9900;
    static constexpr int kTabs = 10;

    C_QuoInternationalScreen(int iWidth, int iHeight);
    // Saves the settings.
    ~C_QuoInternationalScreen() override;

    void vInit(C_SHUTTLE* pNavigator);
    int iRun();
    // One event after the grid and the tabs had it: a screen code, 0 to stay.
    int iOnKey(const N_GUI::T_GuiEvent& ev);
    // iOnKey's groups; each answers kKeyNotTaken for a key not its own.
    int iOnListKey(int k);
    int iOnScreenKey(int k);
    int iOnQuoteTypeKey(int k);
    int iOnServiceKey(int k);
    int iOnMouse(const N_GUI::T_GuiEvent& ev);
    void vDrawAll();
    void vRecalcBlocks();
    bool bSortRows();
    void vSyncNavigatorList();
    void vSortByColumn(const std::string& sColumn);
    void vStoreCurId();
    void vSendLinkage();
    void vReadSettings();
    bool bSaveSettings();
    // The kernel check of the loop: true when the record count changed.
    bool bKernelChanged();
    // The menus of F1 (full) and the right button (compact).
    static std::string sMenuText(bool bFull);
    // The blocks for a row count, a grid width and height and a font size.
    static int iBlocks(int iRows, int iGridWidth, int iGridHeight, int iFont);

    C_QuoInternationalData& rData() { return m_oData; }
    N_GUI::N_Controls::C_GridView& rGrid() { return m_oGrid; }
    N_GUI::N_Controls::C_TabbedPage& rTabs() { return m_oTabs; }
    const std::string& sSortKey() const { return m_sSortKey; }
    int32_t iLowerState() const { return m_iLowerState; }
    bool bTabsShown() const { return m_bTabs != 0; }
    int iCurrentTab() const { return m_iCurrentTab; }
    int iCursorIndex() const { return m_iCursorIndex; }
    // The tab change handler: posts the tab's key unless it is the current one.
    void vOnTabChange(int iTab);

private:
    void vQuoteType(int iType);
    // The row at the grid's cursor, null for none.
    T_IntlQuoteRow* pCursorRow();
    bool bMakeCurrent();
    void vInstallColumns();

    int m_iWidth, m_iHeight;
    N_GUI::N_Controls::C_GridView m_oGrid;
    N_GUI::N_Controls::C_Lable m_oLabel;
    N_Frame::C_ScreenFrame m_oFrame;
    C_QuoInternationalData m_oData;
    C_SHUTTLE* m_pNavigator = nullptr;
    C_ReadWrite_SCREEN m_oRecord;
    int32_t m_iFrameTop = 0, m_iFrameBottom = 0;
    int32_t m_iFontSize = 16;
    int32_t m_iLowerState = 5;
    std::string m_sSortKey = "名稱";
    uint32_t m_dwSortDue = 0, m_dwSortLast = 0;
    uint32_t m_dwKernelDue = 0;
    int32_t m_iSelectedRow = -1;
    int32_t m_iCursorIndex = 0;
    int32_t m_iGridX = 0, m_iGridY = 0, m_iGridWidth = 0, m_iGridHeight = 0;
    N_GUI::N_Controls::C_TabbedPage m_oTabs;
    int m_iCurrentTab = 7;
    uint8_t m_bTabs = 0;
    bool m_bGridAdded = false;
};

// The entry of screen 491; an exception gives 144.
int32_t iQuoInternationalScreen(C_SHUTTLE* pNavigator);
// Registers "iInternationalQuoteList" (code 491) with the screen dispatcher.
void vRegisterQuoInternationalScreen();

}  // namespace N_QuoInternational
