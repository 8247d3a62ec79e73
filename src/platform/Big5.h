#pragma once
// Big5 (code page 950) text helpers. Program text is Big5 bytes; a lead byte
// 0x81-0xFE takes the next byte with it, and that trail byte may be '\' or
// '|', so text is always walked by character, never searched byte by byte.
#include <cstddef>
#include <string>
#include <string_view>

namespace N_Platform {

inline bool bIsBig5Lead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

// Length in bytes of the character starting at s[i] (1 or 2; 1 at the end).
inline size_t uBig5CharLen(std::string_view s, size_t i) {
    if (i < s.size() && bIsBig5Lead(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) return 2;
    return 1;
}

// Largest cut at or below uMax bytes that does not split a double-byte character.
size_t uBig5CutPos(std::string_view s, size_t uMax);

// Position of the first ASCII character c outside any double-byte character,
// or npos.
size_t uBig5Find(std::string_view s, char c, size_t uFrom = 0);
size_t uBig5FindLast(std::string_view s, char c);

// Replaces every ASCII cFrom (never a trail byte) with cTo.
std::string sBig5Replace(std::string_view s, char cFrom, char cTo);

// ASCII upper/lower case, leaving double-byte characters untouched.
std::string sBig5Upper(std::string_view s);
std::string sBig5Lower(std::string_view s);
// Case-insensitive comparison of ASCII letters; double-byte characters exact.
bool bBig5EqualNoCase(std::string_view a, std::string_view b);

// Conversion at the edges that need Unicode. Unconvertible bytes become '?'.
std::string sBig5ToUtf8(std::string_view s);
std::string sUtf8ToBig5(std::string_view s);

}  // namespace N_Platform
