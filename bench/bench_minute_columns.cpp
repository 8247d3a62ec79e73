// The five-minute columns' refresh: 分RSV, 分DIF, 分MACD, 分D-M and M4 over a
// page of 40 rows, each row's commodity with a new tick per refresh, all
// rows reading their ticks through one shared screen tick list (switched to
// each row's commodity, as the screens' lists are), the hub answering the
// stored minute records from memory.
#include "BenchSupport.h"
#include "quotefields/FieldBase.h"
#include "quotefields/QuoteFieldRegistry.h"
#include "quotefields/QuoteRow.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// A whole number of days in seconds plus one hour: 1,766,019,600, which still fits an int32_t. The
// record times below are offsets from it.
constexpr int32_t kNow = 20440 * 86400 + 3600;
constexpr int kRows = 40;

// Answers the columns' reads with fixed values from memory. It registers itself as the reader
// while it lives, so it must outlast the columns that read through it.
class C_MinuteHub : public C_BenchHubBase {
public:
    C_MinuteHub() {
        // Row i has code 1000 + i, from 1000 to 1039. The tick list is filled under the same
        // codes, so the two must change together.
        for (int i = 0; i < kRows; ++i) {
            T_StockInfoKeys k;
            vSetCommodityKey(k, 0, static_cast<uint16_t>(1000 + i));
            m_vKeys.push_back(k);
        }
        // The last value is the start of the day before kNow's.
        m_tDif = {0.8f, 0.7f, 51.0f, 51.0f, 51.0f, 51.0f, 300, 0.5f, 0.45f, kNow - 86400 - 3600};
        // Counting down stores the oldest bar first: d = 10 lies 3000 seconds before the start of
        // kNow's day, d = 1 lies 300 seconds before it, with five minutes between neighbours.
        for (int d = 10; d >= 1; --d) m_tRsv.vBars.push_back({kNow - 3600 - d * 300, 5180, 4900, 5000, 5100});
        m_tRsv.fRSV = 70;
        m_tRsv.fPrevRSV = 60;
        vSetDIRodeReader(this);
    }
    ~C_MinuteHub() override { vSetDIRodeReader(nullptr); }
    // The caller puts the wanted field numbers in the map as keys and only the values are filled
    // in. A field without a value of its own here gets 5150.
    bool bGetCurInt32(int32_t, const T_StockInfoKeys&, std::map<int32_t, int32_t>& m) override {
        for (auto& kv : m) kv.second = kv.first == 3 ? 2 : kv.first == 12 ? 5000 : kv.first == 62 ? kNow : 5150;
        return true;
    }
    bool bGetCurDouble(int32_t, const T_StockInfoKeys&, std::map<int32_t, double>& m) override {
        for (auto& kv : m) kv.second = 0;
        return true;
    }
    bool bGetCurString(int32_t, const T_StockInfoKeys& k, std::map<int32_t, std::string>& m) override {
        for (auto& kv : m) kv.second = kv.first == 1 ? std::to_string(k.wCode()) : "名稱";
        return true;
    }
    bool bGetRSV(int32_t, const std::string&, std::map<std::string, T_RSVRecord>& m) override {
        for (auto& kv : m) kv.second = m_tRsv;
        return true;
    }
    bool bGetDIF(int32_t, const std::string&, std::map<std::string, T_DIFRecord>& m) override {
        for (auto& kv : m) kv.second = m_tDif;
        return true;
    }
    // Reports a change for every commodity on every call and leaves the reference argument as it
    // was.
    bool bCheckCurNotify(int32_t, const T_StockInfoKeys&, int32_t&) override { return true; }
    int32_t eGetRegistMode(const T_StockInfoKeys&) override { return 0; }

    std::vector<T_StockInfoKeys> m_vKeys;
    T_DIFRecord m_tDif;
    T_RSVRecord m_tRsv;
};

// One shared list: each commodity's day of ticks; a switch to another
// commodity reports all its ticks as new, as the screens' lists do.
class C_SharedTickList : public N_Quote::I_ScreenTickList, public N_Quote::I_ScreenTickLists {
public:
    // Every screen number gets this same object, which is what makes the list shared.
    N_Quote::I_ScreenTickList* pForScreen(int32_t) override { return this; }
    void vSetCommodity(const T_StockInfoKeys& key) override {
        // The comparison must come before the assignment, or a switch would go unnoticed. Choosing
        // the commodity already shown leaves the flag as it is.
        if (key.wCode() != m_wShown) m_bNew = true;
        m_wShown = key.wCode();
    }
    // All or nothing: with the flag set, the whole day counts as new, for example 601 after 600
    // stored ticks and one live one.
    int32_t iNewTickCount() override { return m_bNew ? static_cast<int32_t>(m_mTicks[m_wShown].size()) : 0; }
    void vCopyTo(std::vector<N_Quote::T_QuoteTick>& v) override { v = m_mTicks[m_wShown]; }
    void vClearNewTicks() override { m_bNew = false; }
    // A tick for a commodity not on show raises no flag; the later switch to that commodity does.
    void vAdd(uint16_t wCode, const N_Quote::T_QuoteTick& t) {
        m_mTicks[wCode].push_back(t);
        if (wCode == m_wShown) m_bNew = true;
    }

    std::map<uint16_t, std::vector<N_Quote::T_QuoteTick>> m_mTicks;
    // No row uses code 0, so the first switch to a row's commodity always counts as a change.
    uint16_t m_wShown = 0;
    bool m_bNew = false;
};

const char* const kColumns[] = {"分RSV", "分DIF", "分MACD", "分D-M", "M4"};

void BM_MinuteColumnsRefresh(benchmark::State& state) {
    C_MinuteHub hub;
    C_SharedTickList list;
    N_Quote::vSetScreenTickLists(&list);
    // The morning so far: 600 ticks a stock from 09:00 on.
    const int iTicks = static_cast<int>(state.range(0));
    // Ticks are 10 seconds apart with prices from 5100 to 5199; i shifts the pattern so that
    // neighbouring rows differ.
    for (int i = 0; i < kRows; ++i)
        for (int j = 0; j < iTicks; ++j)
            list.vAdd(static_cast<uint16_t>(1000 + i), {32400 + j * 10, 0, 5100 + (i + j) % 100});
    std::vector<std::unique_ptr<N_Quote::C_Quote_Field::C_Field_Base>> columns;
    for (const char* psz : kColumns) columns.emplace_back(N_Quote::C_Quote_Field::pNewItem(psz, 0));
    std::vector<N_Quote::T_QuoteRow> rows(static_cast<size_t>(kRows));
    for (int i = 0; i < kRows; ++i) rows[static_cast<size_t>(i)].bSetCommodity(hub.m_vKeys[static_cast<size_t>(i)]);
    // Live ticks continue where the stored ones end, so times keep rising: with 600 ticks this is
    // 38400 and the first live tick is at 38401.
    int32_t iTime = 32400 + iTicks * 10;
    for (auto _ : state) {
        iTime += 1;
        int iChanged = 0;
        for (int i = 0; i < kRows; ++i) {
            // Nothing removes ticks, so after n passes a row holds the starting number plus n.
            list.vAdd(static_cast<uint16_t>(1000 + i), {iTime, 0, 5100 + (iTime + i) % 100});
            // All columns of a row refresh before the next row, so the shared list stays on one
            // commodity for the five of them.
            for (auto& c : columns) iChanged += c->bRefresh(rows[static_cast<size_t>(i)], i);
        }
        benchmark::DoNotOptimize(iChanged);
    }
    N_Quote::vSetScreenTickLists(nullptr);
    // One item is one cell: 40 rows times 5 columns make 200 per pass.
    state.SetItemsProcessed(state.iterations() * kRows * static_cast<int64_t>(columns.size()));
}
// The argument is the number of ticks stored per stock before timing, which shows how the refresh
// time grows with the length of the day.
BENCHMARK(BM_MinuteColumnsRefresh)->Arg(600)->Arg(3000);

}  // namespace
