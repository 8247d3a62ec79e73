#include "FakeShell.h"
#include "platform/Clock.h"

namespace {

using namespace N_ShellMsg;

class MainWindow : public C_CycleFixture {
protected:
    void SetUp() override {
        C_CycleFixture::SetUp();
        g_tStartup.iScreenCount = 2;
        g_tStartup.vThreadIds = {101, 102};
        g_tStartup.bHaveThreadArrays = true;
        m_fake.m_iScreens = 2;
    }
    int64_t lPos(int x, int y) { return static_cast<int64_t>((static_cast<uint32_t>(y & 0xFFFF) << 16) | static_cast<uint32_t>(x & 0xFFFF)); }
};

struct T_Msg {
    int iScreen;
    uint32_t uMsg;
    uint64_t wParam;
    int64_t lParam;
};

TEST_F(MainWindow, MessagesBecomeCodesOnTheScreensQueue) {
    struct Case {
        const char* pszName;
        std::vector<T_Msg> vMsgs;
        std::vector<std::string> vPosted;
        std::vector<std::string> vLog;
        bool bLastHandled;
    };
    const int64_t lAt = lPos(30, 40);
    const int64_t lNeg = lPos(-5, 7);
    const Case cases[] = {
        {"lower-case letter: text and upper-case key", {{0, WM_CHAR, 'a', 0}}, {"text 0 97", "key 0 65"}, {}, false},
        {"digit: text and key", {{1, WM_CHAR, '7', 0}}, {"text 1 55", "key 1 55"}, {}, false},
        {"punctuation: text only", {{0, WM_CHAR, '.', 0}}, {"text 0 46"}, {}, false},
        {"letter key without modifier: nothing", {{0, WM_KEYDOWN, 'A', 0}}, {}, {}, false},
        {"Ctrl+letter: the key with modifier 2", {{0, WM_KEYDOWN, VK_CONTROL, 0}, {0, WM_KEYDOWN, 'A', 0}}, {"key 0 65 +2"}, {}, false},
        {"Shift alone: nothing", {{0, WM_KEYDOWN, VK_SHIFT, 0}}, {}, {}, false},
        {"numeric pad without modifier: nothing", {{0, WM_KEYDOWN, 97, 0}}, {}, {}, false},
        {"cursor key", {{0, WM_KEYDOWN, 38, 0}}, {"key 0 38"}, {}, false},
        {"F5 handled", {{0, WM_KEYDOWN, 116, 0}}, {"key 0 116"}, {}, true},
        {"F5 up handled, not posted", {{0, WM_KEYUP, 116, 0}}, {}, {}, true},
        {"Print Screen on key up", {{0, WM_KEYDOWN, VK_SNAPSHOT, 0}, {0, WM_KEYUP, VK_SNAPSHOT, 0}}, {"key 0 44"}, {}, false},
        {"Shift+F12 minimises", {{1, WM_KEYDOWN, VK_SHIFT, 0}, {1, WM_KEYDOWN, VK_F12, 0}}, {}, {"Minimise1"}, true},
        {"Alt+Z on the last screen focuses screen 0", {{1, WM_SYSKEYDOWN, 'Z', 0}}, {"key 1 90 +4"}, {"Focus0"}, false},
        {"Alt+Z on screen 0 focuses screen 1", {{0, WM_SYSKEYDOWN, 'Z', 0}}, {"key 0 90 +4"}, {"Focus1"}, false},
        {"double-byte IME character skips the next two", {{0, WM_IME_CHAR, 0xA4A4, 0}, {0, WM_CHAR, 0xA4, 0}, {0, WM_CHAR, 0xA4, 0}, {0, WM_CHAR, 'b', 0}},
         {"char 0 42148", "text 0 98", "key 0 66"}, {}, false},
        {"single-byte IME character skips one", {{0, WM_IME_CHAR, 'x', 0}, {0, WM_CHAR, 'x', 0}, {0, WM_CHAR, 'y', 0}},
         {"char 0 120", "text 0 121", "key 0 89"}, {}, false},
        {"mouse move", {{0, WM_MOUSEMOVE, 1, lAt}}, {"key 0 65509 +1@30,40"}, {}, false},
        {"left button", {{1, WM_LBUTTONDOWN, 1, lAt}}, {"key 1 65500 +1@30,40"}, {}, false},
        {"middle double click", {{0, WM_MBUTTONDBLCLK, 16, lNeg}}, {"key 0 65508 +16@-5,7"}, {}, false},
        {"wheel goes to the screen of the last button",
         {{1, WM_LBUTTONDOWN, 1, lAt}, {0, WM_MOUSEWHEEL, static_cast<uint64_t>(120) << 16, 0}, {0, WM_MOUSEWHEEL, static_cast<uint64_t>(0xFF88) << 16, 0}},
         {"key 1 65500 +1@30,40", "key 1 65498@30,40", "key 1 65499@30,40"}, {}, false},
        {"maximised: full screen saved, redraw on screen 0", {{1, WM_SIZE, SIZE_MAXIMIZED, 0}}, {"key 0 65385"}, {"FontSizes0"}, false},
        {"system close swallowed", {{0, WM_SYSCOMMAND, SC_CLOSE, 0}}, {}, {}, true},
        {"system maximise posts redraw", {{1, WM_SYSCOMMAND, SC_MAXIMIZE, 0}}, {"key 1 65385"}, {}, false},
        {"window-manager command posts nothing", {{0, WM_SYSCOMMAND, 0xF020, 0}}, {}, {}, false},
        {"Alt+Enter on screen 0 switches activation", {{0, WM_SYSKEYDOWN, VK_RETURN, 0}}, {"key 0 65385"}, {"Activate", "FontSizes0", "MessageAreas"}, true},
        {"Alt+Enter on another whole screen is ignored", {{1, WM_SYSKEYDOWN, VK_RETURN, 0}}, {}, {}, true},
        {"display change places the windows on screen 0 only", {{1, WM_DISPLAYCHANGE, 0, 0}, {0, WM_DISPLAYCHANGE, 0, 0}}, {}, {"PlaceWindows"}, false},
        {"1524 on screen 1 does nothing", {{1, kMsgCloseApplication, 0, 0}}, {}, {}, true},
    };
    for (const Case& c : cases) {
        vResetScreenWindowState();
        m_fake.m_vPosted.clear();
        m_fake.m_vLog.clear();
        bool bHandled = false;
        for (const T_Msg& m : c.vMsgs) bHandled = bScreenWindowMessage(m.iScreen, m.uMsg, m.wParam, m.lParam);
        EXPECT_EQ(m_fake.m_vPosted, c.vPosted) << c.pszName;
        EXPECT_EQ(m_fake.m_vLog, c.vLog) << c.pszName;
        EXPECT_EQ(bHandled, c.bLastHandled) << c.pszName;
        EXPECT_TRUE(rMessageLoop().bRunPending()) << c.pszName << ": no quit";
    }
}

TEST_F(MainWindow, CloseMessageOnScreenZeroEndsTheLoop) {
    rMessageLoop().vPost(T_LoopMessage{1, kMsgCloseApplication, 0, 0});
    EXPECT_TRUE(rMessageLoop().bRunPending());
    rMessageLoop().vPost(T_LoopMessage{0, kMsgCloseApplication, 0, 0});
    EXPECT_TRUE(rMessageLoop().bRunPending()) << "the quit is posted behind it";
    EXPECT_FALSE(rMessageLoop().bRunPending());
}

TEST_F(MainWindow, FullScreenFlagFollowsAltEnterAndMaximise) {
    bScreenWindowMessage(0, WM_SYSKEYDOWN, VK_RETURN, 0);
    bScreenWindowMessage(0, WM_SYSKEYDOWN, VK_RETURN, 0);
    bScreenWindowMessage(0, WM_SIZE, SIZE_MAXIMIZED, 0);
    EXPECT_EQ(m_fake.m_vSavedFullScreen, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(rScreenWindowState().bFullScreen);
}

TEST_F(MainWindow, PartScreenZoomRunsWithEveryScreenThreadHeld) {
    m_fake.m_mPartZoom = {{1, 0}};
    EXPECT_TRUE(bScreenWindowMessage(1, WM_SYSKEYDOWN, VK_RETURN, 0));
    EXPECT_EQ(m_fake.m_vLog, (std::vector<std::string>{"Lock0", "Lock1", "ToggleZoom1", "Unlock0", "Unlock1", "FontSizes1", "MessageAreas"}));
    m_fake.m_vLog.clear();
    m_fake.m_mPartZoom = {{1, 2}};
    EXPECT_TRUE(bScreenWindowMessage(1, WM_SYSKEYDOWN, VK_RETURN, 0));
    EXPECT_EQ(m_fake.m_vLog, (std::vector<std::string>{"FontSizes1", "MessageAreas"}));
}

TEST_F(MainWindow, SuspendNeedsTheScreensThread) {
    struct Case {
        int i;
        bool bArrays;
        bool bLocked;
    };
    const Case cases[] = {{0, true, true}, {1, true, true}, {2, true, false}, {-1, true, false}, {0, false, false}};
    for (const Case& c : cases) {
        m_fake.m_vLog.clear();
        g_tStartup.bHaveThreadArrays = c.bArrays;
        vSuspendScreenThread(c.i);
        vResumeScreenThread(c.i);
        EXPECT_EQ(m_fake.m_vLog.size(), c.bLocked ? 2u : 0u) << c.i;
    }
}

TEST_F(MainWindow, FocusMarksTheFrameOnlyWithSeveralScreensAndTheSwitch) {
    bScreenWindowMessage(1, WM_SETFOCUS, 0, 0);
    EXPECT_TRUE(m_fake.m_vLog.empty());
    EXPECT_EQ(rScreenWindowState().iFocusScreen, 1);
    m_fake.m_bFrameSwitch = true;
    bScreenWindowMessage(0, WM_SETFOCUS, 0, 0);
    EXPECT_EQ(m_fake.m_vLog, (std::vector<std::string>{"FocusFrame0"}));
}

TEST_F(MainWindow, TrayTimerSetsTheIconOnlyWhenItDiffers) {
    C_TrayIcon tray;
    g_pTrayIcon = &tray;
    EXPECT_EQ(tray.sTip(), "*** 開始了 ***");
    for (int i = 0; i < 3; ++i) iMainWindowProc(WM_TIMER, kTrayTimerId, 0);
    EXPECT_EQ(tray.iIcon(), kTrayIconResource);
    EXPECT_EQ(tray.iIconChanges(), 1);
    iMainWindowProc(WM_TIMER, 1, 0);
    EXPECT_EQ(tray.iIconChanges(), 1);
    tray.vSetTip("雲梭星 執行中");
    tray.vSetTip("雲梭星 執行中");
    EXPECT_EQ(vTracesWith("[Tray] ").size(), 2u) << "the first tip and one change";
    iMainWindowProc(WM_TRAY_CALLBACK, 0, 0x0203);
    iMainWindowProc(WM_TRAY_CALLBACK, 0, 0x0201);
    EXPECT_EQ(m_fake.m_vLog, (std::vector<std::string>{"ShowAll"}));
    g_pTrayIcon = nullptr;
}

TEST_F(MainWindow, TrayTimerRunsFromTheLoopEveryTwoSeconds) {
    N_Platform::C_ManualClock clock;
    N_Platform::vSetClock(&clock);
    C_TrayIcon tray;
    g_pTrayIcon = &tray;
    rMessageLoop().vSetTimer(kTrayTimerId, kTrayTimerPeriod);
    clock.m_dwTick = 1999;
    rMessageLoop().bRunPending();
    EXPECT_EQ(tray.iIcon(), 0);
    clock.m_dwTick = 2000;
    rMessageLoop().bRunPending();
    EXPECT_EQ(tray.iIcon(), kTrayIconResource);
    g_pTrayIcon = nullptr;
    rMessageLoop().vReset();
    N_Platform::vSetClock(nullptr);
}

// The main thread sleeps in the screen layer's wait until its next timer is
// due (at most a second), and a message posted meanwhile ends
// that sleep.
TEST_F(MainWindow, LoopSleepsUntilItsNextTimerAndAPostEndsTheSleep) {
    N_Platform::C_ManualClock clock;
    N_Platform::vSetClock(&clock);
    clock.m_dwTick = 1000;
    constexpr uint32_t kTimer = 99;  // no handler: only its deadline counts
    rMessageLoop().vSetTimer(kTimer, 2000);
    clock.m_dwTick = 1500;
    std::vector<uint32_t> vWaits;
    std::vector<int> vWakes;
    m_fake.m_fnWaitWindowEvents = [&](uint32_t dwWaitMs) {
        vWaits.push_back(dwWaitMs);
        vWakes.push_back(m_fake.m_iWindowWakes.load());
        if (vWaits.size() == 1) clock.m_dwTick = 2999;
        else if (vWaits.size() == 2) rMessageLoop().vPost(T_LoopMessage{kMainWindow, 0x7FFF, 0, 0});
        else if (vWaits.size() == 3) clock.m_dwTick = 3000;
        else rMessageLoop().vPostQuit();
    };
    rMessageLoop().vRun();
    // The timer's start woke the window layer once; the post wakes it again.
    // Beyond the next timer the loop sleeps at most a second.
    EXPECT_EQ(vWaits, (std::vector<uint32_t>{1000, 1, 1, 1000}));
    EXPECT_EQ(vWakes, (std::vector<int>{1, 1, 2, 2}));
    EXPECT_EQ(m_fake.m_iWindowWakes.load(), 3);
    m_fake.m_fnWaitWindowEvents = nullptr;
    rMessageLoop().vReset();
    N_Platform::vSetClock(nullptr);
}

TEST(MouseMessageCode, ButtonsOnly) {
    struct Case {
        uint32_t uMsg;
        uint16_t wCode;
    };
    const Case cases[] = {{0x0201, 65500}, {0x0205, 65504}, {0x0209, 65508}, {0x0200, 0}, {0x020A, 0}, {0x0100, 0}};
    for (const Case& c : cases) EXPECT_EQ(iMouseMessageCode(c.uMsg), c.wCode) << c.uMsg;
}

}  // namespace
