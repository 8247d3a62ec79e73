// The history news screen's mouse on a headless screen: a click selects a
// row in list mode only, a double-click switches the modes, the wheel pages
// the list in list mode and steps its rows while reading, the wheel on the
// title row steps the stock; and a stock step by PgUp/PgDn or the wheel
// moves the navigator, the step by key keeping it in the screen's task state.
#include "support/NewsFixture.h"

#include "support/GuiTestScreen.h"
#include "support/ListFixture.h"

#include "foundation/KeyCode.h"
#include "frame/TaskState.h"
#include "lists/Shuttle.h"
#include "news/HisNewsViewer.h"
#include "display/InkCheck.h"
#include "shell/ScreenDispatch.h"
#include "shell/ScreenEntries.h"

#include <memory>

namespace N_NewsTest {
namespace {

using N_HistoryNews::C_HisNewsScreen;
using N_HistoryNews::C_HisNewsViewer;

// The headless screen of the GUI tests, set up inside a news test.
struct T_HisNewsMouseScreen : guitest::C_GuiScreenTest {
    void TestBody() override {}
    void vUp() { SetUp(); }
    void vDown() { TearDown(); }
    guitest::C_ScriptedHost& rHost() { return *m_pHost; }
    C_DDrawScreen& rScreen() { return *m_pScreen; }
};

N_GUI::T_GuiEvent tHisNewsMouse(int iCode, std::pair<int, int> tAt) {
    N_GUI::T_GuiEvent e;
    e.iKind = N_GUI::GUI_EVENT_MOUSE;
    e.iCode = iCode;
    e.iX = tAt.first;
    e.iY = tAt.second;
    return e;
}

std::pair<int, int> tHisNewsCentre(const N_GUI::C_Control& c) { return {c.m_iX + c.m_iWidth / 2, c.m_iY + c.m_iHeight / 2}; }

class HisNewsMouse : public C_NewsFixture {
protected:
    void SetUp() override {
        C_NewsFixture::SetUp();
        m_screen.vUp();
        C_HisNewsWriter w;
        ASSERT_TRUE(w.bOpen("2330"));
        w.bBegin();
        for (int i = 0; i < 3; ++i)
            w.bInsertNews("2026-01-0" + std::to_string(i + 1) + " 09:00:00", "h" + std::to_string(i), "d" + std::to_string(i), "");
        w.bCommit();
        m_pViewer = std::make_unique<C_HisNewsViewer>();
        m_pViewer->vSetRect(0, 0, iGetScreenWidth(), iGetScreenHeight());
        m_pViewer->m_fnStepStock = [this](int iStep) { m_vSteps.push_back(iStep); };
        m_pViewer->iLoadStock("2330", "台積電");
        m_app.vAddControl(m_pViewer.get());
        m_pViewer->vDraw();
        ASSERT_EQ(m_pViewer->rModel().vRows().size(), 3u);
    }
    void TearDown() override {
        m_app.vRemoveControl(m_pViewer.get());
        m_pViewer.reset();
        m_screen.vDown();
        C_NewsFixture::TearDown();
    }
    // A point inside row r of the list as it stands.
    std::pair<int, int> tRowPoint(int r) const {
        const auto& l = m_pViewer->m_list;
        for (int y = l.m_iY; y <= l.iBottom(); ++y)
            if (l.iItemAt(l.m_iX + 4, y) == l.m_iTop + r) return {l.m_iX + 4, y + 1};
        ADD_FAILURE() << "no row " << r << " in the list";
        return {l.m_iX + 4, l.m_iY};
    }
    void vMouse(int iCode, std::pair<int, int> tAt) {
        N_GUI::T_GuiEvent e = tHisNewsMouse(iCode, tAt);
        m_app.bDispatchEvent(&e);
    }

