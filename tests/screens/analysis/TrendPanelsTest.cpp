// The market trend indicator panels: energy, average order sizes, the
// total-average difference, advance/decline counts, the buy/sell
// difference bars and the leading-indicator window.
#include "TrendChartFixture.h"

using namespace analysistest;

namespace {

// Row i holds a + d * i, so a test can work out the value at a given row by hand: vRamp(13, 1000,
// 100) runs from 1000 to 2200.
std::vector<int32_t> vRamp(int n, int a, int d) {
    std::vector<int32_t> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = a + d * i;
    return v;
}

// The panel series are read straight from the fake feed, so a test fills the feed first, opens the
// screen, then calls a series method and compares its values, range and count.
class PanelTest : public C_TrendChartTest {
protected:
    // The main index with n rows of the given order-flow fields (others 0).
    T_FakeCommodityData& rFlow(int n, const std::map<std::string, std::vector<int32_t>>& m) {
        // The price stays flat at the reference, so a test's figures come from the order fields
        // alone.
        T_FakeCommodityData& d = rMain(std::vector<int32_t>(static_cast<size_t>(n), 10000));
        for (const auto& [f, v] : m) {
            d.tRows.m[f] = v;
            // Short fields are padded with zeros and longer ones cut, which keeps each given field
            // at the n rows of the price.
            d.tRows.m[f].resize(static_cast<size_t>(n), 0);
        }
        rSecond("1010", std::vector<int32_t>(static_cast<size_t>(n), 500), 500);
        return d;
    }
    // The flag is set on the opened screen, before a series is asked for. With it set, the series
    // come from the order fields of "1000" that rFlow fills; tests of the stocks-only streams use
    // pOpen and leave it alone.
    std::unique_ptr<C_LeadIndicatorScreen> pWhole(int iMode) {
        auto p = pOpen(iMode);
        p->m_bWholeMarket = 1;
        return p;
    }
    // Stocks-only streams of n rows 5 seconds apart; the order fields ramp.
    void vStocksOnly(int n) {
        // One row is enough for the main index, because the n rows under test lie in the separate
        // streams.
        rMain({10000});
        rSecond("1010", {500}, 500);
        T_Rows& idx = m_feed.rStream("");
        T_Rows& ord = m_feed.rStream("委買賣");
        T_Rows& trd = m_feed.rStream("成交統計");
        // Steps of 5 seconds make 12 rows a minute, the figure the screen must arrive at as
        // m_iTicksPerMinute.
        idx.m["成交時間"] = vRamp(n, 32400, 5);
        ord.m["股票委託買進數量"] = vRamp(n, 1000, 10);
        ord.m["股票委託賣出數量"] = vRamp(n, 800, 5);
        ord.m["股票委託買進筆數"] = vRamp(n, 100, 1);
        ord.m["股票委託賣出筆數"] = vRamp(n, 90, 1);
        trd.m["股票成交量"] = vRamp(n, 50, 2);
    }
};

}  // namespace

// ---- order-flow panels -------------------------------------------------------

TEST_F(PanelTest, FiveMinuteBarsEndWithThePartialBarAtTheLatestCompleteRow) {
    // With 13 rows the five-minute points fall on rows 0, 5 and 10, and the partial bar on row 12,
    // where the buy value is 2200 - 220 = 1980. The count of 3 is the index of the last point, so
    // four values are compared.
    const auto vB = vRamp(13, 1000, 100), vS = vRamp(13, 900, 50), vT = vRamp(13, 100, 10);
    rFlow(13, {{"委買張數", vB}, {"委賣張數", vS}, {"成交張數", vT}});
    auto p = pWhole(0);
    T_IndicatorSeries t = p->tEnergySeries();
    EXPECT_EQ(3, t.iCount);
    const std::vector<int> vWant = {vB[0] - vT[0], vB[5] - vT[5], vB[10] - vT[10], vB[12] - vT[12]};
    EXPECT_EQ(vWant, std::vector<int>(t.vFirst.begin(), t.vFirst.begin() + 4));
    EXPECT_EQ(vS[12] - vT[12], t.vSecond[3]);
    // Row 12 without its trade total: row 11 stands in.
    m_feed.m_mCommodities["1000"]->tRows.m["成交張數"][12] = 0;
    // The series is computed afresh from the feed on this call, so the edited row counts without
    // reopening the screen. The partial bar keeps its place and now shows 2100 - 210 = 1890.
    t = p->tEnergySeries();
    EXPECT_EQ(3, t.iCount);
    EXPECT_EQ(vB[11] - vT[11], t.vFirst[3]);
}

