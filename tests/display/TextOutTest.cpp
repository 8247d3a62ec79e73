/*
 * Checks text drawing by what reaches a fake screen, where each draw leaves a record of its place,
 * size, colour, kind and glyph bits. The fixture writes a set of font files, loads them and
 * installs a finder that hands out the fake screen, so the free text functions reach it without
 * being passed a target. Size settings, the title buffer and the finder outlive a single call, so
 * the order of set-up, initialising and freeing matters. The title column, the pen and the
 * splitting of text into cells are covered too.
 */
#include "display/TextOut.h"

#include "display/BitmapFont.h"
#include "display/DrawApi.h"
#include "FakeTextTarget.h"
#include "FontFixture.h"

#include <gtest/gtest.h>

using namespace fontfix;

namespace {

// What pFind hands out. Tests set it to null to stand for a program without a screen.
C_FakeTextTarget* g_pScreen = nullptr;
I_TextTarget* pFind() { return g_pScreen; }

class TextOutTest : public ::testing::Test {
protected:
    // The files must exist before bLoadBitmapFonts reads them, and a failed load ends the test
    // here. In these sets an "A" is half as wide as its size, so a recorded width of 8, 10, 12, 16
    // or 20 tells which of the five sizes was drawn.
    void SetUp() override {
        for (int size : {16, 20, 24, 32, 40}) vWriteSet(m_root.screen(), size, {200, 10, 0});
        ASSERT_TRUE(bLoadBitmapFonts());
        g_pScreen = &m_screen;
        vSetTextTargetFinder(&pFind);
    }
    // m_screen is destroyed after this runs, so the finder and the global pointer are cleared here
    // and nothing keeps the address of a dead screen for the next test.
    void TearDown() override {
        vSetTextTargetFinder(nullptr);
        g_pScreen = nullptr;
        vFreeBitmapFonts();
        vFreeTitleFontBuffer();
    }
    C_TempRoot m_root;
    C_FakeTextTarget m_screen;
};

// Both sides must reach a step: 1279x1024 stays at 32 because of its width alone, and 640x479
// stays at 16 because of its height.
TEST(FontSizeForResolution, Thresholds) {
    struct {
        int w, h, size;
    } cases[] = {{639, 480, 16}, {640, 479, 16}, {640, 480, 20}, {799, 600, 20}, {800, 600, 24},
                 {1024, 767, 24}, {1024, 768, 32}, {1279, 1024, 32}, {1280, 1024, 40}, {1920, 1080, 40}};
    for (const auto& c : cases) EXPECT_EQ(iFontSizeForResolution(c.w, c.h), c.size) << c.w << "x" << c.h;
}

// bInitScreenFontSizes is left out on purpose here. Without it the size reads 0 and even 24, a
// size with a loaded set, is refused.
TEST_F(TextOutTest, NoRecordMeansNoText) {
    vTextOut(0, 0, "A", 15);
    EXPECT_TRUE(m_screen.m_aDraws.empty());
    EXPECT_EQ(iGetFontSize(), 0);
    EXPECT_FALSE(bSetFontSize(24));
}

// The first call gives all three sizes the 24 that belongs to 800x600. The second call, at
// 1280x1024, moves the main size to 40, while the second size keeps the 16 set by hand.
TEST_F(TextOutTest, RecordStartsFromTheDrawingSizeAndResetsOnlyTheMainSize) {
    m_screen.m_iWidth = 800, m_screen.m_iHeight = 600;
    ASSERT_TRUE(bInitScreenFontSizes());
    EXPECT_EQ(iGetFontSize(), 24);
    EXPECT_EQ(iGetSecondFontSize(), 24);
    EXPECT_EQ(iGetThirdFontSize(), 24);
    EXPECT_TRUE(bSetSecondFontSize(16));
    EXPECT_TRUE(bSetThirdFontSize(40));
    m_screen.m_iWidth = 1280, m_screen.m_iHeight = 1024;
    ASSERT_TRUE(bInitScreenFontSizes(static_cast<I_TextTarget*>(&m_screen)));
    EXPECT_EQ(iGetFontSize(), 40);
    EXPECT_EQ(iGetSecondFontSize(), 16);
    EXPECT_EQ(iGetThirdFontSize(), 40);
}

TEST_F(TextOutTest, OnlyTheFiveSizesAreAccepted) {
    ASSERT_TRUE(bInitScreenFontSizes());
    for (int bad : {0, 15, 17, 18, 28, 48}) {
        EXPECT_FALSE(bSetFontSize(bad)) << bad;
        EXPECT_FALSE(bSetSecondFontSize(bad)) << bad;
        EXPECT_FALSE(bSetThirdFontSize(bad)) << bad;
    }
    // 32 is what the initialising call chose for the fake screen's own resolution, so the refused
    // values left the main size as it was.
    EXPECT_EQ(iGetFontSize(), 32);
}

// The three adjustable sizes differ from one another, so a call that picked the wrong one shows in
// the width: 20 gives 10, 24 gives 12 and 40 gives 20. The last case passes neither colour nor
// kind, so the values it expects come from outside the call.
TEST_F(TextOutTest, EachCallDrawsWithItsSize) {
    ASSERT_TRUE(bInitScreenFontSizes());
    ASSERT_TRUE(bSetFontSize(20));
    ASSERT_TRUE(bSetSecondFontSize(24));
    ASSERT_TRUE(bSetThirdFontSize(40));
    struct {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*draw)();
        int width;
        uint32_t color;
        int kind;
    } cases[] = {
        {"main", [] { vTextOut(0, 0, "A", 0x123456, 0, 1); }, 10, 0x123456, 1},
        {"second", [] { vTextOutSecondFont(0, 0, "A", 3); }, 12, 3, 0},
        {"third", [] { vTextOutThirdFont(0, 0, "A", 77, static_cast<I_TextTarget*>(nullptr), 2); }, 20, 77, 2},
        {"kind 0", [] { vTextOutByKind(0, 0, "A", 4, FONT_KIND_MAIN); }, 10, 4, 0},
        {"kind 1", [] { vTextOutByKind(0, 0, "A", 4, FONT_KIND_THIRD); }, 20, 4, 0},
        {"kind 2", [] { vTextOutByKind(0, 0, "A", 4, FONT_KIND_SECOND); }, 12, 4, 0},
        {"kind 3", [] { vTextOutByKind(0, 0, "A", 4, FONT_KIND_16); }, 8, 4, 0},
        {"kind 4", [] { vTextOutByKind(0, 0, "A", 4, FONT_KIND_32); }, 16, 4, 0},
        {"kind 5", [] { vTextOutByKind(0, 0, "A", 4, FONT_KIND_24); }, 12, 4, 0},
        {"size", [] { vTextOutSize(0, 0, "A", 5, 32); }, 16, 5, 0},
        {"draw colour", [] { vTextOutSizeDrawColor(0, 0, "A", 16); }, 8, 0xABCDEF, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Leaves only this case's draw in the list, so index 0 is the one just made.
        m_screen.m_aDraws.clear();
        c.draw();
        ASSERT_EQ(m_screen.m_aDraws.size(), 1u);
        EXPECT_EQ(m_screen.m_aDraws[0].w, c.width);
        EXPECT_EQ(m_screen.m_aDraws[0].color, c.color);
        EXPECT_EQ(m_screen.m_aDraws[0].kind, c.kind);
    }
    EXPECT_EQ(iGetFontSizeByKind(FONT_KIND_MAIN), 20);
    EXPECT_EQ(iGetFontSizeByKind(FONT_KIND_THIRD), 40);
    EXPECT_EQ(iGetFontSizeByKind(FONT_KIND_SECOND), 24);
    EXPECT_EQ(iGetFontSizeByKind(FONT_KIND_16), 16);
    EXPECT_EQ(iGetFontSizeByKind(FONT_KIND_32), 32);
    EXPECT_EQ(iGetFontSizeByKind(FONT_KIND_24), 24);
    // 6 is not one of the kinds, and the answer is 0 rather than the main size.
    EXPECT_EQ(iGetFontSizeByKind(6), 0);
}

TEST_F(TextOutTest, VerticalTextUsesColourFourteen) {
    ASSERT_TRUE(bInitScreenFontSizes());
    vTextOutVertical(5, 5, "AB");
    ASSERT_EQ(m_screen.m_aDraws.size(), 2u);
    // Each character moves down by the main size, 32 here, and x stays the same.
    EXPECT_EQ(m_screen.m_aDraws[1].y, 5 + 32);
    EXPECT_EQ(m_screen.m_aDraws[1].x, 5);
    EXPECT_EQ(m_screen.m_aDraws[0].color, 14u);
}

// 18 has no character set, so the text leaves no bitmap draw and arrives as one 8x8 string,
// recorded as "x,y:text;".
TEST_F(TextOutTest, SizeWithoutASetFallsBackToTheSmallCharacterSet) {
    vTextOutSizeDrawColor(3, 4, "Hi", 18);
    EXPECT_TRUE(m_screen.m_aDraws.empty());
    EXPECT_EQ(m_screen.m_s8x8, "3,4:Hi;");
}

TEST_F(TextOutTest, NoScreenDrawsNothing) {
    // m_screen still exists, only the finder no longer returns it, so its empty lists show that
    // nothing was drawn. Size 18 takes the 8x8 path, which must cope with the missing screen as
    // well.
    g_pScreen = nullptr;
    vTextOut(0, 0, "A", 15);
    vTextOutSize(0, 0, "A", 15, 16);
    vTextOutSizeDrawColor(0, 0, "A", 18);
    EXPECT_FALSE(bInitScreenFontSizes());
    EXPECT_TRUE(m_screen.m_aDraws.empty());
    EXPECT_TRUE(m_screen.m_s8x8.empty());
}

TEST_F(TextOutTest, PenFollowsTheScreenResolution) {
    m_screen.m_iWidth = 640, m_screen.m_iHeight = 480;
    // Built after the resolution is set and without bInitScreenFontSizes: the pen gets its size
    // from 640x480, which gives 20 and so a width of 10.
    C_TextPen pen;
    pen.vTextOut(0, 0, "A");
    ASSERT_EQ(m_screen.m_aDraws.size(), 1u);
    EXPECT_EQ(m_screen.m_aDraws[0].w, 10);
    EXPECT_EQ(m_screen.m_aDraws[0].color, 15u);
    // A refused size returns null, and the text drawn after it adds no draw: the count stays at 1
    // instead of falling back to the earlier size.
    EXPECT_EQ(pen.pSelectFontSize(21), nullptr);
    pen.vTextOut(0, 0, "A");
    EXPECT_EQ(m_screen.m_aDraws.size(), 1u);
    EXPECT_NE(pen.pSelectFontSize(40), nullptr);
}

// Writes a title file of 512 bytes a glyph, which is 64 by 64 pixels at one bit each. Every glyph
// carries the letter T and its index, which tWhich reads back from a draw. A nonzero extra makes
// the length no longer a multiple of 512.
void vWriteTitle(C_TempRoot& root, const char* name, int glyphs, int extra = 0) {
    std::vector<uint8_t> data;
    for (int i = 0; i < glyphs; ++i) {
        auto g = vGlyph('T', i, 512);
        data.insert(data.end(), g.begin(), g.end());
    }
    data.insert(data.end(), static_cast<size_t>(extra), 0);
    vWriteFile(root.screen() / name, data);
}

TEST_F(TextOutTest, TitleColumnDrawsEachGlyphFourTimes) {
    vWriteTitle(m_root, "TITLE.FNT", 4);
    m_screen.m_iWidth = 1024, m_screen.m_iHeight = 768;
    ASSERT_TRUE(bInitScreenFontSizes());  // main size 32
    vLoadTitleFont();
    // T = (768 - 128 - 230) / 4 = 102, a = 102, g = (768 - 102 - 128 - 102 - 8) / 4 = 107,
    // first y = 102 + (107 - 64) / 2 = 123, x = (1024 - 160) / 5 = 172.
    ASSERT_EQ(m_screen.m_aDraws.size(), 16u);
    // Layers in drawing order, each shifted by dx both right and down. The unshifted one in colour
    // 15 comes last and so lies on top.
    struct {
        int dx;
        uint32_t color;
    } layers[] = {{6, 8}, {4, 7}, {2, 0}, {0, 15}};
    for (int i = 0; i < 4; ++i)
        for (int l = 0; l < 4; ++l) {
            // Draws are grouped by glyph, then by layer: glyph 1, layer 0 is draw 4, at x 172 + 6
            // = 178 and y 123 + 107 + 6 = 236.
            const auto& d = m_screen.m_aDraws[static_cast<size_t>(i * 4 + l)];
            EXPECT_EQ(d.x, 172 + layers[l].dx);
            EXPECT_EQ(d.y, 123 + 107 * i + layers[l].dx);
            EXPECT_EQ(d.w, 64);
            EXPECT_EQ(d.h, 64);
            EXPECT_EQ(d.color, layers[l].color);
            EXPECT_EQ(tWhich(d.bits), std::make_pair('T', i));
        }
}

TEST_F(TextOutTest, NewTitleFileWinsAndTvModeMovesItDown) {
    vWriteTitle(m_root, "TITLE.FNT", 4);
    vWriteTitle(m_root, "NEW_TITL.FNT", 2);
    m_screen.m_iWidth = 640, m_screen.m_iHeight = 480, m_screen.m_iResClass = 2;
    ASSERT_TRUE(bInitScreenFontSizes());  // 20
    vSetTvModeQuery([] { return true; });
    vLoadTitleFont();
    // The query is global, so it is removed before the checks and cannot reach later tests.
    vSetTvModeQuery(nullptr);
    // T = (480 - 80 - 230) / 4 = 42, a = 82, g = (480 - 42 - 80 - 82 - 8) / 2 = 134.
    ASSERT_EQ(m_screen.m_aDraws.size(), 8u);
    // Draws 3 and 7 are the unshifted top layers of the two glyphs, so their y needs no layer
    // offset: 117 and 251.
    EXPECT_EQ(m_screen.m_aDraws[3].y, 82 + (134 - 64) / 2);
    EXPECT_EQ(m_screen.m_aDraws[7].y, 82 + (134 - 64) / 2 + 134);
}

TEST_F(TextOutTest, TitleIsReadOnceAndAgainAfterItsBufferWasFreed) {
    vWriteTitle(m_root, "TITLE.FNT", 2);
    ASSERT_TRUE(bInitScreenFontSizes());
    vLoadTitleFont();
    // The file now holds three glyphs, but the second load repeats the two already in memory: 8 +
    // 8 = 16 draws, where reading again would give 8 + 12 = 20.
    vWriteTitle(m_root, "TITLE.FNT", 3);
    vLoadTitleFont();
    EXPECT_EQ(m_screen.m_aDraws.size(), 16u) << "the file is read once";
    vFreeTitleFontBuffer();
    m_screen.m_aDraws.clear();
    vLoadTitleFont();
    EXPECT_EQ(m_screen.m_aDraws.size(), 12u) << "a freed buffer is read again, never used after its end";
}

TEST_F(TextOutTest, TitleFileOfBadLengthOrOneGlyphDrawsNothing) {
    ASSERT_TRUE(bInitScreenFontSizes());
    // 3 glyphs and 1 byte make 1537 bytes, not a whole number of glyphs. One glyph has a whole
    // length but is too few.
    for (auto [glyphs, extra] : {std::pair{3, 1}, std::pair{1, 0}}) {
        // Without this a buffer kept from the round before could stand in for the new file.
        vFreeTitleFontBuffer();
        vWriteTitle(m_root, "TITLE.FNT", glyphs, extra);
        vLoadTitleFont();
        EXPECT_TRUE(m_screen.m_aDraws.empty()) << glyphs << "+" << extra;
    }
}

TEST(TitleFontBuffer, AllocationIsZeroedAndReplaced) {
    uint8_t* p = pAllocTitleFontBuffer(16);
    ASSERT_NE(p, nullptr);
    p[3] = 9;
    // The new allocation replaces the old buffer, so p must be taken again. The 9 written before
    // must not show up in it.
    p = pAllocTitleFontBuffer(8);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(p[i], 0);
    vFreeTitleFontBuffer();
    EXPECT_EQ(pAllocTitleFontBuffer(0), nullptr);
}

// Writes each cell as its byte and its flag digit, plus "!" if the attribute is not the 0x1F
// passed in, so a wrong attribute breaks the comparison too.
std::string sCells(const std::vector<T_TextCell>& cells) {
    std::string s;
    for (const auto& c : cells) {
        s += static_cast<char>(c.cByte);
        s += static_cast<char>('0' + c.cFlags);
        if (c.cAttr != 0x1F) s += '!';
    }
    return s;
}

TEST(SplitTextCells, CellsByCharacter) {
    // Some literals are split in two because a hex escape would otherwise take a following letter
    // such as "a" as another digit.
    struct {
        std::string text;
        std::string cells;
    } cases[] = {
        {"ab", "a0b0"},
        {"a\tb", "a0 0 0 0b0"},                  // tab to the next multiple of 4 cells
        {"abcd\tx", "a0b0c0d0 0 0 0 0x0"},       // at a multiple a tab takes 4 cells
        {"\xA4\xA4" "a", "\xA4" "1\xA4" "3a0"},  // lead flag 1, trail flags 1 and 2
        {"\xB3\x5C", "\xB3" "1\x5C" "3"},        // a trail byte 0x5C stays a trail byte
        {"a\xA4", "a0"},                         // a lead byte at the end is dropped
        {"", ""},
    };
    for (const auto& c : cases) {
        // Starts with five cells so that leftovers would show: the result replaces them, and empty
        // text leaves none.
        std::vector<T_TextCell> cells(5);
        vSplitTextCells(c.text, 0x1F, cells);
        EXPECT_EQ(sCells(cells), c.cells) << c.text;
    }
}

}  // namespace
