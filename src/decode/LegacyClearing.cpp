#include "decode/LegacyClearing.h"

#include "decode/CurStatus.h"
#include "decode/CurTables.h"
#include "decode/MarketStats.h"
#include "decode/MemoryCurrentBest5.h"
#include "decode/OptionQuoteStore.h"
#include "decode/TradeDate.h"
#include "foundation/StockInfoKeys.h"
#include "kernel/TARNKernel.h"
#include "kernel/UpdateCounters.h"
#include "tickfile/OldTickManager.h"

#include <atomic>
#include <cstring>
#include <mutex>

namespace {

std::atomic<T_ClearingHook> g_pFirst{nullptr};
std::atomic<T_ClearingHook> g_pLast{nullptr};
std::atomic<bool> g_bDone{false};
std::atomic<int32_t> g_iCount{0};

bool bKeepsFixed(int32_t k) { return k == 0 || k == 1 || k == 2 || k == 5 || k == 6; }

void vClearRow(int32_t iKind, C_CUR_STATUS& r, uint16_t wFlags) {
    T_CUR_STATUS kept{};
    const size_t head = (wFlags & kKeepReference) ? 16 : (wFlags & kKeepYestVolume) ? 4 : 0;
    std::memcpy(&kept, &r.rRecord(), head);
    if (head && bKeepsFixed(iKind)) kept.lYestFixedVolume = r.lYestFixedVolume;
    r.rRecord() = kept;
    r.vClear();
}

void vClearOcsRow(T_OcsStatus& r, uint16_t wFlags) {
    T_OcsStatus kept{};
    if (wFlags & kKeepReference) {
        kept.lC0 = r.lC0;
        kept.lc8 = r.lc8;
        kept.lC56 = r.lC56;
        kept.wC62 = r.wC62;
        kept.wc64 = r.wc64;
        kept.byC68 = r.byC68;
    } else if (wFlags & kKeepYestVolume) {
        kept.lC0 = r.lC0;
    }
    r = kept;
}

}  // namespace

void vSetClearingHooks(T_ClearingHook pFirst, T_ClearingHook pLast) {
    g_pFirst.store(pFirst);
    g_pLast.store(pLast);
}

namespace {

struct T_LegacyClearingStep {
    uint16_t wFlags;
    int32_t lNewTradeDate;
};

// Runs while no routine of the kernel manager does: the old tick manager's
// flush and the kernels' routines write what this empties. A new trade date
// is in force after it, before any routine runs again: the old tick files
// are named by it, and a tick written under the old day's name was lost to
// the new day.
void vEmptyLegacyTables(void* pContext) {
    const T_LegacyClearingStep& step = *static_cast<const T_LegacyClearingStep*>(pContext);
    const uint16_t wFlags = step.wFlags;
    if (wFlags & kClearTicks) {
        vClearAllTick();
        vFlushOldTicks();
    }
    {
        // The rows and the statistics the packets write, under their lock:
        // the screens copy rows under it.
        std::lock_guard<std::recursive_mutex> h(rLegacyRowsLock());
        vClearStatTables();
        C_STK_CUR_STATUS& latest = rLatestTrade();
        latest.rRecord() = T_CUR_STATUS{};
        latest.vClear();
        vDailyResetOptionStore();
        vResetIndexSeries();
        vClearSectorVolume();
        L_MemoryCurrent_Best5& best5 = L_MemoryCurrent_Best5::rInstance();
        if (best5.bBuilt()) best5.vResetAll();
        for (int32_t k = 0; k <= 6; ++k)
            for (int32_t i = 0; C_CUR_STATUS* r = pGetKindRow(k, i); ++i) vClearRow(k, *r, wFlags);
        for (int32_t i = 0; T_OcsStatus* r = pGetOcsRow(i); ++i) vClearOcsRow(*r, wFlags);
        for (int32_t k : {0, 1, 2, 5}) {
            for (int32_t i = 0; C_NEWTRADE_STATUS* t = pGetTradeRow(k, i); ++i) {
                t->rRecord() = T_CUR_STATUS{};
                t->vClear();
            }
        }
        if (C_StockFlags* f = pGetStockFlags()) f->vZeroAll();
    }
    if (step.lNewTradeDate != 0) g_lTradeDate.store(step.lNewTradeDate, std::memory_order_relaxed);
    g_bDone = true;
    vBumpAllUpdateCounters();
    g_iCount.fetch_add(1);
}

}  // namespace

int32_t iClearLegacyData(uint16_t wFlags, const char* pszReason, int32_t lNewTradeDate) {
    if (T_ClearingHook first = g_pFirst.load()) first();
    // The tables go first in the kernel manager's clearing, in the window
    // where its routines are stopped; the kernels follow.
    T_LegacyClearingStep step{wFlags, lNewTradeDate};
    if (g_pTARNKernel) g_pTARNKernel->vClearMarkets(pszReason ? pszReason : "清盤", &vEmptyLegacyTables, &step);
    else vEmptyLegacyTables(&step);
    if (T_ClearingHook last = g_pLast.load()) last();
    return 1;
}

void vPostLegacyClearing(uint16_t wFlags) { N_LegacyClearing::g_uPosted.store(static_cast<uint32_t>(wFlags) + 1); }

std::atomic<uint32_t> N_LegacyClearing::g_uPosted{0};

bool N_LegacyClearing::bRunPosted() {
    // The exchange only when the look saw a clearing waiting.
    const uint32_t posted = g_uPosted.exchange(0);
    if (!posted) return false;
    iClearLegacyData(static_cast<uint16_t>(posted - 1));
    return true;
}

bool bTakeClearingDone() { return g_bDone.exchange(false); }
int32_t iClearingCount() { return g_iCount.load(); }
