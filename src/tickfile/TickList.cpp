/*
 * Keeps, for each screen, a private copy of one commodity's ticks for the current day, along with
 * flags telling the screen what changed. Choosing a commodity attaches the list's watch to the
 * tick source, copies the ticks and requests a back-fill; later polls compare counters and the
 * watch's key and copy again when needed. One lock covers all lists and the array holding them.
 * The tick source and the services are replaceable pointers that are not owned here.
 */
#include "tickfile/TickList.h"

#include "feed/RequestPackets.h"
#include "feed/TickReqManger.h"
#include "feed/ServerEventLinks.h"
#include "foundation/BugOut.h"
#include "kernel/CommodityLocator.h"
#include "kernel/UpdateCounters.h"
#include "platform/Clock.h"

#include <atomic>
#include <cstring>
#include <mutex>

namespace NTick::NKernel {

namespace {

// Recursive because locked functions call each other: vFreeTickLists calls vStop, which calls
// vReset, each taking the lock again.
std::recursive_mutex& rListLock() {
    static std::recursive_mutex s_lock;
    return s_lock;
}
using Hold = std::lock_guard<std::recursive_mutex>;

std::atomic<I_TickWatchSource*> g_pStockSource{nullptr};
std::atomic<I_TickListServices*> g_pServices{nullptr};
I_TickListServices g_defaultServices;

// Without a registered object the built-in services answer, so callers never see null.
I_TickListServices& rServices() {
    I_TickListServices* p = g_pServices.load();
    return p ? *p : g_defaultServices;
}

std::unique_ptr<C_TickList[]> g_pTickLists;
int32_t g_iTickLists = 0;

}  // namespace

int32_t I_TickListServices::iKindCount(int32_t iKind) { return iGetOldKindCount(iKind); }

bool I_TickListServices::bCountersExist() { return g_pUpdateCounters != nullptr; }

bool I_TickListServices::bCounterRow(const T_CommodityLocator& t, std::array<uint8_t, 30>& aRow) {
    // Byte by byte as the packet thread advances them (each an atomic word).
    T_UpdateCounterRow tRow;
    // On failure aRow is left as the caller passed it.
    if (!bCopyUpdateRow(t, tRow)) return false;
    static_assert(sizeof tRow.aby == 30);
    std::memcpy(aRow.data(), tRow.aby, aRow.size());
    return true;
}

void I_TickListServices::vReqTickBackFillByKey(const T_StockInfoKeys& tKey, bool bForced) {
    rTickReqManger().vReqTickBackFillByKey(tKey.abyKey, bForced);
}

bool I_TickListServices::bLanClient() { return N_Feed::rLanNode().bNetClient(); }

void I_TickListServices::vSendNamedCommand(const char* pszName) { N_Feed::vSendNamedCommand(pszName); }

void I_TickListServices::vToday(uint8_t& byMonth, uint8_t& byDay) {
    const N_Platform::T_LocalTime t = N_Platform::tGetLocalTime();
    byMonth = static_cast<uint8_t>(t.iMonth);
    byDay = static_cast<uint8_t>(t.iDay);
}

void vSetStockTickSource(I_TickWatchSource* pSource) { g_pStockSource.store(pSource); }
I_TickWatchSource* pStockTickSource() { return g_pStockSource.load(); }
void vSetTickListServices(I_TickListServices* pServices) { g_pServices.store(pServices); }

// Code and kind are stored low byte first, so kind 112 sets byte 2 to 112 and byte 3 to 0, which
// sKindWordOfKey reads as "OCS". The texts stay empty, which does not matter to the key order.
T_OldStockInfoKeysWithNameID vMakeStockTickKey(uint16_t wCode, uint16_t wKind, uint8_t byMonth, uint8_t byDay) {
    T_OldStockInfoKeysWithNameID k{};
    k.abyKey[0] = static_cast<uint8_t>(wCode);
    k.abyKey[1] = static_cast<uint8_t>(wCode >> 8);
    k.abyKey[2] = static_cast<uint8_t>(wKind);
    k.abyKey[3] = static_cast<uint8_t>(wKind >> 8);
    k.byMonth = byMonth;
    k.byDay = byDay;
    return k;
}

// ---- one list -----------------------------------------------------------------

C_TickList::C_TickList() { vReset(); }

C_TickList::~C_TickList() {
    vReset();
    m_opNewTick.reset();
}

// Returns the list to showing nothing, with position -1 meaning no tick. The new watch is given
// the source registered at this moment, so register the source before creating lists.
void C_TickList::vReset() {
    Hold h(rListLock());
    m_tCommodity.vClear();
    m_tRelated.vClear();
    m_aCounters.fill(0);
    m_iTicksChanged = m_iNewTick = m_iCountersChanged = 0;
    m_iPosition = -1;
    m_vTicks.clear();
    m_opNewTick = std::make_unique<C_TickWatch>(pStockTickSource());
}

// The row must lie within 0 to count - 1 of its kind; a cleared or unknown commodity makes the
// callers stop early.
bool C_TickList::bShowsCommodity() const {
    return m_tCommodity.iRow >= 0 && m_tCommodity.iRow < rServices().iKindCount(m_tCommodity.iGetKind());
}

// Reads through the watch's attached entry, so it has to run after bAttachStock and before
// vReleaseEntry.
void C_TickList::vCopyTicks() {
    m_vTicks.clear();
    const int32_t n = m_opNewTick->iCountStock();
    m_vTicks.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) m_vTicks.push_back(m_opNewTick->pGetStockEntry(i));
}

