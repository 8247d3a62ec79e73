#pragma once
// Small helpers for the fixed text fields of the name tables: bounded
// copies and the comparisons the tables sort and search by (ASCII letters
// folded, everything else byte-wise, up to a terminator or the field's end).
#include <cstddef>
#include <cstring>
#include <string>

namespace N_NameText {

inline int iFold(unsigned char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

inline int iCompareNoCase(const char* a, const char* b, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        int ca = iFold(static_cast<unsigned char>(a[i]));
        int cb = iFold(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca - cb;
        if (ca == 0) return 0;
    }
    return 0;
}

inline int iCompareBytes(const char* a, const char* b, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        int ca = static_cast<unsigned char>(a[i]);
        int cb = static_cast<unsigned char>(b[i]);
        if (ca != cb) return ca - cb;
        if (ca == 0) return 0;
    }
    return 0;
}

// Copies at most uSize bytes of the text and zero-fills the rest of the field.
inline void vCopyBounded(char* pDest, size_t uSize, const char* pszSrc) {
    std::memset(pDest, 0, uSize);
    if (pszSrc) std::memcpy(pDest, pszSrc, strnlen(pszSrc, uSize));
}

inline std::string sField(const char* p, size_t n) { return std::string(p, strnlen(p, n)); }

}  // namespace N_NameText
