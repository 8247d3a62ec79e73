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

namespace N_ApKernel {
class C_Kernel;
}

namespace N_ApKernel::N_Kernel {

class C_StockKernelEntity;
class C_OCSKernelEntity;

// The "first,last" text of a back-fill request, empty parts skipped; false
// unless it has exactly two parts.
bool bSplitBackFillRange(const char* pszRange, int32_t& iFirst, int32_t& iLast);
// The request bytes into the columns "補Tick封包結構" and "結構長度".
void vWriteBackFillRequest(C_DataSetTable& t, const uint8_t* pBytes, int iLength);
// The table "C_Tick" ("strKey", "TickName", "Command") of one tick series.
void vDescribeTickSeries(C_DataSet& tDataSet, const T_StockInfoKeys& tKey, const std::string& sName,
                         const std::string& sRange);

template <typename Key, typename Tick, typename Manager, typename Entity = C_StockKernelEntity>
struct T_StockKernelATickBase : N_ApKernel::T_TickData {
    T_StockKernelATickBase(const char* pszKind, const char* pszRange) : T_TickData(pszKind, pszRange) {}
    ~T_StockKernelATickBase() override { vUnlock(); }
    void vLock() override {
        vUnlock();
        bFollowTradeDate();
        if (m_pManager) m_pTicks = m_pManager->pAcquireTicks(m_tKey);
    }
    void vUnlock() override {
        if (m_pTicks && m_pManager) m_pManager->vReleaseTicks(m_tKey);
        m_pTicks = nullptr;
    }
    int iGetCount() override { return m_pTicks && m_pManager ? static_cast<int>(m_pTicks->size()) : 0; }
    bool bHasChanged() override {
        if (!m_pManager) return false;
        const bool bNewDay = bFollowTradeDate();
        const uint8_t by = m_pManager->byCounter(m_pManager->iCounterSlot(m_tKey));
        const bool bChanged = bNewDay || by != m_byLastCounter;
        m_byLastCounter = by;
        return bChanged;
    }
    // The ticks are filed under the entity's trade date, which the server
    // may give only after the handle was taken (or move to the next day):
    // while no ticks are held, the key takes the date the kernel files
    // under now. True when it moved.
    bool bFollowTradeDate();
    int iGetBackFillBatch() override { return 200; }
    void vDescribe(C_DataSet& tDataSet) override;
    // A new object of the same class, bound alike, no ticks loaded.
    template <typename T>
    T_TickData* pCloneAs() const {
        auto* p = new T;
        p->m_tKey = m_tKey;
        p->m_pKernel = m_pKernel;
        p->m_pEntity = m_pEntity;
        p->m_pManager = m_pManager;
        p->m_sRange = m_sRange;
        return p;
    }
    // Tick i, or the fallback tick past the loaded ones.
    const Tick& rTickAt(int i) const {
        if (m_pTicks && i >= 0 && i < static_cast<int>(m_pTicks->size())) return (*m_pTicks)[static_cast<size_t>(i)];
        return m_tFallback;
    }
    // Binds the object to the kernel's stock; false (traced) without a row.
    bool bAttach(N_ApKernel::C_Kernel* pKernel, Entity* pEntity, const T_StockInfoKeys& tKey, Manager* pManager,
                 uint8_t bySSB);

