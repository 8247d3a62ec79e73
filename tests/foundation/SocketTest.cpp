#include "foundation/IP_Info.h"
#include "foundation/IPX.h"
#include "foundation/TCP_Client.h"
#include "foundation/TCP_IO.h"
#include "foundation/UDP.h"
#include "platform/IpxUdp.h"
#include "platform/SocketSys.h"
#include "support/FreeUdpPorts.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

uint32_t dwIp(const char* psz) {
    in_addr a{};
    ::inet_pton(AF_INET, psz, &a);
    return a.s_addr;
}

std::string sIp(const sockaddr_in& a) {
    char buf[32];
    ::inet_ntop(AF_INET, &a.sin_addr, buf, sizeof buf);
    return buf;
}

class C_FakeResolver : public N_Platform::I_Resolver {
public:
    bool bResolve(const std::string& sHost, std::vector<uint32_t>& v) override {
        if (sHost != "quote.example") return false;
        v = {dwIp("10.0.0.1"), dwIp("10.0.0.2"), dwIp("10.0.0.3")};
        return true;
    }
};

class ResolverTest : public ::testing::Test {
protected:
    void SetUp() override { N_Platform::vSetResolver(&m_resolver); }
    void TearDown() override { N_Platform::vSetResolver(nullptr); }
    C_FakeResolver m_resolver;
};

// A loopback listener and the accepted peer of one client.
class LoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_iListen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::bind(m_iListen, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        ASSERT_EQ(::listen(m_iListen, 4), 0);
        socklen_t len = sizeof a;
        ::getsockname(m_iListen, reinterpret_cast<sockaddr*>(&a), &len);
        m_iPort = ntohs(a.sin_port);
    }
    void TearDown() override {
        if (m_iPeer >= 0) ::close(m_iPeer);
        ::close(m_iListen);
    }
    void vConnect(W_TCP_Client& c) {
        ASSERT_TRUE(c.bConnectTo(m_iPort, "127.0.0.1"));
        m_iPeer = ::accept(m_iListen, nullptr, nullptr);
        ASSERT_GE(m_iPeer, 0);
    }
    // Waits for the event itself, not for a time.
    static void vWaitReadable(int fd) {
        pollfd p{fd, POLLIN, 0};
        ::poll(&p, 1, 10000);
    }
    int m_iListen = -1;
    int m_iPeer = -1;
    int m_iPort = 0;
};

}  // namespace

TEST_F(ResolverTest, AHostWithThreeAddressesCyclesOneTwoThreeThreeOne) {
    W_TCP_IO io;
    std::vector<std::string> seen;
    for (int i = 0; i < 6; ++i) {
        sockaddr_in a{};
        ASSERT_TRUE(io.bResolve("quote.example:8000", a));
        EXPECT_EQ(ntohs(a.sin_port), 8000);
        seen.push_back(sIp(a));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.3", "10.0.0.1",
                                               "10.0.0.2"}));
}

TEST_F(ResolverTest, HostTexts) {
    struct Case {
        const char* pszText;
        bool bOk;
        const char* pszIp;
        int iPort;
    };
    const Case cases[] = {
        {"192.168.1.9", true, "192.168.1.9", 80},
        {"192.168.1.9:21", true, "192.168.1.9", 21},
        {"quote.example", true, "10.0.0.1", 80},
        {"192.168.1.9,192.168.1.10", false, "", 0},
        {"quote.example:80,81", false, "", 0},
        {"unknown.example", false, "", 0},
        {"192.168.1.9:", false, "", 0},
        {"192.168.1.9:99999", false, "", 0},
        {":80", false, "", 0},
        {"", false, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszText);
        W_TCP_IO io;
        sockaddr_in a{};
        ASSERT_EQ(io.bResolve(c.pszText, a), c.bOk);
        if (!c.bOk) continue;
        EXPECT_EQ(sIp(a), c.pszIp);
        EXPECT_EQ(ntohs(a.sin_port), c.iPort);
    }
}

TEST_F(LoopbackTest, AZeroByteReceiveClosesTheSocketAndReturnsZero) {
    W_TCP_Client c;
    vConnect(c);
    EXPECT_FALSE(c.bReconnectNeeded());
    ASSERT_EQ(::send(m_iPeer, "abc", 3, 0), 3);
    vWaitReadable(c.iSocket());
    char buf[16];
    EXPECT_EQ(c.iReceive(buf, sizeof buf), 3);
    ::shutdown(m_iPeer, SHUT_WR);
    vWaitReadable(c.iSocket());
    EXPECT_EQ(c.iReceive(buf, sizeof buf), 0);
    EXPECT_EQ(c.iSocket(), -1);
    EXPECT_TRUE(c.bReconnectNeeded());
    EXPECT_EQ(c.iReceive(buf, sizeof buf), -1);  // closed: fails without the stack
    EXPECT_TRUE(c.bIsClosed());
}

