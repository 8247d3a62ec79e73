/*
 * Drives bPorcessOneEvent, bPumpTsEvents and vApplicationRoutine against fakes and checks what
 * they call, in what order, and which bytes they route. The fixture points the global links at
 * fakes that write into one shared log, so a single list comparison covers the order across the
 * neighbours. C_ChannelProbe collects the packets that reach named channels and is opened before
 * the call under test. Links and clock are process-wide, hence the restore after each test.
 */
#include "feed/PacketChannels.h"
#include "feed/PacketDistributer.h"
#include "feed/ServerEventLinks.h"
#include "feed/ServerEvents.h"
#include "foundation/MulQueue.h"

#include "ChannelProbe.h"
#include "support/FeedFakes.h"

#include <gtest/gtest.h>

namespace {

using N_Feed::rServerEventLinks;

// Must match the name used for routing byte for byte. Not every packet lands here: the compound
// test expects 'P' on KernelStockBPacket only.
const std::string kServerEventsDefault = "接收TS的封包 市場別(0)";

class ServerEvents : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = rServerEventLinks();
        auto& l = rServerEventLinks();
        l.pSession = &m_session;
        l.pLegacy = &m_legacy;
        l.pNews = &m_news;
        l.pLan = &m_lan;
        l.pFeedSteps = &m_steps;
        l.pKernelSteps = &m_kernelSteps;
        l.pDistributer = &m_distributer;
        l.pOutsideRequests = nullptr;
        N_Platform::vSetClock(&m_clock);
    }
    void TearDown() override {
        rServerEventLinks() = m_saved;
        N_Platform::vSetClock(nullptr);
    }
    void vProcess(const std::vector<uint8_t>& v) { EXPECT_TRUE(bPorcessOneEvent(v.data(), uint16_t(v.size()))); }

    N_Feed::T_ServerEventLinks m_saved;
    // Declared before the fakes because members are built in declaration order and each fake takes
    // the log in its constructor.
    T_Log m_log;
    C_FakeSession m_session{m_log};
    C_FakeLegacy m_legacy{m_log};
    C_FakeNews m_news{m_log};
    C_FakeLan m_lan{m_log};
    C_FakeFeedSteps m_steps{m_log};
    C_FakeKernelSteps m_kernelSteps{m_log};
    C_PacketChannels m_channels;
    C_PacketDistributer m_distributer{m_channels};
    N_Platform::C_ManualClock m_clock;
};

struct T_OrderCase {
    const char* pszCase;
    std::vector<uint8_t> packet;
    // 0 means taken: afterLegacy runs and nothing is dispatched. -1 means unknown: a news packet
    // may go to the news kernel, then the packet is dispatched. -2 runs afterLegacy and still
    // dispatches.
    int iLegacyAnswer;
    bool bNewsRunning;
    bool bLanClient;
    // Counts only for a LAN client: with 1 the handler reads the packet, with 0 or -1 it goes
    // straight to dispatch.
    int iLoginStatus;
    bool bSession;
    T_Log expected;
    // Installed or absent (answered as the stand-ins answer).
    bool bLanNode = true;
    // False acts like an answer of -1 whatever iLegacyAnswer holds; the rows without a handler set
    // 0 and still expect a dispatch.
    bool bLegacy = true;
    bool bSteps = true;
};

class EventOrder : public ServerEvents, public ::testing::WithParamInterface<T_OrderCase> {};

TEST_P(EventOrder, CallsTheNeighboursInTheirOrder) {
    const T_OrderCase& c = GetParam();
    m_legacy.m_iAnswer = c.iLegacyAnswer;
    m_news.m_bRunning = c.bNewsRunning;
    m_lan.m_bLan = c.bLanClient;
    m_lan.m_iLogin = c.iLoginStatus;
    if (!c.bSession) rServerEventLinks().pSession = nullptr;
    if (!c.bLanNode) rServerEventLinks().pLan = nullptr;
    if (!c.bLegacy) rServerEventLinks().pLegacy = nullptr;
    if (!c.bSteps) rServerEventLinks().pFeedSteps = nullptr;
    C_ChannelProbe probe({kServerEventsDefault});
    vProcess(c.packet);
    EXPECT_EQ(m_log, c.expected);
    // Routing comes first and happens for every node.
    EXPECT_EQ(probe.mTake()[kServerEventsDefault], std::vector<T_Bytes>{c.packet});
}

