// Controls on a headless screen: painting inside their own rectangle, the
// saved background under overlapping controls, child delivery, callbacks
// and the clipboard.
#include "support/GuiTestScreen.h"
#include "gui/Application.h"
#include "gui/Clipboard.h"
#include "gui/Control.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace N_GUI;

namespace {

// Fills its whole paint area (and beyond) with one colour.
class C_Filler : public C_Control {
public:
    C_Filler(int x, int y, int w, int h, int iColor, int iKind = PAINT_OWN_RECT) : m_iColor(iColor), m_iKind(iKind) {
        vSetRect(x, y, w, h);
    }
    void vDraw() override {
        vBeginPaint(m_iKind);
        vSetFillStyle(1, static_cast<uint32_t>(m_iColor), 0, 0);
        vDrawBar(-50, -50, 2000, 2000);
        vEndPaint();
    }
    int m_iColor, m_iKind;
};

class ControlTest : public guitest::C_GuiScreenTest {};

TEST_F(ControlTest, PaintingStaysInsideTheControl) {
    C_Filler c(100, 50, 20, 10, 12);
    c.vDraw();
    EXPECT_EQ(iCount(100, 50, 119, 59, 12), 20 * 10) << "right edge x + w - 1";
    EXPECT_EQ(iCount(0, 0, 1023, 767, 12), 20 * 10);
    T_ViewSettings v;
    vGetViewSettings(&v);
    EXPECT_EQ(v.right, m_pScreen->m_nWidth - 1) << "the viewport was restored";

    // After vBeginPaint, (0, 0) is the control's top-left pixel.
    C_Control d;
    d.vSetRect(300, 200, 10, 10);
    d.vBeginPaint(PAINT_OWN_RECT);
    vSetFillStyle(1, 9, 0, 0);
    vDrawBar(0, 0, 0, 0);
    d.vEndPaint();
    EXPECT_EQ(dwAt(300, 200), dwPal(9));
}

TEST_F(ControlTest, AZeroSizedControlPaintsNothing) {
    const auto before = vSurface();
    for (auto [w, h] : {std::pair{0, 10}, std::pair{10, 0}, std::pair{0, 0}}) {
        C_Filler c(0, 0, w, h, 12);
        c.vDraw();
        C_Filler d(40, 40, w, h, 12);
        d.vDraw();
    }
    EXPECT_TRUE(vSurface() == before);
}

TEST_F(ControlTest, AChildPaintedInsideItsParentsPaintIsClippedToIt) {
    C_Control parent;
    parent.vSetRect(100, 100, 50, 50);
    C_Filler child(130, 130, 100, 100, 11, PAINT_CLIP_TO_VIEW);
    C_Filler apart(400, 400, 10, 10, 13, PAINT_CLIP_TO_VIEW);
    parent.vBeginPaint(PAINT_OWN_RECT);
    child.vDraw();
    apart.vDraw();  // wholly outside the parent: nothing
    parent.vEndPaint();
    EXPECT_EQ(iCount(0, 0, 1023, 767, 11), 20 * 20);
    EXPECT_EQ(iCount(130, 130, 149, 149, 11), 20 * 20);
    EXPECT_EQ(iCount(0, 0, 1023, 767, 13), 0);

    // Kind 2 covers the control and the viewport around it.
    vClear(0);
    parent.vBeginPaint(PAINT_OWN_RECT);
    C_Filler bound(140, 140, 30, 30, 10, PAINT_BOUND_WITH_VIEW);
    bound.vDraw();
    parent.vEndPaint();
    EXPECT_EQ(iCount(0, 0, 1023, 767, 10), 70 * 70);
}

TEST_F(ControlTest, BackgroundsOfOverlappingControlsComeBackByteForByte) {
    // A patterned screen, so that a misplaced restore shows.
    for (int y = 0; y < 768; y += 8)
        for (int x = 0; x < 1024; x += 8) {
            vSetFillStyle(1, static_cast<uint32_t>((x / 8 + y / 8) % 16), 0, 0);
            vDrawBar(x, y, x + 7, y + 7);
        }
    const auto before = vSurface();
    C_Filler a(100, 100, 200, 150, 12), b(250, 200, 300, 100, 14);
    a.vSaveBackground();
    a.vDraw();
    const auto withA = vSurface();
    b.vSaveBackground();
    b.vDraw();
    EXPECT_FALSE(vSurface() == withA);
    b.vRestoreBackground();
    EXPECT_TRUE(vSurface() == withA);
    a.vRestoreBackground();
    EXPECT_TRUE(vSurface() == before);
    EXPECT_EQ(a.m_pSavedImage, nullptr);
    a.vRestoreBackground();  // nothing saved: nothing happens
    EXPECT_TRUE(vSurface() == before);

    // A copy never takes the saved image.
    a.vSaveBackground();
    C_Control copy;
    copy = a;
    EXPECT_EQ(copy.m_pSavedImage, nullptr);
    EXPECT_EQ(copy.m_iWidth, 200);
}

TEST_F(ControlTest, TheDeepestChildUnderThePointerHandlesAMouseEvent) {
    std::string log;
    C_Application app;
    C_Control parent, child, other;
    parent.vSetRect(0, 0, 100, 100);
    child.vSetRect(10, 10, 20, 20);
    other.vSetRect(60, 60, 20, 20);
    parent.vAddChild(&child);
    parent.vAddChild(&other);
    app.vAddControl(&parent);
    auto hook = [](void* p, T_GuiEvent*) { *static_cast<std::string*>(p) += "pre;"; };
    parent.vSetPreHook(&log, hook);
    parent.vSetPostHook(&log, [](void* p, T_GuiEvent*) { *static_cast<std::string*>(p) += "parent-post;"; });
    child.vSetEventHandler(0xFFDC, &log, [](void* p, T_GuiEvent*) { *static_cast<std::string*>(p) += "child;"; });
    parent.vSetEventHandler(0xFFDC, &log, [](void* p, T_GuiEvent*) { *static_cast<std::string*>(p) += "parent;"; });

    T_GuiEvent ev;
    ev.iKind = GUI_EVENT_MOUSE;
    ev.iCode = 0xFFDC;
    ev.iX = 15;
    ev.iY = 15;
    EXPECT_TRUE(app.bDispatchEvent(&ev));
    EXPECT_EQ(log, "pre;child;");
    EXPECT_EQ(ev.bHandled, 1);
    EXPECT_EQ(app.m_pFocus, &child);

    log.clear();
    ev.bHandled = 0;
    ev.iX = 50;
    ev.iY = 50;
    EXPECT_TRUE(app.bDispatchEvent(&ev));
    EXPECT_EQ(log, "pre;parent;parent-post;");

    // Only mouse events are delivered.
    T_GuiEvent key;
    key.iCode = 0xFFDC;
    EXPECT_FALSE(parent.bDeliverMouseEvent(&key));
}

// A parent reaches its children when it moves between applications and when
// it is destroyed: a child that went first must not be among them.
TEST_F(ControlTest, AChildDestroyedFirstLeavesItsParentAndAParentDestroyedFirstLetsGo) {
    C_Application app, other;
    auto parent = std::make_unique<C_Control>();
    {
        C_Control gone;
        parent->vAddChild(&gone);
        app.vAddControl(parent.get());
        EXPECT_EQ(gone.m_pApplication, &app);
    }
    EXPECT_TRUE(parent->m_vChildren.empty());
    app.vRemoveControl(parent.get());
    other.vAddControl(parent.get());
    C_Control stays;
    parent->vAddChild(&stays);
    EXPECT_EQ(stays.m_pParent, parent.get());
    EXPECT_EQ(stays.m_pApplication, &other);
    parent.reset();
    EXPECT_EQ(stays.m_pParent, nullptr);
    EXPECT_EQ(stays.m_pApplication, nullptr) << "the parent took its application from the child as it left";
}

TEST_F(ControlTest, AChildHasOneParentAndACopyTakesNeitherParentNorChildren) {
    C_Control first, second, child;
    first.vAddChild(&child);
    second.vAddChild(&child);
    EXPECT_TRUE(first.m_vChildren.empty());
    EXPECT_EQ(second.m_vChildren, std::vector<C_Control*>{&child});
    EXPECT_EQ(child.m_pParent, &second);
    second.vAddChild(&second);
    EXPECT_EQ(second.m_pParent, nullptr) << "a control is not its own child";

    C_Control copy(second), copyOfChild(child);
    EXPECT_TRUE(copy.m_vChildren.empty());
    EXPECT_EQ(copyOfChild.m_pParent, nullptr);
    first = second;
    EXPECT_TRUE(first.m_vChildren.empty()) << "an assignment keeps the control's own place";
    EXPECT_EQ(second.m_vChildren, std::vector<C_Control*>{&child});
}

TEST_F(ControlTest, AControlWhoseFocusHandlerHandsTheFocusOnIsLeftWithoutIt) {
    C_Application app;
    C_Control strip, grid;
    app.vAddControl(&strip);
    app.vAddControl(&grid);
    strip.vSetFocusHandler(&grid, [](void* p, T_GuiEvent* e) {
        if (e->cState) static_cast<C_Control*>(p)->vSetFocus(true);
    });
    strip.vSetFocus(true);
    EXPECT_EQ(app.m_pFocus, &grid);
    EXPECT_EQ(grid.m_bFocus, 1);
    EXPECT_EQ(strip.m_bFocus, 0);
    // Without a hand-over the control keeps what it gained.
    C_Control plain;
    app.vAddControl(&plain);
    plain.vSetFocus(true);
    EXPECT_EQ(app.m_pFocus, &plain);
    EXPECT_EQ(plain.m_bFocus, 1);
    EXPECT_EQ(grid.m_bFocus, 0);
}

TEST_F(ControlTest, RegistrationsKeysAndNotifications) {
    std::vector<int> got;
    C_Control c;
    auto rec = [](void* p, T_GuiEvent* e) { static_cast<std::vector<int>*>(p)->push_back(e->iCode); };
    c.vSetMouseHandler(&got, rec);
    T_GuiEvent e;
    for (int code : {0xFFDA, 0xFFDB, 0xFFDC}) {
        e.iCode = code;
        EXPECT_EQ(c.bFireEvent(&e), code != 0xFFDC);
    }
    EXPECT_EQ(got, (std::vector<int>{0xFFDA, 0xFFDB}));
    c.vSetMouseHandler(nullptr, nullptr);
    e.iCode = 0xFFDA;
    EXPECT_FALSE(c.bFireEvent(&e));

    std::pair<int, int> values{-1, -1};
    c.vSetNotifyHandler(0, &values, [](void* p, T_GuiEvent* r) {
        *static_cast<std::pair<int, int>*>(p) = {r->iX, r->iY};
    });
    T_GuiEvent n;
    n.iX = 3;
    n.iY = 7;
    c.vNotify(0, &n);
    EXPECT_EQ(values, (std::pair<int, int>{3, 7}));
    c.vNotify(1, &n);  // nobody listens: nothing happens

    struct C_Keys : C_Control {
        void vOnKey(T_GuiEvent* e) override { codes.push_back(e->iCode); }
        std::vector<int> codes;
    } k;
    k.vSendKey(13);
    k.vSendKey(0xFF70);  // a character is not a key
    k.vSendKey(27);
    EXPECT_EQ(k.codes, (std::vector<int>{13, 27}));
}

TEST_F(ControlTest, TimersFollowTheControlBetweenApplications) {
    int fired = 0;
    static int* s_pFired;
    s_pFired = &fired;
    C_Control c;
    c.vSetTimer([](C_Control*, T_GuiEvent*) { ++*s_pFired; }, 100);
    C_Application first;
    first.vAddControl(&c);
    ASSERT_EQ(first.m_lTimers.size(), 1u);
    C_Application second;
    second.vAddControl(&c);
    EXPECT_EQ(first.m_lTimers.front().iPeriod, 0) << "stopped in the old application";
    m_pHost->m_clock.m_dwTick += 200;
    first.vRunTimers();
    EXPECT_EQ(fired, 0);
    second.vRunTimers();
    EXPECT_EQ(fired, 1);
}

TEST(Clipboard, CopiesAndPastesBig5TextUpToItsEnd) {
    C_Control c;
    std::string out = "old";
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"台股 2330", "台股 2330"},
        {"", ""},  // an empty text is still clipboard text
        {std::string("ab\0cd", 5), "ab"},
        {"許功蓋", "許功蓋"},  // trail bytes 0x5C stay
    };
    for (const Case& k : cases) {
        EXPECT_TRUE(c.bCopyToClipboard(k.in));
        EXPECT_TRUE(c.bPasteFromClipboard(out));
        EXPECT_EQ(out, k.out);
    }

    struct C_Refusing : I_Clipboard {
        bool bSetText(const std::string&) override { return false; }
        bool bGetText(std::string&) override { return false; }
    } refusing;
    vSetClipboard(&refusing);
    out = "kept";
    EXPECT_FALSE(c.bCopyToClipboard("x"));
    EXPECT_FALSE(c.bPasteFromClipboard(out));
    EXPECT_EQ(out, "kept");
    vSetClipboard(nullptr);
}

}  // namespace
