// The scaled tables under the home page's charts: the column layout, the
// scale exponent and its unit name, what a cell shows in a plain and in an
// advanced table, the title line and the refused tops.
#include "HomeChartRecorder.h"

#include "screens/fundamentals/FormatTable.h"

#include <gtest/gtest.h>

#include <string>

namespace formattable_test {

using homechart::C_HomeChartRecorder;
using homechart::sTrimmed;

// Adds nothing to its base; it only gives the tests below a suite name of their own.
class FormatTableTest : public homechart::C_HomeChartTest {};

// A table of n columns has n + 1 lines of one pixel. The rest of the width is divided by n,
// rounded down, and the table shrinks to what the columns use: 12 * 84 + 13 = 1021 of 1024.
TEST_F(FormatTableTest, SetupTrimsTheWidthSoThatTheColumnsDivideIt) {
    vScreen("1024x768");
    struct {
        int n, w;
        bool bOk;
        int iColumnWidth, iWidth;
    } const aCases[] = {
        {12, 1024, true, 84, 1021},  // (1024 - 13) / 12, remainder 3
        {5, 1024, true, 203, 1021},  // (1024 - 6) / 5, remainder 3
        {4, 1024, true, 254, 1021},  // (1024 - 5) / 4, remainder 3
        {1, 300, true, 298, 300},
        {0, 1024, false, 0, 0},
        {3, 0, false, 0, 0},
        {3, 1025, false, 0, 0},  // wider than the screen
    };
    for (const auto& c : aCases) {
        C_BAS_FORMAT_TABLE t;
        EXPECT_EQ(c.bOk, t.bSetup(c.n, c.w)) << c.n << " columns of " << c.w;
        // After a refusal only the return value is checked; the sizes of such a table aren't to be
        // used.
        if (!c.bOk) continue;
        EXPECT_EQ(c.iColumnWidth, t.m_iColumnWidth) << c.n;
        EXPECT_EQ(c.iWidth, t.m_iWidth) << c.n;
        // Two rows of 32 pixels, header and values, and the three lines around them: 67.
        EXPECT_EQ(2 * 32 + 3, t.m_iHeight);
        EXPECT_EQ(c.n, t.iColumns());
        ASSERT_NE(nullptr, t.pValues());
    }
}

TEST_F(FormatTableTest, HeadersOfFiftyBytesOrMoreAndOutsideTheColumnsAreRefused) {
    vScreen("1024x768");
    C_BAS_FORMAT_TABLE t;
    ASSERT_TRUE(t.bSetup(3, 600));
    // 49 characters and the closing zero make 50 bytes. One character more is refused as a whole,
    // not cut, and the header stays empty.
    EXPECT_TRUE(t.bSetHeader(0, std::string(49, 'a').c_str()));
    EXPECT_FALSE(t.bSetHeader(1, std::string(50, 'b').c_str()));
    // The columns are 0 to 2, so 3 is the first index outside.
    EXPECT_FALSE(t.bSetHeader(3, "x"));
    EXPECT_FALSE(t.bSetHeader(-1, "x"));
    // Column 2 exists, so the null pointer alone is the reason for the refusal.
    EXPECT_FALSE(t.bSetHeader(2, nullptr));
    EXPECT_EQ(std::string(49, 'a'), t.pszHeader(0));
    EXPECT_STREQ("", t.pszHeader(1));
}

TEST_F(FormatTableTest, TheScaleKeepsTheLargestFigureWithinAColumn) {
    vScreen("1024x768");
    // Twelve columns of 84 pixels hold 84 / 8 - 1 = 9 characters.
    struct {
        // The largest figure of the table; its length with commas decides the scale for all cells.
        double m;
        int iExponent;
    } const aCases[] = {
        {0.5, 0},            // below 1: no digits
        {123456.0, 0},       // "123,456": 7
        {12345678.0, 1},     // "12,345,678": 10 - 9
        {999999999.0, 2},    // "999,999,999": 11
        {1234567890.0, 4},   // "1,234,567,890": 13
        {123456789012.0, 6}, // 15 characters
    };
    for (const auto& c : aCases) {
        C_BAS_ADVANCED_FORMAT_TABLE t;
        // Must come before vSetScale, which needs the column width to know how many characters
        // fit.
        ASSERT_TRUE(t.bSetup(12, 1024));
        // The exponent is the number of characters too many, commas included. 999999999 takes 11,
        // two more than fit, and divided by 100 its whole part is "9,999,999", which has 9.
        t.vSetScale(c.m);
        EXPECT_EQ(c.iExponent, t.m_iExponent) << c.m;
    }
}

// The zeros of the multiplier and the exponent are added: 1000 with exponent 5 gives 3 + 5 = 8,
// which is 億, the same unit as a multiplier of 100000000 with exponent 0. From 13 on the name is
// 過大.
TEST_F(FormatTableTest, TheUnitIndexAddsTheMultipliersDigitsToTheExponent) {
    vScreen("1024x768");
    struct {
        int32_t lMultiplier;
        int iExponent;
        const char* pszUnit;
    } const aCases[] = {
        {1, 0, "個"},    {1000, 0, "千"},  {1000, 3, "百萬"}, {1000, 5, "億"},  {1, 4, "萬"},
        {1000, 9, "兆"}, {1000, 10, "過大"}, {1, 13, "過大"},  {1, 14, "過大"}, {100000000, 0, "億"},
    };
    for (const auto& c : aCases) {
        C_BAS_ADVANCED_FORMAT_TABLE t;
        t.m_lMultiplier = c.lMultiplier;
        t.m_iExponent = static_cast<int16_t>(c.iExponent);
        EXPECT_STREQ(c.pszUnit, pszBasUnitName(t.iUnitIndex())) << c.lMultiplier << " e" << c.iExponent;
    }
}

// Twelve columns with multiplier 1000; the title line and the cells drawn.
struct T_DrawnTable {
    std::string sUnit;
    std::vector<std::string> vCells;
};

// Empties the recorder's log, draws once and picks the two kinds of text apart: the unit is what
// follows "單位: " in the font texts, the cells are the 8x8 texts in drawing order. The unit stays
// empty if no such line was drawn.
T_DrawnTable tDrawTable(C_BAS_ADVANCED_FORMAT_TABLE& t, C_HomeChartRecorder& r) {
    r.vClearLog();
    t.vDraw();
    T_DrawnTable d;
    for (const auto& o : r.vOps("font"))
        if (o.sText.rfind("單位: ", 0) == 0) d.sUnit = o.sText.substr(std::string("單位: ").size());
    // Cells are padded to the column, so the blanks are removed before comparing.
    for (const std::string& s : r.vTexts("8x8")) d.vCells.push_back(sTrimmed(s));
    return d;
}

TEST_F(FormatTableTest, ThousandsUnscaledShowThousandAndExponentThreeDividesTruncated) {
    vScreen("1024x768");
    C_HomeChartRecorder r;
    C_BAS_ADVANCED_FORMAT_TABLE t;
    ASSERT_TRUE(t.bSetup(12, 1024));
    t.m_lMultiplier = 1000;
    t.pValues()[0] = 123456;
    t.pValues()[1] = 1234567.5;
    // The whole part "1,234,567" has exactly 9 characters, so the exponent stays 0; the ".50"
    // shown in the cell doesn't count.
    t.vSetScale(1234567.5);
    ASSERT_EQ(0, t.m_iExponent);
    T_DrawnTable d = tDrawTable(t, r);
    EXPECT_EQ("千", d.sUnit);
    ASSERT_EQ(12u, d.vCells.size());
    EXPECT_EQ("123,456", d.vCells[0]);
    EXPECT_EQ("1,234,567.50", d.vCells[1]);
    EXPECT_EQ("0", d.vCells[2]);

    // Set by hand to look at the division alone. 1234567.5 / 1000 is 1234.5675 and is shown as
    // "1,234"; rounding would give "1,235". The unit moves from 3 to 3 + 3 = 6 zeros.
    t.m_iExponent = 3;
    d = tDrawTable(t, r);
    EXPECT_EQ("百萬", d.sUnit);
    EXPECT_EQ("123", d.vCells[0]);
    EXPECT_EQ("1,234", d.vCells[1]);
    // Shown scaled only: the figure itself stays.
    EXPECT_DOUBLE_EQ(1234567.5, t.pValues()[1]);
}

// Figures just below 10 mean "no value". The two kinds of table treat them differently, both on
// the screen and in the stored values.
TEST_F(FormatTableTest, ANoValueFigureIsZeroInAnAdvancedTableAndNoDataInAPlainOne) {
    vScreen("1024x768");
    C_HomeChartRecorder r;
    C_BAS_ADVANCED_FORMAT_TABLE a;
    ASSERT_TRUE(a.bSetup(4, 800));
    a.pValues()[1] = 9.9999995;
    T_DrawnTable d = tDrawTable(a, r);
    ASSERT_EQ(4u, d.vCells.size());
    EXPECT_EQ("0", d.vCells[1]);
    // Drawing an advanced table writes the 0 back into its values, so the second drawing starts
    // from a plain 0.
    EXPECT_EQ(0.0, a.pValues()[1]);
    d = tDrawTable(a, r);
    EXPECT_EQ("0", d.vCells[1]);
    EXPECT_EQ(nullptr, r.pFind("text", "無資料"));

    C_BAS_FORMAT_TABLE p;
    ASSERT_TRUE(p.bSetup(4, 800));
    // Three figures within the band, from its lower part up to just below 10.
    for (double dv : {9.999999, 9.9999995, 9.9999999}) {
        p.pValues()[1] = dv;
        r.vClearLog();
        p.vDrawCells();
        int x = 0, y = 0;
        p.vCellPosition(1, x, y);
        // Drawn centred: the cell moves with the table.
        const int x0 = (1024 - p.m_iWidth) / 2;
        // 無資料 is drawn as ordinary text, 4 pixels above the cell's position, and not in the 8x8
        // font. That is why only three 8x8 texts remain for four columns.
        const homechart::T_Drawn* pNo = r.pAt("text", x + x0, y - 4);
        ASSERT_NE(nullptr, pNo) << dv;
        EXPECT_EQ("無資料", pNo->sText);
        EXPECT_EQ(15, pNo->iColor);
        EXPECT_EQ(3u, r.vOps("8x8").size()) << dv;
        // Unlike the advanced table, the plain one leaves the stored figure alone.
        EXPECT_EQ(dv, p.pValues()[1]);
    }
    // Just outside the band: a figure.
    p.pValues()[1] = 10.0;
    r.vClearLog();
    p.vDrawCells();
    EXPECT_EQ(nullptr, r.pFind("text", "無資料"));
    EXPECT_EQ(4u, r.vOps("8x8").size());
}

// The recorded text includes its padding, so its length is the field width: 84 / 7 = 12 characters
// in a plain table on both screens, fewer in an advanced one.
TEST_F(FormatTableTest, CellsAreRightAlignedToTheColumnWidthBySeven) {
    struct {
        const char* pszScreen;
        int iPlain, iAdvanced;
    } const aCases[] = {
        // 12 columns of 84: the 1024 x 768 class keeps two characters spare.
        {"1024x768", 12, 10},
        {"1280x1024", 12, 11},
    };
    for (const auto& c : aCases) {
        vScreen(c.pszScreen);
        C_HomeChartRecorder r;
        C_BAS_FORMAT_TABLE p;
        ASSERT_TRUE(p.bSetup(12, 1024));
        p.pValues()[0] = 5;
        p.vDrawCells();
        ASSERT_FALSE(r.vOps("8x8").empty());
        EXPECT_EQ(static_cast<size_t>(c.iPlain), r.vOps("8x8")[0].sText.size()) << c.pszScreen;
        r.vClearLog();
        C_BAS_ADVANCED_FORMAT_TABLE a;
        ASSERT_TRUE(a.bSetup(12, 1024));
        a.pValues()[0] = 5;
        a.vDraw();
        ASSERT_FALSE(r.vOps("8x8").empty());
        EXPECT_EQ(static_cast<size_t>(c.iAdvanced), r.vOps("8x8")[0].sText.size()) << c.pszScreen;
        EXPECT_EQ("5", sTrimmed(r.vOps("8x8")[0].sText));
    }
}

TEST_F(FormatTableTest, AContinuationTableDrawsItsCellsAndGridButNoTitleLine) {
    vScreen("1024x768");
    C_HomeChartRecorder r;
    for (int iContinuation : {0, 1}) {
        C_BAS_ADVANCED_FORMAT_TABLE t;
        ASSERT_TRUE(t.bSetup(5, 1024));
        ASSERT_TRUE(t.bSetTitle("112年"));
        ASSERT_TRUE(t.bSetTop(300));
        // Suppresses the title and the unit together; the grid and the cells don't depend on it.
        t.m_iContinuation = static_cast<int16_t>(iContinuation);
        r.vClearLog();
        t.vDraw();
        const bool bTitle = r.pFind("text", "112年") != nullptr;
        const bool bUnit = r.pFind("font", "單位: 個") != nullptr;
        EXPECT_EQ(!iContinuation, bTitle) << iContinuation;
        EXPECT_EQ(!iContinuation, bUnit) << iContinuation;
        // Three rows and six column lines, five values.
        EXPECT_EQ(9u, r.vOps("line").size()) << iContinuation;
        EXPECT_EQ(5u, r.vOps("8x8").size()) << iContinuation;
    }
}

TEST_F(FormatTableTest, TheTitleLineStandsAboveTheCentredTable) {
    vScreen("1024x768");
    C_HomeChartRecorder r;
    C_BAS_ADVANCED_FORMAT_TABLE t;
    // (1000 - 13) / 12 is 82, so the table is 12 * 82 + 13 = 997 wide and starts at x = (1024 -
    // 997) / 2 = 13.
    ASSERT_TRUE(t.bSetup(12, 1000));
    ASSERT_TRUE(t.bSetTitle("113年"));
    ASSERT_TRUE(t.bSetTop(200));
    t.m_lMultiplier = 1000;
    t.m_iTitleBackColor = 3;
    t.vDraw();
    const int x = (1024 - t.m_iWidth) / 2;
    const homechart::T_Drawn* pTitle = r.pFind("text", "113年");
    ASSERT_NE(nullptr, pTitle);
    EXPECT_EQ(x, pTitle->x1);
    EXPECT_EQ(200 - 33, pTitle->y1);
    const homechart::T_Drawn* pUnit = r.pFind("font", "單位: 千");
    ASSERT_NE(nullptr, pUnit);
    // The unit has a field of six times 32 pixels at the right end: 13 + 997 - 192 - 1 = 817.
    EXPECT_EQ(x + t.m_iWidth - 6 * 32 - 1, pUnit->x1);
    // The title strip, then the table's area, both in close dots.
    const auto vBars = r.vOps("bar");
    ASSERT_EQ(2u, vBars.size());
    EXPECT_EQ(kHomeCloseDots, vBars[0].iPattern);
    EXPECT_EQ(3, vBars[0].iColor);
    EXPECT_EQ(200 - 33, vBars[0].y1);
    EXPECT_EQ(199, vBars[0].y2);
    EXPECT_EQ(x, vBars[1].x1);
    EXPECT_EQ(x + t.m_iWidth - 1, vBars[1].x2);
    // The grid: rows at y, y + F + 1 and y + 2F + 2, the column lines one
    // pixel beyond the last row.
    const auto vLines = r.vOps("line");
    // Three row lines come first, then 13 column lines for 12 columns. The last one stands at 13 +
    // 12 * 83 = 1009, the right edge of the table.
    ASSERT_EQ(3u + 13u, vLines.size());
    EXPECT_EQ(200, vLines[0].y1);
    EXPECT_EQ(233, vLines[1].y1);
    EXPECT_EQ(266, vLines[2].y1);
    EXPECT_EQ(x + 12 * (t.m_iColumnWidth + 1), vLines.back().x1);
    EXPECT_EQ(267, vLines.back().y2);
    EXPECT_EQ(11, vLines[0].iColor);
    // The position is kept for the next drawing.
    EXPECT_EQ(0, t.m_x);
    EXPECT_EQ(7, r.m_iColor);
}

TEST_F(FormatTableTest, SetTopRefusesABottomBelowTheScreen) {
    vScreen("1024x768");
    C_BAS_ADVANCED_FORMAT_TABLE t;
    ASSERT_TRUE(t.bSetup(12, 1024));
    // y + F + height + 1 must not pass 768: height 67, F 32.
    struct {
        int y;
        bool bOk;
    } const aCases[] = {{668, true}, {669, false}, {0, true}, {-1, false}};
    for (const auto& c : aCases) {
        // A known top is set before each case, so that a refusal can be seen to leave the old
        // value in place.
        t.m_y = 5;
        EXPECT_EQ(c.bOk, t.bSetTop(c.y)) << c.y;
        EXPECT_EQ(c.bOk ? c.y : 5, t.m_y) << c.y;
    }
}

}  // namespace formattable_test
