// The alarm conditions as the kernel runs them for every changed commodity:
// one test of each of the 21 built-in kinds on a filled view, the view's
// refresh from the update hub's store, and one pass of the kernel's
// evaluation over a market's worth of changed stocks; the price-volume
// board's drain pass of 1,000 hub records into its nine rings (under 1 ms);
// and the tracking systems' tick hook over 500 tracked stocks (under 200 ns
// a tick on one core, without an allocation: counted by the replaced
// operator new).
#include "alarm/AlarmKernel.h"
#include "alarm/PriceVolumeAlerts.h"
#include "alarm/AlarmMessage.h"
#include "alarm/AlarmSettingFile.h"
#include "alarm/AlarmSettings.h"
#include "alarm/BiasLineData.h"
#include "alarm/DefaultCaculate.h"
#include "alarm/RealTimeData.h"
#include "alarm/TrackingPopups.h"
#include "formula/data/FormulaStockKey.h"
#include "foundation/Channel.h"
#include "kernel/DIRode.h"
#include "platform/WinPath.h"
#include "tickfile/TickFileFormat.h"

#include "support/AlarmFakeView.h"
#include "support/FakeHubKernel.h"

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <fstream>
#include <new>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

// Times seven paths of the alarm code with Google Benchmark, with fakes standing in for the hub,
// the key sources, the tick source and the tracking services. A benchmark builds its input first,
// runs the code under test in the state loop and checks the outcome where a wrong one would make
// the time meaningless. Several paths read process-wide state: the bias-line maker, the hub's
// kernel list, the data root and the tracking services. The benchmark that sets one of these
// resets it before it returns, since the next one runs in the same process. Inner blocks end the
// objects that use such state before it is taken away.
std::atomic<uint64_t> g_uBenchAllocations{0};

