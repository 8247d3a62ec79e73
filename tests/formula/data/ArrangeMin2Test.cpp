// The minute arrangement over a tick store and sessions the test gives: the
// range labels of one- and five-minute bars, the margins, untraded bars, a
// tick completing late, a replaced store, and the bar times of each kind.
#include "formula/data/ArrangeMin2.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

using namespace N_FormulaData;

// Each test fills a scripted tick source, binds a C_ArrangeMin2 to it with vInitFromSource, and
// reads back ranges, labels or finished bars. Later changes to the source reach the arrangement
// through bRefresh, which learns of them from flags that clear themselves when asked. Times are
// seconds on one count in which a day's 00:00 lies 18000 past a multiple of 86400, so expected bar
// times differ from labels by fixed offsets. A tick's position in the store, not the moment it
// completes, decides which price is a bar's open or close.
constexpr int32_t kArrDay = 20000;  // the trade day's day number
// A seconds count of the trade day (wall clock plus 18000).
int32_t tArrAt(int hh, int mm, int ss = 0) { return kArrDay * 86400 + 18000 + 3600 * hh + 60 * mm + ss; }

// A stored tick with its completion state. While bComplete is false the tick is counted by
// iTickCount but refused by bTick, which is how the tests leave a gap in the store and close it
// later.
struct T_FakeTick {
    T_ArrangeTick t;
    bool bComplete = true;
};

// The test is the owner and outlives the arrangement's use of it: after vInitFromSource the tests
// go on changing this object and expect bRefresh to see the changes, so it has to be declared
// before or beside the arrangement and kept in place.
class C_FakeSource : public I_ArrangeSource {
public:
    // Open 08:45 and close 13:45, with 900 s accepted before and 60 s after, so ticks from
    // 08:30:00 to 13:46:00 belong to the session.
    C_FakeSource() { m_vSessions.push_back({tArrAt(8, 45), tArrAt(13, 45), 900, 60}); }
    T_ArrangeFlags tFlags() override { return m_tFlags; }
    int32_t iTradeDay() override { return m_iTradeDay; }
    int iDecimals() override { return m_iDecimals; }
    double dReference() override { return m_dReference; }
    // The exchange reports a change once and clears it. A second refresh with nothing new then has
    // no reason to rebuild, which DecimalsAndReferenceScalePrices relies on for its last check.
    bool bSessionFieldsChanged() override { return std::exchange(m_bSessionsChanged, false); }
    bool bReferenceChanged() override { return std::exchange(m_bReferenceChanged, false); }
    bool bDecimalsChanged() override { return false; }
    bool bNewTicks() override { return std::exchange(m_bNew, false); }
    void vLoadSessions() override { ++m_iLoads; }
    T_TradingSession tFindSession(int32_t t) override {
        // Both margins are inclusive, and the first matching session wins. A time outside them all
        // gets a value-initialized session, which stands for no session.
        for (const T_TradingSession& s : m_vSessions)
            if (t >= s.iOpen - s.iBefore && t <= s.iClose + s.iAfter) return s;
        return {};
    }
    void vBeginRead() override { ++m_iDepth; }
    void vEndRead() override { --m_iDepth; }
    int iTickCount() override {
        // Counting and reading ticks must happen inside exactly one vBeginRead/vEndRead pair: a
        // depth of 0 means an unguarded read, 2 a nested or unclosed one.
        EXPECT_EQ(1, m_iDepth);
        return static_cast<int>(m_vTicks.size());
    }
    bool bTick(int i, T_ArrangeTick& t) override {
        EXPECT_EQ(1, m_iDepth);
        // A refused tick leaves the caller's t untouched, so the result has to be checked before t
        // is used.
        if (!m_vTicks[i].bComplete) return false;
        t = m_vTicks[i].t;
        return true;
    }
    int32_t iTimeZoneBias() override { return m_iBias; }

