// The MACD chart: its parameter vector, DIF, signal and histogram on a
// constant price and on the fixture bars (the two legs against TA-Lib EMA
// over WCLPRICE, the signal against its own recurrence in double), a
// recompute from the middle against the full compute, and its captions.
#include "chart/indicators/MacdChart.h"

#include "support/IndicatorFixture.h"
#include "support/ChartTestScreen.h"
#include "support/FakeTekDoc.h"

#include "chart/framework/ChartArgs.h"
#include "display/DrawApi.h"
#include "display/TextOut.h"
#include "shell/IniRef.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace {

using indicatortest::tReadOracle;
using indicatortest::vExpectTwin;
using indicatortest::vFixtureBars;

class MacdChart : public C_ChartScreenTest {
protected:
    C_IniRef m_oRef{nullptr};
    // A section of the test's own: the INI keeper keeps what a chart saved.
    T_IniSectionRef m_tSection{m_oRef, ::testing::UnitTest::GetInstance()->current_test_info()->name()};
    C_FakeTekDoc m_oDoc{oTestCommodity(1)};
};

TEST_F(MacdChart, ParametersAreTwelveTwentyFourAndANineBarSignalOfAtLeastOne) {
    C_MACD c(&m_oDoc, m_tSection);
    C_CHART_ARGS& a = *c.pArgs();
    EXPECT_EQ(a.sText(), "$ 2 12 14 0 1 24 10 0 1 9");
    char sz[20];
    const char* const asRows[] = {"  12 EMA1", "  24 EMA2", "   9 MACD"};
    for (int i = 0; i < 3; ++i) {
        a.vRowText(i, sz, sizeof sz);
        EXPECT_STREQ(sz, asRows[i]);
    }
    for (const auto& [iEntered, iStored] : std::vector<std::pair<int, int>>{{0, 1}, {-5, 1}, {1, 1}, {14, 14}}) {
        a.vSetExtra(3, iEntered);  // the index does not matter
        EXPECT_EQ(a.iGetExtra(0), iStored) << "entered " << iEntered;
    }
    EXPECT_EQ(c.iChartId(), 4);
}

TEST_F(MacdChart, AConstantPriceGivesTheBiasAsDifAndASignalRisingFromZero) {
    for (int i = 0; i < 60; ++i) m_oDoc.m_vRecords.push_back(tBar(86400 * (20000 + i) + 43200, 50, 50, 50, 50, 1000));
    C_MACD c(&m_oDoc, m_tSection);
    c.vCompute(0);
    const float fAlpha = static_cast<float>(2.0 / 10);
    float e = 0;
    for (int i = 0; i < 60; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(c.rSeries(C_MACD::DIF)[i], 0.0005f);
        e = e + (0.0005f - e) * fAlpha;
        EXPECT_EQ(c.rSeries(C_MACD::SIGNAL)[i], e);
        EXPECT_EQ(c.rSeries(C_MACD::HISTOGRAM)[i], static_cast<float>(static_cast<double>(0.0005f - e) + 0.0005));
    }
    EXPECT_EQ(c.rSeries(C_MACD::SIGNAL)[0], 0.0005f * fAlpha);
    EXPECT_LT(c.rSeries(C_MACD::SIGNAL)[59], 0.0005f);
    EXPECT_GT(c.rSeries(C_MACD::SIGNAL)[59], c.rSeries(C_MACD::SIGNAL)[10]);
}

TEST_F(MacdChart, LegsMatchTheExponentialAverageOfTheWeightedCloseAndTheSignalItsRecurrence) {
    m_oDoc.m_vRecords = vFixtureBars();
    C_MACD c(&m_oDoc, m_tSection);
    c.vCompute(0);
    vExpectTwin(c.rSeries(C_MACD::SHORT_AVERAGE), tReadOracle("talib_ema_wclprice_12").rFirst(), 11);
    vExpectTwin(c.rSeries(C_MACD::LONG_AVERAGE), tReadOracle("talib_ema_wclprice_24").rFirst(), 23);
    // DIF from the twins' legs, the signal from 0 at bar 0, in double.
    const indicatortest::T_Oracle tShort = tReadOracle("talib_ema_wclprice_12"), tLong = tReadOracle("talib_ema_wclprice_24");
    const std::vector<double>& a = tShort.rFirst();
    const std::vector<double>& b = tLong.rFirst();
    std::vector<double> vDif, vSignal, vHistogram;
    double e = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        // DIF magnifies the legs' float rounding a hundredfold: the
        // recurrence starts from the chart's own legs.
        const float fLegs = c.rSeries(C_MACD::SHORT_AVERAGE)[i] - c.rSeries(C_MACD::LONG_AVERAGE)[i];
        const double d = static_cast<double>(fLegs) * 100 + 0.0005;
        if (i >= 23) EXPECT_NEAR(d, (a[i] - b[i]) * 100 + 0.0005, 5e-3) << "bar " << i;
        e += (d - e) * 0.2;
        vDif.push_back(d);
        vSignal.push_back(e);
        vHistogram.push_back(d - e + 0.0005);
    }
    vExpectTwin(c.rSeries(C_MACD::DIF), vDif, 0, 1e-6, 1e-6);
    vExpectTwin(c.rSeries(C_MACD::SIGNAL), vSignal, 0, 1e-4, 1e-3);
    vExpectTwin(c.rSeries(C_MACD::HISTOGRAM), vHistogram, 0, 1e-4, 1e-3);
}

