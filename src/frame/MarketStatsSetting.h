#pragma once
// The statistics scope of the market screens (trend, detail, wave analysis): the
// table "F2畫面報價格式" of the window's SETTING.DAT, one row "設定內容"
// whose "數值" is 0 for the whole market (warrants and funds included) and
// 1 for stocks only.
#include <string>

namespace N_Frame {

constexpr const char* kMarketStatsTable = "F2畫面報價格式";
constexpr const char* kMarketStatsVersion = "1.0";

// True when the table exists; the value of its setting row (the later one
// of two) goes through piValue. A row of another version is used, then the
// whole table is removed and the set saved at once.
bool bReadMarketStatsSetting(int* piValue, const std::string& sVersion = kMarketStatsVersion);
// Sets every setting row, or makes the table with one; true when the set
// was saved. Nothing is written while a layout switch is pending.
bool bWriteMarketStatsSetting(int iValue, const std::string& sVersion = kMarketStatsVersion);

}  // namespace N_Frame
