/*
 * Keeps one global stock name table and answers questions about it by code, kind and row,
 * category, warrant relation and date. The member queries of C_StockNameTable come first and work
 * on one table; the free functions after them fetch the global table through pLoaded() and often
 * just pass the question on. Bit sets, dates, warrant maps and redirects are keyed by the same
 * stock row, so a row from one query can be fed to another while the same table stays loaded.
 * Loading, installing or freeing destroys the old table, and pointers into it end there.
 */
#include "decode/StockNameLookup.h"

#include "decode/OldKindCount.h"
#include "decode/OldNameList.h"
#include "decode/StockNameTable.h"
#include "decode/KindPrefix.h"
#include "decode/NameText.h"
#include "foundation/BugOut.h"
#include "platform/Big5.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <cstring>
#include <initializer_list>
#include <memory>

using N_NameText::iFold;
using N_NameText::sField;

namespace {

// Sole owner of the global table. Queries go through pLoaded() instead, which also hides a table
// object that exists but has not been loaded.
std::unique_ptr<C_StockNameTable> g_pTable;
std::string g_sFolder = ".\\";

const C_StockNameTable* pLoaded() { return g_pTable && g_pTable->bLoaded() ? g_pTable.get() : nullptr; }

bool bEqualNoCase(const char* a, const char* b, size_t n) { return N_NameText::iCompareNoCase(a, b, n) == 0; }

// Whole-character containment: a trail byte never starts a match.
bool bBig5Contains(std::string_view sText, std::string_view sPart) {
    if (sPart.empty()) return true;
    // Steps by whole characters, because a Big5 trail byte can have the value of an ASCII letter
    // or of another character's lead byte.
    for (size_t i = 0; i + sPart.size() <= sText.size(); i += N_Platform::uBig5CharLen(sText, i))
        if (sText.compare(i, sPart.size(), sPart) == 0) return true;
    return false;
}

// Builds a search key: a zeroed record in which only the code is filled, since the search by
// kByCode takes a record to compare with.
T_StockNameRecord tCodeKey(const char* pszCode) {
    T_StockNameRecord key{};
    N_NameText::vCopyBounded(key.szCode, sizeof key.szCode, pszCode);
    return key;
}

}  // namespace

// ---- lookups of one table --------------------------------------------------

const T_StockNameRecord* C_StockNameTable::pFindByCode(const char* pszCode) const {
    return pGetRecord(iFindRowByCode(pszCode));
}

int32_t C_StockNameTable::iFindRowByCode(const char* pszCode) const {
    if (!pszCode) return -1;
    return iFind(tCodeKey(pszCode), m_iStockCount, kByCode);
}

// Returns the kind's row count and, where the pointers are given, its first row and count. For a
// kind that is not in the directory the count is 0 and *pFirst keeps the caller's value, so
// callers preset it. The first entry of a kind wins.
int32_t C_StockNameTable::pGetKindRange(int32_t iKind, int32_t* pFirst, int32_t* pCount) const {
    for (const T_KindRange& k : m_aKinds) {
        if (k.iKind != iKind) continue;
        if (pFirst) *pFirst = k.iFirst;
        if (pCount) *pCount = k.iCount;
        return k.iCount;
    }
    if (pCount) *pCount = 0;
    return 0;
}

