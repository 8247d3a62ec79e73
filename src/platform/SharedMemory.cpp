#include "platform/SharedMemory.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <mutex>

namespace N_Platform {
namespace {

std::mutex g_scopeLock;
std::string g_sScope;

// A scope a run names for itself: one name part of letters, digits, dots,
// dashes and underscores, short enough for the longest object's name.
bool bValidScope(const char* p) {
    if (!p || !*p) return false;
    size_t n = 0;
    for (; p[n]; ++n) {
        const unsigned char c = static_cast<unsigned char>(p[n]);
        if (!std::isalnum(c) && c != '.' && c != '-' && c != '_') return false;
    }
    return n <= 100;
}

std::string sScope() {
    std::lock_guard<std::mutex> hold(g_scopeLock);
    if (!g_sScope.empty()) return g_sScope;
    if (const char* p = std::getenv("TWQUOTE_SHARED_SCOPE"); bValidScope(p)) return p;
    return "twquote." + std::to_string(::geteuid()) + ".";
}

// Holds the per-name guard that serialises opens and closes across
// processes, so that a live lock is only ever tested by one of them. The
// last user's close removes the guard with the mapping; a process that
// locked a guard removed meanwhile opens the name again, so two holders
// never lock two different guards of one name.
class C_Guard {
public:
    explicit C_Guard(const std::string& sObject) : m_sName(sObject + ".guard") {
        // Each turn round means another process opened and closed the name
        // meanwhile, so the loop ends once that one stops.
        for (;;) {
            m_fd = ::shm_open(m_sName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            if (m_fd < 0) return;
            while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
            }
            if (bStillNamed()) return;
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~C_Guard() {
        if (m_fd >= 0) ::close(m_fd);  // closing drops the lock
    }
    bool bHeld() const { return m_fd >= 0; }
    // The guard's name goes while it is still locked: whoever waits on it
    // finds it gone and makes a new one.
    void vRemove() {
        if (m_fd >= 0) ::shm_unlink(m_sName.c_str());
    }

private:
    bool bStillNamed() const {
        const int fd = ::shm_open(m_sName.c_str(), O_RDONLY | O_CLOEXEC, 0);
        if (fd < 0) return false;
        struct stat a, b;
        const bool bSame = ::fstat(fd, &a) == 0 && ::fstat(m_fd, &b) == 0 && a.st_ino == b.st_ino && a.st_dev == b.st_dev;
        ::close(fd);
        return bSame;
    }

    std::string m_sName;
    int m_fd = -1;
};

bool bOurs(int fd) {
    struct stat st;
    return ::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

}  // namespace

std::string sSharedObjectName(const std::string& sName) { return "/" + sScope() + sName; }

void vSetSharedObjectScope(const std::string& sScope) {
    std::lock_guard<std::mutex> hold(g_scopeLock);
    g_sScope = sScope;
}

C_SharedMemory::~C_SharedMemory() { vClose(); }

bool C_SharedMemory::bOpen(const std::string& sName, size_t uSize, const std::function<void(void*, size_t)>& fnInit) {
    vClose();
    if (uSize == 0) return false;
    std::string sObject = sSharedObjectName(sName);
    C_Guard guard(sObject);
    if (!guard.bHeld()) return false;
    int live = ::shm_open((sObject + ".live").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (live < 0) return false;
    if (!bOurs(live)) {
        ::close(live);
        return false;
    }
    int fd = -1;
    bool bCreated = false;
    if (::flock(live, LOCK_EX | LOCK_NB) == 0) {
        // Nobody uses it: absent, or left by a run that ended without closing.
        ::shm_unlink(sObject.c_str());
        fd = ::shm_open(sObject.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0 && ::ftruncate(fd, static_cast<off_t>(uSize)) != 0) {
            ::close(fd);
            ::shm_unlink(sObject.c_str());
            fd = -1;
        }
        bCreated = true;
        ::flock(live, LOCK_SH);  // the guard keeps this change unseen
    } else {
        ::flock(live, LOCK_SH);
        fd = ::shm_open(sObject.c_str(), O_RDWR | O_CLOEXEC, 0);
        if (fd >= 0 && !bOurs(fd)) {
            ::close(fd);
            fd = -1;
        }
        if (fd >= 0) {
            struct stat st;
            if (::fstat(fd, &st) != 0 || st.st_size <= 0) {
                ::close(fd);
                fd = -1;
            } else {
                uSize = static_cast<size_t>(st.st_size);
            }
        }
    }
    if (fd < 0) {
        ::close(live);
        return false;
    }
    void* p = ::mmap(nullptr, uSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ::close(fd);
    if (p == MAP_FAILED) {
        ::close(live);
        return false;
    }
    if (bCreated && fnInit) fnInit(p, uSize);  // the guard is still held
    m_pView = p;
    m_uSize = uSize;
    m_bCreated = bCreated;
    m_iLiveFd = live;
    m_sObject = sObject;
    return true;
}

void C_SharedMemory::vClose() {
    if (!m_pView) return;
    ::munmap(m_pView, m_uSize);
    m_pView = nullptr;
    m_uSize = 0;
    C_Guard guard(m_sObject);
    ::flock(m_iLiveFd, LOCK_UN);
    if (guard.bHeld() && ::flock(m_iLiveFd, LOCK_EX | LOCK_NB) == 0) {
        // The last user: the mapping goes, as it does there.
        ::shm_unlink(m_sObject.c_str());
        ::shm_unlink((m_sObject + ".live").c_str());
        guard.vRemove();
    }
    ::close(m_iLiveFd);
    m_iLiveFd = -1;
    m_bCreated = false;
}

}  // namespace N_Platform
