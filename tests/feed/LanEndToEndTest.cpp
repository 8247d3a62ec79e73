// Two stacks in one process on the loopback: a data server logged in to the
// test quote server relays what it receives to a LAN client over the UDP
// relay; the client logs in at the data server first. The client's stack
// posts on a channel of its own, so that it does not mix with the data
// server's "TsEvent". The test moves the clock; bounds count steps, so a
// slow machine only waits longer.
#include "SessionFixture.h"
#include "feed/NetwareManager.h"
#include "feed/RelayThreads.h"
#include "feed/RelayUdp.h"
#include "feed/ServerEvents.h"
#include "quoteserver/QuoteServer.h"
#include "support/LoopbackTestSupport.h"
#include "support/FreeUdpPorts.h"

#include <arpa/inet.h>
#include <unistd.h>

#include <atomic>
#include <future>
#include <memory>
#include <thread>

namespace {

using N_QuoteServer::C_QuoteServer;
using N_QuoteServer::T_ServerOptions;
using V = std::vector<uint8_t>;

// The data server as the relay and the packet road see it.
class C_DataServerNode : public N_Feed::I_LanNode {
public:
    bool bLanEdition() override { return true; }
    bool bDataServer() override { return true; }
    int iLoginStatus() override { return -1; }
    bool bUdpRecordReceiver() override { return true; }
    int iPopRecord(uint8_t*) override { return 0; }
    void vHandleControlRecord(const uint8_t*, int) override {}
    void vDropExpiredClients() override {}
    void vRollCall() override {}
};

class C_LanEndToEnd : public N_TestLoopback::C_LoopbackSessionTest {
protected:
    C_LanEndToEnd() : C_LoopbackSessionTest(800000) { m_iNextAddress = 3; }
    void SetUp() override {
        vOpenSession("twquote-lan-e2e");
        N_Feed::rServerEventLinks().pLan = &m_node;

        // Both relay sockets, on two ports found free.
        const uint16_t wServerIn = N_TestPorts::wFreeUdpPorts(2), wClientIn = uint16_t(wServerIn + 1);
        ASSERT_NE(wServerIn, 0);
        ASSERT_TRUE(m_dsUdp.bUDP_Init(wSwapPort(wServerIn), wSwapPort(wClientIn), true, "127.0.0.1"));
        ASSERT_TRUE(m_clUdp.bUDP_Init(wSwapPort(wClientIn), wSwapPort(wServerIn), false, "127.0.0.1"));
        m_pDsReader = std::make_unique<C_RW_UDP>(m_dsUdp);
        m_pClReader = std::make_unique<C_RW_UDP>(m_clUdp);
        m_sClientEvents = "LanEndToEnd client events " + std::to_string(::getpid());
        m_pClReader->vSetEventChannel(m_sClientEvents);
        m_kernel.iOpenListener(m_sClientEvents);
        m_login.iOpenListener(m_sClientEvents);

        // The data server's registry and its relay threads.
        T_LanHooks& d = m_ds.rHooks();
        d.fnDataServer = [] { return true; };
        d.fnServerSave = [] { return false; };
        d.fnSend = [this](const uint8_t* p, int n) { m_dsUdp.iUDP_SendPacket(n, p); };
        m_ds.vResetClientRegistry();
        m_ds.vSetMaxClientNo(4);
        m_relay.pProcess = std::make_unique<N_KivNet::C_UDP_CompoundPacket_Process>(T_RelayFilters{});
        m_relay.pSend = std::make_unique<N_KivNet::C_UDP_CompoundPacket_Send>(
            [this](const uint8_t* p, int n) { m_dsUdp.iUDP_SendPacket(n, p); });
        vSetUdpRelayPace(m_relay, 1, 10);

        // The client's registry side: its replies come on its event channel.
        T_LanHooks& c = m_client.rHooks();
        c.fnDataServer = [] { return false; };
        c.fnSend = [this](const uint8_t* p, int n) { m_clUdp.iUDP_SendPacket(n, p); };
        c.fnSleep = [](uint32_t) { N_Platform::vSleep(1); };
        c.fnPollRecord = [this](uint8_t* p, int n) {
            if (!m_login.bHasMessage()) return 0;
            const int iSize = std::min(n, m_login.iFrontSize());
            std::memcpy(p, m_login.pFrontData(), size_t(iSize));
            m_login.vPopFront();
            return iSize;
        };
        m_client.vSetNodeIDFromCommandLine("CL000001");

        ASSERT_TRUE(m_pDsReader->bStart());
        ASSERT_TRUE(m_pClReader->bStart());
        ASSERT_TRUE(bStartUdpRelay(m_relay));
        m_manager = std::thread([this] { vManager(); });
    }
    void TearDown() override {
        m_bStop = true;
        if (m_manager.joinable()) m_manager.join();
        vStopUdpRelay(m_relay);
        if (m_pDsReader) m_pDsReader->vStop();
        if (m_pClReader) m_pClReader->vStop();
        N_Feed::rServerEventLinks().pLan = nullptr;
        vCloseSession();
    }

