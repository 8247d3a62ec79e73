#pragma once
// The option kinds' files of a past day in a history download, the same
// for the index and the stock options kinds (both read them): the options
// status file ".DO3" (each product and month's class row followed by its
// series rows, strike at 4 and call/put letter at 8) and the fallback
// minute file ".MO1" (one bar per series at the day's close, its day bar;
// times in seconds, keyed by time / 60). The bars are the monthly series'
// day bars HistoryMaker gives (the ones mkhistory writes under
// HIS\DAY\Option), prices as they stand.
#include "quoteserver/FuturesTeleFiles.h"

namespace N_QuoteServer {

constexpr int kTeleCodeTfeOption = 146;
constexpr int kTeleCodeStockOption = 151;

bool bIsOptionTeleCode(int iCode);

// The unpacked files of the day; none when no series has a bar that day.
// iTradeDay: the server's trade date, whose month codes the series carry.
T_FuturesTeleFiles vOptionTeleDay(int iDay, int iTradeDay, const C_Universe& rUniverse, const C_HistoryMaker& rMaker);

class C_OptionMarket;
// The trade date's files past the close from the monthly series the server
// played: a series' bar its first trade, its extremes, its last trade and
// its volume; none without a trade.
T_FuturesTeleFiles vOptionTeleToday(int iDay, const C_Universe& rUniverse, const C_OptionMarket& rOptions);

}  // namespace N_QuoteServer
