// The multi-period DIF chart: its five line records in TEK.INI (defaults
// for a missing or short key, written only after the panel changed them),
// the DIF legs against the exponential averages of the weighted close, the
// placing of another period's points on the chart's bars, a unit outside
// 0..4, the visible range, and its panel's keys and screen.
#include "chart/indicators/MdiffChart.h"

#include "support/IndicatorFixture.h"
#include "support/ChartTestScreen.h"
#include "support/FakeTekDoc.h"

#include "display/DisplayTypes.h"
#include "display/DrawApi.h"
#include "foundation/KeyCode.h"
#include "shell/IniRef.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using indicatortest::tReadOracle;
using indicatortest::vExpectTwin;
using indicatortest::vFixtureBars;

constexpr int kDay = 86400;

class MdiffChart : public C_ChartScreenTest {
protected:
    void SetUp() override {
        C_ChartScreenTest::SetUp();
        // Each unit's temporary document holds the bars the test gave it.
        vSetMdiffDocMaker([this](const C_Commodity& o, int iUnit, int iN) -> std::unique_ptr<C_TEK_DOC> {
            m_vMade.push_back({iUnit, iN});
            auto it = m_mBars.find(iUnit);
            if (it == m_mBars.end()) return nullptr;
            auto p = std::make_unique<C_FakeTekDoc>(o);
            p->m_vRecords = it->second;
            return p;
        });
    }
    void TearDown() override {
        vSetMdiffDocMaker(nullptr);
        C_ChartScreenTest::TearDown();
    }
    std::string sKey(int k) { return sIniGetText(C_IniKey(m_tSection, ("參數 MDIF~" + std::to_string(k)).c_str()), ""); }
    void vSetKey(int k, const char* psz) {
        bIniSetValue(C_IniKey(m_tSection, ("參數 MDIF~" + std::to_string(k)).c_str()), psz);
    }

    C_IniRef m_oRef{nullptr};
    T_IniSectionRef m_tSection{m_oRef, ::testing::UnitTest::GetInstance()->current_test_info()->name()};
    C_FakeTekDoc m_oDoc{oTestCommodity(1)};
    std::map<int, std::vector<T_GRID_REC>> m_mBars;
    std::vector<std::pair<int, int>> m_vMade;
};

TEST_F(MdiffChart, LinesComeFromTheirKeysOrTheDefaultsAndAreWrittenOnlyAfterAChange) {
    vSetKey(2, "5 10 2 1 9");
    vSetKey(3, "5 10");          // short: the defaults
    vSetKey(4, "5 10 x 1 9");    // not numbers: the defaults
    {
        C_MDIFF c(&m_oDoc, m_tSection);
        const C_MDIFF::T_Lines& t = c.rLines();
        EXPECT_EQ(t[0], (T_MdiffLine{12, 24, 1, 0, 14}));
        EXPECT_EQ(t[1], (T_MdiffLine{5, 10, 2, 1, 9}));
        EXPECT_EQ(t[2], (T_MdiffLine{12, 24, 3, 0, 11}));
        EXPECT_EQ(t[3], (T_MdiffLine{12, 24, 4, 0, 9}));
        EXPECT_EQ(t[4], (T_MdiffLine{12, 24, 5, 0, 6}));
        EXPECT_EQ(c.iChartId(), 57);
        EXPECT_EQ(c.iGetLineColour(4), 6);
    }
    EXPECT_EQ(sKey(1), "") << "nothing is written without a change";
    EXPECT_EQ(sKey(3), "5 10");
    {
        C_MDIFF c(&m_oDoc, m_tSection);
        c.rLines()[0].iEmu1 = 9;
        c.m_bChanged = true;
    }
    EXPECT_EQ(sKey(1), "9 24 1 0 14");
    EXPECT_EQ(sKey(2), "5 10 2 1 9");
    EXPECT_EQ(sKey(3), "12 24 3 0 11");
    EXPECT_EQ(sKey(5), "12 24 5 0 6");
}

TEST_F(MdiffChart, DayLinesAreTheDifOfTheWeightedCloseAverages) {
    m_oDoc.m_vRecords = vFixtureBars();
    m_mBars[0] = m_oDoc.m_vRecords;
    C_MDIFF c(&m_oDoc, m_tSection);
    c.vCompute(0);
    // With the defaults, five day lines of 1 to 5 days.
    EXPECT_EQ(m_vMade, (std::vector<std::pair<int, int>>{{0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}}));
    const indicatortest::T_Oracle tShort = tReadOracle("talib_ema_wclprice_12"), tLong = tReadOracle("talib_ema_wclprice_24");
    const std::vector<double>& a = tShort.rFirst();
    const std::vector<double>& b = tLong.rFirst();
    std::vector<double> vDif(a.size());
    for (size_t i = 0; i < a.size(); ++i) vDif[i] = a[i] - b[i];
    vExpectTwin(c.rSeries(0), vDif, 23, 1e-3, 1e-3);
    const std::vector<int>& vPos = c.rPositions(0);
    ASSERT_EQ(vPos.size(), m_oDoc.m_vRecords.size() + 1);
    for (size_t i = 0; i < vPos.size(); ++i) EXPECT_EQ(vPos[i], static_cast<int>(i));
}

