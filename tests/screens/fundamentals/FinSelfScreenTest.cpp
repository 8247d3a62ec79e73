// The financial screening screen on a headless 1024 x 768 screen over the
// test quote server's database: FinHealth.set (first start, a saved layout,
// the old version's names, refused bounds, a damaged file), the kernel-clear
// notices, the entry's menus and its refusals, and the run's keys (the jump
// to the home page and back, the double click, the empty result).
#include "screens/fundamentals/FinSelfScreen.h"

#include "support/GuiTestScreen.h"
#include "support/FundamentalsTestMarket.h"
#include "support/TraceCapture.h"
#include "support/FakeHub.h"

#include "decode/OldKindCount.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "foundation/KeyCode.h"
#include "display/KeyNameTable.h"
#include "foundation/AppFolders.h"
#include "foundation/Channel.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/ScreenSetting.h"
#include "frame/FunctionMenus.h"
#include "frame/KeyinID.h"
#include "lists/TypedCodeLookup.h"
#include "fundamentals/BrieflyResultSql.h"
#include "gui/GridViewEntity.h"
#include "lists/Shuttle.h"
#include "markets/stock/StockNameDirectoryView.h"
#include "platform/WinPath.h"
#include "quoteserver/MarketData.h"
#include "shell/ScreenEntries.h"
#include "shell/ShellState.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace N_TableFinSelf;
using N_GUI::N_Controls::T_GridColumn;

// Answers list menus from a script instead of waiting for a user. Each call takes one key from
// m_dKeys and returns the index of the item that carries it. With the script used up, or with a
// key the menu doesn't offer, the answer is -1, so a menu that a test didn't foresee can't block
// the run.
class C_FinSelfMenus : public N_Frame::I_TextMenuEngine {
public:
    int iShowListMenu(std::vector<std::string>& vItems, std::vector<int32_t>& vKeys, int16_t&, int) override {
        // An empty menu is logged as an empty string, because vItems[0] may not be read on an
        // empty vector.
        m_vShown.push_back(vItems.empty() ? std::string() : vItems[0]);
        if (m_dKeys.empty()) return -1;
        const int k = m_dKeys.front();
        // The key is taken off before the search, so one that this menu doesn't offer is used up
        // here and can't answer the next menu.
        m_dKeys.pop_front();
        for (size_t i = 0; i < vKeys.size(); ++i)
            if (vKeys[i] == k) return static_cast<int>(i);
        return -1;
    }
    // To be filled before the entry is called, one key per menu: {'D', 'Q'} answers two menus in a
    // row, D for the first and Q for the second.
    std::deque<int> m_dKeys;
    std::vector<std::string> m_vShown;
};

