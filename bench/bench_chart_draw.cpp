// A price chart redrawn as on every tick: 300 candles and three average
// lines into a 1024 x 400 area of a headless screen.
#include "BenchSupport.h"

#include "chart/framework/PriceIndexedChart.h"
#include "BenchDayDoc.h"
#include "chart/framework/TekDoc.h"
#include "display/DrawApi.h"
#include "foundation/StockInfoKeys.h"
#include "kernel/Commodity.h"
#include "shell/IniRef.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

class C_BenchDoc : public C_BenchDocBase {
public:
    C_BenchDoc() {
        m_iKind = 0;
        for (int i = 0; i < 300; ++i) {
            T_GRID_REC r;
            r.fOpen = 100 + 10 * std::sin(i * 0.1f);
            // The term (i % 3) - 1 cycles through -1, 0 and 1, so bars 0, 1 and 2 close 1.5 below,
            // level with and 1.5 above their open: falling, flat and rising candles.
            r.fClose = r.fOpen + ((i % 3) - 1) * 1.5f;
            // Needs open and close set first; the margin of 1 gives even a flat bar a high-low
            // span of 2.
            r.fHigh = std::max(r.fOpen, r.fClose) + 1;
            r.fLow = std::min(r.fOpen, r.fClose) - 1;
            // Noon of consecutive days; the last, 86400 * 19299 + 43200 = 1667476800, still fits a
            // 32-bit int.
            r.lTime = 86400 * (19000 + i) + 43200;
            m_vRecords.push_back(r);
        }
    }
};

class C_BenchK : public C_PRICE_INDEXED_CHART {
public:
    C_BenchK(C_TEK_DOC* p, const T_IniSectionRef& s) : C_PRICE_INDEXED_CHART(p, s, new C_AVGLINE_ARGS(3), "K") {
        vSetSeries(pNewSeriesArray(3), 3);
        m_dwFlags = TEK_GRID_LINES | TEK_VALUE_LABELS | TEK_DATE_LABELS;
    }
    void vDrawLines() override {
        vDrawCandles();
        // Called after the candles, so whatever the base version draws lands on top of them.
        C_TEKCHART::vDrawLines();
    }
};

void BM_PriceChartRedraw(benchmark::State& st) {
    C_BenchScreen oScreen(st);
    if (!oScreen.bOpen()) return;
    // Declared before the chart, which takes its address, so it is destroyed after it.
    C_BenchDoc oDoc;
    C_IniRef oRef(nullptr);
    C_BenchK oChart(&oDoc, T_IniSectionRef(oRef, "K"));
    vSetViewPort(0, 0, 1023, 399, 1);
    for (auto _ : st) {
        oChart.vRecalcRange(0, 300);
        oChart.vCalcScale(1024 - 80, 400 - 12);
        oChart.vDrawValueAxis();
        oChart.vDrawDateGrid();
        oChart.vDrawLines();
    }
}
BENCHMARK(BM_PriceChartRedraw);

}  // namespace
