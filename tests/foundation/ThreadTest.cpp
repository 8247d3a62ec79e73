/*
 * Drives C_Thread through one worker subclass and checks its start, stop, restart, naming,
 * priority and exception tracing. The worker's routine notes what it sees from inside the thread
 * (nice value, thread name, number of runs), and the tests read those notes from outside, mostly
 * after vStop() has joined the thread. A Loop worker ends on the stop flag, while the other two
 * modes end by themselves and are still joined by vStop(). The mapping of type names and
 * priorities is also checked as plain functions over tables, without a thread.
 */
#include "foundation/Thread.h"
#include "platform/Clock.h"
#include "platform/ThreadSys.h"
#include "platform/TraceSink.h"
#include "support/TraceListenerFolder.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace {

using N_System::N_Thread::C_Thread;

// A worker whose behaviour each case picks.
class C_TestThread : public C_Thread {
public:
    // Loop runs until the stop flag is set, OneShot returns right after its notes, and Throw
    // raises after them, so the notes are filled in whichever mode runs.
    enum E_Mode { Loop, OneShot, Throw };
    explicit C_TestThread(E_Mode mode) : m_eMode(mode) {}
    // The join has to happen here, while the fields and the vRun() override still exist. Once this
    // destructor ends, a routine still running would write to destroyed members.
    ~C_TestThread() override { vStop(); }

    // Atomic because a test may read the counters while the routine is still running, as the wait
    // on m_iSteps does.
    std::atomic<int> m_iRuns{0};
    std::atomic<int> m_iSteps{0};
    std::atomic<int> m_iNice{0};
    // A plain array with no lock: read it only after vStop() has joined the writer. Its 16 bytes
    // are the Linux limit for a thread name, 15 bytes and the NUL.
    char m_szName[16] = {};

protected:
    void vRun() override {
        try {
            vTraceRunning("C_TestThread");
            m_iNice = N_Platform::iCurrentThreadNice();
            pthread_getname_np(pthread_self(), m_szName, sizeof m_szName);
            // Counted before the mode is looked at and before the first check of the stop flag, so
            // a run that throws, returns or is stopped at once still counts as one.
            ++m_iRuns;
            if (m_eMode == Throw) throw std::runtime_error("step failed");
            if (m_eMode == OneShot) return;
            while (!bStopFlag()) {
                ++m_iSteps;
                N_Platform::vSleep(1);
            }
            // Reached by Loop alone: OneShot has returned by now and Throw has jumped to the
            // handler.
            vTraceOutRun("C_TestThread");
        } catch (...) {
            vTraceException("C_TestThread", __FILE__, __LINE__);
        }
    }

private:
    E_Mode m_eMode;
};

// Stopping an object without a thread must change nothing. After a real run the flag stays set
// instead, as the parameterized test checks.
TEST(ThreadTest, NeverStartedStopLeavesStopFlagClear) {
    C_TestThread t(C_TestThread::Loop);
    t.vStop();
    EXPECT_FALSE(t.bStopFlag());
    EXPECT_FALSE(t.bHasThread());
}

// iStarts is both the number of bStart() calls made in a row, with no vStop() between them, and
// the number of runs expected.
struct T_StartCase {
    const char* pszName;
    C_TestThread::E_Mode eMode;
    int iStarts;
};

class ThreadStartTest : public ::testing::TestWithParam<T_StartCase> {};

// The stop flag must be clear after each start, including one that has just ended a previous run.
// With three starts of a Loop worker, two threads are ended by the next start and the third by
// vStop(), which gives three runs.
TEST_P(ThreadStartTest, EachStartRunsTheRoutineAfreshAndStopJoins) {
    const auto& c = GetParam();
    C_TestThread t(c.eMode);
    for (int i = 0; i < c.iStarts; ++i) {
        ASSERT_TRUE(t.bStart());
        EXPECT_TRUE(t.bStarted());
        EXPECT_FALSE(t.bStopFlag());
    }
    t.vStop();
    EXPECT_EQ(c.iStarts, t.m_iRuns.load());
    EXPECT_FALSE(t.bRunning());
    EXPECT_FALSE(t.bHasThread());
    EXPECT_TRUE(t.bStopFlag());
}

