// Every test program starts on a data root of its own in the temporary
// folder. Without one the data root is the folder the program was started
// from, and a test that writes settings or a layout archive without choosing
// a root (opening a menu backs up the first layout scenario) would leave its
// files there: in the source tree when the program is run from it. Fixtures
// that make their own root put this one back when they end.
#include "platform/WinPath.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace {

class C_DefaultTestDataRoot : public ::testing::Environment {
public:
    void SetUp() override {
        char tmpl[] = "/tmp/tq_default_root_XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr) << "no temporary data root";
        m_sRoot = tmpl;
        N_Platform::vSetDataRoot(m_sRoot);
    }
    void TearDown() override {
        if (m_sRoot.empty()) return;
        std::error_code ec;
        std::filesystem::remove_all(m_sRoot, ec);
    }

private:
    std::string m_sRoot;
};

// gtest owns the environment once it is added.
[[maybe_unused]] ::testing::Environment* const g_pDefaultTestDataRoot =
    ::testing::AddGlobalTestEnvironment(new C_DefaultTestDataRoot);

}  // namespace
