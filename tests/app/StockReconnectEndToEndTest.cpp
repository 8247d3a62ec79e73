// A reconnect against the test quote server, for the stock kernels: the
// session over loopback logs in, trades, loses its connection and logs in
// again. Listed and OTC kernels made fresh after the drop see nothing of
// the day before the new login, yet once its snapshot is in, every stock of
// the small universe has the reference, limits and last price the server
// played.
#include "decode/StockNameLookup.h"
#include "support/DefaultDataRoot.h"
#include "feed/ControlTexts.h"
#include "feed/LtsSessionHolder.h"
#include "feed/PacketChannels.h"
#include "feed/ServerEventLinks.h"
#include "feed/ServerEvents.h"
#include "feed/SessionHooks.h"
#include "foundation/Channel.h"
#include "kernel/CurStatus.h"
#include "markets/stock/KernelStockA.h"
#include "markets/stock/KernelStockB.h"
#include "markets/stock/StockDerivedThreads.h"
#include "markets/stock/StockKernelAEntity.h"
#include "markets/stock/StockKernelBEntity.h"
#include "platform/Clock.h"
#include "quoteserver/MarketData.h"
#include "quoteserver/QuoteServer.h"
#include "support/LoopbackTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using N_ApKernel::N_Kernel::C_KernelStockA;
using N_ApKernel::N_Kernel::C_KernelStockB;
using N_QuoteServer::C_MarketData;
using N_QuoteServer::T_ServerOptions;

constexpr uint32_t kStockReconnectEndToEndSeed = 9;
// The drop falls inside a round of the server's market: the round's
// packets not yet sent go out before the snapshot at the new login.
constexpr int kStockReconnectEndToEndPackets = 1000;

class StockReconnectEndToEnd : public N_TestLoopback::C_LoopbackSessionTest {
protected:
    StockReconnectEndToEnd() : C_LoopbackSessionTest(600000) {}
    void SetUp() override {
        vOpenSession("twquote-stock-reconnect");
        N_Feed::rSessionHooks().fnRedirectAllowList = [] { return std::string(); };
        const std::vector<uint8_t> v = C_MarketData(kStockReconnectEndToEndSeed).vNameTable();
        std::ofstream(m_root / "XNAME8.STK", std::ios::binary)
            .write(reinterpret_cast<const char*>(v.data()), std::streamsize(v.size()));
        ASSERT_TRUE(bLoadStockNameTable("XNAME8.STK"));
        m_thread = std::thread([this] { vManager(); });
    }
    void TearDown() override {
        m_bStop = true;
        m_thread.join();
        vCloseSession();
        m_pListed.reset();
        m_pOtc.reset();
        // The kernels saved their files as they went: the root goes again.
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
        vRestoreDefaultTestDataRoot();
    }
    // The kernel manager's part: events and sends; the listed kernel takes
    // the default channel's packets (dropped while there is none), the OTC
    // kernel drains its own channel in its routine. The kernels are made
    // here when the test asks, as the kernel manager makes them.
    void vManager() {
        N_System::N_Channel::C_Channel listed;
        listed.iOpenListener(C_PacketChannels::kNames[PC_DEFAULT]);
        while (!m_bStop) {
            bPumpTsEvents();
            N_Feed::rTsSessionLink().vSendPending();
            vProcessConnectNotices();
            if (m_bMakeKernels && !m_pListed) {
                auto pListed = std::make_unique<C_KernelStockA>();
                auto pOtc = std::make_unique<C_KernelStockB>();
                for (N_ApKernel::N_Kernel::C_StockKernelEntity* e :
                     {static_cast<N_ApKernel::N_Kernel::C_StockKernelEntity*>(pListed->pGetEntity()),
                      static_cast<N_ApKernel::N_Kernel::C_StockKernelEntity*>(pOtc->pGetEntity())}) {
                    e->vSetDerived(nullptr, &N_ApKernel::N_Kernel::rNoStockDerivedThreads());
                    e->vSetTradingMinutes([] { return 270; });
                }
                m_bKernelsUp = pListed->pGetEntity()->bInitial("讀寫") && pOtc->pGetEntity()->bInitial("讀寫");
                std::lock_guard<std::mutex> hold(m_kernelLock);
                m_pListed = std::move(pListed);
                m_pOtc = std::move(pOtc);
            }
            {
                std::lock_guard<std::mutex> hold(m_kernelLock);
                while (listed.bHasMessage()) {
                    if (m_pListed) m_pListed->vProcessPacket(listed.pFrontData(), listed.iFrontSize());
                    listed.vPopFront();
                }
                if (m_pListed) m_pListed->vRoutine();
                if (m_pOtc) m_pOtc->vRoutine();
            }
            N_Platform::vSleep(1);
        }
    }
    int32_t iItem(const C_MarketData::T_Stock& t, const char* pszName) {
        std::lock_guard<std::mutex> hold(m_kernelLock);
        N_ApKernel::C_Kernel* p = t.bOtc ? static_cast<N_ApKernel::C_Kernel*>(m_pOtc.get()) : m_pListed.get();
        if (!p) return -1;
        T_StockInfoKeys k;
        vSetCommodityKey(k, t.bOtc ? 1 : 0, t.wCode);
        N_ApKernel::C_CurStatus r;
        r.vAttach(p, k);
        return r.iGetInt32ByName(pszName);
    }

