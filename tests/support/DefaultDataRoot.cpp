// Every test program starts on a data root of its own in the temporary
// folder. Without one the data root is the folder the program was started
// from, and a test that writes settings or a layout archive without choosing
// a root (opening a menu backs up the first layout scenario) would leave its
// files there: in the source tree when the program is run from it. Fixtures
// that make their own root put this one back when they end.
#include "support/DefaultDataRoot.h"

#include "platform/WinPath.h"
#include "support/TempFolder.h"
#include "support/TestOutput.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string g_sDefaultTestRoot;
pid_t g_iRootOwner = 0;

// Only by the process that made it: a forked child that ends by exit() runs
// the exit handlers too.
void vRemoveDefaultTestRoot() {
    if (g_sDefaultTestRoot.empty() || ::getpid() != g_iRootOwner) return;
    std::error_code ec;
    std::filesystem::remove_all(g_sDefaultTestRoot, ec);
    g_sDefaultTestRoot.clear();
}

class C_DefaultTestDataRoot : public ::testing::Environment {
public:
    void SetUp() override {
        // A death test's child started anew runs one statement and dies: it
        // keeps its parent's way of working and makes no folder to leave.
        if (!GTEST_FLAG_GET(internal_run_death_test).empty()) return;
        g_sDefaultTestRoot = N_TestSupport::sMakeTempFolder("tq_default_root");
        ASSERT_FALSE(g_sDefaultTestRoot.empty()) << "no temporary data root";
        g_iRootOwner = ::getpid();
        N_Platform::vSetDataRoot(g_sDefaultTestRoot);
        // Also gone when a test ends the program by exit().
        static const bool bRegistered = std::atexit(vRemoveDefaultTestRoot) == 0;
        (void)bRegistered;
    }
    void TearDown() override { vRemoveDefaultTestRoot(); }
};

}  // namespace

void vRestoreDefaultTestDataRoot() { N_Platform::vSetDataRoot(g_sDefaultTestRoot.empty() ? "." : g_sDefaultTestRoot); }

std::string N_TestSupport::sTestOutputFolder() {
    std::string s;
    if (const char* p = std::getenv("TQ_TEST_OUTPUT"); p && *p) {
        s = p;
    } else if (!g_sDefaultTestRoot.empty()) {
        s = g_sDefaultTestRoot + "/test-output";
    } else {
        // A death test's child has no root of its own: a temporary folder.
        static const std::string sFallback = sMakeTempFolder("tq_test_output");
        s = sFallback;
    }
    std::error_code ec;
    std::filesystem::create_directories(s, ec);
    return s + "/";
}

namespace {

// gtest owns the environment once it is added.
[[maybe_unused]] ::testing::Environment* const g_pDefaultTestDataRoot =
    ::testing::AddGlobalTestEnvironment(new C_DefaultTestDataRoot);

}  // namespace
