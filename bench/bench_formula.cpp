// The formula libraries per bar over 20,000 generated bars: the utl window
// functions keep running sums and extremes (constant time per bar, however
// long the window; target 5 ns a bar as a history run calls them), and the
// tek indicators work a run's bars out at its first call, reading the bars as
// the columns they lie in (target: 20 ns a bar).
// Items are bars. Opening a group of 500 formulas inflates one block only.
#include <benchmark/benchmark.h>

#include <cmath>
#include <sstream>
#include <vector>

#include "support/FakeRawData.h"
#include "BenchDataRoot.h"
#include "formula/Decision.h"
#include "formula/ExecData.h"
#include "formula/FmaBuilder.h"
#include "formula/FmaCompiler.h"
#include "formula/Template.h"
#include "foundation/FolderUtil.h"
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
    TFmaRun tRunNow;
    TFmaRun tRun() override { return tRunNow; }
    TFmaColumn tSeriesColumn(int s) override { return {vSeries[static_cast<size_t>(s)].data(), 0, kBars}; }
    void vSeriesIndexes(int, int iFromBase, int n, int32_t* pOut) override {
        for (int k = 0; k < n; ++k) pOut[k] = iFromBase + k;
    }
};

TFmaEntry tBenchUtl(const char* pszName, double dWindow) {
    TFmaEntry e;
    e.iKind = kEntryUtl;
    e.iCode = iUtlFunctionCode(pszName);
    e.tRef.atArgs[0] = TNode::tCall(kNodeCall, 1, 0);
    e.tRef.atArgs[1] = TNode::tNumber(dWindow);
    return e;
}

// As a template's history run calls it: all bars at once, the series read where it lies.
void BM_UtlWindow(benchmark::State& state, const char* pszName) {
    BenchState st;
    const TFmaEntry e = tBenchUtl(pszName, static_cast<double>(state.range(0)));
    std::vector<int32_t> vIndexes(kBars);
    for (int b = 0; b < kBars; ++b) vIndexes[static_cast<size_t>(b)] = b;
    for (auto _ : state) {
        st.vOut[1] = TOneData{};
        bUtlExecuteAcross(&e, &st, 1, 0, kBars, vIndexes.data());
        benchmark::DoNotOptimize(st.vOut[1].Data.back());
    }
    state.SetItemsProcessed(state.iterations() * kBars);
}
BENCHMARK_CAPTURE(BM_UtlWindow, average, "average")->Arg(20)->Arg(2000);
BENCHMARK_CAPTURE(BM_UtlWindow, max, "max")->Arg(20)->Arg(2000);
BENCHMARK_CAPTURE(BM_UtlWindow, stdev, "stdev")->Arg(20)->Arg(2000);

// One call a bar, as a live rerun of the newest bars calls it.
void BM_UtlWindowBarByBar(benchmark::State& state, const char* pszName) {
    BenchState st;
    const TFmaEntry e = tBenchUtl(pszName, static_cast<double>(state.range(0)));
    for (auto _ : state) {
        st.vOut[1] = TOneData{};
        for (int b = 0; b < kBars; ++b) bUtlExecute(&e, &st, 1, b, b);
        benchmark::DoNotOptimize(st.vOut[1].Data.back());
    }
    state.SetItemsProcessed(state.iterations() * kBars);
}
BENCHMARK_CAPTURE(BM_UtlWindowBarByBar, average, "average")->Arg(20);
BENCHMARK_CAPTURE(BM_UtlWindowBarByBar, max, "max")->Arg(20);

// A tek indicator's first nCalls bars, as a template's run over the bars
// calls it: outputs reserved, all but the last bar worked out ahead.
void vBenchTek(benchmark::State& state, const char* pszName, int nCalls) {
    BenchState st;
    TFmaEntry e;
    e.iKind = kEntryTek;
    vCopyFmaName(e.tRef.szName, 32, pszName);
    for (int k = 0; k < 4; ++k) e.tRef.atArgs[k] = TNode::tNumber(k == 0 ? 14 : 3);
    for (auto _ : state) {
        st.vOut[1] = TOneData{};
        st.vOut[1].Data.reserve(kBars);
        st.tRunNow = {uFmaNewRun(), kBars - 2};
        for (int b = 0; b < nCalls; ++b) bTekExecute(&e, &st, 1, b, b);
        benchmark::DoNotOptimize(st.vOut[1].Data.back());
    }
    state.SetItemsProcessed(state.iterations() * kBars);
}
void BM_Tek(benchmark::State& state, const char* pszName) { vBenchTek(state, pszName, kBars); }
BENCHMARK_CAPTURE(BM_Tek, ADX, "ADX");
BENCHMARK_CAPTURE(BM_Tek, K, "K");
BENCHMARK_CAPTURE(BM_Tek, MACD, "MACD");
BENCHMARK_CAPTURE(BM_Tek, RSI, "RSI");

