/*
 * Opens a lending store through an installed opener, reads a stock's rows on a loader thread and
 * lines them up with the document's bars, one record per bar. vLoad of the borrow array stops the
 * old run, hands the loader a copy of the code and bar times, then starts it; the loader writes
 * the owner's records and reports back through vRunEnded. The margin statistics array instead
 * loads on the calling thread, from the day file of a market total. The opener is shared by all
 * loaders and guarded by one mutex, while each borrow array has its own mutex for the end of a
 * run.
 */
#include "chart/datasource/LendingData.h"

#include "chart/view/DayTekScreen.h"
#include "foundation/BugOut.h"
#include "history/HisKinds.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <new>
#include <utility>

namespace {
std::mutex g_mLendingDataOpener;
F_OpenOIBroStore g_fnLendingDataOpener;

constexpr const char* kLendingDataLoaderName = "C_TekOiBorrowDataPro";
std::atomic<bool> g_bLendingDataAbsenceTraced{false};

std::unique_ptr<I_OIBroStore> pLendingDataOpenStore() {
    F_OpenOIBroStore fn;
    {
        // The copy lets the opener run without the lock. The scope must also end before
        // vTraceAbsentOIBroStore, which takes the same non-recursive mutex.
        std::lock_guard<std::mutex> g(g_mLendingDataOpener);
        fn = g_fnLendingDataOpener;
    }
    if (!fn) {
        vTraceAbsentOIBroStore();
        return nullptr;
    }
    return fn();
}

// The clamp comes before the cast because converting a double outside the int32 range is
// undefined. So 12.9 gives 12, 3e9 gives 2147483647, and NaN or infinity gives 0.
int32_t lLendingDataTruncated(double d) {
    if (!std::isfinite(d)) return 0;
    return static_cast<int32_t>(std::clamp(d, -2147483648.0, 2147483647.0));
}

}  // namespace

void vTraceAbsentOIBroStore() {
    {
        std::lock_guard<std::mutex> g(g_mLendingDataOpener);
        if (g_fnLendingDataOpener) return;
    }
    // The exchange lets one thread through even when several loaders find no opener at the same
    // moment.
    if (!g_bLendingDataAbsenceTraced.exchange(true))
        iBugOut(0, "[Tek] not attached: lending store (HIS\\OOW\\OIBro.DB): the lending and day-trade charts read zeros");
}

void vSetOIBroStoreOpener(F_OpenOIBroStore fn) {
    std::lock_guard<std::mutex> g(g_mLendingDataOpener);
    g_fnLendingDataOpener = std::move(fn);
}

bool bMarketTotalCode(const std::string& s) {
    return s == "1000" || s == "M_010300" || s == "4000" || s == "M_020300";
}

// Walks bars and records together, both in ascending date order. With records of days 8, 9 and 11
// and bars of days 10, 11, 12 and 13, bar 10 takes record 9, bar 11 takes record 11, and bars 12
// and 13 get empty records that repeat the day-trade values of record 11. Bars from iLoadedBars on
// are filled with empty records too, so the result has as many entries as vBarTimes.
void vAlignBorrowRecords(std::vector<T_FLOATOI_BORROW>& vOut, const std::vector<int32_t>& vBarTimes, int iLoadedBars,
                         const std::vector<T_FLOATOI_BORROW>& vRaw, size_t uFrom) {
    vOut.clear();
    const size_t N = vBarTimes.size();
    if (N == 0) return;
    vOut.reserve(N);
    auto empty = [&]() {
        T_FLOATOI_BORROW e;
        if (!vOut.empty()) {
            e.lDayTrade = vOut.back().lDayTrade;
            e.lVolume = vOut.back().lVolume;
        }
        return e;
    };
    const size_t L = std::min<size_t>(N, static_cast<size_t>(std::max(iLoadedBars, 0)));
    size_t k = uFrom;
    if (k < vRaw.size()) {
        T_FLOATOI_BORROW tCurrent = vRaw[k++];
        bool bExhausted = false;
        while (vOut.size() < L && !bExhausted) {
            // Bar times are in seconds, so the division gives the day number that sDate is
            // compared with.
            const int D = vBarTimes[vOut.size()] / 86400;
            // The next unread record lies after this bar: the bar gets an empty record and
            // tCurrent waits for a later one.
            if (D < tCurrent.sDate) {
                vOut.push_back(empty());
                continue;
            }
            T_FLOATOI_BORROW tOut = tCurrent;
            for (;;) {
                if (k >= vRaw.size()) {
                    bExhausted = true;
                    break;
                }
                tCurrent = vRaw[k++];
                // The record just read belongs to a later bar; it stays in tCurrent for the next
                // turn of the outer loop.
                if (tCurrent.sDate > D) break;
                tOut = tCurrent;  // the last record of a bar wins
            }
            vOut.push_back(tOut);
        }
    }
    while (vOut.size() < N) vOut.push_back(empty());
}

// ---- the loader ----------------------------------------------------------------------

