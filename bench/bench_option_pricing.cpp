// The pricing formulas at the rate the option quote table and the warrant
// screens call them: one option's theoreticals (with its implied
// volatility), one warrant by Black-Scholes and one by the barrier model.
#include "screens/derivatives/OptionPricing.h"
#include "screens/derivatives/SubsFormula.h"

#include <benchmark/benchmark.h>

namespace {

void BM_OptionTheoreticals(benchmark::State& state) {
    N_OptionPricing::T_OptionTheoreticals t;
    double K = 17000;
    for (auto _ : state) {
        K = K >= 19000 ? 17000 : K + 100;
        const double P = N_OptionPricing::dBlackScholesValue(18000, K, 30.0 / 365, 'C', 0.0175, 0.22);
        N_OptionPricing::vOptionTheoreticals(18000, K, 30.0 / 365, 'C', 0.0175, 0.2, P, t);
        benchmark::DoNotOptimize(t);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OptionTheoreticals);

void BM_WarrantModule(benchmark::State& state) {
    const double H = static_cast<double>(state.range(0));
    N_System::N_Memory::C_SharePtr<N_SUBS_Formula::C_SubsFormulaModule> p;
    if (!N_SUBS_Formula::bCreateSubsFormulaModule(p, "C", 50, 120, 0.015, 0.35, 0.2, H)) {
        state.SkipWithError("no module");
        return;
    }
    for (auto _ : state) {
        p->vCalculate(48, 0.9);
        benchmark::DoNotOptimize(p->m_dPrice);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WarrantModule)->Arg(0)->Arg(60);

}  // namespace
