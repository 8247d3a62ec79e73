// The formula libraries per bar over 20,000 generated bars: the utl window
// functions keep running sums and extremes (constant time per bar, however
// long the window), and the tek indicators run from their kept averages.
// Items are bars. Opening a group of 500 formulas inflates one block only.
#include <benchmark/benchmark.h>

#include <cmath>
#include <sstream>
#include <vector>

#include "formula/Decision.h"
#include "formula/FmaExec.h"
#include "formula/FmaGroup.h"

namespace {

constexpr int kBars = 20000;

class BenchState : public IFmaExecState {
public:
    std::vector<std::vector<double>> vSeries;
    std::vector<TOneData> vOut = std::vector<TOneData>(2);
    TNode atIn[4] = {TNode::tCall(kNodeCall, 1, 0), TNode::tCall(kNodeCall, 1, 1), TNode::tCall(kNodeCall, 1, 2),
                     TNode::tCall(kNodeCall, 1, 3)};
    BenchState() {
        vSeries.assign(4, std::vector<double>(kBars));
        for (int b = 0; b < kBars; ++b) {
            const double c = 100 + 10 * std::sin(b * 0.01) + (b % 7);
            vSeries[0][b] = c, vSeries[1][b] = c + 1.5, vSeries[2][b] = c - 1.5, vSeries[3][b] = 1000 + b % 300;
        }
    }
    TOneData& rOneData(int i) override { return vOut[static_cast<size_t>(i)]; }
    double dEntryValueAtBase(int i, int b, int back) override { return rOneData(i).dValueAt(b, back); }
    int iEntryIndexAtBase(int, int b) override { return b; }
    double dSeriesValueAtBase(int s, int b, int back) override { return dSeriesValueAt(s, b - back); }
    double dSeriesValueAt(int s, int i) override {
        return i >= 0 && i < kBars ? vSeries[static_cast<size_t>(s)][static_cast<size_t>(i)] : 0;
    }
    int iSeriesIndex(int, int b) override { return b; }
    const TNode* pTekInputs(int) override { return atIn; }
};

void BM_UtlWindow(benchmark::State& state, const char* pszName) {
    BenchState st;
    TFmaEntry e;
    e.iKind = kEntryUtl;
    e.iCode = iUtlFunctionCode(pszName);
    e.tRef.atArgs[0] = TNode::tCall(kNodeCall, 1, 0);
    e.tRef.atArgs[1] = TNode::tNumber(static_cast<double>(state.range(0)));
    for (auto _ : state) {
        st.vOut[1] = TOneData{};
        for (int b = 0; b < kBars; ++b) bUtlExecute(&e, &st, 1, b, b);
        benchmark::DoNotOptimize(st.vOut[1].Data.back());
    }
    state.SetItemsProcessed(state.iterations() * kBars);
}
BENCHMARK_CAPTURE(BM_UtlWindow, average, "average")->Arg(20)->Arg(2000);
BENCHMARK_CAPTURE(BM_UtlWindow, max, "max")->Arg(20)->Arg(2000);
BENCHMARK_CAPTURE(BM_UtlWindow, stdev, "stdev")->Arg(20)->Arg(2000);

void BM_Tek(benchmark::State& state, const char* pszName) {
    BenchState st;
    TFmaEntry e;
    e.iKind = kEntryTek;
    vCopyFmaName(e.tRef.szName, 32, pszName);
    for (int k = 0; k < 4; ++k) e.tRef.atArgs[k] = TNode::tNumber(k == 0 ? 14 : 3);
    for (auto _ : state) {
        st.vOut[1] = TOneData{};
        for (int b = 0; b < kBars; ++b) bTekExecute(&e, &st, 1, b, b);
        benchmark::DoNotOptimize(st.vOut[1].Data.back());
    }
    state.SetItemsProcessed(state.iterations() * kBars);
}
BENCHMARK_CAPTURE(BM_Tek, ADX, "ADX");
BENCHMARK_CAPTURE(BM_Tek, K, "K");
BENCHMARK_CAPTURE(BM_Tek, MACD, "MACD");
BENCHMARK_CAPTURE(BM_Tek, RSI, "RSI");

void BM_GroupOpen(benchmark::State& state) {
    CFmaGroup g;
    std::vector<TNode> nodes(40, TNode::tNumber(1));
    std::vector<TFunctionRef> refs(6);
    for (int f = 0; f < 500; ++f) {
        TFmaHeader h;
        vCopyFmaName(h.szName, 31, "F" + std::to_string(f));
        g.bAddFormula(h, nodes, refs, "comment");
    }
    std::stringstream ss(std::ios::in | std::ios::out | std::ios::binary);
    g.bWrite(ss);
    const std::string bytes = ss.str();
    for (auto _ : state) {
        CFmaGroup r;
        r.bLoadMemory(bytes);
        std::vector<TNode> n;
        std::vector<TFunctionRef> x;
        benchmark::DoNotOptimize(r.bGetFormulaCode("F250", n, x));
    }
}
BENCHMARK(BM_GroupOpen);

// The alarm screens recompile every condition of a decision when one
// changes: one condition of about 2,000 characters with ten calls must
// compile in well under a millisecond.
void BM_ConditionCompile(benchmark::State& state) {
    std::string sText;
    for (int i = 0; i < 10; ++i) {
        if (i) sText += " && ";
        sText += "(\"MYGROUP\".\"INDICATOR" + std::to_string(i) + "\"(12, 26, 9, 1.5 * 2, (3 + 4) % 5) - 2 > " +
                 std::to_string(i) + " || mygroup.SIGNAL_LINE_VALUE(" + std::to_string(i) + ", 0.25) <= $LIMIT * 100)";
    }
    while (sText.size() < 2000) sText += " + 0";
    for (auto _ : state) {
        C_Decision d;
        d.vVariables = {{"$LIMIT", 3}};
        d.iAddCondition();
        benchmark::DoNotOptimize(d.bSetConditionText(0, sText));
    }
    state.SetLabel(std::to_string(sText.size()) + " characters");
}
BENCHMARK(BM_ConditionCompile)->Unit(benchmark::kMicrosecond);

}  // namespace
