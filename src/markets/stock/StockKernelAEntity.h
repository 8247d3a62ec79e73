#pragma once
// The listed-stock entity: the stock kernel entity with the listed market's
// names, files and channels and its tick managers.
#include "markets/stock/StockKernelEntity.h"

namespace N_ApKernel::N_Kernel {

class C_StockKernelAEntity : public C_StockKernelEntity {
public:
    C_StockKernelAEntity() : C_StockKernelEntity(rListedConfig(), std::make_unique<C_StockATickSink>()) {}
    C_StkATickManager* pTickManager() const { return static_cast<C_StockATickSink*>(pTicks())->pTrade(); }
    C_StkASSBTickManager* pSSBTickManager() const { return static_cast<C_StockATickSink*>(pTicks())->pBalance(); }
};

}  // namespace N_ApKernel::N_Kernel
