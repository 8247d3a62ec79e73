// The tick detail table of the board's tick panel over a kernel in memory
// on a headless screen: its pages as ticks arrive (the last page followed,
// a paged-back view left alone, a page past the last row taken back), the
// empty and invalid states, and the cells of its five columns.
#include "screening/board/FS2DetailTable.h"
#include "screening/board/FS2CommodityData.h"

#include "support/GuiTestScreen.h"
#include "support/FakeNameDirectory.h"
#include "support/FakeBoardKernel.h"
#include "foundation/KeyCode.h"
#include "gui/GridViewEntity.h"
#include "kernel/Commodity.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace N_FS2MixQuo;
using boardtest::sCompact;
using boardtest::tBoardKey;
using N_GUI::N_Controls::GRID_NO_COLOR;
using N_GUI::N_Controls::T_CellInfo;

// Ctrl+End as one key code: the modifier and the key are ORed together, the same form the tests
// use for Ctrl+Home.
constexpr int32_t kCtrlEnd = KEY_CTRL | KEY_END;

class FS2DetailTableTest : public guitest::C_GuiScreenTest {
protected:
    void SetUp() override {
        guitest::C_GuiScreenTest::SetUp();
        // The manager gets the address of m_kernel and the program-wide lookup gets the address of
        // m_manager, both members of this fixture. TearDown takes the lookup back before these
        // members are destroyed.
        m_manager.vAdd(&m_kernel);
        N_ApKernel::vSetLookupManager(&m_manager);
        m_dir.vAdd(0, 2330, "2330", "台積電", 2);
        m_dir.vAdd(3, 1, "TXF", "台指期", 0);
        // Prices are whole numbers scaled by the record's decimals: with two decimals 50000 is
        // 500.00, and the limits are 550.00 and 450.00. The futures record has none, so 17000 is
        // the price itself.
        rRec(0, 2330, "2330").m = {{"小數位數", 2}, {"參考價", 50000}, {"漲停價", 55000}, {"跌停價", 45000},
                                   {"總成交量", 4321}};
        rRec(3, 1, "TXF").m = {{"小數位數", 0}, {"參考價", 17000}};
        m_pStock = std::make_unique<C_Commodity>(tBoardKey(0, 2330));
        m_pFutures = std::make_unique<C_Commodity>(tBoardKey(3, 1));
    }
    void TearDown() override {
        N_ApKernel::vSetLookupManager(nullptr);
        guitest::C_GuiScreenTest::TearDown();
    }
    // The first use of a key creates its record, which is how SetUp makes both. With no code
    // given, the name and code set earlier stay as they are.
    boardtest::T_BoardRec& rRec(uint16_t wKind, uint16_t wCode, const char* pszCode = "") {
        boardtest::T_BoardRec& r = m_kernel.m_mRecs[tBoardKey(wKind, wCode)];
        if (*pszCode) r.sCode = r.sName = pszCode;
        return r;
    }
    // Appends n ticks one second apart. The time comes from the number of ticks already there, so
    // repeated calls go on in order: after 30 ticks the next one is stamped 1767001530.
    void vAddTicks(int n) {
        auto& v = rRec(0, 2330).vTicks;
        for (int i = 0; i < n; ++i) {
            const int32_t t = 1767001500 + static_cast<int32_t>(v.size());
            v.push_back({{"時間", t}, {"委買價", 50000}, {"委賣價", 50100}, {"成交價", 50100}, {"成交量", 1}});
        }
        // The change flag is raised even for n = 0, when no tick was added.
        rRec(0, 2330).bTicksChanged = true;
    }
    // Lays the table out at the first height that gives ten rows a page.
    void vLayTenRows(C_FS2DetailTable& t) {
        // The grid is drawn at each height before its visible row count is read. The table keeps
        // the first height that fits, so a page is ten rows whatever the font needs. FAIL returns
        // from this helper alone, and the calling test goes on at the last height tried.
        for (int h = 60; h < 800; ++h) {
            t.vSetRect(10, 10, 400, h);
            t.rGrid().vDraw();
            if (t.rGrid().m_pEntity->iGetAttribute("資料顯示數量") == 10) return;
        }
        FAIL() << "no height gives ten rows";
    }
    void vKey(C_FS2DetailTable& t, int32_t iCode) {
        N_GUI::T_GuiEvent e = guitest::tKey(iCode);
        t.vOnKey(&e);
    }
    // Reads one cell straight from its column item, without a grid. The background kind starts at
    // -1, so a 0 found afterwards was written by the item. The item name has to exist, since the
    // result of pFindItem is used unchecked.
    static T_CellInfo tCell(C_DetailDataProcess& r, const char* pszItem, int iRow) {
        T_CellInfo c;
        c.iBackColorKind = -1;
        r.pFindItem(pszItem)->vGetCellInfo(r.pGetRow(iRow), &c, false);
        return c;
    }

