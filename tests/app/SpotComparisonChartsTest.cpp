// The index futures' comparison charts over the simulated market: on a data
// root mkhistory wrote, with the test server's futures played into the
// futures store and its view "台指", the day chart of 台指近 (7000A) links
// the spot commodity "7000" its code names; 期貨線 and 價差線 hold the
// weighted index's closes day by day (its history, as the index's own file
// has them) and today the value the index last published, and the basis
// the contract's close less it; 強度線 of the mini's near month (7001A)
// is its premium over its spot "7001" less the index future's over "7000".
#include "chart/indicators/ComparisonCharts.h"
#include "chart/view/DayDoc.h"
#include "support/DefaultDataRoot.h"
#include "support/TempFolder.h"

#include "decode/StockNameLookup.h"
#include "decode/TradeDate.h"
#include "feed/PacketChannels.h"
#include "feed/PacketDistributer.h"
#include "kernel/ApKernel.h"
#include "kernel/Commodity.h"
#include "kernel/CurStatus.h"
#include "kernel/KernelLookup.h"
#include "markets/futures/RouteIndexKernel.h"
#include "markets/futures/TFEKernel.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"
#include "quoteserver/HistoryMaker.h"
#include "quoteserver/MarketData.h"
#include "shell/IniRef.h"
#include "ListedKernelLoopback.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <memory>

namespace {

using N_QuoteServer::C_HistoryMaker;
using N_QuoteServer::C_MarketData;
using N_QuoteServer::T_Packet;

constexpr uint32_t kSeed = 3;
constexpr int kDays = 90;

// The local date, which the server plays as its trade date.
tm tLocalDate() {
    const time_t t = ::time(nullptr);
    tm d{};
    localtime_r(&t, &d);
    return d;
}

class SpotComparisonCharts : public ::testing::Test {
protected:
    void SetUp() override {
        m_clock.m_dwTick = 5000;
        N_Platform::vSetClock(&m_clock);
        m_root = std::filesystem::path(N_TestSupport::sMakeTempFolder("twquote_spotcharts"));
        std::filesystem::create_directories(m_root);
        N_Platform::vSetDataRoot(m_root.string());
        const tm d = tLocalDate();
        m_iTradeDay = C_HistoryMaker::iDayOf(d.tm_year + 1900, d.tm_mon + 1, d.tm_mday);
        m_pMarket = std::make_unique<C_MarketData>(kSeed, N_QuoteServer::E_Universe::kSmall, 5000, d.tm_mon + 1,
                                                   d.tm_year + 1900, d.tm_mday);
        ASSERT_TRUE(N_TestListedLoopback::bLoadNameTable(m_root, m_pMarket->vNameTable()));
        m_pMaker = std::make_unique<C_HistoryMaker>(m_pMarket->rUniverse(), kSeed, m_iTradeDay, kDays, 1);
        C_HistoryMaker::T_Counts t;
        std::string sError;
        ASSERT_TRUE(m_pMaker->bWriteAll(t, [&](const std::string& s) { sError = s; })) << sError;
        m_pStore = std::make_unique<N_ApKernel::N_Kernel::C_RouteIndexKernel>(1, 2);
        ASSERT_TRUE(m_pStore->bInitial("CUR_FU.DAT", ".\\TICK"));
        m_pView = std::make_unique<N_ApKernel::N_Kernel::C_TFEKernel>(m_pStore.get());
        m_manager.vAdd(m_pView.get());
        N_ApKernel::vSetLookupManager(&m_manager);
        m_lSavedTradeDate = g_lTradeDate.load();
        g_lTradeDate = m_iTradeDay * 86400 + 18000;
    }
    void TearDown() override {
        N_ApKernel::vSetLookupManager(nullptr);
        m_pView.reset();
        m_pStore.reset();
        vFreeNameTables();
        g_lTradeDate = m_lSavedTradeDate;
        N_Platform::vSetClock(nullptr);
        vRestoreDefaultTestDataRoot();
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }
    void vRoute(const T_Packet& v) {
        m_route.vDistributePacket(v.data(), static_cast<int>(v.size()));
        if (++m_iRouted % 20 == 0) m_pView->vRoutine();
    }
    // A login (the date packet, the snapshot) and n packets of the stream.
    void vPlay(int n) {
        const tm d = tLocalDate();
        vRoute(C_MarketData::oDatePacket(d.tm_year + 1900, d.tm_mon + 1, d.tm_mday));
        for (const T_Packet& v : m_pMarket->vSnapshot()) vRoute(v);
        for (const T_Packet& v : m_pMarket->vSessionRows()) vRoute(v);
        for (int i = 0; i < n; ++i) vRoute(m_pMarket->oNext());
        // What the server made of its rounds under way, then the store's
        // passes past its key list's rebuild window.
        for (const T_Packet& v : m_pMarket->vTakeMade()) vRoute(v);
        for (int i = 0; i < 3; ++i) {
            m_clock.m_dwTick += 11000;
            m_pView->vRoutine();
        }
    }
    // The day chart of a typed code with today's bar from the store.
    std::unique_ptr<C_DAY_DOC_MILD> pDayChart(const char* pszCode) {
        const C_Commodity o(pszCode);
        if (!o.bIsValid()) return nullptr;
        auto p = std::make_unique<C_DAY_DOC_MILD>(o, 0, 1);
        p->m_fnBackfill = [] {};
        p->bPollLive(false);
        p->bRefreshLastBars();
        return p;
    }
    const C_MarketData::T_Spot& rSpot(uint16_t wIndex) const {
        for (const C_MarketData::T_Spot& s : m_pMarket->vSpots())
            if (s.wIndex == wIndex) return s;
        return m_pMarket->vSpots().front();
    }
    // The near contract of a product (its first month) as the server played it.
    const C_MarketData::T_Contract& rNear(uint16_t wIndex) const {
        for (const C_MarketData::T_Contract& c : m_pMarket->vContracts())
            if (c.byRoute == 0x94 && c.wIndex == wIndex) return c;
        return m_pMarket->vContracts().front();
    }

