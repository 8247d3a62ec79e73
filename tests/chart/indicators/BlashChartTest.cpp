// BLASH: the main line against TTR's Wilder average of (2C + H + L) / 4 over
// 3 bars, the bases from the averaged distances, each lead band's half step
// by arithmetic, the projected box (2x - x', its zones and colours), the
// lead-bar captions only on the last visible bar within 19 characters, and
// line mode without a box.
#include "chart/indicators/BlashChart.h"

#include "support/IndicatorFixture.h"
#include "support/ChartTestScreen.h"
#include "support/FakeTekDoc.h"

#include "shell/IniRef.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using indicatortest::tReadOracle;
using indicatortest::vExpectTwin;
using indicatortest::vFixtureBars;

class Blash : public C_ChartScreenTest {
protected:
    // The last 40 of the records in a window of 50, scaled and drawn.
    void vDraw(C_BLASH& c) {
        vClearArea();
        const int n = m_oDoc.iGetRecordCount();
        c.vCompute(0);
        c.vRecalcRange(std::max(n - 40, 0), 50);
        c.vCalcScale(kAreaW - 2, kAreaH - 2);
        c.vSetCharSize(16, 8);
        c.vDrawLines();
    }
    C_IniRef m_oRef{nullptr};
    T_IniSectionRef m_tSection{m_oRef, ::testing::UnitTest::GetInstance()->current_test_info()->name()};
    C_FakeTekDoc m_oDoc{oTestCommodity(1)};
};

TEST_F(Blash, MainLineBasesAndLeadBands) {
    m_oDoc.m_vRecords = vFixtureBars();
    C_BLASH c(&m_oDoc, m_tSection);
    EXPECT_EQ(c.iChartId(), 70);
    EXPECT_EQ(c.pArgs()->sText(), "$ 3 5 14 0 1 5 10 0 1 5 11 0 1 1");
    EXPECT_EQ(c.pArgs()->iGetExtraCount(), 0) << "the switch is no extra value";
    c.vCompute(0);
    const std::vector<double> vMain = tReadOracle("ttr_wilder_wclprice_3").rFirst();
    vExpectTwin(c.rSeries(C_BLASH::PM), vMain, 2);
    // The bases by hand: the main line -/+ the 5-bar Wilder average of the
    // distance of the high and the low to it (running mean at first).
    const auto& R = m_oDoc.m_vRecords;
    std::vector<double> vUpper, vLower;
    double a = 0, b = 0;
    for (size_t i = 0; i < R.size(); ++i) {
        const double m = c.rSeries(C_BLASH::PM)[i];
        const double dh = R[i].fHigh - m, dl = m - R[i].fLow;
        a = i < 5 ? a + (dh - a) / (i + 1) : (4 * a + dh) / 5;
        b = i < 5 ? b + (dl - b) / (i + 1) : (4 * b + dl) / 5;
        vUpper.push_back(m + std::fabs(a));
        vLower.push_back(m - std::fabs(b));
    }
    vExpectTwin(c.rUpperBase(), vUpper, 0);
    vExpectTwin(c.rLowerBase(), vLower, 0);
    // Each band is its base moved on by half its last step.
    for (int k : {C_BLASH::PH, C_BLASH::PL}) {
        SCOPED_TRACE(k);
        const std::vector<float>& x = k == C_BLASH::PH ? c.rUpperBase() : c.rLowerBase();
        std::vector<double> want;
        for (size_t i = 0; i < x.size(); ++i) {
            if (i < 2) want.push_back(x[i]);
            else want.push_back(x[i] + (x[i] > x[i - 1] ? 1 : x[i] < x[i - 1] ? -1 : 0) * std::fabs(x[i] - x[i - 1]) / 2.0);
        }
        vExpectTwin(c.rSeries(k), want, 0, 1e-6);
        EXPECT_EQ(c.rSeries(k)[0], x[0]);
        EXPECT_EQ(c.rSeries(k)[1], x[1]);
    }
    // The live bar recomputed alone gives the same values.
    const std::vector<float> v = c.rSeries(C_BLASH::PH);
    c.vCompute(299);
    EXPECT_EQ(c.rSeries(C_BLASH::PH), v);
}

