// The home page's bar charts and the statistical chart over them: period
// kinds and slot keys, the slots of the last two years (or ten years), bar
// heights and widths, the scale ticks and their divisor, the labels, the
// x unit cut at a character boundary and the empty month grid.
#include "HomeChartRecorder.h"

#include "screens/fundamentals/StatisticalChart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace statchart_test {

using homechart::C_HomeChartRecorder;
using homechart::sTrimmed;

// Tests that build a chart use this fixture and call vScreen first, because default sizes and
// margins come from the screen: at 640x400 a chart of three bars starts 100 wide and 80 high. The
// period arithmetic is static and needs no screen, so its test is a plain TEST.
class StatisticalChartTest : public homechart::C_HomeChartTest {};

// Kind 0 is a year, 1 a quarter, 2 a month and 3 an unusable period. The digits decide: four are a
// year, five a year and a quarter, six a year and either a month (01 to 12) or 20 plus the
// quarter, eight a full date.
TEST(StatisticalChartPeriods, KindsAndSlotKeysByDigits) {
    // A slot key always has six digits, so different spellings of one period meet in one slot:
    // 20243 and 202423 both belong to slot 202423, and the date 20240115 falls into 202401. An
    // unusable period has key 0, yet its year is still read from the leading digits, as 2023 from
    // 202313; a negative number gives year 0.
    struct {
        int32_t l;
        int iKind;
        int iYear;
        int32_t iKey;
    } const aCases[] = {
        {2024, 0, 2024, 202400},       {20240, 0, 2024, 202400},     {20243, 1, 2024, 202423},
        {20241, 1, 2024, 202421},      {20245, 3, 2024, 0},          {20249, 3, 2024, 0},
        {202400, 0, 2024, 202400},     {202401, 2, 2024, 202401},    {202312, 2, 2023, 202312},
        {202313, 3, 2023, 0},          {202320, 3, 2023, 0},         {202321, 1, 2023, 202321},
        {202324, 1, 2023, 202324},     {202325, 3, 2023, 0},         {20240115, 2, 2024, 202401},
        {20231231, 2, 2023, 202312},   {2024011, 3, 2024, 0},        {123, 3, 123, 0},
        {0, 3, 0, 0},                  {-202401, 3, 0, 0},           {999999999, 3, 9999, 0},
    };
    for (const auto& c : aCases) {
        EXPECT_EQ(c.iKind, C_BAS_STATISTICAL_CHART::iPeriodKind(c.l)) << c.l;
        EXPECT_EQ(c.iYear, C_BAS_STATISTICAL_CHART::iPeriodYear(c.l)) << c.l;
        EXPECT_EQ(c.iKey, C_BAS_STATISTICAL_CHART::iSlotKey(c.l)) << c.l;
    }
}

// Covers the path from value to pixels: bSetValue raises the maximum, iBarHeight scales against
// it, and iBarWidth and iBarCenter divide the width among the bars and gaps.
TEST_F(StatisticalChartTest, BarHeightsWidthsAndCentres) {
    vScreen("640x400");
    C_BAS_BAR_CHART<double> b;
    ASSERT_TRUE(b.bInit(4));
    // With a maximum of 0 there is nothing to scale against, so the height has to come out as 0
    // and not from a division by zero.
    EXPECT_EQ(0, b.iBarHeight(5));  // no maximum yet
    ASSERT_TRUE(b.bSetValue(10, 0));
    ASSERT_TRUE(b.bSetValue(-3, 1));
    // Four bars have the indices 0 to 3; index 4 is refused, and the check below shows that
    // neither it nor the -3 moved the maximum from 10.
    EXPECT_FALSE(b.bSetValue(1, 4));
    EXPECT_DOUBLE_EQ(10, b.m_tMaximum);
    // The sizes are set by hand so that the expected numbers do not depend on the screen.
    b.m_iHeight = 100;
    b.m_iWidth = 100;
    b.m_iGap = 2;
    // The tallest bar fills four fifths of the height.
    struct {
        // The height is value * 80 / 10 as a whole number: 1.26 gives 10.08 and so 10. Zero and
        // negative values have no height, so a bar cannot grow downwards.
        double v;
        int h;
    } const aHeights[] = {{10, 80}, {5, 40}, {1.26, 10}, {0, 0}, {-3, 0}};
    for (const auto& c : aHeights) EXPECT_EQ(c.h, b.iBarHeight(c.v)) << c.v;
    // (100 - 4 * 3) / 4 = 22; centres at (i + 1) * 2 + i * 22 + 11 + x.
    EXPECT_EQ(22, b.iBarWidth());
    // 17 is the x the chart has when bSetPosition has not been called. The last bar's centre is
    // thus 17 + 85 = 102.
    EXPECT_EQ(17 + 2 + 11, b.iBarCenter(0));
    EXPECT_EQ(17 + 8 + 66 + 11, b.iBarCenter(3));
    // An index outside the bars gives 0, with x left out, so a caller can tell it from the centre
    // of a real bar in this layout.
    EXPECT_EQ(0, b.iBarCenter(4));
    EXPECT_EQ(0, b.iBarCenter(-1));
    // Negative values leave the maximum at 0.
    C_BAS_BAR_CHART<double> n;
    // A series without a positive value must behave like an empty one; a negative maximum would
    // turn -4 / -4 into a full-height bar.
    ASSERT_TRUE(n.bInit(2));
    n.bSetValue(-4, 0);
    EXPECT_DOUBLE_EQ(0, n.m_tMaximum);
    EXPECT_EQ(0, n.iBarHeight(-4));
}

