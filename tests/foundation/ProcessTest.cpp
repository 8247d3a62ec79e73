#include "foundation/Process.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <atomic>
#include <string>
#include <thread>

namespace {

// A FIFO the test reads: opening blocks until the program under test has
// opened it for writing, so no waiting by time is needed.
class C_Fifo {
public:
    C_Fifo() : m_sPath(::testing::TempDir() + "/tq-proc-" + std::to_string(::getpid()) + "-" +
                       std::to_string(s_iNext++)) {
        ::unlink(m_sPath.c_str());
        ::mkfifo(m_sPath.c_str(), 0600);
    }
    ~C_Fifo() { ::unlink(m_sPath.c_str()); }
    std::string sReadAll() {
        int fd = ::open(m_sPath.c_str(), O_RDONLY);
        std::string s;
        char buf[64];
        ssize_t n;
        while ((n = ::read(fd, buf, sizeof buf)) > 0) s.append(buf, static_cast<size_t>(n));
        ::close(fd);
        return s;
    }
    const std::string& sPath() const { return m_sPath; }

private:
    static inline int s_iNext = 0;
    std::string m_sPath;
};

std::string sEchoTo(const std::string& sWhat, const std::string& sPath) {
    return "/bin/sh -c \"echo " + sWhat + " > " + sPath + "\"";
}

}  // namespace

TEST(Process, StartingAChildEndsThePreviousOneFirst) {
    W_Process p;
    ASSERT_TRUE(p.bStartChild("/bin/sleep 60"));
    pid_t first = p.iChildPid();
    ASSERT_GT(first, 0);
    EXPECT_TRUE(p.bChildRunning());
    ASSERT_TRUE(p.bStartChild("/bin/sleep 60"));
    EXPECT_NE(p.iChildPid(), first);
    // Ended and reaped: the process no longer exists.
    EXPECT_EQ(::kill(first, 0), -1);
    EXPECT_EQ(errno, ESRCH);
    EXPECT_TRUE(p.bStartChild(nullptr));  // ends the second; none remains
    EXPECT_FALSE(p.bChildRunning());
}

TEST(Process, SpawnWaitsOrNotOrDetaches) {
    W_Process p;
    int code = -1;
    EXPECT_TRUE(p.bSpawn("/bin/sh -c \"exit 3\"", W_Process::SPAWN_WAIT, &code));
    EXPECT_EQ(code, 3);

    C_Fifo noWait;
    ASSERT_TRUE(p.bSpawn(sEchoTo("nowait", noWait.sPath()).c_str(), W_Process::SPAWN_NOWAIT));
    EXPECT_EQ(noWait.sReadAll(), "nowait\n");

    C_Fifo detached;
    ASSERT_TRUE(p.bSpawn(sEchoTo("detached", detached.sPath()).c_str(), 4));
    EXPECT_EQ(detached.sReadAll(), "detached\n");

    EXPECT_FALSE(p.bSpawn("/no/such/program arg", W_Process::SPAWN_WAIT));
    EXPECT_FALSE(p.bSpawn("/no/such/program", 4));
}

TEST(ProcessDeathTest, OverlayRunsTheExitJobsThenReplacesTheProcess) {
    EXPECT_EXIT(
        {
            W_Process p;
            p.vAddExitJob([] { std::fprintf(stderr, "exit job ran\n"); });
            p.bSpawn("/bin/sh -c \"exit 7\"", W_Process::SPAWN_OVERLAY);
            std::exit(1);  // only when the overlay failed
        },
        ::testing::ExitedWithCode(7), "exit job ran");
}

TEST(Process, RunCommandStartsOnlyAllowedProgramsAndNoShell) {
    W_Process p;
    C_Fifo fifo;
    std::string cmd = sEchoTo("ran", fifo.sPath());
    EXPECT_FALSE(p.bRunCommand(cmd.c_str()));  // nothing allowed yet
    p.vSetAllowedPrograms({"/bin/true"});
    EXPECT_FALSE(p.bRunCommand(cmd.c_str()));
    // Shell syntax in the text is no command: it stays an argument.
    EXPECT_FALSE(p.bRunCommand("/bin/true; /bin/sh -c \"echo x\""));
    p.vSetAllowedPrograms({"/bin/sh"});
    ASSERT_TRUE(p.bRunCommand(cmd.c_str()));
    EXPECT_EQ(fifo.sReadAll(), "ran\n");
}

TEST(Process, ExitJobsRunOnceInOrder) {
    W_Process p;
    std::string log;
    p.vAddExitJob([&] { log += "a"; });
    p.vAddExitJob([&] { log += "b"; });
    EXPECT_TRUE(p.bWaitForJobs());
    EXPECT_EQ(log, "ab");
    EXPECT_TRUE(p.bWaitForJobs());
    EXPECT_EQ(log, "ab");
}

TEST(Process, BackgroundThreadTakesItsJob) {
    struct Job {
        std::atomic<int> iValue{0};
    } job;
    ASSERT_TRUE(W_Process::bStartThread([](void* pv) { static_cast<Job*>(pv)->iValue.store(42); }, &job));
    while (job.iValue.load() != 42) std::this_thread::yield();
    EXPECT_FALSE(W_Process::bStartThread(nullptr, nullptr));
}
