// The market trend chart bands: range rounding, the value and time
// mapping, the indicator band frame and series line, the price ranges and
// the price and volume axes of the upper bands.
#include "TrendChartFixture.h"

#include <climits>
#include <tuple>

using namespace analysistest;

namespace {

// The bounds passed in and the bounds expected back. A case may have iMax below iMin, as with
// -4735 and 4735, since each bound is moved by its own sign and length.
struct T_RoundCase {
    int iMax, iMin, iWantMax, iWantMin;
};
// Values of three or more digits keep two leading digits and move one unit of the second outward:
// 4735 becomes 48 hundreds, 4800, and 1210 becomes 11 hundreds, 1100. Two-digit values keep one
// digit, so 47 gives 50, and one-digit values stay. A round value moves too: 4700 gives 4800, and
// 100 as a minimum gives 90. Outward means up for the maximum even when it is negative, so -47
// there gives -30.
const T_RoundCase kRounds[] = {
    {4735, 1210, 4800, 1100}, {47, -47, 50, -50},       {-47, -4735, -30, -4800}, {9, 3, 9, 3},
    {4700, 100, 4800, 90},    {99, 10, 100, 0},         {-5, -9, -5, -9},         {0, 0, 0, 0},
    {-4735, 4735, -4600, 4600}, {123456789, -12345678, 130000000, -13000000},
    // Ten characters and more are left as they are.
    {1000000000, -100000000, 1000000000, -100000000}, {INT_MAX, INT_MIN, INT_MAX, INT_MIN},
};

class RoundTest : public ::testing::TestWithParam<T_RoundCase> {};

}  // namespace

TEST_P(RoundTest, MovesOneStepOutwardAtTwoDigits) {
    const T_RoundCase& c = GetParam();
    // vRoundScaleRange changes both arguments in place, so the constant case is copied first.
    int iMax = c.iMax, iMin = c.iMin;
    C_LeadIndicatorScreen::vRoundScaleRange(iMax, iMin);
    EXPECT_EQ(c.iWantMax, iMax);
    EXPECT_EQ(c.iWantMin, iMin);
}
INSTANTIATE_TEST_SUITE_P(Bounds, RoundTest, ::testing::ValuesIn(kRounds));

namespace {

class BandTest : public C_TrendChartTest {};

// y of v in band 1's plotting interval.
int iY1(const C_LeadIndicatorScreen& s, int v, int iMax, int iMin) {
    const int F = iGetFontSize();
    // Half a font height is left free at both ends, so that a label centred on the maximum or the
    // minimum starts or ends at the band's edge.
    return C_LeadIndicatorScreen::iScaleY(v, iMax, iMin, s.m_iBand1Top + F / 2, s.m_iBand1Bottom - F / 2);
}

}  // namespace

// Rows count downward, so the minimum lies on the bottom row: 3 of 10 over 50 rows is 15 rows up
// from 100, which is 85. Equal bounds have no scale and answer -1, which callers must not take for
// a row.
TEST_F(BandTest, ValuesMapIntoThePlottingIntervalAndPointsAlongTheAxis) {
    EXPECT_EQ(100, C_LeadIndicatorScreen::iScaleY(0, 10, 0, 50, 100));
    EXPECT_EQ(50, C_LeadIndicatorScreen::iScaleY(10, 10, 0, 50, 100));
    EXPECT_EQ(85, C_LeadIndicatorScreen::iScaleY(3, 10, 0, 50, 100));
    EXPECT_EQ(-1, C_LeadIndicatorScreen::iScaleY(5, 5, 5, 50, 100));
    rMain({10000});
    rSecond("1010", {500}, 500);
    auto p = pOpen(0);
    // 1024 wide, F 16: x0 76, x1 804, 728 / 54 pixels a bar, truncated.
    EXPECT_EQ(76, p->iPointX(0));
    // 76 + 13.48 is cut to 89. With one-minute bars below, 728 / 270 is 2.69 and 78.69 is cut to
    // 78. The axis end is compared with a tolerance of one pixel because the same truncation may
    // fall just short of 804.
    EXPECT_EQ(89, p->iPointX(1));
    EXPECT_NEAR(804, p->iPointX(54), 1);
    p->m_bOneMinute = 1;
    EXPECT_EQ(78, p->iPointX(1));
    EXPECT_NEAR(804, p->iPointX(270), 1);
}

// ---- price ranges ----------------------------------------------------------

TEST_F(BandTest, WithoutTicksTheRangesStayAtTheReferences) {
    rMain({}, {}, 10000);
    rSecond("1010", {}, 500);
    auto p = pOpen(0);
    p->vComputePriceRanges();
    // Each price range starts with both bounds at its reference, and the volume maximum starts at
    // 10, so a day without ticks still has a volume scale above zero.
    EXPECT_EQ((std::vector<int>{10000, 10000, 500, 500, 10}),
              (std::vector<int>{p->m_iMainMax, p->m_iMainMin, p->m_iSecondMax, p->m_iSecondMin, p->m_iVolumeMax}));
}

// Prices are accepted relative to the reference, so with a reference of 0 neither 10000 nor 10100
// passes and both bounds stay 0. The second index keeps a usable reference, which shows that the
// index band depends on the main one alone.
TEST_F(BandTest, AReferenceOfZeroLetsNoPriceCountAndDrawsNoAxis) {
    rMain({10000, 10100}, {}, 0);
    rSecond("1010", {500, 510}, 500);
    auto p = pOpen(0);
    p->vComputePriceRanges();
    EXPECT_EQ(0, p->m_iMainMax);
    EXPECT_EQ(0, p->m_iMainMin);
    p->vDrawIndexBand();
    EXPECT_TRUE(m_log.vLevels(0).empty());
    EXPECT_TRUE(m_log.vLevels(1).empty());
}

namespace {
struct T_PriceCase {
    // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits or
    // underscores, as GoogleTest demands.
    const char* pszName;
    std::vector<int32_t> vPrices;
    int iWantMax, iWantMin;
};
// The reference is 10000, and a price counts only strictly between 5000 and 15000. The pairs 5000
// and 5001, 15000 and 14999 stand on either side of each limit. The reference belongs to the range
// from the start.
const T_PriceCase kPriceCases[] = {
    {"zero", {10000, 0, 10100}, 10100, 10000},
    {"half", {10000, 5000, 10100}, 10100, 10000},
    {"justAboveHalf", {10000, 5001, 10100}, 10100, 5001},
    {"oneAndAHalf", {10000, 15000, 9900}, 10000, 9900},
    {"justBelow", {10000, 14999, 9900}, 14999, 9900},
};
// The fixture already derives from ::testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class PriceRangeTest : public C_TrendChartTest, public ::testing::WithParamInterface<T_PriceCase> {};
}  // namespace

TEST_P(PriceRangeTest, PricesOutsideHalfTheReferenceEitherWayAreIgnored) {
    const T_PriceCase& c = GetParam();
    rMain(c.vPrices);
    rSecond("1010", std::vector<int32_t>(c.vPrices.size(), 500), 500);
    auto p = pOpen(5);  // one-minute bars: every row counts
    p->vComputePriceRanges();
    EXPECT_EQ(c.iWantMax, p->m_iMainMax);
    EXPECT_EQ(c.iWantMin, p->m_iMainMin);
}
INSTANTIATE_TEST_SUITE_P(Prices, PriceRangeTest, ::testing::ValuesIn(kPriceCases),
                         [](const auto& i) { return std::string(i.param.pszName); });

TEST_F(BandTest, FiveMinuteBarsReadTheirEndRowsAndThePartialBarTheLatest) {
    // Rows 0 to 7: bars 0, 1 and 2 read rows 0, 5 and 7; row 3's price is not read.
    rMain({10000, 0, 0, 10500, 0, 10200, 0, 9800}, {100, 101, 102, 103, 104, 105, 500, 900});
    rSecond("1010", std::vector<int32_t>(8, 500), 500);
    auto p = pOpen(0);
    p->vComputePriceRanges();
    // 10500 in row 3 lies within the accepted prices and would be the maximum if every row were
    // read; row 5's 10200 shows that only the end rows count.
    EXPECT_EQ(10200, p->m_iMainMax);
    EXPECT_EQ(9800, p->m_iMainMin);
    // Volumes are cumulative, so a bar's volume is the difference of its end rows: 105 - 100 = 5
    // for bar 1 and 795 for bar 2. Row 6's 500 plays no part.
    EXPECT_EQ(900 - 105, p->m_iVolumeMax);  // bar 2: the increase from row 5 to row 7
}

