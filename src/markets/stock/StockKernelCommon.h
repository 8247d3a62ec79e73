#pragma once
// What the listed and OTC stock kernels share: the entity, the lookups over
// its status table and the three processing steps of a packet. Each kernel
// adds its packet types and its tick data.
#include "kernel/Kernel.h"

#include <memory>

namespace N_ApKernel::N_Kernel {

class C_StockKernelEntity;
class I_StockDerivedModule;

class C_StockKernelCommon : public N_ApKernel::C_Kernel {
public:
    C_StockKernelCommon(const char* pszName, std::unique_ptr<C_StockKernelEntity> pEntity);
    ~C_StockKernelCommon() override;

    using C_Kernel::bHasCommodity;
    using C_Kernel::pNewCurStatusData;
    bool bHasCommodity(const T_StockInfoKeys& tKey) override;
    N_ApKernel::T_Data* pNewCurStatusData(const T_StockInfoKeys& tKey) override;
    void vProcessPacket(const uint8_t* pData, int iLength) override;
    void vRoutine() override;
    void vGetAllKeys(std::vector<T_StockInfoKeys>& vKeys, const char* pszFilter1, const char* pszFilter2) override;
    // "輸入碼" or "代碼" and a code text: the first row's key.
    T_StockInfoKeys GetKeyByText(const char* pszField, const char* pszText) override;

    // The derived-data manager of the module the program installed.
    N_ApKernel::I_HisDataLookup* pGetHisDataManager() override;
    // Trade ticks keep the Taipei seconds of the day.
    bool bTickTimesAreTimesOfDay() const override { return true; }

    virtual bool bTakes(const uint8_t* pData, int iLength) const = 0;
    C_StockKernelEntity* pGetCommonEntity() const { return m_pEntity.get(); }

protected:
    void vAfterPacketRun(uint32_t dwNow) override;

    std::unique_ptr<C_StockKernelEntity> m_pEntity;
    std::unique_ptr<I_StockDerivedModule> m_pDerived;
};

}  // namespace N_ApKernel::N_Kernel
