// Event dispatch of the GUI application: the order capture, topmost control
// under the pointer, focus key handler, timers; timers across period changes
// and the tick wrap; focus and hover notices; the queue's mouse-move mark;
// reading events from the screen's queue.
#include "support/GuiTestScreen.h"
#include "gui/Application.h"
#include "gui/Control.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace N_GUI;

namespace {

// Logging controls and timer functions append short words to one shared string, so a test can
// compare the exact order of focus, hover, mouse, key and timer calls. Events are either built by
// hand and given to bDispatchEvent, or posted to the host's queue and read back through vGetEvent.
// Tests move time by writing the host's tick. The log outlives a test, so the fixture empties it,
// and tests clear it again after set-up calls that log too.
std::string g_log;

// A control that logs what reaches it.
class C_LogControl : public C_Control {
public:
    // The logged number is the code's distance from 0xFFDC: a right click, 0xFFDF, gives mouse3
    // and a move, 0xFFE5, gives mouse9. The handlers capture nothing and reach the control through
    // the pointer registered with them.
    explicit C_LogControl(std::string sName, int x = 0, int y = 0, int w = 0, int h = 0) : m_sName(std::move(sName)) {
        vSetRect(x, y, w, h);
        for (int code : {0xFFDC, 0xFFDF, 0xFFE5})
            vSetEventHandler(code, this, [](void* p, T_GuiEvent* e) {
                g_log += static_cast<C_LogControl*>(p)->m_sName + ":mouse" + std::to_string(e->iCode - 0xFFDC) + ";";
            });
        vSetFocusHandler(this, [](void* p, T_GuiEvent* e) {
            g_log += static_cast<C_LogControl*>(p)->m_sName + (e->cState ? ":gained;" : ":lost;");
        });
        vSetEventHandler(GUI_CODE_HOVER, this, [](void* p, T_GuiEvent* e) {
            g_log += static_cast<C_LogControl*>(p)->m_sName + (e->cState ? ":entered;" : ":left;");
        });
    }
    // Mouse events arrive here as well when no control took them or a capture is set, so a move
    // can be logged as key65509, which is 0xFFE5.
    void vOnKey(T_GuiEvent* e) override { g_log += m_sName + ":key" + std::to_string(e->iCode) + ";"; }
    std::string m_sName;
};

void vTick(C_Control*, T_GuiEvent* e) { g_log += "timer" + std::to_string(e->iPeriod) + ";"; }
void vTick2(C_Control*, T_GuiEvent*) { g_log += "timer2;"; }

T_GuiEvent tPlainMouse(int code, int x, int y) {
    T_GuiEvent e;
    e.iKind = GUI_EVENT_MOUSE;
    e.iCode = code;
    e.iX = x;
    e.iY = y;
    return e;
}

// The kind stays at its initial value, a key. An untouched event therefore serves the tests as the
// idle one that lets the timers run.
T_GuiEvent tPlainKey(int code) {
    T_GuiEvent e;
    e.iCode = code;
    return e;
}

class ApplicationTest : public guitest::C_GuiScreenTest {
protected:
    void SetUp() override {
        C_GuiScreenTest::SetUp();
        g_log.clear();
        m_pHost->m_clock.m_dwTick = 1000;
    }
    std::atomic<uint32_t>& now() { return m_pHost->m_clock.m_dwTick; }
};

TEST_F(ApplicationTest, DispatchGoesToCaptureTopmostThenFocusThenTimers) {
    C_Application app;
    C_LogControl outer("outer", 0, 0, 100, 100), inner("inner", 10, 10, 20, 20), focus("focus", 300, 300, 10, 10);
    app.vAddControl(&outer);
    app.vAddControl(&inner);
    app.vAddControl(&focus);
    focus.vSetFocus(true);
    focus.vSetTimer(vTick, 50);
    g_log.clear();
    now() += 100;

    struct Case {
        const char* pszName;
        T_GuiEvent ev;
        bool bCapture;
        bool bResult;
        const char* pszLog;
    };
    const Case cases[] = {
        // Under both controls: only the one attached later, no focus handler, no timers.
        {"inner over outer", tPlainMouse(0xFFDF, 15, 15), false, true, "focus:lost;inner:gained;inner:mouse3;"},
        // One pixel past the right edge still hits.
        {"right edge inclusive", tPlainMouse(0xFFE5, 30, 30), false, true, "inner:entered;inner:mouse9;"},
        {"past x + width misses", tPlainMouse(0xFFE5, 101, 50), false, false, "inner:key65509;timer50;"},
        {"key to focus then timers", tPlainKey(65), false, false, "inner:key65;timer50;"},
        // With a capture control the event reaches it, then the focus handler, and timers run.
        {"capture far outside", tPlainMouse(0xFFDC, 900, 700), true, false,
         "inner:lost;outer:gained;outer:mouse0;outer:key65500;timer50;"},
    };
    // The cases run in order on one application and lean on each other: the right click of the
    // first moves the focus to inner, so later events log inner:key, and the move of the second
    // makes inner the hover control.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        g_log.clear();
        // A captured event needs no hit: the click at 900, 700 reaches outer, which ends at 100,
        // and still goes on to the key handler and the timers, with the result false.
        app.m_pCapture = c.bCapture ? &outer : nullptr;
        T_GuiEvent ev = c.ev;
        // 60 ms is past the 50 ms period, so the timer is due in each case, and whether it is
        // logged depends only on the event's route.
        now() += 60;
        EXPECT_EQ(app.bDispatchEvent(&ev), c.bResult);
        EXPECT_EQ(g_log, c.pszLog);
    }
}

