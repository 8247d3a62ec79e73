#pragma once
// What the institutional, price-volume, fundamentals, broker-branch and
// foreign-investor kinds share: their own files and the foreign-investor
// converter they drive (the program's is bConvertTwfDay of MarginConvert.h;
// tests give a fake).
#include <cstdint>

// JP\CONVDATE: the days whose institutional base data was converted, as
// 2-byte record-array records with the newest day in the header.
constexpr const char* kJpConvDateFile = "JP\\CONVDATE";
// The price-volume kind's conversion-date file.
constexpr const char* kPqDateLog = "His\\PQ.log";
// Free physical memory (KB) above which several price-volume days are
// gathered in memory.
constexpr int32_t kPqMultiDayMemoryKB = 307200;

class I_TwfConversion {
public:
    virtual ~I_TwfConversion() = default;
    // The working folder's file of the day; market 0 listed, 1 OTC, 2
    // warrants. The records converted, 0 when none.
    virtual int iConvertTwfDay(int32_t lDay, int iMarket) = 0;
};

I_TwfConversion& rTwfConversion();
// Null restores the program's converter. The caller keeps it alive.
void vSetTwfConversion(I_TwfConversion* p);
