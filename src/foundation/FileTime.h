#pragma once
// File times in the Windows form the file client exchanges with the server:
// 64-bit counts of 100 ns since 1601-01-01 UTC, in low and high halves.
#include <cstdint>
#include <string>

struct T_FileTime {
    uint32_t dwLowDateTime = 0;
    uint32_t dwHighDateTime = 0;

    uint64_t ullValue() const { return (static_cast<uint64_t>(dwHighDateTime) << 32) | dwLowDateTime; }
    static T_FileTime FromValue(uint64_t ull) {
        return T_FileTime{static_cast<uint32_t>(ull), static_cast<uint32_t>(ull >> 32)};
    }
};
static_assert(sizeof(T_FileTime) == 8);

class W_FileTime {
public:
    // Seconds between 1601-01-01 and 1970-01-01.
    static constexpr int64_t kEpochDelta = 11644473600LL;

    W_FileTime() = default;
    virtual ~W_FileTime() = default;

    static T_FileTime FromUnix(int64_t llSeconds, int64_t llNanoseconds = 0);
    // Whole seconds and the nanoseconds left over.
    static void vToUnix(const T_FileTime& t, int64_t& llSeconds, int64_t& llNanoseconds);

    // Program path (Windows form or native). Creation is the birth time
    // where the file system keeps one, else the last-write time.
    bool bGetTimes(const std::string& sPath, T_FileTime* pCreation, T_FileTime* pAccess, T_FileTime* pWrite) const;
    // Linux cannot set a creation time: it is ignored, the access and write
    // times are set.
    bool bSetTimes(const std::string& sPath, const T_FileTime* pCreation, const T_FileTime* pAccess,
                   const T_FileTime* pWrite) const;

    // DOS date and time (local time, 2-second steps); false outside 1980-2107.
    static bool bToDosDateTime(const T_FileTime& t, uint16_t& wDate, uint16_t& wTime);
    // 0 when the two times count as the same for the file client: their DOS
    // times are equal or one step (2 seconds) apart. Otherwise -1 or 1.
    static int iCompare(const T_FileTime& a, const T_FileTime& b);
};
