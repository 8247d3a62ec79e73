// The grid engine configured by its owner's texts: options switched by their
// own words, numeric attributes by name, and the settings written into and
// read back from a typed data set ("Master" and "ColumnInfo").
#include "foundation/DataSet.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"
#include "foundation/DataSetTableRef.h"
#include "gui/GridCursorControl.h"
#include "gui/GridSavedColumns.h"
#include "gui/GridViewEntity.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace N_GUI::N_Controls {

namespace {

// Selects the branch of vSetOption. A flag is written straight through pFlag, while the other two
// kinds go through setters, because they must replace a cursor object and not just a number.
enum E_OptionKind { OPT_FLAG, OPT_ROW_STRATEGY, OPT_COLUMN_CYCLE };

struct T_Option {
    const char* pszText;
    uint8_t T_GridViewState::* pFlag;
    // For OPT_COLUMN_CYCLE a non-zero value means the column cursor cycles.
    uint8_t bValue;
    // Must stay false for an entry whose pFlag is null, since bGetOption reads through pFlag as
    // soon as this is true. In the table it is set on some of the switching-on texts and on none
    // of the switching-off ones.
    bool bAnswered;      // read by bGetOption
    E_OptionKind eKind;
    int32_t iKind;       // row strategy
};

// Each flag has two entries on the same field, one for each value. A new flag option needs just
// its pair here, because vSetOption and bGetOption both work from the table.
const T_Option kOptions[] = {
    {"顯示更新反白", &T_GridViewState::bFlashOnUpdate, 1, true, OPT_FLAG, 0},
    {"關閉更新反白", &T_GridViewState::bFlashOnUpdate, 0, false, OPT_FLAG, 0},
    {"更新時反白欄位框", &T_GridViewState::bFlashFrameOnly, 1, false, OPT_FLAG, 0},
    {"更新時反白整個欄位", &T_GridViewState::bFlashFrameOnly, 0, false, OPT_FLAG, 0},
    {"顯示標題", &T_GridViewState::bShowHeader, 1, true, OPT_FLAG, 0},
    {"關閉標題", &T_GridViewState::bShowHeader, 0, false, OPT_FLAG, 0},
    {"顯示標題游標", &T_GridViewState::bShowColumnCursor, 1, true, OPT_FLAG, 0},
    {"關閉標題游標", &T_GridViewState::bShowColumnCursor, 0, false, OPT_FLAG, 0},
    {"顯示游標", &T_GridViewState::bShowCursor, 1, true, OPT_FLAG, 0},
    {"關閉游標", &T_GridViewState::bShowCursor, 0, false, OPT_FLAG, 0},
    {"游標頁移動", nullptr, 0, false, OPT_ROW_STRATEGY, 0},
    {"游標資料移動", nullptr, 0, false, OPT_ROW_STRATEGY, 1},
    {"游標頁循環", nullptr, 0, false, OPT_ROW_STRATEGY, 2},
    {"游標資料循環", nullptr, 0, false, OPT_ROW_STRATEGY, 3},
    {"欄位游標循環", nullptr, 1, false, OPT_COLUMN_CYCLE, 0},
    {"欄位游標不循環", nullptr, 0, false, OPT_COLUMN_CYCLE, 0},
    {"啟動游標跟隨滑鼠移動", &T_GridViewState::bCursorFollowsMouse, 1, true, OPT_FLAG, 0},
    {"關閉游標跟隨滑鼠移動", &T_GridViewState::bCursorFollowsMouse, 0, false, OPT_FLAG, 0},
    {"啟動標題游標跟隨滑鼠移動", &T_GridViewState::bColumnCursorFollowsMouse, 1, true, OPT_FLAG, 0},
    {"關閉標題游標跟隨滑鼠移動", &T_GridViewState::bColumnCursorFollowsMouse, 0, false, OPT_FLAG, 0},
    {"啟動滑鼠滾輪資料列卷動", &T_GridViewState::bWheelScrollsRows, 1, true, OPT_FLAG, 0},
    {"關閉滑鼠滾輪資料列卷動", &T_GridViewState::bWheelScrollsRows, 0, false, OPT_FLAG, 0},
};

// Compares whole strings byte by byte, so a caller's text must have the same encoding and spelling
// as the table. Returns null for an unknown text.
const T_Option* pFindOption(const std::string& s) {
    for (const T_Option& o : kOptions)
        if (s == o.pszText) return &o;
    return nullptr;
}

const char* const kFontSize = "字型大小";

// The names vSetAttribute accepts. A name that gets a branch there must be listed here as well, or
// the setter returns before reaching the branch.
const char* const kAttributes[] = {
    "游標位置", "字型大小", "區塊數量", "標題游標位置", "標題起始欄位", "分隔線寬度",
    "欄位間隔比例(%)", "資料顯示起始位置", "資料顯示數量", "抬頭行數", "至少出現的欄位數", "凍結欄位數",
};

bool bIsAttribute(const std::string& s) {
    for (const char* p : kAttributes)
        if (s == p) return true;
    return false;
}

// The byte keys of "Master" and the state fields they hold, in column order.
struct T_ByteKey {
    const char* pszName;
    uint8_t T_GridViewState::* pFlag;
};
// Saving creates the columns in this order, but loading finds them by name, so the order does not
// affect reading.
const T_ByteKey kByteKeys[] = {
    {"IsUseLeaderColumn", &T_GridViewState::bUseLeaderColumn},
    {"IsUseColumnRow", &T_GridViewState::bShowHeader},
    {"IsDrawFlashBlock", &T_GridViewState::bFlashOnUpdate},
    {"IsDrawColumnCursor", &T_GridViewState::bShowColumnCursor},
    {"IsDrawCursor", &T_GridViewState::bShowCursor},
    {"IsColumnCursorCycle", &T_GridViewState::bColumnCursorCycle},
};

// The position in this list is the link to the values: aiValues in bSaveSettings and the ai[]
// indexes in bLoadSettings follow the same order. A key added or moved here has to be added or
// moved in both.
const char* const kIntKeys[] = {
    "CursorControl", "PageBeginIndex", "CursorIndex", "ColumnBegin", "ColumnCursor",
    "FontSize", "SplitterWidth", "ViewBlockNumber", "ColumnGapDivisor",
};

struct T_ColumnIntKey {
    const char* pszName;
    int32_t T_GridColumn::* pField;
};
// Drives column creation, writing, reading and the size of aiInts, so one entry here carries a
// field through the whole save and load.
const T_ColumnIntKey kColumnInts[] = {
    {"WidthByAsciiNumber", &T_GridColumn::WidthByAsciiNumber}, {"HorizontalStyle", &T_GridColumn::HorizontalStyle},
    {"ColorFront1", &T_GridColumn::ColorFront1},               {"ColorFront2", &T_GridColumn::ColorFront2},
    {"ColorBack1", &T_GridColumn::ColorBack1},                 {"ColorBack2", &T_GridColumn::ColorBack2},
};

// Old column names that load under their new ones.
const char* const kRenamed[][2] = {{"大戶比增", "大戶增比"}, {"散戶比增", "散戶增比"}};
// Columns no longer offered: dropped on load.
const char* const kRetired[] = {"總金額", "法人買賣超張數"};

bool bRetiredColumn(const std::string& sHeader) {
    for (const char* p : kRetired)
        if (sHeader == p) return true;
    return false;
}

// Reads the same key as bLoadSettings, so both agree on whether the first column row is the
// leader.
bool bLeaderInSettings(C_DataSet& ds) {
    return ds.pTable("Master")->tBegin().tGetCell("IsUseLeaderColumn").iGetInt8() != 0;
}

// The column table's cells by name, found once a table instead of at every
// cell of every row (-1 for a name the table lacks: its cells read empty).
struct T_ColumnCells {
    // Accepts a null table or one without a body; every index is then -1. The indexes hold for
    // this table's present columns, so build the object after the columns have been added.
    explicit T_ColumnCells(const C_DataSetTable* pTable) {
        const C_DataSetTableBody* p = pTable ? pTable->pBody() : nullptr;
        auto find = [p](const char* psz) { return p ? p->iFindColumn(psz) : -1; };
        iHeaderText = find("HeaderText");
        iDataBinding = find("DataBinding");
        for (size_t i = 0; i < std::size(kColumnInts); ++i) aiInts[i] = find(kColumnInts[i].pszName);
        iStrMax = find("strMax");
        iStrMin = find("strMin");
        iSelectState = find("SelectState");
    }
    int iHeaderText, iDataBinding, aiInts[std::size(kColumnInts)], iStrMax, iStrMin, iSelectState;
};

// Appends a row and fills it through the same row object, so consecutive calls write consecutive
// rows. The indexes must come from the table that the row belongs to.
void vWriteColumn(C_DataSetRow& row, const T_ColumnCells& t, const T_GridColumn& c) {
    row.vAppendRow();
    row.tGetCellAt(t.iHeaderText).vSetString(c.HeaderText);
    row.tGetCellAt(t.iDataBinding).vSetString(c.DataBinding);
    for (size_t i = 0; i < std::size(kColumnInts); ++i) row.tGetCellAt(t.aiInts[i]).vSetInt32(c.*kColumnInts[i].pField);
    row.tGetCellAt(t.iStrMax).vSetString(c.strMax);
    row.tGetCellAt(t.iStrMin).vSetString(c.strMin);
    row.tGetCellAt(t.iSelectState).vSetInt32(c.SelectState);
}

// Fields that are not saved, such as pItem, bMarked and iHeaderCursorColor, keep their defaults. A
// saved field whose column is missing is overwritten by the empty cell's value, so a missing
// WidthByAsciiNumber gives 0 and not the default 1.
T_GridColumn tReadColumn(const C_DataSetRow& row, const T_ColumnCells& t) {
    T_GridColumn c;
    c.HeaderText = row.tGetCellAt(t.iHeaderText).sGetString();
    c.DataBinding = row.tGetCellAt(t.iDataBinding).sGetString();
    for (size_t i = 0; i < std::size(kColumnInts); ++i) c.*kColumnInts[i].pField = row.tGetCellAt(t.aiInts[i]).lGetInt32();
    c.strMax = row.tGetCellAt(t.iStrMax).sGetString();
    c.strMin = row.tGetCellAt(t.iStrMin).sGetString();
    c.SelectState = row.tGetCellAt(t.iSelectState).lGetInt32();
    return c;
}

}  // namespace

