#pragma once
// Screen 164: the listed and OTC stocks under special trading states, one
// tab per state the update hub tracks (tending up or down, halted, matched
// after the close, attention, abnormal recommendation), each a live quote
// grid with its own column layout kept in "HNTQuo.set".
#include "foundation/Channel.h"
#include "foundation/DataSet.h"
#include "frame/KeyinID.h"
#include "frame/ScreenFrame.h"
#include "gui/Application.h"
#include "gui/GridView.h"
#include "gui/TabbedPage.h"
#include "screens/quote/HNTQuoData.h"
#include "screens/quote/ReadWriteScreen.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class C_SHUTTLE;

namespace N_HNT_QUO {

struct T_HNTQuoTab {
    std::string sShortLabel;
    std::string sLongLabel;
    int32_t iMarket = 2;
    int32_t iCondition = 0;
    std::set<T_StockInfoKeys> sKeys;
    C_DataSet tSettings;
};

struct T_Box {
    int32_t x = 0, y = 0, w = 0, h = 0;
};

class C_HNTQuoManager : public N_GUI::C_Application {
public:
    static constexpr const char* kSettingFile = "HNTQuo.set";
    static constexpr int32_t kTabCount = 5;

    explicit C_HNTQuoManager(C_SHUTTLE* pShuttle);
    ~C_HNTQuoManager() override;

    int32_t iRun();
    int32_t iOnKey(int32_t iKey);
    // iOnKey's groups; each answers kKeyNotTaken for a key not its own.
    int32_t iOnTypedKey(int32_t k);
    int32_t iOnScreenKey(int32_t k);
    int32_t iOnGridKey(int32_t k);
    int32_t iOnMouse(const N_GUI::T_GuiEvent& ev);

    void vRegisterConditions();
    // True when a notice arrived for the current tab.
    bool bCheckBKChannel();
    void vUnregisterConditions();

    bool bReadSettingFile();
    bool bSaveSettingFile();
    void vLoadTabGridSettings(int32_t iTab);
    void vSaveTabGridSettings(int32_t iTab);
    void vSetNameColumn(int32_t iTab);
    void vSetDefaultColumns(int32_t iTab);
    void vReloadCurrentTab();
    void vUpdateLinkage();
    void vSetShuttleList();
    void vSetBounds();
    void vDrawFrame();
    void vSelectTab(int32_t iTab);
    // The F1 menu (bMouse false) or the right-button menu.
    void vShowPopupMenu(bool bMouse);
    static std::string sPopupMenuText();

    // The row under the grid's cursor; null on an empty tab.
    T_HNTQuoRow* pCursorRow();

    T_Box m_tScreen, m_tContent, m_tGridArea;
    C_SHUTTLE* m_pShuttle;
    C_ReadWrite_SCREEN m_oSettings;
    N_GUI::N_Controls::C_GridView m_oGrid;
    C_HNTQuoData m_oRows;
    N_Frame::C_KeyinID m_oCodeBox;
    std::string m_sLastCode;
    N_GUI::N_Controls::C_TabbedPage m_oTabs;
    std::vector<T_HNTQuoTab> m_vTabs;
    std::map<int32_t, N_System::N_Channel::C_Channel> m_mMailboxes;
    std::set<int32_t> m_sRegistered;
    int32_t m_iCurrentTab = 0;
    int32_t m_iLoadedTab = -1;
    int32_t m_iTabHeight = 16;
    int32_t m_iNameWidth = 6;
    int32_t m_iNameStyle = 2;
    int32_t m_iDefaultNameWidth = 6;
    N_Frame::C_ScreenFrame m_oFrame;
    int32_t m_iLayoutMode = 5;

private:
    void vBuildTabs();
    int32_t iCursorRowKey(int32_t iScreen);
    static void vOnTabFocus(void* pData, N_GUI::T_GuiEvent* pEvent);
    static void vOnTabChanged(void* pData, N_GUI::T_GuiEvent* pEvent);
    static void vOnGridFocus(void* pData, N_GUI::T_GuiEvent* pEvent);
    static void vOnGridRowActivated(void* pData, N_GUI::T_GuiEvent* pEvent);
    void vDrawEdges(int32_t iColour);
    void vFocusGrid();
};

// The board's visit: constructs it, runs it, returns the next screen code.
int32_t iHNTQuo(C_SHUTTLE* pShuttle);
void vRegisterHNTQuoScreen();

}  // namespace N_HNT_QUO
