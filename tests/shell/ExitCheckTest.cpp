/*
 * Exercises the exit check, the background step and the bulletin menu without real time or a real
 * screen. A manual clock supplies the time of day, and fake kernels and dialogs record what the
 * code asks of them. The exit and background functions read global flags and the current screen
 * number, so a test sets these, calls one function and reads the flags or the log. The bulletin
 * tests share the same fixture: they write files, script the menu choices and compare the menus
 * and texts shown. Since flags and fakes are global, they are put in place before each test and
 * withdrawn after it.
 */
#include "shell/Bulletin.h"
#include "shell/ExitCheck.h"

#include "platform/Clock.h"

#include "ShellFixture.h"

namespace {

class C_FakeKernels : public I_BackgroundKernels {
public:
    bool bAccountsLoaded() override { return m_bAccounts; }
    void vAccountsStep() override { m_sLog += "accounts;"; }
    void vRefreshAlarmSettings(const char* pszText) override { m_sLog += std::string("refresh ") + pszText + ";"; }
    void vAlarmRoutine() override { m_sLog += "alarm;"; }
    void vRobotRoutine() override { m_sLog += "robot;"; }
    bool m_bAccounts = false;
    // One string for all calls keeps their order, so a single comparison checks both which
    // routines ran and in what sequence.
    std::string m_sLog;
};

class C_FakeDialogs : public I_ShellDialogs {
public:
    void vBeepAndWait(uint32_t ms) override { m_vBeeps.push_back(ms); }
    int iShowListMenu(const std::vector<std::string>& vItems) override {
        m_vMenus.push_back(vItems);
        // When the scripted choices run out the menu answers cancel. That ends a loop that keeps
        // showing the menu, and a test without choices sees it once.
        if (m_vChoices.empty()) return kListMenuCancel;
        int c = m_vChoices.front();
        m_vChoices.erase(m_vChoices.begin());
        return c;
    }
    void vShowTextFile(const std::string& sPath, const std::string& sTitle) override {
        m_vShown.push_back(sPath + "|" + sTitle);
    }
    std::vector<uint32_t> m_vBeeps;
    std::vector<std::vector<std::string>> m_vMenus;
    std::vector<int> m_vChoices;
    std::vector<std::string> m_vShown;
};

class ExitCheck : public C_ShellFixture {
protected:
    void SetUp() override {
        C_ShellFixture::SetUp();
        N_Platform::vSetClock(&m_tClock);
        vSetBackgroundKernels(&m_tKernels);
        vSetShellDialogs(&m_tDialogs);
        vClearFlags();
    }
    void TearDown() override {
        // The flags outlive a test, so they are cleared at both ends; a g_bExitAll left set would
        // make the next exit check answer true.
        vClearFlags();
        N_Platform::vSetClock(nullptr);
        vSetBackgroundKernels(nullptr);
        vSetShellDialogs(nullptr);
        C_ShellFixture::TearDown();
    }
    static void vClearFlags() {
        g_bExitAll = false;
        g_bAutoTeleDue = false;
        g_bDownloadRequested = false;
        g_bTeleConverting = false;
        g_bAlarmRefresh = false;
    }
    void vAt(int h, int m, int s) {
        m_tClock.m_tLocal.iHour = h;
        m_tClock.m_tLocal.iMinute = m;
        m_tClock.m_tLocal.iSecond = s;
    }

