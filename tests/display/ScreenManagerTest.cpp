// The screen manager on the headless backend: screens from monitors, splits,
// part rectangles, windows, presentation, focus frame, lost surfaces and the
// full-screen switch.
#include "display/DDrawScreen.h"
#include "display/DrawApi.h"
#include "display/HeadlessBackend.h"
#include "display/InputMessages.h"
#include "display/InputQueue.h"
#include "display/ScreenManager.h"
#include "display/ScreenSettings.h"
#include "display/SurfacePng.h"
#include "display/WinMsg.h"
#include "platform/ThreadSys.h"

#include <gtest/gtest.h>
#include <png.h>

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

// Screens, backend and settings are process-wide, so the fixture puts them back around every case.
// A case fills in the settings it needs, calls bCreate and then works on the screens through the
// free functions or through the screen objects.
class ScreenManagerTest : public ::testing::Test {
protected:
    void SetUp() override { rScreenSettings() = T_ScreenSettings{}; }
    // The screens go first, while the backend that holds their windows is still set. After the
    // second call m_pBackend must not be used again, since the backend it points to has been given
    // up.
    void TearDown() override {
        vDestroyScreens();
        vSetScreenBackend(nullptr);
        rScreenSettings() = T_ScreenSettings{};
    }

    // Creates the screens on virtual monitors such as "1024x768,1920x1080".
    bool bCreate(const char* pszMonitors, int iBits = 32) {
        T_BackendOptions o;
        o.sMonitors = pszMonitors;
        o.iBitsPerPixel = iBits;
        // The raw pointer is read before the move, because the move leaves p empty. Ownership
        // passes to vSetScreenBackend; m_pBackend only looks at the object and lets the cases
        // inspect its windows.
        auto p = std::make_unique<C_HeadlessBackend>(o);
        m_pBackend = p.get();
        vSetScreenBackend(std::move(p));
        return bCreateScreens();
    }

    // Follows the m_pNext chain from the manager's head, so the vector has the order of the list.
    // Without a manager the start pointer is null and the result is empty.
    std::vector<C_DDrawScreen*> vScreens() const {
        std::vector<C_DDrawScreen*> v;
        for (C_DDrawScreen* p = g_pScreenManager ? g_pScreenManager->m_pScreens : nullptr; p; p = p->m_pNext) v.push_back(p);
        return v;
    }

    // Sets the per-monitor lists to one length with splitting off, so that a shown monitor yields
    // one whole screen.
    static void vSetShown(std::vector<bool> vbShown) {
        T_ScreenSettings& s = rScreenSettings();
        // The length is taken before the move, since a moved-from vector has no dependable size.
        const size_t n = vbShown.size();
        s.vbShown = std::move(vbShown);
        s.vbSplitAllowed.assign(n, false);
        s.vbStandardPartSize.assign(n, true);
        s.vsSplitLayout.assign(n, "");
    }

    C_HeadlessBackend* m_pBackend = nullptr;
};

// ---- sizes

TEST(ResolutionClasses, ClassAndStandardSizeTables) {
    // Both dimensions must reach a class's limit: 1024x767 drops to class 3 and fits 800x600. One
    // column beyond 1024x768 is enough for class 5, although the fitted size stays 1024x768. Class
    // 255 means too small for any class, and such a size comes back unchanged, as with 639x1000.
    struct {
        int w, h, iClass, fitW, fitH;
    } const aCases[] = {
        {1280, 1024, 5, 1024, 768}, {1025, 768, 5, 1024, 768}, {1024, 768, 4, 1024, 768}, {1024, 767, 3, 800, 600},
        {800, 600, 3, 800, 600},    {799, 600, 2, 640, 480},   {640, 480, 2, 640, 480},   {640, 479, 1, 640, 400},
        {640, 400, 1, 640, 400},    {640, 399, 255, 640, 399}, {639, 1000, 255, 639, 1000}, {1016, 728, 3, 800, 600},
    };
    for (const auto& c : aCases) {
        EXPECT_EQ(iResolutionClass(c.w, c.h), c.iClass) << c.w << "x" << c.h;
        // The outputs start at zero so that a call which wrote nothing would fail the comparison.
        int w = 0, h = 0;
        vFitStandardSize(c.w, c.h, w, h);
        EXPECT_EQ(w, c.fitW) << c.w << "x" << c.h;
        EXPECT_EQ(h, c.fitH) << c.w << "x" << c.h;
    }
}

TEST(MonitorList, ParsesSideBySideMonitors) {
    std::vector<T_MonitorInfo> v;
    ASSERT_TRUE(bParseMonitorList("1024x768,1920x1080", v));
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].rcMonitor, (T_Rect{0, 0, 1024, 768}));
    // Monitors are laid out from left to right with exclusive right edges: the second starts at
    // 1024 and ends at 1024 + 1920 = 2944. Its top is 0 even though the heights differ.
    EXPECT_EQ(v[1].rcMonitor, (T_Rect{1024, 0, 2944, 1080}));
    EXPECT_EQ(v[1].sDeviceName, "\\\\.\\DISPLAY2");
    EXPECT_TRUE(v[0].bPrimary);
    // One malformed list for each way to go wrong: empty, half a size missing, a trailing comma, a
    // zero width, trailing text and a wrong separator. One bad entry fails the whole list, even
    // after a good one.
    for (const char* psz : {"", "1024", "1024x", "x768", "1024x768,", "0x768", "1024x768x", "1024x768;640x480"})
        EXPECT_FALSE(bParseMonitorList(psz, v)) << psz;
}

// ---- screens from monitors

TEST_F(ScreenManagerTest, SingleDisplayIsThePrimaryDriverSizedFromTheDesktop) {
    rScreenSettings().vbSplitAllowed = {false};
    ASSERT_TRUE(bCreate("1280x1024"));
    auto v = vScreens();
    ASSERT_EQ(v.size(), 1u);
    EXPECT_TRUE(v[0]->bHasNoGuid());
    // A lone monitor is driven without a handle. With several monitors the handle is the monitor
    // index plus 1, as the next case checks.
    EXPECT_EQ(v[0]->m_hMonitor, 0);
    EXPECT_EQ(v[0]->m_rcMonitor, (T_Rect{0, 0, 1280, 1024}));
    EXPECT_EQ(g_nScreenCount, 1);
    // Windowed by default: the window's client area takes the standard size
    // that fits the monitor less its frame.
    EXPECT_TRUE(v[0]->m_bWindowed);
    EXPECT_EQ(v[0]->m_nWidth, 1024);
    EXPECT_EQ(v[0]->m_nHeight, 768);
    EXPECT_EQ(v[0]->m_nResolutionClass, 4);
    T_HeadlessWindow w = m_pBackend->tWindow(v[0]->m_hWnd);
    EXPECT_TRUE(w.bShown);
    EXPECT_TRUE(w.bFramed);
    // The outer rectangle adds a side border left and right. In height it adds the title part at
    // the top and one border of side thickness at the bottom.
    EXPECT_EQ(w.rcOuter.iWidth(), 1024 + 2 * C_HeadlessBackend::kFrameSide);
    EXPECT_EQ(w.rcOuter.iHeight(), 768 + C_HeadlessBackend::kFrameSide + C_HeadlessBackend::kFrameTop);
}

