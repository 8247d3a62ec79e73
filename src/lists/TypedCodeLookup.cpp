/*
 * Turns typed text into a commodity locator and a number for its place in the stock table. The
 * exact search uses the loaded name table, apart from the short form ending in N, while the prefix
 * search walks row codes for longer texts and sector codes for short ones. Index rows follow the
 * listed rows of their kind, so most results are built from a kind's first slot, its listed count
 * and an offset. Both searches depend on the row order of the shared count and name tables.
 */
#include "lists/TypedCodeLookup.h"

#include "kernel/StockNameDirectory.h"
#include "lists/KindCode.h"
#include "lists/KindCounts.h"
#include "lists/ListNameTable.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// The first table slot of an old kind (kinds 0 and 1 with their index rows).
int32_t iFirstSlot(int32_t iKind) {
    // The shared count table decides when it exists. Otherwise the kinds are summed in order, each
    // with its index rows, so kind 1 starts after the listed and index rows of kind 0. Kind 112
    // comes after them all, and other kinds give -1.
    if (const T_KindCounts* t = pGetKindCounts()) return t->iSumUpTo(iKind);
    int32_t iSum = 0;
    for (int32_t k : {0, 1, 2, 3, 4, 5, 6}) {
        if (k == iKind) return iSum;
        iSum += iGetOldKindCount(k) + T_KindCounts::iIndexRowsOf(k);
    }
    return iKind == 112 ? iSum : -1;
}

// Copies a table slot (the spare one when outside) into the caller's locator.
void vCopySlot(int32_t iSlot, T_CommodityLocator& out) {
    const T_KindCounts* t = pGetKindCounts();
    if (!t || !t->m_pLocators) {
        // Without the table the listed rows stand for themselves.
        if (iSlot >= 0 && iSlot < iGetOldKindCount(0) + 30) {
            out.vClear();
            out.vSetKindRow(0, iSlot);
        }
        return;
    }
    // The spare slot sits at index m_iTotal, so the array must hold one element more than the
    // total.
    if (iSlot < 0 || iSlot >= t->m_iTotal) iSlot = t->m_iTotal;
    const T_CommodityLocator& s = t->m_pLocators[static_cast<size_t>(iSlot)];
    out.vClear();
    out.tKey = s.tKey;
    out.iRow = s.tKey.bIsDynamic() ? 0 : s.iRow;
    out.iCurrentRow = s.iCurrentRow;
    // The stored code may fill its array without a terminator, so its length is bounded before at
    // most 10 characters are copied.
    std::memcpy(out.szCode, s.szCode, std::min<size_t>(strnlen(s.szCode, sizeof s.szCode), 10));
}

// A loaded name table is final: a row it lacks gives an empty code and does not fall back to the
// directory.
std::string sRowCode(int32_t iKind, int32_t iRow) {
    I_ListNameTable& t = rListNameTable();
    if (t.bLoaded()) {
        T_ListNameRecord r;
        return t.bGetRecordByKindRow(iKind, iRow, r) ? r.sCode : std::string();
    }
    return N_ApKernel::rStockNameDirectory().sCodeByKindRow(iKind, iRow);
}

// Returns the sector's position within the kind, comparing two characters, or -1 if the kind has
// no such sector.
int32_t iSectorOf(int32_t iType, const char* pszPair) {
    T_KindCode k;
    const int32_t n = iGetKindCount(iType);
    for (int32_t i = 0; i < n; ++i)
        if (std::strncmp(k.szGetCode(iType, i), pszPair, 2) == 0) return i;
    return -1;
}

}  // namespace

int32_t iKeyInMarketType(int32_t iType) { return iType >= 1 && iType <= 6 ? iType : 0; }

