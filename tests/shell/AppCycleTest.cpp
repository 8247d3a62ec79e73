/*
 * Runs iRunApplicationCycles against a fake shell in a data folder of its own and judges a cycle
 * by what it leaves behind: the ordered call log and message boxes in m_fake, the trace lines, the
 * files on disk and the global cycle flags. Tests steer a run through fields of m_fake set
 * beforehand, and through m_fnInLoop, which is called from the fake screen loop and can raise
 * requests in g_tCycle in mid-run. Log and globals outlast a run, so a test with several cases
 * clears the log, and where flags matter the shell state too, before the next one.
 */
#include "shell/AppCycle.h"
#include "shell/CommandLine.h"
#include "shell/ExitCheck.h"
#include "shell/SystemConfig.h"

#include "FakeShell.h"
#include "ShellDataRoot.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <thread>

namespace {

class AppCycle : public C_CycleFixture {
protected:
    C_ShellDataRoot m_root;
    void SetUp() override {
        // The base fixture comes up first and also goes down first, so the data folder is still
        // there while the base puts its state away.
        C_CycleFixture::SetUp();
        m_root.SetUp();
        // A cycle does not run without the SCREEN folder, as WithoutScreenFolderNoCycleRuns shows,
        // so it has to exist before a test starts.
        std::filesystem::create_directories(m_root.sAt("SCREEN"));
        std::filesystem::create_directories(m_root.sAt("DEALSYS"));
        m_fake.m_setQuiet = {"IntlDaily"};
        vScreens(1);
    }
    void TearDown() override {
        C_CycleFixture::TearDown();
        m_root.TearDown();
    }
    // Keeps the fake's screen number, the start-up count and the thread id array in step; a test
    // that changed just one would have the cycle see a contradictory set-up. The ids go back to 0,
    // so a nonzero id seen later was recorded by the run itself.
    void vScreens(int n) {
        m_fake.m_iScreens = n;
        g_tStartup.iScreenCount = n;
        g_tStartup.vThreadIds.assign(static_cast<size_t>(n), 0);
        g_tStartup.bHaveThreadArrays = true;
    }
    // Takes the fake's lock because the log is shared with threads of the cycle. Entries are
    // compared whole, so a count for "ScreenLoop1" does not take in "ScreenLoop10".
    int iCount(const std::string& s) {
        std::lock_guard<std::mutex> hold(m_fake.m_lock);
        return static_cast<int>(std::count(m_fake.m_vLog.begin(), m_fake.m_vLog.end(), s));
    }
};

// Serves as a filter for vLogOf; the set sorts its names, so the order a test checks comes from
// the log and not from here.
const std::set<std::string> kConstruct = {"UpdateHub", "KindIndex", "DataFeedInfo", "StockLists", "TaskRecords", "UpdateCounters",
                                          "NewStock", "AlarmHistory", "Investment", "TickUtil", "Fundamental", "Schedule", "Alarm.\\",
                                          "Robot.\\", "Guess", "TradeAccounts", "StartDde", "StartTarnDll", "ExRights", "Warrants"};
// Holds StopRelays and SaveTables3 although an ordinary end logs neither: being in the filter,
// they would show up in the result if they ran by mistake.
const std::set<std::string> kTeardown = {"StopDde", "StopTarnDll", "StopRelays", "ReleaseTrade", "ClearAlarm", "ClearRobot",
                                         "TerminateKernel", "FreeConstructed", "ClearHub", "SaveTables3", "SaveTables7",
                                         "FreeNameTables", "DeleteKernel", "FreeCompressor", "FreeEventBuffer", "CloseBrowsers"};

TEST_F(AppCycle, OneCycleBuildsRunsEveryScreenAndTearsDownInOrder) {
    for (int iScreens : {1, 2}) {
        // The checks below count entries over the whole log and look at recorded ids, so leftovers
        // of the one-screen pass would make "ScreenLoop0" count 2 and let screen 0 pass on its old
        // id.
        m_fake.m_vLog.clear();
        m_vTrace.clear();
        m_fake.m_mLoopSawId.clear();
        m_fake.m_mThreadIds.clear();
        vScreens(iScreens);
        m_fake.m_bUsedDeal = true;
        EXPECT_EQ(iRunApplicationCycles(), kExitNormal);
        EXPECT_EQ(m_fake.vLogOf(kConstruct),
                  (std::vector<std::string>{"UpdateHub", "KindIndex", "DataFeedInfo", "StockLists", "TaskRecords", "UpdateCounters",
                                            "NewStock", "AlarmHistory", "Investment", "TickUtil", "Fundamental", "Schedule", "Alarm.\\",
                                            "Robot.\\", "Guess", "TradeAccounts", "StartDde", "StartTarnDll", "ExRights", "Warrants"}));
        EXPECT_EQ(m_fake.vLogOf(kTeardown),
                  (std::vector<std::string>{"StopDde", "StopTarnDll", "ReleaseTrade", "ClearAlarm", "ClearRobot", "TerminateKernel",
                                            "FreeConstructed", "ClearHub", "SaveTables7", "FreeNameTables", "DeleteKernel",
                                            "FreeCompressor", "FreeEventBuffer", "CloseBrowsers"}));
        for (int i = 0; i < iScreens; ++i) {
            EXPECT_NE(m_fake.m_mLoopSawId[i], 0) << "screen " << i << " ran with its thread id recorded";
            EXPECT_EQ(iCount("ScreenLoop" + std::to_string(i)), 1);
        }
        // Comparing the complete list, not just searching it, also proves that the reset ran once.
        const auto vOrder = vTracesWith("☆★");
        EXPECT_EQ(vOrder, (std::vector<std::string>{"☆★系統重置★☆", "☆★系統重置完★☆"}));
        EXPECT_TRUE(bTraced("結束雲梭星"));
        EXPECT_TRUE(bTraced("掰一"));
        EXPECT_TRUE(bTraced("C_ApplicationInitThread Out Run")) << "the init thread ran and was joined";
        EXPECT_EQ(g_bExitAll.load(), true);
        // The fixture provides no station file, so the first pass writes six 0xFF bytes;
        // StationNumbersSurviveTheCycleAndHooksRunAtTheirPoints covers a file that already holds
        // numbers.
        EXPECT_EQ(m_root.sRead("SYSTEM/USER_ID.DAT"), std::string(6, '\xFF')) << "teardown writes the station file";
        EXPECT_TRUE(std::filesystem::is_directory(m_root.sAt("DEALQRY")));
    }
}

// Screens save their settings into TASK\NN\ once there are two or more:
// the cycle makes those folders before the screens run.
TEST_F(AppCycle, TheCycleMakesATaskFolderPerScreenFromTwoScreensOn) {
    for (int iScreens : {1, 3}) {
        // Folders left by an earlier pass would hide a cycle that makes none, or one that makes
        // them when it should not.
        std::filesystem::remove_all(m_root.sAt("TASK"));
        vScreens(iScreens);
        EXPECT_EQ(iRunApplicationCycles(), kExitNormal);
        EXPECT_EQ(std::filesystem::exists(m_root.sAt("TASK")), iScreens > 1) << iScreens;
        for (const char* psz : {"TASK/01", "TASK/02", "TASK/03"})
            EXPECT_EQ(std::filesystem::is_directory(m_root.sAt(psz)), iScreens > 1) << psz;
        // With 3 screens the numbering runs from 01 to 03, so 04 would mean a count that is one
        // too high.
        EXPECT_FALSE(std::filesystem::exists(m_root.sAt("TASK/04")));
    }
}

// A step logs its name before it reports failure, which is why StockLists, the fourth of twenty
// steps, is the last entry while the sixteen after it are missing. The exit code stays normal; the
// failure shows in the message box alone.
TEST_F(AppCycle, ConstructionStopsAtTheFirstFailingStep) {
    m_fake.m_setFail = {"StockLists"};
    EXPECT_EQ(iRunApplicationCycles(), kExitNormal);
    EXPECT_EQ(m_fake.vLogOf(kConstruct), (std::vector<std::string>{"UpdateHub", "KindIndex", "DataFeedInfo", "StockLists"}));
    EXPECT_EQ(iCount("ScreenLoop0"), 0);
    EXPECT_EQ(m_fake.m_vBoxes.back(), "error:系統重置失敗 !!");
}

// The empty table leads to two resets: the first copies the backups into place and goes round
// again, the second finds the table still empty and gives up with the address check and the status
// box. Screens do not run in either.
TEST_F(AppCycle, EmptyNameTableRestoresTheBackupsOnceAndTearsDownOnlyWhatWasBuilt) {
    struct Case {
        const char* pszName;
        int iLoad;
        bool bBackups;
        bool bSaved;
    };
    const Case cases[] = {
        {"tables loaded, backups present", 0, true, true},
        {"tables failed to load", -1, false, false},
    };
    for (const Case& c : cases) {
        m_fake.m_vLog.clear();
        // The cases share the process-wide state, so flags and built services of the previous case
        // have to go before the next run.
        vResetShellState();
        vForgetBuiltServices();
        vScreens(1);
        // The 0 between the two fives is the empty name table. The fake keeps it for both resets,
        // so restoring the files cannot cure it and the second attempt is reached.
        m_fake.m_vKindCounts = {5, 0, 5};
        m_fake.m_iLoad = c.iLoad;
        // With the live table gone, "names8" in it afterwards can only have come from the backup.
        std::filesystem::remove(m_root.sAt("XNAME8.STK"));
        if (c.bBackups) {
            m_root.vWrite("XNAME8.BAK", "names8");
            m_root.vWrite("XNAME7.BAK", "names7");
            // A fixed time long past lets the check below tell a copy that keeps the file time
            // from one stamped with the moment of copying.
            struct timespec ts[2] = {{1000000000, 0}, {1000000000, 0}};
            ::utimensat(AT_FDCWD, m_root.sAt("XNAME8.BAK").c_str(), ts, 0);
        }
        EXPECT_EQ(iRunApplicationCycles(), kExitNormal) << c.pszName;
        EXPECT_EQ(iCount("LayoutScenario"), 2) << c.pszName;
        EXPECT_EQ(iCount("CheckAddress"), 1) << "the second empty table asks for the address check";
        EXPECT_EQ(iCount("ScreenLoop0"), 0);
        EXPECT_EQ(m_fake.m_vBoxes.back(), "status:股名表有誤 !!");
        if (c.bBackups) {
            EXPECT_EQ(m_root.sRead("XNAME8.STK"), "names8");
            EXPECT_EQ(m_root.sRead("XNAME7.STK"), "names7");
            struct stat st;
            ASSERT_EQ(::stat(m_root.sAt("XNAME8.STK").c_str(), &st), 0);
            EXPECT_EQ(st.st_mtime, 1000000000) << "file times kept";
        }
        // Construction was not reached, so the teardown steps belonging to it must stay out of the
        // log; the kernel comes from the reset and goes each time.
        EXPECT_EQ(iCount("FreeConstructed"), 0) << c.pszName;
        EXPECT_EQ(iCount("ClearHub"), 0) << c.pszName;
        EXPECT_EQ(iCount("ClearAlarm"), 0) << c.pszName;
        // Tables that loaded are saved in both teardowns; after a load result of -1 there is
        // nothing sound to save, and the files on disk stay as they are.
        EXPECT_EQ(iCount("SaveTables7"), c.bSaved ? 2 : 0) << c.pszName;
        EXPECT_EQ(iCount("DeleteKernel"), 2) << "the kernel made by each reset goes";
    }
}

// A restart saves in mode 3, an ordinary end in mode 7. With the update exit the program stops
// after that one cycle; without it a second cycle follows and ends normally, which gives the pair
// SaveTables3, SaveTables7.
TEST_F(AppCycle, RestartRequestTearsDownInModeThreeAndEndsWithUpdateExit) {
    struct Case {
        bool bUpdateExit;
        int iCycles;
        std::vector<std::string> vSaves;
    };
    const Case cases[] = {
        {true, 1, {"SaveTables3"}},
        {false, 2, {"SaveTables3", "SaveTables7"}},
    };
    for (const Case& c : cases) {
        m_fake.m_vLog.clear();
        vResetShellState();
        vForgetBuiltServices();
        vScreens(1);
        m_fake.m_bUpdateExit = c.bUpdateExit;
        int iLoops = 0;
        m_fake.m_fnInLoop = [&iLoops](int) {
            // Just the first loop asks; asking in each one would make the case without update exit
            // restart for ever.
            if (iLoops++ == 0) g_tCycle.wRestartRequested = 1;
        };
        EXPECT_EQ(iRunApplicationCycles(), kExitNormal);
        EXPECT_EQ(iCount("LayoutScenario"), c.iCycles);
        EXPECT_EQ(m_fake.vLogOf({"SaveTables3", "SaveTables7"}), c.vSaves);
        // The request has to be used up, or the following cycle would take it for a new one.
        EXPECT_EQ(g_tCycle.wRestartRequested.load(), 0);
        if (c.bUpdateExit) {
            EXPECT_EQ(g_tCycle.byReconnect.load(), 1);
        }
    }
}

// A signal's end request during a cycle that would run again (a restart, a
// layout reload) ends the program after this cycle instead of being cleared
// by the next one's start.
TEST_F(AppCycle, AnEndRequestDuringACycleThatWouldRestartEndsTheProgram) {
    struct Case {
        const char* pszName;
        // A plain function pointer is enough, as the lambdas in the table capture nothing.
        void (*fnAsk)();
    };
    const Case cases[] = {
        {"restart request", [] { g_tCycle.wRestartRequested = 1; }},
        {"layout reload", [] {
             g_tCycle.byLayoutReload = 1;
             g_tCycle.byLeaveScreenLoops = 1;
         }},
    };
    for (const Case& c : cases) {
        m_fake.m_vLog.clear();
        vResetShellState();
        vForgetBuiltServices();
        vScreens(1);
        m_fake.m_bUpdateExit = false;
        m_fake.m_fnInLoop = [&c](int) {
            // Asks in every loop, unlike the restart test, so that a cycle wrongly started after
            // the end request shows as a second "ScreenLoop0".
            c.fnAsk();
            g_bEndRequested = true;
            g_bExitAll = true;
        };
        EXPECT_EQ(iRunApplicationCycles(), kExitNormal) << c.pszName;
        EXPECT_EQ(iCount("ScreenLoop0"), 1) << c.pszName;
    }
    vResetShellState();
    // The hook refers to a local of this test, so it is dropped before that local goes out of
    // scope.
    m_fake.m_fnInLoop = nullptr;
}

// A reload goes through the screen loop twice but loads the tables, builds and resets once. Task
// records are reloaded in between, and the single SaveTables7 after that belongs to the final
// teardown.
TEST_F(AppCycle, LayoutReloadRunsTheNextCycleWithoutResetOrTeardown) {
    int iLoops = 0;
    m_fake.m_fnInLoop = [&iLoops](int) {
        if (iLoops++ == 0) {
            g_tCycle.byLayoutReload = 1;
            // The reload flag says what comes next; this one makes the running screens leave their
            // loops, so the two are set together.
            g_tCycle.byLeaveScreenLoops = 1;
        }
    };
    EXPECT_EQ(iRunApplicationCycles(), kExitNormal);
    EXPECT_EQ(iCount("ScreenLoop0"), 2);
    EXPECT_EQ(iCount("LoadTablesWriter"), 1);
    EXPECT_EQ(iCount("UpdateHub"), 1);
    EXPECT_EQ(iCount("TaskRecordsReload"), 1);
    EXPECT_EQ(iCount("SaveTables7"), 1);
    EXPECT_EQ(m_fake.vLogOf({"TaskRecordsReload", "SaveTables7"}), (std::vector<std::string>{"TaskRecordsReload", "SaveTables7"}));
    EXPECT_EQ(vTracesWith("☆★系統重置★☆").size(), 1u);
}

TEST_F(AppCycle, LanTransportFailuresShowTheirBoxAndEndTheCycle) {
    struct Case {
        int iLan;
        const char* pszBox;
    };
    // Codes 0, 1 and 2 have a box each, while -1 and 7 stand for results without a text of their
    // own and share the general one.
    const Case cases[] = {{0, "Error:IPX and UDP Init Failed !!"}, {1, "Error:IPX Init Failed !!"}, {2, "Error:UDP Init Failed !!"},
                          {-1, "Error:There are ERRORs in Lan_Init!!"}, {7, "Error:There are ERRORs in Lan_Init!!"}};
    for (const Case& c : cases) {
        m_fake.m_vLog.clear();
        m_fake.m_vBoxes.clear();
        m_fake.m_bNetware = true;
        m_fake.m_iLan = c.iLan;
        testing::internal::CaptureStdout();
        EXPECT_EQ(iRunApplicationCycles(), kExitNormal);
        const std::string sOut = testing::internal::GetCapturedStdout();
        EXPECT_NE(sOut.find("\nInit Environment Failed !!"), std::string::npos);
        ASSERT_FALSE(m_fake.m_vBoxes.empty());
        // Looks at the first box, since the end of the cycle may add others behind it.
        EXPECT_EQ(m_fake.m_vBoxes.front(), c.pszBox);
        EXPECT_EQ(iCount("ScreenLoop0"), 0);
        EXPECT_EQ(iCount("LoadTablesWriter"), 0);
        // At least once, because the failing start-up and the teardown may both close the LAN.
        EXPECT_GE(iCount("CloseLan"), 1);
    }
}

// A LAN node whose reception thread does not start stops its start-up
// before it sets up its transports.
TEST_F(AppCycle, LanStartUpStopsWhenTheReceptionThreadDoesNotStart) {
    m_fake.m_bNetware = true;
    m_fake.m_setFail.insert("LanReceiver");
    testing::internal::CaptureStdout();
    EXPECT_EQ(iRunApplicationCycles(), kExitNormal);
    const std::string sOut = testing::internal::GetCapturedStdout();
    EXPECT_NE(sOut.find("\nInit Environment Failed !!"), std::string::npos);
    EXPECT_EQ(iCount("ScreenLoop0"), 0);
    EXPECT_EQ(iCount("LoadTablesWriter"), 0);
    // No transport entry proves that start-up ended at the receiver and not at a later step with
    // the same message.
    EXPECT_EQ(iCount("LanTransports"), 0);
    EXPECT_GE(iCount("CloseLan"), 1);
}

TEST_F(AppCycle, LanClientLogsInAfterItsTransportAndStopsWhenNotLetIn) {
    struct Case {
        int iLogin;
        const char* pszBox;  // null: the cycle goes on
    };
    const Case cases[] = {{0, "Error:Data Server Full !!"}, {-1, "Error:No Data Server !!"}, {1, nullptr}};
    for (const Case& c : cases) {
        m_fake.m_vLog.clear();
        m_fake.m_vBoxes.clear();
        m_fake.m_bNetware = true;
        m_fake.m_bClient = true;
        m_fake.m_iLogin = c.iLogin;
        testing::internal::CaptureStdout();
        iRunApplicationCycles();
        // The text is not needed, but the capture has to end here: googletest allows one stdout
        // capture at a time, and the next case opens another.
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(m_fake.vLogOf({"LanTransports", "ClientLogin"}), (std::vector<std::string>{"LanTransports", "ClientLogin"}));
        if (c.pszBox) {
            ASSERT_FALSE(m_fake.m_vBoxes.empty()) << c.iLogin;
            EXPECT_EQ(m_fake.m_vBoxes.front(), c.pszBox);
            EXPECT_EQ(iCount("ScreenLoop0"), 0);
            EXPECT_GE(iCount("CloseLan"), 1);
        } else {
            // rfind with position 0 matches at the start of the text only, so boxes of another
            // kind are allowed once the client is let in.
            for (const std::string& sBox : m_fake.m_vBoxes) EXPECT_NE(sBox.rfind("Error:", 0), 0u) << sBox;
            EXPECT_EQ(iCount("ScreenLoop0"), 1);
        }
    }
    // A data server logs in nowhere.
    m_fake.m_vLog.clear();
    m_fake.m_bClient = false;
    m_fake.m_bServer = true;
    testing::internal::CaptureStdout();
    iRunApplicationCycles();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(iCount("ClientLogin"), 0);
}

TEST_F(AppCycle, WithoutScreenFolderNoCycleRuns) {
    std::filesystem::remove_all(m_root.sAt("SCREEN"));
    testing::internal::CaptureStderr();
    EXPECT_EQ(iRunApplicationCycles(), kExitNormal);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(iCount("Compressor"), 0);
    EXPECT_EQ(iCount("ScreenLoop0"), 0);
    // The run gives up before it makes its own folders, not merely before the screens.
    EXPECT_FALSE(m_root.bExists("SYSTEM"));
}

// Sending needs both the automatic switch and state 2. In the refused cases none of the four calls
// may appear, so the state and mode are left alone too, not just the login.
TEST_F(AppCycle, AutoConnectSendsTheLoginOnlyWhenAllowed) {
    struct Case {
        bool bAuto;
        int iState;
        bool bLogin;
    };
    const Case cases[] = {{true, 2, true}, {true, 5, false}, {true, 0, false}, {false, 2, false}};
    for (const Case& c : cases) {
        m_fake.m_vLog.clear();
        m_fake.m_bAuto = c.bAuto;
        m_fake.m_iState = c.iState;
        EXPECT_EQ(iRunApplicationCycles(), kExitNormal);
        EXPECT_EQ(m_fake.vLogOf({"TSState0", "TSFlag6", "ModeRealTime", "Login"}),
                  c.bLogin ? (std::vector<std::string>{"TSState0", "TSFlag6", "ModeRealTime", "Login"}) : std::vector<std::string>{})
            << c.iState;
    }
}

// The counter runs from 1 to 255 and then back to 1, as in 254, 255, 1. The 300 steps are more
// than one full round, so the wrap is met whatever the starting value.
TEST_F(AppCycle, MarketClearingAdvancesTheCounterSkippingZero) {
    const int iStart = iQuoteFieldUpdateCounter();
    int iLast = iStart;
    for (int i = 0; i < 300; ++i) {
        vOnMarketClearing();
        const int iNow = iQuoteFieldUpdateCounter();
        EXPECT_EQ(iNow, iLast == 255 ? 1 : iLast + 1);
        EXPECT_NE(iNow, 0);
        iLast = iNow;
    }
    vOnMarketClearingDone();
    EXPECT_TRUE(bTraced("☆★系統清盤★☆"));
    EXPECT_TRUE(bTraced("☆★系統清盤完★☆"));
    EXPECT_EQ(m_fake.m_vBoxes.back(), "status:清盤中, 請稍待");
}

}  // namespace

