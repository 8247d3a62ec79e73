#pragma once
// The simulated market's universe: every commodity the test server knows,
// generated from a seed (the same seed gives the same universe, byte for
// byte). The small universe is the six stocks and five futures contracts
// the tests play; the full one has the exchange's sizes: listed stocks
// (ETFs among them), OTC and emerging stocks, warrants, index and stock
// futures, index options, the weighted, OTC and sector indexes,
// international indexes and currency pairs.
//
// Prices are integers in the commodity's own unit: stocks, warrants and
// indexes in hundredths, index futures in whole points (as the exchange
// trades them), the other futures and the options in tenths (one decimal),
// the foreign indexes and currencies in 10^-iDecimals.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace N_QuoteServer {

enum class E_Universe { kSmall, kFull };
// "small" or "full"; false for any other name.
bool bParseUniverse(const std::string& s, E_Universe& eOut);

// xorshift32 and the draws made from it: the whole market's randomness.
class C_Random {
public:
    explicit C_Random(uint32_t dwSeed) : m_dwState(dwSeed ? dwSeed : 1) {}
    uint32_t dwNext() {
        m_dwState ^= m_dwState << 13;
        m_dwState ^= m_dwState >> 17;
        m_dwState ^= m_dwState << 5;
        return m_dwState;
    }
    int iBelow(int n) { return n > 0 ? static_cast<int>(dwNext() % static_cast<uint32_t>(n)) : 0; }
    double dUniform() { return (dwNext() >> 8) * (1.0 / 16777216.0); }  // [0, 1)
    double dNormal();   // standard normal
    double dPareto(double dAlpha);  // heavy tail, at least 1

private:
    uint32_t m_dwState;
};

enum E_StockMarket : uint8_t { kMarketListed = 0, kMarketOtc = 1, kMarketEmerging = 2 };

struct T_Industry {
    const char* pszName;
    uint8_t byMarket;
    std::string sCategoryCode;  // the name table's category code
};

struct T_UniverseStock {
    uint8_t byMarket = kMarketListed;
    uint16_t wCode = 0;
    std::string sCode, sName;
    int iIndustry = -1;  // into vIndustries()
    bool bEtf = false;
    int32_t iReference = 0;      // hundredths: the last close
    double dBeta = 1.0;          // how much it moves with its market's index
    double dVolatility = 0.02;   // of a day, own part
    int32_t iDailyVolume = 0;    // lots on an ordinary day
};

struct T_Warrant {
    std::string sCode, sName;
    uint16_t wCode = 0;   // the name table's code word (kind 2)
    int iUnderlying = 0;  // into vStocks()
    bool bCall = true;
    int32_t iStrike = 0;  // hundredths
    int iDaysLeft = 0;
    double dRatio = 1.0;  // shares per warrant
    std::string sBroker = "元大";  // the issuer of the warrant list
    int32_t iLimit = 0;       // hundredths: the cap of a capped call, the floor of a floored put; 0 none
    int iUnderlying2 = -1;    // a second underlying (the warrant list names both), or -1
    bool bAmerican = false;
};

// A futures product: its key's index word and route byte, what it tracks.
// The kind byte of the exchange's futures keys.
constexpr uint8_t kTaifexKind = 0x94;

struct T_FuturesProduct {
    std::string sCode, sName;
    uint16_t wIndex;
    uint8_t byRoute;
    int iUnderlyingIndex;  // into vIndexes(), or -1
    int iUnderlyingStock;  // into vStocks(), or -1
    // The decimals of its prices and its price step in them, as the exchange
    // quotes it: the weighted-index futures in whole points (step 1), the
    // electronics sector future in hundredths (0.05), the finance one in
    // tenths (0.2), a stock future in hundredths on its stock's tick table
    // (step 0); the others in tenths (0.1).
    int iDecimals = 1;
    int32_t iTick = 1;
    // A spot rate that is one of the foreign rates itself (into vForeign(),
    // else -1): it quotes that rate's price, reference and decimals.
    int iUnderlyingForeign = -1;
};

// A contract's price step at a price (in its product's decimals).
int32_t iFuturesTick(const T_FuturesProduct& p, int32_t iPrice);
// A price in its product's decimals rounded to its step (down when bDown,
// else to nearest), at least one step.
int32_t iFuturesOnTick(const T_FuturesProduct& p, double dPrice, bool bDown = false);
// The day's limits of a contract: 10% either side of the reference, cut to
// its steps (a stock future's as its stock's: the lower one never below 90%).
int32_t iFuturesLimitUp(const T_FuturesProduct& p, int32_t iReference);
int32_t iFuturesLimitDown(const T_FuturesProduct& p, int32_t iReference);

// A futures contract's order totals after a trade, as its stream carries
// them (2313, which the client's order-count records take up): buy orders
// and lots, sell orders and lots, from its buy and sell trades and its day's
// volume so far.
struct T_FuturesOrderTotals {
    int32_t iBuyOrders = 0, iBuyLots = 0, iSellOrders = 0, iSellLots = 0;
};
inline T_FuturesOrderTotals tFuturesOrderTotals(int32_t iBuyTrades, int32_t iSellTrades, int32_t iVolume) {
    return {iBuyTrades * 2, iVolume + 40, iSellTrades * 2, iVolume + 35};
}