TEST_F(ScreenManagerTest, ShownAndMainDisplayerSelectMonitors) {
    // nMain counts monitors from 1, while vMonitorOfScreen holds indexes from 0. The main
    // displayer moves to the head of the list and the others keep their order: with three shown
    // and nMain 3 the screens are on monitors 2, 0, 1.
    struct {
        std::vector<bool> vbShown;
        uint16_t nMain;
        std::vector<int> vMonitorOfScreen;  // monitor index of screen 0, 1, ...
    } const aCases[] = {
        {{false, true}, 1, {1}},            // only the second shown: it is screen 0
        {{true, true}, 2, {1, 0}},          // the second monitor becomes screen 0
        {{true}, 2, {1, 0}},                // past the list: like the entry before
        {{true, false}, 2, {0}},            // the main displayer hidden: it goes
        {{false, false}, 2, {1}},           // none shown: the head alone stays
        {{true, true, false}, 3, {0, 1}},   // hidden main displayer of three
        {{true, true, true}, 3, {2, 0, 1}},
    };
    for (const auto& c : aCases) {
        vSetShown(c.vbShown);
        rScreenSettings().nMainDisplayer = c.nMain;
        // The number of monitors depends on the length of the shown list, except that the
        // one-entry row also runs on two monitors. That is how it reaches past the end of its
        // list.
        ASSERT_TRUE(bCreate(c.vbShown.size() == 3 ? "800x600,1024x768,1280x1024" : "800x600,1024x768"));
        auto v = vScreens();
        ASSERT_EQ(v.size(), c.vMonitorOfScreen.size()) << c.nMain;
        for (size_t i = 0; i < v.size(); ++i) {
            EXPECT_EQ(v[i]->m_nScreen, i);
            EXPECT_EQ(v[i]->m_nMonitorIndex, c.vMonitorOfScreen[i]) << "screen " << i << " main " << c.nMain;
            EXPECT_EQ(v[i]->m_hMonitor, c.vMonitorOfScreen[i] + 1);
        }
        // Each round installs a new backend, so the screens of this round must be gone before
        // bCreate replaces the one that holds their windows.
        vDestroyScreens();
    }
}

TEST_F(ScreenManagerTest, SplitDecisionsAndPartSizes) {
    // c and r are the expected columns and rows, w and h the expected part size. V3 on 1600x1200
    // would give parts 533 wide, so it drops to two columns of 800. V4 on 1920 would give 480 and
    // drops to three of 640. With bStandard the part is then fitted to a standard size: 640x512
    // becomes 640x480. An unknown layout such as X9 leaves the monitor whole.
    struct {
        const char* pszMonitor;
        const char* pszLayout;
        uint16_t nMin;
        bool bStandard;
        int c, r, w, h;
    } const aCases[] = {
        {"2560x1024", "", 0, true, 4, 2, 640, 480},
        {"2560x1024", "", 0, false, 4, 2, 640, 512},
        {"1600x1200", "V3", 1, false, 2, 1, 800, 1200},
        {"1600x1200", "V3", 1, true, 2, 1, 800, 600},
        {"1920x1080", "4", 0, false, 2, 2, 960, 540},
        {"1920x1080", "H2", 0, false, 1, 2, 1920, 540},
        {"1920x1080", "V4", 0, false, 3, 1, 640, 1080},
        {"1280x960", "4", 1, false, 1, 1, 1280, 960},  // shrinks to no split
        {"1000x700", "", 0, false, 1, 1, 1000, 700},   // too small to split
        {"1920x1080", "X9", 0, false, 1, 1, 1920, 1080},
    };
    for (const auto& c : aCases) {
        T_ScreenSettings& s = rScreenSettings();
        s.vbShown = {true};
        s.vbSplitAllowed = {true};
        s.vbStandardPartSize = {c.bStandard};
        s.vsSplitLayout = {c.pszLayout};
        s.vnMinScreenSize = {c.nMin};
        ASSERT_TRUE(bCreate(c.pszMonitor));
        auto v = vScreens();
        const int n = c.c * c.r;
        ASSERT_EQ(int(v.size()), n) << c.pszMonitor << " " << c.pszLayout;
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(v[size_t(i)]->m_nPartIndex, i);
            EXPECT_EQ(v[size_t(i)]->m_nColumns, c.c);
            EXPECT_EQ(v[size_t(i)]->m_nRows, c.r);
            EXPECT_EQ(v[size_t(i)]->m_bWindowed, n == 1 && i == 0) << "only an unsplit first screen runs windowed";
            // The size is compared for split monitors only. An unsplit first screen is windowed,
            // so its client area is smaller than the monitor size given in the table.
            if (n > 1) {
                EXPECT_EQ(v[size_t(i)]->m_nWidth, c.w) << c.pszMonitor << " " << c.pszLayout;
                EXPECT_EQ(v[size_t(i)]->m_nHeight, c.h) << c.pszMonitor << " " << c.pszLayout;
            }
        }
        vDestroyScreens();
    }
}

TEST_F(ScreenManagerTest, PartsRunLeftToRightFromTheBottom) {
    T_ScreenSettings& s = rScreenSettings();
    s.vbSplitAllowed = {true};
    s.vbStandardPartSize = {false};
    s.vsSplitLayout = {"4"};
    ASSERT_TRUE(bCreate("1600x1200,1024x768"));
    auto v = vScreens();
    ASSERT_EQ(v.size(), 5u);  // 2 x 2 on the first monitor, then the second split "4" too small
    // Part 0 is the lower left one. Rectangles are relative to the monitor with y growing
    // downwards, so the bottom row spans 600 to 1200 and part 2 starts again at the top left.
    EXPECT_EQ(v[0]->m_rcPart, (T_Rect{0, 600, 800, 1200}));
    EXPECT_EQ(v[1]->m_rcPart, (T_Rect{800, 600, 1600, 1200}));
    EXPECT_EQ(v[2]->m_rcPart, (T_Rect{0, 0, 800, 600}));
    EXPECT_EQ(v[3]->m_rcPart, (T_Rect{800, 0, 1600, 600}));
    // Part windows sit at the monitor corner plus the part offset.
    EXPECT_EQ(m_pBackend->tWindow(v[3]->m_hWnd).rcOuter, (T_Rect{800, 0, 1600, 600}));
    EXPECT_FALSE(m_pBackend->tWindow(v[3]->m_hWnd).bFramed);
    EXPECT_EQ(v[4]->m_nMonitorIndex, 1);
    EXPECT_FALSE(v[4]->m_bSplit);
    // The second monitor begins where the first ends, at 1600, and its window fills it up to 1600
    // + 1024 = 2624. Being a screen other than 0, it is not windowed even though it is unsplit.
    EXPECT_EQ(m_pBackend->tWindow(v[4]->m_hWnd).rcOuter, (T_Rect{1600, 0, 2624, 768}));
}

TEST_F(ScreenManagerTest, TitlesAndLookups) {
    vSetShown({true, true});
    ASSERT_TRUE(bCreate("800x600,800x600"));
    vSetScreenTitle(1, "螢幕2 ");
    C_DDrawScreen* p1 = pFindScreenByIndex(1);
    ASSERT_TRUE(p1);
    // The literal is broken before the 2 because a hex escape takes every hex digit that follows;
    // written in one piece, the 2 would become part of the last escape.
    EXPECT_EQ(m_pBackend->tWindow(p1->m_hWnd).sTitle, "\xBF\xC3\xB9\xF5" "2 ");
    EXPECT_EQ(pFindScreenByIndex(2), nullptr);
    // An invented thread id marks screen 1 as owned. A thread that owns no screen, here id 1, is
    // given screen 0 instead of null, and null comes back only once the screens are destroyed.
    p1->m_dwThreadId = 4242;
    EXPECT_EQ(pFindScreenByThread(4242), p1);
    EXPECT_EQ(pFindScreenByThread(1), pFindScreenByIndex(0));
    EXPECT_EQ(pFindScreenByWindow(p1->m_hWnd), p1);
    vDestroyScreens();
    EXPECT_EQ(pFindScreenByThread(1), nullptr);
}

// Shift+F12 sends the window of the screen it was typed on to the task bar;
// showing the windows brings it back.
TEST_F(ScreenManagerTest, ShiftF12MinimisesTheWindowItWasTypedIn) {
    vSetShown({true, true});
    ASSERT_TRUE(bCreate("800x600,800x600"));
    // The posted messages need an input queue for each of the two screens. The fixture does not
    // manage the queues, so the case sets their number back to 0 at its end.
    vCreateInputQueues(2);
    // The Windows virtual key codes of Shift and F12.
    constexpr uint64_t kShift = 16, kF12 = 123;
    const struct {
        const char* pszCase;
        uint16_t nScreen;
        bool bShift;
        bool abMinimised[2];
    } aCases[] = {
        {"on screen 0", 0, true, {true, false}},
        {"on screen 1", 1, true, {false, true}},
        {"F12 alone is a key", 0, false, {false, false}},
    };
    for (const auto& c : aCases) {
        // Each round starts with both windows restored and no key held. Shift is never released by
        // a key-up message, so without the reset the F12-alone case would still count as
        // Shift+F12.
        vShowAllScreenWindows();
        vResetInputMessageState();
        if (c.bShift) uPostInputMessage(c.nScreen, WM_KEYDOWN, kShift, 0);
        uPostInputMessage(c.nScreen, WM_KEYDOWN, kF12, 0);
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(m_pBackend->tWindow(pFindScreenByIndex(i)->m_hWnd).bMinimised, c.abMinimised[i]) << c.pszCase << ", screen " << i;
    }
    vCreateInputQueues(0);
}

// ---- presentation

TEST_F(ScreenManagerTest, PresentationCopiesOnlyWhenDrawn) {
    ASSERT_TRUE(bCreate("1024x768"));
    C_DDrawScreen* p = pFindScreenByIndex(0);
    ASSERT_TRUE(p && p->m_bPresenting);
    // Nothing has been drawn yet, so this flush must not count as a presentation.
    p->vFlush();
    EXPECT_EQ(p->m_nPresentCount, 0u);
    vSetFillStyle(1, 12);
    vDrawBar(10, 10, 20, 20);
    // Drawing goes to the off-screen surface; the front buffer stays black until the flush copies
    // it.
    EXPECT_EQ(p->dwGetFrontPixel(15, 15), 0u);
    vFlushScreen();
    EXPECT_EQ(p->m_nPresentCount, 1u);
    EXPECT_EQ(p->dwGetFrontPixel(15, 15), 0xFF0000u);
    vFlushScreen();
    vFlushScreen();
    EXPECT_EQ(p->m_nPresentCount, 1u);
    // Timer 1 presents only after vStartScreenTimer, once its period passed.
    vDrawBar(0, 0, 1, 1);
    // The time is well past the period, yet nothing is presented because the timer has not been
    // started, although a bar is waiting.
    vRunScreenTimers(p->m_dwTimer1At + 100);
    EXPECT_EQ(p->m_nPresentCount, 1u);
    vStartScreenTimer();
    // The period is 60 counted from m_dwTimer1At: 59 is too early and 60 is due. The start time is
    // read again for each call because starting or running the timer may move it.
    vRunScreenTimers(p->m_dwTimer1At + 59);
    EXPECT_EQ(p->m_nPresentCount, 1u);
    vRunScreenTimers(p->m_dwTimer1At + 60);
    EXPECT_EQ(p->m_nPresentCount, 2u);
    // Minimised: no presentation until restored.
    vDrawBar(0, 0, 1, 1);
    // The bar drawn just before stays pending while the window is minimised. The flush after the
    // restore presents it without any new drawing.
    iScreenWindowProc(p->m_hWnd, WM_SIZE, SIZE_MINIMIZED, 0);
    vFlushScreen();
    EXPECT_EQ(p->m_nPresentCount, 2u);
    iScreenWindowProc(p->m_hWnd, WM_SIZE, SIZE_RESTORED, 0);
    vFlushScreen();
    EXPECT_EQ(p->m_nPresentCount, 3u);
}