    // The index of a tick is its order of adding. Raising m_bNew here makes the next refresh look;
    // a test that completes a tick by hand has to raise it itself.
    void vAdd(int32_t iTime, double dPrice, double dVolume = 1, bool bComplete = true) {
        m_vTicks.push_back({{iTime, dPrice, dVolume}, bComplete});
        m_bNew = true;
    }

    T_ArrangeFlags m_tFlags;
    int32_t m_iTradeDay = tArrAt(0, 0);
    int m_iDecimals = 0;
    double m_dReference = 100;
    bool m_bSessionsChanged = false, m_bReferenceChanged = false, m_bNew = false;
    int m_iLoads = 0, m_iDepth = 0;
    int32_t m_iBias = 18000;
    std::vector<T_TradingSession> m_vSessions;
    std::vector<T_FakeTick> m_vTicks;
};

// The result of bGetBars is dropped, so a failure shows up here as whatever was left in the
// vector, normally no bars. NoSessionNoBars calls bGetBars directly to see the result too.
std::vector<T_MinuteBar> vArrBars(const C_ArrangeMin2& a) {
    std::vector<T_MinuteBar> v;
    a.bGetBars(v);
    return v;
}

TEST(ArrangeMin2, RangeLabelsOfOneAndFiveMinuteBars) {
    struct Case {
        uint16_t wKind;
        int32_t iFirst, iStep;
        // 08:46 to 13:45 in steps of 60 s gives 300 labels, and 08:50 to 13:45 in steps of 300 s
        // gives 60.
        size_t uCount;
    } cases[] = {{1, tArrAt(8, 46), 60, 300}, {2, tArrAt(8, 50), 300, 60}};
    for (const Case& c : cases) {
        C_FakeSource s;
        s.vAdd(tArrAt(9, 0), 100);
        C_ArrangeMin2 a(c.wKind);
        a.vInitFromSource(s);
        const std::vector<T_RangeEntry>& v = a.vRanges();
        ASSERT_EQ(c.uCount, v.size()) << c.wKind;
        // The loop compares neighbours and so stops one short of the end. The last range is
        // checked apart because its end is stretched past its label by the margin.
        for (size_t i = 0; i + 1 < v.size(); ++i) {
            EXPECT_EQ(c.iFirst + int32_t(i) * c.iStep, v[i].iLabel);
            // A range ends one second before its label: with both checks, the first one-minute
            // range is 08:30:00 to 08:45:59 with label 08:46, and a tick at 08:46:00 already
            // belongs to 08:47.
            EXPECT_EQ(v[i].iLabel, v[i + 1].iFrom);  // no gap, no overlap
            EXPECT_EQ(v[i].iTo + 1, v[i + 1].iFrom);
        }
        EXPECT_EQ(tArrAt(8, 30), v.front().iFrom);  // the pre-open margin
        EXPECT_EQ(tArrAt(13, 45), v.back().iLabel);
        EXPECT_EQ(tArrAt(13, 46), v.back().iTo);  // the post-close margin
    }
}

TEST(ArrangeMin2, TicksFindTheirLabels) {
    C_FakeSource s;
    s.vAdd(tArrAt(9, 0), 100);
    C_ArrangeMin2 a;
    a.vInitFromSource(s);
    struct Case {
        int32_t t, iLabel;
    } cases[] = {{tArrAt(8, 31), tArrAt(8, 46)},      {tArrAt(8, 30), tArrAt(8, 46)},      {tArrAt(8, 29, 59), 0},
                 {tArrAt(8, 45, 59), tArrAt(8, 46)},  {tArrAt(8, 46), tArrAt(8, 47)},      {tArrAt(10, 0, 30), tArrAt(10, 1)},
                 {tArrAt(13, 45, 20), tArrAt(13, 45)}, {tArrAt(13, 46), tArrAt(13, 45)},   {tArrAt(13, 46, 1), 0}};
    // Margin ticks join the nearest bar: 08:31 goes to 08:46 and 13:45:20 to 13:45. One second
    // beyond either margin gives 0, the value for no range. The message shows seconds since the
    // day's 00:00.
    for (const Case& c : cases) EXPECT_EQ(c.iLabel, a.lFindRangeTime(c.t)) << c.t - tArrAt(0, 0);
    C_ArrangeMin2 e;
    // An arrangement without a source has no ranges, so the lookup has to answer 0 instead of
    // reading one.
    EXPECT_EQ(0, e.lFindRangeTime(tArrAt(9, 0)));
}

