// AVG: the four smoothed averages of high, low, open and close against TTR's
// Wilder averages from bar n - 1, the first bar equal to its own prices, the
// row texts and captions, a short parameter vector refused.
#include "chart/indicators/PriceAverageCharts.h"

#include "support/IndicatorFixture.h"
#include "support/ChartTestScreen.h"
#include "support/FakeTekDoc.h"

#include "shell/IniRef.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using indicatortest::tReadOracle;
using indicatortest::vExpectTwin;
using indicatortest::vFixtureBars;

// Tests fill m_oDoc with records and build the chart on it. m_tSection is constructed from m_oRef,
// so the reference has to stay declared before it.
class PriceAverages : public C_ChartScreenTest {
protected:
    C_IniRef m_oRef{nullptr};
    T_IniSectionRef m_tSection{m_oRef, ::testing::UnitTest::GetInstance()->current_test_info()->name()};
    C_FakeTekDoc m_oDoc{oTestCommodity(1)};
};

TEST_F(PriceAverages, FourWilderAveragesOfHighLowOpenClose) {
    m_oDoc.m_vRecords = vFixtureBars();
    C_AVG c(&m_oDoc, m_tSection);
    EXPECT_EQ(c.iChartId(), 71);
    EXPECT_EQ(c.pArgs()->sText(), "$ 4 5 14 0 1 5 10 0 1 5 11 0 1 5 9 0 1");
    c.vCompute(0);
    const char* oracles[4] = {"ttr_wilder_high_5", "ttr_wilder_low_5", "ttr_wilder_open_5", "ttr_wilder_close_5"};
    const auto& R = m_oDoc.m_vRecords;
    const float first[4] = {R[0].fHigh, R[0].fLow, R[0].fOpen, R[0].fClose};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(oracles[i]);
        vExpectTwin(c.rSeries(i), tReadOracle(oracles[i]).rFirst(), 4);
        EXPECT_EQ(c.rSeries(i)[0], first[i]) << "the first bar is its own price";
    }
    // The live bar again gives the same values.
    const std::vector<float> v = c.rSeries(3);
    // Bar 299 is the last of the fixture. A Wilder average carries the previous value forward, so
    // a restart here must take up bar 298's result instead of seeding anew. v is a copy because
    // the compute rewrites the series.
    c.vCompute(299);
    EXPECT_EQ(c.rSeries(3), v);
}

TEST_F(PriceAverages, RowTextsAndCaptions) {
    // Written before the chart is built, because the constructor takes its arguments from the
    // section.
    bIniSetValue(C_IniKey(m_tSection, "參數 AVG"), "$ 4 5 14 0 1 10 10 0 1 20 11 0 1 120 9 0 1");
    C_AVG c(&m_oDoc, m_tSection);
    const char* rows[4] = {"   5 H", "  10 L", "  20 O", " 120 C"};
    for (int i = 0; i < 4; ++i) {
        char sz[20];
        c.pArgs()->vRowText(i, sz, sizeof sz);
        EXPECT_STREQ(sz, rows[i]);
    }
    for (int i = 0; i < 10; ++i) m_oDoc.m_vRecords.push_back(tBar(86400 * (20000 + i) + 43200, 10.0f + i, 10, 20, 9));
    c.vCompute(0);
    c.vRecalcRange(0, 10);
    c.vSetCharSize(16, 8);
    vClearArea();
    c.vDrawCaptions(9, 0, kAreaW - 1);
    const int h = 16 + 2;
    EXPECT_EQ(sReadText(kAreaX + kAreaW - 40, kAreaY, 5, 16, c.iGetLineColour(0)), "  5 H");
    EXPECT_EQ(sReadText(kAreaX + kAreaW - 40, kAreaY + 3 * h, 5, 16, c.iGetLineColour(3)), "120 C");
}

TEST_F(PriceAverages, AVectorOfFewerLinesThanTheSeriesIsRefused) {
    for (int i = 0; i < 10; ++i) m_oDoc.m_vRecords.push_back(tBar(86400 * (20000 + i) + 43200, 10.0f + i));
    C_AVG c(&m_oDoc, m_tSection);
    c.pArgs()->vDeleteLine(3);
    EXPECT_THROW(c.vCompute(0), EXP_CHART_ARGS);
    EXPECT_THROW(c.vDrawCaptions(0, 0, kAreaW - 1), EXP_CHART_ARGS);
}

}  // namespace
