/*
 * Keeps the quote screen's record (block count, active block, and two blocks with their settings)
 * and moves it between memory, a data set file and an older packed file. bReadFrom tries the data
 * set first and the packed file after it; bSaveSetting writes only the data set, merging into what
 * is already stored. Both sides run vCheckRanges, so out-of-range items are reset on the way in
 * and on the way out. The active-block accessors go through pActive(), which rejects a bad index.
 * bSetQuoType joins these steps: read, change the active block, save when needed.
 */
#include "screens/quote/ReadWriteScreen.h"

#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/DataSetTypeInfo.h"
#include "foundation/ScreenSetting.h"
#include "foundation/WholeFile.h"
#include "lists/ActiveListChoice.h"
#include "platform/WinPath.h"
#include "shell/ShellState.h"

#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

const char* const kVersionTable = "版號";
const char* const kVersionColumn = "紀錄檔版本";
const char* const kLocalTable = "LOCAL";
const char* const kStkTable = "STK_SCREEN";
const char* const kNtTable = "NT_SCREEN";

// The position in this list is the index used by iStkValue and vSetStkValue. A new column must get
// the same number in both, and the loops that count to 15 must grow with it; otherwise values land
// in the wrong field.
const char* const kStkInts[] = {"user_type",     "user_stock_item", "FS_stock_item", "user_kind_item",
                                "cur_pos",       "tab",             "cyclic_flag",   "is_user_title",
                                "t_head",        "t_cursor",        "sort_status",   "t_sort_index",
                                "isShowSpecial", "handle",          "quo_type"};
// Same scheme for pNtValue: 0 is tab, 1 is is_user_title and any other index small_flag.
const char* const kNtInts[] = {"tab", "is_user_title", "small_flag"};

// A cell's integer whatever width its column has; 0 for a missing column.
int32_t iCellInt(const C_DataSetCell& c) {
    if (c.iRow() < 0) return 0;
    // The getters are tried in turn and the first value that is not zero wins, so a stored 0 is
    // returned only after all three were asked.
    const int32_t v16 = c.iGetInt16();
    if (v16) return v16;
    const int32_t v32 = c.lGetInt32();
    if (v32) return v32;
    return c.iGetInt8();
}

// Writes an integer into a column of its own width; a missing column is skipped.
void vSetCellInt(C_DataSetTable* pTable, const C_DataSetRow& row, const char* pszColumn, int32_t v) {
    C_DataSetTableBody* pBody = pTable->pBody();
    const int iCol = pBody ? pBody->iFindColumn(pszColumn) : -1;
    if (iCol < 0) return;
    C_DataSetCell c = row.tGetCell(pszColumn);
    // The width comes from the column in the file, not from the caller, so a table that was
    // created with other integer types can still be written. A column of another type, such as
    // text, is left alone.
    switch (pBody->iColumnTypeAt(iCol)) {
    case DSTYPE_INT8:
    case DSTYPE_UINT8: c.vSetInt8(v); break;
    case DSTYPE_INT16:
    case DSTYPE_UINT16: c.vSetInt16(v); break;
    case DSTYPE_INT32:
    case DSTYPE_UINT32: c.vSetInt32(v); break;
    default: break;
    }
}

// Live rows of a table, in order.
std::vector<int> vLiveRows(const C_DataSetTable* pTable) {
    // The place in the result counts live rows, the value is the row number. If row 1 of 0 to 2 is
    // not valid the result is {0, 2}, and the second live row is row 2. A null table or one
    // without a body gives an empty result.
    std::vector<int> v;
    const C_DataSetTableBody* pBody = pTable ? pTable->pBody() : nullptr;
    if (!pBody) return v;
    for (int i = pBody->iFirstRow(); i >= 0; i = pBody->iNextRow(i))
        if (pBody->bIsRowValid(i)) v.push_back(i);
    return v;
}

int32_t iStkValue(const T_StkScreen& b, int i) {
    switch (i) {
    case 0: return b.user_type;
    case 1: return b.iUserStockItem();
    case 2: return b.iFsStockItem();
    case 3: return b.user_kind_item;
    case 4: return b.cur_pos;
    case 5: return b.tab;
    case 6: return b.cyclic_flag;
    case 7: return b.is_user_title;
    case 8: return b.t_head;
    case 9: return b.t_cursor;
    case 10: return b.sort_status;
    case 11: return b.t_sort_index;
    case 12: return static_cast<int16_t>(b.isShowSpecial);
    case 13: return static_cast<int16_t>(b.handle);
    // Index 14, quo_type, is handled by the default branch, so a new index needs its own case
    // before it.
    default: return b.quo_type;
    }
}

