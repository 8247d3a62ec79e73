#include "app/StockInfoPageServices.h"

#include "display/DrawApi.h"
#include "frame/PageScreenFrame.h"
#include "kernel/CommodityLocator.h"

C_StockInfoPageServices::C_StockInfoPageServices() { vSetStockInfoPageServices(this); }

C_StockInfoPageServices::~C_StockInfoPageServices() { vSetStockInfoPageServices(nullptr); }

std::unique_ptr<I_PageScreenFrame> C_StockInfoPageServices::pNewScreenFrame() { return N_Frame::pNewPageScreenFrame(); }

int32_t C_StockInfoPageServices::iFindStockRow(int32_t iKind, uint16_t wCode) {
    return N_ApKernel::iFindStockRow(iKind, wCode);
}

int32_t C_StockInfoPageServices::iGetRowInfo(const T_CommodityLocator& t) { return t.iGetRowInfo(); }

int32_t C_StockInfoPageServices::iScreenHeight() { return ::iGetScreenHeight(); }
