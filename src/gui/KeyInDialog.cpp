#include "gui/KeyInDialog.h"

#include "display/DrawApi.h"
#include "foundation/KeyCode.h"
#include "display/TextOut.h"
#include "gui/TextBase.h"
#include "gui/YesNoDialog.h"

namespace N_DialogBoxes {

namespace {

int iFont() {
    const int f = iGetFontSize();
    return f > 0 ? f : 24;
}

void vClickOk(void* p, N_GUI::T_GuiEvent*) { static_cast<C_KeyInDialog*>(p)->m_iClickedButton = 1; }
void vClickCancel(void* p, N_GUI::T_GuiEvent*) { static_cast<C_KeyInDialog*>(p)->m_iClickedButton = 2; }

}  // namespace

C_KeyInDialog::C_KeyInDialog() {
    m_oCaption.vSetText("設定參數:");
    m_oCaption.vSetFontSize(iFont());
    m_oCaption.vSetTextColor(10, 0);
    m_oCaption.m_iHAlign = N_GUI::N_Controls::ALIGN_LEFT;
    vSetTextStyle(m_oEdit, 15, 8);
    vMakeButtonLabel(m_oOk, true);
    vMakeButtonLabel(m_oCancel, true);
    m_oOk.vSetText("確認(ENTER)");
    m_oCancel.vSetText("取消(ESC)");
    vAddChild(&m_oEdit);
    vAddChild(&m_oOk);
    vAddChild(&m_oCancel);
    m_oEdit.vSetFocus(true);
    m_oOk.vSetEventHandler(MOUSE_LBUTTON_DOWN, this, vClickOk);
    m_oCancel.vSetEventHandler(MOUSE_LBUTTON_DOWN, this, vClickCancel);
}

C_KeyInDialog::~C_KeyInDialog() = default;

void C_KeyInDialog::vSetRect(int32_t x, int32_t y, int32_t W, int32_t H) {
    C_Control::vSetRect(x, y, W, H);
    const int32_t F = iFont(), h = F / 2;
    const int32_t cw = h * static_cast<int32_t>(m_oCaption.m_sText.size());
    const int32_t ow = h * static_cast<int32_t>(m_oOk.m_sText.size());
    const int32_t c3 = (H - 2 * F) / 3;
    m_oCaption.vSetRect(x + h, y + c3, cw, F);
    m_oEdit.vSetRect(x + 2 * h + cw, y + c3, W - 3 * h - cw, F);
    const int32_t yr = y + F + 2 * c3;
    const int32_t xo = x + (W - h - 2 * ow) / 2;
    m_oOk.vSetRect(xo, yr, ow, F);
    m_oCancel.vSetRect(xo + ow + h, yr, ow, F);
}

void C_KeyInDialog::vDraw() {
    vSetFillStyle(1, 0);
    vDrawBar(m_iX, m_iY, iRight(), iBottom());
    vDrawRectangleColor(m_iX, m_iY, iRight(), iBottom(), 14);
    m_oCaption.vDraw();
    m_oEdit.vDraw();
    m_oOk.vDraw();
    m_oCancel.vDraw();
}

int32_t C_KeyInDialog::iDialogUnit() { return iFont(); }

bool bRunOkCancelLoop(N_GUI::C_Application& app, const int& iClickedButton,
                      const std::function<void(int32_t)>& fnKey) {
    for (;;) {
        N_GUI::T_GuiEvent ev = N_GUI::C_Application::vGetEvent();
        if (ev.iKind == N_GUI::GUI_EVENT_KEY) {
            if (ev.iCode == 0) {
                app.vRunTimers();
                continue;
            }
            if (fnKey) fnKey(ev.iCode);
            if (ev.iCode == KEY_ESC || ev.iCode == KEY_CLOSING) return false;
            if (ev.iCode == KEY_ENTER) return true;
        }
        app.bDispatchEvent(&ev);
        if (iClickedButton == 1) return true;
        if (iClickedButton == 2) return false;
    }
}

bool C_KeyInDialog::bDoModal() {
    N_GUI::C_Application app;
    app.vAddControl(this);
    m_oEdit.vSetFocus(true);
    // The value it opens with is selected: typing replaces it, an arrow key
    // or Home/End keeps it for editing. (The focus taken above ends any
    // selection made before.)
    if (N_GUI::N_Controls::C_TextBase* t = m_oEdit.pText()) t->vSelectAll();
    const int32_t F = iDialogUnit();
    const int32_t W = 15 * F, H = static_cast<int32_t>(3.5 * F);
    vSetRect((iGetScreenWidth() - W) / 2, (iGetScreenHeight() - H) / 2, W, H);
    vDraw();
    m_iClickedButton = 0;  // a click of an earlier run does not end this one
    const bool bResult = bRunOkCancelLoop(app, m_iClickedButton);
    m_sInput = m_oEdit.sGetText();
    app.vRemoveControl(this);
    return bResult;
}

std::string C_KeyInDialog::sGetInputText() {
    m_sInput = m_oEdit.sGetText();
    return m_sInput;
}

}  // namespace N_DialogBoxes
