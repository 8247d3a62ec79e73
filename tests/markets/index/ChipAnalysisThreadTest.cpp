/*
 * Drives the chip analysis worker through passes over made-up data and checks both its schedule
 * and the figures it stores. A test fills m_tData or writes margin and day files, calls vPass with
 * the kernel's stock codes, then reads the accessors of m_oChip. Each job has a due flag: a job
 * that succeeds clears it, a job that fails or is interrupted leaves it set. A test that changes
 * its data after a good pass must therefore call vSetReloadFlag with the matching message before
 * the next vPass, or the job does not run. Percentages read through the integer accessors are in
 * hundredths, so 2498 means 24.98 %.
 */
#include "ChipFixture.h"

#include "platform/Clock.h"
#include "platform/TraceSink.h"
#include "shell/SystemConfig.h"

#include "support/TraceCapture.h"

#include <atomic>
#include <cmath>

namespace {

using namespace chip_test;
using hisdata_test::bWaitUntil;
using N_ApKernel::C_ChipAnalysisThread;


class ChipAnalysisThreadTest : public C_ChipTest {};

// ---- schedule --------------------------------------------------------------------

TEST_F(ChipAnalysisThreadTest, AFirstPassRunsEveryJobInTheFixedOrder) {
    vWriteMargin("2330", {{4000, 1200, 300}});
    // "M" when the margin store is already new as the shareholding job begins.
    N_ApKernel::T_ChipSources t = N_ApKernel::tGetChipSources();
    // The init-capture copies the old fnHolding before the assignment replaces it, so the wrapper
    // calls the original source and not itself.
    t.fnHolding = [this, fn = t.fnHolding] {
        // The margin job has no logging source, so its place in the order is read from its result:
        // 300 / 1200 gives 25.0 only once the margin store has been filled.
        m_tData.vLog.push_back(m_oChip.dGetShortMarginRatio("2330") == 25.0 ? "M" : "-");
        return fn();
    };
    N_ApKernel::vSetChipSources(t);
    vPass({"2330"});
    // "M" ahead of "H" shows margin finished before shareholding started; "-" in that place would
    // mean the two jobs had changed order.
    EXPECT_EQ(m_tData.vLog, (std::vector<std::string>{"F", "V", "I", "M", "H", "L"}));
    EXPECT_DOUBLE_EQ(m_oChip.dGetShortMarginRatio("2330"), 25.0);
    for (bool b : {m_oChip.bUpdateFundamental(), m_oChip.bUpdateValuation(), m_oChip.bUpdateMargin(),
                   m_oChip.bUpdateHolding(), m_oChip.bUpdateLending()})
        EXPECT_FALSE(b);
}

TEST_F(ChipAnalysisThreadTest, EachMessageSetsItsFlagsAndThePassRunsOnlyThoseJobs) {
    // The first pass clears the flags that are set at the start, so each case below sees just the
    // jobs its own message asks for.
    vPass({"2330"});
    struct T_Case {
        const char* pszMessage;
        std::vector<std::string> vJobs;
    };
    // The messages are matched as spelled here, mixed case included. The last two cases set no
    // flag, so their pass must log nothing.
    const T_Case aCases[] = {
        {"updateDB", {"F"}},
        {"updateJP", {"V", "I"}},
        {"updateOI", {"L"}},  // the margin job too, which has no source to log
        {"UpDateGHR", {"H"}},
        {"UpDateGorvatVerData", {}},
        {"something else", {}},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszMessage);
        m_oChip.vSetReloadFlag(c.pszMessage);
        // Margin leaves no letter in vLog, so its flag is checked directly, and it must rise
        // together with the lending flag and for no other message.
        const bool bOI = std::string(c.pszMessage) == "updateOI";
        EXPECT_EQ(m_oChip.bUpdateMargin(), bOI);
        EXPECT_EQ(m_oChip.bUpdateLending(), bOI);
        vPass({"2330"});
        EXPECT_EQ(m_tData.vLog, c.vJobs);
    }
}

TEST_F(ChipAnalysisThreadTest, AFailedShareholdingJobRunsAgainAtTheNextStart) {
    m_tData.vHolding.clear();  // no rows of the reference stock
    C_TraceCapture trace;
    vPass({"2330"});
    // The flag stays set because the job failed; this is what makes the next pass try again
    // without a new request.
    EXPECT_TRUE(m_oChip.bUpdateHolding());
    EXPECT_TRUE(trace.bHasLineStarting("讀GHR資料庫異常 "));
    EXPECT_EQ(m_tData.iHoldingCloses, 1) << "closed on the failing path too";
    m_tData.vHolding.push_back(tHoldingRow("2330", 11312, "1-999", 1.0f));
    // Only fundamentals is asked for here. The "H" in the log below can therefore come only from
    // the flag the failed pass left set.
    m_oChip.vSetReloadFlag("updateDB");
    vPass({"2330"});
    EXPECT_EQ(m_tData.vLog, (std::vector<std::string>{"F", "H"}));
    EXPECT_FALSE(m_oChip.bUpdateHolding());
}

