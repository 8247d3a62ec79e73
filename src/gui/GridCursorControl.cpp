/*
 * Moves the grid's cursor and page for row and column strategies that work on one shared engine
 * state. The row under the cursor is iPageBegin plus iCursor; the strategies differ in whether a
 * cursor at the edge of the page stops, scrolls the page or wraps. After most moves the cursor
 * steps off a row that may not be selected, and vNormalize later brings a position left past the
 * rows or the page back into range. The boolean result tells the caller whether to paint the page
 * again. Column strategies work likewise on iColumnBegin and iColumnCursor, with the frozen
 * columns kept in place.
 */
#include "gui/GridCursorControl.h"

#include <algorithm>

namespace N_GUI::N_Controls {

namespace {

// The C++ remainder keeps the sign of a, so a negative one is lifted by m: -1 with m = 5 gives 4.
// m must be above zero.
int32_t iPositiveMod(int32_t a, int32_t m) {
    int32_t r = a % m;
    return r < 0 ? r + m : r;
}

}  // namespace

using A = C_GridViewEntity::C_CursorControlA;
using B_ = C_GridViewEntity::C_CursorControlB;
using C_ = C_GridViewEntity::C_CursorControlC;
using D = C_GridViewEntity::C_CursorControlD;

// ---- shared rules

int32_t A::iCount() const { return m_pState->pData ? m_pState->pData->iGetRowCount() : 0; }

bool A::bCursorRowSelectable() const {
    const int32_t i = m_pState->iPageBegin + m_pState->iCursor;
    // A position past the rows is not asked about: row sources index their
    // own arrays with it.
    if (i < 0 || i >= iCount()) return true;
    return m_pState->pData->bIsRowSelectable(i);
}

void A::vStepOff(int32_t V) {
    if (bCursorRowSelectable()) return;
    // With V = 10 a cursor at 9 goes to 8, since 10 would be off the page; a cursor at 4 goes to
    // 5.
    if (m_pState->iCursor >= V - 1)
        --m_pState->iCursor;
    else
        ++m_pState->iCursor;
}

// ---- page move

bool A::bPageUp(int32_t V) {
    if (!m_pState->pData || iCount() == 0) return false;
    // A page nearer to the top than V lands on row 0: from 3 with V = 10 the result is 0, not -7.
    m_pState->iPageBegin = std::max(m_pState->iPageBegin - V, 0);
    vStepOff(V);
    return true;
}

bool A::bPageDown(int32_t V) {
    if (!m_pState->pData || iCount() == 0) return false;
    m_pState->iPageBegin += V;
    // A step past the end is taken back, so the last page may be short: 25 rows with V = 10 give
    // pages at 0, 10 and 20, and 20 stays.
    if (m_pState->iPageBegin >= iCount()) m_pState->iPageBegin -= V;
    if (!bCursorRowSelectable()) ++m_pState->iCursor;
    return true;
}

bool A::bScrollUp(int32_t) {
    if (!m_pState->pData || iCount() == 0) return false;
    m_pState->iPageBegin = std::max(m_pState->iPageBegin - 1, 0);
    if (!bCursorRowSelectable()) m_pState->iCursor = m_pState->iCursor == 0 ? 1 : m_pState->iCursor - 1;
    return true;
}

bool A::bScrollDown(int32_t V) {
    if (!m_pState->pData || iCount() == 0) return false;
    m_pState->iPageBegin = std::min(m_pState->iPageBegin + 1, iCount() - 1);
    vStepOff(V);
    return true;
}

// The page never moves here, so the result is false on every path; at the top the cursor rests on
// position 0, or on 1 if row 0 of the page may not be selected.
bool A::bCursorUp(int32_t) {
    if (!m_pState->pData) return false;
    int32_t& k = m_pState->iCursor;
    if (k - 1 < 0) {
        k = 0;
        if (!bCursorRowSelectable()) k = 1;
        return false;
    }
    --k;
    if (!bCursorRowSelectable()) k = k == 0 ? 1 : k - 1;
    return false;
}

bool A::bCursorDown(int32_t V) {
    if (!m_pState->pData) return false;
    int32_t& k = m_pState->iCursor;
    ++k;
    if (!bCursorRowSelectable()) ++k;
    // Undoes a step off the page. With V = 10 and row 9 unselectable, a cursor at 8 runs 9, 10,
    // back to 9 and then to 8, where it started.
    if (k >= V) {
        --k;
        if (!bCursorRowSelectable()) --k;
    }
    return false;
}

bool A::bPageFirstRow(int32_t) {
    if (!m_pState->pData) return false;
    m_pState->iCursor = 0;
    if (!bCursorRowSelectable()) m_pState->iCursor = 1;
    return false;
}

bool A::bPageLastRow(int32_t V) {
    if (!m_pState->pData) return false;
    // A page of one row has no other position to go to, so the cursor is left alone.
    if (V >= 2) {
        m_pState->iCursor = V - 1;
        if (!bCursorRowSelectable()) --m_pState->iCursor;
    }
    return false;
}

bool A::bFirstPage(int32_t) {
    if (!m_pState->pData || iCount() == 0) return false;
    m_pState->iPageBegin = 0;
    m_pState->iCursor = 0;
    if (!bCursorRowSelectable()) m_pState->iCursor = 1;
    return true;
}

bool A::bLastPage(int32_t V) {
    const int32_t n = iCount();
    if (!m_pState->pData || V == 0 || n <= 0) return false;
    // 25 rows with V = 10 leave r = 5: page at 20, cursor at 4. With 20 rows r is 0, and the last
    // full page begins at 10 with the cursor at 9.
    const int32_t r = n % V;
    if (r > 0) {
        m_pState->iPageBegin = V * (n / V);
        m_pState->iCursor = r - 1;
    } else {
        m_pState->iPageBegin = V * (n / V - 1);
        m_pState->iCursor = V - 1;
    }
    if (!bCursorRowSelectable()) --m_pState->iCursor;
    return true;
}

void A::vNormalize(int32_t V) {
    if (!m_pState->pData) return;
    const int32_t n = iCount();
    if (m_pState->iPageBegin >= n) {
        m_pState->iPageBegin = 0;
        m_pState->iCursor = 0;
    } else if (int64_t{m_pState->iPageBegin} + m_pState->iCursor >= n) {
        // With 25 rows, the page at 20 and the cursor at 7, the cursor becomes 4, the last row.
        // The sum above is taken in 64 bits so that it cannot overflow.
        m_pState->iCursor = n - m_pState->iPageBegin - 1;
    }
    // The cursor stays on its page: a page moved on to the cursor's row.
    if (V > 0 && m_pState->iCursor >= V) {
        // Page and cursor change by opposite amounts, so the row stays the same: 20 and 12 with V
        // = 10 become 23 and 9, both row 32.
        m_pState->iPageBegin += m_pState->iCursor - (V - 1);
        m_pState->iCursor = V - 1;
    }
}

void* A::pRowAt(int32_t p) { return m_pState->pData ? m_pState->pData->pGetRow(m_pState->iPageBegin + p) : nullptr; }

// ---- row move: the cursor scrolls the page at its ends

bool B_::bCursorUp(int32_t V) { return bRowMoveUp(V); }

// Shared by the row moves: at the top of the page (or onto an unselectable
// first row) the page scrolls by the strategy's own scroll-up.
bool A::bRowMoveUp(int32_t V) {
    if (!m_pState->pData) return false;
    int32_t& k = m_pState->iCursor;
    if (k - 1 < 0) {
        k = 0;
        // The call is virtual: under D the scroll wraps to the last row, while A's own version
        // stops at 0.
        return bScrollUp(V);
    }
    --k;
    if (bCursorRowSelectable()) return false;
    // The page's first row may not be selected and nothing is above it on the page, so the row
    // before it is scrolled in under the cursor.
    if (k == 0) return bScrollUp(V);
    --k;
    return false;
}

bool B_::bCursorDown(int32_t V) {
    if (!m_pState->pData) return false;
    int32_t& k = m_pState->iCursor;
    ++k;
    // Scrolls only while the source has a row below the page. Otherwise the cursor may end one
    // past the last row, and vNormalize takes it back.
    if (k >= V && m_pState->iPageBegin + k < iCount()) {
        --k;
        return C_CursorControlA::bScrollDown(V);
    }
    if (bCursorRowSelectable()) return false;
    // The unselectable row is the last visible one; scrolling brings the next row under a cursor
    // that keeps its position.
    if (k + 1 == V) return C_CursorControlA::bScrollDown(V);
    ++k;
    return false;
}

// ---- page move with wrap-around

bool C_::bPageUp(int32_t V) {
    const int32_t n = iCount();
    if (!m_pState->pData || n == 0 || V <= 0) return false;
    if (m_pState->iPageBegin - V < 0) {
        // Wraps to the start of the last page: 25 rows with V = 10 give 20. For 20 rows b equals
        // n, which is past the end, so the page begins at 10.
        int32_t b = n - n % V;
        m_pState->iPageBegin = b == n ? n - V : b;
    } else {
        m_pState->iPageBegin -= V;
    }
    vStepOff(V);
    return true;
}

bool C_::bPageDown(int32_t V) {
    if (!m_pState->pData || iCount() == 0) return false;
    m_pState->iPageBegin += V;
    if (m_pState->iPageBegin >= iCount()) m_pState->iPageBegin = 0;
    if (!bCursorRowSelectable()) ++m_pState->iCursor;
    return true;
}

bool C_::bCursorUp(int32_t V) {
    if (!m_pState->pData) return false;
    int32_t& k = m_pState->iCursor;
    // Wraps within the page. On a short last page V - 1 can lie past the rows, and vNormalize then
    // pulls the cursor to the last row.
    if (--k < 0) k = V - 1;
    if (!bCursorRowSelectable())
        if (--k < 0) k = V - 1;
    return false;
}

bool C_::bCursorDown(int32_t V) {
    if (!m_pState->pData) return false;
    int32_t& k = m_pState->iCursor;
    ++k;
    // The second test makes a short last page wrap after its last row instead of running through
    // the empty positions.
    if (k >= V || m_pState->iPageBegin + k >= iCount()) k = 0;
    if (!bCursorRowSelectable())
        if (++k >= V) k = 0;
    return false;
}

// ---- row move with wrap-around

bool D::bScrollUp(int32_t) {
    const int32_t n = iCount();
    if (!m_pState->pData || n == 0) return false;
    // The page may begin at the last row, since pRowAt continues with row 0 below it.
    if (--m_pState->iPageBegin < 0) m_pState->iPageBegin = n - 1;
    if (!bCursorRowSelectable()) m_pState->iCursor = m_pState->iCursor == 0 ? 1 : m_pState->iCursor - 1;
    return true;
}

bool D::bScrollDown(int32_t V) {
    const int32_t n = iCount();
    if (!m_pState->pData || n == 0) return false;
    if (++m_pState->iPageBegin >= n) m_pState->iPageBegin = 0;
    vStepOff(V);
    return true;
}

bool D::bCursorUp(int32_t V) { return bRowMoveUp(V); }

bool D::bCursorDown(int32_t V) {
    if (!m_pState->pData) return false;
    int32_t& k = m_pState->iCursor;
    ++k;
    // No test against the row count as in B: with wrap-around there is a row below the page as
    // long as the source has any.
    if (k >= V) {
        --k;
        return bScrollDown(V);
    }
    if (bCursorRowSelectable()) return false;
    if (k + 1 == V) return bScrollDown(V);
    ++k;
    return false;
}

// Unlike A's version this leaves iPageBegin + iCursor above the row count alone, because pRowAt
// wraps it. Only the two fields themselves are limited.
void D::vNormalize(int32_t V) {
    if (!m_pState->pData) return;
    const int32_t n = iCount();
    if (V > 0 && m_pState->iCursor >= V) m_pState->iCursor = V - 1;
    if (n > 0 && m_pState->iPageBegin >= n) m_pState->iPageBegin = n - 1;
}

void* D::pRowAt(int32_t p) {
    const int32_t n = iCount();
    if (!m_pState->pData || n == 0) return nullptr;
    // With 10 rows and the page at 8, position 5 shows row 3.
    return m_pState->pData->pGetRow(iPositiveMod(m_pState->iPageBegin + p, n));
}

// ---- columns

T_GridColumn* C_GridViewEntity::I_ColumnCursorControl::pColumn(int32_t i) const {
    if (i < 0 || i >= iN()) return nullptr;
    return &m_pState->vColumns[static_cast<size_t>(i)];
}

using CA = C_GridViewEntity::C_ColumnCursorControlA;
using CB = C_GridViewEntity::C_ColumnCursorControlB;

int32_t CA::iColumnCount() { return iN(); }

T_GridColumn* CA::pColumnAt(int32_t i) {
    if (i < F()) return pColumn(i);
    const int32_t iScrolled = iN() - F();
    if (iScrolled <= 0) return nullptr;
    // Position F shows column B, and the scrolled columns wrap among themselves without touching
    // the frozen ones. With 7 columns, F = 2 and B = 5, positions 2, 3 and 4 show columns 5, 6 and
    // 2.
    return pColumn(F() + iPositiveMod(B() + i - 2 * F(), iScrolled));
}

bool CA::bScrollLeft(int32_t) {
    if (F() < B()) {
        --B();
        return true;
    }
    if (iN() == 0) return false;
    B() = iN() - 1;
    return true;
}

bool CA::bScrollRight(int32_t) {
    if (iN() == 0) return false;
    if (++B() >= iN()) B() = F();
    return true;
}

bool CA::bCursorLeft(int32_t H) {
    // At F + 1 the cursor keeps its cell and the columns move under it instead.
    if (K() == F() + 1) return bScrollLeft(H);
    --K();
    return false;
}

bool CA::bCursorRight(int32_t H) {
    if (++K() < H) return false;
    --K();
    return bScrollRight(H);
}

// Frozen columns plus those from B to the end: 7 columns with F = 2 and B = 4 give 5.
int32_t CB::iColumnCount() { return B() < iN() ? iN() + F() - B() : 0; }

T_GridColumn* CB::pColumnAt(int32_t i) { return i < F() ? pColumn(i) : pColumn(B() + i - F()); }

bool CB::bScrollLeft(int32_t) {
    if (B() <= F()) return false;
    --B();
    return true;
}

bool CB::bScrollRight(int32_t) {
    if (++B() >= iN()) --B();
    return true;
}

bool CB::bCursorLeft(int32_t) {
    if (K() != F()) --K();
    if (K() == F()) {
        // Position F is not kept: the cursor returns to F + 1, and the columns scroll if any are
        // hidden to the left.
        ++K();
        if (F() < B()) {
            --B();
            return true;
        }
    }
    return false;
}

bool CB::bCursorRight(int32_t H) {
    if (++K() < H) return false;
    --K();
    ++B();
    if (iN() >= K() + B() - F()) return true;
    --B();
    return false;
}

}  // namespace N_GUI::N_Controls
