// The formula data adapters: a futures contract's day of 100,000 ticks
// arranged into one- and five-minute bars, and one new tick appended to an
// arranged day (the refresh the real-time reader runs on each new tick).
#include "formula/data/ArrangeMin2.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace N_FormulaData;

constexpr int32_t kBenchDay = 20000;
constexpr int32_t kOpen = kBenchDay * 86400 + 18000 + 8 * 3600 + 45 * 60;
constexpr int32_t kClose = kOpen + 5 * 3600;

class C_BenchSource final : public I_ArrangeSource {
public:
    T_ArrangeFlags tFlags() override { return {false, true, false, false, false}; }
    int32_t iTradeDay() override { return kBenchDay * 86400 + 18000; }
    int iDecimals() override { return 0; }
    double dReference() override { return 17000; }
    bool bSessionFieldsChanged() override { return false; }
    bool bReferenceChanged() override { return false; }
    bool bDecimalsChanged() override { return false; }
    bool bNewTicks() override { return true; }
    void vLoadSessions() override {}
    T_TradingSession tFindSession(int32_t t) override {
        return t >= kOpen - 900 && t <= kClose + 60 ? T_TradingSession{kOpen, kClose, 900, 60} : T_TradingSession{};
    }
    void vBeginRead() override {}
    void vEndRead() override {}
    int iTickCount() override { return static_cast<int>(m_v.size()); }
    bool bTick(int i, T_ArrangeTick& t) override {
        t = m_v[i];
        return true;
    }
    std::vector<T_ArrangeTick> m_v;
};

void vFillDay(C_BenchSource& s, int n) {
    s.m_v.clear();
    for (int i = 0; i < n; ++i)
        s.m_v.push_back({kOpen + static_cast<int32_t>(int64_t(i) * 18000 / n), 17000.0 + (i * 7919) % 61, 1.0 + i % 7});
}

void BM_ArrangeDayOf100000Ticks(benchmark::State& state) {
    C_BenchSource s;
    vFillDay(s, 100000);
    for (auto _ : state) {
        C_ArrangeMin2 a1(1), a5(2);
        a1.vInitFromSource(s);
        a5.vInitFromSource(s);
        std::vector<T_MinuteBar> v;
        a1.bGetBars(v);
        a5.bGetBars(v);
        benchmark::DoNotOptimize(v.data());
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_ArrangeDayOf100000Ticks)->Unit(benchmark::kMillisecond);

void BM_AppendOneTickToArrangedDay(benchmark::State& state) {
    C_BenchSource s;
    vFillDay(s, 100000);
    s.m_v.reserve(100000 + 2000000);
    C_ArrangeMin2 a(1);
    a.vInitFromSource(s);
    int32_t t = s.m_v.back().iTime;
    for (auto _ : state) {
        if (t < kClose) ++t;
        s.m_v.push_back({t, 17010, 1});
        benchmark::DoNotOptimize(a.bRefresh());
    }
}
BENCHMARK(BM_AppendOneTickToArrangedDay)->Iterations(1000000);

}  // namespace