// Gives each test a 1024 x 768 screen, a temporary root with the test market's tables, six
// subscribed stocks and the scripted menus. The hooks set in SetUp are global, so TearDown has to
// take back those that point into the fixture.
class FinSelfScreenTest : public guitest::C_GuiScreenTest, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeScreen("1024x768", true);
        vMakeRoot();
        g_tCycle.byLayoutReload = 0;
        const N_QuoteServer::C_MarketData market(7);
        // The helper reports failures by itself, but a fatal assertion ends only the function it
        // stands in. Without the check after it, SetUp would go on with no name table.
        fundamentalstest::vInstallTestNameTable(market);
        if (HasFatalFailure()) return;
        fundamentalstest::vWriteTestFundamentals(market, m_sRoot);
        // Has to follow the writing of the fundamentals; a failure here ends SetUp, and gtest then
        // skips the test body.
        ASSERT_TRUE(bBuildBasSummary());
        // The same six stocks that the key callback below hands out: four of kind 0 and two of
        // kind 1. The two lists have to be changed together.
        for (auto [wKind, wCode] : std::vector<std::pair<uint16_t, uint16_t>>{
                 {0, 1101}, {0, 2317}, {0, 2330}, {0, 2603}, {1, 5347}, {1, 6488}})
            m_hub.rAdd(0, tStockKey(wKind, wCode));
        // Answers by market name: "上市" gives the four stocks of kind 0, and every other name gives
        // the two of kind 1. The lambda captures nothing, so it holds no reference to the fixture.
        vSetFinSelfKernelKeys([](const char* psz, std::vector<T_StockInfoKeys>& v) {
            const bool bListed = std::string(psz) == "上市";
            for (uint16_t w : bListed ? std::vector<uint16_t>{1101, 2317, 2330, 2603} : std::vector<uint16_t>{5347, 6488})
                v.push_back(tStockKey(bListed ? 0 : 1, w));
        });
        N_Frame::vSetTextMenuEngine(&m_menus);
        // The shuttle is global and is initialised only if it isn't ready yet, so its contents can
        // carry over from one test to the next. Tests that depend on the screen code set it
        // themselves first.
        if (!bScreenShuttleReady()) rScreenShuttle().bInit();
    }
    // Also runs after a failed ASSERT has left a test early. The registered entries capture locals
    // of the test by reference and the menu engine is a member of the fixture, so none of them may
    // stay registered beyond this point.
    void TearDown() override {
        vRegisterEntry("iShowStockDocPage", nullptr);
        vRegisterEntry("RT_Tick", nullptr);
        N_Frame::vSetTextMenuEngine(nullptr);
        vSetFinSelfKernelKeys(nullptr);
        vFreeNameTables();
        vRemoveRoot();
        vDropScreen();
    }
    // The data names in column order, so that one comparison covers both which columns there are
    // and how they are arranged.
    static std::vector<std::string> vBindings(N_GUI::N_Controls::C_GridView& g) {
        std::vector<std::string> v;
        for (const T_GridColumn& c : *g.pGetColumns()) v.push_back(c.DataBinding);
        return v;
    }
    // Joins the codes in row order with one space between them, as in "1101 2317 2330 2603".
    // Comparing two such strings checks the selection and the sorting at once; an empty result
    // gives an empty string.
    static std::string sCodes(C_FinSelf_Data& d) {
        std::string s;
        for (int32_t i = 0; i < d.iGetRowCount(); ++i) s += (s.empty() ? "" : " ") + d.sCodeAt(i);
        return s;
    }
    std::string sSettingsPath() const { return N_Platform::sNativePath(sWindowSystemFile(kFinSelfSettingsFile)); }
    // Rewrites one string cell of every row of a table of the saved file.
    void vRewrite(const char* pszTable, const char* pszColumn, const std::string& sFrom, const std::string& sTo) {
        C_DataSet ds;
        // The assertions end only this helper. A caller goes on after a failure, and its own
        // checks then run against the file as it was.
        ASSERT_TRUE(C_ScreenSetting::bLoadSetting(ds, kFinSelfSettingsFile));
        C_DataSetTable* t = ds.pFindTable(pszTable);
        ASSERT_NE(nullptr, t) << pszTable;
        // An empty sFrom matches every row whatever it holds; otherwise only cells equal to sFrom
        // are replaced. Nothing reaches the disk until the whole set is saved below.
        for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r)
            if (sFrom.empty() || r.tGetCell(pszColumn).sGetString() == sFrom) r.tGetCell(pszColumn).vSetString(sTo);
        ASSERT_TRUE(C_ScreenSetting::bSaveSetting(ds, kFinSelfSettingsFile));
    }

    C_FakeHub m_hub;
    C_FinSelfMenus m_menus;
};

// A notice counts only if one of the four market names is followed by its zero byte inside the
// given length.
TEST(FinSelfNotices, ClearedMarketsWithinTheMessage) {
    struct T_Case {
        std::string sBytes;
        // The length handed to the function, which can be shorter than the buffer.
        int n;   // -1: the whole text
        bool bClear;
    };
    // The lengths count two bytes per character: four characters make 8 and the zero is the ninth.
    // So 9 bytes pass and 8 don't, and bytes behind the zero, as in the 13 byte case, are ignored.
    // With n = 6 the buffer holds the full name, yet the answer must be false, as only the first 6
    // bytes belong to the message. A leading zero makes the name empty.
    const T_Case cases[] = {
        {std::string("台灣上市\0", 9), -1, true},      {std::string("台灣上櫃\0", 9), -1, true},
        {std::string("台灣櫃檯\0", 9), -1, true},      {std::string("台灣權證\0", 9), -1, true},
        {std::string("台灣上市\0junk", 13), -1, true}, {std::string("台灣上市", 8), -1, false},
        {std::string("台灣上市\0", 9), 6, false},      {std::string("台灣期貨\0", 9), -1, false},
        {std::string("\0台灣上市", 9), -1, false},     {std::string(), -1, false},
    };
    for (const T_Case& c : cases) {
        const auto* p = reinterpret_cast<const unsigned char*>(c.sBytes.data());
        EXPECT_EQ(c.bClear, bFinSelfClearNotice(p, c.n < 0 ? static_cast<int>(c.sBytes.size()) : c.n))
            << c.sBytes.size() << " " << c.n;
    }
}

