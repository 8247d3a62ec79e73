// MTM and OSC against TA-Lib MOM and ROCR100 (the warm-up bars measured
// against bar 0, a zero reference giving 100, the bar layout's switch);
// WMS against TA-Lib WILLR on its upside-down scale; 背離 against TA-Lib
// APO and 乖離 over a zero average; CMO, QSTICK and RTM against TTR; the
// turnover rate at a hundredth of the capital and without one; the power
// chart's running mean and its weight field. Every chart's recompute from
// the middle equals its full compute.
#include "chart/indicators/CmoQstickRtmCharts.h"
#include "chart/indicators/DiffLineCharts.h"
#include "chart/indicators/MomentumCharts.h"
#include "chart/indicators/TurnoverPowerCharts.h"
#include "chart/indicators/WmsChart.h"

#include "support/IndicatorFixture.h"
#include "support/ChartTestScreen.h"
#include "support/FakeTekDoc.h"

#include "chart/framework/StockCapital.h"
#include "shell/IniRef.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using indicatortest::tReadOracle;
using indicatortest::vExpectTwin;
using indicatortest::vFixtureBars;

// Checks momentum, difference, turnover and power charts against reference series or small
// hand-worked closes. SetUp loads the fixture bars, and a test that needs its own numbers replaces
// them through vCloses. Parameters go in as text before vCompute, and the series are then compared
// from the first bar where the reference has a full window. Charts keep reading m_oDoc, so records
// changed after construction are seen by the next compute.
class Momentum : public C_ChartScreenTest {
protected:
    void SetUp() override {
        C_ChartScreenTest::SetUp();
        m_oDoc.m_vRecords = vFixtureBars();
    }
    // Replaces the whole document. A missing open takes the close, and high and low lie 1 above
    // and below it, so a close of 10 gives a bar from 9 to 11.
    void vCloses(const std::vector<float>& v, const std::vector<float>& vOpen = {}) {
        m_oDoc.m_vRecords.clear();
        for (size_t i = 0; i < v.size(); ++i)
            m_oDoc.m_vRecords.push_back(tBar(86400 * (20000 + static_cast<int>(i)) + 43200, v[i],
                                             i < vOpen.size() ? vOpen[i] : v[i], v[i] + 1, v[i] - 1, 1000));
    }
    // The chart's parameters set from their text form.
    static void vArgs(C_TEKCHART& c, const std::string& s) { c.pArgs()->vSetText(s); }
    C_IniRef m_oRef{nullptr};
    T_IniSectionRef m_tSection{m_oRef, ::testing::UnitTest::GetInstance()->current_test_info()->name()};
    C_FakeTekDoc m_oDoc{oTestCommodity(1)};
};

// Works on its own copy. TA-Lib's WILLR runs from -100 to 0 while the chart runs from 0 to 100, so
// the sign is turned before comparing.
std::vector<double> vNegated(std::vector<double> v) {
    for (double& d : v) d = -d;
    return v;
}

TEST_F(Momentum, MtmIsTheCloseLessTheCloseNBarsBackAndItsAverage) {
    C_MTM c(&m_oDoc, m_tSection);
    EXPECT_EQ(c.iChartId(), 15);
    c.vCompute(0);
    vExpectTwin(c.rSeries(0), tReadOracle("talib_mom_10").rFirst(), 10, 1e-4, 1e-3);
    const auto& R = m_oDoc.m_vRecords;
    EXPECT_EQ(c.rSeries(0)[0], 0);
    // Bars 1 to 9 have no close ten bars back, so bar 0 serves as the reference until the period
    // is filled.
    for (int i = 1; i < 10; ++i) EXPECT_FLOAT_EQ(c.rSeries(0)[static_cast<size_t>(i)], R[static_cast<size_t>(i)].fClose - R[0].fClose) << i;
    // The average of the momentum over 10 bars, from the oracle's own values.
    const std::vector<double> vMom = tReadOracle("talib_mom_10").rFirst();
    std::vector<double> vAvg(vMom.size(), 0);
    // The momentum itself starts at bar 10, so bar 19 is the first with ten true values behind it.
    for (size_t i = 19; i < vMom.size(); ++i)
        for (size_t k = 0; k < 10; ++k) vAvg[i] += vMom[i - k] / 10;
    vExpectTwin(c.rSeries(1), vAvg, 19, 1e-4, 1e-3);
    EXPECT_EQ(c.sGetName(), "MTM");
}

