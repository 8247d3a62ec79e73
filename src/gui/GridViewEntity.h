#pragma once
// The grid engine: the grid's settings, column list and leader column, the
// cursor and scroll position; it lays the visible rows out in side-by-side
// blocks, places as many columns as fit, shrinks the font when too few fit
// and paints headers, rows and cells.
#include "display/DrawApi.h"
#include "display/TextOut.h"
#include "gui/GridView.h"

#include <cstdint>
#include <memory>
#include <vector>

class C_DataSet;

namespace N_GUI::N_Controls {

struct T_GridViewState {
    T_GridViewState();
    // The grid's font size (the pen's font); 16, 20, 24, 32 or 40.
    int32_t iFontSize() const { return m_iFontSize; }
    // Selects the pen's font of that size and recomputes both gaps.
    void vSetFontSize(int32_t iSize);
    void vSetColumnGapRatio(int32_t iRatio);

    C_TextPen tTextPen;
    int32_t iColumnGap = 0;
    int32_t iRowGap = 1;
    uint8_t bUseLeaderColumn = 0;
    uint8_t bShowHeader = 1;
    uint8_t bFlashOnUpdate = 1;
    uint8_t bFlashFrameOnly = 0;
    uint8_t bShowColumnCursor = 0;
    uint8_t bShowCursor = 1;
    uint8_t bColumnCursorCycle = 1;
    uint8_t bCursorFollowsMouse = 0;
    uint8_t bColumnCursorFollowsMouse = 0;
    uint8_t bWheelScrollsRows = 0;
    uint8_t bSelectMode = 0;
    uint8_t bMarkColumns = 0;
    int32_t iCursorControl = 0;
    int32_t iPageBegin = 0;
    int32_t iCursor = 0;
    int32_t iColumnBegin = 0;
    int32_t iColumnCursor = 0;
    int32_t iSeparatorWidth = 2;
    int32_t iBlockCount = 1;
    int32_t iColumnGapRatio = 50;
    std::vector<T_GridColumn> vColumns;
    int32_t iHeaderRows = 1;
    int32_t iMinColumns = 1;
    int32_t iFrozenColumns = 0;
    C_GridView::I_Data* pData = nullptr;   // not owned

private:
    int32_t m_iFontSize = 16;
};

// Rectangles in screen pixels; right edge x + w - 1, bottom edge y + h - 1.
struct T_GridRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
    int32_t iRight() const { return x + w - 1; }
    int32_t iBottom() const { return y + h - 1; }
    bool bContains(int32_t px, int32_t py) const { return px >= x && px <= iRight() && py >= y && py <= iBottom(); }
};

struct T_GridCell {
    T_GridRect tRect;
    T_GridColumn* pColumn = nullptr;
    T_GridViewState* pState = nullptr;
    T_RowColours* pRowColours = nullptr;   // the strip's record
    void* pRow = nullptr;                  // row object last shown
    int32_t iPhase = 0;                    // update highlight 0-3
    uint32_t dwPhaseStart = 0;             // the phase's window: start..due
    uint32_t dwPhaseDue = 0;
    T_ViewSettings tSavedView;
    uint8_t bViewSaved = 0;
};

struct T_GridRowStrip {
    T_GridRect tRect;
    std::vector<T_GridCell> vCells;
    T_RowColours tRowColours;
    uint8_t bSelected = 0;
    T_GridViewState* pState = nullptr;
};

struct T_GridBlock {
    T_GridRect tRect;
    T_GridViewState* pState = nullptr;
    T_GridRowStrip tHeader;
    std::vector<T_GridRowStrip> vRows;
    int32_t iIndex = 0;
};

struct T_GridCursor {
    // On a data row: its block and row strip.
    bool bHitRow(int32_t x, int32_t y, int32_t& iBlock, int32_t& iRow) const;
    // On a header cell: its block and cell.
    bool bHitHeader(int32_t x, int32_t y, int32_t& iBlock, int32_t& iCell) const;
    int32_t iRowsPerBlock() const { return vBlocks.empty() ? 0 : static_cast<int32_t>(vBlocks[0].vRows.size()); }
    int32_t iVisibleRows() const { return iRowsPerBlock() * static_cast<int32_t>(vBlocks.size()); }

    T_GridRect tView;
    T_GridViewState* pState = nullptr;
    C_GridViewEntity* pEntity = nullptr;
    std::vector<T_GridBlock> vBlocks;
};

