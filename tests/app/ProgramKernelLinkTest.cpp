// The program's kernel link on its futures tick side: the store's tick
// table hands out watches of a contract's day list, a stream record without
// a date counts its contract's trade date, the counters step with its
// trades, and the store's clear count tells holders to fetch again.
#include "../decode/MisPacketBuilder.h"
#include "../markets/futures/FuturesTestRoot.h"

#include "app/ProgramKernelLink.h"
#include "foundation/TickListKey.h"
#include "kernel/KernelTickLink.h"
#include "markets/futures/RouteIndexKernel.h"
#include "markets/futures/RouteIndexKernelEntity.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>

using N_ApKernel::N_Kernel::C_RouteIndexKernel;
using N_ApKernel::N_Kernel::C_RouteIndexKernelEntity;
using N_MisTest::P;

namespace {

constexpr uint32_t kMarch = 0x63 | 0x94u << 24;

class ProgramKernelLinkTest : public ::testing::Test, protected C_FuturesTestRoot {
protected:
    void SetUp() override {
        m_pStore = std::make_unique<C_RouteIndexKernel>(1, 2);
        ASSERT_TRUE(m_pStore->bInitial("CUR_FU.DAT", ".\\TICK"));
        vPacket(P(2319, kMarch).d(0).d(0).d(30000).d(0).d(0).d(16800).b(3).b(13).w(0).b(3).b(16).v);
        vPacket(P(322, kMarch).b(0x08).b(0).b(0).b(0).b(0).z("TX").z("台指").v);
        vPacket(P(422, kMarch).z("TXFC6").v);
        m_oClock.m_dwTick += 10001;
        m_pStore->vRoutine();
    }
    void TearDown() override { m_pStore.reset(); }
    void vPacket(const std::vector<uint8_t>& v) {
        m_pStore->pGetEntity()->bPacketHandler(v.data(), static_cast<int32_t>(v.size()));
    }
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
    C_ProgramKernelLink m_oLink{[this](N_ApKernel::E_KernelRole e) -> N_ApKernel::C_Kernel* {
        return e == N_ApKernel::KR_FUTURES_STORE ? m_pStore.get() : nullptr;
    }};
};

TEST_F(ProgramKernelLinkTest, WatchesAndCountersFollowTheContractsTrades) {
    T_StockInfoKeys tNear;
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
    const uint8_t abyMarch[4] = {0x63, 0, 0, 0x94};
    const auto k = C_RouteIndexKernelEntity::tTickKey(abyMarch, 3, 16);
    T_TickListKey tList;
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
    std::memcpy(&iPrice, w->pEntryAt(1) + 12, 4);
    EXPECT_EQ(iPrice, 17060);
    w->vDetach();

    const int32_t iBefore = m_oLink.iGetFuturesValue();
    m_pStore->vReceiveClearMessage("手動清盤");
    EXPECT_NE(m_oLink.iGetFuturesValue(), iBefore);
    EXPECT_EQ(m_oLink.pGetTickTable(2), nullptr);
}

}  // namespace