// ---- options

void C_GridViewEntity::vSetOption(const std::string& sText) {
    const T_Option* o = pFindOption(sText);
    // An unknown text changes nothing and asks for no layout.
    if (!o) return;
    switch (o->eKind) {
    case OPT_FLAG: m_tState.*o->pFlag = o->bValue; break;
    case OPT_ROW_STRATEGY: vSetCursorControl(o->iKind); break;
    case OPT_COLUMN_CYCLE: vSetColumnCursorCycle(o->bValue != 0); break;
    }
    // The flash flag is looked at while a cell is drawn and moves nothing, so it alone skips the
    // new layout. The entries with a null pFlag differ from it too and do ask for one.
    if (o->pFlag != &T_GridViewState::bFlashOnUpdate) bNeedLayout = 1;
}

bool C_GridViewEntity::bGetOption(const std::string& sText) const {
    const T_Option* o = pFindOption(sText);
    // The order of the tests matters: bAnswered keeps the entries with a null pFlag from being
    // read through. A switching-off text answers false whatever the flag holds, so callers ask
    // with the switching-on text.
    return o && o->bAnswered && m_tState.*o->pFlag != 0;
}

// ---- attributes

int32_t C_GridViewEntity::iGetAttribute(const std::string& n) const {
    const T_GridViewState& s = m_tState;
    if (n == "游標位置") {
        // The page start plus the cursor's place on the page is the data index: a page from 20
        // with cursor 3 gives 23. Without a source, or past its last row, the answer is -1.
        const int32_t d = s.iPageBegin + s.iCursor;
        return s.pData && d < s.pData->iGetRowCount() ? d : -1;
    }
    // Answers 0 while the pen has no font, although the state still holds a size for the layout.
    if (n == kFontSize) return s.tTextPen.m_pFont ? s.iFontSize() : 0;
    if (n == "區塊數量") return s.iBlockCount;
    if (n == "標題游標位置") return s.iColumnCursor;
    if (n == "標題起始欄位") return s.iColumnBegin;
    if (n == "分隔線寬度") return s.iSeparatorWidth;
    if (n == "欄位間隔比例(%)") return s.iColumnGapRatio;
    if (n == "資料顯示起始位置") return s.iPageBegin;
    // Comes from the blocks of the last layout, so it lags behind a change that still waits for
    // one.
    if (n == "資料顯示數量") return m_tCursor.iVisibleRows();
    if (n == "至少出現的欄位數") return s.iMinColumns;
    if (n == "凍結欄位數") return s.iFrozenColumns;
    // An unknown name also answers 0, so the result does not tell it from an attribute whose value
    // is 0.
    return 0;
}

