/*
 * Lets screen loops learn by polling that they should leave, and runs background work between
 * their key reads. Screen 0 drives it: its polls test the shutdown time and the download schedule
 * and set shared flags, while other screens react to the exit-all flag alone.
 */
#include "shell/ExitCheck.h"

#include "foundation/BugOut.h"
#include "platform/Clock.h"
#include "shell/ShellServices.h"
#include "shell/SystemConfig.h"

std::atomic<bool> g_bExitAll{false};
std::atomic<bool> g_bEndRequested{false};
std::atomic<bool> g_bAutoTeleDue{false};
std::atomic<bool> g_bDownloadRequested{false};
std::atomic<bool> g_bTeleConverting{false};
std::atomic<bool> g_bAlarmRefresh{false};

namespace {

int iCallingScreen() {
    I_ShellScreens* s = pShellScreens();
    // Without installed screens the answer is 0, so the caller counts as screen 0.
    return s ? s->iCurrentScreenIndex() : 0;
}

}  // namespace

bool bCheckExitRequest() {
    if (iCallingScreen() != 0) return g_bExitAll;
    vCheckAutoShutdown();
    if (!bIsNetClient() && (g_tConfig.bAutoTele || g_tConfig.bAutoTeleSwitch)) {
        I_DownloadSchedule& d = rDownloadSchedule();
        if (d.bScheduleLoaded() && d.bIsDownloadDue()) {
            g_bAutoTeleDue = true;
            return true;
        }
    }
    return g_bAutoTeleDue || g_bExitAll;
}

void vTakeDueDownload() {
    // The schedule entry must be marked as well: while it still reports due, the next poll would
    // set the flag again.
    rDownloadSchedule().vMarkFiredDone();
    g_bAutoTeleDue = false;
}

int iCheckExitState(int iKind) {
    if (iKind == 2) return g_bAutoTeleDue;
    if (iKind == 3) return g_bDownloadRequested;
    return 0;
}

void vCheckAutoShutdown() {
    N_Platform::T_LocalTime t = N_Platform::tGetLocalTime();
    int now = t.iHour * 3600 + t.iMinute * 60 + t.iSecond;
    int at = g_tConfig.iAutoShutdownTime;
    // Both bounds are strict: for 50400 (14:00:00) the flag is set from 14:00:01 to 14:00:29, so a
    // poll must fall within that span.
    if (now > at && now < at + 30) {
        iBugOut(0, "☆★自動關機★☆");
        g_bExitAll = true;
    }
}

void vBackgroundRoutine() {
    if (iCallingScreen() != 0) return;
    I_BackgroundKernels& k = rBackgroundKernels();
    if (k.bAccountsLoaded()) k.vAccountsStep();
    if (g_bAlarmRefresh && !g_bTeleConverting) {
        // Cleared before the refresh, so a request arriving during it is kept for the next step.
        g_bAlarmRefresh = false;
        k.vRefreshAlarmSettings("即時警示重整中...");
    }
    k.vAlarmRoutine();
    k.vRobotRoutine();
}
