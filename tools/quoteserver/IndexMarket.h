#pragma once
// The indexes the test server plays, from its universe: the weighted
// index, the OTC index and the sector indexes under their index ids, as
// dynamic records of table 0x5F3 ('!' packets: index ticks, order and trade
// statistics, the day so far at login), the 22-byte '~' market breadth
// packet of the weighted index, and the SKINDIDX.XML that names them,
// pushed at login. Index values are in hundredths of a point.
#include "quoteserver/SectorKindRows.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace N_QuoteServer {

using T_Packet = std::vector<uint8_t>;
class C_Universe;

class C_IndexMarket {
public:
    struct T_Index {
        std::string sID;    // the record id ("M_010300")
        std::string sCode;  // the input code (SKINDIDX.XML's O)
        std::string sName;
        const char* pszType;  // the ETYPE of its market group
        int iUniverse;        // into the universe's indexes
        int32_t iLast = 0, iOpen = 0, iHigh = 0, iLow = 0;
        int32_t iReference = 0;  // the last close: the day's 參考價
        // A market index's totals are the sums of its sectors' (the one
        // source of the strip, the quote blocks and the index screens).
        int32_t iVolume = 0;  // lots
        int32_t iAmount = 0;  // turnover in thousandths of 億 (0.001 億)
        int32_t iTime = 0;    // seconds after midnight
        int32_t iTicks = 0;   // index ticks so far: the next one's number
        int32_t iOrderTicks = 0, iTradeStatTicks = 0;
        int32_t aiOrders[20] = {};  // fields 96-115
        // Fields 71-82: the amount, lots and trades of funds, stocks, call
        // and put warrants; a market index's add up to its totals.
        int32_t aiTrades[12] = {};
        // The price and totals of the last record sent: a step within a
        // published slot moves iLast and the totals for the next record,
        // while a login's snapshot shows what the stream last said.
        int32_t iSentLast = 0, iSentVolume = 0, iSentAmount = 0;
        // The five-minute bars of the records sent, from 09:00, each named
        // by the minute of the day it ends: close, open, high, low and the
        // lots so far at its last record.
        struct T_FiveMinutes {
            int32_t iMinute = 0;
            int32_t iClose = 0, iOpen = 0, iHigh = 0, iLow = 0, iVolumeSoFar = 0;
        };
        std::vector<T_FiveMinutes> vFiveMinutes;
    };

    C_IndexMarket(const C_Universe& rUniverse, uint32_t dwSeed);

    const std::vector<T_Index>& vIndexes() const { return m_vIndexes; }
    std::string sKindXml() const;
    // A step of the next index to a price (hundredths) at a time of day
    // (seconds; below 0: five seconds a tick from 09:00). On the clock the
    // indexes are published on a grid of five seconds from their first
    // step: a step gives the tick of the next slot it reaches (slots no step
    // reached repeat the tick before), else it only moves the index for the
    // next tick. After the weighted and the OTC index's tick also their
    // market's order and trade statistics, after the weighted index's the
    // breadth packet. True when it gave ticks.
    bool bStep(int32_t iPrice, int iTimeOfDay, std::vector<T_Packet>& vOut);
    // The close: every index that played gets its ticks up to 13:30:00.
    void vClose(std::vector<T_Packet>& vOut);
    // The clock at a time of day (seconds): every index that played and
    // whose turn has not come since its last tick gets the ticks of the
    // slots passed, as it stands, so that each one keeps the exchange's five
    // seconds however many rounds its turn waits (the next step's move goes
    // into the slot under way). The weighted index's ticks bring their
    // statistics, breadth and minute rows as a step's do. True when it gave ticks.
    bool bKeepClock(int iTimeOfDay, std::vector<T_Packet>& vOut);
    // A market's advance/decline counts as its stocks stand: up, down,
    // unchanged, limit up, limit down, untraded. The next breadth packet
    // and sector rows carry them.
    void vSetBreadth(bool bOtc, const int16_t (&an)[6]);
    // The universe index of the one that steps next; -1 without indexes.
    int iNextUniverse() const;
    // The day so far: one type-1 record per index, then the sector-kind rows.
    void vSnapshot(std::vector<T_Packet>& vOut) const;
    const C_SectorKindRows& rSectorRows() const { return m_oSectorRows; }

    // A '!' packet of one dynamic record of table 0x5F3 with integer and
    // text values (field ids below 0x4000, texts of at most 255 bytes).
    struct T_Field {
        int32_t iField;
        int64_t iValue;  // wider than 32 bits for the world indexes' turnover
    };
    static T_Packet oRecord(int iType, const std::string& sID, const std::vector<T_Field>& vValues,
                            const std::vector<std::pair<int32_t, std::string>>& vTexts = {});
    // The same of another table (0x003: the stock market's records).
    static T_Packet oTableRecord(uint16_t wTable, int iType, const std::string& sKey, const std::vector<T_Field>& vValues,
                                 const std::vector<std::pair<int32_t, std::string>>& vTexts = {});
    // The same record of any table behind any lead byte ('8' for the
    // world-index and exchange-rate tables).
    static T_Packet oTableRecord(uint8_t byLead, uint16_t wTable, int iType, const std::string& sID,
                                 const std::vector<T_Field>& vValues,
                                 const std::vector<std::pair<int32_t, std::string>>& vTexts = {});
    // The 22-byte breadth packet: '~', flags, six counts, time, number.
    static T_Packet oBreadth(bool bLive, const int16_t (&anCounts)[6], int32_t iTime, uint32_t dwNumber);

private:
    uint32_t dwRandom();
    static C_SectorKindRows::T_Orders tWholeMarketOrders(const T_Index& tWeighted);
    void vStepExFinanceElectronics(const T_Index& tWeighted, std::vector<T_Packet>& vOut);
    // The open, high and low after a new last price; a status record when they moved.
    void vStepRange(T_Index& t, std::vector<T_Packet>& vOut);
    // Keeps the record just sent as what a snapshot shows.
    static void vKeepSent(T_Index& t);
    // A step's move of an index and its totals; the tick of a slot with the
    // index as it stands; the ticks of the slots after the last one up to
    // (not including) a time.
    void vMove(T_Index& t, int32_t iPrice, bool bWeighted);
    // Adds a market's traded amount (thousandths of 億) and lots to its
    // trade statistics' kinds.
    static void vShareTrades(T_Index& t, int32_t iAmount, int32_t iLots);
    void vPublish(T_Index& t, int32_t iTime, bool bWeighted, std::vector<T_Packet>& vOut);
    void vFillSlots(T_Index& t, int32_t iBefore, bool bWeighted, std::vector<T_Packet>& vOut);

    uint32_t m_dwState;
    std::vector<T_Index> m_vIndexes;
    size_t m_uNext = 0;
    size_t m_uRotating = 0;  // the indexes that take turns; "M_010333" after them does not
    int16_t m_anBreadth[6] = {};
    // What the sectors of each market (listed, OTC) traded so far: the
    // market index's totals at its next tick.
    int32_t m_aiMarketVolume[2] = {};
    int32_t m_aiMarketAmount[2] = {};
    uint32_t m_dwBreadthTicks = 0;
    int16_t m_anOtcBreadth[6] = {};
    C_SectorKindRows m_oSectorRows;
};

}  // namespace N_QuoteServer
