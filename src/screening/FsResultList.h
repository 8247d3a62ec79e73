#pragma once
// The result list of a first-generation smart selection: the stocks of the
// group's scope that the caches hold (and, for a computed search condition,
// that met it) with the values of the group's six display formulas, and
// what the result screen does with it: sorting, the value cells' texts and
// saving the stocks as a potential-stock group.
#include "foundation/StockInfoKeys.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct T_FSDispGroup;

struct T_FSResultEntry {
    int16_t iNumber = 0; // the position when the list was built, from 1
    T_StockInfoKeys tKey;
    float afValue[6] = {0, 0, 0, 0, 0, 0};
    int16_t aiMark[6] = {0, 0, 0, 0, 0, 0}; // 1 above yesterday, -1 below
    std::string sCode, sName;
    int iKind = 0;     // 0 listed, 1 OTC
    int iDecimals = 2; // from the stock table, 2 when it gives none
};

// The scope codes of a group's search code.
constexpr int FS_SCOPE_AFTER_LISTED = -5; // the 30 rows after the listed stocks
constexpr int FS_SCOPE_LISTED = -4;
constexpr int FS_SCOPE_OTC = -3;
constexpr int FS_SCOPE_SELF_LIST = -2;
// The scope's own text ("顯示所有上市上櫃股票" for -1 and any other code).
const char* pszFSScopeText(int iSearchCode);

// Fills the list from both result caches for the group; false (empty list)
// when a cache cannot be opened. Sorted by code. The self-selected scope
// walks pSelfList (the screen navigator's list type 5), or without one the
// list file that type loads.
bool bBuildFSResultList(const T_FSDispGroup& g, std::vector<T_FSResultEntry>& a,
                        const std::vector<T_StockInfoKeys>* pSelfList = nullptr);
// The keys of the self-selected list that the navigator's list type 5 loads
// (USERSTK.DAT, the copy of the self-select list the quote screens chose last).
std::vector<T_StockInfoKeys> aFSSelfListKeys();
// The second-generation result of a window (fs2resit.dat, whose reader
// refuses a file of the wrong length): its rows in code order, marks 0;
// rSlots' display items are the columns the stored search computed (k or -1).
bool bBuildFS2ResultList(int iWindow, std::vector<T_FSResultEntry>& a, T_FSDispGroup& rSlots,
                         std::string* pSearchTitle = nullptr);
// -1 by code (ascending bytes), 0-5 by that display value, largest first.
bool bSortResults(std::vector<T_FSResultEntry>& a, int iColumn);
// The first n entries in the order of fnLess, equal entries as they were.
using T_FSResultLess = std::function<bool(const T_FSResultEntry&, const T_FSResultEntry&)>;
void vSortRecordBlocks(std::vector<T_FSResultEntry>& a, const T_FSResultLess& fnLess, size_t n);
// " +++++++" from 1e8, " -------" to -1e7, else "%8.*f", "%8.0f" when longer than 8.
std::string sFSValueCellText(float fValue, int iDecimals);

// The result screen's list with its page and cursor: row r shows entry
// (top + r) modulo the count.
struct T_FSResultCursor {
    std::vector<T_FSResultEntry> a;
    int iTop = 0, iRow = 0;
    int iColumn = -1, iSorted = -1; // the selected column and the last sorted one, -1 code
    int iPage = 1;                  // rows on a page
    int iW() const { return static_cast<int>(a.size()); }
    int iEntry(int r) const { return a.empty() ? 0 : (iTop + r) % iW(); }
    int iRowsShown() const { return iPage < iW() ? iPage : iW(); }
};
// The cursor on the entry of the key (top = its position, row 0); false
// when the list does not hold it.
bool bFSResultGoTo(T_FSResultCursor& v, const T_StockInfoKeys& k);
// The keys that page, move the cursor, choose and sort a column and empty
// its item (Shift+DEL); nothing without results.
void vFSResultKey(T_FSResultCursor& v, int iKey);

// "FS_STK.DAT" for group 0, "FS_STK%02d.dat" for n.
std::string sFSPotentialFile(int iGroup);
// The group's content replaced by the keys (bReplace) or the keys added
// that it does not hold yet; then the alarm settings are refreshed. A write
// error is traced only.
void vSaveFSPotential(int iGroup, const std::vector<T_StockInfoKeys>& aKeys, bool bReplace);
// The keys a potential-stock group holds.
std::vector<T_StockInfoKeys> aFSPotentialKeys(int iGroup);