// A start while the fundamentals job runs: the job finishes (it never looks
// at the stop flag), the later jobs of that pass stop, and the next pass
// runs them with the request that came in meanwhile.
TEST_F(ChipAnalysisThreadTest, AStartDuringAPassInterruptsItAndKeepsWhatItDidNotDo) {
    // Both are atomic because the callback runs on the worker's thread while the test thread polls
    // bHeld.
    std::atomic<int> iFundamentals{0};
    std::atomic<bool> bHeld{false};
    m_tData.fnOnFundamentals = [&] {
        // Only the first call blocks; the second pass calls the same hook and must run straight
        // through, as no further stop is coming.
        if (++iFundamentals == 1) {
            bHeld = true;
            // Holding the job until the stop flag is up guarantees that the second bStart arrives
            // in the middle of the first pass, whatever the thread timing.
            bWaitUntil([&] { return m_oChip.bStopFlag(); });
        }
    };
    m_tData.mSold["2330"] = {{202311, 800}, {202312, 1000}};
    m_oChip.vSetStockCodes({"2330"});
    ASSERT_TRUE(m_oChip.bStart(0));
    // Without this wait the reload request could land before the job starts, and would then be
    // served by the first pass rather than kept for the second.
    ASSERT_TRUE(bWaitUntil([&] { return bHeld.load(); }));
    // Asked again while its own job works on older data: not lost.
    m_oChip.vSetReloadFlag("updateDB");
    ASSERT_TRUE(m_oChip.bStart(0));
    ASSERT_TRUE(bWaitUntil([&] { return !m_oChip.bRunning(); }));
    m_oChip.vStop();
    // The first "F" is the interrupted pass and the second is the request made meanwhile. V, I, H
    // and L appear once each, so the first pass did none of them and the second did them all.
    EXPECT_EQ(m_tData.vLog, (std::vector<std::string>{"F", "F", "V", "I", "H", "L"}));
    EXPECT_EQ(m_oChip.iGetMom("2330"), 2498);
    EXPECT_FALSE(m_oChip.bUpdateValuation());
}

// ---- accessors --------------------------------------------------------------------

TEST(ChipAccessors, PercentValuesRoundHalvesAwayFromZero) {
    // 0.125 is exact in binary, so times 100 it is a true half: 12.5 goes to 13 and -12.5 to -13.
    // By contrast -0.004 becomes -0.4 and ends as 0.
    const struct {
        double d;
        int32_t i;
    } aCases[] = {{0.125, 13}, {-0.125, -13}, {0.124, 12}, {24.98438, 2498}, {0.0, 0}, {-0.004, 0}};
    for (const auto& c : aCases) EXPECT_EQ(C_ChipAnalysisThread::iNearestTimes100(c.d), c.i) << c.d;
}

TEST_F(ChipAnalysisThreadTest, BeforeAnyPassAndForOtherCodesEveryAccessorReadsZero) {
    EXPECT_EQ(m_oChip.iGetYoy("2330"), 0);
    EXPECT_EQ(m_oChip.dGetShortMarginRatio("2330"), 0.0);
    EXPECT_EQ(m_oChip.dGetLargeHolderRate("2330"), 0.0);
    m_tData.mSold["2330"] = {{202311, 800}, {202312, 1000}};
    // The sixth value is the lending balance. The code 030001 is kept out of the vPass list on
    // purpose, to tell the lending store apart from those filled only for listed stocks.
    m_tData.mBorrow[20241210]["030001"] = {20241210, 10, 0, 0, 0, 20, 0, {}};
    vPass({"2330"});
    EXPECT_EQ(m_oChip.iGetMom("030001"), 0);
    // The lending store covers every stock it holds, listed or not.
    EXPECT_EQ(m_oChip.iGetLendingBalance("030001"), 20);
}

// ---- fundamentals --------------------------------------------------------------------

