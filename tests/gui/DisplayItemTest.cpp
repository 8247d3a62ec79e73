/*
 * Checks how C_ITEM lays out and draws a table of texts, and how C_CURSOR_ITEM moves a highlighted
 * cursor over the same table. Each case fills a box through vBox, then calls vSetColumns or
 * vSetRows, which works out the grid and, as the flags ask, the gaps and margins. After that it
 * reads either the computed fields or the pixels drawn on the headless screen. The order matters,
 * because the layout is taken from the items, box and flags set by then.
 */
#include "gui/DisplayItem.h"

#include <gtest/gtest.h>

#include "support/GuiTestScreen.h"
#include "foundation/KeyCode.h"
#include "display/DrawApi.h"
#include "display/TVMode.h"

namespace {

// Long and short texts alternate, so with three columns each column still holds a four-letter text
// and is 4 x 8 = 32 pixels wide.
const char* const kSeven[] = {"AAAA", "BB", "CCCC", "DD", "EEEE", "FF", "GGGG"};

class DisplayItemTest : public guitest::C_GuiScreenTest {
protected:
    // A template, so that C_ITEM and C_CURSOR_ITEM are filled alike. Right and bottom are
    // inclusive: 0 to 199 is 200 pixels. The item keeps no layout from here; vSetColumns or
    // vSetRows must follow.
    template <typename T>
    void vBox(T& b, int iCount, int l, int t, int r, int bt, uint8_t fl) {
        b.items = kSeven;
        b.iCount = static_cast<int16_t>(iCount);
        b.left = static_cast<int16_t>(l);
        b.top = static_cast<int16_t>(t);
        b.right = static_cast<int16_t>(r);
        b.bottom = static_cast<int16_t>(bt);
        b.flags = fl;
        b.iFontKind = 3;  // 16 pixels
    }
};

TEST_F(DisplayItemTest, RowsAndColumns) {
    C_ITEM b;
    vBox(b, 7, 0, 0, 399, 199, 0);
    // The other dimension is rounded up: 7 items in 3 columns need 3 rows, and in 2 rows need 4
    // columns. Zero, or a number above the item count, gives one row of all 7.
    const struct {
        int n;
        bool bColumns;
        int iColumns, iRows;
    } cases[] = {{3, true, 3, 3}, {0, true, 7, 1}, {9, true, 7, 1}, {7, true, 7, 1}, {2, false, 4, 2},
                 {0, false, 7, 1}, {8, false, 7, 1}};
    for (const auto& c : cases) {
        if (c.bColumns) b.vSetColumns(c.n); else b.vSetRows(c.n);
        EXPECT_EQ(b.iColumns, c.iColumns) << c.n << c.bColumns;
        EXPECT_EQ(b.iRows, c.iRows) << c.n << c.bColumns;
    }
    C_ITEM empty;  // no items: no division by zero, nothing drawn
    empty.vSetColumns(3);
    EXPECT_EQ(empty.iColumns, 0);
    EXPECT_EQ(empty.iRows, 0);
    empty.vSetRows(2);
    EXPECT_EQ(empty.iRows, 0);
    empty.vDraw(true, 0);
}

TEST_F(DisplayItemTest, LayoutGapsAndMargins) {
    // Texts of one width make both columns 32 pixels. With every spread flag on, 200 - 64 = 136
    // pixels are shared by three spaces, the margin and two gaps, giving 45 each.
    const char* const kFour[] = {"AAAA", "BBBB", "CCCC", "DDDD"};
    C_ITEM b;
    vBox(b, 4, 0, 0, 199, 99, 0x0F);
    b.items = kFour;
    b.vSetColumns(2);
    EXPECT_EQ(b.iColumnGap, 45);
    EXPECT_EQ(b.iLeftMargin, 45);
    EXPECT_EQ(b.iRowGap, (100 - 32) / 3);
    EXPECT_EQ(b.iTopMargin, b.iRowGap);
    EXPECT_EQ(b.iItemWidth(0), 45 + 32);

    C_ITEM c;  // centred, spread columns
    // Centring takes the whole remainder for the margins, 136 / 2 = 68 on each side, so the spread
    // flag finds nothing to share.
    vBox(c, 4, 0, 0, 199, 99, ITEM_CENTRE_X | ITEM_SPREAD_COLUMNS | ITEM_CENTRE_Y);
    c.items = kFour;
    c.vSetColumns(2);
    EXPECT_EQ(c.iLeftMargin, (200 - 64) / 2);
    EXPECT_EQ(c.iColumnGap, 0);  // nothing left to spread
    EXPECT_EQ(c.iTopMargin, (100 - 32) / 2);

    C_ITEM tiny;  // too small: zeros, never negative
    vBox(tiny, 7, 0, 0, 19, 9, 0x0F);
    tiny.vSetColumns(3);
    EXPECT_EQ(tiny.iColumnGap, 0);
    EXPECT_EQ(tiny.iRowGap, 0);
    EXPECT_EQ(tiny.iLeftMargin, 0);
}

TEST_F(DisplayItemTest, DrawsRowByRow) {
    C_ITEM b;
    vBox(b, 7, 100, 100, 499, 299, 0);
    // With no flags set, vSetColumns leaves these hand-set gaps and margins as they are.
    b.iColumnGap = 8;
    b.iLeftMargin = 4;
    b.iTopMargin = 2;
    b.vSetColumns(3);
    b.vDraw(true, 0);
    EXPECT_EQ(sReadText(104, 102, 4, 16, 14), "AAAA");
    EXPECT_EQ(sReadText(104 + 8 + 32, 102, 2, 16, 14), "BB");
    // Items run along the rows, so the second row starts with item 3.
    EXPECT_EQ(sReadText(104, 102 + 16, 2, 16, 14), "DD");
}

// On a 640x480 screen in TV mode the boxes are drawn 40 pixels lower, as
// every other viewport of the picture; the box's own coordinates stay.
TEST_F(DisplayItemTest, TvModeDrawsTheBoxFortyPixelsLower) {
    vDropScreen();
    vMakeScreen("640x480", true);
    ASSERT_EQ(iGetResolutionClass(), 2);
    for (bool bTv : {false, true}) {
        SCOPED_TRACE(bTv);
        vSetTVMode(bTv);
        vClear(0);
        C_ITEM b;
        vBox(b, 7, 100, 100, 499, 299, 0);
        b.iColumnGap = 8;
        b.iLeftMargin = 4;
        b.iTopMargin = 2;
        b.vSetColumns(3);
        b.vDraw(true, 0);
        const int d = bTv ? 40 : 0;
        EXPECT_EQ(sReadText(104, 102 + d, 4, 16, 14), "AAAA");
        EXPECT_EQ(sReadText(104, 102 + 16 + d, 2, 16, 14), "DD");
        if (bTv) EXPECT_NE(sReadText(104, 102, 4, 16, 14), "AAAA");
        C_CURSOR_ITEM c;
        vBox(c, 7, 100, 100, 499, 299, 0);
        c.iColumnGap = 8;
        c.iLeftMargin = 4;
        c.iTopMargin = 2;
        c.vSetColumns(3);
        c.iCursor = 0;
        // Wipes what vDraw left, so that the text read below can only come from vDrawCursor.
        vClear(0);
        c.vDrawCursor(4, 14);
        EXPECT_EQ(sReadText(104, 102 + d, 4, 16, 14), "AAAA") << "the cursor item";
    }
    vSetTVMode(false);
}

TEST_F(DisplayItemTest, CursorKeysAndMouse) {
    C_CURSOR_ITEM b;
    vBox(b, 7, 100, 100, 499, 299, ITEM_EQUAL_WIDTH);
    b.iColumnGap = 8;
    b.iCursorColor = 4;
    b.vSetColumns(3);
    // The grid is 0 1 2 / 3 4 5 / 6. Key 135 wraps from the last item to the first and 133 the
    // other way; 136 and 134 move one row down and up, staying put where no item lies there, as 4
    // + 3 = 7. Keys 131 and 132 go to the last and first item, and a small number picks that index
    // if it exists.
    const struct {
        int iFrom, iKey, iTo;
    } cases[] = {
        {6, 135, 0}, {0, 133, 6}, {6, 136, 6}, {4, 136, 4}, {3, 136, 6}, {1, 134, 1}, {4, 134, 1},
        {2, 131, 6}, {6, 131, 6}, {5, 132, 0}, {0, 5, 5},   {0, 9, 0},
    };
    for (const auto& c : cases) {
        b.iCursor = static_cast<int16_t>(c.iFrom);
        b.vOnKey(c.iKey);
        EXPECT_EQ(b.iCursor, c.iTo) << c.iFrom << " key " << c.iKey;
    }
    int x = 0, y = 0;
    ASSERT_TRUE(b.bGetItemPos(4, x, y));
    EXPECT_EQ(x, 40);  // one item of 8 + 4 × 8
    EXPECT_EQ(y, 16);
    EXPECT_FALSE(b.bGetItemPos(7, x, y));
    // iHitTest takes screen coordinates, while bGetItemPos answers relative to the box, hence the
    // 100 added here.
    EXPECT_EQ(b.iHitTest(100 + 40 + 3, 100 + 16 + 3), 4);
    EXPECT_EQ(b.iHitTest(100 + 40 + 33, 100 + 16 + 3), -1);  // in the gap after the text
    // A click beside every item keeps the cursor and its highlight.
    b.iCursor = 2;
    b.vDrawCursor(4, 14);
    const std::vector<uint8_t> vBefore = vSurface();
    // vOnKey receives only a key code, so the pointer position has to be posted before it.
    m_pHost->vPost(MOUSE_MOVE, 0, 480, 290);
    b.vOnKey(0xFFDC);
    EXPECT_EQ(b.iCursor, 2);
    EXPECT_EQ(b.bMouseChosen, 0);
    EXPECT_EQ(vSurface(), vBefore);
    EXPECT_EQ(dwAt(100 + 2 * 40 + 1, 100 + 1), dwPal(4));
    // A click on an item moves the cursor there.
    m_pHost->vPost(MOUSE_MOVE, 0, 100 + 40 + 3, 100 + 3);
    b.vOnKey(0xFFDC);
    EXPECT_EQ(b.iCursor, 1);
    EXPECT_EQ(b.bMouseChosen, 1);
    // The highlight of the item left behind, item 2 at x = 180, is cleared when the cursor moves.
    EXPECT_EQ(dwAt(100 + 2 * 40 + 1, 100 + 1), dwPal(0));
}

}  // namespace
