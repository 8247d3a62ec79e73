// The futures tick trend area (RT_TTick) on one refresh after a new tick
// and a changed book: the chart's append of the tick over 3,000 ticks of
// the day, then the 100 ms panel pass (order book, statistics rows, the
// information panel) that the changed bid and ask redraw.
#include "BenchSupport.h"

#include "support/FutureTickKernel.h"
#include "kernel/KernelLookup.h"
#include "lists/Shuttle.h"
#include "screens/tick/FutureTickSetting.h"
#include "screens/tick/FutureTickTrend.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kTicks = 3000;

void BM_TrendAreaRefreshOneTickAndBook(benchmark::State& state) {
    C_BenchScreen screen(state);
    if (!screen.bOpen()) return;
    futfix::C_Kernel kernel("台指");
    tickfake::C_Manager manager;
    manager.vAdd(&kernel);
    N_ApKernel::vSetLookupManager(&manager);
    futfix::C_FakeServices services;
    const T_StockInfoKeys tx = futfix::tContract(0x94, 1, 0x61);
    T_StockInfoKeys comparison = tx;
    comparison.abyKey[0] = 0;
    kernel.m_mRecords[comparison].mValues["參考價"] = 170000;
    kernel.m_mSeries[comparison];
    futfix::T_Record& r = kernel.m_mRecords[tx];
    r.mValues["參考價"] = 170000;
    r.mValues["漲停價"] = 187000;
    r.mValues["跌停價"] = 153000;
    futfix::T_Ticks& ticks = kernel.m_mSeries[tx];
    futfix::T_Ticks& orders = kernel.m_mOrders[tx];
    for (int i = 0; i < kTicks; ++i) {
        const int t = 8 * 3600 + 45 * 60 + i * 6;
        ticks.vAdd(t, 169990 + i % 7, 170010 + i % 7, 170000 + i % 9, 1 + i % 5);
        orders.vAddOrders(t, 1000 + i, 1100 + i, 5000 + 2 * i, 5200 + 2 * i);
    }
    C_SHUTTLE nav;
    nav.m_CurStock.tKey = tx;
    T_TickChartOption option;
    C_FutureTickTrendArea area;
    area.vSetArea(0, 0, 1279, 900, 17, 1);
    area.vSetOptions(&option, 0, 0, 1, 1);
    if (!area.bBindCommodity(&nav, nullptr)) {
        state.SkipWithError("the contract does not bind");
        N_ApKernel::vSetLookupManager(nullptr);
        return;
    }
    area.vDrawAll();
    N_Platform::C_ManualClock& clock = screen.m_oClock;
    int i = 0;
    for (auto _ : state) {
        ++i;
        ticks.vAdd(13 * 3600 + 40 * 60, 170000 + i % 5, 170020 + i % 5, 170010 + i % 3, 2);
        r.mValues["委買價一"] = 170000 + i % 5;
        r.mValues["委賣價一"] = 170020 + i % 5;
        r.mValues["委買量一"] = 10 + i % 11;
        r.mValues["成交價"] = 170010 + i % 3;
        clock.m_dwTick += 101;  // past the panels' 100 ms
        area.vRefresh(true);
    }
    state.SetItemsProcessed(state.iterations());
    N_ApKernel::vSetLookupManager(nullptr);
}
BENCHMARK(BM_TrendAreaRefreshOneTickAndBook)->Unit(benchmark::kMicrosecond);

}  // namespace
