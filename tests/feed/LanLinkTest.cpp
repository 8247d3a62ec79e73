#include "feed/LanLink.h"
#include "feed/LtsSessionHolder.h"
#include "feed/RequestPackets.h"
#include "feed/SessionHooks.h"
#include "feed/NetwareManager.h"
#include "feed/RelayIpx.h"
#include "feed/RelayUdp.h"
#include "platform/Clock.h"
#include "platform/IpxUdp.h"
#include "shell/SystemConfig.h"
#include "support/FreeUdpPorts.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <vector>

namespace {

using V = std::vector<uint8_t>;

// The program's LAN link from the settings as CONFIG.DAT leaves them.
class C_LanLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_tConfig = g_tConfig;
        m_tLan = g_tLan;
        g_tLan.bNetware = true;
        g_tLan.bDataServer = true;
        g_tConfig.sSubNet = "127.0.0.1";
        // Two ports found free (the IPX stand-in's socket numbers are the same UDP ports).
        m_wIn = N_TestPorts::wFreeUdpPorts(2);
        ASSERT_NE(m_wIn, 0);
        m_wOut = uint16_t(m_wIn + 1);
        // The settings hold the UDP ports as on the wire, the IPX numbers swapped.
        g_tConfig.wIUdpSocket = htons(m_wIn);
        g_tConfig.wOUdpSocket = htons(m_wOut);
        g_tConfig.wISocket = htons(wSwapPort(m_wIn));
        g_tConfig.wOSocket = htons(wSwapPort(m_wOut));
    }
    void TearDown() override {
        vCloseLanLink();
        g_tConfig = m_tConfig;
        g_tLan = m_tLan;
        N_Platform::vSetIpxTarget(0);
    }
    template <class F>
    static bool bWaitFor(F fn) {
        for (int i = 0; i < 2000; ++i) {
            if (fn()) return true;
            N_Platform::vSleep(1);
        }
        return fn();
    }
    T_SystemConfig m_tConfig;
    T_LanSettings m_tLan;
    uint16_t m_wIn = 0, m_wOut = 0;
};

TEST_F(C_LanLinkTest, DataServerOpensItsPortsAndEmptiesItsRegistry) {
    rNetwareManager().vSetMaxClientNo(3);
    rNetwareManager().ClientRegister("OLD00001", false, false);
    ASSERT_EQ(iInitLanTransports(), 3);
    EXPECT_FALSE(rNetwareManager().bRegistered("OLD00001"));
    EXPECT_EQ(rNetwareManager().nMaxClientNo(), C_NetwareManager::kMaxClients);
    // A client on the other ports hears what the data server sends.
    C_RelayUdp client;
    ASSERT_TRUE(client.bUDP_Init(wSwapPort(m_wOut), wSwapPort(m_wIn), false, "127.0.0.1"));
    const V v = {0x7C, 1, 2, 3};
    vLAN_SendPacket(int(v.size()), v.data());
    uint8_t ab[kRelaySlot];
    int n = 0;
    ASSERT_TRUE(bWaitFor([&] { return (n = client.iUDP_ReceivePacket(ab, kRelaySlot)) > 0; }));
    EXPECT_EQ(V(ab + 2, ab + 2 + v.size()), v);
    // The same port again fails: the UDP bit is cleared.
    EXPECT_EQ(iLAN_Init(0, 0, wSwapPort(m_wOut), wSwapPort(m_wIn)), 2);
}

// The program's request services on a LAN node: what a client sends for the
// quote server goes to its data server over the relay, its logout names its
// node, and the data server's texts go to the clients.
class C_LanRelayRequests : public C_LanLinkTest {
protected:
    void SetUp() override {
        C_LanLinkTest::SetUp();
        m_tHooks = N_Feed::rSessionHooks();
        N_Feed::vSetRequestServices(&N_Feed::rSessionRequestServices());
    }
    void TearDown() override {
        N_Feed::rSessionHooks() = m_tHooks;
        N_Feed::vSetRequestServices(nullptr);
        C_LanLinkTest::TearDown();
    }
    // The payloads a relay socket received until none came for a while.
    static std::vector<V> vReceived(C_RelayUdp& r, size_t uAtLeast) {
        std::vector<V> v;
        uint8_t ab[kRelaySlot];
        bWaitFor([&] {
            int n;
            while ((n = r.iUDP_ReceivePacket(ab, kRelaySlot)) > 0) {
                const int iLength = ab[0] | (ab[1] << 8);
                if (iLength + 4 <= n) v.emplace_back(ab + 2, ab + 2 + iLength);
            }
            return v.size() >= uAtLeast;
        });
        return v;
    }
    N_Feed::T_SessionHooks m_tHooks;
};

