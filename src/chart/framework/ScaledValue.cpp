/*
 * Does arithmetic and comparisons on values that carry their own integer scale. Two-operand
 * methods first bring both sides to the larger scale through vToCommonScale, or do the same in
 * place in oSetFrom. Methods that change the object may leave it below scale 100, while the copy
 * they return is normalised to 100 or above.
 */
#include "chart/framework/ScaledValue.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {
// The quotient of two scales; a scale that is not positive counts as 1 so
// that a damaged value never divides by zero.
int32_t iQuot(int32_t iBig, int32_t iSmall) {
    if (iSmall <= 0) iSmall = 1;
    const int32_t q = iBig / iSmall;
    // A quotient below 1 would wipe out the value it multiplies.
    return q < 1 ? 1 : q;
}
}  // namespace

void vToCommonScale(const T_ScaledValue& a, const T_ScaledValue& b, double& da, double& db, int32_t& iScale) {
    // For example 52.3 at scale 100 against 1 at scale 1000 gives 523 and 1 at 1000. The converted
    // side is rounded to single precision, as a stored value is, so that equal values still
    // compare equal.
    da = a.fValue;
    db = b.fValue;
    if (a.iScale == b.iScale) {
        iScale = a.iScale;
    } else if (a.iScale < b.iScale) {
        da = static_cast<float>(da * iQuot(b.iScale, a.iScale));
        iScale = b.iScale;
    } else {
        db = static_cast<float>(db * iQuot(a.iScale, b.iScale));
        iScale = a.iScale;
    }
}

// The scale can grow but not shrink: an object at scale 1000 taking 52.3 at 100 holds 523 at 1000,
// while one at 100 taking 523 at 1000 adopts both numbers.
T_ScaledValue T_ScaledValue::oSetFrom(const T_ScaledValue& o) {
    if (iScale == o.iScale) {
        fValue = o.fValue;
    } else if (iScale > o.iScale) {
        fValue = o.fValue * static_cast<float>(iQuot(iScale, o.iScale));
    } else {
        *this = o;
    }
    return oNormalized();
}

T_ScaledValue T_ScaledValue::oNormalized() const {
    if (iScale >= 100) return *this;
    // Raises a smaller scale: 5 at scale 10 becomes 50 at scale 100.
    return {100, fValue * static_cast<float>(iQuot(100, iScale))};
}

T_ScaledValue T_ScaledValue::vScaledAdd(const T_ScaledValue& o) {
    double a, b;
    int32_t s;
    vToCommonScale(*this, o, a, b, s);
    iScale = s;
    fValue = static_cast<float>(a + b);
    return oNormalized();
}

T_ScaledValue T_ScaledValue::vScaledSubtract(const T_ScaledValue& o) {
    double a, b;
    int32_t s;
    vToCommonScale(*this, o, a, b, s);
    iScale = s;
    fValue = static_cast<float>(a - b);
    return oNormalized();
}

T_ScaledValue T_ScaledValue::oScaledPlus(const T_ScaledValue& o) const {
    // Works on a copy, so unlike vScaledAdd it leaves this object alone.
    T_ScaledValue t = oNormalized();
    return t.vScaledAdd(o);
}

T_ScaledValue T_ScaledValue::oScaledMinus(const T_ScaledValue& o) const {
    T_ScaledValue t = oNormalized();
    return t.vScaledSubtract(o);
}

T_ScaledValue T_ScaledValue::vScaledDivide(float d) {
    fValue /= d;
    return oNormalized();
}

T_ScaledValue T_ScaledValue::oScaledQuotient(const T_ScaledValue& o) {
    double a, b;
    int32_t s;
    vToCommonScale(*this, o, a, b, s);
    iScale = s;
    // The ratio is stored times the scale: 10 divided by 4 at scale 100 holds 250.
    fValue = static_cast<float>((a / b) * static_cast<double>(s));
    return oNormalized();
}

// Returns the ratio still multiplied by the common scale, so 10 against 4 gives 250 at scale 100
// and not 2.5.
double T_ScaledValue::dScaledRatio(const T_ScaledValue& o) const {
    T_ScaledValue t = oNormalized();
    t.oScaledQuotient(o);
    return t.fValue;
}

bool T_ScaledValue::bScaledLess(const T_ScaledValue& o) const {
    double a, b;
    int32_t s;
    vToCommonScale(*this, o, a, b, s);
    return a < b;
}

bool T_ScaledValue::bScaledGreater(const T_ScaledValue& o) const {
    double a, b;
    int32_t s;
    vToCommonScale(*this, o, a, b, s);
    return a > b;
}

bool T_ScaledValue::bScaledEqual(const T_ScaledValue& o) const {
    double a, b;
    int32_t s;
    vToCommonScale(*this, o, a, b, s);
    return a == b;  // false for a NaN on either side
}

T_ScaledValue T_ScaledValue::vScaledFloorToStep(const T_ScaledValue& tStep) const {
    double a, b;
    int32_t s;
    vToCommonScale(*this, tStep, a, b, s);
    // Truncation goes toward zero: 123.7 with step 5 gives 24 steps and 120, and -7 gives -5. A
    // zero step or a quotient that is not finite counts as no steps, so the result is 0.
    double q = (b != 0 && std::isfinite(a / b)) ? std::trunc(a / b) : 0.0;
    // Clamped before the conversion: a 64-bit count holds any sensible range.
    if (q > 9.0e18) q = 9.0e18;
    if (q < -9.0e18) q = -9.0e18;
    const int64_t n = static_cast<int64_t>(q);
    const T_ScaledValue tNormStep = tStep.oNormalized();
    const T_ScaledValue tSteps{tNormStep.iScale, static_cast<float>(static_cast<double>(n) * tNormStep.fValue)};
    T_ScaledValue tOut = oNormalized();
    tOut.oSetFrom(tSteps);
    return tOut;
}

T_ScaledValue vToScaledValue(double x, int32_t iMinScale) {
    char sz[16];
    // Six significant digits at most, which fit the buffer even with sign and exponent. With a
    // minimum of 100, 12.345 has three decimals and becomes 12345 at scale 1000, while 12.5 stays
    // at scale 100 as 1250.
    std::snprintf(sz, sizeof sz, "%g", x);
    int32_t iScale = iMinScale;
    if (const char* p = std::strchr(sz, '.')) {
        const size_t c = std::strlen(p + 1);
        if (c < 6) {
            int32_t iPow = 1;
            for (size_t i = 0; i < c; ++i) iPow *= 10;
            if (iPow > iMinScale) iScale = iPow;
        }
    }
    return {iScale, static_cast<float>(std::round(x * iScale))};
}

const T_ScaledValue& rStartUpScaledValue() {
    // Built on the first call and shared afterwards, so the returned reference stays valid between
    // calls.
    static const T_ScaledValue t = vToScaledValue(1073741.8235, 100);
    return t;
}

float fFloor(float f) { return static_cast<float>(std::floor(static_cast<double>(f))); }

void T_MarketCurrency::vSetDefault() {
    iTradeUnit = 1000;
    // Clearing the whole array first leaves a terminating zero after the three letters copied
    // next.
    std::memset(szCurrency, 0, sizeof szCurrency);
    std::memcpy(szCurrency, "TWD", 3);
}
