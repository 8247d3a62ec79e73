#pragma once
// The commodity key and locator as the grids and their owners see them, the
// text form of a key, and the shared commodity list. The name tables that
// count the commodities of each old kind live in a higher subsystem and are
// reached through I_OldKindCounter.
#include "foundation/StockInfoKeys.h"

#include <cstdint>
#include <string>
#include <vector>

// The program-wide commodity list: its count, the counts of kinds 1-6 and
// 112, and the locators.
struct T_CommodityList {
    int32_t iCount = 0;
    int32_t aiKindCounts[7] = {};   // kinds 1, 2, 3, 4, 5, 6, 112
    std::vector<T_CommodityLocator> vLocators;
};
// The owner keeps the list alive; null detaches it.
void vSetCommodityList(const T_CommodityList* pList);
// The locator at an index; outside the list a shared zeroed locator with
// row -1 (never memory past the list).
const T_CommodityLocator* pLocatorAt(int32_t iIndex);
// The count kept for kind 1-6 or 112; 0 for any other kind.
int32_t iKindCount(int32_t iKind);