// The right edge, x plus width, has to stay below the screen width: 539 + 100 = 639 passes and 540
// + 100 = 640 does not. The bottom has to be at least the height, so 80 passes and 79 would put
// the top above the screen.
TEST_F(StatisticalChartTest, SetPositionRefusesAPlotPastTheRightLimitOrAboveTheTop) {
    vScreen("640x400");
    C_BAS_BAR_CHART<double> b;
    ASSERT_TRUE(b.bInit(3));  // width 100, height 80
    struct {
        int x, iBottom;
        bool bOk;
    } const aCases[] = {{539, 80, true}, {540, 200, false}, {10, 79, false}, {0, 399, true}};
    for (const auto& c : aCases) EXPECT_EQ(c.bOk, b.bSetPosition(c.x, c.iBottom)) << c.x << "," << c.iBottom;
    // The last case was accepted, so its position is the one stored.
    EXPECT_EQ(0, b.m_x);
    EXPECT_EQ(399, b.m_iBottom);
}

// The limit counts two bytes for a Chinese character and one for an ASCII character, whatever the
// encoding of the source: five Chinese characters are ten bytes and lose the last one. In the
// mixed case one byte and three characters make seven, and the eighth byte alone would be half a
// character, so it is dropped too.
TEST_F(StatisticalChartTest, TheXUnitIsCutToEightBytesAtACharacterBoundary) {
    vScreen("640x400");
    struct {
        std::string sIn, sOut;
    } const aCases[] = {
        {"年", "年"},
        {"12345678", "12345678"},
        {"123456789", "12345678"},
        {"一二三四五", "一二三四"},
        {"a一二三四", "a一二三"},  // nine bytes: the eighth is a lead byte
    };
    for (const auto& c : aCases) {
        C_BAS_TEXT_BAR_CHART<double> t;
        t.vSetXUnit(c.sIn.c_str());
        EXPECT_EQ(c.sOut, t.pszXUnit()) << c.sIn;
    }
}

// The scale of a text chart of two bars at the given maximum: its tick
// lines (three pixels left of the axis) and the numbers beside them.
struct T_Scale {
    // Both lists are in drawing order, from the lowest tick up, so the y values fall while the
    // numbers rise.
    std::vector<int> vTickY;
    std::vector<std::string> vNumbers;
};

// The recorder has to exist before vDraw to catch its output, and width and height are set before
// bSetPosition because the position is checked against them. EXPECT is used instead of ASSERT
// since a fatal assertion cannot return from a function with a result.
T_Scale tScaleOf(double dMax) {
    C_HomeChartRecorder r;
    C_BAS_TEXT_BAR_CHART<double> t;
    EXPECT_TRUE(t.bInit(2));
    t.bSetValue(dMax, 0);
    t.m_iWidth = 200;
    t.m_iHeight = 100;
    EXPECT_TRUE(t.bSetPosition(100, 300));
    t.vDraw();
    T_Scale s;
    for (const auto& o : r.vOps("line"))
        if (o.x1 == 97 && o.x2 == 100 && o.y1 == o.y2) s.vTickY.push_back(o.y1);
    // The bar labels use the same 8x8 text, so the scale numbers are picked by their x: two
    // characters of 16 pixels and 7 more left of the axis, 100 - 39 = 61.
    for (const auto& o : r.vOps("8x8"))
        if (o.x1 == 100 - 2 * 16 - 7) s.vNumbers.push_back(o.sText);
    return s;
}

