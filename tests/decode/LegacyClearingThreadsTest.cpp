// The old tables' clearing beside the kernel manager's running routines: a
// kernel's routine writes old ticks and flushes them on every pass while
// the day's clearing (the date announced twice, on the packet thread) or
// the manual one (on a screen's thread) runs. No routine but the clearing's
// own thread runs in the clearing's window, the day's ticks before it are
// gone, those after it are all kept, and two clearings at once end.
#include "support/LegacyFixture.h"
#include "LegacyPacketBuilder.h"
#include "support/FeedFakes.h"
#include "support/FakeKernels.h"

#include "decode/LegacyClearing.h"
#include "decode/TradeDate.h"
#include "feed/PacketChannels.h"
#include "feed/PacketDistributer.h"
#include "feed/ServerEventLinks.h"
#include "foundation/Singleton.h"
#include "foundation/TsEvent.h"
#include "kernel/TARNKernel.h"
#include "tickfile/OldTickManager.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>

namespace {

using namespace N_ApKernel;
using NTick::NKernel::T_ONETICK;

// Raised once by one thread, waited for by another; the limit only ends a
// failing test.
class C_Signal {
public:
    void vRaise() {
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_bRaised = true;
        }
        m_cv.notify_all();
    }
    bool bWait() {
        std::unique_lock<std::mutex> hold(m_lock);
        return m_cv.wait_for(hold, std::chrono::seconds(20), [this] { return m_bRaised; });
    }

private:
    std::mutex m_lock;
    std::condition_variable m_cv;
    bool m_bRaised = false;
};

constexpr int kTicksBeforeLooking = 3;

// The listed stocks' kernel of this test: every routine pass adds the next
// tick of 1101 to the old tick manager and flushes it, as the live feed and
// the application routine do. A clearing seen starts the day's numbering
// again.
class C_TickingKernel : public C_FakeKernel {
public:
    using C_FakeKernel::C_FakeKernel;
    void vRoutine() override {
        C_FakeKernel::vRoutine();
        const int32_t iCount = iClearingCount();
        if (m_iFirstCount < 0) m_iFirstCount = m_iSeenCount = iCount;
        if (iCount != m_iSeenCount) {
            m_iSeenCount = iCount;
            m_iToday = 0;
            m_iClearingsSeen = iCount - m_iFirstCount;
        }
        T_ONETICK t{};
        t.dwTick = static_cast<uint32_t>(m_iToday.load());
        t.lDeal = 1000 + m_iToday;
        iAddTickA(1, t, 0);
        ++m_iToday;
        vFlushOldTicks();
        if (m_iToday >= kTicksBeforeLooking) {
            if (m_iClearingsSeen == 0) m_sTicking.vRaise();
            if (m_iClearingsSeen > 0 && m_iClearingsSeen == m_iClearingsAwaited) m_sTickingAfter.vRaise();
        }
    }
    std::atomic<int32_t> m_iFirstCount{-1}, m_iSeenCount{-1};
    std::atomic<int> m_iToday{0};
    std::atomic<int> m_iClearingsSeen{0};
    std::atomic<int> m_iClearingsAwaited{1};
    C_Signal m_sTicking, m_sTickingAfter;
};

class C_TickingFactory : public C_FakeFactory {
public:
    std::unique_ptr<C_Kernel> pCreate(E_KernelRole e, const std::string& sMode, C_KernelLink& rLink) override {
        if (e != KR_STOCK_A) return C_FakeFactory::pCreate(e, sMode, rLink);
        m_vCreated.push_back(pszKernelRoleName(e));
        return std::make_unique<C_TickingKernel>(pszKernelRoleName(e));
    }
};

// The server's events through the real event channel, into the real legacy
// handler.
class C_ChannelSession : public C_FakeSession {
public:
    using C_FakeSession::C_FakeSession;
    bool bGetNextEvent(const uint8_t*& pData, uint16_t& wSize) override {
        return N_System::N_Memory::C_Singleton<C_TsEvent>::rInstance().bGetEvent(pData, wSize);
    }
    void vDispatchBySessionState(const uint8_t*, uint16_t) override {}
    void vSendPending() override {}
};

class C_RealLegacy : public N_Feed::I_LegacyPackets {
public:
    int iProcessLegacyPacket(const uint8_t* p, int n) override { return ::iProcessLegacyPacket(p, n); }
    bool bTakeApClearRequest() override { return false; }
    bool bTakeReconnectRequest() override { return false; }
};

void vQuickWait(uint32_t) { N_Platform::vSleep(1); }

