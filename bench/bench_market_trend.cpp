// One redraw of the market trend screen's main chart and statistics table
// over a full trading day (271 minute rows of the weighted index), and one
// refresh of its advance/decline minute table over a day of breadth rows.
#include "BenchDataRoot.h"
#include "BenchSupport.h"

#include "display/TextOut.h"
#include "screens/analysis/LeadIndicatorFeed.h"
#include "screens/analysis/LeadIndicatorScreen.h"

#include <array>
#include <cstring>
#include <map>
#include <vector>

namespace {

using namespace N_Analysis;

// One trading day held by field name: mRows has a column per field, indexed by minute row, and
// mStatus a single value per field. All columns must have the same length, because the row count
// is taken from one of them.
struct T_Day {
    std::map<std::string, std::vector<int32_t>> mRows;
    std::map<std::string, int32_t> mStatus;
};

// A view of a T_Day without a copy: it keeps a reference, so the feed that owns the day must
// outlive every commodity it opened.
class C_DayCommodity : public I_TrendCommodity {
public:
    explicit C_DayCommodity(const T_Day& t) : m_t(t) {}
    bool bLoadField(const char* pszName) override { return m_t.mRows.count(pszName) > 0; }
    // Takes the length of whichever column sorts first by name; a day without columns has 0 rows.
    int iRowCount() override { return m_t.mRows.empty() ? 0 : static_cast<int>(m_t.mRows.begin()->second.size()); }
    // An unknown field or a row outside the column reads 0. The lookup uses find because the day
    // is const and operator[] would have to insert.
    int32_t iValue(int iRow, const char* pszName) override {
        auto it = m_t.mRows.find(pszName);
        if (it == m_t.mRows.end() || iRow < 0 || iRow >= static_cast<int>(it->second.size())) return 0;
        return it->second[static_cast<size_t>(iRow)];
    }
    int32_t iStatus(const char* pszName) override {
        auto it = m_t.mStatus.find(pszName);
        return it == m_t.mStatus.end() ? 0 : it->second;
    }
    bool bStatusFlag(const char*) override { return false; }
    void vBackFill(bool) override {}

private:
    const T_Day& m_t;
};

// Serves two made-up commodities. It registers itself on construction and unregisters on
// destruction, so it has to exist before a screen is initialised and stay until the screen is
// gone.
class C_DayFeed : public I_LeadIndicatorFeed {
public:
    C_DayFeed() {
        for (T_Day* p : {&m_main, &m_second}) {
            // Both ends are included, which gives the 271 rows.
            for (int i = 0; i <= 270; ++i) {
                // Runs from 9900 to 10099 without randomness, so each run draws the same curve:
                // row 1 gives 10000 + 37 - 100 = 9937, row 6 gives 10000 + 22 - 100 = 9922. The
                // second commodity takes a twentieth in whole numbers, so 9937 becomes 496.
                const int32_t v = 10000 + (i * 37 % 200) - 100;
                p->mRows["成交價"].push_back(p == &m_main ? v : v / 20);
                p->mRows["成交量"].push_back(1000 + 150 * i);
                // Seconds since midnight, one minute apart: 32400 is 09:00 and row 270 gives
                // 48600, which is 13:30.
                p->mRows["時間"].push_back(32400 + 60 * i);
                for (const char* f : {"委買張數", "委買筆數", "委賣張數", "委賣筆數", "成交張數", "成交筆數"})
                    p->mRows[f].push_back(5000 + 97 * i + static_cast<int32_t>(std::strlen(f)));
            }
        }
        // High and low enclose the generated prices. The second commodity has only a reference
        // price; its other status fields read 0.
        m_main.mStatus = {{"參考價", 10000}, {"開盤價", 10010}, {"最高價", 10100}, {"最低價", 9900}};
        m_second.mStatus = {{"參考價", 500}};
        vSetLeadIndicatorFeed(this);
    }
    ~C_DayFeed() override { vSetLeadIndicatorFeed(nullptr); }
    std::unique_ptr<I_TrendCommodity> pOpenCommodity(const std::string& s) override {
        if (s == "1000") return std::make_unique<C_DayCommodity>(m_main);
        if (s == "1010") return std::make_unique<C_DayCommodity>(m_second);
        return nullptr;
    }
    // With no stream from the feed, the breadth benchmark puts its own into the screen.
    std::unique_ptr<I_TrendStream> pOpenStatsStream(const char*) override { return nullptr; }
    void vReqMarketStatsResend(int, int) override {}