// The front buffer takes only the rows that changed, and a presentation that
// changes nothing tells the backend nothing.
TEST_F(ScreenManagerTest, PresentationDamagesOnlyTheChangedBands) {
    ASSERT_TRUE(bCreate("1024x768"));
    C_DDrawScreen* p = pFindScreenByIndex(0);
    // The screen must not have the focus, because the white focus frame is put on the front buffer
    // as well and would disturb the damage list.
    ASSERT_TRUE(p && p->m_bPresenting && !p->m_bFocused);
    // The window frame does not fit around 1024x768 on a monitor of that size, so the client area
    // falls to 800x600. The last pixel in the table is therefore 799,599.
    ASSERT_EQ(p->m_nWidth, 800);
    // Bars have inclusive corners and damage has exclusive ones, so 10..20 becomes 10..21. Bars
    // whose rows overlap join into one band: rows 400..410 and 405..420 give 400..421, and the
    // columns stretch from 500 to 606 to hold both. Bars with unchanged rows between them stay
    // separate rectangles.
    struct {
        const char* pszCase;
        std::vector<T_Rect> vBars;  // inclusive corners, colour 12
        std::vector<T_Rect> vDamage;
    } const aCases[] = {
        {"one bar", {{10, 10, 20, 20}}, {{10, 10, 21, 21}}},
        {"the same bar again", {{10, 10, 20, 20}}, {}},
        {"two bars apart", {{100, 100, 109, 104}, {300, 200, 301, 200}}, {{100, 100, 110, 105}, {300, 200, 302, 201}}},
        {"overlapping rows", {{500, 400, 510, 410}, {600, 405, 605, 420}}, {{500, 400, 606, 421}}},
        {"one pixel on the last row", {{799, 599, 799, 599}}, {{799, 599, 800, 600}}},
        {"one pixel at an odd column", {{301, 250, 301, 250}}, {{301, 250, 302, 251}}},
        {"three pixels from the first column", {{0, 260, 2, 260}}, {{0, 260, 3, 261}}},
    };
    vSetFillStyle(1, 12);
    // The rows build on one another, since the surface is not cleared in between. The same bar
    // again changes nothing just because the row before it drew that bar.
    for (const auto& c : aCases) {
        const uint32_t nSerial = p->m_nFrontSerial;
        for (const T_Rect& rc : c.vBars) vDrawBar(rc.left, rc.top, rc.right, rc.bottom);
        vFlushScreen();
        // A presentation without changes must leave the serial number as it was.
        if (c.vDamage.empty()) {
            EXPECT_EQ(p->m_nFrontSerial, nSerial) << c.pszCase;
            continue;
        }
        // The serial goes up by one for the whole presentation, even when it reports two
        // rectangles.
        EXPECT_EQ(p->m_nFrontSerial, nSerial + 1) << c.pszCase;
        EXPECT_EQ(p->m_vFrontDamage, c.vDamage) << c.pszCase;
        for (const T_Rect& rc : c.vBars) EXPECT_EQ(p->dwGetFrontPixel(rc.right, rc.bottom), 0xFF0000u) << c.pszCase;
    }
}

// A presentation compares only the rows drawn since the last one: after each
// kind of drawing (and a status text written straight onto the front
// buffer) the front buffer equals the surface everywhere.
TEST_F(ScreenManagerTest, EveryKindOfDrawingReachesTheFrontBuffer) {
    ASSERT_TRUE(bCreate("1024x768"));
    C_DDrawScreen* p = pFindScreenByIndex(0);
    ASSERT_TRUE(p && p->m_bPresenting && !p->m_bFocused);
    // The pixel values are set directly in the screen, with a different one for lines, fills and
    // text.
    p->m_dwDrawPixel = 0x00FF00;
    p->m_dwFillPixel = 0xFF0000;
    p->m_dwTextPixel = 0x0000FF;
    // The image is a 6-byte header and 20 x 10 pixels of 4 bytes, 806 bytes in all. The header
    // holds width, height and bytes per pixel as 16-bit values, low byte first.
    std::vector<uint8_t> vImage(6 + 20 * 10 * 4, 0x7F);
    vImage[0] = 20;
    vImage[2] = 10;
    vImage[4] = 4;
    // The high bytes must be cleared because the vector was filled with 0x7F; otherwise the width
    // would read as 0x7F14 instead of 20.
    vImage[1] = vImage[3] = vImage[5] = 0;
    // One byte for each of the 16 rows of an 8-pixel-wide glyph, with some rows empty.
    const uint8_t abGlyph[16] = {0xFF, 0x81, 0x81, 0xFF, 0xAA, 0x55, 0xAA, 0x55, 0xFF, 0x81, 0x81, 0xFF, 0, 0xFF, 0, 0xFF};
    const T_Point aPolygon[] = {{300, 300}, {400, 320}, {350, 420}};
    // A drawing call must mark all the rows it touches, or the next presentation skips them. The
    // status text is the odd case: it changes only the front buffer, so its rows must be compared
    // again even though the bar that follows lies far away. Cases that thicken the line set it
    // back to 1 for the next ones.
    const struct {
        const char* pszCase;
        std::function<void()> fnDraw;
    } aCases[] = {
        {"thick diagonal line", [&] { p->m_nLineThickness = 5; p->vLine(10, 500, 90, 590); p->m_nLineThickness = 1; }},
        {"steep line", [&] { p->vLine(700, 10, 705, 200); }},
        {"bar", [&] { p->vBar(50, 50, 60, 55); }},
        {"pixel on the last row", [&] { p->vPutPixel(799, 599); }},
        {"glyph", [&] { p->vDrawBitmap1(200, 100, abGlyph, 8, 16); }},
        {"curve", [&] { p->vDrawCurve(100, 100, 300, 50, 500, 400); }},
        {"filled ellipse", [&] { p->vEllipse(600, 300, 40, 25, true); }},
        {"ellipse outline", [&] { p->m_nLineThickness = 3; p->vEllipse(600, 450, 60, 30, false); p->m_nLineThickness = 1; }},
        {"polygon", [&] { p->vFillPolygon(3, aPolygon); }},
        {"image", [&] { p->vPutImage(400, 200, vImage.data()); }},
        {"scroll up", [&] { p->vScrollRect(0, 0, 799, 599, 0, -7, 0x333333, 0); }},
        {"status text, then a bar elsewhere", [&] { p->vDrawStatusText(580, "status"); p->vBar(0, 0, 1, 1); }},
        {"bars on the first and the last rows", [&] { p->vBar(5, 0, 9, 0); p->vBar(5, 599, 9, 599); }},
    };
    for (const auto& c : aCases) {
        c.fnDraw();
        vFlushScreen();
        // Each differing pixel adds 1, so a failure reports how many of the 800 x 600 pixels are
        // stale in a single message.
        int iDiffer = 0;
        for (int y = 0; y < p->m_nHeight; ++y)
            for (int x = 0; x < p->m_nWidth; ++x) iDiffer += p->dwGetPixel(x, y) != p->dwGetFrontPixel(x, y);
        EXPECT_EQ(iDiffer, 0) << c.pszCase;
    }
}

TEST_F(ScreenManagerTest, FocusedScreenKeepsItsWhiteFrame) {
    vSetShown({true, true});
    ASSERT_TRUE(bCreate("800x600,800x600", 16));
    C_DDrawScreen* p0 = pFindScreenByIndex(0);
    C_DDrawScreen* p1 = pFindScreenByIndex(1);
    vSetFocusScreen(1);
    EXPECT_TRUE(p1->m_bFocused);
    // At 16 bits per pixel white is 0xFFFF. The frame is two pixels wide: 0 and 1 belong to it, 2
    // does not, and on the far side 798 and 799 do. It appears at once, without a flush.
    EXPECT_EQ(p1->dwGetFrontPixel(0, 0), 0xFFFFu);
    EXPECT_EQ(p1->dwGetFrontPixel(1, 300), 0xFFFFu);
    EXPECT_EQ(p1->dwGetFrontPixel(799, 599), 0xFFFFu);
    EXPECT_EQ(p1->dwGetFrontPixel(2, 2), 0u);
    {
        // Direct calls on a screen object leave the locking to the caller here. The mutex is
        // recursive, so a method that takes it again does not block.
        std::lock_guard<std::recursive_mutex> lock(p1->m_csLock);
        p1->vSetFillColor(2, COLOR_KIND_INDEX);
        p1->vBar(0, 0, 799, 599);
        p1->vFlush();
    }
    // The bar covers the whole surface, border included, yet the presentation leaves the front
    // buffer's outer two pixels white.
    EXPECT_EQ(p1->dwGetFrontPixel(1, 1), 0xFFFFu);
    EXPECT_EQ(p1->dwGetFrontPixel(798, 598), 0xFFFFu);
    EXPECT_EQ(p1->dwGetFrontPixel(2, 2), p1->m_adwPalettePixel[2]);
    EXPECT_EQ(p1->dwGetFrontPixel(797, 597), p1->m_adwPalettePixel[2]);
    // The focus moves: the old screen's next presentation covers its frame.
    vSetFocusScreen(0);
    EXPECT_FALSE(p1->m_bFocused);
    // Losing the focus marks the screen as drawn. Without that the flush would find nothing to do
    // and the white frame would stay.
    EXPECT_TRUE(p1->m_bDrawn);
    p1->vFlush();
    EXPECT_EQ(p1->dwGetFrontPixel(0, 0), p1->m_adwPalettePixel[2]);
    EXPECT_EQ(p0->dwGetFrontPixel(0, 0), 0xFFFFu);
    vInvalidateAllScreens();
    EXPECT_FALSE(p0->m_bFocused);
    EXPECT_TRUE(p0->m_bDrawn);
}

std::vector<uint32_t> g_vNotices;
// The screen number goes into the top byte and the notice into the bits below: notice 0x2 from
// screen 1 would be 0x01000002. For screen 0 the value equals the notice itself, so the case below
// can compare it directly.
void vRecordNotice(C_DDrawScreen* p, uint32_t dw) { g_vNotices.push_back(uint32_t(p->m_nScreen) << 24 | dw); }

TEST_F(ScreenManagerTest, LostSurfacesAreRestoredAndNoticedOnce) {
    ASSERT_TRUE(bCreate("1024x768"));
    vSetAllScreensCallback(vRecordNotice);
    // The vector is global and outlives a case, so it is emptied before anything is counted.
    g_vNotices.clear();
    C_DDrawScreen* p = pFindScreenByIndex(0);
    vSetFillStyle(1, 15);
    vDrawBar(0, 0, 9, 9);
    // Simulates the loss of the surface after the bar was drawn. The flush restores it, but the
    // restored surface is blank, so the notice is the owner's signal to draw again.
    p->m_bLoseOffScreen = true;
    vFlushScreen();
    ASSERT_EQ(g_vNotices.size(), 1u);
    EXPECT_EQ(g_vNotices[0], uint32_t(PRESENT_OFFSCREEN_RESTORED));
    EXPECT_EQ(p->dwGetPixel(5, 5), 0u) << "a restored surface has lost its drawing";
    vDrawBar(0, 0, 9, 9);
    vFlushScreen();
    EXPECT_EQ(g_vNotices.size(), 1u);
    // A primary that cannot be restored: nothing copied, the drawn flag cleared.
    const uint32_t nBefore = p->m_nPresentCount;
    p->m_bLosePrimary = true;
    p->m_bRestoreFails = true;
    vDrawBar(20, 20, 30, 30);
    vFlushScreen();
    EXPECT_EQ(p->m_nPresentCount, nBefore);
    EXPECT_FALSE(p->m_bDrawn);
    EXPECT_EQ(g_vNotices.size(), 1u) << "0x20 is not in the notice mask";
    // A lost off-screen surface that cannot be restored stops at 0x2.
    p->m_bLoseOffScreen = true;
    // All notices are let through from here on, so the next code reaches the callback. The bar has
    // to be drawn again because the failed flush cleared the drawn flag, and m_bRestoreFails is
    // still set.
    p->m_dwNoticeMask = 0xFFFFFFFF;
    vDrawBar(20, 20, 30, 30);
    vFlushScreen();
    ASSERT_EQ(g_vNotices.size(), 2u);
    EXPECT_EQ(g_vNotices[1], uint32_t(PRESENT_OFFSCREEN_LOST));
}

// ---- full screen and zoom

