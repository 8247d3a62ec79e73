// The raw-data interface over a fake data source: registration, the
// alignment of several periods on the base series, the aligned and direct
// reads, the bar search, trims, refreshes and the stream form.
#include "formula/data/RawDataInterface.h"

#include "support/SameOutputs.h"
#include "formula/ExecData.h"
#include "formula/FmaBuilder.h"
#include "formula/FmaCompiler.h"
#include "formula/Template.h"
#include "foundation/FolderUtil.h"
#include "platform/WinPath.h"
#include "shell/ShellTrace.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace N_FormulaData;
using N_User_RW_Interface::IRawData;

// Times and values run in parallel. A time is a day number for day and longer periods and a count
// of minutes for minute periods.
struct T_FakeBars {
    std::vector<int32_t> vTimes;
    std::vector<double> vValues;
};

// Gives series i the bars vBars[i]; a refresh appends vPending[i].
class C_FakeRawSource : public I_RawDataSource {
public:
    // Both lists are matched to the series by position, so a test must fill them in the order in
    // which it registers its series.
    std::vector<T_FakeBars> vBars, vPending;
    int iLoads = 0;
    // Assigns the bars and does not append them, so a second load gives the same series again.
    // Series beyond the end of vBars are left as they were.
    void vLoadAll(std::vector<T_RawSeries>& v) override {
        ++iLoads;
        for (size_t i = 0; i < v.size() && i < vBars.size(); ++i) {
            v[i].vTimes = vBars[i].vTimes;
            v[i].vValues = vBars[i].vValues;
            // An empty series gets -1, the value for no history bar.
            v[i].tHead.iLastHistoryBar = static_cast<int32_t>(vBars[i].vValues.size()) - 1;
        }
    }
    // The series is matched by its stock code and not by its position: any pending bars count as
    // news for every 2330 series.
    bool bHasNewRealTime(const T_RawSeries& r) override {
        for (const auto& p : vPending)
            if (!p.vTimes.empty() && std::strcmp(r.tHead.szStockID, "2330") == 0) return true;
        return false;
    }
    // Appends behind the held bars and leaves iLastHistoryBar alone, so live bars stay
    // distinguishable from the loaded history.
    void vRefreshSeries(std::vector<T_RawSeries>& v) override {
        for (size_t i = 0; i < v.size() && i < vPending.size(); ++i) {
            v[i].vTimes.insert(v[i].vTimes.end(), vPending[i].vTimes.begin(), vPending[i].vTimes.end());
            v[i].vValues.insert(v[i].vValues.end(), vPending[i].vValues.begin(), vPending[i].vValues.end());
        }
        // Pending bars are used up by one refresh. Left in place, they would be appended again and
        // bHasNewRealTime would keep answering true.
        vPending.clear();
    }
};

constexpr int32_t kDay0 = 20000;  // Friday 2024-10-04
// Minutes since the same day 0 that the day numbers use, so dividing by 1440 gives the day back:
// 20000 at 09:01 is 28800541.
int32_t iMinute(int32_t iDay, int iHour, int iMin) { return iDay * 1440 + iHour * 60 + iMin; }

// The interface owns the source, and pSource is a second, non-owning way to it. It must be
// declared before o, because members are initialised in that order and o is built from it.
struct Fixture {
    C_FakeRawSource* pSource;
    I_RawDataInterface o;
    Fixture() : pSource(new C_FakeRawSource), o(std::unique_ptr<I_RawDataSource>(pSource)) {}
};

// Two day series (C and V) and a one-minute close as the base.
void vDayDayMinute(Fixture& f) {
    // Day 20002 has a minute bar but no day bar, and the first minute bar lies before the first
    // day bar. The mapping tests rest on these two gaps.
    f.pSource->vBars = {
        {{kDay0, kDay0 + 1, kDay0 + 3}, {10, 11, 13}},
        {{kDay0, kDay0 + 1, kDay0 + 3}, {100, 110, 130}},
        {{iMinute(kDay0 - 1, 9, 1), iMinute(kDay0, 9, 1), iMinute(kDay0, 13, 30), iMinute(kDay0 + 2, 9, 1),
          iMinute(kDay0 + 3, 9, 5), iMinute(kDay0 + 4, 9, 1)},
         {1, 2, 3, 4, 5, 6}},
    };
    // The ASSERT macros leave this helper and not the calling test, which is why it returns void.
    ASSERT_TRUE(f.o.bAddSeries("2330", "C", PERIOD_DAY, 1, nullptr));
    ASSERT_TRUE(f.o.bAddSeries("2330", "V", PERIOD_DAY, 1, nullptr));
    ASSERT_TRUE(f.o.bAddSeries("2330", "C", PERIOD_MIN1, 1, nullptr));
    ASSERT_TRUE(f.o.bLoad());
}

TEST(RawDataInterface, RegistrationRefusesKindsAndNamesOutsideTheTable) {
    // Period kinds 1 and 7 pass while 0 and 8 are refused, and field names match in either case.
    // 0x10003 passes as well; its low 16 bits are 3.
    struct Case {
        const char* pszField;
        int32_t iKind;
        bool bAdded;
    } cases[] = {
        {"C", 3, true},         {"c", 3, true},        {"JP_FC", 3, true},    {"C", 0, false},
        {"C", 8, false},        {"C", 7, true},        {"C", 1, true},        {"HOTPRICE", 3, false},
        {"hotprice", 1, false}, {"NOSUCH", 3, false},  {"", 3, false},        {"C", 0x10003, true},
    };
    for (const auto& c : cases) {
        // A new interface for each row keeps the count at 0 or 1, so a refused request must leave
        // no series behind.
        Fixture f;
        EXPECT_EQ(f.o.bAddSeries("2330", c.pszField, c.iKind, 1, nullptr), c.bAdded) << c.pszField << " " << c.iKind;
        EXPECT_EQ(f.o.iSeriesCount(), c.bAdded ? 1 : 0);
    }
}

