#pragma once
// The two dialogs of the financial screening: "財務選股參數設置" chooses the
// grid's columns and their order and opens the bound editor of a column's
// condition; confirming rewrites the screen grid's columns and the row
// source's conditions.
#include "gui/Application.h"
#include "gui/Control.h"
#include "gui/EditBox.h"
#include "gui/GridView.h"
#include "gui/Lable.h"
#include "gui/ListBox.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace N_TableFinSelf {
class C_FinSelf_Data;
}

// One chosen column; a bound of 1000000 is none.
struct T_QuoViewRow {
    std::string sName;
    int32_t iWidth = 0;
    double dUpper = 1000000.0;
    double dLower = 1000000.0;
    int32_t iHighlightColor = 8;
};

// The last chosen row, which stands for "add here".
extern const char* const kFinSelfNewRow;

// The bound kind of a column (0: -99999 to 999999, 1: 0 to 99999), -1 for
// a name without one; the header a column gets in the screen's grid.
int32_t iFinSelfConditionKind(const std::string& sName);
std::string sFinSelfHeader(const std::string& sName);
// The shown name of a column ("股價" for "成交", "漲跌幅%" for "漲幅") and back.
std::string sFinSelfShownName(const std::string& sName);
std::string sFinSelfColumnName(const std::string& sShown);
// A bound read from its box: rounded to two decimals, kept only inside the
// kind's range (else none); an empty box is none, a text that is no number 0.
double dFinSelfBound(const std::string& sText, int32_t iKind);
// A bound kept when finite and inside the kind's range, else none.
double dFinSelfKeepBound(double d, int32_t iKind);
// A bound as its box shows it ("%d" for "總量", "%.2f" otherwise; "" for none).
std::string sFinSelfBoundText(const std::string& sName, double d);

class C_QuoViewData : public N_GUI::N_Controls::C_GridView::I_Data {
public:
    class C_Item0;
    class C_Item1;
    class C_Item2;
    C_QuoViewData();
    void vDrawRowBackground(N_GUI::N_Controls::T_RowColours* pColours, int32_t iIndex,
                            N_GUI::N_Controls::T_GridRowStrip* pStrip, bool bSelected) override;
    void* pGetRow(int32_t iIndex) override;
    int32_t iGetRowCount() override { return static_cast<int32_t>(m_vRows.size()); }
    std::vector<T_QuoViewRow> m_vRows;
};

class C_SettingDialog : public N_GUI::C_Dialog {
public:
    C_SettingDialog(T_QuoViewRow& rRow, int32_t iKind);
    ~C_SettingDialog() override;
    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vDraw() override;
    // True on ENTER (the bounds stored); ESC, closing or a redraw request
    // (posted again) store nothing.
    bool bDoModal() override;
    // The two boxes into the row: both none, each non-empty box read, a
    // reversed pair swapped, a bound outside the kind's range dropped.
    void vStore();

    N_GUI::C_Application m_tApp;
    N_GUI::N_Controls::C_Lable m_tTitle, m_tLowerLabel, m_tUpperLabel, m_tOk, m_tCancel;
    N_GUI::N_Controls::C_EditBox m_tLower, m_tUpper;
    int32_t m_iFocus = 0;
    int32_t m_iKind;
    int32_t m_iFontSize = 16;
    int32_t m_iBorder = 5;
    T_QuoViewRow* m_pRow;
};

class C_GridViewSetDialog : public N_GUI::C_Dialog {
public:
    // Runs the bound editor of a row; true when confirmed. Tests install
    // their own; null restores the dialog.
    using FnEditBounds = std::function<bool(T_QuoViewRow&, int32_t iKind)>;
    static void vSetBoundEditor(FnEditBounds fn);

    C_GridViewSetDialog(N_GUI::N_Controls::C_GridView& rGrid, N_TableFinSelf::C_FinSelf_Data& rData);
    ~C_GridViewSetDialog() override;
    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vDraw() override;
    bool bDoModal() override { return true; }
    // 0 confirmed, 1 cancelled.
    int32_t iRun();
    // One key of the run: -1 go on, else the run's answer.
    int32_t iOnKey(int32_t iKey);

    void vBuildRows();
    void vBuildAvailable();
    bool bAddColumn();
    bool bRemoveColumn();
    bool bMoveColumn(bool bDown);
    bool bEditCondition();
    void vDefaultColumns();
    void vClearBounds();
    // False (m_sError set) when no chosen column can filter.
    bool bApply();

    int32_t iCursor() const;
    void vSetCursor(int32_t i);
    bool bListFocused() const;
    bool bGridFocused() const;
    void vFocusList();
    void vFocusGrid();
    std::vector<T_QuoViewRow>& rRows() { return m_tRows.m_vRows; }

    N_GUI::N_Controls::C_GridView* m_pGrid;
    N_TableFinSelf::C_FinSelf_Data* m_pData;
    N_GUI::C_Application m_tApp;
    N_GUI::N_Controls::C_ListBox m_tList;   // item iValue: the width
    C_QuoViewData m_tRows;
    N_GUI::N_Controls::C_GridView m_tGrid;
    N_GUI::N_Controls::C_Lable m_tTitle, m_tLeftTitle, m_tRightTitle;
    N_GUI::N_Controls::C_Lable m_tAdd, m_tRemove, m_tUp, m_tDown, m_tParam;
    N_GUI::N_Controls::C_Lable m_tOk, m_tCancel, m_tDefault, m_tClear;
    int32_t m_iFontSize = 16;
    int32_t m_iBorder = 2;
    std::string m_sError;

private:
    void vSetButtons();
    static void vOnButton(void* pData, N_GUI::T_GuiEvent* pEvent);
    static void vOnFocus(void* pData, N_GUI::T_GuiEvent* pEvent);
};

// Builds, runs and destroys the column dialog: 0 confirmed, 1 cancelled.
int32_t iRunFinSelfSetDialog(N_GUI::N_Controls::C_GridView& rGrid, N_TableFinSelf::C_FinSelf_Data& rData);
