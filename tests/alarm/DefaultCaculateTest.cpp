/*
 * Feeds made-up quotes to the calculator of the built-in alarm conditions and checks which of them
 * fire. A condition names its test and carries one threshold; the calculator refreshes the view,
 * reads the quotes as integers, scales prices by the number of decimals and compares. A table of
 * rows covers the arithmetic of the tests, and two further tests cover malformed conditions and
 * the list of names. Calculator and view are made anew for every row, so no row affects another.
 */
#include "alarm/DefaultCaculate.h"

#include "alarm/AlarmSettings.h"

#include "support/TraceCapture.h"
#include "support/AlarmFakeView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace N_Alarm;

// Builds a condition that is routed by its DecFile marker to the built-in tests, where DecCondID
// picks one by name. The argument list is taken as given, so a test can also pass none or two
// where exactly one is required.
T_AlarmCondition tBuiltIn(const std::string& sName, std::vector<double> vArgs) {
    T_AlarmCondition c;
    c.DecFile = "Default_Condition";
    c.DecCondID = sName;
    c.Argument = std::move(vArgs);
    return c;
}

// Quote values by id, two decimals unless a row says otherwise.
struct T_BuiltInRow {
    const char* pszName;
    // Given in the unit of the test: a price, a percentage or a volume. Prices in mValues are
    // unscaled integers, so a threshold of 12.34 is met by 1234 with two decimals or by 12340 with
    // three.
    double dThreshold;
    T_RealTimeValues mValues;
    bool bFires;
    // Printed when the row fails, with the sum that leads to the expected result.
    const char* pszWhy;
};

class AlarmBuiltIn : public ::testing::TestWithParam<T_BuiltInRow> {};

// In the change rows D and T are compared with their signs: 漲跌高於 needs D >= T and 漲跌低於 needs D <=
// T, and neither fires when D or T is 0. So with T = -1 the first fires at D = -0.5 but not at
// -1.5, and with T = 2 the second fires on any fall and on a rise up to 2. A last price of 0 means
// no trade, not a fall to zero.
TEST_P(AlarmBuiltIn, FiresAsTheArithmeticSays) {
    const T_BuiltInRow& r = GetParam();
    C_AlarmFakeView v;
    v.m_mValues = r.mValues;
    if (!v.m_mValues.count(kRtDecimals)) v.m_mValues[kRtDecimals] = 2;
    C_DefaultCaculate calc;
    EXPECT_EQ(calc.bProcessDefaultCondition(tBuiltIn(r.pszName, {r.dThreshold}), &v), r.bFires) << r.pszWhy;
    // One refresh is expected of rows that cannot fire as well, such as those with a threshold of
    // 0 or NaN. The refresh therefore comes before the threshold is judged, and it must not be
    // repeated for each value read.
    EXPECT_EQ(v.m_iRefreshes, 1) << "every test reads the hub's values of the moment";
}