// The range spans both lines and is not stretched to zero: 120000 - 60000 = 60000 is the maximum
// and 90000 - 60000 = 30000 the minimum.
TEST_F(PanelTest, EnergiesAreTheCommittedLotsLessTheTradedOnes) {
    rFlow(1, {{"委買張數", {120000}}, {"委賣張數", {90000}}, {"成交張數", {60000}}});
    auto p = pWhole(0);
    const T_IndicatorSeries t = p->tEnergySeries();
    EXPECT_EQ(60000, t.vFirst[0]);
    EXPECT_EQ(30000, t.vSecond[0]);
    EXPECT_EQ((std::pair{60000, 30000}), (std::pair{t.iMax, t.iMin}));
}

TEST_F(PanelTest, TheAverageRangeStartsAtTheLargerStartValue) {
    // Row 0: 3.500 and 4.200 lots an order; bar 1 adds 390 lots in 100 bids and 410 in 100 asks.
    rFlow(1, {{"委買張數", {3500}}, {"委買筆數", {1000}}, {"委賣張數", {4200}}, {"委賣筆數", {1000}}});
    auto p = pWhole(0);
    T_IndicatorSeries t = p->tAverageOrderSizeSeries();
    // Averages are held in thousandths of a lot. Both ends of the range start at 4200, so the
    // smaller start value 3500 lies outside it.
    EXPECT_EQ((std::vector<int>{3500, 4200, 4200, 4200}), (std::vector<int>{t.vFirst[0], t.vSecond[0], t.iMax, t.iMin}));
    rFlow(6, {{"委買張數", {3500, 3600, 3700, 3800, 3850, 3890}},
              {"委買筆數", {1000, 1020, 1040, 1060, 1080, 1100}},
              {"委賣張數", {4200, 4300, 4400, 4500, 4600, 4610}},
              {"委賣筆數", {1000, 1020, 1040, 1060, 1080, 1100}}});
    // The same screen sees the replaced rows. Bar 1 uses only what was added since row 0: 390 *
    // 1000 / 100 = 3900 and 410 * 1000 / 100 = 4100. The minimum drops to 3900, not to the start
    // value of 3500.
    t = p->tAverageOrderSizeSeries();
    EXPECT_EQ(3900, t.vFirst[1]);
    EXPECT_EQ(4100, t.vSecond[1]);
    EXPECT_EQ((std::pair{4200, 3900}), (std::pair{t.iMax, t.iMin}));
}

TEST_F(PanelTest, ABarWithoutNewBidsHasNoBuyValueButKeepsItsSellValue) {
    // The number of bids stays at 1000, so the bar has no new bids to divide by and its buy value
    // is 0. The sell side gains 5 * 70 lots in 5 * 20 asks, which still gives a value.
    rFlow(6, {{"委買張數", vRamp(6, 3500, 10)}, {"委買筆數", std::vector<int32_t>(6, 1000)},
              {"委賣張數", vRamp(6, 4200, 70)}, {"委賣筆數", vRamp(6, 1000, 20)}});
    auto p = pWhole(0);
    const T_IndicatorSeries t = p->tAverageOrderSizeSeries();
    EXPECT_EQ(0, t.vFirst[1]);
    EXPECT_EQ(3500, t.vSecond[1]);  // 350 lots in 100 asks
}