void vSetStkValue(T_StkScreen& b, int i, int32_t v) {
    switch (i) {
    case 0: b.user_type = static_cast<uint8_t>(v); break;
    case 1: b.vSetUserStockItem(v); break;
    case 2: b.vSetFsStockItem(v); break;
    case 3: b.user_kind_item = static_cast<uint16_t>(v); break;
    case 4: b.cur_pos = static_cast<int16_t>(v); break;
    case 5: b.tab = static_cast<int16_t>(v); break;
    case 6: b.cyclic_flag = static_cast<int16_t>(v); break;
    case 7: b.is_user_title = static_cast<int16_t>(v); break;
    case 8: b.t_head = static_cast<int16_t>(v); break;
    case 9: b.t_cursor = static_cast<int16_t>(v); break;
    case 10: b.sort_status = static_cast<int16_t>(v); break;
    case 11: b.t_sort_index = static_cast<int16_t>(v); break;
    case 12: b.isShowSpecial = static_cast<int16_t>(v); break;   // sign-extended
    case 13: b.handle = static_cast<int16_t>(v); break;
    default: b.quo_type = static_cast<int16_t>(v); break;
    }
}

int16_t* pNtValue(T_NtScreen& n, int i) { return i == 0 ? &n.tab : i == 1 ? &n.is_user_title : &n.small_flag; }

// The table's row k for writing: an existing live row, else a new one when
// the table was just created.
bool bRowFor(C_DataSetTable* pTable, int k, C_DataSetRow& row) {
    // k counts live rows, not row numbers. Nothing is appended here: when the table has too few
    // rows the result is false and row stays unmoved, so bSaveSetting adds the rows itself when it
    // creates a table.
    const std::vector<int> v = vLiveRows(pTable);
    if (k >= static_cast<int>(v.size())) return false;
    row.vSeek(v[static_cast<size_t>(k)]);
    return true;
}

}  // namespace

C_ReadWrite_SCREEN::C_ReadWrite_SCREEN(I_ActiveListChoice* pOwner) : m_pOwner(pOwner) {}

void C_ReadWrite_SCREEN::vReset() {
    // The assignment below replaces the whole object, so the owner is put aside and handed to the
    // fresh record. Everything else, the version included, returns to its initial value.
    I_ActiveListChoice* pOwner = m_pOwner;
    *this = C_ReadWrite_SCREEN(pOwner);
}

// Null for an index other than 0 or 1, which a settings file can bring in because vCheckRanges
// does not look at active. Callers must test the result; the setters below then change nothing and
// the getters return 0.
T_StkScreen* C_ReadWrite_SCREEN::pActive() {
    if (active != 0 && active != 1) {
        iBugOut(0, "[C_ReadWrite_SCREEN] bCanUseActive(%d) 超過可設定範圍", active);
        return nullptr;
    }
    return &blocks[active];
}

// A value other than 1 or 2 is traced and the old count stays.
void C_ReadWrite_SCREEN::vSetQuoNo(int32_t n) {
    if (n != 1 && n != 2) {
        iBugOut(0, "[C_ReadWrite_SCREEN] bCanUseQuoNo(%d) 超過可設定範圍", n);
        return;
    }
    quo_no = static_cast<int16_t>(n);
}

int32_t C_ReadWrite_SCREEN::iGetQuoTypeOf(int32_t iBlock) {
    if (iBlock != 0 && iBlock != 1) {
        iBugOut(0, "[C_ReadWrite_SCREEN] bCanUseActive(%d) 超過可設定範圍", iBlock);
        return 0;
    }
    return blocks[iBlock].user_type;
}

int32_t C_ReadWrite_SCREEN::iGetQuoType() {
    T_StkScreen* p = pActive();
    return p ? p->user_type : 0;
}

