// The reversal charts and their trend lines: the short and long trend lines
// against the mean of four TA-Lib averages, their warm-up, the panel's '/'
// cycle and row texts; the tower percent chart's moved triggers; the
// three-sun states against TA-Lib's three-bar extremes shifted by one bar,
// with the incremental compute; the new three-price bricks from hand tables.
#include "chart/indicators/ReversalCharts.h"

#include "support/IndicatorFixture.h"
#include "support/ChartTestScreen.h"
#include "support/FakeTekDoc.h"

#include "chart/framework/ChartArgs.h"
#include "chart/framework/SeriesAverages.h"
#include "shell/IniRef.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using indicatortest::tReadOracle;
using indicatortest::vExpectTwin;
using indicatortest::vFixtureBars;

// A test adds records with vBar, stores arguments with vArgs, builds the chart and then computes
// or draws it. Arguments have to be stored before the chart is constructed, since it reads them
// there.
class Reversal : public C_ChartScreenTest {
protected:
    // The parameter order is close, open, high, low. The date comes from the record count, one day
    // per bar at 12 hours past the day's start, so clearing the records starts again at day 20000.
    void vBar(float fClose, float fOpen, float fHigh, float fLow) {
        m_oDoc.m_vRecords.push_back(
            tBar(86400 * (20000 + static_cast<int>(m_oDoc.m_vRecords.size())) + 43200, fClose, fOpen, fHigh, fLow, 100));
    }
    // The order matters: the range needs computed series, the scale needs the range, and the lines
    // need the scale. Later calls of iValueToYRounded use the scale left here. The width of kAreaW
    // - 2 ends at column kAreaW - 3, the limit used in the pixel counts.
    void vDraw(C_TEKCHART& c, int iFirst, int iCount) {
        vClearArea();
        c.vCompute(0);
        c.vRecalcRange(iFirst, iCount);
        c.vCalcScale(kAreaW - 2, kAreaH - 2);
        c.vDrawLines();
    }
    // The key is the prefix followed by the chart's own name, so the name must match the chart
    // that is built next.
    void vArgs(const char* pszChart, const char* pszText) {
        bIniSetValue(C_IniKey(m_tSection, (std::string("參數 ") + pszChart).c_str()), pszText);
    }
    std::string sRow(C_TEKCHART& c, int iRow) {
        char sz[40];
        c.pArgs()->vRowText(iRow, sz, sizeof sz);
        return sz;
    }
    C_IniRef m_oRef{nullptr};
    T_IniSectionRef m_tSection{m_oRef, ::testing::UnitTest::GetInstance()->current_test_info()->name()};
    C_FakeTekDoc m_oDoc{oTestCommodity(1)};
};

// ---- the trend lines ----------------------------------------------------------

TEST_F(Reversal, TrendLinesAreTheMeanOfFourTaLibAverages) {
    m_oDoc.m_vRecords = vFixtureBars();
    C_THREESUN c(&m_oDoc, m_tSection);
    // Both default periods must be the trend line codes; otherwise the comparison below would run
    // against ordinary averages.
    ASSERT_EQ(c.pArgs()->iGetPeriod(0), kShortTrendLine);
    ASSERT_EQ(c.pArgs()->iGetPeriod(1), kLongTrendLine);
    c.vCompute(0);
    struct Case {
        int iLine;
        int aiPeriods[4];
        size_t uFrom;
    };
    // uFrom is the longest period less one, 13 - 1 = 12 and 89 - 1 = 88: the first bar at which
    // all four averages have a full window.
    for (const Case& k : {Case{0, {3, 5, 8, 13}, 12}, Case{1, {21, 34, 55, 89}, 88}}) {
        SCOPED_TRACE(k.iLine);
        std::vector<double> vMean(300, 0);
        for (int p : k.aiPeriods) {
            const std::vector<double> v = tReadOracle("talib_sma_close_" + std::to_string(p)).rFirst();
            for (size_t i = 0; i < v.size(); ++i) vMean[i] += v[i] / 4;
        }
        vExpectTwin(c.rSeries(k.iLine), vMean, k.uFrom);
    }
}

