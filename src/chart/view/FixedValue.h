#pragma once
// A value held as an integer count of a decimal unit, so that two prices
// computed along different roads compare equal when they print the same:
// the scale is 10^d for the d decimals of the value's "%g" text when that
// is more than the minimum (100) and d < 6, else 100.
#include <cstdint>

struct T_FIXED_VALUE {
    int32_t iScale = 100;
    int64_t llValue = 0;

    static T_FIXED_VALUE tFrom(double x, int32_t iMinScale = 100);
    // Compared at the finer scale.
    bool operator==(const T_FIXED_VALUE& o) const;
    bool operator!=(const T_FIXED_VALUE& o) const { return !(*this == o); }
    // Keeps the finer of the two scales.
    T_FIXED_VALUE& operator=(const T_FIXED_VALUE& o) = default;
    T_FIXED_VALUE& vAssignKeepingScale(const T_FIXED_VALUE& o);
    T_FIXED_VALUE operator*(int n) const { return T_FIXED_VALUE{iScale, llValue * n}; }
    double dValue() const { return static_cast<double>(llValue) / iScale; }
};