TEST_F(ApplicationTest, WithoutFocusAKeyReachesNobody) {
    C_Application app;
    C_LogControl a("a", 0, 0, 10, 10);
    app.vAddControl(&a);
    T_GuiEvent ev = tPlainKey(13);
    EXPECT_FALSE(app.bDispatchEvent(&ev));
    EXPECT_EQ(g_log, "");
    ev = tPlainKey(27);
    EXPECT_FALSE(app.bDispatchEvent(&ev));
    EXPECT_EQ(g_log, "");
}

TEST(TimerWindow, ClosedWindowWithWrap) {
    struct Case {
        // The timer is due when now lies outside the span from last to due, both ends included.
        // Across the wrap, last 0xFFFFFF00 and due 0x100 span 0x200 ticks: 0x100 is exactly 0x200
        // on and still waits, 0x101 is 0x201 on and fires.
        uint32_t now, last, due;
        bool bDue;
    };
    const Case cases[] = {
        {1000, 1000, 1100, false}, {1100, 1000, 1100, false}, {1101, 1000, 1100, true},
        {999, 1000, 1100, true},  // the clock went behind the window
        // The window wraps: last near the top, due past zero.
        {0xFFFFFFF0u, 0xFFFFFF00u, 0x100, false}, {0x50, 0xFFFFFF00u, 0x100, false},
        {0x100, 0xFFFFFF00u, 0x100, false}, {0x101, 0xFFFFFF00u, 0x100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now);
        EXPECT_EQ(bTimerDue(c.now, c.last, c.due), c.bDue);
    }
}

TEST_F(ApplicationTest, TimerPeriodsStopsRestartsAndTheWrap) {
    C_Application app;
    C_LogControl a("a");
    app.vAddControl(&a);
    T_GuiEvent idle;

    // 1000 ms timer fired at t; 500 ms later its period becomes 100: due at once.
    a.vSetTimer(vTick, 1000);
    // Exactly 1000 ms would still lie inside the closed span, hence the extra one.
    now() += 1001;
    app.bDispatchEvent(&idle);
    EXPECT_EQ(g_log, "timer1000;");
    g_log.clear();
    now() += 500;
    app.bDispatchEvent(&idle);
    EXPECT_EQ(g_log, "");
    // The new period counts from the last firing, not from this call: fired at 2001, the timer is
    // due after 2101, and the clock reads 2501.
    a.vSetTimer(vTick, 100);
    app.bDispatchEvent(&idle);
    EXPECT_EQ(g_log, "timer100;");

    // Stopped by period 0, dropped at the next pass, and startable again.
    g_log.clear();
    a.vSetTimer(vTick, 0);
    now() += 500;
    app.bDispatchEvent(&idle);
    EXPECT_EQ(g_log, "");
    EXPECT_TRUE(app.m_lTimers.empty());
    a.vSetTimer(vTick, 100);
    now() += 101;
    app.bDispatchEvent(&idle);
    EXPECT_EQ(g_log, "timer100;");

    // Set within its period of the 32-bit wrap: fires once the count has wrapped past it.
    g_log.clear();
    a.vSetTimer(vTick, 0);
    app.vRunTimers();
    now() = 0xFFFFFFC0u;
    a.vSetTimer(vTick2, 0x80);
    // The due time is 0xFFFFFFC0 + 0x80, which wraps to 0x40, so 0x20 is too early and 0x41 is the
    // first tick that fires.
    now() = 0x20;
    app.bDispatchEvent(&idle);
    EXPECT_EQ(g_log, "");
    now() = 0x41;
    app.bDispatchEvent(&idle);
    EXPECT_EQ(g_log, "timer2;");
}

