// The spread quote list (476) runs one pass every 10 ms: the spread
// kernel's key list is built again to count it, and the grid asks every
// visible cell of its 40 rows for its text and colours (the signed price
// and volume cells read their rows' records).
#include "BenchDataRoot.h"
#include "BenchSupport.h"

#include "support/MisPacketBuilder.h"
#include "display/TextOut.h"
#include "foundation/Channel.h"
#include "gui/GridViewEntity.h"
#include "kernel/ApKernel.h"
#include "kernel/KernelLookup.h"
#include "lists/Shuttle.h"
#include "markets/futures/PriceDifferenceKernel.h"
#include "screens/derivatives/SpreadQuoteData.h"
#include "screens/derivatives/SpreadQuoteScreen.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

class C_OneKernelManager : public N_ApKernel::C_ApKernel {
public:
    void vAdd(N_ApKernel::C_Kernel* p) { m_vKernels.push_back(p); }
};

void BM_SpreadQuotePass(benchmark::State& state) {
    using N_MisTest::P;
    C_BenchDataRoot root("/tmp/tq-bench-spread-quote-XXXXXX");
    C_BenchScreen screen(state);
    if (!screen.bOpen()) return;
    bInitScreenFontSizes();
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
    for (uint32_t i = 0; i < 40; ++i) {
        const uint32_t k = 0x63u | (i + 1) << 8 | 0x96u << 24;
        char szCode[16], szName[24];
        std::snprintf(szCode, sizeof szCode, "S%02uS0304", i);
        std::snprintf(szName, sizeof szName, "價差%02u", i);
        vSend(P(2319, k).d(0).d(0).d(30000).d(0).d(0).d(kOffset).b(3).b(12).w(0).b(3).b(16).v);
        vSend(P(322, k).b(0x09).b(0).b(0).b(0).b(0).z(szCode).z(szName).v);
        const int32_t iPrice = static_cast<int32_t>(i * 7) - 120;
        vSend(P(2311, k).d(kOffset + iPrice - 5).d(0).d(0).d(0).d(0).d(5).d(0).d(0).d(0).d(0).v);
        vSend(P(2312, k).d(kOffset + iPrice + 5).d(0).d(0).d(0).d(0).d(7).d(0).d(0).d(0).d(0).v);
        vSend(P(2319, k).d(kOffset + iPrice).d(2).d(60300).d(10).d(1).d(0).d(0).b(3).b(16).v);
    }
    C_OneKernelManager manager;
    manager.vAdd(&kernel);
    N_ApKernel::vSetLookupManager(&manager);
    C_ReadWrite_SCREEN rec;
    rec.bSaveSetting();
    {
        C_SHUTTLE nav;
        N_SpreadQuote::C_SpreadQuoteScreen s;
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
        s.m_pEntity->vSetDataSource(nullptr);
    }
    N_ApKernel::vSetLookupManager(nullptr);
    send.vClose();
}
BENCHMARK(BM_SpreadQuotePass)->Unit(benchmark::kMicrosecond);

}  // namespace
