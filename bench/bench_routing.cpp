// Routing throughput: packets per second through the distributor to the
// kernel channels' listeners, for a mix of the common packet types.
#include "feed/PacketChannels.h"
#include "feed/PacketDistributer.h"
#include "foundation/Channel.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

void BM_DistributePacket(benchmark::State& state) {
    C_PacketChannels channels;
    C_PacketDistributer distributer(channels);
    std::vector<std::unique_ptr<N_System::N_Channel::C_Channel>> listeners;
    for (const char* psz : C_PacketChannels::kNames) {
        listeners.push_back(std::make_unique<N_System::N_Channel::C_Channel>());
        listeners.back()->iOpenListener(psz);
    }
    std::vector<std::vector<uint8_t>> packets = {
        {'A', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},  // default channel
        {'O', 1, 2, 3, 4, 5, 6, 7, 8, 9},                           // OTC
        {'|', 0x01, 0x02, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10},           // options, then futures
        {'P', 1, 2, 0, 9, 9, 9, 9},                                 // default by sub-code
        {'E', 1, 2, 3},                                             // legacy only
    };
    size_t i = 0;
    // The session's pump wakes the kernels once per group of 32 packets.
    std::optional<N_System::N_Channel::C_TrafficBatch> batch;
    batch.emplace();
    for (auto _ : state) {
        const auto& p = packets[i++ % packets.size()];
        distributer.vDistributePacket(p.data(), int(p.size()));
        if ((i & 31) == 0) {
            batch.reset();
            batch.emplace();
        }
        // Drain so queues stay short, as the kernels do.
        if ((i & 255) == 0)
            for (auto& l : listeners) N_System::N_Channel::iDrainChannel(*l, 1 << 20, [](const unsigned char*, int) {});
    }
    batch.reset();
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_DistributePacket);

}  // namespace
