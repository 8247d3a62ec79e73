/*
 * Reads a text file into a list of lines, shows up to ten of them in a centred box and runs a key
 * loop until one is chosen or the box is left. Loading fixes the box width and line count, from
 * which the window geometry follows. The loop moves a cursor through a sliding range of visible
 * lines, and scrolling, range and cursor have to change together because lines are drawn relative
 * to the top of that range. The box stays on the screen until the object is destroyed.
 */
#include "frame/LinePicker.h"

#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/TextOut.h"
#include "platform/Big5.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"

#include <algorithm>
#include <cstdio>

namespace N_Frame {

namespace {
constexpr size_t kMaxRead = 79;

void vLinePickerFill(int x1, int y1, int x2, int y2, int iColor) {
    vSetFillStyle(1, static_cast<uint32_t>(iColor), 0, 0);
    vDrawBar(x1, y1, x2, y2);
}
}  // namespace

// Puts the saved picture back only on the screen it was taken from; on another one it would cover
// unrelated content. An empty buffer means nothing was saved.
C_LinePicker::~C_LinePicker() {
    if (!m_vSaved.empty() && m_iSavedScreen == rInputHost().iCurrentScreenIndex())
        vPutImage(m_iSavedX, m_iSavedY, m_vSaved.data());
}

bool C_LinePicker::bPickLine(const std::string& sPath, std::string& sOut) {
    m_iWords = 1;
    FILE* f = N_Platform::pOpenFile(sPath, "rb");
    if (!f) return false;
    // Whole lines are read; a line is cut at 79 bytes (on a character
    // boundary) rather than split into several entries.
    std::string sLine;
    size_t uLongest = 0, uWidth = 0;
    auto vTake = [&]() {
        // A CR LF blank line or a line starting with byte 0x1A gives no entry.
        if (sLine.empty() || sLine[0] == 0x1A || sLine[0] == '\r') return;
        const size_t uEnd = sLine.find_first_of("\r\n");
        std::string s = sLine.substr(0, uEnd);
        s.resize(N_Platform::uBig5CutPos(s, kMaxRead));
        // The box is as wide as the longest first word, not the longest line: "ABC.TXT morning"
        // counts as 7, yet the whole text stays in the entry and is what the caller gets.
        const size_t uWord = N_Platform::uBig5Find(s, ' ');
        uWidth = std::max(uWidth, uWord == std::string::npos ? s.size() : uWord);
        uLongest = std::max(uLongest, s.size());
        m_vLines.push_back(s);
    };
    for (int c; (c = std::fgetc(f)) != EOF;) {
        sLine.push_back(static_cast<char>(c));
        if (c == '\n') {
            vTake();
            sLine.clear();
        }
    }
    // Takes a last line without a newline; after a final newline sLine is empty and nothing is
    // added.
    vTake();
    std::fclose(f);
    while (!m_vLines.empty() && (uLongest + 1) * m_vLines.size() > 65535) m_vLines.pop_back();
    // The trim above counts length + 1 for each entry, so with a longest line of 79 bytes at most
    // 819 entries stay (80 * 819 = 65520) and the later lines are dropped.
    m_iCount = static_cast<int16_t>(m_vLines.size());
    if (m_iCount == 0) return false;
    m_iWidth = static_cast<int16_t>(uWidth);
    return bRun(sOut);
}

bool C_LinePicker::bRun(std::string& sOut) {
    m_iRows = static_cast<int16_t>(std::min<int>(m_iCount, 10));
    m_iTop = 0;
    m_iBottom = static_cast<int16_t>(m_iRows - 1);
    m_iCursor = 0;
    vOpenWindow();
    for (int i = 0; i < m_iRows; ++i) vDrawLine(i, i == 0);
    for (;;) {
        const int k = iWaitKey();
        switch (k) {
        case KEY_ESC:
        case KEY_CLOSING:
            return false;
        case KEY_ENTER:
            sOut = m_vLines[static_cast<size_t>(m_iCursor)];
            return true;
        case KEY_UP:
        case KEY_DOWN:
            vStep(k);
            break;
        case KEY_PGUP:
        case KEY_PGDN:
            // A page is ten single steps, so it stops at either end of the list without a range
            // check here.
            for (int n = 0; n < 10; ++n) vStep(k == KEY_PGUP ? KEY_UP : KEY_DOWN);
            break;
        default:
            break;
        }
    }
}

void C_LinePicker::vStep(int iKey) {
    vDrawLine(m_iCursor, false);
    if (iKey == KEY_UP) {
        if (m_iCursor > 0) --m_iCursor;
        if (m_iCursor < m_iTop) {
            vScroll(KEY_UP);
            --m_iTop;
            --m_iBottom;
        }
    } else {
        if (m_iCursor < m_iCount - 1) ++m_iCursor;
        if (m_iCursor > m_iBottom) {
            vScroll(KEY_DOWN);
            ++m_iTop;
            ++m_iBottom;
        }
    }
    vDrawLine(m_iCursor, true);
}

void C_LinePicker::vOpenWindow() {
    const int F = iGetFontSize(), SW = iGetScreenWidth(), SH = iGetScreenHeight();
    // A single-byte character is half the font size wide: 7 bytes at size 24 give 84 pixels.
    m_iLeft = static_cast<int16_t>((SW - F * m_iWidth / 2) / 2);
    m_iRight = static_cast<int16_t>(m_iLeft + F * m_iWidth / 2);
    m_iUpper = static_cast<int16_t>((SH - F * m_iRows) / 2);
    m_iLower = static_cast<int16_t>(m_iUpper + F * m_iRows);
    if (m_vSaved.empty()) {
        m_iSavedX = static_cast<int16_t>(m_iLeft - 5);
        m_iSavedY = static_cast<int16_t>(m_iUpper - 5);
        const int32_t lSize = lImageSize(m_iLeft - 5, m_iUpper - 5, m_iRight + 5, m_iLower + 5);
        if (lSize > 0) {
            m_vSaved.assign(static_cast<size_t>(lSize), 0);
            vGetImage(m_iLeft - 5, m_iUpper - 5, m_iRight + 5, m_iLower + 5, m_vSaved.data());
            m_iSavedScreen = rInputHost().iCurrentScreenIndex();
        }
    }
    // The opening effect: rectangles closing in on the box, 55 ms a step.
    for (int k = m_iRows; k >= 0; --k) {
        const uint32_t dwStart = N_Platform::dwGetTickCount();
        vLinePickerFill(m_iLeft + 5 * k, m_iUpper + 5 * k, m_iRight - 5 * k, m_iLower - 5 * k, k % 16);
        // The unsigned difference stays right when the tick counter wraps.
        for (uint32_t dwGone; (dwGone = N_Platform::dwGetTickCount() - dwStart) < 55;)
            rInputHost().vSleep(55 - dwGone);
    }
    // The five rings lie within the 5-pixel margin that was saved with the box.
    for (int m = 1; m <= 5; ++m)
        vDrawRectangleColor(m_iLeft - m, m_iUpper - m, m_iRight + m - 1, m_iLower + m - 1, m == 3 ? 15 : 10);
}

// iLine is an index into the whole list and has to lie between m_iTop and m_iBottom, or the row
// falls outside the box.
void C_LinePicker::vDrawLine(int iLine, bool bHighlight) {
    const int F = iGetFontSize();
    const int y = (iLine - m_iTop) * F + m_iUpper;
    vLinePickerFill(m_iLeft, y, m_iRight, y + F - 1, 0);
    const std::string& s = m_vLines[static_cast<size_t>(iLine)];
    vTextOut(m_iLeft, y, sShortenedText(s, static_cast<size_t>(std::max<int>(0, m_iWidth))), bHighlight ? 12 : 14);
}

// Moves the picture by one text row; vStep then draws the line that came into view.
void C_LinePicker::vScroll(int iKey) {
    const int F = iGetFontSize();
    if (iKey == KEY_UP)
        vScrollDown(m_iLeft, m_iUpper, m_iRight, m_iLower - 1, F, 0);
    else if (iKey == KEY_DOWN)
        vScrollUp(m_iLeft, m_iUpper, m_iRight, m_iLower - 1, F, 0);
}

}  // namespace N_Frame