    T_HisNewsMouseScreen m_screen;
    N_GUI::C_Application m_app;
    std::unique_ptr<C_HisNewsViewer> m_pViewer;
    std::vector<int> m_vSteps;
};

TEST_F(HisNewsMouse, ClicksDoubleClicksAndTheWheelInBothModes) {
    // The rows run newest first: row r holds the description d(2 - r).
    struct T_Step {
        const char* pszWhat;
        int iCode, iRow;  // the event, on the list's row (-1: the list's centre)
        int iSelected, iMode;
        const char* pszContent;
    } const aSteps[] = {
        {"a click selects row 1 and shows its content", MOUSE_LBUTTON_DOWN, 1, 1, 0, "d1"},
        {"a click on row 2", MOUSE_LBUTTON_DOWN, 2, 2, 0, "d0"},
        {"a click below the rows keeps the row", MOUSE_LBUTTON_DOWN, -1, 2, 0, "d0"},
        {"a double-click on row 0 selects it and reads it", MOUSE_LBUTTON_DBLCLK, 0, 0, 1, "d2"},
        {"the wheel backwards steps to the next row while reading", MOUSE_WHEEL_DOWN, -1, 1, 1, "d1"},
        {"the wheel forwards steps back while reading", MOUSE_WHEEL_UP, -1, 0, 1, "d2"},
        {"a click while reading selects nothing", MOUSE_LBUTTON_DOWN, 0, 0, 1, "d2"},
        {"a double-click while reading goes back to the list", MOUSE_LBUTTON_DBLCLK, 0, 0, 0, "d2"},
        {"the wheel backwards pages down the list", MOUSE_WHEEL_DOWN, -1, 2, 0, "d0"},
        {"the wheel forwards pages up the list", MOUSE_WHEEL_UP, -1, 0, 0, "d2"},
    };
    for (const T_Step& s : aSteps) {
        const auto tAt = s.iRow < 0 ? tHisNewsCentre(m_pViewer->m_list) : tRowPoint(s.iRow);
        vMouse(s.iCode, tAt);
        EXPECT_EQ(m_pViewer->iSelected(), s.iSelected) << s.pszWhat;
        EXPECT_EQ(m_pViewer->iMode(), s.iMode) << s.pszWhat;
        EXPECT_EQ(m_pViewer->sContent(), s.pszContent) << s.pszWhat;
    }
    EXPECT_TRUE(m_vSteps.empty()) << "the list's wheel steps no stock";
}

TEST_F(HisNewsMouse, TheWheelOnTheTitleRowStepsTheStockInBothModes) {
    const struct {
        const char* pszWhat;
        const N_GUI::C_Control* pOn;
        int iCode;
        std::vector<int> vSteps;
    } aCases[] = {
        {"forwards on the caption", &m_pViewer->m_caption, MOUSE_WHEEL_UP, {-1}},
        {"backwards on the caption", &m_pViewer->m_caption, MOUSE_WHEEL_DOWN, {1}},
        {"on the stock label", &m_pViewer->m_stock, MOUSE_WHEEL_DOWN, {1}},
        {"on the product mark", &m_pViewer->m_mark, MOUSE_WHEEL_UP, {-1}},
        {"on the clock", &m_pViewer->m_clock, MOUSE_WHEEL_DOWN, {1}},
        {"a click on the caption steps nothing", &m_pViewer->m_caption, MOUSE_LBUTTON_DOWN, {}},
        {"the wheel on the text box steps nothing", &m_pViewer->m_text, MOUSE_WHEEL_DOWN, {}},
    };
    for (int iMode : {0, 1}) {
        if (iMode == 1) m_pViewer->vSetReadingMode();
        for (const auto& c : aCases) {
            m_vSteps.clear();
            vMouse(c.iCode, c.pOn == &m_pViewer->m_caption ? std::pair<int, int>{c.pOn->m_iX + c.pOn->m_iWidth / 2, c.pOn->m_iY + 2}
                                                            : tHisNewsCentre(*c.pOn));
            EXPECT_EQ(m_vSteps, c.vSteps) << c.pszWhat << " in mode " << iMode;
        }
        EXPECT_EQ(m_pViewer->iMode(), iMode);
    }
}

// The screen on a navigator over the fixture's list 1101, 2330, 1102, with
// the task-state table built: where its stock steps leave the navigator, the
// viewer and the table's entry of the screen.
class HisNewsStockSteps : public HisNewsMouse {
protected:
    void SetUp() override {
        HisNewsMouse::SetUp();
        m_pNames = std::make_unique<C_ListFixture>();
        N_Platform::vSetClock(&m_clock);  // the news clock, not the name fixture's
        std::vector<T_CommodityLocator> v;
        for (uint16_t w : {1101, 2330, 1102}) {
            T_CommodityLocator t;
            t.vSetKindCode(0, w);
            v.push_back(t);
        }
        ASSERT_TRUE(m_nav.rActive().bAlloc(10, 0));
        m_nav.rActive().vSetLocators(v);
        m_nav.iSetCurStockKey(v[1]);
        ASSERT_TRUE(N_Frame::bInitTaskStates(false));
        m_hisScreen.vCreate(&m_nav);
        m_hisApp.vAddControl(m_hisScreen.pViewer());
        ASSERT_EQ(m_hisScreen.pViewer()->rModel().sCode(), "2330");
    }
    void TearDown() override {
        m_hisApp.vRemoveControl(m_hisScreen.pViewer());
        m_hisScreen.vDestroy();
        N_Frame::vFreeTaskStates();
        m_pNames.reset();
        N_Platform::vSetClock(&m_clock);
        HisNewsMouse::TearDown();
    }
    // As the screen's loop: the screen first, then the viewer or the application.
    void vGive(N_GUI::T_GuiEvent e) {
        if (m_hisScreen.iOnEvent(e) != 0 || e.bHandled) return;
        if (e.iKind == N_GUI::GUI_EVENT_KEY) m_hisScreen.pViewer()->vOnKey(&e);
        else m_hisApp.bDispatchEvent(&e);
    }
    static N_GUI::T_GuiEvent tKey(int iCode) {
        N_GUI::T_GuiEvent e;
        e.iKind = N_GUI::GUI_EVENT_KEY;
        e.iCode = iCode;
        return e;
    }
    uint16_t wSavedCode() const {
        const N_Frame::T_TaskState* p = N_Frame::pTaskState(0);
        return p ? p->StockInfoKey.wCode() : 0;
    }

