// RSI and KD: against the twin libraries from the bars their seeds agree,
// the warm-up bars by hand, the fixed 0-100 range with its reference
// lines, KD's RSV switch, period repair and captions, and recomputes from
// the middle against full computes.
#include "chart/indicators/KdChart.h"
#include "chart/indicators/RsiChart.h"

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

// Checks RSI and KD values, their fixed scale, and the text and pixels they draw. Tests fill
// m_oDoc with fixture bars or hand-made closes, build a chart on it and compute from bar 0. Many
// then append a bar or recompute from a later one and expect the full result again. Parameters
// come from the test's INI section or are set through pArgs before computing.
class Oscillator : public C_ChartScreenTest {
protected:
    // Drops the earlier bars, so the rows of a table can run one after another on the same
    // document.
    void vCloses(const std::vector<float>& v) {
        m_oDoc.m_vRecords.clear();
        for (size_t i = 0; i < v.size(); ++i)
            m_oDoc.m_vRecords.push_back(tBar(86400 * (20000 + static_cast<int>(i)) + 43200, v[i]));
    }
    C_IniRef m_oRef{nullptr};
    // A section of the test's own: the INI keeper keeps what a chart saved.
    T_IniSectionRef m_tSection{m_oRef, ::testing::UnitTest::GetInstance()->current_test_info()->name()};
    C_FakeTekDoc m_oDoc{oTestCommodity(1)};
};

TEST_F(Oscillator, RsiMatchesTheClassicRsiFromBarNAndEqualsItselfRecomputed) {
    m_oDoc.m_vRecords = vFixtureBars();
    C_RSI c(&m_oDoc, m_tSection);
    ASSERT_EQ(c.pArgs()->iGetLineCount(), 2);
    c.vCompute(0);
    // RSI needs six changes for period 6, so bar 6 is the first to compare. The relative tolerance
    // is 0 and the absolute one 0.001, which suits values bounded by 0 and 100.
    vExpectTwin(c.rSeries(0), tReadOracle("talib_rsi_6").rFirst(), 6, 0, 1e-3);
    vExpectTwin(c.rSeries(1), tReadOracle("talib_rsi_12").rFirst(), 12, 0, 1e-3);
    // Copies, because the recompute writes into the chart's own series.
    const std::vector<float> v0 = c.rSeries(0), v1 = c.rSeries(1);
    c.vCompute(150);
    EXPECT_EQ(c.rSeries(0), v0);
    EXPECT_EQ(c.rSeries(1), v1);
    EXPECT_EQ(c.iChartId(), 5);
}

// Period 6 over hand series; bar 0 is always 50.
TEST_F(Oscillator, RsiOfConstantRisingFallingAndOneBarPeriods) {
    struct T_Row { const char* pszCase; std::vector<float> vClose; int n; std::vector<float> vRsi; };
    // With period 1 a bar looks at its last change alone: a rise gives 100, a fall 0, and no
    // change 50. The warm-up row ends with mean gain 1/3 and mean loss 1/3, hence 50.
    const T_Row rows[] = {
        {"constant", {5, 5, 5, 5, 5, 5, 5, 5}, 6, {50, 50, 50, 50, 50, 50, 50, 50}},
        {"rising", {1, 2, 3, 5, 8, 9, 10, 12}, 6, {50, 100, 100, 100, 100, 100, 100, 100}},
        {"falling", {12, 10, 9, 8, 5, 3, 2, 1}, 6, {50, 0, 0, 0, 0, 0, 0, 0}},
        {"period 1", {5, 6, 6, 4, 7, 7, 3}, 1, {50, 100, 50, 0, 100, 50, 0}},
        // Gains 1, 0, then a loss of 1: means over 1, 2 and 3 changes.
        {"warm-up means", {10, 11, 11, 10}, 6, {50, 100, 100, 50}},
    };
    for (const T_Row& t : rows) {
        SCOPED_TRACE(t.pszCase);
        vCloses(t.vClose);
        C_RSI c(&m_oDoc, m_tSection);
        // The rows share one INI section, so the period is set anew for each chart and the changed
        // mark is cleared straight after.
        c.pArgs()->vSetPeriod(0, t.n);
        c.pArgs()->vSetChanged(false);
        c.vCompute(0);
        ASSERT_EQ(c.rSeries(0).size(), t.vRsi.size());
        for (size_t i = 0; i < t.vRsi.size(); ++i) EXPECT_FLOAT_EQ(c.rSeries(0)[i], t.vRsi[i]) << "bar " << i;
    }
}

TEST_F(Oscillator, TheRangeIsFixedAtZeroToHundred) {
    m_oDoc.m_vRecords = vFixtureBars();
    C_RSI c(&m_oDoc, m_tSection);
    c.vCompute(0);
    c.vRecalcRange(100, 50);
    EXPECT_EQ(c.tMin().fValue, 0);
    EXPECT_EQ(c.tMax().fValue, 100);
    // ASSERT stops at the first value outside the range, which keeps one bad bar from filling the
    // log.
    for (float f : c.rSeries(0)) ASSERT_TRUE(f >= 0 && f <= 100) << f;
}

