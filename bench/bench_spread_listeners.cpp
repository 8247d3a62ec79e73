// Both listeners of "RIKernelPacket": the futures store and the spread
// kernel "價差" each take their own copy of every '|' packet; a stream of
// TAIEX-futures trades and spread trades through both routines, packets
// per second.
#include "support/MisPacketBuilder.h"
#include "BenchDataRoot.h"

#include "foundation/Channel.h"
#include "markets/futures/PriceDifferenceKernel.h"
#include "markets/futures/RouteIndexKernel.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using N_ApKernel::N_Kernel::C_PriceDifferenceKernel;
using N_ApKernel::N_Kernel::C_RouteIndexKernel;
using N_MisTest::P;

// Times two kernels as they work off the same packet stream from one broadcaster. Set-up packets
// for both keys go out and are handled first; each timed iteration then sends a batch and calls
// both vRoutine methods until neither queue holds anything. The kernels must exist before the
// first send, and the sequence number runs on across iterations.
constexpr uint32_t kMarch = 0x63 | 0x94u << 24;
constexpr uint32_t kSpread = 0x63 | 0x96u << 24;
// Added to the spread prices sent here: a price of 10 goes out as 100000010.
constexpr int32_t kOffset = 100000000;

void BM_SpreadAndStoreListeners(benchmark::State& state) {
    C_BenchDataRoot root("/tmp/tq-bench-spread-XXXXXX");
    if (!root.bOk()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    {
        // The inner block destroys the channel and both kernels before root, whose folder they
        // were started in.
        C_RouteIndexKernel store(1, 2);
        store.bInitial("CUR_FU.DAT", ".\\TICK");
        C_PriceDifferenceKernel spread("讀寫", "讀寫");
        spread.bInitial("CUR_PD.DAT", ".\\TICK");
        N_System::N_Channel::C_Channel send;
        send.iOpenBroadcaster("RIKernelPacket");
        auto vSend = [&send](const std::vector<uint8_t>& v) { send.iSend(v.data(), static_cast<int>(v.size())); };
        for (uint32_t k : {kMarch, kSpread}) {
            vSend(P(2319, k).d(0).d(0).d(30000).d(0).d(0).d(0).b(3).b(12).w(0).b(3).b(16).v);
            vSend(P(322, k).b(0x08).b(0).b(0).b(0).b(0).z("TX").z("台指").v);
            vSend(P(422, k).z("TXFC6").v);
        }
        store.vRoutine();
        spread.vRoutine();
        const int iBatch = static_cast<int>(state.range(0));
        int32_t iSequence = 0;
        for (auto _ : state) {
            // A futures trade with its book, then a spread trade with its book.
            for (int i = 0; i < iBatch; ++i, ++iSequence) {
                // Stays within 60000 to 77999; sequence 18000 starts again at 60000.
                const int32_t iTime = 60000 + iSequence % 18000;
                vSend(P(2311, kMarch).d(17049).d(17048).d(17047).d(17046).d(17045).d(5).d(6).d(7).d(8).d(9).v);
                vSend(P(2319, kMarch).d(17050 + (i & 7)).d(1).d(iTime).d(iSequence + 1).d(1).d(0).d(iSequence).b(3).b(16).v);
                vSend(P(2311, kSpread).d(kOffset + 10).d(kOffset + 9).d(kOffset + 8).d(kOffset + 7).d(kOffset + 6)
                          .d(5).d(6).d(7).d(8).d(9).v);
                vSend(P(2319, kSpread).d(kOffset + 12 + (i & 3)).d(1).d(iTime).d(iSequence + 1).d(1).d(0).d(iSequence).b(3).b(16).v);
            }
            // Both queues must report empty before the iteration ends, so a batch's cost is not
            // carried into the next one.
            do {
                store.vRoutine();
                spread.vRoutine();
            } while (store.iQueueSize() > 0 || spread.iQueueSize() > 0);
        }
        // Four packets are sent per step, so Arg(16) counts 64 items an iteration. A packet counts
        // once although two kernels take it.
        state.SetItemsProcessed(state.iterations() * iBatch * 4);
        send.vClose();
    }
}
BENCHMARK(BM_SpreadAndStoreListeners)->Arg(16)->Arg(256);

}  // namespace
