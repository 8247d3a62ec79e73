// The quote blocks of the other markets over fake kernels and the fake hub:
// warrants, sectors and user sectors, emerging stocks with their quote
// format, index and stock futures with their 8 s checks, and the indexes.
#include "FakeCategoryTable.h"
#include "QuoteTestFixture.h"
#include "support/TraceCapture.h"

#include "foundation/DataSet.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "gui/GridViewEntity.h"
#include "lists/ListNameTable.h"
#include "lists/Shuttle.h"
#include "screens/quote/QuoteBlockServices.h"
#include "screens/quote/QuoteClassified.h"
#include "screens/quote/QuoteColumnSet.h"
#include "screens/quote/QuoteFutures.h"
#include "screens/quote/QuoteIDXTW.h"
#include "screens/quote/QuoteKindTable.h"
#include "screens/quote/QuoteOCS.h"
#include "screens/quote/QuoteWarrant.h"
#include "screens/quote/ReadWriteScreen.h"

#include <memory>
#include <sstream>

using namespace N_Quote;
using quotetest::C_QuoteScreenTest;

namespace {

class C_FakeFutures : public I_QuoteFuturesSource {
public:
    C_FakeFutures() { vSetQuoteFuturesSource(this); }
    ~C_FakeFutures() override { vSetQuoteFuturesSource(nullptr); }
    bool bHasLink() override { return bLink; }
    // Assigns over the caller's list, so keys from an earlier call don't pile up. The two
    // arguments are kept for the test to check what the block asked for.
    void vCollect(std::vector<T_StockInfoKeys>& v, bool bNearFar, int32_t iMode) override {
        ++iCollects;
        bLastNearFar = bNearFar;
        iLastMode = iMode;
        v = vKeys;
    }
    // Tests change iValue between two checks to act out a near/far change in the kernel.
    int32_t iNearFarValue() override { return iValue; }
    bool bLink = true;
    std::vector<T_StockInfoKeys> vKeys;
    // iLastMode starts at -1 because 0 is a real mode, the one the index futures block passes; a
    // block that never collected can't look like one that asked for mode 0.
    int32_t iValue = 0, iCollects = 0, iLastMode = -1;
    bool bLastNearFar = false;
};

// Builds a contract key by bytes: the month, then the code with its low byte first, then 6, the
// same market number the tests hand to the hub. tFuturesKey(255, 2) gives 255, 2, 0, 6.
T_StockInfoKeys tFuturesKey(uint8_t byMonth, uint16_t wCode) {
    T_StockInfoKeys k;
    k.abyKey[0] = byMonth;
    k.abyKey[1] = static_cast<uint8_t>(wCode);
    k.abyKey[2] = static_cast<uint8_t>(wCode >> 8);
    k.abyKey[3] = 6;
    return k;
}

// Flattens the grid's columns to "binding:width " pairs, so one string comparison checks count,
// order and widths together. Each pair ends in a space, which is why the expected texts end in one
// too.
std::string sColumns(C_Quote_Base& b) {
    std::string s;
    for (const auto& c : *b.m_oGrid.pGetColumns()) s += c.DataBinding + ":" + std::to_string(c.WidthByAsciiNumber) + " ";
    return s;
}

class QuoteMarketBlocksTest : public C_QuoteScreenTest {
protected:
    // The base fixture is set up first, then shuttle lists 0 and 1 are allocated, before a block
    // puts its keys in the active one.
    void SetUp() override {
        C_QuoteScreenTest::SetUp();
        m_shuttle.m_aLists[0].bAlloc(50, 0);
        m_shuttle.m_aLists[1].bAlloc(50, 0);
    }
    // Builds a block in the order the tests rely on: init, column settings, grid. The first
    // argument is the block's index in the record and the rest go to the constructor, so
    // pBlock<C_Quote_Futures>(0, 4) makes a futures block of kind 4 at index 0. Record fields that
    // the block is to read must be set before this call.
    template <typename T, typename... A>
    std::unique_ptr<T> pBlock(int32_t iBlock, A... a) {
        auto p = std::make_unique<T>(a...);
        // EXPECT rather than ASSERT, since a fatal assertion can't return from a function that has
        // a result; after a failed init the next steps still run.
        EXPECT_TRUE(p->bInitBlock(&m_shuttle, &m_record, iBlock));
        p->vReadQuoteSettingFile(false);
        p->vSetupGrid();
        return p;
    }
    // Blocks receive the addresses of these two members. Tests set their fields before building a
    // block and read back what it wrote; as fixture members they outlive the blocks, which are
    // locals of the test bodies.
    C_SHUTTLE m_shuttle;
    C_ReadWrite_SCREEN m_record;
};

// The sector block's row step on a list the test fills.
class C_ListSector : public C_Quote_Classified {
public:
    std::vector<T_StockInfoKeys> vList;
    // Takes the place of the category lookup: vList goes into the shuttle's active list and the
    // rows are loaded from there. A change to vList shows only after the next load.
    void vInitialQuoteData() override {
        C_StockList& l = m_pShuttle->rActive();
        l.vSetKeys(vList.data(), static_cast<int32_t>(vList.size()));
        vLoadListRows(l, bShowSpecial(), "C_Quote_Classified");
    }
};

TEST_F(QuoteMarketBlocksTest, WarrantBlockListsTheWarrantKernelWithTwelveColumnsAndNoStatus) {
    vStock("權證", 2, 3001, "030001", {}, 4);
    vStock("權證", 2, 3002, "03002P", {}, 4);
    auto p = pBlock<C_Quote_Warrant>(0);
    EXPECT_EQ((std::vector<std::string>{"030001", "03002P"}), vCodes(*p));
    EXPECT_EQ("權 證", p->m_oGrid.m_pEntity->m_tLeaderColumn.HeaderText);
    // Twelve pairs with no status column among them. The name isn't listed because it is the
    // leader column, checked above.
    EXPECT_EQ("買進:4 賣出:4 成交:4 漲跌:4 漲幅:4 總量:5 現量:5 內盤:5 外盤:5 開盤:4 最高:4 最低:4 ", sColumns(*p));
    EXPECT_STREQ("權證(500R01)", p->szTableName());
    EXPECT_EQ(6, p->m_iQuoteTab);
}

// No stock is added to the index kernel, so both blocks miss it. The second block is what proves
// that the trace line isn't written again.
TEST_F(QuoteMarketBlocksTest, BlocksWithoutTheirKernelShowNoRowsAndTraceTheMissingKernelOnce) {
    C_TraceCapture trace;
    auto a = pBlock<C_Quote_IDX_TW>(0);
    auto b = pBlock<C_Quote_IDX_TW>(0);
    EXPECT_EQ(0, a->m_oRows.iGetRowCount());
    int n = 0;
    // The comparison adds 1 for a line that names the kernel, so n counts lines, not occurrences.
    for (const std::string& s : trace.vLines()) n += s.find("[新大盤類股]") != std::string::npos;
    EXPECT_EQ(1, n);
}

TEST_F(QuoteMarketBlocksTest, SectorWithAWarrantTakesTheWarrantLayoutAndGivesItBackWithoutOne) {
    vStock("權證", 2, 3001, "030001", {}, 4);
    const T_StockInfoKeys w = tStockKey(2, 3001);
    const T_StockInfoKeys s = tStockKey(0, 1101);
    const T_StockInfoKeys special = tStockKey(0, 2801);
    C_TraceCapture trace;
    // With special stocks hidden, the three keys below must give two rows: 1101 and the warrant.
    m_record.blocks[0].isShowSpecial = 0;
    // Made by hand because pBlock leaves no moment to fill vList between the constructor and
    // bInitBlock.
    auto p = std::make_unique<C_ListSector>();
    p->vList = {s, special, w};
    ASSERT_TRUE(p->bInitBlock(&m_shuttle, &m_record, 0));
    p->vReadQuoteSettingFile(false);
    EXPECT_TRUE(p->m_bWarrant);
    EXPECT_STREQ("權證(500R01)", p->szTableName());
    // The expiry-date item belongs to the warrant layout; further down its absence shows that the
    // stock layout is back.
    EXPECT_NE(nullptr, p->m_oRows.pFindItem("到期日"));
    EXPECT_EQ(12u, p->m_oGrid.pGetColumns()->size());
    EXPECT_EQ((std::vector<std::string>{"1101", "030001"}), vCodes(*p));   // 2801 is special
    EXPECT_TRUE(trace.bHasLineStarting("[C_Quote_Classified]有權證商品[0]"));
    // The warrant leaves the list while the special stock stays. The toggle turns the flag from 0
    // to 1, so 2801 now shows, and the layout is checked once the field items and settings are
    // rebuilt.
    p->vList = {s, special};
    p->vToggleSpecial();   // the block's own entry, special stocks shown
    EXPECT_EQ(1, m_record.blocks[0].isShowSpecial);
    p->vBuildFieldItems();
    p->vResetSettings(1);
    EXPECT_FALSE(p->m_bWarrant);
    EXPECT_STREQ("上市櫃(500R01)", p->szTableName());
    EXPECT_EQ(nullptr, p->m_oRows.pFindItem("到期日"));
    EXPECT_EQ(13u, p->m_oGrid.pGetColumns()->size());
    EXPECT_EQ((std::vector<std::string>{"1101", "2801"}), vCodes(*p));
}

TEST_F(QuoteMarketBlocksTest, SectorTitleComesFromTheCategoryListOnlyForAHandleInsideIt) {
    quotetest::C_CategoryTable table;
    // Handles 0 and 2 lie inside the category list. 3, -5 and 1000 lie outside it and must give
    // the default title, with no read past either end.
    struct Case {
        int32_t iHandle;
        const char* pszTitle;
    } cases[] = {{0, "水泥"}, {2, "塑膠"}, {3, "類股"}, {-5, "類股"}, {1000, "類股"}};
    for (const Case& c : cases) {
        m_record.blocks[1].handle = c.iHandle;
        // Handle 1 is not among the cases: a block that read entry 0 by mistake would show the
        // same title on every pass and fail.
        m_record.blocks[0].handle = 1;   // the other block's entry is not read
        auto p = pBlock<C_Quote_Classified>(1);
        EXPECT_EQ(c.pszTitle, p->m_sTitle) << c.iHandle;
        EXPECT_EQ(0, p->m_oRows.iGetRowCount());
    }
}

TEST_F(QuoteMarketBlocksTest, UserSectorWithoutItsFileIsEmptyAndKeepsTheDefaultTitle) {
    // No sector file is written for item 7, so the block must come up with no rows and its default
    // title, both on the block and on the grid's leader column.
    m_record.blocks[0].user_kind_item = 7;
    auto p = pBlock<C_Quote_UserClassified>(0);
    EXPECT_EQ(0, p->m_oRows.iGetRowCount());
    EXPECT_EQ("自設類", p->m_sTitle);
    EXPECT_EQ("自設類", p->m_oGrid.m_pEntity->m_tLeaderColumn.HeaderText);
}

TEST_F(QuoteMarketBlocksTest, EmergingBlockShowsTheNameAndSeventeenBuiltInColumnsWithoutAFormat) {
    vStock("興櫃", 112, 7402, "7402", {}, 5);
    auto p = pBlock<C_Quote_OCS>(0);
    EXPECT_EQ(1, p->m_oRows.iGetRowCount());
    EXPECT_EQ(12, m_shuttle.rActive().m_iListType);
    // The name is the leader column here, so the code becomes an ordinary column and opens the
    // list of seventeen below.
    EXPECT_EQ("名稱", p->m_oGrid.m_pEntity->m_tLeaderColumn.DataBinding);
    EXPECT_EQ("代碼:4 買進:5 賣出:5 成交:6 漲跌:4 漲幅:5 現量:8 今日均:6 總量:9 筆數:4 昨日均:6 最高:6 最低:6 金額:6 "
              "買量:6 賣量:6 狀態:10 ",
              sColumns(*p));
}

TEST_F(QuoteMarketBlocksTest, EmergingFormatRowsNamedQuoteApplyAndAnEmptyAutoSortItemMeansTotalVolume) {
    // The format table is written to the settings by hand with two rows, of which the block should
    // apply the one named 報價. The "Data" column exists but gets no value.
    C_DataSet set;
    C_DataSetTable* t = set.pTable("興櫃報價格式");
    ASSERT_NE(nullptr, t);
    C_DataSetTableRef ref(t);
    for (const char* n : {"名稱", "自動排序項目", "排序項目"}) ref.bAddStringColumn(n, "");
    ref.bAddBinaryColumn("Data");
    C_DataSetRow r = t->tBegin();
    for (const char* n : {"報價", "別的"}) {
        r.vAppendRow();
        r.tGetCell("名稱").vSetString(n);
        // The two rows differ on purpose: the 報價 row has an empty item and the other has 漲幅, so
        // the result tells which row was used.
        r.tGetCell("自動排序項目").vSetString(std::string(n) == "報價" ? "" : "漲幅");
    }
    ASSERT_TRUE(C_ScreenSetting::bSaveSetting(set));
    auto p = pBlock<C_Quote_OCS>(0);
    // A third value, set after the block is built. If it were still 振幅 at the end, nothing was
    // applied; 漲幅 would mean the wrong row; 總量 is the default for the empty item.
    p->m_sAutoSortItem = "振幅";
    p->vApplyEmergingFormat();
    EXPECT_EQ("總量", p->m_sAutoSortItem);
    // No "Data": a fresh grid still gets the built-in columns.
    EXPECT_EQ(17u, p->m_oGrid.pGetColumns()->size());
}

TEST_F(QuoteMarketBlocksTest, EmergingSortMenuHasOneItemPerColumnWithHeadersMadeSafe) {
    auto p = pBlock<C_Quote_OCS>(0);
    // Four columns give a small known count, and the last of them gets a header with characters
    // that would break the menu's markup.
    p->m_oGrid.pGetColumns()->resize(4);
    (*p->m_oGrid.pGetColumns())[3].HeaderText = "a'><&b許";
    const std::string s = p->sColumnSortMenuText();
    size_t n = 0;
    for (size_t i = s.find("<Item Return="); i != std::string::npos; i = s.find("<Item Return=", i + 1)) ++n;
    EXPECT_EQ(4u, n);
    // The quote, both angle brackets and the ampersand are dropped, so a'><&b許 becomes ab許.
    EXPECT_NE(std::string::npos, s.find("<Item Return='ab許'"));
    // rfind from position 0 can match only at the start, so this checks how the text begins.
    EXPECT_EQ(0u, s.rfind("<Menu>", 0));
    EXPECT_NE(std::string::npos, s.find("自 動 排 序 設 定"));
    // "</Menu>" is 7 characters long; finding it at size minus 7 means that the text ends with it.
    EXPECT_EQ(s.size() - 7, s.rfind("</Menu>"));
}

// The limit counts bytes, and a Chinese character takes two in Big5. "a總量" with limit 4 keeps a
// and 總, 3 bytes, because 量 would make 5; with limit 2 not even 總 fits and only a is left.
TEST_F(QuoteMarketBlocksTest, MenuSafeTextCutsWithoutSplittingABig5Pair) {
    struct Case {
        const char* pszIn;
        size_t uMax;
        const char* pszOut;
    } cases[] = {{"總量", 20, "總量"}, {"ab<c>", 20, "abc"}, {"a總量", 4, "a總"}, {"a總量", 2, "a"}, {"&'", 5, ""}};
    for (const Case& c : cases) EXPECT_EQ(c.pszOut, sMenuSafeText(c.pszIn, c.uMax)) << c.pszIn;
}

TEST_F(QuoteMarketBlocksTest, EmergingAndFuturesBlocksKeepNoteOne) {
    // A services object that installs itself for the length of the test and counts requests for
    // text input. The other calls do nothing or give an empty, false or zero answer.
    struct C_Services : I_QuoteBlockServices {
        C_Services() { vSetQuoteBlockServices(this); }
        ~C_Services() override { vSetQuoteBlockServices(nullptr); }
        std::string sPopMenu(const std::string&, const char*, int32_t) override { return ""; }
        bool bAskAutoSortTime(C_Quote_Base&, int32_t&) override { return false; }
        bool bRunPageCycleDialog(int32_t&) override { return false; }
        void vShowMessage(const std::string&, float) override {}
        // Returning false gives the block no text; the count is all this test needs.
        bool bInputText(std::string&) override {
            ++iInputs;
            return false;
        }
        void vSetUserNote(int32_t, const T_StockInfoKeys&, const std::string&, int32_t) override {}
        int32_t iRunColumnDialog(C_Quote_Base&, bool) override { return 0; }
        bool bAddToUserStockGroup(const T_StockInfoKeys&, int32_t) override { return false; }
        int32_t iKeyInCommodity(int32_t, C_SHUTTLE&, int32_t&, const T_StockInfoKeys&) override { return 0; }
        bool bOpenPriceVolumeTable(C_SHUTTLE&) override { return false; }
        int32_t iRunStockNewsScreen(C_SHUTTLE&) override { return 0; }
        void vOpenBasicAnalysis(const std::string&) override {}
        bool bPickIndexOption(C_SHUTTLE&, T_CommodityLocator&) override { return false; }
        int32_t iShowStockGroups(C_SHUTTLE&, int32_t&, T_CommodityLocator&) override { return 0; }
        bool bHasOptionRow(const T_StockInfoKeys&) override { return false; }
        int32_t iSectorKindToCode(int32_t) override { return 0; }
        void vRaiseLayoutSwitch() override {}
        int iInputs = 0;
    } services;
    vStock("興櫃", 112, 7402, "7402", {}, 5);
    auto p = pBlock<C_Quote_OCS>(0);
    p->vEditNote(1);
    EXPECT_EQ(0, services.iInputs);
    // Note 2 does ask for text, which proves that the zero above comes from the block's rule for
    // note 1 and not from services that were never reached.
    p->vEditNote(2);
    EXPECT_EQ(1, services.iInputs);
}

TEST_F(QuoteMarketBlocksTest, StockFuturesAreOrderedByNameAndMonthSuffixAndADuplicateIsListedOnce) {
    // Month bytes 10 ("a"), 254 ("9遠"), 9 ("9"), 255 ("9近"); a second
    // contract of the same name and month; another name sorts first.
    const T_StockInfoKeys a = tFuturesKey(10, 1), far = tFuturesKey(254, 2), nine = tFuturesKey(9, 3),
                          near = tFuturesKey(255, 4), dup = tFuturesKey(9, 5), other = tFuturesKey(9, 6);
    for (const T_StockInfoKeys& k : {a, far, nine, near, dup}) m_hub.rAdd(6, k).mText[2] = "台積電";
    m_hub.rAdd(6, other).mText[2] = "中鋼";
    std::vector<T_StockInfoKeys> v = {a, far, nine, near, dup, other};
    // The order follows the month's text, not its byte: 9, 255, 254, 10 read as 9, 9近, 9遠, a. The
    // duplicate has the same name and month as nine, which comes earlier in the input and is the
    // one kept, so six keys give five.
    C_Quote_Futures::vOrderStockFutures(v);
    EXPECT_EQ((std::vector<T_StockInfoKeys>{other, nine, near, far, a}), v);
}

TEST_F(QuoteMarketBlocksTest, FuturesBlockReloadsOnACountChangeAndOnTheKernelsNearFarChange) {
    C_FakeFutures fut;
    // The hub knows all four contracts from the start, including the one that joins the kernel's
    // list later, so that reload finds its commodity.
    for (uint16_t w : {1, 2}) {
        m_hub.rAdd(6, tFuturesKey(255, w));
        m_hub.rAdd(6, tFuturesKey(254, w));
    }
    fut.vKeys = {tFuturesKey(255, 1), tFuturesKey(254, 1)};
    fut.iValue = 3;
    m_record.bIndexNearFarFlag = 1;
    auto p = pBlock<C_Quote_Futures>(0, 4);
    EXPECT_EQ("台指期", p->m_sTitle);
    EXPECT_EQ(3, p->m_iKernelNearFar);
    EXPECT_EQ(2, p->m_oRows.iGetRowCount());
    EXPECT_TRUE(fut.bLastNearFar);
    EXPECT_EQ(0, fut.iLastMode);
    // at() throws if the check timer isn't registered, so this proves both the timer and its 8000
    // ms interval.
    EXPECT_EQ(8000, p->m_mTimers.at(&C_Quote_Futures::vOnCheckTimer));
    EXPECT_EQ("代碼:6 買進:5 賣出:5 成交:5 漲跌:8 漲幅:6 開盤:5 最高:5 最低:5 未平倉:6 參考:6 總量:6 ", sColumns(*p));
    EXPECT_EQ(0, (*p->m_oGrid.pGetColumns())[0].HorizontalStyle);
    C_TraceCapture trace;
    EXPECT_FALSE(p->bCheckFutures());   // nothing changed
    // The list grows from 2 to 3 keys while the near/far value stays 3, so the count alone causes
    // this reload.
    fut.vKeys.push_back(tFuturesKey(255, 2));
    EXPECT_TRUE(p->bCheckFutures());
    EXPECT_EQ(3, p->m_oRows.iGetRowCount());
    EXPECT_TRUE(trace.bHasLineStarting("[C_Quote_Futures]期貨數量異動[2][3]，ReLoad"));
    // Now the count stays at 3 and only the value moves, from 3 to 4.
    fut.iValue = 4;
    EXPECT_TRUE(p->bCheckFutures());
    EXPECT_TRUE(trace.bHasLineStarting("[C_Quote_Futures]期貨近遠月Flag異動[3][4]，ReLoad"));
    // Without the link the rows stay and the checks do nothing.
    fut.bLink = false;
    // An emptied list and a new value would each cause a reload if the link were up; both must be
    // ignored, and the three rows stay.
    fut.vKeys.clear();
    fut.iValue = 9;
    EXPECT_FALSE(p->bCheckFutures());
    EXPECT_EQ(3, p->m_oRows.iGetRowCount());
    // C_J flips the screen's near/far setting and rebuilds the screen.
    EXPECT_EQ(144, p->iToggleNearFar());
    // The flag was set to 1 before the block was built, so the flip leaves 0.
    EXPECT_EQ(0, m_record.bIndexNearFarFlag);
}

TEST_F(QuoteMarketBlocksTest, StockFuturesBlockSetsTheNavigatorFlagAndAsksForStockFutures) {
    C_FakeFutures fut;
    auto p = pBlock<C_Quote_Futures>(0, 5);
    EXPECT_EQ("個股期", p->m_sTitle);
    // The block itself sets this to 1; the second half of the test puts it back to 0 before it
    // tries the other form.
    EXPECT_EQ(1, m_shuttle.m_iFutMode);
    EXPECT_EQ(1, fut.iLastMode);
    // The portfolio form takes its kind from the navigator.
    auto q = std::make_unique<C_Quote_Futures>();
    // -1 leaves the kind open and has to be set before bInitBlock, which settles it from the
    // navigator: mode 0 gives tab 4.
    q->m_iQuoteTab = -1;
    m_shuttle.m_iFutMode = 0;
    ASSERT_TRUE(q->bInitBlock(&m_shuttle, &m_record, 0));
    EXPECT_EQ("台  指", q->m_sTitle);
    EXPECT_EQ(4, q->m_iQuoteTab);
}

TEST_F(QuoteMarketBlocksTest, IndexBlockUsesOnlyItsOwnTableWithElevenDefaultColumns) {
    // The kernel's order is kept.
    m_src.m_mKernels["新大盤類股"] = {tStockKey(95, 2), tStockKey(95, 1)};
    // The hub gets the two indexes in the opposite order to the kernel, so rows that come out as
    // 2, 1 can only follow the kernel's list.
    m_hub.rAdd(3, tStockKey(95, 1));
    m_hub.rAdd(3, tStockKey(95, 2));
    {
        // An older stock table of another name is not read.
        auto q = pBlock<C_Quote_TSE>(0);
        // Saves a stock table cut to two columns; an index block that read it would show 2 columns
        // instead of its 11.
        q->m_oGrid.pGetColumns()->resize(2);
        q->vSaveQuoteSettingFile(false);
    }
    auto p = pBlock<C_Quote_IDX_TW>(0);
    ASSERT_EQ(2, p->m_oRows.iGetRowCount());
    EXPECT_EQ((std::vector<T_StockInfoKeys>{tStockKey(95, 2), tStockKey(95, 1)}),
              (std::vector<T_StockInfoKeys>{static_cast<T_QuoteRow*>(p->m_oRows.pGetRow(0))->m_tKey,
                                            static_cast<T_QuoteRow*>(p->m_oRows.pGetRow(1))->m_tKey}));
    EXPECT_EQ("類股", p->m_oGrid.m_pEntity->m_tLeaderColumn.HeaderText);
    EXPECT_EQ("成交:7 漲跌:5 漲幅:4 金額:6 開盤:7 最高:7 最低:7 週幅:4 月幅:4 季幅:4 年幅:4 ", sColumns(*p));
    EXPECT_EQ((std::vector<std::string>{"新大盤指數(637)"}), p->m_vTableNames);
    // Five differs from both the 11 defaults and the 2 saved for stocks, so a new block with 5
    // columns must have read the index table just saved.
    p->m_oGrid.pGetColumns()->resize(5);
    p->vSaveQuoteSettingFile(false);
    C_DataSet set;
    ASSERT_TRUE(C_ScreenSetting::bLoadSetting(set, "NQUOSCRN.SET"));
    EXPECT_TRUE(set.bHasTable("新大盤指數(637)"));
    auto again = pBlock<C_Quote_IDX_TW>(0);
    EXPECT_EQ(5u, again->m_oGrid.pGetColumns()->size());
}

}  // namespace

