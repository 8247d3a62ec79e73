// The option commodity menu: categories on the left, the commodities of
// the category under the cursor on the right, and a search line that
// narrows both lists.
#pragma once

#include "gui/TextSearchDialog.h"

#include <cstdint>
#include <string>
#include <vector>

namespace N_TEXT_SEARCH {

class C_TextSearchDialog2 : public I_TextSearchDialog {
public:
    C_TextSearchDialog2(const std::vector<T_SearchItem>& vKinds, const std::vector<std::vector<T_SearchItem>>& vItems);
    ~C_TextSearchDialog2() override;

    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vDraw() override;
    bool bDoModal() override;
    // 0 the cursor category's return text, 1 the cursor commodity's.
    std::string sGetResultText(int32_t iWhich) override;
    void vSetSearchText(const std::string& sText) override { m_sSearchText = sText; }

    void vSetLists(const std::vector<T_SearchItem>& vKinds, const std::vector<std::vector<T_SearchItem>>& vItems);
    void vShowCategoryItems();
    void vFilterByText();

    N_GUI::C_Application m_oApplication;
    N_GUI::N_Controls::C_Lable m_oTitle;
    std::string m_sCategoryHeader = "分類項";
    C_SearchData m_oCategoryData;
    N_GUI::N_Controls::C_GridView m_oCategoryGrid;
    std::string m_sItemHeader = "商品項";
    C_SearchData m_oItemData;
    N_GUI::N_Controls::C_GridView m_oItemGrid;
    std::string m_sSearchText;
    N_GUI::N_Controls::C_Lable m_oSearchLabel;
    N_GUI::N_Controls::C_EditBox m_oEdit;
    N_GUI::N_Controls::C_Lable m_oEnterLabel;
    N_GUI::N_Controls::C_Lable m_oEscLabel;
    std::vector<T_SearchItem> m_vShownKinds;
    std::vector<std::vector<T_SearchItem>> m_vShownItems;

private:
    void vInitControls();
    void vDefineColumns();
    // True when the run is done.
    bool bHandleKey(const N_GUI::T_GuiEvent& ev);
    void vDrawFrame(const N_GUI::C_Control& c, int iColor);
    int iGridColor(const N_GUI::N_Controls::C_GridView& g) const;
    static void vOnCategoryFocus(void* pData, N_GUI::T_GuiEvent* pEvent);
    static void vOnItemFocus(void* pData, N_GUI::T_GuiEvent* pEvent);
    static void vOnEditFocus(void* pData, N_GUI::T_GuiEvent* pEvent);
    static void vOnCategoryMoved(void* pData, N_GUI::T_GuiEvent* pEvent);
    static void vOnEditChanged(void* pData, N_GUI::T_GuiEvent* pEvent);
};

// The owner through which screens run either search dialog.
class C_TextSearchMenu {
public:
    virtual ~C_TextSearchMenu();
    void vCreateSearchDialog(const std::vector<T_SearchItem>& vKinds,
                             const std::vector<std::vector<T_SearchItem>>& vItems, const char* pszSwitchText,
                             int32_t iCallerCode);
    void vCreateOptionDialog(const std::vector<T_SearchItem>& vKinds,
                             const std::vector<std::vector<T_SearchItem>>& vItems);
    // 0 accepted with an empty list, 1 accepted, 2 cancelled or no dialog.
    int32_t iRun();
    std::string sGetChoice();
    std::string sGetKindName();

    std::unique_ptr<I_TextSearchDialog> m_pDialog;
};

}  // namespace N_TEXT_SEARCH
