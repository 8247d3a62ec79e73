// Screen 212 on the headless surface: the entry's stock and range, the
// start sort, header and foot texts, TAB, LEFT/RIGHT, the subtotal row and
// ESC, C_PGUP/C_PGDN, the date reset, F10, the broker chart and the print.
#include "BrokerFixture.h"
#include "support/GuiTestScreen.h"
#include "support/StatTableFixture.h"

#include "broker/BrkOneStkScreen.h"
#include "broker/BrkStkScreen.h"
#include "foundation/KeyCode.h"
#include "display/LinePrinter.h"
#include "foundation/AppFolders.h"
#include "gui/GridViewEntity.h"
#include "history/BrokerDateText.h"
#include "history/MiiSchema.h"
#include "lists/Shuttle.h"
#include "lists/TypedCodeLookup.h"
#include "platform/WinPath.h"
#include "shell/ScreenEntries.h"

#include <filesystem>
#include <fstream>

namespace {

using N_BRKONESTK::C_BrkOneStkScreen;

// Drives the one-stock broker screen without a window, from its stores to its printed lines. SetUp
// converts two daily broker files and writes a dealers' row into a temporary root, then swaps the
// sub-screens, the date dialog and the stock chooser for hooks that record or answer. pOpen builds
// a loaded screen, and either iRun or vStart with direct iOnKey calls takes it from there. Keys
// read by an inner loop have to be posted before the call that runs the loop. The recorder here
// stands in for the printer and keeps the text drawn.
class C_OneStkPrintRecorder : public I_PrintBackend {
public:
    // The backend is a global setting, so the recorder installs itself for its own lifetime and
    // the destructor clears it again. Two recorders alive together would disturb each other.
    C_OneStkPrintRecorder() { vSetPrintBackend(this); }
    ~C_OneStkPrintRecorder() override { vSetPrintBackend(nullptr); }
    bool bStartJob(const std::string&) override { return true; }
    void vStartPage() override {}
    // Positions are dropped and only the drawing order is kept, so tests can check the content and
    // sequence of the lines but not their layout on paper.
    void vTextOut(int, int, const std::string& s) override { m_vText.push_back(s); }
    void vEndPage() override {}
    void vEndJob() override {}
    int iPageWidth() override { return 2480; }
    int iPageHeight() override { return 100000; }
    int iResolution() override { return 300; }
    std::vector<std::string> m_vText;
};

// Computed before any test starts, so these day numbers cannot rely on the root folder or the
// hooks that SetUp puts in place.
const int32_t kOneDay0305 = static_cast<int32_t>(lDateTextToDay("2024-03-05"));
const int32_t kOneDay0306 = static_cast<int32_t>(lDateTextToDay("2024-03-06"));

class BrkOneStkScreenTest : public guitest::C_GuiScreenTest, protected C_TempRootFolder {
protected:
    // The order matters: the root must exist before files are written, the conversion hooks must
    // be set before the conversion, and the names must be installed before vSetStock looks up
    // 2330.
    void SetUp() override {
        C_GuiScreenTest::SetUp();
        vMakeRoot();
        // The whole environment is kept so that TearDown can put back the three hooks replaced
        // next.
        m_tSavedConvert = rBrokerConvertEnv();
        rBrokerConvertEnv().fnSkipStock = [](const std::string&) { return false; };
        rBrokerConvertEnv().fnPollScreen = [] {};
        rBrokerConvertEnv().fnNowSeconds = [] { return int64_t(0); };
        stattest::vInstallNames({{0, 1, "1101", "台泥"}, {0, 2, "2330", "台積電"}, {0, 3, "2603", "長榮"}});
        const std::vector<T_WpbRow> kBrokers = {{"1020", "合庫", "1", "1", "2", "1", "1"},
                                                {"1030", "土銀", "1", "1", "2", "1", "1"},
                                                {"9A00", "模擬券商9A00", "1", "1", "2", "1", "1"}};
        // Over both days 1020 buys 3000 + 1000 and sells 1000 shares of 2330, a net of +3 lots;
        // 9A00 ends at +1 and 1030 at -2. The 2603 row gives the stock-stepping test a second
        // stock with data.
        vWrite("20240305.BK0", sBk0Bytes("20240305", kBrokers,
                                         {{"2330", "1020", "3000", "1000", "1500000", "480000"},
                                          {"2330", "1030", "0", "2000", "0", "1000000"},
                                          {"2330", "9A00", "1000", "0", "500000", "0"},
                                          {"2603", "1020", "5000", "0", "250000", "0"}}));
        vWrite("20240306.BK0", sBk0Bytes("20240306", kBrokers, {{"2330", "1020", "1000", "0", "510000", "0"}}));
        ASSERT_TRUE(bConvertBrokerFile("20240305.BK0"));
        ASSERT_TRUE(bConvertBrokerFile("20240306.BK0"));
        vSetBeginDayEndDay();
        vMii("2330", 4000, 1000);
        // Resetting comes before the hooks are set; done later it would wipe them.
        N_BRKBRK::vResetBrkScreenEnv();
        N_BRKONESTK::vResetOneStkEnv();
        // Records the screen's name, the current stock and the chart broker at the moment of the
        // call, which shows what the called screen would find in the shared state.
        N_BRKBRK::rBrkScreenEnv().fnScreen = [this](const char* psz, int) {
            m_vScreens.push_back(std::string(psz) + ":" + rScreenShuttle().m_CurStock.sGetCode() + ":" +
                                 std::to_string(rScreenShuttle().m_iChartBrokerId));
            return 101;
        };
        N_BRKBRK::rBrkScreenEnv().fnBrokerChart = [this](C_SHUTTLE& nav, const std::vector<int32_t>& v) {
            m_vScreens.push_back("broker:" + nav.m_CurStock.sGetCode() + ":" + std::to_string(nav.m_iChartBrokerId) +
                                 ":" + std::to_string(v.size()));
            return 101;
        };
        // On refusal the two results are left unwritten, as with a cancelled dialog. On acceptance
        // both ends become 2024-03-06, which drops the first day's trades.
        N_BRKBRK::rBrkScreenEnv().fnDateRange = [this](int32_t, int32_t, int32_t& s, int32_t& e) {
            ++m_iRangeAsked;
            if (!m_bAcceptRange) return false;
            s = e = kOneDay0306;
            return true;
        };
        // An empty m_sChosen plays a cancelled chooser. Otherwise the locator is filled by lookup,
        // and a code that is not found also answers 0.
        N_BRKONESTK::rOneStkEnv().fnChooseStock = [this](T_CommodityLocator& t) {
            ++m_iChooserRuns;
            if (m_sChosen.empty()) return 0;
            return lFindCommodityByCode(m_sChosen.c_str(), static_cast<int32_t>(m_sChosen.size()), t) >= 0 ? 1 : 0;
        };
        vSetStock("2330");
    }
    // The environments and the screen shuttle outlive the test while the hooks capture this
    // fixture, so the hooks are dropped here and the current stock is cleared for the next test.
    void TearDown() override {
        N_BRKBRK::vResetBrkScreenEnv();
        N_BRKONESTK::vResetOneStkEnv();
        rScreenShuttle().m_CurStock = T_CommodityLocator{};
        stattest::vDropNames();
        rBrokerConvertEnv() = m_tSavedConvert;
        vRemoveRoot();
        C_GuiScreenTest::TearDown();
    }
    // The row is always dated 2024-03-05, so a range of 2024-03-06 alone finds no dealer trades.
    static void vMii(const char* pszStock, int iBuy, int iSell) {
        const std::string s = N_Platform::sNativePath("HIS\\MII\\MII.DB");
        std::filesystem::create_directories(std::filesystem::path(s).parent_path());
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(s.c_str(), &db), SQLITE_OK);
        const std::string sql = std::string(N_MiiSchema::kCreateTable) + "; insert into MII values('2024-03-05','" +
                                pszStock + "',1,1,1,1," + std::to_string(iBuy) + "," + std::to_string(iSell) + ");";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    static void vSetStock(const char* psz) {
        T_CommodityLocator t;
        ASSERT_GE(lFindCommodityByCode(psz, static_cast<int32_t>(std::strlen(psz)), t), 0);
        rScreenShuttle().iSetCurStockKey(t);
    }
    // Does the loading that comes before the screen's loop and leaves the first sort to iRun or
    // vStart. The header texts use the year less 1911, so 2024 reads 113, while the load takes ISO
    // dates. The checks are EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    std::unique_ptr<C_BrkOneStkScreen> pOpen() {
        m_nav.aiSelect[0] = kOneDay0305;
        m_nav.aiSelect[1] = kOneDay0306;
        auto p = std::make_unique<C_BrkOneStkScreen>();
        EXPECT_TRUE(p->bSetup(&m_nav, 0, "113-0305", "113-0306"));
        p->m_tBrokers.vLoad(true);
        EXPECT_TRUE(p->bLoadStock(rScreenShuttle().m_CurStock.sGetCode(), "2024-03-05", "2024-03-06"));
        return p;
    }
    // What iRun does before its loop.
    static void vStart(C_BrkOneStkScreen& s) {
        s.m_oApp.vAddControl(&s.m_oLeft);
        s.m_oApp.vAddControl(&s.m_oRight);
        s.m_oLeft.vSetFocus(true);
        // Before this the rows are not yet in ranking order, and tests that name a first or last
        // row depend on it.
        s.iSortBy("差額");
        s.m_tSubtotal.vSetup();
    }
    // Lists the data columns in display order. The broker name is missing because the grid keeps
    // its leader column apart.
    static std::vector<std::string> vBindings(N_GUI::N_Controls::C_GridView& g) {
        std::vector<std::string> v;
        for (const auto& c : *g.pGetColumns()) v.push_back(c.DataBinding);
        return v;
    }
    static void vWriteCfg(const std::string& s) {
        const std::filesystem::path p(N_Platform::sNativePath(sTaskFile("subtotal.cfg")));
        std::filesystem::create_directories(p.parent_path());
        // The temporary stream closes at the end of the statement, so the settings are on disk
        // before the subtotal key reads them.
        std::ofstream(p, std::ios::binary | std::ios::trunc) << s;
    }

