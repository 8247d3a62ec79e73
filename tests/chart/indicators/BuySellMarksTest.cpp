// The four-average chart against four TA-Lib SMAs, its parameter key that
// an extra value of 0 removes; the hidden instances with their fixed
// periods and margins; the buy/sell rules at their boundaries and the
// marks drawn under and over the K chart's candles.
#include "chart/indicators/BuySellInstances.h"
#include "chart/indicators/BuySellMarks.h"
#include "chart/indicators/FourAverageChart.h"
#include "chart/indicators/KChart.h"

#include "support/IndicatorFixture.h"
#include "support/ChartTestScreen.h"
#include "support/FakeTekDoc.h"

#include "shell/IniRef.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using indicatortest::tReadOracle;
using indicatortest::vFixtureBars;

// Fixture for the four-average chart, the hidden instances and the marks. Chart parameters go to a
// section named after the test, but the switch for the marks sits in a common section that all the
// tests share.
class BuySell : public C_ChartScreenTest {
protected:
    // The switch is reset because a value left in the common section could reach the next test and
    // alter the margins of its K chart. This happens before the base class tears down.
    void TearDown() override {
        vSetSwitch(nullptr);
        C_ChartScreenTest::TearDown();
    }
    void vSetSwitch(const char* psz) { bIniSetValue(C_IniKey(m_tCommon, "買賣點顯示"), psz); }
    // Flat bars (open = high = low = close) of the given closes, volume 0.
    void vFlatCloses(const std::vector<float>& v) {
        m_oDoc.m_vRecords.clear();
        for (size_t i = 0; i < v.size(); ++i)
            m_oDoc.m_vRecords.push_back(tBar(86400 * (20000 + static_cast<int>(i)) + 43200, v[i]));
    }
    C_IniRef m_oRef{nullptr};
    T_IniSectionRef m_tSection{m_oRef, ::testing::UnitTest::GetInstance()->current_test_info()->name()};
    C_IniSection m_tCommon{m_oRef, "通用/一般"};
    C_FakeTekDoc m_oDoc{oTestCommodity(1)};
};

TEST_F(BuySell, FourAverageIsTheMeanOfFourSimpleAveragesAndRecomputesAlike) {
    m_oDoc.m_vRecords = vFixtureBars();
    C_FOURMAV c(&m_oDoc, m_tSection);
    EXPECT_EQ(c.iChartId(), 20);
    // One line of period 6 is followed by three extra values, 12, 26 and 72, counted from 0.
    // Parameter row 3 therefore shows extra value 2, the 72.
    EXPECT_EQ(c.pArgs()->sText(), "$ 1 6 14 0 1 12 26 72");
    c.vCompute(0);
    std::vector<double> vMean(m_oDoc.m_vRecords.size(), 0);
    for (const char* psz : {"talib_sma_close_6", "talib_sma_close_12", "talib_sma_close_26", "talib_sma_close_72"}) {
        const std::vector<double> v = tReadOracle(psz).rFirst();
        for (size_t i = 0; i < vMean.size(); ++i) vMean[i] += v[i] / 4;
    }
    // The comparison starts at bar 71, where the longest of the four averages has its first full
    // window.
    indicatortest::vExpectTwin(c.rSeries(C_FOURMAV::FMA), vMean, 71);
    EXPECT_EQ(c.rSeries(C_FOURMAV::FMA)[0], m_oDoc.m_vRecords[0].fClose) << "bar 0: every average is the close";
    const std::vector<float> vFull = c.rSeries(C_FOURMAV::FMA);
    // Computing again from bar 150 still needs up to 71 closes before it for the longest average,
    // and must reproduce the full pass exactly.
    c.vCompute(150);
    EXPECT_EQ(c.rSeries(C_FOURMAV::FMA), vFull);
    char sz[32];
    c.pArgs()->vRowText(3, sz, sizeof sz);
    EXPECT_STREQ(sz, "  72 MA");
}

