/*
 * Drives kernels through their channels and checks how they pump, search and count packets. A
 * broadcaster puts a packet into a kernel's receive queue, and vPump takes packets out until the
 * queue is empty, the time budget is spent or a packet throws. The list tests then look kernels up
 * by name and add up their queues. A queue exists only once its channel is open, so in these tests
 * the order of opening, sending and pumping matters.
 */
#include "kernel/ApKernel.h"
#include "kernel/Kernel.h"

#include "support/FakeKernels.h"
#include "support/TraceCapture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using N_System::N_Channel::C_Channel;

// The platform clock is global, so TearDown must take the pointer back before m_clock dies with
// the fixture; otherwise later tests would read a destroyed clock.
class KernelPump : public ::testing::Test {
protected:
    void SetUp() override { N_Platform::vSetClock(&m_clock); }
    void TearDown() override { N_Platform::vSetClock(nullptr); }
    void vSend(const char* pszChannel, const T_Bytes& v) {
        C_Channel c;
        c.iOpenBroadcaster(pszChannel);
        c.iSend(v.data(), int(v.size()));
    }
    N_Platform::C_ManualClock m_clock;
};

TEST_F(KernelPump, FirstPassOfAPumpedKernelOpensBothSessionChannels) {
    struct T_Case {
        uint16_t wMarket;
        const char* pszOwn;
        const char* pszReceive;
        const char* pszSend;
    };
    // A kernel without its own channel name opens a receive and a send channel named after its
    // market on the first pump, in decimal: 0x630 appears as 1584. One with its own name is open
    // from construction, and only receives.
    for (const T_Case& c : {T_Case{0, nullptr, "接收TS的封包 市場別(0)", "傳送封包給TS 市場別(0)"},
                            T_Case{0x630, nullptr, "接收TS的封包 市場別(1584)", "傳送封包給TS 市場別(1584)"},
                            T_Case{0, "KernelStockBPacket", "KernelStockBPacket", ""}}) {
        C_FakeKernel k("上櫃", c.pszOwn, c.wMarket);
        EXPECT_EQ(k.bChannelsOpen(), c.pszOwn != nullptr);
        k.vPump();
        EXPECT_TRUE(k.bChannelsOpen());
        EXPECT_EQ(k.rReceiveChannel().sGetName(), c.pszReceive);
        EXPECT_EQ(k.rSendChannel().sGetName(), c.pszSend) << "a kernel with its own channel sends nothing";
        vSend(c.pszReceive, {'A', 1});
        EXPECT_EQ(k.iQueueSize(), 1);
        k.vPump();
        EXPECT_EQ(k.vPackets(), std::vector<T_Bytes>{T_Bytes({'A', 1})});
        EXPECT_EQ(k.iQueueSize(), 0);
    }
}

TEST_F(KernelPump, BudgetOfSixtyFourMillisecondsBoundsAPass) {
    struct T_Case {
        uint32_t dwStart;
        uint32_t dwCost;
        int iQueued;
        int iPerPass;
    };
    // Time is checked between packets, so the one that passes the limit still completes. At 10 ms
    // each, 60 ms are spent after six, a seventh is taken, and 70 ends the pass. One packet of 65
    // ms ends it at once. From 0xFFFFFFF0 the tick wraps to 0 after 16 ms, so elapsed time has to
    // be an unsigned difference; comparing with an end tick would break here.
    for (const T_Case& c : {T_Case{5000, 65, 3, 1}, T_Case{5000, 10, 10, 7}, T_Case{5000, 0, 5, 5},
                            T_Case{0xFFFFFFF0u, 10, 10, 7}, T_Case{0xFFFFFFF0u, 65, 2, 1}}) {
        C_FakeKernel k("上市", "FakeBudgetChannel");
        k.m_pClock = &m_clock;
        k.m_dwCostMs = c.dwCost;
        for (int i = 0; i < c.iQueued; ++i) vSend("FakeBudgetChannel", {'A', uint8_t(i)});
        // Set after the packets are queued and before the pump, because the pass measures its
        // budget from this tick.
        m_clock.m_dwTick = c.dwStart;
        k.vPump();
        EXPECT_EQ(int(k.vPackets().size()), c.iPerPass) << c.dwStart << " cost " << c.dwCost;
        EXPECT_EQ(k.iQueueSize(), c.iQueued - c.iPerPass);
    }
}

