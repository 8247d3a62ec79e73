/*
 * Puts the loaded stock name table, the old-name list and the stock id table behind the
 * I_StockNameDirectory interface. Methods that need the name table fetch its pointer on the spot
 * and keep nothing between calls, so a table loaded later is picked up without reinstalling. Found
 * records are copied into the caller's T_NameEntry.
 */
#include "markets/stock/StockNameDirectoryView.h"

#include "decode/OldNameList.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "history/IDUno.h"
#include "kernel/StockNameDirectory.h"

#include <cstring>

namespace N_ApKernel::N_Kernel {

namespace {

// Stops at the first zero byte or after n bytes, so a field filled to its full width needs no
// terminator: "2330" in a 7-byte field gives 4 characters.
std::string sStockNameDirectoryViewField(const char* p, size_t n) { return std::string(p, strnlen(p, n)); }

void vEntryOf(const T_StockNameRecord& r, T_NameEntry& e) {
    e.byKind = r.byKind;
    e.wCode = r.wCode;
    e.sCode = sStockNameDirectoryViewField(r.szCode, sizeof r.szCode);
    e.sName = sStockNameDirectoryViewField(r.szName, sizeof r.szName);
    e.byDecimals = r.byDecimals;
    e.byLinkKind = r.byLinkKind;
    e.wLinkCode = r.wLinkCode;
}

class C_View : public I_StockNameDirectory {
public:
    bool bLoaded() override { return pGetStockNameTable() != nullptr; }
    int32_t iGetKindRange(int32_t iKind, int32_t* pFirst) override {
        const C_StockNameTable* t = pGetStockNameTable();
        // Zeroed first so that a caller without a table still reads a defined start beside the
        // count of 0.
        if (pFirst) *pFirst = 0;
        return t ? t->pGetKindRange(iKind, pFirst, nullptr) : 0;
    }
    int32_t iRecordCount() override {
        const C_StockNameTable* t = pGetStockNameTable();
        return t ? t->iStockCount() : 0;
    }
    int32_t iFindRecord(int32_t iKind, uint16_t wCode) override {
        const C_StockNameTable* t = pGetStockNameTable();
        // A missing table gives -1 here, not 0, so it can't be taken for a record index.
        return t ? t->iFindRowByKindCode(iKind, wCode) : -1;
    }
    bool bGetRecord(int32_t i, T_NameEntry& e) override {
        const C_StockNameTable* t = pGetStockNameTable();
        const T_StockNameRecord* r = t ? t->pGetRecord(i) : nullptr;
        // On failure e is left as the caller passed it.
        if (!r) return false;
        vEntryOf(*r, e);
        return true;
    }
    bool bGetByKindRow(int32_t iKind, int32_t iRow, T_NameEntry& e) override {
        const C_StockNameTable* t = pGetStockNameTable();
        const T_StockNameRecord* r = t ? t->pGetRecordByKindRow(iKind, iRow) : nullptr;
        if (!r) return false;
        vEntryOf(*r, e);
        return true;
    }
    bool bGetOldByKindRow(int32_t iKind, int32_t iRow, T_NameEntry& e) override {
        // Kind 112 alone reaches the old-name list; any other kind fails without a lookup.
        const T_OldNameItem* p = iKind == 112 ? pGetOldNameItem(iRow) : nullptr;
        if (!p) return false;
        // An old item fills just four fields, so the entry is reset first; otherwise decimals and
        // link values from an earlier lookup would remain.
        e = T_NameEntry{};
        e.byKind = p->byKind;
        e.wCode = p->wCode;
        e.sCode = sStockNameDirectoryViewField(p->szCode, sizeof p->szCode);
        e.sName = sStockNameDirectoryViewField(p->szName, sizeof p->szName);
        return true;
    }
    int32_t iGetRedirectedRecord(int32_t i) override { return iGetRedirectedRow(i); }
    std::string sCodeByKindRow(int32_t iKind, int32_t iRow) override {
        const char* p = pGetStockCodeByKindRow(iKind, iRow);
        // The pointer carries no field size, so the read is capped at 7 bytes here.
        return p ? sStockNameDirectoryViewField(p, 7) : std::string();
    }
    std::string sNameByKindRow(int32_t iKind, int32_t iRow) override { return sGetStockNameByKindRow(iKind, iRow); }
    bool bFindByCode(const std::string& s, T_NameEntry& e) override {
        const C_StockNameTable* t = pGetStockNameTable();
        const T_StockNameRecord* r = t ? t->pFindByCode(s.c_str()) : nullptr;
        // A record whose code is blank counts as not found.
        if (!r || !r->szCode[0]) return false;
        vEntryOf(*r, e);
        return true;
    }
    // The older 19-byte table is not loaded in this program.
    bool bOldKind7RefersTo(int32_t, uint16_t) override { return false; }
    // The stock id table iduno.stk, which each conversion run loads, knows
    // the codes of commodities the name table no longer lists.
    bool bCodeTableText(int32_t iKind, uint16_t wCode, std::string& sCode) override {
        // Unlike the entry lookups, this overwrites sCode even when it returns false, leaving it
        // empty.
        sCode = ::sGetIDUnoCode(iKind, wCode);
        return !sCode.empty();
    }
};

C_View g_view;

}  // namespace

// Hands over the address of a static object, so nothing has to be freed. It may run before the
// name table is loaded; bLoaded then answers false until it is.
void vInstallStockNameDirectory() { vSetStockNameDirectory(&g_view); }

}  // namespace N_ApKernel::N_Kernel
