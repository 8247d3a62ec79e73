// The chart base: range, scale and row mapping, parameters in TEK.INI, line
// attributes, and the drawings of lines, the value axis, the date grid and
// the captions on a headless screen.
#include "support/ChartTestScreen.h"

#include "chart/framework/SeriesAverages.h"
#include "chart/framework/TekDoc.h"
#include "display/DisplayTypes.h"
#include "foundation/KeyCode.h"
#include "foundation/IniFile.h"
#include "shell/IniRef.h"

#include "support/IniKeeperFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Fills a document with bars, builds a chart on it, puts values straight into rSeries, and then
// calls vRecalcRange and vCalcScale in that order, because the scale is worked out from the range
// just found. GoogleTest makes a new fixture object for each test, so records and flags do not
// carry over. m_oRef is declared before m_tSection because members are built in declaration order
// and the section is made from the reference.
class TekChartScale : public ::testing::Test {
protected:
    C_IniRef m_oRef{nullptr};
    C_FakeTekDoc m_oDoc{oTestCommodity(1)};
    T_IniSectionRef m_tSection{m_oRef, "日  線~圖0"};
};

TEST_F(TekChartScale, ValuesFrom3Point4To96Point7In200Pixels) {
    // One day more than the 20 values put into the series below, so that vRecalcRange meets a
    // record without a value and has to ask for a computation. The count of 1 checked further down
    // depends on this difference.
    vFillDays(m_oDoc, 21);
    C_TestChart oChart(&m_oDoc, m_tSection, nullptr, 1);
    std::vector<float>& v = oChart.rSeries(0);
    for (int i = 0; i < 20; ++i) v.push_back(3.4f + (96.7f - 3.4f) * i / 19);
    oChart.vRecalcRange(0, 20);
    EXPECT_FLOAT_EQ(oChart.tMin().fValue, 3.4f);
    EXPECT_FLOAT_EQ(oChart.tMax().fValue, 96.7f);
    // The data span 93.3 in 200 pixels gives a grid step of 10 and a fine step of 1. The range
    // then grows outward to whole fine steps: 3.4 goes down to 3 and 96.7 up to 97, a span of 94.
    oChart.vCalcScale(300, 200);
    EXPECT_FLOAT_EQ(oChart.tGridStep().fValue, 10);
    EXPECT_FLOAT_EQ(oChart.tFineStep().fValue, 1);
    EXPECT_FLOAT_EQ(oChart.tMin().fValue, 3);
    EXPECT_FLOAT_EQ(oChart.tMax().fValue, 97);
    EXPECT_FLOAT_EQ(oChart.tSpan().fValue, 94);
    EXPECT_EQ(oChart.m_iComputed, 1) << "the record the series lacks was asked for";
    // A row above the top margin lies above the maximum: answered 0.
    EXPECT_EQ(oChart.dYToValue(0, 0), 0);
    EXPECT_NEAR(oChart.dYToValue(2, 0), 97, 1e-4);
    // The maximum lies on row 2 and the range covers 196 rows. For 50 the distance from the top is
    // 97 - 50 = 47, half of the span of 94, so the row is 2 + 98 = 100.
    EXPECT_NEAR(oChart.dValueToY(50), 2 + 196.0 * 47 / 94, 1e-9);
    // Marking the document makes the next vRecalcRange over the same records compute again, so the
    // count goes from 1 to 2.
    m_oDoc.vMarkRecompute();
    oChart.vRecalcRange(0, 20);
    EXPECT_EQ(oChart.m_iComputed, 2) << "a full recompute";
    // Rows of values no screen holds, and of no number, lie far outside.
    EXPECT_EQ(oChart.iValueToYRounded(1e30f), -1000000);
    // Rows grow downward, so a huge value lies far above at a negative row and a hugely negative
    // one far below. The result must be bounded before it becomes an int, since converting a float
    // that does not fit is undefined in C++. A NaN compares false with everything and needs its
    // own answer.
    EXPECT_EQ(oChart.iValueToYRounded(-1e30f), 1000000);
    EXPECT_EQ(oChart.iValueToYRounded(std::nanf("")), -1000000);
}

