#include "foundation/WholeFile.h"

#include "foundation/BugOut.h"
#include "foundation/DamagedFile.h"
#include "platform/WinPath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <sstream>

namespace {

std::mutex g_unreadLock;
// The files found there but unreadable by their last read, with how.
std::map<std::string, E_FileRead> g_mapUnread;
// Those the user was told of on a screen (sUnreadFileMessageOnce).
std::set<std::string> g_setSaid;

// True when the file was not found so by its last read (a reader that reads
// it again and again traces it once, not at every read).
bool bMarkUnread(const std::string& sNative, E_FileRead e) {
    std::lock_guard<std::mutex> hold(g_unreadLock);
    if (!bThereButUnread(e)) {
        if (!g_mapUnread.empty()) g_mapUnread.erase(sNative);
        return false;
    }
    const auto it = g_mapUnread.find(sNative);
    if (it != g_mapUnread.end() && it->second == e) return false;
    g_mapUnread[sNative] = e;
    return true;
}

const char* pszWhy(E_FileRead e, int iErr) {
    if (e == E_FileRead::kNotRegular) return "不是檔案(資料夾)";
    return iErr == EACCES || iErr == EPERM ? "沒有讀取權限" : "讀取錯誤";
}

E_FileRead eTraced(const std::string& sNative, E_FileRead e, int iErr) {
    if (bMarkUnread(sNative, e)) iBugOut(0, "檔案[%s]%s, 不讀也不寫入", sNative.c_str(), pszWhy(e, iErr));
    return e;
}

}  // namespace

namespace {

// pKnown, when given, is the path's own status (no link in its place), as
// its look-up found it: it answers for the stat.
E_FileRead eReadWholeStat(const std::string& sNative, std::string& sBytes, const struct stat* pKnown) {
    sBytes.clear();
    struct stat st;
    if (pKnown)
        st = *pKnown;
    else if (::stat(sNative.c_str(), &st) != 0) {
        const int iErr = errno;
        if (iErr == ENOENT || iErr == ENOTDIR) {
            bMarkUnread(sNative, E_FileRead::kRead);
            return E_FileRead::kMissing;
        }
        return eTraced(sNative, E_FileRead::kNotReadable, iErr);
    }
    if (!S_ISREG(st.st_mode)) return eTraced(sNative, E_FileRead::kNotRegular, 0);
    const int fd = ::open(sNative.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return eTraced(sNative, E_FileRead::kNotReadable, errno);
    // The size is a hint only: the file may grow or shrink while read.
    if (st.st_size > 0) sBytes.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) {
            sBytes.append(buf, static_cast<size_t>(n));
            continue;
        }
        if (n == 0) break;
        if (errno == EINTR) continue;
        const int iErr = errno;
        ::close(fd);
        sBytes.clear();
        return eTraced(sNative, E_FileRead::kNotReadable, iErr);
    }
    ::close(fd);
    bMarkUnread(sNative, E_FileRead::kRead);
    return E_FileRead::kRead;
}

}  // namespace

E_FileRead eReadWholeNative(const std::string& sNative, std::string& sBytes) {
    return eReadWholeStat(sNative, sBytes, nullptr);
}

bool bUnreadThisRun(const std::string& sNative) {
    std::lock_guard<std::mutex> hold(g_unreadLock);
    return !g_mapUnread.empty() && g_mapUnread.count(sNative) != 0;
}

E_FileRead eReadWholeFile(const std::string& sPath, std::string& sBytes) {
    if (sPath.empty()) {
        sBytes.clear();
        return E_FileRead::kMissing;
    }
    struct stat st;
    const std::string sNative = N_Platform::sNativePath(sPath, st);
    return eReadWholeStat(sNative, sBytes, st.st_mode != 0 && !S_ISLNK(st.st_mode) ? &st : nullptr);
}

std::string sUnreadFileMessage(const std::string& sPath, E_FileRead e) {
    return sDamagedFileName(sPath) + (e == E_FileRead::kNotRegular ? " 不是檔案" : " 無法讀取") + ", 不寫入";
}

std::string sUnreadFileMessageOnce(const std::string& sPath) {
    if (sPath.empty()) return "";
    const std::string sNative = N_Platform::sNativePath(sPath);
    E_FileRead e;
    {
        std::lock_guard<std::mutex> hold(g_unreadLock);
        const auto it = g_mapUnread.find(sNative);
        if (it == g_mapUnread.end() || !g_setSaid.insert(sNative).second) return "";
        e = it->second;
    }
    return sUnreadFileMessage(sPath, e);
}

namespace {
std::atomic<PFN_UnreadFileTeller> g_pfnUnreadTeller{nullptr};
}  // namespace

void vSetUnreadFileTeller(PFN_UnreadFileTeller pfn) { g_pfnUnreadTeller.store(pfn); }

void vTellRefusedUnreadSave(const std::string& sPath) {
    if (PFN_UnreadFileTeller pfn = g_pfnUnreadTeller.load()) pfn(sPath);
}

bool bOpenWholeNative(const std::string& sNative, std::istringstream& in, E_FileRead* pRead) {
    std::string sBytes;
    const E_FileRead e = eReadWholeNative(sNative, sBytes);
    if (pRead) *pRead = e;
    in.str(std::move(sBytes));
    in.clear();
    if (e != E_FileRead::kRead) in.setstate(std::ios::failbit);
    return e == E_FileRead::kRead;
}
