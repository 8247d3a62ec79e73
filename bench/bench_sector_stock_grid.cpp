// One refresh pass of a sector stock grid: 30 rows, 20 columns (quote,
// technical, bull-index and value columns), every value and derived record
// read from a hub in memory, each cell computed and compared with its cache.
#include "screens/sector/KindQuoColumns.h"
#include "screens/sector/KindQuoData.h"

#include "support/FakeHub.h"
#include "shell/SystemConfig.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Sixty stored day bars, a day DIF state and the day DIF lists for every code.
class C_BenchRecords : public N_ClassQuo::I_KindQuoRecords {
public:
    C_BenchRecords() {
        for (int32_t i = 0; i < 60; ++i) {
            // The close moves between 1000 and 1049 in steps that look irregular but are the same
            // on each run: 1000, 1037, 1024 and so on. High and low lie 10 either side of it.
            const float c = 1000.0f + static_cast<float>((i * 37) % 50);
            m_tRsv.vBars.push_back({(20400 + i) * 86400, c + 10, c - 10, c, c});
        }
        m_tRsv.fRsv = 55;
        m_tRsv.fPrevRsv = 50;
        m_tDif.fEmaShort = 10.2f;
        m_tDif.fEmaLong = 10.0f;
        m_tDif.fDif = 20;
        m_tDif.fDm = 15;
        m_tDif.iCount = 60;
        // The day of the last bar above (20400 + 59), one day before the time 20460 * 86400 given
        // to the quotes below.
        m_tDif.iLastTime = 20459 * 86400;
        // The first entry of each list repeats the matching value in m_tDif (20, 10.2, 10.0 and
        // 15), so the single record and the lists agree on the latest day.
        m_tVec.vDif = {20, 19, 18, 17, 16};
        m_tVec.vEmaShort = {10.2f, 10.1f, 10.0f, 9.9f, 9.8f};
        m_tVec.vEmaLong = {10.0f, 9.95f, 9.9f, 9.85f, 9.8f};
        m_tVec.vDm = {15, 14, 13, 12};
        m_tVec.iCount = 60;
        m_tVec.iLastTime = m_tDif.iLastTime;
    }
    // Overwrites the values of the keys the caller has put in the map and adds none; an empty map
    // stays empty and the answer is still true.
    template <class T>
    static bool bFill(const T& t, std::map<std::string, T>& m) {
        for (auto& kv : m) kv.second = t;
        return true;
    }
    bool bGetRSV(int32_t, const std::string&, std::map<std::string, N_ApKernel::T_RsvData>& m) override {
        return bFill(m_tRsv, m);
    }
    // Moving-average lines, and likewise the history pairs and J2 data below, are answered with
    // false and the map is left as it came.
    bool bGetMALine(int32_t, const std::string&, std::map<std::string, N_ApKernel::T_KBarValues>&) override {
        return false;
    }
    bool bGetDIF(int32_t, const std::string&, std::map<std::string, N_ApKernel::T_DifData>& m) override {
        return bFill(m_tDif, m);
    }
    bool bGetHisRecord(int32_t, const std::string&, std::map<std::string, N_ApKernel::T_BullIndexCache>& m) override {
        return bFill(m_tVec, m);
    }
    bool bGetHisPair(int32_t, const std::string&, std::map<std::string, N_ApKernel::C_TEK_DivTranslate>&) override {
        return false;
    }
    bool bGetJ2(int32_t, const T_StockInfoKeys&, std::map<std::string, N_ApKernel::T_J2Data>&) override {
        return false;
    }
    N_ApKernel::T_RsvData m_tRsv;
    N_ApKernel::T_DifData m_tDif;
    N_ApKernel::T_BullIndexCache m_tVec;
};

void BM_StockGridRefresh(benchmark::State& state) {
    // g_tConfig is shared by the whole process, so it is copied here and put back at the end;
    // otherwise the settings below would leak into benchmarks that run later.
    const T_SystemConfig saved = g_tConfig;
    g_tConfig.tDayRsv = {true, 9};
    g_tConfig.tDayM1 = g_tConfig.tDayM2 = g_tConfig.tDayM3 = g_tConfig.tDayM4 = g_tConfig.tDayM5 = {true, 5};
    g_tConfig.bDayDifDm = g_tConfig.bBullIndex = true;
    g_tConfig.bDivUse = false;
    C_FakeHub hub;
    C_BenchRecords records;
    // The registration points at a local object, so it is cleared again before this function
    // returns.
    N_ClassQuo::vSetKindQuoRecords(&records);
    std::vector<N_ClassQuo::T_KindQuoRow> vRows(30);
    for (uint16_t w = 0; w < 30; ++w) {
        const T_StockInfoKeys k = tStockKey(1, w);
        T_FakeCommodity& c = hub.rAdd(0, k);
        // The row number is added to some values so that the rows differ: row 5 gets 1025 under
        // key 6, while key 7 is 1000 in each row.
        c.mInt = {{3, 2}, {6, 1020 + w}, {7, 1000}, {8, 1040 + w}, {9, 990}, {12, 1000}, {15, 990}, {22, 5000 + w},
                  {26, 4000}, {31, 6000}, {62, 20460 * 86400}, {10, 1}, {24, 2000}, {25, 3000}};
        c.mDouble = {{33, 10.0}, {34, 9.9}, {36, 9.8}, {37, 9.7}, {39, 9.6}, {40, 9.5}, {42, 9.4}, {43, 9.3},
                     {45, 9.2}, {46, 9.1}, {48, 3.5}};
        c.mText = {{1, std::to_string(2000 + w)}};
        vRows[w].iMarket = 0;
        vRows[w].tKey = k;
    }
    std::vector<N_GUI::N_Controls::C_GridView::I_Item*> vAll;
    N_ClassQuo::vAddStockGridColumns(vAll);
    const char* const kShown[] = {"成交", "漲跌", "漲幅", "振幅", "日RSV", "昨S", "S比", "日DIF", "日D-M", "日MACD",
                                  "MA1", "MA2", "次高", "趨勢", "收上", "標上", "M1", "M3", "週幅", "大差額"};
    std::vector<std::unique_ptr<N_GUI::N_Controls::C_GridView::I_Item>> vOwned;
    std::vector<N_GUI::N_Controls::C_GridView::I_Item*> vColumns;
    for (N_GUI::N_Controls::C_GridView::I_Item* p : vAll) {
        // Ownership is taken of each column made, shown or not, so that all are freed; vColumns
        // only borrows the shown ones.
        vOwned.emplace_back(p);
        // The columns keep the order of vAll, not of kShown. A name that matches no column is
        // passed over without an error, which would show in the cells counter: 30 rows by 20
        // columns make 600.
        if (std::find_if(std::begin(kShown), std::end(kShown), [p](const char* t) { return p->m_sName == t; }) !=
            std::end(kShown))
            vColumns.push_back(p);
    }
    for (auto _ : state) {
        int32_t iChanged = 0;
        for (size_t r = 0; r < vRows.size(); ++r) {
            // Every pass sees new values: the caches are dropped.
            vRows[r].mCells.clear();
            for (N_GUI::N_Controls::C_GridView::I_Item* p : vColumns)
                iChanged += p->bIsChanged(&vRows[r], static_cast<int32_t>(r)) ? 1 : 0;
        }
        benchmark::DoNotOptimize(iChanged);
    }
    state.counters["cells"] = static_cast<double>(vRows.size() * vColumns.size());
    N_ClassQuo::vSetKindQuoRecords(nullptr);
    g_tConfig = saved;
}
BENCHMARK(BM_StockGridRefresh);

}  // namespace
