#pragma once
// Shared fixtures of the GUI tests: a headless screen in memory with a small
// deterministic font, a scripted input host with a manual clock, and
// key-filter hooks whose exit flag a test sets.
//
// The test font draws every character into its first glyph row only: a
// half-width byte b lights the pixels of b's bits (bit 7 leftmost) in the
// first 8 columns; a double-byte character lights its lead byte in the
// first 8 columns and its trail byte in the 8 columns after half the size.
// sReadText reads texts back from the surface byte for byte.
#include "display/BitmapFont.h"
#include "display/DDrawScreen.h"
#include "display/DrawApi.h"
#include "display/HeadlessBackend.h"
#include "display/InputQueue.h"
#include "display/KeyFilter.h"
#include "display/ScreenBackend.h"
#include "display/ScreenManager.h"
#include "display/ScreenSettings.h"
#include "display/TextOut.h"
#include "gui/GuiEvent.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace guitest {

inline void vSetGlyphBits(std::vector<uint8_t>& g, int iRowBytes, int x0, uint8_t b) {
    for (int k = 0; k < 8; ++k)
        if (b & (0x80 >> k)) g[static_cast<size_t>((x0 + k) / 8)] |= static_cast<uint8_t>(0x80 >> ((x0 + k) % 8));
    (void)iRowBytes;
}

// A font of one size whose glyphs spell their own bytes on row 0.
inline C_BitmapFont* pMakeTestFont(int iSize) {
    auto* f = new C_BitmapFont();
    int rows, half, full;
    C_BitmapFont::bMetrics(iSize, rows, half, full);
    f->m_nSize = static_cast<uint16_t>(iSize);
    f->m_nRows = static_cast<uint16_t>(rows);
    f->m_nHalfBytes = static_cast<uint16_t>(half);
    f->m_nFullBytes = static_cast<uint16_t>(full);
    const int iHalfRow = (iSize / 2 + 7) / 8, iFullRow = (iSize + 7) / 8;
    auto& h = f->m_abGlyphs[C_BitmapFont::FILE_HALF];
    h.assign(static_cast<size_t>(256 * half), 0);
    for (int b = 0; b < 256; ++b) {
        std::vector<uint8_t> row(static_cast<size_t>(iHalfRow), 0);
        vSetGlyphBits(row, iHalfRow, 0, static_cast<uint8_t>(b));
        std::copy(row.begin(), row.end(), h.begin() + b * half);
    }
    // Chinese file: every glyph index i of 0xA440-0xF9FE.
    auto& k = f->m_abGlyphs[C_BitmapFont::FILE_CHINESE];
    const int iCount = 13094;
    k.assign(static_cast<size_t>(iCount) * full, 0);
    for (unsigned lead = 0xA4; lead <= 0xF9; ++lead)
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
            const int i = C_BitmapFont::iChineseIndex(lead * 256 + trail);
            if (i < 0 || i >= iCount) continue;
            std::vector<uint8_t> row(static_cast<size_t>(iFullRow), 0);
            vSetGlyphBits(row, iFullRow, 0, static_cast<uint8_t>(lead));
            vSetGlyphBits(row, iFullRow, iSize / 2, static_cast<uint8_t>(trail));
            std::copy(row.begin(), row.end(), k.begin() + static_cast<ptrdiff_t>(i) * full);
        }
    for (int i = 0; i < C_BitmapFont::FILE_COUNT; ++i)
        f->m_adwFileLen[i] = static_cast<uint32_t>(f->m_abGlyphs[i].size());
    f->m_bLoaded = 1;
    return f;
}

// Input reads without real sleeps: each sleep moves the manual clock.
class C_ScriptedHost : public I_InputHost, public I_KeyFilterHooks {
public:
    C_ScriptedHost() {
        vSetInputHost(this);
        vSetKeyFilterHooks(this);
        N_Platform::vSetClock(&m_clock);
    }
    ~C_ScriptedHost() override {
        vSetInputHost(nullptr);
        vSetKeyFilterHooks(nullptr);
        N_Platform::vSetClock(nullptr);
    }
    int iCurrentScreenIndex() override { return m_iScreen; }
    void vFlushScreen() override { m_log += "flush;"; }
    void vFlushScreenLocked() override { m_log += "present;"; }
    void vSleep(uint32_t ms) override {
        m_log += "sleep" + std::to_string(ms) + ";";
        m_clock.m_dwTick += ms;
    }
    bool bCheckExitRequest() override { return m_bExit; }
    void vShowEmergencyNews() override {}
    bool bRestartPending() override { return m_bRestart; }
    void vSetRestartExit() override {}
    void vBackgroundRoutine() override {}
    int iAskYesNo(int, const std::string&) override { return 0; }
    void vSaveSnapshot() override {}
    std::string sDrawConnectionStatus() override { return std::string(); }
    void vRedrawConnectionStatus() override {}
    void vRestoreStatusScreen() override {}
    void vAppendServerNodeList(std::string&) override {}

