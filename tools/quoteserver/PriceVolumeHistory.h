#pragma once
// The simulated market's price-volume history of a stock: for each of its
// newest 180 trading days, the prices of that day's bar on the tick table
// from low to high, with the day's volume spread over them, more near the
// close. Written through the history's own class, replacing any file.
#include "history/HisRecord.h"

#include <string>
#include <vector>

struct T_PQ_ITEM;

namespace N_QuoteServer {

// One day's pairs of a bar (prices in hundredths, as the day file).
std::vector<T_PQ_ITEM> vPriceVolumeOfBar(const KIV::DayRecord46& r);
// "HIS\PQL\<c1>\<c2>\<code>" from the newest 180 of the day bars; false when
// it cannot be written.
bool bWritePriceVolumeHistory(const std::string& sCode, const std::vector<KIV::DayRecord46>& vDays);

}  // namespace N_QuoteServer
