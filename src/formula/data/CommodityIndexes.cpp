// The commodity service's market summary, index rows and counter words
// over the legacy market statistics and the update counters.
#include "formula/data/CommodityIndexes.h"

#include "decode/CurTables.h"
#include "formula/data/CommodityService.h"
#include "formula/data/CommodityTicks.h"
#include "kernel/Commodity.h"

#include <array>
#include <mutex>

namespace N_FormulaData {

namespace {

// A highest slot a damaged file put outside its series counts as none.
int32_t iSlotCount(int32_t i, int iSlots) { return i >= -1 && i < iSlots ? i : -1; }

class C_ProgramIndexTables final : public I_ServiceIndexTables {
public:
    const T_WeightedMinute* pWeightedMinute(int iMarket) override {
        return bStatTablesAllocated() ? rMarketStats(iMarket).pWghMinute : nullptr;
    }
    const T_WeightedFive* pWeightedFive(int iMarket) override {
        return bStatTablesAllocated() ? rMarketStats(iMarket).pWghFive : nullptr;
    }
    const T_NineMinute* pIndexSeries() override {
        return bStatTablesAllocated() ? rMarketStats(0).pNineMinute : nullptr;
    }
};

T_IndexSeries tSeries(const int32_t* p, int iSlots, int32_t iHigh) {
    return {std::vector<int32_t>(p, p + iSlots), iSlotCount(iHigh, iSlots)};
}
T_IndexSeries tMinuteSeries(const T_WeightedMinute& w) { return tSeries(w.al[0], kMinuteSlots, w.nHigh); }

bool bServedThroughInterfaces(const C_Commodity& c) { return !c.oGetCurStatusPtr().bEmpty(); }

}  // namespace

I_ServiceIndexTables& rProgramIndexTables() {
    static C_ProgramIndexTables s_tables;
    return s_tables;
}

T_IndexSeries tIndexSummaryOf(const T_StockInfoKeys& k, I_ServiceIndexTables& r) {
    // The packet thread writes the tables holding this lock through each packet.
    std::lock_guard<std::recursive_mutex> hold(rLegacyRowsLock());
    if (!k.bIsDynamic() && k.wKind() == 0) {
        const T_WeightedMinute* p = r.pWeightedMinute(0);
        return p ? tMinuteSeries(*p) : T_IndexSeries{};
    }
    if (const T_WeightedMinute* p = r.pWeightedMinute(1)) {
        // Slot 0 is yesterday's close; the five after it are the day's first minutes.
        for (int i = 1; i <= 5; ++i)
            if (p->al[0][i] != 0) return tMinuteSeries(*p);
    }
    const T_WeightedFive* p = r.pWeightedFive(1);
    return p ? tSeries(p->al[0], kFiveSlots, p->cHigh) : T_IndexSeries{};
}

T_IndexSeries tIndexRowOf(int iRow, I_ServiceIndexTables& r) {
    if (iRow < 0 || iRow >= 10) return {};
    std::lock_guard<std::recursive_mutex> hold(rLegacyRowsLock());
    const T_NineMinute* p = r.pIndexSeries();
    return p ? tSeries(p->al[iRow], kMinuteSlots, p->nHigh) : T_IndexSeries{};
}

int32_t iCounterWordOf(const T_CommodityLocator& t, int iFirstByte, I_ServiceRecords& r) {
    std::array<uint8_t, 30> a{};
    if (iFirstByte < 0 || iFirstByte + 4 > static_cast<int>(a.size()) || !r.bCounterRow(t, a)) return 0;
    const size_t i = static_cast<size_t>(iFirstByte);
    return static_cast<int32_t>(uint32_t{a[i]} | uint32_t{a[i + 1]} << 8 | uint32_t{a[i + 2]} << 16 |
                                uint32_t{a[i + 3]} << 24);
}

// The service's slots. The legacy tables know a commodity by its locator's
// old key, which keeps the index row a weighted-kind commodity was built
// from (its own key is then the index kernel's).

I_ServiceIndexTables& C_PLOV_STOCK_SERVICE::rIndexTables() { return m_pIndexTables ? *m_pIndexTables : rProgramIndexTables(); }

T_IndexSeries C_PLOV_STOCK_SERVICE::tGetIndexSummary(const C_Commodity& c) {
    if (!bServedThroughInterfaces(c)) throw EXP_CommodityService();
    return tIndexSummaryOf(c.rLocator().tKey, rIndexTables());
}

T_IndexSeries C_PLOV_STOCK_SERVICE::tGetIndexRow(const C_Commodity& c) {
    if (!bServedThroughInterfaces(c)) throw EXP_CommodityService();
    // Code words -31..-22 of kind 0: rows 1-8, then 0 and 9.
    int iRow = -1;
    return c.bGetIndexDigit(iRow) ? tIndexRowOf(iRow, rIndexTables()) : T_IndexSeries{};
}

int32_t C_PLOV_STOCK_SERVICE::iGetMarketWord1(const C_Commodity& c) {
    return bServedThroughInterfaces(c) ? iCounterWordOf(c.rLocator(), 1, rRecords()) : 0;
}

int32_t C_PLOV_STOCK_SERVICE::iGetMarketWord5(const C_Commodity& c) {
    return bServedThroughInterfaces(c) ? iCounterWordOf(c.rLocator(), 5, rRecords()) : 0;
}

}  // namespace N_FormulaData
