/*
 * Lays out a source's items as a grid inside a rectangle, draws one page of it and moves a cursor
 * through the items by key or mouse. Layout turns the source's sizes into columns, rows and gaps,
 * and drawing, hit testing and movement work from these numbers. The position is a pair:
 * m_iBeginIdx is the page's first item and m_iCursor a cell within the page, so their sum is the
 * current item. The moves keep page starts at multiples of the column count. After refilling the
 * source the owner calls vReset, and the next vDraw lays out anew.
 */
#include "lists/TableView.h"

#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/MessageBoxes.h"
#include "foundation/BugOut.h"

#include <cstdio>

namespace {


}  // namespace

// The view keeps the source's pointer and does not delete it, so the source must outlive the view.
// A null source gives an empty view.
C_TableView::C_TableView(int iLeft, int iTop, int iRight, int iBottom, C_DateBlocks* pSource) : m_pSource(pSource) {
    vSetRect(iLeft, iTop, iRight, iBottom);
    m_iX0 = this->iLeft() + m_iHMargin;
    m_iY0 = this->iTop() + m_iVMargin;
}

std::string C_TableView::sLimitMessage(int iLimit) {
    char sz[96];
    std::snprintf(sz, sizeof sz, "自選股已超過%d支上限,無法再加入", iLimit);
    return sz;
}

void C_TableView::vReset() {
    m_wFlags |= TV_DIRTY;
    m_iBeginIdx = 0;
    m_iCursor = 0;
    if (!(m_wFlags & TV_KEEP_MARGINS)) m_iHMargin = m_iVMargin = 10;
    // vLayout adds spare space to the gaps in place, so they go back to 10 here; otherwise the
    // next layout would start from the widened ones.
    if (!(m_wFlags & TV_KEEP_GAPS)) m_iColumnGap = m_iRowGap = 10;
}

// Movement counts items up to the limit, while vDraw goes by the source's full count. With 60
// items and a limit of 50 this gives 50.
int C_TableView::iCappedCount() {
    const int n = m_pSource ? m_pSource->iGetCount() : 0;
    return m_bLimit && n > m_iLimit ? m_iLimit : n;
}

// Layout widens the very gaps it starts from, so it must not run on every draw. One layout serves
// until the dirty flag is set again.
void C_TableView::vLayoutIfDirty() {
    if (!(m_wFlags & TV_DIRTY)) return;
    vLayout();
    m_wFlags = static_cast<uint16_t>(m_wFlags & ~TV_DIRTY);
}

void C_TableView::vLayout() {
    m_iX0 = iLeft() + m_iHMargin;
    m_iY0 = iTop() + m_iVMargin;
    const int N = m_pSource ? m_pSource->iGetCount() : 0;
    const int R = N - m_iBeginIdx;
    m_iColumns = m_iRows = 0;
    if (N == 0 || R == 0) return;
    int k = 0, x = m_iX0;
    for (;;) {
        // A first page with fewer items than would fit across takes one column per item. Later
        // pages skip this test, so a short last page keeps the full grid.
        if (m_iBeginIdx == 0 && k >= R) break;
        const int w = m_pSource->iGetColumnWidth(k);
        if (x + w > iRight() - m_iHMargin) break;
        x += w + m_iColumnGap;
        ++k;
    }
    if (k == 0) return;
    m_iColumns = k;
    // With three or more columns the leftover width goes between them. From x 0 to 340 with
    // margins 10, widths 50 and gaps 10, five columns fit; used is 300, spare is 330 - 300 = 30,
    // and the gap grows by 30 / 4 = 7 to 17. The last column then ends at 328, inside the limit of
    // 330.
    if (!(m_wFlags & TV_NO_SPREAD) && k > 2) {
        int used = 0;
        for (int c = 0; c < k; ++c) used += m_pSource->iGetColumnWidth(c) + m_iColumnGap;
        const int spare = (iRight() - m_iHMargin - iLeft()) - used;
        m_iColumnGap += spare / (k - 1);
    }
    int r = 0, y = m_iY0;
    for (;;) {
        if (m_iBeginIdx == 0 && r * k >= R) break;
        const int h = m_pSource->iGetRowHeight(r);
        if (y + h > iBottom() - m_iVMargin) {
            // A full page: the spare height goes into the row gap.
            const int H = iBottom() - m_iVMargin - iTop();
            if (r > 2) {
                int used = 0;
                for (int i = 0; i < r; ++i) used += m_pSource->iGetRowHeight(i) + m_iRowGap;
                m_iRowGap += (H - used) / (r - 1);
            } else if (r == 2) {
                // Two rows get a third of the spare height: with H 110, heights 40 and gaps 10 it
                // is 110 - 50 - 50 = 10, so the gap becomes 13. A single row leaves the gap as it
                // was.
                const int spare = H - (m_pSource->iGetRowHeight(1) + m_iRowGap) - (m_pSource->iGetRowHeight(0) + m_iRowGap);
                m_iRowGap += spare / 3;
            }
            break;
        }
        y += h + m_iRowGap;
        ++r;
    }
    m_iRows = r;
    // Clearing the columns too lets the other methods recognise an empty page by m_iColumns alone,
    // before they divide by it.
    if (r == 0) m_iColumns = 0;
}

