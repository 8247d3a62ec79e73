// The K chart over a document of test bars on a headless screen: its three
// close averages and their labels, the candles with and without the
// averages, and the caption rows of the closes the averages drop next.
#include "chart/indicators/KChart.h"

#include "support/IndicatorFixture.h"
#include "support/TestCharts.h"
#include "support/ChartTestScreen.h"

#include "chart/framework/ChartArgs.h"
#include "chart/framework/ChartRegistry.h"
#include "display/DDrawScreen.h"
#include "shell/IniRef.h"
#include "shell/SystemConfig.h"

#include <gtest/gtest.h>

#include <map>

namespace {

class C_OpenKChart : public C_KCHART {
public:
    using C_KCHART::C_KCHART;
    const std::vector<std::string>& rLabels() const { return m_vsLabels; }
    std::vector<float>& rAverage(int i) { return m_pSeries[i]; }
};

class KChart : public C_ChartScreenTest {
protected:
    void SetUp() override {
        C_ChartScreenTest::SetUp();
        m_oDoc.m_vRecords = testcharts::vTestBars(120);
    }
    // The chart drawn over the last 40 bars.
    void vDraw(C_OpenKChart& c) {
        vClear(0);
        vSetViewPort(kAreaX, kAreaY, kAreaX + kAreaW - 1, kAreaY + kAreaH - 1, 1);
        c.vCompute(0);
        c.vSetViewRange(80, 40);
        c.vRecalcRange(80, 40);
        c.vCalcScale(kAreaW - 2, kAreaH - 2);
        c.vDrawLines();
    }
    int iAreaCount(int iColour) const { return iCountArea(0, 0, kAreaW - 1, kAreaH - 1, iColour); }

    C_IniRef m_oRef{nullptr};
    T_IniSectionRef m_tSection{m_oRef, "日  線~圖0"};
    C_FakeTekDoc m_oDoc{oTestCommodity(1)};
};

TEST_F(KChart, ThreeCloseAveragesOfFiveTwentyTwoAndSixtyFiveBars) {
    C_OpenKChart c(&m_oDoc, m_tSection);
    EXPECT_EQ(c.rLabels(), (std::vector<std::string>{"5 MA", "22 MA", "65 MA"}));
    EXPECT_TRUE(c.m_bShowAverages) << "no MA顯示: the averages show";
    c.vCompute(0);
    const int periods[] = {5, 22, 65};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(periods[i]);
        const std::vector<float>& v = c.rAverage(i);
        ASSERT_EQ(v.size(), m_oDoc.m_vRecords.size());
        double dSum = 0;
        for (int k = 120 - periods[i]; k < 120; ++k) dSum += m_oDoc.m_vRecords[static_cast<size_t>(k)].fClose;
        EXPECT_NEAR(v.back(), dSum / periods[i], 1e-3);
    }
}

// The high and low labels share a line colour: the lines add their pixels.
TEST_F(KChart, CandlesAlwaysTheAverageLinesOnlyWhenShown) {
    C_OpenKChart c(&m_oDoc, m_tSection);
    std::map<int, int> mShown, mOff;
    for (bool bShown : {true, false}) {
        SCOPED_TRACE(bShown ? "averages shown" : "averages off");
        c.m_bShowAverages = bShown;
        vDraw(c);
        EXPECT_GT(iAreaCount(12) + iAreaCount(3), 200) << "the candles";
        for (int i = 0; i < 3; ++i) (bShown ? mShown : mOff)[c.iGetLineColour(i)] = iAreaCount(c.iGetLineColour(i));
    }
    for (const auto& [k, n] : mShown) EXPECT_GT(n, mOff[k] + 40) << "line colour " << k;
}

}  // namespace

namespace {

// On a document without events, the simple lines equal TA-Lib SMA and the
// "EMA" lines TTR's Wilder average from bar n - 1; a recompute from the
// middle equals the full compute.
TEST_F(KChart, AveragesMatchTheSimpleAndWilderTwinsOfTheClose) {
    m_oDoc.m_vRecords = indicatortest::vFixtureBars();
    for (bool bSmoothed : {false, true}) {
        SCOPED_TRACE(bSmoothed ? "EMA lines" : "MA lines");
        C_OpenKChart c(&m_oDoc, m_tSection);
        if (bSmoothed)
            for (int i = 0; i < 3; ++i) c.pArgs()->vSetAverageLine(i);
        c.pArgs()->vSetChanged(false);  // nothing to save for the next tests
        c.vCompute(0);
        const int periods[] = {5, 22, 65};
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(periods[i]);
            const std::string sName = std::string(bSmoothed ? "ttr_wilder_close_" : "talib_sma_close_") + std::to_string(periods[i]);
            indicatortest::vExpectTwin(c.rAverage(i), indicatortest::tReadOracle(sName).rFirst(), periods[i] - 1);
            const std::vector<float> vFull = c.rAverage(i);
            c.vCompute(140);
            EXPECT_EQ(c.rAverage(i), vFull) << "a recompute from bar 140";
        }
    }
}

}  // namespace

