/*
 * Checks the Base64 and address helpers, then how a page name and a stock code turn into calls on
 * the page window host. The fixture writes Browser.DAT into a temporary data root and installs a
 * recording host, so the page tests read their result from the recorded calls. The state tests
 * also read back the rows saved in TASKMSET.Dat after windows are opened, closed and restored. The
 * installed host, folder environment and link defaults outlive a single test, so the fixture takes
 * them back after each one.
 */
#include "frame/WebPages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "support/BrowserPagesFile.h"
#include "support/FakeFolderEnvironment.h"
#include "support/TempRootFolder.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "frame/TaskState.h"

using namespace N_Frame;
using ::testing::ElementsAre;

namespace {

std::string sB64(const std::string& s) {
    std::vector<char> v;
    vAppendBase64(v, s.data(), s.size());
    return std::string(v.begin(), v.end());
}

TEST(Base64Test, Rfc4648VectorsAndTheTerminatingNul) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},           {"f", "Zg=="},          {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
        {std::string("A\0", 2), "QQA="},                // NUL counted
        {std::string("abc\0", 4), "YWJjAA=="},          // length 1 mod 3 ends in "=="
        {std::string("\xff\x00\xfe", 3), "/wD+"},
    };
    for (const auto& [sIn, sOut] : cases) {
        EXPECT_EQ(sB64(sIn), sOut);
        std::string sBack;
        std::vector<char> v(sOut.begin(), sOut.end());
        EXPECT_TRUE(bDecodeBase64(v, sBack));
        EXPECT_EQ(sBack, sIn);
    }
    std::string s;
    // In order: a length that is no multiple of four, three padding signs, a second group after
    // the padding, and a sign outside the alphabet.
    for (const char* pszBad : {"Zg=", "Z===", "Zg==Zg==", "Zm9*"}) {
        std::vector<char> v(pszBad, pszBad + std::strlen(pszBad));
        EXPECT_FALSE(bDecodeBase64(v, s)) << pszBad;
    }
}

TEST(WebAddressTest, OnlyWebAddressesAndEncodedCodes) {
    EXPECT_TRUE(bWebAddress("https://a.example/p?x=1"));
    EXPECT_TRUE(bWebAddress("HTTP://a.example/"));
    for (const char* p : {"file:///etc/passwd", "/usr/bin/xterm", "C:\\x.exe", "javascript:alert(1)",
                          "http://a b", "https://", "ftp://a"})
        EXPECT_FALSE(bWebAddress(p)) << p;
    EXPECT_EQ(sUrlEncode("2330"), "2330");
    EXPECT_EQ(sUrlEncode("a&b=c d/"), "a%26b%3Dc%20d%2F");
    // The escapes B3 and 5C are the character's two Big5 bytes; the second equals an ASCII
    // backslash and is escaped as well.
    EXPECT_EQ(sUrlEncode("許"), "%B3%5C");
    C_XdgPageWindowHost host;
    EXPECT_FALSE(host.bShellOpen("file:///etc/passwd"));
    std::vector<char> v;
    // The count 15 takes in the literal's terminating NUL after its 14 characters, as the page
    // texts sent elsewhere end in a NUL too.
    const std::string sLocal("/usr/bin/xterm", 15);
    vAppendBase64(v, sLocal.data(), sLocal.size());
    EXPECT_FALSE(host.bSendCopyData("基本分析", 1, v));
}

// Records what the program asks of the page windows.
class C_FakeHost : public I_PageWindowHost {
public:
    bool bFindWindow(const std::string& s) override {
        return std::find(m_vOpen.begin(), m_vOpen.end(), s) != m_vOpen.end();
    }
    // The call is recorded before the outcome is decided, so a viewer that fails to show its
    // window still leaves its start line.
    bool bStartViewer(const std::string& s, uint32_t) override {
        m_vCalls.push_back("start " + s);
        if (m_bAppears) m_vOpen.push_back(s);
        return m_bAppears;
    }
    void vPlaceWindow(const std::string&, int) override {}
    // The payload is decoded before it is recorded, so expectations can be written as plain
    // addresses; the trailing NUL stays in the text and has to be written out there.
    bool bSendCopyData(const std::string& s, uint32_t dw, const std::vector<char>& v) override {
        std::string sText;
        bDecodeBase64(v, sText);
        m_vCalls.push_back("send " + s + " " + std::to_string(dw) + " [" + sText + "]");
        return true;
    }
    bool bShellOpen(const std::string& s) override {
        m_vCalls.push_back("shell " + s);
        return true;
    }
    void vCloseWindow(const std::string& s) override { m_vOpen.erase(std::remove(m_vOpen.begin(), m_vOpen.end(), s), m_vOpen.end()); }
    std::vector<std::string> m_vOpen, m_vCalls;
    bool m_bAppears = true;
};

