/*
 * Drives the shell's start-up and its helpers against a faked shell and checks them through trace
 * lines, the fake's call log, message boxes and exit codes. Starting a program and ending an
 * earlier copy are tested with real child processes, and the manifest check with a real file in a
 * temporary data root. Most tests share one fixture; the last two need only the lock's own
 * functions. Tests that run several cases in one fixture clear the recorded lines first, since the
 * fixture itself starts afresh only per test.
 */
#include "shell/InstanceLock.h"
#include "shell/ProgramLauncher.h"

#include "FakeShell.h"
#include "ShellDataRoot.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// gtest calls SetUp and TearDown only on the fixture it creates itself, so the data root held as a
// member gets both calls by hand.
class StartUp : public C_CycleFixture {
protected:
    void SetUp() override {
        C_CycleFixture::SetUp();
        m_root.SetUp();
    }
    void TearDown() override {
        C_CycleFixture::TearDown();
        m_root.TearDown();
    }
    C_ShellDataRoot m_root;
};

// Serves twice: as the filter in vSteps and as the exact sequence the result must equal.
const std::vector<std::string> kStandAloneOrder = {
    "[程式初始化] 開始",         "[程式初始化] 讀取設定檔 Config.dat", "[程式初始化] 設定 NodeID",
    "[程式初始化] 呼叫KIVPRNT.EXE", "[程式初始化] 檢查作業系統",        "[程式初始化] 建立視窗",
    "[程式初始化] 讀取字型",     "[程式初始化] 建立ToolBar",           "[程式初始化] 建立執行緒",
    "[程式初始化] 設定螢幕",     "[程式初始化] 設定中文",             "[程式初始化] 設定螢幕訊息",
    "[程式初始化] 完成",
};

// Drops lines that are no step, so other traces do not disturb the comparison. The LAN settings
// line and any failure line are kept on purpose: either one in a stand-alone start makes the
// result differ from kStandAloneOrder, as does a step that runs twice.
std::vector<std::string> vSteps(const std::vector<std::string>& v) {
    std::vector<std::string> out;
    for (const auto& s : v)
        if (std::find(kStandAloneOrder.begin(), kStandAloneOrder.end(), s) != kStandAloneOrder.end() ||
            s == "[程式初始化] 讀取網路版設定檔 Config.dat" || s.find("失敗!") != std::string::npos)
            out.push_back(s);
    return out;
}

TEST_F(StartUp, StepsInOrderTitlesAndTrayForOneAndTwoScreens) {
    struct Case {
        int iScreens;
        const char* pszTip;
        const char* pszTitle0;
    };
    const Case cases[] = {
        {1, "雲梭星 執行中", "雲梭星 build:2024-12-04"},
        {2, "按兩下 顯示操控面板", "雲梭星多螢幕 build:2024-12-04"},
    };
    for (const Case& c : cases) {
        m_vTrace.clear();
        m_fake.m_vLog.clear();
        m_fake.m_iScreens = c.iScreens;
        ASSERT_TRUE(bInitApplication(1)) << c.iScreens;
        EXPECT_EQ(vSteps(vTracesWith("[程式初始化] ")), kStandAloneOrder);
        ASSERT_NE(g_pTrayIcon, nullptr);
        EXPECT_EQ(g_pTrayIcon->sTip(), c.pszTip);
        EXPECT_EQ(g_pTrayIcon->iIcon(), kTrayIconResource);
        EXPECT_EQ(m_fake.m_mTitles[0], c.pszTitle0);
        if (c.iScreens == 2) {
            EXPECT_EQ(m_fake.m_mTitles[1], "螢幕2 ");
        }
        // The whole log is compared, so an extra call fails as well as a missing one. The queue
        // entry carries the screen count: InputQueues1 in the first case, InputQueues2 in the
        // second.
        EXPECT_EQ(m_fake.m_vLog, (std::vector<std::string>{"ReadConfig", "InitLanNode", "CreateScreens", "LoadFonts", "FontSizes0",
                                                           "InputQueues" + std::to_string(c.iScreens), "InstallCallbacks"}));
        EXPECT_EQ(g_tStartup.vThreadIds.size(), static_cast<size_t>(c.iScreens));
        // Ends this start before the next case begins another one in the same process.
        vReleaseStartup();
    }
}

