#pragma once
// The kernel of the stocks traded over the counter ("上櫃", market 0, region
// "1,TW"), built as the listed-stock kernel with its own names, files and
// channels. It reads its own packet channel "KernelStockBPacket".
#include "markets/stock/StockKernelCommon.h"

namespace N_ApKernel::N_Kernel {

class C_StockKernelBEntity;

class C_KernelStockB : public C_StockKernelCommon {
public:
    C_KernelStockB();

    using C_Kernel::pNewTickData;
    N_ApKernel::T_TickData* pNewTickData(const T_StockInfoKeys& tKey, const char* pszKind) override;

    // "O" and 0xFD; "P" only with word 1 at 3-4 and byte 5 not 'O'; "Z" at
    // length 8.
    static bool bTakesPacket(const uint8_t* pData, int iLength);
    bool bTakes(const uint8_t* pData, int iLength) const override { return bTakesPacket(pData, iLength); }
    C_StockKernelBEntity* pGetEntity() const;
};

void vRegisterKernelStockB();

}  // namespace N_ApKernel::N_Kernel
