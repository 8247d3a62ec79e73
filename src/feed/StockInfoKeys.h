#pragma once
// The 11-byte commodity key and its text forms. Byte 3 tells the two forms
// apart: 0 is the old form (code word 0-1, kind word 2-3), any other value
// the new form (month 0, index 1-2, route 3, strike 4-7, call/put letter 8).
// Bytes 9-10 are the market word in both. Keys order by their 11 bytes as
// unsigned bytes.
#include <cstdint>
#include <cstring>

#pragma pack(push, 1)
struct T_StockInfoKeys {
    uint8_t aby[11] = {};

    void vClear() { std::memset(aby, 0, sizeof aby); }
    // New form: route, index, month, strike and letter; the market word is 0.
    void vSet(uint8_t byRoute, uint16_t wIndex, uint8_t byMonth, uint32_t dwStrike, uint8_t byLetter);
    // New form without strike; every other byte 0.
    void vSetNew(uint8_t byRoute, uint16_t wIndex, uint8_t byMonth) { vSet(byRoute, wIndex, byMonth, 0, 0); }

    bool bIsNewForm() const { return aby[3] != 0; }
    bool bIsEmpty() const { return aby[3] == 0 && wCode() == 0; }
    uint16_t wCode() const { return wWord(0); }
    uint16_t wKind() const { return wWord(2); }
    uint8_t byMonth() const { return aby[0]; }
    uint16_t wIndex() const { return wWord(1); }
    uint8_t byRoute() const { return aby[3]; }
    uint32_t dwStrike() const {
        return uint32_t(aby[4]) | uint32_t(aby[5]) << 8 | uint32_t(aby[6]) << 16 | uint32_t(aby[7]) << 24;
    }
    uint8_t byLetter() const { return aby[8]; }
    uint16_t wMarket() const { return wWord(9); }
    void vSetMarket(uint16_t w) { vSetWord(9, w); }

    void vSetWord(int i, uint16_t w) {
        aby[i] = uint8_t(w);
        aby[i + 1] = uint8_t(w >> 8);
    }
    uint16_t wWord(int i) const { return uint16_t(aby[i] | aby[i + 1] << 8); }
};
#pragma pack(pop)
static_assert(sizeof(T_StockInfoKeys) == 11);

inline bool operator==(const T_StockInfoKeys& a, const T_StockInfoKeys& b) {
    return std::memcmp(a.aby, b.aby, sizeof a.aby) == 0;
}
inline bool operator<(const T_StockInfoKeys& a, const T_StockInfoKeys& b) {
    return std::memcmp(a.aby, b.aby, sizeof a.aby) < 0;
}

// Old form: all bytes 0, then the code word and the kind word.
void vSetCommodityKey(T_StockInfoKeys& rKey, uint16_t wKind, uint16_t wCode);
// New form: all bytes 0, then month, index and route.
void vSetRouteKey(T_StockInfoKeys& rKey, uint8_t byRoute, uint16_t wIndex, uint8_t byMonth);

// Fills the key from a long or short key text ("T...", "R...", "O...", each
// optionally with "M" and the market word at positions 18-22). A null text
// leaves the key untouched; a malformed one leaves it all zero (or zero
// with only the market word). Nothing is reported.
void vSetStockKeyFromText(T_StockInfoKeys& rKey, const char* pszText);
