#pragma once
// The converters the margin and lending kind "OI" drives, one day at a time
// (single-day mode) or with the margin remainders gathered over batches of
// five days (multi-day mode). The program's are those of MarginConvert.h;
// tests give fakes.
#include "download/MarginConvert.h"

#include <cstdint>

class I_OiConverters {
public:
    virtual ~I_OiConverters() = default;
    // The working folder's files of the day; market 0 listed, 1 OTC.
    virtual bool bCheckMarginFile(int32_t lDay, int iMarket) = 0;
    virtual bool bConvertMarginDay(int32_t lDay, int iMarket) = 0;
    virtual bool bConvertOowDay(int32_t lDay, uint8_t byMode, T_MarginRemainMap& mRemainders) = 0;
    virtual bool bWriteCollectedRemainders(T_MarginRemainMap& mRemainders) = 0;
    // Old-format margin files into the ring format.
    virtual void vConvertOldFormat() = 0;
};

I_OiConverters& rOiConverters();
// Null restores the program's converters. The caller keeps it alive.
void vSetOiConverters(I_OiConverters* p);

// The kind's conversion-date file.
constexpr const char* kOiDateLog = "His\\OI.log";
// Free physical memory (KB) from which several days convert at once.
constexpr int32_t kOiMultiDayMemoryKB = 307200;
