#include "gui/HelpMessageDialog.h"

#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/TextOut.h"
#include "gui/YesNoDialog.h"


namespace N_DialogBoxes {

namespace {

void vWheel(void*, N_GUI::T_GuiEvent* e) { bPostKey(e->iCode == MOUSE_WHEEL_UP ? KEY_PGUP : KEY_PGDN, 0); }

}  // namespace

std::string sWrapHelpText(const std::string& sText, int n) {
    if (static_cast<int>(sText.size()) <= n) return sWrapMessage(sText, n);
    std::string sOut;
    size_t i = 0;
    while (i < sText.size()) {
        int iTaken = 0;
        bool bSeenCr = false;
        while (i < sText.size() && iTaken < n - 1) {
            const unsigned char c = static_cast<unsigned char>(sText[i]);
            if (c == '\r' && !bSeenCr) {
                bSeenCr = true;
                ++i;
                continue;
            }
            if (c == '\n' && bSeenCr) {
                ++i;
                break;
            }
            iTaken += iTakeCharacter(sText, i, sOut);
        }
        sOut += '\n';
        if (n <= 1) break;  // no room for anything: stop rather than loop
    }
    return sOut;
}

C_HelpMessageDialog::C_HelpMessageDialog() {
    vAddChild(&m_oText);
    vSetTextStyle(m_oText, 14, 0);
    vSetText("確認嗎？");
    m_oText.vSetMouseHandler(this, vWheel);
    m_oText.vSetFocus(true);
}

C_HelpMessageDialog::~C_HelpMessageDialog() = default;

void C_HelpMessageDialog::vSetText(const std::string& sText) {
    vTakeText(m_oText, sText);
}

void C_HelpMessageDialog::vSetRect(int32_t x, int32_t y, int32_t W, int32_t H) {
    C_Control::vSetRect(x, y, W, H);
    const int32_t h = iFontSize() / 2;
    m_oText.vSetRect(x + 4 + h, y + 4 + h, W - 8 - 2 * h, H - 8 - 2 * h);
}

void C_HelpMessageDialog::vDraw() {
    vDrawAnswerBoxFrame(m_iX, m_iY, iRight(), iBottom());
    m_oText.vDraw();
}

int C_HelpMessageDialog::iDoModal() {
    N_GUI::C_Application app;
    app.vAddControl(this);
    m_oText.vSetFocus(true);

    vOpenCentred(m_oText, sWrapHelpText);

    int iResult = -1;
    while (iResult < 0) {
        N_GUI::T_GuiEvent ev = N_GUI::C_Application::vGetEvent();
        if (ev.iKind == N_GUI::GUI_EVENT_KEY) {
            switch (ev.iCode) {
                case 0: app.vRunTimers(); continue;
                case 'Y':
                case KEY_ENTER: iResult = 1; continue;
                case 'N':
                case KEY_ESC:
                case KEY_CLOSING: iResult = 0; continue;
                default: break;
            }
        }
        app.bDispatchEvent(&ev);
    }
    vRestoreBackground();
    app.vRemoveControl(this);
    return iResult;
}

}  // namespace N_DialogBoxes
