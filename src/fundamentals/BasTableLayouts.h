#pragma once
// What each of the five fundamentals table screens (codes 285-289) shows
// at first: its title strip texts, its header rows, its leader column and
// its default columns, in the order the screens show them.
#include "gui/GridView.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace N_TableBAS {

class C_GridViewData;

struct T_BasTableLayout {
    int32_t iScreenCode;
    const char* pszSettingsTable;   // the table of BasicTable.set
    const char* pszCentre;          // the title strip's centre text
    const char* pszUnit;            // "" for none
    int32_t iHeaderRows;            // 0: the grid's default
};

// The layout of a screen code of 285-289; null for any other.
const T_BasTableLayout* pBasTableLayout(int32_t iScreenCode);
// The data source of a screen code of 285-289, loaded; null for any other.
std::unique_ptr<C_GridViewData> pNewBasTableData(int32_t iScreenCode);
// The leader column: the period of the money supply (289), else the stock
// name, 12 wide at resolution classes 1-4 and 22 wide above.
N_GUI::N_Controls::T_GridColumn tBasLeaderColumn(int32_t iScreenCode, int32_t iResolutionClass);
// The default columns (style 1) of a screen code; empty for any other.
std::vector<N_GUI::N_Controls::T_GridColumn> vBasDefaultColumns(int32_t iScreenCode);

}  // namespace N_TableBAS
