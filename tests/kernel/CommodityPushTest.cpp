/*
 * Drives the packet builder and the push registry with a hand-moved clock and reads back what they
 * send on send channel 0. A registration counts a user of a key, and the first one sends a plus
 * packet; vRoutine, called once per simulated millisecond, does the resends, the late unsubscribes
 * and the switch between enabled and disabled. The session functions read two globals, so a test
 * changes the connection by writing them and then running vRoutine. While the registry is
 * disabled, registrations are counted and sent once it is enabled.
 */
#include "kernel/CommodityPush.h"
#include "kernel/DIRodeReader.h"

#include "feed/RequestPackets.h"
#include "foundation/Channel.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using T_Bytes = std::vector<uint8_t>;

// T_Session takes function addresses, so the state behind them is global and outlives a test;
// SetUp writes both values anew for that reason.
bool g_bConnected = false;
int g_iState = 0;
bool bConnected() { return g_bConnected; }
int iState() { return g_iState; }

// The market is set so that a leak into the packet would show: code 0x091A goes out as 1A 09 02
// 00, code and kind with the low byte first, and no 0x55.
T_StockInfoKeys tOld(uint16_t wCode) {
    T_StockInfoKeys k;
    vSetCommodityKey(k, 2, wCode);
    k.vSetMarket(0x55);  // never sent
    return k;
}

// The arguments run route, index, month, strike, side, while the packet puts the month first and
// the route after the index: 41 34 12 03, then the strike.
T_StockInfoKeys tOption(uint32_t dwStrike, char cCallPut) {
    T_StockInfoKeys k;
    k.vSet(0x03, 0x1234, 0x41, dwStrike, uint8_t(cCallPut));
    return k;
}

class CommodityPush : public ::testing::Test {
protected:
    // The clock is installed before the registry is built, so the registry's first window counts
    // from tick 100000. State 6 lets vRoutine enable the registry; state 3 does not.
    void SetUp() override {
        g_bConnected = true;
        g_iState = 6;
        m_clock.m_dwTick = 100000;
        N_Platform::vSetClock(&m_clock);
        m_oSent.iOpenListener(N_Feed::sSendChannelName(0));
        m_pRegistry = std::make_unique<C_CommodityPushRegistry>(C_CommodityPushRegistry::T_Session{&bConnected, &iState});
        m_pRegistry->vRoutine();  // enters the enabled state
        ASSERT_TRUE(m_pRegistry->bEnabled());
    }
    // The registry goes while the clock is still installed; the global pointer is then withdrawn
    // before m_clock is destroyed.
    void TearDown() override {
        m_pRegistry.reset();
        N_Platform::vSetClock(nullptr);
    }
    // Drains the channel, so a second call returns just the packets sent since the first. Tests
    // also call it to discard earlier packets.
    std::vector<T_Bytes> vSent() {
        std::vector<T_Bytes> v;
        while (m_oSent.bHasMessage()) {
            v.emplace_back(m_oSent.pFrontData(), m_oSent.pFrontData() + m_oSent.iFrontSize());
            m_oSent.vPopFront();
        }
        return v;
    }
    // Runs the maintenance once per millisecond up to the given offset.
    void vRunTo(uint32_t dwOffset) {
        // The test is != because after a wrap the target is numerically smaller than the tick:
        // 0xFFFFF000 plus 30003 gives 25907. The offset counts from m_dwBase, not from the current
        // tick, and must not lie behind the clock, or the loop would run round the whole 32-bit
        // range.
        while (m_clock.m_dwTick != m_dwBase + dwOffset) {
            ++m_clock.m_dwTick;
            m_pRegistry->vRoutine();
        }
    }
    N_Platform::C_ManualClock m_clock;
    // Must equal the tick at which the registry was built, or the offsets the tests expect no
    // longer line up with its windows.
    uint32_t m_dwBase = 100000;
    N_System::N_Channel::C_Channel m_oSent;
    std::unique_ptr<C_CommodityPushRegistry> m_pRegistry;
};

