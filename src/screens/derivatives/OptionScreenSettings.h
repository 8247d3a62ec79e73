#pragma once
// The option quotation screen's own stores, all per window:
//   SETTING.DAT table "選擇權畫面報價設定": the strike list's font size and
//     the lower-line mode, one row "選擇權":
//       名稱 STRING | 紀錄檔版本 STRING ("1.0") | 字型大小 INT32 | 新聞列顯示方式 STRING
//   OPTSCRN.DAT (task file): the selected strike row, below;
//   ComboKey.DAT (task file): the key of the last contract chosen for a
//     tick display (ComboKeyFile.h); also read by the option tick screens.
// Nothing is written while the settings are frozen (a layout switch or the
// exit is under way).
#include "foundation/StockInfoKeys.h"
#include "screens/derivatives/ComboKeyFile.h"

#include <cstdint>
#include <string>

#pragma pack(push, 1)
// OPTSCRN.DAT: one little-endian int32 at offset 0, the row index (0 the
// first row); a negative value is no row.
struct T_OptionScreenFile {
    int32_t iSelectedRow;
};
static_assert(sizeof(T_OptionScreenFile) == 4);
#pragma pack(pop)

constexpr char kOptionSettingTable[] = "選擇權畫面報價設定";
constexpr char kOptionSettingRow[] = "選擇權";
constexpr char kOptionSettingVersion[] = "1.0";
constexpr char kOptionScreenFile[] = "OPTSCRN.DAT";

// Lower-line modes and their words.
enum E_OptionLowerMode : int32_t { OPTION_LOWER_NONE = 0, OPTION_LOWER_LOWER = 2, OPTION_LOWER_NEWS = 4, OPTION_LOWER_ALL = 15 };

// Callers preset both to -1: they are written only from a valid row. False
// without the table, or when a row has no font size or an unknown mode
// before any known one. A table of another version is dropped after this
// read.
bool bLoadOptionFontSetting(int32_t& iFontSize, int32_t& iLowerMode);
// The result of the save; false and nothing written while frozen.
bool bSaveOptionFontSetting(int32_t iFontSize, int32_t iLowerMode);

// OPTSCRN.DAT. The load is false for a missing or short file and for a
// negative row (the out value then unchanged).
bool bLoadCursorRowFile(int32_t& iRow);
bool bSaveCursorRowFile(int32_t iRow);