TEST_F(BandTest, BarZeroHoldsTheFirstRowsVolume) {
    rMain({10000, 10000}, {5000, 5010});
    rSecond("1010", {500, 500}, 500);
    auto p = pOpen(5);
    p->vComputePriceRanges();
    // Bar 0 has no earlier row to subtract and takes the whole 5000, while bar 1 adds only 10.
    EXPECT_EQ(5000, p->m_iVolumeMax);
}

// The prices rise towards the end, so the maximum tells which row was read last: 600 is row 2, one
// before the newest, and 700 is row 3 itself.
TEST_F(BandTest, TheSecondIndexIsReadOneRowEarlierExceptTheOtcIndex) {
    for (const auto& [iMode, sCode, iWant] : {std::tuple{6, "1001", 600}, std::tuple{8, "4000", 700}}) {
        rMain({10000, 10000, 10000, 10000});
        rSecond(sCode, {500, 500, 600, 700}, 500);
        auto p = pOpen(iMode);
        p->vComputePriceRanges();
        EXPECT_EQ(iWant, p->m_iSecondMax) << "mode " << iMode;
    }
}

// The wider distance from the reference is used on both sides. The main index lies 300 above and
// 100 below 10000, giving 10300 and 9700; the second lies 20 above and 10 below 500, giving 520
// and 480.
TEST_F(BandTest, TheSymmetricScaleMirrorsTheWiderSide) {
    rMain({10000, 9900, 10300});
    rSecond("1010", {500, 520, 490}, 500);
    auto p = pOpen(5);
    p->m_bSymmetricScale = 1;
    p->vComputePriceRanges();
    EXPECT_EQ(10300, p->m_iMainMax);
    EXPECT_EQ(9700, p->m_iMainMin);
    EXPECT_EQ(520, p->m_iSecondMax);
    EXPECT_EQ(480, p->m_iSecondMin);
}

// ---- axes --------------------------------------------------------------------

TEST_F(BandTest, ThePriceAxisStepsByAFifthAndSkipsLinesNearTheReference) {
    rMain({10000});
    rSecond("1010", {500}, 500);
    auto p = pOpen(0);
    p->vDrawPriceAxis(p->m_iBand1Top, p->m_iBand1Bottom, 10500, 9900, 10000);
    // Step 120: 10500, 10380, 10260, 10140, 10020 (too near the reference), 9900.
    std::vector<int> vWant;
    // The expected rows run from the maximum downward, the order in which the axis draws them.
    // With 10020 left out, 9900 is entry 4, which the label check below relies on.
    for (int v : {10500, 10380, 10260, 10140, 9900}) vWant.push_back(iY1(*p, v, 10500, 9900));
    EXPECT_EQ(vWant, m_log.vLevels(1));
    const int yRef = iY1(*p, 10000, 10500, 9900);
    // The reference line is logged at level style 0 and the other price lines at style 1, so the
    // two can be counted apart.
    EXPECT_EQ((std::vector<int>{yRef}), m_log.vLevels(0));
    ASSERT_EQ(1u, m_log.vOf('L', 14).size());
    // Labels: the reference in white, values above it in red, below in cyan.
    EXPECT_EQ("  100.00", sReadText(0, yRef - F() / 2, 8, F(), 15));
    EXPECT_EQ("  105.00", sReadText(0, vWant[0] - F() / 2, 8, F(), 12));
    EXPECT_EQ("   99.00", sReadText(0, vWant[4] - F() / 2, 8, F(), 11));
}

TEST_F(BandTest, TheCompactLayoutDrawsOnlyTheReferenceTheMaximumAndTheMinimum) {
    rMain({10000});
    rSecond("1010", {500}, 500);
    auto p = pOpen(0);
    p->m_bCompactTv = 1;
    p->vDrawPriceAxis(p->m_iBand1Top, p->m_iBand1Bottom, 10500, 9900, 10000);
    EXPECT_EQ((std::vector<int>{iY1(*p, 10500, 10500, 9900), iY1(*p, 9900, 10500, 9900)}), m_log.vLevels(1));
    EXPECT_EQ(1u, m_log.vLevels(0).size());
}

