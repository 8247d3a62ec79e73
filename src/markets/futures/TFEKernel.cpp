#include "markets/futures/TFEKernel.h"

#include "foundation/BugOut.h"
#include "kernel/KernelFactory.h"
#include "kernel/KernelLink.h"
#include "markets/futures/RouteIndexKernel.h"

#include <memory>

namespace N_ApKernel::N_Kernel {

C_TFEKernel::C_TFEKernel(C_RouteIndexKernel* pStore) : C_Kernel("台指", 0, "1,TW"), m_pStore(pStore) {
    iBugOut(0, "[TFEKernel] 台指 is a stand-in: its lookups answer nothing; the futures store runs under it");
}

void C_TFEKernel::vRoutine() {
    vPump();
    if (m_pStore) m_pStore->vRoutine();
}

void C_TFEKernel::vShowAll() {
    if (m_pStore) m_pStore->vShowAll();
}

void vRegisterTFEKernel() {
    C_KernelRegistry::T_Maker t;
    t.fnCreate = [](const std::string&, C_KernelLink& rLink) -> std::unique_ptr<C_Kernel> {
        auto* pStore = dynamic_cast<C_RouteIndexKernel*>(rLink.pKernel(C_KernelLink::FUTURES_STORE));
        if (!pStore) return nullptr;
        return std::make_unique<C_TFEKernel>(pStore);
    };
    t.fnStart = [](C_Kernel&, const std::string&) { return true; };
    // The market clear reaches the futures store.
    t.fnClear = [](C_Kernel& r, const char* pszText) {
        auto* p = dynamic_cast<C_TFEKernel*>(&r);
        if (p && p->pStore()) p->pStore()->vReceiveClearMessage(pszText);
    };
    rKernelRegistry().vRegister(KR_TFE, t);
}

}  // namespace N_ApKernel::N_Kernel