// The charts of counts read a row as a whole number: cut toward zero, kept
// while it lies within the range (so the rows just above the top margin
// still read the maximum), 0 below it.
TEST_F(TekChartScale, TheWholeValueOfARowIsCutAndZeroBelowTheRange) {
    // The first using line takes over the constructors of C_TestChart, the second makes
    // fWholeValueAtRow callable from the test, since members of a struct are public.
    struct C_WholeChart : C_TestChart {
        using C_TestChart::C_TestChart;
        using C_TEKCHART::fWholeValueAtRow;
    };
    vFillDays(m_oDoc, 21);
    C_WholeChart oChart(&m_oDoc, m_tSection, nullptr, 1);
    std::vector<float>& v = oChart.rSeries(0);
    for (int i = 0; i < 20; ++i) v.push_back(3.4f + (96.7f - 3.4f) * i / 19);
    oChart.vRecalcRange(0, 20);
    oChart.vCalcScale(300, 200);
    // 97 down to 3 over rows 2 to 198.
    const struct {
        // One row is worth 94 / 196, about 0.48. Row 0 reads 97.96, which is cut to 97 and still
        // lies in the range, so the cut comes before the range check. Row 3 reads 96.52 and gives
        // 96. Row 200 reads 2.04, is cut to 2, lies below the minimum of 3 and gives 0.
        int iRow;
        float fValue;
    } aCases[] = {{0, 97}, {2, 97}, {3, 96}, {100, 50}, {198, 3}, {200, 0}};
    for (const auto& c : aCases) EXPECT_EQ(oChart.fWholeValueAtRow(c.iRow), c.fValue) << "row " << c.iRow;
    // The plain reading keeps the fraction and answers 0 above the top.
    EXPECT_EQ(oChart.dYToValue(0, 0), 0);
    EXPECT_GT(oChart.dYToValue(3, 0), 96.0f);
}

// The closes of the visible records replace what the output held; the
// view ends at the last record.
TEST_F(TekChartScale, VisibleClosesRunFromViewFirstToViewEnd) {
    // The close is 1.5 plus the index, while open, high and low are the same in each bar. A copy
    // that took the wrong field could not produce the rising numbers expected below.
    for (int i = 0; i < 10; ++i) m_oDoc.m_vRecords.push_back(tBar(86400 * (19700 + i), 1.5f + i, 100, 200, 0.5f));
    C_TestChart oChart(&m_oDoc, m_tSection, nullptr, 1);
    const struct {
        // The case {7, 10} asks for ten records where only 7, 8 and 9 are left, so three closes
        // come back. A count of 0 gives an empty vector.
        int iFirst, iCount;
        std::vector<float> vWant;
    } aCases[] = {{2, 3, {3.5f, 4.5f, 5.5f}}, {7, 10, {8.5f, 9.5f, 10.5f}}, {0, 1, {1.5f}}, {4, 0, {}}};
    for (const auto& c : aCases) {
        oChart.vSetViewRange(c.iFirst, c.iCount);
        // Five old values are put in first, more than some of the cases return, so that appending
        // or overwriting only the front would fail the comparison.
        std::vector<float> v = {99, 98, 97, 96, 95};
        oChart.vCopyVisibleCloses(v);
        EXPECT_EQ(v, c.vWant) << c.iFirst << "+" << c.iCount;
    }
}

TEST_F(TekChartScale, OnlyMissingValuesGiveAFlatRangeAndNoGrid) {
    vFillDays(m_oDoc, 5);
    C_TestChart oChart(&m_oDoc, m_tSection, nullptr, 1);
    // With nothing but the missing marker there is no real minimum or maximum, and both ends
    // become 0.01. The span is then 0, which vCalcScale must answer with a grid step of 0 and
    // dValueToY with row 0.
    oChart.rSeries(0).assign(5, kNoValue);
    oChart.vRecalcRange(0, 5);
    EXPECT_FLOAT_EQ(oChart.tMax().fValue, 0.01f);
    EXPECT_FLOAT_EQ(oChart.tMin().fValue, 0.01f);
    EXPECT_EQ(oChart.tSpan().fValue, 0);
    oChart.vCalcScale(300, 200);
    EXPECT_EQ(oChart.tGridStep().fValue, 0);
    EXPECT_EQ(oChart.dValueToY(5), 0) << "no division by a zero span";
}

TEST_F(TekChartScale, SmallSpanKeepsHundredths) {
    vFillDays(m_oDoc, 3);
    C_TestChart oChart(&m_oDoc, m_tSection, nullptr, 1);
    // The span is only 0.333, so the fine step falls to 0.01. The ends again go outward: 10.123
    // down to 10.12 and 10.456 up to 10.46.
    oChart.rSeries(0) = {10.123f, 10.2f, 10.456f};
    oChart.vRecalcRange(0, 3);
    oChart.vCalcScale(300, 200);
    EXPECT_FLOAT_EQ(oChart.tFineStep().fValue, 0.01f);
    EXPECT_NEAR(oChart.tMin().fValue, 10.12f, 1e-4);
    EXPECT_NEAR(oChart.tMax().fValue, 10.46f, 1e-4);
}

