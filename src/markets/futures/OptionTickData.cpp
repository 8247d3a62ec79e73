/*
 * Serves the ticks of one option as rows of five integer columns, over a range of trading days
 * chosen by text. The range text selects a kind object, which is attached to the kernel and the
 * option key and answers the row reads. The shared view base turns the key and the product's
 * current or previous trade date into tick-list keys, and tells when dates or lists change. The
 * same-day kind also works out a time window and looks for the first tick inside it, which may lie
 * in the previous date's list. Its bRefresh reports changes, while vReload opens the lists to
 * read.
 */
#include "markets/futures/OptionTickData.h"

#include "kernel/FutureRow.h"
#include "decode/TradeDate.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"
#include "markets/futures/OptionKernel.h"
#include "markets/futures/OptionKernelEntity.h"
#include "markets/stock/StockKernelATickData.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace N_ApKernel::N_Kernel {

namespace {

using Hold = std::lock_guard<std::recursive_mutex>;

// One trading-hours row. iSameDay is 1 for rows that count towards the same-day window; iOpen and
// iClose are in seconds, used as they stand or on top of a day base, depending on iSession.
struct T_HoursRow {
    int32_t iSameDay, iOpen, iClose, iSession;
};

// 開收盤時間 through a fresh handle's open/close-time query.
std::vector<T_HoursRow> vReadHours(const N_ApKernel::C_CurStatus& rHandle) {
    C_DataSetTable t;
    rHandle.vGetOpenCloseTime(t);
    std::vector<T_HoursRow> v;
    if (!t.pBody()) return v;
    for (C_DataSetRow r = t.tBegin(); r.bIsValid(); ++r)
        v.push_back({r.tGetCell("同日範圍").lGetInt32(), r.tGetCell("開盤時間").lGetInt32(),
                     r.tGetCell("收盤時間").lGetInt32(), r.tGetCell("交易日盤別").lGetInt32()});
    return v;
}

}  // namespace

// ---- the view base -------------------------------------------------------------

const T_OptionTickData::T_Tick& C_OptionTickView::rZero() {
    static const T_Tick s_tZero{};
    return s_tZero;
}

void C_OptionTickView::vAttach(C_OptionKernel* pKernel, const T_StockInfoKeys& tKey) {
    m_pKernel = pKernel;
    m_tKey = tKey;
    m_pManager = pKernel ? pKernel->pGetTickManager() : nullptr;
    m_oHandle.vAttach(pKernel, tKey);
    m_iMonthItem = m_oHandle.iGetIndexByName("交易日月份");
    m_iDayItem = m_oHandle.iGetIndexByName("交易日日期");
    // Every list reads this manager.
}

void C_OptionTickView::vTradeDate(bool bCurrent, uint8_t& byMonth, uint8_t& byDay) const {
    // Month and day stay 0 when there is no kernel or no product row, so a key built from them
    // carries a zero date.
    byMonth = byDay = 0;
    if (!m_pKernel) return;
    // The product row is the kernel's, rewritten on its thread: read under its lock.
    std::lock_guard<std::recursive_mutex> h(m_pKernel->rLock());
    const uint8_t* r = m_pKernel->pGetFutureCurStatus(m_tKey);
    if (!r) return;
    byMonth = bCurrent ? N_FutureRow::byTradeMonth(r) : N_FutureRow::byPrevMonth(r);
    byDay = bCurrent ? N_FutureRow::byTradeDay(r) : N_FutureRow::byPrevDay(r);
}

T_OptionTickData::T_TickKey C_OptionTickView::tListKey(bool bCurrent) const {
    T_TickKey k{};
    // Only key bytes 0-8 and the date are filled; the rest of the key stays zero from the
    // initialisation.
    std::memcpy(k.abyKey, m_tKey.abyKey, 9);
    vTradeDate(bCurrent, k.byMonth, k.byDay);
    return k;
}

void C_OptionTickView::vOpenList(T_List& l, bool bCurrent) {
    if (!m_pManager) return;
    // Closes what the list held before the key is replaced, so a list can be reopened under
    // another date. Without a manager the list is left untouched.
    l.vClose(m_pManager);
    l.tKey = tListKey(bCurrent);
    l.bKey = true;
    l.vOpen(m_pManager);
}

bool C_OptionTickView::bListsChanged(T_List& rA, T_List* pB) {
    // All the checks run before they are combined, so a change in one does not keep the others
    // from being asked.
    const bool bDate = bTradeDateChanged();
    const bool bA = rA.bChanged(m_pManager);
    const bool bB = pB && pB->bChanged(m_pManager);
    return bDate || bA || bB;
}

bool C_OptionTickView::bTradeDateChanged() {
    if (!m_pKernel) return false;
    const bool bMonth = m_iMonthItem >= 0 && m_oHandle.bGetFieldToDataSet(m_iMonthItem);
    const bool bDay = m_iDayItem >= 0 && m_oHandle.bGetFieldToDataSet(m_iDayItem);
    return bMonth || bDay;
}

// ---- the same trading day ------------------------------------------------------

void T_OptionTickData::C_TickDataD::vAttach(C_OptionKernel* pKernel, const T_StockInfoKeys& tKey) {
    // The base goes first: vSetUp needs the handle, key and manager it sets.
    C_TickDataBase::vAttach(pKernel, tKey);
    m_wClearCount = pKernel ? pKernel->wGetClearCount() : 0;
    vSetUp();
}

T_OptionTickData::C_TickDataBase* T_OptionTickData::C_TickDataD::pClone() const {
    // The copy takes over the window and the start position but must not share the original's open
    // lists, hence the null pointers.
    auto* p = new C_TickDataD(*this);
    // The clone opens its own lists at its next refresh.
    p->m_oBefore.pTicks = p->m_oToday.pTicks = nullptr;
    return p;
}

void T_OptionTickData::C_TickDataD::vSetUp() {
    m_iHoursItem = m_oHandle.iGetIndexByName("開收盤時間");
    // 0 to -1 is an empty window: with a non-zero session and no same-day row, no tick falls
    // inside it.
    m_iR0 = 0;
    m_iR1 = -1;
    const std::vector<T_HoursRow> vRows = vReadHours(m_oHandle);
    m_iSession = vRows.empty() ? 0 : vRows.front().iSession;
    if (m_iSession != 0) {
        bool bFirst = true;
        for (const T_HoursRow& r : vRows) {
            if (r.iSameDay != 1) continue;
            // The window runs from the first same-day row's open to the last one's close, so row
            // order matters here.
            if (bFirst) m_iR0 = r.iOpen;
            bFirst = false;
            m_iR1 = r.iClose;
        }
    } else {
        m_iLastTimeItem = m_oHandle.iGetIndexByName("最後成交時間");
        // The sessions on the day of the last trade (seconds of the day
        // from its local midnight), never before today.
        const int32_t iToday = g_lTradeDate.load() / 86400;
        const int32_t iLast = m_iLastTimeItem >= 0 ? m_oHandle.iGetInt32ByIndex(m_iLastTimeItem) : 0;
        m_iLastTime = iLast;
        // 28800 seconds is the eight-hour offset of local time. With today as day 100 and a last
        // trade at 8640500, the base is 8640000 - 28800 = 8611200. That divides to day 99, so the
        // next line replaces it with the same value; only a later day keeps its own base.
        int32_t iBase = iLast / 86400 * 86400 - 28800;
        if (iBase / 86400 < iToday) iBase = iToday * 86400 - 28800;
        bool bFirst = true;
        for (const T_HoursRow& r : vRows) {
            const int32_t o = r.iOpen + iBase, c = r.iClose + iBase;
            if (bFirst || o < m_iR0) m_iR0 = o;
            if (bFirst || c > m_iR1) m_iR1 = c;
            bFirst = false;
        }
        // Half the idle time between the close and the next day's open
        // widens it on both sides.
        const int32_t iHalf = std::abs((m_iR1 - 86400) - m_iR0) / 2;
        m_iR1 = m_iR1 + iHalf - 1;
        m_iR0 = m_iR0 - iHalf;
    }
    // Must be lowered before the search, since vFindStart only ever raises it.
    m_bComplete = false;
    vFindStart();
    T_List p;
    vOpenList(p, false);
    // The baseline against which vReload sees that the previous date's list has grown.
    m_iLastSeenP = p.iCount();
    p.vClose(m_pManager);
}

