#include "display/KeyFilter.h"

#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "support/FakeInput.h"
#include "FontFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

class KeyFilterTest : public ::testing::Test {
protected:
    void SetUp() override { vCreateInputQueues(1); }
    void TearDown() override { vCreateInputQueues(0); }
    static void vKey(int vk, int mods = 0) { vPostInputEvent(vk, mods, 0, 0, 0); }
    static void vMouse(int code) { vPostInputEvent(code, 0, 0, 1, 2); }
    fontfix::C_TempRoot m_root;
    C_FakeInputHost m_host;
    C_FakeKeyFilterHooks m_hooks;
};

TEST_F(KeyFilterTest, TypedLetterPollsAsNothingThenItsKey) {
    vPostCharEvent(0, 'a');
    EXPECT_EQ(iPollKey(), 0);
    EXPECT_EQ(iPollKey(), 65);
    EXPECT_EQ(iPollKey(), 0);
    EXPECT_EQ(m_host.m_log, "flush;sleep10;flush;sleep10;flush;sleep10;");
    EXPECT_EQ(m_hooks.m_log, "news;background;news;background;news;background;");
}

TEST_F(KeyFilterTest, ExitRequestClosesAtOnce) {
    vKey(13);
    m_hooks.m_bExit = true;
    EXPECT_EQ(iPollKey(), KEY_CLOSING);
    EXPECT_EQ(iWaitKey(), KEY_CLOSING);
    EXPECT_EQ(m_host.m_log, "");
    EXPECT_EQ(m_hooks.m_log, "");
    m_hooks.m_bExit = false;
    EXPECT_EQ(iPollKey(), 13) << "the key stays queued";
}

TEST_F(KeyFilterTest, PendingRestartClosesEveryPoll) {
    m_hooks.m_bRestart = true;
    EXPECT_EQ(iPollKey(), KEY_CLOSING);
    vKey(13);
    EXPECT_EQ(iPollKey(), KEY_CLOSING);
    EXPECT_EQ(m_hooks.m_log, "news;restart-exit;background;news;restart-exit;background;");
}

// Keys typed while a restart is pending close the screen but stay queued,
// in order, for the screen built after the restart.
TEST_F(KeyFilterTest, KeysReadWhileARestartIsPendingStayForTheNextScreen) {
    vKey(40);  // DOWN
    vKey(13);
    vPostCharEvent(0, 'a');
    m_hooks.m_bRestart = true;
    EXPECT_EQ(iPollKey(), KEY_CLOSING);
    EXPECT_EQ(iPollKey(), KEY_CLOSING);
    T_InputEvent ev;
    ASSERT_NE(iReadInputEvent(ev), 0);
    vFilterGlobalKeyEvent(ev);
    EXPECT_EQ(ev.wCode, KEY_CLOSING);
    uint32_t u = 0;
    vFilterGlobalKey(u);
    EXPECT_EQ(u, static_cast<uint32_t>(KEY_CLOSING));
    m_hooks.m_bRestart = false;
    EXPECT_EQ(iPollKey(), iMakeKeyCode(40, 0));
    EXPECT_EQ(iPollKey(), 13);
    EXPECT_EQ(iPollKey(), 0) << "the character event";
    EXPECT_EQ(iPollKey(), 65);
    EXPECT_EQ(iPollKey(), 0);
}

// The code-only filter gives back a key, but not a mouse press whose
// position it does not know.
TEST_F(KeyFilterTest, TheCodeFilterGivesBackKeysButNotMousePresses) {
    m_hooks.m_bRestart = true;
    for (uint32_t u : {static_cast<uint32_t>(13), static_cast<uint32_t>(MOUSE_LBUTTON_DOWN)}) {
        uint32_t c = u;
        vFilterGlobalKey(c);
        EXPECT_EQ(c, static_cast<uint32_t>(KEY_CLOSING));
    }
    m_hooks.m_bRestart = false;
    EXPECT_EQ(iPollKeyRaw(), 13);
    EXPECT_EQ(iPollKeyRaw(), 0);
}

TEST_F(KeyFilterTest, WaitPresentsBetweenPollsUntilAKey) {
    int sleeps = 0;
    m_host.m_fnOnSleep = [&] {
        if (++sleeps == 5) vKey(112, 1);
    };
    EXPECT_EQ(iWaitKey(), 400);
    EXPECT_EQ(m_host.m_log, "flush;sleep10;present;sleep10;flush;sleep10;present;sleep10;flush;sleep10;");
}

TEST_F(KeyFilterTest, RawPollSkipsTheFilter) {
    vKey(65, 2);
    vPostCharEvent(0, 0xA4A4);
    EXPECT_EQ(iPollKeyRaw(), 577);
    EXPECT_EQ(iPollKeyRaw(), 0);
    EXPECT_EQ(m_hooks.m_log, "");
}

