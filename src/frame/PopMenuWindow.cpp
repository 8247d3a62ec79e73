/*
 * Shows nested pop-up menus as a stack of grids and runs them modally until a row is chosen or the
 * menu is cancelled. The run loop parses the text into the menu map, opens the root level and
 * passes events to the key and mouse handlers, which return 0 to go on, 1 for a choice and -1 for
 * cancel. Opening a level copies its rows, computes its size and place, saves the screen beneath
 * and draws. Levels overlap, so they must be closed from the top down for the saved images to
 * restore the screen correctly.
 */
#include "frame/PopMenuWindow.h"

#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/KeyNameTable.h"
#include "display/TextOut.h"
#include "gui/GridViewEntity.h"

#include <algorithm>

namespace N_PopMenu {

using N_GUI::T_GuiEvent;
using N_GUI::N_Controls::C_GridView;
using N_GUI::N_Controls::C_GridViewEntity;
using N_GUI::N_Controls::T_CellInfo;
using N_GUI::N_Controls::T_GridCell;
using N_GUI::N_Controls::T_GridColumn;
using N_GUI::N_Controls::T_GridRowStrip;
using N_GUI::N_Controls::T_GridViewState;
using N_GUI::N_Controls::T_RowColours;

namespace {

// A row whose text equals this marker is drawn as a line and cannot be selected; there is no
// separate flag for it in the row.
const char* const kSeparator = "分隔線";

// The one name serves as both name arguments of the column. vUseColumns passes the same names that
// the item classes below give to their base constructor, so a change has to be made in both
// places.
T_GridColumn tColumn(const char* pszName, int32_t iWidth, int32_t iStyle = 0) {
    T_GridColumn c;
    c.vSet(pszName, pszName, iWidth, iStyle);
    return c;
}

// The cursor row of the grid drawing this cell.
bool bOnCursor(bool bSelected) { return bSelected; }

// Called last in each vGetCellInfo, so that the cursor colours replace the row's own text colour
// and the cell's missing background.
void vCursorColours(T_CellInfo* p) {
    p->iTextColor = 12;
    p->iTextColorKind = 0;
    p->iBackColor = 1;
    p->iBackColorKind = 0;
}

}  // namespace

// ---- columns ---------------------------------------------------------------

class C_MenuData::C_Item0 : public C_GridView::I_Item {
public:
    C_Item0() : I_Item("選項名稱") {}
    void vGetCellInfo(void* pRow, T_CellInfo* p, bool bSelected) override {
        const auto& r = *static_cast<const T_MenuItem*>(pRow);
        p->strData = " " + r.sText;
        p->iTextColor = r.iColor;
        p->iTextColorKind = 0;
        p->iBackColorKind = N_GUI::N_Controls::GRID_NO_COLOR;
        if (bOnCursor(bSelected)) vCursorColours(p);
    }
};

class C_MenuData::C_Item1 : public C_GridView::I_Item {
public:
    C_Item1() : I_Item("HotKey") {}
    void vGetCellInfo(void* pRow, T_CellInfo* p, bool bSelected) override {
        const auto& r = *static_cast<const T_MenuItem*>(pRow);
        p->strData = r.sHotKey;
        p->iTextColor = r.iColor;
        p->iTextColorKind = 0;
        p->iBackColorKind = N_GUI::N_Controls::GRID_NO_COLOR;
        if (bOnCursor(bSelected)) vCursorColours(p);
    }
};

// The arrow cell stays empty for rows without a sub-menu, although every row carries a default
// arrow text.
class C_MenuData::C_Item2 : public C_GridView::I_Item {
public:
    C_Item2() : I_Item("子選單箭頭符號") {}
    void vGetCellInfo(void* pRow, T_CellInfo* p, bool bSelected) override {
        const auto& r = *static_cast<const T_MenuItem*>(pRow);
        p->strData = r.bSubMenu ? r.sArrow : std::string();
        p->iTextColor = 14;
        p->iTextColorKind = 0;
        p->iBackColorKind = N_GUI::N_Controls::GRID_NO_COLOR;
        if (bOnCursor(bSelected)) vCursorColours(p);
    }
    // The mark is a filled triangle rather than the font's arrow.
    void vDrawCell(void* pRow, T_GridCell* pCell, bool bSelected, T_GridViewState* pState, T_RowColours* pRowColours,
                   int32_t iHorizontalStyle, bool bFlashing) override {
        T_CellInfo info;
        vGetCellInfo(pRow, &info, bSelected);
        // Only the default arrow is replaced by a drawn triangle. Another arrow text, an empty
        // cell or a missing cell or state takes the ordinary drawing path.
        if (info.strData != "→" || !pCell || !pState) {
            I_Item::vDrawCell(pRow, pCell, bSelected, pState, pRowColours, iHorizontalStyle, bFlashing);
            return;
        }
        info.strData.clear();
        I_Item::vDrawCell(pRow, pCell, bSelected, pState, pRowColours, 0, bFlashing);  // background only
        const int32_t c = pState->iFontSize();
        // At font size 16 the corners are (16, 8), (8, 4) and (8, 12): a triangle pointing right,
        // with its tip at half the font height.
        T_Point pts[3] = {{c, (c + 1) / 2}, {8, 4}, {8, c - 4}};
        vSetFillStyle(1, static_cast<uint32_t>(info.iTextColor), 0, info.iTextColorKind);
        vFillPolygon(3, pts);
    }
};

// ---- rows ------------------------------------------------------------------

C_MenuData::C_MenuData(std::vector<T_MenuItem> vRows) : m_vRows(std::move(vRows)) {
    m_vItems.push_back(new C_Item0());
    m_vItems.push_back(new C_Item1());
    m_vItems.push_back(new C_Item2());
}

C_MenuData::~C_MenuData() = default;

// The strip is painted in colour 0 first and, for the selected row, again in colour 1, the same
// background that vCursorColours gives the cells. A null strip still gets its row colours reset.
void C_MenuData::vDrawRowBackground(T_RowColours* pColours, int32_t, T_GridRowStrip* pStrip, bool bSelected) {
    if (pColours) *pColours = T_RowColours{0, 0};
    if (!pStrip) return;
    const auto& r = pStrip->tRect;
    vSetFillStyle(1, 0);
    vDrawBar(r.x, r.y, r.iRight(), r.iBottom());
    if (bSelected) {
        vSetFillStyle(1, 1);
        vDrawBar(r.x, r.y, r.iRight(), r.iBottom());
    }
}

// An index outside the rows counts as selectable, so a true result does not prove that the row
// exists; callers check the range themselves.
bool C_MenuData::bIsRowSelectable(int32_t i) {
    if (i < 0 || i >= iGetRowCount()) return true;
    const T_MenuItem& r = m_vRows[static_cast<size_t>(i)];
    return r.sText != kSeparator && !r.bTitle;
}

// Draws the two kinds of row the cursor may not choose. A separator gets a line two pixels thick:
// in a strip 17 high it lies at offsets 8 and 9. A title is a bar in the row's own background
// colour with its text on top.
void C_MenuData::vDrawUnselectableRow(int32_t i, T_GridRowStrip* pStrip) {
    if (!pStrip || i < 0 || i >= iGetRowCount()) return;
    const T_MenuItem& m = m_vRows[static_cast<size_t>(i)];
    const auto& r = pStrip->tRect;
    if (m.sText == kSeparator) {
        vSetFillStyle(1, 0);
        vDrawBar(r.x, r.y, r.iRight(), r.iBottom());
        vSetColor(6);
        vSetLineStyle(0, 0xFFFF, 1);
        const int32_t ym = r.y + r.h / 2;
        vDrawLine(r.x, ym, r.iRight(), ym);
        vDrawLine(r.x, ym + 1, r.iRight(), ym + 1);
        return;
    }
    vSetFillStyle(1, static_cast<uint32_t>(m.iBColor));
    vDrawBar(r.x, r.y, r.iRight(), r.iBottom());
    vTextOut(r.x, r.y, m.sText, static_cast<uint32_t>(m.iColor));
}

// The pointer leads into m_vRows and is what the item classes cast back to a T_MenuItem. It stays
// valid only while that vector is not changed.
void* C_MenuData::pGetRow(int32_t i) {
    return i >= 0 && i < iGetRowCount() ? &m_vRows[static_cast<size_t>(i)] : nullptr;
}

// The three length functions count bytes, and iLevelWidth turns the counts into pixels at half the
// font size per unit. An empty menu gives 0.
int C_MenuData::iMaxTextLength() const {
    size_t n = 0;
    for (const T_MenuItem& r : m_vRows) n = std::max(n, r.sText.size());
    return static_cast<int>(n);
}
int C_MenuData::iMaxHotKeyLength() const {
    size_t n = 0;
    for (const T_MenuItem& r : m_vRows) n = std::max(n, r.sHotKey.size());
    return static_cast<int>(n);
}
// Rows without a sub-menu count too, through their default arrow. That does no harm to the width,
// because the arrow column is reserved only when bHasSubMenu is true.
int C_MenuData::iMaxArrowLength() const {
    size_t n = 0;
    for (const T_MenuItem& r : m_vRows) n = std::max(n, r.sArrow.size());
    return static_cast<int>(n);
}
bool C_MenuData::bHasSubMenu() const {
    return std::any_of(m_vRows.begin(), m_vRows.end(), [](const T_MenuItem& r) { return r.bSubMenu != 0; });
}
bool C_MenuData::bHasHotKey() const {
    return std::any_of(m_vRows.begin(), m_vRows.end(), [](const T_MenuItem& r) { return !r.sHotKey.empty(); });
}

// ---- levels ------------------------------------------------------------------

C_GridViewEntity& T_PopMenuLevel::rEntity() const { return *pGrid->m_pEntity; }

// The grid keeps its cursor relative to the page, so the first row of the page is added: page
// start 20 and cursor 3 give row 23. The clamp keeps the result usable as an index into the rows;
// -1 is left for a level without rows.
int32_t T_PopMenuLevel::iCursorRow() const {
    if (bEmpty()) return -1;
    const auto& s = rEntity().m_tState;
    return std::clamp(s.iPageBegin + s.iCursor, 0, pData->iGetRowCount() - 1);
}

bool T_PopMenuLevel::bCursorShown() const { return pGrid && rEntity().m_tState.bShowCursor != 0; }

// Tests the grid's rectangle, which vShowLevel sets inside the border, so most of the frame does
// not count as part of the level. Both end coordinates are included.
bool T_PopMenuLevel::bContains(int32_t px, int32_t py) const {
    if (!pGrid || bEmpty()) return false;
    const auto& g = *pGrid;
    return px >= g.m_iX && px <= g.m_iX + g.m_iWidth && py >= g.m_iY && py <= g.m_iY + g.m_iHeight;
}

// ---- window ------------------------------------------------------------------

C_PopMenuWindow::C_PopMenuWindow() {
    m_iScreenWidth = iGetScreenWidth();
    m_iScreenHeight = iGetScreenHeight();
    m_iFontSize = iGetFontSize() > 0 ? iGetFontSize() : 16;
    // The root level is created here without data, so that vSetMode has a grid to pass its options
    // to before the menu is opened.
    auto p = std::make_unique<T_PopMenuLevel>();
    p->pGrid = std::make_unique<C_GridView>();
    m_vLevels.push_back(std::move(p));
}

// Closing from the top down takes each grid out of the control list and restores the screen images
// in the reverse of the order in which they were saved.
C_PopMenuWindow::~C_PopMenuWindow() {
    while (!m_vLevels.empty()) vCloseTop();
}

// A cursor-movement text is also remembered, because levels opened later get it from vShowLevel.
// The two menu-mode texts only set the flag that vUseColumns reads and do not reach the grids;
// other texts go to the levels that exist now.
void C_PopMenuWindow::vSetMode(const std::string& sText) {
    const bool bMove = sText == "游標資料移動" || sText == "游標頁移動" || sText == "游標頁循環" || sText == "游標資料循環";
    if (bMove) m_sMoveMode = sText;
    if (sText == "舊選單模式") {
        m_bOldMenuMode = true;
        return;
    }
    if (sText == "新選單模式") {
        m_bOldMenuMode = false;
        return;
    }
    for (auto& p : m_vLevels)
        if (p->pGrid) p->rEntity().vSetOption(sText);
}

// The last pixel is x + w - 1, so a box exactly as wide as the screen still fits at the left edge.
bool C_PopMenuWindow::bFitsX(int32_t x, int32_t w) const {
    return x >= m_iScreenX && x + w - 1 <= m_iScreenX + m_iScreenWidth - 1;
}
bool C_PopMenuWindow::bFitsY(int32_t y, int32_t h) const {
    return y >= m_iScreenY && y + h - 1 <= m_iScreenY + m_iScreenHeight - 1;
}
bool C_PopMenuWindow::bFits(int32_t x, int32_t y, int32_t w, int32_t h) const { return bFitsX(x, w) && bFitsY(y, h); }

// Example with font 16, border 6 and a longest text of 10 bytes, without hot keys or sub-menus: n
// is 12 and one column is 2 * 6 + 1 + 8 * 12 = 109 wide. Two columns take 218 - 10 = 208, because
// neighbours overlap by 2 * (b - 1).
int32_t C_PopMenuWindow::iLevelWidth(const T_PopMenuLevel& t, int k) const {
    const int32_t f = m_iFontSize, h = f / 2, b = m_iBorder;
    int32_t n = t.pData->iMaxTextLength() + 2;
    if (t.pData->bHasHotKey()) n += t.pData->iMaxHotKeyLength() + 1;
    if (t.pData->bHasSubMenu()) n += t.pData->iMaxArrowLength() + 1;
    const int32_t W = 2 * b + 1 + h * n;
    return k * W - 2 * (k - 1) * (b - 1);
}

// At least one row per column is kept even when the screen leaves no room, which also protects
// later divisions. With font 16, border 6 and 5 rows the height is 17 * 5 + 12 + 3 = 100.
void C_PopMenuWindow::vSize(T_PopMenuLevel& t, int32_t R) {
    const int32_t f = m_iFontSize, b = m_iBorder;
    t.iRowsPerColumn = std::max(1, R);
    const int32_t r = t.pData->iGetRowCount();
    t.w = iLevelWidth(t, t.iColumns);
    t.h = (f + 1) * std::min(r, t.iRowsPerColumn) + 2 * b + 3;
}

// Tries the corners (xA, yB), (xA, yA), (xB, yB), (xB, yA); when none fits,
// keeps one coordinate that fits (yA, yB, then xA, xB) with the other at the
// border. True only for a whole fit.
bool C_PopMenuWindow::bPlaceFirstFit(int32_t xA, int32_t xB, int32_t yA, int32_t yB, int32_t w, int32_t h,
                                     int32_t& ox, int32_t& oy) {
    const int32_t b2 = 2 * m_iBorder;
    const int32_t cx[4] = {xA, xA, xB, xB}, cy[4] = {yB, yA, yB, yA};
    for (int i = 0; i < 4; ++i)
        if (bFits(cx[i], cy[i], w, h)) {
            ox = cx[i];
            oy = cy[i];
            return true;
        }
    for (int32_t yk : {yA, yB})
        if (bFitsY(yk, h)) {
            ox = b2;
            oy = yk;
            return false;
        }
    for (int32_t xk : {xA, xB})
        if (bFitsX(xk, w)) {
            ox = xk;
            oy = b2;
            return false;
        }
    ox = oy = b2;
    return false;
}

// In terms of the point, the tries are: below right, above right, below left, above left.
bool C_PopMenuWindow::bPlaceAtPoint(T_PopMenuLevel&, int32_t x, int32_t y, int32_t w, int32_t h, int32_t& ox,
                                    int32_t& oy) {
    return bPlaceFirstFit(x, x - w, y - h, y, w, h, ox, oy);
}

// The tries run right of the parent's row, top-aligned with it and then growing upwards from its
// lower edge, and after that the same two on the left side.
bool C_PopMenuWindow::bPlaceBeside(int32_t iLeft, int32_t iRight, int32_t iTop, int32_t w, int32_t h, int32_t& ox,
                                   int32_t& oy) {
    return bPlaceFirstFit(iRight, iLeft - w, iTop + m_iFontSize + 2 * m_iBorder - h, iTop, w, h, ox, oy);
}

// For the root, x and y are a screen point. For a sub-level, x is the index of the parent level
// and y is unused. False means the name has no rows, and the level is then left untouched.
bool C_PopMenuWindow::bOpenLevel(T_PopMenuLevel& t, const std::string& sName, int32_t x, int32_t y) {
    auto it = m_mMenus.find(sName);
    if (it == m_mMenus.end() || it->second.empty()) return false;
    // The rows are copied, so the level does not depend on the map while it is open.
    t.pData = std::make_unique<C_MenuData>(it->second);
    if (!t.pGrid) t.pGrid = std::make_unique<C_GridView>();
    const int32_t f = m_iFontSize, H = m_iScreenHeight;
    const int32_t r = t.pData->iGetRowCount();
    // The root is recognised by identity with the first level, so a sub-level must already be on
    // the stack when it is opened.
    const bool bRoot = !m_vLevels.empty() && &t == m_vLevels.front().get();
    if (bRoot) {
        int32_t R = H / f - 2;
        if (m_iMaxRows > 0 && m_iMaxRows < R) R = m_iMaxRows;
        t.iColumns = 1;
        vSize(t, R);
        const int32_t bottom = m_iScreenY + H - 1;
        // Applies when the box fits neither below nor above the point. On a screen 480 high with a
        // box of 300, y = 200 becomes 179, so the box ends just above the bottom; y = 250 becomes
        // 300, so the box placed above it starts at 0.
        if (y + t.h >= bottom && t.h >= y) y = y < H / 2 ? bottom - t.h : t.h;
        bPlaceAtPoint(t, x, y, t.w, t.h, t.x, t.y);
        // More rows than a column holds: side-by-side columns while they fit,
        // up to the count the rows fill exactly; so columns may stay empty.
        for (int k = 2; r > t.iRowsPerColumn; ++k) {
            const int32_t W1 = iLevelWidth(t, 1);
            // The wider side of the point sets the limit, since the box may open to the left as
            // well as to the right.
            const int32_t iSpace = std::max(m_iScreenX + m_iScreenWidth - x, x - m_iScreenX);
            if (k * W1 >= iSpace) break;
            int32_t ox = 0, oy = 0;
            const int32_t w = iLevelWidth(t, k);
            if (!bPlaceAtPoint(t, x, y, w, t.h, ox, oy)) break;
            t.iColumns = k;
            t.w = w;
            t.x = ox;
            t.y = oy;
            // With 28 rows per column, 56 rows stop here at two columns; 60 rows match no multiple
            // nearby and go on until the width gives out.
            if (k * t.iRowsPerColumn == r) break;
        }
        return true;
    }
    // A sub-level beside the parent's cursor row: x is the parent's level index.
    const T_PopMenuLevel& parent = *m_vLevels[static_cast<size_t>(x)];
    const int32_t b = m_iBorder;
    const int32_t iRow = parent.iCursorRow() - parent.rEntity().m_tState.iPageBegin;
    const int32_t rpb = std::max(1, parent.iRowsPerColumn);
    const int32_t iCol = std::max(0, iRow) / rpb;
    const int32_t iTop = parent.y + (f + 1) * (std::max(0, iRow) % rpb);
    (void)y;
    const int32_t W1 = iLevelWidth(parent, 1);
    // The step between columns is the column width less the same overlap that iLevelWidth
    // subtracts; the two formulas must stay in step.
    const int32_t iColLeft = parent.x + iCol * (W1 - 2 * (b - 1));
    // Both anchors lie 2 * b inside the parent's column, so the sub-menu overlaps its parent a
    // little and leaves no gap for the pointer to cross.
    const int32_t iRight = iColLeft + W1 - 1 - 2 * b, iLeft = iColLeft + 2 * b;
    // Takes the larger of the room above, including the parent's row, and the room below. With
    // height 480, font 16 and iTop 100 that is max(116, 380) / 16 - 1 = 22 rows.
    const int32_t R = std::max(iTop + f - m_iScreenY, m_iScreenY + H - iTop) / f - 1;
    t.iColumns = 1;
    vSize(t, R);
    bPlaceBeside(iLeft, iRight, iTop, t.w, t.h, t.x, t.y);
    // Unlike the root, a sub-level adds a column only if the rows fill it completely: 25 rows at
    // 10 per column give two columns, and the remaining 5 rows do not fit on the first page.
    for (int k = 2; r >= k * t.iRowsPerColumn; ++k) {
        const int32_t w = iLevelWidth(t, k);
        const int32_t iSpace = std::max(m_iScreenX + m_iScreenWidth - iRight, iLeft - m_iScreenX);
        if (w >= iSpace) break;
        int32_t ox = 0, oy = 0;
        if (!bPlaceBeside(iLeft, iRight, iTop, w, t.h, ox, oy)) break;
        t.iColumns = k;
        t.w = w;
        t.x = ox;
        t.y = oy;
        if (k * t.iRowsPerColumn == r) break;
    }
    return true;
}

// Follows the column rule of sub-levels, but the width is limited by the whole screen. m_iMaxRows
// has no influence here.
bool C_PopMenuWindow::bOpenCentred(T_PopMenuLevel& t, const std::string& sName) {
    auto it = m_mMenus.find(sName);
    if (it == m_mMenus.end() || it->second.empty()) return false;
    t.pData = std::make_unique<C_MenuData>(it->second);
    if (!t.pGrid) t.pGrid = std::make_unique<C_GridView>();
    const int32_t f = m_iFontSize, r = t.pData->iGetRowCount();
    t.iColumns = 1;
    vSize(t, m_iScreenHeight / f - 3);
    for (int k = 2; r >= k * t.iRowsPerColumn; ++k) {
        const int32_t w = iLevelWidth(t, k);
        if (w >= m_iScreenWidth) break;
        t.iColumns = k;
        t.w = w;
        if (k * t.iRowsPerColumn == r) break;
    }
    t.x = m_iScreenX + (m_iScreenWidth - t.w) / 2;
    t.y = m_iScreenY + (m_iScreenHeight - t.h) / 2;
    return true;
}

// The position is stored with the image, so restoring does not depend on the level's current x and
// y. The buffer is at least 8 bytes, because vRestoreUnder takes an empty one to mean that nothing
// was saved.
void C_PopMenuWindow::vSaveUnder(T_PopMenuLevel& t) {
    const int32_t lSize = lImageSize(t.x, t.y, t.x + t.w - 1, t.y + t.h - 1);
    t.vSaved.assign(static_cast<size_t>(std::max<int32_t>(lSize, 8)), 0);
    vGetImage(t.x, t.y, t.x + t.w - 1, t.y + t.h - 1, t.vSaved.data());
    t.iSavedX = t.x;
    t.iSavedY = t.y;
}

void C_PopMenuWindow::vRestoreUnder(T_PopMenuLevel& t) {
    if (t.vSaved.empty()) return;
    vPutImage(t.iSavedX, t.iSavedY, t.vSaved.data());
    // Clearing the buffer makes a second restore do nothing, so an old image cannot overwrite
    // newer drawing.
    t.vSaved.clear();
}

// Picks the columns by what the rows contain. The widths must stay within the cell count of
// iLevelWidth: with lengths 10, 4 and 2 for text, hot key and arrow, the three columns take 11 + 4
// + 3 = 18 of its 20 cells.
void C_PopMenuWindow::vUseColumns(T_PopMenuLevel& t) {
    const C_MenuData& d = *t.pData;
    const int32_t T = d.iMaxTextLength(), K = d.iMaxHotKeyLength(), A = d.iMaxArrowLength();
    const bool bHot = d.bHasHotKey(), bSub = d.bHasSubMenu();
    std::vector<T_GridColumn> v;
    if (!bHot && !bSub) {
        v = {tColumn("選項名稱", T + 2)};
    } else if (bHot && !bSub) {
        // The old mode puts the hot key in front, and only in menus without sub-menus; with
        // sub-menus the flag has no effect.
        if (m_bOldMenuMode)
            v = {tColumn("HotKey", K + 1, 1), tColumn("選項名稱", T + 1)};
        else
            v = {tColumn("選項名稱", T + 1), tColumn("HotKey", K + 1)};
    } else if (!bHot) {
        v = {tColumn("選項名稱", T + 1), tColumn("子選單箭頭符號", A + 1)};
    } else {
        v = {tColumn("選項名稱", T + 1), tColumn("HotKey", K), tColumn("子選單箭頭符號", A + 1)};
    }
    *t.rEntity().pGetColumns() = v;
}

void C_PopMenuWindow::vShowLevel(T_PopMenuLevel& t, int32_t iPreselected) {
    if (t.bEmpty()) return;
    const int32_t b = m_iBorder;
    // Has to come before the first drawing, otherwise the image would contain the menu itself.
    vSaveUnder(t);
    C_GridViewEntity& g = t.rEntity();
    g.vSetDataSource(t.pData.get());
    vUseColumns(t);
    g.vSetAttribute("字型大小", m_iFontSize);
    g.vSetAttribute("區塊數量", t.iColumns);
    g.vSetOption("關閉標題");
    // A negative row opens the level without a cursor. bOpenSubMenu uses this for sub-menus that
    // the pointer merely brings up.
    g.vSetOption(iPreselected < 0 ? "關閉游標" : "顯示游標");
    g.vSetOption("啟動游標跟隨滑鼠移動");
    g.vSetOption("啟動滑鼠滾輪資料列卷動");
    g.vSetOption("欄位游標不循環");
    g.vSetOption(m_sMoveMode);
    // With the 109 by 100 box of the examples above and border 6, the grid gets 96 by 87 pixels:
    // 12 cells of 8 across, and 5 rows of 17 plus 2 down.
    t.pGrid->vSetRect(t.x + b, t.y + b, t.w - 2 * b - 1, t.h - 2 * b - 1);
    vAddControl(t.pGrid.get());
    t.pGrid->vSetFocus(true);
    t.pGrid->vDraw();
    if (iPreselected >= 0) {
        g.vSetCursorPosition(iPreselected);
        t.pGrid->vDraw();
    }
    vDrawLevelFrame(t);
}

void C_PopMenuWindow::vDrawLevelFrame(T_PopMenuLevel& t) {
    if (t.bEmpty()) return;
    // The grid is drawn before the rings, so the frame ends up on top of it.
    t.pGrid->vDraw();
    const int32_t r = t.x + t.w - 1, btm = t.y + t.h - 1;
    for (int i = 0; i < m_iBorder; ++i) {
        // Ring 1 gets colour 15, rings 0 and 2 to 4 get colour 10, and further rings inside get
        // colour 0.
        const int iColor = i == 1 ? 15 : (i == 0 || (i >= 2 && i <= 4)) ? 10 : 0;
        vDrawRectangleColor(t.x + i, t.y + i, r - i - 1, btm - i - 1, iColor);
    }
}

void C_PopMenuWindow::vRedraw(T_PopMenuLevel& t) { vDrawLevelFrame(t); }

void C_PopMenuWindow::vShowCursorAt(T_PopMenuLevel& t, int32_t iRow) {
    if (t.bEmpty()) return;
    C_GridViewEntity& g = t.rEntity();
    g.vSetOption("顯示游標");
    // The clamp lets callers pass a row without checking it first, for example the -1 of a level
    // that has no cursor row.
    g.vSetCursorPosition(std::clamp(iRow, 0, t.pData->iGetRowCount() - 1));
    vRedraw(t);
}

void C_PopMenuWindow::vHideCursor(T_PopMenuLevel& t) {
    if (t.bEmpty()) return;
    t.rEntity().vSetOption("關閉游標");
    vRedraw(t);
}

// The order matters: the grid leaves the control list and the screen is restored while the level
// still exists, and only then is the level destroyed. References to it are dead after this call.
// The current level is then pulled back into range and given the focus.
void C_PopMenuWindow::vCloseTop() {
    if (m_vLevels.empty()) return;
    T_PopMenuLevel& t = *m_vLevels.back();
    if (t.pGrid) vRemoveControl(t.pGrid.get());
    vRestoreUnder(t);
    m_vLevels.pop_back();
    if (m_iCurrent > iTop()) m_iCurrent = std::max(0, iTop());
    if (!m_vLevels.empty()) vFocus(m_iCurrent);
}

void C_PopMenuWindow::vCloseAbove(int iLevel) {
    while (iTop() > iLevel) vCloseTop();
}

// An index outside the stack is ignored, so callers may pass iTop() - 1 or the result of a close
// unchecked.
void C_PopMenuWindow::vFocus(int iLevel) {
    if (iLevel < 0 || iLevel > iTop()) return;
    m_iCurrent = iLevel;
    T_PopMenuLevel& t = *m_vLevels[static_cast<size_t>(iLevel)];
    if (t.pGrid && !t.bEmpty()) t.pGrid->vSetFocus(true);
}

// The new level does not become current here; a caller that wants this calls vFocus(iTop())
// afterwards. References to the parent and its row survive the push, because the stack holds
// pointers and the levels themselves do not move.
bool C_PopMenuWindow::bOpenSubMenu(int iLevel, int32_t iRow, bool bWithCursor) {
    T_PopMenuLevel& parent = *m_vLevels[static_cast<size_t>(iLevel)];
    if (parent.bEmpty() || iRow < 0 || iRow >= parent.pData->iGetRowCount()) return false;
    const T_MenuItem& item = parent.pData->m_vRows[static_cast<size_t>(iRow)];
    if (!item.bSubMenu) return false;
    // Looked up before anything is pushed, so a failure leaves no empty level on the stack.
    auto it = m_mMenus.find(item.sText);
    // A sub-menu without rows opens nothing.
    if (it == m_mMenus.end() || it->second.empty()) return false;
    auto p = std::make_unique<T_PopMenuLevel>();
    p->pGrid = std::make_unique<C_GridView>();
    m_vLevels.push_back(std::move(p));
    T_PopMenuLevel& t = rTop();
    bOpenLevel(t, item.sText, iLevel, 0);
    vShowLevel(t, -1);
    if (bWithCursor) vShowCursorAt(t, 0);
    return true;
}

// Searches from the top level down, so a key used in both an open sub-menu and its parent belongs
// to the sub-menu. Separators and titles are skipped even when they carry a hot key.
int C_PopMenuWindow::iHotKey(int iCode) {
    if (iCode == 0) return 0;
    for (int l = iTop(); l >= 0; --l) {
        T_PopMenuLevel& t = *m_vLevels[static_cast<size_t>(l)];
        if (t.bEmpty()) continue;
        for (int32_t i = 0; i < t.pData->iGetRowCount(); ++i) {
            const T_MenuItem& r = t.pData->m_vRows[static_cast<size_t>(i)];
            if (r.sHotKey.empty() || !t.pData->bIsRowSelectable(i) || iKeyNameToCodeSafe(r.sHotKey.c_str()) != iCode)
                continue;
            if (r.bSubMenu) {
                // Sub-menus above the matching level go first, because the new one must be placed
                // on top of the level it belongs to.
                vCloseAbove(l);
                vFocus(l);
                t.iSavedRow = i;
                vShowCursorAt(t, i);
                if (bOpenSubMenu(l, i, true)) vFocus(iTop());
                return 0;
            }
            m_sReturn = r.sReturn;
            return 1;
        }
    }
    return 0;
}

// With a result of 0 the run loop still passes the event to the grids. Setting bHandled marks keys
// that were dealt with here, so that the grid does not act on them a second time.
int C_PopMenuWindow::iOnKey(T_GuiEvent& ev) {
    T_PopMenuLevel& top = rTop();
    const int c = ev.iCode;
    const int n = top.bEmpty() ? 0 : top.pData->iGetRowCount();
    switch (c) {
        case KEY_ESC:
        case KEY_CLOSING: m_sReturn.clear(); return -1;
        case KEY_ENTER: {
            // Enter also works without a visible cursor if the pointer is over the menu. Otherwise
            // no row is meant, and the key cancels the menu.
            if (!top.bEmpty() && (top.bCursorShown() || top.bContains(m_iPointerX, m_iPointerY))) {
                const int32_t r = top.iCursorRow();
                top.iSavedRow = r;
                ev.bHandled = 1;
                const T_MenuItem& item = top.pData->m_vRows[static_cast<size_t>(r)];
                if (item.bSubMenu) {
                    if (bOpenSubMenu(iTop(), r, true)) vFocus(iTop());
                    return 0;
                }
                m_sReturn = item.sReturn;
                return 1;
            }
            m_sReturn.clear();
            return -1;
        }
        case KEY_PGUP:
        case KEY_END:
        case KEY_HOME: return 0;
        case KEY_PGDN:
            if (!top.bEmpty()) {
                const auto& s = top.rEntity().m_tState;
                // True on the last page: start 20 with 10 visible rows covers a list of 28. The
                // key is then used up, so the grid does not page past the end.
                if (s.iPageBegin + top.rEntity().iVisibleRows() >= n) {
                    vRedraw(top);
                    ev.bHandled = 1;
                }
            }
            return 0;
        case KEY_LEFT:
            if (iTop() > 0) {
                const auto& s = top.rEntity().m_tState;
                const int32_t rpb = std::max(1, top.rEntity().m_tCursor.iRowsPerBlock());
                // With the cursor in a column other than the first, the key belongs to the grid,
                // which moves one column left: at 10 rows per block, cursor 13 is in block 1.
                if (top.iColumns >= 2 && top.bCursorShown() && s.iCursor / rpb > 0) return 0;
                vCloseTop();
                vFocus(iTop());
                // Asks rTop() again because top went with the closed level. A parent with several
                // columns would otherwise also move its cursor one column left on the same key.
                if (rTop().iColumns >= 2) ev.bHandled = 1;
            } else if (!top.bCursorShown()) {
                ev.bHandled = 1;
            }
            return 0;
        case KEY_UP:
            if (top.bEmpty()) return 0;
            // The first Up brings the cursor in at the last row, just as the first Down brings it
            // in at row 0. The key is used up, so the cursor does not move on at once.
            if (!top.bCursorShown()) {
                vShowCursorAt(top, n - 1);
                ev.bHandled = 1;
            } else {
                const int32_t r = top.iCursorRow();
                if (r >= 1 && !top.pData->bIsRowSelectable(r - 1)) {
                    // Puts the cursor on the separator or title and leaves the key unhandled; the
                    // grid's own step, which follows, then carries it on to the next row.
                    top.rEntity().vSetCursorPosition(r - 1);
                    vRedraw(top);
                }
            }
            return 0;
        case KEY_RIGHT:
            if (top.bEmpty()) return 0;
            if (!top.bCursorShown()) {
                ev.bHandled = 1;
            } else {
                const int32_t r = top.iCursorRow();
                // A row without a sub-menu leaves the key to the grid, which may move to the next
                // column.
                if (top.pData->m_vRows[static_cast<size_t>(r)].bSubMenu) {
                    top.iSavedRow = r;
                    if (bOpenSubMenu(iTop(), r, true)) vFocus(iTop());
                    ev.bHandled = 1;
                }
            }
            return 0;
        case KEY_DOWN:
            if (top.bEmpty()) return 0;
            if (!top.bCursorShown()) {
                vShowCursorAt(top, 0);
                ev.bHandled = 1;
            } else {
                const int32_t r = top.iCursorRow();
                // The row after the last is the first: with 5 rows, row 4 is followed by 0. A
                // title at the top is therefore stepped over on the way round too.
                const int32_t nx = r + 1 >= n ? 0 : r + 1;
                if (!top.pData->bIsRowSelectable(nx)) {
                    top.rEntity().vSetCursorPosition(nx);
                    vRedraw(top);
                }
            }
            return 0;
        // These four codes are used up without effect, so neither the hot-key search nor the grid
        // handles them.
        case 389:
        case 391:
        case 645:
        case 647: ev.bHandled = 1; return 0;
        // A redraw request ends the menu as if a row had been chosen, with this fixed text as its
        // result, so that the caller can draw and open the menu again.
        case KEY_REDRAW: m_sReturn = "VK_REDRAW_KIV"; return 1;
        default: break;
    }
    return iHotKey(c);
}

int C_PopMenuWindow::iOnMouse(T_GuiEvent& ev) {
    // Kept for later key events: Enter uses the last pointer position when no cursor is shown.
    m_iPointerX = ev.iX;
    m_iPointerY = ev.iY;
    switch (ev.iCode) {
        case MOUSE_WHEEL_UP: bPostKey(KEY_PGUP, 0); return 0;
        case MOUSE_WHEEL_DOWN: bPostKey(KEY_PGDN, 0); return 0;
        case MOUSE_LBUTTON_DOWN:
            // From the top down, because levels overlap and the click belongs to the one in front.
            for (int l = iTop(); l >= 0; --l) {
                T_PopMenuLevel& t = *m_vLevels[static_cast<size_t>(l)];
                if (!t.bContains(ev.iX, ev.iY)) continue;
                // The cursor follows the mouse: the row under the pointer.
                int32_t b = 0, rr = 0, r = t.iCursorRow();
                auto& cur = t.rEntity().m_tCursor;
                if (cur.bHitRow(ev.iX, ev.iY, b, rr))
                    r = t.rEntity().m_tState.iPageBegin + b * cur.iRowsPerBlock() + rr;
                // A click on a separator or title neither chooses nor cancels; the menu stays
                // open.
                if (r < 0 || r >= t.pData->iGetRowCount() || !t.pData->bIsRowSelectable(r)) return 0;
                const T_MenuItem& item = t.pData->m_vRows[static_cast<size_t>(r)];
                // The two named rows count as choices although they have a sub-menu: a click
                // returns their text at once, while Enter or Right opens the sub-menu.
                if (!item.bSubMenu || item.sText == "設定群組版面" || item.sText == "選擇群組版面") {
                    m_sReturn = item.sReturn;
                    if (item.bSubMenu) ev.bHandled = 1;
                    return 1;
                }
                // Opens only from the level in front. If the row's sub-menu is already showing, a
                // click would otherwise stack a second copy on it.
                if (m_iCurrent == iTop() && l == iTop()) {
                    t.iSavedRow = r;
                    t.rEntity().vSetCursorPosition(r);
                    if (bOpenSubMenu(l, r, true)) vFocus(iTop());
                }
                ev.bHandled = 1;
                return 0;
            }
            // A click outside the open levels cancels the menu.
            m_sReturn.clear();
            return -1;
        case MOUSE_RBUTTON_DOWN: m_sReturn.clear(); return -1;
        case MOUSE_MOVE: vOnMove(ev); return 0;
        default: return 0;
    }
}

// Opens and closes sub-menus as the pointer moves. It compares the level under the pointer (L)
// with the current level (C), and the row under the pointer with the row remembered in iSavedRow,
// and also asks whether the pointer was already inside at the previous move.
void C_PopMenuWindow::vOnMove(T_GuiEvent& ev) {
    {
        // Works on a copy, so marks set during this early dispatch do not reach the event that the
        // run loop dispatches afterwards.
        T_GuiEvent copy = ev;
        bDispatchEvent(&copy);  // the grid under the pointer moves its cursor first
    }
    int L = -1;
    for (int l = iTop(); l >= 0; --l)
        if (m_vLevels[static_cast<size_t>(l)]->bContains(ev.iX, ev.iY)) {
            L = l;
            break;
        }
    const int C = m_iCurrent;
    if (L < 0) {
        // Acts once, on the move that leaves the menu: a sub-menu without a cursor closes, the
        // level then on top loses its cursor, and the focus goes to its parent if it has one.
        // Further moves outside change nothing.
        if (m_bPointerInside) {
            if (iTop() > 0 && !rTop().bCursorShown()) vCloseTop();
            vHideCursor(rTop());
            if (iTop() > 0) vFocus(iTop() - 1);
        }
        m_bPointerInside = false;
        return;
    }
    T_PopMenuLevel& t = *m_vLevels[static_cast<size_t>(L)];
    // Must come before the row is read and used, since a level opened by hovering has no cursor
    // yet.
    if (!t.bCursorShown()) vShowCursorAt(t, t.iCursorRow());
    const int32_t row = t.iCursorRow();
    const bool bSub = t.pData->m_vRows[static_cast<size_t>(row)].bSubMenu != 0;
    // The saved row is checked against the row count because it may not have been set yet for this
    // level.
    auto bSavedSub = [&] {
        return t.iSavedRow >= 0 && t.iSavedRow < t.pData->iGetRowCount() &&
               t.pData->m_vRows[static_cast<size_t>(t.iSavedRow)].bSubMenu;
    };
    if (L > C) {
        // The pointer has entered a sub-menu that was only being shown; it becomes current, and
        // its row may in turn show the next sub-menu.
        vFocus(L);
        t.iSavedRow = row;
        if (bSub && iTop() == L) bOpenSubMenu(L, row, false);  // never a second copy over an open one
    } else if (L == C && row != t.iSavedRow) {
        // The pointer has moved to another row of the current level, so what hung from the old row
        // closes before the new row's sub-menu opens.
        vCloseAbove(L);
        t.iSavedRow = row;
        vRedraw(t);
        if (bSub && bOpenSubMenu(L, row, false)) vFocus(iTop());
    } else if (L == C) {
        // The pointer is back from outside on the same row: the sub-menu that closed when it left
        // is opened again.
        if (!m_bPointerInside) {
            vRedraw(t);
            if (bSavedSub() && iTop() == L) bOpenSubMenu(L, t.iSavedRow, false);
        } else if (iTop() == L && bSavedSub()) {
            bOpenSubMenu(L, t.iSavedRow, false);
        }
    } else if (row != t.iSavedRow) {
        // Back in a lower level and on a different row: the sub-menus of the old row no longer
        // belong to the pointer's position and close.
        vCloseAbove(L);
        vFocus(L);
        t.iSavedRow = row;
        vRedraw(t);
        if (bSub && bOpenSubMenu(L, row, false)) vFocus(iTop());
    } else if (m_bPointerInside) {
        // Back on the row that opened the sub-menu. A top level without a cursor closes; whatever
        // still stands above L loses its cursor, and L becomes current.
        if (!rTop().bCursorShown() && iTop() > L) vCloseTop();
        if (iTop() > L) vHideCursor(rTop());
        vFocus(L);
    } else {
        vCloseAbove(L);
        vRedraw(t);
        if (bSavedSub() && bOpenSubMenu(L, t.iSavedRow, false)) vFocus(iTop());
    }
    // Set last, because the branches above need to know where the pointer was before this move.
    m_bPointerInside = true;
}

// The reader must have parsed a text beforehand. Without one the map gets no root menu, opening
// fails and the result is empty, the same as for a cancelled menu.
std::string C_PopMenuWindow::sRunLoop(bool bCentred, int32_t x, int32_t y, int32_t iPreselected) {
    m_sReturn.clear();
    m_iPointerX = bCentred ? 0 : x;
    m_iPointerY = bCentred ? 0 : y;
    bParseMenuText(m_tReader, m_mMenus);
    T_PopMenuLevel& root = *m_vLevels.front();
    const bool bOpened = bCentred ? bOpenCentred(root, kRootMenuName) : bOpenLevel(root, kRootMenuName, x, y);
    if (!bOpened) return std::string();
    m_iCurrent = 0;
    vShowLevel(root, iPreselected);
    int iEnd = 0;
    while (iEnd == 0) {
        T_GuiEvent ev = C_Application::vGetEvent();
        m_tLastEvent = ev;
        // A key event with code 0 carries no key; the loop uses it to let timers run and gives it
        // to neither handler nor grid.
        if (ev.iKind == N_GUI::GUI_EVENT_KEY && ev.iCode == 0) {
            vRunTimers();
            continue;
        }
        if (ev.iKind == N_GUI::GUI_EVENT_KEY)
            iEnd = iOnKey(ev);
        else if (ev.iKind == N_GUI::GUI_EVENT_MOUSE)
            iEnd = iOnMouse(ev);
        // Leaves before the dispatch, so the grid does not act on the event that ended the menu.
        if (iEnd != 0) break;
        // iOnMouse has already turned this wheel step into a page-down key, so for a menu opened
        // at a point the grid does not get the wheel event as well.
        if (!(!bCentred && ev.iKind == N_GUI::GUI_EVENT_MOUSE && ev.iCode == MOUSE_WHEEL_DOWN)) bDispatchEvent(&ev);
    }
    // Applies only if a mouse event ended the menu; chosen by key, the same text is returned to
    // the caller like any other.
    if (m_sReturn == "重新顯示選單" && m_tLastEvent.iKind == N_GUI::GUI_EVENT_MOUSE) {
        // The screen sees the click again, now without the menu.
        vPostInputEvent(m_tLastEvent.iCode, m_tLastEvent.cButtons, rInputHost().iCurrentScreenIndex(), m_tLastEvent.iX,
                        m_tLastEvent.iY);
        return std::string();
    }
    return m_sReturn;
}

std::string C_PopMenuWindow::sRun(int32_t x, int32_t y, int32_t iPreselected) { return sRunLoop(false, x, y, iPreselected); }
std::string C_PopMenuWindow::sRunAt(int32_t iPreselected) { return sRunLoop(true, 0, 0, iPreselected); }

// ---- holder and request --------------------------------------------------------

T_PopMenuHolder::T_PopMenuHolder() : m_pWindow(std::make_unique<C_PopMenuWindow>()) {}
T_PopMenuHolder::~T_PopMenuHolder() = default;

// The initial text comes back only when there is no window; a cancelled menu gives an empty string
// instead.
std::string sShowPopupMenu(T_PopMenuHolder& h, int32_t x, int32_t y, const std::string& sInitial) {
    if (!h.m_pWindow) return sInitial;
    return h.m_pWindow->sRun(x, y, h.m_iPreselected);
}

std::string sShowPopupMenuAt(T_PopMenuHolder& h, const std::string& sInitial) {
    if (!h.m_pWindow) return sInitial;
    return h.m_pWindow->sRunAt(h.m_iPreselected);
}

// Returns the key code named by the chosen row, or 0 when the menu was cancelled or could not be
// opened. In both branches the window is local, so the menu is off the screen by the time the
// caller gets the code.
int iRunScreenMenu(const std::string& sText, bool bMouse, int x, int y) {
    if (!bMouse) {
        T_PopMenuCall call(sText);
        return call.bRun(2, 0, nullptr) ? call.m_iKeyCode : 0;
    }
    T_PopMenuHolder h;
    h.m_pWindow->m_tReader.bParse(sText);
    const std::string s = sShowPopupMenu(h, x, y, sText);
    return s.empty() ? 0 : iKeyNameToCodeSafe(s.c_str());
}

T_PopMenuCall::T_PopMenuCall(const std::string& sText) : m_sText(sText) {}
T_PopMenuCall::~T_PopMenuCall() = default;

// Placement 1 opens at the mouse, 2 near the top left, at (16, 8) for font 16, 3 at the origin,
// and other values in the centre, where the row limit is not used. False covers both failure and
// cancel.
bool T_PopMenuCall::bRun(int iPlacement, int32_t iMaxRows, const char* pszMode) {
    auto pWindow = std::make_unique<C_PopMenuWindow>();
    if (iMaxRows > 0) pWindow->m_iMaxRows = iMaxRows;
    if (pszMode) pWindow->vSetMode(pszMode);
    if (!pWindow->m_tReader.bParse(m_sText)) return false;
    std::string s;
    const int32_t f = pWindow->m_iFontSize;
    switch (iPlacement) {
        case 1: {
            int x = 0, y = 0;
            if (!bGetMousePos(x, y)) return false;
            s = pWindow->sRun(x, y, m_iPreselected);
            break;
        }
        case 2: s = pWindow->sRun(f, f / 2, m_iPreselected); break;
        case 3: s = pWindow->sRun(0, 0, m_iPreselected); break;
        default: s = pWindow->sRunAt(m_iPreselected); break;
    }
    m_sReturn = s;
    // A cancel leaves m_sReturn empty but m_iKeyCode at its earlier value, so the code is
    // meaningful only after a true result.
    if (s.empty()) return false;
    m_iKeyCode = iKeyNameToCodeSafe(s.c_str());
    return true;
}

}  // namespace N_PopMenu