bool C_TickList::bSetCommodity(const T_CommodityLocator& tCommodity) {
    Hold h(rListLock());
    if (!m_opNewTick) return false;
    const int32_t iRow = tCommodity.bIsDynamicKey() ? 0 : tCommodity.iRow;
    m_tRelated = tCommodity;
    // m_tRelated moves to the current row where that differs from the commodity's own, and the
    // tick key below takes its code from there.
    if (iRow != tCommodity.iCurrentRow) m_tRelated.vSetKindRow(tCommodity.iGetKind(), tCommodity.iCurrentRow);
    m_tCommodity = tCommodity;
    if (!bShowsCommodity()) return false;

    uint8_t byMonth = 0, byDay = 0;
    rServices().vToday(byMonth, byDay);
    const auto tKey = vMakeStockTickKey(m_tRelated.tKey.wCode(), static_cast<uint16_t>(m_tCommodity.iGetKind()),
                                        byMonth, byDay);
    // Cleared before attaching, so a failed attach or a watch that is not ready leaves an empty
    // list rather than the previous commodity's ticks.
    m_vTicks.clear();
    if (m_opNewTick->bAttachStock(tKey) && m_opNewTick->bIsReady()) vCopyTicks();
    m_opNewTick->vReleaseEntry();  // the list works on its copy

    // The newest tick with a price and, for a valid commodity, no flag bit.
    m_iPosition = -1;
    // Walks back from the newest. With prices 50, 51, 0 and volumes 3, -2, 1, a valid commodity
    // ends at position 0: the last tick has no price and the middle one has a negative volume. If
    // the commodity is not valid, position 1 is taken.
    for (int32_t i = static_cast<int32_t>(m_vTicks.size()) - 1; i >= 0; --i) {
        const T_ONETICK& t = m_vTicks[static_cast<size_t>(i)];
        if (t.lDeal <= 0) continue;
        if (!m_tCommodity.bIsValid() || t.lVolume >= 0) {
            m_iPosition = i;
            break;
        }
    }
    m_iTicksChanged = m_iPosition >= 0 ? 1 : 0;
    // Requested even when ticks were found, and without force.
    rServices().vReqTickBackFillByKey(m_tCommodity.tKey, false);
    return true;
}

// True means only that the poll ran, not that something changed. Changes are left in the three
// flags, which stay set until vClearChangeFlags or vReset, so a screen may poll several times
// before it looks at them.
bool C_TickList::bPoll() {
    Hold h(rListLock());
    if (!bShowsCommodity() || !rServices().bCountersExist()) return false;
    std::array<uint8_t, 30> aRow{};
    const bool bRow = rServices().bCounterRow(m_tCommodity, aRow);
    // Byte 16 is examined only once byte 14 has moved. The bytes are tested for difference, not
    // for growth.
    if (bRow && aRow[14] != m_aCounters[14]) {
        if (aRow[16] != m_aCounters[16]) m_iNewTick = 1;
        m_aCounters = aRow;
    }
    if (m_opNewTick) {
        uint8_t byMonth = 0, byDay = 0;
        rServices().vToday(byMonth, byDay);
        const auto tKey = vMakeStockTickKey(m_tCommodity.tKey.wCode(), static_cast<uint16_t>(m_tCommodity.iGetKind()),
                                            byMonth, byDay);
        const T_OldStockInfoKeysWithNameID tHeld = m_opNewTick->oGetKey();
        // The text includes month and day, so the first poll after midnight attaches to the new
        // day's key even though the commodity is the same.
        if (sTickKeyText(tKey) != sTickKeyText(tHeld)) {
            // Another commodity or another trading day.
            m_opNewTick->bAttachStock(tKey);
            if (m_opNewTick->bIsReady()) vCopyTicks();
            m_opNewTick->vReleaseEntry();
            m_iTicksChanged = 1;
        } else if (m_opNewTick->bChanged()) {
            m_opNewTick->bAttachStock(tKey);
            if (m_opNewTick->bIsReady()) vCopyTicks();
            m_opNewTick->vReleaseEntry();
            m_iTicksChanged = 1;
        }
    }
    if (bRow && aRow[10] != m_aCounters[10]) {
        m_aCounters = aRow;
        m_iCountersChanged = 1;
    }
    return true;
}

