// The commodity service as the program installs it, over the tables the
// cycle loads and the test quote server's stream through the legacy packet
// handler: a stock's current record and price, its ticks on a worker
// thread's own tick list, and the index lookups' market summary and index
// series rows with the values the server sent.
#include "app/CommodityServiceWiring.h"
#include "support/DefaultDataRoot.h"
#include "support/TempFolder.h"
#include "app/LegacyStatusTables.h"
#include "app/QuoteSystem.h"

#include "decode/LegacyPackets.h"
#include "decode/TradeDate.h"
#include "formula/data/CommodityIndexes.h"
#include "formula/data/CommodityService.h"
#include "kernel/Commodity.h"
#include "kernel/TradingSessions.h"
#include "kernel/UpdateCounters.h"
#include "markets/stock/StockNameDirectoryView.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"
#include "quoteserver/MarketData.h"
#include "tickfile/OldTickManager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

namespace {

using N_FormulaData::C_PLOV_STOCK_SERVICE;
using N_FormulaData::EXP_CommodityService;
using N_QuoteServer::C_MarketData;
using N_QuoteServer::T_Packet;

T_StockInfoKeys tServiceKey(uint16_t wKind, uint16_t wCode) {
    T_StockInfoKeys k;
    vSetCommodityKey(k, wKind, wCode);
    return k;
}

int32_t iSentWord(const T_Packet& p, size_t i) {
    int32_t v = 0;
    std::memcpy(&v, p.data() + i, 4);
    return v;
}

class CommodityServiceEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = std::filesystem::path(N_TestSupport::sMakeTempFolder("twquote_commodity_service"));
        std::filesystem::create_directories(m_root);
        N_Platform::vSetDataRoot(m_root.string());
        m_clock.m_dwTick = 5000;
        m_clock.m_tLocal = N_Platform::T_LocalTime{2026, 12, 17, 9, 30, 0, 0, 4};
        N_Platform::vSetClock(&m_clock);
        vResetMarketClock();
        vResetLegacyNotices();
        const std::vector<uint8_t> v = m_market.vNameTable();
        std::ofstream(m_root / "XNAME8.STK", std::ios::binary)
            .write(reinterpret_cast<const char*>(v.data()), std::streamsize(v.size()));
        // The cycle's load, its counters and the start's service.
        ASSERT_GT(m_system.iLoadStatusTables(true), 0);
        ASSERT_TRUE(bCreateUpdateCounters());
        vAttachLegacyCounterSource();
        N_ApKernel::N_Kernel::vInstallStockNameDirectory();
        vInstallCommodityService(true);
        m_pService = dynamic_cast<C_PLOV_STOCK_SERVICE*>(pCommodityService());
        ASSERT_NE(m_pService, nullptr);
    }
    void TearDown() override {
        vInstallCommodityService(false);
        vDestroyUpdateCounters();
        m_system.vSaveStatusTables(0);
        vResetMarketClock();
        N_Platform::vSetClock(nullptr);
        vRestoreDefaultTestDataRoot();
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }
    // A packet as the session hands it over: the handler, then the counters.
    void vPlay(const T_Packet& p) {
        std::vector<uint8_t> v = p;
        if (iProcessLegacyPacket(v.data(), static_cast<int32_t>(v.size())) != -1) vBumpUpdateCounters();
        // What the listed index series packets sent, by minute slot.
        if (p.size() == 7 && p[0] == 0x01 && p[1] == 1) m_mWeighted[p[2] | p[3] << 8] = p[4] | p[5] << 8 | p[6] << 16;
        if (p.size() == 39 && p[0] == 0x0B)
            for (size_t i = 0; i < 9; ++i) m_mSectors[p[1] | p[2] << 8][i] = iSentWord(p, 3 + 4 * i);
    }
    // The snapshot, then whole rounds of the stream, its clock a minute
    // on every 400 packets from 09:00:30; the old tick manager's ticks
    // handed to its store.
    void vPlayDay() {
        for (const T_Packet& p : m_market.vSnapshot()) vPlay(p);
        for (int i = 0;; ++i) {
            m_market.vSetTimeOfDay(32430 + i / 400 * 60);
            const T_Packet p = m_market.oNext();
            vPlay(p);
            const uint8_t by = p[0] == 'O' ? p[1] : p[0];
            if (i >= 4000 && (by == 'V' || by == 'v')) break;
        }
        for (int i = 0; i < 3; ++i) {
            m_clock.m_dwTick += 1000;
            vFlushOldTicks();
        }
    }

    std::filesystem::path m_root;
    N_Platform::C_ManualClock m_clock;
    C_MarketData m_market{7};
    C_QuoteSystem m_system;
    C_PLOV_STOCK_SERVICE* m_pService = nullptr;
    std::map<int, int32_t> m_mWeighted;
    std::map<int, std::array<int32_t, 9>> m_mSectors;
};

