/*
 * Loads the holdings from the ring file on the calling thread and the distribution rows on a
 * loader thread. The loader publishes its rows under m_mRecords, raises m_bDone and then tells the
 * document, so a reader that sees bDone can take a snapshot of the finished rows. A second mutex
 * and condition variable track the end of a run for vWaitLoaderDone, apart from whether it
 * succeeded.
 */
#include "chart/datasource/ShareholdingData.h"

#include "chart/view/DayTekScreen.h"
#include "foundation/BugOut.h"
#include "history/RingFile.h"
#include "history/RingFileFormat.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {
std::mutex g_mShareholdingDataOpener;
F_OpenEquityStore g_fnShareholdingDataOpener;
std::atomic<bool> g_bShareholdingDataAbsenceTraced{false};
}  // namespace

void vAlignGhrRecords(std::vector<T_GHR_DATA>& vOut, const C_TEK_DOC& rDoc, const std::vector<T_GHR_DATA>& vSource) {
    // k walks the source once. The last callback repeats the latest record placed: with records
    // for days 5 and 8, bars 6 and 7 carry the figures of day 5.
    size_t k = 0;
    vAlignRecords(
        vOut, rDoc, bAlignByTime(rDoc),
        [&](T_GHR_DATA& r) {
            if (k >= vSource.size()) return false;
            r = vSource[k++];
            return true;
        },
        [](T_GHR_DATA& o, const T_GHR_DATA& r) { o = r; },
        [](const std::vector<T_GHR_DATA>& v) { return v.empty() ? T_GHR_DATA{} : v.back(); });
}

void C_GHR_AUTO_ARRAY::vLoad() {
    // Records already loaded are kept; a load that left the array empty is tried again on the next
    // call.
    if (!m_vRecords.empty() || !m_pDoc) return;
    std::string sCode = m_pDoc->m_oCommodity.sGetCode();
    if (sCode.size() > 21) sCode.resize(21);
    std::vector<T_GHR_DATA> v;
    {
        C_ISTREAM_GHR f(sCode.c_str());
        if (f.m_iCount > 0) {
            std::vector<T_GHRRecord> a(static_cast<size_t>(f.m_iCount));
            const int n = f.iRead(0, f.m_iCount, a.data(), static_cast<int>(a.size() * sizeof(T_GHRRecord)));
            for (int i = 0; i < n; ++i) {
                T_GHR_DATA r;
                r.sDay = a[static_cast<size_t>(i)].sDay;
                r.uHoldings = static_cast<uint32_t>(a[static_cast<size_t>(i)].alValue[0]);
                r.lRate = a[static_cast<size_t>(i)].alValue[1];
                v.push_back(r);
            }
        }
    }
    vAlignGhrRecords(m_vRecords, *m_pDoc, v);
}

std::string sFieldText(const char* p, size_t uWidth) {
    // The width is tested before p[n] is read, so a field filled to its last character is not read
    // beyond its end.
    size_t n = 0;
    while (n < uWidth && p[n] != 0) ++n;
    return std::string(p, n);
}

int64_t llLevelLow(const T_EquityData& r) {
    const std::string s = sFieldText(r.UnitRating, sizeof r.UnitRating);
    // For 400001-600000 this gives 400001. Without a dash, find returns npos and the whole text is
    // parsed; text that does not start with a number gives 0.
    return std::strtoll(s.substr(0, s.find('-')).c_str(), nullptr, 10);
}

double dShareOf(const T_EquityData& r) { return std::strtod(sFieldText(r.Share, sizeof r.Share).c_str(), nullptr); }

void vSetEquityStoreOpener(F_OpenEquityStore fn) {
    std::lock_guard<std::mutex> g(g_mShareholdingDataOpener);
    g_fnShareholdingDataOpener = std::move(fn);
}

void vTraceAbsentEquityStore() {
    {
        std::lock_guard<std::mutex> g(g_mShareholdingDataOpener);
        if (g_fnShareholdingDataOpener) return;
    }
    // exchange returns the former value, so one caller writes the trace even when several loaders
    // arrive together.
    if (!g_bShareholdingDataAbsenceTraced.exchange(true))
        iBugOut(0, "[Tek] not attached: shareholding distribution store (GHR\\GHR.db): 散戶/大戶 charts read zeros");
}

