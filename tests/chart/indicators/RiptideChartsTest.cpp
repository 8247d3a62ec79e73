// The day-candle chart and the double long/short chart: the day candles
// against npm technicalindicators' Heikin-Ashi (the close from bar 0, the
// open once the first open's difference has died out), the lines over the
// day-candle closes, an unchanged candle keeping the previous colour, the
// captions; the double long/short chart's two trend lines over the close
// and its empty rows under the caption row.
#include "chart/indicators/RiptideCharts.h"

#include "support/IndicatorFixture.h"
#include "support/ChartTestScreen.h"
#include "support/FakeTekDoc.h"

#include "chart/framework/ChartArgs.h"
#include "shell/IniRef.h"

#include <gtest/gtest.h>

#include <memory>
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
    vExpectTwin(c.rDayCloses(), tReadOracle("talib_avgprice").rFirst(), 0);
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
    // Scrolled so that bar 2 is the first in view: the candle before it is
    // off the screen, and bar 2 is red all the same.
    vClearArea();
    c.vRecalcRange(2, 1);
    c.vCalcScale(kAreaW - 2, kAreaH - 2);
    c.vDrawLines();
    EXPECT_TRUE(bIs(6, c.iValueToYRounded(10.5f), 12)) << "bar 2 first in view";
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

