// Named shared memory over POSIX objects: what a clean close leaves in the
// system's object folder, and opens and closes racing in two processes.
#include "platform/SharedMemory.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <dirent.h>
#include <string>
#include <vector>

namespace {

std::string sScope() { return "tq-test." + std::to_string(::getpid()) + ".sm."; }

// The objects of this test's scope in the system's object folder.
std::vector<std::string> vLeft() {
    std::vector<std::string> v;
    if (DIR* d = ::opendir("/dev/shm")) {
        const std::string sPrefix = sScope();
        while (dirent* e = ::readdir(d))
            if (std::string(e->d_name).rfind(sPrefix, 0) == 0) v.push_back(e->d_name);
        ::closedir(d);
    }
    return v;
}

class SharedMemoryTest : public ::testing::Test {
protected:
    void SetUp() override { N_Platform::vSetSharedObjectScope(sScope()); }
    void TearDown() override { N_Platform::vSetSharedObjectScope(""); }
};

}  // namespace

TEST_F(SharedMemoryTest, TheLastCloseLeavesNoObjectBehind) {
    {
        N_Platform::C_SharedMemory a, b;
        ASSERT_TRUE(a.bOpen("Block", 64));
        ASSERT_TRUE(b.bOpen("Block", 64));
        EXPECT_TRUE(a.bCreated());
        EXPECT_FALSE(b.bCreated());
        a.vClose();
        EXPECT_FALSE(vLeft().empty()) << "b still holds the block";
    }
    EXPECT_EQ(vLeft(), std::vector<std::string>{});
}

// Two processes open and close one name in a tight loop: every open joins or
// creates the one live mapping (a second creator while the other holds it
// would start from zero and lose the other's count), and nothing is left.
TEST_F(SharedMemoryTest, OpensAndClosesRacingInTwoProcessesKeepOneMapping) {
    constexpr int kRounds = 400;
    auto fnRun = [] {
        int iBad = 0;
        for (int i = 0; i < kRounds; ++i) {
            N_Platform::C_SharedMemory m;
            if (!m.bOpen("Race", sizeof(std::atomic<int>))) return 1;
            auto* pHolders = static_cast<std::atomic<int>*>(m.pView());
            const int n = pHolders->fetch_add(1) + 1;
            if (n < 1 || n > 2) ++iBad;
            pHolders->fetch_sub(1);
        }
        return iBad == 0 ? 0 : 2;
    };
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(fnRun());
    const int iMine = fnRun();
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_EQ(iMine, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(vLeft(), std::vector<std::string>{});
}
