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
#include <vector>

namespace N_QuoteServer {

// One stock's row of a day status file.
struct T_TeleDayBar {
    std::string sCode, sName;
    uint16_t wCode = 0;
    uint16_t wType = 0;
    int32_t lReference = 0, lOpen = 0, lHigh = 0, lLow = 0, lClose = 0, lVolume = 0, lF7 = 0, lF8 = 0;
};
// One index class's row: its record id, the class's code text ("1000" the
// listed market, "4000" the OTC market, else its input code), its bar and,
// for the two markets, the day's rising, falling and unchanged stocks.
struct T_TeleIndexBar {
    std::string sId, sCode;
    uint16_t wUno = 0;
    KIV::DayRecord46 tDay{};
    int16_t asBreadth[3] = {};
};
// The status file of the rows (trade word 1 with volume, else 0), then the
// index classes' rows (type 95, trade word 1).
std::string sDayStatusFile(const std::vector<T_TeleDayBar>& vBars, const std::vector<T_TeleIndexBar>& vIndexes = {});

// One commodity's five-minute bars of a minute file.
struct T_TeleMinuteBlock {
    uint8_t byKind = 0;
    uint16_t wCode = 0;
    std::vector<KIV::MinRecord32> v;
};
// The minute file of the blocks: one group of small records (prices in
// hundredths, decimals flag 0, the bar's time of day in seconds).
std::string sMinuteFileOf(int iDay, const std::vector<T_TeleMinuteBlock>& vBlocks);

// Rows: id and name, uno the name table's code word, type the market, the
// trade word 1 (0 without volume), the reference the day before's close,
// open, high, low, close and volume of the bar, fields 7 and 8 from the bar.
std::string sStockDayStatusFile(const C_Universe& rUniverse, const C_HistoryMaker& rMaker, int iDay);

// The day's minute file (".5_4"): one group of small records holding, per
// listed and OTC stock, a block of its five-minute bars of the day (prices
// in hundredths, decimals flag 0, the bar's time of day in seconds).
std::string sStockMinuteFile(const C_Universe& rUniverse, const C_HistoryMaker& rMaker, int iDay);

}  // namespace N_QuoteServer
