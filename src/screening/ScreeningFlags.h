#pragma once
// Process-wide flags of the first-generation screening. The robot's abort
// flag is the alarms' (alarm/AlarmFlags.h): one flag stops both.
#include <atomic>

// Set by the screening robot while one of its engines runs: the search then
// shows no stock names, waits for no key and stops on the abort flag.
extern std::atomic<bool> g_bRobotRunning;
// Set while the smart-selection screen is open (the robot does not start).
extern std::atomic<bool> g_bScreeningScreenOpen;