TEST_F(BuySell, AnExtraValueOfZeroSavedRemovesTheKeyAndTheNextChartHasTheDefaults) {
    const C_IniKey oKey(m_tSection, "參數 多空");
    {
        // Each chart lives in its own scope and reads the key when it is built, so every step
        // starts from what the step before has stored.
        C_FOURMAV c(&m_oDoc, m_tSection);
        c.pArgs()->vSetExtra(1, 30);
        c.bSaveArgs();
        EXPECT_EQ(sIniGetText(oKey, ""), "$ 1 6 14 0 1 12 30 72");
    }
    {
        C_FOURMAV c(&m_oDoc, m_tSection);
        EXPECT_EQ(c.pArgs()->iGetExtra(1), 30) << "a saved vector is read back";
        c.pArgs()->vSetExtra(1, 0);
        c.bSaveArgs();
        // The default text comes back, so the key is gone rather than holding an empty or zero
        // vector. The changed flag is down as well, as after an ordinary save.
        EXPECT_EQ(sIniGetText(oKey, "(none)"), "(none)");
        EXPECT_FALSE(c.pArgs()->bChanged());
    }
    C_FOURMAV c(&m_oDoc, m_tSection);
    EXPECT_EQ(c.pArgs()->sText(), "$ 1 6 14 0 1 12 26 72");
}

// Saved keys of the visible charts with other periods change no instance.
TEST_F(BuySell, InstancesKeepTheirPeriodsAndMarginsWhateverTheSectionHolds) {
    bIniSetValue(C_IniKey(m_tSection, "參數 多空"), "$ 1 3 14 0 1 4 5 7");
    bIniSetValue(C_IniKey(m_tSection, "參數 VOL"), "$ 2 9 14 0 1 11 10 0 1");
    bIniSetValue(C_IniKey(m_tSection, "參數 KD"), "$ 3 5 14 0 1 5 10 0 1 30 11 0 1 1");
    m_oDoc.m_vRecords = vFixtureBars();
    // The periods are template arguments, in the order of the parameter text. The keys stored
    // above would otherwise give 3, 4, 5, 7 for the averages, 9 for the volume and 5, 5, 30 for
    // KD.
    C_GuessBuySel_FOURMAV<6, 12, 26, 72> oFour(&m_oDoc, m_tSection);
    C_GuessBuySelV<18> oVolume(&m_oDoc, m_tSection);
    C_GuessBuySelKD<3, 3, 18> oKd(&m_oDoc, m_tSection);
    EXPECT_EQ(oFour.pArgs()->sText(), "$ 1 6 14 0 1 12 26 72");
    EXPECT_EQ(oVolume.pArgs()->sText(), "$ 1 18 14 0 1");
    EXPECT_EQ(oKd.pArgs()->sText(), "$ 3 3 14 0 1 3 10 0 1 18 11 0 1 1");
    EXPECT_EQ(oKd.rCaptions(), (std::vector<std::string>{"3 K  ", "3 D  ", "18 RSV"}));
    EXPECT_EQ(oVolume.iSeriesCount(), 1);
    oFour.vCompute(0);
    oVolume.vCompute(0);
    oKd.vCompute(0);
    // Series 3 is the last of the four averages, the one over 72 bars.
    indicatortest::vExpectTwin(oFour.rSeries(3), tReadOracle("talib_sma_close_72").rFirst(), 71);
    double dSum = 0;
    // The newest value is the mean volume of bars 282 to 299. Its tolerance is relative, one part
    // in 100000, because volumes can be large.
    for (size_t i = 300 - 18; i < 300; ++i) dSum += m_oDoc.m_vRecords[i].fVolume;
    EXPECT_NEAR(oVolume.pGetSeries()[0].back(), dSum / 18, dSum / 18 * 1e-5);
    C_KD oKdTwin(&m_oDoc, m_tSection, new C_KD::C_ARGS(true, {3, 3, 18}));
    // An ordinary KD chart with the same defaults does take 30 from the key. This proves that the
    // stored text is readable and that the instance above passes it over by design.
    oKdTwin.bLoadArgs();
    EXPECT_EQ(oKdTwin.pArgs()->iGetPeriod(2), 30) << "the visible chart's key is there";
    for (C_TEKCHART* p : std::vector<C_TEKCHART*>{&oFour, &oVolume, &oKd}) {
        SCOPED_TRACE(p->pszClassName());
        p->vRecalcRange(250, 50);
        p->vCalcScale(kAreaW - 2, kAreaH - 2);
        // The margins total 40 pixels, split evenly, so the highest value lies 20 below the top
        // and the lowest 20 above the bottom of the scaled height. The marks are drawn in these
        // strips.
        EXPECT_EQ(p->iValueToYRounded(p->tMax().fValue), 20) << "top margin 20";
        EXPECT_EQ(p->iValueToYRounded(p->tMin().fValue), kAreaH - 2 - 20) << "20 of the 40 at the bottom";
        EXPECT_FALSE(p->bOpenSetup(T_Rect{})) << "no panel";
    }
    EXPECT_EQ(sIniGetText(C_IniKey(m_tSection, "參數 KD"), ""), "$ 3 5 14 0 1 5 10 0 1 30 11 0 1 1");
}