namespace {

using indicatortest::tReadOracle;
using indicatortest::vExpectTwin;
using indicatortest::vFixtureBars;

class Dragons : public C_ChartScreenTest {
protected:
    // The mean of the TA-Lib averages of those periods.
    static std::vector<double> vMeanOfSmas(const std::vector<int>& v) {
        std::vector<double> out(300, 0);
        for (int p : v) {
            const std::vector<double> s = tReadOracle("talib_sma_close_" + std::to_string(p)).rFirst();
            for (size_t i = 0; i < 300; ++i) out[i] += s[i] / static_cast<double>(v.size());
        }
        return out;
    }
    // An n-bar simple average of v, running means over the first n bars.
    static std::vector<double> vSma(const std::vector<double>& v, int n) {
        std::vector<double> out;
        for (size_t i = 0; i < v.size(); ++i) {
            const size_t m = std::min<size_t>(static_cast<size_t>(n), i + 1);
            double d = 0;
            for (size_t j = i + 1 - m; j <= i; ++j) d += v[j];
            out.push_back(d / static_cast<double>(m));
        }
        return out;
    }
    void vDraw(C_TEKCHART& c, int iFirst, int iCount) {
        vClearArea();
        c.vCompute(0);
        c.vRecalcRange(iFirst, iCount);
        c.vCalcScale(kAreaW - 2, kAreaH - 2);
        c.vDrawLines();
    }
    C_IniRef m_oRef{nullptr};
    T_IniSectionRef m_tSection{m_oRef, ::testing::UnitTest::GetInstance()->current_test_info()->name()};
    C_FakeTekDoc m_oDoc{oTestCommodity(1)};
};

TEST_F(Dragons, TheDragonsAndTheirAveragesAgainstNestedAverages) {
    m_oDoc.m_vRecords = vFixtureBars();
    C_DOUBLEFLYINGDRAGON c(&m_oDoc, m_tSection);
    EXPECT_EQ(c.iChartId(), 230);
    EXPECT_EQ(c.pArgs()->sText(), "$ 4 -1 12 0 1 -2 10 0 1 -3 13 0 1 -4 11 0 1");
    c.vCompute(0);
    const std::vector<double> vShort = vMeanOfSmas({3, 5, 8, 13}), vLong = vMeanOfSmas({6, 12, 26, 72});
    vExpectTwin(c.rSeries(0), vShort, 12);
    vExpectTwin(c.rSeries(2), vLong, 71);
    // The averages of the dragons, once both windows are inside the oracle's bars.
    std::vector<double> vS(vShort), vL(vLong);
    for (size_t i = 0; i < 300; ++i) {
        vS[i] = c.rSeries(0)[i];
        vL[i] = c.rSeries(2)[i];
    }
    vExpectTwin(c.rSeries(1), vSma(vS, 6), 0);
    vExpectTwin(c.rSeries(3), vSma(vL, 8), 0);
    vExpectTwin(c.rSeries(1), vSma(vShort, 6), 12 + 5);
    vExpectTwin(c.rSeries(3), vSma(vLong, 8), 71 + 7);
    const float fClose = m_oDoc.m_vRecords[0].fClose;
    for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(c.rSeries(k)[0], fClose) << "bar 0 is the close, line " << k;
    char sz[20];
    c.pArgs()->vRowText(0, sz, sizeof sz);
    EXPECT_STREQ(sz, "短遊龍  ") << "the trailing blanks stay";
    c.pArgs()->vRowText(3, sz, sizeof sz);
    EXPECT_STREQ(sz, "長遊龍II");
}

TEST_F(Dragons, BandsByTheLineCountAndTheRangeHoldsTheDragons) {
    struct Case {
        const char* pszArgs;
        int iLongBand;  // pixels of colour 13 (the long dragon's)
    };
    for (int i = 0; i < 80; ++i) m_oDoc.m_vRecords.push_back(tBar(86400 * (20000 + i) + 43200, 10.0f + (i % 9), 10, 20, 9));
    const Case cases[] = {{"$ 4 -1 12 0 1 -2 10 0 1 -3 13 0 1 -4 11 0 1", 1}, {"$ 2 -1 12 0 1 -2 10 0 1", 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.pszArgs);
        bIniSetValue(C_IniKey(m_tSection, "參數 雙遊龍"), k.pszArgs);
        C_DOUBLEFLYINGDRAGON c(&m_oDoc, m_tSection);
        vDraw(c, 20, 60);
        const int n12 = iCountArea(0, 0, kAreaW - 3, kAreaH - 3, 12) + iCountArea(0, 0, kAreaW - 3, kAreaH - 3, 10);
        EXPECT_GT(n12, 200) << "the short band filled";
        EXPECT_EQ(iCountArea(0, 0, kAreaW - 3, kAreaH - 3, 13) > 0, k.iLongBand > 0);
    }
    // A jump: the long dragon lags far under the candles, and the range of
    // four lines still holds it.
    bIniSetValue(C_IniKey(m_tSection, "參數 雙遊龍"), nullptr);
    m_oDoc.m_vRecords.clear();
    for (int i = 0; i < 40; ++i) m_oDoc.m_vRecords.push_back(tBar(86400 * (20000 + i) + 43200, 10, 10, 10, 10));
    for (int i = 40; i < 60; ++i) m_oDoc.m_vRecords.push_back(tBar(86400 * (20000 + i) + 43200, 30, 30, 30, 30));
    C_DOUBLEFLYINGDRAGON c(&m_oDoc, m_tSection);
    c.vCompute(0);
    c.vRecalcRange(45, 15);
    EXPECT_LE(c.tMin().fValue, c.rSeries(2)[45]) << "the long dragon lags far below the candles";
}

// The double dragon's cursor value is the bar's high whatever the cursor
// position (high, low, open, close) asks, the last record's beyond the end.
TEST_F(Dragons, TheDoubleDragonsCursorValueIsTheHigh) {
    for (int i = 0; i < 30; ++i) m_oDoc.m_vRecords.push_back(tBar(86400 * (20000 + i) + 43200, 12, 11, 15.0f + i, 9));
    C_DOUBLEFLYINGDRAGON c(&m_oDoc, m_tSection);
    c.vCompute(0);
    c.vRecalcRange(0, 30);
    c.vCalcScale(kAreaW - 2, kAreaH - 2);
    for (int iMode : {1, 2, 3, 4}) {
        for (const auto& [iRecord, fHigh] : {std::pair{10, 25.0f}, std::pair{40, 44.0f}}) {
            SCOPED_TRACE(testing::Message() << "mode " << iMode << ", record " << iRecord);
            T_ScaledValue v{100, 0};
            c.vGetCursorValue(iRecord, iMode, v);
            EXPECT_FLOAT_EQ(v.fValue, fHigh);
        }
    }
}

// A dragon or golden-finger line drawn alone (one line, or the third of
// three) is one polyline as the bands are, also across an ex-rights day of
// an unadjusted day chart: no break between the bars on either side.
TEST_F(Dragons, ALoneLineIsNotBrokenAtTheExRightBar) {
    const struct {
        const char* pszChart;
        const char* pszArgs;
    } cases[] = {
        {"雙遊龍", "$ 1 -1 9 0 1"},
        {"雙遊龍", "$ 3 -1 12 0 1 -2 10 0 1 -3 9 0 1"},
        {"金手指", "$ 1 -3 9 0 1"},
        {"金手指", "$ 3 -3 12 0 1 -4 10 0 1 -5 9 0 1"},
    };
    for (int i = 0; i < 40; ++i) {
        const float f = i < 20 ? 100.0f : 50.0f;
        m_oDoc.m_vRecords.push_back(tBar(86400 * (20000 + i) + 43200, f, f, f, f, 100));
    }
    m_oDoc.m_iKind = 0;
    m_oDoc.m_iEventBar = 20;
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.pszChart << " " << k.pszArgs);
        const std::string sKey = std::string("參數 ") + k.pszChart;
        bIniSetValue(C_IniKey(m_tSection, sKey.c_str()), k.pszArgs);
        std::unique_ptr<C_PRICE_INDEXED_CHART> p;
        if (std::string(k.pszChart) == "雙遊龍") p = std::make_unique<C_DOUBLEFLYINGDRAGON>(&m_oDoc, m_tSection);
        else p = std::make_unique<C_GOLDFINGURE>(&m_oDoc, m_tSection);
        bIniSetValue(C_IniKey(m_tSection, sKey.c_str()), nullptr);
        vDraw(*p, 0, 40);
        ASSERT_GT(iCountArea(0, 0, kAreaW - 1, kAreaH - 1, 9), 50) << "the line";
        const int iPitch = p->iPitch();
        ASSERT_GT(iPitch, 2);
        // Between the centres of bars 19 and 20.
        const int xLeft = 3 + 19 * iPitch, xRight = 3 + 20 * iPitch;
        EXPECT_GT(iCountArea(xLeft + 1, 0, xRight - 1, kAreaH - 1, 9), 0) << "the segment across the ex-right bar";
    }
}

