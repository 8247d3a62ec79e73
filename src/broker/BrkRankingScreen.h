#pragma once
// The screen the two-grid broker rankings (the main force picks, the broker
// picks and the one-stock broker table) are built on: the two mirrored
// grids over one ranked data object, the header, the quote font, the
// half-screen toggle with its resort, the title cursor, the keys and mouse
// actions they share, and the ranked rows' sort. Each ranking keeps its own
// columns, computation, printout, charts and the keys that are its own.
#include "broker/BrkFrame.h"
#include "broker/BrkStkData.h"
#include "gui/Application.h"
#include "gui/GridView.h"
#include "gui/Lable.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct T_Shuttle;

namespace N_BRKBRK {

class C_BrkRankingScreen {
public:
    virtual ~C_BrkRankingScreen();
    C_BrkRankingScreen(const C_BrkRankingScreen&) = delete;
    C_BrkRankingScreen& operator=(const C_BrkRankingScreen&) = delete;

    // The keys the rankings share; the others go to iOnOtherKey.
    virtual int32_t iOnKey(int32_t c);
    virtual int32_t iOnMouse(int32_t c, int32_t x, int32_t y);
    virtual void vLayout() = 0;
    virtual std::string sMenuText() const = 0;
    // Sorts by the column (the same column again drops the sort) and draws.
    virtual void iSortBy(const std::string& sColumn);
    // The first title column after the half-screen toggle of the focused
    // grid's; going to half-screen mode it is set on both grids at once.
    virtual int iSwapTitleStart(N_GUI::N_Controls::C_GridView& rFocused, N_GUI::N_Controls::C_GridView& rOther);

    void vSetLeftColumns() { vSetColumns(m_oLeft); }
    void vSetRightColumns() { vSetColumns(m_oRight); }
    void vSyncTitleCursor();
    // The cursor of both grids on the stock's row; false when it has none.
    bool bPutCursorOn(const std::string& sCode);

    bool bRightFocused() const { return m_oRight.m_bFocus != 0; }
    N_GUI::N_Controls::C_GridView& rFocused() { return bRightFocused() ? m_oRight : m_oLeft; }
    N_GUI::N_Controls::C_GridView& rOther() { return bRightFocused() ? m_oLeft : m_oRight; }
    // The row id at a grid's cursor as that grid shows it, "" without one.
    std::string sCursorStock(N_GUI::N_Controls::C_GridView& g);
    // With IS_QuoControl on, the focused grid's cursor stock to the linked
    // tick screen and chart; nothing without a focused grid or a row.
    void vBroadcastLink();
    // The rows as the focused grid shows them become the navigator's list
    // (type 7), the charts then page in ranking order; false, traced, when
    // the rows are not one per commodity of the market.
    bool bSetChartStockList();

    T_Shuttle* m_pNav = nullptr;
    N_GUI::N_Controls::T_LabelTriple m_tHeader;
    N_GUI::N_Controls::C_GridView m_oLeft;
    N_GUI::N_Controls::C_GridView m_oRight;
    int m_iFontSize = 20;
    int m_iQuoteFont = 24;
    int m_iMarketKind = 0;
    std::string m_sSortColumn;
    uint8_t m_bHalfScreen = 1;
    uint8_t m_bResort = 1;
    N_GUI::C_Application m_oApp;

protected:
    C_BrkRankingScreen();
    // The ranked rows, the grids' row sources over them and the columns of
    // each mode with the full-screen-only ones; set by the ranking's
    // constructor, before anything else is called.
    void vUseRows(C_BrkRankRows& rRanked, N_GUI::N_Controls::C_GridView::I_Data& rLeft,
                  N_GUI::N_Controls::C_GridView::I_Data& rRight, std::span<const T_BrkColumnDef> tHalfSet,
                  std::span<const T_BrkColumnDef> tFullSet, std::span<const char* const> tFullOnly);