// The rules at their boundaries, from a bar that marks nothing.
TEST(BuySellRules, EachRuleAtItsBoundaries) {
    // The neutral bar has MA4, MA6 and MA10 all equal at 5 and the close equal to MA72. Since
    // equality counts as meeting, a row needs to change only the values its case names to reach or
    // miss a rule.
    T_MarkBar n;
    n.fK9 = n.fD9 = n.fK18 = n.fD18 = 50;
    n.fMa4 = n.fMa6 = n.fMa10 = 5;
    n.fClose = n.fMa72 = 10;
    // iBottom and iTop are the expected colours of the buy and the sell mark, with 0 for no mark.
    // Rule A gives 12, B 14, C 9, D 13 and E 15.
    struct T_Row {
        const char* pszCase;
        T_MarkBar tPrev, tBar;
        int iBottom, iTop;
    };
    std::vector<T_Row> rows;
    auto row = [&](const char* psz, auto fnPrev, auto fnBar, int iBottom, int iTop) {
        T_Row r{psz, n, n, iBottom, iTop};
        fnPrev(r.tPrev);
        fnBar(r.tBar);
        rows.push_back(r);
    };
    auto none = [](T_MarkBar&) {};
    // Satisfies rule A with K18 and D18 just inside their limits of 50 and 30. Later rows apply it
    // first and then spoil one condition, so a missing mark can be put down to that condition.
    auto a = [](T_MarkBar& t) { t.fV6 = 2, t.fV18 = 1, t.fK18 = 49.99f, t.fD18 = 29.99f; };
    row("neutral", none, none, 0, 0);
    row("A: MA4 meets MA10 from below, volume up, K18 < 50, D18 < 30", none, a, 12, 0);
    row("A: MA4 above MA10 before", [](T_MarkBar& t) { t.fMa4 = 5.01f; }, a, 0, 0);
    row("A: MA4 below MA10 now", none, [&](T_MarkBar& t) { a(t), t.fMa4 = 4.99f; }, 0, 0);
    row("A: V6 = V18", none, [&](T_MarkBar& t) { a(t), t.fV6 = 1; }, 0, 0);
    row("A: K18 = 50", none, [&](T_MarkBar& t) { a(t), t.fK18 = 50; }, 0, 0);
    row("A: D18 = 30", none, [&](T_MarkBar& t) { a(t), t.fD18 = 30; }, 0, 0);
    row("B: MA72 / C = 1.5", none, [](T_MarkBar& t) { t.fMa72 = 15; }, 0, 0);
    row("B: MA72 / C above 1.5", none, [](T_MarkBar& t) { t.fMa72 = 15.01f; }, 14, 0);
    // Both buy rules hold here, and the single bottom slot takes B's colour.
    row("B over A", none, [&](T_MarkBar& t) { a(t), t.fMa72 = 16; }, 14, 0);
    // The oscillator and volume part shared by rules C and E: K9 and D9 just over 80 and volume
    // above V3. The close against MA72 then decides between them, with C from about 0.8 and E from
    // about 1.2.
    auto hot = [](T_MarkBar& t) { t.fK9 = 80.01f, t.fD9 = 80.01f, t.fVolume = 2, t.fV3 = 1; };
    // 8 / 10 in single precision lies above the double 0.8.
    row("C: C / MA72 = 0.8f", none, [&](T_MarkBar& t) { hot(t), t.fClose = 8; }, 0, 9);
    row("C: C / MA72 below 0.8", none, [&](T_MarkBar& t) { hot(t), t.fClose = 7.99f; }, 0, 0);
    row("C: K9 = 80", none, [&](T_MarkBar& t) { hot(t), t.fK9 = 80; }, 0, 0);
    row("C: D9 = 80", none, [&](T_MarkBar& t) { hot(t), t.fD9 = 80; }, 0, 0);
    row("C: V = V3", none, [&](T_MarkBar& t) { hot(t), t.fVolume = 1; }, 0, 0);
    // 12 / 10 in single precision lies above the double 1.2: E covers C.
    row("E over C: C / MA72 = 1.2f", none, [&](T_MarkBar& t) { hot(t), t.fClose = 12; }, 0, 15);
    row("C only: C / MA72 below 1.2", none, [&](T_MarkBar& t) { hot(t), t.fClose = 11.99f; }, 0, 9);
    // The previous bar has MA6 equal to MA10, so 4.99 now counts as meeting it from above. Rule D
    // accepts either direction, and either K18 or D18 above 70 is enough.
    auto down = [](T_MarkBar& t) { t.fMa6 = 4.99f; };
    row("D: MA6 meets MA10 from above, K18 above 70", none, [&](T_MarkBar& t) { down(t), t.fK18 = 70.01f; }, 0, 13);
    row("D: MA6 meets MA10 from below, D18 above 70", [](T_MarkBar& t) { t.fMa6 = 4; },
        [](T_MarkBar& t) { t.fD18 = 70.01f; }, 0, 13);
    row("D: K18 = D18 = 70", none, [&](T_MarkBar& t) { down(t), t.fK18 = t.fD18 = 70; }, 0, 0);
    row("D: MA6 stays above MA10", [](T_MarkBar& t) { t.fMa6 = 6; }, [](T_MarkBar& t) { t.fMa6 = 7, t.fK18 = 90; }, 0, 0);
    // Several sell rules can hold on one bar, but only one colour is given. E goes before D, and D
    // before C: at 13 / 10 the mark is 15, at 9 / 10 it is 13.
    row("E over D", none, [&](T_MarkBar& t) { hot(t), down(t), t.fK18 = 90, t.fClose = 13; }, 0, 15);
    row("D over C", none, [&](T_MarkBar& t) { hot(t), down(t), t.fK18 = 90, t.fClose = 9; }, 0, 13);
    for (const T_Row& r : rows) {
        SCOPED_TRACE(r.pszCase);
        // Starting from -1 shows that both results are written even when no rule holds, since a
        // value left alone would not equal the expected 0.
        int iBottom = -1, iTop = -1;
        vBuySellMarkColours(r.tPrev, r.tBar, iBottom, iTop);
        EXPECT_EQ(iBottom, r.iBottom);
        EXPECT_EQ(iTop, r.iTop);
    }
}

