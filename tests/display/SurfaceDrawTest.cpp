// Pixel-exact tests of the drawing primitives and the palette.
#include "SurfaceTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// ---- palette and colour conversion

struct T_PaletteCase {
    int iBytes;
    bool b555;
    int iIndex;
    uint32_t dwPixel;
};

// The fixture holds no state; each case builds its own screen from its parameters, so a failure in
// one format cannot disturb another.
class PaletteTest : public ::testing::TestWithParam<T_PaletteCase> {};

TEST_P(PaletteTest, IndexBecomesPixelOfTheFormat) {
    const T_PaletteCase c = GetParam();
    auto s = pMakeScreen(4, 4, c.iBytes, c.b555);
    // pMakeScreen returns null when bCreateDDraw fails, so the pointer is checked before it is
    // used.
    ASSERT_TRUE(s);
    EXPECT_EQ(s->lColorToPixel(uint32_t(c.iIndex), false), c.dwPixel);
    // The conversion call and the cached table must agree. Index 6 is red A0, green 70, blue 00:
    // in 565 that is 20, 28, 0, packed as 0xA380, while in 555 green keeps five bits, giving 20,
    // 14, 0 and 0x51C0.
    EXPECT_EQ(s->m_adwPalettePixel[c.iIndex], c.dwPixel);
    // Only the low 4 bits of an index count.
    EXPECT_EQ(s->lColorToPixel(uint32_t(c.iIndex + 16), false), c.dwPixel);
}

INSTANTIATE_TEST_SUITE_P(Formats, PaletteTest,
                         ::testing::Values(T_PaletteCase{1, false, 0, 0}, T_PaletteCase{1, false, 4, 1},
                                           T_PaletteCase{1, false, 6, 3}, T_PaletteCase{1, false, 8, 248},
                                           T_PaletteCase{1, false, 15, 255}, T_PaletteCase{2, false, 7, 0xA514},
                                           T_PaletteCase{2, false, 6, 0xA380}, T_PaletteCase{2, false, 15, 0xFFFF},
                                           T_PaletteCase{2, true, 6, 0x51C0}, T_PaletteCase{2, true, 15, 0x7FFF},
                                           T_PaletteCase{2, true, 9, 0x001F}, T_PaletteCase{3, false, 4, 0xA00000},
                                           T_PaletteCase{3, false, 6, 0xA07000}, T_PaletteCase{4, false, 9, 0x0000FF},
                                           T_PaletteCase{4, false, 12, 0xFF0000}, T_PaletteCase{4, false, 15, 0xFFFFFF}),
                         [](const ::testing::TestParamInfo<T_PaletteCase>& i) {
                             // Test names must be unique within the suite. Indexes 6 and 15 occur
                             // at 2 bytes in both layouts, so the "_555" part is what keeps
                             // bytes2_index6 and bytes2_555_index6 apart.
                             return "bytes" + std::to_string(i.param.iBytes) + (i.param.b555 ? "_555" : "") + "_index" +
                                    std::to_string(i.param.iIndex);
                         });

// The last argument tells whether the number is a raw pixel (true) or a palette index (false), in
// both directions. A COLORREF keeps red in its low byte while a 32-bit pixel keeps blue there,
// hence 0x123456 turning into 0x563412. At one byte per pixel a raw value passes through
// unchanged, as 77 shows.
TEST(PaletteConversion, PixelToColorRefRoundsChannelsDown) {
    auto s565 = pMakeScreen(2, 2, 2, false);
    auto s555 = pMakeScreen(2, 2, 2, true);
    auto s32 = pMakeScreen(2, 2, 4);
    auto s8 = pMakeScreen(2, 2, 1);
    EXPECT_EQ(s565->lPixelToColorRef(0xA514, true), 0xA4A1A4u);  // 20*255/31, 40*255/63
    EXPECT_EQ(s555->lPixelToColorRef(0x7FFF, true), 0xFFFFFFu);
    EXPECT_EQ(s32->lPixelToColorRef(0x123456, true), 0x563412u);
    EXPECT_EQ(s8->lPixelToColorRef(77, true), 77u);
    EXPECT_EQ(s32->lPixelToColorRef(6, false), 0x0070A0u);
    // Pure green fills the green field of each layout: six bits at position 5 make 0x07E0, five
    // bits make 0x03E0.
    EXPECT_EQ(s565->lColorToPixel(0x00FF00, true), 0x07E0u);
    EXPECT_EQ(s555->lColorToPixel(0x00FF00, true), 0x03E0u);
}

// White is halved channel by channel. In 565 the fields 31, 63, 31 become 15, 31, 15, which pack
// to 0x7BEF; in 555 they become 15, 15, 15, or 0x3DEF. The 8-bit format has no channels to halve,
// so its pixel stays 255.
TEST(PaletteConversion, HalfIntensityMasksPerFormat) {
    struct {
        int iBytes;
        bool b555;
        uint32_t dwHalf;
    } const aCases[] = {{1, false, 255}, {2, false, 0x7BEF}, {2, true, 0x3DEF}, {3, false, 0x7F7F7F}, {4, false, 0x7F7F7F}};
    for (const auto& c : aCases) {
        auto s = pMakeScreen(2, 2, c.iBytes, c.b555);
        s->vSetDrawColor(15);
        EXPECT_EQ(s->m_dwDrawHalfPixel, c.dwHalf) << c.iBytes << " " << c.b555;
    }
    auto s = pMakeScreen(2, 2, 4);
    // A saturated single channel shows whether bits leak between channels. Shifting 0xFF0000 right
    // as a whole gives 0x7F8000, whose lowest red bit has dropped into green; the expected
    // 0x7F0000 has that bit masked off.
    s->vSetDrawColor(12);  // 0xFF0000 pixel
    EXPECT_EQ(s->m_dwDrawHalfPixel, 0x7F0000u);
}

// The last argument picks the answer for a colour that is not in the palette: 15 when true, 0 when
// false. The value 0x8080 is a case apart and gives 0 even with true. The same entry is found from
// its pixel 0xA07000 and from its COLORREF 0x0070A0, so the kind passed must match the value.
TEST(PaletteConversion, FindPaletteIndexDefaults) {
    auto s = pMakeScreen(2, 2, 4);
    EXPECT_EQ(s->iFindPaletteIndex(0xA07000, COLOR_KIND_PIXEL, true), 6);
    EXPECT_EQ(s->iFindPaletteIndex(0x0070A0, COLOR_KIND_COLORREF, true), 6);
    EXPECT_EQ(s->iFindPaletteIndex(0x123456, COLOR_KIND_PIXEL, true), 15);
    EXPECT_EQ(s->iFindPaletteIndex(0x123456, COLOR_KIND_PIXEL, false), 0);
    EXPECT_EQ(s->iFindPaletteIndex(0x8080, COLOR_KIND_PIXEL, true), 0);
}

// The three colours are set in three different ways, as an index, a COLORREF and a text index, and
// each must survive a change of depth. The old 32-bit pixels would be meaningless in 16 bits, so
// they have to be worked out afresh: index 6 goes from 0xA07000 to 0xA380.
TEST(PaletteConversion, FormatChangeRecomputesPixelsFromColorRefs) {
    auto s = pMakeScreen(4, 4, 4);
    s->vSetDrawColor(6);
    s->vSetFillColor(0x00FF00, COLOR_KIND_COLORREF);
    s->vSetTextColor(12, COLOR_KIND_INDEX);
    s->vSetViewPort(1, 1, 2, 2, true);
    // The depth is changed before the surfaces are released and made again, because
    // bCreateSurfaces builds for the depth it finds in the screen.
    s->m_nBytesPerPixel = 2;
    s->vReleaseSurfaces();
    ASSERT_TRUE(s->bCreateSurfaces());
    EXPECT_EQ(s->m_dwDrawPixel, 0xA380u);
    EXPECT_EQ(s->m_dwFillPixel, 0x07E0u);
    EXPECT_EQ(s->m_dwTextPixel, 0xF800u);
    // The small viewport set above must not outlive the surfaces. The stored rectangle has its
    // right and bottom one past the last pixel, unlike the inclusive corners that vSetViewPort
    // takes.
    EXPECT_EQ(s->m_rcViewport, (T_Rect{0, 0, 4, 4}));
    EXPECT_TRUE(s->m_bClip);
}

// ---- lines

TEST(Lines, ThicknessCoversRowsAroundTheLine) {
    struct {
        int t;
        // With thickness t a line at 4 covers 4 - (t - 1) / 2 to 4 + t / 2 in integer division, so
        // an even thickness puts its extra row on the far side: t = 4 gives 3 to 6. The same two
        // numbers serve as first and last column for the vertical line below.
        int yFirst, yLast;
    } const aCases[] = {{1, 4, 4}, {2, 4, 5}, {3, 3, 5}, {4, 3, 6}};
    for (const auto& c : aCases) {
        auto s = pMakeScreen(10, 10);
        s->m_nLineThickness = c.t;
        s->vLine(1, 4, 8, 4);
        for (int y = 0; y < 10; ++y)
            EXPECT_EQ(s->dwGetPixel(5, y) != 0, y >= c.yFirst && y <= c.yLast) << "t " << c.t << " y " << y;
        auto v = pMakeScreen(10, 10);
        v->m_nLineThickness = c.t;
        v->vLine(4, 1, 4, 8);
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(v->dwGetPixel(x, 5) != 0, x >= c.yFirst && x <= c.yLast) << "vertical t " << c.t << " x " << x;
    }
}

// A style is laid on surface columns, not counted from the start of the line. The two lines start
// one column apart and must still agree, so a line drawn in pieces shows no jump in its dots.
TEST(Lines, StyledLinesFollowSurfaceColumns) {
    auto a = pMakeScreen(40, 2);
    auto b = pMakeScreen(40, 2);
    a->vSetLineStyle(1, 0);
    b->vSetLineStyle(1, 0);
    a->vHLine(0, 0, 39);
    b->vHLine(1, 0, 39);
    // Column 0 is left out because the second line starts at column 1.
    for (int x = 1; x < 40; ++x) {
        EXPECT_EQ(a->dwGetPixel(x, 0), b->dwGetPixel(x, 0)) << x;
        EXPECT_EQ(a->dwGetPixel(x, 0) != 0, x % 4 == 0) << x;
    }
    // Dash-dot 0x5F: bits 0-4 and 6 of each byte.
    auto d = pMakeScreen(16, 1);
    d->vSetLineStyle(2, 0);
    // Bit 0 of the pattern byte is the leftmost column, so 0x5F reads as five dots, a gap, a dot
    // and a gap, and starts over at column 8.
    d->vHLine(0, 0, 15);
    EXPECT_EQ(sPicture(*d, 0xFFFFFF), "#####.#.#####.#.\n");
    // The user pattern of the screen is taken as given.
    auto u = pMakeScreen(8, 1);
    // Style 4 takes its pattern from the second argument. Styles 1 and 2 are given 0 there and
    // still draw, so they bring their own.
    u->vSetLineStyle(4, 0x0000000F);
    u->vHLine(0, 0, 7);
    EXPECT_EQ(sPicture(*u, 0xFFFFFF), "####....\n");
    u->vSetLineStyle(7, 0);  // unknown styles leave the style alone
    EXPECT_EQ(u->m_nLineStyle, 4);
}

