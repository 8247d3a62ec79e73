#pragma once
// The warrant files the server sends for the technical-analysis kind's
// warrant request: per day "<yyyymmdd>.DD6" (a zip of ".D_6", the day
// status rows of the warrants, type 2) and ".5M5" (a zip of ".5_5", their
// five-minute blocks, kind 2), laid out as download/TeleFileFormat.h gives
// them. A day of the history comes from the bars HistoryMaker gives each
// warrant (the same as mkhistory writes); the trade date from the market
// model's warrants at the close.
#include "quoteserver/TeleDayFiles.h"
#include "quoteserver/TeleDownload.h"

#include <vector>

namespace N_QuoteServer {

class C_MarketData;

// A history day's warrant rows and blocks (one pass over the underlyings).
struct T_TeleWarrantDay {
    std::vector<T_TeleDayBar> vBars;
    std::vector<T_TeleMinuteBlock> vBlocks;
};
T_TeleWarrantDay tWarrantHistoryDay(const C_Universe& rUniverse, const C_HistoryMaker& rMaker, int iDay);

// The two files of a history day, and of the trade date at its close: its
// warrants' rows of the day and the five-minute blocks of the trades played.
std::vector<T_TeleFile> vWarrantHistoryFiles(const C_Universe& rUniverse, const C_HistoryMaker& rMaker, int iDay);
std::vector<T_TeleFile> vWarrantTodayFiles(const C_MarketData& rMarket, int iDay,
                                           const std::vector<T_TeleMinuteBlock>& vBlocks = {});

}  // namespace N_QuoteServer
