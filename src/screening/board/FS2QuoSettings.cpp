/*
 * Moves the board's settings and its grid layout between memory and the tables of one data-set
 * file. Values travel through a C_DataSet: reading fills the settings and the grid from its
 * tables, writing adds missing tables, columns and rows and then fills the cells. The grid layout
 * takes one step more, since it is saved as a data set of its own, turned into bytes and kept in a
 * binary cell. C_FS2QuoSettings holds only references, so the settings and the grid must outlive
 * it. Both the writing method and the file functions refuse to write while an exit or a layout
 * reload is pending.
 */
#include "screening/board/FS2QuoSettings.h"

#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetStream.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/DataSetTypeInfo.h"
#include "foundation/ScreenSetting.h"
#include "foundation/WholeFile.h"
#include "frame/LayoutScenario.h"
#include "gui/GridView.h"
#include "gui/GridViewEntity.h"
#include "shell/ExitCheck.h"

#include <cstdio>

namespace N_FS2MixQuo {

using N_GUI::N_Controls::C_GridViewEntity;
using N_GUI::N_Controls::T_GridColumn;

namespace {

// The lower-strip texts by mode; any other mode is stored as "LOWER_ALL".
constexpr const char* kLowerTexts[] = {"LOWER_NONE", "LOWER_LOWER", "LOWER_NEWS", "LOWER_NEWS_TIME", "LOWER_TIME"};

struct T_DefaultColumn {
    const char* pszTitle;
    int32_t iWidth;
};
// The order here is the order on the grid, because vSetBoardDefaultColumns appends the entries one
// by one.
constexpr T_DefaultColumn kDefaultColumns[] = {
    {"買進", 5}, {"賣出", 5}, {"成交", 5}, {"漲跌", 5}, {"漲幅", 5}, {"總量", 6}, {"代碼", 7}, {"現量", 6},
    {"內盤", 6}, {"外盤", 6}, {"最高", 5}, {"最低", 5}, {"昨收", 5}, {"未平倉", 6}, {"價差", 5}};

// The first valid row of a table, -1 when none (or no table).
int iFS2FirstRow(const C_DataSetTable* p) {
    // A null table or one without a body counts as empty, so the result of pFindTable can be
    // passed in unchecked.
    return p && p->pBody() ? p->pBody()->iFirstRow() : -1;
}

bool bFS2HasColumn(const C_DataSetTable* p, const char* pszName) {
    return p && p->pBody() && p->pBody()->iFindColumn(pszName) >= 0;
}

// The column is looked up by name on each call, so no index has to stay valid while columns are
// added. A missing table, body or column gives index -1.
C_DataSetCell tFS2Cell(C_DataSetTable* p, const char* pszColumn, int iRow) {
    const int iColumn = p && p->pBody() ? p->pBody()->iFindColumn(pszColumn) : -1;
    return C_DataSetCell(p, iColumn, iRow);
}

// The valid row to write into: the first, appended when there is none.
int iFS2RowForWriting(C_DataSetTable* p) {
    // Reusing the first row keeps a one-row table at one row however often it is saved.
    const int i = iFS2FirstRow(p);
    if (i >= 0) return i;
    C_DataSetRow r = p->tBegin();
    return r.iAppendRow();
}

}  // namespace

bool bFS2QuoWritesBlocked() { return g_bExitAll.load() || N_Frame::bLayoutReloadPending(); }

bool bLoadFS2QuoFile(C_DataSet& ds) { return C_ScreenSetting::bLoadSetting(ds, kFS2QuoFile); }

bool bSaveFS2QuoFile(const C_DataSet& ds) {
    if (bFS2QuoWritesBlocked()) return false;
    // The board tells no failed save of its file: one there but unreadable
    // counts as said, and the refusal is only traced.
    (void)sUnreadFileMessageOnce(sWindowSystemFile(kFS2QuoFile));
    return C_ScreenSetting::bSaveSetting(ds, kFS2QuoFile);
}

bool bRewriteFS2QuoFile(const std::function<void(C_DataSet&)>& fnChange) {
    // Checked before loading, so that fnChange does not run for a save that would be refused.
    // bSaveFS2QuoFile checks again, since an exit or reload may begin while fnChange runs.
    if (bFS2QuoWritesBlocked()) return false;
    C_DataSet ds;
    // A missing file starts an empty set; a damaged one keeps the tables
    // read before the damage, which this write then keeps.
    if (!bLoadFS2QuoFile(ds) && ds.iTableCount() > 0)
        iBugOut(0, "[FS2Quo]%s damaged, %d tables kept", kFS2QuoFile, ds.iTableCount());
    fnChange(ds);
    return bSaveFS2QuoFile(ds);
}

std::vector<uint8_t> vGridLayoutBytes(const C_GridViewEntity& grid) {
    C_DataSet ds;
    grid.bSaveSettings(ds);
    std::vector<uint8_t> v;
    vSaveDataSetToBuffer(v, ds);
    return v;
}

bool bDecodeGridLayout(const uint8_t* p, int iLength, C_DataSet& ds) {
    // Cleared before the checks, so null or empty bytes leave an empty set and not the caller's
    // earlier tables.
    ds.vClear();
    if (!p || iLength <= 0) return false;
    if (!bLoadDataSetFromBuffer(p, static_cast<size_t>(iLength), ds)) return false;
    // A stream of some other set decodes but lays out nothing.
    return ds.bHasTable("ColumnInfo");
}

bool bLoadGridLayout(const uint8_t* p, int iLength, C_GridViewEntity& grid) {
    // Decoding goes into a local set first; the grid is reached only once the bytes have proved to
    // hold a "ColumnInfo" table.
    C_DataSet ds;
    if (!bDecodeGridLayout(p, iLength, ds)) return false;
    return grid.bLoadSettings(ds);
}

const char* pszLowerFlagText(int iMode) {
    // The mode is the index into the table: 0 gives "LOWER_NONE" and 4 "LOWER_TIME", while -1 or 5
    // falls outside and gives "LOWER_ALL".
    return iMode >= 0 && iMode < static_cast<int>(std::size(kLowerTexts)) ? kLowerTexts[iMode] : "LOWER_ALL";
}

int iLowerModeOfText(const std::string& s) {
    for (int i = 0; i < static_cast<int>(std::size(kLowerTexts)); ++i)
        if (s == kLowerTexts[i]) return i;
    return 1;  // "LOWER_ALL" and anything else: the lower strip
}

void vSetBoardNameColumn(C_GridViewEntity& grid, const T_FS2QuoBoardSettings& t) {
    T_GridColumn c;
    if (t.bGoldMode) {
        c.vSet("黃金股", kUnsorted, t.iNameWidth, t.iNameStyle);
    } else {
        char sz[16];
        // The stored index counts from 0 and the title from 1: with list kind 1, index 0 reads
        // "自選01" and index 9 "自選10".
        std::snprintf(sz, sizeof sz, t.iListKind == 1 ? "自選%02d" : "潛力%02d", t.iListIndex + 1);
        c.vSet(sz, kUnsorted, 6, 2);
    }
    grid.vSetLeaderColumn(c);
}

void vSetBoardDefaultColumns(C_GridViewEntity& grid, const T_FS2QuoBoardSettings& t) {
    vSetBoardNameColumn(grid, t);
    std::vector<T_GridColumn>& v = *grid.pGetColumns();
    v.clear();
    for (const T_DefaultColumn& d : kDefaultColumns) {
        T_GridColumn c;
        c.vSet(d.pszTitle, d.pszTitle, d.iWidth, 1);
        v.push_back(c);
    }
    // The column list was changed in place through its pointer, so the grid has to be told to lay
    // itself out again.
    grid.bNeedLayout = 1;
}

// ---------------------------------------------------------------------------
// Writing

void C_FS2QuoSettings::vWriteKeys(C_DataSet& ds) {
    // The set marks no rows deleted, so a shorter list builds the table anew:
    // it then holds exactly one row per key.
    C_DataSetTable* p = ds.pTable(kKeyTable);
    if (p->pBody() && p->pBody()->iRowCount() > static_cast<int>(m_rSettings.vGoldKeys.size())) {
        ds.bRemoveTable(kKeyTable);
        // The old pointer belongs to the removed table, so the new, empty table must be fetched
        // before anything is written.
        p = ds.pTable(kKeyTable);
    }
    C_DataSetTableRef(p).bAddStringColumn(kKeyColumn, "");
    C_DataSetRow r = p->tBegin();
    for (const std::string& s : m_rSettings.vGoldKeys) {
        // Rows already there are overwritten and new ones appended only past the last: with two
        // stored rows and three keys, two are overwritten and one is added.
        if (!r.bIsValid()) r.vAppendRow();
        r.tGetCell(kKeyColumn).vSetString(s);
        ++r;
    }
}

void C_FS2QuoSettings::vWriteLayoutTable(C_DataSet& ds, bool bUser) {
    const char* pszTable = bUser ? kUserTable : kScreenTable;
    const std::vector<uint8_t> vLayout = vGridLayoutBytes(m_rGrid);
    const T_FS2QuoBoardSettings& t = m_rSettings;
    // The file keeps whole minutes and the division drops the rest: 300000 ms is stored as 5,
    // 90000 ms as 1. Anything below 60000 is stored as 0, which vReadValues turns back into 60000.
    const int16_t iRefresh = static_cast<int16_t>(t.iRefreshMs / 60000);
    // Has to be asked before pTable, which creates a missing table; afterwards a new table could
    // not be told from an old one.
    const bool bExisted = ds.bHasTable(pszTable);
    C_DataSetTable* p = ds.pTable(pszTable);
    C_DataSetTableRef ref(p);
    // Existing tables get missing columns added; a new one gets them in
    // this order, with one row.
    ref.bAddBinaryColumn(kGridColumn);
    // The list choice, refresh period and modes belong to the screen table alone; the user table
    // carries just the layout and the name column.
    if (!bUser) {
        ref.bAddStringColumn(kGoldModeColumn, "");
        ref.bAddInt16Column(kListKindColumn);
        ref.bAddInt16Column(kListIndexColumn);
        ref.bAddInt16Column(kRefreshColumn);
        ref.bAddInt16Column(kScreenModeColumn);
    }
    ref.bAddInt32Column(kNameWidthColumn);
    ref.bAddInt32Column(kNameStyleColumn);
    if (!bExisted) p->tBegin().vAppendRow();
    // Every valid row gets the same values. vReadValues lets later rows override earlier ones, so
    // a table with several rows must not keep old values in its last one.
    for (C_DataSetRow r = p->tBegin(); r.bIsValid(); ++r) {
        r.tGetCell(kGridColumn).vSetBinary(vLayout.data(), static_cast<int>(vLayout.size()));
        if (!bUser) {
            r.tGetCell(kListKindColumn).vSetInt16(t.iListKind);
            r.tGetCell(kListIndexColumn).vSetInt16(t.iListIndex);
            r.tGetCell(kRefreshColumn).vSetInt16(iRefresh);
            r.tGetCell(kScreenModeColumn).vSetInt16(t.iScreenMode);
            r.tGetCell(kGoldModeColumn).vSetString(t.bGoldMode ? kGoldOn : kGoldOff);
        }
        r.tGetCell(kNameWidthColumn).vSetInt32(t.iNameWidth);
        r.tGetCell(kNameStyleColumn).vSetInt32(t.iNameStyle);
    }
}

bool C_FS2QuoSettings::bWriteSettings(C_DataSet& ds, bool bUser) {
    if (bFS2QuoWritesBlocked()) return false;
    if (!bUser) vWriteKeys(ds);
    vWriteLayoutTable(ds, bUser);
    if (bUser) {
        // The column dialog's data set holds the whole file: save it and
        // take it back as the file now is.
        if (!bSaveFS2QuoFile(ds)) return false;
        // The file is read into a local set that replaces ds only on success; after a failed save
        // or load, ds still holds the layout written above.
        C_DataSet tRead;
        if (!bLoadFS2QuoFile(tRead)) return false;
        ds = tRead;
        return true;
    }
    // On this path the set is only filled in and saving is left to the caller.
    C_DataSetTable* pLower = ds.pTable(kLowerTable);
    C_DataSetTableRef(pLower).bAddStringColumn(kLowerColumn, "");
    tFS2Cell(pLower, kLowerColumn, iFS2RowForWriting(pLower)).vSetString(pszLowerFlagText(m_rSettings.iLowerMode));
    C_DataSetTable* pSort = ds.pTable(kSortTable);
    C_DataSetTableRef(pSort).bAddStringColumn(kSortColumn, "");
    tFS2Cell(pSort, kSortColumn, iFS2RowForWriting(pSort)).vSetString(m_rSettings.sSortColumn);
    return true;
}

// ---------------------------------------------------------------------------
// Reading

void C_FS2QuoSettings::vReadValues(C_DataSet& ds, const char* pszTable) {
    C_DataSetTable* p = ds.pFindTable(pszTable);
    if (!p || !p->pBody()) return;
    T_FS2QuoBoardSettings& t = m_rSettings;
    auto bHas = [p](const char* psz) { return bFS2HasColumn(p, psz); };
    // A missing column leaves its value as it is; every valid row is read,
    // a later one overriding an earlier one.
    for (int i = p->pBody()->iFirstRow(); i >= 0; i = p->pBody()->iNextRow(i)) {
        if (bHas(kRefreshColumn)) {
            // Minutes to milliseconds: 5 gives 300000, and zero or a negative count gives 60000.
            // The largest INT16, 32767, gives 1966020000, which still fits the 32-bit field.
            const int64_t llMs = static_cast<int64_t>(tFS2Cell(p, kRefreshColumn, i).iGetInt16()) * 60000;
            t.iRefreshMs = llMs > 0 ? static_cast<int32_t>(llMs) : 60000;
        }
        if (bHas(kGoldModeColumn)) t.bGoldMode = tFS2Cell(p, kGoldModeColumn, i).sGetString() == kGoldOn;
        if (bHas(kListKindColumn)) {
            // A negative list kind would load no list at all: it reads as 0.
            const int iKind = tFS2Cell(p, kListKindColumn, i).iGetInt16();
            t.iListKind = iKind >= 0 && iKind < 2 ? iKind : 0;
        }
        if (bHas(kListIndexColumn)) {
            const int iIndex = tFS2Cell(p, kListIndexColumn, i).iGetInt16();
            // Keeps the index within 0 to 9, which vSetBoardNameColumn shows as 01 to 10.
            t.iListIndex = iIndex >= 0 && iIndex <= 9 ? iIndex : 0;
        }
        if (bHas(kScreenModeColumn)) {
            const int iMode = tFS2Cell(p, kScreenModeColumn, i).iGetInt16();
            t.iScreenMode = iMode == 0 || iMode == 1 ? iMode : 0;
        }
        const int32_t iWidth = tFS2Cell(p, kNameWidthColumn, i).lGetInt32();
        // Zero counts as not stored and leaves the width in hand, and likewise the style below,
        // whereas the fields above fall back to a fixed value.
        if (bHas(kNameWidthColumn) && iWidth != 0) t.iNameWidth = iWidth;
        const int32_t iStyle = tFS2Cell(p, kNameStyleColumn, i).lGetInt32();
        if (bHas(kNameStyleColumn) && iStyle != 0) t.iNameStyle = iStyle;
    }
}

bool C_FS2QuoSettings::bReadSettings(C_DataSet& ds, bool bUser) {
    T_FS2QuoBoardSettings& t = m_rSettings;
    if (!bUser) {
        // Emptied before the table is looked for, so a set without a key table gives an empty list
        // and not the previous keys.
        t.vGoldKeys.clear();
        C_DataSetTable* p = ds.pFindTable(kKeyTable);
        if (p && p->pBody() && bFS2HasColumn(p, kKeyColumn))
            for (int i = p->pBody()->iFirstRow(); i >= 0; i = p->pBody()->iNextRow(i))
                t.vGoldKeys.push_back(tFS2Cell(p, kKeyColumn, i).sGetString());
    }
    const char* pszTable = bUser ? kUserTable : kScreenTable;
    bool bRead = false;
    C_DataSetTable* pLayout = ds.pFindTable(pszTable);
    if (!pLayout) {
        // With no user layout stored yet, the board's current one is written as the user table and
        // saved at once. The result is that of the write, so it is false while writes are blocked.
        if (bUser) return bWriteSettings(ds, true);
        if (ds.bHasTable(kOldScreenTable)) {
            // The old table carries no layout, so the columns come from the defaults and only the
            // values from the file.
            vSetDefaultColumns();
            vReadValues(ds, kOldScreenTable);
            bRead = true;
        }
    } else {
        const int iRow = iFS2FirstRow(pLayout);
        int iLength = 0;
        const uint8_t* pBytes = tFS2Cell(pLayout, kGridColumn, iRow).pGetBinary(iLength);
        if (iLength > 0 && pBytes) {
            if (!bLoadGridLayout(pBytes, iLength, m_rGrid)) {
                iBugOut(0, "[FS2Quo]%s of %s damaged (%d bytes): default columns", kGridColumn, pszTable, iLength);
                vSetDefaultColumns();
            }
        } else {
            vSetDefaultColumns();
        }
        // With bUser only the grid layout is taken over; the settings keep their values.
        if (!bUser) vReadValues(ds, kScreenTable);
        // A damaged or empty layout still counts as read: the table was there and the default
        // columns stand in for its layout.
        bRead = true;
    }
    if (!bUser) {
        C_DataSetTable* pLower = ds.pFindTable(kLowerTable);
        const int iLower = iFS2FirstRow(pLower);
        // Without a row the mode in hand stays; a row with an unknown text gives mode 1.
        if (iLower >= 0) t.iLowerMode = iLowerModeOfText(tFS2Cell(pLower, kLowerColumn, iLower).sGetString());
        // Without a sort row the board stays unsorted ("名稱").
        C_DataSetTable* pSort = ds.pFindTable(kSortTable);
        const int iSort = iFS2FirstRow(pSort);
        if (iSort >= 0 && bFS2HasColumn(pSort, kSortColumn))
            t.sSortColumn = tFS2Cell(pSort, kSortColumn, iSort).sGetString();
    }
    return bRead;
}

// Unlike bReadSettings, this falls back to no default columns and leaves the settings alone.
bool C_FS2QuoSettings::bReadScreenLayout(C_DataSet& ds) {
    C_DataSetTable* p = ds.pFindTable(kScreenTable);
    const int iRow = iFS2FirstRow(p);
    if (iRow < 0) return false;
    int iLength = 0;
    const uint8_t* pBytes = tFS2Cell(p, kGridColumn, iRow).pGetBinary(iLength);
    return pBytes && iLength > 0 && bLoadGridLayout(pBytes, iLength, m_rGrid);
}

}  // namespace N_FS2MixQuo