TEST_F(Oscillator, KdStartsAtFiftyAndItsRsvMatchesTheFastStochastic) {
    m_oDoc.m_vRecords = vFixtureBars();
    C_KD c(&m_oDoc, m_tSection);
    c.vCompute(0);
    EXPECT_EQ(c.rSeries(C_KD::K)[0], 50);
    EXPECT_EQ(c.rSeries(C_KD::D)[0], 50);
    EXPECT_EQ(c.rSeries(C_KD::RSV)[0], 50);
    const indicatortest::T_Oracle tFastK = tReadOracle("talib_stochf_9");
    std::vector<double> vRsv(tFastK.rFirst());
    // The chart's RSV carries an added 0.0005 that the twin lacks, so it is put on the reference
    // before comparing.
    for (double& d : vRsv) d += 0.0005;
    vExpectTwin(c.rSeries(C_KD::RSV), vRsv, 8, 0, 1e-3);
    // K and D by their recurrence from 50 in float, fed with the twin's RSV
    // from bar 8 and the chart's partial windows before.
    float K = 50, D = 50;
    for (size_t m = 1; m < vRsv.size(); ++m) {
        // The twin has no value before its nine-bar window is full at bar 8, so bars 1 to 7 take
        // the RSV from the chart.
        const float R = m >= 8 ? static_cast<float>(vRsv[m]) : c.rSeries(C_KD::RSV)[m];
        // K goes first, since D smooths the K of the same bar and not the previous one.
        K = (2 * K + R) / 3;
        D = (2 * D + K) / 3;
        ASSERT_NEAR(c.rSeries(C_KD::K)[m], K, 1e-3) << "bar " << m;
        ASSERT_NEAR(c.rSeries(C_KD::D)[m], D, 1e-3) << "bar " << m;
    }
}

TEST_F(Oscillator, KdWarmsUpOnPartialWindowsAndGivesZeroOnAFlatOne) {
    // Bar 1: window bars 0-1, high 12, low 8, close 11: 75. Bar 2: flat: 0.
    m_oDoc.m_vRecords = {tBar(86400 * 20000 + 43200, 10, 10, 12, 9), tBar(86400 * 20001 + 43200, 11, 10, 11, 8),
                         tBar(86400 * 20002 + 43200, 9, 9, 9, 9)};
    C_KD c(&m_oDoc, m_tSection);
    c.pArgs()->vSetPeriod(2, 2);
    c.pArgs()->vSetChanged(false);
    c.vCompute(0);
    // A reference to the chart's own series, so after the later vCompute it also shows bar 3.
    const std::vector<float>& R = c.rSeries(C_KD::RSV);
    EXPECT_FLOAT_EQ(R[1], 75.0005f);
    // Bar 2 has no range of its own, but its window still holds bar 1: (9 - 8) * 100 / 3 is about
    // 33.33, plus the 0.0005.
    EXPECT_FLOAT_EQ(R[2], (9 - 8) * 100.0f / (11 - 8) + 0.0005f) << "bars 1-2 span 8 to 11";
    m_oDoc.m_vRecords.push_back(tBar(86400 * 20003 + 43200, 9, 9, 9, 9));
    c.vCompute(3);
    // A flat window gives exactly 0, without the small addend that the other windows carry.
    EXPECT_EQ(R[3], 0) << "bars 2-3 are flat";
    EXPECT_FLOAT_EQ(c.rSeries(C_KD::K)[1], (2 * 50 + 75.0005f) / 3);
}

TEST_F(Oscillator, KdRecomputedFromTheMiddleOrPastItsLengthEqualsTheFullCompute) {
    std::vector<T_GRID_REC> v = vFixtureBars();
    // The last bar is held back so that it can arrive later as a new one.
    m_oDoc.m_vRecords.assign(v.begin(), v.end() - 1);
    C_KD c(&m_oDoc, m_tSection), oFull(&m_oDoc, m_tSection);
    c.vCompute(0);
    m_oDoc.m_vRecords.push_back(v.back());
    // The chart holds one bar less than the document now has. A start beyond both must be drawn
    // back to the chart's own length, or the new bar would be skipped.
    c.vCompute(static_cast<int>(v.size()) + 5);  // past the length: from the length
    oFull.vCompute(0);
    for (int k = 0; k < C_KD::SERIES; ++k) EXPECT_EQ(c.rSeries(k), oFull.rSeries(k)) << "series " << k;
    c.vCompute(120);
    for (int k = 0; k < C_KD::SERIES; ++k) EXPECT_EQ(c.rSeries(k), oFull.rSeries(k)) << "series " << k;
}

