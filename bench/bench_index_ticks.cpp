// The index kernel's trade ticks: appending a trading day's ticks of 200
// indexes to an IDX day file, and looking one index's ticks up by its key,
// in the file and through the kernel tick manager's store; the kernel's tick
// cache taking a day of them (its time a tick and its bytes a tick).
#include "markets/index/IDXTickCache.h"
#include "tickfile/IndexTickFiles.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace N_ApKernel::N_Kernel;
using namespace NTick::NKernel;
using T_File = C_BigTickFileAccess<T_IDXKeyWithIDName, T_IDX_Tick, C_IDXTickRule>;

namespace {

constexpr int kIndexes = 200;

std::filesystem::path pRoot() {
    auto root = std::filesystem::temp_directory_path() / ("twquote-bench-idx-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    N_Platform::vSetDataRoot(root.string());
    return root;
}

// Built once, so that the loops measure the files and the store only.
const T_IDXKeyWithIDName& tKey(int i) {
    static const std::vector<T_IDXKeyWithIDName> s_vKeys = [] {
        std::vector<T_IDXKeyWithIDName> v;
        for (int j = 0; j < kIndexes; ++j) {
            T_StockInfoKeys k;
            vSetCommodityKey(k, kIDXCommodityKind, static_cast<uint16_t>(j + 1));
            const std::string id = "M_" + std::to_string(10000 + j);
            v.push_back(tMakeIDXKey(k, id.c_str(), IDX_TICK_TRADE, 12, 16));
        }
        return v;
    }();
    return s_vKeys[static_cast<size_t>(i)];
}

T_TickManagerFile tParams() {
    T_TickManagerFile p;
    p.wBlockSize = kIDXBlockSize;
    p.wTableCapacity = kIDXTableCapacity;
    p.sFolder = "1216\\";
    p.sName = "IDX";
    return p;
}

T_IDX_Tick tTick(uint32_t n) {
    return T_IDX_Tick{int32_t(32400 + n), int32_t(1800000 + n), int32_t(n), 1, 2, 3, 4, 5, 6};
}

void vFill(T_File& f, uint32_t dwTicks) {
    f.bSetPath("TICK", true);
    f.bOpen(tKey(0), tParams());
    for (uint32_t n = 0; n < dwTicks; ++n)
        for (int i = 0; i < kIndexes; ++i) f.iWrite(tKey(i), tTick(n), &n);
    f.vFlush();
}

// Ticks of all 200 indexes, one round of numbers after another, as the
// kernel hands them over during the day.
void BM_AppendIndexTicks(benchmark::State& state) {
    auto root = pRoot();
    const uint32_t dwTicks = static_cast<uint32_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(root / "TICK");
        T_File f;
        state.ResumeTiming();
        vFill(f, dwTicks);
    }
    state.SetItemsProcessed(state.iterations() * dwTicks * kIndexes);
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_AppendIndexTicks)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_LookUpIndexInDayFile(benchmark::State& state) {
    auto root = pRoot();
    T_File f;
    vFill(f, 1000);
    std::vector<T_IDX_Tick> v;
    int i = 0;
    for (auto _ : state) {
        f.iRead(tKey(i), v);
        i = (i + 1) % kIndexes;
        benchmark::DoNotOptimize(v.data());
    }
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_LookUpIndexInDayFile);

// A screen's read of one index through the manager: its store entry found
// by the 34-byte key, held and let go.
void BM_LookUpIndexInStore(benchmark::State& state) {
    auto root = pRoot();
    N_Platform::C_ManualClock clock;
    clock.m_dwTick = 1000;
    N_Platform::vSetClock(&clock);
    {
        C_IDXTradeTickManager m;
        m.bInitial(TICKMODE_MEMORY);
        m.rStore().m_iCacheLimit = kKernelTickCacheLimit;
        for (int i = 0; i < kIndexes; ++i) {
            m.pAcquireTicks(tKey(i));
            m.vReleaseTicks(tKey(i));
        }
        for (uint32_t n = 0; n < 1000; ++n)
            for (int i = 0; i < kIndexes; ++i) m.vAddTickA(tKey(i), n, tTick(n));
        m.vFlush();
        int i = 0;
        for (auto _ : state) {
            const T_IDXKeyWithIDName& k = tKey(i);
            benchmark::DoNotOptimize(m.pAcquireTicks(k));
            m.vReleaseTicks(k);
            i = (i + 1) % kIndexes;
        }
    }
    N_Platform::vSetClock(nullptr);
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_LookUpIndexInStore);

// A day of trade ticks of 200 indexes through the kernel's tick cache, each
// tick built on the one before as the kernel does: the time and price move
// a little, the totals grow, the order figures move. bytes_per_tick is what
// the records take at the end (a tick record is 36 bytes and its number 4).
void BM_IndexTickCacheDay(benchmark::State& state) {
    const uint32_t dwTicks = static_cast<uint32_t>(state.range(0));
    std::vector<std::string> vIds;
    for (int i = 0; i < kIndexes; ++i) vIds.push_back("M_" + std::to_string(10000 + i));
    size_t uBytes = 0;
    for (auto _ : state) {
        C_IDXTickCache<T_IDX_Tick> cache;
        uint32_t dwSeed = 1;
        for (uint32_t n = 0; n < dwTicks; ++n)
            for (const std::string& sID : vIds) {
                bool bRepeat = false;
                T_IDX_Tick& t = cache.rRecord(sID, n, true, bRepeat);
                dwSeed = dwSeed * 1103515245u + 12345u;
                const int32_t r = static_cast<int32_t>(dwSeed >> 16);
                t.iTime += 5;
                t.iPrice += r % 41 - 20;
                t.iTotalVolume += 100 + r % 900;
                t.iTotalAmount += 5000 + r % 20000;
                t.iTotalCount += 10 + r % 50;
                t.iBuyOrderCount += r % 7 - 3;
                t.iSellOrderCount += r % 5 - 2;
                t.iBuyOrderVolume += r % 3001 - 1500;
                t.iSellOrderVolume += r % 2001 - 1000;
            }
        uBytes = cache.uRecordBytes();
        benchmark::DoNotOptimize(uBytes);
    }
    state.SetItemsProcessed(state.iterations() * dwTicks * kIndexes);
    state.counters["bytes_per_tick"] = static_cast<double>(uBytes) / (double(dwTicks) * kIndexes);
}
BENCHMARK(BM_IndexTickCacheDay)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