const T_StockNameRecord* C_StockNameTable::pGetRecordByKindRow(int32_t iKind, int32_t iRow) const {
    if (!m_bLoaded || iRow < 0) return nullptr;
    int32_t first = 0, count = 0;
    pGetKindRange(iKind, &first, &count);
    if (iRow < count) return pGetRecord(first + iRow);
    // Past their commodities, kinds 0 and 1 carry their index rows.
    int32_t e = iRow - count;
    // Stays 0 when e lies past the last index row of the kind, and is then looked up like any
    // other code.
    uint16_t code = 0;
    if (iKind == 0) {
        // Two runs of codes: e 0 to 10 gives 0xFFE0 to 0xFFEA, and e 11 to 29 gives 0xFFC0 to
        // 0xFFD2.
        if (e <= 10)
            code = static_cast<uint16_t>(0xFFE0 + e);
        else if (e <= 29)
            code = static_cast<uint16_t>(0xFFB5 + e);
    } else if (iKind == 1) {
        // A single code first, then a run: e = 0 gives 0xFFB0, and e 1 to 20 gives 0xFFEB to
        // 0xFFFE.
        if (e == 0)
            code = 0xFFB0;
        else if (e <= 20)
            code = static_cast<uint16_t>(0xFFEA + e);
    } else {
        return nullptr;
    }
    return pGetRecord(iFindRowByKindCode(iKind, code));
}

const T_OldNameItem* C_StockNameTable::pGetOldRecord(int32_t iKind, int32_t iRow) const {
    return iKind == 112 ? pGetOldNameItem(iRow) : nullptr;
}

int32_t C_StockNameTable::iFindGroup00() const {
    for (int32_t i = 0; i < iGroupCount(); ++i)
        if (bEqualNoCase(m_aGroups[static_cast<size_t>(i)].szCode, "00", 3)) return i;
    return -1;
}

int32_t C_StockNameTable::iFindCategoryInGroup(int32_t iGroup, const char* pszMarket) const {
    if (!pszMarket || iGroup < 0 || iGroup >= iGroupCount() || m_aCategories.empty()) return -1;
    const T_NameCategoryGroup& g = m_aGroups[static_cast<size_t>(iGroup)];
    char market[5] = {};
    N_NameText::vCopyBounded(market, sizeof market, pszMarket);
    // A group names its categories by an inclusive range of rows. Both ends are cut to the
    // category table, so a last row of 40 with 30 categories becomes 29, and a range that is empty
    // after the cut finds nothing.
    int32_t last = std::min<int32_t>(g.iLast, iCategoryCount() - 1);
    for (int32_t i = std::max<int32_t>(g.iFirst, 0); i <= last; ++i)
        if (bEqualNoCase(m_aCategories[static_cast<size_t>(i)].szMarket, market, 5)) return i;
    return -1;
}

int32_t C_StockNameTable::iCollectByCategoryBit(int32_t iCategory, std::vector<int32_t>& aRows) const {
    aRows.clear();
    if (iCategory < 0 || iCategory >= iCategoryCount() || m_aBits.empty()) return 0;
    // Bit set r belongs to stock row r. The smaller of the two counts bounds the loop, so stocks
    // without a bit set are left out.
    int32_t rows = std::min<int32_t>(m_iStockCount, iBitSetCount());
    for (int32_t r = 0; r < rows; ++r)
        if (m_aBits[static_cast<size_t>(r)].bHas(iCategory)) aRows.push_back(r);
    return static_cast<int32_t>(aRows.size());
}

// The reverse of iCollectByCategoryBit(): one row's bits turned into category numbers, in
// ascending order. The width comes from the row's own bit set, not from the category count.
int32_t C_StockNameTable::iCollectStockCategories(int32_t iRow, std::vector<int32_t>& aCategories) const {
    aCategories.clear();
    if (iRow < 0 || iRow >= m_iStockCount || iRow >= iBitSetCount()) return 0;
    const T_CategoryBits& bits = m_aBits[static_cast<size_t>(iRow)];
    for (int32_t c = 0; c < bits.iBits; ++c)
        if (bits.bHas(c)) aCategories.push_back(c);
    return static_cast<int32_t>(aCategories.size());
}

// Appends to aList without clearing it, unlike vCollectRollExceptions(), which replaces the list.
// Each record is copied before bit 0x80 is set in its kind, so 0x05 goes out as 0x85 while the
// table keeps 0x05.
void C_StockNameTable::vCollectDerivatives(std::vector<T_DerivativeRecord>& aList) const {
    for (T_DerivativeRecord r : m_aDerivatives) {
        r.byKind |= 0x80;
        aList.push_back(r);
    }
}

void C_StockNameTable::vCollectRollExceptions(std::vector<T_RollException>& aList) const {
    aList = m_aRolls;
}

// ---- the global table ------------------------------------------------------

void vSetNameTableFolder(const std::string& sFolder) { g_sFolder = sFolder; }
const std::string& sNameTableFolder() { return g_sFolder; }

bool bLoadStockNameTable(const char* pszFileName) {
    if (!pszFileName) return false;
    std::string path = g_sFolder + pszFileName;
    // The old table is freed before the new one is built, so the two are never held together.
    // Pointers into the old one are dead from here on, even if the load then fails.
    g_pTable.reset();
    g_pTable = std::make_unique<C_StockNameTable>();
    bool ok = g_pTable->bLoad(path);
    // One negative row count in the kind directory rejects the whole table, before any count is
    // passed on.
    if (ok)
        for (const T_KindRange& k : g_pTable->aKinds())
            if (k.iCount < 0) ok = false;
    if (!ok) {
        g_pTable.reset();
        return false;
    }
    // Counts are published only for a table that is kept. Kinds outside 0 to 7 are skipped, and a
    // kind the directory lacks is not touched here.
    for (const T_KindRange& k : g_pTable->aKinds())
        if (k.iKind >= 0 && k.iKind <= 7) vSetOldKindCount(k.iKind, k.iCount);
    return true;
}

bool bLoadStockNameTables() {
    // The second name is tried only if the first load fails.
    bool ok = bLoadStockNameTable("XNAME8.STK") || bLoadStockNameTable("XNAME7.STK");
    iBugOut(0, "iReadX_StockName[%d]", ok ? 1 : 0);
    return ok;
}

void vFreeNameTables() {
    g_pTable.reset();
    // Resets the counts that a load published, so that they do not outlive the table.
    for (int32_t k = 0; k <= 7; ++k) vSetOldKindCount(k, 0);
}

const C_StockNameTable* pGetStockNameTable() { return pLoaded(); }

// Takes ownership of pTable and deletes the table held before; null just removes it. The row
// counts of kinds 0 to 7 are not updated here, and a table that is not loaded stays invisible to
// the queries.
void vInstallStockNameTable(C_StockNameTable* pTable) { g_pTable.reset(pTable); }

const T_StockNameRecord* pFindStockByKindCode(int32_t iKind, uint16_t wCode) {
    const C_StockNameTable* t = pLoaded();
    return t ? t->pGetRecord(t->iFindRowByKindCode(iKind, wCode)) : nullptr;
}

const T_StockNameRecord* pFindStockByKind7Code(uint8_t byLow, uint8_t byHigh) {
    // The low byte comes first: 0x34 and 0x12 make code 0x1234.
    return pFindStockByKindCode(7, static_cast<uint16_t>(byLow + 256 * byHigh));
}

int32_t iFindStockRowByCode(const char* pszCode) {
    const C_StockNameTable* t = pLoaded();
    return t ? t->iFindRowByCode(pszCode) : -1;
}

int32_t iFindStockRowByKindCode(int32_t iKind, uint16_t wCode) {
    const C_StockNameTable* t = pLoaded();
    return t ? t->iFindRowByKindCode(iKind, wCode) : -1;
}

int32_t iGetStockKindByCode(const char* pszCode) {
    const C_StockNameTable* t = pLoaded();
    // Without a loaded table the kind is still answered, from the code's prefix alone.
    if (!t) return iGetOldKindByCodePrefix(pszCode);
    if (!pszCode) return -1;
    char code[11] = {};
    // Takes at most 10 characters and stops at the first space, so a padded "2330  " is looked up
    // as "2330".
    for (size_t i = 0; i < 10 && pszCode[i] && pszCode[i] != ' '; ++i) code[i] = pszCode[i];
    const T_StockNameRecord* r = t->pFindByCode(code);
    return r ? r->byKind : -1;
}

