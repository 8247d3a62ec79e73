/*
 * Renders the in-memory schedule as text and replaces AUTOTELE.TIM in one write. Sorting is a
 * separate entry point that ends in the same writer, so the array keeps its new order even when
 * the write fails.
 */
#include "shell/DownloadTimes.h"

#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/FolderUtil.h"

#include <cstdio>
#include <utility>

int32_t g_aiDownloadTimes[kDownloadTimeCount] = {kNeverDue, kNeverDue, kNeverDue, kNeverDue};
int32_t g_iShutdownLineTime = -1;

// For example, 30600 gives "08:30:00", and kNeverDue (356400) gives "99:00:00".
std::string sDownloadTimeLine(int32_t iSeconds) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02d:%02d:00\r\n", iSeconds / 3600, (iSeconds / 60) % 60);
    return buf;
}

bool bWriteAutoDownloadTimes() {
    std::string text;
    bool bShutdownLine = g_iShutdownLineTime >= 0 && g_iShutdownLineTime < 86400;
    for (int32_t t : g_aiDownloadTimes) {
        // The first never-due slot carries the shutdown time; with no such slot, the file gets no
        // '*' line.
        std::string sLine = sDownloadTimeLine(bShutdownLine && t == kNeverDue ? g_iShutdownLineTime : t);
        if (bShutdownLine && t == kNeverDue) {
            // Two back from the end is just before "\r\n", giving "13:45:00*\r\n" for 49500.
            sLine.insert(sLine.size() - 2, "*");
            bShutdownLine = false;
        }
        text += sLine;
    }
    // Written whole, so a reader never meets half a file; a file that cannot
    // be written leaves the schedule in memory as it is.
    std::string path = sSystemFile("AUTOTELE.TIM");
    if (bWriteFileAtomic(path, text)) return true;
    iBugOut(0, "[AUTOTELE] 無法寫入[%s]", path.c_str());
    return false;
}

void vWriteAutoDownloadTimes() { bWriteAutoDownloadTimes(); }

// Never-due slots sort behind real times of day, so a '*' line follows them.
void vWriteDownloadTimes() {
    bool bSwapped = true;
    while (bSwapped) {
        bSwapped = false;
        for (int i = 0; i + 1 < kDownloadTimeCount; ++i)
            if (g_aiDownloadTimes[i] > g_aiDownloadTimes[i + 1]) {
                std::swap(g_aiDownloadTimes[i], g_aiDownloadTimes[i + 1]);
                bSwapped = true;
            }
    }
    vWriteAutoDownloadTimes();
}
