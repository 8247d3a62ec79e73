// The mirror K chart: the mirrored mapping (the minimum on top, a span of 0
// in the middle, negative values on row 0, the log scale) and its inverse,
// the swapped candle colours, the high label under the highest high, the
// value axis counting upwards with its percent labels, "MA顯示" ignored.
#include "chart/indicators/MirrorKChart.h"

#include "support/IndicatorFixture.h"
#include "support/ChartTestScreen.h"
#include "support/FakeTekDoc.h"

#include "shell/IniRef.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Draws and scales mirror K charts over hand-made or fixture bars and checks rows, colours and
// label text on the test screen. A test fills m_oDoc first and then builds the chart on it,
// because the chart works from that document. The scale has to be ready before a value is turned
// into a row, and the area is cleared before a drawing whose pixels are counted. The INI section
// carries the running test's name, so one test's settings stay out of another's.
class MirrorK : public C_ChartScreenTest {
protected:
    // The close comes first, then open, high and low. The bar count picks the day, so successive
    // bars fall at noon on days 20000, 20001 and so on, and no two share a date.
    void vBar(float fClose, float fOpen, float fHigh, float fLow) {
        m_oDoc.m_vRecords.push_back(
            tBar(86400 * (20000 + static_cast<int>(m_oDoc.m_vRecords.size())) + 43200, fClose, fOpen, fHigh, fLow, 100));
    }
    // The order matters: the range is taken from computed values, and the scale is laid over that
    // range. iCount is a number of bars, not the last index.
    void vScale(C_TEKCHART& c, int iFirst, int iCount) {
        c.vCompute(0);
        c.vRecalcRange(iFirst, iCount);
        c.vCalcScale(kAreaW - 2, kAreaH - 2);
    }
    C_IniRef m_oRef{nullptr};
    T_IniSectionRef m_tSection{m_oRef, ::testing::UnitTest::GetInstance()->current_test_info()->name()};
    C_FakeTekDoc m_oDoc{oTestCommodity(1)};
};

TEST_F(MirrorK, TheMinimumIsOnTopAndTheInverseMapsBack) {
    m_oDoc.m_vRecords = indicatortest::vFixtureBars();
    C_MirrorKCHART c(&m_oDoc, m_tSection);
    EXPECT_EQ(c.iChartId(), 85);
    EXPECT_EQ(c.sGetName(), "鏡射K");
    for (bool bLog : {false, true}) {
        SCOPED_TRACE(bLog ? "log" : "linear");
        c.vSetPriceOptions(false, bLog);
        vScale(c, 200, 100);
        // Taken again inside the loop, after the options and the scale of this pass are set.
        const float fMin = c.tMin().fValue, fMax = c.tMax().fValue;
        const double yTop = c.dValueToY(fMin), yBottom = c.dValueToY(fMax);
        EXPECT_NEAR(yTop, 10, 1e-3) << "the top margin";
        EXPECT_NEAR(yBottom, kAreaH - 2 - 10, 1e-3) << "the bottom of the value area";
        const float fMid = (fMin + fMax) / 2;
        const double yMid = c.dValueToY(fMid);
        EXPECT_GT(yMid, yTop);
        EXPECT_LT(yMid, yBottom);
        if (bLog) {
            // The share of the way down is measured between logarithms, so on the log scale the
            // arithmetic middle of the range lies below the middle row.
            const double f = (std::log(fMid) - std::log(fMin)) / (std::log(fMax) - std::log(fMin));
            EXPECT_NEAR(yMid, 10 + (kAreaH - 2 - 20) * f, 0.05);
        }
        EXPECT_EQ(c.dValueToY(-1), 0) << "a negative value gives row 0";
        const int y = c.iValueToYRounded(fMid);
        // Rounding to a whole row loses a fraction of a pixel, hence the tolerance of a hundredth
        // of the span.
        EXPECT_NEAR(c.dYToValue(y, bLog), fMid, (fMax - fMin) / 100);
        EXPECT_EQ(c.dYToValue(5, bLog), 0) << "above the top row: outside the range";
        EXPECT_EQ(c.dYToValue(kAreaH, bLog), 0) << "under the bottom row";
    }
    c.vSetPriceOptions(false, true);
    EXPECT_NEAR(c.dValueToY(0), 10, 1e-9) << "log scale: 0 sits where the ratio is 0";
}

TEST_F(MirrorK, ASpanOfZeroMapsToTheMiddle) {
    vBar(10, 10, 10, 10);
    C_MirrorKCHART c(&m_oDoc, m_tSection);
    c.vCompute(0);
    c.vRecalcRange(0, 1);
    ASSERT_FALSE(c.tSpan().fValue > 0);
    c.vCalcScale(kAreaW - 2, kAreaH - 2);
    // With no span there is no ratio to form, so a half stands in for it, and 1000 lands on the
    // same row as 10.
    EXPECT_NEAR(c.dValueToY(10), 10 + (kAreaH - 2 - 20) * 0.5, 1e-9);
    EXPECT_NEAR(c.dValueToY(1000), 10 + (kAreaH - 2 - 20) * 0.5, 1e-9);
}

