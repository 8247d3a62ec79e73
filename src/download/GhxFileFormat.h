#pragma once
// The day's depository-holdings file "<yyyymmdd>.GHX" (little-endian):
//   0   4   not read
//   4  40   directory: 5 x T_GhxDirEntry
//  44   4   not read
//  48  ...  the blocks, one after the other in directory order; block i
//           starts at 48 + the sum of count x size of the entries before it.
// The holdings block is the first entry of type 48 and record size 14.
#include <cstdint>

namespace N_GhxFormat {

#pragma pack(push, 1)
struct T_GhxDirEntry {
    int16_t sType;   // block type
    int16_t sCount;  // records in the block
    int32_t lSize;   // bytes per record
};
static_assert(sizeof(T_GhxDirEntry) == 8);

struct T_GhxRecord {
    char id[6];           // code, NUL-padded; a six-character code has no terminator
    int32_t lHolding;     // depository holding (庫存)
    int32_t lHoldRatio;   // holding ratio, hundredths of a percent
};
static_assert(sizeof(T_GhxRecord) == 14);
#pragma pack(pop)

constexpr int kGhxHeadBytes = 48;
constexpr int kGhxDirOffset = 4;
constexpr int kGhxDirEntries = 5;
constexpr int16_t kGhxHoldingType = 48;
constexpr int32_t kGhxHoldingSize = 14;

}  // namespace N_GhxFormat
