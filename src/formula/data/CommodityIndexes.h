#pragma once
// The commodity service's market lookups for the commodities it serves
// through the kernel interfaces (the market and sector indexes): the
// market summary, the commodity's row of the index series table and its
// update-counter words. They read the legacy market statistics by the old
// key of the commodity's locator (kind 0 the listed market, kind 1 OTC;
// index code words 0xFFE1-0xFFEA are the listed indexes 2-10 and 30): a
// weighted kind built from an index row keeps that key there, while its
// own key is the index kernel's, which no legacy table knows.
// The three summary records are the weighted-index tables that carry a
// 16-bit and an 8-bit count: the listed and the OTC minute tables and the
// OTC five-minute table (CVS_WGH.DAT, OTC_WGH.DAT).
// The two counter arrays are the per-kind tables of counter rows: the
// words are bytes of the locator's own row (kind 1's table for kind 1).
#include "decode/MarketStats.h"
#include "foundation/StockInfoKeys.h"

#include <cstdint>
#include <vector>

namespace N_FormulaData {

class I_ServiceRecords;

// A series of the market statistics, copied under the tables' lock (the
// packet thread goes on writing them), and its count, the highest slot
// filled (-1 when none); no values and 0 when the table does not exist.
struct T_IndexSeries {
    std::vector<int32_t> vValues;
    int32_t iCount = 0;
    const int32_t* pValues() const { return vValues.empty() ? nullptr : vValues.data(); }
};

// The tables the lookups read; null before they are allocated.
class I_ServiceIndexTables {
public:
    virtual ~I_ServiceIndexTables() = default;
    // The weighted index of a market (0 listed, 1 OTC) by minute and by five minutes.
    virtual const T_WeightedMinute* pWeightedMinute(int iMarket) = 0;
    virtual const T_WeightedFive* pWeightedFive(int iMarket) = 0;
    // The listed market's index series 2-10 and 30 by minute.
    virtual const T_NineMinute* pIndexSeries() = 0;
};
// The program's: the legacy data path's tables, read under its rows' lock.
I_ServiceIndexTables& rProgramIndexTables();

// The summary of a key's market. The listed market (an old key of kind 0):
// the weighted index by minute. Any other: the OTC weighted index by minute
// when one of its first five minutes is set, else by five minutes.
T_IndexSeries tIndexSummaryOf(const T_StockInfoKeys& tKey, I_ServiceIndexTables& r);
// Row 0-9 of the table of ten index series (an index key's digit,
// C_Commodity::bGetIndexDigit) with the table's count; null for another row.
T_IndexSeries tIndexRowOf(int iRow, I_ServiceIndexTables& r);
// Four bytes of the locator's 30-byte update-counter row from byte
// iFirstByte on, little-endian; 0 without a row.
int32_t iCounterWordOf(const T_CommodityLocator& t, int iFirstByte, I_ServiceRecords& r);

}  // namespace N_FormulaData
