// Screen 322 run headless by keys and the mouse: the entry's refusals while
// another screening screen is open or the robot runs, the boxed menu and
// the panels chosen with the pointer, and what reaches FS2DISP.CFG.
#include "display/DrawApi.h"
#include "display/TextOut.h"
#include "foundation/KeyCode.h"
#include "screening/FS2Screen.h"
#include "screening/ScreeningFlags.h"
#include "support/ScreenFixture.h"
#include "support/TraceCapture.h"

#include <cstdio>
#include <deque>
#include <functional>
#include <mutex>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class FS2ScreenRun : public ScreenFixture {
protected:
    void SetUp() override {
        vStart("1024x768");
        std::filesystem::create_directories(m_root / "SYSTEM");
        m_iFont = iGetFontSize();
        // The input goes in one step at a time, when the screen has read the
        // last: the pointer's position is the last move's, so a click must
        // not be queued behind a later move. A run that waits for input no
        // test gave ends as the program closing would, so input the screen
        // ignores shows as a wrong code, not a hang.
        m_host.m_fnOnSleep = [this] {
            T_InputQueue* q = pInputQueue(0);
            bool bEmpty = true;
            {
                std::lock_guard<std::mutex> hold(q->lock);
                bEmpty = q->events.empty();
            }
            if (bEmpty && !m_dSteps.empty()) {
                const std::function<void()> f = m_dSteps.front();
                m_dSteps.pop_front();
                f();
                return;
            }
            if (++m_iSleeps > 20000) m_hooks.m_bExit = true;
        };
    }
    void TearDown() override {
        g_bRobotRunning = false;
        g_bScreeningScreenOpen = false;
        ScreenFixture::TearDown();
    }
    static T_FS2FormulaRef tRef(const char* pszTitle) {
        // A group name that is no plain name is never looked up: the texts
        // are not rebuilt and the reference stays as it is.
        T_FS2FormulaRef r;
        std::snprintf(r.szTitle, sizeof r.szTitle, "%s", pszTitle);
        std::snprintf(r.szFormula, sizeof r.szFormula, "%s", pszTitle);
        std::snprintf(r.szGroup, sizeof r.szGroup, "%s", "x/y");
        return r;
    }
    // Group 0 with a condition and six display items, written as the screen writes it.
    static void vWriteGroups() {
        C_FS2Screen s;
        s.rGroup(0).tSearch = tRef("COND");
        for (int i = 0; i < 6; ++i) s.rGroup(0).atDisplay[i] = tRef(("ITEM" + std::to_string(i)).c_str());
    }
    void vPointer(int iCode, int x, int y) {
        m_dSteps.push_back([this, iCode, x, y] {
            vMouse(MOUSE_MOVE, x, y);
            vMouse(iCode, x, y);
        });
    }
    void vStepKey(int iCode) {
        m_dSteps.push_back([this, iCode] { vKey(iCode); });
    }
    int iRun(const std::vector<int>& vKeys) {
        for (int k : vKeys) vStepKey(k);
        m_iSleeps = 0;
        m_hooks.m_bExit = false;
        const int r = iSmartSelection2Main();
        EXPECT_TRUE(m_dSteps.empty()) << "input left unread";
        m_dSteps.clear();
        return r;
    }
    // The main menu's item i: the box (4, F + 12)-(10F + 8, 9F + 26), eight
    // items, the spare height shared out evenly.
    int iMenuItemY(int i) const {
        const int f = m_iFont, iShare = ((9 * f + 26 - (f + 12) - 13) - 8 * f) / 9;
        return f + 12 + 7 + iShare / 2 + i * (f + iShare) + f / 2;
    }
    // Row i of a panel: rows of height F from (F + 8) + F/2 + 2, from x = 4 + F/2.
    int iPanelRowY(int i) const { return m_iFont + 8 + m_iFont / 2 + 2 + i * m_iFont + m_iFont / 2; }
    int iPanelX() const { return 4 + m_iFont / 2 + m_iFont; }

    int m_iFont = 0;
    int m_iSleeps = 0;
    std::deque<std::function<void()>> m_dSteps;
};