TEST_F(ApplicationTest, AMouseEventTakenByAControlSkipsTheTimers) {
    C_Application app;
    C_LogControl a("a", 0, 0, 50, 50);
    app.vAddControl(&a);
    a.vSetTimer(vTick, 10);
    now() += 20;
    T_GuiEvent ev = tPlainMouse(0xFFDC, 5, 5);
    EXPECT_TRUE(app.bDispatchEvent(&ev));
    // The timer is overdue, yet an event taken by a control ends the dispatch before the timers.
    // The firing is delayed and not lost: the next event that no control takes brings it.
    EXPECT_EQ(g_log.find("timer"), std::string::npos);
    ev = tPlainKey(0);
    app.bDispatchEvent(&ev);
    EXPECT_NE(g_log.find("timer10;"), std::string::npos);
}

TEST_F(ApplicationTest, FocusAndHoverNoticesInOrder) {
    C_Application app;
    C_LogControl a("a", 0, 0, 50, 50), b("b", 100, 0, 50, 50);
    app.vAddControl(&a);
    app.vAddControl(&b);

    a.vSetFocus(true);
    EXPECT_EQ(g_log, "a:gained;");
    g_log.clear();
    a.vSetFocus(true);  // again: lost, then gained
    EXPECT_EQ(g_log, "a:lost;a:gained;");
    g_log.clear();
    b.vSetFocus(true);
    EXPECT_EQ(g_log, "a:lost;b:gained;");
    g_log.clear();
    b.vSetFocus(false);
    a.vSetFocus(false);  // not the focus control: no notice
    EXPECT_EQ(g_log, "b:lost;");

    struct Move {
        int x, y;
        const char* pszLog;
    };
    const Move moves[] = {
        {10, 10, "a:entered;a:mouse9;"},
        {20, 20, "a:mouse9;"},                    // within one control: none
        {120, 10, "a:left;b:entered;b:mouse9;"},  // left first, then entered
        {500, 500, ""},                           // off all controls: none
        {130, 10, "b:mouse9;"},                   // b stayed the hover control
    };
    for (const Move& m : moves) {
        g_log.clear();
        T_GuiEvent ev = tPlainMouse(0xFFE5, m.x, m.y);
        app.bDispatchEvent(&ev);
        EXPECT_EQ(g_log, m.pszLog) << m.x;
    }
    // The hover control changes only when the pointer enters another control. Over empty ground b
    // keeps the place without a leaving notice, so coming back gives no entering notice either.
    EXPECT_EQ(app.m_pHover, &b);
}

TEST_F(ApplicationTest, ARightClickFocusesBeforeItsHandlerRuns) {
    C_Application app;
    C_LogControl a("a", 0, 0, 50, 50);
    app.vAddControl(&a);
    T_GuiEvent ev = tPlainMouse(0xFFDF, 1, 1);
    app.bDispatchEvent(&ev);
    EXPECT_EQ(g_log, "a:gained;a:mouse3;");
    EXPECT_EQ(app.m_pFocus, &a);
}

TEST_F(ApplicationTest, ADestroyedControlLeavesEveryPlaceAndItsTimersStop) {
    C_Application app;
    C_LogControl keep("keep", 200, 200, 10, 10);
    app.vAddControl(&keep);
    {
        C_LogControl a("a", 0, 0, 50, 50);
        app.vAddControl(&a);
        a.vSetTimer(vTick, 10);
        a.vSetFocus(true);
        app.m_pCapture = &a;
        T_GuiEvent ev = tPlainMouse(0xFFE5, 5, 5);
        app.bDispatchEvent(&ev);
        // Hover must really point to the control before it is destroyed, or the null check below
        // would pass without showing anything.
        ASSERT_EQ(app.m_pHover, &a);
    }
    EXPECT_EQ(app.m_vControls, std::vector<C_Control*>{&keep});
    EXPECT_EQ(app.m_pCapture, nullptr);
    EXPECT_EQ(app.m_pFocus, nullptr);
    EXPECT_EQ(app.m_pHover, nullptr);
    g_log.clear();
    // This is far past the 10 ms period, so a timer still listed would fire for a control that no
    // longer exists.
    now() += 100;
    T_GuiEvent idle;
    app.bDispatchEvent(&idle);
    EXPECT_EQ(g_log, "");
    EXPECT_TRUE(app.m_lTimers.empty());

    // A child is not in the list, yet may hold the focus.
    {
        C_LogControl parent("p", 0, 0, 50, 50), child("c", 5, 5, 10, 10);
        parent.vAddChild(&child);
        app.vAddControl(&parent);
        {
            C_LogControl grandchild("g", 6, 6, 2, 2);
            child.vAddChild(&grandchild);
            // The focus reaches the application through the chain of parents, though only the
            // outermost control was added to it.
            grandchild.vSetFocus(true);
            ASSERT_EQ(app.m_pFocus, &grandchild);
            child.vRemoveChild(&grandchild);
        }
        EXPECT_EQ(app.m_pFocus, nullptr);
    }
}

