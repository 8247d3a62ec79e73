#include "feed/RelayRecord.h"
#include "feed/RelayUdp.h"
#include "foundation/Crc16.h"
#include "foundation/TsEvent.h"
#include "platform/Clock.h"
#include "platform/LanNetworks.h"
#include "platform/WinPath.h"
#include "support/FreeUdpPorts.h"
#include "support/TempFolder.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using V = std::vector<uint8_t>;

TEST(RelayRecordTest, FramingAndItsRefusals) {
    V v;
    ASSERT_TRUE(bBuildRelayRecord(nullptr, 0, v));
    EXPECT_EQ(v, (V{0, 0, 0, 0}));  // length 0, CRC 0
    const uint8_t* p = nullptr;
    int n = -1;
    EXPECT_EQ(eParseRelayRecord(v.data(), 4, p, n), RELAY_OK);
    EXPECT_EQ(n, 0);

    const V vPayload = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    ASSERT_TRUE(bBuildRelayRecord(vPayload.data(), 9, v));
    EXPECT_EQ(v[11] | (v[12] << 8), 0xBB3D);
    EXPECT_EQ(wCrc16Arc(v.data() + 2, 11), 0);  // payload and stored CRC give 0
    EXPECT_EQ(eParseRelayRecord(v.data(), int(v.size()), p, n), RELAY_OK);
    EXPECT_EQ(V(p, p + n), vPayload);

    struct {
        const char* pszCase;
        V vDatagram;
        E_RelayRecord e;
    } const aCases[] = {
        {"a length field of 2075", [] { V d(2080, 0); d[0] = 0x1B; d[1] = 0x08; return d; }(), RELAY_TOO_LONG},
        {"a damaged payload", [&] { V d = v; d[3] ^= 1; return d; }(), RELAY_BAD_CRC},
        {"a datagram shorter than N + 4", V(v.begin(), v.end() - 1), RELAY_SHORT},
    };
    for (const auto& c : aCases) EXPECT_EQ(eParseRelayRecord(c.vDatagram.data(), int(c.vDatagram.size()), p, n), c.e) << c.pszCase;
    V vLong(kRelayMaxSend + 1, 'x');
    EXPECT_FALSE(bBuildRelayRecord(vLong.data(), int(vLong.size()), v));
}

std::vector<V> vItems(const uint8_t* p, int n) {
    T_CompoundPacket t;
    EXPECT_TRUE(t.bLoad(p, n));
    std::vector<V> v;
    uint8_t ab[256];
    uint8_t by = 0;
    for (int i = 0; t.bGetItem(i, ab, by); ++i) v.emplace_back(ab, ab + by);
    return v;
}

TEST(CompoundPacketManagerTest, PackingRulesAndSequence) {
    C_CompoundPacketManager::vResetSequence();
    C_CompoundPacketManager m(8);
    uint8_t ab[T_CompoundPacket::kSize];
    int n = 0;
    EXPECT_FALSE(m.bPopPacket(ab, n));
    const V v255(255, 'a'), v256(256, 'b');
    EXPECT_EQ(m.iAddPacket(v256.data(), 256), 0);
    EXPECT_EQ(m.iAddPacket(v255.data(), 255), 1);
    // Only the packet being filled has items: it is taken.
    ASSERT_TRUE(m.bPopPacket(ab, n));
    auto v = vItems(ab, n);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0], (V{0xE0, 0, 0}));
    EXPECT_EQ(v[1], v255);
    // Seven items of 255 fill a packet; the eighth starts the next one.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(m.iAddPacket(v255.data(), 255), 1);
    ASSERT_TRUE(m.bPopPacket(ab, n));
    EXPECT_EQ(vItems(ab, n).size(), 8u);  // the sequence item and seven
    ASSERT_TRUE(m.bPopPacket(ab, n));
    v = vItems(ab, n);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0], (V{0xE0, 2, 0}));
    EXPECT_FALSE(m.bPopPacket(ab, n));

    C_CompoundPacketManager::vResetSequence(49999);
    C_CompoundPacketManager w(4);
    for (int i = 0; i < 8; ++i) w.iAddPacket(v255.data(), 255);
    ASSERT_TRUE(w.bPopPacket(ab, n));
    EXPECT_EQ(vItems(ab, n)[0], (V{0xE0, 0x4F, 0xC3}));  // 49999
    ASSERT_TRUE(w.bPopPacket(ab, n));
    EXPECT_EQ(vItems(ab, n)[0], (V{0xE0, 0, 0}));
}