TEST_F(MirrorK, ARisingCandleIsASolidCyanBodyHangingFromItsOpen) {
    // The averages' stroke over the last bar (at the mean close, 10.17)
    // passes above the middle of its body.
    vBar(9.5f, 10.5f, 12, 9);
    vBar(11, 10, 11.5f, 9.5f);  // close 11 over open 10
    vBar(10, 11, 11.5f, 9.5f);  // a fall: red and hollow
    C_MirrorKCHART c(&m_oDoc, m_tSection);
    vScale(c, 0, 3);
    vClearArea();
    c.vDrawLines();
    const int w = (kAreaW - 1) / 3;
    // These are the rows of the prices 10 and 11. For the rising bar they are open and close; for
    // the falling bar after it the roles swap, and yOpen is the row of its close.
    const int yOpen = c.iValueToYRounded(10), yClose = c.iValueToYRounded(11);
    ASSERT_LT(yOpen, yClose) << "the open above the close";
    const int x = w + 6;  // inside the body, off the wick
    EXPECT_TRUE(bIs(x, yOpen, 3)) << "the top edge is the open's row";
    EXPECT_FALSE(bIs(x, yOpen - 1, 3));
    EXPECT_TRUE(bIs(x, yClose, 3)) << "the bottom edge the close's";
    EXPECT_FALSE(bIs(x, yClose + 1, 3));
    EXPECT_TRUE(bIs(x, (yOpen + yClose) / 2, 3)) << "solid";
    EXPECT_TRUE(bIs(2 * w + 6, yOpen, 12)) << "a fall is red";
    EXPECT_TRUE(bIs(2 * w + 8, (yOpen + yClose) / 2, 0)) << "and hollow";
}

TEST_F(MirrorK, TheHighLabelSitsTwoPixelsUnderTheHighInLightCyan) {
    for (int i = 0; i < 10; ++i) vBar(10, 10, i == 4 ? 14.0f : 11.0f, 9);
    C_MirrorKCHART c(&m_oDoc, m_tSection);
    vScale(c, 0, 10);
    vClearArea();
    c.vDrawLines();
    const int yHigh = c.iValueToYRounded(14);
    // The middle of bar 4's slot, the one bar whose high is 14.
    const int w = (kAreaW - 1) / 10, x = 4 * w + w / 2;
    EXPECT_EQ(iCountArea(x - 24, yHigh - 9, x + 24, yHigh + 1, 11), 0) << "nothing above";
    EXPECT_GT(iCountArea(x - 24, yHigh + 2, x + 24, yHigh + 9, 11), 4) << "the label under the high";
    const int yLow = c.iValueToYRounded(9);
    // All ten bars share the low 9, so the label may belong to any of them and the search runs
    // over the full width.
    EXPECT_GT(iCountArea(0, yLow - 10, kAreaW - 3, yLow - 3, 12), 4) << "the low label above the low in red";
}

TEST_F(MirrorK, TheAverageSwitchHasNoEffect) {
    // Written before the charts are built, since the K chart already shows the setting right after
    // its construction.
    bIniSetValue(C_IniKey(m_tSection, "MA顯示"), "0");
    C_KCHART k(&m_oDoc, m_tSection);
    EXPECT_FALSE(k.m_bShowAverages) << "the K chart reads it";
    for (int i = 0; i < 40; ++i) vBar(10.0f + (i % 5), 10, 15, 9);
    C_MirrorKCHART c(&m_oDoc, m_tSection);
    EXPECT_TRUE(c.m_bShowAverages);
    vScale(c, 0, 40);
    vClearArea();
    // Clearing the member by hand as well shows that drawing ignores it, not just that the INI
    // value was skipped.
    c.m_bShowAverages = false;
    c.vDrawLines();
    EXPECT_GT(iCountArea(0, 0, kAreaW - 3, kAreaH - 3, c.iGetLineColour(0)), 50) << "the averages are drawn";
}

TEST_F(MirrorK, TheAxisCountsUpwardsAndLabelsPercentsRoundedWithCarry) {
    // Last close 99.96: the grid value 98 is -1.96 %.
    vBar(103, 97, 104, 96);
    vBar(99.96f, 100, 101, 99);
    C_MirrorKCHART c(&m_oDoc, m_tSection);
    c.vSetCharSize(16, 8);
    c.vCompute(0);
    c.vRecalcRange(0, 2);
    c.vCalcScale(200, kAreaH - 2);
    c.vShowValueLabels(true);
    c.vSetPriceOptions(true, false);
    vClearArea();
    c.vDrawValueAxis();
    // 102 against 99.96 is +2.04 %, which rounds to 2.0, while -1.96 has to carry from the tenths
    // into the units to give -2.0.
    const int y98 = c.iValueToYRounded(98), y102 = c.iValueToYRounded(102);
    ASSERT_LT(y98, y102) << "lower values higher up";
    // The value area is 200 wide here, so the labels start at 202. Subtracting 8, half the
    // character height, centres the text on the grid row.
    EXPECT_EQ(sReadText(kAreaX + 202, kAreaY + y98 - 8, 6, 16, 7), "-2.0%");
    EXPECT_EQ(sReadText(kAreaX + 202, kAreaY + y102 - 8, 6, 16, 7), " 2.0%");
    c.vSetPriceOptions(false, false);
    vClearArea();
    c.vDrawValueAxis();
    EXPECT_EQ(sReadText(kAreaX + 202, kAreaY + y98 - 8, 3, 16, 7), " 98");
}

}  // namespace
