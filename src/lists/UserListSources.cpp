// The user list editor's sources over the process-wide stock name table,
// the futures commodity sets and the kernels, and its store over a
// navigator's stock list.
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "kernel/Commodity.h"
#include "kernel/CommoditySet.h"
#include "lists/KeyInBox.h"
#include "lists/KindCounts.h"
#include "lists/StockList.h"
#include "lists/StockListServices.h"
#include "lists/UserListModel.h"
#include "shell/AppAccessors.h"
#include "shell/ShellServices.h"

#include <cstring>
#include <memory>

namespace N_GridViewSetSelf {

namespace {

// A fixed-width field that is filled to its last byte has no terminator, so the length is bounded
// by u: six characters in a six-byte field give all six, and a zero byte at index 4 gives four.
std::string sField(const char* p, size_t u) { return std::string(p, ::strnlen(p, u)); }

// The name table is fetched anew in each method that needs it rather than kept, and a null table
// reads as an empty one: zero rows, no record, row -1. Callers therefore need no test of their
// own.
class C_ProgramSources : public I_UserListSources {
public:
    int32_t iRowCount() override {
        const C_StockNameTable* t = pGetStockNameTable();
        return t ? t->iStockCount() : 0;
    }
    bool bGetRecord(int32_t iRow, T_Record& o) override {
        const C_StockNameTable* t = pGetStockNameTable();
        const T_StockNameRecord* r = t ? t->pGetRecord(iRow) : nullptr;
        // On failure o is left as the caller passed it, so its fields count only after a true
        // result.
        if (!r) return false;
        o.byKind = r->byKind;
        o.wCode = r->wCode;
        o.sCode = sField(r->szCode, sizeof r->szCode);
        o.sName = sField(r->szName, sizeof r->szName);
        // The table row fills no short name here. Clearing it keeps a record that is reused for
        // several rows from carrying over an old one.
        o.sShortName.clear();
        return true;
    }
    int32_t iFindRow(int32_t iKind, uint16_t wCode) override {
        const C_StockNameTable* t = pGetStockNameTable();
        return t ? t->iFindRowByKindCode(iKind, wCode) : -1;
    }
    void vKindRows(int32_t iKind, std::vector<int32_t>& v) override {
        v.clear();
        const C_StockNameTable* t = pGetStockNameTable();
        // Both start at zero so that without a table the loop adds nothing. A range starting at
        // row 40 with 3 rows gives 40, 41, 42.
        int32_t iFirst = 0, n = 0;
        if (t) t->pGetKindRange(iKind, &iFirst, &n);
        for (int32_t i = 0; i < n; ++i) v.push_back(iFirst + i);
    }
    void vCategories(int32_t iBoard, std::vector<int32_t>& v) override { iCollectCategories(iBoard, v, 0); }
    bool bGetCategory(int32_t iCategory, std::string& sCode, std::string& sName) override {
        const T_NameCategory* p = pGetCategory(iCategory);
        if (!p) return false;
        sCode = sField(p->szCode, sizeof p->szCode);
        sName = sField(p->szName, sizeof p->szName);
        return true;
    }
    void vCategoryRows(int32_t iCategory, std::vector<int32_t>& v) override {
        v.clear();
        if (const C_StockNameTable* t = pGetStockNameTable()) t->iCollectByCategoryBit(iCategory, v);
    }
    bool bIsFuture(const T_CommodityLocator& t) override { return t.bIsFuture(); }
    void vFutureKeys(std::vector<T_StockInfoKeys>& v) override {
        v.clear();
        bCollectCommodities(v, false, COLLECT_ALL);
    }
    bool bIsTaiexFuture(const T_StockInfoKeys& k) override { return rSet().bIsTfeKey(k); }
    bool bIsMsciFuture(const T_StockInfoKeys& k) override { return rSet().bIsTwiKey(k); }
    std::string sFutureCode(const T_StockInfoKeys& k) override { return tLocatorOfKey(k).sGetCode(); }
    std::string sFutureDisplayName(const T_StockInfoKeys& k) override {
        char ac[81] = {};
        // The result becomes a std::string before ac goes out of scope, so nothing returned refers
        // to the local buffer.
        return tLocatorOfKey(k).sGetDisplayName(ac);
    }
    std::string sFutureName(const T_StockInfoKeys& k) override { return C_Commodity(k).sGetName(); }
    void vKernelKeys(const char* pszKernel, std::vector<T_StockInfoKeys>& v) override {
        v.clear();
        rStockListServices().vKernelKeys(pszKernel, v);
    }
    std::string sCommodityCode(uint16_t wKind, uint16_t wCode) override {
        T_StockInfoKeys k;
        vSetCommodityKey(k, wKind, wCode);
        return C_Commodity(k).sGetCode();
    }
    std::string sCommodityName(uint16_t wKind, uint16_t wCode) override {
        T_StockInfoKeys k;
        vSetCommodityKey(k, wKind, wCode);
        return C_Commodity(k).sGetName();
    }
    int32_t iKindDirectoryCount() override {
        const C_StockNameTable* t = pGetStockNameTable();
        return t ? static_cast<int32_t>(t->aKinds().size()) : 0;
    }
    bool bKindHasRows(int32_t iKind) override {
        const C_StockNameTable* t = pGetStockNameTable();
        // Only the count is wanted, so both output pointers are null.
        return t && t->pGetKindRange(iKind, nullptr, nullptr) > 0;
    }
    // The leading :: picks the global function. Without it the name would find this member and
    // call itself without end. The same holds for the next method.
    int32_t iSectorKindToCode(int32_t iKind) override { return ::iSectorKindToCode(iKind); }
    int32_t iSectorCodeToKind(int32_t iCode) override { return ::iSectorCodeToKind(iCode); }
    T_CommodityLocator tLocatorOf(uint16_t wKind, uint16_t wCode) override {
        T_CommodityLocator t;
        t.vSetKindCode(wKind, wCode);
        return t;
    }
    T_CommodityLocator tLocatorOfKey(const T_StockInfoKeys& k) override {
        T_CommodityLocator t;
        t.vSetKey(k);
        return t;
    }
    int32_t iLookUpKeyIn(const std::string& sText, int32_t iMode, T_CommodityLocator& out,
                         int32_t& iCategory) override {
        // Set before the lookup, so the caller reads -1 when the lookup reports no category.
        iCategory = -1;
        return iLookUpStockCode(sText.c_str(), iMode, out, &iCategory);
    }
    void vCodePrefixRows(const std::string& sPrefix, std::vector<int32_t>& v) override {
        iCollectStocksByCodePrefix(sPrefix.c_str(), v);
    }

private:
    // Made when first asked, as the editor makes its set when it is built.
    C_CommoditySet& rSet() {
        if (!m_pSet) m_pSet = std::make_unique<C_CommoditySet>();
        return *m_pSet;
    }
    std::unique_ptr<C_CommoditySet> m_pSet;
};

}  // namespace

I_UserListSources& rProgramUserListSources() {
    // Built on the first call and kept until the program ends, so both dialogs share one object
    // and the commodity set made in it is reused by later runs.
    static C_ProgramSources t;
    return t;
}

// Loads through the navigator's own list, not a scratch one, so its former entries are gone
// afterwards; v then receives copies for the editor to work on.
void C_StockListStore::vLoad(const std::string& sName, int32_t n, uint8_t cFileType,
                             std::vector<T_CommodityLocator>& v) {
    v.clear();
    m_rList.bAlloc(n, cFileType);
    m_rList.vClear();
    m_rList.bLoadFile(sName.c_str(), false);
    // An index left from the former list could lie past the end of the new one.
    m_rList.m_iCurIndex = 0;
    // Null entries are skipped, so v can be shorter than m_iCount and a position in v need not
    // equal the one in the list.
    for (int32_t i = 0; i < m_rList.m_iCount; ++i)
        if (const T_CommodityLocator* p = m_rList.pEntry(i)) v.push_back(*p);
}

void C_StockListStore::vSetLocators(const std::vector<T_CommodityLocator>& v) { m_rList.vSetLocators(v); }

// Writes what m_rList holds at this moment, so edited entries have to go in through vSetLocators
// first.
bool C_StockListStore::bSaveFile(const std::string& sName) { return m_rList.bSaveFile(sName.c_str()); }

void C_StockListStore::vLoadListMarks(const std::string& sName) {
    // Without a counts object there is nothing to mark and the call does nothing.
    if (T_KindCounts* p = pGetKindCounts()) p->vLoadListMarks(sName.c_str(), -1);
}

void C_StockListStore::vRefreshAlarmSettings(const std::string& sStatus) {
    rBackgroundKernels().vRefreshAlarmSettings(sStatus.c_str());
}

}  // namespace N_GridViewSetSelf
