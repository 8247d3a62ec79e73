// The chart averages over 10,000 records: in full, and incrementally for one
// new record, as a chart recomputes on every live tick.
#include "chart/framework/SeriesAverages.h"
#include "BenchDayDoc.h"
#include "chart/framework/TekDoc.h"
#include "foundation/StockInfoKeys.h"
#include "kernel/Commodity.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Times three kinds of average over one shared series of 10,000 bars: over a plain array of
// closes, exponentially over the records, and through the document. Each has a full run from index
// 0 and a run for the last index only, which first fills the output once outside the timing
// because the earlier results must already be there.
constexpr int kBars = 10000;

class C_BenchDoc : public C_BenchDocBase {
public:
    C_BenchDoc() {
        float x = 100;
        for (int i = 0; i < kBars; ++i) {
            // Each step lies between -0.6 and +0.6: i = 1 gives 7919 % 13 = 2, so 0.2 - 0.6 =
            // -0.4. Any 13 bars in a row add up to about 0, so the price stays near 100.
            x += static_cast<float>((i * 7919) % 13) * 0.1f - 0.6f;
            T_GRID_REC r;
            r.fClose = r.fOpen = r.fHigh = r.fLow = x;
            // The last bar, 86400 * 19999 + 43200 = 1,727,956,800, still fits a 32-bit int.
            r.lTime = 86400 * (10000 + i) + 43200;  // 1997 to 2024
            m_vRecords.push_back(r);
        }
    }
};

// Built once at the first call and constant from then on, so the benchmarks can share it.
const C_BenchDoc& rDoc() {
    static const C_BenchDoc o;
    return o;
}

std::vector<float> vCloses() {
    std::vector<float> v;
    for (const T_GRID_REC& r : rDoc().m_vRecords) v.push_back(r.fClose);
    return v;
}

void BM_MovingAverageFull(benchmark::State& st) {
    const std::vector<float> x = vCloses();
    std::vector<float> o;
    for (auto _ : st) {
        vMovingAverage(o, x, 0, kBars, 20);
        benchmark::DoNotOptimize(o.data());
    }
}
BENCHMARK(BM_MovingAverageFull);

void BM_MovingAverageOneNew(benchmark::State& st) {
    const std::vector<float> x = vCloses();
    std::vector<float> o;
    vMovingAverage(o, x, 0, kBars, 20);
    for (auto _ : st) {
        // Each pass recomputes the same last bar, so the output neither grows nor shifts between
        // iterations.
        vMovingAverage(o, x, kBars - 1, kBars, 20);
        benchmark::DoNotOptimize(o.data());
    }
}
BENCHMARK(BM_MovingAverageOneNew);

void BM_RecordEmaFull(benchmark::State& st) {
    const FO_COHLV fo(0);
    std::vector<float> o;
    for (auto _ : st) {
        vRecordExponentialAverage(o, rDoc().m_vRecords, 0, kBars, fo, 20);
        benchmark::DoNotOptimize(o.data());
    }
}
BENCHMARK(BM_RecordEmaFull);

void BM_RecordEmaOneNew(benchmark::State& st) {
    const FO_COHLV fo(0);
    std::vector<float> o;
    vRecordExponentialAverage(o, rDoc().m_vRecords, 0, kBars, fo, 20);
    for (auto _ : st) {
        vRecordExponentialAverage(o, rDoc().m_vRecords, kBars - 1, kBars, fo, 20);
        benchmark::DoNotOptimize(o.data());
    }
}
BENCHMARK(BM_RecordEmaOneNew);

void BM_DocAverageFull(benchmark::State& st) {
    const FO_COHLV fo(0);
    std::vector<float> o;
    for (auto _ : st) {
        vDocMovingAverage(o, rDoc(), 0, kBars, fo, 20);
        benchmark::DoNotOptimize(o.data());
    }
}
BENCHMARK(BM_DocAverageFull);

void BM_DocAverageOneNew(benchmark::State& st) {
    const FO_COHLV fo(0);
    std::vector<float> o;
    vDocMovingAverage(o, rDoc(), 0, kBars, fo, 20);
    for (auto _ : st) {
        vDocMovingAverage(o, rDoc(), kBars - 1, kBars, fo, 20);
        benchmark::DoNotOptimize(o.data());
    }
}
BENCHMARK(BM_DocAverageOneNew);

}  // namespace