TEST(CompoundPacketManagerTest, AFullRingDropsTheOldest) {
    C_CompoundPacketManager m(3);
    const V v255(255, 'a');
    int iFull = 0;
    for (int i = 0; i < 7 * 3 + 1; ++i)
        if (m.iAddPacket(v255.data(), 255) == -1) ++iFull;
    EXPECT_EQ(iFull, 1);
    EXPECT_EQ(m.iTotal(), 2);
}

TEST(RelayRingTest, TheTwoThousandthRecordIsDropped) {
    C_RelayRing r;
    const V v = {3, 0, 'a', 'b', 'c'};
    int iTaken = 0;
    for (int i = 0; i < C_RelayRing::kSlots; ++i) iTaken += r.bPush(v.data(), 5);
    EXPECT_EQ(iTaken, C_RelayRing::kSlots - 1);
    uint8_t ab[kRelaySlot];
    EXPECT_EQ(r.iPopRecord(ab), 5);
    EXPECT_EQ(V(ab, ab + 5), v);
}

TEST(RelayUdpTest, PortsAreTheSwappedNumbers) {
    EXPECT_EQ(wSwapPort(26699), 19304);
    EXPECT_EQ(wSwapPort(27209), 18794);
}

// A data server and a client on the loopback, on two ports found free.
TEST(RelayUdpTest, DataServerAndClientExchangeRecords) {
    const uint16_t wServerIn = N_TestPorts::wFreeUdpPorts(2), wClientIn = uint16_t(wServerIn + 1);
    ASSERT_NE(wServerIn, 0);
    C_RelayUdp server, client;
    ASSERT_TRUE(server.bUDP_Init(wSwapPort(wServerIn), wSwapPort(wClientIn), true, "127.0.0.1"));
    ASSERT_TRUE(client.bUDP_Init(wSwapPort(wClientIn), wSwapPort(wServerIn), false, "127.0.0.1"));
    C_RW_UDP serverReader(server), clientReader(client);
    C_TsEvent events;

    const V vRegister = {0x5C, '?', 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'};
    ASSERT_GT(client.iUDP_SendPacket(int(vRegister.size()), vRegister.data()), 0);
    uint8_t ab[kRelaySlot];
    int n = 0;
    for (int i = 0; i < 2000 && n == 0; ++i) {
        serverReader.vReadPass();
        n = serverReader.iPopRecord(ab);
        if (!n) N_Platform::vSleep(1);
    }
    ASSERT_EQ(n, 12);
    EXPECT_EQ(V(ab + 2, ab + 12), vRegister);
    EXPECT_EQ(serverReader.iPopRecord(ab), 12);  // a client sends twice

    const V vQuote = {0x7C, 0xFD, 0xC6, 0x81};
    ASSERT_GT(server.iUDP_SendPacket(int(vQuote.size()), vQuote.data()), 0);
    const unsigned char* p = nullptr;
    uint16_t w = 0;
    bool bGot = false;
    for (int i = 0; i < 2000 && !bGot; ++i) {
        clientReader.vReadPass();
        bGot = events.bGetEvent(p, w);
        if (!bGot) N_Platform::vSleep(1);
    }
    ASSERT_TRUE(bGot);
    EXPECT_EQ(V(p, p + w), vQuote);
    EXPECT_EQ(clientReader.iRejected(), 0);
}

// The start-up starts the reading thread before it opens the socket, and
// every cycle's LAN start opens it anew while the thread reads: the socket
// is never used half opened or closed (the thread sanitizer's run of this
// test sees any unguarded use), and once open again it carries records.
TEST(RelayUdpTest, ASocketOpenedAnewUnderItsRunningReaderStillCarriesRecords) {
    const uint16_t wServerIn = N_TestPorts::wFreeUdpPorts(2), wClientIn = uint16_t(wServerIn + 1);
    ASSERT_NE(wServerIn, 0);
    C_RelayUdp server, client;
    C_TsEvent events;
    C_RW_UDP clientReader(client);
    ASSERT_TRUE(clientReader.bStart(0));
    ASSERT_TRUE(server.bUDP_Init(wSwapPort(wServerIn), wSwapPort(wClientIn), true, "127.0.0.1"));
    const V vQuote = {0x7C, 0xFD, 0xC6, 0x81};
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(client.bUDP_Init(wSwapPort(wClientIn), wSwapPort(wServerIn), false, "127.0.0.1")) << i;
        server.iUDP_SendPacket(int(vQuote.size()), vQuote.data());
        if (i % 10 == 9) client.vUDP_Close();
    }
    ASSERT_TRUE(client.bUDP_Init(wSwapPort(wClientIn), wSwapPort(wServerIn), false, "127.0.0.1"));
    const unsigned char* p = nullptr;
    uint16_t w = 0;
    bool bGot = false;
    for (int i = 0; i < 2000 && !bGot; ++i) {
        while (events.bGetEvent(p, w)) {
        }
        ASSERT_GT(server.iUDP_SendPacket(int(vQuote.size()), vQuote.data()), 0);
        N_Platform::vSleep(2);
        bGot = events.bGetEvent(p, w);
    }
    clientReader.vStop();
    ASSERT_TRUE(bGot);
    EXPECT_EQ(V(p, p + w), vQuote);
}

