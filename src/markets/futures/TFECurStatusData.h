#pragma once
// A TAIEX-futures contract as the view "台指" hands it out: the caller's key
// (a pseudo key stays one) and the store's row of the contract behind it.
// It is a futures-store data object, so the store's layout reads it too.
#include "markets/futures/RouteIndexCurStatusData.h"

namespace N_ApKernel::N_Kernel {

struct T_TFECurStatusData : T_RouteIndexCurStatusData {
    using T_RouteIndexCurStatusData::T_RouteIndexCurStatusData;
    N_ApKernel::T_Data* pClone() const override { return new T_TFECurStatusData(m_tKey, m_pRow, m_pLock); }
};

}  // namespace N_ApKernel::N_Kernel
