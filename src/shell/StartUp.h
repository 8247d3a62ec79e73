#pragma once
// The process entry and the start-up sequence: single instance, settings,
// LAN node, helper program, system check, screens, fonts, tray icon,
// titles and the screens' callbacks; then the application cycles and the
// release of what start-up made.
#include <cstdint>
#include <string>
#include <vector>

struct T_EntryArgs {
    std::string sProgramPath;
    std::vector<std::string> vSwitches;
    int iShowCommand = 1;
};

// Exit codes: 0 for a normal end, 1 when start-up failed (a second start
// included), 2 after a fatal error.
constexpr int kExitNormal = 0;
constexpr int kExitStartupFailed = 1;
constexpr int kExitFatal = 2;

int WinMain(const T_EntryArgs& tArgs);
bool bInitApplication(int iShowCommand);
bool bCheckSingleInstance();
void vKillOtherInstances();
void vCheckOSVersion();
void vStartPrintHelper();
void vShowStartupProgress(const std::string& sText);
void vScreenRedrawCallback(int iScreen, uint32_t dwFlags);
// What start-up made, released (the end of WinMain; tests).
void vReleaseStartup();
// The titles start-up gives: screen 0 (and the main window) and the others.
std::string sStartupScreenTitle(int iScreen, int iScreenCount);
