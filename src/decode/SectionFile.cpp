/*
 * Loads a whole keyed file into memory and serves bounded reads from one section of it. Opening
 * reads the header, checks the CRC, finds the key's entry and then takes the section's first two
 * bytes as the record count. bSeek() and bRead() work on the state this leaves behind: the current
 * entry and an absolute position in the image. A failed open ends closed, with no image held.
 */
#include "decode/SectionFile.h"

#include "foundation/Crc16.h"

#include "foundation/LittleEndian.h"
#include "platform/WinPath.h"

#include <cstdio>
#include <cstring>

namespace {
}  // namespace

uint16_t C_SectionFile::wComputeCrc(const uint8_t* pData, size_t uLength) {
    if (uLength <= kCrcBlock) return wCrc16Arc(pData, static_cast<int>(uLength));
    std::vector<uint8_t> crcs;
    // For 2500 bytes the blocks are 1024, 1024 and 452 long, giving six CRC bytes, low byte first,
    // over which the final CRC runs.
    for (size_t at = 0; at < uLength; at += kCrcBlock) {
        size_t n = uLength - at < kCrcBlock ? uLength - at : kCrcBlock;
        uint16_t c = wCrc16Arc(pData + at, static_cast<int>(n));
        crcs.push_back(static_cast<uint8_t>(c));
        crcs.push_back(static_cast<uint8_t>(c >> 8));
    }
    return wCrc16Arc(crcs.data(), static_cast<int>(crcs.size()));
}

bool C_SectionFile::bOpen(const std::string& sPath, uint16_t wKey) {
    vClose();
    FILE* f = N_Platform::pOpenFile(sPath, "rb");
    if (!f) return false;
    std::vector<uint8_t> image;
    uint8_t chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) image.insert(image.end(), chunk, chunk + n);
    std::fclose(f);
    return bOpenImage(std::move(image), wKey);
}

bool C_SectionFile::bOpenImage(std::vector<uint8_t> image, uint16_t wKey) {
    vClose();
    m_image = std::move(image);
    m_bOpen = true;
    if (!bSelectSection(wKey)) {
        vClose();
        return false;
    }
    uint8_t count[2];
    // The count is signed, so the bytes FF FF read as -1. Reading it leaves the position at offset
    // 2, where bSeekRecords() also goes.
    m_iRecordCount = bRead(count, 2) ? static_cast<int16_t>(N_LittleEndian::u16(count)) : 0;
    return true;
}

void C_SectionFile::vClose() {
    m_image.clear();
    m_bOpen = false;
    m_iSections = 0;
    m_iRecordCount = 0;
    m_iPosition = 0;
    m_current = {};
}

bool C_SectionFile::bReadHeader() {
    if (!m_bOpen || m_image.size() < static_cast<size_t>(kHeaderSize)) return false;
    const uint8_t* p = m_image.data();
    m_wCrc = N_LittleEndian::u16(p);
    m_iSections = N_LittleEndian::u16(p + 2);
    if (m_iSections > kMaxSections) return false;
    for (int32_t i = 0; i < kMaxSections; ++i) {
        const uint8_t* e = p + 4 + 10 * i;
        m_aEntries[i] = {N_LittleEndian::u16(e), N_LittleEndian::i32(e + 2), N_LittleEndian::i32(e + 6)};
    }
    return true;
}

bool C_SectionFile::bSelectSection(uint16_t wKey) {
    if (!bReadHeader()) return false;
    // The CRC covers the section table as well as the data, so it is checked before an entry is
    // used.
    if (wComputeCrc(m_image.data() + 2, m_image.size() - 2) != m_wCrc) return false;
    int32_t found = -1;
    for (int32_t i = 0; i < m_iSections; ++i)
        if (m_aEntries[i].wKey == wKey) {
            found = i;
            break;
        }
    if (found < 0) {
        // Read-only: the empty section exists only here.
        const int32_t end = m_iSections > 0 ? int32_t{m_aEntries[m_iSections - 1].iEnd} : int32_t{kHeaderSize};
        // With 16 sections in use this is index 16, which is why m_aEntries has one slot more than
        // the file's table.
        m_aEntries[m_iSections] = {wKey, end, end};
        found = m_iSections;
    }
    T_SectionEntry e = m_aEntries[found];
    const int64_t size = static_cast<int64_t>(m_image.size());
    if (e.iBegin < kHeaderSize || e.iEnd < e.iBegin || e.iBegin > size) return false;
    // An end past the image is cut to its size, which keeps bRead() inside m_image.
    if (e.iEnd > size) e.iEnd = static_cast<int32_t>(size);
    m_current = e;
    m_iPosition = e.iBegin;
    return true;
}

bool C_SectionFile::bSeek(int32_t iOffset) {
    // Summed in 64 bits so that a large offset cannot wrap. The end itself is allowed and leaves
    // nothing to read.
    if (!m_bOpen || iOffset < 0 || static_cast<int64_t>(m_current.iBegin) + iOffset > m_current.iEnd) return false;
    m_iPosition = static_cast<int64_t>(m_current.iBegin) + iOffset;
    return true;
}

bool C_SectionFile::bRead(void* pBuffer, int32_t n) {
    if (!m_bOpen || n < 0 || m_iPosition + n > m_current.iEnd) return false;
    std::memcpy(pBuffer, m_image.data() + m_iPosition, static_cast<size_t>(n));
    m_iPosition += n;
    return true;
}
