// The tick chart's time axis: the three width modes, zoom, scroll and the
// cursor over a pane's master series; the folding and linear x scales; the
// y scales and their grid lines.
#include "support/GuiTestScreen.h"

#include "screens/tick/TickChartData.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

using namespace N_ChartGUI;

namespace {

// Seconds since midnight, so 9:07:30 is 32850. Hours above 23 are not wrapped.
constexpr int hmsTickChartData(int h, int m, int s = 0) { return h * 3600 + m * 60 + s; }

// A pane store with a master series and the chart's time axis linked to it.
struct T_Chart {
    // The axis reads the points through its holder, so the link is made before a test can ask for
    // a scale or a window.
    T_Chart() { tAxis.m_pHolder->vSetData(&tData); }
    // Points under consecutive indexes from 0.
    void vPoints(const std::vector<int>& vTimes) {
        // Replaces the whole series, so a test adds a tick by passing the full list again. The
        // tick count equals the number of points, which means no index is pending; the value is a
        // constant 100 because only times matter here.
        T_Series& s = tData.mapSeries[kszMainSeries];
        s.clear();
        for (size_t i = 0; i < vTimes.size(); ++i) s[int(i)] = T_TickPoint{vTimes[i], 100};
        tData.iTickCount = int(vTimes.size());
    }
    T_TickChartData tData;
    T_TickTimeAxis tAxis;
};

// Left and right edge as a pair, so that a failed check shows both.
std::pair<int, int> pWindow(const C_DataControl& c) { return {c.m_iLeft, c.m_iRight}; }

}  // namespace

TEST(AutoWidth, StartsAtTheQuarterBeforeTheFirstTickAndWidensByQuarters) {
    T_Chart c;
    C_DataControlA a(&c.tData, &c.tAxis);
    c.vPoints({hmsTickChartData(9, 7, 30)});
    a.vReset();
    // 9:07:30 is rounded down to 9:00, and the first width is three quarters of an hour, 2700
    // seconds.
    EXPECT_EQ(pWindow(a), std::make_pair(hmsTickChartData(9, 0), hmsTickChartData(9, 45)));
    c.vPoints({hmsTickChartData(9, 7, 30), hmsTickChartData(9, 30), hmsTickChartData(10, 5)});
    a.vUpdateWindow();
    // 10:05 lies outside 9:45, so quarters are added on the right until 10:15 covers it; the left
    // edge stays.
    EXPECT_EQ(pWindow(a), std::make_pair(hmsTickChartData(9, 0), hmsTickChartData(10, 15)));
    EXPECT_EQ(c.tAxis.m_byChanged, 1) << "the window moved";
    EXPECT_EQ(std::make_pair(c.tAxis.m_iLeft, c.tAxis.m_iRight), pWindow(a));
    // The same points again: the window stays, and the flag has to go back to 0 instead of keeping
    // the earlier move.
    a.vUpdateWindow();
    EXPECT_EQ(c.tAxis.m_byChanged, 0);
    EXPECT_EQ(a.m_iCursor, 2) << "the cursor follows the newest point";
}

// Times stored unchecked: no overflow and no endless widening.
TEST(AutoWidth, WildPointTimesGiveAWindowAtOnce) {
    // The right edge is a whole number of quarters from the left one: 1700000000 / 900 is rounded
    // up to 1888889 quarters, which is 1700000100. Where the next quarter would exceed an int, the
    // edge stops at INT_MAX.
    struct T_Case {
        int iFirst, iLast, iLeft, iRight;
    } const cases[] = {
        {hmsTickChartData(9, 0), INT_MAX, hmsTickChartData(9, 0), INT_MAX},
        {0, 1700000000, 0, 1700000100},
        {0, 0, 0, 2700},
    };
    for (const T_Case& k : cases) {
        T_Chart c;
        C_DataControlA a(&c.tData, &c.tAxis);
        c.vPoints({k.iFirst, k.iLast});
        a.vReset();
        EXPECT_EQ(pWindow(a), std::make_pair(k.iLeft, k.iRight)) << k.iFirst << ".." << k.iLast;
    }
}

TEST(AutoWidth, NoDataShowsTheFirstWidthFromZero) {
    T_Chart c;
    C_DataControlA a(&c.tData, &c.tAxis);
    a.vReset();
    EXPECT_EQ(pWindow(a), std::make_pair(0, 2700));
    // -1 means that the cursor is on no point.
    EXPECT_EQ(a.m_iCursor, -1);
}

TEST(AutoWidth, ZoomInKeepsTheRightEdgeAndStopsAtOneQuarter) {
    T_Chart c;
    C_DataControlA a(&c.tData, &c.tAxis);
    c.vPoints({hmsTickChartData(9, 7, 30), hmsTickChartData(9, 40)});
    a.vReset();
    // Zooming by +1 widens by a quarter and by -1 narrows by one. While the window covers all the
    // data there is nothing to widen, and it goes on following new ticks.
    a.vZoom(+1);
    EXPECT_EQ(pWindow(a), std::make_pair(hmsTickChartData(9, 0), hmsTickChartData(9, 45))) << "the whole day is in the window already";
    EXPECT_EQ(a.m_byFollowing, 1);
    // The right edge stays at 9:45 and the left one moves in. The tick at 9:07:30 is now outside,
    // so following ends.
    a.vZoom(-1);
    EXPECT_EQ(pWindow(a), std::make_pair(hmsTickChartData(9, 15), hmsTickChartData(9, 45)));
    EXPECT_EQ(a.m_byFollowing, 0);
    a.vZoom(-1);
    EXPECT_EQ(pWindow(a), std::make_pair(hmsTickChartData(9, 30), hmsTickChartData(9, 45)));
    a.vZoom(-1);
    EXPECT_EQ(pWindow(a), std::make_pair(hmsTickChartData(9, 30), hmsTickChartData(9, 45))) << "never below one step";
    // Two steps lead back from 15 to 45 minutes, so the refused zoom above was not counted.
    a.vZoom(+1);
    a.vZoom(+1);
    EXPECT_EQ(pWindow(a), std::make_pair(hmsTickChartData(9, 0), hmsTickChartData(9, 45)));
    EXPECT_EQ(a.m_byFollowing, 1) << "the window covers the data again";
}

TEST(AutoWidth, ScrollingStopsAtTheDataRoundedToQuarters) {
    T_Chart c;
    C_DataControlA a(&c.tData, &c.tAxis);
    c.vPoints({hmsTickChartData(9, 7, 30), hmsTickChartData(10, 0), hmsTickChartData(11, 50)});
    a.vReset();
    a.vScroll(-1);
    EXPECT_EQ(pWindow(a), std::make_pair(hmsTickChartData(9, 0), hmsTickChartData(12, 0))) << "nothing while following";
    // Four quarters off the three hours from 9:00 to 12:00 leave two hours and end the following,
    // without which scrolling has no effect.
    a.vZoom(-4);
    ASSERT_EQ(a.m_byFollowing, 0);
    const int iWidth = a.m_iWidth;
    // Without a cursor only the data limit the scrolling; a cursor point would hold the window
    // back.
    a.m_iCursor = -1;
    // 50 steps are far more than the data allow. The window stops at 9:00 and 12:00, the data ends
    // rounded outwards to quarters, and keeps its width.
    a.vScroll(-50);
    EXPECT_EQ(pWindow(a), std::make_pair(hmsTickChartData(9, 0), hmsTickChartData(9, 0) + iWidth));
    a.vScroll(+50);
    EXPECT_EQ(pWindow(a), std::make_pair(hmsTickChartData(12, 0) - iWidth, hmsTickChartData(12, 0)));
}

TEST(AutoWidth, ScrollingKeepsTheCursorPointInside) {
    T_Chart c;
    C_DataControlA a(&c.tData, &c.tAxis);
    c.vPoints({hmsTickChartData(9, 7, 30), hmsTickChartData(10, 0), hmsTickChartData(11, 50)});
    a.vReset();
    // Eight quarters off three hours leave a window of one hour, too narrow for both 10:00 and the
    // last tick at 11:50.
    a.vZoom(-8);
    a.m_iCursor = 1;  // 10:00
    // The data would allow a window up to 12:00, but the cursor at 10:00 has to stay inside, so it
    // can reach no further than 10:00 to 11:00.
    a.vScroll(+50);
    EXPECT_LE(a.m_iLeft, hmsTickChartData(10, 0));
    EXPECT_GE(a.m_iRight, hmsTickChartData(10, 0));
}

// ---- cursor

TEST(Cursor, SkipsMissingPointsAndAlwaysEnds) {
    // A move goes on in its direction over indexes without a point: from 1 by +1 it passes the
    // missing 2 and ends on 3. If it runs out of indexes, it ends on the nearest existing end of
    // the series instead of searching on. A move of 0 leaves even a missing index alone.
    struct T_Case {
        std::vector<int> vIndexes;  // points present
        int iCount, iFrom, iMove, iWant;
    } const cases[] = {
        {{0, 1, 3, 4}, 5, 1, +1, 3},
        {{0, 1, 3, 4}, 5, 4, -1, 3},
        {{2, 3, 4}, 5, 2, -1, 2},   // down to index 0, which has no point: clamped to the first point
        {{2, 3, 4}, 5, 4, -9, 2},
        {{0, 1, 2}, 5, 2, +1, 2},   // the last indexes are pending: clamped to the last point
        {{0, 1, 2}, 3, 0, +9, 2},
        {{1, 3}, 4, 2, 0, 2},       // no move: no skipping
    };
    for (const T_Case& k : cases) {
        T_Chart c;
        for (int i : k.vIndexes) c.tData.mapSeries[kszMainSeries][i] = T_TickPoint{hmsTickChartData(9, 0) + i * 60, 100};
        // The count is set apart from the points, because a count above the last stored index is
        // how pending ticks look.
        c.tData.iTickCount = k.iCount;
        C_DataControlA a(&c.tData, &c.tAxis);
        a.m_iCursor = k.iFrom;
        a.vMoveCursor(k.iMove);
        EXPECT_EQ(a.m_iCursor, k.iWant) << "from " << k.iFrom << " by " << k.iMove;
    }
}

TEST(Cursor, WithoutTicksThereIsNone) {
    T_Chart c;
    C_DataControlA a(&c.tData, &c.tAxis);
    // A cursor left over from earlier data must not survive when there are no ticks.
    a.m_iCursor = 3;
    a.vMoveCursor(1);
    EXPECT_EQ(a.m_iCursor, -1);
}

TEST(Cursor, OnTheNewestPointItJumpsToTheNextNewest) {
    T_Chart c;
    C_DataControlA a(&c.tData, &c.tAxis);
    c.vPoints({hmsTickChartData(9, 1), hmsTickChartData(9, 2)});
    a.vReset();
    ASSERT_EQ(a.m_iCursor, 1);
    // The cursor was on the last point, index 1, so it moves along to the new last point, index 2.
    c.vPoints({hmsTickChartData(9, 1), hmsTickChartData(9, 2), hmsTickChartData(9, 3)});
    a.vUpdateWindow();
    EXPECT_EQ(a.m_iCursor, 2);
    // Off the newest point the cursor marks a tick the user chose, and new ticks must not carry it
    // away.
    a.m_iCursor = 0;
    c.vPoints({hmsTickChartData(9, 1), hmsTickChartData(9, 2), hmsTickChartData(9, 3), hmsTickChartData(9, 4)});
    a.vUpdateWindow();
    EXPECT_EQ(a.m_iCursor, 0) << "a cursor elsewhere stays";
}

// ---- session and trading-day widths

TEST(SessionWidth, SpansTheSessionsOfTheFirstAndLastPoints) {
    // For points within one day the session and the trading-day control must agree, so both run
    // through the same checks.
    for (bool bDayMode : {false, true}) {
        T_Chart c;
        c.tAxis.m_oSessions.vAddTradingSession(hmsTickChartData(8, 45), hmsTickChartData(13, 45));
        c.vPoints({hmsTickChartData(9, 0), hmsTickChartData(10, 0)});
        std::unique_ptr<C_DataControl> p;
        if (bDayMode) p = std::make_unique<C_DataControlC>(&c.tData, &c.tAxis);
        else p = std::make_unique<C_DataControlB>(&c.tData, &c.tAxis);
        p->vReset();
        // The window takes the session's own ends, not the points at 9:00 and 10:00 and not a
        // rounding to quarters.
        EXPECT_EQ(pWindow(*p), std::make_pair(hmsTickChartData(8, 45), hmsTickChartData(13, 45))) << bDayMode;
        EXPECT_EQ(p->m_iWidth, hmsTickChartData(5, 0));
    }
}

TEST(SessionWidth, WithoutSessionsTheDataMakeTheWindow) {
    for (bool bDayMode : {false, true}) {
        T_Chart c;
        c.vPoints({hmsTickChartData(9, 3), hmsTickChartData(10, 7)});
        std::unique_ptr<C_DataControl> p;
        if (bDayMode) p = std::make_unique<C_DataControlC>(&c.tData, &c.tAxis);
        else p = std::make_unique<C_DataControlB>(&c.tData, &c.tAxis);
        p->vReset();
        // With no session to widen to, the edges are the exact times of the first and last points,
        // without rounding to quarters.
        EXPECT_EQ(pWindow(*p), std::make_pair(hmsTickChartData(9, 3), hmsTickChartData(10, 7))) << bDayMode;
    }
}

TEST(TradingDayWidth, AddsDaysUntilTheLastPointAndStopsAtAMonth) {
    T_Chart c;
    c.tAxis.m_oSessions.vAddTradingSession(hmsTickChartData(8, 45), hmsTickChartData(13, 45));
    // The last point is one minute after the second day's close, so two days are not enough and a
    // third is added: 13:45 plus two days.
    c.vPoints({hmsTickChartData(9, 0), hmsTickChartData(13, 45) + 86400 + 60});
    C_DataControlC d(&c.tData, &c.tAxis);
    d.vReset();
    EXPECT_EQ(pWindow(d), std::make_pair(hmsTickChartData(8, 45), hmsTickChartData(13, 45) + 2 * 86400));
    // A wild last time must not add days without end: the right edge stops at the close of day
    // kMaxDays, which is kMaxDays - 1 days after the first close.
    c.vPoints({hmsTickChartData(9, 0), INT_MAX});
    d.vReset();
    EXPECT_EQ(d.m_iRight, hmsTickChartData(13, 45) + (C_DataControlC::kMaxDays - 1) * 86400);
}

// ---- x scales

class FoldingScaleTest : public guitest::C_GuiScreenTest {};

