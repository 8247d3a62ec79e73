#pragma once
// Period keys of the week and month files, from a day number (days since
// 1970-01-01, the day taken at noon UTC).
//   week:  (day + 4) / 7; week w runs from the Sunday 7w - 4 to the Saturday 7w + 2;
//   month: 12 * year + (month - 1) - 23641, so January 1970 is -1 and
//          January 2020 is 599.
namespace KIV {

int iWeekKey(int iDay);
int iMonthKey(int iDay);
inline int iPeriodKey(int iDay, bool bWeek) { return bWeek ? iWeekKey(iDay) : iMonthKey(iDay); }
// The first calendar day of a period.
int iPeriodFirstDay(int iPeriod, bool bWeek);
// The day number of a civil date (proleptic Gregorian, month 1-12).
int iDayOfDate(int iYear, int iMonth, int iDay);

}  // namespace KIV