namespace {

// Candle geometry inside a slot of w pixels, read back from the screen:
// body from x0 + m to x0 + r, pen p (the hollow border and the wick's
// thickness), wick at x0 + c.
struct T_PitchCase {
    int w, m, r, p, c;
};

class KChartCandles : public KChart, public ::testing::WithParamInterface<T_PitchCase> {
protected:
    void TearDown() override {
        g_tConfig.bFillRedKBar = false;
        KChart::TearDown();
    }
    // Three rising bars in a view of 200 / w bars scaled to w · bars - 1
    // pixels; the averages off, so only candles and labels are drawn.
    void vDrawPitch(C_OpenKChart& c, int w) {
        const int iBars = 200 / w;
        vClearArea();
        c.m_bShowAverages = false;
        c.vSetCharSize(16, 8);
        c.vSetViewRange(0, iBars);
        c.vRecalcRange(0, iBars);
        c.vCalcScale(w * iBars - 1, kAreaH - 2);
        ASSERT_EQ(c.iPitch(), w);
        c.vDrawLines();
    }
    // The first and last x of the colour in [x1, x2] on row y; -1 if none.
    std::pair<int, int> tSpan(int x1, int x2, int y, int iColour) const {
        int a = -1, b = -1;
        for (int x = x1; x <= x2; ++x)
            if (bIs(x, y, iColour)) {
                if (a < 0) a = x;
                b = x;
            }
        return {a, b};
    }
    // The length of the run of the colour from x on row y, up to x2.
    int iRun(int x, int x2, int y, int iColour) const {
        int n = 0;
        while (x + n <= x2 && bIs(x + n, y, iColour)) ++n;
        return n;
    }
};

TEST_P(KChartCandles, BodyPenAndWickByPitch) {
    const T_PitchCase& t = GetParam();
    m_oDoc.m_vRecords.assign(3, tBar(0, 110, 100, 118, 92));
    for (int i = 0; i < 3; ++i) m_oDoc.m_vRecords[static_cast<size_t>(i)].lTime = 86400 * (19700 + i) + 43200;
    C_OpenKChart c(&m_oDoc, m_tSection);
    const int x0 = t.w;  // bar 1
    const bool bHollow = t.r - t.m >= 2 * t.p;
    for (bool bFill : {false, true}) {
        SCOPED_TRACE(bFill ? "FILLREDKBAR=Y" : "FILLREDKBAR off");
        g_tConfig.bFillRedKBar = bFill;
        vDrawPitch(c, t.w);
        const int yC = c.iValueToYRounded(110), yO = c.iValueToYRounded(100), yH = c.iValueToYRounded(118);
        ASSERT_GE(yO - yC, 2 * t.p) << "a tall body";
        const int yMid = (yC + yO) / 2, yWick = (yH + yC) / 2;
        const auto body = tSpan(x0, x0 + t.w - 1, yMid, 12);
        EXPECT_EQ(body.first, x0 + t.m) << "body left";
        EXPECT_EQ(body.second, x0 + t.r) << "body right";
        EXPECT_EQ(iRun(x0 + t.m, x0 + t.w - 1, yMid, 12), !bFill && bHollow ? t.p : t.r - t.m + 1) << "the border, or a solid body";
        const auto wick = tSpan(x0, x0 + t.w - 1, yWick, 7);
        EXPECT_LE(wick.first, x0 + t.c) << "wick";
        EXPECT_GE(wick.second, x0 + t.c) << "wick";
        EXPECT_EQ(wick.second - wick.first + 1, t.p) << "the wick's thickness is the pen";
    }
    // A body 2p - 1 rows tall stays solid; at 2p rows it is hollow where
    // the slot leaves 2p pixels across.
    g_tConfig.bFillRedKBar = false;
    if (!bHollow) return;
    for (int iRows : {2 * t.p - 1, 2 * t.p}) {
        SCOPED_TRACE(iRows);
        vDrawPitch(c, t.w);
        float fClose = 100;
        while (c.iValueToYRounded(100) - c.iValueToYRounded(fClose) < iRows) fClose += 0.001f;
        ASSERT_EQ(c.iValueToYRounded(100) - c.iValueToYRounded(fClose), iRows);
        m_oDoc.m_vRecords[1].fClose = fClose;
        vDrawPitch(c, t.w);
        const int yC = c.iValueToYRounded(fClose);
        EXPECT_EQ(bIs(x0 + t.m + t.p, yC + t.p, 0), iRows == 2 * t.p) << "the inside";
        EXPECT_TRUE(bIs(x0 + t.m, yC + t.p, 12));
        m_oDoc.m_vRecords[1].fClose = 110;
    }
}

INSTANTIATE_TEST_SUITE_P(Pitches, KChartCandles,
                         ::testing::Values(T_PitchCase{1, 0, 0, 1, 0}, T_PitchCase{2, 1, 1, 1, 1},
                                           T_PitchCase{4, 1, 3, 1, 2}, T_PitchCase{10, 1, 8, 1, 5},
                                           T_PitchCase{64, 1, 62, 2, 31}, T_PitchCase{100, 2, 98, 3, 50}),
                         [](const ::testing::TestParamInfo<T_PitchCase>& i) { return "w" + std::to_string(i.param.w); });

// Fewer pixels than bars: the message at the top left in colour 15 and no
// candle, label or average line.
TEST_F(KChart, ADensityBelowOnePixelDrawsOnlyTheMessage) {
    C_OpenKChart c(&m_oDoc, m_tSection);
    vClearArea();
    c.vSetCharSize(16, 8);
    c.vCompute(0);
    c.vSetViewRange(0, 400);
    c.vRecalcRange(0, 400);
    c.vCalcScale(kAreaW - 2, kAreaH - 2);
    ASSERT_LE(c.iPitch(), 0);
    c.vDrawLines();
    EXPECT_EQ(sReadText(kAreaX, kAreaY, 16, 16, 15), "密度過大無法顯示");
    for (int iColour : {12, 3, 7, 11, 14, 10})
        EXPECT_EQ(iAreaCount(iColour), 0) << "colour " << iColour;
    EXPECT_EQ(iCountArea(0, 16, kAreaW - 1, kAreaH - 1, 15), 0) << "the message only";
}

// The high and low labels: 8x8 characters in the document's decimals,
// centred on the bar of the extreme (the latest of equal ones), kept inside
// the plot.
struct T_LabelCase {
    const char* pszName;
    int iDecimals;
    std::vector<int> viHighBars, viLowBars;  // bars that reach the extreme
    const char *pszHigh, *pszLow;
    int xHigh, xLow;
};

class KChartLabels : public KChart, public ::testing::WithParamInterface<T_LabelCase> {
protected:
    // True when exactly the glyphs of s are drawn in the colour at (x, y).
    bool bGlyphsAt(int x, int y, const std::string& s, int iColour) const {
        for (size_t i = 0; i < s.size(); ++i)
            for (int r = 0; r < 8; ++r)
                for (int k = 0; k < 8; ++k) {
                    const bool bSet = g_abFont8x8[static_cast<uint8_t>(s[i])][r] & (0x80 >> k);
                    if (bIs(x + 8 * static_cast<int>(i) + k, y + r, iColour) != bSet) return false;
                }
        return true;
    }
};

TEST_P(KChartLabels, PlacementTiesAndDecimals) {
    const T_LabelCase& t = GetParam();
    // Ten bars, pitch 20 over a plot 199 pixels wide.
    m_oDoc.m_vRecords.clear();
    for (int i = 0; i < 10; ++i) m_oDoc.m_vRecords.push_back(tBar(86400 * (19700 + i) + 43200, 105, 104, 110, 100));
    for (int i : t.viHighBars) m_oDoc.m_vRecords[static_cast<size_t>(i)].fHigh = 120.4f;
    for (int i : t.viLowBars) m_oDoc.m_vRecords[static_cast<size_t>(i)].fLow = 89.6f;
    m_oDoc.m_iDecimals = t.iDecimals;
    C_OpenKChart c(&m_oDoc, m_tSection);
    c.m_bShowAverages = false;  // the 65-bar line shares the low label's colour
    vClearArea();
    c.vSetViewRange(0, 10);
    c.vRecalcRange(0, 10);
    c.vCalcScale(199, kAreaH - 2);
    ASSERT_EQ(c.iPitch(), 20);
    c.vDrawLines();
    EXPECT_TRUE(bGlyphsAt(t.xHigh, c.iValueToYRounded(120.4f) - 10, t.pszHigh, 12)) << "high " << t.pszHigh;
    EXPECT_TRUE(bGlyphsAt(t.xLow, c.iValueToYRounded(89.6f) + 2, t.pszLow, 11)) << "low " << t.pszLow;
}

// x = 20·b + 10 − 4n, at least 0, at most 200 − 8n.
INSTANTIATE_TEST_SUITE_P(
    Cases, KChartLabels,
    ::testing::Values(T_LabelCase{"TieLatestWinsRightEdgeClamp", 2, {3, 6}, {9}, "120.40", "89.60", 106, 160},
                      T_LabelCase{"LeftEdgeClampNoDecimals", 0, {0}, {4, 5}, "120", "90", 0, 102},
                      T_LabelCase{"NegativeDecimalsCountAsNone", -3, {0, 2}, {1}, "120", "90", 38, 22},
                      T_LabelCase{"OneDecimal", 1, {8}, {0, 9}, "120.4", "89.6", 150, 168}),
    [](const ::testing::TestParamInfo<T_LabelCase>& i) { return std::string(i.param.pszName); });

// The caption rows: the average names, then after a blank row the close
// each average drops next ("%d CLOSE" in label mode; the record
// cursor - period + 1 in value mode).
class KChartCaptions : public KChart {
protected:
    static constexpr int kRow = 18;  // font 16 plus 16 / 8
    void vCaptions(C_OpenKChart& c, int iRecord, int iMode) {
        vClearArea();
        c.vSetCharSize(16, 8);
        c.vCompute(0);
        c.vSetViewRange(0, 40);
        c.vCalcScale(kAreaW - 2, kAreaH - 2);
        c.vDrawCaptions(iRecord, iMode, kAreaW - 1);
    }
    // The text of a label row ending at the right edge, nColumns wide.
    std::string sRight(int iRow, int nColumns, int iColour) const {
        std::string s = sReadText(kAreaX + kAreaW - 8 * nColumns, kAreaY + iRow * kRow, nColumns, 16, iColour);
        s.erase(0, s.find_first_not_of('\0'));
        return s;
    }
    // The text of a value row, written from x = 0 and padded on the left.
    std::string sValue(int iRow, int iColour) const {
        std::string s = sReadText(kAreaX, kAreaY + iRow * kRow, kAreaW / 8, 16, iColour);
        s.erase(0, s.find_first_not_of(std::string(" \0", 2)));
        return s;
    }
};

TEST_F(KChartCaptions, NamesAndTheCloseLabelsOfShortAndLongLines) {
    const T_IniSectionRef tSection(m_oRef, "日  線~KChartCaptions");
    bIniSetValue(C_IniKey(tSection, "參數 K"), "$ 3 5 14 0 1 65 10 0 1 130 11 0 1 * 1 0");
    C_OpenKChart c(&m_oDoc, tSection);
    EXPECT_EQ(c.rLabels(), (std::vector<std::string>{"5EMA", "65 MA", "130 MA"}));
    vCaptions(c, 100, 0);
    EXPECT_EQ(sRight(0, 8, 14), "5EMA");
    EXPECT_EQ(sRight(1, 8, 10), "65 MA");
    EXPECT_EQ(sRight(2, 8, 11), "130 MA");
    EXPECT_EQ(iCountArea(0, 3 * kRow, kAreaW - 1, 4 * kRow - 1, 14) + iCountArea(0, 3 * kRow, kAreaW - 1, 4 * kRow - 1, 10) +
                  iCountArea(0, 3 * kRow, kAreaW - 1, 4 * kRow - 1, 11),
              0)
        << "a blank row";
    EXPECT_EQ(sRight(4, 8, 14), "5 CLOSE");
    EXPECT_EQ(sRight(5, 8, 10), "65 CLOSE");
    EXPECT_EQ(sRight(6, 8, 11), "130CLOSE") << "no blank from 100 bars on: the same width";
}

// Cursor at bar 10: the 5-bar line drops the close of bar 6; the 22- and
// 65-bar lines reach before bar 0 and their rows stay empty. On an adjusted
// document the shown records count, and a record with no positive low
// gives 0.
struct T_DropCase {
    const char* pszName;
    bool bAdjusted;
    int iZeroLowBar;  // -1: none
    float fLow;
    const char* pszValue;
};

class KChartDroppedClose : public KChartCaptions, public ::testing::WithParamInterface<T_DropCase> {};

TEST_P(KChartDroppedClose, ValueRows) {
    const T_DropCase& t = GetParam();
    // Whole closes print without decimals on every kind of commodity.
    m_oDoc.m_vRecords[5].fClose = 11;
    m_oDoc.m_vRecords[6].fClose = 12;
    if (t.bAdjusted) {
        m_oDoc.m_vShown = m_oDoc.m_vRecords;
        m_oDoc.m_vShown[5].fClose = 5;
        m_oDoc.m_vShown[6].fClose = 6;
        m_oDoc.m_bShowAdjusted = 1;
    }
    if (t.iZeroLowBar >= 0) (t.bAdjusted ? m_oDoc.m_vShown : m_oDoc.m_vRecords)[static_cast<size_t>(t.iZeroLowBar)].fLow = t.fLow;
    C_OpenKChart c(&m_oDoc, m_tSection);
    vCaptions(c, 10, 1);
    EXPECT_EQ(sValue(4, c.iGetLineColour(0)), t.pszValue);
    EXPECT_EQ(iCountArea(0, 5 * kRow, kAreaW - 1, 6 * kRow - 1, c.iGetLineColour(1)), 0) << "22 bars: e = -11";
    EXPECT_EQ(iCountArea(0, 6 * kRow, kAreaW - 1, 7 * kRow - 1, c.iGetLineColour(2)), 0) << "65 bars";
}

INSTANTIATE_TEST_SUITE_P(Cases, KChartDroppedClose,
                         ::testing::Values(T_DropCase{"Plain", false, -1, 0, "12"},
                                           T_DropCase{"PlainIgnoresALowOfZero", false, 6, 0, "12"},
                                           T_DropCase{"AdjustedReadsTheShownRecords", true, -1, 0, "6"},
                                           T_DropCase{"AdjustedLowZeroAtTheBar", true, 6, 0, "0"},
                                           T_DropCase{"AdjustedNegativeLowTheBarBefore", true, 5, -1, "0"}),
                         [](const ::testing::TestParamInfo<T_DropCase>& i) { return std::string(i.param.pszName); });

}  // namespace