void T_OptionTickData::C_TickDataD::vFindStart() {
    m_iStart = -1;
    m_bStartInBefore = false;
    auto bInRange = [this](int32_t t) { return t >= m_iR0 && t <= m_iR1; };
    // Q (the current date) first.
    T_List q;
    vOpenList(q, true);
    // Set while the tick just before is a real one outside the window. A zero time is a gap and
    // clears it, because ticks still missing there could belong to the window.
    bool bMark = false;
    for (int i = 0; i < q.iCount(); ++i) {
        const int32_t t = q.pAt(i)->lTime;
        if (t == 0) {
            bMark = false;
        } else if (bInRange(t)) {
            m_iStart = i;
            if (bMark) m_bComplete = true;
            break;
        } else {
            bMark = true;
        }
    }
    q.vClose(m_pManager);
    // Then P, whose first tick inside the range comes before any of Q's.
    T_List p;
    vOpenList(p, false);
    bMark = false;
    int iFound = -1;
    bool bMarkBefore = false;
    for (int i = 0; i < p.iCount(); ++i) {
        const int32_t t = p.pAt(i)->lTime;
        if (t == 0) {
            bMark = false;
        } else if (bInRange(t)) {
            iFound = i;
            bMarkBefore = bMark;
            break;
        } else {
            bMark = true;
        }
    }
    // A hit in the previous date's list overrides the one found in the current list.
    if (iFound >= 0) {
        m_iStart = iFound;
        m_bStartInBefore = true;
    }
    // The start is final when nothing earlier can turn up. With a window of 800-1000, times 0,
    // 500, 900 start at index 2 and are complete, as 500 directly precedes 900; times 500, 0, 900
    // start there too, but the gap leaves the start open.
    if (p.iCount() == 0 || iFound == 0 || bMarkBefore) m_bComplete = true;
    p.vClose(m_pManager);
}

void T_OptionTickData::C_TickDataD::vReload() {
    if (!m_bComplete && m_pManager) {
        T_List p;
        vOpenList(p, false);
        bool bGap = false;
        // A gap can be filled without changing the list's length, so while one remains the search
        // is repeated at each reload.
        for (int i = 0; i < p.iCount() && !bGap; ++i) bGap = p.pAt(i)->lTime == 0;
        const int iLength = p.iCount();
        p.vClose(m_pManager);
        if (iLength != m_iLastSeenP || bGap) {
            m_iLastSeenP = iLength;
            vFindStart();
        }
    }
    if (m_bStartInBefore) vOpenList(m_oBefore, false);
    vOpenList(m_oToday, true);
}

bool T_OptionTickData::C_TickDataD::bRangeMoved() {
    if (m_iSession == 1 || m_iSession == 2)
        return m_iHoursItem >= 0 && m_oHandle.bGetFieldToDataSet(m_iHoursItem);
    if (m_iLastTimeItem < 0) return false;
    const int32_t iLast = m_oHandle.iGetInt32ByIndex(m_iLastTimeItem);
    if (iLast == m_iLastTime) return false;
    m_iLastTime = iLast;
    // A new last trade inside the window moves nothing; only one outside it calls for a new
    // set-up.
    return iLast < m_iR0 || iLast > m_iR1;
}

bool T_OptionTickData::C_TickDataD::bRefresh() {
    if (!m_pKernel) return false;
    // Checked first: after a clear the old start position no longer fits the lists, while the
    // window itself is kept.
    if (m_pKernel->bClearCountChanged(m_wClearCount)) {
        vFindStart();
        return true;
    }
    if (bTradeDateChanged() || bRangeMoved()) {
        vSetUp();
        return true;
    }
    const bool bQ = m_oToday.bChanged(m_pManager);
    const bool bP = m_bStartInBefore && m_oBefore.bChanged(m_pManager);
    return bQ || bP;
}

// ---- the tick data -------------------------------------------------------------

T_OptionTickData::T_OptionTickData(C_OptionKernel* pKernel, const T_StockInfoKeys& tKey)
    : C_KindTickData("選擇權Tick", N_ApKernel::kszRangeToday), m_pKernel(pKernel), m_tKey(tKey) {
    // Reads the kernel and key members, so it has to run after they are initialised.
    vSetRange(N_ApKernel::kszRangeToday);
}

T_OptionTickData::T_OptionTickData(const T_OptionTickData& o)
    : C_KindTickData(o), m_pKernel(o.m_pKernel), m_tKey(o.m_tKey) {}

