// OBV against TA-Lib OBV and the simple average of it, its value-axis guard;
// TAPI with a close of 0; PSY against TTR runSum and its 12-bar table; BIAS
// with a zero average and its futures cursor steps; VR, AR, BR and CR at
// bar 0, period 0 and their hand windows; DMI against TA-Lib's DI and DX on
// tie-free bars, its outside bar, ADX and ADXR by their recurrences.
#include "chart/indicators/DmiChart.h"
#include "chart/indicators/ObvChart.h"
#include "chart/indicators/RatioCharts.h"
#include "chart/indicators/TapiPsyBiasCharts.h"

#include "support/IndicatorFixture.h"
#include "support/ChartTestScreen.h"
#include "support/FakeTekDoc.h"
#include "support/TraceCapture.h"

#include "shell/IniRef.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using indicatortest::tReadOracle;
using indicatortest::vExpectTwin;
using indicatortest::vFixtureBars;

class Sentiment : public C_ChartScreenTest {
protected:
    // Bars of the given closes; open, high and low from the lists when given.
    void vBars(const std::vector<float>& vClose, const std::vector<float>& vVolume = {}) {
        m_oDoc.m_vRecords.clear();
        for (size_t i = 0; i < vClose.size(); ++i)
            m_oDoc.m_vRecords.push_back(tBar(86400 * (20000 + static_cast<int>(i)) + 43200, vClose[i], 0, 0, 0,
                                             i < vVolume.size() ? vVolume[i] : 100));
    }
    C_IniRef m_oRef{nullptr};
    T_IniSectionRef m_tSection{m_oRef, ::testing::UnitTest::GetInstance()->current_test_info()->name()};
    C_FakeTekDoc m_oDoc{oTestCommodity(1)};
};

TEST_F(Sentiment, ObvIsTheClassicTotalLessTheFirstVolumeInHundredsWithItsAverages) {
    m_oDoc.m_vRecords = vFixtureBars();
    C_OBV c(&m_oDoc, m_tSection);
    EXPECT_EQ(c.iChartId(), 3);
    ASSERT_EQ(c.pArgs()->sText(), "$ 2 5 14 0 1 22 10 0 1");
    c.vCompute(0);
    std::vector<double> vObv = tReadOracle("talib_obv").rFirst();
    const double v0 = m_oDoc.m_vRecords[0].fVolume;
    for (double& d : vObv) d = (d - v0) / 100;
    vExpectTwin(c.rTotal(), vObv, 0, 1e-4, 1);
    for (int j = 0; j < 2; ++j) {
        const int p = j == 0 ? 5 : 22;
        SCOPED_TRACE(p);
        std::vector<double> vSma(vObv.size(), 0);
        for (size_t i = static_cast<size_t>(p) - 1; i < vObv.size(); ++i)
            for (int k = 0; k < p; ++k) vSma[i] += vObv[i - static_cast<size_t>(k)] / p;
        vExpectTwin(c.rSeries(j), vSma, static_cast<size_t>(p), 1e-4, 2);
        EXPECT_EQ(c.rSeries(j)[0], 0);
        EXPECT_EQ(c.rSeries(j)[1], c.rTotal()[1]) << "bar 1 is OBV[1] for any period";
        EXPECT_NEAR(c.rSeries(j)[3], (c.rTotal()[1] + c.rTotal()[2] + c.rTotal()[3]) / 3, 1e-2) << "bars 1..3 over 3";
    }
    const std::vector<float> v0s = c.rSeries(0), v1s = c.rSeries(1), vt = c.rTotal();
    c.vCompute(150);
    EXPECT_EQ(c.rTotal(), vt);
    EXPECT_EQ(c.rSeries(0), v0s);
    EXPECT_EQ(c.rSeries(1), v1s);
}

