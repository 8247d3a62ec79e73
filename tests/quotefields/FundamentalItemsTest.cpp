/*
 * Runs the fundamental data columns through a table of edge cases, comparing the drawn text, the
 * colours and the two numeric values of each. Every case sets up one stock in the fake hub and
 * adjusts the shared column settings, then probes the column by name. Both the settings and the
 * stock's numbers are put back to a base state before each case, so the order of the table does
 * not matter.
 */
#include "ColumnProbe.h"
#include "support/FakeHub.h"

#include "gui/QuoteCellFormat.h"
#include "quotefields/FundamentalItems.h"
#include "quotefields/QuoteFieldSettings.h"

#include <gtest/gtest.h>

#include <functional>

using N_Quote::C_Quote_Field::pNewFundamentalItem;
using N_Quote::T_QuoteFieldSettings;

namespace {

// The colour kind of a cell that was given no colour, short enough to keep the table readable.
constexpr int32_t E = N_GUI::N_Controls::GRID_NO_COLOR;

class FundamentalTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The settings are global to the process, so they are reset here and again in TearDown to
        // keep one test's widths out of the next.
        N_Quote::rQuoteFieldSettings() = T_QuoteFieldSettings();
        m_key = tStockKey(0, 2330);
        T_FakeCommodity& c = m_hub.rAdd(0, m_key);
        c.mText = {{1, "2330"}};
        c.mInt = {{3, 2}};
    }
    void TearDown() override { N_Quote::rQuoteFieldSettings() = T_QuoteFieldSettings(); }
    // rAdd returns the existing record, so this edits the stock made in SetUp.
    T_FakeCommodity& rStock() { return m_hub.rAdd(0, m_key); }
    C_FakeHub m_hub;
    T_StockInfoKeys m_key;
};

TEST_F(FundamentalTest, EveryIndexHasItsClass) { EXPECT_EQ(iColumnsMadeBy(pNewFundamentalItem), 25); }