TEST_F(BandTest, EqualPriceBoundsAreWidenedByTen) {
    rMain({10000});
    rSecond("1010", {500}, 500);
    auto p = pOpen(0);
    p->vDrawPriceAxis(p->m_iBand1Top, p->m_iBand1Bottom, 10000, 10000, 10000);
    // Unwidened bounds would make iScaleY answer -1. With 10010 and 9990 the reference lies in the
    // middle of the band.
    EXPECT_EQ((std::vector<int>{iY1(*p, 10000, 10010, 9990)}), m_log.vLevels(0));
}

TEST_F(BandTest, VolumeLevelsAreHalvesOfTheMaximumInThousandths) {
    rMain({10000});
    rSecond("1010", {500}, 500);
    auto p = pOpen(0);
    p->m_iVolumeMax = 25;
    p->vDrawVolumeBand();
    const int t = p->m_iBand3Top, b = p->m_iBand3Bottom;
    // The band's bottom is volume 0 and the full maximum ends half a font height below its top.
    // The half of 25 is the integer 12, so the upper level is 24 and not the maximum itself.
    auto y = [&](int L) { return static_cast<int>(b - (b - F() / 2 - t) * (L / 25.0f)); };
    ASSERT_EQ((std::vector<int>{y(12), y(24)}), m_log.vLevels(1));
    EXPECT_EQ("   0.012", sReadText(0, y(12) - F() / 2, 8, F(), 7));
    EXPECT_EQ("   0.024", sReadText(0, y(24) - F() / 2, 8, F(), 7));
}

TEST_F(BandTest, InModeFourTheVolumeBandTakesBandTwoAndBandTwoShowsHourLinesOnly) {
    rMain({10000});
    auto p = pOpen(4);
    const int t2 = p->m_iBand2Top, b2 = p->m_iBand2Bottom;
    // A real range is set, so the missing price levels below come from the mode and not from equal
    // bounds.
    p->m_iSecondMax = 10100, p->m_iSecondMin = 9900;
    p->vDrawComparisonBand();
    EXPECT_TRUE(m_log.vLevels(0).empty());
    EXPECT_TRUE(m_log.vLevels(1).empty());
    EXPECT_EQ(6u, m_log.vOf('L', 7, 1).size());  // five hour lines and the axis' right end
    p->vDrawVolumeBand();
    EXPECT_EQ(t2, p->m_iBand3Top);
    EXPECT_EQ(b2, p->m_iBand3Bottom);
}

// ---- hour lines and series -----------------------------------------------------

TEST_F(BandTest, HourLinesStandEveryTwelveBarsAndAtTheAxisEnd) {
    rMain({10000});
    rSecond("1010", {500}, 500);
    for (int iMinutes : {270, 180}) {
        C_DayTables day(iMinutes);
        auto p = pOpen(0);
        // The bar width depends on the length of the day, so it is computed after the day table is
        // in place and before any line is drawn.
        p->vRecomputeBarWidth();
        // The log gathers strokes across both passes and must be emptied for the count to cover
        // this call alone.
        m_log.m_v.clear();
        p->vDrawHourLines(p->m_iBand1Top, p->m_iBand1Bottom, 7);
        std::vector<int> vX;
        for (const T_TrendStroke& s : m_log.vOf('L', 7, 1)) vX.push_back(s.x1);
        std::vector<int> vWant;
        // Twelve five-minute bars make an hour. 270 minutes are 54 bars and give lines at 0 to 4
        // hours; 180 minutes are 36 bars and give 0 to 3, where the last already stands at the
        // day's end and the axis end is still drawn as a stroke of its own.
        for (int i = 0; i <= iMinutes / 5 / 12; ++i)
            vWant.push_back(p->m_iAxisLeft + static_cast<int>(i * p->m_fBarWidth * 12 + 0.5f));
        vWant.push_back(p->m_iAxisRight);
        EXPECT_EQ(vWant, vX) << iMinutes;
    }
}