    std::unique_ptr<C_ListFixture> m_pNames;
    C_SHUTTLE m_nav;
    C_HisNewsScreen m_hisScreen;
    N_GUI::C_Application m_hisApp;
};

TEST_F(HisNewsStockSteps, PgUpAndPgDnStepTheStockAndSaveItTheTitleWheelOnlySteps) {
    const N_GUI::C_Control& rCaption = m_hisScreen.pViewer()->m_caption;
    const std::pair<int, int> tCaption{rCaption.m_iX + rCaption.m_iWidth / 2, rCaption.m_iY + 2};
    const uint16_t wBefore = wSavedCode();
    ASSERT_NE(wBefore, 1102);
    const struct {
        const char* pszWhat;
        N_GUI::T_GuiEvent e;
        const char* pszStock;
        uint16_t wSaved;  // 0: as before the step
    } aSteps[] = {
        {"PgDn", tKey(KEY_PGDN), "1102", 1102},
        {"PgDn round the end of the list", tKey(KEY_PGDN), "1101", 1101},
        {"PgUp round the start", tKey(KEY_PGUP), "1102", 1102},
        {"the wheel forwards on the title row", tHisNewsMouse(MOUSE_WHEEL_UP, tCaption), "2330", 0},
        {"the wheel backwards on the title row", tHisNewsMouse(MOUSE_WHEEL_DOWN, tCaption), "1102", 0},
        {"PgUp", tKey(KEY_PGUP), "2330", 2330},
    };
    uint16_t wSaved = wBefore;
    for (const auto& s : aSteps) {
        vGive(s.e);
        if (s.wSaved) wSaved = s.wSaved;
        EXPECT_EQ(m_nav.m_CurStock.sGetCode(), s.pszStock) << s.pszWhat;
        EXPECT_EQ(m_hisScreen.pViewer()->rModel().sCode(), s.pszStock) << s.pszWhat;
        EXPECT_EQ(wSavedCode(), wSaved) << s.pszWhat;
    }
    EXPECT_EQ(m_hisScreen.pViewer()->rModel().vRows().size(), 3u) << "2330's history again";
}

TEST_F(HisNewsStockSteps, OnlyADoubleClickOnTheProductMarkIsTheMenusClick) {
    const N_GUI::C_Control& rMark = m_hisScreen.pViewer()->m_mark;
    const std::pair<int, int> tMark = tHisNewsCentre(rMark);
    const std::pair<int, int> tList = tHisNewsCentre(m_hisScreen.pViewer()->m_list);
    const struct {
        N_GUI::T_GuiEvent e;
        bool bMenu;
    } aCases[] = {
        {tHisNewsMouse(MOUSE_LBUTTON_DBLCLK, tMark), true},
        {tHisNewsMouse(MOUSE_LBUTTON_DOWN, tMark), false},
        {tHisNewsMouse(MOUSE_LBUTTON_DBLCLK, tList), false},
        {tHisNewsMouse(MOUSE_LBUTTON_DBLCLK, {rMark.m_iX + rMark.m_iWidth + 2, tMark.second}), false},
        {tKey(MOUSE_LBUTTON_DBLCLK), false},
    };
    for (const auto& c : aCases)
        EXPECT_EQ(m_hisScreen.bOnProductMark(c.e), c.bMenu) << c.e.iCode << " at " << c.e.iX << "," << c.e.iY;
}

std::vector<int> g_vHisNewsCodes;
void vHisNewsInkCollect(int, const C_InkCheck::T_Finding& f) { g_vHisNewsCodes.push_back(f.iCode); }

// The scripted input host whose screen flush is a presentation the
// drawn-text check looks at, as the program's screens are.
struct C_HisNewsCheckedHost : guitest::C_ScriptedHost {
    C_DDrawScreen* pScreen = nullptr;
    void vFlushScreen() override {
        guitest::C_ScriptedHost::vFlushScreen();
        if (pScreen && pScreen->m_pInk) pScreen->m_pInk->vCheck(N_Platform::dwGetTickCount(), true);
    }
};

// The history news screen shows over the screen that opened it (the quote
// main screen's Alt+F11, a tick screen, a stock page) without leaving it:
// while it shows it is the screen on top, so a finding of the drawn-text
// check on it (here its text box's row cut at the right by a long story) is
// said to be its own, and the screen under it is on top again after it.
TEST_F(HisNewsStockSteps, WhatTheCheckFindsOnTheNewsScreenIsItsOwn) {
    C_HisNewsWriter w;
    ASSERT_TRUE(w.bOpen("2330"));
    w.bBegin();
    w.bInsertNews("2026-01-09 09:00:00", "long", std::string(400, 'x'), "");
    w.bCommit();
    C_SHUTTLE& n = rReadyScreenShuttle();
    std::vector<T_CommodityLocator> v(1);
    v[0].vSetKindCode(0, 2330);
    ASSERT_TRUE(n.rActive().m_iCapacity > 0 || n.rActive().bAlloc(10, 0));
    n.rActive().vSetLocators(v);
    n.iSetCurStockKey(v[0]);
    N_HistoryNews::vRegisterHistoryNewsScreen();
    const int iUnder = iRunningScreenCode(0);
    ASSERT_NE(iUnder, 163);
    C_InkCheck::vSetEnabled(true);
    C_DDrawScreen& rScreen = m_screen.rScreen();
    rScreen.m_pInk = std::make_unique<C_InkCheck>(0, rScreen.m_nWidth, rScreen.m_nHeight);
    rScreen.m_pInk->vSetSink(&vHisNewsInkCollect);
    g_vHisNewsCodes.clear();
    {
        C_HisNewsCheckedHost host;
        host.pScreen = &rScreen;
        host.vPost(27);  // ESC in the list leaves
        EXPECT_EQ(iCallService("iRunStockHistoryNews", 0), 1);
    }
    vSetInputHost(&m_screen.rHost());
    vSetKeyFilterHooks(&m_screen.rHost());
    N_Platform::vSetClock(&m_clock);
    rScreen.m_pInk.reset();
    C_InkCheck::vSetEnabled(false);
    ASSERT_FALSE(g_vHisNewsCodes.empty()) << "the story's row is cut at the text box's right edge";
    EXPECT_EQ(g_vHisNewsCodes, std::vector<int>(g_vHisNewsCodes.size(), 163));
    EXPECT_EQ(iRunningScreenCode(0), iUnder);
}

}  // namespace
}  // namespace N_NewsTest
