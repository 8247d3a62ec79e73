// The formula data adapters: a futures contract's day of 100,000 ticks
// arranged into one- and five-minute bars, and one new tick appended to an
// arranged day (the refresh the real-time reader runs on each new tick);
// C, O, H, L and V loaded from the day files of one stock of 5,000 bars
// (target 1 ms) and of a whole universe of 1,800 stocks of 750 bars
// (target 3 s on one core, warm page cache); the raw-data interface
// registering and loading C, H, L, V of 5,000 day bars with C of 20 days of
// one-minute bars from the history files, with its alignment index (target
// 2 ms), one aligned read (target 20 ns), and the refresh of those series
// after one new tick of a morning of 1,000 ticks (target 10 us).
#include "formula/data/ArrangeMin2.h"
#include "formula/data/FormulaStockKey.h"
#include "formula/data/RawDataInterface.h"
#include "formula/data/TarnClass.h"
#include "formula/data/TarnGetRTData.h"
#include "history/HisKinds.h"

#include "BenchDataRoot.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace N_FormulaData;

// The day files, C_BenchTarnSources and C_BenchLiveInputs write the same day as a literal 20000,
// so they have to change together with this constant. Times below are seconds in int32_t: 20000 *
// 86400 is 1,728,000,000, and from day 24855 on kOpen would pass the int32_t limit.
constexpr int32_t kBenchDay = 20000;
// 08:45 counted from the same day base that C_BenchSource::iTradeDay() returns; the session then
// runs five hours, to 13:45.
constexpr int32_t kOpen = kBenchDay * 86400 + 18000 + 8 * 3600 + 45 * 60;
constexpr int32_t kClose = kOpen + 5 * 3600;

// An arrange source held in memory. Its three change queries answer false and bNewTicks() answers
// true on every call, so a refresh is told of new ticks alone, not of a changed session, reference
// or decimals.
class C_BenchSource final : public I_ArrangeSource {
public:
    T_ArrangeFlags tFlags() override { return {false, true, false, false, false}; }
    int32_t iTradeDay() override { return kBenchDay * 86400 + 18000; }
    int iDecimals() override { return 0; }
    double dReference() override { return 17000; }
    bool bSessionFieldsChanged() override { return false; }
    bool bReferenceChanged() override { return false; }
    bool bDecimalsChanged() override { return false; }
    bool bNewTicks() override { return true; }
    void vLoadSessions() override {}
    T_TradingSession tFindSession(int32_t t) override {
        // The accepted span matches the margins handed back in the session: 900 s before the open
        // and 60 s after the close. A time outside it gets a default-constructed session.
        return t >= kOpen - 900 && t <= kClose + 60 ? T_TradingSession{kOpen, kClose, 900, 60} : T_TradingSession{};
    }
    void vBeginRead() override {}
    void vEndRead() override {}
    int iTickCount() override { return static_cast<int>(m_v.size()); }
    // No range check: i must lie in 0 to iTickCount() - 1. The result is true for every call.
    bool bTick(int i, T_ArrangeTick& t) override {
        t = m_v[i];
        return true;
    }
    // Public because the benchmarks fill it, reserve it and append to it directly between calls of
    // the arranger.
    std::vector<T_ArrangeTick> m_v;
};

// Spreads n ticks evenly over the 18,000 s of the session, in time order. With n = 100,000 five or
// six ticks share a second, and the last one falls at 99,999 * 18000 / 100,000 = 17,999 s, one
// second before kClose. The product is taken in 64 bits because it would pass 32 bits from about
// 119,000 ticks on. Prices cycle within 17000 to 17060 and volumes within 1 to 7.
void vFillDay(C_BenchSource& s, int n) {
    s.m_v.clear();
    for (int i = 0; i < n; ++i)
        s.m_v.push_back({kOpen + static_cast<int32_t>(int64_t(i) * 18000 / n), 17000.0 + (i * 7919) % 61, 1.0 + i % 7});
}

void BM_ArrangeDayOf100000Ticks(benchmark::State& state) {
    C_BenchSource s;
    vFillDay(s, 100000);
    for (auto _ : state) {
        // Both arrangers are built anew in each pass, so a pass pays for the full day twice and
        // keeps no state from the pass before.
        C_ArrangeMin2 a1(1), a5(2);
        a1.vInitFromSource(s);
        a5.vInitFromSource(s);
        std::vector<T_MinuteBar> v;
        a1.bGetBars(v);
        a5.bGetBars(v);
        benchmark::DoNotOptimize(v.data());
    }
    // A tick counts once although two arrangers take it, so the rate is ticks through both
    // together.
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_ArrangeDayOf100000Ticks)->Unit(benchmark::kMillisecond);

