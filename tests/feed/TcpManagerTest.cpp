/*
 * Connects the TCP client to a listener on the loopback address and plays the server by hand. The
 * fixture accepts connections, sends frames encoded with the shared key and check seed, and
 * collects what comes out as events or on the command channel. A stepped clock drives the client's
 * periodic checks, so waiting is done through bDrive, which advances the time until a condition
 * holds. The listener's port must be known before the client starts.
 */
#include "feed/FrameCodec.h"
#include "feed/TcpManager.h"
#include "foundation/Channel.h"
#include "foundation/TsEvent.h"
#include "platform/Clock.h"
#include "support/LoopbackTestSupport.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <vector>

namespace {

using N_TestLoopback::C_SteppedClock;
using V = std::vector<uint8_t>;

class C_TcpManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        N_Platform::vSetClock(&m_clock);
        // Non-blocking, so that accept in bAccepted returns at once when nobody has connected and
        // bDrive can go on stepping the clock.
        m_iListen = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::bind(m_iListen, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        ASSERT_EQ(::listen(m_iListen, 4), 0);
        // The address was bound with port 0, which lets the system choose a free one; getsockname
        // reads it back for the client.
        socklen_t n = sizeof a;
        ::getsockname(m_iListen, reinterpret_cast<sockaddr*>(&a), &n);
        m_manager.vSetServerPort(ntohs(a.sin_port));
        m_commands.iOpenListener("Command to C_ExDB");
        m_coder.vSetKey(kFrameKey, sizeof kFrameKey);
    }
    void TearDown() override {
        // The client stops first, while its peer sockets and the clock still exist.
        m_manager.vStop();
        if (m_iConn >= 0) ::close(m_iConn);
        ::close(m_iListen);
        N_Platform::vSetClock(nullptr);
    }
    // Moves the clock 10 ms a step; true once the condition holds.
    template <class F>
    bool bDrive(F fn, int iSteps = 3000) {
        // The default 3000 steps cover 30 seconds of stepped time. The condition may run many
        // times, so it must bear repetition, as bAccepted and bEventSeen do.
        for (int i = 0; i < iSteps; ++i) {
            if (fn()) return true;
            m_clock.m_dwTick += 10;
            N_Platform::vSleep(1);
        }
        return fn();
    }
    bool bAccepted() {
        const int i = ::accept(m_iListen, nullptr, nullptr);
        if (i < 0) return false;
        // A newer connection replaces the former, whose descriptor would otherwise leak.
        if (m_iConn >= 0) ::close(m_iConn);
        m_iConn = i;
        ++m_iAccepts;
        return true;
    }
    void vSend(const V& packet) {
        V f;
        ASSERT_TRUE(bEncodeFrame(m_coder, kFrameCheckSeed, nullptr, packet.data(), int(packet.size()), f));
        ASSERT_EQ(::send(m_iConn, f.data(), f.size(), MSG_NOSIGNAL), ssize_t(f.size()));
    }
    std::vector<std::string> vEvents() {
        std::vector<std::string> v;
        const unsigned char* p = nullptr;
        uint16_t w = 0;
        while (m_events.bGetEvent(p, w)) v.emplace_back(reinterpret_cast<const char*>(p), w);
        return v;
    }
    std::vector<std::string> m_vSeen;
    // Fetching removes events from the queue, so they are gathered in m_vSeen; the tests later
    // count in it how often a text came.
    bool bEventSeen(const std::string& s) {
        for (const std::string& e : vEvents()) m_vSeen.push_back(e);
        return std::find(m_vSeen.begin(), m_vSeen.end(), s) != m_vSeen.end();
    }
    static V oLogin() { return {0x14, 0, 0x08, 0, 0x01, 0, 0x01, 0x80, 'V', 'E', 'X', 'A', 'V', 'E', 'X', 'A', 0, 0}; }

