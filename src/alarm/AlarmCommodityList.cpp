/*
 * Turns the stock entries of an alarm condition into the set of stock ids kept in its KeyID.
 * vSetConditionStocks reads the tag character in front of each entry and passes the rest to a
 * resolver, which expands a category, a market or a list file into many ids, or normalises a
 * single code. The resolver reaches codes, list files and the name table through three replaceable
 * functions, with the program's own lookups as defaults. Results gather in sets, so duplicates
 * fold together, and changed ids stamp the condition's StockID time.
 */
#include "alarm/AlarmCommodityList.h"

#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "formula/data/FormulaStockKey.h"
#include "kernel/Commodity.h"
#include "lists/StockListFile.h"

#include <cstdio>
#include <cstring>

namespace N_Alarm {

namespace {

// Futures of the two kinds tested here are accepted even when bIsValid says no. On failure tKey is
// left as it was.
bool bProgramCodeKey(const std::string& sCode, T_StockInfoKeys& tKey) {
    C_Commodity o(sCode.c_str());
    if (!o.bIsValid() && !o.bIsTwiFutures() && !o.bIsTfeFutures()) return false;
    const T_StockInfoKeys* p = o.pGetKey();
    if (!p) return false;
    // Copied by value, because p comes from the local commodity, which is gone after the return.
    tKey = *p;
    return true;
}

bool bProgramListKeys(const std::string& sList, std::vector<T_StockInfoKeys>& vKeys) {
    C_StockListFile oFile;
    if (!oFile.bLoad(-1, sList)) return false;
    return oFile.bExpandKeys(vKeys);
}

bool bProgramNameTable(C_StockNameTable& rTable) {
    // The second file is tried only when the first fails to load.
    return rTable.bLoad(sNameTableFolder() + "XNAME8.STK") || rTable.bLoad(sNameTableFolder() + "XNAME7.STK");
}

bool bEmptyKey(const T_StockInfoKeys& k) {
    for (uint8_t b : k.abyKey)
        if (b) return false;
    return true;
}

// The record's code text (7 bytes, maybe unterminated).
std::string sRecordCode(const T_StockNameRecord& r) {
    char a[sizeof r.szCode + 1] = {};
    std::memcpy(a, r.szCode, sizeof r.szCode);
    return a;
}

// An id that comes out empty counts as a failure, and sOut is written only on success, so callers
// can preset it with a fallback.
bool bStockIDText(const T_StockInfoKeys& tKey, std::string& sOut, N_FormulaData::I_StockKeySources* pSources) {
    N_FormulaData::C_StockIDKey oKey(pSources);
    oKey.m_oKey = tKey;
    if (!oKey.bMakeIDText() || !oKey.pszStockID()[0]) return false;
    sOut = oKey.pszStockID();
    return true;
}

bool bBegins(const std::string& s, const char* pszPrefix) { return s.rfind(pszPrefix, 0) == 0; }

}  // namespace

// An empty function argument selects the program's own lookup, so a caller can replace just one of
// the three. pSources is kept as a bare pointer and has to outlive the resolver.
C_AlarmCommodityResolver::C_AlarmCommodityResolver(bool bEnabled, T_CodeKey fnCode, T_ListKeys fnList,
                                                   T_NameTable fnTable, N_FormulaData::I_StockKeySources* pSources)
    : m_bEnabled(bEnabled),
      m_fnCode(fnCode ? std::move(fnCode) : T_CodeKey(bProgramCodeKey)),
      m_fnList(fnList ? std::move(fnList) : T_ListKeys(bProgramListKeys)),
      m_fnTable(fnTable ? std::move(fnTable) : T_NameTable(bProgramNameTable)),
      m_pSources(pSources) {}

// Applies only to keys with byte 3 set and bytes 4 to 7 zero. For those, a code ending in a
// capital A gets 0xFF in byte 0 and one ending in B gets 0xFE; other endings leave the key alone.
void C_AlarmCommodityResolver::vMarkFuturesMonth(T_StockInfoKeys& tKey, const std::string& sCode) {
    const bool bFutures = tKey.abyKey[3] != 0 && tKey.abyKey[4] == 0 && tKey.abyKey[5] == 0 && tKey.abyKey[6] == 0 &&
                          tKey.abyKey[7] == 0;
    if (!bFutures || sCode.empty()) return;
    if (sCode.back() == 'A') tKey.abyKey[0] = 0xFF;
    else if (sCode.back() == 'B') tKey.abyKey[0] = 0xFE;
}

void C_AlarmCommodityResolver::vGetCommodityIDText(std::string& sOut, const std::string& sCode) const {
    if (!m_bEnabled) return;
    // Set first so that each early return below leaves the plain code as the result. A disabled
    // resolver returns before this and leaves the caller's text untouched.
    sOut = sCode;
    T_StockInfoKeys tKey;
    if (!m_fnCode(sCode, tKey)) return;
    vMarkFuturesMonth(tKey, sCode);
    if (bEmptyKey(tKey)) return;
    std::string s;
    if (bStockIDText(tKey, s, m_pSources)) sOut = s;
}

// The name must match exactly and the first match wins. An unknown category or a table that fails
// to load adds nothing, without reporting it.
void C_AlarmCommodityResolver::vAddCategoryStocks(T_TextSet& sOut, const std::string& sCategory) const {
    if (!m_bEnabled) return;
    C_StockNameTable oTable;
    if (!m_fnTable(oTable)) return;
    int32_t iCategory = -1;
    for (int32_t i = 0; i < oTable.iCategoryCount(); ++i) {
        const T_NameCategory* p = oTable.pCategory(i);
        if (p && sCategory == p->szName) {
            iCategory = i;
            break;
        }
    }
    if (iCategory < 0) return;
    std::vector<int32_t> vRows;
    oTable.iCollectByCategoryBit(iCategory, vRows);
    for (int32_t iRow : vRows)
        if (iRow >= 0 && iRow < oTable.iStockCount())
            if (const T_StockNameRecord* p = oTable.pGetRecord(iRow)) sOut.insert(sRecordCode(*p));
}

void C_AlarmCommodityResolver::vAddMarketStocks(T_TextSet& sOut, const std::string& sMarket) const {
    if (!m_bEnabled) return;
    C_StockNameTable oTable;
    if (!m_fnTable(oTable)) return;
    int32_t iKind;
    if (sMarket == "所有上市股") iKind = 0;
    else if (sMarket == "所有上櫃股") iKind = 1;
    else return;
    // Both start at zero, so the loop below runs over nothing if the call leaves them unset.
    int32_t iFirst = 0;
    int32_t iCount = 0;
    oTable.pGetKindRange(iKind, &iFirst, &iCount);
    for (int32_t iRow = iFirst; iRow < iFirst + iCount; ++iRow) {
        if (iRow < 0 || iRow >= oTable.iStockCount()) continue;
        const T_StockNameRecord* p = oTable.pGetRecord(iRow);
        if (!p) continue;
        const std::string sCode = sRecordCode(*p);
        // Keeps codes of one to four characters: 2330 goes in, while a six-character code is left
        // out. vAddCategoryStocks has no such limit.
        if (!sCode.empty() && sCode.size() <= 4) sOut.insert(sCode);
    }
}

std::string C_AlarmCommodityResolver::sListFileName(const std::string& sList) {
    if (sList.empty()) return {};
    const char c = sList.back();
    // Only the last character counts. 1 to 9 stand for themselves and anything else gives 10, so a
    // name ending in 10 is read through its 0.
    const int n = (c >= '1' && c <= '9') ? c - '0' : 10;
    if (bBegins(sList, "潛力股")) {
        if (n == 1) return "FS_STK.DAT";
        char a[32];
        // The first list has no number in its file name, so the rest are one lower than their own:
        // list 3 is FS_STK02.dat and list 10 is FS_STK09.dat.
        std::snprintf(a, sizeof a, "FS_STK%02d.dat", n - 1);
        return a;
    }
    if (bBegins(sList, "自選股")) {
        std::string s = "USERSTK.DAT";
        // Overwrites the K at index 6 with a digit, so list 1 is USERST0.DAT and list 10 is
        // USERST9.DAT. As n is 1 to 10, n - 1 always fits one digit.
        s[6] = static_cast<char>('0' + (n - 1));
        return s;
    }
    return {};
}

void C_AlarmCommodityResolver::vAddListFileStocks(T_TextSet& sOut, const std::string& sList) const {
    if (!m_bEnabled) return;
    const std::string sName = sListFileName(sList);
    if (sName.empty()) return;
    std::vector<T_StockInfoKeys> vKeys;
    if (!m_fnList(sName, vKeys)) return;
    for (const T_StockInfoKeys& k : vKeys) {
        // Empty keys, and below them keys that yield no id text, are skipped one by one, so the
        // rest of the list still gets in.
        if (bEmptyKey(k)) continue;
        std::string s;
        if (bStockIDText(k, s, m_pSources)) sOut.insert(s);
    }
}

// Replaces the condition's entries and ids as a whole. Tags 1, 2 and 3 mean category, market and
// list file, and any other first character marks a single code. With a null resolver the three
// group tags add no ids, while single codes are kept as typed.
void vSetConditionStocks(T_AlarmCondition& c, const std::vector<std::string>& vEntries,
                         const C_AlarmCommodityResolver* pResolver) {
    T_TextSet sEntries;
    T_TextSet sKeys;
    bool bStamp = false;
    for (const std::string& sEntry : vEntries) {
        if (sEntry.empty()) continue;
        const char cTag = sEntry[0];
        const std::string sRest = sEntry.substr(1);
        if (cTag == '1') {
            if (pResolver) pResolver->vAddCategoryStocks(sKeys, sRest);
        } else if (cTag == '2') {
            if (pResolver) pResolver->vAddMarketStocks(sKeys, sRest);
        } else if (cTag == '3') {
            if (pResolver) pResolver->vAddListFileStocks(sKeys, sRest);
        } else {
            // Looks at the condition's old entries, which stay in place until the moves at the
            // end.
            if (!c.StockID.count(sEntry)) bStamp = true;
            // The text without its tag is the fallback: a null or disabled resolver, or a code it
            // cannot resolve, leaves it unchanged.
            std::string sKey = sRest;
            if (pResolver) pResolver->vGetCommodityIDText(sKey, sRest);
            sKeys.insert(sKey);
        }
        sEntries.insert(sEntry);
    }
    if (vEntries.size() != sEntries.size()) bStamp = true;
    // Compared as sets, not only by size: a list whose members changed at
    // the same count still re-organises its state files.
    if (sKeys != c.KeyID) bStamp = true;
    // The time is renewed only when bStamp was set, so setting the same distinct, non-empty
    // entries again with the same resulting ids keeps the old stamp.
    if (bStamp) c.ModifyTime.StockID = iAlarmSecondsOfDay();
    c.StockID = std::move(sEntries);
    c.KeyID = std::move(sKeys);
}

}  // namespace N_Alarm
