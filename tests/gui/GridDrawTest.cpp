// The grid engine on a headless screen: blocks, row strips and columns of
// the layout, the font shrinking, cell texts and backgrounds, headers, and
// a snapshot of a whole grid saved as a PNG.
#include "support/GuiTestScreen.h"
#include "support/TestOutput.h"
#include "display/SurfacePng.h"
#include "gui/GridCursorControl.h"
#include "gui/GridView.h"
#include "gui/GridViewEntity.h"
#include "display/InkCheck.h"
#include "platform/WinPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace N_GUI::N_Controls;

namespace {

// One column: the text of its slot of the row, in colour 15 on colour 0
// unless a test changes the colours.
class C_GridTextItem : public C_GridView::I_Item {
public:
    // uSlot is an index into the row's vector of strings. The name is what a column's DataBinding
    // is matched against, so the name and the slot together decide which text a bound column
    // shows.
    C_GridTextItem(std::string sName, size_t uSlot) : I_Item(std::move(sName)), m_uSlot(uSlot) {}
    // pRow must be a pointer handed out by C_TableSource::pGetRow, since it is cast back without a
    // check. A row with fewer strings than the slot needs shows an empty cell, so a test may leave
    // rows short or empty.
    void vGetCellInfo(void* pRow, T_CellInfo* p, bool) override {
        const auto& row = *static_cast<std::vector<std::string>*>(pRow);
        p->strData = m_uSlot < row.size() ? row[m_uSlot] : std::string();
        p->iTextColor = m_iText;
        p->iBackColor = m_iBack;
        p->iBackColorKind = m_iBackKind;
    }
    size_t m_uSlot;
    // With kind 0 the cell's own m_iBack is painted; with GRID_NO_COLOR the cell leaves the choice
    // to the row, as ACellWithoutItsOwnBackgroundTakesTheRows shows.
    int32_t m_iText = 15, m_iBack = 0, m_iBackKind = 0;
};

// A source whose rows are plain vectors of strings. Name i in the constructor gets the item that
// shows slot i, so the order of the names has to match the order of the strings in each row of
// m_vRows.
class C_TableSource : public C_GridView::I_Data {
public:
    explicit C_TableSource(std::vector<std::string> vNames) {
        for (size_t i = 0; i < vNames.size(); ++i) m_vItems.push_back(new C_GridTextItem(vNames[i], i));
    }
    // Null stands for "no such row". The sign is tested before the index becomes a size_t, where a
    // negative number would turn into a huge one. The pointer goes into m_vRows, so adding rows
    // later can invalidate it; the tests fill the rows before they draw.
    void* pGetRow(int32_t i) override {
        return i >= 0 && i < static_cast<int32_t>(m_vRows.size()) ? &m_vRows[static_cast<size_t>(i)] : nullptr;
    }
    int32_t iGetRowCount() override { return static_cast<int32_t>(m_vRows.size()); }
    // A test that sets m_fnBackground takes over both jobs of this call: painting the strip and
    // filling in the row's colours. Without it the base class does its usual work.
    void vDrawRowBackground(T_RowColours* c, int32_t i, T_GridRowStrip* s, bool b) override {
        if (m_fnBackground)
            m_fnBackground(c, s);
        else
            C_GridView::I_Data::vDrawRowBackground(c, i, s, b);
    }
    // The cast holds because the constructor puts nothing but C_GridTextItem objects into
    // m_vItems.
    C_GridTextItem& item(size_t i) { return *static_cast<C_GridTextItem*>(m_vItems[i]); }
    std::vector<std::vector<std::string>> m_vRows;
    std::function<void(T_RowColours*, T_GridRowStrip*)> m_fnBackground;
};

// Widths count half-width characters, 8 pixels each at font 16. The style places the text: 0 left,
// 1 right, 2 centred. The default is therefore a right-aligned column.
T_GridColumn tColumn(const std::string& header, const std::string& binding, int width, int style = 1) {
    T_GridColumn c;
    c.vSet(header, binding, width, style);
    return c;
}

class GridDrawTest : public guitest::C_GuiScreenTest {
protected:
    // An engine over the source at (x, y, w, h) with font fs.
    void vSetUpGrid(C_GridViewEntity& g, C_TableSource& src, int x, int y, int w, int h, int fs) {
        // Nothing is drawn here, so a test can still change the state or the columns before its
        // own vDraw makes the layout.
        g.vSetDataSource(&src);
        g.m_tState.vSetFontSize(fs);
        g.vSetRect(x, y, w, h);
    }
};

// The separators come off first and the rest is shared evenly: three blocks in 1000 pixels with 2
// between them are (1000 - 4) / 3 = 332 wide and start 334 apart. For 101 pixels, two blocks and a
// separator of 3 it is 98 / 2 = 49, with the second block at 52.
TEST_F(GridDrawTest, BlocksShareTheViewWidthBetweenSeparators) {
    struct Case {
        int blocks, width, sep;
        std::vector<int> xs;
        int w;
    };
    const Case cases[] = {
        {3, 1000, 2, {0, 334, 668}, 332},
        {1, 500, 2, {0}, 500},
        {2, 101, 3, {0, 52}, 49},
    };
    for (const Case& c : cases) {
        // The source has no rows and the grid no columns, because blocks are made from the
        // rectangle and the state alone.
        C_TableSource src({"a"});
        C_GridViewEntity g;
        vSetUpGrid(g, src, 0, 0, c.width, 200, 16);
        g.m_tState.iBlockCount = c.blocks;
        g.m_tState.iSeparatorWidth = c.sep;
        g.vDraw();
        // The loop below indexes vBlocks by the expected count, so a wrong count has to end the
        // test first.
        ASSERT_EQ(g.m_tCursor.vBlocks.size(), static_cast<size_t>(c.blocks));
        for (int k = 0; k < c.blocks; ++k) {
            EXPECT_EQ(g.m_tCursor.vBlocks[static_cast<size_t>(k)].tRect.x, c.xs[static_cast<size_t>(k)]) << k;
            EXPECT_EQ(g.m_tCursor.vBlocks[static_cast<size_t>(k)].tRect.w, c.w) << k;
        }
    }
}

// A strip is made only if all its 17 pixels fit. With height 100 and one header row, strips begin
// at 18 and a fifth would end at 18 + 85 = 103, so there are four; height 103 just takes it.
// Without a header, 51 pixels hold exactly three.
TEST_F(GridDrawTest, RowStripsFillTheBlockAndAtLeastOneIsMade) {
    struct Case {
        int height;
        bool header;
        int headerRows;
        std::vector<int> ys;
    };
    const Case cases[] = {
        // Header 16 high, 2 separator pixels, rows of 16 + 1.
        {100, true, 1, {18, 35, 52, 69}},
        {103, true, 1, {18, 35, 52, 69, 86}},
        {100, true, 2, {34, 51, 68}},
        {51, false, 1, {0, 17, 34}},
        {5, false, 1, {0}},  // lower than one row: still one strip
    };
    for (const Case& c : cases) {
        C_TableSource src({"a"});
        C_GridViewEntity g;
        vSetUpGrid(g, src, 0, 0, 200, c.height, 16);
        g.m_tState.bShowHeader = c.header;
        g.m_tState.iHeaderRows = c.headerRows;
        g.vDraw();
        std::vector<int> ys;
        for (const auto& r : g.m_tCursor.vBlocks[0].vRows) ys.push_back(r.tRect.y);
        EXPECT_EQ(ys, c.ys) << c.height;
    }
}

// Binding "zz" has no item in the source. Placing stops at that column instead of skipping it, so
// "C" gets no cell although the source knows it, and the leader and "B" are all that is left.
TEST_F(GridDrawTest, AnUnboundColumnEndsThePlacingOfLaterColumns) {
    C_TableSource src({"a", "b", "c"});
    C_GridViewEntity g;
    vSetUpGrid(g, src, 0, 0, 600, 100, 16);
    g.vSetLeaderColumn(tColumn("L", "a", 4));
    *g.pGetColumns() = {tColumn("B", "b", 4), tColumn("Z", "zz", 4), tColumn("C", "c", 4)};
    g.vDraw();
    const T_GridBlock& b = g.m_tCursor.vBlocks[0];
    ASSERT_EQ(b.tHeader.vCells.size(), 2u);
    EXPECT_EQ(b.vRows[0].vCells.size(), 2u);
    EXPECT_EQ(b.tHeader.vCells[1].pColumn->HeaderText, "B");
    // Cells follow each other one pixel plus the column gap (8 at font 16) apart.
    EXPECT_EQ(b.tHeader.vCells[1].tRect.x, 32 + 8);
    // The count is of the cells placed, leader included, not of the columns in the list.
    EXPECT_EQ(g.iHeaderCellCount(), 2);
}

// Each column takes 10 half-width characters, which is 5 font sizes, and the gap between them is
// half a font size. Font 24 needs 252 pixels and fits 260; 220 takes font 20 (210) and 180 takes
// font 16 (168). At 100 even font 16 is too wide, yet the font goes no lower.
TEST_F(GridDrawTest, TheFontShrinksUntilEnoughColumnsFitAndStopsAt16) {
    struct Case {
        int width;
        int font;
    };
    // Two columns 10 wide: 10.5 font sizes are needed.
    const Case cases[] = {{260, 24}, {220, 20}, {180, 16}, {100, 16}};
    for (const Case& c : cases) {
        C_TableSource src({"a", "b"});
        C_GridViewEntity g;
        vSetUpGrid(g, src, 0, 0, c.width, 200, 24);
        // The minimum column count is what makes the layout give up font size for room.
        g.m_tState.iMinColumns = 2;
        *g.pGetColumns() = {tColumn("A", "a", 10), tColumn("B", "b", 10)};
        g.vDraw();
        EXPECT_EQ(g.m_tState.iFontSize(), c.font) << c.width;
        EXPECT_EQ(g.bNeedLayout, 0);
        // The gap has to follow the font the layout settled on, not the 24 it started from: font
        // 20 gives 10.
        EXPECT_EQ(g.m_tState.iColumnGap, c.font / 2);
        g.vDraw();  // the chosen font stays
        EXPECT_EQ(g.m_tState.iFontSize(), c.font);
    }
}

TEST_F(GridDrawTest, WithoutRowSourceTheAreaIsClearedAndNothingElse) {
    C_GridViewEntity g;
    g.m_tState.vSetFontSize(16);
    g.vSetRect(10, 10, 100, 50);
    // The area is filled with another colour first, so that colour 0 found afterwards can come
    // only from vDraw.
    vClear(7);
    g.vDraw();
    // The corners given to iCount are both included: x 10 to 109 and y 10 to 59 make 100 by 50
    // pixels.
    EXPECT_EQ(iCount(10, 10, 109, 59, 0), 100 * 50);
    EXPECT_EQ(g.bNeedLayout, 1) << "the layout waits for a source";
}

// The x of the placed cases follows from a cell of 10 characters, 80 pixels, and a text of 16:
// left 0, centred (80 - 16) / 2 = 32, right 80 - 16 = 64. A column bound to "項次" keeps the end of
// its number when cut, where other texts keep their beginning.
TEST_F(GridDrawTest, CellTextsAreCutFittedAndPlaced) {
    struct Case {
        const char* pszName;
        std::string column;
        int width, style;
        std::string text;
        int x;
        std::string shown;
    };
    const Case cases[] = {
        {"row number keeps its last digits", "項次", 2, 1, "12345", 0, "45"},
        {"no half of a double-byte character", "a", 1, 1, "台", 0, ""},
        {"cut before a character that does not fit", "a", 3, 0, "台股", 0, "台"},
        {"a byte pair that is no character ends the text", "a", 4, 0, "ab\x81\x30zz", 0, "ab"},
        {"compact digits count one column", "a", 3, 0, "12\x13\x10", 0, "12\x13"},
        {"left", "a", 10, 0, "ab", 0, "ab"},
        {"centred", "a", 10, 2, "ab", 32, "ab"},
        {"right", "a", 10, 1, "ab", 64, "ab"},
        {"centred but as wide as the cell", "a", 2, 2, "ab", 0, "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        vClear(0);
        // The source's one item is named after the case's column, because the row-number rule
        // depends on that name.
        C_TableSource src({c.column});
        src.m_vRows = {{c.text}};
        C_GridViewEntity g;
        vSetUpGrid(g, src, 0, 0, 400, 40, 16);
        // Without a header the first row begins at y 0, where the text is read, and without a
        // cursor no underline mixes with the row.
        g.m_tState.bShowHeader = 0;
        g.m_tState.bShowCursor = 0;
        *g.pGetColumns() = {tColumn("", c.column, c.width, c.style)};
        g.vDraw();
        EXPECT_EQ(sReadText(c.x, 0, 12, 16, 15), c.shown);
        // The cell ends at width * 8, so any pixel of the text colour from there on would be text
        // running out of its cell.
        EXPECT_EQ(iCount(c.width * 8, 0, 399, 16, 15), 0) << "nothing right of the cell";
    }
}

// The findings are gathered in a global because the sink is a plain function that is given no
// pointer back to the test.
std::vector<std::string> g_vGridTold;
void vGridInkCollect(int, const C_InkCheck::T_Finding& f) {
    // An entry reads "whole text>shown text", the same form the test builds for its expectation.
    // Findings of other kinds are dropped.
    if (f.sKind == "shortened") g_vGridTold.push_back(f.sOther + ">" + f.sText);
}

// A cell too narrow for its text shows no figure that reads as another
// value, and the drawn-text check hears of every cell that says less than
// its text.
TEST_F(GridDrawTest, ACellTooNarrowForItsFigureNeverShowsAnotherValue) {
    struct Case {
        const char* pszName;
        int width;
        std::string text, shown;
        // True where what is shown leaves out part of the text's meaning, false where only
        // separators, blanks or closing decimal zeros had to go.
        bool bTold;
    };
    // Room is won in steps. "122,470,364" has 11 characters for 10 places and fits as 9 digits
    // once the commas go. "12\x13\x14" in 3 places would lose its last small digit and read as
    // another price, so both small digits go. "1234567" in 5 places cannot give up anything and
    // becomes five asterisks.
    const Case cases[] = {
        {"a text that fits", 4, "2330", "2330", false},
        {"thousands separators go before a digit", 10, "122,470,364", "122470364", false},
        {"small zeros say nothing", 4, "1050\x10\x10", "1050", false},
        {"one small zero of two", 4, "182\x15\x10", "182\x15", false},
        {"the blanks of a right-aligned figure", 7, "  1234567", "1234567", false},
        {"only the small zeros that have no room", 4, "102\x10\x10", "102\x10", false},
        {"ASCII zero decimals", 4, "12.50", "12.5", false},
        {"ASCII zero decimals and their point", 3, "12.00", "12", false},
        {"small digits go all together, never one", 3, "12\x13\x14", "12", true},
        {"a sign stays with its whole part", 3, "+5\x14\x15", "+5", true},
        {"ASCII decimals go all together", 5, "122.47", "122", true},
        {"no room for the whole part: a mark", 5, "1234567", "*****", true},
        {"a zero whole part says nothing: a mark", 2, "-0\x11\x15", "**", true},
        {"a time inside a text goes whole", 10, "暫停交易 9:30:00", "暫停交易", true},
        {"a number ending a name goes whole", 9, "益綠台購10", "益綠台購", true},
        {"a cut inside a double-byte character", 5, "台積電", "台積", true},
        {"a percent mark after its digits", 4, "0.44%", "0.44", true},
    };
    // The switch is static and so reaches beyond this test, which is why it is turned off again
    // after the loop.
    C_InkCheck::vSetEnabled(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Each case gets a new check object and an emptied list, so a finding of one case cannot
        // be counted for the next.
        m_pScreen->m_pInk = std::make_unique<C_InkCheck>(0, m_pScreen->m_nWidth, m_pScreen->m_nHeight);
        m_pScreen->m_pInk->vSetSink(&vGridInkCollect);
        g_vGridTold.clear();
        vClear(0);
        C_TableSource src({"a"});
        src.m_vRows = {{c.text}};
        C_GridViewEntity g;
        vSetUpGrid(g, src, 0, 0, 400, 40, 16);
        g.m_tState.bShowHeader = 0;
        g.m_tState.bShowCursor = 0;
        *g.pGetColumns() = {tColumn("", "a", c.width, 0)};
        g.vDraw();
        EXPECT_EQ(sReadText(0, 0, 12, 16, 15), c.shown);
        EXPECT_EQ(iCount(c.width * 8, 0, 399, 16, 15), 0) << "nothing right of the cell";
        // The findings reach the sink through this call, so it has to come after the drawing and
        // before the list is compared.
        m_pScreen->m_pInk->vCheck(1000, true);
        const std::vector<std::string> vTold =
            c.bTold ? std::vector<std::string>{c.text + ">" + c.shown} : std::vector<std::string>{};
        EXPECT_EQ(g_vGridTold, vTold);
    }
    m_pScreen->m_pInk.reset();
    C_InkCheck::vSetEnabled(false);
}

// The three sources of colour are kept apart by number: 9 is the cell's own, 5 the one in the
// row's record, and 4 what the row callback paints. The pixel colour therefore tells which of them
// won.
TEST_F(GridDrawTest, ACellWithoutItsOwnBackgroundTakesTheRows) {
    struct Case {
        int32_t cellKind, rowColour, rowKind;
        int expected;  // colour inside the cell, away from the text
    };
    const Case cases[] = {
        {0, 5, 0, 9},                  // its own background
        {GRID_NO_COLOR, 5, 0, 5},      // the row's record
        {GRID_NO_COLOR, 5, GRID_NO_COLOR, 4},  // neither: what the row painted stays
    };
    for (const Case& c : cases) {
        C_TableSource src({"a"});
        src.m_vRows = {{"x"}};
        src.item(0).m_iBack = 9;
        src.item(0).m_iBackKind = c.cellKind;
        src.m_fnBackground = [&](T_RowColours* rc, T_GridRowStrip* s) {
            vSetFillStyle(1, 4, 0, 0);
            vDrawBar(s->tRect.x, s->tRect.y, s->tRect.iRight(), s->tRect.iBottom());
            *rc = T_RowColours{c.rowColour, c.rowKind};
        };
        C_GridViewEntity g;
        vSetUpGrid(g, src, 0, 0, 200, 40, 16);
        g.m_tState.bShowHeader = 0;
        *g.pGetColumns() = {tColumn("", "a", 4)};
        g.vDraw();
        // The text "x" is right-aligned in a cell of 32 pixels and begins at 24, so the pixel at x
        // 3 shows pure background.
        EXPECT_EQ(dwAt(3, 8), dwPal(c.expected)) << c.cellKind << " " << c.rowKind;
    }
}

// The view has room for ten strips but the source has two rows. The override fails the test if the
// engine asks about a strip that has no row behind it.
TEST_F(GridDrawTest, RowsPastTheSourceAreNotAskedAbout) {
    struct C_Strict : C_TableSource {
        using C_TableSource::C_TableSource;
        bool bIsRowSelectable(int32_t i) override {
            EXPECT_LT(i, iGetRowCount());
            return true;
        }
    } src({"a"});
    src.m_vRows = {{"1"}, {"2"}};
    C_GridViewEntity g;
    vSetUpGrid(g, src, 0, 0, 200, 200, 16);
    *g.pGetColumns() = {tColumn("A", "a", 4, 0)};
    g.vDraw();
    EXPECT_EQ(sReadText(0, 18, 1, 16, 15), "1");
    EXPECT_EQ(sReadText(0, 35, 1, 16, 15), "2");
}

// Page start plus cursor names one row of the source, and aligning keeps that row while it moves
// the page. 5 + 3 is row 8, which becomes page 0, cursor 8; 50 - 12 is row 38, which becomes page
// 30, cursor 8. Row 150 of 100 does not exist, so both numbers stay.
TEST_F(GridDrawTest, ThePageFollowsTheCursorRow) {
    struct Case {
        int pageBegin, cursor;
        bool align;
        int wantPage, wantCursor;
    };
    const Case cases[] = {
        {5, 3, true, 0, 8},     // on the page, aligned to a page boundary
        {5, 3, false, 5, 3},
        {0, 35, true, 30, 5},   // after the page
        {50, -12, true, 30, 8}, // before the page
        {0, 150, true, 0, 150}, // past the rows: nothing is done
    };
    C_TableSource src({"a"});
    // The rows hold no strings at all; only their number matters for paging.
    src.m_vRows.resize(100);
    C_GridViewEntity g;
    // Header 16 + 2, then 10 rows of 17.
    vSetUpGrid(g, src, 0, 0, 200, 18 + 170, 16);
    g.vDraw();
    ASSERT_EQ(g.iVisibleRows(), 10);
    for (const Case& c : cases) {
        g.m_tState.iPageBegin = c.pageBegin;
        g.m_tState.iCursor = c.cursor;
        g.vAlignPage(c.align);
        EXPECT_EQ(g.m_tState.iPageBegin, c.wantPage) << c.pageBegin << "+" << c.cursor;
        EXPECT_EQ(g.m_tState.iCursor, c.wantCursor) << c.pageBegin << "+" << c.cursor;
    }
}

// Three blocks with a row-number leader, a two-row comma-split header, one
// frozen column and a marked column, over forty rows.
void vBuildSnapshotGrid(C_GridView& view, C_TableSource& src) {
    // The strings stand in the order of the names both callers give their C_TableSource. Row 0 is
    // "1", "1101", "50\x15\x10", "-1" and "0". Forty rows are fewer than three blocks can show, so
    // the last block also has empty strips.
    for (int i = 0; i < 40; ++i)
        src.m_vRows.push_back({std::to_string(i + 1), std::to_string(1101 + i), std::to_string(50 + i) + "\x15\x10",
                               i % 2 ? "+1" : "-1", std::to_string(1000 * i)});
    C_GridViewEntity& g = *view.m_pEntity;
    g.vSetDataSource(&src);
    g.m_tState.vSetFontSize(16);
    g.m_tState.iBlockCount = 3;
    g.m_tState.iHeaderRows = 2;
    g.m_tState.iFrozenColumns = 1;
    g.m_tState.iColumnBegin = 1;  // scrolled columns start after the frozen one
    g.m_tState.bMarkColumns = 1;
    // The comma in a header text marks where it is split between the two header rows; the binding
    // is written without it.
    view.vSetLeaderColumn(tColumn("項,次", "項次", 3));
    *view.pGetColumns() = {tColumn("代號", "代號", 5, 0), tColumn("成交,價", "成交", 5),
                           tColumn("漲跌", "漲跌", 4), tColumn("成交,量", "量", 6)};
    (*view.pGetColumns())[2].bMarked = 1;
    view.vSetRect(10, 20, 1000, 400);
}

TEST_F(GridDrawTest, SnapshotOfAThreeBlockGrid) {
    C_TableSource src({"項次", "代號", "成交", "漲跌", "量"});
    C_GridView view;
    C_GridViewEntity& g = *view.m_pEntity;
    vBuildSnapshotGrid(view, src);
    view.vDraw();

    EXPECT_TRUE(bSaveOffScreenPng(*m_pScreen, N_TestSupport::sTestOutputFolder() + "grid_snapshot.png"));

    ASSERT_EQ(g.m_tCursor.vBlocks.size(), 3u);
    const int fs = 16;
    const T_GridBlock& b0 = g.m_tCursor.vBlocks[0];
    const T_GridBlock& b1 = g.m_tCursor.vBlocks[1];
    // The blocks are (1000 - 4) / 3 = 332 pixels wide with 2 between them, and the view itself
    // begins at x 10.
    EXPECT_EQ(b1.tRect.x, 10 + 334);
    // Leader, then as many columns as fit into 332 pixels.
    ASSERT_EQ(b0.tHeader.vCells.size(), 5u);
    const T_GridCell& lead0 = b0.tHeader.vCells[0];
    const T_GridCell& lead1 = b1.tHeader.vCells[0];
    // The leader's title only in the first block, split over two rows
    // (wider than the cell as a whole: it starts at the left edge).
    EXPECT_EQ(sReadText(lead0.tRect.x, 20, 2, fs, 10), "項");
    EXPECT_EQ(sReadText(lead0.tRect.x, 20 + fs, 2, fs, 10), "次");
    EXPECT_EQ(iCount(lead1.tRect.x, 20, lead1.tRect.iRight(), 20 + 2 * fs - 1, 10), 0);
    // The leader's cells in every block: block 1 starts at row 1 + rows per block.
    const int rows = static_cast<int>(b0.vRows.size());
    const int y0 = b0.vRows[0].tRect.y;
    EXPECT_EQ(y0, 20 + 2 * fs + 2);
    // The leader is 3 characters, 24 pixels, and right-aligned, so a single digit begins at 24 - 8
    // = 16.
    EXPECT_EQ(sReadText(lead0.tRect.x + 16, y0, 1, fs, 15), "1");
    const std::string sFirstOfBlock1 = std::to_string(rows + 1);
    // A block holds (400 - 34) / 17 = 21 whole rows, so block 1 begins with "22", whose two digits
    // start at 24 - 16 = 8.
    EXPECT_EQ(sReadText(lead1.tRect.x + 24 - 8 * static_cast<int>(sFirstOfBlock1.size()), y0, 3, fs, 15), sFirstOfBlock1);
    // A two-row header: the second part on the lower text row.
    const T_GridCell& price = b0.tHeader.vCells[2];
    ASSERT_EQ(price.pColumn->DataBinding, "成交");
    EXPECT_EQ(sReadText(price.tRect.x, 20, 5, fs, 10), "成交");
    EXPECT_EQ(sReadText(price.tRect.x, 20 + fs, 5, fs, 10), "價");
    // Separator lines in colour 6 under the header and between the blocks.
    EXPECT_EQ(iCount(10, 20 + 2 * fs, 10 + 331, 20 + 2 * fs + 1, 6), 2 * 332);
    EXPECT_EQ(iCount(10 + 332, 20, 10 + 333, 20 + 399, 6), 2 * 400);
    // The marked column's header is framed in colour 12, two pixels thick.
    const T_GridCell& marked = b0.tHeader.vCells[3];
    // The marked column is number 2 in the list but header cell 3, because the leader comes first.
    EXPECT_EQ(iCount(marked.tRect.x, 20, marked.tRect.x + marked.tRect.w, 21, 12), 2 * (marked.tRect.w + 1));
    EXPECT_EQ(iCount(price.tRect.x, 20, price.tRect.iRight(), 20 + 2 * fs - 1, 12), 0);
    // The cursor row is underlined in colour 14.
    EXPECT_EQ(iCount(10, b0.vRows[0].tRect.iBottom(), 10 + 331, b0.vRows[0].tRect.iBottom(), 14), 332);

    // Scrolling right keeps the frozen column in place and moves the others.
    // The layout rebuilds the cells: keep what is compared afterwards, not references into them.
    const int xLead = lead0.tRect.x;
    // The column start goes from 1 to 2. The frozen column stays in cell 1, and cell 2 goes from
    // the price column to the one after it.
    EXPECT_TRUE(g.m_pColumnCursor->bScrollRight(g.iHeaderCellCount()));
    // The cells are placed again only when a layout is asked for, so the flag is set before the
    // next draw.
    g.bNeedLayout = 1;
    view.vDraw();
    EXPECT_EQ(g.m_tCursor.vBlocks[0].tHeader.vCells[0].tRect.x, xLead);
    EXPECT_EQ(g.m_tCursor.vBlocks[0].tHeader.vCells[1].pColumn->DataBinding, "代號");
    EXPECT_EQ(g.m_tCursor.vBlocks[0].tHeader.vCells[2].pColumn->DataBinding, "漲跌");
    EXPECT_TRUE(bSaveOffScreenPng(*m_pScreen, N_TestSupport::sTestOutputFolder() + "grid_snapshot_scrolled.png"));

    // A point in the rows answers 0, one in the header 1, and one outside the view, which begins
    // at (10, 20), -1. xLead was copied beforehand because the layout has replaced the cell it
    // came from.
    EXPECT_EQ(view.iHitTest(15, y0 + 2), 0);
    EXPECT_EQ(view.iHitTest(xLead + 1, 21), 1);
    EXPECT_EQ(view.iHitTest(5, 5), -1);
}

// The same grid in the bitmap fonts the build generates, for a look.
TEST_F(GridDrawTest, SnapshotInTheGeneratedFonts) {
#ifndef TQ_FONT_DIR
    GTEST_SKIP() << "the build generates no font files";
#else
    // The data root is set to the parent of the font folder just for the loading, then put back
    // for whatever runs afterwards.
    const std::filesystem::path fonts = TQ_FONT_DIR;
    const std::string sOldRoot = N_Platform::sDataRoot();
    N_Platform::vSetDataRoot(fonts.parent_path().string());
    ASSERT_TRUE(bLoadBitmapFonts());
    N_Platform::vSetDataRoot(sOldRoot);
    C_TableSource src({"項次", "代號", "成交", "漲跌", "量"});
    C_GridView view;
    vBuildSnapshotGrid(view, src);
    view.vDraw();
    EXPECT_TRUE(bSaveOffScreenPng(*m_pScreen, N_TestSupport::sTestOutputFolder() + "grid_snapshot_fonts.png"));
    // Every placed header cell must hold at least one pixel of the header colour, which shows that
    // the loaded fonts had something to draw for its title.
    for (const T_GridCell& c : view.m_pEntity->m_tCursor.vBlocks[0].tHeader.vCells)
        EXPECT_GT(iCount(c.tRect.x, c.tRect.y, c.tRect.iRight(), c.tRect.iBottom(), 10), 0) << c.pColumn->HeaderText;
#endif
}

TEST(GridCellText, DoubleByteRanges) {
    C_GridTextItem item("a", 0);
    struct Case {
        uint8_t lead, trail;
        bool result;
    };
    // The cases sit on the edges: lead bytes 0xA1 and 0xF9 are accepted and 0xA0 and 0xFA refused,
    // trail bytes 0x40 and 0xFE accepted and 0x3F and 0xFF refused.
    const Case cases[] = {
        {0xA4, 0x40, true}, {0xA1, 0x7F, true}, {0xF9, 0xFE, true}, {0xC6, 0xA1, true},
        {0xA0, 0x40, false}, {0xFA, 0x40, false}, {0xA4, 0x3F, false}, {0xA4, 0xFF, false},
        // A trail byte 0xA0 only after lead bytes 0xB0-0xF7.
        {0xA4, 0xA0, false}, {0xAF, 0xA0, false}, {0xB0, 0xA0, true}, {0xF7, 0xA0, true}, {0xF8, 0xA0, false},
    };
    // The bytes are cast to int so that a failure prints them as hex numbers and not as
    // characters.
    for (const Case& c : cases) EXPECT_EQ(item.bIsDoubleByte(c.lead, c.trail), c.result) << std::hex << int(c.lead) << " " << int(c.trail);
}

TEST(GridCellText, FitWalk) {
    C_GridTextItem item("a", 0);
    struct Case {
        std::string text;
        int n;
        // The cut is a number of bytes, while n is a width in columns. The two agree for whole
        // characters, since a double-byte character is two bytes and two columns.
        size_t cut;
    };
    // "台股2330" in 5 columns takes two characters and one digit, 5 bytes. "台股" in 3 would end
    // inside the second character, so the cut goes back to 2. In "a許b" the second byte of the
    // character equals a backslash and must not be taken for a character of its own.
    const Case cases[] = {
        {"abc", 5, 3},        // fits whole
        {"台股2330", 5, 5},
        {"台股", 3, 2},       // the walk ended past n
        {"台", 1, 0},
        {"ab\x12\x13xy", 4, 4},
        {"ab\x81\x30zz", 4, 2},  // no character: stops there
        {"a許b", 3, 3},       // trail byte 0x5C stays with its lead
    };
    for (const Case& c : cases) EXPECT_EQ(uFitCellText(item, c.text, c.n), c.cut) << c.text << " " << c.n;
}

// A name has to match as a whole: "成" begins both names and still finds nothing. An empty name is
// no wildcard either; it finds an item only if one has an empty name.
TEST(GridSource, FindItemByExactName) {
    struct C_Src : C_GridView::I_Data {
        void* pGetRow(int32_t) override { return nullptr; }
        int32_t iGetRowCount() override { return 0; }
    };
    C_Src named;
    named.m_vItems = {new C_GridTextItem("成交", 0), new C_GridTextItem("成交量", 1)};
    EXPECT_EQ(named.pFindItem("成交"), named.m_vItems[0]);
    EXPECT_EQ(named.pFindItem("成交量"), named.m_vItems[1]);
    EXPECT_EQ(named.pFindItem("成"), nullptr);
    EXPECT_EQ(named.pFindItem(""), nullptr);
    C_Src withEmpty;
    withEmpty.m_vItems = {new C_GridTextItem("a", 0), new C_GridTextItem("", 1)};
    EXPECT_EQ(withEmpty.pFindItem(""), withEmpty.m_vItems[1]);
    C_Src none;
    EXPECT_EQ(none.pFindItem("a"), nullptr);
}

}  // namespace