int32_t lFindCommodityByCode(const char* pszText, int32_t iLength, T_CommodityLocator& tOut) {
    if (!pszText || iLength <= 0) return -1;
    // The caller's length may exceed the text; cutting it here keeps the later reads inside the
    // string.
    iLength = std::min<int32_t>(iLength, static_cast<int32_t>(std::strlen(pszText)));
    const int32_t N0 = iGetOldKindCount(0);
    const char cLast = iLength > 0 ? pszText[iLength - 1] : 0;
    if ((cLast == 'N' || cLast == 'n') && iLength < 4) {
        T_KindCode k;
        for (int32_t i = 0; i < 23; ++i) {
            if (std::strncmp(k.szGetCode(0, i), pszText, 2) != 0) continue;
            // Maps a sector's position to an index row behind the listed ones. Several sectors
            // share a row: positions 5 and 6 both give N0 + 5.
            static const int32_t kRow[23] = {0, 1, 2, 3, 4, 5, 5, 3, 9, 6, 7, 9, 9, 5, 7, 9, 9, 8, 9, 9, 9, 9, 9};
            const int32_t iSlot = N0 + kRow[i];
            vCopySlot(iSlot, tOut);
            return iSlot;
        }
        return -1;
    }
    if (iLength < 4) return -1;
    I_ListNameTable& t = rListNameTable();
    if (!t.bLoaded()) return -1;
    // The lookup keeps 9 characters: longer texts are cut, never overrun.
    char ac[10] = {};
    std::memcpy(ac, pszText, static_cast<size_t>(std::min<int32_t>(iLength, 9)));
    // Padding is removed before the exact comparison, so "1000  " is looked up as "1000".
    for (int32_t i = static_cast<int32_t>(std::strlen(ac)) - 1; i >= 0 && ac[i] == ' '; --i) ac[i] = '\0';
    const int32_t iRecord = t.iFindRecordByCode(ac);
    T_ListNameRecord r;
    if (iRecord < 0 || !t.bGetRecord(iRecord, r)) return -1;
    tOut.vClear();
    tOut.vSetKindCode(r.byKind, r.wCode);
    // Dynamic keys have no row of their own here and all give the first slot of kind 4.
    if (tOut.tKey.bIsDynamic()) return iFirstSlot(4);
    const int32_t iRow = std::max(tOut.iRow, 0);
    if (r.byKind == 0) return iRow;
    const int32_t iFirst = iFirstSlot(r.byKind);
    // A kind without a known first slot gives its row within the kind instead.
    return iFirst < 0 ? iRow : iFirst + iRow;
}

