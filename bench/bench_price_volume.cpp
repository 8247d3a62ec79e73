// The price-volume table's data: one stock's 180-day history file of 200
// prices a day loaded and accumulated into the 2,000-pair list (< 2 ms per
// stock), the stock source's rebuild of today's list from 20,000 ticks
// (< 1 ms), and what a view switch or a cursor move redraws within a frame:
// the accumulated view's compute over 180 days with its levels (< 2 ms) and
// the K chart's daily-average lines over 500 bars.
#include "BenchDataRoot.h"
#include "support/FakeTekDoc.h"
#include "chart/framework/PeriodKeys.h"
#include "chart/framework/TekDoc.h"
#include "history/PQHisFile.h"
#include "screens/statistics/PQDataSource.h"
#include "screens/statistics/PQKChart.h"
#include "screens/statistics/PQViews.h"
#include "shell/IniRef.h"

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

// A day document of n bars, one a day from day 20000 (noon).
class C_BenchDayDoc : public C_TEK_DOC {
public:
    C_BenchDayDoc(const C_Commodity& o, int n) : C_TEK_DOC(o, &iDayKey) {
        m_iKind = 0;
        for (int d = 0; d < n; ++d) {
            T_GRID_REC r;
            r.lTime = (20000 + d) * 86400 + 43200;
            r.fClose = r.fOpen = 600.0f + static_cast<float>(d % 40);
            r.fHigh = r.fClose + 5;
            r.fLow = r.fClose - 5;
            r.fVolume = 1000;
            m_vRecords.push_back(r);
        }
        m_iLimitUp = 70000;
        m_iLimitDown = 50000;
    }
    bool bRefreshLastBars() override { return false; }
    std::unique_ptr<C_TEK_DOC> pNewLinkedDoc(const C_Commodity&) override { return nullptr; }
    bool bAlignTo(const std::vector<T_GRID_REC>&, std::vector<T_GRID_REC>&, int) override { return false; }
    std::string sGetBarDateText(int) const override { return {}; }
    int iGetDateTextWidth() const override { return 8; }
    bool bPollLive(bool) override { return false; }
};

class C_BenchDocServices : public C_BenchServices {
public:
    explicit C_BenchDocServices(int n) : m_iBars(n) {}
    std::unique_ptr<C_TEK_DOC> pNewDayDoc(const C_Commodity& o) override {
        return std::make_unique<C_BenchDayDoc>(o, m_iBars);
    }
    bool bCommodityRecordReadable(const C_Commodity&) override { return true; }
    int m_iBars;
};

// n days of 200 prices each in 2330's file.
void vWriteBenchDays(int n) {
    PQHisFile f("2330");
    for (int d = std::max(0, n - 180); d < n; ++d) {
        std::vector<T_PQ_ITEM> v;
        for (int i = 0; i < 200; ++i) v.push_back(T_PQ_ITEM{60000 + 50 * (d % 40) - 50 * i, 10 + i});
        f.putDayPQ(20000 + d, v);
    }
}

class C_BenchOwner : public I_PQ_VIEW_OWNER {
public:
    C_PQ_SOURCE* pPQSource() const override { return m_pSource; }
    C_PQ_KCHART* pPQKChart() const override { return nullptr; }
    T_ScaledValue tMarkedPrice() const override { return T_ScaledValue{100, 610.0f}; }
    int iWindowBars() const override { return 180; }
    int iBarsShown() const override { return 180; }
    int iCursorOffset() const override { return 1; }
    int16_t sRangeStart() const override { return 0; }
    uint16_t uRangeEnd() const override { return 0; }
    int iDecayRate() const override { return 95; }
    int iDecayDays() const override { return 30; }
    int iLinesShown() const override { return 2; }
    int iLinePeriod(int i) const override { return i == 0 ? 2 : 1; }
    C_PQ_SOURCE* m_pSource = nullptr;
};

// TAB back to the accumulated view: the 180 shown days summed, the cursor
// day loaded, and the decayed levels over the history.
void BM_AccumulatedView180Days(benchmark::State& state) {
    C_BenchDataRoot root("/tmp/tq_bench_pq_XXXXXX");
    vWriteBenchDays(180);
    C_BenchDocServices svc(180);
    C_PQ_SOURCE oSource(std::make_unique<C_PQ_STOCK_SOURCE>(oTestStock("2330"), nullptr, svc));
    C_BenchOwner owner;
    owner.m_pSource = &oSource;
    C_PQ_ACCU_VIEW view(owner);
    view.vSetListRect(T_PQ_RECT{546, 21, 1023, 636});
    view.vSetPanelRect(T_PQ_RECT{546, 642, 1023, 767});
    for (auto _ : state) {
        view.vRecompute();
        view.vComputeLevels();
        benchmark::DoNotOptimize(view.iAccuCount());
    }
    state.counters["pairs"] = view.iAccuCount();
}
BENCHMARK(BM_AccumulatedView180Days)->Unit(benchmark::kMillisecond);

// The K chart's per-day averages and both lines over 500 bars (180 of them
// history days).
void BM_DailyAverageLines500Bars(benchmark::State& state) {
    C_BenchDataRoot root("/tmp/tq_bench_pq_XXXXXX");
    vWriteBenchDays(500);
    C_BenchDocServices svc(500);
    C_PQ_SOURCE oSource(std::make_unique<C_PQ_STOCK_SOURCE>(oTestStock("2330"), nullptr, svc));
    C_IniRef oRef;
    C_PQ_KCHART oChart(&oSource, T_IniSectionRef(oRef, "DUMMY"));
    for (auto _ : state) {
        oChart.vBuildDailyAverage();
        oChart.vComputeAverageLines(5, 20);
        benchmark::DoNotOptimize(oChart.fGetAverageLine(1, 499));
    }
    state.counters["days"] = static_cast<double>(oChart.rDays().size());
}
BENCHMARK(BM_DailyAverageLines500Bars)->Unit(benchmark::kMillisecond);

}  // namespace