// The tallest bar is 80 pixels, so three ticks stand at 80 / 3 = 26, 53 and 80 above the bottom
// 300, which gives 274, 247 and 220. A maximum of 0.5 has no tick. Fractions are cut, not rounded:
// 12345678 shows as 12345, and its third, 4115226, as 4115, while the five digits of 99999 still
// fit undivided.
TEST_F(StatisticalChartTest, ScaleTicksFollowTheMaximumAndLargeNumbersAreDivided) {
    vScreen("640x400");
    struct {
        double dMax;
        std::vector<int> vTickY;
        std::vector<std::string> vNumbers;
    } const aCases[] = {
        // Two ticks, at half the maximum and at the maximum (bar heights 40, 80).
        {2, {260, 220}, {"1.00~", "2.00~"}},
        {0.5, {}, {}},
        {3, {274, 247, 220}, {"1.00~", "2.00~", "3.00~"}},
        {600, {274, 247, 220}, {"  200~", "  400~", "  600~"}},
        // Eight digits: shown in thousands.
        {12345678, {274, 247, 220}, {" 4115~", " 8230~", "12345~"}},
        {99999, {274, 247, 220}, {"33333~", "66666~", "99999~"}},
    };
    for (const auto& c : aCases) {
        const T_Scale s = tScaleOf(c.dMax);
        EXPECT_EQ(c.vTickY, s.vTickY) << c.dMax;
        EXPECT_EQ(c.vNumbers, s.vNumbers) << c.dMax;
    }
}

// Follows a drawing from the background to the labels, with a zero between two values to show that
// a missing bar neither shifts its neighbours nor drops its label.
TEST_F(StatisticalChartTest, BarsOfZeroDrawNoBarButKeepTheirTickAndLabel) {
    vScreen("640x400");
    C_HomeChartRecorder r;
    C_BAS_TEXT_BAR_CHART<double> t;
    ASSERT_TRUE(t.bInit(3));
    t.bSetValue(8, 0);
    t.bSetValue(0, 1);
    t.bSetValue(4, 2);
    t.m_iWidth = 120;
    t.m_iHeight = 100;
    t.m_iGap = 10;
    // Labels count up from the first by the step, so three bars read 104, 106 and 108.
    t.m_iFirstLabel = 104;
    t.m_iLabelStep = 2;
    // Without scale steps no scale numbers are drawn, which lets the loop below treat each 8x8
    // text as a bar label.
    t.m_iScaleSteps = 0;
    ASSERT_TRUE(t.bSetPosition(50, 200));
    // An unusual colour is set beforehand so that the check at the end can tell a restored colour
    // from one left behind by the drawing.
    r.m_iColor = 3;
    t.vDraw();
    // The background in close dots, then the two bars in solid yellow.
    const auto vBars = r.vOps("bar");
    // One background and two bars: the zero value adds no third.
    ASSERT_EQ(3u, vBars.size());
    EXPECT_EQ(kHomeCloseDots, vBars[0].iPattern);
    // The background reaches past the plot by multiples of the character size 16: two to the left,
    // three to the right, and one plus a pixel above and below.
    EXPECT_EQ(50 - 32, vBars[0].x1);
    EXPECT_EQ(200 - 100 - 16 - 1, vBars[0].y1);
    EXPECT_EQ(50 + 120 + 48, vBars[0].x2);
    EXPECT_EQ(200 + 16 + 1, vBars[0].y2);
    // Bar width (120 - 3 * 11) / 3 = 29; heights 80 and 40.
    EXPECT_EQ(1, vBars[1].iPattern);
    EXPECT_EQ(14, vBars[1].iColor);
    // The first bar starts one gap right of the axis, 50 + 10 = 60. Bars are 29 + 10 = 39 apart,
    // so the third starts at 138 even though the second is not drawn.
    EXPECT_EQ(60, vBars[1].x1);
    EXPECT_EQ(200 - 80 - 1, vBars[1].y1);
    EXPECT_EQ(89, vBars[1].x2);
    EXPECT_EQ(199, vBars[1].y2);
    EXPECT_EQ(60 + 2 * 39, vBars[2].x1);
    EXPECT_EQ(200 - 40 - 1, vBars[2].y1);
    std::vector<std::string> vLabels;
    for (const auto& o : r.vOps("8x8")) {
        EXPECT_EQ(203, o.y1);
        EXPECT_EQ(15, o.iColor);
        vLabels.push_back(o.sText);
    }
    EXPECT_EQ((std::vector<std::string>{"104", "106", "108"}), vLabels);
    // Colour and fill are restored.
    EXPECT_EQ(3, r.m_iColor);
    EXPECT_EQ(1, r.m_iPattern);
    // Without values nothing is drawn.
    r.vClearLog();
    C_BAS_TEXT_BAR_CHART<double> e;
    // This chart has had no bInit, so drawing must cope with a chart that holds no bars.
    e.vDraw();
    EXPECT_TRUE(r.v.empty());
}

