// One periodic update of the sector money flow screen over 30 sectors with
// a full day of minute rows each (270): the overview's window values and
// bars, and the detail chart's series of one sector with its cursor window.
#include "BenchDataRoot.h"
#include "BenchSupport.h"

#include "display/TextOut.h"
#include "screens/analysis/SectorMoneyFlowScreen.h"

#include <cstdio>
#include <vector>

namespace {

using namespace N_Analysis;

// Builds a day of 30 sectors in memory, offers it to the money flow screen through the registered
// feed and times vUpdateSectorMoneyFlow on the overview and on the detail chart. C_DayFeed owns
// the data, and the sectors it opens only refer to it. Both benchmarks therefore declare the feed
// before the screen: it is registered when the screen initialises and is destroyed after it.
struct T_DaySector {
    std::string sCode, sName;
    std::vector<int32_t> vLots, vTurnover;
};

// Keeps a reference into the feed's m_v, so an instance must not outlive the feed or be used after
// a change to m_v that moves its elements.
class C_DaySector : public I_SectorFlowSector {
public:
    explicit C_DaySector(const T_DaySector& t) : m_t(t) {}
    std::string sCode() override { return m_t.sCode; }
    std::string sTickCode() override { return m_t.sCode; }
    std::string sName() override { return m_t.sName; }
    int iRefresh() override { return static_cast<int>(m_t.vLots.size()); }
    // Every sector has a new minute at every update.
    bool bHasNewTicks() override { return true; }
    // The rows do not change once the feed is built, so a read needs no lock.
    void vBeginRead() override {}
    void vEndRead() override {}
    int32_t iLots(int i) override { return iAt(m_t.vLots, i); }
    int32_t iTurnover(int i) override { return iAt(m_t.vTurnover, i); }
    void vBackFill(bool) override {}

private:
    // An index outside the day reads as 0: with 270 rows, both -1 and 270 give 0.
    static int32_t iAt(const std::vector<int32_t>& v, int i) {
        return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<size_t>(i)] : 0;
    }
    const T_DaySector& m_t;
};

class C_DayFeed : public I_SectorFlowFeed {
public:
    C_DayFeed() {
        for (int s = 0; s < 30; ++s) {
            T_DaySector t;
            char sz[16];
            std::snprintf(sz, sizeof sz, "M_0103%02d", s + 1);
            t.sCode = sz;
            t.sName = "類股" + std::to_string(s);
            int32_t iLots = 0, iTurnover = 0;
            for (int i = 0; i < 270; ++i) {
                // Both series are running totals, not amounts per minute. Sector 0 starts with
                // lots 100, 237, 411 and turnover 50, 153, 309; a minute adds at most 999 lots, so
                // a day stays far inside int32_t.
                iLots += 100 + (i * 37 + s * 11) % 900;
                iTurnover += 50 + (i * 53 + s * 7) % 400;
                t.vLots.push_back(iLots);
                t.vTurnover.push_back(iTurnover);
            }
            m_v.push_back(std::move(t));
        }
        // Registered last, when all sectors are in place; the destructor clears the registration
        // so that no pointer to a dead feed remains.
        vSetSectorFlowFeed(this);
    }
    ~C_DayFeed() override { vSetSectorFlowFeed(nullptr); }
    bool bGetKinds(std::vector<std::pair<std::string, std::string>>& v) override {
        for (const T_DaySector& t : m_v) v.emplace_back(t.sCode, t.sName);
        return true;
    }
    std::unique_ptr<I_SectorFlowSector> pOpen(const std::string& s, const std::string&) override {
        for (const T_DaySector& t : m_v)
            if (t.sCode == s) return std::make_unique<C_DaySector>(t);
        // A code that is not among the 30 gives a null pointer.
        return nullptr;
    }
    std::vector<T_DaySector> m_v;
};

void BM_SectorMoneyFlowOverviewUpdate(benchmark::State& state) {
    C_BenchDataRoot root("/tmp/tq-bench-flow-XXXXXX");
    C_BenchScreen screen(state);
    if (!screen.bOpen()) return;
    bSetFontSize(16);
    C_DayFeed feed;
    C_SectorMoneyFlowScreen s;
    if (!s.bInitSectorMoneyFlow(nullptr)) {
        state.SkipWithError("no sectors");
        return;
    }
    s.m_byView = 3;
    // The frame is drawn once, outside the timing, after the view has been chosen.
    s.vDrawOverviewFrame();
    for (auto _ : state) {
        s.vUpdateSectorMoneyFlow();
        benchmark::DoNotOptimize(s.m_lSumA);
    }
    state.counters["sectors"] = s.iSectorCount();
}
BENCHMARK(BM_SectorMoneyFlowOverviewUpdate)->Unit(benchmark::kMicrosecond);

void BM_SectorMoneyFlowDetailUpdate(benchmark::State& state) {
    C_BenchDataRoot root("/tmp/tq-bench-flow-detail-XXXXXX");
    C_BenchScreen screen(state);
    if (!screen.bOpen()) return;
    bSetFontSize(16);
    C_DayFeed feed;
    C_SectorMoneyFlowScreen s;
    if (!s.bInitSectorMoneyFlow(nullptr)) {
        state.SkipWithError("no sectors");
        return;
    }
    s.m_byView = 3;
    s.vOpenDetail();
    for (auto _ : state) {
        s.m_bForceRefresh = 1;  // the series recomputed and redrawn each time
        s.vUpdateSectorMoneyFlow();
        benchmark::DoNotOptimize(s.m_afLotsShare.data());
    }
}
BENCHMARK(BM_SectorMoneyFlowDetailUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace
