#pragma once
// CVS_TI.DAT, the market clock the program keeps in its data root: one
// T_TradingClock (MarketStats.h, 6 bytes: the trade date as a seconds
// count, then the trading minutes). A file of another length holds no date:
// the program's own writer always writes the 6 bytes whole.
#include "decode/MarketStats.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The record of bytes that are exactly one T_TradingClock; false for any
// other length.
bool bParseTradingClock(const uint8_t* p, size_t n, T_TradingClock& rClock);
// The record of the file sPath (a data-root path, "CVS_TI.DAT" as a rule);
// false when it is missing, unreadable, shorter or longer than 6 bytes.
bool bReadTradingClockFile(const std::string& sPath, T_TradingClock& rClock);