bool T_OptionTickData::bHasSameDaySession() const {
    N_ApKernel::C_CurStatus h;
    h.vAttach(m_pKernel, m_tKey);
    for (const T_HoursRow& r : vReadHours(h))
        if (r.iSameDay == 1) return true;
    return false;
}

void T_OptionTickData::vSetRange(const char* pszRange) {
    m_pKind.reset();
    std::string s = pszRange ? pszRange : "";
    // Without a same-day session the range becomes today's, and m_sRange records that instead of
    // the text asked for.
    if (s == N_ApKernel::kszRangeSameDay && !bHasSameDaySession()) s = N_ApKernel::kszRangeToday;
    m_sRange = s;
    if (s == N_ApKernel::kszRangePrevious) m_pKind = std::make_unique<C_TickDataB>();
    else if (s == N_ApKernel::kszRangeTwoDays) m_pKind = std::make_unique<C_TickDataC>();
    else if (s == N_ApKernel::kszRangeSameDay) m_pKind = std::make_unique<C_TickDataD>();
    else m_pKind = std::make_unique<C_TickDataA>();
    if (m_pKernel) m_pKind->vAttach(m_pKernel, m_tKey);
}

const T_OptionTickData::T_Tick& T_OptionTickData::rTickAt(int i) const {
    static const T_Tick s_tZero{};
    return m_pKind ? m_pKind->rTickAt(i) : s_tZero;
}

void T_OptionTickData::vMakeBackFillRequest(const char* pszRange, C_DataSetTable& tTable) {
    if (!pszRange || !m_pKind) return;
    // Exactly two fields.
    std::vector<std::string> v(1);
    // "10,20" gives two fields; "10" or "1,2,3" sends no request. A field that is not a number
    // reads as 0.
    for (const char* p = pszRange; *p; ++p) {
        if (*p == ',') v.emplace_back();
        else v.back() += *p;
    }
    if (v.size() != 2) return;
    const int32_t iFirst = std::atoi(v[0].c_str()), iLast = std::atoi(v[1].c_str());
    uint8_t byMonth = 0, byDay = 0;
    m_pKind->vTradeDate(m_sRange != N_ApKernel::kszRangePrevious, byMonth, byDay);
    // Month and day in one number: March 15 becomes 315.
    const int32_t iDate = byMonth * 100 + byDay;
    // 22 bytes: the lead byte, 9 key bytes, then first, last and date at offsets 10, 14 and 18,
    // four bytes each in the machine's byte order.
    uint8_t ab[22] = {0x5B};
    std::memcpy(ab + 1, m_tKey.abyKey, 9);
    std::memcpy(ab + 10, &iFirst, 4);
    std::memcpy(ab + 14, &iLast, 4);
    std::memcpy(ab + 18, &iDate, 4);
    vWriteBackFillRequest(tTable, ab, sizeof ab);
}

void T_OptionTickData::vDescribe(C_DataSet& tDataSet) { vDescribeTickSeries(tDataSet, m_tKey, m_sTickKind, m_sRange); }

// ---- the tick layout -----------------------------------------------------------

namespace {

struct T_OptionTickItem : N_ApKernel::T_TickStructItem {
    T_OptionTickItem(const char* pszName, int iField) : T_TickStructItem(pszName, "Int32"), m_iField(iField) {}
    int32_t iGetInt32(N_ApKernel::T_TickData* pData, int iRow) override {
        // Tick data of another type yields 0 instead of being misread.
        auto* d = dynamic_cast<T_OptionTickData*>(pData);
        if (!d) return 0;
        const NTick::NKernel::T_ComboTick& t = d->rTickAt(iRow);
        switch (m_iField) {
        case 0: return t.lTime;
        case 1: return t.lBid;
        case 2: return t.lAsk;
        case 3: return t.lDeal;
        default: return t.lVolume;
        }
    }
    int m_iField;
};

}  // namespace

C_OptionTickStructInfo::C_OptionTickStructInfo() {
    // The order must match the field numbers in iGetInt32; the last name, index 4, is served by
    // its default case.
    const char* const kNames[] = {"時間", "委買價", "委賣價", "成交價", "成交量"};
    for (int i = 0; i < 5; ++i) iAddItem(std::make_unique<T_OptionTickItem>(kNames[i], i));
}

}  // namespace N_ApKernel::N_Kernel
