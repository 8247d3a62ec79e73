/*
 * Draws strings with the bitmap fonts, paints the title column and splits text into cells. A
 * string call finds the calling thread's target, turns a kind or size into a font and passes both
 * to vDraw, which draws nothing when either is null. The main, second and third sizes live in a
 * record attached to the screen, so bInitScreenFontSizes has to run before those kinds give a
 * font; until then their getters return 0. The target finder and the TV query are process-wide
 * hooks, and the title glyphs are shared by all threads.
 */
#include "display/TextOut.h"

#include "display/BitmapFont.h"
#include "display/DDrawScreen.h"
#include "display/DrawApi.h"
#include "display/InkCheck.h"
#include "display/TextTarget.h"
#include "platform/WinPath.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

std::atomic<T_TextTargetFinder> g_pfnFinder{nullptr};
std::atomic<T_TvModeQuery> g_pfnTvMode{nullptr};

// The title file lives in the drawing layer's title buffer; this is what
// was read into it, valid while that buffer is the one we filled.
const uint8_t* g_pTitle = nullptr;
// Set together with g_pTitle but not reset when that pointer is cleared, so a count above 0 alone
// does not mean there are glyphs.
int g_iTitleGlyphs = 0;

bool bValidSize(int s) { return s == 16 || s == 20 || s == 24 || s == 32 || s == 40; }

// Font sets are asked for by the size less 16: 16 gives 0, 24 gives 8, 40 gives 24. The size is
// not checked here.
C_BitmapFont* pFontOfSize(int iSize) { return pGetBitmapFont(iSize - 16); }

T_FontSizes* pSizes(I_TextTarget* t) { return t ? t->pFontSizes() : nullptr; }

// The null tests sit here so that callers can pass the results of their lookups on unchecked.
void vDraw(C_BitmapFont* f, I_TextTarget* t, int x, int y, std::string_view s, uint32_t color, bool vertical,
           int kind) {
    if (f && t) f->vDrawText(x, y, s, color, vertical, t, kind);
}

}  // namespace

I_TextTarget* pCurrentTextTarget() {
    // The hook is loaded once into a local, so a change to null by another thread cannot fall
    // between the test and the call.
    if (T_TextTargetFinder pfn = g_pfnFinder.load()) return pfn();
    return pTextTargetOf(pCurrentScreen());
}

// The adapter belongs to the thread and ends with it. A later call with another screen also
// redirects pointers returned earlier on that thread, such as the one a C_TextPen keeps.
I_TextTarget* pTextTargetOf(C_DDrawScreen* pScreen) {
    if (!pScreen) return nullptr;
    thread_local C_ScreenTextTarget t_target;
    t_target.m_pScreen = pScreen;
    return &t_target;
}

// These methods use m_pScreen unchecked; pTextTargetOf aims the adapter at a non-null screen
// before handing it out.
void C_ScreenTextTarget::vLock() { m_pScreen->m_csLock.lock(); }
void C_ScreenTextTarget::vUnlock() { m_pScreen->m_csLock.unlock(); }
void C_ScreenTextTarget::vSetTextColor(uint32_t dwValue, int iKind) { m_pScreen->vSetTextColor(dwValue, iKind); }
uint32_t C_ScreenTextTarget::dwDrawPixel() { return m_pScreen->m_dwDrawPixel; }
void C_ScreenTextTarget::vDrawBitmap1(int x, int y, const uint8_t* pBits, int iWidth, int iHeight) {
    m_pScreen->vDrawBitmap1(x, y, pBits, iWidth, iHeight);
}
void C_ScreenTextTarget::vBeginText(std::string_view sBytes) {
    if (m_pScreen->m_pInk) m_pScreen->m_pInk->vBeginText(sBytes);
}
void C_ScreenTextTarget::vEndText() {
    if (m_pScreen->m_pInk) m_pScreen->m_pInk->vEndText();
}
void C_ScreenTextTarget::vOutTextXY8x8(int x, int y, std::string_view sText) {
    // The drawing call acts on the caller's screen, which is this one on
    // the only path that asks for it.
    ::vOutTextXY8x8(x, y, std::string(sText));
}
int C_ScreenTextTarget::iWidth() { return m_pScreen->m_nWidth; }
int C_ScreenTextTarget::iHeight() { return m_pScreen->m_nHeight; }
int C_ScreenTextTarget::iResolutionClass() { return m_pScreen->m_nResolutionClass; }
// The cast relies on m_pFontSizes holding a T_FontSizes, which is what vSetFontSizes stores there.
T_FontSizes* C_ScreenTextTarget::pFontSizes() { return static_cast<T_FontSizes*>(m_pScreen->m_pFontSizes.get()); }
void C_ScreenTextTarget::vSetFontSizes(std::shared_ptr<T_FontSizes> pSizes) { m_pScreen->m_pFontSizes = std::move(pSizes); }