// Ports for the tests below, found free once per test process (each test
// runs in a process of its own).
uint16_t wTestPort(int i) {
    static const uint16_t s_wBase = N_TestPorts::wFreeUdpPorts(8);
    return uint16_t(s_wBase + i);
}

template <class F>
bool bWaitFor(F fn) {
    for (int i = 0; i < 2000; ++i) {
        if (fn()) return true;
        N_Platform::vSleep(1);
    }
    return fn();
}

TEST(RelayUdpTest, SendersOutsideTheLanAndOtherDataServersAreRefused) {
    C_RelayUdp server, client, stranger;
    ASSERT_TRUE(server.bUDP_Init(wSwapPort(wTestPort(0)), wSwapPort(wTestPort(1)), true, "127.0.0.1"));
    ASSERT_TRUE(client.bUDP_Init(wSwapPort(wTestPort(1)), wSwapPort(wTestPort(0)), false, "127.0.0.1"));
    ASSERT_TRUE(stranger.bUDP_Init(wSwapPort(wTestPort(2)), wSwapPort(wTestPort(1)), true, "127.0.0.1"));
    C_RW_UDP serverReader(server), clientReader(client);
    const std::string sChannel = "RelayTest client " + std::to_string(::getpid());
    clientReader.vSetEventChannel(sChannel);
    N_System::N_Channel::C_Channel events;
    events.iOpenListener(sChannel);
    // The check sees the sender: here everything is refused.
    std::vector<std::string> vAsked;
    serverReader.vSetSenderCheck([&](const T_RelaySender& t) {
        vAsked.push_back(t.sText);
        return false;
    });
    const V v = {0xD1, 0xC9, 1, 0x30, 0x23, 1};
    client.iUDP_SendPacket(int(v.size()), v.data());
    ASSERT_TRUE(bWaitFor([&] {
        serverReader.vReadPass();
        return serverReader.iRefused() == 2;  // a client sends twice
    }));
    uint8_t ab[kRelaySlot];
    EXPECT_EQ(serverReader.iPopRecord(ab), 0);
    ASSERT_FALSE(vAsked.empty());
    EXPECT_EQ(vAsked[0], "127.0.0.1:" + std::to_string(wTestPort(1)));

    // A client believes the first data server only.
    const V vQuote = {0x7C, 1, 2}, vForged = {0x7C, 6, 6};
    server.iUDP_SendPacket(int(vQuote.size()), vQuote.data());
    ASSERT_TRUE(bWaitFor([&] {
        clientReader.vReadPass();
        return events.bHasMessage();
    }));
    events.vPopFront();
    stranger.iUDP_SendPacket(int(vForged.size()), vForged.data());
    ASSERT_TRUE(bWaitFor([&] {
        clientReader.vReadPass();
        return clientReader.iRefused() == 1;
    }));
    EXPECT_FALSE(events.bHasMessage());
}