const char* pGetStockCodeByKindRow(int32_t iKind, int32_t iRow) {
    // Kind 112 is answered before the table is asked for, so it works with no table loaded.
    if (iKind == 112) {
        const T_OldNameItem* item = pGetOldNameItem(iRow);
        return item ? item->szCode : nullptr;
    }
    const C_StockNameTable* t = pLoaded();
    const T_StockNameRecord* r = t ? t->pGetRecordByKindRow(iKind, iRow) : nullptr;
    return r ? r->szCode : nullptr;
}

std::string sGetStockNameByKindRow(int32_t iKind, int32_t iRow) {
    if (iKind == 112) {
        const T_OldNameItem* item = pGetOldNameItem(iRow);
        return item ? sField(item->szName, sizeof item->szName) : std::string();
    }
    const C_StockNameTable* t = pLoaded();
    const T_StockNameRecord* r = t ? t->pGetRecordByKindRow(iKind, iRow) : nullptr;
    if (!r) return {};
    std::string name = sField(r->szName, sizeof r->szName);
    if (!name.empty()) return name;
    // The older name position.
    const char* p = reinterpret_cast<const char*>(r) + 10;
    // Reached only when szName is empty: bytes 10 to 20 of the 51-byte record are read as the
    // name, and the result may be empty as well.
    return sField(p, 11);
}

const T_NameCategory* pGetCategory(int32_t iRow) {
    const C_StockNameTable* t = pLoaded();
    return t ? t->pCategory(iRow) : nullptr;
}

int32_t iFindCategoryByCode(const char* pszCode) {
    const C_StockNameTable* t = pLoaded();
    if (!t || !pszCode) return -1;
    char code[7] = {};
    N_NameText::vCopyBounded(code, sizeof code, pszCode);
    for (int32_t i = 0; i < t->iCategoryCount(); ++i) {
        const T_NameCategory* c = t->pCategory(i);
        // Entries with a blank code are passed over, so an empty argument does not match one of
        // them.
        if (c->szCode[0] && bEqualNoCase(c->szCode, code, 7)) return i;
    }
    return -1;
}

int32_t iFindCategoryByName(const char* pszName) {
    const C_StockNameTable* t = pLoaded();
    if (!t || !pszName) return -1;
    for (int32_t i = 0; i < t->iCategoryCount(); ++i) {
        const T_NameCategory* c = t->pCategory(i);
        // Case counts here, unlike in the search by code. The comparison stops at the field's
        // size, so a name that fills the field needs no terminator.
        if (c->szName[0] && std::strncmp(c->szName, pszName, sizeof c->szName) == 0) return i;
    }
    return -1;
}

int32_t iCollectCategories(int32_t iMarket, std::vector<int32_t>& aList, int32_t iGroup) {
    aList.clear();
    const C_StockNameTable* t = pLoaded();
    if (!t || t->iCategoryCount() == 0) return 0;
    // Appends the categories that take() accepts from an inclusive range whose first and last row
    // stand in two header slots. The bounds are cut to the category table, so odd header values
    // cannot lead outside it.
    auto range = [&](int32_t hFirst, int32_t hLast, auto&& take) {
        int32_t first = std::max<int32_t>(t->iHeader(hFirst), 0);
        int32_t last = std::min<int32_t>(t->iHeader(hLast), t->iCategoryCount() - 1);
        for (int32_t i = first; i <= last; ++i)
            if (take(*t->pCategory(i))) aList.push_back(i);
    };
    // Combinations of group and market not listed below leave the list empty and return 0.
    if (iGroup == 0 && (iMarket == 0 || iMarket == 1)) {
        const char* prefix = iMarket == 0 ? "01" : "02";
        range(2, 3, [&](const T_NameCategory& c) { return std::strncmp(c.szMarket, prefix, 2) == 0; });
    } else if (iGroup == 0 && iMarket == 2) {
        range(2, 3, [](const T_NameCategory& c) { return bBig5Contains(sField(c.szName, sizeof c.szName), "權證"); });
    } else if (iGroup == 11 && iMarket == 0) {
        // Here the header range alone decides, with no test on the category itself.
        range(4, 5, [](const T_NameCategory&) { return true; });
    }
    return static_cast<int32_t>(aList.size());
}

int32_t iCollectStockCategories(int32_t iRow, std::vector<int32_t>& aList) {
    aList.clear();
    const C_StockNameTable* t = pLoaded();
    return t ? t->iCollectStockCategories(iRow, aList) : 0;
}

int32_t iCollectStocksByCodePrefix(const char* pszPrefix, std::vector<int32_t>& aList) {
    aList.clear();
    const C_StockNameTable* t = pLoaded();
    if (!t || !pszPrefix) return 0;
    size_t n = std::strlen(pszPrefix);
    // The code field has 7 bytes and may lack a terminator, so a prefix of 7 or more is refused
    // and code[i] stays inside the field. An empty prefix matches every stock.
    if (n >= 7) return 0;
    for (int32_t r = 0; r < t->iStockCount(); ++r) {
        const char* code = t->pGetRecord(r)->szCode;
        bool match = true;
        for (size_t i = 0; i < n && match; ++i)
            match = iFold(static_cast<unsigned char>(code[i])) == iFold(static_cast<unsigned char>(pszPrefix[i]));
        if (match) aList.push_back(r);
    }
    return static_cast<int32_t>(aList.size());
}

namespace {
// Shared body of the two warrant queries. pMap is a pointer to the member function that returns
// the map to search, so the direction of the relation is the caller's choice. A row may have
// several partners, and they come out in the order they were inserted.
int32_t iCollectRelated(const std::multimap<int32_t, int32_t>& (C_StockNameTable::*pMap)() const, int32_t iRow,
                        std::vector<int32_t>& aList) {
    aList.clear();
    const C_StockNameTable* t = pLoaded();
    if (!t || iRow < 0) return 0;
    auto range = (t->*pMap)().equal_range(iRow);
    for (auto it = range.first; it != range.second; ++it) aList.push_back(it->second);
    return static_cast<int32_t>(aList.size());
}
}  // namespace

int32_t iCollectGroupB(int32_t iWarrantRow, std::vector<int32_t>& aList) {
    return iCollectRelated(&C_StockNameTable::mWarrantToUnderlying, iWarrantRow, aList);
}

int32_t iCollectGroupA(int32_t iUnderlyingRow, std::vector<int32_t>& aList) {
    return iCollectRelated(&C_StockNameTable::mUnderlyingToWarrant, iUnderlyingRow, aList);
}

// Appends to aList without clearing it, and the result is the size of the whole list: with 2
// entries before and 3 found it returns 5. If the stock is not found it returns 0 and leaves the
// list as it was.
int32_t iCollectStockDerivatives(int32_t iRow, std::vector<T_DerivativeRecord>& aList) {
    const C_StockNameTable* t = pLoaded();
    const T_StockNameRecord* stock = t ? t->pGetRecord(iRow) : nullptr;
    if (!stock) return 0;
    std::string code = sField(stock->szCode, sizeof stock->szCode);
    for (T_DerivativeRecord r : t->aDerivatives()) {
        if (sField(r.szUnderlying, sizeof r.szUnderlying) != code) continue;
        r.byKind |= 0x80;
        aList.push_back(r);
    }
    return static_cast<int32_t>(aList.size());
}

