#pragma once
// The kernel of the stocks listed on the exchange ("上市", market 0, region
// "1,TW"). It reads the default packet channel and takes only its own packet
// types; all state lives in its entity.
#include "kernel/Kernel.h"

#include <memory>

namespace N_ApKernel::N_Kernel {

class C_StockKernelAEntity;

class C_KernelStockA : public N_ApKernel::C_Kernel {
public:
    C_KernelStockA();
    ~C_KernelStockA() override;

    using C_Kernel::bHasCommodity;
    using C_Kernel::pNewCurStatusData;
    using C_Kernel::pNewTickData;
    bool bHasCommodity(const T_StockInfoKeys& tKey) override;
    N_ApKernel::T_Data* pNewCurStatusData(const T_StockInfoKeys& tKey) override;
    // No text: trade ticks; "借券可賣": sellable-balance ticks; else none.
    N_ApKernel::T_TickData* pNewTickData(const T_StockInfoKeys& tKey, const char* pszKind) override;
    void vProcessPacket(const uint8_t* pData, int iLength) override;
    void vRoutine() override;
    void vGetAllKeys(std::vector<T_StockInfoKeys>& vKeys, const char* pszFilter1, const char* pszFilter2) override;
    // "輸入碼" or "代碼" and a code text: the first row's key.
    T_StockInfoKeys GetKeyByText(const char* pszField, const char* pszText) override;

    // Whether the kernel takes a packet: the type table, "Z" at length 8
    // only, "P" only with word 0 at 3-4 and byte 5 not 'O'.
    static bool bTakesPacket(const uint8_t* pData, int iLength);
    C_StockKernelAEntity* pGetEntity() const { return m_pEntity.get(); }

private:
    std::unique_ptr<C_StockKernelAEntity> m_pEntity;
};

// Registers "上市" with the program's kernel registry.
void vRegisterKernelStockA();

}  // namespace N_ApKernel::N_Kernel
