#pragma once
// The 3-byte header before every record of a compressed block stream. The
// block length L (1 to 4095) is cut into three 4-bit groups, high first;
// byte k carries the two low bits of group k in bits 6-7, a tag in bits 2-5
// and the two high bits of the group in bits 0-1.
#include <cstdint>

namespace N_System::N_Compress {

constexpr int kBlockBufferSize = 4095;           // the largest block length a header can give
constexpr int kBlockInputSize = kBlockBufferSize - 1;  // stream bytes held per block
constexpr int kNoBlockHeader = 65535;            // the source ended before a header
constexpr uint8_t kBlockHeaderTags[3] = {0x28, 0x2C, 0x30};

inline int iBlockHeaderTag(uint8_t by) { return (by >> 2) & 0x0F; }
inline int iBlockHeaderGroup(uint8_t by) { return ((by & 3) << 2) | (by >> 6); }

inline void vEncodeBlockHeader(int iLength, uint8_t aHeader[3]) {
    for (int k = 0; k < 3; ++k) {
        const int g = (iLength >> (8 - 4 * k)) & 0x0F;
        aHeader[k] = static_cast<uint8_t>(((g & 3) << 6) | (g >> 2) | kBlockHeaderTags[k]);
    }
}

inline int iDecodeBlockHeader(const uint8_t aHeader[3]) {
    return iBlockHeaderGroup(aHeader[0]) * 256 + iBlockHeaderGroup(aHeader[1]) * 16 + iBlockHeaderGroup(aHeader[2]);
}

}  // namespace N_System::N_Compress
