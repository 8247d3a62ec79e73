// The trading-state board (screen 164): the row's price texts and fills,
// the percent and state texts, the default columns and the settings file
// of its five tabs, the hub's notices per tab, the tab and layout keys and
// a visit that leaves by ESC.
#include "QuoteTestFixture.h"

#include "foundation/Channel.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "frame/StockPageHelpers.h"
#include "gui/GridViewEntity.h"
#include "gui/QuoteCellFormat.h"
#include "lists/Shuttle.h"
#include "screens/quote/HNTQuoManager.h"
#include "support/StockPageStub.h"

#include <cstring>
#include <map>

using namespace N_HNT_QUO;
using N_GUI::N_Controls::cCompactDigit;
using N_GUI::N_Controls::T_CellInfo;
using quotetest::C_QuoteScreenTest;

namespace {

// Builds the expected decimals with the same digit mapping the board uses, so the tests don't
// spell out the compact characters.
std::string sCompact(const std::string& s) {
    std::string r;
    for (char c : s) r += cCompactDigit(c);
    return r;
}

// A record of named fields with values, texts and pending changes.
struct T_FakeRecordData {
    // Field names get their index the first time they are asked for, in the order of asking.
    std::map<std::string, int32_t> mIndex;
    std::map<int, int32_t> mValue;
    std::map<int, std::string> mText;
    // Indexes set since they were last asked about; bChanged takes them out again.
    std::set<int> sChanged;
    int iIndex(const std::string& s) {
        auto it = mIndex.find(s);
        if (it != mIndex.end()) return it->second;
        // The size is read before the insertion, so the first name gets 0 and the second 1. An
        // unknown name never fails: it gets an index without data, which then reads as 0 or as an
        // empty text.
        const int n = static_cast<int>(mIndex.size());
        mIndex[s] = n;
        return n;
    }
    // Marks the field as changed even when the new value equals the old one.
    void vSet(const std::string& s, int32_t v) {
        const int i = iIndex(s);
        mValue[i] = v;
        sChanged.insert(i);
    }
    void vText(const std::string& s, const std::string& t) {
        const int i = iIndex(s);
        mText[i] = t;
        sChanged.insert(i);
    }
};
// The record maker is a plain function without state of its own, so the data reaches the fake
// records through this pointer. It is valid between SetUp and TearDown.
T_FakeRecordData* g_pRecord = nullptr;

class C_FakeRecord : public I_HNTRecord {
public:
    int iIndexOf(const std::string& s) override { return g_pRecord->iIndex(s); }
    // Looks with count first, since operator[] alone would insert an entry for a field that was
    // just read.
    int32_t iValue(int i) override { return g_pRecord->mValue.count(i) ? g_pRecord->mValue[i] : 0; }
    std::string sText(int i) override { return g_pRecord->mText.count(i) ? g_pRecord->mText[i] : std::string(); }
    // Asking clears the mark, so a second question about the same field gets false. The marks
    // belong to the shared data, so whichever record asks first takes the change.
    bool bChanged(int i) override { return g_pRecord->sChanged.erase(i) > 0; }
};

// The key is ignored: a record is made for any stock, and they all show the same data.
std::unique_ptr<I_HNTRecord> pFakeRecord(const T_StockInfoKeys&) { return std::make_unique<C_FakeRecord>(); }

// Stock pages that show one page and leave a screen asked for in the
// navigator.
class C_FakePages : public N_TestSupport::C_StockPageStub {
public:
    explicit C_FakePages(int iAsks) : m_iAsks(iAsks) {}
    bool bLoadActiveList(const std::string&) override { return true; }
    bool bSaveActiveList(const std::string&) override { return true; }
    int iPendingScreenCode() override { return m_iPending; }
    void vSetPendingScreenCode(int i) override { m_iPending = i; }
    std::string sCode(const T_CommodityLocator&) override { return "1101"; }
    bool bHasCurrentRow(const T_CommodityLocator&) override { return true; }
    bool bPriceVolumeFieldsSet(const T_CommodityLocator&) override { return true; }
    bool bHasOldCurRecord(const T_CommodityLocator&) override { return true; }
    // Counts the visit and leaves the wanted screen code pending, the way a page does when the
    // user asks for another screen there.
    int iRunFundamentalsPage(int) override {
        ++m_iPages;
        m_iPending = m_iAsks;
        return 2;
    }
    int m_iAsks, m_iPending = 0, m_iPages = 0;
};

// Gives every test a record for 1101 with its reference and limit prices. A test may change fields
// before it builds its rows.
class HNTQuoBoardTest : public C_QuoteScreenTest {
protected:
    void SetUp() override {
        C_QuoteScreenTest::SetUp();
        g_pRecord = &m_record;
        vSetHNTRecordMaker(pFakeRecord);
        // Two decimals, so prices are whole numbers in hundredths: the reference 10000 reads
        // 100.00, and the limits are 110.00 and 90.00.
        m_record.vSet("小數位數", 2);
        m_record.vSet("參考價", 10000);
        m_record.vSet("漲停價", 11000);
        m_record.vSet("跌停價", 9000);
        m_record.vText("輸入碼", "1101");
        m_record.vText("名稱", "N1101");
    }
    void TearDown() override {
        // The maker goes before the pointer is cleared, so no record can be made that would read
        // through null.
        vSetHNTRecordMaker(nullptr);
        g_pRecord = nullptr;
        C_QuoteScreenTest::TearDown();
    }
    T_HNTQuoRow tRow() {
        T_HNTQuoRow r;
        // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_TRUE(r.bInitial(tStockKey(0, 1101)));
        return r;
    }
    // Names the grid's columns by their data binding, in display order.
    std::vector<std::string> vColumns(C_HNTQuoManager& b) {
        std::vector<std::string> v;
        for (const auto& c : *b.m_oGrid.pGetColumns()) v.push_back(c.DataBinding);
        return v;
    }
    // The board with its settings and one row (1101) on the first tab.
    void vOneRowTab(C_HNTQuoManager& b) {
        b.bReadSettingFile();
        b.vSetBounds();
        // The keys go into tab 0, which is the current one as long as no settings file says
        // otherwise; the reload then turns them into rows.
        b.m_vTabs[0].sKeys = {tStockKey(0, 1101)};
        b.vReloadCurrentTab();
        // A failed ASSERT leaves just this helper, so the callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_EQ(1, b.m_oRows.iGetRowCount());
    }
    T_FakeRecordData m_record;
    C_SHUTTLE m_shuttle;
};

TEST_F(HNTQuoBoardTest, PriceTextsCarryTheirDecimalsCompactAndAreColouredByTheReference) {
    T_HNTQuoRow r = tRow();
    int32_t c = 0;
    // 12345 is 123.45: the whole part stays in normal digits and the decimals are compact. Above
    // the reference the colour is 12, at the reference 15 and below it 11.
    EXPECT_EQ("123" + sCompact("45"), r.sPriceText(12345, 10000, c));
    EXPECT_EQ(12, c);
    EXPECT_EQ("0" + sCompact("05"), r.sPriceText(5, 5, c));
    EXPECT_EQ(15, c);
    // The whole part of -5 is 0, which carries no sign, so the minus has to be written separately.
    EXPECT_EQ("-0" + sCompact("05"), r.sPriceText(-5, 0, c));
    EXPECT_EQ(11, c);
}

TEST_F(HNTQuoBoardTest, PricesAtTheLimitsGetTheLimitFills) {
    T_HNTQuoRow r = tRow();
    T_CellInfo up, down, mid;
    // The first two prices equal the limits exactly, which is enough for a fill. 10100 lies
    // between them, so it keeps the colour of a price above the reference and gets no background.
    r.vPriceCell(11000, up);
    r.vPriceCell(9000, down);
    r.vPriceCell(10100, mid);
    EXPECT_EQ(4, up.iBackColor);
    EXPECT_EQ(14, up.iTextColor);
    EXPECT_EQ(9, down.iBackColor);
    EXPECT_EQ(12, mid.iTextColor);
    EXPECT_EQ(N_GUI::N_Controls::GRID_NO_COLOR, mid.iBackColorKind);
}

// The bid and ask cells by the row's states: a halt marks the bid alone, a
// trend (the kernel's 1 up, 2 down) puts its mark on its own side and
// leaves the other side empty, a market order reads 市價, else the price.
TEST_F(HNTQuoBoardTest, BidAndAskCellsShowTheStateMarksBeforeThePrices) {
    // Against the reference of 100.00 the bid of 99.50 is below, colour 11, and the ask of 100.50
    // above, colour 12. A market order doesn't follow this: its bid is 12 and its ask 11.
    const std::string sBid = "99" + sCompact("50"), sAsk = "100" + sCompact("50");
    const struct {
        // The case with halt 1 and trend 1 shows the order of the marks: the halt takes the bid
        // from the trend, while the ask still stays empty because of the trend. A trend of 3 marks
        // neither side.
        int32_t iHalt, iTrend, iBid, iAsk;
        std::string sBid;
        // A colour of -1 means that the cell is expected to be empty and its colour isn't checked.
        int iBidColour;
        std::string sAsk;
        int iAskColour;
    } kCases[] = {
        {0, 0, 9950, 10050, sBid, 11, sAsk, 12},
        {0, 1, 9950, 10050, " ▲ ", 12, "", -1},
        {0, 2, 9950, 10050, "", -1, " ▼ ", 11},
        {1, 1, 9950, 10050, " Ｘ ", 10, "", -1},
        {2, 0, 9950, 10050, " Ｏ ", 10, sAsk, 12},
        {0, 3, 9950, 10050, sBid, 11, sAsk, 12},
        {0, 0, 999999, 999999, "市價", 12, "市價", 11},
        {0, 0, 0, 0, "", -1, "", -1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << "halt " << c.iHalt << " trend " << c.iTrend << " bid " << c.iBid);
        m_record.vSet("暫停交易狀態", c.iHalt);
        m_record.vSet("趨漲跌狀態", c.iTrend);
        m_record.vSet("委買價一", c.iBid);
        m_record.vSet("委賣價一", c.iAsk);
        // The row is built after the fields are set and anew for each case, so nothing of the case
        // before can remain in it.
        T_HNTQuoRow r = tRow();
        T_CellInfo bid, ask;
        vBidCell(r, bid);
        vAskCell(r, ask);
        EXPECT_EQ(c.sBid, bid.strData);
        EXPECT_EQ(c.sAsk, ask.strData);
        if (c.iBidColour >= 0) EXPECT_EQ(c.iBidColour, bid.iTextColor);
        if (c.iAskColour >= 0) EXPECT_EQ(c.iAskColour, ask.iTextColor);
    }
}

TEST_F(HNTQuoBoardTest, RowsOfUnknownCommoditiesAreLeftOut) {
    C_HNTQuoData d;
    // The fake maker gives a record for any key, so what drops 4242 and the default key is not the
    // record but the commodity they name.
    d.vInitial({tStockKey(0, 1101), tStockKey(0, 4242), T_StockInfoKeys()});
    EXPECT_EQ(1, d.iGetRowCount());
    EXPECT_EQ(26u, d.m_vItems.size());
}

TEST_F(HNTQuoBoardTest, PercentTextsAndStateTexts) {
    int32_t c = 0;
    // The texts carry no sign: -2.5 reads 2.50% and just the colour tells the direction, 12 for up
    // and 11 for down.
    EXPECT_EQ("150" + sCompact("00") + "%", sFormatPercentText(150.0, c));
    EXPECT_EQ(12, c);
    EXPECT_EQ("2" + sCompact("50") + "%", sFormatPercentText(-2.5, c));
    EXPECT_EQ(11, c);
    // The trial text stands alone when its flag is set. Without it a halt and a trend are joined
    // by a plus, but an after-hours text pushes both aside.
    EXPECT_EQ("試撮", sStatusCellText(1, "試撮", "盤後延續撮合", "暫停交易", 1, "趨漲"));
    EXPECT_EQ("暫停交易+趨漲", sStatusCellText(0, "", "", "暫停交易", 2, "趨漲"));
    EXPECT_EQ("盤後延續撮合", sStatusCellText(0, "", "盤後延續撮合", "暫停交易", 3, "延長交易"));
    // An empty part brings no plus sign with it.
    EXPECT_EQ("a", sJoinPlus("a", ""));
    EXPECT_EQ("a+b", sJoinPlus("a", "b"));
}

TEST_F(HNTQuoBoardTest, WithoutASettingsFileEveryTabHasTheDefaultColumns) {
    C_HNTQuoManager b(&m_shuttle);
    // Having no file counts as success, and the board starts with its defaults.
    ASSERT_TRUE(b.bReadSettingFile());
    EXPECT_EQ(0, b.m_iCurrentTab);
    EXPECT_EQ(5, b.m_iLayoutMode);
    EXPECT_EQ(6, b.m_iNameWidth);
    EXPECT_EQ(2, b.m_iNameStyle);
    // Tabs 0 and 3 stand for the two kinds of default layout: they share the first ten columns and
    // differ in the last one and in the heading of the leader column.
    for (int32_t t : {0, 3}) {
        b.vLoadTabGridSettings(t);
        const std::vector<std::string> v = vColumns(b);
        ASSERT_EQ(11u, v.size());
        EXPECT_EQ("買進", v[0]);
        EXPECT_EQ("最低", v[9]);
        EXPECT_EQ(t == 0 ? "狀態" : "註記", v[10]);
        EXPECT_EQ(t == 0 ? "趨漲跌" : "注  意", b.m_oGrid.m_pEntity->m_tLeaderColumn.HeaderText);
    }
}

TEST_F(HNTQuoBoardTest, SettingsSurviveAVisitAndOtherTablesAreKept) {
    {
        // The file already holds a foreign table before the board saves. A save that wrote just
        // the board's own tables would lose it.
        C_DataSet other;
        C_DataSetTableRef(other.pTable("別的表")).bAddInt32Column("x");
        C_DataSetRow(other.pTable("別的表")).iAppendRow();
        ASSERT_TRUE(C_ScreenSetting::bSaveSetting(other, C_HNTQuoManager::kSettingFile));
    }
    {
        C_HNTQuoManager b(&m_shuttle);
        b.bReadSettingFile();
        // These four values differ from the defaults 0, 5, 6 and 2, so reading them back proves
        // that they came from the file.
        b.m_iCurrentTab = 3;
        b.m_iLayoutMode = 2;
        b.m_iNameWidth = 8;
        b.m_iNameStyle = 1;
        b.vLoadTabGridSettings(1);
        // Three columns instead of eleven make tab 1 recognisable, while tab 0, which was never
        // stored, must still give the default eleven. The tab's columns are saved before the file
        // is written, so they are part of it.
        b.m_oGrid.pGetColumns()->resize(3);
        b.vSaveTabGridSettings(1);
        ASSERT_TRUE(b.bSaveSettingFile());
    }
    C_DataSet set;
    ASSERT_TRUE(C_ScreenSetting::bLoadSetting(set, C_HNTQuoManager::kSettingFile));
    EXPECT_NE(nullptr, set.pFindTable("別的表"));
    C_HNTQuoManager b(&m_shuttle);
    b.bReadSettingFile();
    EXPECT_EQ(3, b.m_iCurrentTab);
    EXPECT_EQ(2, b.m_iLayoutMode);
    EXPECT_EQ(8, b.m_iNameWidth);
    EXPECT_EQ(1, b.m_iNameStyle);
    b.vLoadTabGridSettings(1);
    EXPECT_EQ(3u, vColumns(b).size());
    b.vLoadTabGridSettings(0);
    EXPECT_EQ(11u, vColumns(b).size());
}

TEST_F(HNTQuoBoardTest, StoredValuesOutOfRangeFallBackAndAZeroWidthKeepsTheBoards) {
    C_DataSet set;
    C_DataSetTable* p = set.pTable("共同設定(380)");
    C_DataSetTableRef ref(p);
    for (const char* c : {"TagFlag", "LowerFlag", "股名欄位寬度"}) ref.bAddInt32Column(c);
    C_DataSetRow r(p);
    r.iAppendRow();
    // 9 is beyond the five tabs and -1 is no layout, so both fall back to 0 and 5. A stored width
    // of 0 leaves the board's 6.
    r.tGetCell("TagFlag").vSetInt32(9);
    r.tGetCell("LowerFlag").vSetInt32(-1);
    r.tGetCell("股名欄位寬度").vSetInt32(0);
    // Three of the five tab columns, all empty.
    C_DataSetTableRef g(set.pTable("GridView設定(380)"));
    // Tab 4 has no column in this table, so loading it must fall back to the default columns
    // instead of failing.
    for (const char* c : {"趨漲趨跌", "暫停交易", "盤後延續撮合"}) g.bAddBinaryColumn(c);
    C_DataSetRow(set.pTable("GridView設定(380)")).iAppendRow();
    ASSERT_TRUE(C_ScreenSetting::bSaveSetting(set, C_HNTQuoManager::kSettingFile));
    C_HNTQuoManager b(&m_shuttle);
    b.bReadSettingFile();
    EXPECT_EQ(0, b.m_iCurrentTab);
    EXPECT_EQ(5, b.m_iLayoutMode);
    EXPECT_EQ(6, b.m_iNameWidth);
    b.vLoadTabGridSettings(4);
    EXPECT_EQ(11u, vColumns(b).size());
    ASSERT_TRUE(b.bSaveSettingFile());
    C_DataSet again;
    ASSERT_TRUE(C_ScreenSetting::bLoadSetting(again, C_HNTQuoManager::kSettingFile));
    C_DataSetTable* pg = again.pFindTable("GridView設定(380)");
    ASSERT_NE(nullptr, pg);
    C_DataSetRow gr(pg);
    gr.vSeek(pg->pBody()->iFirstRow());
    int n = 0;
    // This column was not among the three stored above, so the save has added it and filled it
    // with data; n receives the length.
    EXPECT_NE(nullptr, gr.tGetCell("異常推介").pGetBinary(n));
    EXPECT_GT(n, 0);
    C_DataSetRow cr(again.pFindTable("共同設定(380)"));
    cr.vSeek(again.pFindTable("共同設定(380)")->pBody()->iFirstRow());
    // The name position wasn't stored before either; the save adds it with the board's default of
    // 2.
    EXPECT_EQ(2, cr.tGetCell("股名欄位位置").lGetInt32());
}

TEST_F(HNTQuoBoardTest, NoticesClearTheTabTheyNameAndOthersAreDropped) {
    C_HNTQuoManager b(&m_shuttle);
    // Two tabs hold the same stock, so a notice that clears the wrong one is seen.
    b.m_vTabs[1].sKeys = {tStockKey(0, 1101)};
    b.m_vTabs[2].sKeys = {tStockKey(0, 1101)};
    b.m_iCurrentTab = 1;
    N_System::N_Channel::C_Channel send1, send2;
    // The mailboxes listen under names of the test's own, and each listener is opened before its
    // broadcaster sends.
    b.m_mMailboxes[1].iOpenListener("HNTTest#1");
    b.m_mMailboxes[2].iOpenListener("HNTTest#2");
    send1.iOpenBroadcaster("HNTTest#1");
    send2.iOpenBroadcaster("HNTTest#2");
    // A notice is two 32-bit numbers, 8 bytes in all. The pair 3, 6 clears the tab whose mailbox
    // it arrives in; 3, 9 is read and has no effect.
    const int32_t clear[2] = {3, 6};
    const int32_t wrong[2] = {3, 9};
    send2.iSend(wrong, 8);
    EXPECT_FALSE(b.bCheckBKChannel());
    EXPECT_EQ(1u, b.m_vTabs[2].sKeys.size());
    send1.iSend(clear, 8);
    EXPECT_TRUE(b.bCheckBKChannel());
    EXPECT_TRUE(b.m_vTabs[1].sKeys.empty());
    // The notice has been taken out of the mailbox, so the next check won't clear the tab a second
    // time.
    EXPECT_FALSE(b.m_mMailboxes[1].bHasMessage());
}

TEST_F(HNTQuoBoardTest, TabAndLayoutKeysCycle) {
    C_HNTQuoManager b(&m_shuttle);
    b.bReadSettingFile();
    b.vSetBounds();
    // Starts on the last of the five tabs, so the first key press has to wrap to 0. The tab strip
    // must move along with the board's own number.
    b.m_iCurrentTab = 4;
    EXPECT_EQ(0, b.iOnKey(521));
    EXPECT_EQ(0, b.m_iCurrentTab);
    EXPECT_EQ(0, b.m_oTabs.iCurrentPage());
    EXPECT_EQ(0, b.iOnKey(521));
    EXPECT_EQ(1, b.m_iCurrentTab);
    EXPECT_EQ("暫  停", b.m_oGrid.m_pEntity->m_tLeaderColumn.HeaderText);
    std::vector<int32_t> v;
    // The layout starts at 5, the last of six modes, so five presses wrap to 0 and end at 4.
    for (int i = 0; i < 5; ++i) {
        b.iOnKey('L');
        v.push_back(b.m_iLayoutMode);
    }
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 3, 4}), v);
    // The cursor-row keys need a row.
    EXPECT_EQ(0, b.iOnKey(13));
    EXPECT_EQ(0, b.iOnKey(151));
}