TEST_F(LoopbackTest, WouldBlockReturnsZeroAndKeepsTheSocket) {
    W_TCP_Client c;
    vConnect(c);
    char buf[16];
    EXPECT_EQ(c.iReceive(buf, sizeof buf), 0);
    EXPECT_GE(c.iSocket(), 0);
    EXPECT_FALSE(c.bIsClosed());
    EXPECT_EQ(c.iPending(), 0);
    ASSERT_EQ(::send(m_iPeer, "xy", 2, 0), 2);
    vWaitReadable(c.iSocket());
    EXPECT_EQ(c.iPending(), 2);
    EXPECT_EQ(c.iSend("hello", 5), 5);
}

TEST_F(LoopbackTest, AResetClosesTheSocket) {
    W_TCP_Client c;
    vConnect(c);
    linger l{1, 0};  // the peer aborts: a reset instead of a close
    ::setsockopt(m_iPeer, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    ::close(m_iPeer);
    m_iPeer = -1;
    vWaitReadable(c.iSocket());
    char buf[16];
    EXPECT_EQ(c.iReceive(buf, sizeof buf), 0);
    EXPECT_EQ(c.iSocket(), -1);
    EXPECT_TRUE(c.bReconnectNeeded());
}

TEST_F(LoopbackTest, ThePeerClosingIsSeenByTheClosedTest) {
    W_TCP_Client c;
    vConnect(c);
    ::close(m_iPeer);
    m_iPeer = -1;
    vWaitReadable(c.iSocket());
    EXPECT_TRUE(c.bIsClosed());
    EXPECT_EQ(c.iSocket(), -1);
}

// The socket's own thread closes it while another thread watches the handle and the flag
// (the session's manager does so); once it sees the handle gone it sees the flag set too.
TEST_F(LoopbackTest, AnotherThreadSeesTheCloseTheSocketThreadMade) {
    W_TCP_Client c;
    vConnect(c);
    std::atomic<bool> bSeen{false};
    std::thread watcher([&] {
        while (c.iSocket() >= 0) std::this_thread::yield();
        bSeen = c.bReconnectNeeded();
    });
    ::close(m_iPeer);
    m_iPeer = -1;
    vWaitReadable(c.iSocket());
    char b[8];
    EXPECT_EQ(c.iReceive(b, sizeof b), 0);
    watcher.join();
    EXPECT_TRUE(bSeen);
}

TEST_F(LoopbackTest, ConnectFailuresAndInvalidAddresses) {
    W_TCP_Client c;
    EXPECT_FALSE(c.bConnectTo(m_iPort, "not-an-address"));
    EXPECT_FALSE(c.bConnectTo(m_iPort, "127.0.0.1:80"));
    // A port nobody listens on.
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(s);
    EXPECT_FALSE(c.bConnectTo(ntohs(a.sin_port), "127.0.0.1"));
    EXPECT_EQ(c.iSocket(), -1);
    EXPECT_TRUE(c.bReconnectNeeded());
    EXPECT_EQ(c.iSendBufferSize(), -1);
    // Through a host text.
    EXPECT_TRUE(c.bConnectTo("127.0.0.1:" + std::to_string(m_iPort)));
    EXPECT_GT(c.iSendBufferSize(), 0);
}

TEST(SocketErrors, ErrnoValuesMapToTheCodesTheCallersTest) {
    struct Case {
        int iErrno;
        int iCode;
    };
    const Case cases[] = {{EAGAIN, N_Platform::WSAEWOULDBLOCK}, {ECONNABORTED, N_Platform::WSAECONNABORTED},
                          {ECONNRESET, N_Platform::WSAECONNRESET}, {ENOTSOCK, N_Platform::WSAENOTSOCK},
                          {EBADF, N_Platform::WSAENOTSOCK},        {EPIPE, N_Platform::WSAECONNRESET},
                          {EINVAL, N_Platform::WSABASEERR + EINVAL}};
    for (const auto& c : cases) EXPECT_EQ(N_Platform::iWsaErrorFromErrno(c.iErrno), c.iCode) << c.iErrno;
}

TEST(IPInfo, StartupTakesTheHigherVersionOnce) {
    W_IP_Info info;
    EXPECT_TRUE(info.bStartup(1, 1));
    EXPECT_EQ(info.wVersion(), N_Platform::kStackVersion);
    EXPECT_TRUE(info.bStartup(1, 1));
    EXPECT_STREQ(info.pszAddressText(0), "(IP Unknow)");  // nothing read yet
    info.iReadLocalAddresses();
    EXPECT_STREQ(info.pszAddressText(info.iAddressCount()), "(IP Unknow)");
}

namespace {

class AdapterTest : public ::testing::Test {
protected:
    void SetUp() override {
        N_Platform::vSetAdapterLister([] {
            N_Platform::T_Adapter down;
            down.sName = "eth9";
            const uint8_t mac0[6] = {0x02, 0, 0, 0, 0, 0x09};
            std::memcpy(down.abyMac, mac0, 6);
            down.iMacLength = 6;
            down.vAddresses = {dwIp("127.0.0.1")};
            down.bUp = false;
            N_Platform::T_Adapter a;
            a.sName = "eth0";
            const uint8_t mac[6] = {0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F};
            std::memcpy(a.abyMac, mac, 6);
            a.iMacLength = 6;
            a.vAddresses = {dwIp("127.0.0.1")};
            a.bUp = true;
            return std::vector<N_Platform::T_Adapter>{down, a};
        });
    }
    void TearDown() override {
        N_Platform::vSetAdapterLister(nullptr);
        N_Platform::vSetIpxTarget(0);
        lIpxNetworkNumber.store(0);
    }
};

// Ports found free once per test process (each test runs in a process of its own).
uint16_t wTestPort(int i) {
    static const uint16_t s_wBase = N_TestPorts::wFreeUdpPorts(4);
    return static_cast<uint16_t>(s_wBase + i);
}

}  // namespace

TEST_F(AdapterTest, ALowerCaseHardwareAddressMatchesTheAdapter) {
    W_UDP u;
    ASSERT_GE(u.iOpen(), 0);
    EXPECT_TRUE(u.bBindToAdapter(0, "0a1b2c3d4e5f"));
    EXPECT_EQ(sIp(u.rBindAddress()), "127.0.0.1");
    W_UDP other;
    ASSERT_GE(other.iOpen(), 0);
    EXPECT_FALSE(other.bBindToAdapter(0, "0a1b2c3d4e50"));
}

TEST(UDP, DatagramsAndBufferSizes) {
    W_UDP r, s;
    ASSERT_GE(r.iOpen(), 0);
    ASSERT_GE(s.iOpen(), 0);
    ASSERT_TRUE(r.bBind(0));
    sockaddr_in a{};
    socklen_t len = sizeof a;
    ::getsockname(r.iSocket(), reinterpret_cast<sockaddr*>(&a), &len);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    char buf[64];
    EXPECT_EQ(r.iReceive(buf, sizeof buf), 0);  // nothing waits
    ASSERT_EQ(s.iSendTo("quote", 5, a), 5);
    pollfd p{r.iSocket(), POLLIN, 0};
    ::poll(&p, 1, 10000);
    EXPECT_EQ(r.iReceive(buf, sizeof buf), 5);
    EXPECT_EQ(std::string(buf, 5), "quote");
    EXPECT_EQ(sIp(r.rSender()), "127.0.0.1");
    // Linux reports the doubled (and capped) size: only that it was granted.
    EXPECT_GT(r.iSetReceiveBuffer(), 0);
    EXPECT_EQ(r.iReceiveBuffer(), r.iSetReceiveBuffer());
    W_UDP closed;
    EXPECT_EQ(closed.iSetSendBuffer(), -1);
    EXPECT_EQ(closed.iReceive(buf, sizeof buf), -1);
}

TEST_F(AdapterTest, IpxDatagramsReachTheAddressedNodeOnly) {
    N_Platform::vSetIpxTarget(dwIp("127.0.0.1"));
    lIpxNetworkNumber.store(0x01020304);
    uint16_t wIn = wTestPort(1), wOut = wTestPort(2);
    W_IPX server, client;
    ASSERT_TRUE(client.bOpen(0));
    // Adapter 0 is down: the next one that is up is taken.
    ASSERT_TRUE(client.bOpenBind(wIn));
    EXPECT_EQ(client.rAdapter().iAdapterNum, 1);
    EXPECT_EQ(client.sAddressText(), "01020304.0A1B2C3D4E5F");
    ASSERT_TRUE(server.bOpen(0));
    ASSERT_TRUE(server.bOpenBind(wOut));

    const uint8_t other[6] = {1, 2, 3, 4, 5, 6};
    server.vSetDestination(wIn, other);
    ASSERT_EQ(server.iSend("nope", 4), 4);
    server.vSetDestination(0, client.rAdapter().abyNodeNum);  // socket number kept
    EXPECT_EQ(server.rDestination().wSocket, wIn);
    ASSERT_EQ(server.iSend("tick", 4), 4);

    char buf[64];
    int n = 0;
    for (int i = 0; i < 2 && n == 0; ++i) {
        pollfd p{client.iSocket(), POLLIN, 0};
        ::poll(&p, 1, 10000);
        n = client.iReceive(buf, sizeof buf);  // the first datagram is for another node
    }
    ASSERT_EQ(n, 4);
    EXPECT_EQ(std::string(buf, 4), "tick");
    EXPECT_EQ(client.rSender().wSocket, wOut);
    W_IPX none;
    EXPECT_EQ(none.iSend("x", 1), -1);
    EXPECT_EQ(none.iMaxDatagram(), -1);
}