TEST_F(Sentiment, ObvOfConstantClosesIsZeroAndWithoutVisibleBarsTheRangeStaysReset) {
    vBars({5, 5, 5, 5, 5, 5, 5}, {100, 900, 300, 700, 100, 100, 100});
    C_OBV c(&m_oDoc, m_tSection);
    c.vCompute(0);
    for (float f : c.rTotal()) EXPECT_EQ(f, 0);
    for (int j = 0; j < 2; ++j)
        for (float f : c.rSeries(j)) EXPECT_EQ(f, 0);
    c.vRecalcRange(7, 10);
    // No bar widened the inverted range: the span falls back to its minimum.
    EXPECT_EQ(c.tMax().fValue, c.tMin().fValue);
    EXPECT_EQ(c.tSpan().fValue, 0);
}

// Averages of 2e7 and 2e7 + 2 (the float's spacing there): the grid step
// of that span is below half the spacing and leaves the top unchanged.
TEST_F(Sentiment, ObvAxisEndsWithATraceWhenTheStepNoLongerMovesTheValue) {
    vBars({10, 11, 12, 13, 14, 15, 16, 17});
    C_OBV c(&m_oDoc, m_tSection);
    c.vShowValueLabels(true);
    c.vShowGridLines(true);
    c.vCompute(0);
    for (int j = 0; j < 2; ++j)
        for (size_t i = 0; i < 8; ++i) c.pGetSeries()[j][i] = i == 6 ? 2e7f + 2 : 2e7f;
    C_TraceCapture oTrace;
    c.vRecalcRange(4, 4);
    c.vCalcScale(kAreaW - 2, kAreaH - 2);
    vClearArea();
    c.vDrawValueAxis();
    EXPECT_TRUE(oTrace.bHasLineStarting("數值過大計算錯誤"));
    EXPECT_GT(iCountArea(0, c.iValueToYRounded(c.tMax().fValue), kAreaW - 3, c.iValueToYRounded(c.tMax().fValue), 8), 50)
        << "the top grid line is drawn";
    // An ordinary total draws its grid without the trace.
    vBars({10, 11, 12, 11, 13, 12, 14, 15}, {100, 900, 300, 700, 100, 400, 100, 800});
    C_OBV o(&m_oDoc, m_tSection);
    o.vCompute(0);
    C_TraceCapture oQuiet;
    o.vRecalcRange(0, 8);
    o.vCalcScale(kAreaW - 2, kAreaH - 2);
    o.vDrawValueAxis();
    EXPECT_FALSE(oQuiet.bHasLineStarting("數值過大計算錯誤"));
}

TEST_F(Sentiment, TapiIsVolumeOverCloseAndACloseOfZeroHasNoValue) {
    vBars({10, 0, 4}, {500, 300, 2});
    C_TAPI c(&m_oDoc, m_tSection);
    EXPECT_EQ(c.iChartId(), 7);
    EXPECT_EQ(c.pArgs(), nullptr);
    EXPECT_FALSE(c.bOpenSetup(T_Rect{}));
    c.vCompute(0);
    EXPECT_EQ(c.rSeries(0), (std::vector<float>{50, kNoValue, 0.5f}));
    c.vRecalcRange(0, 3);
    EXPECT_FLOAT_EQ(c.tMax().fValue, 50) << "the range skips the missing bar";
}

TEST_F(Sentiment, PsyMatchesTheRunningShareOfRisesAndItsTwelveBarTable) {
    m_oDoc.m_vRecords = vFixtureBars();
    C_PSY c(&m_oDoc, m_tSection);
    EXPECT_EQ(c.pArgs()->sText(), "$ 2 6 14 0 1 13 10 0 1");
    c.vCompute(0);
    vExpectTwin(c.rSeries(0), tReadOracle("ttr_psy_6").rFirst(), 6, 0, 1e-3);
    vExpectTwin(c.rSeries(1), tReadOracle("ttr_psy_13").rFirst(), 13, 0, 1e-3);
    std::vector<float> vRising;
    for (int i = 0; i < 13; ++i) vRising.push_back(10 + static_cast<float>(i));
    vBars(vRising);
    C_PSY o(&m_oDoc, m_tSection);
    o.pArgs()->vSetPeriod(0, 12);
    o.pArgs()->vSetChanged(false);
    o.vCompute(0);
    for (int b = 0; b < 13; ++b) {
        const float f = b == 0 ? 0.0f : b < 12 ? static_cast<float>(100.0 * b / (b + 1)) : 100.0f;
        EXPECT_FLOAT_EQ(o.rSeries(0)[static_cast<size_t>(b)], f) << "bar " << b;
    }
}

