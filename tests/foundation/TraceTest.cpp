/*
 * Sends lines through iBugOut() to a listener on a socket path of the test's own and checks the
 * bytes that arrive. The fixture fixes the clock, so the time prefix is known in full, and each
 * test opens the listener itself because one of them needs it absent at first. iBugOut() answers 1
 * for a delivered line and 0 when nobody listens.
 */
#include "foundation/BugOut.h"
#include "platform/Clock.h"
#include "platform/TraceSink.h"
#include "support/TraceListenerFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

namespace {

// A listener on a private socket path, with a fixed clock.
class TraceTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_sPath = "/tmp/twquote-trace-test-" + std::to_string(::getpid()) + "/BugOut";
        N_Platform::vSetTraceSocketPath(m_sPath);
        m_clock.m_tLocal = {2026, 3, 7, 9, 5, 4, 32, 6};
        N_Platform::vSetClock(&m_clock);
    }
    void TearDown() override {
        vStopListening();
        N_Platform::vSetTraceSocketPath("");
        N_Platform::vSetClock(nullptr);
    }
    void vListen() { m_fd = N_Platform::iOpenTraceListener(m_sPath); ASSERT_GE(m_fd, 0); }
    // Resetting m_fd lets TearDown() call this again after a test has already closed the listener.
    void vStopListening() {
        if (m_fd >= 0) vCloseTestTraceListener(m_fd, m_sPath);
        m_fd = -1;
    }
    N_Platform::T_TraceMessage tReceive() {
        N_Platform::T_TraceMessage msg;
        EXPECT_TRUE(N_Platform::bReadTraceMessage(m_fd, msg, 1000));
        return msg;
    }

    std::string m_sPath;
    int m_fd = -1;
    N_Platform::C_ManualClock m_clock;
};

TEST_F(TraceTest, LineCarriesPrefixMarkAndNul) {
    vListen();
    EXPECT_EQ(1, iBugOut(0, "%s %d", "C_TcpManager Thread Running", 7));
    auto msg = tReceive();
    std::string expected = "<03/07 09:05:04.032> C_TcpManager Thread Running 7";
    EXPECT_EQ(4677u, msg.dwData);
    EXPECT_EQ(0u, msg.wParam);
    // The byte count includes the closing NUL, which is also part of the data received.
    EXPECT_EQ(expected.size() + 1, msg.cbData);
    EXPECT_EQ(expected + '\0', msg.sData);
}

TEST_F(TraceTest, LongMessageIsCutAt209) {
    vListen();
    std::string longText(300, 'x');
    iBugOut(0, "%s", longText.c_str());
    auto msg = tReceive();
    // The prefix takes 21 bytes, the cut text 209 and the NUL one, 231 in all.
    EXPECT_EQ(231u, msg.cbData);
    EXPECT_EQ(std::string(209, 'x'), msg.sData.substr(21, 209));
}

TEST_F(TraceTest, Big5TextPassesUnchanged) {
    vListen();
    iBugOut(0, "[程式初始化] %s", "許");
    auto msg = tReceive();
    // "許" is B3 5C: the trail byte is a backslash and must survive.
    std::string body = msg.sData.substr(21);
    EXPECT_EQ(std::string("[\xB5\x7B\xA6\xA1\xAA\xEC\xA9\x6C\xA4\xC6] \xB3\x5C") + '\0', body);
}

TEST_F(TraceTest, NoViewerDropsTheLine) {
    EXPECT_EQ(0, iBugOut(0, "nobody listens %d", 1));
    // A viewer that went away leaves a stale socket file behind it.
    vListen();
    vStopListening();
    // The socket file alone must not pass for a viewer: the send fails and the line is dropped.
    EXPECT_EQ(0, iBugOut(0, "viewer gone"));
}

}  // namespace