    T_Shuttle m_nav;
    T_BrokerConvertEnv m_tSavedConvert;
    std::vector<std::string> m_vScreens;
    bool m_bAcceptRange = true;
    int m_iRangeAsked = 0;
    int m_iChooserRuns = 0;
    std::string m_sChosen;
};

TEST_F(BrkOneStkScreenTest, OpensSortedByNetLotsWithItsHeaderFootAndColumns) {
    auto p = pOpen();
    C_BrkOneStkScreen& s = *p;
    // Posted ahead because iRun does not return until a key ends its loop.
    m_pHost->vPost(KEY_ESC);
    EXPECT_EQ(s.iRun(), 101);
    EXPECT_EQ(s.m_sSortColumn, "差額");
    // 1020 +3, 999 +3, 9A00 +1, 1030 -2
    ASSERT_EQ(s.m_tData.m_vRows.size(), 4u);
    EXPECT_EQ(s.m_tData.m_vRows.back(), "1030");
    // The right grid runs from the bottom: its first row is the last of the ranking, so the
    // strongest sellers stand beside the strongest buyers.
    EXPECT_EQ(static_cast<const char*>(s.m_tRightRows.pGetRow(0)), std::string("1030"));
    EXPECT_EQ(s.m_tHeader.tCenter.m_sText, "個股券商進出排行表");
    EXPECT_EQ(s.m_tHeader.tLeft.m_sText, "台積電");
    EXPECT_EQ(s.m_tHeader.tRight.m_sText, "113-0305 至 113-0306");
    EXPECT_EQ(s.m_tFoot.tLeft.m_sText, "股本  0.00億");
    EXPECT_EQ(s.m_tFoot.tCenter.m_sText, "股數1000");
    EXPECT_EQ(s.m_tFoot.tRight.m_sText, "幣別TWD");
    EXPECT_EQ(s.m_tFoot.tLeft.m_iBkColor, 2);
    const auto& lead = s.m_oLeft.m_pEntity->m_tLeaderColumn;
    EXPECT_EQ(lead.HeaderText, "券商名稱");
    EXPECT_EQ(lead.WidthByAsciiNumber, 12);
    // Half-screen mode has room for two grids with four columns each. TAB switches to one wide
    // grid, which adds the averages, the cost and the net money.
    EXPECT_EQ(vBindings(s.m_oLeft), (std::vector<std::string>{"買張", "賣張", "差額", "鎖定率"}));
    EXPECT_EQ(vBindings(s.m_oRight), vBindings(s.m_oLeft));
    s.iOnKey(KEY_TAB);
    EXPECT_FALSE(s.m_bHalfScreen);
    EXPECT_EQ(vBindings(s.m_oLeft), (std::vector<std::string>{"買張", "買均", "賣張", "賣均", "差額", "庫存成本",
                                                               "庫存金額", "鎖定率"}));
    // LEFT and RIGHT do nothing in full-screen mode.
    for (int k : {KEY_RIGHT, KEY_LEFT}) {
        EXPECT_EQ(s.iOnKey(k), 0);
        EXPECT_TRUE(s.m_oLeft.m_bFocus);
        EXPECT_FALSE(s.m_oRight.m_bFocus);
    }
    // A full-screen sort column goes back to 差額 on the way into half-screen mode.
    s.iSortBy("庫存成本");
    s.iOnKey(KEY_TAB);
    EXPECT_TRUE(s.m_bHalfScreen);
    EXPECT_EQ(s.m_sSortColumn, "差額");
    s.iOnKey(KEY_RIGHT);
    // The same key that did nothing in full-screen mode moves the focus now that the right grid is
    // back.
    EXPECT_TRUE(s.m_oRight.m_bFocus);
}

