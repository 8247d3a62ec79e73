/*
 * Gives the history code a replaceable pause, measures, shortens and seeks stdio streams, and
 * deletes files with retries that wait through that same pause.
 */
#include "history/HisFileSys.h"

#include "platform/Clock.h"
#include "platform/WinPath.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>

namespace KIV {
namespace {

void vRealSleep(uint32_t dwMilliseconds) { N_Platform::vSleep(dwMilliseconds); }

// Shared by the whole process and atomic, so it can be replaced while another thread is about to
// pause.
std::atomic<F_HisSleep> g_pfnSleep{&vRealSleep};

}  // namespace

void vSetHisSleep(F_HisSleep pfnSleep) { g_pfnSleep.store(pfnSleep ? pfnSleep : &vRealSleep); }

void vHisSleep(uint32_t dwMilliseconds) { g_pfnSleep.load()(dwMilliseconds); }

int64_t llStreamLength(FILE* pFile, bool bFlush) {
    if (!pFile) return 0;
    if (bFlush) std::fflush(pFile);
    struct stat st;
    if (::fstat(::fileno(pFile), &st) != 0) return 0;
    return static_cast<int64_t>(st.st_size);
}

bool bTruncateStream(FILE* pFile, int64_t llLength) {
    if (!pFile) return false;
    // fstat and ftruncate see only what has reached the descriptor, so buffered writes must go out
    // before the length is compared and cut.
    if (std::fflush(pFile) != 0) return false;
    if (llStreamLength(pFile, false) <= llLength) return true;
    return ::ftruncate(::fileno(pFile), static_cast<off_t>(llLength)) == 0;
}

int32_t C_FileHolder::lFileLength() const {
    return static_cast<int32_t>(llStreamLength(m_pFile, false));
}

bool C_FileHolder::bFileSeek(int64_t llOffset, int iOrigin) {
    if (!m_pFile) return false;
    return ::fseeko(m_pFile, static_cast<off_t>(llOffset), iOrigin) == 0;
}

}  // namespace KIV

bool bDeleteFileRetry(const std::string& sPath, int n) {
    std::string sNative = N_Platform::sNativePath(sPath);
    // With n = 2 up to three attempts are made; a negative n counts as 0 and gives one. The pause
    // follows each failed attempt, the last included.
    for (int i = 0; i <= (n < 0 ? 0 : n); ++i) {
        if (::unlink(sNative.c_str()) == 0) return true;
        KIV::vHisSleep(50);
    }
    return false;
}
