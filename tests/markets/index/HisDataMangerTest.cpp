#include "HisDataFixture.h"

#include "history/HisKinds.h"
#include "platform/WinPath.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <filesystem>

namespace {

using namespace hisdata_test;
using N_ApKernel::C_HisDataManger;
using N_ApKernel::T_PriceBar;

constexpr int32_t kD0 = 19700;  // 2023-12-09


// Five days of (high, low, close) chosen for hand-computed oscillators.
std::vector<T_Day> vFiveDays() {
    const uint32_t H[5] = {12, 14, 15, 16, 18}, L[5] = {8, 10, 11, 12, 14}, C[5] = {10, 13, 12, 15, 17};
    std::vector<T_Day> v;
    for (int i = 0; i < 5; ++i) v.push_back({kD0 + i, C[i], C[i], H[i], L[i]});
    return v;
}

class HisDataMangerTest : public C_HisDataTest {};

// ---- the common pass: moving-average sums, period bars, missing files ---------

TEST_F(HisDataMangerTest, CommonSumsFollowWhetherTheHistoryHoldsToday) {
    vWriteDays("2330", vTenDays(kD0));
    struct T_Case {
        const char* pszName;
        int32_t iTradeDay;
        int32_t iShort, iShortBack1, iShortBefore1, iLong, iLongBack1, iLongBefore1;
    };
    // Not today: offset 0 covers n - 1 days ending at the newest (the live
    // price completes it); offset 1 the n days ending there.
    const T_Case aCases[] = {
        {"today not in history", kD0 + 10, 5500, 5500, 4500, 5500, 5500, 4500},
        {"today in history", kD0 + 9, 5500, 4500, 3600, 5500, 4500, 3600},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        g_lTradeDate = iTradeDateOf(c.iTradeDay);
        vRun({"2330"});
        EXPECT_EQ(m_oManager.iGetCommonLastDay("2330"), kD0 + 9);
        EXPECT_EQ(m_oManager.iGetCommonCount("2330"), 10);
        EXPECT_EQ(m_oManager.iGetShortMaSum("2330"), c.iShort);
        EXPECT_EQ(m_oManager.iGetShortMaSumBack1("2330"), c.iShortBack1);
        EXPECT_EQ(m_oManager.iGetShortMaSumBefore1("2330"), c.iShortBefore1);
        EXPECT_EQ(m_oManager.iGetLongMaSum("2330"), c.iLong);
        EXPECT_EQ(m_oManager.iGetLongMaSumBack1("2330"), c.iLongBack1);
        EXPECT_EQ(m_oManager.iGetLongMaSumBefore1("2330"), c.iLongBefore1);
    }
    EXPECT_TRUE(m_oManager.bIsReady());
    // The common pass computes none of the extended records.
    N_ApKernel::T_KBarValues t;
    EXPECT_FALSE(m_oManager.bGetMaLines("2330", "MA線", t));
    EXPECT_EQ(m_oManager.iGetM1Sum("2330"), 0);
}

TEST_F(HisDataMangerTest, MissingFilesAreTracedCreateNothingAndLeaveTheCodeWithoutValues) {
    vWriteDays("2330", vTenDays(kD0));
    g_lTradeDate = iTradeDateOf(kD0 + 10);
    C_TraceCapture trace;
    vRun({"1111", "2330"});
    for (const char* psz : {"1111 日線歷史資料讀不到", "1111 週線歷史資料讀不到", "1111 月線歷史資料讀不到",
                            "[上市] 準備通用報價欄位[日檔] start...", "[上市] 準備通用報價欄位[日檔] ...end"})
        EXPECT_TRUE(trace.bHasLineStarting(psz)) << psz;
    EXPECT_FALSE(bExists("HIS/DAY/1/1/1111"));
    EXPECT_FALSE(bExists("HIS/WEEK/1/1/1111"));
    EXPECT_FALSE(bExists("HIS/MONTH/1/1/1111"));
    T_PriceBar b;
    EXPECT_EQ(m_oManager.iGetShortMaSum("1111"), 0);
    EXPECT_FALSE(m_oManager.bGetWeekBar("1111", b, 0));
    // The code after the missing one is processed normally.
    EXPECT_EQ(m_oManager.iGetShortMaSum("2330"), 5500);
    EXPECT_TRUE(m_oManager.bIsReady());
}

TEST_F(HisDataMangerTest, QuarterAndYearBarsStartWithTheFirstMonthRead) {
    // February to June 2024; each record's day field is the day after its month.
    std::vector<T_Period> v;
    const uint32_t aC[5] = {10, 20, 30, 40, 50}, aH[5] = {15, 28, 33, 60, 55}, aL[5] = {8, 9, 25, 35, 45};
    for (int m = 2; m <= 6; ++m) {
        const int i = m - 2;
        v.push_back({static_cast<int16_t>(iDay(2024, m + 1, 1)), aC[i], aC[i] - 1, aH[i], aL[i]});
    }
    vWritePeriods("2330", false, v);
    // A week file of one record gives no week bars.
    vWritePeriods("2330", true, {{static_cast<int16_t>(iDay(2024, 6, 10)), 7, 6, 8, 5}});
    vRun({"2330"});
    T_PriceBar q;
    ASSERT_TRUE(m_oManager.bGetQuarterBar("2330", q, 1));  // February and March
    EXPECT_EQ(q.iTime, iDay(2024, 4, 1));
    EXPECT_EQ(q.fOpen, 9.0f);
    EXPECT_EQ(q.fClose, 20.0f);
    EXPECT_EQ(q.fHigh, 28.0f);
    EXPECT_EQ(q.fLow, 8.0f);
    ASSERT_TRUE(m_oManager.bGetQuarterBar("2330", q, 0));  // April starts a new quarter
    EXPECT_EQ(q.iTime, iDay(2024, 7, 1));
    EXPECT_EQ(q.fOpen, 29.0f);
    EXPECT_EQ(q.fClose, 50.0f);
    EXPECT_EQ(q.fHigh, 60.0f);
    EXPECT_EQ(q.fLow, 25.0f);
    // One year bar only: no year list, and the month list keeps the newest two.
    EXPECT_FALSE(m_oManager.bGetYearBar("2330", q, 0));
    ASSERT_TRUE(m_oManager.bGetMonthBar("2330", q, 5));  // too far back: the newest
    EXPECT_EQ(q.fClose, 50.0f);
    ASSERT_TRUE(m_oManager.bGetMonthBar("2330", q, 1));
    EXPECT_EQ(q.fClose, 40.0f);
    EXPECT_FALSE(m_oManager.bGetWeekBar("2330", q, 0));
}

// The week and month files the history code folds from the day file are the
// ones the period bars read.
TEST_F(HisDataMangerTest, PeriodBarsReadTheWeeksAndMonthsFoldedFromTheDays) {
    // Two November days, then Saturday 2023-12-09 .. Monday 2023-12-18.
    std::vector<T_Day> vDays = {{kD0 - 12, 50, 40, 70, 30}, {kD0 - 11, 60, 50, 80, 40}};
    for (const T_Day& d : vTenDays(kD0)) vDays.push_back(d);
    vWriteDays("2330", vDays);
    std::vector<KIV::DayRecord46> vRecords;
    for (const T_Day& d : vDays) {
        KIV::DayRecord46 r;
        r.m_Key = static_cast<int16_t>(d.iDay);
        r.m_aValue[0] = d.uClose;
        r.m_aValue[1] = d.uOpen;
        r.m_aValue[2] = d.uHigh;
        r.m_aValue[3] = d.uLow;
        vRecords.push_back(r);
    }
    for (bool bWeek : {true, false}) {
        KIV::WMHisFile f(false);
        ASSERT_TRUE(f.bOpen("2330", bWeek));
        ASSERT_TRUE(f.bUpdateFromDays(vRecords.data(), static_cast<int>(vRecords.size())));
    }
    g_lTradeDate = iTradeDateOf(kD0 + 10);
    vRun({"2330"});
    T_PriceBar b;
    ASSERT_TRUE(m_oManager.bGetWeekBar("2330", b, 0));  // Sunday 17th and Monday 18th
    EXPECT_EQ((std::vector<float>{890, 1020, 880, 1000}), (std::vector<float>{b.fOpen, b.fHigh, b.fLow, b.fClose}));
    ASSERT_TRUE(m_oManager.bGetWeekBar("2330", b, 1));  // Sunday 10th to Saturday 16th
    EXPECT_EQ((std::vector<float>{190, 820, 180, 800}), (std::vector<float>{b.fOpen, b.fHigh, b.fLow, b.fClose}));
    ASSERT_TRUE(m_oManager.bGetMonthBar("2330", b, 0));
    EXPECT_EQ((std::vector<float>{90, 1020, 80, 1000}), (std::vector<float>{b.fOpen, b.fHigh, b.fLow, b.fClose}));
    ASSERT_TRUE(m_oManager.bGetMonthBar("2330", b, 1));
    EXPECT_EQ((std::vector<float>{40, 80, 30, 60}), (std::vector<float>{b.fOpen, b.fHigh, b.fLow, b.fClose}));
}

// A damaged file may hold days whose seconds the 32-bit count cannot hold
// (past 2038-01-18, before 1901-12-14): those records are left out, with one
// trace line per file, and the others are read as before.
TEST_F(HisDataMangerTest, RecordsDatedPastTheSecondsCountAreLeftOutWithOneTrace) {
    std::vector<T_Day> vDays = vTenDays(kD0);
    vDays.insert(vDays.begin(), {-30000, 7, 7, 7, 7});
    vDays.push_back({30000, 9999, 9999, 9999, 9999});
    vWriteDays("2330", vDays);
    const std::vector<T_Period> vMonths = {{static_cast<int16_t>(iDay(2024, 3, 1)), 10, 9, 15, 8},
                                           {static_cast<int16_t>(iDay(2024, 4, 1)), 20, 19, 28, 9},
                                           {30720, 99, 99, 99, 99},
                                           {24855, 98, 98, 98, 98}};
    vWritePeriods("2330", false, vMonths);
    vWritePeriods("2330", true, vMonths);
    g_lTradeDate = iTradeDateOf(kD0 + 10);
    C_TraceCapture trace;
    vRun({"2330"});
    for (const char* psz : {"2330 日線歷史資料 2 筆日期超出範圍, 不讀", "2330 週線歷史資料 2 筆日期超出範圍, 不讀",
                            "2330 月線歷史資料 2 筆日期超出範圍, 不讀"})
        EXPECT_TRUE(trace.bHasLineStarting(psz)) << psz;
    EXPECT_EQ(m_oManager.iGetShortMaSum("2330"), 5500);
    T_PriceBar b;
    ASSERT_TRUE(m_oManager.bGetMonthBar("2330", b, 0));
    EXPECT_EQ(b.fClose, 20.0f);
    EXPECT_EQ(b.iTime, iDay(2024, 4, 1));
    ASSERT_TRUE(m_oManager.bGetMonthBar("2330", b, 1));
    EXPECT_EQ(b.fClose, 10.0f);
}

// The sums are 32-bit: closes of a damaged file beyond them saturate, traced.
TEST_F(HisDataMangerTest, CloseSumsPastTheirFieldSaturate) {
    std::vector<T_Day> vDays = vTenDays(kD0);
    for (T_Day& d : vDays) d.uClose = 0xF0000000u;
    vWriteDays("2330", vDays);
    g_lTradeDate = iTradeDateOf(kD0 + 10);
    C_TraceCapture trace;
    vRun({"2330"});
    EXPECT_EQ(m_oManager.iGetShortMaSum("2330"), INT32_MAX);
    EXPECT_EQ(m_oManager.iGetLongMaSumBack1("2330"), INT32_MAX);
    EXPECT_TRUE(trace.bHasLineStarting("[C_HisDataManger] 收盤價加總"));
}

TEST_F(HisDataMangerTest, TheIndexOwnerGetsPeriodBarsButNoDaySums) {
    C_FakeOwner oIndex("新大盤類股");
    C_HisDataManger m;
    m.vSetOwnerKernel(&oIndex);
    vWriteDays("0001", vTenDays(kD0));
    vWritePeriods("0001", true, {{static_cast<int16_t>(kD0), 1, 1, 1, 1}, {static_cast<int16_t>(kD0 + 7), 2, 2, 2, 2}});
    m.vSetStockCodes({"0001"});
    m.vRunOnce();
    T_PriceBar b;
    ASSERT_TRUE(m.bGetWeekBar("0001", b, 0));
    EXPECT_EQ(b.fClose, 2.0f);
    EXPECT_EQ(m.iGetCommonCount("0001"), 0);
}

// ---- the extended pass ----------------------------------------------------------

class ExtendedPassTest : public HisDataMangerTest {
protected:
    void SetUp() override {
        HisDataMangerTest::SetUp();
        g_tConfig.bPennaflex = true;
    }
};

TEST_F(ExtendedPassTest, LineSumsAndMaLines) {
    vWriteDays("2330", vTenDays(kD0));
    g_lTradeDate = iTradeDateOf(kD0 + 10);
    g_tConfig.tDayM1 = {true, 3};
    g_tConfig.tDayM3 = {true, 20};
    g_tConfig.bDayDifDm = g_tConfig.bMinDifDm = false;
    vRun({"2330"});
    EXPECT_EQ(m_oManager.iGetMaLastDay("2330"), kD0 + 9);
    EXPECT_EQ(m_oManager.iGetMaCount("2330"), 10);
    EXPECT_EQ(m_oManager.iGetM1Sum("2330"), 1900);         // 900 + 1000, the live price adds the third
    EXPECT_EQ(m_oManager.iGetM1SumBack1("2330"), 2700);    // 800 + 900 + 1000
    EXPECT_EQ(m_oManager.iGetM1SumBefore1("2330"), 2400);  // the days of offset 2
    EXPECT_EQ(m_oManager.iGetM1SumBack2("2330"), 2400);
    EXPECT_EQ(m_oManager.iGetM1SumBefore2("2330"), 2100);
    EXPECT_EQ(m_oManager.iGetM2Sum("2330"), 0);            // switched off
    EXPECT_EQ(m_oManager.iGetM3SumBack2("2330"), 4500);    // 20 days: the 9 oldest
    N_ApKernel::T_KBarValues t;
    ASSERT_TRUE(m_oManager.bGetMaLines("2330", "MA線", t));
    EXPECT_EQ(t.vM1, (std::vector<int32_t>{1900, 2700, 2400, 2100, 1800}));
    EXPECT_EQ(t.vM2, (std::vector<int32_t>{0, 0, 0, 0, 0}));
    EXPECT_FALSE(m_oManager.bGetMaLines("2330", "日RSV", t));
    EXPECT_TRUE(t.vM1.empty());
    // Day bars: the three newest, without open.
    T_PriceBar b;
    ASSERT_TRUE(m_oManager.bGetDayBar("2330", b, 2));
    EXPECT_EQ(b.fClose, 800.0f);
    EXPECT_EQ(b.fOpen, 0.0f);
    EXPECT_EQ(b.iTime, (kD0 + 7) * 86400 + 43200);
}

TEST_F(ExtendedPassTest, RsvOfDayAndMinuteRecords) {
    vWriteDays("2330", vFiveDays());
    std::vector<T_Minute> vMin;
    for (const T_Day& d : vFiveDays()) vMin.push_back({d.iDay * 1440 + 545, d.uClose, d.uHigh, d.uLow});
    vWriteMinutes("2330", vMin);
    g_tConfig.tDayRsv = {true, 3};
    g_tConfig.tMinRsv = {true, 9};
    g_tConfig.bDayDifDm = g_tConfig.bMinDifDm = false;
    vRun({"2330"});
    N_ApKernel::T_RsvData t;
    ASSERT_TRUE(m_oManager.bGetRsv("2330", "日RSV", t));
    ASSERT_EQ(t.vBars.size(), 4u);  // n + 1 bars
    EXPECT_EQ(t.vBars.front().fClose, 13.0f);
    EXPECT_NEAR(t.fRsv, 85.7148, 1e-3);      // (17 - 11) / (18 - 11)
    EXPECT_NEAR(t.fPrevRsv, 83.3338, 1e-3);  // (15 - 10) / (16 - 10)
    // A period longer than the records: both windows are the whole list.
    ASSERT_TRUE(m_oManager.bGetRsv("2330", "分RSV", t));
    EXPECT_EQ(t.vBars.size(), 5u);
    EXPECT_EQ(t.vBars.back().iTime, (kD0 + 4) * 86400 + 545 * 60);
    EXPECT_EQ(t.fRsv, t.fPrevRsv);
    EXPECT_NEAR(t.fRsv, 90.0005, 1e-3);  // (17 - 8) / (18 - 8)
    EXPECT_FALSE(m_oManager.bGetRsv("2330", "日DIF", t));
    EXPECT_TRUE(t.vBars.empty());
    EXPECT_EQ(t.fRsv, 0.0f);
}

TEST(HisDataRsv, FlatWindowGivesZero) {
    const std::vector<T_PriceBar> v(4, T_PriceBar{0, 5, 5, 0, 5});
    EXPECT_EQ(C_HisDataManger::fRsvOfBars(v, 1, 3), 0.0f);
    EXPECT_EQ(C_HisDataManger::fRsvOfBars({}, 0, 3), 0.0f);
}

TEST_F(ExtendedPassTest, DifDmAndTheDayDifLists) {
    vWriteDays("2330", vFiveDays());
    g_tConfig.aiDayDifDm[0] = 2;
    g_tConfig.aiDayDifDm[1] = 3;
    g_tConfig.aiDayDifDm[2] = 2;
    g_tConfig.bMinDifDm = false;
    vRun({"2330"});
    N_ApKernel::T_DifData t;
    ASSERT_TRUE(m_oManager.bGetDif("2330", "日DIF", t));
    // Weighted prices 0.100, 0.125, 0.125, 0.145, 0.165 (2 decimals); short
    // EMA of 2, long of 3, DM of 2.
    EXPECT_NEAR(t.fEmaShort, 0.155648, 1e-5);
    EXPECT_NEAR(t.fEmaLong, 0.147917, 1e-5);
    EXPECT_NEAR(t.fEmaShortPrev, 0.136944, 1e-5);
    EXPECT_NEAR(t.fEmaLongPrev, 0.130833, 1e-5);
    EXPECT_NEAR(t.fDif, 0.773648, 1e-4);
    EXPECT_NEAR(t.fDifPrev, 0.611612, 1e-4);
    EXPECT_NEAR(t.fDm, 0.682597, 1e-4);
    EXPECT_NEAR(t.fPrevDm, 0.500494, 1e-4);
    EXPECT_EQ(t.iCount, 5);
    EXPECT_EQ(t.iLastTime, (kD0 + 4) * 86400 + 43200);
    EXPECT_FALSE(m_oManager.bGetDif("2330", "分DIF", t));
    EXPECT_EQ(t.fDif, 0.0f);

    N_ApKernel::T_BullIndexCache c;
    ASSERT_TRUE(m_oManager.bGetDifVectors("2330", c));
    ASSERT_EQ(c.vDif.size(), 5u);
    EXPECT_NEAR(c.vDif[0], 0.773648, 1e-4);  // newest first
    EXPECT_NEAR(c.vDif[2], 0.417167, 1e-4);
    EXPECT_NEAR(c.vEmaLong[1], 0.130833, 1e-5);
    ASSERT_EQ(c.vDm.size(), 4u);  // one fewer than the other lists
    EXPECT_NEAR(c.vDm[0], 0.682597, 1e-4);
    EXPECT_NEAR(c.vDm[3], 0.000444, 1e-5);
}

TEST_F(ExtendedPassTest, ASingleRecordHasNoPreviousValues) {
    vWriteDays("2330", {{kD0, 100, 100, 110, 90}});
    g_tConfig.tDayJ2 = {true, 3};
    g_tConfig.bMinDifDm = false;
    vRun({"2330"});
    N_ApKernel::T_DifData t;
    ASSERT_TRUE(m_oManager.bGetDif("2330", "日DIF", t));
    EXPECT_EQ(t.fDifPrev, 0.0f);
    EXPECT_EQ(t.fEmaShortPrev, 0.0f);
    EXPECT_EQ(t.fPrevDm, 0.0f);
    N_ApKernel::T_BullIndexCache c;
    ASSERT_TRUE(m_oManager.bGetDifVectors("2330", c));
    EXPECT_EQ(c.vDif.size(), 1u);
    EXPECT_TRUE(c.vDm.empty());
    // Day bars: only the newest with fewer than three records.
    T_PriceBar b;
    ASSERT_TRUE(m_oManager.bGetDayBar("2330", b, 1));
    EXPECT_EQ(b.fClose, 100.0f);
}

// ---- J2 and its live update -----------------------------------------------------

class J2Test : public ExtendedPassTest {
protected:
    void SetUp() override {
        ExtendedPassTest::SetUp();
        g_tConfig.bDayDifDm = g_tConfig.bMinDifDm = false;
        g_tConfig.tDayJ2 = {true, 3};
        g_tConfig.tMinJ2 = {true, 3};
        vWriteDays("2330", vFiveDays());
        g_lTradeDate = iTradeDateOf(kD0 + 5);
        vRun({"2330"});
        m_tKey.vSetCode(2330);
    }
    T_StockInfoKeys m_tKey;
};

TEST_F(J2Test, DayStateAndItsLiveStep) {
    struct T_Case {
        const char* pszName;
        int32_t iTradeDay;
        T_FakeQuote::T_Values tQuote;
        double dJ, dPrevJ;
        float fHigh, fLow;
    };
    const T_Case aCases[] = {
        // The stored state: K and D over all five days.
        {"history already holds today", kD0 + 4, {16, 20, 15, 19, 17}, 92.27972, 83.51035, 18, 12},
        {"before the first trade", kD0 + 5, {0, 0, 0, 0, 17}, 92.27972, 83.51035, 18, 12},
        // One step with the live quote; today's high 20 widens the window.
        {"live quote", kD0 + 5, {16, 20, 15, 19, 17}, 96.83667, 92.27972, 20, 12},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        g_lTradeDate = iTradeDateOf(c.iTradeDay);
        m_oOwner.m_tQuote = c.tQuote;
        N_ApKernel::T_J2Data t;
        ASSERT_TRUE(m_oManager.bGetJ2("2330", "日J2", m_tKey, t));
        EXPECT_NEAR(t.dJ, c.dJ, 1e-3);
        EXPECT_NEAR(t.dPrevJ, c.dPrevJ, 1e-3);
        EXPECT_EQ(t.fHigh, c.fHigh);
        EXPECT_EQ(t.fLow, c.fLow);
        EXPECT_NEAR(t.dRsv, 85.71479, 1e-3);  // the live step keeps the stored RSV
    }
    // The accessor works on a copy: the stored state is unchanged.
    N_ApKernel::T_J2Data t;
    g_lTradeDate = iTradeDateOf(kD0 + 4);
    ASSERT_TRUE(m_oManager.bGetJ2("2330", "日J2", m_tKey, t));
    EXPECT_NEAR(t.dJ, 92.27972, 1e-3);
    // Unknown code, unknown kind, and a kernel without the commodity.
    EXPECT_FALSE(m_oManager.bGetJ2("9999", "日J2", m_tKey, t));
    EXPECT_FALSE(m_oManager.bGetJ2("2330", "J2", m_tKey, t));
    m_oOwner.m_bHasQuote = false;
    EXPECT_FALSE(m_oManager.bGetJ2("2330", "日J2", m_tKey, t));
}

TEST_F(J2Test, FiveMinuteStateFromTodaysTicksAlone) {
    // No five-minute history: K = D = 50 over today's bars only. The first
    // trade at 09:12 leaves two flat bars at the reference price before it.
    m_oOwner.m_tQuote = {95, 102, 100, 102, 95};
    m_oOwner.m_vTicks = {{33120, 100}, {33180, 102}};
    N_ApKernel::T_J2Data t;
    ASSERT_TRUE(m_oManager.bGetJ2("2330", "分J2", m_tKey, t));
    EXPECT_NEAR(t.dJ, 88.88928, 1e-3);
    EXPECT_NEAR(t.dPrevJ, 50.0, 1e-6);
    EXPECT_FALSE(t.bNoTimeTick);
    EXPECT_EQ(m_vBackFills, (std::vector<bool>{false}));
    // No ticks and no bars: nothing to show, and the back-fill is forced.
    m_oOwner.m_vTicks.clear();
    EXPECT_FALSE(m_oManager.bGetJ2("2330", "分J2", m_tKey, t));
    EXPECT_EQ(m_vBackFills, (std::vector<bool>{false, true}));
}

TEST_F(J2Test, FiveMinuteStateFollowsEachNewTickFromTheStoredHistory) {
    std::vector<T_Minute> vMin;
    for (const T_Day& d : vFiveDays()) vMin.push_back({(kD0 + 4) * 1440 + 540 + 5 * (d.iDay - kD0), d.uClose, d.uHigh, d.uLow});
    vWriteMinutes("2330", vMin);
    vRun({"2330"});
    m_oOwner.m_tQuote = {17, 17, 17, 17, 17};
    N_ApKernel::T_J2Data tStored, t1, t2, tAgain;
    // No ticks yet: the stored state, from the five history bars.
    ASSERT_TRUE(m_oManager.bGetJ2("2330", "分J2", m_tKey, tStored));
    EXPECT_NEAR(tStored.dJ, 92.27972, 1e-3);
    EXPECT_EQ(tStored.vBars.size(), 2u);  // the newest n - 1 bars
    // A first trade at 09:01 adds one bar after the history's two.
    m_oOwner.m_vTicks = {{32460, 20}};
    ASSERT_TRUE(m_oManager.bGetJ2("2330", "分J2", m_tKey, t1));
    EXPECT_GT(t1.dJ, tStored.dJ);  // 20 is above the window's high of 18
    EXPECT_NEAR(t1.dRsv, 100.0005, 1e-3);
    // The next interval's tick: the J shown before becomes the previous J.
    m_oOwner.m_vTicks.push_back({32760, 13});
    ASSERT_TRUE(m_oManager.bGetJ2("2330", "分J2", m_tKey, t2));
    EXPECT_NEAR(t2.dPrevJ, t1.dJ, 1e-9);
    EXPECT_LT(t2.dJ, t1.dJ);
    // The accessor advanced a copy: the same ticks give the same answer.
    ASSERT_TRUE(m_oManager.bGetJ2("2330", "分J2", m_tKey, tAgain));
    EXPECT_EQ(tAgain.dJ, t2.dJ);
}

TEST(HisDataFiveMinuteBars, TicksFallIntoTheirIntervals) {
    using T_Ticks = std::vector<C_HisDataManger::T_LiveTick>;
    struct T_Bar {
        float fHigh, fLow, fClose;
    };
    struct T_Case {
        const char* pszName;
        T_Ticks vTicks;
        std::vector<T_Bar> vBars;
        bool bNoTime;
    };
    const T_Case aCases[] = {
        {"first trade at 09:12", {{33120, 100}, {33150, 104}, {33200, 101}},
         {{95, 95, 95}, {95, 95, 95}, {104, 100, 101}}, false},
        {"09:05:00 belongs to the first interval", {{32700, 100}, {32701, 101}}, {{100, 100, 100}, {101, 101, 101}}, false},
        {"before 09:00 and after 13:33 give nothing", {{32000, 100}, {48781, 101}}, {}, false},
        {"the closing auction closes the last interval", {{48780, 103}}, [] {
             std::vector<T_Bar> v(53, T_Bar{95, 95, 95});
             v.push_back({103, 103, 103});
             return v;
         }(), false},
        {"a tick without time is noted", {{0, 99}, {32500, 100}}, {{100, 100, 100}}, true},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        std::vector<T_PriceBar> v;
        EXPECT_EQ(C_HisDataManger::bAppendFiveMinuteBars(v, c.vTicks, 0, 95.0f), c.bNoTime);
        ASSERT_EQ(v.size(), c.vBars.size());
        for (size_t i = 0; i < v.size(); ++i) {
            EXPECT_EQ(v[i].fHigh, c.vBars[i].fHigh) << i;
            EXPECT_EQ(v[i].fLow, c.vBars[i].fLow) << i;
            EXPECT_EQ(v[i].fClose, c.vBars[i].fClose) << i;
            EXPECT_EQ(v[i].iTime, 0);
        }
    }
    // Bars already held: flat bars continue from the reference for the first
    // gap (nothing appended yet), then from the last appended bar.
    std::vector<T_PriceBar> v(2, T_PriceBar{1, 50, 50, 0, 50});
    C_HisDataManger::bAppendFiveMinuteBars(v, {{32800, 99}, {33400, 98}}, 2, 95.0f);
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(v[2].fClose, 95.0f);
    EXPECT_EQ(v[3].fClose, 99.0f);
    EXPECT_EQ(v[4].fClose, 99.0f);
    EXPECT_EQ(v[5].fClose, 98.0f);
}

// ---- ex-rights adjustment --------------------------------------------------------

TEST_F(ExtendedPassTest, DayBarsAreExRightsAdjustedAndTheSumsAreNot) {
    // A cash dividend of 5 on the ninth day: with the oldest day as the
    // reference, the days from the ninth on move up by 5.
    std::filesystem::create_directories(sNative("HIS/MISC/DIV"));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(sNative("HIS/MISC/DIV/DIV_FILE").c_str(), &db), SQLITE_OK);
    const std::string sSql = "CREATE TABLE DivTable(ID TEXT, lYear INT, lDate INT, fEXR REAL, fDIV REAL, fZero INT);"
                             "INSERT INTO DivTable VALUES('2330',2023,20231217,0,5.0,0);";
    ASSERT_EQ(sqlite3_exec(db, sSql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    // A store of the older yyyymmdd form, read as the seconds of its day.
    ASSERT_EQ(static_cast<uint32_t>(N_GUI::lDivDateOfStored(20231217)), N_ApKernel::C_TEK_DivTranslate::uDateOfDay(kD0 + 8));
    vWriteDays("2330", vTenDays(kD0));
    g_lTradeDate = iTradeDateOf(kD0 + 10);
    g_tConfig.tDayM1 = {true, 3};
    for (bool bDivUse : {true, false}) {
        SCOPED_TRACE(bDivUse ? "BISDIVUSE on" : "BISDIVUSE off");
        g_tConfig.bDivUse = bDivUse;
        vRun({"2330"});
        T_PriceBar b;
        ASSERT_TRUE(m_oManager.bGetDayBar("2330", b, 0));
        EXPECT_EQ(b.fClose, bDivUse ? 1005.0f : 1000.0f);
        ASSERT_TRUE(m_oManager.bGetDayBar("2330", b, 2));
        EXPECT_EQ(b.fClose, 800.0f);
        EXPECT_EQ(m_oManager.iGetM1SumBack1("2330"), 2700);
        N_ApKernel::C_TEK_DivTranslate tDiv;
        ASSERT_TRUE(m_oManager.bGetDivTranslate("2330", tDiv));
        EXPECT_EQ(tDiv.m_vEvents.size(), 1u);
        EXPECT_EQ(tDiv.m_uReferenceDate, N_ApKernel::C_TEK_DivTranslate::uDateOfDay(kD0));
    }
}

}  // namespace