    T_Day m_main, m_second;
};

// The feed is declared before the screen, so bInitial can open its commodities and the screen is
// destroyed first.
void BM_MarketTrendRedraw(benchmark::State& state) {
    C_BenchDataRoot root("/tmp/tq-bench-trend-XXXXXX");
    C_BenchScreen screen(state);
    if (!screen.bOpen()) return;
    bSetFontSize(16);
    C_DayFeed feed;
    C_LeadIndicatorScreen s;
    s.bInitial(nullptr);
    s.m_bWholeMarket = 1;
    s.m_bAverageLine = 1;
    s.m_iCursor = 54;
    for (auto _ : state) {
        // The ranges are recomputed in every pass, so their cost is part of the redraw time.
        s.vComputePriceRanges();
        s.vDrawIndexBand();
        s.vDrawComparisonBand();
        s.vDrawVolumeBand();
        s.vDrawMainChart();
        s.vDrawStatTableLabels();
        s.vDrawStatTableValues(s.m_iCursor);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MarketTrendRedraw)->Unit(benchmark::kMicrosecond);

// The advance/decline rows of a whole day at the 5-second pace (3240 rows)
// folded into the minute table, as each refresh with new breadth rows does.
class C_BreadthStream : public I_TrendStream {
public:
    C_BreadthStream() {
        // The first row is at 32405 and the last at 32400 + 5 * 3240 = 48600, the same closing
        // time as the minute rows.
        for (int i = 0; i < 3240; ++i) m_v.push_back({32400 + 5 * (i + 1), 300 + i % 200, 400 - i % 150, 100 + i % 30});
    }
    void vLock() override {}
    void vUnlock() override {}
    int iCount() override { return static_cast<int>(m_v.size()); }
    // The position in kNames is the field number and must match the order of the four values
    // pushed in the constructor. An unknown name gives -1, which iValue answers with 0.
    int iField(const char* pszName) override {
        static const char* const kNames[4] = {"成交時間", "上漲家數", "下跌家數", "平盤家數"};
        for (int i = 0; i < 4; ++i)
            if (std::strcmp(pszName, kNames[i]) == 0) return i;
        return -1;
    }
    int32_t iValue(int iRow, int iField) override {
        if (iRow < 0 || iRow >= iCount() || iField < 0 || iField > 3) return 0;
        return m_v[static_cast<size_t>(iRow)][static_cast<size_t>(iField)];
    }
    bool bHasData(int) override { return true; }
    void vWalk(const char*) override {}

private:
    std::vector<std::array<int32_t, 4>> m_v;
};

void BM_MarketTrendBreadthRefresh(benchmark::State& state) {
    C_BenchDataRoot root("/tmp/tq-bench-breadth-XXXXXX");
    C_BenchScreen screen(state);
    if (!screen.bOpen()) return;
    bSetFontSize(16);
    C_DayFeed feed;
    C_LeadIndicatorScreen s;
    s.bInitial(nullptr);
    // Set after bInitial, directly on the member, so that the table is built from these rows.
    s.m_pBreadthStream = std::make_unique<C_BreadthStream>();
    for (auto _ : state) {
        s.vBuildBreadthTable();
        benchmark::DoNotOptimize(s.m_vBreadth.data());
    }
    // Reports the size of the built table beside the time, so a run that folded no rows shows up
    // as 0.
    state.counters["minutes"] = static_cast<double>(s.m_vBreadth.size());
}
BENCHMARK(BM_MarketTrendBreadthRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace
