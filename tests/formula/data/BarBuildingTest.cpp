// The bar building of a load over history and live bars the test gives:
// the merge onto a common axis with its fills, today's bar joined once per
// day, week or month, the intraday groupings with and without sessions,
// the supplementary kinds at minutes, and a series no builder serves.
#include "formula/data/BarBuilding.h"

#include "formula/data/SeriesFields.h"
#include "formula/data/TarnGetRTData.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace N_FormulaData;

constexpr int32_t kBBDay = 20005;  // Wednesday 2024-10-09
// Day 20005 at 09:05 gives 20005 * 1440 + 545 = 28807745, so dividing by 1440 returns the day.
int32_t iBBMin(int32_t iDay, int h, int m) { return iDay * 1440 + h * 60 + m; }

// The two vectors run in parallel, one value to a time, oldest first. byHasToday says that the
// history already contains today's bar.
struct T_BBBars {
    std::vector<int32_t> vTimes;
    std::vector<double> vValues;
    uint8_t byHasToday = 0;
};

// History by (field name, data kind); a load copies it in.
struct C_BBHistory {
    std::map<std::pair<std::string, int>, T_BBBars> m;
    int iLoads = 0;
    // The returned function holds a pointer to this object, so the history must outlive each build
    // that uses it.
    T_SeriesLoader fn() {
        return [this](T_RawSeries& r) {
            ++iLoads;
            // The kind is looked up as it stands when the builder calls. JP_FC is requested at
            // PERIOD_DAY but stored under KIND_JP, so it is found just when the builder has
            // switched the kind before loading.
            const auto it = m.find({r.tHead.szFieldName, r.tHead.wPeriodKind});
            if (it == m.end()) return;
            r.vTimes = it->second.vTimes;
            r.vValues = it->second.vValues;
            r.tHead.byHasToday = it->second.byHasToday;
            // The reference is the last history value with its time. It serves when today's close
            // is 0, and the check keeps back() off an empty vector.
            if (!r.vValues.empty()) {
                r.tHead.dReference = r.vValues.back();
                r.tHead.iReferenceKey = r.vTimes.back();
            }
        };
    }
};

// Today's base bars by field name; sessions when told.
class C_BBLive : public RTData::FS_RealTimeClassFont {
public:
    int iGetSessions(const char*, bool& bInternational, T_MinutePair* p, int iMax) override {
        bInternational = false;
        // A result of 0 sessions puts intraday bars on the grouping within a day;
        // FiveMinuteRunsAreCutIntoThreesFromEachRunsStart runs both ways.
        if (!m_bSessions || iMax < 1) return 0;
        // Minutes of the day: 540 is 09:00 and 810 is 13:30.
        p[0] = T_MinutePair{540, 810};
        return 1;
    }
    bool bHasNewRealTime(const T_RawSeries&) override { return false; }
    void vRefreshSeries(std::vector<T_RawSeries>&) override {}
    int iGetBaseBars(const T_RawSeries& r, std::vector<double>& V, std::vector<int32_t>& T) override {
        const auto it = m_mToday.find(r.tHead.szFieldName);
        // -1 tells the builder that this field has no bars of today; on success the result is the
        // day number they belong to.
        if (it == m_mToday.end()) return -1;
        V = it->second.vValues;
        T = it->second.vTimes;
        return kBBDay;
    }
    std::map<std::string, T_BBBars> m_mToday;
    bool m_bSessions = false;
};

T_RawSeries tBBRequest(const char* pszField, int iKind, int iMult) {
    T_RawSeries r;
    r.vSetStockID("2330");
    r.vSetFieldName(pszField);
    r.tHead.wFieldCode = static_cast<uint16_t>(iSeriesFieldCode(pszField));
    r.tHead.wPeriodKind = static_cast<uint16_t>(iKind);
    r.vSetMultiplier(static_cast<uint16_t>(iMult));
    return r;
}

