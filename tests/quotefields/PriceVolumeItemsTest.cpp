/*
 * Checks the cells and sort values of the price and volume columns against one fixed stock and a
 * market index held in a fake hub. The usual path is that vSetStock fills the hub, pColumn builds
 * a column and lets it declare its data, tRow points a row at the stock, and the column is then
 * asked for its cell, its sort values or whether it changed. One table holds the expected results
 * for the unchanged stock, a second changes fields, board or settings case by case. Column
 * settings are global objects, so they go back to their defaults around each test and between the
 * cases of the second table.
 */
#include "ColumnProbe.h"
#include "support/FakeHub.h"

#include "gui/QuoteCellFormat.h"
#include "quotefields/PriceVolumeItems.h"
#include "quotefields/QuoteFieldSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <memory>
#include <vector>

using N_GUI::N_Controls::T_CellInfo;
using N_Quote::T_QuoteRow;
using N_Quote::C_Quote_Field::C_Field_Base;
using N_Quote::C_Quote_Field::pNewPriceVolumeItem;

namespace {

// Used as a colour kind, not as a colour. Where a table row has this kind, the 15 beside it is a
// filler that is never compared.
constexpr int32_t E_PriceVolumeItems = 0xFFFF;   // no colour of its own

// Keyed by field number. Prices are in hundredths: the last price 5150 in field 6 is 51.50,
// against a reference of 5000 in field 12 and limits of 5500 and 4500 in fields 13 and 14.
// Changing a number here changes many expected rows in kGolden at once; for a single case use the
// overrides of vSetStock.
const std::map<int32_t, int32_t> kStockInts = {
    {3, 2},      {4, 5145},   {5, 5150},   {6, 5150},   {7, 5000},   {8, 5200},   {9, 4950},
    {10, 5200},  {11, 4950},  {12, 5000},  {13, 5500},  {14, 4500},  {16, 150},   {17, 123456},
    {20, 120},   {21, 80},    {22, 12345}, {23, 15},    {24, 6000},  {25, 6300},  {26, 10000},
    {27, 0},     {28, 0},     {29, 0},     {30, 0},     {31, 15000}, {32, 8000},  {122, 0},
    {123, 0},    {126, 5100}, {127, 800},  {128, 5080}, {129, 987654}, {138, 2},
};
// Shares the numbering of the integer fields: 0 is the name, 1 the code and 140 the note shown by
// column 33.
const std::map<int32_t, std::string> kStockTexts = {{0, "台積電"}, {1, "2330"}, {140, "長抱"}};

class PriceVolumeTest : public ::testing::Test {
protected:
    // The settings are reset here as well as in TearDown, so a test does not depend on what ran
    // earlier in the same process. The key has to be set before vSetStock, which stores the stock
    // under it.
    void SetUp() override {
        N_GUI::N_Controls::rQuoteCellSettings() = N_GUI::N_Controls::T_QuoteCellSettings();
        N_Quote::rQuoteFieldSettings() = N_Quote::T_QuoteFieldSettings();
        m_key = tStockKey(0, 2330);
        vSetStock(0, {}, {});
        // The listed market index: reference 17000.00.
        T_StockInfoKeys idx;
        vSetCommodityKey(idx, 0x5F, 0x1000);
        // Column 28 needs this reference to turn a stock's change into index points; with 0 here
        // its cell is empty.
        m_hub.rAdd(3, idx).mInt[12] = 1700000;
    }
    // Also called directly by EdgeCases to undo one case's settings before the next, so anything
    // added here must stand being run several times within a test.
    void TearDown() override {
        N_GUI::N_Controls::rQuoteCellSettings() = N_GUI::N_Controls::T_QuoteCellSettings();
        N_Quote::rQuoteFieldSettings() = N_Quote::T_QuoteFieldSettings();
    }
    // The fixture stock on a board, with some fields changed.
    void vSetStock(int32_t iBoard, const std::map<int32_t, int32_t>& ints, const std::map<int32_t, std::string>& texts) {
        T_FakeCommodity& c = m_hub.rAdd(iBoard, m_key);
        // Both maps are replaced as a whole before the changes go in, so a field altered by an
        // earlier case cannot survive into the next one.
        c.mInt = kStockInts;
        c.mText = kStockTexts;
        for (auto& kv : ints) c.mInt[kv.first] = kv.second;
        for (auto& kv : texts) c.mText[kv.first] = kv.second;
        // Remembered for tRow, which would otherwise look for the stock on the wrong board.
        m_iBoard = iBoard;
    }
    // Returns null for an index without a column, so callers check before use. The fields are
    // declared here, ahead of any read, and the caller owns the column.
    std::unique_ptr<C_Field_Base> pColumn(int32_t i) {
        std::unique_ptr<C_Field_Base> p(pNewPriceVolumeItem(i));
        if (p) p->vDeclareData();
        return p;
    }
    // Takes the board from the latest vSetStock, so build the row after that call, not before.
    T_QuoteRow tRow() {
        T_QuoteRow row;
        row.bSetCommodity(m_key);
        row.m_iMarket = m_iBoard;
        return row;
    }
    C_FakeHub m_hub;
    T_StockInfoKeys m_key;
    int32_t m_iBoard = 0;
    // The same key as in SetUp, for cases that change the index entry after the fixture has stored
    // it.
    static T_StockInfoKeys tIndex() {
        T_StockInfoKeys idx;
        vSetCommodityKey(idx, 0x5F, 0x1000);
        return idx;
    }
};

// One column's expected title, cell and sort values for the unchanged stock.
struct T_Golden {
    int32_t iIndex;
    const char* pszTitle;
    // The digits in braces are the small decimals: 51{4}{5} stands for 51.45.
    const char* pszText;   // compact digits escaped
    int32_t iTextColor, iTextKind, iBackColor, iBackKind;
    // The scale differs by column. The last price 5150 sorts as 515000, the rate 3.00 % as 300,
    // but 次高 and 次低 keep thousandths of a percent: 50 / 5200 is 0.961 %, stored as 961.
    int32_t iValue;
    double dValue;
};

// The derived rows follow from kStockInts. The range is (5200 - 4950) / 5000 = 5.00 %, out against
// in volume 6300 / 6000 = 105.00 %, total against yesterday's volume 12345 / 10000 = 123.45 %, and
// the estimate 15000 / 10000 = 150.00 %. Column 39 shows the fall to the low, 50 / 5000, as a
// plain 1.00 % but sorts it as -100, so deeper falls order lower.
const T_Golden kGolden[] = {
    {0, "名稱", "台積電", 14, 0, 15, E_PriceVolumeItems, 0, 0},
    {1, "代碼", "2330", 7, 0, 15, E_PriceVolumeItems, 0, 0},
    {2, "買進", "51{4}{5}", 12, 0, 15, E_PriceVolumeItems, 514500, 0},
    {3, "賣出", "51{5}{0}", 12, 0, 15, E_PriceVolumeItems, 515000, 0},
    {4, "成交", "51{5}{0}", 12, 0, 15, E_PriceVolumeItems, 515000, 51.5},
    {5, "漲跌", "+1{5}{0}", 12, 0, 15, E_PriceVolumeItems, 15000, 0},
    {6, "漲幅", "3{0}{0}%", 12, 0, 15, E_PriceVolumeItems, 300, 3.0},
    {7, "總量", "12345", 15, 0, 15, E_PriceVolumeItems, 12345, 12345},
    {8, "現量", "15", 12, 0, 15, E_PriceVolumeItems, 15, 15},
    {9, "內盤", "6000", 15, 0, 15, E_PriceVolumeItems, 6000, 0},
    {10, "外盤", "6300", 15, 0, 15, E_PriceVolumeItems, 6300, 0},
    {11, "開盤", "50{0}{0}", 15, 0, 15, E_PriceVolumeItems, 500000, 0},
    {12, "最高", "52{0}{0}", 12, 0, 15, E_PriceVolumeItems, 520000, 0},
    {13, "最低", "49{5}{0}", 11, 0, 15, E_PriceVolumeItems, 495000, 0},
    {14, "參考", "50{0}{0}", 15, 0, 15, E_PriceVolumeItems, 500000, 0},
    {15, "昨收量", "10000", 15, 0, 15, E_PriceVolumeItems, 10000, 10000},
    {16, "量增率", "123{4}{5}%", 15, 0, 15, E_PriceVolumeItems, 12345, 123.45},
    {17, "振幅", "5{0}{0}%", 12, 0, 15, E_PriceVolumeItems, 500, 5.0},
    {18, "買賣氣", "105{0}{0}%", 12, 0, 15, E_PriceVolumeItems, 10500, 105.0},
    {19, "買量", "120", 15, 0, 15, E_PriceVolumeItems, 120, 0},
    {20, "賣量", "80", 15, 0, 15, E_PriceVolumeItems, 80, 0},
    {21, "停板量", "0", 15, 0, 15, E_PriceVolumeItems, 0, 0},
    {22, "今定盤", "0", 15, 0, 15, E_PriceVolumeItems, 0, 0},
    {23, "昨定盤", "0", 15, 0, 15, E_PriceVolumeItems, 0, 0},
    {24, "狀態", "", 10, 0, 15, E_PriceVolumeItems, 0, 0},
    {25, "註記", "", 10, 0, 15, E_PriceVolumeItems, 0, 0},
    {26, "權值", "1{5}{0}", 15, 0, 15, E_PriceVolumeItems, 150, 1.5},
    {27, "市值億", "1234{5}{6}", 15, 0, 15, E_PriceVolumeItems, 123456, 1234.56},
    // The rate in single precision: 0.03f x 17000 x 1.5 truncates to 764.
    {28, "點數", "+7{6}{4}", 12, 0, 15, E_PriceVolumeItems, 764, 7.64},
    {29, "價差", "", 15, E_PriceVolumeItems, 15, E_PriceVolumeItems, 0, 0},
    {30, "未平倉", "0", 15, 0, 15, E_PriceVolumeItems, 0, 0},
    {31, "到期日", "", 15, 0, 15, E_PriceVolumeItems, 0, 0},
    {32, "標的股", "", 14, 0, 15, E_PriceVolumeItems, 0, 0},
    {33, "備註", "長抱", 15, 0, 15, E_PriceVolumeItems, 0, 0},
    {34, "今日均", "51{0}{0}", 12, 0, 15, E_PriceVolumeItems, 5100, 0},
    {35, "筆數", "800", 15, 0, 15, E_PriceVolumeItems, 800, 0},
    {36, "昨日均", "50{8}{0}", 15, 0, 15, E_PriceVolumeItems, 5080, 0},
    {37, "總金額", "987654", 15, 0, 15, E_PriceVolumeItems, 987654, 0},
    {38, "創今高", "4{0}{0}%", 12, 0, 15, E_PriceVolumeItems, 400, 0},
    {39, "破今低", "1{0}{0}%", 11, 0, 15, E_PriceVolumeItems, -100, 0},
    {40, "預估量", "15000", 15, 0, 15, E_PriceVolumeItems, 15000, 15000},
    {41, "估昨比", "150{0}{0}%", 15, 0, 15, E_PriceVolumeItems, 15000, 150.0},
    {46, "漲跌", "+0{7}{0}", 12, 0, 15, E_PriceVolumeItems, 70, 0},
    {47, "漲幅", "3{0}{0}%", 12, 0, 15, E_PriceVolumeItems, 137, 0},
    {73, "昨日量增率", "125{0}{0}%", 15, 0, 15, E_PriceVolumeItems, 12500, 125.0},
    {74, "次高", "0{9}{6}", 12, 0, 15, E_PriceVolumeItems, 961, 50.0 / 5200 * 100},
    {75, "次低", "4{0}{4}", 12, 0, 15, E_PriceVolumeItems, 4040, 200.0 / 4950 * 100},
    {113, "停總比", "", 15, E_PriceVolumeItems, 15, E_PriceVolumeItems, 0, 0},
    {114, "漲停板", "0", 15, 0, 15, E_PriceVolumeItems, 0, 0},
    {115, "備註2", "", 15, 0, 15, E_PriceVolumeItems, 0, 0},
    {132, "備註3", "", 15, 0, 15, E_PriceVolumeItems, 0, 0},
    {133, "備註4", "", 15, 0, 15, E_PriceVolumeItems, 0, 0},
    {134, "備註5", "", 15, 0, 15, E_PriceVolumeItems, 0, 0},
};

// Compares the text after escaping the small digits, then the kinds and colours. In the tables
// kind 0 goes with small colour numbers and kind 1 with full values such as 0x808000.
void vExpectCell(const T_CellInfo& c, const char* pszText, int32_t tc, int32_t tk, int32_t bc, int32_t bk) {
    EXPECT_EQ(sEsc(c.strData), pszText);
    EXPECT_EQ(c.iTextColorKind, tk);
    // Without a colour of its own the cell's colour member has no agreed value, so comparing it
    // would test nothing.
    if (tk != E_PriceVolumeItems) {
        EXPECT_EQ(c.iTextColor, tc);
    }
    EXPECT_EQ(c.iBackColorKind, bk);
    if (bk != E_PriceVolumeItems) {
        EXPECT_EQ(c.iBackColor, bc);
    }
}

TEST_F(PriceVolumeTest, GoldenCellsAndValuesOfEveryColumn) {
    for (const T_Golden& g : kGolden) {
        SCOPED_TRACE(g.iIndex);
        // A new column and a new row for each entry, so nothing a column remembers can carry over
        // to the next check.
        auto p = pColumn(g.iIndex);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->sTitle(), g.pszTitle);
        T_QuoteRow row = tRow();
        T_CellInfo c;
        p->vGetCellInfo(row, c);
        vExpectCell(c, g.pszText, g.iTextColor, g.iTextKind, g.iBackColor, g.iBackKind);
        EXPECT_EQ(p->iGetSortInt(row), g.iValue);
        // A tolerance is needed because some values, such as 50.0 / 5200 * 100, have no exact
        // binary form.
        EXPECT_NEAR(p->dGetSortDouble(row), g.dValue, 1e-4);
    }
    // These indices lie inside or at the ends of the gaps between the known columns, with -1 below
    // the range and 135 just past the last one. The factory must answer null and not some
    // neighbouring column.
    for (int32_t i : {42, 43, 44, 45, 48, 72, 76, 112, 116, 131, 135, -1}) EXPECT_EQ(pNewPriceVolumeItem(i), nullptr) << i;
}

