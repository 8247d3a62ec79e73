#pragma once
// The system figures and waits the history download reads, replaceable so
// that tests give them without a full disk, a small machine or a real wait.
#include <cstdint>
#include <functional>
#include <string>

// Free bytes for the program on the data root's file system.
int64_t llTeleDiskFreeBytes();
// An empty function restores the system's figure.
void vSetTeleDiskFree(std::function<int64_t()> fn);

// Free physical memory in KB, as the memory report gives it.
int32_t iTeleFreeMemoryKB();
// The memory report under a title: the title, the process's and the
// system's memory figures in the trace; returns the free physical KB.
int32_t iTeleMemoryReport(const char* pszTitle);
// The same for an error path: a report that throws is left out.
void vTeleMemoryReportQuiet(const char* pszTitle);
void vSetTeleFreeMemory(std::function<int32_t()> fn);

// The pauses between retries (milliseconds).
void vTeleSleep(uint32_t dwMs);
void vSetTeleSleep(std::function<void(uint32_t)> fn);

// What the download shows: the error and status boxes and the key wait of
// the calling screen. Tests install a recorder.
class I_TeleScreen {
public:
    virtual ~I_TeleScreen() = default;
    // An error box of the given type with no time limit.
    virtual void vErrorBox(int iType, const std::string& sText) = 0;
    virtual void vStatusBox(const std::string& sText) = 0;
    virtual void vClearStatusBox() = 0;
    virtual int iWaitKey() = 0;
};
I_TeleScreen& rTeleScreen();
// Null restores the screen's own boxes. The caller keeps it alive.
void vSetTeleScreen(I_TeleScreen* p);