// The requests are taken by value and built in place, so a caller's own vector stays unbuilt and
// can be used again. Clock day and trade day are the same Wednesday here; a test needing other
// days calls vBuildAllBars itself.
std::vector<T_RawSeries> vBBBuild(std::vector<T_RawSeries> v, C_BBHistory& h, C_BBLive& live) {
    T_BuildDays days;
    days.iClockDay = kBBDay;
    days.iTradeDay = kBBDay;
    vBuildAllBars(v, h.fn(), live, days);
    return v;
}

TEST(BarBuilding, ADayOneSeriesLacksIsFilledFromThePreviousCloseOrZero) {
    C_BBHistory h;
    const int32_t d0 = kBBDay - 3, d1 = kBBDay - 2, d2 = kBBDay - 1;
    h.m[{"C", PERIOD_DAY}] = {{d0, d2}, {10, 12}};
    h.m[{"V", PERIOD_DAY}] = {{d0, d2}, {100, 120}};
    // The chip series alone has d1, so it is what puts that day on the common axis and opens a gap
    // in the other two.
    h.m[{"JP_FC", KIND_JP}] = {{d0, d1, d2}, {-1, -2, -3}};
    C_BBLive live;
    // In either order: the price carries the close before the missing
    // day, the volume gets 0.
    for (bool bChipFirst : {false, true}) {
        SCOPED_TRACE(bChipFirst);
        std::vector<T_RawSeries> req{tBBRequest("C", PERIOD_DAY, 1), tBBRequest("JP_FC", PERIOD_DAY, 1),
                                     tBBRequest("V", PERIOD_DAY, 1)};
        // Swaps the first two requests and leaves the volume at index 2, so the lookups below have
        // to follow the flag. The results must not depend on which series the merge meets first.
        if (bChipFirst) std::swap(req[0], req[1]);
        const std::vector<T_RawSeries> v = vBBBuild(req, h, live);
        const T_RawSeries& c = v[bChipFirst ? 1 : 0];
        const T_RawSeries& jp = v[bChipFirst ? 0 : 1];
        EXPECT_EQ(c.vTimes, (std::vector<int32_t>{d0, d1, d2}));
        // The gap at d1 takes the close of d0, 10, not the later 12. A volume filled the same way
        // would count d0's 100 twice in a sum, hence its 0.
        EXPECT_EQ(c.vValues, (std::vector<double>{10, 10, 12}));
        EXPECT_EQ(v[2].vValues, (std::vector<double>{100, 0, 120}));
        EXPECT_EQ(v[2].vTimes, (std::vector<int32_t>{d0, d1, d2}));
        // The chip series: its own days and a summable 0 for today.
        EXPECT_EQ(jp.vValues, (std::vector<double>{-1, -2, -3, 0}));
        // Today is added after the merge and for this series alone, as the live source has no bars
        // for the others. Series from one build can therefore differ in length.
        EXPECT_EQ(jp.vTimes, (std::vector<int32_t>{d0, d1, d2, kBBDay}));
    }
}

