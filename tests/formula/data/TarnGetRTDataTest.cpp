// The real-time series reader over a market and inputs the test gives:
// minute base bars from one-minute records (bars labelled by their end,
// flat bars before the first trade), the grouping with and without
// sessions, the day updates, the estimated whole-day volume, the refresh
// pass and its failures.
#include "formula/data/TarnGetRTData.h"

#include "RealTimeFakes.h"

#include "decode/SecondsCount.h"
#include "history/GuessTable.h"
#include "shell/ShellTrace.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace N_FormulaData;
using namespace RTData;

// The row with trade date 20241009 in the international test expects this day, so it stands for 9
// October 2024, a Wednesday. The week rows rest on that: kRTDay - 2 is the Monday of the same week
// and kRTDay - 9 the Monday of the week before.
constexpr int32_t kRTDay = kRTFakeDay;
// Minute bars carry the day number times 1440 plus the minute of the day, so 09:01 adds 541, while
// day bars carry the bare day number.
int32_t iRTMin(int32_t iDay, int h, int m) { return iDay * 1440 + h * 60 + m; }

// The reader owns the market. The fixture takes the raw pointer m before the move, so that a test
// can still change the market, and m is good only while reader lives. The reader also holds the
// address of inputs, so inputs is declared before it and destroyed after it.
struct RTFixture : ::testing::Test {
    RTFixture() {
        auto p = std::make_unique<C_RTMarket>();
        m = p.get();
        T_ManagedKind k;
        k.bValid = true;
        m->m_mKinds["2330"] = k;
        reader = std::make_unique<C_TarnGetRTData>(std::move(p), &inputs);
    }
    // Builds a series with its header filled but without bars, reference or history marks; a test
    // adds those it needs. Stock 2330 is preset, and tests of other symbols overwrite it
    // afterwards.
    static T_RawSeries tSeries(const char* pszField, int iCode, int iKind, int iMult) {
        T_RawSeries r;
        r.vSetStockID("2330");
        r.vSetFieldName(pszField);
        r.tHead.wFieldCode = static_cast<uint16_t>(iCode);
        r.tHead.wPeriodKind = static_cast<uint16_t>(iKind);
        r.vSetMultiplier(static_cast<uint16_t>(iMult));
        return r;
    }
    C_RTMarket* m = nullptr;
    C_RTInputs inputs;
    std::unique_ptr<C_TarnGetRTData> reader;
};

// Ticks of a tick list: seconds of the day, price in cents, volume.
T_ManagedTick tTick(int h, int mi, int s, int iCents, int iVolume) {
    // tTick(9, 1, 0, 10100, 5) gives second 32460 and a price of 101.00.
    return T_ManagedTick{h * 3600 + mi * 60 + s, iCents, iVolume};
}

// A minute bar takes the records after the previous label up to and including its own: 09:01:00
// still belongs to the bar 09:01, and 09:02:30 goes to 09:03. The first bar also takes what came
// before the open, so volumes 1 at 08:59 and 2 at 09:00 give 3. The last bar is that of the last
// record; nothing is filled in after it.
TEST_F(RTFixture, MinuteBaseBarsAreLabelledByTheirEndWithFlatBarsBeforeTheFirstTrade) {
    struct RTCase {
        const char* pszWhat;
        std::vector<T_ManagedTick> vTicks;
        int iKind, iCode;
        std::vector<int32_t> vTimes;
        std::vector<double> vValues;
    } cases[] = {
        {"a record stamped 09:01:00 closes the first bar", {tTick(9, 1, 0, 10100, 5)}, PERIOD_MIN1, 1,
         {iRTMin(kRTDay, 9, 1)}, {101}},
        {"ticks up to the open are in the first bar", {tTick(8, 59, 0, 9900, 1), tTick(9, 0, 0, 10000, 2)}, PERIOD_MIN1, 5,
         {iRTMin(kRTDay, 9, 1)}, {3}},
        {"no trade before 09:03: flat bars at the reference", {tTick(9, 2, 30, 10200, 7)}, PERIOD_MIN1, 1,
         {iRTMin(kRTDay, 9, 1), iRTMin(kRTDay, 9, 2), iRTMin(kRTDay, 9, 3)}, {100, 100, 102}},
        {"the flat bars have no volume", {tTick(9, 2, 30, 10200, 7)}, PERIOD_MIN1, 5,
         {iRTMin(kRTDay, 9, 1), iRTMin(kRTDay, 9, 2), iRTMin(kRTDay, 9, 3)}, {0, 0, 7}},
        {"two records of one bar at five minutes", {tTick(9, 0, 30, 10100, 1), tTick(9, 4, 30, 10400, 2)}, PERIOD_MIN5, 3,
         {iRTMin(kRTDay, 9, 5)}, {104}},
    };
    for (const RTCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        m->m_vTicks = c.vTicks;
        // The field name is the same in each row, so the code alone picks the value here: 1 gives
        // the close, 3 the high and 5 the volume.
        T_RawSeries r = tSeries("X", c.iCode, c.iKind, 1);
        // This is the price the flat bars show until a record comes; their volume is 0.
        r.tHead.dReference = 100;
        std::vector<double> V;
        std::vector<int32_t> T;
        ASSERT_EQ(kRTDay, reader->iGetBaseBars(r, V, T));
        EXPECT_EQ(T, c.vTimes);
        EXPECT_EQ(V, c.vValues);
    }
}