void C_GridViewEntity::vSetAttribute(const std::string& n, int32_t v) {
    if (!bIsAttribute(n)) return;
    // Set before the value is checked, so a known name brings a new layout even when its value is
    // refused below.
    bNeedLayout = 1;
    if (v < 0 && n != kFontSize) return;
    T_GridViewState& s = m_tState;
    // Counts the columns of the list; the leader column is kept apart and is not included.
    const int32_t iColumns = static_cast<int32_t>(s.vColumns.size());
    if (n == "游標位置") {
        vSetCursorPosition(v);
    } else if (n == kFontSize) {
        s.vSetFontSize(v);
    } else if (n == "區塊數量") {
        s.iBlockCount = v;
    } else if (n == "標題游標位置") {
        // Stored without an upper check, because vDraw pulls it back to the last header cell.
        s.iColumnCursor = v;
    } else if (n == "標題起始欄位") {
        if (v < iColumns) s.iColumnBegin = v;
    } else if (n == "分隔線寬度") {
        s.iSeparatorWidth = v;
    } else if (n == "欄位間隔比例(%)") {
        s.vSetColumnGapRatio(v);
        s.iRowGap = 1;
    } else if (n == "資料顯示起始位置") {
        // The cursor keeps its place on the page, so its data index moves along. The next layout
        // then aligns the page: with 15 visible rows, start 40 and cursor 3 (row 43) become start
        // 30 and cursor 13.
        if (s.pData && v < s.pData->iGetRowCount()) s.iPageBegin = v;
    } else if (n == "抬頭行數") {
        s.iHeaderRows = v;
        s.vSetColumnGapRatio(s.iColumnGapRatio);
        s.iRowGap = 1;
    } else if (n == "至少出現的欄位數") {
        s.iMinColumns = v;
    } else if (n == "凍結欄位數") {
        // The three fields move together, so that scrolling starts behind the frozen columns: a
        // value of 2 gives 2 frozen columns, start 2 and cursor 3. A value at or past the column
        // count leaves all three alone.
        if (v < iColumns) {
            s.iFrozenColumns = v;
            s.iColumnBegin = v;
            s.iColumnCursor = v + 1;
        }
    }
}