TEST_F(Reversal, FewerThanThirteenRecordsStillGiveOneValueEach) {
    const float closes[] = {10, 12, 11, 15, 14, 13, 16};
    for (float f : closes) vBar(f, f, f, f);
    C_THREESUN c(&m_oDoc, m_tSection);
    c.vCompute(0);
    const std::vector<float>& v = c.rSeries(0);
    ASSERT_EQ(v.size(), 7u);
    // Each component is a running mean while it has fewer bars than its period.
    auto mean = [&](int k, int n) {
        double d = 0;
        // The window is cut at record 0. For k = 3 a period of 3 takes bars 1 to 3, while a period
        // of 8 takes the four bars 0 to 3.
        const int m = std::min(n, k + 1);
        for (int j = k - m + 1; j <= k; ++j) d += closes[j];
        return d / m;
    };
    for (int k = 0; k < 7; ++k) {
        // At k = 3 the 3-bar mean is 38 / 3 = 12.667 and the other three are 48 / 4 = 12, which
        // gives (12.667 + 36) / 4 = 12.167.
        const double want = (mean(k, 3) + mean(k, 5) + mean(k, 8) + mean(k, 13)) / 4;
        EXPECT_NEAR(v[static_cast<size_t>(k)], want, 1e-4) << k;
        EXPECT_NE(v[static_cast<size_t>(k)], kNoValue);
    }
    EXPECT_EQ(c.rSeries(1).size(), 7u) << "the long line too";
}

TEST_F(Reversal, TrendCodesOnlyOnTheReversalCharts) {
    // The same stored lines on the tower percent chart and on a chart that
    // knows no trend lines: a code is no period there and gives no line.
    for (int i = 0; i < 30; ++i) vBar(10.0f + (i % 4), 10, 14, 9);
    // One line with the code -2 in colour 14; the last 1 is the chart's percent, not part of the
    // line.
    vArgs("寶塔％", "$ 1 -2 14 0 1 1");
    C_TOWER1p t(&m_oDoc, m_tSection);
    t.vCompute(0);
    EXPECT_NE(t.rSeries(0).back(), kNoValue);
    // The closes run from 10 to 13, so an average of them must lie above 9; a code taken as a
    // number would not get there.
    EXPECT_GT(t.rSeries(0).back(), 9);
    // The first line keeps an ordinary period of 1, and the second holds the code that this chart
    // must leave without values.
    vArgs("CLOSE", "$ 2 1 14 0 1 -1 10 0 1");
    C_CLOSE o(&m_oDoc, m_tSection);
    o.vCompute(0);
    EXPECT_EQ(o.rSeries(1).back(), kNoValue);
}

TEST_F(Reversal, SlashCyclesBetweenPeriodsAndTrendLines) {
    EXPECT_TRUE(bSwitchesTrendLines("三陽線"));
    EXPECT_TRUE(bSwitchesTrendLines("日燭線"));
    for (const char* p : {"寶塔修", "寶塔％", "新三價", "寶塔", "K"}) EXPECT_FALSE(bSwitchesTrendLines(p)) << p;
    struct Case {
        int iRow;
        int iBack;  // the period after -1
    };
    // A plain period goes to -2, then -1, then to a period that belongs to the row, not to the one
    // it had. Row 0 therefore runs 65, -2, -1, 5.
    for (const Case k : {Case{0, 5}, Case{1, 22}, Case{2, 65}, Case{3, 130}}) {
        SCOPED_TRACE(k.iRow);
        C_TREND_ARGS a(4, {-1, -2, 65, 130, 260, 432});
        a.vSetPeriod(k.iRow, 65);
        std::vector<int> seen;
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(bCycleTrendLine(a, k.iRow));
            seen.push_back(a.iGetPeriod(k.iRow));
        }
        EXPECT_EQ(seen, (std::vector<int>{-2, -1, k.iBack}));
    }
    // One line and one extra value: row 0 is the line, and row 1 is the extra with its percent
    // format. The refused call must leave that extra at 1.
    C_TREND_ARGS a(1, {5}, 1, 1, "%4d%%");
    EXPECT_FALSE(bCycleTrendLine(a, 1)) << "an extra row is no line";
    EXPECT_EQ(a.iGetExtra(0), 1);
    // -3 is negative like the trend line codes but is neither -1 nor -2, so the cycle returns
    // false and leaves it alone.
    a.vSetPeriod(0, -3);
    EXPECT_FALSE(bCycleTrendLine(a, 0)) << "another chart's code stays";
    EXPECT_EQ(a.iGetPeriod(0), -3);
}