// The code the terminal's futures name rows give an index future of the
// exchange (code words 0-3 of kind 0x94: "7000" ... "7003"; its near month
// is typed with "A"), or "" for the other products.
inline std::string sIndexFuturesCode(const T_FuturesProduct& p) {
    if (p.byRoute != kTaifexKind || p.wIndex > 3 || p.iUnderlyingStock >= 0) return "";
    return "700" + std::to_string(p.wIndex);
}

// The index an index future's commodity row (month code 0: the spot the
// terminal types as "7000" ... "7003", the underlying its contracts' codes
// name) quotes, into vIndexes(): its underlying; the small universe's TX
// and MTX walk on their own near the weighted index (index 0), so theirs is
// that. -1 for the other products, which have no such row.
inline int iSpotIndex(const T_FuturesProduct& p) {
    if (sIndexFuturesCode(p).empty()) return -1;
    return p.iUnderlyingIndex >= 0 ? p.iUnderlyingIndex : 0;
}

// The kind bytes of the MSCI-Taiwan futures, the international-finance
// commodities and the exchange's calendar spreads.
constexpr uint8_t kMsciKind = 0x8A;
constexpr uint8_t kInterFinanceKind = 0x89;
constexpr uint8_t kSpreadKind = 0x96;

// A contract month's month code on a trade date: the year's last digit
// << 4 | the month; a month before the trade date's is next year's. Month
// 0 (a spot commodity, which does not expire) keeps month code 0.
// The day of a month's third Wednesday, the exchange's last trading day
// of its futures and options of that month.
int iThirdWednesday(int iYear, int iMonth);

inline uint8_t byFuturesMonthCode(int iYear, int iMonth, uint8_t byContractMonth) {
    if (byContractMonth == 0) return 0;
    const int iContractYear = iYear + (byContractMonth < iMonth ? 1 : 0);
    return static_cast<uint8_t>((iContractYear % 10) << 4 | byContractMonth);
}

struct T_FuturesContract {
    int iProduct = 0;  // into vFuturesProducts()
    uint8_t byMonth = 0;  // 1-12 (the key's month code adds the year digit); 0 a spot commodity
    int iDaysLeft = 0;
    int32_t iReference = 0;  // in its product's decimals
    // A stock future of the small universe trades after every other trade
    // of its stock, on draws of its own, not in the futures' turn: the index
    // futures' turns and the market's draws stay as the tests play them.
    bool bWithStock = false;
};

struct T_OptionSeries {
    int iProduct = -1;  // -1 the index options, else into vStockOptionProducts()
    bool bWeekly = false;
    int iWeek = 0;  // a weekly: the week of its expiry's month (1-5)
    uint8_t byMonth = 0;
    int iDaysLeft = 0;
    int32_t iStrike = 0;  // index points; NT$ for a stock option
    bool bCall = true;
    int32_t iReference = 0;  // tenths
    double dVolatility = 0;  // the model's volatility at the strike
};

// A stock option product of the futures exchange (route kTaifexKind): its
// code, which is also the code of its kind-7 row in the name table (linked
// to its underlying stock), its name and its series' product index word.
struct T_StockOptionProduct {
    std::string sCode, sName;
    uint16_t wIndex = 0;
    int iUnderlying = 0;  // into vStocks()
};

struct T_IndexCommodity {
    std::string sCode, sName;
    uint8_t byMarket = kMarketListed;
    int iIndustry = -1;  // -1: the whole market
    int32_t iReference = 0;  // hundredths
};

struct T_Foreign {
    std::string sCode, sName;
    bool bCurrency = false;
    int iDecimals = 2;
    int32_t iReference = 0;
    double dVolatility = 0.01;
};

// The index options' products on the exchange's route (kTaifexKind): the
// monthly series under product index 0x40, each weekly expiry a product of
// its own, as the exchange lists them: index 0x50 + its week, code "TX" and
// the week ("TX1", "TX2", "TX4" ...), name "臺指週" and the week and "選"
// (a series reads "臺指週1選03").
constexpr uint16_t kIndexOptionProduct = 0x40, kWeeklyOptionProduct = 0x50;

class C_Universe {
public:
    // iMonth: the trade date's month, which the futures and options
    // months are counted from. With the whole date (iYear not 0) the
    // contracts follow the exchange's calendar: a month's futures and
    // options expire on its third Wednesday, so after that day the near
    // month is the next one, and the days left count to the expiries;
    // without it the near month is iMonth and the days left are fixed.
    C_Universe(E_Universe eSize, uint32_t dwSeed, int iWarrants = 5000, int iMonth = 12, int iYear = 0, int iDay = 0);

