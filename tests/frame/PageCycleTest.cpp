// Automatic page turning: the wrap-aware due test on a manual clock and the
// stored period (table "翻頁設定" of SETTING.DAT, or the older CYCLIC.TIM).
#include "frame/PageCycle.h"

#include "foundation/AppFolders.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"
#include "support/GuiTestScreen.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

class PageCycleTest : public ::testing::Test, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
        N_Platform::vSetClock(&m_clock);
    }
    void TearDown() override {
        N_Platform::vSetClock(nullptr);
        vRemoveRoot();
    }
    void vWriteOldFile(uint16_t w) {
        const std::string sPath = N_Platform::sNativePath(sTaskFile("CYCLIC.TIM"));
        std::filesystem::create_directories(std::filesystem::path(sPath).parent_path());
        std::ofstream f(sPath, std::ios::binary);
        const char ab[2] = {static_cast<char>(w & 0xFF), static_cast<char>(w >> 8)};
        f.write(ab, 2);
    }
    N_Platform::C_ManualClock m_clock;
};

TEST(PageCycleCountdown, ExpiresOutsideItsWindowAlsoWhenTheTickWraps) {
    struct Case {
        uint32_t now, start, due;
        bool bExpired;
    } cases[] = {
        {1500, 1000, 2000, false}, {2000, 1000, 2000, false}, {2001, 1000, 2000, true},
        {999, 1000, 2000, true},
        // The deadline wrapped below the start.
        {0xFFFFFFF0u, 0xFFFFFF00u, 0x000002E8u, false}, {0x100, 0xFFFFFF00u, 0x000002E8u, false},
        {0x300, 0xFFFFFF00u, 0x000002E8u, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.bExpired, bCountdownExpired(c.now, c.start, c.due)) << c.now << " " << c.start << " " << c.due;
}

TEST_F(PageCycleTest, TurnsOncePerPeriodAcrossTheWrapOfTheTickCount) {
    T_PageCycle cycle;
    EXPECT_FALSE(cycle.vReload());  // off
    m_clock.m_dwTick = 0xFFFFF000u;
    cycle.m_bOn = 1;
    cycle.m_bLoaded = 1;
    cycle.m_iPeriod = 10000;
    cycle.vStart();
    m_clock.m_dwTick += 5000;  // past 2^32
    EXPECT_FALSE(cycle.vReload());
    m_clock.m_dwTick += 5001;
    EXPECT_TRUE(cycle.vReload());
    EXPECT_FALSE(cycle.vReload());  // the next period began
    m_clock.m_dwTick += 10001;
    EXPECT_TRUE(cycle.vReload());
}

TEST_F(PageCycleTest, StoredPeriodsOutsideOneTo999SecondsLoadAsThirtySeconds) {
    struct Case {
        int32_t iStored, iLoaded;
    } cases[] = {{999, 30000}, {1000, 1000}, {999000, 999000}, {999001, 30000}, {45000, 45000}};
    for (const Case& c : cases) {
        T_PageCycle saved;
        saved.m_iPeriod = c.iStored;
        ASSERT_TRUE(bSavePageCycleSettings(saved));
        T_PageCycle loaded;
        loaded.m_iPeriod = 1;
        EXPECT_TRUE(bLoadPageCycleSettings(loaded));
        EXPECT_EQ(c.iLoaded, loaded.m_iPeriod) << c.iStored;
    }
}

TEST_F(PageCycleTest, OldFileCountsTimerTicksBelowOneThousand) {
    T_PageCycle cycle;
    EXPECT_FALSE(bLoadPageCycleSettings(cycle));  // nothing stored
    EXPECT_EQ(30000, cycle.m_iPeriod);
    vWriteOldFile(182);
    EXPECT_TRUE(bLoadPageCycleSettings(cycle));
    EXPECT_EQ(10000, cycle.m_iPeriod);
    vWriteOldFile(5000);
    EXPECT_TRUE(bLoadPageCycleSettings(cycle));
    EXPECT_EQ(5000, cycle.m_iPeriod);
    vWriteOldFile(2);  // 109 ms
    EXPECT_FALSE(bLoadPageCycleSettings(cycle));
    EXPECT_EQ(30000, cycle.m_iPeriod);
}

}  // namespace

namespace {

// The period line of the dialog shows the whole range, its closing
// parenthesis included, with the period held to 1 to 999 seconds.
TEST(PageCycleDialogText, ShowsTheClampedSecondsAndTheWholeRange) {
    struct {
        int32_t iPeriod;
        const char* pszText;
    } const kCases[] = {
        {30000, "自動翻頁時間 : 30秒(1~999)"},
        {500, "自動翻頁時間 :  1秒(1~999)"},
        {999999, "自動翻頁時間 :999秒(1~999)"},
        {5000000, "自動翻頁時間 :999秒(1~999)"},
    };
    for (const auto& c : kCases) EXPECT_EQ(sPageCycleDialogText(c.iPeriod), c.pszText) << c.iPeriod;
}

}  // namespace

// The dialog's box is filled with the fill pattern the drawing layer holds
// when it opens, in blue; a patterned box gets a blue outline. The box is
// read while the dialog waits for its key.
namespace {

class C_PeekingHost : public guitest::C_ScriptedHost {
public:
    std::function<void()> m_fnWaiting;
    void vSleep(uint32_t ms) override {
        if (m_fnWaiting) {
            m_fnWaiting();
            m_fnWaiting = nullptr;
            vPost(27);
        }
        guitest::C_ScriptedHost::vSleep(ms);
    }
};

class PageCycleDialogTest : public guitest::C_GuiScreenTest {};

TEST_F(PageCycleDialogTest, TheBoxTakesTheCurrentFillPatternInBlue) {
    struct T_Case {
        int iPattern;
        bool bBackgroundInside;  // the pattern leaves pixels of the background inside
    } cases[] = {{1, false}, {2, true}, {3, true}};
    for (const auto& c : cases) {
        m_pHost.reset();
        auto pHost = std::make_unique<C_PeekingHost>();
        C_PeekingHost* pPeek = pHost.get();
        vClear(0);
        vSetFillStyle(c.iPattern, 4);
        const int F = iGetFontSize(), w = F / 2 * 26, h = F;
        const int x = (iGetScreenWidth() - w) / 2, y = iGetScreenHeight() / 4;
        int iBackground = -1, iOutline = -1, iRed = -1;
        pPeek->m_fnWaiting = [&] {
            // Inside the box, below the text's first glyph row (the test font
            // draws on that row only).
            iBackground = iCount(x + 1, y + 2, x + w - 2, y + h - 2, 0);
            iRed = iCount(x, y, x + w - 1, y + h - 1, 4);
            iOutline = iCount(x, y + h - 1, x + w - 1, y + h - 1, 1);
        };
        int32_t iPeriod = 30000;
        EXPECT_TRUE(iRunPageCycleDialog(iPeriod)) << c.iPattern;
        EXPECT_EQ(iPeriod, 30000) << "ESC keeps the period";
        EXPECT_EQ(iBackground > 0, c.bBackgroundInside) << c.iPattern;
        EXPECT_EQ(iRed, 0) << "the box is blue whatever colour the pattern had";
        EXPECT_EQ(iOutline, w) << "the bottom edge is blue, by the fill or the outline: pattern " << c.iPattern;
        m_pHost = std::move(pHost);
    }
}

}  // namespace
