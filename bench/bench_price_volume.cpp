// The price-volume table's data: one stock's 180-day history file of 200
// prices a day loaded and accumulated into the 2,000-pair list (< 2 ms per
// stock), and the stock source's rebuild of today's list from 20,000 ticks
// (< 1 ms).
#include "BenchDataRoot.h"
#include "chart/framework/TekDoc.h"
#include "history/PQHisFile.h"
#include "screens/statistics/PQDataSource.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

void BM_LoadAndAccumulate180Days(benchmark::State& state) {
    C_BenchDataRoot root("/tmp/tq_bench_pq_XXXXXX");
    {
        PQHisFile f("2330");
        for (int d = 0; d < 180; ++d) {
            std::vector<T_PQ_ITEM> v;
            for (int i = 0; i < 200; ++i) v.push_back(T_PQ_ITEM{60000 + 50 * (d % 40) - 50 * i, 10 + i});
            f.putDayPQ(20000 + d, v);
        }
    }
    std::vector<T_PQ_ITEM> vList(MAX_ACCU_ITEM);
    for (auto _ : state) {
        PQHisFile f("2330", PQHisFile::READER);
        int n = 0;
        for (int i = 0; i < f.iGetDayCount(); ++i) f.bAddDayPQ(f.iGetDay(i), vList.data(), n, 0.97f);
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_LoadAndAccumulate180Days)->Unit(benchmark::kMillisecond);

class C_BenchServices : public I_PQServices {
public:
    int32_t iTradeDay() override { return 20400; }
    std::unique_ptr<C_TEK_DOC> pNewDayDoc(const C_Commodity&) override { return nullptr; }
    bool bCommodityRecordReadable(const C_Commodity&) override { return false; }
    int iNameDecimals(const C_Commodity&) override { return 2; }
};

// 20,000 ticks over 300 prices; every refresh sees another count.
class C_BenchTicks : public I_PQStockTicks {
public:
    void vAttach(const C_Commodity&) override {}
    void vStop() override {}
    int32_t iLastCount() override { return 20000 - (++m_iCalls & 1); }
    void vGetTick(int32_t i, int32_t& p, int32_t& v) override {
        p = 59000 + 50 * ((i * 7919) % 300);
        v = 1 + i % 5;
    }
    int m_iCalls = 0;
};

void BM_StockTodayFrom20000Ticks(benchmark::State& state) {
    C_BenchDataRoot root("/tmp/tq_bench_pq_XXXXXX");
    C_BenchServices svc;
    C_PQ_STOCK_SOURCE s(C_Commodity("2330"), std::make_unique<C_BenchTicks>(), svc);
    for (auto _ : state) benchmark::DoNotOptimize(s.iRefresh());
}
BENCHMARK(BM_StockTodayFrom20000Ticks)->Unit(benchmark::kMicrosecond);

}  // namespace
