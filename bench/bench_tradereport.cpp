// The trade-report comprehensive screen's quote grid: one full refresh of a
// 200-row list (every default column's change test and cell, then the sort
// by the last price), with a tenth of the rows trading between refreshes.
// It must stay under 2 ms per refresh on one core.
#include "support/FakeNameDirectory.h"
#include "support/TdQuoFakeKernel.h"
#include "kernel/KernelLookup.h"
#include "tradereport/TdQuoMixingData.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kBenchTdRows = 200;
// The 17 columns are looked up by these names, and the loop calls straight through the pointers
// found, so a name added here must be one that pFindItem knows. With 200 rows they make 3,400
// cells per refresh.
const char* const kBenchTdColumns[] = {"名稱",   "委買價一", "委賣價一", "成交價", "漲跌",   "總成交量",
                                       "現成交量", "內盤量",   "外盤量",   "開盤價", "最高價", "最低價",
                                       "停板量",   "參考價",   "輸入碼",   "漲停價", "跌停價"};

void BM_TdQuoGridRefresh(benchmark::State& state) {
    C_FakeNameDirectory dir;
    N_TdQuoTest::C_QuoKernel kernel;
    N_TdQuoTest::C_QuoManager manager;
    manager.vAdd(&kernel);
    // The lookup is global and points at a local manager, so it is cleared at the end, before the
    // manager and the kernel are destroyed.
    N_ApKernel::vSetLookupManager(&manager);
    std::vector<T_StockInfoKeys> vKeys;
    std::vector<N_TdQuoTest::T_QuoRec*> vRecs;
    for (int i = 0; i < kBenchTdRows; ++i) {
        T_StockInfoKeys k;
        vSetCommodityKey(k, 0, uint16_t(1000 + i));
        const std::string sCode = std::to_string(1000 + i);
        dir.vAdd(0, uint16_t(1000 + i), sCode.c_str(), ("股" + sCode).c_str(), 2);
        // The address of this record is kept in vRecs for the later price changes, so m_mRecs must
        // be a container whose elements stay in place while further rows are inserted.
        N_TdQuoTest::T_QuoRec& r = kernel.m_mRecs[k];
        r.sCode = sCode, r.sName = "股" + sCode;
        // Spreads the reference prices so that rows differ. Row 10 has 1370, with limits of 1507
        // and 1233 after integer division, and its last price starts at 1370 + 3 - 3 = 1370.
        const int32_t ref = 1000 + 37 * i;
        r.m = {{"小數位數", 2},           {"參考價", ref},        {"成交價", ref + i % 7 - 3}, {"委買價一", ref - 5},
               {"委賣價一", ref + 5},     {"漲停價", ref * 11 / 10}, {"跌停價", ref * 9 / 10}, {"總成交量", 100 * i},
               {"現成交量", i % 9 + 1},   {"內盤量", 40 * i},     {"外盤量", 60 * i},        {"開盤價", ref},
               {"最高價", ref + 10},      {"最低價", ref - 10},   {"停板量", 0}};
        vKeys.push_back(k);
        vRecs.push_back(&r);
    }
    N_TdQuoMixing::C_TdQuoMixingData data;
    data.vSetCommodities(vKeys);
    std::vector<N_GUI::N_Controls::C_GridView::I_Item*> vItems;
    for (const char* psz : kBenchTdColumns) vItems.push_back(data.pFindItem(psz));
    int iTick = 0;
    for (auto _ : state) {
        // Starts at the last digit of iTick and steps by ten, so 20 rows trade each time. Tick 3
        // touches rows 3, 13 and so on up to 193, and ten ticks in a row cover the whole list.
        for (int i = iTick % 10; i < kBenchTdRows; i += 10) {
            vRecs[size_t(i)]->m["成交價"] += (iTick & 1) ? 5 : -5;
            vRecs[size_t(i)]->m["總成交量"] += 1;
        }
        ++iTick;
        for (int32_t r = 0; r < data.iGetRowCount(); ++r) {
            void* p = data.pGetRow(r);
            for (auto* pItem : vItems) {
                // A new cell for each column, so nothing filled in for one column carries over to
                // the next.
                N_GUI::N_Controls::T_CellInfo cell;
                benchmark::DoNotOptimize(pItem->bIsChanged(p, r));
                pItem->vGetCellInfo(p, &cell, false);
                benchmark::DoNotOptimize(cell.strData.data());
            }
        }
        // Sorted after the cells are read, so the new prices of this refresh decide the row order
        // that the next one starts from.
        benchmark::DoNotOptimize(data.bSortRows("成交價"));
    }
    N_ApKernel::vSetLookupManager(nullptr);
}
BENCHMARK(BM_TdQuoGridRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace
