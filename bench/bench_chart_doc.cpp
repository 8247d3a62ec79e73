// The day document: loading a 2,000-record day file into a 3-day document
// with its ex-rights copy (four events), as the chart screen builds it for
// every period or commodity change; and one live poll with its refresh, as
// the chart screen's loop runs them on every trade of today.
#include "BenchDataRoot.h"

#include "chart/view/ArrangeDay.h"
#include "chart/view/DayDoc.h"
#include "decode/TradeDate.h"
#include "foundation/StockInfoKeys.h"
#include "history/HisKinds.h"
#include "kernel/Commodity.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRecords = 2000;
constexpr int kFirstDay = 16000;  // October 2013

bool bWeekday(int d) { return (d + 4) % 7 != 0 && (d + 4) % 7 != 6; }

// The day file of the data root (whatever the code), the events in memory.
class C_BenchSource : public I_DayHistorySource {
public:
    bool bReadDays(const std::string&, std::vector<T_DayRecord>& v) override {
        return rHistoryFileSource().bReadDays("2330", v);
    }
    bool bReadWeekMonth(const std::string&, bool, std::vector<KIV::WMRecord>& v) override {
        v.clear();
        return false;
    }
    int iNameDecimals(const C_Commodity&) override { return 2; }
    bool bLoadEvents(const std::string&, C_ChartDivTranslate& r) override {
        r.vSetEvents(m_vEvents);
        return r.m_bEventsLoaded;
    }
    bool bDividendsAllowed() override { return true; }
    std::vector<T_ChartDivEvent> m_vEvents;
};

// Today's values as the kernel gives them; every read sees changed ticks.
class C_BenchInputs : public I_DayBarInputs {
public:
    bool bHasColumn(const std::string& s) override { return m_pValues->count(s) != 0; }
    int64_t llValue(const std::string& s) override {
        auto it = m_pValues->find(s);
        return it == m_pValues->end() ? 0 : it->second;
    }
    double dValue(const std::string& s) override { return static_cast<double>(llValue(s)); }
    bool bColumnChanged(const std::string&) override { return false; }
    std::vector<T_DayTick> vTicks() override { return {}; }
    bool bTicksChanged() override { return true; }
    void vRequestStreamBackfill(const char*) override {}
    const std::map<std::string, int64_t>* m_pValues = nullptr;
};

// The data root with the day file of 2,000 weekdays.
bool bWriteDays(int& iLastDay) {
    KIV::DayHisFile f(false);
    if (!f.bOpen("2330")) return false;
    std::vector<KIV::DayRecord46> v;
    for (int d = kFirstDay; static_cast<int>(v.size()) < kRecords; ++d) {
        if (!bWeekday(d)) continue;
        KIV::DayRecord46 r;
        r.m_Key = static_cast<int16_t>(d);
        const uint32_t p = 50000 + static_cast<uint32_t>((d * 37) % 5000);
        r.m_aValue[0] = p;
        r.m_aValue[1] = p - 50;
        r.m_aValue[2] = p + 150;
        r.m_aValue[3] = p - 150;
        r.m_aValue[4] = 1000 + static_cast<uint32_t>(d % 700);
        v.push_back(r);
        iLastDay = d;
    }
    return f.iWrite(v.data(), static_cast<uint32_t>(v.size())) == kRecords;
}

C_Commodity oStock() {
    T_StockInfoKeys k;
    vSetCommodityKey(k, 0, 2330);
    return C_Commodity(k);
}

std::vector<T_ChartDivEvent> vEvents() {
    std::vector<T_ChartDivEvent> v;
    for (int i = 1; i <= 4; ++i) v.push_back({(kFirstDay + 500 * i + 2) * 86400 + 43200, 0.5f, 2.5f});
    return v;
}

// The day file written in the bench's data root, or the benchmark skipped.
bool bDaysWritten(benchmark::State& st, const C_BenchDataRoot& oRoot, int& iLast) {
    if (oRoot.bOk() && bWriteDays(iLast)) return true;
    st.SkipWithError("the day file cannot be written");
    return false;
}

void BM_LoadThreeDayDocumentWithAdjustment(benchmark::State& st) {
    C_BenchDataRoot oRoot("/tmp/tq-bench-daydoc-XXXXXX");
    int iLast = 0;
    if (!bDaysWritten(st, oRoot, iLast)) return;
    C_BenchSource s;
    s.m_vEvents = vEvents();
    const C_Commodity o = oStock();
    int iBars = 0;
    for (auto _ : st) {
        C_DAY_DOC_MILD d(o, 0, 3, &s);
        iBars = d.iGetRecordCount();
        benchmark::DoNotOptimize(d.m_vAdjusted.data());
    }
    if (iBars != (kRecords + 2) / 3) st.SkipWithError("the document did not hold a bar per three days");
    st.counters["bars"] = iBars;
}
BENCHMARK(BM_LoadThreeDayDocumentWithAdjustment)->Unit(benchmark::kMicrosecond);

void BM_LivePollAndRefresh(benchmark::State& st) {
    C_BenchDataRoot oRoot("/tmp/tq-bench-daylive-XXXXXX");
    int iLast = 0;
    if (!bDaysWritten(st, oRoot, iLast)) return;
    C_BenchSource s;
    s.m_vEvents = vEvents();
    C_DAY_DOC_MILD d(oStock(), 0, 3, &s);
    int iToday = iLast + 1;
    while (!bWeekday(iToday)) ++iToday;
    const int32_t lSavedTradeDate = g_lTradeDate.load();
    g_lTradeDate = iToday * 86400 + 18000;
    const N_Tek::T_CivilDate c = N_Tek::tCivilOf(static_cast<int64_t>(iToday) * 86400 + 43200);
    std::map<std::string, int64_t> mToday = {{"小數位數", 2},     {"交易日月份", c.iMonth}, {"交易日日期", c.iDay},
                                             {"成交價", 52000},   {"開盤價", 51900},        {"最高價", 52500},
                                             {"最低價", 51500},   {"總成交量", 100}};
    d.m_fnLiveInputs = [&mToday](bool) {
        auto p = std::make_unique<C_BenchInputs>();
        p->m_pValues = &mToday;
        return p;
    };
    d.m_fnBackfill = [] {};
    int64_t llPrice = 52000;
    for (auto _ : st) {
        llPrice = llPrice >= 52400 ? 51600 : llPrice + 5;
        mToday["成交價"] = llPrice;
        ++mToday["總成交量"];
        if (d.bPollLive(false)) d.bRefreshLastBars();
    }
    g_lTradeDate = lSavedTradeDate;
    // Today's trades merged into the last bar (its group of three is not full).
    if (d.m_vRecords.empty() || d.m_vRecords.back().fClose != static_cast<float>(llPrice) / 100.0f)
        st.SkipWithError("today's trade did not reach the last bar");
    st.counters["bars"] = d.iGetRecordCount();
}
BENCHMARK(BM_LivePollAndRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace
