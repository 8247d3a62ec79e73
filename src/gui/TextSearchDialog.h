// The commodity choosers: a list of choices grouped into kinds, narrowed by
// typing. This holds the choice record, the grid row source, the common
// dialog state and the one-list search dialog.
#pragma once

#include "gui/Application.h"
#include "gui/ComboBox.h"
#include "gui/EditBox.h"
#include "gui/GridView.h"
#include "gui/Lable.h"

#include <cstdint>
#include <string>
#include <vector>

// One choice, and also one kind.
struct T_SearchItem {
    std::string sName;
    std::string sKey;     // sName upper-cased byte by byte
    std::string sReturn;
    int32_t iColour = 15;

    void sUpperCode(const std::string& sNameIn, const std::string& sReturnIn, int32_t iColourIn);
    // The text upper-cased the same way is found anywhere in sKey; an
    // empty text matches every item.
    bool bContainsUpper(const std::string& sText) const;
    // Any of the words is found (none for no words).
    bool bContainsAnyUpper(const std::vector<std::string>& vWords) const;
};

namespace N_TEXT_SEARCH {

// Every byte a-z to A-Z, trail bytes of Big5 characters included.
std::string sUpperBytes(const std::string& s);
// The words typed in the search box, split at blanks.
std::vector<std::string> vTypedWords(const N_GUI::N_Controls::C_EditBox& rEdit);

class C_SearchData : public N_GUI::N_Controls::C_GridView::I_Data {
public:
    class C_Item0 : public N_GUI::N_Controls::C_GridView::I_Item {
    public:
        C_Item0() : I_Item("選項名稱") {}
        void vGetCellInfo(void* pRow, N_GUI::N_Controls::T_CellInfo* pInfo, bool bSelected) override;
    };

    C_SearchData();
    ~C_SearchData() override;
    void* pGetRow(int32_t iIndex) override;
    int32_t iGetRowCount() override { return static_cast<int32_t>(m_vRows.size()); }
    void vDrawRowBackground(N_GUI::N_Controls::T_RowColours* pColours, int32_t iIndex,
                            N_GUI::N_Controls::T_GridRowStrip* pStrip, bool bSelected) override;
    bool bIsRowSelectable(int32_t) override { return true; }

    std::vector<T_SearchItem> m_vRows;
};

class I_TextSearchDialog : public N_GUI::C_Dialog {
public:
    I_TextSearchDialog(const std::vector<T_SearchItem>& vKinds, const std::vector<std::vector<T_SearchItem>>& vItems);
    ~I_TextSearchDialog() override;
    void vOnKey(N_GUI::T_GuiEvent*) override {}
    virtual std::string sGetResultText(int32_t iWhich) = 0;
    virtual void vSetSearchText(const std::string& sText) = 0;

    std::vector<T_SearchItem> m_vKinds;
    std::vector<std::vector<T_SearchItem>> m_vItems;
    int32_t m_iResult = 2;  // 0 accepted empty, 1 accepted, 2 cancelled
    int32_t m_iFontSize = 0;
};

// Posts ENTER or ESC into the screen's input queue (handlers of labels and grids).
void vPostEnterKey(void* pData, N_GUI::T_GuiEvent* pEvent);
void vPostEscKey(void* pData, N_GUI::T_GuiEvent* pEvent);

class C_TextSearchDialog : public I_TextSearchDialog {
public:
    // Caller 171 remembers the chosen kind; 999 makes TAB only reset the list.
    C_TextSearchDialog(const std::vector<T_SearchItem>& vKinds, const std::vector<std::vector<T_SearchItem>>& vItems,
                       const char* pszSwitchText, int32_t iCallerCode);
    ~C_TextSearchDialog() override;

    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vDraw() override;
    bool bDoModal() override;
    std::string sGetResultText(int32_t iWhich) override;
    void vSetSearchText(const std::string&) override {}

    void vInitTexts();
    void vLayoutGrid();
    bool bGetKindItems(const std::string& sKind, std::vector<T_SearchItem>& vOut, bool bNext);
    void vFilterByText();
    void vShowKind(bool bNext);
    void vRefresh(bool bFilter);
    void vRestoreKind();
    bool bSaveKind();

    struct T_Rect {
        int32_t x = 0, y = 0, w = 0, h = 0;
    };
    T_Rect m_rcFrame, m_rcGridFrame, m_rcEditFrame, m_rcButtons, m_rcHint;
    N_GUI::C_Application m_oApplication;
    N_GUI::N_Controls::C_ComboBox m_oKindBox;
    N_GUI::N_Controls::C_GridView m_oGrid;
    N_GUI::N_Controls::C_EditBox m_oEdit;
    N_GUI::N_Controls::C_Lable m_oEnterLabel;
    N_GUI::N_Controls::C_Lable m_oEscLabel;
    N_GUI::N_Controls::C_Lable m_oHintLine1;
    N_GUI::N_Controls::C_Lable m_oHintLine2;
    C_SearchData m_oData;
    std::string m_sSwitchText;
    int32_t m_iCallerCode = 0;

private:
    void vDrawGridFrame(bool bFocused);
    void vCentre();
    static void vOnGridFocus(void* pData, N_GUI::T_GuiEvent* pEvent);
    static void vOnEditChanged(void* pData, N_GUI::T_GuiEvent* pEvent);
};

}  // namespace N_TEXT_SEARCH
