// The screen frame on a headless screen: its geometry per layout mode, the
// clock's partial repaint, the link light under a manual clock, the hit
// areas, and the strips drawn from fake current-status records.
#include "frame/ScreenFrame.h"
#include "frame/PageScreenFrame.h"
#include "frame/ScreenHelpers.h"

#include "support/GuiTestScreen.h"
#include "support/FrameTestServices.h"
#include "display/TextOut.h"
#include "foundation/AppFolders.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "display/SurfacePng.h"
#include "platform/WinPath.h"
#include "support/TempRootFolder.h"
#include "support/TestOutput.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>
#include <vector>

using namespace N_Frame;

namespace {

// Shared fixture: each test gets a fresh headless screen, a temporary root folder and its own fake
// services. Tests set record values, tick and local time by hand, then read pixels, the call log
// or the strip fields to see what the frame did.
class ScreenFrameTest : public guitest::C_GuiScreenTest, protected C_TempRootFolder {
protected:
    // The root folder is made before the screen base sets up and removed after it has been torn
    // down, so file paths are valid for the whole life of the screen. The default is 1024x768 with
    // font 16, on which most pixel numbers in these tests rest.
    void SetUp() override {
        vMakeRoot();
        C_GuiScreenTest::SetUp();
        vUseScreen("1024x768", 16);
    }
    void TearDown() override {
        C_GuiScreenTest::TearDown();
        vRemoveRoot();
    }
    // Sets the clock back as well as the screen: tick 100000 and 10:00:00 local time. A test that
    // calls it again halfway loses the ticks it has added. The asserts leave only this helper, so
    // the calling test still runs on after a failure here.
    void vUseScreen(const char* pszSize, int iFont) {
        // A windowed screen is a standard size below its monitor: take the
        // first monitor that gives the size asked for.
        for (const char* m : {"1024x768", "1280x1024"}) {
            // The screen of the previous try or test must go before another is made. If neither
            // monitor gives the size, the last one stays up and the assert below reports its size.
            vDropScreen();
            vMakeScreen(m);
            if (std::to_string(m_pScreen->m_nWidth) + "x" + std::to_string(m_pScreen->m_nHeight) == pszSize) break;
        }
        ASSERT_EQ(std::to_string(m_pScreen->m_nWidth) + "x" + std::to_string(m_pScreen->m_nHeight), pszSize);
        ASSERT_TRUE(bSetFontSize(iFont));
        m_pHost->m_clock.m_dwTick = 100000;
        vSetTime(10, 0, 0);
    }
    void vSetTime(int h, int m, int s) {
        m_pHost->m_clock.m_tLocal.iHour = h;
        m_pHost->m_clock.m_tLocal.iMinute = m;
        m_pHost->m_clock.m_tLocal.iSecond = s;
    }
    // Returns the atomic itself and not a copy, so "now() += 110" moves the tick that the frame
    // reads.
    std::atomic<uint32_t>& now() { return m_pHost->m_clock.m_dwTick; }
    // Prices are in hundredths: 24986 against a reference of 25000 shows as -0.14. Only these
    // three fields are written, so counts, names and decimals set earlier on the record stay.
    void vSetIndex(const std::string& sCode, int64_t lPrice, int64_t lRef, int64_t lVolume) {
        auto r = m_svc.pRecord(sCode);
        r->mValues["成交價"] = lPrice;
        r->mValues["參考價"] = lRef;
        r->mValues["成交量"] = lVolume;
    }

    // The lit pixels of colour iColor on glyph row y from x, nColumns half
    // characters wide, as '0' and '1'.
    std::string sRowBits(int x, int y, int nColumns, int iColor) const {
        // Reads a single pixel row, the one at y. A pixel of another colour gives '0' just as the
        // background does, so comparing two such strings checks the colour as well as the shape.
        std::string s;
        for (int i = 0; i < nColumns * 8; ++i) s += dwAt(x + i, y) == dwPal(iColor) ? '1' : '0';
        return s;
    }
    // The same row of a cell painted alone on a scratch area put back after
    // (compact digits are narrower than the others).
    template <typename F>
    std::string sCellBits(F fnPaint, int nColumns, int iColor) {
        // The scratch area is the screen's own top left corner. It is saved first, painted over
        // black, read, and put back last; reading after vPutImage would give the old picture. The
        // 8 extra pixels leave room beside the cell for anything drawn past its edge.
        const int w = nColumns * 8 + 8;
        std::vector<uint8_t> vSave(static_cast<size_t>(lImageSize(0, 0, w, 16)) + 8);
        vGetImage(0, 0, w, 16, vSave.data());
        vSetFillStyle(1, 0);
        vDrawBar(0, 0, w, 16);
        fnPaint(0, 0);
        const std::string s = sRowBits(0, 0, nColumns, iColor);
        vPutImage(0, 0, vSave.data());
        return s;
    }
    bool bShowsIndex(int x, int y, int64_t v, int64_t r, int iColor) {
        const std::string sGot = sRowBits(x, y, 15, iColor);
        // At least one lit pixel is required, because two blank rows would compare equal: a cell
        // missing from the screen, or asked for in the wrong colour, would otherwise pass.
        return sGot.find('1') != std::string::npos &&
               sGot == sCellBits([&](int cx, int cy) { vDrawIndexValueCell(cx, cy, v, r); }, 15, iColor);
    }
    bool bShowsVolume(int x, int y, int64_t v) {
        // The volume cell is 7 half characters wide and is looked for in colour 15, whatever the
        // value.
        const std::string sGot = sRowBits(x, y, 7, 15);
        return sGot.find('1') != std::string::npos &&
               sGot == sCellBits([&](int cx, int cy) { vDrawThousandthsValueCell(cx, cy, v); }, 7, 15);
    }

