/*
 * Keeps a countdown and a time window per slot: vArm starts them, and bTimedRepeatDue consumes a
 * repeat once the window has passed.
 */
#include "lists/RepeatTimer.h"

#include "platform/Clock.h"

void T_RepeatTimerTable::vArm(int32_t iSlot, int16_t nRemaining) {
    if (iSlot < 0 || iSlot >= nSlots) return;
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    anRemaining[static_cast<std::size_t>(iSlot)] = nRemaining;
    adwLast[static_cast<std::size_t>(iSlot)] = dwNow;
    adwNext[static_cast<std::size_t>(iSlot)] = dwNow + dwInterval;
}

void T_RepeatTimerTable::vDisarmAll() {
    for (auto& n : anRemaining) n = -1;
}

bool bTimedRepeatDue(T_RepeatTimerTable& t, int32_t iSlot) {
    if (iSlot < 0 || iSlot >= t.nSlots) return false;
    const std::size_t i = static_cast<std::size_t>(iSlot);
    if (t.anRemaining[i] < 0) return false;
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    const uint32_t dwLast = t.adwLast[i], dwNext = t.adwNext[i];
    // A window that wraps has dwNext below dwLast: 4294967000 plus 500 gives 204, so the slot is
    // due from 205 up to just below dwLast.
    const bool bDue = dwNext >= dwLast ? (dwNow < dwLast || dwNow > dwNext) : (dwNext < dwNow && dwNow < dwLast);
    if (!bDue) return false;
    --t.anRemaining[i];
    t.adwLast[i] = dwNow;
    t.adwNext[i] = dwNow + t.dwInterval;
    return true;
}
