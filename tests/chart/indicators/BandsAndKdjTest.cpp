// The Bollinger bands against TA-Lib BBANDS with the sample deviation, the
// warm-up by hand, the lower band's floor, the rows and the ex-right
// windows; the envelope around its average; KDJ as KD with a J line, its
// flat windows, period repair, the added J line and the RSV switch.
#include "chart/indicators/BollingerChart.h"
#include "chart/indicators/EnvelopeChart.h"
#include "chart/indicators/KdChart.h"
#include "chart/indicators/KdjChart.h"

#include "support/IndicatorFixture.h"
#include "support/ChartTestScreen.h"
#include "support/FakeTekDoc.h"

#include "shell/IniRef.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using indicatortest::tReadOracle;
using indicatortest::vExpectTwin;
using indicatortest::vFixtureBars;

// Adjustment events at the given bars, each halving the closes before it.
class C_EventsDoc : public C_FakeTekDoc {
public:
    explicit C_EventsDoc(std::vector<int> v) : C_FakeTekDoc(oTestCommodity(1)), m_vEvents(std::move(v)) {}
    // Returns the first listed event strictly after iBar, so the list must be in ascending order.
    // An event on iBar itself is passed over, and -1 means none follows.
    int iNextEventIndex(int iBar) override {
        for (int e : m_vEvents)
            if (e > iBar) return e;
        return -1;
    }
    // Builds bars iFirst to iLast, both included, as seen from iReference, with vOut[0] holding
    // bar iFirst. A close is halved once for each event after its bar and not later than the
    // reference. With events 10 and 27, bar 9 is halved once from reference 12 and twice from
    // reference 28. Open, high and low stay as recorded.
    bool bBuildShown(int iReference, int iFirst, int iLast, std::vector<T_GRID_REC>& vOut) override {
        vOut.clear();
        for (int i = iFirst; i <= iLast; ++i) {
            T_GRID_REC r;
            pGetRecord(&r, i);
            for (int e : m_vEvents)
                if (i < e && e <= iReference) r.fClose *= 0.5f;
            vOut.push_back(r);
        }
        return true;
    }
    std::vector<int> m_vEvents;
};

// Fixture for the price band charts. The parameter section is named after the running test, so a
// vector stored by one test is not read by another.
class Bands : public C_ChartScreenTest {
protected:
    // Replaces the records with one bar a day at noon: day 20000 plus the index, in seconds, and
    // 43200 on top. The largest time used here still fits an int.
    void vCloses(C_TEK_DOC& d, const std::vector<float>& v) {
        d.m_vRecords.clear();
        for (size_t i = 0; i < v.size(); ++i)
            d.m_vRecords.push_back(tBar(86400 * (20000 + static_cast<int>(i)) + 43200, v[i]));
    }
    C_IniRef m_oRef{nullptr};
    T_IniSectionRef m_tSection{m_oRef, ::testing::UnitTest::GetInstance()->current_test_info()->name()};
    C_FakeTekDoc m_oDoc{oTestCommodity(1)};
};

TEST_F(Bands, BollingerMatchesBbandsWithTheSampleDeviationFromBarP) {
    m_oDoc.m_vRecords = vFixtureBars();
    C_BOLLING c(&m_oDoc, m_tSection);
    EXPECT_EQ(c.iChartId(), 208);
    ASSERT_EQ(c.iSeriesCount(), 3);
    c.vCompute(0);
    const indicatortest::T_Oracle t = tReadOracle("talib_bbands_20");
    // The 20-bar average has its first full window at bar 19, but the bands match only from bar
    // 20. During warm-up the deviation leaves out the square of bar 0, so bar 19 sums 19 squares
    // over 18, while bar 20 has the full 20 squares over 19.
    vExpectTwin(c.rSeries(0), t.rColumn("outRealMiddleBand"), 19);
    vExpectTwin(c.rSeries(2), t.rColumn("outRealUpperBand"), 20);
    vExpectTwin(c.rSeries(1), t.rColumn("outRealLowerBand"), 20);
    // A second check of the upper band, built from TTR's running sample deviation: middle plus two
    // deviations. Entries below 20 keep the bare deviation, which does no harm because the
    // comparison starts at 20.
    std::vector<double> vSd = tReadOracle("ttr_runsd_close_20").rFirst();
    for (size_t i = 20; i < vSd.size(); ++i) vSd[i] = t.rColumn("outRealMiddleBand")[i] + 2 * vSd[i];
    vSd.resize(c.rSeries(2).size());
    vExpectTwin(c.rSeries(2), vSd, 20);
    std::vector<float> v[3] = {c.rSeries(0), c.rSeries(1), c.rSeries(2)};
    // Recomputing from bar 140 must rebuild the state of the window from earlier bars. The results
    // are compared exactly, not within a tolerance, so a running sum that drifts from the full
    // pass would show.
    c.vCompute(140);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(c.rSeries(k), v[k]) << "series " << k;
}

