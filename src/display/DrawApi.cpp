// The thread-aware drawing calls: each finds the caller's screen and runs
// the screen operation, under the screen lock where drawing is involved.
#include "display/DrawApi.h"

#include "display/InkCheck.h"

#include "display/DDrawScreen.h"
#include "display/ScreenBackend.h"
#include "display/ScreenManager.h"
#include "platform/Big5.h"
#include "platform/Clock.h"
#include "platform/ThreadSys.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>

int g_iStatusTextY = 40;

namespace {

// Recursive, so a call made while the same thread already holds the screen's lock does not
// deadlock.
typedef std::lock_guard<std::recursive_mutex> T_ScreenLock;

std::unique_ptr<uint8_t[]> s_pTitleFontBuffer;

}  // namespace

// Null when the calling thread has no screen. The callers here test for it: drawing calls then do
// nothing and queries answer a fixed default.
C_DDrawScreen* pCurrentScreen() { return pFindScreenByThread(uint32_t(N_Platform::iCurrentThreadId())); }

// Runs f on the caller's screen under its lock.
#define TQ_LOCKED(f)                            \
    do {                                        \
        C_DDrawScreen* p = pCurrentScreen();    \
        if (!p) return;                         \
        T_ScreenLock lock(p->m_csLock);         \
        f;                                      \
    } while (0)

// The argument is pasted into the macro's block, where p is the caller's screen and the lock is
// held. Several statements in one argument therefore appear as one change to other threads that
// take the lock.
void vDrawLine(int x1, int y1, int x2, int y2) { TQ_LOCKED(p->vLine(x1, y1, x2, y2)); }

void vSetViewPort(int x1, int y1, int x2, int y2, int iClip) { TQ_LOCKED(p->vSetViewPort(x1, y1, x2, y2, iClip != 0)); }

// The draw state (colours, write mode, pixel writers) is the screen's: a
// thread drawing on it under its lock would meet a half-made change.
void vSetColor(int iColor) { TQ_LOCKED(p->vSetDrawColor(iColor)); }

int iGetColor() {
    C_DDrawScreen* p = pCurrentScreen();
    if (!p) return 0;
    T_ScreenLock lock(p->m_csLock);
    // A draw colour outside the 16 palette entries gives 0, the same answer as entry 0; of equal
    // entries the lowest index wins.
    for (int i = 0; i < 16; ++i)
        if (g_acrPalette[i] == p->m_crDraw) return i;
    return 0;
}

void vSetBkColorBlack(int) { TQ_LOCKED(p->vSetBkColor(0, COLOR_KIND_INDEX)); }

void vSetFillStyle(int iPattern, uint32_t dwColor, int, int iKind) {
    TQ_LOCKED(p->vSetFillPattern(iPattern); p->vSetFillColor(dwColor, iKind));
}

void vDrawBar(int x1, int y1, int x2, int y2) { TQ_LOCKED(p->vBar(x1, y1, x2, y2)); }

// A user pattern of 0xF00F is stored as 0xF00FF00F, and the thickness is set under the same lock.
void vSetLineStyle(int iStyle, uint16_t wUserPattern, int iThickness) {
    // The 16-bit user pattern fills both halves of the 32-bit one.
    TQ_LOCKED(p->vSetLineStyle(iStyle, (uint32_t(wUserPattern) << 16) | wUserPattern); p->m_nLineThickness = iThickness);
}

void vDrawCurve(int x1, int y1, int x2, int y2, int x3, int y3) { TQ_LOCKED(p->vDrawCurve(x1, y1, x2, y2, x3, y3)); }

void vSetWriteMode(int iMode) { TQ_LOCKED(p->vSetWriteMode(iMode)); }

void vGetViewSettings(T_ViewSettings* pView) {
    if (!pView) return;
    // The stored viewport has exclusive right and bottom edges, so one is taken off: a viewport
    // from 0 to 800 reads as 0 and 799. Without a screen the caller's struct stays as it was.
    TQ_LOCKED(pView->left = p->m_rcViewport.left; pView->top = p->m_rcViewport.top;
              pView->right = p->m_rcViewport.right - 1; pView->bottom = p->m_rcViewport.bottom - 1;
              pView->clip = p->m_bClip ? 1 : 0);
}

