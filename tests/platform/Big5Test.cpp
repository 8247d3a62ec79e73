#include "platform/Big5.h"

#include <gtest/gtest.h>

namespace {

using namespace N_Platform;

// "許" is B3 5C and "功" is A5 5C: their trail byte is a backslash.
const std::string kXu = "\xB3\x5C";
const std::string kGong = "\xA5\x5C";

TEST(Big5Test, TrailBackslashIsNeverASeparator) {
    std::string s = "A\\" + kXu + "\\" + kGong;
    EXPECT_EQ(1u, uBig5Find(s, '\\'));
    EXPECT_EQ(4u, uBig5FindLast(s, '\\'));
    EXPECT_EQ("A/" + kXu + "/" + kGong, sBig5Replace(s, '\\', '/'));
}

TEST(Big5Test, CutNeverSplitsACharacter) {
    std::string s = "ab" + kXu + "c";
    struct { size_t uMax, uCut; } cases[] = {{0, 0}, {2, 2}, {3, 2}, {4, 4}, {5, 5}, {9, 5}};
    for (auto c : cases) EXPECT_EQ(c.uCut, uBig5CutPos(s, c.uMax)) << c.uMax;
}

TEST(Big5Test, CaseFoldingTouchesAsciiOnly) {
    // "名" is A6 57: its trail byte is 'W' and must not fold.
    std::string name = "\xA6\x57";
    EXPECT_EQ("CONFIG" + name, sBig5Upper("config" + name));
    EXPECT_EQ("config" + name, sBig5Lower("CONFIG" + name));
    EXPECT_TRUE(bBig5EqualNoCase("Config.Dat", "CONFIG.DAT"));
    EXPECT_FALSE(bBig5EqualNoCase("\xA6\x57", "\xA6\x77"));
}

TEST(Big5Test, ConvertsBothWays) {
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(u8"許功名")), sBig5ToUtf8(kXu + kGong + "\xA6\x57"));
    EXPECT_EQ(kXu + kGong, sUtf8ToBig5(reinterpret_cast<const char*>(u8"許功")));
    EXPECT_EQ("?", sBig5ToUtf8("\xFF"));
}

}  // namespace