TEST_F(PanelTest, TheTotalAverageDifferenceTruncatesEachTermFirst) {
    // The averages are 10000 / 4000 = 2.500 and 9000 / 4500 = 2.000 lots, or 2500 and 2000 in
    // thousandths, and their difference is 500.
    rFlow(1, {{"委買張數", {10000}}, {"委買筆數", {4000}}, {"委賣張數", {9000}}, {"委賣筆數", {4500}}});
    auto p = pWhole(0);
    const T_IndicatorSeries t = p->tAverageDifferenceSeries();
    EXPECT_EQ(500, t.vFirst[0]);
    EXPECT_EQ((std::pair{500, 500}), (std::pair{t.iMax, t.iMin}));
}

TEST_F(PanelTest, AFirstMinuteWithoutAsksGivesTheDifferenceNoStartValue) {
    // Row 0 has bids only: no difference there, so neither the line's start
    // nor the range takes the bid average alone; minute 1 is complete.
    rFlow(2, {{"委買張數", {10000, 12000}}, {"委買筆數", {4000, 4800}}, {"委賣張數", {0, 9000}}, {"委賣筆數", {0, 4500}}});
    // Minute 1 gives 2500 - 2000 = 500. The 0 at minute 0 means no value, which is why the minimum
    // stays at 500.
    auto p = pWhole(5);
    const T_IndicatorSeries t = p->tAverageDifferenceSeries();
    EXPECT_EQ(0, t.vFirst[0]);
    EXPECT_EQ(500, t.vFirst[1]);
    EXPECT_EQ((std::pair{500, 500}), (std::pair{t.iMax, t.iMin}));
}

TEST_F(PanelTest, AdvanceDeclineSamplesWidenTheRangeToEveryCount) {
    rFlow(2, {});
    m_feed.rStream("漲跌平家數").m["上漲家數"] = {200};
    auto p = pWhole(5);
    // Each record is a time followed by three counts. The empty first record must not pull the
    // minimum to 0; the second one sets both ends, 500 and 100. Here iCount is the number of
    // samples, not the index of the last one as in the energy series.
    p->m_vBreadth = {{32400, 0, 0, 0}, {32460, 300, 500, 100}};
    const T_IndicatorSeries t = p->tAdvanceDeclineSeries();
    EXPECT_EQ((std::pair{500, 100}), (std::pair{t.iMax, t.iMin}));
    EXPECT_EQ(2, t.iCount);
}

TEST_F(PanelTest, FiveMinuteAdvanceDeclineSamplesEveryFifthRecordAndTheLast) {
    rFlow(2, {});
    auto p = pWhole(0);
    p->m_vBreadth.clear();
    // The first count equals the record's own index, so vFirst shows directly which records were
    // sampled: 0, 5, 10 and the last, 12. The fifth value checked is the untouched 0 behind them.
    for (int i = 0; i < 13; ++i) p->m_vBreadth.push_back({32400 + 60 * i, i, 100, 100});
    const T_IndicatorSeries t = p->tAdvanceDeclineSeries();
    EXPECT_EQ(4, t.iCount);
    EXPECT_EQ((std::vector<int>{0, 5, 10, 12, 0}), std::vector<int>(t.vFirst.begin(), t.vFirst.begin() + 5));
}

TEST_F(PanelTest, StocksOnlyTheStartedMinuteMakesTheLastFullBarAndThePartialBarStaysEmpty) {
    vStocksOnly(56);  // rows 0..55: 5 started minutes at 12 rows a minute
    auto p = pOpen(0);
    ASSERT_EQ(12, p->m_iTicksPerMinute);
    const T_IndicatorSeries t = p->tEnergySeries();
    ASSERT_EQ(2, t.iCount);
    // Row 55 has 1550 lots bid and 160 traded, so the bar is 1390. The count is 2 although the
    // partial bar at index 2 holds 0, and the difference series below follows the same rule.
    EXPECT_EQ((1000 + 550) - (50 + 110), t.vFirst[1]);  // bar 1 read at the last row
    EXPECT_EQ(0, t.vFirst[2]);
    const T_IndicatorSeries d = p->tDifferenceSeries(0, false);
    ASSERT_EQ(2, d.iCount);
    EXPECT_EQ(0, d.vFirst[2]);
}