void C_EquityDataLoader::vRun() {
    constexpr const char* kName = "C_EquityDataLoader";
    try {
        vTraceRunning(kName);
        F_OpenEquityStore fn;
        {
            std::lock_guard<std::mutex> g(g_mShareholdingDataOpener);
            // The opener is copied under the lock and called outside it, so a slow store does not
            // block vSetEquityStoreOpener.
            fn = g_fnShareholdingDataOpener;
        }
        if (!fn) vTraceAbsentEquityStore();
        std::unique_ptr<I_EquityStore> p = fn ? fn() : nullptr;
        std::vector<T_EquityData> vRows, vOut;
        if (!bStopFlag() && p && p->bGetData(m_sCode, vRows))
            for (const T_EquityData& r : vRows) {
                if (bStopFlag()) break;
                vOut.push_back(r);
            }
        // A store error still ends the load: the charts show zeros.
        m_pArray->vPublish(std::move(vOut));
        // Raised after vPublish: the release pairs with the acquire in bDone, so a thread that
        // sees the flag also sees the rows.
        m_bDone.store(true, std::memory_order_release);
        if (m_pDoc) m_pDoc->vSetDataArrived();
        vTraceOutRun(kName);
    } catch (...) {
        vTraceException(kName, __FILE__, __LINE__);
    }
    // Outside the try block so that waiters are also released after an exception, which leaves
    // m_bDone false if it came before the store above.
    m_pArray->vRunEnded();
}

C_EQUITY_ARRAY::C_EQUITY_ARRAY(C_DAY_TEK_DOC* pDoc) : C_DISCARDABLE_ARRAY(pDoc) {
    m_pLoader = std::make_unique<C_EquityDataLoader>(pDoc, this);
}

// The loader goes first, as its thread uses this array's rows, mutexes and condition variable.
C_EQUITY_ARRAY::~C_EQUITY_ARRAY() { m_pLoader.reset(); }

void C_EQUITY_ARRAY::vLoad() {
    // Stopping comes before the resets: a run told to stop still publishes the rows it has copied
    // and sets m_bDone.
    m_pLoader->vStop();
    // A reload starts clean: the charts wait for its own rows.
    m_pLoader->m_bDone.store(false, std::memory_order_release);
    {
        std::lock_guard<std::mutex> g(m_mRecords);
        m_vRecords.clear();
    }
    std::string sCode = m_pDoc ? m_pDoc->m_oCommodity.sGetCode() : std::string();
    if (sCode.size() > 20) sCode.resize(20);
    m_pLoader->m_sCode = sCode;
    {
        std::lock_guard<std::mutex> g(m_mRun);
        // Cleared before the start; a short run could otherwise end first, and its signal would be
        // overwritten and the waiter left hanging.
        m_bRunEnded = false;
    }
    if (!m_pLoader->bStart()) {
        iBugOut(0, "[Tek] C_EquityDataLoader: the loader thread cannot be made");
        // No run will report its end in this case, so waiters are released here.
        vRunEnded();
    }
}

void C_EQUITY_ARRAY::vRunEnded() {
    std::lock_guard<std::mutex> g(m_mRun);
    m_bRunEnded = true;
    m_cvRun.notify_all();
}

void C_EQUITY_ARRAY::vWaitLoaderDone() {
    std::unique_lock<std::mutex> g(m_mRun);
    // The flag starts out true, so waiting before the first load returns at once.
    m_cvRun.wait(g, [this] { return m_bRunEnded; });
}

std::vector<T_EquityData> C_EQUITY_ARRAY::vSnapshot() const {
    std::lock_guard<std::mutex> g(m_mRecords);
    return m_vRecords;
}

void C_EQUITY_ARRAY::vPublish(std::vector<T_EquityData>&& v) {
    std::lock_guard<std::mutex> g(m_mRecords);
    m_vRecords.swap(v);
}

C_GHR_AUTO_ARRAY* pGhrArrayOf(C_TEK_DOC* pDoc) {
    auto* p = dynamic_cast<C_DAY_TEK_DOC*>(pDoc);
    return p ? dynamic_cast<C_GHR_AUTO_ARRAY*>(p->m_pGhrArray.get()) : nullptr;
}

C_EQUITY_ARRAY* pEquityArrayOf(C_TEK_DOC* pDoc) {
    auto* p = dynamic_cast<C_DAY_TEK_DOC*>(pDoc);
    return p ? dynamic_cast<C_EQUITY_ARRAY*>(p->m_pEquityArray.get()) : nullptr;
}

void vMakeShareholdingArrays(C_DAY_TEK_DOC& rDoc) {
    rDoc.m_pGhrArray.reset(new (std::nothrow) C_GHR_AUTO_ARRAY(&rDoc));
    rDoc.m_pEquityArray.reset(new (std::nothrow) C_EQUITY_ARRAY(&rDoc));
}