TEST_F(BrkOneStkScreenTest, SubtotalRowAndEsc) {
    auto p = pOpen();
    C_BrkOneStkScreen& s = *p;
    vStart(s);
    vWriteCfg("NO=2\nSHEET=2\n");
    // Ctrl-S opens a choice that waits for a key, so ENTER must already be queued. It accepts the
    // first entry, the first N rows, with N taken as 2 from the file.
    m_pHost->vPost(KEY_ENTER);
    s.iOnKey(KEY_CTRL | 'S');
    ASSERT_EQ(s.m_bSubtotalShown, 1);
    // A reference to the grid's own column list, so the checks after each later Ctrl-S see the new
    // texts. The sums are shown as column headings.
    const auto& cols = *s.m_tSubtotal.m_oGrid.pGetColumns();
    EXPECT_EQ(cols[0].HeaderText, "前2名累計");
    // the first two rows are 1020 and 999 in either order: 4 + 4 lots bought
    EXPECT_EQ(cols[1].HeaderText, "8");
    // ESC first takes the subtotal row away and stays on the screen; only with no row shown does
    // it leave with 101.
    EXPECT_EQ(s.iOnKey(KEY_ESC), 0);
    EXPECT_EQ(s.m_bSubtotalShown, 0);
    EXPECT_EQ(s.iOnKey(KEY_ESC), 101);

    // Over X lots by the column under the title cursor: on 差額 the brokers
    // above 2 net lots; on the leader nothing is shown.
    struct T_Case {
        int iRights;
        bool bShown;
        const char* pszBuy;
    };
    // One step right of the leader is the bought column, where 1020 and 999 have 4 lots each and
    // 9A00 only 1. Three steps right is the net column, where the same two have 3 each. Both cases
    // therefore add up to 8 bought lots.
    for (const T_Case& c : {T_Case{3, true, "8"}, T_Case{0, false, ""}, T_Case{1, true, "8"}}) {
        s.m_bSubtotalShown = 0;
        // The title cursor stays where the previous case left it, so each case starts again from
        // the leader.
        s.m_oLeft.m_pEntity->vSetAttribute("標題游標位置", 0);
        for (int i = 0; i < c.iRights; ++i) s.m_oLeft.vSendKey(KEY_CTRL | KEY_RIGHT);
        // DOWN moves from the first-N entry to the one over X lots, and ENTER takes it.
        m_pHost->vPost(KEY_DOWN);
        m_pHost->vPost(KEY_ENTER);
        s.iOnKey(KEY_CTRL | 'S');
        EXPECT_EQ(s.m_bSubtotalShown, c.bShown ? 1 : 0) << c.iRights;
        if (c.bShown) {
            EXPECT_EQ(cols[0].HeaderText, "2張累計") << c.iRights;
            EXPECT_EQ(cols[1].HeaderText, c.pszBuy) << c.iRights;
        }
    }
}

