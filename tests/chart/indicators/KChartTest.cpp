// The K chart over a document of test bars on a headless screen: its three
// close averages and their labels, the candles with and without the
// averages, and the caption rows of the closes the averages drop next.
#include "chart/indicators/KChart.h"

#include "IndicatorFixture.h"
#include "../TestCharts.h"
#include "../framework/ChartTestScreen.h"

#include "chart/framework/ChartArgs.h"
#include "chart/framework/ChartRegistry.h"
#include "shell/IniRef.h"

#include <gtest/gtest.h>

#include <map>

namespace {

class C_OpenKChart : public C_KCHART {
public:
    using C_KCHART::C_KCHART;
    const std::vector<std::string>& rLabels() const { return m_vsLabels; }
    std::vector<float>& rAverage(int i) { return m_pSeries[i]; }
};

class KChart : public C_ChartScreenTest {
protected:
    void SetUp() override {
        C_ChartScreenTest::SetUp();
        m_oDoc.m_vRecords = testcharts::vTestBars(120);
    }
    // The chart drawn over the last 40 bars.
    void vDraw(C_OpenKChart& c) {
        vClear(0);
        vSetViewPort(kAreaX, kAreaY, kAreaX + kAreaW - 1, kAreaY + kAreaH - 1, 1);
        c.vCompute(0);
        c.vSetViewRange(80, 40);
        c.vRecalcRange(80, 40);
        c.vCalcScale(kAreaW - 2, kAreaH - 2);
        c.vDrawLines();
    }
    int iAreaCount(int iColour) const { return iCountArea(0, 0, kAreaW - 1, kAreaH - 1, iColour); }

    C_IniRef m_oRef{nullptr};
    T_IniSectionRef m_tSection{m_oRef, "日  線~圖0"};
    C_FakeTekDoc m_oDoc{oTestCommodity(1)};
};

TEST_F(KChart, ThreeCloseAveragesOfFiveTwentyTwoAndSixtyFiveBars) {
    C_OpenKChart c(&m_oDoc, m_tSection);
    EXPECT_EQ(c.rLabels(), (std::vector<std::string>{"5 MA", "22 MA", "65 MA"}));
    EXPECT_TRUE(c.m_bShowAverages) << "no MA顯示: the averages show";
    c.vCompute(0);
    const int periods[] = {5, 22, 65};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(periods[i]);
        const std::vector<float>& v = c.rAverage(i);
        ASSERT_EQ(v.size(), m_oDoc.m_vRecords.size());
        double dSum = 0;
        for (int k = 120 - periods[i]; k < 120; ++k) dSum += m_oDoc.m_vRecords[static_cast<size_t>(k)].fClose;
        EXPECT_NEAR(v.back(), dSum / periods[i], 1e-3);
    }
}

// The high and low labels share a line colour: the lines add their pixels.
TEST_F(KChart, CandlesAlwaysTheAverageLinesOnlyWhenShown) {
    C_OpenKChart c(&m_oDoc, m_tSection);
    std::map<int, int> mShown, mOff;
    for (bool bShown : {true, false}) {
        SCOPED_TRACE(bShown ? "averages shown" : "averages off");
        c.m_bShowAverages = bShown;
        vDraw(c);
        EXPECT_GT(iAreaCount(12) + iAreaCount(3), 200) << "the candles";
        for (int i = 0; i < 3; ++i) (bShown ? mShown : mOff)[c.iGetLineColour(i)] = iAreaCount(c.iGetLineColour(i));
    }
    for (const auto& [k, n] : mShown) EXPECT_GT(n, mOff[k] + 40) << "line colour " << k;
}

}  // namespace

namespace {

// On a document without events, the simple lines equal TA-Lib SMA and the
// "EMA" lines TTR's Wilder average from bar n - 1; a recompute from the
// middle equals the full compute.
TEST_F(KChart, AveragesMatchTheSimpleAndWilderTwinsOfTheClose) {
    m_oDoc.m_vRecords = indicatortest::vFixtureBars();
    for (bool bSmoothed : {false, true}) {
        SCOPED_TRACE(bSmoothed ? "EMA lines" : "MA lines");
        C_OpenKChart c(&m_oDoc, m_tSection);
        if (bSmoothed)
            for (int i = 0; i < 3; ++i) c.pArgs()->vSetAverageLine(i);
        c.pArgs()->vSetChanged(false);  // nothing to save for the next tests
        c.vCompute(0);
        const int periods[] = {5, 22, 65};
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(periods[i]);
            const std::string sName = std::string(bSmoothed ? "ttr_wilder_close_" : "talib_sma_close_") + std::to_string(periods[i]);
            indicatortest::vExpectTwin(c.rAverage(i), indicatortest::tReadOracle(sName).rFirst(), periods[i] - 1);
            const std::vector<float> vFull = c.rAverage(i);
            c.vCompute(140);
            EXPECT_EQ(c.rAverage(i), vFull) << "a recompute from bar 140";
        }
    }
}

}  // namespace