// ---- difference panels -------------------------------------------------------

TEST_F(PanelTest, EighteenRowsGiveBarsFromRowsFiveTenFifteenAndTheLatest) {
    // The difference at row i is 100 + 20 * i, giving 200, 300, 400 and 440 for the four bars. The
    // range keeps zero as its lower end because the bars grow from the zero line.
    const auto vB = vRamp(18, 1000, 30), vS = vRamp(18, 900, 10);
    rFlow(18, {{"委買張數", vB}, {"委賣張數", vS}});
    auto p = pWhole(0);
    T_IndicatorSeries t = p->tDifferenceSeries(0, false);
    EXPECT_EQ(4, t.iCount);
    std::vector<int> vWant = {vB[5] - vS[5], vB[10] - vS[10], vB[15] - vS[15], vB[17] - vS[17]};
    EXPECT_EQ(vWant, std::vector<int>(t.vFirst.begin() + 1, t.vFirst.begin() + 5));
    EXPECT_EQ((std::pair{vB[17] - vS[17], 0}), (std::pair{t.iMax, t.iMin}));
    // A missing sell total makes row 17 incomplete, so the last bar falls back to row 16 and shows
    // 420.
    m_feed.m_mCommodities["1000"]->tRows.m["委賣張數"][17] = 0;
    t = p->tDifferenceSeries(0, false);
    EXPECT_EQ(vB[16] - vS[16], t.vFirst[4]);
}

TEST_F(PanelTest, WithdrawnBuyOrdersCountAsNothingAdded) {
    rFlow(3, {{"委買張數", {1000, 900, 950}}, {"委賣張數", {800, 850, 850}}});
    auto p = pWhole(5);
    // Kind 2 works on the change since the minute before, where kind 0 above takes the totals as
    // they stand.
    const T_IndicatorSeries t = p->tDifferenceSeries(2, false);
    EXPECT_EQ(-50, t.vFirst[1]);  // buys fell by 100: 0 added, sells 50
    EXPECT_EQ(50, t.vFirst[2]);
}

TEST_F(PanelTest, ABuyersDayPutsTheZeroLineOnTheLowerEdge) {
    rFlow(3, {});
    auto p = pWhole(0);
    std::vector<int> v(300, 0);
    // Bars start at index 1, and the last argument of the draw call is the index of the last bar,
    // so these two values give two boxes.
    v[1] = 400, v[2] = 1000;
    const int t = p->m_iBand4Top, b = p->m_iBand4Bottom;
    p->vDrawDifferenceBars(t, b, 1000, 0, v.data(), 2);
    const int yT = t + F() / 2, yB = b - F() / 2;
    // The middle label stands for half the maximum and has nothing to do with the bar of 400. The
    // float expression is cut to int, so rearranging it could move the expected row by a pixel.
    const int yh = static_cast<int>(yB - 500.0f / 1000.0f * (yB - yT));
    EXPECT_EQ("    1000", sReadText(0, yT - F() / 2, 8, F(), 7));
    EXPECT_EQ("     500", sReadText(0, yh - F() / 2, 8, F(), 7));
    EXPECT_EQ("       0", sReadText(0, yB - F() / 2, 8, F(), 7));
    const std::vector<T_TrendStroke> vBars = m_log.vOf('B', 12);
    ASSERT_EQ(2u, vBars.size());
    EXPECT_EQ(yB, vBars[1].y2);
    EXPECT_EQ(yT, vBars[1].y1);
}

TEST_F(PanelTest, ZeroBarsLeaveGapsAndNegativeOnesHangBelowTheZeroLine) {
    rFlow(3, {});
    auto p = pWhole(5);
    std::vector<int> v(300, 0);
    // In this one-minute mode the bars are vertical lines instead of boxes. Index 2 is zero and
    // must leave no stroke, so only the x positions of 1 and 3 appear, the negative one in colour
    // 11.
    v[1] = 100, v[3] = -100;
    p->vDrawDifferenceBars(p->m_iBand4Top, p->m_iBand4Bottom, 100, -100, v.data(), 3);
    std::vector<int> vX;
    for (const T_TrendStroke& s : m_log.m_v)
        if (s.cKind == 'L' && s.x1 == s.x2 && s.iStyle == 0) vX.push_back(s.x1);
    EXPECT_EQ((std::vector<int>{p->iPointX(1), p->iPointX(3)}), vX);
    EXPECT_EQ(1u, m_log.vOf('L', 11, 0).size());
}

