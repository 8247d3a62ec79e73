#pragma once
// Where today's price stands: "普1", "普2" (1 when the stock trades at or
// above its open within H1 or H2 percent of the day's high), "鼎1", "鼎2"
// (that, and today's day RSV at or above the first "RSVParameter" level)
// and "S比" (today's day RSV against yesterday's, in percent).
#include "quotefields/PriceVolumeItems.h"

namespace N_Quote::C_Quote_Field {

// Index 139-143; null for other indexes.
C_Field_Base* pNewNearHighRsvItem(int32_t iIndex);

}  // namespace N_Quote::C_Quote_Field