// A newest-first series of months of a span of years, figure = yyyymm.
void vMonths(int iFirstYear, int iLastYear, std::vector<int32_t>& vPeriods, std::vector<double>& vFigures) {
    // A figure equal to its own period makes a value in the wrong slot visible at once, and the
    // falling order shows that slots are filled by key and not by place in the series.
    for (int y = iLastYear; y >= iFirstYear; --y)
        for (int m = 12; m >= 1; --m) {
            vPeriods.push_back(y * 100 + m);
            vFigures.push_back(y * 100 + m);
        }
}

// Of the 36 months the 12 of 2022 fall outside the two years shown. Chart 0 takes the older year
// and chart 1 the latest.
TEST_F(StatisticalChartTest, MonthsOfThreeYearsShowTheLastTwoOneChartEach) {
    vScreen("1024x768");
    std::vector<int32_t> vP;
    std::vector<double> vF;
    vMonths(2022, 2024, vP, vF);
    C_BAS_STATISTICAL_CHART s;
    ASSERT_TRUE(s.bSetData(static_cast<int>(vP.size()), vP.data(), vF.data(), "單月營收(合併)"));
    EXPECT_EQ(C_BAS_STATISTICAL_CHART::KIND_MONTH, s.iKind());
    EXPECT_EQ(2024, s.iLatestYear());
    for (int k = 0; k < 2; ++k) {
        C_BAS_TEXT_BAR_CHART<double>* c = s.pChart(k);
        ASSERT_NE(nullptr, c);
        ASSERT_EQ(12, c->iCount());
        EXPECT_STREQ("月", c->pszXUnit());
        for (int i = 0; i < 12; ++i) EXPECT_DOUBLE_EQ((2023 + k) * 100 + i + 1, c->tValue(i)) << k << "/" << i;
        // One scale for both: the largest figure.
        EXPECT_DOUBLE_EQ(202412, c->m_tMaximum);
        C_BAS_ADVANCED_FORMAT_TABLE* t = s.pTable(k);
        ASSERT_NE(nullptr, t);
        // Titles use the Republic calendar, the western year less 1911: 2023 becomes 112 and 2024
        // becomes 113.
        EXPECT_STREQ(k == 0 ? "112年" : "113年", t->pszTitle());
        EXPECT_STREQ("1月", t->pszHeader(0));
        EXPECT_STREQ("12月", t->pszHeader(11));
        EXPECT_DOUBLE_EQ((2023 + k) * 100 + 12, t->pValues()[11]);
        EXPECT_EQ(1000, t->m_lMultiplier);
        EXPECT_EQ(0, t->m_iContinuation);
    }
    // Layout at 1024 x 768, F 32: plot height 384 - 224 = 160.
    EXPECT_EQ(1024 - 192, s.pChart(0)->m_iWidth);
    EXPECT_EQ(160, s.pChart(0)->m_iHeight);
    EXPECT_EQ(96, s.pChart(0)->m_x);
    EXPECT_EQ(32 + 160, s.pChart(0)->m_iBottom);
    EXPECT_EQ(32 + 160 + 384, s.pChart(1)->m_iBottom);
    EXPECT_EQ(96 + 160, s.pTable(0)->m_y);
    EXPECT_EQ(96 + 160 + 384, s.pTable(1)->m_y);
}

