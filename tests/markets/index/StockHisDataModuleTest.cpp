/*
 * Checks how stock history and margin files become derived fields. A test writes the files, gives
 * the module its codes through pThreads(), runs the manager or the chip analysis, and reads the
 * results from pData(), from those two objects or through the stock layout. The trade date and the
 * configuration are globals and are set before a run, which computes from them. After vRunOnce the
 * results can be read at once, while the restart calls start threads that must be waited for. The
 * last test checks instead that kernels get a manager once the maker is installed.
 */
#include "HisDataFixture.h"

#include "decode/XnameCurStatus.h"
#include "history/HisKinds.h"
#include "kernel/DyCommodityTable.h"
#include "markets/index/StockHisDataModule.h"
#include "markets/stock/KernelStockA.h"
#include "markets/stock/StockKernelACurStatusData.h"
#include "markets/stock/StockKernelACurStatusStructInfo.h"
#include "history/RingFileFormat.h"
#include "markets/stock/StockDerivedData.h"
#include "platform/Clock.h"
#include "quoteserver/HistoryMaker.h"
#include "quoteserver/MarginHistory.h"
#include "quoteserver/Universe.h"

#include <cstring>

namespace {

using namespace hisdata_test;


constexpr int32_t kStockHisDataModuleD0 = 19700;

class StockHisDataModuleTest : public C_HisDataTest {
protected:
    // Ten days with prices from 100 to 1000, the four values of a day being equal. The trade date
    // is the day after the last of them, so a live price counts as an eleventh day. M1 is set to 3
    // days.
    void SetUp() override {
        C_HisDataTest::SetUp();
        std::vector<T_Day> v;
        for (int i = 0; i < 10; ++i) {
            const uint32_t c = static_cast<uint32_t>(100 * (i + 1));
            v.push_back({kStockHisDataModuleD0 + i, c, c, c, c});
        }
        vWriteDays("2330", v);
        g_lTradeDate = iTradeDateOf(kStockHisDataModuleD0 + 10);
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
        // Starts at -1, so that a call which returns true without writing a value fails the
        // comparison.
        double d = -1;
        ASSERT_TRUE(m.pData()->bGetDouble(c.iField, "2330", 1100, 2, d)) << c.iField;
        EXPECT_NEAR(d, c.dValue, 1e-9) << c.iField;
    }
    double d = -1;
    // A code the module was not given has no sums, and the call returns false.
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
    // The files must be on disk before the module runs; the last record is read back to get a live
    // price near the history.
    ASSERT_TRUE(maker.bWriteAll(t, nullptr));
    KIV::DayHisFile day(true);
    ASSERT_TRUE(day.bOpen("2317"));
    KIV::DayRecord46 last;
    ASSERT_EQ(1, day.iReadLast(&last, 1));
    day.vClose();
    // 2% above the first value of the last record: 5000 gives 5100.
    const int32_t iLive = static_cast<int32_t>(last.m_aValue[0] + last.m_aValue[0] / 50);

