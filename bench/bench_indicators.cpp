// The indicator charts' computes over 5,000 generated day bars: the full
// compute from bar 0 that a new document or a parameter change makes, and
// the recompute of the last bar that every live tick makes (DMI always
// computes in full). Items are bars.
#include "BenchDayDoc.h"
#include "chart/framework/TekDoc.h"
#include "chart/framework/StockCapital.h"
#include "chart/indicators/BlashChart.h"
#include "chart/indicators/BollingerChart.h"
#include "chart/indicators/CmoQstickRtmCharts.h"
#include "chart/indicators/DiffLineCharts.h"
#include "chart/indicators/DmiChart.h"
#include "chart/indicators/EnvelopeChart.h"
#include "chart/indicators/FourAverageChart.h"
#include "chart/indicators/GravityChart.h"
#include "chart/indicators/IndexOpenVolumeCharts.h"
#include "chart/indicators/IndexOrderFlowCharts.h"
#include "chart/indicators/KChart.h"
#include "chart/indicators/KdjChart.h"
#include "chart/indicators/ObvChart.h"
#include "chart/indicators/PriceAverageCharts.h"
#include "chart/indicators/PriceOverlayCharts.h"
#include "chart/indicators/RatioCharts.h"
#include "chart/indicators/ReversalCharts.h"
#include "chart/indicators/TapiPsyBiasCharts.h"
#include "chart/indicators/KdChart.h"
#include "chart/indicators/MacdChart.h"
#include "chart/indicators/MirrorKChart.h"
#include "chart/indicators/MomentumCharts.h"
#include "chart/indicators/RiptideCharts.h"
#include "chart/indicators/RsiChart.h"
#include "chart/indicators/TurnoverPowerCharts.h"
#include "chart/indicators/VolumeChart.h"
#include "chart/indicators/WmsChart.h"
#include "foundation/StockInfoKeys.h"
#include "kernel/Commodity.h"
#include "shell/IniRef.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using C_BenchDoc = C_BenchDayDoc;
// Both the last bar's index and the item counts below come from this constant, so it must equal
// the number of bars the day document holds.
constexpr int kBars = kBenchDayBars;

// One document serves every chart here. It is built on the first call, which vRun makes before its
// timed loop, so generating the bars is not measured. Google Benchmark may call a benchmark
// function several times to settle its iteration count, and the later calls find the document
// ready.
C_BenchDoc& rDoc() {
    static C_BenchDoc o;
    return o;
}

using F_Chart = std::function<std::unique_ptr<C_TEKCHART>(C_TEK_DOC*, const T_IniSectionRef&)>;

// Builds one chart through fn, warms it up and then times vCompute from the chosen first bar. The
// ini reference and the section are declared before the chart, so they outlive it: locals are
// destroyed in reverse order.
void vRun(benchmark::State& st, const F_Chart& fn, bool bLastBar) {
    C_IniRef oRef(nullptr);
    const T_IniSectionRef tSection(oRef, "bench");
    std::unique_ptr<C_TEKCHART> p = fn(&rDoc(), tSection);
    // This compute is not timed. It gives the last-bar run the results of the earlier bars, and
    // keeps whatever a chart sets up on its first compute out of the full run's time as well.
    p->vCompute(0);
    // With 5,000 bars the last-bar run starts at 4999 and the full run at 0.
    const int iFirst = bLastBar ? kBars - 1 : 0;
    for (auto _ : st) {
        p->vCompute(iFirst);
        // Keeps the compiler from dropping work whose result nobody reads.
        benchmark::DoNotOptimize(p->pGetSeries());
    }
    // Bars per pass follow from the start: 5000 - 0 = 5000 for a full compute, 5000 - 4999 = 1 for
    // the live bar. The items-per-second rates of the two runs are thus both per bar requested.
    st.SetItemsProcessed(st.iterations() * (kBars - iFirst));
}

const F_Chart fnK = [](C_TEK_DOC* d, const T_IniSectionRef& s) { return std::make_unique<C_KCHART>(d, s); };
const F_Chart fnVolume = [](C_TEK_DOC* d, const T_IniSectionRef& s) {
    return std::make_unique<C_VOLUME>(d, s, new C_AVGLINE_ARGS(3, " MV", 0), -1, "VOL");
};
const F_Chart fnMacd = [](C_TEK_DOC* d, const T_IniSectionRef& s) { return std::make_unique<C_MACD>(d, s); };
const F_Chart fnRsi = [](C_TEK_DOC* d, const T_IniSectionRef& s) { return std::make_unique<C_RSI>(d, s); };
const F_Chart fnKd = [](C_TEK_DOC* d, const T_IniSectionRef& s) { return std::make_unique<C_KD>(d, s); };