TEST(ArrangeMin2, UntradedLabelsAreFlatAtThePreviousClose) {
    C_FakeSource s;
    s.vAdd(tArrAt(8, 46, 30), 101, 2);  // label 08:47
    s.vAdd(tArrAt(8, 46, 40), 104, 3);
    s.vAdd(tArrAt(8, 48, 30), 99, 5);   // label 08:49
    // Were it kept, the series would run on to the 13:45 label and the count of four below would
    // fail, since bars reach just to the last traded label.
    s.vAdd(tArrAt(13, 47), 500, 9);     // outside every range: dropped
    C_ArrangeMin2 a;
    a.vInitFromSource(s);
    const std::vector<T_MinuteBar> v = vArrBars(a);
    ASSERT_EQ(4u, v.size());
    // The close comes first in this struct. The first row is flat at the reference of 100; 08:47
    // opens at 101, closes at 104 and sums 2 + 3; 08:48 repeats that close with volume 0.
    struct Want {
        float c, o, h, l, vol;
    } want[] = {{100, 100, 100, 100, 0}, {104, 101, 104, 101, 5}, {104, 104, 104, 104, 0}, {99, 99, 99, 99, 5}};
    for (size_t i = 0; i < v.size(); ++i) {
        EXPECT_EQ(want[i].c, v[i].fClose) << i;
        EXPECT_EQ(want[i].o, v[i].fOpen) << i;
        EXPECT_EQ(want[i].h, v[i].fHigh) << i;
        EXPECT_EQ(want[i].l, v[i].fLow) << i;
        EXPECT_EQ(want[i].vol, v[i].fVolume) << i;
    }
}

TEST(ArrangeMin2, LateTickBecomesTheOpenAndKeepsTheClose) {
    C_FakeSource s;
    s.vAdd(tArrAt(9, 0, 10), 90, 1, false);  // index 0, not complete yet
    s.vAdd(tArrAt(9, 0, 20), 100);
    s.vAdd(tArrAt(9, 0, 30), 103);
    C_ArrangeMin2 a;
    a.vInitFromSource(s);
    // The unfinished tick is remembered, not skipped for good, and does not hold back the two
    // behind it: the 09:01 bar already opens at 100 and closes at 103.
    EXPECT_EQ(1u, a.uPending());
    std::vector<T_MinuteBar> v = vArrBars(a);
    EXPECT_EQ(100, v.back().fOpen);
    EXPECT_EQ(103, v.back().fClose);
    s.m_vTicks[0].bComplete = true;
    // Completing a tick does not pass through vAdd, so the flag is set by hand.
    s.m_bNew = true;
    EXPECT_TRUE(a.bRefresh());
    EXPECT_EQ(0u, a.uPending());
    v = vArrBars(a);
    // Index 0 precedes the ticks already counted, so 90 replaces the open and the low, while the
    // close stays with index 2. The volume becomes 3, one for each tick.
    EXPECT_EQ(90, v.back().fOpen);
    EXPECT_EQ(103, v.back().fClose);
    EXPECT_EQ(90, v.back().fLow);
    EXPECT_EQ(3, v.back().fVolume);
}

