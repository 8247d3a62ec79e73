// The depository holdings table of the whole simulated market (about 1,800
// listed and OTC stocks, 100 weekly records each in GHR\<code>.GHR):
// computing both markets' rows from the ring files and writing their result
// files (< 1 s on one core), and reading the result files back with the
// 10 ms yield per record taken away (the yield itself bounds the real read).
#include "BenchDataRoot.h"
#include "decode/OldKindCount.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "display/InputQueue.h"
#include "history/RingFile.h"
#include "markets/stock/StockNameDirectoryView.h"
#include "quoteserver/BrokerStores.h"
#include "quoteserver/HistoryMaker.h"
#include "quoteserver/InstitutionalHistory.h"
#include "quoteserver/Universe.h"
#include "quoteserver/MarginHistory.h"
#include "screens/statistics/TableFile.h"
#include "screens/statistics/TableChoose.h"
#include "screens/statistics/TableFileOI.h"
#include "screens/statistics/TableJP.h"
#include "screens/statistics/TableOIViews.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

// Builds simulated market files in a temporary data root and times the table classes that turn
// them into rows for kinds 0 and 1. A builder writes the files and installs the name table and
// kind counts, which are global and size the row arrays, so it must run before any table is
// computed. This host, whose vSleep returns at once, is installed globally meanwhile. The
// file-based runs end by clearing the host and freeing the name tables. The sort run needs none of
// this and works on rows made in memory.
class C_NoWaitHost : public I_InputHost {
public:
    int iCurrentScreenIndex() override { return 0; }
    void vFlushScreen() override {}
    void vFlushScreenLocked() override {}
    void vSleep(uint32_t) override {}
};

// All zeros means that the set-up failed; callers test iStocks for that. iStart and iEnd bound the
// range given to iGetResults.
struct T_Market {
    int32_t iStart = 0, iEnd = 0;
    int iStocks = 0;
};

// The ring files and the name table of the full universe, once per run.
T_Market tMakeMarket() {
    T_Market t;
    const N_QuoteServer::C_Universe u(N_QuoteServer::E_Universe::kFull, 1, 0);
    const N_QuoteServer::C_HistoryMaker maker(u, 1, N_QuoteServer::C_HistoryMaker::iDayOf(2024, 1, 8), 520, 0);
    C_FILE_GHR ghr;
    for (size_t i = 0; i < u.vStocks().size(); ++i) {
        const N_QuoteServer::T_UniverseStock& s = u.vStocks()[i];
        // Only listed and OTC stocks get a ring file.
        if (s.byMarket != N_QuoteServer::kMarketListed && s.byMarket != N_QuoteServer::kMarketOtc) continue;
        const std::vector<uint8_t> v = N_QuoteServer::vGhrRecords(1, s, maker.tStock(static_cast<int>(i)).vDays, 500);
        const int n = static_cast<int>(v.size() / sizeof(T_GHRRecord));
        // A stock counts only when all its n records were written; one without records gets no
        // file.
        if (n > 0 && ghr.iWriteFile(s.sCode.c_str(), n, v.data()) == n) ++t.iStocks;
    }
    const std::vector<uint8_t> a = u.vNameTable();
    auto p = std::make_unique<C_StockNameTable>();
    // On failure the unique_ptr frees the table and the zeroed result tells the caller to skip.
    if (!p->bLoadImage(a.data(), int64_t(a.size()), 8)) return T_Market{};
    // Kinds 0 to 7 have a count slot to fill. The benchmarks read the counts of kinds 0 and 1 back
    // to size their row vectors, so this has to come before them.
    for (const T_KindRange& k : p->aKinds())
        if (k.iKind >= 0 && k.iKind <= 7) vSetOldKindCount(k.iKind, k.iCount);
    // Ownership leaves p here; the benchmarks call vFreeNameTables when they are done.
    vInstallStockNameTable(p.release());
    N_ApKernel::N_Kernel::vInstallStockNameDirectory();
    int iFirst = 0, iLast = 0;
    // The ring of 2330 supplies the key range for the whole market, so the set-up fails if that
    // one file cannot be read.
    if (!ghr.bGetLastKeys("2330", iFirst, iLast)) return T_Market{};
    // Leaves out the oldest part of the ring: a first key of 1000 gives a start of 1200.
    t.iStart = iFirst + 200;
    t.iEnd = iLast;
    return t;
}

// Deletes everything in the GHR folder except the rings, so the next pass has to compute its rows
// again. If the folder cannot be opened, the error code form yields an empty range and nothing is
// removed.
void vRemoveResultFiles() {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(N_Platform::sNativePath("GHR"), ec))
        if (e.path().extension() != ".GHR") std::filesystem::remove(e.path(), ec);
}