// A document shorter than the period that gets a live bar: the recompute of
// the new bar measures it against bar 0, as the full compute does.
TEST_F(Momentum, AShortDocumentsLiveBarRecomputesAsTheFullCompute) {
    vCloses({10, 11, 13, 12});
    C_MTM m(&m_oDoc, m_tSection);
    C_OSC o(&m_oDoc, m_tSection);
    m.vCompute(0);
    o.vCompute(0);
    // The first four closes stay the same and a fifth is added, as when a new bar arrives. Both
    // charts then compute from bar 4 alone and must rely on what they kept for the bars before.
    vCloses({10, 11, 13, 12, 15});
    m.vCompute(4);
    o.vCompute(4);
    // With five bars and a period of 10 the reference is bar 0: 15 - 10 is 5, and 15 * 100 / 10 is
    // 150.
    EXPECT_FLOAT_EQ(m.rSeries(0)[4], 5);
    EXPECT_FLOAT_EQ(o.rSeries(0)[4], 150);
    // Fresh charts over the same five bars supply the full result that the continued ones must
    // equal exactly.
    C_MTM mf(&m_oDoc, m_tSection);
    C_OSC of(&m_oDoc, m_tSection);
    mf.vCompute(0);
    of.vCompute(0);
    EXPECT_EQ(m.rSeries(0), mf.rSeries(0));
    EXPECT_EQ(m.rSeries(1), mf.rSeries(1));
    EXPECT_EQ(o.rSeries(0), of.rSeries(0));
    EXPECT_EQ(o.rSeries(1), of.rSeries(1));
}

TEST_F(Momentum, AZeroReferenceGivesOneHundred) {
    vCloses({0, 4, 6});
    C_MTM m(&m_oDoc, m_tSection);
    C_OSC o(&m_oDoc, m_tSection);
    // The momentum period is 1. Bars 0 and 1 both refer to bar 0, whose close is 0, and get 100.
    // Bar 2 refers to the close 4, giving 6 - 4 = 2 for MTM and 6 * 100 / 4 = 150 for OSC.
    vArgs(m, "$ 2 1 1 0 1 1 2 0 1");
    vArgs(o, "$ 1 1 1 0 1");
    m.vCompute(0);
    o.vCompute(0);
    EXPECT_EQ(m.rSeries(0), (std::vector<float>{100, 100, 2}));
    EXPECT_EQ(o.rSeries(0), (std::vector<float>{100, 100, 150}));
    EXPECT_TRUE(o.rSeries(1).empty()) << "one line: the price ratio only";
}

TEST_F(Momentum, TheBarLayoutKeepsTheMomentumPeriod) {
    C_MTM c(&m_oDoc, m_tSection);
    // The first line holds the average's period 5, the second the momentum's period 7.
    // iMomentumPeriod has to find the 7 in either layout.
    vArgs(c, "$ 2 5 1 0 1 7 2 0 1");
    auto& a = static_cast<C_MTM::C_ARGS&>(*c.pArgs());
    EXPECT_EQ(c.iMomentumPeriod(), 7);
    char sz[32];
    a.vRowText(0, sz, sizeof sz);
    EXPECT_STREQ(sz, "   5 MA");
    a.vSwitchLayout();
    EXPECT_EQ(a.iGetLineCount(), 1);
    EXPECT_EQ(a.iGetExtraCount(), 1);
    EXPECT_EQ(c.iMomentumPeriod(), 7);
    a.vRowText(1, sz, sizeof sz);
    EXPECT_STREQ(sz, "   7 MTM");
    EXPECT_EQ(c.iGetLineColour(0), 15) << "the momentum bars";
    a.vSwitchLayout();
    EXPECT_EQ(a.iGetLineCount(), 2);
    EXPECT_EQ(a.iGetExtraCount(), 0);
    EXPECT_EQ(a.iGetPeriod(1), 7);
    EXPECT_EQ(c.iMomentumPeriod(), 7);
    // Two lines and no extras leave rows 0 and 1, so row 2 is the first one refused.
    EXPECT_THROW(a.vRowText(2, sz, sizeof sz), EXP_CHART_ARGS);
    c.vBuildCaptions();
    c.vCompute(0);
    vClearArea();
    c.vRecalcRange(250, 50);
    c.vCalcScale(kAreaW - 2, kAreaH - 2);
    c.vDrawLines();
    EXPECT_GT(iCountArea(0, 0, kAreaW - 1, kAreaH - 1, c.iGetLineColour(0)), 40);
}