// The news rows start with ',' or '.' followed by 0x7F. {',', 0x7F, 1} with answer -1 and a
// running kernel logs legacy, news, dispatch; 0x7E in the second byte drops the news step.
INSTANTIATE_TEST_SUITE_P(
    Cases, EventOrder,
    ::testing::Values(
        T_OrderCase{"newsPacketUnknownToLegacy", {',', 0x7F, 1}, -1, true, false, 1, true, {"legacy", "news", "dispatch"}},
        T_OrderCase{"newsPacketDotUnknownToLegacy", {'.', 0x7F}, -1, true, false, 1, true, {"legacy", "news", "dispatch"}},
        T_OrderCase{"newsKernelNotRunning", {',', 0x7F, 1}, -1, false, false, 1, true, {"legacy", "dispatch"}},
        T_OrderCase{"notANewsPacket", {',', 0x7E, 1}, -1, true, false, 1, true, {"legacy", "dispatch"}},
        T_OrderCase{"unknownWithoutSession", {'A', 1}, -1, true, false, 1, false, {"legacy"}},
        T_OrderCase{"taken", {'A', 1}, 0, true, false, 1, true, {"legacy", "afterLegacy"}},
        T_OrderCase{"knownTypeUnknownForm", {'A', 1}, -2, true, false, 1, true, {"legacy", "afterLegacy", "dispatch"}},
        T_OrderCase{"lanClientNotAccepted", {',', 0x7F}, -1, true, true, -1, true, {"dispatch"}},
        T_OrderCase{"lanClientRefused", {'A'}, 0, true, true, 0, true, {"dispatch"}},
        T_OrderCase{"lanClientAccepted", {'A'}, 0, true, true, 1, true, {"legacy", "afterLegacy"}},
        // An absent node is stand-alone: the handler reads even what a
        // refused client's would not.
        T_OrderCase{"noLanNodeIsStandAlone", {'A'}, 0, true, true, 0, true, {"legacy", "afterLegacy"}, false},
        // Without a handler every packet is unknown to it.
        T_OrderCase{"noLegacyHandler", {'A'}, 0, true, false, 1, true, {"dispatch"}, true, false},
        T_OrderCase{"noLegacyHandlerNewsPacket", {',', 0x7F}, 0, true, false, 1, true, {"news", "dispatch"}, true, false},
        T_OrderCase{"noFeedSteps", {'A'}, -2, true, false, 1, true, {"legacy", "dispatch"}, true, true, false}),
    [](const auto& info) { return std::string(info.param.pszCase); });

TEST_F(ServerEvents, LegacyHandlerReadsAWholeLongPacket) {
    std::vector<uint8_t> v(3840);
    // Repeats 'A' to 'G', so a shift by one byte shows up, which a constant fill would hide.
    for (size_t i = 0; i < v.size(); ++i) v[i] = uint8_t(0x41 + i % 7);
    m_lan.m_bLan = m_lan.m_bServer = true;
    C_ChannelProbe probe({kServerSendPacketChannel});
    vProcess(v);
    ASSERT_EQ(m_legacy.m_vSeen.size(), 1u);
    EXPECT_EQ(m_legacy.m_vSeen[0], v);
    // The relay after the handler sends the packet as it came.
    EXPECT_EQ(probe.mTake()[kServerSendPacketChannel], std::vector<T_Bytes>{v});
}

TEST_F(ServerEvents, DataServerRelaysAllButTheLoginAnswer) {
    struct T_Case {
        std::vector<uint8_t> packet;
        bool bRelayed;
    };
    m_lan.m_bLan = m_lan.m_bServer = true;
    C_ChannelProbe probe({kServerSendPacketChannel});
    // The withheld row is 0x18 with 8 at index 2. A 9 there, another first byte, or {0x18, 0},
    // which ends before index 2, is relayed.
    for (const T_Case& c : {T_Case{{0x18, 0, 8, 0}, false}, T_Case{{0x18, 0, 9, 0}, true}, T_Case{{0x19, 0, 8}, true},
                            T_Case{{'Z', 1}, true}, T_Case{{0x18, 0}, true}}) {
        vProcess(c.packet);
        auto m = probe.mTake();
        EXPECT_EQ(m[kServerSendPacketChannel], c.bRelayed ? std::vector<T_Bytes>{c.packet} : std::vector<T_Bytes>{})
            << int(c.packet[0]) << " " << c.packet.size();
    }
    // A stand-alone node relays nothing.
    m_lan.m_bLan = false;
    // bServer is still true here, so this shows that the server flag alone does not cause a relay.
    vProcess({'Z', 1});
    EXPECT_TRUE(probe.mTake().empty());
}

