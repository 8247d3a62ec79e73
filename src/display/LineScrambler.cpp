#include "display/LineScrambler.h"

#include <cstdint>
#include <cstring>
#include <utility>

namespace {

// Every mask keeps the excluded set to itself: XOR with kLineMask1 swaps its
// members in pairs, and the second range holds none of them.
constexpr uint8_t kLineMask1 = 0xDF;
constexpr uint8_t kLineMask2 = 0x13;
constexpr uint8_t kLineRangeLow = 0x40;
constexpr uint8_t kLineRangeHigh = 0x5F;  // a 32-byte block: XOR with a mask below 0x20 stays in it

bool bLineExcluded(uint8_t b) {
    switch (b) {
        case 0x00: case 0xDF: case 0x0A: case 0xD5: case 0x0D: case 0xD2: case 0x1A: case 0xC5: return true;
        default: return false;
    }
}

// The second mask is its own inverse within the range.
uint8_t byLineRangeMask(uint8_t b) {
    return b >= kLineRangeLow && b <= kLineRangeHigh ? static_cast<uint8_t>(b ^ kLineMask2) : b;
}

uint8_t byLineMask(uint8_t b) {
    return bLineExcluded(b) ? b : byLineRangeMask(static_cast<uint8_t>(b ^ kLineMask1));
}
uint8_t byLineUnmask(uint8_t b) {
    return bLineExcluded(b) ? b : static_cast<uint8_t>(byLineRangeMask(b) ^ kLineMask1);
}

}  // namespace

void vScrambleLine(char* pszLine) {
    const size_t n = std::strlen(pszLine);
    for (size_t i = 0; i + 1 < n; i += 2) {
        uint8_t a = static_cast<uint8_t>(pszLine[i]), b = static_cast<uint8_t>(pszLine[i + 1]);
        if (!bLineExcluded(a) && !bLineExcluded(b)) std::swap(a, b);
        pszLine[i] = static_cast<char>(byLineMask(a));
        pszLine[i + 1] = static_cast<char>(byLineMask(b));
    }
}

void vUnscrambleLine(char* pszLine) {
    const size_t n = std::strlen(pszLine);
    for (size_t i = 0; i + 1 < n; i += 2) {
        uint8_t a = byLineUnmask(static_cast<uint8_t>(pszLine[i]));
        uint8_t b = byLineUnmask(static_cast<uint8_t>(pszLine[i + 1]));
        if (!bLineExcluded(a) && !bLineExcluded(b)) std::swap(a, b);
        pszLine[i] = static_cast<char>(a);
        pszLine[i + 1] = static_cast<char>(b);
    }
}
