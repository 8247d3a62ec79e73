// The utilities' week and month rebuild (J) over the full simulated
// universe: 1,808 listed and OTC stocks, the warrants and the emerging
// stocks (folded over what they hold), each with 1,000
// days of day lines and block-trade volumes as mkhistory writes them, their
// week and month files emptied and folded again from the day files. The
// limit: under 60 s on one core (the rebuild runs on one screen thread).
#include "BenchDataRoot.h"
#include "history/HisFileSys.h"
#include "quoteserver/HistoryMaker.h"
#include "quoteserver/Universe.h"
#include "settings/WeekMonthRebuild.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

struct T_RebuildRoot {
    C_BenchDataRoot tRoot{"/tmp/tq-bench-rebuild-XXXXXX"};
    N_QuoteServer::C_Universe tUniverse{N_QuoteServer::E_Universe::kFull, 1};
    std::vector<N_Settings::T_RebuildStock> vStocks;
    bool bOk = false;
    T_RebuildRoot() {
        KIV::vSetHisSleep([](uint32_t) {});
        const N_QuoteServer::C_HistoryMaker maker(tUniverse, 1, N_QuoteServer::C_HistoryMaker::iDayOf(2024, 1, 8),
                                                  1000, 0);
        N_QuoteServer::C_HistoryMaker::T_Counts t;
        if (!tRoot.bOk() || !maker.bWriteAll(t, nullptr)) return;
        for (const auto& s : tUniverse.vStocks())
            vStocks.push_back({s.sCode, s.sName, int(s.byMarket)});  // 2: emerging, kept as they are
        for (const auto& w : tUniverse.vWarrants()) vStocks.push_back({w.sCode, w.sName, 0});
        bOk = true;
    }
};

T_RebuildRoot& rRebuildRoot() {
    static T_RebuildRoot s_root;
    return s_root;
}

void BM_RebuildWeekMonthFullUniverse(benchmark::State& state) {
    T_RebuildRoot& r = rRebuildRoot();
    if (!r.bOk) {
        state.SkipWithError("mkhistory's data root was not written");
        return;
    }
    r.tRoot.vUse();
    for (auto _ : state)
        for (const N_Settings::T_RebuildStock& t : r.vStocks)
            N_Settings::vRebuildStockWeekMonth(t, t.iMarketKind == N_QuoteServer::kMarketEmerging);
    state.counters["commodities"] = static_cast<double>(r.vStocks.size());
    state.counters["limit_s"] = 60;
}
BENCHMARK(BM_RebuildWeekMonthFullUniverse)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