TEST(BarBuilding, TodaysBarIsCountedOncePerDayWeekAndMonth) {
    // Monday 7 and Friday 4 October: Monday shares the week of kBBDay, Friday belongs to the week
    // before. That decides whether today's bar joins the last history bar or starts a new one.
    const int32_t mon = kBBDay - 2, lastFri = kBBDay - 5;
    // How today joins depends on the field: a close replaces, a high takes max(110, 108) = 110, a
    // volume adds 300 + 50 = 350. If the week's bar is already dated today, the volume stays 300,
    // although byHasToday is 0. With two days a bar, Friday and Monday pair up, then Tuesday and
    // today, giving 2 and 4.
    struct TodayCase {
        const char* pszWhat;
        const char* pszField;
        int iKind, iMult;
        T_BBBars history;
        T_BBBars today;
        std::vector<int32_t> vTimes;
        std::vector<double> vValues;
    } cases[] = {
        {"a day close ending yesterday appends today", "C", PERIOD_DAY, 1, {{lastFri, kBBDay - 1}, {98, 99}},
         {{kBBDay}, {105}}, {lastFri, kBBDay - 1, kBBDay}, {98, 99, 105}},
        {"a week close on Wednesday replaces the week's close", "C", PERIOD_WEEK, 1, {{lastFri, mon}, {98, 99}},
         {{kBBDay}, {105}}, {lastFri, kBBDay}, {98, 105}},
        {"a close of 0 on a new day appends the reference", "C", PERIOD_DAY, 1, {{lastFri, kBBDay - 1}, {98, 99}},
         {{kBBDay}, {0}}, {lastFri, kBBDay - 1, kBBDay}, {98, 99, 99}},
        {"a week high takes the larger", "H", PERIOD_WEEK, 1, {{mon}, {110}}, {{kBBDay}, {108}}, {kBBDay}, {110}},
        {"a week volume to Monday adds today's", "V", PERIOD_WEEK, 1, {{lastFri, mon}, {900, 300}},
         {{kBBDay}, {50}}, {lastFri, kBBDay}, {900, 350}},
        {"a week volume holding today adds nothing", "V", PERIOD_WEEK, 1, {{lastFri, kBBDay}, {900, 300}},
         {{kBBDay}, {50}}, {lastFri, kBBDay}, {900, 300}},
        {"a day close of two days joins from the oldest", "C", PERIOD_DAY, 2, {{lastFri, mon, kBBDay - 1}, {1, 2, 3}},
         {{kBBDay}, {4}}, {mon, kBBDay}, {2, 4}},
    };
    for (const TodayCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        C_BBHistory h;
        h.m[{c.pszField, c.iKind}] = c.history;
        C_BBLive live;
        live.m_mToday[c.pszField] = c.today;
        const std::vector<T_RawSeries> v = vBBBuild({tBBRequest(c.pszField, c.iKind, c.iMult)}, h, live);
        // A joined weekly bar moves to today's date, so Monday's key is gone from the expected
        // times.
        EXPECT_EQ(v[0].vTimes, c.vTimes);
        EXPECT_EQ(v[0].vValues, c.vValues);
        EXPECT_EQ(v[0].tHead.byHasHistory, 1);
    }
}

TEST(BarBuilding, HistoryHoldingTodayTakesNoLiveBar) {
    C_BBHistory h;
    // The final 1 is byHasToday. With it set, the live close of 105 must neither replace 101 nor
    // follow it as a third bar.
    h.m[{"C", PERIOD_DAY}] = {{kBBDay - 1, kBBDay}, {99, 101}, 1};
    C_BBLive live;
    live.m_mToday["C"] = {{kBBDay}, {105}};
    const std::vector<T_RawSeries> v = vBBBuild({tBBRequest("C", PERIOD_DAY, 1)}, h, live);
    EXPECT_EQ(v[0].vValues, (std::vector<double>{99, 101}));
    EXPECT_EQ(v[0].tHead.byHasToday, 1);
    // An index, not a count: both bars are history, so it is 1.
    EXPECT_EQ(v[0].tHead.iLastHistoryBar, 1);
    EXPECT_DOUBLE_EQ(v[0].tHead.dReference, 101);
}

TEST(BarBuilding, FiveMinuteRunsAreCutIntoThreesFromEachRunsStart) {
    C_BBHistory h;
    std::vector<int32_t> T;
    std::vector<double> V;
    // 09:05 ... 09:25 (five bars), then 09:45, 09:50.
    for (int mi : {5, 10, 15, 20, 25, 45, 50}) {
        T.push_back(iBBMin(kBBDay - 1, 9, mi));
        // Each value is the bar's own minute, so a summed volume shows which bars went into a
        // group.
        V.push_back(mi);
    }
    h.m[{"C", PERIOD_MIN5}] = {T, V};
    h.m[{"V", PERIOD_MIN5}] = {T, V};
    C_BBLive live;
    live.m_bSessions = true;
    const std::vector<T_RawSeries> v =
        vBBBuild({tBBRequest("C", PERIOD_MIN5, 3), tBBRequest("V", PERIOD_MIN5, 3)}, h, live);
    // The first run splits into 5, 10, 15 and a short group 20, 25. The gap after 09:25 starts a
    // new run, so 45 and 50 form their own group; a group bears the time of its last bar.
    const std::vector<int32_t> vWant{iBBMin(kBBDay - 1, 9, 15), iBBMin(kBBDay - 1, 9, 25), iBBMin(kBBDay - 1, 9, 50)};
    EXPECT_EQ(v[0].vTimes, vWant);
    EXPECT_EQ(v[0].vValues, (std::vector<double>{15, 25, 50}));
    // 5 + 10 + 15 = 30, 20 + 25 = 45 and 45 + 50 = 95.
    EXPECT_EQ(v[1].vValues, (std::vector<double>{30, 45, 95}));
    EXPECT_EQ(v[0].tHead.iLastHistoryBar, 2);
    // Without sessions the same bars group by three within the day.
    C_BBLive plain;
    // Here the gap is ignored: 20, 25 and 45 fill one group, and 50 is left over.
    const std::vector<T_RawSeries> w = vBBBuild({tBBRequest("C", PERIOD_MIN5, 3)}, h, plain);
    EXPECT_EQ(w[0].vTimes, (std::vector<int32_t>{iBBMin(kBBDay - 1, 9, 15), iBBMin(kBBDay - 1, 9, 45),
                                                 iBBMin(kBBDay - 1, 9, 50)}));
}

