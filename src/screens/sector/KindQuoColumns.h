#pragma once
// The everyday quote columns of the sector stock grids: name, code, bid and
// ask, last trade, change, change rate, volumes, open, high, low, previous
// close, amplitude, buy/sell pressure, limit-board and fixed-price volumes,
// trading status and the six user notes. The plain ones draw from the row's
// base values and handle; the others stand on the column base.
#include "gui/GridView.h"

#include <string>
#include <vector>

namespace N_ClassQuo {

// Appends the columns in the stock grids' column order, 名稱 first (its
// refresh brings the row's base values up to date for the others).
void vAddBasicQuoteColumns(std::vector<N_GUI::N_Controls::C_GridView::I_Item*>& vItems);

// The whole column set of a stock grid in the source's column order: the
// everyday columns and every other family whose CONFIG.DAT switch is on.
void vAddStockGridColumns(std::vector<N_GUI::N_Controls::C_GridView::I_Item*>& vItems);
// The titles of that order, 名稱 first.
const std::vector<std::string>& vStockGridTitles();

}  // namespace N_ClassQuo