TEST_F(FS2ScreenRun, RefusedWhileAnotherScreeningScreenIsOpenOrTheRobotRuns) {
    C_TraceCapture trace;
    g_bScreeningScreenOpen = true;
    EXPECT_EQ(iRun({}), 101);
    EXPECT_TRUE(g_bScreeningScreenOpen.load()) << "the other screen keeps its flag";
    EXPECT_TRUE(trace.bHasLineStarting("[智慧選股二代] 322 refused: 智慧選股已在其它畫面開啟"));
    g_bScreeningScreenOpen = false;
    g_bRobotRunning = true;
    EXPECT_EQ(iRun({}), 101);
    EXPECT_FALSE(g_bScreeningScreenOpen.load()) << "the refused entry gives the flag back";
    EXPECT_TRUE(trace.bHasLineStarting("[智慧選股二代] 322 refused: 選股機器人運作中"));
    // Neither refusal opened the screen, so neither wrote its groups.
    EXPECT_FALSE(std::filesystem::exists(m_root / "SYSTEM/FS2DISP.CFG"));
    // With both clear the screen opens (ESC leaves for 321) and writes them.
    g_bRobotRunning = false;
    EXPECT_EQ(iRun({KEY_ESC}), 321);
    EXPECT_TRUE(std::filesystem::exists(m_root / "SYSTEM/FS2DISP.CFG"));
    EXPECT_FALSE(g_bScreeningScreenOpen.load());
}

TEST_F(FS2ScreenRun, EachMenuKeyLeavesForItsScreenAndWritesTheGroups) {
    const struct {
        int iKey;
        int iCode;
    } k[] = {{'D', 323}, {'Z', 321}, {'I', 326}, {KEY_ESC, 321}};
    for (const auto& c : k) {
        SCOPED_TRACE(c.iKey);
        std::filesystem::remove(m_root / "SYSTEM/FS2DISP.CFG");
        EXPECT_EQ(iRun({c.iKey}), c.iCode);
        EXPECT_TRUE(std::filesystem::exists(m_root / "SYSTEM/FS2DISP.CFG"));
        EXPECT_FALSE(g_bScreeningScreenOpen.load());
    }
}

TEST_F(FS2ScreenRun, TheMenuBoxFollowsThePointer) {
    // A step is a key (no position) or a mouse code at the row of an item
    // (-1: the box's middle row, far right of the box).
    struct T_Step {
        int iCode;
        int iItem = -2;
        int dy = 0;
    };
    struct T_Case {
        const char* pszName;
        std::vector<T_Step> vSteps;
        int iExpected;   // 323 is "D" (item 3), 326 "I" (item 7); 321 a run the pointer did not end
    };
    const T_Case k[] = {
        {"double click on D", {{MOUSE_LBUTTON_DBLCLK, 3}}, 323},
        {"press on I, then Enter", {{MOUSE_LBUTTON_DOWN, 7}, {KEY_ENTER}}, 326},
        {"a double click outside the box is ignored", {{MOUSE_LBUTTON_DOWN, 7}, {MOUSE_LBUTTON_DBLCLK, -1}, {KEY_ENTER}},
         326},
        {"the top line of D's row is D's", {{MOUSE_LBUTTON_DOWN, 3, -1}, {KEY_ENTER}}, 323},
        {"the last line of D's row is D's", {{MOUSE_LBUTTON_DBLCLK, 3, +1}}, 323},
    };
    for (const T_Case& c : k) {
        SCOPED_TRACE(c.pszName);
        for (const T_Step& t : c.vSteps) {
            if (t.iItem == -2) {
                vStepKey(t.iCode);
                continue;
            }
            const int y = t.iItem < 0 ? iMenuItemY(4) : iMenuItemY(t.iItem) + t.dy * (m_iFont / 2 - 1);
            vPointer(t.iCode, t.iItem < 0 ? 600 : 100, y);
        }
        EXPECT_EQ(iRun({}), c.iExpected);
    }
}

TEST_F(FS2ScreenRun, PanelRowsByThePointer) {
    vWriteGroups();
    // The condition panel: a double click on "ESC 返回" leaves it, so D is the menu's.
    vStepKey('B');
    vPointer(MOUSE_LBUTTON_DBLCLK, iPanelX(), iPanelRowY(4));
    EXPECT_EQ(iRun({'D'}), 323);
    // The item panel: a press on row 3 makes it current, DEL clears that item only.
    vStepKey('C');
    vPointer(MOUSE_LBUTTON_DOWN, iPanelX(), iPanelRowY(3));
    EXPECT_EQ(iRun({KEY_DEL, KEY_ESC, 'D'}), 323);
    {
        C_FS2Screen s;
        ASSERT_TRUE(s.bReadConfig());
        for (int i = 0; i < 6; ++i) EXPECT_EQ(s.rGroup(0).atDisplay[i].bIsSet(), i != 3) << i;
        EXPECT_TRUE(s.rGroup(0).tSearch.bIsSet());
    }
    // The condition panel: a press on "條件" and DEL clear the condition; a
    // press below the last row changes nothing.
    vStepKey('B');
    vPointer(MOUSE_LBUTTON_DOWN, iPanelX(), iPanelRowY(1));
    vPointer(MOUSE_LBUTTON_DOWN, iPanelX(), iPanelRowY(7));
    EXPECT_EQ(iRun({KEY_DEL, KEY_ESC, 'D'}), 323);
    C_FS2Screen s;
    ASSERT_TRUE(s.bReadConfig());
    EXPECT_FALSE(s.rGroup(0).tSearch.bIsSet());
    EXPECT_TRUE(s.rGroup(0).atDisplay[0].bIsSet());
}