namespace {

TEST_F(AppCycle, StationNumbersSurviveTheCycleAndHooksRunAtTheirPoints) {
    // The explicit length is needed because the data contains zero bytes; built from the literal
    // alone, the string would end after the first byte.
    m_root.vWrite("SYSTEM/USER_ID.DAT", std::string("\x03\x00\x04\x00\x05\x00", 6));
    std::vector<std::string> vHooks;
    vAddCycleHook(E_CycleHook::RESET_BEGIN, [&] { vHooks.push_back("reset"); });
    // Each hook notes how often a neighbouring step has run by then. "built:1" means that
    // Warrants, the last construction step, is done; "teardown:0" that StopDde is still to come;
    // "torn:1" that the kernel is already deleted.
    vAddCycleHook(E_CycleHook::CONSTRUCT_END, [&] { vHooks.push_back("built:" + std::to_string(iCount("Warrants"))); });
    vAddCycleHook(E_CycleHook::TEARDOWN_BEGIN, [&] { vHooks.push_back("teardown:" + std::to_string(iCount("StopDde"))); });
    vAddCycleHook(E_CycleHook::TEARDOWN_END, [&] { vHooks.push_back("torn:" + std::to_string(iCount("DeleteKernel"))); });
    EXPECT_EQ(iRunApplicationCycles(), kExitNormal);
    EXPECT_EQ(m_root.sRead("SYSTEM/USER_ID.DAT"), std::string("\x03\x00\x04\x00\x05\x00", 6));
    EXPECT_EQ(vHooks, (std::vector<std::string>{"reset", "built:1", "teardown:0", "torn:1"}));
}

}  // namespace

