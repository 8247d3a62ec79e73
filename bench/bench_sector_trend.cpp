// One redraw of a full page of the sector index trends after new ticks: 20
// sectors on the 19-category page with a full day of minute rows each
// (270), over the weighted index; the one-minute page (mode 2, a point and
// a volume bar per minute) and the five-minute page (mode 1).
#include "BenchDataRoot.h"
#include "BenchSupport.h"

#include "display/TextOut.h"
#include "foundation/SmallHelpers.h"
#include "platform/Clock.h"
#include "screens/overview/SectorTrendScreen.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace {

using namespace N_Overview;

// Builds a day for the weighted index and 19 sectors, offers it to the trend screen through the
// registered feed and times vRefresh on a page made due on each pass. Both benchmarks run through
// vPage and differ only in the mode, which reaches the screen through a state file written before
// bInit. The feed owns the data that the opened commodities refer to, so it is declared before the
// screen and outlives it.
struct T_DayIndex {
    std::string sName;
    std::map<std::string, int32_t> mStatus;
    std::vector<int32_t> vPrices, vVolumes;
};

class C_DayIndex : public I_SectorTrendCommodity {
public:
    C_DayIndex(const std::string& sCode, const T_DayIndex& t) : m_sCode(sCode), m_t(t) {}
    std::string sCode() override { return m_sCode; }
    std::string sName() override { return m_t.sName; }
    // A field without an entry reads as 0, as do all fields of an unknown code.
    int32_t iStatus(const char* pszField) override {
        auto it = m_t.mStatus.find(pszField);
        return it == m_t.mStatus.end() ? 0 : it->second;
    }
    // Every index has a new minute at every refresh.
    bool bHasNewTicks() override { return true; }
    // The ticks are fixed once the feed is built, so there is nothing to lock.
    void vLock() override {}
    void vUnlock() override {}
    int iTickCount() override { return static_cast<int>(m_t.vPrices.size()); }
    int32_t iTick(int i, const char* pszField) override {
        // The name is compared as a std::string because == on two char pointers would compare
        // addresses. A field other than 成交量 is answered with the price.
        const std::vector<int32_t>& v = std::string(pszField) == "成交量" ? m_t.vVolumes : m_t.vPrices;
        return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<size_t>(i)] : 0;
    }
    void vBackFill(bool) override {}

private:
    std::string m_sCode;
    const T_DayIndex& m_t;
};

class C_DayFeed : public I_SectorTrendFeed {
public:
    C_DayFeed() {
        // The weighted index is stored with the others but kept out of m_vCodes; bKindCodes puts
        // it in front itself, which makes 20 codes.
        vAdd("1000", "加權指數", 2000000, 0);
        for (int s = 1; s < 20; ++s) {
            char sz[16];
            std::snprintf(sz, sizeof sz, "M_0103%02d", s);
            m_vCodes.push_back(sz);
            vAdd(sz, "類股" + std::to_string(s), 10000 + 500 * s, s);
        }
        vSetSectorTrendFeed(this);
    }
    ~C_DayFeed() override { vSetSectorTrendFeed(nullptr); }
    bool bKindCodes(int iGroup, std::vector<std::string>& v) override {
        // Only group 2 exists here; for another group the list is left untouched.
        if (iGroup != 2) return false;
        v.push_back("1000");
        v.insert(v.end(), m_vCodes.begin(), m_vCodes.end());
        return true;
    }
    std::unique_ptr<I_SectorTrendCommodity> pOpen(const std::string& s) override {
        // Static because the returned object keeps a reference to it after this call. An unknown
        // code thus gives a commodity with no ticks and an empty name, not a null pointer.
        static const T_DayIndex kNone;
        auto it = m_m.find(s);
        return std::make_unique<C_DayIndex>(s, it == m_m.end() ? kNone : it->second);
    }

private:
    void vAdd(const std::string& sCode, const std::string& sName, int32_t iReference, int s) {
        T_DayIndex& t = m_m[sCode];
        t.sName = sName;
        int32_t iPrice = iReference, iVolume = 0, iHigh = iReference, iLow = iReference;
        for (int i = 0; i < 270; ++i) {
            // Each step is -10 to +10 ten-thousandths of the reference, cut to a whole number. The
            // weighted index opens with -10 * 2000000 / 10000 = -2000, sector 1 with 1 * 10500 /
            // 10000 = 1.
            iPrice += ((i * 37 + s * 11) % 21 - 10) * iReference / 10000;
            // A running total: each minute adds 2000 to 5999.
            iVolume += 2000 + (i * 53 + s * 7) % 4000;
            iHigh = std::max(iHigh, iPrice);
            iLow = std::min(iLow, iPrice);
            t.vPrices.push_back(iPrice);
            t.vVolumes.push_back(iVolume);
        }
        // Last, high, low and volume come from the same walk as the ticks, so the status fields
        // never contradict the series.
        t.mStatus = {{"參考價", iReference}, {"成交價", iPrice}, {"最高價", iHigh}, {"最低價", iLow}, {"成交量", iVolume}};
    }
    std::vector<std::string> m_vCodes;
    std::map<std::string, T_DayIndex> m_m;
};

void vPage(benchmark::State& state, uint8_t byMode) {
    C_BenchDataRoot root("/tmp/tq-bench-nine-XXXXXX");
    C_BenchScreen screen(state);
    if (!screen.bOpen()) return;
    bSetFontSize(16);
    C_DayFeed feed;
    const uint8_t ab[3] = {0, 15, byMode};
    vWriteTaskFileBlock(C_SectorTrendScreen::kStateFile, ab, sizeof ab);
    C_SectorTrendScreen s;
    // Comparing the mode shows that the state file was taken up; without it the wrong page could
    // be timed under this benchmark's name.
    if (!s.bInit(nullptr) || s.iMode() != byMode) {
        state.SkipWithError("no page");
        return;
    }
    s.vDrawTitleAndGrid();
    for (auto _ : state) {
        // Due at once: the refresh finds new ticks and redraws the page.
        const uint32_t dwNow = N_Platform::dwGetTickCount();
        s.m_dwRefreshLast = s.m_dwRefreshNext = dwNow - 1;
        s.vRefresh();
        benchmark::DoNotOptimize(s.m_iHighestRise);
    }
    // A list shorter than the page fills only as many cells as it has entries.
    state.counters["cells"] = std::min(s.m_iCount, s.iPageSize());
}

void BM_SectorTrendOneMinutePage(benchmark::State& state) { vPage(state, 2); }
BENCHMARK(BM_SectorTrendOneMinutePage)->Unit(benchmark::kMicrosecond);

void BM_SectorTrendFiveMinutePage(benchmark::State& state) { vPage(state, 1); }
BENCHMARK(BM_SectorTrendFiveMinutePage)->Unit(benchmark::kMicrosecond);

}  // namespace
