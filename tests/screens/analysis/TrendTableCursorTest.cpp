// The market trend statistics table and the cursor with its read-outs.
#include "TrendChartFixture.h"

#include "foundation/KeyCode.h"

using namespace analysistest;

namespace {

// The whole-market fields of the main index: every field of row r is base + step * r.
void vFlowRows(T_FakeCommodityData& m, int n, const std::map<std::string, std::pair<int, int>>& mFields) {
    // The resize keeps old elements, but the inner loop then writes each one, so a field filled
    // earlier with other numbers ends up wholly replaced.
    for (const auto& [f, t] : mFields) {
        std::vector<int32_t>& v = m.tRows.m[f];
        v.resize(static_cast<size_t>(n));
        for (int r = 0; r < n; ++r) v[static_cast<size_t>(r)] = t.first + t.second * r;
    }
}

// The six steps all differ, so over a five-row bar the fields grow by 50, 10, 35, 15, 25 and 5. A
// cell that reads the wrong field therefore shows a wrong number. Keep the steps distinct when
// changing them.
const std::map<std::string, std::pair<int, int>> kFlow = {
    {"委買張數", {1000, 10}}, {"委買筆數", {500, 2}}, {"委賣張數", {800, 7}},
    {"委賣筆數", {400, 3}},   {"成交張數", {300, 5}}, {"成交筆數", {100, 1}}};

class TableTest : public C_TrendChartTest {
protected:
    // The table begins 25 half-widths from the right edge, and its first five full widths belong
    // to the label. The value text starts after them.
    int xV() const { return iGetScreenWidth() - 25 * (F() / 2) + 5 * F(); }
    int yRow(const C_LeadIndicatorScreen& s, int k) const { return s.m_iTableTop + k * F() - 2; }
    // The "%9ld" text of a table row in a colour.
    std::string sCell(const C_LeadIndicatorScreen& s, int k, int iColor) const {
        return sReadText(xV(), yRow(s, k), 9, F(), iColor);
    }
    // Whether a row's value cell holds nothing but the background.
    bool bEmpty(const C_LeadIndicatorScreen& s, int k) const {
        // The span from xV() to xV() + w - 1 is inclusive, so it holds exactly w pixels. Equality
        // means each of them has colour 0, and a single stray pixel makes the cell count as drawn.
        const int w = 4 * F() + F() / 2;
        return iCount(xV(), yRow(s, k), xV() + w - 1, yRow(s, k), 0) == w;
    }
    // Loads main and second commodity with iRows flat prices, then opens the screen in the given
    // mode. Rows a test changes in the feed afterwards still count, because the draw calls read
    // them then.
    std::unique_ptr<C_LeadIndicatorScreen> pWhole(int iMode, int iRows) {
        std::vector<int32_t> v(static_cast<size_t>(iRows), 10000);
        T_FakeCommodityData& m = rMain(v);
        vFlowRows(m, iRows, kFlow);
        rSecond(iMode == 3 || iMode == 8 ? "4000" : "1010", v, 10000);
        auto p = pOpen(iMode);
        p->m_bWholeMarket = 1;
        return p;
    }
};

std::string sPadded(long v) {
    char sz[16];
    std::snprintf(sz, sizeof sz, "%9ld", v);
    return sz;
}

}  // namespace

TEST_F(TableTest, BarZeroShowsTheCumulativeValuesInTheIntervalRows) {
    auto p = pWhole(0, 18);
    // Bar 0 covers row 0 alone. With no earlier row to subtract, the interval rows 13 to 16 show
    // the bases themselves: 1000, 500, 800 and 400.
    p->vDrawStatTableValues(0);
    EXPECT_EQ(sPadded(1000), sCell(*p, 13, 12));
    EXPECT_EQ(sPadded(500), sCell(*p, 14, 12));
    EXPECT_EQ(sPadded(800), sCell(*p, 15, 11));
    EXPECT_EQ(sPadded(400), sCell(*p, 16, 11));
}

