#pragma once
// The world indexes and exchange rates the test server plays, from its
// universe: '8' packets of the dynamic tables 0x630 (world indexes) and
// 0x400 (exchange rates), keyed by the symbol's ID. At login a type-2
// status record of each symbol (its trade count too, so that the client
// trims or refills its tick list); in the live stream a type-3 tick and a
// type-1 status update. It answers the current-status refill ('8' 'C'
// table, ID) with a type-2 record and the tick back-fill ('8' 'T' table,
// date, first, last, ID) with the played ticks of those numbers as type-4
// records; and it writes the Mapping.TBL that orders the world indexes.
#include <cstdint>
#include <string>
#include <vector>

namespace N_QuoteServer {

using T_Packet = std::vector<uint8_t>;
class C_Universe;

class C_GlobalMarket {
public:
    static constexpr uint16_t kIndexTable = 0x630;
    static constexpr uint16_t kExchangeTable = 0x400;

    struct T_Symbol {
        std::string sID, sName;
        uint16_t wTable = kIndexTable;
        int iDecimals = 2;
        int iUniverse = 0;  // into the universe's foreign commodities
        int32_t iReference = 0, iLast = 0, iOpen = 0, iHigh = 0, iLow = 0;
        int32_t iTickVolume = 0, iVolume = 0;
        int32_t iAmount = 0;  // the last tick's: volume x price in units
        int64_t llTurnover = 0;  // the day's amounts, in the same units (world indexes)
        int32_t iTime = 0;    // seconds count of the last tick
        int32_t iTicks = 0;   // ticks so far: the next one's number
        std::vector<T_Packet> vTicks;  // the type-3 records played, by number
        // The same trades as values: seconds count, price, volume, amount.
        struct T_Trade {
            int32_t iTime, iPrice, iVolume, iAmount;
        };
        std::vector<T_Trade> vTrades;
    };

    C_GlobalMarket(const C_Universe& rUniverse, uint32_t dwSeed);

    const std::vector<T_Symbol>& vSymbols() const { return m_vSymbols; }
    // The universe index of the symbol that ticks next; -1 without symbols.
    int iNextUniverse() const;
    // One tick of the next symbol at a price (its decimals), on a trade
    // date (YYYYMMDD) and a time of day (seconds; below 0: five seconds a
    // tick from 09:00).
    void vStep(int32_t iPrice, int iYmd, int iTimeOfDay, std::vector<T_Packet>& vOut);
    // Every symbol's status record of type 2.
    void vSnapshot(int iYmd, int iPreviousYmd, std::vector<T_Packet>& vOut) const;
    // A refill or back-fill request of the client: true when it is one,
    // with the answer packets in order.
    bool bAnswer(const uint8_t* p, int n, int iYmd, int iPreviousYmd, std::vector<T_Packet>& vOut) const;
    // Mapping.TBL: the table "國際指數畫面順序表" with the world indexes in
    // the reverse of the universe's order, and "技術分析Ctrl_R順序表" with
    // every symbol in the universe's order; "指數型期貨" and "股票期貨" with
    // the route and index of the index futures (and MSCI Taiwan's) and of
    // the stock futures.
    std::vector<uint8_t> vMappingTable() const;

    // The status record carries the trading sessions "開收盤時間" (field
    // 51): one row, 交易日 0, 09:00-13:30 in seconds of the day, the hours
    // the server plays every symbol in.
    static T_Packet oStatus(const T_Symbol& t, int iType, int iYmd, int iPreviousYmd);
    // That table's bytes (a data-set table: 交易日, 開盤時間, 收盤時間).
    static std::string sSessionTable();

private:
    uint32_t dwRandom();

    uint32_t m_dwState;
    std::vector<T_Symbol> m_vSymbols;
    // "%02X,%04X" of route and index of the index futures and of the stock futures.
    std::vector<std::string> m_vIndexFutures, m_vStockFutures;
    size_t m_uNext = 0;
};

}  // namespace N_QuoteServer
