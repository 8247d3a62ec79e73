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
