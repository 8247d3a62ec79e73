#include "markets/stock/KernelStockC.h"

#include "markets/stock/EntityKernelMaker.h"
#include "markets/stock/StockKernelATickData.h"
#include "markets/stock/StockKernelCCurStatusStructInfo.h"
#include "markets/stock/StockKernelCEntity.h"

namespace N_ApKernel::N_Kernel {

C_KernelStockC::C_KernelStockC() : C_StockKernelCommon("權證", std::make_unique<C_StockKernelCEntity>()) {
    m_pCurStatusInfo = std::make_shared<C_StockKernelCCurStatusStructInfo>();
    m_pTickInfo = std::make_shared<C_StockKernelCTickStructInfo>();
    bOpenOwnChannel("KernelStockCPacket");
}

C_StockKernelCEntity* C_KernelStockC::pGetEntity() const { return static_cast<C_StockKernelCEntity*>(m_pEntity.get()); }

N_ApKernel::T_TickData* C_KernelStockC::pNewTickData(const T_StockInfoKeys& tKey, const char*) {
    C_StockKernelCEntity* e = pGetEntity();
    if (!e) return nullptr;
    auto p = std::make_unique<T_StockKernelCTickData>();
    p->bAttach(this, e, tKey, e->pTicks() ? e->pTickManager() : nullptr, 0);
    return p.release();
}

bool C_KernelStockC::bTakesPacket(const uint8_t* p, int n) {
    if (!p || n <= 0) return false;
    switch (p[0]) {
        case 'S': case 0xFB: case 0xFC: return true;
        case 'P': return n >= 6 && p[3] == 2 && p[4] == 0 && p[5] != 'O';
        case 'Z': return n == 8;
        default: return false;
    }
}

void vRegisterKernelStockC() { vRegisterEntityKernel<C_KernelStockC>(KR_STOCK_C); }

}  // namespace N_ApKernel::N_Kernel