    std::mutex m_kernelLock;
    std::unique_ptr<C_KernelStockA> m_pListed;
    std::unique_ptr<C_KernelStockB> m_pOtc;
    std::atomic<bool> m_bMakeKernels{false}, m_bKernelsUp{false};
    std::atomic<bool> m_bStop{false};
    std::thread m_thread;
};

// "drop-and-reconnect" with the whole stream before the drop: after the
// reconnect the server pushes nothing but the snapshot.
TEST_F(StockReconnectEndToEnd, FreshKernelsAfterAReconnectHaveEveryStocksDayFromTheSnapshot) {
    T_ServerOptions t;
    t.sScenario = "drop-and-reconnect";
    t.dwSeed = kStockReconnectEndToEndSeed;
    t.iPushIntervalMs = 1;
    t.iPushCount = kStockReconnectEndToEndPackets;
    t.iDropAfter = kStockReconnectEndToEndPackets;
    N_QuoteServer::C_QuoteServer& server = rStartServer(t);
    m_sServer = server.rOptions().sAddress;
    ASSERT_NO_FATAL_FAILURE(vConnect());
    ASSERT_TRUE(bDrive([&] { return server.iFindLog("TCP closed (drop-and-reconnect)") >= 0; }, 60000));
    const int iDrop = server.iFindLog("TCP closed (drop-and-reconnect)");
    m_bMakeKernels = true;
    ASSERT_TRUE(bDrive([&] {
        std::lock_guard<std::mutex> hold(m_kernelLock);
        return m_pListed != nullptr;
    }));
    ASSERT_TRUE(m_bKernelsUp);
    vCloseTSConnection();
    ASSERT_NO_FATAL_FAILURE(vConnect());
    ASSERT_TRUE(bDrive([&] { return server.iFindLog("-> snapshot of ", iDrop) >= 0; }, 60000));

    // The server's market after the stream it played.
    C_MarketData m(kStockReconnectEndToEndSeed);
    m.vTrialOpening();  // as at the first login: its clear comes in the stream
    for (int i = 0; i < kStockReconnectEndToEndPackets; ++i) m.oNext();
    ASSERT_TRUE(bDrive(
        [&] {
            for (const C_MarketData::T_Stock& s : m.vStocks())
                if (iItem(s, "總成交量") != s.iTotal) return false;
            return true;
        },
        60000)) << [&] {
        std::string sOut;
        for (const C_MarketData::T_Stock& s : m.vStocks())
            if (iItem(s, "總成交量") != s.iTotal)
                sOut += s.sCode + ": " + std::to_string(iItem(s, "總成交量")) + ", played " + std::to_string(s.iTotal) + "\n";
        return sOut;
    }();
    for (const C_MarketData::T_Stock& s : m.vStocks()) {
        SCOPED_TRACE(s.sCode);
        ASSERT_GT(s.wSequence, 0);  // it traded before the drop
        EXPECT_EQ(iItem(s, "參考價"), s.iReference);
        EXPECT_EQ(iItem(s, "漲停價"), s.iUp);
        EXPECT_EQ(iItem(s, "跌停價"), s.iDown);
        EXPECT_EQ(iItem(s, "成交價"), s.iLast);
    }
}

}  // namespace
