/*
 * Reduces bar times in seconds to integers that stay equal within one period. The hour, day and
 * week keys are plain divisions, while the month and year keys shift the time and break it down
 * with tCivilOf.
 */
#include "chart/framework/PeriodKeys.h"

namespace N_Tek {
namespace {
// Rounds down, unlike C++ division: -1 over 86400 gives -1, so a second before 1970 falls on the
// previous day.
int64_t llFloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
}  // namespace

int64_t llDaysFromCivil(int y, int m, int d) {
    // Years are counted from March, which puts the leap day last; January and February therefore
    // belong to the year before.
    y -= m <= 2;
    const int64_t era = llFloorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

T_CivilDate tCivilOf(int64_t llSeconds) {
    const int64_t z0 = llFloorDiv(llSeconds, 86400);
    const int64_t sod = llSeconds - z0 * 86400;
    const int64_t z = z0 + 719468;
    const int64_t era = llFloorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int y = static_cast<int>(yoe + era * 400 + (m <= 2));
    const int wd = static_cast<int>(((z0 % 7) + 7 + 4) % 7);  // 1970-01-01 was a Thursday
    return {y, m, d, wd, static_cast<int>(sod / 3600), static_cast<int>(sod / 60 % 60), static_cast<int>(sod % 60)};
}
}  // namespace N_Tek

// Integer division as the stored times use it: truncation toward zero.
int iHourKey(int32_t t) { return static_cast<int>((static_cast<int64_t>(t) - 1) / 3600); }
// The minus one puts midnight in the day it ends: 86400 gives 0 and 86401 gives 1.
int iDayKey(int32_t t) { return static_cast<int>((static_cast<int64_t>(t) - 1) / 86400); }
// Day 0 is a Thursday, so adding 4 makes Sunday the start: day 2 gives 6 / 7 = 0, day 3 gives 1.
int iWeekKey(int32_t t) { return static_cast<int>(((static_cast<int64_t>(t) - 1) / 86400 + 4) / 7); }

int iMonthKey(int32_t t) {
    const N_Tek::T_CivilDate d = N_Tek::tCivilOf(static_cast<int64_t>(t) + 28800);
    return (d.iYear - 1900) * 12 + d.iMonth;
}

int iYearKey(int32_t t) {
    return N_Tek::tCivilOf(static_cast<int64_t>(t) - 1 + N_Tek::kTimezoneBias).iYear - 1900;
}
