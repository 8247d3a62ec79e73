/*
 * Tells whether a stock has options by looking for a record that links to its kind and code. The
 * loaded name table decides alone when there is one; otherwise a table from the installed source
 * function is searched as raw 19-byte records. With neither, the answer is false and one trace is
 * written per run.
 */
#include "lists/StockOptions.h"

#include "decode/NameTableRecords.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "foundation/BugOut.h"
#include "foundation/StockInfoKeys.h"
#include "lists/Shuttle.h"

#include <atomic>
#include <cstring>

namespace {

constexpr size_t kOldRecordSize = 19;
constexpr size_t kOldKindOffset = 12;
constexpr size_t kOldCodeOffset = 4;

std::atomic<PFN_OldOptionTable> g_pfnOldTable{nullptr};
std::atomic<bool> g_bAbsenceTraced{false};

}  // namespace

void vSetOldOptionTableSource(PFN_OldOptionTable pfn) { g_pfnOldTable.store(pfn); }

bool bHasStockOptions(const T_CommodityLocator& tStock) {
    const uint16_t wCode = tStock.tKey.wCode();
    const int32_t iKind = tStock.iGetKind();
    if (const C_StockNameTable* t = pGetStockNameTable()) {
        int32_t iFirst = 0, iCount = 0;
        t->pGetKindRange(7, &iFirst, &iCount);
        // Rows are counted from 0 within kind 7, so iFirst is not added.
        for (int32_t i = 0; i < iCount; ++i) {
            const T_StockNameRecord* r = t->pGetRecordByKindRow(7, i);
            if (r && r->byLinkKind == iKind && r->wLinkCode == wCode) return true;
        }
        return false;
    }
    std::vector<uint8_t> v;
    const PFN_OldOptionTable pfn = g_pfnOldTable.load();
    if (!pfn || !pfn(v)) {
        // exchange returns the old value, so only the first caller traces, even with several
        // threads.
        if (!g_bAbsenceTraced.exchange(true))
            iBugOut(0, "[bHasStockOptions] no stock name table and no older option table: no stock has options");
        return false;
    }
    // A shorter remainder is ignored: 40 bytes give records at 0 and 19, and the last 2 bytes are
    // not read.
    for (size_t o = 0; o + kOldRecordSize <= v.size(); o += kOldRecordSize) {
        uint16_t w;
        // Copied because the number may lie at an odd address, such as offset 23 in the second
        // record.
        std::memcpy(&w, v.data() + o + kOldCodeOffset, 2);
        if (v[o + kOldKindOffset] == iKind && w == wCode) return true;
    }
    return false;
}

bool bHasStockOptions(const C_SHUTTLE& tShuttle) { return bHasStockOptions(tShuttle.m_CurStock); }
