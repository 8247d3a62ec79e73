#pragma once
// Paces a repeated action per cell: a grid that flashes a changed cell a
// few times asks, at each redraw, whether the cell's next flash is due.
// Tick counts are the platform's millisecond counter, which wraps at 2^32.
#include <cstddef>
#include <cstdint>
#include <vector>

struct T_RepeatTimerTable {
    T_RepeatTimerTable(int16_t nSlots, uint32_t dwInterval)
        : nSlots(nSlots), anRemaining(static_cast<std::size_t>(nSlots), -1), adwLast(static_cast<std::size_t>(nSlots), 0),
          adwNext(static_cast<std::size_t>(nSlots), 0), dwInterval(dwInterval) {}
    // Remaining r: the slot fires r + 1 more times, then switches itself off.
    void vArm(int32_t iSlot, int16_t nRemaining);
    void vDisarmAll();

    int16_t nSlots;
    std::vector<int16_t> anRemaining;   // below 0: off
    std::vector<uint32_t> adwLast, adwNext;
    uint32_t dwInterval;
};

// True when the slot's window has passed: one repeat consumed and the slot
// re-armed from now.
bool bTimedRepeatDue(T_RepeatTimerTable& t, int32_t iSlot);