TEST_F(ScreenManagerTest, AltEnterOnScreenZeroSwitchesAndKeepsDrawingState) {
    rScreenSettings().vbSplitAllowed = {false};
    ASSERT_TRUE(bCreate("1024x768"));
    C_DDrawScreen* p = pFindScreenByIndex(0);
    EXPECT_EQ(p->m_nWidth, 800);
    // Colour, line style and fill set here must outlive the switch to another surface size; the
    // viewport set after them must not.
    vSetColor(12);
    vSetLineStyle(3, 0, 2);
    vSetFillStyle(7, 0x00FF00, 0, COLOR_KIND_COLORREF);
    vSetViewPort(10, 10, 100, 100, 1);
    const T_WindowId hWnd = p->m_hWnd;
    // 0x0D is the Enter key and the flag says that Alt is held. A result of 1 means that the
    // message was handled.
    EXPECT_EQ(iScreenWindowProc(hWnd, WM_SYSKEYDOWN, 0x0D, KEY_ALT_CONTEXT), 1);
    EXPECT_TRUE(bScreensActive());
    EXPECT_FALSE(p->m_bWindowed);
    EXPECT_EQ(p->m_nWidth, 1024);
    EXPECT_EQ(p->m_nHeight, 768);
    EXPECT_TRUE(p->m_bReady);
    // The window id is the one from before the switch: the same window loses its frame and grows
    // to the monitor.
    EXPECT_EQ(m_pBackend->tWindow(hWnd).rcOuter, (T_Rect{0, 0, 1024, 768}));
    EXPECT_FALSE(m_pBackend->tWindow(hWnd).bFramed);
    EXPECT_EQ(iGetColor(), 12);
    T_LineSettings line;
    vGetLineSettings(&line);
    EXPECT_EQ(line.linestyle, 3);
    EXPECT_EQ(line.thickness, 2);
    EXPECT_EQ(p->m_crFill, 0x00FF00u);
    EXPECT_EQ(p->m_nFillPattern, 7);
    T_ViewSettings view;
    vGetViewSettings(&view);
    EXPECT_EQ(view.right, 1023) << "the viewport is the whole surface again";
    iScreenWindowProc(hWnd, WM_SYSKEYDOWN, 0x0D, KEY_ALT_CONTEXT);
    EXPECT_TRUE(p->m_bWindowed);
    EXPECT_EQ(p->m_nWidth, 800);
    vActivateScreens(false);  // already windowed: nothing
    EXPECT_EQ(p->m_nWidth, 800);
}

TEST_F(ScreenManagerTest, AltEnterElsewhereOnlyActsOnPartScreens) {
    T_ScreenSettings& s = rScreenSettings();
    s.vbShown = {true};
    s.vbSplitAllowed = {true, false};
    s.vbStandardPartSize = {false};
    // The first monitor is split into two columns and the second stays whole, so screens 0 and 1
    // are parts and screen 2 is a full screen.
    s.vsSplitLayout = {"V2", ""};
    ASSERT_TRUE(bCreate("1280x1024,1024x768"));
    auto v = vScreens();
    ASSERT_EQ(v.size(), 3u);
    // Screen 2 is a whole screen other than 0: ignored.
    const int iWidth2 = v[2]->m_nWidth;
    // The key is still reported as handled, although nothing changes.
    EXPECT_EQ(iScreenWindowProc(v[2]->m_hWnd, WM_SYSKEYDOWN, 0x0D, KEY_ALT_CONTEXT), 1);
    EXPECT_EQ(v[2]->m_nWidth, iWidth2);
    EXPECT_FALSE(bScreensActive());
    // Part 1 zooms in over its monitor; part 0 hides.
    iScreenWindowProc(v[1]->m_hWnd, WM_SYSKEYDOWN, 0x0D, KEY_ALT_CONTEXT);
    // Zoom state 0 is a part in its place, 1 the part that fills the monitor and 2 a part hidden
    // by it. Only the zoomed part can switch back.
    EXPECT_EQ(v[1]->m_nZoomState, 1);
    EXPECT_EQ(v[1]->m_nWidth, 1280);
    EXPECT_EQ(v[1]->m_rcPart, (T_Rect{0, 0, 1280, 1024}));
    EXPECT_EQ(v[0]->m_nZoomState, 2);
    EXPECT_FALSE(v[0]->m_bPresenting);
    // A hidden part's window shrinks to an empty rectangle, and the part stops presenting.
    EXPECT_EQ(m_pBackend->tWindow(v[0]->m_hWnd).rcOuter, (T_Rect{0, 0, 0, 0}));
    // Alt+Enter on the hidden part: nothing.
    iScreenWindowProc(v[0]->m_hWnd, WM_SYSKEYDOWN, 0x0D, KEY_ALT_CONTEXT);
    EXPECT_EQ(v[0]->m_nZoomState, 2);
    EXPECT_EQ(v[1]->m_nZoomState, 1);
    // And back.
    iScreenWindowProc(v[1]->m_hWnd, WM_SYSKEYDOWN, 0x0D, KEY_ALT_CONTEXT);
    EXPECT_EQ(v[1]->m_nZoomState, 0);
    EXPECT_EQ(v[1]->m_nWidth, 640);
    EXPECT_EQ(v[0]->m_nZoomState, 0);
    EXPECT_TRUE(v[0]->m_bPresenting);
    EXPECT_EQ(m_pBackend->tWindow(v[0]->m_hWnd).rcOuter, (T_Rect{0, 0, 640, 1024}));
}

// ---- the drawing calls

TEST_F(ScreenManagerTest, CallsLandOnTheCallersScreenOrScreenZero) {
    vSetShown({true, true});
    ASSERT_TRUE(bCreate("800x600,800x600"));
    C_DDrawScreen* p0 = pFindScreenByIndex(0);
    C_DDrawScreen* p1 = pFindScreenByIndex(1);
    std::thread owner([&] {
        // The thread makes itself the owner of screen 1, so its free drawing calls go there. The
        // worker below owns no screen and ends up on screen 0.
        p1->m_dwThreadId = uint32_t(N_Platform::iCurrentThreadId());
        vSetFillStyle(1, 9);
        vDrawBar(0, 0, 3, 3);
    });
    // The first thread is joined before the second starts, so the two never draw at the same time
    // and the result does not depend on timing.
    owner.join();
    std::thread worker([&] {
        vSetFillStyle(1, 10);
        vDrawBar(0, 0, 3, 3);
    });
    worker.join();
    EXPECT_EQ(p1->dwGetPixel(1, 1), p1->m_adwPalettePixel[9]);
    EXPECT_EQ(p0->dwGetPixel(1, 1), p0->m_adwPalettePixel[10]);
}

