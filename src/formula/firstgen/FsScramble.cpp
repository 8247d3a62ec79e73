/*
 * Builds a byte permutation and its inverse once, on first use, then replaces the bytes of a
 * string in place through one or the other, so the length stays the same and unscrambling undoes
 * scrambling.
 */
#include "formula/firstgen/FsScramble.h"

#include <array>
#include <cstdint>

namespace {

struct T_FsScrambleTables {
    std::array<uint8_t, 256> aForward;
    std::array<uint8_t, 256> aBackward;
};

// x -> first + (x - first) * mul + add (mod count), mul prime to count.
void vFsPermuteRange(T_FsScrambleTables& t, int iFirst, int iCount, int iMul, int iAdd) {
    for (int i = 0; i < iCount; ++i) {
        // In the first range '!' (0x21) has i = 0, so j = 41 and it becomes 0x4A, 'J'.
        int j = (i * iMul + iAdd) % iCount;
        t.aForward[static_cast<size_t>(iFirst + i)] = static_cast<uint8_t>(iFirst + j);
    }
}

T_FsScrambleTables tBuildFsScrambleTables() {
    T_FsScrambleTables t{};
    for (int i = 0; i < 256; ++i) t.aForward[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    vFsPermuteRange(t, 0x21, 94, 29, 41);   // 94 = 2 * 47
    vFsPermuteRange(t, 0x81, 126, 25, 57);  // 126 = 2 * 3 * 3 * 7
    t.aForward[0x20] = 0x7F;
    t.aForward[0x7F] = 0x20;
    // Needs the forward values to be distinct: a repeated one would leave some backward slot at 0.
    for (int i = 0; i < 256; ++i) t.aBackward[t.aForward[static_cast<size_t>(i)]] = static_cast<uint8_t>(i);
    return t;
}

const T_FsScrambleTables& rFsScrambleTables() {
    static const T_FsScrambleTables s_t = tBuildFsScrambleTables();
    return s_t;
}

} // namespace

void vScrambleText(std::string& s) {
    const auto& a = rFsScrambleTables().aForward;
    for (char& c : s) c = static_cast<char>(a[static_cast<uint8_t>(c)]);
}

void vUnscrambleText(std::string& s) {
    const auto& a = rFsScrambleTables().aBackward;
    for (char& c : s) c = static_cast<char>(a[static_cast<uint8_t>(c)]);
}
