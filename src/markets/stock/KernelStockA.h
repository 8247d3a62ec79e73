#pragma once
// The kernel of the stocks listed on the exchange ("上市", market 0, region
// "1,TW"). It reads the default packet channel and takes only its own packet
// types; all state lives in its entity.
#include "markets/stock/StockKernelCommon.h"

namespace N_ApKernel::N_Kernel {

class C_StockKernelAEntity;

class C_KernelStockA : public C_StockKernelCommon {
public:
    C_KernelStockA();

    using C_Kernel::pNewTickData;
    // No text: trade ticks; "借券可賣": sellable-balance ticks; else none.
    N_ApKernel::T_TickData* pNewTickData(const T_StockInfoKeys& tKey, const char* pszKind) override;

    // The type table, "Z" at length 8 only, "P" only with word 0 at 3-4 and
    // byte 5 not 'O'.
    static bool bTakesPacket(const uint8_t* pData, int iLength);
    // Out of line beside the table, which it takes in: one call a packet.
    bool bTakes(const uint8_t* pData, int iLength) const override;
    C_StockKernelAEntity* pGetEntity() const;
};

// Registers "上市" with the program's kernel registry.
void vRegisterKernelStockA();

}  // namespace N_ApKernel::N_Kernel
