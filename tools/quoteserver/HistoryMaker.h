#pragma once
// The simulated market's history: for every listed, OTC and emerging stock
// and every index the server plays (under its record id), three years of
// day bars ending on the trading day before the trade date at the
// reference price (the last close), the week and
// month files folded from them, five- and one-minute bars of the last
// twenty trading days, and ex-rights and dividend events for a tenth of the
// stocks; for every warrant its day bars of the last months and
// five-minute bars of the last days, priced from its underlying; for every
// futures contract its day and minute bars, and for every futures product
// its all-months day series; for every world index and exchange rate its
// float day bars and the float minute bars of the last days. Written through the history-file classes into the data root
// (N_Platform's), deterministic from the seed.
#include "history/HisRecord.h"
#include "quoteserver/Universe.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace N_QuoteServer {

class C_CompanyModel;

struct T_DividendEvent {
    int32_t iDate = 0;       // yyyymmdd, the ex day
    double dStock = 0;       // shares per 10 shares
    double dCash = 0;        // NT$ per share
};

// A futures contract's history (or its product's all-months series, month
// code 0xFF), under the key parts of its dynamic records.
struct T_FuturesHistory {
    uint8_t byMonth = 0;
    uint16_t wIndex = 0;
    uint8_t byRoute = 0;
    std::vector<KIV::DayRecord46> vDays;     // prices as its contracts' (points or tenths), volume in contracts
    std::vector<KIV::MinRecord32> vMinute1;  // the day session, 08:45-13:45
    std::vector<KIV::MinRecord32> vMinute5;
};

// A futures contract's order book at a minute's last trade, as its chart
// reads it: buy orders less sell orders, buy lots less sell lots, and the
// average buy order's lots less the average sell order's (0 for a side
// without orders).
struct T_FuturesBookMinute {
    int32_t lKey = 0;  // the minute, as the minute bars' keys
    int32_t iOrders = 0, iLots = 0;
    float fAverageLots = 0;
};
T_FuturesBookMinute tFuturesBookMinute(int32_t lKey, const T_FuturesOrderTotals& t);
// The book minutes of a contract's minute bars (one a bar, in order): each
// day from no orders, a minute's lots in trades of ten (at least one), on
// the buy side when it closed at or above the minute before (a day's first:
// at or above its open), as the live stream counts a trade at or above the
// price before it; its totals the stream's after those trades.
std::vector<T_FuturesBookMinute> vFuturesBookMinutes(const std::vector<KIV::MinRecord32>& vMinute1);

struct T_StockHistory {
    std::vector<KIV::DayRecord46> vDays;     // oldest first
    std::vector<KIV::MinRecord32> vMinute1;  // the last days, one bar a minute
    std::vector<KIV::MinRecord32> vMinute5;
    std::vector<T_DividendEvent> vEvents;
};

// A world index's or an exchange rate's float history: its day bars and
// the one- and five-minute bars of the last minute days (the hours the
// server plays it, 09:00-13:30; keyed in UTC minutes, see tForeign).
struct T_ForeignHistory {
    std::vector<KIV::CommonFloatRecord<short, 11>> vDays;
    std::vector<KIV::CommonFloatRecord<long, 7>> vMinute1;
    std::vector<KIV::CommonFloatRecord<long, 7>> vMinute5;
};

class C_HistoryMaker {
public:
    // iTradeDay: the trade date as a day number (days since 1970-01-01);
    // the history ends on the weekday before it.
    C_HistoryMaker(const C_Universe& rUniverse, uint32_t dwSeed, int iTradeDay, int iDays = 750,
                   int iMinuteDays = 20);

