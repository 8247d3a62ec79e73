#pragma once
// The expert picks (quote type 43, "專家選"): one record per listed and OTC
// stock with its monthly revenue and quarterly income figures from the
// fundamentals database, a process-wide cache of the records, the ten
// revenue and earnings conditions, and the block that lists the stocks that
// meet the chosen condition under a strip of condition tabs.
#include "screens/quote/QuoteTSEOTC.h"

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

// The spinner frame at position p (0, 8, 15, 22), null at any other.
const char* pszLoadSpinnerFrame(int32_t p);
// Shows that frame in the status box; nothing at other positions.
void vShowLoadSpinner(int32_t p);

// The process-wide cache: copied out and filled once, each under its lock.
std::vector<T_ExpertRecord> vCopyExpertCache();
// Stores the list only while the cache is empty; true when it was stored.
bool bStoreExpertCache(const std::vector<T_ExpertRecord>& v);
void vClearExpertCache();   // tests

// The help text of HIDE_KEY_HELPPAGE_1 and its dialog.
std::string sFinExpertHelpText();
void vShowFinExpertHelp();

class C_FinExpertQuo : public C_Quote_TSEOTC {
public:
    C_FinExpertQuo();
    ~C_FinExpertQuo() override;

    void vSetBounds(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vDraw() override;
    void vSetupTabs() override;
    void vInitialQuoteData() override;
    void vSetDefaultColumns() override;
    const char* szTableName() const override { return ""; }
    const char* szOldTableName() const override { return ""; }
    void vFillTableVersions() override;
    void vSaveSettingValues() override;
    void vLoadSettingValues() override;
    int32_t iSaveRowsToGroup() override;
    void vNextQuoteTab() override;
    int32_t iToggleQuoteTabs() override { return 0; }
    void vToggleSpecial() override {}
    void vAlternateColumns() override {}

    // One record per key, in key order, appended to the record list; the
    // records stay empty (m_bDatabaseRead false) when the database cannot
    // be read.
    void vLoadExpertRecords(const std::vector<T_StockInfoKeys>& vKeys);
    void vFilterByCondition(int32_t iCondition, std::vector<T_StockInfoKeys>& vOut) const;
    void vChangeCondition(int32_t iCondition);

    int32_t m_iCondition = 0;
    std::vector<T_ExpertRecord> m_vRecords;
    std::vector<T_StockInfoKeys> m_vShown;
    bool m_bDatabaseRead = false;

private:
    static void vOnConditionChange(void* pData, N_GUI::T_GuiEvent* pEvent);
};

}  // namespace N_Quote
