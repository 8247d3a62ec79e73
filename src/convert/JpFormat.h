#pragma once
// The institutional day files: the day's intermediate record of the
// download (".qsd"/".qs1", 40 bytes) and a stock's day record in
// JP\<code>.JP (T_JP_DATA, 14 bytes). Little-endian, packed.
#include "chart/datasource/JpRecordFormat.h"

#include <cstdint>

#pragma pack(push, 1)
struct T_QSDRecord {
    uint16_t wCode;
    uint16_t wKind;  // 95: index
    int32_t lForeignBuy, lForeignSell;  // lots
    int32_t lTrustBuy, lTrustSell;
    int32_t lDealerBuy, lDealerSell;
    int16_t nForeignBuyShares, nForeignSellShares;  // shares beyond the lots
    int16_t nTrustBuyShares, nTrustSellShares;
    int16_t nDealerBuyShares, nDealerSellShares;
};
#pragma pack(pop)
static_assert(sizeof(T_QSDRecord) == 40);
