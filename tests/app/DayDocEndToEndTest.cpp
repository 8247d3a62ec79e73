// The day document end to end: on a data root that the simulated market's
// history generator wrote, a day document of 2330 holds the generated bars
// and moves them across the stock's ex-rights event by the reference-price
// rule; its week and month documents read from the generated week and month
// files equal those built from the days; and against the test quote server
// in-process, after the played trades, its last bar is the listed kernel's
// day (成交價, 最高價, 最低價, 總成交量).
#include "chart/view/DayDoc.h"
#include "support/DefaultDataRoot.h"
#include "support/TempFolder.h"

#include "decode/StockNameLookup.h"
#include "decode/TradeDate.h"
#include "feed/ControlTexts.h"
#include "feed/LtsSessionHolder.h"
#include "feed/PacketChannels.h"
#include "feed/ServerEventLinks.h"
#include "feed/ServerEvents.h"
#include "feed/SessionHooks.h"
#include "feed/TickReqManger.h"
#include "foundation/Channel.h"
#include "kernel/ApKernel.h"
#include "kernel/Commodity.h"
#include "kernel/CurStatus.h"
#include "kernel/KernelLookup.h"
#include "markets/stock/KernelStockA.h"
#include "markets/stock/StockDerivedThreads.h"
#include "markets/stock/StockKernelAEntity.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"
#include "quoteserver/HistoryMaker.h"
#include "quoteserver/QuoteServer.h"
#include "shell/SystemConfig.h"
#include "ListedKernelLoopback.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <thread>

