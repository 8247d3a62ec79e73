// The option tick chart screen (433) redraws its panels on every new tick:
// one forced pass of the quote grid, the five-level book, the theoretical
// panel (the implied volatility and Greeks worked out again) and the title,
// and the number texts of one pass.
#include "BenchDataRoot.h"
#include "BenchSupport.h"

#include "support/FakeRecordLink.h"
#include "display/TextOut.h"
#include "lists/Shuttle.h"
#include "screens/derivatives/OptionTickChart.h"
#include "screens/derivatives/OptionTickFormat.h"
#include "screens/quote/ReadWriteScreen.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

T_StockInfoKeys tOpt(uint32_t dwStrike, char c) {
    T_StockInfoKeys k;
    k.vSet(0x94, 0x40, 0x66, dwStrike, static_cast<uint8_t>(c));
    return k;
}

// Holds one underlying futures record and 40 option records, a call and a put for each strike from
// 17000 to 18900. The contract the benchmark opens, the 18000 call, must be among them.
class C_Kernel : public C_FakeLink {
public:
    C_Kernel() {
        T_StockInfoKeys u;
        u.abyKey[0] = 255;
        u.abyKey[3] = 148;
        T_Record& f = rNew(m_mFutures, u);
        f[187] = 0x0A;
        vPut32(f, 9 + 1 + 4 * 7, 1800000);
        for (int i = 0; i < 20; ++i) {
            const uint32_t k = 17000 + 100 * static_cast<uint32_t>(i);
            for (char c : {'C', 'P'}) {
                m_vKeys.push_back(tOpt(k, c));
                T_Record& r = rNew(m_mOptions, tOpt(k, c));
                r[187] = 0x8A;
                r[9] = 30;
                // Fills slots 9 to 28 with rising values, 40000 to 41900, so slot 19 gets 41000.
                // Slots 5 and 7, set below, lie outside this run.
                for (int q = 0; q < 20; ++q) vPut32(r, static_cast<size_t>(9 + 1 + 4 * (9 + q)), 40000 + 100 * q);
                vPut32(r, 9 + 1 + 4 * 5, 40000);  // reference
                // Set apart from the reference, so the change is not zero: 42446 - 40000 = 2446,
                // about 6.1 percent.
                vPut32(r, 9 + 1 + 4 * 7, 42446);  // last
                vPut32(r, 188, 2000);
            }
        }
    }
    bool bGetOptionKeys(std::vector<T_StockInfoKeys>& v, uint8_t, uint16_t, uint8_t) override {
        v = m_vKeys;
        return true;
    }
    std::vector<T_StockInfoKeys> m_vKeys;
};

void BM_OptionTickPanels(benchmark::State& state) {
    C_BenchDataRoot root("/tmp/tq-bench-option-tick-XXXXXX");
    C_BenchScreen screen(state);
    if (!screen.bOpen()) return;
    bInitScreenFontSizes();
    C_Kernel kernel;
    vSetKernelRecordLink(&kernel);
    C_ReadWrite_SCREEN rec;
    // Saves freshly constructed settings before the chart screen is initialised.
    rec.bSaveSetting();
    {
        // This inner block destroys the screen and the navigator before the record link is cleared
        // and the kernel goes away, also when bInit fails.
        C_SHUTTLE nav;
        nav.rActive().m_iListType = 4;
        nav.m_CurStock.tKey = tOpt(18000, 'C');
        C_OptionTickChartScreen s;
        if (!s.bInit(&nav)) {
            state.SkipWithError("the contract did not resolve");
        } else {
            s.m_iSideMode = 0;
            // The static parts are drawn once, outside the timed loop.
            s.vDrawStatic();
            for (auto _ : state) {
                // The fake records do not change between iterations, so no new tick would call for
                // a redraw; the flag is raised again before each pass.
                s.m_bForce = true;
                s.vRefreshPanels(true);
                s.vDrawTitle();
                benchmark::DoNotOptimize(s.m_tTheo.dTheoValue);
            }
            state.SetItemsProcessed(state.iterations());
        }
    }
    vSetKernelRecordLink(nullptr);
}
BENCHMARK(BM_OptionTickPanels)->Unit(benchmark::kMicrosecond);

void BM_OptionTickTexts(benchmark::State& state) {
    using namespace N_OptionTick;
    int32_t v = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(sPriceText(v, 2));
        // Starts at -4999 and turns positive once v passes 5000, so both signs are formatted.
        benchmark::DoNotOptimize(sChangeText(v - 5000, 2));
        benchmark::DoNotOptimize(sPercentText(v + 10000, 10000));
        benchmark::DoNotOptimize(sRealText(0, 25.34, 2));
        benchmark::DoNotOptimize(sRealText(2, 424.457966650, 2));
        benchmark::DoNotOptimize(sRealText(1, 52.143472, 2));
        // Varies the input without a random generator: 1, 8, 57, 400 and so on. v stays between 1
        // and 999983, so v * 7 is below 7 million and cannot overflow.
        v = v * 7 % 999983 + 1;
    }
    // Six texts are made per iteration; the factor must follow if a call is added or removed.
    state.SetItemsProcessed(state.iterations() * 6);
}
BENCHMARK(BM_OptionTickTexts);

}  // namespace
