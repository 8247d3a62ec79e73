#pragma once
// What text output needs of a screen: its lock, the text colour, 1-bit
// bitmaps, its sizes and its font-size record. The screen layer's screens
// provide it; tests use recording fakes.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string_view>

// The screen's three chosen font sizes. Its screen thread sets them while
// other threads draw on the screen: each size is a word of its own.
struct T_FontSizes {
    std::atomic<int> iMain{0};
    std::atomic<int> iSecond{0};
    std::atomic<int> iThird{0};
};

class I_TextTarget {
public:
    virtual ~I_TextTarget() = default;
    virtual void vLock() = 0;
    virtual void vUnlock() = 0;
    // Kind 0 palette index, 1 COLORREF, 2 pixel value.
    virtual void vSetTextColor(uint32_t dwValue, int iKind) = 0;
    // The drawing colour as a pixel value (kind 2).
    virtual uint32_t dwDrawPixel() = 0;
    // Rows of (width + 7) / 8 bytes, bit 7 leftmost; set bits in the text
    // colour, clear bits leave the surface.
    virtual void vDrawBitmap1(int x, int y, const uint8_t* pBits, int iWidth, int iHeight) = 0;
    // The glyphs drawn between these are one text (the drawn-text check).
    virtual void vBeginText(std::string_view) {}
    virtual void vEndText() {}
    // The built-in 8 x 8 character set in the drawing colour.
    virtual void vOutTextXY8x8(int x, int y, std::string_view sText) = 0;
    virtual int iWidth() = 0;    // drawing size
    virtual int iHeight() = 0;
    virtual int iResolutionClass() = 0;
    // The font-size record, owned by the screen; null until created.
    virtual T_FontSizes* pFontSizes() = 0;
    virtual void vSetFontSizes(std::shared_ptr<T_FontSizes> pSizes) = 0;
};

// RAII for the screen lock around a whole text.
class C_TextTargetLock {
public:
    explicit C_TextTargetLock(I_TextTarget& t) : m_t(t) { m_t.vLock(); }
    ~C_TextTargetLock() { m_t.vUnlock(); }
    C_TextTargetLock(const C_TextTargetLock&) = delete;
    C_TextTargetLock& operator=(const C_TextTargetLock&) = delete;

private:
    I_TextTarget& m_t;
};

class C_DDrawScreen;

// A screen of the screen layer seen as a text target.
class C_ScreenTextTarget : public I_TextTarget {
public:
    explicit C_ScreenTextTarget(C_DDrawScreen* pScreen = nullptr) : m_pScreen(pScreen) {}
    void vLock() override;
    void vUnlock() override;
    void vSetTextColor(uint32_t dwValue, int iKind) override;
    uint32_t dwDrawPixel() override;
    void vDrawBitmap1(int x, int y, const uint8_t* pBits, int iWidth, int iHeight) override;
    void vBeginText(std::string_view sBytes) override;
    void vEndText() override;
    void vOutTextXY8x8(int x, int y, std::string_view sText) override;
    int iWidth() override;
    int iHeight() override;
    int iResolutionClass() override;
    T_FontSizes* pFontSizes() override;
    void vSetFontSizes(std::shared_ptr<T_FontSizes> pSizes) override;

    C_DDrawScreen* m_pScreen;
};

// The text target of a screen (null for null); one per thread, re-aimed on
// every call, as each thread draws only on its own screen.
I_TextTarget* pTextTargetOf(C_DDrawScreen* pScreen);

// The calling thread's screen (the first screen when it owns none), or
// null without screens. Tests install a finder of their own.
I_TextTarget* pCurrentTextTarget();
using T_TextTargetFinder = I_TextTarget* (*)();
// Null restores the screen layer's finder.
void vSetTextTargetFinder(T_TextTargetFinder pfn);
