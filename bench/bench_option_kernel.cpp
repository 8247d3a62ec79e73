// The options kernel: the test server's option stream (books and trades of
// its series) through the kernel's channel and a routine pass, packets per
// second; and a series read through the 59-item layout, items per second.
#include "BenchDataRoot.h"

#include "foundation/Channel.h"
#include "kernel/CurStatusStructInfo.h"
#include "kernel/Data.h"
#include "markets/futures/OptionKernel.h"
#include "quoteserver/MarketData.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using N_ApKernel::N_Kernel::C_OptionKernel;
using N_QuoteServer::C_MarketData;
using N_QuoteServer::T_Packet;

// Joins the packet source, the kernel and the sending channel for both benchmarks. Each benchmark
// creates its data root first, since the kernel is started with relative file names. bOk stays
// false when a start step fails, so callers must test it before they use k.
struct T_Setup {
    C_MarketData m{7};
    std::unique_ptr<C_OptionKernel> k;
    N_System::N_Channel::C_Channel send;
    bool bOk = false;
    T_Setup() {
        m.vSetTradeDate(2026, 3, 16);
        k = std::make_unique<C_OptionKernel>(1, 2);
        // The broadcaster is opened only once bInitial has succeeded, and no packet is sent unless
        // both worked.
        if (!k->bInitial("CUR_OPT.DAT", ".\\TICK") || send.iOpenBroadcaster("OptionKernelPacket") < 0) return;
        for (const T_Packet& v : m.vOptionSnapshot()) vSend(v);
        // Sending only puts packets on the channel; this pass lets the kernel take in the snapshot
        // before any timing starts.
        k->vRoutine();
        bOk = true;
    }
    void vSend(const T_Packet& v) { send.iSend(v.data(), static_cast<int>(v.size())); }
};

void BM_OptionStreamIntake(benchmark::State& state) {
    C_BenchDataRoot root("/tmp/tq-bench-options-XXXXXX");
    if (!root.bOk()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    T_Setup s;
    if (!s.bOk) {
        state.SkipWithError("the kernel did not start");
        return;
    }
    std::vector<T_Packet> vStream;
    // Built ahead of the loop so that making packets is not timed.
    for (int i = 0; i < 30000; ++i) vStream.push_back(s.m.oNextOptions());
    const int iBatch = static_cast<int>(state.range(0));
    size_t u = 0;
    for (auto _ : state) {
        // u carries on from one batch to the next and wraps at 30000. With batches of 64, the
        // 469th starts at index 29952, sends 48 packets and takes its last 16 from the start of
        // the stream.
        for (int i = 0; i < iBatch; ++i, u = (u + 1) % vStream.size()) s.vSend(vStream[u]);
        s.k->vRoutine();
    }
    state.SetItemsProcessed(state.iterations() * iBatch);
}
BENCHMARK(BM_OptionStreamIntake)->Arg(1)->Arg(64);

void BM_OptionLayoutRead(benchmark::State& state) {
    C_BenchDataRoot root("/tmp/tq-bench-optlayout-XXXXXX");
    if (!root.bOk()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    T_Setup s;
    // The emptiness test is what makes front() below valid.
    if (!s.bOk || s.m.rOptions().vSeries().empty()) {
        state.SkipWithError("the kernel did not start");
        return;
    }
    for (int i = 0; i < 300; ++i) s.vSend(s.m.oNextOptions());
    s.k->vRoutine();
    const auto& t = s.m.rOptions().vSeries().front();
    T_StockInfoKeys key;
    // The key takes the product in bytes 0 to 3, the strike in bytes 4 to 7 and the call/put byte
    // at 8.
    const uint32_t dw = t.dwProductKey();
    std::memcpy(key.abyKey, &dw, 4);
    std::memcpy(key.abyKey + 4, &t.iStrike, 4);
    key.abyKey[8] = t.byCallPut;
    // The record is owned here and freed at the end of the benchmark; the layout stays a plain
    // pointer and is not deleted.
    std::unique_ptr<N_ApKernel::T_Data> d(s.k->pNewCurStatusData(key));
    N_ApKernel::C_CurStatusStructInfo* pInfo = s.k->pGetCurStatusStructInfo();
    if (!d || !pInfo) {
        state.SkipWithError("no series record");
        return;
    }
    const int n = pInfo->iGetItemCount();
    int64_t llSum = 0;
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) llSum += pInfo->pGetItem(i)->iGetInt32(d.get());
        benchmark::DoNotOptimize(llSum);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_OptionLayoutRead);

}  // namespace