    E_Universe eSize() const { return m_eSize; }
    const std::vector<T_Industry>& vIndustries() const { return m_vIndustries; }
    const std::vector<T_UniverseStock>& vStocks() const { return m_vStocks; }
    const std::vector<T_Warrant>& vWarrants() const { return m_vWarrants; }
    const std::vector<T_FuturesProduct>& vFuturesProducts() const { return m_vProducts; }
    const std::vector<T_FuturesContract>& vFutures() const { return m_vFutures; }
    const std::vector<T_OptionSeries>& vOptions() const { return m_vOptions; }
    const std::vector<T_StockOptionProduct>& vStockOptionProducts() const { return m_vStockOptionProducts; }
    const std::vector<T_IndexCommodity>& vIndexes() const { return m_vIndexes; }
    const std::vector<T_Foreign>& vForeign() const { return m_vForeign; }
    int iCount(uint8_t byMarket) const;
    // A series' product: the product index of its key, its code (the stem
    // of the series' codes) and name.
    uint16_t wOptionProduct(const T_OptionSeries& s) const;
    std::string sOptionProductCode(const T_OptionSeries& s) const;
    std::string sOptionProductName(const T_OptionSeries& s) const;

    // The XNAME8.STK image of the listed and OTC stocks, the warrants and
    // the stock option products: kinds 0, 1, 2 and 7, the kind categories
    // "上市", "櫃檯", "權證" and "股票選擇權", one category per industry and
    // "06" for the ETFs, each warrant linked to its underlying stock with
    // its expiry (lToday: seconds at 00:00 UTC of the trade date, the days
    // left counted from it), each kind-7 row linked to its underlying.
    // mapEffective: the stocks (code to day number) whose record carries
    // that effective day; every other record carries none.
    std::vector<uint8_t> vNameTable(int64_t lToday = 0, const std::map<std::string, int32_t>& mapEffective = {}) const;
    // The ONAME2.STK image of the emerging stocks: section 7, 40-byte
    // records, kind 112.
    std::vector<uint8_t> vEmergingNames() const;

private:
    void vSmall();
    void vFull(uint32_t dwSeed, int iWarrants);
    void vAddFutures(C_Random& r);
    // The stock futures product on a stock: "S<code>", its name and "期",
    // in hundredths on the stock's tick table.
    T_FuturesProduct tStockFuture(int iStock, uint16_t wIndex) const;
    // The MSCI-Taiwan futures and the international-finance commodity, the
    // first MSCI month given.
    void vAddViewMarkets(int iMsciMonth);
    // Index options: kAll the two weekly and three monthly expiries,
    // kNearMonths the two nearest monthly ones, kWeeklies the weeklies alone.
    enum class E_Expiries { kAll, kNearMonths, kWeeklies };
    void vAddOptions(int iStrikesEachSide, E_Expiries eExpiries);
    // The stock options on 2330: the two nearest monthly expiries, strikes
    // either side of the stock's reference, calls and puts.
    void vAddStockOptions(int iStrikesEachSide);

    // Days from the trade date to the third Wednesday k months after the
    // near month's (k 0: the near month's expiry); iFixed without a date.
    int iDaysToMonthly(int k, int iFixed) const;
    // Days from the trade date to the n-th weekly expiry: the n-th
    // Wednesday from it (n 0: the next one, or the date itself on a
    // Wednesday) that is no month's third; iFixed without a date.
    int iDaysToWeekly(int n, int iFixed) const;

    E_Universe m_eSize;
    int m_iBaseMonth;
    int m_iYear = 0, m_iMonth = 0, m_iDay = 0;  // the trade date; m_iYear 0 without one
    std::vector<T_Industry> m_vIndustries;
    std::vector<T_UniverseStock> m_vStocks;
    std::vector<T_Warrant> m_vWarrants;
    std::vector<T_FuturesProduct> m_vProducts;
    std::vector<T_FuturesContract> m_vFutures;
    std::vector<T_OptionSeries> m_vOptions;
    std::vector<T_StockOptionProduct> m_vStockOptionProducts;
    std::vector<T_IndexCommodity> m_vIndexes;
    std::vector<T_Foreign> m_vForeign;
};

// The exchange's price step at a price (hundredths).
int32_t iStockTick(int32_t iPrice);
// The day's limits: 10% either side of the reference, on the tick table.
int32_t iLimitUp(int32_t iReference);
int32_t iLimitDown(int32_t iReference);
// A warrant's limits as the exchange sets them: its reference moved by its
// underlying's limit moves times the exercise ratio (a put's up by the
// underlying's fall), on the tick table, the lower one at least one tick.
struct T_WarrantLimits {
    int32_t iUp, iDown;
};
T_WarrantLimits tWarrantLimits(bool bCall, double dRatio, int32_t iReference, int32_t iUnderlyingReference);
// A price rounded to the tick table (down when bDown, else to nearest).
int32_t iOnTick(double dPrice, bool bDown = false);
// Black-Scholes value of a European option.
double dBlackScholes(bool bCall, double dSpot, double dStrike, double dYears, double dRate, double dVolatility);
// The volatility smile around an at-the-money volatility.
double dSmile(double dAtm, double dSpot, double dStrike);

}  // namespace N_QuoteServer
