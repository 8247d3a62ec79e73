// The dispatcher over every code, the launchers' menus, the main menu's
// keys, the system commands and the loop's start and end.
#include "LoopFixture.h"
#include "foundation/KeyCode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <stdexcept>

namespace {

class ScreenDispatchTest : public C_LoopFixture {
protected:
    // Runs the dispatcher from iCode with every entry answering 101.
    int iDispatch(int iCode, T_Shuttle& nav) {
        // The caller owns the navigator, so a test can set fields such as iHoldWord beforehand and
        // read others afterwards. The dispatcher goes on through the codes the screens give, so
        // the value returned is the last one and not the first screen's answer.
        nav.iNextCode = iCode;
        vDispatchScreen(nav);
        return nav.iNextCode;
    }
};

// One row of expected owners, both ends included. A null pszOwner differs from an empty one: null
// leaves the range out of this check.
struct T_Range {
    int iLow, iHigh;
    const char* pszOwner;  // "" : the code leads to 101 with nothing run
    // The first argument the owner must receive, such as 3 for codes 159 to 161 and 32 for 162. It
    // is compared when the fake recorded an argument.
    int iArg1;
};

// The owners as a user of the program expects them, written out here.
const T_Range kRanges[] = {
    {141, 141, "", 0},
    {142, 142, "iLeadingIndicators", 0},
    {143, 143, "iMarketAnalysis", 0},
    {144, 144, "iQuoteMain", 0},
    {145, 145, "RT_Tick", 0},
    {146, 146, "iPriceVolumeDetail", 0},
    {147, 147, "iSectorTrend", 0},
    {148, 148, "iMarketDetail", 0},
    {149, 149, "iMarketOrderStatistics", 0},
    {150, 150, "iWaveAnalysis", 0},
    {151, 151, "", 0},
    {152, 152, "iSectorMoneyFlow", 0},
    {153, 153, "iInternationalIndexChart", 0},
    {154, 154, "", 0},
    {155, 155, "iRelatedWarrants", 0},
    {156, 156, "", 0},
    {157, 157, "iSectorQuotes", 0},
    {158, 158, "iStripTicks", 0},
    {159, 161, "iWarrantQuote", 3},
    {162, 162, "iWarrantQuote", 32},
    {163, 163, "iStockNews", 0},
    {164, 164, "iHntQuoteBoard", 0},
    {165, 165, "iBorrowingDetail", 0},
    {166, 171, "", 0},
    {172, 172, "iTekDayMain", 0},
    {173, 173, "iTekMin5Main", 0},
    {174, 174, "iMultiTekMain", 0},
    {175, 190, "", 0},
    {191, 191, "iMarginTradingTable", 0},
    {192, 210, "", 0},
    {211, 230, "vLaunchScreens211To230", 0},
    {231, 231, "iForeignInvestorTable", 0},
    {232, 250, "", 0},
    {251, 251, "iDepositoryHoldingsTable", 0},
    {252, 270, "", 0},
    {271, 271, "iFundamentalsTable", -1},
    {272, 272, "iFundamentalsTable", 22},
    {273, 279, "", 0},
    {280, 281, "iStockCombinedInfo", 0},
    {282, 282, "", 0},
    {283, 283, "iShowStockDocPage", 0},
    {284, 284, "iFundamentalsTable", 17},
    {285, 285, "iFundamentalsTable", 18},
    {286, 286, "iFundamentalsTable", 19},
    {287, 287, "iFundamentalsTable", 20},
    {288, 288, "iFundamentalsTable", 21},
    {289, 289, "iFundamentalsTable", 16},
    {290, 320, "", 0},
    {321, 321, "iSmartSelection1", 0},
    {322, 322, "iSmartSelection2", 0},
    {323, 323, "iUserChartIndicators", 0},
    {324, 324, "iScreenedQuoteBoard", 0},
    {325, 325, "iPriceVolumeAlertBoard", 0},
    {326, 326, "iRobotSettings", 0},
    {327, 350, "", 0},
    {351, 370, "iPQScreenMain", 0},
    {371, 375, "iTradeReportAccounts", 0},
    {376, 376, "iShowTradeReportLogList", 0},  // the list's answer is the next screen
    {377, 377, "iTradeReportQuote", 0},
    {378, 420, "", 0},
    {421, 421, "iQuoteMain", 0},
    {422, 422, "iEmergingTick", 0},
    {423, 423, "iEmergingScreen", 0},
    {424, 430, "", 0},
    {431, 431, "iOptionQuotation", 0},
    {432, 432, "iOptionTickList", 0},
    {433, 433, "iOptionTickChart", 0},
    {434, 440, "", 0},
    {441, 441, "iStatisticsMenu", 441},
    {442, 460, "", 0},
    {461, 461, "iBrokerInstitutionalMenu", 461},
    {462, 470, "", 0},
    {471, 471, "iInternationalQuoteBoard", 0},
    {472, 472, "iIndexTickList", 0},
    {473, 473, "iIntlFinanceTickBoard", 0},
    {474, 474, "", 0},
    {475, 475, "iAdvisorPicks", 0},
    {476, 476, "iSpreadQuoteList", 0},
    {477, 477, "iSpreadTickChart", 0},
    {478, 478, "iSpreadTickList", 0},
    {479, 479, "", 0},
    {480, 480, "iFunctionMenu", 480},
    {481, 490, "", 0},
    {491, 491, "iInternationalQuoteList", 0},
    {492, 492, "iInternationalIndexTick", 0},
    {493, 493, "iInternationalIndexTickDetail", 0},
    {494, 500, "", 0},
    {501, 501, "iMenuLayoutScenario", 0},
    {502, 520, nullptr, 0},  // layout reloads: a test of their own
    {521, 521, "iFunctionMenu", 521},
    {522, 541, "", 0},
    {542, 542, "iIndexTickScreen", 0},
    {543, 543, "iTaiwanIndexTickList", 0},
    {544, 550, "", 0},
};

TEST_F(ScreenDispatchTest, EveryCodeReachesItsOwnerOrTheStartScreen) {
    int iNext = 141;
    for (const T_Range& r : kRanges) {
        // A row must begin right after the last one ended, so a gap or an overlap in the table
        // stops the test here.
        ASSERT_EQ(r.iLow, iNext) << "the table covers every code";
        iNext = r.iHigh + 1;
        if (!r.pszOwner) continue;
        for (int iCode = r.iLow; iCode <= r.iHigh; ++iCode) {
            // The fakes of the previous code are removed, so that a code led to the wrong owner
            // cannot find one left over and pass.
            vClearEntries();
            m_vCalls.clear();
            m_vArgs.clear();
            // Registered again after the clearing. A code that ends in the error box then adds a
            // call that the comparison below does not expect.
            vFake("vShowErrorMessage", 0);
            const std::string sOwner = r.pszOwner;
            // Menus answer ESC, the layout menu no choice; screens give 101.
            // The information pages answer "no further page".
            const bool bMenu = sOwner.find("Menu") != std::string::npos;
            // The answer has to end the visit. 27 closes a menu and is no choice for the layout
            // menu, 0 ends the information pages, and 101 sends any other owner to the start
            // screen. A menu is recognised by "Menu" in its name, so a new menu entry needs that
            // word or a case of its own here.
            if (!sOwner.empty()) vFake(sOwner, bMenu ? 27 : sOwner == "iShowStockDocPage" ? 0 : 101);
            T_Shuttle nav;
            EXPECT_EQ(iDispatch(iCode, nav), 101) << iCode;
            std::vector<std::string> expected;
            if (!sOwner.empty()) expected.push_back(sOwner);
            // Comparing the whole list also catches an owner that ran twice or a second screen
            // that ran after it.
            EXPECT_EQ(m_vCalls, expected) << iCode;
            if (!sOwner.empty() && !m_vArgs.empty()) {
                EXPECT_EQ(m_vArgs[0], r.iArg1) << iCode;
            }
        }
    }
    // The last row ends at 550; together with the check inside the loop this proves the table
    // complete from 141 on.
    EXPECT_EQ(iNext, 551);
}

TEST_F(ScreenDispatchTest, CodesOfTheSystemCommandsAndLayoutsLeadWhereTheyShould) {
    // 502 and 520 are the two ends of the range the table above leaves out. Both lead to 116,
    // which the dispatcher carries out at once.
    struct T_Case {
        int iCode;
        int iExpected;
    } cases[] = {{111, 101}, {117, 101}, {120, 101}, {502, 116 + 0}, {520, 116}};
    for (const auto& c : cases) {
        // The cases that reach 116 raise the reload and leave flags, which would otherwise still
        // be set for the next case.
        vResetScreenLoopFlags();
        T_Shuttle nav;
        nav.iNextCode = c.iCode;
        // 116 itself is a system command: leave the dispatcher as it gives 32762.
        vDispatchScreen(nav);
        // An expected 116 is therefore never seen as the result; what the dispatcher leaves is the
        // 32762 that 116 gives.
        EXPECT_EQ(nav.iNextCode, c.iExpected == 116 ? 32762 : c.iExpected) << c.iCode;
    }
}

TEST_F(ScreenDispatchTest, TheStockDocPagesRunAgainOnlyWhileThePageAnswersThree) {
    // Answers of the page entry, the visits made, and the next screen it
    // leaves in the navigator (283 untouched: the start screen).
    struct T_Case {
        std::deque<int> answers;
        int iNext;
        size_t uVisits;
        // The answers 3, 3, 2 make three visits, and then 144 is followed. iExpected tells whether
        // 144's screen must run; the dispatcher itself ends at 101 in all four cases, because the
        // quote screen answers 101 too.
        int iExpected;
    } const cases[] = {{{2}, 144, 1, 144}, {{3, 3, 2}, 144, 3, 144}, {{0}, 283, 1, 101}, {{1}, 283, 1, 101}};
    for (const auto& c : cases) {
        m_vCalls.clear();
        // The registered entry stays in place after this round of the loop, so it shares ownership
        // of the answers instead of pointing at a local.
        auto p = std::make_shared<std::deque<int>>(c.answers);
        const int iNext = c.iNext;
        vRegisterEntry("iShowStockDocPage", [this, p, iNext](T_EntryCall& call) {
            m_vCalls.push_back("iShowStockDocPage");
            // With 283 the page names no new screen. The dispatcher must then go to 101 and not
            // start 283 again.
            call.pNav->iNextCode = iNext;
            const int r = p->front();
            // The last answer is kept, so one visit too many still gets an answer and shows up in
            // the count instead of reading an empty deque.
            if (p->size() > 1) p->pop_front();
            return r;
        });
        vFake("iQuoteMain", 101);
        T_Shuttle nav;
        // A value to be found again at the end: running the page several times must not disturb
        // the list position.
        nav.iListPosition = 7;
        EXPECT_EQ(iDispatch(283, nav), 101);
        EXPECT_EQ(static_cast<size_t>(std::count(m_vCalls.begin(), m_vCalls.end(), "iShowStockDocPage")), c.uVisits);
        // The screen the page left runs next.
        EXPECT_EQ(bCalled("iQuoteMain"), c.iExpected == 144);
        EXPECT_EQ(nav.iListPosition, 7);
    }
}

TEST_F(ScreenDispatchTest, UnbuiltScreenShowsNotOpenYetAndGoesToTheStart) {
    // No entry is registered for 172. The box takes its place, called with 3000 as its first
    // argument, and the user is not left on a dead code.
    T_Shuttle nav;
    EXPECT_EQ(iDispatch(172, nav), 101);
    EXPECT_EQ(m_vCalls, std::vector<std::string>{"vShowErrorMessage:此功能尚未開放"});
    EXPECT_EQ(m_vArgs[0], 3000);
}

TEST_F(ScreenDispatchTest, HoldWordOfTheRelatedWarrantsLeadsToTheQuoteScreen) {
    vFake("iQuoteMain", 101);
    vFake("iSectorTrend", 101);
    T_Shuttle nav;
    // 278 turns the 147 asked for into 144 and is used up: the word must be 0 afterwards, or the
    // next dispatch would be redirected again.
    nav.iHoldWord = 278;
    EXPECT_EQ(iDispatch(147, nav), 101);
    EXPECT_EQ(nav.iHoldWord, 0);
    EXPECT_EQ(m_vCalls, std::vector<std::string>{"iQuoteMain"}) << "147 was passed over for 144";
    m_vCalls.clear();
    // With any word but 278 tested here, the sector screen does not run either, although it is
    // registered; the code goes straight to 101.
    nav.iHoldWord = 5;
    EXPECT_EQ(iDispatch(147, nav), 101);
    EXPECT_TRUE(m_vCalls.empty()) << "another hold word runs nothing";
}

TEST_F(ScreenDispatchTest, EntriesChainThroughTheCodesTheyGive) {
    vFake("iTekDayMain", 173);
    vFake("iTekMin5Main", 102);
    T_Shuttle nav;
    EXPECT_EQ(iDispatch(172, nav), 102);
    EXPECT_EQ(m_vCalls, (std::vector<std::string>{"iTekDayMain", "iTekMin5Main"}));
    // Enter records the code being opened, Leave the code the screen gave. So 172 enters as 172
    // and leaves as 173, and 173 then enters and leaves as 102.
    EXPECT_EQ(m_vHabit, (std::vector<std::string>{"0 172 Enter", "0 173 Leave", "0 173 Enter", "0 102 Leave"}));
}

TEST_F(ScreenDispatchTest, StatisticsMenuKeys) {
    struct T_Case {
        // The keys the menu gives, one per showing. 'Z' has no meaning there, so the menu is shown
        // again and takes 'B'; the number of keys is thus the number of showings expected.
        std::deque<int> keys;
        int iExpected;
        const char* pszRun;
    } cases[] = {
        {{27}, 101, ""},
        {{'Z', 'B'}, 101, "iFuturesLargeTraderTable"},
        {{'C'}, 101, "iFuturesInstitutionalScreen"},
        {{'E'}, 102, "vSetQuoteScreenKind"},  // 144 runs the quote screen, which gives 102
        {{'A'}, 133, "iInstitutionalInvestorsTable"},
    };
    for (const auto& c : cases) {
        vClearEntries();
        m_vCalls.clear();
        vScript("iStatisticsMenu", c.keys);
        vFake("iFuturesLargeTraderTable", 0);
        vFake("iFuturesInstitutionalScreen", 0);
        vFake("vSetQuoteScreenKind", 0);
        vFake("iQuoteMain", 102);
        vFake("iInstitutionalInvestorsTable", 133);
        vFake("iMarginTradingTable", 101);  // 133 is not a screen: nothing more to run
        T_Shuttle nav;
        nav.iNextCode = 441;
        vDispatchScreen(nav);
        // For 133 the final code depends on what the dispatcher makes of it next, so this case
        // checks just that the table was opened.
        if (c.iExpected != 133) {
            EXPECT_EQ(nav.iNextCode, c.iExpected);
        }
        if (*c.pszRun) {
            EXPECT_TRUE(bCalled(c.pszRun)) << c.pszRun;
        }
        EXPECT_EQ(size_t(std::count(m_vCalls.begin(), m_vCalls.end(), "iStatisticsMenu")), c.keys.size());
    }
}

TEST_F(ScreenDispatchTest, LayoutScenarioChosenAndAcceptedReloads) {
    struct T_Case {
        // A reload takes both a chosen layout and its acceptance. 27 and -1 both mean that nothing
        // was chosen, and then the accepting answer plays no part.
        int iChoice, iAccept, iExpected;
    } cases[] = {{2, 1, 32762}, {2, 0, 101}, {27, 1, 101}, {-1, 1, 101}};
    for (const auto& c : cases) {
        // The first case raises the reload flag; without the reset the later cases would find it
        // set.
        vResetScreenLoopFlags();
        vFake("iMenuLayoutScenario", c.iChoice);
        vFake("bSwitchLayoutScenario", c.iAccept);
        T_Shuttle nav;
        EXPECT_EQ(iDispatch(501, nav), c.iExpected) << c.iChoice << " " << c.iAccept;
        // The reload flag and 32762 must come together: one without the other would leave the loop
        // without a reload, or keep it running with one pending.
        EXPECT_EQ(g_tCycle.byLayoutReload.load(), c.iExpected == 32762);
    }
}

TEST_F(ScreenDispatchTest, ConversionQuestionDeclinedGivesTheMainMenu) {
    g_bTeleConverting = true;
    // 0 declines. The answer is 102, the main menu, and not the 101 that the screen itself would
    // have given.
    vFake("bAskContinueDuringConversion", 0);
    vFake("iSmartSelection1", 101);
    T_Shuttle nav;
    EXPECT_EQ(iDispatch(321, nav), 102);
    EXPECT_FALSE(bCalled("iSmartSelection1"));
}

// The three screening screens ask before they open; the board (324) does not.
TEST_F(ScreenDispatchTest, ScreeningScreensAskAboutARunningConversion) {
    struct T_Case {
        int iCode;
        const char* pszEntry;
        int iAnswer;
        // The expected code also tells whether the screen ran: 101 is the screen's own answer, 102
        // comes from the declined question. For 324 the answer is 0, so asking there by mistake
        // would keep the board shut and fail the case.
        int iExpected;
        bool bAsked;
    };
    const T_Case k[] = {{321, "iSmartSelection1", 1, 101, true},   {322, "iSmartSelection2", 0, 102, true},
                        {322, "iSmartSelection2", 1, 101, true},   {326, "iRobotSettings", 0, 102, true},
                        {326, "iRobotSettings", 1, 101, true},     {324, "iScreenedQuoteBoard", 0, 101, false}};
    g_bTeleConverting = true;
    for (const T_Case& c : k) {
        // bCalled looks through the whole log, so calls of the case before would count for this
        // one.
        m_vCalls.clear();
        vFake("bAskContinueDuringConversion", c.iAnswer);
        vFake(c.pszEntry, 101);
        T_Shuttle nav;
        EXPECT_EQ(iDispatch(c.iCode, nav), c.iExpected) << c.iCode << " " << c.iAnswer;
        EXPECT_EQ(bCalled("bAskContinueDuringConversion"), c.bAsked) << c.iCode;
        EXPECT_EQ(bCalled(c.pszEntry), c.iExpected == 101) << c.iCode << " " << c.iAnswer;
    }
}

TEST_F(ScreenDispatchTest, SettingsChangedRereadsAndRemoteAssistEndsTheProgram) {
    vRegisterEntry("iSettingsCatalogue", [](T_EntryCall& c) {
        // The catalogue reports through iArg2 that something was changed, apart from its return
        // value. That report is what raises wSettingsChanged.
        c.iArg2 = 1;
        return 130;
    });
    // With this start-up switch on, coming back from the settings also sets g_bExitAll, though the
    // code is still 101.
    g_tStartup.byRemoteAssist = true;
    T_Shuttle nav;
    EXPECT_EQ(iDispatch(121, nav), 101);
    EXPECT_EQ(g_tCycle.wSettingsChanged.load(), 1);
    EXPECT_TRUE(g_bExitAll.load());
}

TEST_F(ScreenDispatchTest, ExitAsksOnlyOnTheFirstScreen) {
    struct T_Case {
        int iScreen;
        // The key that bConfirmExit gives, not a truth value: 'N' and 5 are non-zero and still
        // stay in the program. 'Y' leaves, 13 saves the layout and then leaves, and 5 posts a key
        // and stays.
        int iAnswer;
        bool bConversion;
        int iExpected;
        bool bLeave;
        const char* pszAlso;
    } cases[] = {
        {1, 'Y', false, 101, false, "vMessageBoxF:請至'主螢幕'選擇'離開本系統'"},
        {0, 'Y', false, 32762, true, "bConfirmExit"},
        {0, 'N', false, 101, false, "bConfirmExit"},
        {0, 13, false, 32762, true, "bSaveLayoutScenario"},
        {0, 5, false, 101, false, "vPostKey"},
        {0, 'Y', true, 101, false, "vShowErrorMessage:歷史資料轉檔中！請勿離開本系統！"},
    };
    for (const auto& c : cases) {
        // Cases that leave set byLeaveScreenLoops, and the next one checks that same flag.
        vResetScreenLoopFlags();
        m_vCalls.clear();
        m_tScreens.m_iScreen = c.iScreen;
        g_bTeleConverting = c.bConversion;
        vFake("bConfirmExit", c.iAnswer);
        vFake("bSaveLayoutScenario", 1);
        vFake("vPostKey", 1);
        T_Shuttle nav;
        nav.iNextCode = 114;
        EXPECT_EQ(iSystemCommandScreen(nav), c.iExpected) << c.iScreen << " " << c.iAnswer;
        EXPECT_EQ(g_tCycle.byLeaveScreenLoops.load(), c.bLeave);
        EXPECT_TRUE(bCalled(c.pszAlso)) << c.pszAlso;
        // A screen other than the first is sent to the main one by a message. The question must
        // not come up there, although its fake would answer 'Y'.
        if (c.iScreen == 1) {
            EXPECT_FALSE(bCalled("bConfirmExit"));
        }
    }
}

TEST_F(ScreenDispatchTest, LayoutReloadCodeLeavesEveryLoop) {
    // Starts at 3 so that the return to 0 can be seen; after a reload the count of restarted
    // screens begins anew.
    g_tCycle.iRestartedScreens = 3;
    T_Shuttle nav;
    nav.iNextCode = 116;
    EXPECT_EQ(iSystemCommandScreen(nav), 32762);
    EXPECT_TRUE(g_tCycle.byLayoutReload.load());
    EXPECT_TRUE(g_tCycle.byLeaveScreenLoops.load());
    EXPECT_EQ(g_tCycle.iRestartedScreens.load(), 0);
}

TEST_F(ScreenDispatchTest, HistoryDownloadOnALanClientNeedsTheSwitch) {
    g_tLan.bNetware = true;  // a node that is not the data server
    vFake("iHistoryDownloadDialog", 1);
    T_Shuttle nav;
    nav.iNextCode = 115;
    EXPECT_EQ(iSystemCommandScreen(nav), 101);
    EXPECT_FALSE(bCalled("iHistoryDownloadDialog"));
    // The same request again with nothing changed but the switch. The second call relies on the
    // navigator still holding 115, which is also the code kept as the pending download. A dialog
    // that answers 1 ends the program's loops so that the download can start.
    g_tSwitches.bTransFile = true;
    EXPECT_EQ(iSystemCommandScreen(nav), 32762);
    EXPECT_TRUE(g_bExitAll.load());
    EXPECT_TRUE(g_tLoopFlags.bNewDownloadRequested.load());
    EXPECT_EQ(g_tLoopFlags.iPendingDownload.load(), 115);
}

// A schedule that records the entry marked done.
class C_MarkedSchedule : public I_DownloadSchedule {
public:
    bool bInitDownloadSchedule() override { return true; }
    bool bScheduleLoaded() override { return true; }
    bool bIsDownloadDue() override { return false; }
    // Counts instead of setting a flag, so that marking the same entry twice fails as well.
    void vMarkFiredDone() override { ++iMarked; }
    int iMarked = 0;
};

TEST_F(ScreenDispatchTest, ADueDownloadIsMarkedDoneOnlyWhenNoDownloadScreenTookIt) {
    C_MarkedSchedule schedule;
    // The schedule is a local handed over by address, so it has to be taken out again before the
    // test ends.
    vSetDownloadSchedule(&schedule);
    for (const int iAnswer : {0, 1}) {
        schedule.iMarked = 0;
        g_bAutoTeleDue = true;
        // A download that was taken raises g_bExitAll, so both flags get their starting values
        // before the dialog is answered.
        g_bExitAll = false;
        vFake("iHistoryDownloadDialog", iAnswer);
        T_Shuttle nav;
        nav.iNextCode = 115;
        iSystemCommandScreen(nav);
        // Not taken: the entry does not fire again today, and the main menu
        // does not come back to this screen at once.
        EXPECT_EQ(iAnswer == 0 ? 1 : 0, schedule.iMarked) << iAnswer;
        // A download that was taken leaves the due flag standing; one that was not taken clears it
        // together with the marking.
        EXPECT_EQ(iAnswer != 0, g_bAutoTeleDue.load()) << iAnswer;
    }
    g_bAutoTeleDue = false;
    vSetDownloadSchedule(nullptr);
}

// A key as the main menu returns it and the code the navigator must then hold.
struct T_KeyCase {
    int iKey;
    int iExpected;
};

TEST_F(ScreenDispatchTest, MainMenuKeysGiveTheirCodes) {
    // Several keys may share a code: 27, 64536 and 'Q' all ask to leave through 114. '1' and '3'
    // both give 112 and differ in the backup flag, which has its own test. Adding 512 to a key
    // makes it a different key, as with 149 + 512 for 174.
    const T_KeyCase cases[] = {
        {27, 114},   {64536, 114}, {'0', 521}, {'1', 112}, {'2', 113}, {'3', 112}, {'B', 211}, {'C', 231},
        {'D', 251},  {'E', 271},   {'G', 501}, {'H', 115}, {'J', 441}, {'M', 461}, {'O', 191}, {'Q', 114},
        {'S', 121},  {146, 144},   {147, 144}, {151, 172}, {152, 173}, {149 + 512, 174}, {154 + 512, 281},
        {65385, 101}, {'T', 102},  {'Z', 102},
    };
    for (const auto& c : cases) {
        vFake("iMainFunctionMenu", c.iKey);
        T_Shuttle nav;
        // The menu's own code is the start, so a key without a meaning, such as 'Z', shows as an
        // unchanged 102.
        nav.iNextCode = 102;
        EXPECT_TRUE(bMainMenu(nav));
        EXPECT_EQ(nav.iNextCode, c.iExpected) << c.iKey;
        // The mark is set whatever the key was, also when the menu stays.
        EXPECT_EQ(nav.byMenuMark, 1);
    }
}

// The trade-report keys open their query only with the back office in use
// and that query allowed in the settings; otherwise the menu stays.
TEST_F(ScreenDispatchTest, TradeReportKeysFollowTheQuerySettings) {
    struct T_Case {
        // Each query has its own switch: bDeal for 371, bCash for 372, bGhr for 373. bUsedDeal
        // stands above all three. With deal and cash off but bGhr on, Alt+F12 still opens 373;
        // with bUsedDeal off the other three do not help.
        bool bUsedDeal, bDeal, bCash, bGhr;
        int iKey, iExpected;
    };
    const T_Case cases[] = {
        {true, true, true, true, 'T', 371},
        {true, true, true, true, KEY_F12, 371},
        {true, true, true, true, KEY_CTRL | KEY_F12, 372},
        {true, true, true, true, KEY_ALT | KEY_F12, 373},
        {true, false, true, true, 'T', 102},
        {true, false, true, true, KEY_F12, 102},
        {true, true, false, true, KEY_CTRL | KEY_F12, 102},
        {true, true, true, false, KEY_ALT | KEY_F12, 102},
        {true, false, false, true, KEY_ALT | KEY_F12, 373},
        {false, true, true, true, 'T', 102},
        {false, true, true, true, KEY_CTRL | KEY_F12, 102},
    };
    for (const T_Case& c : cases) {
        // All four settings are written for each case, so none depends on the order of the table.
        g_tConfig.bUsedDeal = c.bUsedDeal;
        g_tConfig.bInquireDeal = c.bDeal;
        g_tConfig.bInquireCash = c.bCash;
        g_tConfig.bInquireGhr = c.bGhr;
        vFake("iMainFunctionMenu", c.iKey);
        T_Shuttle nav;
        nav.iNextCode = 102;
        EXPECT_TRUE(bMainMenu(nav));
        EXPECT_EQ(nav.iNextCode, c.iExpected) << c.iKey << " deal " << c.bUsedDeal << c.bDeal << c.bCash << c.bGhr;
    }
}

TEST_F(ScreenDispatchTest, MainMenuBackupServerKeySetsTheBackupFlag) {
    vFake("iMainFunctionMenu", '3');
    T_Shuttle nav;
    bMainMenu(nav);
    EXPECT_TRUE(g_tLoopFlags.bBackupAddress.load());
    // Both keys give 112, so the flag alone tells the addresses apart. '1' has to clear it;
    // otherwise one use of the backup server would stick.
    vFake("iMainFunctionMenu", '1');
    bMainMenu(nav);
    EXPECT_FALSE(g_tLoopFlags.bBackupAddress.load());
}

TEST_F(ScreenDispatchTest, MissingNameTablesKeepTheMenu) {
    g_tCycle.byNameTablesMissing = true;
    // int() gives the list one element type: 'B' and 'A' are char, 146 is int, and the loop could
    // not deduce a common one.
    for (int key : {int('B'), int('A'), 146}) {
        m_vCalls.clear();
        vFake("iMainFunctionMenu", key);
        T_Shuttle nav;
        nav.iNextCode = 102;
        EXPECT_TRUE(bMainMenu(nav));
        EXPECT_EQ(nav.iNextCode, 102);
        EXPECT_TRUE(bCalled("vShowErrorMessage:股名表有誤，請先連線更新股名表")) << key;
    }
    // The same menu with the tables still missing. 'S' must get through, since the check applies
    // to the keys that need names and not to the menu as a whole.
    vFake("iMainFunctionMenu", 'S');
    T_Shuttle nav;
    bMainMenu(nav);
    EXPECT_EQ(nav.iNextCode, 121) << "settings need no name tables";
}

TEST_F(ScreenDispatchTest, MainMenuConnectsFirstWhenAutoIsOnAndTheLinkIsDown) {
    g_tConfig.bAuto = true;
    // Session state 0 with the link down is the state in which the menu gives way to the connect
    // step. It must answer 112 before any key is asked for, which is why the menu entry may not
    // have been called.
    vFake("iSessionState", 0);
    vFake("bLinkUp", 0);
    vFake("vCloseLink", 0);
    vFake("iMainFunctionMenu", 'S');
    T_Shuttle nav;
    EXPECT_TRUE(bMainMenu(nav));
    EXPECT_EQ(nav.iNextCode, 112);
    EXPECT_FALSE(bCalled("iMainFunctionMenu"));
    vFake("iSessionState", 5);  // a bad address: no reconnect attempts in a row
    // The link is still down and bAuto still on; the state alone has changed. The menu is shown
    // this time, and its 'S' replaces the 112 left in the navigator.
    bMainMenu(nav);
    EXPECT_EQ(nav.iNextCode, 121);
}

TEST_F(ScreenDispatchTest, LoopRecordsItsStartAndEndAndLeavesOnExit) {
    vFake("vShowStartScreen", 0);
    // One key is enough: 'Q' gives 114, the confirmed exit gives 32762, and the loop ends without
    // showing the menu again.
    vScript("iMainFunctionMenu", {'Q'});
    vFake("bConfirmExit", 'Y');
    EXPECT_EQ(iScreenLoop(), 0);
    // The loop frames the screens' records with its own pair, 0 at the start and 32767 at the end.
    // The start screen and the main menu leave no Enter or Leave here.
    EXPECT_EQ(m_vHabit, (std::vector<std::string>{"0 0 SYS_START", "0 114 Enter", "0 32762 Leave", "0 32767 SYS_END"}));
    EXPECT_TRUE(bCalled("vShowStartScreen"));
    EXPECT_TRUE(g_tCycle.byLeaveScreenLoops.load());
}

TEST_F(ScreenDispatchTest, ExceptionInAScreenEndsTheLoop) {
    // 151 leads to 172, whose entry throws.
    vScript("iMainFunctionMenu", {151});
    vRegisterEntry("iTekDayMain", [](T_EntryCall&) -> int { throw std::runtime_error("broken"); });
    // The exception does not leave iScreenLoop. It becomes the return value 1, where a normal end
    // gives 0, and the end record is still written.
    EXPECT_EQ(iScreenLoop(), 1);
    // back() on an empty vector is undefined, so the test stops here if nothing was recorded.
    ASSERT_FALSE(m_vHabit.empty());
    EXPECT_EQ(m_vHabit.back(), "0 32767 SYS_END");
}

TEST_F(ScreenDispatchTest, LoopEndsOnExitAllAndOnAServerDownloadRequest) {
    vScript("iMainFunctionMenu", {'Z'});
    // The flag is raised from inside the start screen, so the loop is already running and has to
    // notice the change by itself.
    vRegisterEntry("vShowStartScreen", [](T_EntryCall&) {
        g_bExitAll = true;
        return 0;
    });
    EXPECT_EQ(iScreenLoop(), 0);
    // Cleared so that the second run can end for its own reason and not for the first one's.
    g_bExitAll = false;
    vRegisterEntry("vShowStartScreen", [](T_EntryCall&) {
        g_tLoopFlags.bNewDownloadRequested = true;
        return 0;
    });
    EXPECT_EQ(iScreenLoop(), 0);
    // Both runs return 0. The download request is told apart by wRestartRequested, which asks for
    // a new login.
    EXPECT_EQ(g_tCycle.wRestartRequested.load(), 1);
}

// Every screen but the first reopens the screen its task state saved; the
// first does so only during a layout reload. At any other start it shows the
// start screen, and when a history download was requested it logs in again
// instead (the connect step then chooses its screen).
TEST_F(ScreenDispatchTest, OnlyALayoutReloadReopensTheFirstScreensSavedScreen) {
    struct {
        int iScreen;
        bool bLayoutReload, bDownloadRequested;
        const char* pszFirst;  // the first thing the loop shows or does
    } aCases[] = {
        {1, false, false, "iStripTicks"},
        {0, true, false, "iStripTicks"},
        {0, false, false, "vShowStartScreen"},
        {0, false, true, "vSendNamedCommand:RE_LOGIN"},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(testing::Message() << "screen " << c.iScreen << ", reload " << c.bLayoutReload << ", download "
                                        << c.bDownloadRequested);
        m_vCalls.clear();
        m_tScreens.m_iScreen = c.iScreen;
        g_tCycle.byLayoutReload = c.bLayoutReload;
        g_tCycle.iRestartedScreens = 0;
        g_bDownloadRequested = c.bDownloadRequested;
        // The entries registered below set this flag, so it must be cleared before each run of the
        // loop.
        g_bExitAll = false;
        // Stands for a saved task state. 158 is the code of iStripTicks, so that entry running
        // first means the saved screen was reopened. The navigator is tested first because a call
        // may come without one.
        vRegisterEntry("vRestoreScreenTask", [](T_EntryCall& e) {
            if (e.pNav) e.pNav->iNextCode = 158;
            return 1;
        });
        for (const char* psz : {"iStripTicks", "vShowStartScreen", "vSendNamedCommand"})
            vRegisterEntry(psz, [this, psz](T_EntryCall& e) {
                m_vCalls.push_back(e.sText.empty() ? psz : std::string(psz) + ":" + e.sText);
                // Whichever of the three comes first also ends the loop, so one run shows the
                // loop's first step and little more.
                g_bExitAll = true;
                return 101;
            });
        vFake("vSetSessionState", 0);
        iScreenLoop();
        // The log holds other calls as well, such as the restoring itself. Keeping just these
        // three makes front() the first visible act.
        std::vector<std::string> vShown;
        for (const std::string& s : m_vCalls)
            if (s == "iStripTicks" || s == "vShowStartScreen" || s.rfind("vSendNamedCommand", 0) == 0) vShown.push_back(s);
        ASSERT_FALSE(vShown.empty());
        EXPECT_EQ(vShown.front(), c.pszFirst);
    }
    // These flags are global. Left as they are, they would change how the loop starts in a later
    // test.
    g_tCycle.byLayoutReload = false;
    g_bDownloadRequested = false;
    g_tCycle.wRestartRequested = 0;
}

TEST_F(ScreenDispatchTest, ReloginOnScreenZeroSendsTheCommandAndLogsIn) {
    vFake("vSendNamedCommand", 0);
    vFake("vSetSessionState", 0);
    // The request is cleared once it is carried out; otherwise the loop would log in again each
    // time it came by.
    g_tCycle.wRestartRequested = 1;
    T_Shuttle nav;
    nav.iNextCode = 102;
    EXPECT_TRUE(bCheckRelogin(nav));
    EXPECT_EQ(nav.iNextCode, 112);
    EXPECT_TRUE(bCalled("vSendNamedCommand:RE_LOGIN"));
    EXPECT_EQ(g_tCycle.wRestartRequested.load(), 0);
    m_tScreens.m_iScreen = 1;
    g_tCycle.wRestartRequested = 1;
    // Set back to 102, because the first call left 112 there and the check below would say
    // nothing.
    nav.iNextCode = 102;
    EXPECT_TRUE(bCheckRelogin(nav));
    EXPECT_EQ(nav.iNextCode, 102) << "other screens do not log in";
}

}  // namespace

