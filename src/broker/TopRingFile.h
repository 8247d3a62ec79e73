#pragma once
// The older per-stock broker top-trader file "BROKER\<code>.TOP": a ring of
// day records behind a 12-byte header, read through the statistics ring-file
// base. Only its dates are read today (the date-range dialog's kind 6); the
// branch rows inside a record belong to the formula readers.
#include "history/RingFile.h"

#include <cstdint>
#include <string>

#pragma pack(push, 1)
struct T_TopHeader {
    int16_t sValue;     // 0-1
    int16_t sLastKey;   // 2-3: day of the newest record, -1 when not kept
    int16_t sHead;      // 4-5: ring slot of the oldest record once full, else 0
    int16_t sNext;      // 6-7: (head + count) modulo the capacity
    int32_t lFirstRow;  // 8-11: bytes 2-5 of the newest record, when taken
};
#pragma pack(pop)
static_assert(sizeof(T_TopHeader) == 12);

// The base of the older long-record broker files: fixed rings (no setting
// sizes them) that close their file.
class C_FILE_LONG : public C_FILE_WITH_HEADER {
public:
    ~C_FILE_LONG() override { vClose(); }

protected:
    // Records of iRecordSize bytes keyed at 0, iCapacity of them, in the file
    // sFile(id) + pszExt; no file (and a trace line) for an id that is no
    // safe file name.
    void vSetFixedRing(const char* pszId, int iRecordSize, int iCapacity, std::string (*pfnFile)(const std::string&),
                       const char* pszExt);
};

class C_FILE_TOP : public C_FILE_LONG {
public:
    static constexpr int kRecordSize = 2406;   // int16 day at 0, then the day's branch rows
    static constexpr int kCapacity = 120;
    C_FILE_TOP();

protected:
    void vSetHeader(int iHead, int iLastKey, int iCount, const void* pLast, bool bTakeValue) override;
    // "BROKER\" + code + ".TOP", at most 40 characters; empty for a code
    // that is no safe file name.
    void vSetName(const char* pszId) override;
    std::vector<uint8_t> vStored(const void* pRecord, int iDay) override;
};

// The older per-stock main-force file "QUICK\<name>": a ring of 120 day
// records of 18000 bytes behind a 12-byte header whose field at 8 is the
// ring's head and at 6 the newest day. Nothing is taken into the header
// from a record.
class C_FILE_BIG_MAN : public C_FILE_LONG {
public:
    static constexpr int kHeaderSize = 12;
    static constexpr int kHeadPos = 8;
    static constexpr int kLastKeyPos = 6;
    static constexpr int kRecordSize = 18000;   // int16 day at 0
    static constexpr int kCapacity = 120;
    C_FILE_BIG_MAN();

protected:
    void vSetHeader(int, int, int, const void*, bool) override {}
    // "QUICK\" + the name, at most 40 characters; empty for a name that is
    // no safe file name.
    void vSetName(const char* pszId) override;
    std::vector<uint8_t> vStored(const void* pRecord, int iDay) override;
};

// The first and last day of a stock's top-trader file; false (and the
// outputs untouched) when it is missing, damaged or holds no dated record.
bool bGetTopFileDateRange(const char* pszCode, int32_t& iFirst, int32_t& iLast);