TEST_F(TekChartScale, StepIsOneTwoOrFiveAndTheRangeHoldsTheData) {
    vFillDays(m_oDoc, 2);
    // Five lows, four spans and three heights give 60 scales. The exact step is not fixed here,
    // only the rules that hold for each of them: a step of 1, 2 or 5 times a power of ten, a range
    // that holds both values, and a maximum on a fine step.
    for (float fLow : {0.5f, 3.0f, 17.0f, 250.0f, 1234.0f}) {
        for (float fSpan : {1.0f, 7.5f, 60.0f, 900.0f}) {
            for (int h : {60, 200, 600}) {
                C_TestChart oChart(&m_oDoc, m_tSection, nullptr, 1);
                oChart.rSeries(0) = {fLow, fLow + fSpan};
                oChart.vRecalcRange(0, 2);
                oChart.vCalcScale(300, h);
                const double s = oChart.tGridStep().fValue;
                ASSERT_GT(s, 0);
                // Divides the step by its power of ten to leave the leading figure: 20 has a
                // logarithm of 1.30, floor gives 1, and 20 / 10 is 2. The added 1e-9 covers a
                // logarithm that rounding leaves a hair under a whole number, which would turn a 1
                // into a 10.
                const double m = s / std::pow(10.0, std::floor(std::log10(s) + 1e-9));
                EXPECT_TRUE(std::fabs(m - 1) < 1e-3 || std::fabs(m - 2) < 1e-3 || std::fabs(m - 5) < 1e-3)
                    << fLow << "+" << fSpan << " in " << h << ": " << s;
                EXPECT_LE(oChart.tMin().fValue, fLow);
                EXPECT_GE(oChart.tMax().fValue, fLow + fSpan);
                const double f = oChart.tFineStep().fValue;
                // std::remainder gives the signed distance to the nearest multiple. A maximum just
                // below a multiple of the fine step therefore gives a tiny negative number, where
                // fmod would give almost a whole step and fail.
                EXPECT_NEAR(std::remainder(oChart.tMax().fValue, f), 0, f * 1e-2);
            }
        }
    }
}

TEST(TekChartFutures, TickOfTheCodeTable) {
    EXPECT_FLOAT_EQ(fFuturesTickOfCode("7002A"), 0.2f);
    EXPECT_FLOAT_EQ(fFuturesTickOfCode("7000"), 1);
    EXPECT_FLOAT_EQ(fFuturesTickOfCode("7019"), 0.05f);
    EXPECT_FLOAT_EQ(fFuturesTickOfCode("TXF"), 0.1f);
}

TEST_F(TekChartScale, GridStepsMoveByTheFineStepInsideTheRange) {
    vFillDays(m_oDoc, 2);
    C_TestChart oChart(&m_oDoc, m_tSection, nullptr, 1);
    oChart.rSeries(0) = {3.4f, 96.7f};
    oChart.vRecalcRange(0, 2);
    oChart.vCalcScale(300, 200);
    T_ScaledValue v{100, 50};
    // The fine step is 1 for this data, so three steps take 50 to 53. The next call would reach
    // 1053 and is held at the maximum of 97.
    oChart.vAddGridSteps(3, v);
    EXPECT_FLOAT_EQ(v.fValue, 53);
    oChart.vAddGridSteps(1000, v);
    EXPECT_FLOAT_EQ(v.fValue, 97) << "kept inside the range";
}

TEST_F(TekChartScale, CursorValueMovesBetweenLinesAndNeverReadsANegativeIndex) {
    vFillDays(m_oDoc, 3);
    C_TestChart oChart(&m_oDoc, m_tSection, nullptr, 2);
    oChart.rSeries(0) = {1, 2, 3};
    oChart.rSeries(1) = {10, 20};
    T_ScaledValue v{100, 99};
    oChart.vGetCursorValue(1, 0, v);
    EXPECT_EQ(v.fValue, 2);
    oChart.vGetCursorValue(1, 2, v);
    EXPECT_EQ(oChart.iCursorLine(), 1);
    EXPECT_EQ(v.fValue, 20);
    oChart.vGetCursorValue(1, 2, v);
    EXPECT_EQ(oChart.iCursorLine(), 1) << "stays on the last line";
    // A value neither series contains is put in, so an unchanged 99 shows that nothing was
    // written. The same check then covers index -1, which must not reach the vector.
    v.fValue = 99;
    oChart.vGetCursorValue(2, 0, v);
    EXPECT_EQ(v.fValue, 99) << "beyond the series: unchanged";
    oChart.vGetCursorValue(-1, 0, v);
    EXPECT_EQ(v.fValue, 99);
}

