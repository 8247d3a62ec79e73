#pragma once
// The quote tables' sources as the running program has them: the day files
// and JP.TXT of C_DayFileQuoteSources, and the live values of the legacy
// market statistics (decode/MarketStats.h) that the packet thread fills:
// the two markets' index series, turnover, order statistics and breadth for
// INDEX.TXT, and the world-index and exchange-rate rows for M_INDEX.TXT.
#include "convert/DayFileQuoteSources.h"

namespace N_TextExport {

class C_LiveQuoteSources : public C_DayFileQuoteSources {
public:
    // False before the statistics tables exist.
    bool bMarketSummary(int iMarket, T_MarketSummary& t) override;
    // False for a slot outside the table's 20 rows or before the table exists.
    bool bLiveSlot(int iSlot, int32_t& lPrev, int32_t& lCurrent) override;
};

}  // namespace N_TextExport
