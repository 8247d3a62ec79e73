/*
 * Checks quote columns by filling one stock's record in a fake hub and comparing the text, colour,
 * integer and double that each column makes of it. A test writes the record through rInts and
 * rDoubles first, then tSee probes the column by name, and vValueItemsExpect compares the probe
 * with a table row. The display settings are global and feed the columns' text, so the fixture
 * resets them before and after each test.
 */
#include "ColumnProbe.h"
#include "support/FakeHub.h"

#include "gui/QuoteCellFormat.h"
#include "quotefields/QuoteFieldSettings.h"
#include "quotefields/RangeOrderItems.h"
#include "quotefields/TrendItems.h"
#include "quotefields/ValueItems.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace N_Quote::C_Quote_Field;

// Stands for two things in this file: a row with it in iColor expects no text colour, and the
// probe reports that state in iTextColorKind, not in iTextColor.
constexpr int32_t E_ValueItems = N_GUI::N_Controls::GRID_NO_COLOR;

class ValueColumnsTest : public ::testing::Test {
protected:
    void SetUp() override {
        N_GUI::N_Controls::rQuoteCellSettings() = N_GUI::N_Controls::T_QuoteCellSettings();
        N_Quote::rQuoteFieldSettings() = N_Quote::T_QuoteFieldSettings();
        // The key has to be set before vBoard runs, because the record is filed under it.
        m_key = tStockKey(0, 2330);
        vBoard(0);
    }
    void TearDown() override {
        N_GUI::N_Controls::rQuoteCellSettings() = N_GUI::N_Controls::T_QuoteCellSettings();
        N_Quote::rQuoteFieldSettings() = N_Quote::T_QuoteFieldSettings();
    }
    // Later calls of rInts, rDoubles and tSee follow m_iBoard, so a second call moves the whole
    // test to another board's record. Assigning mText replaces the record's texts; a test that
    // needs one more text adds it afterwards.
    void vBoard(int32_t iBoard) {
        m_iBoard = iBoard;
        m_hub.rAdd(iBoard, m_key).mText = {{1, "2330"}};
    }
    std::map<int32_t, int32_t>& rInts() { return m_hub.rAdd(m_iBoard, m_key).mInt; }
    std::map<int32_t, double>& rDoubles() { return m_hub.rAdd(m_iBoard, m_key).mDouble; }
    T_ColumnProbe tSee(const char* psz) { return tProbeColumn(psz, m_key, m_iBoard); }
    C_FakeHub m_hub;
    T_StockInfoKeys m_key;
    int32_t m_iBoard = 0;
};

struct T_ValueItemsCell {
    const char* pszText;   // compact digits as {d}
    int32_t iColor;        // E: no text colour
    int32_t iValue;
    double dValue;
};

// A row without colour compares the colour kind alone, a row with colour the colour index alone.
// The tolerance lets 4.16667 stand for the endless 4.1666...
void vValueItemsExpect(const T_ColumnProbe& t, const T_ValueItemsCell& c, const char* pszWhat) {
    EXPECT_EQ(sEsc(t.cell.strData), c.pszText) << pszWhat;
    if (c.iColor == E_ValueItems) EXPECT_EQ(t.cell.iTextColorKind, E_ValueItems) << pszWhat;
    else EXPECT_EQ(t.cell.iTextColor, c.iColor) << pszWhat;
    EXPECT_EQ(t.iValue, c.iValue) << pszWhat;
    EXPECT_NEAR(t.dValue, c.dValue, 1e-4) << pszWhat;
}

TEST_F(ValueColumnsTest, EveryIndexHasItsClass) {
    EXPECT_EQ(iColumnsMadeBy(pNewValueItem), 9);
    EXPECT_EQ(iColumnsMadeBy(pNewRangeOrderItem), 13);
    EXPECT_EQ(iColumnsMadeBy(pNewTrendItem), 2);
}