// Quarters missing from the series must keep their slot, or the bars of the latest year would no
// longer line up with those of the year before. The period 20224 lies before the two years and is
// left out.
TEST_F(StatisticalChartTest, ANewestQuarterThreeLeavesTheFourthQuarterAtZero) {
    vScreen("1024x768");
    const std::vector<int32_t> vP = {20243, 20242, 20241, 20234, 20233, 20232, 20231, 20224};
    const std::vector<double> vF = {8, 7, 6, 5, 4, 3, 2, 1};
    C_BAS_STATISTICAL_CHART s;
    ASSERT_TRUE(s.bSetData(8, vP.data(), vF.data(), "季"));
    EXPECT_EQ(C_BAS_STATISTICAL_CHART::KIND_QUARTER, s.iKind());
    // The slots run from the first quarter to the fourth while the series runs backwards: 2023
    // reads 2, 3, 4, 5 and 2024 reads 6, 7, 8 with an empty fourth.
    const double adWant[2][4] = {{2, 3, 4, 5}, {6, 7, 8, 0}};
    for (int k = 0; k < 2; ++k) {
        ASSERT_EQ(4, s.pChart(k)->iCount());
        EXPECT_STREQ("季", s.pChart(k)->pszXUnit());
        for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(adWant[k][i], s.pChart(k)->tValue(i)) << k << "/" << i;
        EXPECT_STREQ("第1季", s.pTable(k)->pszHeader(0));
        EXPECT_STREQ("第4季", s.pTable(k)->pszHeader(3));
    }
    // Six-digit quarters fill the same slots.
    const std::vector<int32_t> vP6 = {202423, 202322};
    const std::vector<double> vF6 = {9, 4};
    C_BAS_STATISTICAL_CHART s6;
    ASSERT_TRUE(s6.bSetData(2, vP6.data(), vF6.data(), "季"));
    // 202322 is the second quarter of the older year, slot 1 of chart 0; 202423 is the third of
    // the latest, slot 2 of chart 1.
    EXPECT_DOUBLE_EQ(4, s6.pChart(0)->tValue(1));
    EXPECT_DOUBLE_EQ(9, s6.pChart(1)->tValue(2));
}

// Twelve years go in and the last ten stay, 2015 to 2024, so the two oldest figures, 13 and 14,
// are dropped and the bars run from 15 to 24.
TEST_F(StatisticalChartTest, YearsGiveTenBarsLabelledInTheRepublicCalendar) {
    vScreen("1024x768");
    std::vector<int32_t> vP;
    std::vector<double> vF;
    for (int y = 2024; y >= 2013; --y) {
        vP.push_back(y);
        vF.push_back(y - 2000);
    }
    C_BAS_STATISTICAL_CHART s;
    ASSERT_TRUE(s.bSetData(static_cast<int>(vP.size()), vP.data(), vF.data(), "年"));
    EXPECT_EQ(C_BAS_STATISTICAL_CHART::KIND_YEAR, s.iKind());
    C_BAS_TEXT_BAR_CHART<double>* c = s.pChart(0);
    ASSERT_EQ(10, c->iCount());
    EXPECT_STREQ("年", c->pszXUnit());
    // The first bar is nine years before the latest, 2024 - 9 = 2015, and 2015 - 1911 = 104.
    EXPECT_EQ(2024 - 1920, c->m_iFirstLabel);
    EXPECT_DOUBLE_EQ(15, c->tValue(0));
    EXPECT_DOUBLE_EQ(24, c->tValue(9));
    EXPECT_DOUBLE_EQ(24, c->m_tMaximum);
    // Years need one chart, so the second keeps no bars; both tables are used, with five of the
    // ten years in each.
    EXPECT_EQ(0, s.pChart(1)->iCount());
    EXPECT_STREQ("104年度", s.pTable(0)->pszHeader(0));
    EXPECT_STREQ("108年度", s.pTable(0)->pszHeader(4));
    EXPECT_STREQ("113年度", s.pTable(1)->pszHeader(4));
    EXPECT_EQ(0, s.pTable(0)->m_iContinuation);
    EXPECT_EQ(1, s.pTable(1)->m_iContinuation);
    // h = 768 - 320, g = (768 - 224 - 448 - 5) / 2 = 45.
    EXPECT_EQ(448, c->m_iHeight);
    EXPECT_EQ(32 + 448 + 45, c->m_iBottom);
    EXPECT_EQ(96 + 448 + 45, s.pTable(0)->m_y);
    EXPECT_EQ(160 + 448 + 45 + 2, s.pTable(1)->m_y);

    // Drawn: one chart, both tables, one unit line, ten labels from 104.
    C_HomeChartRecorder r;
    s.vDraw();
    std::vector<std::string> vLabels;
    // Table and scale texts may share this font, so the labels are told apart by their y, three
    // pixels below the plot.
    for (const auto& o : r.vOps("8x8"))
        if (o.y1 == c->m_iBottom + 3) vLabels.push_back(o.sText);
    ASSERT_EQ(10u, vLabels.size());
    EXPECT_EQ("104", vLabels[0]);
    EXPECT_EQ("113", vLabels[9]);
    int iUnits = 0;
    // rfind with position 0 matches at the start of the text or not at all, so this counts the
    // texts that begin with the unit caption. The second table, being a continuation, must not add
    // another.
    for (const auto& o : r.vOps("font")) iUnits += o.sText.rfind("單位: ", 0) == 0;
    EXPECT_EQ(1, iUnits);
}

