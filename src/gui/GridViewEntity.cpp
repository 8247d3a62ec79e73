/*
 * Turns the view rectangle, the state and the column list into blocks, row strips and cells, and
 * draws them. Changes merely set bNeedLayout; the next vDraw lays out until the result is
 * accepted, then draws headers, rows and last the cursor row. Cells hold pointers to columns,
 * strips and the state, so a change to the column list has to be followed by a layout before
 * drawing. The cursor objects work on the same state and are replaced when their kind changes.
 * Positions combine a page start with a place on the page, and vAlignPage keeps the two
 * consistent.
 */
#include "gui/GridViewEntity.h"

#include "display/TextTarget.h"
#include "gui/GridCursorControl.h"
#include "gui/GuiRect.h"
#include "platform/Big5.h"

#include <algorithm>
#include <atomic>

namespace N_GUI::N_Controls {

namespace {

// One switch shared by all grids, atomic so that it can be read and set from different threads. It
// takes effect in vDrawHeaderCell together with the grid's own bSelectMode.
std::atomic<bool> g_bSelectSwitch{false};

// After this call drawing is relative to the cell, with 0,0 at its top left corner. A cell of at
// most one pixel in either direction gets an empty view port.
void vSetCellView(const T_GridRect& r) {
    if (r.w <= 1 || r.h <= 1)
        N_GUI::vSetEmptyViewPort();
    else
        ::vSetViewPort(r.x, r.y, r.iRight(), r.iBottom(), 1);
}

void vFillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t iColor, int32_t iKind) {
    vSetFillStyle(1, static_cast<uint32_t>(iColor), 0, iKind);
    vDrawBar(x1, y1, x2, y2);
}

// The parts of a header text between commas; runs of commas give no empty part.
std::vector<std::string> vSplitHeader(const std::string& s) {
    // A text without commas gives itself as the one part, and an empty text gives no parts.
    std::vector<std::string> v;
    size_t uStart = 0;
    for (;;) {
        const size_t uComma = N_Platform::uBig5Find(s, ',', uStart);
        const size_t uEnd = uComma == std::string::npos ? s.size() : uComma;
        if (uEnd > uStart) v.push_back(s.substr(uStart, uEnd - uStart));
        if (uComma == std::string::npos) break;
        uStart = uComma + 1;
    }
    return v;
}

// Two nested rectangles, the second one pixel further in, make a frame two pixels thick.
void vDrawFrame12(const T_GridRect& r) {
    vDrawRectangleColor(r.x, r.y, r.x + r.w, r.y + r.h, 12);
    vDrawRectangleColor(r.x + 1, r.y + 1, r.x + r.w - 1, r.y + r.h - 1, 12);
}

// Null for a column that is missing or whose DataBinding matched no item.
C_GridView::I_Item* pItemOf(const T_GridColumn* p) {
    return p ? static_cast<C_GridView::I_Item*>(p->pItem) : nullptr;
}

}  // namespace

bool bGridSelectSwitch() { return g_bSelectSwitch.load(); }
void vSetGridSelectSwitch(bool bOn) { g_bSelectSwitch.store(bOn); }

// Steps down through 32, 24, 20 and 16: 40 gives 32, 32 gives 24, 24 gives 20, and 20 gives 16.
// Sizes below 16 would come out as 16, so bLayout asks just for sizes above it.
int32_t iSmallerGridFont(int32_t iSize) {
    if (iSize > 32) return 32;
    if (iSize >= 25) return 24;
    if (iSize >= 21) return 20;
    return 16;
}

// ---- state

T_GridViewState::T_GridViewState() {
    // The pen chose the font of the screen's resolution; keep its size even
    // when no font of that size is loaded, so that layouts stay sane.
    I_TextTarget* t = tTextPen.m_pScreen;
    vSetFontSize(t ? iFontSizeForResolution(t->iWidth(), t->iHeight()) : 16);
}

// The size is stored whether or not the pen finds such a font. The column gap is a percentage of
// it and has to be recomputed with it: size 16 at ratio 50 gives 8 pixels.
void T_GridViewState::vSetFontSize(int32_t iSize) {
    tTextPen.pSelectFontSize(iSize);
    m_iFontSize = iSize;
    iColumnGap = iSize * iColumnGapRatio / 100;
    iRowGap = 1;
}

void T_GridViewState::vSetColumnGapRatio(int32_t iRatio) {
    // From a stored layout: a gap of more than ten characters is no layout,
    // and a larger ratio would overflow the gap's width.
    iColumnGapRatio = std::clamp(iRatio, 0, 1000);
    iColumnGap = m_iFontSize * iColumnGapRatio / 100;
}

