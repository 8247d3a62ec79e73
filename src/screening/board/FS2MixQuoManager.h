#pragma once
// Screen 324, the screened-stock board: the gold stocks, a potential-stock
// group or a user list in a live quote grid beside the chart panel of the
// row under the cursor and the tick panel; keys switch lists, layouts and
// modes, long steps run on a worker while the waiting text cycles.
#include "foundation/StockInfoKeys.h"
#include "gui/Application.h"
#include "gui/GridView.h"
#include "screening/board/FS2BoardJobs.h"
#include "screening/board/FS2QuoSettings.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class C_Commodity;
class C_SHUTTLE;

namespace N_Frame {
class C_ScreenFrame;
}

namespace N_FS2MixQuo {

class C_FS2TekAnalysis;
class C_FS2QuoData;
struct T_FS2QuoRow;

// The tick panel's slot: the tick chart with its detail view.
class I_FS2TickPanel {
public:
    virtual ~I_FS2TickPanel() = default;
    virtual N_GUI::C_Control& rControl() = 0;
    // Null clears the panel.
    virtual void vSetCommodity(const C_Commodity* pCommodity) = 0;
    virtual bool bDetailView() const = 0;
};
using T_FS2TickPanelFactory = std::function<std::unique_ptr<I_FS2TickPanel>()>;
// Another tick panel than the board's tick chart (tests); a factory that
// gives none leaves the slot an empty framed area.
void vSetFS2TickPanelFactory(T_FS2TickPanelFactory fn);

// What the board does outside itself; the program's defaults, a fake in tests.
class I_FS2BoardServices {
public:
    virtual ~I_FS2BoardServices() = default;
    virtual uint32_t dwNow() = 0;
    virtual void vSetQuoType(int iType) = 0;
    // The self-select list of the quote-type record's active block made the
    // navigator's list, its kind stored as the quote type (the record saved).
    virtual void vSelectUserStockList() = 0;
    virtual void vOpenWebPage(const std::string& sPage, const std::string& sText) = 0;
    virtual void vSendLinkage(const std::string& sKeyText) = 0;
    // The save menu's or popup's chosen return key (0 none).
    virtual int iRunMenu(const std::string& sText, bool bMouse, int x, int y) = 0;
    virtual bool bSaveGroup(const std::string& sFile, const std::vector<T_StockInfoKeys>& vKeys) = 0;
    virtual bool bLoadList(const std::string& sFile, std::vector<T_StockInfoKeys>& vKeys) = 0;
    // The refresh-interval dialog in whole minutes; false when cancelled.
    virtual bool bAskMinutes(int32_t& iMinutes) = 0;
    // The frame's index strip has an estimate of the day volume (at least 1
    // and not the volume itself), which it has only in trading hours.
    virtual bool bHasVolumeEstimate(N_Frame::C_ScreenFrame& rFrame) = 0;
    virtual void vAlarmSetup() = 0;
    // The real-time back-fill of a row: the current-status request of its
    // key, the new-style request for a futures commodity.
    virtual void vRequestCurStatus(const T_StockInfoKeys& tKey, bool bFutures) = 0;
    // The quote-grid column dialog on the board's grid and rows: 0 accepted,
    // 1 cancelled, 2 defaults wanted, anything else nothing to do.
    virtual int32_t iRunColumnDialog(N_GUI::N_Controls::C_GridView& rGrid,
                                     N_GUI::N_Controls::C_GridView::I_Data& rSource) = 0;
    // The typed-code entry started by a key: a screen code, 301-400 a user
    // kind, below 1 nothing chosen.
    virtual int32_t iKeyInCode(int32_t iKey, C_SHUTTLE* pNavigator) = 0;
};
std::unique_ptr<I_FS2BoardServices> pMakeProgramBoardServices();

// The refresh interval a dialog value gives: below 1 one minute.
int32_t iFS2RefreshMsOfMinutes(int32_t iMinutes);
// Percent-encodes a commodity code for a page address.
std::string sFS2PageCode(const std::string& sCode);

class C_FS2MixQuoManager : public N_GUI::C_Application {
public:
    C_FS2MixQuoManager(C_SHUTTLE* pNavigator, std::unique_ptr<I_FS2BoardServices> pServices = nullptr,
                       bool bHeadlessJobs = false);
    ~C_FS2MixQuoManager() override;

