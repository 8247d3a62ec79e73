#pragma once
// The lending and day-trade store HIS\OOW\OIBro.DB installed for its
// readers: the chip analysis, the day chart's lending charts and the
// history clean-up.
void vInstallLendingStores();
