// Screen 144's listed-stock grid on a headless screen: every refresh tick
// the hub reports a new trade for a tenth of the rows, and the grid repaints
// the changed cells. Reports hub changes per second through to the screen.
#include "display/DrawApi.h"
#include "display/TextOut.h"
#include "gui/GridViewEntity.h"
#include "BenchSupport.h"
#include "lists/Shuttle.h"
#include "screens/quote/QuoteStockSource.h"
#include "screens/quote/QuoteTSEOTC.h"
#include "screens/quote/ReadWriteScreen.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Installs an in-memory hub and stock source as the program's global readers, opens a quote block
// over them, then times passes that edit hub rows and refresh the grid. Stock code 1000 + i
// belongs to m_v[i], so tKey and C_Hub::p must keep the same offset. An edit is announced by
// raising iCounter, which bCheckCurNotify compares with the caller's copy.
constexpr int kStocks = 1000;

T_StockInfoKeys tKey(int i) {
    T_StockInfoKeys k;
    vSetCommodityKey(k, 0, static_cast<uint16_t>(1000 + i));
    return k;
}

struct T_Stock {
    int32_t iTrade = 10000;
    int32_t iVolume = 100;
    int32_t iCounter = 1;
};

class C_Source : public I_QuoteStockSource {
public:
    bool bKernelKeys(const char* psz, std::vector<T_StockInfoKeys>& v) override {
        v.clear();
        if (std::string(psz) != "上市") return false;
        for (int i = 0; i < kStocks; ++i) v.push_back(tKey(i));
        return true;
    }
    bool bStockCode(const T_StockInfoKeys& k, std::string& s) override {
        s = std::to_string(k.wCode());
        return true;
    }
    bool bIsCategoryStock(const std::string&) override { return false; }
    bool bIsCategory06Stock(const std::string&, bool) override { return false; }
};

class C_Hub : public C_BenchHubBase {
public:
    std::vector<T_Stock> m_v = std::vector<T_Stock>(kStocks);
    T_Stock* p(const T_StockInfoKeys& k) {
        // Codes below 1000 give a negative index, so both ends are tested: code 1999 gives 999,
        // the last entry, and 2000 gives null.
        const int i = k.wCode() - 1000;
        return i >= 0 && i < kStocks ? &m_v[static_cast<size_t>(i)] : nullptr;
    }
    bool bGetCurInt32(int32_t, const T_StockInfoKeys& k, std::map<int32_t, int32_t>& m) override {
        T_Stock* s = p(k);
        if (!s) return false;
        // The map is request and reply in one: the caller's keys name the wanted fields and only
        // their values are filled in. A field without a case gets 0, so no stale value survives.
        for (auto& kv : m) {
            switch (kv.first) {
            case 3: kv.second = 2; break;
            case 6: kv.second = s->iTrade; break;
            case 12: case 7: kv.second = 10000; break;
            case 8: kv.second = 10500; break;
            case 9: kv.second = 9800; break;
            case 13: kv.second = 11000; break;
            case 14: kv.second = 9000; break;
            case 22: kv.second = s->iVolume; break;
            default: kv.second = 0; break;
            }
        }
        return true;
    }
    bool bGetCurDouble(int32_t, const T_StockInfoKeys&, std::map<int32_t, double>&) override { return true; }
    bool bGetCurString(int32_t, const T_StockInfoKeys& k, std::map<int32_t, std::string>& m) override {
        for (auto& kv : m) kv.second = kv.first == 0 ? "N" + std::to_string(k.wCode()) : std::to_string(k.wCode());
        return true;
    }
    // c is the caller's last seen counter. A caller at 0 gets true and 1, then false until the
    // timed loop raises iCounter to 2; several raises between two calls are reported once.
    bool bCheckCurNotify(int32_t, const T_StockInfoKeys& k, int32_t& c) override {
        T_Stock* s = p(k);
        if (!s || s->iCounter == c) return false;
        c = s->iCounter;
        return true;
    }
    int32_t eGetRegistMode(const T_StockInfoKeys& k) override { return p(k) ? 0 : -1; }
};

void BM_QuoteMainListedGridRefresh(benchmark::State& state) {
    C_BenchScreen screen(state);
    if (!screen.bOpen()) return;
    N_Platform::C_ManualClock& clock = screen.m_oClock;
    C_Hub hub;
    C_Source src;
    // Both setters take the address of a local, so they run before the block exists and are undone
    // only after its scope has closed.
    vSetDIRodeReader(&hub);
    vSetQuoteStockSource(&src);
    int64_t iChanges = 0;
    {
        C_SHUTTLE shuttle;
        C_ReadWrite_SCREEN record;
        N_Quote::C_Quote_TSE block;
        block.bInitBlock(&shuttle, &record, 0);
        block.vSetDefaultColumns();
        block.vSetupGrid();
        block.m_oGrid.m_pEntity->m_tState.vSetFontSize(16);
        block.vSetBounds(0, 0, 1280, 960);
        block.vDraw();
        const int32_t iVisible = block.m_oGrid.m_pEntity->iVisibleRows();
        int32_t k = 0;
        for (auto _ : state) {
            // Pass 23 starts at row 3 and goes on to 13, 23 and so on, so ten passes touch each
            // visible row once. i indexes m_v directly, so iVisible must not exceed kStocks.
            for (int32_t i = k % 10; i < iVisible; i += 10) {
                T_Stock& s = hub.m_v[static_cast<size_t>(i)];
                s.iTrade += (k & 1) ? 5 : -5;
                s.iVolume += 1;
                ++s.iCounter;
                ++iChanges;
            }
            ++k;
            clock.m_dwTick += 64;
            block.m_oGrid.m_pEntity->vRefresh();
        }
    }
    vSetQuoteStockSource(nullptr);
    vSetDIRodeReader(nullptr);
    // iChanges counts stock edits made in the hub, not cells repainted; kIsRate divides it by the
    // measured time.
    state.counters["changes/s"] = benchmark::Counter(static_cast<double>(iChanges), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_QuoteMainListedGridRefresh);

}  // namespace