// Within the shown page just the cursor moves; otherwise the page jumps to the multiple of V that
// holds d. With V = 10 and a page from 0, d = 37 gives start 30 and cursor 7. With no visible rows
// the call does nothing, which also keeps V out of the divisions.
void C_GridViewEntity::vSetCursorPosition(int32_t d) {
    T_GridViewState& s = m_tState;
    const int32_t V = iVisibleRows();
    if (V == 0) return;
    if (d < s.iPageBegin || d >= s.iPageBegin + V) {
        s.iPageBegin = V * (d / V);
        s.iCursor = d % V;
    } else {
        s.iCursor = d - s.iPageBegin;
    }
    // Passing false keeps a page that starts off a multiple of V where it is, as long as the
    // cursor lies on it.
    vAlignPage(false);
}

// ---- saved settings

bool C_GridViewEntity::bSaveSettings(C_DataSet& ds) const {
    const T_GridViewState& s = m_tState;
    ds.vClear();
    C_DataSetTable* pMaster = ds.pTable("Master");
    C_DataSetTableRef master(pMaster);
    // The columns are made before the row is appended, since the cells are then filled by column
    // name.
    for (const T_ByteKey& k : kByteKeys) master.bAddInt8Column(k.pszName);
    for (const char* p : kIntKeys) master.bAddInt32Column(p);
    C_DataSetRow row = pMaster->tBegin();
    row.vAppendRow();
    for (const T_ByteKey& k : kByteKeys) row.tGetCell(k.pszName).vSetInt8(s.*k.pFlag ? 1 : 0);
    // Same order and count as kIntKeys, whose size bounds the loop below; a shorter list here
    // would be read past its end.
    const int32_t aiValues[] = {s.iCursorControl, s.iPageBegin,      s.iCursor,
                                s.iColumnBegin,   s.iColumnCursor,   s.iFontSize(),
                                s.iSeparatorWidth, s.iBlockCount,    s.iColumnGapRatio};
    for (size_t i = 0; i < std::size(kIntKeys); ++i) row.tGetCell(kIntKeys[i]).vSetInt32(aiValues[i]);

    C_DataSetTable* pInfo = ds.pTable("ColumnInfo");
    C_DataSetTableRef info(pInfo);
    info.bAddStringColumn("HeaderText", "");
    info.bAddStringColumn("DataBinding", "");
    for (const T_ColumnIntKey& k : kColumnInts) info.bAddInt32Column(k.pszName);
    info.bAddStringColumn("strMax", "");
    info.bAddStringColumn("strMin", "");
    info.bAddInt32Column("SelectState");
    C_DataSetRow col = pInfo->tBegin();
    // Built after the last column is added, because the names are looked up here once.
    const T_ColumnCells tCells(pInfo);
    // The leader has no mark of its own in the table. It is the first row, and IsUseLeaderColumn
    // in "Master" tells the load to take it so.
    if (s.bUseLeaderColumn) vWriteColumn(col, tCells, m_tLeaderColumn);
    for (const T_GridColumn& c : s.vColumns) vWriteColumn(col, tCells, c);
    return true;
}