// Returns the raw time of the row's date entry, or 0 if there is none; the text is emptied first,
// so it is valid in both cases. pszText may be null when only the time is wanted.
int32_t iGetStockDateText(int32_t iRow, char* pszText) {
    if (pszText) pszText[0] = 0;
    const C_StockNameTable* t = pLoaded();
    if (!t || iRow < 0) return 0;
    auto it = t->mDates().find(iRow);
    if (it == t->mDates().end()) return 0;
    N_Platform::T_LocalTime lt = N_Platform::tToLocalTime(it->second);
    if (pszText) std::snprintf(pszText, 20, "%02d/%02d/%02d", lt.iYear % 100, lt.iMonth, lt.iDay);
    return it->second;
}

int32_t iGetStockTags(int32_t iRow, char* pszText) {
    if (pszText) pszText[0] = 0;
    const C_StockNameTable* t = pLoaded();
    if (!t || iRow < 0) return 0;
    auto it = t->mDates().find(iRow);
    if (it == t->mDates().end()) return 0;
    // Broken down in UTC, so the day can differ from that of iGetStockDateText(): the time 72000
    // is 70/01/01 here but 70/01/02 on a clock eight hours ahead.
    const time_t tt = it->second;
    tm tUtc{};
    if (pszText && gmtime_r(&tt, &tUtc)) std::strftime(pszText, 20, "%y/%m/%d", &tUtc);
    return it->second;
}

int32_t iGetStockDays(const char* pszCode) {
    const C_StockNameTable* t = pLoaded();
    const T_StockNameRecord* r = t ? t->pFindByCode(pszCode) : nullptr;
    // Whole days, with the remainder dropped: 172799 gives 1. A result of 0 can also mean that the
    // code was not found.
    return r ? r->iEffective / 86400 : 0;
}

int32_t iGetRedirectedRow(int32_t iRow) {
    const C_StockNameTable* t = pLoaded();
    if (!t || iRow < 0) return -1;
    const auto& list = t->aRedirects();
    // The binary search needs the redirect list in ascending order of iRow.
    auto it = std::lower_bound(list.begin(), list.end(), iRow,
                               [](const T_StockRedirect& r, int32_t row) { return r.iRow < row; });
    if (it == list.end() || it->iRow != iRow) return -1;
    // The switch time itself already counts as after. A row without a redirect has returned -1
    // above, not its own number, so the caller must keep the original row.
    return N_Platform::llGetUnixTime() >= it->iSwitchTime ? it->iRowAfter : it->iRowBefore;
}

namespace {

// Goes from code to row, from row to its category numbers, and from those to category codes, and
// stops at the first one that is in names.
bool bInCategories(const std::string& sCode, std::initializer_list<const char*> names) {
    const C_StockNameTable* t = pLoaded();
    if (!t) return false;
    const int32_t iRow = t->iFindRowByCode(sCode.c_str());
    if (iRow < 0) return false;
    std::vector<int32_t> vCats;
    t->iCollectStockCategories(iRow, vCats);
    for (int32_t c : vCats) {
        const T_NameCategory* p = t->pCategory(c);
        if (!p) continue;
        // strnlen bounds the copy, since a code that fills its field has no terminator.
        const std::string s(p->szCode, strnlen(p->szCode, sizeof p->szCode));
        for (const char* n : names)
            if (s.size() == std::strlen(n) && bEqualNoCase(s.c_str(), n, s.size())) return true;
    }
    return false;
}

}  // namespace

bool bIsCategoryStock(const std::string& sCode) {
    return sCode.size() >= 4 && bInCategories(sCode, {"0121", "0122", "0223", "0224"});
}

bool bIsCategory06Stock(const std::string& sCode, int iFlag) {
    // A nonzero flag narrows the test to "06"; the list for 0 contains "06" too, so it accepts
    // whatever the narrow test does.
    if (iFlag != 0) return bInCategories(sCode, {"06"});
    return bInCategories(sCode, {"06", "0100", "0237", "0123", "0225", "0135", "0235"});
}
