// J2 (the smoothed stochastic K, D and J = 3K - 2D) of the derived-data
// manager, and its live step with today's quote or today's ticks.
#include "markets/index/HisDataManger.h"

#include "decode/TradeDate.h"
#include "kernel/Data.h"
#include "kernel/Kernel.h"
#include "kernel/TickData.h"
#include "kernel/TickStructInfo.h"
#include "shell/SystemConfig.h"

#include <algorithm>
#include <memory>

namespace N_ApKernel {

namespace {

// The 54 five-minute intervals of the session, in seconds after midnight;
// the last one runs to the closing auction at 13:33:00.
struct T_FiveMinuteInterval {
    // Both bounds count as inside. Neighbouring intervals share their boundary second, and the
    // tick loop, which takes a tick once, gives it to the earlier one.
    int32_t iFrom;
    int32_t iTo;
};

constexpr int kIntervals = 54;

// The index must lie in 0 to 53. Index 0 gives 32400 to 32700, 09:00 to 09:05, and index 53 starts
// at 48300, 13:25, and ends at 48780 instead of 48600.
T_FiveMinuteInterval tInterval(int j) {
    const int32_t s = 32700 + 300 * j;
    return {s - 300, j == kIntervals - 1 ? 48780 : s};
}

// K must be updated first, because D is smoothed with the new K. From K = D = 50 an RSV of 80
// gives K = 33.33 + 26.67 = 60 and D = 33.33 + 20 = 53.33, so J is 73.33.
void vKdStep(double r, double& K, double& D) {
    K = K * 2 / 3 + r / 3;
    D = D * 2 / 3 + K / 3;
}

int32_t iTradeDay() { return g_lTradeDate.load(std::memory_order_relaxed) / 86400; }

}  // namespace

// Places the close of record i within the high-low range of the n records ending there, or of
// fewer near the start of the history. A close of 105 in a range of 100 to 110 gives 50.0005. The
// answer -1 means a bad index or a range without height, and callers test for a negative value and
// put another RSV in its place.
double C_HisDataManger::dRsvAt(int i, int n, const std::vector<T_KRecord>& v) {
    if (i < 0 || i >= static_cast<int>(v.size())) return -1;
    const float c = v[static_cast<size_t>(i)].fClose;
    float hi = v[static_cast<size_t>(i)].fHigh, lo = v[static_cast<size_t>(i)].fLow;
    for (int j = i, iTaken = 0; j >= 0 && iTaken < n; --j, ++iTaken) {
        hi = std::max(hi, v[static_cast<size_t>(j)].fHigh);
        lo = std::min(lo, v[static_cast<size_t>(j)].fLow);
    }
    if (hi > lo) return static_cast<double>((c - lo) * 100 / (hi - lo)) + 0.0005;
    return -1;
}

T_J2Data C_HisDataManger::tJ2Of(const std::vector<T_KRecord>& v, int n, bool bMinute) {
    T_J2Data t;
    const size_t iCount = v.size();
    // With more than n records the newest n - 1 are kept, so that the live bar completes a window
    // of n. For 100 records and n = 9 this starts at 92 and keeps the eight records 92 to 99.
    const size_t iFirst = iCount > static_cast<size_t>(n) ? iCount - static_cast<size_t>(n) + 1 : 0;
    if (bMinute) {
        for (size_t i = iFirst; i < iCount; ++i) t.vBars.push_back({v[i].iTime, v[i].fHigh, v[i].fLow, 0.0f, v[i].fClose});
    } else if (iFirst < iCount) {
        // The day form needs no bars: the high and low of the kept records are enough to widen
        // with today's quote later.
        t.fHigh = v[iFirst].fHigh;
        t.fLow = v[iFirst].fLow;
        for (size_t i = iFirst; i < iCount; ++i) {
            t.fHigh = std::max(t.fHigh, v[i].fHigh);
            t.fLow = std::min(t.fLow, v[i].fLow);
        }
    }
    double K = 50, D = 50, dPrevRsv = 50, r = 50;
    for (size_t i = 0; i < iCount; ++i) {
        r = i == 0 ? 50 : dRsvAt(static_cast<int>(i), n, v);
        // A window without height repeats the RSV of the record before, so K and D go on moving
        // towards that value.
        if (r < 0) r = dPrevRsv;
        dPrevRsv = r;
        vKdStep(r, K, D);
        if (i + 2 == iCount) t.dPrevJ = 3 * K - 2 * D;
    }
    t.dJ = 3 * K - 2 * D;
    t.dK = K;
    t.dD = D;
    t.dRsv = r;
    t.iTime = iCount ? std::max(v.back().iTime, 0) : 0;
    return t;
}

// Computes from the worker's own day vector without the lock and holds it just to store the
// result. With the switch off, a count of 0 or no records, an entry stored earlier stays as it is.
void C_HisDataManger::vCalcDayJ2(const std::string& sCode) {
    const T_CountSwitch& s = g_tConfig.tDayJ2;
    if (!s.bOn || s.iCount <= 0 || m_vDay.empty()) return;
    T_J2Data t = tJ2Of(m_vDay, s.iCount, false);
    std::lock_guard<std::recursive_mutex> h(m_csData);
    m_mapDayJ2[sCode] = std::move(t);
}

void C_HisDataManger::vCalcMinuteJ2(const std::string& sCode) {
    const T_CountSwitch& s = g_tConfig.tMinJ2;
    if (!s.bOn || s.iCount <= 0 || m_vMinute.empty()) return;
    T_J2Data t = tJ2Of(m_vMinute, s.iCount, true);
    std::lock_guard<std::recursive_mutex> h(m_csData);
    m_mapMinuteJ2[sCode] = std::move(t);
}

bool C_HisDataManger::bGetJ2(const std::string& sCode, const std::string& sKind, const T_StockInfoKeys& tKey,
                             T_J2Data& t) {
    // The stored state is copied under the lock and the live step runs on the
    // copy after it is released: the step calls the owner kernel and the
    // back-fill queue, whose locks are taken before this one elsewhere (a
    // kernel routine reading these stores), so holding it here could deadlock.
    if (sKind == "日J2") {
        {
            std::lock_guard<std::recursive_mutex> h(m_csData);
            auto it = m_mapDayJ2.find(sCode);
            if (it == m_mapDayJ2.end()) return false;
            t = it->second;
        }
        return bUpdateDayJ2Live(sCode, tKey, t);
    }
    if (sKind == "分J2") {
        {
            std::lock_guard<std::recursive_mutex> h(m_csData);
            auto it = m_mapMinuteJ2.find(sCode);
            if (it != m_mapMinuteJ2.end()) {
                t = it->second;
            } else {
                // A code without minute history starts from the neutral K = D = 50, so that
                // today's ticks alone can build its bars. The day kind has no such start and fails
                // instead.
                t = T_J2Data{};
                t.dD = t.dK = 50;
            }
        }
        return bUpdateMinuteJ2Live(tKey, t);
    }
    return false;
}

// Wraps the live prices in a record dated on the trade day and translates it with the same day key
// function as the day loader, which puts them on the same price scale as the adjusted history. The
// four arguments are overwritten.
void C_HisDataManger::vAdjustLivePrices(const C_TEK_DivTranslate& t, float& fClose, float& fOpen, float& fHigh,
                                        float& fLow) const {
    T_KRecord k, a;
    k.fClose = fClose;
    k.fOpen = fOpen;
    k.fHigh = fHigh;
    k.fLow = fLow;
    k.iTime = g_lTradeDate.load(std::memory_order_relaxed);
    t.bTranslateRecord(k, a, iDayKeyOfSeconds);
    fClose = a.fClose;
    fOpen = a.fOpen;
    fHigh = a.fHigh;
    fLow = a.fLow;
}

bool C_HisDataManger::bUpdateDayJ2Live(const std::string& sCode, const T_StockInfoKeys& tKey, T_J2Data& r) {
    if (!m_pOwnerKernel) return false;
    std::unique_ptr<T_Data> p(m_pOwnerKernel->pNewCurStatusData(tKey));
    if (!p) return false;
    // When the history already holds the trade day, another step would count that day twice.
    // Without a last price there is nothing to step with. Both cases answer true with the stored
    // values.
    if (r.iTime / 86400 == iTradeDay() || p->lGetLast() == 0 || !p->szGetCode()) return true;
    float fOpen = static_cast<float>(p->lGetOpen());
    float fHigh = static_cast<float>(p->lGetHigh());
    float fLow = static_cast<float>(p->lGetLow());
    float fLast = static_cast<float>(p->lGetLast());
    C_TEK_DivTranslate tDiv;
    bGetDivTranslate(sCode, tDiv);
    // The stored high and low come from records adjusted under this same switch, so the quote has
    // to be adjusted before it is compared with them.
    if (g_tConfig.bDivUse) vAdjustLivePrices(tDiv, fLast, fOpen, fHigh, fLow);
    r.fHigh = std::max(r.fHigh, fHigh);
    r.fLow = std::min(r.fLow, fLow);
    const double v =
        r.fHigh > r.fLow ? static_cast<double>((fLast - r.fLow) * 100 / (r.fHigh - r.fLow)) + 0.0005 : r.dRsv;
    vKdStep(v, r.dK, r.dD);
    // Today is a new bar, so the stored J becomes the previous one. This must come before dJ is
    // overwritten.
    r.dPrevJ = r.dJ;
    r.dJ = 3 * r.dK - 2 * r.dD;
    return true;
}

// The caller must have checked the owner kernel. The list is cleared first, so a failed lookup
// leaves it empty.
void C_HisDataManger::vGetTodayTicks(const T_StockInfoKeys& tKey, std::vector<T_LiveTick>& v) {
    v.clear();
    std::unique_ptr<T_TickData> p(m_pOwnerKernel->pNewTickData(tKey, nullptr));
    C_TickStructInfo* pInfo = m_pOwnerKernel->pGetTickStructInfo();
    if (!p || !pInfo) return;
    // The tick layout's first field is the time, its fourth the trade price.
    T_TickStructItem* pTime = pInfo->pGetItem(0);
    T_TickStructItem* pPrice = pInfo->pGetItem(3);
    if (!pTime || !pPrice) return;
    p->vLock();
    const int n = p->iGetCount();
    v.reserve(static_cast<size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i) v.push_back({pTime->iGetInt32(p.get(), i), pPrice->iGetInt32(p.get(), i)});
    p->vUnlock();
}

// Appends today's bars behind the m history bars already in the vector, in one pass over the
// ticks, which must be in time order. The result tells whether a tick with time 0 was met and
// skipped, not whether bars were added.
bool C_HisDataManger::bAppendFiveMinuteBars(std::vector<T_PriceBar>& vBars, const std::vector<T_LiveTick>& vTicks,
                                            size_t m, float fReference) {
    if (vTicks.empty()) return false;
    bool bNoTime = false;
    size_t iPos = 0;
    for (int j = 0; j < kIntervals; ++j) {
        const T_FiveMinuteInterval tI = tInterval(j);
        bool bCounted = false;
        float fHigh = 0, fLow = 0, fClose = 0;
        while (iPos < vTicks.size()) {
            const T_LiveTick& t = vTicks[iPos];
            if (t.iTime == 0) {
                bNoTime = true;
                ++iPos;
                continue;
            }
            if (t.iTime > tI.iTo) break;
            ++iPos;
            // A tick before the session's start has already been stepped over here and is dropped.
            if (t.iTime < tI.iFrom) continue;
            const float f = static_cast<float>(t.iPrice);
            fClose = f;
            fHigh = bCounted ? std::max(fHigh, f) : f;
            fLow = bCounted ? std::min(fLow, f) : f;
            bCounted = true;
        }
        if (!bCounted) continue;
        // The bars appended so far must equal the interval index, so intervals without trades are
        // filled with flat bars at the last close. If the first trade falls in interval 2 and
        // there is no history, two bars at the reference price come first. Intervals after the
        // last trade add nothing.
        size_t k = vBars.size() - m;
        while (k < static_cast<size_t>(j)) {
            const float f = k > 0 ? vBars.back().fClose : fReference;
            vBars.push_back({0, f, f, 0.0f, f});
            ++k;
        }
        vBars.push_back({0, fHigh, fLow, 0.0f, fClose});
    }
    return bNoTime;
}

bool C_HisDataManger::bUpdateMinuteJ2Live(const T_StockInfoKeys& tKey, T_J2Data& r) {
    if (!m_pOwnerKernel) return false;
    std::unique_ptr<T_Data> p(m_pOwnerKernel->pNewCurStatusData(tKey));
    if (!p) return false;
    std::vector<T_PriceBar> vBars = r.vBars;
    const size_t m = vBars.size();
    std::vector<T_LiveTick> vTicks;
    vGetTodayTicks(tKey, vTicks);
    // The request goes out on every call that gets this far, and its flag is set when no tick has
    // arrived yet.
    if (m_fnBackFill) m_fnBackFill(tKey, vTicks.empty());
    if (vTicks.empty() && vBars.empty()) return false;
    if (r.iTime / 86400 != iTradeDay())
        r.bNoTimeTick = bAppendFiveMinuteBars(vBars, vTicks, m, static_cast<float>(p->lGetReference()));
    // No bar was added when the history holds the trade day or no tick fell in the session, and
    // the stored values then stand.
    if (vBars.size() > m) {
        std::vector<T_KRecord> vK(vBars.size());
        for (size_t i = 0; i < vBars.size(); ++i) {
            vK[i].iTime = vBars[i].iTime;
            vK[i].fHigh = vBars[i].fHigh;
            vK[i].fLow = vBars[i].fLow;
            vK[i].fOpen = vBars[i].fOpen;
            vK[i].fClose = vBars[i].fClose;
        }
        const int n = g_tConfig.tMinJ2.iCount;
        // K and D already cover the first m bars, so the steps start at the first new one. The
        // history bars just fill the RSV window.
        for (size_t i = m; i < vBars.size(); ++i) {
            double v = i == 0 ? 50 : dRsvAt(static_cast<int>(i), n, vK);
            if (v < 0) v = r.dRsv;
            r.dRsv = v;
            vKdStep(v, r.dK, r.dD);
            if (i + 2 == vBars.size()) r.dPrevJ = 3 * r.dK - 2 * r.dD;
        }
        r.dJ = 3 * r.dK - 2 * r.dD;
    }
    return true;
}

}  // namespace N_ApKernel
