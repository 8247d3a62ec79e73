#pragma once
// The tick series of one listed stock for readers outside the kernel: trade
// ticks ("上市Tick") and securities-borrowing sellable-balance ticks
// ("上市SSBTick"), loaded from the kernel's tick managers, with the back-fill
// request packets of each kind. C_StockKernelATickStructInfo reads them.
#include "foundation/StockInfoKeys.h"
#include "kernel/TickData.h"
#include "kernel/TickStructInfo.h"
#include "tickfile/StockTickFiles.h"

#include <cstdint>
#include <string>
#include <vector>

namespace N_ApKernel::N_Kernel {

class C_KernelStockA;

template <typename Tick, typename Manager>
struct T_StockKernelATickBase : N_ApKernel::T_TickData {
    T_StockKernelATickBase(const char* pszKind, const char* pszRange) : T_TickData(pszKind, pszRange) {}
    ~T_StockKernelATickBase() override { vUnlock(); }
    void vLock() override {
        vUnlock();
        if (m_pManager) m_pTicks = m_pManager->pAcquireTicks(m_tKey);
    }
    void vUnlock() override {
        if (m_pTicks && m_pManager) m_pManager->vReleaseTicks(m_tKey);
        m_pTicks = nullptr;
    }
    int iGetCount() override { return m_pTicks && m_pManager ? static_cast<int>(m_pTicks->size()) : 0; }
    bool bHasChanged() override {
        if (!m_pManager) return false;
        const uint8_t by = m_pManager->byCounter(m_pManager->iCounterSlot(m_tKey));
        const bool bChanged = by != m_byLastCounter;
        m_byLastCounter = by;
        return bChanged;
    }
    int iGetBackFillBatch() override { return 200; }
    void vDescribe(C_DataSet& tDataSet) override;
    // Tick i, or the fallback tick past the loaded ones.
    const Tick& rTickAt(int i) const {
        if (m_pTicks && i >= 0 && i < static_cast<int>(m_pTicks->size())) return (*m_pTicks)[static_cast<size_t>(i)];
        return m_tFallback;
    }
    // Binds the object to the kernel's stock; false (traced) without a row.
    bool bAttach(C_KernelStockA* pKernel, const T_StockInfoKeys& tKey, Manager* pManager, uint8_t bySSB);

    T_StkAKeyWithIDName m_tKey{};
    C_KernelStockA* m_pKernel = nullptr;
    Manager* m_pManager = nullptr;
    const std::vector<Tick>* m_pTicks = nullptr;
    uint8_t m_byLastCounter = 0;
    Tick m_tFallback{};
};

struct T_StockKernelATickData : T_StockKernelATickBase<NTick::NKernel::T_ComboTick, C_StkATickManager> {
    T_StockKernelATickData() : T_StockKernelATickBase("上市Tick", kszRangeToday) {}
    T_TickData* pClone() const override;
    bool bHasTickAt(int i) override { return rTickAt(i).lTime != 0; }
    // "first,last" tick counts: 00 'T' code word, two 16-bit counts.
    void vMakeBackFillRequest(const char* pszRange, C_DataSetTable& tTable) override;
    const void* pGetTicks() override { return m_pTicks; }
};

struct T_StockKernelASSBTickData : T_StockKernelATickBase<T_ComboSSBTick, C_StkASSBTickManager> {
    T_StockKernelASSBTickData() : T_StockKernelATickBase("上市SSBTick", "當日SSBTICK") {}
    T_TickData* pClone() const override;
    bool bHasTickAt(int) override { return true; }
    // 9F, code word, two 32-bit counts.
    void vMakeBackFillRequest(const char* pszRange, C_DataSetTable& tTable) override;
};

class C_StockKernelATickStructInfo : public N_ApKernel::C_TickStructInfo {
public:
    C_StockKernelATickStructInfo();
};

}  // namespace N_ApKernel::N_Kernel
