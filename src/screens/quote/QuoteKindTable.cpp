/*
 * Loads and saves one quote block's row in NQUOSCRN.SET. Both directions load the whole data set,
 * let sChooseQuoteTable pick the versioned table, and find the block's row by its position among
 * the live rows. A save changes cells in that loaded set and writes the whole set back, so tables
 * it does not touch stay in the file. The shared table is handled in the same pass unless the
 * user-defined table is meant.
 */
#include "screens/quote/QuoteKindTable.h"

#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/DataSetTypeInfo.h"
#include "foundation/FolderUtil.h"
#include "foundation/ScreenSetting.h"

namespace {

const char* const kQuoteKindTableFile = "NQUOSCRN.SET";
// The order must match pInt: index 0 is the name width, 1 the name position, 2 the link flag, 3
// the sort mode.
const char* const kInts[] = {"股名欄位寬度", "股名欄位位置", "連動機制", "排序模式"};

bool bQuoteKindTableHasColumn(C_DataSetTable* p, const char* pszName) {
    return p && p->pBody() && p->pBody()->iFindColumn(pszName) >= 0;
}

// The live row at a position among the live rows; false when there is none.
bool bQuoteKindTableSeekLive(C_DataSetTable* p, int32_t k, C_DataSetRow& row) {
    const C_DataSetTableBody* pBody = p ? p->pBody() : nullptr;
    if (!pBody || k < 0) return false;
    int32_t n = 0;
    for (int i = pBody->iFirstRow(); i >= 0; i = pBody->iNextRow(i)) {
        if (!pBody->bIsRowValid(i)) continue;
        // n counts valid rows alone: with valid rows in slots 0, 2 and 3, k = 1 seeks slot 2.
        if (n++ == k) {
            row.vSeek(i);
            return true;
        }
    }
    return false;
}

// An index past 2 gives the sort mode, so callers keep to the four entries of kInts.
int32_t* pInt(T_QuoteKindRow& r, int i) {
    return i == 0 ? &r.iNameWidth : i == 1 ? &r.iNamePos : i == 2 ? &r.iLinked : &r.iSortMode;
}

void vFillRow(C_DataSetTable* p, C_DataSetRow& r, bool bUser, const T_QuoteKindRow& row) {
    r.tGetCell("Data").vSetBinary(row.vData.data(), static_cast<int>(row.vData.size()));
    if (!bUser) {
        if (bQuoteKindTableHasColumn(p, "自動排序項目")) r.tGetCell("自動排序項目").vSetString(row.sAutoSortItem);
        if (bQuoteKindTableHasColumn(p, "排序項目")) r.tGetCell("排序項目").vSetString(row.sSortItem);
    }
    // pInt hands out writable pointers, so it works on a copy of the const row.
    T_QuoteKindRow copy = row;
    for (int i = 0; i < 4; ++i) {
        // A missing integer column is added before the write; a missing sort-item column above is
        // skipped instead.
        if (!bQuoteKindTableHasColumn(p, kInts[i])) C_DataSetTableRef(p).bAddInt32Column(kInts[i]);
        r.tGetCell(kInts[i]).vSetInt32(*pInt(copy, i));
    }
}

}  // namespace

// With an accepted list, a write takes the last name whether the file holds it or not. A read goes
// from the last name to the first and falls back to the first when none is present. For A, B and C
// with B alone in the file, a read gives B and a write gives C.
std::string sChooseQuoteTable(const C_DataSet& set, const T_QuoteKindNames& names, bool bUser, bool bWrite,
                              bool* pbPresent) {
    const std::string sSuffix = bUser ? kUserDefinedSuffix : "";
    std::string s;
    if (!names.vAccepted.empty()) {
        if (bWrite) {
            s = names.vAccepted.back() + sSuffix;
        } else {
            s = names.vAccepted.front() + sSuffix;
            for (auto it = names.vAccepted.rbegin(); it != names.vAccepted.rend(); ++it)
                if (set.bHasTable(*it + sSuffix)) {
                    s = *it + sSuffix;
                    break;
                }
        }
    } else {
        s = names.sName + sSuffix;
        // The older name serves only reads of the plain table. It may be absent too, which the
        // presence flag then reports.
        if (!bWrite && !bUser && !set.bHasTable(s) && !names.sOlderName.empty()) s = names.sOlderName;
    }
    if (pbPresent) *pbPresent = set.bHasTable(s);
    return s;
}

