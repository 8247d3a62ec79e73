#pragma once
// One K bar of the chart documents: 38 single-precision values, then the
// signed 32-bit time in seconds since 1970-01-01 00:00. 156 bytes, packed.
#include <cstdint>

struct T_KRecord;

#pragma pack(push, 1)
struct T_GRID_REC {
    float fClose = 0;         // 0: last price of the bar
    float fOpen = 0;          // 1
    float fHigh = 0;          // 2
    float fLow = 0;           // 3
    float fVolume = 0;        // 4: volume as the history stores it
    float fVolume2 = 0;       // 5: second volume measure
    float fOpenInterest = 0;  // 6: futures and options
    float fVolumeBlock = 0;   // 7: volume with block trades
    float fVolume2Block = 0;  // 8: second measure with block trades
    float afInst[6] = {};     // 9-14: institutional-investor values
    float afLarge[6] = {};    // 15-20: large-trader values
    float afOrderStat[12] = {};  // 21-32: market order and trade statistics
    float fAux1 = 0;          // 33
    float fAux2 = 0;          // 34
    float afBook[3] = {};     // 35-37: futures book statistics of minute bars
    int32_t lTime = 0;        // 38: seconds since 1970-01-01 00:00

    // Field n (0-37) as a float; the fields lie one after the other.
    float& rField(int n) { return (&fClose)[n]; }
    float fField(int n) const { return (&fClose)[n]; }

    // Merges a later bar into this aggregate: the later time and close, the
    // outer high and low, volumes (4, 5, 7, 8) summed; open interest (6) and
    // the balances 12-16 and 21-32 take the later bar's values; 9-11, 17-20
    // and 33-37 and the open are kept.
    void vMerge(const T_GRID_REC& tLater);
};
#pragma pack(pop)
static_assert(sizeof(T_GRID_REC) == 156);
static_assert(__builtin_offsetof(T_GRID_REC, lTime) == 152);
static_assert(__builtin_offsetof(T_GRID_REC, afInst) == 36);
static_assert(__builtin_offsetof(T_GRID_REC, afOrderStat) == 84);
static_assert(__builtin_offsetof(T_GRID_REC, fAux1) == 132);

// The kernel's reduced record and the chart record: fields 0-20 and the time
// copied, 21-32 converted between uint32 and float; 33-37 zero one way and
// dropped the other.
void vGridFromKRecord(const T_KRecord& tIn, T_GRID_REC& tOut);
void vKRecordFromGrid(const T_GRID_REC& tIn, T_KRecord& tOut);
