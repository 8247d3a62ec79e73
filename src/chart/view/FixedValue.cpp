/*
 * Turns doubles into scaled integer counts and compares them after lifting the coarser count to
 * the finer scale.
 */
#include "chart/view/FixedValue.h"

#include <cstdio>
#include <cstring>

T_FIXED_VALUE T_FIXED_VALUE::tFrom(double x, int32_t iMinScale) {
    char sz[64];
    // "%g" keeps six significant digits: 12.3456 has d = 4, hence scale 10000 and count 123456.
    std::snprintf(sz, sizeof sz, "%g", x);
    int d = 0;
    if (const char* p = std::strchr(sz, '.')) {
        for (++p; *p >= '0' && *p <= '9'; ++p) ++d;
    }
    int32_t iPow = 1;
    for (int i = 0; i < d && i < 9; ++i) iPow *= 10;
    T_FIXED_VALUE t;
    t.iScale = d < 6 && iPow > iMinScale ? iPow : iMinScale;
    const double v = x * t.iScale;
    // The cast truncates, so the half added first rounds away from zero.
    t.llValue = static_cast<int64_t>(v < 0 ? v - 0.5 : v + 0.5);
    return t;
}

bool T_FIXED_VALUE::operator==(const T_FIXED_VALUE& o) const {
    if (iScale == o.iScale) return llValue == o.llValue;
    if (iScale > o.iScale) return llValue == o.llValue * (iScale / o.iScale);
    return llValue * (o.iScale / iScale) == o.llValue;
}

T_FIXED_VALUE& T_FIXED_VALUE::vAssignKeepingScale(const T_FIXED_VALUE& o) {
    if (o.iScale >= iScale) {
        *this = o;
    } else {
        llValue = o.llValue * (iScale / o.iScale);
    }
    return *this;
}
