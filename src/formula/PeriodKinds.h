#pragma once
// Period kinds. A function reference, the raw data and the alarms number
// them 1 one-minute, 2 five-minute, 3 day, 4 week, 5 month (0 inherit);
// converted formulas and selector entries 0 none, 1 minutes (the count in
// minutes), 2 day, 3 week, 4 month.
#include <cstdint>

// An entry's (kind, count) as a function's (kind, multiplier): minutes m are
// five-minute bars m/5 when 5 divides m, else one-minute bars m; day, week
// and month one kind up; a count of 0 counts as 1. False for an unknown
// kind, a negative count or a multiplier above 255.
inline bool bEntryPeriodToFunction(int iKind, int iCount, uint8_t& cKind, uint8_t& cMultiplier) {
    if (iKind < 0 || iKind > 4 || iCount < 0) return false;
    int k = iKind == 0 ? 0 : iKind + 1, m = iCount;
    if (iKind == 1) {
        k = m % 5 == 0 ? 2 : 1;
        if (k == 2) m /= 5;
    }
    if (m == 0) m = 1;
    if (m > 255) return false;
    cKind = static_cast<uint8_t>(k);
    cMultiplier = static_cast<uint8_t>(m);
    return true;
}
