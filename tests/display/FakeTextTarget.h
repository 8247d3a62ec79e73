/*
 * Records what text output does to a screen, so that a test can check it afterwards without a real
 * surface. Colour, kind and lock depth are held as current state, and every bitmap drawn is stored
 * with the values in force at that moment. The size, resolution class and draw pixel are plain
 * members that a test may change before drawing.
 */
#pragma once
// A screen that records what text output draws on it.
#include "display/TextTarget.h"

#include <string>
#include <vector>

class C_FakeTextTarget : public I_TextTarget {
public:
    struct T_Draw {
        int x, y, w, h;
        std::vector<uint8_t> bits;
        uint32_t color;
        int kind;
        int lockDepth;
    };

    void vLock() override { ++m_iLockDepth, ++m_iLocks; }
    void vUnlock() override { --m_iLockDepth; }
    void vSetTextColor(uint32_t v, int k) override { m_dwColor = v, m_iKind = k; }
    uint32_t dwDrawPixel() override { return m_dwDrawPixel; }
    void vDrawBitmap1(int x, int y, const uint8_t* p, int w, int h) override {
        // Rows are padded to whole bytes: a glyph 12 wide and 24 high takes 2 * 24 = 48 bytes.
        size_t n = static_cast<size_t>((w + 7) / 8 * h);
        m_aDraws.push_back({x, y, w, h, std::vector<uint8_t>(p, p + n), m_dwColor, m_iKind, m_iLockDepth});
    }
    void vOutTextXY8x8(int x, int y, std::string_view s) override {
        // Calls are joined into one string, "AB" at (3, 5) adding "3,5:AB;".
        m_s8x8 += std::to_string(x) + "," + std::to_string(y) + ":" + std::string(s) + ";";
    }
    int iWidth() override { return m_iWidth; }
    int iHeight() override { return m_iHeight; }
    int iResolutionClass() override { return m_iResClass; }
    T_FontSizes* pFontSizes() override { return m_pSizes.get(); }
    void vSetFontSizes(std::shared_ptr<T_FontSizes> p) override { m_pSizes = std::move(p); }

    int m_iWidth = 1024, m_iHeight = 768, m_iResClass = 4;
    uint32_t m_dwColor = 0, m_dwDrawPixel = 0xABCDEF;
    int m_iKind = -1, m_iLockDepth = 0, m_iLocks = 0;
    std::shared_ptr<T_FontSizes> m_pSizes;
    std::vector<T_Draw> m_aDraws;
    std::string m_s8x8;
};
