#pragma once
// Result records of the statistics tables, as they lie in the tables' result
// files and in the screens' arrays: little-endian, no gaps, the same bytes in
// file and memory. A result file is a plain sequence of one kind of record.
#include <cstdint>

#pragma pack(push, 1)

// Depository holdings table, "GHR\<week><week>.TBX" (.TBO, .TBS, .TBD, .TBT).
struct T_GhrTableRecord {
    uint16_t wCode;       // the stock's code word (bytes 0-1 of its key)
    int32_t lHoldings;    // holdings at the end day; an unsigned 32-bit count
    int32_t lRatio;       // holdings ratio at the end day, 1/100 %
    int32_t lChange;      // holdings at the end day minus those at the start day

    uint32_t dwHoldings() const { return static_cast<uint32_t>(lHoldings); }
};
static_assert(sizeof(T_GhrTableRecord) == 14);

#pragma pack(pop)
