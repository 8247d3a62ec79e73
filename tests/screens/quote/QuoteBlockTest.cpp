// The stock quote blocks over the block base: which rows each block loads
// from the fake kernels, its default and saved columns, the name column's
// header, title files, filter bounds, market tabs, the periodic step on the
// manual clock and the block frame.
#include "QuoteTestFixture.h"

#include "foundation/AppFolders.h"
#include "foundation/DataSet.h"
#include "foundation/ScreenSetting.h"
#include "gui/GridViewEntity.h"
#include "lists/Shuttle.h"
#include "screens/quote/QuoteKindTable.h"
#include "screens/quote/QuoteTSEOTC.h"
#include "screens/quote/ReadWriteScreen.h"

#include <fstream>
#include <memory>

using namespace N_Quote;
using quotetest::C_QuoteScreenTest;

namespace {

// The blocks get the addresses of the two members below, so these belong to the fixture and
// outlive the blocks the tests create locally. Blocks made in one test share the same record; a
// test therefore changes m_record before calling pBlock, and two blocks of one test differ by
// their block index.
class QuoteBlockTest : public C_QuoteScreenTest {
protected:
    // Takes a block through its start-up order: init with the shuttle and record, then the
    // settings, then the grid. The init check is an EXPECT because an ASSERT cannot be used in a
    // function that returns a value; after a failed init the remaining two steps still run.
    template <typename T>
    std::unique_ptr<T> pBlock(int32_t iBlock = 0) {
        auto p = std::make_unique<T>();
        EXPECT_TRUE(p->bInitBlock(&m_shuttle, &m_record, iBlock));
        p->vReadQuoteSettingFile(false);
        p->vSetupGrid();
        return p;
    }
    C_SHUTTLE m_shuttle;
    C_ReadWrite_SCREEN m_record;
};

TEST_F(QuoteBlockTest, EachBlockKeepsItsStocksAndFollowsItsOwnSpecialSwitch) {
    using V = std::vector<std::string>;
    // Read the cases in pairs. For 上市股 the switch alone adds 2801, and the length filter alone
    // drops the six-character 123456 while the four-character 1101 stays. The 上市櫃 case with both
    // set shows that they act independently: 2801 comes in, 123456 goes, and "?" is not touched by
    // either.
    struct Case {
        const char* pszName;
        int32_t iShowSpecial;
        bool bLengthFilter;
        V vExpected;
    } cases[] = {
        {"上市股", 0, false, V{"1101", "123456"}},
        {"上市股", 1, false, V{"1101", "2801", "123456"}},
        {"上市股", 0, true, V{"1101"}},
        {"上櫃股", 0, false, V{"6488"}},
        // Listed before OTC; a key without a name record stays here only.
        {"上市櫃", 0, false, V{"1101", "?", "123456", "6488"}},
        {"上市櫃", 1, true, V{"1101", "2801", "?", "6488"}},
        {"ETF股", 0, false, V{"0050", "006201"}},
        {"ETF股", 1, true, V{"0050"}},
    };
    for (const Case& c : cases) {
        // Both switches are set before the block is built, because the rows compared below are
        // already loaded when pBlock returns. Index 0 matches pBlock's default block index.
        m_record.blocks[0].isShowSpecial = c.iShowSpecial;
        m_tConfig.bStockIdLenFilter = c.bLengthFilter;
        std::unique_ptr<C_Quote_Base> p;
        const std::string s = c.pszName;
        if (s == "上市股") p = pBlock<C_Quote_TSE>();
        else if (s == "上櫃股") p = pBlock<C_Quote_OTC>();
        else if (s == "上市櫃") p = pBlock<C_Quote_TSEOTC>();
        else p = pBlock<C_Quote_ETF>();
        // The title must equal the name that chose the class, so a case that ends up with the
        // wrong block type fails here and not only in its rows.
        EXPECT_EQ(s, p->m_sTitle);
        EXPECT_EQ(c.vExpected, vCodes(*p)) << s << " special " << c.iShowSpecial << " filter " << c.bLengthFilter;
    }
}

TEST_F(QuoteBlockTest, SecondBlockReadsItsOwnSpecialSwitchNotTheActiveOnes) {
    // The active index points at block 1 while block 0 is built. A block that took the switch from
    // the active entry would list 2801 in p0 as well.
    m_record.active = 1;
    m_record.blocks[0].isShowSpecial = 0;
    m_record.blocks[1].isShowSpecial = 1;
    auto p0 = pBlock<C_Quote_TSE>(0);
    auto p1 = pBlock<C_Quote_TSE>(1);
    EXPECT_EQ((std::vector<std::string>{"1101", "123456"}), vCodes(*p0));
    EXPECT_EQ((std::vector<std::string>{"1101", "2801", "123456"}), vCodes(*p1));
}

TEST_F(QuoteBlockTest, FreshBlockShowsTheTitleAndTheThirteenBasicColumns) {
    auto p = pBlock<C_Quote_TSE>();
    auto* e = p->m_oGrid.m_pEntity.get();
    EXPECT_EQ("上市股", e->m_tLeaderColumn.HeaderText);
    EXPECT_EQ("名稱", e->m_tLeaderColumn.DataBinding);
    EXPECT_EQ(6, e->m_tLeaderColumn.ColorBack1);
    EXPECT_EQ(6, e->m_tLeaderColumn.WidthByAsciiNumber);
    EXPECT_EQ(0, e->m_tLeaderColumn.HorizontalStyle);
    std::string sColumns;
    for (const auto& c : *p->m_oGrid.pGetColumns()) {
        // Writes a column as binding, width and style, for example "買進:4:1 ", so that one
        // comparison covers the number of columns, their order, widths and alignment.
        sColumns += c.DataBinding + ":" + std::to_string(c.WidthByAsciiNumber) + ":" + std::to_string(c.HorizontalStyle) + " ";
        EXPECT_EQ(c.HeaderText, c.DataBinding);
    }
    EXPECT_EQ("買進:4:1 賣出:4:1 成交:4:1 漲跌:4:1 漲幅:4:1 總量:6:1 現量:5:1 內盤:5:1 外盤:5:1 開盤:4:1 最高:4:1 "
              "最低:4:1 狀態:10:1 ",
              sColumns);
    EXPECT_EQ("總量", p->m_sAutoSortItem);
    EXPECT_EQ(40, e->iGetAttribute("欄位間隔比例(%)"));
    EXPECT_TRUE(e->m_tState.bFlashOnUpdate);
    EXPECT_TRUE(e->m_tState.bFlashFrameOnly);
    // Sorted, the leader column names the sort.
    std::string sSort = "漲幅";
    // Sorting alone is not relied on to change the header: vSetNameColumn is called afterwards and
    // takes the current sort item. The header goes from 上市股 on colour 6 to 漲幅 on colour 1.
    p->m_oRows.bSortByName(sSort);
    p->vSetNameColumn();
    EXPECT_EQ("漲幅", e->m_tLeaderColumn.HeaderText);
    EXPECT_EQ(1, e->m_tLeaderColumn.ColorBack1);
}

TEST_F(QuoteBlockTest, OfferedSetHoldsTheDefaultColumnsAndNoSignalsWithoutTheirSwitch) {
    auto p = pBlock<C_Quote_TSE>();
    // Built columns of the default set are offered.
    for (const char* s : {"名稱", "買進", "成交", "漲幅", "總量", "狀態"}) EXPECT_NE(nullptr, p->m_oRows.pFindItem(s)) << s;
    // An item that is not offered is reported as a null pointer; this test leaves the record at
    // its initial values.
    EXPECT_EQ(nullptr, p->m_oRows.pFindItem("收上"));
}

TEST_F(QuoteBlockTest, SavedColumnsComeBackAndADamagedBlobGivesTheDefaults) {
    {
        // The inner scope ends the first block before the file is read back, so what follows can
        // come only from the file. Three columns and 45000 differ from what a fresh block has in
        // its thirteen columns, which makes a silent fall back to the defaults visible.
        auto p = pBlock<C_Quote_TSE>();
        p->m_oGrid.pGetColumns()->resize(3);
        p->m_iAutoSortTime = 45000;
        p->vSaveQuoteSettingFile(false);
    }
    C_DataSet set;
    ASSERT_TRUE(C_ScreenSetting::bLoadSetting(set, "NQUOSCRN.SET"));
    EXPECT_TRUE(set.bHasTable("上市櫃(610R05)"));
    EXPECT_TRUE(set.bHasTable("共用設定(385R02)"));
    {
        auto p = pBlock<C_Quote_OTC>();  // same table family
        EXPECT_EQ(3u, p->m_oGrid.pGetColumns()->size());
        EXPECT_EQ(45000, p->m_iAutoSortTime);
        // The columns and sort time are shared through the saved table, but the leader header is
        // not: the block shows its own title although a 上市股 block did the saving.
        EXPECT_EQ("上櫃股", p->m_oGrid.m_pEntity->m_tLeaderColumn.HeaderText);
    }
    T_QuoteKindNames names;
    names.vAccepted = {"上市櫃(610R05)"};
    T_QuoteKindRow row;
    // Replaces the saved row with a blob that cannot be read as a column set. The next block must
    // then show the thirteen defaults, not the three columns saved earlier and not an empty grid.
    row.vData = {'d', 's', 'b', 0x01, 0xFF, 0x00};
    ASSERT_TRUE(bSaveQuoteKindTable(names, false, 0, false, row, T_QuoteSharedRow{}));
    auto p = pBlock<C_Quote_TSE>();
    EXPECT_EQ(13u, p->m_oGrid.pGetColumns()->size());
}

TEST_F(QuoteBlockTest, TitleFileKeepsNumbersOneToNInOrder) {
    const std::string sPath = N_Platform::sNativePath(sTaskFile("TITLE4.DAT"));
    // An ofstream creates the file but not its folders.
    std::filesystem::create_directories(std::filesystem::path(sPath).parent_path());
    {
        std::ofstream f(sPath, std::ios::binary);
        for (int16_t v : {3, -1, 40, 7, 0, 5}) f.write(reinterpret_cast<const char*>(&v), 2);
    }
    // Left unset on purpose of the check on a[2]: the zero found there must have been written by
    // the reader, as the end mark after the last kept number.
    int16_t a[30];
    // Traced through the file: 3 is kept, -1 and 40 lie outside 1 to 30 and are skipped, 7 is
    // kept, and 0 ends the list, so the 5 behind it is not read. That leaves a count of 2.
    // Argument 5 belongs to TITLE4.DAT.
    EXPECT_EQ(2, C_Quote_Base::iReadTitleFile(a, 30, 5));
    EXPECT_EQ(3, a[0]);
    EXPECT_EQ(7, a[1]);
    EXPECT_EQ(0, a[2]);
    {
        std::ofstream f(sPath, std::ios::binary);
        f.write("\x03", 1);  // odd length
    }
    EXPECT_EQ(0, C_Quote_Base::iReadTitleFile(a, 30, 5));
    EXPECT_EQ(0, C_Quote_Base::iReadTitleFile(a, 30, 9));  // missing
}

// Title numbers give the columns of the list screens' old title table for
// the quote type, after the name column; numbers outside 1-30, or without an
// entry for the type, give none.
TEST_F(QuoteBlockTest, TitleNumbersGiveTheOldTitleTablesColumns) {
    struct Case {
        int32_t iQuoteType;
        std::vector<int16_t> vList;
        std::vector<std::string> vColumns;
    };
    // Unlike in the title file, a 0 does not end the list here: in the first case 17 comes after
    // it and still gives 代碼. The last case repeats 3 and 7, which have columns for type 5 but none
    // for type 1, so the result is empty.
    const Case cases[] = {
        {5, {3, 7, 31, 0, -2, 17}, {"成交", "現量", "代碼"}},
        {11, {13, 14, 20, 1}, {"代碼", "未平倉", "買進"}},
        {1, {3, 7}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iQuoteType);
        auto p = pBlock<C_Quote_TSE>();
        p->vSetColumnsFromTitles(c.vList.data(), static_cast<int32_t>(c.vList.size()), 30, c.iQuoteType);
        std::vector<std::string> v;
        for (const auto& col : *p->m_oGrid.pGetColumns()) {
            v.push_back(col.DataBinding);
            EXPECT_EQ(col.DataBinding, col.HeaderText);
            EXPECT_EQ(1, col.HorizontalStyle);
            EXPECT_GT(col.WidthByAsciiNumber, 0);
        }
        EXPECT_EQ(c.vColumns, v);
        EXPECT_EQ("名稱", p->m_oGrid.m_pEntity->m_tLeaderColumn.DataBinding);
    }
}

TEST_F(QuoteBlockTest, FilterBoundsGivenTheWrongWayRoundAreSwapped) {
    auto p = pBlock<C_Quote_TSE>();
    // Index 2 is 成交 in the default order. It is the one column given bounds, hence the single
    // filter expected below.
    auto& c = (*p->m_oGrid.pGetColumns())[2];
    c.strMax = "10";
    c.strMin = "20";
    p->vBuildFilterConditions();
    // The exchange is written back to the column itself as well as to the filter built from it.
    EXPECT_EQ("20", c.strMax);
    EXPECT_EQ("10", c.strMin);
    ASSERT_EQ(1u, p->m_oRows.m_vFilters.size());
    EXPECT_EQ("成交", p->m_oRows.m_vFilters[0].sName);
    EXPECT_EQ("20", p->m_oRows.m_vFilters[0].sMax);
    EXPECT_EQ("10", p->m_oRows.m_vFilters[0].sMin);
}

TEST_F(QuoteBlockTest, MarketTabPostsItsKeyUnlessItIsTheBlocksOwn) {
    auto p = pBlock<C_Quote_TSE>();
    ASSERT_EQ(10u, p->m_oTabs.m_vTabs.size());
    EXPECT_EQ(16, p->m_oTabs.m_iFontSize);
    EXPECT_EQ(6, p->m_oTabs.m_iFixedLen);
    EXPECT_EQ("興櫃", p->m_oTabs.m_vTabs[3]->sTitle);
    T_InputEvent ev;
    // Empties the input queue first, so that the events read below can come only from the tab
    // selections; a return of 0 means nothing is waiting.
    while (iReadInputEvent(ev) != 0) {
    }
    p->m_oTabs.vSelectPage(0);  // already the listed block's tab
    EXPECT_EQ(0, iReadInputEvent(ev));
    p->m_oTabs.vSelectPage(3);
    EXPECT_EQ(657, iReadInputEvent(ev));  // C_F2
    EXPECT_EQ(3, p->m_iQuoteTab);
}

TEST_F(QuoteBlockTest, AutomaticSortWaitsForItsIntervalAlsoAcrossTheWrap) {
    auto p = pBlock<C_Quote_TSE>();
    // A reference to the fake clock's own counter: assigning to it moves the time the block sees,
    // without any waiting.
    std::atomic<uint32_t>& now = m_pHost->m_clock.m_dwTick;
    std::string s = "成交";
    p->m_oRows.bSortByName(s);
    p->m_iAutoSortTime = 0;  // an interval of 0 never sorts
    now = 500;
    p->vPeriodicStep();
    EXPECT_EQ(0u, p->m_dwSortStart);
    p->m_iAutoSortTime = 1000;
    now = 0xFFFFFF00u;
    p->m_dwSortStart = now;
    // 0xFFFFFF00 + 1000 wraps to 0x2E8. At 0x100 only 512 ms have passed and the start stays; at
    // 0x300 it is 1024 ms, so the sort runs and the start moves to 0x300.
    p->m_dwSortDue = now + 1000;  // wraps
    now = 0x100;
    p->vPeriodicStep();
    EXPECT_EQ(0xFFFFFF00u, p->m_dwSortStart);
    now = 0x300;
    p->vPeriodicStep();
    EXPECT_EQ(0x300u, p->m_dwSortStart);
    // In natural order nothing is re-sorted.
    s = "名稱";
    p->m_oRows.bSortByName(s);
    now += 5000;
    p->vPeriodicStep();
    EXPECT_EQ(0x300u, p->m_dwSortStart);
}

TEST_F(QuoteBlockTest, PageCyclePagesDownOncePerPeriod) {
    // Set before the block is built, since the page cycle must already be on when pBlock returns.
    m_record.blocks[0].cyclic_flag = 1;
    auto p = pBlock<C_Quote_TSE>();
    ASSERT_TRUE(p->m_tPageCycle.m_bOn);
    const uint32_t dwStart = p->m_tPageCycle.m_uStart;
    // After 29000 ms the start is unchanged; 1001 ms more makes 30001 and the cycle restarts at
    // the present tick. The period therefore ends between these two points.
    m_pHost->m_clock.m_dwTick += 29000;
    p->vPeriodicStep();
    EXPECT_EQ(dwStart, p->m_tPageCycle.m_uStart);
    m_pHost->m_clock.m_dwTick += 1001;
    p->vPeriodicStep();
    EXPECT_EQ(m_pHost->m_clock.m_dwTick, p->m_tPageCycle.m_uStart);
}

TEST_F(QuoteBlockTest, FrameIsDrawnInColourThreeOnlyWithTheFocus) {
    auto p = pBlock<C_Quote_TSE>();
    // Left 10 with width 301 makes 310 the last column, and top 10 with height 201 makes 210 the
    // last row. The frame is two pixels thick, so 309/209 and 11/11 belong to it, while 311/211 is
    // already outside.
    p->vSetBounds(10, 10, 301, 201);
    // Filling with colour 7 first proves that the colour 0 found in the unfocused frame was drawn
    // by the block.
    vClear(7);
    p->vDraw();
    EXPECT_EQ(dwPal(0), dwAt(10, 10));
    EXPECT_EQ(dwPal(0), dwAt(310, 210));
    EXPECT_EQ(dwPal(0), dwAt(11, 11));
    p->m_bFocus = 1;
    p->vDraw();
    EXPECT_EQ(dwPal(3), dwAt(10, 10));
    EXPECT_EQ(dwPal(3), dwAt(309, 209));
    EXPECT_EQ(dwPal(3), dwAt(310, 210));
    EXPECT_EQ(dwPal(3), dwAt(11, 11));
    EXPECT_NE(dwPal(3), dwAt(311, 211));
}

TEST_F(QuoteBlockTest, VolumeSwapKeepsWidthAndStyle) {
    auto p = pBlock<C_Quote_TSE>();
    auto& cols = *p->m_oGrid.pGetColumns();
    // Width 9 and style 2 occur in neither default volume column (6 and 5 wide, both style 1), so
    // finding them after the swap shows that they stay with the position while the binding
    // changes. The pair 最高 and 最低 at 10 and 11 changes places in the same call.
    cols[5].WidthByAsciiNumber = 9;
    cols[5].HorizontalStyle = 2;
    p->vAlternateColumns();
    EXPECT_EQ("現量", cols[5].DataBinding);
    EXPECT_EQ(9, cols[5].WidthByAsciiNumber);
    EXPECT_EQ(2, cols[5].HorizontalStyle);
    EXPECT_EQ("總量", cols[6].DataBinding);
    EXPECT_EQ("最低", cols[10].DataBinding);
    EXPECT_EQ("最高", cols[11].DataBinding);
}

}  // namespace
