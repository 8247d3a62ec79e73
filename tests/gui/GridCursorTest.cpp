// The grid's row and column cursor strategies, driven on a bare engine
// state over a fake row source, with the worked examples of the grid.
#include "gui/GridCursorControl.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

using namespace N_GUI::N_Controls;
using E = C_GridViewEntity;

namespace {

// n rows; rows in the set cannot take the cursor; row objects are 1 + index.
class C_Rows : public C_GridView::I_Data {
public:
    C_Rows(int n, std::set<int> unsel = {}) : m_n(n), m_unsel(std::move(unsel)) {}
    void* pGetRow(int32_t i) override {
        // The offset of 1 keeps row 0 from looking like a null pointer, which means there is no
        // such row.
        return i >= 0 && i < m_n ? reinterpret_cast<void*>(static_cast<intptr_t>(i + 1)) : nullptr;
    }
    int32_t iGetRowCount() override { return m_n; }
    bool bIsRowSelectable(int32_t i) override {
        // Also a check on the strategies: they must test an index against the row count before
        // asking whether the row can be selected.
        EXPECT_TRUE(i >= 0 && i < m_n) << "asked about row " << i << " of " << m_n;
        return !m_unsel.count(i);
    }
    int m_n;
    std::set<int> m_unsel;
};

// Kinds 0 to 3 stand for strategies A to D. A strategy works on the state behind s and keeps the
// pointer, so the state must outlive it.
std::unique_ptr<E::I_CursorControl> pStrategy(int kind, T_GridViewState* s) {
    switch (kind) {
    case 1: return std::make_unique<E::C_CursorControlB>(s);
    case 2: return std::make_unique<E::C_CursorControlC>(s);
    case 3: return std::make_unique<E::C_CursorControlD>(s);
    default: return std::make_unique<E::C_CursorControlA>(s);
    }
}

enum Op { PGUP, PGDN, S_UP, S_DOWN, UP, DOWN, HOME, END, C_HOME, C_END, NORMALIZE };

bool bRun(E::I_CursorControl& c, Op op, int V) {
    switch (op) {
    case PGUP: return c.bPageUp(V);
    case PGDN: return c.bPageDown(V);
    case S_UP: return c.bScrollUp(V);
    case S_DOWN: return c.bScrollDown(V);
    case UP: return c.bCursorUp(V);
    case DOWN: return c.bCursorDown(V);
    case HOME: return c.bPageFirstRow(V);
    case END: return c.bPageLastRow(V);
    case C_HOME: return c.bFirstPage(V);
    case C_END: return c.bLastPage(V);
    // vNormalize returns nothing; the false here only fills the result column of the table.
    case NORMALIZE: c.vNormalize(V); return false;
    }
    return false;
}

struct RowCase {
    const char* pszName;
    int kind;
    Op op;
    int count, V, pageBegin, cursor;
    std::set<int> unsel;
    // True says that the page was scrolled or set, even if it ends where it was, as for a page
    // down on the last page. False says that at most the cursor moved within the page.
    bool result;
    int wantPageBegin, wantCursor;
    // Runs vNormalize after the move, to show that it leaves the position reached alone: a page
    // beginning at row 15, no multiple of 10, must stay.
    bool bNormalizeAfter = false;
};

TEST(GridRowCursor, Strategies) {
    // The cursor is a position on the page, so the row under it is page begin plus cursor. The
    // last page of 25 rows by 10 begins at 20 and its last row, 24, is position 4; if row 24
    // cannot be selected the cursor falls back to 3. Of 30 rows the last page also begins at 20,
    // not at an empty 30.
    const RowCase cases[] = {
        // Page move (A).
        {"A last page 25/10", 0, C_END, 25, 10, 0, 0, {}, true, 20, 4},
        {"A last page 30/10", 0, C_END, 30, 10, 0, 0, {}, true, 20, 9},
        {"A last page, last row unselectable", 0, C_END, 25, 10, 0, 0, {24}, true, 20, 3},
        {"A page down on the last page", 0, PGDN, 25, 10, 20, 2, {}, true, 20, 2},
        {"A page down", 0, PGDN, 25, 10, 0, 3, {}, true, 10, 3},
        {"A page up clamps at 0 and steps off", 0, PGUP, 25, 10, 5, 0, {0}, true, 0, 1},
        {"A page up at V-1 steps up", 0, PGUP, 25, 10, 10, 9, {9}, true, 0, 8},
        {"A scroll up", 0, S_UP, 25, 10, 3, 2, {}, true, 2, 2},
        {"A scroll down stops at the last row", 0, S_DOWN, 25, 10, 24, 0, {}, true, 24, 0},
        {"A down skips an unselectable row", 0, DOWN, 25, 10, 0, 2, {3}, false, 0, 4},
        {"A down stays on the page", 0, DOWN, 25, 10, 0, 9, {}, false, 0, 9},
        {"A up off the top", 0, UP, 25, 10, 0, 0, {}, false, 0, 0},
        {"A up onto an unselectable first row", 0, UP, 25, 10, 0, 1, {0}, false, 0, 1},
        {"A home", 0, HOME, 25, 10, 10, 5, {10}, false, 10, 1},
        {"A end", 0, END, 25, 10, 0, 2, {9}, false, 0, 8},
        {"A first page", 0, C_HOME, 25, 10, 20, 3, {0}, true, 0, 1},
        {"A no rows: page moves refuse", 0, PGDN, 0, 10, 0, 0, {}, false, 0, 0},
        {"A normalise past the rows", 0, NORMALIZE, 25, 10, 30, 4, {}, false, 0, 0},
        {"A normalise on the last page", 0, NORMALIZE, 25, 10, 20, 8, {}, false, 20, 4},
        // Row move (B).
        {"B down at the last position scrolls", 1, DOWN, 25, 10, 0, 9, {}, true, 1, 9},
        {"B down on the last data row", 1, DOWN, 25, 10, 15, 9, {}, false, 15, 9, true},
        {"B down onto unselectable last position scrolls", 1, DOWN, 25, 10, 0, 8, {9}, true, 1, 9},
        {"B up at the top scrolls", 1, UP, 25, 10, 5, 0, {}, true, 4, 0},
        {"B up inside the page", 1, UP, 25, 10, 5, 4, {}, false, 5, 3},
        // Page move with wrap-around (C).
        {"C page up from the first page 25/10", 2, PGUP, 25, 10, 0, 0, {}, true, 20, 0},
        {"C page up from the first page 30/10", 2, PGUP, 30, 10, 0, 0, {}, true, 20, 0},
        {"C page down past the end", 2, PGDN, 25, 10, 20, 0, {}, true, 0, 0},
        {"C up at position 0", 2, UP, 25, 10, 0, 0, {}, false, 0, 9},
        {"C down from the last data row", 2, DOWN, 25, 10, 20, 4, {}, false, 20, 0},
        {"C down at the last position", 2, DOWN, 25, 10, 0, 9, {}, false, 0, 0},
        // Row move with wrap-around (D).
        {"D scroll down wraps", 3, S_DOWN, 3, 5, 2, 0, {}, true, 0, 0},
        {"D scroll up wraps", 3, S_UP, 3, 5, 0, 0, {}, true, 2, 0},
        {"D down at the last position scrolls", 3, DOWN, 30, 10, 0, 9, {}, true, 1, 9},
        {"D up at the top wraps the page", 3, UP, 30, 10, 0, 0, {}, true, 29, 0},
        {"D normalise", 3, NORMALIZE, 3, 5, 7, 9, {}, false, 2, 4},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        C_Rows rows(c.count, c.unsel);
        T_GridViewState s;
        s.pData = &rows;
        s.iPageBegin = c.pageBegin;
        s.iCursor = c.cursor;
        auto p = pStrategy(c.kind, &s);
        EXPECT_EQ(bRun(*p, c.op, c.V), c.result);
        // Must come after the result is checked and before the state is, since it may change the
        // state.
        if (c.bNormalizeAfter) p->vNormalize(c.V);
        EXPECT_EQ(s.iPageBegin, c.wantPageBegin);
        EXPECT_EQ(s.iCursor, c.wantCursor);
    }
}

// Here pData is never set. Every operation must refuse and leave page and cursor untouched, and
// pRowAt must answer null.
TEST(GridRowCursor, WithoutRowSourceNothingMoves) {
    for (int kind = 0; kind < 4; ++kind) {
        T_GridViewState s;
        s.iPageBegin = 3;
        s.iCursor = 2;
        auto p = pStrategy(kind, &s);
        for (Op op : {PGUP, PGDN, S_UP, S_DOWN, UP, DOWN, HOME, END, C_HOME, C_END, NORMALIZE})
            EXPECT_FALSE(bRun(*p, op, 10)) << kind << " " << op;
        EXPECT_EQ(p->pRowAt(0), nullptr);
        EXPECT_EQ(s.iPageBegin, 3);
        EXPECT_EQ(s.iCursor, 2);
    }
}

TEST(GridRowCursor, WrappingRowsRunPastTheLastRowBackToTheFirst) {
    C_Rows rows(3);
    T_GridViewState s;
    s.pData = &rows;
    E::C_CursorControlD d(&s);
    std::vector<intptr_t> shown;
    // Five positions over three rows count on modulo 3. The 1 is subtracted to turn a row object
    // back into its index.
    for (int p = 0; p < 5; ++p) shown.push_back(reinterpret_cast<intptr_t>(d.pRowAt(p)) - 1);
    EXPECT_EQ(shown, (std::vector<intptr_t>{0, 1, 2, 0, 1}));
    C_Rows none(0);
    // The same strategy sees the new source, as it reads it through the state on each call. With
    // no rows there is nothing to wrap around, so the answer is null and not a division by zero.
    s.pData = &none;
    EXPECT_EQ(d.pRowAt(0), nullptr);
}

enum ColOp { S_LEFT, S_RIGHT, C_LEFT, C_RIGHT };

struct ColCase {
    const char* pszName;
    bool cycle;
    ColOp op;
    // N is the number of columns, F the frozen ones, B the first scrolled column and K the
    // cursor's cell; H goes to each move as the number of cells. Cell 0 is the leader and the
    // frozen columns follow it, so with F = 1 the first scrolled column is in cell 2, and with H =
    // 4 the last cell is 3.
    int N, F, B, K, H;
    bool result;
    int wantB, wantK;
};

TEST(GridColumnCursor, Strategies) {
    // A wraps among the scrolled columns only: from column 4 of 5 with one frozen it goes on to 1,
    // not 0. B stops at both ends. A cursor move returns true only where it had to scroll, and the
    // cursor then keeps its cell while the columns pass under it.
    const ColCase cases[] = {
        {"A scroll left", true, S_LEFT, 5, 1, 3, 2, 4, true, 2, 2},
        {"A scroll left wraps to the end", true, S_LEFT, 5, 1, 1, 2, 4, true, 4, 2},
        {"A scroll left, no columns", true, S_LEFT, 0, 0, 0, 0, 0, false, 0, 0},
        {"A scroll right wraps to the frozen end", true, S_RIGHT, 5, 1, 4, 2, 4, true, 1, 2},
        {"A cursor left at the first scrolled column scrolls", true, C_LEFT, 5, 1, 2, 2, 4, true, 1, 2},
        {"A cursor left", true, C_LEFT, 5, 1, 2, 3, 4, false, 2, 2},
        {"A cursor right", true, C_RIGHT, 5, 1, 2, 2, 4, false, 2, 3},
        {"A cursor right at the last cell scrolls", true, C_RIGHT, 5, 1, 2, 3, 4, true, 3, 3},
        {"B scroll left stops at the frozen columns", false, S_LEFT, 5, 1, 1, 2, 4, false, 1, 2},
        {"B scroll left", false, S_LEFT, 5, 1, 3, 2, 4, true, 2, 2},
        {"B scroll right stops at the end", false, S_RIGHT, 5, 1, 4, 2, 4, true, 4, 2},
        {"B cursor left onto the frozen edge scrolls", false, C_LEFT, 5, 1, 3, 2, 4, true, 2, 2},
        {"B cursor left at the start", false, C_LEFT, 5, 1, 1, 2, 4, false, 1, 2},
        {"B cursor right scrolls", false, C_RIGHT, 5, 0, 1, 3, 4, true, 2, 3},
        // Leader, then columns 2, 3, 4: the last column is under the cursor.
        {"B cursor right past the last column", false, C_RIGHT, 5, 0, 2, 3, 4, false, 2, 3},
    };
    for (const ColCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        T_GridViewState s;
        // Default columns are enough, since only their number matters to the moves.
        s.vColumns.resize(static_cast<size_t>(c.N));
        s.iFrozenColumns = c.F;
        s.iColumnBegin = c.B;
        s.iColumnCursor = c.K;
        std::unique_ptr<E::I_ColumnCursorControl> p;
        if (c.cycle)
            p = std::make_unique<E::C_ColumnCursorControlA>(&s);
        else
            p = std::make_unique<E::C_ColumnCursorControlB>(&s);
        bool r = false;
        switch (c.op) {
        case S_LEFT: r = p->bScrollLeft(c.H); break;
        case S_RIGHT: r = p->bScrollRight(c.H); break;
        case C_LEFT: r = p->bCursorLeft(c.H); break;
        case C_RIGHT: r = p->bCursorRight(c.H); break;
        }
        EXPECT_EQ(r, c.result);
        EXPECT_EQ(s.iColumnBegin, c.wantB);
        EXPECT_EQ(s.iColumnCursor, c.wantK);
    }
}

TEST(GridColumnCursor, ColumnsListedForTheLayout) {
    struct Case {
        bool cycle;
        int N, F, B;
        std::vector<int> shown;
    };
    // The frozen columns come first, then those from B on. Strategy A goes around and lists every
    // column once; strategy B ends at the last column. With B at 5 of 5 nothing is left to scroll,
    // and not even the frozen column is listed.
    const Case cases[] = {
        {true, 5, 1, 4, {0, 4, 1, 2, 3}},  // wraps around past the end
        {true, 5, 1, 1, {0, 1, 2, 3, 4}},
        {true, 5, 0, 2, {2, 3, 4, 0, 1}},
        {false, 5, 1, 3, {0, 3, 4}},
        {false, 5, 0, 0, {0, 1, 2, 3, 4}},
        {false, 5, 1, 5, {}},
    };
    for (const Case& c : cases) {
        T_GridViewState s;
        s.vColumns.resize(static_cast<size_t>(c.N));
        s.iFrozenColumns = c.F;
        s.iColumnBegin = c.B;
        std::unique_ptr<E::I_ColumnCursorControl> p;
        if (c.cycle)
            p = std::make_unique<E::C_ColumnCursorControlA>(&s);
        else
            p = std::make_unique<E::C_ColumnCursorControlB>(&s);
        std::vector<int> shown;
        // pColumnAt points into s.vColumns, so the distance from its first element is the column
        // index. This holds only while the vector is not resized.
        for (int i = 0; i < p->iColumnCount(); ++i) shown.push_back(static_cast<int>(p->pColumnAt(i) - s.vColumns.data()));
        EXPECT_EQ(shown, c.shown) << c.cycle << " F=" << c.F << " B=" << c.B;
    }
}

}  // namespace