// The cell counts from the start of the page, not of the list. In 4 columns cell 6 is row 1,
// column 2: two widths and one height, each with its gap, from the origin.
void C_TableView::iItemPos(int iCell, int& x, int& y) {
    const int row = m_iColumns > 0 ? iCell / m_iColumns : 0;
    const int col = m_iColumns > 0 ? iCell % m_iColumns : 0;
    x = m_iX0;
    y = m_iY0;
    for (int c = 0; c < col; ++c) x += m_pSource->iGetColumnWidth(c) + m_iColumnGap;
    for (int r = 0; r < row; ++r) y += m_pSource->iGetRowHeight(r) + m_iRowGap;
}

void C_TableView::vDrawItem(int iCell) {
    if (!m_pSource || m_iColumns <= 0) return;
    int x = 0, y = 0;
    iItemPos(iCell, x, y);
    const int i = m_iBeginIdx + iCell;
    // The source gets the row and column within the whole list, not within the page: item 14 in 4
    // columns is row 3, column 2, wherever the page begins.
    m_pSource->vDrawCursorItem(i, x, y, i / m_iColumns, i % m_iColumns);
}

void C_TableView::vDrawPlainItem(int iCell) {
    if (!m_pSource || m_iColumns <= 0) return;
    int x = 0, y = 0;
    iItemPos(iCell, x, y);
    const int i = m_iBeginIdx + iCell;
    m_pSource->vDrawNormalItem(i, x, y, i / m_iColumns, i % m_iColumns);
}

void C_TableView::vDrawCursor(int iCell) {
    if (!m_pSource || m_iColumns <= 0) return;
    int x = 0, y = 0;
    iItemPos(iCell, x, y);
    const int i = m_iBeginIdx + iCell;
    m_pSource->vDrawInactiveItem(i, x, y, i / m_iColumns, i % m_iColumns);
}

void C_TableView::vDraw() {
    vSetFillStyle(1, static_cast<uint32_t>(m_iBackColor));
    vDrawBar(iLeft(), iTop(), iRight(), iBottom());
    if (!m_pSource) return;
    vLayoutIfDirty();
    const int n = m_pSource->iGetCount();
    for (int r = 0; r < m_iRows; ++r)
        for (int c = 0; c < m_iColumns; ++c) {
            const int i = r * m_iColumns + c;
            // When the items run out the remaining cells stay background, but the grid lines are
            // still drawn.
            if (m_iBeginIdx + i >= n) goto lines;
            if (i == m_iCursor && bActive()) vDrawItem(i);
            else vDrawPlainItem(i);
        }
lines:
    if (!(m_wFlags & TV_GRID_LINES) || m_iColumns <= 0 || m_iRows <= 0) return;
    vSetColor(15);
    vSetLineStyle(0, 0xFFFF, 1);
    // The lines run through the middle of the gaps and step by the size of the first cell, so they
    // match cells of equal size. The tests for a positive step keep the loops finite.
    const int dx = m_pSource->iGetColumnWidth(0) + m_iColumnGap, dy = m_pSource->iGetRowHeight(0) + m_iRowGap;
    if (dx > 0)
        for (int x = m_iX0 + m_pSource->iGetColumnWidth(0) + m_iColumnGap / 2; x < iRight(); x += dx)
            vDrawLine(x, iTop(), x, iBottom());
    if (dy > 0)
        for (int y = m_iY0 + m_pSource->iGetRowHeight(0) + m_iRowGap / 2; y < iBottom(); y += dy)
            vDrawLine(iLeft(), y, iRight(), y);
}

void C_TableView::vSetActive(bool bOn) {
    // Just the cursor cell is repainted, and only if it is on the laid-out page and holds an item.
    // Before the first layout the page has no cells, so the flag alone changes.
    const bool bItem = m_pSource && m_iBeginIdx + m_iCursor < m_pSource->iGetCount() && bIsOnPage(m_iCursor);
    if (bOn) {
        m_wFlags |= TV_ACTIVE;
        if (bItem) vDrawItem(m_iCursor);
    } else {
        m_wFlags = static_cast<uint16_t>(m_wFlags & ~TV_ACTIVE);
        if (bItem) vDrawCursor(m_iCursor);
    }
}

bool C_TableView::bIsOnPage(int iCell) const { return iCell >= 0 && iCell < m_iRows * m_iColumns; }

// Repaints two cells instead of the page. The old cell must be drawn plain before m_iCursor
// changes, and the new one must be on the page.
void C_TableView::vMoveWithinPage(int iCell) {
    vDrawPlainItem(m_iCursor);
    m_iCursor = iCell;
    vDrawItem(m_iCursor);
}

void C_TableView::vGotoItem(int iItem) {
    if (!m_pSource || iItem < 0 || iItem >= m_pSource->iGetCount()) return;
    if (bIsOnPage(iItem - m_iBeginIdx)) {
        vMoveWithinPage(iItem - m_iBeginIdx);
        return;
    }
    if (m_iColumns <= 0) return;
    // An item off the page comes to the top row of a page starting at its own row: item 30 in 4
    // columns gives cursor 2 and page start 28.
    m_iCursor = iItem % m_iColumns;
    m_iBeginIdx = iItem - m_iCursor;
    vDraw();
}

// Sets the position without drawing; callers draw once they have finished adjusting it.
void C_TableView::vGotoLast() {
    const int P = iPage();
    if (m_iColumns <= 0 || P <= 0) return;
    const int N = iCappedCount();
    if (N <= 0) return;
    if (N < P) {
        m_iBeginIdx = 0;
        m_iCursor = N - 1;
    } else if (N % m_iColumns == 0) {
        m_iBeginIdx = N - P;
        m_iCursor = P - 1;
    } else {
        // The last row is partly filled. With 23 items in 4 columns and 3 rows the cursor is 2 * 4
        // + 3 - 1 = 10 and the page starts at 22 - 10 = 12, leaving its last cell empty.
        m_iCursor = (m_iRows - 1) * m_iColumns + N % m_iColumns - 1;
        m_iBeginIdx = N - 1 - m_iCursor;
    }
}

void C_TableView::vShowLimit() { vMessageBoxF(91, "%s", sLimitMessage(m_iLimit).c_str()); }

// The cursor keeps its cell while the page moves. Less than a page from the top the start becomes
// 0, and nothing is redrawn if it was 0 already.
void C_TableView::iPageUp() {
    const int P = iPage();
    if (!bActive() || P <= 0) return;
    const int before = m_iBeginIdx;
    if (m_iBeginIdx >= P) m_iBeginIdx -= P;
    else m_iBeginIdx = 0;
    if (m_iBeginIdx != before) vDraw();
}

void C_TableView::iPageDown() {
    const int P = iPage();
    if (!bActive() || P <= 0) return;
    const int N = iCappedCount();
    const int next = m_iBeginIdx + P;
    if (next < N) {
        // The cursor keeps its cell, so on a short last page the start steps back by rows until
        // that cell holds an item. With 23 items, 4 columns, 3 rows and cursor 11, start 12 would
        // point at item 23, so it becomes 8.
        m_iBeginIdx = next;
        iBugOut(0, "m_iBeginIdx{%d}", m_iBeginIdx);
        while (m_iBeginIdx > 0 && m_iBeginIdx + m_iCursor >= m_pSource->iGetCount()) m_iBeginIdx -= m_iColumns;
        if (m_bLimit && m_iBeginIdx + m_iCursor >= m_iLimit) vGotoLast();
        vDraw();
    } else if (m_bLimit) {
        vGotoLast();
        vDraw();
    }
}