    Key m_tKey{};
    N_ApKernel::C_Kernel* m_pKernel = nullptr;
    Entity* m_pEntity = nullptr;
    Manager* m_pManager = nullptr;
    const std::vector<Tick>* m_pTicks = nullptr;
    uint8_t m_byLastCounter = 0;
    Tick m_tFallback{};
};

template <typename Key, typename Manager, typename Entity = C_StockKernelEntity>
struct T_StockTradeTickData : T_StockKernelATickBase<Key, NTick::NKernel::T_ComboTick, Manager, Entity> {
    using T_Base = T_StockKernelATickBase<Key, NTick::NKernel::T_ComboTick, Manager, Entity>;
    explicit T_StockTradeTickData(const char* pszKind) : T_Base(pszKind, kszRangeToday) {}
    bool bHasTickAt(int i) override { return this->rTickAt(i).lTime != 0; }
    // "first,last" tick counts: the market's byte, 'T', code word, two
    // 16-bit counts.
    void vMakeBackFillRequest(const char* pszRange, C_DataSetTable& tTable) override;
    virtual uint8_t byBackFillMarket() const { return 0x00; }
    const void* pGetTicks() override { return this->m_pTicks; }
};

template <typename Key, typename Manager>
struct T_StockBalanceTickData : T_StockKernelATickBase<Key, T_ComboSSBTick, Manager> {
    using T_Base = T_StockKernelATickBase<Key, T_ComboSSBTick, Manager>;
    explicit T_StockBalanceTickData(const char* pszKind) : T_Base(pszKind, "當日SSBTICK") {}
    bool bHasTickAt(int) override { return true; }
    // 9F, code word, two 32-bit counts.
    void vMakeBackFillRequest(const char* pszRange, C_DataSetTable& tTable) override;
};

struct T_StockKernelATickData : T_StockTradeTickData<T_StkAKeyWithIDName, C_StkATickManager> {
    T_StockKernelATickData() : T_StockTradeTickData("上市Tick") {}
    T_TickData* pClone() const override { return pCloneAs<T_StockKernelATickData>(); }
};
struct T_StockKernelASSBTickData : T_StockBalanceTickData<T_StkAKeyWithIDName, C_StkASSBTickManager> {
    T_StockKernelASSBTickData() : T_StockBalanceTickData("上市SSBTick") {}
    T_TickData* pClone() const override { return pCloneAs<T_StockKernelASSBTickData>(); }
};
struct T_StockKernelBTickData : T_StockTradeTickData<T_StkBKeyWithIDName, C_StkBTickManager> {
    T_StockKernelBTickData() : T_StockTradeTickData("上櫃Tick") {}
    T_TickData* pClone() const override { return pCloneAs<T_StockKernelBTickData>(); }
};
struct T_StockKernelBSSBTickData : T_StockBalanceTickData<T_StkBKeyWithIDName, C_StkBSSBTickManager> {
    T_StockKernelBSSBTickData() : T_StockBalanceTickData("上櫃SSBTick") {}
    T_TickData* pClone() const override { return pCloneAs<T_StockKernelBSSBTickData>(); }
};

struct T_StockKernelCTickData : T_StockTradeTickData<T_StkCKeyWithIDName, C_StkCTickManager> {
    T_StockKernelCTickData() : T_StockTradeTickData("權證Tick") {}
    T_TickData* pClone() const override { return pCloneAs<T_StockKernelCTickData>(); }
};

// The emerging stock's ticks, in the kernel tick manager's 43-byte keys;
// its back-fill requests begin with 0x70.
struct T_OCSKernel_TickData : T_StockTradeTickData<NTick::NKernel::T_OldStockInfoKeysWithNameID,
                                                   NTick::NKernel::C_GenericKernelTickManager, C_OCSKernelEntity> {
    T_OCSKernel_TickData() : T_StockTradeTickData("興櫃Tick") {}
    T_TickData* pClone() const override { return pCloneAs<T_OCSKernel_TickData>(); }
    uint8_t byBackFillMarket() const override { return 0x70; }
};

// The seven tick fields; items 0-4 read trade ticks, 5-6 balance ticks.
class C_StockKernelATickStructInfo : public N_ApKernel::C_TickStructInfo {
public:
    C_StockKernelATickStructInfo();
};
class C_StockKernelBTickStructInfo : public C_StockKernelATickStructInfo {};
// The warrant's five: time, bid, ask, price, volume.
class C_StockKernelCTickStructInfo : public N_ApKernel::C_TickStructInfo {
public:
    C_StockKernelCTickStructInfo();
};
class C_OCSKernel_TickStructInfo : public C_StockKernelCTickStructInfo {};

}  // namespace N_ApKernel::N_Kernel