// Each base value is 100 plus its minute, so a result shows which bars went into it. With
// sessions, 09:01 to 09:07 splits into 1-5 and 6-7, and 09:10 starts a new group although the
// second one has only two bars. The volumes are then 101+...+105 = 515, 106+107 = 213 and
// 110+111+112 = 333.
TEST(RealTimeGrouping, SessionRunsRestartTheGroupsFixedGroupsIgnoreGaps) {
    std::vector<int32_t> T;
    std::vector<double> V;
    // Minutes 8 and 9 are left out to make the gap. vCombineMinuteBars is given no session times,
    // only the base period and the labels, so this jump is what separates the two runs.
    for (int mi : {1, 2, 3, 4, 5, 6, 7, 10, 11, 12}) {
        T.push_back(iRTMin(kRTDay, 9, mi));
        V.push_back(100 + mi);
    }
    struct GroupCase {
        // RT_TIME answers the minute of the day of the group's last bar, not something taken from
        // V: 09:05 gives 9 x 60 + 5 = 545.
        int iRule;
        std::vector<int32_t> vTimes;
        std::vector<double> vValues;
    } sessions[] = {
        {RT_CLOSE, {iRTMin(kRTDay, 9, 5), iRTMin(kRTDay, 9, 7), iRTMin(kRTDay, 9, 12)}, {105, 107, 112}},
        {RT_OPEN, {iRTMin(kRTDay, 9, 5), iRTMin(kRTDay, 9, 7), iRTMin(kRTDay, 9, 12)}, {101, 106, 110}},
        {RT_VOLUME, {iRTMin(kRTDay, 9, 5), iRTMin(kRTDay, 9, 7), iRTMin(kRTDay, 9, 12)}, {515, 213, 333}},
        {RT_TIME, {iRTMin(kRTDay, 9, 5), iRTMin(kRTDay, 9, 7), iRTMin(kRTDay, 9, 12)}, {545, 547, 552}},
    };
    for (const GroupCase& c : sessions) {
        SCOPED_TRACE(c.iRule);
        std::vector<double> O;
        std::vector<int32_t> OT;
        vCombineMinuteBars(c.iRule, PERIOD_MIN1, 5, V, T, O, OT);
        EXPECT_EQ(OT, c.vTimes);
        EXPECT_EQ(O, c.vValues);
    }
    // Bars already held are skipped: the output ends at 09:05.
    std::vector<double> O{1};
    std::vector<int32_t> OT{iRTMin(kRTDay, 9, 5)};
    vCombineMinuteBars(RT_CLOSE, PERIOD_MIN1, 5, V, T, O, OT);
    EXPECT_EQ(OT, (std::vector<int32_t>{iRTMin(kRTDay, 9, 5), iRTMin(kRTDay, 9, 7), iRTMin(kRTDay, 9, 12)}));
    // Without sessions: five consecutive base bars, gap or not.
    T_RawSeries r;
    // The ten bars make exactly two groups. The second holds minutes 6, 7, 10, 11 and 12, so it
    // closes at 112 under the label 09:12. The empty last argument means there are no base closes
    // to fill an open from.
    vGroupFixedBars(RT_CLOSE, r, 5, V, T, {});
    EXPECT_EQ(r.vTimes, (std::vector<int32_t>{iRTMin(kRTDay, 9, 5), iRTMin(kRTDay, 9, 12)}));
    EXPECT_EQ(r.vValues, (std::vector<double>{105, 112}));
}

