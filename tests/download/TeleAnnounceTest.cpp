// The conversion's announcements as the program sends them: on a LAN data
// server "DS_TELE_START" and "DS_TELE_END" go to its clients over the relay
// (a client then holds its cycle until the conversion ends); a client or a
// stand-alone station sends nothing.
#include "download/TeleData.h"
#include "feed/LanLink.h"
#include "feed/LtsSessionHolder.h"
#include "feed/RelayUdp.h"
#include "feed/RequestPackets.h"
#include "feed/SessionHooks.h"
#include "platform/Clock.h"
#include "platform/IpxUdp.h"
#include "shell/SystemConfig.h"
#include "support/FreeUdpPorts.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using V = std::vector<uint8_t>;

class TeleAnnounce : public ::testing::Test {
protected:
    void SetUp() override {
        m_tConfig = g_tConfig;
        m_tLan = g_tLan;
        m_tHooks = N_Feed::rSessionHooks();
        g_tLan.bNetware = true;
        g_tConfig.sSubNet = "127.0.0.1";
        m_wIn = N_TestPorts::wFreeUdpPorts(2);
        ASSERT_NE(m_wIn, 0);
        m_wOut = uint16_t(m_wIn + 1);
        g_tConfig.wIUdpSocket = htons(m_wIn);
        g_tConfig.wOUdpSocket = htons(m_wOut);
        N_Feed::rSessionHooks().fnLanDataServer = [] { return bIsNetServer(); };
        N_Feed::vSetRequestServices(&N_Feed::rSessionRequestServices());
    }
    void TearDown() override {
        vCloseLanLink();
        N_Feed::vSetRequestServices(nullptr);
        N_Feed::rSessionHooks() = m_tHooks;
        g_tConfig = m_tConfig;
        g_tLan = m_tLan;
    }
    // The texts heard after the two announcements: by a client on the data
    // server's send port, or for a client node by its data server.
    std::vector<std::string> vHeard(bool bDataServer) {
        g_tLan.bDataServer = bDataServer;
        EXPECT_EQ(iInitLanTransports(), 3);
        C_RelayUdp client;
        EXPECT_TRUE(bDataServer ? client.bUDP_Init(wSwapPort(m_wOut), wSwapPort(m_wIn), false, "127.0.0.1")
                                : client.bUDP_Init(wSwapPort(m_wIn), wSwapPort(m_wOut), true, "127.0.0.1"));
        I_TeleConvertEnv& env = rProgramTeleConvertEnv();
        env.vAnnounce("DS_TELE_START");
        env.vAnnounce("DS_TELE_END");
        std::vector<std::string> v;
        uint8_t ab[kRelaySlot];
        for (int i = 0; i < 500 && v.size() < 2; ++i) {
            const int n = client.iUDP_ReceivePacket(ab, kRelaySlot);
            if (n >= 4 && ab[2] == '#') v.emplace_back(reinterpret_cast<const char*>(ab + 3));
            else N_Platform::vSleep(1);
        }
        return v;
    }
    T_SystemConfig m_tConfig;
    T_LanSettings m_tLan;
    N_Feed::T_SessionHooks m_tHooks;
    uint16_t m_wIn = 0, m_wOut = 0;
};

TEST_F(TeleAnnounce, ADataServerTellsItsClientsWhenTheConversionStartsAndEnds) {
    EXPECT_EQ(vHeard(true), (std::vector<std::string>{"DS_TELE_START", "DS_TELE_END"}));
}

TEST_F(TeleAnnounce, AClientAnnouncesNothing) { EXPECT_TRUE(vHeard(false).empty()); }

}  // namespace
