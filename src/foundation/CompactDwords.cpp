/*
 * Expands a packed array in place by reading counts and values of one to four bytes from a copy.
 */
#include "foundation/CompactDwords.h"

#include <cstring>

bool vUnpackCompactDwords(uint32_t* pBuffer) {
    if (!pBuffer) return false;
    // The unpacked values overtake the packed bytes: read from a copy.
    uint8_t a[17 * 4];
    std::memcpy(a, pBuffer, sizeof a);
    const uint32_t dwHeader = uint32_t(a[0]) | uint32_t(a[1]) << 8 | uint32_t(a[2]) << 16 | uint32_t(a[3]) << 24;
    int32_t at = 4;
    auto uRead = [&](int32_t n) {
        uint32_t u = 0;
        for (int32_t i = 0; i < n; ++i) u |= uint32_t(a[at + i]) << (8 * i);
        at += n;
        return u;
    };
    const uint32_t uCount = uRead(static_cast<int32_t>(dwHeader >> 30) + 1);
    if (uCount > kCompactDwordsMax) return false;
    uint32_t aOut[17] = {};
    aOut[0] = dwHeader;
    aOut[1] = uCount;
    for (uint32_t i = 0; i < uCount; ++i) {
        // The first value's length is in bits 29-28, the fifteenth's in bits 1-0. A field of 1
        // means two bytes, so 34 12 becomes 0x1234.
        const int32_t iShift = 28 - 2 * static_cast<int32_t>(i);
        aOut[2 + i] = uRead(static_cast<int32_t>(dwHeader >> iShift & 3) + 1);
    }
    std::memcpy(pBuffer, aOut, sizeof aOut);
    return true;
}