    // A member of the fixture, so it outlives the frames and strips that the test bodies create as
    // locals.
    frametest::C_FakeFrameServices m_svc;
};

TEST_F(ScreenFrameTest, GeometryPerModeScreenAndFont) {
    struct Case {
        const char* pszScreen;
        int iFont;
        int iMode;
        int iTop;
        int iClockY;
        T_FrameRect rcMarquee, rcIndex, rcWorld, rcBreadth;
    };
    // The all-zero rectangle stands for a band that the mode does not have.
    const T_FrameRect z{};
    // Rows stack up from the bottom edge, each 2 pixels taller than the font. With font 16 on 768
    // lines, breadth is 750-768, world 732-750 and index 714-732, and the frame starts 4 above at
    // 710. Mode 5 puts an 18 pixel marquee at 694-712, 2 above the index row. The world area runs
    // from half the width plus 1 to 5 half characters before the right edge: 1024 - 5 * 8 = 984,
    // or 1024 - 5 * 12 = 964 with font 24.
    const std::vector<Case> cases = {
        {"1024x768", 16, 0, 768, 768, z, z, z, z},
        {"1024x768", 16, 1, 710, 751, z, {0, 714, 1024, 732}, {513, 732, 984, 750}, {96, 750, 1024, 768}},
        {"1024x768", 16, 2, 748, 748, {0, 748, 1024, 766}, z, z, z},
        {"1024x768", 16, 3, 730, 751, {0, 730, 1024, 748}, z, z, z},
        {"1024x768", 16, 4, 748, 751, z, z, z, z},
        {"1024x768", 16, 5, 694, 751, {0, 694, 1024, 712}, {0, 714, 1024, 732}, {513, 732, 984, 750},
         {96, 750, 1024, 768}},
        {"1024x768", 16, 6, 768, 768, z, z, z, z},
        {"1024x768", 24, 1, 686, 743, z, {0, 690, 1024, 716}, {513, 716, 964, 742}, {144, 742, 1024, 768}},
        {"1024x768", 24, 4, 740, 743, z, z, z, z},
        {"1024x768", 24, 5, 662, 743, {0, 662, 1024, 688}, {0, 690, 1024, 716}, {513, 716, 964, 742},
         {144, 742, 1024, 768}},
        {"800x600", 16, 3, 562, 583, {0, 562, 800, 580}, z, z, z},
        {"800x600", 16, 5, 526, 583, {0, 526, 800, 544}, {0, 546, 800, 564}, {401, 564, 760, 582},
         {96, 582, 800, 600}},
        {"800x600", 24, 2, 572, 572, {0, 572, 800, 598}, z, z, z},
        {"800x600", 24, 1, 518, 575, z, {0, 522, 800, 548}, {401, 548, 740, 574}, {144, 574, 800, 600}},
    };
    // Rectangles are compared as text so that a failure prints all four edges at once.
    auto sRect = [](const T_FrameRect& r) {
        return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
               std::to_string(r.bottom);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pszScreen) + " F" + std::to_string(c.iFont) + " mode " + std::to_string(c.iMode));
        vUseScreen(c.pszScreen, c.iFont);
        // The frame is made after the screen has been chosen, and vLayout follows the setting of
        // m_iMode, since the rectangles depend on screen size, font and mode together.
        C_ScreenFrame f;
        f.m_iMode = c.iMode;
        f.vLayout();
        EXPECT_EQ(f.m_iFrameTop, c.iTop);
        EXPECT_EQ(sRect(f.m_rcMarquee), sRect(c.rcMarquee));
        EXPECT_EQ(sRect(f.m_rcIndex), sRect(c.rcIndex));
        EXPECT_EQ(sRect(f.m_rcWorld), sRect(c.rcWorld));
        EXPECT_EQ(sRect(f.m_rcBreadth), sRect(c.rcBreadth));
        // The leading row starts where the index row ends, or stays at 0 in modes without an index
        // row.
        EXPECT_EQ(f.m_rcLeading.top, c.rcIndex.top == 0 ? 0 : c.rcIndex.bottom);
        // The clock text sits where the layout says.
        vClear(0);
        f.bUpdate(1);
        // Modes 0, 2 and 6 show no clock, so there is no text to read; their rows in the table
        // check geometry alone.
        if (c.iMode == 1 || (c.iMode >= 3 && c.iMode <= 5)) {
            EXPECT_EQ(sReadText(1, c.iClockY, 8, c.iFont, 15), "10:00:00") << "clock y " << c.iClockY;
        }
    }
}

TEST_F(ScreenFrameTest, NoFrameModesDrawNothingAndHitNothing) {
    for (int iMode : {0, 6}) {
        C_ScreenFrame f;
        f.m_iMode = iMode;
        f.vLayout();
        // A fill that is not black makes even a stray clearing to black show up as a difference
        // between the two surfaces.
        vClear(3);
        const auto before = vSurface();
        EXPECT_EQ(f.bUpdate(1), 1);
        EXPECT_EQ(vSurface(), before);
        EXPECT_EQ(f.iHitTest(5, 760), -1);
    }
}

TEST_F(ScreenFrameTest, MarqueeModeDrawsOnlyTheMarquee) {
    C_ScreenFrame f;
    f.m_iMode = 2;
    // The log is emptied before each stage, so the first comparison sees just the calls made by
    // vLayout and the second just those of the update. The marquee gets its font and area at
    // layout time and is only drawn and stepped afterwards.
    m_svc.m_sMarqueeLog.clear();
    f.vLayout();
    EXPECT_EQ(m_svc.m_sMarqueeLog, "font16;rect1,749,1022,14;");
    vClear(3);
    m_svc.m_sMarqueeLog.clear();
    f.bUpdate(1);
    EXPECT_EQ(m_svc.m_sMarqueeLog, "draw;step;");
    // The frame is cleared and no clock is drawn.
    EXPECT_EQ(iCount(0, 748, 1023, 767, 0), 1024 * 20);
    // Rows 748 to 767 are the 20 lines of the frame. The 748 lines above keep the fill colour, so
    // the clearing must not reach past m_iFrameTop.
    EXPECT_EQ(iCount(0, 0, 1023, 747, 3), 1024 * 748);
}

