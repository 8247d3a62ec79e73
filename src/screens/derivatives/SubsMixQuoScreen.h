#pragma once
// Screen 162, the warrant comprehensive quote: all warrants, the calls or
// the puts, or the warrants of one underlying or one issuer in a grid of
// quotes and model values, with the tick chart and the facts of the warrant
// at the cursor below it. It sorts once or automatically, asks the server
// for the current records of the rows on view, and leads to the other
// screens by key. Its settings live in SUBSQuo.set.
#include "foundation/Channel.h"
#include "frame/PageCycle.h"
#include "frame/ScreenFrame.h"
#include "gui/Application.h"
#include "gui/GridView.h"
#include "gui/Lable.h"
#include "screens/derivatives/SubsMixQuoData.h"
#include "screens/derivatives/SubsMixQuoPanels.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class C_Commodity;
class C_SHUTTLE;
struct T_SearchItem;

namespace N_SUBS_MixQuo {

constexpr const char* kQuoteTable = "報價參數設定";
constexpr const char* kLowerTable = "Lower設定";
// The titles of the selection dialog (F10).
constexpr const char* kSelectByKind = "依發行類別";
constexpr const char* kSelectByStock = "依發行標的";
constexpr const char* kSelectByIssuer = "依發行者";
constexpr const char* kSelectDisplay = "畫面顯示設定 A_D";

// "LOWER_NONE" .. "LOWER_ALL" for 0..5 (any other value: "LOWER_ALL") and back (5 for any other text).
const char* pszLowerFlagText(int32_t iFlag);
int32_t iLowerFlagOfText(const std::string& s);
// The window [last, due] of the millisecond counter has passed: for
// due >= last, now < last or now > due; for a wrapped due, strictly
// between due and last.
bool bWindowPassed(uint32_t dwNow, uint32_t dwLast, uint32_t dwDue);
// The re-sort period the time dialog gives for its seconds: at most 32 s,
// the most milliseconds the INT16 column keeps; below 1 s the default 30 s.
int32_t iSortIntervalFromSeconds(long long llSeconds);
// The period the INT16 column holds, in milliseconds; 1-999 are whole
// seconds, as an earlier build wrote them; below 1 gives 30 s.
int32_t iSortIntervalFromColumn(int16_t nValue);
// The time dialog's text: a decimal number of seconds, saturated.
long long llParseSeconds(const std::string& sText);

class C_SubsMixQuoManager : public N_GUI::C_Application {
public:
    static constexpr int32_t kDefaultSortInterval = 30000;

    C_SubsMixQuoManager(C_SHUTTLE* pShuttle, int32_t iType);
    ~C_SubsMixQuoManager() override;

    int32_t iRun();
    // One event after the application delivered it: a screen code, or 0.
    int32_t iOnEvent(N_GUI::T_GuiEvent& ev);
    int32_t iOnMouse(N_GUI::T_GuiEvent& ev);
    int32_t iOnScreenKey(N_GUI::T_GuiEvent& ev);
    // iOnScreenKey's groups; each answers kKeyNotTaken for a key not its own.
    int32_t iOnListKey(int32_t k);
    int32_t iOnLeaveKey(int32_t k);
    int32_t iOnQuoteTypeKey(int32_t k);
    int32_t iOnServiceKey(int32_t k);
    int32_t iOnGridKey(N_GUI::T_GuiEvent& ev);
    // The panels' page keys (PGUP, PGDN step the grid's cursor, automatic
    // page turning off) and C_TAB (the focus on to the next control).
    int32_t iOnTickChartKey(N_GUI::T_GuiEvent& ev) { return iOnPanelKey(ev, true); }
    int32_t iOnBasicInfoKey(N_GUI::T_GuiEvent& ev) { return iOnPanelKey(ev, false); }
    // Automatic page turning on or off, told for a second in the message box.
    void vTogglePageCycle();
    // The loop's steps after an event: reload notices, the automatic
    // re-sort, page turning and the current-record requests.
    void vOnTimers();

    void vReadSettings();
    void vSaveSettings();
    void vSetupGrid();
    void vSetDefaultColumns();
    void vSetTitleColumn();
    void vLayout();
    void vRedrawPanels();
    void vRelayout();
    void vFollowCursor();
    void vUpdateCodeLabel();
    void vCollectRowsInView();
    // The once-a-second request step; true when requests went out.
    bool bRequestStep();
    void vBroadcastLink();
    // A reload notice's text: "台灣權證" clears the requested marks.
    void vTakeReloadNotice(const std::string& sText);