TEST_F(ChipAnalysisThreadTest, MonthSalesGrowthAgainstThePreviousMonthAndTheYearBefore) {
    auto& m = m_tData.mSold;
    // Two months are the least that give a month growth. There is no row of a year before, so the
    // yearly growth stays 0.
    m["1101"] = {{202311, 800}, {202312, 1000}};
    // January against December; two rows of January 2023 (kinds): the older one counts.
    m["2330"] = {{202212, 500000}, {202301, 300000}, {202301, 600000}, {202311, 700000}, {202312, 800000},
                 {202401, 1000000}};
    m["2317"] = {{202312, 1000}};                 // one row
    m["2454"] = {{202311, 0}, {202312, 1000}};    // a base month without sales
    vPass({"1101", "2330", "2317", "2454", "2603"});
    // The half unit added to both months shifts the result visibly for small sales: 0.2 / 0.8005
    // is 24.984 %, hence 2498. For 2330, with sales a thousand times larger, it vanishes in the
    // rounding and 2500 comes out.
    EXPECT_EQ(m_oChip.iGetMom("1101"), 2498);  // (1.0005 - 0.8005) / 0.8005, not 25 %
    EXPECT_EQ(m_oChip.iGetYoy("1101"), 0);
    EXPECT_EQ(m_oChip.iGetMom("2330"), 2500);       // 24.999984 %
    EXPECT_EQ(m_oChip.iGetYoy("2330"), 23333);      // against 300000
    EXPECT_EQ(m_oChip.iGetPrevMom("2330"), 1429);   // December against November
    EXPECT_EQ(m_oChip.iGetPrevYoy("2330"), 6000);   // December against December 2022
    // One row, a zero base month and no rows at all must each read as 0. The zero base needs its
    // own check, since the added half unit would otherwise turn it into a huge growth and not a
    // division by zero.
    for (const char* psz : {"2317", "2454", "2603"}) {
        SCOPED_TRACE(psz);
        EXPECT_EQ(m_oChip.iGetMom(psz), 0);
        EXPECT_EQ(m_oChip.iGetPrevMom(psz), 0);
    }
}

TEST_F(ChipAnalysisThreadTest, IncomeRatiosCashFlowAndDividendsOfTheNewestRows) {
    using N_ApKernel::T_IncomeRow;
    // Three quarters, oldest first; the newest has revenue 1000.9 and cost 400.9.
    m_tData.mIncome["2330"] = {T_IncomeRow{0, 0, 0, 0, 1.5}, T_IncomeRow{500, 100, 50, 25, 2.5},
                               T_IncomeRow{1000.9, 400.9, 100.7, 50.2, 3.25}};
    m_tData.mAnalysis["2330"] = {{10, 20, 30, 40, 50}, {11, 21, 31, 41, 51}};
    m_tData.mCash["2330"] = {{3500000.7, -1200000.9}};
    m_tData.mDividend["2330"] = {{2.5}, {3.0}};
    vPass({"2330"});
    EXPECT_EQ(m_oChip.iGetEps("2330"), 325);
    EXPECT_EQ(m_oChip.iGetPrevEps("2330"), 250);
    EXPECT_EQ(m_oChip.iGetEpsYearAgo("2330"), 0) << "three rows: the fourth and fifth are 0";
    // The sum takes the quarters there are: 1.5 + 2.5 + 3.25 = 7.25, with nothing scaled up for
    // the missing fourth.
    EXPECT_DOUBLE_EQ(m_oChip.dGetEpsSum("2330"), 7.25);
    EXPECT_EQ(m_oChip.iGetGrossMargin("2330"), 6000);  // 1000 and 400 after the cut
    EXPECT_EQ(m_oChip.iGetOperatingMargin("2330"), 1000);
    EXPECT_EQ(m_oChip.iGetNetMargin("2330"), 500);
    // The previous quarter is the middle row: (500 - 100) / 500 is 80 %, and its net margin 25 /
    // 500 is 5 %.
    EXPECT_EQ(m_oChip.iGetPrevGrossMargin("2330"), 8000);
    EXPECT_EQ(m_oChip.iGetPrevNetMargin("2330"), 500);
    // Net worth comes from the first value of the newest analysis row; the check below takes the
    // last value of the row before it.
    EXPECT_DOUBLE_EQ(m_oChip.dGetNetWorthPerShare("2330"), 11);
    EXPECT_DOUBLE_EQ(m_oChip.dGetPrevRoa("2330"), 50);
    // Both flows lose their fraction before they are added: 3500000 - 1200000 = 2300000, in
    // millions 2.3. Adding first would give 2.2999998 and fail the comparison.
    EXPECT_DOUBLE_EQ(m_oChip.dGetFreeCashFlow("2330"), 2.3);
    EXPECT_DOUBLE_EQ(m_oChip.dGetPrevFreeCashFlow("2330"), 0);
    EXPECT_DOUBLE_EQ(m_oChip.dGetCashDividend("2330"), 3.0);
    EXPECT_DOUBLE_EQ(m_oChip.dGetPrevCashDividend("2330"), 2.5);
    EXPECT_EQ(m_tData.iBalanceSheets, 1);
    // A quarter without revenue has no margins.
    m_tData.mIncome["2330"].push_back(T_IncomeRow{0, 10, 10, 10, 1});
    // The row just added is now the newest, so the quarter with revenue 1000.9 moves to the
    // previous place and its 6000 is expected from the previous accessor.
    m_oChip.vSetReloadFlag("updateDB");
    vPass({"2330"});
    EXPECT_EQ(m_oChip.iGetGrossMargin("2330"), 0);
    EXPECT_EQ(m_oChip.iGetPrevGrossMargin("2330"), 6000);
}