TEST_F(HNTQuoBoardTest, EnterOnARowOpensItsChartAndLeavesTheTabsStocks) {
    // The shuttle must be ready before the board is told to hand it the tab's stocks.
    ASSERT_TRUE(m_shuttle.bInit());
    C_HNTQuoManager b(&m_shuttle);
    ASSERT_NO_FATAL_FAILURE(vOneRowTab(b));
    // Enter returns 145, the screen to go to next, where a key that stays on the board returns 0.
    // The board has by then recorded itself as quote type 34.
    EXPECT_EQ(145, b.iOnKey(13));
    C_ReadWrite_SCREEN r;
    r.bReadSetting();
    EXPECT_EQ(34, r.iGetQuoType());
    b.vSetShuttleList();
    EXPECT_EQ(1, m_shuttle.rActive().m_iCount);
}

// F11 shows the cursor stock's pages and goes on to the chart screen they
// ask for; any other request leaves the board where it is.
TEST_F(HNTQuoBoardTest, TheStockPagesOfF11CanHandOnToAChartScreen) {
    ASSERT_TRUE(m_shuttle.bInit());
    C_HNTQuoManager b(&m_shuttle);
    ASSERT_NO_FATAL_FAILURE(vOneRowTab(b));
    // Pairs of the screen the pages ask for and what the key returns. 172 and 173 are passed on.
    // 145 is not, although Enter on a row returns that same code.
    for (const auto& [iAsks, iReturns] : std::vector<std::pair<int, int>>{{172, 172}, {173, 173}, {145, 0}, {0, 0}}) {
        // A new fake for each case starts its page count at 0. It is a local object, so it is
        // unregistered before the loop body ends.
        C_FakePages f(iAsks);
        N_Frame::vSetStockPageServices(&f);
        EXPECT_EQ(iReturns, b.iOnKey(154)) << iAsks;
        EXPECT_EQ(1, f.m_iPages) << iAsks;
        N_Frame::vSetStockPageServices(nullptr);
    }
}

