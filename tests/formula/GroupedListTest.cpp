// The grouped item list: cells flowing in rows with indented continuations,
// key-only entries that keep their index, the page-end table past 30 pages,
// the paging keys, the hit test, and the cursor bar, rows and comments read
// back from a headless screen.
#include "formula/GroupedList.h"

#include "support/GuiTestScreen.h"

#include "display/CursorBar.h"
#include "foundation/KeyCode.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Item 0 of an entry is its key and the texts follow, so an entry built without texts has one item
// and shows nothing.
T_GroupedListEntry tEntry(const std::string& sKey, std::vector<std::string> vTexts, int iColor = 14) {
    T_GroupedListEntry e{T_GroupedListItem::tMake(sKey, 0)};
    for (const std::string& s : vTexts) e.push_back(T_GroupedListItem::tMake(s, iColor));
    return e;
}

// The expected coordinates rest on font size 16: a row is 16 pixels high and a half-width
// character 8 wide.
class GroupedList : public guitest::C_GuiScreenTest {
protected:
    void SetUp() override {
        guitest::C_GuiScreenTest::SetUp();
        ASSERT_TRUE(bSetFontSize(16));
        ASSERT_EQ(iGetFontSize(), 16);
    }
    // Seven rows of one text each; entry 3 has only its key.
    void vSevenRows(C_GroupedList& l) {
        // Eight entries give seven rows because entry 3 has no cell: rows 0 to 2 are entries 0 to
        // 2, rows 3 to 6 are entries 4 to 7.
        std::vector<T_GroupedListEntry> v;
        for (int i = 0; i < 8; ++i)
            v.push_back(i == 3 ? tEntry("K3", {}) : tEntry("K" + std::to_string(i), {"R" + std::to_string(i)}));
        l.vSetEntries(v);
        // The box is 48 pixels high, three rows of 16. A failed ASSERT here leaves only this
        // helper; the calling test goes on.
        ASSERT_TRUE(l.bLayoutCells(100, 100, 500, 148, 3));
    }
};

TEST_F(GroupedList, CellsFlowAcrossTheRowAndContinuationsAreIndented) {
    C_GroupedList l;
    l.vSetEntries({tEntry("A", {"ABCD", "EFGHIJ"}), tEntry("B", {}),
                   tEntry("C", {"12345678901234567890", "1234567890"})});
    ASSERT_TRUE(l.bLayoutCells(0, 0, 200, 160, 10));
    struct T_Want {
        int x1, x2, y1, row, entry;
    };
    // A cell is one character wider than its text: ABCD takes 5 * 8 = 40 pixels. In entry 2 the
    // first cell ends at 168, and 88 more would pass 200, so the second moves to the next row,
    // indented by 48.
    const T_Want want[] = {{0, 40, 0, 0, 0}, {40, 96, 0, 0, 0}, {0, 168, 16, 1, 2}, {48, 136, 32, 2, 2}};
    ASSERT_EQ(l.vCells().size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE(i);
        const T_GroupedListCell& c = l.vCells()[i];
        EXPECT_EQ(c.x1, want[i].x1);
        EXPECT_EQ(c.x2, want[i].x2);
        EXPECT_EQ(c.y1, want[i].y1);
        EXPECT_EQ(c.y2, want[i].y1 + 16);
        EXPECT_EQ(c.nRow, want[i].row);
        EXPECT_EQ(c.nEntry, want[i].entry);
    }
    EXPECT_EQ(l.iLastRow(), 2);
    EXPECT_EQ(l.iGetRowOfEntry(1), -1) << "a key-only entry takes no cell";
    EXPECT_EQ(l.iGetRowOfEntry(2), 1);
    C_GroupedList empty;
    // Both a list without entries and a page of zero rows are refused.
    EXPECT_FALSE(empty.bLayoutCells(0, 0, 200, 160, 10));
    EXPECT_FALSE(l.bLayoutCells(0, 0, 200, 160, 0));
}