TEST_F(ChipAnalysisThreadTest, AMissingOrDamagedDatabaseKeepsWhatTheStoresHeld) {
    m_tData.mSold["1101"] = {{202311, 800}, {202312, 1000}};
    m_tData.mAnalysis["1101"] = {{10, 20, 30, 40, 50}};
    vPass({"1101"});
    // Equal months would give a growth of 0 and the analysis row below a net worth of 99, so the
    // old 2498 and 10 can come only from stores left untouched.
    m_tData.mSold["1101"] = {{202311, 1000}, {202312, 1000}};
    m_tData.mAnalysis["1101"] = {{99, 20, 30, 40, 50}};
    m_tData.bDbOpen = false;
    m_oChip.vSetReloadFlag("updateDB");
    vPass({"1101"});
    EXPECT_EQ(m_oChip.iGetMom("1101"), 2498);
    EXPECT_TRUE(m_oChip.bUpdateFundamental()) << "due again";
    // A reader that throws: the trace line, and the stores before it stay new.
    m_tData.bDbOpen = true;
    m_tData.bDbThrows = true;
    C_TraceCapture trace;
    // No reload message is needed here: the flag is still set from the pass that found the
    // database closed.
    vPass({"1101"});
    EXPECT_TRUE(trace.bHasLineStarting("讀資料庫異常 "));
    EXPECT_DOUBLE_EQ(m_oChip.dGetNetWorthPerShare("1101"), 10);
}

// ---- valuation --------------------------------------------------------------------

class ChipValuationTest : public ChipAnalysisThreadTest {
protected:
    // The base fixture is set up first and the clock replaced after it; TearDown undoes this in
    // reverse order.
    void SetUp() override {
        ChipAnalysisThreadTest::SetUp();
        N_Platform::vSetClock(&m_clock);
        // 2025-06-02 12:00 in Taipei.
        m_clock.m_llUnix = static_cast<int64_t>(hisdata_test::iDay(2025, 6, 2)) * 86400 + 4 * 3600;
    }
    void TearDown() override {
        // m_clock is a member of this fixture, so the platform must let go of its address before
        // the fixture is destroyed.
        N_Platform::vSetClock(nullptr);
        ChipAnalysisThreadTest::TearDown();
    }
    // n records of one day each, oldest first.
    std::vector<N_ApKernel::T_OtherRecord> vRecords(int n, int32_t (*pfnPb)(int)) {
        std::vector<N_ApKernel::T_OtherRecord> v;
        // Days and PE both rise by one per record, so the newest of n records has PE 100 + n - 1.
        // The day must fit int16_t: with the 1300 records used here it reaches 16299.
        for (int i = 0; i < n; ++i) v.push_back(tOther(static_cast<int16_t>(15000 + i), 100 + i, 250, pfnPb(i)));
        return v;
    }
    N_Platform::C_ManualClock m_clock;
};

TEST_F(ChipValuationTest, ThePbRangeNeedsTwelveHundredRecordsThatCarryOne) {
    struct T_Case {
        const char* pszName;
        int n;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        int32_t (*pfnPb)(int);
        int32_t iHigh, iLow;
    };
    // The limit counts records that carry a PB, not all records. In the 1250 case 51 zeros leave
    // 1199, one too few; in the last case 1201 records less the empty newest one leave exactly
    // 1200. Where there are enough, i % 300 runs through all its values, giving 500 to 799.
    const T_Case aCases[] = {
        {"1200 records", 1200, [](int i) { return 500 + i % 300; }, 799, 500},
        {"1199 records", 1199, [](int i) { return 500 + i % 300; }, 0, 0},
        {"1250 records, 1199 with a PB", 1250, [](int i) { return i < 51 ? 0 : 500 + i % 300; }, 0, 0},
        // The oldest hundred lie outside the newest 1200.
        {"1300 records", 1300, [](int i) { return i < 100 ? (i == 5 ? 9999 : 1) : 600 + i % 7; }, 606, 600},
        // The newest day without a PB does not hold the low at 0.
        {"newest PB 0", 1201, [](int i) { return i == 1200 ? 0 : 500 + i % 300; }, 799, 500},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        m_tData.mOther["2330"] = vRecords(c.n, c.pfnPb);
        // The flag has to be raised for every case, as the pass before cleared it.
        m_oChip.vSetReloadFlag("updateJP");
        vPass({"2330"});
        // The cases share one m_oChip, so the 1199 case also shows that a range found earlier
        // falls back to 0 and does not linger.
        EXPECT_EQ(m_oChip.iGetPbRangeHigh("2330"), c.iHigh);
        EXPECT_EQ(m_oChip.iGetPbRangeLow("2330"), c.iLow);
        EXPECT_EQ(m_oChip.iGetPe("2330"), 100 + c.n - 1);
        EXPECT_EQ(m_oChip.iGetPrevPe("2330"), 100 + c.n - 2);
    }
}

