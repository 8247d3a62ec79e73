#pragma once
// The column settings of a quote grid as the settings dialogs edit them: one
// row per column (width, alignment, range and filter colour), the fixed lists
// that say, for a grid's settings name, which column titles may carry a range
// and which a filter colour, and the ordering of a range's two texts.
#include <cstdint>
#include <string>
#include <vector>

namespace N_GridViewSet {

struct T_GridColumnSetRow {
    // Sets name, width and alignment, the highlight colour 8, and the two
    // permissions from the lists of the settings name; colour and range stay.
    void vSetup(const std::string& sName, int32_t iWidth, int32_t iAlignment, const std::string& sSettingsName);

    std::string sName;          // title and binding name (DataBinding)
    int32_t iWidth = 1;         // half-width cells (WidthByAsciiNumber)
    int32_t iAlignment = 1;     // 0 left, 1 right, 2 centred (HorizontalStyle)
    int32_t iFilterColor = 0;   // 0 none, 1 white, 2 red, 3 blue (SelectState)
    int32_t iHighlightColor = 8;
    std::string sMax;           // empty: no upper bound (strMax)
    std::string sMin;           // empty: no lower bound (strMin)
    bool bRangeAllowed = false;
    bool bFilterAllowed = false;
};

// Copies of the range and the filter list chosen for a settings name:
// "個股期"/"台指期" futures, "三大法人", "盤中即時價量提示", else the default pair.
void vGetRangeList(const std::string& sSettingsName, std::vector<std::string>& vOut);
void vGetFilterList(const std::string& sSettingsName, std::vector<std::string>& vOut);

}  // namespace N_GridViewSet

// Swaps the two texts when both are non-empty and the minimum's value is
// greater than the maximum's. The statistics tables order their ranges with it too.
void vOrderMaxMinText(std::string& sMax, std::string& sMin);
