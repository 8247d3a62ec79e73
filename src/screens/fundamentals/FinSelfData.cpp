/*
 * Picks stocks by conditions on stored financial columns and on quote fields, and serves them to a
 * grid as sortable rows. bRunFilter turns the stored-column conditions into an SQL clause, then
 * keeps the result rows whose stock is known, is admitted by the chosen market or list, and passes
 * the quote conditions. The kept rows share m_tResult, which has one current row, so it is
 * positioned before a cell is read. Sorting only builds m_vSortIndex, through which pGetRow maps
 * display positions. A new filter run empties that index but keeps the sort set, so bApplySort
 * must follow to restore the order.
 */
#include "screens/fundamentals/FinSelfData.h"

#include "decode/NameTableRecords.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "foundation/BugOut.h"
#include "fundamentals/BrieflyResultSql.h"
#include "gui/UserPortfolioMeun.h"
#include "kernel/ApKernel.h"
#include "kernel/KernelLookup.h"
#include "lists/StockListFile.h"
#include "lists/TypedCodeLookup.h"
#include "quotefields/FieldBase.h"
#include "quotefields/QuoteData.h"
#include "quotefields/QuoteFieldRegistry.h"
#include "fundamentals/ExpertRecords.h"
#include "screens/quote/QuoteInvestors.h"
#include "shell/ProcessObjects.h"
#include "shell/ShellServices.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace N_TableFinSelf {

using N_GUI::N_Controls::T_CellInfo;

namespace {

// Widths of the 25 columns, in the order of kRankingColumns.
const int32_t kFinSelfWidths[kRankingColumnCount] = {5, 6, 6, 4, 4, 6, 6, 8, 10, 13, 6, 6, 6,
                                                     6, 6, 6, 10, 8, 6, 6, 6, 10, 8, 12, 6};

// Guards the two replaceable functions below. They are copied under the lock and called outside
// it, so such a function may itself call a setter without a deadlock.
std::mutex g_mxFinSelfSources;
FnFinSelfKernelKeys g_fnFinSelfKernelKeys;
FnFinSelfChooseGroup g_fnFinSelfChooseGroup;

void vFinSelfKernelKeys(const char* pszKernel, std::vector<T_StockInfoKeys>& v) {
    FnFinSelfKernelKeys fn;
    {
        std::lock_guard<std::mutex> h(g_mxFinSelfSources);
        fn = g_fnFinSelfKernelKeys;
    }
    // Clearing first means that with neither a function nor a lookup manager the caller gets an
    // empty list, not the old one.
    v.clear();
    if (fn) {
        fn(pszKernel, v);
        return;
    }
    if (N_ApKernel::C_ApKernel* m = N_ApKernel::pGetLookupManager()) m->pGetAllKeysOf(pszKernel, v, nullptr, nullptr);
}

int32_t iFinSelfChooseGroup() {
    FnFinSelfChooseGroup fn;
    {
        std::lock_guard<std::mutex> h(g_mxFinSelfSources);
        fn = g_fnFinSelfChooseGroup;
    }
    // A set function replaces the dialog entirely; iSaveAsPotentialGroup takes a negative result
    // as no choice.
    if (fn) return fn();
    N_DialogBoxes::C_UserPortfolioMeun dlg(2, "儲存潛力股", "多重潛力股名稱", "多重潛力股");
    return dlg.iDoModal();
}

// The grid's void pointer was made from a T_QuoteRow pointer, so it must go back through that
// type. A direct cast to T_FinSelfRow would be wrong if the base did not lie at the start of the
// object.
T_FinSelfRow* pFinSelfRow(void* p) {
    return p ? static_cast<T_FinSelfRow*>(static_cast<N_Quote::T_QuoteRow*>(p)) : nullptr;
}

// The result cell of a kept row, or null for NULL (or no row).
const char* pszFinSelfCell(void* pRow, int iField) {
    T_FinSelfRow* r = pFinSelfRow(pRow);
    if (!r || !r->pTable) return nullptr;
    // The table is shared by all rows, so without this step the value would come from whichever
    // row was read last.
    r->pTable->vSetRow(r->iTableRow);
    return r->pTable->szFieldValue(iField);
}

void vFinSelfCell(T_CellInfo* p, std::string s, int32_t iColor) {
    p->strData = std::move(s);
    p->iTextColor = iColor;
    p->iTextColorKind = 0;
    p->iBackColor = 0;
    p->iBackColorKind = 0;
}

// A NULL cell gives kFinSelfLowest rather than 0, which keeps it apart from a stored 0 in sorting.
double dFinSelfField(void* pRow, int iField) {
    const char* psz = pszFinSelfCell(pRow, iField);
    return psz ? std::atof(psz) : kFinSelfLowest;
}

}  // namespace

// ---- the own columns ---------------------------------------------------------------------

class C_FinSelf_Data::C_Item0 : public C_GridView::I_Item {
public:
    // m_iData carries the column width; the own columns set it themselves, to the same numbers as
    // their kFinSelfWidths entries.
    explicit C_Item0(C_FinSelf_Data* p) : I_Item("序號"), m_p(p) { m_iData = 5; }
    bool bIsChanged(void*, int32_t) override { return false; }
    void vGetCellInfo(void* pRow, T_CellInfo* pInfo, bool) override {
        const char* psz = pszFinSelfCell(pRow, 0);
        // A code that cannot be resolved to a valid stock leaves pInfo as the grid passed it.
        if (!psz || !pGetStockNameTable()) return;
        const std::string sCode(psz, strnlen(psz, 20));
        T_CommodityLocator t;
        if (lFindCommodityByCode(sCode.c_str(), static_cast<int32_t>(sCode.size()), t) < 0) return;
        if (!t.bIsValid()) return;
        char sz[16];
        // The number comes from the position of the last pGetRow call, not from pRow, so pGetRow
        // must have fetched this row just before. Position 0 prints as 1, and a re-sort renumbers
        // the display.
        std::snprintf(sz, sizeof sz, "%5d", static_cast<int>(m_p->m_iCurrentRow + 1));
        vFinSelfCell(pInfo, sz, (iGetStockKindByCode(sCode.c_str()) & 0xFFFF) != 0 ? 10 : 14);
    }
    int32_t iGetIntValue(void*) override { return 0; }
    double dGetValue(void*) override { return 0.0; }
    std::string sGetText(void*) override { return std::string(); }
    C_FinSelf_Data* m_p;
};

class C_FinSelf_Data::C_Item1 : public C_GridView::I_Item {
public:
    C_Item1() : I_Item("年度季別") { m_iData = 8; }
    bool bIsChanged(void*, int32_t) override { return false; }
    void vGetCellInfo(void* pRow, T_CellInfo* pInfo, bool) override {
        const char* psz = pszFinSelfCell(pRow, 1);
        if (!psz) return vFinSelfCell(pInfo, "- - -", 14);
        vFinSelfCell(pInfo, sFinSelfPeriodText(std::atoi(psz)), 15);
    }
    int32_t iGetIntValue(void*) override { return 0; }
    double dGetValue(void* pRow) override { return dFinSelfField(pRow, 1); }
    std::string sGetText(void*) override { return std::string(); }
};

// "月營收成長率%" (field 2) and "月營收去年比%" (field 3).
class C_FinSelfRateItem : public C_GridView::I_Item {
public:
    C_FinSelfRateItem(const char* pszName, int iField, int32_t iWidth) : I_Item(pszName), m_iField(iField) {
        m_iData = iWidth;
    }
    bool bIsChanged(void*, int32_t) override { return false; }
    void vGetCellInfo(void* pRow, T_CellInfo* pInfo, bool) override {
        const char* psz = pszFinSelfCell(pRow, m_iField);
        if (!psz) return vFinSelfCell(pInfo, "- - -", 14);
        const double d = std::atof(psz);
        char sz[64];
        std::snprintf(sz, sizeof sz, "%3.2f%%", d);
        // The colour follows the unrounded value: 0.001 prints as "0.00%" but still gets the
        // colour of a rise.
        vFinSelfCell(pInfo, sz, d > 0 ? 12 : d < 0 ? 11 : 15);
    }
    int32_t iGetIntValue(void*) override { return 0; }
    double dGetValue(void* pRow) override { return dFinSelfField(pRow, m_iField); }
    std::string sGetText(void*) override { return std::string(); }
    int m_iField;
};

