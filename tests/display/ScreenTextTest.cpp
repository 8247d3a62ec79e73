// Text and keys on real screens of the headless backend: the generated
// fonts drawn at every size (saved as a PNG for a look), and a key script
// posted as window messages driving a small screen loop.
#include "display/BitmapFont.h"
#include "display/DDrawScreen.h"
#include "display/DrawApi.h"
#include "display/HeadlessBackend.h"
#include "display/InputMessages.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/ScreenManager.h"
#include "display/ScreenSettings.h"
#include "display/SurfacePng.h"
#include "display/TextOut.h"
#include "display/WinMsg.h"
#include "support/FakeInput.h"
#include "support/TestOutput.h"
#include "platform/WinPath.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Draws text on a 1024x768 headless screen and reads the surface back pixel by pixel. SetUp loads
// the fonts, installs the backend and creates the screen, in that order; when a step fails the
// test body is skipped, but TearDown still runs. Drawing goes through the global text functions,
// while iCount looks at the surface of m_pScreen for pixels of one palette colour. The key test
// also posts window messages to the backend, pumps them into an input queue and lets vRunLoop turn
// the keys into text.
class ScreenTextTest : public ::testing::Test {
protected:
    void SetUp() override {
#ifndef TQ_FONT_DIR
        // Without the font folder the tests fail rather than being skipped, so a build lacking the
        // fonts cannot pass unnoticed.
        GTEST_FAIL() << "the build generates no font files (tools/mkfont)";
#else
        m_fontDir = TQ_FONT_DIR;
        m_sOldRoot = N_Platform::sDataRoot();
        N_Platform::vSetDataRoot(m_fontDir.parent_path().string());
        ASSERT_TRUE(bLoadBitmapFonts());
        rScreenSettings() = T_ScreenSettings{};
        T_BackendOptions o;
        o.sMonitors = "1024x768";
        auto p = std::make_unique<C_HeadlessBackend>(o);
        // The raw pointer is taken before ownership moves away, since p is null afterwards. It is
        // good only until TearDown replaces the backend.
        m_pBackend = p.get();
        vSetScreenBackend(std::move(p));
        ASSERT_TRUE(bCreateScreens());
        m_pScreen = pFindScreenByIndex(0);
        ASSERT_NE(m_pScreen, nullptr);
        ASSERT_TRUE(bInitScreenFontSizes());
#endif
    }
    void TearDown() override {
        // The screens go before the backend they were created on. The root is put back only if
        // SetUp got far enough to save one.
        vDestroyScreens();
        vSetScreenBackend(nullptr);
        vFreeBitmapFonts();
        if (!m_sOldRoot.empty()) N_Platform::vSetDataRoot(m_sOldRoot);
    }
    // Pixels of palette colour iColor inside a rectangle of the surface.
    int iCount(int x1, int y1, int x2, int y2, int iColor) const {
        int n = 0;
        // x2 and y2 are excluded, so neighbouring rectangles share no pixel. Nothing is clipped
        // here; callers keep within the surface.
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x) n += m_pScreen->dwGetPixel(x, y) == m_pScreen->m_adwPalettePixel[iColor];
        return n;
    }
    std::filesystem::path m_fontDir;
    std::string m_sOldRoot;
    C_HeadlessBackend* m_pBackend = nullptr;
    C_DDrawScreen* m_pScreen = nullptr;
};