TEST_F(GroupedList, PagesRepeatThePositionsAndThePageEndTableGrows) {
    C_GroupedList l;
    // An entry of three rows crossing the break after row 1 (N = 2).
    l.vSetEntries({tEntry("A", {"1234567890"}), tEntry("B", {"1234567890", "1234567890", "1234567890"})});
    // Each text is 88 wide in a box of 100, so each takes a row of its own: four rows, two pages.
    ASSERT_TRUE(l.bLayoutCells(0, 0, 100, 32, 2));
    ASSERT_EQ(l.vCells().size(), 4u);
    EXPECT_EQ(l.vCells()[2].y1, 0) << "row 2 starts page 1 at the top";
    EXPECT_EQ(l.vCells()[2].x1, 48) << "still indented";
    // The table holds the last entry of each page. Entry 1 spans the break, so it ends both.
    EXPECT_EQ(l.vPageEnds(), (std::vector<int16_t>{1, 1}));
    // Forty pages of one row each: more than any fixed table of 30.
    std::vector<T_GroupedListEntry> v;
    for (int i = 0; i < 40; ++i) v.push_back(tEntry("K", {"X"}));
    l.vSetEntries(v);
    ASSERT_TRUE(l.bLayoutCells(0, 0, 100, 16, 1));
    ASSERT_EQ(l.vPageEnds().size(), 40u);
    EXPECT_EQ(l.iPageBreaks(), 39);
    EXPECT_EQ(l.vPageEnds()[0], 0) << "page 1 starts with entry 1's first cell";
    EXPECT_EQ(l.vPageEnds()[39], 39);
}

TEST_F(GroupedList, PagingKeysOverSevenRowsOfThree) {
    C_GroupedList l;
    vSevenRows(l);
    EXPECT_EQ(l.iLastRow(), 6);
    struct T_Step {
        // The result depends on the key: on row 3 PgDn returns the row, 3, while Enter returns the
        // entry, 4.
        int iKey;
        int iResult, iFirst, iCursor;
    };
    // The steps are one run: each starts from the state that the one before left, so a step added
    // or moved changes what the later ones expect. The wheel turns whole pages, and turning back
    // puts the cursor on the last row; an unknown key changes nothing and returns 0.
    const T_Step steps[] = {
        {KEY_UP, 0, 0, 0},            // the first page's top stays
        {KEY_DOWN, 1, 0, 1},          {KEY_DOWN, 2, 0, 2},
        {KEY_DOWN, 2, 0, 2},          // a full page ends at N - 1
        {KEY_PGUP, 0, 0, 2},          // on the first page the cursor stays
        {KEY_ENTER, 2, 0, 2},         {KEY_PGDN, 3, 3, 0},
        {KEY_ENTER, 4, 3, 0},         // row 3 is entry 4: entry 3 kept its index
        {KEY_UP, 2, 3, 2},            // off the top of a later page: the owner turns it
        {KEY_PGDN, 6, 6, 0},          {KEY_DOWN, 0, 6, 0},  // 6 mod 3 = 0
        {MOUSE_WHEEL_DOWN, 0, 0, 0},  // wraps to the first page
        {MOUSE_WHEEL_DOWN, 3, 3, 0},  {MOUSE_WHEEL_UP, 0, 0, 2},
        {'x', 0, 0, 2}};
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(l.iOnKey(steps[i].iKey), steps[i].iResult);
        EXPECT_EQ(l.iFirstRow(), steps[i].iFirst);
        EXPECT_EQ(l.iCursor(), steps[i].iCursor);
    }
}

TEST_F(GroupedList, TheMouseFindsTheRowOffsetOnAnyPage) {
    C_GroupedList l;
    vSevenRows(l);
    // The rows start at y 100, 116 and 132, so 120 lies in the second, offset 1.
    EXPECT_EQ(l.iHitTestRow(110, 120), 1);
    EXPECT_EQ(l.iHitTestRow(100, 120), -1) << "left of every cell";
    EXPECT_EQ(l.iHitTestRow(500, 120), -1) << "at the right edge";
    EXPECT_EQ(l.iHitTestRow(110, 150), -1) << "below the rows";
    l.iOnKey(KEY_PGDN);
    // iOnKey gets only the key, so the position has to come from this move. y 135 is offset 2; on
    // the page that starts at row 3 that is row 5.
    m_pHost->vPost(MOUSE_MOVE, 0, 120, 135);
    EXPECT_EQ(l.iOnKey(MOUSE_LBUTTON_DOWN), 2);
    EXPECT_EQ(l.iOnKey(MOUSE_LBUTTON_DBLCLK), 6) << "row 5 is entry 6";
}

