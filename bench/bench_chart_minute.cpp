// The minute chart's tick arranger: taking a day of 10,000 ticks into
// five-minute bars, then one refresh with 10 new ticks, as the chart does
// at every live poll.
#include "chart/view/ArrangeMinTick.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kTicks = 10000;

class C_BenchInputs : public I_MinTickInputs {
public:
    int64_t llStatus(const char* s) override {
        const std::string n = s;
        return n == "小數位數" ? 2 : n == "參考價" ? 5000 : n == "交易日" ? 19790 * 86400 + 18000 : 0;
    }
    bool bStatusChanged(const char*) override { return false; }
    void vLoadSessions(C_TradingSessions& r) override { r.vAddTradingSession(32400, 48600); }
    void vLock() override {}
    void vUnlock() override {}
    int iTickCount() override { return static_cast<int>(m_v.size()); }
    bool bReadTick(int i, T_MinTickRow& r) override {
        r = m_v[static_cast<size_t>(i)];
        return true;
    }
    bool bTicksChanged() override { return true; }
    int iOrderCount() override { return 0; }
    bool bReadOrder(int, T_MinOrderRow&) override { return false; }
    // Ticks spread over the session 09:00-13:30.
    void vAdd(int n) {
        for (int i = 0; i < n; ++i) {
            const int k = static_cast<int>(m_v.size());
            m_v.push_back({32400 + k * 16200 / (kTicks + 100), 5000 + (k * 7919) % 200, 1.0 + k % 7, 0});
        }
    }
    std::vector<T_MinTickRow> m_v;
};

void BM_TakeADayOfTicks(benchmark::State& s) {
    for (auto _ : s) {
        auto p = std::make_unique<C_BenchInputs>();
        p->vAdd(kTicks);
        C_ArrangeMinTick a;
        a.vStart(C_ArrangeMinTick::T_Flags{}, "5分線", std::move(p));
        std::vector<T_GRID_REC> v;
        a.bGetBars(v);
        benchmark::DoNotOptimize(v.data());
    }
}
BENCHMARK(BM_TakeADayOfTicks)->Unit(benchmark::kMillisecond);

void BM_RefreshTenNewTicks(benchmark::State& s) {
    auto p = std::make_unique<C_BenchInputs>();
    C_BenchInputs* q = p.get();
    p->vAdd(kTicks);
    C_ArrangeMinTick a;
    a.vStart(C_ArrangeMinTick::T_Flags{}, "5分線", std::move(p));
    std::vector<T_GRID_REC> v;
    for (auto _ : s) {
        s.PauseTiming();
        q->vAdd(10);
        s.ResumeTiming();
        a.bRefresh();
        a.bGetBars(v);
        benchmark::DoNotOptimize(v.data());
    }
}
// Late ticks fall in the session's last bar, which runs to the margin.
BENCHMARK(BM_RefreshTenNewTicks)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace
