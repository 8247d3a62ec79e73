// The clock, the product mark, the progress bar and the marquee on a
// headless screen under the manual clock: texts, bar widths, and marquee
// frames as the text enters from the right.
#include "support/GuiTestScreen.h"
#include "gui/Application.h"
#include "gui/Clock.h"

#include <gtest/gtest.h>

#include <string>

using namespace N_GUI;
using namespace N_GUI::N_Controls;

namespace {

constexpr int kF = 16;

class DisplayControlsTest : public guitest::C_GuiScreenTest {
protected:
    // Runs the application's timers n times, ms apart (a timer fires once
    // more than its period has passed).
    void vTicks(C_Application& app, int n, uint32_t ms) {
        for (int i = 0; i < n; ++i) {
            m_pHost->m_clock.m_dwTick += ms;
            app.vRunTimers();
        }
    }
};

TEST_F(DisplayControlsTest, ClockShowsTheLocalTimeEverySecond) {
    m_pHost->m_clock.m_tLocal.iHour = 9;
    m_pHost->m_clock.m_tLocal.iMinute = 5;
    m_pHost->m_clock.m_tLocal.iSecond = 7;
    EXPECT_EQ(C_Clock::sTimeText(), " 9:05:07");
    C_Application app;
    C_Clock c;
    c.vSetFontSize(kF);
    c.vSetRect(200, 50, 4 * kF, kF);
    app.vAddControl(&c);
    vTicks(app, 1, 1001);
    EXPECT_EQ(sReadText(200, 50, 8, kF, 15), " 9:05:07");
    EXPECT_EQ(dwAt(200 + 4 * kF - 1, 50 + 2), dwPal(1)) << "on blue";
    m_pHost->m_clock.m_tLocal.iHour = 13;
    vTicks(app, 1, 1001);
    EXPECT_EQ(sReadText(200, 50, 8, kF, 15), "13:05:07");
}

// The clock is the market's, as the screen frame's: the local time moved by
// the server's calibration, within the day.
TEST_F(DisplayControlsTest, ClockAddsTheServersOffset) {
    struct T_Case {
        int32_t iOffset;
        const char* pszShown;
    };
    m_pHost->m_clock.m_tLocal.iHour = 2;
    m_pHost->m_clock.m_tLocal.iMinute = 5;
    m_pHost->m_clock.m_tLocal.iSecond = 25;
    static int32_t s_iOffset = 0;
    C_Clock::vSetOffsetSource([] { return s_iOffset; });
    for (const T_Case& c : {T_Case{8 * 3600, "10:05:25"}, T_Case{-61, " 2:04:24"}, T_Case{-3 * 3600, "23:05:25"},
                            T_Case{22 * 3600, " 0:05:25"}}) {
        s_iOffset = c.iOffset;
        EXPECT_EQ(C_Clock::sTimeText(), c.pszShown) << c.iOffset;
    }
    C_Clock::vSetOffsetSource(nullptr);
    EXPECT_EQ(C_Clock::sTimeText(), " 2:05:25");
}

TEST_F(DisplayControlsTest, ProductMarkIsFramedInRed) {
    const int F = iGetFontSize();
    C_KivMark m;
    EXPECT_EQ(m.m_iWidth, 3 * F);
    EXPECT_EQ(m.m_iHeight, F);
    m.vSetRect(10, 10, 3 * F, F);
    m.vDraw();
    // The frame as the screen frame's logo box draws it: one column and two
    // rows past the name's cells, the name one pixel in, so that no glyph's
    // ink stands on the frame.
    EXPECT_EQ(dwAt(10, 10 + F / 2), dwPal(4));
    EXPECT_EQ(dwAt(10 + 3 * F + 1, 10 + F / 2), dwPal(4));
    EXPECT_EQ(dwAt(10 + F / 2, 10), dwPal(4));
    EXPECT_EQ(dwAt(10 + F / 2, 10 + F + 2), dwPal(4));
    EXPECT_EQ(iCount(11, 11, 10 + 3 * F, 10 + F, 4), 0) << "no frame colour among the name's cells";
    EXPECT_EQ(sReadText(11, 11, 6, F, 14), "雲梭星") << "three full-width characters in yellow";
}

TEST_F(DisplayControlsTest, ProgressBarFillsItsShare) {
    C_Application app;
    C_ProgressBar b;
    b.vSetFontSize(kF);
    b.vSetRect(100, 200, 101, 20);
    app.vAddControl(&b);
    b.m_iTotal = 4;
    b.m_iDone = 3;
    vTicks(app, 1, 501);
    EXPECT_EQ(iCount(100, 200, 100, 200, 0), 1) << "not dirty: not drawn";
    b.m_bDirty = 1;
    vTicks(app, 1, 501);
    EXPECT_EQ(b.m_bDirty, 0);
    EXPECT_EQ(dwAt(100 + 75, 219), dwPal(1)) << "101 x 3/4 = 75.75, truncated";
    EXPECT_EQ(dwAt(100 + 76, 219), dwPal(0));
    const int x = (101 - 8 * 5) / 2;
    EXPECT_EQ(sReadText(100 + x, 200 + 2, 5, kF, 14), "3 / 4");
    b.m_iTotal = b.m_iDone = 0;
    b.vDraw();
    EXPECT_EQ(iCount(100, 200, 200, 220, 1), 0) << "no total: no bar";
    EXPECT_EQ(sReadText(100 + x, 200 + 2, 5, kF, 14), "0 / 0");
}

TEST_F(DisplayControlsTest, MarqueeFramesEnterFromTheRight) {
    C_Application app;
    C_Marquee m;
    m.vSetFontSize(kF);
    m.vSetRect(100, 300, 80, kF);
    app.vAddControl(&m);
    m.vSetText("ab");
    EXPECT_EQ(m.sScrollText(), " ab    ab    ab   ") << "repeated four blanks apart, then three";
    m.vDraw();
    EXPECT_EQ(sReadText(100, 300, 10, kF, 15), " ab    ab ");
    // Cell i stands at 8 i - T after T ticks of 54 ms.
    vTicks(app, 40, 55);
    EXPECT_EQ(sReadText(100 + 16, 300, 2, kF, 15), "ab");
    EXPECT_EQ(sReadText(100 + 64, 300, 2, kF, 15), "ab") << "the third copy has entered";
    EXPECT_EQ(iCount(180, 300, 200, 315, 15), 0) << "nothing beyond the box";
    // After the last cell the text starts over: its second cell is at
    // 88 - (T - 65).
    vTicks(app, 49, 55);
    EXPECT_EQ(sReadText(100 + 64, 300, 2, kF, 15), "ab");
    m.m_iMode = 4;
    const auto still = vSurface();
    vTicks(app, 5, 55);
    EXPECT_EQ(vSurface(), still) << "above mode 3 the marquee stands";
}

TEST_F(DisplayControlsTest, MarqueeDrawsDoubleByteCharactersWhole) {
    C_Marquee m;
    m.vSetFontSize(kF);
    m.vSetRect(100, 300, 80, kF);
    m.vSetText("台");  // A5 78
    m.vDraw();
    for (int t = 0; t < 28; ++t) m.vTick();
    // The third copy's lead cell stands at 104 - 28 = 76: its first four
    // columns show, drawn as part of the whole character.
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(dwAt(100 + 76 + k, 300) == dwPal(15), ((0xA5 >> (7 - k)) & 1) != 0) << k;
    for (int t = 0; t < 5; ++t) m.vTick();
    // Now the next cell is the trail byte: the character is drawn from its lead, at 71.
    EXPECT_EQ(sReadText(100 + 71, 300, 1, kF, 15), "\xA5");
}

}  // namespace
