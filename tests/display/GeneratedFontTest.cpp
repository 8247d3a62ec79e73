// The font files the build generates: their layouts and a few known glyphs.
#include "display/BitmapFont.h"

#include "FakeTextTarget.h"
#include "platform/WinPath.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

#ifdef TQ_FONT_DIR
const std::filesystem::path kFontDir = TQ_FONT_DIR;
#endif

class GeneratedFontTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
#ifndef TQ_FONT_DIR
        FAIL() << "the build generates no font files (tools/mkfont)";
#else
        m_sOld = N_Platform::sDataRoot();
        N_Platform::vSetDataRoot(kFontDir.parent_path().string());
#endif
    }
    void TearDown() override {
        if (!m_sOld.empty()) N_Platform::vSetDataRoot(m_sOld);
    }
    std::string m_sOld;
};

int iInk(const std::vector<uint8_t>& bits) {
    int n = 0;
    for (uint8_t b : bits) n += __builtin_popcount(b);
    return n;
}

// Ink in column x of a glyph w pixels wide.
int iColumnInk(const std::vector<uint8_t>& bits, int w, int rows, int x) {
    int n = 0, bpr = (w + 7) / 8;
    for (int y = 0; y < rows; ++y) n += (bits[static_cast<size_t>(y * bpr + x / 8)] >> (7 - x % 8)) & 1;
    return n;
}

TEST_P(GeneratedFontTest, FilesHaveTheirLayoutAndGlyphs) {
#ifdef TQ_FONT_DIR
    const int size = GetParam();
    int rows, half, full;
    ASSERT_TRUE(C_BitmapFont::bMetrics(size, rows, half, full));
    C_BitmapFont font;
    ASSERT_TRUE(font.bInit(size));
    EXPECT_EQ(font.m_sFolder, "SCREEN\\");
    EXPECT_EQ(font.m_adwFileLen[C_BitmapFont::FILE_CHINESE], 13094u * full);
    EXPECT_EQ(font.m_adwFileLen[C_BitmapFont::FILE_SYMBOLS], 408u * full);
    EXPECT_EQ(font.m_adwFileLen[C_BitmapFont::FILE_USER], 785u * (full + 3));
    EXPECT_EQ(font.m_adwFileLen[C_BitmapFont::FILE_HALF], 256u * half);

    C_FakeTextTarget screen;
    // "A中許" plus a symbol, a character of the second range and the last one.
    font.vDrawText(0, 0, "A中許，\xC9\x40\xF9\xD5", 15, false, &screen, 0);
    ASSERT_EQ(screen.m_aDraws.size(), 6u);
    EXPECT_EQ(screen.m_aDraws[0].w, size / 2);
    for (const auto& d : screen.m_aDraws) EXPECT_GT(iInk(d.bits), 4) << "glyph at x " << d.x << " is empty";
    EXPECT_EQ(screen.m_aDraws[1].x, size / 2);
    EXPECT_EQ(screen.m_aDraws[1].w, size);

    // The full-width space is empty, the compact digits keep their last
    // column free, an ordinary digit is not empty.
    screen.m_aDraws.clear();
    font.vDrawText(0, 0, "\xA1\x40\x13" "3", 15, false, &screen, 0);
    ASSERT_EQ(screen.m_aDraws.size(), 3u);
    EXPECT_EQ(iInk(screen.m_aDraws[0].bits), 0);
    EXPECT_GT(iInk(screen.m_aDraws[1].bits), 4);
    EXPECT_EQ(iColumnInk(screen.m_aDraws[1].bits, size / 2, rows, size / 2 - 1), 0);
    EXPECT_GT(iInk(screen.m_aDraws[2].bits), 4);
#endif
}

INSTANTIATE_TEST_SUITE_P(Sizes, GeneratedFontTest, ::testing::Values(16, 20, 24, 32, 40));

TEST(GeneratedTitleFont, WholeGlyphsOfSixtyFourPixels) {
#ifndef TQ_FONT_DIR
    FAIL() << "the build generates no font files (tools/mkfont)";
#else
    auto len = std::filesystem::file_size(kFontDir / "TITLE.FNT");
    EXPECT_EQ(len % 512, 0u);
    EXPECT_GT(len / 512, 1u);
#endif
}

}  // namespace
