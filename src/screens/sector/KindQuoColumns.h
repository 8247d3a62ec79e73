#pragma once
// The everyday quote columns of the sector stock grids: name, code, bid and
// ask, last trade, change, change rate, volumes, open, high, low, previous
// close, amplitude, buy/sell pressure, limit-board and fixed-price volumes,
// trading status and the six user notes. The plain ones draw from the row's
// base values and handle; the others stand on the column base.
#include "gui/GridView.h"

#include <vector>

namespace N_ClassQuo {

// Appends the columns in the stock grids' column order, 名稱 first (its
// refresh brings the row's base values up to date for the others).
void vAddBasicQuoteColumns(std::vector<N_GUI::N_Controls::C_GridView::I_Item*>& vItems);

}  // namespace N_ClassQuo