// Period 3, 2.0 sigma: bar 0 has no deviation, bar 1 one square over 1,
// bars 2 and 3 the squares of bars 1..i over i - 1, then 3 bars over 2.
TEST_F(Bands, BollingerWarmUpByHand) {
    vCloses(m_oDoc, {10, 12, 11, 15, 14});
    C_BOLLING c(&m_oDoc, m_tSection);
    c.pArgs()->vSetPeriod(0, 3);
    c.pArgs()->vSetChanged(false);
    c.vCompute(0);
    const float aMiddle[5] = {10, 11, 11, 12.666667f, 13.333333f};
    // Bar 1 has mean 11 and one square, (12 - 11)², giving 1. Bar 3 has mean 12.667 over 12, 11,
    // 15 and squares summing to 8.667; over 2 that is 4.333, whose root is 2.0817. Bar 4 has the
    // same sum around 13.333.
    const float aSigma[5] = {0, 1, 1, 2.0816660f, 2.0816660f};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(c.rSeries(0)[i], aMiddle[i], 1e-5);
        EXPECT_NEAR(c.rSeries(2)[i], aMiddle[i] + 2 * aSigma[i], 1e-4);
        EXPECT_NEAR(c.rSeries(1)[i], aMiddle[i] - 2 * aSigma[i], 1e-4);
    }
}

TEST_F(Bands, TheLowerBandNeverGoesBelowAThousandth) {
    vCloses(m_oDoc, {0.01f, 10, 0.01f, 10, 0.02f});
    C_BOLLING c(&m_oDoc, m_tSection);
    c.vCompute(0);
    // At bar 1 the mean is 5.005 and the deviation 4.995, so the plain lower band would be -4.985
    // and the floor takes over. Bar 0 is left out because it has no deviation and its band is the
    // close, 0.01.
    for (int i = 1; i < 5; ++i) EXPECT_EQ(c.rSeries(1)[i], 0.001f) << "bar " << i;
    EXPECT_GT(c.rSeries(2)[1], 10);
}

TEST_F(Bands, BollingerAndEnvelopeRows) {
    m_oDoc.m_vRecords = vFixtureBars();
    C_BOLLING b(&m_oDoc, m_tSection);
    C_BOUNDARY e(&m_oDoc, m_tSection);
    // Series order and caption order differ: series 0 is the average, 1 the lower and 2 the upper
    // band, while the rows run from top to bottom as upper, average, lower.
    struct T_Row { C_PRICE_BANDS* p; int iSeries; int iRow; const char* psz; };
    const T_Row rows[] = {
        {&b, 2, 0, "2.0 UP"}, {&b, 0, 1, "20  MA"}, {&b, 1, 2, "2.0 DN"},
        {&e, 2, 0, " 0.3% UP"}, {&e, 0, 1, "6  MA"}, {&e, 1, 2, " 0.3% DN"},
    };
    for (const T_Row& r : rows) {
        SCOPED_TRACE(r.psz);
        EXPECT_EQ(r.p->sCaptionText(r.iSeries), r.psz);
        EXPECT_EQ(r.p->iCaptionRow(r.iSeries), r.iRow);
    }
    char sz[32];
    b.pArgs()->vRowText(1, sz, sizeof sz);
    EXPECT_STREQ(sz, "上下  2.0 σ");
    e.pArgs()->vRowText(0, sz, sizeof sz);
    EXPECT_STREQ(sz, "採用   6 MA");
    e.pArgs()->vRowText(1, sz, sizeof sz);
    EXPECT_STREQ(sz, "上下  0.3 %");
    // Three lines: the wider pair outside the first.
    bIniSetValue(C_IniKey(m_tSection, "參數 布林"), "$ 3 20 14 0 1 20 10 0 1 30 11 0 1");
    C_BOLLING b3(&m_oDoc, m_tSection);
    // One average plus a lower and an upper series for each of the two further lines makes five.
    // Odd series are lower bands and even ones above 0 are upper bands, so series 4, from the
    // stored 30, is the outermost upper band at 3.0 and takes row 0.
    ASSERT_EQ(b3.iSeriesCount(), 5);
    const int aRows[5] = {2, 3, 1, 4, 0};
    for (int s = 0; s < 5; ++s) EXPECT_EQ(b3.iCaptionRow(s), aRows[s]) << "series " << s;
    EXPECT_EQ(b3.sCaptionText(4), "3.0 UP");
}