void BM_ComputeWholeMarketDepositoryTable(benchmark::State& state) {
    C_BenchDataRoot root("/tmp/tq_bench_stat_XXXXXX");
    C_NoWaitHost host;
    vSetInputHost(&host);
    const T_Market m = tMakeMarket();
    // SkipWithError does not return. The loop over state then runs no iteration, and control still
    // reaches the clean-up of the host and name tables below.
    if (m.iStocks == 0) state.SkipWithError("no market");
    int iRows = 0;
    for (auto _ : state) {
        // Removing the previous pass's result files is not part of the work measured, but without
        // it later passes could read those files back.
        state.PauseTiming();
        vRemoveResultFiles();
        state.ResumeTiming();
        // Reset in each pass, so the counter shows the rows of one pass over both markets and not
        // a sum over iterations.
        iRows = 0;
        for (int iKind : {0, 1}) {
            std::vector<T_GhrTableRecord> v(static_cast<size_t>(iGetOldKindCount(iKind)));
            T_ResultArray a = T_ResultArray::tOf(v);
            C_TABLE_FILE_GHR t(iKind);
            iRows += t.iGetResults(m.iStart, m.iEnd, a);
        }
        benchmark::DoNotOptimize(iRows);
    }
    state.counters["stocks"] = iRows;
    // host is a local object, so the global pointer to it must be dropped before the function
    // ends.
    vSetInputHost(nullptr);
    vFreeNameTables();
}
BENCHMARK(BM_ComputeWholeMarketDepositoryTable)->Unit(benchmark::kMillisecond);

void BM_ReadBackWholeMarketResultFiles(benchmark::State& state) {
    C_BenchDataRoot root("/tmp/tq_bench_stat_XXXXXX");
    C_NoWaitHost host;
    vSetInputHost(&host);
    const T_Market m = tMakeMarket();
    if (m.iStocks == 0) state.SkipWithError("no market");
    std::vector<T_GhrTableRecord> av[2];
    // This untimed pass computes the rows and leaves the result files that the timed loop reads.
    for (int iKind : {0, 1}) {
        av[iKind].resize(static_cast<size_t>(iGetOldKindCount(iKind)));
        T_ResultArray a = T_ResultArray::tOf(av[iKind]);
        C_TABLE_FILE_GHR(iKind).iGetResults(m.iStart, m.iEnd, a);
    }
    int iRows = 0;
    // Makes the same iGetResults calls as the pass above, but nothing removes the result files in
    // between. The row vectors are reused, so their allocation is not timed.
    for (auto _ : state) {
        iRows = 0;
        for (int iKind : {0, 1}) {
            T_ResultArray a = T_ResultArray::tOf(av[iKind]);
            C_TABLE_FILE_GHR t(iKind);
            iRows += t.iGetResults(m.iStart, m.iEnd, a);
        }
        benchmark::DoNotOptimize(iRows);
    }
    state.counters["stocks"] = iRows;
    vSetInputHost(nullptr);
    vFreeNameTables();
}
BENCHMARK(BM_ReadBackWholeMarketResultFiles)->Unit(benchmark::kMillisecond);

// The margin rings (60 days each) and the lending store of the whole
// market, once per run: the first and last day of the newest 20 days.
struct T_MarginMarket {
    int32_t iStart = 0, iEnd = 0;
    int iFiles = 0;
};

// Writes the margin files for the full universe, picks the newest 20 trading days as the range and
// installs the name table as tMakeMarket does. Each failure returns a fresh zeroed struct, not t,
// whose iFiles may already hold a count that callers would take for success.
T_MarginMarket tMakeMarginMarket() {
    T_MarginMarket t;
    const N_QuoteServer::C_Universe u(N_QuoteServer::E_Universe::kFull, 1, 0);
    const N_QuoteServer::C_HistoryMaker maker(u, 1, N_QuoteServer::C_HistoryMaker::iDayOf(2024, 1, 8), 520, 0);
    const N_QuoteServer::C_MarginHistory margin(u, 1, maker.vTradingDays(), 60);
    if (!margin.bWriteAll(t.iFiles, [](const std::string&) {})) return T_MarginMarket{};
    const std::vector<int>& vDays = maker.vTradingDays();
    // Also protects the index below, where size() - 20 would wrap around on a shorter list.
    if (vDays.size() < 20) return T_MarginMarket{};
    // With 520 days this is entry 500, so the range 500 to 519 holds 20 days, both ends included.
    t.iStart = vDays[vDays.size() - 20];
    t.iEnd = vDays.back();
    const std::vector<uint8_t> a = u.vNameTable();
    auto p = std::make_unique<C_StockNameTable>();
    if (!p->bLoadImage(a.data(), int64_t(a.size()), 8)) return T_MarginMarket{};
    for (const T_KindRange& k : p->aKinds())
        if (k.iKind >= 0 && k.iKind <= 7) vSetOldKindCount(k.iKind, k.iCount);
    vInstallStockNameTable(p.release());
    N_ApKernel::N_Kernel::vInstallStockNameDirectory();
    return t;
}