// The last argument turns pszName into the test's name, so each name must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ThreadStartTest,
    ::testing::Values(T_StartCase{"loop_once", C_TestThread::Loop, 1},
                      // Restart while running ends and joins the previous thread first.
                      T_StartCase{"restart_while_running", C_TestThread::Loop, 3},
                      // A routine that returns before the starter polls must not hang it.
                      T_StartCase{"oneshot_returns_at_once", C_TestThread::OneShot, 1},
                      T_StartCase{"oneshot_restart", C_TestThread::OneShot, 2},
                      // An exception ends the run; the object can be started again.
                      T_StartCase{"exception_then_restart", C_TestThread::Throw, 2}),
    [](const auto& info) { return std::string(info.param.pszName); });

// A routine that has ended does not release its thread: bRunning() turns false while bHasThread()
// stays true until vStop() joins it.
TEST(ThreadTest, FinishedOneShotIsJoinedAtOnce) {
    C_TestThread t(C_TestThread::OneShot);
    ASSERT_TRUE(t.bStart());
    while (t.bRunning()) N_Platform::vSleep(1);
    EXPECT_TRUE(t.bStarted());
    EXPECT_TRUE(t.bHasThread());
    t.vStop();
    EXPECT_FALSE(t.bHasThread());
}

TEST(ThreadTest, FailedStartSetsStopFlag) {
    C_TestThread t(C_TestThread::Loop);
    // Makes just the next thread creation fail, so the first bStart() below fails and the second
    // one succeeds.
    N_Platform::vFailThreadCreations(1);
    EXPECT_FALSE(t.bStart());
    EXPECT_TRUE(t.bStopFlag());
    EXPECT_FALSE(t.bHasThread());
    EXPECT_EQ(0, t.m_iRuns.load());
    // The failure was a one-off: the next start works.
    EXPECT_TRUE(t.bStart());
}

TEST(ThreadTest, DestroyWhileRunningWaitsForTheRoutine) {
    // Points into the worker, so it may be read only inside the block below. The run count is
    // copied out for the check after the worker is gone.
    std::atomic<int>* pSteps = nullptr;
    int iRuns = 0;
    {
        auto t = std::make_unique<C_TestThread>(C_TestThread::Loop);
        ASSERT_TRUE(t->bStart());
        pSteps = &t->m_iSteps;
        while (pSteps->load() == 0) N_Platform::vSleep(1);
        iRuns = t->m_iRuns;
    }
    EXPECT_EQ(1, iRuns);
}

