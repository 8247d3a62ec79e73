// The program's kernel link on its futures tick side: the store's tick
// table hands out watches of a contract's day list, a stream record without
// a date counts its contract's trade date, the counters step with its
// trades, and the store's clear count tells holders to fetch again. Option
// series go to the options kernel the same way.
#include "support/MisPacketBuilder.h"
#include "support/FuturesTestRoot.h"

#include "app/ProgramKernelLink.h"
#include "decode/SecondsCount.h"
#include "foundation/TickListKey.h"
#include "kernel/KernelTickLink.h"
#include "foundation/Channel.h"
#include "markets/futures/OptionKernel.h"
#include "markets/futures/RouteIndexKernel.h"
#include "markets/futures/RouteIndexKernelEntity.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

using N_ApKernel::N_Kernel::C_OptionKernel;
using N_ApKernel::N_Kernel::C_RouteIndexKernel;
using N_ApKernel::N_Kernel::C_RouteIndexKernelEntity;
using N_MisTest::P;

namespace {

// Both fixtures feed a real kernel with hand-built packets and hand it to a program link through a
// role lookup, so the tests see the kernel only as the link's callers do. SetUp must first give
// the kernel the contract's or series' trade date, because a stream record without a date is
// counted under it. Each test then takes a counter entry, plays two trades, and compares the
// counter with the tick list a watch attaches to.
constexpr uint32_t kMarch = 0x63 | 0x94u << 24;

// Holds a futures store with one contract, kMarch, whose trade date is month 3, day 16. Packets go
// straight into the store's entity, without a channel.
class ProgramKernelLinkTest : public ::testing::Test, protected C_FuturesTestRoot {
protected:
    void SetUp() override {
        m_pStore = std::make_unique<C_RouteIndexKernel>(1, 2);
        ASSERT_TRUE(m_pStore->bInitial("CUR_FU.DAT", ".\\TICK"));
        vPacket(P(2319, kMarch).d(0).d(0).d(30000).d(0).d(0).d(16800).b(3).b(13).w(0).b(3).b(16).v);
        vPacket(P(322, kMarch).b(0x08).b(0).b(0).b(0).b(0).z("TX").z("台指").v);
        vPacket(P(422, kMarch).z("TXFC6").v);
        // The clock is moved on before the routine runs, so that this pass sees time elapsed since
        // the packets.
        m_oClock.m_dwTick += 10001;
        m_pStore->vRoutine();
    }
    void TearDown() override { m_pStore.reset(); }
    void vPacket(const std::vector<uint8_t>& v) {
        m_pStore->pGetEntity()->bPacketHandler(v.data(), static_cast<int32_t>(v.size()));
    }
    // Queues a trade notice on the entity's current status, then passes a packet for the same
    // contract to the handler. Month and day must equal those of the tick key the test attaches
    // to, or the trade would belong to another list. dwNumber is the trade's sequence, counted
    // from 0.
    void vTrade(int32_t iPrice, uint32_t dwNumber) {
        T_MisTickNotice n{};
        n.iPrice = iPrice;
        n.iTime = 60000;
        n.dwKey = kMarch;
        n.byTradeMonth = 3;
        n.byTradeDay = 16;
        n.dwSequence = dwNumber;
        n.byFlags = 0x80;
        m_pStore->pGetEntity()->pCurStatus()->pTickQueue()->push_back(n);
        vPacket(P(9999, kMarch).v);
    }