namespace {

// One stroke translated back from pixels, so that the tests can state points and values. A
// coordinate that matches nothing shows up as -1 for a point or -9999 for a value.
struct T_Segment {
    int iFrom, iTo;  // points
    int vFrom, vTo;  // heights by value
    bool operator==(const T_Segment&) const = default;
};

// Keeps one five-minute screen open per test and reads its series back from the stroke log. Tests
// set m_iCount before calling vSegments.
class SeriesTest : public C_TrendChartTest {
protected:
    void SetUp() override {
        C_TrendChartTest::SetUp();
        rMain({10000});
        rSecond("1010", {500}, 500);
        m_p = pOpen(0);
    }
    // The segments of the series over 0..iMax in the band rows 100..200, read back as points and values.
    std::vector<T_Segment> vSegments(std::vector<int> v, int iMax, int iMin = 0) {
        m_log.m_v.clear();
        // Padded well past the day's 270 one-minute points, so that drawing up to the count never
        // reads beyond the array. The padding is zero, which the series treats as no value.
        v.resize(300, 0);
        m_p->vDrawSeriesLine(100, 200, iMax, iMin, v.data(), v[0], m_iCount, true);
        std::vector<T_Segment> r;
        for (const T_TrendStroke& s : m_log.vOf('L', 12)) {
            // One stroke is one segment only with five-minute bars; one-minute bars draw three
            // strokes for each, so tests of those read the log directly.
            T_Segment t{iPoint(s.x1), iPoint(s.x2), iValue(s.y1, iMax, iMin), iValue(s.y2, iMax, iMin)};
            r.push_back(t);
        }
        return r;
    }
    int iPoint(int x) const {
        for (int i = 0; i < 300; ++i)
            if (m_p->iPointX(i) == x) return i;
        return -1;
    }
    int iValue(int y, int iMax, int iMin) const {
        // The lowest value on the row wins. The answer is unique only while the range has no more
        // steps than the 100 rows, as with the maxima 10 and 100 used here.
        for (int v = iMin; v <= iMax; ++v)
            if (C_LeadIndicatorScreen::iScaleY(v, iMax, iMin, 100, 200) == y) return v;
        return -9999;
    }
    std::unique_ptr<C_LeadIndicatorScreen> m_p;
    // The index of the last point to draw, which is also the number of spans: 3 covers points 0 to
    // 3.
    int m_iCount = 3;
};

}  // namespace

TEST_F(SeriesTest, AZeroLeavesItsSpanEmptyAndTheNextSegmentStartsAtTheOldHeight) {
    m_iCount = 3;
    // No stroke covers points 1 to 2. The next one begins at point 2, not at point 1, and climbs
    // from the 5 still held to 7.
    EXPECT_EQ((std::vector<T_Segment>{{0, 1, 4, 5}, {2, 3, 5, 7}}), vSegments({4, 5, 0, 7}, 10));
}

TEST_F(SeriesTest, AValueOutOfRangeRestartsTheLineAtTheNextValueInside) {
    m_iCount = 4;
    // Unlike a zero, 900 drops the held height: the spans 1 to 2 and 2 to 3 are both missing, and
    // the line begins afresh at point 3 with that point's own 7.
    EXPECT_EQ((std::vector<T_Segment>{{0, 1, 4, 5}, {3, 4, 7, 8}}), vSegments({4, 5, 900, 7, 8}, 100));
    // Nothing inside after it: the line ends.
    EXPECT_EQ((std::vector<T_Segment>{{0, 1, 4, 5}}), vSegments({4, 5, 900, 901, 902}, 100));
}

TEST_F(SeriesTest, AStartOfZeroStandsAtMidRange) {
    m_iCount = 1;
    EXPECT_EQ((std::vector<T_Segment>{{0, 1, 50, 70}}), vSegments({0, 70}, 100));
}

TEST_F(SeriesTest, FiveMinuteSegmentsAreThickAndOneMinuteOnesThreeThinPasses) {
    m_iCount = 1;
    vSegments({4, 5}, 10);
    ASSERT_EQ(1u, m_log.vOf('L', 12).size());
    EXPECT_EQ(3, m_log.vOf('L', 12)[0].iThickness);
    m_p->m_bOneMinute = 1;
    vSegments({4, 5}, 10);
    const std::vector<T_TrendStroke> v = m_log.vOf('L', 12);
    ASSERT_EQ(3u, v.size());
    // The passes come from the upper row to the lower, so offset d is found at entry d + 1.
    for (int d = -1; d <= 1; ++d) {
        EXPECT_EQ(1, v[static_cast<size_t>(d + 1)].iThickness);
        EXPECT_EQ(C_LeadIndicatorScreen::iScaleY(4, 10, 0, 100, 200) + d, v[static_cast<size_t>(d + 1)].y1);
        EXPECT_EQ(C_LeadIndicatorScreen::iScaleY(5, 10, 0, 100, 200) + d, v[static_cast<size_t>(d + 1)].y2);
    }
}

