// Screen 215 on the headless surface: the two mirrored grids in both
// focus states, the start sort, TAB, the cursor keys, the jumps with the
// left grid's cursor for C_F5, the date reset, the picker, the date range,
// the print lines and two screens of different markets at once.
#include "BrokerFixture.h"
#include "support/GuiTestScreen.h"
#include "support/StatTableFixture.h"

#include "broker/BrkStkPrint.h"
#include "broker/BrkStkScreen.h"
#include "broker/BrokerGroups.h"
#include "foundation/KeyCode.h"
#include "display/LinePrinter.h"
#include "foundation/ScreenSetting.h"
#include "gui/GridViewEntity.h"
#include "history/BrokerDateText.h"
#include "lists/Shuttle.h"
#include "shell/LinkTexts.h"
#include "shell/ScreenEntries.h"
#include "shell/SystemConfig.h"

namespace {

using N_BRKBRK::C_BrkStkScreen;

// Collects the text of printed lines in call order and drops their positions. It installs itself
// as the print backend for its own lifetime, so it must exist before vStartPrintJob and outlive
// vEndPrintJob, and two recorders must not overlap.
class C_PrintRecorder : public I_PrintBackend {
public:
    C_PrintRecorder() { vSetPrintBackend(this); }
    ~C_PrintRecorder() override { vSetPrintBackend(nullptr); }
    bool bStartJob(const std::string&) override { return true; }
    void vStartPage() override {}
    void vTextOut(int, int, const std::string& s) override { m_vText.push_back(s); }
    void vEndPage() override {}
    void vEndJob() override {}
    int iPageWidth() override { return 2480; }
    // Far taller than the few lines printed here, so that a page change does not come between them
    // and the indexes into m_vText stay fixed.
    int iPageHeight() override { return 100000; }
    int iResolution() override { return 300; }
    std::vector<std::string> m_vText;
};

// Set during static initialisation, before a fixture exists, so the conversion must not depend on
// the temporary root folder.
const int32_t kDay0305 = static_cast<int32_t>(lDateTextToDay("2024-03-05"));
const int32_t kDay0306 = static_cast<int32_t>(lDateTextToDay("2024-03-06"));

// Builds two small broker day files in a temporary root, converts them with the real converter and
// opens the screen on the result. Calls that would leave the screen go to hooks which record their
// arguments and return scripted answers, so a test can check both where a key leads and how the
// screen reacts to the result.
class BrkStkScreenTest : public guitest::C_GuiScreenTest, protected C_TempRootFolder {
protected:
    void SetUp() override {
        C_GuiScreenTest::SetUp();
        vMakeRoot();
        // The converter's hooks are global. They are saved here and put back in TearDown. The
        // replacements keep each stock, poll nothing and hold the clock at 0.
        m_tSavedConvert = rBrokerConvertEnv();
        rBrokerConvertEnv().fnSkipStock = [](const std::string&) { return false; };
        rBrokerConvertEnv().fnPollScreen = [] {};
        rBrokerConvertEnv().fnNowSeconds = [] { return int64_t(0); };
        // The first field is the market: four stocks in market 0, two in market 1. Tests count on
        // this, as a screen shows one row per stock of its market, traded or not.
        stattest::vInstallNames({{0, 1, "1101", "台泥"}, {0, 2, "2330", "台積電"}, {0, 3, "2603", "長榮"},
                                 {0, 4, "2881", "富邦金"}, {1, 5, "6488", "環球晶"}, {1, 6, "8069", "元太"}});
        const std::vector<T_WpbRow> kBrokers = {{"1020", "合庫", "1", "1", "2", "1", "1"},
                                                {"9A00", "模擬券商9A00", "1", "1", "2", "1", "1"}};
        // Each row is stock, broker, shares bought, shares sold, amount bought, amount sold. With
        // the second file, broker 1020 buys 3000 + 1000 shares of 2330 and sells 1000: 4 lots
        // against 1, net 3. Stock 2603 has net -2. Stock 1101 is traded by 9A00 alone, so it shows
        // 0 for broker 1020.
        vWrite("20240305.BK0", sBk0Bytes("20240305", kBrokers,
                                         {{"2330", "1020", "3000", "1000", "1500000", "480000"},
                                          {"2603", "1020", "0", "2000", "0", "200000"},
                                          {"6488", "1020", "5000", "0", "2500000", "0"},
                                          {"1101", "9A00", "1000", "0", "40000", "0"}}));
        vWrite("20240306.BK0", sBk0Bytes("20240306", kBrokers, {{"2330", "1020", "1000", "0", "510000", "0"}}));
        ASSERT_TRUE(bConvertBrokerFile("20240305.BK0"));
        ASSERT_TRUE(bConvertBrokerFile("20240306.BK0"));
        // Comes after both conversions, so that the first and last day are taken with both files
        // in place.
        vSetBeginDayEndDay();
        // Starts from the defaults, then replaces three hooks. The lambdas capture this, which is
        // why TearDown resets the environment before the fixture goes away.
        N_BRKBRK::vResetBrkScreenEnv();
        N_BRKBRK::rBrkScreenEnv().fnScreen = [this](const char* psz, int iCode) {
            // One entry reads name:stock:broker number, taken from the shared shuttle at the
            // moment of the call. This shows what the screen had put there, even if it restores
            // the value afterwards.
            m_vScreens.push_back(std::string(psz) + ":" + rScreenShuttle().m_CurStock.sGetCode() + ":" +
                                 std::to_string(rScreenShuttle().m_iChartBrokerId));
            if (m_vAnswers.empty()) return iCode == 172 || iCode == 173 ? 101 : 101;
            const int n = m_vAnswers.front();
            m_vAnswers.erase(m_vAnswers.begin());
            return n;
        };
        N_BRKBRK::rBrkScreenEnv().fnBrokerChart = [this](C_SHUTTLE& nav, const std::vector<int32_t>& v) {
            m_vScreens.push_back("broker:" + nav.m_CurStock.sGetCode() + ":" + std::to_string(nav.m_iChartBrokerId) +
                                 ":" + std::to_string(v.size()));
            return 101;
        };
        N_BRKBRK::rBrkScreenEnv().fnDateRange = [this](int32_t a, int32_t b, int32_t& s, int32_t& e) {
            // Recorded before an answer is written, so s and e are still the start and end
            // proposed by the caller. On refusal they stay as they were.
            m_vRanges.push_back({a, b, s, e});
            if (!m_bAcceptRange) return false;
            s = m_iChosen[0];
            e = m_iChosen[1];
            return true;
        };
    }
    void TearDown() override {
        N_BRKBRK::vResetBrkScreenEnv();
        stattest::vDropNames();
        rBrokerConvertEnv() = m_tSavedConvert;
        g_tConfig.bQuoControl = false;
        vRemoveRoot();
        C_GuiScreenTest::TearDown();
    }
    // The screen keeps working on m_nav through the pointer, and a date reset writes into it. Two
    // screens opened in one test therefore share one date range. The broker code is the part of
    // pszPick before the blank.
    std::unique_ptr<C_BrkStkScreen> pOpen(int iKind = 0, const char* pszPick = "1020 合庫") {
        m_nav.aiSelect[0] = kDay0305;
        m_nav.aiSelect[1] = kDay0306;
        auto p = std::make_unique<C_BrkStkScreen>();
        EXPECT_TRUE(p->bSetup(&m_nav, pszPick, kDay0305, kDay0306, iKind));
        return p;
    }
    // What iRun does before its loop: attach, focus, the start sort.
    static void vStart(C_BrkStkScreen& s) {
        // Lets a test call iOnKey and the other methods directly, without the blocking loop. Focus
        // is set because cursor placement and several keys depend on which grid has it. The sort
        // gives the row order the tests rely on: 2330 first with net 3, 2603 last with net -2.
        s.m_oApp.vAddControl(&s.m_oLeft);
        s.m_oApp.vAddControl(&s.m_oRight);
        s.m_oLeft.vSetFocus(true);
        s.iSortBy("差額");
    }
    static int32_t iCursor(N_GUI::N_Controls::C_GridView& g) { return g.m_pEntity->iGetAttribute("游標位置"); }
    // Lists the scrolling columns. The name column is the separate leader column and does not
    // appear here.
    static std::vector<std::string> vBindings(N_GUI::N_Controls::C_GridView& g) {
        std::vector<std::string> v;
        for (const auto& c : *g.pGetColumns()) v.push_back(c.DataBinding);
        return v;
    }

