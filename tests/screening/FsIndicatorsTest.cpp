// The screening's price and volume indicators: the warm-up rules on a few
// hand-made bars, and the closed formulas, means, RSI, on-balance volume and
// the demand-price MACD checked from the bar they settle at against plain
// double-precision textbook forms over the 300-bar chart fixture.
#include "screening/FsIndicators.h"

#include <cstring>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs the screening indicators over bars held in memory and compares their lines with expected
// values. T_Bars ties a bar vector to the context an indicator reads, and aLineOf builds one
// indicator on it, computes it and hands back one line. The warm-up tests use a few bars with
// results worked out by hand, where the first bars follow rules of their own. The oracle test
// loads 300 bars and compares each line with a separate calculation in double, from the bar where
// the two are expected to meet. An indicator has to be computed before its lines are read.
struct T_Bars {
    std::vector<T_FSBar> aBars;
    T_FSHistoryContext tContext;
    explicit T_Bars(std::vector<T_FSBar> a) : aBars(std::move(a)) {
        // The context points at this object's own vector, so a copied T_Bars would still point at
        // the bars of the one it was copied from.
        tContext.m_pBars = &aBars;
        tContext.m_iStart = 0;
        tContext.m_iCount = static_cast<int>(aBars.size());
    }
};

// The arguments run close, open, high, low, volume, in the order of the bar's fields and not the
// usual open-first order. Mixing them up still compiles, since all are floats.
T_FSBar tBar(float c, float o, float h, float l, float v) {
    return T_FSBar{0, c, o, h, l, v};
}

// Open, high, low and close are all the same value, so each bar has no range of its own; the
// volume is a constant 1000.
std::vector<T_FSBar> aCloses(const std::vector<float>& a) {
    std::vector<T_FSBar> v;
    for (float c : a) v.push_back(tBar(c, c, c, c, 1000));
    return v;
}

// Builds the request an indicator is constructed from. Parameters keep their order, so {9, 3, 3}
// puts the window of 9 in aiParam[0].
T_FSRequirement tReq(int iType, std::vector<int> aParams) {
    T_FSRequirement r;
    r.iType = iType;
    r.iParamCount = static_cast<int>(aParams.size());
    for (size_t k = 0; k < aParams.size() && k < 5; ++k) r.aiParam[k] = aParams[k];
    return r;
}

// The indicator class is picked by T, so the requirement's type is simply 0 here. The bars and the
// requirement are declared before the indicator and so outlive it, and the line is returned by
// value because all three end with the call.
template <class T>
std::vector<float> aLineOf(const std::vector<T_FSBar>& aBars, std::vector<int> aParams, int iLine = 0) {
    T_Bars t(aBars);
    T_FSRequirement r = tReq(0, std::move(aParams));
    T ind(r, t.tContext);
    ind.vCompute();
    return ind.aLine(iLine);
}

using F_Line = std::function<std::vector<float>(const std::vector<T_FSBar>&)>;

// One hand-worked case. fLine may join several lines, or pick out a few bars, into one vector;
// aExpected then has to list the values in that same order.
struct T_HandCase {
    const char* pszName;
    std::vector<T_FSBar> aBars;
    F_Line fLine;
    std::vector<float> aExpected;
};

