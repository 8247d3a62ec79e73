#pragma once
// The lending and day-trade store HIS\OOW\OIBro.DB installed for its
// readers: the chip analysis, the day chart's lending charts and the
// history clean-up.
void vInstallLendingStores();

#include <memory>

namespace N_ApKernel {
class I_ChipLendingStore;
}
class I_OIBroStore;

// The stores the installed openers hand out.
std::unique_ptr<N_ApKernel::I_ChipLendingStore> pOpenChipLendingStore();
std::unique_ptr<I_OIBroStore> pOpenChartLendingStore();
