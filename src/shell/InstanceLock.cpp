/*
 * Keeps one running instance per lock file and can end an earlier one. The guard is the kernel's
 * flock, which vanishes with its process, so a leftover file blocks nobody. The process id inside
 * is information for finding the owner, and it is checked against the executable path before a
 * signal is sent.
 */
#include "shell/InstanceLock.h"

#include "foundation/BugOut.h"
#include "platform/Clock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

C_InstanceLock::C_InstanceLock(std::string sNativePath) : m_sPath(std::move(sNativePath)) {}

C_InstanceLock::~C_InstanceLock() { vRelease(); }

bool C_InstanceLock::bAcquire() {
    if (bHeld()) return true;
    // Opened without O_TRUNC, since the file may hold a running owner's id; the text is replaced
    // only once the lock is won.
    if (m_iFd < 0) m_iFd = ::open(m_sPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (m_iFd < 0) {
        // Without a lock file there is no guard; start rather than refuse.
        iBugOut(0, "[程式初始化] lock file %s: %s", m_sPath.c_str(), std::strerror(errno));
        // True does not mean held here: m_bHeld stays unset, and a later call tries the open
        // again.
        return true;
    }
    if (::flock(m_iFd, LOCK_EX | LOCK_NB) != 0) {
        ::close(m_iFd);
        m_iFd = -1;
        return false;
    }
    m_bHeld = true;
    char sz[32];
    const int n = std::snprintf(sz, sizeof(sz), "%d\n", static_cast<int>(::getpid()));
    if (::ftruncate(m_iFd, 0) != 0 || ::pwrite(m_iFd, sz, static_cast<size_t>(n), 0) != n)
        iBugOut(0, "[程式初始化] lock file %s: cannot write the process id", m_sPath.c_str());
    return true;
}

void C_InstanceLock::vRelease() {
    if (m_iFd >= 0) {
        if (m_bHeld) {
            // Emptied before unlocking; afterwards this could wipe the id a new owner has just
            // written.
            if (::ftruncate(m_iFd, 0) != 0) {
            }
            ::flock(m_iFd, LOCK_UN);
        }
        ::close(m_iFd);
    }
    m_iFd = -1;
    m_bHeld = false;
}

int C_InstanceLock::iOwnerPid() const {
    const int fd = ::open(m_sPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    // Zero-filled and read one byte short, so strtol finds a terminated string.
    char sz[32] = {};
    const ssize_t n = ::read(fd, sz, sizeof(sz) - 1);
    ::close(fd);
    if (n <= 0) return 0;
    char* pEnd = nullptr;
    const long l = std::strtol(sz, &pEnd, 10);
    if (pEnd == sz || l <= 0 || l > INT_MAX) return 0;
    return static_cast<int>(l);
}

namespace {

std::string sExeOf(const std::string& sProc) {
    char sz[PATH_MAX];
    const ssize_t n = ::readlink(sProc.c_str(), sz, sizeof(sz) - 1);
    if (n <= 0) return std::string();
    return std::string(sz, static_cast<size_t>(n));
}

}  // namespace

// Guards against a stale id that the system has since given to another program. An unreadable link
// gives an empty path and counts as not ours.
bool bIsOurProgram(int iPid) {
    if (iPid <= 0 || iPid == static_cast<int>(::getpid())) return false;
    const std::string sOther = sExeOf("/proc/" + std::to_string(iPid) + "/exe");
    return !sOther.empty() && sOther == sExeOf("/proc/self/exe");
}

bool bEndOurProcess(int iPid, int iGraceMilliseconds) {
    if (!bIsOurProgram(iPid)) {
        iBugOut(0, "[程式初始化] process %d is not this program; left alone", iPid);
        return false;
    }
    if (::kill(iPid, SIGTERM) != 0) return false;
    iBugOut(0, "[程式初始化] SIGTERM to process %d", iPid);
    // Polls in 50 ms steps: 2000 allows 40 checks, and a grace below 50 goes straight to the final
    // test.
    for (int i = 0; i < iGraceMilliseconds / 50; ++i) {
        // Gone, or a zombie (which has no program any more).
        if ((::kill(iPid, 0) != 0 && errno == ESRCH) || sExeOf("/proc/" + std::to_string(iPid) + "/exe").empty()) return true;
        N_Platform::vSleep(50);
    }
    // Still there (or a zombie of its parent): make sure it stops.
    if (bIsOurProgram(iPid)) ::kill(iPid, SIGKILL);
    // Nothing waits after SIGKILL, so the process may still exist, and hold its lock, for a
    // moment.
    return true;
}
