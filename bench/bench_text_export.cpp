// The day bar text export: the all-listed day file of one day over a market
// of a thousand listed stocks (each line opens and reads its stock's whole
// day file), under 0.5 s; one stock's day file over 750 days, under 50 ms.
#include "BenchDataRoot.h"

#include "convert/BarTextExport.h"
#include "history/HisKinds.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Written into an int16_t key in vDaysOf, so it has to stay at or below 32767. The earliest day
// used here, 19727 - 749 = 18978, fits as well.
constexpr int kLastDay = 19727;
constexpr int kStocks = 1000;

// Builds nDays records with consecutive keys in rising order, the last one on kLastDay: 250 days
// run from 19478 to 19727.
std::vector<KIV::DayRecord46> vDaysOf(int iStock, int nDays) {
    std::vector<KIV::DayRecord46> v(static_cast<size_t>(nDays));
    for (int i = 0; i < nDays; ++i) {
        KIV::DayRecord46& r = v[static_cast<size_t>(i)];
        r.m_Key = static_cast<int16_t>(kLastDay - nDays + 1 + i);
        // The remainder keeps p between 1000 and 90999, so the subtractions below cannot wrap the
        // unsigned value. Stock 1 on its third record (i = 2) gets 1000 + 37 + 26 = 1063.
        const uint32_t p = static_cast<uint32_t>(1000 + (iStock * 37 + i * 13) % 90000);
        r.m_aValue[0] = p;
        r.m_aValue[1] = p - 5;
        r.m_aValue[2] = p + 10;
        r.m_aValue[3] = p - 10;
        r.m_aValue[4] = static_cast<uint32_t>(1000 + i);
    }
    return v;
}

void vWriteDays(const std::string& sCode, const std::vector<KIV::DayRecord46>& v) {
    KIV::DayHisFile f(false);
    // A failed open is passed over silently, and the stock then simply has no records written.
    if (f.bOpen(sCode.c_str())) f.iWrite(v.data(), static_cast<uint32_t>(v.size()));
}

N_TextExport::T_ExportCommodity tStock(const std::string& sCode) {
    N_TextExport::T_ExportCommodity c;
    c.sCode = sCode;
    c.sName = "股票" + sCode;
    return c;
}

void BM_AllListedDayFileOfOneDay(benchmark::State& state) {
    C_BenchDataRoot root("/tmp/bench_text_export_XXXXXX");
    std::vector<N_TextExport::T_ExportCommodity> vList;
    for (int i = 0; i < kStocks; ++i) {
        const std::string sCode = std::to_string(1100 + i);
        vWriteDays(sCode, vDaysOf(i, 250));
        vList.push_back(tStock(sCode));
    }
    // A global shared by both benchmarks, so each sets it itself and does not depend on which one
    // ran first.
    N_TextExport::g_iExportKind = 0;
    for (auto _ : state) benchmark::DoNotOptimize(N_TextExport::bExportDayBarsAll(kLastDay, 0, vList));
}
BENCHMARK(BM_AllListedDayFileOfOneDay)->Unit(benchmark::kMillisecond);

void BM_OneStockDayFileOver750Days(benchmark::State& state) {
    C_BenchDataRoot root("/tmp/bench_text_export_XXXXXX");
    vWriteDays("2330", vDaysOf(0, 750));
    N_TextExport::g_iExportKind = 0;
    // Both ends of the span count: 18978 to 19727 is 750 days, exactly the keys written above.
    for (auto _ : state)
        benchmark::DoNotOptimize(N_TextExport::bExportDayBarsOne(kLastDay - 749, tStock("2330"), kLastDay));
}
BENCHMARK(BM_OneStockDayFileOver750Days)->Unit(benchmark::kMillisecond);

}  // namespace