// January keeps 300, while the zero of February, the 9.999999046325684 of March and the -5 of
// April stand at 0. The March figure is above zero but counts as no value, so a test for the sign
// alone would let it through.
TEST_F(StatisticalChartTest, FiguresNotAboveZeroOrOfNoValueStandAtZero) {
    vScreen("1024x768");
    const std::vector<int32_t> vP = {202404, 202403, 202402, 202401};
    const std::vector<double> vF = {-5, 9.999999046325684, 0, 300};
    C_BAS_STATISTICAL_CHART s;
    ASSERT_TRUE(s.bSetData(4, vP.data(), vF.data(), "t"));
    for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(i == 0 ? 300 : 0, s.pChart(1)->tValue(i)) << i;
    // The table still holds the figures as handed in until it is drawn.
    EXPECT_DOUBLE_EQ(-5, s.pTable(1)->pValues()[3]);
    C_HomeChartRecorder r;
    s.vDraw();
    // Drawing writes the zero into the table's own values, so whoever needs the figures as handed
    // in has to read them before vDraw.
    EXPECT_DOUBLE_EQ(0, s.pTable(1)->pValues()[2]);
}

// A refused series leaves the kind at KIND_NONE and gives no charts, but the title has to survive,
// because the empty grid is drawn with it.
TEST_F(StatisticalChartTest, UnusableSeriesAreRefusedAndKeepTheTitle) {
    vScreen("1024x768");
    const double ad[3] = {1, 2, 3};
    struct {
        std::vector<int32_t> vP;
        int n;
        // When false, both arrays are passed as null although the count is 1.
        bool bArrays;
    } const aCases[] = {
        {{202313, 202312, 202311}, 3, true},  // month 13 first
        {{202345, 202312, 202311}, 3, true},
        {{198012, 198011, 198010}, 3, true},  // before 1981
        {{202401}, 0, true},
        {{202401}, 1, false},
    };
    for (const auto& c : aCases) {
        C_BAS_STATISTICAL_CHART s;
        EXPECT_FALSE(s.bSetData(c.n, c.bArrays ? c.vP.data() : nullptr, c.bArrays ? ad : nullptr, "單月營收(合併)"))
            << c.vP[0];
        EXPECT_EQ(C_BAS_STATISTICAL_CHART::KIND_NONE, s.iKind());
        EXPECT_STREQ("單月營收(合併)", s.pszTitle());
        EXPECT_EQ(nullptr, s.pChart(0));
    }
    C_BAS_STATISTICAL_CHART s;
    const int32_t lOne = 202401;
    // The period is usable here; the null title alone causes the refusal.
    EXPECT_FALSE(s.bSetData(1, &lOne, ad, nullptr));
    // A later month of 1981 makes the series usable.
    const std::vector<int32_t> vP = {198012, 198101};
    EXPECT_TRUE(s.bSetData(2, vP.data(), ad, "x"));
    EXPECT_EQ(1981, s.iLatestYear());
}

