#pragma once
// "摩根": the MSCI-Taiwan futures as a market of their own, a view over the
// futures store. Its market is what the store's "Fut_Fil3.dat" filter
// takes; its records and ticks are the store's, read under the store's
// lock. It keeps no data, no files and no lock of its own; packets on its
// default channel are drained and dropped.
#include "markets/futures/FutureViewKernel.h"
#include "markets/futures/RouteIndexCurStatusData.h"
#include "markets/futures/RouteIndexCurStatusStructInfo.h"
#include "markets/futures/TFEKernelEntity.h"

#include <memory>
#include <vector>

namespace N_ApKernel::N_Kernel {

class C_RouteIndexKernel;

// The view's filter of the store: 1 "Fut_Fil3.dat", 2 "Fut_Fil1.dat".
constexpr int kTWIFilter = 1;
constexpr int kInterFinanceFilter = 2;

// The view's reads of the store are those of "台指", over the store's
// "Fut_Fil3.dat" filter.
using C_TWIKernelEntity = C_StoreFilterEntity<kTWIFilter>;

// A contract of the view: the caller's key (pseudo keys stay) and the
// store's row.
struct T_TWICurStatusData : T_StoreRowData<T_TWICurStatusData> {
    using T_StoreRowData::T_StoreRowData;
};

// 56 items: the store's first 52 with the MSCI name, then "期交所ID",
// "交易日", "價差" (basis against the commodity row) and "內外盤狀態".
class C_TWICurStatusStructInfo : public C_RouteIndexCurStatusStructInfo {
public:
    static constexpr int kFieldCount = 56;
    C_TWICurStatusStructInfo(C_RouteIndexKernel* pStore, const T_FutureNameTable* pNames);
};

class T_TWITickData;
extern template class C_StoreViewKernel<C_TWIKernelEntity, T_TWICurStatusData, T_TWITickData>;

class C_TWIKernel : public C_StoreViewKernel<C_TWIKernelEntity, T_TWICurStatusData, T_TWITickData> {
public:
    // pStore null: the kernel is still made and listed, and answers nothing.
    explicit C_TWIKernel(C_RouteIndexKernel* pStore);

    // "輸入碼" or "代碼" of a listed key (15 bytes, 輸入碼 without its
    // leading "."); the zero key otherwise.
    T_StockInfoKeys GetKeyByText(const char* pszField, const char* pszText) override {
        return tFindKeyByCodeText(*this, pszField, pszText);
    }
    // The market clear: listeners reload "摩根"; the view holds nothing.
    void vReceiveClearMessage(const char* pszText);

private:
    // Any valid contract of the store (no filter test), pseudo keys mapped.
    const uint8_t* pViewRow(const T_StockInfoKeys& tKey) override;
};

void vRegisterTWIKernel();

}  // namespace N_ApKernel::N_Kernel
