/*
 * Turns the prices of two futures legs into the packets of their calendar spread. vDay opens a day
 * with trade date, texts and exchange id; vTrade then moves a spread on and keeps the packets in
 * vLast, so that vSnapshot can replay the day and the last trade to a client that logs in.
 * vRollDay empties the day's counters and vLast, or withdraws a spread whose leg is gone. The
 * state lives in T_Spread, so vTrade changes its argument although the method is const.
 */
#include "quoteserver/SpreadMarket.h"

#include "quoteserver/MarketData.h"
#include "quoteserver/Universe.h"

#include <algorithm>
#include <cstdio>

namespace N_QuoteServer {

namespace {

constexpr char kLetters[] = "FGHJKMNQUVXZ";

// The low nibble is the month: code 0x71 gives 1 and so 'F', 0x6C gives 12 and 'Z'. A nibble
// outside 1 to 12 gives '?' instead of an index outside the letters.
char cLetter(uint8_t byMonth) {
    const int i = byMonth & 0x0F;
    return i >= 1 && i <= 12 ? kLetters[i - 1] : '?';
}

}  // namespace

// The month code fills bits 0 to 7, the code word 8 to 23 and the kind 24 to 31: month 0x6C of
// code word 3 gives 0x9600036C. Two spreads of a product with the same near month would share a
// key, so the far one sets byKeyMonth.
uint32_t T_Spread::dwKey() const {
    return (byKeyMonth ? byKeyMonth : byNearMonth) | static_cast<uint32_t>(wIndex) << 8 | static_cast<uint32_t>(kSpreadKind) << 24;
}

uint32_t T_Spread::dwCommodityKey() const { return static_cast<uint32_t>(wIndex) << 8 | static_cast<uint32_t>(kSpreadKind) << 24; }

// The first match in the order of adding wins, so a leg shared by two live spreads finds the
// earlier one. The pointer goes into the vector: a later vAdd may move the spreads and leave it
// dangling.
T_Spread* C_SpreadMarket::pOfLeg(size_t u) {
    for (T_Spread& t : m_vSpreads)
        if (!t.bWithdrawn && (t.uNear == u || t.uNext == u)) return &t;
    return nullptr;
}

void C_SpreadMarket::vDay(const T_Spread& t, int32_t iDayStart, uint8_t byMonth, uint8_t byDay, uint8_t byPrevMonth,
                          uint8_t byPrevDay, std::vector<T_Packet>& vOut) const {
    // The commodity row {0, 0, 150}: the trade date the spreads' list follows.
    // Only the code word 0 has one: another product's month-0 row would be
    // listed as a spread.
    if (t.wIndex == 0) {
        const uint32_t dwRow = t.dwCommodityKey();
        vOut.push_back(C_MarketData::oMisTradeDate(dwRow, iDayStart + 30600, byMonth, byDay, 0, byPrevMonth, byPrevDay));
        vOut.push_back(C_MarketData::oMisContract(dwRow, kWholePoints, (t.sCode + "S").c_str(), (t.sName + "價差").c_str()));
        vOut.push_back(C_MarketData::oMisExchangeId(dwRow, (t.sCode + "S").c_str()));
    }
    // The spread: no limits, so its reference stays 0.
    const uint32_t dwKey = t.dwKey();
    char szCode[16], szName[24], szId[8];
    std::snprintf(szCode, sizeof szCode, "%sS%02d%02d", t.sCode.c_str(), t.byNearMonth & 0x0F, t.byNextMonth & 0x0F);
    std::snprintf(szName, sizeof szName, "%s%02d/%02d", t.sName.c_str(), t.byNearMonth & 0x0F, t.byNextMonth & 0x0F);
    // For "TX" with months 0x6C and 0x71 the code is "TXS1201" and the id "TXZF7": the digit is
    // the high nibble of the next month's code, not of the near one's.
    std::snprintf(szId, sizeof szId, "%s%c%c%d", t.sCode.substr(0, 2).c_str(), cLetter(t.byNearMonth), cLetter(t.byNextMonth),
                  t.byNextMonth >> 4);
    vOut.push_back(C_MarketData::oMisTradeDate(dwKey, iDayStart + 30600, byMonth, byDay, t.iPrice, byPrevMonth, byPrevDay));
    vOut.push_back(C_MarketData::oMisContract(dwKey, kWholePoints, szCode, szName));
    vOut.push_back(C_MarketData::oMisExchangeId(dwKey, t.bWithdrawn ? "------" : szId));
}

T_Packet C_SpreadMarket::oStatistics(const T_Spread& t) {
    return C_MarketData::oMisStatistics(t.dwKey(), t.iPeriodHigh, t.iPeriodLow, static_cast<int32_t>(t.dwSequence), 0, 0);
}

void C_SpreadMarket::vSnapshot(int32_t iDayStart, uint8_t byMonth, uint8_t byDay, uint8_t byPrevMonth,
                               uint8_t byPrevDay, std::vector<T_Packet>& vOut) const {
    for (const T_Spread& t : m_vSpreads) {
        vDay(t, iDayStart, byMonth, byDay, byPrevMonth, byPrevDay, vOut);
        // The life's high and low before the day's first trade.
        if (t.vLast.empty() && !t.bWithdrawn) vOut.push_back(oStatistics(t));
        // vLast ends with the statistics as of its trade, so a spread that traded gets them from
        // here.
        vOut.insert(vOut.end(), t.vLast.begin(), t.vLast.end());
    }
}

void C_SpreadMarket::vTrade(T_Spread& t, int32_t iNear, int32_t iNext, int32_t iTime, uint8_t byMonth, uint8_t byDay,
                            std::vector<T_Packet>& vOut) const {
    const int32_t iBefore = t.iPrice;
    // Next 22910 less near 22950 is -40, kept as 99999960: the offset keeps a negative spread a
    // positive number.
    t.iPrice = kSpreadOffset + (iNext - iNear);
    const int32_t iLots = 1 + static_cast<int32_t>(t.dwSequence % 3);
    t.iVolume += iLots;
    const bool bUp = t.iPrice >= iBefore;
    // The book a point apart with the trade on one side of it: a rise was
    // bought at the ask (outer volume), a fall sold at the bid (inner).
    const int32_t iBid1 = bUp ? t.iPrice - 1 : t.iPrice;
    int32_t aiBid[5], aiAsk[5], aiBidVolume[5], aiAskVolume[5];
    // At price P a rise has its best bid at P - 1 and best ask at P, a fall at P and P + 1. Each
    // further level lies a point away.
    for (int i = 0; i < 5; ++i) {
        aiBid[i] = iBid1 - i;
        aiAsk[i] = iBid1 + 1 + i;
        aiBidVolume[i] = 2 * (i + 1);
        aiAskVolume[i] = 3 * (i + 1);
    }
    const uint32_t dwKey = t.dwKey();
    // The trade packet's buy and sell trades are the day's counts, as a
    // contract's are.
    (bUp ? t.iBuyTrades : t.iSellTrades) += 1;
    const int32_t aiTotals[5] = {static_cast<int32_t>(t.dwSequence) + 1, t.iVolume + 10,
                                 static_cast<int32_t>(t.dwSequence) + 1, t.iVolume + 8, t.iVolume};
    t.iPeriodHigh = std::max(t.iPeriodHigh, t.iPrice);
    // A low left at 0 would stay 0, as prices lie near the offset: both extremes must be set
    // before the first trade.
    t.iPeriodLow = std::min(t.iPeriodLow, t.iPrice);
    t.vLast = {C_MarketData::oMisBook(true, dwKey, aiBid, aiBidVolume),
               C_MarketData::oMisBook(false, dwKey, aiAsk, aiAskVolume),
               C_MarketData::oMisTrade(dwKey, {t.iPrice, iLots, iTime, t.iVolume, t.iBuyTrades, t.iSellTrades,
                                               t.dwSequence, byMonth, byDay}),
               C_MarketData::oMisTotals(dwKey, aiTotals)};
    // The trade packet carries the number before this step, from 0. The statistics read dwSequence
    // as the count of trades, so they are built after it.
    ++t.dwSequence;
    t.vLast.push_back(oStatistics(t));
    vOut.insert(vOut.end(), t.vLast.begin(), t.vLast.end());
}

void C_SpreadMarket::vRollDay(int32_t iDayStart, uint8_t byMonth, uint8_t byDay, uint8_t byPrevMonth,
                              uint8_t byPrevDay, const std::vector<bool>& vLegWithdrawn, std::vector<T_Packet>& vOut) {
    for (T_Spread& t : m_vSpreads) {
        if (t.bWithdrawn) continue;
        // Either leg ends the spread. An index past the end of the flags counts as a leg that
        // stays.
        if ((t.uNear < vLegWithdrawn.size() && vLegWithdrawn[t.uNear]) ||
            (t.uNext < vLegWithdrawn.size() && vLegWithdrawn[t.uNext])) {
            t.bWithdrawn = true;
            vOut.push_back(C_MarketData::oMisExchangeId(t.dwKey(), "------"));
            continue;
        }
        // iPrice is kept: vDay sends it with the new trade date, and the day's first trade is
        // judged up or down against it.
        t.iVolume = 0;
        t.iBuyTrades = t.iSellTrades = 0;
        t.dwSequence = 0;
        t.vLast.clear();
        vDay(t, iDayStart, byMonth, byDay, byPrevMonth, byPrevDay, vOut);
        // The life's high and low go on; the day's trades start again.
        vOut.push_back(oStatistics(t));
    }
}

}  // namespace N_QuoteServer
