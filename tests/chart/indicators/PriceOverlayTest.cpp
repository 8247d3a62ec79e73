// The price overlays: CDP's five levels of a bar and its next-period levels
// drawn only with the last record in view; SAR's start, its hand table
// (tools/indicator-oracles/sar_table.py), the raised window and the limits
// saved in order; the close line's captions; the tower's first bar, a close
// inside the previous block and the SHORT line; the bar chart without close
// ticks at a pitch of one pixel.
#include "chart/indicators/PriceOverlayCharts.h"
#include "chart/indicators/MirrorKChart.h"

#include "support/IndicatorFixture.h"
#include "support/ChartTestScreen.h"
#include "support/FakeTekDoc.h"

#include "chart/framework/ChartArgs.h"
#include "chart/framework/SeriesAverages.h"
#include "shell/IniRef.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

class Overlay : public C_ChartScreenTest {
protected:
    void vBar(float fClose, float fOpen, float fHigh, float fLow) {
        m_oDoc.m_vRecords.push_back(
            tBar(86400 * (20000 + static_cast<int>(m_oDoc.m_vRecords.size())) + 43200, fClose, fOpen, fHigh, fLow, 100));
    }
    // Scaled over all bars and drawn on a cleared area.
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

TEST_F(Overlay, CdpLevelsOfABar) {
    vBar(105, 104, 110, 100);
    C_CDP c(&m_oDoc, m_tSection);
    EXPECT_EQ(c.iChartId(), 25);
    c.vCompute(0);
    const float want[5] = {115, 110, 105, 100, 95};  // AH, NH, CDP, NL, AL
    for (int k = 0; k < 5; ++k) EXPECT_FLOAT_EQ(c.rSeries(k)[0], want[k]) << k;
    EXPECT_EQ(c.iGetLineColour(C_CDP::AH), 4);
    EXPECT_EQ(c.iGetLineColour(C_CDP::AL), 15);
    EXPECT_EQ(c.iGetLineColour(C_CDP::LEVELS), 14) << "the averages keep the fixed palette";
}

TEST_F(Overlay, CdpForwardLevelsWithTheLastRecordInView) {
    for (int i = 0; i < 39; ++i) vBar(100 + (i % 7), 100 + (i % 5), 108 + (i % 7), 95 + (i % 3));
    vBar(104, 104, 105, 103);  // a narrow last bar: its AH (106) inside the price range
    C_CDP c(&m_oDoc, m_tSection);
    // All 40 bars in a window of 50: the blank part right of the last bar.
    vDraw(c, 0, 50);
    const int x0 = 40 * (kAreaW - 1) / 50 + 4;
    const int y = c.iValueToYRounded(c.rSeries(C_CDP::AH)[39]);
    EXPECT_GT(iCountArea(x0, y, kAreaW - 3, y, 4), 20) << "AH runs to the right edge";
    // Twenty more records: the window of 40 no longer reaches the last one.
    for (int i = 0; i < 20; ++i) vBar(100 + (i % 7), 100, 108, 95);
    vDraw(c, 0, 40);
    EXPECT_EQ(c.iViewEnd(), 40);
}

TEST_F(Overlay, SarOfOneRecordHasNoValues) {
    vBar(10, 10, 11, 9);
    C_SAR c(&m_oDoc, m_tSection);
    c.vCompute(0);
    EXPECT_EQ(c.rSeries(0), std::vector<float>{kNoValue});
    EXPECT_EQ(c.rSeries(1), std::vector<float>{kNoValue});
}

TEST_F(Overlay, SarFirstStopAndTheHandTable) {
    // Bar 1 without a lower low, then with one.
    struct Case {
        float fLow1;
        float fWant;
    };
    for (const Case k : {Case{9.5f, 10 - 1 * 0.02f}, Case{8.5f, 10 - 1 * 0.04f}}) {
        m_oDoc.m_vRecords.clear();
        vBar(9.5f, 9.5f, 10, 9);
        vBar(9.6f, 9.6f, 9.9f, k.fLow1);
        vBar(9.6f, 9.6f, 9.9f, k.fLow1);
        C_SAR c(&m_oDoc, m_tSection);
        c.vCompute(0);
        EXPECT_FLOAT_EQ(c.rSeries(1)[1], k.fWant);
    }
    const float H[8] = {10.0f, 9.5f, 9.0f, 9.8f, 10.6f, 11.0f, 10.2f, 9.0f};
    const float L[8] = {9.0f, 8.8f, 8.2f, 8.9f, 9.7f, 10.1f, 9.3f, 8.1f};
    const float N = kNoValue;
    const float up[8] = {N, 8.8f, 8.814f, 8.2f, 8.264f, 8.40416f, 8.55991f, 8.658316f};
    const float down[8] = {N, 9.96f, 9.5f, 9.474f, N, N, N, 11.0f};
    m_oDoc.m_vRecords.clear();
    for (int i = 0; i < 8; ++i) vBar((H[i] + L[i]) / 2, (H[i] + L[i]) / 2, H[i], L[i]);
    C_SAR c(&m_oDoc, m_tSection);
    c.vCompute(0);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        if (up[i] == N) EXPECT_EQ(c.rSeries(0)[static_cast<size_t>(i)], N);
        else EXPECT_NEAR(c.rSeries(0)[static_cast<size_t>(i)], up[i], 1e-4);
        if (down[i] == N) EXPECT_EQ(c.rSeries(1)[static_cast<size_t>(i)], N);
        else EXPECT_NEAR(c.rSeries(1)[static_cast<size_t>(i)], down[i], 1e-4);
    }
    // Bars 1, 2, 3 and 7 reverse: both series have a value there.
    const std::vector<float> v0 = c.rSeries(0), v1 = c.rSeries(1);
    c.vCompute(5);
    EXPECT_EQ(c.rSeries(0), v0) << "every bar again from bar 1";
    EXPECT_EQ(c.rSeries(1), v1);
}

