#pragma once
// The warrant kernel ("權證", market 0, region "1,TW"): the listed-stock
// kernel's twin over the warrant rows, with one tick kind. It reads its own
// packet channel "KernelStockCPacket".
#include "markets/stock/StockKernelCommon.h"

namespace N_ApKernel::N_Kernel {

class C_StockKernelCEntity;

class C_KernelStockC : public C_StockKernelCommon {
public:
    C_KernelStockC();

    using C_Kernel::pNewTickData;
    // A warrant tick series whatever the kind text.
    N_ApKernel::T_TickData* pNewTickData(const T_StockInfoKeys& tKey, const char* pszKind) override;

    // "S", 0xFB and 0xFC; "P" only with word 2 at 3-4 and byte 5 not 'O';
    // "Z" at length 8.
    static bool bTakesPacket(const uint8_t* pData, int iLength);
    bool bTakes(const uint8_t* pData, int iLength) const override { return bTakesPacket(pData, iLength); }
    C_StockKernelCEntity* pGetEntity() const;
};

void vRegisterKernelStockC();

}  // namespace N_ApKernel::N_Kernel
