#include "shell/CommodityLocator.h"

int iGetLocatorMarket(const T_CommodityLocator& t) { return t.bIsDynamicKey() ? 0 : t.tKey.wKind(); }

int iRecordStateCode(const T_StockInfoKeys& k) {
    if (k.abyKey[3]) return k.bExtraZero() ? 1 : 2;
    return k.wCode() == 0 ? 4 : 0;
}

bool bIsRecordFlagged(const T_StockInfoKeys& k) { return k.abyKey[3] != 0 || k.wCode() != 0; }
bool bHasTwoFlags(uint8_t a, uint8_t b) { return a && b; }
int iKeyByte3(const T_StockInfoKeys& k) { return k.abyKey[3]; }
int iKeyWord1(const T_StockInfoKeys& k) { return k.abyKey[1] | k.abyKey[2] << 8; }
int iKeyByte0(const T_StockInfoKeys& k) { return k.abyKey[0]; }