TEST_F(PriceVolumeTest, SortTextsOfTheTextColumns) {
    T_QuoteRow row = tRow();
    EXPECT_EQ(pColumn(0)->sGetSortText(row), "台積電");
    EXPECT_EQ(pColumn(1)->sGetSortText(row), "2330");
    EXPECT_EQ(pColumn(33)->sGetSortText(row), "長抱");
    // A numeric column has no sort text; it is ordered by its numbers.
    EXPECT_EQ(pColumn(4)->sGetSortText(row), "");
}

// One departure from the fixture stock: the board, the changed fields and texts and the changed
// settings, followed by the expected cell and sort values.
struct T_Edge {
    const char* pszWhat;
    int32_t iIndex;
    int32_t iBoard;
    std::map<int32_t, int32_t> ints;
    std::map<int32_t, std::string> texts;
    // May be empty. It runs after the defaults and the hub are restored and before the column is
    // built.
    std::function<void()> fnSettings;
    // Null leaves the cell unchecked, so the case then tests the sort values alone.
    const char* pszText;
    int32_t iTextColor, iTextKind, iBackColor, iBackKind;
    int32_t iValue;
    double dValue;
};

TEST_F(PriceVolumeTest, EdgeCases) {
    // The lambdas in the table keep these references. They stay good through the resets because
    // TearDown assigns new values to the same global objects and does not replace them.
    auto& q = N_GUI::N_Controls::rQuoteCellSettings();
    auto& f = N_Quote::rQuoteFieldSettings();
    // Widths drop digits from the right: 12345 at total width 3 shows 12, and 999 shows nothing,
    // while the sort values keep the full number. The notes column packs two states into one sort
    // number, 1 and 3 giving 13. A bid of 999999999 times 100 does not fit an int32_t, so
    // 2147483647 is expected; the rate of 2000000000 over 1 ends at the same limit.
    const std::vector<T_Edge> cases = {
        {"last at limit up: yellow on red", 4, 0, {{6, 5500}}, {}, nullptr, "55{0}{0}", 14, 0, 4, 0, 550000, 55.0},
        {"last at limit down: yellow on light blue", 4, 0, {{6, 4500}}, {}, nullptr, "45{0}{0}", 14, 0, 9, 0, 450000, 45.0},
        {"market-order bid", 2, 0, {{4, 999999}}, {}, nullptr, "市價", 12, 0, 15, E_PriceVolumeItems, 99999900, 0},
        {"market-order ask sorts as -999999", 3, 0, {{5, 999999}}, {}, nullptr, "市價", 11, 0, 15, E_PriceVolumeItems, -999999, 0},
        {"futures bid 50", 2, 6, {{4, 50}}, {}, nullptr, "  M ", 12, 0, 15, E_PriceVolumeItems, 5000, 0},
        {"futures market bid in trial matching", 2, 7, {{4, 999999999}, {139, 1}}, {}, nullptr, " 市價 ", 12, 0, 15, E_PriceVolumeItems,
         2147483647, 0},
        {"stock bid 50 is a price (here under the limit down)", 2, 0, {{4, 50}}, {}, nullptr, "0{5}{0}", 14, 0, 9, 0, 5000,
         0},
        {"halted bid", 2, 0, {{133, 1}}, {}, nullptr, " Ｘ ", 10, 0, 15, E_PriceVolumeItems, 514500, 0},
        {"ask of a falling trend", 3, 0, {{132, 2}}, {}, nullptr, " ▼ ", 11, 0, 15, E_PriceVolumeItems, 515000, 0},
        {"trial matching last", 4, 0, {{139, 1}}, {}, nullptr, "#51{5}{0}", 12, 0, 15, E_PriceVolumeItems, 515000, 51.5},
        {"trend 3 outside trial matching", 4, 0, {{132, 3}}, {}, nullptr, " ★ ", 10, 0, 15, E_PriceVolumeItems, 515000, 51.5},
        {"change at the reference is empty", 5, 0, {{6, 5000}}, {}, nullptr, "", 15, E_PriceVolumeItems, 15, E_PriceVolumeItems, 0, 0},
        {"negative change keeps a zero-padded width", 5, 0, {{6, 4995}}, {}, nullptr, "-0{0}{5}", 11, 0, 15, E_PriceVolumeItems, -500, 0},
        {"emerging rate is against yesterday's average", 6, 5, {{128, 5000}, {12, 4000}}, {}, nullptr, "3{0}{0}%", 12, 0,
         15, E_PriceVolumeItems, 2875, 28.75},
        {"no percent mark", 6, 0, {}, {}, [&] { q.bPercentMark = false; }, "3{0}{0}", 12, 0, 15, E_PriceVolumeItems, 300, 3.0},
        {"no percent mark on a volume rate", 16, 0, {}, {}, [&] { q.bPercentMark = false; }, "123{4}{5}", 15, 0, 15, E_PriceVolumeItems,
         12345, 123.45},
        {"total width 3", 7, 0, {}, {}, [&] { f.iTotalVolWidth = 3; }, "12", 15, 0, 15, E_PriceVolumeItems, 12345, 12345},
        {"total width 3 below 1000", 7, 0, {{22, 999}}, {}, [&] { f.iTotalVolWidth = 3; }, "", 15, E_PriceVolumeItems, 15, E_PriceVolumeItems, 999, 999},
        {"total filter", 7, 0, {}, {}, [&] { f.bTotalVolFilter = true; f.fTotalVolThreshold = 20000; }, "", 15, E_PriceVolumeItems, 15, E_PriceVolumeItems,
         12345, 12345},
        {"guess width 1", 40, 0, {}, {}, [&] { f.iGuessVol = 1; }, "1500", 15, 0, 15, E_PriceVolumeItems, 15000, 15000},
        {"trade volume filter", 8, 0, {}, {}, [&] { q.bTradeVolFilter = true; q.iTradeVolThreshold = 20; }, "", 15, E_PriceVolumeItems, 15,
         E_PriceVolumeItems, 15, 15},
        {"trade volume of an in-trade", 8, 0, {{138, 0}}, {}, nullptr, "15", 11, 0, 15, E_PriceVolumeItems, 15, 15},
        {"limit-up flag, simple version", 114, 0, {{131, 0}}, {}, [&] { q.bBullIndexSimple = true; }, "", 15, E_PriceVolumeItems, 15, E_PriceVolumeItems, 0,
         0},
        {"limit-up flag on", 114, 0, {{131, 1}}, {}, [&] { q.bBullIndexSimple = true; }, "1", 15, 0, 15, E_PriceVolumeItems, 1, 1},
        {"no in volume: 10000 in red", 18, 0, {{24, 0}}, {}, nullptr, "10000{0}{0}%", 12, 0, 15, E_PriceVolumeItems, 1000000, 1000000.0},
        {"no out volume", 18, 0, {{25, 0}}, {}, nullptr, "0{0}{0}%", 11, 0, 15, E_PriceVolumeItems, 0, 0},
        {"emerging 4-byte name spread to 6", 0, 5, {}, {{0, "興櫃"}}, nullptr, "興  櫃", 15, 0, 15, E_PriceVolumeItems, 0, 0},
        {"emerging short name cut at its blank", 0, 5, {}, {{0, "AB CD"}}, nullptr, "AB", 15, 0, 15, E_PriceVolumeItems, 0, 0},
        {"emerging long name unchanged", 0, 5, {}, {{0, "興櫃公司"}}, nullptr, "興櫃公司", 15, 0, 15, E_PriceVolumeItems, 0, 0},
        {"OTC name colour", 0, 1, {}, {}, nullptr, "台積電", 10, 0, 15, E_PriceVolumeItems, 0, 0},
        {"closing delayed", 0, 0, {{134, 1}}, {}, nullptr, "台積電", 15, 0, 0x808000, 1, 0, 0},
        {"halted name", 0, 0, {{133, 1}}, {}, nullptr, "台積電", 0x8000FF, 1, 15, E_PriceVolumeItems, 0, 0},
        {"abnormal state 2", 0, 0, {{136, 2}}, {}, nullptr, "台積電", 13, 0, 15, E_PriceVolumeItems, 0, 0},
        {"warrant name: plain white", 0, 4, {{134, 1}}, {}, nullptr, "台積電", 15, 0, 15, E_PriceVolumeItems, 0, 0},
        {"both limit volumes 0 give an empty ratio", 113, 0, {}, {}, nullptr, "", 15, E_PriceVolumeItems, 15, E_PriceVolumeItems, 0, 0},
        {"limit-volume ratio", 113, 0, {{27, 500}}, {}, nullptr, "4{0}{5}", 15, 0, 15, E_PriceVolumeItems, 405, 500.0 * 100 / 12345},
        {"limit-volume ratio without total", 113, 0, {{27, 500}, {22, 0}}, {}, nullptr, "", 15, E_PriceVolumeItems, 15, E_PriceVolumeItems, 0, 0},
        {"limit volume falls back to the down volume", 21, 0, {{28, 70}}, {}, nullptr, "70", 15, 0, 15, E_PriceVolumeItems, 70, 0},
        {"secondary high in the first range", 74, 0, {{6, 1010005}, {8, 1000000}, {12, 1000000}},
         {}, [&] { q.bSecondaryHighFilter = true; q.adSecondary[0] = 0.1; q.adSecondary[1] = 1.0;
                   // The price is above the high by 10005 / 1000000 = 1.0005 %. In thousandths of
                   // a percent that truncates to 1000, which still falls in the range 0.1 to 1.0,
                   // so the cell is shown.
                   q.adSecondary[2] = 3.0; q.adSecondary[3] = 5.0; },
         "1{0}{0}", 12, 0, 15, E_PriceVolumeItems, -1000, -1.0005},
        {"secondary high past the band", 74, 0, {{6, 1010020}, {8, 1000000}, {12, 1000000}},
         {}, [&] { q.bSecondaryHighFilter = true; q.adSecondary[0] = 0.1; q.adSecondary[1] = 1.0;
                   // Here the distance is 1.002 %, or 1002 thousandths: beyond 1.0 and short of
                   // 3.0, so it lies between the two ranges. The cell is empty, yet the sort value
                   // stays.
                   q.adSecondary[2] = 3.0; q.adSecondary[3] = 5.0; },
         "", 15, E_PriceVolumeItems, 15, E_PriceVolumeItems, -1002, -1.002},
        {"secondary low width 0", 75, 0, {}, {}, [&] { f.iSecondaryLowWidth = 0; }, "4", 12, 0, 15, E_PriceVolumeItems, 4040,
         200.0 / 4950 * 100},
        {"state: delayed closing with a rising trend", 24, 0, {{132, 1}, {134, 1}},
         {{132, "趨漲"}, {134, "延收"}}, nullptr, "延收+趨漲", 10, 0, 15, E_PriceVolumeItems, 1010, 0},
        {"state: trial matching text wins", 24, 0, {{139, 1}, {135, 1}}, {{139, "試撮"}, {135, "延開"}}, nullptr, "延開",
         10, 0, 15, E_PriceVolumeItems, 10100, 0},
        {"notes", 25, 0, {{136, 3}, {137, 1}}, {{136, "異常"}, {137, "注意"}}, nullptr, "注意+異常", 10, 0, 15, E_PriceVolumeItems, 13, 0},
        {"market value width 2", 27, 0, {}, {}, [&] { f.iMarketWidth = 2; }, "12", 15, 0, 15, E_PriceVolumeItems, 123456, 1234.56},
        {"weight without market value", 26, 0, {{17, 0}}, {}, nullptr, "", 15, E_PriceVolumeItems, 15, E_PriceVolumeItems, 0, 1.5},
        {"points without the index reference", 28, 0, {}, {}, [&] { m_hub.rAdd(3, tIndex()).mInt[12] = 0; }, "", 15, E_PriceVolumeItems,
         15, E_PriceVolumeItems, 0, 0},
        {"all-zero commodity: no division", 17, 0, {{12, 0}, {8, 0}, {9, 0}}, {}, nullptr, "", 15, E_PriceVolumeItems, 15, E_PriceVolumeItems, 0, 0},
        {"zero yesterday volume", 41, 0, {{26, 0}}, {}, nullptr, "", 15, E_PriceVolumeItems, 15, E_PriceVolumeItems, 0, 0},
        {"zero volume rate divisor", 16, 0, {{26, 0}}, {}, nullptr, "", 15, E_PriceVolumeItems, 15, E_PriceVolumeItems, 0, 0},
        {"huge rate stays inside int", 16, 0, {{22, 2000000000}, {26, 1}}, {}, nullptr, nullptr, 15, 0, 15, E_PriceVolumeItems,
         2147483647, 2e11},
    };
    for (const T_Edge& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        // Clears the settings of the previous case. Without it a width or filter would leak into
        // every case that follows.
        TearDown();
        vSetStock(c.iBoard, c.ints, c.texts);
        // Put back each time because one case sets this reference to 0, and it must come before
        // fnSettings or it would undo that very case.
        m_hub.rAdd(3, tIndex()).mInt[12] = 1700000;
        if (c.fnSettings) c.fnSettings();
        auto p = pColumn(c.iIndex);
        ASSERT_TRUE(p);
        T_QuoteRow row = tRow();
        T_CellInfo cell;
        p->vGetCellInfo(row, cell);
        if (c.pszText) vExpectCell(cell, c.pszText, c.iTextColor, c.iTextKind, c.iBackColor, c.iBackKind);
        EXPECT_EQ(p->iGetSortInt(row), c.iValue);
        // The allowance grows with the value: about 0.0001 for a rate of 3.0 but 200000 for 2e11,
        // where a fixed 0.0001 would ask for nearly every bit of a double.
        EXPECT_NEAR(p->dGetSortDouble(row), c.dValue, std::abs(c.dValue) * 1e-6 + 1e-4);
    }
}

