/*
 * Wraps a notice into rows of about 40 bytes and draws it in a frame at the middle of the screen.
 * vWrapMessage moves the text from m_sMessage into the edit control; vDraw measures what the
 * control holds, so a changed message shows only after wrapping again. vRefresh does the whole
 * round: wrap, restore the background, draw.
 */
#include "gui/MessageBox.h"

#include "display/DrawApi.h"
#include "display/TextOut.h"
#include "gui/TextSearch.h"

#include <vector>

namespace N_GUI {
namespace N_Controls {

namespace {
constexpr size_t kWrap = 40;
}

C_MessageBox::C_MessageBox() {
    if (C_TextBase* p = m_tEdit.pText()) {
        p->vDefineStyle("document.default", 14, 0, 1, 0);
        p->m_tDoc.m_bMultiLine = 1;
        p->m_bReadOnly = 1;
    }
}

C_MessageBox::~C_MessageBox() {
    vRestoreBackground();
}

std::string C_MessageBox::sWrapText(const std::string& sMessage) {
    std::vector<std::string> vPieces;
    vSplitString(sMessage, "\r\n", vPieces);
    std::string sOut;
    for (const std::string& s : vPieces) {
        if (s.size() <= kWrap) {
            sOut += s + "\r\n ";
            continue;
        }
        size_t i = 0;
        for (size_t k = 0; k < s.size() / kWrap; ++k) {
            // With 39 single bytes before a two-byte character, the row ends at 41 bytes instead
            // of splitting the character.
            const size_t uStart = i;
            // A byte with its top bit set takes the next byte with it.
            while (i < s.size() && i - uStart < kWrap) i += (static_cast<unsigned char>(s[i]) & 0x80) ? 2 : 1;
            // A lead byte at the very end steps one past the string; the clamp keeps the next
            // substr in range.
            i = std::min(i, s.size());
            sOut += s.substr(uStart, i - uStart) + "\r\n ";
        }
        if (i < s.size()) sOut += s.substr(i) + "\r\n ";
    }
    return sOut;
}

void C_MessageBox::vWrapMessage() {
    if (C_TextBase* p = m_tEdit.pText()) p->vSetText(sWrapText(m_sMessage), p->m_iTypeStyle);
}

void C_MessageBox::vDraw() {
    C_TextBase* p = m_tEdit.pText();
    if (!p) return;
    std::vector<std::string> vPieces;
    vSplitString(p->sGetText(), "\r\n", vPieces);
    if (vPieces.empty()) return;
    const int n = static_cast<int>(vPieces.size());
    const int F = iGetFontSize(), W = iGetScreenWidth(), H = iGetScreenHeight();
    const int left = W / 2 - F * 40 / 4;
    // For F 16, two rows and a 800 by 600 screen, left is 240, right 575, top 239 and bottom 287:
    // one row more than the text needs.
    const int top = (H - 3 * (F / 8) - 3 * F - n * F - 4) / 2 - F;
    const int right = left + 20 * F + F - 1;
    const int bottom = top + F * (n + 1);
    C_Control::vSetRect(left - 2, top - 2, right - left + 6, bottom - top + 6);
    m_tEdit.vSetFontSize(F);
    m_tEdit.vSetRect(left, top, right - left, bottom - top);
    vAddChild(&m_tEdit);
    vSaveBackground();
    m_bShown = true;
    m_tEdit.vDraw();
    T_ViewSettings v;
    vGetViewSettings(&v);
    ::vSetViewPort(0, 0, iGetMaxX(), iGetMaxY(), 1);
    ::vDrawRectangleColor(left - 1, top - 1, right + 1, bottom + 1, 9);
    vRestoreViewSettings(v);
}

void C_MessageBox::vRefresh() {
    vWrapMessage();
    vRemoveChild(&m_tEdit);
    // The old picture goes back before vDraw saves again, or the saved background would contain
    // the old box. m_bShown stays false when vDraw returns early.
    if (m_bShown) vRestoreBackground();
    m_bShown = false;
    vDraw();
}

}  // namespace N_Controls
}  // namespace N_GUI
