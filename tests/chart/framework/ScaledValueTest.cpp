// Scaled values against exact decimal arithmetic: the value v at scale s is
// the decimal v x 100 / s, so comparisons and sums are checked as integers
// at the common scale.
#include "chart/framework/ScaledValue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>

namespace {

// An input and a smallest allowed scale, with the expected scale and stored number. The stored
// number is x times the scale: 0.125 at scale 1000 is 125.
struct T_ToScaled {
    double x;
    int32_t iMin;
    int32_t iScale;
    float fValue;
};
class ToScaledValue : public ::testing::TestWithParam<T_ToScaled> {};
TEST_P(ToScaledValue, ChoosesTheScaleFromTheDigitsAfterThePoint) {
    // The scale starts at iMin and grows by tens while digits remain, up to 100000 in these cases,
    // where 1.234567 is rounded to 123457. Tiny inputs such as 0.0001234 do not raise it; they
    // become 0 at scale 100.
    const T_ScaledValue t = vToScaledValue(GetParam().x, GetParam().iMin);
    EXPECT_EQ(t.iScale, GetParam().iScale);
    EXPECT_EQ(t.fValue, GetParam().fValue);
}
INSTANTIATE_TEST_SUITE_P(Examples, ToScaledValue,
                         ::testing::Values(T_ToScaled{0.05, 100, 100, 5}, T_ToScaled{0.125, 100, 1000, 125},
                                           T_ToScaled{2, 100, 100, 200}, T_ToScaled{1e-7, 100, 100, 0},
                                           T_ToScaled{-0.125, 100, 1000, -125}, T_ToScaled{0.5, 1000, 1000, 500},
                                           T_ToScaled{1.23456, 100, 100000, 123456},
                                           T_ToScaled{1.234567, 100, 100000, 123457},
                                           T_ToScaled{0.0001234, 100, 100, 0}));

TEST(ScaledValue, StartUpValueIsTheFloatOf107374182) {
    const T_ScaledValue& t = rStartUpScaledValue();
    EXPECT_EQ(t.iScale, 100);
    // Floats of this size are 8 apart, so 107374182 cannot be held and rounds to 107374184.
    EXPECT_EQ(t.fValue, 107374184.0f);
    EXPECT_EQ(t.fValue, static_cast<float>(107374182));
}

TEST(ScaledValue, SetFromKeepsTheLargerScale) {
    T_ScaledValue t{1000, 0};
    // The other value is converted to the larger scale: 1.5 at 100 becomes 15 at 1000. In the
    // second case the target itself moves up to 10000 and the 3 is taken unchanged.
    t.oSetFrom({100, 1.5f});
    EXPECT_EQ(t.iScale, 1000);
    EXPECT_EQ(t.fValue, 15);
    T_ScaledValue u{100, 7};
    u.oSetFrom({10000, 3});
    EXPECT_EQ(u.iScale, 10000);
    EXPECT_EQ(u.fValue, 3);
    EXPECT_EQ((T_ScaledValue{10, 2}).oNormalized().fValue, 20);
    EXPECT_EQ((T_ScaledValue{10, 2}).oNormalized().iScale, 100);
}

// Integer values at a scale: the exact decimal is value x 100 / scale.
struct T_Pair {
    // Both numbers must be whole, because the comparison casts them to integers and would drop a
    // fraction.
    T_ScaledValue a, b;
};
class ScaledCompare : public ::testing::TestWithParam<T_Pair> {};
TEST_P(ScaledCompare, MatchesExactDecimalArithmetic) {
    const T_ScaledValue a = GetParam().a, b = GetParam().b;
    // The scales used are powers of ten, so the larger is a multiple of the smaller and the
    // factors below are exact.
    const int64_t s = std::max(a.iScale, b.iScale);
    const int64_t ia = static_cast<int64_t>(a.fValue) * (s / a.iScale);
    const int64_t ib = static_cast<int64_t>(b.fValue) * (s / b.iScale);
    EXPECT_EQ(a.bScaledLess(b), ia < ib);
    EXPECT_EQ(a.bScaledGreater(b), ia > ib);
    EXPECT_EQ(a.bScaledEqual(b), ia == ib);
    T_ScaledValue sum = a;
    sum.vScaledAdd(b);
    EXPECT_EQ(sum.iScale, s);
    EXPECT_EQ(static_cast<int64_t>(sum.fValue), ia + ib);
    const T_ScaledValue diff = a.oScaledMinus(b);
    // The difference may come back at another scale than s, so it is brought to the common one, at
    // least 100, before it is compared.
    EXPECT_EQ(static_cast<int64_t>(diff.fValue) * (std::max<int64_t>(s, 100) / diff.iScale), ia - ib);
}
// The pairs cover equality across scales (150 at 100 and 15000 at 10000) and near misses: 1 at 100
// is 100 at 10000, below 150, and -5 at 100 is -50 at 1000, just below -49.
INSTANTIATE_TEST_SUITE_P(Pairs, ScaledCompare,
                         ::testing::Values(T_Pair{{100, 150}, {10000, 15000}}, T_Pair{{100, 1}, {10000, 150}},
                                           T_Pair{{1000, 125}, {100, 12}}, T_Pair{{100, -5}, {1000, -49}},
                                           T_Pair{{10000, 1}, {100, 0}}));

TEST(ScaledValue, LessAtTheCommonScale) {
    // 1.5 at scale 100 is 150 at scale 10000: not less.
    EXPECT_FALSE((T_ScaledValue{100, 1.5f}).bScaledLess({10000, 150}));
    T_ScaledValue tNan{100, __builtin_nanf("")};
    // A NaN is unequal even to itself, as in plain float comparison.
    EXPECT_FALSE(tNan.bScaledEqual(tNan));
}

TEST(ScaledValue, FloorToStepTruncatesTowardZero) {
    const T_ScaledValue tStep{100, 0.5f};
    EXPECT_FLOAT_EQ((T_ScaledValue{100, 57.3f}).vScaledFloorToStep(tStep).fValue, 57.0f);
    // -57.3 holds 114.6 steps of 0.5; dropping the fraction gives -114 steps, so -57.0 and not
    // -57.5.
    EXPECT_FLOAT_EQ((T_ScaledValue{100, -57.3f}).vScaledFloorToStep(tStep).fValue, -57.0f);
    const T_ScaledValue t = (T_ScaledValue{1000, 573}).vScaledFloorToStep({100, 5});
    EXPECT_EQ(t.iScale, 1000);
    EXPECT_EQ(t.fValue, 550) << "573 at 1000 is 57.3 at 100: eleven steps of 5";
    // A zero step answers 0 instead of dividing by it.
    EXPECT_EQ((T_ScaledValue{100, 5}).vScaledFloorToStep({100, 0}).fValue, 0) << "a zero step";
}

TEST(ScaledValue, QuotientAndRatio) {
    T_ScaledValue a{100, 50};
    // The quotient is a percentage and replaces the value: 50 / 200 gives 25.
    a.oScaledQuotient({100, 200});
    EXPECT_FLOAT_EQ(a.fValue, 25);
    // The ratio is in thousandths after the scales are matched: 30 at 100 is 300 at 1000, and 300
    // / 600 gives 500.
    EXPECT_DOUBLE_EQ((T_ScaledValue{100, 30}).dScaledRatio({1000, 600}), 500.0);
    T_ScaledValue d{100, 9};
    d.vScaledDivide(3);
    EXPECT_EQ(d.fValue, 3);
}

}  // namespace

