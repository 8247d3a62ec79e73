/*
 * Keeps one maker function for the whole process behind a mutex and builds a new raw-data object
 * from it on request; installing, asking, making and the one-time absence trace share that lock.
 */
#include "alarm/BiasLineData.h"

#include "foundation/BugOut.h"

#include <mutex>

namespace N_Alarm {

namespace {
std::mutex g_biasMakerLock;
T_BiasLineRawDataMaker g_fnBiasMaker;
bool g_bBiasAbsenceTraced = false;
}  // namespace

void vSetBiasLineRawDataMaker(T_BiasLineRawDataMaker fn) {
    std::lock_guard<std::mutex> hold(g_biasMakerLock);
    g_fnBiasMaker = std::move(fn);
}

std::unique_ptr<I_BiasLineRawData> pNewBiasLineRawData() {
    T_BiasLineRawDataMaker fn;
    {
        std::lock_guard<std::mutex> hold(g_biasMakerLock);
        // The copy is called after the lock is released, so a maker may itself use these functions
        // without deadlocking on the non-recursive mutex.
        fn = g_fnBiasMaker;
    }
    return fn ? fn() : nullptr;
}

bool bBiasLineRawDataAttached() {
    std::lock_guard<std::mutex> hold(g_biasMakerLock);
    return static_cast<bool>(g_fnBiasMaker);
}

void vTraceBiasLineRawDataAbsence() {
    {
        std::lock_guard<std::mutex> hold(g_biasMakerLock);
        if (g_fnBiasMaker || g_bBiasAbsenceTraced) return;
        g_bBiasAbsenceTraced = true;
    }
    iBugOut(0, "[Alarm] not attached: raw data of the formula platform: trend-line conditions do not fire");
}

}  // namespace N_Alarm