void BM_AppendOneTickToArrangedDay(benchmark::State& state) {
    C_BenchSource s;
    vFillDay(s, 100000);
    // Room for the one million ticks the loop appends, so that no reallocation of the list falls
    // into the timed part.
    s.m_v.reserve(100000 + 2000000);
    C_ArrangeMin2 a(1);
    a.vInitFromSource(s);
    int32_t t = s.m_v.back().iTime;
    for (auto _ : state) {
        // The filled day ends at kOpen + 17999, so the first pass moves t to kClose and later
        // passes stay there. Times thus neither run backward nor leave the session, however many
        // ticks are appended.
        if (t < kClose) ++t;
        s.m_v.push_back({t, 17010, 1});
        benchmark::DoNotOptimize(a.bRefresh());
    }
}
// The fixed count bounds the growth of the tick list; raising it above 2,000,000 would outgrow the
// reserve made in the function.
BENCHMARK(BM_AppendOneTickToArrangedDay)->Iterations(1000000);

class C_BenchKeys final : public I_StockKeySources {
public:
    bool bNameTableKnows(const char*) override { return true; }
    void vEmergingCommodities(std::map<std::string, T_StockInfoKeys>&) override {}
    void vInternationalSymbols(std::map<std::string, T_NameID>&) override {}
    bool bCodeOfKey(const T_StockInfoKeys&, std::string&) override { return false; }
    // The code text passes through unchanged and its number becomes word 0 of the key, "2330"
    // giving 2330. Distinct keys therefore need numeric codes below 65536; text without leading
    // digits gives 0.
    bool bResolveCode(const char* psz, std::string& s, T_StockInfoKeys& k) override {
        s = psz;
        k.vSetWord(0, static_cast<uint16_t>(std::atoi(psz)));
        return true;
    }
};

class C_BenchTarnSources final : public I_TarnSources {
public:
    T_TarnCommodity tCommodity(const char*) override {
        T_TarnCommodity c;
        c.bValid = true;
        return c;
    }
    // One day after the last bar bWriteBenchDays() stores, so the written history ends on the day
    // before the trade day.
    int iTradeDay() override { return 20000; }
    int iIntlShowsVolume(const char*) override { return 1; }
    // Points into this object, which keeps ownership; the sources must outlive any reader built on
    // them.
    I_StockKeySources* pKeySources() override { return &m_keys; }
    I_TopJPSource* pTopJP() override { return nullptr; }
    C_BenchKeys m_keys;
};

// Writes n consecutive days ending at 19999, oldest first: n = 5000 gives keys 15000 to 19999,
// which fit the 16-bit key. The data root must be set up first, which is why callers test
// root.bOk() before calling this.
bool bWriteBenchDays(const std::string& sCode, int n) {
    std::vector<KIV::DayRecord46> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        v[static_cast<size_t>(i)].m_Key = static_cast<int16_t>(20000 - n + i);
        const uint32_t c = 10000 + static_cast<uint32_t>((i * 7919) % 500);
        // Same order as kFields in iLoadFiveFields(): C, O, H, L, V. The offsets keep H the
        // highest and L the lowest of each bar; for i = 0 they are 10000, 9950, 10100, 9900 and
        // 1000.
        const uint32_t a[5] = {c, c - 50, c + 100, c - 100, 1000 + static_cast<uint32_t>(i)};
        for (int k = 0; k < 5; ++k) v[static_cast<size_t>(i)].m_aValue[k] = a[k];
    }
    KIV::DayHisFile f(false);
    f.vSetLimits(KIV::kHisAll, KIV::kHisAll);
    if (!f.bOpen(sCode.c_str())) return false;
    // A short write counts as failure, and the file is closed before either result is returned.
    const bool bOk = f.iWrite(v.data(), static_cast<uint32_t>(v.size())) == n;
    f.vClose();
    return bOk;
}

// Builds a new reader for each call, so what one reader holds serves the five fields of one stock
// only. The summed results give the caller a value that depends on all five loads.
int iLoadFiveFields(C_BenchTarnSources& sources, const std::string& sCode) {
    C_TarnClass reader(&sources);
    static const std::pair<const char*, uint16_t> kFields[] = {{"C", 1}, {"O", 2}, {"H", 3}, {"L", 4}, {"V", 5}};
    int n = 0;
    for (const auto& [pszName, wCode] : kFields) {
        T_RawSeries r;
        r.vSetStockID(sCode.c_str());
        r.vSetFieldName(pszName);
        r.tHead.wPeriodKind = PERIOD_DAY;
        r.tHead.wFieldCode = wCode;
        n += reader.iLoadSeries(r);
    }
    return n;
}

