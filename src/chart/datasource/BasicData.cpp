/*
 * Reads a stock's fundamentals (monthly sales, quarterly income and ratios) on a loader thread and
 * turns them into records that match the chart's bars. An array's vLoad stops the previous run,
 * copies the code and bar times into a job and starts its C_TekBasicDataPro. The run opens a store
 * through the shared opener, spreads month and quarter rows into daily records in m_vLoaded and
 * aligns these into the owner's m_vRecords; the CSIN table instead stays at one record per
 * quarter. The run writes the records without a lock, so readers must wait for the loaded flag,
 * which vRunEnded sets last.
 */
#include "chart/datasource/BasicData.h"

#include "chart/view/DayTekScreen.h"
#include "decode/SecondsCount.h"
#include "foundation/BugOut.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <new>
#include <utility>

namespace {
// Guards g_fnBasicDataOpener, which loader threads read while another thread may be replacing it.
std::mutex g_mBasicDataOpener;
F_OpenBasicStore g_fnBasicDataOpener;

constexpr const char* kBasicDataLoaderName = "C_TekBasicDataPro";

// The database of one run, or null when none is installed (traced once).
std::unique_ptr<I_BAS_STOCK_READER> pBasicDataOpenStore() {
    // The opener is copied under the lock and called after it is released, so a slow open does not
    // hold up vSetBasicStoreOpener or the other loaders.
    F_OpenBasicStore fn;
    {
        std::lock_guard<std::mutex> g(g_mBasicDataOpener);
        fn = g_fnBasicDataOpener;
    }
    if (!fn) {
        static std::atomic<bool> s_bTraced{false};
        // exchange returns the old value, so when several loaders get here together only one of
        // them writes the trace.
        if (!s_bTraced.exchange(true))
            iBugOut(0, "[Tek] not attached: fundamentals database (BASIC.DB): the fundamentals charts read zeros");
        return nullptr;
    }
    return fn();
}

// The day number compared with a bar's time / 86400. The day stands before the month in
// T_PacketDate's initialiser, and the int16_t result holds day numbers up to 32767.
int16_t sDayOf(int iYear, int iMonth, int iDay) {
    T_PacketDate d{iYear, static_cast<uint8_t>(iDay), static_cast<uint8_t>(iMonth)};
    T_PacketTime t{0, 0, 0, 0};
    return static_cast<int16_t>(lDateTimeToSeconds(d, t) / kSecondsPerDay);
}

void vSpreadMonthOf(int iYear, int iMonth, const T_FLOATBAS_DATA& tValues, std::vector<T_FLOATBAS_DATA>& vOut) {
    const int n = iDaysInMonth(iYear, iMonth);  // 0 outside 1..12
    for (int d = 1; d <= n; ++d) {
        T_FLOATBAS_DATA r = tValues;
        r.sDate = sDayOf(iYear, iMonth, d);
        vOut.push_back(r);
    }
}

// Growth in percent against a reference month; a NULL figure on either
// side is no value (0).
double dGrowth(double dSales, double dReference) {
    if (dSales == kBasNullInt32 || dReference == kBasNullInt32) return 0;
    // Tested before zero sales, so 0 against 0 gives 100, as does a reference month that was not
    // found. A NULL on either side has already returned 0.
    if (dReference == 0) return 100.0;
    if (dSales == 0) return -100;
    // Dividing by the absolute value keeps the sign that of the change: 120 against 100 gives 20,
    // and 50 against -100 gives 150 rather than -150.
    return (dSales - dReference) * 100 / std::fabs(dReference);
}

}  // namespace

void vSetBasicStoreOpener(F_OpenBasicStore fn) {
    std::lock_guard<std::mutex> g(g_mBasicDataOpener);
    g_fnBasicDataOpener = std::move(fn);
}

// The key is year * 100 + month: 202402 becomes 29 records, one for each day of that February,
// alike but for sDate. A key of 0 or below, or a month outside 1..12, adds nothing.
void vSpreadMonth(int32_t lKey, const T_FLOATBAS_DATA& tValues, std::vector<T_FLOATBAS_DATA>& vOut) {
    if (lKey <= 0) return;
    vSpreadMonthOf(lKey / 100, lKey % 100, tValues, vOut);
}

