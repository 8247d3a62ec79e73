#pragma once
// A TAIEX-futures contract as the view "台指" hands it out: the caller's key
// (a pseudo key stays one) and the store's row of the contract behind it.
// It is a futures-store data object, so the store's layout reads it too.
#include "markets/futures/RouteIndexCurStatusData.h"

namespace N_ApKernel::N_Kernel {

struct T_TFECurStatusData : T_StoreRowData<T_TFECurStatusData> {
    using T_StoreRowData::T_StoreRowData;
};

}  // namespace N_ApKernel::N_Kernel
