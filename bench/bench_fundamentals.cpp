// The fundamentals summary tables over the test server's full universe
// (1,808 listed and OTC stocks, every base table filled): the full rebuild
// after an import (kinds 18-21, then 18-22 consolidated, one transaction;
// target under 3 s) and the dividend table's read with its meeting lookups
// (target under 300 ms), and the sort of the revenue table's 1,808 rows on a
// numeric column (target under 5 ms); one financial screening pass: the
// FINHEALTH query with three conditions, a quote condition over every
// stock's row and the ranking by a quote and a FINHEALTH column (target
// under 200 ms); the home page buffer's load of one stock, every table the
// page reads (target under 20 ms, so that PGDN through a list never lags).
#include "decode/OldKindCount.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "foundation/CppSQLite3Table.h"
#include "fundamentals/BasTableData.h"
#include "fundamentals/BrieflyResultSql.h"
#include "markets/stock/StockNameDirectoryView.h"
#include "decode/NameTableRecords.h"
#include "platform/WinPath.h"
#include "quoteserver/MarketData.h"
#include "screens/fundamentals/FinSelfData.h"
#include "screens/fundamentals/HomePageBuffer.h"

#include "../tests/quotefields/FakeHub.h"

#include "BenchDataRoot.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// The server's database and name table written once into a data root.
class C_FundamentalsRoot {
public:
    C_FundamentalsRoot() : m_tRoot("/tmp/tq-bench-bas-XXXXXX") {
        const N_QuoteServer::C_MarketData market(7, N_QuoteServer::E_Universe::kFull);
        const std::vector<uint8_t> vNames = market.vNameTable();
        auto p = std::make_unique<C_StockNameTable>();
        if (!p->bLoadImage(vNames.data(), static_cast<int64_t>(vNames.size()), 8)) return;
        for (const T_KindRange& k : p->aKinds())
            if (k.iKind >= 0 && k.iKind <= 7) vSetOldKindCount(k.iKind, k.iCount);
        vInstallStockNameTable(p.release());
        N_ApKernel::N_Kernel::vInstallStockNameDirectory();
        const std::vector<uint8_t> v = market.vFundamentalsDatabase();
        std::filesystem::create_directories(N_Platform::sNativePath("HIS\\BASIC"));
        std::ofstream(N_Platform::sNativePath("HIS\\BASIC\\BASIC.DB"), std::ios::binary)
            .write(reinterpret_cast<const char*>(v.data()), static_cast<std::streamsize>(v.size()));
        m_iStocks = iGetOldKindCount(0) + iGetOldKindCount(1);
    }
    int m_iStocks = 0;

private:
    C_BenchDataRoot m_tRoot;
};

C_FundamentalsRoot& rRoot() {
    static C_FundamentalsRoot s_tRoot;
    return s_tRoot;
}

void BM_FullSummaryRebuild(benchmark::State& state) {
    if (rRoot().m_iStocks == 0) return state.SkipWithError("no universe");
    for (auto _ : state) benchmark::DoNotOptimize(bBuildBasSummary());
    state.counters["stocks"] = rRoot().m_iStocks;
}
BENCHMARK(BM_FullSummaryRebuild)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DividendTableRead(benchmark::State& state) {
    if (rRoot().m_iStocks == 0) return state.SkipWithError("no universe");
    bBuildBasSummary();
    int iRows = 0;
    for (auto _ : state) {
        C_BRIEFLY_RESULT_SQL t;
        t.bOpen();
        CppSQLite3Table tTable;
        t.GetBuildDIVCASH(tTable);
        iRows = tTable.iNumRows();
    }
    state.counters["rows"] = iRows;
}
BENCHMARK(BM_DividendTableRead)->Unit(benchmark::kMillisecond);

void BM_FundamentalsTableSort(benchmark::State& state) {
    if (rRoot().m_iStocks == 0) return state.SkipWithError("no universe");
    bBuildBasSummary();
    N_TableBAS::C_DataFinSoldEarn tData;
    N_GUI::N_Controls::C_GridView::I_Item* pColumn = tData.pFindItem("單月營收");
    if (!pColumn) return state.SkipWithError("no column");
    for (auto _ : state) benchmark::DoNotOptimize(tData.bSortRows(pColumn));
    state.counters["rows"] = tData.iGetRowCount();
}
BENCHMARK(BM_FundamentalsTableSort)->Unit(benchmark::kMillisecond);

void BM_ScreeningPass(benchmark::State& state) {
    if (rRoot().m_iStocks == 0) return state.SkipWithError("no universe");
    bBuildBasSummary();
    // Every FINHEALTH stock on one board of a hub in memory.
    C_FakeHub hub;
    {
        C_BRIEFLY_RESULT_SQL t;
        t.bOpen();
        CppSQLite3Table tTable;
        t.GetBuildFIN_HEALTH(tTable, "");
        for (int i = 0; i < tTable.iNumRows(); ++i) {
            tTable.vSetRow(i);
            const char* psz = tTable.szFieldValue(0);
            const T_StockNameRecord* p = psz ? pGetStockNameTable()->pFindByCode(psz) : nullptr;
            if (!p) continue;
            uint16_t wCode = 0;
            uint8_t byKind = 0;
            std::memcpy(&wCode, reinterpret_cast<const uint8_t*>(p) + offsetof(T_StockNameRecord, wCode), 2);
            std::memcpy(&byKind, reinterpret_cast<const uint8_t*>(p) + offsetof(T_StockNameRecord, byKind), 1);
            hub.rAdd(0, tStockKey(byKind, wCode));
        }
    }
    N_TableFinSelf::C_FinSelf_Data d;
    d.m_iMarket = N_TableFinSelf::C_FinSelf_Data::kBoth;
    d.m_mConditions["年度季別"] = {20000, N_TableFinSelf::kFinSelfNoBound};
    d.m_mConditions["月營收成長率%"] = {-1000, N_TableFinSelf::kFinSelfNoBound};
    d.m_mConditions["月營收去年比%"] = {N_TableFinSelf::kFinSelfNoBound, 100000};
    d.m_mConditions["成交"] = {0, N_TableFinSelf::kFinSelfNoBound};
    std::vector<N_GUI::N_Controls::T_GridColumn> vColumns(2);
    vColumns[0].vSet("股價", "成交", 4, 1);
    vColumns[1].vSet("月營收成長,率", "月營收成長率%", 10, 1);
    d.m_sSortSet = {"成交", "月營收成長率%"};
    for (auto _ : state) {
        d.bRunFilter(&vColumns);
        benchmark::DoNotOptimize(d.bApplySort());
    }
    state.counters["rows"] = d.iGetRowCount();
}
BENCHMARK(BM_ScreeningPass)->Unit(benchmark::kMillisecond);

void BM_HomePageLoad(benchmark::State& state) {
    if (rRoot().m_iStocks == 0) return state.SkipWithError("no universe");
    // Every table the page reads for one stock (the database part of a
    // load; the profile block's layout is a few dozen cells on top).
    C_BAS_HOMEPAGE_BUFFER b;
    bool bLoaded = false;
    for (auto _ : state) {
        b.vFree();
        benchmark::DoNotOptimize(bLoaded = b.bLoad("2330", true));
    }
    if (!bLoaded) state.SkipWithError("2330 did not load");
}
BENCHMARK(BM_HomePageLoad)->Unit(benchmark::kMillisecond);

}  // namespace