TEST_F(ApplicationTest, AFocusedControlMovedToAnotherApplicationTakesItsFocus) {
    C_Application first, second;
    C_LogControl a("a"), other("other");
    first.vAddControl(&a);
    second.vAddControl(&other);
    other.vSetFocus(true);
    a.vSetFocus(true);
    g_log.clear();
    // Removing the control clears the first application's focus without a notice, but the control
    // still counts as focused. Adding it elsewhere makes it take the focus there, and only then do
    // the notices come.
    first.vRemoveControl(&a);
    EXPECT_EQ(g_log, "");
    EXPECT_EQ(first.m_pFocus, nullptr);  // the remove cleared it
    EXPECT_EQ(second.m_pFocus, &other);  // untouched by the detach alone
    second.vAddControl(&a);
    EXPECT_EQ(g_log, "other:lost;a:gained;");
    EXPECT_EQ(second.m_pFocus, &a);
}

TEST_F(ApplicationTest, DestroyingTheApplicationDetachesItsControls) {
    C_LogControl a("a"), child("c");
    // The child is attached before its parent joins the application and gets its application
    // pointer along with it. Both outlive the application here, so its end has to clear both
    // pointers.
    a.vAddChild(&child);
    {
        C_Application app;
        app.vAddControl(&a);
        a.vSetTimer(vTick, 10);
        EXPECT_EQ(child.m_pApplication, &app);
    }
    EXPECT_EQ(a.m_pApplication, nullptr);
    EXPECT_EQ(child.m_pApplication, nullptr);
    EXPECT_EQ(a.m_mTimers.size(), 1u);  // kept for the next application
}

