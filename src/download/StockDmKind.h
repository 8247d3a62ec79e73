#pragma once
// The converters the technical-analysis kind "DM" drives, one day at a time
// (single-day mode) or gathered over a batch of days (multi-day mode). The
// program's are the day-line, minute-line and long/short power converters
// and the dividend store; tests give fakes.
#include "download/DayLineConvert.h"
#include "download/PowerConvert.h"

#include <cstdint>

class I_DmConverters {
public:
    virtual ~I_DmConverters() = default;
    virtual bool bTransDayToMemory(int32_t lDay, T_TeleDayStore& tStore) = 0;
    virtual bool bTransMinToMemory(int32_t lDay, T_TeleMinStore& tStore) = 0;
    virtual bool bTransWarrantDayToMemory(int32_t lDay, T_TeleDayStore& tStore) = 0;
    virtual bool bTransWarrantMinToMemory(int32_t lDay, T_TeleMinStore& tStore) = 0;
    virtual bool bTransPowerToMemory(int32_t lDay, T_TelePowerStore& tDay, T_TelePowerStore& tMin) = 0;
    virtual bool bWriteDayMinFromMemory(const T_TeleDayStore& tDay, const T_TeleMinStore& tMin,
                                        const T_TeleDayStore& tWarrantDay, const T_TeleMinStore& tWarrantMin) = 0;
    virtual bool bWritePowerFromMemory(const T_TelePowerStore& tDay, const T_TelePowerStore& tMin) = 0;
    // The single-day forms, reading the working folder.
    virtual bool bTransDay(int32_t lDay) = 0;
    virtual bool bTransMin(int32_t lDay) = 0;
    virtual bool bTransWarrantDay(int32_t lDay) = 0;
    virtual bool bTransWarrantMin(int32_t lDay) = 0;
    virtual bool bTransPower(int32_t lDay) = 0;
    // The working folder's long/short line file of the day merged into its
    // store; false when there is none or it cannot be read.
    virtual bool bTransHLY(int32_t lDay) = 0;
    // The dividend table, rebuilt when its archives are new.
    virtual void vTransExRightsData() = 0;
};

I_DmConverters& rDmConverters();
// Null restores the program's converters. The caller keeps it alive.
void vSetDmConverters(I_DmConverters* p);

// The kind's conversion-date file.
constexpr const char* kDmDateLog = "His\\DM.log";
// Free physical memory (KB) above which several days convert at once.
constexpr int32_t kDmMultiDayMemoryKB = 307200;
