#pragma once
// The look-ups of commodity rows in the stock name tables that go with the
// locator (T_CommodityLocator, foundation/StockInfoKeys.h, whose name-table
// operations are defined here).
#include "foundation/StockInfoKeys.h"

#include <string>

namespace N_ApKernel {

// The row of an old kind and code word; kinds 0 and 1 number their index
// rows after their stock rows. -1 when absent.
int32_t iFindStockRow(int32_t iKind, uint16_t wCode);
// The code text, name table first, then the locator, then the code table.
std::string sGetStockCode(const T_CommodityLocator& tLocator);
// The code texts over at most 6 characters, case ignored.
int iCompareLocatorCodes(const T_CommodityLocator& a, const T_CommodityLocator& b);

}  // namespace N_ApKernel
