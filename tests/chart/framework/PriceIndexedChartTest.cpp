// The price-indexed chart: range from the records with its margin, the price
// tick, logarithmic minimum, cursor fields, bull-bear lines, percentage
// labels, and the candles (geometry, snapshots, averaged values).
#include "support/ChartTestScreen.h"

#include "chart/framework/SeriesAverages.h"
#include "shell/SystemConfig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Opens the chart's flags, margin and series to the tests. A series array is created only when
// iSeries is above zero, and the tests that call vCompute pass 2 to match the two lines of their
// C_AVGLINE_ARGS. The range and drawing tests leave it at 0 and pass null arguments. The usual
// order is records first, then flags or margin, then vRecalcRange, then vCalcScale, because pixel
// rows can be asked for only once the range and the scale exist.
class C_TestPriceChart : public C_PRICE_INDEXED_CHART {
public:
    C_TestPriceChart(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_CHART_ARGS* pArgs, const char* pszName,
                     int iSeries = 0)
        : C_PRICE_INDEXED_CHART(pDoc, rSection, pArgs, pszName) {
        if (iSeries > 0) vSetSeries(pNewSeriesArray(iSeries), iSeries);
    }
    // Replaces the whole flag word, so flags that must act together have to be passed in one call.
    void vSetFlags(uint32_t dw) { m_dwFlags = dw; }
    // Stores the margin directly, without the clamping that bChangeMargin applies.
    void vSetMargin(int n) { m_nMargin = static_cast<int16_t>(n); }
};

// The section is built from m_oRef, so m_oRef has to stay declared before it. The null path means
// no settings file stands behind the chart. The document starts with no records, and a test fills
// m_vRecords before it computes.
class PriceChart : public ::testing::Test {
protected:
    C_IniRef m_oRef{nullptr};
    T_IniSectionRef m_tSection{m_oRef, "日  線~圖0"};
    C_FakeTekDoc m_oDoc{oTestCommodity(1)};
};

TEST_F(PriceChart, MarginWidensTheRecordRange) {
    // After the time, tBar takes close, open, high and low. The highest high is 120 and the lowest
    // low 100. With margin 5 the span of 20 is widened by 2 at both ends, to 98 and 122, which
    // fits span x margin / 50.
    m_oDoc.m_vRecords = {tBar(86400 * 19700 + 43200, 110, 105, 120, 100), tBar(86400 * 19701 + 43200, 108, 109, 115, 104)};
    C_TestPriceChart oChart(&m_oDoc, m_tSection, nullptr, "K");
    oChart.vSetMargin(5);
    oChart.vRecalcRange(0, 2);
    EXPECT_FLOAT_EQ(oChart.tMax().fValue, 122);
    EXPECT_FLOAT_EQ(oChart.tMin().fValue, 98);
    // The visible high and low stay those of the records; the margin moves only tMin and tMax.
    EXPECT_FLOAT_EQ(oChart.fVisibleHigh(), 120);
    EXPECT_FLOAT_EQ(oChart.fVisibleLow(), 100);
    T_ScaledValue v;
    // Index 5 with two records falls back to the last one, whose high is 115. Mode 0 reads the
    // high.
    oChart.vGetCursorValue(5, 0, v);
    EXPECT_FLOAT_EQ(v.fValue, 115) << "past the last record: its high";
    oChart.vGetCursorValue(0, 2, v);
    EXPECT_FLOAT_EQ(v.fValue, 100) << "mode 2: the low";
    // Mode 4 reads the close, 110 for the first record.
    oChart.vGetCursorValue(0, 4, v);
    EXPECT_FLOAT_EQ(v.fValue, 110);
}

TEST_F(PriceChart, MarginStaysBetweenZeroAndFifty) {
    C_TestPriceChart oChart(&m_oDoc, m_tSection, nullptr, "K");
    // The argument is a change, not a new margin. A result outside 0 to 50 is clamped and answered
    // with false: adding 60 stops at 50, then -10 gives 40 and true, then -41 would give -1 and
    // stops at 0.
    EXPECT_FALSE(oChart.bChangeMargin(60));
    EXPECT_EQ(oChart.iMargin(), 50);
    EXPECT_TRUE(oChart.bChangeMargin(-10));
    EXPECT_EQ(oChart.iMargin(), 40);
    EXPECT_FALSE(oChart.bChangeMargin(-41));
    EXPECT_EQ(oChart.iMargin(), 0);
}

