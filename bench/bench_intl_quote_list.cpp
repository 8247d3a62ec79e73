// The international quote list (491): one refresh pass of its grid over 60
// rows after every row's last price changed. Each row asks its three price
// columns whether they changed and, as all did, draws their new texts
// (compact digits, signs, percentages) in their colours. The rows are the
// test server's seven world indexes, repeated; between passes (not timed)
// the server plays on until every index has a new price.
#include "BenchDataRoot.h"
#include "BenchSupport.h"

#include "display/TextOut.h"
#include "feed/NameID.h"
#include "foundation/Channel.h"
#include "gui/GridViewEntity.h"
#include "kernel/ApKernel.h"
#include "kernel/KernelLookup.h"
#include "lists/Shuttle.h"
#include "markets/index/InternationalKernel.h"
#include "markets/index/InternationalKernelEntity.h"
#include "quoteserver/MarketData.h"
#include "screens/overview/QuoInternationalData.h"
#include "screens/overview/QuoInternationalScreen.h"
#include "screens/quote/ReadWriteScreen.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

namespace {

using N_QuoteServer::C_MarketData;
using N_QuoteServer::T_Packet;

class C_OneKernelManager : public N_ApKernel::C_ApKernel {
public:
    void vAdd(N_ApKernel::C_Kernel* p) { m_vKernels.push_back(p); }
};

constexpr int kRows = 60;

void BM_IntlQuoteListRefreshAllChanged(benchmark::State& state) {
    C_BenchDataRoot root("/tmp/tq-bench-intl-quote-XXXXXX");
    C_BenchScreen screen(state);
    if (!screen.bOpen()) return;
    bInitScreenFontSizes();
    bSetFontSize(16);
    N_System::N_Channel::C_Channel send;
    send.iOpenBroadcaster("Channel#630");
    N_ApKernel::N_Kernel::C_InternationalKernel kernel;
    if (!kernel.pGetEntity()->bInitial("讀寫")) {
        state.SkipWithError("the world-index kernel did not start");
        return;
    }
    C_MarketData market(7);
    auto vPlay = [&](const std::vector<T_Packet>& v) {
        for (const T_Packet& p : v)
            if (p.size() > 4 && p[0] == '8' && (p[2] | p[3] << 8) == 0x630)
                send.iSend(p.data() + 1, static_cast<int>(p.size() - 1));
        kernel.vRoutine();
    };
    vPlay(market.vSnapshot());
    C_OneKernelManager manager;
    manager.vAdd(&kernel);
    N_ApKernel::vSetLookupManager(&manager);
    std::vector<T_NameID> vRecords;
    kernel.vGetAllNameIDs(vRecords, nullptr, nullptr);
    if (vRecords.empty()) {
        state.SkipWithError("the kernel holds no world index");
        N_ApKernel::vSetLookupManager(nullptr);
        return;
    }
    std::vector<T_IdText> vIds;
    for (int i = 0; i < kRows; ++i) vIds.emplace_back(vRecords[i % vRecords.size()].iID, vRecords[i % vRecords.size()].sName);
    // Every world index has a last price other than the one shown.
    std::map<std::string, int32_t> mLast;
    auto vNewPrices = [&] {
        auto bDone = [&] {
            for (const auto& t : market.rGlobal().vSymbols())
                if (t.wTable == 0x630 && t.iLast == mLast[t.sID]) return false;
            return true;
        };
        std::vector<T_Packet> v;
        for (int i = 0; i < 200000 && !bDone(); ++i) v.push_back(market.oNext());
        for (const auto& t : market.rGlobal().vSymbols()) mLast[t.sID] = t.iLast;
        vPlay(v);
    };
    for (const auto& t : market.rGlobal().vSymbols()) mLast[t.sID] = t.iLast;
    C_ReadWrite_SCREEN rec;
    rec.bSaveSetting();
    {
        C_SHUTTLE nav;
        N_QuoInternational::C_QuoInternationalScreen s(1280, 1024);
        s.vInit(&nav);
        s.rData().vFillRows(vIds, 0);
        s.rData().vWaitLoader();
        s.vDrawAll();
        s.rGrid().vDraw();
        N_GUI::N_Controls::C_GridViewEntity* e = s.rGrid().m_pEntity.get();
        if (!e || e->iVisibleRows() < kRows) {
            state.SkipWithError("the grid does not show the 60 rows");
        } else {
            e->vRefresh();
            for (auto _ : state) {
                state.PauseTiming();
                vNewPrices();
                screen.m_oClock.m_dwTick += 64;
                state.ResumeTiming();
                e->vRefresh();
            }
            state.SetItemsProcessed(state.iterations() * kRows);
            state.counters["flashes_per_pass"] =
                benchmark::Counter(s.rData().m_iFlashes, benchmark::Counter::kAvgIterations);
        }
    }
    N_ApKernel::vSetLookupManager(nullptr);
    send.vClose();
}
BENCHMARK(BM_IntlQuoteListRefreshAllChanged)->Unit(benchmark::kMicrosecond);

}  // namespace
