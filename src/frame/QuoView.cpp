/*
 * Lays out and draws a table of titles, rows and cells, and keeps its cursor, selected column and
 * change highlight. bAddColumn and bAddRow fill block arrays sized beforehand by vComputeMaxima
 * and mark the cells dirty; vBuildCells then makes one cell per row and column before drawing or
 * key handling. Cells point into the title and row arrays, so these must not be resized without a
 * rebuild of the cells. iOnKey moves the cursor or selection and then, whatever the key, checks
 * the rows for changes, so it has to be called regularly for highlights to run out.
 */
#include "frame/QuoView.h"

#include "display/DrawApi.h"
#include "platform/Clock.h"
#include "shell/SystemConfig.h"

#include <algorithm>

namespace N_Frame {

namespace {

// A changed cell starts with m_iFlash at 3 and loses one per period. The cells share one timer, so
// with frequent calls the count reaches 0 after two to three periods, about 4 to 6 seconds.
constexpr uint32_t kFlashPeriodMs = 1980;

void vQuoViewFill(int x1, int y1, int x2, int y2, int iColor) {
    vSetFillStyle(1, static_cast<uint32_t>(iColor));
    vDrawBar(x1, y1, x2, y2);
}

}  // namespace

C_QuoView::C_QuoView(int x1, int y1, int x2, int y2) {
    vSetRect(x1, y1, x2, y2);
    vReset();
}

C_QuoView::~C_QuoView() = default;

// Remakes the title and row arrays at their largest size, which drops the item and row pointers in
// them; callers that want to keep these must add them again.
void C_QuoView::vComputeMaxima() {
    const int w = iRight() - iLeft() + 1, h = iBottom() - iTop() + 1;
    // A column is reckoned at four half-width characters or more; 320 pixels at width 8 give 10
    // slots.
    m_iMaxColumns = m_iCharWidth > 0 ? w / (4 * m_iCharWidth) : 0;
    // The last row needs no gap after it, so one gap is added to the height: 200 pixels, title 21,
    // text 16 and gap 3 give (203 - 21) / 19 = 9 rows.
    m_iMaxRows = (m_iCharHeight + m_iRowGap) > 0 ? (h + m_iRowGap - m_iTitleHeight) / (m_iCharHeight + m_iRowGap) : 0;
    m_iMaxColumns = std::max(0, m_iMaxColumns);
    m_iMaxRows = std::max(0, m_iMaxRows);
    m_pTitles.assign(static_cast<size_t>(m_iMaxColumns), C_TitleBlock());
    m_pRows.assign(static_cast<size_t>(m_iMaxRows), C_QuoViewStock());
    for (auto& t : m_pTitles) {
        t.m_iCharWidth = m_iCharWidth;
        t.m_iCharHeight = m_iCharHeight;
        t.m_pfnTextOut = m_pfnTextOut;
    }
    for (auto& r : m_pRows) {
        r.m_iCharWidth = m_iCharWidth;
        r.m_iCharHeight = m_iCharHeight;
    }
}

void C_QuoView::vReset() {
    m_iColumnGap = 8;
    m_iRowGap = 3;
    // Set before vComputeMaxima, which subtracts the title height when it counts the rows.
    m_iTitleHeight = m_iCharHeight + 5;
    m_iColumns = m_iRows = m_iCells = 0;
    m_iCursor = m_iDrawnCursor = 0;
    m_bCursorDirty = true;
    m_bCursorOn = true;
    m_uFlashLast = N_Platform::dwGetTickCount();
    m_uFlashDue = m_uFlashLast + kFlashPeriodMs;
    m_bCaption = false;
    m_iSelColumn = m_iDrawnSelColumn = -1;
    m_pCells.clear();
    m_bCellsDirty = false;
    vComputeMaxima();
}

void C_QuoView::vSetFontSize(int iSize, int iHeight) {
    m_iCharWidth = iSize / 2;
    m_iCharHeight = iHeight;
    m_iTitleHeight = m_iRowGap + iHeight + 2;
    // The pointers are saved first because vComputeMaxima clears the blocks. Adding stops at the
    // first column or row that no longer fits, so a larger font can drop some from the end.
    const int iColumns = m_iColumns, iRows = m_iRows;
    std::vector<const T_TitleItem*> vItems;
    std::vector<I_Stock_Info*> vRows;
    for (int i = 0; i < iColumns; ++i) vItems.push_back(m_pTitles[static_cast<size_t>(i)].m_pItem);
    for (int i = 0; i < iRows; ++i) vRows.push_back(m_pRows[static_cast<size_t>(i)].m_pRow);
    vComputeMaxima();
    m_iColumns = m_iRows = 0;
    for (const T_TitleItem* p : vItems)
        if (!bAddColumn(p)) break;
    for (I_Stock_Info* p : vRows)
        if (!bAddRow(p)) break;
    m_bCellsDirty = true;
}

bool C_QuoView::bAddColumn(const T_TitleItem* pItem) {
    if (m_iColumns >= m_iMaxColumns || !pItem) return false;
    C_TitleBlock& t = m_pTitles[static_cast<size_t>(m_iColumns)];
    t.m_pItem = pItem;
    t.m_iCharWidth = m_iCharWidth;
    t.m_iCharHeight = m_iCharHeight;
    t.m_pfnTextOut = m_pfnTextOut;
    const int x = m_iColumns == 0 ? iLeft() : m_pTitles[static_cast<size_t>(m_iColumns) - 1].iRight() + m_iColumnGap + 1;
    const int r = t.iPlace(x, iTop());
    // The slot is already filled here but counts only after the increment below, so a column that
    // is too wide leaves the column count unchanged.
    if (r > iRight()) return false;
    ++m_iColumns;
    m_bCellsDirty = true;
    return true;
}

bool C_QuoView::bAddRow(I_Stock_Info* pRow) {
    if (m_iRows >= m_iMaxRows) return false;
    C_QuoViewStock& r = m_pRows[static_cast<size_t>(m_iRows)];
    // With top 0, title 21, text 16 and gap 3 the rows lie at 21 to 36, 40 to 55 and so on.
    const int y = m_iRows == 0 ? iTop() + m_iTitleHeight : m_pRows[static_cast<size_t>(m_iRows) - 1].iBottom() + m_iRowGap + 1;
    // The row must end above the bottom edge, which leaves a pixel for the cursor line under it.
    if (y + m_iCharHeight - 1 >= iBottom()) return false;
    r.vSetRect(iLeft(), y, iRight(), y + m_iCharHeight - 1);
    r.m_pRow = pRow;
    ++m_iRows;
    m_bCellsDirty = true;
    return true;
}

// Cells are stored row by row: with 5 columns, row 2 column 3 is cell 13. A rebuild makes fresh
// cells, so running highlights and marks are lost until set again.
void C_QuoView::vBuildCells() {
    if (!m_bCellsDirty) return;
    m_pCells.assign(static_cast<size_t>(m_iRows * m_iColumns), C_DisplayBlock());
    for (int i = 0; i < m_iRows; ++i)
        for (int j = 0; j < m_iColumns; ++j) {
            C_DisplayBlock& c = m_pCells[static_cast<size_t>(i * m_iColumns + j)];
            C_TitleBlock& t = m_pTitles[static_cast<size_t>(j)];
            C_QuoViewStock& r = m_pRows[static_cast<size_t>(i)];
            c.vSetRect(t.iLeft(), r.iTop(), t.iRight(), r.iBottom());
            c.m_pTitle = &t;
            c.m_pRow = &r;
            c.m_iCharWidth = m_iCharWidth;
            c.m_iCharHeight = m_iCharHeight;
            c.m_pfnTextOut = m_pfnTextOut;
        }
    m_iCells = m_iRows * m_iColumns;
    m_bCellsDirty = false;
}

C_DisplayBlock* C_QuoView::pCell(int iRow, int iColumn) {
    vBuildCells();
    if (iRow < 0 || iRow >= m_iRows || iColumn < 0 || iColumn >= m_iColumns) return nullptr;
    return &m_pCells[static_cast<size_t>(iRow * m_iColumns + iColumn)];
}

void C_QuoView::vCursorLine(int iRow, int iColor) {
    if (iRow < 0 || iRow >= m_iRows) return;
    const int y = m_pRows[static_cast<size_t>(iRow)].iBottom() + 1;
    vSetColor(iColor);
    vSetLineStyle(0, 0xFFFF, 1);
    vDrawLine(iLeft(), y, iRight(), y);
}

void C_QuoView::vMarkRow(int iRow, bool bOn) {
    if (m_iMarkId < 0) return;
    for (int j = 0; j < m_iColumns; ++j) {
        C_DisplayBlock* c = pCell(iRow, j);
        if (!c) continue;
        const bool bWas = c->m_bMark;
        c->m_bMark = bOn && c->m_pTitle->m_pItem && c->m_pTitle->m_pItem->iId == m_iMarkId;
        if (bWas != c->m_bMark || c->m_bMark) c->vDraw();
    }
}

void C_QuoView::vSetCursor(int iRow) {
    if (!m_bCursorOn || iRow < 0 || iRow >= m_iRows) return;
    m_bCursorDirty = true;
    m_iCursor = iRow;
    vCursorLine(iRow, 14);
    vMarkRow(iRow, true);
    m_iDrawnCursor = iRow;
}

// Works from m_iDrawnCursor, not m_iCursor, so callers may move the cursor first and still have
// the old line removed. A drawn row beyond the end of a shortened list is skipped.
void C_QuoView::vEraseCursor() {
    vBuildCells();
    m_bCursorDirty = false;
    if (!m_bCursorOn) return;
    if (m_iDrawnCursor < 0) m_iDrawnCursor = 0;
    if (m_iDrawnCursor < m_iRows) {
        vCursorLine(m_iDrawnCursor, 0);
        vMarkRow(m_iDrawnCursor, false);
    }
}

void C_QuoView::vRedrawCursor() {
    m_iCursor = std::max(0, m_iCursor);
    m_iDrawnCursor = std::max(0, m_iDrawnCursor);
    vEraseCursor();
    m_iCursor = std::min(m_iCursor, std::max(0, m_iRows - 1));
    vSetCursor(m_iCursor);
}

int C_QuoView::iColumnAt(int x, int y) const {
    for (int j = 0; j < m_iColumns; ++j)
        if (m_pTitles[static_cast<size_t>(j)].bContains(x, y)) return j;
    return -1;
}

// Picks the first row whose bottom lies below y: a click on the titles gives row 0, one in the gap
// under a row gives the next row, and one below the last row leaves the cursor where it was.
void C_QuoView::vClickRow(int y) {
    vEraseCursor();
    for (int i = 0; i < m_iRows; ++i)
        if (m_pRows[static_cast<size_t>(i)].iBottom() > y) {
            m_iCursor = i;
            break;
        }
    vSetCursor(m_iCursor);
}

I_Stock_Info* C_QuoView::pCursorRow() const {
    if (m_iCursor < 0 || m_iCursor >= m_iRows) return nullptr;
    return m_pRows[static_cast<size_t>(m_iCursor)].m_pRow;
}

void C_QuoView::vSelectColumn() {
    if (m_iDrawnSelColumn >= 0 && m_iDrawnSelColumn < m_iColumns) {
        m_pTitles[static_cast<size_t>(m_iDrawnSelColumn)].m_bSelected = false;
        m_pTitles[static_cast<size_t>(m_iDrawnSelColumn)].vDraw();
    }
    if (m_iSelColumn >= 0 && m_iSelColumn < m_iColumns) {
        m_pTitles[static_cast<size_t>(m_iSelColumn)].m_bSelected = true;
        m_pTitles[static_cast<size_t>(m_iSelColumn)].vDraw();
    }
    m_iDrawnSelColumn = m_iSelColumn;
}

void C_QuoView::vSetCaption(const std::string& s) {
    m_sCaption = s.substr(0, 7);
    m_bCaption = !m_sCaption.empty();
}

void C_QuoView::vDraw() {
    vBuildCells();
    if (m_pTitles.empty() || m_pRows.empty()) return;
    const int x1 = iLeft(), y1 = iTop(), x2 = iRight(), y2 = iBottom();
    for (int j = m_bCaption ? 1 : 0; j < m_iColumns; ++j) m_pTitles[static_cast<size_t>(j)].vDraw();
    vSelectColumn();
    if (m_iCells > 0) {
        if (m_bCursorOn) vRedrawCursor();
        for (auto& c : m_pCells) c.vDraw();
    }
    vQuoViewFill(x1, y1 + m_iCharHeight + 1, x2, y1 + m_iCharHeight + 2, 6);
    // Drawn after the titles because it covers the place of the first one. The text is centred in
    // six characters: 4 characters of width 8 start 8 pixels in.
    if (m_bCaption) {
        vQuoViewFill(x1, y1, x1 + 6 * m_iCharWidth, y1 + m_iCharHeight, 6);
        vText(x1 + (6 - static_cast<int>(m_sCaption.size())) * m_iCharWidth / 2, y1 + 1, m_sCaption, 15);
    }
    if (m_iRows == 0) {
        if (y1 + m_iTitleHeight - 1 <= y2) vQuoViewFill(x1, y1 + m_iTitleHeight - 1, x2, y2, 0);
    } else if (m_iRows < m_iMaxRows) {
        const int y = m_pRows[static_cast<size_t>(m_iRows) - 1].iBottom() + m_iRowGap + 1;
        if (y <= y2) vQuoViewFill(x1, y, x2, y2, 0);
    }
}

int C_QuoView::iOnKey(int iKey) {
    vBuildCells();
    switch (iKey) {
        case 134:
            if (m_iRows > 0) {
                m_iCursor = m_iCursor - 1 < 0 ? m_iRows - 1 : m_iCursor - 1;
                vRedrawCursor();
            }
            break;
        case 136:
            if (m_iRows > 0) {
                m_iCursor = m_iCursor + 1 >= m_iRows ? 0 : m_iCursor + 1;
                vRedrawCursor();
            }
            break;
        case 645:
        case 647:
            if (m_iColumns > 0) {
                // A fixed first column is left out of the selection: with 5 columns, key 647 goes
                // from 4 to 1 and key 645 from 1 to 4.
                const int iFirst = m_bFixedFirst && m_iColumns > 1 ? 1 : 0;
                int c = m_iSelColumn < iFirst ? iFirst : m_iSelColumn;
                if (iKey == 645)
                    c = c - 1 < iFirst ? m_iColumns - 1 : c - 1;
                else
                    c = c + 1 >= m_iColumns ? iFirst : c + 1;
                m_iSelColumn = c;
                vSelectColumn();
            }
            break;
        default: break;
    }
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    bool bElapsed = false;
    if (N_Platform::iTickDiff(dwNow, m_uFlashDue) >= 0) {
        m_uFlashLast = dwNow;
        m_uFlashDue = dwNow + kFlashPeriodMs;
        bElapsed = true;
    }
    for (int i = 0; i < m_iRows; ++i) {
        I_Stock_Info* pRow = m_pRows[static_cast<size_t>(i)].m_pRow;
        for (int j = 0; j < m_iColumns; ++j) {
            C_DisplayBlock& c = m_pCells[static_cast<size_t>(i * m_iColumns + j)];
            const T_TitleItem* pItem = c.m_pTitle ? c.m_pTitle->m_pItem : nullptr;
            if (pRow && pItem && pRow->bColumnChanged(pItem->iId)) {
                c.m_iFlash = g_tConfig.bBlink ? 3 : 0;  // CONFIG.DAT "BLINK"
                c.vDraw();
            } else if (bElapsed && c.m_iFlash > 0) {
                --c.m_iFlash;
                c.vDraw();
            }
        }
        // Reset after the whole row, since clearing the marks sooner would hide changes in the
        // columns further right.
        if (pRow) pRow->vResetChangeMarks();
    }
    return 1;
}

}  // namespace N_Frame
