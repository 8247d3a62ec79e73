/*
 * Installs the program's commodity service, its raw-data factory and the source of the futures
 * open/close table, or takes them out again. The source looks its store up on each call, so a
 * store that is not there yet gives false and can be found by a later call.
 */
#include "app/CommodityServiceWiring.h"

#include "decode/FutOpenCloseTable.h"
#include "formula/data/CommodityService.h"
#include "formula/data/RawDataInterface.h"
#include "kernel/TARNKernel.h"
#include "markets/futures/OptionKernel.h"
#include "markets/futures/RouteIndexKernel.h"

#include <utility>

C_FuturesOpenCloseSource::C_FuturesOpenCloseSource(T_StoreFinder fnStore) : m_fnStore(std::move(fnStore)) {}

N_ApKernel::N_Kernel::C_RouteIndexKernel* C_FuturesOpenCloseSource::pStore() const {
    // A finder given at construction decides alone, even when it returns null.
    if (m_fnStore) return m_fnStore();
    return g_pTARNKernel ? dynamic_cast<N_ApKernel::N_Kernel::C_RouteIndexKernel*>(
                               g_pTARNKernel->pKernelOf(N_ApKernel::KR_FUTURES_STORE))
                         : nullptr;
}

bool C_FuturesOpenCloseSource::bCopyTable(L_FutOpenCloseTable& rOut) {
    auto* p = pStore();
    return p && p->bCopyOpenCloseTable(rOut);
}

// Of the kernels' routines only the part that fills the table: running a
// kernel's whole routine here would pump its packets off its own thread.
bool C_FuturesOpenCloseSource::bRunOptionAndFuturesRoutines() {
    // With a finder set, the option kernel is left out and only the store is checked.
    auto* o = !m_fnStore && g_pTARNKernel ? dynamic_cast<N_ApKernel::N_Kernel::C_OptionKernel*>(
                                                g_pTARNKernel->pKernelOf(N_ApKernel::KR_OPTIONS))
                                          : nullptr;
    // Both results are taken before the OR, so a true from the options does not skip the store's
    // check.
    const bool bOptions = o && o->bReloadOpenCloseTable();
    auto* p = pStore();
    const bool bStore = p && p->bCheckOpenCloseTable();
    return bOptions || bStore;
}

namespace {
// Static lifetime, because the setters are handed only the addresses.
C_FuturesOpenCloseSource g_openClose;
N_FormulaData::C_PLOV_STOCK_SERVICE g_service;
}  // namespace

void vInstallCommodityService(bool bInstall) {
    vSetIntlOpenCloseSource(bInstall ? &g_openClose : nullptr);
    vSetCommodityService(bInstall ? &g_service : nullptr);
    N_FormulaData::vInstallRawDataFactory(bInstall);
}
