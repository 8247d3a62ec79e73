#pragma once
// The K record of the chart documents, as far as the kernel's helpers use
// it: 4-byte fields; 1-7 close, open, high, low, volume, a second and a
// third quantity (floats); 22-33 twelve values of the long/short-power
// records; the last one the time (seconds). The chart documents own the
// meaning of the fields between.
#include <cstdint>

#pragma pack(push, 1)
struct T_KRecord {
    float fClose = 0;
    float fOpen = 0;
    float fHigh = 0;
    float fLow = 0;
    float fVolume = 0;
    float fSecond = 0;
    float fThird = 0;
    float afOther[14] = {};      // fields 8-21
    uint32_t adwPower[12] = {};  // fields 22-33
    int32_t iTime = 0;
};
#pragma pack(pop)
static_assert(sizeof(T_KRecord) == 34 * 4);
