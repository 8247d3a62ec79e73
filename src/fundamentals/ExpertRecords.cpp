/*
 * Judges one stock's record against ten numbered growth conditions, and holds the process-wide
 * cache of such records and the factory for their data source. The tests read two maps ordered by
 * period, monthly revenue and quarterly figures, from the newest entry backwards, and a missing
 * comparison month or too few quarters fails the condition. Cache and factory have separate
 * mutexes, so neither blocks the other. The cache is filled once and must be cleared before other
 * records can replace it.
 */
#include "fundamentals/ExpertRecords.h"

#include "display/DisplayServices.h"

#include <iterator>
#include <mutex>
#include <utility>

namespace N_Quote {

// The order matches the case numbers in bMeetsExpertCondition, so a new condition needs its name
// and its case at the same index.
const char* const kExpertConditionNames[kExpertConditions] = {"營高Y1", "營升Y3", "營增Y3", "營增M3", "營YM3",
                                                              "營收增", "EPS Y1", "EPS增2", "三率增", "虧轉盈"};

namespace {

std::mutex g_factoryLock;
T_ExpertFundamentalsFactory g_fnFundamentals;

struct T_ExpertCache {
    std::mutex mx;
    std::vector<T_ExpertRecord> v;
};
T_ExpertCache& rCache() {
    static T_ExpertCache c;
    return c;
}

// Growth from e to f in percent; a comparison value of 0 follows IEEE rules.
double dGrowth(double e, double f) { return (f - e) / e * 100.0; }

// The newest n entries of a map, newest first.
template <class M>
std::vector<typename M::const_iterator> vNewest(const M& m, size_t n) {
    // The iterators point into the caller's map, which must outlive them.
    std::vector<typename M::const_iterator> v;
    for (auto it = m.end(); it != m.begin() && v.size() < n;) v.push_back(--it);
    return v;
}

// The comparison month (previous month for step 1, a year earlier for step
// 100) present, the values different, the growth at least t: for each of
// the three newest months.
bool bMonthlySteps(const std::map<int32_t, int32_t>& m, int32_t iStep, double t) {
    const auto v = vNewest(m, 3);
    if (v.size() < 3) return false;   // the oldest of fewer months never has its comparison month
    for (auto it : v) {
        const int32_t iBase = iStep == 1 ? iPreviousMonth(it->first) : iYearEarlier(it->first);
        const auto b = m.find(iBase);
        // Rejecting equal values also keeps 0/0 out of dGrowth; a base of 0 with a positive newer
        // value gives infinity and passes.
        if (b == m.end() || b->second == it->second) return false;
        if (!(dGrowth(b->second, it->second) >= t)) return false;
    }
    return true;
}

// Year-over-year growth of the three newest months at least t and falling
// strictly from each month to the one before it.
bool bRising(const std::map<int32_t, int32_t>& m, double t) {
    const auto v = vNewest(m, 3);
    if (v.size() < 3) return false;
    double dNewer = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        const auto b = m.find(iYearEarlier(v[i]->first));
        if (b == m.end() || b->second == v[i]->second) return false;
        const double g = dGrowth(b->second, v[i]->second);
        if (!(g >= t)) return false;
        // Growths of 12, 8 and 3 percent, newest first, pass; 12, 12 and 3 fail.
        if (i > 0 && !(g < dNewer)) return false;
        dNewer = g;
    }
    return true;
}

bool bYearHigh(const std::map<int32_t, int32_t>& m) {
    if (m.empty()) return false;
    const auto last = std::prev(m.end());
    // With 202405 newest, the scan starts after 202305 and compares 202306 to 202404. Gaps are
    // tolerated, a tie fails, and a lone month passes.
    for (auto it = m.upper_bound(last->first - 100); it != last; ++it)
        if (!(last->second > it->second)) return false;
    return true;
}

bool bRevenueGrowth(const std::map<int32_t, int32_t>& m) {
    if (m.empty()) return false;
    const auto last = std::prev(m.end());
    if (last->second == 0) return false;
    const auto p = m.find(iPreviousMonth(last->first));
    const auto y = m.find(iYearEarlier(last->first));
    if (p == m.end() || y == m.end()) return false;
    // Both growths must exceed 5 strictly, unlike the inclusive limit of bMonthlySteps.
    return dGrowth(p->second, last->second) > 5 && dGrowth(y->second, last->second) > 5;
}

}  // namespace

