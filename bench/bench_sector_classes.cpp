// One refresh of the category grid: 40 sectors of 30 member stocks each,
// every member's values read from a hub in memory.
#include "screens/sector/ClassQuoData.h"

#include "support/FakeHub.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Serves 40 sectors of 30 stocks each and times vRefreshClassRows followed by vResetHighLowIfIdle
// on rows loaded once beforehand. The member source and the hub number their stocks alike, so the
// members of each sector have quotes in memory.
class C_BenchMembers : public N_ClassQuo::I_ClassMembers {
public:
    void vCollectSectors(std::vector<int32_t>& a) override {
        a.clear();
        for (int32_t i = 0; i < 40; ++i) a.push_back(i);
    }
    void vCollectMembers(int32_t c, std::vector<T_StockInfoKeys>& a) override {
        a.clear();
        // Sector c owns the codes c * 30 to c * 30 + 29: sector 2 has 60 to 89, and the last
        // sector ends at 1199, the last code put in the hub.
        for (uint16_t i = 0; i < 30; ++i) a.push_back(tStockKey(1, static_cast<uint16_t>(c * 30 + i)));
    }
    std::string sCategoryCode(int32_t c) override { return std::to_string(c); }
    std::string sCategoryName(int32_t) override { return "sector"; }
};

void BM_CategoryRefresh(benchmark::State& state) {
    C_FakeHub hub;
    for (uint16_t w = 0; w < 40 * 30; ++w)
        hub.rAdd(0, tStockKey(1, w)).mInt = {{6, 10000 + w}, {12, 10000}, {8, 10100 + w}, {9, 9900}, {22, 1000 + w},
                                             {26, 900}, {24, 400}, {25, 600}, {31, 1500}};
    C_BenchMembers members;
    N_ClassQuo::C_SystemClassQuoData data(99, {}, "/nonexistent-folder", &members);
    data.vLoadClassRows();
    for (auto _ : state) {
        data.vRefreshClassRows();
        data.vResetHighLowIfIdle();
        benchmark::DoNotOptimize(data.m_aRows.data());
    }
}
BENCHMARK(BM_CategoryRefresh);

}  // namespace
