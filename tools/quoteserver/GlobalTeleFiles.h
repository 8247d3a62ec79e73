#pragma once
// The international index kind's files of a day in a history download:
// ".FFA" (the exchange rates) and ".FFI" (the world indexes), "ZIP" data
// sets of a day table and a 5- and a 1-minute table, from the float
// histories HistoryMaker gives the symbols the server plays (the bars
// mkhistory writes under HIS\DAY|MIN5|MIN1\0400 and \0630): 交易日 the day
// in seconds, 時間 the minute key in seconds.
#include "quoteserver/HistoryMaker.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace N_QuoteServer {

class C_Universe;
class C_MarketData;

constexpr int kTeleCodeNationalIndex = 150;

struct T_NationIndexRow {
    std::string sCode;
    int32_t iSeconds = 0;
    double dClose = 0, dOpen = 0, dHigh = 0, dLow = 0, dVolume = 0, dAmount = 0, dDecimals = 0;
};
struct T_NationIndexTables {
    std::vector<T_NationIndexRow> vDay, vMin5, vMin1;
};

// The data set's bytes as the download delivers them.
std::string sNationIndexFileBytes(const T_NationIndexTables& t);

// The day's two files (name, bytes); none when no symbol has a bar that day.
std::vector<std::pair<std::string, std::string>> vNationIndexTeleDay(int iDay, const C_Universe& rUniverse,
                                                                       const C_HistoryMaker& rMaker, uint32_t dwSeed);

// The trade date's files past the close: each played symbol's day bar (its
// open, high, low and last, its volume and turnover) and its 1- and
// 5-minute bars from the trades played, keyed as the history's; and YDX's
// day, the next of its walk over vHistoryDays (RawMaterials.h).
std::vector<std::pair<std::string, std::string>> vNationIndexTeleToday(int iDay, const C_MarketData& rMarket,
                                                                         const std::vector<int>& vHistoryDays);

}  // namespace N_QuoteServer
