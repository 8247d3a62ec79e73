// Popup menu runs on a headless screen: keys, hot keys and the mouse through
// the levels, placement of the root and of sub-menus, display columns, the
// request record, and the screen put back when the menu closes.
#include "frame/PopMenuWindow.h"

#include "support/DialogTestHost.h"
#include "support/TestOutput.h"
#include "display/KeyNameTable.h"
#include "display/SurfacePng.h"
#include "gui/GridViewEntity.h"

#include <filesystem>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace N_PopMenu;

namespace {

const char* const kText =
    "<Menu>"
    "<Item Set='標題' Color='暗灰'> 標題</Item>"
    "<Item Return='F2'\tHotKey='F2'>大盤走勢</Item>"
    "<Item SubMenu='子選單'\tHotKey='F3'>"
    "<Item Return='A_1'\tHotKey='A_1'>甲</Item>"
    "<Item Return='A_2'\tHotKey='A_2'>乙</Item>"
    "</Item>"
    "<Item Set='分隔線'></Item>"
    "<Item Return='F4'\tHotKey='F4'>上市</Item>"
    "<Item Return='重新顯示選單'>重顯</Item>"
    "</Menu>";

int iKey(const char* pszName) { return iKeyNameToCodeSafe(pszName); }

class PopMenuTest : public guitest::C_DialogTest {
protected:
    // A run at (0, 0): the root's grid starts at (5, 5), rows 17 pixels apart.
    std::unique_ptr<T_PopMenuHolder> pRun(const std::string& sText, const std::vector<std::vector<int>>& vScriptKeys,
                                          std::string& sResult, int x = 0, int y = 0) {
        auto p = std::make_unique<T_PopMenuHolder>();
        p->m_pWindow->m_tReader.bParse(sText);
        vScript(vScriptKeys);
        sResult = sShowPopupMenu(*p, x, y, "unchanged");
        return p;
    }
    static int iRowY(int iRow) { return 5 + 17 * iRow + 8; }
};

// A screen menu opened at the pointer shows the text it was given.
TEST_F(PopMenuTest, ScreenMenuAtThePointerShowsItsText) {
    struct Case {
        std::vector<std::vector<int>> vKeys;
        int iWant;
    } const kCases[] = {{{{iKey("F4")}}, iKey("F4")}, {{{iKey("F3")}, {iKey("A_2")}}, iKey("A_2")}, {{{27}}, 0}};
    for (const Case& c : kCases) {
        vScript(c.vKeys);
        EXPECT_EQ(iRunScreenMenu(kText, true, 40, 40), c.iWant);
        EXPECT_TRUE(bEndedByScript());
    }
}

TEST_F(PopMenuTest, KeysThroughTheLevels) {
    struct Case {
        std::vector<std::vector<int>> vKeys;
        const char* pszWant;
        const char* pszWhat;
    };
    const std::vector<Case> cases = {
        {{{136}, {136}, {13}}, "F2", "DOWN shows the cursor on the title, the next DOWN moves to row 1"},
        {{{134}, {136}, {13}}, "F2", "DOWN on the last row passes the title at the top"},
        {{{136}, {136}, {136}, {136}, {13}}, "F4", "DOWN steps over the separator"},
        {{{134}, {134}, {13}}, "F4", "UP from the end"},
        {{{iKey("F4")}}, "F4", "a hot key chooses"},
        {{{136}, {136}, {136}, {135}, {13}}, "A_1", "RIGHT opens the sub-menu with its cursor"},
        {{{136}, {136}, {136}, {13}, {136}, {13}}, "A_2", "ENTER on a sub-menu row opens it"},
        {{{iKey("F3")}, {13}}, "A_1", "the sub-menu's hot key opens it"},
        {{{iKey("F3")}, {iKey("F2")}}, "F2", "a root hot key while the sub-menu is open"},
        {{{iKey("F3")}, {iKey("A_2")}}, "A_2", "a sub-menu row's hot key"},
        {{{iKey("F3")}, {133}, {136}, {13}}, "F4", "LEFT closes the sub-menu"},
        {{{27}}, "", "ESC"},
        {{{13}}, "", "ENTER without cursor and with the pointer outside"},
        {{{0xFF69}}, "VK_REDRAW_KIV", "the redraw key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        std::string s;
        auto p = pRun(kText, c.vKeys, s, 300, 200);
        EXPECT_EQ(s, c.pszWant);
        EXPECT_TRUE(bEndedByScript());
    }
}

TEST_F(PopMenuTest, TheMouseChoosesAndCancels) {
    struct Case {
        std::vector<std::vector<int>> vEvents;
        const char* pszWant;
        const char* pszWhat;
    };
    const std::vector<Case> cases = {
        {{{0xFFDC, 1, 20, iRowY(1)}}, "F2", "a left click on a row"},
        {{{0xFFDC, 1, 20, iRowY(0)}, {0xFFDC, 1, 20, iRowY(4)}}, "F4", "a click on the title does nothing"},
        {{{0xFFDC, 1, 900, 700}}, "", "a click outside"},
        {{{0xFFDF, 2, 20, iRowY(1)}}, "", "a right click inside"},
        {{{0xFFDC, 1, 20, iRowY(2)}, {13}}, "A_1", "a click on a sub-menu row opens it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        std::string s;
        auto p = pRun(kText, c.vEvents, s);
        EXPECT_EQ(s, c.pszWant);
        EXPECT_TRUE(bEndedByScript());
    }
    // Moves are handed out when the queue is empty: ENTER comes after.
    {
        auto p = std::make_unique<T_PopMenuHolder>();
        p->m_pWindow->m_tReader.bParse(kText);
        vScript({{0xFFE5, 0, 20, iRowY(4)}});
        m_pSnap->m_fnOnFlush = [this](size_t n) {
            if (n == 3) m_pHost->vPost(13);
        };
        EXPECT_EQ(sShowPopupMenu(*p, 0, 0, ""), "F4");
    }
    // The "show again" row gives nothing and posts the click once more.
    std::string s;
    auto p = pRun(kText, {{0xFFDC, 1, 20, iRowY(5)}}, s);
    EXPECT_EQ(s, "");
    ASSERT_FALSE(pInputQueue(0)->events.empty());
    EXPECT_EQ(pInputQueue(0)->events.back().wCode, 0xFFDC);
    EXPECT_EQ(pInputQueue(0)->events.back().nY, iRowY(5));
}

TEST_F(PopMenuTest, PointerMovesOpenAndCloseSubMenus) {
    std::string s;
    // Over the sub-menu row: it opens without cursor; back over row 1 it closes.
    auto p = pRun(kText, {{0xFFE5, 0, 20, iRowY(2)}}, s);
    C_PopMenuWindow& w = *p->m_pWindow;
    ASSERT_EQ(w.m_vLevels.size(), 2u);
    EXPECT_FALSE(w.m_vLevels[1]->bCursorShown());
    {
        auto h = std::make_unique<T_PopMenuHolder>();
        h->m_pWindow->m_tReader.bParse(kText);
        vScript({{0xFFE5, 0, 20, iRowY(2)}});
        m_pSnap->m_bIdleExit = false;
        size_t uLevelsBefore = 0;
        m_pSnap->m_fnOnFlush = [&](size_t n) {
            if (n == 3) {
                uLevelsBefore = h->m_pWindow->m_vLevels.size();
                m_pHost->vPost(0xFFE5, 0, 20, iRowY(1));
            }
            if (n == 8) m_pHost->m_bExit = true;
        };
        sShowPopupMenu(*h, 0, 0, "");
        EXPECT_EQ(uLevelsBefore, 2u);
        EXPECT_EQ(h->m_pWindow->m_vLevels.size(), 1u);
    }
    // Into the open sub-menu: it becomes current and ENTER takes its row.
    // Moves are coalesced in the queue, so each comes after the last is read.
    {
        auto h = std::make_unique<T_PopMenuHolder>();
        h->m_pWindow->m_tReader.bParse(kText);
        vScript({{0xFFE5, 0, 20, iRowY(2)}});
        m_pSnap->m_bIdleExit = false;  // pending moves do not show in the queue
        m_pSnap->m_fnOnFlush = [this](size_t n) {
            if (n == 3) m_pHost->vPost(0xFFE5, 0, 140, 34 + 5 + 8);
            if (n == 6) m_pHost->vPost(13);
            if (n == 40) m_pHost->m_bExit = true;
        };
        EXPECT_EQ(sShowPopupMenu(*h, 0, 0, ""), "A_1");
        ASSERT_EQ(h->m_pWindow->m_vLevels.size(), 2u);
        EXPECT_EQ(h->m_pWindow->m_iCurrent, 1);
    }
    // Leaving every level hides the top level's cursor.
    {
        auto h = std::make_unique<T_PopMenuHolder>();
        h->m_pWindow->m_tReader.bParse(kText);
        vScript({{0xFFE5, 0, 20, iRowY(1)}});
        m_pSnap->m_bIdleExit = false;
        bool bShownBefore = false;
        m_pSnap->m_fnOnFlush = [&](size_t n) {
            if (n == 3) {
                bShownBefore = h->m_pWindow->m_vLevels[0]->bCursorShown();
                m_pHost->vPost(0xFFE5, 0, 900, 700);
            }
            if (n == 8) m_pHost->m_bExit = true;
        };
        sShowPopupMenu(*h, 0, 0, "");
        EXPECT_TRUE(bShownBefore);
        EXPECT_EQ(h->m_pWindow->m_vLevels.size(), 1u);
        EXPECT_FALSE(h->m_pWindow->m_vLevels[0]->bCursorShown());
    }
}

TEST_F(PopMenuTest, EscPutsTheScreenBackExactly) {
    vPaintBackground();
    const auto before = vSurface();
    {
        std::string s;
        auto p = pRun(kText, {{iKey("F3")}, {27}}, s, 400, 300);
        EXPECT_EQ(s, "");
        ASSERT_EQ(p->m_pWindow->m_vLevels.size(), 2u);
        EXPECT_NE(vSurface(), before);
    }
    EXPECT_EQ(vSurface(), before);
}

TEST_F(PopMenuTest, RootNearTheRightEdgeAndItsSubMenuOpenLeft) {
    std::string s;
    auto p = pRun(kText, {{iKey("F3")}, {27}}, s, 1010, 100);
    C_PopMenuWindow& w = *p->m_pWindow;
    ASSERT_EQ(w.m_vLevels.size(), 2u);
    const T_PopMenuLevel& root = *w.m_vLevels[0];
    const T_PopMenuLevel& sub = *w.m_vLevels[1];
    // The root does not fit right of the point: it stands left of it.
    EXPECT_EQ(root.x, 1010 - root.w);
    EXPECT_EQ(root.y, 100);
    // The sub-menu opens left of the parent, level with row 2.
    EXPECT_EQ(sub.x, root.x + 10 - sub.w);
    EXPECT_EQ(sub.y, root.y + 17 * 2);
    // Both framed on the last presented surface, the sub-menu with a cursor.
    ASSERT_FALSE(m_pSnap->m_vShots.empty());
    const size_t last = m_pSnap->m_vShots.size() - 1;
    EXPECT_EQ(dwShotAt(last, root.x, root.y), dwPal(10));
    EXPECT_EQ(dwShotAt(last, root.x + 1, root.y + 1), dwPal(15));
    EXPECT_EQ(dwShotAt(last, sub.x, sub.y + 3), dwPal(10));
    EXPECT_EQ(sShotText(last, sub.pGrid->m_iX + 8, sub.pGrid->m_iY, 2, 12), "甲");
    EXPECT_TRUE(sub.bCursorShown());
    EXPECT_TRUE(bSaveOffScreenPng(*m_pScreen, N_TestSupport::sTestOutputFolder() + "popup_menu_right_edge.png"));
}

TEST_F(PopMenuTest, RootPlacementTriesTheCornersThenOneAxis) {
    // A menu wider than either side of x = 500 fits at no corner: it keeps
    // the first height that fits (above the point, then below) with x at the
    // border; a menu that fits takes the first corner that fits.
    const std::string sWide = "<Menu><Item Return='F2'>" + std::string(70, 'W') + "</Item></Menu>";
    struct Case {
        const std::string* pText;
        int x, y;
        bool bLeft, bAbove;  // corner cases: stands left of / above the point
        int iBorderX;  // one-axis cases: x at the border (-1: the point's side is kept)
        const char* pszWhat;
    };
    const std::string sSmall = kText;
    const std::vector<Case> cases = {
        {&sSmall, 400, 300, false, false, -1, "fits right and below"},
        {&sSmall, 400, 760, false, true, -1, "too low: above"},
        {&sSmall, 1010, 760, true, true, -1, "corner: left and above"},
        {&sWide, 500, 300, false, true, 10, "wide: above the point, x at the border"},
        {&sWide, 500, 20, false, false, 10, "wide, no room above: below the point"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        std::string s;
        auto p = pRun(*c.pText, {{27}}, s, c.x, c.y);
        const T_PopMenuLevel& root = *p->m_pWindow->m_vLevels[0];
        if (c.pText == &sWide) {
            ASSERT_GT(root.w, 524);  // wider than 1024 - 500 and than 500
        }
        EXPECT_EQ(root.x, c.iBorderX >= 0 ? c.iBorderX : c.bLeft ? c.x - root.w : c.x);
        EXPECT_EQ(root.y, c.bAbove ? c.y - root.h : c.y);
    }
}

TEST_F(PopMenuTest, LevelSizeAndColumnsByRows) {
    std::string s;
    auto p = pRun(kText, {{27}}, s);
    const T_PopMenuLevel& root = *p->m_pWindow->m_vLevels[0];
    // Texts up to 8 bytes, hot keys 2, the mark 2: 2b + 1 + h (8 + 2 + 3 + 3).
    EXPECT_EQ(root.w, 11 + 8 * 16);
    EXPECT_EQ(root.h, 17 * 6 + 13);
    const auto& cols = root.rEntity().m_tState.vColumns;
    ASSERT_EQ(cols.size(), 3u);
    EXPECT_EQ(cols[0].DataBinding, "選項名稱");
    EXPECT_EQ(cols[0].WidthByAsciiNumber, 9);
    EXPECT_EQ(cols[1].WidthByAsciiNumber, 2);
    EXPECT_EQ(cols[2].WidthByAsciiNumber, 3);

    // Old menu mode puts a right-aligned hot key first when no row opens a sub-menu.
    T_PopMenuHolder h;
    h.m_pWindow->vSetMode("舊選單模式");
    h.m_pWindow->m_tReader.bParse("<Menu><Item Return='F2' HotKey='F2'>大盤</Item></Menu>");
    vScript({{27}});
    sShowPopupMenu(h, 0, 0, "");
    const auto& old = h.m_pWindow->m_vLevels[0]->rEntity().m_tState.vColumns;
    ASSERT_EQ(old.size(), 2u);
    EXPECT_EQ(old[0].DataBinding, "HotKey");
    EXPECT_EQ(old[0].HorizontalStyle, 1);
}

TEST_F(PopMenuTest, CentredRootGainsDisplayColumnsOnlyForFullOnes) {
    // R = 768 / 16 - 3 = 45 rows a column.
    struct Case {
        int iRows, iColumns;
    };
    for (const Case& c : std::vector<Case>{{40, 1}, {60, 1}, {89, 1}, {90, 2}, {100, 2}, {135, 3}}) {
        std::string sText = "<Menu>";
        for (int i = 0; i < c.iRows; ++i) sText += "<Item Return='F2'>r" + std::to_string(i) + "</Item>";
        sText += "</Menu>";
        T_PopMenuHolder h;
        h.m_pWindow->m_tReader.bParse(sText);
        vScript({{27}});
        sShowPopupMenuAt(h, "");
        const T_PopMenuLevel& root = *h.m_pWindow->m_vLevels[0];
        EXPECT_EQ(root.iColumns, c.iColumns) << c.iRows;
        EXPECT_EQ(root.x, (1024 - root.w) / 2) << c.iRows;
        EXPECT_EQ(root.h, 17 * std::min(c.iRows, 45) + 13) << c.iRows;
    }
}

TEST_F(PopMenuTest, RootAtAPointWidensWhileItFitsUnlessTheRowsFillTheColumns) {
    // Ten rows a column (the window's row limit).
    struct Case {
        int iRows;
        int iColumnsAtLeast, iColumnsAtMost;
    };
    for (const Case& c : std::vector<Case>{{8, 1, 1}, {20, 2, 2}, {30, 3, 3}, {25, 4, 99}, {11, 4, 99}}) {
        std::string sText = "<Menu>";
        for (int i = 0; i < c.iRows; ++i) sText += "<Item Return='F2'>r" + std::to_string(i) + "</Item>";
        sText += "</Menu>";
        T_PopMenuHolder h;
        h.m_pWindow->m_tReader.bParse(sText);
        h.m_pWindow->m_iMaxRows = 10;
        vScript({{27}});
        sShowPopupMenu(h, 10, 10, "");
        const T_PopMenuLevel& root = *h.m_pWindow->m_vLevels[0];
        EXPECT_GE(root.iColumns, c.iColumnsAtLeast) << c.iRows;
        EXPECT_LE(root.iColumns, c.iColumnsAtMost) << c.iRows;
        EXPECT_LE(root.x + root.w, 1024) << c.iRows;
    }
}

TEST_F(PopMenuTest, RequestRecordTurnsTheReturnIntoAKeyCode) {
    {
        T_PopMenuCall call(kText);
        vScript({{iKey("F4")}});
        EXPECT_TRUE(call.bRun(2, 0, nullptr));
        EXPECT_EQ(call.m_iKeyCode, 147);
        EXPECT_EQ(call.m_sReturn, "F4");
    }
    {
        T_PopMenuCall call("<Menu><Item Return='F2'>x</Menu>");
        call.m_iKeyCode = 1234;
        vScript({{13}});
        EXPECT_FALSE(call.bRun(0, 0, nullptr));
        EXPECT_EQ(call.m_iKeyCode, 1234);
    }
    {
        T_PopMenuCall call("<Menu><Item Return='NO_SUCH_KEY'>x</Item></Menu>");
        vScript({{136}, {13}});
        EXPECT_TRUE(call.bRun(3, 0, nullptr));
        EXPECT_EQ(call.m_iKeyCode, 0);
    }
    {
        T_PopMenuCall call(kText);
        vScript({{27}});
        EXPECT_FALSE(call.bRun(0, 0, nullptr));
    }
}

}  // namespace