TEST_F(ScreenFrameTest, ClockRepaintsOnlyTheSecondsWithinAMinute) {
    C_ScreenFrame f;
    f.m_iMode = 4;
    f.vLayout();
    vSetTime(9, 15, 30);
    f.bUpdate(1);
    const int y = 751;
    EXPECT_EQ(sReadText(1, y, 8, 16, 15), " 9:15:30");
    // A mark in the hour digits survives a second step, not a minute step.
    vSetColor(5);
    // The mark lies 8 pixels into the clock, inside the second half character, which holds the '9'
    // of " 9:15:30". It must differ from colour 1, the clock's background here, or its
    // disappearance could not be seen.
    vPutPixel(1 + 8, y + 5);
    const uint32_t dwMark = dwAt(9, y + 5);
    ASSERT_NE(dwMark, dwPal(1));
    vSetTime(9, 15, 31);
    f.bUpdate(0);
    // The seconds start 6 half characters in, after "hh:mm:". They change while the mark at the
    // hour stays, which shows that the rest of the text was not repainted.
    EXPECT_EQ(sReadText(1 + 6 * 8, y, 2, 16, 15), "31");
    EXPECT_EQ(dwAt(9, y + 5), dwMark);
    vSetTime(9, 16, 0);
    f.bUpdate(0);
    EXPECT_EQ(sReadText(1, y, 8, 16, 15), " 9:16:00");
    EXPECT_EQ(dwAt(9, y + 5), dwPal(1));
    // The server's offset moves the shown time.
    m_svc.m_iOffset = -61;
    // 61 seconds back from 9:16:00 is 9:14:59, so the offset has to carry from the seconds into
    // the minutes. The clock is drawn directly here, without a frame update.
    f.vDrawClock(true);
    EXPECT_EQ(sReadText(1, y, 8, 16, 15), " 9:14:59");
}

// A calibration that moves the clock by whole hours leaves the minute as it
// was: the hour is drawn again at once, not at the next minute (a computer
// on UTC in front of a Taipei server showed " 2:05:25" for 10:05:25).
TEST_F(ScreenFrameTest, ACalibrationByWholeHoursRedrawsTheHour) {
    C_ScreenFrame f;
    f.m_iMode = 4;
    f.vLayout();
    const int y = 751;
    m_svc.m_iOffset = 0;
    vSetTime(2, 5, 24);
    f.bUpdate(1);
    EXPECT_EQ(sReadText(1, y, 8, 16, 15), " 2:05:24");
    // 2:05:25 plus 8 hours is 10:05:25: the minute is still 5, so comparing minutes alone would
    // leave the old hour on the screen.
    m_svc.m_iOffset = 8 * 3600;
    vSetTime(2, 5, 25);
    f.bUpdate(0);
    EXPECT_EQ(sReadText(1, y, 8, 16, 15), "10:05:25");
    // Moved back across midnight: the hour again.
    m_svc.m_iOffset = -3 * 3600;
    // 2:05:26 less 3 hours falls before midnight and has to wrap to 23:05:26 instead of giving a
    // negative hour.
    vSetTime(2, 5, 26);
    f.bUpdate(0);
    EXPECT_EQ(sReadText(1, y, 8, 16, 15), "23:05:26");
}

TEST_F(ScreenFrameTest, LinkLightPulsesAndShowsPacketsPerTick) {
    C_ScreenFrame f;
    f.m_iMode = 4;
    f.vLayout();
    // The light is a 16 x 16 square at x 68, just right of the 8 clock characters, on the bottom
    // 16 lines. Colour 10 counts as its green and 12 as the red packet dot.
    const int x1 = 4 * 16 + 4, y1 = 768 - 16;
    auto iRed = [&] { return iCount(x1, y1, x1 + 15, y1 + 15, 12); };
    auto iGreen = [&] { return iCount(x1, y1, x1 + 15, y1 + 15, 10); };

    // Disconnected: only the black square.
    vClear(7);
    f.vDrawLinkLight();
    EXPECT_EQ(iCount(x1, y1, x1 + 15, y1 + 15, 0), 256);

    m_svc.m_bConnected = true;
    std::vector<int> vPulse;
    for (int i = 0; i < 8; ++i) {
        // Each 110 ms makes one light tick due. The pulse climbs to 3 and falls back to 0 without
        // repeating either end, so a full swing takes 6 ticks.
        now() += 110;
        f.vDrawLinkLight();
        EXPECT_GT(iGreen(), 0);
        EXPECT_EQ(iRed(), 0);
        vPulse.push_back(f.m_iPulse);
    }
    EXPECT_EQ(vPulse, (std::vector<int>{1, 2, 3, 2, 1, 0, 1, 2}));

    // A packet shows the dot only at the next light tick.
    m_svc.m_iEvents = 1;
    // 50 ms after the last tick the light is not due, so the waiting packet stays unseen. Another
    // 60 completes the 110 and the dot appears; the tick after that removes it.
    now() += 50;
    f.vDrawLinkLight();
    EXPECT_EQ(iRed(), 0);
    now() += 60;
    f.vDrawLinkLight();
    EXPECT_GT(iRed(), 0);
    now() += 110;
    f.vDrawLinkLight();
    EXPECT_EQ(iRed(), 0);
}

