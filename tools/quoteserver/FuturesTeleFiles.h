#pragma once
// The futures kinds' files of a day in a history download: the day status
// file (".df4" index futures, ".df5" stock futures, ".df0" the MSCI Taiwan
// futures) and its minute file (".mf4", ".mf5", ".mf0"). A past day comes
// from the futures history HistoryMaker gives (the bars mkhistory writes),
// the trade date from the contracts and trades the server played. Prices
// go in the contract's own units (points or tenths, as the history holds
// them) with no decimals flag, so that converting them gives the bars the
// history holds. A product's first contract is flagged its near month, the
// second its far month. The index futures come in family 4, again in
// family 6, which the kind needs for a day to count, and again in the
// old-format family 3 (".df3", ".mf3") with the order book minutes of
// each contract (".bfm": the order totals at each minute's last trade).
#include "quoteserver/HistoryMaker.h"
#include "quoteserver/Universe.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace N_QuoteServer {

class C_MarketData;
class C_FuturesTickHistory;

// Request codes of the futures kinds.
constexpr int kTeleCodeTfeIndex = 139;
constexpr int kTeleCodeSimex = 140;
constexpr int kTeleCodeTfeStock = 155;
// The international finance kind: the spot and futures of route 0x89 in its
// two variants, day ".df1"/".df2" and minute ".mf1"/".mf2" (23-byte entry
// headers); the simulated market has one source, so variant 2 repeats 1.
constexpr int kTeleCodeGlobalFinance = 145;

bool bIsFuturesTeleCode(int iCode);
// Whether the universe lists a contract of the code's family.
bool bFuturesTeleCodeHasContracts(int iCode, const C_Universe& rUniverse);

using T_FuturesTeleFiles = std::vector<std::pair<std::string, std::string>>;  // unpacked name, bytes
// The unpacked files of the code's family for each of the days (ascending);
// a day no contract of the family traded has none.
std::map<int, T_FuturesTeleFiles> mapFuturesTeleDays(int iCode, const std::vector<int>& vDays,
                                                     const C_Universe& rUniverse, const C_HistoryMaker& rMaker);
// The trade date's files from the played contracts and their trades.
T_FuturesTeleFiles vFuturesTodayFiles(int iCode, int iDay, const C_Universe& rUniverse, const C_MarketData& rMarket,
                                      const C_FuturesTickHistory& rTicks);

}  // namespace N_QuoteServer