// ---- layout object

bool T_GridCursor::bHitRow(int32_t x, int32_t y, int32_t& iBlock, int32_t& iRow) const {
    // The two outputs are written just on a hit. The row strip counts over its full width,
    // including gaps between cells.
    for (size_t b = 0; b < vBlocks.size(); ++b)
        for (size_t r = 0; r < vBlocks[b].vRows.size(); ++r)
            if (vBlocks[b].vRows[r].tRect.bContains(x, y)) {
                iBlock = static_cast<int32_t>(b);
                iRow = static_cast<int32_t>(r);
                return true;
            }
    return false;
}

// Unlike a row, a header is hit on its cells alone; the gaps between them and the space after the
// last one do not count.
bool T_GridCursor::bHitHeader(int32_t x, int32_t y, int32_t& iBlock, int32_t& iCell) const {
    for (size_t b = 0; b < vBlocks.size(); ++b) {
        const T_GridRowStrip& h = vBlocks[b].tHeader;
        if (!h.tRect.bContains(x, y)) continue;
        for (size_t c = 0; c < h.vCells.size(); ++c)
            if (h.vCells[c].tRect.bContains(x, y)) {
                iBlock = static_cast<int32_t>(b);
                iCell = static_cast<int32_t>(c);
                return true;
            }
    }
    return false;
}

// ---- engine

C_GridViewEntity::C_GridViewEntity() {
    // The layout object and the cursor objects keep addresses inside this entity, so it must stay
    // where it was built.
    m_tCursor.pState = &m_tState;
    m_tCursor.pEntity = this;
    m_pColumnCursor = std::make_unique<C_ColumnCursorControlA>(&m_tState);
    m_pCursor = std::make_unique<C_CursorControlA>(&m_tState);
    vRegisterInput();
}

C_GridViewEntity::~C_GridViewEntity() = default;

void C_GridViewEntity::vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) {
    C_Control::vSetRect(x, y, iWidth, iHeight);
    // The view is kept in the same coordinates as the control; blocks and cells are placed from it
    // at the next layout.
    m_tCursor.tView = T_GridRect{x, y, iWidth, iHeight};
    bNeedLayout = 1;
}

void C_GridViewEntity::vSetDataSource(C_GridView::I_Data* pData) {
    // Just the pointer is kept, so the source must live as long as the grid uses it. The layout
    // asked for here binds the columns to the new source's items before they are drawn.
    m_tState.pData = pData;
    bNeedLayout = 1;
}

std::vector<T_GridColumn>* C_GridViewEntity::pGetColumns() {
    // The caller may change the list through the pointer.
    bNeedLayout = 1;
    return &m_tState.vColumns;
}

void C_GridViewEntity::vSetLeaderColumn(const T_GridColumn& column) {
    m_tLeaderColumn = column;
    m_tState.bUseLeaderColumn = 1;
    bNeedLayout = 1;
}

void C_GridViewEntity::vSetCursorControl(int32_t iKind) {
    switch (iKind) {
    case 0: m_pCursor = std::make_unique<C_CursorControlA>(&m_tState); break;
    case 1: m_pCursor = std::make_unique<C_CursorControlB>(&m_tState); break;
    case 2: m_pCursor = std::make_unique<C_CursorControlC>(&m_tState); break;
    case 3: m_pCursor = std::make_unique<C_CursorControlD>(&m_tState); break;
    // An unknown kind leaves both the object and the stored number as they were.
    default: return;
    }
    m_tState.iCursorControl = iKind;
}

void C_GridViewEntity::vSetColumnCursorCycle(bool bCycle) {
    if (bCycle)
        m_pColumnCursor = std::make_unique<C_ColumnCursorControlA>(&m_tState);
    else
        m_pColumnCursor = std::make_unique<C_ColumnCursorControlB>(&m_tState);
    m_tState.bColumnCursorCycle = bCycle ? 1 : 0;
    bNeedLayout = 1;
}

