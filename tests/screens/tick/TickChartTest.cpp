// The tick-chart control on a headless screen: pane layout, option texts,
// colour names, value and time labels, lines and bars, the XOR cursor and
// its keys, and the refresh that redraws only the panes with new data.
#include "support/GuiTestScreen.h"
#include "support/TestOutput.h"
#include "TickChartFixture.h"

#include "foundation/KeyCode.h"
#include "display/SurfacePng.h"
#include "screens/tick/TickCalculateIndex.h"
#include "screens/tick/TickCalculateVolume.h"
#include "screens/tick/TickChart.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

using namespace chartfix;
using namespace N_ChartGUI;

namespace {

// A line graph that counts its redraws.
class C_CountingGraph : public C_BendLineChartGraph {
public:
    // Counts first and then draws as the base class does, so a pane given this graph still puts
    // its picture on the screen.
    void vRedraw() override {
        ++m_iRedraws;
        C_BendLineChartGraph::vRedraw();
    }
    int m_iRedraws = 0;
};

// Price with its average, volume bars and the outer-minus-inner difference.
void vPriceVolumeNetPanes(C_NTickChart& c) {
    c.m_vPanes[0]->iSetDataItem("成交價&均價");
    c.m_vPanes[0]->iSetGraphStyle("雙折線圖");
    // The names go to the lines in order: light green, index 10, for the price and white, index
    // 15, for the average. The recorded-morning test counts pixels of just these two colours.
    c.m_vPanes[0]->iSetLineNames("亮綠,白");
    c.m_vPanes[1]->iSetDataItem("成交量");
    c.m_vPanes[1]->iSetGraphStyle("柱狀圖");
    c.m_vPanes[2]->iSetDataItem("外盤-內盤");
    c.m_vPanes[2]->iSetGraphStyle("雙柱狀圖");
}

// Gives a fresh event for each key. vOnKey reports through bHandled, so an event used again would
// still carry the 1 of the key before it.
N_GUI::T_GuiEvent tKeyEvent(int iCode) {
    N_GUI::T_GuiEvent e;
    e.iKind = N_GUI::GUI_EVENT_KEY;
    e.iCode = iCode;
    return e;
}

// A headless screen with the fake kernel's stock 2330 and a chart over it.
class TickChartTest : public guitest::C_GuiScreenTest {
protected:
    void SetUp() override {
        guitest::C_GuiScreenTest::SetUp();
        m_tManager.vAdd(&m_tKernel);
        N_ApKernel::vSetLookupManager(&m_tManager);
        chartfix::T_Record& r = m_tKernel.m_mRecords[chartfix::tKey(0, 2330)];
        r.mValues["參考價"] = 500;
        r.vSessions = {{hms(9, 0), hms(13, 30)}};
        // A std::map does not move its entries, so this pointer stays good when a test adds a
        // second stock to the kernel.
        m_pTicks = &m_tKernel.m_mSeries[chartfix::tKey(0, 2330)];
        m_pStock = std::make_unique<C_Commodity>(chartfix::tKey(0, 2330));
    }
    void TearDown() override {
        // The chart goes first, while the screen it draws on, the look-up list and the stock it
        // was bound to still exist.
        m_pChart.reset();
        N_ApKernel::vSetLookupManager(nullptr);
        guitest::C_GuiScreenTest::TearDown();
    }
    // Each call replaces the chart of the call before, so a reference returned earlier must not be
    // used afterwards. The panes are created before the master is bound, because a chart without
    // panes gets no master. Binding with -1 gives the stock to all panes; a test can then bind a
    // single pane to another one.
    C_NTickChart& rChart(int iPanes) {
        m_pChart = std::make_unique<C_NTickChart>();
        m_pChart->vSetPaneCount(iPanes);
        m_pChart->vBindMasterPane();
        m_pChart->vSetRect(0, 0, 800, 600);
        m_pChart->vBindPaneCommodity(-1, m_pStock.get(), nullptr);
        return *m_pChart;
    }
    // Members are destroyed in reverse order, so the stock goes before the kernel whose records
    // and ticks its handles point into. Keep the kernel declared first.
    chartfix::C_Kernel m_tKernel;
    C_Manager m_tManager;
    chartfix::T_Ticks* m_pTicks = nullptr;
    std::unique_ptr<C_Commodity> m_pStock;
    std::unique_ptr<C_NTickChart> m_pChart;
};

}  // namespace

