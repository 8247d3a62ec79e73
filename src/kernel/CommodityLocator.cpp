/*
 * Ties a T_CommodityLocator to the stock name directory: a kind with a code word, a table row or a
 * whole key goes in, and code, name, decimals and links come back out. The setters derive
 * iCurrentRow last, because iGetRowInfo reads both tKey and iRow. The text getters go from the
 * stored kind and row back to the directory, so key and row have to change together. Keys in the
 * new form, or with code word 0, get their text from the contract name resolver instead. While the
 * directory is not loaded, several look-ups fall back to its old tables or to a default.
 */
#include "kernel/CommodityLocator.h"

#include "kernel/ContractNameLink.h"
#include "kernel/CurStatus.h"
#include "kernel/Data.h"
#include "kernel/Kernel.h"
#include "kernel/KernelLookup.h"
#include "kernel/StockNameDirectory.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

using N_ApKernel::I_StockNameDirectory;
using N_ApKernel::rStockNameDirectory;
using N_ApKernel::T_NameEntry;

namespace {

constexpr uint16_t kIndexA = 0xFFE0;   // kind 0: 11 rows 0xFFE0-0xFFEA
constexpr uint16_t kIndexB = 0xFFC0;   // kind 0: 19 rows 0xFFC0-0xFFD2
constexpr uint16_t kIndexC = 0xFFB0;   // kind 1: 1 row
constexpr uint16_t kIndexD = 0xFFEB;   // kind 1: 20 rows 0xFFEB-0xFFFE

// The kind byte that the name tables index by: 4 for a dynamic key.
int32_t iKindOf(const T_StockInfoKeys& k) { return k.bIsDynamic() ? 4 : k.wKind(); }

std::string sCut(const std::string& s, size_t n) { return s.size() > n ? s.substr(0, n) : s; }

}  // namespace

namespace N_ApKernel {

// The inverse of vSetKindRow: the index codes are numbered after the stock rows by arithmetic,
// without a table read. With 1000 stock rows in kind 0, 0xFFE0 is row 1000, 0xFFEA row 1010,
// 0xFFC0 row 1011 and 0xFFD2 row 1029. Both methods must keep the same layout.
int32_t iFindStockRow(int32_t iKind, uint16_t wCode) {
    I_StockNameDirectory& d = rStockNameDirectory();
    const bool bLoaded = d.bLoaded();
    if (bLoaded) {
        int32_t iFirst = 0;
        const int32_t iCount = d.iGetKindRange(iKind, &iFirst);
        if (iKind == 0 && wCode >= kIndexA && wCode <= 0xFFEA) return iCount + (wCode - kIndexA);
        if (iKind == 0 && wCode >= kIndexB && wCode <= 0xFFD2) return iCount + 11 + (wCode - kIndexB);
        if (iKind == 1 && wCode == kIndexC) return iCount;
        if (iKind == 1 && wCode >= kIndexD && wCode <= 0xFFFE) return iCount + 1 + (wCode - kIndexD);
        const int32_t iRecord = d.iFindRecord(iKind, wCode);
        // An index that points outside the table counts as not found.
        if (iRecord >= 0 && iRecord < d.iRecordCount() && iRecord >= iFirst) return iRecord - iFirst;
    }
    // Reached when the tables are not loaded or the direct look-up found nothing. The extra rows
    // are the index rows: 11 + 19 = 30 for kind 0 and 1 + 20 = 21 for kind 1.
    const int32_t iExtra = iKind == 0 ? 30 : iKind == 1 ? 21 : 0;
    const int32_t iRows = iGetOldKindCount(iKind) + iExtra;
    for (int32_t iRow = 0; iRow < iRows; ++iRow) {
        T_NameEntry e;
        // Kind 112 is read from the old tables even when the new ones are loaded.
        const bool bGot = bLoaded && iKind != 112 ? d.bGetByKindRow(iKind, iRow, e) : d.bGetOldByKindRow(iKind, iRow, e);
        if (bGot && e.wCode == wCode) return iRow;
    }
    return -1;
}

// With the tables loaded, a code word without a record goes straight to the code table; the
// locator's own text is asked only while they are not loaded and it has a row.
std::string sGetStockCode(const T_CommodityLocator& t) {
    I_StockNameDirectory& d = rStockNameDirectory();
    const int32_t iKind = iKindOf(t.tKey);
    if (d.bLoaded()) {
        const int32_t iRecord = d.iFindRecord(iKind, t.tKey.wCode());
        T_NameEntry e;
        if (iRecord >= 0 && d.bGetRecord(iRecord, e)) return e.sCode;
    } else if (t.iRow >= 0) {
        return t.sGetCode();
    }
    std::string s;
    return d.bCodeTableText(iKind, t.tKey.wCode(), s) ? s : std::string();
}

// Codes that differ only after the sixth character compare as equal: "ABCDEF1" and "abcdef2" give
// 0.
int iCompareLocatorCodes(const T_CommodityLocator& a, const T_CommodityLocator& b) {
    return ::strncasecmp(a.sGetCode().c_str(), b.sGetCode().c_str(), 6);
}

}  // namespace N_ApKernel

