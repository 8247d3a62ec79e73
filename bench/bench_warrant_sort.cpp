// The warrant comprehensive quote's automatic re-sort: 1,000 warrant rows
// of the full simulated market (their day played through the warrant
// kernel) sorted again by total volume and by trade price, as the screen
// does at every re-sort time.
#include "BenchDataRoot.h"

#include "decode/StockNameLookup.h"
#include "kernel/ApKernel.h"
#include "kernel/KernelLookup.h"
#include "markets/stock/KernelStockC.h"
#include "markets/stock/StockKernelCEntity.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"
#include "quoteserver/MarketData.h"
#include "screens/derivatives/SubsMixQuoData.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <vector>

namespace {

using N_QuoteServer::C_MarketData;
using N_QuoteServer::T_Packet;

// Opens the inherited m_vKernels list to the benchmark. It stores a bare pointer, so whoever adds
// a kernel keeps ownership and must keep it alive as long as the manager uses it.
class C_OneKernelManager : public N_ApKernel::C_ApKernel {
public:
    void vAdd(N_ApKernel::C_Kernel* p) { m_vKernels.push_back(p); }
};

void BM_WarrantAutoSort(benchmark::State& state) {
    C_BenchDataRoot root("/tmp/tq-bench-warrant-sort-XXXXXX");
    C_MarketData market{7, N_QuoteServer::E_Universe::kFull, 5000};
    const std::vector<uint8_t> vNames = market.vNameTable();
    // The stream is a temporary that closes at the end of this statement, so the file is
    // completely written before bLoadStockNameTable reads it.
    std::ofstream(N_Platform::sDataRoot() + "/XNAME8.STK", std::ios::binary)
        .write(reinterpret_cast<const char*>(vNames.data()), std::streamsize(vNames.size()));
    // The row loop below indexes warrants 0 to 999 without a further check, so a smaller market
    // has to stop here.
    if (!bLoadStockNameTable("XNAME8.STK") || market.vWarrants().size() < 1000) {
        state.SkipWithError("no 1,000 warrants in the name table");
        return;
    }
    auto pKernel = std::make_unique<N_ApKernel::N_Kernel::C_KernelStockC>();
    pKernel->pGetEntity()->bInitial("其他");
    for (const T_Packet& v : market.vSnapshot())
        if (v[0] == 'S') pKernel->vProcessPacket(v.data(), int(v.size()));
    // n grows only when a packet starts with 'S', so the kernel gets 20,000 warrant packets
    // however many others the stream mixes in.
    for (int n = 0; n < 20000;) {
        const T_Packet v = market.oNext();
        if (v[0] == 'S') pKernel->vProcessPacket(v.data(), int(v.size())), ++n;
    }
    C_OneKernelManager manager;
    manager.vAdd(pKernel.get());
    // Set before the data object is made and cleared only after the inner block has destroyed it,
    // so the global lookup stays in place for its whole life.
    N_ApKernel::vSetLookupManager(&manager);
    {
        std::vector<T_StockInfoKeys> vKeys;
        for (size_t i = 0; i < 1000; ++i) {
            T_StockInfoKeys k;
            vSetCommodityKey(k, 2, market.vWarrants()[i].wCode);
            vKeys.push_back(k);
        }
        N_SUBS_MixQuo::C_SubsQuoData data;
        // Loading can go on after this call returns, so the loop below polls each millisecond
        // until it ends. That keeps the load out of the timing and lets the row count be checked.
        data.vLoadKeys(vKeys);
        while (data.bInitRunning()) N_Platform::vSleep(1);
        if (data.iGetRowCount() != 1000) {
            state.SkipWithError("the 1,000 rows were not loaded");
        } else {
            // Switching between the two columns makes each sort start from the order left by the
            // other. Sorting by one column alone would soon time rows that are already in order.
            bool bVolume = true;
            for (auto _ : state) {
                benchmark::DoNotOptimize(data.bSortByColumn(bVolume ? "總量" : "成交"));
                bVolume = !bVolume;
            }
            state.SetItemsProcessed(state.iterations() * 1000);
        }
    }
    N_ApKernel::vSetLookupManager(nullptr);
    vFreeNameTables();
}
BENCHMARK(BM_WarrantAutoSort)->Unit(benchmark::kMicrosecond);

}  // namespace
