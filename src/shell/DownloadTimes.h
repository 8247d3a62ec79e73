#pragma once
// SYSTEM\AUTOTELE.TIM: the four times of day of the automatic history
// download, one "hh:mm:00" line each. The schedule itself is process-wide;
// the download subsystem reads the file and tests when a time is due.
#include <cstdint>
#include <string>

constexpr int kDownloadTimeCount = 4;
// A slot at 99:00 never comes due.
constexpr int32_t kNeverDue = 356400;

// The schedule: seconds since midnight.
extern int32_t g_aiDownloadTimes[kDownloadTimeCount];
// The shutdown time of the file's '*' line (its slot holds kNeverDue), -1
// when it had none: the first never-due slot is written back as that line,
// "hh:mm:00*", so that the next start reads the shutdown time again.
extern int32_t g_iShutdownLineTime;

// One line of the file: hours and minutes, the seconds written as 00.
std::string sDownloadTimeLine(int32_t iSeconds);
// Sorts the schedule ascending in place, then writes the file.
void vWriteDownloadTimes();
// Writes the times in the order held (after reading the file or a change
// on the settings screen).
void vWriteAutoDownloadTimes();
// The same, answering false when the file could not be written.
bool bWriteAutoDownloadTimes();