TEST_F(FoldingScaleTest, ALunchBreakTakesOnePixelColumnPaintedGreen) {
    T_Chart c;
    C_TradingSessions& s = c.tAxis.m_oSessions;
    s.vSetByTradingDay(true);
    s.vAddTradingSession(hmsTickChartData(9, 0), hmsTickChartData(12, 0));
    s.vAddTradingSession(hmsTickChartData(13, 30), hmsTickChartData(15, 0));
    c.vPoints({hmsTickChartData(9, 0), hmsTickChartData(11, 0), hmsTickChartData(13, 30), hmsTickChartData(15, 0)});
    C_ScaleX_& x = c.tAxis.rScale();
    // The right pixel comes first, then the left one.
    x.vSetPixelRange(200, 0);
    C_DataControlB b(&c.tData, &c.tAxis);
    b.vReset();
    auto* a = dynamic_cast<C_ScaleX_A*>(&x);
    ASSERT_NE(a, nullptr);
    // Morning session, break and afternoon session, in this order; the break is the segment of
    // kind 0.
    ASSERT_EQ(a->rSegments().size(), 3u);
    const T_TimeSegment& g = a->rSegments()[1];
    EXPECT_EQ(g.byKind, 0);
    EXPECT_EQ(g.iStartPixel, g.iEndPixel) << "the 90-minute break is one column";
    // Each time inside the break shares its one column. The closing time 12:00 still belongs to
    // the column before it and the opening time 13:30 to the one after, so sessions and break
    // never overlap.
    EXPECT_EQ(x.iTimeToX(hmsTickChartData(12, 45)), g.iStartPixel);
    EXPECT_EQ(x.iTimeToX(hmsTickChartData(12, 0)), g.iStartPixel - 1);
    EXPECT_EQ(x.iTimeToX(hmsTickChartData(13, 30)), g.iStartPixel + 1);
    EXPECT_EQ(x.iTimeToX(hmsTickChartData(9, 0)), 0);
    EXPECT_EQ(a->rSegments()[2].iEndPixel, 200);
    // Rows 10 to 50 are drawn with both ends included, hence 41 pixels. The first count covers the
    // whole width and the second only the break's column; equal results mean that nothing was
    // painted beside it.
    x.vDrawGaps(10, 50);
    EXPECT_EQ(iCount(0, 10, 300, 50, 2), 41) << "one column of 41 pixels";
    EXPECT_EQ(iCount(g.iStartPixel, 10, g.iStartPixel, 50, 2), 41);
    std::vector<int> v;
    x.vGetGridTimes(v);
    // The lines fall on every second hour. 12:00 counts as inside because it is the end of the
    // morning session, and no line falls in the break.
    EXPECT_EQ(v, (std::vector<int>{hmsTickChartData(10, 0), hmsTickChartData(12, 0), hmsTickChartData(14, 0)})) << "grid times lie inside sessions";
}

TEST(FoldingScale, EmptySpansGiveDefinedPixels) {
    T_Chart c;
    C_ScaleX_& x = c.tAxis.rScale();
    EXPECT_EQ(x.iTimeToX(hmsTickChartData(9, 0)), 0) << "no layout yet";
    c.tAxis.m_oSessions.vSetByTradingDay(true);
    c.tAxis.m_oSessions.vAddTradingSession(hmsTickChartData(9, 0), hmsTickChartData(13, 30));
    c.vPoints({hmsTickChartData(9, 0)});
    // Both spans are empty, so a proportional mapping would divide by 0. The result has to be a
    // plain 0 for the instant itself and for a time after it.
    x.vSetPixelRange(0, 0);  // no pixels
    x.vSetTimeRange(hmsTickChartData(9, 0), hmsTickChartData(9, 0));  // a span of one instant
    EXPECT_EQ(x.iTimeToX(hmsTickChartData(9, 0)), 0);
    EXPECT_EQ(x.iTimeToX(hmsTickChartData(10, 0)), 0);
}

