#pragma once
// Copies and tests of commodity locators and the margin-trading mark texts
// of the single-stock information page.
#include <cstdint>
#include <string>

#include "foundation/StockInfoKeys.h"

// A new locator from another: the key, the table row (0 for a dynamic
// key), the sorted row found again from the key, the first 10 characters
// of the code text; the trailing fields cleared.
void vCopyLocator(T_CommodityLocator& rTo, const T_CommodityLocator& rFrom);
// Assignment: key, table row (0 for a dynamic key), sorted row as stored,
// the first 10 characters of the code text; the trailing fields are kept.
void vAssignLocator(T_CommodityLocator& rTo, const T_CommodityLocator& rFrom);
// The first index code of the listed (kind 0, 0xFFE0) or OTC (kind 1,
// 0xFFB0) market.
bool bIsMainIndexKey(const T_CommodityLocator& t);

// The seven mark characters at offsets 55-61 of a 62-byte margin-trading
// day record as up to three texts; a fourth mark overwrites the third.
constexpr int kMarginDayRecordSize = 62;
void vGetMarginMarkTexts(const uint8_t* pRecord, std::string& s1, std::string& s2, std::string& s3);
