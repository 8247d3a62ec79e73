#include "markets/futures/TFEKernel.h"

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

C_TFEKernel::C_TFEKernel(C_RouteIndexKernel* pStore) : C_StoreViewKernel("台指", pStore) {
    m_pCurStatusInfo = std::make_shared<C_TFECurStatusStructInfo>(&m_oEntity, pStore, m_oEntity.pNameTable());
    // The ticks are the store's, read through the view's 9-item layout.
    m_pTickInfo = std::make_shared<C_TFETickStructInfo>();
}

C_TFEKernel::~C_TFEKernel() { m_pCurStatusInfo.reset(); }

const uint8_t* C_TFEKernel::pViewRow(const T_StockInfoKeys& tKey) {
    T_StockInfoKeys tMapped;
    if (!m_oEntity.pStore()->bMapNearFarKey(tKey, false, tMapped)) tMapped = tKey;
    return m_oEntity.pGetCurStatus(tMapped);
}

N_ApKernel::T_TickData* C_TFEKernel::pNewTickData(const T_StockInfoKeys& tKey, const char* pszKind) {
    if (!pStore()) return nullptr;
    if (pszKind && std::strcmp(pszKind, kszOrderBuySellTicks) == 0) return new T_TFEOrdBuySellTickData(pStore(), tKey, this, &m_oEntity);
    if (pszKind && *pszKind) return nullptr;
    // A contract whose row has not come yet (or is cleared) gets its ticks
    // when they arrive: the tick data reads the trade dates afresh.
    return new T_TFETickData(this, tKey);
}

void C_TFEKernel::vRoutine() {
    vPump();
    if (pStore()) pStore()->vRoutine();
}

void C_TFEKernel::vShowAll() {
    if (pStore()) pStore()->vShowAll();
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