// Another thread draws on the screen holding its lock (the kernel threads'
// status boxes): every call that changes or reads the draw state waits for
// it, as the drawing calls beside them do.
TEST_F(ScreenManagerTest, DrawStateCallsWaitForTheScreenLock) {
    ASSERT_TRUE(bCreate("640x480"));
    C_DDrawScreen* p = pFindScreenByIndex(0);
    const struct {
        const char* pszCall;
        std::function<void()> f;
    } cases[] = {
        {"vSetWriteMode", [] { vSetWriteMode(1); }},
        {"vSetColor", [] { vSetColor(3); }},
        {"vSetTextColorIndex", [] { vSetTextColorIndex(5); }},
        {"iGetColor", [] { (void)iGetColor(); }},
        {"vGetLineSettings", [] { T_LineSettings t; vGetLineSettings(&t); }},
        {"vGetFillSettings", [] { T_FillSettings t; vGetFillSettings(&t); }},
        {"vSetLineStyle", [] { vSetLineStyle(1, 0, 1); }},
    };
    for (const auto& c : cases) {
        std::atomic<bool> bDone{false};
        // The lock is taken before the thread starts, so the call cannot slip through ahead of it.
        std::unique_lock<std::recursive_mutex> hold(p->m_csLock);
        std::thread caller([&] {
            // Each round has a new thread with a new id, so the ownership is set again every time.
            p->m_dwThreadId = uint32_t(N_Platform::iCurrentThreadId());
            c.f();
            bDone = true;
        });
        // The call may not finish while the lock is held; a slow machine can
        // only hide the fault, not fake it.
        ::usleep(30000);
        EXPECT_FALSE(bDone) << c.pszCall << " ran without the screen lock";
        hold.unlock();
        // The join ensures that the call has returned before bDone is checked for the second time.
        caller.join();
        EXPECT_TRUE(bDone) << c.pszCall;
    }
    vSetWriteMode(0);
}

TEST_F(ScreenManagerTest, DrawingCallsOnScreenZero) {
    // Full screen gives the surface all of the 640x480 monitor; a window frame would not leave
    // room for that size.
    rScreenSettings().bFullScreen = true;
    rScreenSettings().vbSplitAllowed = {false};
    ASSERT_TRUE(bCreate("640x480"));
    C_DDrawScreen* p = pFindScreenByIndex(0);
    EXPECT_EQ(iGetMaxX(), 639);
    EXPECT_EQ(iGetMaxY(), 479);
    EXPECT_EQ(iGetScreenWidth(), 640);
    EXPECT_EQ(iGetBytesPerPixel(), 4);
    EXPECT_EQ(iGetResolutionClass(), 2);
    vSetLineStyle(4, 0x00FF, 1);
    T_LineSettings line;
    vGetLineSettings(&line);
    // The 16-bit pattern is repeated in the upper half, making 32 bits.
    EXPECT_EQ(line.upattern, 0x00FF00FFu);
    // Corners are inclusive, so 0..9 by 0..4 is 10 x 5 pixels of 4 bytes plus the 6-byte header,
    // 206 in all. The next call shows corners being clamped to the screen and swapped corners
    // being accepted: it counts the full 640 x 480.
    EXPECT_EQ(lImageSize(0, 0, 9, 4), 4 * 10 * 5 + 6);
    EXPECT_EQ(lImageSize(-100, 2000, 5000, 0), 4 * 480 * 640 + 6);
    vDrawRectangleColor(1, 1, 5, 5, 13);
    // The rectangle's colour stays behind as the current drawing colour.
    EXPECT_EQ(iGetColor(), 13);
    T_FillSettings fill;
    vSetFillStyle(5, 4);
    vGetFillSettings(&fill);
    EXPECT_EQ(fill.pattern, 5);
    EXPECT_EQ(fill.color, 4);
    vSetFillStyle(1, 0x123456, 0, COLOR_KIND_PIXEL);
    vGetFillSettings(&fill);
    // A fill given as a raw pixel value has no palette index, so 0 is reported.
    EXPECT_EQ(fill.color, 0);
    // Scrolling right always fills with black.
    vSetFillStyle(1, 15);
    vDrawBar(100, 100, 109, 109);
    // Columns 100 to 102 are uncovered and become black even though the fill colour is white; the
    // old left edge now starts at 103. The other three directions fill with the colour they are
    // given.
    vScrollRight(100, 100, 109, 109, 3);
    EXPECT_EQ(p->dwGetPixel(102, 105), 0u);
    EXPECT_EQ(p->dwGetPixel(103, 105), 0xFFFFFFu);
    vScrollUp(100, 100, 109, 109, 2, 12);
    EXPECT_EQ(p->dwGetPixel(105, 109), 0xFF0000u);
    vScrollDown(100, 100, 109, 109, 1, 9);
    EXPECT_EQ(p->dwGetPixel(105, 100), 0x0000FFu);
    vScrollLeft(100, 100, 109, 109, 1, 0x00FF00, COLOR_KIND_COLORREF);
    EXPECT_EQ(p->dwGetPixel(109, 104), 0x00FF00u);
    // A saved image comes back where it was saved.
    vSetViewPort(200, 200, 299, 299, 1);
    vSetFillStyle(1, 14);
    vDrawBar(0, 0, 4, 4);
    {
        // The image of 0..9 is taken before the black bar wipes the area. It is put back inside
        // the block, while img still exists.
        T_SavedImage img(9, 9);
        ASSERT_TRUE(img.m_pBuffer);
        vSetFillStyle(1, 0);
        vDrawBar(0, 0, 9, 9);
        EXPECT_EQ(p->dwGetPixel(202, 202), 0u);
        vPutImage(0, 0, img.m_pBuffer);
    }
    EXPECT_EQ(p->dwGetPixel(202, 202), 0xFFFF00u);
    T_ViewSettings view;
    vGetViewSettings(&view);
    EXPECT_EQ(view.left, 200);
    EXPECT_EQ(view.bottom, 299);
    EXPECT_EQ(view.clip, 1);
    // Four points give the top, right and bottom sides. The left side from 0,60 back to 0,50 is
    // missing, and the pixel 200,255 lies on it.
    const T_Point aPts[4] = {{0, 50}, {10, 50}, {10, 60}, {0, 60}};
    vSetLineStyle(0, 0, 1);
    vSetColor(11);
    vDrawPolyline4(aPts);
    EXPECT_EQ(p->dwGetPixel(205, 250), 0x00FFFFu);
    EXPECT_EQ(p->dwGetPixel(210, 255), 0x00FFFFu);
    EXPECT_EQ(p->dwGetPixel(200, 255), 0u) << "three lines: the polyline is not closed";
}

TEST_F(ScreenManagerTest, TextIn8x8GlyphsUsesTheDrawingColour) {
    rScreenSettings().bFullScreen = true;
    ASSERT_TRUE(bCreate("640x480"));
    C_DDrawScreen* p = pFindScreenByIndex(0);
    // The text colour and the drawing colour differ, so the pixels show which of the two was used.
    vSetTextColorIndex(4);
    vSetColor(14);
    vOutTextXY8x8(16, 8, "A\xDB");
    for (int r = 0; r < 8; ++r) {
        for (int b = 0; b < 8; ++b) {
            // The highest bit of a glyph row is its leftmost pixel. The second character starts 8
            // pixels further right, at 24.
            const bool bA = g_abFont8x8['A'][r] & (0x80 >> b);
            EXPECT_EQ(p->dwGetPixel(16 + b, 8 + r), bA ? 0xFFFF00u : 0u) << r << "," << b;
            EXPECT_EQ(p->dwGetPixel(24 + b, 8 + r), 0xFFFF00u) << "0xDB is a full block";
        }
    }
    EXPECT_EQ(p->m_dwTextPixel, p->m_adwPalettePixel[4]) << "the text colour comes back";
    EXPECT_NE(g_abFont8x8[0x01][2], 0) << "0x01 is a face";
    EXPECT_NE(g_abFont8x8[0xB0][0], g_abFont8x8[0xB0][1]);
}