TEST_F(ChipValuationTest, AMissingYieldIsEstimatedFromDividendsEpsAndTheClose) {
    const int16_t sDay = static_cast<int16_t>(hisdata_test::iDay(2025, 5, 30));
    // Closes are in hundredths, 50.00 and then 60.00. Each record is priced with the close of its
    // own day, which is why the two yields of 2330 differ.
    vWriteDays("2330", {{sDay - 1, 5000, 0, 0, 0}, {sDay, 6000, 0, 0, 0}});
    vWriteDays("2317", {{sDay, 6000, 0, 0, 0}});
    vWriteDays("1101", {{sDay, 6000, 0, 0, 0}});
    m_tData.mIncome["2330"] = {N_ApKernel::T_IncomeRow{0, 0, 0, 0, 5.0}};
    m_tData.mIncome["2317"] = {N_ApKernel::T_IncomeRow{0, 0, 0, 0, 10.0}};
    // The clock stands in 2025, so 2024 is last year and its 3.0 is used, not the larger 9.0 of
    // 2023.
    m_tData.mDivRows["2330"] = {{2023, 9.0f}, {2024, 3.0f}};
    m_tData.mDivRows["2317"] = {{2023, 10.0f}};  // two years back only: at most 80 % of the EPS
    // A yield of -1 marks it as missing and triggers the estimate.
    m_tData.mOther["2330"] = {tOther(sDay - 1, 1, -1, 0), tOther(sDay, 1, -1, 0)};
    m_tData.mOther["2317"] = {tOther(sDay, 1, -1, 0)};
    m_tData.mOther["1101"] = {tOther(sDay, 1, -1, 0)};  // no EPS: no estimate
    vPass({"2330", "2317", "1101"});
    EXPECT_DOUBLE_EQ(m_oChip.dGetYield("2330"), 500);      // 3.0 / 60.00
    EXPECT_DOUBLE_EQ(m_oChip.dGetPrevYield("2330"), 600);  // 3.0 / 50.00
    // Only 2023 has a dividend, 10.0, and it is held to 80 % of the EPS of 10.0: 8.0 / 60.00 is
    // 13.33 %.
    EXPECT_DOUBLE_EQ(m_oChip.dGetYield("2317"), 1333);     // D = 8.0
    EXPECT_DOUBLE_EQ(m_oChip.dGetPrevYield("2317"), 0);    // one record
    EXPECT_DOUBLE_EQ(m_oChip.dGetYield("1101"), 0);
    EXPECT_EQ(m_oChip.iGetPrevPb("2317"), 0);
}

TEST_F(ChipValuationTest, TheDividendYearIsTaipeisEvenInTheFirstHoursOfJanuary) {
    // 2025-01-01 03:00 in Taipei is still 2024 in UTC.
    m_clock.m_llUnix = static_cast<int64_t>(hisdata_test::iDay(2024, 12, 31)) * 86400 + 19 * 3600;
    EXPECT_EQ(C_ChipAnalysisThread::iLocalYear(), 2025);
    m_clock.m_llUnix -= 3600 * 4;  // 23:00 on 31 December in Taipei
    EXPECT_EQ(C_ChipAnalysisThread::iLocalYear(), 2024);
    // Back to 03:00 on 1 January, because the pass below must run in the hours when the UTC and
    // Taipei years differ.
    m_clock.m_llUnix += 3600 * 4;
    const int16_t sDay = static_cast<int16_t>(hisdata_test::iDay(2024, 12, 31));
    vWriteDays("2330", {{sDay, 6000, 0, 0, 0}});
    m_tData.mIncome["2330"] = {N_ApKernel::T_IncomeRow{0, 0, 0, 0, 5.0}};
    // The 5.0 of 2023 is there to be told apart: counted from the UTC year it would be picked, and
    // the yield would not be 500.
    m_tData.mDivRows["2330"] = {{2023, 5.0f}, {2024, 3.0f}};
    m_tData.mOther["2330"] = {tOther(sDay, 1, -1, 0)};
    vPass({"2330"});
    EXPECT_DOUBLE_EQ(m_oChip.dGetYield("2330"), 500) << "last year is 2024, not 2023";
}

