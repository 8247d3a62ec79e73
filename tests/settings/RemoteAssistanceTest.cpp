// Remote assistance: the question and its phone, the network check with
// and without "RemotMsg.DAT", the missing remote-control program, and the
// address and flag that the start at exit reads.
#include "settings/RemoteAssistance.h"

#include "SettingsTestSupport.h"

#include "foundation/KeyCode.h"
#include "shell/ProgramLauncher.h"
#include "shell/ShellState.h"

#include <deque>

namespace {

// Tests remote assistance through a recording host that answers connection attempts, keys, phone
// look-ups and the file viewer from plain fields. A test sets those fields, calls one of the free
// functions, then compares the recorded messages, attempts and box with what it expects. The
// functions reach the host through a process-wide pointer, and they leave their outcome in the
// program-wide address and in g_tStartup.byRemoteAssist. The fixture therefore resets all three
// before and after a test.
class C_AssistHostRecorder : public I_RemoteAssistHost {
public:
    // Kind and text are joined with ':', so a blank after the colon in an expected message belongs
    // to the text. The duration is not recorded.
    void vMessage(int iKind, const std::string& sText, float) override { vMessages.push_back(std::to_string(iKind) + ":" + sText); }
    void vBeepAndWait(uint32_t dwMs) override { vBeeps.push_back(dwMs); }
    bool bConnectText(const std::string& s) override {
        vTried.push_back("text " + s);
        return s == sReachable;
    }
    // Succeeds on the bare "host:port" or on the same with "dotted " in front. The prefixed form
    // lets a case make an address reachable here while bConnectText still refuses it.
    bool bConnectDotted(int iPort, const std::string& sDotted) override {
        const std::string s = sDotted + ":" + std::to_string(iPort);
        vTried.push_back("dotted " + s);
        return s == sReachable || "dotted " + s == sReachable;
    }
    // The phone is written whatever the result is, so a case can pair any text with 1 (found), 0
    // (no row) or -1 (no table).
    int iSupportPhone(std::string& sPhone) override {
        sPhone = sPhoneValue;
        return iPhoneResult;
    }
    std::string sConfiguredEndpoint() override { return sConfigured; }
    int iScreenWidth() override { return 800; }
    int iScreenHeight() override { return 600; }
    void vOpenBox(int iLeft, int iTop, int iRight, int iBottom, const std::string& sTitle,
                  const std::vector<std::string>& v) override {
        vBox = {iLeft, iTop, iRight, iBottom};
        sBoxTitle = sTitle;
        vLines = v;
    }
    void vCloseBox() override { ++iClosed; }
    int iWaitKey() override {
        // An empty queue answers ESC, which ends the question; a value the question ignores could
        // keep it waiting for ever.
        if (qKeys.empty()) return KEY_ESC;
        const int k = qKeys.front();
        qKeys.pop_front();
        return k;
    }
    bool bViewFileYesNo(const std::string& sFile, const std::string& sTitle, int, int, int, int) override {
        sViewed = sFile + "|" + sTitle;
        return bViewerYes;
    }