TEST_F(ApplicationTest, GetEventReadsTheQueue) {
    struct Case {
        int code, flags, x, y;
        T_GuiEvent expected;
    };
    T_GuiEvent mouse;
    mouse.iKind = GUI_EVENT_MOUSE;
    mouse.iCode = 0xFFDC;
    mouse.iX = -5;  // sign-extended from 16 bits
    mouse.iY = 700;
    mouse.cButtons = 1 | 8;
    T_GuiEvent chr;
    chr.iKind = GUI_EVENT_CHAR;
    chr.iCode = 0xFF70;
    // For a character the posted flags carry the number of bytes, and x carries the bytes
    // themselves, packed into 16 bits.
    chr.cLength = 2;
    chr.acText[0] = '\xA4';
    chr.acText[1] = '\xA4';
    T_GuiEvent one = chr;
    one.cLength = 1;
    one.acText[0] = 'x';
    one.acText[1] = 0;
    const Case cases[] = {
        {0xFFDC, 9, -5, 700, mouse},
        {0xFF70, 2, static_cast<int16_t>(0xA4A4), 0, chr},
        {0xFF70, 1, 'x', 0, one},
        {136, 0, 0, 0, tPlainKey(136)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        m_pHost->vPost(c.code, c.flags, c.x, c.y);
        // Clearing after the post leaves only what the read itself logs: it flushes and sleeps
        // even with an event waiting.
        m_pHost->m_log.clear();
        T_GuiEvent ev = vGetEvent();
        EXPECT_EQ(m_pHost->m_log, "flush;sleep10;");
        EXPECT_EQ(ev.iKind, c.expected.iKind);
        EXPECT_EQ(ev.iCode, c.expected.iCode);
        EXPECT_EQ(ev.bHandled, 0);
        if (ev.iKind == GUI_EVENT_MOUSE) {
            EXPECT_EQ(ev.iX, c.expected.iX);
            EXPECT_EQ(ev.iY, c.expected.iY);
            EXPECT_EQ(ev.cButtons, c.expected.cButtons);
        }
        if (ev.iKind == GUI_EVENT_CHAR) {
            EXPECT_EQ(ev.cLength, c.expected.cLength);
            EXPECT_EQ(std::string(ev.acText), std::string(c.expected.acText));
        }
    }
    // Empty queue: no input.
    T_GuiEvent ev = vGetEvent();
    EXPECT_EQ(ev.iCode, 0);
    EXPECT_EQ(ev.iKind, GUI_EVENT_KEY);
}

// An event given back is read again as it was read, ahead of what waits
// (a double-byte character keeps its two bytes in order); a mouse event is
// not given back.
TEST_F(ApplicationTest, AKeyOrCharacterGivenBackIsReadAgainFirst) {
    struct Case {
        int code, flags, x;
        bool bGivenBack;
    };
    const Case cases[] = {
        {0xFF70, 2, static_cast<int16_t>(0xA5A4), true},
        {0xFF70, 1, 'x', true},
        {136, 0, 0, true},
        {0xFFDC, 1, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        m_pHost->vPost(c.code, c.flags, c.x, 0);
        // The 65 waiting behind shows the order: an event given back must come out before it,
        // while after a mouse event, which is not taken back, 65 comes at once.
        m_pHost->vPost(65);
        const T_GuiEvent first = vGetEvent();
        C_Application::vUnreadEvent(first);
        const T_GuiEvent again = vGetEvent();
        if (c.bGivenBack) {
            EXPECT_EQ(again.iKind, first.iKind);
            EXPECT_EQ(again.iCode, first.iCode);
            EXPECT_EQ(again.cLength, first.cLength);
            EXPECT_EQ(std::string(again.acText), std::string(first.acText));
            EXPECT_EQ(vGetEvent().iCode, 65);
        } else {
            EXPECT_EQ(again.iCode, 65);
        }
        EXPECT_EQ(vGetEvent().iCode, 0);
    }
}

TEST_F(ApplicationTest, ClosingReturnsAtOnceWithoutPresentingOrSleeping) {
    m_pHost->vPost(65);
    m_pHost->m_bExit = true;
    m_pHost->m_log.clear();
    const uint32_t t0 = now();
    T_GuiEvent ev = vGetEvent();
    // The closing code is returned before any other work: the log stays empty, and the 65 posted
    // earlier still waits in the queue.
    EXPECT_EQ(ev.iCode, 0xFC19);
    EXPECT_EQ(ev.iKind, GUI_EVENT_KEY);
    EXPECT_EQ(m_pHost->m_log, "");
    EXPECT_EQ(now(), t0);
    T_InputEvent raw;
    EXPECT_EQ(iReadInputEvent(raw), 65) << "the queue was not read";
}

TEST_F(ApplicationTest, MouseMovesAreReportedOnlyWhileAnApplicationExists) {
    T_InputQueue* q = pInputQueue(0);
    // Posts a move and takes it out again if the queue let it in, so a refused move and a
    // delivered one both leave the queue empty for the next call.
    auto bMoveArrives = [&] {
        m_pHost->vPost(0xFFE5, 0, 3, 4);
        T_InputEvent ev;
        return q->bPop(ev) && ev.wCode == 0xFFE5;
    };
    EXPECT_FALSE(bMoveArrives());
    {
        C_Application outer;
        EXPECT_EQ(outer.m_cSavedQueueMark, 0);
        EXPECT_TRUE(bMoveArrives());
        {
            C_Application inner;
            // An application saves the mark it finds and puts it back at its end: the outer one
            // found 0, the inner one 1. Nested applications therefore have to end in reverse
            // order.
            EXPECT_EQ(inner.m_cSavedQueueMark, 1);
        }
        EXPECT_TRUE(bMoveArrives()) << "the inner run restored the outer mark";
    }
    EXPECT_FALSE(bMoveArrives());
}

TEST(ApplicationWithoutScreen, NothingIsMarkedAndNoInputArrives) {
    guitest::C_ScriptedHost host;
    // With queues for zero screens the application has nothing to mark, and vGetEvent still
    // returns, with code 0 as for an empty queue.
    vCreateInputQueues(0);
    C_Application app;
    EXPECT_EQ(app.m_cSavedQueueMark, 0);
    T_GuiEvent ev = vGetEvent();
    EXPECT_EQ(ev.iCode, 0);
}

}  // namespace