// ---- margin --------------------------------------------------------------------

TEST_F(ChipAnalysisThreadTest, MarginRatiosUseRatesAndShortChanges) {
    // Each record is limit, margin balance and short balance, oldest first. The newest gives 300 /
    // 1200 = 25 % and 1200 / 4000 = 30 %, with a short change of 300 - 450 = -150.
    vWriteMargin("2330", {{1000, 1000, 500}, {5000, 1000, 450}, {4000, 1200, 300}});
    vWriteMargin("2317", {{4000, 1200, 300}});                    // one record
    vWriteMargin("2454", {{4000, 1200, 300}, {4000, 1200, 300}}, 0, 5);  // 10 + 62 * 2 + 5 bytes
    vWriteMargin("1101", {{0, 0, 0}}, 0, 0);
    // A full ring: its head slot holds the oldest day.
    vWriteMargin("2603", {{4000, 1200, 300}, {1000, 1000, 500}, {5000, 1000, 450}}, 1);
    vPass({"2330", "2317", "2454", "1101", "2603", "9999"});
    // The ring of 2603 starts at slot 1 and wraps round to slot 0, which yields the same three
    // days in the same order as 2330, so both codes must read alike.
    for (const char* psz : {"2330", "2603"}) {
        SCOPED_TRACE(psz);
        EXPECT_DOUBLE_EQ(m_oChip.dGetShortMarginRatio(psz), 25.0);
        EXPECT_DOUBLE_EQ(m_oChip.dGetMarginUseRate(psz), 30.0);
        EXPECT_EQ(m_oChip.iGetShortChange(psz), -150);
        EXPECT_DOUBLE_EQ(m_oChip.dGetPrevShortMarginRatio(psz), 45.0);
        EXPECT_DOUBLE_EQ(m_oChip.dGetPrevMarginUseRate(psz), 20.0);
        EXPECT_EQ(m_oChip.iGetPrevShortChange(psz), -50);
    }
    EXPECT_DOUBLE_EQ(m_oChip.dGetShortMarginRatio("2317"), 25.0);
    EXPECT_EQ(m_oChip.iGetShortChange("2317"), 0);
    EXPECT_DOUBLE_EQ(m_oChip.dGetMarginUseRate("2317"), 0.0) << "the first record has no use rate";
    EXPECT_DOUBLE_EQ(m_oChip.dGetPrevShortMarginRatio("2317"), 0.0);
    EXPECT_DOUBLE_EQ(m_oChip.dGetShortMarginRatio("2454"), 0.0) << "damaged: skipped";
    EXPECT_DOUBLE_EQ(m_oChip.dGetShortMarginRatio("1101"), 0.0) << "margin 0: no ratio";
}

TEST(ChipMarginUseRate, MarginOverLimitButNeverForTheFirstRecordOrWithoutALimit) {
    using N_ApKernel::C_ChipAnalysisThread;
    // Records 0 and 1 are equal, so only the position makes the first one 0. Record 2 has limit 0
    // and must not be divided by; index 3 lies past the end and also gives 0.
    const std::vector<N_ApKernel::T_ChipMarginRecord> v = {{4000, 1200, 300}, {4000, 1200, 300}, {0, 1200, 300}};
    const struct {
        size_t i;
        double dRate;
    } kCases[] = {{0, 0.0}, {1, 30.0}, {2, 0.0}, {3, 0.0}};
    for (const auto& c : kCases) EXPECT_DOUBLE_EQ(C_ChipAnalysisThread::dMarginUseRateAt(v, c.i), c.dRate) << c.i;
}

// ---- lending and day trading --------------------------------------------------------------------