TEST_F(GroupedList, DrawsTheBarTheRowsAndTheComments) {
    C_GroupedList l;
    vSevenRows(l);
    l.vSetComments({{"K4", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"}});
    vClear(5);
    // Draws a sample bar in the same pure blue and reads it back, so that later pixels are
    // compared in the screen's own format.
    vSetFillStyle(1, 0x00FF0000, 0, COLOR_KIND_COLORREF);
    vDrawBar(0, 0, 10, 10);
    const uint32_t dwBlue = dwAt(5, 5);
    // If the blue equalled the background, the bar checks below would pass without a bar.
    ASSERT_NE(dwBlue, dwPal(5));
    // Moves to row 3, entry 4, whose key K4 is the one that has a comment.
    l.iOnKey(KEY_PGDN);
    l.vDrawGroupedListItem(l.iFirstRow() + l.iCursor());
    ASSERT_TRUE(l.bDrawGroupedListRows(l.iFirstRow()));
    l.vDrawGroupComment();
    EXPECT_EQ(dwAt(300, 115), dwBlue) << "the solid bar in pure blue on row 3";
    EXPECT_EQ(dwAt(498, 115), dwBlue);
    EXPECT_EQ(dwAt(499, 108), dwPal(0)) << "the bar ends at right - 2";
    EXPECT_EQ(dwAt(300, 120), dwPal(0)) << "the rest of the rectangle cleared";
    EXPECT_EQ(sReadText(100, 100, 2, 16, 14), "R4");
    EXPECT_EQ(sReadText(100, 116, 2, 16, 14), "R5");
    EXPECT_EQ(sReadText(100, 132, 2, 16, 14), "R6");
    // 401 pixels because both ends, 100 and 500, are drawn.
    EXPECT_EQ(iCount(100, 148, 500, 148, 11), 401) << "the line under the rows";
    // 400 pixels take m = 50 bytes: two rows of 49.
    EXPECT_EQ(sReadText(100, 149, 50, 16, 15), "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvw");
    // The comment has 62 characters: 49 on the first row leave these 13.
    EXPECT_EQ(sReadText(100, 165, 50, 16, 15), "xyz0123456789");

    // Cleared first, so that the earlier comment cannot be counted; the line is still expected
    // without one.
    vClear(5);
    l.iOnKey(KEY_DOWN);  // entry 5 has no comment
    l.vDrawGroupComment();
    EXPECT_EQ(iCount(100, 148, 500, 148, 11), 401);
    EXPECT_EQ(iCount(100, 149, 500, 190, 15), 0);
}

TEST_F(GroupedList, APatternedBarIsOutlined) {
    C_GroupedList l;
    vSevenRows(l);
    const int iWas = g_iCursorBarPattern;
    g_iCursorBarPattern = 40;  // drawn as 12
    vClear(5);
    l.vDrawGroupedListItem(0);
    // The pattern is a global shared with other tests, so it is put back before the checks.
    g_iCursorBarPattern = iWas;
    EXPECT_EQ(dwAt(300, 100), dwPal(9));
    EXPECT_EQ(dwAt(100, 110), dwPal(9));
    EXPECT_EQ(dwAt(498, 110), dwPal(9));
}

TEST_F(GroupedList, TheListCommentIsCutAtTwiceTheWidth) {
    // Box 0..160 of font 16: w = 10 full-width characters, 20 bytes.
    struct T_Case {
        std::string sComment;
        std::string sDrawn;
    };
    // The limit is 2 * 10 - 1 = 19 bytes: 19 fit whole and 20 lose one. With 17 letters the first
    // double-byte character just fits and the second is left out.
    const std::string s19(19, 'a'), s20(20, 'b');
    for (const T_Case& c : {T_Case{s19, s19}, T_Case{s20, std::string(19, 'b')}, T_Case{"(null)", ""},
                            T_Case{"", ""}, T_Case{"aaaaaaaaaaaaaaaaa中文", "aaaaaaaaaaaaaaaaa中"}}) {
        SCOPED_TRACE(c.sComment);
        C_GroupedList l;
        l.vSetComments({{C_GroupedList::kListCommentKey, c.sComment}});
        vClear(5);
        l.vDrawListComment(0, 160, 300, 330);
        // Reads 22 columns, more than the box holds, so text running past the cut would show.
        EXPECT_EQ(sReadText(2, 301, 22, 16, 15), c.sDrawn);
        EXPECT_EQ(dwAt(0, 300), dwPal(5)) << "the box's edge stays";
        EXPECT_EQ(dwAt(1, 301), dwPal(0));
    }
}

// The cut is at 2 * w - 1 bytes: width 2 leaves 3, so "abcdef" gives "abc", but "ab中文" gives "ab",
// as the third byte would be half a character. Width 0 gives an empty text.
TEST_F(GroupedList, CuttingToAWidthKeepsDoubleByteCharactersWhole) {
    struct T_Case {
        const char* psz;
        int w;
        const char* pszWant;
    };
    for (const T_Case& c : {T_Case{"abcdef", 2, "abc"}, T_Case{"ab中文", 2, "ab"}, T_Case{"中文字", 3, "中文"},
                            T_Case{"abc", 0, ""}}) {
        std::string s;
        vCutTextToWidth(std::strlen(c.psz), c.w, c.psz, s);
        EXPECT_EQ(s, c.pszWant) << c.psz;
    }
}

}  // namespace