TEST_F(CommodityServiceEndToEnd, TheServersStocksHaveTheirRecordsAndTicks) {
    vPlayDay();
    int iTraded = 0;
    for (const C_MarketData::T_Stock& t : m_market.vStocks()) {
        SCOPED_TRACE(t.sCode);
        const C_Commodity c(tServiceKey(t.bOtc ? 1 : 0, t.wCode));
        ASSERT_NE(m_pService->pGetCurRecord(c), nullptr);
        EXPECT_DOUBLE_EQ(m_pService->dGetCurPrice(c), t.iReference / 100.0);
        // Not served through the kernel interfaces.
        EXPECT_THROW(m_pService->tGetIndexRow(c), EXP_CommodityService);
        EXPECT_EQ(m_pService->iGetMarketWord1(c), 0);
        if (t.wSequence == 0) continue;
        ++iTraded;
        // A thread that runs no screen watches on a list of its own.
        std::thread([&] {
            ASSERT_TRUE(m_pService->bWatchTicks(c));
            EXPECT_EQ(m_pService->iGetTickCount(c), t.wSequence + 1);
            EXPECT_EQ(+m_pService->pGetTick(c, t.wSequence - 1).lDeal, t.iLast);
            const C_Commodity other(tServiceKey(t.bOtc ? 0 : 1, t.wCode));
            EXPECT_EQ(m_pService->iGetTickCount(other), 0);
            EXPECT_THROW(m_pService->pGetTick(other, 0), EXP_CommodityService);
            m_pService->vStopTicks(c);
            EXPECT_EQ(m_pService->iGetTickCount(c), 0);
        }).join();
    }
    EXPECT_GT(iTraded, 4);
}

TEST_F(CommodityServiceEndToEnd, TheIndexLookupsHoldTheListedSeriesTheServerSent) {
    vPlayDay();
    ASSERT_GT(m_mWeighted.size(), 5u);
    ASSERT_GT(m_mSectors.size(), 5u);
    N_FormulaData::I_ServiceIndexTables& r = N_FormulaData::rProgramIndexTables();
    // The listed market's summary: the weighted index by minute.
    const N_FormulaData::T_IndexSeries w = N_FormulaData::tIndexSummaryOf(tServiceKey(0, 0xFFE0), r);
    ASSERT_NE(w.pValues(), nullptr);
    EXPECT_EQ(w.iCount, m_mWeighted.rbegin()->first);
    for (const auto& [m, v] : m_mWeighted) EXPECT_EQ(w.vValues.at(static_cast<size_t>(m)), v) << m;
    // Digit 0 (code word 0xFFE9) is index 2, the first sector the server sends; digit 1 the second.
    for (int iDigit : {0, 1}) {
        const N_FormulaData::T_IndexSeries s = N_FormulaData::tIndexRowOf(iDigit, r);
        ASSERT_NE(s.pValues(), nullptr);
        EXPECT_EQ(s.iCount, m_mSectors.rbegin()->first);
        for (const auto& [m, a] : m_mSectors)
            EXPECT_EQ(s.vValues.at(static_cast<size_t>(m)), a[static_cast<size_t>(iDigit)]) << m;
    }
}

}  // namespace
