// The fundamentals summary tables over the test server's full universe
// (1,808 listed and OTC stocks, every base table filled): the full rebuild
// after an import (kinds 18-21, then 18-22 consolidated, one transaction;
// target under 3 s) and the dividend table's read with its meeting lookups
// (target under 300 ms), and the sort of the revenue table's 1,808 rows on a
// numeric column (target under 5 ms); one financial screening pass: the
// FINHEALTH query with three conditions, a quote condition over every
// stock's row and the ranking by a quote and a FINHEALTH column (target
// under 200 ms); the home page buffer's load of one stock, every table the
// page reads (target under 20 ms, so that PGDN through a list never lags);
// and the import of one day's statement files, the way the download applies
// them before that rebuild: every stock's month of revenue (with its
// consolidated twin) and quarter of income (no issue set a target here; the
// rebuild's 3 s is the yardstick).
#include "decode/OldKindCount.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "foundation/CppSQLite3Table.h"
#include "fundamentals/BasTableData.h"
#include "fundamentals/BasicImport.h"
#include "fundamentals/BasicSql.h"
#include "fundamentals/BrieflyResultSql.h"
#include "markets/stock/StockNameDirectoryView.h"
#include "decode/NameTableRecords.h"
#include "platform/WinPath.h"
#include "quoteserver/MarketData.h"
#include "screens/fundamentals/FinSelfData.h"
#include "screens/fundamentals/HomePageBuffer.h"

#include "support/FakeHub.h"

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

// The day after the database's date mark, as the download brings it: the
// first round inserts the new month and quarter, the later ones replace the
// same keys (a line applied twice leaves one row). Registered last: it
// raises the date mark the readers above do not look at.
void BM_DayStatementImport(benchmark::State& state) {
    if (rRoot().m_iStocks == 0) return state.SkipWithError("no universe");
    int iMark = 0;
    {
        C_BAS_SQL db;
        if (!db.bGetMaxDate(iMark) || iMark <= 0) return state.SkipWithError("no date mark");
    }
    const int iDay = iMark + 1;
    const std::string sDate = sBasDateText(iDay);
    const int iYear = std::stoi(sDate.substr(0, 4)), iMonth = std::stoi(sDate.substr(4, 2));
    const std::string sYm = std::to_string(iYear * 100 + iMonth);
    const std::string sYq = std::to_string(iYear * 10 + (iMonth + 2) / 3);
    const char* const pszSold = " (type,id,ym,kind,SALES,ACC_SALES,ACC_SALES_FIS,EXPENSE,ACC_EXPENSE) VALUES ";
    const std::string sCompanies;  // no company changes that day
    std::string sSql, sTwins;
    int iLines = 0;
    const C_StockNameTable* pTable = pGetStockNameTable();
    for (int iKind = 0; iKind <= 1; ++iKind)
        for (int iRow = 0; iRow < iGetOldKindCount(iKind); ++iRow) {
            const T_StockNameRecord* p = pTable->pGetRecordByKindRow(iKind, iRow);
            if (!p) continue;
            char szCode[8] = {};
            std::memcpy(szCode, reinterpret_cast<const char*>(p) + offsetof(T_StockNameRecord, szCode), 7);
            const std::string sId = "'" + std::string(szCode) + "'";
            const std::string sType = std::to_string(iKind);
            const std::string sSold = "(" + sType + "," + sId + "," + sYm + ",0," + std::to_string(1000 + iRow) +
                                      ",12000,12000,300,3600)\r\n";
            const std::string sIncome = "(" + sType + "," + sId + "," + sYq + ",1,2,3,4,5,6,7,8,9,10,11)\r\n";
            sSql += std::string("INSERT INTO FIN_SOLD") + pszSold + sSold;
            sSql += "INSERT INTO INCOME_STAT (a) VALUES " + sIncome;
            sTwins += std::string("INSERT INTO FIN_SOLD_CNSOD") + pszSold + sSold;
            iLines += 3;
        }
    const auto vWriteDayFile = [&sDate](const char* pszExt, const std::string& sBytes) {
        std::ofstream(N_Platform::sNativePath(sDate + pszExt), std::ios::binary) << sBytes;
    };
    vWriteDayFile(".SQ3", sCompanies);
    vWriteDayFile(".SQL", sSql);
    vWriteDayFile(".SQ2", sTwins);
    int16_t iResult = 0;
    for (auto _ : state) benchmark::DoNotOptimize(iResult = C_BAS_SQL::bImportSqlFiles(iDay, ""));
    if (iResult != 1) {
        std::ifstream f(N_Platform::sNativePath("BAS_ERR.TXT"));
        std::string sLine;
        std::getline(f, sLine);
        return state.SkipWithError(("the day was not applied: " + sLine).c_str());
    }
    state.counters["lines"] = iLines;
}
BENCHMARK(BM_DayStatementImport)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
