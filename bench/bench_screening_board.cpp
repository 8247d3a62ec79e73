// One refresh of the screened-stock board's quote grid over 200 bound rows
// of a kernel in memory: every column asked once per row in grid order, as
// the grid does, and the cells that changed formatted again. A tenth of
// the rows take a new trade and volume before each refresh.
#include "support/FakeNameDirectory.h"
#include "support/FakeBoardKernel.h"
#include "screening/board/FS2QuoData.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Binds 200 in-memory stocks to one C_FS2QuoData through the installed lookup manager, then asks
// each item in m_vItems about each row and formats the cells that report a change. The manager
// goes in before the keys are loaded. On the normal path it comes off only after the inner scope
// has destroyed the data object. New trades are written with the timer paused, so only the asking
// and formatting are measured.
constexpr int kRows = 200;

void BM_BoardGridRefresh200Rows(benchmark::State& state) {
    C_FakeNameDirectory dir;
    boardtest::C_BoardKernel kernel;
    boardtest::C_BoardManager manager;
    manager.vAdd(&kernel);
    N_ApKernel::vSetLookupManager(&manager);
    std::vector<T_StockInfoKeys> vKeys;
    // Sized once and never grown, so the strings stay where they are while the c_str() pointers
    // are handed to the name directory.
    std::vector<std::string> vCodes(kRows);
    for (int i = 0; i < kRows; ++i) {
        const uint16_t wCode = static_cast<uint16_t>(1101 + i);
        vCodes[static_cast<size_t>(i)] = std::to_string(wCode);
        dir.vAdd(0, wCode, vCodes[static_cast<size_t>(i)].c_str(), "股票", 2);
        boardtest::T_BoardRec& r = kernel.m_mRecs[boardtest::tBoardKey(0, wCode)];
        r.sCode = vCodes[static_cast<size_t>(i)];
        r.sName = "股票" + r.sCode;
        // With two decimals, 5000 stands for 50.00; the limits 5500 and 4500 lie 10% either side
        // of the reference price.
        r.m = {{"小數位數", 2},   {"參考價", 5000},  {"漲停價", 5500},  {"跌停價", 4500}, {"成交價", 5000},
               {"委買價一", 4995}, {"委賣價一", 5000}, {"最高價", 5050}, {"最低價", 4950}, {"總成交量", 100},
               {"現成交量", 1},    {"內盤量", 40},    {"外盤量", 60},   {"昨收量", 90}};
        vKeys.push_back(boardtest::tBoardKey(0, wCode));
    }
    int64_t iCells = 0;
    {
        N_FS2MixQuo::C_FS2QuoData data;
        data.vLoadKeys(vKeys);
        // A grid with fewer rows would still run, but its time would not be that of 200 rows.
        if (data.iGetRowCount() != kRows) {
            state.SkipWithError("rows not bound");
            N_ApKernel::vSetLookupManager(nullptr);
            return;
        }
        int k = 0;
        N_FS2MixQuo::T_CellInfo t;
        for (auto _ : state) {
            state.PauseTiming();
            // Refresh 0 touches rows 0, 10 ... 190, refresh 1 rows 1, 11 ... 191; after ten
            // refreshes each row has traded once.
            for (int i = k % 10; i < kRows; i += 10) {
                boardtest::T_BoardRec& r = kernel.m_mRecs[vKeys[static_cast<size_t>(i)]];
                r.m["成交價"] += (k & 1) ? 5 : -5;
                r.m["總成交量"] += 1;
            }
            ++k;
            state.ResumeTiming();
            for (int i = 0; i < kRows; ++i) {
                void* p = data.pGetRow(i);
                for (auto* pItem : data.m_vItems)
                    if (pItem->bIsChanged(p, i)) {
                        // Each cell starts from an empty record, so nothing set for the previous
                        // cell carries over.
                        t = N_FS2MixQuo::T_CellInfo{};
                        pItem->vGetCellInfo(p, &t, false);
                        ++iCells;
                    }
            }
            benchmark::DoNotOptimize(t);
        }
    }
    N_ApKernel::vSetLookupManager(nullptr);
    // iCells adds up over all iterations, so this is an average; the casts keep its fraction.
    state.counters["cells_per_refresh"] = benchmark::Counter(static_cast<double>(iCells) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_BoardGridRefresh200Rows)->Unit(benchmark::kMillisecond);

}  // namespace
