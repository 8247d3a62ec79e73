// A quote grid's refresh: the default columns of the quote screen, each
// fetching its declared fields and comparing its fresh cell, over the rows
// of one page, with the hub answering from memory.
#include "BenchSupport.h"
#include "quotefields/FieldBase.h"
#include "quotefields/QuoteFieldRegistry.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Serves fixed, computed quotes from maps and times the bRefresh of each column on each row
// against them. The hub publishes itself as the global reader when built and withdraws when
// destroyed, so it is declared before the columns and rows and outlives them. No pass edits the
// stored values, so each pass reads the same quotes.
class C_MemoryHub : public C_BenchHubBase {
public:
    explicit C_MemoryHub(int iRows) {
        for (int i = 0; i < iRows; ++i) {
            T_StockInfoKeys k;
            vSetCommodityKey(k, 0, static_cast<uint16_t>(1000 + i));
            auto& m = m_mInts[static_cast<uint16_t>(1000 + i)];
            // For row 2, code 1002, field 6 holds 5000 + 6 + 6 = 5012. Field 3 is then overwritten
            // with 2 in every row.
            for (int id = 0; id < 140; ++id) m[id] = 5000 + i * 3 + id;
            m[3] = 2;
            m_vKeys.push_back(k);
        }
        vSetDIRodeReader(this);
    }
    ~C_MemoryHub() override { vSetDIRodeReader(nullptr); }
    bool bGetCurInt32(int32_t, const T_StockInfoKeys& k, std::map<int32_t, int32_t>& m) override {
        auto it = m_mInts.find(k.wCode());
        if (it == m_mInts.end()) return false;
        // operator[] adds a zero entry for a field outside 0 to 139, so such a request yields 0
        // and grows the stored map. An unknown code has already returned false with the caller's
        // map untouched.
        for (auto& kv : m) kv.second = it->second[kv.first];
        return true;
    }
    bool bGetCurDouble(int32_t, const T_StockInfoKeys&, std::map<int32_t, double>&) override { return false; }
    bool bGetCurString(int32_t, const T_StockInfoKeys& k, std::map<int32_t, std::string>& m) override {
        for (auto& kv : m) kv.second = kv.first == 1 ? std::to_string(k.wCode()) : "名稱";
        return true;
    }
    bool bCheckCurNotify(int32_t, const T_StockInfoKeys&, int32_t&) override { return false; }
    int32_t eGetRegistMode(const T_StockInfoKeys&) override { return 0; }

    std::vector<T_StockInfoKeys> m_vKeys;
    std::map<uint16_t, std::map<int32_t, int32_t>> m_mInts;
};

void BM_QuotePageRefresh(benchmark::State& state) {
    const int iRows = static_cast<int>(state.range(0));
    C_MemoryHub hub(iRows);
    std::vector<std::unique_ptr<N_Quote::C_Quote_Field::C_Field_Base>> columns;
    for (const char* psz : {"名稱", "買進", "賣出", "成交", "漲跌", "漲幅", "總量", "現量", "內盤", "外盤", "開盤",
                            "最高", "最低", "狀態"})
        columns.emplace_back(N_Quote::C_Quote_Field::pNewItem(psz, 0));
    std::vector<N_Quote::T_QuoteRow> rows(static_cast<size_t>(iRows));
    for (int i = 0; i < iRows; ++i) rows[static_cast<size_t>(i)].bSetCommodity(hub.m_vKeys[static_cast<size_t>(i)]);
    for (auto _ : state) {
        int iChanged = 0;
        for (int i = 0; i < iRows; ++i)
            for (auto& c : columns) iChanged += c->bRefresh(rows[static_cast<size_t>(i)], i);
        // Consuming the sum keeps the compiler from discarding the refresh results as unused.
        benchmark::DoNotOptimize(iChanged);
    }
    // One item is one cell: 20 rows by 14 columns make 280 items a pass.
    state.SetItemsProcessed(state.iterations() * iRows * static_cast<int64_t>(columns.size()));
}
BENCHMARK(BM_QuotePageRefresh)->Arg(20)->Arg(60);

}  // namespace
