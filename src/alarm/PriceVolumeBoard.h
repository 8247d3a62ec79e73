#pragma once
// Screen 325, "盤中即時價量提示": the listed and OTC stocks that just met one of
// the update hub's nine tick conditions, one tab per kind (PriceVolumeAlerts.h),
// each a ring as long as the grid shows rows. The day's alerts survive a
// restart in ".//SYSTEM//AlarmPV.Dat"; the window's layout is "APVQuo.set".
#include "alarm/PriceVolumeAlerts.h"
#include "foundation/Channel.h"
#include "frame/KeyinID.h"
#include "frame/ScreenFrame.h"
#include "gui/Application.h"
#include "gui/GridView.h"
#include "gui/TabbedPage.h"
#include "screens/quote/ReadWriteScreen.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class C_SHUTTLE;

namespace N_ALARMPV_QUO {

class C_AlarmPVQuoManager : public N_GUI::C_Application {
public:
    explicit C_AlarmPVQuoManager(C_SHUTTLE* pShuttle, I_PVTickSource* pSource = nullptr);
    ~C_AlarmPVQuoManager() override;

    int32_t iRun();
    int32_t iOnKey(int32_t iKey);
    // Its groups; each answers kKeyNotTaken for a key not its own.
    int32_t iOnTypedKey(int32_t k);
    int32_t iOnScreenKey(int32_t k);
    int32_t iOnGridKey(int32_t k);
    int32_t iOnMouse(const N_GUI::T_GuiEvent& ev);

    void vRegisterConditions();
    void vUnregisterConditions();
    // One drain pass over the nine mailboxes; true when a ring took rows.
    bool bCheckBKChannel();

    void vReadSettings();
    void vSaveSettings();
    void vBuildFilters();
    void vLoadAlarmStore();
    void vSaveAlarmStore();

    void vCreateItems();
    void vBuildColumns(int32_t iFlag);
    void vSetLeaderColumn(int32_t iKind, int32_t iWidth, int32_t iStyle);
    void vSetGridOptions();
    void vBuildKinds();
    void vOnTabChanged(int32_t iPage);
    void vResizeRings();
    void vLayout();
    void vDraw();

    void vSendLink();
    void vShowPVPopupMenu(bool bMouse);
    static std::string sPopupMenuText();
    void vHandOverList();

    // The alert under the grid's cursor; null on an empty row.
    T_AlertRecord* pCursorAlert();
    int32_t iShownRows();
    // The rings as text (TWQUOTE_CELL_DUMP): one line per kind with its
    // alerts' codes, oldest first.
    void vDumpRings(const std::string& sPath);

    C_SHUTTLE* m_pShuttle;
    I_PVTickSource* m_pSource;
    C_ReadWrite_SCREEN m_oRecord;
    N_GUI::N_Controls::C_GridView m_oGrid;
    N_Quote::C_Quote_AlarmData m_oRows;
    N_Frame::C_KeyinID m_oCodeBox;
    int32_t m_iFontSize = 20;
    N_GUI::N_Controls::C_TabbedPage m_oTabs;
    int32_t m_iCurrentTab = 0;
    int32_t m_iTabHeight = 16;
    int32_t m_iTitleWidth = 9;
    int32_t m_iTitleStyle = 2;
    std::vector<T_PVFilter> m_vFilters;
    std::vector<T_PVAlarmKind> m_vKinds;
    std::map<int32_t, N_System::N_Channel::C_Channel> m_mMailboxes;
    std::set<int32_t> m_sRegistered;
    T_PVSorter m_mSorter;
    N_Frame::C_ScreenFrame m_oFrame;
    int32_t m_iLowerMode = 5;
    int32_t m_iContentX = 2, m_iContentY = 2, m_iContentW = 0, m_iContentH = 0;
    uint32_t m_dwDump = 0;

private:
    int32_t iCursorAlertKey(int32_t iScreen);
    void vFocusGrid();
    void vDrawBorder(int32_t iColour);
    static void vOnTabFocus(void* pData, N_GUI::T_GuiEvent* pEvent);
    static void vOnTabNotice(void* pData, N_GUI::T_GuiEvent* pEvent);
    static void vOnGridFocus(void* pData, N_GUI::T_GuiEvent* pEvent);
    static void vOnGridRow(void* pData, N_GUI::T_GuiEvent* pEvent);
};

// Screen 325's visit: builds the board, runs it, returns the next screen code.
int32_t iAlarmPVQuoMain(C_SHUTTLE* pShuttle);
// The entry "iPriceVolumeAlertBoard" that the dispatcher maps code 325 to.
void vRegisterPriceVolumeBoard();

}  // namespace N_ALARMPV_QUO
