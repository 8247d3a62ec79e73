#pragma once
// The day's downloaded stock status file (".d_5") of a day the simulated
// market's history holds, as the server sends it for the history download:
// one row per listed and OTC stock of the universe that has a bar that
// day, laid out as download/TeleFileFormat.h gives it (key part 60 bytes,
// record 389), so that converting it gives the bar the history holds.
#include "quoteserver/HistoryMaker.h"
#include "quoteserver/Universe.h"

#include <cstdint>
#include <string>

namespace N_QuoteServer {

// Rows: id and name, uno the name table's code word, type the market, the
// trade word 1 (0 without volume), the reference the day before's close,
// open, high, low, close and volume of the bar, fields 7 and 8 from the bar.
std::string sStockDayStatusFile(const C_Universe& rUniverse, const C_HistoryMaker& rMaker, int iDay);

// The day's minute file (".5_4"): one group of small records holding, per
// listed and OTC stock, a block of its five-minute bars of the day (prices
// in hundredths, decimals flag 0, the bar's time of day in seconds).
std::string sStockMinuteFile(const C_Universe& rUniverse, const C_HistoryMaker& rMaker, int iDay);

}  // namespace N_QuoteServer
