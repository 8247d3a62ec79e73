#pragma once
// The history download's broker day file of a past day ("yyyymmdd.BK0"):
// a zlib-framed data set with WPBData (each branch's day totals) and
// BrkData (each stock's branch trades), every column decimal text, from
// the same branch walk as mkhistory's HIS\Broker\TOP.DB.
#include "quoteserver/HistoryMaker.h"
#include "quoteserver/TeleDownload.h"
#include "quoteserver/Universe.h"

#include <cstdint>
#include <map>
#include <vector>

namespace N_QuoteServer {

constexpr int kTeleCodeStockTop = 133;

// SERVED with the day's file; NO_TRADING for a day without branch trades.
// With pToday (the trade date's bars past its close, by the stock's index in
// the universe) the walk takes one more day, the trade date's.
C_TeleDownload::E_Day eBrokerDayFiles(const C_Universe& rUniverse, const C_HistoryMaker& rMaker, uint32_t dwSeed,
                                      int iDay, std::vector<T_TeleFile>& vOut,
                                      const std::map<int, KIV::DayRecord46>* pToday = nullptr);

}  // namespace N_QuoteServer
