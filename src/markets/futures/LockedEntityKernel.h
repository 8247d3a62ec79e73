#pragma once
// A futures kernel over an entity of its own that one recursive lock guards
// (the options kernel, the futures store, the spreads): the lock and the
// entity, which the derived constructor makes and which lives to the
// destructor, and the operations that only take the lock and go to the
// entity: the key test and the packets (defined with the entity kernel).
#include "kernel/Kernel.h"

#include <memory>
#include <mutex>

namespace N_ApKernel::N_Kernel {

class C_OptionKernelEntity;
class C_RouteIndexKernelEntity;
class C_PriceDifferenceKernelEntity;

template <class E>
class C_LockedEntityKernel : public N_ApKernel::C_Kernel {
public:
    // The layouts go before the entity: they may read it.
    ~C_LockedEntityKernel() override;

    // The entity's key test.
    bool bHasCommodity(const T_StockInfoKeys& tKey) override;
    void vProcessPacket(const uint8_t* pData, int iLength) override;

    E* pGetEntity() const { return m_pEntity.get(); }
    std::recursive_mutex& rLock() { return m_csKernel; }

protected:
    using C_Kernel::C_Kernel;

    std::recursive_mutex m_csKernel;
    std::unique_ptr<E> m_pEntity;
};

extern template class C_LockedEntityKernel<C_OptionKernelEntity>;
extern template class C_LockedEntityKernel<C_RouteIndexKernelEntity>;
extern template class C_LockedEntityKernel<C_PriceDifferenceKernelEntity>;

}  // namespace N_ApKernel::N_Kernel
