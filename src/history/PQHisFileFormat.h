#pragma once
// On-disk layout of a price-volume history file "HIS\PQL\<c1>\<c2>\<code>":
// a 1088-byte index (the day count, then 181 entries of day and block
// offset, ascending by day), then one block per counted day from offset
// 1088: an int16 pair count n and n pairs of (price, volume). Little-endian,
// no padding. Prices are integers in the commodity's smallest decimal.
#include <cstdint>

#pragma pack(push, 1)

struct T_PQ_ITEM {
    int32_t lPrice;
    int32_t lVolume;
};
static_assert(sizeof(T_PQ_ITEM) == 8);

struct T_PQ_INDEX_ENTRY {
    int16_t sDay;     // days since 1970-01-01
    int32_t lOffset;  // file offset of the day's block
};
static_assert(sizeof(T_PQ_INDEX_ENTRY) == 6);

constexpr int kPQIndexEntries = 181;

struct T_PQ_HEADER {
    int16_t sCount;
    T_PQ_INDEX_ENTRY atEntry[kPQIndexEntries];
};
static_assert(sizeof(T_PQ_HEADER) == 1088);

#pragma pack(pop)

constexpr int kPQHeaderSize = static_cast<int>(sizeof(T_PQ_HEADER));
constexpr int kPQMaxDays = 180;
// A block of more pairs than an accumulation list holds is damage.
constexpr int kPQMaxBlockPairs = 2000;
// Capacity of an accumulation list.
constexpr int MAX_ACCU_ITEM = 2000;
