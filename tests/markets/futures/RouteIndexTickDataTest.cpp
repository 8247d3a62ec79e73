// The futures tick views: today's, the previous day's and both lists of a
// contract or pseudo key, across a roll; the calendar day across midnight
// for a commodity with a night session; the 5-item tick layout.
#include "support/MisPacketBuilder.h"
#include "support/FuturesTestRoot.h"

#include "decode/SecondsCount.h"
#include "kernel/TickData.h"
#include "markets/futures/RouteIndexCurStatusStructInfo.h"
#include "markets/futures/RouteIndexKernel.h"
#include "markets/futures/RouteIndexKernelEntity.h"
#include "markets/futures/RouteIndexTickData.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <vector>

using namespace N_ApKernel::N_Kernel;

namespace {

using Bytes = std::vector<uint8_t>;
using N_MisTest::P;

// The month code sits in the lowest byte and the kind 0x94 (148) in the highest, so March is
// 0x94000063. These are the two bytes that tRouteIndexTickDataKey puts at abyKey[0] and abyKey[3].
constexpr uint32_t kRouteIndexTickDataMarch = 0x63 | 0x94u << 24, kRouteIndexTickDataApril = 0x64 | 0x94u << 24;

// Sets only the month code and the kind; the other bytes stay as default construction leaves them.
T_StockInfoKeys tRouteIndexTickDataKey(uint8_t byMonth) {
    T_StockInfoKeys k;
    k.abyKey[0] = byMonth;
    k.abyKey[3] = 0x94;
    return k;
}

// Midnight of a day in 2026, in the seconds count that ticks and last trade times carry. Callers
// add seconds of the day: iDay(3, 13) + 40000 is 11:06:40 on March 13.
int32_t iDay(int iMonth, int iDayOfMonth) {
    T_PacketDate d{};
    d.iYear = 2026;
    d.byMonth = static_cast<uint8_t>(iMonth);
    d.byDay = static_cast<uint8_t>(iDayOfMonth);
    return static_cast<int32_t>(lDateTimeToSeconds(d, T_PacketTime{}));
}

// Feeds packets straight into the kernel's entity, with no channel between, so a packet has been
// handled when vPacket returns.
class RouteIndexTickDataTest : public ::testing::Test, protected C_FuturesTestRoot {
protected:
    void SetUp() override {
        m_pKernel = std::make_unique<C_RouteIndexKernel>(1, 2);
        ASSERT_TRUE(m_pKernel->bInitial("CUR_FU.DAT", ".\\TICK"));
    }
    // The views are locals of the test bodies and are gone by now, so none is left holding the
    // kernel's raw pointer.
    void TearDown() override { m_pKernel.reset(); }
    void vPacket(const Bytes& v) {
        m_pKernel->pGetEntity()->bPacketHandler(v.data(), static_cast<int32_t>(v.size()));
    }
    // A contract's day: the previous and the trade date, its last trade time.
    void vDay(uint32_t k, int iPrevDay, int iTradeDay, int32_t iLast, const char* pszId) {
        // Both dates are in March (the 3 before each day); only the days vary. Prices and volumes
        // are 0, so the packet moves dates and the last trade time alone.
        vPacket(P(2319, k).d(0).d(0).d(iLast).d(0).d(0).d(16800).b(3).b(static_cast<uint8_t>(iPrevDay)).w(0).b(3)
                    .b(static_cast<uint8_t>(iTradeDay)).v);
        vPacket(P(322, k).b(0x08).b(0).b(0).b(0).b(0).z("TX").z("台指").v);
        // The id decides whether the contract still counts: a test passes "------" to withdraw it.
        vPacket(P(422, k).z(pszId).v);
    }
    // Steps the clock just past 10 seconds before the routine runs, so that the near and far keys
    // are mapped again. Without the step a roll would not show.
    void vRebuild() {
        m_oClock.m_dwTick += 10001;
        m_pKernel->vRoutine();
    }
    // Only queues the notice; the lists get it with vFlushTicks. dwNumber is the tick's place in
    // the list of its contract and trade day, so it starts again at 0 for each such list.
    void vTick(uint32_t k, int iTradeDay, int32_t iTime, int32_t iPrice, uint32_t dwNumber) {
        T_MisTickNotice n{};
        n.iPrice = iPrice;
        n.iVolume = 1;
        n.iTime = iTime;
        n.dwKey = k;
        n.byTradeMonth = 3;
        n.byTradeDay = static_cast<uint8_t>(iTradeDay);
        n.dwSequence = dwNumber;
        n.byFlags = 0x80;
        m_pKernel->pGetEntity()->pCurStatus()->pTickQueue()->push_back(n);
    }
    // The packet has no data behind its key; it is sent so that the handler takes up the queued
    // ticks.
    void vFlushTicks() { vPacket(P(9999, kRouteIndexTickDataMarch).v); }
    // Call this before vTick: a tick for a list that no reader has opened is not kept. The view
    // holds a raw pointer to the kernel and must go before it.
    std::unique_ptr<T_RouteIndexTickData> pView(const T_StockInfoKeys& k, const char* pszRange) {
        auto p = std::make_unique<T_RouteIndexTickData>(m_pKernel.get(), k);
        p->vSetRange(pszRange);
        // Readers open the lists first: the store keeps ticks of open lists.
        p->vLock();
        p->vUnlock();
        return p;
    }
    // Count and ticks are read under one lock, so they belong together; the returned copy stays
    // valid after the unlock.
    std::vector<int32_t> vPrices(T_RouteIndexTickData& d) {
        d.vLock();
        std::vector<int32_t> v;
        for (int i = 0; i < d.iGetCount(); ++i) v.push_back(d.rTickAt(i).lDeal);
        d.vUnlock();
        return v;
    }