TEST_F(Blash, TheProjectedBox) {
    m_oDoc.m_vRecords = vFixtureBars();
    m_oDoc.m_vRecords.resize(120);
    C_BLASH c(&m_oDoc, m_tSection);
    vDraw(c);
    const size_t b = 119;
    const auto& U = c.rUpperBase();
    const auto& L = c.rLowerBase();
    const auto& M = c.rSeries(C_BLASH::PM);
    const float g = 2 * U[b] - U[b - 1], o = 2 * L[b] - L[b - 1], pm = 2 * M[b] - M[b - 1];
    const float C = (std::fabs(U[b] - c.rSeries(C_BLASH::PH)[b]) + std::fabs(U[b - 1] - c.rSeries(C_BLASH::PH)[b - 1])) / 2;
    const float F = (std::fabs(L[b] - c.rSeries(C_BLASH::PL)[b]) + std::fabs(L[b - 1] - c.rSeries(C_BLASH::PL)[b - 1])) / 2;
    EXPECT_FLOAT_EQ(c.fLeadValue(C_BLASH::PROJECTED_MAIN), pm);
    EXPECT_FLOAT_EQ(c.fLeadValue(C_BLASH::BOX_TOP), g + C);
    EXPECT_FLOAT_EQ(c.fLeadValue(C_BLASH::UPPER_BOTTOM), pm > g - C ? g : g - C);
    EXPECT_FLOAT_EQ(c.fLeadValue(C_BLASH::LOWER_TOP), pm < o + F ? o : o + F);
    EXPECT_FLOAT_EQ(c.fLeadValue(C_BLASH::BOX_BOTTOM), o - F);
    const int want = U[b] > U[b - 1] && L[b] > L[b - 1] ? 14 : U[b] < U[b - 1] && L[b] < L[b - 1] ? 10 : 15;
    EXPECT_EQ(c.iLeadColour(), want);
    // The box in the slot right of the last bar, two bar widths wider.
    const int w = (kAreaW - 1) / 50;
    const int yTop = c.iValueToYRounded(c.fLeadValue(C_BLASH::BOX_TOP));
    EXPECT_GT(iCountArea(40 * w, yTop, 43 * w, yTop, want), 2 * w);
    EXPECT_GT(iCountArea(40 * w, c.iValueToYRounded(pm), 43 * w, c.iValueToYRounded(pm), 12), 2 * w);
}

TEST_F(Blash, AFlatBaseColoursTheBoxWhite) {
    for (int i = 0; i < 20; ++i) m_oDoc.m_vRecords.push_back(tBar(86400 * (20000 + i) + 43200, 10, 10, 11, 9));
    C_BLASH c(&m_oDoc, m_tSection);
    vDraw(c);
    EXPECT_EQ(c.iLeadColour(), 15);
    EXPECT_FLOAT_EQ(c.fLeadValue(C_BLASH::PROJECTED_MAIN), c.rSeries(C_BLASH::PM).back()) << "x when equal";
    EXPECT_GT(iCountArea(20 * 5, 0, kAreaW - 3, kAreaH - 3, 15), 20);
}

TEST_F(Blash, LeadCaptionsOnlyOnTheLastVisibleBar) {
    m_oDoc.m_vRecords = vFixtureBars();
    m_oDoc.m_vRecords.resize(60);
    C_BLASH c(&m_oDoc, m_tSection);
    vDraw(c);
    const int h = 18;
    vClearArea();
    c.vDrawCaptions(59, 0, kAreaW - 1);
    EXPECT_EQ(sReadText(kAreaX + kAreaW - 56, kAreaY, 7, 16, c.iGetLineColour(0)), "  5 PAH");
    EXPECT_EQ(sReadText(kAreaX + kAreaW - 56, kAreaY + 2 * h, 7, 16, 12), "  5 PM ");
    EXPECT_EQ(sReadText(kAreaX + kAreaW - 56, kAreaY + 4 * h, 7, 16, c.iGetLineColour(1)), "  5 PBL");
    vClearArea();
    c.vDrawCaptions(59, 1, kAreaW - 1);
    char sz[40];
    std::snprintf(sz, sizeof sz, "%19.2f", static_cast<double>(c.fLeadValue(C_BLASH::BOX_TOP)));
    EXPECT_EQ(sReadText(kAreaX, kAreaY, 19, 16, c.iGetLineColour(0)), sz) << "a field of at most 19";
    EXPECT_EQ(iCountArea(19 * 8, 0, kAreaW - 1, 5 * h - 1, c.iGetLineColour(0)), 0);
    // Another bar: the rows' area is cleared.
    vSetFillStyle(1, 15);
    vDrawBar(0, 0, kAreaW - 1, kAreaH - 1);
    c.vDrawCaptions(40, 1, kAreaW - 1);
    EXPECT_EQ(iCountArea(0, 0, kAreaW - 1, 5 * h - 1, 15), 0);
    EXPECT_GT(iCountArea(0, 5 * h, kAreaW - 1, 5 * h, 15), 0);
}

TEST_F(Blash, LineModeDrawsTheBandsWithoutABox) {
    m_oDoc.m_vRecords = vFixtureBars();
    m_oDoc.m_vRecords.resize(60);
    bIniSetValue(C_IniKey(m_tSection, "參數 BLASH"), "$ 3 5 14 0 1 5 10 0 1 5 11 0 1 0");
    C_BLASH c(&m_oDoc, m_tSection);
    char sz[20];
    c.pArgs()->vRowText(1, sz, sizeof sz);
    EXPECT_STREQ(sz, "Line");
    c.pArgs()->vRowText(0, sz, sizeof sz);
    EXPECT_STREQ(sz, "採用  5天");
    vDraw(c);
    EXPECT_EQ(c.iLeadColour(), 0) << "no box";
    EXPECT_GT(iCountArea(0, 0, 40 * 5, kAreaH - 3, 14), 40) << "the upper band";
    vClearArea();
    c.vDrawCaptions(59, 0, kAreaW - 1);
    EXPECT_EQ(sReadText(kAreaX + kAreaW - 48, kAreaY, 6, 16, 14), "  5 PH");
    EXPECT_EQ(sReadText(kAreaX + kAreaW - 48, kAreaY + 18, 6, 16, 10), "  5 PL");
    EXPECT_EQ(iCountArea(0, 2 * 18, kAreaW - 1, 5 * 18, 12), 0) << "no PM row";
}

}  // namespace