// Corners are inclusive and may come in either order, and each side is capped at the surface. At 4
// bytes a pixel, (0,0)-(9,4) needs 4 * 5 * 10 + 6 = 206 bytes. T_SavedImage sizes its buffer with
// this before it calls vGetImage with the same corners.
int32_t lImageSize(int x1, int y1, int x2, int y2) {
    C_DDrawScreen* p = pCurrentScreen();
    if (!p) return 4;
    T_ScreenLock lock(p->m_csLock);
    const int32_t h = std::min(p->m_nHeight, std::abs(y2 - y1) + 1);
    const int32_t w = std::min(p->m_nWidth, std::abs(x2 - x1) + 1);
    return int32_t(p->m_nBytesPerPixel) * h * w + 6;
}

void vGetImage(int x1, int y1, int x2, int y2, void* pBuffer) {
    TQ_LOCKED(p->vGetImage(x1, y1, x2, y2, static_cast<uint8_t*>(pBuffer)));
}

void vPutImage(int x, int y, const void* pBuffer) { TQ_LOCKED(p->vPutImage(x, y, static_cast<const uint8_t*>(pBuffer))); }

int iGetMaxX() {
    C_DDrawScreen* p = pCurrentScreen();
    return p ? p->m_nWidth - 1 : 0;
}

int iGetMaxY() {
    C_DDrawScreen* p = pCurrentScreen();
    return p ? p->m_nHeight - 1 : 0;
}

void vFlushScreen() { TQ_LOCKED(p->vFlush()); }

void vPutPixel(int x, int y) { TQ_LOCKED(p->vPutPixel(x, y)); }

void vDrawRectangle(int x1, int y1, int x2, int y2) { TQ_LOCKED(p->vRectangle(x1, y1, x2, y2)); }

// Leaves iColor as the screen's draw colour for whatever is drawn next.
void vDrawRectangleColor(int x1, int y1, int x2, int y2, int iColor) {
    vSetColor(iColor);
    vDrawRectangle(x1, y1, x2, y2);
}

// The two unnamed arguments are ignored: the same ellipse is requested whatever they hold.
void vDrawEllipse(int x, int y, int, int, int rx, int ry) { TQ_LOCKED(p->vEllipse(x, y, rx, ry, false)); }

void vFillEllipse(int x, int y, int rx, int ry) { TQ_LOCKED(p->vEllipse(x, y, rx, ry, true)); }

void vStartScreenTimer() {
    C_DDrawScreen* p = pCurrentScreen();
    if (!p) return;
    p->m_bTimerPresent = true;
    if (p->m_bPresenting && p->m_hWnd) {
        // Set before the wake, so that the main thread finds it on when it comes round. A screen
        // that is not presenting or has no window gets only m_bTimerPresent.
        p->m_bTimer1 = true;
        // The main thread may be asleep until its longest wait: it times the
        // presentation from now on.
        if (p->m_pBackend) p->m_pBackend->vWake();
    }
}

void vStopScreenTimer() {
    C_DDrawScreen* p = pCurrentScreen();
    if (!p) return;
    p->m_bTimerPresent = false;
    p->m_bTimer1 = false;
}

int iGetScreenHeight() {
    C_DDrawScreen* p = pCurrentScreen();
    return p ? p->m_nHeight : 0;
}

int iGetScreenWidth() {
    C_DDrawScreen* p = pCurrentScreen();
    return p ? p->m_nWidth : 0;
}

int iGetResolutionClass() {
    C_DDrawScreen* p = pCurrentScreen();
    // 255 is also the class of a size below the smallest standard one, so it does not tell a small
    // screen from none.
    return p ? p->m_nResolutionClass : 255;
}

int iGetBytesPerPixel() {
    C_DDrawScreen* p = pCurrentScreen();
    return p ? p->m_nBytesPerPixel : 0;
}

void vGetLineSettings(T_LineSettings* pLine) {
    C_DDrawScreen* p = pCurrentScreen();
    if (!p || !pLine) return;
    T_ScreenLock lock(p->m_csLock);
    pLine->linestyle = p->m_nLineStyle;
    pLine->upattern = p->m_dwLinePattern;
    pLine->thickness = p->m_nLineThickness;
}