C_TekOiBorrowDataPro::C_TekOiBorrowDataPro(C_DAY_TEK_DOC* pDoc, C_OI_Borrow_AUTO_ARRAY* pOwner, int iKind)
    : m_pDoc(pDoc), m_pOwner(pOwner), m_iKind(iKind) {}

// Stopping here matters because vRun uses the job and the raw rows, which are destroyed before the
// base class destructor runs.
C_TekOiBorrowDataPro::~C_TekOiBorrowDataPro() { vStop(); }

// False: stopped before the records were complete (no alignment).
bool C_TekOiBorrowDataPro::bRunKind(I_OIBroStore* pStore) {
    // Without a store the owner's records are left alone, yet the run counts as complete, so vRun
    // still sets the done flag.
    if (!pStore) return true;
    if (m_iKind == 0) {
        if (bStopFlag()) return false;
        std::vector<T_OIBorrowRow> v;
        if (!pStore->bQueryStockBorrow(m_tJob.sCode, v)) return true;  // the array stays as it was
        if (bStopFlag()) return false;
        m_iReadPos = 0;
        m_vRaw.assign(v.size(), T_FLOATOI_BORROW{});
        for (size_t i = 0; i < v.size(); ++i) {
            if (bStopFlag()) return false;
            T_FLOATOI_BORROW& r = m_vRaw[i];
            r.sDate = static_cast<int16_t>(v[i].DataDate);
            r.dLastRemain = v[i].last_stock_remain;
            r.dSell = v[i].today_stock_sell;
            r.dReturn = v[i].today_stock_return;
            r.dAdjust = v[i].today_stock_adjust;
            r.dRemain = v[i].today_stock_remain;
            r.dLimit = v[i].today_stock_limit;
        }
    } else if (m_iKind == 1) {
        if (bStopFlag()) return false;
        std::vector<T_OIDayTradeRow> v;
        if (!pStore->bQueryStockDayTrade(m_tJob.sCode, v)) return true;
        if (bStopFlag()) return false;
        m_iReadPos = 0;
        m_vRaw.clear();  // a reload never appends to the rows of the last one
        for (const T_OIDayTradeRow& x : v) {
            // Unlike the lending kind, which returns without aligning when stopped, this one goes
            // on to the alignment below.
            if (bStopFlag()) break;  // what was read is aligned
            T_FLOATOI_BORROW r;
            r.sDate = static_cast<int16_t>(x.DataDate);
            r.lDayTrade = lLendingDataTruncated(x.day_trade);
            r.lVolume = x.volume;
            m_vRaw.push_back(r);
        }
    } else {
        return true;
    }
    vAlignBorrowRecords(m_pOwner->m_vRecords, m_tJob.vBarTimes, m_tJob.iLoadedBars, m_vRaw,
                        static_cast<size_t>(m_iReadPos));
    return true;
}

// Whatever happens in the try block, vRunEnded is reached, so a waiter is released even after an
// exception. A store that fails to open is dropped and treated like a missing one. A run that was
// stopped early still sets bDone; it merely skips the closing trace.
void C_TekOiBorrowDataPro::vRun() {
    bool bDone = false;
    try {
        vTraceRunning(kLendingDataLoaderName);
        std::unique_ptr<I_OIBroStore> pStore = pLendingDataOpenStore();
        if (pStore && !pStore->bOpen()) pStore.reset();
        const bool bComplete = bRunKind(pStore.get());
        if (pStore) pStore->vCommitAndClose();
        if (m_pDoc) m_pDoc->vSetDataArrived();
        bDone = true;
        if (bComplete) vTraceOutRun(kLendingDataLoaderName);
    } catch (...) {
        // The done flag stays as it was: the charts keep "計算中...".
        vTraceException(kLendingDataLoaderName, __FILE__, __LINE__);
    }
    m_pOwner->vRunEnded(bDone);
}

// ---- the arrays -------------------------------------------------------------------------

C_OI_Borrow_AUTO_ARRAY::C_OI_Borrow_AUTO_ARRAY(C_DAY_TEK_DOC* pDoc, int iKind) : C_DISCARDABLE_ARRAY(pDoc), m_iKind(iKind) {
    m_pLoader = std::make_unique<C_TekOiBorrowDataPro>(pDoc, this, iKind);
}

// The loader holds a pointer to this object and calls vRunEnded on it, so it must go while the
// records, the mutex and the condition variable still exist.
C_OI_Borrow_AUTO_ARRAY::~C_OI_Borrow_AUTO_ARRAY() { m_pLoader.reset(); }