// Guards the link between a column and the fields it reads. A missing link leaves a stale cell on
// the screen; a needless one repaints cells that did not change.
TEST_F(PriceVolumeTest, ChangingOneFieldMarksOnlyTheCellsThatReadIt) {
    std::vector<std::unique_ptr<C_Field_Base>> columns;
    // 46 and 47 carry the titles of 5 and 6, so one grid never shows both.
    for (int32_t i = 0; i < 140; ++i)
        if (i != 46 && i != 47)
            if (auto p = pColumn(i)) columns.push_back(std::move(p));
    T_QuoteRow row = tRow();
    // The first pass records the present state and its result is ignored. The second must then
    // report nothing, or the later differences would prove nothing.
    for (auto& p : columns) p->bRefresh(row, 0);
    for (auto& p : columns) EXPECT_FALSE(p->bRefresh(row, 0)) << p->sTitle();
    // Relies on rAdd handing back the entry already stored for this key, so that field 26 is the
    // one difference in the stock.
    m_hub.rAdd(0, m_key).mInt[26] = 9000;   // 昨收量
    std::set<std::string> changed;
    for (auto& p : columns)
        if (p->bRefresh(row, 0)) changed.insert(p->sTitle());
    // Besides showing the field itself, three rates use it: 12345 / 9000, 15000 / 9000 and 9000 /
    // 8000. Titles are collected in a set, so two columns with one title would count as one.
    EXPECT_EQ(changed, (std::set<std::string>{"昨收量", "量增率", "估昨比", "昨日量增率"}));
}

// The name column compares the commodity's counter with the count kept in the row and stores the
// new one, so a change is reported once.
TEST_F(PriceVolumeTest, NameColumnReportsAChangedCommodityOnce) {
    N_Quote::C_Quote_Field::C_Item0 name;
    name.vDeclareData();
    T_QuoteRow row = tRow();
    // Any value that differs from the new row's count will do; 7 is then expected back in
    // m_iUpdateCount.
    m_hub.rAdd(0, m_key).iCounter = 7;
    EXPECT_TRUE(name.bIsRowUpdated(row));
    EXPECT_EQ(row.m_iUpdateCount, 7);
    EXPECT_FALSE(name.bIsRowUpdated(row));
    N_Quote::C_Quote_Field::C_Item4 last;
    // Set by hand, so this column's answer does not depend on the counter, which the name column
    // has already taken over.
    row.m_bChanged = true;
    EXPECT_TRUE(last.bIsRowUpdated(row));   // every other column reads the flag
    // A row without a commodity has no counter to compare, so the answer must be false.
    T_QuoteRow none;
    EXPECT_FALSE(name.bIsRowUpdated(none));
}

}  // namespace