namespace {

TEST_F(KChart, DefaultLinesSavedUnderTheChartsKeyAndLoadedBack) {
    const T_IniSectionRef tSection(m_oRef, "日  線~KChartDefaults");
    const std::string sDefault = "$ 3 5 14 0 1 22 10 0 1 65 11 0 1";
    {
        C_OpenKChart c(&m_oDoc, tSection);
        EXPECT_EQ(c.pArgs()->sText(), sDefault);
        c.bSaveArgs();
    }
    EXPECT_EQ(sIniGetText(C_IniKey(tSection, "參數 K"), ""), sDefault);
    C_OpenKChart c(&m_oDoc, tSection);
    EXPECT_EQ(c.pArgs()->sText(), sDefault);
    EXPECT_EQ(c.rLabels(), (std::vector<std::string>{"5 MA", "22 MA", "65 MA"}));
    bIniSetValue(C_IniKey(tSection, "參數 K"), nullptr);
}

// A close of 100 that an ex-rights day halves at bar 20, drawn as a 1-bar
// line: day, week and month documents break the line there unless they
// show adjusted prices; other kinds draw one polyline.
struct T_BreakCase {
    const char* pszName;
    int iKind;
    bool bAdjusted;
    bool bJoined;
};

class KChartExRightLines : public KChart, public ::testing::WithParamInterface<T_BreakCase> {};

TEST_P(KChartExRightLines, NoSegmentAcrossTheEvent) {
    const T_BreakCase& t = GetParam();
    m_oDoc.m_vRecords.clear();
    for (int i = 0; i < 40; ++i) m_oDoc.m_vRecords.push_back(tBar(86400 * (19700 + i) + 43200, i < 20 ? 100.0f : 50.0f));
    m_oDoc.m_iEventBar = 20;
    m_oDoc.m_iKind = t.iKind;
    if (t.bAdjusted) {
        m_oDoc.m_vShown = m_oDoc.m_vRecords;  // the drop kept: only the drawing path differs
        m_oDoc.m_bShowAdjusted = 1;
    }
    const T_IniSectionRef tSection(m_oRef, "日  線~KChartExRight");
    bIniSetValue(C_IniKey(tSection, "參數 K"), "$ 1 1 14 0 1");
    C_OpenKChart c(&m_oDoc, tSection);
    bIniSetValue(C_IniKey(tSection, "參數 K"), nullptr);
    vClearArea();
    c.vCompute(0);
    c.vSetViewRange(0, 40);
    c.vRecalcRange(0, 40);
    c.vCalcScale(279, kAreaH - 2);
    ASSERT_EQ(c.iPitch(), 7);
    c.vDrawLines();
    ASSERT_GT(iAreaCount(14), 100) << "the line";
    // Between the centres of bars 19 and 20, well inside the drop.
    const int xLeft = 3 + 19 * 7, xRight = 3 + 20 * 7;
    const int n = iCountArea(xLeft + 1, c.iValueToYRounded(100) + 3, xRight - 1, c.iValueToYRounded(50) - 3, 14);
    EXPECT_EQ(n > 0, t.bJoined) << n << " pixels across the drop";
}

INSTANTIATE_TEST_SUITE_P(Kinds, KChartExRightLines,
                         ::testing::Values(T_BreakCase{"Day", 0, false, false}, T_BreakCase{"Week", 1, false, false},
                                           T_BreakCase{"Month", 2, false, false},
                                           T_BreakCase{"DayAdjusted", 0, true, true},
                                           T_BreakCase{"Minutes", 3, false, true},
                                           T_BreakCase{"WeeksFromDays", 5, false, true}),
                         [](const ::testing::TestParamInfo<T_BreakCase>& i) { return std::string(i.param.pszName); });

}  // namespace

