#pragma once
// What the TAIEX-futures view "台指" reads of the futures store: the
// contracts the store's TAIEX-futures filter takes, their rows, the store's
// dynamic records and counters, and a copy of the futures name table made
// when the view is built. Every read takes the store's lock for that read
// only; without a store each answers null, 0 or false.
#include "foundation/StockInfoKeys.h"
#include "markets/futures/RouteIndexCurStatusStructInfo.h"
#include "markets/futures/TFERollExceptionTable.h"

#include <cstdint>
#include <vector>

class C_DyCommodityTable;
class L_FutOpenCloseTable;

namespace N_ApKernel::N_Kernel {

class C_RouteIndexKernel;

class C_TFEKernelEntity {
public:
    // Which of the store's filters makes the market: 0 the TAIEX futures.
    explicit C_TFEKernelEntity(C_RouteIndexKernel* pStore, int iFilter = 0);

    C_RouteIndexKernel* pStore() const { return m_pStore; }
    // The valid row of a key, pseudo keys mapped first.
    const uint8_t* pGetCurStatus(const T_StockInfoKeys& tKey) const;
    // Kind byte set, bytes 4-7 clear, and the filter takes the key.
    bool bIsValidKey(const T_StockInfoKeys& tKey) const;
    // The store's keys in display order (pseudo keys included) that pass
    // bIsValidKey; without a store the vector is left as it was.
    void vGetKeys(std::vector<T_StockInfoKeys>& vKeys, const char* pszFilter1, const char* pszFilter2) const;
    // True, and the seen value updated, when the store's manual-clear count moved.
    bool bClearCountChanged(uint16_t& wSeen) const;
    int32_t iGetMappingChangeCount() const;
    C_DyCommodityTable* pGetDyCommodityTable() const;
    L_FutOpenCloseTable* pGetOpenCloseTable() const;
    const T_FutureNameTable* pNameTable() const { return &m_vNames; }
    // The store's commodity value of the key's session row (0 without).
    int32_t iGetCommodityValue(const T_StockInfoKeys& tKey) const;
    // Loaded by the kernel manager right after it built the view.
    C_TFERollExceptionTable& rRollExceptions() { return m_oRolls; }

private:
    C_RouteIndexKernel* m_pStore;
    int m_iFilter;
    T_FutureNameTable m_vNames;
    C_TFERollExceptionTable m_oRolls;
};

// The entity of another view over one filter of the store, read as "台指"'s.
template <int iFilter>
class C_StoreFilterEntity : public C_TFEKernelEntity {
public:
    explicit C_StoreFilterEntity(C_RouteIndexKernel* pStore) : C_TFEKernelEntity(pStore, iFilter) {}
};

}  // namespace N_ApKernel::N_Kernel
