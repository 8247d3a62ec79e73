// The tick chart's data half over a day of 20,000 ticks: the full fill of a
// price-line pane with its fold into pixel columns and its y range (what a
// layout pass costs), and one refresh that appends one new tick.
#include "../tests/screens/tick/TickChartKernel.h"

#include "kernel/Commodity.h"
#include "kernel/KernelLookup.h"
#include "screens/tick/TickCalculate.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kTicks = 20000;

struct T_Bench {
    T_Bench() {
        tManager.vAdd(&tKernel);
        N_ApKernel::vSetLookupManager(&tManager);
        chartfix::T_Record& r = tKernel.m_mRecords[chartfix::tKey(0, 2330)];
        r.mValues["參考價"] = 50000;
        r.vSessions = {{32400, 48600}};
        chartfix::T_Ticks& s = tKernel.m_mSeries[chartfix::tKey(0, 2330)];
        for (int i = 0; i < kTicks; ++i) s.vAdd(32400 + i * 16200 / kTicks, 50000 + (i * 37 % 400) - 200);
        pTicks = &s;
        pStock = std::make_unique<C_Commodity>(chartfix::tKey(0, 2330));
        tAxis.m_pHolder->vSetData(&tData);
        tAxis.rScale().vSetPixelRange(800, 0);
        tPrice.vLink(&tData, &tAxis, &tOption);
        tPrice.vBind(pStock.get(), nullptr);
        tPrice.vLoadSessions();
    }
    ~T_Bench() { N_ApKernel::vSetLookupManager(nullptr); }
    void vLayout() {
        tPrice.vRecompute();
        tControl.vReset();
        tPrice.vUpdateYRange();
    }
    chartfix::C_Kernel tKernel;
    chartfix::C_Manager tManager;
    chartfix::T_Ticks* pTicks = nullptr;
    std::unique_ptr<C_Commodity> pStock;
    N_ChartGUI::T_TickChartData tData;
    N_ChartGUI::T_TickTimeAxis tAxis;
    N_ChartGUI::T_TickPaneOption tOption;
    N_ChartGUI::C_DataControlA tControl{&tData, &tAxis};
    N_ChartGUI::C_TickCalculate_Price tPrice;
};

void BM_FillAndFoldADay(benchmark::State& state) {
    T_Bench b;
    for (auto _ : state) {
        b.vLayout();
        benchmark::DoNotOptimize(b.tData.mapColumns.size());
    }
    state.SetItemsProcessed(state.iterations() * kTicks);
}
BENCHMARK(BM_FillAndFoldADay)->Unit(benchmark::kMillisecond);

void BM_AppendOneTick(benchmark::State& state) {
    T_Bench b;
    b.vLayout();
    int i = 0;
    for (auto _ : state) {
        b.pTicks->vAdd(48600, 50000 + (i++ % 3));
        b.tPrice.bUpdate();
        b.tControl.vUpdateWindow();
        b.tPrice.vUpdateYRange();
        benchmark::DoNotOptimize(b.tData.iTickCount);
    }
}
BENCHMARK(BM_AppendOneTick)->Unit(benchmark::kMicrosecond);

}  // namespace