// The bars' volume: 成交量, except for an international symbol whose
// Mapping.TBL choice is the turnover, which sums 成交金額.
TEST(ArrangeMin2, InternationalSymbolsSumTheirChosenVolume) {
    struct Case {
        bool bInternational, bTakesVolume;
        float fVolume;
    } const cases[] = {
        {false, false, 5},
        {false, true, 5},
        {true, true, 5},
        {true, false, 450.75f},
    };
    for (const Case& c : cases) {
        C_FakeSource s;
        s.m_tFlags.bInternational = c.bInternational;
        s.m_tFlags.bIntlTakesVolume = c.bTakesVolume;
        s.vAdd(tArrAt(9, 0, 10), 100, 2);
        s.vAdd(tArrAt(9, 0, 20), 101, 3);
        // vAdd fills time, price and volume, so the amounts are set afterwards but before the
        // arrangement first reads. 150.5 + 300.25 = 450.75 is exact in binary, which allows the
        // plain equality below.
        s.m_vTicks[0].t.dAmount = 150.5;
        s.m_vTicks[1].t.dAmount = 300.25;
        C_ArrangeMin2 a;
        a.vInitFromSource(s);
        const std::vector<T_MinuteBar> v = vArrBars(a);
        ASSERT_FALSE(v.empty());
        EXPECT_EQ(c.fVolume, v.back().fVolume) << c.bInternational << c.bTakesVolume;
    }
}

TEST(ArrangeMin2, PendingTickPastTheLastHeldIsReadOnce) {
    C_FakeSource s;
    s.vAdd(tArrAt(9, 0, 10), 100);
    s.vAdd(tArrAt(9, 0, 20), 104, 1, false);
    C_ArrangeMin2 a;
    a.vInitFromSource(s);
    s.vAdd(tArrAt(9, 0, 30), 102);
    a.bRefresh();
    // Index 1 is still incomplete and lies between held ticks 0 and 2. It must stay one entry in
    // the pending list, though it has now been met both at the start and in this refresh.
    EXPECT_EQ(1u, a.uPending());
    s.m_vTicks[1].bComplete = true;
    s.m_bNew = true;
    a.bRefresh();
    EXPECT_EQ(0u, a.uPending());
    const std::vector<T_MinuteBar> v = vArrBars(a);
    // Reading index 1 once as pending and again as a new tick would give 4. Its price of 104 sets
    // the high, but the close remains 102 from index 2.
    EXPECT_EQ(3, v.back().fVolume);
    EXPECT_EQ(104, v.back().fHigh);
    EXPECT_EQ(102, v.back().fClose);
}

TEST(ArrangeMin2, IncrementalBarsEqualARebuild) {
    C_FakeSource s;
    C_ArrangeMin2 a;
    s.vAdd(tArrAt(8, 40), 100);
    a.vInitFromSource(s);
    for (int i = 1; i < 400; ++i) {
        // Ticks come 37 s apart, so minutes hold one or two of them, and the last, 14763 s after
        // 08:40, falls at 12:46:03, inside the session. Prices jump about between 100 and 122, so
        // highs, lows and closes differ; whole-number volumes keep the float sums exact.
        s.vAdd(tArrAt(8, 40) + 37 * i, 100 + (i * 7919) % 23, i % 5 + 1);
        a.bRefresh();
    }
    C_ArrangeMin2 b;
    b.vInitFromSource(s);
    const std::vector<T_MinuteBar> va = vArrBars(a), vb = vArrBars(b);
    // The sizes must match before the loop, which indexes both vectors by the length of one.
    ASSERT_EQ(vb.size(), va.size());
    for (size_t i = 0; i < va.size(); ++i) {
        EXPECT_EQ(vb[i].fOpen, va[i].fOpen) << i;
        EXPECT_EQ(vb[i].fClose, va[i].fClose) << i;
        EXPECT_EQ(vb[i].fHigh, va[i].fHigh) << i;
        EXPECT_EQ(vb[i].fLow, va[i].fLow) << i;
        EXPECT_EQ(vb[i].fVolume, va[i].fVolume) << i;
        EXPECT_EQ(vb[i].iTime, va[i].iTime) << i;
    }
}

