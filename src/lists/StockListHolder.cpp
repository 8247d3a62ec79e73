/*
 * Tests a commodity's code against the name table's category stocks; an empty code gives false
 * without a lookup.
 */
#include "lists/StockListHolder.h"

#include "lists/ListNameTable.h"

bool bIsSettingFlagged(const T_CommodityLocator& t) {
    const std::string sCode = t.sGetCode();
    return !sCode.empty() && rListNameTable().bIsCategoryStock(sCode);
}