// One pixel is set for each step of the longer axis, and the other coordinate is rounded. For
// (0,0) to (2,4) the x values are 0, 0.5, 1, 1.5, 2 and are drawn at 0, 0, 1, 1, 2, so a half
// stays on the lower side.
TEST(Lines, DiagonalStepsAlongTheMajorAxis) {
    auto s = pMakeScreen(4, 2);
    s->vLine(3, 1, 0, 0);  // drawn from the end with the smaller x
    EXPECT_EQ(sPicture(*s, 0xFFFFFF), sRows({"##..", "..##"}));
    auto t = pMakeScreen(3, 5);
    t->vLine(0, 0, 2, 4);
    EXPECT_EQ(sPicture(*t, 0xFFFFFF), sRows({"#..", "#..", ".#.", ".#.", "..#"}));
    auto u = pMakeScreen(5, 5);
    // A thick sloping line is thickened along the shorter axis. The centre rows for x = 0 to 4 are
    // 1, 1, 2, 2, 3, and each column also gets the row above and the row below, so column 0 covers
    // rows 0 to 2 and column 4 rows 2 to 4.
    u->m_nLineThickness = 3;
    u->vLine(0, 1, 4, 3);
    EXPECT_EQ(sPicture(*u, 0xFFFFFF), sRows({"##...", "####.", "#####", "..###", "....#"}));
}

// Modes 0 to 3 are copy, XOR, OR and AND. Drawing 0xA0A0A0 over 0x00FF00 gives a different result
// in each: for the green byte FF ^ A0 = 5F, FF | A0 = FF and FF & A0 = A0. The unknown mode 9 must
// act as a copy.
TEST(Lines, WriteModesCombineWithTheSurface) {
    struct {
        int iMode;
        uint32_t dwBefore, dwAfter;
    } const aCases[] = {{0, 0x00FF00, 0xA0A0A0}, {1, 0x00FF00, 0xA05FA0}, {2, 0x00FF00, 0xA0FFA0}, {3, 0x00FF00, 0x00A000},
                        {9, 0x00FF00, 0xA0A0A0}};
    for (const auto& c : aCases) {
        auto s = pMakeScreen(4, 1);
        s->vSetFillColor(c.dwBefore, COLOR_KIND_PIXEL);
        // The ground is laid before the write mode is set, so the mode under test cannot change
        // the value that the line is combined with.
        s->vBar(0, 0, 3, 0);
        s->vSetDrawColor(7);
        s->vSetWriteMode(c.iMode);
        s->vLine(0, 0, 3, 0);
        EXPECT_EQ(s->dwGetPixel(2, 0), c.dwAfter) << c.iMode;
    }
}

TEST(Lines, ClipAndViewport) {
    auto s = pMakeScreen(8, 4);
    // Coordinates are relative to the viewport's corner, and its far corner is inclusive. The line
    // from -10 to 20 is moved to -8 to 22 and then cut to 2 to 5. The pixel at (0,1) lands on
    // (2,2) and shows as '?' because its colour is neither white nor black.
    s->vSetViewPort(2, 1, 5, 2, true);
    s->vLine(-10, 0, 20, 0);  // row 1 of the surface, columns 2-5 only
    s->vPutPixel(0, 1);
    EXPECT_EQ(sPicture(*s, 0xFFFFFF), sRows({"........", "..####..", "..?.....", "........"}));
    auto n = pMakeScreen(8, 2);
    // Without clipping the viewport is an origin and nothing more: the line ends at column 7 on
    // row 1, although the viewport covers columns 2 and 3 of row 0.
    n->vSetViewPort(2, 0, 3, 0, false);  // no clip: only moved
    n->vLine(0, 1, 5, 1);
    EXPECT_EQ(sPicture(*n, 0xFFFFFF), sRows({"........", "..######"}));
    auto z = pMakeScreen(4, 1);
    // Zero thickness means no line at all, and the screen must not be marked as drawn on either.
    z->m_nLineThickness = 0;
    z->vLine(0, 0, 3, 0);
    EXPECT_FALSE(z->m_bDrawn);
}

// ---- rectangles and bars

