#pragma once
// The per-screen loop every screen thread runs, and the dispatcher that
// hands screen codes 111-550 to their owners.
#include "shell/ScreenCodes.h"
#include "shell/ScreenEntries.h"
#include "shell/ShellState.h"

#include <atomic>
#include <cstdint>

// Flags of the screen loops beyond the cycle's (g_tCycle, ShellState.h),
// read and written by every screen without a lock.
struct T_ScreenLoopFlags {
    std::atomic<bool> bNewDownloadRequested{false};  // by the server
    std::atomic<int> iPendingDownload{0};            // 115 while a download is pending
    std::atomic<bool> bNameChange{false};
    std::atomic<bool> bBackupAddress{false};
    std::atomic<bool> bTypedAddress{false};
};
extern T_ScreenLoopFlags g_tLoopFlags;
// Restores the flags of a fresh process (tests).
void vResetScreenLoopFlags();

// A screen of codes 111-550 whose owner is registered (false: its "not open" box).
bool bHasScreenOwner(int iCode);

// The entry of a screen thread: runs the screen's loop until the program,
// a restart or the screens say it ends. 0 normal end, -1 the navigator could
// not be made, 1 an exception ended it.
int iScreenLoop();

void vDispatchScreen(T_Shuttle& nav);
// The code of the screen on top of a screen thread: the one a C_ScreenOnTop
// names while a screen runs over another, else the one it runs (101 between
// screens).
int iRunningScreenCode(int iScreenIndex);
// While it lives, the calling screen thread shows the screen iCode over the
// one it runs (a screen opened from another without leaving it).
class C_ScreenOnTop {
public:
    explicit C_ScreenOnTop(int iCode);
    ~C_ScreenOnTop();
    C_ScreenOnTop(const C_ScreenOnTop&) = delete;
    C_ScreenOnTop& operator=(const C_ScreenOnTop&) = delete;

private:
    int m_iIndex;
    int m_iBefore;
};
bool bMainMenu(T_Shuttle& nav);
bool bCheckRelogin(T_Shuttle& nav);
int iSystemCommandScreen(T_Shuttle& nav);
// The launchers of the code ranges: each runs the screen of the code in the
// navigator and leaves the next code there.
void vLaunchScreens121To140(T_Shuttle& nav);
void vLaunchScreens141To170(T_Shuttle& nav);
void vLaunchScreens211To230(T_Shuttle& nav);
void vLaunchScreens271To300(T_Shuttle& nav);
void vLaunchScreens321To350(T_Shuttle& nav);
void vLaunchScreens371To390(T_Shuttle& nav);
void vLaunchScreens421To430(T_Shuttle& nav);
void vLaunchScreens431To440(T_Shuttle& nav);
void vLaunchScreens441To450(T_Shuttle& nav);
void vLaunchScreens461To470(T_Shuttle& nav);
void vLaunchScreens471To474(T_Shuttle& nav);
void vLaunchScreens476To479(T_Shuttle& nav);
void vLaunchScreens491To500(T_Shuttle& nav);
void vLaunchScreens501To520(T_Shuttle& nav);
void vLaunchScreens541To550(T_Shuttle& nav);
void vRestartKernelLink();
// The owner a code of 111-550 goes to (an entry name; "" for those that go
// to 101). Launchers name the entries of their own ranges.
const char* pszDispatchOwner(int iCode);