TEST_F(Momentum, OscIsTheRatioToTheCloseNBarsBackAndOfItsAverages) {
    C_OSC c(&m_oDoc, m_tSection);
    EXPECT_EQ(c.iChartId(), 29);
    EXPECT_TRUE(c.dwFlags() & TEK_REFERENCE_LINES);
    EXPECT_TRUE(c.dwFlags() & TEK_LOG_SCALE) << "option 1's flag, read by the price charts only";
    EXPECT_EQ(c.fBaseValue(), 0);
    c.vCompute(0);
    vExpectTwin(c.rSeries(0), tReadOracle("talib_rocr100_10").rFirst(), 10);
    EXPECT_EQ(c.rSeries(0)[0], 100);
    const std::vector<double> vSma = tReadOracle("talib_sma_close_10").rFirst();
    std::vector<double> vRatio(vSma.size(), 0);
    // The ten-bar average begins at bar 9, so dividing by the average ten bars earlier first works
    // at bar 19.
    for (size_t i = 19; i < vSma.size(); ++i) vRatio[i] = vSma[i] * 100 / vSma[i - 10];
    vExpectTwin(c.rSeries(1), vRatio, 19);
}

TEST_F(Momentum, WmsIsWilliamsPercentROnAnUpsideDownScale) {
    C_WMS c(&m_oDoc, m_tSection);
    EXPECT_EQ(c.iChartId(), 16);
    c.vCompute(0);
    vExpectTwin(c.rSeries(0), vNegated(tReadOracle("talib_willr_10").rFirst()), 9, 1e-4, 1e-3);
    vExpectTwin(c.rSeries(1), vNegated(tReadOracle("talib_willr_20").rFirst()), 19, 1e-4, 1e-3);
    // The limits are 0 and 100 whatever these fifty bars reach.
    c.vRecalcRange(0, 50);
    c.vCalcScale(kAreaW - 2, kAreaH - 2);
    EXPECT_EQ(c.tMin().fValue, 0);
    EXPECT_EQ(c.tMax().fValue, 100);
    EXPECT_LT(c.dValueToY(0), c.dValueToY(100)) << "0 at the top";
    // Going to a whole row and back may shift the value a little, so the inverse is allowed an
    // error of 1.
    EXPECT_NEAR(c.dYToValue(c.iValueToYRounded(80), 0), 80, 1);
    T_ScaledValue t{100, 50};
    c.vAddGridSteps(1, t);
    EXPECT_LT(t.fValue, 50) << "a step up moves toward 0";
    // A window of equal highs and lows gives 0.
    m_oDoc.m_vRecords.clear();
    // High equals low throughout, which would make the divisor of the ratio 0; the chart must
    // return 0 for such a window.
    for (int i = 0; i < 5; ++i) m_oDoc.m_vRecords.push_back(tBar(86400 * (20000 + i) + 43200, 7, 7, 7, 7, 10));
    C_WMS f(&m_oDoc, m_tSection);
    f.vCompute(0);
    EXPECT_EQ(f.rSeries(0), std::vector<float>(5, 0));
}