    std::unique_ptr<C_RouteIndexKernel> m_pStore;
    // The lookup reads m_pStore at each call, not when the link is built, so the link can be a
    // member although SetUp creates the store later. Other roles get null.
    C_ProgramKernelLink m_oLink{[this](N_ApKernel::E_KernelRole e) -> N_ApKernel::C_Kernel* {
        return e == N_ApKernel::KR_FUTURES_STORE ? m_pStore.get() : nullptr;
    }};
};

TEST_F(ProgramKernelLinkTest, WatchesAndCountersFollowTheContractsTrades) {
    T_StockInfoKeys tNear;
    // First byte 0xFF marks a pseudo key that the link resolves to the real contract, here 0x63.
    // The ordinary key 0x64 further down must come back unchanged.
    tNear.abyKey[0] = 0xFF;
    tNear.abyKey[3] = 0x94;
    T_StockInfoKeys t;
    ASSERT_TRUE(m_oLink.bMapNearFarKeyOrSelf(RT_FUTURES, tNear, t));
    EXPECT_EQ(t.abyKey[0], 0x63);
    T_StockInfoKeys tPlain;
    tPlain.abyKey[0] = 0x64;
    tPlain.abyKey[3] = 0x94;
    ASSERT_TRUE(m_oLink.bMapNearFarKeyOrSelf(RT_FUTURES, tPlain, t));
    EXPECT_EQ(t, tPlain);

    I_KernelTickTable* pTable = m_oLink.pGetTickTable(RT_FUTURES);
    ASSERT_NE(pTable, nullptr);
    std::unique_ptr<I_TickListStore> w = pTable->pNewWatch();
    // The same four bytes as kMarch, which lies in memory as 63 00 00 94 on a little-endian
    // machine.
    const uint8_t abyMarch[4] = {0x63, 0, 0, 0x94};
    const auto k = C_RouteIndexKernelEntity::tTickKey(abyMarch, 3, 16);
    T_TickListKey tList;
    // The entity's key is taken over byte for byte, so both key types must share one layout and k
    // must be at least as large as tList.
    std::memcpy(static_cast<void*>(&tList), &k, sizeof tList);
    ASSERT_TRUE(w->bAttach(tList));
    // The stream record of the pseudo key, without a date.
    T_ContractKey tStream;
    std::memcpy(tStream.abyKey, tNear.abyKey, 11);
    const int32_t iEntry = m_oLink.iGetTickEntry(tStream);
    ASSERT_GE(iEntry, 0);
    w->vDetach();  // the store merges new ticks into lists no reader holds
    vTrade(17050, 0);
    vTrade(17060, 1);
    EXPECT_EQ(m_oLink.iGetTickCounter(RT_FUTURES, iEntry), 2);
    ASSERT_TRUE(w->bAttach(tList));
    EXPECT_EQ(w->iCount(), 2);
    int32_t iPrice;
    // The price sits 12 bytes into an entry; memcpy reads it without needing alignment. Entry 1 is
    // the second trade, so 17060 also shows that ticks keep their order of arrival.
    std::memcpy(&iPrice, w->pEntryAt(1) + 12, 4);
    EXPECT_EQ(iPrice, 17060);
    w->vDetach();

    // Holders compare this value with the one they kept, so the test asks only that it differs
    // after a clear, not by how much.
    const int32_t iBefore = m_oLink.iGetFuturesValue();
    m_pStore->vReceiveClearMessage("手動清盤");
    EXPECT_NE(m_oLink.iGetFuturesValue(), iBefore);
    EXPECT_EQ(m_oLink.pGetTickTable(2), nullptr);
}

// An option packet: '|', the code, the product key, strike and call/put.
std::vector<uint8_t> vOption(uint16_t wCode, uint32_t dwKey, int32_t iStrike, std::vector<int32_t> vValues,
                             std::vector<uint8_t> vTail = {}) {
    // The code goes low byte first: 2319 is 0x090F and becomes 0F 09. The fixed part is 12 bytes
    // long, followed by four for each value and then the tail.
    std::vector<uint8_t> v{'|', static_cast<uint8_t>(wCode), static_cast<uint8_t>(wCode >> 8)};
    // Appends four bytes, low byte first: 23000 is 0x59D8 and becomes D8 59 00 00. The cast to
    // unsigned keeps sign bits out of the shifts.
    auto d = [&](int32_t i) {
        for (int k = 0; k < 4; ++k) v.push_back(static_cast<uint8_t>(static_cast<uint32_t>(i) >> (8 * k)));
    };
    d(static_cast<int32_t>(dwKey));
    d(iStrike);
    v.push_back('C');
    for (int32_t i : vValues) d(i);
    v.insert(v.end(), vTail.begin(), vTail.end());
    return v;
}

// Holds an options kernel with a single call series at strike 23000. Unlike the futures fixture,
// it sends its packets over a broadcast channel.
class OptionKernelLinkTest : public ::testing::Test, protected C_FuturesTestRoot {
protected:
    // Bytes 63 40 00 94 in memory; the test asks for the series' keys by the first, second and
    // fourth of them.
    static constexpr uint32_t kSeries = 0x63 | 0x40u << 8 | 0x94u << 24;
    void SetUp() override {
        m_pOptions = std::make_unique<C_OptionKernel>(1, 2);
        ASSERT_TRUE(m_pOptions->bInitial("CUR_OPT.DAT", ".\\TICK"));
        ASSERT_GE(m_oSend.iOpenBroadcaster("OptionKernelPacket"), 0);
        // The product's and the series' trade date (08:30), the series' texts.
        vSend(vOption(2319, kSeries, 0, {0, 0, iDay() + 30600, 0, 0, 0}, {3, 13, 0, 0, 3, 16}));
        vSend(vOption(2319, kSeries, 23000, {0, 0, iDay() + 30600, 0, 0, 100}, {3, 13, 0, 0, 3, 16}));
        std::vector<uint8_t> v = vOption(322, kSeries, 23000, {}, {0x09, 0, 0, 0, 0});
        // The added 1 copies each text's closing NUL, which separates the two texts in the packet.
        for (const char* psz : {"TXO23000C6", "臺指選"}) v.insert(v.end(), psz, psz + std::strlen(psz) + 1);
        vSend(v);
    }
    void TearDown() override { m_pOptions.reset(); }
    // Sending only puts the packet on the channel. The routine pass right after it lets the kernel
    // take it in, so a test can check the result at once.
    void vSend(const std::vector<uint8_t>& v) {
        m_oSend.iSend(v.data(), static_cast<int>(v.size()));
        m_pOptions->vRoutine();
    }
    // Midnight of the trade date in seconds, to which callers add a time of day. The date's fields
    // run year, day, month, so 16 stands before 3.
    static int32_t iDay() {
        return static_cast<int32_t>(lDateTimeToSeconds(T_PacketDate{2026, 16, 3}, T_PacketTime{}));
    }
    // The time is 33000 seconds after midnight, 09:10. The tail 3, 16 is the trade date and must
    // match the selectors of the list the test watches.
    void vTrade(int32_t iPrice, int32_t iNumber) {
        vSend(vOption(2319, kSeries, 23000, {iPrice, 1, iDay() + 33000, 1, 1, 0, iNumber}, {3, 16}));
    }