    std::unique_ptr<C_RouteIndexKernel> m_pKernel;
};

// After the roll one pseudo key stands for two contracts: April (0x64) for today's list and March
// (0x63) for the previous day's. The view of both days therefore joins lists of different
// contracts.
TEST_F(RouteIndexTickDataTest, ThePreviousDayOfTheNearKeyAfterARollIsTheExpiredContract) {
    // March 13: March is the near month.
    vDay(kRouteIndexTickDataMarch, 12, 13, iDay(3, 13) + 40000, "TXFC6");
    vDay(kRouteIndexTickDataApril, 12, 13, iDay(3, 13) + 40000, "TXFD6");
    vRebuild();
    // March 16: March withdrawn, April trades.
    vDay(kRouteIndexTickDataMarch, 12, 13, iDay(3, 13) + 40000, "------");
    vDay(kRouteIndexTickDataApril, 13, 16, iDay(3, 16) + 40000, "TXFD6");
    vRebuild();
    // The views are made after the second rebuild, when the near key already maps to April.
    auto tToday = pView(tRouteIndexTickDataKey(kNearPseudoMonth), "當日TICK");
    auto tBefore = pView(tRouteIndexTickDataKey(kNearPseudoMonth), "前日TICK");
    auto tBoth = pView(tRouteIndexTickDataKey(kNearPseudoMonth), "雙日TICK");
    EXPECT_EQ(tBefore->rView().rBefore(), tRouteIndexTickDataKey(0x63));
    EXPECT_EQ(tToday->rView().rToday(), tRouteIndexTickDataKey(0x64));
    // March's ticks carry trade day 13 and April's 16, and each list counts from 0.
    vTick(kRouteIndexTickDataMarch, 13, iDay(3, 13) + 30000, 101, 0);
    vTick(kRouteIndexTickDataMarch, 13, iDay(3, 13) + 30001, 102, 1);
    vTick(kRouteIndexTickDataApril, 16, iDay(3, 16) + 30000, 201, 0);
    vTick(kRouteIndexTickDataApril, 16, iDay(3, 16) + 30001, 202, 1);
    vTick(kRouteIndexTickDataApril, 16, iDay(3, 16) + 30002, 203, 2);
    vFlushTicks();
    EXPECT_TRUE(tToday->bHasChanged());
    // Asking takes the change: with no new tick in between, the second call answers false.
    EXPECT_FALSE(tToday->bHasChanged());
    EXPECT_EQ(vPrices(*tToday), (std::vector<int32_t>{201, 202, 203}));
    EXPECT_EQ(vPrices(*tBefore), (std::vector<int32_t>{101, 102}));
    // The previous day's ticks come first, then today's.
    EXPECT_EQ(vPrices(*tBoth), (std::vector<int32_t>{101, 102, 201, 202, 203}));
    // A clone reads the same.
    std::unique_ptr<N_ApKernel::T_TickData> c(tBoth->pClone());
    EXPECT_EQ(vPrices(static_cast<T_RouteIndexTickData&>(*c)), (std::vector<int32_t>{101, 102, 201, 202, 203}));
}

// The same range name gives two kinds of view, depending on the trading hours known when the view
// is made.
TEST_F(RouteIndexTickDataTest, TheSameDayCrossesMidnightOnlyWithANightSession) {
    vDay(kRouteIndexTickDataMarch, 13, 16, iDay(3, 16) + 50000, "TXFC6");
    vRebuild();
    // Without trading hours past midnight "同日TICK" is today's list.
    auto tPlain = pView(tRouteIndexTickDataKey(0x63), "同日TICK");
    EXPECT_EQ(dynamic_cast<T_RouteIndexTickData::C_TickDataD*>(&tPlain->rView()), nullptr);
    // Kind 148 trades 08:45-13:45 and 15:00-05:00.
    vPacket({'|', 0x43, 0x01, 0xFF, 0xFF, 0xFF, 0x94, 2, 0x0D, 0x02, 0x39, 0x03, 0x84, 0x03, 0x2C, 0x01});
    // The packet's minutes are 0x020D = 525 (08:45), 0x0339 = 825 (13:45), 0x0384 = 900 (15:00)
    // and 0x012C = 300 (05:00). The last close is below its open, so that session crosses midnight
    // and the new view becomes a C_TickDataD.
    auto tSame = pView(tRouteIndexTickDataKey(0x63), "同日TICK");
    auto* d = dynamic_cast<T_RouteIndexTickData::C_TickDataD*>(&tSame->rView());
    ASSERT_NE(d, nullptr);
    // The previous trade date's list runs into March 16 after midnight.
    vTick(kRouteIndexTickDataMarch, 13, iDay(3, 15) + 80000, 101, 0);
    // 01:00 on March 16, still under trade day 13. The tick before it, at 22:13:20 on March 15,
    // lies outside the calendar day.
    vTick(kRouteIndexTickDataMarch, 13, iDay(3, 16) + 3600, 102, 1);
    vTick(kRouteIndexTickDataMarch, 16, iDay(3, 16) + 40000, 201, 0);
    vTick(kRouteIndexTickDataMarch, 16, iDay(3, 16) + 50000, 202, 1);
    vFlushTicks();
    tSame->bHasChanged();
    EXPECT_EQ(vPrices(*tSame), (std::vector<int32_t>{102, 201, 202}));
    EXPECT_TRUE(d->bStartInBefore());
    // An index into the previous day's list: tick 0 (101) is skipped and tick 1 (102) opens the
    // day.
    EXPECT_EQ(d->iStart(), 1);
    EXPECT_TRUE(d->bPartial());
    EXPECT_EQ(vPrices(*tPlain), (std::vector<int32_t>{201, 202}));
}

TEST_F(RouteIndexTickDataTest, TheLayoutReadsTheTicksFields) {
    vDay(kRouteIndexTickDataMarch, 13, 16, iDay(3, 16) + 50000, "TXFC6");
    auto t = pView(tRouteIndexTickDataKey(0x63), "當日TICK");
    // Stored times lie 46800 above the displayed ones, so 46800 reads back as 0.
    vTick(kRouteIndexTickDataMarch, 16, 46800, 17050, 0);
    vFlushTicks();
    // The items read the ticks through the view, so the lock is held until the last of them has
    // been read.
    t->vLock();
    C_RouteIndexTickStructInfo info;
    ASSERT_EQ(info.iGetItemCount(), 5);
    EXPECT_EQ(info.pGetItem(info.iGetIndexByName("時間"))->iGetInt32(t.get(), 0), 0);
    EXPECT_EQ(info.pGetItem(info.iGetIndexByName("成交價"))->iGetInt32(t.get(), 0), 17050);
    EXPECT_EQ(info.pGetItem(info.iGetIndexByName("成交量"))->iGetInt32(t.get(), 0), 1);
    // Row 5 lies past the single tick and answers 0.
    EXPECT_EQ(info.pGetItem(info.iGetIndexByName("成交價"))->iGetInt32(t.get(), 5), 0);
    EXPECT_TRUE(t->bHasTickAt(0));
    EXPECT_FALSE(t->bHasTickAt(1));
    t->vUnlock();
    // Through the kernel: the store's own tick layout and data objects.
    std::unique_ptr<N_ApKernel::T_TickData> p(m_pKernel->pNewTickData(tRouteIndexTickDataKey(0x63), ""));
    ASSERT_NE(p, nullptr);
    EXPECT_NE(m_pKernel->pGetTickStructInfo(), nullptr);
    // A contract whose row has not come yet: its ticks once it trades.
    std::unique_ptr<N_ApKernel::T_TickData> q(m_pKernel->pNewTickData(tRouteIndexTickDataKey(0x64), ""));
    ASSERT_NE(q, nullptr);
    q->vLock();
    EXPECT_EQ(q->iGetCount(), 0);
    q->vUnlock();
    vDay(kRouteIndexTickDataApril, 13, 16, iDay(3, 16) + 50000, "TXFD6");
    // Opens April's list for q as well: q was locked only before the contract's row existed.
    auto tApril = pView(tRouteIndexTickDataKey(0x64), "當日TICK");  // the list is asked for
    vTick(kRouteIndexTickDataApril, 16, iDay(3, 16) + 30000, 201, 0);
    vFlushTicks();
    EXPECT_TRUE(q->bHasChanged());
    EXPECT_EQ(vPrices(static_cast<T_RouteIndexTickData&>(*q)), (std::vector<int32_t>{201}));
}

}  // namespace
