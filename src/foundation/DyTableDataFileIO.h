#pragma once
// Saves the records of a W_DataLink to a DTDF file and loads them back.
// Layout (little-endian): int32 total length, int32 tag length T (with its
// zero byte), the tag and its zero byte, then the records oldest first, each
// its length in W_DynamicLong form followed by its bytes. The default tag is
// "DTDF".
#include <cstdint>
#include <string_view>
#include <vector>

class W_DataLink;
class W_Record;

// A length of 0 to 0x3FFFFFFF in 1 to 4 bytes: the top two bits of the
// first byte count the extra bytes, which follow least significant first.
constexpr uint32_t kDynamicLongMax = 0x3FFFFFFF;

// False for a value above kDynamicLongMax. The byte count is the first
// byte's top two bits plus one.
bool vEncodeDynamicLong(uint32_t uValue, uint8_t* pOut);
// pBytes holds at least iDynamicLongSize(pBytes[0]) bytes (the book
// decoders read one per price and volume: inline).
inline int32_t iDecodeDynamicLong(const uint8_t* pBytes) {
    if (!pBytes) return 0;
    const int k = pBytes[0] >> 6;
    uint32_t v = static_cast<uint32_t>(pBytes[0] & 0x3F) << (8 * k);
    for (int i = 0; i < k; ++i) v |= static_cast<uint32_t>(pBytes[1 + i]) << (8 * i);
    return static_cast<int32_t>(v);
}
inline int iDynamicLongSize(uint8_t byFirst) { return (byFirst >> 6) + 1; }

class W_DynamicLong {
public:
    W_DynamicLong() = default;
    bool bSet(uint32_t uValue) { return vEncodeDynamicLong(uValue, m_aby); }
    int iSize() const { return iDynamicLongSize(m_aby[0]); }
    int32_t iValue() const { return iDecodeDynamicLong(m_aby); }
    const uint8_t* pBytes() const { return m_aby; }

private:
    uint8_t m_aby[4] = {0, 0, 0, 0};
};

class W_DyTableDataFileIO {
public:
    static constexpr int32_t kDefaultBuffer = 256;

    W_DyTableDataFileIO() = default;
    virtual ~W_DyTableDataFileIO() = default;

    // Opens for writing and empties the file; creates missing folders of
    // the path when the first open fails. Positioned at the end.
    static bool bOpenWrite(W_Record& file, std::string_view sPath);
    // Writes a temporary file beside the target and renames it over the
    // target, so that a failed save keeps the old file.
    static bool bWrite(std::string_view sPath, const W_DataLink& list, const char* pszTag = nullptr);
    // Appends the records to the list; records shorter than iMinRecord are
    // padded with zero bytes to it.
    static bool bRead(std::string_view sPath, W_DataLink& list, const char* pszTag = nullptr,
                      int32_t iMinRecord = 0);
    // The file image of the records in their order, as a reader takes them.
    static std::vector<uint8_t> vImage(const std::vector<std::vector<uint8_t>>& vRecords, const char* pszTag = nullptr);
    // The reader on a whole file image.
    static bool bParse(const uint8_t* pData, int64_t iLength, W_DataLink& list, const char* pszTag,
                       int32_t iMinRecord);
};