TEST_F(KernelPump, PacketThatThrowsIsTracedAndPopped) {
    C_TraceCapture trace;
    ASSERT_TRUE(trace.bListening());
    C_FakeKernel k("權證", "FakeThrowChannel");
    // A packet starting with 'X' makes the fake throw after recording it, which is why it still
    // counts in vPackets. It must leave the queue all the same, or each later pass would stop at
    // it and 'A' would never be reached.
    vSend("FakeThrowChannel", {'X', 'Y', 'Z'});
    vSend("FakeThrowChannel", {'A'});
    k.vPump();
    EXPECT_EQ(k.vPackets().size(), 1u) << "the pass ends at the exception";
    EXPECT_EQ(k.iQueueSize(), 1) << "the bad packet is gone";
    k.vPump();
    EXPECT_EQ(k.vPackets().back(), T_Bytes{'A'});
    EXPECT_TRUE(trace.bWaitForLine("[Kernel Exception][權證][APKernel/I_KERNEL][46]"));
    // The second trace line gives the length and the bytes of the packet that was being handled.
    EXPECT_TRUE(trace.bWaitForLine("最後一次處理的封包 [3][XYZ]"));
}

TEST(KernelBase, RegionWordsMatchWithoutCase) {
    struct T_Case {
        const char* pszWord;
        bool bIn;
    };
    // The region text is a comma-separated list, and a word must equal one whole entry: "T" is
    // only part of "TW", and "1,TW" is the list, not an entry. Null and empty words match nothing.
    C_FakeKernel k("上市", nullptr, 0, "1,TW");
    for (const T_Case& c : {T_Case{"TW", true}, T_Case{"tw", true}, T_Case{"1", true}, T_Case{"", false},
                            T_Case{"1,TW", false}, T_Case{"IN", false}, T_Case{"T", false}, T_Case{nullptr, false}})
        EXPECT_EQ(k.bIsInRegion(c.pszWord), c.bIn) << (c.pszWord ? c.pszWord : "null");
    C_FakeKernel intl("國際指數", nullptr, 0x630, "3,IN");
    EXPECT_TRUE(intl.bIsInRegion("in"));
    EXPECT_FALSE(intl.bIsInRegion("TW"));
}

TEST(KernelBase, DefaultedOperationsAnswerTheirDefaults) {
    C_FakeKernel k("上市");
    EXPECT_EQ(k.GetKeyByText("輸入碼", "2330"), T_StockInfoKeys{});
    EXPECT_FALSE(k.bRefreshListsOnRead());
    T_NameID n = k.GetNameIDByText("代碼", "DJI");
    EXPECT_EQ(n.iID, 0);
    EXPECT_TRUE(n.sName.empty());
    EXPECT_FALSE(k.bHasCommodity(T_NameID{0x630, "DJI"}));
    EXPECT_EQ(k.pNewCurStatusData(T_NameID{}), nullptr);
    EXPECT_EQ(k.pNewTickData(T_NameID{}), nullptr);
    EXPECT_EQ(k.pGetHisDataManager(), nullptr);
    // Two entries are put in beforehand to show that the default leaves the caller's vector alone
    // instead of clearing it.
    std::vector<T_StockInfoKeys> keys(2);
    k.vGetAllKeys(keys, "", "");
    EXPECT_EQ(keys.size(), 2u);
}

