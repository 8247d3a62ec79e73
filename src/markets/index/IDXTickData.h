#pragma once
// The tick series of one index for readers outside the index kernel, one
// class per tick kind ("IDXTick", "IDXBSTick", "IDXTSTick", "IDXUDTick"),
// read from the kernel's tick managers, with the back-fill request of the
// first three; and the 48-item tick layout that reads them.
#include "foundation/StockInfoKeys.h"
#include "kernel/TickData.h"
#include "kernel/TickStructInfo.h"
#include "tickfile/IndexTickFiles.h"

#include <cstdint>
#include <string>
#include <vector>

namespace N_ApKernel {
class C_Kernel;
}

namespace N_ApKernel::N_Kernel {

class C_IDXKernelEntity;

// The kind-independent part: key, kernel, entity and the day of creation.
struct T_IDXTickViewBase : N_ApKernel::T_TickData {
    T_IDXTickViewBase(const char* pszName, uint8_t byKind, char cBackFill)
        : T_TickData(pszName, kszRangeToday), m_byKind(byKind), m_cBackFill(cBackFill) {}

    // Binds the view to the index of the key for the entity's trade date.
    void vSetUp(N_ApKernel::C_Kernel* pKernel, C_IDXKernelEntity* pEntity, const T_StockInfoKeys& tKey);
    // Tick i of the view's own record, zeros past the list (size in iSize).
    virtual const uint8_t* pTickBytes(int i, int& iSize) = 0;

    bool bHasTickAt(int) override { return true; }
    void vSetRange(const char*) override {}
    void vMakeBackFillRequest(const char* pszRange, C_DataSetTable& tTable) override;
    const void* pGetTicks() override { return nullptr; }
    int iGetBackFillBatch() override { return 600; }
    void vDescribe(C_DataSet& tDataSet) override;

    const T_IDXKeyWithIDName& rKey() const { return m_tKey; }
    int32_t iYmd() const { return m_iYmd; }

protected:
    virtual void vBindManager() = 0;

    uint8_t m_byKind;
    char m_cBackFill;  // 0: no back-fill, no description
    T_StockInfoKeys m_tCommodity{};
    T_IDXKeyWithIDName m_tKey{};
    N_ApKernel::C_Kernel* m_pKernel = nullptr;
    C_IDXKernelEntity* m_pEntity = nullptr;
    int32_t m_iYmd = 0;
};

template <typename Tick, typename Manager>
struct T_IDXTickView : T_IDXTickViewBase {
    using T_IDXTickViewBase::T_IDXTickViewBase;
    ~T_IDXTickView() override { vUnlock(); }
    void vLock() override {
        vUnlock();
        if (m_pManager) m_pTicks = m_pManager->pAcquireTicks(m_tKey);
    }
    void vUnlock() override {
        if (m_pTicks && m_pManager) m_pManager->vReleaseTicks(m_tKey);
        m_pTicks = nullptr;
    }
    int iGetCount() override { return m_pTicks ? static_cast<int>(m_pTicks->size()) : 0; }
    bool bHasChanged() override;
    const uint8_t* pTickBytes(int i, int& iSize) override {
        iSize = static_cast<int>(sizeof(Tick));
        return reinterpret_cast<const uint8_t*>(&rTickAt(i));
    }
    // Tick i, or zeros without a list or past its end.
    const Tick& rTickAt(int i) const {
        if (m_pTicks && i >= 0 && i < static_cast<int>(m_pTicks->size())) return (*m_pTicks)[static_cast<size_t>(i)];
        return m_tZero;
    }

protected:
    template <typename T>
    T* pCloneAs() const {
        auto* p = new T;
        p->m_tCommodity = m_tCommodity;
        p->m_tKey = m_tKey;
        p->m_pKernel = m_pKernel;
        p->m_pEntity = m_pEntity;
        p->m_pManager = m_pManager;
        p->m_iYmd = m_iYmd;
        p->m_sRange = m_sRange;
        return p;
    }

    Manager* m_pManager = nullptr;
    const std::vector<Tick>* m_pTicks = nullptr;
    uint8_t m_byLastCounter = 0;
    Tick m_tZero{};
};

struct T_IDXTickData : T_IDXTickView<T_IDX_Tick, C_IDXTradeTickManager> {
    T_IDXTickData() : T_IDXTickView("IDXTick", IDX_TICK_TRADE, 'T') {}
    T_TickData* pClone() const override { return pCloneAs<T_IDXTickData>(); }
    void vBindManager() override;
};
struct T_IDXBSTickData : T_IDXTickView<T_IDX_BSTick, C_IDXBSTickManager> {
    T_IDXBSTickData() : T_IDXTickView("IDXBSTick", IDX_TICK_BUYSELL, 'B') {}
    T_TickData* pClone() const override { return pCloneAs<T_IDXBSTickData>(); }
    void vBindManager() override;
};
struct T_IDXTSTickData : T_IDXTickView<T_IDX_TSTick, C_IDXTSTickManager> {
    T_IDXTSTickData() : T_IDXTickView("IDXTSTick", IDX_TICK_TRADESTAT, 'S') {}
    T_TickData* pClone() const override { return pCloneAs<T_IDXTSTickData>(); }
    void vBindManager() override;
};
struct T_IDXUDCountTickData : T_IDXTickView<T_IDX_UD_COUNT_TICK, C_IDXUDTickManager> {
    T_IDXUDCountTickData() : T_IDXTickView("IDXUDTick", IDX_TICK_BREADTH, 0) {}
    T_TickData* pClone() const override { return pCloneAs<T_IDXUDCountTickData>(); }
    void vBindManager() override;
};

// The view of a kind text: "委買賣", "成交統計", "漲跌平家數", else index ticks.
T_IDXTickViewBase* pNewIDXTickView(const char* pszKind);

// The 48 tick fields: each reads the ticks of the view kinds it serves and
// 0 from the others.
class C_IDXTickStructInfo : public N_ApKernel::C_TickStructInfo {
public:
    C_IDXTickStructInfo();
};

}  // namespace N_ApKernel::N_Kernel