TEST_F(Sentiment, BiasOfAZeroAverageIsZeroAndOnlyTheBiasLinesWidenTheRange) {
    vBars({0, 0, 0, 0, 0, 0, 4, 6});
    C_BIAS c(&m_oDoc, m_tSection);
    EXPECT_EQ(c.iSeriesCount(), 4);
    c.vCompute(0);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(c.rSeries(0)[static_cast<size_t>(i)], 0) << "bar " << i;
    EXPECT_FLOAT_EQ(c.rSeries(0)[6], 4 * 100 / 0.8f - 100) << "average (0 0 0 0 4) / 5";
    EXPECT_FLOAT_EQ(c.rSeries(2)[7], 2);
    // Closes of 100: every BIAS is 0 and the averages 100 stay out of the range.
    vBars({100, 100, 100, 100, 100, 100});
    C_BIAS f(&m_oDoc, m_tSection);
    f.vCompute(0);
    f.vRecalcRange(0, 6);
    EXPECT_LT(f.tMax().fValue, 1);
    // Averages within 2^-23 of zero count as zero; just outside do not.
    vBars({0, 0, 0, 0, 1.1920928955078125e-7f * 5});
    C_BIAS d(&m_oDoc, m_tSection);
    d.vCompute(0);
    EXPECT_EQ(d.rSeries(0)[4], 0);
    vBars({0, 0, 0, 0, 1.1920928955078125e-7f * 6});
    C_BIAS e(&m_oDoc, m_tSection);
    e.vCompute(0);
    EXPECT_NEAR(e.rSeries(0)[4], 400, 1e-3);
}

// VR, AR, BR and CR at bar 0, with period 0, and over hand windows.
TEST_F(Sentiment, WindowRatiosAtTheirEdges) {
    // close, open, high, low; volume 100, 200, 300, ...
    const float a[5][4] = {{10, 10, 11, 9}, {11, 10, 12, 10}, {11, 11, 12, 10}, {9, 11, 11, 8}, {10, 9, 11, 9}};
    m_oDoc.m_vRecords.clear();
    for (int i = 0; i < 5; ++i)
        m_oDoc.m_vRecords.push_back(tBar(86400 * (20000 + i) + 43200, a[i][0], a[i][1], a[i][2], a[i][3], 100.0f * (i + 1)));
    std::vector<std::unique_ptr<C_ABCVR>> v;
    v.push_back(std::make_unique<C_VR>(&m_oDoc, m_tSection));
    v.push_back(std::make_unique<C_AR>(&m_oDoc, m_tSection));
    v.push_back(std::make_unique<C_BR>(&m_oDoc, m_tSection));
    v.push_back(std::make_unique<C_CR>(&m_oDoc, m_tSection));
    struct T_Row { int iChart; int n; int f; float fValue; };
    const T_Row rows[] = {
        {0, 10, 0, 0}, {1, 10, 0, 0}, {2, 10, 0, 1}, {3, 10, 0, 1},
        {0, 0, 3, 0}, {1, 0, 3, 0}, {2, 0, 3, 0}, {3, 0, 3, 0}, {2, 0, 0, 1}, {3, 0, 0, 1},
        // VR over bars 1-4: up 200 + 500, down 400, flat 300 / 2.
        {0, 4, 4, (150 + 700) * 100.0f / (150 + 400)},
        // AR over bar 1: (12 - 10) / (10 - 10): no denominator.
        {1, 1, 1, 0},
        // AR over bars 1-2: (2 + 1) / (0 + 1).
        {1, 2, 2, 3},
        // BR over bar 1: (12 - 10) / (10 - 10) -> 0; over bars 3-4: (0 + 2) / (3 + 0).
        {2, 1, 1, 0}, {2, 2, 4, 2.0f / 3},
        // CR over bar 4: P = (11 + 8 + 18) / 4 = 9.25: (11 - 9.25) / (9.25 - 9).
        {3, 1, 4, 7},
    };
    for (const T_Row& r : rows) {
        SCOPED_TRACE(std::string(v[static_cast<size_t>(r.iChart)]->pszClassName()) + " n " + std::to_string(r.n) +
                     " bar " + std::to_string(r.f));
        EXPECT_FLOAT_EQ(v[static_cast<size_t>(r.iChart)]->fValueAt(m_oDoc.m_vRecords, r.f, r.n), r.fValue);
    }
    EXPECT_EQ(v[1]->pArgs()->sText(), "$ 2 26 14 0 1 12 10 0 1");
    EXPECT_EQ(v[2]->pArgs()->sText(), "$ 2 12 14 0 1 26 10 0 1");
    EXPECT_EQ(v[0]->pArgs()->sText(), "$ 2 10 14 0 1 30 10 0 1");
    EXPECT_EQ(v[3]->iChartId(), 13);
}

