// The option quote table is redrawn on every refresh: every cell of a
// 40-strike table (the implied volatility solved again for each call and
// put), and one draw of that table in a list screen of 1280 pixels.
#include "BenchDataRoot.h"
#include "BenchSupport.h"

#include "support/FakeRecordLink.h"
#include "display/TextOut.h"
#include "frame/QuoScreen.h"
#include "lists/Shuttle.h"
#include "screens/derivatives/OptionQuoteTable.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Sets the number of fake strikes, the row count the cell benchmark insists on and the height of
// the drawn window, so the three stay in step.
constexpr int kStrikes = 40;

T_StockInfoKeys tOpt(uint32_t dwStrike, char c) {
    T_StockInfoKeys k;
    k.vSet(0x94, 0x40, 0x66, dwStrike, static_cast<uint8_t>(c));
    return k;
}

// Stands in for the kernel's records: one underlying futures record, then a call and a put for
// each strike from 16000 to 19900, 80 option records in all. Four-byte values sit at 9 + 1 + 4 *
// slot, so slot 7, the last price, starts at byte 38.
class C_Kernel : public C_FakeLink {
public:
    C_Kernel() {
        T_StockInfoKeys u;
        u.abyKey[0] = 255;
        u.abyKey[3] = 148;
        T_Record& f = rNew(m_mFutures, u);
        f[187] = 0x0A;
        vPut32(f, 9 + 1 + 4 * 7, 1800000);
        for (int i = 0; i < kStrikes; ++i) {
            const uint32_t k = 16000 + 100 * static_cast<uint32_t>(i);
            for (char c : {'C', 'P'}) {
                m_vKeys.push_back(tOpt(k, c));
                T_Record& r = rNew(m_mOptions, tOpt(k, c));
                r[187] = 0x8A;
                r[9] = 30;
                // Calls get cheaper and puts dearer as the strike rises, and both stay positive.
                // At i = 20, strike 18000, the call is 150000 and the put 105000; at i = 39 they
                // are 55000 and 200000.
                const int32_t lPrice = c == 'C' ? 250000 - 5000 * i : 5000 + 5000 * i;
                vPut32(r, 9 + 1 + 4 * 5, lPrice);            // reference
                vPut32(r, 9 + 1 + 4 * 7, lPrice + 300);      // last
                vPut32(r, 9 + 1 + 4 * 9, lPrice + 200);      // bid
                vPut32(r, 9 + 1 + 4 * 19, lPrice + 400);     // ask
                vPut32(r, 9 + 1 + 4 * 33, 100 + i);          // volume
                vPut32(r, 188, 2000);
            }
        }
    }
    // The filter arguments are ignored: any request gets the whole list, call before put, lowest
    // strike first.
    bool bGetOptionKeys(std::vector<T_StockInfoKeys>& v, uint8_t, uint16_t, uint8_t) override {
        v = m_vKeys;
        return true;
    }
    std::vector<T_StockInfoKeys> m_vKeys;
};

class C_Fixture {
public:
    C_Fixture() {
        // The record link is global, so only one fixture may be alive at a time. It is set before
        // the table data is created below.
        vSetKernelRecordLink(&m_kernel);
        // The index product; the near futures contract is the underlying.
        m_nav.rActive().m_iListType = 14;
        m_nav.m_CurStock.tKey.abyKey[0] = 255;
        m_nav.m_CurStock.tKey.abyKey[3] = 148;
        m_pData = std::make_unique<C_OPTData>(m_nav, 'M', "7000");
    }
    ~C_Fixture() {
        // Members would otherwise be destroyed after this body has run, so the table data is
        // released by hand while the link still points at a live kernel.
        m_pData.reset();
        vSetKernelRecordLink(nullptr);
    }
    C_Kernel m_kernel;
    C_SHUTTLE m_nav;
    std::unique_ptr<C_OPTData> m_pData;
};

void BM_OptionTableCells(benchmark::State& state) {
    C_Fixture f;
    // The 80 keys must pair up into 40 rows, or the loops below would ask for rows that do not
    // exist.
    if (f.m_pData->iGetRowCount() != kStrikes) {
        state.SkipWithError("no rows");
        return;
    }
    std::string s;
    int32_t l = 0;
    for (auto _ : state) {
        for (int i = 0; i < kStrikes; ++i) {
            C_OPTInfo* r = f.m_pData->pGetRow(i);
            // Ids 0 to 91 inclusive make 92 cells a row, the factor used in the item count: 40 *
            // 92 = 3680 cells per iteration.
            for (int id = 0; id <= 91; ++id) {
                benchmark::DoNotOptimize(r->wGetItem(id, s, l));
                benchmark::DoNotOptimize(r->iGetDecimals(id));
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kStrikes * 92);
}
BENCHMARK(BM_OptionTableCells)->Unit(benchmark::kMicrosecond);

void BM_OptionTableDraw(benchmark::State& state) {
    C_BenchDataRoot root("/tmp/tq-bench-option-XXXXXX");
    C_BenchScreen screen(state);
    if (!screen.bOpen()) return;
    bSetThirdFontSize(16);
    C_Fixture f;
    C_OPTQuoTitle t;
    t.m_iAreaWidth = 1280;
    t.vInitTitles();
    // Corners are inclusive: 43 lines of 16 pixels, three more than the strikes, end at row 687.
    N_Frame::C_QuoScreen q(0, 0, 1279, 16 * (kStrikes + 3) - 1);
    // The screen only borrows the title and the data, so both are declared before it and outlive
    // it.
    q.m_pTitle = &t;
    q.m_pData = f.m_pData.get();
    q.vSetFontSize(16, 16);
    if (!q.bCreateViews()) {
        state.SkipWithError("no views");
        return;
    }
    for (auto _ : state) q.vDraw();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OptionTableDraw)->Unit(benchmark::kMicrosecond);

}  // namespace
