/*
 * Stands between the view and the futures store: rows, keys and counters are asked of the store on
 * every call, while the name table is kept here as a copy. The rule added on this side is
 * membership, which vGetKeys applies key by key through bIsValidKey.
 */
#include "markets/futures/TFEKernelEntity.h"

#include "markets/futures/RouteIndexKernel.h"
#include "markets/futures/RouteIndexKernelEntity.h"

namespace N_ApKernel::N_Kernel {

C_TFEKernelEntity::C_TFEKernelEntity(C_RouteIndexKernel* pStore, int iFilter) : m_pStore(pStore), m_iFilter(iFilter) {
    // Filled once and not refilled by this class, so the pointer pNameTable hands to the layout
    // keeps its meaning as long as the entity lives.
    if (m_pStore) m_pStore->vGetNameTable(m_vNames);
}

const uint8_t* C_TFEKernelEntity::pGetCurStatus(const T_StockInfoKeys& tKey) const {
    return m_pStore ? m_pStore->pGetCurStatus(tKey) : nullptr;
}

bool C_TFEKernelEntity::bIsValidKey(const T_StockInfoKeys& tKey) const {
    return m_pStore && m_pStore->bFilterAccepts(m_iFilter, tKey);
}

void C_TFEKernelEntity::vGetKeys(std::vector<T_StockInfoKeys>& vKeys, const char* pszFilter1,
                                 const char* pszFilter2) const {
    if (!m_pStore) return;
    vKeys.clear();
    std::vector<T_StockInfoKeys> vAll;
    m_pStore->vGetAllKeys(vAll, pszFilter1, pszFilter2);
    // The filter runs over keys the store has already ordered, and push_back keeps that order.
    for (const T_StockInfoKeys& k : vAll)
        if (bIsValidKey(k)) vKeys.push_back(k);
}

bool C_TFEKernelEntity::bClearCountChanged(uint16_t& wSeen) const {
    return m_pStore && m_pStore->bClearCountChanged(wSeen);
}

int32_t C_TFEKernelEntity::iGetMappingChangeCount() const {
    return m_pStore ? m_pStore->iGetMappingChangeCount() : 0;
}

C_DyCommodityTable* C_TFEKernelEntity::pGetDyCommodityTable() const {
    return m_pStore ? m_pStore->pGetDyCommodityTable() : nullptr;
}

int32_t C_TFEKernelEntity::iGetCommodityValue(const T_StockInfoKeys& tKey) const {
    return m_pStore ? m_pStore->iGetCommodityValue(tKey) : 0;
}

L_FutOpenCloseTable* C_TFEKernelEntity::pGetOpenCloseTable() const {
    return m_pStore ? m_pStore->pGetOpenCloseTable() : nullptr;
}

}  // namespace N_ApKernel::N_Kernel