TEST(CommodityPushPackets, FormsByKey) {
    N_System::N_Channel::C_Channel sent;
    sent.iOpenListener(N_Feed::sSendChannelName(0));
    T_StockInfoKeys dynamic;
    dynamic.vSetNew(0x03, 0x1234, 0x41);
    struct T_Case {
        const char* pszName;
        T_StockInfoKeys tKey;
        char cSign;
        T_Bytes a;
    };
    // The old and option forms carry a two-byte count of the bytes that follow it: 04 00 before
    // four bytes, 09 00 before nine. The dynamic form has no count and is 7 bytes long.
    const T_Case cases[] = {
        {"old", tOld(0x091A), '+', {0x24, 0x2B, 0x41, 0x04, 0x00, 0x1A, 0x09, 0x02, 0x00}},
        {"dynamic", dynamic, '-', {0x24, 0x2D, 0x63, 0x41, 0x34, 0x12, 0x03}},
        {"option", tOption(1000, 'C'),
         '+', {0x24, 0x2B, 0x43, 0x09, 0x00, 0x41, 0x34, 0x12, 0x03, 0xE8, 0x03, 0x00, 0x00, 'C'}},
        {"code word 0", T_StockInfoKeys{}, '+', {}},
        {"other sign", tOld(1), '*', {}},
    };
    for (const T_Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(iSendSubscribePacket(c.tKey, c.cSign), int(c.a.size()));
        if (c.a.empty()) {
            EXPECT_FALSE(sent.bHasMessage());
            continue;
        }
        ASSERT_TRUE(sent.bHasMessage());
        EXPECT_EQ(T_Bytes(sent.pFrontData(), sent.pFrontData() + sent.iFrontSize()), c.a);
        // Without the pop the next case would read this packet instead of its own.
        sent.vPopFront();
    }
}

TEST_F(CommodityPush, ResendsAtTheNextTwoCheckPointsAndUnsubscribesLate) {
    const T_StockInfoKeys k = tOld(2330);  // code word 0x091A
    const T_Bytes plus{0x24, 0x2B, 0x41, 0x04, 0x00, 0x1A, 0x09, 0x02, 0x00};
    const T_Bytes minus{0x24, 0x2D, 0x41, 0x04, 0x00, 0x1A, 0x09, 0x02, 0x00};
    m_pRegistry->bRegister(k);
    EXPECT_EQ(vSent(), std::vector<T_Bytes>{plus});
    // Every millisecond's maintenance, noting when each packet went out.
    std::vector<std::pair<uint32_t, T_Bytes>> vTimed;
    // Drains after each step, unlike vRunTo, so that a packet is paired with the millisecond in
    // which it went out.
    auto run = [&](uint32_t dwTo) {
        while (m_clock.m_dwTick != m_dwBase + dwTo) {
            ++m_clock.m_dwTick;
            m_pRegistry->vRoutine();
            for (T_Bytes& a : vSent()) vTimed.emplace_back(m_clock.m_dwTick - m_dwBase, a);
        }
    };
    run(100000);
    // Bodies run every 10001 ms (the window is closed at both ends); every
    // third one is a check point.
    ASSERT_EQ(vTimed.size(), 2u);
    // A body needs more than 10000 ms since the last one, so bodies run at 10001, 20002 and 30003.
    // The next check point after 60006 is 90009, still inside the run, and it sends nothing: two
    // resends are the limit.
    EXPECT_EQ(vTimed[0], (std::pair<uint32_t, T_Bytes>{30003, plus}));
    EXPECT_EQ(vTimed[1], (std::pair<uint32_t, T_Bytes>{60006, plus}));
    vTimed.clear();
    m_pRegistry->vUnregister(k);
    run(200000);
    ASSERT_EQ(vTimed.size(), 1u);
    EXPECT_EQ(vTimed[0].second, minus);
    // The last user left at offset 100000. With the same rhythm the next check points are 120012
    // and 150015, which is 20012 and 50015 ms later, so just the first fits the range.
    const uint32_t dwAfter = vTimed[0].first - 100000;
    EXPECT_GE(dwAfter, 20000u);
    EXPECT_LE(dwAfter, 30003u) << "20 to 30 s after the last user left";
}

TEST_F(CommodityPush, ComingBackCancelsThePendingUnsubscribe) {
    const T_StockInfoKeys k = tOld(2317);
    m_pRegistry->bRegister(k);
    m_pRegistry->bRegister(k);
    // Two users came, so this leaves one and starts no waiting time; the next call takes the count
    // to zero.
    m_pRegistry->vUnregister(k);
    EXPECT_EQ(vSent().size(), 1u);
    m_pRegistry->vUnregister(k);
    // 15000 ms is less than the 20000 ms a key without users is kept, so the unsubscribe is still
    // pending when the key returns.
    vRunTo(15000);
    m_pRegistry->bRegister(k);
    vRunTo(100000);
    for (const T_Bytes& a : vSent()) EXPECT_EQ(a[1], '+') << "never unsubscribed";
    EXPECT_EQ(m_pRegistry->iActiveCount(k), 1);
    EXPECT_FALSE(m_pRegistry->bRegister(T_StockInfoKeys{})) << "an empty key is ignored";
}

