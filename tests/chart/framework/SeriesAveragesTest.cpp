// The averages against an independent calculation in double precision:
// window sums for the simple average, the exponential average seeded with
// the simple one (alpha = 2 / (n + 1)), the smoothed one with 1 / n. The
// routines' first n - 1 values are running means; from n - 1 on they equal
// the textbook averages.
#include "support/FakeTekDoc.h"

#include "chart/framework/SeriesAverages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

std::vector<float> vFixture(int n) {
    // A deterministic walk with jumps, positive like prices.
    std::vector<float> v;
    // A fixed seed and unsigned arithmetic, which wraps by definition, give the same walk on each
    // run.
    uint32_t s = 12345;
    double x = 100;
    for (int i = 0; i < n; ++i) {
        s = s * 1103515245u + 12345u;
        // The remainder 0 to 2000 becomes a step between -2.5 and 2.5.
        x += (static_cast<int>((s >> 16) % 2001) - 1000) / 400.0;
        // The floor keeps values well above zero, which the relative tolerance in vExpectFrom
        // relies on.
        if (x < 5) x = 5;
        v.push_back(static_cast<float>(x));
    }
    return v;
}

std::vector<T_GRID_REC> vRecordsOf(const std::vector<float>& v) {
    std::vector<T_GRID_REC> r;
    // One record a day at noon, with only the close passed in, so the close is the field the
    // averages should read.
    for (size_t i = 0; i < v.size(); ++i) r.push_back(tBar(static_cast<int32_t>(86400 * (19000 + i) + 43200), v[i]));
    return r;
}

std::vector<double> vSma(const std::vector<float>& x, int n) {
    // Entries before n - 1 stay 0 as filler; callers compare from n - 1 on.
    std::vector<double> o(x.size(), 0);
    for (size_t i = static_cast<size_t>(n) - 1; i < x.size(); ++i) {
        double s = 0;
        for (int k = 0; k < n; ++k) s += x[i - k];
        o[i] = s / n;
    }
    return o;
}

std::vector<double> vRecursive(const std::vector<float>& x, int n, double dAlpha) {
    std::vector<double> o(x.size(), 0);
    const std::vector<double> sma = vSma(x, n);
    // The first full window supplies the seed, and later values move towards the new bar by
    // dAlpha. With n = 3 and dAlpha 0.5, an average of 10 followed by a bar of 20 gives 15.
    for (size_t i = n - 1; i < x.size(); ++i) o[i] = i == static_cast<size_t>(n - 1) ? sma[i] : o[i - 1] + dAlpha * (x[i] - o[i - 1]);
    return o;
}

void vExpectFrom(const std::vector<float>& got, const std::vector<double>& want, int iFrom, const char* pszWhat) {
    // A failed ASSERT leaves only this helper, so the caller goes on to its next comparison. It
    // also stops at the first wrong index, which pszWhat and i identify.
    ASSERT_EQ(got.size(), want.size()) << pszWhat;
    for (size_t i = iFrom; i < got.size(); ++i) {
        ASSERT_NEAR(got[i], want[i], 1e-5 * std::fabs(want[i])) << pszWhat << " at " << i;
    }
}

TEST(SeriesAverages, WorkedExamples) {
    std::vector<float> o;
    vMovingAverage(o, {1, 2, 3, 4, 5}, 0, 5, 3);
    // The first two outputs are means of what is there so far, 1 and (1 + 2) / 2; full windows of
    // three start at the third.
    EXPECT_EQ(o, (std::vector<float>{1, 1.5f, 2, 3, 4}));
    const FO_COHLV foClose(0);
    std::vector<float> e;
    vRecordExponentialAverage(e, vRecordsOf({10, 10, 10, 20}), 0, 4, foClose, 3);
    EXPECT_EQ(e, (std::vector<float>{10, 10, 10, 15}));
    std::vector<float> none;
    // The end index 5 lies past the empty input and must not create outputs.
    vMovingAverage(none, {}, 0, 5, 3);
    EXPECT_TRUE(none.empty());
}

