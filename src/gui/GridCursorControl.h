#pragma once
// How the grid cursor moves: four row strategies (by page or by row, each
// with or without wrap-around) and two column strategies (horizontal
// scrolling with or without wrap-around). Each operation changes the cursor
// fields of the engine state and answers whether the visible page changed.
#include "gui/GridViewEntity.h"

namespace N_GUI::N_Controls {

// Row strategies. V is the number of visible rows.
class C_GridViewEntity::I_CursorControl {
public:
    explicit I_CursorControl(T_GridViewState* pState) : m_pState(pState) {}
    virtual ~I_CursorControl() = default;
    virtual bool bPageUp(int32_t V) = 0;
    virtual bool bPageDown(int32_t V) = 0;
    virtual bool bScrollUp(int32_t V) = 0;
    virtual bool bScrollDown(int32_t V) = 0;
    virtual bool bCursorUp(int32_t V) = 0;
    virtual bool bCursorDown(int32_t V) = 0;
    virtual bool bPageFirstRow(int32_t V) = 0;
    virtual bool bPageLastRow(int32_t V) = 0;
    virtual bool bFirstPage(int32_t V) = 0;
    virtual bool bLastPage(int32_t V) = 0;
    virtual void vNormalize(int32_t V) = 0;
    virtual void* pRowAt(int32_t p) = 0;

    T_GridViewState* m_pState;
};

// Page move.
class C_GridViewEntity::C_CursorControlA : public C_GridViewEntity::I_CursorControl {
public:
    using I_CursorControl::I_CursorControl;
    bool bPageUp(int32_t V) override;
    bool bPageDown(int32_t V) override;
    bool bScrollUp(int32_t V) override;
    bool bScrollDown(int32_t V) override;
    bool bCursorUp(int32_t V) override;
    bool bCursorDown(int32_t V) override;
    bool bPageFirstRow(int32_t V) override;
    bool bPageLastRow(int32_t V) override;
    bool bFirstPage(int32_t V) override;
    bool bLastPage(int32_t V) override;
    void vNormalize(int32_t V) override;
    void* pRowAt(int32_t p) override;

protected:
    int32_t iCount() const;
    // The row at the cursor (iPageBegin + iCursor) may take the cursor.
    bool bCursorRowSelectable() const;
    // After a page move: off an unselectable row, one down, or one up at V - 1.
    void vStepOff(int32_t V);
    bool bRowMoveUp(int32_t V);
};

// Row move.
class C_GridViewEntity::C_CursorControlB : public C_GridViewEntity::C_CursorControlA {
public:
    using C_CursorControlA::C_CursorControlA;
    bool bCursorUp(int32_t V) override;
    bool bCursorDown(int32_t V) override;
};

// Page move with wrap-around.
class C_GridViewEntity::C_CursorControlC : public C_GridViewEntity::C_CursorControlA {
public:
    using C_CursorControlA::C_CursorControlA;
    bool bPageUp(int32_t V) override;
    bool bPageDown(int32_t V) override;
    bool bCursorUp(int32_t V) override;
    bool bCursorDown(int32_t V) override;
};

// Row move with wrap-around: the visible rows run past the last row back
// to the first.
class C_GridViewEntity::C_CursorControlD : public C_GridViewEntity::C_CursorControlA {
public:
    using C_CursorControlA::C_CursorControlA;
    bool bScrollUp(int32_t V) override;
    bool bScrollDown(int32_t V) override;
    bool bCursorUp(int32_t V) override;
    bool bCursorDown(int32_t V) override;
    void vNormalize(int32_t V) override;
    void* pRowAt(int32_t p) override;
};

// Column strategies. N columns in the list, F frozen, B = iColumnBegin,
// K = iColumnCursor, H header cells of the first block.
class C_GridViewEntity::I_ColumnCursorControl {
public:
    explicit I_ColumnCursorControl(T_GridViewState* pState) : m_pState(pState) {}
    virtual ~I_ColumnCursorControl() = default;
    virtual int32_t iColumnCount() = 0;
    virtual T_GridColumn* pColumnAt(int32_t i) = 0;
    virtual bool bScrollLeft(int32_t H) = 0;
    virtual bool bScrollRight(int32_t H) = 0;
    virtual bool bCursorLeft(int32_t H) = 0;
    virtual bool bCursorRight(int32_t H) = 0;

    T_GridViewState* m_pState;

protected:
    int32_t iN() const { return static_cast<int32_t>(m_pState->vColumns.size()); }
    int32_t& F() const { return m_pState->iFrozenColumns; }
    int32_t& B() const { return m_pState->iColumnBegin; }
    int32_t& K() const { return m_pState->iColumnCursor; }
    T_GridColumn* pColumn(int32_t i) const;
};

// Columns wrap around.
class C_GridViewEntity::C_ColumnCursorControlA : public C_GridViewEntity::I_ColumnCursorControl {
public:
    using I_ColumnCursorControl::I_ColumnCursorControl;
    int32_t iColumnCount() override;
    T_GridColumn* pColumnAt(int32_t i) override;
    bool bScrollLeft(int32_t H) override;
    bool bScrollRight(int32_t H) override;
    bool bCursorLeft(int32_t H) override;
    bool bCursorRight(int32_t H) override;
};

// Columns stop at the ends.
class C_GridViewEntity::C_ColumnCursorControlB : public C_GridViewEntity::I_ColumnCursorControl {
public:
    using I_ColumnCursorControl::I_ColumnCursorControl;
    int32_t iColumnCount() override;
    T_GridColumn* pColumnAt(int32_t i) override;
    bool bScrollLeft(int32_t H) override;
    bool bScrollRight(int32_t H) override;
    bool bCursorLeft(int32_t H) override;
    bool bCursorRight(int32_t H) override;
};

}  // namespace N_GUI::N_Controls