T_CommodityLocator::T_CommodityLocator(uint16_t wKind, const char* pszCode) {
    uint16_t wCode = 0;
    I_StockNameDirectory& d = rStockNameDirectory();
    if (pszCode && d.bLoaded()) {
        // Reads at most 9 bytes, so the text needs no terminator within them, and keeps what
        // stands before the first blank: "2330 X" is looked up as "2330". An unknown code, or one
        // of another kind, leaves code word 0.
        std::string sCode(pszCode, ::strnlen(pszCode, 9));
        sCode = sCode.substr(0, sCode.find(' '));
        T_NameEntry e;
        if (d.bFindByCode(sCode, e) && e.byKind == wKind) wCode = e.wCode;
    }
    // 'p' (112) and '_' (95) keep no row.
    vSetKindCode(wKind, wCode);
}

// The key is set before iGetRowInfo runs, since that looks the record up by tKey. Clearing szCode
// makes sGetCode read the text by row again instead of returning the earlier one. Kinds 112 and 95
// change the key alone.
void T_CommodityLocator::vSetKindCode(uint16_t wKind, uint16_t wCode) {
    vSetCommodityKey(tKey, wKind, wCode);
    if (wKind == 112 || wKind == 95) return;
    iRow = N_ApKernel::iFindStockRow(wKind, wCode);
    szCode[0] = 0;
    iCurrentRow = iGetRowInfo();
}

// Everything is reset first, so nothing of the earlier commodity survives on the paths that set no
// row. The argument must be a separate object from tKey, which is cleared before the new key is
// read.
void T_CommodityLocator::vSetKey(const T_StockInfoKeys& tNewKey) {
    iRow = -1;
    iCurrentRow = -1;
    std::memset(szCode, 0, sizeof szCode);
    cFlag = 0;
    tKey.vClear();
    std::memset(abyAuxKey, 0, sizeof abyAuxKey);
    // An old key gets a row only in market 0 and outside kind 112; otherwise it is kept as it
    // came, with both rows at -1.
    if (!tNewKey.bIsNewForm() && tNewKey.wCode() != 0) {
        if (tNewKey.wMarket() == 0 && tNewKey.wKind() != 112)
            vSetKindCode(tNewKey.wKind(), tNewKey.wCode());
        else
            tKey = tNewKey;
        return;
    }
    // A key in the new form, or with code word 0, has no table row. Its code text is stored in
    // szCode, cut to fit, and stays empty when the resolver does not find the key.
    tKey = tNewKey;
    std::unique_ptr<N_ApKernel::I_ContractName> pResolver = N_ApKernel::pNewContractName();
    if (pResolver->bFind(tKey)) {
        const std::string s = pResolver->sGetCode();
        std::snprintf(szCode, sizeof szCode, "%s", s.c_str());
    }
}

void T_CommodityLocator::vSetKindRow(int32_t iKind, int32_t iNewRow) {
    I_StockNameDirectory& d = rStockNameDirectory();
    if (!d.bLoaded()) return;
    int32_t iFirst = 0;
    const int32_t iCount = d.iGetKindRange(iKind, &iFirst);
    // Rows below iCount are stock records. When the record can't be read, row and key both stay as
    // they were, so they still match.
    if (iNewRow >= 0 && iNewRow < iCount) {
        T_NameEntry e;
        if (d.bGetRecord(iFirst + iNewRow, e)) {
            iRow = iNewRow;
            vSetCommodityKey(tKey, uint16_t(iKind), e.wCode);
        }
    } else if (iNewRow >= iCount && (iKind == 0 || iKind == 1)) {
        const int32_t iPast = iNewRow - iCount;
        // With 1000 stock rows in kind 0, row 1011 gives iPast 11 and code 0xFFC0. A row beyond
        // the index rows leaves iCode at -1, and row and key stay unchanged.
        int32_t iCode = -1;
        if (iKind == 0 && iPast <= 10) iCode = kIndexA + iPast;
        if (iKind == 0 && iPast >= 11 && iPast <= 29) iCode = kIndexB + (iPast - 11);
        if (iKind == 1 && iPast == 0) iCode = kIndexC;
        if (iKind == 1 && iPast >= 1 && iPast <= 20) iCode = kIndexD + (iPast - 1);
        if (iCode >= 0) {
            iRow = iNewRow;
            vSetCommodityKey(tKey, uint16_t(iKind), uint16_t(iCode));
        }
    } else {
        return;  // past the stock rows of a kind without index rows
    }
    iCurrentRow = iGetRowInfo();
}