TEST_F(TekChartScale, LineAttributesStayInsideThePalette) {
    C_TestChart oPlain(&m_oDoc, m_tSection, nullptr, 8);
    EXPECT_EQ(oPlain.iGetLineColour(0), 14);
    EXPECT_EQ(oPlain.iGetLineColour(7), 14) << "the table again";
    EXPECT_EQ(oPlain.iGetLineColour(6), 4);
    auto* pArgs = new C_AVGLINE_ARGS(2);
    // After the $ come the number of lines and then four numbers per line: period, colour and two
    // for the style. Colours 99 and -3 both read as 15, and style numbers out of range are also
    // brought to usable ones, since this text can come from a file that a user edited.
    pArgs->vSetText("$ 2 5 99 7 40 10 -3 -1 0");
    C_TestChart oChart(&m_oDoc, m_tSection, pArgs, 2);
    EXPECT_EQ(oChart.iGetLineColour(0), 15) << "colour 99";
    EXPECT_EQ(oChart.iGetLineColour(1), 15) << "colour -3";
    EXPECT_EQ(oChart.iGetLineColour(2), 15) << "past the lines";
    EXPECT_EQ(oChart.iGetLineKind(0), 0);
    EXPECT_EQ(oChart.iGetLineWidth(0), 5);
    EXPECT_EQ(oChart.iGetLineWidth(1), 1);
}

using TekChartIni = C_IniKeeperFixture;

// Parameters whose text form is empty.
class C_EmptyTextArgs : public C_AVGLINE_ARGS {
public:
    C_EmptyTextArgs() : C_AVGLINE_ARGS(1) {}
    // Puts no characters into the stream, so the text to be saved is empty, and leaves the
    // parameters marked as unchanged.
    void vWriteText(std::ostream&) override { m_bChanged = false; }
};

TEST_F(TekChartIni, ParametersLoadAndAnEmptyTextRemovesKeyAndSection) {
    // The second section has nothing to do with the chart. It is there to show at the end that
    // removing the chart's key and its emptied section leaves the rest of the file as it was.
    vWrite("TEK.INI", "[日  線~圖0]\r\n參數 TEST=$ 1 9 14 0 1\r\n[other]\r\nk=1\r\n");
    C_FakeTekDoc oDoc(oTestCommodity(1));
    {
        // Reference, section and chart live in an inner scope and go in reverse order: the chart
        // first, which saves its changed parameters, and the reference last. The file may be read
        // from disk only after this scope has ended.
        C_IniRef oRef("TEK.INI", true);
        T_IniSectionRef tSection(oRef, "日  線~圖0");
        // Made for three lines, while the stored text describes one. Loading has to replace the
        // object's own periods, which is seen when period 0 reads 9.
        auto* pArgs = new C_AVGLINE_ARGS(3);
        C_TestChart oChart(&oDoc, tSection, pArgs, 1);
        oChart.bLoadArgs();
        EXPECT_EQ(pArgs->iGetPeriod(0), 9);
        pArgs->vSetPeriod(0, 11);
    }
    EXPECT_NE(sRead("TEK.INI").find("參數 TEST=$ 1 11 14 0 1"), std::string::npos) << "saved at destruction";
    {
        C_IniRef oRef("TEK.INI", true);
        T_IniSectionRef tSection(oRef, "日  線~圖0");
        C_TestChart oChart(&oDoc, tSection, new C_EmptyTextArgs, 1);
        oChart.bSaveArgs();
        C_IniFile* p = oRef.pFile();
        // An assertion that ends the test, because the next lines use the pointer.
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->pGetValue("參數 TEST", "日  線~圖0"), nullptr);
        for (const auto& s : p->vSections()) EXPECT_NE(s.sName, "日  線~圖0");
        // The checks above look at the file held in memory. This writes it out, so that the
        // comparison after the scope sees the result on disk.
        p->bSave();
    }
    EXPECT_EQ(sRead("TEK.INI"), "[other]\r\nk=1\r\n");
}

TEST_F(TekChartIni, WithoutAFileDefaultsAreInstalledAndNothingIsWritten) {
    C_FakeTekDoc oDoc(oTestCommodity(1));
    // Takes the keeper away before the reference is made, so loading has no file to read from and
    // must fall back on default parameters for the two lines.
    vDestroyIniKeeper();
    C_IniRef oRef(nullptr);
    {
        T_IniSectionRef tSection(oRef, "x");
        auto* pArgs = new C_AVGLINE_ARGS(2);
        C_TestChart oChart(&oDoc, tSection, pArgs, 1);
        oChart.bLoadArgs();
        EXPECT_EQ(pArgs->iGetLineCount(), 2);
        EXPECT_EQ(oChart.sReadUserSetLabel(), "");
    }
    // Comes after the inner scope, so the chart's destructor has also run without a keeper.
    vCreateIniKeeper();
}

