// Opening a spread's tick list (the index tick list screens' rows): the
// commodity, its status handle and its tick handle made (both read the
// spread's status record in place, with no snapshot of it), the back-fill
// asked and the day's 400 ticks taken as rows.
#include "BenchDataRoot.h"
#include "BenchSpreadKernel.h"

#include "kernel/ApKernel.h"
#include "kernel/KernelLookup.h"
#include "screens/indextick/TickListScreen.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

using C_OneKernelManager = C_BenchSpreadKernel::C_OneKernelManager;

void BM_SpreadTickListBind(benchmark::State& state) {
    using N_MisTest::P;
    C_BenchDataRoot root("/tmp/tq-bench-tick-list-bind-XXXXXX");
    C_BenchSpreadKernel market;
    if (!market.bStart(state)) return;
    auto vSend = [&](const std::vector<uint8_t>& v) { market.vSend(v); };
    constexpr int32_t kOffset = C_BenchSpreadKernel::kOffset;
    const uint32_t k = 0x63u | 0x96u << 24;
    market.vOpenSpread(k, "TXS0304", "台指03/04");
    for (int i = 0; i < 400; ++i) {
        const int32_t iPrice = i % 40 - 20;
        vSend(P(2319, k).d(kOffset + iPrice).d(2).d(34200 + i).d(10 + i).d(1).d(0).d(i).b(3).b(16).v);
    }
    C_OneKernelManager manager;
    manager.vAdd(&market.rKernel());
    N_ApKernel::vSetLookupManager(&manager);
    T_StockInfoKeys key;
    std::memcpy(key.abyKey, &k, 4);
    int iRows = 0;
    for (auto _ : state) {
        C_IndexSrdTickListData d;
        benchmark::DoNotOptimize(d.bBind(key));
        iRows = d.iRowCount();
    }
    state.SetItemsProcessed(state.iterations());
    if (iRows == 0) state.SkipWithError("the list took no rows");
    N_ApKernel::vSetLookupManager(nullptr);
}
BENCHMARK(BM_SpreadTickListBind)->Unit(benchmark::kMicrosecond);

}  // namespace
