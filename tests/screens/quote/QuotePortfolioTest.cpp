// The portfolio quote blocks over list files in a temporary data root: the
// tabs of the non-empty lists and C_TAB through them, the tab titles' cut,
// A_DEL of a commodity listed twice (self-select and potential-stock), the
// robot notices of a potential-stock group, the futures list's count check
// against its own list and the near/far reload, and the quote main
// screen's keys that lead to the blocks.
#include "QuoteTestFixture.h"
#include "support/TraceCapture.h"
#include "support/ListFileWriter.h"

#include "foundation/AppFolders.h"
#include "foundation/Channel.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"
#include "foundation/ScreenSetting.h"
#include "gui/GridViewEntity.h"
#include "lists/Shuttle.h"
#include "lists/StockIDKey.h"
#include "lists/StockListServices.h"
#include "screens/quote/QuoteMain.h"
#include "screens/quote/QuotePortfolio.h"
#include "screens/quote/ReadWriteScreen.h"

#include <fstream>
#include <iterator>
#include <memory>

using namespace N_Quote;
using quotetest::C_QuoteScreenTest;

namespace {

using T_Lists = std::map<std::string, std::vector<T_StockInfoKeys>>;

// The list file of one family with its name table ("名稱" rows, the stored names).
void vWriteLists(const char* pszFile, const T_Lists& lists, const std::string& sNameTable = {},
                 const std::vector<std::string>& vNames = {}) {
    // ASSERT_TRUE leaves only this helper when it fails, not the calling test, so a failed write
    // is reported here and the test body still runs on.
    const std::string sPath = N_Platform::sNativePath(sWindowSystemFile(pszFile));
    ASSERT_TRUE(bWriteListFile(sPath, lists));
    if (sNameTable.empty()) return;
    // The names live in the same file as the lists, so the file just written is loaded again,
    // given one more table and saved as a whole. Writing the names first would lose them to the
    // list write.
    C_DataSet set;
    ASSERT_TRUE(bLoadDataSetFile(sPath.c_str(), set, ""));
    C_DataSetTable* p = set.pTable(sNameTable);
    C_DataSetTableRef(p).bAddStringColumn("名稱", "");
    // Rows are appended in list order and a row's position is its list number: the third name
    // belongs to USERST2.DAT, whether or not lists 0 and 1 hold anything.
    for (const std::string& s : vNames) {
        C_DataSetRow r(p);
        r.iAppendRow();
        r.tGetCell("名稱").vSetString(s);
    }
    ASSERT_TRUE(bSaveDataSetFile(sPath.c_str(), set, ""));
}

// Reads the list back through a new C_StockListFile, so a test compares what reached the disk and
// not the rows a block still holds in memory.
std::vector<T_StockInfoKeys> vStoredKeys(const std::string& sTable) {
    C_StockListFile f;
    f.bLoad(-1, sTable);
    return f.m_vKeys;
}

// Futures keys come back from the list file as their contracts: the list
// file asks for each contract's present key.
class C_FuturesListServices : public I_StockListServices {
public:
    // The constructor installs the object as the global services and the destructor takes it out
    // again. A test therefore declares it before its blocks: locals are destroyed in reverse
    // order, and the blocks go while the services are still installed.
    C_FuturesListServices() { vSetStockListServices(this); }
    ~C_FuturesListServices() override { vSetStockListServices(nullptr); }
    // Answers from the text alone, with no lookup: a contract that parses is its own present key.
    // Text that does not parse gives false and leaves t as it was.
    bool bFindPresentKey(const std::string& s, T_StockInfoKeys& t) override {
        C_StockIDKey id;
        if (!id.bParse(s)) return false;
        t = id.m_tKey;
        return true;
    }
    int32_t iCollectCommodities(std::vector<T_ListCommodity>&) override { return 0; }
    void vKernelKeys(const char*, std::vector<T_StockInfoKeys>& v) override { v.clear(); }
    bool bIsIndexFutures(const T_StockInfoKeys&) override { return true; }
    void vRegisterCommodityList(const std::vector<T_StockInfoKeys>&) override {}
    void vUnregisterCommodityList(const std::vector<T_StockInfoKeys>&) override {}
    bool bCollectCommodities(uint8_t, int32_t, std::vector<T_StockInfoKeys>&) override { return false; }
    int32_t iFsStockItemOf(int32_t) override { return -1; }
};

// A near/far source whose answer the test sets by hand. Like the list services it installs itself
// for its own lifetime, so it is declared before the block that asks it.
class C_NearFar : public I_QuoteFuturesSource {
public:
    C_NearFar() { vSetQuoteFuturesSource(this); }
    ~C_NearFar() override { vSetQuoteFuturesSource(nullptr); }
    bool bHasLink() override { return true; }
    void vCollect(std::vector<T_StockInfoKeys>& v, bool, int32_t) override { v.clear(); }
    int32_t iNearFarValue() override { return m_iValue; }
    // Changing this between two checks plays the part of the user switching between near and far
    // contracts.
    int32_t m_iValue = 0;
};

// Builds a contract key by parsing its text form, with the index as four hex digits and the month
// as two: tContract(1, 5) parses "R95000105000000000M0000". The check is an EXPECT because ASSERT
// macros need a function returning void.
T_StockInfoKeys tContract(int iIndex, int iMonth) {
    char sz[64];
    std::snprintf(sz, sizeof sz, "R95%04X%02X000000000M0000", iIndex, iMonth);
    C_StockIDKey id;
    EXPECT_TRUE(id.bParse(sz));
    return id.m_tKey;
}

class QuotePortfolioTest : public C_QuoteScreenTest {
protected:
    void SetUp() override {
        C_QuoteScreenTest::SetUp();
        m_shuttle.m_aLists[0].bAlloc(50, 0);
        m_shuttle.m_aLists[1].bAlloc(50, 0);
        // The second argument is the numeric code, shown padded to four digits: 50 appears as
        // "0050" in the expected code lists.
        m_k1101 = tStockKey(0, 1101);
        m_k0050 = tStockKey(0, 50);
        m_k2801 = tStockKey(0, 2801);
        m_k6488 = tStockKey(1, 6488);
    }
    // Makes a ready block of class T on the fixture's shuttle and record. The list number goes
    // into both the self-select and the potential-stock field, so one helper serves both kinds of
    // block. The block goes on working on m_record, which is why tests can read its current list
    // there after a tab change.
    template <typename T>
    std::unique_ptr<T> pBlock(int32_t iList, bool bTabs, int32_t iBlock = 0) {
        T_StkScreen& b = m_record.blocks[iBlock];
        b.vSetUserStockItem(iList);
        b.vSetFsStockItem(iList);
        auto p = std::make_unique<T>();
        EXPECT_TRUE(p->bInitBlock(&m_shuttle, &m_record, iBlock));
        p->vReadQuoteSettingFile(false);
        // Set after the settings are read, so a stored tab mode cannot override the one the test
        // asks for, and before vSetupTabs, which builds the strip.
        p->m_bTabMode = bTabs ? 1 : 0;
        p->vSetupTabs();
        p->vSetupGrid();
        p->vSetBounds(0, 0, 1000, 600);
        return p;
    }
    std::vector<std::string> vTabTitles(C_PortfolioTabs& t) {
        std::vector<std::string> v;
        for (const auto& p : t.m_tSet.oTabs.m_vTabs) v.push_back(p->sTitle);
        return v;
    }
    // Gives the position in the strip, not the list number: with tabs for lists 0, 3 and 7, a
    // selected list 3 gives 1. Without a selected tab it gives -1.
    int32_t iSelectedTab(C_PortfolioTabs& t) {
        for (size_t i = 0; i < t.m_tSet.oTabs.m_vTabs.size(); ++i)
            if (t.m_tSet.oTabs.m_vTabs[i]->bSelected) return static_cast<int32_t>(i);
        return -1;
    }
    // Empties input queue 0 as it reads. Called with the result dropped, it clears earlier keys,
    // so that the next call sees just those posted in between.
    std::vector<int> vPostedKeys() {
        std::vector<int> v;
        T_InputEvent ev;
        while (pInputQueue(0)->bPop(ev)) v.push_back(ev.wCode);
        return v;
    }
    // Blocks receive pointers to the shuttle and the record. As fixture members these outlive the
    // blocks, which are locals of the test bodies.
    C_SHUTTLE m_shuttle;
    C_ReadWrite_SCREEN m_record;
    T_StockInfoKeys m_k1101, m_k0050, m_k2801, m_k6488;
};

TEST_F(QuotePortfolioTest, TheNonEmptyListsAreTabsAndControlTabGoesThroughThem) {
    vWriteLists("USERID.DAT", {{"USERST0.DAT", {m_k1101}},
                               {"USERST3.DAT", {m_k0050, m_k6488}},
                               {"USERST5.DAT", {}},
                               {"USERST7.DAT", {m_k2801}}});
    // Starting on list 3 selects the middle one of three tabs, so the two steps that follow cover
    // both a plain move forward and the wrap from the last tab to the first. The empty list 5 gets
    // no tab and is passed over.
    auto p = pBlock<C_Quote_Portfolio>(3, true);
    EXPECT_EQ(vTabTitles(*p), (std::vector<std::string>{"自選一", "自選四", "自選八"}));
    EXPECT_EQ(1, iSelectedTab(*p));
    EXPECT_EQ(vCodes(*p), (std::vector<std::string>{"0050", "6488"}));
    EXPECT_EQ("自選四", p->m_sTitle);
    vPostedKeys();
    // C_TAB: list 7 (its Alt key A_8), then round to list 0 (A_1).
    p->vNextQuoteTab();
    EXPECT_EQ(7, m_record.blocks[0].iUserStockItem());
    EXPECT_EQ(vCodes(*p), (std::vector<std::string>{"2801"}));
    // An Alt key is 1024 plus its character, and the digit is one more than the list number: list
    // 7 posts 1024 + '8', which is 1080.
    EXPECT_EQ(vPostedKeys(), (std::vector<int>{1024 + '8'}));
    p->vNextQuoteTab();
    EXPECT_EQ(0, m_record.blocks[0].iUserStockItem());
    EXPECT_EQ(vCodes(*p), (std::vector<std::string>{"1101"}));
    EXPECT_EQ(vPostedKeys(), (std::vector<int>{1024 + '1'}));
    EXPECT_EQ(0, iSelectedTab(*p));
}

TEST_F(QuotePortfolioTest, WithoutANonEmptyListTheStripHasListZerosTab) {
    struct Case {
        const char* pszWhat;
        bool bDamaged;
        std::string sTitle;
    };
    // A list file that cannot be read gives what it holds before the damage
    // (here nothing: the strip of empty lists), stays as it is and is kept
    // aside as USERID.DAT.bad.
    for (const Case& c : {Case{"empty lists", false, "自選一"}, Case{"a damaged list file", true, "自選一"}}) {
        SCOPED_TRACE(c.pszWhat);
        const std::string sPath = N_Platform::sNativePath(sWindowSystemFile("USERID.DAT"));
        // Written anew in each pass, so the damaged case starts from a good file and not from what
        // the pass before left behind.
        vWriteLists("USERID.DAT", {{"USERST2.DAT", {}}});
        // The stream is a temporary that closes at the end of this statement, so the damaged bytes
        // are on disk before pBlock opens the file.
        if (c.bDamaged) std::ofstream(sPath, std::ios::binary | std::ios::trunc) << "damaged";
        // The block stands on list 2 while the fallback tab belongs to list 0. Because they
        // differ, the test can tell a strip that merely has a tab from one that has the current
        // list selected.
        auto p = pBlock<C_Quote_Portfolio>(2, true);
        EXPECT_EQ(vTabTitles(*p), std::vector<std::string>{c.sTitle});
        ASSERT_EQ(1u, p->m_vShown.size());
        EXPECT_EQ(0, p->m_vShown[0].iList);
        // The current list has no tab: nothing is selected and C_TAB does nothing.
        EXPECT_EQ(-1, iSelectedTab(*p));
        vPostedKeys();
        p->vNextQuoteTab();
        EXPECT_TRUE(vPostedKeys().empty());
        EXPECT_EQ(0, p->m_oRows.iGetRowCount());
        if (c.bDamaged) {
            // The bytes are compared, not just the file's presence: loading must neither repair
            // nor rewrite the damaged original, and the .bad copy must hold the same content.
            std::ifstream in(sPath, std::ios::binary);
            EXPECT_EQ("damaged", std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
            std::ifstream bad(sPath + ".bad", std::ios::binary);
            EXPECT_EQ("damaged", std::string((std::istreambuf_iterator<char>(bad)), std::istreambuf_iterator<char>()));
        }
    }
}

TEST_F(QuotePortfolioTest, TabTitlesAreCutToSixBytesWithoutSplittingACharacter) {
    struct Case {
        std::string sName, sTab;
    };
    // A Chinese character counts as two bytes here. "A台積電" keeps 1 + 2 + 2 = 5 bytes, since the
    // third character would reach 7, while "AB台積電" fills all six with 2 + 2 + 2.
    const Case kCases[] = {
        {"ABCDEFGH", "ABCDEF"},   // eight letters
        {"A台積電", "A台積"},     // a letter and three characters: five bytes
        {"AB台積電", "AB台積"},   // two letters: the sixth byte ends a character
        {"ABCDEF", "ABCDEF"},     // exactly six bytes
        {"台積電子", "台積電"},
        {"台積電", "台積電"},
    };
    for (const Case& c : kCases) EXPECT_EQ(c.sTab, C_PortfolioTabs::sCutTabTitle(c.sName)) << c.sName;
    // Through the stored names: the tab is cut, the block title keeps the
    // whole name, and a name left at "多重自選股" gives the numbered title.
    vWriteLists("USERID.DAT", {{"USERST0.DAT", {m_k1101}}, {"USERST2.DAT", {m_k0050}}}, "多重自選股名稱",
                {"ABCDEFGH", "多重自選股", "多重自選股"});
    auto p = pBlock<C_Quote_Portfolio>(0, true);
    EXPECT_EQ(vTabTitles(*p), (std::vector<std::string>{"ABCDEF", "自選三"}));
    EXPECT_EQ("ABCDEFGH", p->m_sTitle);
}

TEST_F(QuotePortfolioTest, AltDelRemovesEveryEntryOfTheCursorCommodity) {
    vWriteLists("USERID.DAT", {{"USERST3.DAT", {m_k1101, m_k6488, m_k1101}}, {"USERST4.DAT", {m_k1101}}});
    auto p = pBlock<C_Quote_Portfolio>(3, false);
    ASSERT_EQ(vCodes(*p), (std::vector<std::string>{"1101", "6488", "1101"}));
    // The cursor is on the first of the two 1101 entries. The one at row 2 has to go as well, so
    // deletion works by commodity and not by row.
    p->vSetCursorPosition(0);
    EXPECT_EQ(144, p->iDeleteCursorStock());
    EXPECT_EQ(vStoredKeys("USERST3.DAT"), std::vector<T_StockInfoKeys>{m_k6488});
    // The same commodity in another list of the same file must survive the rewrite.
    EXPECT_EQ(vStoredKeys("USERST4.DAT"), std::vector<T_StockInfoKeys>{m_k1101});
}

TEST_F(QuotePortfolioTest, AltDelInAPotentialStockGroupKeepsTheGroup) {
    vWriteLists("FS_ID.DAT", {{"FS_STK02.dat", {m_k0050, m_k2801, m_k0050}}});
    // Set before the delete so that the last check means something: a delete that handled the
    // group as a self-select list would show as a changed list type.
    m_shuttle.rActive().m_iListType = 8;
    auto p = pBlock<C_Quote_PortfolioFS>(2, false);
    ASSERT_EQ(vCodes(*p), (std::vector<std::string>{"0050", "2801", "0050"}));
    EXPECT_EQ("潛力三", p->m_sTitle);
    p->vSetCursorPosition(0);
    EXPECT_EQ(144, p->iDeleteCursorStock());
    // A separate loader reads group 2 from the file, so the result does not depend on the block's
    // own rows.
    C_AddUserSelfFS g;
    ASSERT_TRUE(g.bLoadGroup(2));
    std::vector<T_StockInfoKeys> v;
    g.vGetKeys(v);
    EXPECT_EQ(v, std::vector<T_StockInfoKeys>{m_k2801});
    // The navigator stays on the potential-stock group, not self-select list 2.
    EXPECT_EQ(2, m_shuttle.m_iFsGroup);
    EXPECT_EQ(8, m_shuttle.rActive().m_iListType);
}

TEST_F(QuotePortfolioTest, RobotNoticesOfTheGroupOnThisScreenReloadAndMarkTheTitle) {
    // A notice reads "screen,group". With the host on screen 2 and the block on group 3, only
    // "2,3" concerns this block.
    m_pHost->m_iScreen = 2;
    vWriteLists("FS_ID.DAT", {{"FS_STK03.dat", {m_k1101}}});
    auto p = pBlock<C_Quote_PortfolioFS>(3, false);
    ASSERT_EQ(1, p->m_oRows.iGetRowCount());
    // The file changes behind the block's back, so the row count tells whether a reload took
    // place: 1 row before, 2 after.
    vWriteLists("FS_ID.DAT", {{"FS_STK03.dat", {m_k1101, m_k2801}}});
    N_System::N_Channel::C_Channel robot;
    robot.iOpenBroadcaster("SearchRobot_Notice");
    // Looks the colour up at each call, so one lambda serves both before and after the reload.
    auto colour = [&] { return p->m_oGrid.m_pEntity->m_tLeaderColumn.ColorBack1; };
    // Another group: consumed, nothing reloaded.
    robot.iSend("2,4", 4);
    p->vPeriodicStep();
    EXPECT_EQ(1, p->m_oRows.iGetRowCount());
    EXPECT_EQ(6, colour());
    EXPECT_FALSE(p->bTakeReloadNotice(3));
    // This screen's group 3 among other notices: one reload, title in colour 12.
    robot.iSend("1,3", 4);
    robot.iSend("2,3", 4);
    robot.iSend("2,5", 4);
    p->vPeriodicStep();
    EXPECT_EQ(2, p->m_oRows.iGetRowCount());
    EXPECT_EQ(12, colour());
    EXPECT_FALSE(p->bTakeReloadNotice(3));
    robot.vClose();
}

TEST_F(QuotePortfolioTest, TheFuturesListIsCheckedAgainstItsOwnList) {
    // The contracts in the list resolve through these services, so they must be installed before
    // pBlock loads the file.
    C_FuturesListServices services;
    const T_StockInfoKeys a = tContract(1, 5), b = tContract(2, 6);
    m_hub.rAdd(6, a);
    m_hub.rAdd(6, b);
    // USERSTK.DAT, the navigator's copy, holds another list.
    vWriteLists("USERID.DAT", {{"USERST2.DAT", {a, b}}, {"USERSTK.DAT", {a, b, tContract(3, 5)}}});
    auto p = pBlock<C_Quote_PortfolioFutures>(2, false);
    ASSERT_EQ(2, p->m_oRows.iGetRowCount());
    C_TraceCapture trace;
    EXPECT_FALSE(p->bCheckFutures());
    // The second call shows that the first left no state behind that would set off a reload later.
    EXPECT_FALSE(p->bCheckFutures());
    EXPECT_EQ(2, p->m_oRows.iGetRowCount());
    EXPECT_FALSE(trace.bHasLineStarting("[C_Quote_PortfolioFutures]"));
    // The near/far key does nothing here.
    EXPECT_EQ(0, p->iToggleNearFar());
}

// The self-select and futures list blocks keep their current list number as
// "TagFlag" in their table of NQUOSCRN.SET, beside a "頁籤模式" column.
TEST_F(QuotePortfolioTest, TheListNumberIsKeptAsTagFlagInTheBlocksTable) {
    C_FuturesListServices services;
    vWriteLists("USERID.DAT", {{"USERST3.DAT", {m_k1101}}, {"USERST4.DAT", {tContract(1, 5)}}});
    struct Case {
        const char* pszTable;
        int32_t iList;
        std::unique_ptr<C_Quote_Base> p;
    };
    // Both blocks are made on block 0 of the same record, in order, so the record says list 4 by
    // the time the first block saves. The 3 expected for it has to come from the block's own
    // current list.
    Case cases[] = {{"綜合自選設定(R629R00)", 3, pBlock<C_Quote_Portfolio>(3, false)},
                    {"自選期(390R01)", 4, pBlock<C_Quote_PortfolioFutures>(4, false)}};
    for (Case& c : cases) {
        SCOPED_TRACE(c.pszTable);
        c.p->vSaveQuoteSettingFile(false);
        C_DataSet set;
        ASSERT_TRUE(C_ScreenSetting::bLoadSetting(set, "NQUOSCRN.SET"));
        C_DataSetTable* t = set.pFindTable(c.pszTable);
        ASSERT_NE(nullptr, t);
        EXPECT_GE(t->pBody()->iFindColumn("頁籤模式"), 0);
        ASSERT_GE(t->pBody()->iFindColumn("TagFlag"), 0);
        C_DataSetRow r(t);
        r.vSeek(t->pBody()->iFirstRow());
        EXPECT_EQ(c.iList, r.tGetCell("TagFlag").lGetInt32());
    }
    // Read back: a block of the window takes the stored number as its current list.
    auto q = pBlock<C_Quote_Portfolio>(3, false);
    // pBlock has already set list 3, so the number is cleared first. Otherwise the final check
    // would pass without anything being read from the file.
    q->m_tSet.iList = 0;
    q->vReadQuoteSettingFile(false);
    EXPECT_EQ(3, q->m_tSet.iList);
}

TEST_F(QuotePortfolioTest, ANearFarChangeReloadsOnce) {
    C_NearFar nearFar;
    vWriteLists("USERID.DAT", {{"USERST1.DAT", {m_k1101}}});
    auto p = pBlock<C_Quote_Portfolio>(1, false);
    // Adds an entry after the block has loaded, so that a reload becomes visible as a second row.
    vWriteLists("USERID.DAT", {{"USERST1.DAT", {m_k1101, m_k2801}}});
    C_TraceCapture trace;
    // The value is still 0, so this check must not reload and the row count stays at 1. After the
    // change to 1, the first check reloads and the next one finds the value already known.
    p->vCheckNearFarFlag();
    EXPECT_EQ(1, p->m_oRows.iGetRowCount());
    nearFar.m_iValue = 1;
    p->vCheckNearFarFlag();
    p->vCheckNearFarFlag();
    EXPECT_EQ(2, p->m_oRows.iGetRowCount());
    int n = 0;
    // Each matching line adds 1, since the comparison converts to 0 or 1. The row count alone
    // could not tell one reload from two, but the trace can.
    for (const std::string& s : trace.vLines()) n += s.find("[C_Quote_Portfolio]期貨近遠月Flag異動[0][1]") != std::string::npos;
    EXPECT_EQ(1, n);
}

TEST_F(QuotePortfolioTest, TheQuoteMainScreenMakesTheBlockOfTheListKind) {
    vWriteLists("USERID.DAT", {{"USERST1.DAT", {m_k1101}}});
    struct Case {
        uint8_t byType;
        const char* pszClass;
    };
    for (const Case& c : {Case{5, "self-select"}, Case{8, "potential"}, Case{11, "futures"}, Case{31, "emerging"}}) {
        SCOPED_TRACE(c.pszClass);
        C_ReadWrite_SCREEN r;
        // Reads the present settings first and changes just a few fields, so the rest of the saved
        // record stays as the fixture has it.
        r.bReadSetting();
        r.quo_no = 1;
        r.sort_key = 0;
        r.blocks[0].user_type = c.byType;
        r.blocks[0].vSetUserStockItem(1);
        ASSERT_TRUE(r.bSaveSetting());
        // The screen gets only the shuttle. The quote type under test reaches it through the
        // record saved above, so saving has to come before iPrepare and bInitQuoteMain.
        C_Quote_Main m(&m_shuttle);
        ASSERT_EQ(144, m.iPrepare());
        ASSERT_TRUE(m.bInitQuoteMain());
        C_Quote_Base* b = m.m_apBlocks[0].get();
        // dynamic_cast gives null for a block of an unrelated class and also for a missing block,
        // so one check covers both.
        switch (c.byType) {
        case 5: EXPECT_NE(nullptr, dynamic_cast<C_Quote_Portfolio*>(b)); break;
        case 8: EXPECT_NE(nullptr, dynamic_cast<C_Quote_PortfolioFS*>(b)); break;
        case 11: EXPECT_NE(nullptr, dynamic_cast<C_Quote_PortfolioFutures*>(b)); break;
        default: EXPECT_NE(nullptr, dynamic_cast<C_Quote_PortfolioOCS*>(b)); break;
        }
    }
}

TEST_F(QuotePortfolioTest, ListKeysSetTheActiveBlocksListAndQuoteType) {
    vWriteLists("USERID.DAT", {{"USERST9.DAT", {m_k1101}}});
    // A -1 in iUserList or iGroup marks the field that the key does not concern, and the checks
    // below skip it.
    struct Case {
        int32_t iKey;
        int32_t iUserList, iGroup, iType;
    };
    // A_0 is list 9, A_2 list 1; C_1 group 0, C_0 group 9.
    for (const Case& c : {Case{1024 + '0', 9, -1, 5}, Case{1024 + '2', 1, -1, 5}, Case{512 + '1', -1, 0, 8},
                          Case{512 + '0', -1, 9, 8}}) {
        SCOPED_TRACE(c.iKey);
        C_ReadWrite_SCREEN r;
        r.bReadSetting();
        r.quo_no = 1;
        r.sort_key = 0;
        // Starts from a type that none of the keys leads to, so each expected 5 or 8 must come
        // from the key just pressed.
        r.blocks[0].user_type = 1;
        r.blocks[0].byItems = 0x33;
        ASSERT_TRUE(r.bSaveSetting());
        C_Quote_Main m(&m_shuttle);
        ASSERT_EQ(144, m.iPrepare());
        ASSERT_TRUE(m.bInitQuoteMain());
        EXPECT_EQ(144, m.iOnKey(c.iKey));
        // Read back from the settings file and not from the screen, so the key must have saved its
        // change at once.
        C_ReadWrite_SCREEN saved;
        ASSERT_TRUE(saved.bReadSetting());
        EXPECT_EQ(c.iType, saved.blocks[0].user_type);
        if (c.iUserList >= 0) {
            EXPECT_EQ(c.iUserList, saved.blocks[0].iUserStockItem());
        }
        if (c.iGroup >= 0) {
            EXPECT_EQ(c.iGroup, saved.blocks[0].iFsStockItem());
            // A Ctrl key also moves the navigator to the group, so the shuttle and the saved
            // record have to agree.
            EXPECT_EQ(c.iGroup, m_shuttle.m_iFsGroup);
        }
    }
}

}  // namespace
