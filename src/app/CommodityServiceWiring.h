#pragma once
// The commodity service of the charts and the formula data, and the
// futures kernel's open/close table that its international-finance
// sessions read.
#include "decode/IntlTradingSessions.h"

#include <functional>

namespace N_ApKernel::N_Kernel {
class C_RouteIndexKernel;
}

// The futures store's open/close table, copied under the store's lock: the
// lookups run on screen threads while code 323 changes it on the manager's.
class C_FuturesOpenCloseSource : public I_IntlOpenCloseSource {
public:
    using T_StoreFinder = std::function<N_ApKernel::N_Kernel::C_RouteIndexKernel*()>;
    // fnStore empty: the program's kernel manager's store.
    explicit C_FuturesOpenCloseSource(T_StoreFinder fnStore = {});
    bool bCopyTable(L_FutOpenCloseTable& rOut) override;
    bool bRunOptionAndFuturesRoutines() override;

private:
    N_ApKernel::N_Kernel::C_RouteIndexKernel* pStore() const;
    T_StoreFinder m_fnStore;
};

// Installs (or removes) both, and the formula platform's raw-data interface.
void vInstallCommodityService(bool bInstall);