TEST(LinearScale, MapsTimeLinearlyAndAnEmptySpanToTheLeftPixel) {
    T_Chart c;
    ASSERT_EQ(c.tAxis.m_pHolder->iSetFoldMode("不摺疊無交易時間"), 1);
    // An unknown mode text returns 0 and leaves the scale alone, as the linear results below show.
    EXPECT_EQ(c.tAxis.m_pHolder->iSetFoldMode("其他"), 0);
    // The scale is fetched after the mode was set, so that this reference is to the linear one.
    C_ScaleX_& x = c.tAxis.rScale();
    x.vSetPixelRange(300, 100);
    x.vSetTimeRange(hmsTickChartData(13, 0), hmsTickChartData(9, 0));
    // Four hours take 200 pixels from 100 on: 11:00 is halfway, 100 + 100 = 200, and 8:00 is one
    // hour before the start, 100 - 50 = 50. Nothing is clamped.
    EXPECT_EQ(x.iTimeToX(hmsTickChartData(11, 0)), 200);
    EXPECT_EQ(x.iTimeToX(hmsTickChartData(8, 0)), 50) << "outside the range, outside the pixels";
    std::vector<int> v;
    x.vGetGridTimes(v);
    EXPECT_EQ(v, (std::vector<int>{hmsTickChartData(10, 0), hmsTickChartData(12, 0)}));
    // A span of zero length cannot be divided, so each time maps to the left pixel, here 100.
    x.vSetTimeRange(hmsTickChartData(9, 0), hmsTickChartData(9, 0));
    EXPECT_EQ(x.iTimeToX(hmsTickChartData(11, 0)), 100);
}

TEST(LabelInterval, PicksTheFirstIntervalAboveTheSpanPerSlot) {
    T_Chart c;
    C_ScaleX_& x = c.tAxis.rScale();
    // The span is divided by the number of label slots and the next larger interval is taken:
    // 16200 / 10 = 1620 gives 3600 and 60000 / 10 = 6000 gives 7200. 500000 / 10 = 50000 is above
    // them all and gets 18000. With a single slot the whole span counts, so 16200 gives 18000.
    struct T_Case {
        int iPixels, iUnit;
        int64_t llSpan;
        int iWant;
    } const cases[] = {
        {480, 16, 16200, 3600},   // 10 slots
        {480, 16, 60000, 7200},
        {480, 16, 500000, 18000},
        {20, 16, 16200, 18000},   // no whole slot: one slot for the whole span
        {480, 0, 3000, 3600},     // a label size of 0: one slot
    };
    for (const T_Case& k : cases) {
        x.vSetPixelRange(k.iPixels, 0);
        x.vSetLabelUnit(k.iUnit);
        EXPECT_EQ(x.iPickInterval(k.llSpan), k.iWant) << k.iPixels << "/" << k.iUnit << "/" << k.llSpan;
    }
}

// ---- y scales and grids

TEST(ScaleY, LimitModeClampsToTheLimitLines) {
    T_TickChartData d;
    d.iLimitUp = 11000;
    d.iLimitDown = 9000;
    T_ScaleYSet& s = *d.pScaleY;
    s.vSetMode("漲停跌停模式");
    s.m_pScale->vSetPixelRange(200, 0);
    // The calls take the larger end first in value terms: the bottom pixel 200 belongs to the
    // minimum, the top pixel 0 to the maximum.
    s.m_pScale->vSetRange(10500, 9800);
    // The range passed in, 10500 to 9800, is overruled by the limit prices in this mode.
    EXPECT_EQ(s.m_tRange.iMax, 11000);
    EXPECT_EQ(s.m_pScale->iValueToY(12000), 0) << "above the limit-up price: on its line";
    EXPECT_EQ(s.m_pScale->iValueToY(8000), 200);
    // The pixel range is not set again, so it has to survive the change of the mode. 12000 is 2500
    // above the minimum with 200 pixels per 1000, which gives 200 - 500 = -300.
    s.vSetMode("最高最低模式");
    s.m_pScale->vSetRange(10500, 9500);
    EXPECT_EQ(s.m_pScale->iValueToY(12000), -300) << "values outside map outside";
}

TEST(ScaleY, ZeroRangesAndEmptySpans) {
    for (const char* pszMode : {"最高最低模式", "漲停跌停模式"}) {
        T_TickChartData d;
        d.pScaleY->vSetMode(pszMode);
        C_ScaleY_& y = *d.pScaleY->m_pScale;
        // A range of 0 to 0 is stored as 0 to 1, so that the later mapping has a height to divide
        // by.
        y.vSetRange(0, 0);
        EXPECT_EQ(d.pScaleY->m_tRange.iMax, 1) << pszMode;
        EXPECT_EQ(d.pScaleY->m_tRange.iMin, 0);
        y.vSetPixelRange(100, 0);
        y.vSetRange(50, 50);
        EXPECT_EQ(y.iValueToY(50), 100) << "an empty range: the bottom line";
    }
}

TEST(GridLines, IntegerGridStepsAndEnds) {
    // The multiples of the step inside the range come first, in rising order, then the maximum and
    // the minimum. In the first case the step is 50, from 10000 to 10200. With one slot the step
    // is larger than the whole span, so only the two ends remain.
    struct T_Case {
        int iMax, iMin, iBottom, iTop, iLabel;
        std::vector<int> vWant;
    } const cases[] = {
        {10230, 9950, 200, 0, 16, {10000, 10050, 10100, 10150, 10200, 10230, 9950}},
        {100, 0, 10, 0, 16, {100, 0}},        // no whole slot: one slot, step above 100
        {30, 0, 100, 0, 0, {30, 0}},          // a label height of 0: one slot
    };
    for (const T_Case& k : cases) {
        T_TickChartData d;
        T_ScaleYSet& s = *d.pScaleY;
        // The label height decides how many lines fit, so it is set before the grid is asked for.
        s.m_pDotLine->m_iLabelHeight = k.iLabel;
        s.m_pScale->vSetRange(k.iMax, k.iMin);
        s.m_pScale->vSetPixelRange(k.iBottom, k.iTop);
        std::vector<int> v;
        s.m_pDotLine->vGetGridValues(v);
        EXPECT_EQ(v, k.vWant) << k.iMin << ".." << k.iMax;
    }
}

TEST(GridLines, AverageGridQuartersTheRange) {
    // Inner lines are rounded to the nearest whole number: a quarter of 101 is 25.25, so 125.25,
    // 150.5 and 175.75 become 125, 151 and 176. From 0 to 3000 only the top and the middle are
    // given.
    struct T_Case {
        int iMax, iMin;
        std::vector<int> vWant;
    } const cases[] = {
        {3000, 0, {3000, 1500}},
        {201, 100, {100, 125, 151, 176, 201}},
    };
    for (const T_Case& k : cases) {
        T_TickChartData d;
        d.pScaleY->vSetMode("平均刻度");
        d.pScaleY->m_pScale->vSetRange(k.iMax, k.iMin);
        std::vector<int> v;
        d.pScaleY->m_pDotLine->vGetGridValues(v);
        EXPECT_EQ(v, k.vWant) << k.iMin << ".." << k.iMax;
    }
}

TEST(GridLines, ModeTextsSwapOnlyTheirPart) {
    T_TickChartData d;
    T_ScaleYSet& s = *d.pScaleY;
    // The raw pointers only serve to compare identity: an unchanged address means that the part
    // was not replaced.
    C_ScaleY_* pScale = s.m_pScale.get();
    s.vSetMode("平均刻度");
    EXPECT_NE(dynamic_cast<C_DotLineY_B*>(s.m_pDotLine.get()), nullptr);
    EXPECT_EQ(s.m_pScale.get(), pScale);
    s.vSetMode("漲停跌停模式");
    EXPECT_NE(dynamic_cast<C_ScaleY_B*>(s.m_pScale.get()), nullptr);
    // The grid keeps a pointer to the scale. Without this update it would still refer to the scale
    // that was just replaced.
    EXPECT_EQ(s.m_pDotLine->m_pScale, s.m_pScale.get()) << "the grid follows the new scale";
    C_DotLineY_* pLine = s.m_pDotLine.get();
    // A text that names neither a scale nor a grid, here a graph kind, must leave the grid object
    // in place.
    s.vSetMode("折線圖");
    EXPECT_EQ(s.m_pDotLine.get(), pLine);
}
