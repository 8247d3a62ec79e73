#pragma once
// The margin and lending kind's files of one day (request 134): the listed
// ".OOY" and OTC ".OOT" margin files and the ".OOW" lending data set, from
// the same margin, lending and margin-statistics walks the ring files of
// mkhistory hold, so that a converted day continues them.
#include "quoteserver/TeleDownload.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace N_QuoteServer {

constexpr int kTeleCodeStockOi = 134;
constexpr int kTeleCodeStockTwf = 131;

// vHistoryDays: the history's trading days, oldest first; iDay one of them
// or the trade date after them. fnVolume: a stock's lots of that day.
std::vector<T_TeleFile> vMarginDayFiles(const C_Universe& rUniverse, uint32_t dwSeed, const std::vector<int>& vHistoryDays,
                                        int iDay, const std::function<int32_t(int iStock)>& fnVolume);

// The foreign-investor kind's files of one day (request 131): ".TWF"
// (listed) and ".TWO" (OTC), 20-byte records of the foreign-holdings walk.
std::vector<T_TeleFile> vForeignDayFiles(const C_Universe& rUniverse, uint32_t dwSeed, const std::vector<int>& vHistoryDays,
                                         int iDay);

// The days of the walks that end on iDay: from the start of the ring files'
// window (the newest 60 history days) when iDay lies in it or after it.
std::vector<int> vMarginWindow(const std::vector<int>& vHistoryDays, int iDay);

}  // namespace N_QuoteServer
