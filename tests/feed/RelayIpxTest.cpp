#include "feed/RelayIpx.h"
#include "feed/RelayIpxServer.h"
#include "feed/RelayUdp.h"
#include "feed/ServerEvents.h"
#include "foundation/Channel.h"
#include "platform/Clock.h"
#include "platform/IpxUdp.h"
#include "support/FreeUdpPorts.h"

#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <unistd.h>

#include <vector>

namespace {

using V = std::vector<uint8_t>;

// A 51-byte '|' packet of a sub-code; bytes 3 to 10 are its key, the last
// byte tells one packet from the next.
V vLatest(uint16_t wSub, uint8_t byKey, uint8_t byValue, int iLength = 51) {
    V v(size_t(iLength), 0);
    v[0] = '|';
    v[1] = uint8_t(wSub);
    v[2] = uint8_t(wSub >> 8);
    v[3] = byKey;
    v.back() = byValue;
    return v;
}

// The items of the sent compound packets (sequence items left out), and
// the records sent on their own.
struct T_Sent {
    std::vector<V> vItems, vOwn;
    int iCompounds = 0;
};

class C_IpxWorkerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_clock.m_dwTick = 50000;
        N_Platform::vSetClock(&m_clock);
        m_server.iOpenBroadcaster(kServerSendPacketChannel);
    }
    void TearDown() override { N_Platform::vSetClock(nullptr); }
    std::unique_ptr<T_IpxRelayWorker> pWorker(T_RelayFilters t, bool bDos, int iPackets = 1, int iMax = 2048) {
        auto p = std::make_unique<T_IpxRelayWorker>(
            std::move(t), bDos,
            [this](const uint8_t* q, int n) {
                if (n >= 4 && q[0] == 0xF6 && q[1] == 0xDA) {
                    T_CompoundPacket c;
                    EXPECT_TRUE(c.bLoad(q, n));
                    ++m_tSent.iCompounds;
                    uint8_t ab[256];
                    uint8_t by = 0;
                    for (int i = 1; c.bGetItem(i, ab, by); ++i) m_tSent.vItems.emplace_back(ab, ab + by);
                } else {
                    m_tSent.vOwn.emplace_back(q, q + n);
                }
            },
            64, iMax);
        p->vSetPace(iPackets, 10);
        return p;
    }
    void vQueue(const V& v) { m_server.iSend(v.data(), int(v.size())); }
    // One step inside the window, then one after it.
    void vWindow(T_IpxRelayWorker& w, uint32_t dwAdvance = 11) {
        w.vStep();
        m_clock.m_dwTick += dwAdvance;
        w.vStep();
    }

    N_Platform::C_ManualClock m_clock;
    N_System::N_Channel::C_Channel m_server;
    T_Sent m_tSent;
};

TEST_F(C_IpxWorkerTest, TenPacketsOfOneKeyConflateToTheLastOne) {
    auto w = pWorker({}, true);
    for (int i = 0; i < 10; ++i) vQueue(vLatest(2311, 7, uint8_t(i)));
    vQueue(vLatest(2311, 8, 99));  // another key keeps its own
    vWindow(*w);
    EXPECT_TRUE(m_tSent.vItems.empty());  // held until the second is over
    m_clock.m_dwTick += T_IpxRelayWorker::kFlushMs;
    w->vStep();
    ASSERT_EQ(m_tSent.vItems.size(), 2u);
    EXPECT_EQ(m_tSent.vItems[0], vLatest(2311, 7, 9));
    EXPECT_EQ(m_tSent.vItems[1], vLatest(2311, 8, 99));
    EXPECT_EQ(w->iFlushed(), 2);
    EXPECT_EQ(w->iSeen(), 11);
}

TEST_F(C_IpxWorkerTest, WithoutSlowClientsEveryPacketIsRelayed) {
    auto w = pWorker({}, false);
    for (int i = 0; i < 10; ++i) vQueue(vLatest(2311, 7, uint8_t(i)));
    vWindow(*w);
    EXPECT_EQ(m_tSent.vItems.size(), 10u);
}

TEST_F(C_IpxWorkerTest, TablesFlushInSubCodeAndLengthOrder) {
    auto w = pWorker({}, true);
    const V a = vLatest(312, 1, 1, 52), b = vLatest(311, 1, 2), c = vLatest(2312, 1, 3), d = vLatest(2311, 1, 4, 52);
    // A packet of another length has no table: it is relayed as it is.
    const V e = vLatest(2311, 1, 5, 40);
    for (const V& v : {a, b, c, d, e}) vQueue(v);
    vWindow(*w, T_IpxRelayWorker::kFlushMs);
    EXPECT_EQ(m_tSent.vItems, (std::vector<V>{e, c, b, d, a}));
}

TEST_F(C_IpxWorkerTest, LongPacketsGoAsRecordsOfTheirOwn) {
    auto w = pWorker({}, false);
    const V v100(100, 'C'), v101(101, 'C');
    vQueue(v100);
    vQueue(v101);
    vWindow(*w);
    EXPECT_EQ(m_tSent.vOwn, std::vector<V>{v101});
    EXPECT_EQ(m_tSent.vItems, std::vector<V>{v100});
}

