/*
 * Keeps a history folder's day index in step with its day files, turns a chosen index line back
 * into a file path, and writes the own-stock list as text. The index writer and the line parser
 * must agree on the format: a day goes out as YYYY/MM/DD and comes back with its slashes removed.
 * The index is rebuilt from the folder's listing each time, and old day files are deleted under
 * the same lock. The pop-up manager pointer is separate state without a lock.
 */
#include "alarm/PopHistory.h"

#include "alarm/MarkupTable.h"
#include "alarm/PopupAlarmManager.h"
#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/LittleEndian.h"
#include "foundation/WholeFile.h"
#include "platform/WinPath.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace N_Alarm {

namespace {

// Not owned: the setter only replaces the pointer, so whoever installs a manager must set null
// before destroying it.
I_PopupAlarmManager* g_pPopupAlarmManager = nullptr;

// A day number of the form YYYYMMDD.
bool bPopDayNumber(int32_t i) { return i >= 10000101 && i <= 99991231; }

}  // namespace

I_PopupAlarmManager* pPopupAlarmManager() { return g_pPopupAlarmManager; }
void vSetPopupAlarmManager(I_PopupAlarmManager* p) { g_pPopupAlarmManager = p; }

std::string sPopHistoryFolder(int32_t iKind) {
    return iKind == 0 ? std::string("POPUPHIS\\") : sSystemFile("POPUPHIS\\POP2HIS\\");
}

bool bWriteHistoryIndex(const std::string& sFolder) {
    const std::string sPath = N_Platform::sNativePath(sFolder + kszHistoryIndexFile);
    // Opened without O_TRUNC: truncating before the lock is held would wipe text that another
    // writer is still writing.
    const int fd = ::open(sPath.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        iBugOut(0, "[RT_POP2] %s could not be created", sPath.c_str());
        return false;
    }
    // One advisory lock for every writer of the index; truncated under it.
    ::flock(fd, LOCK_EX);
    bool bOk = ::ftruncate(fd, 0) == 0;
    std::vector<int32_t> vDays;
    iListPopFiles(vDays, sFolder + "*.POP");
    std::string sText;
    int n = 0;
    for (int32_t i : vDays) {
        if (!bPopDayNumber(i)) continue;
        // n counts valid days only and the first three are kept, so iListPopFiles must list the
        // newest first. With 20240105, 20240104, 20240103 and 20240102, the last one loses its
        // file.
        if (n++ < kKeptHistoryDays) {
            const std::string s = std::to_string(i);
            sText += s.substr(0, 4) + "/" + s.substr(4, 2) + "/" + s.substr(6, 2) + "\n";
        } else {
            std::error_code ec;
            const std::string sDay = N_Platform::sNativePath(sFolder + std::to_string(i) + ".POP");
            if (!std::filesystem::is_symlink(sDay, ec) && std::filesystem::is_regular_file(sDay, ec))
                std::filesystem::remove(sDay, ec);
        }
    }
    sText += kszAllDaysLine;
    for (size_t u = 0; bOk && u < sText.size();) {
        const ssize_t w = ::write(fd, sText.data() + u, sText.size() - u);
        if (w <= 0) bOk = false;
        else u += static_cast<size_t>(w);
    }
    ::flock(fd, LOCK_UN);
    ::close(fd);
    if (!bOk) iBugOut(0, "[RT_POP2] %s could not be written", sPath.c_str());
    return bOk;
}

std::string sDayFileOfIndexLine(const std::string& sFolder, const std::string& sLine, bool& bAllDays) {
    std::string s;
    // A line "2024/03/15" with its line end becomes 20240315, ready for the digit check and the
    // file name.
    for (char c : sLine)
        if (c != '/' && c != '\r' && c != '\n') s.push_back(c);
    bAllDays = s == kszAllDaysLine;
    if (bAllDays) return {};
    // The line comes from a file: only a day number names a file.
    if (s.size() != 8 || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        iBugOut(0, "[RT_POP2] the day index line [%s] names no day", sLine.c_str());
        return {};
    }
    return sFolder + s + ".POP";
}

bool bWriteUserPop2Text(const std::string& sDatPath, const std::string& sTxtPath, const PFN_OwnStockText& fnText,
                        const std::function<void(const std::string&)>& fnError) {
    std::string sList;
    // The list is read before the text file is opened, because opening truncates it: an unreadable
    // list leaves an earlier text as it was.
    if (eReadWholeFile(sDatPath, sList) != E_FileRead::kRead) return false;
    std::ofstream out(N_Platform::sNativePath(sTxtPath), std::ios::binary | std::ios::trunc);
    if (!out) {
        if (fnError) fnError("無法建立檔案!!!");
        return false;
    }
    out << "<TITLE><F=10>股名,<F=10>代號,<F=10>股名,<F=10>代號,<F=10>股名,<F=10>代號,<F=10>股名,<F=10>代號\r\n";
    if (sList.size() % 4 != 0) {
        iBugOut(0, "[RT_POP2] %s: %zu bytes, not whole records", sDatPath.c_str(), sList.size());
        return false;
    }
    struct T_OwnStock {
        std::string sName, sCode;
    };
    std::vector<T_OwnStock> v;
    for (size_t u = 0; u + 4 <= sList.size(); u += 4) {
        T_OwnStock t;
        const uint16_t wKind = N_LittleEndian::u16(sList.data(), static_cast<std::ptrdiff_t>(u));
        const uint16_t wCode = N_LittleEndian::u16(sList.data(), static_cast<std::ptrdiff_t>(u + 2));
        // A stock the callback does not know is still listed, with its code word in decimal as the
        // code.
        if (!fnText || !fnText(wKind, wCode, t.sName, t.sCode)) t.sCode = std::to_string(wCode);
        v.push_back(std::move(t));
    }
    // Codes compare as text, so "1101" comes before "9"; equal codes keep the order of the list.
    std::stable_sort(v.begin(), v.end(), [](const T_OwnStock& a, const T_OwnStock& b) { return a.sCode < b.sCode; });
    for (size_t i = 0; i < v.size(); ++i)
        out << "<f=14>" << v[i].sName << ",<f=15>" << v[i].sCode << (i % 4 == 3 ? "\r\n" : ",");
    // Five stocks leave one on the last line, so i runs from 1 to 3 and adds three empty pairs.
    for (size_t i = v.size() % 4 == 0 ? 0 : v.size() % 4; i < 4; ++i) out << " , ,";
    out << "\r\n";
    return static_cast<bool>(out);
}

}  // namespace N_Alarm