TEST_F(PanelTest, ModeFourPutsTheLotsPanelInBandThreeWithATitleBox) {
    rFlow(3, {{"委買張數", {1000, 1100, 1200}}, {"委賣張數", {900, 900, 900}}});
    auto p = pWhole(4);
    p->iDrawLotsDifferencePanel();
    const int W = iGetScreenWidth(), T = p->m_iTitleFontSize;
    // The panel begins two pixels below band 2, and its bars must stay within a quarter of the
    // chart height less 6. Rows 1 and 2 give 200 and 300, both positive, hence two solid lines in
    // colour 12.
    const int iTop = p->m_iBand2Bottom + 2;
    EXPECT_EQ(dwPal(1), dwAt(W - 13 * F() - 4, iTop + T));
    EXPECT_GT(iCount(W - 13 * F() - 3 - static_cast<int>(4.5 * T), iTop, W - 13 * F() - 3, iTop + T, 14), 0);
    for (const T_TrendStroke& s : m_log.vOf('L', 12, 0)) {
        EXPECT_GE(s.y1, iTop);
        EXPECT_LE(s.y2, iTop + (p->m_iChartBottom - p->m_iChartTop - 6) / 4);
    }
    EXPECT_EQ(2u, m_log.vOf('L', 12, 0).size());
}

// ---- leading-indicator window ------------------------------------------------

namespace {

// The lead ticks live in their own commodity, "1000LI", so these tests fill it beside the main
// index before opening the screen.
class LeadTest : public PanelTest {
protected:
    // Ticks every 5 seconds from a time, prices from a function of the row.
    template <class P>
    void vLead(int n, int t0, P price) {
        T_FakeCommodityData& d = m_feed.rAdd("1000LI");
        d.tRows.m["時間"] = vRamp(n, t0, 5);
        // Emptied first because the prices are appended; the list must end up as long as the
        // times.
        d.tRows.m["成交價"].clear();
        for (int i = 0; i < n; ++i) d.tRows.m["成交價"].push_back(price(i));
    }
};

}  // namespace

TEST_F(LeadTest, HalfwayThroughTheWindowThePointsFillHalfTheSteps) {
    rFlow(3, {});
    // Row 30 comes 150 seconds after the start, half of a five-minute window of 60 steps. There is
    // one stroke for each of the 31 rows, the first ending on the left edge.
    vLead(31, 32400, [](int i) { return 10000 + i; });
    auto p = pOpen(0);
    p->vRunLeadWindow();
    EXPECT_EQ(32400, p->m_iLeadWindowStart);
    EXPECT_EQ(0, p->m_iLeadFirstRow);
    const std::vector<T_TrendStroke> v = [&] {
        std::vector<T_TrendStroke> r;
        for (const T_TrendStroke& s : m_log.m_v)
            if (s.cKind == 'L' && s.iStyle == 0 && s.iThickness == 3) r.push_back(s);
        return r;
    }();
    ASSERT_EQ(31u, v.size());
    EXPECT_EQ(p->m_iAxisLeft, v[0].x2);
    EXPECT_EQ(p->m_iAxisLeft + static_cast<int>(30 * p->m_fLeadStep), v[30].x2);
    EXPECT_EQ((std::pair{10030, 10000}), (std::pair{p->m_iLeadMax, p->m_iLeadMin}));
}