    std::string sReachable;
    std::string sConfigured = "support.example:8680";
    std::string sPhoneValue = "02-2345-6789";
    int iPhoneResult = 1;
    std::deque<int> qKeys;
    bool bViewerYes = true;
    std::vector<std::string> vMessages, vTried, vLines;
    std::vector<uint32_t> vBeeps;
    std::vector<int> vBox;
    std::string sBoxTitle, sViewed;
    int iClosed = 0;
};

class RemoteAssistance : public C_SettingsTest {
protected:
    void SetUp() override {
        C_SettingsTest::SetUp();
        vSetRemoteAssistHost(&m_tHost);
        bSetRemoteAssistEndpoint("");
        g_tStartup.byRemoteAssist = 0;
    }
    void TearDown() override {
        // The pointer is cleared while m_tHost still exists, since the fixture's members are
        // destroyed after TearDown.
        vSetRemoteAssistHost(nullptr);
        bSetRemoteAssistEndpoint("");
        g_tStartup.byRemoteAssist = 0;
        C_SettingsTest::TearDown();
    }
    C_AssistHostRecorder m_tHost;
};

TEST_F(RemoteAssistance, TheQuestionShowsThePhoneAndWaitsForYesOrNo) {
    struct Case {
        const char* pszName;
        std::string sPhone;
        int iPhoneResult;
        std::deque<int> qKeys;
        bool bYes;
        const char* pszPhoneLine;
    };
    // Keys other than yes, no, ESC and closing are passed over: 'x' and Enter come before the 'y'
    // that counts. The long phone is cut after "0800-000-000" (12), " ext " (5) and "12" (2), 19
    // characters in all.
    const Case cases[] = {
        {"y after other keys", "02-2345-6789", 1, {'x', KEY_ENTER, 'y'}, true, "客服專線：02-2345-6789"},
        {"Y", "02-2345-6789", 1, {'Y'}, true, "客服專線：02-2345-6789"},
        {"n", "02-2345-6789", 1, {'n'}, false, "客服專線：02-2345-6789"},
        {"ESC", "02-2345-6789", 1, {KEY_ESC}, false, "客服專線：02-2345-6789"},
        {"the program closes", "02-2345-6789", 1, {KEY_CLOSING}, false, "客服專線：02-2345-6789"},
        {"a long phone keeps 19 characters", "0800-000-000 ext 12345", 1, {'y'}, true, "客服專線：0800-000-000 ext 12"},
        {"no row", "", 0, {'y'}, true, "客服專線："},
        {"no table: no built-in number", "", -1, {'y'}, true, "客服專線："},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        m_tHost.sPhoneValue = c.sPhone;
        m_tHost.iPhoneResult = c.iPhoneResult;
        m_tHost.qKeys = c.qKeys;
        // The host is shared by the cases, so the count restarts here; the check below wants the
        // box closed exactly once, whatever the answer was.
        m_tHost.iClosed = 0;
        EXPECT_EQ(bAskRemoteAssistance(749, 549), c.bYes);
        // The two arguments come back as the right and bottom edges. On the 800 x 600 screen the
        // left and top come out as 50.
        EXPECT_EQ(m_tHost.vBox, (std::vector<int>{50, 50, 749, 549}));
        EXPECT_EQ(m_tHost.sBoxTitle, "遠端設定服務");
        ASSERT_EQ(m_tHost.vLines.size(), 5u);
        EXPECT_EQ(m_tHost.vLines[1], c.pszPhoneLine);
        EXPECT_EQ(m_tHost.vLines[4], "要繼續執行(Y/N)?");
        EXPECT_EQ(m_tHost.iClosed, 1);
    }
}

TEST_F(RemoteAssistance, TheCheckReadsTheFirstLineOfTheMessageFile) {
    struct Case {
        const char* pszName;
        const char* pszFile;  // null: no RemotMsg.DAT
        std::string sReachable;
        bool bResult;
        std::vector<std::string> vTried;
        std::string sAddress;  // the program-wide address afterwards
    };
    const Case cases[] = {
        {"no file: the configured address", nullptr, "support.example:8680", true, {"text support.example:8680"}, ""},
        {"a reachable first line", "helper.example:5500\r\nPlease call us.\r\n", "helper.example:5500", true,
         {"text helper.example:5500"}, "helper.example:5500"},
        {"an unreachable line: no default", "10.1.2.3:5500\n", "support.example:8680", false,
         {"text 10.1.2.3:5500", "dotted 10.1.2.3:5500"}, ""},
        {"a line with ',' takes the dotted form", "127.0.0.1:5900,\n", "dotted 127.0.0.1:5900", true,
         {"dotted 127.0.0.1:5900"}, "127.0.0.1:5900"},
        {"an empty file", "", "support.example:8680", false, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        std::filesystem::remove(sAt("RemotMsg.DAT"));
        if (c.pszFile) vWrite("RemotMsg.DAT", c.pszFile);
        // An address kept from the case before would make the comparison of sRemoteAssistEndpoint
        // below meaningless.
        bSetRemoteAssistEndpoint("");
        m_tHost.sReachable = c.sReachable;
        m_tHost.vTried.clear();
        m_tHost.vMessages.clear();
        EXPECT_EQ(bCheckRemoteNetwork(), c.bResult);
        EXPECT_EQ(m_tHost.vTried, c.vTried);
        EXPECT_EQ(sRemoteAssistEndpoint(), c.sAddress);
        ASSERT_FALSE(m_tHost.vMessages.empty());
        EXPECT_EQ(m_tHost.vMessages.front(), "0: 遠端設定網路解析中...");
        // A file that exists but is empty has a message of its own; a null pszFile, no file at
        // all, takes the other branch.
        if (c.pszFile && !*c.pszFile) EXPECT_EQ(m_tHost.vMessages.back(), "0:RemoteMsgInfoFile Read file Fail");
        else EXPECT_EQ(m_tHost.vMessages.back(), c.bResult ? "0: 遠端設定網路解析成功 " : "0:遠端設定網路解析失敗,請檢查網路設定");
    }
}

// Port 8680 is added to a host that names none. Without a host nothing is added, so the check
// fails before any connection is tried.
TEST_F(RemoteAssistance, AHostAloneTakesTheSupportPort) {
    m_tHost.sConfigured = "support.example";
    EXPECT_EQ(sRemoteAssistAddress(), "support.example:8680");
    m_tHost.sConfigured = "";
    EXPECT_EQ(sRemoteAssistAddress(), "");
    EXPECT_FALSE(bCheckRemoteNetwork());
    EXPECT_TRUE(m_tHost.vTried.empty());
}

TEST_F(RemoteAssistance, StartingMarksTheStartAtExitOnlyAfterTheCheck) {
    struct Case {
        const char* pszName;
        bool bProgram;
        bool bMessageFile;
        bool bYes;
        std::string sReachable;
        bool bResult;
        const char* pszLastMessage;  // null: none shown
    };
    const Case cases[] = {
        {"yes, reached", true, false, true, "support.example:8680", true, "0:執行遠端設定服務..."},
        {"no program", false, false, true, "support.example:8680", false, "5:0VNC.EXE"},
        {"no answer", true, false, false, "support.example:8680", false, nullptr},
        {"not reached", true, false, true, "", false, "0:遠端設定網路解析失敗,請檢查網路設定"},
        {"the file's line, reached", true, true, true, "helper.example:5500", true, "0:執行遠端設定服務..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        std::filesystem::remove(sAt("0VNC.EXE"));
        std::filesystem::remove(sAt("RemotMsg.DAT"));
        if (c.bProgram) vWrite("0VNC.EXE", "#!/bin/sh\n");
        if (c.bMessageFile) vWrite("RemotMsg.DAT", "helper.example:5500\n請先與客服聯絡\n");
        // Set beforehand, so a refused start must clear the flag and not merely leave it alone.
        g_tStartup.byRemoteAssist = 1;
        // The same answer is given both ways: as a key for the built-in question and through
        // bViewerYes for the message file's viewer.
        m_tHost.qKeys = {c.bYes ? 'y' : 'n'};
        m_tHost.bViewerYes = c.bYes;
        m_tHost.sReachable = c.sReachable;
        m_tHost.vMessages.clear();
        m_tHost.vTried.clear();
        m_tHost.sViewed.clear();
        EXPECT_EQ(bStartRemoteAssistance(), c.bResult);
        EXPECT_EQ(g_tStartup.byRemoteAssist.load(), c.bResult ? 1 : 0);
        if (c.pszLastMessage) {
            ASSERT_FALSE(m_tHost.vMessages.empty());
            EXPECT_EQ(m_tHost.vMessages.back(), c.pszLastMessage);
        } else {
            EXPECT_TRUE(m_tHost.vMessages.empty());
        }
        // The program is looked for before the network: without it no connection is tried.
        if (!c.bProgram) EXPECT_TRUE(m_tHost.vTried.empty());
        // The viewer takes the question's place only when RemotMsg.DAT exists; otherwise nothing
        // may have been viewed.
        EXPECT_EQ(m_tHost.sViewed, c.bMessageFile ? "RemotMsg.DAT|遠端設定服務" : "");
        if (c.bMessageFile) EXPECT_EQ(sRemoteAssistEndpoint(), "helper.example:5500");
    }
}

}  // namespace
