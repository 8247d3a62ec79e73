#pragma once
// Where a commodity lies: its market and row in the old name tables, its
// code text and its 11-byte key (code word in bytes 0-1, kind word in
// bytes 2-3, extra bytes 4-7). A new-style (dynamic) key has byte 3 set
// and bytes 4-7 zero.
#include "foundation/StockInfoKeys.h"

#include <cstdint>

// 0 for a dynamic key, else the market index (the old kind word).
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