// Ties the menu text to the key name table: an item whose name the table doesn't know would be
// shown but could send no key.
TEST(FinSelfMenu, EveryItemNamesAKeyTheScreenTakes) {
    const std::string s = sBuildMenuText();
    std::vector<std::string> vReturns;
    // "Return='" has 8 characters, so the name starts at i + 8 and runs to the next quote. The
    // search resumes at i + 1 and finds the items in menu order.
    for (size_t i = s.find("Return='"); i != std::string::npos; i = s.find("Return='", i + 1))
        vReturns.push_back(s.substr(i + 8, s.find('\'', i + 8) - i - 8));
    // Compared as a list, so an item added, dropped or moved in the menu has to be changed here
    // too.
    const std::vector<std::string> vWanted = {"ESC", "ENTER", "F8",  "F9",    "F11",  "S_F11", "U",    "-",
                                              "A_F10", "A_F6", "SPACE", "HOME", "END", "LEFT", "RIGHT"};
    EXPECT_EQ(vWanted, vReturns);
    EXPECT_NE(std::string::npos, s.find("<Item Set='分隔線' />"));
    for (const std::string& r : vReturns) EXPECT_GT(iKeyNameToCodeSafe(r.c_str()), 0) << r;
    EXPECT_EQ(KEY_ALT | KEY_F6, iKeyNameToCodeSafe("A_F6"));
}

// The first screen lives in its own block and is gone before the second is made, so what the
// second one shows after loading can come only from the saved file.
TEST_F(FinSelfScreenTest, FirstStartLaysOutTheDefaultsAndASavedLayoutComesBack) {
    std::vector<std::string> vDefaults;
    {
        C_TableFinSelf s(rScreenShuttle());
        int32_t iFont = 0;
        // False means that no saved layout was used, not that the grid is unusable: the call has
        // still filled in the font size, the columns and the conditions checked below.
        EXPECT_FALSE(bLoadFinHealthSettings(s.rGrid(), s.rData(), iFont));
        EXPECT_EQ(24, iFont);
        EXPECT_EQ("序號", s.rGrid().m_pEntity->m_tLeaderColumn.DataBinding);
        vDefaults = vBindings(s.rGrid());
        ASSERT_EQ(21u, vDefaults.size());
        EXPECT_EQ("名稱", vDefaults[0]);
        EXPECT_EQ("股名", s.rGrid().pGetColumns()->front().HeaderText);
        EXPECT_EQ(6, s.rGrid().pGetColumns()->front().WidthByAsciiNumber);
        EXPECT_EQ("殖利率", vDefaults.back());
        EXPECT_EQ(19u, s.rData().m_mConditions.size());
        // The year and quarter column can be shown but has no condition, one reason why there are
        // fewer conditions (19) than columns (21).
        EXPECT_EQ(0u, s.rData().m_mConditions.count("年度季別"));
        for (const auto& [n, b] : s.rData().m_mConditions) {
            EXPECT_EQ(kFinSelfNoBound, b.dLower) << n;
            EXPECT_EQ(kFinSelfNoBound, b.dUpper) << n;
        }
        // No dialog on a first start: the defaults have conditions.
        s.rData().m_iMarket = 0;
        ASSERT_TRUE(s.bInitial());
        // Market 0 takes in the kind 0 stocks only; 5347 and 6488 are missing.
        EXPECT_EQ("1101 2317 2330 2603", sCodes(s.rData()));
        // Four things are changed before saving (a bound, the sort set, the number of columns and
        // the font size), each to a value that differs from the defaults, so that falling back to
        // the defaults can't pass for a load.
        s.rData().m_mConditions["EPS"] = {1.5, kFinSelfNoBound};
        s.rData().m_sSortSet = {"成交"};
        s.rGrid().pGetColumns()->pop_back();
        vSaveFinHealthSettings(s.rGrid(), s.rData(), 20);
    }
    C_TableFinSelf s(rScreenShuttle());
    int32_t iFont = 0;
    ASSERT_TRUE(bLoadFinHealthSettings(s.rGrid(), s.rData(), iFont));
    EXPECT_EQ(20, iFont);
    // The last default column, 殖利率, was removed before saving, so the expected list loses it as
    // well.
    vDefaults.pop_back();
    EXPECT_EQ(vDefaults, vBindings(s.rGrid()));
    EXPECT_EQ(1.5, s.rData().m_mConditions["EPS"].dLower);
    EXPECT_EQ(std::set<std::string>{"成交"}, s.rData().m_sSortSet);
}