// Names the two result extensions to delete instead of the one to keep, so all other files in the
// YLOAN folder survive.
void vRemoveMarginResultFiles() {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(N_Platform::sNativePath("YLOAN"), ec))
        if (e.path().extension() == ".OIC" || e.path().extension() == ".OIT") std::filesystem::remove(e.path(), ec);
}

// Both markets' margin rows from the rings and the lending store, and their
// result files written (< 1 s on one core).
void BM_ComputeWholeMarketMarginTable(benchmark::State& state) {
    C_BenchDataRoot root("/tmp/tq_bench_margin_XXXXXX");
    C_NoWaitHost host;
    vSetInputHost(&host);
    const T_MarginMarket m = tMakeMarginMarket();
    if (m.iFiles == 0) state.SkipWithError("no market");
    int iRows = 0;
    for (auto _ : state) {
        // Each timed pass starts without result files; deleting them is not timed.
        state.PauseTiming();
        vRemoveMarginResultFiles();
        state.ResumeTiming();
        iRows = 0;
        for (int iKind : {0, 1}) {
            std::vector<T_OIRow> v(static_cast<size_t>(iGetOldKindCount(iKind)));
            T_ResultArray a = T_ResultArray::tOf(v);
            C_TABLE_FILE_OI t(iKind);
            iRows += t.iGetResults(m.iStart, m.iEnd, a);
        }
        benchmark::DoNotOptimize(iRows);
    }
    state.counters["stocks"] = iRows;
    vSetInputHost(nullptr);
    vFreeNameTables();
}
BENCHMARK(BM_ComputeWholeMarketMarginTable)->Unit(benchmark::kMillisecond);

// One re-sort of 1,800 margin rows by a column (< 5 ms): a count, a ratio, the marks.
void BM_SortMarginRows(benchmark::State& state) {
    // Picked by the benchmark argument, so the DenseRange(0, 2) of the registration must match the
    // entries here.
    static const char* const kColumns[] = {"資增", "當沖率", "狀態"};
    const char* pszColumn = kColumns[state.range(0)];
    std::vector<T_OIRow> v(1800);
    // A fixed start value gives the same rows in every run, which keeps timings comparable.
    uint32_t x = 12345;
    // Unsigned arithmetic wraps modulo 2^32, which this generator relies on.
    auto next = [&x] { return x = x * 1103515245u + 12345u; };
    for (T_OIRow& r : v) {
        r.dwMoneyRemain = next() % 100000;
        r.dwMoneyBefore = next() % 100000;
        r.lDayTradeVolume = static_cast<int32_t>(next() % 50000);
        T_OIRow::vPut(r.abDayTrade, next() % 20000);
        const char* const kMarks[] = {"       ", " $ O   ", "X      ", "@      "};
        // Copies the seven characters without the terminator. Modulo 4 the generator moves on by
        // one per call, and a row makes five calls, so the marks come in the order 2, 3, 0, 1.
        // Each mark fills 450 of the 1,800 rows, and sorting by it meets many ties.
        std::memcpy(r.acMark, kMarks[next() % 4], 7);
    }
    N_TableOI::C_TableTotal view;
    // The count is passed as 16 bits, so the row number must stay at or below 32767.
    view.vSetData(v.data(), static_cast<int16_t>(v.size()), 0);
    for (auto _ : state) {
        view.vSortByColumn(pszColumn);
        benchmark::DoNotOptimize(view.m_tData.m_vSortIndex.data());
    }
}
BENCHMARK(BM_SortMarginRows)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// The three institutional investors table of the whole market: the JP files
// (60 days each) and the day histories mkhistory writes, both markets'
// sums and change rates over the 60 days into their result files (< 1 s).
void BM_ComputeWholeMarketInstitutionalTable(benchmark::State& state) {
    C_BenchDataRoot root("/tmp/tq_bench_stat_XXXXXX");
    C_NoWaitHost host;
    vSetInputHost(&host);
    const N_QuoteServer::C_Universe u(N_QuoteServer::E_Universe::kFull, 1, 0);
    const N_QuoteServer::C_HistoryMaker maker(u, 1, N_QuoteServer::C_HistoryMaker::iDayOf(2024, 1, 8), 60, 0);
    N_QuoteServer::C_HistoryMaker::T_Counts tCounts;
    int iFiles = 0;
    auto fnError = [](const std::string&) {};
    // The institutional files are written only if the day histories succeeded, as || stops at the
    // first failure.
    if (!maker.bWriteAll(tCounts, fnError) ||
        !N_QuoteServer::C_InstitutionalHistory(u, 1, maker.vTradingDays(), 60).bWriteAll(iFiles, fnError))
        state.SkipWithError("no history");
    const std::vector<uint8_t> a = u.vNameTable();
    auto p = std::make_unique<C_StockNameTable>();
    if (!p->bLoadImage(a.data(), int64_t(a.size()), 8)) state.SkipWithError("no name table");
    for (const T_KindRange& k : p->aKinds())
        if (k.iKind >= 0 && k.iKind <= 7) vSetOldKindCount(k.iKind, k.iCount);
    vInstallStockNameTable(p.release());
    N_ApKernel::N_Kernel::vInstallStockNameDirectory();
    const std::vector<int>& vDays = maker.vTradingDays();
    // front and back are undefined on an empty vector, and this line is reached even after the
    // skip above.
    const int32_t iStart = vDays.empty() ? 0 : vDays.front(), iEnd = vDays.empty() ? 0 : vDays.back();
    int iRows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::error_code ec;
        // Keeps the .JP input files and drops the rest, so the sums are worked out afresh in each
        // pass.
        for (const auto& e : std::filesystem::directory_iterator(N_Platform::sNativePath("JP"), ec))
            if (e.path().extension() != ".JP") std::filesystem::remove(e.path(), ec);
        state.ResumeTiming();
        iRows = 0;
        for (int iKind : {0, 1}) {
            std::vector<T_JpTableRecord> v(static_cast<size_t>(iGetOldKindCount(iKind)));
            T_ResultArray t = T_ResultArray::tOf(v);
            iRows += C_TABLE_FILE_JP(iKind).iGetResults(iStart, iEnd, t);
        }
        benchmark::DoNotOptimize(iRows);
    }
    state.counters["stocks"] = iRows;
    state.counters["files"] = iFiles;
    vSetInputHost(nullptr);
    vFreeNameTables();
}
BENCHMARK(BM_ComputeWholeMarketInstitutionalTable)->Unit(benchmark::kMillisecond);