TEST_F(Reversal, RowTextsNameTheTrendLinesNeverTheExtras) {
    vArgs("寶塔％", "$ 3 -1 14 0 1 -2 10 0 1 24 11 0 1 -1 * 1 2");
    C_TOWER1p t(&m_oDoc, m_tSection);
    ASSERT_EQ(t.pArgs()->iGetRowCount(), 4);
    EXPECT_EQ(sRow(t, 0), "短多空");
    EXPECT_EQ(sRow(t, 1), "長多空");
    EXPECT_EQ(sRow(t, 2), "  24EMA");
    EXPECT_EQ(sRow(t, 3), "  -1%") << "an extra value of -1 is a percent";
    C_THREESUN s(&m_oDoc, m_tSection);
    EXPECT_EQ(sRow(s, 0), "短多空");
    EXPECT_EQ(sRow(s, 1), "長多空");
    // Built without a stored text: its first line defaults to an ordinary period of 5, not to a
    // trend line code.
    C_HL h(&m_oDoc, m_tSection);
    EXPECT_EQ(sRow(h, 0), "   5 MA");
    vArgs("寶塔", "$ 3 -1 14 0 1 -2 10 0 1 24 11 0 1");
    C_TOWER w(&m_oDoc, m_tSection);
    ASSERT_EQ(w.pArgs()->iGetRowCount(), 3);
    EXPECT_EQ(sRow(w, 0), "短多空");
    EXPECT_EQ(sRow(w, 1), "長多空");
    EXPECT_EQ(sRow(w, 2), "  24 MA");
}

// ---- 寶塔％ ----------------------------------------------------------------------

TEST_F(Reversal, TowerPercentZeroDrawsTheTower) {
    m_oDoc.m_vRecords = vFixtureBars();
    // Blocks only: no lines.
    vArgs("寶塔％", "$ 0 0");
    vArgs("寶塔", "$ 0");
    C_TOWER1p p(&m_oDoc, m_tSection);
    C_TOWER t(&m_oDoc, m_tSection);
    std::vector<uint32_t> a, b;
    for (auto [pChart, pOut] : {std::pair<C_TEKCHART*, std::vector<uint32_t>*>{&p, &a}, {&t, &b}}) {
        // Each picture is copied out before the next chart is drawn, since vDraw clears the same
        // area. Both charts show the last 60 bars from 240, so the blocks have the same history
        // and scale.
        vDraw(*pChart, 240, 60);
        for (int y = 0; y < kAreaH; ++y)
            for (int x = 0; x < kAreaW; ++x) pOut->push_back(dwAt(kAreaX + x, kAreaY + y));
    }
    EXPECT_TRUE(a == b);
}