TEST(Rectangles, OutlineAndDegenerateForms) {
    auto s = pMakeScreen(6, 5);
    // The corners are given bottom right first and have to be put in order before the sides are
    // drawn.
    s->vRectangle(4, 3, 1, 0);
    EXPECT_EQ(sPicture(*s, 0xFFFFFF), sRows({".####.", ".#..#.", ".#..#.", ".####.", "......"}));
    // Thicker than its height: one horizontal bar.
    auto h = pMakeScreen(8, 6);
    // The sides are 1 apart, less than the thickness, so two strokes would overlap. The single bar
    // is centred on (2 + 3) / 2 = 2 with thickness 3 + 1 = 4, which covers rows 1 to 4, and
    // reaches one column past each end.
    h->m_nLineThickness = 3;
    h->vRectangle(2, 2, 5, 3);
    EXPECT_EQ(sPicture(*h, 0xFFFFFF), sRows({"........", ".######.", ".######.", ".######.", ".######.", "........"}));
    // The wider stroke used for the bar must not stay behind in the screen's own setting.
    EXPECT_EQ(h->m_nLineThickness, 3);
    // Thinner than its height but not its width: one vertical bar.
    auto v = pMakeScreen(6, 8);
    v->m_nLineThickness = 2;
    // Here the width of 1 is below the thickness and the height of 4 is not. The centre is (2 + 3)
    // / 2 = 2 and the bar is 2 + 1 = 3 wide, columns 1 to 3; the ends follow the real thickness,
    // giving rows 1 to 6.
    v->vRectangle(2, 1, 3, 5);
    // The bar is centred on (x1 + x2) / 2 and spans t + width columns.
    EXPECT_EQ(sPicture(*v, 0xFFFFFF),
              sRows({"......", ".###..", ".###..", ".###..", ".###..", ".###..", ".###..", "......"}));
}

TEST(Bars, CornersInAnyOrderFillTheSameArea) {
    auto a = pMakeScreen(6, 6);
    auto b = pMakeScreen(6, 6);
    a->vBar(1, 1, 4, 3);
    b->vBar(4, 3, 1, 1);
    EXPECT_EQ(sPicture(*a, 0xFFFFFF), sPicture(*b, 0xFFFFFF));
    // Two blank pictures would also be equal, so one of them is checked against the real shape.
    // Both corners belong to the bar, which makes it 4 by 3 pixels.
    EXPECT_EQ(sPicture(*a, 0xFFFFFF), sRows({"......", ".####.", ".####.", ".####.", "......", "......"}));
}

// A solid bar in every pixel format, of a colour whose bytes are all alike
// (black, 8-bit white) or not, as wide as one pixel, an odd number of them
// or the whole row: every pixel inside holds the colour, every one outside
// keeps the ground.
TEST(Bars, SolidBarsOfEveryFormatAndWidthHoldTheirColourAndNoMore) {
    struct T_Case {
        // The widths are 1, 7, 11 and 8 pixels. At 3 bytes per pixel 7 pixels are 21 bytes, so a
        // fill that works in larger units has left-over bytes to deal with at the end.
        int x1, x2;
    } kCases[] = {{3, 3}, {1, 7}, {0, 10}, {2, 9}};
    for (const T_TestFormat& f : g_aTestFormats)
        for (uint32_t dwColour : {0u, 6u, 9u, 15u})
            for (const T_Case& c : kCases) {
                SCOPED_TRACE(std::string(f.pszName) + " colour " + std::to_string(dwColour) + " from " +
                             std::to_string(c.x1) + " to " + std::to_string(c.x2));
                auto s = pMakeScreen(11, 6, f.iBytes, f.b555);
                ASSERT_TRUE(s);
                s->vSetFillPattern(1);
                // A new surface is black, so a black bar would prove nothing on it. The ground is
                // painted first in index 12, which none of the tested bars uses.
                s->vSetFillColor(12, COLOR_KIND_INDEX);
                s->vBar(0, 0, 10, 5);
                s->vSetFillColor(dwColour, COLOR_KIND_INDEX);
                s->vBar(c.x1, 1, c.x2, 4);
                const uint32_t dwGround = s->m_adwPalettePixel[12], dwBar = s->m_adwPalettePixel[dwColour];
                for (int y = 0; y < 6; ++y)
                    for (int x = 0; x < 11; ++x) {
                        // Rows 0 and 5 stay outside the bar so that a spill upwards or downwards
                        // is caught as well as one to the sides.
                        const bool bIn = x >= c.x1 && x <= c.x2 && y >= 1 && y <= 4;
                        ASSERT_EQ(s->dwGetPixel(x, y), bIn ? dwBar : dwGround) << x << "," << y;
                    }
            }
}

// Each row of the table is one pattern, one byte per surface row modulo 8, with the top bit at the
// left. Pattern 3 has 0x04 for row 2, which is 0x80 >> 5, so within the bars on that row the fill
// colour falls on x = 5 and x = 13.
TEST(Bars, TwelvePatternsAtAbsolutePositions) {
    static const uint8_t s_abExpected[12][8] = {
        {0, 0, 0, 0, 0, 0, 0, 0},
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
        {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},
        {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},
        {0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70, 0xE0, 0xC1},
        {0xC1, 0xE0, 0x70, 0x38, 0x1C, 0x0E, 0x07, 0x83},
        {0xC9, 0xE4, 0x72, 0x39, 0x9C, 0x4E, 0x27, 0x93},
        {0x88, 0x88, 0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88},
        {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},
        {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},
        {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},
        {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},
    };
    for (const T_TestFormat& f : g_aTestFormats) {
        for (int n = 0; n < 12; ++n) {
            auto s = pMakeScreen(16, 16, f.iBytes, f.b555);
            // Clear bits are painted in the background colour, not skipped. Index 1 instead of
            // black makes that visible against the untouched surface.
            s->vSetBkColor(1, COLOR_KIND_INDEX);
            s->vSetFillColor(14, COLOR_KIND_INDEX);
            s->vSetFillPattern(n);
            // Two bars that meet at x 5 / 6 and y 3 / 4 must look like one.
            s->vBar(3, 2, 5, 12);
            s->vBar(6, 2, 13, 3);
            s->vBar(6, 4, 13, 12);
            const uint32_t dwFill = s->m_adwPalettePixel[14], dwBk = s->m_adwPalettePixel[1];
            for (int y = 2; y <= 12; ++y)
                for (int x = 3; x <= 13; ++x) {
                    const bool bSet = s_abExpected[n][y & 7] & (0x80 >> (x & 7));
                    ASSERT_EQ(s->dwGetPixel(x, y), bSet ? dwFill : dwBk) << f.pszName << " pattern " << n << " at " << x << "," << y;
                }
            // The column just left of the bars must still be black, neither fill nor background.
            EXPECT_EQ(s->dwGetPixel(2, 2), 0u);
        }
    }
}

