// The list box: a paged list of coloured text items with a cursor row and
// optional reordering by Shift+arrows or by dragging.
#pragma once

#include "gui/Control.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace N_GUI {
namespace N_Controls {

// Declared only, which is enough for the std::unique_ptr member. Code that destroys or resets
// m_pRows needs the full type, so the destructor is declared here and must be defined where
// C_TextControl is complete.
class C_TextControl;

struct T_ListItem {
    std::string sText;
    int32_t iColor = 15;
    int32_t iColorKind = 0;
    int32_t iCurColor = 0;
    int32_t iCurColorKind = 0;
    int32_t iValue = 0;
};

class C_ListBox : public C_Control {
public:
    C_ListBox();
    ~C_ListBox() override;
    // m_pRows has a single owner, so a list box can't be copied; pass it by reference or pointer.
    C_ListBox(const C_ListBox&) = delete;
    C_ListBox& operator=(const C_ListBox&) = delete;

    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vOnKey(T_GuiEvent* pEvent) override;
    void vDraw() override;
    virtual void vSetBkColor(int32_t iColor, int32_t iKind);

    int32_t iSetCurSel(int32_t iIndex);
    int32_t iGetCurSel() const;
    int32_t iItemAt(int32_t x, int32_t y) const;
    void vRedrawItems();
    int iFontSize() const;
    void vSetFontSize(int iSize);
    // Read from the vector at each call, so it follows direct changes to m_vItems; an empty list
    // gives 0.
    int32_t iCount() const { return static_cast<int32_t>(m_vItems.size()); }

    // Items are held by value, so adding or removing one can invalidate pointers and references to
    // the others.
    std::vector<T_ListItem> m_vItems;
    std::unique_ptr<C_TextControl> m_pRows;
    int32_t m_iCurBkColor = 15;
    int32_t m_iCurBkColorKind = 0;
    int32_t m_iBkColor = 0;
    int32_t m_iBkColorKind = 0;
    int32_t m_iHOffset = 0;
    int32_t m_iTop = 0;
    int32_t m_iCurRow = 0;
    int32_t m_iMaxLen = 0;
    int32_t m_iPageRows = 0;
    uint8_t m_bShowCursor = 1;
    uint8_t m_bReorder = 0;

    // Cursor steps; true when the current item changed.
    bool bCursorUp();
    bool bCursorDown();

private:
    void vDrawRows();
    void vSwap(int32_t a, int32_t b);
    void vPageDownLimits();
    // These handlers are static and have no this, so the instance has to be reached through pData.
    static void vOnButtonDown(void* pData, T_GuiEvent* pEvent);
    static void vOnButtonUp(void* pData, T_GuiEvent* pEvent);
    static void vOnDrag(void* pData, T_GuiEvent* pEvent);
    static void vOnWheel(void* pData, T_GuiEvent* pEvent);
};

}  // namespace N_Controls
}  // namespace N_GUI
