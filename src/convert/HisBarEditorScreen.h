#pragma once
// The history bar editor's full-screen page: the chart's Ctrl+F9 entry
// opens it on the chart's commodity, the user pages to a day, types open,
// high, low, close or volume into its cells and leaves with Esc, which
// saves the changed bars.
#include "convert/HisBarEditor.h"
#include "kernel/CurStatus.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class C_Commodity;

class C_HisBarEditor {
public:
    // Keys come from iWaitKey unless a test gives its own source.
    explicit C_HisBarEditor(std::function<int()> fnKey = {});
    ~C_HisBarEditor();

    bool bLoadCommodity(const C_Commodity& oCommodity);
    int iEditDayMinute(const C_Commodity& oCommodity, int& iMulti, bool bMinute, bool bFiveMinute);
    void vDrawBarPage(bool bMode, bool bWeekMonth, bool bFiveMinute);
    int piEditDayRows(std::vector<T_HisEditRow>& vRows, int& iMulti);

    N_ApKernel::C_CurStatus m_oCurStatus;
    std::unique_ptr<C_Commodity> m_pCommodity;
    std::string m_sMarket, m_sCode, m_sName;
    int32_t m_iDecimals = 2;
    bool m_bFutures = false;

private:
    int iNextKey();
    void vDrawRow(const T_HisEditRow& r, int iLine, bool bCursor, int iColumn);
    std::function<int()> m_fnKey;
};

// The chart's entries (command 664 on the day and minute charts).
void vEditHistoryBars(const C_Commodity& oCommodity, bool bMulti, bool bMinute, bool bFiveMinute);
void vEditWeekMonthBars(const C_Commodity& oCommodity, bool bMulti, bool bWeek);
