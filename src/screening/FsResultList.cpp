/*
 * Builds the lists that the smart-selection result screens show and does the work behind those
 * screens: sorting, cursor keys, cell texts and saving stocks as a group. The first-generation
 * list walks the stocks of the group's scope and reads today's and yesterday's cached record for
 * each, while the second-generation list starts from a stored result. Both number their entries as
 * they are found and then sort them by code. The result caches are open only while a
 * first-generation list is built. The cursor functions work on a cursor the caller owns and sort
 * its entries in place.
 */
#include "screening/FsResultList.h"

#include "screening/FS2Screen.h"

#include "foundation/KeyCode.h"
#include "decode/NameTableRecords.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "formula/firstgen/FsCompiler.h"
#include "formula/firstgen/FsResultCache.h"
#include "foundation/BugOut.h"
#include "lists/StockListFile.h"
#include "screening/FsSearch.h"
#include "screening/ScreeningFiles.h"
#include "shell/ShellServices.h"
#include "shell/SystemConfig.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace {

// The value is copied out as bytes, so the read does not depend on how the array is aligned inside
// the record. The index is not checked here; callers pass 0-99.
float fFsRecordValue(const T_FSResultRecord& r, int i) {
    float f;
    std::memcpy(&f, reinterpret_cast<const char*>(&r) + offsetof(T_FSResultRecord, afFormula) + i * sizeof f, sizeof f);
    return f;
}
int16_t iFsRecordCondition(const T_FSResultRecord& r, int i) {
    int16_t n;
    std::memcpy(&n, reinterpret_cast<const char*>(&r) + offsetof(T_FSResultRecord, aiCondition) + i * sizeof n, sizeof n);
    return n;
}

} // namespace

const char* pszFSScopeText(int iSearchCode) {
    switch (iSearchCode) {
    case FS_SCOPE_AFTER_LISTED: return "顯示上市類股指數";
    case FS_SCOPE_LISTED: return "顯示所有上市股票";
    case FS_SCOPE_OTC: return "顯示所有上櫃股票";
    case FS_SCOPE_SELF_LIST: return "顯示自選股";
    default: return "顯示所有上市上櫃股票";
    }
}

namespace {

// One row of a scope: the name-table record and the stock's old kind.
struct T_FsScopeRow {
    // Points into the name table, which keeps ownership.
    const T_StockNameRecord* p = nullptr;
    int iKind = 0;
    // Counted from the first record of its kind, the form in which vSetKindRow takes a row.
    int32_t iOldRow = 0;
};

// The rows of the group's scope in the order they are walked.
std::vector<T_FsScopeRow> aFsScopeRows(const C_StockNameTable& rTable, int iSearch,
                                       const std::vector<T_StockInfoKeys>* pSelfList) {
    // Kind 0 is listed and kind 1 OTC. With 900 listed stocks the index scope below reads the
    // kind-0 rows 900 to 929.
    int32_t iListedFirst = 0, iOtcFirst = 0, iListed = 0, iOtc = 0;
    rTable.pGetKindRange(0, &iListedFirst, &iListed);
    rTable.pGetKindRange(1, &iOtcFirst, &iOtc);
    std::vector<T_FsScopeRow> v;
    if (iSearch == FS_SCOPE_AFTER_LISTED) {
        // The 30 kind-0 rows past the listed stocks are the listed sector indexes.
        for (int32_t e = 0; e < 30; ++e)
            if (const T_StockNameRecord* p = rTable.pGetRecordByKindRow(0, iListed + e)) v.push_back({p, 0, iListed + e});
        return v;
    }
    if (iSearch == FS_SCOPE_SELF_LIST) {
        std::vector<T_StockInfoKeys> aKeys;
        // A list passed in wins even when it is empty; the file is read only for a null pointer.
        if (pSelfList) aKeys = *pSelfList;
        else aKeys = aFSSelfListKeys();
        for (const T_StockInfoKeys& k : aKeys) {
            const int iKind = k.wKind();
            // The old row computed below is defined only against the first rows of kinds 0 and 1,
            // so other kinds must not get that far.
            if (k.bIsDynamic() || (iKind != 0 && iKind != 1)) continue;
            const int32_t iRow = rTable.iFindRowByKindCode(iKind, k.wCode());
            const T_StockNameRecord* p = rTable.pGetRecord(iRow);
            // A key whose lookup ends without a record is left out, so the result can be shorter
            // than the self-selected list.
            if (!p) continue;
            v.push_back({p, iKind, iRow - (iKind == 0 ? iListedFirst : iOtcFirst)});
        }
        return v;
    }
    // These are rows of the whole table, with the OTC stocks directly after the listed ones. For
    // 900 listed and 700 OTC stocks the OTC scope walks 900 to 1599, the listed scope 0 to 899,
    // and any other code 0 to 1599.
    int32_t iFrom = 0, iTo = iListed + iOtc;
    if (iSearch == FS_SCOPE_LISTED) iTo = iListed;
    else if (iSearch == FS_SCOPE_OTC) iFrom = iListed;
    for (int32_t iRow = iFrom; iRow < iTo; ++iRow) {
        const T_StockNameRecord* p = rTable.pGetRecord(iRow);
        if (!p) break;
        // Turns the table row back into a row within its kind: with the first OTC stock at 900,
        // row 905 becomes OTC row 5.
        v.push_back({p, p->byKind, p->byKind == 0 ? iRow - iListedFirst : iRow - iOtcFirst});
    }
    return v;
}

} // namespace

std::vector<T_StockInfoKeys> aFSSelfListKeys() {
    // The navigator's list type 5: USERSTK.DAT, the copy of the self-select list the quote screens chose last.
    C_StockListFile f;
    std::vector<T_StockInfoKeys> v;
    // A file that does not load gives an empty list; the caller is not told the difference.
    if (!f.bLoad(-1, "USERSTK.DAT")) return v;
    f.bExpandKeys(v);
    return v;
}

// Takes the scope's rows, drops those that the filters, the caches or the condition rule out, and
// copies the values and marks of the rest. An empty list with true means that no stock qualified,
// while false means that the name table or a cache was not available.
bool bBuildFSResultList(const T_FSDispGroup& g, std::vector<T_FSResultEntry>& a,
                        const std::vector<T_StockInfoKeys>* pSelfList) {
    a.clear();
    const C_StockNameTable* pTable = pGetStockNameTable();
    if (!pTable || !bOpenResultCaches()) {
        vCloseResultCaches();
        return false;
    }
    // One field carries two meanings: the scope codes are negative and 0-99 is a condition number.
    // aFsScopeRows compares with the scope codes alone, so a condition is searched over all listed
    // and OTC stocks.
    const int iSearch = g.iSearchCode;
    const bool bIndexes = iSearch == FS_SCOPE_AFTER_LISTED;
    const T_FSRegFile& rToday = rFSRegTable(0);
    const T_FSRegFile& rYesterday = rFSRegTable(1);
    // A condition number outside 0-99 is no condition (the tables hold 100).
    const bool bCondition = iSearch >= 0 && iSearch < 100 && rToday.aEntries[iSearch].iCondition == 1;
    for (const T_FsScopeRow& row : aFsScopeRows(*pTable, iSearch, pSelfList)) {
        const T_StockNameRecord* p = row.p;
        T_CommodityLocator t;
        if (bIndexes) t.vSetKindCode(0, p->wCode);
        else t.vSetKindRow(row.iKind, row.iOldRow);
        // The index scope lists the indexes that the stock scopes leave out.
        if (!bIndexes && bFSSearchSkipsRow(t)) continue;
        // A code that fills its field has no terminator, so the length is bounded by the field.
        const std::string sCode(p->szCode, strnlen(p->szCode, sizeof p->szCode));
        if (g_tConfig.bStockIdLenFilter && sCode.size() > 4) continue;
        if (iSearch == FS_SCOPE_OTC && t.iGetKind() != 1) continue;
        if (iSearch == FS_SCOPE_LISTED && t.iGetKind() != 0) continue;
        const uint16_t wCode = p->wCode;
        const int16_t iKind = static_cast<int16_t>(bIndexes ? 0 : t.iGetKind());
        // Both days are needed: a stock with a record for only one of them is treated as having
        // none.
        T_FSResultRecord rNow{}, rBefore{};
        const bool bRecords =
            rFSResultCache(0).bReadRecord(iKind, wCode, rNow) && rFSResultCache(1).bReadRecord(iKind, wCode, rBefore);
        // The search computes no index: an index row without records shows its values as 0.
        if (!bRecords && !bIndexes) continue;
        // Today's read may have succeeded before yesterday's failed, so both records are cleared
        // together.
        if (!bRecords) rNow = rBefore = T_FSResultRecord{};
        if (bCondition && iFsRecordCondition(rNow, iSearch) == 0) continue;
        T_FSResultEntry e;
        e.iNumber = static_cast<int16_t>(a.size() + 1);
        vSetCommodityKey(e.tKey, static_cast<uint16_t>(iKind), wCode);
        e.sCode = sCode;
        e.sName.assign(p->szName, strnlen(p->szName, sizeof p->szName));
        e.iKind = iKind;
        e.iDecimals = p->byDecimals > 0 ? p->byDecimals : 2;
        for (int k = 0; k < 6; ++k) {
            const int f = g.aiDisplay[k];
            // An empty slot, or a formula not marked in today's table, keeps value 0 and mark 0
            // and still holds its column, so the other values do not shift.
            if (f < 0 || f >= 100 || rToday.aEntries[f].iFormula == 0) continue;
            e.afValue[k] = fFsRecordValue(rNow, f);
            // Without yesterday's result there is nothing to compare and the mark stays 0.
            // Otherwise 12.5 after 12.0 gives 1, 11.5 gives -1 and an equal value 0.
            if (rYesterday.aEntries[f].iFormula != 0) {
                const float fBefore = fFsRecordValue(rBefore, f);
                e.aiMark[k] = static_cast<int16_t>(e.afValue[k] > fBefore ? 1 : e.afValue[k] < fBefore ? -1 : 0);
            }
        }
        a.push_back(std::move(e));
    }
    vCloseResultCaches();
    // The numbers were given before this sort, so iNumber keeps the order of the walk.
    bSortResults(a, -1);
    return true;
}

