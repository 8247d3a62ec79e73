// The futures packet road: a stream of the test server's '|' packets
// through the word-keyed shell into the futures store (handlers, row
// re-encoding, notice lists), against a plain copy of the same bytes.
#include "decode/FutureCurStatus.h"
#include "decode/PacketShellMIS.h"
#include "quoteserver/MarketData.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

std::vector<N_QuoteServer::T_Packet> vFuturesStream() {
    N_QuoteServer::C_MarketData m(3);
    m.vSetTradeDate(2026, 3, 16);
    std::vector<N_QuoteServer::T_Packet> v;
    while (v.size() < 4096) {
        N_QuoteServer::T_Packet p = m.oNext();
        if (!p.empty() && p[0] == '|') v.push_back(std::move(p));
    }
    return v;
}

void BM_FuturesShellIntoStore(benchmark::State& state) {
    const std::vector<N_QuoteServer::T_Packet> vStream = vFuturesStream();
    L_FutureCurStatus store;
    store.InitFirst();
    store.InitTable();
    std::vector<T_MisChangeNotice> vChanges;
    std::vector<T_MisTickNotice> vTicks;
    store.vSetNoticeQueues(&vChanges, &vTicks);
    L_PacketShell_MIS shell;
    if (!shell.Init()) {
        state.SkipWithError("shell not ready");
        return;
    }
    size_t i = 0;
    int64_t llBytes = 0;
    for (auto _ : state) {
        const N_QuoteServer::T_Packet& p = vStream[i++ % vStream.size()];
        benchmark::DoNotOptimize(shell.bProcess(&store, p.data(), static_cast<int32_t>(p.size())));
        llBytes += static_cast<int64_t>(p.size());
        // The kernel empties its queues after every packet.
        vChanges.clear();
        vTicks.clear();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    state.SetBytesProcessed(llBytes);
}
BENCHMARK(BM_FuturesShellIntoStore);

// The floor: copying the same packets into a buffer.
void BM_FuturesPacketCopy(benchmark::State& state) {
    const std::vector<N_QuoteServer::T_Packet> vStream = vFuturesStream();
    uint8_t a[1100];
    size_t i = 0;
    int64_t llBytes = 0;
    for (auto _ : state) {
        const N_QuoteServer::T_Packet& p = vStream[i++ % vStream.size()];
        std::memcpy(a, p.data(), p.size());
        benchmark::DoNotOptimize(a);
        llBytes += static_cast<int64_t>(p.size());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    state.SetBytesProcessed(llBytes);
}
BENCHMARK(BM_FuturesPacketCopy);

}  // namespace