// Small fixtures where each warm-up rule shows.
TEST(FsIndicatorWarmUp, HandTable) {
    const std::vector<T_FSBar> aFlat = aCloses({7, 7, 7, 7});
    std::vector<T_FSBar> aNoRange = aCloses({10, 12, 11, 13});
    // Some of the sums: the sixth 5MA value is (2 + 3 + 4 + 5 + 30) / 5 = 8.8. After two means
    // stored as 0, the third is (0 * 2 + 3) / 3 = 1. 3MTM at bar 3 is 14 - 10 = 4, while 3OSC
    // looks four bars back, not three, so bar 4 gives 15 / 10 * 100 = 150. TAPI is volume over
    // close, 500 / 4 = 125.
    const std::vector<T_HandCase> aCases = {
        {"5MA of three bars is their running mean", aCloses({10, 20, 60}),
         [](auto& a) { return aLineOf<C_FS_MA>(a, {5}); }, {10, 15, 30}},
        {"5MA of six bars ends at the mean of bars 1-5", aCloses({1, 2, 3, 4, 5, 30}),
         [](auto& a) { return aLineOf<C_FS_MA>(a, {5}); }, {1, 1.5f, 2, 2.5f, 3, 8.8f}},
        {"a mean below 0.001 is stored as 0 and the next step goes on from 0", aCloses({0.0004f, 0.0004f, 3}),
         [](auto& a) { return aLineOf<C_FS_MA>(a, {5}); }, {0, 0, 1}},
        {"MA of zeros stays 0", aCloses({0, 0, 0}), [](auto& a) { return aLineOf<C_FS_MA>(a, {3}); }, {0, 0, 0}},
        {"the volume mean keeps small values",
         {tBar(1, 1, 1, 1, 0.0004f), tBar(1, 1, 1, 1, 0.0004f)},
         [](auto& a) { return aLineOf<C_FS_MV>(a, {5}); }, {0.0004f, 0.0004f}},
        {"3MTM is 100 over the first three bars", aCloses({10, 11, 12, 14, 9}),
         [](auto& a) { return aLineOf<C_FS_MTM>(a, {3}); }, {100, 100, 100, 4, -2}},
        {"3MTM is 100 where the close three bars back is 0", aCloses({0, 11, 12, 14}),
         [](auto& a) { return aLineOf<C_FS_MTM>(a, {3}); }, {100, 100, 100, 100}},
        {"3OSC is 0 over the first four bars", aCloses({10, 11, 12, 14, 15}),
         [](auto& a) { return aLineOf<C_FS_OSC>(a, {3}); }, {0, 0, 0, 0, 150}},
        {"RSI of a flat series is 0, then 50", aFlat, [](auto& a) { return aLineOf<C_FS_RSI>(a, {6}); },
         {0, 50, 50, 50}},
        {"WMS stays 0 when high equals low", aNoRange, [](auto& a) { return aLineOf<C_FS_WMS>(a, {1}); },
         {0, 0, 0, 0}},
        {"TAPI of a bar whose close is 0 is 0", {tBar(0, 1, 1, 1, 500), tBar(4, 4, 4, 4, 500)},
         [](auto& a) { return aLineOf<C_FS_TAPI>(a, {}); }, {0, 125}},
        {"SAR with a window of 1 leaves its up line 0",
         {tBar(10, 10, 11, 9, 1), tBar(12, 12, 13, 11, 1), tBar(8, 8, 9, 7, 1)},
         [](auto& a) { return aLineOf<C_FS_SAR>(a, {1, 2, 2, 20}, 0); }, {0, 0, 0}},
        {"SAR with a window of 1 leaves its down line 0",
         {tBar(10, 10, 11, 9, 1), tBar(12, 12, 13, 11, 1), tBar(8, 8, 9, 7, 1)},
         [](auto& a) { return aLineOf<C_FS_SAR>(a, {1, 2, 2, 20}, 1); }, {0, 0, 0}},
        // Down from H(0) = 11: 11 + 0.02 (9 - 11) = 10.96 < 13 turns up at LL = 9;
        // bar 2: AF back at 0.02, 9 + 0.02 (13 - 9) = 9.08 > min(11, 7) turns down at HH = 13.
        {"SAR turns at the window's extremes",
         {tBar(10, 10, 11, 9, 1), tBar(12, 12, 13, 11, 1), tBar(8, 8, 9, 7, 1)},
         [](auto& a) {
             // Joins the up line and the down line, three bars each. A line holds 0 at a bar where
             // it is not in force, so the turn up shows as 9 in the up line at bar 1 and the turn
             // down as 13 in the down line at bar 2.
             auto up = aLineOf<C_FS_SAR>(a, {3, 2, 2, 20}, 0), down = aLineOf<C_FS_SAR>(a, {3, 2, 2, 20}, 1);
             return std::vector<float>{up[0], up[1], up[2], down[0], down[1], down[2]};
         },
         {0, 9, 0, 0, 0, 13}},
        // Bar 1: TR 2, DM+ 1; w = 2: TRs 1, DM+s 0.5, DI+ 50, DI- 0, DX 100, ADX 50.
        // (w = 2 from bar 1 on.) Bar 2: TR max(|10-12|, |7-12|, 3) = 5, DM- =
        // 11 - 7 = 4: TRs 3, DM+s 0.25, DM-s 2, DI+ 8.3333, DI- 66.6667, DX
        // 77.7778, ADX 63.8889, ADXR (ADX(0) + ADX(2)) / 2.
        {"DMI by hand, ADXR 0 before n bars and then the mean with n bars back",
         {tBar(10, 10, 11, 10, 1), tBar(12, 12, 12, 11, 1), tBar(8, 8, 10, 7, 1)},
         [](auto& a) {
             // Lays the four lines end to end, three bars each: DI+, DI-, ADX, ADXR. The last
             // value is (0 + 63.8889) / 2 = 31.9444, because ADX at bar 0 counts as 0.
             std::vector<float> v;
             for (int k = 0; k < 4; ++k) {
                 auto l = aLineOf<C_FS_DMI>(a, {2}, k);
                 v.insert(v.end(), l.begin(), l.end());
             }
             return v;
         },
         {0, 50, 8.333333f, 0, 0, 66.666667f, 0, 50, 63.888889f, 0, 0, 31.944444f}},
        {"KDJ with n = 9 shows 50 until bar 8", aCloses({1, 3, 2, 5, 4, 6, 8, 7, 9}),
         [](auto& a) {
             // Bars 0 and 7 are the first and the last before the nine-bar window is full. J is 50
             // there as well, since 3 * 50 - 2 * 50 = 50.
             auto k = aLineOf<C_FS_KDJ>(a, {9, 3, 3}, 0), j = aLineOf<C_FS_KDJ>(a, {9, 3, 3}, 2);
             return std::vector<float>{k[0], k[7], j[0], j[7]};
         },
         {50, 50, 50, 50}},
        {"KD with a window below 2 computes nothing", aCloses({1, 3, 2}),
         [](auto& a) { return aLineOf<C_FS_KD>(a, {1, 3, 3}, 0); }, {0, 0, 0}},
    };
    for (const T_HandCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        std::vector<float> a = c.fLine(c.aBars);
        // A wrong length ends the whole test here, as the loop below indexes both vectors with the
        // same i.
        ASSERT_EQ(a.size(), c.aExpected.size());
        for (size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], c.aExpected[i], 1e-4) << "entry " << i;
    }
}

