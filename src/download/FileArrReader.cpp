/*
 * Walks a record-array ring from a file opened read-only, and writes such a file in linear form.
 * The constructor checks header and size once and sets m_bValid; both read methods refuse to read
 * without it. bReadNext and bReadAt share the slot position m_usPos and the flag m_bStarted, which
 * tells the first visit to the start slot from the return to it.
 */
#include "download/FileArrReader.h"

#include "platform/WinPath.h"

#include <algorithm>
#include <cstring>

namespace {
// Gives 0 when the two bytes would pass the end of v; memcpy lets the offset be unaligned.
int16_t sAt(const std::vector<uint8_t>& v, size_t o) {
    int16_t s = 0;
    if (o + 2 <= v.size()) std::memcpy(&s, v.data() + o, 2);
    return s;
}
}  // namespace

// m_vHeader begins as at least 6 zero bytes, so the header getters give 0 after any early return
// here.
C_FileArrReaderBase<short>::C_FileArrReaderBase(const std::string& sPath, int iRecordSize, int iHeaderSize)
    : m_vHeader(static_cast<size_t>(std::max(iHeaderSize, 6)), 0), m_iRecSize(iRecordSize), m_iHeaderSize(iHeaderSize) {
    if (iRecordSize <= 0 || iHeaderSize < 6) return;
    m_pFile = N_Platform::pOpenFile(sPath, "rb");
    if (!m_pFile) m_pFile = N_Platform::pOpenFile(sPath, "rb");
    if (!m_pFile) return;
    std::vector<uint8_t> v(static_cast<size_t>(iHeaderSize));
    if (std::fread(v.data(), 1, v.size(), m_pFile) != v.size()) return;
    // The header is exposed even when the records do not fit it: a caller
    // that reads the file with another record size still finds the last key.
    m_vHeader.assign(v.begin(), v.end());
    if (std::fseek(m_pFile, 0, SEEK_END) != 0) return;
    const long lSize = std::ftell(m_pFile);
    const int iCount = sAt(v, 0), iStart = sAt(v, 2);
    // A file in the middle of an update (or damaged) is not valid: no records.
    // A start at the count names no slot: the walk would wrap before it
    // and never meet it again.
    if (iCount < 0 || iStart < 0 || iStart > iCount || (iCount > 0 && iStart == iCount) ||
        lSize != static_cast<long>(iHeaderSize) + static_cast<long>(iCount) * iRecordSize)
        return;
    m_bValid = true;
    m_usPos = static_cast<uint16_t>(iStart);
    m_bStarted = false;
    std::fseek(m_pFile, static_cast<long>(iHeaderSize) + static_cast<long>(iStart) * iRecordSize, SEEK_SET);
}

C_FileArrReaderBase<short>::~C_FileArrReaderBase() {
    if (m_pFile) std::fclose(m_pFile);
}

int16_t C_FileArrReaderBase<short>::sCount() const { return sAt(m_vHeader, 0); }
int16_t C_FileArrReaderBase<short>::sStart() const { return sAt(m_vHeader, 2); }
int16_t C_FileArrReaderBase<short>::sLastKey() const { return sAt(m_vHeader, 4); }

bool C_FileArrReaderBase<short>::bReadNext(void* pRecord) {
    if (!m_pFile || !m_bValid) return false;
    const int iCount = sCount();
    if (iCount <= 0) return false;
    // With count 5 and start 3 the slots read are 3, 4, 0, 1, 2; the position is then 3 again with
    // m_bStarted set, which ends the walk.
    if (m_usPos >= iCount) m_usPos = 0;
    if (m_usPos == static_cast<uint16_t>(sStart()) && m_bStarted) return false;
    std::vector<uint8_t> v(static_cast<size_t>(m_iRecSize));
    if (std::fseek(m_pFile, static_cast<long>(m_iHeaderSize) + static_cast<long>(m_usPos) * m_iRecSize, SEEK_SET) != 0 ||
        std::fread(v.data(), 1, v.size(), m_pFile) != v.size())
        return false;
    // The record is copied only after a whole read, so a failed one leaves the caller's buffer and
    // the position as they were.
    if (pRecord) std::memcpy(pRecord, v.data(), v.size());
    ++m_usPos;
    m_bStarted = true;
    return true;
}

bool C_FileArrReaderBase<short>::bReadAt(int j, void* pRecord) {
    const int iCount = sCount();
    if (!m_pFile || !m_bValid || j < 0 || j >= iCount) {
        // A refused index also ends the walk: at the start slot with m_bStarted set, the next
        // bReadNext gives false.
        m_usPos = static_cast<uint16_t>(sStart());
        m_bStarted = true;
        return false;
    }
    // Index 2 with start 3 and count 5 is slot 0. Clearing m_bStarted lets index 0, the start slot
    // itself, be read; setting it afterwards lets bReadNext go on from the following record and
    // stop after the newest.
    m_usPos = static_cast<uint16_t>((j + sStart()) % iCount);
    m_bStarted = false;
    const bool b = bReadNext(pRecord);
    m_bStarted = true;
    return b;
}

bool bWriteLinearFileArr(const std::string& sPath, const void* pRecords, int iCount, int iRecordSize) {
    // The count must fit the signed 16-bit header field, and a record must hold at least its
    // 2-byte key.
    if (iCount < 0 || iCount > 32767 || iRecordSize < 2) return false;
    std::FILE* f = N_Platform::pOpenFile(sPath, "wb");
    if (!f) return false;
    int16_t aHeader[3] = {static_cast<int16_t>(iCount), 0, 0};
    if (iCount > 0)
        std::memcpy(&aHeader[2], static_cast<const uint8_t*>(pRecords) + static_cast<size_t>(iCount - 1) * iRecordSize, 2);
    bool b = std::fwrite(aHeader, 1, 6, f) == 6;
    if (iCount > 0) b = b && std::fwrite(pRecords, static_cast<size_t>(iRecordSize), static_cast<size_t>(iCount), f) ==
                                 static_cast<size_t>(iCount);
    // fclose runs whatever b is, and its result counts because buffered bytes may reach the disk
    // only then.
    return std::fclose(f) == 0 && b;
}
