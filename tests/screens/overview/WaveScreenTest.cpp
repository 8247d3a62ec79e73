// Screen 150, the wave analysis chart: the series and bars of the market
// statistics, the derived figures, the layout and texts, the state file,
// the market choice, keys and the back-fill timer.
#include "support/TypedCodeFakes.h"
#include "support/TypedCodeCases.h"
#include "support/TickTestFixture.h"
#include "support/ScreenLoopFakes.h"

#include "foundation/KeyCode.h"
#include "foundation/SmallHelpers.h"
#include "frame/MarketStatsSetting.h"
#include "frame/ScreenFrame.h"
#include "screens/overview/WaveScreen.h"
#include "support/FakeMarketDetail.h"

#include <array>
#include <fstream>

using namespace ticktest;
using namespace N_Overview;

namespace {

using T_Values = N_TestSupport::T_MarketValues;
using N_TestSupport::T_FakeMarket;

// The feed is built from m_m by reference, so m_m has to be declared before it. Tests fill
// m_m.vTicks with rows, and the data object or screen then reads them when it opens or loads. Each
// test starts with no rows.
class WaveTest : public C_TickScreenTest {
protected:
    void SetUp() override {
        vOpen("1024x768", 16);
        vResetWaveProcessFlags();
    }
    // n rows iStep seconds apart from 09:00; the index 7000.00 + i.
    void vRows(int n, int iStep) {
        // Rows are appended, not replaced, so a test that wants a second set has to clear vTicks
        // first.
        for (int i = 0; i < n; ++i) {
            T_Values v{};
            // Seconds since midnight: 9 * 3600 = 32400 is 09:00, and row 60 at 5 seconds a row is
            // 32700, or 09:05.
            v[MI_TIME] = 9 * 3600 + i * iStep;
            // The index is held in hundredths, so 700000 is 7000.00 and each row adds 0.01.
            v[MI_INDEX] = 700000 + i;
            m_m.vTicks.push_back(v);
        }
    }
    // A missing file gives an empty string, so comparing with a one-byte string also proves that
    // the file was written.
    std::string sStateBytes() const {
        std::ifstream f(m_sRoot + "/SYSTEM/RT_WAVE.DAT", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    T_FakeMarket m_m;
    N_TestSupport::C_FakeMarketFeed m_feed{m_m};
};

TEST_F(WaveTest, RowsPerBarFollowTheFirstTwoTimesAndCapTheRowsRead) {
    // A bar covers 300 seconds: 300 / 15 = 20 rows, 300 / 5 = 60 and 300 / 10 = 30. The last two
    // cases show 30 rows a bar as well, the value used when the first two times give no usable
    // interval. The read stops at bar 54: 54 * 20 + 1 = 1081 rows, plus the latest row again,
    // makes 1082.
    struct Row {
        int iStep, nRows, iTicksPerBar, iCount, iLastBar;
        bool bZeroFirst;
    } kRows[] = {
        {15, 2000, 20, 1082, 54, false},  // 1081 rows read and the latest once more
        {5, 5000, 60, 3242, 54, false},   // 3241 rows read
        {10, 100, 30, 101, 4, false},
        {7, 100, 30, 101, 4, false},      // another interval
        {5, 100, 30, 101, 4, true},       // a first row at time 0
    };
    for (const Row& r : kRows) {
        SCOPED_TRACE(testing::Message() << r.iStep << " s, " << r.nRows << " rows");
        m_m.vTicks.clear();
        vRows(r.nRows, r.iStep);
        // Only the first time is spoilt; the later rows keep their 5-second steps, yet the result
        // is 30 rows a bar and not 60.
        if (r.bZeroFirst) m_m.vTicks[0][MI_TIME] = 0;
        C_WaveMarketData d;
        ASSERT_EQ(1, d.iOpen("M_010300"));
        EXPECT_EQ(r.iTicksPerBar, d.m_iTicksPerBar);
        d.vLoadAll();
        EXPECT_EQ(r.iCount, d.m_iCount);
        EXPECT_EQ(r.iLastBar, d.iLastBar());
    }
}

TEST_F(WaveTest, FiveMinuteIncrementsCarryTheLastKnownValueOverAZeroRow) {
    C_WaveMarketData d;
    d.m_iTicksPerBar = 2;
    std::vector<int32_t> v = {100, 150, 0, 230};
    d.vToFiveMinuteIncrements(v);
    // 150 - 100 = 50. The zero row gives 0 and does not become the new base, so the last element
    // is 230 - 150 = 80 and not 230. Neighbouring elements are subtracted even with two ticks a
    // bar set.
    EXPECT_EQ((std::vector<int32_t>{100, 50, 0, 80}), v);
}

TEST_F(WaveTest, StatisticsKeepImplausibleBarsOutOfTheRangeButAverageThem) {
    // 301 rows are numbered 0 to 300, and row 300 alone opens bar 5.
    vRows(60 * 5 + 1, 5);  // 60 rows a bar, bars 0..5
    auto setBar = [&](int k, E_MarketItem e, int32_t v) {
        // The upper limit is cut to the number of rows because bar 5 has one row, not 60. The
        // values written are running totals of the day, so a bar's own share is the difference
        // from the bar before.
        for (int i = k * 60; i < std::min(k * 60 + 60, static_cast<int>(m_m.vTicks.size())); ++i) m_m.vTicks[static_cast<size_t>(i)][e] = v;
    };
    setBar(2, MI_INDEX, 300000);  // below half the reference: out of the range
    setBar(3, MI_BUY_VOLUME, 1200);
    setBar(4, MI_BUY_VOLUME, 1700);
    setBar(3, MI_BUY_COUNT, 400);
    setBar(4, MI_BUY_COUNT, 600);
    setBar(5, MI_BUY_VOLUME, 2000);
    setBar(5, MI_BUY_COUNT, 800);
    setBar(1, MI_SELL_VOLUME, 0);
    setBar(2, MI_SELL_VOLUME, 500);  // bar 1 has none: the increment is 0
    setBar(2, MI_SELL_COUNT, 10);
    C_WaveScreen s;
    ASSERT_TRUE(s.bInit(&m_nav));
    s.m_oData.vLoadAll();
    s.vComputeStatistics();
    // Bar 2 holds 300000, which would be the minimum if it were counted.
    EXPECT_EQ(700000, s.m_iIndexMin);
    EXPECT_EQ(700000 + 300, s.m_iIndexMax);  // the last row of the day (the appended latest)
    // Averages are in hundredths: (1700 - 1200) * 100 / (600 - 400) = 250, or 2.50 lots an order.
    // The first subscript is 0 for buying and 1 for selling, the second is the bar.
    EXPECT_EQ(250, s.m_aiAverage[0][4]);     // 500 lots on 200 orders
    EXPECT_EQ(150, s.m_aiAverage[0][5]);     // 300 / 200
    EXPECT_EQ(0, s.m_aiAverage[1][2]);
    EXPECT_EQ(300, s.m_iAverageMax);         // 300 stays 300
    // The 500 is bar 4's 1700 - 1200. Bar 3's total of 1200 would be larger if it were taken as an
    // increment.
    EXPECT_EQ(500, s.m_iVolumeMax);          // bar 3 against bar 2's 0 counts nothing
}

// Each pass runs the trade-report notice step and shows the tracking
// systems' queued popups; a jump the popup window asks for comes before the
// key (ESC here).
TEST_F(WaveTest, TheLoopRunsNoticesAndPopupsAndTakesThePopupJump) {
    vRows(3, 5);
    C_WaveScreen s;
    ASSERT_TRUE(s.bInit(&m_nav));
    C_FakeScreenLoop loop(true);
    loop.m_iJumpOnTake = 1;
    // ESC by itself leads to screen 144, so the 145 returned below can only come from the popup's
    // jump.
    m_pHost->vPost(KEY_ESC);
    EXPECT_EQ(145, s.iRun());
    // One call of each shows that the loop ended in its first pass.
    EXPECT_EQ(1, loop.m_iPostponed);
    EXPECT_EQ(1, loop.m_iRoutines);
    EXPECT_EQ(1, loop.m_iShown);
}

TEST_F(WaveTest, AverageMaximumRoundsUpToAMultipleOfAHundred) {
    vRows(121, 5);
    // Rows 60 to 119 are bar 1 and row 120 alone is bar 2. The totals double from one to the
    // other, so bar 2's increments are 301 lots and 100 orders.
    for (int i = 60; i < 121; ++i) {
        m_m.vTicks[static_cast<size_t>(i)][MI_BUY_VOLUME] = i < 120 ? 301 : 602;
        m_m.vTicks[static_cast<size_t>(i)][MI_BUY_COUNT] = i < 120 ? 100 : 200;
    }
    for (int i = 0; i < 60; ++i) m_m.vTicks[static_cast<size_t>(i)][MI_BUY_VOLUME] = m_m.vTicks[static_cast<size_t>(i)][MI_BUY_COUNT] = 0;
    C_WaveScreen s;
    ASSERT_TRUE(s.bInit(&m_nav));
    s.m_oData.vLoadAll();
    s.vComputeStatistics();
    EXPECT_EQ(301, s.m_aiAverage[0][2]);  // 301 lots on 100 orders
    // 301 lies just above 300, so the scale goes up to the next multiple of 100.
    EXPECT_EQ(400, s.m_iAverageMax);
}

TEST_F(WaveTest, SourceSwitchReadsEverySeriesFromTheWholeMarket) {
    vRows(10, 5);
    C_WaveMarketData d;
    ASSERT_EQ(1, d.iOpen("M_010300"));
    EXPECT_EQ("M_010300/股", m_m.vOpened.back());
    // The flag has to be set before vLoadAll, which is where the series are read again from the
    // other source. The part after the slash in the opened name tells which source was used.
    d.m_bWholeMarket = true;
    d.vLoadAll();
    EXPECT_EQ("M_010300/全", m_m.vOpened.back());
    EXPECT_EQ(8u, d.m_mapSeries.size());
    EXPECT_STREQ("總成交量", C_WaveMarketData::pszSeriesName(MI_TRADE_VOLUME, true));
    EXPECT_STREQ("股票成交量", C_WaveMarketData::pszSeriesName(MI_TRADE_VOLUME, false));
}

TEST_F(WaveTest, LayoutPlacesTheBarsAndHourLines) {
    // No bInit is called: the bar positions can be asked for as soon as the screen is constructed.
    C_WaveScreen s;
    EXPECT_EQ(157, s.x0());
    EXPECT_EQ(14, s.iBarSpacing());
    // 157 + 54 * 14 = 913. An hour is twelve five-minute bars, so the hour lines stand 12 * 14 =
    // 168 pixels apart.
    EXPECT_EQ(913, s.xBar(54));
    const int kHours[5] = {157, 325, 493, 661, 829};
    for (int j = 0; j < 5; ++j) EXPECT_EQ(kHours[j], s.xBar(12 * j));
}

TEST_F(WaveTest, TablesShowTimeIndexChangeAmountsAndAverages) {
    // Row 3240 lies 3240 * 5 = 16200 seconds after 09:00, which is 13:30 and bar 54.
    vRows(60 * 54 + 1, 5);
    for (size_t i = 0; i < m_m.vTicks.size(); ++i) {
        T_Values& v = m_m.vTicks[i];
        v[MI_INDEX] = i == 0 ? 700000 : 712345;
        // The total grows by 123456 with each bar, so every five-minute amount is the same. The
        // fourth table line shows that amount for the cursor's bar, the fifth the sum since the
        // opening.
        v[MI_AMOUNT] = static_cast<int32_t>(123456 * (i / 60 + 1));
        v[MI_BUY_VOLUME] = static_cast<int32_t>(250 * (i / 60 + 1));
        v[MI_BUY_COUNT] = static_cast<int32_t>(100 * (i / 60 + 1));
    }
    C_WaveScreen s;
    ASSERT_TRUE(s.bInit(&m_nav));
    s.vDrawAll();
    s.vRefresh();
    EXPECT_EQ(54, s.m_iCursorBar);  // the cursor stands on the last bar
    const int F = 16, x = 80;
    EXPECT_EQ("13:30", sReadText(x, s.m_iUpperTableTop, 5, F, 15));
    EXPECT_EQ("7123.45", sReadText(x, s.m_iUpperTableTop + F, 7, F, 12));
    // The change is measured against the first row's index: 7123.45 - 7000.00.
    EXPECT_EQ("+123.45", sReadText(x, s.m_iUpperTableTop + 2 * F, 7, F, 12));
    EXPECT_EQ("123.456", sReadText(x, s.m_iUpperTableTop + 3 * F, 7, F, 15));
    EXPECT_EQ("2.50", sReadText(x, s.m_iLowerTableTop, 4, F, 12));
    s.vMoveCursor(KEY_HOME);
    EXPECT_EQ(0, s.m_iCursorBar);
    EXPECT_EQ("9:00", sReadText(x, s.m_iUpperTableTop, 4, F, 15));
    EXPECT_EQ("123.456", sReadText(x, s.m_iUpperTableTop + 4 * F, 7, F, 15));  // bar 0's amount
    s.vMoveCursor(KEY_RIGHT);
    s.vMoveCursor(KEY_RIGHT);
    // Three bars of 123.456 make 370.368.
    EXPECT_EQ("370.368", sReadText(x, s.m_iUpperTableTop + 4 * F, 7, F, 15));  // bars 0..2
    // END stops at the day's last bar.
    s.vMoveCursor(KEY_END);
    EXPECT_EQ(54, s.m_iCursorBar);
    s.vMoveCursor(KEY_RIGHT);
    EXPECT_EQ(54, s.m_iCursorBar);
}

TEST_F(WaveTest, CursorDrawnTwiceLeavesTheScreenAsItWas) {
    vRows(200, 5);
    C_WaveScreen s;
    ASSERT_TRUE(s.bInit(&m_nav));
    s.vDrawAll();
    s.vRefresh();
    // The cursor also writes the table's values, and toggling it off does not remove them. They
    // are cleared before both pictures so that only the cursor itself is compared.
    s.vClearTableValues();
    const auto before = vSurface();
    // Setting the field draws nothing; the next toggle draws the cursor at this bar and the one
    // after it takes it away.
    s.m_iCursorBar = 1;
    s.iToggleCursor();
    EXPECT_NE(before, vSurface());
    s.iToggleCursor();
    s.vClearTableValues();
    EXPECT_EQ(before, vSurface());
}

TEST_F(WaveTest, AverageScaleLabelsStepByAThird) {
    C_WaveScreen s;
    ASSERT_TRUE(s.bInit(&m_nav));
    vRows(10, 5);
    s.m_oData.vLoadAll();
    // Set after the load and just before drawing, so that the labels follow this maximum and not
    // one worked out from the rows.
    s.m_iAverageMax = 900;
    s.vDrawOrderGrid();
    const int F = 16, h = 8, q = 4, xl = s.xBar(54) + q + h - 1;
    for (int v = 0; v <= 900; v += 300) {
        // Subtracting h, half the font height, centres the text on its grid line. The labels are
        // whole lots: 300 hundredths read as 3, 900 as 9.
        const int y = iInterpolate(v, 900, 0, s.m_iAverageBandBottom - h, s.m_iLowerTop + h) - h;
        char sz[8];
        std::snprintf(sz, sizeof sz, "%3d", v / 100);
        EXPECT_EQ(sz, sReadText(xl, y, 3, F, 7));
    }
}

TEST_F(WaveTest, StateFileTheOtcMarketAndTheKeys) {
    vRows(10, 5);
    // This has to come before bInit, which takes the market from the current stock: key market 1
    // selects market 1 and opens the M_020300 data.
    m_nav.m_CurStock.tKey = tKey(1, 4000);
    C_WaveScreen s;
    ASSERT_TRUE(s.bInit(&m_nav));
    EXPECT_EQ(std::string("\x0F", 1), sStateBytes());  // missing: the default written at once
    EXPECT_EQ(1, s.m_iMarket);
    EXPECT_EQ("M_020300/股", m_m.vOpened.back());
    s.vDrawAll();
    EXPECT_EQ("櫃  檯  走  勢", sReadText(8, s.m_iUpperTop, 14, 16, 14));
    EXPECT_EQ(150, s.iHandleKey('L'));
    // A letter is stored as its place in the alphabet, L being the twelfth. The screen returns its
    // own number, 150, to be opened again with the new frame.
    EXPECT_EQ(12, s.m_cFrameCode);
    // A result of -1 means that the screen stays.
    EXPECT_EQ(-1, s.iHandleKey('Q'));
    EXPECT_EQ(-1, s.iHandleKey(KEY_F1 + 6));
    EXPECT_EQ(144, s.iHandleKey(KEY_ESC));
    EXPECT_EQ(148, s.iHandleKey(KEY_F1 + 5));
    EXPECT_EQ(101, s.iHandleKey(KEY_CLOSING));
    EXPECT_EQ(-1, s.iHandleKey(512 + 'B'));
    // The key above asks for a forced back-fill and does not leave the screen.
    EXPECT_EQ(1, m_m.iForced);
    // A double click on a chart switches the market.
    s.m_iMouseX = s.xBar(10);
    s.m_iMouseY = s.m_iUpperTop + 10;
    EXPECT_EQ(150, s.iHandleKey(MOUSE_LBUTTON_DBLCLK));
}

// Typed codes are the screens' shared entry: a typed stock opens its tick
// screen, a user-sector number opens no screen.
TEST_F(WaveTest, TypedCodesOpenTheTypedStocksTickScreenAndNothingElse) {
    typedtest::C_OneTypedStock codes("2317", 2317);
    vRows(10, 5);
    C_WaveScreen s;
    ASSERT_TRUE(s.bInit(&m_nav));
    for (const typedtest::T_TypedCase& c : typedtest::kTickScreenCases) {
        SCOPED_TRACE(c.pszTyped);
        // Saved because a case with wStockAfter 0 expects the current stock to stay as it was
        // before the typing.
        const uint16_t wBefore = m_nav.m_CurStock.tKey.wCode();
        EXPECT_EQ(c.iResult, typedtest::iTypeCode(*m_pHost, c.pszTyped, [&](int32_t k) { return s.iHandleKey(k); }));
        EXPECT_EQ(c.wStockAfter ? c.wStockAfter : wBefore, m_nav.m_CurStock.tKey.wCode());
    }
}

TEST_F(WaveTest, FirstBackFillComesAfterTwentyNineSecondsAndAHalf) {
    vRows(10, 5);
    C_WaveScreen s;
    ASSERT_TRUE(s.bInit(&m_nav));
    // Counted after bInit, so back-fills made while opening do not matter.
    const int iOpened = m_m.iBackFills;
    // 29699 ms is still too early; the one millisecond added below brings the total to 29700 and
    // starts exactly one back-fill.
    m_pHost->m_clock.m_dwTick += 29699;
    s.vPeriodicStep();
    EXPECT_EQ(iOpened, m_m.iBackFills);
    m_pHost->m_clock.m_dwTick += 1;
    s.vPeriodicStep();
    EXPECT_EQ(iOpened + 1, m_m.iBackFills);
}

TEST_F(WaveTest, SourceSettingIsSharedWithTheMarketTrendScreen) {
    // The stored setting is the reverse of the flag: 0 means the whole market, 1 the stocks only.
    // The constructor reads it, so the second value needs a new screen object.
    N_Frame::bWriteMarketStatsSetting(0);
    C_WaveScreen s;
    EXPECT_EQ(1, s.m_bWholeMarket);
    N_Frame::bWriteMarketStatsSetting(1);
    C_WaveScreen t;
    EXPECT_EQ(0, t.m_bWholeMarket);
}

}  // namespace
