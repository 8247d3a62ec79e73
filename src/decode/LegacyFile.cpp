/*
 * Wraps the POSIX descriptor calls so that bad arguments are refused before the system is asked
 * and short transfers are continued. Callers open by program path, then work on the descriptor and
 * must close it themselves. The two whole-file helpers at the end take a path and need no
 * descriptor from the caller.
 */
#include "decode/LegacyFile.h"

#include "foundation/FolderUtil.h"
#include "foundation/WholeFile.h"
#include "platform/WinPath.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
bool bBadHandle(int iFd) {
    if (iFd >= 0) return false;
    errno = EBADF;
    return true;
}
bool bBadBuffer(const void* p, int32_t iLength) {
    if (p && iLength > 0) return false;
    errno = EINVAL;
    return true;
}
}  // namespace

int iOpenFile(const std::string& sPath, int iFlags) {
    // O_CLOEXEC keeps the descriptor from passing to a program started with exec; the process
    // umask still narrows 0666.
    return ::open(N_Platform::sNativePath(sPath).c_str(), iFlags | O_CLOEXEC, 0666);
}

// Returns fewer bytes than asked only at the end of the file. An error gives -1 even after some
// bytes have arrived, and the file position has then moved.
int iReadFile(int iFd, void* pBuffer, int32_t iLength) {
    if (bBadHandle(iFd) || bBadBuffer(pBuffer, iLength)) return -1;
    int32_t done = 0;
    auto* p = static_cast<uint8_t*>(pBuffer);
    while (done < iLength) {
        ssize_t n = ::read(iFd, p + done, static_cast<size_t>(iLength - done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            std::perror("read");
            return -1;
        }
        if (n == 0) break;
        done += static_cast<int32_t>(n);
    }
    return done;
}

int iWriteFile(int iFd, const void* pBuffer, int32_t iLength) {
    if (bBadHandle(iFd) || bBadBuffer(pBuffer, iLength)) return -1;
    int32_t done = 0;
    const auto* p = static_cast<const uint8_t*>(pBuffer);
    while (done < iLength) {
        ssize_t n = ::write(iFd, p + done, static_cast<size_t>(iLength - done));
        if (n < 0 && errno == EINTR) continue;
        // Unlike a read, a write that fails midway reports what got out: 60 of 100 bytes written
        // before the error gives 60, and bWriteExact then answers false.
        if (n <= 0) return done ? done : -1;
        done += static_cast<int32_t>(n);
    }
    return done;
}

int iCloseFile(int iFd) {
    if (bBadHandle(iFd)) return -1;
    // Not repeated after EINTR: Linux has released the descriptor by then, and a second close
    // could hit one that another thread has just opened.
    return ::close(iFd);
}

int32_t iFileLength(int iFd) {
    if (bBadHandle(iFd)) return -1;
    struct stat st;
    if (::fstat(iFd, &st) != 0) return -1;
    // The length is narrowed to 32 bits, so it holds for files below 2 GiB.
    return static_cast<int32_t>(st.st_size);
}

int32_t iSeekFile(int iFd, int32_t iOffset) {
    if (bBadHandle(iFd)) return -1;
    return static_cast<int32_t>(::lseek(iFd, iOffset, SEEK_SET));
}

int32_t iTellFile(int iFd) {
    if (bBadHandle(iFd)) return -1;
    // Moving by 0 from the current position reports it without changing it.
    return static_cast<int32_t>(::lseek(iFd, 0, SEEK_CUR));
}

// A zero length gives false, since iReadFile answers -1 to it.
bool bReadExact(int iFd, void* pBuffer, int32_t iLength) { return iReadFile(iFd, pBuffer, iLength) == iLength; }

bool bWriteExact(int iFd, const void* pBuffer, int32_t iLength) {
    return iWriteFile(iFd, pBuffer, iLength) == iLength;
}

bool bReadWholeFile(const std::string& sPath, std::string& sBytes) {
    // A folder or an unreadable file in its place is traced and not taken.
    return eReadWholeFile(sPath, sBytes) == E_FileRead::kRead;
}

bool bReplaceFile(const std::string& sPath, const std::string& sBytes) { return bWriteFileAtomic(sPath, sBytes); }
