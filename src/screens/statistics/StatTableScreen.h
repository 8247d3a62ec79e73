#pragma once
// The frame every all-stock statistics table screen shares: the title and
// date labels, one or two grids of ranked stocks side by side (the second
// showing the table from its end), the subtotal line at the foot, the popup
// menu, the keys for sorting, searching, printing and recomputing, the jumps
// to the charts of the stock under the cursor and the link broadcast of that
// stock. Each table derives one class and supplies its caption, settings
// table, columns, rows, sort, subtotal, printout and result file.
#include "frame/HelpMenus.h"

#include "gui/Application.h"
#include "gui/GridView.h"
#include "gui/GuiEvent.h"
#include "gui/Lable.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>

class C_SHUTTLE;

namespace N_StatTable {

// Tests answer a table's date dialog: (first day, last day, start out, end
// out); null is the real dialog.
using PFN_RunStatDates = bool (*)(int32_t iFirst, int32_t iLast, int32_t& iStart, int32_t& iEnd);

// What the table screens keep across visits on one screen thread: the day
// range offered by the next date dialog, and the navigator.
struct T_StatTableContext {
    C_SHUTTLE* pNavigator = nullptr;
    int32_t iStartDay = 0;
    int32_t iEndDay = 0;
    int32_t iScreenCode = 0;  // the code a chart screen returned
};
// The calling screen thread's context.
T_StatTableContext& rStatTableContext();
// Registers a table screen's entry under its dispatcher name: the visit runs
// guarded, with the calling thread's context on the screen navigator.
void vRegisterStatTableEntry(const char* pszName, int32_t (*fnMain)(T_StatTableContext&));

// Seams of the frame that tests replace: the popup menu (placement 1 at the
// mouse, 2 the default place; the chosen item's key, 0 when cancelled) and
// the screen entries of the chart jumps (by the dispatcher's entry names).
using PFN_RunStatMenu = int32_t (*)(const std::string& sText, int iPlacement);
void vSetStatMenuRunner(PFN_RunStatMenu pfn);  // null: the real popup menu

// The frame's results: stay, leave to the market's screen, a new day range,
// recompute the range, leave to the screen a chart returned.
enum : int32_t { STAT_STAY = 0, STAT_LEAVE = 1, STAT_NEW_RANGE = 2, STAT_RECOMPUTE = 3, STAT_CHART_EXIT = 4 };

// A default column of a table: header lines separated by commas, binding, width.
struct T_StatColumnDef {
    const char* pszHeader;
    const char* pszBinding;
    int iWidth;
};
// The stock-name lead column, the name iIndent blanks in ("股  名" and 12
// wide on a small screen, else "股            名" and iWide).
N_GUI::N_Controls::T_GridColumn tStatNameLead(int iIndent, int iWide = 22);
// A grid's lead column and the columns after it.
void vSetStatColumns(N_GUI::N_Controls::C_GridView& g, const N_GUI::N_Controls::T_GridColumn& tLead,
                     std::span<const T_StatColumnDef> vColumns);

// A row of the statistics tables' help menus: the Return's value padded to
// nWidth characters before its HotKey (the sort keys' to 8).
constexpr N_Frame::T_HelpMenuRow oStatMenuRow(const char* pszKey, const char* pszText, unsigned uWhen = 0,
                                              size_t nWidth = 10, const char* pszHotKey = nullptr) {
    const char* pszPad = "          ";
    return {pszKey, pszHotKey ? pszHotKey : pszKey, pszText, "    ",
            pszPad + (std::char_traits<char>::length(pszKey) + 10 - nWidth), uWhen};
}

// The rows the tables share.
namespace N_StatRows {
inline constexpr N_Frame::T_HelpMenuRow kEsc = oStatMenuRow("ESC", "返回");
inline constexpr N_Frame::T_HelpMenuRow kDayChart = oStatMenuRow("F8", "日線技術分析", 0, 10, "F8/ENTER");
inline constexpr N_Frame::T_HelpMenuRow kMinuteChart = oStatMenuRow("F9", "分線技術分析");
inline constexpr N_Frame::T_HelpMenuRow kAddSelf = oStatMenuRow("A_F10", "加入自選股");
inline constexpr N_Frame::T_HelpMenuRow kPrintMark = oStatMenuRow("A_P", "列印反白開關");
inline constexpr N_Frame::T_HelpMenuRow kPrint = oStatMenuRow("C_P", "資料列印");
inline constexpr N_Frame::T_HelpMenuRow kRecount = oStatMenuRow("CA_R", "資料重新計算");
inline constexpr N_Frame::T_HelpMenuRow kDate = oStatMenuRow("!", "日期重新設定");
inline constexpr N_Frame::T_HelpMenuRow kSubtotal = oStatMenuRow("INS", "項目小計");
inline constexpr N_Frame::T_HelpMenuRow kSort = oStatMenuRow("SPACE", "依選擇項目排序");
inline constexpr N_Frame::T_HelpMenuRow kSortLeft = oStatMenuRow("LEFT", "排序項目向左移動", 0, 8);
inline constexpr N_Frame::T_HelpMenuRow kSortRight = oStatMenuRow("RIGHT", "排序項目向右移動", 0, 8);
inline constexpr N_Frame::T_HelpMenuRow kFirst = oStatMenuRow("HOME", "第一筆");
inline constexpr N_Frame::T_HelpMenuRow kLast = oStatMenuRow("END", "最後一筆");
inline constexpr N_Frame::T_HelpMenuRow kFont = oStatMenuRow("U", "報價字型設定");
inline constexpr N_Frame::T_HelpMenuRow kQuery = oStatMenuRow("?", "查詢個股");
inline constexpr N_Frame::T_HelpMenuRow kColumns = oStatMenuRow("-", "報價項目設定");
}  // namespace N_StatRows

class C_StatTableScreen {
public:
    C_StatTableScreen();
    virtual ~C_StatTableScreen();
    C_StatTableScreen(const C_StatTableScreen&) = delete;
    C_StatTableScreen& operator=(const C_StatTableScreen&) = delete;

