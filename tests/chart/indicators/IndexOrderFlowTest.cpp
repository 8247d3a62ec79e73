// The index order-flow charts from hand tables: the buy-sell difference
// repeating its last value over a 0 and today's empty record, the average
// order sizes from the day's running totals on minute bars, BS-T's two
// differences and the S-T caption's sign, a commodity without the fields.
#include "chart/indicators/IndexOrderFlowCharts.h"

#include "support/ChartTestScreen.h"
#include "support/FakeTekDoc.h"

#include "chart/framework/ChartArgs.h"
#include "shell/IniRef.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Feeds small hand-made record tables to the order-flow charts and compares their series, captions
// and drawn pixels with values worked out by hand. vBar appends to the one document that a test's
// charts read, and the table is filled before a chart is built, because several tests check the
// series straight after construction. The flag passed last to each constructor picks the variant
// and is also the offset of its chart id. Charts built in a loop share the document, so a case
// that edits a record puts it back, or the table is cleared and refilled.
class OrderFlow : public C_ChartScreenTest {
protected:
    // A bar with buy quantity/count, sell quantity/count and the traded volume.
    void vBar(int32_t lTime, float bq, float bc, float sq, float sc, float tv) {
        // The price of 100 is only a filler; the expectations rest on the time and the five fields
        // set below.
        T_GRID_REC r = tBar(lTime, 100);
        r.rField(25) = bq;
        r.rField(26) = bc;
        r.rField(27) = sq;
        r.rField(28) = sc;
        r.rField(31) = tv;
        m_oDoc.m_vRecords.push_back(r);
    }
    // Noon UTC of day 20000 + i since the epoch, so a few minutes added to it stay on the same
    // date.
    static int32_t lDay(int i) { return 86400 * (20000 + i) + 43200; }
    C_IniRef m_oRef{nullptr};
    // The section is named after the running test, so tests do not share stored settings. It is
    // built from m_oRef, which therefore has to be declared first.
    T_IniSectionRef m_tSection{m_oRef, ::testing::UnitTest::GetInstance()->current_test_info()->name()};
    C_FakeTekDoc m_oDoc{oTestCommodity(1)};
};

TEST_F(OrderFlow, BuySellDifferenceRepeatsOverAZeroAndTheEmptyLastBar) {
    vBar(lDay(0), 500, 50, 300, 40, 0);   // 200 / 10
    vBar(lDay(1), 400, 45, 400, 45, 0);   // 0 / 0: the previous 200 / 10
    vBar(lDay(2), 100, 20, 350, 25, 0);   // -250 / -5
    vBar(lDay(3), 0, 0, 0, 0, 0);         // today before the statistics
    struct Case {
        int iFlag;
        std::vector<float> vWant;
    };
    // Flag 0 takes quantities and flag 1 order counts. The empty bar 3 repeats bar 2's -250, not
    // the earlier 200, so the value carried on is the latest one shown.
    for (const Case& k : {Case{0, {200, 200, -250, -250}}, Case{1, {10, 10, -5, -5}}}) {
        SCOPED_TRACE(k.iFlag);
        C_TEKCHART_INDEX_BUY_SELL c(&m_oDoc, m_tSection, new C_AVGLINE_ARGS(1, "MA", 1), k.iFlag);
        EXPECT_EQ(c.iChartId(), 242 + k.iFlag);
        EXPECT_EQ(c.rSeries(0), k.vWant);
        EXPECT_EQ(c.rSeries(1).size(), 4u) << "the 20-bar average";
        // The average at bar 1 covers just the two bars there are, and the repeated value counts
        // in it: (200 + 200) / 2 = 200.
        EXPECT_FLOAT_EQ(c.rSeries(1)[1], k.vWant[0]);
        // The statistics arrive: today's entry takes them on the next pass.
        m_oDoc.m_vRecords[3].rField(25) = 900;
        // With the sell fields still 0, the differences become 900 - 0 and 30 - 0; being non-zero,
        // they replace the repeated value.
        m_oDoc.m_vRecords[3].rField(26) = 30;
        c.vRecalcRange(0, 4);
        EXPECT_FLOAT_EQ(c.rSeries(0)[3], k.iFlag == 0 ? 900 : 30);
        // The next flag's chart reads the same records and expects bar 3 empty again.
        m_oDoc.m_vRecords[3].rField(25) = 0;
        m_oDoc.m_vRecords[3].rField(26) = 0;
    }
}