void vSpreadQuarter(int32_t lKey, const T_FLOATBAS_DATA& tValues, std::vector<T_FLOATBAS_DATA>& vOut) {
    if (lKey <= 0) return;
    const int y = lKey / 10, q = lKey % 10;
    // A quarter digit outside 1..4 names no months.
    if (q < 1 || q > 4) return;
    // Quarter q covers months 3q - 2 to 3q: key 20233 splits into 2023 and 3 and fills months 7, 8
    // and 9.
    for (int o = 3 * q - 2; o <= 3 * q; ++o) vSpreadMonthOf(y, o, tValues, vOut);
}

// Searches rows iFirst to iLast, both included, and returns the first match. The figure comes back
// raw, so it may be kBasNullInt32, which dGrowth filters; a missing month gives 0.
double dFindMonthSales(int iYear, int iMonth, int iLast, int iFirst, const std::vector<T_BAS_FIN_SOLD_ROW>& v) {
    const int32_t lKey = iYear * 100 + iMonth;
    for (int i = std::max(iFirst, 0); i <= iLast && i < static_cast<int>(v.size()); ++i)
        if (v[static_cast<size_t>(i)].lYm == lKey) return static_cast<double>(v[static_cast<size_t>(i)].lSales);
    return 0;
}

// Gives each bar the latest record dated on or before its day, in one forward pass, so vLoaded has
// to rise by day. With records on days 9 and 11, bars on days 10, 11 and 12 get record 9, record
// 11 and zeros. The output has one record per bar whatever was loaded.
void vAlignBasRecords(std::vector<T_FLOATBAS_DATA>& vOut, const T_BasicLoadJob& tJob,
                      const std::vector<T_FLOATBAS_DATA>& vLoaded) {
    vOut.clear();
    const size_t N = tJob.vBarTimes.size();
    if (N == 0) return;
    vOut.reserve(N);
    // Only the first iLoadedBars bars are matched; the bars beyond them get zero records from the
    // last loop. A negative count is taken as 0.
    const size_t L = std::min<size_t>(N, static_cast<size_t>(std::max(tJob.iLoadedBars, 0)));
    size_t k = 0;
    if (k < vLoaded.size()) {
        T_FLOATBAS_DATA tCurrent = vLoaded[k++];
        bool bExhausted = false;
        while (vOut.size() < L && !bExhausted) {
            const int D = tJob.vBarTimes[vOut.size()] / 86400;
            // The bar lies before the next record, so it gets zeros and tCurrent is kept for the
            // following bar.
            if (D < tCurrent.sDate) {
                vOut.push_back(T_FLOATBAS_DATA{});
                continue;
            }
            T_FLOATBAS_DATA tOut = tCurrent;
            for (;;) {
                // The last record has been used: this bar still takes tOut, and later bars fall
                // through to the zero fill.
                if (k >= vLoaded.size()) {
                    bExhausted = true;
                    break;
                }
                tCurrent = vLoaded[k++];
                if (tCurrent.sDate > D) break;
                tOut = tCurrent;
            }
            vOut.push_back(tOut);
        }
    }
    while (vOut.size() < N) vOut.push_back(T_FLOATBAS_DATA{});
}

// ---- the loader -----------------------------------------------------------------

C_TekBasicDataPro::C_TekBasicDataPro(C_DAY_TEK_DOC* pDoc, C_Basic_AUTO_ARRAY* pOwner, int iTable, bool bConsolidated)
    : m_pDoc(pDoc), m_pOwner(pOwner), m_iTable(iTable), m_bConsolidated(bConsolidated) {}

// The run works on this object's m_tJob and m_vLoaded, so it is stopped before they are destroyed.
C_TekBasicDataPro::~C_TekBasicDataPro() { vStop(); }

// Hands out the daily records as loaded, before alignment. At the end it returns false and leaves
// r untouched; vRunTable sets the cursor back to 0.
bool C_TekBasicDataPro::bNextLoaded(T_FLOATBAS_DATA& r) {
    if (m_iCursor < 0 || m_iCursor >= static_cast<int>(m_vLoaded.size())) return false;
    r = m_vLoaded[static_cast<size_t>(m_iCursor++)];
    return true;
}