    int iTradeDay() const { return m_iTradeDay; }
    // One stock's history, the same whatever else is made.
    T_StockHistory tStock(int iStock) const;
    // An index's day bars.
    std::vector<KIV::DayRecord46> vIndexDays(int iIndex) const;
    // An index's one- and five-minute bars of the minute days (vDays
    // empty): its day bars walked minute by minute on a generator of
    // their own, so the day files do not change with them.
    T_StockHistory tIndexMinutes(int iIndex) const;
    // A warrant's history priced from its underlying's (tStock of
    // T_Warrant::iUnderlying): day bars of its last kWarrantDays trading days
    // (as if listed then) and five-minute bars of its last minute days (at
    // most kWarrantMinuteDays), each price the warrant's at the underlying's
    // price, the days left counted back from the trade date's (so the last
    // close is the server's reference of the warrant); the volume its own,
    // spread over the minutes as the underlying's; field 6 the trade word.
    static constexpr int kWarrantDays = 60, kWarrantMinuteDays = 5;
    T_StockHistory tWarrant(int iWarrant, const T_StockHistory& tUnderlying) const;
    // A futures contract's history (its last 60 trading days, as if listed
    // then), or with bAllMonths its product's all-months series over every
    // day: the underlying's closes at the contract's basis.
    T_FuturesHistory tFutures(int iContract, bool bAllMonths) const;
    // The day records of an option series (a monthly one's last 60 trading
    // days, a weekly one's last 10, the last close at its reference);
    // with the minute bars of the last minute days over the futures'
    // session (those days' high and low become their minutes').
    std::vector<KIV::DayRecord46> vOptionDays(int iSeries) const;
    T_FuturesHistory tOption(int iSeries) const;
    // A world index's or an exchange rate's day bars (the universe's
    // foreign commodity), as the float day files hold them: prices in
    // units, the last close at its reference; a world index's volume and
    // turnover (volume x close), none for an exchange rate.
    std::vector<KIV::CommonFloatRecord<short, 11>> vForeignDays(int iForeign) const;
    // Those day bars with the minute bars of the last minute days, walked
    // from each day's open to its close in units on the symbol's decimals
    // (the day's high and low become its minutes'); a world index's volume
    // spread over the minutes, each minute's turnover its volume x close
    // (the day's turnover is their sum). The minutes are keyed on the clock
    // of the live stream's times, the seconds count in minutes: the session
    // minute m of day d has the key d x 1440 + m + 300.
    T_ForeignHistory tForeign(int iForeign) const;
    // The trading days, oldest first.
    const std::vector<int>& vTradingDays() const { return m_vDays; }

    // Writes everything into the data root; false (with fnError told why)
    // at the first file that cannot be written.
    struct T_Counts {
        int iStocks = 0, iIndexes = 0, iFutures = 0, iDayRecords = 0, iMinuteRecords = 0, iEvents = 0, iOtherFiles = 0;
        int iBrokerRows = 0;  // branch rows in TOP.DB
        int iOptions = 0;     // option series' day files
        int iForeign = 0;     // world indexes' and exchange rates' float day files
        int iWarrants = 0;    // warrants' day files
        int iShareholdingRows = 0;  // distribution rows in GHR\GHR.db
    };
    bool bWriteAll(T_Counts& tOut, const std::function<void(const std::string&)>& fnError) const;

    // A listed or OTC stock's other-data records ("OTHER\\<code>.OTH", 42
    // bytes each) of its last iDays trading days, oldest first: PE and PB x
    // 100 from the close over its company's earnings of the newest four
    // quarters and book value (C_CompanyModel; 0 after a loss), and the
    // cash yield x 100 of its newest dividend; a stock with dividend
    // events leaves every third yield of its last forty days out (-1), for
    // the charts to work it out from the dividend store. Empty for an
    // emerging stock.
    std::vector<uint8_t> vOtherRecords(int iStock, const T_StockHistory& h, int iDays = 250) const;

    // Day number of a civil date and back.
    static int iDayOf(int iYear, int iMonth, int iDay);
    static int32_t iDateOf(int iDay);  // yyyymmdd

private:
    std::vector<double> vMarketReturns(uint8_t byMarket) const;
    // The company model of a listed or OTC stock as of the trade date.
    C_CompanyModel tCompanyOf(const T_UniverseStock& s, int iOrdinal) const;

    const C_Universe& m_rUniverse;
    uint32_t m_dwSeed;
    int m_iTradeDay;
    int m_iMinuteDays;
    std::vector<int> m_vDays;
    std::vector<double> m_avMarket[3];  // daily log-returns of each market's factor
};

}  // namespace N_QuoteServer
