/*
 * Turns the change marks packet handlers leave in the legacy records into advances of counter
 * bytes. vBumpUpdateCounters takes the posted commodity and the tick commodity from the attached
 * source, has each located, and lets the single C_UpdateCounters holder bump that commodity's row
 * in its kind's table before the status counters. Readers copy a row with bCopyUpdateRow and later
 * compare the copy with the live bytes. Counting needs both an attached source and a prior
 * bCreateUpdateCounters.
 */
#include "kernel/UpdateCounters.h"

#include "foundation/BugOut.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <new>

// Points at the object g_pOwned keeps; null before creation and after destruction, so the free
// functions below test it.
C_UpdateCounters* g_pUpdateCounters = nullptr;

namespace {

std::atomic<I_LegacyCounterSource*> g_pSource{nullptr};
std::unique_ptr<C_UpdateCounters> g_pOwned;
std::atomic<bool> g_bTracedNoSource{false};

// General mask bits in byte order 0..15.
constexpr uint16_t kGeneralBits[16] = {0x0001, 0x0002, 0x0004, 0x1000, 0x0008, 0x0010, 0x0020, 0x0040,
                                       0x0080, 0x0100, 0x0400, 0x0800, 0x0200, 0x2000, 0x4000, 0x8000};

// The kind a locator's row belongs to: dynamic keys count in kind 4.
int iKindOf(const T_CommodityLocator& t) { return t.iGetKind(); }

}  // namespace

// The source is not owned: it must stay alive while it is attached.
void vSetLegacyCounterSource(I_LegacyCounterSource* p) { g_pSource = p; }

// Frees first, so a refused or failed call leaves no old rows behind. Zero rows succeed with an
// empty table.
bool C_UpdateCounterTable::bAlloc(int32_t iRows) {
    vFree();
    if (iRows < 0) return false;
    try {
        T_UpdateCounterRow tOnes;
        std::memset(tOnes.aby, 1, sizeof tOnes.aby);
        m_vRows.assign(static_cast<size_t>(iRows), tOnes);
    } catch (const std::bad_alloc&) {
        vFree();
        return false;
    }
    return true;
}

// Swapping with a temporary gives the memory back; clear() would keep the capacity.
void C_UpdateCounterTable::vFree() { std::vector<T_UpdateCounterRow>().swap(m_vRows); }

// The pointer holds only until the next bAlloc or vFree.
T_UpdateCounterRow* C_UpdateCounterTable::pRow(int32_t iRow) {
    return iRow >= 0 && iRow < iCount() ? &m_vRows[static_cast<size_t>(iRow)] : nullptr;
}

// Out-of-range rows and bytes are ignored, so callers may pass the -1 of iPriceByte unchecked.
void C_UpdateCounterTable::vBump(int32_t iRow, int iByte) {
    if (T_UpdateCounterRow* p = pRow(iRow); p && iByte >= 0 && iByte < 30) vAdvanceCounter(p->aby[iByte]);
}

void C_UpdateCounterTable::vBumpAll() {
    for (T_UpdateCounterRow& r : m_vRows)
        for (uint8_t& by : r.aby) vAdvanceCounter(by);
}

// The byte is the bit's position in kGeneralBits, not its bit number: 0x1000 gives 3 and 0x0008
// gives 4. The tick mask 17 (0x11) has two bits set, so it cannot collide with a single general
// bit.
int C_UpdateCounterTable::iGeneralByte(int iMask) {
    if (iMask == kTickArrivalMask) return 16;
    for (int i = 0; i < 16; ++i)
        if (kGeneralBits[i] == iMask) return i;
    return -1;
}

// These bytes are left alone by vBumpKindMask for the same kind; the best-five change advances
// them.
int C_UpdateCounterTable::iPriceByte(int iKind) {
    switch (iKind) {
    case 0: return 20;
    case 1: case 5: return 19;
    case 2: return 23;
    case 6: return 19;
    default: return -1;  // 3, 4 and dynamic keys have none
    }
}

// A combined mask such as 0x0003 matches no single bit and so answers false, even when both fields
// changed.
bool C_UpdateCounterTable::bFieldChanged(int32_t iRow, const T_UpdateCounterRow& tSnapshot, int iMask) const {
    const int iByte = iGeneralByte(iMask);
    if (iByte < 0 || iRow < 0 || iRow >= iCount()) return false;
    return byReadCounter(m_vRows[static_cast<size_t>(iRow)].aby[iByte]) != tSnapshot.aby[iByte];
}

bool C_UpdateCounterTable::bPriceChanged(int32_t iRow, const T_UpdateCounterRow& tSnapshot, int iKind) const {
    const int iByte = iPriceByte(iKind);
    if (iByte < 0 || iRow < 0 || iRow >= iCount()) return false;
    return byReadCounter(m_vRows[static_cast<size_t>(iRow)].aby[iByte]) != tSnapshot.aby[iByte];
}

