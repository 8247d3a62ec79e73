/*
 * Draws and drives four text controls for dialogs: a label, a scrolling text view, a one-line edit
 * field and a list. They share a grid where a row is one font height and a column half of it, and
 * where each byte of text takes one column, so a two-byte Big5 character fills two. The key
 * handlers skip events marked as handled, mark those they use and redraw by themselves. Setting
 * text or the current item from code changes state only, and the caller draws.
 */
#include "gui/DialogControls.h"

#include "display/DrawApi.h"
#include "display/KeyCode.h"
#include "display/TextOut.h"
#include "platform/Big5.h"

#include <algorithm>

namespace N_DialogBoxes {

namespace {

// Never returns 0 or less, because the row counts and iItemAt divide by it.
int iFont() {
    const int f = iGetFontSize();
    return f > 0 ? f : 16;
}

void vFill(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t iColor) {
    vSetFillStyle(1, static_cast<uint32_t>(iColor));
    vDrawBar(x1, y1, x2, y2);
}

// The text that fits from a byte offset into n half-width columns, whole
// characters only.
std::string sVisible(const std::string& s, int iFrom, int n) {
    // Both guards protect the casts below: a start past the end or a negative count would turn
    // into a huge size_t.
    if (iFrom >= static_cast<int>(s.size()) || n <= 0) return std::string();
    const std::string_view v(s.data() + iFrom, s.size() - static_cast<size_t>(iFrom));
    return std::string(v.substr(0, N_Platform::uBig5CutPos(v, static_cast<size_t>(n))));
}

}  // namespace

// ---- label ---------------------------------------------------------------

C_DialogLabel::C_DialogLabel() = default;

void C_DialogLabel::vDraw() {
    if (m_iWidth <= 0 || m_iHeight <= 0) return;
    vFill(m_iX, m_iY, iRight(), iBottom(), m_iBkColor);
    const int f = iFont(), h = f / 2;
    const int w = h * static_cast<int>(m_sText.size());
    // Alignment 0 is left, 1 right and any other value centred. Ten bytes at font 16 are 80
    // pixels, so in a label 160 wide they start at 80 or 40. Text wider than the label gives a
    // negative x, which is raised to 0 so that its beginning stays visible.
    int x = m_iHAlign == 0 ? 0 : m_iHAlign == 1 ? m_iWidth - w : (m_iWidth - w) / 2;
    int y = (m_iHeight - f) / 2;
    x = std::max(x, 0);
    y = std::max(y, 0);
    vTextOut(m_iX + x, m_iY + y, m_sText, static_cast<uint32_t>(m_iTextColor));
}

void C_DialogLabel::vEnableHover() {
    vSetEventHandler(N_GUI::GUI_CODE_HOVER, this, [](void* p, N_GUI::T_GuiEvent* e) {
        auto* pLabel = static_cast<C_DialogLabel*>(p);
        // Leaving sets the background to 0, not to the colour it had before the hover.
        pLabel->m_iBkColor = e->cState ? 8 : 0;
        pLabel->vDraw();
    });
}

// ---- text view -------------------------------------------------------------

C_DialogTextView::C_DialogTextView() { vSetStyle(14, 0); }

void C_DialogTextView::vSetStyle(int32_t iText, int32_t iBk) { m_oDoc.vDefineStyle("document.default", iText, 0, iBk, 0); }

void C_DialogTextView::vSetText(const std::string& sText) {
    m_oDoc.vSetText(sText, m_oDoc.iFindStyle("document.default"));
    m_iTopLine = m_iLeftCol = 0;
}

int C_DialogTextView::iLongestLine() const {
    int n = 0;
    for (int i = 0; i < m_oDoc.iLineCount(); ++i) n = std::max(n, m_oDoc.iLineLength(i));
    return n;
}

// Only whole rows count: a height of 100 at font 16 shows 6. The minimum of 1 keeps paging moving
// in a very low view.
int C_DialogTextView::iVisibleRows() const { return std::max(1, m_iHeight / iFont()); }

void C_DialogTextView::vDraw() {
    if (m_iWidth <= 0 || m_iHeight <= 0) return;
    // The style is looked up at each draw, so a vSetStyle call shows at the next vDraw without
    // setting the text again.
    const N_GUI::N_Controls::T_TextStyle st = m_oDoc.tGetStyle("document.default");
    vFill(m_iX, m_iY, iRight(), iBottom(), st.iBkColor);
    const int f = iFont(), h = f / 2, nCols = m_iWidth / std::max(1, h);
    for (int r = 0; r < iVisibleRows() && m_iTopLine + r < m_oDoc.iLineCount(); ++r) {
        const std::string s = sVisible(m_oDoc.sGetLine(m_iTopLine + r), m_iLeftCol, nCols);
        vTextOut(m_iX, m_iY + r * f, s, static_cast<uint32_t>(st.iTextColor));
    }
}

void C_DialogTextView::vOnKey(N_GUI::T_GuiEvent* pEvent) {
    if (!pEvent || pEvent->bHandled || pEvent->iKind != N_GUI::GUI_EVENT_KEY) return;
    // iLast is the highest top line that still fills the view: 100 lines with 6 rows give 94. A
    // text shorter than the view gives 0, so it cannot scroll.
    const int iRows = iVisibleRows(), iLast = std::max(0, m_oDoc.iLineCount() - iRows);
    const int32_t iTop = m_iTopLine, iLeft = m_iLeftCol;
    switch (pEvent->iCode) {
        case KEY_PGUP: m_iTopLine = std::max(0, m_iTopLine - iRows); break;
        case KEY_PGDN: m_iTopLine = std::min(iLast, m_iTopLine + iRows); break;
        case KEY_UP: m_iTopLine = std::max(0, m_iTopLine - 3); break;
        case KEY_DOWN: m_iTopLine = std::min(iLast, m_iTopLine + 3); break;
        case KEY_LEFT: m_iLeftCol = std::max(0, m_iLeftCol - 9); break;
        // Stops where the last column of the longest line is still in view.
        case KEY_RIGHT: m_iLeftCol = std::min(std::max(0, iLongestLine() - 1), m_iLeftCol + 9); break;
        case KEY_HOME: m_iTopLine = 0; break;
        case KEY_END: m_iTopLine = iLast; break;
        default: return;
    }
    // The key counts as used even at a limit where nothing moved; only the redraw is skipped.
    pEvent->bHandled = 1;
    if (iTop != m_iTopLine || iLeft != m_iLeftCol) vDraw();
}

// ---- edit field ------------------------------------------------------------

C_DialogEdit::C_DialogEdit() = default;

void C_DialogEdit::vSetText(const std::string& sText) {
    // The limit is in bytes and the cut falls between characters. max(0, ...) keeps a negative
    // m_iMaxLen from becoming a huge size_t. The owner is not notified, unlike after typing.
    m_sText = sText.substr(0, N_Platform::uBig5CutPos(sText, static_cast<size_t>(std::max(0, m_iMaxLen))));
    m_iCursor = static_cast<int32_t>(m_sText.size());
}

void C_DialogEdit::vDraw() {
    if (m_iWidth <= 0 || m_iHeight <= 0) return;
    vFill(m_iX, m_iY, iRight(), iBottom(), m_iBkColor);
    const int f = iFont(), h = f / 2, nCols = m_iWidth / std::max(1, h);
    // Scrolled so that the cursor stays inside.
    int iFrom = 0;
    // Drops whole characters from the left until the cursor has a column of its own. With 10
    // columns and the cursor at 10 in plain ASCII, one character goes and the cursor is drawn in
    // column 9. The second test ends the loop when there are no columns.
    while (m_iCursor - iFrom >= nCols && iFrom < m_iCursor)
        iFrom += static_cast<int>(N_Platform::uBig5CharLen(m_sText, static_cast<size_t>(iFrom)));
    vTextOut(m_iX, m_iY, sVisible(m_sText, iFrom, nCols), static_cast<uint32_t>(m_iTextColor));
    if (m_bFocus) {
        const int x = m_iX + (m_iCursor - iFrom) * h;
        vFill(x, m_iY + f - 2, std::min(x + h - 1, iRight()), m_iY + f - 1, m_iTextColor);
    }
}

void C_DialogEdit::vOnKey(N_GUI::T_GuiEvent* pEvent) {
    if (!pEvent || pEvent->bHandled) return;
    const int iLen = static_cast<int>(m_sText.size());
    // The start of the character before the cursor.
    auto iPrev = [&]() {
        // Walks from the start of the text, because a Big5 trail byte can look like a lead byte or
        // an ASCII letter and stepping back from the cursor could misread it. For one ASCII letter
        // and one two-byte character with the cursor at 3, the answer is 1.
        int i = 0, p = 0;
        while (i < m_iCursor) {
            p = i;
            i += static_cast<int>(N_Platform::uBig5CharLen(m_sText, static_cast<size_t>(i)));
        }
        return p;
    };
    bool bChanged = false;
    if (pEvent->iKind == N_GUI::GUI_EVENT_CHAR) {
        const int n = pEvent->cLength;
        const unsigned char c = static_cast<unsigned char>(pEvent->acText[0]);
        // Control characters other than tab are left unhandled for others to use, while a tab or
        // space that is not allowed is swallowed below.
        if (n < 1 || (n == 1 && c < 0x20 && c != '\t')) return;
        if ((c == '\t' && !m_bAllowTab) || (c == ' ' && !m_bAllowSpace)) {
            pEvent->bHandled = 1;
            return;
        }
        // A character goes in whole or not at all: with 9 of 10 bytes used, a two-byte character
        // is dropped, though the event still counts as handled.
        if (iLen + n <= m_iMaxLen) {
            m_sText.insert(static_cast<size_t>(m_iCursor), pEvent->acText, static_cast<size_t>(n));
            m_iCursor += n;
            bChanged = true;
        }
        pEvent->bHandled = 1;
    } else if (pEvent->iKind == N_GUI::GUI_EVENT_KEY) {
        switch (pEvent->iCode) {
            case KEY_BACKSPACE:
                if (m_iCursor > 0) {
                    const int p = iPrev();
                    m_sText.erase(static_cast<size_t>(p), static_cast<size_t>(m_iCursor - p));
                    m_iCursor = p;
                    bChanged = true;
                }
                break;
            case KEY_DEL:
                if (m_iCursor < iLen) {
                    m_sText.erase(static_cast<size_t>(m_iCursor),
                                  N_Platform::uBig5CharLen(m_sText, static_cast<size_t>(m_iCursor)));
                    bChanged = true;
                }
                break;
            case KEY_LEFT:
                if (m_iCursor > 0) m_iCursor = iPrev();
                break;
            case KEY_RIGHT:
                if (m_iCursor < iLen)
                    m_iCursor += static_cast<int>(N_Platform::uBig5CharLen(m_sText, static_cast<size_t>(m_iCursor)));
                break;
            case KEY_HOME: m_iCursor = 0; break;
            case KEY_END: m_iCursor = iLen; break;
            default: return;
        }
        pEvent->bHandled = 1;
    } else {
        return;
    }
    if (bChanged) {
        ++m_iChanges;
        // Sent only when the text changed, not for cursor moves. It comes before vDraw, so a text
        // the owner sets in its handler is the one drawn.
        vNotify(0, pEvent);  // the owner copies the text
    }
    vDraw();
}

// ---- list ------------------------------------------------------------------

C_DialogList::C_DialogList() = default;

int C_DialogList::iPageSize() const { return std::max(1, m_iHeight / iFont()); }

// Moves the page no further than needed to show the item: with 5 rows and a top of 0, item 7 gives
// a top of 3. Out-of-range values are clamped, and an empty list leaves m_iCurrent at 0, so check
// for items before using it as an index.
void C_DialogList::vSetCurrent(int i) {
    const int n = static_cast<int>(m_vItems.size());
    if (n == 0) {
        m_iCurrent = m_iTop = 0;
        return;
    }
    m_iCurrent = std::clamp(i, 0, n - 1);
    const int p = iPageSize();
    if (m_iCurrent < m_iTop) m_iTop = m_iCurrent;
    if (m_iCurrent >= m_iTop + p) m_iTop = m_iCurrent - p + 1;
}

int C_DialogList::iItemAt(int32_t x, int32_t y) const {
    if (!bHitTest(x, y)) return -1;
    // Uses the same row height and top as vDraw, so the two must change together. The space below
    // the last item answers -1.
    const int i = m_iTop + (y - m_iY) / iFont();
    return i < static_cast<int>(m_vItems.size()) ? i : -1;
}

void C_DialogList::vDraw() {
    if (m_iWidth <= 0 || m_iHeight <= 0) return;
    vFill(m_iX, m_iY, iRight(), iBottom(), 0);
    const int f = iFont(), h = f / 2, nCols = m_iWidth / std::max(1, h);
    for (int r = 0; r < iPageSize() && m_iTop + r < static_cast<int>(m_vItems.size()); ++r) {
        const int i = m_iTop + r;
        const T_DialogListItem& it = m_vItems[static_cast<size_t>(i)];
        const bool bCur = i == m_iCurrent;
        if (bCur) vFill(m_iX, m_iY + r * f, iRight(), m_iY + r * f + f - 1, m_iCurBkColor);
        vTextOut(m_iX, m_iY + r * f, sVisible(it.sText, 0, nCols), static_cast<uint32_t>(bCur ? it.iCurColor : it.iColor));
    }
}

void C_DialogList::vOnKey(N_GUI::T_GuiEvent* pEvent) {
    if (!pEvent || pEvent->bHandled || pEvent->iKind != N_GUI::GUI_EVENT_KEY) return;
    const int n = static_cast<int>(m_vItems.size()), p = iPageSize();
    switch (pEvent->iCode) {
        case KEY_UP: vSetCurrent(m_iCurrent - 1); break;
        case KEY_DOWN: vSetCurrent(m_iCurrent + 1); break;
        case KEY_PGUP:
            m_iTop = std::max(0, m_iTop - p);
            vSetCurrent(std::max(0, m_iCurrent - p));
            break;
        case KEY_PGDN:
            // The top moves before the cursor so that the cursor keeps its screen row: top 20 and
            // current 25 become 30 and 35 with 10 rows. Moving the cursor alone would leave it on
            // the bottom row.
            m_iTop = std::max(0, std::min(n - p, m_iTop + p));
            vSetCurrent(std::min(n - 1, m_iCurrent + p));
            break;
        case KEY_HOME: vSetCurrent(0); break;
        case KEY_END: vSetCurrent(n - 1); break;
        // Other keys, such as ENTER, stay unhandled, so the owner can act on them.
        default: return;
    }
    pEvent->bHandled = 1;
    vDraw();
}

}  // namespace N_DialogBoxes