TEST_F(Momentum, TheDifferenceChartsAndTheirCaptions) {
    C_TWOMAV m(&m_oDoc, m_tSection);
    C_TWOBIAS b(&m_oDoc, m_tSection);
    EXPECT_EQ(m.iChartId(), 18);
    EXPECT_EQ(b.iChartId(), 19);
    // After the two line entries with the short periods 6 and 12 come the long ones, 26 and 52.
    EXPECT_EQ(m.pArgs()->sText(), "$ 2 6 14 0 1 12 10 0 1 26 52");
    m.vCompute(0);
    b.vCompute(0);
    vExpectTwin(m.rSeries(0), tReadOracle("talib_apo_sma_6_26").rFirst(), 25, 1e-4, 2e-3);
    // A group takes up three series, so the difference of the second pair is series 3. Its long
    // average needs 52 bars, hence the start at bar 51.
    vExpectTwin(m.rSeries(3), tReadOracle("talib_apo_sma_12_52").rFirst(), 51, 1e-4, 2e-3);
    // 乖離: the bias over 6 less the bias over 26, from the averages' oracles.
    const auto& R = m_oDoc.m_vRecords;
    const std::vector<double> s6 = tReadOracle("talib_sma_close_6").rFirst();
    const std::vector<double> s26 = tReadOracle("talib_sma_close_26").rFirst();
    std::vector<double> vBias(R.size(), 0);
    // The two subtractions of 100 cancel out; they stay in so that the formula reads as one bias
    // less the other.
    for (size_t i = 25; i < R.size(); ++i) vBias[i] = (R[i].fClose * 100 / s6[i] - 100) - (R[i].fClose * 100 / s26[i] - 100);
    vExpectTwin(b.rSeries(0), vBias, 25, 1e-3, 1e-3);
    // Captions of the two groups, one row apart, and only the differences in the range.
    const char* const want[2][2] = {{"6-26 MA", "12-52 MA"}, {"6-26 BIAS", "12-52 BIAS"}};
    C_DIFF_LINE* charts[2] = {&m, &b};
    for (int k = 0; k < 2; ++k) {
        vClearArea();
        charts[k]->vSetCharSize(16, 8);
        charts[k]->vRecalcRange(0, 300);
        charts[k]->vDrawCaptions(299, 0, kAreaW - 1);
        for (int g = 0; g < 2; ++g) {
            const std::string s = want[k][g];
            // The captions end at the right edge with characters 8 wide. The second group's row
            // lies 18 pixels lower and takes the colour of series 3.
            const int x = kAreaW - static_cast<int>(s.size()) * 8;
            EXPECT_EQ(sReadText(kAreaX + x, kAreaY + g * 18, static_cast<int>(s.size()), 16, charts[k]->iGetLineColour(g * 3)), s);
        }
    }
    // Starting from opposite extremes lets the first real value replace both. The scan covers the
    // same 300 bars as vRecalcRange, and just the two difference series.
    T_ScaledValue tMin{100, 1e30f}, tMax{100, -1e30f};
    vMinMaxOfSeries(m.rSeries(0).data(), m.rSeries(0).data() + 300, tMin, tMax);
    vMinMaxOfSeries(m.rSeries(3).data(), m.rSeries(3).data() + 300, tMin, tMax);
    EXPECT_FLOAT_EQ(m.tMax().fValue, tMax.fValue) << "the averages stay out of the range";
}

TEST_F(Momentum, TheBiasDifferenceOverAZeroAverageHasNoValue) {
    vCloses({0, 0, 0, 5, 6, 7});
    C_TWOBIAS b(&m_oDoc, m_tSection);
    // Both groups compare a 1-bar with a 2-bar average. Up to bar 2 the averages are 0 and there
    // is nothing to divide by. At bar 4 they are 6 and 5.5, so the result is finite.
    vArgs(b, "$ 2 1 1 0 1 1 2 0 1 2 2");
    b.vCompute(0);
    EXPECT_EQ(b.rSeries(0)[0], kNoValue);
    EXPECT_EQ(b.rSeries(0)[2], kNoValue);
    EXPECT_TRUE(std::isfinite(b.rSeries(0)[4]));
    // kNoValue is among the values tested here, so the marker itself has to be an ordinary finite
    // number.
    for (float f : b.rSeries(0)) EXPECT_FALSE(std::isnan(f) || std::isinf(f));
}