// Threads show by kind in a thread list (what a measure of a running
// terminal reads to tell which worker a screen left behind).
TEST(ThreadTest, WorkerThreadCarriesItsClassName) {
    C_TestThread t(C_TestThread::OneShot);
    ASSERT_TRUE(t.bStart());
    t.vStop();
    EXPECT_STREQ("TestThread", t.m_szName);
}

}  // namespace
namespace N_Quote::N_Feed {
// Stands in a named namespace so that its type name carries enclosing scopes, which must not show
// in the thread name.
class W_LongNamedUdpReceiverThread {};
}  // namespace N_Quote::N_Feed
namespace {
template <class T>
class C_Holder {};
struct T_Plain {};

// The C_ and W_ prefixes are dropped but T_ stays, scopes and template arguments vanish, text that
// is no mangled name is only cut, and an empty name becomes "thread".
TEST(ThreadTest, ThreadNameIsTheClassNameWithoutPrefixCutTo15Bytes) {
    struct T_Case {
        const char* pszMangled;
        const char* pszWant;
    } cases[] = {
        {typeid(C_TestThread).name(), "TestThread"},
        {typeid(N_Quote::N_Feed::W_LongNamedUdpReceiverThread).name(), "LongNamedUdpRec"},
        {typeid(C_Holder<C_TestThread>).name(), "Holder"},
        {typeid(T_Plain).name(), "T_Plain"},
        {"not a mangled name", "not a mangled n"},
        {"", "thread"},
    };
    for (const T_Case& c : cases) {
        char sz[16];
        N_Platform::vThreadNameFromType(c.pszMangled, sz);
        EXPECT_STREQ(c.pszWant, sz) << c.pszMangled;
    }
}

TEST(ThreadTest, LowerPriorityIsInForceWhenStartReturns) {
    const int iStart = N_Platform::iProcessNice();
    if (iStart >= 19) GTEST_SKIP() << "the process runs at nice 19: no thread of it can be lowered further";
    const int iLowest = N_Platform::iNiceForPriority(N_Platform::THREAD_PRIORITY_LOWEST, iStart);
    // Without a real difference between the two values, the final check would pass even if the
    // priority were ignored.
    ASSERT_GT(iLowest, iStart);
    C_TestThread t(C_TestThread::OneShot);
    ASSERT_TRUE(t.bStart(N_Platform::THREAD_PRIORITY_LOWEST));
    t.vStop();  // the routine has read its own nice value by now
    EXPECT_EQ(iLowest, t.m_iNice.load());
}

// A thread's priority is a step from its process's nice value, kept within
// the system's range; idle and time-critical are fixed levels.
TEST(ThreadTest, PrioritiesAreStepsFromTheProcessNiceValue) {
    using namespace N_Platform;
    struct T_Case {
        int iPriority, iProcessNice, iNice;
    };
    // From process nice 0, LOWEST adds 10. From 15 the sum of 25 is held at 19, and HIGHEST from
    // -15 is held at -20. The raw values -7 and 7 at nice 4 show steps of 10 up and down: 14 and
    // -6.
    const T_Case kCases[] = {
        {THREAD_PRIORITY_LOWEST, 0, 10},         {THREAD_PRIORITY_LOWEST, 5, 15},
        {THREAD_PRIORITY_LOWEST, 15, 19},        {THREAD_PRIORITY_BELOW_NORMAL, 19, 19},
        {THREAD_PRIORITY_BELOW_NORMAL, 2, 7},    {THREAD_PRIORITY_NORMAL, 7, 7},
        {THREAD_PRIORITY_ABOVE_NORMAL, 5, 0},    {THREAD_PRIORITY_HIGHEST, -15, -20},
        {THREAD_PRIORITY_IDLE, 3, 19},           {THREAD_PRIORITY_TIME_CRITICAL, 10, -15},
        {-7, 4, 14},                             {7, 4, -6},
    };
    for (const T_Case& c : kCases)
        EXPECT_EQ(c.iNice, iNiceForPriority(c.iPriority, c.iProcessNice))
            << "priority " << c.iPriority << " at process nice " << c.iProcessNice;
}

TEST(ThreadTest, ExceptionIsTracedWithShortName) {
    std::string path = "/tmp/twquote-thread-test-" + std::to_string(::getpid()) + "/BugOut";
    N_Platform::vSetTraceSocketPath(path);
    // The listener must be open before the worker starts, because a trace line sent while nobody
    // listens is dropped.
    int fd = N_Platform::iOpenTraceListener(path);
    ASSERT_GE(fd, 0);
    C_TestThread t(C_TestThread::Throw);
    ASSERT_TRUE(t.bStart());
    t.vStop();
    bool bFound = false;
    N_Platform::T_TraceMessage msg;
    // Other lines, such as the one for the start of the run, arrive too, so messages are read
    // until none comes within the timeout.
    while (N_Platform::bReadTraceMessage(fd, msg, 200)) {
        if (msg.sData.find("[Thread Exception] C_TestThread[") != std::string::npos) bFound = true;
    }
    vCloseTestTraceListener(fd, path);
    N_Platform::vSetTraceSocketPath("");
    EXPECT_TRUE(bFound);
}

}  // namespace