    N_Platform::C_ManualClock m_clock;
    std::filesystem::path m_root;
    int m_iTradeDay = 0;
    std::unique_ptr<C_MarketData> m_pMarket;
    std::unique_ptr<C_HistoryMaker> m_pMaker;
    std::unique_ptr<N_ApKernel::N_Kernel::C_RouteIndexKernel> m_pStore;
    std::unique_ptr<N_ApKernel::N_Kernel::C_TFEKernel> m_pView;
    N_TestListedLoopback::C_TestKernelManager m_manager;
    C_PacketChannels m_channels;
    C_PacketDistributer m_route{m_channels};
    int m_iRouted = 0;
    int32_t m_lSavedTradeDate = 0;
    C_IniRef m_ini{nullptr};
    T_IniSectionRef m_section{m_ini, "日  線"};
};

TEST_F(SpotComparisonCharts, TheBasisIsTheContractLessTheWeightedIndexAsPlayed) {
    vPlay(1500);
    const C_MarketData::T_Spot& tSpot = rSpot(0);
    const C_MarketData::T_Contract& tNear = rNear(0);
    ASSERT_GT(tSpot.dwSequence, 0u) << "the spot row never traded";
    ASSERT_GT(tNear.dwSequence, 0u) << "the near contract never traded";
    // The spot row is the weighted index as its last record said it, in the
    // contracts' whole points.
    const auto& w = m_pMarket->rIndexes().vIndexes().front();
    ASSERT_EQ(w.sID, "M_010300");
    EXPECT_EQ(tSpot.iPrice, std::lround(w.iSentLast / 100.0));

    std::unique_ptr<C_DAY_DOC_MILD> pDoc = pDayChart("7000A");
    ASSERT_NE(pDoc, nullptr) << "7000A names no commodity";
    const int n = pDoc->iGetRecordCount();
    ASSERT_EQ(n, kDays + 1) << "the history's days and today's";
    EXPECT_FLOAT_EQ(pDoc->m_vRecords.back().fClose, static_cast<float>(tNear.iPrice));

    C_TwoDoc oBasis(pDoc.get(), m_section, false);
    ASSERT_EQ(oBasis.iSeriesCount(), 3) << "價差線 found no spot commodity 7000";
    const std::vector<float>&vContract = oBasis.rSeries(0), &vSpot = oBasis.rSeries(1), &vDiff = oBasis.rSeries(2);
    ASSERT_EQ(vSpot.size(), size_t(n));
    ASSERT_EQ(vDiff.size(), size_t(n));
    // The history's bars: the weighted index's day closes (hundredths).
    const std::vector<KIV::DayRecord46> vIndex = m_pMaker->vIndexDays(0);
    ASSERT_EQ(vIndex.size(), size_t(kDays));
    for (int k = 0; k < kDays; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(pDoc->iGetTimeAt(k) / 86400, vIndex[size_t(k)].m_Key);
        EXPECT_FLOAT_EQ(vSpot[size_t(k)], vIndex[size_t(k)].m_aValue[0] / 100.0f);
        EXPECT_FLOAT_EQ(vDiff[size_t(k)], vContract[size_t(k)] - vSpot[size_t(k)]);
    }
    // Today: the value the index published last, and the contract's basis
    // to it, as the view's 價差 gives it.
    EXPECT_FLOAT_EQ(vSpot.back(), static_cast<float>(tSpot.iPrice));
    EXPECT_FLOAT_EQ(vDiff.back(), static_cast<float>(tNear.iPrice - tSpot.iPrice));
    // 期貨線: the two closes.
    C_TwoDoc oLines(pDoc.get(), m_section, true);
    ASSERT_EQ(oLines.iSeriesCount(), 2);
    EXPECT_EQ(oLines.rSeries(1), vSpot);
}

TEST_F(SpotComparisonCharts, TheMinisStrengthIsItsPremiumAgainstTheIndexFutures) {
    vPlay(1500);
    const C_MarketData::T_Spot &tTaiex = rSpot(0), &tMini = rSpot(1);
    const C_MarketData::T_Contract &tTx = rNear(0), &tMtx = rNear(1);
    ASSERT_GT(tMtx.dwSequence, 0u);
    // Both rows quote the weighted index.
    EXPECT_EQ(tMini.iPrice, tTaiex.iPrice);
    std::unique_ptr<C_DAY_DOC_MILD> pDoc = pDayChart("7001A");
    ASSERT_NE(pDoc, nullptr) << "7001A names no commodity";
    C_StrengIndex oStrength(pDoc.get(), m_section);
    const std::vector<float>& v = oStrength.rSeries(0);
    ASSERT_EQ(v.size(), size_t(pDoc->iGetRecordCount()));
    const float U = static_cast<float>(tMini.iPrice), I = static_cast<float>(tTaiex.iPrice);
    const float F = static_cast<float>(tTx.iPrice), C = static_cast<float>(tMtx.iPrice);
    const float fWant = static_cast<float>(static_cast<double>((C - U) / U - (F - I) / I) * 100.0);
    EXPECT_NEAR(v.back(), fWant, 1e-3) << "強度線 of 7001A today";
    EXPECT_NE(v.back(), 0.0f);
}

}  // namespace