TEST(PriceChartStep, MinimumStepForPrice) {
    // The step grows with the price band. Several prices lie just under the point where a larger
    // step begins: 999 still moves by 1, while 1000 already moves by 5.
    const std::pair<float, float> aCases[] = {{48.3f, 0.05f}, {9.99f, 0.01f}, {1000, 5}, {99, 0.1f}, {499, 0.5f}, {999, 1}};
    for (const auto& c : aCases) EXPECT_FLOAT_EQ(C_PRICE_INDEXED_CHART::oMinStepForPrice(c.first).fValue, c.second) << c.first;
}

TEST_F(PriceChart, LogScaleLiftsANegativeMinimum) {
    m_oDoc.m_vRecords = {tBar(86400 * 19700 + 43200, 2, 2, 10, 1)};
    C_TestPriceChart oChart(&m_oDoc, m_tSection, nullptr, "K");
    oChart.vSetMargin(50);  // pads the span of 9 by 9 on both sides
    // The flag has to be set before vRecalcRange, since the minimum is lifted there. The padded
    // low would be 1 - 9 = -8, which has no logarithm, so it becomes 0.1.
    oChart.vSetFlags(TEK_LOG_SCALE);
    oChart.vRecalcRange(0, 1);
    EXPECT_FLOAT_EQ(oChart.tMin().fValue, 0.1f);
    oChart.vCalcScale(300, 200);
    // Rows count downward, so the higher price must have the smaller y.
    EXPECT_LT(oChart.dValueToY(10), oChart.dValueToY(1));
}

TEST_F(PriceChart, BullBearLinesOnlyOnTheirCharts) {
    // The closes repeat 100 to 106. With 120 bars even the longest average, 89, has a full window
    // at bar 119, covering bars 31 to 119.
    for (int i = 0; i < 120; ++i) m_oDoc.m_vRecords.push_back(tBar(86400 * (19700 + i) + 43200, 100.0f + (i % 7)));
    C_TestPriceChart oBull(&m_oDoc, m_tSection, new C_AVGLINE_ARGS(2), "雙多空", 2);
    C_TestPriceChart oK(&m_oDoc, m_tSection, new C_AVGLINE_ARGS(2), "K", 2);
    // The constructors loaded the defaults (no TEK.INI); the stored text follows.
    for (C_TestPriceChart* p : {&oBull, &oK}) p->pArgs()->vSetText("$ 2 -1 14 0 1 -2 10 0 1");
    oBull.vCompute(0);
    oK.vCompute(0);
    // Independently: the mean of the four simple averages at the last bar.
    auto sma = [&](int n, int i) {
        double s = 0;
        for (int k = 0; k < n; ++k) s += m_oDoc.m_vRecords[static_cast<size_t>(i - k)].fClose;
        return s / n;
    };
    // On the bull-bear chart the period -1 stands for the mean of the averages over 3, 5, 8 and 13
    // bars, and -2 for that over 21, 34, 55 and 89.
    const double dShort = (sma(3, 119) + sma(5, 119) + sma(8, 119) + sma(13, 119)) / 4;
    const double dLong = (sma(21, 119) + sma(34, 119) + sma(55, 119) + sma(89, 119)) / 4;
    ASSERT_EQ(oBull.pGetSeries()[0].size(), 120u);
    EXPECT_NEAR(oBull.pGetSeries()[0][119], dShort, 1e-3);
    EXPECT_NEAR(oBull.pGetSeries()[1][119], dLong, 1e-3);
    EXPECT_EQ(oK.pGetSeries()[0][119], kNoValue) << "K keeps the period -1: no line";
}

TEST_F(PriceChart, AverageLinesAreSimpleOrSmoothed) {
    for (int i = 0; i < 30; ++i) m_oDoc.m_vRecords.push_back(tBar(86400 * (19700 + i) + 43200, 10.0f + i));
    C_TestPriceChart oChart(&m_oDoc, m_tSection, new C_AVGLINE_ARGS(2), "K", 2);
    // Both lines have period 5, so a difference between the two series comes from the kind of
    // average alone: the first is simple, the second smoothed.
    oChart.pArgs()->vSetText("$ 2 5 14 0 1 5 10 0 1 * 1 1");
    oChart.vCompute(0);
    EXPECT_FLOAT_EQ(oChart.pGetSeries()[0][29], 37);  // the mean of 35..39
    std::vector<float> vWant;
    // The vectors are compared exactly, so the chart has to reach the same floats as a direct call
    // over bars 0 to 30 with the close as source.
    vDocSmoothedAverage(vWant, m_oDoc, 0, 30, FO_COHLV(0), 5);
    EXPECT_EQ(oChart.pGetSeries()[1], vWant);
}

