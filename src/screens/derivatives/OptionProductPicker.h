#pragma once
// The option product picker: one title per product group (the first two
// characters of its series' codes) and under it the group's series (one
// product in one contract month), in a search menu. Groups the mapping
// table's "指數型期貨" names come first, in its order, the others by their
// group key.
#include "foundation/StockInfoKeys.h"
#include "gui/TextSearchDialog.h"

#include <string>
#include <vector>

// The series key of a contract: bytes 0-3 kept, the rest 0.
T_StockInfoKeys tOptionSeriesKey(const T_StockInfoKeys& tContract);
// A name without its last two bytes, never cutting a Big5 character in two;
// a name of fewer than two bytes gives nothing.
std::string sOptionGroupName(const std::string& sName);

// The menu's titles and their series lists, built from the options kernel's
// keys; false without that kernel or without a series.
bool bBuildOptionProductMenu(std::vector<T_SearchItem>& vTitles,
                             std::vector<std::vector<T_SearchItem>>& vSeries);
// Runs the picker: true with the chosen series' key.
bool bPickOptionProduct(T_StockInfoKeys& tKey);