TEST_F(C_IpxWorkerTest, PaceLimitsCompoundPacketsPerWindowAndZeroSendsAll) {
    const V v(90, 'C');
    for (int iPackets : {1, 0}) {
        m_tSent = {};
        auto w = pWorker({}, false, iPackets);
        for (int i = 0; i < 70; ++i) vQueue(v);  // 22 of them fill a compound packet
        vWindow(*w);
        EXPECT_EQ(m_tSent.iCompounds, iPackets == 0 ? 4 : 1) << iPackets;
        for (int i = 0; i < 5; ++i) vWindow(*w);
        EXPECT_EQ(m_tSent.vItems.size(), 70u) << iPackets;
    }
}

TEST_F(C_IpxWorkerTest, CompoundPacketsStayWithinTheAdapterDatagram) {
    auto w = pWorker({}, false, 0, 1438);
    const V v(90, 'C');
    for (int i = 0; i < 40; ++i) vQueue(v);
    vWindow(*w);
    EXPECT_EQ(m_tSent.iCompounds, 3);  // 15 items of 91 bytes fit below 1438
    EXPECT_EQ(m_tSent.vItems.size(), 40u);
}

TEST_F(C_IpxWorkerTest, OptionFilterKeepsTheLatestOf311) {
    T_RelayFilters t;
    t.bNotSendOption = true;
    auto w = pWorker(t, false);
    const V v2309 = vLatest(2309, 1, 1), v2314 = vLatest(2314, 1, 2), vStar = {'*', 1, 2};
    for (const V& v : {v2309, v2314, vStar}) vQueue(v);
    for (int i = 0; i < 3; ++i) vQueue(vLatest(311, 1, uint8_t(i)));
    vWindow(*w, T_IpxRelayWorker::kFlushMs);
    EXPECT_EQ(m_tSent.vItems, (std::vector<V>{v2314, vLatest(311, 1, 2)}));
}

TEST(RelayIpxTest, NetworkNumberIsTheReversedSetting) {
    struct {
        uint32_t dwSetting;
        int32_t lNetwork;
    } const aCases[] = {{0, 0}, {0x01000000u, 0x01000000}, {0x00000001u, 1}, {0x00000080u, 0}, {0x12345678u, 0x12345678}};
    for (const auto& c : aCases) {
        C_RelayIpx::vIPX_SetNetNumber(c.dwSetting);
        EXPECT_EQ(lIpxNetworkNumber.load(), c.lNetwork) << std::hex << c.dwSetting;
    }
    C_RelayIpx::vIPX_SetNetNumber(0);
}

// A data server and a client over the IPX stand-in on the loopback, on
// socket numbers whose UDP ports (the same numbers) were found free.
TEST(RelayIpxTest, DataServerAndClientExchangeRecords) {
    N_Platform::vSetIpxTarget(htonl(INADDR_LOOPBACK));
    const uint16_t wServerIn = N_TestPorts::wFreeUdpPorts(2), wClientIn = uint16_t(wServerIn + 1);
    ASSERT_NE(wServerIn, 0);
    C_RelayIpx server, client;
    ASSERT_TRUE(server.bIPX_Init(wServerIn, wClientIn, true));
    ASSERT_TRUE(client.bIPX_Init(wClientIn, wServerIn, false));
    EXPECT_EQ(server.iMaxDatagram(), N_Platform::kIpxMaxData);
    C_RW_UDP serverReader(server), clientReader(client);
    const std::string sChannel = "RelayIpxTest client " + std::to_string(::getpid());
    clientReader.vSetEventChannel(sChannel);
    N_System::N_Channel::C_Channel events;
    events.iOpenListener(sChannel);

    const V vRegister = {0x5C, '?', 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'};
    ASSERT_GT(client.iIPX_SendPacket(int(vRegister.size()), vRegister.data()), 0);
    uint8_t ab[kRelaySlot];
    T_RelaySender tFrom;
    int n = 0;
    for (int i = 0; i < 2000 && n == 0; ++i) {
        serverReader.vReadPass();
        n = serverReader.iPopRecord(ab, &tFrom);
        if (!n) N_Platform::vSleep(1);
    }
    ASSERT_EQ(n, 12);
    EXPECT_EQ(V(ab + 2, ab + 12), vRegister);
    EXPECT_NE(tFrom.sText.find(":"), std::string::npos);
    EXPECT_EQ(tFrom.dwAddress, htonl(INADDR_LOOPBACK));  // what the check judges

    const V vQuote = {0x7C, 0xFD, 0xC6, 0x81};
    ASSERT_GT(server.iIPX_SendPacket(int(vQuote.size()), vQuote.data()), 0);
    for (int i = 0; i < 2000 && !events.bHasMessage(); ++i) {
        clientReader.vReadPass();
        if (!events.bHasMessage()) N_Platform::vSleep(1);
    }
    ASSERT_TRUE(events.bHasMessage());
    EXPECT_EQ(V(events.pFrontData(), events.pFrontData() + events.iFrontSize()), vQuote);
    // A record longer than the adapter's datagram does not go.
    const V vLong(size_t(N_Platform::kIpxMaxData), 'x');
    EXPECT_LT(server.iIPX_SendPacket(int(vLong.size()), vLong.data()), 0);
    N_Platform::vSetIpxTarget(0);
}

}  // namespace