TEST(FsIndicatorWarmUp, KdRsvWindowsGrowFromTwoToN) {
    // Every bar a new range, so the window length shows in the RSV.
    std::vector<T_FSBar> a;
    for (int i = 0; i < 12; ++i) {
        // 7 and 11 share no factor, so the first 11 closes are all different, between 20 and 30.
        // The changing margins put the high at least 1 above the close and the low at least 1
        // below it, so no window has a zero range.
        float f = static_cast<float>((i * 7) % 11) + 20.0f;
        a.push_back(tBar(f, f, f + static_cast<float>(i % 3) + 1.0f, f - static_cast<float>(i % 4) - 1.0f, 1));
    }
    // The raw stochastic value of bar b over the g bars ending there, cut off at bar 0. For b = 1
    // and g = 2 the highs are 21 and 29 and the lows 19 and 25, so the close of 27 gives (27 - 19)
    // * 100 / 10 = 80.
    auto rsv = [&a](int b, int g) {
        double hh = -1e36, ll = 1e36;
        for (int k = 0; k < g && b - k >= 0; ++k) {
            // Naming double makes the float field convert to a temporary; without it the two
            // argument types differ and the call does not compile.
            hh = std::max<double>(hh, a[b - k].fHigh);
            ll = std::min<double>(ll, a[b - k].fLow);
        }
        return (a[b].fClose - ll) * 100.0 / (hh - ll);
    };
    // The window length expected at each bar. Bars 1 and 2 both use 2, bars 3 to 7 use as many
    // bars as their index, and bar 8 goes straight from 7 to the full 9. Entry 0 is not used,
    // because bar 0 is checked for its fixed 50.
    const int aWindow[12] = {0, 2, 2, 3, 4, 5, 6, 7, 9, 9, 9, 9};
    std::vector<float> aRsv = aLineOf<C_FS_KD>(a, {9, 3, 3}, 2);
    std::vector<float> aK = aLineOf<C_FS_KD>(a, {9, 3, 3}, 0);
    EXPECT_FLOAT_EQ(aRsv[0], 50.0f);
    EXPECT_FLOAT_EQ(aK[0], 50.0f);
    double k = 50;
    for (int t = 1; t < 12; ++t) {
        EXPECT_NEAR(aRsv[t], rsv(t, aWindow[t]), 1e-3) << "bar " << t;
        // K is carried on from the RSV worked out here, not from aRsv, so the check of K does not
        // lean on the indicator's own RSV. At bar 1 it is 2 * 50 / 3 + 80 / 3 = 60.
        k = 2.0 * k / 3.0 + rsv(t, aWindow[t]) / 3.0;
        EXPECT_NEAR(aK[t], k, 1e-3) << "bar " << t;
    }
}

TEST(FsIndicatorWarmUp, TwoObvPeriodsTogetherEqualEachAlone) {
    std::vector<T_FSBar> a = aCloses({10, 11, 10, 10, 12, 13, 11, 15});
    // Volumes of 100, 137, 174 and so on differ at each bar, so a volume added at the wrong bar
    // changes the sum. The closes include a rise, a fall and an unchanged day.
    for (size_t i = 0; i < a.size(); ++i) a[i].fVolume = static_cast<float>(100 + 37 * i);
    T_Bars t(a);
    T_FSRequirement rBoth = tReq(15, {10, 25});
    C_FS_OBV tBoth(rBoth, t.tContext);
    tBoth.vCompute();
    // Compared exactly, without a tolerance: computing two periods in one object must not disturb
    // either line.
    EXPECT_EQ(tBoth.aLine(0), aLineOf<C_FS_OBV>(a, {10}));
    EXPECT_EQ(tBoth.aLine(1), aLineOf<C_FS_OBV>(a, {25}));
}