namespace {

using N_QuoteServer::C_HistoryMaker;
using N_QuoteServer::C_MarketData;
using N_QuoteServer::C_QuoteServer;
using N_QuoteServer::T_ServerOptions;

// More than a year of trading days: a summer's ex-rights day always falls inside.
constexpr int kDocDays = 270;
constexpr int kDocPackets = 3000;

T_StockInfoKeys tKey2330() {
    T_StockInfoKeys k;
    vSetCommodityKey(k, 0, 2330);
    return k;
}

// The trades of 2330 among the first n packets the server plays (a login
// gets the stream with the futures in trial matching).
int iTradesOf2330Among(uint32_t dwSeed, int n) {
    C_MarketData m(dwSeed);
    m.vTrialOpening();
    int k = 0;
    for (int i = 0; i < n; ++i) {
        const std::vector<uint8_t> v = m.oNext();
        k += v.size() == 10 && (v[0] == 'V' || v[0] == 'v') && (v[1] | (v[2] << 8)) == 2330;
    }
    return k;
}

// The day the server plays: its local date, as its 'Z' packet gives it.
int iServerTradeDay() {
    const time_t t = ::time(nullptr);
    tm d{};
    localtime_r(&t, &d);
    return C_HistoryMaker::iDayOf(d.tm_year + 1900, d.tm_mon + 1, d.tm_mday);
}

class DayDocEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        N_Platform::vSetClock(&m_clock);
        m_root = std::filesystem::path(N_TestSupport::sMakeTempFolder("twquote_daydoc"));
        std::filesystem::create_directories(m_root);
        N_Platform::vSetDataRoot(m_root.string());
        // A seed whose history gives 2330 an ex-rights event.
        m_iTradeDay = iServerTradeDay();
        for (m_dwSeed = 1; m_dwSeed < 400; ++m_dwSeed) {
            const N_QuoteServer::C_Universe u(N_QuoteServer::E_Universe::kSmall, m_dwSeed);
            if (!C_HistoryMaker(u, m_dwSeed, m_iTradeDay, kDocDays, 1).tStock(i2330(u)).vEvents.empty()) break;
        }
        m_pMarket = std::make_unique<C_MarketData>(m_dwSeed);
        ASSERT_TRUE(N_TestListedLoopback::bLoadNameTable(m_root, m_pMarket->vNameTable()));
        m_pMaker = std::make_unique<C_HistoryMaker>(m_pMarket->rUniverse(), m_dwSeed, m_iTradeDay, kDocDays, 1);
        C_HistoryMaker::T_Counts t;
        std::string sError;
        ASSERT_TRUE(m_pMaker->bWriteAll(t, [&](const std::string& s) { sError = s; })) << sError;
        m_pListed = std::make_unique<N_ApKernel::N_Kernel::C_KernelStockA>();
        m_pListed->pGetEntity()->vSetDerived(nullptr, &m_threads);
        m_pListed->pGetEntity()->vSetTradingMinutes([] { return 270; });
        ASSERT_TRUE(m_pListed->pGetEntity()->bInitial("讀寫"));
        m_manager.vAdd(m_pListed.get());
        N_ApKernel::vSetLookupManager(&m_manager);
        m_lSavedTradeDate = g_lTradeDate.load();
        m_bSavedDivUse = g_tConfig.bDivUse;
        g_tConfig.bDivUse = true;
    }
    void TearDown() override {
        if (m_thread.joinable()) {
            m_bStop = true;
            m_thread.join();
            N_Feed::rServerEventLinks().pSession = nullptr;
            C_LtsSessionHolder::vDestroy();
            vCloseConnectNotices();
        }
        if (m_pServer) m_pServer->vStop();
        N_Feed::rSessionHooks() = N_Feed::T_SessionHooks{};
        N_ApKernel::vSetLookupManager(nullptr);
        m_pListed.reset();
        g_lTradeDate = m_lSavedTradeDate;
        g_tConfig.bDivUse = m_bSavedDivUse;
        N_Platform::vSetClock(nullptr);
        vRestoreDefaultTestDataRoot();
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }
    static int i2330(const N_QuoteServer::C_Universe& u) {
        for (size_t i = 0; i < u.vStocks().size(); ++i)
            if (u.vStocks()[i].sCode == "2330") return static_cast<int>(i);
        return 0;
    }
    // The session's events and sends, the listed kernel's packets and routine.
    void vManager() {
        N_System::N_Channel::C_Channel listed;
        listed.iOpenListener(C_PacketChannels::kNames[PC_DEFAULT]);
        while (!m_bStop) {
            bPumpTsEvents();
            N_Feed::rTsSessionLink().vSendPending();
            vProcessConnectNotices();
            while (listed.bHasMessage()) {
                const uint8_t* p = listed.pFrontData();
                const std::vector<uint8_t> v(p, p + listed.iFrontSize());
                listed.vPopFront();
                if (v.size() == 10 && (v[0] == 'V' || v[0] == 'v') && (v[1] | (v[2] << 8)) == 2330) ++m_iTrades;
                m_pListed->vProcessPacket(v.data(), static_cast<int>(v.size()));
            }
            m_pListed->pGetEntity()->vRoutine();
            N_Platform::vSleep(1);
        }
    }
    template <class F>
    bool bDrive(F fnDone) {
        return N_TestListedLoopback::bDriveClock(m_clock, fnDone);
    }
    bool bStartServerAndLogIn() {
        N_TestListedLoopback::vOpenLoopbackSession(&m_sServer);
        m_thread = std::thread([this] { vManager(); });
        T_ServerOptions t;
        t.sScenario = "tcp-realtime";
        t.dwSeed = m_dwSeed;
        t.iPushIntervalMs = 1;
        t.iPushCount = kDocPackets;
        if (!N_TestListedLoopback::bStartLoopbackServer(m_pServer, t)) return false;
        m_sServer = m_pServer->rOptions().sAddress;
        return N_TestListedLoopback::bLogInRealTime(m_clock);
    }

    N_TestLoopback::C_SteppedClock m_clock{700000};
    std::filesystem::path m_root;
    uint32_t m_dwSeed = 1;
    int m_iTradeDay = 0;
    std::unique_ptr<C_MarketData> m_pMarket;
    std::unique_ptr<C_HistoryMaker> m_pMaker;
    N_TestListedLoopback::C_NoDerivedThreads m_threads;
    std::unique_ptr<N_ApKernel::N_Kernel::C_KernelStockA> m_pListed;
    N_TestListedLoopback::C_TestKernelManager m_manager;
    std::unique_ptr<C_QuoteServer> m_pServer;
    std::string m_sServer;
    std::atomic<int> m_iTrades{0};
    std::atomic<bool> m_bStop{false};
    std::thread m_thread;
    int32_t m_lSavedTradeDate = 0;
    bool m_bSavedDivUse = true;
};

