// The comprehensive screen 377: its settings file (a first visit, a table
// of the older name, a damaged file), the user lists A_0-A_9, the sort by S
// and by header clicks, the timed re-sort, the keys' answers, the popup
// menus and the web page's code, over a kernel and a news store in memory.
#include "tradereport/TdQuoMixingScreen.h"

#include "support/TempRootFolder.h"
#include "support/NewsFixture.h"
#include "TdTestBackOffice.h"
#include "tradereport/TdDatagram.h"
#include "tradereport/TD_Packet_Manager.h"
#include "support/FakeNameDirectory.h"
#include "support/TdQuoFakeKernel.h"
#include "foundation/KeyCode.h"
#include "foundation/AppFolders.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetStream.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "gui/GridViewEntity.h"
#include "kernel/KernelLookup.h"
#include "lists/Shuttle.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"
#include "shell/SystemConfig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <fstream>

using namespace N_TdQuoMixing;
using N_GUI::N_Controls::C_GridViewEntity;
using N_GUI::N_Controls::T_GridColumn;

namespace {

// Builds the key that ties the fixture together: the same key indexes the fake kernel's records
// and, as text, fills the list file. A stock is found only if the two agree.
T_StockInfoKeys tTdqKey(uint16_t wCode) {
    T_StockInfoKeys k;
    vSetCommodityKey(k, 0, wCode);
    return k;
}

// Stands in for the dialogs, menus and pages the screen would open. Calls are recorded in the
// vectors and counters, and the answers come from fields a test sets beforehand, so nothing waits
// for a user.
class C_TdqFakeServices : public I_TdQuoMixingServices {
public:
    void vSetQuoteType(int i) override { vQuoteTypes.push_back(i); }
    void vSelectUserStockList() override { ++iSelects; }
    bool bRunFontDialog() override { return false; }
    std::string sRunMenu(const std::string& sText, bool bMouse, int, int) override {
        vMenus.push_back(sText);
        vMouse.push_back(bMouse);
        // An empty queue answers like a menu closed without a choice. This also ends the
        // right-button loop, which shows the menu again for as long as it is told to.
        if (dAnswers.empty()) return "";
        const std::string s = dAnswers.front();
        dAnswers.pop_front();
        return s;
    }
    int iChooseUserList() override { return iChosenList; }
    void vRunSelfSelectDialog(C_SHUTTLE*, int n) override { vEdited.push_back(n); }
    int iRunStockDocViewer() override { return iPageAnswer; }
    void vOpenWebPage(const std::string& sPage, const std::string& sParameter) override {
        vPages.push_back(sPage + "|" + sParameter);
    }
    void vAddToUserStockGroup(const T_StockInfoKeys& k) override { vAdded.push_back(k); }
    int iKeyInCommodity(int iKey, C_SHUTTLE&, const T_StockInfoKeys&) override {
        // Key 0 is neither recorded nor given the scripted answer, so a pass without a key stays
        // apart from a typed one even while iTypedAnswer is set.
        if (iKey == 0) return 0;
        vTyped.push_back(iKey);
        return iTypedAnswer;
    }