// Number 12 is accepted as the current pattern but has no bytes of its own, so those of pattern 3
// remain: 0x01 first and 0x80 last. A number past the end, such as 40, leaves the bytes alone too.
TEST(Bars, PatternTwelveKeepsThePreviousBytes) {
    auto s = pMakeScreen(8, 8);
    s->vSetFillPattern(3);
    s->vSetFillPattern(12);
    EXPECT_EQ(s->m_nFillPattern, 12);
    EXPECT_EQ(s->m_abFillPattern[0], 0x01);
    s->vSetFillPattern(40);
    EXPECT_EQ(s->m_abFillPattern[7], 0x80);
    auto fresh = pMakeScreen(2, 2);
    fresh->vSetFillPattern(12);
    EXPECT_EQ(fresh->m_abFillPattern[3], 0xFF);  // the initial bytes are all ones
}

// ---- bitmaps, images, scrolling

TEST(Bitmaps, SetBitsInTextColourClippedByViewport) {
    auto s = pMakeScreen(12, 3, 2, false);
    s->vSetTextColor(12, COLOR_KIND_INDEX);
    // Each row starts on a new byte, so 10 pixels take 2 bytes and the last 6 bits are padding.
    // The top bit is the leftmost pixel.
    const uint8_t abBits[] = {0xA5, 0x80, 0xFF, 0xC0, 0x00, 0x40};  // 10 pixels wide, 3 rows
    s->vSetViewPort(2, 0, 9, 2, true);
    // Pixel i lands on surface column 2 - 1 + i. The first row has bits 0, 2, 5, 7 and 8, thus
    // columns 1, 3, 6, 8 and 9, and column 1 is cut off by the viewport. The one bit of the last
    // row falls on column 10, past the right edge.
    s->vDrawBitmap1(-1, 0, abBits, 10, 3);
    EXPECT_EQ(sPicture(*s, 0xF800), sRows({"...#..#.##..", "..########..", "............"}));
}

TEST(Images, SaveAndRestoreWithHeader) {
    for (const T_TestFormat& f : g_aTestFormats) {
        auto s = pMakeScreen(8, 6, f.iBytes, f.b555);
        s->vSetFillColor(3, COLOR_KIND_INDEX);
        s->vBar(1, 1, 2, 1);
        // A saved image is three 16-bit words, low byte first, for width, height and bytes per
        // pixel, followed by the pixels. The caller provides the room: 4 by 3 pixels at 3 bytes
        // need 6 + 36 = 42 bytes.
        std::vector<uint8_t> v(6 + 4 * 3 * f.iBytes);
        s->vGetImage(3, 2, 0, 0, v.data());  // corners in reverse order
        EXPECT_EQ(v[0] | (v[1] << 8), 4);
        EXPECT_EQ(v[2] | (v[3] << 8), 3);
        EXPECT_EQ(v[4] | (v[5] << 8), f.iBytes);
        // Putting the image at (4,3) moves the two coloured pixels from (1,1) and (2,1) to (5,4)
        // and (6,4); their neighbours show that it is not one column off.
        s->vPutImage(4, 3, v.data());
        EXPECT_EQ(s->dwGetPixel(5, 4), s->m_adwPalettePixel[3]) << f.pszName;
        EXPECT_EQ(s->dwGetPixel(6, 4), s->m_adwPalettePixel[3]) << f.pszName;
        EXPECT_EQ(s->dwGetPixel(7, 4), 0u) << f.pszName;
        EXPECT_EQ(s->dwGetPixel(4, 4), 0u) << f.pszName;
    }
}

TEST(Images, ClippedSaveAndForeignDepthRestore) {
    auto s = pMakeScreen(4, 4);
    std::vector<uint8_t> v(6 + 16 * 4, 0xEE);
    // The header has to carry the clipped size, not the requested one. Columns and rows 2 to 9 on
    // a 4 by 4 screen leave 2 by 2, and the buffer has room for 16 pixels at most, so the 64 asked
    // for would overrun it.
    s->vGetImage(2, 2, 9, 9, v.data());  // clipped to 2x2
    EXPECT_EQ(v[0], 2);
    EXPECT_EQ(v[2], 2);
    // With nothing inside, the header is still written as 0 by 0; otherwise the size from the call
    // before would remain in the buffer.
    s->vGetImage(10, 10, 12, 12, v.data());  // nothing inside
    EXPECT_EQ(v[0] | v[1] | v[2] | v[3], 0);
    // A buffer saved at 2 bytes per pixel does nothing on a 4-byte screen.
    auto s16 = pMakeScreen(4, 4, 2);
    s16->vSetFillColor(15, COLOR_KIND_INDEX);
    s16->vBar(0, 0, 3, 3);
    std::vector<uint8_t> v16(6 + 16 * 2);
    s16->vGetImage(0, 0, 3, 3, v16.data());
    // The flag is cleared so that it reports on the restore alone.
    s->m_bDrawn = false;
    s->vPutImage(0, 0, v16.data());
    EXPECT_EQ(s->dwGetPixel(0, 0), 0u);
    EXPECT_FALSE(s->m_bDrawn);
    // Restoring partly outside copies only the part inside.
    auto t = pMakeScreen(4, 4);
    std::vector<uint8_t> w(6 + 4 * 4);
    // This header is written by hand: 2 wide, 2 high, 4 bytes per pixel. Placed at (3,-1), one
    // pixel of the image is on the screen, its lower left one at (3,0).
    w[0] = 2, w[2] = 2, w[4] = 4;
    std::memset(w.data() + 6, 0x11, 16);
    t->vPutImage(3, -1, w.data());
    EXPECT_EQ(t->dwGetPixel(3, 0), 0x11111111u);
    EXPECT_EQ(t->dwGetPixel(2, 0), 0u);
    EXPECT_EQ(t->dwGetPixel(3, 1), 0u);
}

