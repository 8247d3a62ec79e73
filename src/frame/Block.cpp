/*
 * Draws the list screens' cells and lines as a filled bar with text placed by character counts. A
 * display cell takes its column from its title block and its value from its row block, turns the
 * value into text of the column's width, and keeps the colours it used. sQuoNumberText() builds
 * the number texts for it. Text goes through the block's own output function when one is set,
 * otherwise through the second font.
 */
#include "frame/Block.h"

#include "display/DrawApi.h"
#include "display/TextOut.h"
#include "gui/FixedPointText.h"
#include "platform/Big5.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace N_Frame {

namespace {

// Each coordinate is cut to 16 bits before it is widened, so a negative x can't spill into the
// bits of y. -1 is stored as 0xFFFF and iLeft() turns it back into -1; values outside the 16-bit
// signed range do not survive.
uint32_t uPack(int x, int y) {
    return static_cast<uint32_t>(static_cast<uint16_t>(x)) | (static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16);
}

void vFill(int x1, int y1, int x2, int y2, int iColor) {
    vSetFillStyle(1, static_cast<uint32_t>(iColor));
    vDrawBar(x1, y1, x2, y2);
}

}  // namespace

void C_Block::vSetRect(int x1, int y1, int x2, int y2) {
    m_uTopLeft = uPack(x1, y1);
    m_uBottomRight = uPack(x2, y2);
}

void C_FontBlock::vText(int x, int y, std::string_view s, int iColor) const {
    if (m_pfnTextOut)
        m_pfnTextOut(x, y, s, static_cast<uint32_t>(iColor), 0, 0);
    else
        vTextOutSecondFont(x, y, s, iColor);
}

void C_InfoBlock::vShowText(const std::string& sText) {
    // The shortened text is kept, so a later vDraw() repaints the same line.
    m_sText = sText.substr(0, N_Platform::uBig5CutPos(sText, 63));
    vDraw();
}

void C_InfoBlock::vDraw() {
    vFill(iLeft(), iTop(), iRight(), iBottom(), m_iBackColour);
    if (m_pfnTextOut)
        m_pfnTextOut(iLeft(), iTop(), m_sText, static_cast<uint32_t>(m_iColour), 0, 0);
    else
        vTextOutSecondFont(iLeft(), iTop(), m_sText, m_iColour);
}

void C_TitleBlock::vDraw() {
    vFill(iLeft(), iTop(), iRight(), iBottom(), m_bSelected ? 1 : 0);
    if (!m_pItem) return;
    // The length is bounded by the array, so a title that fills it without a terminating zero is
    // still read correctly.
    const std::string s(m_pItem->sTitle, strnlen(m_pItem->sTitle, sizeof m_pItem->sTitle));
    const int n = static_cast<int>(s.size());
    // The + 1 is there because both corners belong to the block: from 0 to 79, four characters of
    // 8 pixels start at (79 - 32 + 1) / 2 = 24 and leave 24 pixels on each side.
    vText((iLeft() + iRight() - n * m_iCharWidth + 1) / 2, (iTop() + iBottom() - m_iCharHeight + 1) / 2, s, 10);
}

int C_TitleBlock::iPlace(int x, int y) {
    if (!m_pItem) return -1;
    // Six characters of 8 pixels placed at x = 10 end at 57, so a neighbour can start at the
    // returned edge plus one.
    vSetRect(x, y, x + m_pItem->iWidth * m_iCharWidth - 1, y + m_iCharHeight - 1);
    return iRight();
}

std::string sQuoNumberText(int32_t v, int d, int iMode, int iWidth) {
    char acPattern[32];
    if (d <= 0) {
        std::snprintf(acPattern, sizeof acPattern, "%s", (iMode == 1 && v > 0) ? "+%ld" : "%ld");
    } else {
        // Zero padding keeps a figure in front of the decimals. With d = 2, 5 becomes "005" and -5
        // becomes "-005", whose field is one wider for the sign; in mode 1, 1234 becomes "+1234".
        const bool bNegative = iMode == 1 ? v <= 0 : v < 0;
        if (bNegative)
            std::snprintf(acPattern, sizeof acPattern, "%%0%dld", d + 2);
        else
            std::snprintf(acPattern, sizeof acPattern, iMode == 1 ? "+%%0%dld" : "%%0%dld", d + 1);
    }
    char ac[32];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::snprintf(ac, 16, acPattern, static_cast<long>(v));
#pragma GCC diagnostic pop
    std::string s = ac;
    // No decimal point is written: the last d characters are swapped for compact digits instead,
    // so 12345 with d = 2 shows 123 followed by a small 45.
    for (int i = 0; i < d && i < static_cast<int>(s.size()); ++i) {
        char& c = s[s.size() - 1 - static_cast<size_t>(i)];
        c = N_GUI::cCompactDigit(c);
    }
    // Cut to the width, a figure never into another value (its decimals go
    // together, a whole part without room is a mark).
    if (iMode == 2) {
        if (iWidth - 1 >= 0) s = sShortenedText(s, static_cast<size_t>(iWidth - 1));
        s += "%";
    } else if (iWidth >= 0) {
        s = sShortenedText(s, static_cast<size_t>(iWidth));
    }
    return s;
}