bool bBuildFS2ResultList(int iWindow, std::vector<T_FSResultEntry>& a, T_FSDispGroup& rSlots,
                         std::string* pSearchTitle) {
    a.clear();
    std::vector<T_FS2Result> vRows;
    T_FS2SearchSetting t{};
    // A failed read leaves the list empty, and the slots and the title as the caller had them.
    if (!bReadFS2Result(vRows, t, iWindow)) return false;
    // The search formula's title, or the scope where its title or formula name is empty.
    if (pSearchTitle) {
        const T_FS2FormulaRef& r = t.tSearch;
        const std::string sTitle(r.szTitle, strnlen(r.szTitle, sizeof r.szTitle));
        *pSearchTitle = !sTitle.empty() && r.szFormula[0] != 0 ? sTitle : sFS2ScopeText(t);
    }
    int32_t aiCompiled[6];
    std::memcpy(aiCompiled, reinterpret_cast<const char*>(&t) + offsetof(T_FS2SearchSetting, aiCompiled), sizeof aiCompiled);
    // A computed column shows itself: the flags 1, 0, 1, 0, 0, 0 become the items 0, -1, 2, -1,
    // -1, -1.
    for (int k = 0; k < 6; ++k) rSlots.aiDisplay[k] = static_cast<int16_t>(aiCompiled[k] == 1 ? k : -1);
    for (const T_FS2Result& r : vRows) {
        T_CommodityLocator tLoc;
        tLoc.vSetKey(r.tKey);
        const std::string sCode = tLoc.sGetCode();
        if (g_tConfig.bStockIdLenFilter && sCode.size() > 4) continue;
        T_FSResultEntry e;
        e.iNumber = static_cast<int16_t>(a.size() + 1);
        e.tKey = r.tKey;
        e.sCode = sCode;
        e.sName = tLoc.sGetName();
        e.iKind = static_cast<int>(tLoc.iGetKind());
        for (int k = 0; k < 6; ++k) e.afValue[k] = static_cast<float>(r.dValue(k));
        a.push_back(std::move(e));
    }
    bSortResults(a, -1);
    return true;
}

// The sort is stable, so entries with equal values keep the order of the sort before. A count
// beyond the list is cut to its size.
void vSortRecordBlocks(std::vector<T_FSResultEntry>& a, const T_FSResultLess& fnLess, size_t n) {
    std::stable_sort(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(std::min(n, a.size())), fnLess);
}

bool bSortResults(std::vector<T_FSResultEntry>& a, int iColumn) {
    if (iColumn < 0 || iColumn > 5)
        vSortRecordBlocks(a, [](const T_FSResultEntry& x, const T_FSResultEntry& y) {
            // The extra byte takes in the terminator of the shorter code, so "2330" comes before
            // "2330A" instead of counting as equal to it.
            return std::memcmp(x.sCode.c_str(), y.sCode.c_str(), std::min(x.sCode.size(), y.sCode.size()) + 1) < 0;
        }, a.size());
    else
        vSortRecordBlocks(a, [iColumn](const T_FSResultEntry& x, const T_FSResultEntry& y) {
            return x.afValue[iColumn] > y.afValue[iColumn];
        }, a.size());
    return true;
}

std::string sFSValueCellText(float fValue, int iDecimals) {
    // The limits differ because the minus sign takes one of the eight places: 99999999 and
    // -9999999 are the widest whole numbers that fit.
    if (fValue >= 1e8f) return " +++++++";
    if (fValue <= -10000000.0f) return " -------";
    char sz[64];
    std::snprintf(sz, sizeof sz, "%8.*f", std::clamp(iDecimals, 0, 6), static_cast<double>(fValue));
    // With two decimals 123456.78 takes nine characters, so the cell shows "  123457" and the
    // column keeps its width.
    if (std::strlen(sz) > 8) std::snprintf(sz, sizeof sz, "%8.0f", static_cast<double>(fValue));
    return sz;
}