class WebPagesTest : public C_TempDataRoot {
protected:
    void SetUp() override {
        C_TempDataRoot::SetUp();
        // The program is handed plain pointers to two members of the fixture, so both have to be
        // withdrawn in TearDown before the fixture is destroyed.
        vSetFolderEnvironment(&m_env);
        vSetPageWindowHost(&m_host);
        // These addresses answer for pages that Browser.DAT does not list; each one differs, so a
        // case shows which default was used.
        T_WebLinkDefaults d;
        d.sAnalysisSite = "https://an.example/p/?G=tw1&OCX=3&S=";
        d.sHomePage = "https://home.example/";
        d.sSocialPage = "https://social.example/";
        d.sNotesSite = "https://notes.example/?";
        vSetWebLinkDefaults(d);
    }
    void TearDown() override {
        vSetPageWindowHost(nullptr);
        vSetWebLinkDefaults(T_WebLinkDefaults());
        vSetFolderEnvironment(nullptr);
        C_TempDataRoot::TearDown();
    }
    void vWritePages(const std::vector<T_BrowserPage>& v) {
        // An older row before each page's: the last one counts.
        ASSERT_TRUE(bWriteBrowserPages(sAt("Browser.DAT"), v, true));
    }
    C_FakeFolderEnvironment m_env;
    C_FakeHost m_host;
};

TEST_F(WebPagesTest, PageDispatch) {
    struct T_Case {
        const char* pszWhat;
        std::vector<T_BrowserPage> vPages;
        const char* pszName;
        const char* pszText;
        std::vector<std::string> vCalls;
    };
    const std::string b = "基本分析";
    // The number in a send line is the page's mode, or 0 for the negative mode, which carries no
    // text. Mode 2 puts the second address and a blank in front of the first, mode 3 only the
    // blank, and mode 4 goes to the shell without a viewer. In the sector overview case the
    // address comes from the V2 row, while the window keeps the name that was asked for.
    const T_Case cases[] = {
        {"mode 1 appends the code", {{"基本分析", 1, "https://a.example/?id=", ""}}, "基本分析", "2330",
         {"start " + b, "send " + b + " 1 [https://a.example/?id=2330" + std::string(1, '\0') + "]"}},
        {"code is URL-encoded", {{"基本分析", 1, "https://a.example/?id=", ""}}, "基本分析", "1&x=2",
         {"start " + b, "send " + b + " 1 [https://a.example/?id=1%26x%3D2" + std::string(1, '\0') + "]"}},
        {"mode 3 leads with a blank", {{"基本分析", 3, "https://a.example/", ""}}, "基本分析", "",
         {"start " + b, "send " + b + " 3 [ https://a.example/" + std::string(1, '\0') + "]"}},
        {"negative mode sends nothing", {{"基本分析", -2, "https://a.example/", ""}}, "基本分析", "",
         {"start " + b, "send " + b + " 0 []"}},
        {"no table, no page", {}, "基本分析", "2330", {}},
        {"mode 2 sends the second address first",
         {{"期權金舵手(加值功能)", 2, "https://o.example/", "https://auth.example/"}}, "期權金舵手(加值功能)", "2330",
         {"start 期權金舵手(加值功能)",
          "send 期權金舵手(加值功能) 2 [https://auth.example/ https://o.example/" + std::string(1, '\0') + "]"}},
        {"sector overview reads the V2 table",
         {{"產業總覽(加值功能)", 1, "https://wrong.example/", ""}, {"產業總覽V2(加值功能)", 1, "https://v2.example/", ""}},
         "產業總覽(加值功能)", "",
         {"start 產業總覽(加值功能)", "send 產業總覽(加值功能) 1 [https://v2.example/" + std::string(1, '\0') + "]"}},
        {"market analysis default", {}, "大盤分析", "TSE",
         {"start 大盤分析", "send 大盤分析 1 [https://an.example/p/?G=tw1&OCX=3&S=TSE" + std::string(1, '\0') + "]"}},
        {"teaching page mode 4", {{"雲梭星線上教學網頁", 4, "https://t.example/", ""}}, "雲梭星線上教學網頁", "",
         {"shell https://t.example/"}},
        {"teaching page other mode", {{"雲梭星線上教學網頁", 1, "https://t.example/", ""}}, "雲梭星線上教學網頁", "", {}},
        {"teaching page default", {}, "雲梭星線上教學網頁", "", {"shell https://home.example/"}},
        {"social page default", {}, "產品交流FB", "", {"shell https://social.example/"}},
        {"notes default", {}, "投資筆記", "", {"start 投資筆記", "send 投資筆記 1 [https://notes.example/?" + std::string(1, '\0') + "]"}},
        {"unknown page", {{"其他", 1, "https://x.example/", ""}}, "其他", "", {}},
    };
    for (const T_Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        // Each case replaces the table and forgets the open windows; a window left from the case
        // before would be found, and its start line would be missing.
        vWritePages(c.vPages);
        m_host.m_vCalls.clear();
        m_host.m_vOpen.clear();
        vOpenWebPage(c.pszName, c.pszText);
        EXPECT_EQ(m_host.m_vCalls, c.vCalls);
    }
}