void C_ReadWrite_SCREEN::vSetQuoType(uint32_t uType) {
    // A type that does not fit a byte becomes 0 instead of being cut: 300 gives 0, not 44.
    if (T_StkScreen* p = pActive()) p->user_type = uType >= 256 ? 0 : static_cast<uint8_t>(uType);
}
void C_ReadWrite_SCREEN::vSetHandle(int32_t iHandle) {
    if (T_StkScreen* p = pActive()) p->handle = iHandle;
}
void C_ReadWrite_SCREEN::vSetUserKindItem(uint16_t w) {
    if (T_StkScreen* p = pActive()) p->user_kind_item = w;
}
void C_ReadWrite_SCREEN::vSetUserKind(const char* pszKind) {
    T_StkScreen* p = pActive();
    if (!p || !pszKind) return;
    // Stops at the closing zero so that a short text is not read past its end. At most two
    // characters stay: "ABC" is copied whole and the third is then overwritten by the zero,
    // leaving "AB".
    for (int i = 0; i < 3; ++i) {
        p->user_kind[i] = pszKind[i];
        if (!pszKind[i]) break;
    }
    p->user_kind[2] = '\0';
}
int32_t C_ReadWrite_SCREEN::iGetUserStockItem() {
    T_StkScreen* p = pActive();
    return p ? p->iUserStockItem() : 0;
}
void C_ReadWrite_SCREEN::vSetUserStockItem(int32_t n) {
    if (T_StkScreen* p = pActive()) p->vSetUserStockItem(n);
}
void C_ReadWrite_SCREEN::vSetFsStockItem(int32_t n) {
    if (T_StkScreen* p = pActive()) p->vSetFsStockItem(n);
}

// Copies field by field because the two layouts differ: the packed record keeps quo_type beside
// the blocks, here it belongs to each block. The owner and the version are not part of it and stay
// as they are.
void C_ReadWrite_SCREEN::vFromPacked(const T_PackedScreen& s) {
    quo_no = s.quo_no;
    active = s.active;
    sort_key = s.sort_key;
    pos_flag = s.pos_flag;
    lower_flag = s.lower_flag;
    bIndexNearFarFlag = s.bIndexNearFarFlag;
    for (int i = 0; i < 2; ++i) {
        const T_PackedStkScreen& p = s.blocks[i];
        T_StkScreen& b = blocks[i];
        std::memcpy(b.user_kind, p.user_kind, 3);
        // The packed text need not end in a zero, so the third byte is forced to one.
        b.user_kind[2] = '\0';
        b.user_type = p.user_type;
        b.byItems = p.byItems;
        b.cur_pos = p.cur_pos;
        b.tab = p.tab;
        b.cyclic_flag = p.cyclic_flag;
        b.is_user_title = p.is_user_title;
        b.t_head = p.t_head;
        b.t_cursor = p.t_cursor;
        b.sort_status = p.sort_status;
        b.t_sort_index = p.t_sort_index;
        b.isShowSpecial = p.isShowSpecial;
        b.handle = p.handle;
        b.quo_type = s.quo_type[i];
        nt[i] = s.nt[i];
    }
}

// The inverse of vFromPacked. The target is reset before the copying, so a field not set here
// holds its initial value and not what the caller's memory contained. Returns false only for a
// null target.
bool C_ReadWrite_SCREEN::bToPacked(T_PackedScreen* p) const {
    if (!p) return false;
    *p = T_PackedScreen();
    p->quo_no = quo_no;
    p->active = active;
    p->sort_key = sort_key;
    p->pos_flag = pos_flag;
    p->lower_flag = lower_flag;
    p->bIndexNearFarFlag = bIndexNearFarFlag;
    for (int i = 0; i < 2; ++i) {
        const T_StkScreen& b = blocks[i];
        T_PackedStkScreen& s = p->blocks[i];
        std::memcpy(s.user_kind, b.user_kind, 3);
        s.user_type = b.user_type;
        s.byItems = b.byItems;
        s.cur_pos = b.cur_pos;
        s.tab = b.tab;
        s.cyclic_flag = b.cyclic_flag;
        s.is_user_title = b.is_user_title;
        s.t_head = b.t_head;
        s.t_cursor = b.t_cursor;
        s.sort_status = b.sort_status;
        s.t_sort_index = b.t_sort_index;
        s.isShowSpecial = b.isShowSpecial;
        s.handle = b.handle;
        p->quo_type[i] = b.quo_type;
        p->nt[i] = nt[i];
    }
    return true;
}