// A kernel list filled by hand.
class C_TestList : public N_ApKernel::C_ApKernel {
public:
    // Only the pointer is kept. The tests declare their kernels ahead of the list, so the kernels
    // are destroyed after it.
    void vAdd(N_ApKernel::C_Kernel* p) { m_vKernels.push_back(p); }
    void vSetFirstPart(int i) { m_iFirstPartCount = i; }
};

class C_KernelKeyKernel : public C_FakeKernel {
public:
    using C_FakeKernel::C_FakeKernel;
    // Appends without clearing, so a result of exactly one entry shows that the list emptied the
    // vector before calling in.
    void vGetAllKeys(std::vector<T_StockInfoKeys>& v, const char*, const char*) override {
        T_StockInfoKeys k;
        vSetCommodityKey(k, 0, 2330);
        v.push_back(k);
    }
    void vGetAllNameIDs(std::vector<T_NameID>& v, const char*, const char*) override { v.push_back({0x630, "DJI"}); }
};

TEST(KernelList, FindsByExactBytesFirstInOrder) {
    C_FakeKernel a("上市"), b("上市"), c("上櫃"), e("");
    C_TestList list;
    EXPECT_EQ(list.pFindKernel("上市"), nullptr);
    list.vAdd(&a);
    // A second kernel with the same name is accepted, but lookups keep returning the one added
    // first.
    list.vAdd(&b);
    list.vAdd(&c);
    EXPECT_EQ(list.pFindKernel("上市"), &a);
    EXPECT_EQ(list.pFindKernel("上櫃"), &c);
    EXPECT_EQ(list.pFindKernel("上櫃 "), nullptr);
    EXPECT_EQ(list.pFindKernel("上"), nullptr);
    EXPECT_EQ(list.pFindKernel(""), nullptr);
    EXPECT_EQ(list.pFindKernel(nullptr), nullptr);
    // An empty name is an ordinary name: it finds nothing until a kernel carries it.
    list.vAdd(&e);
    EXPECT_EQ(list.pFindKernel(""), &e);
}

TEST(KernelList, KeysAndNameIDsOfANamedKernel) {
    C_KernelKeyKernel k("上市");
    C_TestList list;
    list.vAdd(&k);
    // The three old entries must go: one key is expected, not four. With an unknown name the
    // vector is not even cleared, so the key from the first call is still there.
    std::vector<T_StockInfoKeys> keys(3);
    list.pGetAllKeysOf("上市", keys, "", "");
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].wCode(), 2330);
    list.pGetAllKeysOf("上櫃", keys, "", "");
    EXPECT_EQ(keys.size(), 1u) << "nothing happens for an unknown name";
    std::vector<T_NameID> ids(2);
    list.pListOf("上市", ids, "", "");
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(ids[0].sName, "DJI");
}

TEST(KernelList, PendingCountsSumOpenQueues) {
    C_FakeKernel a("a", "FakePendingA"), b("b", "FakePendingB"), pumped("c");
    C_TestList list;
    list.vAdd(&a);
    list.vAdd(&b);
    list.vAdd(&pumped);
    list.vSetFirstPart(1);
    C_Channel sa, sb, s0;
    sa.iOpenBroadcaster("FakePendingA");
    sb.iOpenBroadcaster("FakePendingB");
    s0.iOpenBroadcaster("接收TS的封包 市場別(0)");
    sa.iSend("1", 1);
    sb.iSend("1", 1);
    sb.iSend("2", 1);
    s0.iSend("3", 1);  // the pumped kernel's endpoint is not open yet: it counts 0
    EXPECT_EQ(list.iPendingPackets(), 3);
    EXPECT_EQ(list.iPendingFirstPartPackets(), 1);
    // The first part may be set larger than the list. With 4 for three kernels the sum stops at
    // the last one: 1 + 2 + 0 = 3.
    list.vSetFirstPart(4);
    EXPECT_EQ(list.iPendingFirstPartPackets(), 3);
}

}  // namespace