TEST_F(FundamentalTest, TheEdgeTable) {
    // mInt is laid over the base values, while mDouble replaces the stock's doubles whole. iColor
    // counts only where iKind is not E; in the other rows it is a filler. pszText has each decimal
    // digit in braces, so 12.34 is written 12{3}{4}.
    struct T_Case {
        const char* pszName;
        std::map<int32_t, int32_t> mInt;
        std::map<int32_t, double> mDouble;
        std::function<void(T_QuoteFieldSettings&)> fnSet;
        const char* pszText;
        int32_t iColor, iKind, iValue;
        double dValue;
    };
    const auto none = [](T_QuoteFieldSettings&) {};
    // Colour 12 marks a rise over the comparison value, 11 a fall and 15 no change; a comparison
    // value left out reads as 0. Width 0 keeps the whole part and larger widths cut digits from
    // it: 12.34 gives "12", "1" and "" at 0, 1 and 2. A cell emptied that way can still keep its
    // colour kind, as MOM does. iValue is mostly the value times 100 with the rest cut off, so
    // -0.56789 gives -56, but 券資比 and 資餘率 use 10000: 12.25 gives 122500.
    const T_Case kCases[] = {
        {"YOY", {{63, 1234}, {65, 1000}}, {}, none, "12{3}{4}", 12, 0, 1234, 12.34},
        // Moved away from zero: -12.3405.
        {"YOY", {{63, -1234}}, {}, none, "-12{3}{4}", 11, 0, -1234, -12.34},
        {"YOY", {{63, 0}, {65, 10}}, {}, none, "", 15, E, 0, 0},
        {"MOM", {{64, 1234}, {66, 1234}}, {}, [](T_QuoteFieldSettings& s) { s.iMomWidth = 0; }, "12", 15, 0, 1234,
         12.34},
        {"MOM", {{64, 1234}}, {}, [](T_QuoteFieldSettings& s) { s.iMomWidth = 2; }, "", 12, 0, 1234, 12.34},
        {"EPS", {{67, 350}, {68, 400}}, {}, none, "3{5}{0}", 11, 0, 350, 3.5},
        {"券增量", {{71, 150}, {72, 200}}, {}, none, "150", 11, 0, 150, 150},
        {"券增量", {{71, 150}}, {}, [](T_QuoteFieldSettings& s) { s.iSicWidth = 2; }, "1", 12, 0, 150, 150},
        {"券增量", {{71, 50}}, {}, [](T_QuoteFieldSettings& s) { s.iSicWidth = 2; }, "", 12, 0, 50, 50},
        {"法人買賣超", {{73, 2999}}, {}, none, "2", 12, 0, 2999, 2},
        {"法人買賣超", {{73, -2999}}, {}, none, "-2", 11, 0, -2999, -2},
        {"股本", {{75, 123456}}, {}, none, "12{3}{5}", 15, 0, 123456, 12.3456},
        {"股本", {{75, 123456}}, {}, [](T_QuoteFieldSettings& s) { s.iCapitalWidth = 0; }, "12", 15, 0, 123456,
         12.3456},
        {"股本", {{75, 0}}, {}, none, "", 15, E, 0, 0},
        {"毛利率", {{76, -1234}, {77, -1000}}, {}, none, "-12{3}{4}", 11, 0, -1234, -12.34},
        {"毛利率", {{76, 1234}}, {}, [](T_QuoteFieldSettings& s) { s.iGrossProfitMarginWidth = 1; }, "1", 12, 0, 1234,
         12.34},
        {"毛利率", {{76, 934}}, {}, [](T_QuoteFieldSettings& s) { s.iGrossProfitMarginWidth = 1; }, "", 15, E, 934,
         9.34},
        {"營益率", {{78, 850}, {79, 850}}, {}, none, "8{5}{0}", 15, 0, 850, 8.5},
        {"本益比", {{80, 1523}}, {}, [](T_QuoteFieldSettings& s) { s.iPeWidth = 0; }, "15", 12, 0, 1523, 15.23},
        {"股價淨值比", {{90, 150}}, {}, none, "1{5}{0}", 12, 0, 150, 1.5},
        {"殖利率", {{92, 412}, {93, 500}}, {}, none, "4{1}{2}", 11, 0, 412, 4.12},
        {"淨利率", {{94, 1000}}, {}, none, "10{0}{0}", 12, 0, 1000, 10},
        {"券資比", {}, {{69, 0.5}}, [](T_QuoteFieldSettings& s) { s.iSmRateWidth = 0; }, "", 15, E, 5000, 0.5},
        {"券資比", {}, {{69, 3.7}}, [](T_QuoteFieldSettings& s) { s.iSmRateWidth = 0; }, "3", 12, 0, 37000, 3.7},
        {"券資比", {}, {{69, 3.7}, {70, 1.0}},
         [](T_QuoteFieldSettings& s) {
             // With the filter on, a ratio of 3.7 under the threshold of 5 leaves the cell empty
             // and without colour. Only the display is affected: the values stay 37000 and 3.7.
             s.bSmRateFilter = true;
             s.dSmRateThreshold = 5;
         },
         "", 15, E, 37000, 3.7},
        {"券資比", {}, {{69, 12.25}}, none, "12{2}{5}", 12, 0, 122500, 12.25},
        {"資餘率", {}, {{96, 12.5}, {97, 12.5}}, none, "12{5}{0}", 15, 0, 125000, 12.5},
        {"股東權益報酬率", {}, {{104, -3.25}}, none, "-3{2}{5}", 11, 0, -325, -3.25},
        {"資產報酬率", {}, {{106, 2.5}, {107, 3}}, none, "2{5}{0}", 11, 0, 250, 2.5},
        {"負債比率", {}, {{100, 40.0}}, none, "40{0}{0}", 12, 0, 4000, 40},
        {"現金股利", {}, {{108, 2.0}}, none, "2{0}{0}", 12, 0, 200, 2},
        {"自由現金流", {}, {{110, 0}}, none, "", 15, E, 0, 0},
        {"淨值", {}, {{98, 25.5}}, none, "25{5}{0}", 12, 0, 2550, 25.5},
        {"業外營收比率", {}, {{102, 150.0}}, [](T_QuoteFieldSettings& s) { s.iNonOperateWidth = 2; }, "1", 12, 0,
         15000, 150},
        {"大戶增比", {}, {{113, -0.56789}}, none, "0{5}{6}", 11, 0, -56, -0.56789},
        {"散戶增比", {}, {{115, 0.0}}, none, "0{0}{0}", 15, 0, 0, 0},
        {"大戶比", {}, {{112, 0.0}}, none, "0{0}{0}", 15, 0, 0, 0},
        {"大戶比", {}, {{112, -45.678}}, none, "45{6}{7}", 15, 0, -4567, -45.678},
        {"散戶比", {}, {{114, 30.5}}, [](T_QuoteFieldSettings& s) { s.iSmallRateWidth = 0; }, "30", 15, 0, 3050,
         30.5},
    };
    for (const T_Case& c : kCases) {
        N_Quote::rQuoteFieldSettings() = T_QuoteFieldSettings();
        // Runs after the reset above, so a case starts from the defaults and changes only what it
        // names.
        c.fnSet(N_Quote::rQuoteFieldSettings());
        // Assigned whole, which drops the ids of the case before. A leftover comparison value
        // would change the expected colour.
        rStock().mInt = {{3, 2}};
        for (auto& kv : c.mInt) rStock().mInt[kv.first] = kv.second;
        rStock().mDouble = c.mDouble;
        const T_ColumnProbe t = tProbeColumn(c.pszName, m_key, 0);
        // Names the column and the expected text in a failure message, since every case fails at
        // the same lines.
        SCOPED_TRACE(std::string(c.pszName) + " " + c.pszText);
        EXPECT_EQ(sEsc(t.cell.strData), c.pszText);
        // Without a colour kind the colour word has no bearing on the cell, so it is not compared.
        if (c.iKind != E) {
            EXPECT_EQ(t.cell.iTextColor, c.iColor);
        }
        EXPECT_EQ(t.cell.iTextColorKind, c.iKind);
        // None of the cases expects a background colour, so this needs no field in the table.
        EXPECT_EQ(t.cell.iBackColorKind, E);
        EXPECT_EQ(t.iValue, c.iValue);
        // Values such as 12.34 have no exact binary form, so a small tolerance stands in for
        // equality.
        EXPECT_NEAR(t.dValue, c.dValue, 1e-9);
    }
}

}  // namespace
