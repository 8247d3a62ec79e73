#include "markets/stock/KernelStockA.h"

#include "markets/stock/EntityKernelMaker.h"
#include "markets/stock/StockKernelACurStatusStructInfo.h"
#include "markets/stock/StockKernelAEntity.h"
#include "markets/stock/StockKernelATickData.h"

#include <cstring>

namespace N_ApKernel::N_Kernel {

C_KernelStockA::C_KernelStockA() : C_StockKernelCommon("上市", std::make_unique<C_StockKernelAEntity>()) {
    m_pCurStatusInfo = std::make_shared<C_StockKernelACurStatusStructInfo>();
    m_pTickInfo = std::make_shared<C_StockKernelATickStructInfo>();
}

C_StockKernelAEntity* C_KernelStockA::pGetEntity() const { return static_cast<C_StockKernelAEntity*>(m_pEntity.get()); }

N_ApKernel::T_TickData* C_KernelStockA::pNewTickData(const T_StockInfoKeys& tKey, const char* pszKind) {
    C_StockKernelAEntity* e = pGetEntity();
    if (!e) return nullptr;
    if (!pszKind || !pszKind[0]) {
        auto p = std::make_unique<T_StockKernelATickData>();
        p->bAttach(this, e, tKey, e->pTicks() ? e->pTickManager() : nullptr, 0);
        return p.release();
    }
    if (std::strcmp(pszKind, "借券可賣") == 0) {
        auto p = std::make_unique<T_StockKernelASSBTickData>();
        p->bAttach(this, e, tKey, e->pTicks() ? e->pSSBTickManager() : nullptr, 1);
        return p.release();
    }
    return nullptr;
}

namespace {

// The listed kernel's packet types; in both of its looks below.
[[gnu::always_inline]] inline bool bListedKernelTakes(const uint8_t* p, int n) {
    if (!p || n <= 0) return false;
    switch (p[0]) {
        case '!': case '*': case 'E': case 'O': case 'S': case 'Y': case '^': case '_': case 'f': case 'g':
        case 'p': case 'z': case '~': case 0x7F: case 0xFB: case 0xFC: case 0xFD:
            return false;
        case 'Z': return n == 8;
        // A "P" packet too short for its word and byte is not ours.
        case 'P': return n >= 6 && p[3] == 0 && p[4] == 0 && p[5] != 'O';
        default: return true;
    }
}

}  // namespace

bool C_KernelStockA::bTakesPacket(const uint8_t* p, int n) { return bListedKernelTakes(p, n); }

bool C_KernelStockA::bTakes(const uint8_t* p, int n) const { return bListedKernelTakes(p, n); }

void vRegisterKernelStockA() { vRegisterEntityKernel<C_KernelStockA>(KR_STOCK_A); }

}  // namespace N_ApKernel::N_Kernel
