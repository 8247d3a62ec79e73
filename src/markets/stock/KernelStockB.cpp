#include "markets/stock/KernelStockB.h"

#include "markets/stock/EntityKernelMaker.h"
#include "markets/stock/StockKernelACurStatusStructInfo.h"
#include "markets/stock/StockKernelATickData.h"
#include "markets/stock/StockKernelBEntity.h"

#include <cstring>

namespace N_ApKernel::N_Kernel {

C_KernelStockB::C_KernelStockB() : C_StockKernelCommon("上櫃", std::make_unique<C_StockKernelBEntity>()) {
    m_pCurStatusInfo = std::make_shared<C_StockKernelBCurStatusStructInfo>();
    m_pTickInfo = std::make_shared<C_StockKernelBTickStructInfo>();
    bOpenOwnChannel("KernelStockBPacket");
}

C_StockKernelBEntity* C_KernelStockB::pGetEntity() const { return static_cast<C_StockKernelBEntity*>(m_pEntity.get()); }

N_ApKernel::T_TickData* C_KernelStockB::pNewTickData(const T_StockInfoKeys& tKey, const char* pszKind) {
    C_StockKernelBEntity* e = pGetEntity();
    if (!e) return nullptr;
    if (!pszKind || !pszKind[0]) {
        auto p = std::make_unique<T_StockKernelBTickData>();
        p->bAttach(this, e, tKey, e->pTicks() ? e->pTickManager() : nullptr, 0);
        return p.release();
    }
    if (std::strcmp(pszKind, "借券可賣") == 0) {
        auto p = std::make_unique<T_StockKernelBSSBTickData>();
        p->bAttach(this, e, tKey, e->pTicks() ? e->pSSBTickManager() : nullptr, 1);
        return p.release();
    }
    return nullptr;
}

bool C_KernelStockB::bTakesPacket(const uint8_t* p, int n) {
    if (!p || n <= 0) return false;
    switch (p[0]) {
        case 'O': case 0xFD: return true;
        case 'P': return n >= 6 && p[3] == 1 && p[4] == 0 && p[5] != 'O';
        case 'Z': return n == 8;
        default: return false;
    }
}

void vRegisterKernelStockB() { vRegisterEntityKernel<C_KernelStockB>(KR_STOCK_B); }

}  // namespace N_ApKernel::N_Kernel