// Due is decided on the distance from the deadline, counted across the 32 bit wrap. Now 0x10
// against due 0xFFFFFFF0 is 0x20 ticks late, so it is due, though a plain >= would say no.
// Distances of 0x10000010 and 0x10000020 are not due, though a signed difference would say yes.
TEST(ScreenFrameLightTest, DeadlineAcrossTheTickWrap) {
    struct Case {
        uint32_t dwNow, dwDue;
        bool bDue;
    };
    for (const Case& c : std::vector<Case>{{1000, 1000, true},
                                           {1001, 1000, true},
                                           {999, 1000, false},
                                           {0x00000010u, 0xFFFFFFF0u, true},
                                           {0x10000000u, 0xFFFFFFF0u, false},
                                           {0x00000010u, 0xEFFFFFF0u, false}})
        EXPECT_EQ(bLightDue(c.dwNow, c.dwDue), c.bDue) << c.dwNow << " " << c.dwDue;
}

TEST_F(ScreenFrameTest, HitAreas) {
    struct Case {
        int iMode, x, y, iWant;
    };
    // F 16, h 8 on 1024 x 768: index row 714-732, leading 732-750, world from 513.
    for (const Case& c : std::vector<Case>{{1, 240, 720, 142},
                                           {1, 241, 720, -1},
                                           {1, 0, 714, 142},
                                           {1, 136, 740, 143},
                                           {1, 137, 745, -1},
                                           {1, 513 + 136, 745, 153},
                                           {1, 513 + 137, 745, -1},
                                           {1, 5, 760, -1},
                                           {5, 241, 720, -1},
                                           {5, 500, 700, 0},
                                           {3, 500, 740, 0},
                                           {3, 500, 760, -1},
                                           {4, 5, 760, -1},
                                           {2, 500, 755, -1}}) {
        C_ScreenFrame f;
        f.m_iMode = c.iMode;
        f.vLayout();
        EXPECT_EQ(f.iHitTest(c.x, c.y), c.iWant) << "mode " << c.iMode << " at " << c.x << "," << c.y;
    }
}

// A page of a lower folder holds the frame through its handle: same layout,
// same hit areas.
TEST_F(ScreenFrameTest, PageHandleLaysOutAndHitsAsTheFrame) {
    // Each mode is laid out twice, once directly and once through the handle. The frame's own
    // answers are the expected values, so changed hit areas need no new numbers here.
    for (int iMode : {1, 3, 5}) {
        C_ScreenFrame f;
        f.m_iMode = iMode;
        f.vLayout();
        std::unique_ptr<I_PageScreenFrame> p = pNewPageScreenFrame();
        p->vSetMode(iMode);
        p->vLayout();
        EXPECT_EQ(p->iFrameTop(), f.m_iFrameTop) << "mode " << iMode;
        for (auto [x, y] : {std::pair{240, 720}, std::pair{500, 700}, std::pair{5, 760}})
            EXPECT_EQ(p->iHitTest(x, y), f.iHitTest(x, y)) << "mode " << iMode << " at " << x << "," << y;
    }
}

TEST_F(ScreenFrameTest, ModeOneAndFiveShowTheIndexRows) {
    vSetIndex("1000", 1723456, 1720000, 123456789);
    vSetIndex("4000", 21050, 21100, 45600000);
    // The reference is used after the pointer returned by pRecord is gone, so it relies on the
    // services keeping the record and handing out the same one for the same code.
    auto& ad = m_svc.pRecord("1000")->mValues;
    ad["上漲家數"] = 456;
    ad["下跌家數"] = 321;
    ad["漲停家數"] = 12;
    ad["跌停家數"] = 3;
    ad["平盤家數"] = 99;
    for (int iMode : {1, 5}) {
        SCOPED_TRACE(iMode);
        C_ScreenFrame f;
        f.m_iMode = iMode;
        f.vLayout();
        vClear(0);
        f.bUpdate(1);
        // The right half begins at x 513, one pixel after the separator at 511 and a gap. Each
        // half has a label of 2 half characters, the index value at 16 and the volume at 19 * 8 =
        // 152 from its left edge.
        const int y = f.m_rcIndex.top, m = 1024 / 2 + 1;
        EXPECT_EQ(sReadText(0, y, 2, 16, 14), "權");
        EXPECT_TRUE(bShowsIndex(16, y, 1723456, 1720000, 12));
        EXPECT_TRUE(bShowsVolume(19 * 8, y, 123456789));
        EXPECT_EQ(sReadText(m, y, 2, 16, 14), "櫃");
        // 21050 is below its reference of 21100, hence colour 11; the listed index above is over
        // its reference, hence 12.
        EXPECT_TRUE(bShowsIndex(m + 16, y, 21050, 21100, 11));
        // The advance/decline counts of the listed market.
        const int yb = f.m_rcBreadth.top, P = 18, a = 1024 / 2 - 1 - 48;
        EXPECT_EQ(sReadText(a, yb - 2 * P, 2, 16, 12), "漲");
        EXPECT_EQ(sReadText(a + 16, yb - 2 * P, 3, 16, 15), "456");
        EXPECT_EQ(sReadText(a + 16, yb - P, 3, 16, 15), "321");
        // Counts are right aligned in 3 half characters, so 12 reads as " 12".
        EXPECT_EQ(sReadText(96 - 8 + 32, yb, 3, 16, 15), " 12");
        EXPECT_EQ(sReadText(96 - 8 + 17 * 8 - 2, yb, 3, 16, 15), " 99");
        // The separators.
        EXPECT_EQ(dwAt(1024 / 2 - 1, 767), dwPal(15));
        // The picture is written for looking at, yet a failure to save it also fails the test.
        EXPECT_TRUE(bSaveOffScreenPng(*m_pScreen, N_TestSupport::sTestOutputFolder() + "screen_frame_mode" + std::to_string(iMode) + ".png"));
    }
}

