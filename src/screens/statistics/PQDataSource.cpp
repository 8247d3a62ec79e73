/*
 * Merges the price-volume pairs of past days, read from a history file, with a distribution of
 * today's trades built up tick by tick. A lookup goes to the file first and falls back on the live
 * distribution when the day asked for is the trade day. iRefresh drives the live side: the stock
 * source rebuilds its list from the first tick whenever the tick count changes, while the futures
 * source adds just the rows it has not yet taken. The holder at the end owns one of the two
 * sources and passes calls on to it. The small adapters at the top tie these classes to the tick
 * list and the kernel, and other implementations can take their place.
 */
#include "screens/statistics/PQDataSource.h"

#include "chart/framework/TekDoc.h"
#include "chart/view/DayDoc.h"
#include "foundation/BugOut.h"
#include "history/PQHisFile.h"
#include "kernel/CurStatus.h"
#include "kernel/Tick.h"
#include "kernel/TickData.h"
#include "shell/AppAccessors.h"
#include "tickfile/TickList.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <unordered_map>

namespace {

class C_ProgramPQServices : public I_PQServices {
public:
    int32_t iTradeDay() override { return C_PLOV_STOCK_SERVICE::iGetTradeDay(); }
    std::unique_ptr<C_TEK_DOC> pNewDayDoc(const C_Commodity& o) override {
        return std::make_unique<C_DAY_DOC_MILD>(o, 0, 1);
    }
    // The lists hold every commodity that resolved.
    bool bCommodityRecordReadable(const C_Commodity& o) override { return o.bIsValid(); }
    int iNameDecimals(const C_Commodity& o) override { return rHistoryFileSource().iNameDecimals(o); }
};

// Null stands for the program's own services; rPQServices tests it on every call, so a replacement
// set later reaches the sources built after it, while existing ones keep the reference they were
// given.
std::atomic<I_PQServices*> g_pPQServices{nullptr};

// Holds a reference to the screen's tick list and does not own it, so the list has to outlive this
// adapter and the source that stops it on destruction.
class C_TickListTicks : public I_PQStockTicks {
public:
    explicit C_TickListTicks(NTick::NKernel::C_TickList& r) : m_r(r) {}
    void vAttach(const C_Commodity& o) override { m_r.bSetCommodity(o.rLocator()); }
    void vStop() override { m_r.vStop(); }
    int32_t iLastCount() override { return m_r.iLastCount(); }
    void vGetTick(int32_t i, int32_t& lPrice, int32_t& lVolume) override {
        const NTick::NKernel::T_ONETICK t = m_r.pGetTick(i);
        lPrice = t.lDeal;
        lVolume = t.lVolume;
    }

private:
    NTick::NKernel::C_TickList& m_r;
};

class C_KernelFeed : public I_PQFuturesFeed {
public:
    explicit C_KernelFeed(const C_Commodity& o) {
        o.oGetCurStatus(m_oCur);
        o.oGetTick(m_oTick, nullptr);
        // The field's index is looked up once. A status that is not ready at this moment leaves
        // -1, and bGetDecimals then answers false for as long as this feed lives.
        m_iDecimalsField = m_oCur.bIsReady() ? m_oCur.iGetIndexByName("小數位數") : -1;
    }
    bool bLive() override { return m_oCur.bIsReady() || m_oTick.bIsUsable(); }
    bool bGetDecimals(int& i) override {
        if (!m_oCur.bIsReady() || m_iDecimalsField < 0) return false;
        i = m_oCur.iGetInt32ByIndex(m_iDecimalsField);
        return true;
    }
    // Asked with the series open, as the kernel appends under its lock.
    bool bHasNewRows() override {
        // These tests come before the lock, so the early return leaves nothing locked.
        if (!m_oTick.bIsUsable() || !m_oTick.pGetData()) return false;
        m_oTick.vLock();
        const bool b = m_oTick.pGetData()->bHasChanged();
        m_oTick.vUnlock();
        return b;
    }
    void vOpen() override { m_oTick.vLock(); }
    void vClose() override { m_oTick.vUnlock(); }
    int32_t iRowCount() override { return m_oTick.pGetData() ? m_oTick.iGetCount() : 0; }
    bool bRowComplete(int32_t iRow) override { return m_oTick.bIsOpen() && m_oTick.pGetData()->bHasTickAt(iRow); }
    void vGetRow(int32_t iRow, int32_t& lPrice, int32_t& lVolume) override {
        const N_ApKernel::C_TickRow r = m_oTick.oGetRow(iRow);
        lPrice = r.iGetInt32ByName("成交價");
        lVolume = r.iGetInt32ByName("成交量");
    }

private:
    N_ApKernel::C_CurStatus m_oCur;
    N_ApKernel::C_Tick m_oTick;
    int m_iDecimalsField = -1;
};

int32_t lNonNegative(int32_t l) { return l < 0 ? 0 : l; }

}  // namespace

