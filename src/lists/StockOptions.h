#pragma once
// Whether a stock is the underlying of at least one stock option: the
// stock tick screen offers the option quotation screen only for such one.
#include <cstdint>
#include <vector>

struct T_CommodityLocator;
class C_SHUTTLE;

// The older option table: 19-byte records, the underlying's kind at offset
// 12 and its 16-bit code at offset 4. The program has no such table: none
// is installed, so without the stock name table the answer is false.
using PFN_OldOptionTable = bool (*)(std::vector<uint8_t>& vRecords);
void vSetOldOptionTableSource(PFN_OldOptionTable pfn);

// The kind is the key's kind word, or 4 for a dynamic key.
bool bHasStockOptions(const T_CommodityLocator& tStock);
// The navigator's current stock.
bool bHasStockOptions(const C_SHUTTLE& tShuttle);
