#pragma once
// The main-force computation of a market over a date range: for every stock
// the net shares and net amounts of the traders (broker branches, and the
// securities dealers as one more trader) whose net trade stood out on a day
// by the filter condition. It reads TOP.DB stock by stock from Top, or day by
// day when all twelve month tables are there; MII.DB for the dealers and,
// for kind 0, StkVol.DB for the day's closing volume. It runs on the calling
// screen's thread and keeps the screen alive with a progress text.
#include "chart/datasource/BrokerData.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct T_BrkMarketStocks;
struct T_BrkProgress;

namespace N_BRKHOT {

struct T_HOTSum {
    double dBuyStock = 0;    // net shares of the rows taken as buyers
    double dSellStock = 0;   // net shares of the rows taken as sellers, positive
    double dBuyMoney = 0;    // BuyMoney - SellMoney of the buyer rows
    double dSellMoney = 0;   // the sellers' amount, positive for a net sale
};

// One trader's day in one stock as read; a dealer row carries no money.
struct T_HotRow {
    std::string sDate;
    std::string sStock;
    double dBuy = 0, dSell = 0, dBuyMoney = 0, dSellMoney = 0;
};

// The month tables' names by month (1-12).
extern const char* const kHotMonthTables[12];

// Net shares of a row: whole lots bought less whole lots sold, times the
// unit, as a 32-bit number (held at its bounds rather than wrapped).
int32_t lHotNetShares(double dBuy, double dSell, int32_t lUnit);

class C_HOTCalc {
public:
    // The stocks are the calling screen's own code-to-name map; it must not
    // change while a computation runs.
    C_HOTCalc(const T_BrokerFilter& t, const T_BrkMarketStocks& rStocks, const T_BrkProgress& rProgress);
    ~C_HOTCalc();
    C_HOTCalc(const C_HOTCalc&) = delete;
    C_HOTCalc& operator=(const C_HOTCalc&) = delete;

    // Day numbers, begin not after end; afterwards m_mapResult holds the sums.
    void vCompute(int32_t lBegin, int32_t lEnd);

    void vLoadStockVolume(const std::string& sFrom, const std::string& sTo);
    int bSumByDayRatio(const std::vector<std::string>& v) { return iSumByDay(v); }
    int bSumByDayLots(const std::vector<std::string>& v) { return iSumByDay(v); }
    int bSumByDayRank(const std::vector<std::string>& v) { return iSumByDay(v); }
    int bSumByStockRatio(const std::vector<std::string>& v) { return iSumByStock(v); }
    int bSumByStockLots(const std::vector<std::string>& v) { return iSumByStock(v); }
    int bSumByStockRank(const std::vector<std::string>& v) { return iSumByStock(v); }

    int16_t m_sKind = 0;
    int16_t m_sValue = 0;
    float m_fThreshold = 0;
    uint32_t m_dwNextProgress = 0;
    uint32_t m_dwLastProgress = 0;
    std::map<std::string, std::map<std::string, int32_t>> m_mapStockVol;
    std::map<std::string, T_HOTSum> m_mapResult;

    // What the computation asks outside; tests replace them.
    std::function<int32_t(const std::string&)> m_fnUnit;                  // trading unit of a stock
    std::function<void(const std::string&, float)> m_fnErrorBox;          // text, seconds
    // Which path ran last: 1 per day, 2 per stock (tests).
    int m_iPath = 0;

private:
    struct T_Candidate {
        int32_t lNet;
        double dMoney;   // BuyMoney - SellMoney; 0 for a dealer row
        const std::string* pDate;
    };
    // A stock's candidates, largest net first; equal nets in reading order.
    using T_CandidateList = std::vector<T_Candidate>;
    using T_DayTable = std::map<std::string, T_CandidateList>;

    int iSumByDay(const std::vector<std::string>& vDates);
    int iSumByStock(const std::vector<std::string>& vDates);
    void vCollect(const std::vector<T_HotRow>& vBroker, const std::vector<T_HotRow>& vDealer, T_DayTable& t);
    // One pass pair over candidates of one stock; V the day's volume (kind 0).
    void vSelect(const std::string& sStock, const std::vector<const T_Candidate*>& v, int32_t lVolume, T_HOTSum& s);
    void vProgress(const char* pszFormat, const std::string& s);
    int32_t lUnitOf(const std::string& sStock) const;

    const T_BrkMarketStocks& m_rStocks;
    const T_BrkProgress& m_rProgress;
};

}  // namespace N_BRKHOT