void C_DisplayBlock::vDraw() {
    if (!m_pTitle || !m_pTitle->m_pItem || !m_pRow || !m_pRow->m_pRow) return;
    const T_TitleItem& item = *m_pTitle->m_pItem;
    I_Stock_Info& row = *m_pRow->m_pRow;
    int iFillPattern = 1, iFillColour = -1;
    // A flashing cell gets fill colour 8 in a pattern chosen by the flash level, and a line style
    // for the outline drawn at the end. iFillColour stays -1 without a flash, and the row's own
    // background is used.
    if (m_iFlash >= 3) {
        iFillColour = 8;
        vSetLineStyle(0, 0xFFFF, 1);
    } else if (m_iFlash == 2) {
        iFillPattern = 9;
        iFillColour = 8;
        vSetLineStyle(2, 0xFFFF, 1);
    } else if (m_iFlash == 1) {
        iFillPattern = 11;
        iFillColour = 8;
        vSetLineStyle(1, 0xFFFF, 1);
    }
    std::string sText;
    int32_t lValue = 0;
    int iText = m_iColour, iBack = m_iBackColour;
    // Splits the row's colour word: 0x0C01 gives text colour 12 on background 1. The mark's colour
    // 14 is applied last and overrides the row's text colour.
    auto vColours = [&](int w) {
        iText = (w >> 8) & 0xFF;
        iBack = w & 0xFF;
        if (m_iFlash > 0) iBack = 7;
        if (m_bMark) iText = 14;
    };
    bool bClearOnly = false;
    switch (item.iType) {
        case 0:
            vColours(row.iColumnValue(item.iId, sText, lValue));
            sText = sShortenedText(sText, static_cast<size_t>(std::max(0, item.iWidth)));
            break;
        case 1:
        case 4:
        case 5: {
            vColours(row.iColumnValue(item.iId, sText, lValue));
            // A zero in these number columns shows as an empty cell: the bar is still drawn, so an
            // earlier value is wiped out.
            if (lValue == 0) {
                bClearOnly = true;
                break;
            }
            const int d = row.iColumnDecimals(item.iId);
            sText = sQuoNumberText(lValue, d, item.iType == 1 ? 0 : item.iType == 4 ? 1 : 2, item.iWidth);
            break;
        }
        case 2:
        case 3: {
            vColours(row.iColumnValue(item.iId, sText, lValue));
            char ac[24];
            std::snprintf(ac, sizeof ac, "%ld", static_cast<long>(lValue));
            // A count wider than the cell is a mark, never its first digits.
            sText = item.iWidth >= 0 ? sShortenedText(ac, static_cast<size_t>(item.iWidth)) : std::string(ac);
            break;
        }
        default: vSetLineStyle(0, 0xFFFF, 1); return;
    }
    m_iColour = iText;
    m_iBackColour = iBack;
    const int x1 = iLeft(), y1 = iTop(), x2 = iRight(), y2 = iBottom();
    vSetFillStyle(iFillColour >= 0 ? iFillPattern : 1, static_cast<uint32_t>(iFillColour >= 0 ? iFillColour : iBack));
    vDrawBar(x1, y1, x2, y2);
    if (!bClearOnly) {
        const int n = static_cast<int>(sText.size());
        int x = x1;
        if (item.iAlign == 1) x = (x1 + x2 - n * m_iCharWidth + 1) / 2;
        // Right alignment ends on the last pixel: with x2 = 79 and 32 pixels of text, x is 48.
        if (item.iAlign == 2) x = x2 - n * m_iCharWidth + 1;
        vText(x, (y1 + y2 - m_iCharHeight + 1) / 2, sText, iText);
    }
    if (m_iFlash > 0) vDrawRectangleColor(x1, y1, x2, y2, 7);
    // The line style is shared drawing state, so it goes back to the plain one before the next
    // block draws.
    vSetLineStyle(0, 0xFFFF, 1);
}

}  // namespace N_Frame