void vSetTextTargetFinder(T_TextTargetFinder pfn) { g_pfnFinder.store(pfn); }

// Both dimensions must reach a step, so the weaker one decides: 1024 x 600 gives 24 because of its
// height, and 1280 x 768 gives 32.
int iFontSizeForResolution(int w, int h) {
    if (w < 640 || h < 480) return 16;
    if (w < 800 || h < 600) return 20;
    if (w < 1024 || h < 768) return 24;
    if (w < 1280 || h < 1024) return 32;
    return 40;
}

bool bInitScreenFontSizes(C_DDrawScreen* pScreen) {
    // Both branches have the type I_TextTarget*, so this reaches the overload below and not
    // itself; null makes that one look up the caller's screen.
    return bInitScreenFontSizes(pScreen ? pTextTargetOf(pScreen) : nullptr);
}

bool bInitScreenFontSizes(I_TextTarget* pScreen) {
    if (!pScreen) pScreen = pCurrentTextTarget();
    if (!pScreen) return false;
    int size = iFontSizeForResolution(pScreen->iWidth(), pScreen->iHeight());
    if (T_FontSizes* rec = pScreen->pFontSizes()) {
        // On a screen that already has a record only the main size follows the resolution; the
        // second and third keep what was set.
        rec->iMain = size;
    } else {
        auto p = std::make_shared<T_FontSizes>();
        // All sizes are filled in before the record is attached, so no other thread can read a 0
        // from it.
        p->iMain = p->iSecond = p->iThird = size;
        pScreen->vSetFontSizes(std::move(p));
    }
    return true;
}

C_BitmapFont* pGetFontByKind(I_TextTarget* pScreen, int iKind) {
    // The fixed kinds come first because they need neither a screen nor its size record.
    switch (iKind) {
    case FONT_KIND_16: return pFontOfSize(16);
    case FONT_KIND_32: return pFontOfSize(32);
    case FONT_KIND_24: return pFontOfSize(24);
    default: break;
    }
    T_FontSizes* s = pSizes(pScreen);
    if (!s) return nullptr;
    switch (iKind) {
    case FONT_KIND_MAIN: return pFontOfSize(s->iMain);
    case FONT_KIND_THIRD: return pFontOfSize(s->iThird);
    case FONT_KIND_SECOND: return pFontOfSize(s->iSecond);
    default: return nullptr;
    }
}

// Reads the calling thread's screen for the three chosen sizes, whereas pGetFontByKind takes the
// screen as an argument. An unknown kind or a missing record gives 0.
int iGetFontSizeByKind(int iKind) {
    switch (iKind) {
    case FONT_KIND_16: return 16;
    case FONT_KIND_32: return 32;
    case FONT_KIND_24: return 24;
    case FONT_KIND_MAIN: return iGetFontSize();
    case FONT_KIND_THIRD: return iGetThirdFontSize();
    case FONT_KIND_SECOND: return iGetSecondFontSize();
    default: return 0;
    }
}

void vTextOut(int x, int y, std::string_view sText, uint32_t dwColor, int, int iColorKind) {
    I_TextTarget* t = pCurrentTextTarget();
    vDraw(pGetFontByKind(t, FONT_KIND_MAIN), t, x, y, sText, dwColor, false, iColorKind);
}

void vTextOutVertical(int x, int y, std::string_view sText) {
    I_TextTarget* t = pCurrentTextTarget();
    vDraw(pGetFontByKind(t, FONT_KIND_MAIN), t, x, y, sText, 14, true, 0);
}

// The member pointer lets the three setters share one check. An unlisted size such as 18, or a
// screen without a record, returns false and changes nothing; the record is not created here.
static bool bSetSize(int iSize, std::atomic<int> T_FontSizes::*pField) {
    if (!bValidSize(iSize)) return false;
    T_FontSizes* s = pSizes(pCurrentTextTarget());
    if (!s) return false;
    s->*pField = iSize;
    return true;
}

