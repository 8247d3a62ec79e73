// The user formula chart's evaluator over 5,000 generated day bars: a
// formula of 13 postfix items whose operands are bound to three indicator
// series (K and D of KD, DIF of MACD) and to the close and the formula's
// own previous result; the full compute from bar 0 (a new chart) and the
// recompute of the last bar (a live tick). Items are bars.
#include "chart/framework/GridRec.h"
#include "chart/framework/PeriodKeys.h"
#include "BenchDayDoc.h"
#include "chart/framework/TekDoc.h"
#include "chart/user/FormulaExpression.h"
#include "foundation/StockInfoKeys.h"
#include "kernel/Commodity.h"
#include "shell/IniRef.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using C_FormulaBenchDoc = C_BenchDayDoc;
constexpr int kFormulaBars = kBenchDayBars;

void vRunFormula(benchmark::State& st, bool bLastBar) {
    static C_FormulaBenchDoc s_oDoc;
    C_IniRef oRef(nullptr);
    const T_IniSectionRef tScratch(oRef, "自定");
    // (K - D) * DIF + 1#arr / 2 - C * O in postfix.
    const std::vector<const char*> vPostfix = {"9,3,3K", "9,3,3D", "-", "12,26,9DIFF", "*", "1#arr", "2",
                                               "/",      "+",      "C", "O",           "*", "-"};
    std::vector<float> vResult;
    bool bFailed = false;
    C_EXPRESSION e(&s_oDoc, tScratch, vPostfix, &vResult, bFailed);
    if (bFailed) {
        st.SkipWithError("the formula did not bind");
        return;
    }
    e.iCalculate(0);
    const int iFirst = bLastBar ? kFormulaBars - 1 : 0;
    for (auto _ : st) {
        benchmark::DoNotOptimize(e.iCalculate(iFirst));
        benchmark::DoNotOptimize(vResult.data());
    }
    st.SetItemsProcessed(st.iterations() * (kFormulaBars - iFirst));
}

void BM_FormulaFullCompute(benchmark::State& st) { vRunFormula(st, false); }
void BM_FormulaLastBar(benchmark::State& st) { vRunFormula(st, true); }

}  // namespace

BENCHMARK(BM_FormulaFullCompute)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormulaLastBar)->Unit(benchmark::kMicrosecond);