TEST_F(Bands, EnvelopeIsTheAveragePlusAndMinusItsShare) {
    m_oDoc.m_vRecords = vFixtureBars();
    C_BOUNDARY c(&m_oDoc, m_tSection);
    EXPECT_EQ(c.iChartId(), 23);
    // The share is held in tenths of a percent: 25 means 2.5 %, hence the factors 1.025 and 0.975
    // below.
    c.pArgs()->vSetPeriod(1, 25);
    c.pArgs()->vSetChanged(false);
    c.vCompute(0);
    const std::vector<double> vSma = tReadOracle("talib_sma_close_6").rFirst();
    std::vector<double> vUp(vSma), vDown(vSma);
    for (size_t i = 0; i < vSma.size(); ++i) vUp[i] *= 1.025, vDown[i] *= 0.975;
    vExpectTwin(c.rSeries(2), vUp, 5);
    vExpectTwin(c.rSeries(1), vDown, 5);
    EXPECT_EQ(c.sCaptionText(2), " 2.5% UP");
    const std::vector<float> v = c.rSeries(2);
    // A partial pass from bar 200 has to leave the whole upper band identical to the full one, the
    // bars before 200 included.
    c.vCompute(200);
    EXPECT_EQ(c.rSeries(2), v);
}

TEST_F(Bands, AnEmaMiddleLineIsTheSmoothedAverage) {
    m_oDoc.m_vRecords = vFixtureBars();
    for (int iChart = 0; iChart < 2; ++iChart) {
        std::unique_ptr<C_PRICE_BANDS> p;
        if (iChart == 0) p = std::make_unique<C_BOUNDARY>(&m_oDoc, m_tSection);
        else p = std::make_unique<C_BOLLING>(&m_oDoc, m_tSection);
        SCOPED_TRACE(p->pszClassName());
        p->pArgs()->vSetPeriod(0, 5);
        p->pArgs()->vSetAverageLine(0);
        p->pArgs()->vSetChanged(false);
        p->vCompute(0);
        vExpectTwin(p->rSeries(0), tReadOracle("ttr_wilder_close_5").rFirst(), 4);
        EXPECT_EQ(p->sCaptionText(0), "5 EMA");
        char sz[32];
        p->pArgs()->vRowText(0, sz, sizeof sz);
        EXPECT_STREQ(sz, "採用   5EMA");
    }
}

TEST_F(Bands, APeriodBelowOneGivesNoValuesAndAnEmptyVectorThrows) {
    vCloses(m_oDoc, {10, 11, 12, 13});
    for (int iChart = 0; iChart < 2; ++iChart) {
        std::unique_ptr<C_PRICE_BANDS> p;
        if (iChart == 0) p = std::make_unique<C_BOUNDARY>(&m_oDoc, m_tSection);
        else p = std::make_unique<C_BOLLING>(&m_oDoc, m_tSection);
        SCOPED_TRACE(p->pszClassName());
        for (int iPeriod : {0, -3}) {
            // A period of 0 or less is not repaired by these charts. Each series keeps one entry
            // per record, so indexing by bar still works, but the entries hold kNoValue.
            p->pArgs()->vSetPeriod(0, iPeriod);
            p->vCompute(0);
            for (int s = 0; s < 3; ++s) {
                ASSERT_EQ(p->rSeries(s).size(), 4u);
                for (float f : p->rSeries(s)) EXPECT_EQ(f, kNoValue) << "series " << s;
            }
        }
        // A count of 0 leaves no line to take the average from. Both computing and drawing
        // captions report this by throwing EXP_CHART_ARGS instead of falling back to default
        // values.
        p->pArgs()->vSetText("$ 0");
        EXPECT_THROW(p->vCompute(0), EXP_CHART_ARGS);
        EXPECT_THROW(p->vDrawCaptions(0, 0, 100), EXP_CHART_ARGS);
    }
}