// All or nothing: if one kind fails, the tables already allocated are freed too.
bool C_UpdateCounters::bCreateTables() {
    vFreeTables();
    for (int k = 0; k < kKinds; ++k) {
        if (!m_aTables[k].bAlloc(iGetOldKindCount(k))) {
            vFreeTables();
            return false;
        }
    }
    return true;
}

void C_UpdateCounters::vFreeTables() {
    for (C_UpdateCounterTable& t : m_aTables) t.vFree();
}

// Checks iRow against the name-table count, while the bumps address the row by iCurrentRow; pRow
// checks that one against the table's real size.
C_UpdateCounterTable* C_UpdateCounters::pGetTable(const T_CommodityLocator& t) {
    const int iKind = iKindOf(t);
    if (iKind < 0 || iKind >= kKinds) return nullptr;
    if (t.iRow < 0 || t.iRow >= iGetOldKindCount(iKind)) return nullptr;
    return &m_aTables[iKind];
}

// Maps the kind's own mask to bytes from 17 up. Some kinds also have a group byte that advances
// once however many of its bits are set: kind 2 with mask 0x05 bumps 17, 19 and, once, 24.
void C_UpdateCounters::vBumpKindMask(C_UpdateCounterTable& table, int32_t r, int iKind, uint16_t w) {
    switch (iKind) {
    case 0:
        if (w & 0x01) table.vBump(r, 17);
        if (w & 0x02) table.vBump(r, 18);
        if (w & 0x04) table.vBump(r, 19);
        if (w & 0x20) table.vBump(r, 21);
        break;
    case 1:
    case 5:
        if (w & 0x01) table.vBump(r, 17);
        if (w & 0x02) table.vBump(r, 18);
        // Either bit advances the group byte: mask 0x02 bumps 18 and 20.
        if (w & 0x03) table.vBump(r, 20);
        break;
    case 2:
        // Bits 0 to 5 reach bytes 17 to 22; byte 23 is skipped because it is this kind's price
        // byte.
        for (int i = 0; i < 6; ++i)
            if (w & (1 << i)) table.vBump(r, 17 + i);
        if (w & 0x07) table.vBump(r, 24);
        break;
    case 3:
        if (w & 0x01) table.vBump(r, 17);
        break;
    case 4:
        // Thirteen bits fill bytes 17 to 29, the end of the row.
        for (int i = 0; i <= 12; ++i)
            if (w & (1 << i)) table.vBump(r, 17 + i);
        break;
    case 6:
        if (w & 0x01) table.vBump(r, 17);
        if (w & 0x02) table.vBump(r, 18);
        break;
    default: break;
    }
}

// Table and source are checked before anything is taken, because a take clears the marks: taking
// them without a table would lose the change.
void C_UpdateCounters::vBumpCommodity(const T_CommodityLocator& t) {
    C_UpdateCounterTable* pTable = pGetTable(t);
    if (!pTable) return;
    I_LegacyCounterSource* pSource = g_pSource.load();
    if (!pSource) return;
    const int32_t r = t.iCurrentRow;
    const int iKind = iKindOf(t);
    uint16_t wMask = 0;
    // Several bits may be set at once: 0x1001 advances bytes 0 and 3.
    if (pSource->bTakeGeneralMask(t, wMask))
        for (int i = 0; i < 16; ++i)
            if (wMask & kGeneralBits[i]) pTable->vBump(r, i);
    if (pSource->bTakeKindMask(t, wMask)) vBumpKindMask(*pTable, r, iKind, wMask);
    // The flag is taken for every kind; where there is no price byte, vBump drops the -1.
    if (pSource->bTakeBestFiveChange(t)) pTable->vBump(r, C_UpdateCounterTable::iPriceByte(iKind));
}

void C_UpdateCounters::vBumpTickArrival(const T_CommodityLocator& t) {
    if (C_UpdateCounterTable* pTable = pGetTable(t)) pTable->vBump(t.iCurrentRow, 16);
}

void C_UpdateCounters::vBumpAll() {
    for (C_UpdateCounterTable& t : m_aTables) t.vBumpAll();
    vAdvanceCounter(m_byTradeStatus);
    vAdvanceCounter(m_byFiveSecond);
    vAdvanceCounter(m_byFixw);
}

namespace {
std::atomic<PFN_TakeNewTradeChange> g_pfnNewTrade{nullptr};
}  // namespace

void vSetNewTradeChangeSource(PFN_TakeNewTradeChange pfn) { g_pfnNewTrade = pfn; }