TEST_F(WebPagesTest, TheSecondOpeningFindsTheWindow) {
    vWritePages({{"基本分析", 1, "https://a.example/?id=", ""}});
    vOpenWebPage("基本分析", "2330");
    vOpenWebPage("基本分析", "2317");
    // Three calls, not four: one start, then a send for each opening. The count is asserted first
    // because element 2 is read below.
    ASSERT_EQ(m_host.m_vCalls.size(), 3u);
    EXPECT_EQ(m_host.m_vCalls[0], "start 基本分析");
    EXPECT_THAT(m_host.m_vCalls[2], ::testing::StartsWith("send 基本分析 1 [https://a.example/?id=2317"));

    // A viewer that never shows its window gets no address.
    m_host.m_vCalls.clear();
    m_host.m_vOpen.clear();
    m_host.m_bAppears = false;
    vOpenWebPage("基本分析", "2330");
    EXPECT_THAT(m_host.m_vCalls, ElementsAre("start 基本分析"));
    // Texts that do not fit the request are refused.
    m_host.m_vCalls.clear();
    // The 100 characters are turned down before a viewer is started: not even a start line is
    // recorded.
    vOpenWebPage("基本分析", std::string(100, '1').c_str());
    EXPECT_TRUE(m_host.m_vCalls.empty());
}

class BrowserStateTest : public WebPagesTest {
protected:
    // Loads the file anew on each call, so the checks see what was saved and not what is in
    // memory. A row reads name, IsOpen flag and ID, as in 基本分析|1|2330.
    std::vector<std::string> vRows() {
        C_DataSet set;
        bLoadTaskFile(set);
        std::vector<std::string> v;
        for (C_DataSetRow row(set.pFindTable(kBrowserStateTable)); row.bIsValid(); ++row)
            v.push_back(row.tGetCell("BrowerName").sGetString() + "|" +
                        std::to_string(row.tGetCell("IsOpen").lGetInt32()) + "|" + row.tGetCell("ID").sGetString());
        return v;
    }
};

TEST_F(BrowserStateTest, RecordRefreshAndRestore) {
    vWritePages({{"基本分析", 1, "https://a.example/?id=", ""}, {"大盤分析", 1, "https://m.example/", ""}});
    // With no state file yet, restoring, refreshing and an unknown page all answer false, and none
    // of them creates the file.
    EXPECT_FALSE(bRestoreBrowserWindows());
    EXPECT_FALSE(bRefreshBrowserWindowState());
    EXPECT_FALSE(bOpenBrowserWindow("不存在的頁", "1"));
    EXPECT_FALSE(bExists("SYSTEM/01/TASKMSET.Dat"));

    vOpenWebPage("基本分析", "2330");
    ASSERT_TRUE(bOpenBrowserWindow("基本分析", "2330"));
    // The page that was never opened has a row as well, with IsOpen 0 and an empty ID.
    EXPECT_THAT(vRows(), ElementsAre("大盤分析|0|", "基本分析|1|2330"));
    // The task state's own tables survive the browser rows and vice versa.
    ASSERT_TRUE(bInitTaskStates(false));
    vSaveTaskStates();
    EXPECT_THAT(vRows(), ElementsAre("大盤分析|0|", "基本分析|1|2330"));
    vFreeTaskStates();

    const std::string sBefore = sRead("SYSTEM/01/TASKMSET.Dat");
    EXPECT_FALSE(bOpenBrowserWindow("不存在的頁", "1"));
    EXPECT_EQ(sRead("SYSTEM/01/TASKMSET.Dat"), sBefore);

    vOpenWebPage("大盤分析", "");
    ASSERT_TRUE(bOpenBrowserWindow("大盤分析", "TSE"));
    EXPECT_THAT(vRows(), ElementsAre("大盤分析|1|TSE", "基本分析|1|2330"));

    // The window goes away without the program being told; the refresh clears IsOpen but keeps the
    // ID TSE.
    m_host.vCloseWindow("大盤分析");
    ASSERT_TRUE(bRefreshBrowserWindowState());
    EXPECT_THAT(vRows(), ElementsAre("大盤分析|0|TSE", "基本分析|1|2330"));

    // After a layout reload the open window comes back with its code.
    m_host.m_vOpen.clear();
    m_host.m_vCalls.clear();
    // Only the row with IsOpen 1 is restored; 大盤分析 still has its ID but is marked closed.
    ASSERT_TRUE(bRestoreBrowserWindows());
    EXPECT_THAT(m_host.m_vCalls, ElementsAre("start 基本分析", "send 基本分析 1 [https://a.example/?id=2330" +
                                                                  std::string(1, '\0') + "]"));
    std::vector<std::string> vNames;
    int n = 0;
    vReadBrowserPageNames(vNames, n);
    EXPECT_EQ(n, 2);
    vCloseBrowserWindows();
    EXPECT_TRUE(m_host.m_vOpen.empty());
}

}  // namespace
