/*
 * Checks the drawing of percent bars, numbers and text areas by reading the screen back. Bars and
 * cleared areas are checked at single pixels on both sides of an edge, or by counting pixels of
 * one colour. Numbers and texts are read back as characters in the expected colour, and the small
 * bar labels are compared with a copy drawn at a free place.
 */
#include "display/ValueDrawing.h"

#include <gtest/gtest.h>

#include "support/GuiTestScreen.h"

namespace {

class ValueDrawingTest : public guitest::C_GuiScreenTest {
protected:
    // The 8x8 label as drawn alone at the same row, compared pixel by pixel.
    bool bSameLabel(int x, int y, const char* psz, int iColor) {
        // The pixels are copied before anything else is drawn. The strip at row 600 is then
        // cleared, so an earlier label cannot mix with the new one, and 32 pixels hold four
        // 8-pixel characters.
        std::vector<uint32_t> v;
        for (int yy = y; yy < y + 8; ++yy)
            for (int xx = x; xx < x + 32; ++xx) v.push_back(dwAt(xx, yy));
        vSetFillStyle(1, 0);
        vDrawBar(x, 600, x + 40, 620);
        vSetColor(iColor);
        vOutTextXY8x8(x, 600, psz);
        size_t i = 0;
        for (int yy = 600; yy < 608; ++yy)
            for (int xx = x; xx < x + 32; ++xx)
                if (dwAt(xx, yy) != v[i++]) return false;
        return true;
    }
};

TEST_F(ValueDrawingTest, PercentBarSplitsThreeToOne) {
    vDrawPercentBar(0, 0, 3.0f, 1.0f, 109, 20);
    // Inner width 100: the first share fills x 5..78, the second 79..104.
    EXPECT_EQ(dwAt(5, 10), dwPal(11));
    EXPECT_EQ(dwAt(78, 10), dwPal(11));
    EXPECT_EQ(dwAt(79, 10), dwPal(12));
    EXPECT_EQ(dwAt(104, 10), dwPal(12));
    EXPECT_EQ(dwAt(0, 10), dwPal(15));
    EXPECT_EQ(dwAt(2, 10), dwPal(15));
    EXPECT_EQ(dwAt(3, 10), dwPal(0));
    EXPECT_TRUE(bSameLabel(0, 23, "75%", 11));
    // Four characters of 8 pixels starting at 77 end at 109, the width of the bar.
    EXPECT_TRUE(bSameLabel(77, 23, " 25%", 12));
}

TEST_F(ValueDrawingTest, EmptySharesDrawOnlyTheFrame) {
    vDrawPercentBar(0, 0, 0.0f, 0.0f, 109, 20);
    // Both ends count: 3 to 106 is 104 columns and 3 to 17 is 15 rows, all in colour 0.
    EXPECT_EQ(iCount(3, 3, 106, 17, 0), 104 * 15);
    EXPECT_EQ(iCount(0, 21, 109, 40, 11) + iCount(0, 21, 109, 40, 12), 0);
}

TEST_F(ValueDrawingTest, SignedNumbersAndPaddedTexts) {
    const int f = iGetFontSize();
    // The colour follows the sign: 10 for zero, 11 below it and 12 above. The number is
    // right-aligned in nine characters.
    const struct {
        long v;
        const char* psz;
        int iColor;
    } cases[] = {{0, "        0", 10}, {-42, "      -42", 11}, {1234567, "  1234567", 12}};
    int y = 100;
    for (const auto& c : cases) {
        vDrawSignedNumber(10, y, c.v);
        EXPECT_EQ(sReadText(10, y, 9, f, c.iColor), c.psz) << c.v;
        y += f;
    }
    vDrawPaddedText(10, 300, "AB", 14, 5);
    const std::string s = sReadText(10, 300, 5, f, 14);
    EXPECT_EQ(s, "   AB");
}

TEST_F(ValueDrawingTest, TextAreaIsClearedFirst) {
    // A background other than 0 makes the cleared area visible.
    vClear(9);
    const int f = iGetFontSize();
    vDrawTextArea(20, 50, "ABCD", 14);
    // Four characters of half the font size are 2 * f wide, so this is the last cleared column and
    // the next one still has colour 9.
    EXPECT_EQ(dwAt(20 + 2 * f - 1, 50 + f - 2), dwPal(0));
    EXPECT_EQ(dwAt(20 + 2 * f, 50), dwPal(9));
    EXPECT_EQ(sReadText(20, 50, 4, f, 14), "ABCD");
}

}  // namespace
