#pragma once
// The history download's chip files of a past day, from the one simulated
// market: the depository holdings (".GHX") and the shareholding
// distribution (".GHR") of every listed and OTC stock on the days its
// weekly holdings record (the same records mkhistory writes into
// "GHR\<code>.GHR"), and the day volumes with block trades (".DD4") as
// mkhistory folds them into HIS\DD4.
#include "history/RingFileFormat.h"
#include "quoteserver/HistoryMaker.h"
#include "quoteserver/TeleDownload.h"
#include "quoteserver/Universe.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace N_QuoteServer {

constexpr int kTeleCodeGhr = 130;
constexpr int kTeleCodeBigVol = 158;

// The trade date's bars past its close, by the stock's index in the universe.
using T_TodayBars = std::map<int, KIV::DayRecord46>;

// SERVED with the day's files (none for a GHR request on a trading day
// without a weekly holdings record); NO_TRADING for a day without trading.
// With pToday, iDay is the trade date past its close: its block trades are
// of today's volumes, and its holdings one more week of the walk.
C_TeleDownload::E_Day eChipDayFiles(const C_Universe& rUniverse, const C_HistoryMaker& rMaker, uint32_t dwSeed,
                                    int iCode, int iDay, std::vector<T_TeleFile>& vOut,
                                    const T_TodayBars* pToday = nullptr);

// The weekly holdings records of the stocks by their day (the records
// mkhistory writes into "GHR\<code>.GHR").
using T_WeeklyHoldings = std::map<int, std::vector<std::pair<std::string, T_GHRRecord>>>;

// The shareholding distribution store (GHR\GHR.db) with the newest iWeeks
// record days of the holdings, as the chip download's ".GHR" files fill it;
// iRows the distribution rows written. False with a message on a failure.
bool bWriteShareholdingStore(const T_WeeklyHoldings& mapHoldings, int iWeeks, int& iRows,
                             const std::function<void(const std::string&)>& fnError);

}  // namespace N_QuoteServer
