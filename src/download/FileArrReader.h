#pragma once
// The record-array file: a 6-byte header {count, start, last key} of signed
// 16-bit values, then count fixed-size records held as a ring whose oldest
// record is at slot start. The institutional converter keeps one per stock
// ("JP\<code>.JP"); the older breadth file "ADL.DAT" is another. The
// reader walks the ring oldest first.
#include "download/FileArrFormat.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

template <class K>
class C_FileArrReaderBase;

template <>
class C_FileArrReaderBase<short> {
public:
    // A missing or invalid file (size not header + count x record size, or
    // start at or past a count above 0) yields no records.
    C_FileArrReaderBase(const std::string& sPath, int iRecordSize, int iHeaderSize);
    ~C_FileArrReaderBase();
    C_FileArrReaderBase(const C_FileArrReaderBase&) = delete;
    C_FileArrReaderBase& operator=(const C_FileArrReaderBase&) = delete;

    // The next record oldest first into pRecord (skipped when null); false
    // when the walk has gone round, the file holds none or a read fails.
    bool bReadNext(void* pRecord);
    // The record of logical index j (0 the oldest).
    bool bReadAt(int j, void* pRecord);

    // The header as read, also from a file that is not valid (zero when the
    // file is missing or shorter than its header).
    int16_t sCount() const;
    int16_t sStart() const;
    int16_t sLastKey() const;
    bool bValid() const { return m_bValid; }

private:
    std::FILE* m_pFile = nullptr;
    std::vector<uint8_t> m_vHeader;
    int m_iRecSize;
    int m_iHeaderSize;
    uint16_t m_usPos = 0;
    bool m_bStarted = false;
    bool m_bValid = false;
};

// Writes records (ascending keys, oldest first) as a linear record-array
// file with a 6-byte header; false when the file cannot be written.
bool bWriteLinearFileArr(const std::string& sPath, const void* pRecords, int iCount, int iRecordSize);
