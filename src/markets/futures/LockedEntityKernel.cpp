/*
 * Every call takes the kernel's recursive lock and then goes to the entity, and a call without an
 * entity does nothing or answers false.
 */
#include "markets/futures/LockedEntityKernel.h"

#include "markets/futures/OptionKernelEntity.h"
#include "markets/futures/PriceDifferenceKernel.h"
#include "markets/futures/RouteIndexKernelEntity.h"

namespace N_ApKernel::N_Kernel {

namespace {
using Hold = std::lock_guard<std::recursive_mutex>;
}  // namespace

template <class E>
C_LockedEntityKernel<E>::~C_LockedEntityKernel() {
    // The lock covers the entity's own destructor as well, and is released before the mutex member
    // is destroyed.
    Hold h(m_csKernel);
    m_pCurStatusInfo.reset();
    m_pEntity.reset();
}

template <class E>
bool C_LockedEntityKernel<E>::bHasCommodity(const T_StockInfoKeys& tKey) {
    Hold h(m_csKernel);
    return m_pEntity && m_pEntity->bIsValidKey(tKey);
}

template <class E>
void C_LockedEntityKernel<E>::vProcessPacket(const uint8_t* pData, int iLength) {
    Hold h(m_csKernel);
    if (m_pEntity) m_pEntity->vProcessPacket(pData, iLength);
}

// These match the extern declarations in the header; a new entity type needs a line in both
// places.
template class C_LockedEntityKernel<C_OptionKernelEntity>;
template class C_LockedEntityKernel<C_RouteIndexKernelEntity>;
template class C_LockedEntityKernel<C_PriceDifferenceKernelEntity>;

}  // namespace N_ApKernel::N_Kernel
