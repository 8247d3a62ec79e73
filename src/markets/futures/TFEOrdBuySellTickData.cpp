#include "markets/futures/TFEOrdBuySellTickData.h"

#include "decode/FutOpenCloseTable.h"
#include "kernel/FutureRow.h"
#include "decode/SecondsCount.h"
#include "kernel/MisQuoteRecord.h"
#include "markets/futures/RouteIndexKernel.h"
#include "markets/futures/RouteIndexKernelEntity.h"
#include "markets/futures/RouteIndexTickData.h"
#include "markets/stock/StockKernelATickData.h"

#include <cstring>
#include <mutex>
#include <string>

namespace N_ApKernel::N_Kernel {

namespace {

using Hold = std::lock_guard<std::recursive_mutex>;


T_TFEOrdBuySellTickData::T_TickKey tListKey(const T_StockInfoKeys& k, int32_t iMonth, int32_t iDay) {
    // The store files the records under the 4-byte contract key and the date.
    T_TFEOrdBuySellTickData::T_TickKey t{};
    std::memcpy(t.abyKey, k.abyKey, 4);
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
    vRelease();
    m_pKernel = pKernel;
    m_tKey = tKey;
    vReadKeys(0);
}

void T_TFEOrdBuySellTickData::C_TickDataBase::vReadKeys(int iReason) {
    m_pManager = nullptr;
    bool bEntity = false;
    m_tDays = tReadContractDays(m_pKernel, m_tKey, iReason, [&](C_RouteIndexKernelEntity& e) {
        m_pManager = e.pGetBuySellTickManager();
        bEntity = true;
    });
    if (!bEntity) return;  // the lists keep their keys
    const bool bTwo = m_iLists == 2;
    m_aLists[0].tKey = bTwo || !m_bToday ? tListKey(m_tDays.tBefore, m_tDays.iPrevMonth, m_tDays.iPrevDay) : tListKey(m_tDays.tToday, m_tDays.iMonth, m_tDays.iDay);
    m_aLists[0].bKey = bTwo || !m_bToday ? m_tDays.iPrevMonth > 0 && m_tDays.iPrevDay > 0 : m_tDays.iMonth > 0 && m_tDays.iDay > 0;
    m_aLists[1].tKey = tListKey(m_tDays.tToday, m_tDays.iMonth, m_tDays.iDay);
    m_aLists[1].bKey = bTwo && m_tDays.iMonth > 0 && m_tDays.iDay > 0;
}

int T_TFEOrdBuySellTickData::C_TickDataBase::iReloadReason() {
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

const T_TFEOrdBuySellTickData::T_Tick& T_TFEOrdBuySellTickData::C_TickDataBase::rTickAt(int i) {
    const int n = m_aLists[0].iCount();
    const T_Tick* p = i < n ? m_aLists[0].pAt(i) : m_iLists == 2 ? m_aLists[1].pAt(i - n) : nullptr;
    return p ? *p : rZero();
}

bool T_TFEOrdBuySellTickData::C_TickDataBase::bRefresh() {
    if (const int iReason = iReloadReason()) {
        vRelease();
        vReadKeys(iReason);
        return true;
    }
    const bool b = m_aLists[0].bChanged(m_pManager);
    return (m_iLists == 2 && m_aLists[1].bChanged(m_pManager)) || b;
}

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
    auto* p = new C_TickD;
    p->vAttach(m_pKernel, m_tKey);
    return p;
}

void T_TFEOrdBuySellTickData::C_TickD::vReload() {
    C_TickDataBase::vReload();
    m_vIn.clear();
    int32_t iLast = 0;
    if (m_pKernel) {
        uint8_t a[kFutureRowSize];
        if (m_pKernel->bCopyCurStatus(m_tDays.tToday, a)) std::memcpy(&iLast, a + 10 + 4 * MF_LAST_TIME, 4);
    }
    // The calendar day of the last trade, 00:00:00 to 23:59:59, as the
    // contract ticks' same-day kind reads it.
    T_PacketDate d{};
    T_PacketTime t{};
    vSecondsToDateTime(iLast, d, t);
    const int32_t iStart = static_cast<int32_t>(lDateTimeToSeconds(d, T_PacketTime{})), iEnd = iStart + 86399;
    for (int i = 0; i < C_TickDataBase::iCount(); ++i) {
        const T_Tick& k = C_TickDataBase::rTickAt(i);
        if (k.lTime >= iStart && k.lTime <= iEnd) m_vIn.push_back(&k);
    }
}

const T_TFEOrdBuySellTickData::T_Tick& T_TFEOrdBuySellTickData::C_TickD::rTickAt(int i) {
    return i >= 0 && i < iCount() ? *m_vIn[static_cast<size_t>(i)] : rZero();
}

// ---- the tick data -------------------------------------------------------------

T_TFEOrdBuySellTickData::T_TFEOrdBuySellTickData(C_RouteIndexKernel* pKernel, const T_StockInfoKeys& tKey)
    : T_TickData(kszOrderBuySellTicks, kszRangeToday), m_pKernel(pKernel), m_tKey(tKey), m_pView(std::make_unique<C_TickA>()) {
    m_pView->vAttach(m_pKernel, m_tKey);
}

T_TFEOrdBuySellTickData::T_TFEOrdBuySellTickData(const T_TFEOrdBuySellTickData& o)
    : T_TickData(o), m_pKernel(o.m_pKernel), m_tKey(o.m_tKey), m_pView(o.m_pView->pClone()) {}

bool T_TFEOrdBuySellTickData::bHasSameDaySessions() const {
    if (!m_pKernel) return false;
    Hold h(m_pKernel->rLock());
    L_FutOpenCloseTable* t = m_pKernel->pGetEntity() ? m_pKernel->pGetEntity()->pOpenCloseTable() : nullptr;
    uint8_t a[kOpenCloseRecordMax];
    uint32_t dwKey;
    std::memcpy(&dwKey, m_tKey.abyKey, 4);
    const int32_t n = t ? t->iFind(dwKey, a) : 0;
    return bTradesPastMidnight(a, n);
}

void T_TFEOrdBuySellTickData::vSetRange(const char* pszRange) {
    std::string s = pszRange ? pszRange : "";
    if (s == kszRangeSameDay && !bHasSameDaySessions()) s = kszRangeToday;
    T_TickData::vSetRange(s.c_str());
    m_pView.reset();
    if (s == kszRangePrevious) m_pView = std::make_unique<C_TickB>();
    else if (s == kszRangeTwoDays) m_pView = std::make_unique<C_TickC>();
    else if (s == kszRangeSameDay) m_pView = std::make_unique<C_TickD>();
    else m_pView = std::make_unique<C_TickA>();
    m_pView->vAttach(m_pKernel, m_tKey);
}

void T_TFEOrdBuySellTickData::vMakeBackFillRequest(const char* pszRange, C_DataSetTable& tTable) {
    int32_t iFirst, iLast;
    if (!m_pView || !bSplitBackFillRange(pszRange, iFirst, iLast)) return;
    const bool bBefore = m_sRange == kszRangePrevious;
    const T_StockInfoKeys& k = bBefore ? m_pView->rBefore() : m_pView->rToday();
    const int32_t iDate = m_pView->iMonth(bBefore) * 100 + m_pView->iDay(bBefore);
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