TEST(ChartFormats, SignedDecimalsAndVolumes) {
    // The first argument is the largest number of decimals, not a fixed one: zeros at the end are
    // dropped, so 12.5 does not become 12.50. A positive number starts with a blank where a
    // negative one has its minus sign.
    EXPECT_EQ(vFormatSignedDecimal(2, 12.5f), " 12.5");
    EXPECT_EQ(vFormatSignedDecimal(2, 3.0f), " 3");
    EXPECT_EQ(vFormatSignedDecimal(0, 3.0f), " 3");
    EXPECT_EQ(vFormatSignedDecimal(2, -0.25f), "-0.25");
    EXPECT_EQ(vFormatSignedDecimal(2, kNoValue), "") << "the marker is never formatted";
    EXPECT_EQ(vFormatSignedDecimal(2, 1e30f).size(), 29u) << "bounded";
    // 2500000 is 2.5 million and prints as 2M, while 345678 is 345.678 thousand and prints as
    // 346K. Both fit rounding to the nearest whole number with a half going to the even one. A
    // number in the low thousands stays unscaled.
    EXPECT_EQ(vFormatVolumeText(0, {100, 2500000}), " 2M");
    EXPECT_EQ(vFormatVolumeText(0, {100, 345678}), " 346K");
    EXPECT_EQ(vFormatVolumeText(1, {100, 1234.5f}), " 1234.5");
}

struct T_Geometry {
    int p, iGap, iRight;
};
class BarGeometry : public ::testing::TestWithParam<T_Geometry> {};
TEST_P(BarGeometry, FillsItsSlot) {
    int g, r;
    C_TEKCHART::vBarGeometry(GetParam().p, g, r);
    EXPECT_EQ(g, GetParam().iGap);
    EXPECT_EQ(r, GetParam().iRight);
}
// Gap and right edge are the first and last column of the bar in its slot. At pitch 8 the bar
// covers columns 1 to 6 and leaves one column free on each side. At pitch 1 there is no room for a
// gap and the bar takes column 0, so it never disappears.
INSTANTIATE_TEST_SUITE_P(Pitches, BarGeometry,
                         ::testing::Values(T_Geometry{1, 0, 0}, T_Geometry{2, 1, 1}, T_Geometry{8, 1, 6},
                                           T_Geometry{64, 1, 62}, T_Geometry{200, 3, 197}));

TEST(ClipSegment, InsideOutsideAndAcross) {
    // The ends are passed by reference and changed in place. The level line from -10 to 110 is cut
    // to 0 and 100, so both limits belong to the box. The second segment lies wholly to the left
    // and above. The third is a diagonal and must keep its slope, so both coordinates of its end
    // become 100.
    int a = -10, b = 50, c = 110, d = 50;
    EXPECT_TRUE(bClipSegmentToBox(a, b, c, d, 100, 100));
    EXPECT_EQ(a, 0);
    EXPECT_EQ(c, 100);
    int e = -10, f = -5, g = -1, h = -20;
    EXPECT_FALSE(bClipSegmentToBox(e, f, g, h, 100, 100));
    int i = 0, j = 0, k = 200, l = 200;
    EXPECT_TRUE(bClipLineToPlot(i, j, k, l, 100, 100));
    EXPECT_EQ(k, 100);
    EXPECT_EQ(l, 100);
}

using TekChartDraw = C_ChartScreenTest;

TEST_F(TekChartDraw, MoreBarsThanPixelsShowTheDensityMessage) {
    C_FakeTekDoc oDoc(oTestCommodity(1));
    vFillDays(oDoc, 300);
    C_IniRef oRef(nullptr);
    C_TestChart oChart(&oDoc, T_IniSectionRef(oRef, "s"), nullptr, 1);
    oChart.vSetCharSize(16, 8);
    // The plot is less than 300 pixels wide, so 300 bars leave no whole pixel for each. iDrawLine
    // then answers -1 and writes the message in colour 15, which keeps it apart from the line's
    // colour 14 that is counted below.
    oChart.rSeries(0).assign(300, 5.0f);
    oChart.vRecalcRange(0, 300);
    oChart.vCalcScale(kAreaW - 2, kAreaH - 2);
    const std::vector<float>& v = oChart.rSeries(0);
    EXPECT_EQ(oChart.iDrawLine(v.data(), v.data() + 300, -1, 14, 0, 1), -1);
    EXPECT_EQ(sReadText(kAreaX, kAreaY, 16, 16, 15), "密度過大無法顯示");
    EXPECT_EQ(iCountArea(0, 16, kAreaW - 1, kAreaH - 1, 14), 0) << "nothing else";
    vExpectGolden("chart_density");
}