TEST_F(TableTest, FiveMinuteIntervalsRunFromTheBarStartToTheCursorRow) {
    auto p = pWhole(0, 18);
    p->vDrawStatTableValues(3);  // rows 10 to 15
    // The cumulative row takes the value at row 15, 1000 + 10 * 15. The interval is the growth
    // since row 10: 10 * 5 = 50 buy lots and 3 * 5 = 15 sell orders.
    EXPECT_EQ(sPadded(1000 + 150), sCell(*p, 0, 12));
    EXPECT_EQ(sPadded(50), sCell(*p, 13, 12));
    EXPECT_EQ(sPadded(15), sCell(*p, 16, 11));
    // A full bar 4 would end at row 20, but the data stops at row 17. The growth covers two rows,
    // giving 10 * 2 = 20 and 7 * 2 = 14.
    p->vDrawStatTableValues(4);  // only 18 rows: rows 15 to 17
    EXPECT_EQ(sPadded(20), sCell(*p, 13, 12));
    EXPECT_EQ(sPadded(14), sCell(*p, 15, 11));
    // B - S and the total-average difference in thousandths.
    EXPECT_EQ(sPadded((1000 + 170) - (800 + 119)), sCell(*p, 9, 12));
}

TEST_F(TableTest, AveragesAreExactThousandths) {
    T_FakeCommodityData& m = rMain({10000});
    m.tRows.m["委買張數"] = {7};
    m.tRows.m["委買筆數"] = {10};
    rSecond("1010", {10000}, 10000);
    auto p = pOpen(0);
    p->m_bWholeMarket = 1;
    // In whole numbers 7 * 1000 / 10 is exactly 700, shown as 0.700. Only the buy fields are
    // filled here, since row 2 needs nothing else.
    p->vDrawStatTableValues(0);
    // 7 / 10 in single precision would truncate to 0.699.
    EXPECT_EQ("    0.700", sReadText(xV(), yRow(*p, 2), 9, F(), 15));
}

TEST_F(TableTest, ADayWithoutSellOrdersShowsOnlyTheBuyAndTradeRows) {
    auto p = pWhole(0, 6);
    // The sell fields are zeroed after the screen is open. The length 6 has to match the rows
    // given to pWhole, so that bar 1, which ends at row 5, still finds its element.
    for (const char* f : {"委賣張數", "委賣筆數"}) m_feed.m_mCommodities["1000"]->tRows.m[f].assign(6, 0);
    p->vDrawStatTableValues(1);
    for (int k : {0, 1, 2, 6, 7, 8}) EXPECT_FALSE(bEmpty(*p, k)) << k;
    // Besides the sell rows, those that combine both sides (9 to 12) stay blank too. Rows 13 and
    // 14 are in neither list, so this test says nothing about them.
    for (int k : {3, 4, 5, 9, 10, 11, 12, 15, 16, 17}) EXPECT_TRUE(bEmpty(*p, k)) << k;
}

TEST_F(TableTest, StocksOnlyZeroOrderFieldsReadThePreviousRow) {
    rMain({10000});
    rSecond("1010", {10000}, 10000);
    T_Rows& idx = m_feed.rStream("");
    T_Rows& ord = m_feed.rStream("委買賣");
    T_Rows& trd = m_feed.rStream("成交統計");
    // The rows are five seconds apart, so row 12 lies 60 seconds after row 0 and closes the first
    // one-minute bar.
    for (int i = 0; i < 13; ++i) {
        idx.m["成交時間"].push_back(32400 + 5 * i);
        for (const char* f : {"股票委託買進數量", "股票委託買進筆數", "股票委託賣出數量", "股票委託賣出筆數"})
            ord.m[f].push_back(100 + i);
        trd.m["股票成交量"].push_back(50 + i);
        trd.m["股票成交筆數"].push_back(20 + i);
    }
    // Only the order counts of row 12 become zero, while its lots stay at 112 and 62. The expected
    // 111 and 61 thus show that one zero field sends the whole row back to row 11, not just the
    // field itself.
    ord.m["股票委託賣出筆數"][12] = 0;
    trd.m["股票成交筆數"][12] = 0;
    auto p = pOpen(5);  // one-minute bars: 12 rows a minute
    // An assertion that stops the test, because the numbers below only hold if bar 1 ends at row
    // 12.
    ASSERT_EQ(12, p->m_iTicksPerMinute);
    p->vDrawStatTableValues(1);
    EXPECT_EQ(sPadded(111), sCell(*p, 0, 12));
    EXPECT_EQ(sPadded(61), sCell(*p, 6, 15));
    EXPECT_EQ(sPadded(111 - 100), sCell(*p, 13, 12));  // the window starts at row 0
}

