/*
 * Wraps the C stream and POSIX file calls the tick files need, converting each program path to a
 * native one first. Opening reports its outcome through eResult and leaves errno for iLastError,
 * which must be read before another call changes it.
 */
#include "tickfile/TickFileIo.h"

#include "platform/Big5.h"
#include "platform/WinPath.h"

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace NTick::NKernel {

FILE* pOpenTickFile(const std::string& sPath, const char* pszMode, bool bServer, E_TickOpen& eResult) {
    std::string native = N_Platform::sNativePath(sPath);
    FILE* f = std::fopen(native.c_str(), pszMode);
    if (!f) {
        eResult = E_TickOpen::Failed;
        return nullptr;
    }
    // LOCK_NB makes a second writer fail at once instead of waiting. The lock belongs to this open
    // stream and lasts until it is closed.
    if (bServer && ::flock(fileno(f), LOCK_EX | LOCK_NB) != 0) {
        std::fclose(f);
        eResult = E_TickOpen::Locked;
        // Set after fclose, which may itself change errno.
        errno = EWOULDBLOCK;
        return nullptr;
    }
    // The writer writes at offsets beside the stream (uWriteFileAt): a read
    // buffer could hand back bytes from before such a write.
    if (bServer) std::setvbuf(f, nullptr, _IONBF, 0);
    eResult = E_TickOpen::Opened;
    return f;
}

void vCloseTickFile(FILE*& pFile) {
    if (pFile) {
        std::fflush(pFile);
        std::fclose(pFile);  // releases the writer lock
        pFile = nullptr;
    }
}

bool bTickPathExists(const std::string& sPath) { return N_Platform::bPathExists(sPath); }

bool bDeleteTickFile(const std::string& sPath) { return std::remove(N_Platform::sNativePath(sPath).c_str()) == 0; }

bool bRenameTickFile(const std::string& sFrom, const std::string& sTo) {
    std::string to = N_Platform::sNativePath(sTo);
    // Windows refuses to rename onto an existing file; so do we.
    struct stat st;
    // POSIX rename would silently replace the target.
    if (::stat(to.c_str(), &st) == 0) return false;
    return std::rename(N_Platform::sNativePath(sFrom).c_str(), to.c_str()) == 0;
}

bool bCreateMarker(const std::string& sPath) {
    FILE* f = std::fopen(N_Platform::sNativePath(sPath).c_str(), "w+b");
    if (!f) return false;
    std::fclose(f);
    return true;
}

int64_t llTickFileLength(FILE* pFile) {
    struct stat st;
    // Bytes still in the stream buffer are not yet in the length fstat reports.
    std::fflush(pFile);
    if (::fstat(fileno(pFile), &st) != 0) return -1;
    return st.st_size;
}

int iLastError() { return errno; }

// "NTICK.dat" gives "NTICK.c", and a name without a dot just gains ".c".
std::string sMarkerName(const std::string& sName) {
    size_t dot = N_Platform::uBig5Find(sName, '.');
    return (dot == std::string::npos ? sName : sName.substr(0, dot)) + ".c";
}

}  // namespace NTick::NKernel
