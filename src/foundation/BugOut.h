#pragma once
// The debug trace and the day log, the two process-wide text outputs.
//
// iBugOut sends one time-stamped line to the outside trace viewer and drops
// it when none listens. vBugOutLog appends one time-stamped line to the day
// file LOG\YYYYMMDD.LOG.
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

// Marks a trace line in the viewer message.
constexpr unsigned kBugOutMark = 4677;
constexpr size_t kBugOutPrefix = 21;   // "<MM/DD hh:mm:ss.mmm> "
constexpr size_t kBugOutMessage = 209;
constexpr size_t kDayLogPrefix = 15;   // "<hh:mm:ss.mmm> "
constexpr size_t kDayLogMessage = 215;

int iBugOut(unsigned wParam, const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));
int iBugOutV(unsigned wParam, const char* pszFormat, va_list args);
void vBugOutLog(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));
int iFilePrintf(FILE* pFile, const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));

// Builds the trace line exactly as sent (without the NUL).
std::string sFormatBugOutLine(const char* pszFormat, va_list args);

class C_DayLog {
public:
    // sFolder in program form ("LOG\"); the purge runs once here.
    explicit C_DayLog(std::string sFolder = "LOG\\");
    ~C_DayLog();
    C_DayLog(const C_DayLog&) = delete;
    C_DayLog& operator=(const C_DayLog&) = delete;

    // Formats with the clock's time and appends; the whole write runs under
    // the object's lock.
    void vWrite(const char* pszFormat, va_list args);

    bool bOpenToday(const std::string& sTodayName);
    bool bWriteLine(const std::string& sLine);
    void vPurgeOldLogs();

    const std::string& sOpenName() const { return m_sName; }

private:
    std::mutex m_lock;
    FILE* m_pFile = nullptr;
    std::string m_sFolder;
    std::string m_sName;
    std::string m_sPath;
};