TEST_F(CommodityPush, RegistrationsSurviveTheConnection) {
    std::vector<T_StockInfoKeys> vKeys;
    for (uint16_t i = 1; i <= 5; ++i) vKeys.push_back(tOld(i));
    m_pRegistry->vRegisterList(vKeys);
    EXPECT_EQ(vSent().size(), 5u);
    g_bConnected = false;
    // A change of session state is noticed by vRoutine, so one step is run before bEnabled is
    // asked.
    vRunTo(1);
    EXPECT_FALSE(m_pRegistry->bEnabled());
    const T_StockInfoKeys late = tOption(500, 'P');
    m_pRegistry->bRegister(late);
    EXPECT_TRUE(vSent().empty()) << "offline: counted only";
    g_bConnected = true;
    g_iState = 3;
    vRunTo(2);
    EXPECT_FALSE(m_pRegistry->bEnabled()) << "connected but not yet in real time";
    g_iState = 6;
    vRunTo(3);
    EXPECT_TRUE(m_pRegistry->bEnabled());
    // Enabling sends a subscription for each counted key, also for the five that were already sent
    // before the connection was lost.
    const std::vector<T_Bytes> v = vSent();
    ASSERT_EQ(v.size(), 6u) << "five old keys and the one registered offline";
    EXPECT_EQ(v.back().size(), 14u);
    EXPECT_EQ(m_pRegistry->iActiveCount(tOld(3)), 1);
}

TEST_F(CommodityPush, WindowRunsAcrossTheCounterWrap) {
    // Starts 4096 ms before the counter wraps. The bodies then fall at ticks 5905, 15906 and
    // 25907, and elapsed time must come from an unsigned difference. A new registry is needed
    // because the fixture's own took its window from tick 100000.
    m_clock.m_dwTick = 0xFFFFF000u;
    m_dwBase = 0xFFFFF000u;
    m_pRegistry = std::make_unique<C_CommodityPushRegistry>(C_CommodityPushRegistry::T_Session{&bConnected, &iState});
    m_pRegistry->vRoutine();
    m_pRegistry->bRegister(tOld(1));
    m_pRegistry->vUnregister(tOld(1));
    vSent();
    vRunTo(30003);
    EXPECT_EQ(vSent().size(), 1u) << "three bodies ran across the wrap";
}

}  // namespace

// A manual clearing forgets every registration without a word to the
// server: nothing is sent then, nor later (no resend, no unsubscribe), a
// screen's give-back of a forgotten key does nothing, and a new
// registration subscribes afresh.
TEST_F(CommodityPush, ClearingForgetsEverythingAndSendsNothing) {
    const T_StockInfoKeys kept = tOld(2330), leaving = tOld(2317);
    m_pRegistry->bRegister(kept);
    m_pRegistry->bRegister(kept);
    m_pRegistry->bRegister(leaving);
    m_pRegistry->vUnregister(leaving);  // its unsubscribe is pending
    vSent();
    m_pRegistry->vClear();
    EXPECT_EQ(m_pRegistry->iActiveCount(kept), 0);
    m_pRegistry->vUnregister(kept);
    // Long enough to pass both resend check points and the waiting time of the pending
    // unsubscribe.
    vRunTo(100000);
    EXPECT_TRUE(vSent().empty()) << "no resend and no unsubscribe after the clearing";
    m_pRegistry->bRegister(kept);
    const std::vector<T_Bytes> v = vSent();
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0][1], '+');
    EXPECT_EQ(m_pRegistry->iActiveCount(kept), 1);
}

namespace {

// A quote grid registers the rows it shows through the update hub's reader:
// the key reaches the process's push registry (an empty key does not).
TEST(CommodityPushThroughTheHub, TheHubReaderRegistersInThePushRegistry) {
    // The process-wide registry must exist before the hub's reader passes a key on, and it is
    // taken down again so that later tests start without it.
    vInitPushRegistry();
    const T_StockInfoKeys k = tOld(4711);
    EXPECT_TRUE(rDIRodeReader().bRegisterCommodityPush(k));
    EXPECT_FALSE(rDIRodeReader().bRegisterCommodityPush(T_StockInfoKeys{}));
    vUnregisterCommodityPush(k);
    vExitPushRegistry();
}

}  // namespace