TEST_F(StartUp, LanEditionReadsTheNodeCopyAndRereadsAfterTheNodeId) {
    m_fake.m_bNetware = true;
    ASSERT_TRUE(bInitApplication(1));
    EXPECT_TRUE(bTraced("[程式初始化] 讀取網路版設定檔 Config.dat"));
    // Both settings files are read, the node is set up, and then both are read a second time in
    // the same order.
    EXPECT_EQ(m_fake.vLogOf({"ReadConfig", "ReadNodeConfig", "InitLanNode"}),
              (std::vector<std::string>{"ReadConfig", "ReadNodeConfig", "InitLanNode", "ReadConfig", "ReadNodeConfig"}));
}

TEST_F(StartUp, FailingStepEndsStartUpWithItsTraceAndNoBox) {
    struct Case {
        const char* pszFail;
        int iScreens;
        const char* pszTrace;
    };
    // The middle case names no failing step; its screen count of 0 is what makes the split fail.
    const Case cases[] = {
        {"CreateScreens", 1, "[程式初始化] 建立視窗 失敗!"},
        {"", 0, "[程式初始化] 分割螢幕 失敗!"},
        {"LoadFonts", 1, "[程式初始化] 讀取字型 失敗!"},
    };
    for (const Case& c : cases) {
        m_vTrace.clear();
        m_fake.m_vBoxes.clear();
        m_fake.m_setFail = {c.pszFail};
        m_fake.m_iScreens = c.iScreens;
        // Goes through the program's entry point, so each case checks the exit code, the failing
        // step's own line and the general failure line together.
        EXPECT_EQ(WinMain(T_EntryArgs{"/opt/twquote/bin/twquote", {}, 1}), kExitStartupFailed) << c.pszTrace;
        EXPECT_TRUE(bTraced(c.pszTrace)) << c.pszTrace;
        EXPECT_TRUE(bTraced("[程式初始化] 初始化 失敗!"));
        EXPECT_FALSE(bTraced("[程式初始化] 完成"));
        EXPECT_TRUE(m_fake.m_vBoxes.empty());
        EXPECT_TRUE(bTraced("版本:twquote"));
    }
}

TEST_F(StartUp, PrintHelperNameRule) {
    struct Case {
        std::vector<std::string> vNames;
        const char* pszChosen;
    };
    // Without a numbered candidate the fixed name is the answer, even when the list holds
    // kivprnt.exe in small letters. The higher number does not win: 9 is chosen over 10 and 2 over
    // 12. A chosen name keeps the spelling it has in the list.
    const Case cases[] = {
        {{}, "KIVPRNT.EXE"},
        {{"KIVPRNTX.EXE", "kivprnt.exe", "OTHER.EXE"}, "KIVPRNT.EXE"},
        {{"KIVPRNT10.EXE", "KIVPRNT9.EXE"}, "KIVPRNT9.EXE"},
        {{"kivprnt2.exe", "KIVPRNT12.EXE"}, "kivprnt2.exe"},
        {{"KIVPRNT3.TXT", "KIVPRNT1.EXE"}, "KIVPRNT1.EXE"},
    };
    for (const Case& c : cases) EXPECT_EQ(sChoosePrintHelper(c.vNames), c.pszChosen);
}