TEST(FsIndicatorWarmUp, LowestOfOpenCloseAndHigh) {
    // In tBar's order the opens are 6, 8, 3, the closes 5, 4, 6, the highs 9, 7, 8 and the lows 1,
    // 2, 2. With a window of 2 the lowest open at bar 2 is min(8, 3) = 3. The last check takes the
    // highest low instead.
    std::vector<T_FSBar> a = {tBar(5, 6, 9, 1, 1), tBar(4, 8, 7, 2, 1), tBar(6, 3, 8, 2, 1)};
    EXPECT_EQ(aLineOf<C_FS_LC_OPEN_L>(a, {2}), (std::vector<float>{6, 6, 3}));
    EXPECT_EQ(aLineOf<C_FS_LC_CLOSE_L>(a, {2}), (std::vector<float>{5, 4, 4}));
    EXPECT_EQ(aLineOf<C_FS_LC_HIGH_L>(a, {2}), (std::vector<float>{9, 7, 7}));
    EXPECT_EQ(aLineOf<C_FS_LC_LOW_H>(a, {2}), (std::vector<float>{1, 2, 2}));
}

TEST(FsIndicatorWarmUp, AdjustedBarsReplaceThePlainOnes) {
    T_Bars t(aCloses({10, 20}));
    t.tContext.m_aAdjusted = aCloses({5, 10});
    T_FSRequirement r = tReq(1, {2});
    C_FS_MA tMa(r, t.tContext);
    // The switch comes before the computation, which then reads 5 and 10 and gives 5 and (5 + 10)
    // / 2 = 7.5. The plain bars would give 10 and 15.
    tMa.vUseAdjustedBars(t.tContext);
    tMa.vCompute();
    EXPECT_EQ(tMa.aLine(0), (std::vector<float>{5, 7.5f}));
}

// --- The 300-bar fixture against textbook forms in double ---

std::vector<T_FSBar> aFixture() {
    // The chart indicators' fixture, beside this folder's own data folder.
    std::ifstream f(std::filesystem::path(TQ_TEST_DATA_DIR).parent_path().parent_path() /
                    "chart/indicators/data/ohlcv300.csv");
    std::vector<T_FSBar> a;
    std::string sLine;
    // The first line holds the column headings and is read only to skip it. If the file cannot be
    // opened no bar is added, and the size check in the oracle test stops there.
    std::getline(f, sLine);
    while (std::getline(f, sLine)) {
        std::stringstream ss(sLine);
        std::string s[6];
        for (auto& x : s) std::getline(ss, x, ',');
        // The file's columns 1 to 5 are open, high, low, close and volume, so column 4 comes first
        // among the prices to fit the bar's order.
        T_FSBar b{static_cast<int16_t>(std::stoi(s[0])), std::stof(s[4]), std::stof(s[1]), std::stof(s[2]),
                  std::stof(s[3]), std::stof(s[5])};
        a.push_back(b);
    }
    return a;
}

// A field of a packed bar, read by bytes (it may sit at any address).
float fFieldOf(const T_FSBar& b, float T_FSBar::*pField) {
    // The copy gives an aligned float to work with; reading the field through an ordinary float
    // reference would assume an alignment that a packed bar does not promise.
    float f;
    std::memcpy(&f, &(b.*pField), sizeof f);
    return f;
}

// The mean of a field over the n bars ending at t (all bars so far before n).
double dMean(const std::vector<T_FSBar>& a, int t, int n, float T_FSBar::*pField = &T_FSBar::fClose) {
    double d = 0;
    // Near the start the window is cut at bar 0 and the divisor shrinks with it: t = 2 with n = 5
    // averages bars 0 to 2 and divides by 3.
    int iFrom = std::max(0, t - n + 1);
    for (int i = iFrom; i <= t; ++i) d += fFieldOf(a[static_cast<size_t>(i)], pField);
    return d / (t - iFrom + 1);
}
double dSma(const std::vector<T_FSBar>& a, int t, int n) { return dMean(a, t, n); }