TEST_F(FinSelfScreenTest, AnOldFileIsReadWithTheNewNamesAndWithoutItsSort) {
    {
        C_TableFinSelf s(rScreenShuttle());
        int32_t iFont = 0;
        // The result is of no interest here; the call is made to fill the grid and the conditions
        // with the defaults that are then altered.
        bLoadFinHealthSettings(s.rGrid(), s.rData(), iFont);
        (*s.rGrid().pGetColumns())[6].DataBinding = "每股純益";
        // The new name is erased first, so that the file holds this bound under the old name alone
        // and the 2 read back under EPS must come from the renaming.
        s.rData().m_mConditions.erase("EPS");
        s.rData().m_mConditions["每股純益"] = {2, kFinSelfNoBound};
        s.rData().m_mConditions["股本(億)"] = {kFinSelfNoBound, 50};
        s.rData().m_sSortSet = {"成交"};
        vSaveFinHealthSettings(s.rGrid(), s.rData(), 24);
    }
    // The empty sFrom overwrites the version in every row, whatever the save wrote there. Only the
    // version marks the file as old; the rest keeps the form in which it was just saved.
    vRewrite(kFinSelfSettingsTable, "紀錄檔版本", "", "V1.0");
    C_TableFinSelf s(rScreenShuttle());
    int32_t iFont = 0;
    ASSERT_TRUE(bLoadFinHealthSettings(s.rGrid(), s.rData(), iFont));
    EXPECT_EQ("EPS", (*s.rGrid().pGetColumns())[6].DataBinding);
    EXPECT_EQ(2, s.rData().m_mConditions["EPS"].dLower);
    EXPECT_EQ(50, s.rData().m_mConditions["股本"].dUpper);
    // Asked with count, since operator[] would insert the missing name and so hide the difference.
    EXPECT_EQ(0u, s.rData().m_mConditions.count("每股純益"));
    EXPECT_TRUE(s.rData().m_sSortSet.empty()) << "an old file's sort table is ignored";
    // Another version: the defaults.
    vRewrite(kFinSelfSettingsTable, "紀錄檔版本", "", "V2.0");
    // A fresh screen, because s already holds the conditions loaded from the V1.0 file.
    C_TableFinSelf t(rScreenShuttle());
    EXPECT_FALSE(bLoadFinHealthSettings(t.rGrid(), t.rData(), iFont));
    EXPECT_EQ(19u, t.rData().m_mConditions.size());
}

// Each bound is judged by itself: a refused one becomes kFinSelfNoBound while its partner and the
// rest of the file are kept. Only a file that can't be read as a whole falls back to the defaults.
TEST_F(FinSelfScreenTest, UnreasonableBoundsLoadAsNoneAndADamagedFileGivesTheDefaults) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    {
        C_TableFinSelf s(rScreenShuttle());
        int32_t iFont = 0;
        bLoadFinHealthSettings(s.rGrid(), s.rData(), iFont);
        s.rData().m_mConditions["成交"] = {-1, 20};          // kind 1: 0 to 99999
        // NaN needs a case of its own: every ordered comparison with it is false, so a check
        // written as "below the minimum or above the maximum" would let it through.
        s.rData().m_mConditions["EPS"] = {nan, inf};
        s.rData().m_mConditions["漲跌"] = {-inf, 1000000.5};
        // Both bounds are wide but accepted, and they come back in the clause below.
        s.rData().m_mConditions["月營收成長率%"] = {-99999, 999999};
        // A name that no condition has. It is written to the file like the others and must be
        // dropped on loading.
        s.rData().m_mConditions["不存在"] = {1, 2};
        vSaveFinHealthSettings(s.rGrid(), s.rData(), 24);
    }
    {
        C_TraceCapture trace;
        C_TableFinSelf s(rScreenShuttle());
        int32_t iFont = 0;
        ASSERT_TRUE(bLoadFinHealthSettings(s.rGrid(), s.rData(), iFont));
        auto& m = s.rData().m_mConditions;
        EXPECT_EQ(kFinSelfNoBound, m["成交"].dLower);
        // The upper bound survives although the lower one, -1, was refused.
        EXPECT_EQ(20, m["成交"].dUpper);
        EXPECT_EQ(kFinSelfNoBound, m["EPS"].dLower);
        EXPECT_EQ(kFinSelfNoBound, m["EPS"].dUpper);
        EXPECT_EQ(kFinSelfNoBound, m["漲跌"].dLower);
        EXPECT_EQ(kFinSelfNoBound, m["漲跌"].dUpper);
        EXPECT_EQ(-99999, m["月營收成長率%"].dLower);
        EXPECT_EQ(0u, m.count("不存在"));
        EXPECT_TRUE(trace.bHasLineStarting("[財務選股] FinHealth.set 條件[EPS]"));
        std::string sClause;
        ASSERT_TRUE(s.rData().bBuildFilterClause(sClause));
        // Only the revenue growth bounds appear, with two decimals and two trailing blanks. 成交
        // still has its upper bound of 20 but adds nothing to this text, so the clause alone
        // doesn't show every bound that is set.
        EXPECT_EQ("basLastMSALES_R >= -99999.00 AND basLastMSALES_R <= 999999.00  ", sClause);
    }
    // The fixed seed yields the same 700 bytes on every run, so a failure can be repeated.
    std::mt19937 rng(200);
    std::string sJunk(700, '\0');
    for (char& c : sJunk) c = static_cast<char>(rng());
    // The stream is a temporary and is closed at the end of the statement, so the bytes are in the
    // file before the load below opens it.
    std::ofstream(sSettingsPath(), std::ios::binary | std::ios::trunc).write(sJunk.data(), sJunk.size());
    // A new capture; the one above ended with its block, so the line looked for must come from
    // this load.
    C_TraceCapture trace;
    C_TableFinSelf s(rScreenShuttle());
    int32_t iFont = 0;
    EXPECT_FALSE(bLoadFinHealthSettings(s.rGrid(), s.rData(), iFont));
    EXPECT_EQ(21u, s.rGrid().pGetColumns()->size());
    EXPECT_EQ(19u, s.rData().m_mConditions.size());
    EXPECT_TRUE(trace.bHasLineStarting("[財務選股] FinHealth.set 無法完整讀取，使用預設欄位"));
}

