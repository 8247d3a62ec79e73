// The fundamentals table screen on a headless 1024 x 768 screen over the
// test quote server's database: the refresh rule over a wrapping tick, the
// keys' results, the column keys (also on a grid scrolled right), the
// re-sort, and the layout kept in BasicTable.set.
#include "fundamentals/BasTableScreen.h"

#include "../gui/GuiTestScreen.h"

#include "decode/OldKindCount.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "display/KeyCode.h"
#include "foundation/CppSQLite3Table.h"
#include "foundation/StockInfoKeys.h"
#include "fundamentals/BasTableData.h"
#include "fundamentals/BasTableEntry.h"
#include "fundamentals/BrieflyResultSql.h"
#include "gui/GridViewEntity.h"
#include "markets/stock/StockNameDirectoryView.h"
#include "platform/WinPath.h"
#include "quoteserver/MarketData.h"
#include "shell/ShellState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace N_TableBAS;
using N_GUI::N_Controls::C_GridViewEntity;
using N_GUI::N_Controls::T_GridColumn;

// Checks the rules of the fundamentals screen, first as plain functions and then through a live
// C_TableBAS. The refresh rule and the mapping of kinds to codes need no data. The other tests
// share a fixture that gives each of them a new data root with a name table, a database and built
// summaries, so no saved layout is carried from one test to the next. They start a table with
// bStart, send keys through iOnKey, and read the outcome from the returned result, the next code
// and the grid's column list.
TEST(BasRefreshRule, TwoSecondsOverAWrappingTick) {
    struct T_Case {
        uint32_t dwNow, dwLast, dwNext;
        bool bDue;
    };
    // Armed at 0xFFFFF000 the deadline stays below 2^32; the tick itself
    // then wraps past it. Armed at 0xFFFFFC00 the deadline wraps to 0x3D0.
    const uint32_t L = 0xFFFFF000u, N = L + 2000u, W = 0xFFFFFC00u, WN = W + 2000u;
    // The refresh is due only past the deadline: with 3000 as the deadline, 3000 is too early and
    // 3001 is due. Comparing dwNow with dwNext alone fails near the wrap. At tick 5 the deadline N
    // = 0xFFFFF7D0 looks far ahead, though 5 - L = 4101 ticks have passed. At W + 100 the deadline
    // 0x3D0 looks long gone, though 100 ticks have passed.
    const T_Case cases[] = {
        {1000, 1000, 3000, false}, {3000, 1000, 3000, false}, {3001, 1000, 3000, true},
        {L + 10, L, N, false},     {N, L, N, false},          {N + 1, L, N, true},
        {5, L, N, true},           {W + 100, W, WN, false},   {0x100, W, WN, false},
        {WN, W, WN, false},        {WN + 1, W, WN, true},
    };
    for (const T_Case& c : cases)
        EXPECT_EQ(c.bDue, bBasRefreshDue(c.dwNow, c.dwLast, c.dwNext)) << c.dwNow << " " << c.dwLast << " " << c.dwNext;
}

// Kinds 18 and 21 both lie 267 below their codes, but 16 gives 289 and not 283. The neighbours 17
// and 22 must give 0; by that same distance 22 would wrongly land on 289.
TEST(BasTableKinds, KindsToScreenCodes) {
    EXPECT_EQ(289, iBasTableCodeOfKind(16));
    EXPECT_EQ(285, iBasTableCodeOfKind(18));
    EXPECT_EQ(288, iBasTableCodeOfKind(21));
    EXPECT_EQ(0, iBasTableCodeOfKind(17));
    EXPECT_EQ(0, iBasTableCodeOfKind(22));
}

