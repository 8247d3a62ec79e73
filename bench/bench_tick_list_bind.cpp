// Opening a spread's tick list (the index tick list screens' rows): the
// commodity, its status handle and its tick handle made, each with a
// snapshot of the spread's status record, the back-fill asked and the
// day's 400 ticks taken as rows.
#include "BenchDataRoot.h"

#include "support/MisPacketBuilder.h"
#include "foundation/Channel.h"
#include "kernel/ApKernel.h"
#include "kernel/KernelLookup.h"
#include "markets/futures/PriceDifferenceKernel.h"
#include "screens/indextick/TickListScreen.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

class C_OneKernelManager : public N_ApKernel::C_ApKernel {
public:
    void vAdd(N_ApKernel::C_Kernel* p) { m_vKernels.push_back(p); }
};

void BM_SpreadTickListBind(benchmark::State& state) {
    using N_MisTest::P;
    C_BenchDataRoot root("/tmp/tq-bench-tick-list-bind-XXXXXX");
    N_ApKernel::N_Kernel::C_PriceDifferenceKernel kernel("讀寫", "讀寫");
    if (!kernel.bInitial("CUR_PD.DAT", ".\\TICK")) {
        state.SkipWithError("the spread kernel did not start");
        return;
    }
    N_System::N_Channel::C_Channel send;
    send.iOpenBroadcaster("RIKernelPacket");
    auto vSend = [&](const std::vector<uint8_t>& v) {
        send.iSend(v.data(), static_cast<int>(v.size()));
        kernel.vRoutine();
    };
    constexpr int32_t kOffset = 100000000;
    const uint32_t k = 0x63u | 0x96u << 24;
    vSend(P(2319, k).d(0).d(0).d(30000).d(0).d(0).d(kOffset).b(3).b(12).w(0).b(3).b(16).v);
    vSend(P(322, k).b(0x09).b(0).b(0).b(0).b(0).z("TXS0304").z("台指03/04").v);
    for (int i = 0; i < 400; ++i) {
        const int32_t iPrice = i % 40 - 20;
        vSend(P(2319, k).d(kOffset + iPrice).d(2).d(34200 + i).d(10 + i).d(1).d(0).d(i).b(3).b(16).v);
    }
    C_OneKernelManager manager;
    manager.vAdd(&kernel);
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
    send.vClose();
}
BENCHMARK(BM_SpreadTickListBind)->Unit(benchmark::kMicrosecond);

}  // namespace