// Every ordered comparison with NaN is false, so a plain >= or <= does not fire. A test written
// the other way round, as "not below the threshold", would fire, and the NaN rows guard against
// that.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Each expectation worked out by hand: prices are value / 100.
const T_BuiltInRow kaBuiltInRows[] = {
    {"成交價高於", 12.34, {{kRtLast, 1234}}, true, "1234 reads 12.34"},
    {"成交價高於", 12.35, {{kRtLast, 1234}}, false, "12.34 < 12.35"},
    {"成交價高於", -1, {{kRtLast, 0}}, false, "no trade"},
    {"成交價低於", 12, {{kRtLast, 1200}}, true, "12 <= 12"},
    {"成交價低於", 12, {{kRtLast, 1201}}, false, "12.01 > 12"},
    {"委買價高於", 10, {{kRtBid, 1000}}, true, "10 >= 10"},
    {"委買價高於", -5, {{kRtBid, 0}}, false, "no bid"},
    {"委買價低於", 10, {{kRtBid, 999}}, true, "9.99 <= 10"},
    {"委買價低於", 10, {{kRtBid, 0}}, false, "no bid"},
    {"委賣價高於", 20, {{kRtAsk, 2000}}, true, "20 >= 20"},
    {"委賣價低於", 20, {{kRtAsk, 2001}}, false, "20.01 > 20"},
    {"最高價高於", 600, {{kRtHigh, 60100}}, true, "601 >= 600"},
    {"最低價低於", 590, {{kRtLow, 59400}}, false, "594 > 590"},
    {"成交價高於", 12.34, {{kRtLast, 12340}, {kRtDecimals, 3}}, true, "three decimals: 12.34"},
    // Change, D = (last - reference) / 100.
    {"漲跌高於", 0, {{kRtLast, 1100}, {kRtReference, 1000}}, false, "T = 0 never"},
    {"漲跌高於", -1, {{kRtLast, 1001}, {kRtReference, 1000}}, true, "T < 0: any rise"},
    {"漲跌高於", -1, {{kRtLast, 950}, {kRtReference, 1000}}, true, "T < 0: D = -0.5 >= -1"},
    {"漲跌高於", -1, {{kRtLast, 900}, {kRtReference, 1000}}, true, "T < 0: D = -1 >= -1"},
    {"漲跌高於", -1, {{kRtLast, 850}, {kRtReference, 1000}}, false, "T < 0: D = -1.5 < -1"},
    {"漲跌高於", 2, {{kRtLast, 1100}, {kRtReference, 1000}}, false, "D = 1 < 2"},
    {"漲跌高於", 2, {{kRtLast, 1200}, {kRtReference, 1000}}, true, "D = 2"},
    {"漲跌高於", 2, {{kRtLast, 700}, {kRtReference, 1000}}, false, "T > 0 takes no fall"},
    {"漲跌低於", 2, {{kRtLast, 500}, {kRtReference, 1000}}, true, "T > 0: any fall"},
    {"漲跌低於", 2, {{kRtLast, 1150}, {kRtReference, 1000}}, true, "T > 0: rise 1.5 <= 2"},
    {"漲跌低於", 2, {{kRtLast, 1200}, {kRtReference, 1000}}, true, "T > 0: rise 2 <= 2"},
    {"漲跌低於", 2, {{kRtLast, 1300}, {kRtReference, 1000}}, false, "T > 0: rise 3 > 2"},
    {"漲跌低於", 2, {{kRtLast, 1000}, {kRtReference, 1000}}, false, "D = 0 never"},
    {"漲跌低於", -1, {{kRtLast, 950}, {kRtReference, 1000}}, false, "T < 0: D = -0.5 > -1"},
    {"漲跌低於", -1, {{kRtLast, 850}, {kRtReference, 1000}}, true, "T < 0: D = -1.5 <= -1"},
    {"漲跌低於", -1, {{kRtLast, 1100}, {kRtReference, 1000}}, false, "T < 0 takes no rise"},
    {"漲跌低於", 0, {{kRtLast, 500}, {kRtReference, 1000}}, false, "T = 0 never"},
    {"漲跌高於", -1, {{kRtLast, 1000}, {kRtReference, 1000}}, false, "D = 0 never"},
    // Before the first trade there is no change at all.
    {"漲跌低於", 1, {{kRtLast, 0}, {kRtReference, 1000}}, false, "no trade yet is no fall"},
    {"漲跌高於", -20, {{kRtLast, 0}, {kRtReference, 1000}}, false, "no trade yet is no fall"},
    // Change in percent of the reference.
    {"漲跌幅高於", 3, {{kRtLast, 1031}, {kRtReference, 1000}}, true, "3.1% >= 3"},
    {"漲跌幅高於", 3, {{kRtLast, 1029}, {kRtReference, 1000}}, false, "2.9% < 3"},
    {"漲跌幅高於", -3, {{kRtLast, 980}, {kRtReference, 1000}}, true, "T < 0: -2% >= -3"},
    {"漲跌幅高於", 3, {{kRtLast, 1031}, {kRtReference, 0}}, false, "no reference"},
    {"漲跌幅高於", -3, {{kRtLast, 1000}, {kRtReference, 1000}}, false, "unchanged"},
    {"漲跌幅低於", -3, {{kRtLast, 960}, {kRtReference, 1000}}, true, "-4% <= -3"},
    {"漲跌幅低於", -3, {{kRtLast, 980}, {kRtReference, 1000}}, false, "-2% > -3"},
    {"漲跌幅低於", -3, {{kRtLast, 0}, {kRtReference, 1000}}, false, "no trade yet is no fall of 100%"},
    // Range in percent of the reference.
    {"振幅高於", 5, {{kRtHigh, 1050}, {kRtLow, 1000}, {kRtReference, 1000}}, true, "(10.5 - 10) / 10 = 5%"},
    {"振幅高於", 5, {{kRtHigh, 1049}, {kRtLow, 1000}, {kRtReference, 1000}}, false, "4.9%"},
    {"振幅高於", 0, {{kRtHigh, 1050}, {kRtLow, 1000}, {kRtReference, 1000}}, false, "T must be above 0"},
    {"振幅高於", 5, {{kRtHigh, 1050}, {kRtLow, 1000}, {kRtReference, 0}}, false, "no reference"},
    {"振幅高於", 5, {{kRtHigh, 1000}, {kRtLow, 1000}, {kRtReference, 10}}, false, "no range"},
    // Volumes against the threshold truncated.
    {"總量大於", 1000.9, {{kRtTotalVolume, 1000}}, true, "1000 >= trunc(1000.9)"},
    {"總量大於", 1000.9, {{kRtTotalVolume, 999}}, false, "999 < 1000"},
    {"總量大於", -5, {{kRtTotalVolume, 0}}, false, "no volume"},
    {"現量大於", 10, {{kRtCurrentVolume, 10}}, true, "10 >= 10"},
    {"委買量大於", 50, {{kRtBidVolume, 49}}, false, "49 < 50"},
    {"委賣量大於", 50, {{kRtAskVolume, 50}}, true, "50 >= 50"},
    {"總量大於", 1e30, {{kRtTotalVolume, 2000000000}}, false, "a threshold beyond every volume"},
    // Volume growth against yesterday, in percent.
    {"量增率大於", 150, {{kRtTotalVolume, 1500}, {kRtYesterdayVolume, 1000}}, true, "1.5 x yesterday"},
    {"量增率大於", 150, {{kRtTotalVolume, 1499}, {kRtYesterdayVolume, 1000}}, false, "149.9%"},
    {"量增率大於", 150, {{kRtTotalVolume, 1500}, {kRtYesterdayVolume, 0}}, false, "no yesterday"},
    {"量增率大於", 0, {{kRtTotalVolume, 1500}, {kRtYesterdayVolume, 1000}}, false, "T must be above 0"},
    // Outer against inner volume, in percent; no inner volume never divides.
    {"買賣氣大於", 200, {{kRtOuterVolume, 600}, {kRtInnerVolume, 300}}, true, "200%"},
    {"買賣氣大於", 200, {{kRtOuterVolume, 599}, {kRtInnerVolume, 300}}, false, "199.7%"},
    {"買賣氣大於", 200, {{kRtOuterVolume, 600}, {kRtInnerVolume, 0}}, false, "no inner volume"},
    {"買賣氣小於", 50, {{kRtOuterVolume, 100}, {kRtInnerVolume, 300}}, true, "33%"},
    {"買賣氣小於", 50, {{kRtOuterVolume, 600}, {kRtInnerVolume, 0}}, false, "no inner volume"},
    {"買賣氣小於", 50, {{kRtOuterVolume, 0}, {kRtInnerVolume, 300}}, false, "no outer volume"},
    // A threshold that is no number never fires.
    {"成交價高於", kNaN, {{kRtLast, 1234}}, false, "NaN"},
    {"漲跌低於", kNaN, {{kRtLast, 900}, {kRtReference, 1000}}, false, "NaN"},
    {"總量大於", kNaN, {{kRtTotalVolume, 1000}}, false, "NaN"},
    {"振幅高於", kNaN, {{kRtHigh, 1050}, {kRtLow, 1000}, {kRtReference, 1000}}, false, "NaN"},
    {"買賣氣大於", kNaN, {{kRtOuterVolume, 600}, {kRtInnerVolume, 300}}, false, "NaN"},
};