namespace {

// Serves two tables; the normalising one leaves tOther empty because it is not read there.
struct T_SetFromCase {
    T_ScaledValue tTarget, tOther, tExpected;
};
// The value set takes the other's; what it returns is that value normalised
// (a scale below 100 raised to 100).
TEST(ScaledValue, SetFromReturnsTheNormalisedValue) {
    // Set and returned values differ only when the target's scale stays below 100: the first row
    // keeps 2 at scale 10 but returns 20 at scale 100.
    const struct {
        T_ScaledValue tTarget, tOther, tSet, tReturned;
    } a[] = {
        {{10, 0}, {10, 2}, {10, 2}, {100, 20}},
        {{100, 0}, {10, 3}, {100, 30}, {100, 30}},
        {{1000, 0}, {100, 1.5f}, {1000, 15}, {1000, 15}},
    };
    for (const auto& c : a) {
        T_ScaledValue t = c.tTarget;
        const T_ScaledValue r = t.oSetFrom(c.tOther);
        EXPECT_EQ(t.iScale, c.tSet.iScale);
        EXPECT_EQ(t.fValue, c.tSet.fValue);
        EXPECT_EQ(r.iScale, c.tReturned.iScale);
        EXPECT_EQ(r.fValue, c.tReturned.fValue);
    }
}

TEST(ScaledValue, SetFromAndNormalizedExamples) {
    const T_SetFromCase aSet[] = {
        {{1000, 0}, {100, 1.5f}, {1000, 15}},
        {{100, 0}, {1000, 15}, {1000, 15}},
        {{100, 4}, {100, 2}, {100, 2}},
    };
    for (const auto& c : aSet) {
        T_ScaledValue t = c.tTarget;
        // Normalising the returned value again must change nothing, since these scales are already
        // 100 or more. The third row shows that the old 4 is replaced, not added to.
        const T_ScaledValue tCopy = t.oSetFrom(c.tOther).oNormalized();
        EXPECT_EQ(c.tExpected.iScale, t.iScale);
        EXPECT_EQ(c.tExpected.fValue, t.fValue);
        EXPECT_EQ(c.tExpected.iScale, tCopy.iScale);
        EXPECT_EQ(c.tExpected.fValue, tCopy.fValue);
    }
    const T_SetFromCase aNorm[] = {{{10, 2}, {}, {100, 20}}, {{100, 2}, {}, {100, 2}}, {{1000, 2}, {}, {1000, 2}}};
    for (const auto& c : aNorm) {
        const T_ScaledValue t = c.tTarget.oNormalized();
        EXPECT_EQ(c.tExpected.iScale, t.iScale) << c.tTarget.iScale;
        EXPECT_EQ(c.tExpected.fValue, t.fValue) << c.tTarget.iScale;
    }
}

TEST(ScaledValue, FloorRoundsDownAlsoBelowZero) {
    // -0.5 goes to -1, unlike the truncation in vScaledFloorToStep. 8388607.5 is the largest float
    // that still has a half.
    const std::pair<float, float> a[] = {{-0.5f, -1.0f}, {2.0f, 2.0f}, {2.75f, 2.0f}, {-3.0f, -3.0f}, {8388607.5f, 8388607.0f}};
    for (const auto& [x, y] : a) EXPECT_EQ(y, fFloor(x)) << x;
}

TEST(MarketCurrency, DefaultIsALotOf1000SharesInTwd) {
    T_MarketCurrency t;
    t.iTradeUnit = 1;
    // Seven bytes are copied without a terminator, so the string comparison passes only if
    // vSetDefault writes one after TWD.
    std::memcpy(t.szCurrency, "USDXXXX", 7);
    t.vSetDefault();
    EXPECT_EQ(1000, t.iTradeUnit);
    EXPECT_STREQ("TWD", t.szCurrency);
}

}  // namespace
