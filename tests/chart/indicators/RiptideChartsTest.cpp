// The day-candle chart and the double long/short chart: the day candles
// against npm technicalindicators' Heikin-Ashi (the close from bar 0, the
// open once the first open's difference has died out), the lines over the
// day-candle closes, an unchanged candle keeping the previous colour, the
// captions; the double long/short chart's two trend lines over the close
// and its empty rows under the caption row.
#include "chart/indicators/RiptideCharts.h"

#include "IndicatorFixture.h"
#include "../framework/ChartTestScreen.h"
#include "../framework/FakeTekDoc.h"

#include "chart/framework/ChartArgs.h"
#include "shell/IniRef.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using indicatortest::tReadOracle;
using indicatortest::vExpectTwin;
using indicatortest::vFixtureBars;

class C_OpenDayCandles : public C_TOWER2 {
public:
    using C_TOWER2::C_TOWER2;
    void vValues(std::vector<float>& o, std::vector<float>& c, std::vector<float>& h, std::vector<float>& l) {
        vAveragedValues(o, c, h, l);
    }
};

class Riptide : public C_ChartScreenTest {
protected:
    void vBar(float fClose, float fOpen, float fHigh, float fLow) {
        m_oDoc.m_vRecords.push_back(
            tBar(86400 * (20000 + static_cast<int>(m_oDoc.m_vRecords.size())) + 43200, fClose, fOpen, fHigh, fLow, 100));
    }
    // The mean of four simple averages of v (running means at first).
    static std::vector<double> vMeanOfFour(const std::vector<double>& v, const int (&n)[4]) {
        std::vector<double> out(v.size(), 0);
        for (int p : n)
            for (size_t i = 0; i < v.size(); ++i) {
                const size_t m = std::min<size_t>(static_cast<size_t>(p), i + 1);
                double d = 0;
                for (size_t j = i + 1 - m; j <= i; ++j) d += v[j];
                out[i] += d / static_cast<double>(m) / 4;
            }
        return out;
    }
    C_IniRef m_oRef{nullptr};
    T_IniSectionRef m_tSection{m_oRef, ::testing::UnitTest::GetInstance()->current_test_info()->name()};
    C_FakeTekDoc m_oDoc{oTestCommodity(1)};
};

TEST_F(Riptide, DayCandlesAgainstHeikinAshiAndTheirTrendLines) {
    m_oDoc.m_vRecords = vFixtureBars();
    C_OpenDayCandles c(&m_oDoc, m_tSection);
    EXPECT_EQ(c.iChartId(), 226);
    EXPECT_EQ(c.pArgs()->sText(), "$ 2 -1 14 0 1 -2 10 0 1");
    EXPECT_EQ(c.iSeriesCount(), 3) << "the lines and the day-candle closes";
    c.vCompute(0);
    const indicatortest::T_Oracle t = tReadOracle("ti_heikinashi");
    vExpectTwin(c.rDayCloses(), t.rColumn("close"), 0);
    std::vector<float> o, cl, h, l;
    c.vValues(o, cl, h, l);
    EXPECT_EQ(o[0], m_oDoc.m_vRecords[0].fOpen) << "the first candle opens at the stored open";
    vExpectTwin(o, t.rColumn("open"), 25);
    vExpectTwin(h, t.rColumn("high"), 25);
    vExpectTwin(l, t.rColumn("low"), 25);
    // The trend lines run over the day-candle closes, not the closes.
    const std::vector<double> vHa = t.rColumn("close");
    vExpectTwin(c.rSeries(0), vMeanOfFour(vHa, {3, 5, 8, 13}), 0);
    vExpectTwin(c.rSeries(1), vMeanOfFour(vHa, {21, 34, 55, 89}), 0);
    // A period line too.
    bIniSetValue(C_IniKey(m_tSection, "參數 日燭線"), "$ 1 5 14 0 1");
    C_TOWER2 d(&m_oDoc, m_tSection);
    d.vCompute(0);
    double dSum = 0;
    for (size_t i = 295; i < 300; ++i) dSum += vHa[i];
    EXPECT_NEAR(d.rSeries(0)[299], dSum / 5, 1e-3);
    EXPECT_TRUE(bSwitchesTrendLines(d.sGetName()));
}

