/*
 * Converts between calendar dates, clock times and a seconds count whose day starts are offset by
 * 18000. The way in goes through llDaysFromEpoch() and adds the base as five hours; the way back
 * takes the base off, splits days from seconds and then searches for the year and month. Both ways
 * share llDaysBeforeYear(), so they agree on leap years.
 */
#include "decode/SecondsCount.h"

#include "platform/Clock.h"

#include <cstdio>

namespace {

constexpr int32_t kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Days before year iYear's January 1st, counted from 1970-01-01.
int64_t llDaysBeforeYear(int64_t iYear) {
    // Counts leap years up to the year before iYear, as iYear's own leap day comes after January
    // 1st. For 2000, y is 1999: 499 - 19 + 4 = 484, which is 7 more than 477, so the result is 30
    // * 365 + 7 = 10957 days.
    int64_t y = iYear - 1;
    // Rounds down below zero too, where plain division rounds toward zero: -1 over 4 gives -1
    // here, not 0.
    auto floorDiv = [](int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
    int64_t leaps = floorDiv(y, 4) - floorDiv(y, 100) + floorDiv(y, 400);
    // 477 leap years lie before 1970.
    return (iYear - 1970) * 365 + (leaps - 477);
}

}  // namespace

bool bIsLeapYear(int32_t iYear) { return (iYear % 4 == 0 && iYear % 100 != 0) || iYear % 400 == 0; }

int32_t iDaysInMonth(int32_t iYear, int32_t iMonth) {
    if (iMonth < 1 || iMonth > 12) return 0;
    return iMonth == 2 && bIsLeapYear(iYear) ? 29 : kMonthDays[iMonth - 1];
}

bool bIsValidPacketDate(const T_PacketDate& tDate) {
    return tDate.byMonth >= 1 && tDate.byMonth <= 12 && tDate.byDay >= 1 &&
           tDate.byDay <= iDaysInMonth(tDate.iYear, tDate.byMonth);
}

int64_t llDaysFromEpoch(int32_t iYear, int32_t iMonth, int32_t iDay) {
    int64_t days = llDaysBeforeYear(iYear);
    for (int32_t m = 1; m < iMonth && m <= 12; ++m) days += iDaysInMonth(iYear, m);
    return days + iDay - 1;
}

int64_t lDateTimeToSeconds(const T_PacketDate& tDate, const T_PacketTime& tTime) {
    int64_t days = llDaysFromEpoch(tDate.iYear, tDate.byMonth, tDate.byDay);
    // The 5 hours are the count's base of 18000 seconds, so 1970-01-01 00:00:00 gives 18000.
    return ((days * 24 + tTime.byHour + 5) * 60 + tTime.byMinute) * 60 + tTime.bySecond;
}

void vSecondsToDateTime(int64_t llSeconds, T_PacketDate& tDate, T_PacketTime& tTime) {
    int64_t s = llSeconds - kSecondsCountBase;
    int64_t days = s / kSecondsPerDay;
    int64_t rest = s % kSecondsPerDay;
    // Moments before 1970 leave a negative remainder; s = -1 becomes second 86399 of day -1, which
    // is 1969-12-31 23:59:59.
    if (rest < 0) {
        rest += kSecondsPerDay;
        --days;
    }
    // A first guess of the year from the mean year length, then a step to
    // the year whose span holds the day.
    int64_t year = 1970 + (days * 400) / 146097;
    while (llDaysBeforeYear(year) > days) --year;
    while (llDaysBeforeYear(year + 1) <= days) ++year;
    int64_t inYear = days - llDaysBeforeYear(year);
    int32_t month = 1;
    while (month < 12 && inYear >= iDaysInMonth(static_cast<int32_t>(year), month)) {
        inYear -= iDaysInMonth(static_cast<int32_t>(year), month);
        ++month;
    }
    tDate.iYear = static_cast<int32_t>(year);
    tDate.byMonth = static_cast<uint8_t>(month);
    tDate.byDay = static_cast<uint8_t>(inYear + 1);
    tTime.byHour = static_cast<uint8_t>(rest / 3600);
    tTime.byMinute = static_cast<uint8_t>(rest / 60 % 60);
    tTime.bySecond = static_cast<uint8_t>(rest % 60);
    tTime.byHundredths = 0;
}

int64_t lGetNowSeconds() {
    N_Platform::T_LocalTime now = N_Platform::tGetLocalTime();
    // Both initialisers follow the packed field order: day before month, minute before hour,
    // hundredths before second.
    T_PacketDate d{now.iYear, static_cast<uint8_t>(now.iDay), static_cast<uint8_t>(now.iMonth)};
    T_PacketTime t{static_cast<uint8_t>(now.iMinute), static_cast<uint8_t>(now.iHour), 0,
                   static_cast<uint8_t>(now.iSecond)};
    return lDateTimeToSeconds(d, t);
}

void T_PacketTime::vSetNow() {
    N_Platform::T_LocalTime now = N_Platform::tGetLocalTime();
    byMinute = static_cast<uint8_t>(now.iMinute);
    byHour = static_cast<uint8_t>(now.iHour);
    bySecond = static_cast<uint8_t>(now.iSecond);
}

// 0 becomes 64800 (18:00:00) and 21599 becomes 86399 (23:59:59); from 21600 (06:00:00) on, the
// value is already the second of the day.
int32_t iTickTimeSeconds(uint16_t wTime) { return wTime < 21600 ? wTime + 64800 : wTime; }

// The shift is 28800 seconds for the eight hours plus the base of 18000, so UTC second 0 reads as
// 08:00:00 on 1970-01-01.
void vUtcTickToTaipei(int64_t llUtcSeconds, T_PacketDate& tDate, T_PacketTime& tTime) {
    // UTC + 8 h on the count's own base of 18000.
    vSecondsToDateTime(llUtcSeconds + kExpiryShift, tDate, tTime);
}

std::string sTaipeiTickTime(int64_t llUtcSeconds) {
    if (llUtcSeconds <= 0) return "00:00:00";
    T_PacketDate d{};
    T_PacketTime t{};
    vUtcTickToTaipei(llUtcSeconds, d, t);
    char sz[16];
    std::snprintf(sz, sizeof sz, "%02d:%02d:%02d", t.byHour, t.byMinute, t.bySecond);
    return sz;
}
