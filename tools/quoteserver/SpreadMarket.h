#pragma once
// The calendar spreads the server plays (kind 150): per product of the
// TAIEX futures one commodity row (its code word, month 0) that carries
// the trade date, and the near/next spread (month code of the near month)
// priced as the next month less the near month, in whole points (as its
// legs, the index futures), with the
// offset of 100000000 that spread prices carry. The spread rows get no
// reference price and no limits: a spread is read only while its stored
// reference is 0.
#include <cstdint>
#include <string>
#include <vector>

namespace N_QuoteServer {

using T_Packet = std::vector<uint8_t>;

constexpr int32_t kSpreadOffset = 100000000;
// The decimals byte of a contract in whole points (the flag 0x08, no
// decimals); 0x09 is one decimal.
constexpr uint8_t kWholePoints = 0x08;

struct T_Spread {
    uint16_t wIndex = 0;               // the legs' code word
    size_t uNear = 0, uNext = 0;       // the legs, into the server's contracts
    uint8_t byNearMonth = 0, byNextMonth = 0;  // their month codes
    uint8_t byKeyMonth = 0;            // the key's month code when not the near month's (a far spread)
    std::string sCode;                 // the product's code text ("TX")
    std::string sName;                 // its name ("台指")
    int32_t iPrice = 0;                // the last spread (points, with the offset)
    int32_t iVolume = 0;
    int32_t iBuyTrades = 0, iSellTrades = 0;  // the day's trades up and down so far
    // The spread's high and low of its life (with the offset), sent in its
    // statistics (2316) as a contract's are.
    int32_t iPeriodHigh = 0, iPeriodLow = 0;
    uint32_t dwSequence = 0;           // trades so far
    bool bWithdrawn = false;           // a leg expired
    std::vector<T_Packet> vLast;       // the last trade's packets
    uint32_t dwKey() const;            // {near (or key) month code, code word, 150}
    uint32_t dwCommodityKey() const;   // {0, code word, 150}
};

class C_SpreadMarket {
public:
    void vAdd(T_Spread t) { m_vSpreads.push_back(std::move(t)); }
    std::vector<T_Spread>& vSpreads() { return m_vSpreads; }
    const std::vector<T_Spread>& vSpreads() const { return m_vSpreads; }
    // The spread whose leg is contract u; null when none.
    T_Spread* pOfLeg(size_t u);

    // Each spread's day: the commodity row's and the spread's trade date
    // (with the previous day), texts, exchange id; the last trade of a
    // spread that traded.
    void vSnapshot(int32_t iDayStart, uint8_t byMonth, uint8_t byDay, uint8_t byPrevMonth, uint8_t byPrevDay,
                   std::vector<T_Packet>& vOut) const;
    // A trade of the spread at its legs' prices (points): the book a point apart, the
    // trade at its ask when the spread rose, else at its bid; the trade with the
    // trade date, the order totals and the statistics.
    void vTrade(T_Spread& t, int32_t iNear, int32_t iNext, int32_t iTime, uint8_t byMonth, uint8_t byDay,
                std::vector<T_Packet>& vOut) const;
    // A new trade date: the spreads whose near leg expired are withdrawn
    // ("------"), the others start the day.
    void vRollDay(int32_t iDayStart, uint8_t byMonth, uint8_t byDay, uint8_t byPrevMonth, uint8_t byPrevDay,
                  const std::vector<bool>& vLegWithdrawn, std::vector<T_Packet>& vOut);

    // The statistics (2316): the life's high and low, the day's trades; no
    // settlement and no open interest (the legs carry those).
    static T_Packet oStatistics(const T_Spread& t);

private:
    void vDay(const T_Spread& t, int32_t iDayStart, uint8_t byMonth, uint8_t byDay, uint8_t byPrevMonth,
              uint8_t byPrevDay, std::vector<T_Packet>& vOut) const;
    std::vector<T_Spread> m_vSpreads;
};

}  // namespace N_QuoteServer