TEST_F(BuySell, WithTheSwitchOffTheKChartKeepsItsMarginsAndHasNoInstances) {
    // The cast gives both list entries the same type; a bare nullptr beside a string literal would
    // not compile in this loop. An unset switch counts as off, just like "0".
    for (const char* psz : {static_cast<const char*>(nullptr), "0"}) {
        vSetSwitch(psz);
        C_KCHART c(&m_oDoc, m_tSection);
        EXPECT_EQ(c.pMarks(), nullptr);
        EXPECT_EQ(c.iTopMargin(), 10);
        EXPECT_EQ(c.iVertMargins(), 20);
    }
    vSetSwitch("1");
    C_KCHART c(&m_oDoc, m_tSection);
    ASSERT_NE(c.pMarks(), nullptr);
    EXPECT_EQ(c.iTopMargin(), 20);
    EXPECT_EQ(c.iVertMargins(), 40);
    // The instances are made when the chart is built, so computing after the switch goes off must
    // not drop them.
    vSetSwitch("0");
    c.vCompute(0);
    EXPECT_NE(c.pMarks(), nullptr) << "a change of the switch affects the charts built afterwards";
}

// Closes 10 for four bars, then 4: from bar 4 the 72-bar running mean over
// the close passes 1.5 (8.8 / 4 at bar 4), so bars 4 to 7 get buy marks.
class BuySellDrawn : public BuySell {
protected:
    // The switch has to be on before a test builds its K chart, as it is read only at that point.
    // At bar 7 the running mean is 56 / 8 = 7, and 7 / 4 = 1.75 is still above 1.5, so the last
    // bar qualifies too.
    void SetUp() override {
        BuySell::SetUp();
        vSetSwitch("1");
        bIniSetValue(C_IniKey(m_tSection, "MA顯示"), "0");
        vFlatCloses({10, 10, 10, 10, 4, 4, 4, 4});
    }
    // The order matters: the range needs computed series, the scale needs the range, and drawing
    // needs the scale.
    void vDraw(C_KCHART& c, int iFirst, int iCount) {
        vClearArea();
        c.vCompute(0);
        c.vRecalcRange(iFirst, iCount);
        c.vCalcScale(kAreaW - 2, kAreaH - 2);
        c.vDrawLines();
    }
    // The buy mark's stem and base at bar l of a view from iFirst.
    bool bBuyMarkAt(C_KCHART& c, int l, int iFirst, int iColour) {
        const int w = c.iPitch(), x = (l - iFirst) * w + w / 2, h = w / 2;
        const int yb = c.iValueToYRounded(c.fVisibleLow()) - 1;
        return bIs(x, yb + 5, iColour) && bIs(x + h, yb + 20, iColour) && bIs(x - h, yb + 20, iColour) &&
               bIs(x + h / 2, yb + 15, iColour);
    }
};

