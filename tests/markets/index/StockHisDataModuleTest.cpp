#include "HisDataFixture.h"

#include "history/HisKinds.h"
#include "markets/index/StockHisDataModule.h"
#include "markets/stock/KernelStockA.h"
#include "markets/stock/StockDerivedData.h"
#include "platform/Clock.h"
#include "quoteserver/HistoryMaker.h"
#include "quoteserver/Universe.h"

namespace {

using namespace hisdata_test;

constexpr int32_t kD0 = 19700;

class StockHisDataModuleTest : public C_HisDataTest {
protected:
    void SetUp() override {
        C_HisDataTest::SetUp();
        std::vector<T_Day> v;
        for (int i = 0; i < 10; ++i) {
            const uint32_t c = static_cast<uint32_t>(100 * (i + 1));
            v.push_back({kD0 + i, c, c, c, c});
        }
        vWriteDays("2330", v);
        g_lTradeDate = iTradeDateOf(kD0 + 10);
        g_tConfig.tDayM1 = {true, 3};
    }
};

TEST_F(StockHisDataModuleTest, StockFieldsAverageTheSumsWithTheLivePrice) {
    g_tConfig.bPennaflex = true;
    N_ApKernel::C_StockHisDataModule m(m_oOwner);
    m.pThreads()->vSetCodes({"2330"});
    m.rManager().vRunOnce();
    struct T_Case {
        int iField;
        double dValue;
    };
    // 96: M1 today (900 + 1000 + the live 1100) / 3; 97: M1 yesterday
    // (800 + 900 + 1000) / 3; 152: the 20-day average with the live price
    // over the 11 days there are. Prices have 2 decimals.
    const T_Case aCases[] = {{96, 10.0}, {97, 9.0}, {152, 6.0}};
    for (const T_Case& c : aCases) {
        double d = -1;
        ASSERT_TRUE(m.pData()->bGetDouble(c.iField, "2330", 1100, 2, d)) << c.iField;
        EXPECT_NEAR(d, c.dValue, 1e-9) << c.iField;
    }
    double d = -1;
    EXPECT_FALSE(m.pData()->bGetDouble(96, "9999", 1100, 2, d));
    EXPECT_EQ(m.pHisData(), &m.rManager());
}

// The simulated market's history as mkhistory writes it gives a stock of
// the test server its moving average and its week change.
TEST_F(StockHisDataModuleTest, SimulatedMarketHistoryFillsTheAverageAndTheWeekChange) {
    const N_QuoteServer::C_Universe u(N_QuoteServer::E_Universe::kSmall, 1, 0);
    const int iTradeDay = N_QuoteServer::C_HistoryMaker::iDayOf(2026, 12, 17);
    const N_QuoteServer::C_HistoryMaker maker(u, 1, iTradeDay, 60, 2);
    N_QuoteServer::C_HistoryMaker::T_Counts t;
    ASSERT_TRUE(maker.bWriteAll(t, nullptr));
    KIV::DayHisFile day(true);
    ASSERT_TRUE(day.bOpen("2317"));
    KIV::DayRecord46 last;
    ASSERT_EQ(1, day.iReadLast(&last, 1));
    day.vClose();
    const int32_t iLive = static_cast<int32_t>(last.m_aValue[0] + last.m_aValue[0] / 50);

    g_lTradeDate = iTradeDateOf(iTradeDay);
    g_tConfig.bPennaflex = true;
    N_ApKernel::C_StockHisDataModule m(m_oOwner);
    m.pThreads()->vSetCodes({"2317"});
    m.rManager().vRunOnce();
    for (int iField : {96, 140}) {  // MA1, 週幅
        double d = 0;
        ASSERT_TRUE(m.pData()->bGetDouble(iField, "2317", iLive, 2, d)) << iField;
        EXPECT_NE(d, 0.0) << iField;
    }
}

TEST_F(StockHisDataModuleTest, RestartRunsAPassOnTheThreadAndTheChipThreadIsTracedMissing) {
    N_ApKernel::C_StockHisDataModule m(m_oOwner);
    C_TraceCapture trace;
    m.pThreads()->vSetCodes({"2330"});
    m.pThreads()->vRestartChipAnalysis();
    m.pThreads()->vRestartHisData();
    // The limit only ends a failing test.
    for (int i = 0; i < 20000 && !m.rManager().bIsReady(); ++i) N_Platform::vSleep(1);
    ASSERT_TRUE(m.rManager().bIsReady());
    m.rManager().vStop();
    EXPECT_EQ(m.rManager().iGetShortMaSum("2330"), 5500);
    EXPECT_TRUE(trace.bHasLineStarting("[上市] chip analysis thread not built"));
}

TEST(StockHisDataAttach, StockKernelsBuiltAfterTheInstallGetAManager) {
    {
        N_ApKernel::N_Kernel::C_KernelStockA k;
        EXPECT_EQ(k.pGetHisDataManager(), nullptr);
    }
    N_ApKernel::vInstallStockHisData();
    {
        N_ApKernel::N_Kernel::C_KernelStockA k;
        auto* p = dynamic_cast<N_ApKernel::C_HisDataManger*>(k.pGetHisDataManager());
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->pOwnerKernel(), &k);
    }
    N_ApKernel::N_Kernel::vSetStockDerivedMaker(nullptr);
}

}  // namespace
