#include "platform/FolderNames.h"

#include "platform/Big5.h"

#include <dirent.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace N_Platform {
namespace {

constexpr size_t kMaxKeptFolders = 256;
constexpr uint32_t kFolderNotices = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF |
                                    IN_MOVE_SELF | IN_ONLYDIR;

// One kept folder: its identity and its entries by their upper-case form,
// each with the names of that form in the folder's listing order.
struct T_KeptFolder {
    dev_t dev = 0;
    ino_t ino = 0;
    uint64_t llUsed = 0;
    std::unordered_map<std::string, std::vector<std::string>> mNames;
};

struct T_FolderNames {
    std::mutex lock;
    int fd = -2;  // -2 not opened yet, -1 no change notices
    pid_t pidOwner = 0;
    uint64_t llClock = 0;
    long long llReads = 0;
    std::unordered_map<int, T_KeptFolder> mByWatch;
    std::map<std::pair<dev_t, ino_t>, int> mWatchOf;
};

T_FolderNames& rFolderNames() {
    // Never destroyed: what is destroyed at the program's end (the INI
    // keeper saving its changed files) still resolves paths.
    static T_FolderNames& s = *new T_FolderNames;
    return s;
}

bool bScan(const std::string& sFolder, const std::string& sName, std::string& sFound) {
    DIR* d = ::opendir(sFolder.empty() ? "/" : sFolder.c_str());
    if (!d) return false;
    bool ok = false;
    while (dirent* e = ::readdir(d)) {
        if (bBig5EqualNoCase(e->d_name, sName)) {
            sFound = e->d_name;
            ok = true;
            // An exact match wins over a case-folded one.
            if (sFound == sName) break;
        }
    }
    ::closedir(d);
    return ok;
}

// True when this process may use the notices (a forked child shares the
// parent's queue and must not take its notices away).
bool bNotices(T_FolderNames& s) {
    if (s.fd == -2) {
        s.fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        s.pidOwner = ::getpid();
    }
    return s.fd >= 0 && s.pidOwner == ::getpid();
}

void vForget(T_FolderNames& s, int wd, bool bRemoveWatch) {
    auto it = s.mByWatch.find(wd);
    if (it == s.mByWatch.end()) return;
    s.mWatchOf.erase({it->second.dev, it->second.ino});
    s.mByWatch.erase(it);
    if (bRemoveWatch) ::inotify_rm_watch(s.fd, wd);
}

void vForgetAll(T_FolderNames& s) {
    while (!s.mByWatch.empty()) vForget(s, s.mByWatch.begin()->first, true);
}

// Applies one notice to its folder. Where a second spelling of a name lands
// in the listing is not known, nor whether removing one of several keeps the
// others' order: such folders are read again on their next lookup.
void vApply(T_FolderNames& s, const inotify_event& e) {
    if (e.mask & IN_Q_OVERFLOW) {
        vForgetAll(s);
        return;
    }
    auto it = s.mByWatch.find(e.wd);
    if (it == s.mByWatch.end()) return;
    if (e.mask & IN_IGNORED) {
        vForget(s, e.wd, false);
        return;
    }
    if (e.mask & (IN_DELETE_SELF | IN_MOVE_SELF)) {
        vForget(s, e.wd, true);
        return;
    }
    if (e.len == 0) return;
    const std::string sName(e.name);
    const std::string sKey = sBig5Upper(sName);
    std::vector<std::string>& v = it->second.mNames[sKey];
    if (e.mask & (IN_CREATE | IN_MOVED_TO)) {
        if (v.empty()) v.push_back(sName);
        else vForget(s, e.wd, true);
    } else if (e.mask & (IN_DELETE | IN_MOVED_FROM)) {
        if (v.size() == 1 && v.front() == sName) it->second.mNames.erase(sKey);
        else vForget(s, e.wd, true);
    }
}

void vDrain(T_FolderNames& s) {
    alignas(inotify_event) char ab[16384];
    for (;;) {
        const ssize_t n = ::read(s.fd, ab, sizeof ab);
        if (n <= 0) return;
        for (ssize_t i = 0; i + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
            const auto* p = reinterpret_cast<const inotify_event*>(ab + i);
            vApply(s, *p);
            i += static_cast<ssize_t>(sizeof(inotify_event) + p->len);
        }
    }
}

// Watches and reads the folder; null when it cannot be kept.
T_KeptFolder* pKeep(T_FolderNames& s, const std::string& sFolder, const struct stat& st) {
    // The watch comes first: a change during the reading is noticed.
    const int wd = ::inotify_add_watch(s.fd, sFolder.c_str(), kFolderNotices);
    if (wd < 0) return nullptr;
    vForget(s, wd, false);  // a folder kept under an identity it no longer has
    DIR* d = ::opendir(sFolder.c_str());
    if (!d) {
        ::inotify_rm_watch(s.fd, wd);
        return nullptr;
    }
    T_KeptFolder f;
    f.dev = st.st_dev;
    f.ino = st.st_ino;
    while (dirent* e = ::readdir(d)) f.mNames[sBig5Upper(e->d_name)].emplace_back(e->d_name);
    ::closedir(d);
    struct stat now;
    if (::stat(sFolder.c_str(), &now) != 0 || now.st_dev != st.st_dev || now.st_ino != st.st_ino) {
        ::inotify_rm_watch(s.fd, wd);
        return nullptr;
    }
    if (s.mByWatch.size() >= kMaxKeptFolders) {
        auto oldest = s.mByWatch.begin();
        for (auto it = s.mByWatch.begin(); it != s.mByWatch.end(); ++it)
            if (it->second.llUsed < oldest->second.llUsed) oldest = it;
        vForget(s, oldest->first, true);
    }
    s.mWatchOf[{st.st_dev, st.st_ino}] = wd;
    return &(s.mByWatch[wd] = std::move(f));
}

}  // namespace

bool bScanFolderEntryNoCase(const std::string& sFolder, const std::string& sName, std::string& sFound) {
    return bScan(sFolder, sName, sFound);
}

bool bFindFolderEntryNoCase(const std::string& sFolder, const std::string& sName, std::string& sFound) {
    const std::string sPath = sFolder.empty() ? "/" : sFolder;
    struct stat st;
    if (::stat(sPath.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    T_FolderNames& s = rFolderNames();
    std::lock_guard<std::mutex> hold(s.lock);
    if (!bNotices(s)) {
        ++s.llReads;
        return bScan(sPath, sName, sFound);
    }
    vDrain(s);
    T_KeptFolder* p = nullptr;
    if (auto it = s.mWatchOf.find({st.st_dev, st.st_ino}); it != s.mWatchOf.end()) p = &s.mByWatch[it->second];
    if (!p) {
        ++s.llReads;
        p = pKeep(s, sPath, st);
    }
    if (!p) return bScan(sPath, sName, sFound);
    p->llUsed = ++s.llClock;
    auto it = p->mNames.find(sBig5Upper(sName));
    if (it == p->mNames.end() || it->second.empty()) return false;
    for (const std::string& n : it->second)
        if (n == sName) {
            sFound = n;
            return true;
        }
    sFound = it->second.back();
    return true;
}

long long llFolderReads() {
    T_FolderNames& s = rFolderNames();
    std::lock_guard<std::mutex> hold(s.lock);
    return s.llReads;
}

}  // namespace N_Platform