TEST_F(BuySellDrawn, BuyMarksUnderTheLowestLowFromTheFirstVisibleBar) {
    C_KCHART c(&m_oDoc, m_tSection);
    // Bar 4 is the first in view, so the bar before it lies outside, yet it must be marked. The
    // second view starts two bars earlier, where the mean equals the close and rule B gives
    // nothing.
    vDraw(c, 4, 4);
    EXPECT_EQ(c.iPitch(), (kAreaW - 2 + 1) / 4);
    for (int l = 4; l < 8; ++l) EXPECT_TRUE(bBuyMarkAt(c, l, 4, 14)) << "bar " << l << ", the first visible at 4";
    vDraw(c, 2, 6);
    for (int l = 2; l < 4; ++l) EXPECT_FALSE(bBuyMarkAt(c, l, 2, 14)) << "bar " << l;
    for (int l = 4; l < 8; ++l) EXPECT_TRUE(bBuyMarkAt(c, l, 2, 14)) << "bar " << l;
    EXPECT_EQ(iCountArea(0, 0, kAreaW - 1, c.iValueToYRounded(c.fVisibleHigh()), 14), 0) << "no sell mark";
}

// Rule D holds on every flat bar once K18 is forced above 70, bar 0 included.
TEST_F(BuySellDrawn, BarZeroIsNeverMarked) {
    C_KCHART c(&m_oDoc, m_tSection);
    c.vCompute(0);
    std::vector<float>& vK18 = c.pMarks()->pInstance(C_BuySellMarks::KD18)->pGetSeries()[C_KD::K];
    // The values are overwritten after computing, and the steps that follow leave out vCompute,
    // which would replace them. That is why vDraw is not used here.
    for (float& f : vK18) f = 90;
    vClearArea();
    c.vRecalcRange(0, 4);
    c.vCalcScale(kAreaW - 2, kAreaH - 2);
    c.vDrawLines();
    const int w = c.iPitch(), yt = c.iValueToYRounded(c.fVisibleHigh()) + 1;
    // Sell marks mirror the buy marks, with the stem rising from the highest high in view. Bar 0
    // meets the levels of rule D but has no previous bar to compare with, so only bars 1 to 3 show
    // colour 13.
    for (int l = 0; l < 4; ++l) EXPECT_EQ(bIs(l * w + w / 2, yt - 5, 13), l > 0) << "bar " << l;
    EXPECT_TRUE(bIs(w + w / 2 + w / 4, yt - 15, 13)) << "the triangle of bar 1";
}

TEST_F(BuySellDrawn, AnAdjustedBarWithoutALowGetsNoMark) {
    m_oDoc.m_vShown = m_oDoc.m_vRecords;
    // Only the low of bar 5 is cleared and only in the shown records; its close still satisfies
    // rule B. The mark is thus dropped for the missing low alone, while bars 4, 6 and 7 keep
    // theirs.
    m_oDoc.m_vShown[5].fLow = 0;
    m_oDoc.m_bShowAdjusted = 1;
    C_KCHART c(&m_oDoc, m_tSection);
    vDraw(c, 4, 4);
    for (int l = 4; l < 8; ++l) EXPECT_EQ(bBuyMarkAt(c, l, 4, 14), l != 5) << "bar " << l;
}

}  // namespace