TEST_F(MdiffChart, OtherPeriodsFallOnTheFirstChartBarNotBeforeThem) {
    // Chart bars: ten days from day 100 at noon.
    std::vector<T_GRID_REC> vChart;
    for (int d = 0; d < 10; ++d) vChart.push_back(tBar((100 + d) * kDay + 43200, 10.0f + d, 0, 11.0f + d, 9.0f + d));
    struct T_Case {
        const char* pszWhat;
        std::vector<int32_t> vTimes;  // the temporary records' times
        std::vector<int> vPositions;
        std::vector<int> vValueOf;    // the temporary record each point keeps
    } kCases[] = {
        // Week records stamped at the week's first noon: each on that day's bar.
        {"weeks", {100 * kDay + 43200, 105 * kDay + 43200}, {0, 5, 10}, {0, 1}},
        // A week stamped between two bars lands on the next one.
        {"between", {99 * kDay, 102 * kDay + 50000}, {0, 3, 10}, {0, 1}},
        // Two five-minute records on one bar: the later DIF stays.
        {"same bar", {101 * kDay + 33000, 101 * kDay + 33300, 103 * kDay + 33000}, {1, 3, 10}, {1, 2}},
        // After the last chart bar: position M, one bar to the right.
        {"after", {108 * kDay + 43200, 120 * kDay}, {8, 10, 10}, {0, 1}},
    };
    for (const T_Case& c : kCases) {
        SCOPED_TRACE(c.pszWhat);
        std::vector<T_GRID_REC> vTemp;
        for (size_t i = 0; i < c.vTimes.size(); ++i)
            vTemp.push_back(tBar(c.vTimes[i], 20.0f + 3.0f * static_cast<float>(i * i), 0, 21.0f + static_cast<float>(i),
                                 19.0f));
        std::vector<float> vValues, vAll;
        std::vector<int> vPositions, vOne;
        C_MDIFF::vMapLine(vTemp, vChart, 2, 3, vValues, vPositions);
        EXPECT_EQ(vPositions, c.vPositions);
        // Each point's value is the DIF of the record it kept: the same
        // records mapped onto themselves give every record's DIF.
        C_MDIFF::vMapLine(vTemp, vTemp, 2, 3, vAll, vOne);
        ASSERT_EQ(vValues.size(), c.vValueOf.size());
        for (size_t i = 0; i < vValues.size(); ++i) EXPECT_EQ(vValues[i], vAll[static_cast<size_t>(c.vValueOf[i])]);
    }
}

TEST_F(MdiffChart, AUnitOutsideTheTableStopsTheComputeAndPicksNoName) {
    m_oDoc.m_vRecords = vFixtureBars();
    m_mBars[0] = m_oDoc.m_vRecords;
    vSetKey(3, "12 24 3 7 11");
    C_MDIFF c(&m_oDoc, m_tSection);
    EXPECT_STREQ(C_MDIFF::pszUnitCaption(7), "");
    EXPECT_STREQ(C_MDIFF::pszUnitName(-1), "");
    EXPECT_THROW(c.vCompute(0), EXP_MDIFF_CONSTRUCT);
    EXPECT_FALSE(c.rSeries(0).empty()) << "the lines before it keep their points";
    EXPECT_FALSE(c.rSeries(1).empty());
    EXPECT_TRUE(c.rSeries(2).empty());
    // A document that cannot be made stops it the same way.
    vSetKey(3, nullptr);
    m_mBars.clear();
    C_MDIFF d(&m_oDoc, m_tSection);
    EXPECT_THROW(d.vCompute(0), EXP_MDIFF_CONSTRUCT);
}

TEST_F(MdiffChart, TheRangeTakesThePointsAroundTheVisibleBars) {
    m_oDoc.m_vRecords = vFixtureBars();
    m_mBars[0] = m_oDoc.m_vRecords;
    C_MDIFF c(&m_oDoc, m_tSection);
    c.vCompute(0);
    c.vRecalcRange(100, 50);
    // One point before the first visible bar, up to the first at the end.
    EXPECT_EQ(c.iFirstPoint(0), 100);
    EXPECT_EQ(c.iLastPoint(0), 150);
    float fMin = 1e30f, fMax = -1e30f;
    for (int i = 100; i < 150; ++i) fMin = std::min(fMin, c.rSeries(0)[i]), fMax = std::max(fMax, c.rSeries(0)[i]);
    EXPECT_LE(c.tMin().fValue, fMin);
    EXPECT_GE(c.tMax().fValue, fMax);
}

