#pragma once
// JP\<code>.JP: a stock's institutional net figures, one 14-byte record a
// day in a record-array file (download/FileArrFormat.h). The institutional
// charts read it, the history download's institutional kind writes it.
#include <cstdint>

#pragma pack(push, 1)
struct T_JP_DATA {
    int16_t sDate = 0;     // day number
    int32_t lForeign = 0;  // foreign investors' net buy/sell ("FC")
    int32_t lTrust = 0;    // investment trusts' ("IT")
    int32_t lDealer = 0;   // dealers' ("DEALER")
};
#pragma pack(pop)
static_assert(sizeof(T_JP_DATA) == 14);