// Zero stands for a missing price, and where the replacement comes from depends on the rule and
// the position. In the third row the open at index 1 is 0 and takes the base close at index 0,
// 10.5. Without base closes that group is left out, and four bars remain of five.
TEST(RealTimeGrouping, FixedGroupsFillValuesThatAreNotPositive) {
    const std::vector<int32_t> T{1, 2, 3, 4, 5};
    struct FillCase {
        const char* pszWhat;
        int iRule;
        // V holds the base values, C the base closes and vPrior the bars already in the series.
        // vOut begins with vPrior, since new groups are appended: the first row has one prior bar
        // and five new ones, six in all.
        std::vector<double> V, C, vPrior, vOut;
    } cases[] = {
        {"close of 0 takes the previous bar", RT_CLOSE, {10, 0, 12, 0, 0}, {}, {9}, {9, 10, 10, 12, 12, 12}},
        {"first open of 0 takes the reference", RT_OPEN, {0, 11, 12, 13, 14}, {}, {}, {50, 11, 12, 13, 14}},
        {"later open of 0 takes the base close before", RT_OPEN, {10, 0, 12, 13, 14}, {10.5, 11.5, 12.5}, {},
         {10, 10.5, 12, 13, 14}},
        {"open of 0 without base closes drops a full group", RT_OPEN, {10, 0, 12, 13, 14}, {}, {},
         {10, 12, 13, 14}},
        {"first high of 0 takes the reference", RT_HIGH, {0, 11, 12, 13, 14}, {}, {}, {50, 11, 12, 13, 14}},
        {"volume sums", RT_VOLUME, {1, 2, 3, 4, 5}, {}, {}, {1, 2, 3, 4, 5}},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        T_RawSeries r;
        r.tHead.dReference = 50;
        r.vValues = c.vPrior;
        // Only the length matters here: times and values must stay equally long before groups are
        // appended.
        r.vTimes.assign(c.vPrior.size(), 0);
        // With groups of one bar, each base value maps to one output bar, so a filled or dropped
        // value shows at its own place.
        vGroupFixedBars(c.iRule, r, 1, c.V, T, c.C);
        EXPECT_EQ(r.vValues, c.vOut);
    }
    // Two groups of two and the short rest: the rest's low is its smallest
    // positive value.
    T_RawSeries r;
    r.tHead.dReference = 50;
    vGroupFixedBars(RT_LOW, r, 2, {12, 11, 14, 13, 15}, T, {});
    EXPECT_EQ(r.vValues, (std::vector<double>{11, 13, 15}));
    EXPECT_EQ(r.vTimes, (std::vector<int32_t>{2, 4, 5}));
}

// With a multiplier of 2 the live bars 09:01 and 09:02 form one group, closing at 102, and 09:03
// stands alone with 103. When 09:04 arrives, that half-filled group has to become 104 under the
// label 09:04 instead of gaining a neighbour. The two history bars of the day before stay as they
// are in both passes.
TEST_F(RTFixture, MinuteRefreshRebuildsTheLiveTailAfterTheHistory) {
    T_RawSeries r = tSeries("C", 1, PERIOD_MIN1, 2);
    r.vValues = {90, 91};
    r.vTimes = {iRTMin(kRTDay - 1, 13, 29), iRTMin(kRTDay - 1, 13, 30)};
    r.tHead.byHasHistory = 1;
    // This is an index, not a count: bars 0 and 1 are history, and what follows them is the live
    // tail that each pass replaces.
    r.tHead.iLastHistoryBar = 1;
    r.tHead.dReference = 91;
    m->m_vTicks = {tTick(9, 0, 30, 10100, 1), tTick(9, 1, 30, 10200, 1), tTick(9, 2, 30, 10300, 1)};
    // The vector holds a copy, so r keeps the bars from before the refresh and can supply the
    // expected times.
    std::vector<T_RawSeries> v{r};
    reader->vRefreshSeries(v);
    const std::vector<int32_t> vTimes{r.vTimes[0], r.vTimes[1], iRTMin(kRTDay, 9, 2), iRTMin(kRTDay, 9, 3)};
    EXPECT_EQ(v[0].vTimes, vTimes);
    EXPECT_EQ(v[0].vValues, (std::vector<double>{90, 91, 102, 103}));
    // A second pass with one more minute rebuilds the tail, nothing twice.
    m->m_vTicks.push_back(tTick(9, 3, 30, 10400, 1));
    reader->vRefreshSeries(v);
    EXPECT_EQ(v[0].vValues, (std::vector<double>{90, 91, 102, 104}));
    EXPECT_EQ(v[0].vTimes.back(), iRTMin(kRTDay, 9, 4));
}

