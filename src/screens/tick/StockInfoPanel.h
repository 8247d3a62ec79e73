#pragma once
// The stock information list ('Z' on the tick screen and the quote
// screens): what the name tables know of one stock — code, name and first
// category, trading unit and currency, its categories, the futures and
// options on it, and its related warrants (for a warrant: the stocks of its
// group). The chosen line tells the caller where to go.
#include "foundation/StockInfoKeys.h"

#include <cstdint>
#include <string>
#include <vector>

// One line of the list and what choosing it means.
struct T_StockInfoLine {
    enum : uint8_t { kPlain = 0, kStock = 1, kContract = 2 };
    std::string sText;    // at most 199 bytes, cut at a character boundary
    uint8_t byType = kPlain;
    std::string sReturn;  // at most 10 bytes: a category code, "A_F8", "999", a stock code
    int32_t iCategory = -1;  // the category row of a category line
    T_StockInfoKeys tKey;    // a contract line's commodity
};

struct T_StockInfoList {
    std::vector<T_StockInfoLine> vLines;
    // The keys of the related warrants (kept for the related-warrants screen).
    std::vector<T_StockInfoKeys> vWarrantKeys;
};

// The lines of a stock (kind and code word); false when the stock is not in
// the name table or there is nothing to show.
bool bBuildStockInfoLines(uint16_t wCode, int32_t iKind, T_StockInfoList& tOut);

// The answer of a chosen line: -1 nothing (".70", ".90", a heading without
// a target), 14 the "具有" line (category 7), 144 a category line (its row
// in iCategory), 155 the related-warrants heading, 142 the stock "1000",
// 145 another stock or a contract (tChosen set).
int32_t iStockInfoChoice(const T_StockInfoLine& tLine, T_CommodityLocator& tChosen, int32_t& iCategory);

// Shows the list and answers as iStockInfoChoice; 64536 for ESC, -1 when
// the stock is unknown or has nothing to show.
int32_t vDrawStockInfoPanel(uint16_t wCode, int32_t iKind, T_CommodityLocator& tChosen, int32_t& iCategory);

// Stores the related-warrant keys as table "相關權證資料" (INT16 "Type" =
// the key's second word, "Uno" = its first) of the window's SETTING.DAT.
void vSaveRelatedWarrants(const std::vector<T_StockInfoKeys>& vKeys);
// Appends n blanks (none for n <= 0).
void vPadBlanks(std::string& s, int n);
