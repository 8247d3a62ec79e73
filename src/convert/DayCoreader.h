#pragma once
// The day files under ".\data\" in either of their two layouts, handed out
// as one common day record. The index day file: a 24-byte header ("DayData"
// and a NUL at 6, version 256 at 22) and 154-byte records (day, then 38
// unsigned values); the plain day file: a 6-byte header and 22-byte records
// (day, then five signed values). Both keep the record-array ring order.
#include "download/FileArrReader.h"

#include <cstdint>
#include <string>

#pragma pack(push, 1)
struct T_CommonDayRecord {
    float afValue[38];
    int32_t lTime;  // seconds since 1970 at noon of the day
};
#pragma pack(pop)
static_assert(sizeof(T_CommonDayRecord) == 156);

// True when the path names an index day file; iScale gets 1000 when the
// file name begins "7005" or "7006", else 100. Paths are ".\data\" + code:
// the test looks for "9000", "70" and "9001" anywhere in the path.
bool bIsIndexDayFile(const std::string& sPath, int& iScale);

class C_FILE_DAY_COREADER : public C_FileArrReaderBase<short> {
public:
    // The second argument is accepted and ignored.
    explicit C_FILE_DAY_COREADER(const std::string& sPath, int iUnused = 0);

    // The next day, oldest first, whose position 2 is not zero and whose
    // noon fits the 32-bit seconds count (a day past it is left out with
    // one trace line a file). A plain day file fills positions 0-6 only:
    // the caller zeroes the record first.
    bool bReadNextDay(T_CommonDayRecord& r);

    bool bIndexLayout() const { return m_bIndex; }
    int iScale() const { return m_iScale; }

private:
    std::string m_sPath;
    int m_iScale = 100;
    bool m_bIndex = false;
    bool m_bOpen = false;
    bool m_bTracedOutOfRange = false;
};

// The value at position 0 of the last two days of ".\data\<code>" (dPrev 0
// with one day); false when the file yields no day.
bool bDayFileLastTwo(const std::string& sCode, double& dPrev, double& dLast);
