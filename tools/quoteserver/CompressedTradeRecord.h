#pragma once
// The test server's writer of the futures shell's compressed trade record
// (the payload of codes 320, 321 and 2321), laid out from the feed's own
// description rather than from the terminal's reader:
//   0  int32   trade time, seconds count
//   4  uint16  status word: bit 15 totals follow, bit 14 first record of
//              the day, bits 13-9 which of the five optional values follow,
//              bits 8-5 month, bits 4-0 day
//   6  two compact values: the tick number, the price
//      then the optional values by bits 9 to 13: volume, best bid, best
//      ask, bid volume, ask volume; the first three are carried relative
//      to the price
//   with bit 15: a count byte and that many pairs of a total's index (0-6:
//      總委買筆, 總委買量, 總委賣筆, 總委賣量, 總成交量, 總買進成交筆,
//      總賣出成交筆) and its compact value; totals 4 to 6 are carried
//      relative to total 0 of the same record (0 when it is not sent).
// Compact values are W_DynamicLong (1 to 4 bytes, below 2^30); a relative
// value is a signed difference folded into it (0, -1, 1, -2 ... as 0, 1,
// 2, 3 ...).
#include "kernel/MisCompressedRecord.h"

#include <cstdint>
#include <vector>

namespace N_QuoteServer {

// The payload of t (status bits 15 and 13-9 from its wHave); empty when a
// value cannot be carried (a negative tick number, price, plain value or
// total, a difference too large).
std::vector<uint8_t> vCompressedTradeRecord(const T_MisCompressedRecord& t);

}  // namespace N_QuoteServer