TEST_F(HNTQuoBoardTest, TheMenuOpensWithItsFirstItem) {
    const std::string s = C_HNTQuoManager::sPopupMenuText();
    // Position 0 means the text begins with exactly this, tabs and line breaks included.
    EXPECT_EQ(0u, s.find("<Menu>\n<Item SubMenu='主畫面'\tHotKey=''>\n\t<Item Return='ESC'\t\tHotKey='ESC'>返回</Item>\n"));
    EXPECT_NE(std::string::npos, s.find("HotKey=''>投資筆記</Item>\n</Item>\n</Menu>"));
}

TEST_F(HNTQuoBoardTest, AVisitLeftByEscapeRecordsTheBoardAndSavesItsSettings) {
    // Escape is posted before the call, because iHNTQuo runs its own key loop and returns when it
    // is left.
    m_pHost->vPost(27);
    EXPECT_EQ(101, iHNTQuo(&m_shuttle));
    C_ReadWrite_SCREEN r;
    r.bReadSetting();
    EXPECT_EQ(34, r.iGetQuoType());
    C_DataSet set;
    // Nothing was changed during the visit, yet leaving writes the file with the board's common
    // settings.
    EXPECT_TRUE(C_ScreenSetting::bLoadSetting(set, C_HNTQuoManager::kSettingFile));
    EXPECT_NE(nullptr, set.pFindTable("共同設定(380)"));
}

}  // namespace