    T_Shuttle m_nav;
    T_BrokerConvertEnv m_tSavedConvert;
    std::vector<std::string> m_vScreens;
    // Results for the screen hook, used up from the front, one per call. Once empty, the hook
    // answers 101.
    std::vector<int> m_vAnswers;
    // First day, last day, proposed start and proposed end of each date dialog asked for.
    std::vector<std::array<int32_t, 4>> m_vRanges;
    bool m_bAcceptRange = true;
    int32_t m_iChosen[2] = {0, 0};
};

TEST_F(BrkStkScreenTest, StartsInHalfScreenSortedByNetLotsWithTheRightGridReversed) {
    auto p = pOpen();
    C_BrkStkScreen& s = *p;
    // iRun blocks until a key ends it, so the ESC has to be queued first.
    m_pHost->vPost(KEY_ESC);
    EXPECT_EQ(s.iRun(), 101);
    EXPECT_TRUE(s.m_bHalfScreen);
    EXPECT_EQ(s.m_sSortColumn, "差額");
    ASSERT_EQ(s.m_tData.m_vRows.size(), 4u);
    EXPECT_EQ(s.m_tData.m_vRows.front(), "2330");
    EXPECT_EQ(s.m_tData.m_vRows.back(), "2603");
    EXPECT_EQ(vBindings(s.m_oLeft), (std::vector<std::string>{"買張", "賣張", "差額", "鎖定率"}));
    EXPECT_EQ(vBindings(s.m_oRight), vBindings(s.m_oLeft));
    // The right grid's first row is the ranking's last.
    EXPECT_EQ(static_cast<const char*>(s.m_tRightRows.pGetRow(0)), std::string("2603"));
    // A row pointer is the text of the stock code itself, hence the cast. The std::string on the
    // other side makes the comparison one of contents, not of addresses.
    EXPECT_EQ(static_cast<const char*>(s.m_tLeftRows.pGetRow(0)), std::string("2330"));
    // Three C_RIGHT put the title cursor on "差額" (position 3).
    EXPECT_EQ(s.m_oLeft.m_pEntity->iGetAttribute("標題游標位置"), 3);
    // The font size is stored on leaving.
    EXPECT_EQ(iGetBrkQuoteFontSize(), s.m_iFontSize);
}

TEST_F(BrkStkScreenTest, LeaderColumnFollowsTheResolutionClass) {
    struct T_Case {
        const char* pszMonitor;
        const char* pszHeader;
        int iWidth;
    };
    for (const T_Case& c : {T_Case{"1280x1024", "     股            名", 22}, T_Case{"1024x768", "     股  名", 12}}) {
        // The screen is replaced before pOpen because the leader column is fixed during setup. The
        // previous p is already destroyed at the end of its loop pass.
        vDropScreen();
        vMakeScreen(c.pszMonitor, true);
        auto p = pOpen();
        const N_GUI::N_Controls::T_GridColumn& l = p->m_oLeft.m_pEntity->m_tLeaderColumn;
        EXPECT_EQ(l.HeaderText, c.pszHeader) << c.pszMonitor;
        EXPECT_EQ(l.WidthByAsciiNumber, c.iWidth) << c.pszMonitor;
        EXPECT_EQ(l.DataBinding, "名稱");
    }
}

TEST_F(BrkStkScreenTest, RepeatedSortOnTheSameColumnClearsTheMarkThenSortsAgain) {
    auto p = pOpen();
    vStart(*p);
    const std::vector<std::string> v = p->m_tData.m_vRows;
    EXPECT_EQ(p->m_tData.m_bSorted, 1);
    // The column is already the sorted one, so this call just takes the mark away. The next call
    // sorts again and must give the same first and last row as before.
    p->iSortBy("差額");
    EXPECT_EQ(p->m_tData.m_bSorted, 0);
    p->iSortBy("差額");
    EXPECT_EQ(p->m_tData.m_bSorted, 1);
    EXPECT_EQ(p->m_tData.m_vRows.front(), v.front());
    EXPECT_EQ(p->m_tData.m_vRows.back(), v.back());
    p->iSortBy("賣張");
    // A different column sorts at once, largest first: 2603 has 2 lots sold, 2330 has 1.
    EXPECT_EQ(p->m_tData.m_vRows.front(), "2603");
}

TEST_F(BrkStkScreenTest, TabSwitchesColumnSetsAndMapsTheTitleStart) {
    auto p = pOpen();
    C_BrkStkScreen& s = *p;
    vStart(s);
    struct T_Case {
        int iStart, iFull;
    };
    // Half to full: 1->2, 2->4, 3->7, others 0; nothing set.
    for (const T_Case& c : {T_Case{1, 2}, T_Case{2, 4}, T_Case{3, 7}, T_Case{0, 0}, T_Case{4, 0}}) {
        s.m_oLeft.m_pEntity->vSetAttribute("標題起始欄位", c.iStart);
        // iSwapTitleStart works from the current mode and does not change it, so the cases can run
        // one after another before TAB is pressed. Position 3 is the net column in half mode and
        // maps to 7 in full mode.
        EXPECT_EQ(s.iSwapTitleStart(s.m_oLeft, s.m_oRight), c.iFull) << c.iStart;
    }
    s.iOnKey(KEY_TAB);
    EXPECT_FALSE(s.m_bHalfScreen);
    EXPECT_EQ(vBindings(s.m_oLeft).size(), 11u);
    EXPECT_EQ(vBindings(s.m_oLeft)[10], "幣別");
    // Full to half: 2->1, 4->2, 7->3, others 0, set on both grids.
    for (const T_Case& c : {T_Case{1, 2}, T_Case{2, 4}, T_Case{3, 7}, T_Case{0, 0}, T_Case{0, 5}}) {
        s.m_oLeft.m_pEntity->vSetAttribute("標題起始欄位", c.iFull);
        EXPECT_EQ(s.iSwapTitleStart(s.m_oLeft, s.m_oRight), c.iStart) << c.iFull;
        EXPECT_EQ(s.m_oRight.m_pEntity->iGetAttribute("標題起始欄位"), c.iStart);
    }
    struct T_Back {
        const char* pszSort;
        const char* pszAfter;
    };
    // Going back to half mode, a sort on one of the first five columns falls back to the net
    // column, as half mode does not show them. The last three keep their sort, even though the
    // share count and currency are not among the four half-mode columns either.
    for (const T_Back& b : {T_Back{"買均", "差額"}, T_Back{"賣均", "差額"}, T_Back{"庫存成本", "差額"},
                            T_Back{"庫存金額", "差額"}, T_Back{"股本", "差額"}, T_Back{"股數", "股數"},
                            T_Back{"幣別", "幣別"}, T_Back{"賣張", "賣張"}}) {
        // Each case ends in half mode, so the next one first goes back to full. No case sorts by
        // the column already in force, which would clear the mark instead of sorting.
        if (s.m_bHalfScreen) s.iOnKey(KEY_TAB);
        s.iSortBy(b.pszSort);
        s.iOnKey(KEY_TAB);
        EXPECT_TRUE(s.m_bHalfScreen);
        EXPECT_EQ(s.m_sSortColumn, b.pszAfter) << b.pszSort;
        EXPECT_EQ(s.m_tData.m_bSorted, 1) << b.pszSort;
    }
}

TEST_F(BrkStkScreenTest, PlacingTheCursorOnAStockDependsOnTheFocusedGrid) {
    auto p = pOpen();
    C_BrkStkScreen& s = *p;
    vStart(s);
    const int32_t n = s.m_tData.iGetRowCount();
    s.vPlaceCursorOn("2603");   // index 3
    EXPECT_EQ(iCursor(s.m_oLeft), 3);
    EXPECT_EQ(iCursor(s.m_oRight), 3);
    s.m_oRight.vSetFocus(true);
    ASSERT_TRUE(s.bRightFocused());
    s.vPlaceCursorOn("2603");
    // The right grid runs backwards, so index i of the ranking is its row n - i - 1. With four
    // rows, index 3 becomes row 0. Both grids get the row counted for the focused one.
    EXPECT_EQ(iCursor(s.m_oLeft), n - 3 - 1);
    EXPECT_EQ(iCursor(s.m_oRight), n - 3 - 1);
    EXPECT_EQ(s.sCursorStock(s.m_oRight), "2603");
    s.vPlaceCursorOn("9999");   // not among the rows: nothing moves
    // Still the 0 that the mirrored placement of 2603 left there: 4 - 3 - 1.
    EXPECT_EQ(iCursor(s.m_oLeft), 0);
}

TEST_F(BrkStkScreenTest, CursorKeysFirstPutANegativeCursorOnTheLastRow) {
    auto p = pOpen();
    C_BrkStkScreen& s = *p;
    vStart(s);
    s.m_oLeft.m_pEntity->vSetAttribute("游標位置", 2);
    // Written straight into the state, past vSetAttribute, to bring about a cursor of -1 in both
    // grids. HOME must then leave each on a row from 0 up.
    s.m_oLeft.m_pEntity->m_tState.iCursor = -1;
    s.m_oRight.m_pEntity->m_tState.iCursor = -1;
    s.iOnKey(KEY_HOME);
    EXPECT_GE(iCursor(s.m_oLeft), 0);
    EXPECT_GE(iCursor(s.m_oRight), 0);
}

TEST_F(BrkStkScreenTest, PriceVolumeTableUsesTheLeftGridsCursorInEitherFocus) {
    auto p = pOpen();
    C_BrkStkScreen& s = *p;
    vStart(s);
    for (bool bRight : {false, true}) {
        m_vScreens.clear();
        (bRight ? s.m_oRight : s.m_oLeft).vSetFocus(true);
        // Row 0 is 2330 on the left and 2603 on the right. Seeing 2330 with the right grid focused
        // as well proves that the left cursor decides.
        s.m_oLeft.m_pEntity->vSetAttribute("游標位置", 0);
        s.m_oRight.m_pEntity->vSetAttribute("游標位置", 0);
        EXPECT_EQ(s.iOnKey(KEY_CTRL | KEY_F5), 0);
        EXPECT_EQ(m_vScreens, (std::vector<std::string>{"iPQScreenMain:2330:-1"})) << bRight;
    }
}

TEST_F(BrkStkScreenTest, EnterOpensTheBrokerChartOfTheFocusedRowAndItsBroker) {
    auto p = pOpen();
    C_BrkStkScreen& s = *p;
    vStart(s);
    s.m_oRight.vSetFocus(true);
    // Unlike the price volume table, ENTER follows the focused grid, so row 0 of the right grid
    // gives 2603.
    s.m_oRight.m_pEntity->vSetAttribute("游標位置", 0);
    EXPECT_EQ(s.iOnKey(KEY_ENTER), 0);
    // Two head offices and the ten pseudo-brokers parse as codes.
    EXPECT_EQ(m_vScreens, (std::vector<std::string>{"broker:2603:" + std::to_string(0x1020) + ":12"}));
}

TEST_F(BrkStkScreenTest, DayChartThatAsksForTheMinuteChartGoesOnWithoutTheGrid) {
    auto p = pOpen();
    C_BrkStkScreen& s = *p;
    vStart(s);
    // An arbitrary number that must survive the jump. The recorded calls show -1, so the screen
    // clears the broker for the charts and puts 77 back afterwards.
    rScreenShuttle().m_iChartBrokerId = 77;
    // 173 from the day chart opens the minute chart, 172 from there opens the day chart again, and
    // 101 ends the chain. The grid reads no key in between.
    m_vAnswers = {173, 172, 101};
    EXPECT_EQ(s.iOnKey(KEY_F8), 0);
    EXPECT_EQ(m_vScreens, (std::vector<std::string>{"iTekDayMain:2330:-1", "iTekMin5Main:2330:-1",
                                                    "iTekDayMain:2330:-1"}));
    EXPECT_EQ(rScreenShuttle().m_iChartBrokerId, 77);   // restored
    m_vAnswers = {144};
    // A result of 101 comes back from iOnKey as 0, while 144 is passed on to the caller unchanged.
    EXPECT_EQ(s.iOnKey(KEY_F9), 144);
}

TEST_F(BrkStkScreenTest, ChartListNeedsOneRowPerCommodityOfTheMarket) {
    C_TraceCapture trace;
    auto p = pOpen();
    C_BrkStkScreen& s = *p;
    vStart(s);
    EXPECT_TRUE(s.bSetChartStockList());
    EXPECT_EQ(rScreenShuttle().rActive().m_iListType, 7);
    // Removes a row behind the screen's back: three rows against four stocks of the market. The
    // list is refused and both counts are traced.
    s.m_tData.m_vRows.pop_back();
    EXPECT_FALSE(s.bSetChartStockList());
    const auto v = trace.vLines();
    EXPECT_NE(std::find(v.begin(), v.end(), "stock_total[4],iDataSize[3]"), v.end());
}

TEST_F(BrkStkScreenTest, LinkageSendsBothTextsOnlyWithTheSwitchOn) {
    auto p = pOpen();
    C_BrkStkScreen& s = *p;
    vStart(s);
    // A marker text, so that "nothing was sent" can be told from an earlier text left in the
    // global slot.
    N_Shell::vSetLastLinkText(N_Shell::kLinkTick, 0, "none");
    g_tConfig.bQuoControl = false;
    s.vBroadcastLink();
    EXPECT_EQ(N_Shell::sLastLinkText(N_Shell::kLinkTick, 0), "none");
    g_tConfig.bQuoControl = true;
    s.vBroadcastLink();
    // rfind with position 0 tests for a prefix. What follows the T is left open.
    EXPECT_EQ(N_Shell::sLastLinkText(N_Shell::kLinkTick, 0).rfind("走勢畫面,145,T", 0), 0u);
    EXPECT_EQ(N_Shell::sLastLinkText(N_Shell::kLinkChart, 0).rfind("技術分析,T", 0), 0u);
}

TEST_F(BrkStkScreenTest, CancelledDateResetKeepsTheRangeAndTheRows) {
    auto p = pOpen();
    C_BrkStkScreen& s = *p;
    vStart(s);
    m_bAcceptRange = false;
    EXPECT_EQ(s.iOnKey('!'), 0);
    EXPECT_EQ(m_nav.aiSelect[0], kDay0305);
    EXPECT_EQ(m_nav.aiSelect[1], kDay0306);
    // 4 lots are the sum of both days, so the rows still belong to the old range.
    EXPECT_EQ(s.m_tData.pRecord("2330")->dBuyLots, 4);
    // Accepted, reversed: stored swapped and computed again.
    m_bAcceptRange = true;
    m_iChosen[0] = kDay0306;
    m_iChosen[1] = kDay0306;
    EXPECT_EQ(s.iOnKey('!'), 0);
    // With the second day alone, 1000 shares remain, which is 1 lot.
    EXPECT_EQ(s.m_tData.pRecord("2330")->dBuyLots, 1);
    EXPECT_EQ(s.m_tHeader.tRight.m_sText, N_BRKBRK::sBrkDateText(kDay0306, kDay0306));
}

TEST_F(BrkStkScreenTest, DateRangeDefaultsAndSwap) {
    // Widens the stored span to 03-05 through 03-15, so that a history length can be shorter than
    // the span. The day bounds are set again after the conversion.
    vWrite("20240315.BK0", sBk0Bytes("20240315", {{"1020", "合庫", "1", "1", "2", "1", "1"}},
                                     {{"2330", "1020", "1000", "0", "510000", "0"}}));
    ASSERT_TRUE(bConvertBrokerFile("20240315.BK0"));
    vSetBeginDayEndDay();
    const int32_t kDay0315 = static_cast<int32_t>(lDateTextToDay("2024-03-15"));
    struct T_Case {
        int iHistory;
        int32_t iWantStart;
    };
    // L < last - first: last - L; otherwise the first day.
    for (const T_Case& c : {T_Case{365, kDay0305}, T_Case{10, kDay0305}, T_Case{3, kDay0315 - 3}}) {
        ASSERT_TRUE(bSetHisDefLength(c.iHistory));
        m_vRanges.clear();
        // Must be a fresh shuttle on each pass, because one that already holds a range skips the
        // dialog.
        T_Shuttle nav;
        m_iChosen[0] = kDay0306;   // chosen reversed
        m_iChosen[1] = kDay0305;
        ASSERT_TRUE(N_BRKBRK::bAskBrokerDateRange(nav));
        ASSERT_EQ(m_vRanges.size(), 1u);
        EXPECT_EQ(m_vRanges[0][0], kDay0305);
        EXPECT_EQ(m_vRanges[0][1], kDay0315);
        EXPECT_EQ(m_vRanges[0][2], c.iWantStart) << c.iHistory;
        EXPECT_EQ(m_vRanges[0][3], kDay0315);
        EXPECT_EQ(nav.aiSelect[0], kDay0305);   // stored swapped
        EXPECT_EQ(nav.aiSelect[1], kDay0306);
    }
    // A range already held asks nothing.
    T_Shuttle held;
    held.aiSelect[0] = kDay0306;
    held.aiSelect[1] = kDay0305;
    m_vRanges.clear();
    ASSERT_TRUE(N_BRKBRK::bAskBrokerDateRange(held));
    EXPECT_TRUE(m_vRanges.empty());
    // The held range was reversed. It is put in order even though no dialog is shown.
    EXPECT_EQ(held.aiSelect[0], kDay0305);
    m_bAcceptRange = false;
    T_Shuttle nav;
    EXPECT_FALSE(N_BRKBRK::bAskBrokerDateRange(nav));
    // No TOP.DB: no dialog at all.
    std::filesystem::remove(N_Platform::sNativePath("HIS\\BROKER\\TOP.DB"));
    m_vRanges.clear();
    // Acceptance is switched on again, so the false result can only come from the missing file and
    // not from the dialog hook.
    m_bAcceptRange = true;
    EXPECT_FALSE(N_BRKBRK::bAskBrokerDateRange(nav));
    EXPECT_TRUE(m_vRanges.empty());
}

TEST_F(BrkStkScreenTest, PickerListsBrokersAndReturnsTheChoiceOr101) {
    C_BrokerNameMap m;
    m.vLoad(false);
    C_TraceCapture trace;
    std::string sPick;
    // Keys are queued before the call because the picker runs its own loop. One step down from the
    // first entry, 1020, reaches 9A00.
    m_pHost->vPost(KEY_DOWN);
    m_pHost->vPost(KEY_ENTER);
    EXPECT_EQ(N_BRKBRK::iChooseBroker(sPick, m), 1);
    EXPECT_EQ(sPick, "9A00 模擬券商9A00");
    const auto v = trace.vLines();
    EXPECT_NE(std::find(v.begin(), v.end(), "_rText[9A00 模擬券商9A00]"), v.end());
    for (int k : {static_cast<int>(KEY_ESC), static_cast<int>(KEY_CLOSING), static_cast<int>(MOUSE_RBUTTON_DOWN)}) {
        m_pHost->vPost(k);
        EXPECT_EQ(N_BRKBRK::iChooseBroker(sPick, m), 101) << k;
    }
    // An empty list ignores ENTER.
    C_BrokerNameMap empty;
    // If ENTER chose something here, the result would be 1. The ESC behind it is needed to end the
    // loop.
    m_pHost->vPost(KEY_ENTER);
    m_pHost->vPost(KEY_ESC);
    EXPECT_EQ(N_BRKBRK::iChooseBroker(sPick, empty), 101);
}

// The chart's picker offers only the chart's brokers, in code text order,
// named from INFO.DB (a code it lacks under the code itself), and answers
// the chosen one's number.
TEST_F(BrkStkScreenTest, ChartPickerOffersTheChartsBrokersAndAnswersTheNumber) {
    // Deliberately out of order. Sorted as text the codes run 1234, 999, 9A00, since the digit 9
    // comes before the letter A. Sorted as numbers, 0x999 would come before 0x1234, so the cases
    // tell the two orders apart.
    const int aChart[] = {0x9A00, 0x999, 0x1234};
    const struct {
        int iDowns;
        const char* pszTraced;
        int iId;
    } kCases[] = {{0, "_rText[1234 1234]", 0x1234}, {1, "_rText[999 自營商]", 0x999}, {2, "_rText[9A00 模擬券商9A00]", 0x9A00}};
    for (const auto& c : kCases) {
        C_TraceCapture trace;
        for (int i = 0; i < c.iDowns; ++i) m_pHost->vPost(KEY_DOWN);
        m_pHost->vPost(KEY_ENTER);
        int iId = -1;
        EXPECT_EQ(N_BRKBRK::iChooseChartBroker(aChart, 3, iId), 1) << c.pszTraced;
        EXPECT_EQ(iId, c.iId) << c.pszTraced;
        const auto v = trace.vLines();
        EXPECT_NE(std::find(v.begin(), v.end(), c.pszTraced), v.end()) << c.pszTraced;
    }
    int iId = -1;
    m_pHost->vPost(KEY_ESC);
    EXPECT_EQ(N_BRKBRK::iChooseChartBroker(aChart, 3, iId), 101);
    // Leaving with ESC does not touch the caller's number.
    EXPECT_EQ(iId, -1);
}

TEST_F(BrkStkScreenTest, QuoteFormatSettingsKeepTheSizeAndDropAnotherVersion) {
    int iSize = 0;
    // With nothing stored the load reports false but still fills in the default size of 24.
    EXPECT_FALSE(N_BRKBRK::bLoadBrkQuoteFormat(iSize));
    EXPECT_EQ(iSize, 24);
    ASSERT_TRUE(N_BRKBRK::bSaveBrkQuoteFormat(32));
    EXPECT_TRUE(N_BRKBRK::bLoadBrkQuoteFormat(iSize));
    EXPECT_EQ(iSize, 32);
    C_DataSet ds;
    ASSERT_TRUE(C_ScreenSetting::bLoadSetting(ds));
    // The row refers into ds, so changing the cell and saving ds puts a different version text
    // into the stored settings.
    C_DataSetRow r = ds.pFindTable("券商進出表報價格式")->tBegin();
    r.tGetCell("紀錄檔版本").vSetString("V0.9");
    ASSERT_TRUE(C_ScreenSetting::bSaveSetting(ds));
    // One load does both things: it returns the stored 32 and removes the table with the other
    // version, so the file has to be read again to see the removal.
    EXPECT_TRUE(N_BRKBRK::bLoadBrkQuoteFormat(iSize));
    EXPECT_EQ(iSize, 32);   // still used
    C_DataSet after;
    ASSERT_TRUE(C_ScreenSetting::bLoadSetting(after));
    EXPECT_FALSE(after.bHasTable("券商進出表報價格式"));
}

TEST_F(BrkStkScreenTest, TwoScreensOfDifferentMarketsKeepTheirOwnNames) {
    // Both screens stay open together, the OTC one set up second. If names or rows were kept in
    // shared state, the listed screen would now answer with those of the OTC market.
    auto pListed = pOpen(0);
    auto pOtc = pOpen(1);
    EXPECT_EQ(pListed->m_tData.m_vRows.size(), 4u);
    EXPECT_EQ(pOtc->m_tData.m_vRows.size(), 2u);
    EXPECT_EQ(pListed->m_tData.sNameOf("2330"), "台積電");
    EXPECT_EQ(pListed->m_tData.sNameOf("6488"), "");
    EXPECT_EQ(pOtc->m_tData.sNameOf("6488"), "環球晶");
    EXPECT_EQ(pOtc->m_tData.pRecord("6488")->dBuyLots, 5);
    // The listed screen recomputes after the OTC one opened: its market holds.
    m_bAcceptRange = true;
    m_iChosen[0] = kDay0305;
    m_iChosen[1] = kDay0306;
    // A recomputation must use the market the screen was opened with, not the one opened last:
    // four rows again, and no record for 6488.
    pListed->iOnKey('!');
    EXPECT_EQ(pListed->m_tData.m_vRows.size(), 4u);
    EXPECT_EQ(pListed->m_tData.pRecord("6488"), nullptr);
}

TEST_F(BrkStkScreenTest, CellTextsOfAStockAndOfOneOutsideTheRows) {
    auto p = pOpen();
    C_BrkStkScreen& s = *p;
    vStart(s);
    struct T_Case {
        const char* pszItem;
        const char* pszStock;
        std::string sText;
        int iColor;
    };
    // Worked from the day files for 2330. The average purchase price is (1500000 + 510000) / 4000.
    // The cost of the holding is (2010000 - 480000) / 3000 = 510, and its amount is 1530000, shown
    // in thousands as 1530. The two decimals are written as characters 0x10 plus the digit,
    // without a point. Net lots change colour with their sign: 12 above zero, 11 below, 15 at
    // zero.
    const T_Case kCases[] = {
        {"買張", "2330", "4", 15},
        {"賣張", "2330", "1", 15},
        {"差額", "2330", "3", 12},
        {"差額", "2603", "-2", 11},
        {"差額", "1101", "0", 15},
        {"買均", "2330", "502\x15\x10", 15},   // 2010000 / 4000 = 502.50
        {"買均", "1101", "0", 15},
        {"庫存成本", "2330", "510\x10\x10", 15},
        {"庫存金額", "2330", "1530", 15},
        {"鎖定率", "1101", "0.00", 14},
        {"股本", "2330", "0", 14},
        {"股數", "2330", "1000", 15},
        {"幣別", "2330", "TWD", 15},
        {"鎖定率", "9999", "", 14},
        {"買均", "9999", "", 15},
        {"股本", "9999", "0", 14},
    };
    for (const T_Case& c : kCases) {
        N_GUI::N_Controls::C_GridView::I_Item* it = s.m_tData.pFindItem(c.pszItem);
        ASSERT_NE(it, nullptr) << c.pszItem;
        N_GUI::N_Controls::T_CellInfo info;
        // Filled beforehand so that a cell that writes an empty text can be told from one that
        // writes nothing.
        info.strData = "untouched";
        // vGetCellInfo takes the row as a writable pointer, so the literal is copied into a string
        // first.
        std::string sRow = c.pszStock;
        it->vGetCellInfo(sRow.data(), &info, false);
        EXPECT_EQ(info.strData, c.sText) << c.pszItem << " " << c.pszStock;
        EXPECT_EQ(info.iTextColor, c.iColor) << c.pszItem << " " << c.pszStock;
        EXPECT_EQ(info.iBackColor, 0) << c.pszItem;
    }
    // Lots of a stock outside the rows are left as they were.
    N_GUI::N_Controls::T_CellInfo info;
    info.strData = "untouched";
    std::string sRow = "9999";
    s.m_tData.pFindItem("買張")->vGetCellInfo(sRow.data(), &info, false);
    EXPECT_EQ(info.strData, "untouched");
    // The rank and name of the row last asked for.
    s.m_tData.pGetRow(3);
    sRow = "2603";
    s.m_tData.pFindItem("名稱")->vGetCellInfo(sRow.data(), &info, false);
    EXPECT_EQ(info.strData, "  4 長榮");
}

TEST_F(BrkStkScreenTest, PrintLinesOfHalfAndFullScreenMode) {
    auto p = pOpen();
    C_BrkStkScreen& s = *p;
    vStart(s);
    const auto& rows = s.m_tData.m_vRows;
    std::string W54;
    // The rule character takes several bytes in UTF-8, so the line is built by appending and not
    // with the count constructor of std::string.
    for (int i = 0; i < 54; ++i) W54 += "─";
    std::string r25;
    for (int i = 0; i < 25; ++i) r25 += "─";
    for (bool bHalf : {true, false}) {
        // A new recorder for each mode, so that index 0 is again the first line of the job.
        C_PrintRecorder rec;
        // The printer gets pointers to the screen's rows, records and names, so the screen has to
        // stay alive until printing is done.
        N_BRKBRK::C_BrkStkPrn prn(&rows, &s.m_tData.m_mStocks, &s.m_tStocks.mNames);
        prn.vAddTitle("序");
        prn.vAddTitle("差額");
        prn.vSetPrintInfo(kDay0305, kDay0306, 4, bHalf, "券商選股排行表", "合庫");
        vStartPrintJob();
        prn.vPrint();
        const std::vector<std::string>& v = rec.m_vText;
        ASSERT_GE(v.size(), 6u);
        if (bHalf) {
            EXPECT_EQ(v[0], " " + r25 + "┬" + r25);
            EXPECT_EQ(v[1], " 序 差額    │ 序 差額    ");
            EXPECT_EQ(v[2], " " + r25 + "┼" + r25);
            // rank i + 1 on the left, count - i on the right
            EXPECT_EQ(v[3], "  1      3 │  4     -2");
            EXPECT_EQ(v[6], "  4     -2 │  1      3");
            EXPECT_EQ(v[7], " " + r25 + "┴" + r25);
        } else {
            EXPECT_EQ(v[0], W54);
            EXPECT_EQ(v[3], "  1      3");
            EXPECT_EQ(v[7], W54);
        }
        vEndPrintJob();
    }
    // ESC stops after the current line.
    C_PrintRecorder rec;
    N_BRKBRK::C_BrkStkPrn prn(&rows, &s.m_tData.m_mStocks, &s.m_tStocks.mNames);
    prn.vAddTitle("序");
    prn.vSetPrintInfo(kDay0305, kDay0306, 4, false, "券商選股排行表", "合庫");
    // Queued before printing starts, so it is found after the first stock. That leaves three head
    // lines, one row and one closing line: five in place of the eight of a full run.
    m_pHost->vPost(KEY_ESC);
    vStartPrintJob();
    prn.vPrint();
    vEndPrintJob();
    ASSERT_EQ(rec.m_vText.size(), 5u);
    EXPECT_EQ(rec.m_vText[3], "  1");
}

}  // namespace