    void vPost(int iCode, int iFlags = 0, int x = 0, int y = 0) {
        T_InputEvent ev;
        ev.wCode = static_cast<uint16_t>(iCode);
        ev.cFlags = static_cast<uint8_t>(iFlags);
        ev.nX = static_cast<int16_t>(x);
        ev.nY = static_cast<int16_t>(y);
        pInputQueue(0)->vPush(ev);
    }

    N_Platform::C_ManualClock m_clock;
    std::string m_log;
    bool m_bExit = false;
    bool m_bRestart = false;  // a cycle restart is pending
    int m_iScreen = 0;   // the screen the calling thread shows
};

// One headless screen with the test fonts, an input queue and the scripted host.
class C_GuiScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        vMakeScreen("1280x1024");
        ASSERT_GE(m_pScreen->m_nWidth, 1000);
    }
    void TearDown() override { vDropScreen(); }

    // bFullScreen: the surface is the whole monitor (no window frame taken off).
    void vMakeScreen(const char* pszMonitors, bool bFullScreen = false) {
        rScreenSettings() = T_ScreenSettings{};
        rScreenSettings().vbSplitAllowed = {false};  // one whole screen
        rScreenSettings().bFullScreen = bFullScreen;
        T_BackendOptions o;
        o.sMonitors = pszMonitors;
        vSetScreenBackend(std::make_unique<C_HeadlessBackend>(o));
        ASSERT_TRUE(bCreateScreens());
        m_pScreen = pFindScreenByIndex(0);
        ASSERT_NE(m_pScreen, nullptr);
        for (int s : {16, 20, 24, 32, 40}) vSetBitmapFont(s, pMakeTestFont(s));
        ASSERT_TRUE(bInitScreenFontSizes());
        vCreateInputQueues(1);
        m_pHost = std::make_unique<C_ScriptedHost>();
        vClear(0);
    }
    void vDropScreen() {
        m_pHost.reset();
        vCreateInputQueues(0);
        vDestroyScreens();
        vSetScreenBackend(nullptr);
        vFreeBitmapFonts();
    }

    uint32_t dwPal(int i) const { return m_pScreen->m_adwPalettePixel[i]; }
    uint32_t dwAt(int x, int y) const { return m_pScreen->dwGetPixel(x, y); }
    void vClear(int iColor) {
        vSetViewPort(0, 0, m_pScreen->m_nWidth - 1, m_pScreen->m_nHeight - 1, 1);
        vSetFillStyle(1, static_cast<uint32_t>(iColor), 0, 0);
        vDrawBar(0, 0, m_pScreen->m_nWidth - 1, m_pScreen->m_nHeight - 1);
    }
    // Pixels of a palette colour in the rectangle x1..x2, y1..y2 (inclusive).
    int iCount(int x1, int y1, int x2, int y2, int iColor) const {
        x2 = std::min(x2, m_pScreen->m_nWidth - 1);
        y2 = std::min(y2, m_pScreen->m_nHeight - 1);
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) n += dwAt(x, y) == dwPal(iColor);
        return n;
    }
    // The bytes the test font wrote in colour iColor on glyph row y, one per
    // half-width column from x; trailing empty columns dropped.
    std::string sReadText(int x, int y, int nColumns, int iFontSize, int iColor) const {
        std::string s;
        for (int c = 0; c < nColumns; ++c) {
            uint8_t b = 0;
            for (int k = 0; k < 8; ++k)
                if (dwAt(x + c * (iFontSize / 2) + k, y) == dwPal(iColor)) b |= static_cast<uint8_t>(0x80 >> k);
            s += static_cast<char>(b);
        }
        while (!s.empty() && s.back() == 0) s.pop_back();
        return s;
    }
    std::vector<uint8_t> vSurface() const { return m_pScreen->m_vOffScreen; }

    C_DDrawScreen* m_pScreen = nullptr;
    std::unique_ptr<C_ScriptedHost> m_pHost;
};

// A key event, and a mouse event with the left button held.
inline N_GUI::T_GuiEvent tKey(int iCode) {
    N_GUI::T_GuiEvent ev;
    ev.iKind = N_GUI::GUI_EVENT_KEY;
    ev.iCode = iCode;
    return ev;
}

inline N_GUI::T_GuiEvent tMouse(int iCode, int x, int y) {
    N_GUI::T_GuiEvent ev;
    ev.iKind = N_GUI::GUI_EVENT_MOUSE;
    ev.iCode = iCode;
    ev.iX = x;
    ev.iY = y;
    ev.cButtons = 1;
    return ev;
}

}  // namespace guitest
