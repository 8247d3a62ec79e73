#pragma once
// "國際金融": the international-finance commodities of the futures store as
// a market of their own, the twin of "摩根" over the store's "Fut_Fil1.dat"
// filter. Record lookups and key lists run under the view lock, and inside
// it the store's lock (never the other way round).
#include "markets/futures/FutureViewKernel.h"
#include "markets/futures/RouteIndexCurStatusData.h"
#include "markets/futures/RouteIndexCurStatusStructInfo.h"
#include "markets/futures/TFEKernelEntity.h"
#include "markets/futures/TWIKernel.h"

#include <mutex>
#include <vector>

namespace N_ApKernel::N_Kernel {

class C_RouteIndexKernel;

// The view's reads of the store are those of "台指", over the store's
// "Fut_Fil1.dat" filter.
using C_InterFinanceKernelEntity = C_StoreFilterEntity<kInterFinanceFilter>;

struct C_InterFinanceCurStatusData : T_StoreRowData<C_InterFinanceCurStatusData> {
    using T_StoreRowData::T_StoreRowData;
};

// 52 items: the store's "名稱" .. "開收盤時間" with this market's naming.
class C_InterFinanceCurStatusStructInfo : public C_RouteIndexCurStatusStructInfo {
public:
    static constexpr int kFieldCount = 52;
    explicit C_InterFinanceCurStatusStructInfo(C_RouteIndexKernel* pStore);
};

class C_InterFinanceTickData;
extern template class C_StoreViewKernel<C_InterFinanceKernelEntity, C_InterFinanceCurStatusData, C_InterFinanceTickData>;

class C_InterFinanceKernel
    : public C_StoreViewKernel<C_InterFinanceKernelEntity, C_InterFinanceCurStatusData, C_InterFinanceTickData> {
public:
    explicit C_InterFinanceKernel(C_RouteIndexKernel* pStore);

    // Under the view lock.
    void vGetAllKeys(std::vector<T_StockInfoKeys>& vKeys, const char* pszFilter1, const char* pszFilter2) override;
    std::recursive_mutex& rViewLock() { return m_csView; }

private:
    // The view's row (the filter applied), looked up under the view lock.
    const uint8_t* pViewRow(const T_StockInfoKeys& tKey) override;
    std::recursive_mutex m_csView;
};

void vRegisterInterFinanceKernel();

}  // namespace N_ApKernel::N_Kernel
