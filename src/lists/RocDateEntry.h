#pragma once
// In-place entry of a date in years of the Republic of China: up to seven
// digits yyymmdd at (x, y) in the 16-pixel font, a "-" shown after the
// year, BACKSPACE, ENTER and ESC.
#include <cstdint>

// The day number (days since 1970), or -1 when empty, cancelled or not a
// date (year 60-126, month 1-12, day within the month). A first key that is
// a digit is the first digit.
int32_t iKeyInRocDate(int32_t x, int32_t y, int32_t iFirstKey);
// The program's one Minguo date field: every screen that asks for such a
// date takes this one.
inline int32_t iInputRocDate(int32_t x, int32_t y, int32_t iFirstKey) { return iKeyInRocDate(x, y, iFirstKey); }
// The day number of a digit text yymmdd or yyymmdd, -1 when not a date.
int32_t iRocDigitsToDay(const char* pszDigits);
#include <string>
// A back-office date text: "  yymmdd" (the year of the Republic, two
// digits, below 90 meaning 100 and more) as "%3d-%04d" ("  990312" gives
// " 99-0312", "  050312" gives "105-0312"); a text with ':' (a time of the
// day) is given back unchanged, as is a text too short to hold a date.
std::string sRocDateText(const std::string& sDate);
