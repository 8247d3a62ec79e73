#include "history/BrokerDateText.h"

#include <cstdio>
#include <cstring>

namespace {

int iBrokerDateDigits(const char* p, int n) {
    int v = 0;
    for (int i = 0; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9') break;
        v = v * 10 + (p[i] - '0');
    }
    return v;
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
long lBrokerDaysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void vBrokerCivilFromDays(long z, int& y, int& m, int& d) {
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

}  // namespace

void vDayToDateText(int32_t lDay, char* pszOut, int iSize) {
    if (!pszOut || iSize <= 0) return;
    if ((lDay & 0xFFFF) == 0xFFFF) {
        std::snprintf(pszOut, static_cast<size_t>(iSize), "%s", "模 擬 日");
        return;
    }
    // The civil calendar, right on both sides of the years 1969-2099 that
    // a four-year cycle alone would cover.
    int y = 0, m = 0, d = 0;
    vBrokerCivilFromDays(lDay, y, m, d);
    std::snprintf(pszOut, static_cast<size_t>(iSize), "%04d-%02d-%02d", y, m, d);
}

long lDateTextToDay(const char* pszText) {
    if (!pszText || std::strlen(pszText) < 10) return 0;
    const int y = iBrokerDateDigits(pszText, 4), m = iBrokerDateDigits(pszText + 5, 2), d = iBrokerDateDigits(pszText + 8, 2);
    // A month outside 1-12 names no date; a day past the month's end runs
    // on into the next month, as the seconds count of the date would.
    if (m < 1 || m > 12) return 0;
    return lBrokerDaysFromCivil(y, m, 1) + d - 1;
}

bool bIsEightDigitDate(const char* pszText) {
    if (!pszText || std::strlen(pszText) != 8) return false;
    for (int i = 0; i < 8; ++i)
        if (pszText[i] < '0' || pszText[i] > '9') return false;
    const int y = iBrokerDateDigits(pszText, 4), m = iBrokerDateDigits(pszText + 4, 2), d = iBrokerDateDigits(pszText + 6, 2);
    if (y < 1970 || y > 2099) return false;
    if (m < 1 || m > 12 || d < 1) return false;
    int y2 = 0, m2 = 0, d2 = 0;
    vBrokerCivilFromDays(lBrokerDaysFromCivil(y, m, d), y2, m2, d2);
    return m2 == m && d2 == d;
}