TEST_F(ChipAnalysisThreadTest, LendingOfTheReferenceStocksNewestDayForEveryStock) {
    auto& b = m_tData.mBorrow;
    // The fixture's own rows go first, since a later day of 2330 among them would move the day
    // that is used for every stock.
    b.clear();
    b[20241209]["2330"] = {20241209, 900, 0, 0, 0, 1000, 0, {}};
    b[20241210]["2330"] = {20241210, 1000.7, 0, 0, 0, 800.9, 0, {}};
    b[20241210]["2317"] = {20241210, 10, 0, 0, 0, 30, 0, {}};
    b[20241211]["2317"] = {20241211, 30, 0, 0, 0, 99, 0, {}};  // newer than 2330's newest day
    b[20241209]["2454"] = {20241209, 5, 0, 0, 0, 7, 0, {}};
    m_tData.mDayTrade[20241210]["2330"] = {250, 1000};
    m_tData.mDayTrade[20241210]["2317"] = {25, 0};
    vPass({"2330", "2317", "2454"});
    EXPECT_EQ(m_oChip.iGetLendingBalance("2330"), 800);
    EXPECT_EQ(m_oChip.iGetLendingChange("2330"), -200);  // 800 - 1000, each cut first
    // 30 is the row of 20241210. The 99 of the day after is ignored, because 2330 has no row
    // there.
    EXPECT_EQ(m_oChip.iGetLendingBalance("2317"), 30);
    EXPECT_EQ(m_oChip.iGetLendingBalance("2454"), 0) << "no row on that day";
    EXPECT_DOUBLE_EQ(m_oChip.dGetDayTradeRate("2330"), 0.25);
    EXPECT_DOUBLE_EQ(m_oChip.dGetDayTradeRate("2317"), 0.0) << "total 0 lots";
    // One pass writes inside a single transaction, begun and committed once.
    EXPECT_EQ(m_tData.vLendingSql, (std::vector<std::string>{"BEGIN TRANSACTION", "COMMIT TRANSACTION"}));
    EXPECT_EQ(m_tData.iDbInfoWrites, 1);
}

// ---- institutional investors and shareholding ----------------------------------------------

TEST_F(ChipAnalysisThreadTest, InstitutionalNetLotsTakeTheLaterTableOfEachKind) {
    auto& m = m_tData.mRecommend;
    // After the code come net lots, the previous day's net lots, the volume and the previous day's
    // volume.
    m["外資買1"] = {{"2330", 900, 100, 50000, 40000}};
    m["外資賣1"] = {{"2330", 1200.9, -20, 51000, 41000}, {"030001", 5, 5, 5, 5}};
    m["投信賣1"] = {{"2330", -300, 7, 51000, 41000}};
    m["自營買1"] = {{"2330", 50, 3, 52000, 42000}};
    vPass({"2330", "2317"});
    EXPECT_EQ(m_oChip.iGetForeignNet("2330"), 1200) << "the sell table stands";
    EXPECT_EQ(m_oChip.iGetPrevForeignNet("2330"), -20);
    // One table of each kind is added up: 1200 - 300 + 50 = 950, with 1200.9 cut first. The
    // previous day gives -20 + 7 + 3 = -10.
    EXPECT_EQ(m_oChip.iGetInstitutionalNet("2330"), 950);
    EXPECT_EQ(m_oChip.iGetPrevInstitutionalNet("2330"), -10);
    // Volumes are not summed; the value of the last table that holds the stock stays.
    EXPECT_EQ(m_oChip.iGetVolume("2330"), 52000);
    EXPECT_EQ(m_oChip.iGetPrevVolume("2330"), 42000);
    EXPECT_EQ(m_oChip.iGetInstitutionalNet("2317"), 0);
    EXPECT_EQ(m_oChip.iGetForeignNet("030001"), 0) << "not a stock of the kernel";
    // No data set: the store empties.
    m.clear();
    m_oChip.vSetReloadFlag("updateJP");
    vPass({"2330"});
    // Unlike the closed database, which keeps the old figures, an absent recommended set must
    // clear them.
    EXPECT_EQ(m_oChip.iGetInstitutionalNet("2330"), 0);
}