TEST_F(TekChartDraw, ZeroThatIsNoValueIsPassedOverOneBarEarly) {
    C_FakeTekDoc oDoc(oTestCommodity(1));
    vFillDays(oDoc, 3);
    C_IniRef oRef(nullptr);
    C_TestChart oChart(&oDoc, T_IniSectionRef(oRef, "s"), nullptr, 1);
    oChart.rSeries(0) = {5, 0, 7};
    // With the flag off, the 0 in bar 1 counts as missing. No line runs into it, but the last
    // height is carried along to its centre, so the next segment goes from column 148 at the
    // height of 5 to column 247 at the height of 7.
    oChart.m_bZeroIsValue = false;
    oChart.vRecalcRange(0, 3);
    oChart.vCalcScale(kAreaW - 2, kAreaH - 2);  // pitch 99: centres 49, 148, 247
    oChart.vDrawLines();
    const int y5 = oChart.iValueToYRounded(5), y7 = oChart.iValueToYRounded(7);
    EXPECT_EQ(iCountArea(50, 0, 147, kAreaH - 1, 14), 0) << "no segment from 5 into the zero bar";
    EXPECT_TRUE(bIs(148, y5, 14)) << "the segment into 7 starts one bar early at the height of 5";
    EXPECT_TRUE(bIs(247, y7, 14));
    // Column 49 may show the point of the first bar or stay empty. Only pixels of the line in this
    // column without one at the height of 5 fail the check.
    EXPECT_TRUE(bIs(49, y5, 14) || iCountArea(49, 0, 49, kAreaH - 1, 14) == 0);
}

TEST_F(TekChartDraw, MissingValuesLeaveAGapOfTwoSegments) {
    C_FakeTekDoc oDoc(oTestCommodity(1));
    vFillDays(oDoc, 5);
    C_IniRef oRef(nullptr);
    C_TestChart oChart(&oDoc, T_IniSectionRef(oRef, "s"), nullptr, 1);
    oChart.rSeries(0) = {1, 2, kNoValue, 4, 5};
    oChart.vRecalcRange(0, 5);
    oChart.vCalcScale(kAreaW - 2, kAreaH - 2);  // pitch 59: centres 29, 88, 147, 206, 265
    oChart.vDrawLines();
    // The counted ranges start and end one column inside the bar centres. The missing bar at 147
    // takes away the segments 88 to 147 and 147 to 206, while the end points at 88 and 206 still
    // belong to the segments beside them.
    EXPECT_GT(iCountArea(30, 0, 87, kAreaH - 1, 14), 0);
    EXPECT_EQ(iCountArea(89, 0, 205, kAreaH - 1, 14), 0);
    EXPECT_GT(iCountArea(207, 0, 264, kAreaH - 1, 14), 0);
}

TEST_F(TekChartDraw, PercentAxisHighlightsTwentyFiftyAndEighty) {
    C_FakeTekDoc oDoc(oTestCommodity(1));
    vFillDays(oDoc, 10);
    C_IniRef oRef(nullptr);
    C_TestChart oChart(&oDoc, T_IniSectionRef(oRef, "s"), nullptr, 1);
    oChart.vSetCharSize(16, 8);
    oChart.rSeries(0).assign(10, 50.0f);
    // The series is flat at 50, so a range taken from the data would have no span. The percent
    // range fixes the axis at 0 to 100 whatever the values are.
    oChart.vSetPercentRange(0, 10);
    oChart.vCalcScale(200, kAreaH - 2);
    // Follows vCalcScale, which chooses a grid step of its own. With 20 the grid falls on 20, 40,
    // 60 and 80, so 10, 30, 70 and 90 stay bare, and the line at 50 comes from the reference
    // lines.
    oChart.vSetGrid(20);
    oChart.vSetFlags(TEK_GRID_LINES | TEK_REFERENCE_LINES | TEK_VALUE_LABELS);
    oChart.vDrawValueAxis();
    auto row = [&](float v) { return oChart.iValueToYRounded(v); };
    // Dotted colour 8 at 60 and 40, dashed colour 8 at 20 and 80, dashed colour 7 at 50.
    for (float v : {60.0f, 40.0f, 20.0f, 80.0f}) EXPECT_GT(iCountArea(0, row(v), 200, row(v), 8), 20) << v;
    EXPECT_LT(iCountArea(0, row(60), 200, row(60), 8), iCountArea(0, row(20), 200, row(20), 8)) << "dotted is sparser";
    EXPECT_GT(iCountArea(0, row(50), 200, row(50), 7), 100);
    for (float v : {90.0f, 70.0f, 30.0f, 10.0f}) EXPECT_EQ(iCountArea(0, row(v), 200, row(v), 8), 0) << v;
    EXPECT_EQ(iCountArea(0, row(100), 200, row(100), 8) + iCountArea(0, row(0), 200, row(0), 8), 0) << "on the margins";
    for (float v : {80.0f, 60.0f, 50.0f, 40.0f, 20.0f})
        EXPECT_EQ(sReadText(kAreaX + 202, kAreaY + row(v) - 8, 4, 16, 7), " " + std::to_string(static_cast<int>(v)));
    EXPECT_EQ(sReadText(kAreaX + 202, kAreaY + row(70) - 8, 4, 16, 7), "");
    vExpectGolden("chart_percent_axis");
}