// Runs the whole entry, from menu to exit. The steps build on each other: the settings file tells
// whether the screen itself was reached, so it must be absent before each run that is judged by
// it.
TEST_F(FinSelfScreenTest, EntryMenusAndTheRefusals) {
    // Q at the market menu, and Q at the list menu of 自選股.
    for (const std::deque<int>& d : {std::deque<int>{'Q'}, std::deque<int>{'D', 'Q'}}) {
        m_menus.m_dKeys = d;
        EXPECT_EQ(101, iFinSelfScreenMain(rScreenShuttle()));
        // Leaving by a menu must also put the active list type back to 1, not just return 101.
        EXPECT_EQ(1, rScreenShuttle().rActive().m_iListType);
    }
    // Without FINHEALTH rows it is built from the base tables first.
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(SQLITE_OK, sqlite3_open((m_sRoot + "/HIS/BASIC/BASIC.DB").c_str(), &db));
        // Empties the table but keeps it, and the connection is closed before the entry runs, so
        // that no handle of the test stays on the database.
        ASSERT_EQ(SQLITE_OK, sqlite3_exec(db, "DELETE FROM FINHEALTH", nullptr, nullptr, nullptr));
        sqlite3_close(db);
    }
    m_menus.m_dKeys = {'A'};
    // Posted before the call, because the entry returns only once the screen has been left;
    // without a waiting ESC the run would have nothing to end it.
    m_pHost->vPost(KEY_ESC);
    EXPECT_EQ(101, iFinSelfScreenMain(rScreenShuttle()));
    EXPECT_TRUE(std::filesystem::exists(sSettingsPath())) << "the screen ran and saved its settings";
    {
        C_BRIEFLY_RESULT_SQL t;
        ASSERT_TRUE(t.bOpen());
        // Opened anew after the run, so the rows are found in the database itself.
        EXPECT_TRUE(t.bHasFinHealth());
    }
    // Nothing to build it from (no base rows, no stock counts): the notice and the start screen.
    std::filesystem::remove(sSettingsPath());
    std::filesystem::remove(m_sRoot + "/HIS/BASIC/BASIC.DB");
    vFreeNameTables();
    // The counts of kinds 0 to 7 are kept apart from the freed name tables and have to be cleared
    // as well, or there would still be stocks to build from.
    for (int k = 0; k <= 7; ++k) vSetOldKindCount(k, 0);
    m_menus.m_dKeys = {'A'};
    m_pHost->vPost(KEY_ESC);
    EXPECT_EQ(101, iFinSelfScreenMain(rScreenShuttle()));
    EXPECT_FALSE(std::filesystem::exists(sSettingsPath())) << "the screen never started";
}