TEST_F(ServerEvents, PumpStopsAtItsBudgetUnderTheInjectedClock) {
    struct T_Case {
        uint32_t dwStart;
        bool bDataServer;
        int iTaken;
        bool bAnswer;
    };
    // Events start at 0, 100, 200 and 300 ms; the fifth would start at 400, past 333, so four are
    // taken and true reports the early stop. From 0xFFFFFF00 the tick wraps to 44 after three
    // events, and the elapsed time must still come out as 300. The data server row is not held to
    // the budget: it takes all ten and answers false.
    for (const T_Case& c : {T_Case{1000, false, 4, true}, T_Case{0xFFFFFF00u, false, 4, true},
                            T_Case{1000, true, 10, false}}) {
        m_session.m_dEvents.assign(10, std::vector<uint8_t>{'A', 1});
        m_session.m_iTaken = 0;
        m_lan.m_bLan = m_lan.m_bServer = c.bDataServer;
        m_clock.m_dwTick = c.dwStart;
        m_legacy.m_pClock = &m_clock;
        m_legacy.m_dwCostMs = 100;  // each event takes 100 ms: the fifth starts after 333
        EXPECT_EQ(bPumpTsEvents(), c.bAnswer) << c.dwStart;
        EXPECT_EQ(m_session.m_iTaken, c.iTaken) << c.dwStart << " " << c.bDataServer;
    }
}

TEST_F(ServerEvents, PumpIsIdleWithoutALiveSession) {
    m_session.m_dEvents.assign(3, std::vector<uint8_t>{'A'});
    m_session.m_bConnected = false;
    EXPECT_FALSE(bPumpTsEvents());
    rServerEventLinks().pSession = nullptr;
    EXPECT_FALSE(bPumpTsEvents());
    EXPECT_EQ(m_session.m_iTaken, 0);
    EXPECT_TRUE(m_log.empty());
}

TEST_F(ServerEvents, CompoundPacketIsProcessedItemByItem) {
    const std::vector<uint8_t> seq = {0xE0, 0x05, 0x00}, z = {'Z', 1, 2, 3, 4, 5, 6, 7}, p = {'P', 1, 2, 1};
    // Four header bytes with the item count 3, then each item behind a one-byte length: 03 E0 05
    // 00, then 08 with 'Z' and seven more, then 04 'P' 1 2 1. Items built this way must stay below
    // 256 bytes.
    std::vector<uint8_t> compound = {0xF6, 0xDA, 3, 0};
    for (const auto* it : {&seq, &z, &p}) {
        compound.push_back(uint8_t(it->size()));
        compound.insert(compound.end(), it->begin(), it->end());
    }
    std::vector<uint8_t> broken = {0xF6, 0xDA, 1};  // too short to unpack: dropped
    m_session.m_dEvents = {compound, broken};
    C_ChannelProbe probe({kServerEventsDefault, "KernelStockBPacket", "OptionKernelPacket"});
    EXPECT_FALSE(bPumpTsEvents());
    // The handler sees the three items but neither the wrapper nor the broken packet.
    EXPECT_EQ(m_legacy.m_vSeen, (std::vector<std::vector<uint8_t>>{seq, z, p}));
    auto m = probe.mTake();
    EXPECT_EQ(m[kServerEventsDefault], (std::vector<T_Bytes>{seq, z}));
    EXPECT_EQ(m["KernelStockBPacket"], (std::vector<T_Bytes>{z, p}));
    EXPECT_EQ(m["OptionKernelPacket"], (std::vector<T_Bytes>{z}));
}

TEST_F(ServerEvents, ApplicationRoutineRunsItsStepsInOrder) {
    m_legacy.m_bApClear = m_legacy.m_bReconnect = true;
    m_news.m_bRunning = true;
    MulQueue ring(4096);
    ring.iPut(3, "abc");
    ring.iPut(2, "de");
    rServerEventLinks().pOutsideRequests = &ring;
    vApplicationRoutine();
    EXPECT_EQ(m_log, (T_Log{"takeApClear", "named:AP_CLEAR", "takeReconnect", "named:RE_CONNECT", "tickRequests",
                            "newsCommit", "eventBuffer", "pushRegistrations", "tickCache:notClient", "refresh",
                            "userHabit", "send0:abc", "send0:de"}));
    // Requests are consumed; the words were cleared; a LAN client's tick cache is told so.
    m_log.clear();
    // With the kernel stopped, newsCommit disappears from the list; the emptied ring leaves no
    // send0 entries.
    m_news.m_bRunning = false;
    m_lan.m_bLan = true;
    vApplicationRoutine();
    EXPECT_EQ(m_log, (T_Log{"takeApClear", "takeReconnect", "tickRequests", "eventBuffer", "pushRegistrations",
                            "tickCache:client", "refresh", "userHabit"}));
}

}  // namespace