void vGetFillSettings(T_FillSettings* pFill) {
    C_DDrawScreen* p = pCurrentScreen();
    if (!p || !pFill) return;
    T_ScreenLock lock(p->m_csLock);
    pFill->pattern = p->m_nFillPattern;
    pFill->color = 0;
    // A fill colour set as a COLORREF or raw pixel may match no palette entry; the 0 stored above
    // then stands.
    for (int i = 0; i < 16; ++i)
        if (g_acrPalette[i] == p->m_crFill) {
            pFill->color = i;
            break;
        }
}

void vSetTextColorIndex(int iColor) { TQ_LOCKED(p->vSetTextColor(uint32_t(iColor), COLOR_KIND_INDEX)); }

void vScrollLeft(int x1, int y1, int x2, int y2, int n, uint32_t dwColor, int iKind) {
    // The direction lies in the sign: left and up pass -n, right and down pass n.
    TQ_LOCKED(p->vScrollRect(x1, y1, x2, y2, -n, 0, dwColor, iKind));
}

void vScrollRight(int x1, int y1, int x2, int y2, int n) { TQ_LOCKED(p->vScrollRect(x1, y1, x2, y2, n, 0, 0, COLOR_KIND_INDEX)); }

void vScrollUp(int x1, int y1, int x2, int y2, int n, int iColor) {
    TQ_LOCKED(p->vScrollRect(x1, y1, x2, y2, 0, -n, uint32_t(iColor), COLOR_KIND_INDEX));
}

void vScrollDown(int x1, int y1, int x2, int y2, int n, int iColor) {
    TQ_LOCKED(p->vScrollRect(x1, y1, x2, y2, 0, n, uint32_t(iColor), COLOR_KIND_INDEX));
}

void vOutTextXY8x8(int x, int y, const std::string& sText) {
    C_DDrawScreen* p = pCurrentScreen();
    if (!p) return;
    T_ScreenLock lock(p->m_csLock);
    const uint32_t dwText = p->m_dwTextPixel;
    const COLORREF crText = p->m_crText;
    // The glyph call takes no colour, so the draw pixel stands in for the text pixel while the
    // string is drawn. An exit before the restore below would leave later text in the draw colour.
    p->m_dwTextPixel = p->m_dwDrawPixel;
    if (p->m_pInk) p->m_pInk->vBeginText(sText);
    // The cast turns bytes from 0x80 up into indexes 128 to 255 where char is signed. Glyphs stand
    // 8 pixels apart, so the third starts at x + 16.
    for (size_t i = 0; i < sText.size(); ++i) p->vDrawBitmap1(x + 8 * int(i), y, g_abFont8x8[uint8_t(sText[i])], 8, 8);
    if (p->m_pInk) p->m_pInk->vEndText();
    p->m_dwTextPixel = dwText;
    p->m_crText = crText;
}

void vCheckDrawnText() {
    // Tested first, so that with the check off no screen is looked up and no lock is taken. m_pInk
    // still needs its own test, because it exists only while the surface does.
    if (!C_InkCheck::bEnabled()) return;
    C_DDrawScreen* p = pCurrentScreen();
    if (!p) return;
    T_ScreenLock lock(p->m_csLock);
    if (p->m_pInk) p->m_pInk->vCheck(N_Platform::dwGetTickCount(), true);
}

void vJudgeDrawnText() {
    if (!C_InkCheck::bEnabled()) return;
    C_DDrawScreen* p = pCurrentScreen();
    if (!p) return;
    T_ScreenLock lock(p->m_csLock);
    if (p->m_pInk) p->m_pInk->vJudge(N_Platform::dwGetTickCount());
}

// The mode lasts until vEndScrollingText, which must be called on the same thread, since the
// screen is found by thread.
void vBeginScrollingText() {
    C_DDrawScreen* p = pCurrentScreen();
    if (!p) return;
    T_ScreenLock lock(p->m_csLock);
    if (p->m_pInk) p->m_pInk->vSetBand(true);
}

void vEndScrollingText() {
    C_DDrawScreen* p = pCurrentScreen();
    if (!p) return;
    T_ScreenLock lock(p->m_csLock);
    if (p->m_pInk) p->m_pInk->vSetBand(false);
}

void vBeginStatusText() {
    C_DDrawScreen* p = pCurrentScreen();
    if (!p) return;
    T_ScreenLock lock(p->m_csLock);
    if (p->m_pInk) p->m_pInk->vSetTransient(true);
}

