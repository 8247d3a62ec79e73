#include "platform/DiskWrite.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>

namespace N_Platform {

namespace {
std::mutex g_mxRoom;
int64_t g_llRoom = -1;

int64_t llSizeOf(int iFd) {
    struct stat st;
    return ::fstat(iFd, &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
}

size_t uWriteAll(int iFd, int64_t llOffset, const uint8_t* p, size_t uSize) {
    size_t uDone = 0;
    while (uDone < uSize) {
        const ssize_t n = ::pwrite(iFd, p + uDone, uSize - uDone, static_cast<off_t>(llOffset + int64_t(uDone)));
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (n == 0) {
            errno = ENOSPC;
            break;
        }
        uDone += static_cast<size_t>(n);
    }
    return uDone;
}
}  // namespace

size_t uWriteFileAt(int iFd, int64_t llOffset, const void* p, size_t uSize) {
    if (uSize == 0) return 0;
    if (iFd < 0 || llOffset < 0 || !p) {
        errno = EINVAL;
        return 0;
    }
    const auto* pBytes = static_cast<const uint8_t*>(p);
    std::unique_lock<std::mutex> hold(g_mxRoom);
    if (g_llRoom < 0) {
        hold.unlock();
        return uWriteAll(iFd, llOffset, pBytes, uSize);
    }
    const int64_t llSize = llSizeOf(iFd);
    if (llSize < 0) return 0;
    const int64_t llEnd = llOffset + static_cast<int64_t>(uSize);
    const int64_t llGrowth = llEnd > llSize ? llEnd - std::max(llSize, llOffset) : 0;
    // A write past the end leaves a hole that takes no room; what it adds does.
    size_t uAllowed = uSize;
    if (llGrowth > g_llRoom) uAllowed = uSize - static_cast<size_t>(llGrowth - g_llRoom);
    const size_t uDone = uWriteAll(iFd, llOffset, pBytes, uAllowed);
    const int64_t llNewSize = llSizeOf(iFd);
    if (llNewSize > llSize) g_llRoom -= std::min(g_llRoom, llNewSize - llSize);
    if (uDone == uAllowed && uAllowed < uSize) errno = ENOSPC;
    return uDone;
}

bool bTruncateFileTo(int iFd, int64_t llLength) {
    if (iFd < 0 || llLength < 0) {
        errno = EINVAL;
        return false;
    }
    std::lock_guard<std::mutex> hold(g_mxRoom);
    const int64_t llSize = g_llRoom >= 0 ? llSizeOf(iFd) : -1;
    if (::ftruncate(iFd, static_cast<off_t>(llLength)) != 0) return false;
    if (g_llRoom >= 0 && llSize > llLength) g_llRoom += llSize - llLength;
    return true;
}

void vSetDiskRoomForTests(int64_t llBytes) {
    std::lock_guard<std::mutex> hold(g_mxRoom);
    g_llRoom = llBytes < 0 ? -1 : llBytes;
}

int64_t llDiskRoomForTests() {
    std::lock_guard<std::mutex> hold(g_mxRoom);
    return g_llRoom;
}

}  // namespace N_Platform