TEST(Scrolling, MovesContentAndFillsTheUncoveredStrip) {
    struct {
        int dx, dy;
        const char* pszRows;
    } const aCases[] = {
        {-1, 0, "bc..\neg..\nij..\n"},  // left: content moves left, right column filled
        {1, 0, ".abc\n.deg\n.hij\n"},
        {0, -1, "deg.\nhij.\n....\n"},
        {0, 1, "....\nabc.\ndeg.\n"},
        {-1, -1, "eg..\nij..\n....\n"},
        {-5, 0, "....\n....\n....\n"},  // as wide as the area or wider: all filled
    };
    for (const auto& c : aCases) {
        // At one byte per pixel a letter can be stored as a pixel and read back as text. Four such
        // pixels make a row of 4 bytes, so y * 4 + x addresses the surface directly.
        auto s = pMakeScreen(4, 3, 1);
        const char* pszStart = "abc.deg.hij.";
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x) s->m_vOffScreen[size_t(y * 4 + x)] = uint8_t(pszStart[y * 4 + x] == '.' ? 0 : pszStart[y * 4 + x]);
        // The corners are inclusive and take in the whole screen; the uncovered strip is filled
        // with colour 0, which reads back as a dot. For (-1,-1) the row "deg." moves up and left
        // to become "eg.." on top, and the bottom row is new.
        s->vScrollRect(0, 0, 3, 2, c.dx, c.dy, 0, COLOR_KIND_INDEX);
        std::string sOut;
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 4; ++x) {
                const uint8_t b = uint8_t(s->dwGetPixel(x, y));
                sOut += b ? char(b) : '.';
            }
            sOut += '\n';
        }
        EXPECT_EQ(sOut, c.pszRows) << c.dx << "," << c.dy;
    }
}

TEST(Scrolling, LeftByMoreThanTheWidthFillsWithTheColour) {
    auto s = pMakeScreen(120, 4);
    // The area is 100 columns wide and the move is 120, so no old column is left to copy and the
    // area becomes one fill. The columns beside it must keep their black. Green sits in the middle
    // byte, so it is the same number as COLORREF and as pixel.
    s->vScrollRect(10, 0, 109, 3, -120, 0, 0x00FF00, COLOR_KIND_COLORREF);
    for (int x = 0; x < 120; ++x) EXPECT_EQ(s->dwGetPixel(x, 1), (x >= 10 && x <= 109) ? 0x00FF00u : 0u) << x;
    s->vScrollRect(0, 0, 3, 3, -1, 0, 0x123456, COLOR_KIND_PIXEL);
    EXPECT_EQ(s->dwGetPixel(3, 0), 0x123456u);
}

// ---- colours read back, curves, ellipses, polygons

TEST(CollectColors, PaletteIndexesRowByRow) {
    auto s = pMakeScreen(4, 3, 2, true);
    s->vSetFillColor(9, COLOR_KIND_INDEX);
    s->vBar(1, 0, 2, 0);
    s->vSetFillColor(0x1234, COLOR_KIND_PIXEL);
    s->vBar(0, 1, 0, 1);
    // The result is appended: the 99 already in the vector must stay in front.
    std::vector<uint8_t> v{99};
    ASSERT_TRUE(s->bCollectColors(0, 0, 2, 1, v));
    // The pixel 0x1234 is not in the palette and is reported as 15. Row 0 gives 0, 9, 9 and row 1
    // gives 15, 0, 0.
    EXPECT_EQ(v, (std::vector<uint8_t>{99, 0, 9, 9, 15, 0, 0}));
    EXPECT_FALSE(s->bCollectColors(0, 0, 4, 1, v));  // a corner outside the clip rectangle
    s->vSetViewPort(1, 1, 3, 2, true);
    // Corners are relative to the viewport. Column -1 is column 0 of the surface, which exists but
    // lies outside the clip rectangle, so the call refuses it.
    EXPECT_FALSE(s->bCollectColors(-1, 0, 0, 0, v));
}

