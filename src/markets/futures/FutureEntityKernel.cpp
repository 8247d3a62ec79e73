/*
 * Forwards the kernel's calls to its entity under the recursive kernel lock, so packets, the
 * periodic routine and readers on other threads take turns. Without an entity the calls do nothing
 * or answer false, null or 0. Methods that return a pointer hold the lock only while they look it
 * up, so what it points to can change once they return. The explicit instantiations after each
 * group of methods produce the code for the entities named there.
 */
#include "markets/futures/FutureEntityKernel.h"

#include "kernel/FutureRow.h"
#include "markets/futures/FutureEntityStart.h"
#include "markets/futures/OptionKernelEntity.h"
#include "markets/futures/PriceDifferenceKernel.h"
#include "markets/futures/RouteIndexKernelEntity.h"
#include "markets/futures/RouteIndexTickData.h"

#include <cstring>

namespace N_ApKernel::N_Kernel {

namespace {
using Hold = std::lock_guard<std::recursive_mutex>;

}  // namespace

// Runs after the derived destructor, while the mutex is still alive as a member. The lock makes
// teardown wait for a call that is still inside the entity, and the status info goes before the
// entity.
template <class E>
C_LockedEntityKernel<E>::~C_LockedEntityKernel() {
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

template class C_LockedEntityKernel<C_OptionKernelEntity>;
template class C_LockedEntityKernel<C_RouteIndexKernelEntity>;
// The spread entity gets only this locked base; the fuller template below is instantiated for the
// options and the store.
template class C_LockedEntityKernel<C_PriceDifferenceKernelEntity>;

template <class E>
C_FutureEntityKernel<E>::~C_FutureEntityKernel() {
    // A derived destructor runs before its base's, so the entity and its tick manager still exist
    // while the table is dropped.
    Hold h(m_csKernel);
    m_pTickTable.reset();
}

template <class E>
void C_FutureEntityKernel<E>::vRoutine() {
    // The pump runs before this method takes the lock, so the lock covers only the entity's own
    // work. The this-> is needed because vPump comes from a base that depends on E.
    this->vPump();
    Hold h(m_csKernel);
    if (m_pEntity) m_pEntity->vRoutine();
}

template <class E>
void C_FutureEntityKernel<E>::vGetAllKeys(std::vector<T_StockInfoKeys>& vKeys, const char*, const char*) {
    Hold h(m_csKernel);
    if (m_pEntity) m_pEntity->vGetAllKeys(vKeys);
}

template <class E>
void C_FutureEntityKernel<E>::vShowAll() {
    Hold h(m_csKernel);
    if (m_pEntity) m_pEntity->vShowAll();
}

template <class E>
bool C_FutureEntityKernel<E>::bInitial(const char* pszCurStatusFile, const char* pszTickPath) {
    Hold h(m_csKernel);
    return m_pEntity && m_pEntity->bInitial(pszCurStatusFile, pszTickPath);
}

template <class E>
bool C_FutureEntityKernel<E>::bClearCountChanged(uint16_t& wSeen) {
    Hold h(m_csKernel);
    // Tests for a difference, not for a larger count, so a wrapped 16-bit count is noticed too:
    // seen 65535, now 0 gives true. Several clears between two calls are reported as one.
    if (!m_pEntity || m_pEntity->wClearCount() == wSeen) return false;
    wSeen = m_pEntity->wClearCount();
    return true;
}

template <class E>
const uint8_t* C_FutureEntityKernel<E>::pGetCurStatus(const T_StockInfoKeys& tKey) {
    Hold h(m_csKernel);
    return m_pEntity ? m_pEntity->pGetCurStatus(tKey) : nullptr;
}

template <class E>
bool C_FutureEntityKernel<E>::bCopyCurStatus(const T_StockInfoKeys& tKey, uint8_t* pOut) {
    Hold h(m_csKernel);
    const uint8_t* r = m_pEntity ? m_pEntity->pGetCurStatus(tKey) : nullptr;
    if (!r) return false;
    // Copied while the lock is held, so vProcessPacket cannot change the row halfway through. The
    // caller provides kFutureRowSize bytes at pOut, which stay untouched when the answer is false.
    std::memcpy(pOut, r, static_cast<size_t>(kFutureRowSize));
    return true;
}

template <class E>
C_DyCommodityTable* C_FutureEntityKernel<E>::pGetDyCommodityTable() {
    Hold h(m_csKernel);
    return m_pEntity ? &m_pEntity->rDynamicStore() : nullptr;
}

template <class E>
int32_t C_FutureEntityKernel<E>::iGetTickCounter(int32_t iSlot) {
    Hold h(m_csKernel);
    return m_pEntity ? m_pEntity->iGetTickCounter(iSlot) : 0;
}

template <class E>
int32_t C_FutureEntityKernel<E>::iGetTradeTickCounter(int32_t iSlot) {
    Hold h(m_csKernel);
    return m_pEntity ? m_pEntity->iGetTradeTickCounter(iSlot) : 0;
}

template <class E>
typename C_FutureEntityKernel<E>::C_TickManager* C_FutureEntityKernel<E>::pGetTickManager() {
    Hold h(m_csKernel);
    return m_pEntity ? m_pEntity->pGetTickManager() : nullptr;
}

template <class E>
I_KernelTickTable* C_FutureEntityKernel<E>::pGetTickTable() {
    Hold h(m_csKernel);
    C_TickManager* p = m_pEntity ? m_pEntity->pGetTickManager() : nullptr;
    if (!p) return nullptr;
    // Built on the first request and kept, so later calls return the same table. The kernel owns
    // it and callers must not delete it. While there is no tick manager nothing is stored, so a
    // later call can still build it.
    if (!m_pTickTable) m_pTickTable = std::make_unique<C_RouteIndexTickTable>(*p);
    return m_pTickTable.get();
}

template <class E>
int32_t C_FutureEntityKernel<E>::iGetPeriodLists(const T_StockInfoKeys& tKey, bool bOption,
                                                 std::array<std::vector<uint8_t>, 3>& av) {
    Hold h(m_csKernel);
    // Emptied before the lookup, so a caller reusing its arrays sees empty lists instead of the
    // last key's when there is no status table.
    for (auto& v : av) v.clear();
    L_FutureCurStatus* p = m_pEntity ? m_pEntity->pCurStatus() : nullptr;
    return p ? p->iGetState(dwFutureRowKey(tKey), bOption, av) : 0;
}

template <class E>
int32_t C_FutureEntityKernel<E>::iGetPeriodStamp(const T_StockInfoKeys& tKey, bool bOption) {
    Hold h(m_csKernel);
    L_FutureCurStatus* p = m_pEntity ? m_pEntity->pCurStatus() : nullptr;
    const uint8_t* r = p ? p->pFindRow(L_FutureCurStatus::dwSessionKey(dwFutureRowKey(tKey), bOption)) : nullptr;
    // The mask takes bits 3 to 5 of the block's first byte: 0x08 passes, while 0x07 has none of
    // them set and gives 0.
    if (!r || (r[kStateBlockAt[0]] & 0x38) == 0) return 0;
    int32_t i;
    // The four bytes start one past the block's beginning and need not be aligned for an int32_t,
    // hence the copy instead of a cast.
    std::memcpy(&i, r + kStateBlockAt[0] + 1, 4);
    return i;
}

template class C_FutureEntityKernel<C_OptionKernelEntity>;
template class C_FutureEntityKernel<C_RouteIndexKernelEntity>;

}  // namespace N_ApKernel::N_Kernel