TEST_F(TableTest, ASmallScreenDropsTheLastRowAndItsLabel) {
    auto p = pWhole(0, 18);
    const int xL = iGetScreenWidth() - 25 * (F() / 2);
    p->vDrawStatTableLabels();
    p->vDrawStatTableValues(3);
    // Row 17 is first shown to be drawn, label and value, on the full screen. Without this the
    // blank checks further down would also pass if the row never appeared at all.
    EXPECT_GT(iCount(xL, yRow(*p, 17), xL + 10 * F(), yRow(*p, 17), 14), 0);
    EXPECT_FALSE(bEmpty(*p, 17));
    p->m_iBottom = 19 * F() + F() - 1;  // 19 text rows
    // The first pass left row 17 on the surface. It must be wiped, or the checks for blank would
    // find those old pixels.
    vClear(0);
    p->vDrawStatTableLabels();
    p->vDrawStatTableValues(3);
    EXPECT_EQ(0, iCount(xL, yRow(*p, 17), xL + 10 * F(), yRow(*p, 17), 14));
    EXPECT_TRUE(bEmpty(*p, 17));
}

TEST_F(TableTest, TheFixedPriceViewWaitsForTheLastMinuteRow) {
    auto p = pWhole(0, 20);
    T_FakeCommodityData& m = *m_feed.m_mCommodities["1000"];
    m.mStatus["開盤價"] = 10050;
    m.mStatus["委買張"] = 4321;
    p->m_bFixedPriceView = 1;
    p->vDrawStatTableValues(1);
    // With 20 rows the table stays blank although the status already holds 4321 buy lots. The
    // opening price in the top line does not wait: 10050 appears with two decimals as 100.50.
    EXPECT_TRUE(bEmpty(*p, 0));
    EXPECT_EQ("  100.50", sReadText(4 * F() + 3 + F(), F() + 2, 8, F(), 12));
    // Called only to refill the feed with rows 0 to 270; the returned screen is dropped. The one
    // tested is opened next and does not have m_bWholeMarket set by the test.
    pWhole(0, 271);
    auto q = pOpen(0);
    m_feed.m_mCommodities["1000"]->mStatus["委買張"] = 4321;
    q->m_bFixedPriceView = 1;
    q->vDrawStatTableValues(1);
    EXPECT_EQ(sPadded(4321), sCell(*q, 0, 12));
    EXPECT_EQ("    0.000", sReadText(xV(), yRow(*q, 11), 9, F(), 15));  // no sell lots
}

TEST_F(TableTest, AReferenceOfZeroShowsDashesAfterTheOpen) {
    auto p = pWhole(0, 3);
    T_FakeCommodityData& m = *m_feed.m_mCommodities["1000"];
    m.mStatus["參考價"] = 0;
    m.mStatus["開盤價"] = 10050;
    p->vDrawStatTableValues(0);
    // The text starts eight half-widths after the opening price, directly behind its eight
    // characters.
    EXPECT_EQ("(-----)", sReadText(4 * F() + 3 + F() + 8 * (F() / 2), F() + 2, 7, F(), 15));
}

TEST_F(TableTest, TheSwitchFollowsThePressesOfCtrlF1) {
    auto p = pWhole(0, 3);
    p->rTendencyBox() = 1;
    p->vApplyTendencySwitch();  // no press yet: the state read from the file stands
    EXPECT_EQ(1, p->rTendencyBox());
    // Each entry is the press count, the expected tendency box and the expected fixed-price view.
    // The states repeat every three presses: 4 gives the same as 1, and the two switches are never
    // on together.
    const int aWant[4][3] = {{1, 1, 0}, {2, 0, 1}, {3, 0, 0}, {4, 1, 0}};
    for (const auto& w : aWant) {
        p->m_cTendencyCycle = static_cast<char>(w[0]);
        p->vApplyTendencySwitch();
        EXPECT_EQ(w[1], p->rTendencyBox()) << w[0];
        EXPECT_EQ(w[2], p->m_bFixedPriceView) << w[0];
        EXPECT_EQ(w[1], p->m_iTendencyShown) << w[0];
    }
}