TEST_F(ChipAnalysisThreadTest, HolderSharesByBracketPositionAndTheirChange) {
    auto& v = m_tData.vHolding;
    v.clear();
    const char* aszBrackets[15] = {"1-999",          "1000-5000",      "5001-10000",     "10001-15000",
                                   "15001-20000",    "20001-30000",    "30001-40000",    "40001-50000",
                                   "50001-100000",   "100001-200000",  "200001-400000",  "400001-600000",
                                   "600001-800000",  "800001-1000000", "1000001以上"};
    // Each bracket gets its own weight, i + 1, doubled in the newer period. A sum thus shows which
    // positions were counted, and the change equals the older period's sum. The shares need not
    // add up to 100.
    for (int i = 0; i < 15; ++i) {
        v.push_back(tHoldingRow("2330", 11311, aszBrackets[i], static_cast<float>(i + 1)));
        v.push_back(tHoldingRow("2330", 11312, aszBrackets[i], static_cast<float>(2 * (i + 1))));
        v.push_back(tHoldingRow("2317", 11312, aszBrackets[i], 1.0f));
    }
    v.push_back(tHoldingRow("123456", 11312, "1-999", 50.0f));
    // The limits are in lots of 1000 shares: 400 starts at the bracket 400001-600000, position 11,
    // and 50 ends at 40001-50000, position 7. Position 0, holdings under one lot, is not counted
    // as small.
    g_tConfig.iLargeHoldVolume = 400;
    g_tConfig.iSmallHoldVolume = 50;
    vPass({"2330", "2317", "123456"});
    // Large: positions 11-14; small: positions 1-7.
    EXPECT_DOUBLE_EQ(m_oChip.dGetLargeHolderRate("2330"), 2.0 * (12 + 13 + 14 + 15));
    EXPECT_DOUBLE_EQ(m_oChip.dGetSmallHolderRate("2330"), 2.0 * (2 + 3 + 4 + 5 + 6 + 7 + 8));
    EXPECT_DOUBLE_EQ(m_oChip.dGetLargeHolderChange("2330"), 12 + 13 + 14 + 15);
    EXPECT_DOUBLE_EQ(m_oChip.dGetSmallHolderChange("2330"), 2 + 3 + 4 + 5 + 6 + 7 + 8);
    EXPECT_DOUBLE_EQ(m_oChip.dGetLargeHolderRate("2317"), 4.0);
    EXPECT_DOUBLE_EQ(m_oChip.dGetLargeHolderChange("2317"), 0.0) << "only the newest period";
    EXPECT_DOUBLE_EQ(m_oChip.dGetLargeHolderRate("123456"), 0.0) << "a six-character code never matches";
    // No pass runs between this change and the checks: the accessors apply the limits when they
    // are read, to the brackets already stored. A limit of 30 ends at position 5.
    g_tConfig.iLargeHoldVolume = 1000;
    g_tConfig.iSmallHoldVolume = 30;
    EXPECT_DOUBLE_EQ(m_oChip.dGetLargeHolderRate("2330"), 30.0);  // position 14
    EXPECT_DOUBLE_EQ(m_oChip.dGetSmallHolderRate("2330"), 2.0 * (2 + 3 + 4 + 5 + 6));
    // One period for the reference stock: both periods are it, no change.
    v.erase(std::remove_if(v.begin(), v.end(), [](const auto& r) { return r.ym == 11311; }), v.end());
    m_oChip.vSetReloadFlag("UpDateGHR");
    vPass({"2330"});
    EXPECT_DOUBLE_EQ(m_oChip.dGetLargeHolderChange("2330"), 0.0);
    EXPECT_DOUBLE_EQ(m_oChip.dGetLargeHolderRate("2330"), 30.0);
}

TEST_F(ChipAnalysisThreadTest, TheDepositorysTotalRowIsNoLargeHolder) {
    auto& v = m_tData.vHolding;
    v.clear();
    const char* aszBrackets[16] = {"1-999",          "1000-5000",      "5001-10000",     "10001-15000",
                                   "15001-20000",    "20001-30000",    "30001-40000",    "40001-50000",
                                   "50001-100000",   "100001-200000",  "200001-400000",  "400001-600000",
                                   "600001-800000",  "800001-1000000", "1000001以上",    "合計"};
    // The total row sits at position 15, right behind the top bracket, with 100.0. Taking every
    // position from 14 up would give 115 and not 15.
    for (int i = 0; i < 16; ++i)
        v.push_back(tHoldingRow("2330", 11312, aszBrackets[i], i == 15 ? 100.0f : static_cast<float>(i + 1)));
    g_tConfig.iLargeHoldVolume = 1000;
    g_tConfig.iSmallHoldVolume = 50;
    vPass({"2330"});
    EXPECT_DOUBLE_EQ(m_oChip.dGetLargeHolderRate("2330"), 15.0) << "positions 14 and on, the total row left out";
    EXPECT_DOUBLE_EQ(m_oChip.dGetSmallHolderRate("2330"), 2 + 3 + 4 + 5 + 6 + 7 + 8);
}

TEST_F(ChipAnalysisThreadTest, TheStartTraceNamesEachMissingSource) {
    N_ApKernel::T_ChipSources t;
    // Everything else in t stays empty; lending is carried over, so it must not be among the
    // sources reported.
    t.fnLending = N_ApKernel::tGetChipSources().fnLending;
    N_ApKernel::vSetChipSources(t);
    C_TraceCapture trace;
    N_ApKernel::vTraceMissingChipSources();
    std::vector<std::string> v;
    // rfind with position 0 tests for a prefix. That prefix is 29 characters long, so substr
    // starts at the source's name; only the number of lines is compared.
    for (const std::string& s : trace.vLines())
        if (s.rfind("[ChipAnalysis] not attached: ", 0) == 0) v.push_back(s.substr(29, 12));
    EXPECT_EQ(v.size(), 5u) << "fundamentals, other-data files, shareholding, recommended set, share-capital table";
    // An empty fnDividends in the new set does not remove the one in use, which is why dividends
    // are not a sixth line in the trace.
    EXPECT_TRUE(N_ApKernel::tGetChipSources().fnDividends) << "the program's dividend store stays";
}

}  // namespace
