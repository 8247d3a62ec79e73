#pragma once
// The section file: a CRC-16 header and up to 16 keyed sections.
//   0  u16 CRC of bytes 2..end (CRC-16/ARC; past 1024 bytes, the CRC of the
//      1024-byte blocks' CRCs)
//   2  u16 sections in use (at most 16)
//   4  16 x {u16 key, i32 first byte, i32 end} (unused entries zero)
//   164 section data
// Read-only: a key the file lacks selects an empty section in memory only.
#include <cstdint>
#include <string>
#include <vector>

#pragma pack(push, 1)
struct T_SectionEntry {
    uint16_t wKey;
    int32_t iBegin;
    int32_t iEnd;
};
static_assert(sizeof(T_SectionEntry) == 10);
#pragma pack(pop)

class C_SectionFile {
public:
    static constexpr int32_t kMaxSections = 16;
    static constexpr int32_t kHeaderSize = 4 + kMaxSections * 10;  // 164
    static constexpr int32_t kCrcBlock = 1024;

    C_SectionFile() = default;
    ~C_SectionFile() = default;
    C_SectionFile(const C_SectionFile&) = delete;
    C_SectionFile& operator=(const C_SectionFile&) = delete;

    // The file CRC of the bytes after the CRC field.
    static uint16_t wComputeCrc(const uint8_t* pData, size_t uLength);

    // Opens a program path read-only and selects the key's section; the
    // section's first two bytes become the record count (0 when absent).
    bool bOpen(const std::string& sPath, uint16_t wKey);
    // The same on a file image in memory.
    bool bOpenImage(std::vector<uint8_t> image, uint16_t wKey);
    void vClose();

    bool bReadHeader();
    bool bSelectSection(uint16_t wKey);
    bool bSeekRecords() { return bSeek(2); }
    // An offset inside the current section, not past its end.
    bool bSeek(int32_t iOffset);
    // Exactly n bytes at the position, never past the section's end.
    bool bRead(void* pBuffer, int32_t n);

    int32_t iRecordCount() const { return m_iRecordCount; }
    int32_t iSectionCount() const { return m_iSections; }
    bool bIsOpen() const { return m_bOpen; }

private:
    std::vector<uint8_t> m_image;
    bool m_bOpen = false;
    uint16_t m_wCrc = 0;
    int32_t m_iSections = 0;
    T_SectionEntry m_aEntries[kMaxSections + 1] = {};
    T_SectionEntry m_current{};
    int64_t m_iPosition = 0;
    int32_t m_iRecordCount = 0;
};
