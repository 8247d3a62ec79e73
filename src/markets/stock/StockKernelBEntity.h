#pragma once
// The OTC-stock entity: the stock kernel entity with the OTC market's names,
// files and channels, its tick managers and its record handle.
#include "markets/stock/StockKernelACurStatusData.h"
#include "markets/stock/StockKernelEntity.h"

namespace N_ApKernel::N_Kernel {

class C_StockKernelBEntity : public C_StockKernelEntity {
public:
    C_StockKernelBEntity() : C_StockKernelEntity(rOtcConfig(), std::make_unique<C_StockBTickSink>()) {}
    C_StkBTickManager* pTickManager() const { return static_cast<C_StockBTickSink*>(pTicks())->pTrade(); }
    C_StkBSSBTickManager* pSSBTickManager() const { return static_cast<C_StockBTickSink*>(pTicks())->pBalance(); }

protected:
    N_ApKernel::T_Data* pNewData(uint8_t* pRow) override {
        return new T_StockKernelBCurStatusData(this, pRow, pStore(), &rDy(), pDerived());
    }
};

}  // namespace N_ApKernel::N_Kernel
