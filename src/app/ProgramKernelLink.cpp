#include "app/ProgramKernelLink.h"

#include "kernel/KernelFactory.h"
#include "kernel/TARNKernel.h"
#include "markets/futures/RouteIndexKernel.h"

#include <memory>

using N_ApKernel::N_Kernel::C_RouteIndexKernel;

namespace {

bool bFuturesKey(const T_StockInfoKeys& k) { return k.abyKey[3] != 0 && k.dwValue4() == 0; }

std::unique_ptr<C_ProgramKernelLink> g_pLink;

}  // namespace

C_RouteIndexKernel* C_ProgramKernelLink::pStore() const {
    return dynamic_cast<C_RouteIndexKernel*>(m_fKernel(N_ApKernel::KR_FUTURES_STORE));
}

bool C_ProgramKernelLink::bIsReady(int32_t iType, int32_t iEntry) {
    switch (iType) {
    case RT_OLD: return m_fKernel(N_ApKernel::KR_SECTOR_KIND) != nullptr;
    case RT_FUTURES: {
        C_RouteIndexKernel* p = pStore();
        return p && p->bTestFlag(iEntry);
    }
    case RT_OPTIONS: return m_fKernel(N_ApKernel::KR_OPTIONS) != nullptr;
    default: return false;
    }
}

bool C_ProgramKernelLink::bMapNearFarKey(int32_t iType, const T_StockInfoKeys& tKey, T_StockInfoKeys& tOut) {
    C_RouteIndexKernel* p = iType == RT_FUTURES ? pStore() : nullptr;
    return p && p->bMapNearFarKey(tKey, false, tOut);
}

int32_t C_ProgramKernelLink::iGetFuturesRecord(const T_StockInfoKeys& tKey) {
    C_RouteIndexKernel* p = bFuturesKey(tKey) ? pStore() : nullptr;
    return p ? p->iGetFlagIndex(tKey) : 0;
}

const uint8_t* C_ProgramKernelLink::pGetFuturesCurStatus(const T_StockInfoKeys& tKey) {
    C_RouteIndexKernel* p = pStore();
    return p ? p->pGetCurStatus(tKey) : nullptr;
}

bool C_ProgramKernelLink::bFindProduct(uint8_t byRoute, uint16_t wIndex, std::string& sCode) {
    C_RouteIndexKernel* p = pStore();
    return p && p->bFindProduct(byRoute, wIndex, sCode);
}

void vInstallProgramKernelLink(C_TARNKernel* pManager) {
    if (!pManager) {
        vSetKernelRecordLink(nullptr);
        g_pLink.reset();
        return;
    }
    g_pLink = std::make_unique<C_ProgramKernelLink>([pManager](N_ApKernel::E_KernelRole e) { return pManager->pKernelOf(e); });
    vSetKernelRecordLink(g_pLink.get());
}
