#pragma once
// Screen 157 ("類股報價"): the market's sectors, or the user's own, in the
// category grid with their live averages, recomputed on the refresh timer.
#include "foundation/Channel.h"
#include "frame/ScreenFrame.h"
#include "gui/Application.h"
#include "gui/GridView.h"
#include "screens/sector/ClassQuoData.h"
#include "screens/sector/SystemKindQuoData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class C_DataSet;
class C_SHUTTLE;

namespace N_ClassQuo {

// A screen timer: a closed window of tick counts; it has elapsed when the
// count lies outside [start, deadline], also after the counter wrapped.
struct T_ScreenTimer {
    uint32_t dwStart = 0;
    uint32_t dwDeadline = 0;
    void vRestart(uint32_t dwNow, uint32_t dwPeriod) {
        dwStart = dwNow;
        dwDeadline = dwNow + dwPeriod;
    }
    bool bElapsed(uint32_t dwNow) const {
        if (dwStart <= dwDeadline) return dwNow < dwStart || dwNow > dwDeadline;
        return dwNow > dwDeadline && dwNow < dwStart;
    }
};

// The dialogs and menus the screen's keys open: the program's own unless a
// test installs its own.
class I_ClassQuoDialogs {
public:
    virtual ~I_ClassQuoDialogs() = default;
    // The time dialog (0 "自動排序時間：", 1 "自動更新時間："); false when not
    // confirmed or the value refused.
    virtual bool bAskPeriod(int32_t iKind, int32_t iSeconds, int32_t& iMilliseconds) = 0;
    // The one-line text entry; false when left.
    virtual bool bEditText(std::string& sText) = 0;
    // A popup menu at the mouse (1) or its default place (2): the chosen key code, 0 none.
    virtual int32_t iPopMenuKey(const std::string& sText, int32_t iPlacement) = 0;
    // A list menu ("游標頁循環"): the chosen item's Return text, empty none.
    virtual std::string sChooseItem(const std::string& sText) = 0;
    // The column settings dialog: 0 confirmed, 1 cancelled, 2 default columns, 3 user default.
    virtual int32_t iRunColumnDialog(N_GUI::N_Controls::C_GridView& rGrid, N_GUI::N_Controls::C_GridView::I_Data& rData,
                                     bool bFilter) = 0;
    // The sector chooser: 0 nothing, 301 + n user sector n, else a category (its number in iCategory).
    virtual int32_t iChooseSector(int32_t& iCategory) = 0;
    // The user sector list: the chosen group, negative when left; sResult
    // the list's result text (a renamed entry, empty when none).
    virtual int32_t iChooseUserGroup(std::string& sResult) = 0;
    // The member editor of user sector g: 1 when saved.
    virtual int32_t iRunUserKindEditor(C_SHUTTLE* pShuttle, int32_t iGroup) = 0;
    // Adds a stock to self-select group n (n < 0: the user picks it).
    virtual void vAddToUserGroup(const T_StockInfoKeys& tKey, int32_t n) = 0;
    virtual void vOpenWebPage(const char* pszName) = 0;
    // The font size dialog: true when the size changed.
    virtual bool bChangeFontSize() = 0;
};
I_ClassQuoDialogs& rClassQuoDialogs();
// Null restores the program's dialogs.
void vSetClassQuoDialogs(I_ClassQuoDialogs* p);

// The version the settings table is written with; another one drops it.
constexpr const char* kClassQuoSettingsVersion = "V1.0.6";
// A new "共用設定" table: one row Lower_Status "LOWER_ALL".
void vAddSharedSettingsTable(::C_DataSet& ds);

// Sends "需要重新Reload的自設類股" with its NUL.
void vSendUserKindReload(const std::string& sText);

class C_ClassQuo : public N_GUI::C_Application {
public:
    static constexpr uint32_t kRefreshPeriod = 30000;