class C_FinSelf_Data::C_Item2 : public C_FinSelfRateItem {
public:
    C_Item2() : C_FinSelfRateItem("月營收成長率%", 2, 10) {}
};

class C_FinSelf_Data::C_Item3 : public C_FinSelfRateItem {
public:
    C_Item3() : C_FinSelfRateItem("月營收去年比%", 3, 13) {}
};

// ---- helpers ---------------------------------------------------------------------------

int iCompareSortRecords(const T_FinSelfSortRecord& a, const T_FinSelfSortRecord& b) {
    // A negative result puts a first. Records of one sort have equal key counts, since bSortByKeys
    // fills them from one list; unequal counts compare as equal.
    if (a.vKeys.size() != b.vKeys.size()) return 0;
    for (size_t i = 0; i < a.vKeys.size(); ++i) {
        const double x = a.vKeys[i], y = b.vKeys[i];
        const bool bx = std::isnan(x), by = std::isnan(y);
        // NaN keys go last and tie with each other. Plain comparisons with NaN are all false,
        // which would give the sort an inconsistent order.
        if (bx || by) {
            if (bx && by) continue;
            return bx ? 1 : -1;
        }
        // Larger keys come first, and a later key counts only when the earlier ones tie: {5, 3}
        // goes before {5, 2}.
        if (x > y) return -1;
        if (x < y) return 1;
    }
    // Full ties fall back to the stock code in ascending order.
    const int c = a.sCode.compare(b.sCode);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

bool bIsFinHealthColumn(const std::string& sName) { return pszFinHealthField(sName) != nullptr; }

// Columns 7 to 9 are the ones stored in the database; the result is the field name for the SQL
// clause. Null means any other name, and bIsFinHealthColumn relies on that.
const char* pszFinHealthField(const std::string& sName) {
    for (int i = 7; i <= 9; ++i)
        if (sName == kRankingColumns[i].pszTitle) return kRankingColumns[i].pszField;
    return nullptr;
}

// The last digit is the quarter, with 0 for a full year: 20243 gives "113年3季" and 20240 gives
// "113年度". A value of 0 gives an empty text.
std::string sFinSelfPeriodText(int32_t v) {
    if (v == 0) return std::string();
    char szYear[32], szPart[32], sz[64];
    std::snprintf(szYear, sizeof szYear, "%d年", static_cast<int>(v / 10 - 1911));
    if (v % 10 == 0) std::snprintf(szPart, sizeof szPart, "度");
    else std::snprintf(szPart, sizeof szPart, "%d季", static_cast<int>(v % 10));
    std::snprintf(sz, sizeof sz, "%s%s", szYear, szPart);
    return sz;
}

// Setting an empty function brings the kernel lookup back.
void vSetFinSelfKernelKeys(FnFinSelfKernelKeys fn) {
    std::lock_guard<std::mutex> h(g_mxFinSelfSources);
    g_fnFinSelfKernelKeys = std::move(fn);
}

void vSetFinSelfGroupChooser(FnFinSelfChooseGroup fn) {
    std::lock_guard<std::mutex> h(g_mxFinSelfSources);
    g_fnFinSelfChooseGroup = std::move(fn);
}

// ---- the row source ----------------------------------------------------------------------

C_FinSelf_Data::C_FinSelf_Data() : m_pReader(std::make_unique<C_BRIEFLY_RESULT_SQL>()) {
    // The result is not kept: bRunFilter asks bIsOpen itself, and with a closed reader it ends
    // with no rows.
    m_pReader->bOpen();
    // The items are raw pointers owned by m_vItems and freed in the destructor; the sort list only
    // borrows them.
    for (int i = 0; i < kRankingColumnCount; ++i) {
        const std::string sName = kRankingColumns[i].pszTitle;
        C_GridView::I_Item* p = nullptr;
        switch (i) {
        case 0: p = new C_Item0(this); break;
        case 7: p = new C_Item1(); break;
        case 8: p = new C_Item2(); break;
        case 9: p = new C_Item3(); break;
        default: p = N_Quote::C_Quote_Field::pNewItem(sName, kFinSelfWidths[i]); break;
        }
        // A name the quote-field factory does not know has no column.
        if (p) m_vItems.push_back(p);
    }
    vClear();
}

C_FinSelf_Data::~C_FinSelf_Data() {
    // Clearing first drops the borrowed item pointers in m_vSortItems before the items are
    // deleted.
    vClear();
    for (C_GridView::I_Item* p : m_vItems) delete p;
    m_vItems.clear();
}

bool C_FinSelf_Data::bReaderOpen() const { return m_pReader && m_pReader->bIsOpen(); }

// Rows point into m_tResult, so table and rows are emptied together. The conditions and the sort
// set go too, while the column items stay. A list number of -1 is later read as list 0.
void C_FinSelf_Data::vClear() {
    m_tResult = CppSQLite3Table();
    m_vRows.clear();
    m_mConditions.clear();
    m_sSortSet.clear();
    m_vSortIndex.clear();
    m_vSortItems.clear();
    m_iCurrentRow = 0;
    m_iMarket = -1;
    m_iList = -1;
}

void* C_FinSelf_Data::pGetRow(int32_t iIndex) {
    // The position is stored even when it is out of range, because the serial number column reads
    // it.
    m_iCurrentRow = iIndex;
    if (iIndex < 0 || iIndex >= iGetRowCount()) return nullptr;
    int32_t r = iIndex;
    // An empty index means the order of the result. Otherwise an index of {2, 0, 1} shows
    // m_vRows[2] at the top.
    if (!m_vSortIndex.empty()) {
        if (iIndex >= static_cast<int32_t>(m_vSortIndex.size())) return nullptr;
        r = m_vSortIndex[static_cast<size_t>(iIndex)];
        if (r < 0 || r >= iGetRowCount()) return nullptr;
    }
    T_FinSelfRow* p = m_vRows[static_cast<size_t>(r)].get();
    if (p->pTable) p->pTable->vSetRow(p->iTableRow);
    return static_cast<N_Quote::T_QuoteRow*>(p);
}

// Returns false, with sClause untouched, when a condition names a column that is neither a quote
// nor a database column. With no usable bounds it succeeds with an empty clause.
bool C_FinSelf_Data::bBuildFilterClause(std::string& sClause) const {
    std::vector<std::string> v;
    for (const auto& [sName, b] : m_mConditions) {
        bool bQuote = false;
        // Columns 3 to 6 and from 10 on hold quote values that the database does not have;
        // bPassQuoteConditions checks those later.
        for (int i = 3; i < kRankingColumnCount && !bQuote; ++i)
            bQuote = (i < 7 || i > 9) && sName == kRankingColumns[i].pszTitle;
        if (bQuote) continue;
        const char* pszField = pszFinHealthField(sName);
        if (!pszField) {
            iBugOut(0, "[財務選股--錯誤] 找不到資料庫欄位[%s]", sName.c_str());
            return false;
        }
        char sz[150];
        // Only finite bounds reach the statement: "%.2f" of a NaN is no number.
        if (b.dLower != kFinSelfNoBound && std::isfinite(b.dLower)) {
            // Bounds reach the statement with two decimals, so 10.126 is compared as 10.13. Bounds
            // of 10 and 20 on one field give two terms joined by AND.
            std::snprintf(sz, sizeof sz, "%s >= %.2f", pszField, b.dLower);
            v.emplace_back(sz);
        }
        if (b.dUpper != kFinSelfNoBound && std::isfinite(b.dUpper)) {
            std::snprintf(sz, sizeof sz, "%s <= %.2f", pszField, b.dUpper);
            v.emplace_back(sz);
        }
    }
    std::string s;
    for (size_t i = 0; i < v.size(); ++i) s += v[i] + (i + 1 < v.size() ? " AND " : "  ");
    sClause = s;
    return true;
}

// bRestricted tells an empty list from no list: true with no keys admits no stock, false admits
// every stock.
bool C_FinSelf_Data::bCollectKeys(std::vector<T_StockInfoKeys>& v, bool& bRestricted) const {
    v.clear();
    bRestricted = true;
    switch (m_iMarket) {
    case kListed: vFinSelfKernelKeys("上市", v); return true;
    case kOtc: vFinSelfKernelKeys("上櫃", v); return true;
    case kSelfList: {
        std::string sName = "USERSTK.DAT";
        // Index 6 is the letter K, which the last digit of the list number replaces: list 3 reads
        // USERST3.DAT, and so does list 13.
        sName[6] = static_cast<char>('0' + (m_iList < 0 ? 0 : m_iList % 10));
        C_StockListFile f;
        // A file that fails to load leaves v empty, and the filter then admits nothing.
        if (f.bLoad(-1, sName)) v = f.m_vKeys;
        return true;
    }
    case kPotential: {
        const std::string sFile = N_Quote::C_Quote_Investors::sPotentialFile(m_iList < 0 ? 0 : m_iList);
        C_StockListFile f;
        if (f.bLoad(-1, sFile)) v = f.m_vKeys;
        return true;
    }
    default: bRestricted = false; return true;
    }
}

bool C_FinSelf_Data::bRunFilter(std::vector<T_GridColumn>* pColumns) {
    std::string sClause;
    // Leaving here keeps the previous rows and result, since nothing has been replaced yet.
    if (!bBuildFilterClause(sClause)) return false;
    iBugOut(0, "[篩選 SQL]%s", sClause.c_str());
    std::vector<T_StockInfoKeys> vAdmitted;
    bool bRestricted = false;
    bCollectKeys(vAdmitted, bRestricted);
    CppSQLite3Table t;
    if (m_pReader && m_pReader->bIsOpen()) m_pReader->GetBuildFIN_HEALTH(t, sClause);
    // The old rows hold row numbers of the old result, so they must go before the new table moves
    // in.
    m_vRows.clear();
    m_vSortIndex.clear();
    m_tResult = std::move(t);
    int iCount = 0;
    try {
        iCount = m_tResult.iNumRows();
    } catch (...) {
        iCount = 0;   // the reader had no rows to give
    }
    const C_StockNameTable* pNames = pGetStockNameTable();
    for (int i = 0; i < iCount; ++i) {
        if (i % 28 <= 22) N_Quote::vShowLoadSpinner(i % 28);
        m_tResult.vSetRow(i);
        const char* psz = m_tResult.szFieldValue(0);
        if (!psz || !pNames) continue;
        // The code is cut to 7 bytes and ended with a zero for the lookup. A result row whose code
        // the name table does not know is dropped.
        const T_StockNameRecord* pRec = pNames->pFindByCode(std::string(psz, strnlen(psz, 7)).c_str());
        if (!pRec) continue;
        uint16_t wCode = 0;
        uint8_t byKind = 0;
        std::memcpy(&wCode, reinterpret_cast<const uint8_t*>(pRec) + offsetof(T_StockNameRecord, wCode), 2);
        std::memcpy(&byKind, reinterpret_cast<const uint8_t*>(pRec) + offsetof(T_StockNameRecord, byKind), 1);
        T_StockInfoKeys k;
        vSetCommodityKey(k, byKind, wCode);
        if (bRestricted) {
            const bool bIn = std::any_of(vAdmitted.begin(), vAdmitted.end(), [&k](const T_StockInfoKeys& a) {
                // A stock counts as listed when the first 7 key bytes agree; the rest of the key
                // plays no part.
                return std::memcmp(a.abyKey, k.abyKey, 7) == 0;
            });
            if (!bIn) continue;
        }
        auto r = std::make_unique<T_FinSelfRow>();
        // The row must be tied to its stock before bPassQuoteConditions reads quote fields from
        // it.
        if (!r->bSetCommodity(k)) continue;
        // This is the address of the member, not of the local t, so it stays good after the
        // function returns.
        r->pTable = &m_tResult;
        r->iTableRow = i;
        if (!bPassQuoteConditions(*r)) continue;
        m_vRows.push_back(std::move(r));
    }
    // The column list is borrowed: it must outlive later calls of bToggleSortColumn and
    // bApplySort, which recolour it.
    m_pColumns = pColumns;
    iBugOut(0, "[財務選股排行榜] 市場%d 清單%d 筆數%d", static_cast<int>(m_iMarket), static_cast<int>(m_iList),
            static_cast<int>(m_vRows.size()));
    return true;
}

bool C_FinSelf_Data::bPassQuoteConditions(T_FinSelfRow& row) {
    void* pRow = static_cast<N_Quote::T_QuoteRow*>(&row);
    for (int i = 0; i < kRankingColumnCount; ++i) {
        const std::string sName = kRankingColumns[i].pszTitle;
        auto it = m_mConditions.find(sName);
        // Database columns are skipped because the SQL clause has already applied their bounds.
        if (it == m_mConditions.end() || bIsFinHealthColumn(sName)) continue;
        C_GridView::I_Item* p = pFindItem(sName);
        // A condition on a column that the factory did not create rejects the row, and so every
        // row that reaches it.
        if (!p) {
            iBugOut(0, "[財務選股排行榜][ERROR] 欄位錯誤");
            return false;
        }
        const double v = sName == "總量" ? static_cast<double>(p->iGetIntValue(pRow)) : p->dGetValue(pRow);
        const T_FinSelfBounds& b = it->second;
        // Both bounds are inclusive: a lower bound of 10 admits a value of 10.
        if (b.dLower != kFinSelfNoBound && b.dLower > v) return false;
        if (b.dUpper != kFinSelfNoBound && b.dUpper < v) return false;
    }
    return true;
}

void C_FinSelf_Data::vMark(T_GridColumn& c, bool bOn) {
    c.ColorBack1 = bOn ? 5 : 0;
    c.ColorBack2 = 0;
    c.iHeaderCursorColor = bOn ? 13 : 1;
    c.iReserved = 0;
}

bool C_FinSelf_Data::bToggleSortColumn(const std::string& sName) {
    if (sName == "序號" || sName == "名稱" || sName == "代碼" || m_vRows.empty() || !m_pColumns) return false;
    std::set<std::string> sNew = m_sSortSet;
    // erase gives 0 when the name was not in the set, and only then is it inserted, so a second
    // call on the same column takes it out again.
    if (!sNew.erase(sName)) sNew.insert(sName);
    m_vSortItems.clear();
    // Sort keys are collected in column order, not in the order of the calls: the leftmost marked
    // column is the main key.
    for (T_GridColumn& c : *m_pColumns) {
        const bool bIn = sNew.count(c.DataBinding) != 0;
        vMark(c, bIn);
        if (!bIn) continue;
        if (C_GridView::I_Item* p = pFindItem(c.DataBinding)) m_vSortItems.push_back(p);
    }
    // The set is rebuilt from the items found, so a name without a column or an item does not
    // linger in it.
    m_sSortSet.clear();
    for (C_GridView::I_Item* p : m_vSortItems) m_sSortSet.insert(p->m_sName);
    // When the last key is taken out, the rows are sorted by stock code alone and do not return to
    // the result order.
    return bSortByKeys(m_vSortItems);
}

// Repeats the current sort, for instance after a new filter run, without changing the set. It
// returns false and leaves the order alone when no column is marked.
bool C_FinSelf_Data::bApplySort() {
    if (m_sSortSet.empty()) return false;
    m_vSortItems.clear();
    if (m_pColumns) {
        for (T_GridColumn& c : *m_pColumns) {
            const bool bIn = m_sSortSet.count(c.DataBinding) != 0;
            vMark(c, bIn);
            if (!bIn) continue;
            if (C_GridView::I_Item* p = pFindItem(c.DataBinding)) m_vSortItems.push_back(p);
        }
    }
    return bSortByKeys(m_vSortItems);
}

bool C_FinSelf_Data::bSortByKeys(const std::vector<C_GridView::I_Item*>& vKeys) {
    if (m_vRows.empty()) return false;
    std::vector<T_FinSelfSortRecord> v;
    v.reserve(m_vRows.size());
    for (size_t r = 0; r < m_vRows.size(); ++r) {
        T_FinSelfRow& row = *m_vRows[r];
        void* pRow = static_cast<N_Quote::T_QuoteRow*>(&row);
        T_FinSelfSortRecord rec;
        rec.iRow = static_cast<int32_t>(r);
        N_Quote::C_Quote_Data::sRemarkText(row, rec.sCode, 1);
        if (rec.sCode.empty()) {
            // Without a current-status text the FINHEALTH code stands in.
            if (const char* psz = pszFinSelfCell(pRow, 0)) rec.sCode = psz;
        }
        for (C_GridView::I_Item* p : vKeys) {
            const std::string& s = p->m_sName;
            // The own columns return 0 from iGetIntValue, so read that way all rows would tie.
            // They are compared by dGetValue, and quote columns by their integer value.
            const bool bTable = s == "序號" || bIsFinHealthColumn(s);
            rec.vKeys.push_back(bTable ? p->dGetValue(pRow) : static_cast<double>(p->iGetIntValue(pRow)));
        }
        v.push_back(std::move(rec));
    }
    std::stable_sort(v.begin(), v.end(), [](const T_FinSelfSortRecord& a, const T_FinSelfSortRecord& b) {
        return iCompareSortRecords(a, b) < 0;
    });
    // Only the index changes; m_vRows keeps its order, so row pointers held elsewhere stay good.
    m_vSortIndex.clear();
    for (const T_FinSelfSortRecord& r : v) m_vSortIndex.push_back(r.iRow);
    return true;
}

void C_FinSelf_Data::vResetRowBindings() {
    for (auto& r : m_vRows) {
        r->m_mCells.clear();
        r->m_iUpdateCount = 0;
        r->m_bChanged = false;
    }
}

bool C_FinSelf_Data::bWritePotentialGroup(int32_t n) {
    const std::string sFile = N_Quote::C_Quote_Investors::sPotentialFile(n);
    std::vector<T_StockInfoKeys> v;
    // The keys are written in result order, not in the sorted order that vShownKeys gives.
    for (const auto& r : m_vRows) v.push_back(r->m_tKey);
    C_StockListFile f;
    f.m_sListName = sFile;
    f.vSetGroupKeys(v);
    const bool b = f.bSave(sFile);
    if (!b) iBugOut(0, "[財務選股排行榜] %s 寫入失敗", sFile.c_str());
    else iBugOut(0, "[財務選股排行榜] 潛力股 %s %d檔", sFile.c_str(), static_cast<int>(v.size()));
    // The refresh is asked for even when the save failed; the return value reports only the save.
    rBackgroundKernels().vRefreshAlarmSettings("潛力股重整中...");
    return b;
}

// A negative number means no group was chosen and nothing is written. Otherwise the group number
// comes back whether or not the file was written.
int32_t C_FinSelf_Data::iSaveAsPotentialGroup() {
    const int32_t n = iFinSelfChooseGroup();
    if (n < 0) return n;
    bWritePotentialGroup(n);
    return n;
}

// Goes through pGetRow, so the index is a display position and m_iCurrentRow moves along. A
// position out of range or a NULL code gives an empty string.
std::string C_FinSelf_Data::sCodeAt(int32_t iIndex) {
    void* p = pGetRow(iIndex);
    const char* psz = pszFinSelfCell(p, 0);
    return psz ? std::string(psz, strnlen(psz, 20)) : std::string();
}

// Also steps m_iCurrentRow through the list and leaves it on the last row.
std::vector<T_StockInfoKeys> C_FinSelf_Data::vShownKeys() {
    std::vector<T_StockInfoKeys> v;
    for (int32_t i = 0; i < iGetRowCount(); ++i)
        if (T_FinSelfRow* p = pFinSelfRow(pGetRow(i))) v.push_back(p->m_tKey);
    return v;
}

}  // namespace N_TableFinSelf