// A list that shows no commodity returns early, sending no command and keeping its state.
void C_TickList::vStop() {
    Hold h(rListLock());
    if (!bShowsCommodity()) return;
    m_tCommodity.tKey.vClear();
    m_tCommodity.iRow = N_ApKernel::iFindStockRow(0, 0);
    m_tCommodity.iCurrentRow = m_tCommodity.iGetRowInfo();
    m_tCommodity.cFlag = 0;
    // A LAN client sends no stop command.
    if (!rServices().bLanClient()) rServices().vSendNamedCommand("STOP_TICK");
    vReset();
}

// Not a plain getter: it also moves the position to the last tick, so five ticks give position 4
// and an empty list gives -1.
int32_t C_TickList::iLastCount() {
    Hold h(rListLock());
    if (!m_opNewTick) {
        iBugOut(0, "iLastCount()  m_opNewTick == NULL ");
        return 0;
    }
    const int32_t n = static_cast<int32_t>(m_vTicks.size());
    m_iPosition = n - 1;
    return n;
}

// An index outside the list yields an all-zero tick. The result is returned by value, so it stays
// usable after the lock is released.
T_ONETICK C_TickList::pGetTick(int32_t i) {
    Hold h(rListLock());
    m_tScratch = T_ONETICK{};
    if (i >= 0 && i < static_cast<int32_t>(m_vTicks.size())) m_tScratch = m_vTicks[static_cast<size_t>(i)];
    return m_tScratch;
}

void C_TickList::vMarkReload() {
    Hold h(rListLock());
    m_iTicksChanged = 1;
}

void C_TickList::vClearChangeFlags() {
    Hold h(rListLock());
    m_iTicksChanged = m_iNewTick = m_iCountersChanged = 0;
}

// ---- the lists of the screens ---------------------------------------------------

bool bCreateTickLists(int32_t iScreenCount) {
    vFreeTickLists();
    Hold h(rListLock());
    // One list more than the screens: four screens give indexes 0 to 4, and a count of zero or
    // less still gives one list.
    const int32_t n = (iScreenCount > 0 ? iScreenCount : 0) + 1;
    g_pTickLists.reset(new (std::nothrow) C_TickList[static_cast<size_t>(n)]);
    if (!g_pTickLists) return false;
    g_iTickLists = n;
    return true;
}

// Each list is stopped before the array goes, so that the stop command can still be sent. Pointers
// obtained from pTickListOf are invalid afterwards.
void vFreeTickLists() {
    Hold h(rListLock());
    for (int32_t i = 0; i < g_iTickLists; ++i) g_pTickLists[static_cast<size_t>(i)].vStop();
    g_pTickLists.reset();
    g_iTickLists = 0;
}

// The array keeps ownership. The lock covers only the lookup, so the pointer lasts until the lists
// are next created or freed.
C_TickList* pTickListOf(int32_t iScreen) {
    Hold h(rListLock());
    if (!g_pTickLists || iScreen < 0 || iScreen >= g_iTickLists) return nullptr;
    return &g_pTickLists[static_cast<size_t>(iScreen)];
}

// Only the source's own dumps carry content; the other lines are nesting marks, and a missing
// source is reported instead.
void vDumpTickManagers() {
    iBugOut(0, "WorkingTick----->");
    iBugOut(0, "TickUtil---->");
    iBugOut(0, "TickManager--->");
    if (I_TickWatchSource* p = pStockTickSource()) {
        p->vDumpCacheManager();
        p->vDumpFlagManager();
    } else {
        iBugOut(0, "TickManager == NULL");
    }
    iBugOut(0, "<---TickManager");
    iBugOut(0, "<----TickUtil");
    iBugOut(0, "<-----WorkingTick");
}

}  // namespace NTick::NKernel
