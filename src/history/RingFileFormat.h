#pragma once
// On-disk layout of the statistics ring files: a small header, then N
// fixed-size records in slots 0 .. N-1, one per trading day. Little-endian,
// no gaps; every count and position is a signed 16-bit value. While the ring
// fills, the head is 0 and slot 0 is the oldest; once full, the head is the
// slot the next new day overwrites, so time order runs head .. N-1, 0 .. head-1.
#include <cstdint>

#pragma pack(push, 1)

// "YLOAN\<id>.TOI": margin trading and securities lending.
struct T_OIHeader {
    int16_t sCount;    // records, while the ring fills
    int16_t sHead;
    int16_t sLastKey;  // day of the newest record
    int32_t lValue;    // value B of the newest record
};
static_assert(sizeof(T_OIHeader) == 10);

struct T_OIRecord {
    int16_t sDay;
    uint32_t uA;
    uint32_t uB;  // copied into the header
    uint32_t uC;
    uint32_t auD[10];
    char acFlag[8];  // blank when not set
};
static_assert(sizeof(T_OIRecord) == 62);

// The index ids "1000" and "4000": the day, then uint32 values at the offsets
// below; the other bytes are zero.
constexpr int kOIBigRecordSize = 124;
constexpr int kOIBigLow[] = {14, 18, 22, 26, 34, 38, 42, 46, 50};
constexpr int kOIBigHigh[] = {76, 80, 84, 88, 92, 96, 100, 104};

// "TWF\<id>.TWF": foreign-investor holdings.
struct T_TWFHeader {
    int32_t lCapital;
    int16_t sHead;
    int16_t sLastKey;
};
static_assert(sizeof(T_TWFHeader) == 8);

struct T_TWFRecord {
    int16_t sDay;
    int32_t alValue[3];
    int16_t sValue;
};
static_assert(sizeof(T_TWFRecord) == 16);

// What the converters hand in: the capital before the four stored values.
struct T_TWFInput {
    int16_t sDay;
    int32_t lCapital;
    int32_t alValue[3];
    int16_t sValue;
};
static_assert(sizeof(T_TWFInput) == 20);

// "GHR\<id>.GHR": depository holdings.
struct T_GHRHeader {
    int16_t sHead;
    int16_t sLastKey;
};
static_assert(sizeof(T_GHRHeader) == 4);

struct T_GHRRecord {
    int16_t sDay;
    int32_t alValue[2];
};
static_assert(sizeof(T_GHRRecord) == 10);

// Old margin formats, read only by the conversion: "XLOAN\<id>.TOI" has the
// current 10-byte header and records of 55 (ordinary) or 110 bytes;
// "LOAN\<id>.TOI" has this header and records of 46 or 72 bytes.
struct T_LoanHeader {
    int32_t lCount;
    int32_t lHead;
    int32_t lLastKey;
    int32_t lValue;
    int32_t lSpare;
};
static_assert(sizeof(T_LoanHeader) == 20);
constexpr int kXLoanRecordSize = 55, kXLoanBigRecordSize = 110;
constexpr int kLoanRecordSize = 46, kLoanBigRecordSize = 72;

// A margin day for the charts.
struct T_OIChartRecord {
    int16_t sDay;
    float afValue[13];  // F1 .. F13
};
static_assert(sizeof(T_OIChartRecord) == 54);

#pragma pack(pop)