// Moves the page so that it holds the cursor's row, then splits the data index again into page
// start and cursor. With 10 visible rows, start 0 and cursor 25 become 20 and 5. The cursor may be
// negative: start 20 and cursor -5 become 10 and 5. With bAlign a page that already holds the row
// is also moved to a multiple of V: start 5 and cursor 7 become 10 and 2.
void C_GridViewEntity::vAlignPage(bool bAlign) {
    T_GridViewState& s = m_tState;
    const int32_t V = iVisibleRows();
    // V = 0 must leave here, because the division and the loops below need a positive step.
    if (!s.pData || V == 0) return;
    // Summed wide: a page start and cursor set by an attribute may be any
    // numbers; a row before the first is the first.
    const int64_t c = std::max<int64_t>(int64_t{s.iPageBegin} + s.iCursor, 0);
    // A row past the end leaves the page and cursor untouched.
    if (c >= s.pData->iGetRowCount()) return;
    int64_t b = std::max(s.iPageBegin, 0);
    if (c >= b && c < b + V) {
        if (bAlign) b = V * (c / V);
    } else if (c >= b + V) {
        while (c >= b + V) b += V;
    } else {
        while (b > c) b = std::max<int64_t>(b - V, 0);
    }
    // Fits 32 bits, since b is at most c and c is below the row count.
    s.iPageBegin = static_cast<int32_t>(b);
    s.iCursor = static_cast<int32_t>(c - b);
}

int C_GridViewEntity::iHitTest(int32_t x, int32_t y) const {
    int32_t a = 0, b = 0;
    if (m_tCursor.bHitRow(x, y, a, b)) return 0;
    if (m_tCursor.bHitHeader(x, y, a, b)) return 1;
    return -1;
}

// The first block speaks for all of them, because bPlaceColumn adds a column to every strip or to
// none.
int32_t C_GridViewEntity::iHeaderCellCount() const {
    if (m_tCursor.vBlocks.empty()) return 0;
    const T_GridBlock& b = m_tCursor.vBlocks[0];
    // Without a header the first row holds the same column positions.
    if (m_tState.bShowHeader || b.vRows.empty()) return static_cast<int32_t>(b.tHeader.vCells.size());
    return static_cast<int32_t>(b.vRows[0].vCells.size());
}

// Needs a data source; bLayout checks for one first. A name the source lacks leaves pItem null,
// and bPlaceColumn then refuses the column.
void C_GridViewEntity::vBindColumns() {
    C_GridView::I_Data* pData = m_tState.pData;
    if (m_tState.bUseLeaderColumn) m_tLeaderColumn.pItem = pData->pFindItem(m_tLeaderColumn.DataBinding);
    for (T_GridColumn& c : m_tState.vColumns) c.pItem = pData->pFindItem(c.DataBinding);
}

// Used for both placing and drawing, so the lines fill exactly the space left for them.
int32_t C_GridViewEntity::iSeparatorShown() const {
    return std::clamp(m_tState.iSeparatorWidth, 0, std::max(m_tCursor.tView.w, 0));
}

void C_GridViewEntity::vMakeBlocks() {
    T_GridViewState& s = m_tState;
    const T_GridRect& v = m_tCursor.tView;
    // The saved block count and splitter width as far as the view holds
    // them (a settings file may give any number): a splitter no wider than
    // the view, a block at least a pixel wide. The settings keep theirs.
    const int32_t iSeparator = iSeparatorShown();
    // The upper limit is the largest n for which n one-pixel blocks and n - 1 splitters fit. A
    // view 100 wide with a splitter of 4 allows 104 / 5 = 20 blocks, which need 20 + 76 = 96
    // pixels.
    const int32_t n = std::clamp(s.iBlockCount, 0, std::max((std::max(v.w, 0) + iSeparator) / (1 + iSeparator), 1));
    if (static_cast<int32_t>(m_tCursor.vBlocks.size()) != n) {
        m_tCursor.vBlocks.clear();
        m_tCursor.vBlocks.resize(static_cast<size_t>(n));
    }
    if (n == 0) return;
    const int32_t fs = s.iFontSize();
    // Shares what the splitters leave over: 642 pixels with 2 blocks and a splitter of 2 give 320
    // each, the second starting at 322. Pixels left by the division stay free on the right.
    const int32_t iBlockWidth =
        static_cast<int32_t>(std::max<int64_t>((int64_t{v.w} - int64_t{n - 1} * iSeparator) / n, 0));
    const int32_t iRowHeight = fs + s.iRowGap;
    for (int32_t k = 0; k < n; ++k) {
        T_GridBlock& b = m_tCursor.vBlocks[static_cast<size_t>(k)];
        b.iIndex = k;
        b.pState = &s;
        b.tRect = T_GridRect{v.x + k * (iBlockWidth + iSeparator), v.y, iBlockWidth, v.h};
        // Replacing the header and rows drops the old cells, whose column pointers may no longer
        // hold.
        b.tHeader = T_GridRowStrip{};
        b.tHeader.pState = &s;
        int32_t y = b.tRect.y;
        if (s.bShowHeader) {
            b.tHeader.tRect = T_GridRect{b.tRect.x, b.tRect.y, iBlockWidth, fs * s.iHeaderRows};
            y = b.tRect.y + b.tHeader.tRect.h + iSeparator;
        }
        b.vRows.clear();
        // Makes one row even when none fits, then adds rows while a whole one fits. In a view 100
        // high with font 16, a one-row header and a splitter of 2, rows of 17 start at 18, 35, 52
        // and 69; one at 86 would end at 102. The height test stops the loop when a row would not
        // advance y.
        do {
            T_GridRowStrip r;
            r.tRect = T_GridRect{b.tRect.x, y, iBlockWidth, iRowHeight};
            r.pState = &s;
            b.vRows.push_back(std::move(r));
            y += iRowHeight;
        } while (iRowHeight > 0 && y + iRowHeight - 1 <= b.tRect.iBottom());
    }
}

