#pragma once
// Screen 377, the trade-report comprehensive screen: a live quote grid of
// one of the user's ten stock lists in the upper two thirds, the news pane
// and the trade-report alert pane below it. The grid sorts by a column
// (S, a header click, again every 9900 ms), the keys lead to the tick,
// chart and fundamentals screens of the row under the cursor, A_0-A_9 pick
// the list. The grid's columns, the sort key and the list number live in
// TDQSCRN.DAT of the first window.
#include "gui/Application.h"
#include "gui/GridView.h"
#include "tradereport/TdQuoMixingData.h"
#include "tradereport/TdQuoMixingPanes.h"

#include <cstdint>
#include <string>
#include <vector>

class C_DataSet;
class C_SHUTTLE;

namespace N_GUI::N_Controls {
class C_GridViewEntity;
}

namespace N_TdQuoMixing {

constexpr const char* kTdqTable = "成交回報綜合畫面(505)";
constexpr const char* kTdqOldTable = "成交回報綜合畫面";
constexpr const char* kTdqRowName = "報價";
constexpr uint32_t kTdqSortPeriod = 9900;

// What the screen's keys reach of the other screens and dialogs; the
// program installs its own, tests theirs.
class I_TdQuoMixingServices {
public:
    virtual ~I_TdQuoMixingServices() = default;
    // The quote type the quote main screen shows next.
    virtual void vSetQuoteType(int iType) = 0;
    // F3: the calling window's user list made the navigator's list; the
    // quote type it answers saved with the window's quote settings.
    virtual void vSelectUserStockList() = 0;
    // U: true when a new font size was confirmed.
    virtual bool bRunFontDialog() = 0;
    // A popup menu at its default place or at (x, y): the chosen item's
    // Return text, empty when none was chosen.
    virtual std::string sRunMenu(const std::string& sText, bool bMouse, int x, int y) = 0;
    // F10: one of the ten user lists (0-9), negative when cancelled.
    virtual int iChooseUserList() = 0;
    virtual void vRunSelfSelectDialog(C_SHUTTLE* pNavigator, int n) = 0;
    // F11: the navigator's current stock's information page; the screen
    // code it ended with (0 when none).
    virtual int iRunStockDocViewer() = 0;
    virtual void vOpenWebPage(const std::string& sPage, const std::string& sParameter) = 0;
    // A_F10: the key added to a user stock group the user picks.
    virtual void vAddToUserStockGroup(const T_StockInfoKeys& tKey) = 0;
    // The typed-code entry started by a key: its answer (0 or less nothing,
    // 1-3 a new list in the navigator, 4 or more a commodity chosen).
    virtual int iKeyInCommodity(int iKey, C_SHUTTLE& rNavigator, const T_StockInfoKeys& tCursor) = 0;
};
// Null restores the stand-in: every action traced and refused.
void vSetTdQuoMixingServices(I_TdQuoMixingServices* p);
I_TdQuoMixingServices& rTdQuoMixingServices();

// What the settings file gave.
struct T_TdqSettings {
    bool bTable = false;      // a table of either name was there
    bool bOldName = false;    // the table read had the older name
    std::string sSortKey = "名稱";
    int32_t iList = 0;
    std::string sQuoteState = "自選股";
};
// Reads the row "報價" of the settings table into the grid and the values;
// the grid is left alone when its block does not read.
T_TdqSettings tReadTdqSettings(C_DataSet& rSet, N_GUI::N_Controls::C_GridViewEntity* pGrid);
// Writes the values into the table of the current name (made when
// missing; a table of the older name stays as it is).
void vWriteTdqSettings(C_DataSet& rSet, const N_GUI::N_Controls::C_GridViewEntity* pGrid, const T_TdqSettings& t);
// The list file of user list n: "USERSTK.DAT" with its seventh character n's digit.
std::string sTdqUserListFile(int n);

class C_TdQuoMixingManager : public N_GUI::C_Application {
public:
    C_TdQuoMixingManager();
    ~C_TdQuoMixingManager() override;
    C_TdQuoMixingManager(const C_TdQuoMixingManager&) = delete;
    C_TdQuoMixingManager& operator=(const C_TdQuoMixingManager&) = delete;

    void vInit(C_SHUTTLE* pNavigator);
    int32_t iRun();
    // One pass of the loop after an event: the re-sort when due, the
    // alert pane's arrivals and the news pane when the news changed.
    void vOnPass(uint32_t dwNow);
    int32_t iOnKey(int32_t iKey);
    // Its groups; each answers kKeyNotTaken for a key not its own.
    int32_t iOnListKey(int32_t k);
    int32_t iOnScreenKey(int32_t k);
    int32_t iOnMouse(int32_t iCode, int32_t x, int32_t y);
    void iOnHeaderClick(const std::string& sBinding);

    bool bLoadSetting();
    bool bSaveSetting();
    bool bLoadUserList(int n, std::vector<T_StockInfoKeys>& vKeys);
    void vSelectUserList(int n);
    bool bSortRows();
    void vSetLeaderColumn();
    void vSetDefaultColumns();
    static std::string sMenuText();
    // The grid, both panes and their lines as text (TWQUOTE_CELL_DUMP).
    void vDumpCells(const std::string& sPath);

    N_GUI::N_Controls::C_GridViewEntity* pEntity();
    // The row under the grid's cursor; null without rows.
    T_TdQuoRow* pCursorRow();
    bool bSorted() const { return !m_oData.m_vSortIndex.empty(); }

    N_GUI::N_Controls::C_GridView m_oGrid;
    C_TdNewsScreen m_oNews;
    C_TdReportScreen m_oReports;
    C_TdQuoMixingData m_oData;
    C_SHUTTLE* m_pNavigator = nullptr;
    int32_t m_iFont = 16;
    std::string m_sSortKey = "名稱";
    int32_t m_iList = 0;
    std::string m_sQuoteState = "自選股";
    int32_t m_iLastClicked = -1;
    uint32_t m_dwNextSort = 0, m_dwLastSort = 0;
    int32_t m_iW = 0, m_iH = 0;
    static constexpr int32_t m = 2;
    uint32_t m_dwCellDump = 0;

private:
    // The cursor row made the navigator's current stock, quote type 25;
    // false without a row.
    bool bOpenCursorRow();
    void vRebuildFromNavigator();
    static void vOnHeader(void* pData, N_GUI::T_GuiEvent* pEvent);
    static void vOnRowClick(void* pData, N_GUI::T_GuiEvent* pEvent);
};

// The entry of screen 377 (and of 376 after the list): the screen code to go on with.
int32_t iTdQuoMixingScreen(C_SHUTTLE* pNavigator);

}  // namespace N_TdQuoMixing
