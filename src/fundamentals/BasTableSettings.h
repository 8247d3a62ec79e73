#pragma once
// BasicTable.set, the per-window layouts of the five fundamentals tables:
// the shared table "基本面分析表" (the grid font size and the layout version
// "V1.0") and one table per screen whose "Data" holds the grid's settings
// as a serialised data set.
#include <cstdint>
#include <string>

namespace N_GUI::N_Controls {
class C_GridViewEntity;
}

namespace N_TableBAS {

inline constexpr const char* kBasSettingsFile = "BasicTable.set";
inline constexpr const char* kBasSharedTable = "基本面分析表";
inline constexpr const char* kBasLayoutVersion = "V1.0";
// The name older files kept the dividend layout under; read once, dropped
// at the next save.
inline constexpr const char* kBasOldDivCashTable = "除權除息增資(519-2)";

// Reads the shared font size into iFontSize (left as it is without one) and
// applies the screen's saved grid layout: true when it did. False means the
// caller sets its default columns; a layout of another version (or none)
// is then dropped from the file, and a damaged file or layout is traced.
bool bLoadBasTableSettings(const std::string& sTable, N_GUI::N_Controls::C_GridViewEntity& g, int32_t& iFontSize);
// Writes the grid (its cursor at row 0 in the file, kept on screen) and the
// font size; nothing while a layout scenario is switched in.
void vSaveBasTableSettings(const std::string& sTable, N_GUI::N_Controls::C_GridViewEntity& g, int32_t iFontSize);

}  // namespace N_TableBAS
