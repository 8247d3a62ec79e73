#pragma once
// The history download's services the program installs at start.
void vInstallDownloadWiring();
