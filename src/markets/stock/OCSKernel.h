#pragma once
// The kernel of the emerging stocks ("興櫃", market 0, region "1,TW"). It
// reads its own packet channel "OCSKernelPacket": "p" and "!" packets, "P"
// packets of class 112 and the 8-byte "Z" date packet.
#include "kernel/Kernel.h"

#include <memory>
#include <utility>
#include <vector>

namespace N_ApKernel::N_Kernel {

class C_OCSKernelEntity;

class C_OCSKernel : public N_ApKernel::C_Kernel {
public:
    C_OCSKernel();
    ~C_OCSKernel() override;

    using C_Kernel::bHasCommodity;
    using C_Kernel::pNewCurStatusData;
    using C_Kernel::pNewTickData;
    bool bHasCommodity(const T_StockInfoKeys& tKey) override;
    N_ApKernel::T_Data* pNewCurStatusData(const T_StockInfoKeys& tKey) override;
    // An emerging-stock tick series whatever the kind text.
    N_ApKernel::T_TickData* pNewTickData(const T_StockInfoKeys& tKey, const char* pszKind) override;
    void vProcessPacket(const uint8_t* pData, int iLength) override;
    // The pump and the entity's routine; an exception is traced and the
    // next pass runs.
    void vRoutine() override;
    void vGetAllKeys(std::vector<T_StockInfoKeys>& vKeys, const char* pszFilter1, const char* pszFilter2) override;
    T_StockInfoKeys GetKeyByText(const char* pszField, const char* pszText) override;
    // Trade ticks keep the Taipei seconds of the day.
    bool bTickTimesAreTimesOfDay() const override { return true; }

    // Every row with its key, in the table's order.
    void vGetCommodityList(std::vector<std::pair<uint8_t*, T_StockInfoKeys>>& vList);
    C_OCSKernelEntity* pGetEntity() const { return m_pEntity.get(); }
    static bool bTakesPacket(const uint8_t* pData, int iLength);

protected:
    // The routine's work; a seam for the exception guard.
    virtual void vRoutineBody();

private:
    std::unique_ptr<C_OCSKernelEntity> m_pEntity;
};

void vRegisterOCSKernel();

}  // namespace N_ApKernel::N_Kernel