// F11 must show the stock under the cursor and come back with the same rows in the same order;
// then the path from a double click to the trend screen is followed in its two halves.
TEST_F(FinSelfScreenTest, HomePageAndBackKeepTheRows) {
    C_TableFinSelf s(rScreenShuttle());
    s.rData().m_iMarket = 0;
    ASSERT_TRUE(s.bInitial());
    // Sorted by a column other than the code, so that the comparison afterwards also covers the
    // sort order.
    ASSERT_TRUE(s.rData().bToggleSortColumn("月營收成長率%"));
    const std::string sBefore = sCodes(s.rData());
    ASSERT_EQ(4, s.rData().iGetRowCount());
    // Counted from 0: position 2 is the third row, and the page has to receive the code of that
    // row.
    s.rGrid().m_pEntity->vSetAttribute("游標位置", 2);
    std::vector<int> vPages;
    // Takes the place of the home page. It notes the current stock and picks the code to go back
    // to by the return flag: 272 if the flag is set during the call, 144 if not. So the 272
    // checked afterwards shows that the flag was set, and the check for 0 that it was taken back.
    vRegisterEntry("iShowStockDocPage", [&vPages](T_EntryCall&) {
        C_SHUTTLE& n = rScreenShuttle();
        vPages.push_back(n.m_CurStock.tKey.wCode());
        // ESC on the page: back to the screening.
        n.m_iScreenCode = n.rFundamentalsReturn() ? 272 : 144;
        return 2;
    });
    rScreenShuttle().m_iScreenCode = 272;
    EXPECT_EQ(0, s.iOnKey(KEY_F11));
    ASSERT_EQ(1u, vPages.size());
    EXPECT_EQ(s.rData().sCodeAt(2), std::to_string(vPages[0]));
    EXPECT_EQ(sBefore, sCodes(s.rData()));
    EXPECT_EQ(272, rScreenShuttle().m_iScreenCode);
    EXPECT_EQ(0, rScreenShuttle().rFundamentalsReturn());
    // A double click on a data cell posts ENTER; ENTER opens the trend screen (145).
    int iTicks = 0;
    vRegisterEntry("RT_Tick", [&iTicks](T_EntryCall&) {
        ++iTicks;
        return 144;
    });
    s.rGrid().vDraw();
    const N_GUI::C_Control& g = s.rGrid();
    // Walks down from the top edge until the hit test answers 0, which is a data cell. The
    // position of the first row is thus not fixed here, and a change of the header height does no
    // harm.
    int y = g.m_iY;
    while (y < g.iBottom() && s.rGrid().iHitTest(g.m_iX + 40, y) != 0) ++y;
    // Two pixels further down, to be inside the row and not on its edge. If the walk ended at the
    // bottom without a hit, the test stops here.
    ASSERT_EQ(0, s.rGrid().iHitTest(g.m_iX + 40, y + 2));
    EXPECT_EQ(0, s.iOnMouse(MOUSE_LBUTTON_DBLCLK, g.m_iX + 40, y + 2));
    T_InputEvent ev;
    // The click itself runs nothing; it only queues a key. The queue is emptied while looking for
    // ENTER, and the key is then given to the screen by hand.
    bool bEnter = false;
    while (pInputQueue(0)->bPop(ev)) bEnter = bEnter || ev.wCode == KEY_ENTER;
    EXPECT_TRUE(bEnter);
    EXPECT_EQ(0, s.iOnKey(KEY_ENTER)) << "the trend screen chose the quote screen: the screening goes on";
    EXPECT_EQ(1, iTicks);
    // The code chosen in the trend screen stays in the shuttle, although the key handler answers 0
    // and the screening goes on.
    EXPECT_EQ(144, rScreenShuttle().m_iScreenCode);
    EXPECT_EQ(sBefore, sCodes(s.rData()));
}

// The typed-code box's lookups over the name table only.
class C_FinSelfKeyinServices : public N_Frame::I_KeyinServices {
public:
    // Installs itself for as long as it lives. It has to be declared before the screen that uses
    // it: locals are destroyed in reverse order, so the screen goes first.
    C_FinSelfKeyinServices() { N_Frame::vSetKeyinServices(this); }
    ~C_FinSelfKeyinServices() override { N_Frame::vSetKeyinServices(nullptr); }
    // A negative row means that the code is unknown. The flags and the locator are then left as
    // constructed; on a hit both flags are set together with the locator.
    N_Frame::T_TypedCommodity tCommodityFromText(const std::string& s, const T_StockInfoKeys&) override {
        N_Frame::T_TypedCommodity c;
        T_CommodityLocator t;
        if (lFindCommodityByCode(s.c_str(), static_cast<int32_t>(s.size()), t) >= 0) {
            c.bValid = true;
            c.bHasNameRow = true;
            c.tLocator = t;
        }
        return c;
    }
    // The remaining lookups find nothing, so a typed text can be resolved only as a code of the
    // name table.
    bool bMappingHasSymbol(const std::string&, const std::string&) override { return false; }
    bool bFindIdentifier(const std::string&, const std::string&, int32_t&) override { return false; }
    void vBuildBrokerIndexes() override {}
    void vRestartSession() override {}
    bool bNameTablesLoaded() override { return true; }
    int iFindCategoryByCode(const std::string&) override { return -1; }
    bool bFirstStockOfCategory(int, T_CommodityLocator&) override { return false; }
    bool bFirstStockByCodePrefix(const std::string&, T_CommodityLocator&) override { return false; }
    std::string sStoredCode(const std::string& s) override { return s; }
    bool bIsPublicIndexCode(const std::string&) override { return false; }
    bool bIsFuture(const T_CommodityLocator&) override { return false; }
    std::string sCodeOf(const T_StockInfoKeys&) override { return std::string(); }
    bool bIndexOfCode(const std::string&, T_CommodityLocator&) override { return false; }
};

