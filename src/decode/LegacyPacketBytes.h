#pragma once
// What the legacy packet handlers share inside the decoder library: the
// little-endian field readers (those of foundation/LittleEndian.h) and the handlers of the statistics, option and
// fixed-price packets that the main dispatch calls.
#include "foundation/LittleEndian.h"

#include <cstdint>

namespace N_LegacyBytes {

using N_LittleEndian::i32;
using N_LittleEndian::u16;
using N_LittleEndian::u24;

}  // namespace N_LegacyBytes

// The first bytes of the market statistics packets; the dispatch answers
// every other byte it does not know as no legacy type at once.
constexpr bool bLegacyStatByte(uint8_t by) {
    switch (by) {
    case 0x01: case 0x02: case 0x03: case 0x04: case 'U': case 0x05: case 0x0A: case 'W': case 0x0B: case '9':
    case 0x0C: case 'A': case 'G': case 'i': case 'w': case 'a': case 'm': case 0xA0: case 0xA1:
        return true;
    default: return false;
    }
}

// The market statistics packets on a sub-packet of the market (0 listed,
// 1 OTC, other old kinds for the prefixes that have no tables); -1 when the
// byte is none of theirs, -2 for a wrong length.
int32_t iLegacyStatPacket(int32_t iKind, const uint8_t* p, int32_t n);
// The option data packets ('*' prefix) and the fixed-price packets (0x9A
// prefix), each on the bytes after its prefix.
int32_t iLegacyOptionPacket(const uint8_t* p, int32_t n);
int32_t iLegacyFixedPricePacket(const uint8_t* p, int32_t n);
// The time ('z') and control ('&') packets of the market clock.
int32_t iOnTimePacket(const uint8_t* p, int32_t n);
int32_t iOnControlPacket(const uint8_t* p, int32_t n);
