// The real-time news viewer's mouse on a headless screen: a click selects a
// line in list mode only, a double-click switches the modes, the wheel pages
// in list mode and steps in reading mode, the right button and a
// double-click on the product mark open the viewer menu whose choice comes
// back as a typed key.
#include "support/NewsFixture.h"

#include "support/GuiTestScreen.h"

#include "foundation/KeyCode.h"
#include "news/RealtimeNewsViewer.h"

#include <memory>

namespace N_NewsTest {
namespace {

using N_RealtimeNews::C_RealtimeNewsViewer;

// The headless screen of the GUI tests, set up inside a news test.
struct T_NewsViewerScreen : guitest::C_GuiScreenTest {
    void TestBody() override {}
    void vUp() { SetUp(); }
    void vDown() { TearDown(); }
    N_Platform::C_ManualClock& rClock() { return m_pHost->m_clock; }
    void vPost(const std::vector<int>& e) { m_pHost->vPost(e[0], e.size() > 1 ? e[1] : 0, e.size() > 2 ? e[2] : 0, e.size() > 3 ? e[3] : 0); }
};

class RealtimeNewsViewerMouse : public C_NewsFixture {
protected:
    void SetUp() override {
        C_NewsFixture::SetUp();
        m_screen.vUp();
        vStart();
        for (uint16_t w = 1; w <= 3; ++w)
            vFeedItem(1020, w, "headline " + std::to_string(w), "story " + std::to_string(w));
        m_pViewer = std::make_unique<C_RealtimeNewsViewer>();
        m_pViewer->vSetRect(0, 0, iGetScreenWidth(), iGetScreenHeight());
        m_pViewer->vSelectSource(1029, " news ");
        m_pViewer->m_fnRunMenu = [this](const std::string& sMenu, int iPlacement) {
            m_vPlacements.push_back(iPlacement);
            EXPECT_NE(sMenu.find("<Item Return='F' HotKey='F'>關鍵字搜尋</Item>"), std::string::npos);
            return m_iMenuKey;
        };
        m_app.vAddControl(m_pViewer.get());
        m_pViewer->vDraw();
        ASSERT_EQ(m_pViewer->rModel().vLines().size(), 3u);
    }
    void TearDown() override {
        m_app.vRemoveControl(m_pViewer.get());
        m_pViewer.reset();
        m_screen.vDown();
        C_NewsFixture::TearDown();
    }

    // A point inside line r of the list as it stands.
    std::pair<int, int> tLinePoint(int r) const {
        const auto& l = m_pViewer->m_list;
        for (int y = l.m_iY; y <= l.iBottom(); ++y)
            if (l.iItemAt(l.m_iX + 4, y) == l.m_iTop + r) return {l.m_iX + 4, y + 1};
        ADD_FAILURE() << "no line " << r << " in the list";
        return {l.m_iX + 4, l.m_iY};
    }
    void vMouse(int iCode, std::pair<int, int> tAt) {
        N_GUI::T_GuiEvent e;
        e.iKind = N_GUI::GUI_EVENT_MOUSE;
        e.iCode = iCode;
        e.iX = tAt.first;
        e.iY = tAt.second;
        m_app.bDispatchEvent(&e);
    }
    std::pair<int, int> tCentre(const N_GUI::C_Control& c) const {
        return {c.m_iX + c.m_iWidth / 2, c.m_iY + c.m_iHeight / 2};
    }
    int iSelected() const { return m_pViewer->m_list.iGetCurSel(); }
    std::string sStory() const { return m_pViewer->m_story.sGetText(); }
    // The keys the viewer put into the screen's input queue.
    std::vector<int> vPosted() {
        std::vector<int> v;
        T_InputEvent ev;
        while (iReadInputEvent(ev) != 0) v.push_back(ev.wCode);
        return v;
    }

