// The futures the test quote server plays reach the futures store through
// the session over loopback and the routing to "RIKernelPacket"; the
// store's contracts read by display name and a quote-value reader of the
// same key through the program's kernel link give the server's values.
#include "app/ProgramKernelLink.h"

#include "feed/ControlTexts.h"
#include "feed/LtsSessionHolder.h"
#include "feed/ServerEventLinks.h"
#include "feed/ServerEvents.h"
#include "feed/SessionHooks.h"
#include "kernel/CurStatusStructInfo.h"
#include "kernel/CurValueReader.h"
#include "kernel/Data.h"
#include "markets/futures/RouteIndexKernel.h"
#include "quoteserver/MarketData.h"
#include "quoteserver/QuoteServer.h"
#include "../feed/LoopbackTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <future>
#include <map>
#include <memory>
#include <thread>

namespace {

using N_ApKernel::N_Kernel::C_RouteIndexKernel;
using N_QuoteServer::C_MarketData;
using N_QuoteServer::T_ServerOptions;

constexpr uint32_t kSeed = 5;
constexpr int kPackets = 700;

T_StockInfoKeys tKeyOf(const C_MarketData::T_Contract& f) {
    T_StockInfoKeys k;
    const uint32_t dw = f.dwKey();
    std::memcpy(k.abyKey, &dw, 4);
    return k;
}

class FuturesEndToEnd : public N_TestLoopback::C_LoopbackSessionTest {
protected:
    FuturesEndToEnd() : C_LoopbackSessionTest(600000) {}
    void SetUp() override {
        vOpenSession("twquote-futures-e2e");
        N_Feed::rSessionHooks().fnRedirectAllowList = [] { return std::string(); };
        m_pStore = std::make_unique<C_RouteIndexKernel>(1, 2);
        ASSERT_TRUE(m_pStore->bInitial("CUR_FU.DAT", ".\\TICK"));
        m_thread = std::thread([this] { vManager(); });
    }
    void TearDown() override {
        m_bStop = true;
        m_thread.join();
        vCloseSession();
        m_pStore.reset();
        N_Platform::vSetDataRoot(".");
    }
    // The kernel manager's part: events, sends, notices, and the store's
    // routine (which drains its own channel).
    void vManager() {
        while (!m_bStop) {
            bPumpTsEvents();
            N_Feed::rTsSessionLink().vSendPending();
            vProcessConnectNotices();
            m_pStore->vRoutine();
            N_Platform::vSleep(1);
        }
    }
    int32_t iByName(const C_MarketData::T_Contract& f, const char* pszName) {
        std::unique_ptr<N_ApKernel::T_Data> p(m_pStore->pNewCurStatusData(tKeyOf(f)));
        if (!p) return -1;
        N_ApKernel::C_CurStatusStructInfo* pInfo = m_pStore->pGetCurStatusStructInfo();
        return pInfo->pGetItem(pInfo->iGetIndexByName(pszName))->iGetInt32(p.get());
    }

    std::unique_ptr<C_RouteIndexKernel> m_pStore;
    std::atomic<bool> m_bStop{false};
    std::thread m_thread;
};

TEST_F(FuturesEndToEnd, TheServersContractsReadTheSameThroughTheLayoutAndTheKernelLink) {
    T_ServerOptions t;
    t.sScenario = "tcp-realtime";
    t.dwSeed = kSeed;
    t.iPushIntervalMs = 1;
    t.iPushCount = kPackets;
    N_QuoteServer::C_QuoteServer& server = rStartServer(t);
    m_sServer = server.rOptions().sAddress;
    ASSERT_TRUE(bReconnectTS(""));
    vSetTSConnectMode("RealTime");
    vSendTSLogin();
    auto f = std::async(std::launch::async, [] { return g_pLtsSession->rSession().bWaitingForLogin(); });
    ASSERT_TRUE(bDrive([&] { return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    ASSERT_TRUE(f.get());

    // What the server plays: the same generator's packets; per key the last
    // trade (2319 with a volume: price from byte 12, total from byte 24).
    C_MarketData m(kSeed);
    struct T_Trade {
        int32_t iPrice = 0, iTotal = 0;
    };
    std::map<uint32_t, T_Trade> mapLast;
    auto i32 = [](const N_QuoteServer::T_Packet& v, size_t at) {
        int32_t i;
        std::memcpy(&i, v.data() + at, 4);
        return i;
    };
    for (int i = 0; i < kPackets; ++i) {
        const N_QuoteServer::T_Packet v = m.oNext();
        if (v.size() < 28 || v[0] != '|' || (v[1] | v[2] << 8) != 2319 || i32(v, 16) == 0) continue;
        mapLast[static_cast<uint32_t>(i32(v, 3))] = {i32(v, 12), i32(v, 24)};
    }
    ASSERT_EQ(mapLast.size(), m.vContracts().size());
    ASSERT_TRUE(bDrive(
        [&] {
            for (const C_MarketData::T_Contract& c : m.vContracts())
                if (iByName(c, "總成交量") != mapLast[c.dwKey()].iTotal) return false;
            return true;
        },
        60000));

    C_ProgramKernelLink link([this](N_ApKernel::E_KernelRole e) -> N_ApKernel::C_Kernel* {
        return e == N_ApKernel::KR_FUTURES_STORE ? m_pStore.get() : nullptr;
    });
    for (const C_MarketData::T_Contract& c : m.vContracts()) {
        SCOPED_TRACE(std::to_string(c.byRoute) + "/" + std::to_string(c.byMonth));
        EXPECT_EQ(iByName(c, "參考價"), c.iReference);
        EXPECT_EQ(iByName(c, "漲停價"), c.iReference * 11 / 10);
        EXPECT_EQ(iByName(c, "跌停價"), c.iReference * 9 / 10);
        const T_Trade& t = mapLast[c.dwKey()];
        EXPECT_EQ(iByName(c, "成交價"), t.iPrice);
        EXPECT_EQ(iByName(c, "總成交量"), t.iTotal);
        // Reader fields: 5 limit up, 6 limit down, 7 reference, 9 last price.
        const T_StockInfoKeys k = tKeyOf(c);
        C_CurValueReader r;
        ASSERT_TRUE(r.bBind(&k, &link));
        EXPECT_EQ(r.lGetValue(7), c.iReference);
        EXPECT_EQ(r.lGetValue(5), c.iReference * 11 / 10);
        EXPECT_EQ(r.lGetValue(6), c.iReference * 9 / 10);
        EXPECT_EQ(r.lGetValue(9), t.iPrice);
        EXPECT_FALSE(r.sGetName().empty());
    }
}

}  // namespace