// ---- cursor ------------------------------------------------------------------

namespace {
class CursorTest : public TableTest {
protected:
    int x0() const { return 4 * F() + 3; }
};
}  // namespace

TEST_F(CursorTest, TheTimeReadsTheBarsMinute) {
    auto p = pWhole(0, 18);
    p->m_iCursor = 3;
    p->vDrawReadout();
    // Bar 3 of five minutes each is 15 minutes after 9:00. In mode 5 a bar is one minute, so bar
    // 75 below reads 10:15.
    EXPECT_EQ(" 9:15", sReadText(x0(), 0, 5, F(), 15));
    auto q = pWhole(5, 80);
    q->m_iCursor = 75;
    q->vDrawReadout();
    EXPECT_EQ("10:15", sReadText(x0(), 0, 5, F(), 15));
}

TEST_F(CursorTest, ThePriceStepsBackToTheNearestValidMinute) {
    auto p = pWhole(5, 4);
    // Row 3 holds 16000, 60 % above the first row's 10000, and is passed over just like the zero
    // in row 2. Row 1 is the first one accepted, so 101.00 appears.
    m_feed.m_mCommodities["1000"]->tRows.m["成交價"] = {10000, 10100, 0, 16000};
    p->m_iCursor = 3;
    p->vDrawReadout();
    EXPECT_EQ("  101.00", sReadText(x0() + 5 * (F() / 2), 0, 8, F(), 12));
}

TEST_F(CursorTest, KeysStopAtTheNewestBarAndTheDaysEnd) {
    auto p = pWhole(0, 18);  // bars 0 to 4
    p->m_iCursor = 4;
    // Emptied so that the check after the key sees only what that key caused.
    m_log.m_v.clear();
    p->vMoveCursor(KEY_RIGHT);
    EXPECT_EQ(4, p->m_iCursor);
    EXPECT_TRUE(m_log.m_v.empty());  // nothing drawn
    p->vMoveCursor(KEY_HOME);
    EXPECT_EQ(0, p->m_iCursor);
    p->vMoveCursor(KEY_END);
    EXPECT_EQ(4, p->m_iCursor);
    // 300 rows would reach past bar 54, yet KEY_END stops there: 54 * 5 = 270 minutes is the end
    // of the day.
    auto q = pWhole(0, 300);
    q->vMoveCursor(KEY_END);
    EXPECT_EQ(54, q->m_iCursor);
    q->vMoveCursor(KEY_RIGHT);
    EXPECT_EQ(54, q->m_iCursor);
    q->vMoveCursor(KEY_LEFT);
    EXPECT_EQ(53, q->m_iCursor);
}

TEST_F(CursorTest, TheVolumeIsTheBarsIncrease) {
    auto p = pWhole(0, 13);
    std::vector<int32_t>& v = m_feed.m_mCommodities["1000"]->tRows.m["成交量"];
    // The square makes every bar's increase different. Bar 2 gives 10100 - 5025 = 5075, shown as
    // 5.075, and bar 3 gives 12144 - 10100 = 2044, shown as 2.044.
    for (int i = 0; i < 13; ++i) v[static_cast<size_t>(i)] = 1000 * i + i * i;
    const int x3 = x0() + 5 * (F() / 2) + 23 * (F() / 2) + 18 * (F() / 2);
    auto sVolume = [&](int c) {
        p->m_iCursor = c;
        p->vDrawReadout();
        // The source mark stands over the cell's first (blank) column.
        return sReadText(x3 + F() / 2, 0, 8, F(), 15);
    };
    char sz[16];
    std::snprintf(sz, sizeof sz, "%5d.%03d", (v[10] - v[5]) / 1000, (v[10] - v[5]) % 1000);
    // The buffer holds nine characters, but the first is skipped because the read starts one
    // half-width into the cell.
    EXPECT_EQ(sz + 1, sVolume(2));
    std::snprintf(sz, sizeof sz, "%5d.%03d", (v[12] - v[10]) / 1000, (v[12] - v[10]) % 1000);
    EXPECT_EQ(sz + 1, sVolume(3));  // the bar in progress: row 12 against row 10
}

