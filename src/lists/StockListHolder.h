#pragma once
// A screen's stock list: its list file and the keys of its commodities;
// and the category-stock test of a commodity by its code.
#include <vector>

#include "foundation/StockInfoKeys.h"
#include "lists/StockListFile.h"

class C_StockListHolder {
public:
    C_StockListHolder() = default;
    ~C_StockListHolder() = default;

    C_StockListFile m_tFile;
    std::vector<T_StockInfoKeys> m_vKeys;
};

// The locator's code belongs to the stock-table categories ("0121",
// "0122", "0223", "0224") of the name table.
bool bIsSettingFlagged(const T_CommodityLocator& t);