void vAnnounceTwice(int32_t lDate) {
    for (int i = 0; i < 2; ++i) {
        const std::vector<uint8_t> v = P('Z', 0x00).w(270).l(lDate).vBytes();
        vPostTsEvent(v.data(), static_cast<int>(v.size()));
    }
}

// What the window of each clearing saw, written by the clearing's thread.
struct T_Window {
    bool bOnOwnThread;
    bool bOthersRunning;
};

// The first clearing hook may hold the packet thread's clearing until a
// clearing from outside has begun to stop the manager.
std::atomic<C_TARNKernel*> g_pHeldManager{nullptr};
C_Signal* g_pHookReached = nullptr;
void vHoldOwnClearing() {
    C_TARNKernel* m = g_pHeldManager.load();
    if (!m || m->iThreadId() != N_Platform::iCurrentThreadId()) return;
    g_pHeldManager = nullptr;
    g_pHookReached->vRaise();
    for (int i = 0; i < 20000 && m->bManagerStarted(); ++i) N_Platform::vSleep(1);
}

class LegacyClearingThreads : public LegacyTestRoot {
protected:
    void SetUp() override {
        LegacyTestRoot::SetUp();
        m_clock.m_tLocal = {2026, 12, 17, 13, 35, 0, 0, 4};
        m_lKeptDate = g_lTradeDate.load();
        vWriteNames();
        ASSERT_EQ(iInitLegacyData(".\\", true), 3);
        vFlushTicks();
        g_lTradeDate.store(lDay(2026, 12, 17));
        vResetMarketClock();
        m_saved = N_Feed::rServerEventLinks();
        N_Feed::rServerEventLinks() = {};
        N_Feed::rServerEventLinks().pDistributer = &m_distributer;
        N_Feed::rServerEventLinks().pSession = &m_session;
        N_Feed::rServerEventLinks().pLegacy = &m_legacy;
        N_System::N_Memory::C_Singleton<C_TsEvent>::rInstance();  // its listener exists before the posts
        for (int i = 0; i < KR_COUNT; ++i) m_factory.m_mRoles[i].bBuilt = false;
        m_factory.m_mRoles[KR_STOCK_A].bBuilt = m_factory.m_mRoles[KR_OCS].bBuilt = true;
        m_tServices.pfnClearWait = vQuickWait;
        m_pManager = std::make_unique<C_TARNKernel>("讀寫", &m_factory, m_tServices);
        m_factory.m_fnDuringClear = [this](E_KernelRole e) {
            if (e != KR_STOCK_A) return;
            C_TARNKernel& m = *m_pManager;
            const bool bOwn = m.iThreadId() == N_Platform::iCurrentThreadId();
            const bool bOthers = (!bOwn && m.bRunning()) || m.rFirstPartThread().bRunning() ||
                                 m.rKernelThread().bRunning() || m.rApplicationThread().bRunning() ||
                                 m.rHubThread().bRunning();
            std::lock_guard<std::mutex> hold(m_windowLock);
            m_vWindows.push_back({bOwn, bOthers});
        };
        g_pTARNKernel = m_pManager.get();
        ASSERT_TRUE(m_pManager->bStart());
    }
    void TearDown() override {
        if (m_pManager) m_pManager->vTerminate();
        g_pTARNKernel = nullptr;
        m_pManager.reset();
        vSetClearingHooks(nullptr, nullptr);
        g_pHeldManager = nullptr;
        N_Feed::rServerEventLinks() = m_saved;
        vResetMarketClock();
        LegacyTestRoot::TearDown();
        g_lTradeDate.store(m_lKeptDate);
    }
    C_TickingKernel& rTicking() { return *static_cast<C_TickingKernel*>(m_pManager->pKernelOf(KR_STOCK_A)); }
    bool bAllRunning() {
        C_TARNKernel& m = *m_pManager;
        return m.bManagerStarted() && m.bRunning() && m.rFirstPartThread().bRunning() && m.rKernelThread().bRunning() &&
               m.rApplicationThread().bRunning() && m.rHubThread().bRunning();
    }
    std::vector<T_Window> vWindows() {
        std::lock_guard<std::mutex> hold(m_windowLock);
        return m_vWindows;
    }

    int32_t m_lKeptDate = 0;
    N_Feed::T_ServerEventLinks m_saved;
    C_PacketChannels m_channels;
    C_PacketDistributer m_distributer{m_channels};
    T_Log m_log;
    C_ChannelSession m_session{m_log};
    C_RealLegacy m_legacy;
    C_TickingFactory m_factory;
    T_KernelServices m_tServices;
    std::unique_ptr<C_TARNKernel> m_pManager;
    std::mutex m_windowLock;
    std::vector<T_Window> m_vWindows;
};