TEST_F(CursorTest, AStocksOnlyEnergyBelowOneWritesNothing) {
    rMain({10000, 10000});
    rSecond("1010", {10000, 10000}, 10000);
    T_Rows& ord = m_feed.rStream("委買賣");
    ord.m["股票委託買進數量"] = {10, 10};
    ord.m["股票委託賣出數量"] = {500, 500};
    m_feed.rStream("成交統計").m["股票成交量"] = {50, 50};
    auto p = pOpen(0);
    p->m_iLowerPanel = 1;
    const int y = p->m_iBand4Bottom + 6;
    vSetFillStyle(1, 3);
    // A bar is laid where the read-out would stand. On an empty surface, clearing the area or
    // writing blanks would go unnoticed.
    vDrawBar(0, y, iGetScreenWidth() - 13 * F(), y + 16);
    const std::vector<uint8_t> before = vSurface();
    p->vDrawPanelReadout(0);
    EXPECT_EQ(before, vSurface());
}

TEST_F(CursorTest, FiveMinuteBreadthInABarInProgressComesFromTheLastElement) {
    auto p = pWhole(0, 10);
    p->m_vBreadth.clear();
    // The first count is 100 + i, so the text tells which element was read. Minute 7 lies in the
    // unfinished bar from 5 to 10 and takes the last element, 109, while minute 5 closes its own
    // bar and gives 105.
    for (int i = 0; i < 10; ++i) p->m_vBreadth.push_back({32400 + 60 * i, 100 + i, 200 + i, 50 + i});
    p->m_iLowerPanel = 8;
    const int xB = 4 * F() + 6 * p->m_iTitleFontSize + 3, y = p->m_iBand4Bottom + 6;
    p->vDrawPanelReadout(7);
    EXPECT_EQ("109", sReadText(xB, y, 3, p->m_iTitleFontSize, 12));
    p->vDrawPanelReadout(5);
    EXPECT_EQ("105", sReadText(xB, y, 3, p->m_iTitleFontSize, 12));
}

TEST_F(CursorTest, TwoCursorDrawsLeaveTheSurfaceAsItWas) {
    auto p = pWhole(0, 18);
    p->vDrawScreenFrame();
    p->vRefresh();
    for (int iPanel : {0, 3}) {
        p->m_iLowerPanel = iPanel;
        p->m_iCursor = 2;
        p->vDrawReadout();
        const std::vector<uint8_t> before = vSurface();
        p->vDrawCursor();
        // Proves that the first draw changed something; otherwise two draws doing nothing would
        // pass as a clean toggle.
        EXPECT_NE(before, vSurface());
        p->vDrawCursor();
        std::vector<uint8_t> after = vSurface();
        // The read-out row is redrawn, not toggled: compare below it.
        const size_t uRow = before.size() / static_cast<size_t>(m_pScreen->m_nHeight);
        // Bytes per pixel line times the font height, which skips the read-out row at the top.
        const size_t uSkip = uRow * static_cast<size_t>(F());
        EXPECT_TRUE(std::equal(before.begin() + static_cast<std::ptrdiff_t>(uSkip), before.end(),
                               after.begin() + static_cast<std::ptrdiff_t>(uSkip)))
            << iPanel;
    }
}

TEST_F(CursorTest, ACursorOutOfRangeDrawsNothing) {
    auto p = pWhole(0, 18);
    // 18 rows give bars 0 to 4, and 55 is also one past the last bar of a full day, 54.
    p->m_iCursor = 55;
    const std::vector<uint8_t> before = vSurface();
    p->vDrawCursor();
    p->vDrawReadout();
    EXPECT_EQ(before, vSurface());
    EXPECT_TRUE(m_log.m_v.empty());
}