    std::vector<int> vQuoteTypes, vEdited, vTyped;
    // The starting values mean nothing chosen: -1 is no user list, as 0 is a real one, and the
    // zero answers name no screen.
    int iSelects = 0, iChosenList = -1, iPageAnswer = 0, iTypedAnswer = 0;
    std::deque<std::string> dAnswers;
    std::vector<std::string> vMenus, vPages;
    std::vector<bool> vMouse;
    std::vector<T_StockInfoKeys> vAdded;
};

// Sets up the process-wide hooks (clock, kernel lookup, services) and two configuration flags for
// each test. The hooks point at members of this object, so TearDown has to clear them before the
// object goes.
class TdQuoMixingScreen : public ::testing::Test, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
        m_clock.m_dwTick = 1000;
        N_Platform::vSetClock(&m_clock);
        m_manager.vAdd(&m_kernel);
        N_ApKernel::vSetLookupManager(&m_manager);
        vSetTdQuoMixingServices(&m_svc);
        // The two flags are saved here because tests change them; TearDown puts them back so that
        // the next test does not depend on the order of running.
        m_bInquire = g_tConfig.bInquireDeal;
        m_bUsed = g_tConfig.bUsedDeal;
        struct T_Stock {
            uint16_t w;
            const char* pszCode;
            const char* pszName;
            int32_t iLast, iVolume;
        };
        // Last prices and volumes are chosen so that neither order equals the list order. By
        // price, falling: 2330, 2603, 2882, 1101. By volume, falling: 2603 (900), 1101 (50), 2882
        // (20), 2330 (10).
        const T_Stock kStocks[] = {{1101, "1101", "台泥", 3000, 50}, {2330, "2330", "台積電", 60000, 10},
                                   {2603, "2603", "長榮", 15000, 900}, {2882, "2882", "國泰金", 5000, 20}};
        for (const T_Stock& s : kStocks) {
            m_dir.vAdd(0, s.w, s.pszCode, s.pszName, 2);
            N_TdQuoTest::T_QuoRec& r = m_kernel.m_mRecs[tTdqKey(s.w)];
            r.sCode = s.pszCode, r.sName = s.pszName;
            r.m = {{"小數位數", 2}, {"成交價", s.iLast}, {"參考價", s.iLast}, {"總成交量", s.iVolume}};
        }
        // The lists must be on disk before the navigator's bInit, which the tests rely on to find
        // list 0. Table USERST5.DAT is left out, and the test of the list keys uses that gap.
        vWriteLists({{"USERST0.DAT", {1101, 2330, 2603, 2882}}, {"USERST9.DAT", {2882}}, {"USERST3.DAT", {2330, 1101}}});
        ASSERT_TRUE(m_nav.bInit());
    }
    void TearDown() override {
        g_tConfig.bInquireDeal = m_bInquire;
        g_tConfig.bUsedDeal = m_bUsed;
        vSetTdQuoMixingServices(nullptr);
        N_ApKernel::vSetLookupManager(nullptr);
        N_Platform::vSetClock(nullptr);
        vRemoveRoot();
    }
    // Builds the file from an empty data set, so a call replaces the lists of an earlier one: a
    // list not named in the map is gone afterwards. An empty code list still makes a table, one
    // without rows.
    void vWriteLists(const std::map<std::string, std::vector<uint16_t>>& m) {
        C_DataSet set;
        for (const auto& [name, codes] : m) {
            C_DataSetTable* p = set.pTable(name);
            C_DataSetTableRef(p).bAddStringColumn("ID", "");
            for (uint16_t w : codes) {
                C_DataSetRow r(p);
                r.iAppendRow();
                r.tGetCell("ID").vSetString(T_StockInfoKeys::sKeyText(tTdqKey(w)));
            }
        }
        std::filesystem::create_directories(sAt("SYSTEM/01"));
        ASSERT_TRUE(bSaveDataSetFile(sAt("SYSTEM/01/USERID.DAT").c_str(), set, ""));
    }
    // Returns the names in the order of the grid's rows, which makes it the check for sorting as
    // well as for the choice of list. The cast relies on the screen putting only T_TdQuoRow rows
    // into its data.
    static std::vector<std::string> vNames(C_TdQuoMixingManager& s) {
        std::vector<std::string> v;
        for (int32_t i = 0; i < s.m_oData.iGetRowCount(); ++i)
            v.push_back(static_cast<T_TdQuoRow*>(s.m_oData.pGetRow(i))->sText("名稱"));
        return v;
    }
    // Joins header and binding so that one comparison catches a wrong caption, a wrong field and a
    // wrong column order.
    static std::vector<std::string> vHeaders(C_TdQuoMixingManager& s) {
        std::vector<std::string> v;
        for (const T_GridColumn& c : *s.m_oGrid.pGetColumns()) v.push_back(c.HeaderText + "=" + c.DataBinding);
        return v;
    }
    bool bLoadSettingsFile(C_DataSet& ds) { return C_ScreenSetting::bLoadDataSet(ds, sTdqScreenFile()); }

    N_Platform::C_ManualClock m_clock;
    C_FakeNameDirectory m_dir;
    N_TdQuoTest::C_QuoKernel m_kernel;
    N_TdQuoTest::C_QuoManager m_manager;
    C_TdqFakeServices m_svc;
    C_SHUTTLE m_nav;
    bool m_bInquire = true, m_bUsed = false;
};

// The order counts, as the tests compare the whole vector. The name column is missing because it
// is the leader column, which the entity keeps apart from these.
const std::vector<std::string> kTdqDefaultHeaders = {
    "買進=委買價一", "賣出=委賣價一", "成交=成交價", "漲跌=漲跌", "總量=總成交量", "現量=現成交量",
    "內盤=內盤量",   "外盤=外盤量",   "開盤=開盤價", "最高=最高價", "最低=最低價", "停板量=停板量",
    "參考=參考價",   "代碼=輸入碼",   "漲停=漲停價", "跌停=跌停價"};