bool C_GridViewEntity::bPlaceColumn(T_GridColumn& column) {
    if (!column.pItem) return false;
    const T_GridViewState& s = m_tState;
    const int32_t fs = s.iFontSize();
    // A stored width of any number: none below 0, and one past every strip
    // does not fit (computed wide, so that it cannot wrap).
    const int64_t llWidth = std::max<int64_t>(int64_t{column.WidthByAsciiNumber} * (fs / 2), 0);
    // Places are collected first and written after all strips have accepted the column. A refusal
    // halfway thus leaves no strip with an extra cell, and cell i means the same column in all
    // strips.
    std::vector<std::pair<T_GridRowStrip*, T_GridRect>> vPlaces;
    for (T_GridBlock& b : m_tCursor.vBlocks) {
        std::vector<T_GridRowStrip*> vStrips;
        if (s.bShowHeader) vStrips.push_back(&b.tHeader);
        for (T_GridRowStrip& r : b.vRows) vStrips.push_back(&r);
        for (T_GridRowStrip* pStrip : vStrips) {
            const bool bHeader = pStrip == &b.tHeader;
            T_GridRect rc;
            // The first cell starts at the strip's left edge, a later one after the previous cell
            // and the gap. With font 16, 6 characters take 48 pixels, so with a gap of 8 the next
            // cell starts at 56.
            rc.x = pStrip->vCells.empty() ? pStrip->tRect.x : pStrip->vCells.back().tRect.iRight() + 1 + s.iColumnGap;
            rc.y = pStrip->tRect.y;
            rc.h = bHeader ? fs * s.iHeaderRows : fs;
            if (int64_t{rc.x} + llWidth - 1 > pStrip->tRect.iRight() || rc.iBottom() > pStrip->tRect.iBottom()) return false;
            rc.w = static_cast<int32_t>(llWidth);
            vPlaces.emplace_back(pStrip, rc);
        }
    }
    for (auto& [pStrip, rc] : vPlaces) {
        T_GridCell cell;
        cell.tRect = rc;
        cell.pColumn = &column;
        cell.pState = &m_tState;
        // Points into the strip, so the row lists must not grow once cells are placed; vMakeBlocks
        // has finished them by then.
        cell.pRowColours = &pStrip->tRowColours;
        pStrip->vCells.push_back(cell);
    }
    return true;
}

// Returns false when the font was made smaller and the whole layout has to be run again.
bool C_GridViewEntity::bLayout() {
    T_GridViewState& s = m_tState;
    // Returns true so that the loop in vDraw ends, but leaves bNeedLayout set: the layout happens
    // at the first draw that has a source.
    if (!s.pData) return true;
    vBindColumns();
    vMakeBlocks();
    int32_t iPlaced = 0;
    bool bGoOn = true;
    if (s.bUseLeaderColumn) {
        bGoOn = bPlaceColumn(m_tLeaderColumn);
        iPlaced += bGoOn ? 1 : 0;
    }
    const int32_t n = m_pColumnCursor->iColumnCount();
    // Stops at the first column that does not fit or has no item; later, narrower ones are not
    // tried, so the order shown has no holes.
    for (int32_t i = 0; bGoOn && i < n; ++i) {
        T_GridColumn* p = m_pColumnCursor->pColumnAt(i);
        bGoOn = p && bPlaceColumn(*p);
        iPlaced += bGoOn ? 1 : 0;
    }
    // The leader counts as a placed column. With 5 wanted and 3 placed at size 24, the next pass
    // uses 20 and then 16, where the result is accepted however few columns fit.
    if (iPlaced < s.iMinColumns && s.iFontSize() > 16) {
        s.vSetFontSize(iSmallerGridFont(s.iFontSize()));
        return false;
    }
    vAlignPage(true);
    bNeedLayout = 0;
    return true;
}

