/*
 * Formats printf-style arguments into one bounded, time-stamped line and hands it to the trace
 * viewer or to the log file of the current day. Both routes share the same formatter and differ in
 * prefix and length limit. A day log purges old files when constructed; each write then formats,
 * takes the lock, switches files if the day has changed, and appends. The log reports its own
 * trouble through the trace, which never comes back to the log or its lock.
 */
#include "foundation/BugOut.h"

#include "foundation/FolderUtil.h"
#include "foundation/SharePtr.h"
#include "foundation/Singleton.h"
#include "platform/Big5.h"
#include "platform/Clock.h"
#include "platform/TraceSink.h"
#include "platform/WinPath.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <vector>

namespace {

// printf into a string, cut at uMax bytes without splitting a Big5 character.
std::string sFormatCut(const char* pszFormat, va_list args, size_t uMax) {
    char buf[1024];
    va_list copy;
    // Formatting consumes a va_list, so it works on a copy and the caller's list stays as it was.
    va_copy(copy, args);
    int n = std::vsnprintf(buf, sizeof buf, pszFormat, copy);
    va_end(copy);
    if (n < 0) return std::string();
    // vsnprintf returns the length the full text would need, not what it stored: for 3000 wanted
    // bytes buf holds 1023, and the min keeps the copy inside it.
    std::string s(buf, std::min<size_t>(static_cast<size_t>(n), sizeof buf - 1));
    if (s.size() > uMax) s.resize(uMax);
    return s;
}

}  // namespace

std::string sFormatBugOutLine(const char* pszFormat, va_list args) {
    auto t = N_Platform::tGetLocalTime();
    char prefix[40];
    // The remainders hold each field to its width, so the prefix stays at 21 bytes and the line at
    // no more than 21 + 209 = 230.
    std::snprintf(prefix, sizeof prefix, "<%02d/%02d %02d:%02d:%02d.%03d> ", t.iMonth % 100, t.iDay % 100,
                  t.iHour % 100, t.iMinute % 100, t.iSecond % 100, t.iMillisecond % 1000);
    return std::string(prefix) + sFormatCut(pszFormat, args, kBugOutMessage);
}

int iBugOutV(unsigned wParam, const char* pszFormat, va_list args) {
    // No viewer: nothing is formatted.
    if (!N_Platform::bTraceViewerPresent()) return 0;
    std::string line = sFormatBugOutLine(pszFormat, args);
    return N_Platform::iSendTrace(wParam, kBugOutMark, line.c_str(), static_cast<uint32_t>(line.size() + 1));
}

int iBugOut(unsigned wParam, const char* pszFormat, ...) {
    va_list args;
    va_start(args, pszFormat);
    int r = iBugOutV(wParam, pszFormat, args);
    va_end(args);
    return r;
}

int iFilePrintf(FILE* pFile, const char* pszFormat, ...) {
    if (!pFile) return -1;
    va_list args;
    va_start(args, pszFormat);
    int r = std::vfprintf(pFile, pszFormat, args);
    va_end(args);
    return r;
}

void N_System::N_Memory::vTraceBadAlloc(const char* pszFile, int iLine) {
    iBugOut(0, "Exception bad_alloc %s %d", pszFile, iLine);
}

C_DayLog::C_DayLog(std::string sFolder) : m_sFolder(std::move(sFolder)) { vPurgeOldLogs(); }

C_DayLog::~C_DayLog() {
    if (m_pFile) {
        std::fflush(m_pFile);
        std::fclose(m_pFile);
    }
}

void C_DayLog::vPurgeOldLogs() {
    const int64_t llToday = N_Platform::llGetUnixTime() / 86400;
    std::string folder = N_Platform::sNativePath(m_sFolder);
    DIR* d = ::opendir(folder.c_str());
    if (!d) return;
    std::vector<std::string> due;
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name.empty() || name == "." || name == "..") continue;
        if (name.size() < 4 || !N_Platform::bBig5EqualNoCase(name.substr(name.size() - 4), ".LOG")) continue;
        struct stat st;
        std::string path = folder + "/" + name;
        if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        // Whole UTC days are compared, not hours: a file last changed on day 100 stays through day
        // 130 and is due from day 131.
        int64_t llDay = static_cast<int64_t>(st.st_mtime) / 86400;
        if (llToday - llDay > 30) due.push_back(path);
    }
    ::closedir(d);
    // Removal waits until the directory is closed, since deleting entries during readdir leaves
    // open what it returns next.
    for (const auto& path : due) {
        if (std::remove(path.c_str()) != 0) N_Platform::vSleep(50);
        iBugOut(0, "[BUGLOG]刪除過舊的LOG檔[%s]", path.c_str());
    }
}

// Takes no lock itself; vWrite calls it with m_lock held. After a failed open m_pFile is null, so
// the next call tries again even under the same name.
bool C_DayLog::bOpenToday(const std::string& sTodayName) {
    if (m_pFile && m_sName == sTodayName) return true;
    if (m_pFile) {
        std::fflush(m_pFile);
        std::fclose(m_pFile);
        m_pFile = nullptr;
    }
    if (!N_Platform::bPathExists(m_sFolder)) bMakeDirectoryTree(m_sFolder);
    m_sName = sTodayName;
    // Joined without a separator, so the folder must end in one.
    m_sPath = m_sFolder + m_sName;
    m_pFile = N_Platform::pOpenFile(m_sPath, "ab");
    return m_pFile != nullptr;
}

bool C_DayLog::bWriteLine(const std::string& sLine) {
    if (!m_pFile) {
        iBugOut(0, "[BUGLOG]檔案不合法[%s]", m_sPath.c_str());
        return false;
    }
    std::fseek(m_pFile, 0, SEEK_END);
    if (std::fwrite(sLine.data(), 1, sLine.size(), m_pFile) != sLine.size())
        iBugOut(0, "[BUGLOG]檔案寫入有誤[%s][%d]", "Common\\BUGOUT\\BUGOUT", 203);
    // The file was a text-mode file: lines end in CR LF on disk.
    std::fwrite("\r\n", 1, 2, m_pFile);
    // Flushed per line, so lines already written survive a crash of the process.
    std::fflush(m_pFile);
    return true;
}

void C_DayLog::vWrite(const char* pszFormat, va_list args) {
    auto t = N_Platform::tGetLocalTime();
    char name[32], prefix[32];
    // File name and stamp come from one clock reading, so a line that waits for the lock past
    // midnight still goes to its own day's file.
    std::snprintf(name, sizeof name, "%04d%02d%02d.LOG", t.iYear % 10000, t.iMonth % 100, t.iDay % 100);
    std::snprintf(prefix, sizeof prefix, "<%02d:%02d:%02d.%03d> ", t.iHour % 100, t.iMinute % 100,
                  t.iSecond % 100, t.iMillisecond % 1000);
    std::string line = std::string(prefix) + sFormatCut(pszFormat, args, kDayLogMessage);
    std::lock_guard<std::mutex> lock(m_lock);
    // The result can be ignored: a failed open leaves m_pFile null, which bWriteLine checks and
    // reports.
    bOpenToday(name);
    bWriteLine(line);
}

void vBugOutLog(const char* pszFormat, ...) {
    va_list args;
    va_start(args, pszFormat);
    N_System::N_Memory::C_Singleton<C_DayLog>::rInstance().vWrite(pszFormat, args);
    va_end(args);
}