TEST_F(DayDocEndToEnd, TheGeneratedDaysCarryTheEventAndTodayIsTheKernelsDay) {
    const N_QuoteServer::T_StockHistory h = m_pMaker->tStock(i2330(m_pMarket->rUniverse()));
    ASSERT_FALSE(h.vEvents.empty()) << "no seed gave 2330 an event";
    const C_Commodity o(tKey2330());
    ASSERT_EQ(o.sGetCode(), "2330");
    C_DAY_DOC_MILD d(o, 0, 1);
    ASSERT_EQ(d.iGetRecordCount(), kDocDays);
    for (int k = 0; k < kDocDays; ++k) {
        ASSERT_EQ(d.iGetTimeAt(k), h.vDays[size_t(k)].m_Key * 86400 + 43200) << k;
        ASSERT_FLOAT_EQ(d.m_vRecords[size_t(k)].fClose, h.vDays[size_t(k)].m_aValue[0] / 100.0f) << k;
    }
    // On the basis of the last bar, the bars before each event move by the
    // reference-price rule, (P - cash) / (1 + stock / 10).
    ASSERT_EQ(d.m_bHasAdjusted, 1);
    std::vector<T_GRID_REC> vShown;
    ASSERT_TRUE(d.bBuildShown(kDocDays - 1, 0, kDocDays - 1, vShown));
    for (const N_QuoteServer::T_DividendEvent& e : h.vEvents) {
        SCOPED_TRACE(e.iDate);
        int iEx = 0;
        while (iEx < kDocDays && C_HistoryMaker::iDateOf(h.vDays[size_t(iEx)].m_Key) < e.iDate) ++iEx;
        ASSERT_GT(iEx, 0);
        ASSERT_LT(iEx, kDocDays);
        // Every event from this one on applies, the newest first.
        double dBefore = d.m_vRecords[size_t(iEx - 1)].fClose;
        for (auto f = h.vEvents.rbegin(); f != h.vEvents.rend(); ++f)
            if (f->iDate >= e.iDate) dBefore = (dBefore - f->dCash) / (1.0 + f->dStock / 10.0);
        EXPECT_NEAR(vShown[size_t(iEx - 1)].fClose, dBefore, 1e-5 * dBefore);
        EXPECT_FLOAT_EQ(vShown[size_t(iEx)].fClose, d.m_vRecords[size_t(iEx)].fClose) << "the ex day itself stays";
    }

    // Kinds 1 and 2 read the generated week and month files: the same bars
    // as kinds 5 and 6 fold from the days.
    for (const auto& [iFile, iFolded] : {std::pair{1, 5}, std::pair{2, 6}}) {
        SCOPED_TRACE(iFile);
        C_DAY_DOC_MILD f(o, iFile, 1), g(o, iFolded, 1);
        ASSERT_GT(f.iGetRecordCount(), iFile == 1 ? 45 : 10);
        ASSERT_EQ(f.iGetRecordCount(), g.iGetRecordCount());
        for (int k = 0; k < f.iGetRecordCount(); ++k) {
            const T_GRID_REC &a = f.m_vRecords[size_t(k)], &b = g.m_vRecords[size_t(k)];
            ASSERT_EQ(a.lTime, b.lTime) << k;
            ASSERT_FLOAT_EQ(a.fOpen, b.fOpen) << k;
            ASSERT_FLOAT_EQ(a.fHigh, b.fHigh) << k;
            ASSERT_FLOAT_EQ(a.fLow, b.fLow) << k;
            ASSERT_FLOAT_EQ(a.fClose, b.fClose) << k;
            ASSERT_FLOAT_EQ(a.fVolume, b.fVolume) << k;
        }
    }

    // The server's trades: once the kernel took them all, today's bar is its day.
    const int iPlayed = iTradesOf2330Among(m_dwSeed, kDocPackets);
    ASSERT_GT(iPlayed, 2);
    ASSERT_TRUE(bStartServerAndLogIn());
    ASSERT_TRUE(bDrive([&] { return m_iTrades.load() >= iPlayed; })) << m_iTrades.load() << " of " << iPlayed;
    // The date packet's day, as the program's decoding keeps it.
    g_lTradeDate = m_iTradeDay * 86400 + 18000;
    d.m_fnBackfill = [] {};
    ASSERT_TRUE(d.bPollLive(false));
    ASSERT_TRUE(d.bRefreshLastBars());
    N_ApKernel::C_CurStatus s;
    o.oGetCurStatus(s);
    ASSERT_EQ(d.iGetRecordCount(), kDocDays + 1);
    const T_GRID_REC& b = d.m_vRecords.back();
    EXPECT_EQ(b.lTime / 86400, m_iTradeDay);
    EXPECT_FLOAT_EQ(b.fClose, s.iGetInt32ByName("成交價") / 100.0f);
    EXPECT_FLOAT_EQ(b.fHigh, s.iGetInt32ByName("最高價") / 100.0f);
    EXPECT_FLOAT_EQ(b.fLow, s.iGetInt32ByName("最低價") / 100.0f);
    EXPECT_FLOAT_EQ(b.fVolume, static_cast<float>(s.iGetInt32ByName("總成交量")));
    EXPECT_GT(b.fVolume, 0);
}

}  // namespace
