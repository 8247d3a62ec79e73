/*
 * Runs a subscription buffer against a manual clock and reads what it sends from an in-process
 * channel. A registration passes 1 to add a user of a key and 0 to drop one; vAt then sets the
 * tick and runs vRoutine, where delayed unsubscribes and the periodic refresh come out. vSent
 * empties the channel, so a check sees just the packets since the last call. The listener must be
 * open before the buffer can send, and the clock set before the buffer is built.
 */
#include "feed/TSEventBuffer.h"

#include "feed/RequestPackets.h"
#include "foundation/Channel.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using T_Bytes = std::vector<uint8_t>;
using T_EventKey = C_TSEventBuffer::T_Key;

// Twelve bytes: '$', the sign ('+' subscribe, '-' unsubscribe), '*', the four key bytes, then five
// of 0xFF.
T_Bytes aPacket(char cSign, const T_EventKey& k) {
    T_Bytes a{'$', uint8_t(cSign), '*', k[0], k[1], k[2], k[3], 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    return a;
}

class TSEventBuffer : public ::testing::Test {
protected:
    void SetUp() override {
        m_clock.m_dwTick = 1000;
        N_Platform::vSetClock(&m_clock);
        m_oSent.iOpenListener(N_Feed::sSendChannelName(0));
        m_pBuffer = std::make_unique<C_TSEventBuffer>();
    }
    void TearDown() override {
        // The buffer goes first, while the clock it may read is still installed.
        m_pBuffer.reset();
        N_Platform::vSetClock(nullptr);
    }
    std::vector<T_Bytes> vSent() {
        std::vector<T_Bytes> v;
        while (m_oSent.bHasMessage()) {
            v.emplace_back(m_oSent.pFrontData(), m_oSent.pFrontData() + m_oSent.iFrontSize());
            m_oSent.vPopFront();
        }
        return v;
    }
    void vAt(uint32_t dwTick) {
        m_clock.m_dwTick = dwTick;
        m_pBuffer->vRoutine();
    }
    N_Platform::C_ManualClock m_clock;
    N_System::N_Channel::C_Channel m_oSent;
    std::unique_ptr<C_TSEventBuffer> m_pBuffer;
    const T_EventKey m_tA{0x01, 0x34, 0x12, 0x03};
    const T_EventKey m_tB{0x02, 0x00, 0x00, 0x00};
};

TEST_F(TSEventBuffer, OneSubscribeAndADelayedUnsubscribe) {
    m_pBuffer->bRegisterCommodity(m_tA, 1);
    m_pBuffer->bRegisterCommodity(m_tA, 1);
    EXPECT_EQ(vSent(), std::vector<T_Bytes>{aPacket('+', m_tA)});
    // Two users to one: this drop counts at once and sends nothing, however long the routine
    // waits.
    m_pBuffer->bRegisterCommodity(m_tA, 0);
    vAt(5000);
    EXPECT_TRUE(vSent().empty()) << "one user left";
    // The last user leaves at tick 5000, so the unsubscribe is due at 5000 + 1000 = 6000 and not a
    // tick sooner.
    m_pBuffer->bRegisterCommodity(m_tA, 0);
    vAt(5999);
    EXPECT_TRUE(vSent().empty());
    vAt(6000);
    EXPECT_EQ(vSent(), std::vector<T_Bytes>{aPacket('-', m_tA)});
    EXPECT_EQ(m_pBuffer->iCount(m_tA), 0);
}

TEST_F(TSEventBuffer, ComingBackWithinASecondCostsNothing) {
    m_pBuffer->bRegisterCommodity(m_tA, 1);
    m_pBuffer->bRegisterCommodity(m_tA, 0);
    // The last drop is still pending, so the count goes from 1 to 2; at tick 2000 the pending drop
    // brings it back to 1, and no '-' is sent.
    m_pBuffer->bRegisterCommodity(m_tA, 1);
    vAt(3000);
    EXPECT_EQ(vSent(), std::vector<T_Bytes>{aPacket('+', m_tA)});
    EXPECT_EQ(m_pBuffer->iCount(m_tA), 1) << "the delayed event took one of the two";
    // Never registered: the unsubscribe still goes out, as the server may
    // hold it from an earlier run.
    m_pBuffer->bRegisterCommodity(m_tB, 0);
    vAt(4000);
    EXPECT_EQ(vSent(), std::vector<T_Bytes>{aPacket('-', m_tB)});
}

TEST_F(TSEventBuffer, RefreshSendsEachKeyOnceInOrder) {
    // B is registered first and three times, yet the refresh sends it once and after A: key order
    // counts, not the order or number of registrations.
    for (int i = 0; i < 3; ++i) m_pBuffer->bRegisterCommodity(m_tB, 1);
    m_pBuffer->bRegisterCommodity(m_tA, 1);
    vSent();
    vAt(1000 + 59399);
    EXPECT_TRUE(vSent().empty());
    vAt(1000 + 59400);
    EXPECT_EQ(vSent(), (std::vector<T_Bytes>{aPacket('+', m_tA), aPacket('+', m_tB)}));
    // The next period runs from the refresh just sent, so this is one tick short.
    vAt(1000 + 59400 + 59399);
    EXPECT_TRUE(vSent().empty());
}

TEST_F(TSEventBuffer, RefreshIsDueAcrossTheCounterWrap) {
    m_clock.m_dwTick = 0xFFFFF000u;
    m_pBuffer = std::make_unique<C_TSEventBuffer>();
    m_pBuffer->bRegisterCommodity(m_tA, 1);
    vSent();
    // Only 4096 + 256 = 4352 ticks have passed; the due tick is 0xFFFFF000 + 59400, which wraps to
    // 0xD808.
    vAt(0x00000100u);
    EXPECT_TRUE(vSent().empty()) << "due lies after the wrap: not yet";
    vAt(0xFFFFF000u + 59400u);
    EXPECT_EQ(vSent(), std::vector<T_Bytes>{aPacket('+', m_tA)});
    // Delayed events across the wrap.
    m_clock.m_dwTick = 0xFFFFFF00u;
    m_pBuffer = std::make_unique<C_TSEventBuffer>();
    m_pBuffer->bRegisterCommodity(m_tA, 0);
    // The drop is due at 0xFFFFFF00 + 1000, which wraps to 0x2E8. A plain "now >= due" would
    // already hold here, after 255 ticks.
    vAt(0xFFFFFFFFu);
    EXPECT_TRUE(vSent().empty());
    vAt(0x00000300u);
    EXPECT_EQ(vSent(), std::vector<T_Bytes>{aPacket('-', m_tA)});
}

bool bDataServer() { return true; }

TEST_F(TSEventBuffer, LanDataServerSendsOnlyTheFixedSubscription) {
    m_pBuffer->vSetLanDataServerQuery(&bDataServer);
    m_pBuffer->bRegisterCommodity(m_tA, 1);
    vSent();
    vAt(1000 + 59400);
    // Same layout as aPacket, with FF FF FF 94 in place of a key; the registered key is not
    // refreshed.
    const T_Bytes fixed{0x24, 0x2B, 0x2A, 0xFF, 0xFF, 0xFF, 0x94, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(vSent(), std::vector<T_Bytes>{fixed});
    vAt(1000 + 2 * 59400);
    EXPECT_EQ(vSent(), std::vector<T_Bytes>{fixed});
}

TEST_F(TSEventBuffer, RegistrationListsSendNothing) {
    m_pBuffer->bRegisterSlotKey(1, 2, 2330, 1);
    m_pBuffer->bRegisterSlotKey(1, 2, 2330, 1);
    EXPECT_EQ(m_pBuffer->iListCount(1, 2, 2330), 2);
    m_pBuffer->bRegisterSlotKey(1, 2, 2330, 0);
    EXPECT_EQ(m_pBuffer->iListCount(1, 2, 2330), 1);
    // The last entry of a list also stays for 1000 ticks, from 1000 to 2000.
    m_pBuffer->bRegisterSlotKey(1, 2, 2330, 0);
    vAt(1999);
    EXPECT_EQ(m_pBuffer->iListCount(1, 2, 2330), 1);
    vAt(2000);
    EXPECT_EQ(m_pBuffer->iListCount(1, 2, 2330), 0);
    EXPECT_TRUE(vSent().empty());
    m_pBuffer->bRegisterSlotKey(7, 2, 2330, 1);  // no such list
    EXPECT_EQ(m_pBuffer->iListCount(7, 2, 2330), 0);

    const uint8_t aDynamic[11] = {0x03, 0x34, 0x12, 0x41};
    // The code is stored low byte first: 0x1A + 0x09 * 256 = 2330, with the kind in the byte after
    // it.
    const uint8_t aOld[11] = {0x1A, 0x09, 0x02, 0x00};
    EXPECT_EQ(C_TSEventBuffer::tListKeyOf(aDynamic).wKind, 4);
    EXPECT_EQ(C_TSEventBuffer::tListKeyOf(aOld).wKind, 2);
    EXPECT_EQ(C_TSEventBuffer::tListKeyOf(aOld).wCode, 0x091A);
}

}  // namespace