bool C_GridViewEntity::bLoadSettings(C_DataSet& ds) {
    T_GridViewState& s = m_tState;
    C_DataSetRow row = ds.pTable("Master")->tBegin();
    // A missing row reads every key as 0: the cells of a row past the end are empty.
    for (const T_ByteKey& k : kByteKeys) s.*k.pFlag = row.tGetCell(k.pszName).iGetInt8() != 0 ? 1 : 0;
    int32_t ai[std::size(kIntKeys)];
    for (size_t i = 0; i < std::size(kIntKeys); ++i) ai[i] = row.tGetCell(kIntKeys[i]).lGetInt32();
    s.iCursorControl = ai[0];
    // Positions of rows and columns: none before the first, and none so far
    // on that a page, row or column added to them passes 32 bits (a damaged
    // file's numbers).
    s.iPageBegin = std::clamp(ai[1], 0, INT32_MAX / 4);
    s.iCursor = std::clamp(ai[2], 0, INT32_MAX / 4);
    s.iColumnBegin = std::clamp(ai[3], 0, INT32_MAX / 4);
    s.iColumnCursor = std::clamp(ai[4], 0, INT32_MAX / 4);
    // A size without a bitmap font (0 from an older file) keeps the current font.
    if (ai[5] > 0 && s.tTextPen.pSelectFontSize(ai[5]))
        s.vSetFontSize(ai[5]);
    else
        s.tTextPen.pSelectFontSize(s.iFontSize());
    // The splitter width and block count are kept as stored; vMakeBlocks limits them to the view
    // at each layout without changing them here.
    s.iSeparatorWidth = ai[6];
    s.iBlockCount = ai[7];
    // Also recomputes the pixel gap, which is needed when the font was kept and vSetFontSize did
    // not run.
    s.vSetColumnGapRatio(ai[8]);
    s.iRowGap = 1;

    s.vColumns.clear();
    bool bFirst = true;
    C_DataSetTable* pInfo = ds.pTable("ColumnInfo");
    const T_ColumnCells tCells(pInfo);
    for (C_DataSetRow c = pInfo->tBegin(); c.bIsValid(); ++c) {
        T_GridColumn col = tReadColumn(c, tCells);
        // The first row is the leader whatever its name, so it is taken before the retired and
        // renamed names are looked at.
        if (bFirst && s.bUseLeaderColumn) {
            bFirst = false;
            m_tLeaderColumn = col;
            continue;
        }
        bFirst = false;
        if (bRetiredColumn(col.HeaderText)) continue;
        for (const auto& r : kRenamed)
            if (col.HeaderText == r[0]) {
                // Both texts change, because the header is what the user sees and DataBinding is
                // the name by which vBindColumns finds the item.
                col.HeaderText = r[1];
                col.DataBinding = r[1];
            }
        s.vColumns.push_back(std::move(col));
    }

    // The flag was merely copied above; this call builds the column cursor object that goes with
    // it.
    vSetColumnCursorCycle(s.bColumnCursorCycle != 0);
    const int32_t iLoadedControl = s.iCursorControl;
    // For 0 to 3 this replaces the row cursor object. For another number the object in use stays.
    vSetCursorControl(iLoadedControl);
    s.iCursorControl = iLoadedControl;   // kept even when outside 0-3
    bNeedLayout = 1;
    return true;
}

// The same walk as the load's, the header texts alone.
bool bSavedSettingsHaveColumns(C_DataSet& ds) {
    // The leader and retired rules must stay in step with bLoadSettings. Renaming needs no step
    // here, as a renamed column still counts. With the leader flag set, a leader row followed by
    // 總金額 gives false; one more row named 大戶比增 gives true.
    const bool bLeader = bLeaderInSettings(ds);
    C_DataSetTable* pInfo = ds.pTable("ColumnInfo");
    const T_ColumnCells tCells(pInfo);
    bool bFirst = true;
    for (C_DataSetRow c = pInfo->tBegin(); c.bIsValid(); ++c) {
        if (bFirst && bLeader) {
            bFirst = false;
            continue;
        }
        bFirst = false;
        if (!bRetiredColumn(c.tGetCellAt(tCells.iHeaderText).sGetString())) return true;
    }
    return false;
}

}  // namespace N_GUI::N_Controls