TEST_F(Riptide, AnUnchangedDayCandleKeepsThePreviousColour) {
    vBar(10, 10, 12, 8);     // C0 = 10 = O0: before the first, cyan
    vBar(12, 10, 13, 9);     // O1 = 10, C1 = 11: red
    vBar(10.5f, 10.5f, 11, 10);  // O2 = 10.5, C2 = 10.5: red still
    bIniSetValue(C_IniKey(m_tSection, "參數 日燭線"), "$ 0");
    C_TOWER2 c(&m_oDoc, m_tSection);
    vClearArea();
    c.vCompute(0);
    c.vRecalcRange(0, 3);
    c.vCalcScale(kAreaW - 2, kAreaH - 2);
    c.vDrawLines();
    const int w = (kAreaW - 1) / 3;
    EXPECT_TRUE(bIs(6, c.iValueToYRounded(10), 3)) << "bar 0";
    EXPECT_TRUE(bIs(w + 6, c.iValueToYRounded(10), 12)) << "bar 1";
    EXPECT_TRUE(bIs(2 * w + 6, c.iValueToYRounded(10.5f), 12)) << "bar 2: no cross in grey";
    EXPECT_EQ(c.iTopMargin(), 10) << "no marks: the price chart's margins";
}

TEST_F(Riptide, DayCandleCaptions) {
    for (int i = 0; i < 10; ++i) vBar(10.0f + i, 10.0f + i, 11.0f + i, 9.0f + i);
    C_TOWER2 c(&m_oDoc, m_tSection);
    c.vSetCharSize(16, 8);
    c.vCompute(0);
    c.vRecalcRange(0, 10);
    vClearArea();
    c.vDrawCaptions(9, 0, kAreaW - 1);
    const int h = 18;
    EXPECT_EQ(sReadText(kAreaX + kAreaW - 48, kAreaY, 6, 16, 15), "HaOpen");
    EXPECT_EQ(sReadText(kAreaX + kAreaW - 56, kAreaY + h, 7, 16, 15), "HaClose");
    EXPECT_EQ(sReadText(kAreaX + kAreaW - 40, kAreaY + 2 * h, 5, 16, 14), "SHORT");
    EXPECT_EQ(sReadText(kAreaX + kAreaW - 32, kAreaY + 3 * h, 4, 16, 10), "LONG");
    EXPECT_EQ(iCountArea(0, 5 * h, kAreaW - 1, kAreaH - 1, 14), 0) << "the trend lines' rows stay empty";
    vClearArea();
    c.vDrawCaptions(9, 1, kAreaW - 1);
    EXPECT_GT(iCountArea(0, 0, kAreaW - 1, 2 * h - 1, 15), 10) << "the day-candle open and close";
}

TEST_F(Riptide, DoubleLongShortDrawsBothTrendLinesOverTheCandles) {
    m_oDoc.m_vRecords = vFixtureBars();
    bIniSetValue(C_IniKey(m_tSection, "MA顯示"), "0");
    C_DOBULEEMPTY c(&m_oDoc, m_tSection);
    EXPECT_EQ(c.iChartId(), 227);
    EXPECT_EQ(c.pArgs()->sText(), "$ 2 -1 14 0 1 -2 10 0 1");
    EXPECT_TRUE(c.m_bShowAverages) << "always drawn";
    c.vCompute(0);
    std::vector<double> vShort(300, 0), vLong(300, 0);
    for (int p : {3, 5, 8, 13}) {
        const std::vector<double> v = tReadOracle("talib_sma_close_" + std::to_string(p)).rFirst();
        for (size_t i = 0; i < 300; ++i) vShort[i] += v[i] / 4;
    }
    for (int p : {21, 34, 55, 89}) {
        const std::vector<double> v = tReadOracle("talib_sma_close_" + std::to_string(p)).rFirst();
        for (size_t i = 0; i < 300; ++i) vLong[i] += v[i] / 4;
    }
    vExpectTwin(c.rSeries(0), vShort, 12);
    vExpectTwin(c.rSeries(1), vLong, 88);
    vClearArea();
    c.vRecalcRange(240, 60);
    c.vCalcScale(kAreaW - 2, kAreaH - 2);
    c.vDrawLines();
    EXPECT_GT(iCountArea(0, 0, kAreaW - 3, kAreaH - 3, 14), 100) << "the short line in yellow";
    EXPECT_GT(iCountArea(0, 0, kAreaW - 3, kAreaH - 3, 10), 100) << "the long line in light green";
    // Under the caption row: no values and, on unadjusted prices, no names.
    c.vSetCharSize(16, 8);
    for (int iMode : {0, 1}) {
        vClearArea();
        c.vDrawCaptions(299, iMode, kAreaW - 1);
        EXPECT_EQ(iCountArea(0, 3 * 18, kAreaW - 1, kAreaH - 1, 14), 0) << iMode;
        EXPECT_EQ(iCountArea(0, 3 * 18, kAreaW - 1, kAreaH - 1, 10), 0) << iMode;
    }
}

}  // namespace