double dExtreme(const std::vector<T_FSBar>& a, int t, int n, float T_FSBar::*pField, bool bHighest) {
    // Starting from bar t's own value, which is always inside the window, avoids an artificial
    // start value for either direction. As in dMean, the window is cut at bar 0.
    double d = fFieldOf(a[static_cast<size_t>(t)], pField);
    for (int i = std::max(0, t - n + 1); i <= t; ++i) {
        const double v = fFieldOf(a[static_cast<size_t>(i)], pField);
        d = bHighest ? std::max(d, v) : std::min(d, v);
    }
    return d;
}

// The Taiwan KD over n-bar windows from bar n - 1 (K and D from 50), line 0
// K, 1 D, 2 J = 3D - 2K.
double dKdj(const std::vector<T_FSBar>& a, int t, int n, int iLine) {
    double k = 50, d = 50;
    // Bars before n - 1 leave K and D at 50, so for an earlier t all three lines come out as 50.
    for (int i = n - 1; i <= t; ++i) {
        double hh = dExtreme(a, i, n, &T_FSBar::fHigh, true), ll = dExtreme(a, i, n, &T_FSBar::fLow, false);
        // A window with no range counts as 100 here, which also avoids dividing by zero.
        double rsv = hh > ll ? (a[i].fClose - ll) * 100 / (hh - ll) : 100;
        k = k * 2 / 3 + rsv / 3;
        // D takes the K just updated, so these two steps cannot change places. From 50 and 50 an
        // RSV of 80 gives K = 60, D = 53.33 and J = 160 - 120 = 40.
        d = d * 2 / 3 + k / 3;
    }
    return iLine == 0 ? k : iLine == 1 ? d : 3 * d - 2 * k;
}

// Wilder's DMI in double (sums seeded over bars 1-n, ADX seeded by the mean
// of the first n DX), with this system's directional rule: an outside bar
// gives its larger move to its side, a tie to the minus side. Line 0 DI+,
// 1 DI-, 2 ADX.
double dWilderDmi(const std::vector<T_FSBar>& a, int t, int n, int iLine) {
    double tr = 0, dp = 0, dm = 0, adx = 0, diP = 0, diM = 0;
    std::vector<double> aDx;
    // Starts at 1 because each step compares a bar with the one before it.
    for (int i = 1; i <= t; ++i) {
        const T_FSBar& b = a[i];
        const T_FSBar& p = a[i - 1];
        // The true range is the largest of the gaps from the previous close to the high and to the
        // low, and the bar's own range. Converting the first operand makes the subtraction run in
        // double.
        double r = std::max({std::fabs(double(b.fHigh) - p.fClose), std::fabs(double(b.fLow) - p.fClose),
                             std::fabs(double(b.fHigh) - b.fLow)});
        double up = double(b.fHigh) - p.fHigh, down = double(p.fLow) - b.fLow, plus = 0, minus = 0;
        // A move of exactly 0 on one side falls through to the last branch: up 3 and down 0 gives
        // plus 3. An inside bar, with both moves negative, matches no branch and leaves both at 0.
        if (up > 0 && down < 0) plus = up;
        else if (up < 0 && down > 0) minus = down;
        else if (up >= 0 && down >= 0) (up > down ? plus : minus) = std::max(up, down);
        if (i <= n) {
            tr += r, dp += plus, dm += minus;
        } else {
            // Past bar n each sum drops one n-th of itself and takes in the new value. With n = 14
            // a sum of 28 and a new 3 become 28 - 2 + 3 = 29.
            tr += r - tr / n, dp += plus - dp / n, dm += minus - dm / n;
        }
        if (i < n) continue;
        diP = dp * 100 / tr, diM = dm * 100 / tr;
        // With no directional movement on either side DX is set to 0, as the quotient would be 0 /
        // 0.
        double dx = diP + diM == 0 ? 0 : std::fabs(diP - diM) * 100 / (diP + diM);
        aDx.push_back(dx);
        // The first DX comes at bar n, so the n-th comes at bar 2n - 1. For n = 14 that is bar 27,
        // and ADX is still 0 before it.
        if (static_cast<int>(aDx.size()) == n) {
            adx = 0;
            for (double x : aDx) adx += x / n;
        } else if (static_cast<int>(aDx.size()) > n) {
            adx = (adx * (n - 1) + dx) / n;
        }
    }
    return iLine == 0 ? diP : iLine == 1 ? diM : adx;
}

