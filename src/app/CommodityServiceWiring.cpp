#include "app/CommodityServiceWiring.h"

#include "decode/FutOpenCloseTable.h"
#include "formula/data/CommodityService.h"
#include "kernel/TARNKernel.h"
#include "markets/futures/OptionKernel.h"
#include "markets/futures/RouteIndexKernel.h"
#include "screens/indextick/IntlTradingSessions.h"

namespace {

N_ApKernel::N_Kernel::C_RouteIndexKernel* pFuturesStore() {
    return g_pTARNKernel ? dynamic_cast<N_ApKernel::N_Kernel::C_RouteIndexKernel*>(
                               g_pTARNKernel->pKernelOf(N_ApKernel::KR_FUTURES_STORE))
                         : nullptr;
}

// The futures store's open/close table, copied under the store's lock: the
// lookups run on screen threads while code 323 changes it on the manager's.
class C_FuturesOpenCloseSource : public I_IntlOpenCloseSource {
public:
    bool bCopyTable(L_FutOpenCloseTable& rOut) override {
        auto* p = pFuturesStore();
        return p && p->bCopyOpenCloseTable(rOut);
    }
    // Of the kernels' routines only the part that fills the table: running a
    // kernel's whole routine here would pump its packets off its own thread.
    bool bRunOptionAndFuturesRoutines() override {
        auto* o = g_pTARNKernel ? dynamic_cast<N_ApKernel::N_Kernel::C_OptionKernel*>(
                                      g_pTARNKernel->pKernelOf(N_ApKernel::KR_OPTIONS))
                                : nullptr;
        const bool bOptions = o && o->bReloadOpenCloseTable();
        auto* p = pFuturesStore();
        const bool bStore = p && p->bCheckOpenCloseTable();
        return bOptions || bStore;
    }
};

C_FuturesOpenCloseSource g_openClose;
N_FormulaData::C_PLOV_STOCK_SERVICE g_service;

}  // namespace

void vInstallCommodityService(bool bInstall) {
    vSetIntlOpenCloseSource(bInstall ? &g_openClose : nullptr);
    vSetCommodityService(bInstall ? &g_service : nullptr);
}