    bool bShow(T_StatTableContext* pContext, const std::string& sStartText, const std::string& sEndText);
    int32_t iRun();

    int32_t iHandleKey(N_GUI::T_GuiEvent& ev);
    int32_t iHandleMouse(N_GUI::T_GuiEvent& ev);
    void vRedraw();
    bool bSetTitle(const std::string& sStartText, const std::string& sEndText);
    virtual bool bLoadSettings(int32_t& iFontSize);
    virtual bool bSaveSettings(int32_t iFontSize);
    virtual bool bMoveCursorToCode(uint16_t wCode);
    bool bInGridArea(int32_t x, int32_t y) const;
    void vSendListToShuttle();
    void vBroadcastLink();
    virtual void sBuildMenu(std::string& sText) const;
    void vSetTitleCursorToSortColumn();
    void vOnFocusChange(int iGrid, const N_GUI::T_GuiEvent& ev);
    void vOnSortColumn();
    void vOnDateLabelHover(bool bOver);
    void vToggleTitleColours();
    void vSetDateLabelColours();
    void vDrawTitles();
    // The chart jump of ENTER/F8 (bMinute false) and F9.
    int32_t iChartJump(bool bMinute);
    // TAB: half and full screen.
    void vSwitchHalfScreen();
    // What '/', '?' and a typed code do with the stock chosen: the cursor
    // onto its row, then the link unless the table holds it back.
    int32_t iFindAndShow(uint16_t wCode);

    // The focused grid (0 or 1), its engine's attribute, and the display
    // position of grid g's cursor row in the whole table.
    int iFocusedGrid() const;
    int32_t iGridAttribute(int iGrid, const char* pszName) const;
    void vSetGridAttribute(int iGrid, const char* pszName, int32_t iValue);
    int32_t iDisplayPosition(int iGrid, int32_t iRow) const;