bool C_TekBasicDataPro::bLoadIncomeStat(I_BAS_STOCK_READER& rStore) {
    rStore.vSetConsolidated(false);
    // Both tables append to the same m_vLoaded, so this list sets the order in which
    // vAlignBasRecords meets their days. An empty or unreadable table is passed over and the other
    // is still read.
    for (int iTable : {BAS_TABLE_INCOME_STAT, BAS_TABLE_INCOME_STAT_IFRS}) {
        const int n = rStore.iCountStockRows(iTable, m_tJob.sCode);
        if (n <= 0) continue;
        std::vector<T_BAS_INCOME_ROW> v(static_cast<size_t>(n));
        const int r = rStore.iGetIncomeStatIFRS(m_tJob.sCode, n, v.data(), iTable);
        if (r == -1) {
            iBugOut(0, "資料毀損 [%d]", n);
            continue;
        }
        for (int i = 0; i < n; ++i) {
            const T_BAS_INCOME_ROW& x = v[static_cast<size_t>(i)];
            if (x.sYqtr <= 0) continue;
            if (iTable == BAS_TABLE_INCOME_STAT && i == 0) m_lFirstKey = x.sYqtr;
            T_FLOATBAS_DATA t;
            t.dEPS = x.ad[BAS_INC_EPS];
            t.dRevenue = x.ad[BAS_INC_REVENUE];
            t.dCost = x.ad[BAS_INC_COST];
            t.dOprIncome = x.ad[BAS_INC_OPR_INCOME];
            t.dNonOprIncome = x.ad[BAS_INC_NON_OPR_REVENUE];
            vSpreadQuarter(x.sYqtr, t, m_vLoaded);
        }
    }
    return true;
}

bool C_TekBasicDataPro::bLoadFinAnalysis(I_BAS_STOCK_READER& rStore, int n) {
    std::vector<T_BAS_FIN_ANALYSIS_ROW> v(static_cast<size_t>(n));
    if (rStore.iGetFinAnalysis(m_tJob.sCode, n, v.data()) == -1) return false;
    for (int i = 0; i < n; ++i) {
        const T_BAS_FIN_ANALYSIS_ROW& x = v[static_cast<size_t>(i)];
        if (x.sYqtr <= 0) continue;
        if (i == 0) m_lFirstKey = x.sYqtr;
        T_FLOATBAS_DATA t;
        t.dNetWorth = x.ad[BAS_FA_NET_WORTH];
        t.dROE = x.ad[BAS_FA_ROE];
        t.dROA = x.ad[BAS_FA_ROA];
        vSpreadQuarter(x.sYqtr, t, m_vLoaded);
    }
    return true;
}

bool C_TekBasicDataPro::bLoadFinSold(I_BAS_STOCK_READER& rStore, int n) {
    std::vector<T_BAS_FIN_SOLD_ROW> v(static_cast<size_t>(n));
    if (rStore.iGetFinSold(m_tJob.sCode, n, v.data()) == -1) {
        iBugOut(0, "資料庫毀損 FIN_SOLD");
        return false;
    }
    // The growth look-ups walk the rows in month order, as the database
    // hands them; kept so whatever the store's order.
    std::stable_sort(v.begin(), v.end(), [](const T_BAS_FIN_SOLD_ROW& a, const T_BAS_FIN_SOLD_ROW& b) {
        // Rows of one month are ordered by sKind, so dFindMonthSales finds the lowest kind first.
        return a.lYm != b.lYm ? a.lYm < b.lYm : a.sKind < b.sKind;
    });
    double dYearAgo = 0, dMonthAgo = 0;
    for (int i = 0; i < n; ++i) {
        const T_BAS_FIN_SOLD_ROW& x = v[static_cast<size_t>(i)];
        const int32_t m = x.lYm;
        if (m <= 0) continue;
        const int y = m / 100, o = m % 100;
        if (i == 0) m_lFirstKey = m;
        // Kept raw, NULL mark included, because dGrowth has to recognise it; only the stored
        // lSales is turned into 0.
        const double dSales = static_cast<double>(x.lSales);
        // With one row per month the same month a year ago is at i - 12, or nearer when months are
        // missing, so this window covers it. The first twelve rows have no such window: dYearAgo
        // stays 0 and their yearly growth is 100 unless the sales are NULL.
        if (i >= 12) dYearAgo = dFindMonthSales(y - 1, o, i, i - 12, v);
        // January looks for December of the year before: 202401 searches for 202312, where key - 1
        // would give 202400.
        if (i >= 1) dMonthAgo = o == 1 ? dFindMonthSales(y - 1, 12, i, i - 1, v) : dFindMonthSales(y, o - 1, i, i - 1, v);
        T_FLOATBAS_DATA t;
        // A NULL month is no value: it shows 0 and no growth.
        t.lSales = x.lSales == kBasNullInt32 ? 0 : x.lSales;
        t.dSalesYoY = dGrowth(dSales, dYearAgo);
        t.dSalesMoM = dGrowth(dSales, dMonthAgo);
        vSpreadMonth(m, t, m_vLoaded);
    }
    return true;
}

void C_TekBasicDataPro::vRunTable() {
    std::unique_ptr<I_BAS_STOCK_READER> pStore = pBasicDataOpenStore();
    if (!pStore || !pStore->bIsOpen()) return;  // records as they were
    m_iCursor = 0;
    m_vLoaded.clear();
    std::vector<T_FLOATBAS_DATA>& vRecords = m_pOwner->m_vRecords;
    switch (m_iTable) {
    case BAS_TABLE_INCOME_STAT_IFRS:
        bLoadIncomeStat(*pStore);
        vAlignBasRecords(vRecords, m_tJob, m_vLoaded);
        break;
    case BAS_TABLE_FIN_ANALYSIS:
    case BAS_TABLE_FIN_SOLD: {
        pStore->vSetConsolidated(m_bConsolidated);
        const int n = pStore->iCountStockRows(m_iTable, m_tJob.sCode);
        if (n > 0) {
            if (m_iTable == BAS_TABLE_FIN_ANALYSIS) bLoadFinAnalysis(*pStore, n);
            else bLoadFinSold(*pStore, n);
        }
        // Runs even when the stock has no rows: m_vLoaded is then empty and each bar gets a zero
        // record.
        vAlignBasRecords(vRecords, m_tJob, m_vLoaded);
        break;
    }
    case BAS_TABLE_INCOME_STAT_CSIN: {
        pStore->vSetConsolidated(m_bConsolidated);
        std::vector<T_BAS_INCOME_ROW> v;
        pStore->iGetIncomeStatCSIN(m_tJob.sCode, v);
        vRecords.clear();
        for (const T_BAS_INCOME_ROW& x : v) {
            T_FLOATBAS_DATA t;
            // Here sDate holds the quarter key, not a day number, and the records are not aligned,
            // so a bar index must not be used on this table.
            t.sDate = x.sYqtr;
            t.dEPS = x.ad[BAS_INC_EPS];
            vRecords.push_back(t);
        }
        break;
    }
    default: break;
    }
}

// The normal path and the catch both end in vRunEnded, so a thread in vWaitLoaderDone is released
// after a failed run too. Only a run that got through without an exception reports bDone.
void C_TekBasicDataPro::vRun() {
    bool bDone = false;
    try {
        vTraceRunning(kBasicDataLoaderName);
        if (!bStopFlag()) vRunTable();
        if (m_pDoc) m_pDoc->vSetDataArrived();
        bDone = true;
        vTraceOutRun(kBasicDataLoaderName);
    } catch (...) {
        // The loaded flag stays clear: the charts stay empty until the array
        // is loaded again.
        vTraceException(kBasicDataLoaderName, __FILE__, __LINE__);
    }
    m_pOwner->vRunEnded(bDone, m_lFirstKey);
}

// ---- the array ------------------------------------------------------------------

C_Basic_AUTO_ARRAY::C_Basic_AUTO_ARRAY(C_DAY_TEK_DOC* pDoc, int iTable, bool bConsolidated)
    : C_DISCARDABLE_ARRAY(pDoc), m_iTable(iTable) {
    m_pLoader = std::make_unique<C_TekBasicDataPro>(pDoc, this, iTable, bConsolidated);
}

