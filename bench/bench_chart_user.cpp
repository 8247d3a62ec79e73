// The user formula chart's evaluator over 5,000 generated day bars: a
// formula of 13 postfix items whose operands are bound to three indicator
// series (K and D of KD, DIF of MACD) and to the close and the formula's
// own previous result; the full compute from bar 0 (a new chart) and the
// recompute of the last bar (a live tick). Items are bars.
//
// The user-defined indicator chart over the same bars and a scripted run of
// three results (one value a day): the layout of the results on the bars
// (result times to bars, the value range, the caption labels) and a full
// draw of the three lines into a 1024 x 400 area of a headless screen.
#include "BenchDataRoot.h"
#include "BenchSupport.h"
#include "chart/user/SelftChart.h"
#include "display/DrawApi.h"
#include "chart/framework/GridRec.h"
#include "chart/framework/PeriodKeys.h"
#include "BenchDayDoc.h"
#include "chart/framework/TekDoc.h"
#include "chart/user/FormulaExpression.h"
#include "foundation/StockInfoKeys.h"
#include "kernel/Commodity.h"
#include "shell/IniRef.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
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

namespace {

class C_BenchUserRun : public I_UserChartRun {
public:
    C_BenchUserRun() {
        for (int k = 0; k < 3; ++k) {
            for (int i = 0; i < kBenchDayBars; ++i) {
                m_av[k].push_back(100 + k * 3 + ((i * (k + 3)) % 17) * 0.25);
                m_aiTimes[k].push_back(12000 + i);
            }
        }
    }
    void vAddSearchPath(const std::string&) override {}
    bool bAddFunction(const std::string&, const std::string&, uint8_t, uint8_t, const double*,
                      T_UserChartResultRef& r) override {
        r.iKind = 0;
        r.iIndex = m_iAdded++ % 3;
        return true;
    }
    std::string sErrorText() override { return {}; }
    bool bStart(const C_TEK_DOC&) override { return true; }
    bool bExecute(bool) override { return true; }
    bool bExecuteRealtime() override { return true; }
    const std::vector<double>& rValues(const T_UserChartResultRef& r) override { return m_av[r.iIndex]; }
    const std::vector<int32_t>& rTimes(const T_UserChartResultRef& r) override { return m_aiTimes[r.iIndex]; }
    bool bRefreshData() override { return false; }

private:
    std::vector<double> m_av[3];
    std::vector<int32_t> m_aiTimes[3];
    int m_iAdded = 0;
};

// A chart over a three-line definition in a data root of its own.
struct T_UserChartBench {
    C_BenchDataRoot oRoot{"/tmp/tq_bench_uchart_XXXXXX"};
    C_FormulaBenchDoc oDoc;
    C_IniRef oRef{nullptr};
    T_IniSectionRef tSection{oRef, "日  線~圖0"};
    std::unique_ptr<C_SelftChart> pChart;

    bool bOpen() {
        if (!oRoot.bOk()) return false;
        std::filesystem::create_directories(N_Platform::sNativePath(".\\userfma\\cht"));
        std::ofstream(N_Platform::sNativePath(".\\userfma\\cht\\csm000.cht"), std::ios::binary)
            << "<?xml version=\"1.0\" ?>\r\n<CustomChart><FormulaGroup>"
               "<Formula group=\"G\" function=\"A\" color=\"YELLOW\" parameter=\"5,\" suffix=\"A\"/>"
               "<Formula group=\"G\" function=\"B\" color=\"LIGHTGREEN\" parameter=\"10,\" suffix=\"B\"/>"
               "<Formula group=\"G\" function=\"C\" color=\"LIGHTCYAN\" parameter=\"20,\" suffix=\"C\"/>"
               "</FormulaGroup><Setting><ChartName name=\"000\" cname=\"bench\"/></Setting></CustomChart>\r\n";
        bIniSetValue(C_IniKey(tSection, "參數 自設"), ".\\userfma\\cht\\csm000.cht");
        vSetUserChartRunMaker([](const std::string&) { return std::make_unique<C_BenchUserRun>(); });
        pChart = std::make_unique<C_SelftChart>(&oDoc, tSection, nullptr);
        vSetUserChartRunMaker({});
        return pChart->pDefinition() && !pChart->bCompileError();
    }
};

void BM_UserChartLayout(benchmark::State& st) {
    T_UserChartBench b;
    if (!b.bOpen()) {
        st.SkipWithError("the definition did not load");
        return;
    }
    size_t n = 0;
    for (auto _ : st) {
        b.pChart->vCompute(0);
        b.pChart->vRecalcRange(0, kBenchDayBars);
        for (const char* p : {"5,", "10,", "20,"}) n += C_SelftChart::sCaptionLabel(p, "MA").size();
        benchmark::DoNotOptimize(b.pChart->rSeries(2).data());
    }
    benchmark::DoNotOptimize(n);
    st.SetItemsProcessed(st.iterations() * kBenchDayBars);
}

void BM_UserChartDraw(benchmark::State& st) {
    C_BenchScreen oScreen(st);
    if (!oScreen.bOpen()) return;
    T_UserChartBench b;
    if (!b.bOpen()) {
        st.SkipWithError("the definition did not load");
        return;
    }
    b.pChart->vCompute(0);
    vSetViewPort(0, 0, 1023, 399, 1);
    for (auto _ : st) {
        b.pChart->vRecalcRange(kBenchDayBars - 300, 300);
        b.pChart->vCalcScale(1024 - 80, 400 - 12);
        b.pChart->vDrawLines();
        b.pChart->vDrawCaptions(kBenchDayBars - 1, 0, 72);
        b.pChart->vDrawCaptions(kBenchDayBars - 1, 1, 72);
    }
}

}  // namespace

BENCHMARK(BM_UserChartLayout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UserChartDraw)->Unit(benchmark::kMillisecond);