// The panels' rows: "範圍" and "條件" with "=" at 2F and the value at 3F,
// "項目一" … "項目六" with "=" at 3F (after the three characters) and the
// title at 4F. Compared with the texts drawn so on a cleared stretch.
TEST_F(FS2ScreenRun, EachPanelRowsEqualsSignStandsAfterItsLabel) {
    vWriteGroups();
    struct T_Case {
        const char* pszName;
        int iPanelKey;
        int iRow;            // a row that is not the current one
        const char* pszLabel;
        int iEquals;         // in units of F
    };
    const T_Case a[] = {{"condition panel", 'B', 1, "條件", 2}, {"item panel", 'C', 1, "項目二", 3},
                        {"item panel, last row", 'C', 5, "項目六", 3}};
    for (const T_Case& c : a) {
        SCOPED_TRACE(c.pszName);
        std::vector<uint32_t> v;
        vStepKey(c.iPanelKey);
        m_dSteps.push_back([&] {
            v = vScreen();
            vKey(KEY_ESC);
        });
        EXPECT_EQ(iRun({'D'}), 323);
        ASSERT_FALSE(v.empty());
        const int f = m_iFont, W = m_pScreen->m_nWidth, H = m_pScreen->m_nHeight;
        const int x = 4 + f / 2, y = m_iFont + 8 + m_iFont / 2 + 2 + c.iRow * f, sy = H - f;
        vSetFillStyle(1, 0);
        vDrawBar(0, sy, 4 * f, H - 1);
        vTextOut(0, sy, c.pszLabel, 14);
        vTextOut(c.iEquals * f, sy, "=", 14);
        int iInk = 0, iWrong = 0;
        for (int dy = 0; dy < f; ++dy)
            for (int dx = 0; dx < 4 * f; ++dx) {
                const bool bWant = iPixel(dx, sy + dy) == 14;
                const bool bShown = v[static_cast<size_t>(y + dy) * static_cast<size_t>(W) + static_cast<size_t>(x + dx)] ==
                                    m_pScreen->m_adwPalettePixel[14];
                iInk += bWant;
                iWrong += bWant != bShown;
            }
        EXPECT_GT(iInk, 0);
        EXPECT_EQ(iWrong, 0);
    }
}


// The scope chooser (ENTER on "範圍"): six rows in colour 15 over the panel
// area, right of the menu.
TEST_F(FS2ScreenRun, TheScopeChooserRowsStandInColourFifteen) {
    vWriteGroups();
    std::vector<uint32_t> v;
    vStepKey('B');
    vStepKey(KEY_ENTER);
    m_dSteps.push_back([&] {
        v = vScreen();
        vKey(KEY_ESC);
    });
    EXPECT_EQ(iRun({KEY_ESC, 'D'}), 323);
    ASSERT_FALSE(v.empty());
    const int f = m_iFont, W = m_pScreen->m_nWidth, H = m_pScreen->m_nHeight;
    const int x = 10 * f + 14 + f / 2, y0 = f + 8 + f / 2 + 2, sy = H - f;
    static const char* const apsz[] = {"所有上市上櫃", "搜尋自選股", "搜尋潛力股", "搜尋特定類股", "所有上市股票", "所有上櫃股票"};
    for (int r = 1; r < 6; ++r) {
        SCOPED_TRACE(apsz[r]);
        vSetFillStyle(1, 0);
        vDrawBar(0, sy, 7 * f, H - 1);
        vTextOut(0, sy, apsz[r], 15);
        int iInk = 0, iWrong = 0;
        for (int dy = 0; dy < f; ++dy)
            for (int dx = 0; dx < 7 * f; ++dx) {
                const bool bWant = iPixel(dx, sy + dy) == 15;
                const size_t u = static_cast<size_t>(y0 + r * f + dy) * static_cast<size_t>(W) + static_cast<size_t>(x + dx);
                iInk += bWant;
                iWrong += bWant != (v[u] == m_pScreen->m_adwPalettePixel[15]);
            }
        EXPECT_GT(iInk, 0);
        EXPECT_EQ(iWrong, 0);
    }
}

}  // namespace
