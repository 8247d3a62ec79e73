#include "app/DownloadWiring.h"

#include "download/AutoTeleSchedule.h"
#include "shell/ShellServices.h"

void vInstallDownloadWiring() {
    // The automatic download times, built whenever CONFIG.DAT is read and
    // at every construction of the cycle.
    static C_AutoTeleSchedule s_tSchedule;
    vSetDownloadSchedule(&s_tSchedule);
}