TEST_F(KeyFilterTest, EventFormFiltersTheCode) {
    T_InputEvent ev;
    ev.wCode = KEY_CTRL_A;
    vKey(27);  // ends the status loop
    vFilterGlobalKeyEvent(ev);
    EXPECT_EQ(ev.wCode, 0);
    ev.wCode = 'Q';
    vFilterGlobalKeyEvent(ev);
    EXPECT_EQ(ev.wCode, 'Q');
}

TEST_F(KeyFilterTest, PrintScreenAsksOnceAndSavesOnYes) {
    struct {
        int answer;
        const char* log;
    } cases[] = {{1, "news;ask1;snapshot;background;"}, {0, "news;ask1;background;"}};
    for (const auto& c : cases) {
        m_hooks.m_log.clear();
        m_hooks.m_iAnswer = c.answer;
        vKey(44);
        EXPECT_EQ(iPollKey(), 0);
        EXPECT_EQ(m_hooks.m_log, c.log);
        EXPECT_EQ(m_hooks.m_sQuestion, "確定列印嗎?");
        EXPECT_FALSE(bPrintQuestionOpen());
    }
}

TEST_F(KeyFilterTest, SecondPrintScreenDoesNotStackAQuestion) {
    int inner = -1;
    m_hooks.m_fnDuringQuestion = [&] {
        m_hooks.m_fnDuringQuestion = nullptr;
        EXPECT_TRUE(bPrintQuestionOpen());
        vKey(44);
        inner = iPollKey();  // the dialog's own key loop
    };
    vKey(44);
    EXPECT_EQ(iPollKey(), 0);
    EXPECT_EQ(inner, KEY_PRINT_SCRN);
    EXPECT_EQ(m_hooks.m_log, "news;ask1;news;background;snapshot;background;");
}

std::string sReadFile(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

TEST_F(KeyFilterTest, ConnectionStatusWritesItsFileAndEndsOnAPressOrKey) {
    struct {
        const char* what;
        std::vector<int> events;
        size_t left;  // events still queued after the loop
    } cases[] = {
        {"right press", {MOUSE_MOVE, MOUSE_LBUTTON_UP, KEY_CHAR_EVENT, MOUSE_RBUTTON_DOWN, 'X'}, 2},  // 'X' and the pending move
        {"left press", {MOUSE_WHEEL_UP, MOUSE_LBUTTON_DOWN}, 0},
        {"any key", {MOUSE_RBUTTON_UP, 'Q', 'R'}, 1},
    };
    bSetMoveTracking(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_hooks.m_log.clear();
        vKey(65, 2);
        for (int e : c.events) {
            if (e == KEY_CHAR_EVENT) vPostTextEvent(0, 'x');
            else if (bIsMouseCode(static_cast<uint32_t>(e))) vMouse(e);
            else vKey(e);
        }
        EXPECT_EQ(iPollKey(), 0);
        EXPECT_EQ(m_hooks.m_log, "news;status;restore;background;");
        size_t left = 0;
        T_InputEvent ev;
        while (iReadInputEvent(ev)) ++left;
        EXPECT_EQ(left, c.left);
    }
    EXPECT_EQ(sReadFile(m_root.root() / "CntSta.txt"), "line1\r\nline2\r\nnodes\r\n");
}

TEST_F(KeyFilterTest, ConnectionStatusRedrawsEverySecond) {
    int sleeps = 0;
    m_host.m_fnOnSleep = [&] {
        if (++sleeps == 250) vKey(27);  // 2.5 s of 10 ms steps
    };
    uint32_t code = KEY_CTRL_A;
    vFilterGlobalKey(code);
    EXPECT_EQ(m_hooks.m_log, "news;status;redraw;redraw;restore;background;");
}

TEST_F(KeyFilterTest, ConnectionStatusRedrawsWhenTheTickCountWraps) {
    m_host.m_clock.m_dwTick = 0xFFFFFFF0u;
    int sleeps = 0;
    m_host.m_fnOnSleep = [&] {
        if (++sleeps == 3) vKey(27);
    };
    uint32_t code = KEY_CTRL_A;
    vFilterGlobalKey(code);
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(m_hooks.m_log, "news;status;redraw;restore;background;");
}

TEST_F(KeyFilterTest, PrintScreenInsideConnectionStatus) {
    // Print Screen asks and the status stays; a Print Screen while the
    // question is open ends the status.
    m_hooks.m_iAnswer = 0;
    vKey(65, 2);
    vKey(44);
    vKey(27);
    EXPECT_EQ(iPollKey(), 0);
    EXPECT_EQ(m_hooks.m_log, "news;status;ask1;restore;background;");

    m_hooks.m_log.clear();
    m_hooks.m_fnDuringQuestion = [&] {
        vKey(65, 2);
        vKey(44);
        uint32_t code = static_cast<uint32_t>(iPollKeyRaw());
        vFilterGlobalKey(code);
    };
    vKey(44);
    EXPECT_EQ(iPollKey(), 0);
    EXPECT_EQ(m_hooks.m_log, "news;ask1;news;status;restore;background;background;");
}

}  // namespace
