// The gravity band: the gravity line against the mean of TA-Lib's 30 and
// 72-bar averages (running means before), the bands at their percentages,
// a band of 0 on the line, the caption rows around the gravity line.
#include "chart/indicators/GravityChart.h"

#include "support/IndicatorFixture.h"
#include "support/ChartTestScreen.h"
#include "support/FakeTekDoc.h"

#include "shell/IniRef.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using indicatortest::tReadOracle;
using indicatortest::vExpectTwin;
using indicatortest::vFixtureBars;

class Gravity : public C_ChartScreenTest {
protected:
    C_IniRef m_oRef{nullptr};
    T_IniSectionRef m_tSection{m_oRef, ::testing::UnitTest::GetInstance()->current_test_info()->name()};
    C_FakeTekDoc m_oDoc{oTestCommodity(1)};
};

TEST_F(Gravity, TheGravityLineAndItsBands) {
    m_oDoc.m_vRecords = vFixtureBars();
    C_QE_GRAVITY c(&m_oDoc, m_tSection);
    EXPECT_EQ(c.iChartId(), 225);
    EXPECT_EQ(c.pArgs()->sText(), "$ 2 50 14 0 1 100 10 0 1");
    EXPECT_EQ(c.iSeriesCount(), 3);
    c.vCompute(0);
    const std::vector<double> a = tReadOracle("talib_sma_close_30").rFirst();
    const std::vector<double> b = tReadOracle("talib_sma_close_72").rFirst();
    std::vector<double> want(300);
    // The expected line is the plain mean of the two averages. The comparison starts at index 71,
    // the first bar with 72 closes to average; before it the chart uses running means, which the
    // oracle does not cover.
    for (size_t i = 0; i < 300; ++i) want[i] = (a[i] + b[i]) / 2;
    vExpectTwin(c.rSeries(0), want, 71);
    EXPECT_EQ(c.rSeries(0)[0], m_oDoc.m_vRecords[0].fClose) << "the first bar: the first close";
    // Series 1 is the lower band and series 2 the upper one. Index 0 checks them in the
    // running-mean stretch as well, and the tolerance grows with the line's value, one part in a
    // million.
    for (size_t i : {0u, 150u, 299u}) {
        const double g = c.rSeries(0)[i];
        EXPECT_NEAR(c.rSeries(2)[i], g * 1.1, g * 1e-6) << i;
        EXPECT_NEAR(c.rSeries(1)[i], g * 0.9, g * 1e-6) << i;
    }
    char sz[32];
    c.pArgs()->vRowText(1, sz, sizeof sz);
    EXPECT_STREQ(sz, "上下 10.0 %");
    // A band of 0 lies on the line; a second band of 20.0 %.
    bIniSetValue(C_IniKey(m_tSection, "參數 丙式引"), "$ 3 50 14 0 1 0 10 0 1 200 11 0 1");
    // A second chart is needed because the stored parameters are read when it is built. Band
    // widths are stored in tenths of a percent, so 200 puts series 4 at 1.2 times the line. Each
    // band adds two series: the line and two bands make 5.
    C_QE_GRAVITY d(&m_oDoc, m_tSection);
    ASSERT_EQ(d.iSeriesCount(), 5);
    d.vCompute(0);
    EXPECT_EQ(d.rSeries(1), d.rSeries(0));
    EXPECT_EQ(d.rSeries(2), d.rSeries(0));
    EXPECT_NEAR(d.rSeries(4)[299], d.rSeries(0)[299] * 1.2, 1e-3);
}

TEST_F(Gravity, CaptionRowsStandAroundTheGravityLine) {
    for (int i = 0; i < 10; ++i) m_oDoc.m_vRecords.push_back(tBar(86400 * (20000 + i) + 43200, 10.0f + i));
    C_QE_GRAVITY c(&m_oDoc, m_tSection);
    c.vSetCharSize(16, 8);
    c.vCompute(0);
    c.vRecalcRange(0, 10);
    vClearArea();
    c.vDrawCaptions(9, 0, kAreaW - 1);
    const int h = 18;
    // Each text is 8 characters of 8 pixels, so a right-aligned row starts 64 pixels before the
    // area's right edge.
    EXPECT_EQ(sReadText(kAreaX + kAreaW - 64, kAreaY, 8, 16, 10), "10.0% UP") << "row 0";
    EXPECT_EQ(sReadText(kAreaX + kAreaW - 64, kAreaY + h, 8, 16, 14), "30+72 MA") << "row 1";
    EXPECT_EQ(sReadText(kAreaX + kAreaW - 64, kAreaY + 2 * h, 8, 16, 10), "10.0% DN") << "row 2";
}

}  // namespace