void vSetExpertFundamentals(T_ExpertFundamentalsFactory fn) {
    std::lock_guard<std::mutex> lock(g_factoryLock);
    g_fnFundamentals = std::move(fn);
}

std::unique_ptr<I_ExpertFundamentals> pOpenExpertFundamentals() {
    T_ExpertFundamentalsFactory fn;
    {
        std::lock_guard<std::mutex> lock(g_factoryLock);
        // Copied so that the factory runs outside the lock and may itself call
        // vSetExpertFundamentals without deadlock.
        fn = g_fnFundamentals;
    }
    return fn ? fn() : nullptr;
}

// January steps back a year: 202401 becomes 202400 - 88 = 202312.
int32_t iPreviousMonth(int32_t ym) { return ym % 100 > 1 ? ym - 1 : ym / 100 * 100 - 88; }

bool bMeetsExpertCondition(const T_ExpertRecord& r, int32_t iCondition) {
    const auto& m = r.mMonths;
    const auto q = vNewest(r.mQuarters, 5);
    // A does no bounds check, so each case must test q.size() first.
    auto A = [&](size_t i) { return q[i]->second.A; };
    switch (iCondition) {
    case 0: return bYearHigh(m);
    case 1: return bRising(m, 1.0);
    case 2: return bMonthlySteps(m, 100, 5.0);
    case 3: return bMonthlySteps(m, 1, 1.0);
    case 4: return bMonthlySteps(m, 100, 5.0) && bMonthlySteps(m, 1, 1.0);
    case 5: return bRevenueGrowth(m);
    case 6: return q.size() >= 5 && A(0) > A(1) && A(0) > A(2) && A(0) > A(3);
    case 7: return q.size() >= 3 && A(0) > 0 && A(0) > A(1) && A(1) > A(2);
    case 8: {
        if (q.size() < 2) return false;
        const T_ExpertQuarter& n = q[0]->second;
        const T_ExpertQuarter& p = q[1]->second;
        // The earlier quarter must be positive in all three figures, so a recovery from a loss
        // does not count here; case 9 covers that.
        return n.A > p.A && n.B > p.B && n.C > p.C && p.A > 0 && p.B > 0 && p.C > 0;
    }
    case 9: return q.size() >= 2 && A(0) > 0 && A(1) < 0 && q[0]->second.C > 0;
    default: return false;
    }
}

std::vector<T_ExpertRecord> vCopyExpertCache() {
    T_ExpertCache& c = rCache();
    std::lock_guard<std::mutex> lock(c.mx);
    return c.v;
}

bool bStoreExpertCache(const std::vector<T_ExpertRecord>& v) {
    T_ExpertCache& c = rCache();
    std::lock_guard<std::mutex> lock(c.mx);
    // The first filled store wins; storing an empty vector returns true but leaves the cache open
    // for the next caller.
    if (!c.v.empty()) return false;
    c.v = v;
    return true;
}

void vClearExpertCache() {
    T_ExpertCache& c = rCache();
    std::lock_guard<std::mutex> lock(c.mx);
    c.v.clear();
}

const char* pszLoadSpinnerFrame(int32_t p) {
    switch (p) {
    case 0: return "讀檔中  ＼  ";
    case 8: return "讀檔中  ｜  ";
    case 15: return "讀檔中  ／  ";
    case 22: return "讀檔中 －－ ";
    default: return nullptr;
    }
}

void vShowLoadSpinner(int32_t p) {
    // Positions without a frame of their own return null and leave the box showing the previous
    // frame.
    if (const char* psz = pszLoadSpinnerFrame(p)) rDisplayServices().vShowStatusBox(psz);
}

}  // namespace N_Quote
