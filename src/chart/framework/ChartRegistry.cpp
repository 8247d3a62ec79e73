/*
 * Keeps one process-wide table from chart id to the maker that builds that chart: entries are
 * stored by id, and callers fetch a maker and run it themselves. One mutex guards each access to
 * the table. A fixed list of ids is compared with the table to trace the ids that have no maker,
 * so that trace is useful only after registration is done.
 */
#include "chart/framework/ChartRegistry.h"

#include "foundation/BugOut.h"

#include <map>
#include <mutex>

namespace {
std::mutex g_mLock;
// Built on the first call, so a registration made during static initialisation still finds a
// constructed map.
std::map<int32_t, F_NewChart>& rMakers() {
    static std::map<int32_t, F_NewChart> m;
    return m;
}
}  // namespace

void vRegisterChartClass(int32_t iChartId, F_NewChart fn) {
    std::lock_guard<std::mutex> g(g_mLock);
    // A second maker for the same id replaces the first.
    rMakers()[iChartId] = std::move(fn);
}

bool bChartClassRegistered(int32_t iChartId) {
    std::lock_guard<std::mutex> g(g_mLock);
    return rMakers().count(iChartId) != 0;
}

// Hands out a copy, so the maker runs after the lock is released and may use the registry itself.
F_NewChart fnChartMaker(int32_t iChartId) {
    std::lock_guard<std::mutex> g(g_mLock);
    const auto it = rMakers().find(iChartId);
    return it == rMakers().end() ? F_NewChart{} : it->second;
}

void vClearChartRegistry() {
    std::lock_guard<std::mutex> g(g_mLock);
    rMakers().clear();
}

const std::vector<int32_t>& rFactoryChartIds() {
    static const std::vector<int32_t> v{0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,
                                        15,  16,  17,  18,  19,  20,  21,  22,  23,  24,  25,  29,  57,  62,  63,
                                        64,  65,  68,  69,  70,  71,  72,  73,  74,  75,  76,  77,  82,  83,  84,
                                        85,  90,  91,  92,  93,  94,  95,  96,  97,  98,  208, 220, 221, 225, 226,
                                        227, 228, 229, 230, 231, 242, 243, 244, 245, 246, 247, 248, 256, 257, 272};
    return v;
}

void vTraceUnservedChartIds() {
    // Runs of consecutive unserved ids of the table are written as "a-b".
    const std::vector<int32_t>& v = rFactoryChartIds();
    std::string s;
    int iCount = 0;
    for (size_t i = 0; i < v.size();) {
        if (bChartClassRegistered(v[i])) {
            ++i;
            continue;
        }
        // The run ends at a gap in the list or at a served id: with 57 and 62 to 65 unserved the
        // text is "57,62-65" and the count 5.
        size_t j = i;
        while (j + 1 < v.size() && v[j + 1] == v[j] + 1 && !bChartClassRegistered(v[j + 1])) ++j;
        if (!s.empty()) s += ',';
        s += std::to_string(v[i]);
        if (j > i) s += "-" + std::to_string(v[j]);
        iCount += static_cast<int>(j - i + 1);
        i = j + 1;
    }
    if (iCount > 0)
        iBugOut(0, "[Tek] no chart class registered for %d chart ids (%s): their boxes stay empty", iCount, s.c_str());
}