    static constexpr int32_t kSystemKind = 2;
    static constexpr int32_t kUserKind = 1;
    // iKind 2: the market's sectors (pMembers null: the stock name table);
    // 1: the user's sectors (pMembers null: USERKIND.DAT).
    explicit C_ClassQuo(C_SHUTTLE* pShuttle, I_ClassMembers* pMembers = nullptr, int32_t iKind = kSystemKind);
    ~C_ClassQuo() override;

    // The settings, the grids' leader columns and the category grid in the
    // application; false (nothing done) without a navigator. The entry
    // constructs, initialises, then runs.
    bool bInitClassQuo();

    int32_t iRunClassQuo();
    // One pass of the timers (the refresh of the category rows).
    void vOnTimers();
    void vSetBounds();
    void vDrawScreen();
    // The trace line of the loaded rows: how many, how many traded, their volume.
    void vTraceRows();
    // The screen's keys after the focused grid moved its cursor; the next
    // screen code, 0 to stay.
    int32_t iOnClassQuoKey(int32_t iCode);
    int32_t iHandleKey(int32_t iCode);
    // iHandleKey's groups; each answers kKeyNotTaken for a key not its own.
    int32_t iOnScreenKey(int32_t iCode);
    int32_t iOnFocusKey(int32_t iCode);
    int32_t iOnLayoutKey(int32_t iCode);
    int32_t iOnColumnKey(int32_t iCode);
    int32_t iOnServiceKey(int32_t iCode);

    // The grids' rectangles and outlines for the view: the category grid
    // alone, split with stock grid 1 on the right, or stock grid 1 alone.
    void vLayoutClassQuo();
    // Stock grid 1 shows the members of the sector under the category cursor.
    void vReloadKindGrids();
    // The split view's outline round the focused half, the other erased,
    // and the divider between them.
    void vFrameLeftPane();
    void vFrameRightPane();
    // The dual view's top and bottom panes (stock grids 1 and 2 one above the other).
    void vFrameTopPane();
    void vFrameBottomPane();
    // Stock grids 1 and 2 together: the sector-stock view, the stock grid
    // alone, a dual mode.
    bool bIsDualView() const;
    // S_TAB (mode 1, top and bottom) and C_TAB (mode 2, side by side): the
    // same mode again turns the dual view off.
    void vToggleDualView(int32_t iMode);
    void vSetSubKindTitleColumn();
    // INS: category alone -> split -> stock grid alone -> category alone.
    void vCycleKindView();
    // S_INS: the same cycle for the leader view (one leading stock per sector).
    void vCycleLeaderView();
    // S on the focused grid: a manual sort goes off, else an automatic one
    // goes off, else the automatic sort goes on descending.
    void vToggleSort();
    // C_S: the automatic-sort menu of the focused grid; 1 when a sort was
    // chosen and applied, 0 when the menu was left.
    int32_t iRunAutoSortMenu();
    std::string sAutoSortMenu();
    // The popup menu's description.
    std::string sBuildClassQuoMenu();
    // The mouse: the wheel pages, a click follows the cursor, a double click
    // opens, the right button the popup menu.
    int32_t iOnClassQuoMouse(int32_t iCode, int32_t x, int32_t y);
    // The filter conditions of stock grid 1 from its columns' bounds and select states.
    void vBuildKindFilters();
    // The grids' font size and options again.
    void vApplyGridOptions();
    // The stock grid's default columns.
    void vDefaultKindColumns();
    void vDefaultKindColumns(N_GUI::N_Controls::C_GridView& grid);
    // The settings in the window's SETTING.DAT (the user default: only the
    // grid layouts); the save writes them.
    void vLoadClassQuoSettings(bool bUserDefault);
    void vSaveClassQuoSettings();
    void vDefaultClassColumns();
    // The category number of the row under the category cursor, -1 when none.
    int32_t iCursorSector();
    // A sort request on the category grid (SPACE on a column): the same
    // title again inverts the direction. Nothing while stock grid 1 has no rows.
    void vSortClassByTitle(const std::string& sTitle);
    // The grids' leader columns "名稱": their headers name the sort or the sector.
    void vSetClassTitleColumn();
    void vSetKindTitleColumn();
    // ENTER on the category grid: the quote main screen shows the sector (144).
    int32_t iOpenClassInQuote();

