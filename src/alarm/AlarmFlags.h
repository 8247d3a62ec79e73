#pragma once
// Process-wide alarm flags shared with the folders above the alarms.
#include <atomic>

namespace N_Alarm {

// The screening robot's abort: set when the user confirms "中斷執行" on the
// robot's screen during a run, cleared when the run ends. The test of one
// condition stops and returns no rows while it is set.
extern std::atomic<bool> g_bRobotAbort;

}  // namespace N_Alarm