TEST_F(TdQuoMixingScreen, AFirstVisitShowsListZeroWithTheDefaultsAndWritesTheTable) {
    {
        C_TdQuoMixingManager s;
        s.vInit(&m_nav);
        EXPECT_EQ(vHeaders(s), kTdqDefaultHeaders);
        const C_GridViewEntity* e = s.pEntity();
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->m_tLeaderColumn.HeaderText, "成交回報綜合畫面");
        EXPECT_EQ(e->m_tLeaderColumn.DataBinding, "名稱");
        EXPECT_EQ(e->m_tLeaderColumn.WidthByAsciiNumber, 16);
        EXPECT_EQ(e->m_tLeaderColumn.ColorBack1, 6);
        EXPECT_EQ(s.m_iList, 0);
        EXPECT_EQ(vNames(s), (std::vector<std::string>{"台泥", "台積電", "長榮", "國泰金"}));
        EXPECT_FALSE(s.bSorted());
        EXPECT_EQ(m_nav.rActive().m_iCount, 4);
        // The quote type is set once during vInit, with 25.
        EXPECT_EQ(m_svc.vQuoteTypes, std::vector<int>{25});
        EXPECT_FALSE(std::filesystem::exists(N_Platform::sNativePath(sTdqScreenFile())));
    }
    C_DataSet ds;
    ASSERT_TRUE(bLoadSettingsFile(ds));
    C_DataSetTable* t = ds.pFindTable(kTdqTable);
    ASSERT_NE(t, nullptr);
    C_DataSetRow r = t->tBegin();
    ASSERT_TRUE(r.bIsValid());
    EXPECT_EQ(r.tGetCell("名稱").sGetString(), "報價");
    EXPECT_EQ(r.tGetCell("SortKey").sGetString(), "名稱");
    EXPECT_EQ(r.tGetCell("自選股號碼").lGetInt32(), 0);
    EXPECT_EQ(r.tGetCell("報價畫面狀態").sGetString(), "自選股");
    int n = 0;
    // The grid's layout is kept as one binary cell within the row, a saved data set of its own,
    // beside the plain cells for list, sort key and state.
    EXPECT_NE(r.tGetCell("Data").pGetBinary(n), nullptr);
    EXPECT_GT(n, 0);
    // The next visit reads what the first one wrote.
    C_TdQuoMixingManager again;
    again.vInit(&m_nav);
    EXPECT_EQ(vHeaders(again), kTdqDefaultHeaders);
}

TEST_F(TdQuoMixingScreen, AnOldNameTableIsReadItsLeaderResetAndTheNewTableAdded) {
    {
        // A grid of two columns and another leader under the older name.
        C_GridViewEntity g;
        std::vector<T_GridColumn>& v = *g.pGetColumns();
        // Two columns are fewer than the default sixteen, so the headers read back later show
        // whether this stored layout or the default one was used.
        v.resize(2);
        v[0].vSet("成交", "成交價", 6, 1);
        v[1].vSet("總量", "總成交量", 8, 1);
        T_GridColumn lead;
        // A leader that differs from the screen's own in title and binding; after loading, both
        // must be the screen's again, though the other columns are kept.
        lead.vSet("舊標題", "代碼", 9, 0);
        g.vSetLeaderColumn(lead);
        C_DataSet grid, ds;
        ASSERT_TRUE(g.bSaveSettings(grid));
        std::vector<uint8_t> vBytes;
        vSaveDataSetToBuffer(vBytes, grid);
        C_DataSetTable* t = ds.pTable(kTdqOldTable);
        C_DataSetTableRef ref(t);
        ref.bAddStringColumn("名稱", "");
        ref.bAddBinaryColumn("Data");
        ref.bAddStringColumn("SortKey", "");
        ref.bAddInt32Column("自選股號碼");
        ref.bAddStringColumn("報價畫面狀態", "");
        // The row with the other name comes first and carries list 9. A reader that took the first
        // row would end on list 9, so list 3 proves that the row is picked by its name.
        for (const char* pszName : {"其他", "報價"}) {
            C_DataSetRow r(t);
            r.vAppendRow();
            r.tGetCell("名稱").vSetString(pszName);
            r.tGetCell("Data").vSetBinary(vBytes.data(), int(vBytes.size()));
            r.tGetCell("SortKey").vSetString("總成交量");
            r.tGetCell("自選股號碼").vSetInt32(std::string(pszName) == "報價" ? 3 : 9);
            r.tGetCell("報價畫面狀態").vSetString("舊狀態");
        }
        ASSERT_TRUE(C_ScreenSetting::bSaveDataSet(ds, sTdqScreenFile()));
    }
    {
        C_TdQuoMixingManager s;
        s.vInit(&m_nav);
        EXPECT_EQ(vHeaders(s), (std::vector<std::string>{"成交=成交價", "總量=總成交量"}));
        EXPECT_EQ(s.pEntity()->m_tLeaderColumn.HeaderText, "成交回報綜合畫面");
        EXPECT_EQ(s.pEntity()->m_tLeaderColumn.DataBinding, "名稱");
        EXPECT_EQ(s.m_iList, 3);
        // The stored sort key is restored but the rows are not yet sorted by it. By volume 台泥 (50)
        // would come before 台積電 (10), whereas the names expected below are in the order of list 3.
        EXPECT_EQ(s.m_sSortKey, "總成交量");
        EXPECT_EQ(s.m_sQuoteState, "舊狀態");
        EXPECT_EQ(vNames(s), (std::vector<std::string>{"台積電", "台泥"}));
    }
    C_DataSet ds;
    ASSERT_TRUE(bLoadSettingsFile(ds));
    ASSERT_NE(ds.pFindTable(kTdqTable), nullptr);
    // The older table stays in the file beside the new one, and the new one carries over the list
    // number and the state read from it.
    ASSERT_NE(ds.pFindTable(kTdqOldTable), nullptr);
    C_DataSetRow r = ds.pFindTable(kTdqTable)->tBegin();
    ASSERT_TRUE(r.bIsValid());
    EXPECT_EQ(r.tGetCell("自選股號碼").lGetInt32(), 3);
    EXPECT_EQ(r.tGetCell("報價畫面狀態").sGetString(), "舊狀態");
}

// A grid block that would leave the grid no column of its own (the leader
// alone, retired columns alone), or does not read, is no layout: the
// defaults show. One with a column shows it.
TEST_F(TdQuoMixingScreen, AGridBlockWithoutColumnsOrDamagedGivesTheDefaultColumns) {
    // Each case is a stored layout and the headers it must lead to. The last one shows that
    // retired columns are dropped one by one: 總金額 goes, 成交 stays, and so the default columns are
    // not brought in.
    struct T_Case {
        const char* pszName;
        bool bLeader;
        std::vector<const char*> vColumns;
        bool bDamaged;
        std::vector<std::string> vShown;
    } const kCases[] = {
        {"the leader alone", true, {}, false, kTdqDefaultHeaders},
        {"retired columns alone", true, {"總金額", "法人買賣超張數"}, false, kTdqDefaultHeaders},
        {"no column", false, {}, false, kTdqDefaultHeaders},
        {"a damaged block", true, {"成交"}, true, kTdqDefaultHeaders},
        {"a retired column and one", true, {"總金額", "成交"}, false, {"成交=成交"}},
    };
    for (const T_Case& c : kCases) {
        SCOPED_TRACE(c.pszName);
        {
            C_GridViewEntity g;
            if (c.bLeader) {
                T_GridColumn lead;
                lead.vSet("成交回報綜合畫面", "名稱", 16, 2);
                g.vSetLeaderColumn(lead);
            }
            for (const char* p : c.vColumns) {
                T_GridColumn col;
                // Header and binding get the same text, which is why the last case expects "成交=成交"
                // and not the "成交=成交價" of the defaults.
                col.vSet(p, p, 6, 1);
                g.pGetColumns()->push_back(col);
            }
            C_DataSet ds;
            T_TdqSettings t;
            t.sSortKey = "名稱";
            vWriteTdqSettings(ds, &g, t);
            // The damage is done after the settings are written, so table, row and the other cells
            // stay readable and only the layout block fails to load.
            if (c.bDamaged) {
                const std::string sJunk = "not a grid block";
                ds.pFindTable(kTdqTable)->tBegin().tGetCell("Data").vSetBinary(sJunk.data(), int(sJunk.size()));
            }
            // The file has to be saved anew for each case, because the screen of the case before
            // wrote its own settings over it when it was destroyed.
            ASSERT_TRUE(C_ScreenSetting::bSaveDataSet(ds, sTdqScreenFile()));
        }
        C_TdQuoMixingManager s;
        s.vInit(&m_nav);
        EXPECT_EQ(vHeaders(s), c.vShown);
    }
}

TEST_F(TdQuoMixingScreen, ADamagedFileGivesTheDefaultsAndIsRewritten) {
    const std::string sPath = N_Platform::sNativePath(sTdqScreenFile());
    std::filesystem::create_directories(std::filesystem::path(sPath).parent_path());
    // The stream is a temporary and closes at the end of the statement, so the text is on disk
    // before the screen reads the file.
    std::ofstream(sPath, std::ios::binary) << "not a data set at all";
    {
        // The screen must be gone before the file is loaded again below, since it is replaced only
        // when the screen closes.
        C_TdQuoMixingManager s;
        s.vInit(&m_nav);
        EXPECT_EQ(vHeaders(s), kTdqDefaultHeaders);
        EXPECT_EQ(s.m_iList, 0);
        EXPECT_EQ(s.m_sSortKey, "名稱");
    }
    C_DataSet ds;
    ASSERT_TRUE(bLoadSettingsFile(ds));
    EXPECT_NE(ds.pFindTable(kTdqTable), nullptr);
}

TEST_F(TdQuoMixingScreen, UserListsOnA0ToA9) {
    C_TdQuoMixingManager s;
    s.vInit(&m_nav);
    struct T_Case {
        int32_t iKey, iList;
        std::vector<std::string> vNames;
    };
    // Alt with digit n picks list n-1, and Alt with 0 picks list 9: A_4 gives list 3, which is
    // USERST3.DAT with 2330 and 1101.
    const T_Case kCases[] = {{KEY_ALT | '0', 9, {"國泰金"}},
                             {KEY_ALT | '4', 3, {"台積電", "台泥"}},
                             {KEY_ALT | '1', 0, {"台泥", "台積電", "長榮", "國泰金"}},
                             // A list that cannot be read: no rows, the navigator keeps its list.
                             {KEY_ALT | '6', 5, {}}};
    for (const T_Case& c : kCases) {
        EXPECT_EQ(s.iOnKey(c.iKey), 0) << c.iKey;
        EXPECT_EQ(s.m_iList, c.iList) << c.iKey;
        EXPECT_EQ(vNames(s), c.vNames) << c.iKey;
    }
    // The four entries are those of list 0, chosen by A_1 just before. The failed A_6 emptied the
    // grid and moved m_iList to 5 but left the navigator alone.
    EXPECT_EQ(m_nav.rActive().m_iCount, 4);
}

TEST_F(TdQuoMixingScreen, SortByPriceAndBackAndByHeaderClicks) {
    C_TdQuoMixingManager s;
    s.vInit(&m_nav);
    const std::vector<std::string> vList = {"台泥", "台積電", "長榮", "國泰金"};
    // S works as a switch: the first press sorts by price, highest first (60000, 15000, 5000,
    // 3000), and the second returns to the list order and sets the key back to 名稱.
    EXPECT_EQ(s.iOnKey('S'), 0);
    EXPECT_EQ(vNames(s), (std::vector<std::string>{"台積電", "長榮", "國泰金", "台泥"}));
    EXPECT_EQ(s.m_sSortKey, "成交價");
    EXPECT_EQ(s.iOnKey('S'), 0);
    EXPECT_EQ(vNames(s), vList);
    EXPECT_EQ(s.m_sSortKey, "名稱");
    // A header click works like S for its own column: a first click sorts by volume, falling, and
    // a second on the same column restores the list order. A click on 名稱 leaves the list order in
    // place.
    s.iOnHeaderClick("總成交量");
    EXPECT_EQ(vNames(s), (std::vector<std::string>{"長榮", "台泥", "國泰金", "台積電"}));
    s.iOnHeaderClick("總成交量");
    EXPECT_EQ(vNames(s), vList);
    s.iOnHeaderClick("名稱");
    EXPECT_EQ(vNames(s), vList);
    // Another column while sorted sorts by it.
    s.iOnHeaderClick("總成交量");
    s.iOnHeaderClick("成交價");
    EXPECT_EQ(vNames(s)[0], "台積電");
}

TEST_F(TdQuoMixingScreen, TheSortRunsAgainEvery9900Ms) {
    C_TdQuoMixingManager s;
    s.vInit(&m_nav);
    s.iOnKey('S');
    ASSERT_EQ(vNames(s)[0], "台積電");
    // Changes the kernel's record behind the grid. The order on screen stays as it is until a
    // timed sort reads the new price.
    m_kernel.m_mRecs[tTdqKey(1101)].m["成交價"] = 90000;
    const uint32_t t0 = m_clock.m_dwTick;
    s.vOnPass(t0);  // due since construction
    ASSERT_EQ(vNames(s)[0], "台泥");
    m_kernel.m_mRecs[tTdqKey(1101)].m["成交價"] = 100;
    // The pass at t0 set the next sort to t0 + 9900, so one millisecond earlier the old order must
    // still stand although the price has already fallen to 100.
    s.vOnPass(t0 + 9899);
    EXPECT_EQ(vNames(s)[0], "台泥");
    s.vOnPass(t0 + 9900);
    EXPECT_EQ(vNames(s)[0], "台積電");
    // Across the wrap of the tick counter.
    m_kernel.m_mRecs[tTdqKey(1101)].m["成交價"] = 90000;
    // Tick 5 lies 4101 ms after 0xFFFFF000 once the counter has wrapped: 4096 up to zero and 5
    // more. A plain comparison would find 5 smaller and not sort for weeks; the difference of the
    // two shows that the sort is due.
    s.m_dwNextSort = 0xFFFFF000u;
    s.vOnPass(5);
    EXPECT_EQ(vNames(s)[0], "台泥");
    // The next time counts from the tick of this pass, not from the time that was missed, so a
    // late pass is not followed by a burst of sorts.
    EXPECT_EQ(s.m_dwNextSort, 5 + 9900u);
}

TEST_F(TdQuoMixingScreen, KeyAnswers) {
    C_TdQuoMixingManager s;
    s.vInit(&m_nav);
    g_tConfig.bInquireDeal = false;
    // With deal inquiry turned off F12 answers -1, unlike the 0 of a key that simply stays on the
    // screen. Turned on again, it answers 371 in the table below.
    EXPECT_EQ(s.iOnKey(KEY_F12), -1);
    g_tConfig.bInquireDeal = true;
    m_svc.vQuoteTypes.clear();
    // Holds a key, the answer iOnKey must return and the quote types set during that one call. An
    // empty vector means that the key must not touch the quote type.
    struct T_Case {
        int32_t iKey, iAnswer;
        std::vector<int> vTypes;
    };
    const T_Case kCases[] = {{KEY_ESC, 101, {}},       {0xFC19, 101, {}},        {KEY_F12, 371, {25}},
                             {KEY_F2, 142, {}},        {KEY_F4, 144, {1}},       {KEY_F5, 147, {}},
                             {KEY_F6, 148, {}},        {KEY_F7, 150, {}},        {KEY_ENTER, 145, {25}},
                             {KEY_F8, 172, {25}},      {KEY_F9, 173, {25}},      {0xFF69, 144, {25}},
                             {'U', 144, {25}},         {KEY_F10, 0, {}},         {KEY_F3, 144, {}},
                             {KEY_PGDN, 0, {}},        {KEY_CTRL | 'I', 144, {}}, {KEY_ALT | KEY_F10, 0, {}}};
    for (const T_Case& c : kCases) {
        // Cleared before every key, as the fake keeps adding to the vector and a case compares it
        // whole.
        m_svc.vQuoteTypes.clear();
        EXPECT_EQ(s.iOnKey(c.iKey), c.iAnswer) << c.iKey;
        EXPECT_EQ(m_svc.vQuoteTypes, c.vTypes) << c.iKey;
    }
    // These counts cover the whole table: F3 alone asks for the user list, and A_F10 alone adds a
    // stock, the 1101 of the first row. F10 answered 0 because no list was chosen yet.
    EXPECT_EQ(m_svc.iSelects, 1);
    ASSERT_EQ(m_svc.vAdded.size(), 1u);
    EXPECT_EQ(m_svc.vAdded[0], tTdqKey(1101));
    EXPECT_EQ(m_nav.m_CurStock.tKey, tTdqKey(1101));
    // F10 with a list chosen runs the editor for it.
    m_svc.iChosenList = 4;
    EXPECT_EQ(s.iOnKey(KEY_F10), 144);
    EXPECT_EQ(m_svc.vEdited, std::vector<int>{4});
    // F11: the page's answer when it is a screen code of the set, else 144.
    for (auto [iPage, iAnswer] : {std::pair{172, 172}, {371, 144}, {0, 144}}) {
        m_svc.iPageAnswer = iPage;
        EXPECT_EQ(s.iOnKey(KEY_F11), iAnswer) << iPage;
    }
    // A typed code: 1-3 a new list from the navigator, 4 and on a commodity.
    m_svc.iTypedAnswer = 2;
    // Emptying the navigator's list makes the reload visible: the grid can have 0 rows only if it
    // was filled from the navigator again after the typed answer 2.
    m_nav.rActive().vClear();
    EXPECT_EQ(s.iOnKey('2'), 0);
    EXPECT_EQ(s.m_oData.iGetRowCount(), 0);
    m_svc.iTypedAnswer = 145;
    EXPECT_EQ(s.iOnKey('3'), 145);
    EXPECT_EQ(m_svc.vTyped, (std::vector<int>{'2', '3'}));
    // The scripted answer is still 145 here, but the fake gives 0 for key 0, so the screen must
    // answer 0 as well.
    EXPECT_EQ(s.iOnKey(0), 0);
}

TEST_F(TdQuoMixingScreen, TheCursorRowKeysOnAnEmptyGridDoNothing) {
    // Rewrites list 0 without rows before the screen opens, so vInit finds a list that can be read
    // but is empty.
    vWriteLists({{"USERST0.DAT", {}}});
    C_TdQuoMixingManager s;
    s.vInit(&m_nav);
    ASSERT_EQ(s.m_oData.iGetRowCount(), 0);
    // These keys need a row under the cursor. Without one they answer 0 instead of their usual
    // screen code, and A_F10 adds nothing. F11 answers 0 too, where with rows a page answer of 0
    // would become 144.
    for (int32_t k : {int32_t(KEY_ENTER), int32_t(KEY_F8), int32_t(KEY_F9), int32_t(KEY_F11), KEY_ALT | KEY_F10})
        EXPECT_EQ(s.iOnKey(k), 0) << k;
    EXPECT_EQ(s.iOnMouse(MOUSE_LBUTTON_DBLCLK, 10, 10), 0);
    EXPECT_TRUE(m_svc.vAdded.empty());
    // On an empty grid a header click must leave the sort key alone, or a later list would appear
    // with a key that was never applied to it.
    s.iOnHeaderClick("成交價");
    EXPECT_EQ(s.m_sSortKey, "名稱");
}

TEST_F(TdQuoMixingScreen, ThePopupMenuAndItsKeys) {
    // This flag decides whether the F12 item is in the menu text. The long comparison needs it on;
    // the second call, with it off, checks that the item is gone.
    g_tConfig.bUsedDeal = true;
    const std::string sFull = C_TdQuoMixingManager::sMenuText();
    EXPECT_EQ(sFull,
              "<Menu><Item Return='ESC' HotKey='ESC'>返回</Item><Item Return='F1' HotKey='F1'>功能查詢鍵</Item>"
              "<Item Return='F2' HotKey='F2'>大盤走勢圖</Item><Item Return='F3' HotKey='F3'>自選股</Item>"
              "<Item Return='F4' HotKey='F4'>上市股</Item><Item Return='F5' HotKey='F5'>類股走勢圖</Item>"
              "<Item Return='F6' HotKey='F6'>大盤分時明細</Item><Item Return='F7' HotKey='F7'>技術分析</Item>"
              "<Item Return='F8' HotKey='F8'>日週月技術分析</Item><Item Return='F9' HotKey='F9'>分線技術分析</Item>"
              "<Item Return='F10' HotKey='F10'>自選股</Item><Item Return='F11' HotKey='F11'>個股基本面</Item>"
              "<Item Return='S_F11' HotKey='S_F11'>進階基本分析</Item><Item Return='C_I' HotKey='C_I'>產業總覽</Item>"
              "<Item Return='F12' HotKey='F12'>成交回報</Item><Item Return='ENTER' HotKey='ENTER'>個股走勢圖</Item>"
              "<Item Return='U' HotKey='U'>報價字型切換</Item><Item Return='A_F10' HotKey='A_F10'>加入自選股</Item></Menu>");
    g_tConfig.bUsedDeal = false;
    EXPECT_EQ(C_TdQuoMixingManager::sMenuText().find("成交回報"), std::string::npos);

    C_TdQuoMixingManager s;
    s.vInit(&m_nav);
    // The menu's answer is handled as the key it names, so "F2" chosen from the F1 menu gives the
    // 142 that KEY_F2 gives by itself.
    m_svc.dAnswers = {"F2"};
    EXPECT_EQ(s.iOnKey(KEY_F1), 142);
    // The flag tells the menu whether it was opened by mouse: false for F1, true for the right
    // button further down.
    EXPECT_EQ(m_svc.vMouse.back(), false);
    // The right button: the menu again while "重新顯示選單" is chosen.
    m_svc.vMenus.clear();
    // Three answers make three menus: the first two ask for the menu again, and F6 ends the loop
    // with 148.
    m_svc.dAnswers = {"重新顯示選單", "重新顯示選單", "F6"};
    EXPECT_EQ(s.iOnMouse(MOUSE_RBUTTON_DOWN, 50, 50), 148);
    EXPECT_EQ(m_svc.vMenus.size(), 3u);
    EXPECT_EQ(m_svc.vMouse.back(), true);
    m_svc.dAnswers = {};
    EXPECT_EQ(s.iOnMouse(MOUSE_RBUTTON_DOWN, 50, 50), 0);
    EXPECT_EQ(s.iOnMouse(MOUSE_LBUTTON_DBLCLK, 50, 50), 0);  // no row clicked yet
    // Setting the clicked row by hand stands for a click on the second row. The double click then
    // answers 145, as Enter does, where just before, with no row clicked, it gave 0.
    s.m_iLastClicked = 1;
    EXPECT_EQ(s.iOnMouse(MOUSE_LBUTTON_DBLCLK, 50, 50), 145);
}

TEST_F(TdQuoMixingScreen, TheFundamentalsPagePercentEncodesTheCode) {
    C_TdQuoMixingManager s;
    s.vInit(&m_nav);
    T_CommodityLocator loc;
    loc.vSetKey(tTdqKey(2330));
    // Moves the navigator's current stock to 2330 while the first row of the grid is 1101. The
    // page gets 2330, so its parameter follows the navigator.
    m_nav.iSetCurStockKey(loc);
    EXPECT_EQ(s.iOnKey(KEY_SHIFT | KEY_F11), 144);
    ASSERT_EQ(m_svc.vPages.size(), 1u);
    EXPECT_EQ(m_svc.vPages[0], "基本分析|2330");
    // Overwrites the code with characters that have a meaning of their own in a web address. If
    // they passed unencoded, the text after & would be read as another parameter.
    std::strcpy(m_nav.m_CurStock.szCode, "A&B=1 ?");
    m_nav.m_CurStock.tKey = T_StockInfoKeys();
    s.iOnKey(KEY_SHIFT | KEY_F11);
    // The fake joins page and parameter with a bar, which is not among the characters searched
    // for, so a match could only come from an unencoded code.
    EXPECT_EQ(m_svc.vPages.back().find_first_of("&= ?"), std::string::npos) << m_svc.vPages.back();
}