// A bar width p in pixels with the expected left gap, last body column, pen width and wick column,
// counted from the bar's left edge.
struct T_CandleCase {
    int p, iGap, iRight, iPen, iWick;
};
class CandleGeometry : public ::testing::TestWithParam<T_CandleCase> {};
TEST_P(CandleGeometry, ByPitch) {
    int g, r, pen, w;
    C_PRICE_INDEXED_CHART::vCandleGeometry(GetParam().p, g, r, pen, w);
    EXPECT_EQ(g, GetParam().iGap);
    EXPECT_EQ(r, GetParam().iRight);
    EXPECT_EQ(pen, GetParam().iPen);
    EXPECT_EQ(w, GetParam().iWick);
}
// At pitch 8 the body covers columns 1 to 6, leaving 0 and 7 free between neighbours. With pen 1
// the wick stands at p / 2, so 4 at pitch 8; in the two cases with a thicker pen it is one column
// less, 31 at 64 and 99 at 200.
INSTANTIATE_TEST_SUITE_P(Pitches, CandleGeometry,
                         ::testing::Values(T_CandleCase{1, 0, 0, 1, 0}, T_CandleCase{8, 1, 6, 1, 4},
                                           T_CandleCase{64, 1, 62, 2, 31}, T_CandleCase{200, 3, 197, 4, 99}));

// Heikin-Ashi from the standard construction: close (O+H+L+C)/4, open the
// mean of the previous open and close, high and low the extremes.
TEST_F(PriceChart, AveragedCandlesEqualTheStandardConstruction) {
    // The first bar has no predecessor, so its averaged open is its own open, 10. Its close is (10
    // + 12 + 9 + 11) / 4 = 10.5, and the second bar therefore opens at (10 + 10.5) / 2 = 10.25.
    m_oDoc.m_vRecords = {tBar(1, 11, 10, 12, 9)};
    for (int i = 1; i < 40; ++i) {
        const float c = 10 + std::sin(i * 0.7f) * 3;
        m_oDoc.m_vRecords.push_back(tBar(86400 * i, c, c - 0.5f, c + 1, c - 1.2f));
    }
    C_TestPriceChart oChart(&m_oDoc, m_tSection, nullptr, "日燭線");
    std::vector<float> o, c, h, l;
    oChart.vAveragedValues(o, c, h, l);
    EXPECT_FLOAT_EQ(c[0], 10.5f);
    EXPECT_FLOAT_EQ(o[0], 10);
    EXPECT_FLOAT_EQ(h[0], 12);
    EXPECT_FLOAT_EQ(l[0], 9);
    EXPECT_FLOAT_EQ(o[1], 10.25f);
    // The expected chain runs in double from its own previous values, not from the chart's output,
    // so an error that builds up in the chart is not copied into the expectation.
    double dO = o[0], dC = c[0];
    for (size_t i = 1; i < o.size(); ++i) {
        const T_GRID_REC& r = m_oDoc.m_vRecords[i];
        const double ho = (dO + dC) / 2, hc = (r.fOpen + r.fHigh + r.fLow + r.fClose) / 4.0;
        EXPECT_NEAR(o[i], ho, 1e-4) << i;
        EXPECT_NEAR(c[i], hc, 1e-4) << i;
        // The averaged open can lie outside the bar's own high and low, so the extremes have to
        // include it.
        EXPECT_NEAR(h[i], std::max({static_cast<double>(r.fHigh), ho, hc}), 1e-4);
        EXPECT_NEAR(l[i], std::min({static_cast<double>(r.fLow), ho, hc}), 1e-4);
        // Both carried values change only after the bar is checked, because the next open needs
        // this bar's open and close together.
        dO = ho;
        dC = hc;
    }
}

using PriceChartDraw = C_ChartScreenTest;

// 20 candles: rising tall (hollow), rising small (solid), falling, doji.
void vFillCandles(C_FakeTekDoc& d) {
    for (int i = 0; i < 20; ++i) {
        const float b = 100 + i;
        T_GRID_REC r;
        switch (i % 4) {
            case 0: r = tBar(0, b + 8, b, b + 9, b - 1); break;
            case 1: r = tBar(0, b + 0.2f, b, b + 3, b - 2); break;
            case 2: r = tBar(0, b - 6, b, b + 1, b - 7); break;
            default: r = tBar(0, b, b, b + 3, b - 3); break;
        }
        // The bars above were made with time 0; the real time, noon on successive days, is filled
        // in here.
        r.lTime = 86400 * (19700 + i) + 43200;
        d.m_vRecords.push_back(r);
    }
}