TEST_F(StartUp, ProgramsStartOnlyWhenTheManifestChecksumMatches) {
    m_root.vWrite("KIVPRNT1.EXE", "#!/bin/sh\nexit 0\n");
    ::chmod(m_root.sAt("KIVPRNT1.EXE").c_str(), 0755);
    const std::string sSum = sFileSha256(m_root.sAt("KIVPRNT1.EXE"));
    // A SHA-256 sum written in hexadecimal has 64 digits; an empty string here would mean the file
    // was not read.
    ASSERT_EQ(sSum.size(), 64u);
    struct Case {
        std::string sManifest;
        bool bVerified;
    };
    // A line is the sum, two spaces and a bare file name. Letter case in the name and a carriage
    // return at the end do not matter; a wrong sum, a folder in front of the name or another
    // program's name gives an empty path.
    const Case cases[] = {
        {"", false},
        {sSum + "  KIVPRNT1.EXE\n", true},
        {sSum + "  kivprnt1.exe\r\n", true},
        {std::string(64, '0') + "  KIVPRNT1.EXE\n", false},
        {sSum + "  ../KIVPRNT1.EXE\n", false},
        {sSum + "  OTHER.EXE\n", false},
    };
    for (const Case& c : cases) {
        m_root.vWrite(kProgramManifest, c.sManifest);
        const std::string sPath = sVerifiedProgram("KIVPRNT1.EXE");
        EXPECT_EQ(!sPath.empty(), c.bVerified) << c.sManifest;
        if (c.bVerified) {
            // The path must be absolute, because bSpawnProgram refuses a relative one, as the last
            // check shows.
            EXPECT_EQ(sPath[0], '/');
        }
    }
    EXPECT_FALSE(bSpawnProgram("relative/path", {}));
}

// The children of this process named sName (its /proc entry's comm), a
// zombie among them.
int iChildrenNamed(const std::string& sName) {
    int n = 0;
    const std::string sSelf = std::to_string(::getpid());
    for (const auto& e : std::filesystem::directory_iterator("/proc")) {
        std::ifstream in(e.path() / "stat");
        std::string sLine;
        // A process can end between the listing and the read, and /proc also holds entries that
        // are no process; both are passed over.
        if (!std::getline(in, sLine)) continue;
        // pid (comm) state ppid ...
        const size_t uOpen = sLine.find('('), uClose = sLine.rfind(')');
        // A name can itself contain a closing bracket, hence the search from the right: in "12 (a)
        // b) S 7" the name is "a) b", the state S and the parent 7.
        if (uOpen == std::string::npos || uClose == std::string::npos) continue;
        std::istringstream rest(sLine.substr(uClose + 1));
        std::string sState, sParent;
        rest >> sState >> sParent;
        // The kernel cuts comm to 15 characters, so a longer sName would never match.
        if (sParent == sSelf && sLine.substr(uOpen + 1, uClose - uOpen - 1) == sName) ++n;
    }
    return n;
}

// A program started and not waited for (the print helper) is reaped when it
// ends: a trader's day leaves no zombie behind.
TEST_F(StartUp, AProgramStartedWithoutWaitingLeavesNoZombie) {
    const std::string sTrue = std::filesystem::exists("/bin/true") ? "/bin/true" : "/usr/bin/true";
    // The count has to start at 0, or the later wait could be watching some other child.
    ASSERT_EQ(iChildrenNamed("true"), 0);
    ASSERT_TRUE(bSpawnProgram(sTrue, {}));
    // It ends at once; the reaping takes it out of the process table.
    int n = 1;
    // Looks up to 400 times, 25 ms apart, so about ten seconds at most. The test must not call
    // waitpid here: that would do the very reaping it checks for.
    for (int i = 0; i < 400 && (n = iChildrenNamed("true")) != 0; ++i) ::usleep(25000);
    EXPECT_EQ(n, 0) << "the ended program stays a zombie";
}

TEST_F(StartUp, SupportEndpointMustBeHostAndPort) {
    struct Case {
        const char* psz;
        bool bValid;
    };
    // The port must be all digits, and both 0 and 65536 are refused. An IPv6 address needs its
    // brackets; a host that is empty, starts with a dash or holds a space or semicolon is refused.
    const Case cases[] = {
        {"support.example.org:5500", true}, {"10.0.0.1:1", true}, {"[::1]:5900", true},
        {"host", false}, {"host:", false}, {":5900", false}, {"host:0", false}, {"host:65536", false},
        {"host:59a0", false}, {"-e:5900", false}, {"a b:5900", false}, {"host;rm:5900", false},
    };
    for (const Case& c : cases) EXPECT_EQ(bValidEndpoint(c.psz), c.bValid) << c.psz;
}

