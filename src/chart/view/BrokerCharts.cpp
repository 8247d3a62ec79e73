/*
 * Keeps, behind one mutex, the chart makers by id and a single probe, and hands out copies of them
 * so that they run outside the lock.
 */
#include "chart/view/BrokerCharts.h"

#include <map>
#include <mutex>
#include <utility>

namespace {
std::mutex g_lock;
std::map<int, F_NewBrokerChart>& rMakers() {
    static std::map<int, F_NewBrokerChart> m;
    return m;
}
F_BrokerChartProbe g_fnProbe;
}  // namespace

bool bIsBrokerChartId(int iChartId) { return iChartId == 43 || iChartId == 44 || iChartId == 45 || iChartId == 275; }

void vRegisterBrokerChartClass(int iChartId, F_NewBrokerChart fn) {
    std::lock_guard<std::mutex> l(g_lock);
    // A second registration of an id replaces the first; the id is not checked against
    // bIsBrokerChartId.
    rMakers()[iChartId] = std::move(fn);
}

F_NewBrokerChart fnBrokerChartMaker(int iChartId) {
    std::lock_guard<std::mutex> l(g_lock);
    const auto it = rMakers().find(iChartId);
    return it == rMakers().end() ? F_NewBrokerChart() : it->second;
}

void vSetBrokerChartProbe(F_BrokerChartProbe fn) {
    std::lock_guard<std::mutex> l(g_lock);
    g_fnProbe = std::move(fn);
}

bool bBrokerChartOf(const C_TEKCHART* pChart, int& iBrokerId) {
    // Called with g_lock held, a probe that used these functions would deadlock, as std::mutex is
    // not recursive.
    F_BrokerChartProbe fn;
    {
        std::lock_guard<std::mutex> l(g_lock);
        fn = g_fnProbe;
    }
    return pChart && fn && fn(*pChart, iBrokerId);
}

void vClearBrokerChartClasses() {
    std::lock_guard<std::mutex> l(g_lock);
    rMakers().clear();
    g_fnProbe = nullptr;
}