TEST_F(ScreenTextTest, EverySizeDrawsItsGlyphsPixelForPixel) {
    const int sizes[] = {16, 20, 24, 32, 40};
    int y = 10;
    for (int size : sizes) {
        vTextOutSize(10, y, "A中", 14, size);
        // The first text takes one and a half sizes, so starting three sizes to the right leaves
        // the two apart and lets each be counted alone.
        vTextOutSize(10 + 3 * size, y, "台股 2330 成交 \x13\x14.5 漲▲", 10, size);
        y += size + 6;
    }
    std::filesystem::create_directories(std::filesystem::path(N_TestSupport::sTestOutputFolder()));
    EXPECT_TRUE(bSaveOffScreenPng(*m_pScreen, (std::filesystem::path(N_TestSupport::sTestOutputFolder()) / "text_sizes.png").string()));

    // Must repeat the steps of the drawing loop exactly: the lines start at 10, 32, 58, 88 and
    // 126, and y ends at 172.
    y = 10;
    for (int size : sizes) {
        SCOPED_TRACE(size);
        C_BitmapFont* f = pGetBitmapFont(size - 16);
        // 0xA4A4 is the Big5 code of 中.
        ASSERT_NE(f, nullptr);
        // 中 starts at x + size / 2 and matches its glyph bit for bit.
        const uint8_t* g = f->pFullGlyph(0xA4A4);
        ASSERT_NE(g, nullptr);
        // Glyph rows are padded to whole bytes: size 20 takes 3 bytes a row, and its 中 starts at x
        // 20.
        const int bpr = (size + 7) / 8, x0 = 10 + size / 2;
        int wrong = 0;
        for (int r = 0; r < f->m_nRows; ++r)
            for (int c = 0; c < size; ++c) {
                // The leftmost pixel is the highest bit: column 9 is bit 6 of the second byte.
                bool on = (g[r * bpr + c / 8] >> (7 - c % 8)) & 1;
                bool lit = m_pScreen->dwGetPixel(x0 + c, y + r) == m_pScreen->m_adwPalettePixel[14];
                // Counts stray pixels as well as missing ones, and gives one failure per size
                // instead of one per pixel.
                wrong += on != lit;
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_GT(iCount(10, y, 10 + size / 2, y + size, 14), 0) << "the A";
        EXPECT_GT(iCount(10 + 3 * size, y, 10 + 3 * size + 10 * size, y + size, 10), size) << "the mixed line";
        y += size + 6;
    }
    EXPECT_EQ(iCount(0, y, 1024, 768, 14) + iCount(0, y, 1024, 768, 10), 0) << "nothing below the last line";
}

TEST_F(ScreenTextTest, VerticalTextAndTheTitleColumn) {
    const int w = iGetScreenWidth(), h = iGetScreenHeight(), s = iGetFontSize();
    ASSERT_EQ(s, iFontSizeForResolution(w, h));
    // No colour is passed; the checks below expect the default to be 14.
    vTextOutVertical(w - 50, 10, "中文");
    EXPECT_GT(iCount(w - 50, 10, w - 50 + s, 10 + s, 14), 0);
    EXPECT_GT(iCount(w - 50, 10 + s, w - 50 + s, 10 + 2 * s, 14), 0);
    EXPECT_EQ(iCount(w - 50, 10 + 2 * s, w, h, 14), 0);
    vLoadTitleFont();
    // For a width of 1024 this is 864 / 5, cut to 172. Column 172 is the first that may hold
    // colour 15.
    const int x = (w - 160) / 5;
    EXPECT_GT(iCount(x, 0, x + 70, h, 15), 0);
    EXPECT_EQ(iCount(0, 0, x, h, 15), 0);
}

// A screen loop: typed letters are written one after the other, F1 writes
// a Chinese character, Esc ends it.
std::vector<int> vRunLoop(int& x) {
    std::vector<int> codes;
    for (;;) {
        int code = iWaitKey();
        // Recorded before the test for the end, so the closing key is in the returned list too.
        codes.push_back(code);
        // KEY_CLOSING ends the loop as well, otherwise a closing window would leave it waiting for
        // Esc.
        if (code == KEY_ESC || code == KEY_CLOSING) break;
        if (code >= 'A' && code <= 'Z') {
            std::string s(1, static_cast<char>(code));
            vTextOut(x, 100, s, 15);
            x += iGetFontSize() / 2;
        } else if (code == KEY_F1) {
            vTextOut(x, 100, "中", 12);
            x += iGetFontSize();
        }
    }
    return codes;
}

TEST_F(ScreenTextTest, KeyScriptDrivesAScreen) {
    vCreateInputQueues(1);
    vResetInputMessageState();
    g_pScreenManager->m_pfnMessageCallback = &uPostInputMessage;
    const T_WindowId w = m_pScreen->m_hWnd;
    const T_HeadlessEvent script[] = {
        {w, WM_KEYDOWN, 'H', 0}, {w, WM_CHAR, 'h', 0}, {w, WM_KEYUP, 'H', 0},
        {w, WM_KEYDOWN, 'I', 0}, {w, WM_CHAR, 'i', 0}, {w, WM_KEYUP, 'I', 0},
        {w, WM_KEYDOWN, 112, 0}, {w, WM_KEYUP, 112, 0},
        {w, WM_KEYDOWN, 16, 0},  {w, WM_KEYDOWN, 112, 0}, {w, WM_KEYUP, 16, 0},
        {w, WM_KEYDOWN, 27, 0},
    };
    for (const auto& e : script) m_pBackend->vPostEvent(e);
    // All events are pumped before the loop starts, so iWaitKey finds the whole script already
    // queued.
    ASSERT_TRUE(m_pBackend->bPumpEvents(*g_pScreenManager, 0));

    C_FakeInputHost host;  // no real sleeps; the screen is screen 0
    int x = 50;
    std::vector<int> codes = vRunLoop(x);
    // A letter's WM_KEYDOWN and WM_CHAR together yield one code, in upper case though the
    // character was lower case. F1 with Shift held arrives as 400, which the loop records but does
    // not draw.
    EXPECT_EQ(codes, (std::vector<int>{'H', 'I', KEY_F1, 400, KEY_ESC}));
    const int s = iGetFontSize();
    EXPECT_EQ(x, 50 + s / 2 + s / 2 + s);
    EXPECT_GT(iCount(50, 100, 50 + s / 2, 100 + s, 15), 0);  // H
    EXPECT_GT(iCount(50 + s, 100, 50 + 2 * s, 100 + s, 12), 0);  // 中
    // The callback is global and is cleared before the queues are removed, so no later message is
    // posted to a queue that is gone.
    g_pScreenManager->m_pfnMessageCallback = nullptr;
    vCreateInputQueues(0);
}

}  // namespace