// The new-trade flag has a source of its own, so it is handled before the return for a missing
// legacy source.
void C_UpdateCounters::vBumpStatusRecords() {
    // Loaded once, so the pointer tested is the pointer called.
    if (PFN_TakeNewTradeChange pfn = g_pfnNewTrade.load())
        if (pfn()) vAdvanceCounter(m_byNewTrade);
    I_LegacyCounterSource* p = g_pSource.load();
    if (!p) return;
    if (p->bTakeTradeStatusFlag()) vAdvanceCounter(m_byTradeStatus);
    if (p->bTakeFiveSecondMark()) vAdvanceCounter(m_byFiveSecond);
    if (p->bTakeFixwFlags()) vAdvanceCounter(m_byFixw);
}

// On false the holder still exists but its tables are empty, so row lookups answer null.
bool bCreateUpdateCounters() {
    vDestroyUpdateCounters();
    g_pOwned = std::make_unique<C_UpdateCounters>();
    g_pUpdateCounters = g_pOwned.get();
    return g_pUpdateCounters->bCreateTables();
}

// The global is cleared before the object goes, so it does not keep naming a deleted holder.
void vDestroyUpdateCounters() {
    g_pUpdateCounters = nullptr;
    g_pOwned.reset();
}

// Handles at most one changed and one tick commodity per call, hence the need to run it after each
// packet.
void vBumpUpdateCounters() {
    C_UpdateCounters* pCounters = g_pUpdateCounters;
    if (!pCounters) return;
    I_LegacyCounterSource* pSource = g_pSource.load();
    if (!pSource) {
        // exchange answers the previous value, so only the first call without a source traces.
        if (!g_bTracedNoSource.exchange(true)) iBugOut(0, "[UpdateCounters] no legacy tables attached: nothing is counted");
        return;
    }
    uint16_t wKind = 0, wCode = 0;
    T_CommodityLocator t;
    // Code 0 counts as nothing posted, and the locator is used only after bLocate succeeded.
    if (pSource->bTakeChangedCommodity(wKind, wCode) && wCode != 0 && pSource->bLocate(wKind, wCode, t))
        pCounters->vBumpCommodity(t);
    T_CommodityLocator tTick;
    // If both posts name the same commodity, its masks were already cleared above, so this second
    // pass adds only the tick byte.
    if (pSource->bTakeTickCommodity(wKind, wCode) && wCode != 0 && pSource->bLocate(wKind, wCode, tTick)) {
        pCounters->vBumpCommodity(tTick);
        pCounters->vBumpTickArrival(tTick);
    }
    pCounters->vBumpStatusRecords();
}

void vBumpAllUpdateCounters() {
    if (g_pUpdateCounters) g_pUpdateCounters->vBumpAll();
}

// Null without a holder, for a kind or row out of range, or when iCurrentRow lies outside the
// table.
T_UpdateCounterRow* pGetUpdateRow(const T_CommodityLocator& t) {
    if (!g_pUpdateCounters) return nullptr;
    C_UpdateCounterTable* p = g_pUpdateCounters->pGetTable(t);
    return p ? p->pRow(t.iCurrentRow) : nullptr;
}

// Compares the whole row, the tick byte included; a missing row counts as unchanged.
bool bUpdateRowChanged(const T_CommodityLocator& t, const T_UpdateCounterRow& tSnapshot) {
    const T_UpdateCounterRow* p = pGetUpdateRow(t);
    if (!p) return false;
    for (int i = 0; i < 30; ++i)
        if (byReadCounter(p->aby[i]) != tSnapshot.aby[i]) return true;
    return false;
}

// Bytes are read one by one, so a bump during the copy is either in the snapshot or shows at the
// next comparison. On false the snapshot is untouched.
bool bCopyUpdateRow(const T_CommodityLocator& t, T_UpdateCounterRow& tSnapshot) {
    const T_UpdateCounterRow* p = pGetUpdateRow(t);
    if (!p) return false;
    for (int i = 0; i < 30; ++i) tSnapshot.aby[i] = byReadCounter(p->aby[i]);
    return true;
}

bool bUpdateFieldChanged(const T_CommodityLocator& t, const T_UpdateCounterRow& tSnapshot, int iMask) {
    if (!g_pUpdateCounters) return false;
    C_UpdateCounterTable* p = g_pUpdateCounters->pGetTable(t);
    if (!p) return false;
    // Mask 0 asks for the kind's price byte, which dynamic keys lack.
    if (iMask == 0) return !t.bIsDynamicKey() && p->bPriceChanged(t.iCurrentRow, tSnapshot, iKindOf(t));
    return p->bFieldChanged(t.iCurrentRow, tSnapshot, iMask);
}