// The loader goes first: its run writes m_vRecords and calls vRunEnded, which needs this array's
// mutex and condition variable.
C_Basic_AUTO_ARRAY::~C_Basic_AUTO_ARRAY() { m_pLoader.reset(); }

void C_Basic_AUTO_ARRAY::vLoad() {
    m_pLoader->vStop();
    // Cleared here, before the charts of this acquisition compute: they
    // read nothing until the new run has put its records in place.
    m_bLoaded.store(false, std::memory_order_release);
    // The job is a copy of the code and bar times, so the run aligns against this snapshot and
    // does not read the document's records from its own thread.
    T_BasicLoadJob t;
    if (m_pDoc) {
        t.sCode = m_pDoc->m_oCommodity.sGetCode();
        t.vBarTimes.reserve(m_pDoc->m_vRecords.size());
        for (const T_GRID_REC& r : m_pDoc->m_vRecords) t.vBarTimes.push_back(r.lTime);
        t.iLoadedBars = m_pDoc->m_iLoadedCount;
    }
    m_pLoader->vSetJob(std::move(t));
    {
        std::lock_guard<std::mutex> g(m_mDone);
        // Cleared before bStart; done afterwards, it could wipe out the end of a quick run and
        // leave vWaitLoaderDone blocked.
        m_bRunDone = false;
    }
    if (!m_pLoader->bStart()) {
        iBugOut(0, "[Tek] C_TekBasicDataPro: the loader thread cannot be made");
        std::lock_guard<std::mutex> g(m_mDone);
        // No run will report its end, so it is marked done here; m_bLoaded stays false.
        m_bRunDone = true;
        m_cvDone.notify_all();
    }
}

void C_Basic_AUTO_ARRAY::vRunEnded(bool bLoaded, int32_t lFirstKey) {
    if (bLoaded) {
        // The key is stored before the flag. A reader that sees m_bLoaded true with an acquire
        // load therefore also sees this key and the records written by the run.
        m_lFirstKey.store(lFirstKey, std::memory_order_release);
        m_bLoaded.store(true, std::memory_order_release);
    }
    std::lock_guard<std::mutex> g(m_mDone);
    m_bRunDone = true;
    m_cvDone.notify_all();
}

void C_Basic_AUTO_ARRAY::vWaitLoaderDone() {
    std::unique_lock<std::mutex> g(m_mDone);
    // The predicate covers spurious wake-ups and a run that ended before the wait began. Returning
    // means the run is over, not that it succeeded; m_bLoaded tells that.
    m_cvDone.wait(g, [this] { return m_bRunDone; });
}

// Null when pDoc is not a day document or holds no array for the table. The document keeps
// ownership of the result.
C_Basic_AUTO_ARRAY* pBasicArrayOf(C_TEK_DOC* pDoc, int iTable) {
    auto* p = dynamic_cast<C_DAY_TEK_DOC*>(pDoc);
    if (!p) return nullptr;
    for (const std::unique_ptr<C_DOC_DATA_ARRAY>& a : p->m_pBasicArrays)
        if (auto* b = dynamic_cast<C_Basic_AUTO_ARRAY*>(a.get()); b && b->iTable() == iTable) return b;
    return nullptr;
}

// Slot order does not matter to pBasicArrayOf, which searches by table. A slot whose nothrow
// allocation fails stays null, and the dynamic_cast there skips it.
void vMakeBasicArrays(C_DAY_TEK_DOC& rDoc) {
    const struct {
        int iTable;
        bool bConsolidated;
    } a[4] = {{BAS_TABLE_FIN_SOLD, false},
              {BAS_TABLE_FIN_ANALYSIS, true},
              {BAS_TABLE_INCOME_STAT_IFRS, false},
              {BAS_TABLE_INCOME_STAT_CSIN, false}};
    for (int i = 0; i < 4; ++i)
        rDoc.m_pBasicArrays[i].reset(new (std::nothrow) C_Basic_AUTO_ARRAY(&rDoc, a[i].iTable, a[i].bConsolidated));
}