TEST_F(Momentum, CmoQstickAndRtmAgainstTheirTwins) {
    C_CMO c(&m_oDoc, m_tSection);
    C_QSTICK q(&m_oDoc, m_tSection);
    C_POCA r(&m_oDoc, m_tSection);
    EXPECT_EQ(c.iChartId(), 72);
    EXPECT_EQ(q.iChartId(), 73);
    EXPECT_EQ(r.iChartId(), 74);
    c.vCompute(0);
    q.vCompute(0);
    r.vCompute(0);
    const int cmo[3] = {12, 26, 38}, qsk[3] = {4, 14, 24}, rtm[3] = {65, 180, 300};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        // CMO works on changes between closes, so n changes need n + 1 bars and the comparison
        // starts at bar n. QSTICK and RTM average the bars themselves and start at n - 1.
        vExpectTwin(c.rSeries(k), tReadOracle("ttr_cmo_" + std::to_string(cmo[k])).rFirst(), static_cast<size_t>(cmo[k]), 1e-4, 1e-3);
        vExpectTwin(q.rSeries(k), tReadOracle("ttr_wilder_qstick_" + std::to_string(qsk[k])).rFirst(),
                    static_cast<size_t>(qsk[k]) - 1, 1e-4, 1e-4);
        vExpectTwin(r.rSeries(k), tReadOracle("ttr_rtm_" + std::to_string(rtm[k])).rFirst(), static_cast<size_t>(rtm[k]) - 1,
                    1e-4, 1e-4);
    }
    const auto& R = m_oDoc.m_vRecords;
    // At bar 0 the average covers a single bar, which leaves its plain close less open.
    EXPECT_FLOAT_EQ(q.rSeries(0)[0], R[0].fClose - R[0].fOpen);
}

TEST_F(Momentum, CmoOfFlatRisingAndFallingClosesAndRtmOverAZeroAverage) {
    struct Case {
        std::vector<float> v;
        float fLast;
    };
    // Equal closes have neither gains nor losses, and the 0 / 0 must come out as 0. Gains alone
    // give 100, losses alone -100.
    const Case cases[] = {{{5, 5, 5, 5, 5}, 0}, {{1, 2, 3, 4, 5}, 100}, {{5, 4, 3, 2, 1}, -100}};
    for (const Case& k : cases) {
        vCloses(k.v);
        C_CMO c(&m_oDoc, m_tSection);
        vArgs(c, "$ 3 3 1 0 1 3 2 0 1 3 3 0 1");
        c.vCompute(0);
        EXPECT_EQ(c.rSeries(0)[0], 0);
        EXPECT_FLOAT_EQ(c.rSeries(0).back(), k.fLast);
    }
    // The two-bar average is 0 at bars 0 and 1, where the chart gives 0. At bar 2 it is (0 + 4) /
    // 2 = 2, and 4 * 100 / 2 is 200.
    vCloses({0, 0, 4});
    C_POCA r(&m_oDoc, m_tSection);
    vArgs(r, "$ 3 2 1 0 1 2 2 0 1 2 3 0 1");
    r.vCompute(0);
    EXPECT_EQ(r.rSeries(0)[0], 0);
    EXPECT_EQ(r.rSeries(0)[1], 0);
    EXPECT_FLOAT_EQ(r.rSeries(0)[2], 200);
}

TEST_F(Momentum, CmoAndRtmShowTheScaleRowUnderTheirCaptions) {
    C_CMO c(&m_oDoc, m_tSection);
    C_QSTICK q(&m_oDoc, m_tSection);
    C_TEKCHART* charts[2] = {&c, &q};
    for (int k = 0; k < 2; ++k) {
        charts[k]->vCompute(0);
        charts[k]->vRecalcRange(0, 300);
        charts[k]->vSetCharSize(16, 8);
        vClearArea();
        charts[k]->vDrawCaptions(299, 0, kAreaW - 1);
        // The charts tried are CMO and QSTICK. Three captions fill rows 0 to 2, so the scale text
        // would stand on row 3, its five characters ending at the right edge. It must be there for
        // CMO and absent for QSTICK.
        EXPECT_EQ(sReadText(kAreaX + kAreaW - 40, kAreaY + 3 * 18, 5, 16, 15) == "100:1", k == 0);
    }
}

// Answers the same capital for any commodity. The initial 0 stands for an unknown capital, and a
// test may change m_d between two computes.
class C_Capital : public I_StockCapitalSource {
public:
    double dCapital(const std::string&) override { return m_d; }
    double m_d = 0;
};

