#include "markets/futures/ContractDayRefill.h"

#include "feed/TickReqManger.h"

#include <cstring>

namespace N_ApKernel::N_Kernel {

void vRefillContractDay(const NTick::NKernel::T_OldStockInfoKeysWithNameID& tKey) {
    T_TickReqKey t;
    std::memcpy(t.abyKey, tKey.abyKey, sizeof tKey.abyKey);
    t.byMonth = tKey.byMonth;
    t.byDay = tKey.byDay;
    // The kernel's routine holds its lock here; the steps take it inside the manager's.
    rTickReqManger().vAskLater([t] { rTickReqManger().vReqTickBackFill(t, false); });
}

}  // namespace N_ApKernel::N_Kernel