bool bSetFontSize(int iSize) { return bSetSize(iSize, &T_FontSizes::iMain); }
bool bSetSecondFontSize(int iSize) { return bSetSize(iSize, &T_FontSizes::iSecond); }
bool bSetThirdFontSize(int iSize) { return bSetSize(iSize, &T_FontSizes::iThird); }

void vTextOutSecondFont(int x, int y, std::string_view sText, int iColor) {
    I_TextTarget* t = pCurrentTextTarget();
    vDraw(pGetFontByKind(t, FONT_KIND_SECOND), t, x, y, sText, static_cast<uint32_t>(iColor), false, 0);
}

void vTextOutThirdFont(int x, int y, std::string_view sText, uint32_t dwColor, C_DDrawScreen* pScreen,
                       int iColorKind) {
    vTextOutThirdFont(x, y, sText, dwColor, pScreen ? pTextTargetOf(pScreen) : nullptr, iColorKind);
}

void vTextOutThirdFont(int x, int y, std::string_view sText, uint32_t dwColor, I_TextTarget* pScreen,
                       int iColorKind) {
    I_TextTarget* t = pScreen ? pScreen : pCurrentTextTarget();
    vDraw(pGetFontByKind(t, FONT_KIND_THIRD), t, x, y, sText, dwColor, false, iColorKind);
}

void vTextOutByKind(int x, int y, std::string_view sText, int iColor, int iKind) {
    I_TextTarget* t = pCurrentTextTarget();
    vDraw(pGetFontByKind(t, iKind), t, x, y, sText, static_cast<uint32_t>(iColor), false, 0);
}

// Takes the size directly, so it does not depend on the screen's size record.
void vTextOutSize(int x, int y, std::string_view sText, int iColor, int iSize) {
    I_TextTarget* t = pCurrentTextTarget();
    vDraw(pFontOfSize(iSize), t, x, y, sText, static_cast<uint32_t>(iColor), false, 0);
}

int iGetFontSize() {
    T_FontSizes* s = pSizes(pCurrentTextTarget());
    return s ? s->iMain.load() : 0;
}
int iGetSecondFontSize() {
    T_FontSizes* s = pSizes(pCurrentTextTarget());
    return s ? s->iSecond.load() : 0;
}
int iGetThirdFontSize() {
    T_FontSizes* s = pSizes(pCurrentTextTarget());
    return s ? s->iThird.load() : 0;
}

void vTextOutSizeDrawColor(int x, int y, std::string_view sText, int iSize) {
    I_TextTarget* t = pCurrentTextTarget();
    if (!t) return;
    // Without a bitmap font of this size the text still appears, in the 8 x 8 set. Otherwise the
    // drawing colour is already a pixel value, hence colour kind 2.
    C_BitmapFont* f = pFontOfSize(iSize);
    if (!f) {
        t->vOutTextXY8x8(x, y, sText);
        return;
    }
    f->vDrawText(x, y, sText, t->dwDrawPixel(), false, t, 2);
}

// The target and font are fixed at construction: the size comes from the resolution, not from the
// screen's main size, and later bSetFontSize calls do not change the pen. Without a screen both
// stay null and vTextOut draws nothing.
C_TextPen::C_TextPen() {
    m_pScreen = pCurrentTextTarget();
    if (m_pScreen) pSelectFontSize(iFontSizeForResolution(m_pScreen->iWidth(), m_pScreen->iHeight()));
}

C_BitmapFont* C_TextPen::pSelectFontSize(int iSize) {
    // An unlisted size drops the current font, so the pen is silent until a listed size is
    // selected.
    m_pFont = bValidSize(iSize) ? pFontOfSize(iSize) : nullptr;
    return m_pFont;
}

void C_TextPen::vTextOut(int x, int y, std::string_view sText) {
    vDraw(m_pFont, m_pScreen, x, y, sText, m_dwColor, false, m_iColorKind);
}

void vSetTvModeQuery(T_TvModeQuery pfn) { g_pfnTvMode.store(pfn); }

bool bTvModeScreen() {
    const T_TvModeQuery tv = g_pfnTvMode.load();
    return tv && iGetResolutionClass() == 2 && tv();
}