TEST(ArrangeMin2, ReplacedStoreRebuildsFromTheFirstTick) {
    C_FakeSource s;
    for (int i = 0; i < 5; ++i) s.vAdd(tArrAt(9, i, 30), 100 + i, 1);
    C_ArrangeMin2 a;
    a.vInitFromSource(s);
    EXPECT_EQ(5u, vArrBars(a).size() - 15);  // 08:46 .. 09:00 untraded, then 5 traded
    // The source has no signal for a replaced store: what the refresh can see is new ticks and a
    // count that fell from 5 to 2.
    s.m_vTicks.clear();
    s.vAdd(tArrAt(8, 50, 30), 70, 4);
    s.vAdd(tArrAt(8, 51, 30), 71, 6);
    EXPECT_TRUE(a.bRefresh());
    const std::vector<T_MinuteBar> v = vArrBars(a);
    ASSERT_EQ(7u, v.size());  // 08:46 .. 08:52
    // Index 4 is 08:50, untraded in the new store and before its first trade at label 08:51, so it
    // is flat at the reference of 100.
    EXPECT_EQ(100, v[4].fClose);  // nothing of the old store is left
    EXPECT_EQ(70, v[5].fClose);
    EXPECT_EQ(4, v[5].fVolume);
    EXPECT_EQ(71, v[6].fClose);
    EXPECT_EQ(tArrAt(8, 52) - 18000, v[6].iTime);
}

TEST(ArrangeMin2, SessionFieldChangeReloadsAndRebuilds) {
    C_FakeSource s;
    s.vAdd(tArrAt(9, 0, 30), 100);
    C_ArrangeMin2 a;
    a.vInitFromSource(s);
    // Taken after the start, so the check below counts the reloads of the refresh alone, however
    // many the start needed.
    const int iLoads = s.m_iLoads;
    s.m_vSessions = {{tArrAt(9, 0), tArrAt(10, 0), 0, 0}};
    s.m_bSessionsChanged = true;
    s.m_iTradeDay = tArrAt(0, 0) + 86400;
    s.vAdd(tArrAt(9, 1, 30), 101);
    a.bRefresh();
    EXPECT_EQ(iLoads + 1, s.m_iLoads);
    // The new session opens at 09:00 without margins, so its first one-minute label is 09:01 where
    // the old one had 08:46.
    EXPECT_EQ(tArrAt(9, 1), a.vRanges().front().iLabel);
    EXPECT_EQ(tArrAt(0, 0) + 86400, a.iTradeDay());
}

TEST(ArrangeMin2, DecimalsAndReferenceScalePrices) {
    C_FakeSource s;
    s.m_iDecimals = 2;
    s.m_dReference = 10050;
    s.vAdd(tArrAt(8, 47, 30), 10125);
    C_ArrangeMin2 a;
    a.vInitFromSource(s);
    std::vector<T_MinuteBar> v = vArrBars(a);
    // Stored prices are whole numbers scaled by the decimals: with two, 10050 becomes 100.5. The
    // reference passes through the same scaling as ticks, or flat bars would be a hundredfold off.
    EXPECT_FLOAT_EQ(100.5f, v.front().fClose);  // flat at the reference
    EXPECT_FLOAT_EQ(101.25f, v.back().fClose);
    s.m_dReference = 9900;
    s.m_bReferenceChanged = true;
    EXPECT_TRUE(a.bRefresh());
    EXPECT_FLOAT_EQ(99.0f, a.fReference());
    EXPECT_FALSE(a.bRefresh());
}

