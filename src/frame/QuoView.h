#pragma once
// A list view of the older list screens: a title block per shown column, a
// row block per shown row and a display cell per row and column, with a
// cursor row, a selected column, a caption and the change highlight.
#include "frame/Block.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace N_Frame {

class C_QuoView : public C_FontBlock {
public:
    C_QuoView(int x1, int y1, int x2, int y2);
    ~C_QuoView() override;

    void vReset();
    void vSetFontSize(int iSize, int iHeight);
    bool bAddColumn(const T_TitleItem* pItem);
    bool bAddRow(I_Stock_Info* pRow);
    void vDraw() override;
    // Keys and the change tick; 1.
    int iOnKey(int iKey);
    void vSetCursor(int iRow);
    void vEraseCursor();
    void vRedrawCursor();
    int iColumnAt(int x, int y) const;
    void vClickRow(int y);
    I_Stock_Info* pCursorRow() const;
    void vSelectColumn();
    void vSetCaption(const std::string& s);

    std::vector<C_TitleBlock> m_pTitles;
    std::vector<C_QuoViewStock> m_pRows;
    std::vector<C_DisplayBlock> m_pCells;
    uint32_t m_uFlashDue = 0, m_uFlashLast = 0;
    int m_iMaxColumns = 0, m_iMaxRows = 0;
    bool m_bCellsDirty = false;
    int m_iColumns = 0, m_iRows = 0, m_iCells = 0;
    int m_iColumnGap = 8, m_iRowGap = 3, m_iTitleHeight = 21;
    int m_iCursor = 0, m_iDrawnCursor = 0, m_iMarkId = -1;
    bool m_bCursorDirty = true;
    std::string m_sCaption;
    bool m_bCaption = false;
    int m_iSelColumn = -1, m_iDrawnSelColumn = -1;
    bool m_bFixedFirst = false;
    bool m_bCursorOn = true;
    int m_iRowLeft = 0, m_iRowTop = 0;
    int m_iOuterLeft = 0, m_iOuterRight = 0, m_iOuterTop = 0;

    C_DisplayBlock* pCell(int iRow, int iColumn);

private:
    void vComputeMaxima();
    void vBuildCells();
    void vCursorLine(int iRow, int iColor);
    void vMarkRow(int iRow, bool bOn);
};

// The list screen creates its views as this class.
class C_NewQView : public C_QuoView {
public:
    using C_QuoView::C_QuoView;
};

}  // namespace N_Frame
