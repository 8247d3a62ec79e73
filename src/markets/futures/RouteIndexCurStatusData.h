#pragma once
// A futures contract's current status as screens and views read it: the
// caller's key (a near or far pseudo key stays one) and the store's row of
// the contract it stands for. The row belongs to the store; holders learn
// of a manual clear through the kernel's clear counter.
#include "foundation/StockInfoKeys.h"
#include "kernel/Data.h"

#include <mutex>

namespace N_ApKernel::N_Kernel {

struct T_RouteIndexCurStatusData : N_ApKernel::T_Data {
    T_RouteIndexCurStatusData() = default;
    T_RouteIndexCurStatusData(const T_StockInfoKeys& tKey, const uint8_t* pRow, std::recursive_mutex* pLock = nullptr)
        : m_tKey(tKey), m_pRow(pRow), m_pLock(pLock) {}
    N_ApKernel::T_Data* pClone() const override { return new T_RouteIndexCurStatusData(m_tKey, m_pRow, m_pLock); }
    bool bIsValid() override { return true; }
    // The store's thread writes the row under its kernel lock; readers hold it too.
    void vLockRecord() override {
        if (m_pLock) m_pLock->lock();
    }
    void vUnlockRecord() override {
        if (m_pLock) m_pLock->unlock();
    }

    T_StockInfoKeys m_tKey;
    const uint8_t* m_pRow = nullptr;
    std::recursive_mutex* m_pLock = nullptr;
};

// A view's data object over a store row, cloned as its own class (Self).
template <class Self>
struct T_StoreRowData : T_RouteIndexCurStatusData {
    using T_RouteIndexCurStatusData::T_RouteIndexCurStatusData;
    N_ApKernel::T_Data* pClone() const override { return new Self(m_tKey, m_pRow, m_pLock); }
};

}  // namespace N_ApKernel::N_Kernel