// The last row of the 600-pixel chart is 599. Sixty percent of that is 359.4, cut to 359, and a
// third is 199.67, cut to 199. Three panes therefore end at row 597 and leave the last two rows
// over, while the lower of two panes reaches 599.
TEST_F(TickChartTest, TwoPanesSplitSixtyFortyAndThreeTakeAThirdEach) {
    C_NTickChart& c = rChart(2);
    EXPECT_EQ(c.m_vPanes[0]->m_iTop, 0);
    EXPECT_EQ(c.m_vPanes[0]->m_iBottom, 359);
    EXPECT_EQ(c.m_vPanes[1]->m_iTop, 359) << "the boundary row belongs to both";
    EXPECT_EQ(c.m_vPanes[1]->m_iBottom, 599);
    C_NTickChart& d = rChart(3);
    const int aiTops[] = {0, 199, 398};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(d.m_vPanes[size_t(i)]->m_iTop, aiTops[i]);
        EXPECT_EQ(d.m_vPanes[size_t(i)]->m_iBottom, aiTops[i] + 199);
    }
    C_NTickChart e;
    e.vBindMasterPane();
    EXPECT_EQ(e.m_pMaster, nullptr) << "no panes: nothing";
}

TEST_F(TickChartTest, OptionTextsChooseTheirCalculatorGraphAndFlags) {
    C_NTickChart& c = rChart(1);
    T_TickChartPane& p = *c.m_vPanes[0];
    struct T_Case {
        const char* pszText;
        // A dynamic_cast also accepts derived classes, so a match alone does not prove the exact
        // type. That is why the volume case has to rule out the amount calculator as well.
        bool (*bIs)(C_TickCalculate_Base*);
    } const cases[] = {
        {"成交量", [](C_TickCalculate_Base* q) { return dynamic_cast<C_TickCalculate_Amount*>(q) == nullptr &&
                                                    dynamic_cast<C_TickCalculate_Volume*>(q) != nullptr; }},
        {"成交金額", [](C_TickCalculate_Base* q) { return dynamic_cast<C_TickCalculate_Amount*>(q) != nullptr; }},
        {"成交價&均價", [](C_TickCalculate_Base* q) { return dynamic_cast<C_TickCalculate_Price_And_Average*>(q) != nullptr; }},
        {"成交價&平均", [](C_TickCalculate_Base* q) { return dynamic_cast<C_TickCalculate_Price_And_Average2*>(q) != nullptr; }},
        {"外盤-內盤", [](C_TickCalculate_Base* q) { return dynamic_cast<C_TickCalculate_OutInVolumeDiff*>(q) != nullptr; }},
        {"累計(外盤-內盤)", [](C_TickCalculate_Base* q) { return dynamic_cast<C_TickCalculate_OutInTotalVolumeDiff*>(q) != nullptr; }},
        {"累計均買-累計均賣", [](C_TickCalculate_Base* q) { return dynamic_cast<C_BSTickCalculate_AvgB_Sub_AvgS*>(q) != nullptr; }},
        {"新大盤類股總成交金額", [](C_TickCalculate_Base* q) { return dynamic_cast<C_TickCalculate_IDX_Amount*>(q) != nullptr; }},
        {"大盤成交價", [](C_TickCalculate_Base* q) { return dynamic_cast<C_TickCalculate_Weight_Price*>(q) != nullptr; }},
        {"成交價", [](C_TickCalculate_Base* q) { return dynamic_cast<C_TickCalculate_Price*>(q) != nullptr; }},
    };
    for (const T_Case& k : cases) {
        EXPECT_EQ(p.iSetDataItem(k.pszText), 1) << k.pszText;
        EXPECT_TRUE(k.bIs(p.m_pCalculator.get())) << k.pszText;
    }
    C_TickCalculate_Base* pBefore = p.m_pCalculator.get();
    EXPECT_EQ(p.iSetDataItem("雙日TICK"), 1);
    EXPECT_EQ(p.m_pCalculator.get(), pBefore) << "a day mode keeps the calculator";
    EXPECT_EQ(p.m_oOption.sDayMode, "雙日TICK");
    // The day mode must get past the pane's option to the tick data: the fake handle's vSetRange
    // leaves the text in the series, where it can be read.
    EXPECT_EQ(m_pTicks->sRange, "雙日TICK");
    // Plants a point that no calculator produced. Only a rebinding clears it, which shows that a
    // return value of 0 does not mean the pane was left untouched.
    p.m_oData.mapSeries[kszSubSeries][0] = T_TickPoint{1, 1};
    EXPECT_EQ(p.iSetDataItem("沒有這項"), 0);
    EXPECT_EQ(p.m_pCalculator.get(), pBefore) << "an unknown text keeps the calculator";
    EXPECT_TRUE(p.m_oData.mapSeries[kszSubSeries].empty()) << "and rebinds it";
    EXPECT_EQ(p.m_pCalculator->m_pCommodity, m_pStock.get());

    // The style texts and the stored kinds are two vocabularies: 雙折線圖 is accepted and stored as
    // 折線圖, but 折線圖 itself is refused and the line graph stays in place.
    EXPECT_EQ(p.iSetGraphStyle("折線圖"), 0) << "not a style text";
    EXPECT_NE(dynamic_cast<C_BendLineChartGraph*>(p.m_pGraph.get()), nullptr);
    EXPECT_EQ(p.iSetGraphStyle("柱狀圖"), 1);
    EXPECT_EQ(p.m_oOption.sGraphKind, "柱狀圖");
    // The order matters here. The same scale text is given twice, first while the pane shows bars,
    // where it has no effect on the scale, and then after the return to lines, where it selects
    // C_ScaleY_B.
    p.iSetYScaleOption("漲停跌停模式");
    EXPECT_NE(dynamic_cast<C_ScaleY_A*>(p.m_oData.pScaleY->m_pScale.get()), nullptr) << "a bar pane keeps 最高最低模式";
    p.iSetGraphStyle("雙折線圖");
    EXPECT_EQ(p.m_oOption.sGraphKind, "折線圖");
    p.iSetYScaleOption("漲停跌停模式");
    EXPECT_NE(dynamic_cast<C_ScaleY_B*>(p.m_oData.pScaleY->m_pScale.get()), nullptr);

    // The member pointer lets one loop check different flags. bKeepClear is listed twice, first
    // wanting 1 and then 0, so that the second text is seen to clear a flag that was really set.
    struct T_Flag {
        const char* pszText;
        uint8_t T_TickPaneOption::*p;
        uint8_t bWant;
    } const flags[] = {
        {"不顯示副圖", &T_TickPaneOption::bShowSub, 0},       {"顯示標題文字", &T_TickPaneOption::bShowTitle, 1},
        {"不允許圖擋文", &T_TickPaneOption::bKeepClear, 1},   {"允許圖擋文", &T_TickPaneOption::bKeepClear, 0},
        {"Tick有缺時補線", &T_TickPaneOption::bJoinMissing, 1}, {"不顯示X軸刻度", &T_TickPaneOption::bShowTimeLabels, 0},
    };
    for (const T_Flag& f : flags) {
        EXPECT_EQ(c.iSetCursorOption(f.pszText, 0), 1) << f.pszText;
        EXPECT_EQ(p.m_oOption.*f.p, f.bWant) << f.pszText;
    }
    // The first two options act on what the panes share, the data control and the time axis, and
    // are passed with -1. The third acts on the value scale of one pane and names pane 0.
    EXPECT_EQ(c.iSetScaleOption("交易日寬度", -1), 1);
    EXPECT_NE(dynamic_cast<C_DataControlC*>(&c.rDataControl()), nullptr);
    EXPECT_EQ(c.iSetScaleOption("不摺疊無交易時間", -1), 1);
    EXPECT_NE(dynamic_cast<C_ScaleX_B*>(&c.rAxis().rScale()), nullptr);
    EXPECT_EQ(c.iSetScaleOption("平均刻度", 0), 1);
    EXPECT_NE(dynamic_cast<C_DotLineY_B*>(p.m_oData.pScaleY->m_pDotLine.get()), nullptr);
    p.iSetLineNames("亮紅,,黃");
    EXPECT_EQ(p.m_oOption.vLineColors, (std::vector<std::string>{"亮紅", "黃"})) << "empty tokens skipped";
}

TEST(TickChartGraph, ColourNames) {
    // A name's place in this list is its colour index. Unknown and empty names fall back to 14,
    // the same index as 黃, so the result alone does not tell a wrong name from yellow.
    const char* const names[] = {"黑", "藍", "綠", "青綠", "紅", "洋紅", "棕", "亮灰",
                                 "暗灰", "亮藍", "亮綠", "亮青綠", "亮紅", "亮洋紅", "黃", "白"};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(iParseColor(names[i]), i) << names[i];
    EXPECT_EQ(iParseColor("金"), 14);
    EXPECT_EQ(iParseColor(""), 14);
}

TEST(TickChartGraph, ValueLabelsUseSmallDigitsForDecimals) {
    // A label is eight characters wide, and a decimal digit d is written as the character 0x10 +
    // d. 12345 with two decimals gives three blanks, 123, then 0x14 and 0x15. For -5 with one
    // decimal the zero before the decimals is dropped and only the minus sign remains.
    struct T_Case {
        int iValue, iDecimals;
        const char* pszWant;
    } const cases[] = {
        {12345, 2, "   123\x14\x15"},
        {12345, 0, "   12345"},
        {5, 2, "     0\x10\x15"},
        {-5, 1, "      -\x15"},
    };
    for (const T_Case& k : cases) EXPECT_EQ(sValueLabel(k.iValue, k.iDecimals), k.pszWant) << k.iValue;
}

