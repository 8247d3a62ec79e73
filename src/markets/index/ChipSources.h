#pragma once
// What the chip analysis thread reads, each through the few operations it
// uses: the fundamentals database, the per-stock other-data files, the
// dividend store, the lending store, the shareholding store and the
// recommended-stock data set. The program installs the ones it has; a
// missing one is traced once at start and its jobs leave their stores as
// they are. The margin ring files and the day history files are read
// directly by the jobs.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace N_ApKernel {

// ---- fundamentals database (BASIC.DB) -------------------------------------------

struct T_FinSoldRow {
    int32_t ym = 0;     // year * 100 + month
    int32_t SALES = 0;  // the month's sales
};
struct T_IncomeRow {
    double OPR_REVENUE_IFRS = 0, OPR_COST_IFRS = 0, NET_OPR_INCOME_IFRS = 0, NET_INCOME_IFRS = 0,
           NET_INC_P_SHARE_IFRS = 0;
};
struct T_FinAnalysisRow {
    double NET_WTH_P_SHARE = 0, R_DEBT_ASSETS = 0, R_NON_OPERATE = 0, R_PRF_HOLD_EQU = 0, R_PRF_ASSET = 0;
};
struct T_CashFlowRow {
    double CASH_OPERATE_IFRS = 0, CASH_INVEST_IFRS = 0;
};
struct T_CashDividendRow {
    double cash_div = 0;
};

// Each reader fills code -> rows, oldest period first, and answers the rows read.
class I_ChipFundamentalsDb {
public:
    virtual ~I_ChipFundamentalsDb() = default;
    virtual bool bIsOpen() const = 0;
    virtual int iGetFinSold(std::map<std::string, std::vector<T_FinSoldRow>>& m) = 0;
    virtual int iGetIncomeStatCSIN(std::map<std::string, std::vector<T_IncomeRow>>& m) = 0;
    virtual int iGetFinAnalysis(std::map<std::string, std::vector<T_FinAnalysisRow>>& m) = 0;
    virtual int iGetvectCashFlowIFRS(std::map<std::string, std::vector<T_CashFlowRow>>& m) = 0;
    virtual int iGetvectCashFlowIFRS(std::map<std::string, std::vector<T_CashDividendRow>>& m) = 0;
    // Hands the newest share capital of every stock to the share-capital table.
    virtual int iGetBalanceSheetIFRS() = 0;
};

// ---- other-data ring files (OTHER\<code>.OTH) -------------------------------------

#pragma pack(push, 1)
struct T_OtherRecord {
    int16_t sDay;      // days since 1970-01-01
    int32_t lPe;
    int32_t lUnused;
    int32_t lYield;    // hundredths of a percent; -1: none
    int32_t lPb;       // 0: none
    uint8_t abRest[24];
};
#pragma pack(pop)
static_assert(sizeof(T_OtherRecord) == 42);

class I_ChipOtherFiles {
public:
    virtual ~I_ChipOtherFiles() = default;
    // Every record of the code's file in time order, oldest first; false when
    // the file is missing, damaged or empty.
    virtual bool bReadAll(const std::string& sCode, std::vector<T_OtherRecord>& v) = 0;
};

// ---- dividend store ------------------------------------------------------------------

struct T_ChipDividendRow {
    int32_t lYear = 0;
    float fDIV = 0;  // cash dividend per share
};

class I_ChipDividendStore {
public:
    virtual ~I_ChipDividendStore() = default;
    virtual bool bOpen() = 0;
    virtual void vClose() = 0;
    // The stock's rows in the store's order.
    virtual void vReadDividends(const std::string& sCode, std::vector<T_ChipDividendRow>& v) = 0;
};

// ---- lending store (HIS\OOW\OIBro.DB) ---------------------------------------------

struct T_OIBorrowStat {
    int32_t DataDate = 0;
    double last_stock_remain = 0, today_stock_sell = 0, today_stock_return = 0, today_stock_adjust = 0,
           today_stock_remain = 0, today_stock_limit = 0;
    char note[5] = {};
};
struct T_OIDayTradeStat {
    double DayTrade = 0;
    int32_t Volumn = 0;
};