TEST_F(Overlay, SarRaisesTheWindowAndSavesTheLimitsInOrder) {
    const C_IniKey oKey(m_tSection, "參數 SAR");
    for (int i = 0; i < 5; ++i) vBar(10, 10, 11, 9);
    bIniSetValue(oKey, "$ 2 30 14 0 1 10 10 0 1 2 1");
    {
        C_SAR c(&m_oDoc, m_tSection);
        char sz[32];
        c.pArgs()->vRowText(3, sz, sizeof sz);
        EXPECT_STREQ(sz, "採用    1 SAR");
        c.vCompute(0);
        EXPECT_EQ(c.pArgs()->iGetExtra(1), 2);
    }
    EXPECT_EQ(sIniGetText(oKey, ""), "$ 2 10 14 0 1 30 10 0 1 2 2");
}

TEST_F(Overlay, CloseLineCaptionsAndDefaults) {
    for (int i = 0; i < 10; ++i) vBar(10 + i, 10, 12 + i, 8 + i);
    C_CLOSE c(&m_oDoc, m_tSection);
    EXPECT_EQ(c.iChartId(), 22);
    EXPECT_EQ(c.pArgs()->sText(), "$ 2 1 14 0 1 6 10 0 1");
    c.vCompute(0);
    EXPECT_FLOAT_EQ(c.rSeries(0)[9], 19) << "a period of 1 is the close itself";
    bIniSetValue(C_IniKey(m_tSection, "參數 CLOSE"), "$ 2 120 14 0 1 6 10 0 1");
    C_CLOSE d(&m_oDoc, m_tSection);
    vClearArea();
    d.vSetCharSize(16, 8);
    d.vCompute(0);
    d.vRecalcRange(0, 10);
    d.vDrawCaptions(9, 0, kAreaW - 1);
    EXPECT_EQ(sReadText(kAreaX + kAreaW - 64, kAreaY, 8, 16, 14), "120CLOSE");
    // The range follows the highs and lows.
    EXPECT_GE(d.tMax().fValue, 21);
}

TEST_F(Overlay, TowerBlocksAndTheShortLine) {
    // Up, up, inside the previous block, then down through it.
    for (float c : {10.0f, 12.0f, 14.0f, 13.5f, 9.0f}) vBar(c, c, c + 0.5f, c - 0.5f);
    C_TOWER t(&m_oDoc, m_tSection);
    EXPECT_EQ(t.iChartId(), 21);
    vDraw(t, 0, 5);
    const int w = (kAreaW - 1) / 5;
    auto column = [&](int k, int iColour) { return iCountArea(k * w + 2, 0, k * w + w - 3, kAreaH - 3, iColour); };
    EXPECT_GT(column(1, 12), 0) << "a rise: a red outline";
    EXPECT_EQ(column(1, 3), 0);
    EXPECT_GT(column(3, 12), 0) << "a close inside the previous block keeps red";
    EXPECT_GT(column(4, 3), 50) << "a fall below: solid cyan";
    bIniSetValue(C_IniKey(m_tSection, "參數 寶塔"), "$ 1 -1 14 0 1");
    m_oDoc.m_vRecords.clear();
    for (int i = 0; i < 30; ++i) vBar(10 + (i % 4), 10, 12, 8);
    C_TOWER s(&m_oDoc, m_tSection);
    s.vCompute(0);
    vClearArea();
    s.vSetCharSize(16, 8);
    s.vRecalcRange(0, 30);
    s.vDrawCaptions(29, 0, kAreaW - 1);
    EXPECT_EQ(sReadText(kAreaX + kAreaW - 40, kAreaY, 5, 16, s.iGetLineColour(0)), "SHORT");
    const auto& R = m_oDoc.m_vRecords;
    float a = 0, b = 0, c = 0, d = 0;
    for (int k = 0; k < 3; ++k) a += R[static_cast<size_t>(29 - k)].fClose / 3;
    for (int k = 0; k < 5; ++k) b += R[static_cast<size_t>(29 - k)].fClose / 5;
    for (int k = 0; k < 8; ++k) c += R[static_cast<size_t>(29 - k)].fClose / 8;
    for (int k = 0; k < 13; ++k) d += R[static_cast<size_t>(29 - k)].fClose / 13;
    EXPECT_NEAR(s.rSeries(0)[29], (a + b + c + d) / 4, 1e-4);
}

