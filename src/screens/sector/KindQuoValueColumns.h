#pragma once
// The value columns of the sector stock grids: estimates, limits and market
// values; fundamentals with the valuation band; chips and period changes.
// Each is made of the hub's current-status fields alone.
#include "gui/GridView.h"

#include <string>

namespace N_ClassQuo {

// The column of a title, null when the title is not of that family (the
// caller owns the column).
N_GUI::N_Controls::C_GridView::I_Item* pNewMarketColumn(const std::string& sTitle);
N_GUI::N_Controls::C_GridView::I_Item* pNewFundamentalColumn(const std::string& sTitle);

}  // namespace N_ClassQuo
