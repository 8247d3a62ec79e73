// The signal columns' refresh: the moving-average alignment, RSV/DIF signal
// and M1-M4 columns over a page of 40 rows, one changed field (the price)
// per row and refresh, the hub answering fields and records from memory.
#include "BenchSupport.h"
#include "quotefields/FieldBase.h"
#include "quotefields/QuoteFieldRegistry.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Refreshes 39 signal columns over 40 rows while a registered hub answers their questions from
// memory. Integer fields are kept per code, so each row has its own price; the averages and the
// RSV, DIF and series records are shared by all rows. The hub is declared before the columns and
// rows and so outlives them. The fixed time kNow is one hour into day 20440, and the stored
// history ends on day 20439.
constexpr int32_t kNow = 20440 * 86400 + 3600;

class C_SignalHub : public C_BenchHubBase {
public:
    explicit C_SignalHub(int iRows) {
        for (int i = 0; i < iRows; ++i) {
            T_StockInfoKeys k;
            vSetCommodityKey(k, 0, static_cast<uint16_t>(1000 + i));
            auto& m = m_mInts[static_cast<uint16_t>(1000 + i)];
            m = {{3, 2}, {6, 5150}, {7, 5000}, {8, 5200}, {9, 4950}, {12, 5000}, {15, 4900}, {26, 9000},
                 {31, 9500}, {62, kNow}};
            m_vKeys.push_back(k);
        }
        for (int k = 0; k < 5; ++k) {
            // Fills keys 33 to 47 in groups of three, each falling slightly: 51.0, 50.95, 50.9 in
            // the first group and 47.0, 46.99, 46.98 in the last.
            m_mDoubles[33 + 3 * k] = 51.0 - k;
            m_mDoubles[34 + 3 * k] = 50.95 - k * 0.99;
            m_mDoubles[35 + 3 * k] = 50.9 - k * 0.98;
        }
        // The values go in by position, so this line depends on the order of the members of
        // T_DIFRecord. The time is the start of day 20439.
        m_tDif = {0.8f, 0.7f, 51.0f, 51.0f, 51.0f, 51.0f, 30, 0.5f, 0.45f, kNow - 86400 - 3600};
        // Counting d down puts the oldest bar first: ten days, from 20430 to 20439.
        for (int d = 10; d >= 1; --d) m_tRsv.vBars.push_back({kNow - 3600 - d * 86400, 5180, 4900, 5000, 5100});
        m_tRsv.fRSV = 70;
        m_tRsv.fPrevRSV = 60;
        m_tSeries.vValues.assign(21, 0.8);
        // Slots 15 and 20 repeat the 30 and the time given to m_tDif; a double holds a time of
        // this size exactly.
        m_tSeries.vValues[15] = 30;
        m_tSeries.vValues[20] = kNow - 86400 - 3600;
        // Registered once the records are filled, and taken off in the destructor so that later
        // callers do not reach a dead hub.
        vSetDIRodeReader(this);
    }
    ~C_SignalHub() override { vSetDIRodeReader(nullptr); }
    bool bGetCurInt32(int32_t, const T_StockInfoKeys& k, std::map<int32_t, int32_t>& m) override {
        auto it = m_mInts.find(k.wCode());
        if (it == m_mInts.end()) return false;
        // operator[] adds a missing field with the value 0, so a field not set above reads as 0
        // and does not make the call fail; only an unknown code does that.
        for (auto& kv : m) kv.second = it->second[kv.first];
        return true;
    }
    bool bGetCurDouble(int32_t, const T_StockInfoKeys&, std::map<int32_t, double>& m) override {
        for (auto& kv : m) kv.second = m_mDoubles[kv.first];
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
    bool bGetSeries(int32_t, const std::string&, std::map<std::string, T_SeriesRecord>& m) override {
        for (auto& kv : m) kv.second = m_tSeries;
        return true;
    }
    bool bCheckCurNotify(int32_t, const T_StockInfoKeys&, int32_t&) override { return true; }
    int32_t eGetRegistMode(const T_StockInfoKeys&) override { return 0; }

    std::vector<T_StockInfoKeys> m_vKeys;
    std::map<uint16_t, std::map<int32_t, int32_t>> m_mInts;
    std::map<int32_t, double> m_mDoubles;
    T_DIFRecord m_tDif;
    T_RSVRecord m_tRsv;
    T_SeriesRecord m_tSeries;
};

const char* const kColumns[] = {"收上", "走上", "排上", "列上", "收合", "走合", "排合", "列合", "總合", "小合",
                                "近上", "短上", "標上", "轉上", "強上", "直上", "振高上", "極上", "極簡上", "端上",
                                "錦上", "簡1", "簡2", "微上", "基上", "順上", "有上", "和上", "中上", "昨S",
                                "M1", "M2", "M3", "M01", "M02", "昨M1", "昨M2", "昨M3", "M4"};

void BM_SignalColumnsRefresh(benchmark::State& state) {
    const int iRows = 40;
    C_SignalHub hub(iRows);
    std::vector<std::unique_ptr<N_Quote::C_Quote_Field::C_Field_Base>> columns;
    for (const char* psz : kColumns) columns.emplace_back(N_Quote::C_Quote_Field::pNewItem(psz, 0));
    std::vector<N_Quote::T_QuoteRow> rows(static_cast<size_t>(iRows));
    // Row i gets code 1000 + i, which the price change in the loop relies on.
    for (int i = 0; i < iRows; ++i) rows[static_cast<size_t>(i)].bSetCommodity(hub.m_vKeys[static_cast<size_t>(i)]);
    int32_t iTick = 0;
    for (auto _ : state) {
        // Moving on by one each pass gives every row a price different from its last. Row 0 goes
        // 5101, 5102 up to 5199, then 5100; the starting 5150 is not met on the first pass, which
        // writes 5101 to 5140.
        ++iTick;
        int iChanged = 0;
        for (int i = 0; i < iRows; ++i) {
            // One changed field per row: the price moves within the day's range.
            hub.m_mInts[static_cast<uint16_t>(1000 + i)][6] = 5100 + (iTick + i) % 100;
            for (auto& c : columns) iChanged += c->bRefresh(rows[static_cast<size_t>(i)], i);
        }
        benchmark::DoNotOptimize(iChanged);
    }
    // An item is one cell, so a pass counts 40 * 39 = 1560 of them.
    state.SetItemsProcessed(state.iterations() * iRows * static_cast<int64_t>(columns.size()));
}
BENCHMARK(BM_SignalColumnsRefresh);

}  // namespace
