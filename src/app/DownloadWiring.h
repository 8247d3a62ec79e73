#pragma once
// The history download's services the program installs at start.
class I_HlyReader;

void vInstallDownloadWiring();
// The institutional kind's converters (InstitutionalDownloadWiring.cpp).
void vInstallInstitutionalDownload();
// The new-high and new-low chart's reader over the long/short line store
// HIS\HLY.set, the one vInstallDownloadWiring attaches.
I_HlyReader& rHlyStoreReader();
