/*
 * Draws four small controls, each with its own text pen, three of them driven by timers. The clock
 * repaints on each timer call, the progress bar only when its dirty mark is set. The marquee keeps
 * its text as one cell per byte: vDraw paints it from the first cell and leaves the cell and pixel
 * offset at the right edge in m_iNext and m_iRemain, from where vTick carries on. Its font size
 * and width must be set before its text, because they decide how often a short text repeats.
 */
#include "gui/Clock.h"

#include "display/BitmapFont.h"
#include "display/DrawApi.h"
#include "platform/Clock.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <new>

namespace N_GUI {
namespace N_Controls {

namespace {

// Answers 0 without a pen or a font, which gives a control sized from it an empty rectangle.
int iPenSize(const C_TextPen* p) { return p && p->m_pFont ? p->m_pFont->m_nSize : 0; }

std::unique_ptr<C_TextPen> pMainPen(uint32_t dwColor) {
    auto p = std::make_unique<C_TextPen>();
    p->pSelectFontSize(iGetFontSize());
    p->m_dwColor = dwColor;
    return p;
}

}  // namespace

// ---- clock ----------------------------------------------------------------------

C_Clock::C_Clock() : m_pPen(pMainPen(15)) {
    const int f = iPenSize(m_pPen.get());
    // The time text has eight half-width columns, which is four font sizes: at size 24 that is 8 *
    // 12 = 96 pixels.
    C_Control::vSetRect(0, 0, 4 * f, f);
    vSetTimer(&C_Clock::vOnTimer, 1000);
}

C_Clock::~C_Clock() { vSetTimer(&C_Clock::vOnTimer, 0); }

void C_Clock::vOnTimer(C_Control* p, T_GuiEvent*) { p->vDraw(); }

void C_Clock::vSetFontSize(int iSize) {
    m_pPen->pSelectFontSize(iSize);
    C_Control::vSetRect(m_iX, m_iY, 4 * iSize, iSize);
}

namespace {
std::atomic<int32_t (*)()> g_pfnClockOffset{nullptr};
}  // namespace

void C_Clock::vSetOffsetSource(int32_t (*pfnOffset)()) { g_pfnClockOffset = pfnOffset; }

// The time every screen shows is the market's: the screen frame's clock adds
// the server's offset to the local time, and so does this one.
std::string C_Clock::sTimeText() {
    const N_Platform::T_LocalTime t = N_Platform::tGetLocalTime();
    // Loaded once, so the null test and the call below use the same pointer even when another
    // thread changes the source in between.
    int32_t (*pfn)() = g_pfnClockOffset.load();
    int64_t s = (t.iHour * 3600LL + t.iMinute * 60LL + t.iSecond + (pfn ? pfn() : 0)) % 86400;
    // The remainder keeps the sign of the sum, so a result before midnight is lifted into the
    // previous day: 00:00:05 with an offset of -10 gives -5, then 86395, shown as 23:59:55.
    if (s < 0) s += 86400;
    char sz[16];
    std::snprintf(sz, sizeof sz, "%2d:%02d:%02d", static_cast<int>(s / 3600), static_cast<int>(s / 60 % 60),
                  static_cast<int>(s % 60));
    return sz;
}

void C_Clock::vDraw() {
    vFillScreenRect(m_iX, m_iY, m_iX + m_iWidth, m_iY + m_iHeight, m_iBkColor, m_iBkColorKind);
    // The text is placed in screen coordinates, so the view port becomes the whole screen for the
    // call and the caller's view is put back after it.
    T_ViewSettings v;
    vGetViewSettings(&v);
    ::vSetViewPort(0, 0, iGetMaxX(), iGetMaxY(), 1);
    m_pPen->vTextOut(m_iX, m_iY, sTimeText());
    vRestoreViewSettings(v);
}

// ---- product mark ------------------------------------------------------------------

C_KivMark::C_KivMark() : m_pPen(pMainPen(14)) {
    const int f = iPenSize(m_pPen.get());
    // Three double-width characters, each one font size wide.
    C_Control::vSetRect(0, 0, 3 * f, f);
}

void C_KivMark::vDraw() {
    // The frame runs one column and two rows past the name's cells and the
    // name stands one pixel in, as in the logo box of the screen frame: a
    // glyph with ink in its first row or column stays off the frame.
    vFillScreenRect(m_iX, m_iY, m_iX + m_iWidth + 1, m_iY + m_iHeight + 2, 0, 0);
    T_ViewSettings v;
    vGetViewSettings(&v);
    ::vSetViewPort(0, 0, iGetMaxX(), iGetMaxY(), 1);
    vDrawRectangleColor(m_iX, m_iY, m_iX + m_iWidth + 1, m_iY + m_iHeight + 2, 4);
    m_pPen->vTextOut(m_iX + 1, m_iY + 1, "雲梭星");
    vRestoreViewSettings(v);
}

// ---- progress bar ---------------------------------------------------------------------

C_ProgressBar::C_ProgressBar() : m_pPen(pMainPen(14)) { vSetTimer(&C_ProgressBar::vOnTimer, 500); }

C_ProgressBar::~C_ProgressBar() { vSetTimer(&C_ProgressBar::vOnTimer, 0); }

void C_ProgressBar::vSetFontSize(int iSize) { m_pPen->pSelectFontSize(iSize); }

void C_ProgressBar::vOnTimer(C_Control* p, T_GuiEvent*) {
    auto* b = static_cast<C_ProgressBar*>(p);
    // New counts alone change nothing on the screen; the mark has to be set with them. However
    // many changes fall between two timer calls, they cost one repaint, and vDraw clears the mark.
    if (b->m_bDirty) b->vDraw();
}

void C_ProgressBar::vDraw() {
    char s[32];
    std::snprintf(s, sizeof s, "%d / %d", static_cast<int>(m_iDone), static_cast<int>(m_iTotal));
    vBeginPaint(PAINT_CLIP_TO_VIEW);
    ::vSetFillStyle(1, static_cast<uint32_t>(m_iBkColor), 0, m_iBkColorKind);
    ::vDrawBar(0, 0, m_iWidth, m_iHeight);
    // A total of 0 leaves only the background and avoids the division. Otherwise 30 of 120 in a
    // box 200 pixels wide fills 50.
    if (m_iTotal > 0) {
        const int w = static_cast<int>(static_cast<double>(m_iWidth) * (static_cast<double>(m_iDone) / m_iTotal));
        ::vSetFillStyle(1, static_cast<uint32_t>(m_iBarColor), 0, m_iBarColorKind);
        ::vDrawBar(0, 0, w, m_iHeight);
    }
    const int f = iPenSize(m_pPen.get());
    const int iLen = static_cast<int>(std::char_traits<char>::length(s));
    // Centres the text by its column count: "30 / 120" has 8 characters, 96 pixels at size 24, so
    // in a box 200 wide it starts at 52.
    m_pPen->vTextOut((m_iWidth - (f / 2) * iLen) / 2, (m_iHeight - f) / 2, s);
    vEndPaint();
    m_bDirty = 0;
}

// ---- marquee ---------------------------------------------------------------------------

C_Marquee::C_Marquee() {
    m_pPen.reset(new (std::nothrow) C_TextPen());
    m_pCells.reset(new (std::nothrow) T_TextLine());
    // When either allocation fails m_bReady stays 0 and no timer starts; the methods that use the
    // pen or the cells test for this first.
    if (!m_pPen || !m_pCells) return;
    // Set before vSetFontSize, which does nothing on a marquee that is not ready.
    m_bReady = 1;
    m_pPen->m_dwColor = static_cast<uint32_t>(m_iTextColor);
    vSetFontSize(iGetFontSize());
    vSetTimer(&C_Marquee::vOnTimer, m_iPeriod);
}

void C_Marquee::vOnTimer(C_Control* p, T_GuiEvent*) { static_cast<C_Marquee*>(p)->vTick(); }

void C_Marquee::vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) {
    C_Control::vSetRect(x, y, iWidth, iHeight);
    m_iRemain = m_iCellWidth;
    // Left edge of the last whole column: with cells 12 wide, a box of 100 holds 8 columns and the
    // last starts at 84. vTick places new text relative to it.
    m_iLastColX = m_iCellWidth > 0 ? m_iCellWidth * (iWidth / m_iCellWidth - 1) : 0;
}

void C_Marquee::vSetFontSize(int iSize) {
    if (!m_bReady) return;
    m_pPen->pSelectFontSize(iSize);
    m_iFontSize = iSize;
    // A cell is half the font size, one single-byte character. A size below 2 gives 0, hence the
    // tests before each division by it.
    m_iCellWidth = m_iRemain = iSize / 2;
    m_iLastColX = m_iCellWidth > 0 ? m_iCellWidth * (m_iWidth / m_iCellWidth - 1) : 0;
}

void C_Marquee::vSetColors(int32_t iText, int32_t iTextKind, int32_t iBk, int32_t iBkKind) {
    vSetTextColor(iText, iTextKind);
    m_iBkColor = iBk;
    m_iBkColorKind = iBkKind;
}

void C_Marquee::vSetTextColor(int32_t iText, int32_t iTextKind) {
    m_iTextColor = iText;
    m_iTextColorKind = iTextKind;
    if (m_pPen) {
        m_pPen->m_dwColor = static_cast<uint32_t>(iText);
        m_pPen->m_iColorKind = iTextKind;
    }
}

void C_Marquee::vSetText(const std::string& sText) {
    if (!m_bReady) return;
    // The blank in front and the three at the end join when the text starts over, giving the same
    // gap of four as between repeats. For "ABC" in 12 columns the string grows from 4 to 11 to 18
    // characters, then to 21.
    std::string s = " " + sText;
    const size_t uCols = m_iCellWidth > 0 ? static_cast<size_t>(std::max(0, m_iWidth / m_iCellWidth)) : 0;
    // A short text repeats, four blanks apart, until it fills the box.
    while (!sText.empty() && s.size() < uCols) s += "    " + sText;
    s += "   ";
    vSplitToCells(s, 0, *m_pCells);
}

std::string C_Marquee::sScrollText() const {
    std::string s;
    if (m_pCells)
        for (const T_TextCell& c : *m_pCells) s.push_back(static_cast<char>(c.cChar));
    return s;
}

void C_Marquee::vWriteCells(int32_t iFrom, int32_t iCount, int32_t x) {
    const T_TextLine& v = *m_pCells;
    std::string s;
    // Stops at the end of the text without wrapping, so a caller may ask for more cells than are
    // left.
    for (int32_t i = iFrom; i < iFrom + iCount && i < static_cast<int32_t>(v.size()); ++i)
        s.push_back(static_cast<char>(v[static_cast<size_t>(i)].cChar));
    m_pPen->vTextOut(x, 0, s);
}

void C_Marquee::vDraw() {
    if (!m_bReady) return;
    vBeginPaint(PAINT_OWN_RECT);
    ::vSetFillStyle(1, static_cast<uint32_t>(m_iBkColor), 0, m_iBkColorKind);
    ::vDrawBar(0, 0, m_iWidth, m_iHeight);
    const T_TextLine& v = *m_pCells;
    const int32_t n = static_cast<int32_t>(v.size()), cw = m_iCellWidth;
    // Remains the last cell when the whole text fits; otherwise the loop sets it to the first cell
    // that crosses the right edge. With cells 12 wide in a box of 100 that is cell 8, which spans
    // 96 to 108.
    int32_t iLast = n - 1;
    for (int32_t i = 0; i < n;) {
        if (bIsLeadCell(v[static_cast<size_t>(i)]) && i + 1 < n) {
            // A double-byte character is collected whole.
            if ((i + 1) * cw > m_iWidth) {
                iLast = i;
                break;
            }
            if ((i + 2) * cw > m_iWidth) {
                iLast = i + 1;
                break;
            }
            i += 2;
            continue;
        }
        if ((i + 1) * cw > m_iWidth) {
            iLast = i;
            break;
        }
        ++i;
    }
    if (n > 0) {
        // When the edge cuts a character at its lead cell, the trail cell is written too, since
        // half a double-byte character cannot be drawn.
        const int32_t iWritten = std::min(n, bIsLeadCell(v[static_cast<size_t>(std::max(0, iLast))]) ? iLast + 2 : iLast + 1);
        vBeginScrollingText();
        vWriteCells(0, iWritten, 0);
        vEndScrollingText();
    }
    // Hands the position to vTick: the cell at the edge is the next to come in, with its full
    // width still to go.
    m_iNext = std::max(0, iLast);
    m_iRemain = cw;
    vEndPaint();
}

void C_Marquee::vTick() {
    if (!m_bReady) return;
    vBeginPaint(PAINT_OWN_RECT);
    // Modes above 3 stand still; the view must still be restored before leaving.
    if (m_iMode > 3) {
        vEndPaint();
        return;
    }
    vScrollLeft(0, 0, m_iWidth - 1, m_iHeight - 1, m_iStep, static_cast<uint32_t>(m_iBkColor), m_iBkColorKind);
    m_iRemain -= m_iStep;
    // With a step of 1 and cells 12 wide, m_iRemain runs from 11 down to 0 while one cell slides
    // in from x 95 to 84; the next call moves on to the following cell at 95 again.
    if (m_iRemain < 0) {
        ++m_iNext;
        m_iRemain = m_iCellWidth - 1;
    }
    const T_TextLine& v = *m_pCells;
    // Also catches an index left over from a longer text after vSetText has put in a shorter one.
    if (m_iNext >= static_cast<int32_t>(v.size())) {
        m_iNext = 0;
        m_iRemain = m_iCellWidth;  // the text starts over
    }
    if (!v.empty()) {
        vBeginScrollingText();
        // On a trail cell the writing starts one cell earlier and one cell further left, so the
        // double-byte character is drawn whole and in its place.
        if (bIsTrailCell(v[static_cast<size_t>(m_iNext)]) && m_iNext > 0)
            vWriteCells(m_iNext - 1, 4, m_iLastColX - m_iCellWidth + m_iRemain);
        else
            vWriteCells(m_iNext, 4, m_iLastColX + m_iRemain);
        vEndScrollingText();
    }
    vEndPaint();
}

}  // namespace N_Controls
}  // namespace N_GUI
