// The tick chart's data half over a day of 20,000 ticks: the full fill of a
// price-line pane with its fold into pixel columns and its y range (what a
// layout pass costs), one refresh that appends one new tick, and the same
// append over the three calculators of a price-and-average, volume and
// per-minute outer-minus-inner chart (what one 333 ms refresh computes);
// then the whole control on a headless screen over 5,000 ticks: the refresh
// with one new tick (calculators, the panes that changed redrawn) and a full
// redraw of the three panes.
#include "support/TickChartKernel.h"
#include "BenchSupport.h"

#include "kernel/Commodity.h"
#include "kernel/KernelLookup.h"
#include "screens/tick/TickCalculate.h"
#include "screens/tick/TickCalculateVolume.h"
#include "screens/tick/TickChart.h"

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

// Three panes over one stock, each with its own series store and calculator.
struct T_ThreePanes {
    T_ThreePanes() {
        for (int i = 0; i < 3; ++i) {
            aAxis[i].m_pHolder->vSetData(&aData[i]);
            aAxis[i].rScale().vSetPixelRange(800, 0);
            apCalc[i]->vLink(&aData[i], &aAxis[i], &aOption[i]);
            apCalc[i]->vBind(b.pStock.get(), nullptr);
            apCalc[i]->vLoadSessions();
        }
        for (auto& r : b.pTicks->vRows) {
            r.a[chartfix::F_VOLUME] = 1 + r.a[chartfix::F_PRICE] % 7;
            r.a[chartfix::F_BID] = r.a[chartfix::F_PRICE] - 1;
            r.a[chartfix::F_ASK] = r.a[chartfix::F_PRICE] + 1;
        }
        for (int i = 0; i < 3; ++i) {
            apCalc[i]->vRecompute();
            aControl[i].vReset();
            apCalc[i]->vUpdateYRange();
        }
    }
    T_Bench b;
    N_ChartGUI::T_TickChartData aData[3];
    N_ChartGUI::T_TickTimeAxis aAxis[3];
    N_ChartGUI::T_TickPaneOption aOption[3];
    N_ChartGUI::C_DataControlA aControl[3] = {{&aData[0], &aAxis[0]}, {&aData[1], &aAxis[1]}, {&aData[2], &aAxis[2]}};
    N_ChartGUI::C_TickCalculate_Price_And_Average tAverage;
    N_ChartGUI::C_TickCalculate_Volume tVolume;
    N_ChartGUI::C_TickCalculate_OutInVolumeDiff tNet;
    N_ChartGUI::C_TickCalculate_Base* apCalc[3] = {&tAverage, &tVolume, &tNet};
};

// One more trade at the close, with its book.
void vAddLateTick(chartfix::T_Ticks& rTicks, int i) {
    chartfix::T_Row r;
    r.a[chartfix::F_TIME] = 48600;
    r.a[chartfix::F_PRICE] = 50000 + (i % 3);
    r.a[chartfix::F_VOLUME] = 3;
    r.a[chartfix::F_BID] = 49999;
    r.a[chartfix::F_ASK] = 50001;
    rTicks.vRows.push_back(r);
    ++rTicks.iCounter;
}

void BM_ThreePanesAppendOneTick(benchmark::State& state) {
    T_ThreePanes t;
    int i = 0;
    for (auto _ : state) {
        vAddLateTick(*t.b.pTicks, i++);
        for (int k = 0; k < 3; ++k) {
            t.apCalc[k]->bUpdate();
            t.aControl[k].vUpdateWindow();
            t.apCalc[k]->vUpdateYRange();
        }
        benchmark::DoNotOptimize(t.aData[2].iTickCount);
    }
}
BENCHMARK(BM_ThreePanesAppendOneTick)->Unit(benchmark::kMicrosecond);

// The control as a screen shows it: price with its average, volume bars,
// the per-minute outer-minus-inner difference.
struct T_ThreePaneControl {
    static constexpr int kControlTicks = 5000;
    explicit T_ThreePaneControl(benchmark::State& state) : screen(state) {
        b.pTicks->vRows.resize(kControlTicks);
        b.pTicks->iCounter = kControlTicks;
        for (int i = 0; i < kControlTicks; ++i) {
            chartfix::T_Row& r = b.pTicks->vRows[size_t(i)];
            r.a[chartfix::F_TIME] = 32400 + i * 16200 / kControlTicks;
            r.a[chartfix::F_PRICE] = 50000 + (i * 37 % 400) - 200;
            r.a[chartfix::F_VOLUME] = 1 + r.a[chartfix::F_PRICE] % 7;
            r.a[chartfix::F_BID] = r.a[chartfix::F_PRICE] - 1;
            r.a[chartfix::F_ASK] = r.a[chartfix::F_PRICE] + 1;
        }
        if (!screen.bOpen()) return;
        chart.vSetPaneCount(3);
        chart.vBindMasterPane();
        chart.vSetRect(0, 0, 1279, 900);
        chart.vBindPaneCommodity(-1, b.pStock.get(), nullptr);
        chart.m_vPanes[0]->iSetDataItem("成交價&均價");
        chart.m_vPanes[0]->iSetGraphStyle("雙折線圖");
        chart.m_vPanes[1]->iSetDataItem("成交量");
        chart.m_vPanes[1]->iSetGraphStyle("柱狀圖");
        chart.m_vPanes[2]->iSetDataItem("外盤-內盤");
        chart.m_vPanes[2]->iSetGraphStyle("雙柱狀圖");
        chart.vDraw();
    }
    C_BenchScreen screen;
    T_Bench b;
    N_ChartGUI::C_NTickChart chart;
};

void BM_ThreePaneControlRefreshOneTick(benchmark::State& state) {
    T_ThreePaneControl t(state);
    if (!t.screen.bOpen()) return;
    int i = 0;
    for (auto _ : state) {
        vAddLateTick(*t.b.pTicks, i++);
        t.chart.vRefresh();
    }
}
BENCHMARK(BM_ThreePaneControlRefreshOneTick)->Unit(benchmark::kMicrosecond);

void BM_ThreePaneControlFullRedraw(benchmark::State& state) {
    T_ThreePaneControl t(state);
    if (!t.screen.bOpen()) return;
    for (auto _ : state) t.chart.vDraw();
}
BENCHMARK(BM_ThreePaneControlFullRedraw)->Unit(benchmark::kMillisecond);

}  // namespace
