// The settings reader over a file of one section with 100,000 and with
// 1,000,000 "Knnnnnnn=V" lines (1.2 MB and 12 MB, the form of a pushed
// CONFIG.DAT at its worst): the time grows with the file, so the second
// takes at most 20 times the first. The read a lookup and a change follow
// are timed with it, as a pushed file is read and laid over the user's.
#include "BenchDataRoot.h"

#include "foundation/IniFile.h"
#include "platform/WinPath.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

void vWriteKeys(const std::string& sNative, int nKeys) {
    std::string s = "[SYSTEM]\r\n";
    s.reserve(static_cast<size_t>(nKeys) * 12 + 16);
    char sz[32];
    for (int i = 1; i <= nKeys; ++i) {
        std::snprintf(sz, sizeof sz, "K%07d=V\r\n", i);
        s += sz;
    }
    std::ofstream(sNative, std::ios::binary) << s;
}

void BM_ReadSettingsKeys(benchmark::State& state) {
    C_BenchDataRoot root("/tmp/bench_ini_read_XXXXXX");
    if (!root.bOk()) {
        state.SkipWithError("no data root");
        return;
    }
    const int nKeys = static_cast<int>(state.range(0));
    vWriteKeys(N_Platform::sNativePath("CONFIG.DAT"), nKeys);
    const std::string sPath = N_Platform::sNativePath("CONFIG.DAT");
    char szLast[16];
    std::snprintf(szLast, sizeof szLast, "k%07d", nKeys);
    for (auto _ : state) {
        C_IniFile f(sPath.c_str());
        f.vSetSaveOnRelease(false);
        benchmark::DoNotOptimize(f.pGetValue(szLast, "system"));
        f.bSetValue("IP_ADDR", "127.0.0.1", "SYSTEM");
        benchmark::DoNotOptimize(f.vSections().size());
    }
    state.SetItemsProcessed(state.iterations() * nKeys);
}
BENCHMARK(BM_ReadSettingsKeys)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
