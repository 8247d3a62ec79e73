#pragma once
// "台指" as far as it is built: the listed kernel that runs the futures
// store. Its routine drains the default market channel (whose packets are
// the listed stocks') and then runs the store's routine; its clear reaches
// the store. It serves no contracts of its own yet: every lookup answers
// nothing, which it traces once at start.
#include "kernel/Kernel.h"

namespace N_ApKernel::N_Kernel {

class C_RouteIndexKernel;

class C_TFEKernel : public N_ApKernel::C_Kernel {
public:
    explicit C_TFEKernel(C_RouteIndexKernel* pStore);

    using C_Kernel::bHasCommodity;
    using C_Kernel::pNewCurStatusData;
    using C_Kernel::pNewTickData;
    bool bHasCommodity(const T_StockInfoKeys&) override { return false; }
    N_ApKernel::T_Data* pNewCurStatusData(const T_StockInfoKeys&) override { return nullptr; }
    N_ApKernel::T_TickData* pNewTickData(const T_StockInfoKeys&, const char*) override { return nullptr; }
    // Packets of the default channel are not this kernel's.
    void vProcessPacket(const uint8_t*, int) override {}
    void vRoutine() override;
    void vShowAll() override;

    C_RouteIndexKernel* pStore() const { return m_pStore; }

private:
    C_RouteIndexKernel* m_pStore;
};

void vRegisterTFEKernel();

}  // namespace N_ApKernel::N_Kernel