TEST_F(PriceChartDraw, CandlesHollowSolidFallingAndDoji) {
    C_FakeTekDoc oDoc(oTestCommodity(1));
    vFillCandles(oDoc);
    C_IniRef oRef(nullptr);
    C_TestPriceChart oChart(&oDoc, T_IniSectionRef(oRef, "s"), nullptr, "K");
    for (bool bFill : {false, true}) {
        vClear(0);
        vSetViewPort(kAreaX, kAreaY, kAreaX + kAreaW - 1, kAreaY + kAreaH - 1, 1);
        // The setting is global to the program, so it is put back to false after the loop to keep
        // later tests from drawing filled bodies.
        g_tConfig.bFillRedKBar = bFill;
        oChart.vRecalcRange(0, 20);
        oChart.vCalcScale(kAreaW - 2, kAreaH - 2);  // pitch 14: gap 1, right 12, pen 1, wick 7
        oChart.vDrawCandles();
        // Bar 0 rises by 8 over many rows: hollow unless filled bodies are on.
        const T_GRID_REC& r0 = oDoc.m_vRecords[0];
        const int yMid = (oChart.iValueToYRounded(r0.fClose) + oChart.iValueToYRounded(r0.fOpen)) / 2;
        EXPECT_TRUE(bIs(1, yMid, 12));
        // Column 5 lies between the body edges 1 and 12 and away from the wick at 7, so it shows
        // the fill and nothing else.
        EXPECT_EQ(bIs(5, yMid, 0), !bFill) << "the hollow inside";
        // Bar 2 falls: solid colour 3.
        const T_GRID_REC& r2 = oDoc.m_vRecords[2];
        // Pixel columns are the bar index times the pitch of 14 plus the column inside the bar.
        EXPECT_TRUE(bIs(2 * 14 + 5, (oChart.iValueToYRounded(r2.fClose) + oChart.iValueToYRounded(r2.fOpen)) / 2, 3));
        // Bar 3 is a doji: a colour-7 cross.
        const int y3 = oChart.iValueToYRounded(oDoc.m_vRecords[3].fClose);
        EXPECT_TRUE(bIs(3 * 14 + 1, y3, 7));
        EXPECT_TRUE(bIs(3 * 14 + 7, y3 - 5, 7));
        vExpectGolden(bFill ? "candles_filled" : "candles");
    }
    g_tConfig.bFillRedKBar = false;
}

TEST_F(PriceChartDraw, MirroredCandlesSwapColoursAndLabels) {
    C_FakeTekDoc oDoc(oTestCommodity(1));
    vFillCandles(oDoc);
    C_IniRef oRef(nullptr);
    // The mirrored chart turns its rows upside down.
    class C_Mirror : public C_TestPriceChart {
    public:
        using C_TestPriceChart::C_TestPriceChart;
        // Flipping this one conversion also moves the rows from iValueToYRounded, so the probes
        // below can use the chart's own mapping.
        double dValueToY(float v) override { return m_iHeight - C_PRICE_INDEXED_CHART::dValueToY(v); }
    } oChart(&oDoc, T_IniSectionRef(oRef, "s"), nullptr, "鏡射K");
    oChart.vRecalcRange(0, 20);
    oChart.vCalcScale(kAreaW - 2, kAreaH - 2);
    oChart.vDrawMirrorCandles();
    const T_GRID_REC& r2 = oDoc.m_vRecords[2];
    const int yMid = (oChart.iValueToYRounded(r2.fClose) + oChart.iValueToYRounded(r2.fOpen)) / 2;
    EXPECT_TRUE(bIs(2 * 14 + 1, yMid, 12)) << "the falling bar: colour 12";
    EXPECT_TRUE(bIs(2 * 14 + 5, yMid, 0)) << "hollow";
    const int yHigh = oChart.iValueToYRounded(oChart.fVisibleHigh());
    // Upside down, the high is the lowest point of the candles, so its label belongs in the rows
    // beneath it.
    EXPECT_GT(iCountArea(0, yHigh + 2, kAreaW - 1, yHigh + 9, 11), 0) << "the high label under the high in colour 11";
    vExpectGolden("candles_mirrored");
}

