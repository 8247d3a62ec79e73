// The profile block's layout on screens of two heights, the cell texts'
// limits, and what a row draws (through a recording painter): the label in
// yellow, the rest in the text colour, no frame for colour -1.
#include "screens/fundamentals/RowBlock.h"

#include "support/GuiTestScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One recorded call. For shapes only the first corner and the colour are kept, and sText stays
// empty.
struct T_Drawn {
    std::string sWhat;
    int x, y;
    std::string sText;
    int iColor;
};

// Appends each call in the order it is made, so an index into v also checks the drawing order. The
// fixed font size of 16 makes a byte of text 8 pixels wide in the positions expected below.
class C_RecordingRowPainter : public I_ROW_PAINTER {
public:
    int iFontSize() override { return 16; }
    void vText(int x, int y, const std::string& s, int iColor) override { v.push_back({"text", x, y, s, iColor}); }
    void vRectangle(int x1, int y1, int, int, int iColor) override { v.push_back({"rect", x1, y1, "", iColor}); }
    void vLine(int x1, int y1, int, int, int iColor) override { v.push_back({"line", x1, y1, "", iColor}); }
    void vFill(int x1, int y1, int, int, int, int iColor) override { v.push_back({"fill", x1, y1, "", iColor}); }
    std::vector<T_Drawn> v;
};

class RowBlockTest : public guitest::C_GuiScreenTest {
protected:
    // Left empty so that the base's set-up does not run: the tests that need a screen make one of
    // their own size and drop it at the end.
    void SetUp() override {}
};

TEST_F(RowBlockTest, TheProfileCountsOnScreensOfTwoHeights) {
    const uint8_t ab[10] = {2, 2, 2, 2, 1, 1, 1, 1, 1, 1};
    struct {
        // At 18 pixels a row from 19, six rows end exactly at 19 + 6 x 18 = 127, and their cells
        // are 2 + 2 + 2 + 2 + 1 + 1 = 10. A height of 400 has room for 21 rows, so there the ten
        // counts are the limit.
        const char* pszScreen;
        int iRows, iCells;
    } const aCases[] = {{"640x400", 10, 14}, {"640x127", 6, 10}};
    for (const auto& c : aCases) {
        vMakeScreen(c.pszScreen, true);
        C_ROW_BLOCK b;
        // Row height 16 and top 19: 18 pixels a row.
        EXPECT_EQ(c.iCells, b.iBuild(16, ab, 19)) << c.pszScreen;
        EXPECT_EQ(c.iRows, b.iRows()) << c.pszScreen;
        vDropScreen();
    }
}

TEST_F(RowBlockTest, ACountOutsideOneToFourEmptiesTheBlock) {
    vMakeScreen("640x400", true);
    // The bad count stands in the third row, yet the two good rows before it are dropped as well.
    for (uint8_t bBad : {uint8_t(5), uint8_t(0)}) {
        const uint8_t ab[10] = {2, 2, bBad, 2, 1, 1, 1, 1, 1, 1};
        C_ROW_BLOCK b;
        EXPECT_EQ(0, b.iBuild(16, ab, 19));
        EXPECT_EQ(0, b.iRows());
        EXPECT_EQ(0, b.iCellCount());
    }
    C_ROW_BLOCK b;
    // A row height of 0 gives no cells, while a null count table is accepted and gives ten.
    EXPECT_EQ(0, b.iBuild(0, nullptr, 19));
    EXPECT_EQ(10, b.iBuild(16, nullptr, 19));
    vDropScreen();
}

TEST_F(RowBlockTest, CellTextsStopAt149Bytes) {
    vMakeScreen("640x400", true);
    C_ROW_BLOCK b;
    ASSERT_EQ(10, b.iBuild(16, nullptr, 19));
    b.vSetCellText(std::string(80, 'a').c_str(), 3);
    // 80 + 100 would be 180 bytes; appending keeps the first 149, as setting does.
    b.vAppendCellText(std::string(100, 'b').c_str(), 3);
    EXPECT_EQ(149u, std::string(b.pszCell(3)).size());
    b.vSetCellText(std::string(200, 'c').c_str(), 4);
    EXPECT_EQ(std::string(149, 'c'), b.pszCell(4));
    b.vSetCellText("x", 10);  // outside: nothing
    b.vSetCellText("x", -1);
    EXPECT_EQ(nullptr, b.pszCell(10));
    vDropScreen();
}

TEST_F(RowBlockTest, TheLabelIsYellowAndAMissingFrameDrawsNoLines) {
    C_RecordingRowPainter p;
    // The painter is a local object reached through a shared pointer, so it has to be unset before
    // the test ends.
    vSetRowPainter(&p);
    C_ONE_ROW r;
    ASSERT_TRUE(r.bInit(0, 20, 300, 16, 2));
    std::strcpy(r.pCellText(nullptr, 0), "名稱:");
    std::strcpy(r.pCellText(nullptr, 1), "plain");
    r.iTextColor = 15;
    // Colour -1 returns -1 and records nothing, which is why exactly three texts are counted after
    // vDrawTexts.
    EXPECT_EQ(-1, r.iDrawFrame());
    r.vDrawTexts();
    ASSERT_EQ(3u, p.v.size());
    EXPECT_EQ("名稱", p.v[0].sText);
    EXPECT_EQ(14, p.v[0].iColor);
    EXPECT_EQ(1, p.v[0].x);
    EXPECT_EQ(":", p.v[1].sText);
    EXPECT_EQ(15, p.v[1].iColor);
    // The label's two characters are four bytes, 32 pixels, so the colon follows at 33.
    EXPECT_EQ(1 + 16 * 4 / 2, p.v[1].x);
    EXPECT_EQ("plain", p.v[2].sText);
    EXPECT_EQ(15, p.v[2].iColor);
    EXPECT_EQ(1 + 302 / 2, p.v[2].x);
    // Without this the three texts would still stand in front of the frame's calls.
    p.v.clear();
    r.iFrameColor = 7;
    EXPECT_EQ(0, r.iDrawFrame());
    ASSERT_EQ(3u, p.v.size());  // the rectangle and a line per cell
    EXPECT_EQ("rect", p.v[0].sWhat);
    EXPECT_EQ(151, p.v[2].x);
    vSetRowPainter(nullptr);
}

}  // namespace
