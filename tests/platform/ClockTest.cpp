// The process clock: an installed clock answers every reading, the tick count
// included (the pumps read it apart from the interface); once removed, the
// system clock answers again and the old clock is no longer asked.
#include "platform/Clock.h"

#include <gtest/gtest.h>

namespace {

TEST(ProcessClock, InstalledClockAnswersAndRemovedOneIsNoLongerAsked) {
    N_Platform::C_ManualClock manual;
    manual.m_dwTick = 0xFFFFFFF0u;
    manual.m_llUnix = 1700000000;
    manual.m_tLocal.iYear = 2031;
    N_Platform::vSetClock(&manual);
    EXPECT_EQ(&N_Platform::rClock(), &manual);
    EXPECT_EQ(N_Platform::dwGetTickCount(), 0xFFFFFFF0u);
    manual.m_dwTick += 0x20;  // past the wrap
    EXPECT_EQ(N_Platform::dwGetTickCount(), 0x10u);
    EXPECT_EQ(N_Platform::llGetUnixTime(), 1700000000);
    EXPECT_EQ(N_Platform::tGetLocalTime().iYear, 2031);

    N_Platform::vSetClock(nullptr);
    EXPECT_NE(&N_Platform::rClock(), &manual);
    const uint32_t dwBefore = N_Platform::dwGetTickCount();
    manual.m_dwTick = dwBefore + 3600000u;  // an hour on: only the removed clock moves
    const uint32_t dwAfter = N_Platform::dwGetTickCount();
    EXPECT_LT(N_Platform::iTickDiff(dwAfter, dwBefore), 3600000);
    EXPECT_GE(N_Platform::iTickDiff(dwAfter, dwBefore), 0) << "the system's tick count does not go back";
    EXPECT_GE(N_Platform::iTickDiff(N_Platform::rClock().dwTickCount(), dwAfter), 0)
        << "the interface and the in-line reading read one clock";
}

}  // namespace
