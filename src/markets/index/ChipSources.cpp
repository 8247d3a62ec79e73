/*
 * Holds the process-wide set of chip data sources behind one mutex and supplies the default
 * dividend store. Installing replaces the whole set, and reading hands out a copy, so jobs create
 * and use their stores without holding the lock. The capital lookup differs: it calls the
 * installed function under the lock.
 */
#include "markets/index/ChipSources.h"

#include "foundation/BugOut.h"
#include "kernel/DivTranslate.h"

#include <mutex>

namespace N_ApKernel {

namespace {

// The program's dividend store, HIS\MISC\DIV\DIV_FILE.
class C_ProgramDividends : public I_ChipDividendStore {
public:
    bool bOpen() override { return m_oDb.bOpen(0); }
    void vClose() override { m_oDb.vClose(); }
    // Clearing first keeps one stock's rows from mixing with another's when the caller reuses the
    // vector.
    void vReadDividends(const std::string& sCode, std::vector<T_ChipDividendRow>& v) override {
        v.clear();
        std::vector<N_GUI::T_DivEvent> vEvents;
        m_oDb.iReadDividends(vEvents, sCode);
        for (const N_GUI::T_DivEvent& e : vEvents) v.push_back({e.lYear, e.fDIV});
    }

private:
    N_GUI::C_DivDB m_oDb;
};

T_ChipSources tDefaults() {
    T_ChipSources t;
    t.fnDividends = [] { return std::make_unique<C_ProgramDividends>(); };
    return t;
}

std::mutex g_lock;
T_ChipSources g_tSources = tDefaults();

}  // namespace

void vSetChipSources(const T_ChipSources& t) {
    std::lock_guard<std::mutex> h(g_lock);
    g_tSources = t;
    // A set without a dividend factory gets the default back, so fnDividends is never empty and
    // the missing-source trace has no entry for it.
    if (!g_tSources.fnDividends) g_tSources.fnDividends = tDefaults().fnDividends;
}

T_ChipSources tGetChipSources() {
    std::lock_guard<std::mutex> h(g_lock);
    return g_tSources;
}

bool bGetChipCapital(const std::string& sCode, int32_t& iCapital) {
    std::lock_guard<std::mutex> h(g_lock);
    // The mutex is not recursive, so fnCapital must not call back into these functions. A capital
    // of 0 is ambiguous; the return value tells whether a table is installed.
    iCapital = g_tSources.fnCapital ? g_tSources.fnCapital(sCode) : 0;
    return static_cast<bool>(g_tSources.fnCapital);
}

void vTraceMissingChipSources() {
    const T_ChipSources t = tGetChipSources();
    const struct {
        bool bMissing;
        const char* pszWhat;
    } a[] = {
        {!t.fnFundamentals, "fundamentals database (BASIC.DB): EPS, margins, sales growth, ratios read 0"},
        {!t.fnOtherFiles, "other-data files (OTHER\\*.OTH): PE, PB and yield read 0"},
        {!t.fnLending, "lending store (OIBro.DB): lending and day-trade fields read 0"},
        {!t.fnHolding, "shareholding store (GHR.db): holder shares read 0"},
        {!t.fnRecommend, "recommended-stock data set (RCMDSTK.TJG): institutional fields read 0"},
        {!t.fnCapital, "share-capital table: 股本 and 周轉率 read 0"},
    };
    for (const auto& x : a)
        if (x.bMissing) iBugOut(0, "[ChipAnalysis] not attached: %s", x.pszWhat);
}

}  // namespace N_ApKernel