TEST_F(FinSelfScreenTest, ATypedCodeMovesTheCursorToItsRow) {
    C_FinSelfKeyinServices services;
    C_TableFinSelf s(rScreenShuttle());
    s.rData().m_iMarket = 2;
    ASSERT_TRUE(s.bInitial());
    ASSERT_EQ("1101 2317 2330 2603 5347 6488", sCodes(s.rData()));
    // The rest of the code is queued first, because the '2' given to iOnKey opens the box, which
    // reads 603 and ENTER from the queue before iOnKey returns.
    for (int k : std::vector<int>{'6', '0', '3', KEY_ENTER}) m_pHost->vPost(k);
    EXPECT_EQ(0, s.iOnKey('2'));
    // 2603 is the fourth of the six rows, hence position 3. The current stock has to follow the
    // cursor.
    EXPECT_EQ(3, s.rGrid().m_pEntity->iGetAttribute("游標位置"));
    EXPECT_EQ(2603, rScreenShuttle().m_CurStock.tKey.wCode());
}

TEST_F(FinSelfScreenTest, AClearedMarketDropsTheCachedQuoteValues) {
    C_TableFinSelf s(rScreenShuttle());
    s.rData().m_iMarket = 0;
    ASSERT_TRUE(s.bInitial());
    s.rGrid().vDraw();
    auto* pRow = static_cast<N_Quote::T_QuoteRow*>(s.rData().pGetRow(0));
    ASSERT_NE(nullptr, pRow);
    // A value that no quote can produce. As long as it is still there, the cell hasn't been read
    // again.
    pRow->m_mCells["成交"].strData = "stale";
    N_System::N_Channel::C_Channel listener, sender;
    // The listener is opened before anything is sent, and both ends use the same channel name.
    listener.iOpenListener("需要重新Reload的Kernel");
    sender.iOpenBroadcaster("需要重新Reload的Kernel");
    struct T_Case {
        std::string sMessage;
        bool bCleared;
    };
    // The order matters: the two refused notices come first, as "stale" is planted only once and
    // the accepted notice removes it.
    const T_Case cases[] = {{std::string("台灣期貨\0", 9), false},
                            {std::string("台灣上市", 8), false},
                            {std::string("台灣上市\0", 9), true}};
    for (const T_Case& c : cases) {
        C_TraceCapture trace;
        sender.iSend(c.sMessage.data(), static_cast<int>(c.sMessage.size()));
        EXPECT_EQ(c.bCleared, s.bHandleReloadNotices(listener)) << c.sMessage.size();
        EXPECT_EQ(c.bCleared, trace.bHasLineStarting("[財務選股] 執行清盤"));
        // The row is fetched again for each case, since clearing may replace it and the earlier
        // pointer must not be relied on.
        pRow = static_cast<N_Quote::T_QuoteRow*>(s.rData().pGetRow(0));
        EXPECT_EQ(c.bCleared, pRow->m_mCells["成交"].strData != "stale") << "the cached cell read again";
        EXPECT_FALSE(listener.bHasMessage()) << "every notice is dropped";
    }
    sender.vClose();
    listener.vClose();
}

// The code a screen answers decides which one runs next. Every entry is replaced by a recorder, so
// the whole chain can be followed without opening a screen.
TEST_F(FinSelfScreenTest, JumpsRunTheScreensTheyLeadTo) {
    C_TableFinSelf s(rScreenShuttle());
    s.rData().m_iMarket = 0;
    ASSERT_TRUE(s.bInitial());
    struct T_Case {
        int32_t iKey;
        // An entry missing from the map answers 101.
        std::map<std::string, int> mNext;   // entry -> the code it answers
        std::vector<std::string> vRun;
        int32_t iResult, iCode;
    };
    // In the F8 case iTekDayMain answers 174, which leads to iMultiTekMain; its 146 leads to
    // iPriceVolumeDetail, whose 999 leads nowhere. The chain ends there with the code at 272.
    const T_Case cases[] = {
        {KEY_F8,
         {{"iTekDayMain", 174}, {"iMultiTekMain", 146}, {"iPriceVolumeDetail", 999}},
         {"iTekDayMain", "iMultiTekMain", "iPriceVolumeDetail"},
         0,
         272},
        // A main screen or the start screen chosen on the way ends the jumps
        // with its code kept, and the screening goes on.
        {KEY_F9, {{"iTekMin5Main", 148}}, {"iTekMin5Main"}, 0, 148},
        {KEY_ENTER, {{"RT_Tick", 351}, {"iPQScreenMain", 101}}, {"RT_Tick", "iPQScreenMain"}, 0, 101},
        {KEY_ENTER, {{"RT_Tick", 173}, {"iTekMin5Main", 142}}, {"RT_Tick", "iTekMin5Main"}, 0, 142},
    };
    // All six are registered in each case, so a jump to a wrong screen shows up in vRun.
    const char* const apszEntries[] = {"RT_Tick", "iTekDayMain", "iTekMin5Main", "iMultiTekMain",
                                       "iPriceVolumeDetail", "iPQScreenMain"};
    for (const T_Case& c : cases) {
        // Lives for one case only, while the lambdas keep a reference to it. They are replaced at
        // the start of the next case and removed after the last one, and no entry may run in
        // between.
        std::vector<std::string> vRun;
        for (const char* psz : apszEntries)
            vRegisterEntry(psz, [&vRun, &c, psz](T_EntryCall&) {
                vRun.push_back(psz);
                auto it = c.mNext.find(psz);
                return it == c.mNext.end() ? 101 : it->second;
            });
        // The case before leaves its own code behind, for example 148 after F9, so each one starts
        // again from 272.
        rScreenShuttle().m_iScreenCode = 272;
        EXPECT_EQ(c.iResult, s.iOnKey(c.iKey)) << c.iKey;
        EXPECT_EQ(c.vRun, vRun) << c.iKey;
        EXPECT_EQ(c.iCode, rScreenShuttle().m_iScreenCode) << c.iKey;
        EXPECT_EQ(0, rScreenShuttle().rFundamentalsReturn());
    }
    for (const char* psz : apszEntries) vRegisterEntry(psz, nullptr);
}