TEST_F(ScreenFrameTest, LeadingIndexShowsOnlyInItsHours) {
    vSetIndex("1000", 1723456, 1720000, 0);
    // This record has a price but no reference of its own. The strip colours and compares it with
    // the reference of "1000", which is why the expected cell below uses 1720000.
    m_svc.pRecord("1000LI")->mValues["成交價"] = 1725000;
    // Its hours are the market's: the local time moved by the server's offset,
    // as the frame's clock (a computer at 20:00 against a server at 09:10).
    struct Case {
        int h, m;
        int iOffset;
        bool bShown;
    };
    // The hours run from 8:30 up to but not including 14:15, after the offset is added. 20:00 less
    // 10:50 is 9:10 and shows; 9:10 plus 10:50 is 20:00 and does not. 8:29 plus 60 seconds is just
    // 8:30. In the last case 0:10 less 56 minutes wraps to 23:14 of the day before and stays
    // hidden.
    for (const Case& c : std::vector<Case>{{8, 29, 0, false},
                                           {8, 30, 0, true},
                                           {14, 14, 0, true},
                                           {14, 15, 0, false},
                                           {0, 0, 0, false},
                                           {20, 0, -(10 * 3600 + 50 * 60), true},
                                           {9, 10, 10 * 3600 + 50 * 60, false},
                                           {8, 29, 60, true},
                                           {0, 10, -(15 * 60 + 41 * 60), false}}) {
        C_ScreenFrame f;
        f.m_iMode = 1;
        f.vLayout();
        m_svc.m_iOffset = c.iOffset;
        vSetTime(c.h, c.m, 0);
        vClear(0);
        f.m_oLeadingStrip.vUpdate();
        EXPECT_EQ(bShowsIndex(16, f.m_rcLeading.top, 1725000, 1720000, 12), c.bShown)
            << c.h << ":" << c.m << " offset " << c.iOffset;
    }
}

TEST_F(ScreenFrameTest, EstimatedVolumeOnlyWhenItDiffers) {
    vSetIndex("1000", 1723456, 1720000, 50000000);
    C_ScreenFrame f;
    f.m_iMode = 1;
    f.vLayout();
    // The label fills the 2 half characters right before the volume cell: 152 - 16 = 136.
    const int y = f.m_rcLeading.top, xe = 19 * 8 - 16;
    m_svc.m_lEstimate = -1;  // estimate equals the volume
    vClear(0);
    f.m_oLeadingStrip.vUpdate();
    // An estimate equal to the volume is reported as 0, the same value as when there is none to
    // show, and the label is not drawn.
    EXPECT_EQ(f.m_oLeadingStrip.iEstimatedVolume(), 0);
    EXPECT_EQ(sReadText(xe, y, 2, 16, 10), "");
    m_svc.m_lEstimate = 90000000;
    f.m_oLeadingStrip.vUpdate();
    EXPECT_EQ(f.m_oLeadingStrip.iEstimatedVolume(), 90000000);
    EXPECT_EQ(sReadText(xe, y, 2, 16, 10), "估");
    EXPECT_TRUE(bShowsVolume(19 * 8, y, 90000000));
}

// A screen loop updates the frame on every pass: a strip whose values stand
// still leaves its pixels alone (a mark put on it survives), and a value
// that moves is drawn at once.
TEST_F(ScreenFrameTest, StripsDrawAgainOnlyWhenTheirValuesMove) {
    const int m = 1024 / 2 + 1, P = 18, a = 1024 / 2 - 1 - 48;
    // Positions are functions because the rectangles exist only once a frame has been laid out,
    // which happens inside the loop below. The lambdas hold m, P and a by reference, so these must
    // live as long as the list.
    struct Case {
        const char* pszWhat;
        std::function<int(const C_ScreenFrame&)> fnX, fnY;
        std::function<void()> fnMove;
        std::function<bool(const C_ScreenFrame&)> fnShowsMoved;
    };
    const std::vector<Case> vCases{
        {"listed index", [](const C_ScreenFrame&) { return 16; }, [](const C_ScreenFrame& f) { return f.m_rcIndex.top; },
         [&] { vSetIndex("1000", 1723500, 1720000, 123456789); },
         [&](const C_ScreenFrame& f) { return bShowsIndex(16, f.m_rcIndex.top, 1723500, 1720000, 12); }},
        {"OTC volume", [](const C_ScreenFrame&) { return 19 * 8 + 1024 / 2 + 1; },
         [](const C_ScreenFrame& f) { return f.m_rcIndex.top; }, [&] { vSetIndex("4000", 21050, 21100, 45700000); },
         [&](const C_ScreenFrame& f) { return bShowsVolume(m + 19 * 8, f.m_rcIndex.top, 45700000); }},
        {"leading index", [](const C_ScreenFrame&) { return 16; }, [](const C_ScreenFrame& f) { return f.m_rcLeading.top; },
         [&] { m_svc.pRecord("1000LI")->mValues["成交價"] = 1726000; },
         [&](const C_ScreenFrame& f) { return bShowsIndex(16, f.m_rcLeading.top, 1726000, 1720000, 12); }},
        {"advances", [&](const C_ScreenFrame&) { return a + 16; }, [&](const C_ScreenFrame& f) { return f.m_rcBreadth.top - 2 * P; },
         [&] { m_svc.pRecord("1000")->mValues["上漲家數"] = 457; },
         [&](const C_ScreenFrame& f) { return sReadText(a + 16, f.m_rcBreadth.top - 2 * P, 3, 16, 15) == "457"; }},
    };
    for (const Case& c : vCases) {
        SCOPED_TRACE(c.pszWhat);
        // All four starting values are set again for each case, as the case before has moved one
        // of them. The clock stays at 10:00, within the leading index's hours, so that row is
        // drawn too.
        vSetIndex("1000", 1723456, 1720000, 123456789);
        vSetIndex("4000", 21050, 21100, 45600000);
        m_svc.pRecord("1000LI")->mValues["成交價"] = 1725000;
        m_svc.pRecord("1000")->mValues["上漲家數"] = 456;
        C_ScreenFrame f;
        f.m_iMode = 1;
        f.vLayout();
        vClear(0);
        f.bUpdate(1);
        // The second update lets the strips settle with unchanged values before the mark goes on.
        // The mark is 3 half characters wide and 16 lines high, so 24 * 16 pixels must survive the
        // next update.
        f.bUpdate(0);
        const int x = c.fnX(f), y = c.fnY(f);
        vFillBox(x, y, x + 23, y + 15, 5);
        f.bUpdate(0);
        EXPECT_EQ(iCount(x, y, x + 23, y + 15, 5), 24 * 16);
        c.fnMove();
        f.bUpdate(0);
        EXPECT_TRUE(c.fnShowsMoved(f));
        // Fewer marked pixels prove that the cell was painted over; an exact count would depend on
        // the glyphs.
        EXPECT_LT(iCount(x, y, x + 23, y + 15, 5), 24 * 16);
    }
}

