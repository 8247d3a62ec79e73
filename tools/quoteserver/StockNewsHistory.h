#pragma once
// The per-stock history news of the simulated market: a few items a day for
// every stock of the universe, the same for a seed. mkhistory writes them
// into each stock's news store over every day of the history, and the last
// day also as the day's archive "cvstrans\<yyyymmdd>.BNS" (the XML the
// history download brings).
#include "quoteserver/Universe.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace N_QuoteServer {

struct T_StockNewsDayItem {
    std::string sStocks;   // blank-separated codes
    std::string sType;
    std::string sTitle;
    std::string sPubDate;  // "115/1/2 下午 02:30:05"
    std::string sTime;     // the same as the store keeps it: "2026-01-02 14:30:05"
    std::string sBody;
};

class C_StockNewsHistory {
public:
    C_StockNewsHistory(const C_Universe& rUniverse, uint32_t dwSeed, const std::vector<int>& vTradingDays)
        : m_rUniverse(rUniverse), m_dwSeed(dwSeed), m_vDays(vTradingDays) {}

    // The items of one day (days since 1970-01-01), in publication order.
    std::vector<T_StockNewsDayItem> vDayItems(int iDay) const;
    // The day's XML: an RSS channel dated that day, one item each.
    std::string sDayXml(int iDay) const;
    // The day's archive, a zip holding "<yyyymmdd>.XML".
    bool bWriteDayArchive(int iDay, const std::string& sNativePath) const;
    // A stock's items over the trading days (those the days list under its
    // code), in publication order.
    std::vector<T_StockNewsDayItem> vStockItems(size_t iStock) const;
    // Every stock's store over the trading days, then the last day's archive.
    bool bWriteAll(int& iItems, const std::function<void(const std::string&)>& fnError) const;

private:
    // The items a stock's draws give on a day, appended.
    void vAddStockItems(int iDay, size_t iStock, std::vector<T_StockNewsDayItem>& v) const;
    static void vSortByTime(std::vector<T_StockNewsDayItem>& v);

    const C_Universe& m_rUniverse;
    uint32_t m_dwSeed;
    std::vector<int> m_vDays;
};

}  // namespace N_QuoteServer
