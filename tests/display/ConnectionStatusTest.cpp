// The Ctrl+A panel: which lines each installation kind shows, the colours of
// the box patterns, the bands put back per screen, the key loop writing
// CntSta.txt, and the disconnect messages per session state.
#include "display/ConnectionStatus.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "support/ScreenFixture.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Tests here run on a 1024x768 screen and may end with the panel still open, as the first two do.
// TearDown therefore restores the bands under the panel before the base class tears down, so that
// one test does not hand its saved bands on to the next.
class ConnectionStatusTest : public ScreenFixture {
protected:
    void SetUp() override { vStart("1024x768"); }
    void TearDown() override {
        vRestoreStatusScreen();
        ScreenFixture::TearDown();
    }
    static bool bHas(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }
};

TEST_F(ConnectionStatusTest, LinesDependOnTheInstallationKind) {
    struct Case {
        const char* name;
        bool lan, server;
        std::vector<std::string> present, absent;
    };
    // One set of facts serves all three rows, so the table also shows what each kind leaves out:
    // the real-time flag gives 即時 when stand-alone but nothing on the LAN client, and the block
    // counts 3 and 4 appear as 3(4) on the data server alone.
    const Case cases[] = {
        {"stand-alone", false, false, {"本機ＩＰ:", "使用人數: 1/1", "版本號碼: TARN V6.37 即時\n"},
         {"網路編號", "待發包數", "丟包速度"}},
        {"LAN client", true, false, {"網路編號:   FFFFFFFF\n", "使用人數: 1/1"},
         {"本機ＩＰ", "即時", "待發包數", "丟包速度"}},
        {"LAN data server", true, true,
         {"網路編號:   FFFFFFFF", "本機ＩＰ:", "待發包數: 3(4)(212)\n", "丟包速度：1 / 10 ms\n", "使用人數: 6/11\n"},
         {}},
    };
    m_svc.m_facts.bSessionConnected = true;
    m_svc.m_facts.bRealTimeSession = true;
    m_svc.m_facts.iSenderBlocks = 3;
    m_svc.m_facts.iOtherRelayBlocks = 4;
    // The data server shows both counts one higher than the facts, 5 and 10 as 6/11. The other two
    // kinds show 1/1 whatever stands here.
    m_svc.m_facts.lNodesNow = 5;
    m_svc.m_facts.lNodesAccepted = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_svc.m_bLan = c.lan;
        m_svc.m_bServer = c.server;
        std::string text;
        vDrawConnectionStatus(&text);
        for (const auto& p : c.present) EXPECT_TRUE(bHas(text, p)) << p << "\n" << text;
        for (const auto& a : c.absent) EXPECT_FALSE(bHas(text, a)) << a << "\n" << text;
        EXPECT_TRUE(bHas(text, "版本日期: 2024-12-04\n"));
        EXPECT_FALSE(bHas(text, "顯示器")) << "the display line is not written out";
    }
}

// The panel remembers the packet count between drawings: 100 at the first and 130 at the second
// give 130/30, the total and the growth. The session is connected but not marked real-time, which
// is shown as 盤後.
TEST_F(ConnectionStatusTest, SessionKindAndPacketsSinceTheLastDrawing) {
    m_svc.m_facts.bSessionConnected = true;
    m_svc.m_facts.dwPacketsReceived = 100;
    std::string text;
    vDrawConnectionStatus(&text);
    EXPECT_TRUE(bHas(text, "版本號碼: TARN V6.37 盤後\n")) << text;
    m_svc.m_facts.dwPacketsReceived = 130;
    // Emptied so that a match below can come only from the second drawing.
    text.clear();
    vDrawConnectionStatus(&text);
    EXPECT_TRUE(bHas(text, "接收包數:        130/30\n")) << text;
}

TEST_F(ConnectionStatusTest, DottedPatternDrawsCyanLinesAndTheOuterOutline) {
    const int F = iGetFontSize();
    struct Case { int pattern, textColor, otherColor; };
    for (Case c : {Case{1, 1, 11}, Case{10, 11, 1}}) {
        SCOPED_TRACE(c.pattern);
        m_svc.m_iPattern = c.pattern;
        // Paint the whole surface afresh, so that the pixels counted below belong to this case's
        // panel and not to the case before.
        vSetFillStyle(1, 0);
        vDrawBar(0, 0, 1023, 767);
        vDrawConnectionStatus(nullptr);
        // The first line, version text, left of the session suffix.
        const int y = F * 3 / 2;
        EXPECT_GT(iCount(F * 3 / 2, y, 10 * F, y + F, c.textColor), 0);
        EXPECT_EQ(iCount(F * 3 / 2, y, 10 * F, y + F, c.otherColor), 0);
        // With F = 24 the strip runs from x 24 up to but not including 433 and is one row high, so
        // a count of 17 * 24 + 1 = 409 means the edge has no gap.
        EXPECT_EQ(iCount(F, F, 18 * F + 1, F + 1, 14), 17 * F + 1) << "top edge all colour 14";
        for (int k = 1; k <= 4; ++k) EXPECT_EQ(iPixel(10 * F, F + k), 6) << k;
        // Close the panel so that the next pattern opens a fresh one; drawing on an open panel
        // keeps the bands saved earlier.
        vRestoreStatusScreen();
    }
}