TEST(SeriesAverages, EqualTheIndependentCalculationOver300Bars) {
    const std::vector<float> x = vFixture(300);
    const std::vector<T_GRID_REC> r = vRecordsOf(x);
    const FO_COHLV foClose(0);
    C_FakeTekDoc oDoc(oTestCommodity(1));
    oDoc.m_vRecords = r;
    // Period 1 is the edge case in which the averages equal the bar itself, as both smoothing
    // factors become 1.
    for (int n : {1, 3, 10, 60}) {
        std::vector<float> a, b, c, d, e, f, g;
        vMovingAverage(a, x, 0, 300, n);
        vRecordMovingAverage(b, r, 0, 300, foClose, n);
        vDocMovingAverage(c, oDoc, 0, 300, foClose, n);
        vSmoothedAverage(d, x, 0, 300, n);
        vRecordSmoothedAverage(e, r, 0, 300, foClose, n);
        vRecordExponentialAverage(f, r, 0, 300, foClose, n);
        vDocSmoothedAverage(g, oDoc, 0, 300, foClose, n);
        // The simple, smoothed and exponential forms share their seed and differ only in how later
        // bars enter.
        const std::vector<double> sma = vSma(x, n), smma = vRecursive(x, n, 1.0 / n), ema = vRecursive(x, n, 2.0 / (n + 1));
        vExpectFrom(a, sma, n - 1, "simple");
        vExpectFrom(b, sma, n - 1, "simple records");
        vExpectFrom(c, sma, n - 1, "simple document");
        vExpectFrom(d, smma, n - 1, "smoothed");
        vExpectFrom(e, smma, n - 1, "smoothed records");
        vExpectFrom(g, smma, n - 1, "smoothed document");
        vExpectFrom(f, ema, n - 1, "exponential");
        // Before n - 1: running means of the values so far.
        for (int i = 0; i < n - 1; ++i) {
            // The sum starts afresh for each index, so the expected running mean carries no
            // rounding from earlier bars.
            double s = 0;
            for (int k = 0; k <= i; ++k) s += x[k];
            EXPECT_NEAR(a[i], s / (i + 1), 1e-4) << i;
        }
    }
}

// Each step is single precision, in the order of its formula; the table's
// values are those steps computed here over a series that falls a
// thousandfold, where the simple average's running sum cancels.
TEST(SeriesAverages, EveryStepIsSinglePrecisionWhereTheRunningSumCancels) {
    const std::vector<float> x = {8131096, 10298963, 8799510, 8076764, 9013263, 10598392, 8857327, 9350894,
                                  10945613, 9576254, 891, 877, 903, 889, 898, 880, 894, 901};
    const std::vector<T_GRID_REC> r = vRecordsOf(x);
    const FO_COHLV foClose(0);
    enum E_Kind { SIMPLE, SMOOTHED, EXPONENTIAL };
    auto vSteps = [&](E_Kind e, int n) {
        std::vector<float> o;
        const float fn = static_cast<float>(n);
        float m = 0;
        for (size_t i = 0; i < x.size(); ++i) {
            // Until n bars are in, the mean is corrected step by step and not re-summed; a sum
            // divided at the end could round differently.
            if (static_cast<int>(i) < n) m = m + (x[i] - m) / static_cast<float>(i + 1);
            else if (e == SIMPLE) m = (fn * m + x[i] - x[i - size_t(n)]) / fn;
            else if (e == SMOOTHED) m = ((fn - 1) * m + x[i]) / fn;
            else m = ((fn - 1) * m + 2 * x[i]) / (fn + 1);
            o.push_back(m);
        }
        return o;
    };
    for (int n : {3, 5}) {
        SCOPED_TRACE(n);
        std::vector<float> a, b, c;
        vMovingAverage(a, x, 0, static_cast<int>(x.size()), n);
        vSmoothedAverage(b, x, 0, static_cast<int>(x.size()), n);
        vRecordExponentialAverage(c, r, 0, static_cast<int>(r.size()), foClose, n);
        // Equality is exact here, so rewriting a routine's formula in an algebraically equal form
        // can break it.
        EXPECT_EQ(a, vSteps(SIMPLE, n));
        EXPECT_EQ(b, vSteps(SMOOTHED, n));
        EXPECT_EQ(c, vSteps(EXPONENTIAL, n));
    }
    std::vector<float> a;
    vMovingAverage(a, x, 0, static_cast<int>(x.size()), 5);
    // Five of the early values add up to about 49 million, where floats are 4 apart. The rounding
    // left over stays in the running value after those bars leave the window, hence 890.2.
    EXPECT_EQ(a[14], 890.2f) << "the exact mean of bars 10-14 is 891.6";
}

