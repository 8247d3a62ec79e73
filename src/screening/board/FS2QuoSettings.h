#pragma once
// FS2Quo.set: what the screened-stock board restores when it opens, one
// compressed data-set file per window (SYSTEM\NN\FS2Quo.set).
//
// Three writers share the file: the board itself (its key list, layout,
// list choice, refresh period, screen mode, lower strip and sort column),
// the chart panel ("技術分析設定") and the tick panel. Each one loads the
// whole set, changes only its own tables and saves the whole set again,
// through bRewriteFS2QuoFile, so that no writer loses another's tables.
// Nothing is written while the program is leaving or a layout scenario is
// being switched in.
//
// The board's grid layout lives inside a BINARY cell ("GridView設定值") as
// a nested data set in its plain "dsb" ... "dse" stream: bytes from a file,
// read with every length checked; a blob that does not decode gives the
// default columns.
//
// What is in the file (tables by name; a reader skips tables it does not know):
//   "報價商品"                     STRING "strKeyString": one row per gold-stock key text, in order
//   "報價參數設定(385)"            one row: BINARY "GridView設定值", STRING "黃金報價模式" ("啟用"/"關閉"),
//                                  INT16 "其他報價模式" (0 potential group, 1 user list), INT16 "自選組別" (0-9),
//                                  INT16 "重整頻率" (whole minutes), INT16 "畫面模式" (0 combined, 1 full),
//                                  INT32 "股名欄位寬度", INT32 "股名欄位位置" (the name column in gold mode)
//   "報價參數設定(385)(用戶自設)"  one row: "GridView設定值", "股名欄位寬度", "股名欄位位置" of the
//                                  layout the user last accepted in the column dialog
//   "Lower設定"                    STRING "LowerFlag": "LOWER_NONE" ... "LOWER_ALL"
//   "排序設定"                     STRING "排序設定": the sort column's header ("名稱" unsorted)
//   "報價參數設定"                 earlier versions' screen table without the layout; read, never written
//   "技術分析設定"                 STRING "日分線設定" of the chart panel (FS2TekAnalysis.h)
// The tick panel keeps its own table beside them.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class C_DataSet;

namespace N_GUI::N_Controls {
class C_GridViewEntity;
}

namespace N_FS2MixQuo {

inline constexpr const char* kFS2QuoFile = "FS2Quo.set";

// The board's tables and columns.
inline constexpr const char* kKeyTable = "報價商品";
inline constexpr const char* kKeyColumn = "strKeyString";
inline constexpr const char* kScreenTable = "報價參數設定(385)";
inline constexpr const char* kUserTable = "報價參數設定(385)(用戶自設)";
inline constexpr const char* kOldScreenTable = "報價參數設定";  // read only: earlier versions wrote it
inline constexpr const char* kLowerTable = "Lower設定";
inline constexpr const char* kLowerColumn = "LowerFlag";
inline constexpr const char* kSortTable = "排序設定";
inline constexpr const char* kSortColumn = "排序設定";
inline constexpr const char* kGridColumn = "GridView設定值";
inline constexpr const char* kGoldModeColumn = "黃金報價模式";
inline constexpr const char* kListKindColumn = "其他報價模式";
inline constexpr const char* kListIndexColumn = "自選組別";
inline constexpr const char* kRefreshColumn = "重整頻率";
inline constexpr const char* kScreenModeColumn = "畫面模式";
inline constexpr const char* kNameWidthColumn = "股名欄位寬度";
inline constexpr const char* kNameStyleColumn = "股名欄位位置";
inline constexpr const char* kGoldOn = "啟用";
inline constexpr const char* kGoldOff = "關閉";
inline constexpr const char* kUnsorted = "名稱";

// True while settings must not be written: an exit or a layout reload is pending.
bool bFS2QuoWritesBlocked();
// The window's file into the set; false when it is missing or damaged (the
// set then keeps what was read before the damage).
bool bLoadFS2QuoFile(C_DataSet& ds);
// The set into the window's file; false, writing nothing, while writes are
// blocked or when the file cannot be written.
bool bSaveFS2QuoFile(const C_DataSet& ds);
// The one writer of the file: loads the whole file, lets fnChange change
// its own tables and saves the whole set. False, touching nothing, while
// writes are blocked.
bool bRewriteFS2QuoFile(const std::function<void(C_DataSet&)>& fnChange);

// The grid's settings as the bytes of a nested data set.
std::vector<uint8_t> vGridLayoutBytes(const N_GUI::N_Controls::C_GridViewEntity& grid);
// Decodes the bytes into the set: false for a stream that is cut short or
// has a length beyond its bytes, and for a set without a "ColumnInfo" table.
bool bDecodeGridLayout(const uint8_t* p, int iLength, C_DataSet& ds);
// Loads decoded bytes into the grid; false (the grid untouched) when they
// do not decode.
bool bLoadGridLayout(const uint8_t* p, int iLength, N_GUI::N_Controls::C_GridViewEntity& grid);

// Lower-strip mode and its stored text.
const char* pszLowerFlagText(int iMode);
int iLowerModeOfText(const std::string& s);

// What the board keeps in the file, with its defaults.
struct T_FS2QuoBoardSettings {
    std::vector<std::string> vGoldKeys;     // key texts, in list order
    bool bGoldMode = true;
    int iListKind = 0;                      // 0 potential-stock group, 1 user list
    int iListIndex = 0;                     // 0-9
    int32_t iRefreshMs = 60000;
    int iScreenMode = 0;                    // 0 combined, 1 full board
    int32_t iNameWidth = 6;                 // the name column in gold mode
    int32_t iNameStyle = 0;
    int iLowerMode = 1;
    std::string sSortColumn = kUnsorted;
};

// The name column (the grid's leader column): "黃金股" with the stored
// width and style in gold mode, else "潛力%02d" / "自選%02d", width 6, style 2.
void vSetBoardNameColumn(N_GUI::N_Controls::C_GridViewEntity& grid, const T_FS2QuoBoardSettings& t);
// The name column, then the fifteen default columns in place of all others.
void vSetBoardDefaultColumns(N_GUI::N_Controls::C_GridViewEntity& grid, const T_FS2QuoBoardSettings& t);

// The board's own tables of the file over its settings and grid.
class C_FS2QuoSettings {
public:
    C_FS2QuoSettings(T_FS2QuoBoardSettings& rSettings, N_GUI::N_Controls::C_GridViewEntity& rGrid)
        : m_rSettings(rSettings), m_rGrid(rGrid) {}

    // Writes the board into the set. With bUser: the user layout table only,
    // then the set is saved to the file and read back. False, changing
    // nothing, while writes are blocked.
    bool bWriteSettings(C_DataSet& ds, bool bUser);
    // Reads the board from the set; true when a layout table was found and read.
    bool bReadSettings(C_DataSet& ds, bool bUser);
    void vSetDefaultColumns() { vSetBoardDefaultColumns(m_rGrid, m_rSettings); }
    // The screen table's grid layout alone back into the grid; false, the
    // grid untouched, when the set has none or it does not decode.
    bool bReadScreenLayout(C_DataSet& ds);

private:
    void vWriteKeys(C_DataSet& ds);
    void vWriteLayoutTable(C_DataSet& ds, bool bUser);
    void vReadValues(C_DataSet& ds, const char* pszTable);

    T_FS2QuoBoardSettings& m_rSettings;
    N_GUI::N_Controls::C_GridViewEntity& m_rGrid;
};

}  // namespace N_FS2MixQuo