    C_SteppedClock m_clock{700000};
    C_TcpManager m_manager;
    C_TsEvent m_events;
    N_System::N_Channel::C_Channel m_commands;
    W_EasyCoder m_coder;
    int m_iListen = -1, m_iConn = -1, m_iAccepts = 0;
};

TEST_F(C_TcpManagerTest, ConnectsOnlyAfterALoginThenForwardsAndReconnects) {
    ASSERT_TRUE(m_manager.bStart("127.0.0.1"));
    // No login yet: checks pass without a connection.
    EXPECT_FALSE(bDrive([&] { return bAccepted(); }, 300));
    // 18 is the size of oLogin. Sending it without a connection turns on reconnection, which the
    // 300 checks before did not do by themselves.
    m_manager.vSendPacket(18, oLogin().data());
    EXPECT_TRUE(m_manager.bAutoReconnect());
    ASSERT_TRUE(bDrive([&] { return bAccepted(); }));
    ASSERT_TRUE(bDrive([&] { return m_manager.bConnected(); }));
    EXPECT_EQ(m_manager.iInterval(), C_TcpManager::kIntervalConnected);

    // A maintenance command goes to its channel with a NUL, not to the events.
    vSend({0x08, 0x04, 0x00, ':', 'a', 'b', 'c'});
    // After the first byte comes a 16-bit length, low byte first: 2 for "QR", 4 for ":abc". As
    // "QR" follows the command on the same stream, seeing it means the command has been handled.
    vSend({0x08, 0x02, 0x00, 'Q', 'R'});
    ASSERT_TRUE(bDrive([&] { return bEventSeen("QR"); }));
    ASSERT_TRUE(m_commands.bHasMessage());
    // Five bytes are expected, the four of the command and the NUL; the explicit length keeps the
    // NUL in the string.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(m_commands.pFrontData()), size_t(m_commands.iFrontSize())),
              std::string(":abc\0", 5));
    EXPECT_EQ(std::count(m_vSeen.begin(), m_vSeen.end(), std::string(":abc")), 0);

    // The server closes: one notice, then a new connection at a later check.
    ::close(m_iConn);
    // Marks the descriptor as closed, or bAccepted would close the same number again.
    m_iConn = -1;
    ASSERT_TRUE(bDrive([&] { return bEventSeen(C_TcpManager::kDisconnectText); }));
    ASSERT_TRUE(bDrive([&] { return bAccepted(); }));
    ASSERT_TRUE(bDrive([&] { return m_manager.bConnected(); }));
    EXPECT_EQ(std::count(m_vSeen.begin(), m_vSeen.end(), std::string(C_TcpManager::kDisconnectText)), 1);

    // A login request with equal values stops the client; the next checks
    // post the loss once and connect again.
    vSend({0x01, 0x05, 0, 0, 0, 0x05, 0, 0, 0});
    ASSERT_TRUE(bDrive([&] { return m_iAccepts == 2 && bAccepted(); }));
    EXPECT_EQ(m_iAccepts, 3);
    // Called for its effect only: it moves the events still queued into m_vSeen before the count.
    bEventSeen("");
    EXPECT_EQ(std::count(m_vSeen.begin(), m_vSeen.end(), std::string(C_TcpManager::kDisconnectText)), 2);
}

TEST_F(C_TcpManagerTest, RefusesTooLongAndInvalidStarts) {
    EXPECT_FALSE(m_manager.bStart("not an address"));
    ASSERT_TRUE(m_manager.bStart("127.0.0.1"));
    V vLong(C_TcpManager::kMaxSend + 1, 0x41);
    // Bytes 0 and 2 match those of oLogin, so a packet of this size must not switch on
    // reconnection even when it starts like a login.
    vLong[0] = 0x14;
    vLong[2] = 0x08;
    m_manager.vSendPacket(int(vLong.size()), vLong.data());  // refused whole: no reconnection either
    EXPECT_FALSE(m_manager.bAutoReconnect());
}

}  // namespace
