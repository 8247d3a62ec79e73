/*
 * Paints one row of text at a time and maps a point back to a row, using the pen's font size as
 * the row height both ways; without a font the height is 0 and there are no rows.
 */
#include "gui/TextControl.h"

#include "display/BitmapFont.h"
#include "display/DrawApi.h"
#include "platform/Big5.h"

namespace N_GUI {
namespace N_Controls {

int C_TextControl::iFontSize() const { return m_tPen.m_pFont ? m_tPen.m_pFont->m_nSize : 0; }

void C_TextControl::vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) {
    C_Control::vSetRect(x, y, iWidth, iHeight);
    const int f = iFontSize();
    // Integer division counts whole rows: height 50 with font size 16 gives 3.
    m_iRows = f > 0 ? iHeight / f : 0;
}

int C_TextControl::iRowAt(int32_t x, int32_t y) const {
    const int f = iFontSize();
    if (!bHitTest(x, y) || f <= 0) return -1;
    const int r = (y - m_iY) / f;
    return r > m_iRows ? -1 : r;
}

void C_TextControl::vDrawRow(int iRow, int iOffset, std::string_view sText) {
    const int f = iFontSize();
    vBeginPaint(PAINT_CLIP_TO_VIEW);
    ::vSetFillStyle(1, static_cast<uint32_t>(m_iBkColor), 0, m_iBkColorKind);
    ::vDrawBar(0, iRow * f, m_iWidth - 1, iRow * f + f);
    if (iOffset < 1) {
        m_tPen.vTextOut(0, iRow * f, sText);
    } else {
        // Skip whole characters; a character cut by the left edge starts
        // half a cell before it and is clipped by the viewport.
        size_t i = 0;
        while (i < sText.size() && static_cast<int>(i) < iOffset - 1) i += N_Platform::uBig5CharLen(sText, i);
        if (i < sText.size()) {
            // On double-byte text, offsets 2 and 3 both stop at byte 2; offset 3 draws half a cell
            // to the left, so byte 3 lands on the edge.
            const int x = static_cast<int>(i) == iOffset - 1 ? -f / 2 : 0;
            m_tPen.vTextOut(x, iRow * f, sText.substr(i));
        }
    }
    vEndPaint();
}

}  // namespace N_Controls
}  // namespace N_GUI