    // One pass of the reload notices: 1 or 2 rebuilds the screen (system,
    // user), 157 re-enters it, 0 stays.
    int32_t iCheckChannels();
    // Sector linkage: the category under the cursor is announced while
    // "IS_KindQuoControl" is on, the stock under stock grid 1's cursor while
    // "IS_QuoControl" is on; stock grid 1 alone, focused, follows another
    // window's sector.
    void vBroadcastClass();
    void vBroadcastStock();
    void vLinkClass(int32_t iSector);
    // A system sector (category number) or a user group through linkage.
    void vLinkSystemClass(int32_t iSector);
    void vLinkUserClass(int32_t iGroup);

    C_SystemClassQuoData& rClassData() { return *m_pClassData; }
    C_SystemKindQuoData& rKindData() { return *m_pKindData; }
    C_SystemKindQuoData& rSubKindData() { return *m_pSubKindData; }
    N_GUI::N_Controls::C_GridView& rClassGrid() { return m_oClassGrid; }
    N_GUI::N_Controls::C_GridView& rKindGrid() { return m_oKindGrid; }
    N_GUI::N_Controls::C_GridView& rSubKindGrid() { return m_oSubKindGrid; }

    const int32_t m_iKind;
    uint8_t m_bKindView = 0;
    uint8_t m_bLeaderView = 0;
    uint8_t m_byLayoutChanged = 0;
    int32_t m_iClassBlocks = 2, m_iKindBlocks = 1;
    int32_t m_iLowerLine = 5;
    int32_t m_iFontSize = 0;
    // The automatic sorts' and the refresh periods (ms); their timers start
    // at 0, so the first check finds them elapsed.
    int32_t m_iClassSortPeriod = 30000, m_iKindSortPeriod = 30000;
    uint32_t m_dwRefreshPeriod = kRefreshPeriod;
    uint32_t m_dwCellDump = 0;   // when the stock grid's cells were last dumped (TWQUOTE_CELL_DUMP)
    uint32_t m_dwClassCellDump = 0;   // and the category grid's
    T_ScreenTimer m_tClassSort, m_tKindSort, m_tFilter, m_tTvWall;
    // Stock grid 2 of the dual view: its sort, timer and link-in.
    int32_t m_iDualMode = 0;
    std::string m_sSubKindSortTitle = "名稱", m_sSubKindAutoTitle = "總量";
    uint8_t m_bySubKindSortOn = 0, m_bySubKindAutoOn = 0, m_bySubKindAscending = 1, m_bySubKindLinkIn = 1;
    int32_t m_iSubKindSortPeriod = 30000;
    T_ScreenTimer m_tSubKindSort;
    std::vector<std::string> m_vSuffixes{"(610R05)"};
    uint8_t m_bFirstPass = 0, m_bRestoreFocus = 0;
    uint8_t m_bLinked = 0;
    uint8_t m_byKindLinkIn = 1;
    int32_t m_iRightMode = 0;
    // Stock grid 1's sort: title, on, ascending.
    std::string m_sKindSortTitle = "名稱";
    uint8_t m_byKindSortOn = 0;
    uint8_t m_byKindAscending = 1;
    uint8_t m_byKindAutoOn = 0;
    std::string m_sKindAutoTitle = "總量";
    // The category grid's sort.
    std::string m_sClassSortTitle = "名稱";
    uint8_t m_byClassSortOn = 0;
    uint8_t m_byClassAutoOn = 0;
    std::string m_sClassAutoTitle = "總量";
    uint8_t m_byClassAscending = 1;
    int32_t m_iClassColumnWidth = 18, m_iClassColumnStyle = 0;
    int32_t m_iNameColumnWidth = 6, m_iNameColumnStyle = 0;

private:
    int32_t iContentBottom() const;
    bool bKindFocused() const;
    // Stock grid 2 has the focus in the dual view.
    bool bSubFocused() const;
    // A stock grid has the focus (grid 1 with a view on, grid 2 in the dual view).
    bool bStockFocused() const;
    // One stock grid with its source, sort fields, timer and link-in.
    struct T_KindPane {
        N_GUI::N_Controls::C_GridView* pGrid;
        C_SystemKindQuoData* pData;
        std::string* psSortTitle;
        std::string* psAutoTitle;
        uint8_t* pbySortOn;
        uint8_t* pbyAutoOn;
        uint8_t* pbyAscending;
        uint8_t* pbyLinkIn;
        int32_t* piPeriod;
        T_ScreenTimer* pTimer;
        bool bSub;
    };
    T_KindPane tPane(bool bSub);
    // The pane of the focused stock grid (grid 1 unless grid 2 has the focus).
    T_KindPane tFocusedPane() { return tPane(bSubFocused()); }
    void vSetPaneTitle(const T_KindPane& p) { p.bSub ? vSetSubKindTitleColumn() : vSetKindTitleColumn(); }
    void vFocus(N_GUI::N_Controls::C_GridView& grid);
    int32_t iCursor(N_GUI::N_Controls::C_GridView& grid) const;
    void vSetCursor(N_GUI::N_Controls::C_GridView& grid, int32_t i);
    void vSortKindByTitle(const std::string& sTitle, bool bSub = false);
    // The stock grid sorted again by its sort fields, with its leader column.
    void vSortKindGrid(bool bSub = false);
    // The TV-wall mode's column swap of stock grid 1 (總量/現量, 最高/最低).
    void vSwapTvWallColumns();
    // Edits note n (1-6) of the stock at the stock cursor.
    void vEditNote(int32_t iNote);
    // The stock at the focused stock grid's cursor, null when none.
    const T_KindQuoRow* pCursorStock();
    // The stock of the user-group keys: the focused stock grid's, else stock grid 1's.
    const T_KindQuoRow* pGroupStock();
    // ENTER on a stock: it becomes the navigator's current stock for the tick screen.
    int32_t iHandStockOn(int32_t iScreen);
    void vHandOnPosition();
    void vMarkReturnKind();

