#pragma once
// The day of a futures contract, option series or spread whose day file was
// found damaged and set aside, asked for again as a tick screen of it asks:
// its nine key bytes and its trade day, which the back-fill manager's
// contract, option or spread steps take up.
#include "tickfile/TickKeys.h"

namespace N_ApKernel::N_Kernel {

void vRefillContractDay(const NTick::NKernel::T_OldStockInfoKeysWithNameID& tKey);

// The manager's damaged-day refill on that back-fill.
template <typename Manager>
void vRefillContractDays(Manager& rManager) {
    rManager.vSetDayRefill(vRefillContractDay);
}

}  // namespace N_ApKernel::N_Kernel