TEST_F(ValueColumnsTest, PriceAndAmountValues) {
    struct T_Case {
        const char* pszName;
        std::map<int32_t, int32_t> mInts;
        T_ValueItemsCell cell;
    };
    // Integers are cut, not rounded: 200 / 4800 is 4.16667% and gives 416. For the ratio, 53.04 on
    // 52.00 is 2% and 52.00 on 50.00 is 4%, so 50%. An unchanged price leaves the text and colour
    // empty. On board 0 the amount comes from field 18, and the 99 in field 19 has no effect.
    const T_Case kCases[] = {
        // Yesterday's change: 50.00 on 48.00 is +4.1666%.
        {"漲昨", {{12, 5000}, {15, 4800}}, {"4{1}{6}%", 12, 416, 4.16667}},
        {"漲昨", {{12, 4800}, {15, 4800}}, {"", E_ValueItems, 0, 0}},
        // Today 2% after 4% yesterday: 50%; yesterday's +0.5% divides by 1.
        {"昨漲比", {{6, 5304}, {12, 5200}, {15, 5000}}, {"50{0}{0}", 12, 5000, 50.0}},
        {"昨漲比", {{6, 5100}, {12, 5000}, {15, 4975}}, {"2{0}{0}", 12, 200, 2.0}},
        {"昨漲比", {{6, 5000}, {12, 5000}, {15, 4800}}, {"", E_ValueItems, 0, 0}},
        // The amount in hundredths; the index rows below.
        {"金額", {{18, 123456}, {19, 99}}, {"1234{5}{6}", 15, 123456, 1234.56}},
    };
    for (const T_Case& c : kCases) {
        // Assigning the whole map drops the fields of the row before, so no case can lean on a
        // leftover.
        rInts() = c.mInts;
        vValueItemsExpect(tSee(c.pszName), c.cell, c.pszName);
    }
}

// On board 3 the amount comes from field 19 and the 5 in field 18 is passed over. 1234567 becomes
// 1234.567, drawn as 1234.56. Width 2 divides the drawn number by 100, 12.3 cut to 12, while both
// probed values keep the unscaled amount.
TEST_F(ValueColumnsTest, TheIndexAmountIsTheTotalInTens) {
    vBoard(3);
    rInts() = {{18, 5}, {19, 1234567}};
    vValueItemsExpect(tSee("金額"), {"1234{5}{6}", 15, 1234567, 1234.567}, "index");
    N_Quote::rQuoteFieldSettings().iMoneyWidth = 2;   // in units of 100.00
    vValueItemsExpect(tSee("金額"), {"12", 15, 1234567, 1234.567}, "width 2");
}

TEST_F(ValueColumnsTest, TheValuationBand) {
    // Book value 20.0 per share, price-to-book band 1.00-2.00 (hub ints in
    // hundredths): the 75% point is 1.75 x 20 = 35.00, the 25% point 25.00.
    struct T_Case {
        int32_t iPrice;
        double dBook, dPrevBook;
        T_ValueItemsCell cell;
    };
    // Both limits belong to the outer bands: 35.00 is already dear, 34.99 is not, and exactly
    // 25.00 is cheap. The double stays 1.5 in each row, even where a missing book value leaves the
    // text empty.
    const T_Case kCases[] = {
        {3500, 20.0, 0, {"昂貴", 12, 1, 1.5}},
        {3499, 20.0, 0, {"合理", 15, 2, 1.5}},
        {2500, 20.0, 0, {"便宜", 11, 3, 1.5}},
        {2500, 0, 20.0, {"便宜", 11, 3, 1.5}},   // the previous book value
        {2500, 0, 0, {"", E_ValueItems, 0, 1.5}},
    };
    for (const T_Case& c : kCases) {
        rInts() = {{3, 2}, {6, c.iPrice}, {116, 200}, {117, 100}, {90, 150}};
        rDoubles() = {{98, c.dBook}, {99, c.dPrevBook}};
        vValueItemsExpect(tSee("評價"), c.cell, std::to_string(c.iPrice).c_str());
    }
}

