#pragma once
// The expert picks' records: what they read of the fundamentals database
// (the interface the database implements), one record per listed and OTC
// stock with its monthly revenue and quarterly income figures, the ten
// revenue and earnings conditions and the process-wide cache of the records.
// No screen code: the fundamentals data layer implements the interface.
#include "foundation/StockInfoKeys.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace N_Quote {

// What the expert picks read of the fundamentals database, by column
// position: FIN_SOLD columns 2 (yyyymm) and 4 (the month's revenue);
// INCOME_STAT_CSIN column 2 (the quarter, 16-bit) and columns 3 to 13.
struct T_ExpertMonthRow {
    int32_t ym = 0;
    int32_t lSales = 0;
};
struct T_ExpertQuarterRow {
    int16_t sQuarter = 0;
    double ad[11] = {};   // ad[i] is column 3 + i
};

class I_ExpertFundamentals {
public:
    virtual ~I_ExpertFundamentals() = default;
    virtual bool bIsOpen() const = 0;
    // Code -> rows in the query's order; the rows read.
    virtual int iGetFinSold(std::map<std::string, std::vector<T_ExpertMonthRow>>& m) = 0;
    virtual int iGetIncomeStatCSIN(std::map<std::string, std::vector<T_ExpertQuarterRow>>& m) = 0;
};
using T_ExpertFundamentalsFactory = std::function<std::unique_ptr<I_ExpertFundamentals>()>;
// The program installs the database; without one the picks stay empty (traced).
void vSetExpertFundamentals(T_ExpertFundamentalsFactory fn);
// A connection from the installed factory; null when none is installed.
std::unique_ptr<I_ExpertFundamentals> pOpenExpertFundamentals();

struct T_ExpertQuarter {
    double A = 0;   // column 13 (earnings per share)
    double B = 0;   // (column 3 - column 4) / column 3
    double C = 0;   // column 7 / column 3
};

struct T_ExpertRecord {
    T_StockInfoKeys tKey;
    std::string sCode;
    std::map<int32_t, int32_t> mMonths;
    std::map<int32_t, T_ExpertQuarter> mQuarters;
};

// yyyymm arithmetic: January's previous month is December of the year before.
int32_t iPreviousMonth(int32_t ym);
inline int32_t iYearEarlier(int32_t ym) { return ym - 100; }

constexpr int32_t kExpertConditions = 10;
extern const char* const kExpertConditionNames[kExpertConditions];
// Whether the record meets condition 0..9 (any other: false).
bool bMeetsExpertCondition(const T_ExpertRecord& r, int32_t iCondition);

// The process-wide cache: copied out and filled once, each under its lock.
std::vector<T_ExpertRecord> vCopyExpertCache();
// Stores the list only while the cache is empty; true when it was stored.
bool bStoreExpertCache(const std::vector<T_ExpertRecord>& v);
void vClearExpertCache();   // tests

// The spinner frame at position p (0, 8, 15, 22), null at any other.
const char* pszLoadSpinnerFrame(int32_t p);
// Shows that frame in the status box; nothing at other positions.
void vShowLoadSpinner(int32_t p);

}  // namespace N_Quote
