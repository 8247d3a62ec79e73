#pragma once
// The remote service the program installs at start: the server's
// maintenance commands of a transfer session, the signed new-version
// download and the package boxes on the calling screen.
void vInstallSettingsWiring();