class BasTableScreenTest : public guitest::C_GuiScreenTest {
protected:
    void SetUp() override {
        vMakeScreen("1024x768", true);
        char sz[] = "/tmp/tq-basscr-XXXXXX";
        // mkdtemp writes the final name over the X places, so sz has to be a writable array and
        // not a pointer to a literal.
        ASSERT_NE(nullptr, ::mkdtemp(sz));
        m_sRoot = sz;
        N_Platform::vSetDataRoot(m_sRoot);
        // This is a global. While it is 1 the settings are not written, and the test that expects
        // its column changes to be kept would fail.
        g_tCycle.byLayoutReload = 0;
        const N_QuoteServer::C_MarketData market(7);
        const std::vector<uint8_t> v = market.vNameTable();
        auto p = std::make_unique<C_StockNameTable>();
        ASSERT_TRUE(p->bLoadImage(v.data(), static_cast<int64_t>(v.size()), 8));
        for (const T_KindRange& k : p->aKinds())
            if (k.iKind >= 0 && k.iKind <= 7) vSetOldKindCount(k.iKind, k.iCount);
        vInstallStockNameTable(p.release());
        // The name table is installed before the directory view that goes with it.
        N_ApKernel::N_Kernel::vInstallStockNameDirectory();
        const std::vector<uint8_t> vDb = market.vFundamentalsDatabase();
        std::filesystem::create_directories(m_sRoot + "/HIS/BASIC");
        std::ofstream(m_sRoot + "/HIS/BASIC/BASIC.DB", std::ios::binary)
            .write(reinterpret_cast<const char*>(vDb.data()), static_cast<std::streamsize>(vDb.size()));
        ASSERT_TRUE(bBuildBasSummary());
        vSetBasNoteTitleSource([](const T_StockInfoKeys&, std::string&) { return false; });
        vSetBasPriceSource([](int32_t, int32_t) { return 0; });
    }
    void TearDown() override {
        vSetBasNoteTitleSource(nullptr);
        vSetBasPriceSource(nullptr);
        vFreeNameTables();
        // The data root is pointed elsewhere before its folder goes, so that it does not name a
        // removed folder.
        N_Platform::vSetDataRoot(".");
        // With an error_code, remove_all reports a failure there instead of throwing out of
        // TearDown.
        std::error_code ec;
        std::filesystem::remove_all(m_sRoot, ec);
        vDropScreen();
    }
    // Joins the bindings with single blanks in display order. The leader column is not in this
    // list, so title cursor place 1 is the first name of the result.
    static std::string sBindings(C_TableBAS& t) {
        std::string s;
        for (const T_GridColumn& c : *t.rGrid().pGetColumns()) s += (s.empty() ? "" : " ") + c.DataBinding;
        return s;
    }
    std::string m_sRoot;
};

TEST_F(BasTableScreenTest, KeysEndTheTableWithTheirResults) {
    struct T_Case {
        int32_t iKey;
        int32_t iResult;
        int32_t iNext;
    };
    // Letters that end the table return their lower-case code whichever case was typed, so 'A'
    // gives 97. F2 to F7 return 3 and leave their target in m_iNextCode. A result of 0, as for F10
    // and 'u', leaves the next code at 101.
    const T_Case cases[] = {
        {KEY_ESC, 1, 101},     {KEY_CLOSING, 1, 101}, {'A', 97, 101}, {'b', 98, 101}, {'F', 102, 101},
        {KEY_F2, 3, 142},      {KEY_F3, 3, 144},      {KEY_F4, 3, 144}, {KEY_F5, 3, 147}, {KEY_F6, 3, 148},
        {KEY_F7, 3, 150},      {KEY_F10, 0, 101},     {'u', 0, 101},
    };
    for (const T_Case& c : cases) {
        // A new table for each key, so that a next code set by an earlier key cannot pass for this
        // one's.
        C_TableBAS t(285);
        ASSERT_TRUE(t.bStart());
        EXPECT_EQ(c.iResult, t.iOnKey(c.iKey)) << c.iKey;
        EXPECT_EQ(c.iNext, t.m_iNextCode) << c.iKey;
    }
}

TEST_F(BasTableScreenTest, FirstRunShowsTheDefaultColumnsAndTheTitle) {
    C_TableBAS t(285);
    ASSERT_TRUE(t.bStart());
    EXPECT_EQ("除權日期 除息日期 盈餘增資股票股利 資本公積股票股利 現金股利 備註 股東大會時間", sBindings(t));
    EXPECT_EQ("1101", t.sCursorCode());
    C_TableBAS m(289);
    ASSERT_TRUE(m.bStart());
    // With no stock in the row under the cursor the code is an empty string.
    EXPECT_EQ("", m.sCursorCode()) << "the money supply has no stocks";
}