// The K chart with its buy/sell marks: seven hidden instances more.
const F_Chart fnKMarks = [](C_TEK_DOC* d, const T_IniSectionRef& s) {
    // The section is opened on the same ini reference that the chart receives. The setting has to
    // be written before the chart is made, since the constructor is the only chart code that runs
    // between the two writes.
    const C_IniSection oCommon(s.rRef(), "通用/一般");
    bIniSetValue(C_IniKey(oCommon, "買賣點顯示"), "1");
    auto p = std::make_unique<C_KCHART>(d, s);
    // Written after the constructor and before vRun's first compute, so the "1" stands only while
    // the chart is being built.
    bIniSetValue(C_IniKey(oCommon, "買賣點顯示"), nullptr);
    return p;
};
// Fits any chart whose constructor needs just the document and the section. The return type is the
// base pointer, so an instance such as pMake<C_RSI> converts directly to F_Chart.
template <class T>
std::unique_ptr<C_TEKCHART> pMake(C_TEK_DOC* d, const T_IniSectionRef& s) {
    return std::make_unique<T>(d, s);
}
// The constructor is given a third argument, which pMake cannot pass, so this chart has its own
// maker.
const F_Chart fnKdj = [](C_TEK_DOC* d, const T_IniSectionRef& s) { return std::make_unique<C_KDJ>(d, s, true); };

// These hand-written pairs are registered at the end of the file, while the macro below defines
// and registers its pairs in one step. A new pair in this style needs its two BENCHMARK lines
// there, or it never runs.
void BM_KFull(benchmark::State& st) { vRun(st, fnK, false); }
void BM_KLastBar(benchmark::State& st) { vRun(st, fnK, true); }
void BM_VolumeFull(benchmark::State& st) { vRun(st, fnVolume, false); }
void BM_VolumeLastBar(benchmark::State& st) { vRun(st, fnVolume, true); }
void BM_MacdFull(benchmark::State& st) { vRun(st, fnMacd, false); }
void BM_MacdLastBar(benchmark::State& st) { vRun(st, fnMacd, true); }
void BM_RsiFull(benchmark::State& st) { vRun(st, fnRsi, false); }
void BM_RsiLastBar(benchmark::State& st) { vRun(st, fnRsi, true); }
void BM_KdFull(benchmark::State& st) { vRun(st, fnKd, false); }
void BM_KdLastBar(benchmark::State& st) { vRun(st, fnKd, true); }