TEST_F(ConnectionStatusTest, RedrawingKeepsOneCopyOfTheScreenPerScreen) {
    vBackground();
    const std::vector<uint32_t> before = vScreen();
    vDrawConnectionStatus(nullptr);
    EXPECT_EQ(iSavedStatusBands(m_pScreen), 2);
    EXPECT_NE(vScreen(), before);
    // This drawing must not save the bands again: the copy would already hold the first panel, and
    // the restore would bring that back instead of the background.
    vDrawConnectionStatus(nullptr);
    EXPECT_EQ(iSavedStatusBands(m_pScreen), 2);
    vRestoreStatusScreen();
    EXPECT_EQ(iSavedStatusBands(m_pScreen), 0);
    EXPECT_EQ(vScreen(), before) << "the screen as it was before the first panel";
    // Another screen's restore leaves this screen's bands alone.
    vDrawConnectionStatus(nullptr);
    EXPECT_EQ(iSavedStatusBands(nullptr), 0);
    EXPECT_EQ(iSavedStatusBands(m_pScreen), 2);
}

TEST_F(ConnectionStatusTest, CtrlAOpensThePanelAndItsFileAMouseMoveDoesNotCloseIt) {
    vSetKeyFilterHooks(nullptr);  // the screen layer's own panel
    bSetMoveTracking(true);
    vBackground();
    const std::vector<uint32_t> before = vScreen();
    std::vector<uint32_t> during;
    int sleeps = 0;
    // iPollKey does not return until the panel closes, so later input has to be posted from inside
    // its waiting loop. Sleep 2 posts the move and sleep 150 the closing key; had the move closed
    // the panel, the count would have stopped well short of 150.
    m_host.m_fnOnSleep = [&] {
        ++sleeps;
        if (sleeps == 2) vMouse(MOUSE_MOVE, 5, 5);
        if (sleeps == 150) {
            during = vScreen();
            vKey(KEY_CTRL_A);  // the second Ctrl+A closes the panel
        }
    };
    vKey(KEY_CTRL_A);
    // Both Ctrl+A keys are used up by the panel, so the caller gets 0, no key.
    EXPECT_EQ(iPollKey(), 0);
    EXPECT_GE(sleeps, 150) << "a mouse move did not close it";
    EXPECT_NE(during, before);
    EXPECT_EQ(vScreen(), before);
    // Read in binary mode so that the CR LF line ends are compared as they were written; the text
    // handed back by vDrawConnectionStatus has a bare LF. With no session connected, the version
    // line ends after its blank.
    std::ifstream in(m_root / "CntSta.txt", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text.rfind("版本號碼: TARN V6.37 \r\n", 0), 0u) << text;
    EXPECT_TRUE(bHas(text, "接收模式: 寬頻 L\r\n"));
}

// In states 2 and 3 the quiet flag turns the message into a repair request and 0 comes back;
// without it the message waits for a key and returns it. State 5 shows its message either way
// without waiting.
TEST_F(ConnectionStatusTest, DisconnectReasonsPerSessionState) {
    struct Case {
        int state, quiet;
        const char* log;
        int result;
    };
    const Case cases[] = {
        {2, 1, "repair-on;", 0},
        {3, 1, "repair-on;", 0},
        {2, 0, "status:連線狀況不正常;", KEY_ENTER},
        {3, 0, "status:連線狀況不正常;", KEY_ENTER},
        {5, 0, "status:使用者中斷;", 0},
        {5, 1, "status:使用者中斷;", 0},
        {8, 0, "status:機架滿線;", KEY_ENTER},
        {0, 0, "repair-off;", 0},
        {-1, 1, "repair-off;", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state * 10 + c.quiet);
        m_svc.m_log.clear();
        m_svc.m_iState = c.state;
        // The queued Enter answers the messages that wait. In the other cases it is left over, and
        // the loop at the end drains it so that it cannot answer the next case.
        vKey(KEY_ENTER);
        EXPECT_EQ(vShowDisconnectReason(c.quiet), c.result);
        EXPECT_EQ(m_svc.m_log, c.log);
        T_InputEvent ev;
        while (iReadInputEvent(ev)) {
        }
    }
}

TEST(LocalAddressTest, TheBufferStaysWhenThereIsNoAddressAndHoldsDottedTextOtherwise) {
    std::string s = "keep";
    // A machine without a network address leaves the string as it was, so "keep" is a valid
    // outcome too.
    sLocalIPList(s);
    if (s != "keep") {
        for (char c : s) EXPECT_TRUE((c >= '0' && c <= '9') || c == '.' || c == ',') << s;
    }
    EXPECT_FALSE(sProgramFileName().empty());
    EXPECT_GT(lFreeMemoryKB(), 0);
}

}  // namespace
