// The market trend main chart: the index price line, the average line,
// the comparison line and the volume bars.
#include "TrendChartFixture.h"

using namespace analysistest;

namespace {

class MainChartTest : public C_TrendChartTest {
protected:
    int yBand1(const C_LeadIndicatorScreen& s, int v) const {
        return C_LeadIndicatorScreen::iScaleY(v, s.m_iMainMax, s.m_iMainMin, s.m_iBand1Top + F() / 2,
                                              s.m_iBand1Bottom - F() / 2);
    }
    // The price line's segments in band 1 (thick, solid), in drawing order.
    std::vector<T_TrendStroke> vBand1Segments(const C_LeadIndicatorScreen& s) const {
        std::vector<T_TrendStroke> r;
        for (const T_TrendStroke& t : m_log.m_v)
            if (t.cKind == 'L' && t.iStyle == 0 && t.y1 >= s.m_iBand1Top && t.y1 <= s.m_iBand1Bottom && t.x1 != t.x2 &&
                t.iColor != 10)
                r.push_back(t);
        return r;
    }
};

}  // namespace

TEST_F(MainChartTest, EighteenFiveMinuteRowsGiveFourPointsEndingOnTheLatestRow) {
    std::vector<int32_t> v(18, 10000);
    v[0] = 10010, v[5] = 10050, v[10] = 10030, v[15] = 10030, v[17] = 10080;
    rMain(v);
    rSecond("1010", std::vector<int32_t>(18, 500), 500);
    auto p = pOpen(0);
    p->vComputePriceRanges();
    p->vDrawMainChart();
    const std::vector<T_TrendStroke> s = vBand1Segments(*p);
    ASSERT_EQ(4u, s.size());
    // From the reference's height; the first colour compares bar 1 with the open.
    EXPECT_EQ(p->iPointX(0), s[0].x1);
    EXPECT_EQ(yBand1(*p, 10000), s[0].y1);
    const int aiRows[] = {5, 10, 15, 17};
    const int aiColors[] = {12, 11, 15, 12};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(p->iPointX(i + 1), s[static_cast<size_t>(i)].x2);
        EXPECT_EQ(yBand1(*p, v[static_cast<size_t>(aiRows[i])]), s[static_cast<size_t>(i)].y2);
        EXPECT_EQ(aiColors[i], s[static_cast<size_t>(i)].iColor);
        EXPECT_EQ(3, s[static_cast<size_t>(i)].iThickness);
    }
}

TEST_F(MainChartTest, AZeroPriceIsBridgedFromTheLastDrawnPoint) {
    std::vector<int32_t> v(16, 10000);
    v[5] = 10050, v[10] = 0, v[15] = 10020;
    rMain(v);
    rSecond("1010", std::vector<int32_t>(16, 500), 500);
    auto p = pOpen(0);
    p->vComputePriceRanges();
    p->vDrawMainChart();
    const std::vector<T_TrendStroke> s = vBand1Segments(*p);
    ASSERT_EQ(2u, s.size());
    EXPECT_EQ(p->iPointX(1), s[1].x1);
    EXPECT_EQ(yBand1(*p, 10050), s[1].y1);
    EXPECT_EQ(p->iPointX(3), s[1].x2);
}

TEST_F(MainChartTest, WithoutARangeNoLineIsDrawn) {
    rMain({10000, 10010}, {}, 0);
    rSecond("1010", {500, 500}, 500);
    auto p = pOpen(5);
    p->m_bAverageLine = 1;
    p->vComputePriceRanges();
    p->vDrawMainChart();
    EXPECT_TRUE(vBand1Segments(*p).empty());
    EXPECT_TRUE(m_log.vOf('L', 10).empty());
}