// Slot 0 of the current record is the close and slot 4 the volume. A bar outside the current
// period is followed by a new one, while a bar inside it is updated and relabelled with today. A
// close is then replaced, 99 by 105, but a volume is added to, 800 + 300 = 1100.
TEST_F(RTFixture, DayRefreshUpdatesTheBarOfTheCurrentPeriodOrAppends) {
    m->m_bCur = true;
    m->m_adCur[0] = 105;
    m->m_adCur[4] = 300;
    struct DayCase {
        const char* pszWhat;
        const char* pszField;
        int iCode, iKind;
        std::vector<int32_t> vTimes;
        std::vector<double> vValues;
        std::vector<int32_t> vOutTimes;
        std::vector<double> vOutValues;
    } cases[] = {
        {"a day close ending yesterday appends today", "C", 1, PERIOD_DAY, {kRTDay - 2, kRTDay - 1}, {98, 99},
         {kRTDay - 2, kRTDay - 1, kRTDay}, {98, 99, 105}},
        {"a week close in this week takes today's close and day", "C", 1, PERIOD_WEEK, {kRTDay - 9, kRTDay - 2},
         {97, 99}, {kRTDay - 9, kRTDay}, {97, 105}},
        {"a day volume appends today's volume", "V", 5, PERIOD_DAY, {kRTDay - 1}, {900}, {kRTDay - 1, kRTDay},
         {900, 300}},
        {"a week volume in this week adds today's", "V", 5, PERIOD_WEEK, {kRTDay - 9, kRTDay - 2}, {5000, 800},
         {kRTDay - 9, kRTDay}, {5000, 1100}},
    };
    for (const DayCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        T_RawSeries r = tSeries(c.pszField, c.iCode, c.iKind, 1);
        r.vTimes = c.vTimes;
        r.vValues = c.vValues;
        r.tHead.byHasHistory = 1;
        r.tHead.iLastHistoryBar = static_cast<int32_t>(c.vTimes.size()) - 1;
        // The header keeps the value and time of the last history bar as they were before today
        // was merged in. After the first pass the week volume in the series already reads 1100,
        // and adding 300 to that again would give 1400.
        r.tHead.dReference = c.vValues.back();
        r.tHead.iReferenceKey = c.vTimes.back();
        std::vector<T_RawSeries> v{r};
        // Twice: the second pass replaces what the first added.
        reader->vRefreshSeries(v);
        reader->vRefreshSeries(v);
        EXPECT_EQ(v[0].vTimes, c.vOutTimes);
        EXPECT_EQ(v[0].vValues, c.vOutValues);
    }
}

// The kind of a stock text costs the program a commodity lookup: a reader
// asks once for a text it knows, however often it refreshes, and again for
// one the inputs do not know yet.
TEST_F(RTFixture, AReaderAsksAStockTextsKindOnce) {
    m->m_bCur = true;
    m->m_adCur[0] = 105;
    // Each reader gets a new series from this, with no bar of today in it.
    auto vDay = [] {
        T_RawSeries r = tSeries("C", 1, PERIOD_DAY, 1);
        r.vTimes = {kRTDay - 1};
        r.vValues = {99};
        r.tHead.byHasHistory = 1;
        r.tHead.iLastHistoryBar = 0;
        return std::vector<T_RawSeries>{r};
    };
    std::vector<T_RawSeries> v = vDay();
    for (int i = 0; i < 3; ++i) reader->vRefreshSeries(v);
    // The last two passes must be answered from what the reader remembers from the first.
    EXPECT_EQ(1, inputs.m_iKeyKindAsks);
    EXPECT_EQ(v[0].vValues, (std::vector<double>{99, 105}));

    // The first reader already remembers the kind of this text, so the changed answer needs a new
    // reader. The -1 means the inputs do not know the text, and such an answer must not be
    // remembered, or a symbol that becomes known later would stay unknown.
    inputs.m_mKeyKinds["2330"] = -1;
    auto unknown = std::make_unique<C_TarnGetRTData>(std::make_unique<C_RTMarket>(), &inputs);
    std::vector<T_RawSeries> w = vDay();
    unknown->vRefreshSeries(w);
    // Both readers share the counter in inputs, and the number of asks in one pass is left open,
    // so only the growth between the two passes is compared.
    const int iAfterFirst = inputs.m_iKeyKindAsks;
    unknown->vRefreshSeries(w);
    EXPECT_GT(inputs.m_iKeyKindAsks, iAfterFirst) << "an unknown text is asked again";
}