struct T_ThreadCase {
    const char* pszCase;
    std::function<void()> fnClear;  // on the test's thread
    const char* pszReason;
    bool bOnOwnThread;
};

class LegacyClearingBesideTicks : public LegacyClearingThreads, public ::testing::WithParamInterface<T_ThreadCase> {};

TEST_P(LegacyClearingBesideTicks, NoRoutineRunsInTheWindowAndTheNewDaysTicksAreKept) {
    const T_ThreadCase& c = GetParam();
    C_TickingKernel& k = rTicking();
    ASSERT_TRUE(k.m_sTicking.bWait()) << "the ticking routine never ran";
    const int32_t iBefore = iClearingCount();
    pGetKindRow(0, 0)->lPrice = 1000;
    c.fnClear();
    ASSERT_TRUE(k.m_sTickingAfter.bWait()) << "the routine did not run again after the clearing";
    EXPECT_TRUE(bAllRunning());
    m_pManager->vTerminate();

    EXPECT_EQ(iClearingCount(), iBefore + 1);
    const std::vector<T_Window> windows = vWindows();
    ASSERT_EQ(windows.size(), 1u);
    const std::string r = std::string(":") + c.pszReason;
    EXPECT_EQ(m_factory.vCleared(), (std::vector<std::string>{"上市" + r, "興櫃" + r}));
    EXPECT_EQ(windows[0].bOnOwnThread, c.bOnOwnThread);
    EXPECT_FALSE(windows[0].bOthersRunning) << "a routine ran while the tables and the kernels were cleared";
    EXPECT_EQ(+pGetKindRow(0, 0)->lPrice, 0);
    // Every tick of the new day, and only those: the ticks written before
    // the clearing are gone, none written after it was cut.
    std::vector<T_ONETICK> v;
    ASSERT_EQ(iFlushedTicks(1, v, 0), k.m_iToday.load());
    for (size_t i = 0; i < v.size(); ++i) EXPECT_EQ(+v[i].lDeal, 1000 + static_cast<int32_t>(i)) << i << " dwTick " << v[i].dwTick << " of " << v.size();
}

INSTANTIATE_TEST_SUITE_P(
    Clearings, LegacyClearingBesideTicks,
    ::testing::Values(T_ThreadCase{"DateAnnouncedTwice", [] { vAnnounceTwice(lDay(2026, 12, 18)); }, "清盤", true},
                      T_ThreadCase{"ByHand", [] { iClearLegacyData(kClearTicks, "手動清盤"); }, "手動清盤", false}),
    [](const ::testing::TestParamInfo<T_ThreadCase>& i) { return std::string(i.param.pszCase); });

// A manual clearing that begins while the packet thread's clearing is under
// way waits for it (it stops that thread first), then runs its own: both
// end, one after the other, and the manager runs again.
TEST_F(LegacyClearingThreads, AManualClearingDuringTheDaysClearingWaitsForItAndEnds) {
    C_TickingKernel& k = rTicking();
    ASSERT_TRUE(k.m_sTicking.bWait());
    k.m_iClearingsAwaited = 2;
    C_Signal reached;
    g_pHookReached = &reached;
    g_pHeldManager = m_pManager.get();
    vSetClearingHooks(&vHoldOwnClearing, nullptr);
    const int32_t iBefore = iClearingCount();
    vAnnounceTwice(lDay(2026, 12, 18));
    ASSERT_TRUE(reached.bWait()) << "the day's clearing did not begin";
    iClearLegacyData(kClearTicks, "手動清盤");
    EXPECT_EQ(iClearingCount(), iBefore + 2);
    ASSERT_TRUE(k.m_sTickingAfter.bWait());
    EXPECT_TRUE(bAllRunning());
    m_pManager->vTerminate();
    const std::vector<T_Window> windows = vWindows();
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(m_factory.vCleared(),
              (std::vector<std::string>{"上市:清盤", "興櫃:清盤", "上市:手動清盤", "興櫃:手動清盤"}));
    EXPECT_TRUE(windows[0].bOnOwnThread);
    EXPECT_FALSE(windows[1].bOnOwnThread);
    for (size_t i = 0; i < windows.size(); ++i) EXPECT_FALSE(windows[i].bOthersRunning) << i;
    std::vector<T_ONETICK> v;
    EXPECT_EQ(iFlushedTicks(1, v, 0), k.m_iToday.load());
}

}  // namespace