namespace {

// The broker screens: without the broker subsystem the launcher's box; with
// it, the menu, the market choice and the ranking the key chose.
class BrokerScreensTest : public ScreenDispatchTest {
protected:
    void SetUp() override {
        ScreenDispatchTest::SetUp();
        // The two loaders answer 1, which stands for data being there, so the tests begin with a
        // working subsystem and take away what they need to. The base set-up runs first, and these
        // entries are laid over it.
        vFake("bLoadBrokerDateRange", 1);
        vFake("bLoadFloatingShares", 1);
        vFake("vSetupBrokerNavigator", 0);
        vFake("vFreeBrokerBuffers", 0);
        vFake("iWaitKey", 0);
    }
    // Only the screens and menus, in the order they ran.
    std::vector<std::string> vScreens() const {
        std::vector<std::string> v;
        for (const std::string& s : m_vCalls)
            if (s.rfind("i", 0) == 0 && s != "iWaitKey") v.push_back(s);
        return v;
    }
};

TEST_F(BrokerScreensTest, WithoutTheBrokerSubsystemTheNotOpenBoxShows) {
    // An empty function takes the place of the fake from SetUp, as if the subsystem had never
    // registered its loader.
    vRegisterEntry("bLoadBrokerDateRange", {});
    T_Shuttle nav;
    EXPECT_EQ(iDispatch(211, nav), 101);
    EXPECT_TRUE(bCalled("vShowErrorMessage:此功能尚未開放"));
}

TEST_F(BrokerScreensTest, MenuKeysChooseTheRankingAfterTheMarket) {
    struct T_Case {
        // vMenu and vMarket hold the keys for the two menus in the order they are asked. With 'A'
        // and market 1 the run is the broker menu, the market choice and the ranking, whose 101
        // then leaves without the menu coming back. The list type is 2 for 'A' and 1 in the other
        // four cases.
        std::deque<int> vMenu, vMarket;
        std::vector<std::string> vExpected;
        int iListType;
    } const cases[] = {
        {{'A'}, {1}, {"iMenuBroker", "iMenuListedOtcWarrant", "iSingleStockBrokerRanking"}, 2},
        {{'B'}, {0}, {"iMenuBroker", "iMenuListedOtcWarrant", "iMainForceRanking"}, 1},
        {{'D'}, {6}, {"iMenuBroker", "iMenuListedOtcWarrant", "iBrokerStockRanking"}, 1},
        // The group editor's D leads to 215 through the market choice.
        {{'E'}, {0}, {"iMenuBroker", "iUserBrokerGroups", "iMenuListedOtcWarrant", "iBrokerStockRanking"}, 1},
        // ESC on the market choice shows the menu again; another key leaves.
        {{'C', 'Z'}, {27}, {"iMenuBroker", "iMenuListedOtcWarrant", "iMenuBroker"}, 1},
    };
    for (const auto& c : cases) {
        m_vCalls.clear();
        vScript("iMenuBroker", c.vMenu);
        vScript("iMenuListedOtcWarrant", c.vMarket);
        for (const char* psz : {"iSingleStockBrokerRanking", "iMainForceRanking", "iDealerRanking", "iBrokerStockRanking"})
            vFake(psz, 101);
        vFake("iUserBrokerGroups", 215);
        T_Shuttle nav;
        EXPECT_EQ(iDispatch(211, nav), 101);
        EXPECT_EQ(vScreens(), c.vExpected);
        EXPECT_EQ(nav.iListType, c.iListType);
        // The market word is -1 when the launcher is done, so no market choice is carried over to
        // the next screen.
        EXPECT_EQ(nav.iMarketWord, -1);
        // The buffers are freed on every way out tried here, also when no ranking was opened.
        EXPECT_TRUE(bCalled("vFreeBrokerBuffers"));
    }
}

// A ranking runs over the broker menu's launcher (211) without leaving it:
// while it runs it is the screen on top, so what it draws is said to be its
// own, and the launcher is on top again after it.
TEST_F(BrokerScreensTest, EachRankingIsTheScreenOnTopWhileItRuns) {
    struct T_Case {
        int iKey;
        const char* pszEntry;
        int iCode;
    } const cases[] = {{'A', "iSingleStockBrokerRanking", 212},
                       {'B', "iMainForceRanking", 213},
                       {'C', "iDealerRanking", 214},
                       {'D', "iBrokerStockRanking", 215}};
    for (const T_Case& c : cases) {
        SCOPED_TRACE(c.pszEntry);
        // 'Z' stands ready in case the menu is asked again after the ranking, so that the launcher
        // still ends.
        vScript("iMenuBroker", {c.iKey, 'Z'});
        vScript("iMenuListedOtcWarrant", {0});
        int iOnTop = 0;
        vRegisterEntry(c.pszEntry, [&](T_EntryCall&) {
            // The code has to be read while the ranking runs; after the dispatch the answer is a
            // different one, as the last check shows.
            iOnTop = iRunningScreenCode(0);
            return 101;
        });
        T_Shuttle nav;
        iDispatch(211, nav);
        EXPECT_EQ(iOnTop, c.iCode);
        EXPECT_NE(iRunningScreenCode(0), c.iCode);
        // The entry refers to iOnTop, which ends with this round, so it is taken out before
        // anything could call it again.
        vRegisterEntry(c.pszEntry, {});
    }
}

TEST_F(BrokerScreensTest, TheBrokerPicksRankingGetsTheChosenMarketKind) {
    for (int iMarket : {0, 1, 2}) {
        vScript("iMenuBroker", {'D', 'Z'});
        vScript("iMenuListedOtcWarrant", {iMarket});
        // -1 is none of the markets tried, so a ranking that never ran cannot pass for market 0.
        int iKind = -1;
        vRegisterEntry("iBrokerStockRanking", [&](T_EntryCall& c) {
            // The market reaches the ranking as its first argument, unchanged.
            iKind = c.iArg1;
            return 101;
        });
        T_Shuttle nav;
        iDispatch(211, nav);
        EXPECT_EQ(iKind, iMarket);
    }
}

TEST_F(BrokerScreensTest, TheDealerRankingGetsTheChosenMarketKind) {
    // These are the markets the dealer ranking accepts here. 3 is left out because it leads to the
    // "no data" box, which the next test covers.
    for (int iMarket : {0, 1, 2, 5, 6}) {
        vScript("iMenuBroker", {'C', 'Z'});
        vScript("iMenuListedOtcWarrant", {iMarket});
        int iKind = -1;
        vRegisterEntry("iDealerRanking", [&](T_EntryCall& c) {
            iKind = c.iArg1;
            return 101;
        });
        T_Shuttle nav;
        iDispatch(211, nav);
        EXPECT_EQ(iKind, iMarket);
    }
}

TEST_F(BrokerScreensTest, TheDealerRankingHasNoDataForOtherMarketsAndADirectCodeSkipsTheMenu) {
    // Market 3 has no data: the box appears, a key is awaited and the choice comes again, this
    // time taking 0. That accounts for the two market menus in the expected list.
    vScript("iMenuListedOtcWarrant", {3, 0});
    int iMarketWord = 0;
    vRegisterEntry("iDealerRanking", [&](T_EntryCall& c) {
        // Read inside the ranking, because the launcher's market word is meant for the time it
        // runs; for market 0 it is 2457.
        iMarketWord = c.pNav->iMarketWord;
        m_vCalls.push_back("iDealerRanking");
        return 101;
    });
    T_Shuttle nav;
    // 214 is given directly, so iMenuBroker must be missing from the list, while the market choice
    // still comes first.
    EXPECT_EQ(iDispatch(214, nav), 101);
    EXPECT_TRUE(bCalled("vShowErrorMessage:無此資料!!"));
    EXPECT_TRUE(bCalled("iWaitKey"));
    EXPECT_EQ(vScreens(), (std::vector<std::string>{"iMenuListedOtcWarrant", "iMenuListedOtcWarrant", "iDealerRanking"}));
    EXPECT_EQ(iMarketWord, 2457);
    m_vCalls.clear();
    // Without the floating shares 212 goes back to 101 before the market choice or a ranking
    // opens. The log was cleared above, so an empty list speaks for this call alone.
    vFake("bLoadFloatingShares", 0);
    EXPECT_EQ(iDispatch(212, nav), 101) << "without the floating shares";
    EXPECT_TRUE(vScreens().empty());
}

}  // namespace
