#include "kernel/TradingSessions.h"

#include "foundation/DataSet.h"
#include "kernel/Commodity.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetStream.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/StockInfoKeys.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

// A time on the given local weekday, found by stepping days, whatever the
// machine's time zone.
int64_t llOnWeekday(int iWeekday) {
    int64_t ll = 1766000000;
    while (N_Platform::tToLocalTime(ll).iDayOfWeek != iWeekday) ll += 86400;
    return ll;
}

void vExpect(const T_TradingSession& t, int32_t iOpen, int32_t iClose, int32_t iBefore, int32_t iAfter) {
    EXPECT_EQ(t.iOpen, iOpen);
    EXPECT_EQ(t.iClose, iClose);
    EXPECT_EQ(t.iBefore, iBefore);
    EXPECT_EQ(t.iAfter, iAfter);
}

TEST(TradingSessions, OneDaySessionSplitsTheNightInHalves) {
    C_TradingSessions t;
    t.vAddTradingSession(31500, 49500);
    EXPECT_TRUE(t.bDirty());
    vExpect(t.oGetTradingSession(0), 31500, 49500, 34200, 34200);
    EXPECT_FALSE(t.bDirty());
    vExpect(t.oGetTradingSession(1), 0, 0, 0, 0);
    vExpect(t.oGetTradingSession(-1), 0, 0, 0, 0);
}

TEST(TradingSessions, NightSessionPastMidnight) {
    C_TradingSessions t;
    t.vAddTradingSession(31500, 49500);
    t.vAddTradingSession(54000, 18000);
    vExpect(t.oGetTradingSession(0), 31500, 49500, 6750, 2250);
    vExpect(t.oGetTradingSession(1), 54000, 104400, 2250, 6750);
}

C_DataSetTable tOpenCloseTable(const std::vector<std::array<int32_t, 3>>& vRows) {
    C_DataSetTable t("開收盤時間");
    C_DataSetTableRef ref(&t);
    ref.bAddInt32Column("交易日");
    ref.bAddInt32Column("開盤時間");
    ref.bAddInt32Column("收盤時間");
    C_DataSetRow row = t.tBegin();
    for (const auto& a : vRows) {
        row.vAppendRow();
        row.tGetCell("交易日").vSetInt32(a[0]);
        row.tGetCell("開盤時間").vSetInt32(a[1]);
        row.tGetCell("收盤時間").vSetInt32(a[2]);
    }
    return t;
}

TEST(TradingSessions, TableWithTradingDaysKeepsItsTimesAndDay) {
    C_DataSetTable tTable = tOpenCloseTable({{7, 1000, 2000}, {8, 5000, 6000}, {8, 7000, 9000}, {7, 3000, 4000}});
    C_TradingSessions t;
    t.vSetTradingDay(8);
    t.vLoadTradingSessions(&tTable);
    ASSERT_TRUE(t.bByTradingDay());
    ASSERT_EQ(t.iCount(), 2);
    vExpect(t.oGetTradingSession(0), 5000, 6000, 500, 500);
    vExpect(t.oGetTradingSession(1), 7000, 9000, 500, 500);
    uint8_t abyKey[11] = {3, 0x00, 0x12, 0x34};
    t.vSetSessionExceptionRule(abyKey);
    EXPECT_TRUE(t.rRule().bEmpty());

    C_TradingSessions tAll;  // trading day 0: every row
    tAll.vLoadTradingSessions(&tTable);
    EXPECT_EQ(tAll.iCount(), 4);
    C_DataSetTable tPlain = tOpenCloseTable({{0, 31500, 49500}});
    C_TradingSessions tDay;
    tDay.vLoadTradingSessions(&tPlain);
    EXPECT_FALSE(tDay.bByTradingDay());
    vExpect(tDay.oGetTradingSession(0), 31500, 49500, 34200, 34200);
}

