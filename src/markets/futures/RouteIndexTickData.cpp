/*
 * Serves the futures ticks of one key by opening tick lists in the kernel's tick manager.
 * Attaching resolves the key to today's and the previous day's contract and records their trade
 * dates and the mapping counter. A reload opens the lists under those keys, and a refresh compares
 * the recorded state with the live row before it looks at the lists' change bytes. When a refresh
 * has let go of the lists they read as empty until the next reload. The range string picks which
 * kind object does this work, and a same-day range first needs the commodity's trading hours.
 */
#include "markets/futures/RouteIndexTickData.h"

#include "decode/FutOpenCloseTable.h"
#include "kernel/FutureRow.h"
#include "decode/SecondsCount.h"
#include "kernel/MisQuoteRecord.h"
#include "markets/futures/RouteIndexKernel.h"
#include "markets/futures/RouteIndexKernelEntity.h"

#include <cstring>
#include <mutex>
#include <string>

namespace N_ApKernel::N_Kernel {

namespace {

using Hold = std::lock_guard<std::recursive_mutex>;
constexpr int32_t kTimeBase = 46800;

bool bPseudoKey(const T_StockInfoKeys& k) { return k.abyKey[0] == kNearPseudoMonth || k.abyKey[0] == kFarPseudoMonth; }

// The row's 4-byte values start at byte 10. They are copied out because that offset need not be
// aligned for an int32_t. A null row gives 0.
int32_t iLastTradeTimeOf(const uint8_t* r) {
    int32_t i = 0;
    if (r) std::memcpy(&i, r + 10 + 4 * MF_LAST_TIME, 4);
    return i;
}

}  // namespace

// A plain key stands for itself on both days. For a pseudo key a failed mapping leaves the pseudo
// key in place. Without a row the dates stay -1, which later keeps the lists from being opened.
// fnUnderLock runs only when there is an entity, so a caller must set its own default first.
T_ContractDays tReadContractDays(C_RouteIndexKernel* pKernel, const T_StockInfoKeys& tKey, int iReason,
                                 const std::function<void(C_RouteIndexKernelEntity&)>& fnUnderLock) {
    T_ContractDays t;
    t.tToday = t.tBefore = tKey;
    if (!pKernel) return t;
    Hold h(pKernel->rLock());
    C_RouteIndexKernelEntity* e = pKernel->pGetEntity();
    if (!e) return t;
    if (bPseudoKey(tKey)) {
        T_StockInfoKeys k;
        if (e->bMapNearFarKey(tKey, false, k)) t.tToday = k;
        if (iReason == 1) t.tBefore = t.tToday;
        else if (e->bMapNearFarKey(tKey, true, k)) t.tBefore = k;
    }
    // Taken under the same lock as the mapping itself, so tContractMoves can compare against
    // exactly the state these keys came from.
    t.iMapCounter = e->rMapping().iChangeCounter();
    if (const uint8_t* r = e->pGetCurStatus(t.tToday)) {
        t.iMonth = N_FutureRow::byTradeMonth(r);
        t.iDay = N_FutureRow::byTradeDay(r);
        t.iPrevMonth = N_FutureRow::byPrevMonth(r);
        t.iPrevDay = N_FutureRow::byPrevDay(r);
    }
    fnUnderLock(*e);
    return t;
}

// Looks at the contract already resolved in t.tToday and does not map the key again. A missing row
// counts as -1, equal to the unread default, so a contract without a row reports no date change
// until its row appears.
T_ContractMoves tContractMoves(C_RouteIndexKernel* pKernel, const T_StockInfoKeys& tKey, const T_ContractDays& t) {
    T_ContractMoves m;
    if (!pKernel) return m;
    Hold h(pKernel->rLock());
    C_RouteIndexKernelEntity* e = pKernel->pGetEntity();
    if (!e) return m;
    const uint8_t* r = e->pGetCurStatus(t.tToday);
    m.bDate = (r ? N_FutureRow::byTradeMonth(r) : -1) != t.iMonth || (r ? N_FutureRow::byTradeDay(r) : -1) != t.iDay;
    m.bMapping = bPseudoKey(tKey) && e->rMapping().iChangeCounter() != t.iMapCounter;
    return m;
}

// ---- the view base -------------------------------------------------------------

const T_RouteIndexTickData::T_Tick& C_RouteIndexTickView::rZero() {
    static const T_Tick s_tZero{};
    return s_tZero;
}

void C_RouteIndexTickView::vAttach(C_RouteIndexKernel* pKernel, const T_StockInfoKeys& tKey) {
    m_pKernel = pKernel;
    m_tKey = tKey;
    vReadKeys(0);
}

// The manager is cleared first because the callback is skipped without a kernel or entity. A null
// manager then keeps vOpenList from opening anything.
void C_RouteIndexTickView::vReadKeys(int iReason) {
    m_pManager = nullptr;
    m_tDays = tReadContractDays(m_pKernel, m_tKey, iReason,
                                [&](C_RouteIndexKernelEntity& e) { m_pManager = e.pGetTickManager(); });
}

// A new trade date wins when both moved, so the days are then read with reason 1 and the previous
// list follows today's contract.
int C_RouteIndexTickView::iReloadReason() {
    const T_ContractMoves t = tContractMoves(m_pKernel, m_tKey, m_tDays);
    return t.bDate ? 1 : t.bMapping ? 2 : 0;
}

// Unread dates are -1 and go into the key as 0. vOpenList marks such a list as having no key, so
// it is not opened under that key.
T_RouteIndexTickData::T_TickKey C_RouteIndexTickView::tListKey(bool bToday) const {
    const int32_t iMonth = bToday ? m_tDays.iMonth : m_tDays.iPrevMonth, iDay = bToday ? m_tDays.iDay : m_tDays.iPrevDay;
    return C_RouteIndexKernelEntity::tTickKey((bToday ? m_tDays.tToday : m_tDays.tBefore).abyKey,
                                              static_cast<uint8_t>(iMonth > 0 ? iMonth : 0),
                                              static_cast<uint8_t>(iDay > 0 ? iDay : 0));
}

bool C_RouteIndexTickView::bListsChanged(T_List& rA, T_List* pB) {
    if (const int iReason = iReloadReason()) {
        // The lists must be given back before vReadKeys, which replaces the manager they were
        // acquired from.
        vRelease();
        vReadKeys(iReason);
        return true;
    }
    // Both lists are asked even when one has changed. Skipping one would leave its change byte
    // unseen and report the same ticks again on the next call.
    const bool bA = rA.bChanged(m_pManager);
    return (pB && pB->bChanged(m_pManager)) || bA;
}

void C_RouteIndexTickView::vOpenList(T_List& l, bool bToday) {
    l.tKey = tListKey(bToday);
    l.bKey = bToday ? m_tDays.iMonth > 0 && m_tDays.iDay > 0 : m_tDays.iPrevMonth > 0 && m_tDays.iPrevDay > 0;
    l.vOpen(m_pManager);
}

// ---- D -------------------------------------------------------------------------

T_RouteIndexTickData::C_TickDataBase* T_RouteIndexTickData::C_TickDataD::pClone() const {
    // The clone reads the days afresh and holds no lists. Its forced flag starts set, so its first
    // reload works out its own window.
    auto* p = new C_TickDataD;
    p->vAttach(m_pKernel, m_tKey);
    return p;
}

int32_t T_RouteIndexTickData::C_TickDataD::iLastTradeTime() {
    if (!m_pKernel) return 0;
    Hold h(m_pKernel->rLock());
    C_RouteIndexKernelEntity* e = m_pKernel->pGetEntity();
    return e ? iLastTradeTimeOf(e->pGetCurStatus(m_tDays.tToday)) : 0;
}

// A forced reload sets a new window from the last trade. For example, a last trade at 01:30 gives
// that date's midnight as the start and 86399 seconds later as the end. Otherwise the start is
// searched again only while m_bPartial is clear, and then only if the previous day's list changed
// its size or holds a tick with time 0.
void T_RouteIndexTickData::C_TickDataD::vReload() {
    vOpenBoth();
    if (m_bForced) {
        // The calendar day of the last trade, 00:00:00 to 23:59:59.
        T_PacketDate d{};
        T_PacketTime t{};
        vSecondsToDateTime(iLastTradeTime(), d, t);
        m_iWindowStart = static_cast<int32_t>(lDateTimeToSeconds(d, T_PacketTime{}));
        m_iWindowEnd = m_iWindowStart + 86399;
        m_bForced = false;
        vFindStart();
    } else if (!m_bPartial) {
        bool bZero = false;
        for (int i = 0; i < m_oBefore.iCount() && !bZero; ++i) bZero = m_oBefore.pAt(i)->lTime == 0;
        if (m_oBefore.iCount() != m_iBeforeCount || bZero) vFindStart();
    }
}

// The previous day's list is tried first because it is read first. If its ticks are outside,
// outside, inside, the start is index 2 of that list, and today's list follows whole.
void T_RouteIndexTickData::C_TickDataD::vFindStart() {
    m_iBeforeCount = m_oBefore.iCount();
    m_iStart = -1;
    m_bStartInBefore = false;
    m_bPartial = false;
    // The first tick of the window in a list; whether a non-zero tick
    // outside the window came before it.
    auto iFirst = [this](const T_List& l, bool& bAfterOutside) {
        bAfterOutside = false;
        for (int i = 0; i < l.iCount(); ++i) {
            const int32_t t = l.pAt(i)->lTime;
            // A tick with time 0 neither starts the window nor counts as lying outside it.
            if (t == 0) continue;
            if (t >= m_iWindowStart && t <= m_iWindowEnd) return i;
            bAfterOutside = true;
        }
        return -1;
    };
    bool bTodayOutside = false, bBeforeOutside = false;
    const int iToday = iFirst(m_oToday, bTodayOutside);
    const int iBefore = iFirst(m_oBefore, bBeforeOutside);
    if (iBefore >= 0) {
        m_iStart = iBefore;
        m_bStartInBefore = true;
        m_bPartial = bBeforeOutside || iBefore == 0;
    } else if (iToday >= 0) {
        m_iStart = iToday;
        m_bPartial = bTodayOutside || m_oBefore.iCount() == 0;
    }
}

// The checks run in order: trade date, then the window, then the mapping. Each of them forces the
// next reload to build a new window. The initial window of 0 to -1 contains no time, so a refresh
// before the first reload returns true.
bool T_RouteIndexTickData::C_TickDataD::bRefresh() {
    const int iReason = iReloadReason();
    if (iReason == 1) {
        vRelease();
        vReadKeys(1);
        m_bForced = true;
        return true;
    }
    const int32_t iLast = iLastTradeTime();
    if (iLast < m_iWindowStart || iLast > m_iWindowEnd) {
        m_bForced = true;
        return true;
    }
    if (iReason == 2) {
        vRelease();
        vReadKeys(2);
        m_bForced = true;
        return true;
    }
    // Unless the start lies in the previous day's list, none of that list's ticks are served, so
    // only today's list is watched.
    if (m_iStart < 0 || !m_bStartInBefore) return m_oToday.bChanged(m_pManager);
    const bool b = m_oBefore.bChanged(m_pManager);
    return m_oToday.bChanged(m_pManager) || b;
}

// ---- the data object -------------------------------------------------------------

T_RouteIndexTickData::T_RouteIndexTickData(C_RouteIndexKernel* pKernel, const T_StockInfoKeys& tKey)
    : C_KindTickData("", kszRangeToday), m_pKernel(pKernel), m_tKey(tKey) {
    m_pKind = std::make_unique<C_TickDataA>();
    m_pKind->vAttach(m_pKernel, m_tKey);
}

// The base copy clones the kind object, so the copy keeps the range but opens its own lists when
// it is locked.
T_RouteIndexTickData::T_RouteIndexTickData(const T_RouteIndexTickData& o)
    : C_KindTickData(o), m_pKernel(o.m_pKernel), m_tKey(o.m_tKey) {}

// Byte 4 holds the number of periods in its low three bits. Each period then takes four bytes, the
// open and the close as little-endian minutes. Periods that do not fit in iLength are ignored.
bool bTradesPastMidnight(const uint8_t* a, int32_t iLength) {
    if (!a || iLength < 5) return false;
    int32_t iPrevClose = -1;
    for (int i = 0; i < (a[4] & 7) && 5 + 4 * i + 4 <= iLength; ++i) {
        const uint8_t* e = a + 5 + 4 * i;
        const int32_t iOpen = (e[0] | e[1] << 8) * 60;
        int32_t iClose = (e[2] | e[3] << 8) * 60;
        if (iClose < iOpen) iClose += 86400;
        // A period from 900 to 300 minutes closes at 18000 + 86400 = 104400 seconds and counts as
        // past midnight. One that closes exactly at midnight gives 86400 and does not by itself.
        if (iClose > 86400 || (iPrevClose >= 0 && iOpen < iPrevClose)) return true;
        iPrevClose = iClose;
    }
    return false;
}

// Replacing the kind object destroys the old one, which releases its lists, so the data must be
// locked again before ticks can be read. A null or unknown range gives today's list.
void T_RouteIndexTickData::vSetRange(const char* pszRange) {
    T_TickData::vSetRange(pszRange);
    const std::string s = pszRange ? pszRange : "";
    if (s == kszRangePrevious) {
        m_pKind = std::make_unique<C_TickDataB>();
    } else if (s == kszRangeTwoDays) {
        m_pKind = std::make_unique<C_TickDataC>();
    } else if (s == kszRangeSameDay) {
        bool bNight = false;
        if (m_pKernel) {
            Hold h(m_pKernel->rLock());
            L_FutOpenCloseTable* t = m_pKernel->pGetEntity() ? m_pKernel->pGetEntity()->pOpenCloseTable() : nullptr;
            uint8_t a[kOpenCloseRecordMax];
            uint32_t dwKey;
            std::memcpy(&dwKey, m_tKey.abyKey, 4);
            // Without a kernel, entity, table or record the length is 0, and the same-day range
            // falls back to today's list.
            const int32_t n = t ? t->iFind(dwKey, a) : 0;
            bNight = bTradesPastMidnight(a, n);
        }
        if (bNight) m_pKind = std::make_unique<C_TickDataD>();
        else m_pKind = std::make_unique<C_TickDataA>();
    } else {
        m_pKind = std::make_unique<C_TickDataA>();
    }
    m_pKind->vAttach(m_pKernel, m_tKey);
}

// ---- the tick table ----------------------------------------------------------------

namespace {

// Adapts a tick watch to the list interface the tick readers use. Keys cross over as raw bytes,
// which is why the two key types must have the same size.
class C_Watch : public I_TickListStore {
public:
    explicit C_Watch(NTick::NKernel::I_TickWatchSource* p) : m_oWatch(p) {}
    bool bAttach(const T_TickListKey& tKey) override {
        static_assert(sizeof(T_TickListKey) == sizeof(NTick::NKernel::T_OldStockInfoKeysWithNameID));
        NTick::NKernel::T_OldStockInfoKeysWithNameID k;
        std::memcpy(&k, &tKey, sizeof k);
        return m_oWatch.bAttach(k);
    }
    void vDetach() override { m_oWatch.vReleaseEntry(); }
    int iCount() override { return m_oWatch.iCount(); }
    const uint8_t* pEntryAt(int i) override {
        // The entry is kept in one member, so the returned pointer shows the tick of the latest
        // call only.
        m_tTick = m_oWatch.pGetEntry(i);
        return reinterpret_cast<const uint8_t*>(&m_tTick);
    }
    bool bChanged() override { return m_oWatch.bChanged(); }

private:
    NTick::NKernel::C_TickWatch m_oWatch;
    NTick::NKernel::T_ComboTick m_tTick{};
};

}  // namespace

// The watch is given the address of this table's source, so the table must outlive it.
std::unique_ptr<I_TickListStore> C_RouteIndexTickTable::pNewWatch() { return std::make_unique<C_Watch>(&m_oSource); }

// ---- the tick layout -------------------------------------------------------------

C_RouteIndexTickStructInfo::C_RouteIndexTickStructInfo() {
    // Only item 0 uses the time function; the prices have an offset of 0. A row out of range reads
    // as a zero tick, so its time comes out as -46800, and bHasTickAt tells whether a tick is
    // there.
    for (int i = 0; i < 5; ++i)
        iAddItem(std::make_unique<T_ComboTickItem<T_RouteIndexTickData>>(
            i, [](int32_t t) { return t - kTimeBase; }, 0));
}

}  // namespace N_ApKernel::N_Kernel