namespace {

TEST_F(KChart, AnEmptyDocumentComputesAndDrawsNothing) {
    m_oDoc.m_vRecords.clear();
    C_OpenKChart c(&m_oDoc, m_tSection);
    vClearArea();
    c.vCompute(0);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(c.rAverage(i).empty());
    c.vSetViewRange(0, 40);
    c.vRecalcRange(0, 40);
    c.vCalcScale(kAreaW - 2, kAreaH - 2);
    c.vDrawLines();
    EXPECT_EQ(iAreaCount(0), kAreaW * kAreaH) << "not a pixel drawn";
}

// A live update computes from the new bar: the values before it stay as
// they were even when an earlier record has changed since.
TEST_F(KChart, AComputeFromABarKeepsTheValuesBeforeIt) {
    C_OpenKChart c(&m_oDoc, m_tSection);
    c.vCompute(0);
    const std::vector<float> vBefore = c.rAverage(0);
    m_oDoc.m_vRecords[10].fClose += 50;
    c.vCompute(100);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(c.rAverage(0)[static_cast<size_t>(i)], vBefore[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(c.rAverage(0)[119], vBefore[119]) << "bar 10 is outside the last 5-bar windows";
}

// On an adjusted document the candles and the visible range come from the
// shown records, the info box from the stored ones.
TEST_F(KChart, AdjustedCandlesButAnUnadjustedInfoBox) {
    m_oDoc.m_vRecords = {tBar(86400 * 19700 + 43200, 110, 100, 120, 90), tBar(86400 * 19701 + 43200, 115, 105, 118, 100)};
    m_oDoc.m_vShown = m_oDoc.m_vRecords;
    for (T_GRID_REC& r : m_oDoc.m_vShown) {
        r.fClose *= 0.5f;
        r.fOpen *= 0.5f;
        r.fHigh *= 0.5f;
        r.fLow *= 0.5f;
    }
    m_oDoc.m_bShowAdjusted = 1;
    C_OpenKChart c(&m_oDoc, m_tSection);
    c.m_bShowAverages = false;
    vClearArea();
    c.vSetViewRange(0, 2);
    c.vRecalcRange(0, 2);
    c.vCalcScale(kAreaW - 2, kAreaH - 2);
    EXPECT_FLOAT_EQ(c.fVisibleHigh(), 60);
    EXPECT_FLOAT_EQ(c.fVisibleLow(), 45);
    c.vDrawLines();
    const int yMid = (c.iValueToYRounded(55) + c.iValueToYRounded(50)) / 2;
    EXPECT_TRUE(bIs(3, yMid, 12)) << "the border of bar 0's body from 50 to 55 (pitch 149, pen 4)";
    auto lines = [](C_RANGE_TEXT* p) {
        std::vector<std::string> v;
        std::string s;
        for (int i = 0; p && p->bGetItem(i, s); ++i) v.push_back(s);
        return v;
    };
    EXPECT_EQ(lines(c.pGetRangeInfo(0, 2).get()),
              (std::vector<std::string>{"漲跌\t30.00", "漲跌幅\t33.33%", "回檔幅\t25.00%"}));
}

}  // namespace
