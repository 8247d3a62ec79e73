#pragma once
// What the shell needs of subsystems that stand above it or are not here
// yet: the screen manager, the download schedule, the LAN start-up, the
// background kernels and the menus and viewer of the bulletins. Each is a
// narrow interface that its owner installs at start-up; until then a
// stand-in answers and traces once that the real service is missing.
#include <cstdint>
#include <string>
#include <vector>

struct T_ScreenRect {
    int32_t iLeft = 0, iTop = 0, iRight = 0, iBottom = 0;
};

// The screen manager (screens and windows).
class I_ShellScreens {
public:
    virtual ~I_ShellScreens() = default;
    // The calling thread's screen (the first screen when it owns none).
    virtual int iCurrentScreenIndex() = 0;
    // Monitor index of that screen plus 1.
    virtual int iCurrentMonitorNumber() = 0;
    virtual T_ScreenRect tCurrentMonitorRect() = 0;
    // Whether screen 0 runs full screen now.
    virtual bool bFullScreen() = 0;
    // Switches screen 0 between full screen and window and sets its font
    // sizes anew.
    virtual void vActivateScreens(bool bFullScreen) = 0;
    // Clears the focus frames of all screens.
    virtual void vInvalidateAllScreens() = 0;
};

// The automatic history download schedule.
class I_DownloadSchedule {
public:
    virtual ~I_DownloadSchedule() = default;
    // Builds the schedule anew from SYSTEM\AUTOTELE.TIM (or the default
    // times) when the automatic download is on.
    virtual bool bInitDownloadSchedule() = 0;
    virtual bool bScheduleLoaded() = 0;
    virtual bool bIsDownloadDue() = 0;
    // The entry that fired is done for the day (the download screen performed
    // or skipped it).
    virtual void vMarkFiredDone() {}
    // A download the user asked for (main-menu H) counts as the run of every
    // entry whose time has come.
    virtual void vMarkDueEntriesRequested() {}
};

// The LAN start-up's decision about this node.
class I_LanRole {
public:
    virtual ~I_LanRole() = default;
    virtual bool bIsDataServer() = 0;
};

// The kernels screen 0's background step drives.
class I_BackgroundKernels {
public:
    virtual ~I_BackgroundKernels() = default;
    virtual bool bAccountsLoaded() = 0;
    virtual void vAccountsStep() = 0;
    virtual void vRefreshAlarmSettings(const char* pszText) = 0;
    virtual void vAlarmRoutine() = 0;
    virtual void vRobotRoutine() = 0;
};

// Menus, beeps and the text viewer the bulletin viewer shows through.
class I_ShellDialogs {
public:
    virtual ~I_ShellDialogs() = default;
    // Beeps (1000 Hz, 200 ms), then waits about the time keeping the screen
    // presented.
    virtual void vBeepAndWait(uint32_t dwMilliseconds) = 0;
    // The list menu: the chosen index, 65456 when cancelled.
    virtual int iShowListMenu(const std::vector<std::string>& vItems) = 0;
    // Shows a text file over the screen less a small margin.
    virtual void vShowTextFile(const std::string& sPath, const std::string& sTitle) = 0;
};

constexpr int kListMenuCancel = 65456;

// Installs a service (null restores the stand-in). The caller keeps it alive.
void vSetShellScreens(I_ShellScreens* p);
void vSetDownloadSchedule(I_DownloadSchedule* p);
void vSetLanRole(I_LanRole* p);  // null: the role the settings give (stand-alone, client or data server)
void vSetBackgroundKernels(I_BackgroundKernels* p);
void vSetShellDialogs(I_ShellDialogs* p);

// The installed service; null while only the stand-in is there (callers
// fall back to the documented "no screen manager" answers).
I_ShellScreens* pShellScreens();
I_DownloadSchedule& rDownloadSchedule();
I_LanRole& rLanRole();
I_BackgroundKernels& rBackgroundKernels();
I_ShellDialogs& rShellDialogs();

// Traces one line per service that is still a stand-in (run at start).
void vTraceMissingShellServices();