bool bReadQuoteKindTable(const T_QuoteKindNames& names, bool bUser, int32_t iBlock, T_QuoteKindRow& row,
                         T_QuoteSharedRow& shared) {
    C_DataSet set;
    if (!C_ScreenSetting::bLoadSetting(set, kQuoteKindTableFile) && !bPathExists(sWindowSystemFile(kQuoteKindTableFile)))
        iBugOut(0, "[C_Quote_Base]vReadQuoteSettingFile(%s)設定檔不存在", kQuoteKindTableFile);
    bool bPresent = false;
    const std::string sTable = sChooseQuoteTable(set, names, bUser, false, &bPresent);
    C_DataSetTable* p = bPresent ? set.pFindTable(sTable) : nullptr;
    C_DataSetRow r(p);
    const bool bRow = p && bQuoteKindTableSeekLive(p, iBlock, r);
    if (bRow) {
        if (!bUser) {
            row.sAutoSortItem = r.tGetCell("自動排序項目").sGetString();
            row.sSortItem = r.tGetCell("排序項目").sGetString();
        }
        // Only a stored non-zero value replaces the block's own.
        for (int i = 0; i < 4; ++i)
            if (bQuoteKindTableHasColumn(p, kInts[i]))
                if (const int32_t v = r.tGetCell(kInts[i]).lGetInt32()) *pInt(row, i) = v;
        int iLength = 0;
        const uint8_t* pData = r.tGetCell("Data").pGetBinary(iLength);
        // A null blob empties vData; the caller's bytes are not kept.
        row.vData.assign(pData, pData + (pData ? iLength : 0));
    }
    // This runs even when the block's own row was not found; the return value speaks for that row
    // alone.
    if (!bUser) {
        C_DataSetTable* ps = set.pFindTable(kQuoteSharedTable);
        C_DataSetRow rs(ps);
        if (ps && bQuoteKindTableSeekLive(ps, iBlock, rs)) {
            shared.iAutoSortTime = rs.tGetCell("自動排序時間").lGetInt32();
            shared.iTabMode = rs.tGetCell("頁籤模式").lGetInt32() != 0;
            shared.iQuoteTab = rs.tGetCell("報價頁籤開關").lGetInt32() != 0;
        } else if (!ps) {
            // Without the table the time and the tab mode are reset while iQuoteTab keeps the
            // caller's value. A table that lacks this row changes nothing.
            shared.iAutoSortTime = 30000;
            shared.iTabMode = 0;
        }
    }
    return bRow;
}

bool bSaveQuoteKindTable(const T_QuoteKindNames& names, bool bUser, int32_t iBlock, bool bAllRows,
                         const T_QuoteKindRow& row, const T_QuoteSharedRow& shared) {
    C_DataSet set;
    if (!C_ScreenSetting::bLoadSetting(set, kQuoteKindTableFile) && !bPathExists(sWindowSystemFile(kQuoteKindTableFile)))
        iBugOut(0, "[C_Quote_Base]vSaveQuoteSettingFile(%s)設定檔不存在", kQuoteKindTableFile);
    bool bPresent = false;
    const std::string sTable = sChooseQuoteTable(set, names, bUser, true, &bPresent);
    C_DataSetTable* p = set.pTable(sTable);
    // A new table gets two rows, both filled with this block's values. The other branch appends no
    // rows, so both must exist for the second block's later save to find its own.
    if (!bPresent) {
        C_DataSetTableRef ref(p);
        ref.bAddBinaryColumn("Data");
        if (!bUser) {
            ref.bAddStringColumn("自動排序項目", "");
            ref.bAddStringColumn("排序項目", "");
        }
        for (const char* c : kInts) ref.bAddInt32Column(c);
        C_DataSetRow(p).iAppendRow();
        C_DataSetRow(p).iAppendRow();
        for (int k = 0; k < 2; ++k) {
            C_DataSetRow r(p);
            if (bQuoteKindTableSeekLive(p, k, r)) vFillRow(p, r, bUser, row);
        }
    } else {
        // With bAllRows the loop ends at the first position without a live row. Otherwise the one
        // row at iBlock is written, and only positions 0 and 1 are reached.
        for (int k = 0; k < 2 || bAllRows; ++k) {
            if (!bAllRows && k != iBlock) continue;
            C_DataSetRow r(p);
            if (!bQuoteKindTableSeekLive(p, k, r)) break;
            vFillRow(p, r, bUser, row);
        }
    }
    if (!bUser) {
        C_DataSetTable* ps = set.pFindTable(kQuoteSharedTable);
        const char* const kShared[] = {"自動排序時間", "頁籤模式", "報價頁籤開關"};
        const int32_t aValues[] = {shared.iAutoSortTime, shared.iTabMode, shared.iQuoteTab};
        if (!ps) {
            ps = set.pTable(kQuoteSharedTable);
            C_DataSetTableRef ref(ps);
            for (const char* c : kShared) ref.bAddInt32Column(c);
            for (int k = 0; k < 2; ++k) {
                C_DataSetRow r(ps);
                r.iAppendRow();
                for (int i = 0; i < 3; ++i) r.tGetCell(kShared[i]).vSetInt32(aValues[i]);
            }
        } else {
            C_DataSetRow r(ps);
            if (bQuoteKindTableSeekLive(ps, iBlock, r)) {
                // The time is written only where its column exists; the two flags get their
                // columns added.
                if (bQuoteKindTableHasColumn(ps, kShared[0])) r.tGetCell(kShared[0]).vSetInt32(aValues[0]);
                for (int i = 1; i < 3; ++i) {
                    if (!bQuoteKindTableHasColumn(ps, kShared[i])) C_DataSetTableRef(ps).bAddInt32Column(kShared[i]);
                    r.tGetCell(kShared[i]).vSetInt32(aValues[i]);
                }
            }
        }
    }
    return C_ScreenSetting::bSaveSetting(set, kQuoteKindTableFile);
}
