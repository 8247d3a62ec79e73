#pragma once
// The stock grids' technical indicator columns (RSV, DIF, D-M, MACD and J2
// of day and five-minute bars, yesterday's RSV and its ratio, the five
// moving averages, the distances from today's high and low, the trend
// class) and the bull-index condition, grade, composite and change columns.
// Each carries the derived-data thread's stored state one step further with
// today's live quote at every evaluation and keeps nothing between them.
#include "gui/GridView.h"

#include <string>

namespace N_ClassQuo {

// The indicator column of a title, null when the title is not one of them
// or its CONFIG.DAT switch is off (the caller owns the column).
N_GUI::N_Controls::C_GridView::I_Item* pNewIndicatorColumn(const std::string& sTitle);

// The bull-index column of a title ("振今" excepted), null when the title
// is not one of them or "BullIndexSwitch" is off.
N_GUI::N_Controls::C_GridView::I_Item* pNewBullIndexColumn(const std::string& sTitle);

}  // namespace N_ClassQuo
