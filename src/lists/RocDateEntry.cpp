/*
 * Converts Minguo dates between typed digits, day numbers and display text. iKeyInRocDate collects
 * digits in a loop, redraws the field after a key, and hands the text to iRocDigitsToDay on ENTER.
 * sRocDateText works apart from these two and only reformats a text it is given.
 */
#include "lists/RocDateEntry.h"

#include "display/DrawApi.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/TextOut.h"
#include "frame/ScreenHelpers.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
constexpr int kFont = 16;

bool bLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
}  // namespace

int32_t iRocDigitsToDay(const char* psz) {
    if (!psz) return -1;
    const size_t n = std::strlen(psz);
    if (n < 5 || n > 7) return -1;
    for (size_t i = 0; i < n; ++i)
        if (psz[i] < '0' || psz[i] > '9') return -1;
    // The last four digits are month and day and whatever stands before them is the year, so
    // 990312 splits into 99, 03 and 12. The digit check above keeps std::stoi from throwing.
    const int iYear = std::stoi(std::string(psz, n - 4));
    const int iMonth = (psz[n - 4] - '0') * 10 + (psz[n - 3] - '0');
    const int iDay = (psz[n - 2] - '0') * 10 + (psz[n - 1] - '0');
    if (iYear < 60 || iYear > 126 || iMonth < 1 || iMonth > 12 || iDay < 1) return -1;
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Leap years follow the Gregorian year: 105 + 1911 = 2016, so 1050229 is accepted.
    const int iLast = kDays[iMonth - 1] + (iMonth == 2 && bLeapYear(iYear + 1911) ? 1 : 0);
    if (iDay > iLast) return -1;
    return N_Frame::iDayFromCivil(iYear + 1911, iMonth, iDay);
}

int32_t iKeyInRocDate(int32_t x, int32_t y, int32_t iFirstKey) {
    std::string s;
    // The dash follows the year from the first key after its third digit on,
    // a key that adds no digit included.
    bool bDash = false;
    if (iFirstKey >= '0' && iFirstKey <= '9') s.push_back(static_cast<char>(iFirstKey));
    auto vShow = [&] {
        N_Frame::vFillBox(x, y, x + 8 * (kFont / 2) - 1, y + kFont - 1, 4);
        // Deleting below three digits drops the dash until another key arrives at three digits.
        bDash = bDash && s.size() >= 3;
        std::string t = s.size() > 3 || bDash ? s.substr(0, 3) + "-" + s.substr(3) : s;
        vTextOutSize(x, y, t, 15, kFont);
    };
    vShow();
    for (;;) {
        const int k = iWaitKey();
        if (k == KEY_ESC || k == KEY_CLOSING) return -1;
        if (k == KEY_ENTER) return s.empty() ? -1 : iRocDigitsToDay(s.c_str());
        if (k == KEY_BACKSPACE) {
            if (!s.empty()) s.pop_back();
        } else {
            if (s.size() == 3) bDash = true;
            if (k >= '0' && k <= '9' && s.size() < 7) s.push_back(static_cast<char>(k));
        }
        vShow();
    }
}

std::string sRocDateText(const std::string& sDate) {
    if (sDate.find(':') != std::string::npos || sDate.size() < 6) return sDate;
    const int iYear = std::atoi(sDate.substr(0, sDate.size() >= 8 ? 4 : 2).c_str());
    const int iMonthDay = std::atoi(sDate.substr(sDate.size() - 4).c_str());
    char sz[24];
    // Month and day were read as one number, so 0312 is 312 here and %04d puts the zero back.
    std::snprintf(sz, sizeof sz, "%3d-%04d", iYear < 90 ? iYear + 100 : iYear, iMonthDay);
    return sz;
}