// The change decides colour and movement. A rise is 12 and rolls up, a fall is 11 and rolls down,
// both by 1 pixel, while no change is 15 and slides left by the step passed in, here 8. 12345
// against 12000 with 2 decimals gives 123.45(+3.45).
TEST(UserIndexStripTest, ItemTexts) {
    struct Case {
        int64_t p, q, d;
        const char* pszText;
        int iColor, iKind, iStep;
    };
    // A price or reference of 0 counts as not known, so the change is +0 and not -120.00. Negative
    // decimals are treated as none: 305 against 300 reads 305(+5).
    for (const Case& c : std::vector<Case>{{31000, 0, 0, "31000(+0)", 15, STRIP_SCROLL_LEFT, 8},
                                           {12345, 12000, 2, "123.45(+3.45)", 12, STRIP_SCROLL_UP, 1},
                                           {11900, 12000, 2, "119.00(-1.00)", 11, STRIP_SCROLL_DOWN, 1},
                                           {0, 12000, 2, "0.00(+0.00)", 15, STRIP_SCROLL_LEFT, 8},
                                           {305, 300, -1, "305(+5)", 12, STRIP_SCROLL_UP, 1}}) {
        const auto t = C_UserIndexStrip::tFormatItem(c.p, c.q, c.d, 8);
        EXPECT_EQ(t.sText, c.pszText);
        EXPECT_EQ(t.iColor, c.iColor) << c.pszText;
        EXPECT_EQ(t.iKind, c.iKind) << c.pszText;
        EXPECT_EQ(t.iStep, c.iStep) << c.pszText;
    }
}

TEST_F(ScreenFrameTest, WorldListBuiltInOrFromTheFileFirstTen) {
    {
        // The constructor itself loads the list and asks the services for each item, so making a
        // strip is enough to fill m_vWorldKeys. The temporary root has no list file yet.
        C_UserIndexStrip s;
        EXPECT_EQ(m_svc.m_vWorldKeys, (std::vector<std::string>{"1024:JPY", "1024:EUR", "1024:TWD", "1584:SHI",
                                                                 "1584:KOR", "1584:NAS", "1584:DJI", "1584:SP5",
                                                                 "1584:NKI", "1584:HSI"}));
    }
    C_DataSet ds;
    C_DataSetTableRef ref(ds.pTable("自定國際指數商品"));
    ref.bAddStringColumn("ServiceId", "");
    ref.bAddStringColumn("SymbolId", "");
    C_DataSetRow row = ds.pTable("自定國際指數商品")->tBegin();
    for (int i = 0; i < 12; ++i) {
        row.vAppendRow();
        // Row 2 gets service "0", which asks for no item but still takes up its slot. Of the 12
        // rows the first ten are used, so nine keys remain: S2 is left out, and S10 and S11 are
        // past the limit.
        row.tGetCell("ServiceId").vSetString(i == 2 ? "0" : "1584");
        row.tGetCell("SymbolId").vSetString("S" + std::to_string(i));
    }
    ASSERT_TRUE(C_ScreenSetting::bSaveDataSet(ds, sWindowSystemFile("RT_INDEX.DAT")));
    m_svc.m_vWorldKeys.clear();
    C_UserIndexStrip s;
    EXPECT_EQ(m_svc.m_vWorldKeys, (std::vector<std::string>{"1584:S0", "1584:S1", "1584:S3", "1584:S4", "1584:S5",
                                                             "1584:S6", "1584:S7", "1584:S8", "1584:S9"}));
    EXPECT_FALSE(s.m_vSlots[2].m_pCommodity);
    ASSERT_EQ(s.m_vSlots.size(), 10u);
}