    std::unique_ptr<C_OptionKernel> m_pOptions;
    N_System::N_Channel::C_Channel m_oSend;
    C_ProgramKernelLink m_oLink{[this](N_ApKernel::E_KernelRole e) -> N_ApKernel::C_Kernel* {
        return e == N_ApKernel::KR_OPTIONS ? m_pOptions.get() : nullptr;
    }};
};

TEST_F(OptionKernelLinkTest, SeriesRecordsKeysTicksAndTheClearCount) {
    T_StockInfoKeys k;
    // The key is built as the packets carry it: four bytes of series, four of strike, then call or
    // put at byte 8.
    std::memcpy(k.abyKey, &kSeries, 4);
    const int32_t iStrike = 23000;
    std::memcpy(k.abyKey + 4, &iStrike, 4);
    k.abyKey[8] = 'C';
    T_LiveRecord tRecord{};
    ASSERT_TRUE(m_oLink.bCopyOptionRecord(k, tRecord));
    T_StockInfoKeys kOther = k;
    kOther.abyKey[8] = 'P';
    EXPECT_FALSE(m_oLink.bCopyOptionRecord(kOther, tRecord));
    std::vector<T_StockInfoKeys> vKeys;
    ASSERT_TRUE(m_oLink.bGetOptionKeys(vKeys, 0x63, 0x40, 0x94));
    // SetUp also sent a record with strike 0 for the product itself; it must not be listed as a
    // series.
    ASSERT_EQ(vKeys.size(), 1u);
    EXPECT_EQ(vKeys[0], k);
    EXPECT_TRUE(m_oLink.bIsReady(RT_OPTIONS, 0));

    // A stream record of the series without a date counts its trade date.
    T_ContractKey tStream;
    std::memcpy(tStream.abyKey, k.abyKey, 11);
    const int32_t iEntry = m_oLink.iGetTickEntry(tStream);
    ASSERT_GE(iEntry, 0);
    I_KernelTickTable* pTable = m_oLink.pGetTickTable(RT_OPTIONS);
    ASSERT_NE(pTable, nullptr);
    std::unique_ptr<I_TickListStore> w = pTable->pNewWatch();
    T_TickListKey tList{};
    // The nine bytes of series, strike and call/put open the list key; the two selectors then pick
    // the day.
    std::memcpy(static_cast<void*>(&tList), k.abyKey, 9);
    tList.bySelector1 = 3;  // the trade date
    tList.bySelector2 = 16;
    ASSERT_TRUE(w->bAttach(tList));
    // The watch lets go before the trades for the same reason as in the futures test: a held list
    // takes no new ticks.
    w->vDetach();
    vTrade(1550, 0);
    vTrade(1560, 1);
    EXPECT_EQ(m_oLink.iGetTickCounter(RT_OPTIONS, iEntry), 2);
    // This fixture's lookup knows no futures store, so the same entry counts 0 on that side.
    EXPECT_EQ(m_oLink.iGetTickCounter(RT_FUTURES, iEntry), 0);
    ASSERT_TRUE(w->bAttach(tList));
    EXPECT_EQ(w->iCount(), 2);
    w->vDetach();

    uint16_t wBefore = 0, wAfter = 0;
    ASSERT_TRUE(m_oLink.bGetKernelChangeCounter(RT_OPTIONS, wBefore));
    EXPECT_FALSE(m_oLink.bGetKernelChangeCounter(RT_FUTURES, wAfter));
    m_pOptions->vClear("清盤");
    ASSERT_TRUE(m_oLink.bGetKernelChangeCounter(RT_OPTIONS, wAfter));
    // The sum is an int, so it is cut back to 16 bits: after 65535 the expected count is 0, not
    // 65536.
    EXPECT_EQ(wAfter, static_cast<uint16_t>(wBefore + 1));
}

}  // namespace