TEST(BarBuilding, TodaysMinutesInDayGroupingGiveFullGroupsAndTheRest) {
    C_BBHistory h;
    C_BBLive live;
    T_BBBars today;
    for (int mi = 1; mi <= 12; ++mi) {
        today.vTimes.push_back(iBBMin(kBBDay, 9, mi));
        // The 0 at 09:10 falls on the last bar of the second group, where the close would be read
        // from.
        today.vValues.push_back(mi == 10 ? 0 : 100 + mi);
    }
    live.m_mToday["C"] = today;
    live.m_mToday["V"] = today;
    live.m_mToday["DATETIME"] = today;
    const std::vector<T_RawSeries> v = vBBBuild(
        {tBBRequest("C", PERIOD_MIN1, 5), tBBRequest("V", PERIOD_MIN1, 5), tBBRequest("DATETIME", PERIOD_MIN1, 5)},
        h, live);
    const std::vector<int32_t> vWant{iBBMin(kBBDay, 9, 5), iBBMin(kBBDay, 9, 10), iBBMin(kBBDay, 9, 12)};
    EXPECT_EQ(v[0].vTimes, vWant);
    // The group ending on a close of 0 takes the last close output.
    EXPECT_EQ(v[0].vValues, (std::vector<double>{105, 105, 112}));
    // 101 to 105 sum to 515, 106 to 109 and the 0 to 430, and the two left over, 111 and 112, to
    // 223.
    EXPECT_EQ(v[1].vValues, (std::vector<double>{515, 430, 223}));
    EXPECT_EQ(v[2].vTimes, vWant);
    // DATETIME yields each group's time as its value; the input values given for it do not appear.
    EXPECT_EQ(v[2].vValues, (std::vector<double>{vWant[0] * 1.0, vWant[1] * 1.0, vWant[2] * 1.0}));
    EXPECT_EQ(v[0].tHead.byHasHistory, 0);
}

TEST(BarBuilding, AChipFieldAtMinutesGivesZerosOnItsDailyTimes) {
    C_BBHistory h;
    h.m[{"C", PERIOD_MIN1}] = {{iBBMin(kBBDay - 1, 9, 1), iBBMin(kBBDay - 1, 9, 2)}, {10, 11}};
    h.m[{"JP_FC", KIND_JP}] = {{kBBDay - 2, kBBDay - 1}, {-5, 7}};
    C_BBLive live;
    const std::vector<T_RawSeries> v =
        vBBBuild({tBBRequest("JP_FC", PERIOD_MIN1, 1), tBBRequest("C", PERIOD_MIN1, 1)}, h, live);
    // These are day numbers although the request was for minutes, with today added. They must not
    // be merged into the minute axis of the other series, which the last check confirms.
    EXPECT_EQ(v[0].vTimes, (std::vector<int32_t>{kBBDay - 2, kBBDay - 1, kBBDay}));
    // The daily values -5 and 7 do not come through at minutes.
    EXPECT_EQ(v[0].vValues, (std::vector<double>{0, 0, 0}));
    // The minute series keeps its own minutes.
    EXPECT_EQ(v[1].vTimes, (std::vector<int32_t>{iBBMin(kBBDay - 1, 9, 1), iBBMin(kBBDay - 1, 9, 2)}));
}

