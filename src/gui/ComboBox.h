// The combo box: a text field with a drop-down list box.
#pragma once

#include "gui/Lable.h"
#include "gui/ListBox.h"

#include <cstdint>

namespace N_GUI {
namespace N_Controls {

// A text field with a drop-down list, which keeps its open state apart from the picture on the
// screen: the handlers change m_bOpen and the next vDraw shows or removes the list.
class C_ComboBox : public C_Control {
public:
    C_ComboBox();
    ~C_ComboBox() override;

    void vAddItem(const char* pszText);
    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vDraw() override;
    void vOnKey(T_GuiEvent* pEvent) override;
    std::string sGetText() const { return m_tText.m_sText; }

    C_Lable m_tText;
    C_Lable m_tButton;
    C_ListBox m_tList;
    uint8_t m_bOpen = 0;
    // Set when an open list closes and not cleared by the combo, so the owner can notice the
    // closing once and reset it.
    uint8_t m_bClosing = 0;
    int32_t m_iItemColor = 14;
    int32_t m_iItemCurColor = 2;

private:
    void vClose();
    void vTakeCurrentText();
    bool bInList(int32_t x, int32_t y) const;
    static void vOnFocus(void* pData, T_GuiEvent* pEvent);
    static void vOnWheel(void* pData, T_GuiEvent* pEvent);
    static void vOnButtonDown(void* pData, T_GuiEvent* pEvent);
    static void vOnDoubleClick(void* pData, T_GuiEvent* pEvent);
};

}  // namespace N_Controls
}  // namespace N_GUI
