// The connect step against a fake session, the address check after a
// failed reset, the bulletin marker and title, and the command line.
#include "shell/ConnectStep.h"
#include "shell/MissingServices.h"

#include "LoopFixture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <fstream>

namespace {

// The base fixture supplies the entry table. m_vCalls and m_vArgs are filled in step, so the
// position of a name in the first is also the position of its argument in the second.
class ConnectStepTest : public C_LoopFixture {
protected:
    // The answers set here let the whole step succeed: usable address, open link, accepted login,
    // and session state 4, which leads to 144. A test replaces just the answer it is about. The
    // base SetUp runs first, before anything is registered.
    void SetUp() override {
        C_LoopFixture::SetUp();
        vAddress("10.1.2.3");
        vFake("bReconnect", 1);
        vFake("bLoginAndWait", 1);
        vFake("iSessionState", 4);
        vFake("vSetSessionState", 0);
        vFake("vCloseLink", 0);
        vFake("vShowStatusBox", 0);
    }
    void vAddress(const std::string& s) {
        // The address goes back through sText, while the return value 1 reports the call itself as
        // done. The text is captured by value, so the entry stays valid after the caller's string
        // is gone. Registering again replaces the earlier address, which the loops below rely on.
        vRegisterEntry("bCheckServerAddress", [s](T_EntryCall& c) {
            c.sText = s;
            return 1;
        });
    }
    std::string sPath(const std::string& s) const { return m_sRoot + "/" + s; }
    void vWrite(const std::string& sName, const std::string& sText, time_t tModified = 0) {
        // Binary mode keeps \r\n as written. The unnamed stream is closed at the end of this
        // statement, before utime runs; a flush after utime would put the current time back on the
        // file.
        std::ofstream(sPath(sName), std::ios::binary) << sText;
        if (tModified) {
            utimbuf t{tModified, tModified};
            utime(sPath(sName).c_str(), &t);
        }
    }
    std::string sRead(const std::string& sName) const {
        std::ifstream f(sPath(sName), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    int iNext() {
        T_Shuttle nav;
        // 112 is none of the codes the tests expect (102, 144, 32762), so a step that left the
        // code untouched would fail the comparison.
        nav.iNextCode = 112;
        vConnectToServer(nav);
        return nav.iNextCode;
    }
};

TEST_F(ConnectStepTest, InvalidOrEmptyAddressShowsTheBoxAndGoesToTheMenu) {
    struct T_Case {
        const char* pszAddress;
        bool bTyped;
        const char* pszBox;
    } cases[] = {
        {"", false, "IP地址不合法,請至系統設定內修改!"},
        {"300.1.1.1", false, "IP地址不合法,請至系統設定內修改!"},
        {"quote.example", false, "IP地址不合法,請至系統設定內修改!"},
        {"255.255.255.255", false, "IP地址不合法,請至系統設定內修改!"},
        {"1.2.3", true, "輸入IP地址不合法,請重新輸入!"},
    };
    for (const auto& c : cases) {
        // bCalled searches the whole record, so calls left from the previous case would satisfy or
        // spoil the checks of this one.
        m_vCalls.clear();
        m_vArgs.clear();
        vAddress(c.pszAddress);
        g_tLoopFlags.bTypedAddress = c.bTyped;
        // Both flags start as true, so finding them false afterwards proves that the failure path
        // cleared them.
        g_tCycle.byReconnect = true;
        g_tLoopFlags.bNameChange = true;
        EXPECT_EQ(iNext(), 102) << c.pszAddress;
        EXPECT_TRUE(bCalled(std::string("vShowErrorMessage:") + c.pszBox)) << c.pszAddress;
        EXPECT_TRUE(bCalled("vSetSessionState"));
        EXPECT_FALSE(bCalled("bReconnect")) << "no link with a bad address";
        EXPECT_FALSE(g_tCycle.byReconnect.load());
        EXPECT_FALSE(g_tLoopFlags.bNameChange.load());
    }
    // The record still holds the last case here. The distance from the start of m_vCalls to the
    // first vSetSessionState picks the matching argument out of m_vArgs.
    EXPECT_EQ(m_vArgs[std::find(m_vCalls.begin(), m_vCalls.end(), "vSetSessionState") - m_vCalls.begin()], 5);
}

TEST_F(ConnectStepTest, TransportFailureShowsTheLinkMessage) {
    // The address stays usable, so the step gets past its first check and fails at the link. Login
    // must then be skipped, because there is nothing to log in over.
    vFake("bReconnect", 0);
    EXPECT_EQ(iNext(), 102);
    EXPECT_TRUE(bCalled("vShowErrorMessage:無法正常與LTS連線"));
    EXPECT_FALSE(bCalled("bLoginAndWait"));
    // State 5 keeps an automatic login from retrying the dead link at once.
    ASSERT_TRUE(bCalled("vSetSessionState"));
    // The ASSERT before this line matters: without a recorded call, find would return the end and
    // the index would lie outside m_vArgs.
    EXPECT_EQ(m_vArgs[std::find(m_vCalls.begin(), m_vCalls.end(), "vSetSessionState") - m_vCalls.begin()], 5);
}

TEST_F(ConnectStepTest, SessionStatesChooseTheNextScreen) {
    // States 1, 2, 3, 5 and 8 lead back to 102, while the other listed values, among them 0 and
    // 255, go on to 144. The reconnect flag must agree with the screen: set exactly when the
    // result is 144.
    struct T_Case {
        int iState, iExpected;
    } cases[] = {{1, 102}, {2, 102}, {3, 102}, {5, 102}, {8, 102}, {0, 144}, {4, 144}, {6, 144}, {255, 144}};
    for (const auto& c : cases) {
        vFake("iSessionState", c.iState);
        // Cleared for each case, since a true left by an earlier 144 case would hide a step that
        // does not set the flag.
        g_tCycle.byReconnect = false;
        EXPECT_EQ(iNext(), c.iExpected) << c.iState;
        EXPECT_EQ(g_tCycle.byReconnect.load(), c.iExpected == 144) << c.iState;
    }
}

TEST_F(ConnectStepTest, ServerDownloadRequestLeavesTheLoops) {
    // The request outranks the normal result: the fakes alone would give 144. Once
    // g_bTeleConverting is set, the step goes on to 144 again.
    g_tLoopFlags.bNewDownloadRequested = true;
    EXPECT_EQ(iNext(), 32762);
    g_bTeleConverting = true;
    EXPECT_EQ(iNext(), 144) << "not while a conversion runs";
}

TEST_F(ConnectStepTest, MissingNameTablesAreFlagged) {
    // One empty kind is enough to raise the flag. The second pass, with a kind of 1, shows that
    // the flag is worked out anew on each pass and does not stick.
    m_tKinds.m_iKind1 = 0;
    iNext();
    EXPECT_TRUE(g_tCycle.byNameTablesMissing.load());
    m_tKinds.m_iKind1 = 1;
    iNext();
    EXPECT_FALSE(g_tCycle.byNameTablesMissing.load());
}

TEST_F(ConnectStepTest, LoginRetriesWhenTheSessionAsksForIt) {
    int n = 0;
    // The entry answers in two ways: the return value tells whether the login worked, and iArg1
    // carries the retry flag back. The first call returns 0 with the flag cleared, which sends the
    // step round again; the second returns 1, so n ends at 2 and the screen is 144.
    vRegisterEntry("bLoginAndWait", [&n](T_EntryCall& c) {
        if (++n == 1) {
            c.iArg1 = 0;  // the session cleared the retry flag
            return 0;
        }
        return 1;
    });
    vFake("bLinkUp", 0);
    EXPECT_EQ(iNext(), 144);
    EXPECT_EQ(n, 2);
}

// A retry the session asks for runs the whole step again: an address that
// went bad or a link that no longer opens is handled as on the first try.
TEST_F(ConnectStepTest, ARetriedLoginChecksTheAddressAndTheLinkAgain) {
    struct T_Case {
        const char* pszSecondAddress;
        int iSecondReconnect;
        const char* pszBox;
    } cases[] = {
        {"", 1, "IP地址不合法,請至系統設定內修改!"},
        {"300.1.1.1", 1, "IP地址不合法,請至系統設定內修改!"},
        {"10.1.2.4", 0, "無法正常與LTS連線"},
    };
    for (const auto& k : cases) {
        m_vCalls.clear();
        m_vArgs.clear();
        int iAsked = 0, iLogins = 0, iReconnects = 0;
        // The counters and the case are captured by reference and belong to one turn of the loop,
        // so the three entries are registered anew in each turn. Entries kept from an earlier turn
        // would refer to variables that no longer exist.
        vRegisterEntry("bCheckServerAddress", [&iAsked, &k](T_EntryCall& c) {
            c.sText = ++iAsked == 1 ? "10.1.2.3" : k.pszSecondAddress;
            return 1;
        });
        vRegisterEntry("bReconnect", [&iReconnects, &k](T_EntryCall&) { return ++iReconnects == 1 ? 1 : k.iSecondReconnect; });
        vRegisterEntry("bLoginAndWait", [&iLogins](T_EntryCall& c) {
            ++iLogins;
            c.iArg1 = 0;  // the session cleared the retry flag
            return 0;
        });
        vFake("bLinkUp", 0);
        g_tCycle.byReconnect = true;
        EXPECT_EQ(iNext(), 102) << k.pszSecondAddress;
        EXPECT_TRUE(bCalled(std::string("vShowErrorMessage:") + k.pszBox)) << k.pszSecondAddress;
        // The login entry would ask for a retry each time it is called. A count of 1 therefore
        // shows that the second round ended before reaching it.
        EXPECT_EQ(iLogins, 1) << "no second login without an address and a link";
        EXPECT_FALSE(g_tCycle.byReconnect.load());
        ASSERT_TRUE(bCalled("vSetSessionState"));
        EXPECT_EQ(m_vArgs[std::find(m_vCalls.begin(), m_vCalls.end(), "vSetSessionState") - m_vCalls.begin()], 5);
    }
}

TEST_F(ConnectStepTest, BulletinIsShownOncePerFileDate) {
    vFake("bLinkUp", 1);
    vFake("bShowTextFile", 1);
    std::filesystem::create_directories(sPath("SYSTEM"));
    // Noon leaves the widest margin for time zones: the local date is still 5 January for offsets
    // from -12 hours up to just under +12 hours.
    const time_t t20240105 = 1704456000;  // 2024-01-05 12:00 UTC
    vWrite("NEWS00.DOC", "盤後公告(15)\r\n內容\r\n", t20240105);
    iNext();
    EXPECT_TRUE(bCalled("bShowTextFile:盤後公告"));
    // Showing the bulletin is the last recorded call of the step, so back() is its argument. The
    // 15 comes from the brackets in the first line, which are also cut from the title.
    EXPECT_EQ(m_vArgs.back(), 15);
    EXPECT_EQ(sRead("SYSTEM/NEWS00.DAT"), "20240105") << "no line break";
    m_vCalls.clear();
    iNext();
    EXPECT_FALSE(bCalled("bShowTextFile:盤後公告")) << "same date: not again";
    // One day, 86400 seconds, moves the file date from 20240105 to 20240106. That is later than
    // the stored marker, so the bulletin counts as unseen again.
    vWrite("NEWS00.DOC", "新公告\r\n", t20240105 + 86400);
    iNext();
    EXPECT_TRUE(bCalled("bShowTextFile:新公告"));
    EXPECT_EQ(sRead("SYSTEM/NEWS00.DAT"), "20240106");
}

TEST_F(ConnectStepTest, BulletinMarkerAndMissingFile) {
    std::string sDate;
    // False has two meanings: with an empty date there is no bulletin at all, with a date there is
    // an unseen one. A caller has to look at sDate before it writes a marker.
    EXPECT_FALSE(bIsBulletinSeen(sDate));
    EXPECT_EQ(sDate, "") << "no bulletin, nothing to mark";
    // An ofstream creates no folders, so SYSTEM must exist before vWrite can place the marker in
    // it.
    std::filesystem::create_directories(sPath("SYSTEM"));
    vWrite("NEWS00.DOC", "x\n", 1704456000);
    vWrite("SYSTEM/NEWS00.DAT", "20240106");
    // The dates are compared by order and not just for equality: file 20240105 against marker
    // 20240106 is seen, against marker 20240104 it is not.
    EXPECT_TRUE(bIsBulletinSeen(sDate)) << "an older file than the marker";
    vWrite("SYSTEM/NEWS00.DAT", "20240104");
    EXPECT_FALSE(bIsBulletinSeen(sDate));
    EXPECT_EQ(sDate, "20240105");
}

TEST_F(ConnectStepTest, BulletinTitleAndDisplayTime) {
    // Brackets with digits are cut from the title and give the seconds. Empty brackets and a zero
    // are cut as well but fall back to 30. Brackets with other content stay in the title and give
    // 0 seconds, as with "公告(x)".
    struct T_Case {
        const char* pszFirstLine;
        int iSeconds;
        const char* pszTitle;
    } cases[] = {
        {"公告(15)\r\n", 15, "公告"},
        {"公告()\n", 30, "公告"},
        {"公告(x)\n", 0, "公告(x)"},
        {"公告(0)\n", 30, "公告"},
        {"只有標題\r\n", 30, "只有標題"},
        {"ABCDEFGHIJKLMNOPQRS", 30, "ABCDEFGHIJKLMNOPQRS"},  // 19 bytes and no line break: nothing dropped
        {"ABCDEFGHIJKLMNOPQR中", 30, "ABCDEFGHIJKLMNOPQR"},  // the read ends inside 中: it goes whole
        // More digits than an int holds: the longest time, no wrap to a negative one.
        {"T(99999999999999)\n", 2147483647, "T"},
        {"T(2147483647)\n", 2147483647, "T"},
        {"T(2147483648)\n", 2147483647, "T"},
    };
    for (const auto& c : cases) {
        vWrite("NEWS00.DOC", c.pszFirstLine);
        std::string sTitle;
        EXPECT_EQ(iReadBulletinTitle(sTitle), c.iSeconds) << c.pszFirstLine;
        EXPECT_EQ(sTitle, c.pszTitle) << c.pszFirstLine;
    }
    // Without a file the result is the same 30 seconds as for a title that names no time.
    std::filesystem::remove(sPath("NEWS00.DOC"));
    std::string sTitle;
    EXPECT_EQ(iReadBulletinTitle(sTitle), 30);
}

TEST_F(ConnectStepTest, TwoDigitText) {
    EXPECT_EQ(sToTwoDigitText(0), "00");
    EXPECT_EQ(sToTwoDigitText(9), "09");
    EXPECT_EQ(sToTwoDigitText(10), "10");
    // Two is the least width and not a limit: 9 is padded to "09", while 2024 keeps its four
    // digits.
    EXPECT_EQ(sToTwoDigitText(2024), "2024");
}

TEST_F(ConnectStepTest, RecheckLogsInAndRunsAnotherCycle) {
    // The fixture's address and login both succeed, so the result is true and another cycle is
    // requested.
    EXPECT_TRUE(vRecheckServerAddress());
    EXPECT_TRUE(g_tCycle.byRunAnotherCycle.load());
}

TEST_F(ConnectStepTest, RecheckAfterAFailedLoginGoesToTheSettingsAndCanEnd) {
    vFake("bLoginAndWait", 0);
    // A 0 from the settings means they were left without saving. That ends the recheck with the
    // closing message and false, so this is the way out for a user who cannot reach the server.
    vFake("bSystemSettingsSaved", 0);
    EXPECT_FALSE(vRecheckServerAddress());
    EXPECT_FALSE(g_tCycle.byRunAnotherCycle.load()) << "an unreachable server must not restart the cycle";
    EXPECT_TRUE(bCalled("vShowErrorMessage:無法正常與LTS連線"));
    EXPECT_TRUE(bCalled("vShowErrorMessage:股名表有誤，強制離開雲梭星！"));
}

TEST_F(ConnectStepTest, RecheckWithABadAddressRunsTheSettingsUntilFixed) {
    vAddress("bad");
    int n = 0;
    vRegisterEntry("bSystemSettingsSaved", [this, &n](T_EntryCall&) {
        if (++n == 2) vAddress("10.0.0.1");
        return 1;
    });
    EXPECT_TRUE(vRecheckServerAddress());
    EXPECT_EQ(n, 2);
    EXPECT_TRUE(bCalled("vShowErrorMessage:連線IP不合法,請修改連線位置!"));
}

// The cycle's address check after a second reset without usable name
// tables, as the program's system services give it.
TEST_F(ConnectStepTest, CycleAddressCheckOpensTheSettingsForAnUnusableAddress) {
    struct T_Case {
        const char* pszAddress;
        bool bUsable;
    } cases[] = {{"bad", false}, {"", false}, {"255.255.255.255", false}, {"10.0.0.1", true}};
    for (const T_Case& c : cases) {
        // The flag is the result under test and a global, so it is cleared before each case; the
        // last case is the one that must set it.
        g_tCycle.byRunAnotherCycle = false;
        m_vCalls.clear();
        vAddress(c.pszAddress);
        int iSettings = 0;
        // Returning 0 stops the settings after one visit. With a 1 and an address that stays bad,
        // the check would keep reopening them, as the test above shows for its first save.
        vRegisterEntry("bSystemSettingsSaved", [&iSettings](T_EntryCall&) {
            ++iSettings;
            return 0;  // left without saving
        });
        C_MissingSystem tSystem{std::initializer_list<const char*>{}};
        tSystem.vCheckConnectAddress();
        EXPECT_EQ(c.bUsable, g_tCycle.byRunAnotherCycle.load()) << c.pszAddress;
        EXPECT_EQ(c.bUsable ? 0 : 1, iSettings) << c.pszAddress << ": the settings screen";
        EXPECT_EQ(!c.bUsable, bCalled("vShowErrorMessage:連線IP不合法,請修改連線位置!")) << c.pszAddress;
        EXPECT_EQ(!c.bUsable, bCalled("vShowErrorMessage:股名表有誤，強制離開雲梭星！")) << c.pszAddress;
    }
}

class CommandLineTest : public C_LoopFixture {
protected:
    static void vParse(std::initializer_list<const char*> args) {
        std::vector<const char*> v{"twquote"};
        v.insert(v.end(), args);
        vParseCommandLine(int(v.size()), v.data());
    }
};

// Each "off" follows its "on", so the false values prove a change and not just the initial state.
// "TELE_OFFxyz" shows that text after the switch name is ignored.
TEST_F(CommandLineTest, SwitchesApplyByCaseInsensitivePrefix) {
    vParse({"net_on"});
    EXPECT_TRUE(g_tLan.bNetware);
    vParse({"NET_OFF"});
    EXPECT_FALSE(g_tLan.bNetware);
    vParse({"tele_on"});
    EXPECT_TRUE(g_tConfig.bAutoTele);
    EXPECT_TRUE(g_tConfig.bAutoTeleSwitch);
    vParse({"TELE_OFFxyz"});
    EXPECT_FALSE(g_tConfig.bAutoTele);
    EXPECT_FALSE(g_tConfig.bAutoTeleSwitch);
    vParse({"Trans_File", "dumb", "TV_BIGNEWS", "tv_mode"});
    EXPECT_TRUE(g_tSwitches.bTransFile.load());
    EXPECT_EQ(g_tSwitches.iDumbTerminal.load(), 1);
    EXPECT_TRUE(g_tSwitches.bTvBigNews.load());
    EXPECT_TRUE(g_tSwitches.bTvMode.load());
}

TEST_F(CommandLineTest, DisplayWordsRefreshTheResolutionClass) {
    static int s_iRefreshes = 0;
    // The counter is static so that the lambda can reach it without a capture. It is reset here
    // because a static keeps its value when the test runs again in the same process.
    s_iRefreshes = 0;
    vSetResolutionRefresh([] { ++s_iRefreshes; });
    vParse({"SVGA1024x768", "vga", "EGAfoo", "TV_MODE", "SMALL"});
    // The hook is global as well; removing it keeps later parsing from calling into this test.
    vSetResolutionRefresh(nullptr);
    EXPECT_EQ(s_iRefreshes, 4);
}

TEST_F(CommandLineTest, NodeIdTakesEightCharactersInUpperCase) {
    // Ten characters go in and the first eight are kept, in upper case. The folder name is the
    // same text with a backslash added, ready to be put before a file name.
    vParse({"NET_ID:abcdefghij"});
    EXPECT_EQ(g_tLan.sNodeId, "ABCDEFGH");
    EXPECT_EQ(g_tSwitches.sNodeFolder, "ABCDEFGH\\");
    EXPECT_TRUE(g_tSwitches.bNodeIdGiven.load());
}

TEST_F(CommandLineTest, NodeIdThatWouldLeaveItsFolderIsRefused) {
    // The ID becomes a folder name, so separators, dots, an empty text and characters outside
    // ASCII are turned down. The whole ID is refused, not trimmed to its usable part.
    for (const char* psz : {"NET_ID:..\\x", "NET_ID:a/b", "NET_ID:", "NET_ID:a.b", "NET_ID:中文"}) {
        vResetSwitches();
        // A recognisable old value shows that a refused ID leaves the previous one in place.
        g_tLan.sNodeId = "FFFFFFFF";
        vParse({psz});
        EXPECT_EQ(g_tLan.sNodeId, "FFFFFFFF") << psz;
        EXPECT_FALSE(g_tSwitches.bNodeIdGiven.load()) << psz;
    }
}

TEST_F(CommandLineTest, UnknownArgumentsAndTheProgramNameChangeNothing) {
    // "NET_ON" stands in the name's position and must have no effect. "NET" is shorter than any of
    // the net switches: the argument has to begin with the switch, and not the other way round.
    const char* argv[] = {"NET_ON", "hello", "-x", "NET"};
    vParseCommandLine(4, argv);
    EXPECT_FALSE(g_tLan.bNetware) << "the first argument is the program's name";
    EXPECT_FALSE(g_tSwitches.bTransFile.load());
    EXPECT_EQ(g_tSwitches.iDumbTerminal.load(), 0);
}

}  // namespace
