#pragma once
// The records of DEALDATA\<account>.DAT, as the back office writes them:
// 545 bytes, the kind in byte 0, then a 17-byte field per column code c at
// 2 + 17c. Stock records ('0' orders, '1' deals) hold 16 characters right-
// aligned and a NUL; futures records ('2'/'3' orders and fills, '4'/'5' the
// combination orders and fills) hold their texts from the field's start,
// kinds '4' and '5' with the codes moved to other fields of their own widths.
// Header-only: the test back office writes the same layout.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace N_TradeReport {

constexpr int kTdDealRecordSize = 545;
constexpr int kTdDealFieldCount = 32;

inline bool bTdLegKind(uint8_t c) { return c == '4' || c == '5'; }

// Kinds '4' and '5': the field holding a code's text, and each field's width.
inline int iTdMovedField(int iCode) {
    switch (iCode) {
    case 0: return 11;
    case 1: return 10;
    case 3: return 5;
    case 4: return 13;
    case 5: return 14;
    case 6: return 15;
    case 10: return 1;
    case 12: return 3;
    case 13: return 18;
    case 15: return 12;
    case 18: return 7;
    default: return iCode;
    }
}
inline int iTdMovedWidth(int iField) {
    constexpr int k[16] = {9, 5, 4, 16, 16, 4, 4, 9, 9, 4, 9, 9, 9, 4, 4, 4};
    return iField >= 0 && iField < 16 ? k[iField] : 9;
}

// A stock field: 16 characters right-aligned (a longer text keeps its last
// 16) and a NUL (code 31 ends the record).
inline void vPutTdDealField(uint8_t* pRecord, int iCode, const std::string& s) {
    if (iCode < 0 || iCode >= kTdDealFieldCount) return;
    uint8_t* p = pRecord + 2 + 17 * iCode;
    std::memset(p, ' ', 16);
    const size_t n = std::min<size_t>(s.size(), 16);
    std::memcpy(p + 16 - n, s.data() + s.size() - n, n);
    if (iCode + 1 < kTdDealFieldCount) p[16] = 0;
}

// A futures field by its position: from the start, blank-padded.
inline void vPutTdFutureRawField(uint8_t* pRecord, int iField, const std::string& s) {
    if (iField < 0 || iField >= kTdDealFieldCount) return;
    uint8_t* p = pRecord + 2 + 17 * iField;
    std::memset(p, ' ', 16);
    std::memcpy(p, s.data(), std::min<size_t>(s.size(), 16));
    if (iField + 1 < kTdDealFieldCount) p[16] = 0;
}

// A futures code's text by the layout of the record's kind (byte 0), at
// most the width of its field there (16 for kinds '2' and '3').
inline void vPutTdFutureField(uint8_t* pRecord, int iCode, const std::string& s) {
    if (bTdLegKind(pRecord[0])) {
        const int iField = iTdMovedField(iCode);
        vPutTdFutureRawField(pRecord, iField, s.substr(0, size_t(iTdMovedWidth(iField))));
    } else {
        vPutTdFutureRawField(pRecord, iCode, s);
    }
}

}  // namespace N_TradeReport
