#pragma once
// Process-wide state of start-up and the application cycle. The flags are
// bytes and words that screens of every subsystem read and write without a
// lock, as the cycle expects (the exit-all flag is g_bExitAll of the exit test); they are atomics here so that the threads see
// each other's writes.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

constexpr const char* kMainClassName = "==== TARN Main Class =====";
constexpr int kTrayIconResource = 108;
constexpr uint32_t kTrayTimerId = 7;
constexpr uint32_t kTrayTimerPeriod = 2000;
constexpr uint32_t kMsgCloseApplication = 1524;
constexpr uint16_t VK_REDRAW_KIV = 65385;
constexpr uint32_t kRedrawFlag = 0x100000;

constexpr int iBuildYear() { return 2024; }
constexpr int iBuildMonth() { return 12; }
constexpr int iBuildDay() { return 4; }

struct T_CycleFlags {
    std::atomic<uint8_t> byRunAnotherCycle{0};
    std::atomic<uint16_t> wRestartRequested{0};
    std::atomic<uint8_t> byLayoutReload{0};
    std::atomic<uint8_t> byLeaveScreenLoops{0};
    std::atomic<uint8_t> byReconnect{0};
    std::atomic<uint8_t> byNameTablesMissing{0};
    std::atomic<uint8_t> byRestoreAllowed{1};
    std::atomic<uint16_t> wSettingsChanged{0};
    std::atomic<int> iRestartedScreens{0};
};
extern T_CycleFlags g_tCycle;

struct T_StartupState {
    std::string sProgramName;  // last component of the program path
    std::string sDisplayName = "twquote";
    std::vector<std::string> vSwitches;  // command-line switches after the name
    int iShowCommand = 1;
    int iScreenCount = 0;
    bool bHaveThreadArrays = false;
    std::vector<int> vThreadIds;
    int64_t llCounterFrequency = 0;
    int64_t llCounterStart = 0;
    bool bAfterXP = false;
    bool bWin64 = false;
    int iProgressRow = 40;
    std::atomic<uint8_t> byRemoteAssist{0};
    std::string sExecutableText = "NOT SPEC";
    int aSettingsFields[2] = {0, 0};
};
extern T_StartupState g_tStartup;

// Restores the state of a fresh process (tests).
void vResetShellState();
