#pragma once
// The row sources of the five all-stock fundamentals tables (dividends,
// revenue and earnings, operating ability, key ratios, money supply): each
// holds one summary table of BASIC.DB in memory, one grid row per result
// row, with an optional sort order over the rows; the columns are nested
// classes (BasTableColumns.cpp). The figure formatter of the columns and
// the descending comparison of the sorts live here too.
#include "foundation/CppSQLite3Table.h"
#include "gui/GridView.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct T_StockInfoKeys;

namespace N_TableBAS {

using N_GUI::N_Controls::C_GridView;

inline constexpr double kBasLowestDouble = -1.7976931348623157e308;

// A figure: "過大" beyond ±2147483647; else rounded at the second decimal,
// thousands separated, two decimals below 100 (".00", or in compact mode
// the compact-digit bytes 0x10-0x19 without a point), a whole number from
// 100 on unless there are hundredths. At most 49 bytes.
void vFormatBasValue(std::string& s, double dValue, int16_t iCompact);

// One row while sorting: the table row, its sort value, its sort text cut
// at 30 bytes (never inside a Big5 character).
struct T_BasSortRecord {
    uint32_t dwRow = 0;
    double dValue = 0;
    char szText[30] = {};
};

// Greatest first: < 0 when a goes before b. NaN counts as the lowest
// value, so that the order stays strict and weak.
int iCompareValueDesc(double a, double b);

class C_GridViewData : public C_GridView::I_Data {
public:
    C_GridViewData(std::string sTitle, std::string sNaturalColumn);

    // Stores the index as the current display row; the table on the row
    // shown there, or null past the rows.
    void* pGetRow(int32_t iIndex) override;
    // Throws CppSQLite3Exception "Null Results pointer" before a read.
    int32_t iGetRowCount() override;
    // True when the order changed: the natural-order name clears the index,
    // the same column again changes nothing.
    bool bSortByColumn(C_GridView::I_Item* pColumn, const std::string& sName);
    // Builds the index from the column's sort values (and texts); remembers
    // the column for the timed re-sort.
    bool bSortRows(C_GridView::I_Item* pColumn);
    // The screen's timed refresh: the natural order again, or a new sort on
    // the remembered column.
    void vResort();
    virtual void vLoad() = 0;

    int32_t m_iCurrentRow = 0;
    std::string m_sNaturalColumn;
    CppSQLite3Table m_tTable;        // key text 1: last note; key number: meeting date; key text 2: meeting time
    std::string m_sSortColumn;
    std::vector<int32_t> m_vSortIndex;
    std::string m_sTitle;
    C_GridView::I_Item* m_pSortColumn = nullptr;   // not owned
};

class C_DataFicDivCash : public C_GridViewData {
public:
    class C_Name;
    class C_RisuDate;
    class C_CashDate;
    class C_EarnDiv;
    class C_CapDiv;
    class C_CashDiv;
    class C_Meet;
    class C_UserNote;
    C_DataFicDivCash();
    void vLoad() override;
};

class C_DataFinSoldEarn : public C_GridViewData {
public:
    class C_Name;
    class C_YM;
    class C_LastMSALES_R;
    class C_LastYSALES_R;
    class C_ACC_SALES;
    class C_LastACC_SALES_R;
    class C_SALES;
    class C_ACC_SALES_FIS;
    class C_EXPENSE;
    class C_ACC_EXPENSE;
    class C_EARN_CT;
    class C_EARN_EPS;
    C_DataFinSoldEarn();
    void vLoad() override;
};

class C_DataIncomeAbility : public C_GridViewData {
public:
    class C_Name;
    class C_YQTR;
    class C_OPR_REVENUE;
    class C_GRS_PROFIT;
    class C_OPR_COST;
    class C_NET_INC_P_SHARE;
    class C_NET_OPR_INCOME;
    class C_OPR_EXPENSE;
    class C_R_NET_INCOME;
    class C_PE;
    C_DataIncomeAbility();
    void vLoad() override;
};

class C_DataFinanceStatus : public C_GridViewData {
public:
    class C_Name;
    class C_YQTR;
    class C_NET_WTH_P_SHARE;
    class C_R_PRF_ASSET;
    class C_R_PRF_HOLD_EQU;
    class C_R_LDEBT_EQU;
    class C_R_FIXED_ASSETS;
    class C_R_LIQUID;
    class C_R_DYNAMIC;
    class C_RCV_TURNOVER;
    C_DataFinanceStatus();
    void vLoad() override;
};

class C_DataCurencyStat : public C_GridViewData {
public:
    class C_YearAll;
    class C_M1A_DAYAVE;
    class C_RATE_M1A_DAYAVE;
    class C_M1B_DAYAVE;
    class C_RATE_M1B_DAYAVE;
    class C_M2_DAYAVE;
    class C_RATE_M2_DAYAVE;
    class C_M1A_MONTH;
    class C_RATE_M1A_MONTH;
    class C_M1B_MONTH;
    class C_RATE_M1B_MONTH;
    class C_M2_MONTH;
    class C_RATE_M2_MONTH;
    C_DataCurencyStat();
    void vLoad() override;
};

// Where the note and P/E columns reach outside the table. By default the
// note title is the update hub's text field 140 (boards 0, then 1) and the
// price the trade price, else the reference price, of the old current
// record (hundredths; 0 for none). Tests install their own; null restores.
using FnBasNoteTitle = std::function<bool(const T_StockInfoKeys&, std::string&)>;
using FnBasPrice = std::function<int32_t(int32_t iKind, int32_t iRow)>;
void vSetBasNoteTitleSource(FnBasNoteTitle fn);
void vSetBasPriceSource(FnBasPrice fn);

// The columns of each table, in display order (the constructors call them).
void vBuildDivCashColumns(C_DataFicDivCash& t);
void vBuildSoldEarnColumns(C_DataFinSoldEarn& t);
void vBuildIncomeAbilityColumns(C_DataIncomeAbility& t);
void vBuildFinanceStatusColumns(C_DataFinanceStatus& t);
void vBuildCurencyStatColumns(C_DataCurencyStat& t);

}  // namespace N_TableBAS
