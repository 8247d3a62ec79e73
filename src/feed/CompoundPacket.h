#pragma once
// One compound packet of the LAN relay: 0xF6 0xDA, a 16-bit item count and
// items of a length byte and their bytes. Item 0 is the sequence item
// (0xE0 and a 16-bit number); the others are quote-server packets as they
// arrived. This is the reading side that the event pump uses.
#include <cstdint>

struct T_CompoundPacket {
    static constexpr int kSize = 2048;
    static constexpr uint16_t kEmpty = 4;  // marker and count

    uint8_t abyData[kSize] = {0xF6, 0xDA, 0, 0};
    uint16_t wUsed = kEmpty;

    void vClear();
    // Copies a received payload. Refused (and cleared) when longer than the
    // buffer, shorter than its header or not marked 0xF6 0xDA.
    bool bLoad(const void* pData, int iLength);
    uint16_t wItemCount() const { return uint16_t(abyData[2] | abyData[3] << 8); }
    // Copies item iIndex (at most 255 bytes) out with its length. False for an
    // index at or past the count or an item that runs past the used length.
    bool bGetItem(int iIndex, uint8_t* pOut, uint8_t& byLength) const;
    // Appends one item (at most 255 bytes) when used + length + 1 stays
    // below the buffer; the count rises by one.
    bool bAppendItem(const void* pData, int iLength);
};