    N_Platform::C_ManualClock m_tClock;
    C_FakeKernels m_tKernels;
    C_FakeDialogs m_tDialogs;
};

TEST_F(ExitCheck, ShutdownFiresOnlyInTheThirtySecondsAfterItsTime) {
    g_tConfig.iAutoShutdownTime = 15 * 3600;
    struct {
        int h, m, s;
        bool bFires;
    } cases[] = {{15, 0, 0, false}, {15, 0, 1, true}, {15, 0, 29, true}, {15, 0, 30, false}, {14, 59, 59, false}};
    // The limit is 54000 seconds after midnight. It fires from 54001 to 54029; the exact time
    // itself and the thirtieth second are both outside.
    for (const auto& c : cases) {
        g_bExitAll = false;
        vAt(c.h, c.m, c.s);
        vCheckAutoShutdown();
        EXPECT_EQ(g_bExitAll.load(), c.bFires) << c.h << ":" << c.m << ":" << c.s;
    }
    // the built-in 99:00 never comes
    g_tConfig = T_SystemConfig();
    g_bExitAll = false;
    vAt(23, 59, 59);
    vCheckAutoShutdown();
    EXPECT_FALSE(g_bExitAll);
}

TEST_F(ExitCheck, ScreenZeroRunsShutdownAndTheDownloadCheck) {
    g_tConfig.iAutoShutdownTime = 15 * 3600;
    vAt(15, 0, 5);
    m_tScreens.m_iScreen = 1;
    EXPECT_FALSE(bCheckExitRequest()) << "other screens only read the exit-all flag";
    EXPECT_FALSE(g_bExitAll);
    m_tScreens.m_iScreen = 0;
    // At 15:00:05 screen 0 runs the shutdown check, which sets g_bExitAll. Screen 1 then answers
    // true because it reads that flag.
    EXPECT_TRUE(bCheckExitRequest());
    EXPECT_TRUE(g_bExitAll);
    m_tScreens.m_iScreen = 1;
    EXPECT_TRUE(bCheckExitRequest());

    g_bExitAll = false;
    // Nine o'clock lies outside the shutdown window, so from here a true can only come from the
    // download check. That needs the switch on, a loaded schedule and a due time, and the steps
    // add them one by one.
    vAt(9, 0, 0);
    m_tScreens.m_iScreen = 0;
    m_tSchedule.m_bDue = true;
    EXPECT_FALSE(bCheckExitRequest()) << "the automatic download is off";
    g_tConfig.bAutoTeleSwitch = true;
    m_tSchedule.m_bLoaded = false;
    EXPECT_FALSE(bCheckExitRequest()) << "no schedule loaded";
    m_tSchedule.m_bLoaded = true;
    EXPECT_TRUE(bCheckExitRequest());
    // With just the due flag set, state 2 answers true and state 3 false. State 3 turns true
    // below, once a download is requested.
    EXPECT_TRUE(iCheckExitState(2));
    EXPECT_FALSE(iCheckExitState(3));
    m_tSchedule.m_bDue = false;
    EXPECT_TRUE(bCheckExitRequest()) << "the due flag stays until the download clears it";
    g_bAutoTeleDue = false;
    g_bDownloadRequested = true;
    EXPECT_TRUE(iCheckExitState(3));
    EXPECT_FALSE(iCheckExitState(7));
}

TEST_F(ExitCheck, LanClientsDoNotCheckTheDownload) {
    g_tLan.bNetware = true;
    g_tConfig.bAutoTele = true;
    // All the other conditions for a download hold, so the LAN flag alone keeps the due flag from
    // being set.
    m_tSchedule.m_bDue = true;
    EXPECT_FALSE(bCheckExitRequest());
    EXPECT_FALSE(g_bAutoTeleDue);
}

TEST_F(ExitCheck, BackgroundStepRunsOnScreenZeroOnly) {
    m_tScreens.m_iScreen = 2;
    vBackgroundRoutine();
    EXPECT_EQ(m_tKernels.m_sLog, "");
    m_tScreens.m_iScreen = 0;
    m_tKernels.m_bAccounts = true;
    g_bAlarmRefresh = true;
    g_bTeleConverting = true;
    vBackgroundRoutine();
    // The refresh request is held back and not lost: the flag stays set through this pass, and the
    // next one after the conversion carries it out and clears it.
    EXPECT_EQ(m_tKernels.m_sLog, "accounts;alarm;robot;") << "no refresh while a conversion runs";
    g_bTeleConverting = false;
    m_tKernels.m_sLog.clear();
    vBackgroundRoutine();
    EXPECT_EQ(m_tKernels.m_sLog, "accounts;refresh 即時警示重整中...;alarm;robot;");
    EXPECT_FALSE(g_bAlarmRefresh);
}

using Bulletins = ExitCheck;

std::string sBulletin(const std::string& sFirstLine, size_t uSize = 200) {
    std::string s = sFirstLine + "\r\n";
    // The larger of the two sizes is used so that a long first line is not cut. The default of 200
    // is above the 128 bytes a bulletin needs.
    s.resize(std::max(uSize, s.size()), 'x');
    return s;
}

TEST_F(Bulletins, NoFileBeeps) {
    EXPECT_EQ(iShowBulletins(), 0);
    EXPECT_EQ(m_tDialogs.m_vBeeps, std::vector<uint32_t>{100});
    EXPECT_TRUE(m_tDialogs.m_vMenus.empty());
}

TEST_F(Bulletins, AtMostTwentyOfAtLeast128BytesSortedByName) {
    // The files are written in falling order and with mixed case, so the result has to be sorted,
    // and without regard to case: news03.doc comes before NEWS04.DOC.
    for (int i = 24; i >= 3; --i) {
        char name[32];
        std::snprintf(name, sizeof name, i % 2 ? "news%02d.doc" : "NEWS%02d.DOC", i);
        vWrite(name, sBulletin("T" + std::to_string(i)));
    }
    vWrite("NEWS00.DOC", sBulletin("T0"));
    vWrite("NEWS01.DOC", sBulletin("short", 127));
    vWrite("NEWS02.DOC", sBulletin("edge", 128));
    // This creates a folder whose name looks like a bulletin; it must not be listed.
    vWrite("NEWSDIR.DOC/x", "");
    std::vector<T_BulletinEntry> v = vFindBulletins();
    ASSERT_EQ(v.size(), 20u);
    EXPECT_EQ(v[0].sFile, "NEWS00.DOC");
    EXPECT_EQ(v[1].sFile, "NEWS02.DOC") << "127 bytes is too short, 128 is enough";
    EXPECT_EQ(v[2].sFile, "news03.doc");
    // 00 and 02 plus 03 to 20 make the twenty entries, so 21 to 24 fall away.
    EXPECT_EQ(v[19].sFile, "NEWS20.DOC");
    EXPECT_TRUE(v[0].bNew);
}

TEST_F(Bulletins, Titles) {
    struct {
        const char* pszFile;
        const char* pszLine;
        const char* pszTitle;
    } cases[] = {
        {"NEWS00.DOC", "公告(1234)", "公告"},
        {"NEWS00.DOC", "公告(12a4)", "公告(12a4)"},
        {"NEWS05.DOC", "公告(1234)", "公告(1234)"},  // only the first bulletin is cut
        {"NEWS05.DOC", "A long first line of the bulletin", "A long first line o"},
        {"NEWS05.DOC", "許功蓋許功蓋許功蓋許功蓋", "許功蓋許功蓋許功蓋"},  // never half a character
        {"NEWS05.DOC", "Tab\t", "Tab "},
    };
    for (const auto& c : cases) {
        vWrite(c.pszFile, sBulletin(c.pszLine));
        std::string title = "old";
        vReadBulletinTitle(c.pszFile, title);
        EXPECT_EQ(title, c.pszTitle) << c.pszLine;
    }
    // The old text shows that a missing file empties the title and does not leave it as it was.
    std::string title = "old";
    vReadBulletinTitle("NEWS99.DOC", title);
    EXPECT_EQ(title, "");
}

TEST_F(Bulletins, NewMarkIsGoneAfterOneViewingAndBackAfterARewrite) {
    vWrite("NEWS01.DOC", sBulletin("First"));
    vWrite("NEWS02.DOC", sBulletin("Second"));
    // Choices are positions in the menu: with two bulletins, 0 and 1 are the entries and 2 is the
    // Q item that leaves it.
    m_tDialogs.m_vChoices = {1, 2};  // the second bulletin, then the Q item
    iShowBulletins();
    ASSERT_EQ(m_tDialogs.m_vMenus.size(), 2u);
    EXPECT_EQ(m_tDialogs.m_vMenus[0],
              (std::vector<std::string>{"*  A First", "*  B Second", "   Q 離開"}));
    EXPECT_EQ(m_tDialogs.m_vMenus[1][1], "   B Second") << "marked viewed at once";
    EXPECT_EQ(m_tDialogs.m_vShown, std::vector<std::string>{"NEWS02.DOC|Second"});

    m_tDialogs.m_vMenus.clear();
    // No choices are left, so this menu is cancelled at once. It shows that the viewed mark
    // outlasts the first call.
    iShowBulletins();
    EXPECT_EQ(m_tDialogs.m_vMenus[0][0], "*  A First");
    EXPECT_EQ(m_tDialogs.m_vMenus[0][1], "   B Second");

    // The rewrite also changes the size, from 200 to 300 bytes, so the file differs even if both
    // writes get the same time.
    vWrite("NEWS02.DOC", sBulletin("Second, again", 300));
    EXPECT_TRUE(bBulletinIsNew("NEWS02.DOC"));
}

TEST_F(Bulletins, MenuItemsAreCutTo24Bytes) {
    std::vector<T_BulletinEntry> v = {{"12345678901234567890", "N", false}};
    // The mark and the letter take 5 bytes, which leaves 19 for the title: the final 0 of the
    // twenty digits is dropped.
    EXPECT_EQ(vBulletinMenuItems(v)[0], "   A 1234567890123456789");
    m_tDialogs.m_vChoices = {5};
    EXPECT_EQ(iChooseBulletin(v), -1) << "an index outside the entries";
}

}  // namespace