TEST(TickChartGraph, TimeLabelsAtWholeHoursOfTheMarketClockInAnyZone) {
    const char* pszOld = std::getenv("TZ");
    // Copied into a string because the setenv calls below may invalidate the pointer that getenv
    // returned.
    const std::string sOld = pszOld ? pszOld : "";
    // Day 20440 counted from the epoch, less the eight hours (28800 seconds) by which Taipei is
    // ahead of UTC. In UTC this moment is 16:00 of the day before, so a label built from the
    // process's own zone would fail in the second pass.
    constexpr int M = 20440 * 86400 - 28800;  // a midnight in Taipei
    // Times come in two forms, seconds of the day and seconds since the epoch: 36000 and M + 36000
    // both read as 10. Midnight gives the month and day, and a time off the full hour gives an
    // empty label.
    struct T_Case {
        int iTime;
        const char* pszWant;
    } const cases[] = {
        {hms(10, 0), "10"}, {hms(10, 30), ""}, {M + hms(10, 0), "10"}, {M, "12/18"}, {M + hms(9, 15), ""},
    };
    for (const char* pszZone : {"Asia/Taipei", "UTC"}) {
        ::setenv("TZ", pszZone, 1);
        ::tzset();
        for (const T_Case& k : cases) EXPECT_EQ(sTimeLabel(k.iTime), k.pszWant) << k.iTime << " " << pszZone;
    }
    if (pszOld) ::setenv("TZ", sOld.c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
}

TEST_F(TickChartTest, LimitValuesAreLabelledOnColouredBoxes) {
    C_NTickChart& c = rChart(1);
    T_TickChartPane& p = *c.m_vPanes[0];
    p.m_oData.iReference = 500;
    p.m_oData.iLimitUp = 550;
    p.m_oData.iLimitDown = 450;
    p.vApplyFont();
    C_BaseChartGraph& g = *p.m_pGraph;
    // The label is eight characters of h / 2 pixels each, centred on row 100. With a height of 16
    // that is columns 0 to 63 and rows 92 to 107, the area counted below.
    const int h = g.iFontHeight();
    vClear(0);
    g.vDrawYLabel(0, 100, 550);
    EXPECT_GT(iCount(0, 100 - h / 2, (h / 2) * 8 - 1, 100 - h / 2 + h - 1, 4), 0) << "a red box";
    EXPECT_GT(iCount(0, 100 - h / 2, (h / 2) * 8 - 1, 100 - h / 2, 14), 0) << "yellow text";
    vClear(0);
    g.vDrawYLabel(0, 100, 450);
    EXPECT_GT(iCount(0, 100 - h / 2, (h / 2) * 8 - 1, 100 - h / 2 + h - 1, 9), 0) << "a light-blue box";
    vClear(0);
    g.vDrawYLabel(0, 100, 520);
    EXPECT_EQ(iCount(0, 100 - h / 2, (h / 2) * 8 - 1, 100 - h / 2 + h - 1, 4), 0);
    EXPECT_EQ(sReadText(0, 100 - h / 2, 8, h, 12), "     520") << "above the reference: light red";
}

TEST_F(TickChartTest, LinesJoinColumnsOnlyAcrossConsecutiveTicks) {
    for (bool bJoin : {false, true}) {
        C_NTickChart& c = rChart(1);
        T_TickChartPane& p = *c.m_vPanes[0];
        p.m_oOption.bJoinMissing = bJoin ? 1 : 0;
        p.vApplyFont();
        T_ScaleYSet& y = *p.m_oData.pScaleY;
        y.m_pScale->vSetPixelRange(300, 100);
        y.m_pScale->vSetRange(200, 100);
        T_Columns& cols = p.m_oData.mapColumns[kszMainSeries];
        cols.clear();
        // Makes the column of a single tick: first, last, high and low are the same value, and
        // both indexes name the same tick.
        auto tColumn = [](int v, int i) {
            T_PixelColumn k;
            k.iFirst = k.iLast = k.iHigh = k.iLow = v;
            k.iLowIndex = k.iHighIndex = i;
            return k;
        };
        // The pixel gaps are equal, so only the tick indexes can decide: 0 to 1 is consecutive, 1
        // to 3 is not. The counts cover columns 101 to 109 and 111 to 119, leaving out the points
        // themselves, which could be drawn without any joining line.
        cols[100] = tColumn(100, 0);
        cols[110] = tColumn(200, 1);  // consecutive: joined
        cols[120] = tColumn(100, 3);  // tick 2 missing
        vClear(0);
        p.m_pGraph->vDrawSeriesLine(kszMainSeries, 14, 1);
        EXPECT_GT(iCount(101, 100, 109, 300, 14), 0);
        EXPECT_EQ(iCount(111, 100, 119, 300, 14) > 0, bJoin) << "join flag " << bJoin;
    }
}

TEST_F(TickChartTest, TheCursorIsDrawnInXorAndTheKeysMoveIt) {
    for (int i = 0; i < 5; ++i) m_pTicks->vAdd(hms(9, i), 500 + i);
    C_NTickChart& c = rChart(2);
    c.vDraw();
    EXPECT_EQ(c.iGetCursorIndex(), 4) << "on the newest point";
    EXPECT_EQ(c.m_byCursorDrawn, 1);
    const std::vector<uint8_t> vWith = vSurface();
    c.vDrawCursor(false);
    const std::vector<uint8_t> vWithout = vSurface();
    EXPECT_NE(vWith, vWithout);
    c.vDrawCursor(true);
    EXPECT_EQ(vSurface(), vWith) << "drawn twice, the XOR line restores the pixels";
    N_GUI::T_GuiEvent e = tKeyEvent(KEY_HOME);
    c.vOnKey(&e);
    EXPECT_EQ(e.bHandled, 1);
    EXPECT_EQ(c.iGetCursorIndex(), 0);
    e = tKeyEvent(KEY_RIGHT);
    c.vOnKey(&e);
    EXPECT_EQ(c.iGetCursorIndex(), 1);
    // This code goes from point 1 to the newest, 4, in one press, where the plain key moved by one
    // point.
    e = tKeyEvent(256 + KEY_RIGHT);
    c.vOnKey(&e);
    EXPECT_EQ(c.iGetCursorIndex(), 4);
    // Three moves lie behind this. Had one of them failed to erase the old line before drawing the
    // new one, a stray line would remain and the surface would differ from the picture without a
    // cursor.
    c.vDrawCursor(false);
    EXPECT_EQ(vSurface(), vWithout) << "one line at a time";
    e = tKeyEvent('x');
    c.vOnKey(&e);
    EXPECT_EQ(e.bHandled, 0);
}

TEST_F(TickChartTest, EndAndHomeWithoutTicksGiveNoCursor) {
    C_NTickChart& c = rChart(1);
    c.vDraw();
    const std::vector<uint8_t> v = vSurface();
    for (int iKey : {KEY_END, KEY_HOME}) {
        N_GUI::T_GuiEvent e = tKeyEvent(iKey);
        c.vOnKey(&e);
        // With no point to stand on the index is -1. The surface is compared too, since an XOR
        // line drawn at some default place would show up as flipped pixels.
        EXPECT_EQ(c.iGetCursorIndex(), -1);
        EXPECT_EQ(vSurface(), v) << "nothing drawn";
    }
}

TEST_F(TickChartTest, ACursorPastTheWindowScrollsItAndRedraws) {
    for (int i = 0; i < 12; ++i) m_pTicks->vAdd(hms(9, 10 * i), 500 + i);  // 09:00-10:50
    C_NTickChart& c = rChart(1);
    c.vDraw();
    N_GUI::T_GuiEvent e = tKeyEvent('-');
    // The presses have to bring the window off the first point and end m_byFollowing, otherwise
    // the Home key would have nothing to scroll. The assertions after the loop stop the test if
    // that state was not reached.
    for (int i = 0; i < 6; ++i) {
        e = tKeyEvent('-');
        c.vOnKey(&e);
    }
    auto* a = dynamic_cast<C_DataControlA*>(&c.rDataControl());
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->m_byFollowing, 0);
    const int iLeft = c.rAxis().m_iLeft;
    e = tKeyEvent(KEY_HOME);
    c.vOnKey(&e);
    EXPECT_EQ(c.m_byScrolled, 1);
    EXPECT_LT(c.rAxis().m_iLeft, iLeft);
    EXPECT_LE(c.rAxis().m_iLeft, hms(9, 0)) << "the first point is in the window now";
    EXPECT_EQ(c.iGetCursorIndex(), 0);
}