TEST_F(ValueColumnsTest, RatesOfTheDay) {
    // 振今: high 52.00, low 49.00 on 50.00 is 6%; shown on a new-high day only.
    rInts() = {{8, 5200}, {9, 4900}, {12, 5000}, {6, 5100}, {7, 5000}, {10, 1}};
    vValueItemsExpect(tSee("振今"), {"6{0}{0}%", 12, 600, 6.0}, "new high");
    // Only field 10 changes, the rest of the record stays. The text and the integer go, but the
    // double keeps 6.0.
    rInts()[10] = 0;
    vValueItemsExpect(tSee("振今"), {"", E_ValueItems, 0, 6.0}, "no new high");
    // 當沖率 0.1234 is 12.34%.
    rDoubles() = {{118, 0.1234}};
    vValueItemsExpect(tSee("當沖率"), {"12{3}{4}%", 15, 1234, 12.34}, "day trade");
    // Width 1 drops one digit before the point, 12.34 / 10 cut to 1; the probed values are not
    // scaled.
    N_Quote::rQuoteFieldSettings().iDayTradeRateWidth = 1;
    vValueItemsExpect(tSee("當沖率"), {"1%", 15, 1234, 12.34}, "day trade, width 1");
    // EPS年增率: 1.50 against 1.20 is +25%; last year's 0 shows nothing.
    rInts() = {{67, 150}, {119, 120}};
    vValueItemsExpect(tSee("EPS年增率"), {"25{0}{0}%", 12, 2500, 25.0}, "EPS growth");
    // With nothing to divide by, the integer and the double are 0 as well as the text being empty.
    rInts() = {{67, 150}, {119, 0}};
    vValueItemsExpect(tSee("EPS年增率"), {"", E_ValueItems, 0, 0}, "no EPS last year");
}

TEST_F(ValueColumnsTest, LendingAndTheSixthNote) {
    // The balance takes its colour from the change in field 120, not from its own size: -300 gives
    // 11, and 0 gives 15 for the same 5000.
    rInts() = {{120, -300}, {121, 5000}};
    vValueItemsExpect(tSee("借券增減"), {"-300", 11, -300, -300}, "change");
    vValueItemsExpect(tSee("借券餘額"), {"5000", 11, 5000, 5000}, "balance");
    rInts() = {{120, 0}, {121, 5000}};
    vValueItemsExpect(tSee("借券餘額"), {"5000", 15, 5000, 5000}, "no change");
    // Added to the existing texts, so the text under 1 stays. The drawn cell and sGetValue have to
    // agree on it.
    m_hub.rAdd(0, m_key).mText[145] = "看多";
    T_ColumnProbe t = tSee("備註6");
    EXPECT_EQ(t.cell.strData, "看多");
    std::string s;
    t.pColumn->sGetValue(s);
    EXPECT_EQ(s, "看多");
}

TEST_F(ValueColumnsTest, RangesOrderSizesAndTurnover) {
    struct T_Case {
        const char* pszName;
        std::map<int32_t, int32_t> mInts;
        std::map<int32_t, double> mDoubles;
        T_ValueItemsCell cell;
    };
    // The percentage is drawn without its minus, so colour 11 alone shows that -3.456 is a fall.
    // For 大單 the double is the size of the winning difference, 100 for buyers and sellers alike. A
    // tie and an empty record share code 4, but the empty record draws no text.
    const T_Case kCases[] = {
        {"週幅", {}, {{48, -3.456}}, {"3{4}{5}%", 11, -345, -3.456}},
        {"年幅", {}, {{51, 0}}, {"", E_ValueItems, 0, 0}},
        // Outer 500 against inner 300: large 50, medium 50, small 100 buys
        // small; large 100 against 50 and 50 buys large.
        {"大單", {{52, 100}, {53, 100}, {54, 300}, {55, 50}, {56, 50}, {57, 200}}, {}, {"小買", 12, 5, 100}},
        {"大單", {{52, 150}, {53, 100}, {54, 250}, {55, 50}, {56, 50}, {57, 200}}, {}, {"大買", 12, 7, 100}},
        {"大單", {{52, 50}, {53, 100}, {54, 100}, {55, 100}, {56, 200}, {57, 100}}, {}, {"中賣", 11, 2, 100}},
        {"大單", {{52, 100}, {55, 100}}, {}, {"平手", 15, 4, 0}},
        {"大單", {}, {}, {"", 15, 4, 0}},
        {"大單外盤", {{52, 0}}, {}, {"0", 15, 0, 0}},
        {"小單內盤", {{57, 42}}, {}, {"42", 15, 42, 0}},
        // Capital 0: nothing; volume 3000 over a capital of 50 (half a
        // hundred) is 6000, in the colour of volume against yesterday's.
        {"周轉率", {{22, 3000}, {26, 3000}, {75, 0}}, {}, {"", E_ValueItems, 0, 0}},
        {"周轉率", {{22, 3000}, {26, 3000}, {75, 50}}, {}, {"6000{0}{0}", 15, 600000, 6000}},
        {"周轉率", {{22, 3000}, {26, 2000}, {75, 100000}}, {}, {"3{0}{0}", 12, 300, 3}},
    };
    for (const T_Case& c : kCases) {
        // Both maps are replaced, since many rows leave one of them empty and would otherwise read
        // the last row's numbers.
        rInts() = c.mInts;
        rDoubles() = c.mDoubles;
        vValueItemsExpect(tSee(c.pszName), c.cell, c.pszName);
    }
}

