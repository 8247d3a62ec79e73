// The spread tick chart (477) refreshes its four panels in every pass of
// its loop: one pass after a new tick (book, trade, totals) repaints the
// changed cells of the title, the best five, the current values and the
// order statistics, whose outer/inner ratio walks the day's 400 ticks.
#include "BenchDataRoot.h"
#include "BenchSpreadKernel.h"
#include "BenchSupport.h"

#include "display/TextOut.h"
#include "kernel/ApKernel.h"
#include "kernel/KernelLookup.h"
#include "screens/derivatives/SpreadTickPanels.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using C_OneKernelManager = C_BenchSpreadKernel::C_OneKernelManager;

// Preloads 400 ticks for one spread, binds four panels to its key and times one vDraw of each
// after every further tick. Ticks reach the panels through the kernel, which they look up by way
// of the global manager; it stays installed until the panels are destroyed. A full vRedraw comes
// before the loop, so the timed draws start from painted panels.
void BM_SpreadTickPanelsAfterATick(benchmark::State& state) {
    using N_MisTest::P;
    C_BenchDataRoot root("/tmp/tq-bench-spread-tick-XXXXXX");
    C_BenchScreen screen(state);
    if (!screen.bOpen()) return;
    bInitScreenFontSizes();
    C_BenchSpreadKernel market;
    if (!market.bStart(state)) return;
    auto vSend = [&](const std::vector<uint8_t>& v) { market.vSend(v); };
    constexpr int32_t kOffset = C_BenchSpreadKernel::kOffset;
    const uint32_t k = 0x63u | 0x96u << 24;
    market.vOpenSpread(k, "TXS0304", "台指03/04");
    int32_t iSequence = 0;
    // Sends one tick as two book packets, a trade and the totals, all derived from the shared
    // iSequence. The totals grow with it: sequence 0 sends 1, 10, 2, 8 and sequence 1 sends 2, 13,
    // 3, 10, so there are new values to paint.
    auto vTick = [&](int32_t iPrice) {
        vSend(P(2311, k).d(kOffset + iPrice - 5).d(0).d(0).d(0).d(0).d(5 + iSequence % 3).d(0).d(0).d(0).d(0).v);
        vSend(P(2312, k).d(kOffset + iPrice + 5).d(0).d(0).d(0).d(0).d(7).d(0).d(0).d(0).d(0).v);
        vSend(P(2319, k).d(kOffset + iPrice).d(2).d(34200 + iSequence).d(10 + iSequence).d(1).d(0).d(iSequence).b(3).b(16).v);
        vSend(P(2313, k).d(iSequence + 1).d(3 * iSequence + 10).d(iSequence + 2).d(2 * iSequence + 8).d(0).v);
        ++iSequence;
    };
    // Prices run from -20 to 19 ten times over and leave iSequence at 400, where the timed loop
    // carries on.
    for (int i = 0; i < 400; ++i) vTick(i % 40 - 20);
    C_OneKernelManager manager;
    manager.vAdd(&market.rKernel());
    N_ApKernel::vSetLookupManager(&manager);
    T_StockInfoKeys key;
    std::memcpy(key.abyKey, &k, 4);
    {
        N_PriceSpreadTick::C_TickTitle title;
        N_PriceSpreadTick::C_TickBest5 best5;
        N_PriceSpreadTick::C_TickCurStatus status;
        N_PriceSpreadTick::C_TickOther other;
        title.vBind(key);
        best5.vBind(key);
        status.vBind(key);
        other.vBind(key);
        title.vSetFontSize(16);
        title.vSetRect(0, 1, 1022, 18);
        best5.vSetFontSize(16);
        // Read as left, top, width and height, this panel ends at 20 + 96 = 116, where the order
        // statistics begin.
        best5.vSetRect(846, 20, 176, 96);
        status.vSetFontSize(16);
        status.vSetRect(0, 700, 842, 32);
        other.vSetFontSize(16);
        other.vSetRect(846, 116, 176, 580);
        title.vRedraw();
        best5.vRedraw();
        status.vRedraw();
        other.vRedraw();
        // Index of the last preloaded tick; the loop leaves it there while newer ticks arrive.
        title.m_iCursorTick = 399;
        for (auto _ : state) {
            // Sending and decoding the tick stay out of the measurement; only the four draws
            // count.
            state.PauseTiming();
            vTick(iSequence % 40 - 20);
            state.ResumeTiming();
            title.vDraw();
            best5.vDraw();
            status.vDraw();
            other.vDraw();
        }
        state.SetItemsProcessed(state.iterations());
        // Guards the result: without repeated walks over the ticks the timed passes would have
        // missed their costliest part.
        if (other.m_iTickWalks < 2) state.SkipWithError("the new ticks were not walked");
    }
    N_ApKernel::vSetLookupManager(nullptr);
}
BENCHMARK(BM_SpreadTickPanelsAfterATick)->Unit(benchmark::kMicrosecond);

}  // namespace
