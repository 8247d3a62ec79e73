// The fundamentals arrays: the spreading of month and quarter rows over
// their days, the alignment to the bars, the revenue growth, the two
// income-statement passes, the quarter EPS, and the loader's ends (missing
// database, damaged data, an exception), over a fake database; every test
// waits on the loader's completion.
#include "chart/datasource/BasicData.h"

#include "BasicFixture.h"
#include "support/TraceCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <stdexcept>

using namespace datasourcetest;

namespace {

using BasicDataTest = C_BasicTest;

// ---- spreading --------------------------------------------------------------------

TEST(BasicSpreadTest, RowsCoverEveryDayOfTheirPeriod) {
    // Quarter keys are year * 10 + quarter and month keys year * 100 + month, so 20241 is January
    // to March 2024: 31 + 29 + 31 = 91 days, with the leap day. February 2100 has 28 days, as 2100
    // is no leap year. An iFirst of 0 marks a row whose day numbers are not compared.
    struct {
        bool bQuarter;
        int iKey;
        size_t uDays;
        int iFirst, iLast;  // day numbers, when any
    } const a[] = {
        {true, 20243, 92, iDay(2024, 7, 1), iDay(2024, 9, 30)},
        {true, 20241, 91, iDay(2024, 1, 1), iDay(2024, 3, 31)},
        {false, 202402, 29, iDay(2024, 2, 1), iDay(2024, 2, 29)},
        // Beyond the 16-bit day numbers: counted only.
        {false, 210002, 28, 0, 0},
        {false, 200002, 29, iDay(2000, 2, 1), iDay(2000, 2, 29)},
        // Keys without a meaning spread nothing.
        {false, 202413, 0, 0, 0},
        {false, 202400, 0, 0, 0},
        {false, -202401, 0, 0, 0},
        {true, 20240, 0, 0, 0},
        {true, 20245, 0, 0, 0},
        {true, 20249, 0, 0, 0},
    };
    for (const auto& c : a) {
        SCOPED_TRACE(c.iKey);
        T_FLOATBAS_DATA t;
        // The figure planted in the pattern record must come out in the spread copies; the last
        // copy stands for them.
        t.dEPS = 1.5;
        std::vector<T_FLOATBAS_DATA> v;
        if (c.bQuarter) vSpreadQuarter(c.iKey, t, v);
        else vSpreadMonth(c.iKey, t, v);
        ASSERT_EQ(c.uDays, v.size());
        // Keys that spread nothing leave here, since front() and back() on an empty vector are
        // undefined.
        if (v.empty() || c.iFirst == 0) continue;
        EXPECT_EQ(c.iFirst, v.front().sDate);
        EXPECT_EQ(c.iLast, v.back().sDate);
        // Neighbours differ by exactly one day, so a quarter has neither a gap nor a doubled day
        // where its months meet.
        for (size_t i = 1; i < v.size(); ++i) EXPECT_EQ(v[i - 1].sDate + 1, v[i].sDate);
        EXPECT_EQ(1.5, v.back().dEPS);
    }
}

// ---- alignment ----------------------------------------------------------------------

TEST_F(BasicDataTest, EachBarCarriesTheNewestDayRecordAtOrBeforeIt) {
    // The two rows become 31 + 29 = 60 day records, January 1 to February 29, and the four bars
    // are matched against these days, not against the months.
    m_t.vSold = {tMonth(202401, 1000), tMonth(202402, 2000)};
    C_Basic_AUTO_ARRAY& r = rLoaded(
        {iDay(2024, 1, 31), iDay(2024, 2, 1), iDay(2024, 3, 4), iDay(2024, 3, 5)}, BAS_TABLE_FIN_SOLD);
    ASSERT_TRUE(r.bLoaded());
    ASSERT_EQ(4, r.iSize());
    EXPECT_EQ(1000, r[0].lSales);
    EXPECT_EQ(iDay(2024, 1, 31), r[0].sDate);
    EXPECT_EQ(2000, r[1].lSales);
    // The load list runs out while the third bar copies: it takes February.
    EXPECT_EQ(2000, r[2].lSales);
    EXPECT_EQ(iDay(2024, 2, 29), r[2].sDate);
    // Once the records have run out, later bars hold an empty record; the February figure is not
    // carried on to March 5.
    EXPECT_EQ(0, r[3].lSales);
    EXPECT_EQ(0, r[3].sDate);
    // The first key is a row's key in its year * 100 + month form, not a day number.
    EXPECT_EQ(202401, r.lFirstKey());
}

TEST_F(BasicDataTest, BarsBeforeTheFirstRecordAndBeyondTheLastLoadAreEmpty) {
    m_t.vSold = {tMonth(202402, 2000), tMonth(202403, 3000)};
    for (int d : {iDay(2024, 1, 15), iDay(2024, 2, 15), iDay(2024, 3, 15)}) m_oSource.vAdd(d, 100, 100, 100, 100);
    C_DAY_TEK_DOC& rD = rDoc(oNamed("2330"));
    // A live bar after the full load.
    T_GRID_REC tLive = rD.m_vRecords.back();
    // lTime counts seconds, so the day number times 86400 plus 43200 is noon of March 18. The bar
    // enters the document before vAcquire, so the load already meets four bars.
    tLive.lTime = iDay(2024, 3, 18) * 86400 + 43200;
    rD.m_vRecords.push_back(tLive);
    C_Basic_AUTO_ARRAY* p = pBasicArrayOf(&rD, BAS_TABLE_FIN_SOLD);
    p->vAcquire();
    p->vWaitLoaderDone();
    ASSERT_EQ(4, p->iSize());
    // January 15 lies before the first record, that of February 1, so this bar finds nothing at or
    // before its day.
    EXPECT_EQ(0, (*p)[0].lSales);
    EXPECT_EQ(2000, (*p)[1].lSales);
    EXPECT_EQ(3000, (*p)[2].lSales);
    // The March row reaches to the 31st, so the store does have a figure for the 18th; the
    // appended bar is left empty all the same.
    EXPECT_EQ(0, (*p)[3].lSales);
}

TEST_F(BasicDataTest, NoRowsGiveEmptyRecordsForEveryBarAndFirstKeyZero) {
    // The fake's revenue table is left empty, so its row count is 0. The load still counts as done
    // and gives one record a bar, so an index by bar stays valid without data.
    C_Basic_AUTO_ARRAY& r = rLoaded({iDay(2024, 3, 4), iDay(2024, 3, 5), iDay(2024, 3, 6)}, BAS_TABLE_FIN_SOLD);
    EXPECT_TRUE(r.bLoaded());
    ASSERT_EQ(3, r.iSize());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(0, r[i].sDate);
    EXPECT_EQ(0, r.lFirstKey());
}

TEST_F(BasicDataTest, ADocumentWithoutBarsLeavesTheArrayEmpty) {
    m_t.vSold = {tMonth(202401, 1000)};
    // For this table the length of the array follows the bars, not the rows: January's row is
    // there, but without a bar there is nothing to align it to.
    C_Basic_AUTO_ARRAY& r = rLoaded({}, BAS_TABLE_FIN_SOLD);
    EXPECT_TRUE(r.bLoaded());
    EXPECT_TRUE(r.bEmpty());
}

// ---- revenue growth ---------------------------------------------------------------------

TEST_F(BasicDataTest, RevenueGrowthAgainstTheYearAndTheMonthBefore) {
    // 2023-01 .. 2024-03: 100, 110, ..., with March 2023 at 0 and a NULL
    // August 2023.
    for (int k = 0; k < 15; ++k) {
        // k counts the months from January 2023: k = 12 gives the year 2024 and month 0 + 1, so
        // 202401; k = 14 gives 202403 with sales of 100 + 140 = 240.
        const int ym = (2023 + k / 12) * 100 + k % 12 + 1;
        int32_t l = 100 + 10 * k;
        if (ym == 202303) l = 0;
        if (ym == 202308) l = kBasNullInt32;
        m_t.vSold.push_back(tMonth(ym, l));
    }
    std::vector<int> vDays;
    // One bar on the 20th of each month, so bar k shows the figures of month k.
    for (int k = 0; k < 15; ++k) vDays.push_back(iDay(2023 + k / 12, k % 12 + 1, 20));
    C_Basic_AUTO_ARRAY& r = rLoaded(vDays, BAS_TABLE_FIN_SOLD);
    ASSERT_EQ(15, r.iSize());
    // The months of 2023 have no row a year earlier to compare with, and their year growth is then
    // a fixed 100, even for March with its sales of 0.
    for (int k = 0; k < 12; ++k) {
        SCOPED_TRACE(k);
        if (k == 7) continue;  // the NULL month
        EXPECT_EQ(100, r[k].dSalesYoY);
    }
    // (0 - 110) * 100 / 110 = -100. April cannot be divided by March's 0 and gets the fixed 100
    // instead.
    EXPECT_EQ(-100, r[2].dSalesMoM);  // 0 after 110
    EXPECT_EQ(100, r[3].dSalesMoM);   // after a month of 0
    EXPECT_NEAR((140.0 - 130.0) * 100 / 130.0, r[4].dSalesMoM, 1e-9);
    // The NULL month is no value: no figure, no growth, and the month after
    // it has no month-ago growth either.
    EXPECT_EQ(0, r[7].lSales);
    EXPECT_EQ(0, r[7].dSalesYoY);
    EXPECT_EQ(0, r[7].dSalesMoM);
    EXPECT_EQ(0, r[8].dSalesMoM);
    // January 2024 against January 2023; March 2024 against a March of 0.
    EXPECT_NEAR((220.0 - 100.0) * 100 / 100.0, r[12].dSalesYoY, 1e-9);
    // 240 against 0 takes the same fixed 100, while January above gets a computed figure: (220 -
    // 100) * 100 / 100 = 120.
    EXPECT_EQ(100, r[14].dSalesYoY);
    EXPECT_EQ(202301, r.lFirstKey());
}

TEST_F(BasicDataTest, RevenueRowsAreTakenInMonthOrderWhateverTheStoresOrder) {
    // February stands first in the store. Its month-ago growth needs January in front of it: (200
    // - 100) * 100 / 100 = 100.
    m_t.vSold = {tMonth(202402, 200), tMonth(202401, 100)};
    C_Basic_AUTO_ARRAY& r = rLoaded({iDay(2024, 1, 10), iDay(2024, 2, 10)}, BAS_TABLE_FIN_SOLD);
    ASSERT_EQ(2, r.iSize());
    EXPECT_EQ(100, r[0].lSales);
    EXPECT_EQ(200, r[1].lSales);
    EXPECT_EQ(100, r[1].dSalesMoM);
}

// ---- income statements -------------------------------------------------------------------

TEST(BasicIncomeTest, IfrsRowsFollowTheOlderStatementsWhichAloneSetTheFirstKey) {
    T_FakeTables t;
    C_FakeBasicStore oStore(t);
    // The first quarter of 2023 has 31 + 28 + 31 = 90 days, the second 91 and the third 92. IFRS
    // rows alone leave the first key at 0. In the last case the row without a key comes first, and
    // the valid 20231 behind it does not set the first key either.
    struct {
        std::vector<T_BAS_INCOME_ROW> vOld, vIfrs;
        size_t uRecords;
        int32_t lFirstKey;
    } const a[] = {
        {{tQuarter(20231, 1.0)}, {tQuarter(20232, 2.0)}, 90 + 91, 20231},
        {{}, {tQuarter(20232, 2.0), tQuarter(20233, 3.0)}, 91 + 92, 0},
        // A row without a key spreads nothing and sets nothing.
        {{tQuarter(0, 9.0), tQuarter(20231, 1.0)}, {}, 90, 0},
    };
    for (const auto& c : a) {
        t.mIncome[BAS_TABLE_INCOME_STAT] = c.vOld;
        t.mIncome[BAS_TABLE_INCOME_STAT_IFRS] = c.vIfrs;
        // The loader gets null pointers for its first two arguments and bLoadIncomeStat is called
        // directly on the test's own thread, so there is no completion to wait for.
        C_TekBasicDataPro o(nullptr, nullptr, BAS_TABLE_INCOME_STAT_IFRS, false);
        o.vSetJob(T_BasicLoadJob{"2330", {}, 0});
        EXPECT_TRUE(o.bLoadIncomeStat(oStore));
        ASSERT_EQ(c.uRecords, o.vLoaded().size());
        EXPECT_EQ(c.lFirstKey, o.lFirstKey());
        // The order of the two passes shows only when both tables have rows: the older quarter
        // fills indexes 0 to 89, so index 90 is April 1, the first day of the IFRS row.
        if (!c.vOld.empty() && !c.vIfrs.empty()) {
            EXPECT_EQ(1.0, o.vLoaded().front().dEPS);
            EXPECT_EQ(2.0, o.vLoaded().back().dEPS);
            EXPECT_EQ(iDay(2023, 4, 1), o.vLoaded()[90].sDate);
        }
    }
}

TEST_F(BasicDataTest, TheIncomeStatementArrayCarriesTheQuarterOfEachBar) {
    // Only the IFRS table gets rows; the older one is absent from the map, which the fake counts
    // as 0 rows.
    m_t.mIncome[BAS_TABLE_INCOME_STAT_IFRS] = {tQuarter(20241, 1.2, 100, 60), tQuarter(20242, 2.5, 210, 120)};
    C_Basic_AUTO_ARRAY& r = rLoaded({iDay(2024, 3, 29), iDay(2024, 4, 1), iDay(2024, 7, 1), iDay(2024, 7, 2)},
                                    BAS_TABLE_INCOME_STAT_IFRS);
    ASSERT_EQ(4, r.iSize());
    EXPECT_EQ(1.2, r[0].dEPS);
    EXPECT_EQ(60, r[0].dCost);
    // Between March 29 and April 1 the quarter changes, and the whole set of figures changes with
    // it.
    EXPECT_EQ(2.5, r[1].dEPS);
    EXPECT_EQ(210, r[1].dRevenue);
    // July 1 takes the last record (June 30); the bar after it none.
    EXPECT_EQ(2.5, r[2].dEPS);
    EXPECT_EQ(iDay(2024, 6, 30), r[2].sDate);
    EXPECT_EQ(0, r[3].dEPS);
    EXPECT_FALSE(m_t.bLastConsolidated);
}

TEST_F(BasicDataTest, TheFinancialAnalysisReadsTheConsolidatedTwin) {
    T_BAS_FIN_ANALYSIS_ROW x;
    x.sYqtr = 20241;
    x.ad[BAS_FA_NET_WORTH] = 45.5;
    x.ad[BAS_FA_ROE] = 12;
    x.ad[BAS_FA_ROA] = 6;
    m_t.vAnalysis = {x};
    C_Basic_AUTO_ARRAY& r = rLoaded({iDay(2024, 2, 1)}, BAS_TABLE_FIN_ANALYSIS);
    ASSERT_EQ(1, r.iSize());
    EXPECT_EQ(45.5, r[0].dNetWorth);
    EXPECT_EQ(12, r[0].dROE);
    EXPECT_EQ(6, r[0].dROA);
    EXPECT_EQ(20241, r.lFirstKey());
    // The flag starts as false in the fake tables, so true here means that the loader itself asked
    // for the consolidated figures; the income statements leave it false.
    EXPECT_TRUE(m_t.bLastConsolidated);
}

TEST_F(BasicDataTest, TheQuarterEpsArrayHoldsOneRecordPerRowAndAReloadReplacesThem) {
    m_t.mIncome[BAS_TABLE_INCOME_STAT_CSIN] = {tQuarter(20233, 0.5), tQuarter(20234, 0.7), tQuarter(20241, 0.9)};
    C_Basic_AUTO_ARRAY& r = rLoaded({iDay(2024, 3, 4), iDay(2024, 3, 5)}, BAS_TABLE_INCOME_STAT_CSIN);
    // This table is not aligned to the bars: two bars, yet three records, and sDate carries the
    // quarter key, such as 20233, instead of a day number. Code that reads sDate has to know which
    // table its array belongs to.
    ASSERT_EQ(3, r.iSize());
    EXPECT_EQ(20233, r[0].sDate);
    EXPECT_EQ(0.9, r[2].dEPS);
    r.vLetGo();
    m_t.mIncome[BAS_TABLE_INCOME_STAT_CSIN] = {tQuarter(20242, 1.1)};
    r.vAcquire();
    r.vWaitLoaderDone();
    ASSERT_EQ(1, r.iSize());
    EXPECT_EQ(20242, r[0].sDate);
    // Each of the two loads opened the store once, so the second acquisition really read again,
    // and its single row replaced the three old ones instead of joining them.
    EXPECT_EQ(2, m_t.iOpened.load());
}

// ---- the loader's ends ----------------------------------------------------------------------

TEST_F(BasicDataTest, AMissingDatabaseSetsTheFlagsAndLeavesTheRecords) {
    // The opener still hands out a store, but bIsOpen answers false.
    m_t.bOpen = false;
    C_Basic_AUTO_ARRAY& r = rLoaded({iDay(2024, 3, 4)}, BAS_TABLE_FIN_SOLD);
    EXPECT_TRUE(r.bLoaded());
    // There is a bar and yet no record, so the alignment did not run. With damaged data it does
    // run, and the bar gets an empty record.
    EXPECT_TRUE(r.bEmpty());
    // The arrival is reported to the document even so; a load that ends in an exception does not
    // report it.
    EXPECT_TRUE(m_pDoc->bTakeDataArrived());
}

TEST_F(BasicDataTest, DamagedDataIsTracedAndContributesNothing) {
    struct {
        int iTable;
        const char* pszLine;
    } const a[] = {{BAS_TABLE_INCOME_STAT_IFRS, "資料毀損 [1]"}, {BAS_TABLE_FIN_SOLD, "資料庫毀損 FIN_SOLD"}};
    // The fake's reads for these two tables now answer -1 while its row counts stay positive, so
    // the failure comes at the read and not at the count.
    m_t.bDamaged = true;
    m_t.mIncome[BAS_TABLE_INCOME_STAT_IFRS] = {tQuarter(20241, 1.0)};
    m_t.vSold = {tMonth(202401, 100)};
    for (const auto& c : a) {
        SCOPED_TRACE(c.pszLine);
        // The capture has to exist before the load starts, because the trace line is written while
        // rLoaded waits.
        C_TraceCapture trace;
        C_Basic_AUTO_ARRAY& r = rLoaded({iDay(2024, 1, 10)}, c.iTable);
        EXPECT_TRUE(trace.bHasLineStarting(c.pszLine));
        EXPECT_TRUE(r.bLoaded());
        ASSERT_EQ(1, r.iSize());  // the alignment still runs
        EXPECT_EQ(0, r[0].sDate);
        // rLoaded adds its bars to the source without clearing it. Left in place, January 10 would
        // be added a second time in the next pass, and the size of 1 could no longer be relied on.
        m_oSource.m_vDays.clear();
    }
}

TEST_F(BasicDataTest, AnExceptionInTheRunLeavesTheLoadedFlagClear) {
    // The opener throws during the loader's run, so vWaitLoaderDone has to return for a run that
    // never reached its normal end.
    m_t.bThrow = true;
    C_TraceCapture trace;
    C_Basic_AUTO_ARRAY& r = rLoaded({iDay(2024, 1, 10)}, BAS_TABLE_FIN_SOLD);
    EXPECT_FALSE(r.bLoaded());
    EXPECT_TRUE(trace.bHasLineStarting("[Thread Exception] C_TekBasicDataPro["));
    EXPECT_FALSE(m_pDoc->bTakeDataArrived());
    // A later acquisition loads again.
    m_t.bThrow = false;
    r.vLetGo();
    r.vAcquire();
    r.vWaitLoaderDone();
    EXPECT_TRUE(r.bLoaded());
}

TEST_F(BasicDataTest, DestroyingTheDocumentWhileItsLoadersRunJoinsThem) {
    m_t.vSold = {tMonth(202401, 1000)};
    // The source is not cleared, so the document has one bar more in each round, up to 20. Four
    // loaders are started and nothing waits for them before the document goes; its destructor has
    // to join them, or they would work on freed arrays.
    for (int i = 0; i < 20; ++i) {
        m_oSource.vAdd(iDay(2024, 1, 2 + i), 100, 100, 100, 100);
        C_DAY_TEK_DOC& rD = rDoc(oNamed("2330"));
        for (int t : {BAS_TABLE_FIN_SOLD, BAS_TABLE_FIN_ANALYSIS, BAS_TABLE_INCOME_STAT_IFRS, BAS_TABLE_INCOME_STAT_CSIN})
            pBasicArrayOf(&rD, t)->vAcquire();
        m_pDoc.reset();
    }
    // The real result is that the loop came to its end without a crash or a hang.
    EXPECT_GE(m_t.iOpened.load(), 0);
}

TEST_F(BasicDataTest, EveryDayDocumentHasTheFourArraysInOrder) {
    C_DAY_TEK_DOC& rD = rDoc(oNamed("2330"));
    const int a[4] = {BAS_TABLE_FIN_SOLD, BAS_TABLE_FIN_ANALYSIS, BAS_TABLE_INCOME_STAT_IFRS, BAS_TABLE_INCOME_STAT_CSIN};
    for (int i = 0; i < 4; ++i) {
        // The cast gives null for an object of another type, and the assertion below stops the
        // test before such a pointer is used.
        auto* p = dynamic_cast<C_Basic_AUTO_ARRAY*>(rD.m_pBasicArrays[i].get());
        ASSERT_NE(nullptr, p);
        EXPECT_EQ(a[i], p->iTable());
        // Building the document loads nothing; a load starts with vAcquire.
        EXPECT_FALSE(p->bLoaded());
    }
}

}  // namespace