void C_TableView::iKeyHome() {
    if (!bActive()) return;
    m_iBeginIdx = 0;
    m_iCursor = 0;
    vDraw();
}

void C_TableView::iKeyEnd() {
    if (!bActive()) return;
    vGotoLast();
    vDraw();
}

void C_TableView::iCursorRight() {
    const int P = iPage();
    if (!bActive() || P <= 0) return;
    const int N = iCappedCount();
    const int next = m_iBeginIdx + m_iCursor + 1;
    // This test comes before the wrap: with the count capped at the limit, both would match at the
    // last allowed item, and the message has to win.
    if (m_bLimit && next >= m_iLimit) {
        vShowLimit();
        vGotoLast();
        vDraw();
    } else if (next == N) {
        m_iBeginIdx = 0;
        m_iCursor = 0;
        vDraw();
    } else if (m_iCursor + 1 == P) {
        // Past the last cell the page scrolls by one row: in 4 columns and 3 rows, start 0 and
        // cursor 11 become 4 and 8, which is item 12.
        m_iBeginIdx += m_iColumns;
        m_iCursor = (m_iRows - 1) * m_iColumns;
        vDraw();
    } else {
        vMoveWithinPage(m_iCursor + 1);
    }
}

void C_TableView::iCursorLeft() {
    if (!bActive() || iPage() <= 0) return;
    if (m_iCursor == 0) {
        if (m_iBeginIdx == 0) {
            vGotoLast();
        } else {
            m_iBeginIdx -= m_iColumns;
            m_iCursor = m_iColumns - 1;
        }
        vDraw();
    } else {
        vMoveWithinPage(m_iCursor - 1);
    }
}

void C_TableView::iCursorUp() {
    const int P = iPage();
    if (!bActive() || P <= 0) return;
    if (m_iCursor < m_iColumns) {
        if (m_iBeginIdx < m_iColumns) {
            // Going up from the first row wraps to the bottom in the same column. vGotoLast picks
            // the page, then the cursor walks down from the top row while items exist: with 23
            // items in 4 by 3 cells, column 3 ends at item 19, since 23 is past the end.
            const int keep = m_iCursor;
            vGotoLast();
            m_iCursor = keep;
            while (m_iCursor + m_iColumns < P && m_iBeginIdx + m_iCursor + m_iColumns < m_pSource->iGetCount())
                m_iCursor += m_iColumns;
        } else {
            m_iBeginIdx -= m_iColumns;
        }
        vDraw();
    } else {
        vMoveWithinPage(m_iCursor - m_iColumns);
    }
}

void C_TableView::iCursorDown() {
    const int P = iPage();
    if (!bActive() || P <= 0) return;
    const int N = iCappedCount();
    // If no item lies directly below, the cursor wraps to the top of its column, even when a
    // shorter last row follows.
    if (m_iBeginIdx + m_iCursor + m_iColumns < N) {
        if (m_iCursor + m_iColumns < P) {
            vMoveWithinPage(m_iCursor + m_iColumns);
        } else {
            m_iBeginIdx += m_iColumns;
            vDraw();
        }
    } else {
        m_iBeginIdx = 0;
        m_iCursor %= m_iColumns;
        vDraw();
    }
}

void C_TableView::iOnKey(int iCode) {
    // An empty view ignores input, so the handlers need not deal with a missing source.
    if (!m_pSource || m_pSource->iGetCount() <= 0) return;
    switch (iCode) {
    case KEY_PGUP:
    case MOUSE_WHEEL_UP: iPageUp(); break;
    case KEY_PGDN:
    case MOUSE_WHEEL_DOWN: iPageDown(); break;
    case KEY_END: iKeyEnd(); break;
    case KEY_HOME: iKeyHome(); break;
    case KEY_LEFT: iCursorLeft(); break;
    case KEY_UP: iCursorUp(); break;
    case KEY_RIGHT: iCursorRight(); break;
    case KEY_DOWN: iCursorDown(); break;
    case MOUSE_LBUTTON_DOWN: {
        int x = 0, y = 0;
        if (bGetMousePos(x, y)) vClickAt(x, y);
        break;
    }
    default: break;
    }
}

