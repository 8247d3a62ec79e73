#pragma once
// The history download's chip files of a past day, from the one simulated
// market: the depository holdings (".GHX") and the shareholding
// distribution (".GHR") of every listed and OTC stock on the days its
// weekly holdings record (the same records mkhistory writes into
// "GHR\<code>.GHR"), and the day volumes with block trades (".DD4") as
// mkhistory folds them into HIS\DD4.
#include "quoteserver/HistoryMaker.h"
#include "quoteserver/TeleDownload.h"
#include "quoteserver/Universe.h"

#include <cstdint>
#include <vector>

namespace N_QuoteServer {

constexpr int kTeleCodeGhr = 130;
constexpr int kTeleCodeBigVol = 158;

// SERVED with the day's files (none for a GHR request on a trading day
// without a weekly holdings record); NO_TRADING for a day without trading.
C_TeleDownload::E_Day eChipDayFiles(const C_Universe& rUniverse, const C_HistoryMaker& rMaker, uint32_t dwSeed,
                                    int iCode, int iDay, std::vector<T_TeleFile>& vOut);

}  // namespace N_QuoteServer