// The frame dumps read whole rows: every format gives each pixel's colour,
// the palette's where the format holds it exactly.
TEST(RgbRows, EveryFormatGivesThePixelsColours) {
    static const int s_aiIndexes[] = {0, 4, 6, 9, 12, 15};
    for (const T_TestFormat& f : g_aTestFormats) {
        SCOPED_TRACE(f.pszName);
        auto s = pMakeScreen(6, 2, f.iBytes, f.b555);
        ASSERT_TRUE(s);
        for (int x = 0; x < 6; ++x) {
            s->vSetFillColor(uint32_t(s_aiIndexes[x]), COLOR_KIND_INDEX);
            s->vBar(x, 1, x, 1);
        }
        // The buffer starts as 0xAA, so black has to be written and cannot be left over by chance.
        std::vector<uint8_t> v(6 * 3, 0xAA);
        ASSERT_TRUE(s->bGetRgbRow(false, 1, v.data()));
        for (int x = 0; x < 6; ++x) {
            // The 16-bit formats lose low bits: red A0 is kept as 20 and comes back as 20 * 255 /
            // 31 = 164, or A4. There the expected colour is taken from the stored pixel, elsewhere
            // from the palette itself. The bytes come out red first.
            const COLORREF cr = f.iBytes == 2 ? s->lPixelToColorRef(s->dwGetPixel(x, 1), true)
                                              : g_acrPalette[s_aiIndexes[x]];
            EXPECT_EQ(v[x * 3], cr & 0xFF) << x;
            EXPECT_EQ(v[x * 3 + 1], (cr >> 8) & 0xFF) << x;
            EXPECT_EQ(v[x * 3 + 2], (cr >> 16) & 0xFF) << x;
        }
        ASSERT_TRUE(s->bGetRgbRow(false, 0, v.data()));
        EXPECT_EQ(v, std::vector<uint8_t>(6 * 3, 0));
        // The surface has rows 0 and 1, so the rows just past either end must be refused.
        EXPECT_FALSE(s->bGetRgbRow(false, 2, v.data()));
        EXPECT_FALSE(s->bGetRgbRow(false, -1, v.data()));
    }
}

TEST(Curves, BezierRunsFromEndToEndWithoutGaps) {
    auto s = pMakeScreen(40, 40);
    // The peak fits a cubic that uses (20,0) for both of its middle points: at the midpoint y is
    // 30 * (1/8 + 1/8) = 7.5, so row 7 or 8 is hit and row 6 is not.
    s->vDrawCurve(2, 30, 20, 0, 38, 30);
    EXPECT_EQ(s->dwGetPixel(2, 30), 0xFFFFFFu);
    EXPECT_EQ(s->dwGetPixel(38, 30), 0xFFFFFFu);
    // The top of the curve: 3/4 of the way from the ends' height to the control point.
    EXPECT_TRUE(s->dwGetPixel(20, 7) != 0 || s->dwGetPixel(20, 8) != 0);
    EXPECT_EQ(s->dwGetPixel(20, 6), 0u);
    // 8-connected: every column between the ends holds a pixel.
    for (int x = 2; x <= 38; ++x) {
        bool bAny = false;
        for (int y = 0; y < 40; ++y) bAny |= s->dwGetPixel(x, y) != 0;
        EXPECT_TRUE(bAny) << x;
    }
    // XOR pen: drawing twice leaves nothing, so no pixel was written twice.
    s->vSetWriteMode(1);
    s->vDrawCurve(2, 30, 20, 0, 38, 30);
    s->vDrawCurve(2, 30, 20, 0, 38, 30);
    int n = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) n += s->dwGetPixel(x, y) != 0;
    // XOR is its own inverse, so the first curve is back after two more passes. Its 37 columns, 2
    // to 38, hold at least one pixel each, hence more than 36.
    EXPECT_GT(n, 36);
    s->vSetWriteMode(0);
    auto x2 = pMakeScreen(40, 40);
    x2->vSetWriteMode(1);
    x2->vDrawCurve(2, 30, 20, 0, 38, 30);
    x2->vDrawCurve(2, 30, 20, 0, 38, 30);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(x2->dwGetPixel(x, y), 0u) << x << "," << y;
}

TEST(Ellipses, FilledStaysInItsBoxAndIsSymmetric) {
    auto s = pMakeScreen(20, 12);
    s->vSetFillColor(10, COLOR_KIND_INDEX);
    // The box runs from centre minus radius to centre plus radius minus 1, so it is 12 by 8 and
    // its middle lies between pixels. Opposite columns therefore add up to 4 + 15 = 19 and
    // opposite rows to 2 + 9 = 11, which the mirror checks use.
    s->vEllipse(10, 6, 6, 4, true);  // box 4..15 x 2..9
    const uint32_t dw = s->m_adwPalettePixel[10];
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x) {
            const bool bIn = x >= 4 && x <= 15 && y >= 2 && y <= 9;
            if (!bIn) {
                EXPECT_EQ(s->dwGetPixel(x, y), 0u) << x << "," << y;
            }
            EXPECT_EQ(s->dwGetPixel(x, y), s->dwGetPixel(19 - x, y)) << x << "," << y;
            EXPECT_EQ(s->dwGetPixel(x, y), s->dwGetPixel(x, 11 - y)) << x << "," << y;
        }
    EXPECT_EQ(s->dwGetPixel(4, 5), dw);
    EXPECT_EQ(s->dwGetPixel(15, 6), dw);
    EXPECT_EQ(s->dwGetPixel(9, 2), dw);
    EXPECT_EQ(s->dwGetPixel(10, 2), dw);
    EXPECT_EQ(s->dwGetPixel(4, 2), 0u);
}