// The legs step in single precision: each is a running mean over its first
// n bars, then ((n - 1) m + 2 x) / (n + 1), every operation in float. DIF
// magnifies them a hundredfold, so at the first bar of each leg's
// recurrence (12 and 24) the float steps computed here are what it shows,
// and a step taken in double would show another value.
TEST_F(MacdChart, DifAtTheFirstRecurrenceBarsIsTheFloatStepsOfTheLegs) {
    const float afClose[] = {98.73f,  98.99f,  97.39f,  97.54f,  98.45f,  100.42f, 98.35f,  99.69f,  100.02f,
                             99.88f,  100.47f, 102.25f, 104.56f, 105.58f, 104.27f, 105.85f, 106.55f, 108.62f,
                             106.66f, 105.67f, 106.01f, 106.77f, 107.64f, 108.90f, 109.97f, 110.13f};
    const size_t n = std::size(afClose);
    for (size_t i = 0; i < n; ++i)
        m_oDoc.m_vRecords.push_back(tBar(static_cast<int32_t>(86400 * (20000 + i) + 43200), afClose[i], afClose[i],
                                         afClose[i] + 0.5f, afClose[i] - 0.25f, 1000));
    C_MACD c(&m_oDoc, m_tSection);
    c.vCompute(0);
    auto fPrice = [&](size_t i) {
        const T_GRID_REC& r = m_oDoc.m_vRecords[i];
        return (2 * r.fClose + r.fHigh + r.fLow) * 0.25f;
    };
    auto vLeg = [&](int p, bool bDouble) {
        std::vector<float> v;
        float m = 0;
        for (size_t i = 0; i < n; ++i) {
            const float x = fPrice(i);
            const int k = static_cast<int>(i);
            if (bDouble)
                m = static_cast<float>(k < p ? m + (static_cast<double>(x) - m) / (k + 1)
                                             : ((p - 1) * static_cast<double>(m) + 2.0 * x) / (p + 1));
            else
                m = k < p ? m + (x - m) / static_cast<float>(k + 1)
                          : (static_cast<float>(p - 1) * m + 2.0f * x) / static_cast<float>(p + 1);
            v.push_back(m);
        }
        return v;
    };
    const std::vector<float> vShort = vLeg(12, false), vLong = vLeg(24, false);
    const std::vector<float> vShortDouble = vLeg(12, true), vLongDouble = vLeg(24, true);
    EXPECT_EQ(c.rSeries(C_MACD::SHORT_AVERAGE), vShort);
    EXPECT_EQ(c.rSeries(C_MACD::LONG_AVERAGE), vLong);
    auto fDif = [](float a, float b) { return static_cast<float>(static_cast<double>(a - b) * 100 + 0.0005); };
    const struct {
        size_t uBar;
        bool bDoubleDiffers;
    } aCases[] = {{11, false}, {12, true}, {23, false}, {24, true}};
    for (const auto& t : aCases) {
        SCOPED_TRACE(t.uBar);
        const float f = fDif(vShort[t.uBar], vLong[t.uBar]);
        EXPECT_EQ(c.rSeries(C_MACD::DIF)[t.uBar], f);
        if (t.bDoubleDiffers) EXPECT_NE(fDif(vShortDouble[t.uBar], vLongDouble[t.uBar]), f) << "the fixture tells the steps apart";
    }
}