// Kind 3 marks the symbol as international, and its bar is built from named status fields instead
// of ticks. Prices are divided by ten to the number of decimals, 3456789 / 100 = 34567.89, but the
// volume 1234 is taken as it is. The bar is dated by the symbol's own trade date; month 13 is no
// date, so that row gives 0 on the trade day.
TEST_F(RTFixture, AnInternationalSymbolsDayBarComesFromItsStatusFields) {
    inputs.m_mKeyKinds["DJI"] = 3;
    struct IntlCase {
        const char* pszWhat;
        int32_t iTradeDate;
        const char* pszField;
        int iCode;
        double dWant;
        int32_t iWantDay;
    } cases[] = {
        {"the close scaled by its decimals on its own trade date", 20241008, "C", 1, 34567.89, kRTDay - 1},
        {"the high", 20241009, "H", 3, 34600.5, kRTDay},
        {"the day's volume", 20241009, "V", 5, 1234, kRTDay},
        {"no trade date: 0 on the trade day", 0, "C", 1, 0, kRTDay},
        {"a date that is none: 0 on the trade day", 20241309, "C", 1, 0, kRTDay},
    };
    for (const IntlCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        m->m_mStatus = {{"小數位數", 2},   {"成交價", 3456789}, {"交易日", c.iTradeDate}, {"開盤價", 3450000},
                        {"最高價", 3460050}, {"最低價", 3440000}, {"總成交量", 1234}};
        T_RawSeries r = tSeries(c.pszField, c.iCode, PERIOD_DAY, 1);
        r.vSetStockID("DJI");
        std::vector<double> V;
        std::vector<int32_t> T;
        // The return value is the trade day of the inputs even where the bar itself is dated a day
        // earlier.
        ASSERT_EQ(kRTDay, reader->iGetBaseBars(r, V, T));
        ASSERT_EQ(V.size(), 1u);
        EXPECT_NEAR(V[0], c.dWant, 1e-9);
        EXPECT_EQ(T, std::vector<int32_t>{c.iWantDay});
    }
}

// A price of 0 must not reach the chart. If today's bar exists it keeps its value, 101 and not the
// reference 99; if it does not, a bar for today is appended at the reference.
TEST_F(RTFixture, ADayRefreshWithoutATradeKeepsThePrices) {
    // The record is there, no trade yet: close and low 0.
    m->m_bCur = true;
    struct NoTradeCase {
        const char* pszField;
        int iCode;
        std::vector<int32_t> vTimes;
        std::vector<double> vValues, vWant;
    } cases[] = {
        {"C", 1, {kRTDay - 1, kRTDay}, {99, 101}, {99, 101}},
        {"L", 4, {kRTDay - 1, kRTDay}, {97, 100}, {97, 100}},
        {"C", 1, {kRTDay - 1}, {99}, {99, 99}},
    };
    for (const NoTradeCase& c : cases) {
        SCOPED_TRACE(c.pszField);
        T_RawSeries r = tSeries(c.pszField, c.iCode, PERIOD_DAY, 1);
        r.vTimes = c.vTimes;
        r.vValues = c.vValues;
        r.tHead.dReference = 99;
        r.tHead.iReferenceKey = kRTDay - 1;
        std::vector<T_RawSeries> v{r};
        reader->vRefreshSeries(v);
        EXPECT_EQ(v[0].vValues, c.vWant);
        EXPECT_EQ(v[0].vTimes.back(), kRTDay);
    }
}

