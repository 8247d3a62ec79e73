#include "decode/LegacyClearing.h"

#include "decode/CurStatus.h"
#include "decode/CurTables.h"
#include "decode/MarketStats.h"
#include "decode/MemoryCurrentBest5.h"
#include "decode/OptionQuoteStore.h"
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

int32_t iClearLegacyData(uint16_t wFlags) {
    if (T_ClearingHook first = g_pFirst.load()) first();
    if (wFlags & kClearTicks) {
        vClearAllTick();
        vFlushOldTicks();
    }
    {
        // The rows and the statistics the packets write, under their lock;
        // the hooks and the kernels' clear (which waits for threads) after it.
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
    g_bDone = true;
    vBumpAllUpdateCounters();
    g_iCount.fetch_add(1);
    if (g_pTARNKernel) g_pTARNKernel->vClearMarkets("清盤");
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