// The chip ranking of the whole market over its newest 60 trading days:
// every stock's institutional file, margin ring and day history read and
// scored, both markets (< 1 s on one core). The files once per run.
void BM_ComputeWholeMarketChipRanking(benchmark::State& state) {
    C_BenchDataRoot root("/tmp/tq_bench_chip_XXXXXX");
    C_NoWaitHost host;
    vSetInputHost(&host);
    // Also installs the name table and the kind counts, so they are not set up again here.
    const T_MarginMarket m = tMakeMarginMarket();
    const N_QuoteServer::C_Universe u(N_QuoteServer::E_Universe::kFull, 1, 0);
    // Must keep the arguments used in tMakeMarginMarket: the range starts at a day from this maker
    // and ends at m.iEnd, which came from the other one.
    const N_QuoteServer::C_HistoryMaker maker(u, 1, N_QuoteServer::C_HistoryMaker::iDayOf(2024, 1, 8), 520, 0);
    N_QuoteServer::C_HistoryMaker::T_Counts tCounts;
    int iJpFiles = 0;
    const bool bFiles = maker.bWriteAll(tCounts, [](const std::string&) {}) &&
                        N_QuoteServer::C_InstitutionalHistory(u, 1, maker.vTradingDays()).bWriteAll(iJpFiles, [](const std::string&) {});
    const std::vector<int>& vDays = maker.vTradingDays();
    if (m.iFiles == 0 || !bFiles || iJpFiles == 0 || vDays.size() < 60) state.SkipWithError("no market");
    // The size is tested again because the skip above does not return. With 520 days the start is
    // entry 460, which leaves 60 days.
    const int32_t iStart = vDays.size() >= 60 ? vDays[vDays.size() - 60] : 0;
    int iRows = 0;
    for (auto _ : state) {
        iRows = 0;
        for (int iKind : {0, 1}) {
            std::vector<T_ChooseTableRecord> v(static_cast<size_t>(iGetOldKindCount(iKind)));
            T_ResultArray a = T_ResultArray::tOf(v);
            C_TABLE_FILE_CHOOSE t(iKind);
            // Calls iComputeRange, not iGetResults as the other tables do, and removes no files
            // between passes.
            iRows += t.iComputeRange(iStart, m.iEnd, a);
        }
        benchmark::DoNotOptimize(iRows);
    }
    state.counters["stocks"] = iRows;
    vSetInputHost(nullptr);
    vFreeNameTables();
}
BENCHMARK(BM_ComputeWholeMarketChipRanking)->Unit(benchmark::kMillisecond);

}  // namespace