void vEndStatusText() {
    C_DDrawScreen* p = pCurrentScreen();
    if (!p) return;
    T_ScreenLock lock(p->m_csLock);
    if (p->m_pInk) p->m_pInk->vSetTransient(false);
}

// Reads exactly four points and draws the three segments between them. The figure is not closed
// unless the last point repeats the first.
void vDrawPolyline4(const T_Point* pPoints) {
    if (!pPoints) return;
    TQ_LOCKED(for (int i = 0; i < 3; ++i) p->vLine(pPoints[i].x, pPoints[i].y, pPoints[i + 1].x, pPoints[i + 1].y));
}

void vDrawStatusText(const std::string& sText) { TQ_LOCKED(p->vDrawStatusText(g_iStatusTextY, sText)); }

void vFillPolygon(int nPoints, const T_Point* pPoints) { TQ_LOCKED(p->vFillPolygon(nPoints, pPoints)); }

// One buffer serves the whole program, without a lock. A new request frees the previous buffer, so
// earlier pointers become invalid even when the allocation fails and null comes back. A size of
// zero or less returns null and leaves the old buffer alone.
uint8_t* pAllocTitleFontBuffer(int32_t lSize) {
    if (lSize <= 0) return nullptr;
    s_pTitleFontBuffer.reset(new (std::nothrow) uint8_t[size_t(lSize)]());
    return s_pTitleFontBuffer.get();
}

void vFreeTitleFontBuffer() { s_pTitleFontBuffer.reset(); }

uint8_t* pTitleFontBuffer() { return s_pTitleFontBuffer.get(); }

// The corner is inclusive: (9,4) saves 10 by 5 pixels from the viewport's origin. The zeroed
// buffer belongs to this object until vFree.
T_SavedImage::T_SavedImage(int x2, int y2) {
    const int32_t lSize = lImageSize(0, 0, x2, y2);
    if (lSize <= 0) return;
    m_pBuffer = new (std::nothrow) uint8_t[size_t(lSize)]();
    if (m_pBuffer) vGetImage(0, 0, x2, y2, m_pBuffer);
}

T_SavedImage::~T_SavedImage() { vFree(); }

void T_SavedImage::vFree() {
    delete[] m_pBuffer;
    // Clearing the pointer lets the destructor run after an early vFree without a second delete.
    m_pBuffer = nullptr;
}

namespace {

// A digit of a figure: an ASCII digit or a compact (small) digit of the
// bitmap font.
bool bDigit(char c) { return (c >= '0' && c <= '9') || (c >= 0x10 && c <= 0x19); }
bool bCompactDigit(char c) { return c >= 0x10 && c <= 0x19; }
constexpr char kCompactZero = 0x10;
// A byte that stands inside a figure: a digit or its separators (thousands,
// decimal point, the colon of a time, the slash of a date). None of them is
// a Big5 trail byte.
bool bFigureByte(char c) { return bDigit(c) || c == ',' || c == '.' || c == ':' || c == '/'; }

// The result is a view into the given text and must not outlive it.
std::string_view svTrimmedBlanks(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// The whole text is one figure: a sign, its digits and separators, a "%".
bool bIsFigure(std::string_view s) {
    // At most one sign and one percent sign come off. "+1,234.5%" and "09:30" pass, while "-" or
    // "." alone fails for want of a digit.
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) s.remove_prefix(1);
    if (!s.empty() && s.back() == '%') s.remove_suffix(1);
    bool bAnyDigit = false;
    for (char c : s) {
        if (!bFigureByte(c)) return false;
        bAnyDigit = bAnyDigit || bDigit(c);
    }
    return bAnyDigit;
}

// A figure that is a whole text, in uBytes: sDrawn, and whether it says the
// same value.
std::string sFittedFigure(std::string_view sFigure, size_t uBytes, bool& bSame) {
    // The steps run from harmless to lossy and stop once the figure fits: "1,234.50" becomes
    // "1,234.5" in 7 bytes, "1234.5" in 6, "1234" in 5 with bSame false, and "***" in 3.
    bSame = true;
    std::string s(sFigure);
    if (s.size() <= uBytes) return s;
    std::string sPercent;
    if (s.back() == '%') {
        sPercent = "%";
        s.pop_back();
    }
    // Counts the percent sign set aside above, so its room is kept while s shrinks: "12.34%" in 3
    // bytes ends as "12%".
    const auto fits = [&] { return s.size() + sPercent.size() <= uBytes; };
    // Trailing zero decimals say nothing: small ones, or ASCII ones after a point.
    while (!fits() && s.size() > 1 && s.back() == kCompactZero) s.pop_back();
    if (const size_t p = s.find('.'); p != std::string::npos) {
        while (!fits() && s.size() > p + 1 && s.back() == '0') s.pop_back();
        // A point with nothing left after it goes too: "12.00" in 3 bytes gives "12".
        if (s.size() == p + 1) s.pop_back();
    }
    if (fits()) return s + sPercent;
    std::erase(s, ',');
    if (fits()) return s + sPercent;
    // Then its decimals go (the whole part stays whole) ...
    bSame = false;
    // The point is looked up again because removing the commas may have moved it.
    if (const size_t p = s.find('.'); p != std::string::npos) s.resize(p);
    while (!s.empty() && bCompactDigit(s.back())) s.pop_back();
    // A whole part of zeros alone would pass a small value off as nothing, so "0.05" in 2 bytes
    // becomes "**" and not "0".
    const bool bWholePart = std::any_of(s.begin(), s.end(), [](char c) { return c >= '1' && c <= '9'; });
    if (bWholePart && fits()) return s + sPercent;
    // ... and a figure whose whole part has no room is a mark across the room.
    return std::string(uBytes, '*');
}

}  // namespace