    // ---- selections
    void vShowAllWarrants();
    void vShowWarrantCategory(const std::string& sCode);
    bool bShowWarrantsOfStock(const std::string& sCode);
    bool bShowWarrantsOfIssuer(const std::string& sName);
    void vRunSelectionDialog();
    // The dialog's titles and their items, from the warrant list.
    static void vBuildSelectionLists(std::vector<T_SearchItem>& vTitles,
                                     std::vector<std::vector<T_SearchItem>>& vItems);
    // What the dialog answered (its result 0 title alone, 1 an item, 2
    // cancel), with the registration steps around the new selection.
    void vApplySelection(int32_t iResult, const std::string& sTitle, const std::string& sValue);
    void vUnregister();
    void vRegister();
    void vFirstSelection(int32_t iType);

    // ---- sorting
    void vToggleSort(const std::string& sName);
    void vResort();
    void vOnHeaderDoubleClick(const std::string& sBinding);
    // On entry, a saved hand sort again: SPACE to the grid.
    void vRestoreHandSort();
    void vSwitchAutoSort();
    void vSyncShuttleList();
    void vAutoSortStep();
    void vChooseAutoSortColumn();
    void vSetSortTime();
    std::string sAutoSortMenuText();
    std::string sPopupMenuText() const;

    int32_t iQuoteType() const { return m_iGoodsMode == 1 ? 27 : m_iGoodsMode == 2 ? 28 : 3; }
    void vSetQuoType(int32_t iType);
    T_SubsQuoRow* pCursorRow();
    // The grid cells as text into a file (TWQUOTE_CELL_DUMP), once a second.
    void vDumpCells(const std::string& sPath);

    C_SHUTTLE* m_pShuttle = nullptr;
    std::unique_ptr<C_Commodity> m_pCommodity;
    int32_t m_iScreenW = 0, m_iScreenH = 0;
    int32_t m_iWorkX = 0, m_iWorkY = 0, m_iWorkW = 0, m_iWorkH = 0;
    int32_t m_iGridX = 0, m_iGridY = 0, m_iGridW = 0, m_iGridH = 0;
    N_GUI::N_Controls::C_GridView m_oGrid;
    C_SUBSBasicInfo m_oBasicInfo;
    C_SUBSTickChart m_oTickChart;
    N_GUI::N_Controls::C_Lable m_oCodeLabel;
    C_SubsQuoData m_oData;
    std::string m_strSortItem = "名稱";
    std::string m_strAutoSortItem = "總量";
    uint32_t m_uSortLast = 0, m_uSortDue = 0;
    int32_t m_iSortInterval = kDefaultSortInterval;
    bool m_bAutoSort = false;
    bool m_bSorted = false;
    T_PageCycle m_oPageCycle;
    bool m_bPageCycleLoaded = false;
    N_Frame::C_ScreenFrame m_oFrame;
    int32_t m_iLowerFlag = 5;
    std::string m_strSelectKey;
    int32_t m_iGoodsMode = 3;
    int32_t m_iShowMode = 1;
    bool m_bRowPicked = false;
    // Selections made so far (tells a failed one from a done one).
    uint32_t m_uSelections = 0;
    std::vector<T_StockInfoKeys> m_vecPending;
    uint32_t m_uPendingLast = 0, m_uPendingDue = 0;
    N_System::N_Channel::C_Channel m_oReload;
    uint32_t m_dwCellDump = 0;
    int32_t m_iFontSize = 16;
    // Beeps of the sort commands (counted by tests through the hook).
    static void (*s_pfnBeep)();
    // The session state source (the feed session by default).
    static int (*s_pfnTSState)();

private:
    int32_t iOnPanelKey(N_GUI::T_GuiEvent& ev, bool bChart);
    static void vOnFocus(void* pData, N_GUI::T_GuiEvent* pEvent);
    static void vOnHeader(void* pData, N_GUI::T_GuiEvent* pEvent);
    static void vOnRow(void* pData, N_GUI::T_GuiEvent* pEvent);
    void vDrawGridFrame(int32_t iColor);
    void vSelectTail(int32_t iMode, const std::string& sKey, const std::vector<T_StockInfoKeys>* pKeys,
                     const std::vector<C_Commodity>* pCommodities, bool bCollect);
    void vMakeCurrent(const T_SubsQuoRow& r);
    void vBeep();
    void vSetCursorTop();
    N_GUI::N_Controls::C_GridViewEntity* pEntity();
};

}  // namespace N_SUBS_MixQuo
