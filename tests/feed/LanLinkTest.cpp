#include "feed/LanLink.h"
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
