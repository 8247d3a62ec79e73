#pragma once
// The column settings dialog "自設欄位設定" of the quote grids and the other
// grid screens: the columns that can still be added on the left, the grid's
// columns as rows on the right, keys and buttons that add, remove, move and
// set up columns, and the write-back into the grid's column definitions.
#include "gui/Application.h"
#include "gui/Control.h"
#include "gui/GridView.h"
#include "gui/Lable.h"
#include "gui/ListBox.h"
#include "lists/GridColumnSet.h"

#include <cstdint>
#include <string>
#include <vector>

namespace N_GridViewSet {

// The row source of the dialog's own grid: the rows and five columns.
class C_QuoViewData : public N_GUI::N_Controls::C_GridView::I_Data {
public:
    class C_Item0 : public N_GUI::N_Controls::C_GridView::I_Item {
    public:
        C_Item0() : I_Item("名稱") {}
        void vGetCellInfo(void* pRow, N_GUI::N_Controls::T_CellInfo* pInfo, bool bSelected) override;
    };
    class C_Item1 : public N_GUI::N_Controls::C_GridView::I_Item {
    public:
        C_Item1() : I_Item("長度") {}
        void vGetCellInfo(void* pRow, N_GUI::N_Controls::T_CellInfo* pInfo, bool bSelected) override;
    };
    class C_Item2 : public N_GUI::N_Controls::C_GridView::I_Item {
    public:
        C_Item2() : I_Item("位置") {}
        void vGetCellInfo(void* pRow, N_GUI::N_Controls::T_CellInfo* pInfo, bool bSelected) override;
    };
    class C_Item3 : public N_GUI::N_Controls::C_GridView::I_Item {
    public:
        C_Item3() : I_Item("最大值") {}
        void vGetCellInfo(void* pRow, N_GUI::N_Controls::T_CellInfo* pInfo, bool bSelected) override;
    };
    class C_Item4 : public N_GUI::N_Controls::C_GridView::I_Item {
    public:
        C_Item4() : I_Item("最小值") {}
        void vGetCellInfo(void* pRow, N_GUI::N_Controls::T_CellInfo* pInfo, bool bSelected) override;
    };

    C_QuoViewData();
    void vDrawRowBackground(N_GUI::N_Controls::T_RowColours* pColours, int32_t iIndex,
                            N_GUI::N_Controls::T_GridRowStrip* pStrip, bool bSelected) override;
    void* pGetRow(int32_t iIndex) override;
    int32_t iGetRowCount() override;

    std::vector<T_GridColumnSetRow> m_vRows;
};

// The name of the last row, which stands for "a new column here".
extern const char* const kNewColumnRow;

class C_GridViewSetDialog : public N_GUI::C_Dialog {
public:
    C_GridViewSetDialog(N_GUI::N_Controls::C_GridView& rGrid, N_GUI::N_Controls::C_GridView::I_Data& rSource,
                        bool bFilterPermission, uint8_t cGridKind, const std::string& sSettingsName);
    ~C_GridViewSetDialog() override;

    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vOnKey(N_GUI::T_GuiEvent*) override {}
    void vDraw() override;
    // The modal slot answers at once; iRun is the dialog's run.
    bool bDoModal() override { return true; }
    // 0 written back, 1 cancelled, 2 written back and defaults wanted, 3 'U'.
    int32_t iRun();

    bool bReadLeaderColumn();
    void vBuildRows();
    void vBuildCandidates();
    bool bAddColumn();
    bool bRemoveColumn();
    bool bMoveColumn(int32_t iKey);
    bool bEditColumn();
    void vClearFilters();
    void vWriteColumns();
    bool bNextPage();

    // The grid cursor's row index, -1 without one.
    int32_t iGridCursor() const;
    void vSetGridCursor(int32_t i);
    bool bIsPlaceholder(int32_t i) const;
    bool bIsLeaderRow(int32_t i) const { return m_bLeaderInUse && i == 0; }
    bool bListHasFocus() const;
    bool bGridHasFocus() const;
    std::vector<T_GridColumnSetRow>& rRows() { return m_tRowsData.m_vRows; }

    N_GUI::N_Controls::C_GridView* m_pTargetGrid;
    N_GUI::N_Controls::C_GridView::I_Data* m_pTargetSource;
    bool m_bFilterPermission;
    uint8_t m_cGridKind;
    std::string m_sSettingsName;
    bool m_bLeaderInUse = false;
    std::string m_sLeaderName;
    int32_t m_iPage = 0;
    int32_t m_iFontSize = 16;
    int32_t m_iBorder = 5;

    N_GUI::C_Application m_tApp;
    C_QuoViewData m_tRowsData;
    N_GUI::N_Controls::C_GridView m_tGrid;
    N_GUI::N_Controls::C_ListBox m_tList;   // item iValue: the default width
    N_GUI::N_Controls::C_Lable m_tTitle;
    N_GUI::N_Controls::C_Lable m_tLeftTitle;
    N_GUI::N_Controls::C_Lable m_tRightTitle;
    N_GUI::N_Controls::C_Lable m_tAdd, m_tRemove, m_tUp, m_tDown, m_tParam;
    N_GUI::N_Controls::C_Lable m_tOk, m_tCancel, m_tDefault, m_tClear, m_tPage;

private:
    void vSetButtonStates();
    void vSetButton(N_GUI::N_Controls::C_Lable& l, bool bActive);
    void vSetLeftTitle();
    void vDrawTitles();
    static void vOnListFocus(void* pData, N_GUI::T_GuiEvent* pEvent);
    static void vOnGridFocus(void* pData, N_GUI::T_GuiEvent* pEvent);
    static void vOnGridMoved(void* pData, N_GUI::T_GuiEvent* pEvent);
    static void vOnButton(void* pData, N_GUI::T_GuiEvent* pEvent);
};

// Runs the dialog on a grid and its row source: the run's answer (above).
int32_t iRunGridViewSetDialog(N_GUI::N_Controls::C_GridView& rGrid, N_GUI::N_Controls::C_GridView::I_Data& rSource,
                              bool bFilterPermission, uint8_t cGridKind, const std::string& sSettingsName);

}  // namespace N_GridViewSet