// A value out of range goes to 0 and is not clamped: item 9 stays, 12 becomes 0. The limits are 9
// for the two stock items and 99 for the sector item; sort_key may be 0, 587 or 588. The record is
// changed in place, so a save also corrects the values in memory.
void C_ReadWrite_SCREEN::vCheckRanges() {
    for (T_StkScreen& b : blocks) {
        if (b.iUserStockItem() > 9) {
            iBugOut(0, "[C_ReadWrite_SCREEN] user_stock_item[%d] 超過可設定範圍", b.iUserStockItem());
            b.vSetUserStockItem(0);
        }
        if (b.iFsStockItem() > 9) {
            iBugOut(0, "[C_ReadWrite_SCREEN] FS_stock_item[%d] 超過可設定範圍", b.iFsStockItem());
            b.vSetFsStockItem(0);
        }
        if (b.user_kind_item > 99) {
            iBugOut(0, "[C_ReadWrite_SCREEN] user_kind_item[%d] 超過可設定範圍", b.user_kind_item);
            b.user_kind_item = 0;
        }
    }
    if (sort_key != 0 && sort_key != 587 && sort_key != 588) {
        iBugOut(0, "[C_ReadWrite_SCREEN] 原Sortkey=[%d]，key非'C_L'、'C_K'修改為0 ", sort_key);
        sort_key = 0;
    }
}

bool C_ReadWrite_SCREEN::bSaveSetting() {
    // With byLayoutReload set nothing is written and the caller gets false.
    if (g_tCycle.byLayoutReload) return false;
    C_DataSet set;
    // The stored set is loaded first so that tables, columns and rows not handled here survive the
    // save. The result is not needed: if nothing could be loaded, the tables are looked up, found
    // missing and created below.
    C_ScreenSetting::bLoadSetting(set, kFileName);
    vCheckRanges();

    C_DataSetTable* pVersion = set.pFindTable(kVersionTable);
    if (!pVersion) {
        pVersion = set.pTable(kVersionTable);
        C_DataSetTableRef(pVersion).bAddInt16Column(kVersionColumn);
        // A new table has no rows and bRowFor only finds existing ones, so without this append the
        // version would not be written.
        C_DataSetRow(pVersion).iAppendRow();
    }
    C_DataSetRow rv(pVersion);
    if (bRowFor(pVersion, 0, rv)) vSetCellInt(pVersion, rv, kVersionColumn, m_nVersion);

    C_DataSetTable* pLocal = set.pFindTable(kLocalTable);
    if (!pLocal) {
        pLocal = set.pTable(kLocalTable);
        C_DataSetTableRef ref(pLocal);
        ref.bAddInt16Column("quo_no");
        ref.bAddInt16Column("active");
        ref.bAddInt16Column("sort_key");
        ref.bAddInt32Column("pos_flag");
        ref.bAddInt32Column("lower_flag");
        ref.bAddInt16Column("bIndexNearFarFlag");
        C_DataSetRow(pLocal).iAppendRow();
    }
    // The values go into each live row of this table, while reading takes just the first.
    for (int i : vLiveRows(pLocal)) {
        C_DataSetRow r(pLocal);
        r.vSeek(i);
        vSetCellInt(pLocal, r, "quo_no", quo_no);
        vSetCellInt(pLocal, r, "active", active);
        vSetCellInt(pLocal, r, "sort_key", sort_key);
        vSetCellInt(pLocal, r, "pos_flag", pos_flag);
        vSetCellInt(pLocal, r, "lower_flag", lower_flag);
        vSetCellInt(pLocal, r, "bIndexNearFarFlag", bIndexNearFarFlag ? 1 : 0);
    }

    C_DataSetTable* pStk = set.pFindTable(kStkTable);
    if (!pStk) {
        pStk = set.pTable(kStkTable);
        C_DataSetTableRef ref(pStk);
        // New integer columns are 16 bits wide; a table already in the file keeps the widths it
        // has, since vSetCellInt goes by the column.
        ref.bAddStringColumn("user_kind", "");
        for (const char* c : kStkInts) ref.bAddInt16Column(c);
        // One row for each of the two blocks; the first live row is block 0 and the second block
        // 1, here and when reading.
        C_DataSetRow(pStk).iAppendRow();
        C_DataSetRow(pStk).iAppendRow();
    }
    for (int k = 0; k < 2; ++k) {
        C_DataSetRow r(pStk);
        // A stored table with a single row gets block 0 only; no second row is added to it.
        if (!bRowFor(pStk, k, r)) break;
        // The column is looked for first, as an older table may lack it. strnlen limits the text
        // to two characters even if no zero ends it.
        if (C_DataSetTableBody* pb = pStk->pBody(); pb && pb->iFindColumn("user_kind") >= 0)
            r.tGetCell("user_kind").vSetString(std::string(blocks[k].user_kind, strnlen(blocks[k].user_kind, 2)));
        for (int i = 0; i < 15; ++i) vSetCellInt(pStk, r, kStkInts[i], iStkValue(blocks[k], i));
    }

    C_DataSetTable* pNt = set.pFindTable(kNtTable);
    if (!pNt) {
        pNt = set.pTable(kNtTable);
        C_DataSetTableRef ref(pNt);
        for (const char* c : kNtInts) ref.bAddInt16Column(c);
        C_DataSetRow(pNt).iAppendRow();
        C_DataSetRow(pNt).iAppendRow();
    }
    for (int k = 0; k < 2; ++k) {
        C_DataSetRow r(pNt);
        if (!bRowFor(pNt, k, r)) break;
        for (int i = 0; i < 3; ++i) vSetCellInt(pNt, r, kNtInts[i], *pNtValue(nt[k], i));
    }
    return C_ScreenSetting::bSaveSetting(set, kFileName);
}