void C_GridViewEntity::vDraw() {
    // Every shrink picks a smaller font and 16 never shrinks: this ends.
    while (bNeedLayout && !bLayout()) {
    }
    T_GridViewState& s = m_tState;
    vFillRect(m_iX, m_iY, iRight(), iBottom(), 0, 0);

    const int32_t H = iHeaderCellCount();
    // Without header cells this gives -1, which matches no cell when the headers are drawn.
    if (s.iColumnCursor >= H) s.iColumnCursor = H - 1;

    vDrawHeaders();

    if (!s.pData) return;
    const int32_t V = iVisibleRows();
    m_pCursor->vNormalize(V);
    for (int32_t p = 0; p < V; ++p) vDrawRow(p, false, true);
    // The cursor row is drawn a second time, as selected, over its plain version, so it has to
    // come after the loop.
    if (s.bShowCursor) {
        m_pCursor->vNormalize(V);
        vDrawRow(s.iCursor, true, true);
    }
}

void C_GridViewEntity::vDrawHeaders() {
    T_GridViewState& s = m_tState;
    const int32_t iSeparator = iSeparatorShown();
    const int32_t iBlocks = static_cast<int32_t>(m_tCursor.vBlocks.size());
    for (int32_t k = 0; k < iBlocks; ++k) {
        T_GridBlock& b = m_tCursor.vBlocks[static_cast<size_t>(k)];
        if (s.bShowHeader) {
            for (size_t i = 0; i < b.tHeader.vCells.size(); ++i) {
                // The cell keeps its place in later blocks, so their columns still line up with
                // the rows below.
                if (k > 0 && i == 0 && s.bUseLeaderColumn) continue;  // the leader's title only once
                vDrawHeaderCell(b.tHeader.vCells[i], static_cast<int32_t>(i));
            }
            vSetColor(6);
            vSetLineStyle(0, 0xFFFF, 1);
            const T_GridRect& h = b.tHeader.tRect;
            for (int32_t d = 1; d <= iSeparator; ++d) vDrawLine(h.x, h.iBottom() + d, h.iRight(), h.iBottom() + d);
        }
        // The last block has no splitter on its right, matching the n - 1 splitters counted in
        // vMakeBlocks.
        if (k + 1 < iBlocks) {
            vSetColor(6);
            vSetLineStyle(0, 0xFFFF, 1);
            for (int32_t d = 1; d <= iSeparator; ++d)
                vDrawLine(b.tRect.iRight() + d, b.tRect.y, b.tRect.iRight() + d, b.tRect.iBottom());
        }
    }
}

void C_GridViewEntity::vDrawRow(int32_t p, bool bSelected, bool bConsumeChanges) {
    T_GridViewState& s = m_tState;
    if (!s.pData) return;
    const int32_t rpb = m_tCursor.iRowsPerBlock();
    if (rpb == 0 || p < 0 || p / rpb >= static_cast<int32_t>(m_tCursor.vBlocks.size())) return;
    // Positions run down one block and go on in the next: with 20 rows a block, position 45 is row
    // 5 of block 2, counting from 0.
    T_GridRowStrip& strip = m_tCursor.vBlocks[static_cast<size_t>(p / rpb)].vRows[static_cast<size_t>(p % rpb)];
    void* pRow = m_pCursor->pRowAt(p);
    const int32_t iIndex = s.iPageBegin + p;
    // Positions past the rows are not asked about: sources index their own
    // arrays with the data index.
    const bool bInRange = iIndex >= 0 && iIndex < s.pData->iGetRowCount();
    // Such a row is painted by the source alone; neither the background call nor the cells follow.
    if (bInRange && !s.pData->bIsRowSelectable(iIndex)) {
        s.pData->vDrawUnselectableRow(iIndex, &strip);
        return;
    }
    // Must come before the cells, which read the colours it puts into the strip. It also runs for
    // positions past the last row, so an override can get an index at or above the row count.
    s.pData->vDrawRowBackground(&strip.tRowColours, iIndex, &strip, bSelected);
    strip.bSelected = bSelected ? 1 : 0;
    for (T_GridCell& cell : strip.vCells) vDrawCell(cell, pRow, iIndex, strip, bConsumeChanges);
}

