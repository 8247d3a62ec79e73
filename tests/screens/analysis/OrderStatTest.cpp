// The market order statistics screen 149: the window and final values, the
// cell texts and colours, the layout and the window keys.
#include "AnalysisTestFixture.h"
#include "support/ScreenLoopFakes.h"

#include "foundation/Channel.h"
#include "foundation/KeyCode.h"
#include "kernel/UpdateCounters.h"
#include "screens/analysis/OrderStatScreen.h"

using namespace analysistest;

namespace {

class OrderStatTest : public C_TrendScreenTest {
protected:
    void SetUp() override {
        C_TrendScreenTest::SetUp();
        vResetOrderStatProcessFlags();
    }
    void TearDown() override {
        vResetOrderStatProcessFlags();
        C_TrendScreenTest::TearDown();
    }
    // A field of n ticks: f(i).
    template <class F>
    static void vField(T_FakeCommodityData& d, const char* pszName, int n, F f) {
        auto& v = d.tRows.m[pszName];
        v.clear();
        for (int i = 0; i < n; ++i) v.push_back(f(i));
    }
    std::unique_ptr<I_TrendCommodity> pOpen(const char* psz) { return m_feed.pOpenCommodity(psz); }
};

TEST_F(OrderStatTest, WindowZeroShowsTheFirstTick) {
    T_FakeCommodityData& m = m_feed.rAdd("1000");
    vField(m, "委買張數", 3, [](int i) { return 100 + i; });
    vField(m, "成交價", 3, [](int i) { return 900000 + i; });
    vField(m, "成交量", 3, [](int i) { return 5000 * (i + 1); });
    T_FakeCommodityData& g = m_feed.rAdd("1000G");
    vField(g, "委買張數", 3, [](int i) { return 10 + i; });
    auto pm = pOpen("1000"), pg = pOpen("1000G");
    const T_OrderStatTable t = tOrderStatWindow(pm.get(), pg.get(), 0);
    EXPECT_EQ(100, t.aGroups[0][OV_BID_LOTS]);
    EXPECT_EQ(10, t.aGroups[1][OV_BID_LOTS]);
    EXPECT_EQ(90, t.aGroups[2][OV_BID_LOTS]);
    EXPECT_EQ(900000, t.lIndex);
    EXPECT_EQ(5000, t.lTurnover);
    EXPECT_EQ(5000, t.lWindowTurnover);
}

TEST_F(OrderStatTest, WindowValuesAreDifferencesOverFiveTicks) {
    // Market bid lots: 0..10 ticks, with a zero at tick 10; ask lots fall.
    T_FakeCommodityData& m = m_feed.rAdd("1000");
    vField(m, "委買張數", 11, [](int i) { return i == 10 ? 0 : 100 * i; });
    vField(m, "委賣張數", 11, [](int i) { return 1000 - 10 * i; });
    vField(m, "成交價", 11, [](int) { return 0; });
    m.mStatus["參考價"] = 777;
    T_FakeCommodityData& g = m_feed.rAdd("1000G");
    vField(g, "委買張數", 11, [](int i) { return 10 * i; });
    auto pm = pOpen("1000"), pg = pOpen("1000G");
    const T_OrderStatTable t1 = tOrderStatWindow(pm.get(), pg.get(), 1);  // ticks 0..5
    EXPECT_EQ(500, t1.aGroups[0][OV_BID_LOTS]);
    EXPECT_EQ(-50, t1.aGroups[0][OV_ASK_LOTS]);  // a value that fell
    EXPECT_EQ(50, t1.aGroups[1][OV_BID_LOTS]);
    EXPECT_EQ(450, t1.aGroups[2][OV_BID_LOTS]);
    EXPECT_EQ(777, t1.lReference);  // tick 0 holds 0: the status
    const T_OrderStatTable t2 = tOrderStatWindow(pm.get(), pg.get(), 2);  // ticks 5..10
    EXPECT_EQ(0, t2.aGroups[0][OV_BID_LOTS]);  // the end value is 0
}

TEST_F(OrderStatTest, FewerFundTicksEndBothWindowsAtTheFundsLastTick) {
    T_FakeCommodityData& m = m_feed.rAdd("1000");
    vField(m, "委買張數", 20, [](int i) { return 100 * i + 100; });
    T_FakeCommodityData& g = m_feed.rAdd("1000G");
    vField(g, "委買張數", 8, [](int i) { return i + 1; });
    auto pm = pOpen("1000"), pg = pOpen("1000G");
    const T_OrderStatTable t = tOrderStatWindow(pm.get(), pg.get(), 3);  // e = min(15, 19, 7) = 7, s = 7
    EXPECT_EQ(0, t.aGroups[0][OV_BID_LOTS]);
    EXPECT_EQ(0, t.aGroups[1][OV_BID_LOTS]);
    const T_OrderStatTable t2 = tOrderStatWindow(pm.get(), pg.get(), 1);  // e = 5, s = 0
    EXPECT_EQ(500, t2.aGroups[0][OV_BID_LOTS]);
    EXPECT_EQ(5, t2.aGroups[1][OV_BID_LOTS]);
    // A source without ticks: everything reads 0.
    m_feed.rAdd("1000G").tRows.m.clear();
    pg = pOpen("1000G");
    EXPECT_EQ(0, tOrderStatWindow(pm.get(), pg.get(), 1).aGroups[0][OV_BID_LOTS]);
}

TEST_F(OrderStatTest, CellTexts) {
    struct {
        std::string sGot, sWant;
    } kCases[] = {
        {sOrderRatio(7, 10, 8), "    0.70"},
        {sOrderRatio(5, 0, 8), "    0.00"},       // a divisor below 1
        {sOrderRatio(-1, 2, 8), "   -0.50"},      // -0.99 .. -0.01
        {sOrderRatio(-1, 4, 10), "     -0.25"},
        {sOrderRatio(-3, 2, 8), "   -1.50"},
        {sOrderRatio(123456, 100, 10), "   1234.56"},
        {sOrderPercent(1, 3), "  33.33%"},
        {sOrderPercent(0, 3), "   0.00%"},
        {sOrderPercent(5, -3), "   0.00%"},
        {sOrderCount(-42), "     -42"},
        {sOrderChange(-50), "   -0.50"},
        {sOrderChange(-150), "   -1.50"},
        {sOrderChange(0), "   +0.00"},
        {sOrderChange(1234), "  +12.34"},
    };
    for (const auto& c : kCases) EXPECT_EQ(c.sWant, c.sGot);
}

// The header's change fills its eight characters and no more: before the
// index is known it is no change, not minus the reference.
TEST_F(OrderStatTest, HeaderChangeBeforeTheIndexIsKnown) {
    struct {
        bool bFinal;
        int64_t lIndex, lReference;
        const char* pszWant;
    } kCases[] = {
        {false, 0, 2300000, "   +0.00"},
        {true, 0, 2300000, "   +0.00"},
        {false, 2300182, 2300000, "   +1.82"},
        {false, 2290000, 2300000, " -100.00"},
        {true, 2300000, 2300000, "   +0.00"},
    };
    for (const auto& c : kCases) {
        T_OrderStatTable t;
        t.bFinal = c.bFinal;
        t.lIndex = c.lIndex;
        t.lReference = c.lReference;
        EXPECT_EQ(c.pszWant, sOrderChange(lOrderHeaderChange(t))) << c.lIndex;
    }
}

TEST_F(OrderStatTest, RowsOfTheDifferenceGroupAreRatiosOfDifferences) {
    T_OrderStatTable t;
    t.aGroups[0][OV_BID_LOTS] = 300, t.aGroups[0][OV_BID_ORDERS] = 100, t.aGroups[0][OV_ASK_LOTS] = 200;
    t.aGroups[1][OV_BID_LOTS] = 100, t.aGroups[1][OV_BID_ORDERS] = 20, t.aGroups[1][OV_ASK_LOTS] = 50;
    for (int i = 0; i < OV_COUNT; ++i) t.aGroups[2][i] = t.aGroups[0][i] - t.aGroups[1][i];
    t.aGroups[0][OV_UP_BID_LOTS] = 30;
    t.aGroups[2][OV_DOWN_ASK_LOTS] = 4;
    // Row 3: 200 / 80 = 2.50, not 3.00 - 5.00.
    EXPECT_EQ("    2.50", tOrderCell(t, 2, 4).sText);
    EXPECT_EQ(12, tOrderCell(t, 2, 4).iColor);
    // Row 4, one cell per group: 200 / 150.
    EXPECT_EQ("      1.33", tOrderCell(t, 3, 4).sText);
    EXPECT_EQ("", tOrderCell(t, 3, 5).sText);
    EXPECT_EQ(15, tOrderCell(t, 3, 4).iColor);
    // Limit-up buying framed in 12, limit-down selling in 10.
    EXPECT_EQ(12, tOrderCell(t, 5, 0).iFrame);
    EXPECT_EQ(14, tOrderCell(t, 5, 0).iColor);
    EXPECT_EQ(10, tOrderCell(t, 7, 5).iFrame);
    EXPECT_EQ(0, tOrderCell(t, 7, 4).iFrame);
    // Row 13: 30 of 300 lots.
    EXPECT_EQ("  10.00%", tOrderCell(t, 12, 0).sText);
    EXPECT_EQ("       4", tOrderCell(t, 7, 5).sText);
}

TEST_F(OrderStatTest, LayoutNormalCompactAndTooLarge) {
    // 1024x768, F 16: a = 768 - 288 - 9 = 471.
    const T_OrderStatLayout n = tOrderStatLayout(16, 1024, 768);
    EXPECT_EQ(8 * 8 * 6 + 15 * 8, n.iWidth);
    EXPECT_EQ((1024 - 504) / 2, n.x0);
    EXPECT_EQ(16 + 471 / 17, n.iRow);
    const int d = (768 - 17 * n.iRow - 16 - 3) / 3;
    EXPECT_EQ(17 + d, n.y0);
    EXPECT_EQ(n.y0 + n.iRow + d, n.iTop);
    // H = 290: a = -7, compact.
    const T_OrderStatLayout c = tOrderStatLayout(16, 1024, 290);
    EXPECT_EQ(0, c.y0);
    EXPECT_EQ(16 + 12 / 17, c.iRow);
    EXPECT_EQ(16 + (290 - 17 * 16) / 2, c.iTop);
    EXPECT_THROW(tOrderStatLayout(16, 1024, 200), EXP_TableTooLarge);
    EXPECT_THROW(tOrderStatLayout(16, 500, 290), EXP_TableTooLarge);
}

TEST_F(OrderStatTest, WindowsAndTheKeysThatStepThem) {
    T_FakeCommodityData& m = m_feed.rAdd("1000");
    m_feed.rAdd("1000G");
    vField(m, "委買張數", 12, [](int i) { return i + 1; });  // k = 11: 3 windows
    C_MarketOrderStatScreen s;
    EXPECT_EQ(3, s.iWindows());
    s.m_n = s.m_iAvailable = 3;
    s.iOnKey(KEY_PGDN);
    EXPECT_EQ(3, s.m_n);
    s.iOnKey(KEY_PGUP);
    EXPECT_EQ(2, s.m_n);
    // New ticks while n is not the newest: n stays.
    s.m_iSeenMarketRows = 12;
    vField(m, "委買張數", 17, [](int i) { return i + 1; });
    s.vNewData();
    EXPECT_EQ(2, s.m_n);
    EXPECT_EQ(4, s.m_iAvailable);
    s.iOnKey(KEY_END);
    EXPECT_EQ(4, s.m_n);
    // On the newest window n follows; after the close the final table.
    vField(m, "委買張數", 272, [](int i) { return i + 1; });  // k = 271: above 54 windows
    s.vNewData();
    EXPECT_EQ(s.iFinalWindow(), s.m_n);
    EXPECT_EQ(55, s.m_n);
    s.iOnKey(KEY_PGUP);
    EXPECT_EQ(54, s.m_n);
    s.iOnKey(KEY_HOME);
    EXPECT_EQ(0, s.m_n);
    EXPECT_EQ(-1, s.iOnKey(KEY_PGUP));
    EXPECT_EQ(0, s.m_n);
    EXPECT_EQ(-2, s.iOnKey('Q'));
    EXPECT_EQ(142, s.iOnKey(KEY_F1 + 1));
    EXPECT_EQ(149, s.iOnKey(KEY_REDRAW));
}

// A window past the newest one (the day's ticks started again while the
// user had paged back) is drawn again when the market's fixed-price record
// changes, once per change; on the newest window the ticks alone lead.
TEST_F(OrderStatTest, AWindowPastTheNewestFollowsTheFixedPriceRecord) {
    struct T_Counters {
        T_Counters() { bCreateUpdateCounters(); }
        ~T_Counters() { vDestroyUpdateCounters(); }
    } counters;
    ASSERT_NE(nullptr, g_pUpdateCounters);
    T_FakeCommodityData& m = m_feed.rAdd("1000");
    m_feed.rAdd("1000G");
    auto rows = [&](int n) { vField(m, "委買張數", n, [](int i) { return i + 1; }); };
    rows(17);  // 4 windows
    C_MarketOrderStatScreen s;
    s.vNewData();
    ASSERT_EQ(4, s.m_n);
    s.iOnKey(KEY_PGUP);
    ASSERT_EQ(3, s.m_n);
    struct {
        const char* pszStep;
        int iRows;         // the market's rows before the step
        bool bRecordMoves; // the counter's writer runs first
        bool bRedraw;
    } const kSteps[] = {
        {"new day, record unchanged", 6, false, false},
        {"record changed, no new ticks", 6, true, true},
        {"the same change again", 6, false, false},
        {"new ticks and a changed record", 8, true, true},
        {"new ticks only", 9, false, false},
    };
    for (const auto& t : kSteps) {
        SCOPED_TRACE(t.pszStep);
        rows(t.iRows);
        if (t.bRecordMoves) vBumpAllUpdateCounters();
        s.m_bRedraw = false;
        s.vNewData();
        EXPECT_EQ(t.bRedraw, s.m_bRedraw);
        EXPECT_EQ(3, s.m_n);
        EXPECT_EQ(t.iRows > 6 ? 2 : 1, s.m_iAvailable);
    }
    // On the newest window a changed record alone draws nothing new.
    rows(17);
    s.vNewData();
    s.iOnKey(KEY_END);
    ASSERT_EQ(s.m_iAvailable, s.m_n);
    vBumpAllUpdateCounters();
    s.m_bRedraw = false;
    s.vNewData();
    EXPECT_FALSE(s.m_bRedraw);
}

// The loop runs the trade-report notice step on each pass that a key did
// not end (ESC leaves at once), with the check postponed when it opens.
TEST_F(OrderStatTest, TheLoopRunsTheTradeReportNotices) {
    m_feed.rAdd("1000");
    m_feed.rAdd("1000G");
    for (bool bTradeReports : {true, false}) {
        SCOPED_TRACE(bTradeReports);
        C_FakeScreenLoop loop(bTradeReports);
        C_MarketOrderStatScreen s;
        m_pHost->vPost('Q');
        m_pHost->vPost(KEY_ESC);
        EXPECT_EQ(144, s.iRun(&m_nav));
        EXPECT_EQ(bTradeReports ? 1 : 0, loop.m_iPostponed);
        EXPECT_EQ(bTradeReports ? 1 : 0, loop.m_iRoutines);
    }
}

// A kernel's clearing notice that reaches the open screen: the market
// kernels' (the OTC kernel's own "台灣上櫃" among them) enter it again with
// fresh data, any other leaves for the quote screen.
TEST_F(OrderStatTest, AClearingNoticeEntersTheScreenAgain) {
    m_feed.rAdd("1000");
    m_feed.rAdd("1000G");
    // The notice goes out once the screen listens (as it opens).
    struct C_Sender : C_FakeScreenLoop {
        C_Sender() : C_FakeScreenLoop(true) { m_out.iOpenBroadcaster("需要重新Reload的Kernel"); }
        ~C_Sender() override { m_out.vClose(); }
        void vPostponeNoticeCheck() override { m_out.iSend(m_sText.c_str(), static_cast<int>(m_sText.size() + 1)); }
        N_System::N_Channel::C_Channel m_out;
        std::string m_sText;
    };
    const struct {
        const char* pszText;
        int iCode;
    } kCases[] = {{"台灣上櫃", 149}, {"台灣上市", 149}, {"台灣權證", 149}, {"新大盤類股", 149}, {"國際指數", 144}};
    for (const auto& t : kCases) {
        SCOPED_TRACE(t.pszText);
        C_Sender sender;
        sender.m_sText = t.pszText;
        C_MarketOrderStatScreen s;
        EXPECT_EQ(t.iCode, s.iRun(&m_nav));
    }
}

TEST_F(OrderStatTest, FrameFlagLastsForTheProcess) {
    m_feed.rAdd("1000");
    {
        C_MarketOrderStatScreen s;
        EXPECT_EQ(1, s.m_bFrame);
        s.iOnKey('L');
        EXPECT_EQ(0, s.m_bFrame);
        EXPECT_EQ(iGetScreenHeight(), s.m_iScreenBottom);
    }
    C_MarketOrderStatScreen s;
    EXPECT_EQ(0, s.m_bFrame);
}

TEST_F(OrderStatTest, MenuLines) {
    C_MarketOrderStatScreen s;
    std::string t;
    s.vBuildMenuText(&t);
    for (const char* p : {"\t<Item Return='F5'\tHotKey='F5'>九/十九大類股走勢</Item>",
                          "\t<Item Return='F6'\tHotKey='F6'>大盤/基金分時明細</Item>",
                          "\t<Item Return='PGUP'\tHotKey='PGUP'>前五分鐘資料</Item>",
                          " <Item Return='S_F11' HotKey='S_F11'>進階基本分析</Item>",
                          " <Item Return='C_I'\t HotKey='C_I'>產業總覽</Item>", "\t<Item Set='分隔線' />"})
        EXPECT_NE(std::string::npos, t.find(p)) << p;
}

}  // namespace