TEST_F(Reversal, TowerPercentMovesTheTriggers) {
    // Percent 1: after the red block 100 -> 110, PL = 101 and PH = 108.9.
    // A turn down clears the previous block's extent in the new slot and
    // outlines it in red, so its bottom edge shows at the row of 100.
    struct Case {
        int iPercent;
        float fNext;
        bool bTurn;
    };
    // PL is 100 * 1.01 and PH is 110 * 0.99. A close of 108.8 is below PH but the rise goes on,
    // because a turn down needs a close under PL. 100.5 is under 101 and turns; at 0 percent the
    // trigger is 100 itself and the same close does not.
    for (const Case k : {Case{1, 109, false}, Case{1, 108.8f, false}, Case{1, 100.5f, true}, Case{0, 100.5f, false}}) {
        SCOPED_TRACE(std::to_string(k.iPercent) + "% then " + std::to_string(k.fNext));
        m_oDoc.m_vRecords.clear();
        for (float c : {100.0f, 100.0f, 110.0f, k.fNext}) vBar(c, c, 111, 99);
        // No lines are stored, so pixels of colours 12 and 3 can come from the blocks alone.
        vArgs("寶塔％", ("$ 0 " + std::to_string(k.iPercent)).c_str());
        C_TOWER1p t(&m_oDoc, m_tSection);
        EXPECT_FLOAT_EQ(t.fBand(), k.iPercent / 100.0f);
        vDraw(t, 0, 4);
        const int w = (kAreaW - 1) / 4;
        const int y100 = t.iValueToYRounded(100), yNext = t.iValueToYRounded(k.fNext);
        // The fourth bar has slot 3. The count keeps a few columns inside it, so that the side
        // edges and the neighbouring block are left out.
        EXPECT_EQ(iCountArea(3 * w + 3, y100, 3 * w + w - 4, y100, 12) > 0, k.bTurn);
        if (k.bTurn) {
            // This point lies between 100 and 100.5: inside the old block's extent but below the
            // new close. It must be background, since the falling block ends at 100.5.
            EXPECT_TRUE(bIs(3 * w + w / 2, (y100 + yNext) / 2, 0)) << "the cleared overlap";
        } else {
            // Still rising: the new block is a red outline from 110 to the close.
            EXPECT_GT(iCountArea(3 * w + 3, yNext, 3 * w + w - 4, yNext, 12), 0);
            EXPECT_EQ(iCountArea(3 * w, 0, 4 * w - 1, kAreaH - 3, 3), 0);
        }
    }
}

TEST_F(Reversal, TowerPercentOfAHundredMakesEveryBarRed) {
    for (float c : {100.0f, 90.0f, 80.0f, 70.0f, 60.0f}) vBar(c, c, 101, 59);
    // One average of period 6 in colour 14, then the percent of 100. The line's colour is neither
    // of the two counted below.
    vArgs("寶塔％", "$ 1 6 14 0 1 100");
    C_TOWER1p t(&m_oDoc, m_tSection);
    vDraw(t, 0, 5);
    EXPECT_EQ(iCountArea(0, 0, kAreaW - 3, kAreaH - 3, 3), 0) << "no falling block";
    // Shows that blocks were drawn at all; on an empty area the count of zero above would hold
    // too.
    EXPECT_GT(iCountArea(0, 0, kAreaW - 3, kAreaH - 3, 12), 100);
}

// ---- 三陽線 and 寶塔修 ----------------------------------------------------------------

TEST_F(Reversal, ThreeSunStatesAgainstTheShiftedThreeBarExtremes) {
    m_oDoc.m_vRecords = vFixtureBars();
    const auto& R = m_oDoc.m_vRecords;
    const std::vector<double> vMax = tReadOracle("talib_max_high_3").rFirst();
    const std::vector<double> vMin = tReadOracle("talib_min_low_3").rFirst();
    std::vector<int> want;
    // The first record has no predecessor, so its own candle decides: 4 for a close above the
    // open, 3 otherwise, an unchanged one included.
    int s = R[0].fClose > R[0].fOpen ? 4 : 3;
    want.push_back(s);
    for (size_t k = 1; k < R.size(); ++k) {
        double H, L;
        if (k >= 3) {
            // The oracle's value at k - 1 covers bars k - 3 to k - 1, so bar k is not compared
            // with its own high or low. Its first full window ends at index 2, which is why
            // records 1 and 2 are worked out by hand.
            H = vMax[k - 1];
            L = vMin[k - 1];
        } else {
            H = R[0].fHigh;
            L = R[0].fLow;
            if (k == 2) H = std::max<double>(H, R[1].fHigh), L = std::min<double>(L, R[1].fLow);
        }
        // The oracle's prices are decimals, the records' floats: equal within 1e-4.
        const double c = R[k].fClose;
        if (c < L - 1e-4) s = 3;
        else if (c > H + 1e-4) s = 4;
        // s is carried over from the bar before: a close within the limits repeats the last state.
        want.push_back(s);
    }
    // Both charts derive their states through the same base, so one expected list serves the two
    // ids.
    for (int iId : {228, 76}) {
        SCOPED_TRACE(iId);
        std::unique_ptr<C_THREESUN_BARS> p;
        if (iId == 228) p = std::make_unique<C_THREESUN>(&m_oDoc, m_tSection);
        else p = std::make_unique<C_HL>(&m_oDoc, m_tSection);
        p->vCompute(0);
        ASSERT_EQ(p->rStates().size(), R.size());
        std::vector<int> got;
        for (const T_BarEntry& e : p->rStates()) got.push_back(e.iColour);
        EXPECT_EQ(got, want);
        EXPECT_FLOAT_EQ(p->rStates()[7].fHigh, R[7].fHigh);
        EXPECT_FLOAT_EQ(p->rStates()[7].fLow, R[7].fLow);
    }
}