namespace {

// At namespace scope because the handler is a plain function pointer and cannot capture a local.
std::vector<int> g_vStuck;

// Shared between the test and the thread left behind, and held by shared_ptr so that it lives as
// long as either of them uses it.
struct T_Hold {
    std::mutex lock;
    std::condition_variable cv;
    bool bRelease = false;
    std::atomic<bool> bLeft{false};
};

TEST_F(AppCycle, ScreenThreadThatDoesNotEndIsLeftAndTheProcessEnds) {
    vScreens(2);
    // The wait grows by 10000 for each screen.
    EXPECT_EQ(dwScreenThreadWait(), 20000u);
    vScreens(1);
    EXPECT_EQ(dwScreenThreadWait(), 10000u);
    vScreens(2);
    auto pHold = std::make_shared<T_Hold>();
    m_fake.m_fnInLoop = [pHold](int i) {
        if (i != 1) return;
        // Screen 1 ignores the end until the test lets it go.
        std::unique_lock<std::mutex> hold(pHold->lock);
        pHold->cv.wait(hold, [&] { return pHold->bRelease; });
        pHold->bLeft = true;
    };
    g_vStuck.clear();
    // Screen 1 never ends in the wait, however long; a short one keeps the test quick.
    vSetStuckThreadEnd(+[](int i) { g_vStuck.push_back(i); }, 50);
    EXPECT_EQ(iRunApplicationCycles(), kExitNormal);
    vSetStuckThreadEnd(nullptr);
    EXPECT_NE(std::find(g_vStuck.begin(), g_vStuck.end(), 1), g_vStuck.end());
    {
        // The block ends before the join on purpose: the waiting thread needs this lock to return
        // from its wait, so joining while holding it would never finish.
        std::lock_guard<std::mutex> hold(pHold->lock);
        pHold->bRelease = true;
    }
    pHold->cv.notify_all();
    // Joining before the check makes sure the thread has finished its loop function, and keeps it
    // from running on into later tests.
    vJoinLeftScreenThreads();
    EXPECT_TRUE(pHold->bLeft);
}

}  // namespace

