#pragma once
// The day's stock trades as the server played them, kept from the very
// packets it sent (book, last price, volume), so that it can answer the
// client's tick requests with the ticks a client that missed nothing holds.
// The answers are 'D' 'T' packets (with the type byte 'O' first for an OTC
// stock, 'S' for a warrant), one per tick number; a request whose range holds no tick gets the
// empty answer, a 'D' 'T' packet with code word 0. Index tick requests
// ('!' 'T'/'B'/'S') are answered with the records played, as revisions
// (kinds 4, 6, 8). The securities-borrowing sellable balances (0x97) are
// kept as sent and answer the lending requests (0x9F: a range, or from 0 to
// -1 for all of them) with the very packets; so are the emerging stocks'
// trades ('p' 'T'), which answer their tick requests ('p' 'T', code word,
// first, last, 16-bit; 0xFFFF the newest). The sector-kind rows' ticks
// (class 95, '_' 'V') are kept with the row's last value as its summary
// ('_' 'D' 'c') stood then, and answer the index tick requests '_' 'T'
// (code word, first, last, 16-bit; 0xFFFF the newest) with '_' 'D' 'T'
// packets: the number, the time, the value as the last price and the 'V'
// total as the volume, which the kernel files under the number as sent
// (a 'V' of number 0 would take the row's count instead).
#include "quoteserver/MarketData.h"

#include <cstdint>
#include <map>
#include <string>
#include <mutex>
#include <utility>
#include <vector>

namespace N_QuoteServer {

// A tick of a sector-kind row as the client files it.
struct T_KindTick {
    uint16_t wNumber = 0;
    uint16_t wTime = 0;   // seconds of the day
    int32_t iValue = 0;   // the row's last
    int32_t iTotal = 0;   // the 'V' total
};

struct T_TradeTick {
    uint32_t dwNumber = 0;  // the tick number: the trade's sequence
    uint16_t wTime = 0;     // seconds of the day
    int32_t iBid = 0, iAsk = 0, iLast = 0, iVolume = 0;
};

class C_TickHistory {
public:
    // Every packet the server sends in real time.
    void vObserve(const T_Packet& v);
    // A tick request of the client: true when it is one, with the answer
    // packets in order.
    bool bAnswer(const uint8_t* p, int n, std::vector<T_Packet>& vOut);
    // The trades of a stock so far, by tick number.
    std::vector<T_TradeTick> vTrades(bool bOtc, uint16_t wCode) const;
    // A warrant's trades so far (its packets after the type byte 'S').
    std::vector<T_TradeTick> vWarrantTrades(uint16_t wCode) const;
    // The sellable-balance packets (0x97) of a stock so far, by tick number.
    std::vector<T_Packet> vLendingTicks(bool bOtc, uint16_t wCode) const;
    // An emerging stock's trade packets so far, by tick number.
    std::vector<T_Packet> vEmergingTrades(uint16_t wCode) const;
    // The index tick records of an id and kind (3, 5, 7) played so far.
    std::vector<T_Packet> vIndexTicks(const std::string& sID, uint8_t byKind) const;

    static T_Packet oTickPacket(bool bOtc, uint16_t wCode, const T_TradeTick& t);
    static T_Packet oEmptyAnswer(bool bOtc);
    // '_' 'D' 'T' of a sector-kind row's tick; code word 0 the empty answer.
    static T_Packet oKindTickPacket(uint16_t wCode, const T_KindTick& t);

private:
    struct T_Book {
        int32_t iBid = 0, iAsk = 0, iLast = 0, iTotal = 0;
        std::vector<T_TradeTick> vTrades;
    };
    using T_StockId = std::pair<bool, uint16_t>;
    // A warrant's trades (bWarrant) are answered with its type byte 'S' first.
    void vAnswerRange(bool bOtc, uint16_t wCode, int32_t iFrom, int32_t iTo, std::vector<T_Packet>& vOut,
                      bool bWarrant = false);

    mutable std::mutex m_lock;
    std::map<T_StockId, T_Book> m_mapBooks;
    std::map<uint16_t, T_Book> m_mapWarrantBooks;
    std::map<T_StockId, std::vector<T_Packet>> m_mapLending;
    // The index tick records played ('!' of table 0x5F3, kinds 3, 5, 7) by
    // id and kind, in tick-number order.
    std::map<std::pair<std::string, uint8_t>, std::vector<T_Packet>> m_mapIndexTicks;
    // The sector-kind rows by code word: the last of their latest summary,
    // and their ticks by number (a number sent again replaces its tick).
    std::map<uint16_t, int32_t> m_mapKindLast;
    std::map<uint16_t, std::map<uint16_t, T_KindTick>> m_mapKindTicks;
    // The emerging stocks' trade packets ('p' 'T') by code word and number.
    std::map<uint16_t, std::map<uint16_t, T_Packet>> m_mapEmerging;
};

}  // namespace N_QuoteServer
