// The index kernel's road of the dynamic index records: the test server's
// index records (the day so far, index ticks, order and trade statistics)
// through the pump of "Channel#5F3" into the store, the hub's key notices
// and the tick stores, one routine pass per batch.
#include "foundation/Channel.h"
#include "markets/index/IDXKernel.h"
#include "markets/index/IDXKernelEntity.h"
#include "platform/WinPath.h"
#include "quoteserver/MarketData.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace N_ApKernel::N_Kernel;
using N_QuoteServer::T_Packet;

namespace {

void BM_IndexRecordsThroughThePump(benchmark::State& state) {
    const auto root = std::filesystem::temp_directory_path() / ("twquote-bench-idxk-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    N_Platform::vSetDataRoot(root.string());
    N_QuoteServer::C_MarketData market(7, N_QuoteServer::E_Universe::kFull, 0);
    std::ofstream(root / "SKINDIDX.XML", std::ios::binary) << market.sKindXml();
    // A batch of the records as the router hands them over (without '!').
    std::vector<T_Packet> vBatch;
    while (vBatch.size() < 2000) {
        const T_Packet v = market.oNext();
        if (v[0] == '!') vBatch.emplace_back(v.begin() + 1, v.end());
    }
    {
        auto pKernel = std::make_unique<C_IDXKernel>();
        pKernel->pGetEntity()->bInitial("讀寫");
        N_System::N_Channel::C_Channel oIn, oNotices;
        oIn.iOpenBroadcaster("Channel#5F3");
        oNotices.iOpenListener("IDXKernelToDIRode");
        for (auto _ : state) {
            for (const T_Packet& v : vBatch) oIn.iSend(v.data(), static_cast<int>(v.size()));
            // A pass takes about 500 tick records: enough passes for the batch.
            for (int i = 0; i < 5; ++i) pKernel->pGetEntity()->vRoutine();
            while (oNotices.bHasMessage()) oNotices.vPopFront();
        }
        state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(vBatch.size()));
    }
    N_Platform::vSetDataRoot(".");
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_IndexRecordsThroughThePump)->Unit(benchmark::kMillisecond);

}  // namespace