std::string sShortenedText(std::string_view sText, size_t uBytes) {
    // Both numbers go on: the cut bounds ordinary text, while a figure is fitted to the full
    // uBytes.
    return sShortenedText(sText, N_Platform::uBig5CutPos(sText, uBytes), uBytes);
}

std::string sShortenedText(std::string_view sText, size_t uCut, size_t uBytes) {
    // Clamped so that the substr calls and the sText[i] reads below stay inside the text.
    uCut = std::min({uCut, uBytes, sText.size()});
    if (uCut == sText.size()) return std::string(sText);
    const std::string_view svTail = sText.substr(uCut);
    // When the tail holds no digit, for example only blanks, the figure keeps all its digits and
    // the ordinary cut below is enough.
    const bool bLosesADigit = std::any_of(svTail.begin(), svTail.end(), bDigit);
    const std::string_view svFigure = svTrimmedBlanks(sText);
    if (bLosesADigit && bIsFigure(svFigure)) {
        bool bSame = true;
        std::string s = sFittedFigure(svFigure, uBytes, bSame);
        // The same value in fewer bytes is returned without a report; a changed one goes through
        // the overload that tells the ink check.
        return bSame ? s : sShortenedText(sText, std::move(s));
    }
    // A figure inside a text that the cut would split goes whole, with a
    // sign before it and the blanks before that.
    size_t i = uCut;
    const auto sign = [](char c) { return c == '+' || c == '-'; };
    // With "Vol 1234" cut at 6, bytes 5 and 6 are both figure bytes, so i walks back to 4 and then
    // over the blank to 3, leaving "Vol". The sign test catches a cut right after the sign: "Chg
    // +12" cut at 5 leaves "Chg". A split figure at the start of the text leaves an empty string.
    if (i > 0 && bFigureByte(sText[i]) && (bFigureByte(sText[i - 1]) || (sign(sText[i - 1]) && bDigit(sText[i])))) {
        while (i > 0 && bFigureByte(sText[i - 1])) --i;
        if (i > 0 && sign(sText[i - 1])) --i;
        while (i > 0 && sText[i - 1] == ' ') --i;
    }
    return sShortenedText(sText, std::string(sText.substr(0, i)));
}

std::string sShortenedText(std::string_view sGiven, std::string sDrawn) {
    // sDrawn comes back unchanged on every path. The screen and its lock serve only to report the
    // pair, so they are skipped when nothing was shortened or the check is off.
    if (sDrawn == sGiven || !C_InkCheck::bEnabled()) return sDrawn;
    C_DDrawScreen* p = pCurrentScreen();
    if (!p) return sDrawn;
    T_ScreenLock lock(p->m_csLock);
    if (p->m_pInk) p->m_pInk->vShortened(sGiven, sDrawn);
    return sDrawn;
}