TEST_F(TickChartTest, ARefreshRedrawsOnlyThePanesWithNewData) {
    for (int i = 0; i < 3; ++i) m_pTicks->vAdd(hms(9, i), 500 + i);
    chartfix::T_Ticks& rOther = m_tKernel.m_mSeries[chartfix::tKey(0, 2317)];
    m_tKernel.m_mRecords[chartfix::tKey(0, 2317)].mValues["參考價"] = 100;
    rOther.vAdd(hms(9, 0), 100);
    C_Commodity tOther(chartfix::tKey(0, 2317));
    C_NTickChart& c = rChart(3);
    c.vBindPaneCommodity(2, &tOther, nullptr);
    std::vector<C_CountingGraph*> v;
    for (auto& p : c.m_vPanes) {
        auto g = std::make_unique<C_CountingGraph>();
        // The pane takes ownership, so a plain pointer is kept for reading the counter.
        // vApplyLinks has to follow the exchange, because the new graph has not been connected to
        // the pane yet.
        v.push_back(g.get());
        p->m_pGraph = std::move(g);
        p->vApplyLinks();
    }
    c.vRefresh();  // the layout pass, then nothing new
    for (C_CountingGraph* g : v) g->m_iRedraws = 0;
    // Adds one tick and raises the counter once. Both panes over this stock must redraw, although
    // bHasChanged tells a handle of a change only once.
    m_pTicks->vAdd(hms(9, 3), 503);
    c.vRefresh();
    EXPECT_EQ(v[0]->m_iRedraws, 1) << "the master pane";
    EXPECT_EQ(v[1]->m_iRedraws, 1) << "the second pane over the same stock";
    EXPECT_EQ(v[2]->m_iRedraws, 0) << "the pane of another stock";
    c.vRefresh();
    EXPECT_EQ(v[0]->m_iRedraws, 1) << "nothing new";
}