    // What each ranking has of its own.
    virtual int32_t iOnEnter() = 0;
    virtual int32_t iChart(bool bMinute) = 0;
    // The rows of the day range the dialog just gave.
    virtual void vNewRange() = 0;
    virtual void vPrint() = 0;
    // The keys the shared ones leave over.
    virtual int32_t iOnOtherKey(int32_t) { return 0; }
    // After the cursor or the shown rows moved.
    virtual void vAfterMove() {}
    // The day range dialog of the ranking (the brokers' by default).
    virtual bool bAskDateRange(T_Shuttle& nav);
    // After a cancelled range dialog redrew the left grid.
    virtual void vRangeKept() {}

    // A new day range ('!', a click on the dates): the dialog starts with
    // no days chosen; a cancelled one keeps the range the rows were
    // computed for. 0.
    int32_t iResetDates();
    // Leaving for another ranking (212-215): the codes that drop the
    // current stock and those that drop the day range.
    std::vector<int> m_viDropStockFor, m_viDropRangeFor;
    // After the other grid came back in half-screen mode.
    virtual void vOnOtherShown(N_GUI::N_Controls::C_GridView&) {}
    // The lead column: the stock name, m_iShortLeadWidth wide on a small screen.
    virtual void vLeadColumn(N_GUI::N_Controls::T_GridColumn& c) const;
    // The columns of the current mode.
    std::span<const T_BrkColumnDef> tColumnSet() const { return m_bHalfScreen ? m_tHalfSet : m_tFullSet; }

    // The ranking's columns in each mode, and the sort column after a
    // half-screen toggle: the full-screen-only columns give way to the default.
    std::span<const T_BrkColumnDef> m_tHalfSet;
    std::span<const T_BrkColumnDef> m_tFullSet;
    std::span<const char* const> m_tFullOnly;
    const char* m_pszDefaultSort = "差額";
    int m_iShortLeadWidth = 12;

    // The row sources into the grids.
    void vShowRows();
    // The quote font from the settings, 24 without one.
    void vLoadQuoteFont();
    // The date label in the event list with its hover handler.
    void vAttachHeader();
    // The grids' font, column gap, options, sort and focus handlers; the
    // right grid without its cursor.
    void vPrepareGrids(int iGap);
    // The grids into the event list (the right one in half-screen mode), the focused one focused, drawn.
    void vAttachGrids();
    // Runs the events until a handler leaves; the quote font size kept.
    int32_t iRunEvents();
    // The grids attached, sorted by the column, the titles three columns
    // on, then the events run.
    // Its end is traced as "[pszTag] 離開 <result>".
    int32_t iRunRanked(const char* pszSort, const char* pszTag);
    void vSetColumns(N_GUI::N_Controls::C_GridView& g);
    void vForward(int32_t c);
    void vDrawGrids();
    // The sort column taken and sorted again by (the default where it is gone).
    void vResort();
    // The sort step of iSortBy; false when it only dropped the sort.
    bool bSortRanked(const std::string& sColumn);
    int32_t iToggleHalfScreen();
    bool bSetCurrentStock(const std::string& sCode);
    // What a chart returned, followed through the price-volume table and
    // the multi-chart it may ask for; true when the ranking returns n.
    // bPostCharts: a day or minute chart asked for posts its key (n 0).
    bool bLeaveAfterChart(int& n, bool bPostCharts);
    // The printout's titles: the rank, the lead column, the left grid's columns.
    template <class P>
    void vAddPrintTitles(P& prn, const char* pszLead) {
        prn.vAddTitle("序");
        prn.vAddTitle(pszLead);
        for (const N_GUI::N_Controls::T_GridColumn& c : *m_oLeft.pGetColumns()) prn.vAddTitle(sBrkTrim(c.HeaderText));
    }

private:
    C_BrkRankRows* m_pRanked = nullptr;
    N_GUI::N_Controls::C_GridView::I_Data* m_pLeftRows = nullptr;
    N_GUI::N_Controls::C_GridView::I_Data* m_pRightRows = nullptr;
};

}  // namespace N_BRKBRK