bool C_ReadWrite_SCREEN::bReadSetting() { return bReadFrom(true, std::string()); }
bool C_ReadWrite_SCREEN::bReadSettingFrom(const std::string& sPath) { return bReadFrom(false, sPath); }

// The flag chooses the first source: the window's own setting or the data set at sPath. If that
// fails or holds no table, both cases fall back to the old packed file. True means that one of the
// two was read.
bool C_ReadWrite_SCREEN::bReadFrom(bool bOwnWindow, const std::string& sPath) {
    C_DataSet set;
    const bool bLoaded = bOwnWindow ? C_ScreenSetting::bLoadSetting(set, kFileName)
                                    : bLoadDataSetFile(sPath.c_str(), set, "ZIP");
    // One table is enough for success. A table that is absent leaves its fields at their present
    // values, whereas a column absent from a table that is there reads as 0.
    if (bLoaded && set.iTableCount() > 0) {
        if (C_DataSetTable* p = set.pFindTable(kVersionTable)) {
            const std::vector<int> v = vLiveRows(p);
            if (!v.empty()) {
                C_DataSetRow r(p);
                r.vSeek(v[0]);
                m_nVersion = static_cast<int16_t>(iCellInt(r.tGetCell(kVersionColumn)));
            }
        }
        if (C_DataSetTable* p = set.pFindTable(kLocalTable)) {
            const std::vector<int> v = vLiveRows(p);
            if (!v.empty()) {
                C_DataSetRow r(p);
                r.vSeek(v[0]);
                quo_no = static_cast<int16_t>(iCellInt(r.tGetCell("quo_no")));
                active = static_cast<int16_t>(iCellInt(r.tGetCell("active")));
                sort_key = static_cast<int16_t>(iCellInt(r.tGetCell("sort_key")));
                pos_flag = static_cast<uint8_t>(iCellInt(r.tGetCell("pos_flag")));
                lower_flag = static_cast<uint8_t>(iCellInt(r.tGetCell("lower_flag")));
                bIndexNearFarFlag = iCellInt(r.tGetCell("bIndexNearFarFlag")) != 0 ? 1 : 0;
            }
        }
        if (C_DataSetTable* p = set.pFindTable(kStkTable)) {
            const std::vector<int> v = vLiveRows(p);
            // Takes at most two rows; with one row the second block keeps what it had.
            for (size_t k = 0; k < 2 && k < v.size(); ++k) {
                C_DataSetRow r(p);
                r.vSeek(v[k]);
                T_StkScreen& b = blocks[k];
                const std::string s = r.tGetCell("user_kind").sGetString();
                // Zero-filled before the copy, so a one-character text leaves no remains of the
                // former one and the third byte ends the string.
                std::memset(b.user_kind, 0, sizeof b.user_kind);
                std::memcpy(b.user_kind, s.data(), std::min<size_t>(s.size(), 2));
                for (int i = 0; i < 15; ++i) vSetStkValue(b, i, iCellInt(r.tGetCell(kStkInts[i])));
            }
        }
        if (C_DataSetTable* p = set.pFindTable(kNtTable)) {
            const std::vector<int> v = vLiveRows(p);
            for (size_t k = 0; k < 2 && k < v.size(); ++k) {
                C_DataSetRow r(p);
                r.vSeek(v[k]);
                for (int i = 0; i < 3; ++i) *pNtValue(nt[k], i) = static_cast<int16_t>(iCellInt(r.tGetCell(kNtInts[i])));
            }
        }
        vCheckRanges();
        return true;
    }

    // Reached when the data set gave nothing: the old file is one raw T_PackedScreen.
    std::istringstream in;

    bOpenWholeNative(N_Platform::sNativePath(sTaskFile(kOldFileName)), in);
    // Without an old file either, the record goes back to its initial values and false is
    // returned.
    if (!in) {
        vReset();
        return false;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff iSize = in.tellg();
    in.seekg(0, std::ios::beg);
    // The bytes are read straight into the struct, so the length has to match exactly; a shorter
    // or longer file has another layout.
    if (iSize != static_cast<std::streamoff>(sizeof(T_PackedScreen))) {
        // A damaged old file is not a reading: the record keeps its values.
        iBugOut(0, "[C_ReadWrite_SCREEN] %s 長度[%d]不符", kOldFileName, static_cast<int>(iSize));
        vCheckRanges();
        return false;
    }
    T_PackedScreen p;
    if (!in.read(reinterpret_cast<char*>(&p), sizeof p)) {
        I_ActiveListChoice* pOwner = m_pOwner;
        const int16_t nVersion = m_nVersion;
        // If the read fails although the length matched, the blocks are zeroed. The fields below
        // are set to 0 by hand, so the result does not depend on the initial values T_StkScreen
        // gives them.
        T_StkScreen zero;
        zero.user_type = 0;
        zero.t_cursor = zero.t_sort_index = zero.quo_type = 0;
        blocks[0] = blocks[1] = zero;
        nt[0] = nt[1] = T_NtScreen();
        quo_no = active = sort_key = 0;
        pos_flag = lower_flag = bIndexNearFarFlag = 0;
        m_pOwner = pOwner;
        m_nVersion = nVersion;
        return false;
    }
    // The packed record carries no version, so 1 is put in for it.
    m_nVersion = 1;
    vFromPacked(p);
    vCheckRanges();
    return true;
}

// Makes byType the type of the active block, starting from the stored record and not from what is
// in memory. False comes from a bad active index, before anything is changed, or from a failed
// save.
bool C_ReadWrite_SCREEN::bSetQuoType(uint8_t byType) {
    // A window without any settings file starts from the defaults and keeps
    // the choice.
    if (!bReadSetting()) vReset();
    T_StkScreen* pBlock = pActive();
    if (!pBlock) return false;
    // A copy, needed because the fields are overwritten next and the test at the end compares with
    // their former values.
    const T_StkScreen before = *pBlock;
    pBlock->quo_type = 1;
    pBlock->cur_pos = 0;
    pBlock->user_type = byType;
    bool bChanged = byType != before.user_type;
    // The list choice goes to the block that shows the type.
    if (m_pOwner && (byType == 6 || byType == 33 || byType == 5)) {
        const T_ActiveListChoice c = m_pOwner->tGetActiveListChoice();
        if (byType == 6) {
            std::memset(pBlock->user_kind, 0, sizeof pBlock->user_kind);
            std::memcpy(pBlock->user_kind, c.sSectorCode.data(), std::min<size_t>(c.sSectorCode.size(), 2));
            pBlock->handle = c.iSectorHandle;
        } else if (byType == 33) {
            pBlock->user_kind_item = static_cast<uint16_t>(c.iUserSector);
        } else {
            pBlock->vSetUserStockItem(c.iSelfSelectPage);
        }
        // Set even if the choice equals the stored one, so these types are written each time an
        // owner is present.
        bChanged = true;
    }
    // Skips the write when the block already stood as wanted. With quo_type 1, type 37 and the
    // four other fields 0, asking for 37 again returns true at once; had cur_pos been 5, the reset
    // to 0 would be saved.
    if (before.quo_type == 1 && !bChanged && before.sort_status == 0 && before.is_user_title == 0 &&
        before.cur_pos == 0 && before.t_cursor == 0)
        return true;
    return bSaveSetting();
}

// Reads the settings and writes them back, which applies the range checks and turns an old packed
// file into a data set. If nothing can be read, nothing is written.
void vNormaliseQuoteScreenSettings() {
    C_ReadWrite_SCREEN tRecord;
    T_PackedScreen tPacked;
    if (tRecord.bReadSetting() && tRecord.bToPacked(&tPacked)) tRecord.bSaveSetting();
}
