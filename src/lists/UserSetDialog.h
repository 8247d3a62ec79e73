#pragma once
// The user list editor dialog: a category pane, a stock pane ("個股") and the
// chosen list ("選擇清單") side by side, the buttons between them, a key-in
// box for typed codes and names, and save or cancel. Its two variants edit
// one of the ten self-select lists (USERST<n>.DAT, saved also as
// USERSTK.DAT) and one user sector (KINDST<n>.DAT, also KINDSTK.DAT). The
// data and editing operations are the model's (lists/UserListModel.h).
#include "gui/Application.h"
#include "gui/Control.h"
#include "gui/EditBox.h"
#include "gui/GridView.h"
#include "gui/Lable.h"
#include "gui/ListBox.h"
#include "lists/UserListModel.h"

#include <cstdint>
#include <string>
#include <vector>

class C_SHUTTLE;
class C_StockList;

namespace N_GridViewSetSelf {

// A pane's row source over the model's rows: code and name.
class C_QuoViewData : public N_GUI::N_Controls::C_GridView::I_Data {
public:
    class C_Item0 : public N_GUI::N_Controls::C_GridView::I_Item {
    public:
        C_Item0() : I_Item("代碼") {}
        void vGetCellInfo(void* pRow, N_GUI::N_Controls::T_CellInfo* pInfo, bool bSelected) override;
    };
    class C_Item1 : public N_GUI::N_Controls::C_GridView::I_Item {
    public:
        C_Item1() : I_Item("名稱") {}
        void vGetCellInfo(void* pRow, N_GUI::N_Controls::T_CellInfo* pInfo, bool bSelected) override;
    };

    explicit C_QuoViewData(std::vector<T_CodeNameRow>& rRows);
    void vDrawRowBackground(N_GUI::N_Controls::T_RowColours* pColours, int32_t iIndex,
                            N_GUI::N_Controls::T_GridRowStrip* pStrip, bool bSelected) override;
    void* pGetRow(int32_t iIndex) override;
    int32_t iGetRowCount() override;
    // The cursor row's background, kept in every row.
    void vSetCursorColour(int32_t iColour);

    std::vector<T_CodeNameRow>& m_rRows;
    int32_t m_iCursorColour = 8;
};

class C_UserSetDialog : public N_GUI::C_Dialog {
public:
    explicit C_UserSetDialog(I_UserListSources& rSources);
    ~C_UserSetDialog() override;

    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vOnKey(N_GUI::T_GuiEvent*) override {}
    void vDraw() override;
    bool bDoModal() override { return true; }

    // Loads list n through the store (the navigator's list) and prepares
    // the dialog; a save writes through the same store.
    void vOpen(I_UserListStore* pStore, int32_t n);
    // 1 saved, 0 left without saving.
    int32_t iDoModal();

    // The variant's parts: the F2 board step, the typed-code lookup (run by
    // ENTER in the key-in box), the list name and title, and the category
    // and code-prefix group shown for a short typed code.
    virtual void vNextBoard() = 0;
    virtual int32_t iLocateKeyIn() = 0;
    virtual void vSetListNumber(int32_t n) = 0;
    virtual void vShowCategory(int32_t iCategory) = 0;
    virtual void vShowCodePrefixGroup(const T_CommodityLocator& t) = 0;

    C_UserListModel m_tModel;
    std::string m_sTitle;
    I_UserListStore* m_pStore = nullptr;
    int32_t m_iFontSize = 16;
    int32_t m_iFrame = 5;
    int32_t m_iFocusPane = 0;   // 0 chosen list, 1 categories, 2 stocks
    int32_t m_iKeyInLen = 0;
    bool m_bLookDirty = true;

    N_GUI::C_Application m_App;
    C_QuoViewData m_tCategoryData;
    C_QuoViewData m_tStockData;
    N_GUI::N_Controls::C_Lable m_lblTitle, m_lblCategory, m_lblStocks, m_lblChosen;
    N_GUI::N_Controls::C_Lable m_btnAdd, m_btnDelete, m_btnUp, m_btnDown, m_btnCancel, m_btnSave;
    N_GUI::N_Controls::C_GridView m_gridCategory, m_gridStocks;
    N_GUI::N_Controls::C_ListBox m_lbChosen;
    N_GUI::N_Controls::C_EditBox m_edKeyIn;
    N_GUI::N_Controls::C_Lable m_lblKeyIn;

    bool bKeyInActive() const;
    bool bChosenFocused() const;
    bool bStocksFocused() const;
    bool bCategoriesFocused() const;
    // Handles a key before the controls; true when used up.
    bool bOnKey(N_GUI::T_GuiEvent& ev);

private:
    void vSetupControls();
    void vFillListBox();
    void vRefreshPanes();
    void vSetButton(N_GUI::N_Controls::C_Lable& l, bool bActive);
    // The button of a key just used, drawn pressed (background 8) until the next redraw.
    static void vShowPressed(N_GUI::N_Controls::C_Lable& l);
    void vLookStocks();
    void vLookCategories();
    void vLookChosen();
    void vFocusPane(int32_t iPane);
    void vRestoreFocus();
    void vSyncCursor();
    void vClearKeyIn();
    int32_t iGridCursor(N_GUI::N_Controls::C_GridView& g) const;
    void vDrawTitles();
    static void vOnPaneFocus(void* pData, N_GUI::T_GuiEvent* pEvent);
    static void vOnEditFocus(void* pData, N_GUI::T_GuiEvent* pEvent);
    static void vOnButton(void* pData, N_GUI::T_GuiEvent* pEvent);
    static void vOnListDoubleClick(void* pData, N_GUI::T_GuiEvent* pEvent);
};

class C_UserSelfSetDialog : public C_UserSetDialog {
public:
    explicit C_UserSelfSetDialog(I_UserListSources& rSources);
    void vNextBoard() override;
    int32_t iLocateKeyIn() override;
    void vSetListNumber(int32_t n) override;
    void vShowCategory(int32_t iCategory) override;
    void vShowCodePrefixGroup(const T_CommodityLocator& t) override;
};

class C_UserKindSetDialog : public C_UserSetDialog {
public:
    explicit C_UserKindSetDialog(I_UserListSources& rSources);
    void vNextBoard() override;
    int32_t iLocateKeyIn() override;
    void vSetListNumber(int32_t n) override;
    void vShowCategory(int32_t iCategory) override;
    void vShowCodePrefixGroup(const T_CommodityLocator& t) override;
};

// Runs the self-select editor on list n (0-9) of the navigator's active list:
// 1 when it was saved. Afterwards the navigator shows the self-select list.
int32_t iRunSelfSelectDialog(C_SHUTTLE* pShuttle, int32_t n);
// Runs the user sector editor on user sector n.
int32_t iRunUserKindDialog(C_SHUTTLE* pShuttle, int32_t n);

}  // namespace N_GridViewSetSelf