TEST_F(TickChartTest, AThreePaneChartDrawsPriceAverageVolumeAndNet) {
    const int aiPrices[] = {500, 502, 501, 499, 503, 505};
    for (int i = 0; i < 6; ++i) {
        chartfix::T_Row r;
        r.a[F_TIME] = hms(9, 5 * i);
        r.a[F_PRICE] = aiPrices[i];
        r.a[F_VOLUME] = 10 + i;
        // Bid and ask lie one below and one above the price, so no trade is at either of them. The
        // test accordingly asks the third pane only for a symmetric range and not for a certain
        // net.
        r.a[F_BID] = aiPrices[i] - 1;
        r.a[F_ASK] = aiPrices[i] + 1;
        m_pTicks->vRows.push_back(r);
        ++m_pTicks->iCounter;
    }
    C_NTickChart& c = rChart(3);
    vPriceVolumeNetPanes(c);
    c.vDraw();
    const T_TickChartPane& a = *c.m_vPanes[0];
    EXPECT_GT(iCount(a.m_pGraph->m_iPlotLeft, a.m_iTop, a.m_iRight, a.m_iBottom, 10), 0) << "the price line";
    EXPECT_EQ(a.m_oData.mapSeries.at(kszSubSeries).size(), 6u) << "the average";
    const T_TickChartPane& b = *c.m_vPanes[1];
    EXPECT_GT(iCount(b.m_pGraph->m_iPlotLeft, b.m_iTop, b.m_iRight, b.m_iBottom, 14), 0) << "volume bars";
    // The volumes run from 10 to 15, yet the scale has to start at 0, as bars are measured from
    // the base line.
    EXPECT_EQ(b.m_oData.pScaleY->m_tRange.iMin, 0);
    const T_TickChartPane& n = *c.m_vPanes[2];
    EXPECT_EQ(n.m_oData.pScaleY->m_tRange.iMax, -n.m_oData.pScaleY->m_tRange.iMin) << "symmetric";
}

