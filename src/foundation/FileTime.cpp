/*
 * Converts between Unix times, 64-bit counts of 100 ns since 1601 and packed DOS date and time
 * words, and reads or sets the stamps of a file. FromUnix and vToUnix are the two directions the
 * rest is built on: bGetTimes turns statx stamps into counts, while bSetTimes and bToDosDateTime
 * start from a count's Unix seconds. iCompare works on the DOS form, so it takes over its 2-second
 * step and its range of years. No state is kept between calls.
 */
#include "foundation/FileTime.h"

#include "platform/WinPath.h"

#include <fcntl.h>
#include <unistd.h>
#include <sys/stat.h>

#include <cstdint>
#include <ctime>

namespace {

// Unpacks the words bToDosDateTime packs. The date holds year-1980, month and day in 7, 4 and 5
// bits: 0x5821 is 44, 1, 1, so 2024-01-01. tm_year counts from 1900, hence the 80.
int64_t llDosSeconds(uint16_t wDate, uint16_t wTime) {
    std::tm t{};
    t.tm_year = ((wDate >> 9) & 0x7F) + 80;
    t.tm_mon = ((wDate >> 5) & 0x0F) - 1;
    t.tm_mday = wDate & 0x1F;
    t.tm_hour = (wTime >> 11) & 0x1F;
    t.tm_min = (wTime >> 5) & 0x3F;
    t.tm_sec = (wTime & 0x1F) * 2;
    return static_cast<int64_t>(timegm(&t));  // a plain calendar count, no zone
}

std::string sNative(const std::string& sPath) { return N_Platform::sNativePath(sPath); }

}  // namespace

T_FileTime W_FileTime::FromUnix(int64_t llSeconds, int64_t llNanoseconds) {
    // In 128 bits: a file's time may come from outside (a transfer sets the
    // server's stamp), of any size. Before 1601 is 0; past what the count
    // holds, its largest.
    const __int128 v = (static_cast<__int128>(llSeconds) + kEpochDelta) * 10000000 + llNanoseconds / 100;
    // The lower clamp keeps a negative count from wrapping into a huge unsigned one. Second 0 of
    // 1970 gives 116444736000000000.
    if (v < 0) return T_FileTime::FromValue(0);
    if (v > INT64_MAX) return T_FileTime::FromValue(static_cast<uint64_t>(INT64_MAX));
    return T_FileTime::FromValue(static_cast<uint64_t>(v));
}

// Counts before 1970 give negative seconds, but the nanoseconds stay 0 to 999999900, as a timespec
// needs: a count of 5000000 is -11644473600 s and 500000000 ns.
void W_FileTime::vToUnix(const T_FileTime& t, int64_t& llSeconds, int64_t& llNanoseconds) {
    uint64_t v = t.ullValue();
    llSeconds = static_cast<int64_t>(v / 10000000ULL) - kEpochDelta;
    llNanoseconds = static_cast<int64_t>(v % 10000000ULL) * 100;
}

bool W_FileTime::bGetTimes(const std::string& sPath, T_FileTime* pCreation, T_FileTime* pAccess,
                           T_FileTime* pWrite) const {
    std::string path = sNative(sPath);
    struct statx stx {};
    if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &stx) != 0) return false;
    if (!S_ISREG(stx.stx_mode) && !S_ISDIR(stx.stx_mode)) return false;
    auto ft = [](const struct statx_timestamp& ts) { return FromUnix(ts.tv_sec, ts.tv_nsec); };
    // The mask tells whether the birth time was really filled in; asking for it is no promise.
    if (pCreation) *pCreation = (stx.stx_mask & STATX_BTIME) ? ft(stx.stx_btime) : ft(stx.stx_mtime);
    if (pAccess) *pAccess = ft(stx.stx_atime);
    if (pWrite) *pWrite = ft(stx.stx_mtime);
    return true;
}

bool W_FileTime::bSetTimes(const std::string& sPath, const T_FileTime* /*pCreation*/, const T_FileTime* pAccess,
                           const T_FileTime* pWrite) const {
    std::string path = sNative(sPath);
    // The file must be writable, as the open for writing requires there.
    if (::access(path.c_str(), W_OK) != 0) return false;
    struct timespec ts[2];
    auto set = [](struct timespec& t, const T_FileTime* p) {
        // A null pointer leaves that stamp of the file as it is.
        if (!p) {
            t.tv_sec = 0;
            t.tv_nsec = UTIME_OMIT;
            return;
        }
        int64_t s, ns;
        vToUnix(*p, s, ns);
        t.tv_sec = static_cast<time_t>(s);
        t.tv_nsec = static_cast<long>(ns);
    };
    set(ts[0], pAccess);
    set(ts[1], pWrite);
    return ::utimensat(AT_FDCWD, path.c_str(), ts, 0) == 0;
}

bool W_FileTime::bToDosDateTime(const T_FileTime& t, uint16_t& wDate, uint16_t& wTime) {
    int64_t s, ns;
    vToUnix(t, s, ns);
    std::time_t tt = static_cast<std::time_t>(s);
    std::tm lt{};
    if (!localtime_r(&tt, &lt)) return false;
    int year = lt.tm_year + 1900;
    // Seven bits hold 0 to 127, so other years would spill out of the field. The outputs stay
    // unwritten.
    if (year < 1980 || year > 2107) return false;
    wDate = static_cast<uint16_t>(((year - 1980) << 9) | ((lt.tm_mon + 1) << 5) | lt.tm_mday);
    wTime = static_cast<uint16_t>((lt.tm_hour << 11) | (lt.tm_min << 5) | (lt.tm_sec / 2));
    return true;
}

int W_FileTime::iCompare(const T_FileTime& a, const T_FileTime& b) {
    uint16_t da, ta, db, tb;
    if (bToDosDateTime(a, da, ta) && bToDosDateTime(b, db, tb)) {
        // One step is 2 seconds whatever field it carries into, so the
        // stamps are compared as seconds.
        int64_t d = llDosSeconds(da, ta) - llDosSeconds(db, tb);
        // 12:00:59 packs as :58 and 12:01:00 as :00, so d is -2 and they count as equal. Equality
        // does not chain: :00 equals :02 and :02 equals :04, but :00 is before :04.
        if (d >= -2 && d <= 2) return 0;
        return d < 0 ? -1 : 1;
    }
    if (a.dwHighDateTime == b.dwHighDateTime) return 0;
    return a.dwHighDateTime < b.dwHighDateTime ? -1 : 1;
}