TEST_F(Oscillator, AStoredRsvPeriodBelowTwoBecomesTwoAndIsSaved) {
    for (const char* psz : {"$ 3 3 14 0 1 3 10 0 1 0 11 0 1 1", "$ 3 3 14 0 1 3 10 0 1 1 11 0 1 1"}) {
        SCOPED_TRACE(psz);
        // Stored before the chart is built, so that the constructor finds it. The third line's
        // period is 0 in the first text and 1 in the second, the two values just below the limit.
        bIniSetValue(C_IniKey(m_tSection, "參數 KD"), psz);
        m_oDoc.m_vRecords = vFixtureBars();
        {
            // The inner block ends the chart's life before the INI text is read back.
            C_KD c(&m_oDoc, m_tSection);
            c.vCompute(0);
            EXPECT_EQ(c.pArgs()->iGetPeriod(2), 2);
        }
        EXPECT_EQ(sIniGetText(C_IniKey(m_tSection, "參數 KD"), ""), "$ 3 3 14 0 1 3 10 0 1 2 11 0 1 1");
    }
}

TEST_F(Oscillator, KdCaptionsAndTheRsvSwitch) {
    m_oDoc.m_vRecords = vFixtureBars();
    C_KD c(&m_oDoc, m_tSection);
    // By default all three captions show the RSV period 9, although K and D are smoothed over 3.
    EXPECT_EQ(c.rCaptions(), (std::vector<std::string>{"9 K  ", "9 D  ", "9 RSV"}));
    EXPECT_EQ(c.pArgs()->sText(), "$ 3 3 14 0 1 3 10 0 1 9 11 0 1 1");
    char sz[32];
    c.pArgs()->vRowText(2, sz, sizeof sz);
    EXPECT_STREQ(sz, "   9 RSV畫  ");
    const int aiPeriods[3] = {3, 3, 18};
    // A chart given its own parameters labels its lines with their own periods instead: 3, 3 and
    // 18.
    C_KD oInstance(&m_oDoc, m_tSection, new C_KD::C_ARGS(false, aiPeriods, "%3d %s"));
    EXPECT_EQ(oInstance.rCaptions(), (std::vector<std::string>{"3 K  ", "3 D  ", "18 RSV"}));
    EXPECT_EQ(oInstance.iShownLines(), 3);
    c.vSetCharSize(16, 8);
    c.vCompute(0);
    for (bool bOn : {true, false}) {
        SCOPED_TRACE(bOn ? "RSV on" : "RSV off");
        static_cast<C_KD::C_ARGS*>(c.pArgs())->vSetDrawRsv(bOn);
        c.pArgs()->vRowText(2, sz, sizeof sz);
        EXPECT_STREQ(sz, bOn ? "   9 RSV畫  " : "   9 RSV不畫");
        EXPECT_EQ(c.iShownLines(), bOn ? 3 : 2);
        vClearArea();
        c.vDrawCaptions(100, 0, 200);
        // Colour 11 is the RSV's, so finding it or not tells whether the row was drawn. Comparing
        // with bOn tests both directions in one line.
        EXPECT_EQ(iCountArea(0, 0, kAreaW - 1, kAreaH - 1, 11) > 0, bOn) << "the RSV caption row";
        c.vRecalcRange(100, 60);
        c.vCalcScale(kAreaW - 2, kAreaH - 2);
        // Cleared a second time, since caption pixels in colour 11 would otherwise count as the
        // line.
        vClearArea();
        c.vDrawLines();
        EXPECT_EQ(iCountArea(0, 0, kAreaW - 1, kAreaH - 1, 11) > 0, bOn) << "the RSV line";
        EXPECT_EQ(c.rSeries(C_KD::RSV).size(), m_oDoc.m_vRecords.size()) << "computed either way";
    }
    // The switch was changed through the parameters, so the mark is taken back before the chart
    // ends.
    c.pArgs()->vSetChanged(false);
}

// The 20, 50 and 80 lines of the KD chart are all in colour 7; RSI keeps 8
// for 20 and 80.
TEST_F(Oscillator, ReferenceLinesOfTheZeroToHundredRange) {
    m_oDoc.m_vRecords = vFixtureBars();
    C_KD oKd(&m_oDoc, m_tSection);
    C_RSI oRsi(&m_oDoc, m_tSection);
    for (C_TEKCHART* p : std::vector<C_TEKCHART*>{&oKd, &oRsi}) {
        SCOPED_TRACE(p->pszClassName());
        p->vCompute(0);
        p->vRecalcRange(100, 60);
        p->vCalcScale(kAreaW - 2, kAreaH - 2);
        vClearArea();
        p->vDrawValueAxis();
        // The two charts differ in the colour of the outer lines alone; the one at 50 is 7 in
        // both.
        const int iOuter = p == &oKd ? 7 : 8;
        for (const auto& [f, iColour] : std::vector<std::pair<float, int>>{{20, iOuter}, {50, 7}, {80, iOuter}}) {
            const int y = p->iValueToYRounded(f);
            EXPECT_GT(iCountArea(0, y, kAreaW - 3, y, iColour), 20) << f;
            // The other of the two greys must be missing from the row, so a line drawn twice in
            // different colours would fail as well.
            EXPECT_EQ(iCountArea(0, y, kAreaW - 3, y, iColour == 7 ? 8 : 7), 0) << f;
        }
    }
}

}  // namespace
