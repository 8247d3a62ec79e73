#pragma once
// Typed codes to located commodities: the sector-index shortcut ("11N"),
// the exact code in the XNAME name table, the prefix search over the listed
// rows and their index rows, the two-character sector search of short texts,
// and the sector index of a two-character sector code. Results are slots of
// the process-wide stock table; nothing found gives -1 and leaves the
// caller's locator alone.
#include "foundation/StockInfoKeys.h"

#include <cstdint>

int32_t iKeyInMarketType(int32_t iType);
int32_t lFindCommodityByCode(const char* pszText, int32_t iLength, T_CommodityLocator& tOut);
int32_t lFindCommodityByPrefix(const char* pszText, int32_t iLength, T_CommodityLocator& tOut);
int32_t iFindIndexBySectorCode(const char* pszCode, T_CommodityLocator& tOut);