// The demand-price MACD in double: EMAs seeded by the mean of their first p
// values; the signal from 0.
double dMacd(const std::vector<T_FSBar>& a, int t, bool bSignal) {
    auto dp = [&a](int i) { return (2.0 * a[i].fClose + a[i].fHigh + a[i].fLow) / 4; };
    double e12 = 0, e26 = 0, s = 0;
    for (int i = 0; i <= t; ++i) {
        // Below p values this is a running mean kept without a sum: for 10 and then 20 it gives
        // (20 + 1 * 10) / 2 = 15. From bar 12 on the weight is 2 / (12 + 1), and the 26-bar
        // average follows the same pattern.
        e12 = i < 12 ? (dp(i) + i * e12) / (i + 1) : e12 + (dp(i) - e12) * 2 / 13;
        e26 = i < 26 ? (dp(i) + i * e26) / (i + 1) : e26 + (dp(i) - e26) * 2 / 27;
        // The weight 2 / 10 is that of a 9-bar average. Through bar 11 both averages are the same
        // running mean, so the difference is 0 and the signal does not move before bar 12.
        s += ((e12 - e26) * 100 - s) * 2 / 10;
    }
    return bSignal ? s : (e12 - e26) * 100;
}

// Pairs an indicator's line with an independent calculation of it. fLine returns the whole line in
// one go, while fOracle is asked for one bar at a time and works from the bars alone.
struct T_OracleCase {
    const char* pszName;
    int iFrom; // the first bar compared
    std::function<std::vector<float>(const std::vector<T_FSBar>&)> fLine;
    std::function<double(const std::vector<T_FSBar>&, int)> fOracle;
    // The size below which the tolerance stops shrinking: a float sum or
    // difference is only as exact as the size of what it adds up.
    double dFloor = 1.0;
};