TEST_F(C_LanRelayRequests, AClientsRequestsReachItsDataServer) {
    g_tLan.bDataServer = false;
    N_Feed::rSessionHooks().fnLanClient = [] { return true; };
    rNetwareManager().vSetNodeIDFromCommandLine("CL000007");
    ASSERT_EQ(iInitLanTransports(), 3);
    // The data server receives on its own receive port, where the client sends.
    C_RelayUdp server;
    ASSERT_TRUE(server.bUDP_Init(wSwapPort(m_wIn), wSwapPort(m_wOut), true, "127.0.0.1"));
    const V vRequest = {'C', 0x32, 0x09, 0, 0, 0, 0};
    EXPECT_EQ(N_Feed::iSendPacketToTS(vRequest.data(), uint16_t(vRequest.size()), 0), 7);
    const V vRaw = {0xD1, 0xCC, 1, 2, 3};
    EXPECT_EQ(N_Feed::iSendRawRequest(vRaw.data(), int(vRaw.size())), 5);
    N_Feed::vReqLogout();
    const std::vector<V> v = vReceived(server, 3);
    auto bHas = [&](const V& w) { return std::find(v.begin(), v.end(), w) != v.end(); };
    EXPECT_TRUE(bHas(vRequest));
    EXPECT_TRUE(bHas(vRaw));
    // The LAN control record (0x5C) of the logout ('!') names this node; no
    // registration is sent in its place.
    bool bLogout = false, bRegister = false;
    for (const V& w : v) {
        if (w.size() < 2 || w[0] != 0x5C) continue;
        if (w[1] == '!' && std::string(w.begin() + 2, w.end()).find("CL000007") == 0) bLogout = true;
        else bRegister = true;
    }

    EXPECT_TRUE(bLogout);
    EXPECT_FALSE(bRegister);
}

TEST_F(C_LanRelayRequests, TheDataServersTextsReachItsClients) {
    N_Feed::rSessionHooks().fnLanDataServer = [] { return true; };
    ASSERT_EQ(iInitLanTransports(), 3);
    C_RelayUdp client;
    ASSERT_TRUE(client.bUDP_Init(wSwapPort(m_wOut), wSwapPort(m_wIn), false, "127.0.0.1"));
    N_Feed::vBroadcastLanText({"REQ_LOGIN", "AP_RELOAD_GUESS"});
    const std::vector<V> v = vReceived(client, 2);
    ASSERT_EQ(v.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const std::string sText = i == 0 ? "REQ_LOGIN" : "AP_RELOAD_GUESS";
        V w(21, 0);
        w[0] = '#';
        std::copy(sText.begin(), sText.end(), w.begin() + 1);
        EXPECT_EQ(v[i], w) << sText;
    }
}

TEST_F(C_LanLinkTest, IpxIsTheOnlyTransportWhenSelected) {
    g_tLan.bIpx = true;
    g_tLan.bUdp = false;
    N_Platform::vSetIpxTarget(htonl(INADDR_LOOPBACK));
    ASSERT_EQ(iInitLanTransports(), 3);
    C_RelayIpx client;
    ASSERT_TRUE(client.bIPX_Init(m_wOut, m_wIn, false));
    const V v = {0x7C, 4, 5};
    vLAN_SendPacket(int(v.size()), v.data());
    uint8_t ab[kRelaySlot];
    ASSERT_TRUE(bWaitFor([&] { return client.iReceivePacket(ab, kRelaySlot) > 0; }));
    EXPECT_EQ(V(ab + 2, ab + 2 + v.size()), v);
    // Only the IPX bit can fail now.
    EXPECT_EQ(iLAN_Init(m_wOut, m_wIn, 0, 0), 1);
}

}  // namespace
