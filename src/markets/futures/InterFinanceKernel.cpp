/*
 * Sets up one view of the futures store and registers how to create it. The shared view template
 * does most of the work; what is added here is the item naming, the tick info and a view lock
 * around row lookups and key lists.
 */
#include "markets/futures/InterFinanceKernel.h"

#include "kernel/KernelFactory.h"
#include "kernel/KernelLink.h"
#include "markets/futures/RouteIndexKernel.h"
#include "markets/futures/TFETickData.h"

#include <memory>

namespace N_ApKernel::N_Kernel {

namespace {
using Hold = std::lock_guard<std::recursive_mutex>;
}  // namespace

C_InterFinanceCurStatusStructInfo::C_InterFinanceCurStatusStructInfo(C_RouteIndexKernel* pStore)
    : C_RouteIndexCurStatusStructInfo(pStore, nullptr, kFieldCount, sInterFinanceName, sInterFinanceInputCode) {}

C_InterFinanceKernel::C_InterFinanceKernel(C_RouteIndexKernel* pStore)
    : C_StoreViewKernel("國際金融", pStore) {
    m_pCurStatusInfo = std::make_shared<C_InterFinanceCurStatusStructInfo>(pStore);
    m_pTickInfo = std::make_shared<C_InterFinanceTickStructInfo>();
}

// Called from the shared pNewCurStatusData, which takes no view lock itself. The lock ends with
// the lookup, so later reads of the row rely on the store's lock.
const uint8_t* C_InterFinanceKernel::pViewRow(const T_StockInfoKeys& tKey) {
    Hold h(m_csView);
    return m_oEntity.pGetCurStatus(tKey);
}

// Does the same as the shared version and exists only to add the view lock.
void C_InterFinanceKernel::vGetAllKeys(std::vector<T_StockInfoKeys>& vKeys, const char* pszFilter1,
                                       const char* pszFilter2) {
    Hold h(m_csView);
    m_oEntity.vGetKeys(vKeys, pszFilter1, pszFilter2);
}

void vRegisterInterFinanceKernel() {
    C_KernelRegistry::T_Maker t;
    t.fnCreate = [](const std::string&, C_KernelLink& rLink) -> std::unique_ptr<C_Kernel> {
        // The cast gives null when the link has no such kernel or one of another type; the view is
        // still created, but without a store. The pointer is taken once, at creation.
        return std::make_unique<C_InterFinanceKernel>(
            dynamic_cast<C_RouteIndexKernel*>(rLink.pKernel(C_KernelLink::FUTURES_STORE)));
    };
    t.fnStart = [](C_Kernel&, const std::string&) { return true; };
    // A market clear has nothing to do here.
    t.fnClear = [](C_Kernel&, const char*) {};
    rKernelRegistry().vRegister(KR_INTER_FINANCE, t);
}

}  // namespace N_ApKernel::N_Kernel
