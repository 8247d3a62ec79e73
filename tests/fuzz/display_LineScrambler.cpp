// Any bytes as one line of a scrambled file (up to its first NUL): both
// directions keep the length and the line-end bytes in place, and each one
// undoes the other exactly.
#include "display/LineScrambler.h"

#include "FuzzEntry.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize > 1 << 12) return 0;
    std::string s(reinterpret_cast<const char*>(pData), uSize);
    s.resize(std::strlen(s.c_str()));
    std::string a = s, b = s;
    vFuzzReached();
    vUnscrambleLine(a.data());
    vScrambleLine(b.data());
    if (std::strlen(a.c_str()) != s.size() || std::strlen(b.c_str()) != s.size()) std::abort();
    for (size_t i = 0; i < s.size(); ++i) {
        const bool bEnd = s[i] == '\r' || s[i] == '\n' || s[i] == 0x1A;
        if (bEnd && (a[i] != s[i] || b[i] != s[i])) std::abort();
        if (!bEnd && (a[i] == '\r' || a[i] == '\n' || a[i] == 0x1A || b[i] == '\r' || b[i] == '\n' || b[i] == 0x1A))
            std::abort();
    }
    vScrambleLine(a.data());
    vUnscrambleLine(b.data());
    if (a != s || b != s) std::abort();
    return 0;
}