TEST_F(LeadTest, ATickOnTheFiveMinuteMarkStartsANewWindowWidenedByTheTickBefore) {
    rFlow(3, {});
    // Row 60 falls on 32400 + 300 = 32700 and opens the new window. Row 59, at 9900, belongs to
    // the old one but still sets the minimum; without it the range would hold only 10060.
    vLead(61, 32400, [](int i) { return i == 59 ? 9900 : 10000 + i; });
    auto p = pOpen(0);
    p->vRunLeadWindow();
    EXPECT_EQ(32700, p->m_iLeadWindowStart);
    EXPECT_EQ(60, p->m_iLeadFirstRow);
    EXPECT_EQ((std::pair{10060, 9900}), (std::pair{p->m_iLeadMax, p->m_iLeadMin}));
    std::vector<int> vX;
    for (const T_TrendStroke& s : m_log.m_v)
        if (s.cKind == 'L' && s.iThickness == 3) vX.push_back(s.x2);
    EXPECT_EQ((std::vector<int>{p->m_iAxisLeft, p->m_iAxisLeft + static_cast<int>(p->m_fLeadStep)}), vX);
}

TEST_F(LeadTest, AFlatSeriesStandsInTheMiddleOfTenEitherWay) {
    rFlow(3, {});
    // Equal prices would leave a range of no height to scale by, so it is widened to 9990..10010.
    // The price then sits at (10000 - 9990) / 20 = 0.5 of the band.
    vLead(10, 32400, [](int) { return 10000; });
    auto p = pOpen(0);
    p->vRunLeadWindow();
    EXPECT_EQ((std::pair{10010, 9990}), (std::pair{p->m_iLeadMax, p->m_iLeadMin}));
    const int yT = p->m_iBand4Top + F() / 2, yB = p->m_iBand4Bottom - F() / 2;
    for (const T_TrendStroke& s : m_log.m_v)
        if (s.cKind == 'L' && s.iThickness == 3) EXPECT_EQ(static_cast<int>(yB - (yB - yT) * 0.5f), s.y2);
}

TEST_F(LeadTest, GapsInTheTicksArePlacedByRow) {
    rFlow(3, {});
    T_FakeCommodityData& d = m_feed.rAdd("1000LI");
    // The last tick comes 40 seconds in, which would be 8 steps by time, yet it is expected at 3
    // steps because its row is 3.
    d.tRows.m["時間"] = {32400, 32410, 32430, 32440};
    d.tRows.m["成交價"] = {10000, 10010, 10020, 10030};
    auto p = pOpen(0);
    p->vRunLeadWindow();
    std::vector<int> vX;
    for (const T_TrendStroke& s : m_log.m_v)
        if (s.cKind == 'L' && s.iThickness == 3) vX.push_back(s.x2);
    ASSERT_EQ(4u, vX.size());
    EXPECT_EQ(p->m_iAxisLeft + static_cast<int>(3 * p->m_fLeadStep), vX[3]);
}

TEST_F(LeadTest, WithoutAnyRangeNothingIsDrawn) {
    rFlow(3, {});
    // This must follow rFlow, which sets the reference to 10000. With the reference and the tick
    // prices all zero there is nothing to build a range from, and the log must stay empty
    // altogether, grid lines included.
    m_feed.m_mCommodities["1000"]->mStatus["參考價"] = 0;
    vLead(3, 32400, [](int) { return 0; });
    auto p = pOpen(0);
    p->vRunLeadWindow();
    EXPECT_TRUE(m_log.m_v.empty());
}

TEST_F(LeadTest, ABaseRowBelowZeroTakesTheCurrentPrice) {
    rFlow(3, {});
    // The first tick comes one step after the window start of 32400, so the base row is -1 and has
    // no tick to read. The current price 9950 stands in for it and becomes the minimum, below the
    // lowest tick of 10000.
    vLead(5, 32405, [](int i) { return 10000 + 10 * i; });
    m_feed.m_mCommodities["1000LI"]->mStatus["成交價"] = 9950;
    auto p = pOpen(0);
    p->vRunLeadWindow();
    EXPECT_EQ(-1, p->m_iLeadFirstRow);
    EXPECT_EQ((std::pair{10040, 9950}), (std::pair{p->m_iLeadMax, p->m_iLeadMin}));
}