TEST(RawDataInterface, RegistrationKeepsEightParametersAndAMultiplierOfAtLeastOne) {
    Fixture f;
    const std::vector<double> twelve = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const std::vector<double> two = {7, 9};
    ASSERT_TRUE(f.o.bAddSeries("2330", "c", PERIOD_DAY, 0, &twelve));
    ASSERT_TRUE(f.o.bAddSeries("2330", "c", PERIOD_DAY, 0, &two));
    const auto& v = f.o.rList().vSeries;
    ASSERT_EQ(v.size(), 2u);  // the same request twice gives two series
    // Of twelve parameters the first eight are kept, and a shorter list is filled up with zeros.
    // The vector therefore has eight elements whatever the caller gave.
    EXPECT_EQ(v[0].vParameters, (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(v[1].vParameters, (std::vector<double>{7, 9, 0, 0, 0, 0, 0, 0}));
    // The requested multiplier was 0 and is raised to 1.
    EXPECT_EQ(v[0].tHead.wMultiplier, 1);
    EXPECT_EQ(v[0].tHead.wFieldCode, 1);
    // The name keeps the case it was given in, although the lookup ignores case.
    EXPECT_STREQ(v[0].tHead.szFieldName, "c");
    EXPECT_TRUE(v[0].vValues.empty());  // nothing is loaded
}

TEST(RawDataInterface, DayDayMinuteGivesTwoAxesOnTheMinuteBase) {
    Fixture f;
    vDayDayMinute(f);
    // Series with the same period kind and multiplier share one axis, so the two day series and
    // the minute series make two axes and not three.
    EXPECT_EQ(f.o.iPeriodCount(), 2);
    EXPECT_EQ(f.o.rList().vAxes[0].nPeriodKind, PERIOD_DAY);
    EXPECT_EQ(f.o.rList().vAxes[1].nPeriodKind, PERIOD_MIN1);
    // The finest period becomes the base, here series 2. Its six bars number the positions at
    // which the others are read.
    EXPECT_EQ(f.o.rIndex().iBaseSeries, 2);
    EXPECT_EQ(f.o.iLastBar(), 5);
    EXPECT_EQ(f.o.iLastHistoryBar(), 5);
    EXPECT_EQ(f.o.iLastBarOf(PERIOD_DAY, 1), 2);
    // A period no series was registered for has no axis and answers -1.
    EXPECT_EQ(f.o.iLastBarOf(PERIOD_WEEK, 1), -1);
    // Each minute maps to the day of the same or the last earlier day.
    const int32_t expectedDay[] = {-1, 0, 0, 1, 2, 2};
    const double expectedClose[] = {0.0, 10, 10, 11, 13, 13};
    // One bar back is counted on the day axis and not on the minute one. Base bar 3 maps to day
    // bar 1, so one back is day bar 0 with 100; base bars 1 and 2 map to day bar 0, which has no
    // earlier bar, and read 0.0.
    const double expectedVolumeBack1[] = {0.0, 0.0, 0.0, 100, 110, 110};
    for (int b = 0; b < 6; ++b) {
        EXPECT_EQ(f.o.iMapToPeriod(PERIOD_DAY, 1, b), expectedDay[b]) << b;
        EXPECT_EQ(f.o.iMapToSeries(0, b), expectedDay[b]) << b;
        EXPECT_EQ(f.o.iMapToSeries(2, b), b);
        EXPECT_EQ(*f.o.pValueAligned(0, b, 0), expectedClose[b]) << b;
        EXPECT_EQ(*f.o.pValueAligned(1, b, 1), expectedVolumeBack1[b]) << b;
        EXPECT_EQ(*f.o.pValueAligned(2, b, 0), b + 1);
    }
    // A read without a value still returns a pointer that can be dereferenced, to 0.0, so callers
    // need no null test.
    EXPECT_EQ(*f.o.pValueAligned(0, 6, 0), 0.0);   // past the map
    EXPECT_EQ(*f.o.pValueAligned(3, 1, 0), 0.0);   // no such series
    // The multiplier is part of an axis' identity: a day axis of 1 does not answer for 2.
    EXPECT_EQ(f.o.iMapToPeriod(PERIOD_DAY, 2, 1), -1);
}

TEST(RawDataInterface, WeekAndMonthAxesMapByTheirKeys) {
    Fixture f;
    // Weeks run Sunday to Saturday: 20002 and 20009 are Sundays.
    f.pSource->vBars = {
        {{kDay0 + 3, kDay0 + 10}, {1, 2}},
        {{kDay0 - 5, kDay0, kDay0 + 1, kDay0 + 4, kDay0 + 5, kDay0 + 12}, {1, 2, 3, 4, 5, 6}},
    };
    ASSERT_TRUE(f.o.bAddSeries("2330", "C", PERIOD_WEEK, 1, nullptr));
    ASSERT_TRUE(f.o.bAddSeries("2330", "C", PERIOD_DAY, 1, nullptr));
    ASSERT_TRUE(f.o.bLoad());
    // The weekly bar dated 20003 covers 20002 to 20008, so days 20004 and 20005 map to it and the
    // three earlier days to nothing. Day 20012 lies in the week from 20009, that of the second
    // bar, 20010.
    const int32_t expected[] = {-1, -1, -1, 0, 0, 1};
    for (int b = 0; b < 6; ++b) EXPECT_EQ(f.o.iMapToPeriod(PERIOD_WEEK, 1, b), expected[b]) << b;
}

// The bars back are taken off first and the result is then limited to the last bar. Bar 9 with 8
// back is bar 1 and reads 11; limiting first would go from 2 to -6 and read 0.0. Bar 9 with 0 back
// reads the last value, 13.
TEST(RawDataInterface, ValueAtCountsFromTheFirstBarHeld) {
    Fixture f;
    vDayDayMinute(f);
    struct Case {
        int32_t iSeries, iBar, iBack;
        double d;
    } cases[] = {
        {0, 0, 0, 10}, {0, 2, 1, 11}, {0, 1, 2, 0.0}, {0, 9, 0, 13}, {0, 9, 8, 11}, {5, 0, 0, 0.0}, {-1, 0, 0, 0.0},
    };
    for (const auto& c : cases) EXPECT_EQ(*f.o.pValueAt(c.iSeries, c.iBar, c.iBack), c.d) << c.iBar << " " << c.iBack;
    // After dropping two bars, bar 2 is the first held and bar 1 has no value.
    ASSERT_TRUE(f.o.bTrim({2, 0, 0}));
    // Bar numbers do not move with a trim: bar 2 is still bar 2, though its value now sits at the
    // front of the vector.
    EXPECT_EQ(*f.o.pValueAt(0, 2, 0), 13);
    EXPECT_EQ(*f.o.pValueAt(0, 1, 0), 0.0);
}

TEST(RawDataInterface, FindBarByPeriodAndMultiplier) {
    // The key is in minutes and is brought to the unit of the series' period before the search. A
    // key at 10:00 on day 20001 becomes 20001, which lies between bars 20000 and 20002: multiplier
    // 1 needs an equal day and gives -1, multiplier 2 takes the later bar, 1. Among five-minute
    // bars the later bar counts only within the same day; otherwise the earlier one is taken.
    struct Case {
        int32_t iKind, iMult;
        std::vector<int32_t> vTimes;
        int64_t llKey;
        int32_t iBar;
    } cases[] = {
        // five minutes: between two bars of a day, the later one
        {PERIOD_MIN5, 1, {iMinute(kDay0, 9, 5), iMinute(kDay0, 9, 10)}, iMinute(kDay0, 9, 7), 1},
        {PERIOD_MIN5, 1, {iMinute(kDay0, 9, 5), iMinute(kDay0, 9, 10)}, iMinute(kDay0, 9, 10), 1},
        {PERIOD_MIN5, 1, {iMinute(kDay0, 9, 5), iMinute(kDay0 + 1, 9, 5)}, iMinute(kDay0, 13, 0), 0},
        {PERIOD_MIN5, 1, {iMinute(kDay0, 9, 5)}, iMinute(kDay0, 9, 0), -1},
        // a day without a bar of its own
        {PERIOD_DAY, 1, {kDay0, kDay0 + 2}, iMinute(kDay0 + 1, 10, 0), -1},
        {PERIOD_DAY, 2, {kDay0, kDay0 + 2}, iMinute(kDay0 + 1, 10, 0), 1},
        {PERIOD_DAY, 1, {kDay0, kDay0 + 2}, iMinute(kDay0 + 2, 10, 0), 1},
        // after the last bar, whatever the multiplier
        {PERIOD_DAY, 1, {kDay0, kDay0 + 2}, iMinute(kDay0 + 9, 10, 0), 1},
        {PERIOD_MIN5, 3, {iMinute(kDay0, 9, 5), iMinute(kDay0, 9, 10)}, iMinute(kDay0 + 1, 9, 0), 1},
        // a week key between two weekly bars of multiplier 1 finds the later week only when equal
        {PERIOD_WEEK, 1, {kDay0 + 3, kDay0 + 17}, iMinute(kDay0 + 4, 9, 0), 0},
        {PERIOD_WEEK, 1, {kDay0 + 3, kDay0 + 17}, iMinute(kDay0 + 10, 9, 0), -1},
        {PERIOD_MONTH, 1, {kDay0, kDay0 + 40}, iMinute(kDay0 + 2, 9, 0), 0},
        {PERIOD_DAY, 1, {}, iMinute(kDay0, 9, 0), -1},
    };
    for (const auto& c : cases) {
        Fixture f;
        // Only the times matter to the search, so the values are filled with 1.0 to the same
        // length.
        f.pSource->vBars = {{c.vTimes, std::vector<double>(c.vTimes.size(), 1.0)}};
        ASSERT_TRUE(f.o.bAddSeries("2330", "C", c.iKind, c.iMult, nullptr));
        f.o.bLoad();
        EXPECT_EQ(f.o.iFindBar(0, c.llKey), c.iBar) << c.iKind << " " << c.iMult << " " << c.llKey;
        // The search by period and multiplier has to find the same bar as the search by series
        // number.
        EXPECT_EQ(f.o.iFindBarOf(c.iKind, c.iMult, c.llKey), c.iBar);
    }
}

TEST(RawDataInterface, FindBarTracesTheSearchedTimeAndOnlyIt) {
    Fixture f;
    f.pSource->vBars = {{{kDay0, kDay0 + 2}, {1, 2}}};
    ASSERT_TRUE(f.o.bAddSeries("2330", "C", PERIOD_DAY, 1, nullptr));
    ASSERT_TRUE(f.o.bLoad());
    std::vector<std::string> lines;
    // The observer holds a reference to lines, so it must be taken out again before lines goes out
    // of scope.
    vSetShellTraceObserver([&](const std::string& s) { lines.push_back(s); });
    f.o.iFindBar(0, iMinute(kDay0 + 1, 9, 0));
    f.o.iFindBarOf(PERIOD_DAY, 1, iMinute(kDay0 + 1, 9, 0));
    vSetShellTraceObserver({});
    // The size is tested before lines[0] is read. The exact count further down also covers the
    // second search, iFindBarOf, which must add no line.
    ASSERT_GE(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Search_time[20001] [20000]"), std::string::npos) << lines[0];
    // The scan looks at 20002 and 20000; the second search writes nothing.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[1].find("[20002]"), std::string::npos);
    EXPECT_NE(lines[2].find("[20000]"), std::string::npos);
}

TEST(RawDataInterface, TrimDropsLeadingBarsAndShiftsTheBase) {
    Fixture f;
    vDayDayMinute(f);
    // One count short: refused, nothing changes.
    EXPECT_FALSE(f.o.bTrim({1, 1}));
    EXPECT_EQ(f.o.rList().vSeries[2].vValues.size(), 6u);
    EXPECT_EQ(f.o.rIndex().iFirstBaseBar, 0);

    ASSERT_TRUE(f.o.bTrim({1, 0, 2}));
    EXPECT_EQ(f.o.rList().vSeries[0].vValues, (std::vector<double>{11, 13}));
    // The number of dropped bars is kept, and readers take it off a bar number to find the place
    // in the vector: bar 1 now sits at index 0.
    EXPECT_EQ(f.o.rList().vSeries[0].tHead.iFirstBarHeld, 1);
    EXPECT_EQ(f.o.rList().vSeries[2].vTimes.size(), 4u);
    EXPECT_EQ(f.o.rIndex().iFirstBaseBar, 2);
    EXPECT_EQ(f.o.iMapToPeriod(PERIOD_DAY, 1, 1), -1);  // below the first base bar
    // Base bar 2 maps to day 0, now below the day axis' trim entry.
    EXPECT_EQ(f.o.iMapToPeriod(PERIOD_DAY, 1, 2), -1);
    // The maps keep the numbers from before the trim. Base bar 3 still maps to day bar 1, whose
    // value 11 is now the first one held.
    EXPECT_EQ(f.o.iMapToPeriod(PERIOD_DAY, 1, 3), 1);
    EXPECT_EQ(*f.o.pValueAligned(0, 3, 0), 11);
    EXPECT_EQ(*f.o.pValueAligned(0, 4, 0), 13);
    EXPECT_EQ(*f.o.pValueAligned(2, 5, 0), 6);
    // The last bar is counted from the start of the history: 2 dropped plus 4 held, less one, is
    // still 5.
    EXPECT_EQ(f.o.iLastBar(), 5);

    // A count at or above the values empties the series.
    ASSERT_TRUE(f.o.bTrim({0, 9, 0}));
    EXPECT_TRUE(f.o.rList().vSeries[1].vValues.empty());
    EXPECT_TRUE(f.o.rList().vSeries[1].vTimes.empty());
}

TEST(RawDataInterface, TrimOfMinusOneLeavesTheSeriesAndTheMaps) {
    Fixture f;
    vDayDayMinute(f);
    // -1 means no trim for that series, and it must not reach iFirstBarHeld or iFirstBaseBar,
    // where it would shift every later read by one.
    ASSERT_TRUE(f.o.bTrim({-1, -1, -1}));
    EXPECT_EQ(f.o.rList().vSeries[0].vValues.size(), 3u);
    EXPECT_EQ(f.o.rList().vSeries[0].tHead.iFirstBarHeld, 0);
    EXPECT_EQ(f.o.rIndex().iFirstBaseBar, 0);
    for (int b = 0; b < 6; ++b) EXPECT_EQ(*f.o.pValueAligned(2, b, 0), b + 1) << b;
    EXPECT_EQ(*f.o.pValueAligned(0, 3, 0), 11);
    EXPECT_EQ(*f.o.pValueAt(0, 0, 0), 10);
}

TEST(RawDataInterface, ASecondLoadWithoutClearingStillMaps) {
    Fixture f;
    vDayDayMinute(f);
    ASSERT_TRUE(f.o.bLoad());
    // Loading again has to rebuild the trim entries and axes and not add to them: three entries
    // and two axes, as after the first load.
    EXPECT_EQ(f.o.rIndex().vTrim.size(), 3u);
    EXPECT_EQ(f.o.iPeriodCount(), 2);
    EXPECT_EQ(*f.o.pValueAligned(0, 3, 0), 11);
    EXPECT_EQ(f.o.iMapToSeries(0, 4), 2);
    EXPECT_EQ(f.pSource->iLoads, 2);
}

TEST(RawDataInterface, RefreshMergesLiveBarsAndKeepsTheNumbering) {
    Fixture f;
    vDayDayMinute(f);
    // Trimming first means that the merge has to continue the numbering from bars 2 to 5, although
    // each vector starts at index 0.
    ASSERT_TRUE(f.o.bTrim({2, 2, 2}));
    EXPECT_FALSE(f.o.bAnyNewData());
    f.pSource->vPending = {{{kDay0 + 4}, {14}}, {{kDay0 + 4}, {140}}, {{iMinute(kDay0 + 4, 9, 2)}, {7}}};
    EXPECT_TRUE(f.o.bAnyNewData());
    ASSERT_TRUE(f.o.bRefreshAll());
    // The appended minute bar is number 6: two dropped and five held, less one.
    EXPECT_EQ(f.o.iLastBar(), 6);
    EXPECT_EQ(*f.o.pValueAligned(2, 6, 0), 7);
    EXPECT_EQ(*f.o.pValueAligned(0, 6, 0), 14);
    // The refresh maps old base bars anew. Base bar 5 lies on day 20004, which had no day bar
    // before and mapped to day bar 2; now it maps to day bar 3, and one back reads 13.
    EXPECT_EQ(*f.o.pValueAligned(0, 5, 1), 13);
}

TEST(RawDataInterface, DatesAndTimesFollowTheBaseBars) {
    Fixture f;
    f.pSource->vBars = {
        {{kDay0, kDay0 + 1}, {10, 11}},
        {{iMinute(kDay0, 9, 1), iMinute(kDay0 + 1, 13, 30)}, {1, 2}},
    };
    ASSERT_TRUE(f.o.bAddSeries("2330", "C", PERIOD_DAY, 1, nullptr));
    ASSERT_TRUE(f.o.bAddSeries("2330", "C", PERIOD_MIN1, 1, nullptr));
    ASSERT_TRUE(f.o.bLoad());
    // Dates are given in minutes at midnight for day and minute series alike. A minute series
    // splits into this part and the minute of the day, 541 for 09:01, and the two add up to
    // vDateTimes.
    EXPECT_EQ(f.o.vDates(1), (std::vector<int32_t>{kDay0 * 1440, (kDay0 + 1) * 1440}));
    EXPECT_EQ(f.o.vTimesOfDay(1), (std::vector<int32_t>{541, 810}));
    EXPECT_EQ(f.o.vDateTimes(1), (std::vector<int32_t>{iMinute(kDay0, 9, 1), iMinute(kDay0 + 1, 13, 30)}));
    EXPECT_EQ(f.o.vDates(0), (std::vector<int32_t>{kDay0 * 1440, (kDay0 + 1) * 1440}));
    EXPECT_EQ(f.o.vTimesOfDay(0), (std::vector<int32_t>{0, 0}));
    EXPECT_TRUE(f.o.vDates(7).empty());
    // Days whose minutes pass the 32-bit count give no dates, never wrapped ones.
    Fixture g;
    // INT32_MAX / 1440 is 1491308, and one day more makes 2147484960 minutes, just past the 32-bit
    // limit of 2147483647.
    g.pSource->vBars = {{{kDay0, INT32_MAX / 1440 + 1}, {10, 11}}};
    ASSERT_TRUE(g.o.bAddSeries("2330", "C", PERIOD_DAY, 1, nullptr));
    ASSERT_TRUE(g.o.bLoad());
    // One day that does not fit empties the whole result, including the first day, which would
    // have fitted. The times of day need no such product and are still given.
    EXPECT_TRUE(g.o.vDates(0).empty());
    EXPECT_TRUE(g.o.vDateTimes(0).empty());
    EXPECT_EQ(g.o.vTimesOfDay(0), (std::vector<int32_t>{0, 0}));
}

// Writes through the base interface into a string that holds raw bytes, zeros among them, so its
// length must come from size().
std::string sWritten(IRawData& o) {
    std::ostringstream os;
    o.Write(os);
    return os.str();
}

TEST(RawDataInterface, StreamLayoutAndRoundTrip) {
    Fixture f;
    vDayDayMinute(f);
    ASSERT_TRUE(f.o.bTrim({0, 0, 1}));
    const std::string s = sWritten(f.o);
    // memcpy reads the number wherever it lies. The one-byte tag puts the fields at odd offsets,
    // where a cast pointer would be misaligned.
    auto i32 = [&](size_t at) {
        int32_t v;
        std::memcpy(&v, s.data() + at, 4);
        return v;
    };
    ASSERT_GT(s.size(), 200u);
    // The list header is a tag byte and five 32-bit numbers, 21 bytes in all, so the first series
    // block starts at 21. Offset 5 holds the number of series and 9 the number of axes.
    EXPECT_EQ(static_cast<uint8_t>(s[0]), 0x8A);
    EXPECT_EQ(i32(1), 16);
    EXPECT_EQ(i32(5), 3);
    EXPECT_EQ(i32(9), 2);
    EXPECT_EQ(i32(13), 28);
    EXPECT_EQ(i32(17), 8);
    // The first series block.
    EXPECT_EQ(static_cast<uint8_t>(s[21]), 0x8A);
    // A series block opens with its own tag and seven numbers, 29 bytes, among them the size of
    // the fixed part (72) and the number of values (3). The fixed part therefore starts at 21 + 29
    // = 50, with the stock code first.
    EXPECT_EQ(i32(22), 72);
    EXPECT_EQ(i32(26), 8);
    EXPECT_EQ(i32(30), 3);
    EXPECT_EQ(i32(34), 4);
    EXPECT_EQ(i32(38), 3);
    EXPECT_EQ(i32(42), 8);
    EXPECT_EQ(i32(46), 8);
    EXPECT_EQ(std::string(s.data() + 50, 4), std::string("2330"));
    // The index trails: header 20, fixed part 12, three trim entries, two axes.
    const size_t iIndex = s.size() - (36 + 3 * 4 + 2 * 12);
    EXPECT_EQ(i32(iIndex), 20);
    EXPECT_EQ(i32(iIndex + 4), 12);
    EXPECT_EQ(i32(iIndex + 8), 3);
    EXPECT_EQ(i32(iIndex + 16), 2);
    EXPECT_EQ(i32(iIndex + 28), 2);  // base series
    EXPECT_EQ(i32(iIndex + 32), 1);  // first base bar

    Fixture g;
    std::istringstream is(s);
    // good() also means that the end of the input was not run into: the reader stops exactly after
    // the last byte it needs.
    ASSERT_TRUE(g.o.Read(is).good());
    EXPECT_EQ(sWritten(g.o), s);
    EXPECT_EQ(g.o.iSeriesCount(), 3);
    EXPECT_EQ(g.o.rIndex().iBaseSeries, 2);
    // Starts at 1 because the trim dropped base bar 0.
    for (int b = 1; b < 6; ++b)
        for (int k = 0; k < 3; ++k) EXPECT_EQ(*g.o.pValueAligned(k, b, 0), *f.o.pValueAligned(k, b, 0)) << k << b;
}

TEST(RawDataInterface, LongerAxisHeadersAndMapEntriesAreSkipped) {
    Fixture f;
    f.pSource->vBars = {{{kDay0, kDay0 + 1}, {10, 11}}};
    ASSERT_TRUE(f.o.bAddSeries("2330", "C", PERIOD_DAY, 1, nullptr));
    ASSERT_TRUE(f.o.bLoad());
    const std::string s = sWritten(f.o);
    // One series block (101 + 16 + 64 + 8 bytes) from offset 21, then the axis.
    const size_t iAxis = 21 + 101 + 2 * 8 + 8 * 8 + 2 * 4;
    ASSERT_EQ(static_cast<uint8_t>(s[iAxis]), 0x8A);
    std::string t = s;
    // Offset 17 is the low byte of a little-endian number, so writing one char changes the header
    // size from 8 to 10. The two bytes inserted next make the axis header really that long.
    t[17] = 10;                                   // axis header 10 bytes
    t.insert(iAxis + 13, std::string("\x55\x66", 2));
    // Counted from the end of the already lengthened text, so the two inserted bytes do not
    // disturb it. One trim entry and one axis leave 36 + 4 + 12 bytes.
    const size_t iIndex = t.size() - (36 + 4 + 12);
    t[iIndex + 20] = 14;                          // map entries 14 bytes
    // The only map entry is the last thing in the stream, so its two extra bytes go at the end.
    t.append("\x77\x77", 2);
    Fixture g;
    std::istringstream is(t);
    ASSERT_TRUE(g.o.Read(is).good());
    // The extra bytes are skipped and not kept: writing the result gives the original stream
    // again.
    EXPECT_EQ(sWritten(g.o), s);
}

TEST(RawDataInterface, DamagedStreamsFailAndLeaveTheInterfaceEmpty) {
    Fixture f;
    vDayDayMinute(f);
    const std::string s = sWritten(f.o);
    // Takes the text by value, so each case changes its own copy of s. Calls can be nested to
    // damage two fields at once.
    auto put32 = [](std::string t, size_t at, uint32_t v) {
        std::memcpy(t.data() + at, &v, 4);
        return t;
    };
    std::vector<std::pair<std::string, std::string>> cases = {
        {"wrong list tag", std::string(1, '\x8B') + s.substr(1)},
        {"wrong series tag", s.substr(0, 21) + '\x00' + s.substr(22)},
        {"series count 2^31", put32(s, 5, 0x80000000u)},
        {"series count past the input", put32(s, 5, 0x7FFFFFFFu)},
        {"value count past the input", put32(s, 30, 0x10000000u)},
        {"list header 20", put32(s, 1, 20)},
        {"fixed part 80", put32(s, 22, 80)},
        {"value size 4", put32(s, 26, 4)},
        {"axis header 4", put32(s, 17, 4)},
        // Its block's size passes 32 bits: the check must still hold the axis count.
        {"axis header 2^31-1", put32(put32(s, 9, 0x100000), 17, 0x7FFFFFFFu)},
        {"base series 9", put32(s, s.size() - (36 + 12 + 24) + 28, 9)},
        {"trim count 2", put32(s, s.size() - (36 + 12 + 24) + 8, 2)},
    };
    // An axis map value past its series: the minute axis' last element.
    const size_t iMinuteAxisEnd = s.size() - (36 + 12 + 24);
    // The last element of the minute axis maps base bar 5 to itself. A 6 is the first number past
    // the six bars, the smallest wrong value.
    cases.push_back({"map past its series", put32(s, iMinuteAxisEnd - 4, 6)});
    // Cuts at every seventh byte, starting with an empty input, so the end falls inside headers,
    // values, maps and the index.
    for (size_t n = 0; n < s.size(); n += 7) cases.push_back({"cut at " + std::to_string(n), s.substr(0, n)});
    cases.push_back({"cut one short", s.substr(0, s.size() - 1)});
    for (const auto& [name, bytes] : cases) {
        Fixture g;
        // The target is filled first. The empties expected below then show that a failed read
        // drops the old contents too and does not leave a mixture of both.
        vDayDayMinute(g);
        std::istringstream is(bytes);
        g.o.Read(is);
        // bad() is asked for, as fail() alone would also be true for an ordinary short read.
        EXPECT_TRUE(is.bad()) << name;
        EXPECT_EQ(g.o.iSeriesCount(), 0) << name;
        EXPECT_EQ(g.o.iPeriodCount(), 0) << name;
        EXPECT_EQ(g.o.rIndex().iBaseSeries, -1) << name;
        EXPECT_EQ(*g.o.pValueAligned(0, 1, 0), 0.0) << name;
    }
    // A stream already bad is left alone.
    Fixture h;
    vDayDayMinute(h);
    std::istringstream is(s);
    // The bytes themselves are good, but the stream arrives failed. Read must then not touch the
    // interface, unlike for damage it meets itself.
    is.setstate(std::ios::failbit);
    h.o.Read(is);
    EXPECT_EQ(h.o.iSeriesCount(), 3);
}

// A stream (also a seed of the fuzz corpus) written by a separate encoder of the
// byte layout: a day close and a one-minute base.
TEST(RawDataInterface, ReadsAStreamWrittenByAnIndependentEncoder) {
    std::ifstream in(TQ_TEST_DATA_DIR "/raw-data-day-and-minute.bin",
                     std::ios::binary);
    ASSERT_TRUE(in.is_open());
    // istreambuf_iterator takes the bytes unchanged, where formatted input would skip whitespace.
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Fixture f;
    std::istringstream is(s);
    ASSERT_TRUE(f.o.Read(is).good());
    ASSERT_EQ(f.o.iSeriesCount(), 2);
    EXPECT_EQ(f.o.rIndex().iBaseSeries, 1);
    EXPECT_EQ(f.o.iLastBar(), 4);
    const double expected[] = {0.0, 10, 10, 11, 13};
    for (int b = 0; b < 5; ++b) EXPECT_EQ(*f.o.pValueAligned(0, b, 0), expected[b]) << b;
    // Writing back must give the other encoder's bytes, so the writer is held to the same layout
    // and a mistake shared by Read and Write would show.
    EXPECT_EQ(sWritten(f.o), s);
}

TEST(RawDataInterface, TheFactoryGivesNewInterfacesOnlyWhenInstalled) {
    // The factory is shared by the whole process, so the test sets the state it needs at the start
    // and takes the factory out again at the end.
    vInstallRawDataFactory(false);
    EXPECT_EQ(N_User_RW_Interface::pNewRawData(), nullptr);
    vInstallRawDataFactory(true);
    auto a = N_User_RW_Interface::pNewRawData();
    auto b = N_User_RW_Interface::pNewRawData();
    ASSERT_NE(a, nullptr);
    // Each call has to give its own object; two formulas sharing one would see each other's series
    // and trims.
    EXPECT_NE(a.get(), b.get());
    EXPECT_NE(dynamic_cast<I_RawDataInterface*>(a.get()), nullptr);
    vInstallRawDataFactory(false);
}

}  // namespace

namespace {
// The range read against the bar-by-bar read it replaces, over every base
// bar and a few bars before and past them.
void vExpectRangeEqualsBars(IRawData& o, int32_t nSeries) {
    // Runs from -1 to nSeries inclusive, so a series number on either side of the valid ones is
    // read too and must give zeros.
    for (int32_t s = -1; s <= nSeries; ++s)
        for (int32_t k : {0, 1, 2, 7}) {
            // Filled with -1.0, which no read here gives, so an element the range read leaves
            // unwritten is noticed.
            std::vector<double> v(12, -1.0);
            // Covers base bars -2 to 9. vDayDayMinute has base bars 0 to 5, so two lie before them
            // and four after.
            o.vValuesAcross(s, -2, 12, k, v.data());
            for (int32_t i = 0; i < 12; ++i) {
                const int32_t m = o.iMapToSeries(s, i - 2);
                // A base bar without a mapped bar reads 0.0 whatever k is. The test on m is needed
                // before pValueAt, which limits bar numbers in its own way.
                EXPECT_EQ(v[static_cast<size_t>(i)], m < 0 ? 0.0 : *o.pValueAt(s, m, k))
                    << "series " << s << " back " << k << " bar " << i - 2;
            }
        }
    // The held values read k bars back as bar j - k, and the maps of a range
    // read as the bar-by-bar calls.
    for (int32_t s = -1; s <= nSeries; ++s) {
        const double* p = nullptr;
        int32_t iFirst = 0, n = 0;
        const bool bHeld = o.bHeldValues(s, p, iFirst, n);
        for (int32_t j = -3; j < 12; ++j)
            for (int32_t k : {0, 1, 3}) {
                const double d = *o.pValueAt(s, j, k);
                if (j >= k) EXPECT_EQ(d, *o.pValueAt(s, j - k, 0)) << s << " " << j << " " << k;
                else EXPECT_EQ(d, 0.0) << s << " " << j << " " << k;
                // The held array starts at bar iFirst, so bar j - k is at j - k - iFirst. Bars
                // outside it are left out, because pValueAt answers past the end with the last
                // value and p has no element there.
                if (bHeld && j - k >= iFirst && j - k < iFirst + n) EXPECT_EQ(d, p[j - k - iFirst]) << s << " " << j;
            }
        std::vector<int32_t> m(12, 99);
        o.vMapToSeriesAcross(s, -2, 12, m.data());
        for (int32_t i = 0; i < 12; ++i) EXPECT_EQ(m[static_cast<size_t>(i)], o.iMapToSeries(s, i - 2)) << s << " " << i;
        for (int32_t iFrom = -2; iFrom < 8; ++iFrom)
            for (int32_t n : {1, 2, 4}) {
                int32_t iFirst = -9;
                // True when n base bars in a row map to n successive bars of the series, which
                // lets a caller read them as one block. With the day map -1, 0, 0, 1, 2, 2, three
                // bars from base bar 2 give 0, 1, 2 and pass; two from base bar 1 give 0, 0 and
                // fail.
                const bool bRow = o.bMapsInARow(s, iFrom, n, iFirst);
                bool bWant = o.iMapToSeries(s, iFrom) >= 0;
                for (int32_t i = 1; i < n; ++i) bWant = bWant && o.iMapToSeries(s, iFrom + i) == o.iMapToSeries(s, iFrom) + i;
                EXPECT_EQ(bRow, bWant) << s << " " << iFrom << " " << n;
                // iFirst is compared only after a true answer, since it carries no meaning
                // otherwise.
                if (bRow) EXPECT_EQ(iFirst, o.iMapToSeries(s, iFrom));
            }
    }
    // Pairs without an axis are included, such as those with multiplier 2, so the range form must
    // fill in -1 just as the single call does.
    for (int32_t iKind : {1, 3, 5})
        for (int32_t iMult : {1, 2}) {
            std::vector<int32_t> m(12, 99);
            o.vMapToPeriodAcross(iKind, iMult, -2, 12, m.data());
            for (int32_t i = 0; i < 12; ++i)
                EXPECT_EQ(m[static_cast<size_t>(i)], o.iMapToPeriod(iKind, iMult, i - 2)) << iKind << " " << i;
        }
}
}  // namespace

TEST(RawDataInterface, ARangeReadGivesWhatEachBarReads) {
    Fixture f;
    vDayDayMinute(f);
    vExpectRangeEqualsBars(f.o, 3);
    // The second pass has first held bars above 0, where a range read that forgets the offset
    // would differ from the single reads.
    ASSERT_TRUE(f.o.bTrim({1, 0, 2}));
    vExpectRangeEqualsBars(f.o, 3);
}

namespace {

// Day and one-minute bars (three a day) of every field a series asks for.
class C_FieldSource : public I_RawDataSource {
public:
    // Values depend on the bar number and the field alone. Two interfaces asking for the same
    // series therefore get equal data, which the comparison of two runs needs.
    void vLoadAll(std::vector<T_RawSeries>& v) override {
        for (T_RawSeries& r : v) {
            const bool bMinute = r.tHead.wPeriodKind == PERIOD_MIN1;
            const int n = bMinute ? 3 * kDays : kDays;
            // The first letter of the field name, in lower case, picks the formula below: h, l and
            // v have their own, and other fields get the close.
            const char f = static_cast<char>(std::tolower(static_cast<unsigned char>(r.tHead.szFieldName[0])));
            r.vTimes.clear();
            r.vValues.clear();
            for (int i = 0; i < n; ++i) {
                // Three minute bars a day: bar 4 is day 1 at 09:02. Both kinds start on kDay0, so
                // each minute bar has a day bar to map to.
                r.vTimes.push_back(bMinute ? iMinute(kDay0 + i / 3, 9, 1 + i % 3) : kDay0 + i);
                const double c = 100 + 10 * std::sin(i * 0.21) + (i % 7) * 0.5;
                // The high adds 1 to 3 to the close and the low takes off 1 or 2, so low < close <
                // high holds for each bar.
                r.vValues.push_back(f == 'h' ? c + 1 + i % 3 : f == 'l' ? c - 1 - i % 2 : f == 'v' ? 1000 + (i * 7919) % 5000 : c);
            }
            r.tHead.iLastHistoryBar = n - 1;
        }
    }
    // No live bars ever arrive, so the live run in the test works on the same bars as the history
    // run.
    bool bHasNewRealTime(const T_RawSeries&) override { return false; }
    void vRefreshSeries(std::vector<T_RawSeries>&) override {}
    static constexpr int kDays = 260;
};

}  // namespace

// A template's run a function at a time over the program's raw data
// against the bar-by-bar run: day formulas (a range each), a minute formula
// that reads a day one (bar by bar), and the runs after a trim, whose series
// no longer start at bar 0.
TEST(RawDataInterface, TemplateRunsAFunctionAtATimeAsBarByBar) {
    // The factory builds an interface with its own source at each call, so the two runs share no
    // series and trimming one does not move the other.
    N_User_RW_Interface::vSetRawDataFactory(
        [] { return std::make_unique<I_RawDataInterface>(std::make_unique<C_FieldSource>()); });
    NPlatform::MyCompiler c;
    c.vOpenText("#GroupName=\"R\"\n#public:\n"
                "[day]a=utl.average(stk.c,5)+utl.stdev(stk.h,10)-utl.min(stk.l,3);\n"
                "[day]b=tek.RSI(6)>50&&stk.c>[1#]stk.c||utl.sum(stk.v,4)>9000;\n"
                "[day]d=a>[1#]a&&tek.K(9,3,3)>tek.D(9,3,3);\n"
                "[min]m=stk.c-utl.average(stk.c,3)+a;\n");
    ASSERT_TRUE(c.bRun()) << c.rError().what();
    ASSERT_TRUE(bMakeDirectoryTree(".\\rdtpl"));
    ASSERT_TRUE(c.rBuilder().rGroup().bSaveFile(".\\rdtpl\\R.FMA"));
    // The number is the period kind each function runs at, matching its section in the text: 3 for
    // [day], 1 for [min].
    struct Case { const char* pszName; uint8_t cKind; } cases[] = {{"a", 3}, {"b", 3}, {"d", 3}, {"m", 1}};
    for (const auto& k : cases) {
        CTemplate t(".\\rdtpl\\");
        ASSERT_TRUE(t.bAddFunction("R", k.pszName, k.cKind, 1, nullptr)) << t.szGetErrorText();
        CData x, y;
        ASSERT_TRUE(x.bAttachTemplate(&t) && y.bAttachTemplate(&t));
        // The single difference between x and y. Template, stock and data are the same, so any
        // difference in the outputs comes from the way of running.
        y.vSetBarByBar(true);
        x.vSetStockID("2330");
        y.vSetStockID("2330");
        ASSERT_TRUE(x.bExecute(true)) << k.pszName;
        ASSERT_TRUE(y.bExecute(true)) << k.pszName;
        // Guards against comparing two empty results: the source gives 260 day bars or 780 minute
        // bars.
        EXPECT_GT(x.vResult().size(), 200u) << k.pszName;
        vExpectSameOutputs(x, y, std::string(k.pszName) + " history");
        // Both runs must be trimmed alike before they execute again, or their outputs would cover
        // different bars.
        x.vTrim();
        y.vTrim();
        ASSERT_TRUE(x.bExecute(true) && y.bExecute(true)) << k.pszName;
        vExpectSameOutputs(x, y, std::string(k.pszName) + " after the trim");
        ASSERT_TRUE(x.bExecuteRealtime() && y.bExecuteRealtime()) << k.pszName;
        vExpectSameOutputs(x, y, std::string(k.pszName) + " live");
    }
    // The factory is process-wide and would otherwise hand this test's source to tests that run
    // later.
    N_User_RW_Interface::vSetRawDataFactory(nullptr);
    std::filesystem::remove_all(N_Platform::sDataRoot() + "/rdtpl");
}
