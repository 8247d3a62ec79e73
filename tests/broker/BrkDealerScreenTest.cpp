// Screen 214 on the headless surface over a small MII.DB: the entry and its
// range, the dealer's columns and cells in both modes, the sort that leaves
// "名稱" alone, TAB's re-sort and title start, the chart keys that post the
// other chart's key, ENTER with the ranked list, the mouse menu and double
// clicks, the keys that send no linkage, and the printed lines.
#include "BrokerFixture.h"
#include "support/GuiTestScreen.h"
#include "support/StatTableFixture.h"

#include "broker/BrkDealerScreen.h"
#include "display/DrawApi.h"
#include "foundation/KeyCode.h"
#include "display/LinePrinter.h"
#include "gui/Application.h"
#include "gui/GridViewEntity.h"
#include "history/BrokerDateText.h"
#include "history/MiiSchema.h"
#include "lists/Shuttle.h"
#include "platform/WinPath.h"
#include "shell/LinkTexts.h"
#include "shell/ScreenEntries.h"
#include "shell/SystemConfig.h"

#include <array>
#include <filesystem>
#include <tuple>

namespace {

using N_BRKDEALER::C_BrkDealerScreen;

// Installs itself as the print backend for as long as it lives, so a recorder has to exist before
// vStartPrintJob and outlive vEndPrintJob. The destructor leaves no backend rather than the
// previous one, so two recorders must not overlap; the print test scopes them to keep them apart.
class C_DealerPrintRecorder : public I_PrintBackend {
public:
    C_DealerPrintRecorder() { vSetPrintBackend(this); }
    ~C_DealerPrintRecorder() override { vSetPrintBackend(nullptr); }
    bool bStartJob(const std::string&) override { return true; }
    void vStartPage() override {}
    // Drops the coordinates and keeps one entry per text call, in drawing order. The print test
    // therefore checks text and sequence, not position.
    void vTextOut(int, int, const std::string& s) override { m_vText.push_back(s); }
    void vEndPage() override {}
    void vEndJob() override {}
    int iPageWidth() override { return 2480; }
    // Far taller than the eight lines printed here, so that a page break does not come into the
    // expected lines.
    int iPageHeight() override { return 100000; }
    int iResolution() override { return 300; }
    std::vector<std::string> m_vText;
};

// Worked out before any fixture runs, so lDateTextToDay cannot depend on the temporary root or the
// database made in SetUp.
const int32_t kDealerDay0304 = static_cast<int32_t>(lDateTextToDay("2024-03-04"));
const int32_t kDealerDay0305 = static_cast<int32_t>(lDateTextToDay("2024-03-05"));

// The rule character takes more than one byte, so std::string(n, ch) cannot build it; n counts
// characters, not bytes.
std::string sRule(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "─";
    return s;
}

// The hooks set in SetUp capture this fixture, and each screen is given the address of m_nav.
// Tests hold their screens in local pointers, so the screens die before the fixture members they
// refer to.
class BrkDealerScreenTest : public guitest::C_GuiScreenTest, protected C_TempRootFolder {
protected:
    void SetUp() override {
        C_GuiScreenTest::SetUp();
        // The root has to exist before vMii, which creates its folder and database beneath it.
        vMakeRoot();
        // Only 6488 has 1 in the first field. A screen opened by pOpen() lists the four stocks
        // with 0, although 6488 with 900 lots bought would otherwise lead the ranking.
        stattest::vInstallNames({{0, 1, "1101", "台泥"}, {0, 2, "2330", "台積電"}, {0, 3, "2603", "長榮"},
                                 {0, 4, "2881", "富邦金"}, {1, 5, "6488", "環球晶"}});
        // Shares the dealers bought and sold: 2330 2.7 lots bought, 2603
        // 1.5 sold net, 2881 half a lot sold net, 6488 (OTC) large; no two
        // stocks alike in a column the tests sort by.
        vMii({{"2024-03-04", "2330", 2000, 0},
              {"2024-03-05", "2330", 700, 0},
              {"2024-03-05", "2603", 300, 1800},
              {"2024-03-05", "2881", 200, 700},
              {"2024-03-05", "1101", 5000, 1000},
              {"2024-03-05", "6488", 900000, 0}});
        // Clears whatever an earlier test left in the shared hooks before this fixture sets its
        // own.
        N_BRKBRK::vResetBrkScreenEnv();
        // Logs screen name, current stock and chart broker at the moment of the call, so a value
        // the screen sets just for the call and restores afterwards is still seen.
        N_BRKBRK::rBrkScreenEnv().fnScreen = [this](const char* psz, int) {
            m_vScreens.push_back(std::string(psz) + ":" + rScreenShuttle().m_CurStock.sGetCode() + ":" +
                                 std::to_string(rScreenShuttle().m_iChartBrokerId));
            // With no answer queued a screen returns 101, the same result iRun gives on ESC.
            if (m_vAnswers.empty()) return 101;
            const int n = m_vAnswers.front();
            m_vAnswers.erase(m_vAnswers.begin());
            return n;
        };
        // Also logs the list type and cursor of the active list, which shows the order and place
        // handed to the chart; the vector of brokers is ignored.
        N_BRKBRK::rBrkScreenEnv().fnBrokerChart = [this](C_SHUTTLE& nav, const std::vector<int32_t>&) {
            m_vScreens.push_back("broker:" + nav.m_CurStock.sGetCode() + ":" + std::to_string(nav.m_iChartBrokerId) +
                                 ":list" + std::to_string(nav.rActive().m_iListType) + ":at" +
                                 std::to_string(nav.rActive().m_iCurIndex));
            return 101;
        };
        // Stands in for the range dialog. The limits and the proposed start and end are recorded
        // before s and e are overwritten, and a refusal leaves both as they came.
        N_BRKBRK::rBrkScreenEnv().fnDateRange = [this](int32_t a, int32_t b, int32_t& s, int32_t& e) {
            m_vRanges.push_back({a, b, s, e});
            if (!m_bAcceptRange) return false;
            s = m_iChosen[0];
            e = m_iChosen[1];
            return true;
        };
    }
    // Undoes SetUp with the base class last. The hooks go first because they hold a pointer to
    // this fixture.
    void TearDown() override {
        N_BRKBRK::vResetBrkScreenEnv();
        stattest::vDropNames();
        // This is a global that the linkage test switches on; clearing it here works even when
        // that test stops early.
        g_tConfig.bQuoControl = false;
        vRemoveRoot();
        C_GuiScreenTest::TearDown();
    }
    // Builds the database with a fixed span of 2024-03-04 to 2024-03-05 in DBInfo, whatever rows
    // are passed. The entry test relies on this: its one row is from 03-05, yet the dialog is
    // offered both days.
    void vMii(const std::vector<std::tuple<std::string, std::string, int, int>>& v) {
        const std::string sPath = N_Platform::sNativePath("HIS\\MII\\MII.DB");
        // sqlite3_open creates a missing file but not the folders above it.
        std::filesystem::create_directories(std::filesystem::path(sPath).parent_path());
        sqlite3* db = nullptr;
        // ASSERT returns from vMii only; the calling SetUp or test goes on.
        ASSERT_EQ(sqlite3_open(sPath.c_str(), &db), SQLITE_OK);
        std::string sql = std::string(N_MiiSchema::kCreateTable) + ";" + N_MiiSchema::kCreateInfo +
                          "; insert into DBInfo values(1,'2024-03-05','2024-03-04');";
        // Only the last two columns vary: shares bought and sold. The screen counts in lots of
        // 1000, so 2000 + 700 bought for 2330 over the two days gives 2.7 lots.
        for (const auto& [d, c, b, s] : v)
            sql += "insert into MII values('" + d + "','" + c + "',1,1,1,1," + std::to_string(b) + "," +
                   std::to_string(s) + ");";
        // sqlite3_exec stops at the first failing statement. EXPECT lets the close below still
        // run, where ASSERT would return with the database open.
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    // Puts the two-day range into the shuttle before bSetup gets it. EXPECT is used because ASSERT
    // does not compile in a function that returns a value.
    std::unique_ptr<C_BrkDealerScreen> pOpen(int iKind = 0) {
        m_nav.aiSelect[0] = kDealerDay0304;
        m_nav.aiSelect[1] = kDealerDay0305;
        auto p = std::make_unique<C_BrkDealerScreen>();
        EXPECT_TRUE(p->bSetup(&m_nav, iKind));
        return p;
    }
    // What iRun does before its loop: attach, focus, the start sort.
    static void vStart(C_BrkDealerScreen& s) {
        s.m_oApp.vAddControl(&s.m_oLeft);
        s.m_oApp.vAddControl(&s.m_oRight);
        s.m_oLeft.vSetFocus(true);
        // Leaves the order 1101 (4), 2330 (2.7), 2881 (-0.5), 2603 (-1.5), so 1101 is the left
        // grid's current stock in the chart test.
        s.iSortBy("差額");
    }
    // Keeps the column order, so the expectations check the sequence as well as the set of
    // bindings.
    static std::vector<std::string> vBindings(N_GUI::N_Controls::C_GridView& g) {
        std::vector<std::string> v;
        for (const auto& c : *g.pGetColumns()) v.push_back(c.DataBinding);
        return v;
    }
    // The next key in the screen's input queue, 0 when none waits.
    static int iQueuedKey() {
        // Takes the event out of the queue, so each call checks one posted key. An event of
        // another kind is consumed too and also reads as 0.
        N_GUI::T_GuiEvent ev = N_GUI::C_Application::vGetEvent();
        return ev.iKind == N_GUI::GUI_EVENT_KEY ? ev.iCode : 0;
    }
    // Answers "(no item)" for an unknown column, which keeps that case apart from a known column
    // with an empty cell. In the first case pColor is left alone.
    std::string sCell(N_GUI::N_Controls::C_GridView::I_Data& d, const char* pszItem, const char* pszStock,
                      int* pColor = nullptr) {
        N_GUI::N_Controls::C_GridView::I_Item* it = d.pFindItem(pszItem);
        if (!it) return "(no item)";
        N_GUI::N_Controls::T_CellInfo info;
        // A copy, because vGetCellInfo is handed a writable char pointer.
        std::string sRow = pszStock;
        it->vGetCellInfo(sRow.data(), &info, false);
        if (pColor) *pColor = info.iTextColor;
        return info.strData;
    }

    T_Shuttle m_nav;
    std::vector<std::string> m_vScreens;
    // Answers for fnScreen, used up from the front, one per call.
    std::vector<int> m_vAnswers;
    std::vector<std::array<int32_t, 4>> m_vRanges;
    bool m_bAcceptRange = true;
    // One day, narrower than the two days pOpen() sets, so a changed range shows in the figures:
    // 2330 drops from 2.7 to 0.7 lots bought.
    int32_t m_iChosen[2] = {kDealerDay0305, kDealerDay0305};
};

TEST_F(BrkDealerScreenTest, OpensOnTheDealersNetLotsWithTheDealersColumns) {
    auto p = pOpen();
    C_BrkDealerScreen& s = *p;
    // Posted before iRun, whose loop would otherwise wait for a key that nobody sends.
    m_pHost->vPost(KEY_ESC);
    EXPECT_EQ(s.iRun(), 101);
    EXPECT_EQ(s.m_tHeader.tLeft.m_sText, "自營商");
    EXPECT_TRUE(s.m_bHalfScreen);
    EXPECT_EQ(s.m_sSortColumn, "差額");
    // The listed market's four stocks, OTC 6488 left out; 1101 bought 4 net.
    EXPECT_EQ(s.m_tData.m_vRows, (std::vector<std::string>{"1101", "2330", "2881", "2603"}));
    EXPECT_EQ(vBindings(s.m_oLeft), (std::vector<std::string>{"買張", "賣張", "差額", "鎖定率"}));
    // The right grid runs from the bottom of the ranking, so its first row is the stock with the
    // lowest net.
    EXPECT_EQ(static_cast<const char*>(s.m_tRightRows.pGetRow(0)), std::string("2603"));
    // The grids show the dealer's cells, whichever adapter draws them.
    for (N_GUI::N_Controls::C_GridView::I_Data* d : {&s.m_tLeftRows, &s.m_tRightRows}) {
        int iColor = 0;
        EXPECT_EQ(sCell(*d, "買張", "2330"), "2");
        // Net lots are cut toward zero: -1.5 shows -1 in colour 11, while -0.5 shows 0 in colour
        // 15. The colour goes with the number shown, not with the sign of the exact net.
        EXPECT_EQ(sCell(*d, "差額", "2603", &iColor), "-1");
        EXPECT_EQ(iColor, 11);
        EXPECT_EQ(sCell(*d, "差額", "2881", &iColor), "0");
        EXPECT_EQ(iColor, 15);
        // An empty text, not "(no item)": the item is found, but it has nothing to show for the
        // dealer.
        EXPECT_EQ(sCell(*d, "買均", "2330"), "");
    }
    s.iOnKey(KEY_TAB);
    EXPECT_EQ(vBindings(s.m_oLeft), (std::vector<std::string>{"買張", "賣張", "差額", "鎖定率", "股本", "股數", "幣別"}));
}

TEST_F(BrkDealerScreenTest, TheEntryNeedsMiiDbAndAsksForItsWholeSpan) {
    // Takes away the database SetUp wrote. The later vMii call then creates its tables in a new
    // file.
    std::filesystem::remove(N_Platform::sNativePath("HIS\\MII\\MII.DB"));
    T_Shuttle nav;
    EXPECT_EQ(N_BRKDEALER::iBrkDealerMain(nav, 0), 102);
    EXPECT_TRUE(m_vRanges.empty()) << "no dialog without the store";
    vMii({{"2024-03-05", "2330", 1000, 0}});
    m_bAcceptRange = false;
    EXPECT_EQ(N_BRKDEALER::iBrkDealerMain(nav, 0), 102) << "a cancelled range";
    ASSERT_EQ(m_vRanges.size(), 1u);
    // The limits and the proposed range are both the whole span.
    EXPECT_EQ(m_vRanges[0], (std::array<int32_t, 4>{kDealerDay0304, kDealerDay0305, kDealerDay0304, kDealerDay0305}));
    m_bAcceptRange = true;
    // Must exist before the entry runs in order to catch its line. That line counts four listed
    // stocks but one with trades, since the new database holds only 2330 on 03-05.
    C_TraceCapture trace;
    m_pHost->vPost(KEY_ESC);
    EXPECT_EQ(N_BRKDEALER::iBrkDealerMain(nav, 0), 101);
    EXPECT_TRUE(trace.bHasLineStarting("[自營商選股排行] 2024-03-05~2024-03-05 筆數4 有進出1"));
    EXPECT_FALSE(C_BrkDealerScreen().bSetup(nullptr, 0));
}

TEST_F(BrkDealerScreenTest, ASortOnTheNameChangesNothing) {
    auto p = pOpen();
    C_BrkDealerScreen& s = *p;
    vStart(s);
    s.iSortBy("買張");
    const std::vector<std::string> v = s.m_tData.m_vRows;
    // Cleared by hand, so the 1 expected below can only come from the sort on the name.
    s.m_bResort = 0;
    s.iSortBy("名稱");
    EXPECT_EQ(s.m_tData.m_vRows, v);
    EXPECT_EQ(s.m_sSortColumn, "買張");
    EXPECT_EQ(s.m_tData.m_bSorted, 1);
    EXPECT_EQ(s.m_bResort, 1);
    s.iSortBy("買張");   // repeated: the mark goes
    EXPECT_EQ(s.m_tData.m_bSorted, 0);
    // The 0 left by the repeated sort does not carry over to a new column: 2603 with 1.8 lots sold
    // comes first, ahead of 1101 with 1.
    s.iSortBy("賣張");
    EXPECT_EQ(s.m_tData.m_vRows.front(), "2603");
}

TEST_F(BrkDealerScreenTest, TabKeepsTheTradeUnitAndCurrencySortsAndMapsTheTitleStart) {
    auto p = pOpen();
    C_BrkDealerScreen& s = *p;
    vStart(s);
    struct T_Case {
        int iStart, iResult;
    };
    // Half-screen (before the switch): 1-3 kept, others 0, nothing set.
    for (const T_Case& c : {T_Case{1, 1}, T_Case{3, 3}, T_Case{0, 0}, T_Case{4, 0}}) {
        s.m_oLeft.m_pEntity->vSetAttribute("標題起始欄位", c.iStart);
        // 2 is none of the expected results, so a write to the right grid would be noticed.
        s.m_oRight.m_pEntity->vSetAttribute("標題起始欄位", 2);
        EXPECT_EQ(s.iSwapTitleStart(s.m_oLeft, s.m_oRight), c.iResult) << c.iStart;
        EXPECT_EQ(s.m_oRight.m_pEntity->iGetAttribute("標題起始欄位"), 2);
    }
    s.iOnKey(KEY_TAB);
    ASSERT_FALSE(s.m_bHalfScreen);
    // Full screen: 0-3 kept, others 0, set on both grids.
    for (const T_Case& c : {T_Case{0, 0}, T_Case{3, 3}, T_Case{4, 0}, T_Case{6, 0}}) {
        s.m_oLeft.m_pEntity->vSetAttribute("標題起始欄位", c.iStart);
        EXPECT_EQ(s.iSwapTitleStart(s.m_oLeft, s.m_oRight), c.iResult) << c.iStart;
        EXPECT_EQ(s.m_oRight.m_pEntity->iGetAttribute("標題起始欄位"), c.iResult);
    }
    // The title cursor counts in the dealer's seven full-screen columns.
    s.m_oLeft.m_pEntity->vSetAttribute("標題起始欄位", 0);
    // The currency is the seventh column and the title starts at 0, so the cursor position is 7.
    s.iSortBy("幣別");
    s.vSyncTitleCursor();
    EXPECT_EQ(s.m_oLeft.m_pEntity->iGetAttribute("標題游標位置"), 7);
    s.m_oLeft.m_pEntity->vSetAttribute("標題起始欄位", 3);
    s.iSortBy("買張");
    s.vSyncTitleCursor();
    EXPECT_EQ(s.m_oLeft.m_pEntity->iGetAttribute("標題游標位置"), 5);   // 1 - 3 + 7
    struct T_Back {
        const char* pszSort;
        const char* pszAfter;
    };
    // The share capital falls back to the net on leaving full screen. The trade unit and the
    // currency stay as sort column although the half screen has no such column.
    for (const T_Back& b : {T_Back{"股本", "差額"}, T_Back{"股數", "股數"}, T_Back{"幣別", "幣別"},
                            T_Back{"賣張", "賣張"}}) {
        // Each round ends in half screen, so from the second round on TAB first goes back to full
        // screen, where all the sort columns exist.
        if (s.m_bHalfScreen) s.iOnKey(KEY_TAB);
        s.iSortBy(b.pszSort);
        s.iOnKey(KEY_TAB);
        EXPECT_TRUE(s.m_bHalfScreen);
        EXPECT_EQ(s.m_sSortColumn, b.pszAfter) << b.pszSort;
        EXPECT_EQ(s.m_tData.m_bSorted, 1) << b.pszSort;
    }
}

TEST_F(BrkDealerScreenTest, AChartAskingForTheOtherChartPostsItsKey) {
    auto p = pOpen();
    C_BrkDealerScreen& s = *p;
    vStart(s);
    struct T_Case {
        int iKey, iAnswer;
        const char* pszScreen;
        int iPosted;
    };
    // 173 means F9 only when the day chart answers it, and 172 means F8 only from the minute
    // chart. The last case shows that 173 from the minute chart itself posts nothing.
    const T_Case kCases[] = {
        {KEY_F8, 173, "iTekDayMain", KEY_F9},
        {KEY_F9, 172, "iTekMin5Main", KEY_F8},
        {KEY_F8, 101, "iTekDayMain", 0},
        {KEY_F9, 173, "iTekMin5Main", 0},
    };
    for (const T_Case& c : kCases) {
        m_vScreens.clear();
        // Any value other than -1 would do: the chart must see -1 during the call, and 77 must be
        // back afterwards.
        rScreenShuttle().m_iChartBrokerId = 77;
        // One answer per round. A second screen call would get 101 and add an entry to m_vScreens.
        m_vAnswers = {c.iAnswer};
        EXPECT_EQ(s.iOnKey(c.iKey), 0) << c.pszScreen;
        EXPECT_EQ(m_vScreens, (std::vector<std::string>{std::string(c.pszScreen) + ":1101:-1"}));
        EXPECT_EQ(rScreenShuttle().m_iChartBrokerId, 77) << "restored before the key is posted";
        EXPECT_EQ(iQueuedKey(), c.iPosted) << c.pszScreen << " answering " << c.iAnswer;
    }
    // An answer that asks for neither chart nor a plain return is handed on as iOnKey's own
    // result.
    m_vAnswers = {144};
    EXPECT_EQ(s.iOnKey(KEY_F8), 144);
}

TEST_F(BrkDealerScreenTest, EnterOpensTheDealersChartWithTheRankedList) {
    auto p = pOpen();
    C_BrkDealerScreen& s = *p;
    vStart(s);
    s.m_oRight.vSetFocus(true);
    s.m_oRight.m_pEntity->vSetAttribute("游標位置", 1);   // 2881, third of the ranking
    // The logged position is 1, the cursor row in the right grid, while 2881 has index 2 in the
    // full ranking. The list therefore goes over in the order of the grid with the focus.
    EXPECT_EQ(s.iOnKey(KEY_ENTER), 0);
    // Broker 999 read as hexadecimal; the list is the focused grid's order.
    EXPECT_EQ(m_vScreens, (std::vector<std::string>{"broker:2881:2457:list7:at1"}));
}

TEST_F(BrkDealerScreenTest, TheRightButtonOffersTwoItemsAndDoubleClicksActBetweenHeaderAndFoot) {
    auto p = pOpen();
    C_BrkDealerScreen& s = *p;
    vStart(s);
    struct T_Menu {
        std::vector<int> vKeys;
        int iPosted;
    };
    for (const T_Menu& m : {T_Menu{{KEY_DOWN, KEY_ENTER}, KEY_ESC}, T_Menu{{KEY_DOWN, KEY_DOWN, KEY_ENTER}, KEY_F1},
                            T_Menu{{KEY_ESC}, 0}}) {
        // Posted before the click, because the menu reads these keys while iOnMouse runs. The
        // queue is then empty but for the key the chosen item posts.
        for (int k : m.vKeys) m_pHost->vPost(k);
        EXPECT_EQ(s.iOnMouse(MOUSE_RBUTTON_DOWN, 300, 300), 0);
        EXPECT_EQ(iQueuedKey(), m.iPosted) << m.vKeys.size();
    }
    const int f = s.m_iFontSize, H = iGetScreenHeight();
    const int yBody = s.m_oLeft.m_iY + s.m_oLeft.m_iHeight / 2;
    // Looks for the header by hit test from the grid's top, which avoids assuming its height.
    int yHead = s.m_oLeft.m_iY;
    while (yHead < yBody && s.m_oLeft.iHitTest(100, yHead) != 1) ++yHead;
    // If the scan reached the middle of the grid, the header click below would be a body click.
    ASSERT_LT(yHead, yBody) << "no header row";
    struct T_Click {
        int y;
        size_t nCharts;
        int iPosted;
    };
    // The bands at the top and bottom are one font size high and include their edges: f and H - f
    // do nothing. The body opens one chart, and the header only posts SPACE.
    for (const T_Click& c : {T_Click{f / 2, 0, 0}, T_Click{f, 0, 0}, T_Click{H - f, 0, 0}, T_Click{H - 2, 0, 0},
                             T_Click{yBody, 1, 0}, T_Click{yHead, 0, KEY_SPACE}}) {
        m_vScreens.clear();
        EXPECT_EQ(s.iOnMouse(MOUSE_LBUTTON_DBLCLK, 100, c.y), 0);
        EXPECT_EQ(m_vScreens.size(), c.nCharts) << "y " << c.y;
        EXPECT_EQ(iQueuedKey(), c.iPosted) << "y " << c.y;
    }
}

TEST_F(BrkDealerScreenTest, PageKeysSendNoLinkageAndADateResetKeepsTheDealerHeader) {
    auto p = pOpen();
    C_BrkDealerScreen& s = *p;
    vStart(s);
    // Linkage has to be on, or the silent keys below would prove nothing; KEY_DOWN at the end
    // shows that it does work.
    g_tConfig.bQuoControl = true;
    // The casts give the braced list a single element type, which the range-for has to deduce.
    for (int k : {static_cast<int>(KEY_PGUP), static_cast<int>(KEY_PGDN), KEY_SHIFT | KEY_UP, KEY_SHIFT | KEY_DOWN,
                  KEY_CTRL | KEY_END, KEY_CTRL | KEY_HOME}) {
        // A marker set before each key, so any linkage sent replaces it.
        N_Shell::vSetLastLinkText(N_Shell::kLinkTick, 0, "none");
        EXPECT_EQ(s.iOnKey(k), 0);
        EXPECT_EQ(N_Shell::sLastLinkText(N_Shell::kLinkTick, 0), "none") << k;
    }
    s.iOnKey(KEY_DOWN);   // the frame's cursor keys still link
    EXPECT_NE(N_Shell::sLastLinkText(N_Shell::kLinkTick, 0), "none");
    // Runs the range hook, which answers 03-05 alone; only the 700 shares of that day then remain
    // for 2330.
    EXPECT_EQ(s.iOnKey('!'), 0);
    EXPECT_EQ(s.m_tHeader.tLeft.m_sText, "自營商");
    EXPECT_EQ(s.m_tHeader.tRight.m_sText, N_BRKBRK::sBrkDateText(kDealerDay0305, kDealerDay0305));
    EXPECT_DOUBLE_EQ(s.m_rDealer.pRecord("2330")->dBuyLots, 0.7);
    EXPECT_EQ(s.m_tData.m_vRows.size(), 4u);
}

TEST_F(BrkDealerScreenTest, PrintRoundsLotsTheScreenCutsAndRulesHaveTwentySixAfterTheJunction) {
    auto p = pOpen();
    C_BrkDealerScreen& s = *p;
    vStart(s);
    s.iSortBy("買張");   // 1101 5, 2330 2.7, 2603 0.3, 2881 0.2
    const std::string r25 = sRule(25), r26 = sRule(26);
    for (bool bHalf : {true, false}) {
        // Created anew in each round and gone before the next one installs itself.
        C_DealerPrintRecorder rec;
        // Works on pointers to the screen's own rows, records and names, so it prints the current
        // sort and must not outlive the screen.
        N_BRKDEALER::C_BrkDLRPrn prn(&s.m_tData.m_vRows, &s.m_tData.m_mStocks, &s.m_tStocks.mNames);
        for (const char* t : {"序", "買張", "差額"}) prn.vAddTitle(t);
        prn.vSetPrintInfo(kDealerDay0304, kDealerDay0305, 4, bHalf, "券商選股排行表", "自營商");
        vStartPrintJob();
        prn.vPrint();
        vEndPrintJob();
        const std::vector<std::string>& v = rec.m_vText;
        // ASSERT, because the indexes up to 7 below need all eight lines.
        ASSERT_EQ(v.size(), 8u);
        if (bHalf) {
            EXPECT_EQ(v[0], " " + r25 + "┬" + r26);
            EXPECT_EQ(v[2], " " + r25 + "┼" + r26);
            // The second row pairs rank 2 from the top with rank 3, the second from the end. Lots
            // are rounded: 2.7 prints 3, 0.3 prints 0 and -1.5 prints -2.
            EXPECT_EQ(v[4], "  2      3      3 │  3      0     -2");
            EXPECT_EQ(v[7], " " + r25 + "┴" + r26);
        } else {
            EXPECT_EQ(v[3], "  1      5      4");
            EXPECT_EQ(v[4], "  2      3      3");   // 2.7 bought shows 2 and prints 3
            EXPECT_EQ(v[5], "  3      0     -2");   // -1.5 shows -1 and prints -2
            EXPECT_EQ(v[6], "  4      0      0");
        }
    }
    // Net lots of seven digits fill "%7.0f" without the frame's leading blank.
    s.m_tData.m_mStocks["1101"].dNetLots = -123456.7;
    C_DealerPrintRecorder rec;
    N_BRKDEALER::C_BrkDLRPrn prn(&s.m_tData.m_vRows, &s.m_tData.m_mStocks, &s.m_tStocks.mNames);
    prn.vAddTitle("差額");
    EXPECT_EQ(prn.sRowPieces("1101", 1), "-123457");
}

}  // namespace