void BM_KMarksFull(benchmark::State& st) { vRun(st, fnKMarks, false); }
void BM_KMarksLastBar(benchmark::State& st) { vRun(st, fnKMarks, true); }
// The other charts, by name: full compute and the live bar's.
#define TQ_BENCH_CHART(NAME, FN)                                                 \
    void BM_##NAME##Full(benchmark::State& st) { vRun(st, FN, false); }         \
    void BM_##NAME##LastBar(benchmark::State& st) { vRun(st, FN, true); }       \
    BENCHMARK(BM_##NAME##Full);                                                 \
    BENCHMARK(BM_##NAME##LastBar);
// This line, for example, yields BM_FourAverageFull and BM_FourAverageLastBar. FN is pasted into
// both bodies, so each run makes its own chart. A comma outside parentheses would split the macro
// argument; a maker with such a comma needs a named constant, as the lambdas here have.
TQ_BENCH_CHART(FourAverage, pMake<C_FOURMAV>)
TQ_BENCH_CHART(Bollinger, pMake<C_BOLLING>)
TQ_BENCH_CHART(Envelope, pMake<C_BOUNDARY>)
TQ_BENCH_CHART(Kdj, fnKdj)
TQ_BENCH_CHART(Obv, pMake<C_OBV>)
TQ_BENCH_CHART(Tapi, pMake<C_TAPI>)
TQ_BENCH_CHART(Psy, pMake<C_PSY>)
TQ_BENCH_CHART(Bias, pMake<C_BIAS>)
TQ_BENCH_CHART(Vr, pMake<C_VR>)
TQ_BENCH_CHART(Ar, pMake<C_AR>)
TQ_BENCH_CHART(Br, pMake<C_BR>)
TQ_BENCH_CHART(Cr, pMake<C_CR>)
TQ_BENCH_CHART(Dmi, pMake<C_DMI>)
TQ_BENCH_CHART(Mtm, pMake<C_MTM>)
TQ_BENCH_CHART(Osc, pMake<C_OSC>)
TQ_BENCH_CHART(Wms, pMake<C_WMS>)
TQ_BENCH_CHART(TwoAverages, pMake<C_TWOMAV>)
TQ_BENCH_CHART(TwoBiases, pMake<C_TWOBIAS>)
TQ_BENCH_CHART(Cmo, pMake<C_CMO>)
TQ_BENCH_CHART(Qstick, pMake<C_QSTICK>)
TQ_BENCH_CHART(Rtm, pMake<C_POCA>)
TQ_BENCH_CHART(Power, pMake<C_POWER>)
// The turnover rate over a share capital of 10 million.
class C_BenchCapital : public I_StockCapitalSource {
public:
    // Every stock gets the same capital whatever its code, so the turnover chart has a nonzero
    // figure to work with.
    double dCapital(const std::string&) override { return 1e7; }
};
// The source is installed before the chart is made, so it is in place for the constructor and for
// every compute. It is static because nothing here takes it out again: the registered pointer has
// to stay valid after this function and vRun return.
const F_Chart fnTurnover = [](C_TEK_DOC* d, const T_IniSectionRef& s) -> std::unique_ptr<C_TEKCHART> {
    static C_BenchCapital s_capital;
    vSetStockCapitalSource(&s_capital);
    return std::make_unique<C_TURNOVER>(d, s);
};
TQ_BENCH_CHART(Turnover, fnTurnover)
TQ_BENCH_CHART(Bar, pMake<C_BAR_CHART>)
TQ_BENCH_CHART(Sar, pMake<C_SAR>)
TQ_BENCH_CHART(Close, pMake<C_CLOSE>)
TQ_BENCH_CHART(Tower, pMake<C_TOWER>)
TQ_BENCH_CHART(Cdp, pMake<C_CDP>)
TQ_BENCH_CHART(MirrorK, pMake<C_MirrorKCHART>)
TQ_BENCH_CHART(TowerPercent, pMake<C_TOWER1p>)
TQ_BENCH_CHART(ThreeSun, pMake<C_THREESUN>)
TQ_BENCH_CHART(RevisedTower, pMake<C_HL>)
TQ_BENCH_CHART(NewThreePrice, pMake<C_NP3>)
TQ_BENCH_CHART(Blash, pMake<C_BLASH>)
TQ_BENCH_CHART(DayCandles, pMake<C_TOWER2>)
TQ_BENCH_CHART(DoubleLongShort, pMake<C_DOBULEEMPTY>)
TQ_BENCH_CHART(DoubleDragon, pMake<C_DOUBLEFLYINGDRAGON>)
TQ_BENCH_CHART(GoldenFinger, pMake<C_GOLDFINGURE>)
TQ_BENCH_CHART(PriceAverages, pMake<C_AVG>)
TQ_BENCH_CHART(Gravity, pMake<C_QE_GRAVITY>)
// The index order-book charts with one average line (the fields read 0 here).
const F_Chart fnBuySellDiff = [](C_TEK_DOC* d, const T_IniSectionRef& s) {
    // The index makers differ from pMake only in the extra constructor arguments, which is why
    // each is a named lambda handed to the macro below.
    return std::make_unique<C_TEKCHART_INDEX_BUY_SELL>(d, s, new C_AVGLINE_ARGS(1, " MA", 1), 0);
};
const F_Chart fnAverageBuy = [](C_TEK_DOC* d, const T_IniSectionRef& s) {
    return std::make_unique<C_TEKCHART_INDEX_BUY_SELL_LINE>(d, s, new C_AVGLINE_ARGS(1, " MA", 2), 0);
};
const F_Chart fnOrderTradeGap = [](C_TEK_DOC* d, const T_IniSectionRef& s) {
    return std::make_unique<C_TEKCHART_INDEX_BUY_SELL_TRADE_DIFF>(d, s, new C_AVGLINE_ARGS(1, "MA", 1), 0);
};
const F_Chart fnOpenBuyVolume = [](C_TEK_DOC* d, const T_IniSectionRef& s) {
    return std::make_unique<C_TEKCHART_INDEX_OPEN_VOL>(d, s, 256);
};
TQ_BENCH_CHART(IndexBuySellDiff, fnBuySellDiff)
TQ_BENCH_CHART(IndexAverageBuy, fnAverageBuy)
TQ_BENCH_CHART(IndexOrderTradeGap, fnOrderTradeGap)
TQ_BENCH_CHART(IndexOpenBuyVolume, fnOpenBuyVolume)

}  // namespace

// BENCHMARK registers during static initialisation, from top to bottom within a file, so the
// macro's charts come before these in the run order. The functions sit in the unnamed namespace,
// yet are reachable here because it is the same translation unit.
BENCHMARK(BM_KMarksFull);
BENCHMARK(BM_KMarksLastBar);
BENCHMARK(BM_KFull);
BENCHMARK(BM_KLastBar);
BENCHMARK(BM_VolumeFull);
BENCHMARK(BM_VolumeLastBar);
BENCHMARK(BM_MacdFull);
BENCHMARK(BM_MacdLastBar);
BENCHMARK(BM_RsiFull);
BENCHMARK(BM_RsiLastBar);
BENCHMARK(BM_KdFull);
BENCHMARK(BM_KdLastBar);
