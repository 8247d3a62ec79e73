#pragma once
// The per-stock readers of the fundamentals database that the day chart's
// fundamentals arrays load from: the row count of a stock in a table and its
// rows of the income statements, the financial analysis, the monthly revenue
// and the quarterly statements. The stock id is always a bound parameter;
// table names come from the fixed list below. Header only: the chart library
// reaches the database through it without linking the database's library.
#include <cstdint>
#include <string>
#include <vector>

// Table numbers of the fundamentals database.
enum : int {
    BAS_TABLE_INCOME_STAT = 2,
    BAS_TABLE_FIN_ANALYSIS = 4,
    BAS_TABLE_FIN_SOLD = 5,
    BAS_TABLE_INCOME_STAT_IFRS = 12,
    BAS_TABLE_INCOME_STAT_CSIN = 13,
};

// NULL cells read as these markers (16-bit and 32-bit fields).
constexpr int32_t kBasNullInt32 = 99999999;
constexpr int32_t kBasNullInt16 = 9999;

// An income-statement row: OPR_REVENUE, OPR_COST, GRS_PROFIT, OPR_EXPENSE,
// NET_OPR_INCOME, NON_OPR_REVENUE, NON_OPR_EXPENSE, NET_INC_B4_TAX,
// INC_TAX, NET_INCOME, NET_INC_P_SHARE (the _IFRS columns of the IFRS and
// quarterly tables) in ad[0..10].
struct T_BAS_INCOME_ROW {
    int16_t sType = 0;
    char szId[7] = {};
    int16_t sYqtr = 0;
    double ad[11] = {};
};
enum { BAS_INC_REVENUE = 0, BAS_INC_COST = 1, BAS_INC_OPR_INCOME = 4, BAS_INC_NON_OPR_REVENUE = 5, BAS_INC_EPS = 10 };

// A financial-analysis row: NET_WTH_P_SHARE in ad[0], R_PRF_HOLD_EQU in
// ad[15], R_PRF_ASSET in ad[16].
struct T_BAS_FIN_ANALYSIS_ROW {
    int16_t sType = 0;
    char szId[7] = {};
    int16_t sYqtr = 0;
    double ad[17] = {};
};
enum { BAS_FA_NET_WORTH = 0, BAS_FA_ROE = 15, BAS_FA_ROA = 16 };

// A monthly-revenue row.
struct T_BAS_FIN_SOLD_ROW {
    int16_t sType = 0;
    char szId[7] = {};
    int32_t lYm = 0;
    int16_t sKind = 0;
    int32_t lSales = 0, lAccSales = 0, lAccSalesFis = 0, lExpense = 0, lAccExpense = 0;
};

class I_BAS_STOCK_READER {
public:
    virtual ~I_BAS_STOCK_READER() = default;
    virtual bool bIsOpen() const = 0;
    // On: the readers that support it read the table's "_CNSOD" twin.
    virtual void vSetConsolidated(bool b) = 0;
    // The stock's rows in the table; 0 when none or the table is missing.
    virtual int iCountStockRows(int iTable, const std::string& sId) = 0;
    // At most n rows of table 2 or 12 into the n zeroed rows; the rows
    // read, -1 when the data is damaged.
    virtual int iGetIncomeStatIFRS(const std::string& sId, int n, T_BAS_INCOME_ROW* pRows, int iTable) = 0;
    virtual int iGetFinAnalysis(const std::string& sId, int n, T_BAS_FIN_ANALYSIS_ROW* pRows) = 0;
    // In (ym, kind) order.
    virtual int iGetFinSold(const std::string& sId, int n, T_BAS_FIN_SOLD_ROW* pRows) = 0;
    // Every row of table 13, ascending quarter key.
    virtual int iGetIncomeStatCSIN(const std::string& sId, std::vector<T_BAS_INCOME_ROW>& v) = 0;
};