TEST_F(BasTableScreenTest, ColumnKeysActOnTheColumnUnderTheCursorAndAreKept) {
    {
        C_TableBAS t(286);
        ASSERT_TRUE(t.bStart());
        t.rGrid().vDraw();
        C_GridViewEntity& g = *t.rGrid().m_pEntity;
        ASSERT_EQ("年度月份 單月營收 月營收成長率 月營收去年比 曆年制累計營收", sBindings(t));
        // The leader column: DEL refuses, S_LEFT and S_RIGHT do nothing.
        g.vSetAttribute("標題游標位置", 0);
        t.iOnKey(KEY_DEL);
        EXPECT_EQ("年度月份 單月營收 月營收成長率 月營收去年比 曆年制累計營收", sBindings(t));
        // The first data column cannot move left; the last not right.
        g.vSetAttribute("標題游標位置", 1);
        t.iOnKey(KEY_SHIFT | KEY_LEFT);
        EXPECT_EQ("年度月份 單月營收 月營收成長率 月營收去年比 曆年制累計營收", sBindings(t));
        g.vSetAttribute("標題游標位置", 5);
        t.iOnKey(KEY_SHIFT | KEY_RIGHT);
        EXPECT_EQ("年度月份 單月營收 月營收成長率 月營收去年比 曆年制累計營收", sBindings(t));
        // The cursor still stands on place 5 after the refused move, so the fifth column changes
        // places with the fourth.
        t.iOnKey(KEY_SHIFT | KEY_LEFT);
        EXPECT_EQ("年度月份 單月營收 月營收成長率 曆年制累計營收 月營收去年比", sBindings(t));
        // Scrolled right by two columns, the title cursor's first place is
        // the third column: DEL removes that one.
        g.m_tState.iColumnBegin = 2;
        g.vSetAttribute("標題游標位置", 1);
        // Two columns scrolled away plus cursor place 1 give column 3, 月營收成長率, which is the name
        // gone from the next list.
        ASSERT_EQ(3, t.iColumnUnderCursor());
        t.iOnKey(KEY_DEL);
        EXPECT_EQ("年度月份 單月營收 曆年制累計營收 月營收去年比", sBindings(t));
    }
    // The first table has been destroyed at the end of the block, so this one can know the four
    // remaining columns only from the saved settings.
    C_TableBAS t(286);
    ASSERT_TRUE(t.bStart());
    EXPECT_EQ("年度月份 單月營收 曆年制累計營收 月營收去年比", sBindings(t)) << "kept in BasicTable.set";
}

TEST_F(BasTableScreenTest, InsertWithEveryColumnShownChangesNothing) {
    C_TableBAS t(289);
    ASSERT_TRUE(t.bStart());
    std::vector<T_GridColumn> vAll;
    for (auto* p : t.rData().m_vItems) {
        // The front item is the leader, which the grid holds apart from its column list.
        if (p == t.rData().m_vItems.front()) continue;
        T_GridColumn c;
        c.vSet(p->m_sName, p->m_sName, 8, 1);
        vAll.push_back(c);
    }
    *t.rGrid().pGetColumns() = vAll;
    const std::string s = sBindings(t);
    // No item is left to add, so INS must leave both the columns and their order as they were.
    t.iOnKey(KEY_INS);
    EXPECT_EQ(s, sBindings(t));
}

TEST_F(BasTableScreenTest, TheRefreshKeepsASortedTableSorted) {
    C_TableBAS t(286);
    ASSERT_TRUE(t.bStart());
    C_GridViewData& d = t.rData();
    ASSERT_TRUE(d.bSortByColumn(d.pFindItem("單月營收"), "單月營收"));
    const std::vector<int32_t> v = d.m_vSortIndex;
    // Emptying the index drops the order but not the chosen column; vResort has to rebuild the
    // same index from that choice.
    d.m_vSortIndex.clear();
    d.vResort();
    EXPECT_EQ(v, d.m_vSortIndex);
    ASSERT_TRUE(d.bSortByColumn(d.pFindItem("名稱"), "名稱"));
    d.vResort();
    // After a sort by 名稱 the resort is expected to end with an empty index, not with a rebuilt
    // one.
    EXPECT_TRUE(d.m_vSortIndex.empty());
}

}  // namespace