TEST(SeriesAverages, RestartInsideTheOutputReproducesTheValues) {
    const std::vector<float> x = vFixture(120);
    const std::vector<T_GRID_REC> r = vRecordsOf(x);
    const FO_COHLV foClose(0);
    std::vector<float> vFull, vPart;
    vRecordExponentialAverage(vFull, r, 0, 120, foClose, 9);
    vRecordExponentialAverage(vPart, r, 0, 120, foClose, 9);
    // Restarting at 70 overwrites outputs 70 to 119 and takes output 69 as the previous value, so
    // a partial update has to match the full run.
    vRecordExponentialAverage(vPart, r, 70, 120, foClose, 9);
    EXPECT_EQ(vPart, vFull);
    // A live bar: one new output from the previous one.
    std::vector<float> vGrow;
    vMovingAverage(vGrow, x, 0, 119, 20);
    // The start index 200 lies beyond the 119 outputs present; the routine continues from their
    // end and adds just bar 119.
    vMovingAverage(vGrow, x, 200, 120, 20);
    std::vector<float> vOnce;
    vMovingAverage(vOnce, x, 0, 120, 20);
    EXPECT_EQ(vGrow, vOnce);
    // The simple average resumes from the previous output, not a new window
    // sum: a changed output before the restart carries into the next value.
    vGrow.resize(100);
    // Each later step keeps the previous average at full weight, (20 x m + new - old) / 20, so
    // raising output 99 by 1 raises output 100 by 1 as well.
    vGrow[99] += 1.0f;
    vMovingAverage(vGrow, x, 100, 101, 20);
    EXPECT_NEAR(vGrow[100], vOnce[100] + 1.0f, 1e-4);
}

TEST(SeriesAverages, PeriodBelowOneGivesNoValues) {
    const std::vector<float> x = vFixture(10);
    for (int n : {0, -1, -2}) {
        std::vector<float> o;
        vMovingAverage(o, x, 0, 10, n);
        // The output still has one entry per bar, filled with the marker, so indices keep matching
        // the records.
        ASSERT_EQ(o.size(), 10u);
        for (float f : o) EXPECT_EQ(f, kNoValue) << n;
        C_FakeTekDoc oDoc(oTestCommodity(1));
        oDoc.m_vRecords = vRecordsOf(x);
        std::vector<float> d;
        vDocMovingAverageExRight(d, oDoc, 0, 10, FO_COHLV(0), n);
        // The adjusted average treats such periods in the same way.
        EXPECT_EQ(d, o);
    }
}

// At index j the oracle is the mean of bars j - n + 1 .. j, each adjusted to
// bar j's basis: bars before the event scaled by the factor when j is on or
// after the event.
std::vector<double> vAdjustedOracle(const std::vector<float>& x, int n, int iEvent, float fFactor) {
    std::vector<double> o(x.size(), 0);
    for (size_t j = n - 1; j < x.size(); ++j) {
        double s = 0;
        for (int k = 0; k < n; ++k) {
            const size_t i = j - k;
            // With the event at 150 and n = 5, the window at 151 scales bars 147 to 149 and takes
            // 150 and 151 as they are. At 149 nothing is scaled, since that bar still has the old
            // basis.
            const bool bScaled = static_cast<int>(i) < iEvent && static_cast<int>(j) >= iEvent;
            // The scaled price is rounded to float before it is summed in double, so the
            // expectation starts from single-precision prices.
            s += bScaled ? static_cast<double>(static_cast<float>(x[i] * fFactor)) : x[i];
        }
        o[j] = s / n;
    }
    return o;
}

