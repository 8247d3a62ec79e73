#pragma once
// The history bar editor's full-screen pages: the chart's Ctrl+F9 entry
// opens it on the chart's commodity, the utilities entry through a menu and
// a chosen commodity. The user pages to a bar, types close, open, high, low,
// volume (and a futures or option day's settlement) into its cells and
// leaves with Esc, which saves the changed bars.
#include "convert/HisBarEditor.h"
#include "kernel/CurStatus.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class C_Commodity;
struct T_CommodityLocator;

class C_HisBarEditor {
public:
    // Keys come from iWaitKey unless a test gives its own source; the same
    // for the choice of another commodity in multi-commodity mode ('/' or a
    // digit in the date column: the key and the key-in box's market type;
    // true with the chosen locator).
    using T_Chooser = std::function<bool(int iKey, int iMarketType, T_CommodityLocator& out)>;
    explicit C_HisBarEditor(std::function<int()> fnKey = {}, T_Chooser fnChoose = {});
    ~C_HisBarEditor();

    bool bLoadCommodity(const C_Commodity& oCommodity);
    int iEditDayMinute(const C_Commodity& oCommodity, int& iMulti, bool bMinute, bool bFiveMinute);
    int iEditWeekMonth(const C_Commodity& oCommodity, int& iMulti, bool bWeek);
    void vDrawBarPage(bool bMode, bool bWeekMonth, bool bFiveMinute);
    void vDrawFuturesDayPage(bool bMinute, bool bFiveMinute);
    // Day rows, or week/month rows of the week flag's file.
    int piEditDayRows(std::vector<T_HisEditRow>& vRows, int& iMulti, bool bDayFile, bool bWeek);
    int iEditFuturesDayRows(std::vector<T_HisEditRow>& vRows, int& iMulti);
    int piEditMinuteBars(std::vector<N_HisEdit::T_MinuteDayBlock>& vDays, int& iMulti, bool bFiveMinute);
    // The saves of the pages: the changed rows into the commodity's files
    // (the day save gives the number of bars written).
    int iSaveDays(const std::vector<T_HisEditRow>& vRows, bool bFuturesOrOptions);
    void vSaveWeekMonth(const std::vector<T_HisEditRow>& vRows, bool bWeek);
    void vSaveMinutes(const std::vector<N_HisEdit::T_MinuteDayBlock>& vDays, bool bFiveMinute);

    // True for the markets "國際金融", "台指", "摩根" and "選擇權".
    bool bFuturesOrOptions() const;
    N_HisEdit::T_DayOpener fnDayFile() const;
    N_HisEdit::T_MinuteOpener fnMinuteFile(bool bFiveMinute) const;

    N_ApKernel::C_CurStatus m_oCurStatus;
    std::unique_ptr<C_Commodity> m_pCommodity;
    std::string m_sMarket, m_sCode, m_sName;
    int32_t m_iDecimals = 2;
    bool m_bFutures = false;

private:
    int iNextKey();
    // Rows of the day and week/month pages (five values) and of the futures
    // day page (the settlement first).
    void vDrawRow(const T_HisEditRow& r, int iLine, bool bCursor, int iColumn, bool bFuturesPage);
    void vDrawMinuteRow(const N_HisEdit::T_MinuteDayBlock& b, const N_HisEdit::T_MinuteBar& m, int iLine,
                        bool bCursor, int iColumn);
    // The entry over a cell at x, y; true with a confirmed value.
    bool bKeyInCell(int x, int y, int iWidthChars, N_HisEdit::E_EntryKind eKind, int iFirstKey, int64_t& llValue);
    // '/' or '?' anywhere and a digit in the date column, in multi-commodity
    // mode: the commodity chosen, null when none was. The page saves its
    // changes before it takes the chosen one.
    std::unique_ptr<C_Commodity> pChooseOther(int iKey, bool bDateColumn, int iMulti);
    void vTakeCommodity(std::unique_ptr<C_Commodity> p);
    int iRowLoop(std::vector<T_HisEditRow>& vRows, int& iMulti, bool bFuturesPage,
                 const std::function<void()>& fnSave);
    // A key on the cursor's cell: -1 when it opens no entry, else 1 when the
    // entry stored a value and 0 when it was left.
    int iEditDayCell(std::vector<T_HisEditRow>& vRows, const N_HisEdit::C_RowPager& pager, int iKey) {
        return iEditRowCell(vRows, pager, iKey, false);
    }
    int iEditFuturesDayCell(std::vector<T_HisEditRow>& vRows, const N_HisEdit::C_RowPager& pager, int iKey) {
        return iEditRowCell(vRows, pager, iKey, true);
    }
    int iEditRowCell(std::vector<T_HisEditRow>& vRows, const N_HisEdit::C_RowPager& pager, int iKey,
                     bool bFuturesPage);
    int iEditMinuteCell(std::vector<N_HisEdit::T_MinuteDayBlock>& vDays, const N_HisEdit::C_MinutePager& pager,
                        int iKey, bool bSigned);
    std::function<int()> m_fnKey;
    T_Chooser m_fnChoose;
    bool m_bSwitched = false;
};

// The chart's entries (command 664 on the day and minute charts) and the
// utilities menu's.
void vEditHistoryBars(const C_Commodity& oCommodity, bool bMulti, bool bMinute, bool bFiveMinute);
void vEditWeekMonthBars(const C_Commodity& oCommodity, bool bMulti, bool bWeek);
int iShowHistoryEditorMenu();
void vEditDayMinuteFromMenu(bool bMinute);
void vEditWeekMonthFromMenu(bool bWeek);
// The utilities entry's menu loop: the four items until 27 or the closing
// code; a test gives the menu's answers and sees the items run.
void vHistoryEditorMenu(const std::function<int()>& fnMenu = {}, const std::function<void(int)>& fnRun = {});
// The utilities menu's service: the menu until the user leaves it; 27.
int iRunHistoryEditor();
