#include "shell/ShellState.h"

#include "shell/ExitCheck.h"

T_CycleFlags g_tCycle;
T_StartupState g_tStartup;

void vResetShellState() {
    g_tCycle.byRunAnotherCycle = 0;
    g_tCycle.wRestartRequested = 0;
    g_tCycle.byLayoutReload = 0;
    g_bExitAll = false;
    g_bEndRequested = false;
    g_tCycle.byLeaveScreenLoops = 0;
    g_tCycle.byReconnect = 0;
    g_tCycle.byNameTablesMissing = 0;
    g_tCycle.byRestoreAllowed = 1;
    g_tCycle.wSettingsChanged = 0;
    g_tCycle.iRestartedScreens = 0;
    g_tStartup.sProgramName.clear();
    g_tStartup.vSwitches.clear();
    g_tStartup.iShowCommand = 1;
    g_tStartup.iScreenCount = 0;
    g_tStartup.bHaveThreadArrays = false;
    g_tStartup.vThreadIds.clear();
    g_tStartup.bAfterXP = false;
    g_tStartup.bWin64 = false;
    g_tStartup.iProgressRow = 40;
    g_tStartup.byRemoteAssist = 0;
    g_tStartup.sExecutableText = "NOT SPEC";
}