TEST_F(TdQuoMixingScreen, AVisitOverTheFixtureShowsTheGridTheReportsAndTheNewest21Headlines) {
    // Sixteen stocks in list 0.
    std::vector<uint16_t> vCodes;
    for (uint16_t w = 3001; w <= 3016; ++w) {
        m_dir.vAdd(0, w, std::to_string(w).c_str(), ("股" + std::to_string(w)).c_str(), 2);
        N_TdQuoTest::T_QuoRec& r = m_kernel.m_mRecs[tTdqKey(w)];
        r.sCode = std::to_string(w), r.sName = "股" + std::to_string(w);
        // The prices rise with the code, 4001 to 4016, so a falling price sort would turn the list
        // round, though this test looks at the row count alone.
        r.m = {{"小數位數", 2}, {"成交價", 1000 + w}, {"參考價", 1000}};
        vCodes.push_back(w);
    }
    // Replaces the lists of SetUp: list 0 now has sixteen entries and lists 3 and 9 no longer
    // exist.
    vWriteLists({{"USERST0.DAT", vCodes}});
    // Five reports of both kinds in today's log, out of time order.
    std::vector<N_TradeReport::T_TdReportRecord> vLog;
    // The two lambdas append to vLog in the order of their calls, which is deliberately not the
    // order of time. The pane has to sort stock and futures reports together, although the two
    // kinds hold their time in different forms.
    auto stock = [&](const char* pszTime) {
        N_TdTest::T_StockDeal d;
        d.sTime = pszTime, d.sAccount = "00001234";
        const auto p = N_TdTest::vStockDeal(d);
        vLog.push_back(N_TradeReport::tMakeTdRecord(p.data(), int(p.size())));
    };
    auto future = [&](const char* pszTime, char cKind) {
        N_TdTest::T_FutureDeal d;
        d.sTime = pszTime, d.sAccount = "00001234", d.cKind = cKind;
        const auto p = N_TdTest::vFutureDeal(d);
        vLog.push_back(N_TradeReport::tMakeTdRecord(p.data(), int(p.size())));
    };
    stock("09:30:15");
    future("101500", '3');
    stock("09:00:01");
    future("093000", '5');
    stock("11:00:00");
    std::filesystem::create_directories(sAt("TDLOG"));
    {
        // The inner block closes the stream, so the records are flushed to the file before the
        // screen opens and reads today's log.
        std::ofstream out(sAt("TDLOG/" + N_TradeReport::sTdLogNameToday()), std::ios::binary);
        for (const auto& r : vLog) out.write(reinterpret_cast<const char*>(r.abyData), N_TradeReport::kTdRecordSize);
    }
    // Thirty headlines in the news store.
    C_NewsKernel::vStart(T_NewsHost{});
    for (uint16_t i = 1; i <= 30; ++i) {
        const std::string s = "headline " + std::to_string(i);
        // The header packet goes first and announces the length of the headline; the fragments
        // that follow carry its text. The loop runs once, over a list of one packet.
        for (const auto& v : {N_NewsTest::vHeader(1020, i, uint16_t(s.size()), 0)}) C_NewsKernel::vTakePacket(v.data(), int(v.size()));
        for (const auto& v : N_NewsTest::vFragments(0, 1020, i, s)) C_NewsKernel::vTakePacket(v.data(), int(v.size()));
    }
    {
        C_TdQuoMixingManager s;
        s.vInit(&m_nav);
        // No screen here: the alert pane gets ten rows of the font.
        s.m_oReports.vSetFont(16);
        s.m_oReports.vSetRect(400, 300, 400, 10 * 16);
        // Comes after the font and the rectangle are set, as the number of report lines depends on
        // both: ten rows less the header leave nine, enough for the five reports.
        s.vOnPass(m_clock.m_dwTick);
        EXPECT_EQ(vHeaders(s), kTdqDefaultHeaders);
        ASSERT_EQ(s.m_oData.iGetRowCount(), 16);
        std::vector<std::string> vReports;
        for (const auto& t : s.m_oReports.rList().m_vItems) vReports.push_back(t.sText);
        EXPECT_EQ(vReports, (std::vector<std::string>{"11:00:00 00001234 台積電;2330", "10:15:00 00001234 台指期 ",
                                                      "09:30:15 00001234 台積電;2330", "09:30:00 00001234 台指期 ",
                                                      "09:00:01 00001234 台積電;2330"}));
        ASSERT_EQ(s.m_oNews.vLines().size(), 21u);
        EXPECT_EQ(s.m_oNews.vLines().front().sText.substr(0, 3), "30 ");
        EXPECT_EQ(s.m_oNews.vLines().back().sText.substr(0, 3), "10 ");
        // The pane shows 21 lines but remembers the store's full count of 30, so the two numbers
        // must not be taken for each other.
        EXPECT_EQ(s.m_oNews.m_iRememberedCount, 30);
        // The scripted runs' dump reads the grid without stopping its refresh
        // (a grid waiting for a layout repaints no changed cell).
        s.pEntity()->bNeedLayout = 0;
        s.vDumpCells(sAt("cells.tdquo"));
        EXPECT_EQ(s.pEntity()->bNeedLayout, 0);
        std::ifstream in(sAt("cells.tdquo"), std::ios::binary);
        const std::string sDump((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Searching backwards from position 0 can match only at the very start, so this tests that
        // the dump begins with the grid part: list name, sort key, then the leader's title and the
        // first column.
        EXPECT_EQ(sDump.rfind("[grid] USERST0.DAT sort 名稱\n成交回報綜合畫面\t買進\t", 0), 0u);
        EXPECT_NE(sDump.find("\n[reports]\n11:00:00 00001234 台積電;2330\n"), std::string::npos);
        EXPECT_NE(sDump.find("\n[news]\n"), std::string::npos);
    }
    // The news store is shared by the whole process, so it is stopped here to keep its thirty
    // headlines out of later tests.
    C_NewsKernel::vStop();
}

}  // namespace
