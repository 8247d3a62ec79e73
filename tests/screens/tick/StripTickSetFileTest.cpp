// strptick.set: the strip screen's layout and period and the index tick
// list's strip switch, read bounded and sanitised, written only when changed.
#include "screens/tick/StripTickSetFile.h"

#include "foundation/AppFolders.h"
#include "platform/WinPath.h"
#include "shell/ShellState.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Fixture that works on a real file in a temporary root. vWrite lays down raw int32 values and
// vBytes reads them back without the class under test, so a test can tell an untouched file from
// one rewritten with equal meaning. The reload flag is a global, so it is cleared on both sides of
// each test.
class StripTickSetFile : public ::testing::Test, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
        // The window's folder (one screen: SYSTEM).
        std::filesystem::create_directories(m_sRoot + "/SYSTEM");
        g_tCycle.byLayoutReload = 0;
    }
    void TearDown() override {
        g_tCycle.byLayoutReload = 0;
        vRemoveRoot();
    }
    // A missing file and an empty one both come back as an empty vector.
    std::vector<uint8_t> vBytes() {
        std::vector<uint8_t> v;
        if (FILE* f = N_Platform::pOpenFile(sTaskFile(T_StripTickSetting::kFileName), "rb")) {
            // An int, because a char could not tell EOF from a 0xFF byte.
            int c;
            while ((c = std::fgetc(f)) != EOF) v.push_back(static_cast<uint8_t>(c));
            std::fclose(f);
        }
        return v;
    }
    // uBytes cuts the file short: {3, 30, 1} with 7 bytes leaves the 3 whole and only three bytes
    // of the 30. It is capped at the size of the values given.
    void vWrite(const std::vector<int32_t>& v, size_t uBytes) {
        FILE* f = N_Platform::pOpenFile(sTaskFile(T_StripTickSetting::kFileName), "wb");
        ASSERT_NE(f, nullptr);
        std::vector<uint8_t> b(v.size() * 4);
        // An empty vector may return a null data(), which memcpy must not be given.
        if (!v.empty()) std::memcpy(b.data(), v.data(), b.size());
        std::fwrite(b.data(), 1, std::min(uBytes, b.size()), f);
        std::fclose(f);
    }
    static std::vector<uint8_t> vOf(std::vector<int32_t> v) {
        std::vector<uint8_t> b(v.size() * 4);
        std::memcpy(b.data(), v.data(), b.size());
        return b;
    }
};

}  // namespace

TEST_F(StripTickSetFile, ANewFileHoldsTheDefaultsAfterTheFirstClose) {
    T_StripTickSetting f;
    ASSERT_TRUE(f.bOpen());
    EXPECT_EQ(vBytes().size(), 0u) << "created empty";
    f.vClose();
    // The order on disk is layout, period, switch. No setter ran, yet the close writes, because
    // the file was empty.
    EXPECT_EQ(vBytes(), vOf({5, 60, 0}));
}

TEST_F(StripTickSetFile, ValuesReadAreBoundedAndSanitised) {
    struct T_Case {
        std::vector<int32_t> vFile;
        size_t uBytes;
        int32_t iLayout, iPeriod, iSwitch;
    } kCases[] = {
        {{3, 30, 1}, 12, 3, 30, 1},
        {{3, 30, 1}, 4, 3, 60, 0},    // a short file leaves the defaults for the rest
        {{3, 30, 1}, 7, 3, 60, 0},
        {{2, 0, 0}, 12, 2, 60, 0},    // a period below 1 reads as 60
        {{2, -5, 0}, 12, 2, 60, 0},
        {{9, 10, 0}, 12, 5, 10, 0},   // a layout the frame does not know
        {{-1, 10, 0}, 12, 5, 10, 0},
        {{1, 10, 7}, 12, 1, 10, 1},   // the switch is 0 or not 0
        {{1, 10, 0, 99}, 16, 1, 10, 0},  // more than 12 bytes: only 12 are read
    };
    for (const T_Case& c : kCases) {
        vWrite(c.vFile, c.uBytes);
        T_StripTickSetting f;
        ASSERT_TRUE(f.bOpen());
        EXPECT_EQ(f.m_iLayout, c.iLayout) << c.uBytes;
        EXPECT_EQ(f.m_iPeriod, c.iPeriod) << c.uBytes;
        EXPECT_EQ(f.m_iStripSwitch, c.iSwitch) << c.uBytes;
        f.vClose();
    }
}

TEST_F(StripTickSetFile, OnlyAChangeIsWrittenAndNotWhileALayoutReloads) {
    // The 7 reads as 1, so a needless rewrite would show up as {1, 10, 1}.
    vWrite({1, 10, 7}, 12);
    {
        T_StripTickSetting f;
        ASSERT_TRUE(f.bOpen());
        f.vSetStripSwitch(true);  // already on
        f.vClose();
    }
    EXPECT_EQ(vBytes(), vOf({1, 10, 7})) << "unchanged: the file stays as it was";
    {
        T_StripTickSetting f;
        ASSERT_TRUE(f.bOpen());
        f.vSetStripSwitch(false);
        // Raised after the setter and before the close, so it is the close that holds the write
        // back. The change is lost with the object, and the next block has to set it again.
        g_tCycle.byLayoutReload = 1;
        f.vClose();
    }
    EXPECT_EQ(vBytes(), vOf({1, 10, 7}));
    g_tCycle.byLayoutReload = 0;
    {
        T_StripTickSetting f;
        ASSERT_TRUE(f.bOpen());
        f.vSetStripSwitch(false);
        f.vClose();
    }
    EXPECT_EQ(vBytes(), vOf({1, 10, 0}));
}
