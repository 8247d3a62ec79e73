#pragma once
// A float with an integer scale (a power of ten, 100 the base scale): v at
// scale s is v x (t / s) at a larger scale t, the quotient of the scales
// taken as an integer. Value ranges, grid steps, ticks and cursor values of
// the charts are kept in this form.
#include <cstdint>

struct T_ScaledValue {
    int32_t iScale = 100;
    float fValue = 0;

    // Keeps the larger of the two scales.
    // Takes the other value (see the .cpp) and returns a normalised copy.
    T_ScaledValue oSetFrom(const T_ScaledValue& o);
    // A copy at scale 100 or above.
    T_ScaledValue oNormalized() const;

    T_ScaledValue vScaledAdd(const T_ScaledValue& o);
    T_ScaledValue vScaledSubtract(const T_ScaledValue& o);
    T_ScaledValue oScaledPlus(const T_ScaledValue& o) const;
    T_ScaledValue oScaledMinus(const T_ScaledValue& o) const;
    T_ScaledValue vScaledDivide(float d);
    // (this / other) x the common scale, at the common scale, in place.
    T_ScaledValue oScaledQuotient(const T_ScaledValue& o);
    double dScaledRatio(const T_ScaledValue& o) const;

    bool bScaledLess(const T_ScaledValue& o) const;
    bool bScaledGreater(const T_ScaledValue& o) const;
    bool bScaledEqual(const T_ScaledValue& o) const;

    // The largest whole number of steps toward zero, at the larger scale.
    T_ScaledValue vScaledFloorToStep(const T_ScaledValue& tStep) const;
};
static_assert(sizeof(T_ScaledValue) == 8);

// x formatted with "%g": c digits after the point (c < 6) give the scale
// 10^c when that exceeds the minimum scale; else the minimum scale. The value
// is x x scale, rounded half away from zero.
T_ScaledValue vToScaledValue(double x, int32_t iMinScale);

// The start-up range value: vToScaledValue(1073741.8235, 100).
const T_ScaledValue& rStartUpScaledValue();

// Both brought to the larger scale: the two values at that scale.
void vToCommonScale(const T_ScaledValue& a, const T_ScaledValue& b, double& da, double& db, int32_t& iScale);

// The largest whole number not above f, taken in double precision.
float fFloor(float f);

// A market's trading unit (shares per lot) and the currency of its prices.
struct T_MarketCurrency {
    int32_t iTradeUnit = 0;
    char szCurrency[8] = {};
    // A lot of 1000 shares in New Taiwan dollars.
    void vSetDefault();
};