TEST_F(Momentum, TurnoverIsOneAtAHundredthOfTheCapitalAndNothingWithoutOne) {
    vCloses({10, 10, 10});
    for (auto& r : m_oDoc.m_vRecords) r.fVolume = 5000;
    C_Capital cap;
    vSetStockCapitalSource(&cap);
    C_TURNOVER t(&m_oDoc, m_tSection);
    EXPECT_EQ(t.iChartId(), 68);
    t.vCompute(0);
    EXPECT_TRUE(t.rSeries(0).empty()) << "no capital: nothing computed";
    // 5000 * 100 / 500000 is 1. The same chart is computed again, so the capital has to be asked
    // for at compute time and not kept from construction.
    cap.m_d = 500000;
    t.vCompute(0);
    EXPECT_EQ(t.rSeries(0), std::vector<float>(3, 1));
    // The source was registered by address and lives on this function's stack, so it is taken out
    // before it goes away.
    vSetStockCapitalSource(nullptr);
}

TEST_F(Momentum, PowerIsTheSmoothedVolumeWeightedChange) {
    C_POWER p(&m_oDoc, m_tSection);
    EXPECT_EQ(p.iChartId(), 69);
    EXPECT_EQ(p.iWeightField(), 4);
    vArgs(p, "$ 3 5 1 0 1 22 2 0 1 26 3 0 1");
    p.vCompute(0);
    EXPECT_EQ(p.rSeries(0)[0], 0);
    // The float smoothing runs over values up to 1.4e5: half a unit absolute
    // (a few millionths of the span) near the zero crossings.
    vExpectTwin(p.rSeries(0), tReadOracle("ttr_wilder_power_5").rFirst(), 4, 1e-4, 0.5);
    vExpectTwin(p.rSeries(1), tReadOracle("ttr_wilder_power_22").rFirst(), 21, 1e-4, 0.5);
    // A commodity known by its market id weighs by value 5.
    m_oDoc.m_tFlags.bSecondVolume = true;
    // A new chart is built after the flag is set, so the choice of the field is checked on a chart
    // that has seen it from the start.
    C_POWER s(&m_oDoc, m_tSection);
    EXPECT_EQ(s.iWeightField(), 5);
}

// Every chart: the recompute from the middle gives the full compute's values.
TEST_F(Momentum, RecomputeFromTheMiddleEqualsTheFullCompute) {
    C_Capital cap;
    // Without a capital the turnover series would be empty in both charts and their comparison
    // would prove nothing.
    cap.m_d = 1e6;
    vSetStockCapitalSource(&cap);
    using F = std::function<std::unique_ptr<C_TEKCHART>()>;
    // Factories rather than finished charts, because a pair of separate instances is needed for
    // each kind.
    const std::vector<std::pair<const char*, F>> charts = {
        {"MTM", [&] { return std::make_unique<C_MTM>(&m_oDoc, m_tSection); }},
        {"OSC", [&] { return std::make_unique<C_OSC>(&m_oDoc, m_tSection); }},
        {"WMS", [&] { return std::make_unique<C_WMS>(&m_oDoc, m_tSection); }},
        {"背離", [&] { return std::make_unique<C_TWOMAV>(&m_oDoc, m_tSection); }},
        {"乖離", [&] { return std::make_unique<C_TWOBIAS>(&m_oDoc, m_tSection); }},
        {"CMO", [&] { return std::make_unique<C_CMO>(&m_oDoc, m_tSection); }},
        {"QSTICK", [&] { return std::make_unique<C_QSTICK>(&m_oDoc, m_tSection); }},
        {"RTM", [&] { return std::make_unique<C_POCA>(&m_oDoc, m_tSection); }},
        {"周轉", [&] { return std::make_unique<C_TURNOVER>(&m_oDoc, m_tSection); }},
        {"力道", [&] { return std::make_unique<C_POWER>(&m_oDoc, m_tSection); }},
    };
    for (const auto& [name, make] : charts) {
        SCOPED_TRACE(name);
        std::unique_ptr<C_TEKCHART> a = make(), b = make();
        a->vCompute(0);
        b->vCompute(0);
        // The second compute starts from a complete result, so running sums and smoothed values
        // must be picked up again at bar 150. Equality is exact: a float carried over differently
        // would already fail.
        b->vCompute(150);
        for (int i = 0; i < a->iSeriesCount(); ++i) EXPECT_EQ(a->pGetSeries()[i], b->pGetSeries()[i]) << i;
    }
    vSetStockCapitalSource(nullptr);
}

}  // namespace
