// The newly-traded-stock check on the packet road: every legacy trade goes
// through iCheckNewTrade. Two screens show a big-trade list; the trades
// alternate between a stock that meets the volume condition and one that
// does not. Reports trades checked per second.
#include "support/FakeNameDirectory.h"
#include "BenchDataRoot.h"
#include "foundation/AppFolders.h"
#include "platform/WinPath.h"
#include "screens/quote/NewTradeRegistry.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

T_NewTradeRecord tTrade(uint16_t wCode, int32_t iVolume) {
    T_NewTradeRecord r;
    r.nKind = 0;
    r.wCode = wCode;
    r.vSetAt(T_NewTradeRecord::kVolume, iVolume);
    r.vSetAt(T_NewTradeRecord::kReference, 10000);
    r.vSetAt(T_NewTradeRecord::kPrice, 10100);
    r.vSetAt16(T_NewTradeRecord::kPending, 1);
    r.dwTime = 93000;
    return r;
}

void BM_CheckNewTradeTwoScreens(benchmark::State& state) {
    C_BenchDataRoot root("/tmp/tq-bench-newtrade-XXXXXX");
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(N_Platform::sNativePath(sSystemFile("x"))).parent_path(), ec);
    C_FakeNameDirectory names;
    names.vAdd(0, 1101, "1101", "台泥");
    names.vAdd(0, 2330, "2330", "台積電");
    C_NewTradeRegistry store;
    store.bInit(2);
    store.m_nVolume = 10;
    store.vRegisterScreen(0, true);
    store.vRegisterScreen(1, true);
    const T_NewTradeRecord aTrades[2] = {tTrade(2330, 50), tTrade(1101, 2)};
    size_t u = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.iCheckNewTrade(aTrades[u & 1]));
        ++u;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CheckNewTradeTwoScreens);

}  // namespace