TEST_F(Reversal, ThreeSunFirstRecordsAndEqualCloses) {
    struct Case {
        const char* pszWhat;
        std::vector<std::array<float, 4>> vBars;  // close, open, high, low
        std::vector<int> vWant;
    };
    // For record 2 the lower limit is min(9, 10.8) = 9: a close of 9.5 keeps state 4, and 8.5
    // turns it to 3. The last two cases close exactly at the limits of 11 and 9, where a
    // comparison with >= or <= would change the state.
    const Case cases[] = {
        {"an unchanged first candle is down", {{10, 10, 11, 9}}, {3}},
        {"a rising first candle is up", {{10.5f, 10, 11, 9}}, {4}},
        // Record 1 compares with record 0 only: above its high.
        {"record 1 against one predecessor", {{10, 10.5f, 11, 9}, {11.5f, 11, 12, 10}}, {3, 4}},
        // Record 2 against two: under record 1's low but not record 0's.
        {"record 2 against two predecessors", {{10.5f, 10, 11, 9}, {11.5f, 11, 12, 10.8f}, {9.5f, 10, 10, 9.5f}}, {4, 4, 4}},
        {"record 2 under both", {{10.5f, 10, 11, 9}, {11.5f, 11, 12, 10.8f}, {8.5f, 10, 10, 8}}, {4, 4, 3}},
        // Equal to the three-bar high or low keeps the state.
        {"a close at the high keeps", {{10, 10.5f, 11, 9}, {10, 10, 11, 9}, {10, 10, 11, 9}, {11, 10, 11, 9}}, {3, 3, 3, 3}},
        {"a close at the low keeps", {{10.5f, 10, 11, 9}, {10, 10, 11, 9}, {10, 10, 11, 9}, {9, 10, 11, 9}}, {4, 4, 4, 4}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.pszWhat);
        m_oDoc.m_vRecords.clear();
        for (const auto& b : k.vBars) vBar(b[0], b[1], b[2], b[3]);
        C_THREESUN c(&m_oDoc, m_tSection);
        c.vCompute(0);
        std::vector<int> got;
        for (const T_BarEntry& e : c.rStates()) got.push_back(e.iColour);
        EXPECT_EQ(got, k.vWant);
    }
}

TEST_F(Reversal, ThreeSunIncrementalComputeEqualsTheFullOne) {
    m_oDoc.m_vRecords = vFixtureBars();
    const std::vector<T_GRID_REC> vAll = m_oDoc.m_vRecords;
    C_THREESUN full(&m_oDoc, m_tSection);
    full.vCompute(0);
    // 1 leaves one record before the restart and 299 recomputes just the last bar. Halved for the
    // second recompute, the starts become 0, 75 and 149.
    for (int iFrom : {1, 150, 299}) {
        SCOPED_TRACE(iFrom);
        C_THREESUN part(&m_oDoc, m_tSection);
        // The chart first sees iFrom records and then the full list, as if the rest had arrived
        // later. The restart has to take the state of bar iFrom - 1 from its own entries.
        m_oDoc.m_vRecords.assign(vAll.begin(), vAll.begin() + iFrom);
        part.vCompute(0);
        m_oDoc.m_vRecords = vAll;
        part.vCompute(iFrom);
        EXPECT_EQ(part.rStates(), full.rStates());
        // A recompute from the middle of the entries cuts them back first.
        part.vCompute(iFrom / 2);
        EXPECT_EQ(part.rStates(), full.rStates());
    }
}

TEST_F(Reversal, ThreeSunBarsAreSolidInTheStateColour) {
    // The close of 8 falls below 10, the lowest low of bars 1 to 3, and turns the state to 3. The
    // close of 7 only equals bar 4's low of 7, so it keeps that state.
    for (float c : {10.0f, 11.0f, 12.0f, 13.0f, 8.0f, 7.0f}) vBar(c, c - 0.5f, c + 0.5f, c - 1);
    C_THREESUN c(&m_oDoc, m_tSection);
    vDraw(c, 0, 6);
    const int w = (kAreaW - 1) / 6;
    const int iState[6] = {4, 4, 4, 4, 3, 3};
    for (int k = 0; k < 6; ++k) {
        const T_GRID_REC& r = m_oDoc.m_vRecords[static_cast<size_t>(k)];
        const int yTop = c.iValueToYRounded(r.fHigh) + 1, yBottom = c.iValueToYRounded(r.fLow) - 1;
        // One column inside the body is counted from high to low, so an outline alone would not
        // pass. Asking for more than half leaves room for average lines crossing the bar.
        EXPECT_GT(iCountArea(k * w + 3, yTop, k * w + 3, yBottom, iState[k]), (yBottom - yTop) / 2) << k;
    }
}

// ---- 新三價 ----------------------------------------------------------------------

TEST_F(Reversal, NewThreePriceBricksFromTheHandTable) {
    struct Bar {
        float c, o, h, l;
    };
    // close, open, high, low; then the entry each bar gets.
    const Bar bars[] = {
        {11, 10, 11.5f, 9.5f},     // 0: the first brick open -> close, rising
        {12, 11, 12.5f, 10.5f},    // 1: >= the queue's high 11: from bar 0's high 11.5
        {11.8f, 12, 12.2f, 11.5f}, // 2: inside 10..12.5: flat at 11.8
        {12, 11.9f, 12.6f, 11.8f}, // 3: exactly the queue's high 12 adds a brick (>=) from bar 2's high 12.2
        {13, 12.5f, 13.2f, 12.4f}, // 4: the fourth brick drops the first
        {11.5f, 13, 13, 11.4f},    // 5: = the queue's low 11.5 reverses (<=) from bar 4's open 12.5
        {12.4f, 11.6f, 12.5f, 11.5f}, // 6: inside 11.5..12.5 of the reversal brick alone
        {12.5f, 12.4f, 12.6f, 12.3f}, // 7: >= that brick's high: reverses up from bar 6's open
    };
    // Each entry is low, high, colour. After bar 4 the first brick has left the queue, so its low
    // is 11.5 and not 10; with 10 still in it, bar 5's close of 11.5 would give a flat entry. Flat
    // entries have equal low and high, keep the run's colour and do not move the queue's limits.
    const T_BarEntry want[] = {
        {10, 11, 12},      {11.5f, 12, 12},  {11.8f, 11.8f, 12}, {12, 12.2f, 12},
        {12.6f, 13, 12},   {11.5f, 12.5f, 3}, {12.4f, 12.4f, 3},  {11.6f, 12.5f, 12},
    };
    for (const Bar& b : bars) vBar(b.c, b.o, b.h, b.l);
    C_NP3 c(&m_oDoc, m_tSection);
    EXPECT_EQ(c.iChartId(), 75);
    c.vCompute(0);
    // Every bar gets an entry, flat ones included, so the index of a brick is the index of its
    // record. The size is asserted first because the loop reads both lists by index.
    ASSERT_EQ(c.rBricks().size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(c.rBricks()[i].fLow, want[i].fLow);
        EXPECT_FLOAT_EQ(c.rBricks()[i].fHigh, want[i].fHigh);
        EXPECT_EQ(c.rBricks()[i].iColour, want[i].iColour);
    }
}