// Closes 40 before bar 10, 20 up to bar 26, 10 from bar 27; each event
// halves the closes before it. Period 5 over 30 bars.
TEST_F(Bands, BollingerWindowsOverAnExRightEvent) {
    // bFlat tells whether the closes in the window of iBar should look equal, which makes upper
    // minus lower zero. In the first row bars 8 to 12 are 40, 40, 20, 20, 20 as recorded and five
    // times 20 once adjusted. In the third the same window stays unadjusted: mean 28, deviation
    // about 10.95, spread about 43.8.
    struct T_Row { const char* pszCase; std::vector<int> vEvents; int iBar; bool bFlat; };
    const T_Row rows[] = {
        {"event 10 only: the window of bar 12 on adjusted closes", {10}, 12, true},
        {"event 10 only: bar 9, before it", {10}, 9, true},
        {"event 27 within the last 5 bars: no event is taken", {10, 27}, 12, false},
        {"event 27 within the last 5 bars: its own window unadjusted", {10, 27}, 28, false},
    };
    for (const T_Row& r : rows) {
        SCOPED_TRACE(r.pszCase);
        C_EventsDoc d(r.vEvents);
        std::vector<float> v(30, 20.0f);
        for (int i = 0; i < 10; ++i) v[static_cast<size_t>(i)] = 40;
        // Only the rows with a second event get the drop to 10. Bar 28 then sees 20, 20, 20, 10,
        // 10, with a deviation of about 5.48 and a spread of about 21.9.
        if (r.vEvents.size() > 1)
            for (int i = 27; i < 30; ++i) v[static_cast<size_t>(i)] = 10;
        vCloses(d, v);
        C_BOLLING c(&d, m_tSection);
        c.pArgs()->vSetPeriod(0, 5);
        c.pArgs()->vSetChanged(false);
        c.vCompute(0);
        const float fSpread = c.rSeries(2)[static_cast<size_t>(r.iBar)] - c.rSeries(1)[static_cast<size_t>(r.iBar)];
        if (r.bFlat) EXPECT_NEAR(fSpread, 0, 1e-4);
        else EXPECT_GT(fSpread, 1);
    }
    // Shown adjusted, every close comes from the shown records.
    C_EventsDoc d({10, 27});
    std::vector<float> v(30, 20.0f);
    vCloses(d, v);
    // The shown records are copied before the first ten closes are raised to 40. The two sets
    // therefore differ, and a flat window at bar 12 can only come from the shown one.
    d.m_vShown = d.m_vRecords;
    for (int i = 0; i < 10; ++i) d.m_vRecords[static_cast<size_t>(i)].fClose = 40;
    d.m_bShowAdjusted = 1;
    C_BOLLING c(&d, m_tSection);
    c.pArgs()->vSetPeriod(0, 5);
    c.pArgs()->vSetChanged(false);
    c.vCompute(0);
    EXPECT_NEAR(c.rSeries(2)[12] - c.rSeries(1)[12], 0, 1e-5);
}

// Adds nothing to the fixture; it gives the KDJ tests a suite name of their own.
class Kdj : public Bands {};