I_PQServices& rPQServices() {
    static C_ProgramPQServices s;
    I_PQServices* p = g_pPQServices.load();
    return p ? *p : s;
}
void vSetPQServices(I_PQServices* p) { g_pPQServices = p; }

// A null list gives a null adapter, which the stock source accepts: it then serves the history
// file and the day document without following today.
std::unique_ptr<I_PQStockTicks> pNewTickListTicks(NTick::NKernel::C_TickList* pList) {
    if (!pList) return nullptr;
    return std::make_unique<C_TickListTicks>(*pList);
}

std::unique_ptr<I_PQFuturesFeed> pNewKernelFeed(const C_Commodity& o) { return std::make_unique<C_KernelFeed>(o); }

// ---- both sources -----------------------------------------------------------------

C_PQ_SOURCE_BASE::C_PQ_SOURCE_BASE(const C_Commodity& o, I_PQServices& rServices)
    : m_oCommodity(o), m_rServices(rServices) {
    // The file is opened under at most the first 20 bytes of the code.
    std::string sCode = o.sGetCode();
    if (sCode.size() > 20) sCode.resize(20);
    m_pFile = std::make_unique<PQHisFile>(sCode, PQHisFile::READER);
    m_pDoc = m_rServices.pNewDayDoc(o);
}

// Defined here, where PQHisFile and C_TEK_DOC are complete types; the header just declares them,
// and the unique_ptr members need the full types to delete them.
C_PQ_SOURCE_BASE::~C_PQ_SOURCE_BASE() = default;

// Looks at the last day alone, which relies on the file's days being in ascending order.
bool C_PQ_SOURCE_BASE::bFileHoldsToday(int32_t iToday) const {
    const int n = m_pFile->iGetDayCount();
    return n > 0 && m_pFile->iGetDay(n - 1) >= iToday;
}

bool C_PQ_SOURCE_BASE::bGetDayRange(int32_t& iFirst, int32_t& iLast) const {
    const int n = m_pFile->iGetDayCount();
    if (n <= 0) return false;
    iFirst = m_pFile->iGetDay(0);
    iLast = m_pFile->iGetDay(n - 1);
    // While today is followed, the range reaches the trade day even if the file ends earlier. The
    // max keeps a file day that is already later.
    if (m_bFollowing) iLast = std::max(iLast, m_rServices.iTradeDay());
    return true;
}

// A file day with at least one pair wins. Otherwise the trade day alone gets an answer from the
// live trades, and any other day returns 0.
int C_PQ_SOURCE_BASE::iGetDayPQ(int32_t iDay, std::vector<T_PQ_ITEM>& v) const {
    if (const int n = m_pFile->iGetDayPQ(iDay, v)) return n;
    if (iDay != m_rServices.iTradeDay()) return 0;
    vGetToday(v);
    for (T_PQ_ITEM& t : v) t.lVolume = lNonNegative(t.lVolume);
    return static_cast<int>(v.size());
}

bool C_PQ_SOURCE_BASE::bAddDayPQ(float fWeight, int32_t iDay, T_PQ_ITEM* pList, int& iCount) const {
    if (m_pFile->bAddDayPQ(iDay, pList, iCount, fWeight)) return true;
    if (iDay != m_rServices.iTradeDay()) return false;
    std::vector<T_PQ_ITEM> v;
    vGetToday(v);
    for (T_PQ_ITEM t : v) {
        t.lVolume = lNonNegative(t.lVolume);
        vAccumulateWeighted(t, pList, iCount, fWeight);
    }
    // Today counts as held even before its first trade; the list is then left as it was.
    return true;
}

// The document's time search answers the bar count (plus the overshoot)
// past its last bar; that is no bar of the day.
int C_PQ_SOURCE_BASE::iDayToPos(int32_t iDay) const {
    if (!m_pDoc) return -1;
    // Noon of the day in seconds: day 20000 becomes 20000 * 86400 + 43200 = 1728043200.
    const int iPos = m_pDoc->iTimeToPos(iDay * 86400 + 43200, 0);
    return iPos >= m_pDoc->iGetRecordCount() ? -1 : iPos;
}