TEST_F(Sentiment, VrOfEqualClosesIsHundredAndOfRisingClosesZero) {
    for (bool bRising : {false, true}) {
        SCOPED_TRACE(bRising ? "rising" : "equal");
        std::vector<float> vClose;
        for (int i = 0; i < 40; ++i) vClose.push_back(bRising ? 10.0f + static_cast<float>(i) : 10.0f);
        vBars(vClose);
        C_VR c(&m_oDoc, m_tSection);
        c.vCompute(0);
        EXPECT_EQ(c.rSeries(0)[0], 0);
        for (size_t i = 1; i < vClose.size(); ++i) ASSERT_EQ(c.rSeries(0)[i], bRising ? 0 : 100) << "bar " << i;
        const std::vector<float> vFull = c.rSeries(1);
        c.vCompute(20);
        EXPECT_EQ(c.rSeries(1), vFull);
    }
}

TEST_F(Sentiment, DmiMatchesTheClassicDirectionalIndexesOnTieFreeBars) {
    m_oDoc.m_vRecords = vFixtureBars("ohlcv300_dmi.csv");
    C_DMI c(&m_oDoc, m_tSection);
    EXPECT_EQ(c.iChartId(), 14);
    EXPECT_EQ(c.rCaptions(), (std::vector<std::string>{"14 +DI ", "14 -DI ", "14 ADX ", "14 ADXR"}));
    c.vCompute(0);
    vExpectTwin(c.rSeries(C_DMI::PLUS_DI), tReadOracle("talib_plus_di_dmi_14").rFirst(), 14, 1e-4, 1e-3);
    vExpectTwin(c.rSeries(C_DMI::MINUS_DI), tReadOracle("talib_minus_di_dmi_14").rFirst(), 14, 1e-4, 1e-3);
    // ADX smooths DX from bar 1 with l = min(14, g + 1); ADXR pairs bar g
    // with bar g - 14 and stays 0 before bar 14.
    const std::vector<double> vDx = tReadOracle("talib_dx_dmi_14").rFirst();
    float fAdx = 0;
    for (size_t g = 0; g < vDx.size(); ++g) {
        EXPECT_EQ(c.rSeries(C_DMI::ADXR)[g] == 0, g < 14 || c.rSeries(C_DMI::ADX)[g] + c.rSeries(C_DMI::ADX)[g - 14] == 0)
            << g;
        if (g == 0) {
            for (int k = 0; k < 4; ++k) EXPECT_EQ(c.rSeries(k)[0], 0);
            continue;
        }
        const float p = c.rSeries(0)[g], m = c.rSeries(1)[g];
        const float fDx = p + m == 0 ? 0.0f : std::fabs((p - m) * 100 / (p + m));
        if (g >= 14) {
            ASSERT_NEAR(fDx, vDx[g], 1e-3) << g;
        }
        const float l = static_cast<float>(std::min<size_t>(14, g + 1));
        fAdx = ((l - 1) * fAdx + fDx) / l;
        ASSERT_NEAR(c.rSeries(C_DMI::ADX)[g], fAdx, 1e-3) << g;
        if (g >= 14) {
            ASSERT_NEAR(c.rSeries(C_DMI::ADXR)[g], (c.rSeries(C_DMI::ADX)[g - 14] + c.rSeries(C_DMI::ADX)[g]) / 2, 1e-4);
        }
    }
    const std::vector<float> v = c.rSeries(C_DMI::ADXR);
    c.vCompute(200);
    EXPECT_EQ(c.rSeries(C_DMI::ADXR), v) << "always a full compute";
    EXPECT_EQ(c.rSeries(C_DMI::ADXR).size(), 300u);
}