    T_NewsViewerScreen m_screen;
    N_GUI::C_Application m_app;
    std::unique_ptr<C_RealtimeNewsViewer> m_pViewer;
    std::vector<int> m_vPlacements;
    int m_iMenuKey = 0;
};

TEST_F(RealtimeNewsViewerMouse, ClicksDoubleClicksAndTheWheelInBothModes) {
    // The lines run newest first: line r holds serial 3 - r.
    struct T_Step {
        const char* pszWhat;
        int iCode, iLine;  // the event, on the list's line (-1: the list's centre)
        int iSelected, iMode;
        const char* pszStory;
    } const aSteps[] = {
        {"a click selects line 1 and shows its story", MOUSE_LBUTTON_DOWN, 1, 1, 0, "story 2"},
        {"a click on line 2", MOUSE_LBUTTON_DOWN, 2, 2, 0, "story 1"},
        {"a double-click on line 0 selects it and reads it", MOUSE_LBUTTON_DBLCLK, 0, 0, 1, "story 3"},
        {"the wheel backwards steps down one line while reading", MOUSE_WHEEL_DOWN, -1, 1, 1, "story 2"},
        {"the wheel forwards steps up while reading", MOUSE_WHEEL_UP, -1, 0, 1, "story 3"},
        {"a click while reading selects nothing", MOUSE_LBUTTON_DOWN, 0, 0, 1, "story 3"},
        {"a double-click while reading goes back to the list", MOUSE_LBUTTON_DBLCLK, 0, 0, 0, "story 3"},
        {"the wheel backwards pages down the list", MOUSE_WHEEL_DOWN, -1, 2, 0, "story 1"},
        {"the wheel forwards pages up the list", MOUSE_WHEEL_UP, -1, 0, 0, "story 3"},
    };
    for (const T_Step& s : aSteps) {
        const auto tAt = s.iLine < 0 ? tCentre(m_pViewer->m_list) : tLinePoint(s.iLine);
        vMouse(s.iCode, tAt);
        EXPECT_EQ(iSelected(), s.iSelected) << s.pszWhat;
        EXPECT_EQ(m_pViewer->iMode(), s.iMode) << s.pszWhat;
        EXPECT_EQ(sStory(), s.pszStory) << s.pszWhat;
    }
    EXPECT_TRUE(vPosted().empty()) << "the viewer's own mouse posts no keys";
    EXPECT_TRUE(m_vPlacements.empty());
}

TEST_F(RealtimeNewsViewerMouse, TheMenuOpensWhereTheMouseAsksAndItsChoiceComesBackAsAKey) {
    struct T_Case {
        const char* pszWhat;
        int iCode;
        const N_GUI::C_Control* pOn;
        int iMenuKey;
        std::vector<int> vPlacements, vKeys;
    };
    const T_Case aCases[] = {
        {"right button on the list", MOUSE_RBUTTON_DOWN, &m_pViewer->m_list, 'F', {1}, {'F'}},
        {"right button on the story", MOUSE_RBUTTON_DOWN, &m_pViewer->m_story, 'C', {1}, {'C'}},
        {"right button on the title", MOUSE_RBUTTON_DOWN, &m_pViewer->m_title, KEY_ESC, {1}, {KEY_ESC}},
        {"double-click on the product mark", MOUSE_LBUTTON_DBLCLK, &m_pViewer->m_mark, KEY_ESC, {2}, {KEY_ESC}},
        {"a cancelled menu posts nothing", MOUSE_RBUTTON_DOWN, &m_pViewer->m_list, 0, {1}, {}},
        {"a click on the product mark opens nothing", MOUSE_LBUTTON_DOWN, &m_pViewer->m_mark, 'F', {}, {}},
    };
    for (const T_Case& c : aCases) {
        m_vPlacements.clear();
        m_iMenuKey = c.iMenuKey;
        vMouse(c.iCode, tCentre(*c.pOn));
        EXPECT_EQ(m_vPlacements, c.vPlacements) << c.pszWhat;
        EXPECT_EQ(vPosted(), c.vKeys) << c.pszWhat;
    }
}

// The source menu byte for byte: its items carry no hot key.
TEST(RealtimeNewsMenus, TheSourceMenuText) {
    EXPECT_EQ(N_RealtimeNews::sNewsSourceMenuText(),
              "<Menu><Item Return='0'\tHotKey=''> 新聞中心 即時新聞 </Item><Item Return='1'\tHotKey=''> 緊急公告 </Item></Menu>");
}

// The type menu at (3, 3), a line a font height: a double-click on a line
// takes that type; ESC none. ESC follows each script, so
// that a menu that ignored the double-click ends without a type.
TEST_F(RealtimeNewsViewerMouse, ADoubleClickOnATypeTakesIt) {
    const auto& vTypes = N_RealtimeNews::vNewsTypes();
    ASSERT_GE(vTypes.size(), 4u);
    const int a = iGetFontSize();
    struct T_Case {
        const char* pszWhat;
        std::vector<std::vector<int>> vEvents;
        int iType;   // -1 none
    };
    const T_Case aCases[] = {
        {"a double-click on line 2", {{MOUSE_LBUTTON_DBLCLK, 0, 10, 3 + 2 * a + a / 2}, {KEY_ESC}}, 2},
        {"a double-click on line 0", {{MOUSE_LBUTTON_DBLCLK, 0, 10, 3 + a / 2}, {KEY_ESC}}, 0},
        {"ESC", {{KEY_ESC}}, -1},
    };
    for (const T_Case& c : aCases) {
        vPosted();
        for (const auto& e : c.vEvents) m_screen.vPost(e);
        std::string sCode, sLabel;
        EXPECT_EQ(N_RealtimeNews::bAskNewsType(1020, sCode, sLabel), c.iType >= 0) << c.pszWhat;
        if (c.iType >= 0) {
            EXPECT_EQ(sCode, vTypes[size_t(c.iType)].pszCode) << c.pszWhat;
            EXPECT_EQ(sLabel, vTypes[size_t(c.iType)].pszLabel) << c.pszWhat;
        }
    }
    std::string sCode, sLabel;
    EXPECT_FALSE(N_RealtimeNews::bAskNewsType(30, sCode, sLabel)) << "a source without types";
    vPosted();
}

// Ctrl+B runs the timer's pass at once and counts the second again from
// there: an item that comes in between shows a full second after Ctrl+B.
TEST_F(RealtimeNewsViewerMouse, CtrlBRestartsTheOneSecondTimer) {
    N_Platform::C_ManualClock& clock = m_screen.rClock();
    clock.m_dwTick += 900;
    N_GUI::T_GuiEvent e;
    e.iKind = N_GUI::GUI_EVENT_KEY;
    e.iCode = KEY_CTRL | 'B';
    m_pViewer->vOnKey(&e);
    vFeedItem(1020, 4, "headline 4", "story 4");
    clock.m_dwTick += 500;
    m_app.vRunTimers();
    EXPECT_EQ(m_pViewer->rModel().vLines().size(), 3u) << "half a second after Ctrl+B";
    clock.m_dwTick += 600;
    m_app.vRunTimers();
    EXPECT_EQ(m_pViewer->rModel().vLines().size(), 4u) << "a second after Ctrl+B";
}

}  // namespace
}  // namespace N_NewsTest