class I_ChipLendingStore {
public:
    virtual ~I_ChipLendingStore() = default;
    virtual bool bOpen() = 0;
    virtual void vClose() = 0;
    virtual int iExec(const char* pszSql) = 0;
    // The newest [日期] of a stock in OIBorrow_Table (the code is bound, never formatted in).
    virtual bool bGetMaxDate(const std::string& sCode, int32_t& iDate) = 0;
    virtual int iReadBorrowRange(int32_t iFrom, int32_t iTo, std::map<std::string, T_OIBorrowStat>& m) = 0;
    virtual int iReadDayTradeRange(int32_t iFrom, int32_t iTo, std::map<std::string, T_OIDayTradeStat>& m) = 0;
    virtual bool bWriteDBInfo() = 0;
};

// ---- shareholding store (GHR\GHR.db) --------------------------------------------------

#pragma pack(push, 1)
struct T_EquityStructureRow {
    char id[21];           // the whole code, NUL-padded (codes run to 20 characters)
    char UnitRating[16];   // holding bracket, "1-999" ...
    char Share[16];
    int32_t HeadCount;
    int32_t ym;
    float HoldRate;        // percent of the shares held by the bracket
};
#pragma pack(pop)
static_assert(sizeof(T_EquityStructureRow) == 65);

class I_ChipHoldingStore {
public:
    virtual ~I_ChipHoldingStore() = default;
    virtual bool bOpen() = 0;
    virtual void vClose() = 0;
    // The periods of stock 2330's "1-999" rows: the previous and the newest.
    virtual bool bHasData(int32_t& iPrevYm, int32_t& iLastYm) = 0;
    // Rows of the listed codes with ym from iPrevYm to iLastYm, in rowid order
    // (EQUITY_STRUCTURE first, then EQUITY_LongID_STRUCTURE).
    virtual bool bGetAllData(const std::vector<std::string>& vCodes, int32_t iPrevYm, int32_t iLastYm,
                             std::vector<T_EquityStructureRow>& v) = 0;
};

// ---- recommended-stock data set (RCMDSTK.TJG) -------------------------------------

struct T_RecommendRow {
    std::string sId;
    double dNet = 0, dPrevNet = 0;        // 買賣張, 前買賣張
    double dVolume = 0, dPrevVolume = 0;  // 總量, 前總量
};

class I_ChipRecommendSet {
public:
    virtual ~I_ChipRecommendSet() = default;
    // Loads the data set file; a missing one leaves it without tables.
    virtual bool bLoad(const std::string& sFile) = 0;
    // The rows of a table that are not marked deleted, in order; false when
    // the table does not exist.
    virtual bool bTableRows(const std::string& sTable, std::vector<T_RecommendRow>& v) = 0;
};

// ---- the installed sources ----------------------------------------------------------

struct T_ChipSources {
    std::function<std::unique_ptr<I_ChipFundamentalsDb>()> fnFundamentals;
    std::function<std::unique_ptr<I_ChipOtherFiles>()> fnOtherFiles;
    std::function<std::unique_ptr<I_ChipDividendStore>()> fnDividends;
    std::function<std::unique_ptr<I_ChipLendingStore>()> fnLending;
    std::function<std::unique_ptr<I_ChipHoldingStore>()> fnHolding;
    std::function<std::unique_ptr<I_ChipRecommendSet>()> fnRecommend;
    // The share capital of a stock id from the fundamentals data's table (0: none or not ready).
    std::function<int32_t(const std::string&)> fnCapital;
};

// The program installs its sources before it builds the stock kernels;
// tests install fakes. The dividend store is the program's own by default.
void vSetChipSources(const T_ChipSources& t);
T_ChipSources tGetChipSources();
// The installed share capital of a stock id; false when no table is installed.
bool bGetChipCapital(const std::string& sCode, int32_t& iCapital);
// One trace line per missing source (the stock modules call it once per process).
void vTraceMissingChipSources();

}  // namespace N_ApKernel