TEST_F(Sentiment, DmiOutsideBarFlatBarsPanelPeriodAndColours) {
    // Bar 1 is an outside bar moving 1 up and 1 down: -DM only.
    m_oDoc.m_vRecords = {tBar(86400 * 20000 + 43200, 10, 10, 11, 9), tBar(86400 * 20001 + 43200, 10, 10, 12, 8)};
    C_DMI c(&m_oDoc, m_tSection);
    c.pArgs()->vSetPeriod(0, 2);
    c.vCompute(0);
    EXPECT_EQ(c.rSeries(C_DMI::PLUS_DI)[1], 0);
    EXPECT_FLOAT_EQ(c.rSeries(C_DMI::MINUS_DI)[1], 25) << "M = 1/2, TR = 4/2";
    vBars({10, 10, 10, 10, 10});
    C_DMI f(&m_oDoc, m_tSection);
    f.vCompute(0);
    for (int k = 0; k < 4; ++k)
        for (float x : f.rSeries(k)) EXPECT_EQ(x, 0) << "series " << k;
    f.pArgs()->vSetPeriod(3, 21);
    f.vCopyPanelPeriod();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(f.pArgs()->iGetPeriod(i), 21);
    EXPECT_EQ(f.rCaptions()[0], "14 +DI ") << "captions keep the period of construction";
    char sz[32];
    f.pArgs()->vRowText(3, sz, sizeof sz);
    EXPECT_STREQ(sz, "  21 ADXR");
    f.pArgs()->vRowText(0, sz, sizeof sz);
    EXPECT_STREQ(sz, "     +DI");
    EXPECT_EQ(f.iGetLineColour(2), 11);
    EXPECT_EQ(f.iGetLineColour(4), 9);
    f.pArgs()->vSetChanged(false);
    c.pArgs()->vSetChanged(false);
}

TEST_F(Sentiment, BiasCursorStepsOnFuturesMoveATenthOfTheStepBiasedAwayFromZero) {
    // Only the rule for the commodities it serves; the kernels' futures come
    // with the futures screens' tests.
    vBars({10, 11, 12, 13, 14, 15});
    C_BIAS c(&m_oDoc, m_tSection);
    EXPECT_FALSE(c.bFuturesSteps()) << "a test symbol";
    c.vCompute(0);
    c.vRecalcRange(0, 6);
    c.vCalcScale(kAreaW - 2, kAreaH - 2);
    T_ScaledValue t{100, 0};
    c.vAddGridSteps(2, t);
    EXPECT_FLOAT_EQ(t.fValue, 2 * c.tFineStep().fValue) << "other commodities: n steps";
}

}  // namespace