namespace {

// The command-line switches are applied again at the top of every cycle,
// over whatever CONFIG.DAT set meanwhile.
TEST_F(AppCycle, EveryCycleAppliesTheCommandLineSwitches) {
    const std::string sNodeBefore = g_tLan.sNodeId;
    // The node name is put in capitals and cut to 8 characters, so the ten letters give ABCDEFGH,
    // and the folder is that name with a backslash. The switches stand in different forms to show
    // that each is recognised by its own.
    g_tStartup.vSwitches = {"trans_file", "NET_ID:abcdefghij", "--headless"};
    g_tSwitches.bTransFile = false;
    EXPECT_EQ(iRunApplicationCycles(), kExitNormal);
    EXPECT_TRUE(g_tSwitches.bTransFile.load());
    EXPECT_EQ(g_tLan.sNodeId, "ABCDEFGH");
    EXPECT_EQ(g_tSwitches.sNodeFolder, "ABCDEFGH\\");
    // The switches live in globals that outlast the test, so they are put back by hand.
    g_tStartup.vSwitches.clear();
    g_tSwitches.bTransFile = false;
    g_tSwitches.bNodeIdGiven = false;
    g_tSwitches.sNodeFolder.clear();
    g_tLan.sNodeId = sNodeBefore;
}

}  // namespace