TEST(Ellipses, OutlineIsClosedAndHollow) {
    auto s = pMakeScreen(30, 20);
    s->vEllipse(15, 10, 12, 8, false);
    EXPECT_EQ(s->dwGetPixel(15, 10), 0u);
    // The box is columns 3 to 26 and rows 2 to 17. A closed outline crosses each of them at least
    // twice, once on either side; a single pixel would mean a gap.
    for (int x = 3; x <= 26; ++x) {
        int n = 0;
        for (int y = 0; y < 20; ++y) n += s->dwGetPixel(x, y) != 0;
        EXPECT_GE(n, 2) << x;
    }
    for (int y = 2; y <= 17; ++y) {
        int n = 0;
        for (int x = 0; x < 30; ++x) n += s->dwGetPixel(x, y) != 0;
        EXPECT_GE(n, 2) << y;
    }
}

TEST(Polygons, EvenOddFillWithOutlineInFillColour) {
    auto s = pMakeScreen(8, 8);
    s->vSetFillColor(2, COLOR_KIND_INDEX);
    const T_Point aSquare[] = {{1, 1}, {6, 1}, {6, 6}, {1, 6}};
    s->vFillPolygon(4, aSquare);
    // The picture is matched against the fill colour, so an outline in the draw colour would
    // appear as '?'. The outline covers the corner points, which makes the square 6 by 6.
    EXPECT_EQ(sPicture(*s, s->m_adwPalettePixel[2]),
              sRows({"........", ".######.", ".######.", ".######.", ".######.", ".######.", ".######.", "........"}));
    auto t = pMakeScreen(8, 8);
    t->vFillPolygon(2, aSquare);  // two points: nothing
    EXPECT_FALSE(t->m_bDrawn);
    // A self-crossing star leaves its centre empty under the even-odd rule.
    auto star = pMakeScreen(41, 41);
    star->vSetLineStyle(0, 0);
    star->m_nLineThickness = 0;  // fill only
    // On row 22 the edges are crossed near x = 10, 13, 27 and 30. Two crossings lie left of x =
    // 20, an even number, so the centre is empty. On row 5 one lies left of it, near 18.5, so the
    // tip is filled.
    const T_Point aStar[] = {{20, 0}, {32, 40}, {0, 14}, {40, 14}, {8, 40}};
    star->vFillPolygon(5, aStar);
    EXPECT_EQ(star->dwGetPixel(20, 22), 0u);
    EXPECT_NE(star->dwGetPixel(20, 5), 0u);
}

TEST(Surfaces, AScreenMadeAgainIsBlankWhateverItsLastSurfacesHeld) {
    struct { int w, h, iBytes; } cases[] = {{4, 4, 4}, {640, 480, 1}, {800, 600, 2}, {1280, 1024, 4}, {1024, 768, 3}};
    for (auto c : cases) {
        auto s = pMakeScreen(c.w, c.h, c.iBytes);
        ASSERT_TRUE(s) << c.w;
        // Round 0 looks at new surfaces; the other two look at surfaces made after the previous
        // ones were filled with junk and released.
        for (int i = 0; i < 3; ++i) {
            ASSERT_EQ(s->m_vOffScreen.size(), size_t(s->m_nPitch) * size_t(s->m_nHeight)) << c.w;
            ASSERT_EQ(s->m_vFront.size(), size_t(s->m_nFrontWidth) * size_t(s->m_nFrontHeight) * size_t(c.iBytes));
            EXPECT_TRUE(std::all_of(s->m_vOffScreen.begin(), s->m_vOffScreen.end(), [](uint8_t b) { return b == 0; }))
                << c.w << "x" << c.h << " round " << i;
            EXPECT_TRUE(std::all_of(s->m_vFront.begin(), s->m_vFront.end(), [](uint8_t b) { return b == 0; }))
                << c.w << "x" << c.h << " round " << i;
            // What a copy of the surface holds is what the surface holds.
            const std::vector<uint8_t> vCopy = s->m_vOffScreen;
            s->vBar(0, 0, s->m_nWidth - 1, s->m_nHeight - 1);
            EXPECT_NE(s->dwGetPixel(s->m_nWidth - 1, s->m_nHeight - 1), 0u);
            EXPECT_FALSE(s->m_vOffScreen == vCopy);
            // Assigning the saved bytes back must undo the bar, which shows that drawing and
            // reading go through this vector and not through some other store.
            s->m_vOffScreen = vCopy;
            EXPECT_EQ(s->dwGetPixel(s->m_nWidth - 1, s->m_nHeight - 1), 0u);
            // Memory handed out again may still hold old bytes. Filling both surfaces with
            // non-zero values before the release makes a missing clear show up in the next round.
            std::fill(s->m_vOffScreen.begin(), s->m_vOffScreen.end(), uint8_t(0xA5));
            std::fill(s->m_vFront.begin(), s->m_vFront.end(), uint8_t(0x5A));
            s->vReleaseSurfaces();
            EXPECT_TRUE(s->m_vOffScreen.empty());
            EXPECT_TRUE(s->m_vFront.empty());
            ASSERT_TRUE(s->bCreateSurfaces());
        }
    }
}

TEST(Surfaces, NothingIsDrawnWhileNotReady) {
    auto s = pMakeScreen(4, 4);
    // Released surfaces are empty vectors, so a drawing call that did not check first would write
    // outside them.
    s->vReleaseSurfaces();
    s->vBar(0, 0, 3, 3);
    s->vLine(0, 0, 3, 3);
    std::vector<uint8_t> v;
    EXPECT_FALSE(s->bCollectColors(0, 0, 1, 1, v));
    EXPECT_FALSE(s->m_bDrawn);
}

}  // namespace
