#pragma once
// The layout header at the front of the stock name tables and the formula
// group files: uint32 whole-file length, int16 layout kind, uint8 entry
// count, then the entries (uint16 id, record size, record count). All
// little-endian; six entries make 43 bytes.
#include <cstdint>
#include <cstring>
#include <istream>
#include <ostream>
#include <vector>

struct T_FileLayoutEntry {
    uint16_t wId;
    uint16_t wRecordSize;
    uint16_t wRecordCount;
};
static_assert(sizeof(T_FileLayoutEntry) == 6, "layout entry is 6 bytes on disk");

class T_FileLayoutHeader {
public:
    uint32_t dwFileLength = 0;
    int16_t sKind = 0;
    std::vector<T_FileLayoutEntry> vEntries;

    explicit T_FileLayoutHeader(int16_t sPresetKind = 0) : sKind(sPresetKind) {}

    static constexpr uint32_t uFixedSize = 7;
    uint32_t uSize() const { return uFixedSize + 6u * static_cast<uint32_t>(vEntries.size()); }

    // Replaces the entries by count zeroed ones; the pointer to the first, or
    // null (and no entries) when there are none.
    T_FileLayoutEntry* pSetEntryCount(unsigned uCount) {
        vEntries.assign(uCount > 255 ? 0 : uCount, T_FileLayoutEntry{0, 0, 0});
        return vEntries.empty() ? nullptr : vEntries.data();
    }

    const T_FileLayoutEntry* pFindEntry(uint16_t wId) const {
        for (const auto& e : vEntries)
            if (e.wId == wId) return &e;
        return nullptr;
    }

    // Writes the header at offset 0 with the stream's end position as the
    // file length; the stream is left after the header.
    bool bWriteLayout(std::ostream& s) {
        if (!s || vEntries.empty()) return false;
        s.flush();
        s.seekp(0, std::ios::end);
        const std::streamoff end = s.tellp();
        if (end < 0) return false;
        dwFileLength = static_cast<uint32_t>(end);
        s.seekp(0);
        unsigned char ab[7];
        std::memcpy(ab, &dwFileLength, 4);
        std::memcpy(ab + 4, &sKind, 2);
        ab[6] = static_cast<unsigned char>(vEntries.size());
        s.write(reinterpret_cast<const char*>(ab), 7);
        s.write(reinterpret_cast<const char*>(vEntries.data()),
                static_cast<std::streamsize>(vEntries.size() * sizeof(T_FileLayoutEntry)));
        return static_cast<bool>(s);
    }

    // Reads the header from offset 0; false when the stored length is not
    // the expected one, the kind is not the preset kind or the bytes end.
    bool bReadLayout(std::istream& s, uint32_t dwExpectedLength) {
        if (!s) return false;
        s.seekg(0);
        unsigned char ab[7];
        if (!s.read(reinterpret_cast<char*>(ab), 7)) return false;
        uint32_t dwLen;
        int16_t sReadKind;
        std::memcpy(&dwLen, ab, 4);
        std::memcpy(&sReadKind, ab + 4, 2);
        if (dwLen != dwExpectedLength || sReadKind != sKind) return false;
        dwFileLength = dwLen;
        vEntries.assign(ab[6], T_FileLayoutEntry{0, 0, 0});
        if (!vEntries.empty() &&
            !s.read(reinterpret_cast<char*>(vEntries.data()),
                    static_cast<std::streamsize>(vEntries.size() * sizeof(T_FileLayoutEntry))))
            return false;
        return true;
    }
};