TEST_F(StartUp, ProgressRowsWrapNearTheBottom) {
    m_fake.m_iHeight = 200;
    for (int i = 0; i < 7; ++i) vShowStartupProgress("line");
    // Rows start at 40 and go down by 30. With a height of 200 the row after 160 would be 190,
    // which is already too near the bottom, so the sixth line is back at 40.
    EXPECT_EQ(m_fake.m_vProgressRows, (std::vector<int>{40, 70, 100, 130, 160, 40, 70}));
}

TEST_F(StartUp, RedrawCallbackPostsOnlyWithItsFlag) {
    vScreenRedrawCallback(1, 0x100000);
    vScreenRedrawCallback(1, 0x000001);
    // One entry for two calls: the second call's flags lack the bit, so it posts nothing.
    EXPECT_EQ(m_fake.m_vPosted, (std::vector<std::string>{"key 1 65385"}));
}

// A second start asks; No leaves the first running, Yes ends it. The first
// copy is a child of this test, holding the lock of the same data root.
TEST_F(StartUp, SecondStartAsksAndEndsTheFirstOnlyOnYes) {
    for (bool bYes : {false, true}) {
        int aPipe[2];
        ASSERT_EQ(::pipe(aPipe), 0);
        // Worked out before the fork, so both processes mean the same file.
        const std::string sLock = N_Platform::sNativePath("TWQUOTE.LCK");
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(aPipe[0]);
            C_InstanceLock lock(sLock);
            const char c = lock.bAcquire() ? 'y' : 'n';
            // The byte tells the parent that the lock has been tried; after it the child only
            // sleeps and keeps the lock.
            if (::write(aPipe[1], &c, 1) != 1) ::_exit(3);
            ::pause();
            ::_exit(0);
        }
        ::close(aPipe[1]);
        char c = 0;
        // Blocks until the child has reported. Without this wait the check below could run before
        // the lock is taken and find no other copy.
        ASSERT_EQ(::read(aPipe[0], &c, 1), 1);
        ::close(aPipe[0]);
        ASSERT_EQ(c, 'y');

        m_fake.m_bYes = bYes;
        m_fake.m_vBoxes.clear();
        // True means that another copy was found, and it comes back for Yes as well as for No.
        EXPECT_TRUE(bCheckSingleInstance());
        ASSERT_EQ(m_fake.m_vBoxes.size(), 1u);
        EXPECT_EQ(m_fake.m_vBoxes[0], "ask:!!! 注意 !!!:*** 雲梭星已在此視窗中執行 ***\n*是否強制結束上一次執行程序?*");
        int status = 0;
        if (bYes) {
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
        } else {
            // With WNOHANG, 0 means the child has not ended. It is then killed and collected here,
            // so that the next round starts with the lock free.
            EXPECT_EQ(::waitpid(pid, &status, WNOHANG), 0) << "the first copy still runs";
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
        }
        vReleaseStartup();
    }
    // The first copy gone, this start takes the lock.
    EXPECT_FALSE(bCheckSingleInstance());
}

TEST(InstanceLock, OwnerIsOnlyEndedWhenItRunsThisProgram) {
    EXPECT_FALSE(bIsOurProgram(static_cast<int>(::getpid())));
    EXPECT_FALSE(bIsOurProgram(1)) << "init is not this program";
    // Has to be refused on the strength of the owner check, the same one that turns process 1 down
    // above.
    EXPECT_FALSE(bEndOurProcess(1, 0));
    EXPECT_FALSE(bIsOurProgram(0));
}

// A lock that cannot be made is no other copy running: the start goes on,
// and a second lock of the same path is then no guard either.
TEST(InstanceLock, ALockFileThatCannotBeMadeDoesNotRefuseTheStart) {
    C_InstanceLock a("/nonexistent-twquote-folder/TWQUOTE.LCK"), b("/nonexistent-twquote-folder/TWQUOTE.LCK");
    EXPECT_TRUE(a.bAcquire());
    EXPECT_TRUE(b.bAcquire());
}

}  // namespace