void BM_LoadFiveFieldsOf5000DayBars(benchmark::State& state) {
    C_BenchDataRoot root("/tmp/tq_bench_formula_XXXXXX");
    C_BenchTarnSources sources;
    if (!root.bOk() || !bWriteBenchDays("2330", 5000)) {
        state.SkipWithError("the day file could not be written");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(iLoadFiveFields(sources, "2330"));
    // Items are single field values: 5 fields of 5,000 bars, 25,000 a pass.
    state.SetItemsProcessed(state.iterations() * 5 * 5000);
}
BENCHMARK(BM_LoadFiveFieldsOf5000DayBars)->Unit(benchmark::kMicrosecond);

void BM_LoadFiveFieldsOfUniverse(benchmark::State& state) {
    C_BenchDataRoot root("/tmp/tq_bench_formula_XXXXXX");
    C_BenchTarnSources sources;
    std::vector<std::string> vCodes;
    // Codes "1101" to "2900", all numeric and distinct as C_BenchKeys needs for separate keys.
    for (int i = 0; i < 1800; ++i) vCodes.push_back(std::to_string(1101 + i));
    for (const std::string& s : vCodes)
        if (!root.bOk() || !bWriteBenchDays(s, 750)) {
            state.SkipWithError("the day files could not be written");
            return;
        }
    for (auto _ : state) {
        int n = 0;
        for (const std::string& s : vCodes) n += iLoadFiveFields(sources, s);
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_LoadFiveFieldsOfUniverse)->Unit(benchmark::kMillisecond)->Iterations(3);

// Day bars from the day file, the minutes made in memory: 20 days of 270.
class C_BenchRawSource final : public I_RawDataSource {
public:
    explicit C_BenchRawSource(I_TarnSources* p) : m_pDays(pNewHistoryRawDataSource(p)) {}
    // The wrapped source loads first; the one-minute series are then emptied and refilled, so
    // their result doesn't depend on what it put there, while the day series keep what came from
    // the file.
    void vLoadAll(std::vector<T_RawSeries>& v) override {
        m_pDays->vLoadAll(v);
        for (T_RawSeries& r : v) {
            if (r.tHead.wPeriodKind != PERIOD_MIN1) continue;
            r.vTimes.clear();
            r.vValues.clear();
            for (int d = 0; d < 20; ++d)
                for (int m = 0; m < 270; ++m) {
                    // Minutes since day 0. The days run from 19981 to 20000 and the minutes of a
                    // day from 541 (09:01) to 810 (13:30), which gives 5,400 ascending times, each
                    // paired with one value.
                    r.vTimes.push_back((kBenchDay - 19 + d) * 1440 + 9 * 60 + 1 + m);
                    r.vValues.push_back(100.0 + m % 7);
                }
        }
    }
    bool bHasNewRealTime(const T_RawSeries&) override { return false; }
    void vRefreshSeries(std::vector<T_RawSeries>&) override {}

private:
    std::unique_ptr<I_RawDataSource> m_pDays;
};

// The order of registration fixes the series numbers used later: day C, H, L, V are 0 to 3 and the
// one-minute C is 4.
void vBenchRawRequests(I_RawDataInterface& o) {
    for (const char* psz : {"C", "H", "L", "V"}) o.bAddSeries("2330", psz, PERIOD_DAY, 1, nullptr);
    o.bAddSeries("2330", "C", PERIOD_MIN1, 1, nullptr);
}

void BM_RawDataLoadDaysAndMinutes(benchmark::State& state) {
    C_BenchDataRoot root("/tmp/tq_bench_formula_XXXXXX");
    C_BenchTarnSources sources;
    if (!root.bOk() || !bWriteBenchDays("2330", 5000)) {
        state.SkipWithError("the day file could not be written");
        return;
    }
    for (auto _ : state) {
        // Construction and registration lie inside the loop, so each pass starts from an empty
        // interface and loads everything again.
        I_RawDataInterface o(std::make_unique<C_BenchRawSource>(&sources));
        vBenchRawRequests(o);
        benchmark::DoNotOptimize(o.bLoad());
    }
}
BENCHMARK(BM_RawDataLoadDaysAndMinutes)->Unit(benchmark::kMicrosecond);

void BM_RawDataAlignedRead(benchmark::State& state) {
    C_BenchDataRoot root("/tmp/tq_bench_formula_XXXXXX");
    C_BenchTarnSources sources;
    if (!root.bOk() || !bWriteBenchDays("2330", 5000)) {
        state.SkipWithError("the day file could not be written");
        return;
    }
    I_RawDataInterface o(std::make_unique<C_BenchRawSource>(&sources));
    vBenchRawRequests(o);
    // The read loop steps b from 0 through 5000, one past the 5,000 stored day bars, so bar 5000
    // has to exist before it starts.
    if (!o.bLoad() || o.iLastBar() < 5000) {
        state.SkipWithError("nothing loaded");
        return;
    }
    int32_t b = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(o.pValueAligned(0, b, 1));
        b = b == 5000 ? 0 : b + 1;
    }
}
BENCHMARK(BM_RawDataAlignedRead);

// The live market of one stock: its tick list and current record.
class C_BenchMarket final : public I_ManagerMarket {
public:
    T_ManagedKind tKind(const std::string&) override {
        T_ManagedKind k;
        k.bValid = true;
        return k;
    }
    bool bInterfacePriceChanged(const std::string&) override { return false; }
    // Reports a change on every call, so a refresh isn't told that the record stands still, even
    // though the list has the same length at each round's refresh.
    bool bStoredRecordChanged(const std::string&, std::array<uint8_t, 30>&) override { return true; }
    std::unique_ptr<I_ArrangeSource> pArrangeSource(const std::string&) override { return nullptr; }
    void vInterfaceTicks(const std::string&, std::vector<T_ManagedTick>& v) override { v.clear(); }
    bool bNameTableReady() override { return true; }
    // Copies the whole list, a cost of about 1,000 ticks that belongs to any refresh asking for
    // it.
    void vTickListTicks(const std::string&, std::vector<T_ManagedTick>& v) override { v = m_vTicks; }
    void vSelectionTicks(const std::string&, std::vector<T_ManagedTick>& v) override { v.clear(); }
    int iDecimals(const std::string&) override { return 0; }
    // One session from 540 to 810 in minutes, 09:00 to 13:30, agreeing with the 270 of
    // C_BenchLiveInputs::iTradingMinutes(). Without room for a pair, p is left untouched.
    int iSessions(const std::string&, T_MinutePair* p, int iMax) override {
        if (iMax < 1) return 0;
        p[0] = T_MinutePair{540, 810};
        return 1;
    }
    // Needs at least one tick, since back() on an empty list is undefined. The first four values
    // are the last price, 10050 becoming 100.5, and the fifth is the number of ticks, not their
    // summed volume.
    bool bCurValues(const std::string&, double (&ad)[5]) override {
        const T_ManagedTick& t = m_vTicks.back();
        ad[0] = ad[1] = ad[2] = ad[3] = t.iPrice / 100.0;
        ad[4] = static_cast<double>(m_vTicks.size());
        return true;
    }
    int32_t lQuoteValue(const std::string&, int) override { return 0; }
    std::string sContractCode(const std::string&) override { return ""; }
    std::vector<T_ManagedTick> m_vTicks;
};

class C_BenchLiveInputs final : public RTData::I_RealTimeInputs {
public:
    int iTradeDay() override { return 20000; }
    int iTradingMinutes() override { return 270; }
    // 10:00 on the trade day, one second after the tick the refresh benchmark adds at 35999.
    int64_t llNowSeconds() override { return int64_t{20000} * 86400 + 18000 + 10 * 3600; }
    std::shared_ptr<const T_GuessTable> pGuessTable() override { return nullptr; }
    int iKeyKind(const char*) override { return 0; }
};

void BM_RawDataRefreshAfterOneTick(benchmark::State& state) {
    C_BenchDataRoot root("/tmp/tq_bench_formula_XXXXXX");
    C_BenchTarnSources sources;
    if (!root.bOk() || !bWriteBenchDays("2330", 5000)) {
        state.SkipWithError("the day file could not be written");
        return;
    }
    auto pMarket = std::make_unique<C_BenchMarket>();
    // Ownership moves into the interface below; this plain pointer stays usable for adding ticks
    // as long as that object lives.
    C_BenchMarket* m = pMarket.get();
    // A morning: a tick every 3.6 s from 09:00 to 10:00.
    for (int i = 0; i < 1000; ++i)
        m->m_vTicks.push_back(T_ManagedTick{32400 + i * 36 / 10, 10000 + (i * 7919) % 300, 1 + i % 9});
    // Declared before the interface, which is given its address, so it is destroyed after it.
    C_BenchLiveInputs inputs;
    I_RawDataInterface o(
        pNewRawDataSource(&sources, std::make_unique<RTData::C_TarnGetRTData>(std::move(pMarket), &inputs), &inputs));
    vBenchRawRequests(o);
    // Series 4 is the one-minute C; an hour of ticks must have yielded at least 60 values,
    // otherwise the loop would time a refresh without live bars.
    if (!o.bLoad() || o.pValues(4)->size() < 60) {
        state.SkipWithError("no live minutes");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        // One new tick in the last minute, taken back for the next round.
        m->m_vTicks.push_back(T_ManagedTick{35999, 10000 + i++ % 50, 3});
        benchmark::DoNotOptimize(o.bRefreshAll());
        // Keeps each refresh at 1,001 ticks, so the cost doesn't grow with the iterations. The
        // price changes from round to round, cycling through 10000 to 10049, so the newest value
        // differs each time.
        m->m_vTicks.pop_back();
    }
}
BENCHMARK(BM_RawDataRefreshAfterOneTick)->Unit(benchmark::kMicrosecond);

}  // namespace
