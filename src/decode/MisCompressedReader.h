#pragma once
// The futures shell's reader of compressed trade records (codes 320, 321
// and 2321).
//
// Payload, little-endian:
//   0  int32   trade time, seconds count (0: none)
//   4  uint16  status word: bit 15 totals follow, bit 14 first record of
//              the day, bits 13-9 which optional values follow, bits 8-5
//              month, bits 4-0 day
//   6  compact sequence, compact price (0: no trade)
//      then, by bits 9 to 13: volume, best bid, best ask, bid volume, ask
//      volume; the first three are signed differences from the price
//   with bit 15: a count byte (1 to 7) and that many pairs of a total's
//      index (0-6: 總委買筆, 總委買量, 總委賣筆, 總委賣量, 總成交量,
//      總買進成交筆, 總賣出成交筆) and its compact value; totals 4 to 6
//      are signed differences from total 0 (0 when the record has none)
// Compact values are W_DynamicLong (1 to 4 bytes, below 2^30); a signed
// difference is folded into it (0, -1, 1, -2, ... as 0, 1, 2, 3, ...).
// The payload must end exactly after its last value.
#include "kernel/MisCompressedRecord.h"

#include <cstdint>

class C_MisCompressedReader : public I_MisCompressedReader {
public:
    bool bRead(const uint8_t* pPayload, int32_t iLength, T_MisCompressedRecord& tOut) const override;
};