TEST_F(TekChartDraw, DateLabelsCloserThanFortyPixelsAreSkipped) {
    C_FakeTekDoc oDoc(oTestCommodity(1), &iMonthKey);
    // Month changes at bars 2 and 5 (pitch 10: 30 px apart) and at bar 12.
    const int aiDays[] = {0, 1, 31, 32, 33, 60, 61, 62, 63, 64, 65, 66, 91, 92};
    // Noon keeps each bar on its date when the period key adds its hours: 12 + 8 is still the same
    // day.
    for (int d : aiDays) oDoc.m_vRecords.push_back(tBar(86400 * (19723 + d) + 43200, 1));  // from 2024-01-01
    C_IniRef oRef(nullptr);
    C_TestChart oChart(&oDoc, T_IniSectionRef(oRef, "s"), nullptr, 1);
    oChart.rSeries(0).assign(14, 1.0f);
    oChart.vRecalcRange(0, 14);
    // Columns 0 to 139 shared by 14 bars give 10 each, and the centre of bar n lies at 10n + 5.
    // February at bar 2 is therefore column 25, March at bar 5 column 55 and April at bar 12
    // column 125. A full grid line covers rows 0 to 150, which makes 151 pixels.
    oChart.vCalcScale(139, 150);  // pitch 10
    oChart.vSetFlags(TEK_GRID_LINES | TEK_DATE_LABELS);
    oChart.vDrawDateGrid();
    EXPECT_EQ(iCountArea(25, 0, 25, 150, 8), 151) << "February at bar 2";
    EXPECT_EQ(iCountArea(55, 0, 55, 150, 8), 0) << "March 30 px later: skipped";
    EXPECT_EQ(iCountArea(125, 0, 125, 150, 8), 151) << "April";
}

TEST_F(TekChartDraw, CaptionValuesByCommodity) {
    C_IniRef oRef(nullptr);
    C_FakeTekDoc oSymbol(oTestCommodity(1));  // an identifier-record commodity
    C_FakeTekDoc oStock(C_Commodity(""));
    for (C_FakeTekDoc* p : {&oSymbol, &oStock}) vFillDays(*p, 2);
    for (int i = 0; i < 2; ++i) {
        C_FakeTekDoc& d = i == 0 ? oSymbol : oStock;
        C_TestChart oChart(&d, T_IniSectionRef(oRef, "s"), nullptr, 1);
        oChart.vSetCharSize(16, 8);
        // The second value is higher than the first, which is what makes the rise arrow appear for
        // record 1. Both are below 2 to the power of 24, so a float holds them exactly and the
        // unscaled caption can show all eight digits.
        oChart.rSeries(0) = {12345000, 12345678};
        vClear(0);
        vSetViewPort(kAreaX, kAreaY, kAreaX + kAreaW - 1, kAreaY + kAreaH - 1, 1);
        oChart.vFormatCaptionValue(oChart.rSeries(0), 1, 79, 0, 14, false, true);
        const std::string s = sReadText(kAreaX, kAreaY, 10, 16, 14);
        // The identifier commodity shows millions with three decimals that are cut, not rounded:
        // 12.345678 reads 12.345. The text fills nine columns of 8 pixels and the arrow takes the
        // tenth, pixels 72 to 79.
        EXPECT_EQ(s, i == 0 ? "  12.345M" : " 12345678") << i;
        EXPECT_GT(iCountArea(72, 0, 79, 7, 12), 0) << "the rise arrow in colour 12";
    }
}