TEST_F(MdiffChart, PanelKeys) {
    C_MDIFF::T_Lines t;
    for (int k = 0; k < C_MDIFF::kLines; ++k) t[static_cast<size_t>(k)] = C_MDIFF::tDefaultLine(k);
    const C_MDIFF::T_Lines tStart = t;
    FO_MDIFF_SETUP p(t, T_Rect{0, 0, 300, 200}, "日  線");
    struct T_Step {
        int iKey;
        int iResult;
        T_MdiffLine tLine0;  // line 1 afterwards
    } kSteps[] = {
        {'3', 0, {3, 24, 1, 0, 14}},
        {'5', 0, {35, 24, 1, 0, 14}},
        {'7', 0, {357, 24, 1, 0, 14}},
        {'9', 0, {357, 24, 1, 0, 14}},     // at most three digits
        {KEY_BACKSPACE, 0, {35, 24, 1, 0, 14}},
        {KEY_BACKSPACE, 0, {3, 24, 1, 0, 14}},
        {KEY_BACKSPACE, 0, {12, 24, 1, 0, 14}},  // the last one: the whole line back
        {KEY_SPACE, 0, {12, 24, 1, 1, 14}},
        {KEY_SPACE, 0, {12, 24, 1, 2, 14}},
        {'+', 0, {12, 24, 1, 2, 15}},
        {'+', 0, {12, 24, 1, 2, 0}},       // the colour wraps
        {'-', 0, {12, 24, 1, 2, 15}},
        {'0', 0, {0, 24, 1, 2, 15}},
        {KEY_RIGHT, 0, {12, 24, 1, 2, 15}},  // leaving a 0 puts the old value back
        {520, 0, {12, 24, 1, 0, 15}},        // C_BS: defaults, colours kept
    };
    for (const T_Step& s : kSteps) {
        SCOPED_TRACE(s.iKey);
        EXPECT_EQ(p.iOnKey(s.iKey), s.iResult);
        EXPECT_EQ(t[0], s.tLine0);
    }
    EXPECT_EQ(p.iLine(), 0);
    EXPECT_EQ(p.iCell(), 1);
    p.iOnKey(KEY_DOWN);
    p.iOnKey(KEY_RIGHT);
    p.iOnKey('7');  // N of line 2
    p.iOnKey(KEY_RIGHT);
    p.iOnKey('8');  // the unit cell takes no digits
    EXPECT_EQ(t[1].iUnit, 0);
    EXPECT_EQ(t[1].iN, 7);
    EXPECT_EQ(p.iOnKey(KEY_ENTER), 1);
    EXPECT_EQ(p.iOnKey(KEY_ESC), 2);
    EXPECT_EQ(t, tStart) << "ESC puts back every value";
}

TEST_F(MdiffChart, EscapeAfterEditingChangesNothingAndLeavesTheScreenAsItWas) {
    vSetKey(1, nullptr);
    C_MDIFF c(&m_oDoc, m_tSection);
    vClearArea();
    vSetViewPort(0, 0, 399, 299, 1);
    vSetFillStyle(1, 4);
    vDrawBar(30, 30, 120, 90);
    const std::vector<uint8_t> vBefore = vSurface();
    for (int k : {int('9'), int(KEY_SPACE), int('+'), int(KEY_DOWN), int(KEY_ESC)}) m_pHost->vPost(k);
    EXPECT_FALSE(c.bOpenSetup(T_Rect{0, 0, 400, 300}));
    EXPECT_FALSE(c.m_bChanged);
    EXPECT_EQ(c.rLines()[0], C_MDIFF::tDefaultLine(0));
    const std::vector<uint8_t> vAfter = vSurface();
    ASSERT_EQ(vAfter.size(), vBefore.size());
    size_t uDiffer = 0, uFirst = 0;
    for (size_t i = 0; i < vAfter.size(); ++i)
        if (vAfter[i] != vBefore[i] && uDiffer++ == 0) uFirst = i;
    const size_t uPixel = vAfter.size() / (400 * 300);
    size_t uLast = 0;
    for (size_t i = 0; i < vAfter.size(); ++i)
        if (vAfter[i] != vBefore[i]) uLast = i;
    EXPECT_EQ(uDiffer, 0u) << "the panel and its XOR cursor leave no trace; first at x " << (uFirst / uPixel) % 400
                           << " y " << (uFirst / uPixel) / 400 << ", last at x " << (uLast / uPixel) % 400 << " y "
                           << (uLast / uPixel) / 400;
    for (int k : {int('9'), int(KEY_ENTER)}) m_pHost->vPost(k);
    EXPECT_TRUE(c.bOpenSetup(T_Rect{0, 0, 400, 300}));
    EXPECT_TRUE(c.m_bChanged);
    EXPECT_EQ(c.rLines()[0].iEmu1, 9);
}

}  // namespace
