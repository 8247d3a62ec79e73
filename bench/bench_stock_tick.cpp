// One update step of the stock tick screen (screen 145) over a day of 3,000
// ticks: a new tick drawn alone with the right-hand panel, and the full
// redraw of chart, panel and quote values that a reload makes.
#include "BenchSupport.h"
#include "decode/CurStatus.h"
#include "lists/Shuttle.h"
#include "platform/WinPath.h"
#include "screens/tick/StockTickScreen.h"
#include "screens/tick/StockTickServices.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace {

using NTick::NKernel::T_ONETICK;

// A stock of reference 500.00 with its ticks in memory and a five-level book.
class C_BenchTickServices : public I_StockTickServices {
public:
    // Prices are in hundredths, as iDecimals returns 2, so the limits are 550.00 and 450.00. The
    // object registers itself as the global tick service and its destructor clears that again, so
    // it has to outlive the screen using it.
    C_BenchTickServices() {
        m_tRecord.lRefPrice = 50000;
        m_tRecord.lUpLimit = 55000;
        m_tRecord.lDownLimit = 45000;
        m_tRecord.lBid = 49950;
        m_tRecord.lAsk = 50000;
        // The array holds price and volume pairs, five bids and then five asks. Level 0 is 49950
        // with 10 and 50000 with 20; level 4 is 49750 with 14 and 50200 with 24.
        for (int i = 0; i < 5; ++i) {
            m_tBook.aiPair[2 * i] = 49950 - 50 * i;
            m_tBook.aiPair[2 * i + 1] = 10 + i;
            m_tBook.aiPair[2 * (5 + i)] = 50000 + 50 * i;
            m_tBook.aiPair[2 * (5 + i) + 1] = 20 + i;
        }
        // Packs the number 5 twice, at bit 1 and at bit 5: 10 + 160 = 170.
        m_tBook.byFlags = 5 << 1 | 5 << 5;
        vSetStockTickServices(this);
    }
    ~C_BenchTickServices() override { vSetStockTickServices(nullptr); }

    bool bBindTickList(const T_CommodityLocator&) override { return true; }
    void vStopTickList() override {}
    // Reading the flag clears it, so several ticks added between two polls are reported as one
    // change. It starts as true, which makes the first poll report one.
    bool bPollTicks() override {
        const bool b = m_bChanged;
        m_bChanged = false;
        return b;
    }
    void vClearTickFlags() override {}
    void vMarkTickReload() override { m_bChanged = true; }
    int32_t iTickCount() override { return static_cast<int32_t>(m_vTicks.size()); }
    // An index outside the list yields a zeroed tick instead of reading past the vector.
    T_ONETICK tTick(int32_t i) override {
        return i >= 0 && i < iTickCount() ? m_vTicks[static_cast<size_t>(i)] : T_ONETICK{};
    }
    // Points at the member itself, so later vAddTick calls show through a pointer fetched earlier.
    const T_CUR_STATUS* pOldCurRecord(const T_CommodityLocator&) override { return &m_tRecord; }
    const T_CUR_STATUS* pOldStoredRecord(const T_CommodityLocator&) override { return nullptr; }
    bool bHasOldStyleQuote(const T_CommodityLocator&) override { return true; }
    int32_t iDecimals(const T_CommodityLocator&) override { return 2; }
    std::string sCode(const T_CommodityLocator&) override { return "2330"; }
    std::string sName(const T_CommodityLocator&) override { return "台積電"; }
    std::string sSectorIndexCode(const T_CommodityLocator&) override { return std::string(); }
    bool bLastDayBar(const std::string&, int32_t& c, int32_t& h, int32_t& l) override {
        c = 50000;
        h = 50500;
        l = 49500;
        return true;
    }
    int32_t iClearingCounter() override { return 0; }
    // No index is offered here or in the next two methods, so no overlay data comes from this
    // service.
    bool bIndexExists(const std::string&) override { return false; }
    bool bIndexStatus(const std::string&, T_OverlayIndex&) override { return false; }
    bool bIndexSeries(const std::string&, std::vector<T_OverlayPoint>&) override { return false; }
    void vBackFillIndex(const std::string&, bool) override {}
    void vRegisterStock(const T_CommodityLocator&, bool) override {}
    void vBackFillStock(const T_CommodityLocator&, bool) override {}
    int32_t iLastOtherPE(const T_CommodityLocator&, int32_t (&)[2]) override { return 0; }
    bool bBestFive(const T_CommodityLocator&, T_Best5Book& b) override {
        b = m_tBook;
        return true;
    }
    bool bBestLevelVolumes(const T_CommodityLocator&, int32_t& b, int32_t& a) override {
        b = m_tBook.aiPair[1];
        a = m_tBook.aiPair[11];
        return true;
    }