// With HigherHint and LowerHint on, the new-high and new-low underline
// comes with the listed and OTC rows only: not on the warrant block, nor on
// a sector block that holds a warrant.
TEST_F(QuoteMarketBlocksTest, TheUnderlineHintsStayOffOverWarrants) {
    // Both hints are switched on before a block is built, so an off flag below comes from the
    // block and not from the configuration.
    m_tConfig.bHigherHint = m_tConfig.bLowerHint = true;
    vStock("權證", 2, 3001, "030001", {}, 4);
    auto w = pBlock<C_Quote_Warrant>(0);
    EXPECT_FALSE(w->m_oRows.m_bHigherHint);
    EXPECT_FALSE(w->m_oRows.m_bLowerHint);
    // The list with only a listed stock must have the hints on, which shows that the configuration
    // reaches the rows; adding one warrant to the same stock must turn both off.
    struct {
        std::vector<T_StockInfoKeys> vList;
        bool bHints;
    } cases[] = {{{tStockKey(0, 1101)}, true}, {{tStockKey(0, 1101), tStockKey(2, 3001)}, false}};
    for (const auto& c : cases) {
        auto p = std::make_unique<C_ListSector>();
        p->vList = c.vList;
        ASSERT_TRUE(p->bInitBlock(&m_shuttle, &m_record, 0));
        p->vReadQuoteSettingFile(false);
        // The list's size, 1 or 2, tells in a failure message which case went wrong.
        EXPECT_EQ(c.bHints, p->m_oRows.m_bHigherHint) << c.vList.size();
        EXPECT_EQ(c.bHints, p->m_oRows.m_bLowerHint) << c.vList.size();
    }
}