TEST_F(TickChartTest, AThreePaneChartOfARecordedMorningDrawsEachPaneAndIsSavedAsAPicture) {
    const T_TickDay d = tReadTickDay();
    // The recorded day's own reference replaces the 500 from SetUp before the chart is built and
    // bound to the stock.
    m_tKernel.m_mRecords[chartfix::tKey(0, 2330)].mValues["參考價"] = d.iReference;
    vPlayTickDay(d, *m_pTicks);
    C_NTickChart& c = rChart(3);
    vPriceVolumeNetPanes(c);
    c.vDraw();
    struct T_Case {
        int iPane, iColor;
        const char* pszWhat;
    } const cases[] = {{0, 10, "the price line"}, {0, 15, "the average line"}, {1, 14, "volume bars"}};
    for (const T_Case& k : cases) {
        const T_TickChartPane& p = *c.m_vPanes[size_t(k.iPane)];
        EXPECT_GT(iCount(p.m_pGraph->m_iPlotLeft, p.m_iTop, p.m_iRight, p.m_iBottom, k.iColor), 0) << k.pszWhat;
    }
    const T_TickChartPane& n = *c.m_vPanes[2];
    EXPECT_EQ(n.m_oData.pScaleY->m_tRange.iMax, -n.m_oData.pScaleY->m_tRange.iMin) << "symmetric";
    // Symmetry alone would also hold for an empty range of 0 to 0, so this makes sure that some
    // net was really found.
    EXPECT_GT(n.m_oData.pScaleY->m_tRange.iMax, 0);
    // Only the success of saving is checked. The picture is not compared with a stored one, so a
    // change in its looks has to be caught by the counts above.
    EXPECT_TRUE(bSaveOffScreenPng(*m_pScreen, N_TestSupport::sTestOutputFolder() + "tick_chart_three_panes.png"));
}
