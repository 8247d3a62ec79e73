/*
 * Answers a market's calls from the futures store: the view's entity filters the keys, and the
 * records and ticks are made in the view's own data types. A record carries the store's lock with
 * it, so a reader such as the code lookup here can hold that lock while it reads the row. A view
 * may exist without a store, and then gives no records or ticks.
 */
#include "markets/futures/FutureViewKernel.h"

#include "kernel/CurStatusStructItem.h"
#include "markets/futures/InterFinanceKernel.h"
#include "markets/futures/RouteIndexKernel.h"
#include "markets/futures/TFECurStatusData.h"
#include "markets/futures/TFEKernel.h"
#include "markets/futures/TFETickData.h"
#include "markets/futures/TWIKernel.h"

#include <cstring>
#include <memory>
#include <string>

namespace N_ApKernel::N_Kernel {

// Walks the keys in listed order and builds a temporary record for each until one matches, so the
// cost grows with the list. The zero key also answers a null argument, another field name or a
// kernel without that item.
T_StockInfoKeys tFindKeyByCodeText(N_ApKernel::C_Kernel& k, const char* pszField, const char* pszText) {
    if (!pszField || !pszText) return T_StockInfoKeys{};
    const bool bInputCode = std::strcmp(pszField, "輸入碼") == 0;
    if (!bInputCode && std::strcmp(pszField, "代碼") != 0) return T_StockInfoKeys{};
    N_ApKernel::C_CurStatusStructInfo* pInfo = k.pGetCurStatusStructInfo();
    N_ApKernel::T_CurStatusStructItem* pItem = pInfo ? pInfo->pGetItemByName(pszField) : nullptr;
    if (!pItem) return T_StockInfoKeys{};
    std::vector<T_StockInfoKeys> vKeys;
    k.vGetAllKeys(vKeys, "", "");
    for (const T_StockInfoKeys& t : vKeys) {
        std::unique_ptr<N_ApKernel::T_Data> p(k.pNewCurStatusData(t));
        if (!p) continue;
        // The store's kernel writes the row from its own thread: read it under its lock.
        std::string s;
        {
            // The inner block limits the hold to the read; s is a copy, so the comparison needs no
            // lock.
            N_ApKernel::C_RecordHold hold(p.get());
            s = pItem->sGetString(p.get(), "");
        }
        if (s.size() > 15) s.resize(15);
        // The cut comes before the dot is dropped, so an input code with a dot keeps at most 14
        // bytes. An item ".ABC" is found by "ABC" and not by ".ABC".
        if (bInputCode && !s.empty() && s[0] == '.') s.erase(0, 1);
        if (s == pszText) return t;
    }
    return T_StockInfoKeys{};
}

template <class E, class T_Data, class T_Tick>
C_StoreViewKernel<E, T_Data, T_Tick>::C_StoreViewKernel(const char* pszName, C_RouteIndexKernel* pStore)
    : C_Kernel(pszName, 0, "1,TW"), m_oEntity(pStore) {}

template <class E, class T_Data, class T_Tick>
bool C_StoreViewKernel<E, T_Data, T_Tick>::bHasCommodity(const T_StockInfoKeys& tKey) {
    return m_oEntity.bIsValidKey(tKey);
}

template <class E, class T_Data, class T_Tick>
N_ApKernel::T_Data* C_StoreViewKernel<E, T_Data, T_Tick>::pNewCurStatusData(const T_StockInfoKeys& tKey) {
    // The store is tested before pViewRow is called, so a view's override runs only with a store
    // present. The caller owns the new record, which refers to the store's row and lock.
    const uint8_t* r = m_oEntity.pStore() ? pViewRow(tKey) : nullptr;
    return r ? new T_Data(tKey, r, &m_oEntity.pStore()->rLock()) : nullptr;
}

template <class E, class T_Data, class T_Tick>
N_ApKernel::T_TickData* C_StoreViewKernel<E, T_Data, T_Tick>::pNewTickData(const T_StockInfoKeys& tKey, const char*) {
    // The key is not checked against the filter here; a tick object is made for whatever key is
    // passed, and the caller owns it.
    return m_oEntity.pStore() ? new T_Tick(this, &m_oEntity, tKey) : nullptr;
}

template <class E, class T_Data, class T_Tick>
void C_StoreViewKernel<E, T_Data, T_Tick>::vGetAllKeys(std::vector<T_StockInfoKeys>& vKeys, const char* pszFilter1,
                                                       const char* pszFilter2) {
    m_oEntity.vGetKeys(vKeys, pszFilter1, pszFilter2);
}

// The tick types must be complete at this point, since pNewTickData creates them; the includes
// above provide that.
template class C_StoreViewKernel<C_TFEKernelEntity, T_TFECurStatusData, T_TFETickData>;
template class C_StoreViewKernel<C_TWIKernelEntity, T_TWICurStatusData, T_TWITickData>;
template class C_StoreViewKernel<C_InterFinanceKernelEntity, C_InterFinanceCurStatusData, C_InterFinanceTickData>;

}  // namespace N_ApKernel::N_Kernel
