/*
 * Shows a text in a framed popup, lets the user scroll it, and gives the covered screen area back
 * on closing. iShow sets the text and size, and iOpen saves the area in bands, splits the text,
 * draws and stays in iRun until a key or the timeout ends it. The popup remains on screen after
 * that; vClose or the destructor restores the bands. bGetLine loads m_sLine and vWriteRow prints
 * it, so the two calls belong together, and m_iFirstLine holds the scroll position for all paging.
 */
#include "display/InfoPopup.h"

#include <cstring>

#include "display/DrawApi.h"
#include "display/KeyFilter.h"
#include "display/KeyScript.h"
#include "display/TextOut.h"
#include "platform/Big5.h"
#include "platform/Clock.h"

namespace {
constexpr int kEsc = 27, kPageUp = 129, kPageDown = 130, kEnd = 131, kHome = 132, kUp = 134, kDown = 136;
constexpr int kClosing = 0xFC19;
}

C_InfoPopup::C_InfoPopup() = default;

C_InfoPopup::~C_InfoPopup() { vClose(); }

int C_InfoPopup::iShow(const char* pszText, int, int iLength, int iTimeoutSeconds) {
    m_bHaveLineBuffer = true;
    m_sLine.reserve(61);
    m_pszText = pszText;
    m_iTextLength = iLength;
    m_iLineLength = 60;
    const int f = iGetFontSize();
    // Room for 60 bytes of half a font size each: with f = 16 that is 480 pixels.
    m_iWidth = 30 * f;
    m_iHeight = m_iRows * f;
    return iOpen(iTimeoutSeconds);
}

// Lines of at most 60 bytes, ending before a CR LF; a cut never leaves the
// first byte of a double-byte character at the end of a line.
void C_InfoPopup::vSplitLines() {
    m_vLines.clear();
    if (!m_pszText) return;
    int iPos = 0;
    for (;;) {
        const char* p = m_pszText + iPos;
        const int n = static_cast<int>(strnlen(p, static_cast<size_t>(m_iLineLength)));
        if (n == 0) break;
        std::string s(p, static_cast<size_t>(n));
        const size_t uCrLf = s.find("\r\n");
        if (uCrLf != std::string::npos) {
            s.resize(uCrLf);
            // Skips the CR LF too. A CR LF straight after a full 60-byte line yields an empty
            // piece, which is not stored, so it adds no blank row.
            iPos += static_cast<int>(uCrLf) + 2;
        } else {
            size_t i = 0;
            while (i < s.size()) {
                const size_t l = N_Platform::uBig5CharLen(s, i);
                // With 59 single bytes before a double-byte character, byte 60 is a lead without
                // its trail: the line is cut to 59 and the next one starts at the lead. In a
                // shorter piece the text itself has ended, so the byte stays.
                if (l == 1 && i + 1 == s.size() && N_Platform::bIsBig5Lead(static_cast<unsigned char>(s[i])) &&
                    s.size() == static_cast<size_t>(m_iLineLength))
                    break;
                i += l;
            }
            s.resize(i);
            iPos += static_cast<int>(i);
        }
        if (iPos >= m_iTextLength) break;
        if (!s.empty()) m_vLines.push_back(s);
    }
}

bool C_InfoPopup::bGetLine(int iLine) {
    m_sLine.clear();
    // Lines above the text count as empty ones. End on 4 lines in 10 rows starts at -6, which
    // leaves six blank rows on top.
    if (iLine < 0) return true;
    if (iLine >= static_cast<int>(m_vLines.size())) return false;
    m_sLine = m_vLines[static_cast<size_t>(iLine)];
    return true;
}

// In TV mode on 640 x 480 the popup, like every drawing, lies 40 pixels
// down, below the TV title strip.
void C_InfoPopup::vTextViewport() {
    const int d = bTvModeScreen() ? 40 : 0;
    vSetViewPort(m_iLeft, m_iTop + d, m_iRight, m_iBottom + d, 1);
}
void C_InfoPopup::vScreenViewport() {
    const int d = bTvModeScreen() ? 40 : 0;
    vSetViewPort(0, d, iGetMaxX(), iGetMaxY() + d, 1);
}

int C_InfoPopup::iOpen(int iTimeoutSeconds) {
    // Bands still held mean the popup is on screen; saving again would take the popup itself for
    // the background.
    if (!m_vBands.empty() || !m_bHaveLineBuffer) return 0;
    const int W = iGetMaxX() + 1, H = iGetMaxY() + 1;
    m_iLeft = (W - m_iWidth) / 2;
    m_iTop = (H - m_iHeight) / 2;
    m_iRight = m_iLeft + m_iWidth - 1;
    m_iBottom = m_iTop + m_iHeight - 1;
    m_iOuterLeft = m_iLeft - m_iFrame;
    m_iOuterTop = m_iTop - m_iFrame;
    m_iOuterRight = m_iRight + m_iFrame;
    m_iOuterBottom = m_iBottom + m_iFrame;
    m_iBandHeight = (m_iHeight + 2 * m_iFrame) / m_iBandCount;
    // vGetImage works relative to the viewport, so the whole screen must be set before the area is
    // saved.
    vScreenViewport();
    for (int i = 0; i < m_iBandCount; ++i) {
        const int y1 = m_iOuterTop + i * m_iBandHeight;
        // The last band takes the remainder of the division: 326 rows in 4 bands would give 81,
        // 81, 81 and 83.
        const int y2 = i + 1 == m_iBandCount ? m_iOuterBottom : y1 + m_iBandHeight - 1;
        const int32_t lSize = lImageSize(m_iOuterLeft, y1, m_iOuterRight, y2);
        if (lSize <= 0) return 0;
        m_vBands.emplace_back(static_cast<size_t>(lSize));
        vGetImage(m_iOuterLeft, y1, m_iOuterRight, y2, m_vBands.back().data());
    }
    vSplitLines();
    vDrawFrame();
    m_iLineCount = 0;
    while (bGetLine(m_iLineCount)) ++m_iLineCount;
    iRun(iTimeoutSeconds);
    return 1;
}

void C_InfoPopup::vWriteRow(int iRow) {
    vTextOut(0, iRow * iGetFontSize(), m_sLine, 14);
}

void C_InfoPopup::vDrawFrame() {
    vScreenViewport();
    vSetFillStyle(1, 0);
    vDrawBar(m_iLeft, m_iTop, m_iRight, m_iBottom);
    const int aColors[3] = {11, 7, 11};
    // The rectangles grow outwards from the text area, so m_iFrame must be at least 3 for the
    // saved bands to cover them.
    for (int k = 1; k <= 3; ++k)
        vDrawRectangleColor(m_iLeft - k, m_iTop - k, m_iRight + k, m_iBottom + k, aColors[k - 1]);
    vTextViewport();
    for (int r = 0; r < m_iRows; ++r) {
        if (bGetLine(m_iFirstLine)) {
            vWriteRow(r);
            ++m_iFirstLine;
        }
    }
    // The loop above used the scroll position as its counter; viewing starts at the top line.
    m_iFirstLine = 0;
}

// Coordinates are those of the text viewport, which must be set before the call.
void C_InfoPopup::vClearArea() {
    vSetFillStyle(1, 0);
    vDrawBar(0, 0, m_iWidth - 1, m_iHeight - 1);
}

void C_InfoPopup::vDrawPageFrom(int iFirst) {
    vClearArea();
    m_iFirstLine = iFirst;
    for (int r = 0; r < m_iRows; ++r)
        if (bGetLine(iFirst + r)) vWriteRow(r);
}

void C_InfoPopup::vScrollLines(int iKey) {
    const int f = iGetFontSize();
    if (iKey == kUp) {
        if (m_iFirstLine == 0) return;
        // bGetLine also loads the line that vWriteRow prints in the row uncovered by the scroll;
        // the other rows are moved, not redrawn.
        if (bGetLine(m_iFirstLine - 1)) {
            --m_iFirstLine;
            vScrollDown(0, 0, m_iWidth - 1, m_iHeight - 1, f, 0);
            vWriteRow(0);
        }
    } else if (iKey == kDown) {
        if (bGetLine(m_iFirstLine + m_iRows)) {
            ++m_iFirstLine;
            vScrollUp(0, 0, m_iWidth - 1, m_iHeight - 1, f, 0);
            vWriteRow(m_iRows - 1);
        }
    }
}

int C_InfoPopup::iRun(int iTimeoutSeconds) {
    const uint32_t dwStart = N_Platform::dwGetTickCount();
    // The time runs from the opening and keys do not restart it. Zero or less means no limit.
    const uint32_t dwSpan = static_cast<uint32_t>(iTimeoutSeconds) * 1000u;
    for (;;) {
        const int k = iPollKey();
        // The popup waits for its key: a key script (headless runs) types one.
        if (k == 0) bOfferScriptedKey();
        vTextViewport();
        // The closing code ends the popup too, so that no screen thread
        // hangs here while the program ends.
        if (k == kEsc || k == kClosing) {
            vScreenViewport();
            return 0;
        }
        switch (k) {
            case kPageUp:
                if (m_iFirstLine > 0) vDrawPageFrom(m_iFirstLine - m_iRows < 0 ? 0 : m_iFirstLine - m_iRows);
                break;
            case kPageDown:
                // Pages while a line exists below the window: 25 lines in 10 rows go from 0 to 10
                // to 20, the last page ending in blank rows, while End starts at 15.
                if (bGetLine(m_iFirstLine + m_iRows)) vDrawPageFrom(m_iFirstLine + m_iRows);
                break;
            case kEnd: vDrawPageFrom(m_iLineCount - m_iRows); break;
            case kHome: vDrawPageFrom(0); break;
            case kUp:
            case kDown: vScrollLines(k); break;
            default: break;
        }
        if (iTimeoutSeconds > 0 &&
            N_Platform::bTickElapsed(N_Platform::dwGetTickCount(), dwStart, dwSpan + 1)) {
            vScreenViewport();
            return 0;
        }
        // Restores the whole-screen viewport before the next poll, as both exits do for the
        // caller.
        vScreenViewport();
    }
}

void C_InfoPopup::vClose() {
    // Makes a second call harmless, such as the destructor's after an explicit close.
    if (m_vBands.empty()) return;
    vScreenViewport();
    for (size_t i = 0; i < m_vBands.size(); ++i)
        vPutImage(m_iOuterLeft, m_iOuterTop + static_cast<int>(i) * m_iBandHeight, m_vBands[i].data());
    m_vBands.clear();
    // A new iOpen is refused until iShow sets this again.
    m_bHaveLineBuffer = false;
}