    // Tick i of the day: a price walk around the reference, 09:00 on.
    void vAddTick(int32_t i) {
        T_ONETICK t{};
        // Steps by 5 and returns to 32400 at i = 3240. The largest value, 48595, fits the 16-bit
        // field.
        t.wTime = static_cast<uint16_t>(32400 + (i * 5) % 16200);
        // Moves up to ten steps of 50 either way, from 49500 to 50500; i = 1 gives 37 % 21 = 16
        // and so 50300.
        t.lDeal = 50000 + ((i * 37) % 21 - 10) * 50;
        t.lBid = t.lDeal - 50;
        t.lAsk = t.lDeal;
        t.lVolume = 1 + i % 17;
        m_vTicks.push_back(t);
        // Record and book follow the tick, so the quote values and the best bid volume change
        // along with the chart.
        m_tRecord.lPrice = t.lDeal;
        m_tRecord.lTotalVolume += t.lVolume;
        m_tBook.aiPair[1] = 10 + i % 50;
        m_bChanged = true;
    }

    std::vector<T_ONETICK> m_vTicks;
    T_CUR_STATUS m_tRecord{};
    T_Best5Book m_tBook{};
    bool m_bChanged = true;
};

struct T_BenchTickScreen {
    // bOk turns true only once the screen's own initialisation succeeds; an early return leaves it
    // false for the benchmarks to test. The 3,000 ticks are loaded before that, and the first full
    // drawing happens here, outside the timed loops.
    explicit T_BenchTickScreen(benchmark::State& state) : screen(state) {
        char sz[] = "/tmp/tq_bench_tick_XXXXXX";
        if (!screen.bOpen() || !::mkdtemp(sz)) return;
        sRoot = sz;
        N_Platform::vSetDataRoot(sRoot);
        for (int32_t i = 0; i < 3000; ++i) svc.vAddTick(i);
        nav.m_CurStock.tKey.vSetCode(2330);
        nav.m_CurStock.tKey.vSetKind(0);
        nav.m_CurStock.iRow = nav.m_CurStock.iCurrentRow = 3;
        p = std::make_unique<C_StockTickScreen>();
        bOk = p->vInitPV_Mem(&nav) == 1;
        if (!bOk) return;
        p->vDrawScreenFrame();
        p->vUpdateTickScreen(true, false);
    }
    // The screen goes first, while the services, the shuttle and the data folder it was set up
    // with still exist. An empty sRoot means that no folder was made, so nothing is deleted.
    ~T_BenchTickScreen() {
        p.reset();
        N_Platform::vSetDataRoot(".");
        std::error_code ec;
        if (!sRoot.empty()) std::filesystem::remove_all(sRoot, ec);
    }
    C_BenchScreen screen;
    C_BenchTickServices svc;
    C_SHUTTLE nav;
    std::unique_ptr<C_StockTickScreen> p;
    std::string sRoot;
    bool bOk = false;
};

void BM_StockTickNewTick(benchmark::State& state) {
    T_BenchTickScreen b(state);
    if (!b.bOk) {
        state.SkipWithError("no tick screen");
        return;
    }
    // Continues after the 3,000 preloaded ticks. The list grows by one each iteration, so long
    // runs work on a longer day.
    int32_t i = 3000;
    for (auto _ : state) {
        b.svc.vAddTick(i++);
        b.p->vUpdateTickScreen(false, false);
    }
}
BENCHMARK(BM_StockTickNewTick);

void BM_StockTickFullRedraw(benchmark::State& state) {
    T_BenchTickScreen b(state);
    if (!b.bOk) {
        state.SkipWithError("no tick screen");
        return;
    }
    for (auto _ : state) {
        // Polling clears the flag, so it is set again to make each pass see a change; the number
        // of ticks stays at 3,000.
        b.svc.m_bChanged = true;
        b.p->vUpdateTickScreen(true, true);
    }
}
BENCHMARK(BM_StockTickFullRedraw);

}  // namespace