// A grid is twelve columns of c pixels and thirteen lines of one pixel: 12 * 84 + 13 = 1021. One
// pixel more in each column would need 1033 and overrun the 1024 of the screen.
TEST_F(StatisticalChartTest, TheEmptyGridFillsTheWidthInTwelveColumns) {
    struct {
        const char* pszScreen;
        int F, a, c, iDashWidth;
    } const aCases[] = {
        {"1024x768", 32, 1021, 84, 10},  // the 1024 x 768 class: one character fewer
        {"640x400", 16, 637, 52, 6},
        {"800x600", 24, 793, 65, 8},
    };
    for (const auto& k : aCases) {
        vScreen(k.pszScreen);
        const int W = m_pScreen->m_nWidth, H = m_pScreen->m_nHeight;
        C_HomeChartRecorder r;
        C_BAS_STATISTICAL_CHART s;
        const std::vector<int32_t> vP = {202313};
        const double d = 1;
        // The refusal is part of the setup: it leaves the title behind and the charts empty, the
        // state vDrawNoData is drawn from.
        ASSERT_FALSE(s.bSetData(1, vP.data(), &d, "單月營收(合併)"));
        s.vDrawNoData();
        const int iLeft = (W - k.a) / 2;
        // Guards the table above: a width that does not divide into twelve equal columns would
        // make the expected positions wrong.
        EXPECT_EQ(0, (k.a - 13) % 12) << k.pszScreen;
        // The screen in black, then close dots.
        ASSERT_GE(r.vOps("bar").size(), 2u);
        EXPECT_EQ(1, r.vOps("bar")[0].iPattern);
        EXPECT_EQ(kHomeCloseDots, r.vOps("bar")[1].iPattern);
        const auto vLines = r.vOps("line");
        // Each of the two grids is recorded as three horizontal lines and then thirteen vertical
        // ones, which is why the second starts at index 16 and index 15 is the last vertical line.
        ASSERT_EQ(2u * (3 + 13), vLines.size()) << k.pszScreen;
        for (int i = 0; i < 2; ++i) {
            // The grids stand four characters above the middle and above the bottom of the screen:
            // at 1024x768 that is 384 - 128 = 256 and 768 - 128 = 640.
            const int y = (H / 2) * (i + 1) - 4 * k.F;
            const auto* pRow = &vLines[static_cast<size_t>(i) * 16];
            EXPECT_EQ(iLeft, pRow[0].x1);
            EXPECT_EQ(iLeft + k.a - 1, pRow[0].x2);
            EXPECT_EQ(y, pRow[0].y1);
            EXPECT_EQ(y + 2 * k.F + 2, pRow[2].y1);
            EXPECT_EQ(iLeft + 12 * (k.c + 1), pRow[15].x1) << k.pszScreen;
            EXPECT_EQ(y + 2 * k.F + 3, pRow[15].y2);
            const homechart::T_Drawn* pUnit = r.pAt("font", iLeft + k.a - 6 * k.F - 1, y - k.F - 1);
            ASSERT_NE(nullptr, pUnit) << k.pszScreen;
            EXPECT_EQ("單位: 億", pUnit->sText);
            // A column is c pixels and one line wide, so the twelfth begins eleven such steps from
            // the left, just past its line.
            const homechart::T_Drawn* pMonth = r.pAt("font", iLeft + 11 * (k.c + 1) + 1, y + 1);
            ASSERT_NE(nullptr, pMonth);
            EXPECT_EQ("12月", pMonth->sText);
            EXPECT_EQ(14, pMonth->iColor);
        }
        const auto vDashes = r.vOps("8x8");
        // One dash text for each of twelve months in two grids.
        ASSERT_EQ(24u, vDashes.size());
        EXPECT_EQ(static_cast<size_t>(k.iDashWidth), vDashes[0].sText.size()) << k.pszScreen;
        EXPECT_EQ("---", sTrimmed(vDashes[0].sText));
        EXPECT_EQ(15, vDashes[0].iColor);
        const homechart::T_Drawn* pTitle = r.pFind("font", "單月營收(合併)");
        ASSERT_NE(nullptr, pTitle);
        // Six full-width characters and two half-width brackets take seven character sizes, and
        // the title is centred by that width.
        EXPECT_EQ((W - k.F * 7) / 2, pTitle->x1);
        EXPECT_EQ(1, pTitle->y1);
    }
}

}  // namespace statchart_test