    // Replaces the trade date from SetUp, which belongs to the ten hand-written days.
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

TEST_F(StockHisDataModuleTest, RestartRunsBothThreadsOnTheirOwnThreads) {
    N_ApKernel::C_StockHisDataModule m(m_oOwner);
    his_test::C_Bytes b;
    // The first number of the head is the count of records that follow, here one.
    b.i16(1).i16(0).i16(0).u32(0);
    T_OIRecord r{};
    r.uB = 4000;
    r.auD[3] = 1200;
    r.auD[8] = 300;
    b.raw(&r, sizeof r);
    vWrite("YLOAN/2330.TOI", b.str());
    m.pThreads()->vSetCodes({"2330"});
    m.pThreads()->vRestartChipAnalysis();
    m.pThreads()->vRestartHisData();
    // The limit only ends a failing test.
    for (int i = 0; i < 20000 && (!m.rManager().bIsReady() || m.rChip().bRunning()); ++i) N_Platform::vSleep(1);
    ASSERT_TRUE(m.rManager().bIsReady());
    // Both are stopped before their results are read. 5500 is the sum of the ten stored prices
    // without a live one, and 25 is 300 / 1200 in percent.
    m.rManager().vStop();
    m.rChip().vStop();
    EXPECT_EQ(m.rManager().iGetShortMaSum("2330"), 5500);
    EXPECT_DOUBLE_EQ(m.rChip().dGetShortMarginRatio("2330"), 25.0);
    // The reload flags reach the chip thread.
    EXPECT_FALSE(m.rChip().bUpdateMargin());
    m.pThreads()->vSetReloadFlag("updateOI");
    EXPECT_TRUE(m.rChip().bUpdateMargin());
}

// The listed stocks' margin fields read the margin files of the data root
// through the stock layout's items.
TEST_F(StockHisDataModuleTest, StockLayoutMarginItemsReadTheMarginFiles) {
    struct T_Rec {
        uint32_t uLimit, uMargin, uShort;
    };
    his_test::C_Bytes b;
    b.i16(2).i16(0).i16(0).u32(0);
    // The older record comes first; the current fields are taken from the second one, and the 前
    // fields from the record before it.
    for (const T_Rec& x : {T_Rec{5000, 1000, 500}, T_Rec{4000, 1200, 450}}) {
        T_OIRecord r{};
        r.uB = x.uLimit;
        r.auD[3] = x.uMargin;
        r.auD[8] = x.uShort;
        b.raw(&r, sizeof r);
    }
    vWrite("YLOAN/2330.TOI", b.str());
    N_ApKernel::C_StockHisDataModule m(m_oOwner);
    m.pThreads()->vSetCodes({"2330"});
    m.rChip().vRunOnce();

    // A zeroed row that holds just the code; the five bytes include the closing zero. The row,
    // oStore and oDy are passed to d by address, so they must outlive it.
    uint8_t abRow[N_ApKernel::N_Kernel::T_StockKernelACurStatusData::kRowSize] = {};
    std::memcpy(abRow, "2330", 5);
    L_XnameCurStatus oStore;
    ASSERT_TRUE(oStore.InitFirst());
    C_DyCommodityTable oDy;
    N_ApKernel::N_Kernel::T_StockKernelACurStatusData d(nullptr, abRow, &oStore, &oDy, m.pData());
    N_ApKernel::N_Kernel::C_StockKernelACurStatusStructInfo oInfo;
    auto pItem = [&](const char* psz) { return oInfo.pGetItem(oInfo.iGetIndexByName(psz)); };
    // From the last record come 450 / 1200 = 37.5% and 1200 / 4000 = 30%, from the one before it
    // 500 / 1000 = 50%. The change in shorts is 450 - 500 = -50.
    EXPECT_DOUBLE_EQ(pItem("券資比")->dGetDouble(&d), 37.5);
    EXPECT_DOUBLE_EQ(pItem("前券資比")->dGetDouble(&d), 50.0);
    EXPECT_DOUBLE_EQ(pItem("資餘率")->dGetDouble(&d), 30.0);
    EXPECT_DOUBLE_EQ(pItem("前資餘率")->dGetDouble(&d), 0.0);  // the first record
    EXPECT_EQ(pItem("券增量")->iGetInt32(&d), -50);
    EXPECT_EQ(pItem("法人買賣超張數")->iGetInt32(&d), 0) << "no recommended-stock data set";
}

// The simulated market's margin files, as mkhistory writes them, reach the
// chip fields of every listed and OTC stock of the test server.
TEST_F(StockHisDataModuleTest, SimulatedMarketMarginFilesFillTheMarginFields) {
    const N_QuoteServer::C_Universe u(N_QuoteServer::E_Universe::kSmall, 1, 0);
    // Used for its trading days alone: its bWriteAll isn't called here, so this test writes margin
    // files but no day history.
    const N_QuoteServer::C_HistoryMaker maker(u, 1, N_QuoteServer::C_HistoryMaker::iDayOf(2026, 12, 17), 80, 0);
    const N_QuoteServer::C_MarginHistory margins(u, 1, maker.vTradingDays());
    int iFiles = 0;
    ASSERT_TRUE(margins.bWriteAll(iFiles, nullptr));
    EXPECT_EQ(iFiles, 6 + 2) << "the listed and OTC stocks, and the market totals 1000 and 4000";
    // The emerging stocks have no margin trading.
    std::vector<std::string> vCodes;
    // Holds the universe index of the code at the same place in vCodes. Leaving out the emerging
    // stocks shifts the positions, and margins.vStock is asked by index while the module is asked
    // by code.
    std::vector<int> vStocks;
    for (size_t i = 0; i < u.vStocks().size(); ++i)
        if (u.vStocks()[i].byMarket != N_QuoteServer::kMarketEmerging) {
            vCodes.push_back(u.vStocks()[i].sCode);
            vStocks.push_back(static_cast<int>(i));
        }
    N_ApKernel::C_StockHisDataModule m(m_oOwner);
    m.pThreads()->vSetCodes(vCodes);
    m.rChip().vRunOnce();
    for (size_t i = 0; i < vCodes.size(); ++i) {
        SCOPED_TRACE(vCodes[i]);
        const std::vector<N_QuoteServer::T_MarginDay> v = margins.vStock(vStocks[i]);
        ASSERT_EQ(v.size(), 60u);
        EXPECT_EQ(v.back().iDay, maker.vTradingDays().back());
        const N_QuoteServer::T_MarginDay& d = v.back();
        // Guards the expected ratio below, which divides by the margin.
        ASSERT_GT(d.uMargin, 0u);
        double dRatio = 0;
        ASSERT_TRUE(m.pData()->bGetDouble(66, vCodes[i], 0, 2, dRatio));
        EXPECT_DOUBLE_EQ(dRatio, static_cast<double>(d.uShort) / d.uMargin * 100);
        EXPECT_DOUBLE_EQ(m.rChip().dGetMarginUseRate(vCodes[i]), static_cast<double>(d.uMargin) / d.uLimit * 100);
        // The size check above ensures that a day before the last exists. The cast lets a fall in
        // shorts come out negative: 450 after 500 gives -50.
        EXPECT_EQ(m.rChip().iGetShortChange(vCodes[i]), static_cast<int32_t>(d.uShort - v[v.size() - 2].uShort));
    }
}

// The installed maker takes effect when a kernel is built, so the first kernel, built before the
// install, has no manager. The second gets one of its own that points back to it. The test relies
// on no maker being installed when it starts.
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
    // The maker outlives the kernels, so it is taken away again; otherwise stock kernels built
    // later in the same process would get a manager too.
    N_ApKernel::N_Kernel::vSetStockDerivedMaker(nullptr);
}

}  // namespace