    int32_t iRun();
    void vLayout();
    void vRedraw();
    void vDrawGridBorder();
    void iSelectCurrentStock();
    void vSendLinkage();
    bool bSortRows();
    void vStoreListToShuttle();
    void vSetNameColumnTitle();
    void vSetGridOptions();
    void vRunJob(int iJob);
    void vLoadList();
    void vChooseList(int iKind, int iIndex);
    void vToggleGold();
    void vChangeSortColumn(const std::string& sHeader);
    bool bRefreshDue(uint32_t dwNow) const { return bFS2RefreshDue(dwNow, m_dwArmed, m_dwNext); }
    void vArmTimer();

    int32_t iDispatchInput(N_GUI::T_GuiEvent* pEvent);
    int32_t iCommonKey(N_GUI::T_GuiEvent* pEvent);
    int32_t iMouseKey(N_GUI::T_GuiEvent* pEvent);
    int32_t iGridKey(N_GUI::T_GuiEvent* pEvent);
    int32_t iTekAnalysisKey(N_GUI::T_GuiEvent* pEvent);
    int32_t iTickChartKey(N_GUI::T_GuiEvent* pEvent);
    int32_t iTypedCode(int32_t iKey, bool bFromGrid);

    // Jobs 2 to 7 (0 and 1 are the settings file).
    void vLoadGoldListFromShuttle();
    // The rows loaded (gold mode: the gold-stock keys, else the list's); their count.
    int32_t iLoadRowsFromList();
    void vProcessAlarmData();
    void vCalculateAlarmCondition();
    // The alarm group "黃金股設定" loads from ALARM.SET and is usable (on,
    // with a condition on); the caller's name goes into the trace lines.
    bool bIsGoldSettingActive(const char* pszCaller);

    int32_t iCursorRow();
    const T_FS2QuoRow* pCursorRow();

    C_SHUTTLE* m_pNavigator;
    std::unique_ptr<I_FS2BoardServices> m_pServices;
    std::unique_ptr<C_Commodity> m_pCommodity;
    int32_t m_iScreenWidth = 0, m_iScreenHeight = 0, m_iBoardHeight = 0;
    T_FS2Rect m_tGridArea;
    N_GUI::N_Controls::C_GridView m_oGrid;
    std::unique_ptr<C_FS2TekAnalysis> m_pTek;
    std::unique_ptr<I_FS2TickPanel> m_pTick;
    std::unique_ptr<C_FS2QuoData> m_pData;
    std::unique_ptr<N_Frame::C_ScreenFrame> m_pFrame;
    T_FS2QuoBoardSettings m_tSettings;
    bool m_bRowChosen = false;
    T_FS2GoldHitMap m_tGoldHits;
    uint32_t m_dwArmed = 0, m_dwNext = 0;
    std::vector<T_StockInfoKeys> m_vListKeys;   // the list file's keys of the running job
    bool m_bHeadlessJobs;                        // jobs run without the waiting label (tests)
    std::vector<std::string> m_vWaitingShown;    // the label texts of the last job

private:
    static void vFocusHook(void* p, N_GUI::T_GuiEvent* pEvent);
    static void vHeaderHook(void* p, N_GUI::T_GuiEvent* pEvent);
    static void vRowHook(void* p, N_GUI::T_GuiEvent* pEvent);
    void vJob(int iJob);
    void vFollowCursor();
    void vShowPopupMenu(bool bMouse, int x, int y);
    void vSaveToPotentialGroup();
    void vSetTimeDialog();
    void vRealTimeBackFill();
    void vGridColumnSettings();
    void vRecomputeGold();
    bool bGridFocused() const;
    bool bTekFocused() const;
    bool bTickFocused();
};

// Screen 324: the next screen code.
int32_t iFS2MixQuoMain(C_SHUTTLE& rNavigator);
// Registers the entry "iScreenedQuoteBoard".
void vRegisterScreenedQuoteBoard();

}  // namespace N_FS2MixQuo
