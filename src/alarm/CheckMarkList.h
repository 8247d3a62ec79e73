#pragma once
// A list with a check mark in front of every row and an integer value
// behind it, whose rows can be reordered with Shift+UP/DOWN or by dragging.
// Title rows (text colour 15) carry no mark and the value -1. The owner
// hears of changes through its notify handlers: 0 the current row moved,
// 1 two rows were exchanged, 2 a row's mark was set.
#include "gui/Control.h"
#include "gui/ListBox.h"

#include <cstdint>
#include <string>
#include <vector>

namespace N_TarnAlarm {

enum : int32_t {
    SELECT_LIST_CURSOR = 0,
    SELECT_LIST_SWAP = 1,
    SELECT_LIST_MARK = 2,
};

// The record of notices 1 (row, value, row, value; values as they are
// after the exchange) and 2 (row, value, new mark state, unused).
struct T_SelectListNotice : N_GUI::T_GuiEvent {
    int32_t aiData[4] = {0, 0, 0, 0};
};

inline constexpr int32_t kiTitleColor = 15;

class C_SelectListBox : public N_GUI::C_Control {
public:
    C_SelectListBox();
    ~C_SelectListBox() override;
    C_SelectListBox(const C_SelectListBox&) = delete;
    C_SelectListBox& operator=(const C_SelectListBox&) = delete;

    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vOnKey(N_GUI::T_GuiEvent* pEvent) override;
    void vDraw() override;

    void vSetFontSize(int iSize);
    void vAddItem(bool bMarked, const std::string& sText, int32_t iValue);
    void vAddTitle(const std::string& sText);
    int iGetCount() const;
    int iGetCurSel() const;
    int iGetCurValue() const;
    bool bIsTitle(int iRow) const;
    bool bIsMarked(int iRow) const;
    void vSetMark(int iRow, bool bMarked);
    std::string sGetText(int iRow) const;
    void vSwapRows(int a, int b);

    N_GUI::N_Controls::C_ListBox m_oMarks;
    N_GUI::N_Controls::C_ListBox m_oTexts;
    std::vector<int32_t> m_vValues;
    uint8_t m_bReorder = 0;

private:
    uint8_t m_bTrackingMoves = 0;
    uint8_t m_bMovesTrackedBefore = 0;
    bool bInRange(int iRow) const { return iRow >= 0 && iRow < iGetCount(); }
    void vSetCursor(int iRow);
    void vNotifyCursor();
    // The row under a point, in the mark column first; -1 for none.
    int iRowAt(int32_t x, int32_t y) const;
    bool bHoldsCapture() const;
    void vDragTo(int iRow);
    void vStopDrag();
    static void vOnButtonDown(void* pData, N_GUI::T_GuiEvent* pEvent);
    static void vOnButtonUp(void* pData, N_GUI::T_GuiEvent* pEvent);
    static void vOnDrag(void* pData, N_GUI::T_GuiEvent* pEvent);
};

}  // namespace N_TarnAlarm