TEST_F(ValueColumnsTest, TheOuterInnerDifferenceAndItsWidth) {
    struct T_Case {
        int32_t iOuter, iInner, iWidth;
        const char* pszText;
        int32_t iColor;
    };
    // 399 - 300 is 99, which is 0 at width 2 and draws nothing, yet keeps colour 12. 300 - 550
    // draws 2 at width 2 and 250 at width 0, with the side shown by the colour only. An even 300 /
    // 300 at width -1 draws a 0.
    const T_Case kCases[] = {
        {399, 300, 2, "", 12}, {300, 550, 2, "2", 11}, {300, 550, 0, "250", 11}, {300, 300, -1, "0", 15},
    };
    for (const T_Case& c : kCases) {
        rInts() = {{25, c.iOuter}, {24, c.iInner}};
        N_Quote::rQuoteFieldSettings().iAbsBigInVolWidth = c.iWidth;
        const T_ColumnProbe t = tSee("大差額");
        EXPECT_EQ(t.cell.strData, c.pszText) << c.iOuter << "/" << c.iInner;
        EXPECT_EQ(t.cell.iTextColor, c.iColor) << c.iOuter << "/" << c.iInner;
        EXPECT_EQ(t.cell.iTextColorKind, 0);
        // The integer is the full difference without sign, whatever the width.
        EXPECT_EQ(t.iValue, std::abs(c.iOuter - c.iInner));
    }
}

TEST_F(ValueColumnsTest, TheTrendStates) {
    struct T_Case {
        int32_t iPrice, iRef;
        double L, Lp, S, Sp;
        T_ValueItemsCell cell;
    };
    // Price over reference with field 60 above 61 gives the positive states, both the other way
    // round the negative ones. Comparing 58 with 59 then picks the state: 99.5 over 99.4 is 1,
    // under 99.6 is 2. A price at the reference, a price of 0 or equal 58 and 59 gives 0. A 0 in
    // field 59 also empties the text.
    const T_Case kCases[] = {
        {1010, 1000, 99.5, 99.4, 100.2, 100.0, {"多趨勢", 12, 1, 1}},
        {1010, 1000, 99.5, 99.6, 100.2, 100.0, {"多攻擊", 12, 2, 2}},
        {1000, 1000, 99.5, 99.6, 100.2, 100.0, {"盤整期", 15, 0, 0}},
        {980, 1000, 99.5, 99.4, 99.0, 99.2, {"空攻擊", 11, -2, -2}},
        {980, 1000, 99.5, 99.6, 99.0, 99.2, {"空趨勢", 11, -1, -1}},
        {1010, 1000, 99.5, 99.5, 100.2, 100.0, {"盤整期", 15, 0, 0}},   // a flat long average
        {0, 1000, 99.5, 99.4, 100.2, 100.0, {"盤整期", 15, 0, 0}},
        {1010, 1000, 99.5, 0, 100.2, 100.0, {"", 15, 0, 0}},
    };
    for (const T_Case& c : kCases) {
        rInts() = {{3, 1}, {6, c.iPrice}, {12, c.iRef}};
        rDoubles() = {{58, c.L}, {59, c.Lp}, {60, c.S}, {61, c.Sp}};
        vValueItemsExpect(tSee("趨勢"), c.cell, c.cell.pszText);
    }
    EXPECT_EQ(tSee("趨勢").cell.iBackColorKind, E_ValueItems);
}

}  // namespace
