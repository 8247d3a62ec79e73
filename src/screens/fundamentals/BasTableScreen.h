#pragma once
// The screen of one all-stock fundamentals table (codes 285-289): the
// title strip, the grid over the table's row source inside a frame, the
// two-second re-sort, the keys (sorting, column editing, table letters,
// chart jumps, function keys) and the layout kept in BasicTable.set.
#include <cstdint>
#include <memory>
#include <string>

#include "gui/Application.h"
#include "gui/GridView.h"

namespace N_TableBAS {

class C_GridViewData;
class C_TitalBAS;
struct T_BasTableLayout;

class C_TableBAS {
public:
    // Results of iRun.
    enum : int32_t { kStay = 0, kLeave = 1, kChartChose = 2, kScreenCode = 3, kLayoutSwitch = 4 };

    explicit C_TableBAS(int32_t iScreenCode);
    virtual ~C_TableBAS();
    C_TableBAS(const C_TableBAS&) = delete;
    C_TableBAS& operator=(const C_TableBAS&) = delete;

    // False (after the "no data" box) when the table has no rows.
    bool bStart();
    // The empty-table notice: shown until a key, the area under it put back.
    void vNoRowsNotice();
    // 1 leave, 2 a chart chose a main screen, 3 a function key chose one
    // (m_iNextCode), 4 a layout scenario; 97-102 the tables A-F.
    int32_t iRun();
    int32_t iOnKey(int32_t iCode);
    int32_t iOnMouse(int32_t iCode, int32_t x, int32_t y);
    void vRelayout();

    // The column operations of INS, DEL, S_LEFT and S_RIGHT.
    void vInsertColumn();
    void vRemoveColumn();
    void vMoveColumn(bool bRight);
    // The column under the title cursor as the grid counts it (the first
    // column shown plus the title cursor); 0 is the leader column.
    int32_t iColumnUnderCursor() const;
    // The cursor row's stock code; empty for the money supply or no stock.
    std::string sCursorCode();
    // The popup menu of F1 and the right button in the menu-description form.
    void vGetMenuText(std::string& sText) const;
    // A_F10: the cursor row's stock into a user group the user picks.
    void vAddToUserGroup();
    // A digit: the typed-code box, then the cursor on the typed stock.
    void vGoToTypedStock(int32_t iKey);
    // The cursor on the row of that stock (code word, kind word); throws
    // the data source's "Null Results pointer" before it has read.
    bool bMoveCursorToStock(uint16_t wCode, int32_t iKind);
    // The table's stocks, in display order, become the navigator's active
    // list; the number of keys (0 leaves the navigator as it was).
    int32_t iSetNavigatorList();

    N_GUI::N_Controls::C_GridView& rGrid() { return m_oGrid; }
    C_GridViewData& rData() { return *m_pData; }
    C_TitalBAS& rTitle() { return *m_pTitle; }

    int32_t m_iScreenCode;
    const T_BasTableLayout* m_pLayout;
    int32_t m_iNextCode = 101;
    int32_t m_iGridFontSize = 24;
    int32_t m_iFontSize = 16;
    uint32_t m_dwLast = 0;
    uint32_t m_dwNext = 0;
    uint32_t m_dwInterval = 2000;

private:
    void vLayout();
    void vSetLeaderColumn();
    void vSetGridAttributes();
    void vSetDefaultColumns();
    void vSetTitle();
    void vShowCursorStock();
    void vBroadcastLinkage();
    void vShowMenu(bool bMouse, int32_t x, int32_t y);
    void vLoadSettings();
    void vSaveSettings();
    void vRefreshIfDue();
    int32_t iOpenChart(int32_t iKey);
    int32_t iChooseNewColumn(std::string& sName);
    void vSetColumns(const std::vector<N_GUI::N_Controls::T_GridColumn>& v);
    static void vSortThunk(void* p, N_GUI::T_GuiEvent* pEvent);

    std::unique_ptr<C_TitalBAS> m_pTitle;
    N_GUI::N_Controls::C_GridView m_oGrid;
    N_GUI::C_Application m_oApp;
    // Runs only the title strip's marquee timers.
    N_GUI::C_Application m_oTitleApp;
    std::unique_ptr<C_GridViewData> m_pData;
    bool m_bAttached = false;
};

// The five tables: four of one row per listed or OTC stock, whose cursor row
// is a stock, and the money supply.
class C_TableBuild : public C_TableBAS {
public:
    using C_TableBAS::C_TableBAS;
};
class C_TableFicDivCash : public C_TableBuild {
public:
    C_TableFicDivCash() : C_TableBuild(285) {}
};
class C_TableFinSoldEarn : public C_TableBuild {
public:
    C_TableFinSoldEarn() : C_TableBuild(286) {}
};
class C_TableIncomeAbility : public C_TableBuild {
public:
    C_TableIncomeAbility() : C_TableBuild(287) {}
};
class C_TableFinanceStatus : public C_TableBuild {
public:
    C_TableFinanceStatus() : C_TableBuild(288) {}
};
class C_TableCurencyStat : public C_TableBAS {
public:
    C_TableCurencyStat() : C_TableBAS(289) {}
};
// The table of a screen code 285-289.
std::unique_ptr<C_TableBAS> pNewTableBAS(int32_t iScreenCode);

// The rule of the two-second refresh over a wrapping millisecond tick.
bool bBasRefreshDue(uint32_t dwNow, uint32_t dwLast, uint32_t dwNext);
// This thread's window is the one that last received the keyboard focus.
bool bBasFocusedWindow();

}  // namespace N_TableBAS
