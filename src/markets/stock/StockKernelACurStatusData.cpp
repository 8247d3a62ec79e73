/*
 * Reads one stock's status row through non-owning pointers and decides whether trial matching
 * applies to it. That test combines a flag in the row with a market-wide state from the dynamic
 * table, and lGetLast uses it to choose between trial and last price. A null row reads as zeros,
 * and without an entity the lock calls do nothing.
 */
#include "markets/stock/StockKernelACurStatusData.h"

#include "kernel/DyCommodityTable.h"
#include "markets/stock/StockDerivedData.h"
#include "markets/stock/StockKernelEntity.h"

#include <atomic>
#include <cstring>

namespace N_ApKernel::N_Kernel {

int32_t T_StockKernelACurStatusData::iRow32(int32_t iOffset) const {
    if (!m_pRow) return 0;
    int32_t v;
    // Copied bytewise because row offsets need not be aligned for an int32_t.
    std::memcpy(&v, m_pRow + iOffset, sizeof v);
    return v;
}

void T_StockKernelACurStatusData::vLockRecord() {
    if (m_pEntity) m_pEntity->rRowLock().lock();
}

void T_StockKernelACurStatusData::vUnlockRecord() {
    if (m_pEntity) m_pEntity->rRowLock().unlock();
}

int32_t T_StockKernelACurStatusData::lGetLast() {
    return bIsTrialMatching() ? iRow32(kTrialPrice) : iRow32(kLast);
}

I_StockDerivedData& T_StockKernelACurStatusData::rDerived() const {
    return m_pDerived ? *m_pDerived : rNoStockDerivedData();
}

bool T_StockKernelACurStatusData::bDelayedOpen() const {
    return m_pRow && (std::atomic_ref<uint8_t>(m_pRow[kTrialFlags]).load(std::memory_order_relaxed) & kDelayedOpenBit);
}

bool T_StockKernelACurStatusData::bTrialTest(bool bAddField) const {
    if (!m_pRow) return false;
    std::atomic_ref<uint8_t> rFlags(m_pRow[kTrialFlags]);
    if (!(rFlags.load(std::memory_order_relaxed) & kTrialBit)) return false;
    int32_t iState = 0;
    if (m_pDy) {
        C_DyCurStatusPtr pMarket = m_pDy->oFind("##TSE");
        if (!pMarket.bEmpty()) {
            C_DyValuePtr pValue =
                bAddField ? pMarket->oGetValue(kMarketTrialField) : pMarket->oGetValueIfKnown(kMarketTrialField);
            if (!pValue.bEmpty() && pValue->bHasBlock()) iState = pValue->iGetInt32();
        }
    }
    // A market record or value that is missing leaves the state at 0, so the row's own flag
    // decides.
    if (iState == 0 || iState == 1) return true;
    // The mask also clears the delayed-open bit, so bDelayedOpen turns false with it.
    if (iState == 2) rFlags.fetch_and(kTrialClearMask, std::memory_order_relaxed);
    return false;
}

}  // namespace N_ApKernel::N_Kernel
