#include "markets/futures/TFEKernel.h"

#include "markets/futures/FutureViewKernel.h"

#include "foundation/BugOut.h"
#include "kernel/CurStatusStructItem.h"
#include "kernel/KernelFactory.h"
#include "kernel/KernelLink.h"
#include "markets/futures/RouteIndexKernel.h"
#include "markets/futures/RouteIndexTickData.h"
#include "markets/futures/TFETickData.h"
#include "markets/futures/TFETickStructInfo.h"
#include "markets/futures/TFECurStatusData.h"
#include "markets/futures/TFECurStatusStructInfo.h"
#include "markets/futures/TFEKernelEntity.h"
#include "markets/futures/TFEOrdBuySellTickData.h"

#include <cstring>
#include <memory>

namespace N_ApKernel::N_Kernel {

C_TFEKernel::C_TFEKernel(C_RouteIndexKernel* pStore)
    : C_Kernel("台指", 0, "1,TW"), m_pStore(pStore), m_pEntity(std::make_unique<C_TFEKernelEntity>(pStore)) {
    m_pCurStatusInfo = std::make_shared<C_TFECurStatusStructInfo>(m_pEntity.get(), pStore, m_pEntity->pNameTable());
    // The ticks are the store's, read through the view's 9-item layout.
    m_pTickInfo = std::make_shared<C_TFETickStructInfo>();
}

C_TFEKernel::~C_TFEKernel() {
    m_pCurStatusInfo.reset();
    m_pEntity.reset();
}

bool C_TFEKernel::bHasCommodity(const T_StockInfoKeys& tKey) { return m_pEntity && m_pEntity->bIsValidKey(tKey); }

N_ApKernel::T_Data* C_TFEKernel::pNewCurStatusData(const T_StockInfoKeys& tKey) {
    if (!m_pEntity || !m_pStore) return nullptr;
    T_StockInfoKeys tMapped;
    if (!m_pStore->bMapNearFarKey(tKey, false, tMapped)) tMapped = tKey;
    const uint8_t* r = m_pEntity->pGetCurStatus(tMapped);
    return r ? new T_TFECurStatusData(tKey, r, &m_pStore->rLock()) : nullptr;
}

N_ApKernel::T_TickData* C_TFEKernel::pNewTickData(const T_StockInfoKeys& tKey, const char* pszKind) {
    if (!m_pStore) return nullptr;
    if (pszKind && std::strcmp(pszKind, kszOrderBuySellTicks) == 0) return new T_TFEOrdBuySellTickData(m_pStore, tKey);
    if ((pszKind && *pszKind) || !m_pEntity->pGetCurStatus(tKey)) return nullptr;
    return new T_TFETickData(this, tKey);
}

void C_TFEKernel::vRoutine() {
    vPump();
    if (m_pEntity && m_pStore) m_pStore->vRoutine();
}

void C_TFEKernel::vGetAllKeys(std::vector<T_StockInfoKeys>& vKeys, const char* pszFilter1, const char* pszFilter2) {
    if (m_pEntity) m_pEntity->vGetKeys(vKeys, pszFilter1, pszFilter2);
}

T_StockInfoKeys C_TFEKernel::GetKeyByText(const char* pszField, const char* pszText) {
    return tFindKeyByCodeText(*this, pszField, pszText);
}

void C_TFEKernel::vShowAll() {
    if (m_pEntity && m_pStore) m_pStore->vShowAll();
}

void vRegisterTFEKernel() {
    C_KernelRegistry::T_Maker t;
    // Built and listed with or without the store.
    t.fnCreate = [](const std::string&, C_KernelLink& rLink) -> std::unique_ptr<C_Kernel> {
        auto* pStore = dynamic_cast<C_RouteIndexKernel*>(rLink.pKernel(C_KernelLink::FUTURES_STORE));
        if (!pStore) iBugOut(0, "[TFEKernel] 台指 without the futures store: it lists no contracts");
        return std::make_unique<C_TFEKernel>(pStore);
    };
    // Right after the view is built: the roll exceptions of the name table.
    t.fnStart = [](C_Kernel& r, const std::string&) {
        auto* p = dynamic_cast<C_TFEKernel*>(&r);
        if (p && p->pEntity()) p->pEntity()->rRollExceptions().vLoad();
        return true;
    };
    // The market clear reaches the futures store.
    t.fnClear = [](C_Kernel& r, const char* pszText) {
        auto* p = dynamic_cast<C_TFEKernel*>(&r);
        if (p && p->pEntity() && p->pStore()) p->pStore()->vReceiveClearMessage(pszText);
    };
    rKernelRegistry().vRegister(KR_TFE, t);
}

}  // namespace N_ApKernel::N_Kernel