TEST_F(SeriesTest, DrawingStopsAtTheDaysLastPoint) {
    std::vector<int> v(300, 5);
    m_iCount = 271;
    m_p->m_bOneMinute = 1;
    m_log.m_v.clear();
    m_p->vDrawSeriesLine(100, 200, 10, 0, v.data(), 5, m_iCount, true);
    // A count of 271 is cut to the day's 270 spans, each drawn in three passes. With five-minute
    // bars a count of 60 is cut to 270 / 5 = 54 single strokes.
    EXPECT_EQ(270u * 3, m_log.vOf('L', 12).size());
    m_p->m_bOneMinute = 0;
    m_iCount = 60;
    m_log.m_v.clear();
    m_p->vDrawSeriesLine(100, 200, 10, 0, v.data(), 5, m_iCount, true);
    EXPECT_EQ(54u, m_log.vOf('L', 12).size());
}

TEST_F(SeriesTest, ATwoSeriesBandWithEqualBoundsShowsOnlyItsHourLines) {
    std::vector<int> a(300, 5), b(300, 5);
    m_log.m_v.clear();
    m_p->iDrawTwoSeriesBand(100, 200, 5, 5, a.data(), b.data(), 10);
    // The log holds nothing but hour lines, so neither the grid nor a series was drawn.
    EXPECT_EQ(m_log.m_v.size(), m_log.vOf('L', 7, 1).size());
    EXPECT_TRUE(m_log.vLevels(1).empty());
    // Different bounds: the grid at mid, minimum and maximum, then both series.
    m_log.m_v.clear();
    a[1] = 8, b[1] = 2;
    m_p->iDrawTwoSeriesBand(100, 200, 10, 0, a.data(), b.data(), 1);
    // The grid order is mid, minimum, maximum, with the outer two half a font height inside the
    // band.
    EXPECT_EQ((std::vector<int>{150, 200 - F() / 2, 100 + F() / 2}),
              (std::vector<int>{m_log.vLevels(1)[0], m_log.vLevels(1)[1], m_log.vLevels(1)[2]}));
    EXPECT_EQ(1u, m_log.vOf('L', 12).size());
    EXPECT_EQ(1u, m_log.vOf('L', 11).size());
}

TEST_F(SeriesTest, CountAndSignedBandsWidenEqualBoundsAboveZero) {
    std::vector<int> v(300, 0);
    m_log.m_v.clear();
    m_p->iDrawCountSeries(100, 200, 100, 100, v.data(), 0, 0, 15);
    ASSERT_EQ(3u, m_log.vLevels(1).size());
    const int yTop = 100 + F() / 2, yBottom = 200 - F() / 2;
    // The bounds 100 and 100 become 110 and 90. Entry 1 is the minimum line, so it must stand
    // where 90 falls on the widened scale.
    EXPECT_EQ(C_LeadIndicatorScreen::iScaleY(90, 110, 90, yTop, yBottom), m_log.vLevels(1)[1]);
    m_log.m_v.clear();
    // Bounds of 0 and 0 are not widened, so this band gets no grid.
    m_p->iDrawSignedSeries(100, 200, 0, 0, v.data(), 0, 0);
    EXPECT_TRUE(m_log.vLevels(1).empty());
    // A signed series: red above zero, cyan at and below it.
    v[1] = 500, v[2] = -300;
    m_log.m_v.clear();
    m_p->iDrawSignedSeries(100, 200, 1000, -1000, v.data(), 0, 2);
    // The colour follows the sign of the value a stroke belongs to: 500 gives the one red stroke
    // and -300 the one cyan.
    EXPECT_EQ(1u, m_log.vOf('L', 12, 0).size());
    EXPECT_EQ(1u, m_log.vOf('L', 11, 0).size());
}
