/*
 * Answers the stock lists' questions about codes, kinds and categories from the name decoder's
 * table. Callers go through rListNameTable, which hands out an installed replacement or else the
 * built-in adapter. The adapter holds no state: its queries fetch the decoder's table through
 * pTable, treat an unloaded table like an absent one and copy texts out as strings. The
 * category-stock test and the category collection go straight to free functions of the decoder
 * instead.
 */
#include "lists/ListNameTable.h"

#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {

// A field filled to its full width has no terminator, so the scan stops at the field size.
std::string sListNameTableField(const char* p, size_t n) { return std::string(p, strnlen(p, n)); }

// A null record leaves r as it was, so callers must look at the result before they use r.
bool bCopyRecord(const T_StockNameRecord* p, T_ListNameRecord& r) {
    if (!p) return false;
    r.byKind = p->byKind;
    r.wCode = p->wCode;
    r.sCode = sListNameTableField(p->szCode, sizeof p->szCode);
    r.byLinkKind = p->byLinkKind;
    r.wLinkCode = p->wLinkCode;
    return true;
}

class C_DecoderNameTable : public I_ListNameTable {
public:
    bool bLoaded() override { return pTable() != nullptr; }
    int32_t iGetKindRange(int32_t iKind, int32_t* pFirst) override {
        const C_StockNameTable* t = pTable();
        // Set before the lookup, so that a caller sees -1 and not a stale number when no table is
        // loaded.
        if (pFirst) *pFirst = -1;
        return t ? t->pGetKindRange(iKind, pFirst, nullptr) : 0;
    }
    bool bGetRecord(int32_t iRecord, T_ListNameRecord& r) override {
        const C_StockNameTable* t = pTable();
        const T_StockNameRecord* p = t ? t->pGetRecord(iRecord) : nullptr;
        return bCopyRecord(p, r);
    }
    bool bGetCutOffTime(int32_t iRecord, int64_t& llTime) override {
        const C_StockNameTable* t = pTable();
        if (!t) return false;
        for (const auto& e : t->aExpiry())
            if (e.first == iRecord) {
                llTime = e.second;
                return true;
            }
        return false;
    }
    // The leading :: picks the decoder's free function; without it the method would call itself.
    bool bIsCategoryStock(const std::string& sCode) override { return ::bIsCategoryStock(sCode); }
    void vCollectByCodePrefix(const std::string& sPrefix, std::vector<int32_t>& v) override {
        v.clear();
        const C_StockNameTable* t = pTable();
        // An empty prefix gives no rows rather than the whole table. The comparison below minds
        // the case: "23" finds "2330".
        if (!t || sPrefix.empty() || sPrefix.size() > 6) return;
        for (int32_t i = 0; i < t->iStockCount(); ++i)
            if (const T_StockNameRecord* p = t->pGetRecord(i))
                if (std::strncmp(p->szCode, sPrefix.c_str(), sPrefix.size()) == 0) v.push_back(i);
    }
    void vCollectByCategory(int32_t iCategory, std::vector<int32_t>& v) override {
        v.clear();
        if (const C_StockNameTable* t = pTable()) t->iCollectByCategoryBit(iCategory, v);
    }
    int32_t iFindRecordByCode(const std::string& sCode) override {
        const C_StockNameTable* t = pTable();
        return t ? t->iFindRowByCode(sCode.c_str()) : -1;
    }
    int32_t iStockRecordCount() override { return pTable() ? pTable()->iStockCount() : 0; }
    bool bGetRecordByKindRow(int32_t iKind, int32_t iRow, T_ListNameRecord& r) override {
        const C_StockNameTable* t = pTable();
        const T_StockNameRecord* p = t ? t->pGetRecordByKindRow(iKind, iRow) : nullptr;
        return bCopyRecord(p, r);
    }
    int32_t iFindCategoryByCode(const std::string& sCode) override {
        const C_StockNameTable* t = pTable();
        // Without a table the loop does not start and -1 results. The whole field must equal the
        // text; the start of a code is no match.
        for (int32_t i = 0; t && i < t->iCategoryCount(); ++i)
            if (const T_NameCategory* p = t->pCategory(i))
                if (sListNameTableField(p->szCode, sizeof p->szCode) == sCode) return i;
        return -1;
    }
    int32_t iCategoryCount() override { return pTable() ? pTable()->iCategoryCount() : 0; }
    std::string sCategoryName(int32_t i) override {
        const C_StockNameTable* t = pTable();
        const T_NameCategory* p = t ? t->pCategory(i) : nullptr;
        return p ? sListNameTableField(p->szName, sizeof p->szName) : std::string();
    }
    std::string sCategoryCode(int32_t i) override {
        const C_StockNameTable* t = pTable();
        const T_NameCategory* p = t ? t->pCategory(i) : nullptr;
        return p ? sListNameTableField(p->szCode, sizeof p->szCode) : std::string();
    }
    int32_t iCollectCategories(int32_t iMarket, std::vector<int32_t>& v, int32_t iGroup) override {
        return ::iCollectCategories(iMarket, v, iGroup);
    }

private:
    // The pointer is not kept between calls, so a table that finishes loading later is used from
    // the next query on.
    static const C_StockNameTable* pTable() {
        const C_StockNameTable* t = pGetStockNameTable();
        return t && t->bLoaded() ? t : nullptr;
    }
};

C_DecoderNameTable g_decoder;
// Not owned: an installed object must outlive its use by threads that got it from rListNameTable.
// The release store pairs with the acquire load, so a reader that sees the pointer also sees the
// finished object.
std::atomic<I_ListNameTable*> g_listNameTableP{nullptr};

}  // namespace

I_ListNameTable& rListNameTable() {
    I_ListNameTable* p = g_listNameTableP.load(std::memory_order_acquire);
    return p ? *p : g_decoder;
}
void vSetListNameTable(I_ListNameTable* p) { g_listNameTableP.store(p, std::memory_order_release); }