void C_GridViewEntity::vDrawCell(T_GridCell& cell, void* pRow, int32_t iIndex, const T_GridRowStrip& strip,
                                 bool bConsumeChanges) {
    // A cell that now shows another row drops its phase, so that a highlight does not carry over
    // to different data after scrolling.
    if (pRow != cell.pRow) {
        cell.pRow = pRow;
        cell.iPhase = 0;
    }
    // Saved here and restored at the end, because the cell changes the view port for its own
    // drawing.
    vGetViewSettings(&cell.tSavedView);
    cell.bViewSaved = 1;
    vSetCellView(cell.tRect);
    C_GridView::I_Item* pItem = pItemOf(cell.pColumn);
    T_RowColours* pColours = cell.pRowColours ? cell.pRowColours : const_cast<T_RowColours*>(&strip.tRowColours);
    if (pRow && pItem) {
        if (bConsumeChanges) pItem->bIsChanged(pRow, iIndex);
        bool bFlashing = false;
        if (cell.iPhase != 0 && m_tState.bFlashOnUpdate) {
            if (m_pfnPaintHighlight) m_pfnPaintHighlight(cell, cell.iPhase);
            bFlashing = true;
        }
        pItem->vDrawCell(pRow, &cell, strip.bSelected != 0, &m_tState, pColours, cell.pColumn->HorizontalStyle,
                         bFlashing);
    } else if (pColours->iKind != GRID_NO_COLOR) {
        // With no row or no bound item, the cell shows just the row's background.
        vFillRect(0, 0, cell.tRect.w - 1, cell.tRect.h - 1, pColours->iColor, pColours->iKind);
    }
    N_GUI::vRestoreViewSettings(cell.tSavedView);
    cell.bViewSaved = 0;
}

void C_GridViewEntity::vDrawHeaderCell(T_GridCell& cell, int32_t i) {
    T_GridViewState& s = m_tState;
    const T_GridColumn& col = *cell.pColumn;
    vGetViewSettings(&cell.tSavedView);
    cell.bViewSaved = 1;
    vSetCellView(cell.tRect);
    // The leader is cell 0 and is not highlighted, even when the column cursor stands at 0.
    const bool bLeaderCell = i == 0 && s.bUseLeaderColumn;
    if (s.bShowColumnCursor && i == s.iColumnCursor && !bLeaderCell)
        vFillRect(0, 0, cell.tRect.w - 1, cell.tRect.h - 1, col.iHeaderCursorColor, 0);
    else
        vFillRect(0, 0, cell.tRect.w - 1, cell.tRect.h - 1, col.ColorBack1, col.ColorBack2);

    const int32_t fs = s.iFontSize();
    const int32_t iTextWidth = static_cast<int32_t>(col.HeaderText.size()) * (fs / 2);
    const int32_t x = iTextWidth < cell.tRect.w ? (cell.tRect.w - iTextWidth) / 2 : 0;
    s.tTextPen.m_dwColor = static_cast<uint32_t>(col.ColorFront1);
    s.tTextPen.m_iColorKind = col.ColorFront2;
    if (s.iHeaderRows < 2) {
        s.tTextPen.vTextOut(x, 0, col.HeaderText);
    } else {
        const std::vector<std::string> vParts = vSplitHeader(col.HeaderText);
        // Parts are written from the bottom up, so short headers sit next to the rows. With 3
        // header rows, font 16 and two parts, the last goes to y = 32 and the first to 16, leaving
        // the top row blank.
        int32_t y = fs * (s.iHeaderRows - 1);
        for (size_t k = vParts.size(); k-- > 0; y -= fs) s.tTextPen.vTextOut(x, y, vParts[k]);
    }
    // Restored before the frames below, because they use the cell's rectangle in view coordinates
    // and not coordinates inside the cell.
    N_GUI::vRestoreViewSettings(cell.tSavedView);
    cell.bViewSaved = 0;

    // A column counts as a range column when it has either limit or a non-zero SelectState.
    const bool bRangeColumn = !col.strMax.empty() || !col.strMin.empty() || col.SelectState != 0;
    if (bGridSelectSwitch() && s.bSelectMode && bRangeColumn) vDrawFrame12(cell.tRect);
    if (s.bMarkColumns == 1 && col.bMarked == 1) vDrawFrame12(cell.tRect);
}

}  // namespace N_GUI::N_Controls