// Kept out of line, all three: inlined, the compiler pairs the new pointers
// with free() and warns.
__attribute__((noinline)) void* operator new(size_t u) {
    // Relaxed order is enough, since the counter publishes no other data. The library's default
    // array and nothrow forms of new forward to this function, so they are counted too; the forms
    // for over-aligned types are not.
    g_uBenchAllocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null without having failed, so a request for 0 bytes asks for 1. After
    // that, null means only that memory ran out.
    if (void* p = std::malloc(u ? u : 1)) return p;
    throw std::bad_alloc();
}
// Memory from the replaced new comes from malloc and so must go back through free; the sized form
// below does the same and ignores the size.
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace {

using namespace N_Alarm;

// A line's bars: 100 of them, the anchors at 10 and 15.
class C_BenchBiasRawData : public I_BiasLineRawData {
public:
    // Accepts a series without storing it. The load and refresh calls below also just report
    // success, so a trend-line test measures the condition and no data access.
    bool bAddSeries(const std::string&, const std::string&, int32_t, int32_t, const std::vector<double>*) override {
        return true;
    }
    bool bLoad() override { return true; }
    bool bRefreshAll() override { return true; }
    int32_t iLastBar() override { return 99; }
    // Gives the same value for whatever series and bar is asked. The pointer leads into this
    // object and holds only as long as it lives.
    const double* pValueAligned(int32_t, int32_t, int32_t) override { return &m_dLast; }
    // Time 1000 maps to bar 10 and every other time to bar 15, so a lookup cannot miss.
    int32_t iFindBar(int32_t, int64_t ll) override { return ll == 1000 ? 10 : 15; }
    double m_dLast = 120;
};

// The values agree with each other: the last price 60000 equals the ask and lies between low 59400
// and high 60100, the limits 64900 and 53100 are 10 % above and below the reference 59000, and
// inner 11000 plus outer 14000 make the total 25000. Keep these relations when changing one of
// them.
void vFillView(C_AlarmFakeView& v) {
    v.m_mValues = {{kRtDecimals, 2},     {kRtBid, 59900},          {kRtAsk, 60000},         {kRtLast, 60000},
                   {kRtOpen, 59500},     {kRtHigh, 60100},         {kRtLow, 59400},         {kRtReference, 59000},
                   {kRtLimitUp, 64900},  {kRtLimitDown, 53100},    {kRtBidVolume, 120},     {kRtAskVolume, 80},
                   {kRtTotalVolume, 25000}, {kRtCurrentVolume, 12}, {kRtInnerVolume, 11000}, {kRtOuterVolume, 14000},
                   {kRtYesterdayVolume, 30000}};
}

// The benchmark's argument is a row index into the table of built-in conditions, and the kind of
// that row becomes the label of the result. Condition, view and calculator are built once, so the
// loop times the test alone.
void BM_BuiltInCondition(benchmark::State& state) {
    const int iRow = static_cast<int>(state.range(0));
    const T_DefaultConditionRow& r = C_DefaultCaculate::pRows()[iRow];
    T_AlarmCondition c;
    c.AlarmConditionID = "00000001";
    // The trend-line kind is the one that needs another file name, a key as its condition ID and
    // eight arguments. The other kinds are found by the name in their row and take the single
    // argument 50.
    if (r.iKind == C_DefaultCaculate::kTrendLineKind) {
        c.DecFile = kszTrendLineFile;
        c.DecCondID = "2330_key";
        c.Argument = {60000, 0, 100, 90000, 0, 110, 0, 0};
    } else {
        c.DecFile = kszDefaultConditionFile;
        c.DecCondID = r.szName;
        c.Argument = {50};
    }
    // The maker is process-wide and has to be in place before the first test; it is taken out
    // again after the loop.
    vSetBiasLineRawDataMaker([] { return std::make_unique<C_BenchBiasRawData>(); });
    C_AlarmFakeView v;
    vFillView(v);
    C_DefaultCaculate calc;
    int iFired = 0;
    for (auto _ : state) {
        // Summing the results and handing the sum to DoNotOptimize keeps the compiler from
        // dropping the calls.
        iFired += calc.bProcessDefaultCondition(c, &v);
        benchmark::DoNotOptimize(iFired);
    }
    vSetBiasLineRawDataMaker(nullptr);
    state.SetLabel(std::to_string(r.iKind));
    state.SetItemsProcessed(state.iterations());
}
// DenseRange includes both ends, so the last index is the row count less one.
BENCHMARK(BM_BuiltInCondition)->DenseRange(0, C_DefaultCaculate::kRowCount - 1);

// The seventeen values of a listed stock from the hub's store.
void BM_ViewRefreshFromTheHub(benchmark::State& state) {
    // Fills a fake kernel with 1,000 stocks, makes it the hub's only kernel and then refreshes the
    // view of one stock in the middle, 500, whose price is 1500. The list has to be set before
    // vConstructAll, which builds the hub's store from it.
    C_FakeHubKernel kernel("上市");
    for (uint16_t i = 1; i <= 1000; ++i) kernel.rAdd(i, std::to_string(i), "名稱").mInt["成交價"] = 1000 + i;
    C_FakeKernelList list;
    list.vAdd(&kernel);
    C_DIRode::rInstance().vSetKernelList(&list);
    C_DIRode::rInstance().vConstructAll();
    {
        // The map lives in its own block so that its views are gone before the hub is cleared
        // below.
        C_RealTimeDataMap m;
        m.vAddCommodity(tHubKey(500));
        C_RealTimeData* p = m.pFind(tHubKey(500));
        if (!p) {
            state.SkipWithError("the hub does not hold the stock");
        } else {
            for (auto _ : state) benchmark::DoNotOptimize(p->bRefreshValues());
        }
    }
    // The kernel and the list are locals of this function, so the hub must let go of both before
    // they are destroyed.
    C_DIRode::rInstance().vClearAll();
    C_DIRode::rInstance().vSetKernelList(nullptr);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ViewRefreshFromTheHub);

// ALARM.SET of 100 groups of 50 conditions each, built in memory, written
// to bytes and read back (the file's own write and read less the disk).
N_Alarm::T_AlarmGroupList vLargeSettings() {
    // In all 5,000 conditions with three stock codes and three key IDs each, so the texts make up
    // much of the work.
    N_Alarm::T_AlarmGroupList v(100);
    for (size_t g = 0; g < v.size(); ++g) {
        v[g].Name = "黃金股設定" + std::to_string(g);
        // The group types repeat in turn: group 7 gets type 2. The table needs at least five
        // entries for this.
        v[g].Type = N_Alarm::kaszGroupTypes[g % 5];
        v[g].Index = sAlarmIdentifier(static_cast<uint32_t>(g), 32400);
        v[g].Conditions.resize(50);
        for (size_t c = 0; c < 50; ++c) {
            T_AlarmCondition& t = v[g].Conditions[c];
            vInitBuiltInCondition(static_cast<int>(c), t, "成交價高於");
            // Arguments run from 600.5 to 649.5 within a group, so its conditions do not all carry
            // the same number.
            t.Argument = {600.5 + double(c)};
            t.StockID = {"02330", "02317", "01101"};
            t.KeyID = {"2330", "2317", "1101"};
        }
    }
    return v;
}

// The settings are built once, before the loop; the loop times turning them into bytes, and the
// counter reports the size of the result.
void BM_AlarmSettingsWrite(benchmark::State& state) {
    const N_Alarm::T_AlarmGroupList v = vLargeSettings();
    std::string s;
    for (auto _ : state) {
        if (!N_Alarm::bWriteAlarmSettingBytes(1500, v, s)) state.SkipWithError("not written");
        benchmark::DoNotOptimize(s.data());
    }
    state.counters["bytes"] = static_cast<double>(s.size());
}
BENCHMARK(BM_AlarmSettingsWrite)->Unit(benchmark::kMillisecond);

void BM_AlarmSettingsRead(benchmark::State& state) {
    std::string s;
    N_Alarm::bWriteAlarmSettingBytes(1500, vLargeSettings(), s);
    for (auto _ : state) {
        // The list is declared inside the loop, so each read starts with an empty one. Freeing its
        // 100 groups is therefore part of the measured time.
        N_Alarm::T_AlarmGroupList v;
        int32_t iTimer = 0;
        // The count is checked as well as the result, so a read that stops early does not pass as
        // a fast one.
        if (!N_Alarm::bReadAlarmSettingBytes(s, iTimer, v) || v.size() != 100) state.SkipWithError("not read");
        benchmark::DoNotOptimize(v.data());
    }
}
BENCHMARK(BM_AlarmSettingsRead)->Unit(benchmark::kMillisecond);

// The message road of a burst: 1,000 queued hits taken by the first
// screen's routine (six to a popup, shown to no window) and committed to
// the day's log in one transaction.
void BM_AlarmMessageBurst(benchmark::State& state) {
    // mkdtemp writes the folder's name over the six X's, so this must be a writable array and not
    // a pointer to a literal.
    char szRoot[] = "/tmp/tq-bench-alarm-XXXXXX";
    if (!::mkdtemp(szRoot)) {
        state.SkipWithError("no folder");
        return;
    }
    const std::string sOldRoot = N_Platform::sDataRoot();
    N_Platform::vSetDataRoot(szRoot);
    {
        // The log gets its own block and is destroyed before the data root changes back and the
        // folder is removed.
        C_AlarmMessage log;
        // A player that does nothing and reports success keeps sound output out of the
        // measurement.
        log.vSetSoundPlayer([](const std::string&) { return true; });
        if (!log.bOpenDayFile(nullptr)) state.SkipWithError("no day file");
        T_AlarmMessage t;
        t.sConditionText = "成交價高於(600.5)";
        t.sAlarmMsg = "成交價高於(600.5)";
        t.sSound = kszAlarmSound;
        t.sName = "台積電";
        t.sGroupName = "黃金股設定";
        for (auto _ : state) {
            // Queueing the 1,000 messages is preparation, so the clock stands still until they are
            // all in. The codes 1000 to 1999 make each message different.
            state.PauseTiming();
            for (int i = 0; i < 1000; ++i) {
                t.sCode = std::to_string(1000 + i);
                log.vAddMessage(t);
            }
            state.ResumeTiming();
            // At six messages a call, 167 calls take up to 1,002 and so empty the queue of 1,000;
            // 166 calls would reach only 996.
            for (int i = 0; i < 167; ++i) log.vRoutine();
            // The flush has to report exactly 1,000 rows, so a lost message or one left from an
            // earlier round ends in an error.
            if (log.iFlushToLog() != 1000) state.SkipWithError("not committed");
        }
    }
    N_Platform::vSetDataRoot(sOldRoot);
    std::error_code ec;
    // The error_code form does not throw for a file system error, so a folder that cannot be
    // removed does not end the run.
    std::filesystem::remove_all(szRoot, ec);
}
BENCHMARK(BM_AlarmMessageBurst)->Unit(benchmark::kMillisecond);

// Stock codes are the key's code word.
class C_BenchKeySources : public N_FormulaData::I_StockKeySources {
public:
    bool bNameTableKnows(const char*) override { return true; }
    void vEmergingCommodities(std::map<std::string, T_StockInfoKeys>&) override {}
    void vInternationalSymbols(std::map<std::string, T_NameID>&) override {}
    // The code is the key's word 0 in decimal, and bResolveCode goes the other way through atoi.
    // Text without leading digits gives 0 there, and a key whose word 0 is 0 is reported as not
    // resolved.
    bool bCodeOfKey(const T_StockInfoKeys& k, std::string& s) override {
        s = std::to_string(k.wWord(0));
        return true;
    }
    bool bResolveCode(const char* psz, std::string& sCode, T_StockInfoKeys& k) override {
        sCode = psz;
        k = tHubKey(static_cast<uint16_t>(std::atoi(psz)));
        return k.wWord(0) != 0;
    }
};

// Registration succeeds and the other calls do nothing, so no change arrives by itself: the
// benchmark puts the changed keys into the core's set.
class C_BenchAlarmHub : public I_AlarmKernelHub {
public:
    bool bRegisterAlarmKernel(N_System::N_Channel::C_Channel&, int32_t) override { return true; }
    void vUnRegisterTickCondition(const std::string&, int32_t, int32_t) override {}
    void vRegisterCommodityList(const std::vector<T_StockInfoKeys>&) override {}
    void vUnregisterCommodityList(const std::vector<T_StockInfoKeys>&) override {}
};

// The stock kernels' items read a field of the commodity's record; the
// tests' hub kernel looks each one up by its name in a map, which would
// measure the fake. Here the integer fields lie in an array per record.
constexpr const char* kaszBenchIntFields[] = {"小數位數", "成交價", "開盤價", "最高價", "最低價", "參考價",
                                              "內盤量", "外盤量", "昨收量", "買賣盤狀態", "漲跌停狀態",
                                              "趨漲跌狀態", "暫停交易狀態", "延後收盤狀態", "異常狀態",
                                              "註記狀態", "內外盤狀態", "延後開盤狀態"};
// Taken from the name table, so the per-record arrays and the layout grow with it when a name is
// added.
constexpr size_t kuBenchIntFields = std::size(kaszBenchIntFields);

// Points to the integers of one record without owning them, so the kernel's arrays must outlive
// it. A clone copies the two pointers, not the values.
struct T_BenchRecordData : T_HubData {
    T_BenchRecordData(T_HubRecord* p, const int32_t* pInts) : T_HubData(p), m_pInts(pInts) {}
    T_Data* pClone() const override { return new T_BenchRecordData(m_p, m_pInts); }
    const int32_t* m_pInts;
};

struct T_BenchIntItem : N_ApKernel::T_StructItemPrepareTableInt32 {
    T_BenchIntItem(const std::string& s, size_t u) : T_StructItemPrepareTableInt32(s), m_uSlot(u) {}
    // The cast is unchecked. It holds because the kernel that uses this layout hands out
    // T_BenchRecordData and nothing else from pNewCurStatusData.
    int32_t iGetInt32(N_ApKernel::T_Data* p) override { return static_cast<T_BenchRecordData*>(p)->m_pInts[m_uSlot]; }
    std::string sGetString(N_ApKernel::T_Data* p, const std::string&) override { return std::to_string(iGetInt32(p)); }
    size_t m_uSlot;
};

// An integer item's slot is the index of its name in kaszBenchIntFields. vFreeze fills the arrays
// by the same index, and the two must stay in step or items would read another field's value.
class C_BenchHubLayout : public N_ApKernel::C_CurStatusStructInfo {
public:
    C_BenchHubLayout() {
        for (const char* s : {"輸入碼", "名稱", "合約名稱"}) iAddItem(std::make_unique<T_HubTextItem>(s));
        for (size_t u = 0; u < kuBenchIntFields; ++u)
            iAddItem(std::make_unique<T_BenchIntItem>(kaszBenchIntFields[u], u));
    }
};

class C_BenchHubKernel : public C_FakeHubKernel {
public:
    explicit C_BenchHubKernel(const char* pszName) : C_FakeHubKernel(pszName) {
        // Replaces the base kernel's layout with the one that reads from arrays.
        m_pCurStatusInfo = std::make_shared<C_BenchHubLayout>();
    }
    // The record's integers in field order, taken from its named values.
    void vFreeze() {
        // Call it after the last rAdd and before records are asked for, since later changes to the
        // named values do not reach the arrays. A name the record lacks becomes 0: with the values
        // set in BM_AlarmKernelPass, 成交價 60000 goes to slot 1, 昨收量 30000 to slot 8, and slots 9 to
        // 17 are 0.
        for (auto& [k, r] : m_mRecords) {
            std::array<int32_t, kuBenchIntFields>& a = m_mInts[k];
            for (size_t u = 0; u < kuBenchIntFields; ++u) {
                auto it = r.mInt.find(kaszBenchIntFields[u]);
                a[u] = it == r.mInt.end() ? 0 : it->second;
            }
        }
    }
    // Null for a key that was not added, or was added after vFreeze. The caller gets a new object
    // on the heap that points into both maps.
    N_ApKernel::T_Data* pNewCurStatusData(const T_StockInfoKeys& k) override {
        auto it = m_mRecords.find(k);
        auto itInts = m_mInts.find(k);
        if (it == m_mRecords.end() || itInts == m_mInts.end()) return nullptr;
        return new T_BenchRecordData(&it->second, itInts->second.data());
    }

private:
    // A std::map does not move its elements when others are added, so the pointers handed out stay
    // valid.
    std::map<T_StockInfoKeys, std::array<int32_t, kuBenchIntFields>> m_mInts;
};

// One pass of the kernel: 1,800 changed stocks, each watched by the twenty
// built-in conditions of one group (mode 0: after the first pass nothing
// fires), every view refreshed from the hub for every condition.
void BM_AlarmKernelPass(benchmark::State& state) {
    // Sets up the hub, the settings file and the core in the order they depend on each other, then
    // lets one pass fire what can fire before the timing starts.
    char szRoot[] = "/tmp/tq-bench-alarm-XXXXXX";
    if (!::mkdtemp(szRoot)) {
        state.SkipWithError("no folder");
        return;
    }
    const std::string sOldRoot = N_Platform::sDataRoot();
    N_Platform::vSetDataRoot(szRoot);
    C_BenchHubKernel kernel("上市");
    T_TextSet sCodes;
    for (uint16_t i = 1001; i <= 2800; ++i) {
        T_HubRecord& r = kernel.rAdd(i, std::to_string(i), "名稱");
        r.mInt = {{"小數位數", 2}, {"成交價", 60000}, {"開盤價", 59500}, {"最高價", 60100}, {"最低價", 59400},
                  {"參考價", 59000}, {"內盤量", 11000}, {"外盤量", 14000}, {"昨收量", 30000}};
        sCodes.insert(std::to_string(i));
    }
    // The arrays must be filled before the hub builds its store below, because a kernel without
    // them returns no record.
    kernel.vFreeze();
    C_FakeKernelList list;
    list.vAdd(&kernel);
    C_DIRode::rInstance().vSetKernelList(&list);
    C_DIRode::rInstance().vConstructAll();
    T_AlarmGroup g;
    g.Index = sAlarmIdentifier(1, 32400);
    g.Name = "我的群組";
    g.Type = kaszGroupTypes[0];
    std::vector<std::string> vNames;
    C_DefaultCaculate::vGetDefaultConditionNames(vNames);
    for (size_t c = 0; c < vNames.size(); ++c) {
        T_AlarmCondition t;
        vInitBuiltInCondition(static_cast<int>(c), t, vNames[c]);
        t.AlarmConditionID = sAlarmIdentifier(static_cast<uint32_t>(c), 32400 + static_cast<int32_t>(c));
        // Keeps the number of arguments that vInitBuiltInCondition gave the condition and sets
        // each one to 50.
        t.Argument.assign(t.Argument.size(), 50);
        // Each condition watches all 1,800 codes. The key IDs can be the same texts because
        // C_BenchKeySources turns a code straight into its key.
        t.StockID = sCodes;
        t.KeyID = sCodes;
        t.ModifyTime = {1, 1, 1};
        g.Conditions.push_back(t);
    }
    std::filesystem::create_directories(std::string(szRoot) + "/UserAlam");
    C_BenchAlarmHub hub;
    C_BenchKeySources sources;
    T_AlarmKernelParts parts;
    parts.pHub = &hub;
    parts.pSources = &sources;
    parts.fnSound = [](const std::string&) { return true; };
    // The core loads its settings from this file in SetData, so the folder and the file have to
    // exist before that.
    if (!bWriteAlarmSettingFile("UserAlam\\ALARM.SET", 1500, {g})) state.SkipWithError("not written");
    {
        C_AlarmKernelCore core(parts);
        core.SetData();
        // Fewer than 1,800 commodities would make the pass look faster than it is.
        if (!core.bLoaded() || core.rCommodities().uSize() != 1800) state.SkipWithError("not loaded");
        // Puts the 1,800 keys in again each time, since the set is emptied after the evaluation;
        // filling and clearing it is part of the measured time.
        auto vPass = [&] {
            for (uint16_t i = 1001; i <= 2800; ++i) core.rChanged().insert(tHubKey(i));
            core.vEvaluateChanged();
            core.rChanged().clear();
        };
        vPass();  // the first hits
        const size_t uFirst = core.pMessage()->uPendingCount();
        for (auto _ : state) vPass();
        // Nothing takes messages from the queue here, so an unchanged count shows that the timed
        // passes raised no new hit.
        if (core.pMessage()->uPendingCount() != uFirst) state.SkipWithError("a later pass fired");
        state.counters["first hits"] = static_cast<double>(uFirst);
    }
    C_DIRode::rInstance().vClearAll();
    C_DIRode::rInstance().vSetKernelList(nullptr);
    N_Platform::vSetDataRoot(sOldRoot);
    std::error_code ec;
    std::filesystem::remove_all(szRoot, ec);
    // An item is one changed stock with all its conditions, not one condition test.
    state.SetItemsProcessed(state.iterations() * 1800);
}
BENCHMARK(BM_AlarmKernelPass)->Unit(benchmark::kMillisecond);

// The price-volume board's pass: 1,000 hub records over the nine kinds'
// mailboxes, out of tick-time order, sorted and put into rings of 40 rows.
class C_BenchPVSource : public N_ALARMPV_QUO::I_PVTickSource {
public:
    // No earlier ticks are offered and no commodity is skipped, so every record goes the full way
    // into its ring.
    bool bRecent(int32_t, int32_t, N_ALARMPV_QUO::T_PVSorter&) override { return false; }
    bool bSkipCommodity(const T_StockInfoKeys&) override { return false; }
};

// Gives each kind a mailbox and a sender of its own, fills the mailboxes with the clock stopped
// and times the draining of all of them.
void BM_PriceVolumeBoardPass(benchmark::State& state) {
    using namespace N_ALARMPV_QUO;
    std::vector<T_PVAlarmKind> vKinds = vBuildPVKinds();
    for (T_PVAlarmKind& k : vKinds) vResizePVRing(k.tRing, 40);
    std::vector<N_System::N_Channel::C_Channel> vBoxes(vKinds.size()), vSenders(vKinds.size());
    for (size_t i = 0; i < vKinds.size(); ++i) {
        // The index in the channel name keeps the kinds apart: a sender reaches only the listener
        // of the same name.
        const std::string s = "bench.pvboard." + std::to_string(i);
        vBoxes[i].iOpenListener(s);
        vSenders[i].iOpenBroadcaster(s);
    }
    C_BenchPVSource src;
    T_PVSorter sorter;
    for (auto _ : state) {
        state.PauseTiming();
        for (int n = 0; n < 1000; ++n) {
            // The records go to the kinds in turn; with nine kinds, kind 0 gets 112 of the 1,000
            // and the others 111 each.
            const size_t k = static_cast<size_t>(n) % vKinds.size();
            T_BKTickMessage m{};
            T_BKTickNotice t{};
            vSetCommodityKey(t.tKey, 0, static_cast<uint16_t>(1000 + n));
            // Scatters the times within 32400 to 48599: records 1, 2 and 3 get 40319, 48238 and
            // 39957. That gives the sorter real work, with the same times in every run.
            t.iTime = 32400 + (n * 7919) % 16200;
            t.iPrice = 1000 + n;
            // Copies the notice as raw bytes, so it must stay trivially copyable and fit its field
            // in the message.
            std::memcpy(&m.tNotice, &t, sizeof t);
            m.iCondition = vKinds[k].iCondition;
            m.iReference = 1000;
            vSenders[k].iSend(&m, sizeof m);
        }
        state.ResumeTiming();
        int32_t iTaken = 0;
        for (size_t i = 0; i < vKinds.size(); ++i) iTaken += iDrainPVKind(vBoxes[i], vKinds[i], {}, src, sorter);
        benchmark::DoNotOptimize(iTaken);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_PriceVolumeBoardPass)->Unit(benchmark::kMicrosecond);

// Stocks 1-500 of kind 1 tracked (雪鴞 on for all), the ticks over rows
// 1-1000: half of them found, no alert raised (thresholds and levels out of
// reach).
class C_BenchTracking : public I_TrackingServices, public I_PopupDisplay {
public:
    // Code 1001 becomes row 1 of kind 1. The string built from the pointer and the length gives
    // atoi a terminated text, whatever follows the code in the caller's buffer.
    bool bLocateCode(const char* psz, int32_t iLen, int16_t& iKind, int16_t& iRow) override {
        iKind = 1;
        iRow = static_cast<int16_t>(std::atoi(std::string(psz, static_cast<size_t>(iLen)).c_str()) - 1000);
        return true;
    }
    void vCommodityTexts(int32_t, int32_t, std::string&, std::string&) override {}
    T_TrackCurValues tCurValues(int32_t, int32_t) override { return {}; }
    bool bIsNetClient() override { return false; }
    // A fixed date makes the result independent of the day the benchmark runs.
    void vLocalDate(int32_t& y, int32_t& m, int32_t& d) override { y = 2024, m = 1, d = 15; }
    int32_t iTickCount(int32_t, int32_t) override { return 0; }
    bool bReadTick(int32_t, int32_t, int32_t, NTick::NKernel::T_ONETICK&) override { return false; }
    void vSetTickHook(bool) override {}
    bool bOnFirstScreen() override { return false; }
    int32_t iShowPopup(int32_t, const T_PopupRecord&, const T_TrackCurValues&, bool, bool) override { return 0; }
};

void BM_TrackingTickHook(benchmark::State& state) {
    char szRoot[] = "/tmp/tq_bench_track_XXXXXX";
    if (!::mkdtemp(szRoot)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string sOldRoot = N_Platform::sDataRoot();
    N_Platform::vSetDataRoot(szRoot);
    // The subfolder has to exist before the second stream opens its file in it.
    std::filesystem::create_directories(std::string(szRoot) + "/SYSTEM");
    {
        std::ofstream fList(std::string(szRoot) + "/IWARDEN.TXT", std::ios::binary);
        std::ofstream fOwn(std::string(szRoot) + "/SYSTEM/USERPOP2.DAT", std::ios::binary);
        // Writes the same 500 stocks to both files: as codes 1001 to 1500 in the text list, and as
        // four bytes each in the binary one, a 1 and the row as 16-bit numbers with the low byte
        // first. Row 300 gives the bytes 1, 0, 44, 1. The block closes both streams, so the data
        // is on file before the tracking starts.
        for (int i = 1; i <= 500; ++i) {
            fList << (1000 + i) << ",99999999,99999999,99999999,1,0\r\n";
            const char ab[4] = {1, 0, static_cast<char>(i & 0xff), static_cast<char>(i >> 8)};
            fOwn.write(ab, 4);
        }
    }
    // Static, so the object outlives the pointers handed over on the next line.
    static C_BenchTracking s_t;
    vSetTrackingServices(&s_t, &s_t);
    if (!bStartTracking()) state.SkipWithError("the tracking did not start");
    NTick::NKernel::T_ONETICK t{};
    t.lDeal = 5000;
    t.lVolume = 10;
    t.lBid = 4990;
    t.lAsk = 5000;
    vOnTick(1, t, 1);  // the first lookup sorts the table
    uint16_t wRow = 0;
    uint16_t wTime = 33000;
    // Read only after the setup and the first tick, both of which may allocate; the difference
    // taken after the loop belongs to the ticks. The counter covers all threads, so another
    // thread's allocation would show up here too.
    const uint64_t uBefore = g_uBenchAllocations.load();
    for (auto _ : state) {
        // Runs from 1 to 1000 and then starts again at 1, as 1000 % 1000 + 1 is 1. The time moves
        // on by one after each full round, so a row never gets the same time twice in a row.
        wRow = static_cast<uint16_t>(wRow % 1000 + 1);
        t.wTime = wTime;
        if (wRow == 1000) ++wTime;
        vOnTick(wRow, t, 1);
    }
    const uint64_t uAllocations = g_uBenchAllocations.load() - uBefore;
    if (uAllocations != 0) state.SkipWithError("the tick hook allocated");
    state.counters["allocations"] = static_cast<double>(uAllocations);
    // The tracking stops while its services are still set; only then are they withdrawn and the
    // folder removed.
    vStopTracking();
    vSetTrackingServices(nullptr, nullptr);
    N_Platform::vSetDataRoot(sOldRoot);
    std::error_code ec;
    std::filesystem::remove_all(szRoot, ec);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TrackingTickHook);

}  // namespace
