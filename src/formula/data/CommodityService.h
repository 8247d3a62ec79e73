#pragma once
// The process's one commodity service: the market-specific questions that
// chart and formula code ask about a commodity without knowing its market.
// Of its operations the program asks the trading sessions (the minute
// documents, the day document's market indexes, the commodity objects) and
// the trade day; the formula data asks the tick slots and current records.
// The index lookups and counter words have no caller in the program yet.
#include "formula/data/CommodityIndexes.h"
#include "formula/data/CommodityTicks.h"
#include "foundation/StockInfoKeys.h"
#include "kernel/TradingSessions.h"

#include <cstdint>
#include <vector>

class C_Commodity;

namespace N_FormulaData {

// What the session rules look at of a commodity, taken from it once.
struct T_ServedCommodity {
    bool bFuturesKernel = false;   // of the kernel "摩根" or "台指" (old futures too)
    bool bExtendedKind = false;    // signed kind word -80, -64..-46 or -32..-2
    bool bInterface = false;       // status and ticks served through the interfaces
    bool bDynamicCommodity = false;  // an international index or exchange rate
    T_StockInfoKeys tOwnKey;
    T_StockInfoKeys tLocatorKey;
};

// What the rules read besides the commodity; the program's reads the
// kernel, the trading minutes and the international sessions lookup.
class I_ServiceInputs {
public:
    virtual ~I_ServiceInputs() = default;
    // The commodity's session table from its "開收盤時間" status field.
    virtual void vLoadSessionTable(const C_Commodity& rCommodity, C_TradingSessions& rTable) = 0;
    // The trading minutes of the day; 0 while unset.
    virtual int iTradingMinutes() = 0;
    // The trading hours of a futures key as second pairs on the trading-day
    // line (a close before its open already has 86400 added).
    virtual bool bKeyTradingHours(const T_StockInfoKeys& tKey, std::vector<std::pair<int32_t, int32_t>>& v) = 0;
};

T_ServedCommodity tServedCommodity(const C_Commodity& rCommodity);

// The session rules: the first case that matches decides, never more than
// iMax pairs are written; 0 for iMax of 0 or less.
int iSessionsOf(const T_ServedCommodity& tWhat, const C_Commodity& rCommodity, I_ServiceInputs& rInputs,
                T_MinutePair* pOut, int iMax);

class C_PLOV_STOCK_SERVICE final : public I_CommodityService {
public:
    // pInputs null: the program's.
    explicit C_PLOV_STOCK_SERVICE(I_ServiceInputs* pInputs = nullptr, C_ThreadTickLists* pTickLists = nullptr,
                                  I_ServiceRecords* pRecords = nullptr, I_ServiceIndexTables* pIndexTables = nullptr);
    int iGetTradingSessions(const C_Commodity& rCommodity, T_MinutePair* pOut, int iCapacity) override;
    // Day number of the trade date.
    static int iGetTradeDay();

    // The calling screen's tick list now follows the commodity; false
    // without tick lists.
    bool bWatchTicks(const C_Commodity& rCommodity);
    // Stops the list when it follows the commodity.
    void vStopTicks(const C_Commodity& rCommodity);
    // Tick i of the list; EXP_CommodityService when the list follows another commodity.
    NTick::NKernel::T_ONETICK pGetTick(const C_Commodity& rCommodity, int32_t i);
    // The list's last count plus one; 0 when it follows another commodity.
    int32_t iGetTickCount(const C_Commodity& rCommodity);
    // The commodity's old current record (a T_CUR_STATUS and its extension); null when none.
    const uint8_t* pGetCurRecord(const C_Commodity& rCommodity);
    // That record's second field (the reference price) / 100; 0 without a record.
    double dGetCurPrice(const C_Commodity& rCommodity);
    // 0 for a commodity served through the kernel interfaces, else EXP_CommodityService.
    int vCheckServed(const C_Commodity& rCommodity);
    // Of a commodity served through the kernel interfaces (else
    // EXP_CommodityService): its market's summary series, and its row of the
    // index series table (none for a commodity without an index key), each
    // a copy with its count.
    T_IndexSeries tGetIndexSummary(const C_Commodity& rCommodity);
    T_IndexSeries tGetIndexRow(const C_Commodity& rCommodity);
    // Bytes 1-4 and 5-8 of the commodity's update-counter row as one value;
    // 0 for a commodity not served through the kernel interfaces or without a row.
    int32_t iGetMarketWord1(const C_Commodity& rCommodity);
    int32_t iGetMarketWord5(const C_Commodity& rCommodity);

private:
    I_ServiceTickList* pListOn(const C_Commodity& rCommodity);
    I_ServiceRecords& rRecords();
    I_ServiceIndexTables& rIndexTables();

    I_ServiceInputs* m_pInputs;
    C_ThreadTickLists* m_pTickLists;
    I_ServiceRecords* m_pRecords;
    I_ServiceIndexTables* m_pIndexTables;
};

// The program's inputs.
I_ServiceInputs& rProgramServiceInputs();

}  // namespace N_FormulaData
