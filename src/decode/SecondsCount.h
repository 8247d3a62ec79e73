#pragma once
// The program's one count of dates and times: seconds from 1970-01-01
// 00:00:00 of the local wall clock (taken as if it were universal time) plus
// 18000. Day starts are therefore 18000 above a multiple of 86400, and day
// numbers are (count - 18000) / 86400. Every conversion between this count,
// the packet date and time records and the other time bases of the market
// data (UTC file times, the u16 tick time) lives here.
#include <cstdint>
#include <string>

constexpr int64_t kSecondsCountBase = 18000;
constexpr int64_t kSecondsPerDay = 86400;
// Name-table expiry times are UTC; adding this lands them on the local
// trading day they name.
constexpr int64_t kExpiryShift = 46800;

#pragma pack(push, 1)
struct T_PacketDate {
    int32_t iYear;    // four digits
    uint8_t byDay;    // 1-31
    uint8_t byMonth;  // 1-12
};
static_assert(sizeof(T_PacketDate) == 6);

struct T_PacketTime {
    uint8_t byMinute;
    uint8_t byHour;
    uint8_t byHundredths;  // always 0 here
    uint8_t bySecond;

    // Minute, hour and second of the local time now; the hundredths stay.
    void vSetNow();
};
static_assert(sizeof(T_PacketTime) == 4);
#pragma pack(pop)

bool bIsLeapYear(int32_t iYear);
int32_t iDaysInMonth(int32_t iYear, int32_t iMonth);
// True for a date of the proleptic Gregorian calendar.
bool bIsValidPacketDate(const T_PacketDate& tDate);

// Days from 1970-01-01 (negative before it); the date need not be valid
// (day 29 of a 28-day February is the next March 1st).
int64_t llDaysFromEpoch(int32_t iYear, int32_t iMonth, int32_t iDay);

int64_t lDateTimeToSeconds(const T_PacketDate& tDate, const T_PacketTime& tTime);
// Exact inverse of lDateTimeToSeconds for counts from 1600-01-01 on.
void vSecondsToDateTime(int64_t llSeconds, T_PacketDate& tDate, T_PacketTime& tTime);
int64_t lGetNowSeconds();

// The u16 tick time of the stock packets: seconds of the day, values below
// 21600 standing for the evening part (+64800).
int32_t iTickTimeSeconds(uint16_t wTime);

// The options and futures kernels stamp their ticks in UTC seconds; a trader
// reads a tick by the Taipei clock (UTC+8), the night session's ticks after
// midnight on the next Taipei day.
void vUtcTickToTaipei(int64_t llUtcSeconds, T_PacketDate& tDate, T_PacketTime& tTime);
// "hh:mm:ss" of the Taipei clock; "00:00:00" for a tick without a time (0 or below).
std::string sTaipeiTickTime(int64_t llUtcSeconds);