TEST_F(ScreenManagerTest, StatusTextGoesStraightToTheFrontBuffer) {
    rScreenSettings().bFullScreen = true;
    ASSERT_TRUE(bCreate("640x480"));
    C_DDrawScreen* p = pFindScreenByIndex(0);
    vSetTextColorIndex(15);
    vDrawStatusText("\xDB");
    // The text starts at 10,40 and the full block covers 8 x 8 pixels, so 17,47 is its last
    // corner. The surface stays black and nothing is marked as drawn.
    EXPECT_EQ(p->dwGetFrontPixel(10, 40), 0xFFFFFFu);
    EXPECT_EQ(p->dwGetFrontPixel(17, 47), 0xFFFFFFu);
    EXPECT_EQ(p->dwGetPixel(10, 40), 0u);
    EXPECT_FALSE(p->m_bDrawn);
}

TEST_F(ScreenManagerTest, FrontBufferSavesAsPng) {
    rScreenSettings().bFullScreen = true;
    ASSERT_TRUE(bCreate("640x480", 16));
    vSetFillStyle(1, 12);
    vDrawBar(0, 0, 99, 99);
    vFlushScreen();
    // The process id in the name keeps test processes that run at the same time from writing the
    // same file.
    const std::string sPath = ::testing::TempDir() + "/tq_display_front." + std::to_string(::getpid()) + ".png";
    ASSERT_TRUE(bSaveFrontBufferPng(*pFindScreenByIndex(0), sPath));
    FILE* f = std::fopen(sPath.c_str(), "rb");
    ASSERT_TRUE(f);
    // Eight bytes are the length of the PNG signature, which has the letters PNG from its second
    // byte on.
    unsigned char ab[8] = {};
    EXPECT_EQ(std::fread(ab, 1, 8, f), 8u);
    std::fclose(f);
    EXPECT_EQ(ab[1], 'P');
    EXPECT_EQ(ab[2], 'N');
    EXPECT_GT(std::filesystem::file_size(sPath), 100u);
    std::filesystem::remove(sPath);
}

// A file that cannot be written (a full disk) makes the save fail and frees
// everything it took: the encoder's error return jumps past the row buffer.
TEST_F(ScreenManagerTest, AFailedPngWriteIsReportedAndLeavesNothingBehind) {
    rScreenSettings().bFullScreen = true;
    ASSERT_TRUE(bCreate("640x480", 16));
    vSetFillStyle(1, 12);
    vDrawBar(0, 0, 99, 99);
    vFlushScreen();
    // On Linux every write to this device fails as if the disk were full. Systems without it skip
    // the case, and both encodings are tried where it exists.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    for (const bool bFast : {false, true}) EXPECT_FALSE(bSaveFrontBufferPng(*pFindScreenByIndex(0), "/dev/full", bFast));
}

// The frame dumps' fast encoding holds the pixels of the default one.
TEST_F(ScreenManagerTest, FastPngHoldsTheDefaultsPixels) {
    rScreenSettings().bFullScreen = true;
    ASSERT_TRUE(bCreate("640x480"));
    C_DDrawScreen* p = pFindScreenByIndex(0);
    vSetFillStyle(1, 12);
    vDrawBar(0, 0, 99, 99);
    // Draws 300 single pixels of different colours in three rows of 100, from 200,10 to 299,12.
    // The mask is needed from i = 254 on, where the product no longer fits into 24 bits.
    for (int i = 0; i < 300; ++i) {
        p->vSetFillColor(uint32_t(0x010203 * (i + 1)) & 0xFFFFFF, COLOR_KIND_COLORREF);
        p->vBar(200 + i % 100, 10 + i / 100, 200 + i % 100, 10 + i / 100);
    }
    vFlushScreen();
    // Three bytes per pixel and no padding between rows, which is also the layout that the PNG is
    // read back in.
    const size_t nRow = size_t(p->m_nFrontWidth) * 3;
    std::vector<png_byte> vWant(nRow * size_t(p->m_nFrontHeight));
    // The expected pixels come straight from the front buffer, so both encodings are measured
    // against the source and not just against each other.
    for (int y = 0; y < p->m_nFrontHeight; ++y) ASSERT_TRUE(p->bGetRgbRow(true, y, vWant.data() + nRow * size_t(y)));
    for (const bool bFast : {false, true}) {
        SCOPED_TRACE(bFast);
        // A name of its own: the suite's cases run side by side in one folder.
        const std::string sPath = ::testing::TempDir() + (bFast ? "/tq_display_fast." : "/tq_display_default.") +
                                  std::to_string(::getpid()) + ".png";
        ASSERT_TRUE(bSaveFrontBufferPng(*p, sPath, bFast));
        png_image image{};
        // libpng rejects the structure unless the version is set before the read begins.
        image.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_file(&image, sPath.c_str()));
        // Asks libpng for 8-bit RGB whatever the file holds. It must be set before PNG_IMAGE_SIZE,
        // which computes the buffer size from it.
        image.format = PNG_FORMAT_RGB;
        std::vector<png_byte> v(PNG_IMAGE_SIZE(image));
        ASSERT_TRUE(png_image_finish_read(&image, nullptr, v.data(), 0, nullptr));
        EXPECT_TRUE(v == vWant);
        std::filesystem::remove(sPath);
    }
}

TEST_F(ScreenManagerTest, NoScreensNoDrawing) {
    // No screens were created, so drawing and flushing must return quietly and the size queries
    // give 0. The image size comes out as a fixed 4 here, not as a header plus pixels.
    vDrawBar(0, 0, 10, 10);
    vFlushScreen();
    EXPECT_EQ(iGetMaxX(), 0);
    EXPECT_EQ(iGetBytesPerPixel(), 0);
    EXPECT_EQ(lImageSize(0, 0, 10, 10), 4);
    EXPECT_EQ(pCurrentScreen(), nullptr);
}

}  // namespace