TEST_F(Kdj, KAndDAreTheKdChartsAndJItsVariantsCombination) {
    m_oDoc.m_vRecords = vFixtureBars();
    C_KD oKd(&m_oDoc, m_tSection);
    // The flag picks the variant. True is chart 24 with J = 3D - 2K, false is chart 220 with J =
    // 3K - 2D. K, D and RSV are the same in both.
    C_KDJ a(&m_oDoc, m_tSection, true), b(&m_oDoc, m_tSection, false);
    EXPECT_EQ(a.iChartId(), 24);
    EXPECT_EQ(b.iChartId(), 220);
    EXPECT_EQ(a.sGetName(), "KDJ");
    EXPECT_EQ(b.sGetName(), "KDJ2");
    oKd.vCompute(0);
    a.vCompute(0);
    b.vCompute(0);
    for (C_KDJ* p : {&a, &b}) {
        SCOPED_TRACE(p->sGetName());
        EXPECT_EQ(p->rSeries(C_KDJ::K), oKd.rSeries(C_KD::K)) << "the fixture has no flat window";
        EXPECT_EQ(p->rSeries(C_KDJ::D), oKd.rSeries(C_KD::D));
        EXPECT_EQ(p->rSeries(C_KDJ::RSV), oKd.rSeries(C_KD::RSV));
        for (int k = 0; k < 4; ++k) EXPECT_EQ(p->rSeries(k)[0], 50) << "series " << k;
    }
    for (size_t i = 0; i < m_oDoc.m_vRecords.size(); ++i) {
        const float K = a.rSeries(C_KDJ::K)[i], D = a.rSeries(C_KDJ::D)[i];
        ASSERT_EQ(a.rSeries(C_KDJ::J)[i], 3 * D - 2 * K) << i;
        ASSERT_EQ(b.rSeries(C_KDJ::J)[i], 3 * K - 2 * D) << i;
    }
    std::vector<float> v[4] = {a.rSeries(0), a.rSeries(1), a.rSeries(2), a.rSeries(3)};
    // Computes all but the last of the 300 bars, restores that bar and computes from index 299
    // alone. This is the path of a live bar being added, and it must give the same values as one
    // full pass.
    m_oDoc.m_vRecords.pop_back();
    a.vCompute(0);
    m_oDoc.m_vRecords = vFixtureBars();
    a.vCompute(299);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(a.rSeries(k), v[k]) << "the live bar, series " << k;
    a.vCompute(120);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(a.rSeries(k), v[k]) << "from the middle, series " << k;
    EXPECT_EQ(a.rCaptions(), (std::vector<std::string>{"3 K  ", "3 D  ", "9 RSV", "9 J  "}));
}

TEST_F(Kdj, AFlatWindowRepeatsThePreviousRsv) {
    // tBar takes the close first and the high and low last. With period 2, bar 1 has range 8 to 12
    // and close 11, so 3/4 or 75; bar 2 has range 8 to 11 and close 9, so 33.33. The chart adds
    // 0.0005 to both.
    m_oDoc.m_vRecords = {tBar(86400 * 20000 + 43200, 10, 10, 12, 9), tBar(86400 * 20001 + 43200, 11, 10, 11, 8),
                         tBar(86400 * 20002 + 43200, 9, 9, 9, 9), tBar(86400 * 20003 + 43200, 9, 9, 9, 9)};
    C_KDJ c(&m_oDoc, m_tSection, true);
    c.pArgs()->vSetPeriod(2, 2);
    c.pArgs()->vSetChanged(false);
    c.vCompute(0);
    const std::vector<float>& R = c.rSeries(C_KDJ::RSV);
    EXPECT_FLOAT_EQ(R[1], 75.0005f);
    EXPECT_FLOAT_EQ(R[2], 100.0f / 3 + 0.0005f);
    // High and low are both 9 over the window, so the quotient would divide by zero. The previous
    // RSV is carried on instead, and K goes on smoothing with it.
    EXPECT_EQ(R[3], R[2]) << "bars 2-3 are flat";
    EXPECT_FLOAT_EQ(c.rSeries(C_KDJ::K)[3], (2 * c.rSeries(C_KDJ::K)[2] + R[2]) / 3);
}