namespace {

constexpr int kTitleGlyphBytes = 512;  // 64 x 64 pixels, 1 bit each

// The result tells only whether the file could be opened; whether glyphs were loaded shows in
// g_pTitle.
bool bReadTitleFile(const char* pszName) {
    FILE* f = N_Platform::pOpenFile(std::string("SCREEN\\") + pszName, "rb");
    if (!f) return false;
    std::fseek(f, 0, SEEK_END);
    long len = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    // The length must be a whole number of glyphs: 2048 bytes give 4, 2000 give 0. A count of 1 is
    // not loaded either.
    int count = (len > 0 && len % kTitleGlyphBytes == 0) ? static_cast<int>(len / kTitleGlyphBytes) : 0;
    if (count > 1) {
        uint8_t* p = pAllocTitleFontBuffer(static_cast<int32_t>(len));
        if (p && std::fread(p, 1, static_cast<size_t>(len), f) == static_cast<size_t>(len)) {
            g_pTitle = p;
            g_iTitleGlyphs = count;
        } else {
            // After a short read the buffer is released and the pointer cleared, so half-read
            // glyphs are never drawn.
            vFreeTitleFontBuffer();
            g_pTitle = nullptr;
        }
    }
    std::fclose(f);
    return true;
}

}  // namespace

void vLoadTitleFont() {
    // When the drawing layer has replaced or released its buffer the pointers differ and the file
    // is read again. A failed load is likewise retried on the next call.
    if (!g_pTitle || g_pTitle != pTitleFontBuffer()) {
        g_pTitle = nullptr;
        if (!bReadTitleFile("NEW_TITL.FNT")) bReadTitleFile("TITLE.FNT");
    }
    I_TextTarget* t = pCurrentTextTarget();
    if (!g_pTitle || g_iTitleGlyphs <= 0 || !t) return;
    T_FontSizes* sizes = pSizes(t);
    int H = t->iHeight(), S = sizes ? sizes->iMain.load() : 0;
    // Example for 640 x 480, main size 20 and 4 glyphs: T = 170 / 4 = 42, the pitch g = 308 / 4 =
    // 77, and the first glyph is centred in its slot at y = 42 + 6 = 48, x = 96. In TV mode a
    // becomes 82, which shrinks g to 67 and puts y at 83.
    int T = (H - 4 * S - 230) / 4;
    int a = T;
    T_TvModeQuery tv = g_pfnTvMode.load();
    if (t->iResolutionClass() == 2 && tv && tv()) a += 40;
    int g = (H - T - 4 * S - a - 8) / g_iTitleGlyphs;
    int y = a + (g - 64) / 2;
    int x = (t->iWidth() - 160) / 5;
    // Painted from back to front: clear bits leave the surface alone, so the face at offset 0 must
    // come last to cover its shadows.
    static const struct {
        int d;
        uint32_t color;
    } kLayers[] = {{6, 8}, {4, 7}, {2, 0}, {0, 15}};
    // Held over the whole column, so a thread that takes the same lock cannot change the text
    // colour between setting it and drawing a layer.
    C_TextTargetLock lock(*t);
    for (int i = 0; i < g_iTitleGlyphs; ++i, y += g) {
        const uint8_t* glyph = g_pTitle + static_cast<size_t>(i) * kTitleGlyphBytes;
        // The shadowed layers of a character are one text.
        t->vBeginText("title");
        for (const auto& l : kLayers) {
            t->vSetTextColor(l.color, 0);
            t->vDrawBitmap1(x + l.d, y + l.d, glyph, 64, 64);
        }
        t->vEndText();
    }
}

void vSplitTextCells(std::string_view s, uint8_t cAttr, std::vector<T_TextCell>& cells) {
    cells.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        uint8_t b = static_cast<uint8_t>(s[i]);
        if (b < 0x80) {
            if (b == '\t') {
                // A tab yields at least one blank and runs to the next multiple of 4 cells: after
                // 3 cells one blank, after 4 cells four.
                do cells.push_back({' ', cAttr, 0});
                while (cells.size() % 4 != 0);
            } else {
                cells.push_back({b, cAttr, 0});
            }
            continue;
        }
        if (i + 1 >= s.size()) break;  // a lead byte at the end is dropped
        // Any byte from 0x80 up takes the next byte as its trail without testing it, so a trail
        // byte in the ASCII range is not mistaken for a character or a tab.
        cells.push_back({b, cAttr, 1});
        cells.push_back({static_cast<uint8_t>(s[i + 1]), cAttr, 3});
        ++i;
    }
}