TEST_F(Reversal, NewThreePriceFirstBrickAndFallingRun) {
    struct Case {
        const char* pszWhat;
        std::vector<std::array<float, 4>> vBars;
        std::vector<T_BarEntry> vWant;
    };
    // In the second case the brick runs from bar 0's low 8.8 to the close 8.9, upwards in price
    // yet coloured as a fall. In the third the close of 10 equals the queue's high and reverses
    // from bar 0's open, also 10, which leaves a brick without height in the rising colour.
    const Case cases[] = {
        {"an unchanged first bar starts falling", {{10, 10, 10.5f, 9.5f}}, {{10, 10, 3}}},
        {"a falling brick runs from the previous low, stored low first",
         {{9, 10, 10.2f, 8.8f}, {8.9f, 9, 9.1f, 8.5f}},
         {{9, 10, 3}, {8.8f, 8.9f, 3}}},
        {"a falling run reverses at the queue's high",
         {{9, 10, 10.2f, 8.8f}, {10, 9.2f, 10.1f, 9.1f}},
         {{9, 10, 3}, {10, 10, 12}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.pszWhat);
        m_oDoc.m_vRecords.clear();
        for (const auto& b : k.vBars) vBar(b[0], b[1], b[2], b[3]);
        C_NP3 c(&m_oDoc, m_tSection);
        c.vCompute(0);
        EXPECT_EQ(c.rBricks(), k.vWant);
    }
}

TEST_F(Reversal, NewThreePriceLaterStartBeginsANewRun) {
    for (float f : {10.0f, 11.0f, 12.0f, 13.0f}) vBar(f, f - 0.5f, f + 0.2f, f - 0.7f);
    C_NP3 c(&m_oDoc, m_tSection);
    c.vCompute(0);
    const std::vector<T_BarEntry> vBefore = c.rBricks();
    vBar(12.9f, 13.2f, 13.3f, 12.8f);
    // A start at 4 does not rebuild the queue from the earlier bricks. Continued from them, 12.9
    // would lie inside 10.2..13 and give a flat entry in colour 12; here the bar opens a run of
    // its own and falls from 13.2.
    c.vCompute(4);
    ASSERT_EQ(c.rBricks().size(), 5u);
    EXPECT_TRUE(std::equal(vBefore.begin(), vBefore.end(), c.rBricks().begin())) << "the entries before stay";
    EXPECT_EQ(c.rBricks()[4], (T_BarEntry{12.9f, 13.2f, 3})) << "its own open to its close";
    // The averages are the plain record averages of the close.
    EXPECT_NEAR(c.rSeries(0)[4], (11 + 12 + 13 + 12.9 + 10) / 5, 1e-4);
}

TEST_F(Reversal, NewThreePriceDrawsHollowRisesAndSolidFalls) {
    for (float f : {10.0f, 11.0f, 12.0f, 13.0f, 9.0f}) vBar(f, f - 0.5f, f + 0.2f, f - 0.7f);
    // Without average lines, nothing but the bricks can colour the pixels tested below.
    vArgs("新三價", "$ 0");
    C_NP3 c(&m_oDoc, m_tSection);
    vDraw(c, 0, 5);
    const int w = (kAreaW - 1) / 5;
    // The row halfway between a brick's low and high, away from its top and bottom edges, so that
    // the pixel there tells a filled brick from an outlined one.
    auto mid = [&](int k) {
        const T_BarEntry& e = c.rBricks()[static_cast<size_t>(k)];
        return (c.iValueToYRounded(e.fLow) + c.iValueToYRounded(e.fHigh)) / 2;
    };
    EXPECT_TRUE(bIs(w / 2, mid(0), 12)) << "the first brick solid";
    EXPECT_TRUE(bIs(w + w / 2, mid(1), 0)) << "a later rising brick hollow";
    // The close of 9 is under the queue's low of 10.2, so bar 4 reverses and its brick runs from
    // bar 3's open 12.5 down to 9.
    EXPECT_TRUE(bIs(4 * w + w / 2, mid(4), 3)) << "a falling brick solid";
}

}  // namespace