    C_SHUTTLE* m_pShuttle;
    std::unique_ptr<C_SystemClassQuoData> m_pClassData;
    std::unique_ptr<C_SystemKindQuoData> m_pKindData;
    std::unique_ptr<C_SystemKindQuoData> m_pSubKindData;
    N_GUI::N_Controls::C_GridView m_oClassGrid;
    N_GUI::N_Controls::C_GridView m_oKindGrid;
    N_GUI::N_Controls::C_GridView m_oSubKindGrid;
    N_Frame::C_ScreenFrame m_oFrame;
    T_ScreenTimer m_tRefresh;
    N_System::N_Channel::C_Channel m_oKernelReload;
    N_System::N_Channel::C_Channel m_oUserReload;
    N_System::N_Channel::C_Channel m_oKindLink;
};

// The two kinds of the screen: the market's sectors and the user's.
class C_SystemClassQuo final : public C_ClassQuo {
public:
    explicit C_SystemClassQuo(C_SHUTTLE* pShuttle, I_ClassMembers* pMembers = nullptr)
        : C_ClassQuo(pShuttle, pMembers, kSystemKind) {}
};
class C_UserClassQuo final : public C_ClassQuo {
public:
    explicit C_UserClassQuo(C_SHUTTLE* pShuttle, I_ClassMembers* pMembers = nullptr)
        : C_ClassQuo(pShuttle, pMembers, kUserKind) {}
};

// The run results 1 and 2 rebuild the screen: the market's sectors, the user's.
int32_t iClassQuoLoop(C_SHUTTLE* pShuttle, I_ClassMembers* pSystem, I_ClassMembers* pUser);

int32_t iClassQuoMain(C_SHUTTLE* pShuttle);
// Registers the screen under the dispatcher's entry name "iSectorQuotes".
void vRegisterClassQuoScreen();

}  // namespace N_ClassQuo