TEST_F(OrderFlow, TheDifferenceDrawsItsAverageLinesInTheirColours) {
    // The difference runs from 300 - 240 = 60 to 420 - 200 = 220, so it varies from bar to bar and
    // never meets the 0 that would repeat a value.
    for (int i = 0; i < 30; ++i) vBar(lDay(i), 300 + 20 * (i % 7), 30, 200 + 10 * (i % 5), 20, 0);
    for (int iLines : {1, 2}) {
        SCOPED_TRACE(iLines);
        C_TEKCHART_INDEX_BUY_SELL c(&m_oDoc, m_tSection, new C_AVGLINE_ARGS(iLines, "MA", 1), 0);
        ASSERT_EQ(c.pArgs()->iGetLineCount(), iLines);
        c.vSetCharSize(16, 8);
        c.vRecalcRange(0, 30);
        c.vCalcScale(kAreaW - 2, kAreaH - 2);
        // Cleared just before the draw, so the pixels counted below come from this chart and not
        // from the previous pass.
        vClearArea();
        c.vDrawLines();
        for (int i = 0; i < iLines; ++i) EXPECT_GT(iCountArea(0, 0, kAreaW - 1, kAreaH - 1, c.iGetLineColour(i)), 0) << i;
    }
}

TEST_F(OrderFlow, AverageOrderSizesFromTheDaysRunningTotals) {
    // Two minute bars of one day (running totals), then the next day's first bar.
    vBar(lDay(0), 1000, 10, 600, 12, 0);
    vBar(lDay(0) + 300, 1600, 13, 600, 12, 0);   // +600 / +3 buys, no new sells: 0
    vBar(lDay(0) + 600, 2000, 15, 900, 15, 0);   // +400 / +2 and +300 / +3
    vBar(lDay(1), 500, 5, 800, 8, 0);            // a new day: its own totals
    struct Case {
        int iFlag;
        std::vector<float> vWant;
    };
    // Bar 1 is 0 for every flag, even for the buys with their 600 / 3 = 200: a bar lacking new
    // orders on one side gives no size at all. Bar 2 has 400 / 2 = 200 and 300 / 3 = 100. The 0 of
    // flag 2 on bar 3 is a real difference, 500 / 5 - 800 / 8.
    for (const Case& k : {Case{0, {100, 0, 200, 100}}, Case{1, {50, 0, 100, 100}}, Case{2, {50, 0, 100, 0}}}) {
        SCOPED_TRACE(k.iFlag);
        C_TEKCHART_INDEX_BUY_SELL_LINE c(&m_oDoc, m_tSection, new C_AVGLINE_ARGS(1, "MA", 2), k.iFlag);
        EXPECT_EQ(c.iChartId(), 244 + k.iFlag);
        EXPECT_EQ(c.rSeries(0), k.vWant);
    }
}

TEST_F(OrderFlow, ANewDayStartsAfterAGapAbove16200Seconds) {
    struct Case {
        int32_t lGap;
        float fSecondBuy;  // the second bar's average buy size
    };
    // Within a day the second bar counts its increase, (1600 - 1000) / (13 - 10) = 200; on a new
    // day it counts its own totals, 1600 / 13. The limit itself still belongs to the old day. At
    // 16201 seconds the bar is at 16:30:01 of the same UTC date, so the gap decides and not the
    // date.
    for (const Case& k : {Case{300, 200}, Case{16200, 200}, Case{16201, 1600.0f / 13}, Case{86400, 1600.0f / 13}}) {
        SCOPED_TRACE(k.lGap);
        m_oDoc.m_vRecords.clear();
        vBar(lDay(0), 1000, 10, 600, 12, 0);
        // The sell totals grow too, since a bar without new sells would give 0 whatever the gap.
        vBar(lDay(0) + k.lGap, 1600, 13, 900, 15, 0);
        C_TEKCHART_INDEX_BUY_SELL_LINE c(&m_oDoc, m_tSection, new C_AVGLINE_ARGS(1, "MA", 2), 0);
        ASSERT_EQ(c.rSeries(0).size(), 2u);
        EXPECT_FLOAT_EQ(c.rSeries(0)[0], 100);
        EXPECT_FLOAT_EQ(c.rSeries(0)[1], k.fSecondBuy);
    }
}