TEST_F(Kdj, AStoredPeriodBelowTwoBecomesTwoAndAThreeLineVectorGainsJ) {
    const C_IniKey oKey(m_tSection, "參數 KDJ");
    m_oDoc.m_vRecords = vFixtureBars();
    for (const char* psz : {"$ 4 3 14 0 1 3 10 0 1 0 11 0 1 9 9 0 1 1", "$ 4 3 14 0 1 3 10 0 1 1 11 0 1 9 9 0 1 1"}) {
        SCOPED_TRACE(psz);
        bIniSetValue(oKey, psz);
        {
            // The inner scope ends the chart before the key is read again, so the check below sees
            // what remains stored: 0 and 1 both become 2, and the other numbers are untouched.
            C_KDJ c(&m_oDoc, m_tSection, true);
            c.vCompute(0);
            EXPECT_EQ(c.pArgs()->iGetPeriod(2), 2);
        }
        EXPECT_EQ(sIniGetText(oKey, ""), "$ 4 3 14 0 1 3 10 0 1 2 11 0 1 9 9 0 1 1");
    }
    bIniSetValue(oKey, "$ 3 3 14 0 1 3 10 0 1 12 11 0 1 0");
    {
        C_KDJ c(&m_oDoc, m_tSection, true);
        // The stored text has three lines and a final 0 for the RSV switch. The added J line must
        // go in before that switch, with period 9 and colour 9, or the switch would be read as
        // part of a line.
        EXPECT_EQ(c.pArgs()->iGetLineCount(), 4);
        EXPECT_EQ(c.pArgs()->iGetPeriod(3), 9);
        EXPECT_EQ(c.pArgs()->iGetColour(3), 9);
        EXPECT_FALSE(static_cast<C_KDJ::C_ARGS*>(c.pArgs())->bDrawRsv()) << "the stored switch stays";
        // The J caption shows the RSV period, here 12, and not the 9 stored with the J line
        // itself.
        EXPECT_EQ(c.rCaptions()[3], "12 J  ");
    }
    EXPECT_EQ(sIniGetText(oKey, ""), "$ 4 3 14 0 1 3 10 0 1 12 11 0 1 9 9 0 1 0");
}

TEST_F(Kdj, TheRsvSwitchHidesTheLineAndItsRowButNotItsRange) {
    m_oDoc.m_vRecords = vFixtureBars();
    C_KDJ c(&m_oDoc, m_tSection, true);
    C_KDJ::C_ARGS& r = *static_cast<C_KDJ::C_ARGS*>(c.pArgs());
    c.vSetCharSize(16, 8);
    // One compute serves both passes of the loop, because the switch changes only texts and
    // drawing. The range still covers all four series, so the scale does not jump when the RSV is
    // hidden.
    c.vCompute(0);
    char sz[32];
    for (bool bOn : {true, false}) {
        SCOPED_TRACE(bOn ? "RSV on" : "RSV off");
        r.vSetDrawRsv(bOn);
        r.vRowText(2, sz, sizeof sz);
        EXPECT_STREQ(sz, bOn ? "   9 RSV畫  " : "   9 RSV不畫");
        c.vRecalcRange(100, 60);
        float fMax = 0, fMin = 100;
        for (int i = 100; i < 160; ++i)
            for (int k = 0; k < 4; ++k) fMax = std::max(fMax, c.rSeries(k)[i]), fMin = std::min(fMin, c.rSeries(k)[i]);
        EXPECT_FLOAT_EQ(c.tMax().fValue, fMax);
        EXPECT_FLOAT_EQ(c.tMin().fValue, fMin);
        c.vCalcScale(kAreaW - 2, kAreaH - 2);
        vClearArea();
        c.vDrawCaptions(120, 0, 200);
        EXPECT_EQ(iCountArea(0, 0, kAreaW - 1, kAreaH - 1, 11) > 0, bOn) << "the RSV row";
        // A caption row is 16 pixels high plus 2 of spacing. With the RSV row hidden, J moves up
        // from the fourth row at 54 to the third at 36, leaving no gap.
        const int h = 16 + 2, yJ = bOn ? 3 * h : 2 * h;
        EXPECT_GT(iCountArea(0, yJ, kAreaW - 1, yJ + 15, 9), 0) << "the J row";
        // Clearing here keeps the caption's pixels in colour 11 out of the count for the line.
        vClearArea();
        c.vDrawLines();
        EXPECT_EQ(iCountArea(0, 0, kAreaW - 1, kAreaH - 1, 11) > 0, bOn) << "the RSV line";
    }
    r.vRowText(3, sz, sizeof sz);
    EXPECT_STREQ(sz, "     J");
    c.pArgs()->vSetChanged(false);
}

}  // namespace
