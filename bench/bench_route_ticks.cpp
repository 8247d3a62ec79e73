// The futures tick intake: tick-queue entries of a packet through the
// store's intake into its tick manager (a list a reader holds open) and
// the hub notices, as every futures trade goes; ticks per second.
#include "support/MisPacketBuilder.h"
#include "BenchDataRoot.h"

#include "foundation/Channel.h"
#include "markets/futures/RouteIndexKernel.h"
#include "markets/futures/RouteIndexKernelEntity.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using N_ApKernel::N_Kernel::C_RouteIndexKernel;
using N_ApKernel::N_Kernel::C_RouteIndexKernelEntity;
using N_MisTest::P;

// Prepares a futures store with three packets, then times batches of notices pushed straight onto
// its tick queue and followed by one more packet through bPacketHandler. The hub listener is
// opened before the loop and emptied in every pass, so messages do not pile up from one pass to
// the next. The store lives in an inner scope and is gone before the temporary folder's object.
constexpr uint32_t kMarch = 0x63 | 0x94u << 24;

void BM_RouteIndexTickIntake(benchmark::State& state) {
    C_BenchDataRoot root("/tmp/tq-bench-riticks-XXXXXX");
    if (!root.bOk()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    {
        C_RouteIndexKernel k(1, 2);
        k.bInitial("CUR_FU.DAT", ".\\TICK");
        C_RouteIndexKernelEntity* e = k.pGetEntity();
        auto vPacket = [e](const std::vector<uint8_t>& v) { e->bPacketHandler(v.data(), static_cast<int32_t>(v.size())); };
        // The closing 3 and 16 recur in the tick key and in each notice's trade month and day;
        // keep them in step.
        vPacket(P(2319, kMarch).d(0).d(0).d(30000).d(0).d(0).d(16800).b(3).b(12).w(0).b(3).b(16).v);
        vPacket(P(322, kMarch).b(0x08).b(0).b(0).b(0).b(0).z("TX").z("台指").v);
        vPacket(P(422, kMarch).z("TXFC6").v);
        N_System::N_Channel::C_Channel hub;
        hub.iOpenListener("TFEKernelToDIRode(Tick)");
        // The bytes of kMarch, lowest first: 0x94000063 becomes 63 00 00 94.
        const uint8_t abyMarch[4] = {0x63, 0, 0, 0x94};
        const auto tKey = C_RouteIndexKernelEntity::tTickKey(abyMarch, 3, 16);
        k.pGetTickManager()->pAcquireTicks(tKey);
        k.pGetTickManager()->vReleaseTicks(tKey);
        const std::vector<uint8_t> vOther = P(9999, kMarch).v;
        const int iBatch = static_cast<int>(state.range(0));
        uint32_t dwNumber = 0;
        for (auto _ : state) {
            std::vector<T_MisTickNotice>* q = e->pCurStatus()->pTickQueue();
            for (int i = 0; i < iBatch; ++i) {
                T_MisTickNotice n{};
                n.iPrice = 17000 + (i & 15);
                n.iVolume = 1;
                n.iTime = 60000 + i;
                n.dwKey = kMarch;
                n.byTradeMonth = 3;
                n.byTradeDay = 16;
                // dwNumber runs on across passes, so with a batch of 64 the second pass starts at
                // 64; the stored number returns to 0 after 59999.
                n.dwSequence = dwNumber++ % 60000;
                n.byFlags = 0x80;
                q->push_back(n);
            }
            // The notices are already queued when this packet, which has no fields appended, is
            // handled.
            vPacket(vOther);
            while (hub.bHasMessage()) hub.vPopFront();
        }
        state.SetItemsProcessed(state.iterations() * iBatch);
        hub.vClose();
    }
}
BENCHMARK(BM_RouteIndexTickIntake)->Arg(1)->Arg(64);

}  // namespace