std::string sFSPotentialFile(int iGroup) {
    if (iGroup <= 0) return "FS_STK.DAT";
    char sz[32];
    std::snprintf(sz, sizeof sz, "%s%02d.dat", "FS_STK", iGroup);
    return sz;
}

std::vector<T_StockInfoKeys> aFSPotentialKeys(int iGroup) {
    C_StockListFile f;
    if (!f.bLoad(-1, sFSPotentialFile(iGroup))) return {};
    f.bResolvePending();
    return f.m_vKeys;
}

void vSaveFSPotential(int iGroup, const std::vector<T_StockInfoKeys>& aKeys, bool bReplace) {
    // Adding starts from the stored keys and tests against the growing list, so a key that appears
    // twice in aKeys is added once. Replacing takes the keys exactly as given.
    std::vector<T_StockInfoKeys> v = bReplace ? std::vector<T_StockInfoKeys>{} : aFSPotentialKeys(iGroup);
    for (const T_StockInfoKeys& k : aKeys)
        if (bReplace || std::none_of(v.begin(), v.end(), [&k](const T_StockInfoKeys& o) { return o == k; }))
            v.push_back(k);
    const std::string sFile = sFSPotentialFile(iGroup);
    C_StockListFile f;
    f.m_sListName = sFile;
    f.vSetGroupKeys(v);
    if (!f.bSave(sFile)) iBugOut(0, "[智慧選股] %s 寫入失敗", sFile.c_str());
    else iBugOut(0, "[智慧選股] 潛力股 %s %d檔", sFile.c_str(), static_cast<int>(v.size()));
    rBackgroundKernels().vRefreshAlarmSettings("潛力股重整中...");
}

bool bFSResultGoTo(T_FSResultCursor& v, const T_StockInfoKeys& k) {
    for (size_t i = 0; i < v.a.size(); ++i) {
        // Only kind and code are compared, not the rest of the key, and the first match wins.
        // Without a match the cursor stays where it was.
        if (v.a[i].tKey.wKind() != k.wKind() || v.a[i].tKey.wCode() != k.wCode()) continue;
        v.iTop = static_cast<int>(i);
        // The found entry goes to the top row even near the end of the list, because the page
        // wraps: with 10 entries and 4 rows, entry 8 is followed by 9, 0 and 1.
        v.iRow = 0;
        return true;
    }
    return false;
}

void vFSResultKey(T_FSResultCursor& v, int k) {
    const int W = v.iW(), P = v.iPage;
    if (W == 0) return;
    switch (k) {
    case KEY_PGUP:
        // The remainder of a negative number is negative, hence the added W. With 25 entries, a
        // page of 10 and top 5, -5 becomes 20.
        if (W > P) v.iTop = ((v.iTop - P) % W + W) % W;
        break;
    case KEY_PGDN:
        if (W > P) v.iTop = (v.iTop + P) % W;
        break;
    case KEY_HOME:
        v.iTop = v.iRow = 0;
        break;
    case KEY_END:
        if (W > P) {
            v.iTop = W - P;
            v.iRow = P - 1;
        } else {
            v.iTop = 0;
            v.iRow = W - 1;
        }
        break;
    case KEY_UP:
        // A list that fits on one page stops at its first entry instead of wrapping. The entry is
        // tested rather than the row, because bFSResultGoTo can leave the top at another entry
        // than 0.
        if (W > P || v.iEntry(v.iRow) != 0) {
            if (v.iRow > 0) --v.iRow;
            else v.iTop = (v.iTop - 1 + W) % W;
        }
        break;
    case KEY_DOWN:
        if (W > P || v.iEntry(v.iRow) != W - 1) {
            if (v.iRow < v.iRowsShown() - 1) ++v.iRow;
            else v.iTop = (v.iTop + 1) % W;
        }
        break;
    case KEY_LEFT:
        // The columns form a ring of seven positions, with the code column (-1) between 5 and 0.
        v.iColumn = v.iColumn == -1 ? 5 : v.iColumn - 1;
        break;
    case KEY_RIGHT:
        v.iColumn = v.iColumn == 5 ? -1 : v.iColumn + 1;
        break;
    case KEY_SPACE:
        if (v.iColumn != v.iSorted) {
            bSortResults(v.a, v.iColumn);
            v.iSorted = v.iColumn;
        }
        break;
    case KEY_SHIFT | KEY_DEL:
        if (v.iColumn >= 0) {
            // The slot is emptied in the current group itself; the entries keep the values already
            // read.
            rFSCurrentGroup().aiDisplay[v.iColumn] = -1;
            v.iColumn = -1;
            v.iSorted = 0;
        }
        break;
    default:
        break;
    }
}