TEST_F(MacdChart, ARecomputeFromTheMiddleOrForANewBarEqualsTheFullCompute) {
    std::vector<T_GRID_REC> v = vFixtureBars();
    m_oDoc.m_vRecords.assign(v.begin(), v.end() - 1);
    C_MACD c(&m_oDoc, m_tSection), oFull(&m_oDoc, m_tSection);
    c.vCompute(0);
    m_oDoc.m_vRecords.push_back(v.back());
    c.vCompute(static_cast<int>(v.size()) - 1);  // the live bar
    oFull.vCompute(0);
    for (int k = 0; k < C_MACD::SERIES; ++k) EXPECT_EQ(c.rSeries(k), oFull.rSeries(k)) << "series " << k << ", live bar";
    m_oDoc.m_vRecords[200].fClose += 3;  // the history changed from bar 200 on
    c.vCompute(200);
    oFull.vCompute(0);
    for (int k = 0; k < C_MACD::SERIES; ++k) EXPECT_EQ(c.rSeries(k), oFull.rSeries(k)) << "series " << k << ", from 200";
}

TEST_F(MacdChart, TheAdjustedRecordsFeedEverySeriesOnceTheDocumentHasThem) {
    m_oDoc.m_vRecords = vFixtureBars();
    C_MACD c(&m_oDoc, m_tSection);
    c.vCompute(0);
    const std::vector<float> vPlain = c.rSeries(C_MACD::SHORT_AVERAGE);
    // Every price before bar 150 halved, as an ex-rights adjustment would.
    m_oDoc.m_vAdjusted = m_oDoc.m_vRecords;
    for (int i = 0; i < 150; ++i) {
        T_GRID_REC& r = m_oDoc.m_vAdjusted[static_cast<size_t>(i)];
        r.fClose *= 0.5f, r.fHigh *= 0.5f, r.fLow *= 0.5f, r.fOpen *= 0.5f;
    }
    m_oDoc.m_bHasAdjusted = 1;
    c.vCompute(0);
    for (int i : {0, 50, 149}) EXPECT_NEAR(c.rSeries(C_MACD::SHORT_AVERAGE)[i], vPlain[i] * 0.5f, 1e-3 * vPlain[i]) << i;
    EXPECT_GT(c.rSeries(C_MACD::DIF)[160], 100) << "the halved history lies well below bar 150 on";
}

TEST_F(MacdChart, AVectorWithoutBothLinesIsRefused) {
    m_oDoc.m_vRecords = vFixtureBars();
    C_MACD c(&m_oDoc, m_tSection);
    c.pArgs()->vDeleteLine(1);
    EXPECT_THROW(c.vCompute(0), EXP_CHART_ARGS);
    EXPECT_THROW(c.vDrawCaptions(10, 0, 100), EXP_CHART_ARGS);
}

// The caption rows: labels, then values, each with "100:1" on row 4.
TEST_F(MacdChart, CaptionsNameBothPeriodsAndTheScale) {
    m_oDoc.m_vRecords = vFixtureBars();
    C_MACD c(&m_oDoc, m_tSection);
    c.vSetCharSize(16, 8);
    c.vCompute(0);
    const int iWidth = 120, h = 16 + 2;
    auto expected = [&](const std::vector<std::pair<std::string, int>>& v) {
        vClearArea();
        for (size_t k = 0; k < v.size(); ++k) {
            if (v[k].first.empty()) continue;
            vSetColor(v[k].second);
            vTextOutSizeDrawColor(iWidth - static_cast<int>(v[k].first.size()) * 8 + 1, static_cast<int>(k) * h,
                                  v[k].first, 16);
        }
        vSetColor(15);
        vTextOutSizeDrawColor(iWidth - 5 * 8 + 1, 4 * h, "100:1", 16);
        return vSurface();
    };
    vClearArea();
    c.vDrawCaptions(100, 0, iWidth);
    const std::vector<uint8_t> vLabels = vSurface();
    EXPECT_TRUE(vLabels == expected({{"12-24DIF", 14}, {"12-24MAC", 10}, {"12-24MAC", 15}}));
    // With the values, "100:1" stays on row 4.
    vClearArea();
    vSetColor(15);
    vTextOutSizeDrawColor(iWidth - 5 * 8 + 1, 4 * h, "100:1", 16);
    std::vector<std::pair<int, int>> vScale;
    for (int y = 0; y < kAreaH; ++y)
        for (int x = 0; x < kAreaW; ++x)
            if (bIs(x, y, 15)) vScale.emplace_back(x, y);
    ASSERT_FALSE(vScale.empty());
    vClearArea();
    c.vDrawCaptions(100, 1, iWidth);
    for (const auto& [x, y] : vScale) EXPECT_TRUE(bIs(x, y, 15)) << x << "," << y;
}

}  // namespace
