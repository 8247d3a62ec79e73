#include "platform/FileCreationTime.h"

#include "platform/WinPath.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <string>

namespace N_Platform {

bool bGetFileCreationTime(std::string_view sPath, T_CreationTime& tOut) {
    const std::string sNative = sNativePath(sPath);
    struct statx stx {};
    if (::statx(AT_FDCWD, sNative.c_str(), 0, STATX_MTIME | STATX_BTIME, &stx) != 0) return false;
    const bool bBirth = (stx.stx_mask & STATX_BTIME) != 0;
    const struct statx_timestamp& ts = bBirth ? stx.stx_btime : stx.stx_mtime;
    tOut.llSeconds = ts.tv_sec;
    tOut.lNanoseconds = static_cast<int32_t>(ts.tv_nsec);
    tOut.bBirthTime = bBirth;
    return true;
}

}  // namespace N_Platform