// Through the entry: the quote screen chosen in the trend screen brings the
// user back to the screening, and its ESC then leaves for the start screen.
TEST_F(FinSelfScreenTest, AMainScreenChosenOnAJumpReturnsToTheScreening) {
    int iTicks = 0;
    // Both the shuttle's code and the return value say 144, as when the user picks the quote
    // screen there.
    vRegisterEntry("RT_Tick", [&iTicks](T_EntryCall&) {
        ++iTicks;
        rScreenShuttle().m_iScreenCode = 144;
        return 144;
    });
    m_menus.m_dKeys = {'A'};
    // Both keys are queued at once: ENTER starts the jump, and ESC must still be waiting when the
    // screening resumes. The final 101 therefore comes from the ESC and not from the 144 of the
    // jump.
    m_pHost->vPost(KEY_ENTER);
    m_pHost->vPost(KEY_ESC);
    EXPECT_EQ(101, iFinSelfScreenMain(rScreenShuttle()));
    EXPECT_EQ(1, iTicks);
    EXPECT_EQ(101, rScreenShuttle().m_iScreenCode);
    EXPECT_EQ(1, rScreenShuttle().rActive().m_iListType);
    vRegisterEntry("RT_Tick", nullptr);
}

// U opens the font dialog (ESC cancels it and is taken); u is no key of the
// screen and leaves the ESC queued.
TEST_F(FinSelfScreenTest, CapitalUOpensTheFontDialog) {
    C_TableFinSelf s(rScreenShuttle());
    s.rData().m_iMarket = 2;
    ASSERT_TRUE(s.bInitial());
    struct T_Case {
        int iKey;
        bool bDialog;
    };
    for (const T_Case& c : {T_Case{'U', true}, T_Case{'u', false}}) {
        T_InputEvent ev;
        // Emptied first, so that an ESC found at the end can only be the one posted below.
        while (pInputQueue(0)->bPop(ev)) {
        }
        m_pHost->vPost(KEY_ESC);
        EXPECT_EQ(0, s.iOnKey(c.iKey)) << c.iKey;
        bool bEscLeft = false;
        while (pInputQueue(0)->bPop(ev)) bEscLeft = bEscLeft || ev.wCode == KEY_ESC;
        // With U the dialog takes the ESC and the queue is left without it; with u nobody reads
        // it. iOnKey answers 0 in both cases, so the queue is what tells them apart.
        EXPECT_EQ(bEscLeft, !c.bDialog) << c.iKey;
    }
}

TEST_F(FinSelfScreenTest, NoRowPassingLeavesAUsableGrid) {
    C_TableFinSelf s(rScreenShuttle());
    s.rData().m_iMarket = 2;
    ASSERT_TRUE(s.bInitial());
    // A lower bound that no stock of the test market reaches.
    s.rData().m_mConditions["月營收成長率%"] = {999990, kFinSelfNoBound};
    // An empty result is a success for the filter: it returns true with 0 rows.
    ASSERT_TRUE(s.rData().bRunFilter(s.rGrid().pGetColumns()));
    EXPECT_EQ(0, s.rData().iGetRowCount());
    // Moves, jumps and the blank all meet a grid without a current row; each has to answer 0,
    // which keeps the screen running.
    for (int k : std::vector<int>{KEY_DOWN, KEY_END, KEY_HOME, KEY_F11, KEY_ENTER, ' '}) EXPECT_EQ(0, s.iOnKey(k)) << k;
    EXPECT_FALSE(s.rData().bToggleSortColumn("成交"));
    // 1 leaves the screen, so ESC must still work with nothing to show.
    EXPECT_EQ(1, s.iOnKey(KEY_ESC));
}

}  // namespace