TEST_F(MainChartTest, TheAverageLineWidensTheMaximumBeforeThePriceLine) {
    // 16000 lies beyond one and a half times the reference: no range, but the average takes it.
    rMain({10000, 10100, 16000, 10100});
    rSecond("1010", {500, 500, 500, 500}, 500);
    auto p = pOpen(5);
    p->m_bAverageLine = 1;
    p->vComputePriceRanges();
    ASSERT_EQ(10100, p->m_iMainMax);
    p->vDrawMainChart();
    EXPECT_EQ(13050, p->m_iMainMax);  // (10100 + 16000) / 2 at row 2
    const std::vector<T_TrendStroke> vAverage = m_log.vOf('L', 10);
    ASSERT_EQ(2u, vAverage.size());
    EXPECT_EQ(yBand1(*p, 13050), vAverage[0].y2);
    // The price line drawn after it uses the widened range (three thin passes a minute).
    const std::vector<T_TrendStroke> s = vBand1Segments(*p);
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(yBand1(*p, 10100), s[1].y2);
}

TEST_F(MainChartTest, FiveMinuteVolumeBarsAboveTheMaximumAreNotDrawn) {
    std::vector<int32_t> vPrice(11, 10000), vVolume(11, 0);
    vPrice[5] = 10050, vPrice[10] = 9990;
    for (int i = 0; i <= 10; ++i) vVolume[static_cast<size_t>(i)] = i <= 5 ? 100 + 10 * i : 150 + 100 * (i - 5);
    rMain(vPrice, vVolume);
    rSecond("1010", std::vector<int32_t>(11, 500), 500);
    auto p = pOpen(0);
    p->m_bWholeMarket = 1;
    p->vComputePriceRanges();
    ASSERT_EQ(500, p->m_iVolumeMax);
    p->vDrawMainChart();
    std::vector<T_TrendStroke> vBars = m_log.vOf('B');
    ASSERT_EQ(2u, vBars.size());
    EXPECT_EQ(12, vBars[0].iColor);  // bar 1 rose from row 0 to row 5
    EXPECT_EQ(11, vBars[1].iColor);  // bar 2 fell
    EXPECT_EQ(p->m_iBand3Bottom, vBars[1].y2);
    EXPECT_EQ(p->m_iBand3Top + F() / 2, vBars[1].y1);  // 500 of 500
    // With a lower maximum the larger bar is left out.
    m_log.m_v.clear();
    p->m_iVolumeMax = 100;
    p->vDrawMainChart();
    EXPECT_EQ(1u, m_log.vOf('B').size());
}

TEST_F(MainChartTest, OneMinuteVolumeLinesFollowThePriceMoveOfTheMinuteBefore) {
    rMain({10000, 10010, 10000, 10005}, {100, 150, 180, 200});
    rSecond("1010", {500, 500, 500, 500}, 500);
    auto p = pOpen(5);
    p->m_bWholeMarket = 1;
    p->vComputePriceRanges();
    p->vDrawMainChart();
    std::vector<int> vColors;
    for (const T_TrendStroke& t : m_log.m_v)
        if (t.cKind == 'L' && t.x1 == t.x2 && t.y2 == p->m_iBand3Bottom && t.iStyle == 0) vColors.push_back(t.iColor);
    // Minute 1: the open against the reference (not below); 2: row 1 above row 0; 3: row 2 below row 1.
    EXPECT_EQ((std::vector<int>{12, 12, 11}), vColors);
}

TEST_F(MainChartTest, TheOtcComparisonLineStartsAtItsOpenAndIsMarked) {
    rMain({10000, 10010, 10020});
    rSecond("4000", {20000, 20100, 19900}, 20000);
    auto p = pOpen(8);
    p->vComputePriceRanges();
    p->vDrawMainChart();
    int n = 0;
    for (const T_TrendStroke& t : m_log.m_v)
        if (t.cKind == 'L' && t.iStyle == 0 && t.y1 >= p->m_iBand2Top && t.y1 <= p->m_iBand2Bottom && t.x1 != t.x2) ++n;
    EXPECT_EQ(2 * 3, n);  // rows 1 and 2, three thin passes each
}
