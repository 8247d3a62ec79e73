#pragma once
// The options the test server plays: the index option product of the
// futures exchange (route 0x94, product index kProductIndex, named by a '|'
// 50942 record "94/0040/00" field 1) and the universe's stock option
// products (the same route, their own product index and name record), in
// the two nearest monthly expiries and the weekly ones from the universe
// (each weekly expiry a product of its own), calls and puts at the strikes
// around the index or the stock, priced by the market model. Each series' day (its trade date, code text, limits), the
// product's sessions (its 0xF2 session row: the day session in the first
// list, the previous evening's night session in the second, both in the
// same-day list, code 327 count 2), its trades (2319 with the trade date)
// and books (2311/2312), and the answers to both forms of option tick
// back-fill requests: 2320 records carrying the asked tick numbers.
#include "quoteserver/MarketModel.h"
#include "quoteserver/Universe.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace N_QuoteServer {

using T_Packet = std::vector<uint8_t>;

class C_OptionMarket {
public:
    static constexpr uint16_t kProductIndex = kIndexOptionProduct;
    static constexpr const char* kProductName = "臺指選";

    struct T_Trade {
        uint32_t dwSequence = 0;
        int32_t iTime = 0;  // seconds count
        int32_t iBid = 0, iAsk = 0, iPrice = 0, iVolume = 0;
    };
    struct T_Series {
        int iUniverse = 0;   // into the universe's options
        uint16_t wProduct = kProductIndex;  // the key's product index
        std::string sProductName = kProductName;
        uint8_t byMonth = 0;  // the key's month code
        int32_t iStrike = 0;
        uint8_t byCallPut = 'C';
        std::string sCode;   // "TXO" (or the stock option's code), strike, month letter (calls A-L, puts M-X), year digit
        int32_t iReference = 0;  // tenths
        int32_t iLimitMove = 0;  // tenths: a tenth of the underlying's reference, the day's most either way
        int32_t iDaysLeft = 0;    // to the expiry
        int32_t iVolatility = 0;  // ten-thousandths, the model's smile at the strike
        int32_t iLast = 0, iTotal = 0, iBuyTrades = 0, iSellTrades = 0;
        int32_t iOpenInterest = 0;  // contracts open
        std::vector<T_Trade> vTrades;  // tick number = position
        std::vector<T_Packet> vLast;   // the last trade's book and trade
        uint32_t dwProductKey() const;
    };

    C_OptionMarket(const C_Universe& rUniverse, uint32_t dwSeed);
    // The series' month codes and codes on a trade date's year and month.
    void vSetTradeDate(int iYear, int iMonth);
    const std::vector<T_Series>& vSeries() const { return m_vSeries; }
    // A series' statistics (2316) with its open interest.
    static T_Packet oStatistics(const T_Series& t);

    // The option packets of the day so far, for a login: the product's
    // trade date (a date-only 2319 of the product key, month code of each
    // expiry), its name record and sessions, each series' date, texts and
    // limits, and the last trade of those that traded.
    void vSnapshot(int32_t iDayStart, int iMonth, int iDay, int iPrevMonth, int iPrevDay,
                   std::vector<T_Packet>& vOut) const;
    // The next series' trade at the model's price (tenths) at a time
    // (seconds count): its books and its trade.
    void vStep(const C_MarketModel& rModel, int32_t iTime, int iMonth, int iDay, std::deque<T_Packet>& dOut);
    // The trades so far.
    uint64_t uTrades() const { return m_uTrades; }
    // A tick back-fill request of an option series: the 22-byte '[' form
    // (key, first, last, mmdd) or the 14-byte '*' 'T' form (route & 0x7F,
    // low byte of the product index, month code, strike, call/put, u16
    // first and last). True when it is one; the answer holds a 2320 record
    // per tick number in the range that was played.
    bool bAnswer(const uint8_t* p, int n, std::vector<T_Packet>& vOut) const;

    // '|', the code, the series key (product key, strike, call/put).
    static T_Packet oSeriesPacket(uint16_t wCode, uint32_t dwKey, int32_t iStrike, uint8_t byCallPut);
    static T_Packet oNameRecord(uint16_t wProduct, const std::string& sName);
    // 2320: bid, ask, price, volume, time and tick number of one trade.
    static T_Packet oTickRecord(uint32_t dwKey, int32_t iStrike, uint8_t byCallPut, const T_Trade& t);

private:
    const T_Series* pFind(uint32_t dwKey, int32_t iStrike, uint8_t byCallPut) const;
    void vTrade(T_Series& t, C_Random& r, const C_MarketModel& rModel, int32_t iTime, int iMonth, int iDay,
                std::deque<T_Packet>& dOut);
    const C_Universe& m_rUniverse;
    std::vector<T_Series> m_vSeries;  // the monthly series first, then the weeklies
    size_t m_uMonthly = 0;
    size_t m_uNext = 0, m_uNextWeekly = 0;
    uint64_t m_uTrades = 0;
    C_Random m_random;        // the volumes: the futures' draws stay as they were
    C_Random m_weeklyRandom;  // the weeklies': the monthly series' stay as they were
};

}  // namespace N_QuoteServer