class C_GridViewEntity : public N_GUI::C_Control {
public:
    class I_CursorControl;
    class C_CursorControlA;
    class C_CursorControlB;
    class C_CursorControlC;
    class C_CursorControlD;
    class I_ColumnCursorControl;
    class C_ColumnCursorControlA;
    class C_ColumnCursorControlB;

    C_GridViewEntity();
    ~C_GridViewEntity() override;

    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vOnKey(N_GUI::T_GuiEvent* pEvent) override;
    void vDraw() override;

    void vSetDataSource(C_GridView::I_Data* pData);
    std::vector<T_GridColumn>* pGetColumns();
    void vSetLeaderColumn(const T_GridColumn& column);
    // Kind 0-3; other kinds change nothing.
    void vSetCursorControl(int32_t iKind);
    // Wrap-around (true) or stopping column scrolling.
    void vSetColumnCursorCycle(bool bCycle);
    // Keeps the cursor's data index visible.
    void vAlignPage(bool bAlign);
    int iHitTest(int32_t x, int32_t y) const;

    // Paints visible row p (block by block).
    void vDrawRow(int32_t p, bool bSelected, bool bConsumeChanges);
    void vDrawCell(T_GridCell& cell, void* pRow, int32_t iIndex, const T_GridRowStrip& strip, bool bConsumeChanges);
    void vDrawHeaderCell(T_GridCell& cell, int32_t i);

    // The number of header cells of the first block.
    int32_t iHeaderCellCount() const;
    int32_t iVisibleRows() const { return m_tCursor.iVisibleRows(); }

    // Paints the update highlight of a phase into a cell whose viewport is
    // set. The refresh step provides it; none is painted without one.
    using PFN_PaintHighlight = void (*)(T_GridCell& cell, int32_t iPhase);
    PFN_PaintHighlight m_pfnPaintHighlight = nullptr;

    // Refresh, update highlight and input (GridInput.cpp).
    // Every 64 ms: repaints dirty rows and changed cells, steps highlights.
    void vRefresh();
    void vCheckChange(T_GridCell& cell, void* pRow, int32_t iIndex, const T_GridRowStrip& strip);
    void vNotifyRowsShown();
    void vMoveToPoint(int32_t x, int32_t y);
    void vOnDoubleClick(int32_t x, int32_t y);
    void vFollowMouse(int32_t x, int32_t y);
    void vOnWheel(N_GUI::T_GuiEvent* pEvent);
    // Repaints the header cells of every block with the separator lines.
    void vDrawHeaders();
    // The splitter width laid out and drawn: the saved one, within 0 and
    // the view's width.
    int32_t iSeparatorShown() const;
    // The column of header cell c of the first block, null when none.
    T_GridColumn* pHeaderColumn(int32_t c);
    // During notification 0: the chosen column (its cell index is in iX).
    T_GridColumn* m_pNotifiedColumn = nullptr;

    // Options, attributes and saved settings (GridOptions.cpp).
    void vSetOption(const std::string& sText);
    bool bGetOption(const std::string& sText) const;
    int32_t iGetAttribute(const std::string& sName) const;
    void vSetAttribute(const std::string& sName, int32_t iValue);
    void vSetCursorPosition(int32_t iIndex);
    bool bSaveSettings(C_DataSet& dataSet) const;
    bool bLoadSettings(C_DataSet& dataSet);

    T_GridViewState m_tState;
    T_GridColumn m_tLeaderColumn;
    T_GridCursor m_tCursor;
    uint8_t bNeedLayout = 1;
    std::unique_ptr<I_ColumnCursorControl> m_pColumnCursor;
    std::unique_ptr<I_CursorControl> m_pCursor;

private:
    // False when the font was shrunk and the layout must run again.
    bool bLayout();
    void vBindColumns();
    void vMakeBlocks();
    bool bPlaceColumn(T_GridColumn& column);
    // Registers the refresh timer and the mouse handlers.
    void vRegisterInput();
    void vMarkCursor(bool bSelected);
    int32_t iCursorValue() const;
    void vNotifyValue(int32_t iCode, int32_t iValue);
};

// The next smaller grid font: above 32: 32; 25-32: 24; 21-24: 20; else 16.
int32_t iSmallerGridFont(int32_t iSize);

// The configuration's selection switch ("SelectSwitch"), set by start-up.
bool bGridSelectSwitch();
void vSetGridSelectSwitch(bool bOn);
// Its period in seconds (the number after "Y"), set by start-up with it.
int32_t iGridSelectSeconds();
void vSetGridSelectSeconds(int32_t iSeconds);

}  // namespace N_GUI::N_Controls
