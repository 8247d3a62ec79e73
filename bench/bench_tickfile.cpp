// Appending ticks to a day file and reading one commodity back.
#include "tickfile/BigTickFileAccess.h"
#include "platform/WinPath.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>

using namespace NTick::NKernel;
using T_Key = T_OldStockInfoKeysWithNameID;
using T_File = C_BigTickFileAccess<T_Key, T_ComboTick, C_BigFileRule>;

namespace {

// The process id in the name keeps two runs at once apart. Whatever an earlier process with the
// same id left is removed first, and the data root is pointed at the folder only once it exists.
std::filesystem::path pRoot() {
    auto root = std::filesystem::temp_directory_path() / ("twquote-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    N_Platform::vSetDataRoot(root.string());
    return root;
}

// The code fills the first two key bytes in the machine's own order, and k{} zeroes whatever is
// not set here. All keys share one month and day.
T_Key tKey(uint16_t code) {
    T_Key k{};
    std::memcpy(k.abyKey, &code, 2);
    k.byMonth = 12;
    k.byDay = 16;
    return k;
}

void BM_AppendTicks(benchmark::State& state) {
    auto root = pRoot();
    const int commodities = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // Clearing the folder and opening the file stay off the clock. The removal also makes each
        // iteration start without the ticks of the one before.
        state.PauseTiming();
        std::filesystem::remove_all(root / "TICK");
        T_File f;
        T_TickManagerFile p;
        f.bSetPath("TICK", true);
        f.bOpen(tKey(0), p);
        state.ResumeTiming();
        // The tick number is the outer loop, so commodities interleave as in a live feed: tick 0
        // of each, then tick 1. With 10 commodities that is 20,000 writes.
        for (uint32_t n = 0; n < 2000; ++n)
            for (int c = 0; c < commodities; ++c) f.iWrite(tKey(uint16_t(c)), T_ComboTick{int32_t(n), 1, 2, 3, 4}, &n);
        // Inside the timed part, so the cost of flushing is counted with the appends.
        f.vFlush();
    }
    state.SetItemsProcessed(state.iterations() * 2000 * commodities);
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_AppendTicks)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_ReadCommodity(benchmark::State& state) {
    auto root = pRoot();
    T_File f;
    T_TickManagerFile p;
    f.bSetPath("TICK", true);
    f.bOpen(tKey(0), p);
    for (uint32_t n = 0; n < 5000; ++n)
        for (uint16_t c = 0; c < 50; ++c) f.iWrite(tKey(c), T_ComboTick{int32_t(n), 1, 2, 3, 4}, &n);
    std::vector<T_ComboTick> v;
    uint16_t c = 0;
    for (auto _ : state) {
        f.iRead(tKey(c), v);
        // Moves on to another commodity for each read and wraps from 49 to 0, staying within the
        // 50 written.
        c = uint16_t((c + 1) % 50);
        benchmark::DoNotOptimize(v.data());
    }
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_ReadCommodity);

}  // namespace
