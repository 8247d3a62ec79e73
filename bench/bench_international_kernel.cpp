// The world-index kernel's roads: the test server's '8' records of table
// 0x630 (status records and ticks) through the pump of "Channel#630" into
// the store, and the tick notices through the notice queue into the tick
// manager, one routine pass per batch.
#include "foundation/Channel.h"
#include "markets/index/InternationalKernel.h"
#include "markets/index/InternationalKernelEntity.h"
#include "platform/WinPath.h"
#include "quoteserver/MarketData.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace N_ApKernel::N_Kernel;
using N_QuoteServer::T_Packet;

namespace {

// A batch of the world-index records as the router hands them over (without '8').
std::vector<T_Packet> vBatch(int iType) {
    N_QuoteServer::C_MarketData market(7, N_QuoteServer::E_Universe::kFull, 0);
    std::vector<T_Packet> v;
    while (v.size() < 2000) {
        const T_Packet p = market.oNext();
        if (p[0] == '8' && (p[2] | p[3] << 8) == 0x630 && (iType == 0 || p[1] == iType)) v.emplace_back(p.begin() + 1, p.end());
    }
    return v;
}

template <typename Fn>
void vInRoot(const char* pszName, Fn fn) {
    const auto root = std::filesystem::temp_directory_path() / (std::string(pszName) + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    N_Platform::vSetDataRoot(root.string());
    fn();
    N_Platform::vSetDataRoot(".");
    std::filesystem::remove_all(root);
}

void BM_WorldIndexRecordsThroughTheChannel(benchmark::State& state) {
    const std::vector<T_Packet> v = vBatch(0);
    vInRoot("twquote-bench-intl-", [&] {
        auto pKernel = std::make_unique<C_InternationalKernel>();
        pKernel->pGetEntity()->bInitial("讀寫");
        N_System::N_Channel::C_Channel oIn;
        oIn.iOpenBroadcaster("Channel#630");
        for (auto _ : state) {
            for (const T_Packet& p : v) oIn.iSend(p.data(), static_cast<int>(p.size()));
            // The ticks take about 500 a pass: enough passes for the batch.
            for (int i = 0; i < 4; ++i) pKernel->vRoutine();
        }
        state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(v.size()));
    });
}
BENCHMARK(BM_WorldIndexRecordsThroughTheChannel)->Unit(benchmark::kMillisecond);

void BM_WorldIndexTickNoticesIntoTheTickManager(benchmark::State& state) {
    const std::vector<T_Packet> v = vBatch(3);
    vInRoot("twquote-bench-intlt-", [&] {
        auto pKernel = std::make_unique<C_InternationalKernel>();
        C_InternationalKernelEntity& r = *pKernel->pGetEntity();
        r.bInitial("讀寫");
        N_System::N_Channel::C_Channel oIn;
        oIn.iOpenBroadcaster("GF_國際指數_Tick_Notify");
        for (auto _ : state) {
            for (const T_Packet& p : v) oIn.iSend(p.data(), static_cast<int>(p.size()));
            for (int i = 0; i < 4; ++i) r.vProcessTickNotifyQueue();
            r.pTickManager()->vFlush();
        }
        state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(v.size()));
    });
}
BENCHMARK(BM_WorldIndexTickNoticesIntoTheTickManager)->Unit(benchmark::kMillisecond);

}  // namespace