void C_OI_Borrow_AUTO_ARRAY::vLoad() {
    // The job and the records are used by the running loader without a lock, so the old run has to
    // be stopped before either is touched.
    m_pLoader->vStop();
    // Cleared before the charts of this acquisition compute.
    m_bDone.store(false, std::memory_order_release);
    C_TekOiBorrowDataPro::T_Job t;
    if (m_pDoc) {
        t.sCode = m_pDoc->m_oCommodity.sGetCode();
        // Copied so that the loader aligns against these times and does not walk the document's
        // records from its own thread.
        for (const T_GRID_REC& r : m_pDoc->m_vRecords) t.vBarTimes.push_back(r.lTime);
        t.iLoadedBars = m_pDoc->m_iLoadedCount;
    }
    m_pLoader->vSetJob(std::move(t));
    {
        std::lock_guard<std::mutex> g(m_mDone);
        // Reset before bStart: a quick run could otherwise set it to true first, and the late
        // reset would leave vWaitLoaderDone blocked.
        m_bRunDone = false;
    }
    if (!m_pLoader->bStart()) {
        // Nothing loads: the charts keep "計算中...".
        iBugOut(0, "[Tek] C_TekOiBorrowDataPro: the loader thread cannot be made");
        std::lock_guard<std::mutex> g(m_mDone);
        m_bRunDone = true;
        m_cvDone.notify_all();
    }
}

void C_OI_Borrow_AUTO_ARRAY::vRunEnded(bool bDone) {
    // Stored before m_bRunDone is set, so whoever returns from vWaitLoaderDone already sees the
    // flag of that run.
    if (bDone) m_bDone.store(true, std::memory_order_release);
    std::lock_guard<std::mutex> g(m_mDone);
    m_bRunDone = true;
    m_cvDone.notify_all();
}

// Returns at once if no load was ever started, since m_bRunDone begins as true.
void C_OI_Borrow_AUTO_ARRAY::vWaitLoaderDone() {
    std::unique_lock<std::mutex> g(m_mDone);
    m_cvDone.wait(g, [this] { return m_bRunDone; });
}

// For a code that is not a market total v stays empty, and the alignment runs with no records to
// hand out. The two M_ codes share the files of 1000 and 4000.
void C_OI_Remain_AUTO_ARRAY::vLoad() {
    if (!m_pDoc) return;
    const std::string sCode = m_pDoc->m_oCommodity.sGetCode();
    std::vector<T_FLOATOI_REMAIN> v;
    if (bMarketTotalCode(sCode)) {
        const std::string sFile = sCode == "M_010300" ? "1000" : sCode == "M_020300" ? "4000" : sCode;
        KIV::OIRemainDayHisFile f(true);
        f.m_bExistingOnly = true;
        // A file that cannot be opened keeps the array as it was.
        if (!f.bOpen(sFile.c_str())) return;
        v.resize(f.m_iRecordCount);
        const int n = v.empty() ? 0 : f.iRead(0, v.data(), static_cast<uint32_t>(v.size()));
        // Cut to what was really read; a count of zero or less leaves no records.
        v.resize(n > 0 ? static_cast<size_t>(n) : 0);
    }
    size_t k = 0;
    vAlignRecords(
        m_vRecords, *m_pDoc, true,
        [&](T_FLOATOI_REMAIN& r) {
            if (k >= v.size()) return false;
            r = v[k++];
            return true;
        },
        [](T_FLOATOI_REMAIN& o, const T_FLOATOI_REMAIN& r) { o = r; },
        [](const std::vector<T_FLOATOI_REMAIN>&) { return T_FLOATOI_REMAIN{}; });
    m_iBarCount = m_pDoc->iGetRecordCount();
    if (m_iBarCount > 0 && !m_vRecords.empty()) {
        // The earlier live record is saved before m_rLastLive takes the newest aligned one, then
        // put back through bAppendLive. Key 0, the value it starts with, means there is none to
        // put back.
        const T_FLOATOI_REMAIN tOld = m_rLastLive;
        m_rLastLive = m_vRecords.back();
        if (tOld.m_Key != 0) bAppendLive(tOld);
    }
}

// Null when the document is not a day document or the array was not made; a kind other than 0
// selects the day-trade array.
C_OI_Borrow_AUTO_ARRAY* pBorrowArrayOf(C_TEK_DOC* pDoc, int iKind) {
    auto* p = dynamic_cast<C_DAY_TEK_DOC*>(pDoc);
    if (!p) return nullptr;
    return dynamic_cast<C_OI_Borrow_AUTO_ARRAY*>((iKind == 0 ? p->m_pBorrowArray : p->m_pDayTradeArray).get());
}

C_OI_Remain_AUTO_ARRAY* pRemainArrayOf(C_TEK_DOC* pDoc) {
    auto* p = dynamic_cast<C_DAY_TEK_DOC*>(pDoc);
    return p ? dynamic_cast<C_OI_Remain_AUTO_ARRAY*>(p->m_pOiRemainArray.get()) : nullptr;
}

// If allocating one of the objects fails its pointer is left empty, and the two lookups above then
// return null. The arrays keep the address of rDoc.
void vMakeLendingArrays(C_DAY_TEK_DOC& rDoc) {
    rDoc.m_pBorrowArray.reset(new (std::nothrow) C_OI_Borrow_AUTO_ARRAY(&rDoc, 0));
    rDoc.m_pDayTradeArray.reset(new (std::nothrow) C_OI_Borrow_AUTO_ARRAY(&rDoc, 1));
    rDoc.m_pOiRemainArray.reset(new (std::nothrow) C_OI_Remain_AUTO_ARRAY(&rDoc));
}
