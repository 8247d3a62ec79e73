/*
 * Computes the checksum a byte at a time through a table built at compile time; null or empty
 * input gives 0.
 */
#include "foundation/Crc16.h"

#include <array>

namespace {

// Each entry is its index put through eight single-bit steps: 1 becomes 0xC0C1, which is also the
// checksum of the single byte 0x01.
constexpr std::array<uint16_t, 256> kTable = [] {
    std::array<uint16_t, 256> a{};
    for (int i = 0; i < 256; ++i) {
        uint16_t w = static_cast<uint16_t>(i);
        for (int b = 0; b < 8; ++b) w = (w & 1) ? static_cast<uint16_t>((w >> 1) ^ 0xA001) : static_cast<uint16_t>(w >> 1);
        a[i] = w;
    }
    return a;
}();

}  // namespace

uint16_t wCrc16Arc(const void* pData, int iLength) {
    if (pData == nullptr || iLength <= 0) return 0;
    const auto* p = static_cast<const uint8_t*>(pData);
    uint16_t wCrc = 0;
    for (int i = 0; i < iLength; ++i) wCrc = static_cast<uint16_t>((wCrc >> 8) ^ kTable[(wCrc ^ p[i]) & 0xFF]);
    return wCrc;
}
