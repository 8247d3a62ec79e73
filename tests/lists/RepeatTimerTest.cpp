// The repeat timer's due window at the edges of the 32-bit millisecond
// counter, and the slots it refuses.
#include "lists/RepeatTimer.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

class C_ManualClock : public N_Platform::I_Clock {
public:
    C_ManualClock() { N_Platform::vSetClock(this); }
    ~C_ManualClock() override { N_Platform::vSetClock(nullptr); }
    uint32_t dwTickCount() override { return m_dwTick; }
    N_Platform::T_LocalTime tLocalTime() override { return {}; }
    int64_t llUnixTime() override { return 0; }
    uint32_t m_dwTick = 0;
};

constexpr uint32_t kTop = 0xFFFFFFFFu;

TEST(RepeatTimer, DueWindowAcrossTheCounterWrap) {
    struct T_Case {
        const char* pszName;
        uint32_t dwArmed;   // last; next = last + 2000 (mod 2^32)
        uint32_t dwNow;
        bool bDue;
    } const kCases[] = {
        {"before next", 1000, 2999, false},
        {"at next", 1000, 3000, false},
        {"past next", 1000, 3001, true},
        {"counter wrapped below last", 1000, 999, true},
        {"armed near the top, still before the wrap", kTop - 500, kTop - 100, false},
        {"armed near the top, at the top", kTop - 500, kTop, false},
        {"armed near the top, wrapped but before next", kTop - 500, 1000, false},
        {"armed near the top, at next after the wrap", kTop - 500, 1499, false},
        {"armed near the top, past next after the wrap", kTop - 500, 1500, true},
        {"armed near the top, next at the very top", kTop - 2000, kTop, false},
        {"armed near the top, just after the wrap to 0", kTop - 2000, 0, true},
    };
    C_ManualClock clock;
    for (const T_Case& c : kCases) {
        SCOPED_TRACE(c.pszName);
        T_RepeatTimerTable t(4, 2000);
        clock.m_dwTick = c.dwArmed;
        t.vArm(2, 3);
        clock.m_dwTick = c.dwNow;
        EXPECT_EQ(c.bDue, bTimedRepeatDue(t, 2));
        // A due slot consumed one repeat and runs from now; a slot not due is unchanged.
        EXPECT_EQ(c.bDue ? 2 : 3, t.anRemaining[2]);
        EXPECT_EQ(c.bDue ? c.dwNow : c.dwArmed, t.adwLast[2]);
    }
}

TEST(RepeatTimer, RefusedSlotsChangeNothing) {
    C_ManualClock clock;
    T_RepeatTimerTable t(3, 2000);
    clock.m_dwTick = 100;
    t.vArm(0, 3);
    clock.m_dwTick = 100000;
    EXPECT_FALSE(bTimedRepeatDue(t, -1));
    EXPECT_FALSE(bTimedRepeatDue(t, 3)) << "the slot count itself";
    EXPECT_FALSE(bTimedRepeatDue(t, 1)) << "a new table's slots are idle";
    t.vArm(1, -1);
    EXPECT_FALSE(bTimedRepeatDue(t, 1)) << "a negative count switches the slot off";
    EXPECT_TRUE(bTimedRepeatDue(t, 0));
}

}  // namespace