TEST_F(OrderFlow, TradeDifferencesAndTheSellRowsSign) {
    vBar(lDay(0), 500, 50, 300, 40, 350);
    vBar(lDay(1), 200, 20, 700, 40, 450);
    for (int iFlag : {0, 1}) {
        SCOPED_TRACE(iFlag);
        C_TEKCHART_INDEX_BUY_SELL_TRADE_DIFF c(&m_oDoc, m_tSection, nullptr, iFlag);
        EXPECT_EQ(c.iChartId(), 247 + iFlag);
        EXPECT_EQ(c.rSeries(0), (std::vector<float>{150, -250}));
        // Sells less trades are 300 - 350 = -50 and 700 - 450 = 250. Flag 1 keeps that sign and
        // flag 0 turns it round.
        EXPECT_EQ(c.rSeries(1), iFlag == 1 ? (std::vector<float>{-50, 250}) : (std::vector<float>{50, -250}));
        EXPECT_FALSE(c.bOpenSetup(T_Rect{})) << "no panel";
        c.vSetCharSize(16, 8);
        c.vRecalcRange(0, 2);
        c.vCalcScale(kAreaW - 2, kAreaH - 2);
        vClearArea();
        c.vDrawCaptions(1, 1, kAreaW - 1);
        // S-T reads sell orders less trades, 250, whatever the flag.
        const std::string sRow = sReadText(kAreaX, kAreaY + 18, 36, 16, 10);
        // On a blank row the search returns npos, which substr would answer with an exception; the
        // min turns that into an empty string and an ordinary mismatch.
        EXPECT_EQ(sRow.substr(std::min(sRow.find_first_not_of(' '), sRow.size())), "250") << "[" << sRow << "]";
        // A draw takes a changed record without a range pass.
        m_oDoc.m_vRecords[1].rField(25) = 1000;
        c.vDrawLines();
        EXPECT_FLOAT_EQ(c.rSeries(0)[1], 550);
        m_oDoc.m_vRecords[1].rField(25) = 200;
    }
}

TEST_F(OrderFlow, CaptionsNameEachAverageThenTheRawLine) {
    vBar(lDay(0), 500, 50, 300, 40, 0);
    vBar(lDay(1), 100, 20, 350, 25, 0);
    C_TEKCHART_INDEX_BUY_SELL a(&m_oDoc, m_tSection, new C_AVGLINE_ARGS(1, "MA", 1), 0);
    C_TEKCHART_INDEX_BUY_SELL_LINE b(&m_oDoc, m_tSection, new C_AVGLINE_ARGS(1, "MA", 2), 0);
    struct Case {
        const char* pszWhat;
        C_TEKCHART* p;
        const char* pszLabel;
        const char* pszLast;
        int iLastColour;
        const char *pszAverage, *pszRaw;  // the values at bar 1
    };
    // For a, the average is (200 - 250) / 2 = -25. For b, bar 1 starts a new day, so its size is
    // 100 / 20 = 5, and with bar 0's 500 / 50 = 10 the average is 7.50.
    const Case aCases[] = {
        {"買賣差", &a, "20 MA", "B-S", 15, "-25", "-250"},
        {"均買", &b, "20 MA", "AVG", 14, "7.50", "5"},
    };
    for (const Case& k : aCases) {
        SCOPED_TRACE(k.pszWhat);
        k.p->vSetCharSize(16, 8);
        vClearArea();
        k.p->vDrawCaptions(1, 0, kCaptionW);
        EXPECT_EQ(sCaptionRow(0, k.p->iGetLineColour(0)), k.pszLabel);
        EXPECT_EQ(sCaptionRow(1, k.iLastColour), k.pszLast);
        // The labels have to go before the values are drawn on the same rows, or both texts would
        // be read together.
        vClearArea();
        k.p->vDrawCaptions(1, 1, kCaptionW);
        EXPECT_EQ(sCaptionRow(0, k.p->iGetLineColour(0)), k.pszAverage);
        EXPECT_EQ(sCaptionRow(1, k.iLastColour), k.pszRaw);
    }
}

TEST_F(OrderFlow, ACommodityWithoutTheFieldsGivesZeros) {
    for (int i = 0; i < 5; ++i) vBar(lDay(i), 0, 0, 0, 0, 0);
    C_TEKCHART_INDEX_BUY_SELL a(&m_oDoc, m_tSection, new C_AVGLINE_ARGS(1, "MA", 1), 0);
    C_TEKCHART_INDEX_BUY_SELL_LINE b(&m_oDoc, m_tSection, new C_AVGLINE_ARGS(1, "MA", 2), 2);
    // There is no earlier non-zero difference to repeat, and the zero order counts must give 0
    // rather than a division by zero.
    for (const std::vector<float>* p : {&a.rSeries(0), &a.rSeries(1), &b.rSeries(0), &b.rSeries(1)})
        EXPECT_EQ(*p, std::vector<float>(5, 0));
}

}  // namespace