TEST(LanNetworksTest, InsideTheNetworksOfTheInterfacesOrTheLoopback) {
    auto ip = [](const char* psz) {
        in_addr a{};
        inet_pton(AF_INET, psz, &a);
        return a.s_addr;
    };
    const std::vector<N_Platform::T_LocalNetwork> v = {{ip("192.168.1.20"), ip("255.255.255.0")},
                                                       {ip("10.1.0.5"), ip("255.255.0.0")}};
    struct {
        const char* pszAddress;
        bool bInside;
    } const aCases[] = {{"192.168.1.200", true}, {"192.168.2.1", false}, {"10.1.255.1", true},
                        {"10.2.0.1", false},     {"127.0.0.1", true},    {"8.8.8.8", false}};
    for (const auto& c : aCases) EXPECT_EQ(N_Platform::bInsideNetworks(ip(c.pszAddress), v), c.bInside) << c.pszAddress;
}

class C_RecordingTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_clock.m_dwTick = 70000;
        m_clock.m_tLocal.iYear = 2026;
        m_clock.m_tLocal.iMonth = 12;
        m_clock.m_tLocal.iDay = 7;
        N_Platform::vSetClock(&m_clock);
        m_root = std::filesystem::path(N_TestSupport::sMakeTempFolder("twquote_rr"));
        std::filesystem::create_directories(m_root);
        N_Platform::vSetDataRoot(m_root.string());
    }
    void TearDown() override {
        N_Platform::vSetClock(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }
    V vFile(const std::string& sRelative) {
        std::ifstream in(m_root / sRelative, std::ios::binary);
        return V((std::istreambuf_iterator<char>(in)), {});
    }
    N_Platform::C_ManualClock m_clock;
    std::filesystem::path m_root;
};

TEST_F(C_RecordingTest, DataServerRecordsSentPayloadsAndClientValidReceivedOnes) {
    C_RelayUdp server, client;
    server.vSetRecording(true);
    client.vSetRecording(true, "AB12CD34");
    ASSERT_TRUE(server.bUDP_Init(wSwapPort(wTestPort(3)), wSwapPort(wTestPort(3)), true, "127.0.0.1"));
    ASSERT_TRUE(client.bUDP_Init(wSwapPort(wTestPort(4)), wSwapPort(wTestPort(3)), false, "127.0.0.1"));
    const V a = {'A', 1}, b = {'B', 2, 3};
    EXPECT_GT(server.iUDP_SendPacket(2, a.data()), 0);
    EXPECT_EQ(server.iUDP_SendPacket(0, nullptr), 0);  // counted, not sent
    EXPECT_TRUE(vFile("RRPacket/DS_UDP/20261207.dat").empty());  // before the timer ran out
    m_clock.m_dwTick += C_RelayRecorder::kFirstWriteMs;
    EXPECT_GT(server.iUDP_SendPacket(3, b.data()), 0);
    // In order; the empty payload is not recorded.
    EXPECT_EQ(vFile("RRPacket/DS_UDP/20261207.dat"), (V{2, 0, 'A', 1, 3, 0, 'B', 2, 3}));

    // The client: a valid record is written, a damaged one is not.
    C_RelayUdp sender;
    ASSERT_TRUE(sender.bUDP_Init(wSwapPort(wTestPort(5)), wSwapPort(wTestPort(4)), true, "127.0.0.1"));
    sender.iUDP_SendPacket(2, a.data());
    uint8_t ab[kRelaySlot];
    ASSERT_TRUE(bWaitFor([&] { return client.iUDP_ReceivePacket(ab, kRelaySlot) > 0; }));
    client.vUDP_Close();  // closing writes what waits
    EXPECT_EQ(vFile("RRPacket/AB12CD34/20261207.dat"), (V{2, 0, 'A', 1}));
}

}  // namespace