TEST_F(BrkOneStkScreenTest, StockStepsAndChoicesReload) {
    std::vector<T_CommodityLocator> vList;
    for (const char* psz : {"1101", "2330", "2603"}) {
        T_CommodityLocator t;
        ASSERT_GE(lFindCommodityByCode(psz, 4, t), 0);
        vList.push_back(t);
    }
    // The active list needs its room before the locators are set. Its order decides the stepping:
    // from 2330, page down leads to 2603 and page up leads back.
    ASSERT_TRUE(rScreenShuttle().rActive().bAlloc(10, 0));
    rScreenShuttle().rActive().vSetLocators(vList);
    ASSERT_EQ(rScreenShuttle().rActive().m_iCount, 3);
    auto p = pOpen();
    C_BrkOneStkScreen& s = *p;
    vStart(s);
    EXPECT_EQ(s.m_tData.m_sStockId, "2330");
    s.iOnKey(KEY_CTRL | KEY_PGDN);
    EXPECT_EQ(rScreenShuttle().m_CurStock.sGetCode(), "2603");
    EXPECT_EQ(s.m_tData.m_sStockId, "2603");
    EXPECT_EQ(s.m_tData.m_vRows.front(), "1020") << "sorted again";
    EXPECT_EQ(s.m_tHeader.tLeft.m_sText, "長榮");
    s.iOnKey(KEY_CTRL | KEY_PGUP);
    EXPECT_EQ(s.m_tData.m_sStockId, "2330");
    // "?" with a cancelled chooser keeps the stock; with a choice reloads.
    s.iOnKey('?');
    EXPECT_EQ(s.m_tData.m_sStockId, "2330");
    m_sChosen = "2603";
    s.iOnKey('/');
    EXPECT_EQ(s.m_tData.m_sStockId, "2603");
    // Both keys ran the chooser, including the time it was cancelled.
    EXPECT_EQ(m_iChooserRuns, 2);
}

