#include "markets/futures/TFETickData.h"

#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "kernel/CurStatusStructInfo.h"
#include "kernel/CurStatusStructItem.h"
#include "kernel/Data.h"
#include "markets/futures/TFECurStatusStructInfo.h"
#include "markets/futures/TFEKernel.h"
#include "markets/futures/TFEKernelEntity.h"

#include "decode/SecondsCount.h"
#include "foundation/BugOut.h"
#include "kernel/TickStructInfo.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace N_ApKernel::N_Kernel {

namespace {

constexpr int32_t kTfeTickTimeShift = 46800;
constexpr int32_t kDay = 86400;
// Period lists give times of day (seconds past midnight, past 86400 after
// midnight); anything from two days on is taken as a seconds count.
constexpr int32_t kTimeOfDayLimit = 2 * kDay;

// A window value (a seconds count less 46800) as a local date-time text:
// weekday, month, day, time of day, year and the line end.
std::string sDateTimeText(int32_t v) {
    static const char* const kDays[] = {"Thu", "Fri", "Sat", "Sun", "Mon", "Tue", "Wed"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const int64_t lCount = static_cast<int64_t>(v) + kTfeTickTimeShift;
    T_PacketDate d{};
    T_PacketTime t{};
    vSecondsToDateTime(lCount, d, t);
    const int64_t lDays = (lCount - kSecondsCountBase) / kDay;
    const int iWeekDay = static_cast<int>(((lDays % 7) + 7) % 7);  // 1970-01-01 was a Thursday
    char a[64];
    std::snprintf(a, sizeof a, "%s %s %2d %02d:%02d:%02d %d\n", kDays[iWeekDay],
                  kMonths[d.byMonth >= 1 && d.byMonth <= 12 ? d.byMonth - 1 : 0], d.byDay, t.byHour, t.byMinute,
                  t.bySecond, d.iYear);
    return a;
}

// The day base of a last trade time v (as 最後成交時間 answers it) in the
// ticks' "time − 46800" scale.
int32_t iDayBase(int32_t v) { return v / kDay * kDay - 28800; }

int32_t iLayoutInt(N_ApKernel::C_Kernel* pView, const T_StockInfoKeys& tKey, const char* pszItem) {
    N_ApKernel::C_CurStatusStructInfo* pInfo = pView ? pView->pGetCurStatusStructInfo() : nullptr;
    N_ApKernel::T_CurStatusStructItem* pItem = pInfo ? pInfo->pGetItemByName(pszItem) : nullptr;
    if (!pItem) return 0;
    std::unique_ptr<N_ApKernel::T_Data> p(pView->pNewCurStatusData(tKey));
    if (!p) return 0;
    N_ApKernel::C_RecordHold hold(p.get());
    return pItem->iGetInt32(p.get());
}

}  // namespace

std::vector<T_TFETickData::T_HoursRow> T_TFETickData::vReadHours(N_ApKernel::C_Kernel* pView,
                                                                  const T_StockInfoKeys& tKey) {
    std::vector<T_HoursRow> v;
    N_ApKernel::C_CurStatusStructInfo* pInfo = pView ? pView->pGetCurStatusStructInfo() : nullptr;
    N_ApKernel::T_CurStatusStructItem* pItem = pInfo ? pInfo->pGetItemByName("開收盤時間") : nullptr;
    if (!pItem) return v;
    std::unique_ptr<N_ApKernel::T_Data> p(pView->pNewCurStatusData(tKey));
    if (!p) return v;
    C_DataSetTable t;
    {
        N_ApKernel::C_RecordHold hold(p.get());
        pItem->vGetTable(p.get(), t);
    }
    for (C_DataSetRow row = t.tBegin(); row.bIsValid(); ++row)
        v.push_back({row.tGetCell(kHoursDay).lGetInt32(), row.tGetCell(kHoursCount).lGetInt32(),
                     row.tGetCell(kHoursSameDay).lGetInt32(), row.tGetCell(kHoursOpen).lGetInt32(),
                     row.tGetCell(kHoursClose).lGetInt32()});
    return v;
}

// ---- 同日TICK ----------------------------------------------------------------------

void T_TFETickData::C_TickDataD::vAttachView(const T_StockInfoKeys& tKey) {
    vAttach(m_pEntity ? m_pEntity->pStore() : nullptr, tKey);
    if (m_pEntity) m_pEntity->bClearCountChanged(m_wClear);
    vComputeWindow(0);
}

T_TFETickData::C_TickDataBase* T_TFETickData::C_TickDataD::pClone() const {
    auto* p = new C_TickDataD(m_pView, m_pEntity, m_tRules);
    p->vAttachView(m_tKey);
    return p;
}

T_StockInfoKeys T_TFETickData::C_TickDataD::tHoursKey() const {
    if (m_tDays.tToday.abyKey[0] == 0) return m_tDays.tToday;
    T_StockInfoKeys k{};
    std::memcpy(k.abyKey, m_tDays.tToday.abyKey, 4);
    if (!m_tRules.bSessionMarks) k.abyKey[0] = kNearPseudoMonth;
    return k;
}

int32_t T_TFETickData::C_TickDataD::iLastTradeTime() { return iLayoutInt(m_pView, tHoursKey(), "最後成交時間"); }

int32_t T_TFETickData::iReadInt(N_ApKernel::C_Kernel* pView, const T_StockInfoKeys& tKey, const char* pszItem) {
    return iLayoutInt(pView, tKey, pszItem);
}

bool T_TFETickData::bMarkedPeriodsWindow(const std::vector<T_HoursRow>& v, const std::function<int32_t()>& fnLastTrade,
                                         int32_t& iWindowStart, int32_t& iWindowEnd) {
    // The same-day periods: the first one's open to the last one's close.
    bool bAny = false;
    int32_t iStart = iWindowStart, iEnd = iWindowEnd;
    for (const T_HoursRow& r : v) {
        if (r.iSameDay != 1) continue;
        if (!bAny) iStart = r.iOpen;
        iEnd = r.iClose;
        bAny = true;
    }
    if (!bAny) return false;
    if (iStart < kTimeOfDayLimit && iEnd < kTimeOfDayLimit && v.front().iDay != 0) {
        // Times of day: a first period that opens after the last one
        // closes is the previous evening's; the day is the table's
        // 交易日, or the next one when the last trade came after its
        // close (an evening or a night trade opens the next day).
        int32_t iBase = v.front().iDay - 28800;
        if (iStart > iEnd) iStart -= kDay;
        if (fnLastTrade() > iEnd + iBase) iBase += kDay;
        iStart += iBase;
        iEnd += iBase;
    }
    iWindowStart = iStart;
    iWindowEnd = iEnd;
    return true;
}

void T_TFETickData::C_TickDataD::vComputeWindow(int iReason) {
    if (iReason > 0) {
        vRelease();
        vReadKeys(iReason);
    }
    m_vHours = vReadHours(m_pView, tHoursKey());
    m_iPeriods = m_vHours.empty() || !m_tRules.bSessionMarks ? 0 : m_vHours.front().iCount;
    if (m_iPeriods != 0) {
        bMarkedPeriodsWindow(m_vHours, [this] { return iLastTradeTime(); }, m_iWindowStart, m_iWindowEnd);
        m_bSpanWindow = false;
    } else {
        const int32_t v = iLastTradeTime();
        m_iLastSeen = v;
        m_bSpanWindow = true;
        if (!m_vHours.empty()) {
            const int32_t iBase = iDayBase(v);
            int32_t iOpen = m_vHours.front().iOpen, iClose = m_vHours.front().iClose;
            for (const T_HoursRow& r : m_vHours) {
                iOpen = std::min(iOpen, r.iOpen);
                iClose = std::max(iClose, r.iClose);
            }
            const int32_t iStart = iOpen + iBase, iEnd = iClose + iBase;
            // The idle gap between the last close and the next open, split in the middle.
            const int32_t g = std::abs(iStart - (iEnd - kDay)) / 2;
            m_iWindowStart = iStart - g;
            m_iWindowEnd = iEnd + g - 1;
            if (m_tRules.bTraceWindow)
                iBugOut(0, "交易日[%s]同日範圍[%s]~[%s]", sDateTimeText(iBase).c_str(), sDateTimeText(m_iWindowStart).c_str(),
                        sDateTimeText(m_iWindowEnd).c_str());
        }
    }
    m_bSettled = false;
    vFindStart();
    // The readers' keys and change marks from here on.
    vRelease();
    vOpenList(m_oToday, true);
    vOpenList(m_oBefore, false);
    m_iBeforeCount = m_oBefore.iCount();
    vRelease();
}

void T_TFETickData::C_TickDataD::vFindStart() {
    // Each search settles afresh: an earlier empty list says nothing now.
    m_bSettled = false;
    m_iStart = -1;
    m_bStartInBefore = false;
    // The first tick in the window; an earlier tick outside it (a gap in
    // between forgets it) means the list's start is known.
    auto iScan = [this](const T_RouteIndexTickData::T_List& l, bool& bOutside) {
        bOutside = false;
        for (int i = 0; i < l.iCount(); ++i) {
            const int32_t t = l.pAt(i)->lTime;
            if (t == 0) {
                bOutside = false;
                continue;
            }
            if (t - kTfeTickTimeShift >= m_iWindowStart && t - kTfeTickTimeShift <= m_iWindowEnd) return i;
            bOutside = true;
        }
        return -1;
    };
    bool bOutside = false;
    T_RouteIndexTickData::T_List l;
    vOpenList(l, true);
    const int iToday = iScan(l, bOutside);
    if (iToday >= 0) {
        m_iStart = iToday;
        if (bOutside) m_bSettled = true;
    }
    l.vClose(m_pManager);
    T_RouteIndexTickData::T_List b;
    vOpenList(b, false);
    const int iBefore = iScan(b, bOutside);
    m_bGapAtSearch = false;
    for (int i = 0; i < b.iCount() && !m_bGapAtSearch; ++i) m_bGapAtSearch = b.pAt(i)->lTime == 0;
    if (iBefore >= 0) {
        m_iStart = iBefore;
        m_bStartInBefore = true;
        if (bOutside || iBefore == 0) m_bSettled = true;
    }
    if (b.iCount() == 0) m_bSettled = true;
    b.vClose(m_pManager);
}

bool T_TFETickData::C_TickDataD::bBeforeChanged() {
    if (m_bSettled) return false;
    T_RouteIndexTickData::T_List l;
    vOpenList(l, false);
    // A search that saw a gap is repeated once more after the gap filled:
    // the filled tick may be the start.
    bool b = m_bGapAtSearch;
    if (l.iCount() != m_iBeforeCount) {
        m_iBeforeCount = l.iCount();
        b = true;
    }
    for (int i = 0; i < l.iCount() && !b; ++i) b = l.pAt(i)->lTime == 0;
    l.vClose(m_pManager);
    return b;
}

void T_TFETickData::C_TickDataD::vReload() {
    vRelease();
    // No start yet (a contract asked for before its first tick of the day):
    // look again, whatever the previous day's list does.
    if (bBeforeChanged() || m_iStart < 0) vFindStart();
    if (m_bStartInBefore) vOpenList(m_oBefore, false);
    vOpenList(m_oToday, true);
}

bool T_TFETickData::C_TickDataD::bRefresh() {
    // a. A manual clear of the store.
    if (m_tRules.bClearRule && m_pEntity && m_pEntity->bClearCountChanged(m_wClear)) {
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
    // window computed from the open/close table.
    bool bStale = false;
    if (m_iPeriods == 1 || m_iPeriods == 2) {
        bStale = vReadHours(m_pView, tHoursKey()) != m_vHours;
    } else if (m_bSpanWindow) {
        const int32_t v = iLastTradeTime();
        if (v != m_iLastSeen) {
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
    if (m_iStart < 0 || !m_bStartInBefore) return m_oToday.bChanged(m_pManager);
    const bool b = m_oBefore.bChanged(m_pManager);
    return m_oToday.bChanged(m_pManager) || b;
}

// ---- the data object ----------------------------------------------------------------

T_TFETickData::T_TFETickData(C_TFEKernel* pView, const T_StockInfoKeys& tKey)
    : T_TFETickData(pView, pView ? pView->pEntity() : nullptr, tKey, T_SameDayRules{}) {}

T_TFETickData::T_TFETickData(N_ApKernel::C_Kernel* pView, C_TFEKernelEntity* pEntity, const T_StockInfoKeys& tKey,
                             const T_SameDayRules& tRules)
    : C_KindTickData("", kszRangeToday), m_pView(pView), m_pEntity(pEntity), m_tRules(tRules), m_tKey(tKey) {
    vSetRange(kszRangeToday);
}

T_TFETickData::T_TFETickData(const T_TFETickData& o)
    : C_KindTickData(o), m_pView(o.m_pView), m_pEntity(o.m_pEntity), m_tRules(o.m_tRules), m_tKey(o.m_tKey) {}

const T_TFETickData::T_Tick& T_TFETickData::rTickAt(int i) {
    static const T_Tick s_tZero{};
    return m_pKind ? m_pKind->rTickAt(i) : s_tZero;
}

bool T_TFETickData::bHasSameDaySessions() {
    const std::vector<T_HoursRow> v = vReadHours(m_pView, m_tKey);
    if (!m_tRules.bSessionMarks) {
        // Close times past midnight carry +86400 already.
        for (size_t i = 1; i < v.size(); ++i)
            if (v[i].iOpen < v[i - 1].iClose) return true;
        return false;
    }
    for (const T_HoursRow& r : v)
        if (r.iSameDay == 1) return true;
    return false;
}

void T_TFETickData::vSetRange(const char* pszRange) {
    m_pKind.reset();
    std::string s = pszRange ? pszRange : "";
    if (s == kszRangeSameDay && !bHasSameDaySessions()) s = kszRangeToday;
    T_TickData::vSetRange(s.c_str());
    C_RouteIndexKernel* pStore = m_pEntity ? m_pEntity->pStore() : nullptr;
    if (s == kszRangeSameDay) {
        auto p = std::make_unique<C_TickDataD>(m_pView, m_pEntity, m_tRules);
        p->vAttachView(m_tKey);
        m_pKind = std::move(p);
        return;
    }
    if (s == kszRangePrevious) m_pKind = std::make_unique<C_TickDataB>();
    else if (s == kszRangeTwoDays) m_pKind = std::make_unique<C_TickDataC>();
    else m_pKind = std::make_unique<C_TickDataA>();
    m_pKind->vAttach(pStore, m_tKey);
}

// ---- the views' tick layout -------------------------------------------------------------

C_TWITickStructInfo::C_TWITickStructInfo() {
    for (int i = 0; i < 5; ++i)
        iAddItem(std::make_unique<T_ComboTickItem<T_TFETickData>>(
            i, [](int32_t t) { return t < kTfeTickTimeShift ? 0 : t - kTfeTickTimeShift; }, 0));
}

}  // namespace N_ApKernel::N_Kernel