TEST(ArrangeMin2, BarTimesOfEachKind) {
    const int32_t iLabel = tArrAt(8, 46);
    struct Case {
        const char* psz;
        T_ArrangeFlags f;
        // iWant is the label less the bias, plus 46800 (13 hours) for the four flagged kinds with
        // bias 18000. That nets to 28800, the same shift the international row gets from its bias
        // of -28800 alone.
        int32_t iBias, iWant;
    } cases[] = {
        {"stock", {}, 18000, iLabel - 18000},
        {"台指", {false, true, false, false, false}, 18000, iLabel + 46800 - 18000},
        {"摩根", {true, false, false, false, false}, 18000, iLabel + 46800 - 18000},
        {"extended", {false, false, true, false, false}, 18000, iLabel + 46800 - 18000},
        {"國際金融", {false, false, false, false, true}, 18000, iLabel + 46800 - 18000},
        {"international", {false, false, false, true, false}, -28800, iLabel + 28800},
    };
    for (const Case& c : cases) {
        C_FakeSource s;
        s.m_tFlags = c.f;
        s.m_iBias = c.iBias;
        s.vAdd(tArrAt(8, 45, 30), 100);
        C_ArrangeMin2 a;
        a.vInitFromSource(s);
        const std::vector<T_MinuteBar> v = vArrBars(a);
        ASSERT_EQ(1u, v.size()) << c.psz;
        EXPECT_EQ(c.iWant, v[0].iTime) << c.psz;
    }
    // Sessions of a day's clock: labels get the day's base.
    C_FakeSource s;
    s.m_vSessions = {{31500, 49500, 900, 60}};
    // The extra 3600 shows that the trade day is cut to a multiple of 86400: 1728021600 becomes
    // 1728000000, and the label 31560 (08:46) is added to that without a bias.
    s.m_iTradeDay = tArrAt(0, 0) + 3600;
    s.vAdd(31530, 100);
    C_ArrangeMin2 a;
    a.vInitFromSource(s);
    const std::vector<T_MinuteBar> v = vArrBars(a);
    ASSERT_EQ(1u, v.size());
    EXPECT_EQ(31560 + (tArrAt(0, 0) + 3600) / 86400 * 86400, v[0].iTime);
}

TEST(ArrangeMin2, NoSessionNoBars) {
    C_FakeSource s;
    s.m_vSessions.clear();
    s.vAdd(tArrAt(9, 0), 100);
    C_ArrangeMin2 a;
    a.vInitFromSource(s);
    // Starts with one bar, so the emptiness check proves that bGetBars clears the vector even when
    // it returns false.
    std::vector<T_MinuteBar> v{T_MinuteBar{}};
    EXPECT_FALSE(a.bGetBars(v));
    EXPECT_TRUE(v.empty());
    C_ArrangeMin2 unbound;
    EXPECT_FALSE(unbound.bRefresh());
}

// Bars do not follow the machine's zone (single-threaded: this test alone
// sets the process zone).
TEST(ArrangeMin2, SameBarsUnderNewYorkAndTaipei) {
    const char* pOld = std::getenv("TZ");
    // Copied because setenv may invalidate the pointer getenv returned.
    const std::string sOld = pOld ? pOld : "";
    // A July and a January trade day.
    const int32_t aDays[] = {20650, 20469};
    std::vector<int32_t> v[2];
    const char* aZones[] = {"America/New_York", "Asia/Taipei"};
    for (int z = 0; z < 2; ++z) {
        setenv("TZ", aZones[z], 1);
        // Makes the C library reread TZ; local-time conversions could otherwise keep the previous
        // zone.
        tzset();
        for (int32_t d : aDays) {
            const int32_t t0 = d * 86400 + 18000;
            C_FakeSource s;
            s.m_vSessions = {{t0 + 31500, t0 + 49500, 900, 60}};
            s.m_iTradeDay = t0;
            s.vAdd(t0 + 31520, 100);
            s.vAdd(t0 + 40000, 101);
            C_ArrangeMin2 a;
            a.vInitFromSource(s);
            for (const T_MinuteBar& b : vArrBars(a)) v[z].push_back(b.iTime);
            v[z].push_back(a.lFindRangeTime(t0 + 40000));
        }
    }
    // Restored before the checks, so a failure leaves no foreign zone for later tests. An unset TZ
    // is removed again, because an empty one is a different setting.
    if (pOld) setenv("TZ", sOld.c_str(), 1); else unsetenv("TZ");
    tzset();
    EXPECT_EQ(v[0], v[1]);
    // Two empty lists would also compare equal.
    EXPECT_FALSE(v[0].empty());
}

}  // namespace
