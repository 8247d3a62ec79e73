#include "app/SettingsWiring.h"

#include "download/TeleServices.h"
#include "foundation/Packages.h"
#include "settings/NewVersionDownload.h"
#include "settings/PackageScreen.h"
#include "settings/RemoteCommands.h"

void vInstallSettingsWiring() {
    // Every word of a transfer session that the download does not read.
    static C_RemoteCommands s_tCommands;
    vSetTeleCommands(&s_tCommands);
    // "電傳換版" of the download screen.
    static C_NewVersionDownload s_tNewVersion;
    vSetNewVersionDownload(&s_tNewVersion);
    vSetPackageUi(&rPackageScreenUi());
}
