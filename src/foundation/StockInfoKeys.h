#pragma once
// The 11-byte commodity key and the locator that binds it to the stock
// name tables. Every subsystem carries them, so they live here; what needs
// the name tables themselves is reached through I_OldKindCounter.
//
// Old form (byte 3 = 0): code word 0-1, kind word 2-3, zero 4-8.
// New form (byte 3 != 0): month 0, index word 1-2, route 3, strike 4-7,
// call/put letter 8. Both: market word 9-10.
#include <cstdint>
#include <string>

#pragma pack(push, 1)
struct T_StockInfoKeys {
    uint8_t abyKey[11] = {};

    uint16_t wWord(int i) const { return static_cast<uint16_t>(abyKey[i] | (abyKey[i + 1] << 8)); }
    uint16_t wCode() const { return wWord(0); }
    uint16_t wKind() const { return wWord(2); }
    uint16_t wMarket() const { return wWord(9); }
    void vSetWord(int i, uint16_t w) {
        abyKey[i] = static_cast<uint8_t>(w);
        abyKey[i + 1] = static_cast<uint8_t>(w >> 8);
    }
    void vSetCode(uint16_t w) { vSetWord(0, w); }
    void vSetKind(uint16_t w) { vSetWord(2, w); }
    uint32_t dwValue4() const {
        return static_cast<uint32_t>(abyKey[4]) | (static_cast<uint32_t>(abyKey[5]) << 8) |
               (static_cast<uint32_t>(abyKey[6]) << 16) | (static_cast<uint32_t>(abyKey[7]) << 24);
    }
    bool bExtraZero() const { return dwValue4() == 0; }
    // Byte 3 set and no strike.
    bool bIsDynamic() const { return abyKey[3] != 0 && dwValue4() == 0; }
    bool operator==(const T_StockInfoKeys& o) const;

    void vClear() { *this = T_StockInfoKeys(); }
    // New form: route, index, month, strike and letter; the market word is 0.
    void vSet(uint8_t byRoute, uint16_t wIndex, uint8_t byMonth, uint32_t dwStrike, uint8_t byLetter);
    // New form without strike; every other byte 0.
    void vSetNew(uint8_t byRoute, uint16_t wIndex, uint8_t byMonth) { vSet(byRoute, wIndex, byMonth, 0, 0); }
    bool bIsNewForm() const { return abyKey[3] != 0; }
    uint16_t wIndex() const { return wWord(1); }
    void vSetMarket(uint16_t w) { vSetWord(9, w); }

    // "T…M…" for an old key, "R…M…" for a new one without strike, "O…M…"
    // with a strike; empty for an old key with a zero code word.
    static std::string sKeyText(const T_StockInfoKeys& key);
};
#pragma pack(pop)
static_assert(sizeof(T_StockInfoKeys) == 11);

// The maps keyed by commodity order by the 11 bytes, unsigned, from byte 0.
bool operator<(const T_StockInfoKeys& a, const T_StockInfoKeys& b);
// Old form: all bytes 0, then the code word and the kind word.
void vSetCommodityKey(T_StockInfoKeys& rKey, uint16_t wKind, uint16_t wCode);
// The letter that starts a request of an old kind (0 when it has none):
// 1 'O', 2 'S', 3 'E', 4 'Y', 5 'f', 6 'g'; the tick forms allow only some.
char cKindLetter(uint16_t wKind);
// New form: all bytes 0, then month, index and route.
void vSetRouteKey(T_StockInfoKeys& rKey, uint8_t byRoute, uint16_t wIndex, uint8_t byMonth);
// Fills the key from a long or short key text ("T...", "R...", "O...", each
// optionally with "M" and the market word at positions 18-22). A null text
// leaves the key untouched; a malformed one leaves it all zero (or zero
// with only the market word). Nothing is reported.
void vSetStockKeyFromText(T_StockInfoKeys& rKey, const char* pszText);

struct T_CommodityLocator {
    int32_t iRow = -1;         // row within its kind in the name table
    int32_t iCurrentRow = -1;  // the row the name table redirects it to today
    char szCode[20] = {};      // contract code of a new-form key
    uint8_t cFlag = 0;
    T_StockInfoKeys tKey;
    uint8_t abyAuxKey[11] = {};

    T_CommodityLocator() = default;
    // From a kind word and a code text (cut at its first blank, at most 9
    // characters): the code word of the name table's entry of that code when
    // its kind matches, else 0; the row resolved except for kinds 'p' and '_'.
    // Defined with the kernel framework like the binders below.
    T_CommodityLocator(uint16_t wKind, const char* pszCode);

    void vClear() { *this = T_CommodityLocator(); }
    bool bIsDynamicKey() const { return tKey.bIsDynamic(); }
    // Index code words of kinds 0 and 1.
    bool bIsIndexKind() const;
    // The kind word, or 4 for a dynamic key.
    int32_t iGetKind() const { return bIsDynamicKey() ? 4 : tKey.wKind(); }
    // The row lies below the number of commodities of the locator's kind.
    bool bHasRow() const;
    bool bIsValid() const;
    bool operator==(const T_CommodityLocator& o) const { return tKey == o.tKey; }

    // Bound to the name tables and the kernels; defined with the kernel
    // framework (kernel/CommodityLocator.cpp), which callers then link.
    void vSetKey(const T_StockInfoKeys& tNewKey);
    void vSetKindCode(uint16_t wKind, uint16_t wCode);
    void vSetKindRow(int32_t iKind, int32_t iNewRow);
    // The index commodity of a market type: 3 "9000", 4 "7000" (resolved as
    // commodities), 1 "4000" of kind 1, any other "1000" of that kind.
    void vSetMarketIndex(int32_t iType);
    int32_t iGetRowInfo() const;
    // The code word a request asks by: the key's, or, when the name table
    // now puts the commodity on another row than the locator's (a dated
    // code change), the code word of the commodity on that row.
    uint16_t wGetRequestCode() const;
    std::string sGetCode() const;
    std::string sGetName() const;
    // pszBuffer, when given, holds 81 bytes.
    std::string sGetDisplayName(char* pszBuffer) const;
    bool bIsFuture() const;
    bool bIsReferencedByKind7() const;
    int32_t iGetDecimals() const;
};

// What the name tables tell about the old kinds; the name-table code
// installs it when it loads.
class I_OldKindCounter {
public:
    virtual ~I_OldKindCounter() = default;
    virtual int32_t iGetOldKindCount(int32_t iKind) = 0;
};
// Null restores the built-in counter, which traces once that no name
// tables are attached and counts 0.
void vSetOldKindCounter(I_OldKindCounter* pCounter);
int32_t iGetOldKindCount(int32_t iKind);
