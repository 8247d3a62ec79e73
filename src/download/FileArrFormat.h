#pragma once
// The record-array file: a 6-byte header {count, start, last key} of signed
// 16-bit little-endian values, then count fixed-size records, physical slots
// 0 to count - 1, held as a ring whose oldest record is at slot start. A
// record's first field is its key, a signed 16-bit day number; keys ascend
// along the ring. A file is valid when its size is the header plus count
// records and start is not past count. The reader (FileArrReader.h) and the
// read-write accessor (FileArrAccessor.h) share this layout.
#include "chart/datasource/JpRecordFormat.h"

#include <cstdint>
#include <stdexcept>
#include <string>

#pragma pack(push, 1)
struct T_FileArrHeader {
    int16_t sCount = 0;
    int16_t sStart = 0;
    int16_t sLastKey = 0;
};
static_assert(sizeof(T_FileArrHeader) == 6);

// JP\CONVDATE: the days whose institutional base data was converted.
struct T_JP_NEW_DATE {
    int16_t sDay = 0;
};
static_assert(sizeof(T_JP_NEW_DATE) == 2);

#pragma pack(pop)

constexpr int kFileArrHeaderSize = 6;
static_assert(sizeof(T_FileArrHeader) == kFileArrHeaderSize);

// The accessor could neither open nor create its file, or could not write
// its header back when closed.
class EXP_OpenFileArr : public std::runtime_error {
public:
    explicit EXP_OpenFileArr(const std::string& sPath) : std::runtime_error("EXP_OpenFileArr " + sPath) {}
};
// A record could not be read while an older day was being placed.
class EXP_WriteFileArr : public std::runtime_error {
public:
    explicit EXP_WriteFileArr(const std::string& sPath) : std::runtime_error("EXP_WriteFileArr " + sPath) {}
};
// The last key was set on a file whose header has no last-key field.
class EXP_FileArrExtraHeader : public std::runtime_error {
public:
    explicit EXP_FileArrExtraHeader(const std::string& sPath)
        : std::runtime_error("EXP_FileArrExtraHeader " + sPath) {}
};