TEST_F(BrkOneStkScreenTest, DateResetKeepsTheRangeWhenCancelled) {
    auto p = pOpen();
    C_BrkOneStkScreen& s = *p;
    vStart(s);
    m_bAcceptRange = false;
    EXPECT_EQ(s.iOnKey('!'), 0);
    EXPECT_EQ(m_nav.aiSelect[0], kOneDay0305);
    EXPECT_EQ(m_nav.aiSelect[1], kOneDay0306);
    // 4 lots are the 3 of the first day and the 1 of the second, so the old computation is still
    // in place after the refusal.
    EXPECT_EQ(s.m_tData.m_mBrokers.at("1020").dBuyLots, 4);
    m_bAcceptRange = true;
    EXPECT_EQ(s.iOnKey('!'), 0);
    EXPECT_EQ(m_nav.aiSelect[0], kOneDay0306);
    EXPECT_EQ(s.m_tData.m_mBrokers.at("1020").dBuyLots, 1) << "computed for the new range";
    EXPECT_EQ(s.m_tHeader.tRight.m_sText, "113-0306 至 113-0306");
    EXPECT_EQ(m_iRangeAsked, 2);
}

TEST_F(BrkOneStkScreenTest, JumpsAndTheLeavingKeys) {
    auto p = pOpen();
    C_BrkOneStkScreen& s = *p;
    vStart(s);
    // ENTER on the first row: that broker's chart over the rows' broker numbers.
    s.m_oLeft.m_pEntity->vSetAttribute("游標位置", 3);
    EXPECT_EQ(s.iOnKey(KEY_ENTER), 0);
    ASSERT_EQ(m_vScreens.size(), 1u);
    // Cursor position 3 counts from zero, so it is the fourth row, 1030. The chart takes the
    // broker code read as hexadecimal, 0x1030, and the 4 counts the brokers passed along, the
    // dealers' line included.
    EXPECT_EQ(m_vScreens[0], "broker:2330:" + std::to_string(0x1030) + ":4");
    // F10: the group editor, then the groups as saved.
    EXPECT_EQ(s.iOnKey(KEY_F10), 0);
    // Only the beginning is compared, which leaves open which chart broker is set when the group
    // editor opens.
    EXPECT_EQ(m_vScreens.back().rfind("iUserBrokerGroups:2330:", 0), 0u);
    EXPECT_EQ(s.iOnKey(KEY_F8), 0);
    EXPECT_EQ(m_vScreens.back(), "iTekDayMain:2330:-1");
    struct T_Case {
        int iKey, iCode;
    };
    // Either letter case works, and the result is the number returned to the caller. The letter a
    // has to stay last because it clears the stock and the dates, as checked below.
    for (const T_Case& c : {T_Case{'B', 213}, T_Case{'c', 214}, T_Case{'D', 215}, T_Case{'a', 212}})
        EXPECT_EQ(s.iOnKey(c.iKey), c.iCode) << c.iKey;
    EXPECT_FALSE(rScreenShuttle().m_CurStock.bIsValid()) << "A clears the stock";
    EXPECT_EQ(m_nav.aiSelect[0], 0);
}