TEST_F(Dragons, GoldenFingerLinesAndItsOwnRange) {
    m_oDoc.m_vRecords = vFixtureBars();
    C_GOLDFINGURE c(&m_oDoc, m_tSection);
    EXPECT_EQ(c.iChartId(), 229);
    EXPECT_EQ(c.pArgs()->sText(), "$ 3 -3 12 0 1 -4 10 0 1 -5 15 0 1");
    c.vCompute(0);
    // FG = (the 5/8/13/21 mean + K) x 0.112: the mean against TA-Lib, so
    // FG / 0.112 less the mean is a K on its 0-100 scale.
    const std::vector<double> vMean = vMeanOfSmas({5, 8, 13, 21});
    const std::vector<float>& fg = c.rSeries(0);
    ASSERT_EQ(fg.size(), 300u);
    std::vector<double> vFg(fg.begin(), fg.end());
    vExpectTwin(c.rSeries(1), vSma(vFg, 6), 0);
    vExpectTwin(c.rSeries(2), vSma(vFg, 12), 0);
    for (size_t i = 20; i < 300; ++i) {
        const double k = fg[i] / 0.112 - vMean[i];
        ASSERT_GE(k, -1e-2) << i;
        ASSERT_LE(k, 100 + 1e-2) << "K stays on its 0-100 scale, bar " << i;
    }
    // The range: the lines' own, 0 not forced into it.
    c.vRecalcRange(200, 100);
    double dMin = 1e9, dMax = -1e9;
    for (int k = 0; k < 3; ++k)
        for (size_t i = 200; i < 300; ++i) {
            dMin = std::min<double>(dMin, c.rSeries(k)[i]);
            dMax = std::max<double>(dMax, c.rSeries(k)[i]);
        }
    EXPECT_NEAR(c.tMin().fValue, dMin, 1e-3);
    EXPECT_NEAR(c.tMax().fValue, dMax, 1e-3);
    vDraw(c, 200, 100);
    EXPECT_GT(iCountArea(0, 0, kAreaW - 3, kAreaH - 3, 15), 50) << "the MM line";
    EXPECT_EQ(iCountArea(0, 0, kAreaW - 3, kAreaH - 3, 7), 0) << "no candles";
}

}  // namespace
