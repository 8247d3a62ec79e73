#include "markets/stock/KernelStockA.h"

#include "kernel/KernelFactory.h"
#include "markets/stock/StockKernelACurStatusStructInfo.h"
#include "markets/stock/StockKernelAEntity.h"
#include "markets/stock/StockKernelATickData.h"

#include <cstring>

namespace N_ApKernel::N_Kernel {

C_KernelStockA::C_KernelStockA() : C_Kernel("上市", 0, "1,TW"), m_pEntity(std::make_unique<C_StockKernelAEntity>(this)) {
    m_pCurStatusInfo = std::make_shared<C_StockKernelACurStatusStructInfo>();
    m_pTickInfo = std::make_shared<C_StockKernelATickStructInfo>();
}

C_KernelStockA::~C_KernelStockA() { m_pEntity.reset(); }

bool C_KernelStockA::bHasCommodity(const T_StockInfoKeys& tKey) { return m_pEntity && m_pEntity->bHasRow(tKey); }

N_ApKernel::T_Data* C_KernelStockA::pNewCurStatusData(const T_StockInfoKeys& tKey) {
    return m_pEntity ? m_pEntity->pNewCurStatusData(tKey) : nullptr;
}

N_ApKernel::T_TickData* C_KernelStockA::pNewTickData(const T_StockInfoKeys& tKey, const char* pszKind) {
    if (!m_pEntity) return nullptr;
    if (!pszKind || !pszKind[0]) {
        auto p = std::make_unique<T_StockKernelATickData>();
        p->bAttach(this, tKey, m_pEntity->pTickManager(), 0);
        return p.release();
    }
    if (std::strcmp(pszKind, "借券可賣") == 0) {
        auto p = std::make_unique<T_StockKernelASSBTickData>();
        p->bAttach(this, tKey, m_pEntity->pSSBTickManager(), 1);
        return p.release();
    }
    return nullptr;
}

bool C_KernelStockA::bTakesPacket(const uint8_t* p, int n) {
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

void C_KernelStockA::vProcessPacket(const uint8_t* p, int n) {
    if (!m_pEntity || !bTakesPacket(p, n)) return;
    if (p[0] == 'Z') {
        int32_t l;
        std::memcpy(&l, p + 4, 4);
        m_pEntity->vSetTradeDate(l);
        return;
    }
    m_pEntity->bDecodePacket(p, n);
    m_pEntity->vProcessTickNotifyQueue();
    m_pEntity->vProcessSSBTickNotifyQueue();
}

void C_KernelStockA::vRoutine() {
    vPump();
    if (m_pEntity) m_pEntity->vRoutine();
}

void C_KernelStockA::vGetAllKeys(std::vector<T_StockInfoKeys>& vKeys, const char*, const char*) {
    if (m_pEntity) m_pEntity->vGetAllKeys(vKeys);
}

T_StockInfoKeys C_KernelStockA::GetKeyByText(const char* pszField, const char* pszText) {
    if (!m_pEntity || !pszField || !pszText) return {};
    if (std::strcmp(pszField, "輸入碼") != 0 && std::strcmp(pszField, "代碼") != 0) return {};
    return m_pEntity->oFindKeyByCode(pszText);
}

void vRegisterKernelStockA() {
    C_KernelRegistry::T_Maker t;
    t.fnCreate = [](const std::string&, C_KernelLink&) -> std::unique_ptr<C_Kernel> {
        return std::make_unique<C_KernelStockA>();
    };
    t.fnStart = [](C_Kernel& r, const std::string& sMode) {
        auto* p = dynamic_cast<C_KernelStockA*>(&r);
        return p && p->pGetEntity() && p->pGetEntity()->bInitial(sMode.c_str());
    };
    t.fnClear = [](C_Kernel& r, const char* pszReason) {
        auto* p = dynamic_cast<C_KernelStockA*>(&r);
        if (p && p->pGetEntity()) p->pGetEntity()->vClear(pszReason);
    };
    rKernelRegistry().vRegister(KR_STOCK_A, t);
}

}  // namespace N_ApKernel::N_Kernel
