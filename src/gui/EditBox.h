// The single-line edit box and the multi-line read-only text box, both
// wrapping the text engine.
#pragma once

#include "gui/Control.h"
#include "gui/TextBase.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace N_GUI {
namespace N_Controls {

class C_EditBox : public C_Control {
public:
    C_EditBox();
    ~C_EditBox() override;

    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vOnKey(T_GuiEvent* pEvent) override;
    void vDraw() override;
    void vSetTextOfEdit(std::string_view sText);
    std::string sGetText() const { return m_pText ? m_pText->sGetText() : std::string(); }
    void vSetFontSize(int iSize);

    // Null when the engine could not be made: the box is then inert.
    C_TextBase* pText() const { return m_pText.get(); }

    // The box's own focus handling (caret timer, selection); an owner that
    // installs its own focus handler passes the notice on to it.
    static void vOnFocus(void* pData, T_GuiEvent* pEvent);

    std::unique_ptr<C_TextBase> m_pText;
    uint8_t m_bReady = 0;
    uint8_t m_bDragging = 0;
    int32_t m_iDragCol = 0;
    int32_t m_iDragLine = 0;
    int32_t m_iSeenChanges = 0;

protected:
    // The text box makes its engine in reading mode.
    explicit C_EditBox(bool bReading);
    void vRegisterMouseHandlers();

private:
    static void vOnButtonDown(void* pData, T_GuiEvent* pEvent);
    static void vOnMouseMove(void* pData, T_GuiEvent* pEvent);
    static void vOnButtonUp(void* pData, T_GuiEvent* pEvent);
    static void vOnCaretTimer(C_Control* pControl, T_GuiEvent* pEvent);
};

class C_TextBox : public C_EditBox {
public:
    C_TextBox();
    void vOnKey(T_GuiEvent* pEvent) override;

private:
    static void vOnFocus(void* pData, T_GuiEvent* pEvent);
    static void vOnWheel(void* pData, T_GuiEvent* pEvent);
};

}  // namespace N_Controls
}  // namespace N_GUI