// A seconds count of the market clock.
int32_t iRTCount(int y, int mo, int d, int h, int mi) {
    return static_cast<int32_t>(18000 + llDaysFromEpoch(y, mo, d) * 86400 + h * 3600 + mi * 60);
}

// Kind 1 makes the symbol a future. A usable record needs both a valid day and ticks in the
// selection; otherwise one bar of 0 on the trade day is returned. In the last row the night bar
// comes first and closes at the last tick, 2241000 / 100 = 22410. Its fields give only month and
// day, so the year follows from the ticks: January after ticks of December 2024 means 2025.
TEST_F(RTFixture, AFuturesDayBarTakesItsDayFromTheQuoteFields) {
    inputs.m_mKeyKinds["RTXF"] = 1;
    m->m_mKinds["RTXF"] = T_ManagedKind{};
    const int32_t iJan2 = static_cast<int32_t>(llDaysFromEpoch(2025, 1, 2));
    struct FutCase {
        const char* pszWhat;
        // A night month and day of 0 mean there is no night session, so only the day bar is
        // expected.
        int32_t iMonth, iDay, iNightMonth, iNightDay;
        bool bTicks;
        std::vector<double> vValues;
        std::vector<int32_t> vDays;
    } cases[] = {
        {"the record's day and close", 10, 8, 0, 0, true, {22500}, {kRTDay - 1}},
        {"a day with bit 15 set is rejected", 10, 0x8000 | 8, 0, 0, true, {0}, {kRTDay}},
        {"no ticks: no record", 10, 8, 0, 0, false, {0}, {kRTDay}},
        {"a night session in January after December's ticks is next year's", 10, 9, 1, 2, true, {22410, 22500},
         {iJan2, kRTDay}},
    };
    for (const FutCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        m->m_mQuote = {{47, 2},   {9, 2250000},        {2, 2240000},         {3, 2260000},       {4, 2230000},
                       {35, 777}, {50, c.iMonth},      {51, c.iDay},         {52, c.iNightMonth}, {53, c.iNightDay},
                       {8, iRTCount(2024, 10, 9, 10, 0)}};
        // The market is shared by all rows, so the ticks of the row before must go or the row
        // without ticks would still have some.
        m->m_vSelection.clear();
        if (c.bTicks)
            m->m_vSelection = {T_ManagedTick{iRTCount(2024, 12, 31, 23, 0), 2240000, 1},
                               T_ManagedTick{iRTCount(2024, 12, 31, 23, 5), 2241000, 2}};
        T_RawSeries r = tSeries("C", 1, PERIOD_DAY, 1);
        r.vSetStockID("RTXF");
        std::vector<double> V;
        std::vector<int32_t> T;
        ASSERT_EQ(kRTDay, reader->iGetBaseBars(r, V, T));
        EXPECT_EQ(V, c.vValues);
        EXPECT_EQ(T, c.vDays);
    }
}

// The order in the list matters: the series that cannot be refreshed at minutes comes first, so a
// pass that stopped at it would leave the close empty.
TEST_F(RTFixture, AChipSeriesAtMinutesBeforeTheCloseLeavesTheCloseRefreshed) {
    m->m_vTicks = {tTick(9, 0, 30, 10100, 1), tTick(9, 1, 30, 10200, 1)};
    T_RawSeries jp = tSeries("JP_FC", 72, PERIOD_MIN1, 1);
    jp.vTimes = {kRTDay - 1};
    jp.vValues = {0};
    std::vector<T_RawSeries> v{jp, tSeries("C", 1, PERIOD_MIN1, 1)};
    reader->vRefreshSeries(v);
    EXPECT_EQ(v[0].vValues, jp.vValues);
    EXPECT_EQ(v[1].vValues, (std::vector<double>{101, 102}));
    EXPECT_EQ(v[1].vTimes, (std::vector<int32_t>{iRTMin(kRTDay, 9, 1), iRTMin(kRTDay, 9, 2)}));
}

