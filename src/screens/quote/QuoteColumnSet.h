#pragma once
// What the quote blocks of the other markets share with the stock blocks:
// an offered column set rebuilt from a table, a default column list laid
// after the name column, and the quote-tab strip below the grid.
#include "gui/TabbedPage.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct T_StockInfoKeys;

namespace N_Quote {

class C_Quote_Base;
class C_Quote_Data;

struct T_ColumnSpec {
    const char* pszName;
    int32_t iWidth;
    int32_t iStyle = 1;   // horizontal style: 0 left, 1 right
};

// The row source's columns rebuilt from scratch; stops once the column
// registry is gone at exit.
void vRebuildOfferedColumns(C_Quote_Data& rows, const T_ColumnSpec* p, size_t n);
// The grid's columns replaced by the list (header = binding name).
void vReplaceGridColumns(C_Quote_Base& b, const T_ColumnSpec* p, size_t n);
template <size_t N>
void vRebuildOfferedColumns(C_Quote_Data& rows, const T_ColumnSpec (&a)[N]) {
    vRebuildOfferedColumns(rows, a, N);
}
template <size_t N>
void vReplaceGridColumns(C_Quote_Base& b, const T_ColumnSpec (&a)[N]) {
    vReplaceGridColumns(b, a, N);
}

// The quote-tab layout: the strip 32 pixels high under the grid while the
// tabs are shown.
void vQuoteTabBounds(C_Quote_Base& b, N_GUI::N_Controls::T_Rect4& tTabRect, int32_t x, int32_t y, int32_t w,
                     int32_t h);
int32_t iToggleQuoteTabsOf(C_Quote_Base& b);
void vNextQuoteTabOf(C_Quote_Base& b);

// The rows loaded, then the new-high and new-low marks set again from the
// configuration, so that every reload keeps them.
void vLoadRows(C_Quote_Base& b, const std::vector<T_StockInfoKeys>& v);

// The named kernel's keys; a missing kernel is traced once per name and
// gives no keys.
bool bKernelKeysOrTrace(const char* pszBlock, const char* pszKernel, std::vector<T_StockInfoKeys>& v);

// A header text made safe for a menu item's markup: the characters that
// would end an attribute or an element are dropped, Big5 pairs kept whole,
// and the text cut to at most uMax bytes without splitting a pair.
std::string sMenuSafeText(const std::string& s, size_t uMax);

}  // namespace N_Quote
