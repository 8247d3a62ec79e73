#include "foundation/SmallHelpers.h"

#include <gtest/gtest.h>

#include "support/FakeFolderEnvironment.h"
#include "support/TempRootFolder.h"

namespace {

TEST(SmallHelpersTest, Interpolate) {
    EXPECT_EQ(iInterpolate(50, 100, 0, 200, 100), 150);
    EXPECT_EQ(iInterpolate(0, 100, 0, 200, 100), 200);
    EXPECT_EQ(iInterpolate(100, 100, 0, 200, 100), 100);
    EXPECT_EQ(iInterpolate(150, 100, 0, 200, 100), 50);  // extrapolates
    EXPECT_EQ(iInterpolate(1, 3, 0, 0, 10), 3);          // 3.33 cut toward zero
    EXPECT_EQ(iInterpolate(5, 7, 7, 0, 10), -1);
    EXPECT_EQ(iInterpolate(5, 6, 7, 0, 10), -1);
}

TEST(SmallHelpersTest, Hundredths) {
    const struct {
        int64_t v;
        int w;
        const char* psz;
    } cases[] = {
        {-5, 8, "   -0.05"}, {12345, 8, "  123.45"}, {-100, 8, "   -1.00"}, {-1234, 8, "  -12.34"},
        {5, 8, "    0.05"},  {0, 6, "  0.00"},     {-99, 5, "-0.99"},       {-1, 4, "-0.01"},
        {4294967296LL * 100 + 7, 4, "4294967296.07"},  // beyond 32 bits: no truncation of a 64-bit value
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sFormatHundredths(c.v, c.w), c.psz) << c.v;
        char sz[32];
        vFormatHundredths(sz, sizeof sz, c.v, c.w);
        EXPECT_STREQ(sz, c.psz);
    }
}

bool g_bAllowed = true;

class TaskFileBlockTest : public C_TempDataRoot {
protected:
    void SetUp() override {
        C_TempDataRoot::SetUp();
        vSetFolderEnvironment(&m_env);
    }
    void TearDown() override {
        vSetTaskFileWriteGate(nullptr);
        vSetFolderEnvironment(nullptr);
        C_TempDataRoot::TearDown();
    }
    C_FakeFolderEnvironment m_env;
};

TEST_F(TaskFileBlockTest, ExactSizeReadsAndSuspendedWrites) {
    const uint8_t a[4] = {1, 2, 3, 4};
    vWriteTaskFileBlock("BLOCK.DAT", a, sizeof a);
    EXPECT_EQ(sRead("SYSTEM/BLOCK.DAT"), std::string("\1\2\3\4", 4));
    uint8_t b[5] = {9, 9, 9, 9, 9};
    EXPECT_FALSE(bReadTaskFileBlock("BLOCK.DAT", b, 5));
    EXPECT_EQ(b[0], 9);
    EXPECT_FALSE(bReadTaskFileBlock("BLOCK.DAT", b, 3));
    EXPECT_TRUE(bReadTaskFileBlock("BLOCK.DAT", b, 4));
    EXPECT_EQ(b[3], 4);
    EXPECT_FALSE(bReadTaskFileBlock("MISSING.DAT", b, 4));

    g_bAllowed = false;
    vSetTaskFileWriteGate([] { return g_bAllowed; });
    const uint8_t c[2] = {7, 7};
    vWriteTaskFileBlock("BLOCK.DAT", c, sizeof c);
    EXPECT_EQ(sRead("SYSTEM/BLOCK.DAT"), std::string("\1\2\3\4", 4));
    g_bAllowed = true;
    vWriteTaskFileBlock("BLOCK.DAT", c, sizeof c);
    EXPECT_EQ(sRead("SYSTEM/BLOCK.DAT"), "\7\7");
}

}  // namespace
