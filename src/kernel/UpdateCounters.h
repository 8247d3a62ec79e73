#pragma once
// Update counters: a row of 30 counter bytes per commodity of the legacy
// current-status tables (old kinds 0 to 6), each advanced when its field or
// group of fields changes, so a screen sees what changed since its last
// look by comparing single bytes. Packet handlers only set change masks and
// flags in their records; the counter routine, run after each packet the
// legacy handler took, turns them into bumps and clears them.
//
// Counter bytes start at 1 and cycle 1..255, never 0; readers compare for
// inequality only. No lock guards them: one thread bumps, screens read, each
// byte through a relaxed atomic access, so a reader never races a bump.
#include "foundation/StockInfoKeys.h"

#include <atomic>
#include <cstdint>
#include <vector>

#pragma pack(push, 1)
struct T_UpdateCounterRow {
    uint8_t aby[30];
};
#pragma pack(pop)
static_assert(sizeof(T_UpdateCounterRow) == 30);

// Byte 16 (a new tick) is selected by this mask value.
constexpr int kTickArrivalMask = 17;

// What the counter routine needs of the legacy tables and their packet
// handlers. Every take clears what it answered, so each change counts once.
class I_LegacyCounterSource {
public:
    virtual ~I_LegacyCounterSource() = default;
    // The commodity the handlers posted as changed, and the one the tick
    // handler posted; false when none is posted.
    virtual bool bTakeChangedCommodity(uint16_t& wKind, uint16_t& wCode) = 0;
    virtual bool bTakeTickCommodity(uint16_t& wKind, uint16_t& wCode) = 0;
    // The locator of a posted commodity (for kinds other than 'p' and '_'
    // with its name-table row and record index); false when unknown.
    virtual bool bLocate(uint16_t wKind, uint16_t wCode, T_CommodityLocator& tOut) = 0;
    // The 16-bit general mask of the commodity's legacy record, and the
    // mask of its kind's extra record; false when that record is missing.
    virtual bool bTakeGeneralMask(const T_CommodityLocator& t, uint16_t& wMask) = 0;
    virtual bool bTakeKindMask(const T_CommodityLocator& t, uint16_t& wMask) = 0;
    // Bits 16 and 20 of the first word of the commodity's best-five record:
    // true when either was set (both are cleared).
    virtual bool bTakeBestFiveChange(const T_CommodityLocator& t) = 0;
    // The status records' flags: "CVS_TRAD.DAT", the five-second series,
    // "CVS_FIXW.DAT" (its flag or either change word).
    virtual bool bTakeTradeStatusFlag() = 0;
    virtual bool bTakeFiveSecondMark() = 0;
    virtual bool bTakeFixwFlags() = 0;
};
// Null: none (the routine then bumps nothing and traces it once).
void vSetLegacyCounterSource(I_LegacyCounterSource* p);
// Takes and clears the newly-traded-stock store's changed flag; the
// counters advance m_byNewTrade when it was set. Null: no store.
using PFN_TakeNewTradeChange = bool (*)();
void vSetNewTradeChangeSource(PFN_TakeNewTradeChange pfn);

class C_UpdateCounterTable {
public:
    // Every byte 1; false (and empty) when memory runs out.
    bool bAlloc(int32_t iRows);
    void vFree();
    int32_t iCount() const { return static_cast<int32_t>(m_vRows.size()); }
    T_UpdateCounterRow* pRow(int32_t iRow);
    void vBump(int32_t iRow, int iByte);
    void vBumpAll();
    // The byte the mask selects (a single general bit, or 17); false for
    // any other mask and for a row out of range.
    bool bFieldChanged(int32_t iRow, const T_UpdateCounterRow& tSnapshot, int iMask) const;
    // The kind's price byte; false for kinds without one (3, 4, dynamic).
    bool bPriceChanged(int32_t iRow, const T_UpdateCounterRow& tSnapshot, int iKind) const;

    // The byte of a single general-mask bit, -1 for anything else.
    static int iGeneralByte(int iMask);
    // The price byte of a kind, -1 when it has none.
    static int iPriceByte(int iKind);

private:
    std::vector<T_UpdateCounterRow> m_vRows;
};

class C_UpdateCounters {
public:
    static constexpr int kKinds = 7;

    C_UpdateCounters() = default;
    bool bCreateTables();
    void vFreeTables();

    C_UpdateCounterTable* pGetTable(const T_CommodityLocator& t);
    void vBumpCommodity(const T_CommodityLocator& t);
    void vBumpTickArrival(const T_CommodityLocator& t);
    void vBumpAll();
    void vBumpStatusRecords();

    C_UpdateCounterTable& rTable(int iKind) { return m_aTables[iKind]; }

    // The status-record counters screens read directly.
    uint8_t m_byTradeStatus = 1;  // "CVS_TRAD.DAT": the day chart screen
    uint8_t m_byFiveSecond = 1;   // the five-second series: the header's index strip
    uint8_t m_byFixw = 1;         // "CVS_FIXW.DAT": the market order statistics
    uint8_t m_byNewTrade = 1;     // the newly-traded-stock store accepted a trade

private:
    void vBumpKindMask(C_UpdateCounterTable& table, int32_t iRow, int iKind, uint16_t wMask);

    T_CommodityLocator m_tScratch;
    C_UpdateCounterTable m_aTables[kKinds];
};

extern C_UpdateCounters* g_pUpdateCounters;

// Replaces any holder with a new one and sizes its tables by the old-kind
// counts of the name tables.
bool bCreateUpdateCounters();
void vDestroyUpdateCounters();
void vBumpUpdateCounters();
void vBumpAllUpdateCounters();
T_UpdateCounterRow* pGetUpdateRow(const T_CommodityLocator& t);
bool bUpdateRowChanged(const T_CommodityLocator& t, const T_UpdateCounterRow& tSnapshot);
bool bUpdateFieldChanged(const T_CommodityLocator& t, const T_UpdateCounterRow& tSnapshot, int iMask);
// One counter byte advanced: 255 is followed by 1.
inline void vAdvanceCounter(uint8_t& by) {
    std::atomic_ref<uint8_t> a(by);
    const uint8_t v = a.load(std::memory_order_relaxed);
    a.store(v == 255 ? 1 : static_cast<uint8_t>(v + 1), std::memory_order_relaxed);
}
inline uint8_t byReadCounter(const uint8_t& by) {
    return std::atomic_ref<uint8_t>(const_cast<uint8_t&>(by)).load(std::memory_order_relaxed);
}
// A reader's snapshot of a commodity's live row; false without one.
bool bCopyUpdateRow(const T_CommodityLocator& t, T_UpdateCounterRow& tSnapshot);
