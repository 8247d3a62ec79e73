/*
 * Checks the utl function library one call at a time against an in-memory state, without templates
 * or formula files. An entry carries a function code and argument nodes, which are numbers, raw
 * series slots or outputs of other entries. bUtlExecute computes one bar and stores it in the
 * state's output for the given position, and bUtlExecuteAcross does a run of bars at once.
 * Expected values come from worked tables first, and at the end the bar-by-bar path serves as the
 * reference for the range path.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#include <initializer_list>

#include "FmaFakeState.h"

namespace {

// Arguments fill the slots from the left and the rest stay at their defaults. The list may hold at
// most eight nodes, the size of atArgs.
TFmaEntry tUtl(const char* pszName, std::initializer_list<TNode> args) {
    TFmaEntry e;
    e.iKind = kEntryUtl;
    e.iCode = iUtlFunctionCode(pszName);
    int k = 0;
    for (const auto& a : args) e.tRef.atArgs[k++] = a;
    return e;
}
TNode N(double d) { return TNode::tNumber(d); }

// The value of a call on numbers alone, at bar 0.
double dOnNumbers(const char* pszName, std::initializer_list<double> args) {
    FakeFmaState st;
    TFmaEntry e;
    e.iCode = iUtlFunctionCode(pszName);
    int k = 0;
    for (double a : args) e.tRef.atArgs[k++] = N(a);
    EXPECT_TRUE(bUtlExecute(&e, &st, 0, 0, 0)) << pszName;
    return st.vOut[0].dValueAt(0, 0);
}

// Runs an entry over every bar of series 0 and gives its outputs.
std::vector<double> vOverBars(FakeFmaState& st, const TFmaEntry& e, int iBars, int iPos = 1) {
    std::vector<double> out;
    for (int b = 0; b < iBars; ++b) {
        EXPECT_TRUE(bUtlExecute(&e, &st, iPos, b, b));
        out.push_back(st.vOut[static_cast<size_t>(iPos)].dValueAt(b, 0));
    }
    return out;
}

const std::vector<double> kCloses = {10, 12, 11, 15, 14, 13, 18, 17};

}  // namespace

// Names are matched without regard to case, and an unknown name gives 0. An entry left at its
// default code is refused, and so is a call without a state.
TEST(UtlLibrary, CodesAndUnknownNames) {
    EXPECT_EQ(iUtlFunctionCode("max"), 1);
    EXPECT_EQ(iUtlFunctionCode("ROUNDUP"), 5);
    EXPECT_EQ(iUtlFunctionCode("stdevp"), 28);
    EXPECT_EQ(iUtlFunctionCode("time"), 31);
    EXPECT_EQ(iUtlFunctionCode("median"), 0);
    FakeFmaState st;
    TFmaEntry e;
    EXPECT_FALSE(bUtlExecute(&e, &st, 0, 0, 0));
    e.iCode = 1;
    EXPECT_FALSE(bUtlExecute(&e, nullptr, 0, 0, 0));
}

// Rounding adds a half and cuts off the fraction: -2.5 becomes -2, and -2.75 to one digit goes
// through -27.5 + 0.5 to -2.7. A negative digit count acts as 0. Results outside a function's
// domain or beyond the range of a double give 0, never infinity or NaN. A year of 95 is counted
// from 1911 and so means 2006, and a time of 25:70 wraps to 1:10, which is 70 minutes.
TEST(UtlLibrary, ValuesOnNumbers) {
    const double d2006 = 19195200;  // minutes from 1970-01-01 to 2006-07-01 (Python datetime)
    struct Case { const char* name; std::initializer_list<double> args; double want; } cases[] = {
        {"round", {2.5, 0}, 3}, {"round", {-2.5, 0}, -2}, {"round", {1.25, 1}, 1.3},
        {"round", {-2.75, 1}, -2.7}, {"round", {1.23456789, 9}, 1.23456789}, {"round", {-2.7, 0}, -2},
        {"round", {2.4, -1}, 2}, {"round", {2.345, 4e21}, 2.345}, {"rounddown", {2.345, -4e21}, 2},
        {"time", {std::nan(""), 5}, 0}, {"date", {2024, std::nan(""), 1}, 0},
        {"roundup", {2.001, 0}, 3}, {"roundup", {2.125, 2}, 2.13}, {"roundup", {2.5078125, 1}, 2.5},
        {"roundup", {2.1001, 2}, 2.1}, {"rounddown", {2.789, 2}, 2.78}, {"rounddown", {-2.789, 1}, -2.7},
        {"round", {123456789012.25, 1}, 123456789012.3},
        {"int", {-3.7}, -3}, {"abs", {-4}, 4},
        {"power", {4, 0.5}, 0}, {"power", {0, 3}, 0}, {"power", {2, 3}, 8}, {"power", {10, 400}, 0},
        {"log", {0}, 0}, {"log10", {-1}, 0}, {"log10", {1000}, 3}, {"sqrt", {-1}, 0}, {"sqrt", {9}, 3},
        {"asin", {2}, 0}, {"acos", {-1.5}, 0}, {"atan2", {0, 0}, 0}, {"atan2", {1, 0}, M_PI / 2},
        {"exp", {1000}, 0}, {"cosh", {1000}, 0}, {"sinh", {-1000}, 0}, {"tanh", {1000}, 1},
        {"sum", {5, 3}, 15}, {"average", {5, 3}, 5}, {"max", {5, 3}, 5}, {"sum", {5, 0}, 5},
        {"before", {7, 3}, 7}, {"stdev", {5, 3}, 0},
        {"date", {95, 7, 1}, d2006}, {"date", {2006, 7, 1}, d2006}, {"date", {1970, 1, 1}, 0},
        {"date", {2006, 19, 1}, d2006}, {"date", {2006, 7, 32}, d2006},  // month 19 is 7, day 32 is 1
        {"date", {0, 1, 1}, 0}, {"time", {25, 70}, 70}, {"time", {-1, 5}, 0}, {"time", {9, 30}, 570},
        {"datetime", {2006, 7, 1, 9, 30}, d2006 + 570}, {"datetime", {2006, 7, 0, 9, 30}, 0},
    };
    for (const auto& c : cases) {
        const double got = dOnNumbers(c.name, c.args);
        EXPECT_NEAR(got, c.want, 1e-9) << c.name << " " << *c.args.begin();
    }
}

// Date and time parts have to be plain numbers. A slot that refers to a series makes the result 0,
// although the series has a value at that bar.
TEST(UtlLibrary, DateSlotsThatAreNotNumbers) {
    FakeFmaState st;
    st.vSeries = {kCloses};
    const TFmaEntry d = tUtl("date", {tRawSlot(0), N(1), N(1)});
    ASSERT_TRUE(bUtlExecute(&d, &st, 0, 0, 0));
    EXPECT_EQ(st.vOut[0].dValueAt(0, 0), 0);
    const TFmaEntry t = tUtl("time", {N(9), tRawSlot(0)});
    ASSERT_TRUE(bUtlExecute(&t, &st, 1, 0, 0));
    EXPECT_EQ(st.vOut[1].dValueAt(0, 0), 0);
}

// Until enough bars exist the window holds those there are: the sum over 3 starts 10, 22, 33 and
// first drops a value at bar 3, giving 12 + 11 + 15 = 38. An average divides by the bars present,
// "before" stops at bar 0, and lengths below 1 return the bar's own value.
TEST(UtlLibrary, WindowFunctionsOverASeries) {
    struct Case { const char* name; double n; std::vector<double> want; } cases[] = {
        {"max", 5, {10, 12, 12, 15, 15, 15, 18, 18}},
        {"max", 3, {10, 12, 12, 15, 15, 15, 18, 18}},
        {"min", 3, {10, 10, 10, 11, 11, 13, 13, 13}},
        {"sum", 3, {10, 22, 33, 38, 40, 42, 45, 48}},
        {"average", 2, {10, 11, 11.5, 13, 14.5, 13.5, 15.5, 17.5}},
        {"max", 1, kCloses}, {"sum", 0, kCloses}, {"sum", 20, {10, 22, 33, 48, 62, 75, 93, 110}},
        {"before", 2, {10, 10, 10, 12, 11, 15, 14, 13}}, {"before", -1, kCloses},
        // Python statistics.stdev / pstdev over the window of 4.
        {"stdev", 4, {0, 1.414213562373, 1.0, 2.160246899469, 1.825741858351, 1.70782512766, 2.160246899469, 2.380476142848}},
        {"stdevp", 4, {0, 1.0, 0.816496580928, 1.870828693387, 1.581138830084, 1.479019945775, 1.870828693387, 2.061552812809}},
        {"stdev", 1, std::vector<double>(8, 0)},
    };
    for (const auto& c : cases) {
        FakeFmaState st;
        st.vSeries = {kCloses};
        const auto got = vOverBars(st, tUtl(c.name, {tRawSlot(0), N(c.n)}), 8);
        for (size_t k = 0; k < 8; ++k) EXPECT_NEAR(got[k], c.want[k], 1e-9) << c.name << " n=" << c.n << " bar " << k;
    }
}

// Another entry's output as the series; a window length changed between bars rescans.
TEST(UtlLibrary, WindowOverAnEntryAndAChangingLength) {
    FakeFmaState st;
    st.vSeries = {kCloses, {3, 3, 3, 2, 2, 2, 2, 2}};
    for (int b = 0; b < 8; ++b) st.vOut[0].vSetValue(b, kCloses[static_cast<size_t>(b)]);
    const auto got = vOverBars(st, tUtl("max", {tEntrySlot(0), tRawSlot(1)}), 8);
    // From bar 3 the length is 2. Bar 5 therefore sees only 14 and 13 and gives 14, where a length
    // of 3 would still give 15.
    const std::vector<double> want = {10, 12, 12, 15, 15, 14, 18, 18};
    for (size_t k = 0; k < 8; ++k) EXPECT_EQ(got[k], want[k]) << k;
    // A new state, so the sum does not start from the working values "max" left at position 1.
    FakeFmaState st2;
    st2.vSeries = st.vSeries;
    const auto sums = vOverBars(st2, tUtl("sum", {tRawSlot(0), tRawSlot(1)}), 8);
    // At bar 3 the length falls from 3 to 2 and the sum must be 11 + 15 = 26. Carrying on from 33
    // by adding 15 and dropping 12 would give 36.
    const std::vector<double> wantSums = {10, 22, 33, 26, 29, 27, 31, 35};
    for (size_t k = 0; k < 8; ++k) EXPECT_EQ(sums[k], wantSums[k]) << k;
}

// Running the same bar again (a real-time step) must not add its value twice.
TEST(UtlLibrary, SameBarAgainKeepsTheRunningSums) {
    FakeFmaState st;
    st.vSeries = {kCloses};
    for (const char* name : {"sum", "stdev"}) {
        const TFmaEntry e = tUtl(name, {tRawSlot(0), N(3)});
        FakeFmaState s;
        s.vSeries = st.vSeries;
        vOverBars(s, e, 5);
        const double once = s.vOut[1].dValueAt(4, 0);
        // Bar 4 is run a second time. The sum of 11, 15 and 14 must stay 40; adding the 14 once
        // more would make it 54.
        ASSERT_TRUE(bUtlExecute(&e, &s, 1, 4, 4));
        EXPECT_DOUBLE_EQ(s.vOut[1].dValueAt(4, 0), once) << name;
    }
}

TEST(UtlLibrary, PositionAndOneValueFunctionsOnASeries) {
    FakeFmaState st;
    st.vSeries = {{-1, 4, 9}};
    const auto pos = vOverBars(st, tUtl("position", {}), 3, 1);
    EXPECT_EQ(pos, (std::vector<double>{0, 1, 2}));
    // Uses position 2, so the output of the earlier call at position 1 is left alone.
    const auto roots = vOverBars(st, tUtl("sqrt", {tRawSlot(0)}), 3, 2);
    EXPECT_EQ(roots, (std::vector<double>{0, 2, 3}));
    // An empty series: every read is 0.
    FakeFmaState empty;
    empty.vSeries = {{}};
    EXPECT_EQ(vOverBars(empty, tUtl("average", {tRawSlot(0), N(3)}), 2), (std::vector<double>{0, 0}));
}

// A range at once against the same bars one call at a time, for every
// function over raw series and another entry's output, with fixed and
// changing window lengths: the same outputs and working values bit for bit,
// run whole or in two parts (the second as a live rerun continues).
TEST(UtlLibrary, ARangeAtOnceGivesTheBarByBarOutputsAndWorkingValues) {
    constexpr int kBars = 240;
    std::vector<double> vX(kBars), vLen(kBars), vDigits(kBars);
    for (int b = 0; b < kBars; ++b) {
        // Ties, zeros and negatives: the extremes rescan, logs and roots refuse.
        vX[static_cast<size_t>(b)] = std::round(std::sin(b * 0.3) * 40) / 8 + (b % 17 == 0 ? -9 : 0);
        // The length stays the same for 30 bars and then steps through 1, 4, 7, 10, 13, 16 before
        // returning to 1, so it both grows and shrinks within the run.
        vLen[static_cast<size_t>(b)] = 1 + (b / 30) % 6 * 3;
        vDigits[static_cast<size_t>(b)] = b % 5;
    }
    // Signed zeros tie, a NaN near the end compares false both ways.
    vX[40] = -0.0, vX[41] = 0.0, vX[42] = -0.0, vX[225] = std::nan("");
    // Fills output 0 with a series derived from vX and output 2 with the lengths, as inputs for
    // entry slots. Position 1 is left empty for the function under test.
    auto vState = [&](FakeFmaState& st) {
        st.vSeries = {vX, vLen, vDigits};
        for (int b = 0; b < kBars; ++b) st.vOut[0].vSetValue(b, vX[static_cast<size_t>(b)] * 3 - 1);
        for (int b = 0; b < kBars; ++b) st.vOut[2].vSetValue(b, vLen[static_cast<size_t>(b)]);
    };
    const std::vector<std::vector<TNode>> vArgLists = {
        {tRawSlot(0), N(1)}, {tRawSlot(0), N(2)}, {tRawSlot(0), N(7)}, {tRawSlot(0), N(500)},
        {tRawSlot(0), N(0)}, {tEntrySlot(0), N(5)}, {tRawSlot(0), tRawSlot(1)}, {tEntrySlot(0), tEntrySlot(2)},
        {tRawSlot(0), tRawSlot(2)}, {N(3.75), N(4)}, {tRawSlot(5), N(3)}, {N(2006), N(7), N(1), N(9), N(30)},
    };
    // Compares bits, because == would call 0.0 and -0.0 equal and a NaN different from itself.
    auto bSameBits = [](const double* a, const double* b, size_t n) { return std::memcmp(a, b, n * sizeof(double)) == 0; };
    std::vector<int32_t> vIndexes(kBars);
    for (int b = 0; b < kBars; ++b) vIndexes[static_cast<size_t>(b)] = b;
    // Goes through the codes from "max", 1, to "time", 31, including combinations a function may
    // refuse; then both ways have to refuse alike.
    for (int c = 1; c <= 31; ++c)
        for (const auto& args : vArgLists)
            for (int iSplit : {kBars, 1, 97}) {
                TFmaEntry e;
                e.iKind = kEntryUtl;
                e.iCode = c;
                for (size_t k = 0; k < args.size(); ++k) e.tRef.atArgs[k] = args[k];
                FakeFmaState one, all;
                vState(one);
                vState(all);
                // The slot numbered 5 in one argument list needs six series to exist; the added
                // ones are empty.
                one.vSeries.resize(6), all.vSeries.resize(6);  // series 5: empty
                bool bOne = true;
                // The call stands before bOne, so a failed bar does not stop the later bars from
                // being run.
                for (int b = 0; b < kBars; ++b) bOne = bUtlExecute(&e, &one, 1, b, b) && bOne;
                // With a split of 240 the second call covers no bars and must change nothing; with
                // 1 or 97 it has to pick up the working values where the first call stopped.
                const bool bAll = bUtlExecuteAcross(&e, &all, 1, 0, iSplit, vIndexes.data()) &&
                                  bUtlExecuteAcross(&e, &all, 1, iSplit, kBars - iSplit, vIndexes.data() + iSplit);
                const TOneData &a = one.vOut[1], &r = all.vOut[1];
                const std::string sWhat = "code " + std::to_string(c) + " args " + std::to_string(&args - &vArgLists[0]) +
                                          " split " + std::to_string(iSplit);
                EXPECT_EQ(bOne, bAll) << sWhat;
                ASSERT_EQ(a.Data.size(), r.Data.size()) << sWhat;
                EXPECT_EQ(a.AssignBeginIndex, r.AssignBeginIndex) << sWhat;
                EXPECT_TRUE(bSameBits(a.Data.data(), r.Data.data(), a.Data.size())) << sWhat;
                EXPECT_TRUE(bSameBits(a.TempData, r.TempData, 6)) << sWhat;
            }
}

// A state that cannot give a series where it lies is read bar by bar.
TEST(UtlLibrary, ARangeOverASeriesReadOnlyBarByBar) {
    FakeFmaState one, all;
    one.vSeries = all.vSeries = {kCloses};
    all.bColumns = false;
    const TFmaEntry e = tUtl("average", {tRawSlot(0), N(3)});
    const std::vector<int32_t> vIndexes = {0, 1, 2, 3, 4, 5, 6, 7};
    for (int b = 0; b < 8; ++b) ASSERT_TRUE(bUtlExecute(&e, &one, 1, b, b));
    ASSERT_TRUE(bUtlExecuteAcross(&e, &all, 1, 0, 8, vIndexes.data()));
    EXPECT_EQ(one.vOut[1].Data, all.vOut[1].Data);
    TFmaEntry bad;
    // The range call refuses an entry without a function code, as the single call does.
    EXPECT_FALSE(bUtlExecuteAcross(&bad, &all, 1, 0, 8, vIndexes.data()));
}
