/*
 * Checks a named mutex shared between processes: the test opens or holds it, and a child process
 * opens the same name and reports what it saw through its result number. The fixture sets a scope
 * built from the process id before the child starts, so both sides meet on one object. A separate
 * test checks where the scope in an object's name comes from: a scope set by the program first,
 * then the environment variable, then a default with the user id.
 */
#include "platform/NamedMutex.h"
#include "platform/SharedMemory.h"

#include "support/ForkChild.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

using N_Platform::C_NamedMutex;

namespace {

class NamedMutexTest : public ::testing::Test {
protected:
    void SetUp() override { N_Platform::vSetSharedObjectScope("tq-test." + std::to_string(::getpid()) + "."); }
};

}  // namespace

TEST_F(NamedMutexTest, AnotherProcessWaitsWhileItIsHeld) {
    C_NamedMutex m;
    ASSERT_TRUE(m.bOpen("Req"));
    EXPECT_TRUE(m.bCreated());
    ASSERT_EQ(m.iWait(-1), C_NamedMutex::WAIT_OBJECT_0);
    EXPECT_EQ(m.iWait(0), C_NamedMutex::WAIT_OBJECT_0);  // recursive for its owner
    // Each failure has its own number: 1 means the name did not open or was made anew instead of
    // joined, 2 that the wait did not time out.
    int r = iInChild([] {
        C_NamedMutex other;
        if (!other.bOpen("Req") || other.bCreated()) return 1;
        return other.iWait(0) == C_NamedMutex::WAIT_TIMEOUT ? 0 : 2;
    });
    EXPECT_EQ(r, 0);
    // The owner waited twice, so it releases twice; after one release it would still hold the
    // mutex and the next child would time out.
    EXPECT_TRUE(m.bRelease());
    EXPECT_TRUE(m.bRelease());
    r = iInChild([] {
        C_NamedMutex other;
        if (!other.bOpen("Req")) return 1;
        return other.iWait(0) == C_NamedMutex::WAIT_OBJECT_0 ? 0 : 2;
    });
    EXPECT_EQ(r, 0);
}

TEST_F(NamedMutexTest, AHolderThatDiesLeavesItAbandoned) {
    C_NamedMutex m;
    ASSERT_TRUE(m.bOpen("Abandon"));
    int r = iInChild([] {
        C_NamedMutex other;
        if (!other.bOpen("Abandon")) return 1;
        if (other.iWait(-1) != C_NamedMutex::WAIT_OBJECT_0) return 2;
        ::_exit(0);  // dies holding it, its mapping still in place
    });
    ASSERT_EQ(r, 0);
    // Abandoned still means the wait got the mutex, which is why a release follows; the next wait
    // then reports an ordinary success.
    EXPECT_EQ(m.iWait(-1), C_NamedMutex::WAIT_ABANDONED);
    EXPECT_TRUE(m.bRelease());
    EXPECT_EQ(m.iWait(0), C_NamedMutex::WAIT_OBJECT_0);
    EXPECT_TRUE(m.bRelease());
}

// A run's programs share a scope of their own through the environment; a
// value that is not a plain name part is not used.
TEST(SharedObjectScope, TheEnvironmentNamesARunsOwnScope) {
    // A scope set by the program hides the environment, so it is emptied before the cases run.
    N_Platform::vSetSharedObjectScope("");
    const std::string sDefault = "/twquote." + std::to_string(::geteuid()) + ".KIV_QUEUE";
    const struct {
        const char* pszValue;
        std::string sName;
    } acCases[] = {
        {nullptr, sDefault},
        {"", sDefault},
        {"twquote.0.run-123_4.", "/twquote.0.run-123_4.KIV_QUEUE"},
        {"a/b.", sDefault},
        {"../x.", sDefault},
        {"two words.", sDefault},
        {"\xb4\xfa.", sDefault},
    };
    for (const auto& c : acCases) {
        if (c.pszValue)
            ::setenv("TWQUOTE_SHARED_SCOPE", c.pszValue, 1);
        else
            ::unsetenv("TWQUOTE_SHARED_SCOPE");
        EXPECT_EQ(c.sName, N_Platform::sSharedObjectName("KIV_QUEUE")) << (c.pszValue ? c.pszValue : "(unset)");
    }
    ::setenv("TWQUOTE_SHARED_SCOPE", "twquote.0.run.", 1);
    N_Platform::vSetSharedObjectScope("tq-test.");
    EXPECT_EQ("/tq-test.KIV_QUEUE", N_Platform::sSharedObjectName("KIV_QUEUE")) << "a test's own scope comes first";
    N_Platform::vSetSharedObjectScope("");
    ::unsetenv("TWQUOTE_SHARED_SCOPE");
}

TEST_F(NamedMutexTest, UnopenedMutexFails) {
    C_NamedMutex m;
    EXPECT_EQ(m.iWait(0), C_NamedMutex::WAIT_FAILED);
    EXPECT_FALSE(m.bRelease());
}
