// The indicator helpers of the signal columns against values worked out by
// hand: rounded averages and the five level tests, the distance test, bar
// window extremes, five-minute bars from ticks, the smoothing step and the
// ex-rights move of a bar.
#include "quotefields/IndicatorHelpers.h"

#include "kernel/TEKDivTranslate.h"

#include <gtest/gtest.h>

#include <vector>

using namespace N_Quote;

namespace {

// With two decimals this is not rounding to the nearest: 10.4994 scales to 1049.94 and must still
// give 1049, while 10.4995 gives 1050. The level tests below use the same pair of values to sit
// just under and exactly on a price.
TEST(IndicatorHelpersTest, RoundedValuesOfAverages) {
    struct T_Case {
        double x;
        int32_t d, iWant;
    };
    const T_Case kCases[] = {
        {10.4994, 2, 1049}, {10.4995, 2, 1050}, {10.0, 2, 1000}, {33.55, 2, 3355}, {7.0, 0, 7},
        {6.9949, 0, 7},     {0.0, 2, 0},        {-1.25, 2, -124},  // toward zero after the offset
    };
    for (const T_Case& c : kCases) EXPECT_EQ(iRoundedValue(c.x, c.d), c.iWant) << c.x << " d" << c.d;
}

// A level counts passed steps from the first average on and ends at the first failure, so a later
// step that would pass adds nothing.
TEST(IndicatorHelpersTest, LevelTestsCountTheirLeadingStrictSteps) {
    // Price 1050 against averages of two decimals.
    EXPECT_EQ(iPriceAboveLevel(1050, 2, 10.4995, 9, 8, 7, 6), 0) << "equal to R(l1)";
    // 10.4994 converts to 1049, one below the price, so the first step passes; the other four
    // averages lie well below.
    EXPECT_EQ(iPriceAboveLevel(1050, 2, 10.4994, 9, 8, 7, 6), 5);
    // 8, 7 and 6 are also under 10.50 but come after the failed 11.0, hence 1 and not 4.
    EXPECT_EQ(iPriceAboveLevel(1050, 2, 10.0, 11.0, 8, 7, 6), 1) << "stops at the first not below";
    // The arguments are the decimals, five current averages, then the same five earlier: 5 over 4,
    // 4 over 3, down to 1 over 0.
    EXPECT_EQ(iRisingLevel(2, 5, 4, 3, 2, 1, 4, 3, 2, 1, 0), 5);
    // The second pair is a tie, 3 against 3. The three pairs after it do rise but are not reached.
    EXPECT_EQ(iRisingLevel(2, 5, 3, 3, 2, 1, 4, 3, 2, 1, 0), 1);
    EXPECT_EQ(iRisingLevel(2, 4.00004, 4, 3, 2, 1, 4, 3, 2, 1, 0), 0) << "equal once rounded";
    // The first average has none before it to be compared with and counts as a step, so the
    // alignment level bottoms out at 1, not 0.
    EXPECT_EQ(iAlignmentLevel(2, 5, 5, 5, 5, 5), 1) << "five equal averages";
    EXPECT_EQ(iAlignmentLevel(2, 5, 4, 3, 2, 1), 5);
    EXPECT_EQ(iAlignmentLevel(2, 5, 4, 4, 2, 1), 2);
    // Gaps 1, 1, 1, 1 now against 0.5, 0.5, 0.5, 0.5 before: widening.
    EXPECT_EQ(iSpreadingLevel(2, 5, 4, 3, 2, 1, 3, 2.5, 2, 1.5, 1), 5);
    EXPECT_EQ(iSpreadingLevel(2, 5, 4, 3, 2, 1, 3, 2.5, 1.5, 1.0, 0.5), 2) << "the third gap stays 1";
}

// The grade counts tests passed in a fixed order: price above the averages, averages rising,
// averages in order, gaps widening. A partial level is a failure: with four of five averages
// rising the grade stays 1.
TEST(IndicatorHelpersTest, TrendGradeStopsAtTheFirstFailedTest) {
    struct T_Case {
        int32_t iPrice;
        // a holds the current averages and b the same five earlier. Prices carry two decimals, so
        // 600 is 6.00.
        double a[5], b[5];
        int32_t iWant;
    };
    const T_Case kCases[] = {
        {600, {5, 4, 3, 2, 1}, {3, 2.5, 2, 1.5, 0.8}, 4},
        {450, {5, 4, 3, 2, 1}, {3, 2.5, 2, 1.5, 0.8}, 0},         // price below the first average
        {600, {5, 4, 3, 2, 1}, {3, 2.5, 2, 1.5, 1.5}, 1},         // the fifth average did not rise
        {600, {5, 4, 4.5, 2, 1}, {3, 2.5, 2, 1.5, 0.5}, 2},       // not aligned
        {600, {5, 4, 3, 2, 1}, {3, 2.5, 1.5, 1.0, 0.5}, 3},       // one gap narrowing
    };
    for (const T_Case& c : kCases)
        EXPECT_EQ(iTrendGrade(c.iPrice, 2, c.a[0], c.a[1], c.a[2], c.a[3], c.a[4], c.b[0], c.b[1], c.b[2], c.b[3],
                              c.b[4]),
                  c.iWant);
}

// The distance is the absolute difference as a percentage of the first argument, and the limit
// itself is outside: 100 to 103 is exactly 3% and fails.
TEST(IndicatorHelpersTest, WithinPercent) {
    EXPECT_FALSE(bWithinPercent(100, 103, 3.0));
    EXPECT_TRUE(bWithinPercent(100, 102, 3.0));
    EXPECT_TRUE(bWithinPercent(100, 98, 3.0));
    // A zero on either side means no distance can be judged, so the answer is false.
    EXPECT_FALSE(bWithinPercent(0, 100, 3.0));
    EXPECT_FALSE(bWithinPercent(100, 0, 3.0));
    // The difference 50 over -100 is -50%, which is under 3. The sign of the divisor is kept.
    EXPECT_TRUE(bWithinPercent(-100, -150, 3.0)) << "a negative a gives a negative percentage";
}

// Bars are given as date, high, low, open, close, and the window is taken from the newest end: n =
// 2 skips the first bar and its 20 and 5.
TEST(IndicatorHelpersTest, BarWindowExtremes) {
    const std::vector<T_IndicatorBar> v = {{0, 20, 5, 0, 10}, {0, 12, 8, 0, 10}, {0, 11, 9, 0, 10}};
    struct T_Case {
        int32_t n;
        float fHigh, fLow;
    };
    // A window longer than the history uses the whole history; 0 or less falls back to the last
    // bar alone.
    const T_Case kCases[] = {{2, 12, 8}, {3, 20, 5}, {9, 20, 5}, {0, 11, 9}, {-1, 11, 9}};
    for (const T_Case& c : kCases) {
        float h = -1, l = -1;
        fRsvOfBars(v, c.n, h, l);
        EXPECT_EQ(h, c.fHigh) << c.n;
        EXPECT_EQ(l, c.fLow) << c.n;
    }
    // Two different start values show that an empty history leaves both outputs untouched.
    float h = -1, l = -2;
    fRsvOfBars({}, 3, h, l);
    EXPECT_EQ(h, -1);
    EXPECT_EQ(l, -2);
}

std::vector<float> vCloses(const std::vector<T_IndicatorBar>& v) {
    std::vector<float> c;
    for (const T_IndicatorBar& b : v) c.push_back(b.fClose);
    return c;
}

TEST(IndicatorHelpersTest, FiveMinuteBarsFromTicks) {
    std::vector<T_FiveMinuteSlot> vSlots;
    std::vector<T_IndicatorBar> vOut;
    const std::vector<T_IndicatorBar> vBase = {{86400, 110, 90, 100, 100}};
    // 09:12:00, 09:13:30, 09:14:59: two gap bars at the reference, then 09:10-09:15.
    const std::vector<T_QuoteTick> vEarly = {{33120, 0, 101}, {33210, 0, 104}, {33299, 0, 99}};
    // 09:12:00 is 720 seconds after 09:00, so the first tick falls in slot 2. Slots 0 and 1 are
    // filled from the reference 100.5, not from the base bar's close of 100.
    EXPECT_FALSE(vBuildFiveMinuteBars(vSlots, vEarly, vOut, vBase, 100.5f));
    ASSERT_EQ(vSlots.size(), 54u);
    EXPECT_EQ(vSlots.front().iFrom, 32400);
    EXPECT_EQ(vSlots.back().iLabel, 48600);
    EXPECT_EQ(vSlots.back().iTo, 48780);
    // One base bar, two gap bars and one traded bar. Slots after the last tick's slot get no bar.
    ASSERT_EQ(vOut.size(), 4u);
    EXPECT_EQ(vCloses(vOut), (std::vector<float>{100, 100.5f, 100.5f, 99}));
    EXPECT_EQ(vOut[1].fHigh, 100.5f);
    EXPECT_EQ(vOut[3].fHigh, 104);
    EXPECT_EQ(vOut[3].fLow, 99);
    // Bars built from ticks leave the date and the open at 0, so a reader must not rely on them.
    EXPECT_EQ(vOut[3].iDate, 0);
    EXPECT_EQ(vOut[3].fOpen, 0);
    // Gaps after a bar take that bar's close (09:16:40 is slot 3, 09:15-09:20);
    // 13:32:00 lands in the last slot.
    const std::vector<T_QuoteTick> vDay = {{32500, 0, 100}, {33400, 0, 102}, {48720, 0, 105}};
    EXPECT_FALSE(vBuildFiveMinuteBars(vSlots, vDay, vOut, {}, 1.0f));
    // The 54 bars hold nothing of the previous call: the output is replaced, not extended, while
    // the slot table is passed in again.
    ASSERT_EQ(vOut.size(), 54u);
    EXPECT_EQ(vOut[0].fClose, 100);
    EXPECT_EQ(vOut[1].fClose, 100) << "gaps after the first bar";
    EXPECT_EQ(vOut[2].fClose, 100);
    EXPECT_EQ(vOut[3].fClose, 102);
    EXPECT_EQ(vOut[52].fClose, 102);
    EXPECT_EQ(vOut[53].fClose, 105);
    // A tick without a time is passed over and reported.
    const std::vector<T_QuoteTick> vNoTime = {{32500, 0, 100}, {0, 0, 500}, {32600, 0, 101}};
    EXPECT_TRUE(vBuildFiveMinuteBars(vSlots, vNoTime, vOut, {}, 1.0f));
    ASSERT_EQ(vOut.size(), 1u);
    // The untimed 500 would have been the high. The other two ticks both fall in 09:00-09:05,
    // hence a single bar.
    EXPECT_EQ(vOut[0].fHigh, 101);
    EXPECT_EQ(vOut[0].fClose, 101);
    // Without ticks there are no gap bars either, so the reference price goes unused.
    EXPECT_FALSE(vBuildFiveMinuteBars(vSlots, {}, vOut, vBase, 1.0f));
    EXPECT_EQ(vOut.size(), 1u) << "the base bars only";
}

TEST(IndicatorHelpersTest, SmoothStep) {
    EXPECT_EQ(fSmoothStep(7.0f, 100.0f, 12, 0), 7.0f) << "count 0: the value itself";
    // Up to the period the step is a plain mean: (4 * 2 + 10) / 3 = 6.
    EXPECT_EQ(fSmoothStep(10.0f, 4.0f, 12, 2), 6.0f) << "running mean of the third value";
    // Once the count reaches the period the weights are 11 and 2 over 13: (143 + 52) / 13 = 15.
    EXPECT_EQ(fSmoothStep(26.0f, 13.0f, 12, 12), (11.0f * 13.0f + 52.0f) / 13.0f);
    EXPECT_EQ(fSmoothStep(10.0f, 10.0f, 9, 50), 10.0f);
}

// Prices are changed in place and passed as close, open, high, low.
TEST(IndicatorHelpersTest, ExRightsMoveOfABarUsesTheDayBeforeAMidnightTime) {
    N_ApKernel::C_TEK_DivTranslate t;
    // The event's time is 05:00 on its day, with a move of 1.0.
    t.m_vEvents.push_back({"2330", 2024, 19754 * 86400 + 18000, 0.0f, 1.0f, 0});  // 2024-02-01
    t.vSetReferenceTime(19723 * 86400 + 43200);   // 2024-01-01
    float c = 10, o = 11, h = 12, l = 9;
    vEvalDivTranslate(t, 19782 * 86400 + 43200, c, o, h, l);   // 2024-02-29
    EXPECT_EQ(c, 11.0f);
    EXPECT_EQ(o, 12.0f);
    EXPECT_EQ(h, 13.0f);
    EXPECT_EQ(l, 10.0f);
    // 2024-02-01 00:00:00 counts as 2024-01-31, before the event; one second later it is the 1st.
    float c0 = 10, o0 = 11, h0 = 12, l0 = 9, c1 = 10, o1 = 11, h1 = 12, l1 = 9;
    vEvalDivTranslate(t, 19754 * 86400, c0, o0, h0, l0);
    // This is still before the event's 05:00, yet the prices move: days are compared, not clock
    // times.
    vEvalDivTranslate(t, 19754 * 86400 + 1, c1, o1, h1, l1);
    EXPECT_EQ(c0, 10.0f);
    EXPECT_NE(c1, c0);
    // With no events the four prices stay as they were.
    N_ApKernel::C_TEK_DivTranslate none;
    float a = 1, b = 2, d = 3, e = 4;
    vEvalDivTranslate(none, 19782 * 86400, a, b, d, e);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(e, 4.0f);
}

}  // namespace