void C_TableView::vClickAt(int x, int y) {
    m_bHit = false;
    if (!bActive() || !bContains(x, y) || !m_pSource || m_iColumns <= 0) return;
    const int cols = m_iColumns;
    const int L = m_iLimit;
    // The page cell of the last allowed item: with limit 50, 4 columns and page start 40 it is 9 /
    // 4 * 4 + 49 % 4 = 9, which is item 49.
    const int iLimitCell = m_bLimit ? ((L - m_iBeginIdx - 1) / cols) * cols + (L - 1) % cols : 0;
    int last = 0;
    const int n = m_pSource->iGetCount();
    for (int i = 0; i < iPage(); ++i) {
        if (m_bLimit && i > iLimitCell) break;
        last = i;
        if (m_iBeginIdx + i >= n) break;
        int cx = 0, cy = 0;
        iItemPos(i, cx, cy);
        // The far edges count as part of the cell; a click in a gap hits nothing and leaves m_bHit
        // false.
        if (x >= cx && x <= cx + m_pSource->iGetColumnWidth(i) && y >= cy && y <= cy + m_pSource->iGetRowHeight(i)) {
            m_bHit = true;
            vGotoItem(m_iBeginIdx + i);
            break;
        }
    }
    if (m_bLimit && m_iBeginIdx + last >= L) {
        m_bHit = false;
        vShowLimit();
        if (bActive()) {
            vGotoLast();
            vDraw();
        }
    }
}

// ---------------------------------------------------------------- sizer

C_TableViewSizer::C_TableViewSizer()
    : m_iAreaWidth(iGetScreenWidth()), m_iAreaHeight(iGetScreenHeight()), m_iMaxHeight(iGetScreenHeight()),
      m_iMaxWidth(iGetScreenWidth()) {}

// Tries one column, then two and so on, and takes the first count whose size is below both maxima,
// so the fewest columns win.
bool C_TableViewSizer::bGetRect(int& x1, int& y1, int& x2, int& y2) {
    if (!m_pSource) {
        x1 = y1 = x2 = y2 = 0;
        return false;
    }
    const int count = m_pSource->iGetCount();
    int w = 2 * m_iHMargin, h = 0;
    bool bStopped = false;
    for (int n = 1; n <= m_iMaxColumns; ++n) {
        w += m_pSource->iGetColumnWidth(n - 1);
        // Rounds up so that a partly filled row counts: 7 items in 3 columns need 3 rows.
        const int rows = (count + n - 1) / n;
        h = 0;
        for (int r = 0; r < rows; ++r) {
            int hr = 0;
            for (int i = r * n; i < (r + 1) * n && i < count; ++i)
                if (m_pSource->iGetRowHeight(i) > hr) hr = m_pSource->iGetRowHeight(i);
            h += hr;
        }
        h += m_iRowGap * (rows > 0 ? rows - 1 : 0) + 2 * m_iVMargin;
        if (w > m_iMaxWidth) {
            w -= m_pSource->iGetColumnWidth(n - 1) + m_iColumnGap;
            bStopped = true;
            break;
        }
        if (w < m_iMaxWidth && h < m_iMaxHeight) {
            bStopped = true;
            break;
        }
        w += m_iColumnGap;
        // Stops before ++n would overflow when no column maximum was set.
        if (n == INT_MAX) break;
    }
    if (!bStopped) {
        h += m_iRowGap;
        if (w > m_iMaxWidth) w -= m_pSource->iGetColumnWidth(0) + m_iColumnGap;
    }
    // Items beyond the maximum height are left to the view's paging.
    if (h > m_iMaxHeight) h = m_iMaxHeight;
    x1 = m_iAreaLeft + (m_iAreaWidth - w) / 2;
    x2 = x1 + w;
    y1 = m_iAreaTop + (m_iAreaHeight - h) / 2;
    y2 = y1 + h;
    return true;
}
