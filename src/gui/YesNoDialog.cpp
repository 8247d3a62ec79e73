#include "gui/YesNoDialog.h"

#include "display/DrawApi.h"
#include "foundation/KeyCode.h"
#include "display/TextOut.h"

#include <algorithm>

namespace N_DialogBoxes {

namespace {

void vClickYes(void* p, N_GUI::T_GuiEvent*) { static_cast<C_YesNoDialog*>(p)->m_iClickedButton = 1; }
void vClickNo(void* p, N_GUI::T_GuiEvent*) { static_cast<C_YesNoDialog*>(p)->m_iClickedButton = 2; }

}  // namespace

std::string sWrapMessage(const std::string& sText, int n) {
    const int iLen = static_cast<int>(sText.size());
    if (iLen <= n) {
        const int iPad = iLen < 23 ? (23 - iLen) / 2 : 0;
        return std::string(static_cast<size_t>(iPad), ' ') + sText;
    }
    std::string sOut;
    size_t i = 0;
    const int iPasses = n > 0 ? iLen / n : 0;
    for (int k = 0; k < iPasses && i < sText.size(); ++k) {
        int iTaken = 0;
        while (iTaken < n && i < sText.size()) {
            iTaken += iTakeCharacter(sText, i, sOut);
        }
        sOut += '\n';
    }
    if (i < sText.size()) {
        sOut.append(sText, i, std::string::npos);
        sOut += '\n';
    }
    return sOut;
}

int iTakeCharacter(const std::string& sText, size_t& i, std::string& sOut) {
    const int n = static_cast<unsigned char>(sText[i]) >= 0x80 && i + 1 < sText.size() ? 2 : 1;
    sOut.append(sText, i, static_cast<size_t>(n));
    i += static_cast<size_t>(n);
    return n;
}

void vMakeButtonLabel(N_GUI::N_Controls::C_Lable& l, bool bHover) {
    l.vSetFontSize(C_AnswerBox::iFontSize());
    l.vSetTextColor(11, 0);
    l.vSetBkColor(0, 0);
    if (bHover) vEnableLabelHover(l);
}

void vSetTextStyle(N_GUI::N_Controls::C_EditBox& box, int32_t iText, int32_t iBk) {
    if (N_GUI::N_Controls::C_TextBase* t = box.pText()) {
        t->vDefineStyle("document.default", iText, 0, iBk, 0);
        t->vSetFontSize(C_AnswerBox::iFontSize());
    }
}

void vSetBoxText(N_GUI::N_Controls::C_EditBox& box, const std::string& sText) {
    if (N_GUI::N_Controls::C_TextBase* t = box.pText()) t->vSetText(sText, t->iFindStyle("document.default"));
}

int iBoxLineCount(const N_GUI::N_Controls::C_EditBox& box) {
    return box.pText() ? box.pText()->m_tDoc.iLineCount() : 0;
}

int iBoxLongestLine(const N_GUI::N_Controls::C_EditBox& box) {
    int n = 0;
    if (const N_GUI::N_Controls::C_TextBase* t = box.pText())
        for (int i = 0; i < t->m_tDoc.iLineCount(); ++i) n = std::max(n, t->m_tDoc.iLineLength(i));
    return n;
}

void vDrawAnswerBoxFrame(int32_t x, int32_t y, int32_t r, int32_t b) {
    vSetFillStyle(1, 0);
    vDrawBar(x, y, r, b);
    vDrawRectangleColor(x, y, r, b, 15);
    for (int i = 1; i <= 3; ++i) vDrawRectangleColor(x + i, y + i, r - i, b - i, 10);
}

C_YesNoDialog::C_YesNoDialog(int iButtonMode, bool bRedrawCloses) {
    m_iButtonMode = iButtonMode >= 0 && iButtonMode <= 3 ? iButtonMode : 0;
    m_bRedrawCloses = bRedrawCloses;
    m_bRewrap = m_iButtonMode != 3;
    vAddChild(&m_oMessage);
    vAddChild(&m_oYes);
    vAddChild(&m_oNo);
    vSetTextStyle(m_oMessage, 14, 0);
    vMakeButtonLabel(m_oYes, true);
    vMakeButtonLabel(m_oNo, m_iButtonMode != 3);
    vSetMessage("確認嗎？");
    if (m_iButtonMode == 1)
        vSetButtons("確認(Y or 1)", "取消(N or 0)");
    else
        vSetButtons("確認(Y)", "取消(N)");
    m_oMessage.vSetFocus(true);
    m_oYes.vSetEventHandler(MOUSE_LBUTTON_DOWN, this, vClickYes);
    m_oNo.vSetEventHandler(MOUSE_LBUTTON_DOWN, this, vClickNo);
}

C_YesNoDialog::~C_YesNoDialog() = default;

void C_YesNoDialog::vSetMessage(const std::string& sText) {
    vTakeText(m_oMessage, sText);
}

void C_YesNoDialog::vSetButtons(const std::string& sYes, const std::string& sNo) {
    m_oYes.vSetText(sYes);
    m_oNo.vSetText(sNo);
}

void C_YesNoDialog::vSetRect(int32_t x, int32_t y, int32_t W, int32_t H) {
    C_Control::vSetRect(x, y, W, H);
    const int32_t F = C_AnswerBox::iFontSize(), h = F / 2;
    m_oMessage.vSetRect(x + 4 + h, y + 4 + h, W - 8 - 2 * h, H - 8 - 3 * h - F);
    const int32_t bw = h * static_cast<int32_t>(std::max(m_oYes.m_sText.size(), m_oNo.m_sText.size()));
    const int32_t g = (W - 8 - 2 * bw - h) / 2;
    const int32_t yb = y + H - 4 - h - F;
    if (m_iButtonMode == 3) {
        m_oYes.vSetRect(x + 4 + g, yb, (W - 1) / 2 + bw / 2, F);
        m_oNo.vSetRect(0, 0, 0, 0);
    } else {
        m_oYes.vSetRect(x + 4 + g, yb, bw, F);
        m_oNo.vSetRect(x + W - 4 - g - bw, yb, bw, F);
    }
}

void C_YesNoDialog::vDraw() {
    vDrawAnswerBoxFrame(m_iX, m_iY, iRight(), iBottom());
    m_oMessage.vDraw();
    m_oYes.vDraw();
    if (m_iButtonMode != 3) m_oNo.vDraw();
}

int C_YesNoDialog::iDoModal() {
    N_GUI::C_Application app;
    app.vAddControl(this);
    m_oMessage.vSetFocus(true);

    vOpenCentred(m_oMessage, sWrapMessage);

    int iResult = -1;
    while (iResult < 0) {
        N_GUI::T_GuiEvent ev = N_GUI::C_Application::vGetEvent();
        if (ev.iKind == N_GUI::GUI_EVENT_KEY && ev.iCode == 0) {
            app.vRunTimers();  // nothing was read
            continue;
        }
        if (ev.iKind == N_GUI::GUI_EVENT_KEY) {
            const int c = ev.iCode;
            if (c == KEY_REDRAW && m_bRedrawCloses) {
                iResult = 2;
                break;
            }
            if (m_iButtonMode == 1 && c == '1') {
                iResult = 1;
                break;
            }
            if (m_iButtonMode == 1 && (c == '0' || c == KEY_ESC)) {
                iResult = 0;
                break;
            }
            if (m_iButtonMode == 2) {
                iResult = 0;
                break;
            }
            if (c == 'N' && m_iButtonMode != 3) {
                iResult = 0;
                break;
            }
            if (c == 'Y' || c == KEY_ENTER) {
                iResult = 1;
                break;
            }
            if (c == KEY_CLOSING || c == KEY_ESC) {
                iResult = 0;
                break;
            }
        }
        switch (ev.iCode) {
            case KEY_PGUP:
            case KEY_PGDN:
            case KEY_LEFT:
            case KEY_UP:
            case KEY_RIGHT:
            case KEY_DOWN:
            case MOUSE_WHEEL_UP:
            case MOUSE_WHEEL_DOWN:
                if (ev.iKind != N_GUI::GUI_EVENT_CHAR) continue;
                break;
            default: break;
        }
        app.bDispatchEvent(&ev);
        if (m_iClickedButton == 1) iResult = 1;
        if (m_iClickedButton == 2) iResult = 0;
    }
    vRestoreBackground();
    app.vRemoveControl(this);
    return iResult;
}

bool bAskYesNo(const std::string& sText) {
    C_YesNoDialog dlg(0, false);
    dlg.vSetMessage(sText);
    return dlg.iDoModal() == 1;
}

}  // namespace N_DialogBoxes