TEST_F(PriceChartDraw, AveragedCandlesAndTheDensityMessage) {
    C_FakeTekDoc oDoc(oTestCommodity(1));
    vFillCandles(oDoc);
    C_IniRef oRef(nullptr);
    C_TestPriceChart oChart(&oDoc, T_IniSectionRef(oRef, "s"), nullptr, "日燭線");
    oChart.vRecalcRange(0, 20);
    oChart.vCalcScale(kAreaW - 2, kAreaH - 2);
    oChart.vDrawAveragedCandles();
    vExpectGolden("candles_averaged");
    vClear(0);
    vSetViewPort(kAreaX, kAreaY, kAreaX + kAreaW - 1, kAreaY + kAreaH - 1, 1);
    // The width that gives 20 bars a pitch of 14 leaves less than a pixel a bar for 400, so a
    // message takes the place of the candles.
    oChart.vRecalcRange(0, 400);
    oChart.vCalcScale(kAreaW - 2, kAreaH - 2);
    oChart.vDrawCandles();
    // Counting starts at row 20 to stay clear of the message, which is looked for in rows 0 to 10
    // in colour 15.
    EXPECT_EQ(iCountArea(0, 20, kAreaW - 1, kAreaH - 1, 12) + iCountArea(0, 20, kAreaW - 1, kAreaH - 1, 11), 0)
        << "no candles and no labels";
    EXPECT_GT(iCountArea(0, 0, kAreaW - 1, 10, 15), 0);
}

TEST_F(PriceChartDraw, PriceVolumeHighlightSkipsTheFirstBar) {
    C_FakeTekDoc oDoc(oTestCommodity(1));
    vFillCandles(oDoc);
    C_IniRef oRef(nullptr);
    C_TestPriceChart oChart(&oDoc, T_IniSectionRef(oRef, "s"), nullptr, "K");
    oChart.vRecalcRange(0, 20);
    oChart.vCalcScale(kAreaW - 2, kAreaH - 2);
    oDoc.m_dwFlags = 1;
    // Index 0 must leave no mark even with the document's flag set. The area counted next is the
    // full 14-column cell of bar 0.
    oDoc.m_iHighlightBar = 0;
    oChart.vDrawPriceVolumeCandles();
    EXPECT_EQ(iCountArea(0, 0, 13, 3, 8), 0);
    oDoc.m_iHighlightBar = 5;
    oChart.vDrawPriceVolumeCandles();
    // Bar 5 starts at column 70, so its body columns are 71 to 82, and the mark is in the top four
    // rows.
    EXPECT_GT(iCountArea(5 * 14 + 1, 0, 5 * 14 + 12, 3, 8), 0);
}

TEST_F(PriceChartDraw, PercentLabelsRoundBeforeSplitting) {
    C_FakeTekDoc oDoc(oTestCommodity(1));
    // Last close 100; the range runs 96 to 104.
    oDoc.m_vRecords = {tBar(86400 * 19700 + 43200, 103, 97, 104, 96), tBar(86400 * 19701 + 43200, 100, 100, 101, 99)};
    C_IniRef oRef(nullptr);
    C_TestPriceChart oChart(&oDoc, T_IniSectionRef(oRef, "s"), nullptr, "K");
    // Labels are 16 rows high and centred on their value, which is why the text is read from y -
    // 8.
    oChart.vSetCharSize(16, 8);
    oChart.vRecalcRange(0, 2);
    oChart.vCalcScale(200, kAreaH - 2);
    oChart.vSetFlags(TEK_VALUE_LABELS | TEK_PERCENT_LABELS);
    oChart.vDrawValueAxis();
    const int y = oChart.iValueToYRounded(102);
    // The base is the last close, 100, not the first record's 103, so 102 reads as 2.0%. Rounding
    // to tenths has to come before the split into whole and fraction: a computed 1.99999 would
    // otherwise show as 1.9.
    EXPECT_EQ(sReadText(kAreaX + 202, kAreaY + y - 8, 6, 16, 7), " 2.0%");
    const int y0 = oChart.iValueToYRounded(100);
    EXPECT_EQ(sReadText(kAreaX + 202, kAreaY + y0 - 8, 6, 16, 7), " 0.0%");
    const int yM = oChart.iValueToYRounded(98);
    EXPECT_EQ(sReadText(kAreaX + 202, kAreaY + yM - 8, 6, 16, 7), "-2.0%");
}

}  // namespace
