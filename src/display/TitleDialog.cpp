/*
 * Asks for a title in a modal box: it saves the screen area beneath, paints the box, feeds input
 * events to a small edit and puts the area back at the end. C_TitleEdit holds only the text and a
 * cursor counted in bytes; vDrawEdit repaints the whole field after each event passed to it. The
 * cursor has to stay on a character boundary, so moves and deletions step by whole Big5
 * characters.
 */
#include "display/TitleDialog.h"

#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/TextOut.h"
#include "platform/Big5.h"

#include <new>
#include <vector>

// The control toolkit sits above the screen layer, so the dialog carries
// the least of an edit box itself: insert, delete, cursor keys.
void C_TitleEdit::vSetText(const std::string& s) {
    m_sText = s.substr(0, N_Platform::uBig5CutPos(s, m_uMaxBytes));
    m_uCursor = m_sText.size();
}

// Walks from the start because a Big5 trail byte can look like a lead byte or ASCII, so stepping
// back one byte is not reliable. With a one-byte and then a two-byte character, u = 3 visits 0 and
// 1 and returns 1.
size_t C_TitleEdit::uPrevPos(size_t u) const {
    size_t i = 0, prev = 0;
    while (i < u) {
        prev = i;
        i += N_Platform::uBig5CharLen(m_sText, i);
    }
    return prev;
}

void C_TitleEdit::vKey(int iCode) {
    switch (iCode) {
        case KEY_LEFT:
            if (m_uCursor > 0) m_uCursor = uPrevPos(m_uCursor);
            break;
        case KEY_RIGHT:
            if (m_uCursor < m_sText.size()) m_uCursor += N_Platform::uBig5CharLen(m_sText, m_uCursor);
            break;
        case KEY_HOME: m_uCursor = 0; break;
        case KEY_END: m_uCursor = m_sText.size(); break;
        case KEY_BACKSPACE:
            if (m_uCursor > 0) {
                const size_t p = uPrevPos(m_uCursor);
                m_sText.erase(p, m_uCursor - p);
                m_uCursor = p;
            }
            break;
        case KEY_DEL:
            if (m_uCursor < m_sText.size()) m_sText.erase(m_uCursor, N_Platform::uBig5CharLen(m_sText, m_uCursor));
            break;
        default: break;
    }
}

void C_TitleEdit::vChar(const char* p, int iBytes) {
    if (iBytes < 1 || iBytes > 2 || static_cast<unsigned char>(p[0]) < 0x20) return;
    // A character that does not fit is refused whole, so a two-byte one is never half inserted.
    if (m_sText.size() + size_t(iBytes) > m_uMaxBytes) return;
    m_sText.insert(m_uCursor, p, size_t(iBytes));
    m_uCursor += size_t(iBytes);
}

namespace {

void vDrawEdit(const C_TitleEdit& edit, int x, int y, int w, int r) {
    vSetFillStyle(1, 0);
    vDrawBar(x, y, x + w - 1, y + r - 1);
    vDrawRectangleColor(x, y, x + w - 1, y + r - 1, 7);
    vTextOut(x + 2, y, edit.sText(), 15);
    // Each byte takes half the font size: at r = 24 a cursor at byte 3 stands 36 pixels into the
    // text.
    const int cx = x + 2 + int(edit.uCursor()) * r / 2;
    vSetFillStyle(1, 14);
    vDrawBar(cx, y + r - 3, cx + r / 2 - 1, y + r - 2);
}

}  // namespace

bool bInputTitleDialog(std::string& sTitle) {
    const int S = iGetFontSize();
    // The size is 0 before the screen has a size record; 24 stands in, as r / 2 is a divisor
    // below.
    const int r = S > 0 ? S : 24;
    const int W = iGetScreenWidth(), H = iGetScreenHeight();
    const int left = (W - 20 * r) / 2, top = (H - 2 * r - 10) / 2;
    const int right = left + 20 * r - 1, bottom = top + 2 * r + 10 - 1;
    const int iBytesPerPixel = iGetBytesPerPixel();
    const int32_t lSize = lImageSize(left, top, right, bottom);
    uint8_t* pSaved = lSize > 0 ? new (std::nothrow) uint8_t[size_t(lSize)] : nullptr;
    if (!pSaved) return false;
    vGetImage(left, top, right, bottom, pSaved);

    vSetFillStyle(1, 0);
    vDrawBar(left, top, right, bottom);
    vSetLineStyle(0, 0, 1);
    vDrawRectangleColor(left, top, right, bottom, 14);
    vDrawRectangleColor(left + 2, top + 2, right - 2, bottom - 2, 14);
    vTextOut(left + 4, top + 4, "請輸入標題:", 15);

    const int ex = left + 4, ey = top + r + 6, ew = 20 * r - 8;
    // One cell stays free for the cursor.
    C_TitleEdit edit(size_t((ew - 4) / (r / 2) - 1));
    edit.vSetText(sTitle);
    vDrawEdit(edit, ex, ey, ew, r);

    // The edit has its own copy by now; clearing here leaves the title empty on each way out of
    // the loop except ENTER.
    sTitle.clear();
    bool bOk = false;
    for (;;) {
        if (rKeyFilterHooks().bCheckExitRequest()) break;
        I_InputHost& host = rInputHost();
        host.vFlushScreen();
        host.vSleep(10);
        T_InputEvent ev;
        if (iReadInputEvent(ev) == 0) continue;
        vFilterGlobalKeyEvent(ev);
        // A code of 0 after the filter leaves nothing for the dialog to handle.
        if (ev.wCode == 0) continue;
        if (ev.wCode == KEY_ESC || ev.wCode == KEY_CLOSING) break;
        if (ev.wCode == KEY_ENTER) {
            sTitle = edit.sText();
            bOk = true;
            break;
        }
        if (ev.wCode == KEY_CHAR_EVENT) {
            // A typed character arrives packed in nX, first byte in the low half, with its byte
            // count in cFlags.
            const char c[2] = {char(uint16_t(ev.nX) & 0xFF), char(uint16_t(ev.nX) >> 8)};
            edit.vChar(c, ev.cFlags);
        } else {
            edit.vKey(ev.wCode);
        }
        vDrawEdit(edit, ex, ey, ew, r);
    }
    // A display-mode switch in between makes the saved area useless.
    if (iGetBytesPerPixel() == iBytesPerPixel) vPutImage(left, top, pSaved);
    delete[] pSaved;
    return bOk;
}
