/*
 * Checks the program stamp that W_Time builds from a file's write time and its running count of
 * seconds, which follows the tick counter and not the wall clock. A manual clock and a fixed time
 * zone make the results the same on any machine. The last test runs the clock thread and waits for
 * its callbacks.
 */
#include "foundation/Time.h"

#include "foundation/FileTime.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <atomic>
#include <string>
#include <thread>

namespace {

class TimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("TZ", "Asia/Taipei", 1);
        ::tzset();
        N_Platform::vSetClock(&m_clock);
    }
    // The platform holds a pointer to m_clock, so it must be reset before the fixture is
    // destroyed.
    void TearDown() override { N_Platform::vSetClock(nullptr); }
    N_Platform::C_ManualClock m_clock;
};

}  // namespace

TEST_F(TimeTest, ProgramStampFormat) {
    struct Case {
        int64_t llWrite;
        bool bKnown;
        int iBias;
        const char* pszStamp;
    };
    // The bias is in minutes and is subtracted from UTC: 02:20:30 with -480 gives 10:20:30, and
    // with 300 gives 21:20:30 the day before. An unknown write time counts from 1601.
    const Case cases[] = {
        {1709605230, true, -480, "-480#2024-03-05 10:20:30 LZO"},
        {1709605230, true, 300, "+300#2024-03-04 21:20:30 LZO"},
        {1709605230, true, 0, "0#2024-03-05 02:20:30 LZO"},
        {0, false, -480, "-480#1601-01-01 08:00:00 LZO"},
    };
    for (const auto& c : cases) EXPECT_EQ(W_Time::sMakeStamp(c.llWrite, c.bKnown, c.iBias), c.pszStamp);
    EXPECT_EQ(W_Time::iTimeZoneBias(1709605230), -480);
}

TEST_F(TimeTest, TheStampReadsTheProgramFileTriedWithExe) {
    std::string base = ::testing::TempDir() + "/tq-prog-" + std::to_string(::getpid());
    std::string exe = base + ".exe";
    FILE* f = std::fopen(exe.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    T_FileTime w = W_FileTime::FromUnix(1709605230);
    ASSERT_TRUE(W_FileTime().bSetTimes(exe, nullptr, &w, &w));
    const char* argv[] = {base.c_str()};
    W_Time t(1, argv);
    EXPECT_EQ(t.sProgramStamp(), "-480#2024-03-05 10:20:30 LZO");
    std::remove(exe.c_str());
    const char* none[] = {"/no/such/program"};
    EXPECT_EQ(W_Time(1, none).sProgramStamp(), "-480#1601-01-01 08:00:00 LZO");
}

// Adding 3000 ticks stays below the wrap and gives 3 seconds. A tick lower than the last one takes
// the wall clock as the new base, after which 1999 ticks count as one whole second.
TEST_F(TimeTest, CurrentSecondsFollowTheTicksAndRebaseOnAWrap) {
    m_clock.m_dwTick = 0xFFFFF000u;
    m_clock.m_llUnix = 1000;
    W_Time t(0, nullptr);
    EXPECT_EQ(t.llCurrentSeconds(), 1000);
    EXPECT_EQ(t.sDateText(), "19700101");

    // The wall clock moving does not move the current seconds; ticks do.
    m_clock.m_dwTick += 3000;
    m_clock.m_llUnix = 5000;
    t.vRefresh();
    EXPECT_EQ(t.llCurrentSeconds(), 1003);

    // The counter wraps: a new base of calendar time and tick count.
    m_clock.m_dwTick = 0x100;
    m_clock.m_llUnix = 5002;
    t.vRefresh();
    EXPECT_EQ(t.llCurrentSeconds(), 5002);
    m_clock.m_dwTick += 1999;
    t.vRefresh();
    EXPECT_EQ(t.llCurrentSeconds(), 5003);
}

TEST_F(TimeTest, TheClockThreadCallsBackAndStops) {
    W_Time t(0, nullptr);
    t.vSetInterval(1);
    std::atomic<int> calls{0};
    t.vSetCallback([](void* pv) { static_cast<std::atomic<int>*>(pv)->fetch_add(1); }, &calls);
    ASSERT_TRUE(t.bStartClock());
    while (calls.load() < 3) std::this_thread::yield();
    // The thread uses the local counter, so it must stop before the test returns.
    t.vStopClock();
    EXPECT_FALSE(t.bClockAlive());
}