    // The data server's kernel manager: server events, sends, and one LAN
    // record of its ring per pass.
    void vManager() {
        uint8_t ab[kRelaySlot];
        while (!m_bStop) {
            bPumpTsEvents();
            N_Feed::rTsSessionLink().vSendPending();
            vProcessConnectNotices();
            T_RelaySender tFrom;
            if (const int n = m_pDsReader->iPopRecord(ab, &tFrom); n >= 2)
                m_ds.vProcessLanPacket(std::min(n - 2, ab[0] | (ab[1] << 8)), ab + 2,
                                       iGetTSState() == N_Feed::AP_STATUS_REAL_TIME, tFrom.sText);
            N_Platform::vSleep(1);
        }
    }

    C_QuoteServer& rServer() {
        T_ServerOptions t;
        t.sScenario = "udp-realtime";
        t.iPushIntervalMs = 5;
        return rStartServer(t);
    }
    static bool bReady(std::future<int>& f) { return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }
    static bool bReady(std::future<bool>& f) { return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }

    // The client's kernel: every relayed packet, unpacked from its compound
    // packets (their sequence items left out).
    void vTakeClientPackets() {
        while (m_kernel.bHasMessage()) {
            const uint8_t* p = m_kernel.pFrontData();
            const int n = m_kernel.iFrontSize();
            T_CompoundPacket c;
            if (n >= 2 && p[0] == 0xF6 && p[1] == 0xDA && c.bLoad(p, n)) {
                uint8_t abyItem[256];
                uint8_t by = 0;
                for (int i = 1; c.bGetItem(i, abyItem, by); ++i) m_vClientGot.emplace_back(abyItem, abyItem + by);
            }
            m_kernel.vPopFront();
        }
    }

    std::string m_sClientEvents;
    C_DataServerNode m_node;
    C_RelayUdp m_dsUdp, m_clUdp;
    std::unique_ptr<C_RW_UDP> m_pDsReader, m_pClReader;
    T_UdpRelayServer m_relay;
    C_NetwareManager m_ds, m_client;
    N_System::N_Channel::C_Channel m_kernel, m_login;
    std::vector<V> m_vClientGot;
    std::atomic<bool> m_bStop{false};
    std::thread m_manager;
};

TEST_F(C_LanEndToEnd, ClientLogsInAndReceivesWhatTheDataServerGot) {
    // What the data server's packet road hands to the relay.
    N_System::N_Channel::C_Channel relayed;
    relayed.iOpenListener(kServerSendPacketChannel);

    auto fLogin = std::async(std::launch::async, [this] { return m_client.iClientLogin(); });
    ASSERT_TRUE(bDrive([&] { return bReady(fLogin); }));
    EXPECT_EQ(fLogin.get(), 1);
    EXPECT_TRUE(m_ds.bRegistered("CL000001"));

    C_QuoteServer& server = rServer();
    m_sServer = server.rOptions().sAddress;
    ASSERT_TRUE(bReconnectTS(""));
    vSetTSConnectMode("RealTime");
    vSendTSLogin();
    auto fConnected = std::async(std::launch::async, [] { return g_pLtsSession->rSession().bWaitingForLogin(); });
    ASSERT_TRUE(bDrive([&] { return bReady(fConnected); }));
    ASSERT_TRUE(fConnected.get());

    // Every packet the data server relayed reaches the client, in order.
    std::vector<V> vRelayed;
    auto vTakeRelayed = [&] {
        while (relayed.bHasMessage()) {
            vRelayed.emplace_back(relayed.pFrontData(), relayed.pFrontData() + relayed.iFrontSize());
            relayed.vPopFront();
        }
    };
    ASSERT_TRUE(bDrive([&] {
        vTakeRelayed();
        vTakeClientPackets();
        return m_vClientGot.size() >= 200;
    }));
    vTakeRelayed();
    ASSERT_GE(vRelayed.size(), m_vClientGot.size());
    for (size_t i = 0; i < m_vClientGot.size(); ++i) ASSERT_EQ(m_vClientGot[i], vRelayed[i]) << i;
    bool bFutures = false;
    for (const V& v : m_vClientGot) bFutures = bFutures || (!v.empty() && v[0] == 0x7C);
    EXPECT_TRUE(bFutures);
    EXPECT_EQ(m_pClReader->iRejected(), 0);

    // A damaged record is dropped and counted; the next one arrives.
    vTakeClientPackets();
    const size_t uBefore = m_vClientGot.size();
    std::vector<uint8_t> vRecord;
    bBuildRelayRecord(reinterpret_cast<const uint8_t*>("\xF6\xDA\x01\x00\x03\xE0\x00\x00"), 8, vRecord);
    vRecord.back() ^= 0x55;
    W_UDP raw;
    ASSERT_GE(raw.iOpen(), 0);
    sockaddr_in tClient{};
    tClient.sin_family = AF_INET;
    tClient.sin_port = htons(m_clUdp.wBoundPort());
    tClient.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    raw.iSendTo(vRecord.data(), int(vRecord.size()), tClient);
    ASSERT_TRUE(bDrive([&] { return m_pClReader->iRejected() == 1; }));
    ASSERT_TRUE(bDrive([&] {
        vTakeClientPackets();
        return m_vClientGot.size() > uBefore;
    }));
}

}  // namespace