// The two equal series at the front must each gain one bar of today, and the one behind JP_FC
// shows that the pass goes on after a field it skips.
TEST_F(RTFixture, AFieldWithoutALiveUpdateLeavesOnlyItsOwnSeries) {
    m->m_bCur = true;
    m->m_adCur[0] = 105;
    T_RawSeries c = tSeries("C", 1, PERIOD_DAY, 1);
    c.vTimes = {kRTDay - 1};
    c.vValues = {99};
    c.tHead.byHasHistory = 1;
    T_RawSeries jp = tSeries("JP_FC", 72, PERIOD_DAY, 1);
    jp.vTimes = {kRTDay - 1};
    jp.vValues = {-12};
    std::vector<T_RawSeries> v{c, c, jp, c};
    reader->vRefreshSeries(v);
    EXPECT_EQ(v[0].vValues, (std::vector<double>{99, 105}));
    EXPECT_EQ(v[1].vValues, (std::vector<double>{99, 105}));
    EXPECT_EQ(v[2].vValues, jp.vValues);
    EXPECT_EQ(v[2].vTimes, jp.vTimes);
    // The series after it is refreshed all the same.
    EXPECT_EQ(v[3].vValues, (std::vector<double>{99, 105}));
}

// The market does have a current record, so the -1 comes from the trade day of 0 or from the
// period kind, not from missing data. A refresh under the same conditions leaves times and values
// untouched.
TEST_F(RTFixture, NoTradeDayOrAnUnknownKindAnswersMinusOneAndLeavesTheSeries) {
    m->m_bCur = true;
    m->m_adCur[0] = 105;
    struct FailCase {
        int iTradeDay, iKind;
    } cases[] = {{0, PERIOD_DAY}, {0, PERIOD_MIN1}, {kRTDay, 6}, {kRTDay, 0}};
    for (const FailCase& f : cases) {
        SCOPED_TRACE(f.iKind);
        inputs.m_iTradeDay = f.iTradeDay;
        T_RawSeries r = tSeries("C", 1, f.iKind, 1);
        r.vTimes = {kRTDay - 1};
        r.vValues = {99};
        std::vector<double> V;
        std::vector<int32_t> T;
        EXPECT_EQ(-1, reader->iGetBaseBars(r, V, T));
        std::vector<T_RawSeries> v{r};
        reader->vRefreshSeries(v);
        EXPECT_EQ(v[0].vValues, r.vValues);
        EXPECT_EQ(v[0].vTimes, r.vTimes);
    }
}

TEST_F(RTFixture, NoCommodityServiceThrows) {
    m->m_bNoService = true;
    // Starts as true so that the check at the end can see it being set to false.
    bool bInternational = true;
    T_MinutePair a[4];
    EXPECT_THROW(reader->iGetSessions("2330", bInternational, a, 4), EXP_CommodityServiceAbsent);
    std::vector<T_RawSeries> v{tSeries("C", 1, PERIOD_DAY, 1)};
    EXPECT_THROW(reader->vRefreshSeries(v), EXP_CommodityServiceAbsent);
    // A null stock text is answered with no sessions before the service is needed, so it does not
    // throw even now.
    EXPECT_EQ(0, reader->iGetSessions(nullptr, bInternational, a, 4));
    EXPECT_FALSE(bInternational);
}

// The held value 825 is 13 x 60 + 45, the minute of the day of the bar's label. Without sessions
// the refresh writes a single trace line, which says that iPeriod <= 0 was reached, and changes
// nothing.
TEST_F(RTFixture, MinuteDateSeriesWithoutSessionsTraceAndKeepTheirHistory) {
    // A futures key without sessions and without an arrangement yet.
    m->m_vSessions.clear();
    inputs.m_mKeyKinds["RTXF"] = 1;
    m->m_mKinds["RTXF"] = T_ManagedKind{};
    std::vector<std::string> vTrace;
    vSetShellTraceObserver([&vTrace](const std::string& s) { vTrace.push_back(s); });
    T_RawSeries r = tSeries("TIME", 203, PERIOD_MIN1, 1);
    r.vSetStockID("RTXF");
    r.vTimes = {iRTMin(kRTDay - 1, 13, 45)};
    r.vValues = {825};
    r.tHead.byHasHistory = 1;
    std::vector<T_RawSeries> v{r};
    reader->vRefreshSeries(v);
    // The observer refers to the local vTrace, so it must be removed before the test returns. Keep
    // ASSERT lines, which return early, out of the stretch above.
    vSetShellTraceObserver(nullptr);
    EXPECT_EQ(vTrace, std::vector<std::string>{"◢跑來這表示 iPeriod <= 0"});
    EXPECT_EQ(v[0].vValues, r.vValues);
    EXPECT_EQ(v[0].vTimes, r.vTimes);
}