// Makes a separate test of each row above, so a failure points to one row. In the ratio rows the
// threshold is a share and not an increase: 1500 against 1000 yesterday counts as 150, and 600
// outer against 300 inner as 200. A divisor of 0 means no alarm, for the "greater" and the "less"
// test alike. Volume thresholds lose their fraction, so 1000.9 is met by 1000, and one as large as
// 1e30 must not be cast to an integer unchecked, since that conversion is undefined.
INSTANTIATE_TEST_SUITE_P(Rows, AlarmBuiltIn, ::testing::ValuesIn(kaBuiltInRows));

TEST(AlarmBuiltInEntry, MalformedConditionsNeverFire) {
    C_AlarmFakeView v;
    v.m_mValues = {{kRtDecimals, 2}, {kRtLast, 1234}};
    C_DefaultCaculate calc;
    // The control case: 12.34 is above 10, so view and condition are in order. Each refusal that
    // follows then comes from the one thing changed.
    EXPECT_TRUE(calc.bProcessDefaultCondition(tBuiltIn("成交價高於", {10}), &v));
    EXPECT_FALSE(calc.bProcessDefaultCondition(tBuiltIn("成交價高高", {10}), &v)) << "not in the table";
    EXPECT_FALSE(calc.bProcessDefaultCondition(tBuiltIn("成交價高於", {}), &v)) << "no argument";
    EXPECT_FALSE(calc.bProcessDefaultCondition(tBuiltIn("成交價高於", {10, 11}), &v)) << "two arguments";
    T_AlarmCondition c = tBuiltIn("成交價高於", {10});
    // The name and argument still match a built-in test; the file alone must keep the condition
    // away from it.
    c.DecFile = "my.dec";
    EXPECT_FALSE(calc.bProcessDefaultCondition(c, &v)) << "neither built-in nor trend line";
    EXPECT_FALSE(calc.bProcessDefaultCondition(tBuiltIn("成交價高於", {10}), nullptr));
    v.m_bValid = false;
    EXPECT_FALSE(calc.bProcessDefaultCondition(tBuiltIn("成交價高於", {10}), &v)) << "unbound view";
    // Each flag is set back before the next check; otherwise the later calls would fail for the
    // earlier reason and prove nothing.
    v.m_bValid = true;
    v.m_bRefreshOk = false;
    EXPECT_FALSE(calc.bProcessDefaultCondition(tBuiltIn("成交價高於", {10}), &v)) << "a failed refresh";
    v.m_bRefreshOk = true;
    // These calls go straight to a test by index, past the lookup by name and its checks. The
    // function must therefore refuse an unknown index and an empty argument list by itself, before
    // it reads the first argument.
    EXPECT_FALSE(calc.bProcessOneDefaultCondition(21, tBuiltIn("成交價高於", {10}), &v));
    EXPECT_FALSE(calc.bProcessOneDefaultCondition(4, tBuiltIn("成交價高於", {}), &v)) << "read outside no list";
    // The capture starts just before the call with -3, so the line checked below can only come
    // from that call.
    C_TraceCapture trace;
    EXPECT_FALSE(calc.bProcessOneDefaultCondition(-3, tBuiltIn("成交價高於", {10}), &v));
    EXPECT_TRUE(trace.bHasLineStarting("[C_DefaultCaculate] bProcessOneDefaultCondition(-3) 漏加運算條件"));
}