    // Destruction runs backwards through these members: the commodities go first, then the
    // manager, and the kernel it points to after that.
    C_FakeNameDirectory m_dir;
    boardtest::C_BoardKernel m_kernel;
    boardtest::C_BoardManager m_manager;
    std::unique_ptr<C_Commodity> m_pStock, m_pFutures;
};

TEST_F(FS2DetailTableTest, PagesOfTheDrawnTable) {
    struct T_Case {
        int iTicks;
        int32_t iPages, iFirstShown;
        const char* pszLabel;
    };
    // With ten rows a page, 25 ticks make three pages and the last one starts at row 20; 31 make
    // four, starting at row 30. No ticks count as zero pages, yet the label still reads 1/1.
    const T_Case kCases[] = {
        {0, 0, 0, "1/1"},
        {7, 1, 0, "1/1"},
        {25, 3, 20, "3/3"},
        {30, 3, 20, "3/3"},  // a C_END past the last row is taken back a page
        {31, 4, 30, "4/4"},
    };
    for (const T_Case& c : kCases) {
        // Clearing first makes the row count exactly that of the case and starts the tick times
        // over, because vAddTicks derives them from the size.
        rRec(0, 2330).vTicks.clear();
        vAddTicks(c.iTicks);
        // Data and table are new for each case, so no page position is carried over from the one
        // before.
        C_FS2CommodityData d;
        ASSERT_TRUE(d.bBind(m_pStock.get()));
        C_FS2DetailTable t;
        t.vSetCommodityData(&d);
        vLayTenRows(t);
        t.vDraw();
        EXPECT_EQ(t.iPageCount(), c.iPages) << c.iTicks;
        EXPECT_EQ(t.iFirstShown(), c.iFirstShown) << c.iTicks;
        EXPECT_EQ(t.sPageText(), c.pszLabel) << c.iTicks;
        // The total comes from the record's own field and not from adding up ticks: 25 ticks of
        // volume 1 would give 25.
        EXPECT_EQ(t.sTotalText(), "總量：4321");
    }
}

TEST_F(FS2DetailTableTest, FollowsNewTicksOnlyOnTheLastPage) {
    vAddTicks(30);
    C_FS2CommodityData d;
    ASSERT_TRUE(d.bBind(m_pStock.get()));
    C_FS2DetailTable t;
    t.vSetCommodityData(&d);
    vLayTenRows(t);
    t.vDraw();
    ASSERT_EQ(t.sPageText(), "3/3");
    t.vRefresh();  // nothing new: nothing moves
    EXPECT_EQ(t.sPageText(), "3/3");
    // The 31st tick opens a fourth page. The view stood on the last page, so it moves on to row
    // 30.
    vAddTicks(1);
    t.vRefresh();
    EXPECT_EQ(t.iFirstShown(), 30);
    EXPECT_EQ(t.sPageText(), "4/4");

    vKey(t, KEY_CTRL | KEY_HOME);
    EXPECT_EQ(t.sPageText(), "1/4");
    // 31 + 15 = 46 rows make five pages. The view was taken to the first page, so the page count
    // in the label grows while row 0 stays on top.
    vAddTicks(15);
    t.vRefresh();
    EXPECT_EQ(t.iFirstShown(), 0);
    EXPECT_EQ(t.sPageText(), "1/5");
    vKey(t, kCtrlEnd);
    EXPECT_EQ(t.sPageText(), "5/5");
}

TEST_F(FS2DetailTableTest, WithoutValidDataTheTableIsEmpty) {
    C_FS2DetailTable t;
    vLayTenRows(t);
    t.vDraw();
    EXPECT_EQ(t.sPageText(), "1/1");
    EXPECT_EQ(t.sTotalText(), "總量：0");
    EXPECT_EQ(t.iPageCount(), 0);
    // A refresh without a data object has to cope with the null pointer and leave zero rows.
    t.vRefresh();
    EXPECT_EQ(t.rRows().iGetRowCount(), 0);
    EXPECT_EQ(t.rRows().pGetRow(0), nullptr);

    // The second empty state: the data pointer is set now, but bBind was not called on the object
    // behind it.
    C_FS2CommodityData d;  // never bound: not valid
    t.vSetCommodityData(&d);
    t.vDraw();
    EXPECT_EQ(t.sPageText(), "1/1");
    EXPECT_EQ(t.rRows().pGetRow(0), nullptr);
}

TEST_F(FS2DetailTableTest, TooSmallForARowCountsOnePerPage) {
    vAddTicks(3);
    C_FS2CommodityData d;
    ASSERT_TRUE(d.bBind(m_pStock.get()));
    C_FS2DetailTable t;
    t.vSetCommodityData(&d);
    // Four pixels of height stand for a table with no room for a row. The checks are lower bounds,
    // so they do not depend on the font, and a count of at least one keeps the page division
    // defined.
    t.vSetRect(0, 0, 40, 4);
    t.vDraw();
    t.vRefresh();
    EXPECT_GE(t.iRowsPerPage(), 1);
    EXPECT_GE(t.iPageCount(), 1);
}

TEST_F(FS2DetailTableTest, CellsOfTheFiveColumns) {
    struct T_Case {
        const char* pszWhat;
        bool bFutures;
        const char* pszItem;
        std::map<std::string, int32_t> mTick;
        std::string sText;
        int32_t iFore, iBack, iBackKind;
    };
    // 1767001530 is 09:45:30 on the UTC clock; a stock shows it eight hours earlier.
    const T_Case kCases[] = {
        {"time", false, "時間", {{"時間", 1767001530}}, "01:45:30", 15, 0, 0},
        {"futures time", true, "時間", {{"時間", 1767001530}}, "09:45:30", 15, 0, 0},
        {"no time", false, "時間", {}, "00:00:00", 14, 0, 0},
        {"market bid", false, "委買價", {{"委買價", 999999}}, "市價", 11, 0, GRID_NO_COLOR},
        {"market ask", false, "委賣價", {{"委賣價", 999999}}, "市價", 11, 0, GRID_NO_COLOR},
        {"no bid", false, "委買價", {}, "", 0, 0, 0},
        {"bid", false, "委買價", {{"委買價", 50500}}, sCompact("505", {0, 0}), 12, 0, 0},
        {"trade at limit up", false, "成交價", {{"成交價", 55000}}, sCompact("550", {0, 0}), 14, 12, 0},
        {"no trade", false, "成交價", {}, "", 0, 0, 0},
        {"stock volume at mid", false, "成交量", {{"委買價", 100}, {"委賣價", 102}, {"成交價", 101}, {"成交量", 5}},
         "5", 12, 0, 0},
        {"stock volume below mid", false, "成交量",
         {{"委買價", 100}, {"委賣價", 102}, {"成交價", 100}, {"成交量", 5}}, "5", 11, 0, 0},
        {"stock volume in full", false, "成交量", {{"成交價", 100}, {"成交量", 123456}}, "123456", 12, 0, 0},
        {"futures volume above bid", true, "成交量",
         {{"委買價", 100}, {"委賣價", 102}, {"成交價", 101}, {"成交量", 5}}, "5", 12, 0, 0},
        {"futures volume at bid", true, "成交量",
         {{"委買價", 100}, {"委賣價", 102}, {"成交價", 100}, {"成交量", 5}}, "5", 11, 0, 0},
        {"futures without bid or ask", true, "成交量", {{"成交價", 100}, {"成交量", 5}}, "5", 15, 0, 0},
        {"no volume", false, "成交量", {{"成交價", 100}}, "", 0, 0, 0},
    };
    for (const T_Case& c : kCases) {
        boardtest::T_BoardRec& r = c.bFutures ? rRec(3, 1) : rRec(0, 2330);
        // The single tick replaces those of the case before. The data object bound next is new, so
        // no change flag is raised here.
        r.vTicks = {c.mTick};
        C_FS2CommodityData d;
        ASSERT_TRUE(d.bBind(c.bFutures ? m_pFutures.get() : m_pStock.get()));
        C_DetailDataProcess rows;
        // The row source needs just the data pointer; no table or grid takes part in this test.
        rows.m_pData = &d;
        ASSERT_EQ(rows.iGetRowCount(), 1) << c.pszWhat;
        const T_CellInfo t = tCell(rows, c.pszItem, 0);
        EXPECT_EQ(t.strData, c.sText) << c.pszWhat;
        EXPECT_EQ(t.iTextColor, c.iFore) << c.pszWhat;
        EXPECT_EQ(t.iBackColor, c.iBack) << c.pszWhat;
        EXPECT_EQ(t.iBackColorKind, c.iBackKind) << c.pszWhat;
        EXPECT_FALSE(rows.pFindItem(c.pszItem)->bIsChanged(rows.pGetRow(0), 0)) << c.pszWhat;
        // Row 1 is one past the single tick, and a row past the end is answered with null.
        EXPECT_EQ(rows.pGetRow(1), nullptr);
    }
}

}  // namespace
