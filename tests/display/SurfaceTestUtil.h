#pragma once
// Small screens of their own (no manager, no backend) in a chosen pixel
// format, for pixel-exact tests of the drawing code.
#include "display/DDrawScreen.h"

#include <memory>
#include <string>

struct T_TestFormat {
    int iBytes;
    bool b555;
    const char* pszName;
};

inline const T_TestFormat g_aTestFormats[] = {
    {1, false, "8bit"}, {2, false, "565"}, {2, true, "555"}, {3, false, "24bit"}, {4, false, "32bit"},
};

inline std::unique_ptr<C_DDrawScreen> pMakeScreen(int w, int h, int iBytes = 4, bool b555 = false) {
    auto p = std::make_unique<C_DDrawScreen>();
    p->m_rcMonitor = T_Rect{0, 0, w, h};
    p->m_nBytesPerPixel = uint16_t(iBytes);
    p->m_b555 = b555;
    if (!p->bCreateDDraw()) return nullptr;
    return p;
}

// Rows of the surface as text: '#' where the pixel equals dwOn, '.' where it
// is 0, '?' elsewhere.
inline std::string sPicture(const C_DDrawScreen& s, uint32_t dwOn) {
    std::string sOut;
    for (int y = 0; y < s.m_nHeight; ++y) {
        for (int x = 0; x < s.m_nWidth; ++x) {
            const uint32_t v = s.dwGetPixel(x, y);
            sOut += v == dwOn ? '#' : v == 0 ? '.' : '?';
        }
        sOut += '\n';
    }
    return sOut;
}

inline std::string sRows(std::initializer_list<const char*> rows) {
    std::string s;
    for (const char* r : rows) {
        s += r;
        s += '\n';
    }
    return s;
}