// A caption value or an axis label wider than its room reads as no other
// value: its decimals go together, a whole part without room is a mark.
TEST_F(TekChartDraw, AFigureWiderThanItsCaptionNeverShowsItsFirstDigits) {
    struct {
        // The width is the last pixel of the field, and one character column stays free at the
        // right. With 55 there are seven columns and room for six characters: 1234.5 fits, 1234.56
        // needs seven and loses both decimals. With 39 only four characters fit, too few for eight
        // digits, so marks fill the room.
        int iWidth;
        float fValue;
        const char* pszCaption;
        const char* pszAxis;
    } cases[] = {
        {79, 12345678.0f, " 12345678", " 12345678"},  // room for it
        {39, 12345678.0f, "****", "****"},            // "1234" would read as another value
        {55, 1234.5f, "1234.5", "1234.5"},            // its last zero says nothing
        {55, 1234.56f, "1234", "1234"},               // "1234.5" would not be it: its whole part
    };
    C_IniRef oRef(nullptr);
    C_FakeTekDoc oStock(C_Commodity(""));
    vFillDays(oStock, 2);
    for (const auto& c : cases) {
        C_TestChart oChart(&oStock, T_IniSectionRef(oRef, "s"), nullptr, 1);
        oChart.vSetCharSize(16, 8);
        oChart.rSeries(0) = {c.fValue, c.fValue};
        vClear(0);
        vSetViewPort(kAreaX, kAreaY, kAreaX + kAreaW - 1, kAreaY + kAreaH - 1, 1);
        oChart.vFormatCaptionValue(oChart.rSeries(0), 1, c.iWidth, 0, 14, false, false);
        EXPECT_EQ(sReadText(kAreaX, kAreaY, 10, 16, 14), c.pszCaption) << c.iWidth << " " << c.fValue;
        // The axis label is drawn at the same place as the caption, so the screen is cleared in
        // between. Otherwise remains of the first text could be read as part of the second.
        vClear(0);
        vSetViewPort(kAreaX, kAreaY, kAreaX + kAreaW - 1, kAreaY + kAreaH - 1, 1);
        oChart.vDrawAxisLabel(c.iWidth, c.fValue, 0);
        EXPECT_EQ(sReadText(kAreaX, kAreaY, 10, 16, 15), c.pszAxis) << c.iWidth << " " << c.fValue;
    }
}

TEST_F(TekChartDraw, CaptionLabelsFromThePeriods) {
    C_FakeTekDoc oDoc(oTestCommodity(1));
    vFillDays(oDoc, 2);
    C_IniRef oRef(nullptr);
    auto* pArgs = new C_AVGLINE_ARGS(2);
    // The defaults give the periods 5 and 22 that appear in the captions. Each line has its own
    // row, 18 pixels below the one before, and its own colour, 14 and then 10. The text is set
    // against the right edge at pixel 79.
    pArgs->vSetDefaults();
    C_TestChart oChart(&oDoc, T_IniSectionRef(oRef, "s"), pArgs, 2);
    oChart.vSetCharSize(16, 8);
    oChart.vDrawCaptions(0, 0, 79);
    EXPECT_EQ(sReadText(kAreaX, kAreaY, 10, 16, 14), "       5MA");
    EXPECT_EQ(sReadText(kAreaX, kAreaY + 18, 10, 16, 10), "      22MA");
}

TEST_F(TekChartDraw, LineStyleChoicePreselectsTheCurrentStyleAndReplacesItOnAChoice) {
    // The menu holds the solid widths 1 to 3 followed by the dashed widths 1 to 3, kinds 0 and 3.
    // From solid 1, up goes round to dashed 3. A style that is not in the menu starts on the first
    // sample, and ESC leaves kind and width as they were.
    struct {
        int iKind, iWidth;
        std::vector<int> keys;
        bool bChosen;
        int iWantKind, iWantWidth;
    } cases[] = {
        {0, 2, {KEY_ENTER}, true, 0, 2},
        {3, 3, {KEY_UP, KEY_ENTER}, true, 3, 2},
        {0, 3, {KEY_DOWN, KEY_ENTER}, true, 3, 1},  // solid 3 is followed by dashed 1
        {1, 1, {KEY_ENTER}, true, 0, 1},            // no such sample: the first
        {0, 1, {KEY_UP, KEY_ENTER}, true, 3, 3},   // the menu goes round
        {3, 2, {KEY_DOWN, KEY_ESC}, false, 3, 2},
    };
    const auto before = vSurface();
    for (const auto& c : cases) {
        // The keys are queued before the call, since the menu reads them while bChooseLineStyle is
        // still running.
        for (int k : c.keys) m_pHost->vPost(k);
        int iKind = c.iKind, iWidth = c.iWidth;
        EXPECT_EQ(bChooseLineStyle(11, iKind, iWidth, T_Rect{50, 40, 150, 60}), c.bChosen) << c.iKind << c.iWidth;
        EXPECT_EQ(iKind, c.iWantKind) << c.iKind << c.iWidth;
        EXPECT_EQ(iWidth, c.iWantWidth) << c.iKind << c.iWidth;
    }
    // The picture taken before the first menu must come back exactly, after a choice as well as
    // after ESC.
    EXPECT_EQ(vSurface(), before);
}

}  // namespace