TEST(FsIndicatorOracle, FixtureAgreesFromTheSettlingBar) {
    const std::vector<T_FSBar> a = aFixture();
    // Stops the test before the loops below, which run to a fixed 300 and index the bars directly.
    ASSERT_EQ(a.size(), 300u);
    const std::vector<T_OracleCase> aCases = {
        {"5MA from the first bar", 0, [](auto& b) { return aLineOf<C_FS_MA>(b, {5}); },
         [](auto& b, int t) { return dSma(b, t, 5); }},
        {"20MA", 0, [](auto& b) { return aLineOf<C_FS_MA>(b, {20}); },
         [](auto& b, int t) { return dSma(b, t, 20); }},
        {"10MV", 0, [](auto& b) { return aLineOf<C_FS_MV>(b, {10}); },
         [](auto& b, int t) { return dMean(b, t, 10, &T_FSBar::fVolume); }},
        {"10OPEN_MA", 0, [](auto& b) { return aLineOf<C_FS_OPEN_MA>(b, {10}); },
         [](auto& b, int t) { return dMean(b, t, 10, &T_FSBar::fOpen); }},
        {"10HIGH_MA", 0, [](auto& b) { return aLineOf<C_FS_HIGH_MA>(b, {10}); },
         [](auto& b, int t) { return dMean(b, t, 10, &T_FSBar::fHigh); }},
        {"10LOW_MA", 0, [](auto& b) { return aLineOf<C_FS_LOW_MA>(b, {10}); },
         [](auto& b, int t) { return dMean(b, t, 10, &T_FSBar::fLow); }},
        {"9LC_H", 0, [](auto& b) { return aLineOf<C_FS_LC_H>(b, {9}); },
         [](auto& b, int t) { return dExtreme(b, t, 9, &T_FSBar::fHigh, true); }},
        {"9LC_L", 0, [](auto& b) { return aLineOf<C_FS_LC_L>(b, {9}); },
         [](auto& b, int t) { return dExtreme(b, t, 9, &T_FSBar::fLow, false); }},
        {"9LC_M", 0, [](auto& b) { return aLineOf<C_FS_LC_M>(b, {9}); },
         [](auto& b, int t) { return dExtreme(b, t, 9, &T_FSBar::fVolume, true); }},
        {"9LC_N", 0, [](auto& b) { return aLineOf<C_FS_LC_N>(b, {9}); },
         [](auto& b, int t) { return dExtreme(b, t, 9, &T_FSBar::fVolume, false); }},
        {"9LC_O_H", 0, [](auto& b) { return aLineOf<C_FS_LC_OPEN_H>(b, {9}); },
         [](auto& b, int t) { return dExtreme(b, t, 9, &T_FSBar::fOpen, true); }},
        {"9LC_C_H", 0, [](auto& b) { return aLineOf<C_FS_LC_CLOSE_H>(b, {9}); },
         [](auto& b, int t) { return dExtreme(b, t, 9, &T_FSBar::fClose, true); }},
        {"9LC_L_H", 0, [](auto& b) { return aLineOf<C_FS_LC_LOW_H>(b, {9}); },
         [](auto& b, int t) { return dExtreme(b, t, 9, &T_FSBar::fLow, true); }},
        {"9LC_O_L", 0, [](auto& b) { return aLineOf<C_FS_LC_OPEN_L>(b, {9}); },
         [](auto& b, int t) { return dExtreme(b, t, 9, &T_FSBar::fOpen, false); }},
        {"9LC_C_L", 0, [](auto& b) { return aLineOf<C_FS_LC_CLOSE_L>(b, {9}); },
         [](auto& b, int t) { return dExtreme(b, t, 9, &T_FSBar::fClose, false); }},
        {"9LC_H_L", 0, [](auto& b) { return aLineOf<C_FS_LC_HIGH_L>(b, {9}); },
         [](auto& b, int t) { return dExtreme(b, t, 9, &T_FSBar::fHigh, false); }},
        {"5,20TWOBIAS", 0, [](auto& b) { return aLineOf<C_FS_TWO_BIAS>(b, {5, 20}); },
         [](auto& b, int t) {
             // The difference of two percentages can be close to 0 while each of them is not,
             // which is why this case has a floor of 10.
             double c = b[t].fClose, m5 = dSma(b, t, 5), m20 = dSma(b, t, 20);
             return (c - m5) * 100 / m5 - (c - m20) * 100 / m20;
         },
         10.0},
        {"9,3,3KDJ's K from bar 8", 8, [](auto& b) { return aLineOf<C_FS_KDJ>(b, {9, 3, 3}, 0); },
         [](auto& b, int t) { return dKdj(b, t, 9, 0); }},
        {"9,3,3KDJ's D", 8, [](auto& b) { return aLineOf<C_FS_KDJ>(b, {9, 3, 3}, 1); },
         [](auto& b, int t) { return dKdj(b, t, 9, 1); }},
        {"9,3,3KDJ's J = 3D - 2K", 8, [](auto& b) { return aLineOf<C_FS_KDJ>(b, {9, 3, 3}, 2); },
         [](auto& b, int t) { return dKdj(b, t, 9, 2); }},
        {"9,3,3KDJ2's J = 3K - 2D", 8, [](auto& b) { return aLineOf<C_FS_KDJ2>(b, {9, 3, 3}, 2); },
         [](auto& b, int t) { return 3 * dKdj(b, t, 9, 0) - 2 * dKdj(b, t, 9, 1); }},
        {"12,26,9MACD's signal from 0", 0, [](auto& b) { return aLineOf<C_FS_MACD>(b, {12, 26, 9}, 1); },
         [](auto& b, int t) { return dMacd(b, t, true); }, 100.0},
        // The running smoothing from the first bar meets Wilder's after 10 n bars.
        {"14DMI's DI+ from bar 140", 140, [](auto& b) { return aLineOf<C_FS_DMI>(b, {14}, 0); },
         [](auto& b, int t) { return dWilderDmi(b, t, 14, 0); }, 100.0},
        {"14DMI's DI-", 140, [](auto& b) { return aLineOf<C_FS_DMI>(b, {14}, 1); },
         [](auto& b, int t) { return dWilderDmi(b, t, 14, 1); }, 100.0},
        {"14DMI's ADX from bar 200", 200, [](auto& b) { return aLineOf<C_FS_DMI>(b, {14}, 2); },
         [](auto& b, int t) { return dWilderDmi(b, t, 14, 2); }, 100.0},
        {"10BIAS", 0, [](auto& b) { return aLineOf<C_FS_BIAS>(b, {10}); },
         [](auto& b, int t) { return (b[t].fClose - dSma(b, t, 10)) * 100 / dSma(b, t, 10); }},
        {"5,20TWOMAV", 0, [](auto& b) { return aLineOf<C_FS_TWO_MAV>(b, {5, 20}); },
         [](auto& b, int t) { return dSma(b, t, 5) - dSma(b, t, 20); }, 100.0},
        {"5,10,20,60FOURMAV", 0, [](auto& b) { return aLineOf<C_FS_FOUR_MAV>(b, {5, 10, 20, 60}); },
         [](auto& b, int t) { return (dSma(b, t, 5) + dSma(b, t, 10) + dSma(b, t, 20) + dSma(b, t, 60)) / 4; }},
        {"10MTM", 10, [](auto& b) { return aLineOf<C_FS_MTM>(b, {10}); },
         [](auto& b, int t) { return double(b[t].fClose) - b[t - 10].fClose; }},
        {"10OSC", 11, [](auto& b) { return aLineOf<C_FS_OSC>(b, {10}); },
         [](auto& b, int t) { return 100.0 * b[t].fClose / b[t - 11].fClose; }},
        {"TAPI", 0, [](auto& b) { return aLineOf<C_FS_TAPI>(b, {}); },
         [](auto& b, int t) { return double(b[t].fVolume) / b[t].fClose; }},
        {"14WMS", 13, [](auto& b) { return aLineOf<C_FS_WMS>(b, {14}); },
         [](auto& b, int t) {
             // Bar 13 is the first with 14 bars behind the window. The scale runs downwards: a
             // close at the highest high gives 0 and one at the lowest low gives 100.
             double hh = -1e30, ll = 1e30;
             for (int i = t - 13; i <= t; ++i) hh = std::max<double>(hh, b[i].fHigh), ll = std::min<double>(ll, b[i].fLow);
             return (hh - b[t].fClose) * 100 / (hh - ll);
         }},
        {"12PSY", 12, [](auto& b) { return aLineOf<C_FS_PSY>(b, {12}); },
         [](auto& b, int t) {
             // Twelve comparisons, each with the bar before, reach back to bar t - 12, so bar 12
             // is the first that can be checked. Nine rises out of twelve give 75.
             int n = 0;
             for (int i = t - 11; i <= t; ++i) n += b[i].fClose > b[i - 1].fClose;
             return n * 100.0 / 12;
         }},
        {"26VR", 26, [](auto& b) { return aLineOf<C_FS_VR>(b, {26}); },
         [](auto& b, int t) {
             // Volume of unchanged days is split evenly between the two sides. With 300 up, 100
             // down and 200 unchanged the result is (300 + 100) / (100 + 100) * 100 = 200.
             double u = 0, d = 0, e = 0;
             for (int i = t - 25; i <= t; ++i) {
                 double v = b[i].fVolume;
                 if (b[i].fClose > b[i - 1].fClose) u += v;
                 else if (b[i].fClose < b[i - 1].fClose) d += v;
                 else e += v;
             }
             return (u + e / 2) / (d + e / 2) * 100;
         }},
        {"1OBV is the plain on-balance volume", 0, [](auto& b) { return aLineOf<C_FS_OBV>(b, {1}); },
         [](auto& b, int t) {
             // Bar 0 has no earlier close and adds nothing. The running total can be large even
             // where it ends near 0, so the floor of 1e7 allows a difference of at least 1000.
             double s = 0;
             for (int i = 1; i <= t; ++i) s += b[i].fClose > b[i - 1].fClose ? b[i].fVolume
                                               : b[i].fClose < b[i - 1].fClose ? -double(b[i].fVolume) : 0.0;
             return s;
         },
         1e7},
        {"14RSI is Wilder's from bar 14", 14, [](auto& b) { return aLineOf<C_FS_RSI>(b, {14}); },
         [](auto& b, int t) {
             // The mean rise and mean fall are seeded over the 14 changes up to bar 14, then
             // smoothed with 13 parts old to 1 part new. A mean rise of 2 against a mean fall of 1
             // gives 200 / 3 = 66.67.
             double u = 0, d = 0;
             for (int i = 1; i <= 14; ++i) {
                 double c = double(b[i].fClose) - b[i - 1].fClose;
                 u += std::max(c, 0.0) / 14, d += std::max(-c, 0.0) / 14;
             }
             for (int i = 15; i <= t; ++i) {
                 double c = double(b[i].fClose) - b[i - 1].fClose;
                 u = (u * 13 + std::max(c, 0.0)) / 14, d = (d * 13 + std::max(-c, 0.0)) / 14;
             }
             return u * 100 / (u + d);
         }},
        {"12,26,9MACD's DIFF of the demand price from bar 25", 25,
         [](auto& b) { return aLineOf<C_FS_MACD>(b, {12, 26, 9}); },
         [](auto& b, int t) {
             // The seed takes the first p bars whatever upto is, so the result only fits when upto
             // is at least p - 1. For the 26-bar average that is bar 25, where the comparison
             // starts.
             auto ema = [&b](int p, int upto) {
                 auto dp = [&b](int i) { return (2.0 * b[i].fClose + b[i].fHigh + b[i].fLow) / 4; };
                 double e = 0;
                 for (int i = 0; i < p; ++i) e += dp(i) / p;
                 for (int i = p; i <= upto; ++i) e += (dp(i) - e) * 2 / (p + 1);
                 return e;
             };
             return (ema(12, t) - ema(26, t)) * 100;
         },
         100.0},
    };
    for (const T_OracleCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        // The line is computed once for the case; the oracle below starts afresh at each bar.
        std::vector<float> aGot = c.fLine(a);
        for (int t = c.iFrom; t < 300; ++t) {
            double d = c.fOracle(a, t);
            // The tolerance is relative above the floor and fixed below it. With the floor at 1,
            // an expected 250 allows 0.025 and an expected 0.3 allows 0.0001; with a floor of 100
            // the least allowance is 0.01.
            EXPECT_NEAR(aGot[t], d, 1e-4 * std::max(c.dFloor, std::fabs(d))) << "bar " << t;
        }
    }
}

} // namespace