// Follows the directory's redirection from the key's record to its target and returns the target's
// row, counted within the target's kind. iRow is the answer whenever there is no usable record or
// target.
int32_t T_CommodityLocator::iGetRowInfo() const {
    I_StockNameDirectory& d = rStockNameDirectory();
    if (!d.bLoaded()) return iRow;
    const int32_t iRecord = d.iFindRecord(iKindOf(tKey), tKey.wCode());
    if (iRecord < 0 || iRecord >= d.iRecordCount()) return iRow;
    const int32_t iTarget = d.iGetRedirectedRecord(iRecord);
    T_NameEntry e;
    if (iTarget < 0 || !d.bGetRecord(iTarget, e)) return iRow;
    return N_ApKernel::iFindStockRow(e.byKind, e.wCode);
}

uint16_t T_CommodityLocator::wGetRequestCode() const {
    const uint16_t wStored = tKey.wCode();
    if (tKey.bIsNewForm() || bIsDynamicKey() || wStored == 0 || iRow < 0) return wStored;
    const int32_t iNow = iGetRowInfo();
    T_NameEntry e;
    // An unchanged row means no redirection, so the stored code stands. With iRow 12 and a
    // redirected row 15, the code of row 15 is returned instead.
    if (iNow < 0 || iNow == iRow || !rStockNameDirectory().bGetByKindRow(iGetKind(), iNow, e)) return wStored;
    return e.wCode;
}

std::string T_CommodityLocator::sGetCode() const {
    // A stored text takes precedence over the table; strnlen bounds the read by the array if it is
    // full to the last byte.
    if (szCode[0]) return std::string(szCode, strnlen(szCode, sizeof szCode));
    if (!tKey.bIsNewForm() && tKey.wCode() != 0) return rStockNameDirectory().sCodeByKindRow(iGetKind(), iRow);
    return {};
}

std::string T_CommodityLocator::sGetName() const {
    if (!tKey.bIsNewForm() && tKey.wCode() != 0) return rStockNameDirectory().sNameByKindRow(iGetKind(), iRow);
    return {};
}

// A given buffer must hold 81 bytes: up to 80 of text and the terminator. It is left untouched
// when the resolver finds nothing, while the returned string is never cut.
std::string T_CommodityLocator::sGetDisplayName(char* pszBuffer) const {
    std::string s;
    if (tKey.bIsNewForm() || tKey.wCode() == 0) {
        std::unique_ptr<N_ApKernel::I_ContractName> pResolver = N_ApKernel::pNewContractName();
        if (!pResolver->bFind(tKey)) return {};
        s = pResolver->sGetName();
    } else {
        s = rStockNameDirectory().sNameByKindRow(iGetKind(), iRow);
    }
    if (pszBuffer) std::snprintf(pszBuffer, 81, "%s", sCut(s, 80).c_str());
    return s;
}

// An old key is judged by its kind and by a row inside the old table, so the index rows numbered
// after that don't count. A new one is judged by the name of the kernel that holds its current
// status.
bool T_CommodityLocator::bIsFuture() const {
    if (!tKey.bIsNewForm() && tKey.wCode() != 0) {
        const int32_t iKind = tKey.wKind();
        return iRow >= 0 && iRow < iGetOldKindCount(iKind) && (iKind == 3 || iKind == 4);
    }
    N_ApKernel::C_CurStatus h = N_ApKernel::oGetCurStatusByKey(tKey);
    if (!h.pGetKernel() || !h.pGetData() || !h.pGetData()->bIsValid()) return false;
    const std::string& sName = h.pGetKernel()->rName();
    return sName == "摩根" || sName == "台指";
}

bool T_CommodityLocator::bIsReferencedByKind7() const {
    if (bIsFuture()) return false;
    I_StockNameDirectory& d = rStockNameDirectory();
    const int32_t iKind = iKindOf(tKey);
    if (!d.bLoaded()) return d.bOldKind7RefersTo(iKind, tKey.wCode());
    int32_t iFirst = 0;
    const int32_t iCount = d.iGetKindRange(7, &iFirst);
    // Walks every kind 7 record until one links back to this kind and code word, so a miss costs
    // the whole range.
    for (int32_t i = 0; i < iCount; ++i) {
        T_NameEntry e;
        if (d.bGetRecord(iFirst + i, e) && e.byLinkKind == iKind && e.wLinkCode == tKey.wCode()) return true;
    }
    return false;
}

int32_t T_CommodityLocator::iGetDecimals() const {
    I_StockNameDirectory& d = rStockNameDirectory();
    if (!d.bLoaded()) return 2;
    const int32_t iRecord = d.iFindRecord(iKindOf(tKey), tKey.wCode());
    T_NameEntry e;
    // A stored 0 counts as not given and yields the default of 2, so a caller never receives 0.
    if (iRecord >= 0 && d.bGetRecord(iRecord, e) && e.byDecimals != 0) return e.byDecimals;
    return 2;
}