// The estimate is volume x day volume / h, where h is the part of the day's factor reached so far:
// 600 x 120000 / 1200 = 60000 at 09:02. The slots are cumulative five-minute steps, and h grows
// evenly within one, so 09:07 adds 120 of 300 seconds of the second slot's 3000. The session runs
// 270 minutes from 09:00, so 13:30 is already outside.
TEST(RealTimeEstimate, WholeDayVolumeFromTheSlotFactors) {
    T_GuessTable t;
    t.aiSlots = {3000, 6000, 9000};
    t.iDayVolume = 120000;
    struct EstCase {
        const char* pszWhat;
        int iMinuteOfDay;
        double dVolume, dWant;
    } cases[] = {
        {"08:20 is before every slot", 8 * 60 + 20, 600, 0},
        {"08:55 is in the half hour before the open", 8 * 60 + 55, 600, 0},
        {"09:02: h = (3000 / 300) x 120 = 1200", 9 * 60 + 2, 600, 60000},
        {"09:00: g = 60 in the first slot", 9 * 60, 600, 120000},
        {"09:05: h = 3000, the first slot's whole factor", 9 * 60 + 5, 600, 24000},
        {"09:07: h = 3000 + (3000 / 300) x 120 = 4200", 9 * 60 + 7, 4200, 120000},
        {"13:30 is after the session", 13 * 60 + 30, 600, 0},
    };
    for (const EstCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        // The memory holds the last volume and its time, so each row needs its own; rows with the
        // same 600 would otherwise reuse an earlier minute.
        T_EstimateMemory mem;
        EXPECT_DOUBLE_EQ(c.dWant, dEstimateDayVolume(c.dVolume, c.iMinuteOfDay, 270, &t, mem));
    }
    T_EstimateMemory mem;
    // Without a table there is nothing to scale by, and the estimate is 0.
    EXPECT_DOUBLE_EQ(0, dEstimateDayVolume(600, 9 * 60 + 2, 270, nullptr, mem));
    // The same volume later in the session keeps the time it changed at.
    ASSERT_DOUBLE_EQ(60000, dEstimateDayVolume(600, 9 * 60 + 2, 270, &t, mem));
    // At 09:07 the clock would give h = 4200 and about 17143, but the volume is still 600, so h
    // stays at the 1200 of 09:02.
    EXPECT_DOUBLE_EQ(60000, dEstimateDayVolume(600, 9 * 60 + 7, 270, &t, mem));
    // A new volume takes the clock: h = 4200 at 09:07.
    EXPECT_DOUBLE_EQ(20000, dEstimateDayVolume(700, 9 * 60 + 7, 270, &t, mem));
}

// The same 09:02 calculation as in the estimate test, here reached through the reader: the volume
// comes from slot 4 of the current record and the minute from m_llNow. Before the open there is
// still a bar for the trade day, with the value 0.
TEST_F(RTFixture, ExpectedVolumeSeriesReadsTheMarketClock) {
    auto p = std::make_shared<T_GuessTable>();
    p->aiSlots = {3000, 6000};
    p->iDayVolume = 120000;
    inputs.m_pTable = p;
    m->m_bCur = true;
    m->m_adCur[4] = 600;
    struct ClockCase {
        int h, mi;
        double dWant;
    } cases[] = {{8, 20, 0}, {9, 2, 60000}};
    for (const ClockCase& c : cases) {
        SCOPED_TRACE(c.h * 100 + c.mi);
        // Both rows have a volume of 600, so a reader kept from the first would hold on to the
        // time of 08:20. The copy is made after the market has been filled and takes its current
        // record along.
        C_TarnGetRTData oFresh(std::make_unique<C_RTMarket>(*m), &inputs);
        inputs.m_llNow = 18000 + int64_t{kRTDay} * 86400 + c.h * 3600 + c.mi * 60;
        std::vector<double> V;
        std::vector<int32_t> T;
        ASSERT_EQ(kRTDay, oFresh.iGetBaseBars(tSeries("EXPEXT_VOL", 10, PERIOD_DAY, 1), V, T));
        EXPECT_EQ(V, std::vector<double>{c.dWant});
        EXPECT_EQ(T, std::vector<int32_t>{kRTDay});
    }
}

}  // namespace
