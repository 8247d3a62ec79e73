// The grid engine's live part: the 64 ms refresh that repaints only dirty
// rows and changed cells, the three-phase update highlight, and the keys,
// mouse and wheel with the three notifications to the owner.
#include "foundation/KeyCode.h"
#include "gui/GridCursorControl.h"
#include "gui/GridViewEntity.h"
#include "gui/GuiRect.h"
#include "platform/Clock.h"

#include <atomic>
#include <cstdlib>

namespace N_GUI::N_Controls {

namespace {

// vRegisterInput reads this when it sets the timer, so a later change does not alter a timer that
// is already running.
std::atomic<int32_t> g_iSelectSeconds{0};

constexpr int32_t kRefreshPeriod = 64;
// Milliseconds per phase. The refresh tick does the checking, so a phase really ends on the first
// tick at or after this span.
constexpr uint32_t kPhaseSpan = 500;


// Fill pattern and frame line style of phases 1-3.
struct T_PhaseLook {
    int iPattern;
    int iLineStyle;
};
// Indexed by phase. A highlight begins at entry 3 and counts down to 1; entry 0 only fills the
// place of "no highlight", which vPaintHighlight leaves before the lookup.
constexpr T_PhaseLook kPhaseLook[4] = {{0, 0}, {11, 1}, {9, 2}, {1, 0}};

// Draws from 0,0 to the cell's size, so the drawing origin has to be at the cell's corner when
// this is called.
void vPaintHighlight(T_GridCell& cell, int32_t iPhase) {
    if (iPhase < 1 || iPhase > 3) return;
    const T_PhaseLook& l = kPhaseLook[iPhase];
    const bool bFrameOnly = cell.pState && cell.pState->bFlashFrameOnly;
    const int32_t w = cell.tRect.w, h = cell.tRect.h;
    vSetFillStyle(l.iPattern, bFrameOnly ? 0u : 8u, 0, 0);
    vDrawBar(0, 0, w - 1, h - 1);
    vSetColor(7);
    vSetLineStyle(l.iLineStyle, 0xFFFF, 1);
    vDrawRectangle(0, 0, w - 1, h - 1);
    // The line style outlasts this call, so it is put back to keep the phase's style out of lines
    // drawn later.
    vSetLineStyle(0, 0xFFFF, 1);
}

void vOnRefreshTimer(N_GUI::C_Control* p, N_GUI::T_GuiEvent*) { static_cast<C_GridViewEntity*>(p)->vRefresh(); }

void vOnSelectTimer(N_GUI::C_Control* p, N_GUI::T_GuiEvent*) {
    auto* g = static_cast<C_GridViewEntity*>(p);
    // The source is looked up on each tick, because the timer can run while the grid has none.
    if (g->m_tState.pData) g->m_tState.pData->vOnTimer();
}

// p is the pointer given at registration. It travels as void*, so vRegisterInput has to pass a
// C_GridViewEntity* and not a pointer to a base class.
void vOnButtonDown(void* p, N_GUI::T_GuiEvent* e) { static_cast<C_GridViewEntity*>(p)->vMoveToPoint(e->iX, e->iY); }
void vOnButtonUp(void*, N_GUI::T_GuiEvent*) {}
void vOnDouble(void* p, N_GUI::T_GuiEvent* e) { static_cast<C_GridViewEntity*>(p)->vOnDoubleClick(e->iX, e->iY); }
void vOnMove(void* p, N_GUI::T_GuiEvent* e) { static_cast<C_GridViewEntity*>(p)->vFollowMouse(e->iX, e->iY); }
void vOnWheelTurn(void* p, N_GUI::T_GuiEvent* e) { static_cast<C_GridViewEntity*>(p)->vOnWheel(e); }

}  // namespace

int32_t iGridSelectSeconds() { return g_iSelectSeconds.load(); }

// Zero and negative values both become 0, which vRegisterInput takes as no timer.
void vSetGridSelectSeconds(int32_t iSeconds) { g_iSelectSeconds.store(iSeconds > 0 ? iSeconds : 0); }

void C_GridViewEntity::vRegisterInput() {
    m_pfnPaintHighlight = vPaintHighlight;
    vSetTimer(vOnRefreshTimer, kRefreshPeriod);
    vSetEventHandler(0xFFDC, this, vOnButtonDown);
    vSetEventHandler(0xFFDD, this, vOnButtonUp);
    vSetDoubleClickHandler(this, vOnDouble);
    vSetMouseMoveHandler(this, vOnMove);
    vSetMouseHandler(this, vOnWheelTurn);
    // The setting is in seconds, the timer in milliseconds.
    if (bGridSelectSwitch() && iGridSelectSeconds() > 0) vSetTimer(vOnSelectTimer, iGridSelectSeconds() * 1000);
}

// ---- refresh

void C_GridViewEntity::vRefresh() {
    T_GridViewState& s = m_tState;
    const int32_t V = iVisibleRows();
    if (!s.pData || V == 0) return;
    // The strips' cells point into a column list that may have changed
    // since: they are not walked. A raised flag that no whole paint
    // followed (an owner that only read the column list through
    // pGetColumns) would stop every later tick, so the tick lays the grid
    // out and paints it whole, with the values of now.
    if (bNeedLayout) {
        vDraw();
        return;
    }
    const int32_t rpb = m_tCursor.iRowsPerBlock();
    for (int32_t p = 0; p < V; ++p) {
        const int32_t d = s.iPageBegin + p;
        // A page position is split into block and row within it: with 20 rows per block, p = 25 is
        // row 5 of block 1.
        T_GridRowStrip& strip = m_tCursor.vBlocks[static_cast<size_t>(p / rpb)].vRows[static_cast<size_t>(p % rpb)];
        void* pRow = s.pData->pGetRow(d);
        // Changes are checked before the dirty test, so a cell that has just changed already
        // carries its new phase when the row is repainted below.
        for (T_GridCell& cell : strip.vCells) vCheckChange(cell, pRow, d, strip);
        if (!s.pData->bIsRowDirty(d)) continue;
        // A hidden cursor leaves no selected row behind on a row repaint.
        const bool bSelected = s.bShowCursor && p == s.iCursor;
        // The background covers the whole strip, so it comes first and every cell is drawn again
        // on top of it.
        s.pData->vDrawRowBackground(&strip.tRowColours, d, &strip, bSelected);
        strip.bSelected = bSelected ? 1 : 0;
        for (T_GridCell& cell : strip.vCells) vDrawCell(cell, pRow, d, strip, false);
    }
}

// Runs the highlight of one cell. A change sets phase 3, and each elapsed span lowers it by one
// with a repaint; the repaint at 0 shows the cell plain again. With ticks exactly 64 ms apart, a
// change at 0 ms reaches phase 2 at 512, phase 1 at 1024 and phase 0 at 1536.
void C_GridViewEntity::vCheckChange(T_GridCell& cell, void* pRow, int32_t iIndex, const T_GridRowStrip& strip) {
    if (!pRow) return;
    // After a scroll the cell would otherwise go on highlighting a change that belonged to the row
    // it showed before.
    if (pRow != cell.pRow) cell.iPhase = 0;   // the cell shows another row now
    C_GridView::I_Item* pItem = cell.pColumn ? static_cast<C_GridView::I_Item*>(cell.pColumn->pItem) : nullptr;
    if (!pItem) return;
    const bool bChanged = pItem->bIsChanged(pRow, iIndex);
    if (!m_tState.bFlashOnUpdate) {
        if (bChanged) vDrawCell(cell, pRow, iIndex, strip, false);
        return;
    }
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    if (bChanged) {
        // vDrawCell drops the phase when the row object is new: set it after.
        cell.pRow = pRow;
        // A new change during a running highlight starts it again from phase 3.
        cell.iPhase = 3;
        cell.dwPhaseStart = dwNow;
        cell.dwPhaseDue = dwNow + kPhaseSpan;
        vDrawCell(cell, pRow, iIndex, strip, false);
    }
    if (cell.iPhase > 0 && N_GUI::bTimerDue(dwNow, cell.dwPhaseStart, cell.dwPhaseDue)) {
        --cell.iPhase;
        cell.dwPhaseStart = dwNow;
        cell.dwPhaseDue = dwNow + kPhaseSpan;
        vDrawCell(cell, pRow, iIndex, strip, false);
    }
}

void C_GridViewEntity::vNotifyRowsShown() {
    T_GridViewState& s = m_tState;
    if (!s.pData) return;
    const int32_t V = iVisibleRows();
    // Tells the source about each visible row first and then once that the page is complete.
    // Positions without a row object are passed over.
    for (int32_t p = 0; p < V; ++p)
        if (void* pRow = s.pData->pGetRow(s.iPageBegin + p)) s.pData->bOnRowShown(pRow);
    s.pData->vOnRowsShown();
}

// ---- notifications

int32_t C_GridViewEntity::iCursorValue() const {
    const T_GridViewState& s = m_tState;
    const int32_t d = s.iPageBegin + s.iCursor;
    // -1 stands for no source or a cursor past the rows: with 25 rows, the page at 20 and the
    // cursor at 7 there is no row 27.
    return s.pData && d < s.pData->iGetRowCount() ? d : -1;
}

// The value travels in iX: a row index or -1 for codes 1 and 2, the header position for code 0.
// The event lives on this stack frame, so a receiver must not keep its address.
void C_GridViewEntity::vNotifyValue(int32_t iCode, int32_t iValue) {
    N_GUI::T_GuiEvent ev;
    ev.iKind = N_GUI::GUI_EVENT_KEY;
    ev.iX = iValue;
    vNotify(iCode, &ev);
}

T_GridColumn* C_GridViewEntity::pHeaderColumn(int32_t c) {
    if (m_tCursor.vBlocks.empty() || c < 0) return nullptr;
    T_GridBlock& b = m_tCursor.vBlocks[0];
    std::vector<T_GridCell>* pCells = &b.tHeader.vCells;
    // With the header hidden, the cells of the first row tell which column stands at position c.
    if (!m_tState.bShowHeader && !b.vRows.empty()) pCells = &b.vRows[0].vCells;
    return c < static_cast<int32_t>(pCells->size()) ? (*pCells)[static_cast<size_t>(c)].pColumn : nullptr;
}

// ---- keys

void C_GridViewEntity::vMarkCursor(bool bSelected) {
    if (!m_tState.bShowCursor) return;
    // The row strategies may leave the cursor past the page or the rows, so it is brought into
    // range before it serves as a row position for drawing.
    m_pCursor->vNormalize(iVisibleRows());
    vDrawRow(m_tState.iCursor, bSelected, false);
}

void C_GridViewEntity::vOnKey(N_GUI::T_GuiEvent* pEvent) {
    if (!pEvent || pEvent->iKind != N_GUI::GUI_EVENT_KEY || pEvent->bHandled) return;
    T_GridViewState& s = m_tState;
    const int32_t V = iVisibleRows();
    const int32_t H = iHeaderCellCount();
    I_CursorControl& c = *m_pCursor;
    // Strategy moves that scroll whole pages: repaint, notify, rows shown.
    auto vPageMove = [&](bool bMoved) {
        // The move has already happened when this runs, so the old cursor row cannot be unmarked
        // singly; the whole paint replaces it. The notifications go out even if nothing moved.
        if (bMoved) vDraw();
        vNotifyValue(2, iCursorValue());
        vNotifyRowsShown();
    };
    // Strategy moves of the cursor: unmark, move, repaint or mark again.
    auto bCursorMove = [&](bool (I_CursorControl::*pfn)(int32_t)) {
        // Must come before the move, because it draws the row at the current iCursor. Afterwards
        // the old position is lost.
        vMarkCursor(false);
        const bool bMoved = (c.*pfn)(V);
        if (bMoved)
            vDraw();
        else
            vMarkCursor(true);
        vNotifyValue(2, iCursorValue());
        return bMoved;
    };
    switch (pEvent->iCode) {
    case 129: vPageMove(c.bPageUp(V)); break;
    case 130: vPageMove(c.bPageDown(V)); break;
    case KEY_SHIFT | KEY_UP: vPageMove(c.bScrollUp(V)); break;
    case KEY_SHIFT | KEY_DOWN: vPageMove(c.bScrollDown(V)); break;
    case KEY_UP: bCursorMove(&I_CursorControl::bCursorUp); break;
    case 136: bCursorMove(&I_CursorControl::bCursorDown); break;
    case 132: bCursorMove(&I_CursorControl::bPageFirstRow); break;
    case 131: bCursorMove(&I_CursorControl::bPageLastRow); break;
    case KEY_CTRL | KEY_HOME:
        bCursorMove(&I_CursorControl::bFirstPage);
        vNotifyRowsShown();
        break;
    case KEY_CTRL | KEY_END:
        bCursorMove(&I_CursorControl::bLastPage);
        vNotifyRowsShown();
        break;
    case 133:
    case 135: {
        const bool bLeft = pEvent->iCode == 133;
        const int32_t r = m_tCursor.iRowsPerBlock();
        vMarkCursor(false);
        // Jumps to the same row of the neighbouring block. With 10 rows per block and V = 30, a
        // cursor at 14 goes to 4 or 24; from 24 to the right, 34 is outside and the cursor stays.
        const int32_t iTo = bLeft ? s.iCursor - r : s.iCursor + r;
        const bool bChanged = r > 0 && (bLeft ? iTo >= 0 : iTo < V);
        if (bChanged) {
            s.iCursor = iTo;
            const int32_t d = s.iPageBegin + iTo;
            // Only rows of the source are asked whether they are selectable.
            if (s.pData && d >= 0 && d < s.pData->iGetRowCount() && !s.pData->bIsRowSelectable(d)) {
                // One more step in the direction of the jump leaves the unselectable row. That
                // step can scroll the page, which then needs a whole paint.
                if (bLeft ? c.bCursorUp(V) : c.bCursorDown(V)) vDraw();
            }
        }
        vMarkCursor(true);
        if (bChanged) vNotifyValue(2, iCursorValue());
        break;
    }
    case KEY_SHIFT | KEY_LEFT:
    case KEY_SHIFT | KEY_RIGHT: {
        const bool bMoved = pEvent->iCode == (KEY_SHIFT | KEY_LEFT) ? m_pColumnCursor->bScrollLeft(H) : m_pColumnCursor->bScrollRight(H);
        if (bMoved) {
            // The header and row cells hold pointers to their columns, so after a scroll they must
            // be laid out again before painting.
            bNeedLayout = 1;
            vDraw();
        }
        break;
    }
    case KEY_CTRL | KEY_LEFT:
    case KEY_CTRL | KEY_RIGHT: {
        const bool bMoved = pEvent->iCode == (KEY_CTRL | KEY_LEFT) ? m_pColumnCursor->bCursorLeft(H) : m_pColumnCursor->bCursorRight(H);
        if (bMoved) {
            bNeedLayout = 1;
            vDraw();
        } else {
            // Without a scroll only the marked header cell changes. The cursor is held to the last
            // header cell, and the rows need no repaint.
            if (s.iColumnCursor > H - 1) s.iColumnCursor = H - 1;
            vDrawHeaders();
        }
        break;
    }
    case 32: {
        T_GridColumn* p = s.iColumnCursor < H ? pHeaderColumn(s.iColumnCursor) : nullptr;
        if (!p) break;
        // Set only while the notification runs, so the owner can read the chosen column from
        // inside it. The position sent along is a header cell, which differs from the index in the
        // column list once columns are scrolled.
        m_pNotifiedColumn = p;
        vNotifyValue(0, s.iColumnCursor);
        m_pNotifiedColumn = nullptr;
        break;
    }
    default: break;
    }
}

// ---- mouse

void C_GridViewEntity::vMoveToPoint(int32_t x, int32_t y) {
    int32_t b = 0, r = 0;
    if (m_tCursor.bHitRow(x, y, b, r)) {
        vMarkCursor(false);
        // The hit test gives a block and a row within it: block 2, row 3 with 10 rows per block is
        // position 23.
        m_tState.iCursor = b * m_tCursor.iRowsPerBlock() + r;
        vMarkCursor(true);
        vNotifyValue(2, iCursorValue());
    } else if (m_tCursor.bHitHeader(x, y, b, r)) {
        m_tState.iColumnCursor = r;
        vDrawHeaders();
    }
}

void C_GridViewEntity::vOnDoubleClick(int32_t x, int32_t y) {
    int32_t b = 0, r = 0;
    if (m_tCursor.bHitRow(x, y, b, r)) {
        // Reports the cursor's row, not the row that was hit. The two agree because a button press
        // has moved the cursor through vMoveToPoint.
        vNotifyValue(1, iCursorValue());
    } else if (m_tCursor.bHitHeader(x, y, b, r)) {
        N_GUI::T_GuiEvent ev;
        ev.iCode = 32;
        vOnKey(&ev);   // the column choice of SPACE
    }
}

void C_GridViewEntity::vFollowMouse(int32_t x, int32_t y) {
    int32_t b = 0, r = 0;
    const bool bOnRow = m_tCursor.bHitRow(x, y, b, r);
    if (m_tState.bColumnCursorFollowsMouse && !bOnRow && m_tCursor.bHitHeader(x, y, b, r) &&
        r != m_tState.iColumnCursor) {
        m_tState.iColumnCursor = r;
        vDrawHeaders();
    }
    if (m_tState.bCursorFollowsMouse && m_tCursor.bHitRow(x, y, b, r)) {
        const int32_t p = b * m_tCursor.iRowsPerBlock() + r;
        // Mouse moves come in quick succession, so rows are redrawn only when the pointer reaches
        // another one. Unlike a click, this sends no cursor notification.
        if (p != m_tState.iCursor) {
            vMarkCursor(false);
            m_tState.iCursor = p;
            vMarkCursor(true);
        }
    }
}

// Turns the wheel into key events, so scrolling by wheel repaints and notifies exactly as the keys
// do. Codes other than the two wheel directions are ignored.
void C_GridViewEntity::vOnWheel(N_GUI::T_GuiEvent* pEvent) {
    if (!pEvent) return;
    const bool bAway = pEvent->iCode == 0xFFDA;
    if (!bAway && pEvent->iCode != 0xFFDB) return;
    N_GUI::T_GuiEvent ev;
    ev.iKind = N_GUI::GUI_EVENT_KEY;
    if (m_tState.bWheelScrollsRows) {
        for (int k = 0; k < 3; ++k) {
            ev.iCode = bAway ? (KEY_SHIFT | KEY_UP) : (KEY_SHIFT | KEY_DOWN);
            // The same event is sent three times, and vOnKey drops one that is marked as handled.
            ev.bHandled = 0;
            vOnKey(&ev);
        }
    } else {
        ev.iCode = bAway ? 129 : 130;
        vOnKey(&ev);
    }
}

}  // namespace N_GUI::N_Controls