TEST(BarBuilding, AChipFieldsBarOfTodayNeedsAKnownDay) {
    C_BBHistory h;
    h.m[{"JP_FC", KIND_JP}] = {{kBBDay - 2, kBBDay - 1}, {-5, 7}};
    h.m[{"GHR_RATE", KIND_GHR}] = {{kBBDay - 1}, {41.5}};
    C_BBLive live;
    struct DayCase {
        int32_t iDay;
        std::vector<int32_t> vChipTimes, vRateTimes;
        std::vector<double> vRates;
    } cases[] = {
        // A level carries its last value to the trade day, a sum gets 0;
        // the rate's day before its first, from the merge, is 0.
        {kBBDay, {kBBDay - 2, kBBDay - 1, kBBDay}, {kBBDay - 2, kBBDay - 1, kBBDay}, {0, 41.5, 41.5}},
        {0, {kBBDay - 2, kBBDay - 1}, {kBBDay - 2, kBBDay - 1}, {0, 41.5}},
    };
    for (const DayCase& c : cases) {
        SCOPED_TRACE(c.iDay);
        std::vector<T_RawSeries> v{tBBRequest("JP_FC", PERIOD_DAY, 1), tBBRequest("GHR_RATE", PERIOD_DAY, 1)};
        // Called directly because vBBBuild fixes the day. With day 0, meaning no known day,
        // neither series gets a bar for today.
        vBuildAllBars(v, h.fn(), live, T_BuildDays{c.iDay, c.iDay});
        EXPECT_EQ(v[0].vTimes, c.vChipTimes);
        EXPECT_EQ(v[1].vTimes, c.vRateTimes);
        EXPECT_EQ(v[1].vValues, c.vRates);
    }
}

TEST(BarBuilding, ASeriesNoBuilderServesLeavesOnlyItselfWithoutBars) {
    C_BBHistory h;
    const std::vector<int32_t> T{iBBMin(kBBDay - 1, 9, 1), iBBMin(kBBDay - 1, 9, 2)};
    h.m[{"C", PERIOD_MIN1}] = {T, {10, 11}};
    // The series has history of its own, so its empty result comes from having no builder and not
    // from missing data.
    h.m[{"DIV_C", PERIOD_MIN1}] = {T, {9, 10}};
    C_BBLive live;
    live.m_bSessions = true;
    live.m_mToday["C"] = {{iBBMin(kBBDay, 9, 1)}, {12}};
    const std::vector<T_RawSeries> v =
        vBBBuild({tBBRequest("DIV_C", PERIOD_MIN1, 1), tBBRequest("C", PERIOD_MIN1, 1)}, h, live);
    EXPECT_TRUE(v[0].vValues.empty());
    EXPECT_TRUE(v[0].vTimes.empty());
    // The close beside it is built in full: two history bars, then today's 12 at index 2, which
    // leaves the last history bar at index 1.
    EXPECT_EQ(v[1].vValues, (std::vector<double>{10, 11, 12}));
    EXPECT_EQ(v[1].tHead.iLastHistoryBar, 1);
}

TEST(BarBuilding, FillValueIsTheLastBarBeforeTheTime) {
    T_RawSeries f;
    f.vTimes = {10, 20, 30};
    f.vValues = {1, 2, 3};
    // Strictly before: at 20 the answer is 1, the value of time 10, and 2 applies from 21 on. Up
    // to and including the first time there is nothing earlier, so the fill is 0.
    const std::pair<int32_t, double> cases[] = {{5, 0}, {10, 0}, {15, 1}, {20, 1}, {25, 2}, {30, 2}, {35, 3}};
    for (const auto& [t, d] : cases) EXPECT_DOUBLE_EQ(d, dFillValue(f, t)) << t;
    // An empty series must give 0 without touching its vectors.
    EXPECT_DOUBLE_EQ(0, dFillValue(T_RawSeries(), 15));
}

}  // namespace
