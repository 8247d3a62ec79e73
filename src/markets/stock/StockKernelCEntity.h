#pragma once
// The warrant entity: the stock kernel entity with the warrants' names,
// files and channels, its one tick manager and its record handle.
#include "markets/stock/StockKernelACurStatusData.h"
#include "markets/stock/StockKernelEntity.h"

namespace N_ApKernel::N_Kernel {

class C_StockKernelCEntity : public C_StockKernelEntity {
public:
    C_StockKernelCEntity() : C_StockKernelEntity(rWarrantConfig(), std::make_unique<C_StockCTickSink>()) {}
    C_StkCTickManager* pTickManager() const { return static_cast<C_StockCTickSink*>(pTicks())->pTrade(); }

protected:
    N_ApKernel::T_Data* pNewData(uint8_t* pRow) override {
        return new T_StockKernelCCurStatusData(this, pRow, pStore(), &rDy());
    }
};

}  // namespace N_ApKernel::N_Kernel
