#pragma once
// The legacy packet handler as far as this build has it: the market prefix
// of the old kinds, the packed best five ('D' 'x'), which fills the
// shared best-five store the stock quote fields read their levels from, and
// the date packet ('Z'), which moves the trade date.
// The old current-status tables, statistics, option and tick packets are not
// in this build: their packets answer -1 (not a legacy type here).
#include <cstdint>

// -1 not handled here, -2 a known type of the wrong length, 0 or 1 taken
// (0 when the book did not decode).
int32_t iProcessLegacyPacket(uint8_t* pPacket, int32_t iLength);