    // The title row height, the grid font size and the window's size.
    int32_t m_iTitleHeight = 0;
    int32_t m_iFontSize = 24;
    bool m_bHalfScreen = true;
    bool m_bSecondFocused = false;
    bool m_bTitleColour = true;
    bool m_bDateHover = false;
    // One full-width grid for the whole visit (the two rankings): the outer
    // frame and the grid area end at H - h - 10, the grid is H - 2h - 12
    // high, and no middle line is drawn.
    bool m_bOneGridFrame = false;
    // Whether finding a stock ('/', '?', a typed code) and Alt+F10 end by
    // broadcasting the link.
    bool m_bLinkAfterFind = true;
    // Whether the grids are given the column gap of 20 % ("欄位間隔比例(%)");
    // the chip ranking, the foreign investor and the three institutional
    // investors tables leave their grids the engine's own gap.
    bool m_bColumnGap = true;
    bool m_bLinkAfterUserGroup = true;
    int m_iKind = 0;
    std::string m_sSortColumn;
    T_StatTableContext* m_pContext = nullptr;
    N_GUI::N_Controls::C_Lable m_tTitle;
    N_GUI::N_Controls::C_Lable m_tDate;
    N_GUI::N_Controls::C_GridView m_aGrid[2];
    N_GUI::C_Application m_oApp;

protected:
    // ---- what each table supplies ----
    virtual const char* pszCaption() const = 0;
    virtual const char* pszSettingsTable() const = 0;
    // The leading and scrolling columns of grid g.
    virtual void vSetColumnTitles(int iGrid) = 0;
    virtual int32_t iRowCount() const = 0;
    // The code word at a display position; false past the rows.
    virtual bool bCodeAt(int32_t p, uint16_t& wCode) = 0;
    // The kind word of the row at a display position (the table's kind
    // unless its rows mix markets).
    virtual uint16_t wKindAt(int32_t) { return m_iKind >= 0 && m_iKind <= 65535 ? static_cast<uint16_t>(m_iKind) : 0; }
    // The navigator's list type for the chart jumps.
    virtual int32_t iChartListType() const { return m_iKind >= 0 && m_iKind <= 2 ? m_iKind + 1 : 1; }
    // The display position of the first row of a code word, -1 when none.
    virtual int32_t iFindCode(uint16_t wCode) = 0;
    virtual void vSortByColumn(const std::string& sBinding) = 0;
    // The title cursor's column of the sort column (0: none).
    virtual int32_t iSortColumnSlot() const = 0;
    // The subtotal, the printout and the range's result file: nothing for
    // a table without them.
    virtual void vSubtotalInsert(int32_t) {}
    // A cursor move clears a completed subtotal.
    virtual void vSubtotalReset() {}
    virtual void vDrawSubtotal() {}
    virtual void vPrint() {}
    // Deletes the result file of the context's day range.
    virtual void vDeleteRangeFile() {}
    // The date dialog; true with the new days when confirmed.
    virtual bool bAskDateRange(int32_t& iStartDay, int32_t& iEndDay) = 0;
    // A key the table handles in its own way, before the frame's; true with
    // the result when it did.
    virtual bool bTableKey(N_GUI::T_GuiEvent&, int32_t&) { return false; }
    // A mouse event the table takes before the frame; true with the result
    // when it did (false lets the frame handle it too).
    virtual bool bTableMouse(N_GUI::T_GuiEvent&, int32_t&) { return false; }

    // The two views as the grids' row sources, laid out anew.
    void vShowViews(N_GUI::N_Controls::C_GridView::I_Data& tOne, N_GUI::N_Controls::C_GridView::I_Data& tTwo);
    // New result records into a record table's row source and its two
    // views (fnColumns builds a view's columns); false without rows.
    template <class T_Data, class T_Record, class F_Columns>
    bool bSetRecords(T_Data& tData, N_GUI::N_Controls::C_GridView::I_Data& tOne,
                     N_GUI::N_Controls::C_GridView::I_Data& tTwo, int32_t nCount, T_Record* pArray, int iKind,
                     F_Columns fnColumns) {
        tData.m_vSortIndex.clear();
        tData.m_sSortColumn.clear();
        m_sSortColumn.clear();
        if (nCount <= 0) return false;
        m_iKind = iKind;
        tData.vSetData(static_cast<int16_t>(std::min<int32_t>(nCount, INT16_MAX)), pArray, iKind);
        fnColumns(tOne, tData);
        fnColumns(tTwo, tData);
        vShowViews(tOne, tTwo);
        return true;
    }

    void vSendToGrids(int32_t iCode);
    void vPlaceLabels();
    void vDrawOuterFrame();

private:
    static void vFocusThunk0(void* pData, N_GUI::T_GuiEvent* pEvent);
    static void vFocusThunk1(void* pData, N_GUI::T_GuiEvent* pEvent);
    static void vSortThunk(void* pData, N_GUI::T_GuiEvent* pEvent);
    static void vHoverThunk(void* pData, N_GUI::T_GuiEvent* pEvent);
    void vSetGridOptions(int iGrid);
    void vPlaceGrids();
    void vDrawGrids();
    int32_t iRunMenu(int iPlacement);
    bool bOnDateLabel(int32_t x, int32_t y) const;
    void vCopyRow(int iFrom, int iTo);
    void vGiveFocus(int iGrid);
    bool m_bAttached = false;
};

}  // namespace N_StatTable
