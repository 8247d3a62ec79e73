// The spread quote list (476) runs one pass every 10 ms: the spread
// kernel's key list is built again to count it, and the grid asks every
// visible cell of its 40 rows for its text and colours (the signed price
// and volume cells read their rows' records).
#include "BenchDataRoot.h"
#include "BenchSpreadKernel.h"
#include "BenchSupport.h"

#include "display/TextOut.h"
#include "gui/GridViewEntity.h"
#include "kernel/ApKernel.h"
#include "kernel/KernelLookup.h"
#include "lists/Shuttle.h"
#include "screens/derivatives/SpreadQuoteData.h"
#include "screens/derivatives/SpreadQuoteScreen.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

using C_OneKernelManager = C_BenchSpreadKernel::C_OneKernelManager;

// Fills a spread kernel with 40 quoted spreads, then times the list check and grid draw of the
// quote screen over them. The screen finds the kernel through the global lookup manager, which is
// therefore installed before the screen is built and cleared after it is gone. Nothing is sent
// during the timed loop, so it measures passes over unchanged quotes.
void BM_SpreadQuotePass(benchmark::State& state) {
    using N_MisTest::P;
    C_BenchDataRoot root("/tmp/tq-bench-spread-quote-XXXXXX");
    C_BenchScreen screen(state);
    if (!screen.bOpen()) return;
    bInitScreenFontSizes();
    C_BenchSpreadKernel market;
    if (!market.bStart(state)) return;
    auto vSend = [&](const std::vector<uint8_t>& v) { market.vSend(v); };
    constexpr int32_t kOffset = C_BenchSpreadKernel::kOffset;
    for (uint32_t i = 0; i < 40; ++i) {
        // The second byte makes the keys distinct: i = 0 gives 0x96000163 and i = 39 gives
        // 0x96002863.
        const uint32_t k = 0x63u | (i + 1) << 8 | 0x96u << 24;
        char szCode[16], szName[24];
        std::snprintf(szCode, sizeof szCode, "S%02uS0304", i);
        std::snprintf(szName, sizeof szName, "價差%02u", i);
        market.vOpenSpread(k, szCode, szName);
        // Runs from -120 to 153, so rows with both signs are drawn. The cast comes before the
        // subtraction, which would wrap in unsigned arithmetic.
        const int32_t iPrice = static_cast<int32_t>(i * 7) - 120;
        vSend(P(2311, k).d(kOffset + iPrice - 5).d(0).d(0).d(0).d(0).d(5).d(0).d(0).d(0).d(0).v);
        vSend(P(2312, k).d(kOffset + iPrice + 5).d(0).d(0).d(0).d(0).d(7).d(0).d(0).d(0).d(0).v);
        vSend(P(2319, k).d(kOffset + iPrice).d(2).d(60300).d(10).d(1).d(0).d(0).b(3).b(16).v);
    }
    C_OneKernelManager manager;
    manager.vAdd(&market.rKernel());
    N_ApKernel::vSetLookupManager(&manager);
    C_ReadWrite_SCREEN rec;
    rec.bSaveSetting();
    {
        C_SHUTTLE nav;
        N_SpreadQuote::C_SpreadQuoteScreen s;
        // A shorter list would give a better time for less work, so any count but 40 ends the run
        // with an error.
        if (!s.bInit(&nav) || s.m_pData->iGetRowCount() != 40) {
            state.SkipWithError("the 40 spreads were not listed");
        } else {
            s.m_pEntity->vSetDataSource(s.m_pData.get());
            s.vSetupColumns();
            s.vDraw();
            for (auto _ : state) {
                benchmark::DoNotOptimize(s.iCheckSpreadList());
                s.vDraw();
            }
            state.SetItemsProcessed(state.iterations() * 40);
        }
        // The entity was given the bare pointer of m_pData, so it is detached before s destroys
        // the object behind it.
        s.m_pEntity->vSetDataSource(nullptr);
    }
    N_ApKernel::vSetLookupManager(nullptr);
}
BENCHMARK(BM_SpreadQuotePass)->Unit(benchmark::kMicrosecond);

}  // namespace
