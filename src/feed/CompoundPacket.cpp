/*
 * Keeps length-prefixed items packed in one fixed buffer: wUsed marks the end of the valid bytes,
 * and bytes 2 and 3 hold the item count, low byte first. Loading and clearing set both, and
 * appending moves both on. Reading has no index to use, so it walks the lengths from the end of
 * the header.
 */
#include "feed/CompoundPacket.h"

#include <cstring>

void T_CompoundPacket::vClear() {
    std::memset(abyData, 0, sizeof abyData);
    abyData[0] = 0xF6;
    abyData[1] = 0xDA;
    wUsed = kEmpty;
}

bool T_CompoundPacket::bLoad(const void* pData, int iLength) {
    const auto* p = static_cast<const uint8_t*>(pData);
    // A payload shorter than its header has no count to read; taking it would
    // read the count from whatever the buffer held before.
    if (!p || iLength > kSize || iLength < kEmpty || p[0] != 0xF6 || p[1] != 0xDA) {
        vClear();
        return false;
    }
    std::memcpy(abyData, p, size_t(iLength));
    wUsed = uint16_t(iLength);
    return true;
}

bool T_CompoundPacket::bGetItem(int iIndex, uint8_t* pOut, uint8_t& byLength) const {
    if (iIndex < 0 || iIndex >= wItemCount()) return false;
    int iOffset = kEmpty;
    for (int i = 0;; ++i) {
        // The count alone is not relied on: with two items of 2 and 1 bytes, item 1 starts at 4 +
        // 1 + 2 = 7 and ends at the used length, 9.
        if (iOffset >= wUsed) return false;
        int iLen = abyData[iOffset];
        if (iOffset + 1 + iLen > wUsed) return false;
        if (i == iIndex) {
            std::memcpy(pOut, abyData + iOffset + 1, size_t(iLen));
            byLength = uint8_t(iLen);
            return true;
        }
        iOffset += 1 + iLen;
    }
}

bool T_CompoundPacket::bAppendItem(const void* pData, int iLength) {
    // A 255-byte item takes 256 bytes, so it still fits at a used length of 1791.
    if (iLength < 0 || iLength > 255 || wUsed + iLength + 1 >= kSize) return false;
    abyData[wUsed] = static_cast<uint8_t>(iLength);
    if (iLength > 0) std::memcpy(abyData + wUsed + 1, pData, size_t(iLength));
    wUsed = static_cast<uint16_t>(wUsed + iLength + 1);
    const uint16_t wCount = static_cast<uint16_t>(wItemCount() + 1);
    abyData[2] = static_cast<uint8_t>(wCount);
    abyData[3] = static_cast<uint8_t>(wCount >> 8);
    return true;
}
