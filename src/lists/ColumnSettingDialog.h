#pragma once
// The column parameter dialog "參數設定": the width and alignment of one grid
// column and, for numeric columns, its range and filter colour. It edits
// copies in its own controls; the caller reads them after a confirmed run.
#include "gui/Application.h"
#include "gui/Control.h"
#include "gui/EditBox.h"
#include "gui/Lable.h"
#include "lists/GridColumnSet.h"

#include <cstdint>
#include <string>

namespace N_GridViewSet {

class C_SettingDialog : public N_GUI::C_Dialog {
public:
    // Orders the row's range in the row itself (also when the run is then
    // cancelled) and saves the screen under the dialog.
    C_SettingDialog(T_GridColumnSetRow& rRow, bool bFilterPermission);
    ~C_SettingDialog() override;

    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vOnKey(N_GUI::T_GuiEvent* pEvent) override;
    void vDraw() override;
    // True on ENTER; false on ESC, on the program closing and on a redraw
    // request, which is posted again for the screen.
    bool bDoModal() override;

    // The width box read as a decimal number; 0 when it does not start with one.
    int32_t iGetWidth() const;
    // The range boxes with their first CR LF (only that one) removed.
    std::string sGetMaximum() const;
    std::string sGetMinimum() const;
    int32_t iGetAlignment() const { return m_iAlignment; }
    int32_t iGetFilterColor() const { return m_iFilterColor; }
    int32_t iVisibleRows() const { return m_bFilterShown ? 5 : m_bRangeShown ? 4 : 2; }
    // The visible row TAB stands on (0 the width box).
    int32_t iTabRow() const { return m_iTabRow; }

    N_GUI::C_Application m_tApp;
    N_GUI::N_Controls::C_Lable m_tTitle;
    N_GUI::N_Controls::C_Lable m_atLabels[5];
    N_GUI::N_Controls::C_EditBox m_tWidth;
    N_GUI::N_Controls::C_EditBox m_tMax;
    N_GUI::N_Controls::C_EditBox m_tMin;
    N_GUI::N_Controls::C_Lable m_atAlign[3];    // "置左", "置中", "置右"
    N_GUI::N_Controls::C_Lable m_atFilter[4];   // "無", "白", "紅", "藍"
    N_GUI::N_Controls::C_Lable m_tOk;
    N_GUI::N_Controls::C_Lable m_tCancel;

private:
    void vFocusRow(int32_t iRow);
    void vChoose(N_GUI::N_Controls::C_Lable* pOption);
    void vDrawOptions();
    void vCellRect(int32_t iRow, bool bControl, int32_t& x, int32_t& y, int32_t& w, int32_t& h) const;
    static void vOnOptionFocus(void* pData, N_GUI::T_GuiEvent* pEvent);
    static void vOnOkClick(void* pData, N_GUI::T_GuiEvent* pEvent);
    static void vOnCancelClick(void* pData, N_GUI::T_GuiEvent* pEvent);

    T_GridColumnSetRow* m_pRow;
    int32_t m_iAlignment = 1;
    int32_t m_iFilterColor = 0;
    int32_t m_iTabRow = 0;
    bool m_bRangeShown = false;
    bool m_bFilterShown = false;
    int32_t m_iBorder = 5;
    int32_t m_iFontSize = 16;
    int32_t m_iStep = 0;
};

// The first CR LF pair of a text removed, the rest kept.
std::string sWithoutFirstCrLf(std::string s);

}  // namespace N_GridViewSet
