// The broker-branch charts over records the test publishes or the loaders
// read from test-built stores: series, titles, the info box, the span rule,
// the waiting compute, the panel and its filter editor.
#include "chart/datasource/BrokerCharts.h"

#include "BrokerFixture.h"
#include "foundation/KeyCode.h"
#include "shell/IniRef.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace datasourcetest;

namespace {

T_FLOAT_BRKDATA tRec(int d, float b, float s, float bm = 0, float sm = 0) {
    T_FLOAT_BRKDATA r;
    r.sDay = static_cast<int16_t>(d);
    r.fBuy = b;
    r.fSell = s;
    r.fBuyMoney = bm;
    r.fSellMoney = sm;
    return r;
}

class BrokerChartsTest : public C_BrokerTest {
protected:
    // Five bars; the main-force array holds the records given (no store:
    // its loader finds no TOP.DB and leaves them).
    C_DAY_TEK_DOC& rFive(const std::vector<T_FLOAT_BRKDATA>& v) {
        const int D = iDay(2024, 3, 4);
        C_DAY_TEK_DOC& rD = rDays(D, D + 4);
        // The code -1 stands for the main force. The loader has to be finished before vPublish, or
        // its own hand-over could still come and replace the records published here.
        C_BRK_AUTO_ARRAY* p = pBrkArrayOf(&rD, -1);
        p->vAcquire();
        p->vWaitLoaderDone();
        p->vPublish(std::vector<T_FLOAT_BRKDATA>(v));
        return rD;
    }
};

TEST_F(BrokerChartsTest, BuySellNetAndInventorySeries) {
    const int D = iDay(2024, 3, 4);
    // Three records for five bars: bars 3 and 4 have none.
    C_DAY_TEK_DOC& rD = rFive({tRec(D, 10, 4), tRec(D + 1, 0, 6), tRec(D + 2, 5, 0)});
    C_BRK_BUY_SELL c43(&rD, -1, m_tSection);
    EXPECT_EQ(43, c43.iChartId());
    EXPECT_EQ((std::vector<float>{10, 0, 5, 0, 0}), c43.rSeries(0));
    // Sells are drawn downwards, as negative values. -0.0f and 0 compare equal, so the sign of the
    // zero at bar 2 makes no difference.
    EXPECT_EQ((std::vector<float>{-4, -6, -0.0f, 0, 0}), c43.rSeries(1));
    EXPECT_TRUE(c43.m_bReady);
    C_BRK_BUY_OVER_SELL c44(&rD, -1, m_tSection);
    // The net of each bar: 10 - 4 = 6, 0 - 6 = -6, 5 - 0 = 5, then 0 for the bars without a
    // record.
    EXPECT_EQ((std::vector<float>{6, -6, 5, 0, 0}), c44.rSeries(0));
    ASSERT_EQ(2, c44.iSeriesCount());
    C_SVOLUME c45(&rD, -1, m_tSection);
    ASSERT_EQ(4, c45.iSeriesCount());
    // Bars without a record hold 0 in both series; the total keeps its value.
    EXPECT_EQ((std::vector<float>{6, 0, 5, 0, 0}), c45.rSeries(0));
    EXPECT_EQ((std::vector<float>{6, -6, 5, 0, 0}), c45.rSeries(1));
    // From bar 2 the total goes on from series 0 at bar 1.
    pBrkArrayOf(&rD, -1)->vPublish({tRec(D, 10, 4), tRec(D + 1, 0, 6), tRec(D + 2, 5, 0), tRec(D + 3, 1, 0),
                                     tRec(D + 4, 2, 0)});
    // Series 0 holds 0 at bar 1, so the total goes 0 + 5 = 5, 5 + 1 = 6, 6 + 2 = 8. A compute from
    // a later bar thus relies on the bar before it being right from an earlier run.
    c45.vCompute(2);
    EXPECT_EQ((std::vector<float>{6, 0, 5, 6, 8}), c45.rSeries(0));
    // The cursor reads series 0 at its bar; outside the bars the value stays.
    for (C_TEKCHART* p : {static_cast<C_TEKCHART*>(&c44), static_cast<C_TEKCHART*>(&c45)}) {
        const struct {
            int iRecord;
            float fValue;
        } aCases[] = {{2, 5}, {-1, 99}, {5, 99}};
        for (const auto& t : aCases) {
            // 99 occurs in neither series, so a value left alone can be told from one that was
            // read. Bars -1 and 5 lie just outside the range 0 to 4, and bar 2 holds 5 in both
            // charts.
            T_ScaledValue v{100, 99};
            p->vGetCursorValue(t.iRecord, 0, v);
            EXPECT_EQ(t.fValue, v.fValue) << p->pszClassName() << " bar " << t.iRecord;
        }
    }
}

TEST_F(BrokerChartsTest, AnEmptyArrayGivesZerosAndWaitsForTheLoader) {
    C_DAY_TEK_DOC& rD = rDays(iDay(2024, 3, 4), iDay(2024, 3, 8));
    C_BRK_BUY_SELL c(&rD, -1, m_tSection);
    EXPECT_EQ((std::vector<float>{0, 0, 0, 0, 0}), c.rSeries(0));
    pBrkArrayOf(&rD, -1)->vWaitLoaderDone();
    // The ready flag is asked after the loader has ended and the chart has computed again. An
    // array that is done and empty is a final result, not something to go on waiting for.
    c.vCompute(0);
    EXPECT_TRUE(c.m_bReady);  // done, with zeros
}

TEST_F(BrokerChartsTest, ACodeWithoutAnArrayThrows) {
    C_DAY_TEK_DOC& rD = rDays(iDay(2024, 3, 4), iDay(2024, 3, 8));
    // The document was built without an array for this branch; vAddBrkArray has to come before the
    // chart of a branch is constructed.
    EXPECT_THROW(C_BRK_BUY_SELL(&rD, 0x1A2B, m_tSection), EXP_BRK_ARRAY_ABSENT);
}

TEST_F(BrokerChartsTest, TheTitleFollowsTheFilterOrTheBranchName) {
    const int D = iDay(2024, 3, 4);
    m_oStats.m_mNames = {{"1A2B", "測試分點"}};
    C_DAY_TEK_DOC& rD = rDays(D, D + 4);
    // A code is the branch's text read as a hexadecimal number: "1A2B" is 0x1A2B. The statistics
    // have no name for 0x3C, so its title falls back to the text "3C".
    vAddBrkArray(rD, 0x1A2B);
    vAddBrkArray(rD, 0x3C);
    struct Case {
        T_BrokerFilter t;
        int iCode;
        const char* pszTitle;
    };
    // For the main force, kind 0 counts hundredths of a percent, so 1250 reads 12.50%, and 2.00%
    // is padded to the same width; kind 1 counts lots and kind 2 ranks. The chart of a branch
    // shows its name or code whatever the filter is.
    const Case cases[] = {
        {{0, 200}, -1, " 2.00%"}, {{0, 1250}, -1, "12.50%"}, {{1, 30}, -1, "30張"},
        {{2, 10}, -1, "前10名"},  {{0, 200}, 0x1A2B, "測試分點"}, {{0, 200}, 0x3C, "3C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszTitle);
        vSetBrokerFilter(c.t);
        C_BRK_BUY_SELL chart(&rD, c.iCode, m_tSection);
        EXPECT_EQ(c.pszTitle, chart.sFilterTitle());
    }
}

TEST_F(BrokerChartsTest, TheInfoBoxSumsTheRangeWithItsZeroGuards) {
    struct Case {
        double b, s, bm, sm;
        const char* apsz[4];
    };
    // First row: 10 - 4 = 6 in stock, averages 1000 / 10 = 100 and 500 / 4 = 125, cost (1000 -
    // 500) / 6 = 83.33. With no buys the buying average is 0.00 instead of a division by zero, and
    // the cost is -600 / -5 = 120. With equal sides the stock is 0 and so is its cost.
    const Case cases[] = {
        {10, 4, 1000, 500, {"庫存\t      6", "買均\t 100.00", "賣均\t 125.00", "庫存成本\t  83.33"}},
        {0, 5, 0, 600, {"庫存\t     -5", "買均\t   0.00", "賣均\t 120.00", "庫存成本\t 120.00"}},
        {3, 3, 30, 33, {"庫存\t      0", "買均\t  10.00", "賣均\t  11.00", "庫存成本\t   0.00"}},
    };
    for (const Case& c : cases) {
        C_BRK_RANGE r(c.b, c.s, c.bm, c.sm);
        for (int i = 0; i < 4; ++i) {
            std::string s;
            ASSERT_TRUE(r.bGetItem(i, s));
            EXPECT_EQ(c.apsz[i], s);
        }
        std::string s;
        // The false after the fourth item tells a caller where the list ends.
        EXPECT_FALSE(r.bGetItem(4, s));
    }
    const int D = iDay(2024, 3, 4);
    C_DAY_TEK_DOC& rD = rFive({tRec(D, 10, 4, 1000, 500), tRec(D + 1, 0, 6, 0, 700), tRec(D + 2, 5, 0, 600, 0)});
    C_BRK_BUY_SELL c(&rD, -1, m_tSection);
    // The end bar is left out, so 1 to 3 sums 0 + 5 bought and 6 + 0 sold, a stock of -1.
    std::unique_ptr<C_RANGE_TEXT> p = c.pGetRangeInfo(1, 3);
    ASSERT_NE(nullptr, p);
    std::string s;
    p->bGetItem(0, s);
    EXPECT_EQ("庫存\t     -1", s);  // bars 1 and 2
}

TEST_F(BrokerChartsTest, TheSpanRuleKeepsABandAboveZeroForOnlySelling) {
    const int D = iDay(2024, 3, 4);
    // All five nets are negative, the lowest -120 at bar 1, so the data alone would give a range
    // that does not rise above zero. The band the rule adds is 120 / 60 = 2.
    C_DAY_TEK_DOC& rD = rFive({tRec(D, 0, 60), tRec(D + 1, 0, 120), tRec(D + 2, 0, 30), tRec(D + 3, 0, 90), tRec(D + 4, 0, 6)});
    C_BRK_BUY_OVER_SELL c(&rD, -1, m_tSection);
    c.vRecalcRange(0, 5);
    // A scaled value carries its own scale, so both ends are brought to a scale of 100 before they
    // are compared.
    const float fMax = c.tMax().fValue * 100.0f / static_cast<float>(c.tMax().iScale);
    const float fMin = c.tMin().fValue * 100.0f / static_cast<float>(c.tMin().iScale);
    EXPECT_FLOAT_EQ(-120, fMin);
    // A sixtieth of the span above zero.
    EXPECT_GT(fMax, 1.8f);
    EXPECT_LT(fMax, 2.1f);
    // A range that already reaches above a sixtieth is kept.
    T_ScaledValue tMax{100, 50}, tSpan{100, 100};
    bool b = true;
    // 50 is already above 100 / 60 = 1.67, so the top stays as it is and the flag passed in as
    // true comes back false.
    vApplySpanRule(tMax, tSpan, b);
    EXPECT_FALSE(b);
    EXPECT_EQ(50, tMax.fValue);
}

TEST_F(BrokerChartsTest, AWaitingComputeEndsWhenTheLoaderFails) {
    // The group ids throw on the loader's thread: its run ends without the done flag.
    class C_Throwing : public C_FakeBrokerStatistics {
    public:
        void vGetBrokerGroupIds(std::vector<std::string>&, int) override { throw std::runtime_error("groups"); }
    } oThrowing;
    vSetBrokerStatistics(&oThrowing);
    const int N = iDay(2024, 6, 28);
    {
        // The writer lives in a block of its own, so it is gone before the loader opens the
        // stores.
        C_BrokerStores st;
        st.vRange(N - 100, N);
        st.vTop(N, "1A2B", 1000, 0);
    }
    C_DAY_TEK_DOC& rD = rDays(N - 10, N);
    vAddBrkArray(rD, 0x995);
    C_BRK_BUY_SELL c(&rD, 0x995, m_tSection, true);  // returns: no endless wait
    // Done and ended are two separate states. After a throw the done flag stays clear, so a wait
    // on that flag alone would not end.
    EXPECT_FALSE(pBrkArrayOf(&rD, 0x995)->bDone());
    EXPECT_TRUE(pBrkArrayOf(&rD, 0x995)->bLoaderEnded());
    EXPECT_FALSE(c.m_bReady);
    // oThrowing is local to this test and must not stay installed once it is destroyed.
    vSetBrokerStatistics(&m_oStats);
}

TEST_F(BrokerChartsTest, TheBuyerSellerCountIsStrictlyAboveEightTimesTheVolume) {
    const int N = iDay(2024, 6, 28);
    {
        C_BrokerStores st;
        st.vRange(N - 100, N);
        // Bars of 1000 lots: the limit is 8000 shares.
        st.vTop(N - 2, "A", 8000, 0);  // equal: neither
        // One share above 8 * 1000 = 8000 is enough. On this day B is the one buyer, C and D are
        // the sellers, and bar 1 gets 1 - 2 = -1.
        st.vTop(N - 2, "B", 8001, 0);
        st.vTop(N - 2, "C", 0, 9000);
        st.vTop(N - 2, "D", 0, 9000);
        st.vTop(N, "A", 0, 8000);
        // On the last bar A's sale of exactly 8000 does not count, which leaves B as the one buyer
        // and a value of +1.
        st.vTop(N, "B", 20000, 0);
    }
    C_DAY_TEK_DOC& rD = rDays(N - 3, N);
    C_BKD_BUYSELL c(&rD, m_tSection);
    pBrokerNoArrayOf(&rD)->vWaitLoaderDone();
    // The chart was built while its loader could still be running, so it computes again from bar 0
    // once the rows are there.
    c.vCompute(0);
    ASSERT_EQ(4u, c.rSeries(0).size());
    EXPECT_EQ((std::vector<float>{0, -1, 0, 1}), c.rSeries(0));
    T_ScaledValue tCursor{100, 7};
    c.vGetCursorValue(1, 0, tCursor);
    EXPECT_EQ(-1, tCursor.fValue);
    c.vGetCursorValue(4, 0, tCursor);
    EXPECT_EQ(-1, tCursor.fValue) << "a bar past the series leaves the value";
    EXPECT_EQ(1, c.rCounts()[1].lBuyers);
    EXPECT_EQ(2, c.rCounts()[1].lSellers);
    EXPECT_TRUE(c.m_bReady);
}

TEST_F(BrokerChartsTest, ThePanelOpensTheFilterEditorOnTabAndGivesAZeroPeriodItsDefault) {
    vScreen("800x600");
    vSetViewPort(0, 0, 799, 599, 1);
    C_ChartSetupPanel oPanel;
    vSetChartSetupPanel(&oPanel);
    const int D = iDay(2024, 3, 4);
    C_DAY_TEK_DOC& rD = rFive({tRec(D, 1, 0)});
    C_BRK_BUY_OVER_SELL c(&rD, -1, m_tSection);
    // A period of 0 is put in on purpose; by the time the panel closes it must have become 20.
    c.pArgs()->vSetPeriod(0, 0);
    // The keys are queued before the panel opens, because bOpenSetup reads them while it runs: TAB
    // calls the filter editor, ENTER closes the panel.
    for (int k : {static_cast<int>(KEY_TAB), static_cast<int>(KEY_ENTER)}) m_pHost->vPost(k);
    EXPECT_TRUE(c.bOpenSetup(T_Rect{0, 0, 800, 500}));
    ASSERT_EQ(1u, m_oStats.m_vEdits.size());
    EXPECT_NE(std::string::npos, m_oStats.m_vEdits[0].find("FILTERF8.CFG|"));
    EXPECT_NE(std::string::npos, m_oStats.m_vEdits[0].find("FILTERF8.DAT"));
    EXPECT_EQ(20, c.pArgs()->iGetPeriod(0));
    // oPanel lives on the stack, so it is withdrawn before it goes out of scope.
    vSetChartSetupPanel(nullptr);
}

TEST_F(BrokerChartsTest, TheBarChartOfTheMainForceRunsTheEditorDirectly) {
    const int D = iDay(2024, 3, 4);
    C_DAY_TEK_DOC& rD = rFive({tRec(D, 1, 0)});
    C_BRK_BUY_SELL c(&rD, -1, m_tSection);
    // An editor that reports no change makes bOpenSetup return false without a throw, yet its run
    // is still recorded, which is why two edits are counted further down.
    m_oStats.m_bEditChanges = false;
    EXPECT_FALSE(c.bOpenSetup(T_Rect{0, 0, 800, 500}));
    m_oStats.m_bEditChanges = true;
    // A changed filter is announced by an exception, not by the return value. The new values, kind
    // 1 with 30 lots, are already in force when it is caught.
    EXPECT_THROW(c.bOpenSetup(T_Rect{0, 0, 800, 500}), EXP_FILTER_CHANGED);
    EXPECT_EQ(1, tBrokerFilter().nKind);
    EXPECT_EQ(30, tBrokerFilter().nValue);
    EXPECT_EQ(2u, m_oStats.m_vEdits.size());
    // A branch's chart has no editor of its own.
    vAddBrkArray(rD, 0x3C);
    C_BRK_BUY_SELL b(&rD, 0x3C, m_tSection);
    EXPECT_FALSE(b.bOpenSetup(T_Rect{0, 0, 800, 500}));
    EXPECT_EQ(2u, m_oStats.m_vEdits.size());
}

}  // namespace