// ---- stocks -----------------------------------------------------------------------

C_PQ_STOCK_SOURCE::C_PQ_STOCK_SOURCE(const C_Commodity& o, std::unique_ptr<I_PQStockTicks> pTicks, I_PQServices& rServices)
    : C_PQ_SOURCE_BASE(o, rServices), m_pTicks(std::move(pTicks)) {
    // The ticks are attached before the first refresh, because iRefresh reads their count.
    if (m_pTicks) m_pTicks->vAttach(o);
    iRefresh();
}

C_PQ_STOCK_SOURCE::~C_PQ_STOCK_SOURCE() {
    if (m_pTicks) m_pTicks->vStop();
}

int C_PQ_STOCK_SOURCE::iRefresh() {
    int iBits = 0;
    if (m_pDoc && m_rServices.bCommodityRecordReadable(m_oCommodity) && m_pDoc->bUpdateLinkedDocs(false)) iBits |= 2;
    // With today in the file, or without a tick list, the live trades are left alone and the day
    // document's bit is all that can be reported.
    if (bFileHoldsToday(m_rServices.iTradeDay()) || !m_pTicks) return iBits;
    const int32_t n = m_pTicks->iLastCount();
    m_bFollowing = true;
    // The tick count is the sign of change. m_iLastTicks starts at -1, so the first pass builds
    // the list and reports bit 1 even with 0 ticks.
    if (n == m_iLastTicks) return iBits;
    m_iLastTicks = n;
    vRebuildToday(n);
    return iBits | 1;
}

// The first 200 prices met in tick order; later ticks of those prices still
// add their volumes, so that a price's volume is the day's whole.
void C_PQ_STOCK_SOURCE::vRebuildToday(int32_t iTicks) {
    m_vToday.clear();
    // Maps a price to its index in m_vToday, not to a pointer, since push_back may move the items.
    // The indexes hold until the sort below, after which the map is no longer used. Ticks 100 x 5,
    // 101 x 3, 100 x 2 give 100 with 7 and 101 with 3, then sorted as 101, 100.
    std::unordered_map<int32_t, size_t> mapAt;
    for (int32_t i = 0; i < iTicks; ++i) {
        int32_t lPrice = 0, lVolume = 0;
        m_pTicks->vGetTick(i, lPrice, lVolume);
        if (lVolume <= 0) continue;
        const auto it = mapAt.find(lPrice);
        if (it != mapAt.end()) {
            T_PQ_ITEM& t = m_vToday[it->second];
            // Added as unsigned, so that an overflowing sum wraps instead of being undefined; a
            // negative result is read as 0 by the lookups of the base class.
            t.lVolume = static_cast<int32_t>(static_cast<uint32_t>(t.lVolume) + static_cast<uint32_t>(lVolume));
        } else if (m_vToday.size() < static_cast<size_t>(kTodayPrices)) {
            mapAt.emplace(lPrice, m_vToday.size());
            m_vToday.push_back(T_PQ_ITEM{lPrice, lVolume});
        }
    }
    std::sort(m_vToday.begin(), m_vToday.end(), [](const T_PQ_ITEM& a, const T_PQ_ITEM& b) { return a.lPrice > b.lPrice; });
}

int C_PQ_STOCK_SOURCE::iGetDecimals() {
    const int i = m_rServices.iNameDecimals(m_oCommodity);
    return i > 0 ? i : 2;
}

// ---- futures and options -----------------------------------------------------------

C_PQ_FUTURES_SOURCE::C_PQ_FUTURES_SOURCE(const C_Commodity& o, std::unique_ptr<I_PQFuturesFeed> pFeed,
                                         I_PQServices& rServices)
    : C_PQ_SOURCE_BASE(o, rServices), m_pFeed(std::move(pFeed)) {
    if (m_pFeed && m_pFeed->bLive()) {
        // Set before the refresh, which returns 0 at once while it is false. A contract that is
        // not live here stays inactive for the life of the source.
        m_bActive = true;
        m_mapToday.clear();
        iRefresh();
    }
}

C_PQ_FUTURES_SOURCE::~C_PQ_FUTURES_SOURCE() = default;

int C_PQ_FUTURES_SOURCE::iGetDecimals() {
    int i = 0;
    return m_pFeed && m_pFeed->bGetDecimals(i) ? i : 0;
}

