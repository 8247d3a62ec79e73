#pragma once
// Period keys of bar times: equal for every time of one hour, day, week,
// month or year. Documents hold them as function pointers and compare the
// pointers, never the values, to know which period a document keys by.
#include <cstdint>

namespace N_Tek {
// The bias, in seconds west of UTC, that the chart texts add before they
// break a time down: the exchange's clock is kept as if it were UTC-5
// (EST5EDT without daylight saving), whatever the machine's zone is.
constexpr int32_t kTimezoneBias = 18000;

// A civil date from a day count since 1970-01-01, and back (UTC, proleptic
// Gregorian). iWeekDay: 0 Sunday.
struct T_CivilDate {
    int iYear;
    int iMonth;  // 1-12
    int iDay;    // 1-31
    int iWeekDay;
    int iHour;
    int iMinute;
    int iSecond;
};
T_CivilDate tCivilOf(int64_t llSeconds);
int64_t llDaysFromCivil(int iYear, int iMonth, int iDay);
}  // namespace N_Tek

using T_PeriodKey = int (*)(int32_t lTime);

int iHourKey(int32_t lTime);
int iDayKey(int32_t lTime);
// A week runs from Sunday to Saturday.
int iWeekKey(int32_t lTime);
// (year - 1900) x 12 + month of the date of t + 28800 s.
int iMonthKey(int32_t lTime);
// Years since 1900 of t - 1 + the bias.
int iYearKey(int32_t lTime);
