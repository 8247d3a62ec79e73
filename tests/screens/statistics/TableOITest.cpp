// The margin table's rows and views: the row's layout, the column texts and
// colours, the sort by a column, the presenters, the eight views' columns,
// titles and note lines.
#include "support/GuiTestScreen.h"
#include "support/StatTableFixture.h"

#include "display/DrawApi.h"
#include "gui/GridViewEntity.h"
#include "screens/statistics/TableOIViews.h"

#include <cstring>
#include <functional>
#include <memory>

using namespace stattest;
using N_GUI::N_Controls::C_GridView;
using N_GUI::N_Controls::T_CellInfo;
using N_GUI::N_Controls::T_GridColumn;
using namespace N_TableOI;

namespace {

// Fetches a cell by its item's name, the way a grid column does through its binding. A name that
// no item has leaves the cell as constructed, so a misspelt binding shows up as wrong text or
// colour.
T_CellInfo tCell(C_GridView::I_Data& list, const std::string& sBinding, int32_t iPosition) {
    T_CellInfo c;
    void* p = list.pGetRow(iPosition);
    for (C_GridView::I_Item* pItem : list.m_vItems)
        if (pItem->m_sName == sBinding) pItem->vGetCellInfo(p, &c, false);
    return c;
}

TEST(TableOIRow, ANewRowIsZeroAndTheDoublesLieAtTheirUnalignedOffsets) {
    T_OIRow r;
    // The layout is checked byte by byte because the offsets are fixed: the double at 143 ends at
    // 150 and the volume follows at 151.
    const auto* p = reinterpret_cast<const uint8_t*>(&r);
    for (size_t i = 0; i < sizeof r; ++i) ASSERT_EQ(p[i], 0) << i;
    T_OIRow::vPut(r.abDayTrade, 2.5);
    T_OIRow::vPut(r.abPrevBalance, -1.0);
    double d;
    // The doubles are copied out, since 143 is no multiple of eight and reading through a double
    // pointer there would be misaligned.
    std::memcpy(&d, p + 143, 8);
    EXPECT_EQ(d, 2.5);
    std::memcpy(&d, p + 90, 8);
    EXPECT_EQ(d, -1.0);
    r.lDayTradeVolume = 0x01020304;
    // The lowest byte comes first: 0x01020304 is stored as 4, 3, 2, 1.
    EXPECT_EQ(p[151], 4);
    EXPECT_EQ(p[154], 1);
}

TEST(TableOIRow, TheMarkTextLeavesOutEveryBlank) {
    T_OIRow r;
    std::memcpy(r.acMark, " $ O   ", 7);
    EXPECT_EQ(r.szMarkText(), "$O");
    std::memcpy(r.acMark, "       ", 7);
    EXPECT_EQ(r.szMarkText(), "");
}

TEST(TableOIRow, RatiosAreZeroWhenTheirDenominatorIs) {
    T_OIRow r;
    r.dwMoneyRemain = 500;
    r.dwStockRemain = 50;
    r.lMoneyBuy = 10;
    // With a zero divisor the rate is exactly 0, not infinity or a NaN, either of which would
    // upset the texts and the sorts.
    EXPECT_EQ(r.dMoneyRemainRate(), 0);  // limit 0
    EXPECT_EQ(r.dMoneyIncreaseRate(), 0);  // before 0
    EXPECT_EQ(r.dMoneyBuyRate(), 0);  // volume 0
    // The figures now give 500 / 1000 = 0.5, (500 - 400) / 400 = 0.25, 10 / 40 = 0.25 and 50 / 500
    // = 0.1.
    r.dwLimit = 1000;
    r.dwMoneyBefore = 400;
    r.dwTotalVolume = 40;
    EXPECT_DOUBLE_EQ(r.dMoneyRemainRate(), 0.5);
    EXPECT_DOUBLE_EQ(r.dMoneyIncreaseRate(), 0.25);
    EXPECT_DOUBLE_EQ(r.dMoneyBuyRate(), 0.25);
    EXPECT_DOUBLE_EQ(r.dStockOverMoney(), 0.1);
    // A fall is a signed difference of the two unsigned balances.
    r.dwMoneyBefore = 600;
    // Subtracted as 32-bit unsigned numbers, 500 - 600 would be 4294967196 and the rate over seven
    // million.
    EXPECT_DOUBLE_EQ(r.dMoneyIncreaseRate(), -100.0 / 600);
}

// Zero has a text of its own without decimals; other rates are multiplied by 100 and given two,
// with the sign kept.
TEST(TableOIRow, RateTexts) {
    EXPECT_EQ(sOIRateText(0), "0%");
    EXPECT_EQ(sOIRateText(0.12345), "12.35%");
    EXPECT_EQ(sOIRateText(-0.5), "-50.00%");
}

class TableOITest : public guitest::C_GuiScreenTest {
protected:
    void SetUp() override {
        C_GuiScreenTest::SetUp();
        // The name column looks up its text by code word, so the cells need these stocks. Here 1
        // is 台積電, 2 is 鴻海 and 3 is 台泥.
        vInstallNames({{0, 1, "2330", "台積電"}, {0, 2, "2317", "鴻海"}, {0, 3, "1101", "台泥"}});
    }
    void TearDown() override {
        vDropNames();
        C_GuiScreenTest::TearDown();
    }
    static T_OIRow tRow(uint16_t wCode) {
        T_OIRow r;
        r.wCode = wCode;
        std::memset(r.acMark, ' ', sizeof r.acMark);
        return r;
    }
};

struct T_CellCase {
    const char* pszName;
    // Changes a row that is otherwise zero with blank marks, so a case names just the fields its
    // column depends on.
    std::function<void(T_OIRow&)> fnSet;
    const char* pszBinding;
    const char* pszText;
    int iColor;
};

TEST_F(TableOITest, ColumnTextsAndColours) {
    // Changes are coloured 12 for a rise, 11 for a fall and 7 when flat, except that a flat 借券增減
    // has 15. Lending balances are cut to whole lots before they are subtracted: 7.9 and 7.2 both
    // become 7, so the change is 0. The balance of 3000000000 is above the signed 32-bit limit and
    // must not turn negative. Code 99 has no installed name and gives an empty text.
    const T_CellCase kCases[] = {
        {"margin fall", [](T_OIRow& r) { r.dwMoneyRemain = 88; r.dwMoneyBefore = 100; }, "資增", "-12", 11},
        {"margin rise", [](T_OIRow& r) { r.dwMoneyRemain = 105; r.dwMoneyBefore = 100; }, "資增", "5", 12},
        {"margin flat", [](T_OIRow& r) { r.dwMoneyRemain = 100; r.dwMoneyBefore = 100; }, "資增", "0", 7},
        {"borrow flat", [](T_OIRow& r) { T_OIRow::vPut(r.abBorrowRemain, 7.9); T_OIRow::vPut(r.abPrevBalance, 7.2); },
         "借券增減", "0", 15},
        {"borrow fall", [](T_OIRow& r) { T_OIRow::vPut(r.abBorrowRemain, 3); T_OIRow::vPut(r.abPrevBalance, 10); },
         "借券增減", "-7", 11},
        {"prev balance", [](T_OIRow& r) { T_OIRow::vPut(r.abPrevBalance, 1234.9); }, "前日餘額", "1234", 15},
        {"limit 0", [](T_OIRow& r) { r.dwMoneyRemain = 50; r.dwStockRemain = 5; }, "資餘率", "0%", 15},
        {"limit 0, short", [](T_OIRow& r) { r.dwStockRemain = 5; }, "券餘率", "0%", 15},
        {"before 0", [](T_OIRow& r) { r.dwMoneyRemain = 500; }, "資增率", "0%", 7},
        {"rate", [](T_OIRow& r) { r.lMoneyBuy = 12345; r.dwTotalVolume = 100000; }, "資買比率", "12.35%", 7},
        {"buy sum", [](T_OIRow& r) { r.lMoneyBuy = 3; r.lStockBuy = 4; }, "買進", "7", 15},
        {"unsigned count", [](T_OIRow& r) { r.dwMoneyRemain = 3000000000u; }, "資餘額", "3000000000", 15},
        {"day trade", [](T_OIRow& r) { T_OIRow::vPut(r.abDayTrade, 42.7); r.lDayTradeVolume = 100; }, "當沖量", "42", 7},
        {"day trade rate", [](T_OIRow& r) { T_OIRow::vPut(r.abDayTrade, 25); r.lDayTradeVolume = 100; }, "當沖率", "25.00%",
         7},
        {"volume is the day-trade total", [](T_OIRow& r) { r.dwTotalVolume = 9; r.lDayTradeVolume = 100; }, "成交量", "100",
         15},
        {"marks", [](T_OIRow& r) { std::memcpy(r.acMark, " $ O   ", 7); }, "狀態", "$O", 15},
        {"name", [](T_OIRow&) {}, "名稱", "  1 台積電", 14},
        {"no valid stock", [](T_OIRow& r) { r.wCode = 99; }, "名稱", "", 14},
    };
    for (const T_CellCase& c : kCases) {
        T_OIRow r = tRow(1);
        c.fnSet(r);
        C_DataOI d;
        d.vSetData(&r, 1, 0);
        const T_CellInfo cell = tCell(d, c.pszBinding, 0);
        EXPECT_EQ(cell.strData, c.pszText) << c.pszName;
        EXPECT_EQ(cell.iTextColor, c.iColor) << c.pszName;
    }
}

TEST_F(TableOITest, TheRowSourceHasTheThirtyEightColumnsAndThePresentersTheirOwn) {
    C_DataOI d;
    ASSERT_EQ(d.m_vItems.size(), 38u);
    EXPECT_EQ(d.m_vItems.front()->m_sName, "名稱");
    EXPECT_EQ(d.m_vItems.back()->m_sName, "券賣限額");
    T_OIRow a[3] = {tRow(1), tRow(2), tRow(3)};
    d.vSetData(a, 3, 0);
    // The presenters read through the source they are attached to and hold none of its rows, so d
    // must outlive them. Each has its own item objects, which is why the first items are compared
    // by address.
    C_DataOIOne one;
    C_DataOITwo two;
    one.vAttachData(&d);
    two.vAttachData(&d);
    ASSERT_EQ(two.m_vItems.size(), 38u);
    EXPECT_NE(two.m_vItems[0], d.m_vItems[0]);
    EXPECT_EQ(one.iGetRowCount(), 3);
    EXPECT_EQ(one.pGetRow(0), &a[0]);
    // The second presenter runs from the end: with three rows its position 0 is row 2 and its
    // position 2 is row 0. A position past the end gives null.
    EXPECT_EQ(two.pGetRow(0), &a[2]);
    EXPECT_EQ(two.pGetRow(2), &a[0]);
    EXPECT_EQ(two.pGetRow(3), nullptr);
    // A negative count is reported as no rows, so a loop over the rows does not start.
    d.m_nCount = -1;
    EXPECT_EQ(d.iGetRowCount(), 0);
}

TEST_F(TableOITest, SortsPutTheGreatestFirstAndTheNameColumnNumbersByPosition) {
    T_OIRow a[3] = {tRow(1), tRow(2), tRow(3)};
    a[0].lMoneyBuy = 10;
    a[1].lMoneyBuy = 30;
    a[2].lMoneyBuy = 20;
    C_TableRemainLimit v;
    v.vSetData(a, 3, 0);
    EXPECT_TRUE(v.m_tData.m_vSortIndex.empty());  // natural order
    v.vSortByColumn("資買");
    // The index lists row numbers in display order and leaves the rows where they are: 30 is in
    // row 1, 20 in row 2 and 10 in row 0. An empty index means the rows' own order.
    EXPECT_EQ(v.m_tData.m_vSortIndex, (std::vector<int32_t>{1, 2, 0}));
    EXPECT_EQ(v.m_sSortColumn, "資買");
    // The number before the name is the display position plus one, not the code word: row 1 comes
    // first and is numbered 1.
    EXPECT_EQ(tCell(v.m_tShown, "名稱", 0).strData, "  1 鴻海");
    EXPECT_EQ(tCell(v.m_tShown, "名稱", 2).strData, "  3 台積電");
    // Choosing the name column does not sort by text; it clears the index and so restores the
    // natural order.
    v.vSortByColumn("名稱");
    EXPECT_TRUE(v.m_tData.m_vSortIndex.empty());
    EXPECT_EQ(tCell(v.m_tShown, "名稱", 0).strData, "  1 台積電");
}

TEST_F(TableOITest, TheMarkSortPutsGreaterTextsFirstAndUnmarkedRowsLast) {
    const char* const kMarks[] = {"       ", "$      ", "O      ", "X      ", "$O     "};
    T_OIRow a[5];
    for (int i = 0; i < 5; ++i) {
        a[i] = tRow(1);
        std::memcpy(a[i].acMark, kMarks[i], 7);
    }
    C_TableBuyVolume v;
    v.vSetData(a, 5, 0);
    v.vSortByColumn("狀態");
    // The texts compare by character code: X is above O, and O is above the dollar sign. $O starts
    // like $ but is longer, so it ranks just above it, and the empty text comes last.
    EXPECT_EQ(v.m_tData.m_vSortIndex, (std::vector<int32_t>{3, 2, 4, 1, 0}));
}

TEST_F(TableOITest, TheBorrowAndDayTradeViewsOpenWithTheirSorts) {
    T_OIRow a[3] = {tRow(1), tRow(2), tRow(3)};
    T_OIRow::vPut(a[0].abBorrowRemain, 5);
    T_OIRow::vPut(a[1].abBorrowRemain, 50);
    T_OIRow::vPut(a[1].abPrevBalance, 60);  // -10
    T_OIRow::vPut(a[2].abBorrowRemain, 8);
    // pMakeView returns a new object that the caller owns, hence the unique_ptr. The changes are 5
    // - 0 = 5, 50 - 60 = -10 and 8 - 0 = 8, which gives the order 2, 0, 1.
    std::unique_ptr<C_TableOI> p(C_TableOI::pMakeView(7));
    p->vSetData(a, 3, 0);
    EXPECT_EQ(p->m_sSortColumn, "借券增減");
    EXPECT_EQ(p->m_tData.m_vSortIndex, (std::vector<int32_t>{2, 0, 1}));

    // 總量 0 gives the key 0, below any day trade.
    T_OIRow::vPut(a[0].abDayTrade, 500);
    T_OIRow::vPut(a[1].abDayTrade, 10);
    a[1].lDayTradeVolume = 100;
    T_OIRow::vPut(a[2].abDayTrade, 30);
    a[2].lDayTradeVolume = 100;
    p.reset(C_TableOI::pMakeView(6));
    p->vSetData(a, 3, 0);
    EXPECT_EQ(p->m_sSortColumn, "當沖率");
    // Row 2 has 30 / 100, row 1 has 10 / 100, and row 0 has 500 over a volume of 0, which counts
    // as 0 and goes last in spite of its size.
    EXPECT_EQ(p->m_tData.m_vSortIndex, (std::vector<int32_t>{2, 1, 0}));
    for (int i : {0, 1, 2, 3, 4, 5}) {
        p.reset(C_TableOI::pMakeView(i));
        p->vSetData(a, 3, 0);
        EXPECT_TRUE(p->m_tData.m_vSortIndex.empty()) << i;
    }
    // Views run from 0 to 7; a number past them gives null instead of a default view.
    EXPECT_EQ(C_TableOI::pMakeView(8), nullptr);
}

struct T_ViewCase {
    int iView;
    // The count leaves out the leader column, which the grid keeps apart from its column list.
    size_t uColumns;
    T_GridColumn tFirst, tLast;
};

T_GridColumn tCol(const char* h, const char* b, int w) {
    T_GridColumn c;
    c.vSet(h, b, w, 1);
    return c;
}

TEST_F(TableOITest, TheViewsColumnsAndTitles) {
    // The fixture's screen is replaced first, because the width of the name column depends on the
    // resolution class: 20 at class 5, and 12 in the small-screen test at class 4.
    vDropScreen();
    vMakeScreen("1280x1024", true);
    ASSERT_EQ(iGetResolutionClass(), 5);
    const T_ViewCase kCases[] = {
        {0, 8, tCol("   資買", "資買", 7), tCol("    狀  態", "狀態", 10)},
        {1, 8, tCol("   資賣", "資賣", 7), tCol("    狀  態", "狀態", 10)},
        {2, 8, tCol("    資餘額", "資餘額", 10), tCol("   券增", "券增", 7)},
        {3, 6, tCol(" 資餘額", "資餘額", 7), tCol("    增  率", "券增率", 10)},
        {4, 9, tCol("   資買", "資買", 7), tCol(" 券資比", "券資比", 7)},
        {5, 10, tCol("   資買", "資買", 7), tCol("   券增", "券增", 7)},
        {6, 10, tCol("  當沖量", "當沖量", 8), tCol(" 券資比", "券資比", 7)},
        {7, 10, tCol("前日餘額", "前日餘額", 8), tCol("融資增減", "資增", 8)},
    };
    static const char* const kNames[] = {"買進/成交量", "賣出/成交量", "餘額/限額", "增額/餘額",
                                         "券賣/資買",   "統計總表",   "當沖分析",  "借券統計"};
    for (const T_ViewCase& c : kCases) {
        std::unique_ptr<C_TableOI> p(C_TableOI::pMakeView(c.iView));
        C_GridView g;
        p->vSetColumns(g);
        const std::vector<T_GridColumn>& v = *g.pGetColumns();
        ASSERT_EQ(v.size(), c.uColumns) << c.iView;
        // Compares the first and last column with the expected ones. Header and binding are
        // checked separately, since they can differ: 融資增減 is bound to 資增.
        for (const auto& [a, b] : {std::pair{v.front(), c.tFirst}, std::pair{v.back(), c.tLast}}) {
            EXPECT_EQ(a.HeaderText, b.HeaderText) << c.iView;
            EXPECT_EQ(a.DataBinding, b.DataBinding) << c.iView;
            EXPECT_EQ(a.WidthByAsciiNumber, b.WidthByAsciiNumber) << c.iView;
            EXPECT_EQ(a.HorizontalStyle, 1);
        }
        EXPECT_TRUE(g.m_pEntity->m_tState.bUseLeaderColumn);
        EXPECT_EQ(g.m_pEntity->m_tLeaderColumn.DataBinding, "名稱");
        EXPECT_EQ(g.m_pEntity->m_tLeaderColumn.WidthByAsciiNumber, 20);
        EXPECT_EQ(g.m_pEntity->m_tLeaderColumn.HeaderText, "    股            名");
        // The last argument picks the market, and bSetTitle takes its prefix from it, so the data
        // must be set first even without rows: 0 is 上市, 1 is 櫃檯, and 2 is refused.
        p->vSetData(nullptr, 0, 0);
        ASSERT_TRUE(p->bSetTitle(17284, 17288));
        EXPECT_EQ(p->m_sTitle, std::string("上市-融資融券 ") + kNames[c.iView]);
        // Day numbers count from 1970-01-01 and years are shown less 1911: 17284 is 2017-04-28,
        // hence 106-0428.
        EXPECT_EQ(p->m_sDateRange, "106-0428 至 106-0502");
        p->vSetData(nullptr, 0, 1);
        ASSERT_TRUE(p->bSetTitle(17284, 17288));
        EXPECT_EQ(p->m_sTitle, std::string("櫃檯-融資融券 ") + kNames[c.iView]);
        p->vSetData(nullptr, 0, 2);
        EXPECT_FALSE(p->bSetTitle(17284, 17288));
    }
    // A few middle columns of the borrowing view, where headers and bindings differ most.
    C_TableBorrowStock b;
    C_GridView g;
    b.vSetColumns(g);
    const std::vector<T_GridColumn>& v = *g.pGetColumns();
    EXPECT_EQ(v[1].DataBinding, "借券賣出");
    EXPECT_EQ(v[2].DataBinding, "借券歸還");
    EXPECT_EQ(v[6].HeaderText, "融券餘額");
    EXPECT_EQ(v[7].DataBinding, "券增");
}

TEST_F(TableOITest, OnASmallScreenTheNameColumnIsTwelveWide) {
    vDropScreen();
    vMakeScreen("1024x768", true);
    ASSERT_EQ(iGetResolutionClass(), 4);
    C_TableTotal v;
    C_GridView g;
    v.vSetColumns(g);
    EXPECT_EQ(g.m_pEntity->m_tLeaderColumn.WidthByAsciiNumber, 12);
    EXPECT_EQ(g.m_pEntity->m_tLeaderColumn.HeaderText, "    股  名");
}

TEST_F(TableOITest, TheNoteSwitchCyclesTheNotes) {
    C_TableBorrowStock b;
    // Sets the switch's place on the screen, which bOnClick compares the mouse position with, so
    // it must run before the click.
    b.vPlaceExtras();
    EXPECT_EQ(b.vNoteEntries().front().first, "A");
    // Nine steps bring the notes from A to E, the last set; the click then takes the same step as
    // vNextNotes and wraps round to A.
    for (int i = 0; i < 9; ++i) b.vNextNotes();
    EXPECT_EQ(b.vNoteEntries().front(), (std::pair<std::string, std::string>{"E", "融資增減 =融資餘額 -前一日(期)融券餘額"}));
    // The eleventh press, here a click on the switch.
    EXPECT_TRUE(b.bOnClick(b.m_iSwitchX + 1, b.m_iSwitchY + 1));
    EXPECT_EQ(b.vNoteEntries().size(), 1u);
    EXPECT_EQ(b.vNoteEntries().front().first, "A");
    // One pixel to the left of the switch is a miss, and the click is reported as not handled.
    EXPECT_FALSE(b.bOnClick(b.m_iSwitchX - 1, b.m_iSwitchY + 1));

    C_TableBuyVolume v;
    // This view has two sets, of five and four notes, so the second step is already back at the
    // first.
    EXPECT_EQ(v.vNoteEntries().size(), 5u);
    EXPECT_EQ(v.vNoteEntries()[3].second, "停止融券");
    v.vNextNotes();
    EXPECT_EQ(v.vNoteEntries().size(), 4u);
    EXPECT_EQ(v.vNoteEntries()[0].first, "*");
    v.vNextNotes();
    EXPECT_EQ(v.vNoteEntries().size(), 5u);
}

TEST_F(TableOITest, TheNoteSwitchLightsUnderTheMouse) {
    C_TableSellVolume v;
    v.vPlaceExtras();
    // The switch is 24 * 9 / 2 = 108 wide and starts 109 pixels before the screen's width, so it
    // ends one pixel short of the right edge.
    EXPECT_EQ(v.m_iSwitchX, iGetScreenWidth() - 1 - 24 * 9 / 2);
    EXPECT_EQ(v.m_iSwitchW, 108);
    v.vOnMouseMove(v.m_iSwitchX + 2, v.m_iSwitchY + 2);
    EXPECT_EQ(v.m_iSwitchColor, 12);
    // Moving off the switch must restore colour 2; the point 5, 5 is near the opposite corner,
    // well away from it.
    v.vOnMouseMove(5, 5);
    EXPECT_EQ(v.m_iSwitchColor, 2);
}

}  // namespace
