#include "shell/CommodityLocator.h"

void T_CommodityLocator::vClear() { *this = T_CommodityLocator(); }

bool T_CommodityLocator::bIsDynamicKey() const { return tKey.ab[3] != 0 && tKey.bExtraZero(); }

int T_CommodityLocator::iGetKind() const { return bIsDynamicKey() ? 4 : tKey.wKind(); }

int iGetLocatorMarket(const T_CommodityLocator& t) { return t.bIsDynamicKey() ? 0 : t.iMarket; }

int iRecordStateCode(const T_StockInfoKeys& k) {
    if (k.ab[3]) return k.bExtraZero() ? 1 : 2;
    return k.wCode() == 0 ? 4 : 0;
}

bool bIsRecordFlagged(const T_StockInfoKeys& k) { return k.ab[3] != 0 || k.wCode() != 0; }
bool bHasTwoFlags(uint8_t a, uint8_t b) { return a && b; }
int iKeyByte3(const T_StockInfoKeys& k) { return k.ab[3]; }
int iKeyWord1(const T_StockInfoKeys& k) { return k.ab[1] | k.ab[2] << 8; }
int iKeyByte0(const T_StockInfoKeys& k) { return k.ab[0]; }