TEST(AlarmBuiltInEntry, NamesOfTheTable) {
    // The old entry must be cleared, or the list would hold 21 names and begin with "stale".
    std::vector<std::string> v = {"stale"};
    C_DefaultCaculate::vGetDefaultConditionNames(v);
    ASSERT_EQ(v.size(), 20u);
    EXPECT_EQ(v.front(), "委買價高於");
    // A name from the middle pins the order of the list, which its size and two ends alone would
    // not.
    EXPECT_EQ(v[8], "漲跌高於");
    EXPECT_EQ(v.back(), "委賣量大於");
    EXPECT_EQ(std::count(v.begin(), v.end(), std::string("趨勢線")), 0) << "the trend line is not offered";
    for (const std::string& s : v) EXPECT_TRUE(C_DefaultCaculate::bIsDefaultCondition(s)) << s;
    // The trend line counts as a default condition although the list leaves it out, so the list
    // cannot stand in for this check. The match is on the whole name: the shortened 趨勢 is refused,
    // and so is an empty name.
    EXPECT_TRUE(C_DefaultCaculate::bIsDefaultCondition("趨勢線"));
    EXPECT_FALSE(C_DefaultCaculate::bIsDefaultCondition("趨勢"));
    EXPECT_FALSE(C_DefaultCaculate::bIsDefaultCondition(""));
}

}  // namespace