TEST(SeriesAverages, AdjustedAverageMatchesThePerWindowOracle) {
    const std::vector<float> x = vFixture(300);
    // The event falls in the middle, inside the first window of the period 20, and on the very
    // last bar.
    for (int iEvent : {150, 5, 299}) {
        for (int n : {5, 20}) {
            C_FakeTekDoc oDoc(oTestCommodity(1));
            oDoc.m_vRecords = vRecordsOf(x);
            oDoc.m_iEventBar = iEvent;
            oDoc.m_fFactor = 0.8f;
            std::vector<float> o;
            vDocMovingAverageExRight(o, oDoc, 0, 300, FO_COHLV(0), n);
            vExpectFrom(o, vAdjustedOracle(x, n, iEvent, 0.8f), std::max(n - 1, 0), "adjusted");
            // Resumed after the event: the same values.
            std::vector<float> p(o.begin(), o.begin() + 200);
            // With the event at 299 the restart at 200 comes before it, so the resumed run still
            // has to apply the factor at the last bar.
            vDocMovingAverageExRight(p, oDoc, 200, 300, FO_COHLV(0), n);
            EXPECT_EQ(p, o);
        }
    }
}

TEST(SeriesAverages, SmoothedAdjustedCarriesTheRunningValueAcrossTheEvent) {
    std::vector<float> x(40, 100.0f);
    // 80 is exactly 100 x 0.8, so on the adjusted basis the price never moves.
    for (size_t i = 20; i < x.size(); ++i) x[i] = 80.0f;  // the ex-rights drop
    C_FakeTekDoc oDoc(oTestCommodity(1));
    oDoc.m_vRecords = vRecordsOf(x);
    oDoc.m_iEventBar = 20;
    oDoc.m_fFactor = 0.8f;
    std::vector<float> o;
    vDocSmoothedAverageExRight(o, oDoc, 0, 40, FO_COHLV(0), 5);
    EXPECT_FLOAT_EQ(o[19], 100.0f);
    // At bar 20 the carried 100 is first scaled to 80, and (4 x 80 + 80) / 5 stays 80. Left
    // unscaled it would give (4 x 100 + 80) / 5 = 96.
    for (size_t i = 20; i < o.size(); ++i) EXPECT_FLOAT_EQ(o[i], 80.0f) << "no step at the event, " << i;
    EXPECT_EQ(oDoc.m_iReference, 20);
}

TEST(SeriesAverages, MinMaxSkipsTheMarker) {
    const std::vector<float> v{kNoValue, 3.5f, -2, 0, 9, kNoValue};
    // The limits start reversed, a huge minimum and a hugely negative maximum, so that the first
    // real value replaces both.
    T_ScaledValue tMin{100, 1e30f}, tMax{100, -1e30f};
    // The end pointer is one past the last element. The markers at both ends of the series must
    // not become a limit.
    vMinMaxOfSeries(v.data(), v.data() + v.size(), tMin, tMax);
    EXPECT_EQ(tMin.fValue, -2);
    EXPECT_EQ(tMax.fValue, 9);
    const std::vector<float> w{kNoValue, 0, 6, 4};
    // The two limits have different scales on purpose: a value entered keeps the scale of the
    // limit it goes into.
    T_ScaledValue tMin2{100, 1e30f}, tMax2{1000, -1e30f};
    vMinMaxNonZero(w.data(), w.data() + w.size(), tMin2, tMax2);
    EXPECT_EQ(tMin2.fValue, 4) << "0 is skipped";
    EXPECT_EQ(tMax2.iScale, 1000);
    EXPECT_EQ(tMax2.fValue, 60) << "6 at scale 100 entered at scale 1000";
}

}  // namespace