void C_PQ_FUTURES_SOURCE::vAddRow(int32_t iRow, double dFactor) {
    int32_t lPrice = 0, lVolume = 0;
    m_pFeed->vGetRow(iRow, lPrice, lVolume);
    // With 1 decimal the factor is 10 and 12345 becomes 123450. The cast truncates: with 3
    // decimals the factor is 0.1, so 12345 and 12346 both land on 1234 and share one volume.
    const int32_t lScaled = static_cast<int32_t>(static_cast<double>(lPrice) * dFactor);
    int32_t& l = m_mapToday[lScaled];
    l = static_cast<int32_t>(static_cast<uint32_t>(l) + static_cast<uint32_t>(lVolume));
    m_bFollowing = true;
}

// Works in two passes over the feed: first the rows that were incomplete earlier, then the rows
// from m_iNextRow on. Each row is added once, because it is either added or put in m_vPending when
// first met, and leaves that list when added. If row 7 of 10 is incomplete, m_vPending holds 7 and
// m_iNextRow becomes 10. Pending rows are tried again on a refresh that sees new rows.
int C_PQ_FUTURES_SOURCE::iRefresh() {
    if (!m_bActive) return 0;
    int iBits = 0;
    if ((m_pDoc && m_pDoc->bUpdateLinkedDocs(false)) || m_bFirstRefresh) iBits |= 2;
    if (m_pFeed->bHasNewRows() || m_bFirstRefresh) {
        // Prices are kept with two decimals whatever the contract's.
        const int iDecimals = std::clamp(iGetDecimals(), -6, 8);
        const double dFactor = std::pow(10.0, 2 - iDecimals);
        m_pFeed->vOpen();
        std::vector<int32_t> vStill;
        for (int32_t iRow : m_vPending) {
            if (m_pFeed->bRowComplete(iRow))
                vAddRow(iRow, dFactor);
            else
                vStill.push_back(iRow);
        }
        m_vPending.swap(vStill);
        m_pFeed->vClose();
        m_pFeed->vOpen();
        // Counted after the feed is opened again, so rows appended between the two passes are
        // scanned in this one.
        const int32_t n = m_pFeed->iRowCount();
        for (int32_t i = m_iNextRow; i < n; ++i) {
            if (m_pFeed->bRowComplete(i))
                vAddRow(i, dFactor);
            else
                m_vPending.push_back(i);
        }
        if (n > m_iNextRow) m_iNextRow = n;
        m_pFeed->vClose();
        iBits |= 1;
    }
    m_bFirstRefresh = false;
    return iBits;
}

void C_PQ_FUTURES_SOURCE::vGetToday(std::vector<T_PQ_ITEM>& v) const {
    v.clear();
    // The map is ordered by descending price, so the list needs no sort.
    for (const auto& [lPrice, lVolume] : m_mapToday) v.push_back(T_PQ_ITEM{lPrice, lVolume});
}

// ---- the holder --------------------------------------------------------------------

bool C_PQ_SOURCE::bTakesFuturesSource(const C_Commodity& o) {
    return o.bIsTfeFutures() || o.bIsTwiFutures() || o.bIsOption();
}

C_PQ_SOURCE::C_PQ_SOURCE(const C_Commodity& o, NTick::NKernel::C_TickList* pScreenTicks) {
    if (bTakesFuturesSource(o)) {
        m_pFutures = std::make_unique<C_PQ_FUTURES_SOURCE>(o, pNewKernelFeed(o));
        m_bFutures = true;
    } else {
        m_pStock = std::make_unique<C_PQ_STOCK_SOURCE>(o, pNewTickListTicks(pScreenTicks));
    }
}

C_PQ_SOURCE::C_PQ_SOURCE(std::unique_ptr<C_PQ_STOCK_SOURCE> p) : m_pStock(std::move(p)) {}
C_PQ_SOURCE::C_PQ_SOURCE(std::unique_ptr<C_PQ_FUTURES_SOURCE> p) : m_pFutures(std::move(p)), m_bFutures(true) {}
C_PQ_SOURCE::~C_PQ_SOURCE() = default;

// m_bFutures decides which pointer is followed, so the pointer handed to a constructor must not be
// null.
C_PQ_SOURCE_BASE& C_PQ_SOURCE::r() const {
    if (m_bFutures) return *m_pFutures;
    return *m_pStock;
}