// A list file that does not read whole is kept aside and the built-in list shows.
TEST_F(ScreenFrameTest, WorldListFromADamagedFileIsTheBuiltInOne) {
    C_DataSet ds;
    C_DataSetTableRef ref(ds.pTable("自定國際指數商品"));
    ref.bAddStringColumn("ServiceId", "");
    ref.bAddStringColumn("SymbolId", "");
    C_DataSetRow row = ds.pTable("自定國際指數商品")->tBegin();
    for (int i = 0; i < 3; ++i) {
        row.vAppendRow();
        row.tGetCell("ServiceId").vSetString("1584");
        row.tGetCell("SymbolId").vSetString("S" + std::to_string(i));
    }
    const std::string sPath = sWindowSystemFile("RT_INDEX.DAT");
    ASSERT_TRUE(C_ScreenSetting::bSaveDataSet(ds, sPath));
    const std::string sFile = N_Platform::sNativePath(sPath);
    std::string sBytes;
    {
        // The stream closes at the end of its block, before the same file is opened for writing.
        std::ifstream in(sFile, std::ios::binary);
        sBytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(sBytes.size(), 8u);
    // Half a file starts with proper content and breaks off inside, so the reader must notice the
    // missing end and not just a bad beginning. The size check above makes sure that some bytes
    // are left.
    sBytes.resize(sBytes.size() / 2);
    {
        // Closing the stream flushes it, which must happen before the strip below reads the file.
        std::ofstream out(sFile, std::ios::binary | std::ios::trunc);
        out.write(sBytes.data(), static_cast<std::streamsize>(sBytes.size()));
    }
    m_svc.m_vWorldKeys.clear();
    C_UserIndexStrip s;
    EXPECT_EQ(m_svc.m_vWorldKeys, (std::vector<std::string>{"1024:JPY", "1024:EUR", "1024:TWD", "1584:SHI",
                                                             "1584:KOR", "1584:NAS", "1584:DJI", "1584:SP5",
                                                             "1584:NKI", "1584:HSI"}));
    std::ifstream bad(sFile + ".bad", std::ios::binary);
    ASSERT_TRUE(bad.good());
    // The file put aside holds exactly the damaged bytes, so nothing of the user's list is lost in
    // the move.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(bad), {}), sBytes);
}

// The value follows the name; a name ending in a digit keeps a blank between.
TEST_F(ScreenFrameTest, WorldStripValueStandsClearOfANameEndingInADigit) {
    struct {
        const char* pszName;
        int iValueCell;  // half characters from the name's x to the value's
    } const kCases[] = {{"JPY", 3}, {"日經225", 8}, {"道瓊", 4}, {"SOX", 3}, {"標普500", 8}};
    // Full-width characters count as 2 half characters. "日經225" is 4 + 3 = 7, and the blank after
    // its digit puts the value at 8, while "道瓊" is followed at once at 4. The built-in list begins
    // with 1024:JPY, so whatever name that record carries is the first one drawn.
    for (const auto& c : kCases) {
        auto r = m_svc.pRecord("1024:JPY");
        r->mTexts["名稱"] = c.pszName;
        r->mValues["成交價"] = 12345;
        r->mValues["參考價"] = 12000;
        r->mValues["小數位數"] = 2;
        C_ScreenFrame f;
        f.m_iMode = 1;
        f.vLayout();
        vClear(0);
        f.m_oWorldStrip.vUpdate();
        EXPECT_EQ(sReadText(514 + 8 * c.iValueCell, f.m_rcWorld.top + 1, 13, 16, 12), "123.45(+3.45)") << c.pszName;
    }
}

// Follows one item through its whole cycle: drawn at once, still for 1980 ms, rolled out by 16
// steps 55 ms apart, then replaced. m_iRemaining counts the steps left and m_iCurrent the slot
// that comes next.
TEST_F(ScreenFrameTest, WorldStripDwellsThenScrollsOnSchedule) {
    auto r = m_svc.pRecord("1024:JPY");
    r->mTexts["名稱"] = "JPY";
    r->mValues["成交價"] = 12345;
    r->mValues["參考價"] = 12000;
    r->mValues["小數位數"] = 2;
    C_ScreenFrame f;
    f.m_iMode = 1;
    f.vLayout();
    C_UserIndexStrip& w = f.m_oWorldStrip;
    vClear(0);
    w.vUpdate();  // the first item is drawn at once
    EXPECT_EQ(sReadText(514, f.m_rcWorld.top + 1, 3, 16, 14), "JPY");
    EXPECT_EQ(sReadText(514 + 24, f.m_rcWorld.top + 1, 13, 16, 12), "123.45(+3.45)");
    EXPECT_EQ(w.m_iKind, STRIP_SCROLL_UP);
    EXPECT_EQ(w.m_iRemaining, 16);
    EXPECT_EQ(w.m_iCurrent, 1);
    // Dwell: nothing moves for 1980 ms.
    now() += 1979;
    w.vUpdate();
    EXPECT_EQ(w.m_iRemaining, 16);
    // Completes the dwell to exactly 1980, so the first step is due at the first update in the
    // loop.
    now() += 1;
    int iSteps = 0;
    // The limit of 100 ends the loop if the strip never finishes. The second update in each pass
    // runs at the same tick and must change nothing, so the number of steps depends on time and
    // not on how often the screen loop calls.
    while (w.m_iRemaining > 0 && iSteps < 100) {
        w.vUpdate();
        ++iSteps;
        EXPECT_EQ(w.m_iRemaining, 16 - iSteps);
        w.vUpdate();  // a step is due only every 55 ms
        EXPECT_EQ(w.m_iRemaining, 16 - iSteps);
        now() += 55;
    }
    EXPECT_EQ(iSteps, 16);
    // Then the next item comes in: EUR without values scrolls left by h.
    w.vUpdate();
    EXPECT_EQ(w.m_iCurrent, 2);
    EXPECT_EQ(w.m_iKind, STRIP_SCROLL_LEFT);
    EXPECT_EQ(w.m_iStep, 8);
    EXPECT_EQ(w.m_iRemaining, 19 * 8);
    // An empty slot is passed over in one update, without drawing.
    w.m_vSlots[2].vClear();
    const auto before = vSurface();
    w.vUpdate();
    EXPECT_EQ(w.m_iCurrent, 3);
    EXPECT_EQ(vSurface(), before);
}

// The OTC half of the index rows as the market moves: the index cell
// repainted whole when its text narrows, the world line blank once an item
// has rolled out (up or down) before the next one comes in, and the labels
// around that line (the down count's, the limit counts') kept whole.
TEST_F(ScreenFrameTest, OtcHalfLeavesNothingBehindAsTheMarketMoves) {
    // 12345 is above the reference and makes the item roll up; 11800 is below it and makes it roll
    // down. Leftovers could remain at either edge of the line.
    for (const int64_t lWorld : {int64_t{12345}, int64_t{11800}}) {
        SCOPED_TRACE(lWorld);
        auto r = m_svc.pRecord("1024:JPY");
        r->mTexts["名稱"] = "JPY";
        r->mValues["成交價"] = lWorld;
        r->mValues["參考價"] = 12000;
        r->mValues["小數位數"] = 2;
        vSetIndex("4000", 24986, 25000, 3294000);
        C_ScreenFrame f;
        f.m_iMode = 1;
        f.vLayout();
        vClear(0);
        f.bUpdate(1);
        const int m = 1024 / 2 + 1, y = f.m_rcIndex.top, xCell = m + 16, w = 15 * 8;
        const int yb = f.m_rcBreadth.top, P = 18, b = 1024 - 5 * 8;
        // These labels border the world line: the limit counts directly below it and the down
        // count directly to its right at x 984. A scroll or clearing one pixel too large would cut
        // into them.
        auto vLabelsWhole = [&] {
            EXPECT_EQ(sReadText(m, yb, 4, 16, 12), "漲停");
            EXPECT_EQ(sReadText(m + 8 * 8, yb, 4, 16, 11), "跌停");
            EXPECT_EQ(sReadText(m + 16 * 8, yb, 2, 16, 10), "平");
            EXPECT_EQ(sReadText(b, yb - P, 2, 16, 11), "跌");
        };
        vLabelsWhole();
        // Every lit pixel of the cell's 15 half characters.
        auto sLit = [&](int x0, int y0) {
            std::string s;
            for (int yy = y0; yy < y0 + 16; ++yy)
                for (int xx = x0; xx < x0 + w; ++xx) s += dwAt(xx, yy) == dwPal(0) ? '0' : '1';
            return s;
        };
        struct Move {
            int64_t v;
            int iColor;
        };
        // From (-0.14) to (+0.05), (-1.50), (+0.00) and (-0.01).
        for (const Move& mv : {Move{25005, 12}, Move{24850, 11}, Move{25000, 15}, Move{24999, 11}}) {
            SCOPED_TRACE(mv.v);
            vSetIndex("4000", mv.v, 25000, 3294000);
            f.bUpdate(0);
            EXPECT_TRUE(bShowsIndex(xCell, y, mv.v, 25000, mv.iColor));
            const int yScratch = 100;
            vFillBox(0, yScratch, w + 8, yScratch + 15, 0);
            vDrawIndexValueCell(0, yScratch, mv.v, 25000);
            EXPECT_EQ(sLit(xCell, y), sLit(0, yScratch));
        }
        // The world item rolls out; its line is then black to its edges.
        C_UserIndexStrip& wl = f.m_oWorldStrip;
        const T_FrameRect& rc = f.m_rcWorld;
        // Right and bottom are exclusive, so the line has 471 * 18 = 8478 pixels and the counts
        // stop at right - 1 and bottom - 1.
        const int iLine = (rc.right - rc.left) * (rc.bottom - rc.top);
        // Makes sure an item is visible first; the check for a black line further down would pass
        // on an empty strip too.
        EXPECT_GT(iLine - iCount(rc.left, rc.top, rc.right - 1, rc.bottom - 1, 0), 0);
        now() += 1980;
        for (int i = 0; i < 100 && wl.m_iRemaining > 0; ++i) {
            wl.vUpdate();
            now() += 55;
        }
        EXPECT_EQ(wl.m_iRemaining, 0);
        EXPECT_EQ(iCount(rc.left, rc.top, rc.right - 1, rc.bottom - 1, 0), iLine);
        // The next item comes in over a cleared line, the labels untouched.
        wl.vUpdate();
        EXPECT_EQ(wl.m_iCurrent, 2);
        vLabelsWhole();
    }
}

// An empty slot makes the strip load its list again, but only while connected and after a full
// 10000 ms. The wait here runs from the update made without a connection: 14999 ms after layout
// nothing is asked for yet, and at 15000 all ten items are, not just the missing one.
TEST_F(ScreenFrameTest, WorldStripReloadsWhileConnectedAndAnySlotIsEmpty) {
    C_ScreenFrame f;
    f.m_iMode = 1;
    f.vLayout();
    C_UserIndexStrip& w = f.m_oWorldStrip;
    w.m_vSlots[4].vClear();
    m_svc.m_vWorldKeys.clear();
    now() += 5000;
    w.vUpdate();
    EXPECT_TRUE(m_svc.m_vWorldKeys.empty());  // not connected
    m_svc.m_bConnected = true;
    now() += 9999;
    w.vUpdate();
    EXPECT_TRUE(m_svc.m_vWorldKeys.empty());
    now() += 1;
    w.vUpdate();
    EXPECT_EQ(m_svc.m_vWorldKeys.size(), 10u);
    EXPECT_TRUE(w.m_vSlots[4].m_pCommodity);
    // The reload keeps the strip where the frame put it.
    EXPECT_EQ(w.m_rcArea.left, f.m_rcWorld.left);
}

}  // namespace
