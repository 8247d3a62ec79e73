#pragma once
// The trades of every futures contract and calendar spread as the server
// played them ('|' 2319 with a price, after the contract's 2311/2312
// books), kept per 4-byte key, so that it can answer the client's tick
// back-fill request of such a key ('|' '0', 21 bytes: the key's nine bytes
// (month code, code word, kind, strike 0, call/put 0), the first and last
// tick number (-1: to the newest), the trade month and day; 0 and 0 for
// today, as the spread requests send; (-1, -1) asks for the newest tick
// only, (n, -1) from n to the newest) with compressed trade records
// ('|' 321: the code, the key, the record), which the futures shell files
// as ticks that are not live. The tick number is the trade's sequence.
// Another day, or a key not played, gets an empty answer. Each trade keeps
// the order totals (2313) that follow it in the stream.
#include "quoteserver/Universe.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

namespace N_QuoteServer {

using T_Packet = std::vector<uint8_t>;

class C_FuturesTickHistory {
public:
    // Every packet the server sends in its stream.
    void vObserve(const T_Packet& v);
    // A '|' '0' request of a futures or spread key: true when it is one,
    // with one 321 record per played tick in its range, in order.
    bool bAnswer(const uint8_t* p, int n, std::vector<T_Packet>& vOut) const;
    struct T_Trade {
        int32_t iTime = 0, iPrice = 0, iVolume = 0, iTotal = 0, iBuyTrades = 0, iSellTrades = 0;
        uint32_t dwSequence = 0;  // the tick number
        int32_t iBid = 0, iAsk = 0, iBidVolume = 0, iAskVolume = 0;  // the book before the trade
        T_FuturesOrderTotals tOrders;  // the order totals after it (until they come, those before it)
        uint8_t byMonth = 0, byDay = 0;
    };
    // The played trades of a key: their count, and the trades in order.
    size_t uTrades(uint32_t dwKey) const;
    std::vector<T_Trade> vTrades(uint32_t dwKey) const;

private:
    struct T_Key {
        int32_t iBid = 0, iAsk = 0, iBidVolume = 0, iAskVolume = 0;
        std::vector<T_Trade> vTrades;
    };
    static T_Packet oRecord(uint32_t dwKey, const T_Trade& t);

    mutable std::mutex m_lock;
    std::map<uint32_t, T_Key> m_map;
};

}  // namespace N_QuoteServer
