#pragma once
// The row source of the related-warrants grid: one row per warrant key with
// its live current-status handle, the columns that turn its fields into
// cells, and the thread that fills the rows beyond those built at once.
#include "foundation/StockInfoKeys.h"
#include "foundation/Thread.h"
#include "gui/GridView.h"
#include "quotefields/CurStatusFields.h"

#include <atomic>
#include <climits>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace N_SUBSQuo {

// A row of the grid: the handle and, for the change columns, the trade
// price each of them saw last when 成交 does not come before them.
struct T_SUBSQuoRow : C_CurStatusRow {
    int32_t aiTradeSeen[2] = {INT32_MIN, INT32_MIN};
};

class C_SUBSQuoData;

// Fills the rows outside the window the screen built at once.
class C_InitCurStatusInfo : public N_System::N_Thread::C_Thread {
public:
    explicit C_InitCurStatusInfo(C_SUBSQuoData& rData) : m_rData(rData) {}
    ~C_InitCurStatusInfo() override;
    bool bStart(const std::vector<T_StockInfoKeys>& vKeys, int32_t iLo, int32_t iHi);

protected:
    void vRun() override;

private:
    C_SUBSQuoData& m_rData;
    std::vector<T_StockInfoKeys> m_vKeys;
    int32_t m_iLo = 0, m_iHi = 0;
};

class C_SUBSQuoData : public N_GUI::N_Controls::C_GridView::I_Data {
public:
    // The columns, by their binding names (C_Item0 名稱 ... C_Item33 履約價).
    class C_Field;
    class C_Item0; class C_Item1; class C_Item2; class C_Item3; class C_Item4; class C_Item5; class C_Item6;
    class C_Item7; class C_Item8; class C_Item9; class C_Item10; class C_Item11; class C_Item12; class C_Item13;
    class C_Item14; class C_Item15; class C_Item16; class C_Item17; class C_Item18; class C_Item19; class C_Item20;
    class C_Item21; class C_Item22; class C_Item23; class C_Item24; class C_Item25; class C_Item26; class C_Item27;
    class C_Item28; class C_Item29; class C_Item30; class C_Item31; class C_Item32; class C_Item33;

    C_SUBSQuoData();
    ~C_SUBSQuoData() override;

    void* pGetRow(int32_t iIndex) override;
    int32_t iGetRowCount() override;

    // Every row again for the keys: the window of 100 rows either side of
    // the first shown row now, the rest by the thread. The first row is
    // clamped into the list first, so a stale one from a longer list still
    // fills the rows.
    void vLoadRows(const std::vector<T_StockInfoKeys>& vKeys, int32_t iFirst);
    // The window vLoadRows built itself (tests).
    int32_t iLo() const { return m_iLo; }
    int32_t iHi() const { return m_iHi; }
    // True once the thread has handed over every row it filled.
    bool bRowsComplete();
    // Row i in list order (not through the sort index); null outside.
    T_SUBSQuoRow* pListRow(int32_t i);

    // The sort index: row numbers in display order; empty: list order.
    std::vector<int32_t> m_vSortIndex;
    // 成交 is shown before 漲跌 and 漲幅: they take its change notice;
    // otherwise each keeps its own change test of the trade price.
    bool m_bTradeColumnFirst = true;

private:
    friend class C_InitCurStatusInfo;
    // A row of the key, empty when the key names no commodity.
    static std::unique_ptr<T_SUBSQuoRow> pMakeRow(const T_StockInfoKeys& tKey);
    // The thread's finished rows into the grid's rows, on the screen thread.
    void vAdoptFilledRows();
    void vStopThread();

    std::vector<std::unique_ptr<T_SUBSQuoRow>> m_vRows;  // the screen thread's
    std::mutex m_lock;                                 // guards m_vFilled
    std::vector<std::pair<int32_t, std::unique_ptr<T_SUBSQuoRow>>> m_vFilled;
    std::atomic<bool> m_bFilled{false};
    int32_t m_iLo = 0, m_iHi = -1;
    C_InitCurStatusInfo m_oThread{*this};
};

}  // namespace N_SUBSQuo