int32_t lFindCommodityByPrefix(const char* pszText, int32_t iLength, T_CommodityLocator& tOut) {
    if (!pszText || iLength <= 0) return -1;
    iLength = std::min<int32_t>(iLength, static_cast<int32_t>(std::strlen(pszText)));
    const int32_t N0 = iGetOldKindCount(0);
    if (iLength >= 4) {
        for (int32_t iRow = 0; iRow < N0 + 30; ++iRow) {
            const std::string s = sRowCode(0, iRow);
            if (s.size() < static_cast<size_t>(iLength) || std::strncmp(s.c_str(), pszText, static_cast<size_t>(iLength)) != 0)
                continue;
            int32_t iSlot = iRow;
            // From the seventh index row on, name rows and table slots are numbered differently:
            // row N0 + 8 is slot N0 + 17, while N0 + 12 stays as it is.
            if (iRow >= N0 + 6) {
                const int32_t c = iRow - N0;
                iSlot = N0 + (c == 6 ? 9 : c == 7 ? 10 : c == 8 ? 17 : c == 9 ? 18 : c);
            }
            vCopySlot(iSlot, tOut);
            return iSlot;
        }
        return -1;
    }
    struct T_Pass {
        int32_t iType, iSpecial;
    };
    // Short texts are tried against kinds 0, 1 and 6 in this order. iSpecial is the number of
    // index rows compared by full code before the sector search.
    for (const T_Pass& p : {T_Pass{0, 11}, T_Pass{1, 1}, T_Pass{6, 0}}) {
        const int32_t N = iGetOldKindCount(p.iType);
        const int32_t F = p.iType == 0 ? 0 : iFirstSlot(p.iType);
        for (int32_t i = 0; i < p.iSpecial; ++i) {
            const std::string s = sRowCode(p.iType, N + i);
            // The comparison takes in the terminator of a text under four characters, so such a
            // text must equal the whole code, not just begin it.
            if (std::strncmp(s.c_str(), pszText, 4) == 0) {
                vCopySlot(F + N + i, tOut);
                return N + i;
            }
        }
        char pair[3] = {pszText[0], iLength > 1 ? pszText[1] : '\0', '\0'};
        const std::string sPair = pair;
        // Some sectors are looked up under another's code: 24 and 30 as 23, and 54, 61, 62 and 63
        // as 53. The rejected ranges end the whole search, not just this pass. They compare as
        // strings, so a lone "8" sorts before "80" and passes.
        if (sPair == "24" || sPair == "30") std::memcpy(pair, "23", 2);
        else if (sPair == "54" || sPair == "61" || sPair == "62" || sPair == "63") std::memcpy(pair, "53", 2);
        else if ((sPair >= "64" && sPair <= "69") || (sPair >= "80" && sPair <= "84")) return -1;
        const int32_t n = iSectorOf(p.iType, pair);
        // Tested before the missing-sector case, so that such a text does not go on to kind 6.
        if (p.iType == 1 && std::strncmp(pszText, "40", 2) == 0) return -1;
        if (n < 0) continue;
        if (p.iType == 0) {
            if (n == 0) {
                // The market index.
                I_ListNameTable& t = rListNameTable();
                T_ListNameRecord r;
                const int32_t iRecord = t.iFindRecordByCode("1000");
                if (iRecord >= 0 && t.bGetRecord(iRecord, r)) {
                    tOut.vClear();
                    tOut.vSetKindCode(r.byKind, r.wCode);
                }
                return N;
            }
            int32_t m = n;
            // Without the name table, positions above 13 move down by one and those above 19 by
            // two: 15 becomes 14 and 20 becomes 18.
            if (!rListNameTable().bLoaded()) {
                if (n > 13) m = n - 1;
                if (n > 19) m = n - 2;
            }
            vCopySlot(N + m + 10, tOut);
            return N + m + 10;
        }
        if (p.iType == 1) {
            int32_t m = n;
            // Kind 1 has fewer index rows than sectors: positions 20 to 22 share offset 12 with
            // position 13, and 23 to 26 have none.
            if (n >= 20 && n <= 22) m = 12;
            else if (n >= 23 && n <= 26) return -1;
            else if (n == 27) m = 19;
            else if (n > 12) m = n - 1;
            vCopySlot(F + N + 1 + m, tOut);
            return F + N + m + 10;
        }
        // Kind 6 has no special rows, so its sectors follow the listed rows directly.
        vCopySlot(F + N + n, tOut);
        return F + N + n + 10;
    }
    return -1;
}

// Scans from the record "1000" onwards and takes the first code whose third and fourth characters
// match: "11" finds a code such as "1011". The result is the row within the record's kind, or 0
// for a dynamic key.
int32_t iFindIndexBySectorCode(const char* pszCode, T_CommodityLocator& tOut) {
    if (!pszCode || std::strlen(pszCode) < 2) return -1;
    I_ListNameTable& t = rListNameTable();
    const int32_t iStart = t.iFindRecordByCode("1000");
    if (iStart < 0) return -1;
    for (int32_t i = iStart; i < t.iStockRecordCount(); ++i) {
        T_ListNameRecord r;
        if (!t.bGetRecord(i, r) || r.sCode.size() < 4) continue;
        if (r.sCode[2] != pszCode[0] || r.sCode[3] != pszCode[1]) continue;
        tOut.vClear();
        tOut.vSetKindCode(r.byKind, r.wCode);
        return tOut.tKey.bIsDynamic() ? 0 : tOut.iRow;
    }
    return -1;
}