// BM_Tek's first call alone: the run worked out ahead, without the calls that
// are answered from it (BM_Tek less this is the calls' share).
void BM_TekAhead(benchmark::State& state, const char* pszName) { vBenchTek(state, pszName, 1); }
BENCHMARK_CAPTURE(BM_TekAhead, ADX, "ADX");
BENCHMARK_CAPTURE(BM_TekAhead, K, "K");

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

// One template of a 12-element condition over C, H, L and V run per
// commodity over 5,000 day bars (the series fixed in memory, loading not
// counted): items are commodity runs. Targets: 1,800 commodities in 0.15 s;
// the live rerun of the last bar for all 1,800 in 1 ms.
namespace {

constexpr int kTplBars = 5000;
constexpr int kTplStocks = 1800;

struct TplBenchFixture {
    C_BenchDataRoot root{"/tmp/bench_tplXXXXXX"};
    FakeRawData::TShared tShared;
    CTemplate t{".\\FORMULA\\"};
    bool bOk = false;
    TplBenchFixture() {
        for (int b = 0; b < kTplBars; ++b) {
            const double c = 100 + 10 * std::sin(b * 0.013) + (b % 5);
            tShared.mFields["c"].push_back(c);
            tShared.mFields["h"].push_back(c + 1 + b % 3);
            tShared.mFields["l"].push_back(c - 1 - b % 2);
            tShared.mFields["v"].push_back(1000 + (b * 7919) % 5000);
        }
        tShared.iLastHistory = kTplBars - 2;
        N_User_RW_Interface::vSetRawDataFactory([this] { return std::make_unique<FakeRawData>(&tShared); });
        NPlatform::MyCompiler c;
        c.vOpenText("#GroupName=\"B\"\n#public:\n[day]f=(stk.c+stk.h+stk.l)/3>[1#]stk.c&&stk.v>[1#]stk.v*1.5;\n");
        bOk = root.bOk() && c.bRun() && bMakeDirectoryTree(".\\FORMULA") &&
              c.rBuilder().rGroup().bSaveFile(".\\FORMULA\\B.FMA") && t.bAddFunction("B", "f", 3, 1, nullptr);
    }
    ~TplBenchFixture() { N_User_RW_Interface::vSetRawDataFactory(nullptr); }
};

void BM_TemplateWholeMarket(benchmark::State& state) {
    TplBenchFixture f;
    if (!f.bOk) return state.SkipWithError("template not built");
    std::vector<CData> vData(static_cast<size_t>(state.range(0)));
    for (size_t i = 0; i < vData.size(); ++i) {
        vData[i].bAttachTemplate(&f.t);
        vData[i].vSetStockID(std::to_string(1000 + i).c_str());
    }
    for (auto _ : state)
        for (auto& d : vData) benchmark::DoNotOptimize(d.bExecute(false));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TemplateWholeMarket)->Arg(kTplStocks)->Unit(benchmark::kMillisecond);

void BM_TemplateLiveRerun(benchmark::State& state) {
    TplBenchFixture f;
    if (!f.bOk) return state.SkipWithError("template not built");
    std::vector<CData> vData(kTplStocks);
    for (size_t i = 0; i < vData.size(); ++i) {
        vData[i].bAttachTemplate(&f.t);
        vData[i].vSetStockID(std::to_string(1000 + i).c_str());
        vData[i].bExecute(true);
    }
    for (auto _ : state)
        for (auto& d : vData) benchmark::DoNotOptimize(d.bExecuteRealtime());
    state.SetItemsProcessed(state.iterations() * kTplStocks);
}
BENCHMARK(BM_TemplateLiveRerun)->Unit(benchmark::kMillisecond);

}  // namespace