TEST_F(Overlay, BarChartWithoutCloseTicksAtOnePixel) {
    for (int i = 0; i < 400; ++i) vBar(10 + (i % 3), 10, 13, 8);
    C_BAR_CHART b(&m_oDoc, m_tSection);
    EXPECT_EQ(b.iChartId(), 1);
    vDraw(b, 0, 298);
    // Above the averages (near 11): only the bars cross the row of 12.5.
    const int yC = b.iValueToYRounded(12.5f);
    // At one pixel a bar is its high-low line only: every white pixel on the
    // close row belongs to a bar's own column.
    EXPECT_GT(iCountArea(0, yC, kAreaW - 3, yC, 15), 100);
    vDraw(b, 0, 30);
    const int w = (kAreaW - 1) / 30;
    EXPECT_GT(iCountArea(w / 2 + 1, b.iValueToYRounded(10), w - 1, b.iValueToYRounded(10), 15), 0) << "the close tick";
}

// The average lines of the mirror K, bar and tower charts over a close of
// 100 that an ex-rights day halves at bar 20, drawn as a 1-bar line: day,
// week and month documents break the line there unless they show adjusted
// prices, as the K chart does; other kinds draw one polyline.
TEST_F(Overlay, AverageLinesBreakAtTheExRightBarAsTheKChartDoes) {
    using T_Make = std::function<std::unique_ptr<C_PRICE_INDEXED_CHART>(C_TEK_DOC*, const T_IniSectionRef&)>;
    const struct {
        const char* pszName;
        T_Make fnMake;
    } aCharts[] = {
        {"鏡射K", [](C_TEK_DOC* p, const T_IniSectionRef& r) { return std::make_unique<C_MirrorKCHART>(p, r); }},
        {"BAR", [](C_TEK_DOC* p, const T_IniSectionRef& r) { return std::make_unique<C_BAR_CHART>(p, r); }},
        {"寶塔", [](C_TEK_DOC* p, const T_IniSectionRef& r) { return std::make_unique<C_TOWER>(p, r); }},
    };
    const struct {
        const char* pszKind;
        int iKind;
        bool bAdjusted, bJoined;
    } aKinds[] = {{"day", 0, false, false},      {"week", 1, false, false},   {"month", 2, false, false},
                  {"day adjusted", 0, true, true}, {"minutes", 3, false, true}};
    for (int i = 0; i < 40; ++i) {
        const float f = i < 20 ? 100.0f : 50.0f;
        vBar(f, f, f, f);
    }
    m_oDoc.m_iEventBar = 20;
    constexpr int kLine = 13;
    for (const auto& c : aCharts) {
        for (const auto& k : aKinds) {
            SCOPED_TRACE(testing::Message() << c.pszName << ", " << k.pszKind);
            m_oDoc.m_iKind = k.iKind;
            m_oDoc.m_bShowAdjusted = k.bAdjusted ? 1 : 0;
            m_oDoc.m_vShown = k.bAdjusted ? m_oDoc.m_vRecords : std::vector<T_GRID_REC>{};
            bIniSetValue(C_IniKey(m_tSection, sChartArgsKey(c.pszName).c_str()), "$ 1 1 13 0 1");
            std::unique_ptr<C_PRICE_INDEXED_CHART> p = c.fnMake(&m_oDoc, m_tSection);
            bIniSetValue(C_IniKey(m_tSection, sChartArgsKey(c.pszName).c_str()), nullptr);
            ASSERT_EQ(p->iGetLineColour(0), kLine);
            p->vSetViewRange(0, 40);
            vDraw(*p, 0, 40);
            ASSERT_GT(iCountArea(0, 0, kAreaW - 1, kAreaH - 1, kLine), 100) << "the line";
            const int iPitch = p->iPitch();
            ASSERT_GT(iPitch, 2);
            // Between the centres of bars 19 and 20, well inside the drop.
            const int xLeft = 3 + 19 * iPitch, xRight = 3 + 20 * iPitch;
            const int y100 = p->iValueToYRounded(100), y50 = p->iValueToYRounded(50);
            const int n = iCountArea(xLeft + 1, std::min(y100, y50) + 3, xRight - 1, std::max(y100, y50) - 3, kLine);
            EXPECT_EQ(n > 0, k.bJoined) << n << " pixels across the drop";
        }
    }
}

}  // namespace