class C_ExceptionRules : public ::testing::Test {
protected:
    void SetUp() override {
        N_Platform::vSetClock(&m_clock);
        m_root = std::filesystem::path(N_TestSupport::sMakeTempFolder("twquote_exrule"));
        std::filesystem::create_directories(m_root);
        N_Platform::vSetDataRoot(m_root.string());
        vFreeExceptionRules();
    }
    void TearDown() override {
        vFreeExceptionRules();
        N_Platform::vSetClock(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }
    // route, index, month, weekday, trade, openshift, closeshift
    void vWriteRules(const std::vector<std::array<int32_t, 7>>& vRows) {
        C_DataSet ds;
        ds.vSetName("ExRule");
        C_DataSetTable* p = ds.pTable("RuleA");
        C_DataSetTableRef ref(p);
        static const char* const apsz[] = {"route", "index", "month", "weekday", "trade", "openshift", "closeshift"};
        for (const char* psz : apsz) ref.bAddInt32Column(psz);
        C_DataSetRow row = p->tBegin();
        for (const auto& a : vRows) {
            row.vAppendRow();
            for (int i = 0; i < 7; ++i) row.tGetCell(apsz[i]).vSetInt32(a[size_t(i)]);
        }
        std::vector<uint8_t> v;
        vSaveDataSetToBuffer(v, ds);
        FILE* f = std::fopen((m_root / "ExRule.DAT").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(v.data(), 1, v.size(), f);
        std::fclose(f);
    }
    static std::vector<uint8_t> vKey(uint8_t byMonth, uint16_t wIndex, uint8_t byRoute, uint32_t dwStrike = 0) {
        T_StockInfoKeys k;
        k.vSet(byRoute, wIndex, byMonth, dwStrike, dwStrike ? 'C' : 0);
        return std::vector<uint8_t>(k.abyKey, k.abyKey + 11);
    }
    static int32_t iCloseShiftOf(const N_TradeUtility::T_RulePtr& o, int32_t iWeekday, int32_t iTrade) {
        const auto* p = dynamic_cast<const N_TradeUtility::C_ExceptionRuleA*>(o.pGet());
        if (!p) return -99999;
        for (const auto& r : p->vRows())
            if (r.iWeekday == iWeekday && r.iTrade == iTrade) return r.iCloseShift;
        return -99999;
    }
    N_Platform::C_ManualClock m_clock;
    std::filesystem::path m_root;
};

TEST_F(C_ExceptionRules, ExactMonthBeforeEveryMonthAndOnlyFuturesKeys) {
    vWriteRules({{0x34, 0x1200, 255, 5, 1, 0, -3600}, {0x34, 0x1200, 4, 5, 1, 0, -1800},
                 {0x34, 0x1200, 4, 5, 1, 0, -900}});  // the later row replaces the shift
    EXPECT_EQ(iCloseShiftOf(oGetExceptionRule(vKey(3, 0x1200, 0x34).data()), 5, 1), -3600);
    EXPECT_EQ(iCloseShiftOf(oGetExceptionRule(vKey(4, 0x1200, 0x34).data()), 5, 1), -900);
    EXPECT_EQ(iExceptionRuleCount(), 2);
    EXPECT_TRUE(oGetExceptionRule(vKey(3, 0x1201, 0x34).data()).bEmpty());
    EXPECT_TRUE(oGetExceptionRule(vKey(3, 0x1200, 0x34, 17500).data()).bEmpty());  // an option
    T_StockInfoKeys tOld;
    vSetCommodityKey(tOld, 0, 2330);
    EXPECT_TRUE(oGetExceptionRule(tOld.abyKey).bEmpty());
}

TEST_F(C_ExceptionRules, FridayRuleClosesTheSecondSessionAnHourEarlier) {
    vWriteRules({{0x34, 0x1200, 255, 5, 1, 0, -3600}});
    C_TradingSessions t;
    t.vAddTradingSession(31500, 49500);
    t.vAddTradingSession(54000, 18000);
    t.vSetSessionExceptionRule(vKey(3, 0x1200, 0x34).data());
    ASSERT_FALSE(t.rRule().bEmpty());
    T_TradingSession s = t.oGetTradingSession(1);
    const int64_t llFriday = llOnWeekday(5);
    t.rRule()->vShiftSession(llFriday, 1, s);
    vExpect(s, 54000, 104400 - 3600, 2250, 6750 + 3600);
    T_TradingSession s0 = t.oGetTradingSession(0);
    t.rRule()->vShiftSession(llFriday, 0, s0);  // no row for the first session
    vExpect(s0, 31500, 49500, 6750, 2250);
    T_TradingSession sThursday = t.oGetTradingSession(1);
    t.rRule()->vShiftSession(llFriday - 86400, 1, sThursday);
    EXPECT_EQ(sThursday.iClose, 104400);
}

TEST_F(C_ExceptionRules, NextDayShiftOnlyForAnEarlierFirstSession) {
    vWriteRules({{0x34, 0x1200, 255, 1, 0, -1800, 0}, {0x34, 0x1200, 255, 2, 0, 600, 0}});
    N_TradeUtility::T_RulePtr o = oGetExceptionRule(vKey(3, 0x1200, 0x34).data());
    ASSERT_FALSE(o.bEmpty());
    const int64_t llSunday = llOnWeekday(0);
    int64_t ll = llSunday;
    o->vNextDayShift(ll);  // Monday opens earlier
    EXPECT_EQ(ll, llSunday + 86400);
    ll = llSunday + 86400;
    o->vNextDayShift(ll);  // Tuesday opens later: no shift
    EXPECT_EQ(ll, llSunday + 86400);
}

TEST_F(C_ExceptionRules, ChangedFileTakesEffectAfterTheReloadWindow) {
    m_clock.m_dwTick = 0xFFFF0000u;  // the window wraps past zero
    vWriteRules({{0x34, 0x1200, 255, 5, 1, 0, -3600}});
    const auto vK = vKey(3, 0x1200, 0x34);
    EXPECT_EQ(iCloseShiftOf(oGetExceptionRule(vK.data()), 5, 1), -3600);
    vWriteRules({{0x34, 0x1200, 255, 5, 1, 0, -60}});
    m_clock.m_dwTick += kExceptionRuleReloadMs - 1;
    EXPECT_EQ(iCloseShiftOf(oGetExceptionRule(vK.data()), 5, 1), -3600);
    m_clock.m_dwTick += 2;
    EXPECT_EQ(iCloseShiftOf(oGetExceptionRule(vK.data()), 5, 1), -60);
    // A missing file leaves the rules as they were.
    std::filesystem::remove(m_root / "ExRule.DAT");
    m_clock.m_dwTick += kExceptionRuleReloadMs + 1;
    EXPECT_EQ(iCloseShiftOf(oGetExceptionRule(vK.data()), 5, 1), -60);
}

}  // namespace

namespace {

// The commodity service answers the sessions of the commodity it is asked.
class C_FakeService : public I_CommodityService {
public:
    int iGetTradingSessions(const C_Commodity& c, T_MinutePair* p, int n) override {
        m_pAsked = &c;
        if (n < 2) return 0;
        p[0] = {525, 825};
        p[1] = {900, 1020};
        return 2;
    }
    const C_Commodity* m_pAsked = nullptr;
};

TEST(CommodityTradingSessions, AskTheServiceOrThrowWithoutOne) {
    T_StockInfoKeys k;
    vSetCommodityKey(k, 0, 2330);
    const C_Commodity c(k);
    T_MinutePair a[4];
    vSetCommodityService(nullptr);
    EXPECT_THROW(c.iGetTradingSessions(a, 4), EXP_CommodityServiceAbsent);
    C_FakeService s;
    vSetCommodityService(&s);
    EXPECT_EQ(c.iGetTradingSessions(a, 4), 2);
    EXPECT_EQ(a[1].iOpen, 900);
    EXPECT_EQ(a[1].iClose, 1020);
    EXPECT_EQ(s.m_pAsked, &c);
    EXPECT_EQ(c.iGetTradingSessions(a, 0), 0);
    vSetCommodityService(nullptr);
}

}  // namespace

// Session lookups. Absolute times are Unix seconds on the Taiwan clock: the
// trading day of t is the local date, and a night session's early hours
// belong to the session that opened the evening before.
namespace {

constexpr int64_t kMidnight = 20440LL * 86400 - 28800;  // a local midnight

struct T_FindCase {
    int64_t llTime;
    int32_t iOpen, iClose;  // expected, 0 for the empty session
    int iIndex;             // expected index, -1 none
};

void vExpectFinds(C_TradingSessions& t, const std::vector<T_FindCase>& v) {
    for (const T_FindCase& c : v) {
        int iIndex = -1;
        const T_TradingSession s = t.pFindSessionIndex(c.llTime, &iIndex);
        EXPECT_EQ(s.iOpen, c.iOpen) << c.llTime - kMidnight;
        EXPECT_EQ(s.iClose, c.iClose) << c.llTime - kMidnight;
        EXPECT_EQ(iIndex, c.iIndex) << c.llTime - kMidnight;
        EXPECT_EQ(t.pFindSession(c.llTime).iOpen, c.iOpen);
    }
}

}  // namespace

TEST(TradingSessionLookups, TimesOfTheDayTable) {
    C_TradingSessions t;
    EXPECT_EQ(t.pFindSession(kMidnight).iOpen, 0);  // no sessions: empty
    EXPECT_EQ(t.iSessionOpen(kMidnight), 0);
    t.vAddTradingSession(31500, 49500);  // 08:45-13:45
    t.vAddTradingSession(54000, 18000);  // 15:00-05:00
    const int32_t M = static_cast<int32_t>(kMidnight);
    vExpectFinds(t, {
                        {kMidnight + 36000, M + 31500, M + 49500, 0},           // 10:00
                        {kMidnight + 3600, M - 32400, M + 18000, 1},            // 01:00: last evening's
                        {kMidnight + 60000, M + 54000, M + 104400, 1},          // 16:40
                        {kMidnight + 52000, M + 54000, M + 104400, 1},          // nearer the evening one
                    });
    // A time of the day gets the first session as stored, whatever it is.
    const T_TradingSession s = t.pFindSession(60000);
    EXPECT_EQ(s.iOpen, 31500);
    EXPECT_EQ(s.iClose, 49500);

    C_TradingSessions d;
    d.vAddTradingSession(31500, 43200);
    d.vAddTradingSession(46800, 49500);
    struct {
        int64_t llTime;
        int64_t llOpen;
    } const kOpens[] = {
        {kMidnight + 40000, kMidnight + 31500},
        {kMidnight + 48000, kMidnight + 46800},
        {kMidnight + 45000, kMidnight + 31500},  // between sessions
        {kMidnight + 50000, kMidnight + 46800},  // after the last close: its open
        {kMidnight + 1000, kMidnight + 31500},
        {1000, 31500},                           // a time of the day
        {60000, 31500},
    };
    for (const auto& c : kOpens) EXPECT_EQ(d.iSessionOpen(c.llTime), c.llOpen) << c.llTime - kMidnight;
}

// The first open of the day the lookup moves a time's session to.
TEST(TradingSessionLookups, TradingDayStartIsTheFirstOpenOfTheTimesDay) {
    C_TradingSessions t;
    EXPECT_EQ(t.iTradingDayStart(kMidnight + 36000), 0) << "no sessions";
    t.vAddTradingSession(31500, 49500);  // 08:45-13:45
    t.vAddTradingSession(54000, 18000);  // 15:00-05:00
    struct {
        int64_t llTime;
        int64_t llStart;
    } const cases[] = {
        {kMidnight + 36000, kMidnight + 31500},  // 10:00
        {kMidnight + 60000, kMidnight + 31500},  // 16:40: the evening session of the same day
        {kMidnight + 3600, kMidnight - 86400 + 31500},  // 01:00: yesterday's evening session
        {60000, 31500},                          // a time of the day: the first open
    };
    for (const auto& c : cases) EXPECT_EQ(t.iTradingDayStart(c.llTime), c.llStart) << c.llTime - kMidnight;
    C_TradingSessions a;
    a.vSetByTradingDay(true);
    a.vAddTradingSession(static_cast<int32_t>(kMidnight) + 31500, static_cast<int32_t>(kMidnight) + 49500);
    EXPECT_EQ(a.iTradingDayStart(kMidnight + 40000), kMidnight + 31500) << "a table of trading days as stored";
}

TEST(TradingSessionLookups, AbsoluteTimesTable) {
    C_TradingSessions t;
    t.vSetByTradingDay(true);
    const int32_t M = static_cast<int32_t>(kMidnight);
    t.vAddTradingSession(M + 31500, M + 49500);
    t.vAddTradingSession(M + 54000, M + 60000);
    vExpectFinds(t, {
                        {kMidnight + 40000, M + 31500, M + 49500, -1},
                        {kMidnight + 58000, M + 54000, M + 60000, -1},
                        {kMidnight + 51000, M + 31500, M + 49500, -1},  // within the first one's lag
                        {kMidnight + 70000, 0, 0, -1},                  // outside every session
                    });
    struct {
        int64_t llTime;
        int64_t llOpen;
    } const kOpens[] = {
        {kMidnight + 58000, kMidnight + 54000},
        {kMidnight + 40000, kMidnight + 31500},
        {kMidnight + 20000, kMidnight + 31500},                   // before the day's first open
        {kMidnight + 86400 + 40000, kMidnight + 86400 + 31500},  // another day: the first open's clock time
    };
    for (const auto& c : kOpens) EXPECT_EQ(t.iSessionOpen(c.llTime), c.llOpen) << c.llTime - kMidnight;
}

TEST(TradingSessionLookups, ExceptionRuleAdjustsTheFoundSession) {
    C_TradingSessions t;
    t.vAddTradingSession(31500, 49500);
    auto* pRule = new N_TradeUtility::C_ExceptionRuleA;
    const int w = N_Platform::tToLocalTime(kMidnight + 31500).iDayOfWeek;
    pRule->vSetRule(w, 0, 600, -1800);
    t.rRule().vReset(pRule);
    const T_TradingSession s = t.pFindSession(kMidnight + 36000);
    EXPECT_EQ(s.iOpen, kMidnight + 31500 + 600);
    EXPECT_EQ(s.iClose, kMidnight + 49500 - 1800);
}

TEST(TradingSessionLookups, SetRuleReplacesOrAppends) {
    N_TradeUtility::C_ExceptionRuleA r;
    struct {
        int32_t a, b, c, d;
        size_t uRows;
    } const kCalls[] = {
        {5, 1, 0, -3600, 1},
        {5, 1, 600, -1800, 1},  // same first two words: replaced
        {5, 0, 0, -900, 2},
        {4, 1, 0, -900, 3},
    };
    for (const auto& c : kCalls) {
        r.vSetRule(c.a, c.b, c.c, c.d);
        EXPECT_EQ(r.vRows().size(), c.uRows);
    }
    EXPECT_EQ(r.vRows()[0].iOpenShift, 600);
    EXPECT_EQ(r.vRows()[0].iCloseShift, -1800);
}
