#pragma once
// The simulated market's history: for every listed, OTC and emerging stock
// and every index the server plays (under its record id), three years of
// day bars ending on the trading day before the trade date at the
// reference price (the last close), the week and
// month files folded from them, five- and one-minute bars of the last
// twenty trading days, and ex-rights and dividend events for a tenth of the
// stocks. Written through the history-file classes into the data root
// (N_Platform's), deterministic from the seed.
#include "history/HisRecord.h"
#include "quoteserver/Universe.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace N_QuoteServer {

struct T_DividendEvent {
    int32_t iDate = 0;       // yyyymmdd, the ex day
    double dStock = 0;       // shares per 10 shares
    double dCash = 0;        // NT$ per share
};

struct T_StockHistory {
    std::vector<KIV::DayRecord46> vDays;     // oldest first
    std::vector<KIV::MinRecord32> vMinute1;  // the last days, one bar a minute
    std::vector<KIV::MinRecord32> vMinute5;
    std::vector<T_DividendEvent> vEvents;
};

class C_HistoryMaker {
public:
    // iTradeDay: the trade date as a day number (days since 1970-01-01);
    // the history ends on the weekday before it.
    C_HistoryMaker(const C_Universe& rUniverse, uint32_t dwSeed, int iTradeDay, int iDays = 750,
                   int iMinuteDays = 20);

    // One stock's history, the same whatever else is made.
    T_StockHistory tStock(int iStock) const;
    // An index's day bars.
    std::vector<KIV::DayRecord46> vIndexDays(int iIndex) const;
    // The trading days, oldest first.
    const std::vector<int>& vTradingDays() const { return m_vDays; }

    // Writes everything into the data root; false (with fnError told why)
    // at the first file that cannot be written.
    struct T_Counts {
        int iStocks = 0, iIndexes = 0, iDayRecords = 0, iMinuteRecords = 0, iEvents = 0;
    };
    bool bWriteAll(T_Counts& tOut, const std::function<void(const std::string&)>& fnError) const;

    // Day number of a civil date and back.
    static int iDayOf(int iYear, int iMonth, int iDay);
    static int32_t iDateOf(int iDay);  // yyyymmdd

private:
    std::vector<double> vMarketReturns(uint8_t byMarket) const;

    const C_Universe& m_rUniverse;
    uint32_t m_dwSeed;
    int m_iMinuteDays;
    std::vector<int> m_vDays;
    std::vector<double> m_avMarket[3];  // daily log-returns of each market's factor
};

}  // namespace N_QuoteServer
