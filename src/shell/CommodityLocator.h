#pragma once
// Where a commodity lies: its market and row in the old name tables, its
// code text and its 11-byte key (code word in bytes 0-1, kind word in
// bytes 2-3, extra bytes 4-7). A new-style (dynamic) key has byte 3 set
// and bytes 4-7 zero.
#include <cstdint>

struct T_StockInfoKeys {
    uint8_t ab[11] = {};
    uint16_t wCode() const { return static_cast<uint16_t>(ab[0] | ab[1] << 8); }
    uint16_t wKind() const { return static_cast<uint16_t>(ab[2] | ab[3] << 8); }
    void vSetCode(uint16_t w) {
        ab[0] = static_cast<uint8_t>(w);
        ab[1] = static_cast<uint8_t>(w >> 8);
    }
    void vSetKind(uint16_t w) {
        ab[2] = static_cast<uint8_t>(w);
        ab[3] = static_cast<uint8_t>(w >> 8);
    }
    bool bExtraZero() const { return !(ab[4] | ab[5] | ab[6] | ab[7]); }
};
static_assert(sizeof(T_StockInfoKeys) == 11);

struct T_CommodityLocator {
    int32_t iMarket = -1;
    int32_t iRow = -1;
    uint8_t bFlag = 0;
    char szCode[16] = {};
    T_StockInfoKeys tKey;
    uint16_t wTrail = 0;
    uint8_t bTrail = 0;

    T_CommodityLocator() = default;
    // Market and row -1, flag 0, code, key and trailing fields zero.
    void vClear();
    bool bIsDynamicKey() const;
    // 4 for a dynamic key, else the kind word.
    int iGetKind() const;
};

// 0 for a dynamic key, else the market index.
int iGetLocatorMarket(const T_CommodityLocator& t);
// Byte 3 set: 2 when bytes 4-7 are not zero, else 1; byte 3 clear: 4 when
// the code word is 0, else 0.
int iRecordStateCode(const T_StockInfoKeys& k);
bool bIsRecordFlagged(const T_StockInfoKeys& k);
bool bHasTwoFlags(uint8_t a, uint8_t b);
int iKeyByte3(const T_StockInfoKeys& k);
// The 16-bit value of key bytes 1-2.
int iKeyWord1(const T_StockInfoKeys& k);
int iKeyByte0(const T_StockInfoKeys& k);
