#pragma once
// The commodity service of the charts and the formula data, and the
// futures kernel's open/close table that its international-finance
// sessions read.

// Installs (or removes) both.
void vInstallCommodityService(bool bInstall);
