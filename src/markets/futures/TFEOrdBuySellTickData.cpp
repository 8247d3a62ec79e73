/*
 * Serves the order ticks of one contract for a chosen range, presenting one or two of the store's
 * per-day lists as a single run of indexes. vSetRange picks a reader and attaches it, which reads
 * the contract keys and dates; vReload then opens the lists, iCount and rTickAt read them, and
 * bRefresh tells the caller that a reload is due. Lists are closed through the manager that opened
 * them, so release comes before the keys are read again. The same-day reader starts its run at the
 * first tick inside a trading-hours window.
 */
#include "markets/futures/TFEOrdBuySellTickData.h"

#include "markets/futures/RouteIndexKernel.h"
#include "markets/futures/RouteIndexKernelEntity.h"
#include "markets/futures/RouteIndexTickData.h"
#include "markets/futures/RouteIndexCurStatusStructInfo.h"
#include "markets/futures/TFEKernelEntity.h"
#include "markets/stock/StockKernelATickData.h"

#include <cstring>
#include <string>

namespace N_ApKernel::N_Kernel {

namespace {


T_TFEOrdBuySellTickData::T_TickKey tListKey(const T_StockInfoKeys& k, int32_t iMonth, int32_t iDay) {
    // The store files the records under the 4-byte contract key and the date.
    T_TFEOrdBuySellTickData::T_TickKey t{};
    std::memcpy(t.abyKey, k.abyKey, 4);
    // A negative month or day becomes 0 before the cast; -1 would otherwise wrap to 255 and name
    // another list.
    t.byMonth = static_cast<uint8_t>(iMonth > 0 ? iMonth : 0);
    t.byDay = static_cast<uint8_t>(iDay > 0 ? iDay : 0);
    return t;
}

}  // namespace

// ---- the kinds -----------------------------------------------------------------

const T_TFEOrdBuySellTickData::T_Tick& T_TFEOrdBuySellTickData::C_TickDataBase::rZero() {
    static const T_Tick s_tZero{};
    return s_tZero;
}

void T_TFEOrdBuySellTickData::C_TickDataBase::vAttach(C_RouteIndexKernel* pKernel, const T_StockInfoKeys& tKey) {
    // Must come first: vReadKeys replaces m_pManager, and lists still open need the old one to
    // close.
    vRelease();
    m_pKernel = pKernel;
    m_tKey = tKey;
    vReadKeys(0);
    vAttached();
}

void T_TFEOrdBuySellTickData::C_TickDataBase::vReadKeys(int iReason) {
    m_pManager = nullptr;
    bool bEntity = false;
    m_tDays = tReadContractDays(m_pKernel, m_tKey, iReason, [&](C_RouteIndexKernelEntity& e) {
        m_pManager = e.pGetBuySellTickManager();
        bEntity = true;
    });
    // m_pManager is null from here until a later read reaches the entity.
    if (!bEntity) return;  // the lists keep their keys
    // With two lists, slot 0 is the day before and slot 1 today, so the run is in time order. With
    // one list only slot 0 counts, holding today or the day before as m_bToday says. A date with
    // month or day 0 leaves bKey false.
    const bool bTwo = m_iLists == 2;
    m_aLists[0].tKey = bTwo || !m_bToday ? tListKey(m_tDays.tBefore, m_tDays.iPrevMonth, m_tDays.iPrevDay) : tListKey(m_tDays.tToday, m_tDays.iMonth, m_tDays.iDay);
    m_aLists[0].bKey = bTwo || !m_bToday ? m_tDays.iPrevMonth > 0 && m_tDays.iPrevDay > 0 : m_tDays.iMonth > 0 && m_tDays.iDay > 0;
    m_aLists[1].tKey = tListKey(m_tDays.tToday, m_tDays.iMonth, m_tDays.iDay);
    m_aLists[1].bKey = bTwo && m_tDays.iMonth > 0 && m_tDays.iDay > 0;
}

int T_TFEOrdBuySellTickData::C_TickDataBase::iReloadReason() {
    // Answers 1 for a new date, 2 for a new mapping and 0 for neither. When both moved, the order
    // of the tests decides which reason vReadKeys receives.
    const T_ContractMoves t = tContractMoves(m_pKernel, m_tKey, m_tDays);
    // Today's list looks at the mapping first, the others at the date.
    if (m_iLists == 1 && m_bToday) return t.bMapping ? 2 : t.bDate ? 1 : 0;
    return t.bDate ? 1 : t.bMapping ? 2 : 0;
}

void T_TFEOrdBuySellTickData::C_TickDataBase::vReload() {
    vRelease();
    for (int i = 0; i < m_iLists; ++i) m_aLists[i].vOpen(m_pManager);
}

void T_TFEOrdBuySellTickData::C_TickDataBase::vRelease() {
    for (T_List& l : m_aLists) l.vClose(m_pManager);
}

int T_TFEOrdBuySellTickData::C_TickDataBase::iCount() {
    return m_aLists[0].iCount() + (m_iLists == 2 ? m_aLists[1].iCount() : 0);
}

// Indexes run on from the first list into the second: with 5 ticks in the first, index 7 is tick 2
// of the second. An index without a tick gets the shared zero tick, so the reference is valid
// either way.
const T_TFEOrdBuySellTickData::T_Tick& T_TFEOrdBuySellTickData::C_TickDataBase::rTickAt(int i) {
    const int n = m_aLists[0].iCount();
    const T_Tick* p = i < n ? m_aLists[0].pAt(i) : m_iLists == 2 ? m_aLists[1].pAt(i - n) : nullptr;
    return p ? *p : rZero();
}

bool T_TFEOrdBuySellTickData::C_TickDataBase::bRefresh() {
    if (const int iReason = iReloadReason()) {
        // The lists stay closed after this branch, under their new keys; vReload has to open them
        // before ticks can be read.
        vRelease();
        vReadKeys(iReason);
        return true;
    }
    // Kept in b so that the second list is asked as well; a plain "or" of the two calls would skip
    // it whenever the first had changed.
    const bool b = m_aLists[0].bChanged(m_pManager);
    return (m_iLists == 2 && m_aLists[1].bChanged(m_pManager)) || b;
}

// A clone attaches anew instead of copying list state: it reads the dates itself and starts with
// its lists closed.
T_TFEOrdBuySellTickData::C_TickDataBase* T_TFEOrdBuySellTickData::C_TickA::pClone() const {
    auto* p = new C_TickA;
    p->vAttach(m_pKernel, m_tKey);
    return p;
}
T_TFEOrdBuySellTickData::C_TickDataBase* T_TFEOrdBuySellTickData::C_TickB::pClone() const {
    auto* p = new C_TickB;
    p->vAttach(m_pKernel, m_tKey);
    return p;
}
T_TFEOrdBuySellTickData::C_TickDataBase* T_TFEOrdBuySellTickData::C_TickC::pClone() const {
    auto* p = new C_TickC;
    p->vAttach(m_pKernel, m_tKey);
    return p;
}
T_TFEOrdBuySellTickData::C_TickDataBase* T_TFEOrdBuySellTickData::C_TickD::pClone() const {
    auto* p = new C_TickD(m_pView, m_pEntity);
    p->vAttach(m_pKernel, m_tKey);
    return p;
}

// ---- 同日TICK ----------------------------------------------------------------------

void T_TFEOrdBuySellTickData::C_TickD::vAttached() {
    // Called for its effect on m_wClear: clears made before attaching are marked as seen, so the
    // first bRefresh does not report them.
    if (m_pEntity) m_pEntity->bClearCountChanged(m_wClear);
    vComputeWindow(0);
}

T_StockInfoKeys T_TFEOrdBuySellTickData::C_TickD::tHoursKey() const {
    // The near pseudo key of today's contract (a month-0 key itself).
    if (m_tDays.tToday.abyKey[0] == 0) return m_tDays.tToday;
    T_StockInfoKeys k{};
    std::memcpy(k.abyKey, m_tDays.tToday.abyKey, 4);
    k.abyKey[0] = kNearPseudoMonth;
    return k;
}

// Copies just the key, giving a search its own list to open and close without touching the two
// slots the reader serves from.
T_TFEOrdBuySellTickData::T_List T_TFEOrdBuySellTickData::C_TickD::tListOf(bool bToday) const {
    T_List l;
    l.tKey = m_aLists[bToday ? 1 : 0].tKey;
    l.bKey = m_aLists[bToday ? 1 : 0].bKey;
    return l;
}

// A reason above 0 re-reads keys and dates first; 0 keeps them and only renews the hours, the
// window and the start. The lists are closed on return.
void T_TFEOrdBuySellTickData::C_TickD::vComputeWindow(int iReason) {
    if (iReason > 0) {
        vRelease();
        vReadKeys(iReason);
    }
    const T_StockInfoKeys tHours = tHoursKey();
    m_vHours = T_TFETickData::vReadHours(m_pView, tHours);
    m_iPeriods = m_vHours.empty() ? 0 : m_vHours.front().iCount;
    if (m_iPeriods != 0) {
        T_TFETickData::bMarkedPeriodsWindow(
            m_vHours, [&] { return T_TFETickData::iReadInt(m_pView, tHours, "最後成交時間"); }, m_iWindowStart,
            m_iWindowEnd);
    } else {
        // The calendar day of the last trade.
        const int32_t v = T_TFETickData::iReadInt(m_pView, tHours, "最後成交時間");
        m_iLastSeen = v;
        // Integer division drops the time of day: 100000 gives d = 86400 and a window of 57600 to
        // 143999, exactly 86400 seconds with both ends included. A value of 0 gives -28800 to
        // 57599, so a first real trade time falls outside and makes bRefresh compute the window
        // again.
        const int32_t d = v / 86400 * 86400;
        m_iWindowStart = d - 28800;
        m_iWindowEnd = d + 57599;
    }
    vFindStart();
    // The readers' change marks from here on.
    vRelease();
    m_aLists[1].vOpen(m_pManager);
    m_aLists[0].vOpen(m_pManager);
    // The baseline bBeforeChanged compares with to notice that the earlier list has grown.
    m_iBeforeCount = m_aLists[0].iCount();
    vRelease();
}

// Searches today's list, then the earlier one, whose hit replaces today's because its ticks come
// first. m_bSettled means that the earlier list need not be watched for a better start.
void T_TFEOrdBuySellTickData::C_TickD::vFindStart() {
    m_bSettled = false;
    m_iStart = -1;
    m_bStartInBefore = false;
    // The first tick in the window; an earlier tick outside it (a gap in
    // between forgets it) means the list's start is known.
    auto iScan = [this](const T_List& l, bool& bOutside) {
        bOutside = false;
        for (int i = 0; i < l.iCount(); ++i) {
            const int32_t t = l.pAt(i)->lTime;
            if (t == 0) {
                bOutside = false;
                continue;
            }
            // The tick time is shifted before the test: with the window 57600 to 143999, a tick at
            // 150000 is tested as 103200 and accepted. For times outside, 0, inside, the result is
            // index 2 with bOutside false, since the gap might turn out to be the real start.
            if (t - 46800 >= m_iWindowStart && t - 46800 <= m_iWindowEnd) return i;
            bOutside = true;
        }
        return -1;
    };
    bool bOutside = false;
    T_List l = tListOf(true);
    l.vOpen(m_pManager);
    const int iToday = iScan(l, bOutside);
    if (iToday >= 0) {
        m_iStart = iToday;
        if (bOutside) m_bSettled = true;
    }
    l.vClose(m_pManager);
    T_List b = tListOf(false);
    b.vOpen(m_pManager);
    const int iBefore = iScan(b, bOutside);
    m_bGapAtSearch = false;
    // Looks through the whole earlier list, past the start found too, and stops at the first gap.
    for (int i = 0; i < b.iCount() && !m_bGapAtSearch; ++i) m_bGapAtSearch = b.pAt(i)->lTime == 0;
    if (iBefore >= 0) {
        m_iStart = iBefore;
        m_bStartInBefore = true;
        // A start at index 0 has nothing before it that could replace it.
        if (bOutside || iBefore == 0) m_bSettled = true;
    }
    if (b.iCount() == 0) m_bSettled = true;
    b.vClose(m_pManager);
}

bool T_TFEOrdBuySellTickData::C_TickD::bBeforeChanged() {
    if (m_bSettled) return false;
    T_List l = tListOf(false);
    l.vOpen(m_pManager);
    // A search that saw a gap is repeated once more after the gap filled:
    // the filled tick may be the start.
    bool b = m_bGapAtSearch;
    if (l.iCount() != m_iBeforeCount) {
        m_iBeforeCount = l.iCount();
        b = true;
    }
    // While a gap remains this stays true, so each vReload searches again until the gap is filled
    // and one more search has run.
    for (int i = 0; i < l.iCount() && !b; ++i) b = l.pAt(i)->lTime == 0;
    l.vClose(m_pManager);
    return b;
}

void T_TFEOrdBuySellTickData::C_TickD::vReload() {
    vRelease();
    // No start yet (asked for before the contract's first tick of the
    // day): look again.
    if (bBeforeChanged() || m_iStart < 0) vFindStart();
    // When the run starts in today's list, slot 0 stays closed and iCount and rTickAt leave it
    // out.
    if (m_bStartInBefore) m_aLists[0].vOpen(m_pManager);
    m_aLists[1].vOpen(m_pManager);
}

int T_TFEOrdBuySellTickData::C_TickD::iCount() {
    if (m_iStart < 0) return 0;
    // With 100 earlier ticks, a start at 90 and 20 ticks today, the count is 30; rTickAt(15) then
    // has k = 105 and reads today's tick 5.
    const int n = m_bStartInBefore ? m_aLists[0].iCount() + m_aLists[1].iCount() - m_iStart
                                   : m_aLists[1].iCount() - m_iStart;
    return n > 0 ? n : 0;
}

const T_TFEOrdBuySellTickData::T_Tick& T_TFEOrdBuySellTickData::C_TickD::rTickAt(int i) {
    if (m_iStart < 0 || i < 0 || i >= iCount()) return rZero();
    const int k = m_iStart + i;
    const T_Tick* p = nullptr;
    if (!m_bStartInBefore) p = m_aLists[1].pAt(k);
    else if (k < m_aLists[0].iCount()) p = m_aLists[0].pAt(k);
    else p = m_aLists[1].pAt(k - m_aLists[0].iCount());
    return p ? *p : rZero();
}

// The checks run from the widest change to the narrowest and the first hit returns, so one call
// handles one cause. Each hit before the last step has already renewed the start or the window,
// leaving vReload to open the lists.
bool T_TFEOrdBuySellTickData::C_TickD::bRefresh() {
    // a. A manual clear of the store.
    if (m_pEntity && m_pEntity->bClearCountChanged(m_wClear)) {
        vFindStart();
        return true;
    }
    const int iReason = iReloadReason();
    // b. A new trade date.
    if (iReason == 1) {
        vComputeWindow(1);
        return true;
    }
    // c. A stale window: new period lists, or a last trade outside the
    // calendar day.
    bool bStale = false;
    if (m_iPeriods == 1 || m_iPeriods == 2) {
        bStale = T_TFETickData::vReadHours(m_pView, tHoursKey()) != m_vHours;
    } else if (m_iPeriods == 0) {
        const int32_t v = T_TFETickData::iReadInt(m_pView, tHoursKey(), "最後成交時間");
        if (v != m_iLastSeen) {
            // Noted even when the new time is inside the window, so the range test runs once for
            // each new value.
            m_iLastSeen = v;
            bStale = v < m_iWindowStart || v > m_iWindowEnd;
        }
    }
    if (bStale) {
        vComputeWindow(0);
        return true;
    }
    // d. A new mapping of the pseudo key.
    if (iReason == 2) {
        vComputeWindow(2);
        return true;
    }
    // e. The lists themselves.
    if (m_iStart < 0 || !m_bStartInBefore) return m_aLists[1].bChanged(m_pManager);
    const bool b = m_aLists[0].bChanged(m_pManager);
    return m_aLists[1].bChanged(m_pManager) || b;
}

// ---- the tick data -------------------------------------------------------------

T_TFEOrdBuySellTickData::T_TFEOrdBuySellTickData(C_RouteIndexKernel* pKernel, const T_StockInfoKeys& tKey,
                                                 N_ApKernel::C_Kernel* pView, C_TFEKernelEntity* pEntity)
    : T_TickData(kszOrderBuySellTicks, kszRangeToday),
      m_pKernel(pKernel),
      m_tKey(tKey),
      m_pLayoutView(pView),
      m_pEntity(pEntity),
      m_pView(std::make_unique<C_TickA>()) {
    m_pView->vAttach(m_pKernel, m_tKey);
}

T_TFEOrdBuySellTickData::T_TFEOrdBuySellTickData(const T_TFEOrdBuySellTickData& o)
    : T_TickData(o),
      m_pKernel(o.m_pKernel),
      m_tKey(o.m_tKey),
      m_pLayoutView(o.m_pLayoutView),
      m_pEntity(o.m_pEntity),
      m_pView(o.m_pView->pClone()) {}

bool T_TFEOrdBuySellTickData::bHasSameDaySessions() const {
    for (const T_TFETickData::T_HoursRow& r : T_TFETickData::vReadHours(m_pLayoutView, m_tKey))
        if (r.iSameDay == 1) return true;
    return false;
}

void T_TFEOrdBuySellTickData::vSetRange(const char* pszRange) {
    std::string s = pszRange ? pszRange : "";
    // Falls back before the base class is told, so m_sRange names the range really served;
    // vMakeBackFillRequest and vDescribe read it.
    if (s == kszRangeSameDay && !bHasSameDaySessions()) s = kszRangeToday;
    T_TickData::vSetRange(s.c_str());
    m_pView.reset();
    if (s == kszRangePrevious) m_pView = std::make_unique<C_TickB>();
    else if (s == kszRangeTwoDays) m_pView = std::make_unique<C_TickC>();
    else if (s == kszRangeSameDay) m_pView = std::make_unique<C_TickD>(m_pLayoutView, m_pEntity);
    else m_pView = std::make_unique<C_TickA>();
    m_pView->vAttach(m_pKernel, m_tKey);
}

void T_TFEOrdBuySellTickData::vMakeBackFillRequest(const char* pszRange, C_DataSetTable& tTable) {
    int32_t iFirst, iLast;
    if (!m_pView || !bSplitBackFillRange(pszRange, iFirst, iLast)) return;
    // Only the previous-day range asks for the earlier contract and date; the two-day and same-day
    // ranges ask for today's.
    const bool bBefore = m_sRange == kszRangePrevious;
    const T_StockInfoKeys& k = bBefore ? m_pView->rBefore() : m_pView->rToday();
    // Month and day in one number: 18 September gives 918.
    const int32_t iDate = m_pView->iMonth(bBefore) * 100 + m_pView->iDay(bBefore);
    // The bytes not listed start as 0, and 5 to 9 stay so. The three integers fill bytes 10 to 21
    // in the machine's own byte order, so kRequestSize must be at least 22.
    uint8_t ab[kRequestSize] = {0x5D, k.abyKey[0], k.abyKey[1], k.abyKey[2], k.abyKey[3]};
    std::memcpy(ab + 10, &iFirst, 4);
    std::memcpy(ab + 14, &iLast, 4);
    std::memcpy(ab + 18, &iDate, 4);
    vWriteBackFillRequest(tTable, ab, kRequestSize);
}

void T_TFEOrdBuySellTickData::vDescribe(C_DataSet& tDataSet) {
    if (!m_pKernel || !m_pView) return;
    vDescribeTickSeries(tDataSet, m_tKey, m_sTickKind, m_sRange);
}

}  // namespace N_ApKernel::N_Kernel
