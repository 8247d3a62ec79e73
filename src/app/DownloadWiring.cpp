#include "app/DownloadWiring.h"

#include "download/AutoTeleSchedule.h"
#include "download/TeleServices.h"
#include "download/TeleTransfer.h"
#include "shell/ShellServices.h"

void vInstallDownloadWiring() {
    // The automatic download times, built whenever CONFIG.DAT is read and
    // at every construction of the cycle.
    static C_AutoTeleSchedule s_tSchedule;
    vSetDownloadSchedule(&s_tSchedule);
    // The server's file transfer of the download runs.
    static C_TeleTransfer s_tTransfer;
    vSetTeleTransfer(&s_tTransfer);
}