TEST_F(BrkOneStkScreenTest, EntryEndsWith102WithoutStockOrData) {
    rScreenShuttle().m_CurStock = T_CommodityLocator{};
    EXPECT_EQ(N_BRKONESTK::iBrkOneStkMain(m_nav, 0), 102) << "chooser cancelled";
    EXPECT_EQ(m_iChooserRuns, 1);
    // A stock neither store knows: no rows at all.
    std::filesystem::remove(N_Platform::sNativePath("HIS\\MII\\MII.DB"));
    // The broker store has no row for 1101, and with MII.DB removed no dealers' line can be made
    // either, so the load fails. An MII.DB that merely opened would have been enough for a screen.
    m_sChosen = "1101";
    EXPECT_EQ(N_BRKONESTK::iBrkOneStkMain(m_nav, 0), 102);
    // The choice is kept although the screen did not open.
    EXPECT_EQ(rScreenShuttle().m_CurStock.sGetCode(), "1101");
}

TEST_F(BrkOneStkScreenTest, PrintLinesOfHalfScreenMode) {
    auto p = pOpen();
    C_BrkOneStkScreen& s = *p;
    vStart(s);
    const auto& rows = s.m_tData.m_vRows;
    // Has to exist before the print job starts, since its constructor installs it as the backend.
    C_OneStkPrintRecorder rec;
    // The printer is given the addresses of the screen's rows and records, so the screen must live
    // until the job is done.
    N_BRKONESTK::C_BRKONESTKPRN prn(&rows, &s.m_tData.m_mBrokers, &s.m_tData);
    for (const char* t : {"序", "券商名稱", "買張", "庫存金額"}) prn.vAddTitle(t);
    prn.vSetPrintInfo(kOneDay0305, kOneDay0306, 4, true, 20, "個股券商進出排行表", "台積電");
    vStartPrintJob();
    prn.vPrint();
    vEndPrintJob();
    const std::vector<std::string>& v = rec.m_vText;
    ASSERT_EQ(v.size(), 8u);
    EXPECT_EQ(v[1], " 序    券商名稱    買張    庫存金額│ 序    券商名稱    買張    庫存金額 ");
    // The last row on the right of the first line, the first on the right of the last.
    EXPECT_EQ(v[3].substr(v[3].find("│")), "│  4    土銀           0     -1000萬");
    EXPECT_EQ(v[6].substr(0, v[6].find("│")), "  4    土銀           0     -1000萬");
    int iTwice = 0;
    // Counts lines, not occurrences. The left side runs down the ranking and the right side up, so
    // with four rows 1030 stands on the last line and on the first. With an odd number the middle
    // row would meet itself on one line and count once.
    for (const std::string& l : v) iTwice += l.find("土銀") != std::string::npos;
    EXPECT_EQ(iTwice, 2) << "every row once on each side";
}

}  // namespace
