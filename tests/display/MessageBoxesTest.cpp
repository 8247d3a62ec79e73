// The boxes on a real headless screen with the generated fonts: texts of
// the error types, geometry, waiting and restoring on an injected clock,
// the status row and the fixed questions.
#include "display/MessageBoxes.h"

#include "display/ShellBoxEntries.h"
#include "shell/ExitCheck.h"
#include "shell/ScreenDispatch.h"
#include "shell/ScreenEntries.h"

#include "display/BitmapFont.h"
#include "display/DDrawScreen.h"
#include "display/DrawApi.h"
#include "display/HeadlessBackend.h"
#include "display/InkCheck.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/KeyScript.h"
#include "foundation/StockInfoKeys.h"
#include "display/ScreenManager.h"
#include "display/ScreenSettings.h"
#include "display/TextOut.h"
#include "support/FakeInput.h"
#include "platform/WinPath.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

namespace {

class C_FakeBoxServices : public I_BoxServices {
public:
    C_FakeBoxServices() { vSetBoxServices(this); }
    ~C_FakeBoxServices() override { vSetBoxServices(nullptr); }
    int iYesNoDialog(const std::string& sText, int iStyle, int, const std::string& sYes,
                     const std::string& sNo) override {
        m_log += "ask" + std::to_string(iStyle) + "[" + sText + "|" + sYes + "|" + sNo + "];";
        return m_iAnswer;
    }
    int iHelpDialog(const std::string&) override { return 27; }
    void vBeepAndWait(uint32_t ms) override {
        m_log += "beep;";
        if (m_pClock) m_pClock->m_dwTick += ms;
    }
    bool bIsLanClient() override { return m_bLan; }
    bool bConversionRunning() override { return m_bConversion; }
    void vFatalTeardown() override {}
    N_Platform::C_ManualClock* m_pClock = nullptr;
    int m_iAnswer = 1;
    bool m_bLan = false, m_bConversion = false;
    std::string m_log;
};

class MessageBoxesTest : public ::testing::Test {
protected:
    void SetUp() override {
#ifndef TQ_FONT_DIR
        GTEST_FAIL() << "the build generates no font files (tools/mkfont)";
#else
        std::filesystem::path fontDir = TQ_FONT_DIR;
        m_sOldRoot = N_Platform::sDataRoot();
        N_Platform::vSetDataRoot(fontDir.parent_path().string());
        ASSERT_TRUE(bLoadBitmapFonts());
        rScreenSettings() = T_ScreenSettings{};
        T_BackendOptions o;
        o.sMonitors = "1024x768";
        vSetScreenBackend(std::make_unique<C_HeadlessBackend>(o));
        ASSERT_TRUE(bCreateScreens());
        m_pScreen = pFindScreenByIndex(0);
        ASSERT_NE(m_pScreen, nullptr);
        ASSERT_TRUE(bInitScreenFontSizes());
        vCreateInputQueues(1);
        m_box.m_pClock = &m_host.m_clock;
        g_iBoxPattern = 1;
        vInitMessageAreas();
        F = iGetFontSize();
        W = iGetScreenWidth();
        H = iGetScreenHeight();
        ASSERT_GT(F, 0);
#endif
    }
    void TearDown() override {
        vCreateInputQueues(0);
        vDestroyScreens();
        vSetScreenBackend(nullptr);
        vFreeBitmapFonts();
        if (!m_sOldRoot.empty()) N_Platform::vSetDataRoot(m_sOldRoot);
    }
    uint32_t px(int i) const { return m_pScreen->m_adwPalettePixel[i]; }
    uint32_t at(int x, int y) const { return m_pScreen->dwGetPixel(x, y); }
    int iCount(int x1, int y1, int x2, int y2, int iColor) const {
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) n += at(x, y) == px(iColor);
        return n;
    }
    // The documented box rectangle for a message of n bytes.
    void vRect(int n, int& x0, int& y0, int& x1, int& y1) const {
        x0 = W / 2 - (n * (F / 2)) / 2 - F;
        y0 = H / 2 - 3 * F;
        x1 = x0 + n * (F / 2) + 2 * F;
        y1 = y0 + 3 * F;
    }
    uint32_t dwElapsed(uint32_t dwStart) const { return m_host.m_clock.m_dwTick - dwStart; }

    std::string m_sOldRoot;
    C_DDrawScreen* m_pScreen = nullptr;
    C_FakeInputHost m_host;
    C_FakeKeyFilterHooks m_hooks;
    C_FakeBoxServices m_box;
    int F = 0, W = 0, H = 0;
};

struct T_TypeCase {
    int iType;
    const char* pszText;
    const char* pszExpected;
};

TEST(MessageTextTest, EachTypeBuildsItsText) {
    const T_TypeCase cases[] = {
        {0, "就這樣", "就這樣"},
        {1, "TEK.INI", "TEK.INI 記憶體不足 !!"},
        {2, "D:", "D: 磁碟空間不夠 !!"},
        {3, "ignored", " 尚未收盤,請稍後再傳 !!"},
        {4, "A.DAT", "A.DAT 開檔失敗 !!"},
        {5, "A.DAT", "A.DAT 檔案不存在 !!"},
        {6, "A.DAT", "A.DAT 資料錯誤 !!"},
        {7, "ignored", " 資料有缺,無法電傳 !!"},
        {8, "ignored", " 股名表有誤,請連線更正 !!"},
        {9, "A.DAT", "A.DAT 檔案內容有誤 !!"},
        {10, "A.DAT", "A.DAT 檔案存取失敗 !!"},
        {11, "ignored", " 發生未知錯誤 !!"},
        {42, "ignored", " 發生未知錯誤 !!"},
        {-1, "ignored", " 發生未知錯誤 !!"},
    };
    for (const auto& c : cases) EXPECT_EQ(sErrorMessageText(c.iType, c.pszText), c.pszExpected) << c.iType;
}

TEST(MessageTextTest, LongMessagesAreCutAtSixtyBytesOnACharacterBoundary) {
    EXPECT_EQ(sErrorMessageText(0, std::string(70, 'x')), std::string(60, 'x'));
    // 59 ASCII bytes and then a double-byte character: cutting at 60 would
    // keep only its lead byte.
    const std::string s = std::string(59, 'x') + "中文";
    EXPECT_EQ(sErrorMessageText(0, s), std::string(59, 'x'));
}

TEST_F(MessageBoxesTest, NonWaitingBoxStaysAtItsGeometryAndReturnsAtOnce) {
    const uint32_t t0 = m_host.m_clock.m_dwTick;
    vShowErrorMessage(0, "ABCDEFGH", 0);
    EXPECT_EQ(dwElapsed(t0), 0u);
    int x0, y0, x1, y1;
    vRect(8, x0, y0, x1, y1);
    EXPECT_EQ(at(x0, y0), px(14));
    EXPECT_EQ(at(x1, y1), px(14));
    EXPECT_EQ(at(x0 + 4, y0 + 4), px(14)) << "the yellow rim is 5 pixels";
    EXPECT_EQ(at(x0 + 5, y0 + 5), px(4));
    EXPECT_EQ(at(x1 - 5, y1 - 5), px(4));
    EXPECT_EQ(at(x0 - 1, y0), px(0));
    EXPECT_EQ(at(x1 + 1, y1), px(0));
    EXPECT_EQ(at(x0, y1 + 1), px(0));
    EXPECT_GT(iCount(x0 + F, y0 + F, x0 + F + 8 * (F / 2), y0 + 2 * F - 1, 14), 0) << "the text";
    vShowErrorMessage(0, "ABCDEFGH", -1);
    EXPECT_EQ(dwElapsed(t0), 0u);
}

TEST_F(MessageBoxesTest, SeventyByteMessageGetsABoxSizedForSixty) {
    vShowErrorMessage(0, std::string(70, 'x'), 0);
    int x0, y0, x1, y1;
    vRect(60, x0, y0, x1, y1);
    EXPECT_EQ(at(x0, y0), px(14));
    EXPECT_EQ(at(x1, y1), px(14));
    EXPECT_EQ(at(x0 - 1, y0), px(0));
    EXPECT_EQ(at(x1 + 1, y0), px(0));
}

TEST_F(MessageBoxesTest, WaitingBoxPutsTheScreenBackAfterItsTime) {
    vSetFillStyle(1, 2);
    vDrawBar(0, 0, W - 1, H - 1);
    const uint32_t t0 = m_host.m_clock.m_dwTick;
    vPostInputEvent('A', 0, 0, 0, 0);  // other keys are consumed and do not close it
    vShowErrorMessage(1, "TEK.INI", 3.0f);
    EXPECT_GE(dwElapsed(t0), 3000u);
    EXPECT_LT(dwElapsed(t0), 3020u);
    EXPECT_EQ(iCount(0, 0, W - 1, H - 1, 2), W * H) << "the covered area is restored";
    T_InputEvent ev;
    EXPECT_EQ(iReadInputEvent(ev), 0) << "the key was consumed";
}

TEST_F(MessageBoxesTest, EscapeOrSpaceClosesTheWaitEarly) {
    for (int key : {int(KEY_ESC), int(' ')}) {
        const uint32_t t0 = m_host.m_clock.m_dwTick;
        int sleeps = 0;
        m_host.m_fnOnSleep = [&] {
            if (++sleeps == 50) vPostInputEvent(key, 0, 0, 0, 0);
        };
        vShowErrorMessage(0, "x", 3.0f);
        EXPECT_LT(dwElapsed(t0), 600u) << key;
        m_host.m_fnOnSleep = nullptr;
    }
}

TEST_F(MessageBoxesTest, EndingProgramReadsNoKeyAndTheBoxWaitsItsTime) {
    vPostInputEvent(KEY_ESC, 0, 0, 0, 0);
    m_hooks.m_bExit = true;
    const uint32_t t0 = m_host.m_clock.m_dwTick;
    vShowErrorMessage(0, "x", 2.0f);
    EXPECT_GE(dwElapsed(t0), 2000u);
    m_hooks.m_bExit = false;
    EXPECT_EQ(iPollKeyRaw(), KEY_ESC) << "the key stays queued";
}

TEST_F(MessageBoxesTest, FormattedBoxWaitsItsTicksAfterTheBeep) {
    const uint32_t t0 = m_host.m_clock.m_dwTick;
    vMessageBoxF(36, "請至'主螢幕'選擇'離開本系統'");
    EXPECT_EQ(m_box.m_log, "beep;");
    const uint32_t dwAfterBeep = dwElapsed(t0) - 1000;
    EXPECT_GE(dwAfterBeep, 1980u);
    EXPECT_LT(dwAfterBeep, 2000u);
}

TEST_F(MessageBoxesTest, FormattedBoxClosesOnAnyKey) {
    int sleeps = 0;
    m_host.m_fnOnSleep = [&] {
        if (++sleeps == 3) vPostInputEvent('A', 0, 0, 0, 0);
    };
    const uint32_t t0 = m_host.m_clock.m_dwTick;
    vMessageBoxF(36, "%d %s", 7, "x");
    EXPECT_LT(dwElapsed(t0), 1100u);
}

TEST_F(MessageBoxesTest, FormattedBoxHandlesAWrappingTickCount) {
    m_host.m_clock.m_dwTick = 0xFFFFFF00u;
    const uint32_t t0 = m_host.m_clock.m_dwTick;
    vMessageBoxF(2, "x");
    const uint32_t d = dwElapsed(t0) - 1000;
    EXPECT_GE(d, 110u);
    EXPECT_LT(d, 130u);
}

TEST_F(MessageBoxesTest, StatusBoxCentresAtMostTwentyBytes) {
    const T_MessageAreas a = tMessageAreas();
    EXPECT_EQ(a.iStatusX, (W >> 3) * 5);
    EXPECT_EQ(a.iStatusY, H / 3);
    EXPECT_EQ(a.iCommodityY, H / 3 + F);
    vShowStatusBox("AAAAAA");
    const int xText = a.iStatusX + (F / 4) * 14;
    EXPECT_EQ(iCount(a.iStatusX, a.iStatusY, xText - 1, a.iStatusY + F - 1, 15), 0);
    EXPECT_GT(iCount(xText, a.iStatusY, xText + F / 2, a.iStatusY + F - 1, 15), 0);
    EXPECT_EQ(at(a.iStatusX, a.iStatusY), px(8));
    EXPECT_EQ(at(a.iStatusX + 10 * F - 1, a.iStatusY + F - 1), px(8));
    EXPECT_EQ(at(a.iStatusX + 10 * F, a.iStatusY), px(0));
    vShowStatusBox(std::string(25, 'A'));
    const int iTwenty = iCount(a.iStatusX, a.iStatusY, a.iStatusX + 10 * F - 1, a.iStatusY + F - 1, 15);
    vClearStatusBoxArea();
    EXPECT_EQ(iCount(a.iStatusX, a.iStatusY, a.iStatusX + 10 * F - 1, a.iStatusY + F - 1, 0), 10 * F * F);
    vShowStatusBox(std::string(20, 'A'));
    EXPECT_EQ(iCount(a.iStatusX, a.iStatusY, a.iStatusX + 10 * F - 1, a.iStatusY + F - 1, 15), iTwenty);
    vShowStatusBoxAbove("AB");
    EXPECT_EQ(at(a.iStatusX, a.iStatusY - F), px(8));
    EXPECT_GT(iCount(a.iStatusX, a.iStatusY - F, a.iStatusX + 10 * F - 1, a.iStatusY - 1, 14), 0);
    vClearStatusBox();
    EXPECT_EQ(iCount(a.iStatusX, a.iStatusY - F, a.iStatusX + 10 * F - 1, a.iStatusY - 1, 0), 10 * F * F);
}

TEST_F(MessageBoxesTest, PatternedBoxesGetAFrameInTheirColour) {
    g_iBoxPattern = 11;
    const T_MessageAreas a = tMessageAreas();
    vShowStatusBox("");
    for (int x = a.iStatusX; x < a.iStatusX + 10 * F; ++x) ASSERT_EQ(at(x, a.iStatusY), px(8)) << x;
    EXPECT_LT(iCount(a.iStatusX + 1, a.iStatusY + 1, a.iStatusX + 10 * F - 2, a.iStatusY + F - 2, 8),
              (10 * F - 2) * (F - 2));
}

// A thread that is not the screen's (the session's, the kernel's) draws its
// box on the first screen: the screen's pens are its own again after it.
TEST_F(MessageBoxesTest, ABoxFromAnotherThreadLeavesTheScreenItsPens) {
    for (int iPattern : {1, 3}) {
        g_iBoxPattern = iPattern;
        vSetFillStyle(1, 12);
        vSetColor(13);
        std::thread t([] { vShowStatusBox("登錄中..."); });
        t.join();
        vDrawBar(0, 0, 9, 9);
        vDrawRectangle(20, 20, 29, 29);
        EXPECT_EQ(at(5, 5), px(12)) << "pattern " << iPattern;
        EXPECT_EQ(at(20, 25), px(13)) << "pattern " << iPattern;
    }
}

// The screen's thread draws its bars while another thread shows its box over
// and over: neither takes the other's colour.
TEST_F(MessageBoxesTest, ABoxAndTheScreensBarsDrawnAtOnceKeepTheirColours) {
    const T_MessageAreas a = tMessageAreas();
    std::atomic<bool> bGo{false}, bStop{false};
    std::atomic<int> iBoxes{0}, iForeignBoxes{0};
    std::thread t([&] {
        while (!bGo) std::this_thread::yield();
        while (!bStop) {
            vShowStatusBoxAbove("連線中...");
            if (at(a.iStatusX, a.iStatusY - F) != px(8)) ++iForeignBoxes;
            ++iBoxes;
        }
    });
    int iBars = 0, iGreyBars = 0;
    bGo = true;
    // Until each side has drawn enough times to meet the other.
    for (; iBars < 200000 && (iBars < 2000 || iBoxes < 2000); ++iBars) {
        vSetFillStyle(1, uint32_t(9 + iBars % 2));
        vDrawBar(0, 0, 3, 3);
        if (at(1, 1) != px(9 + iBars % 2)) ++iGreyBars;
    }
    bStop = true;
    t.join();
    EXPECT_EQ(iGreyBars, 0) << iBars << " bars";
    EXPECT_EQ(iForeignBoxes.load(), 0) << iBoxes.load() << " boxes";
}

struct T_EraseCase {
    const char* pszName;
    const char* pszShown;
    int iAfter;  // 0 nothing, 1 a bar over the whole box, 2 a bar over a part, 3 the row cleared and drawn anew
    bool bErased;
};

// The box a finished login announced goes; another text, or a box the
// screen has drawn over, stays as the screen left it.
TEST_F(MessageBoxesTest, TheLoginsBoxIsErasedOnlyWhileItStands) {
    const T_EraseCase cases[] = {
        {"its text stands", "登錄中...", 0, true},
        {"another text", "讀檔中", 0, false},
        {"drawn over whole", "登錄中...", 1, false},
        {"drawn over in part", "連線中...", 2, true},
        {"cleared and drawn on", "登錄中...", 3, false},
    };
    const T_MessageAreas a = tMessageAreas();
    const int x1 = a.iStatusX, y1 = a.iStatusY, x2 = x1 + 10 * F - 1, y2 = y1 + F - 1;
    for (const T_EraseCase& c : cases) {
        vSetFillStyle(1, 0);
        vDrawBar(0, 0, W - 1, H - 1);
        vShowStatusBox(c.pszShown);
        if (c.iAfter == 1 || c.iAfter == 3) {
            if (c.iAfter == 3) vClearStatusBoxArea();
            vSetFillStyle(1, 3);
            vDrawBar(x1 - 4, y1, x2 + 4, y2);
        } else if (c.iAfter == 2) {
            vSetFillStyle(1, 3);
            vDrawBar(x1, y1, x1 + F, y2);
        }
        const int iBefore = iCount(x1, y1, x2, y2, 0);
        std::thread t([] { vEraseStatusBoxes({"連線中...", "登錄中..."}); });
        t.join();
        if (c.bErased)
            EXPECT_EQ(iCount(x1, y1, x2, y2, 0), 10 * F * F) << c.pszName;
        else
            EXPECT_EQ(iCount(x1, y1, x2, y2, 0), iBefore) << c.pszName;
    }
}

// Only the session's connecting and login boxes are watched for standing
// past their time: they are what the login's end takes away. Another status
// text (a file the server sent, a conversion's end) stands, as it should,
// until the screen draws over it.
std::vector<std::string> g_vLeftTold;
void vCollectLeft(int, const C_InkCheck::T_Finding& f) {
    if (f.sKind == "left") g_vLeftTold.push_back(f.sText);
}

TEST_F(MessageBoxesTest, OnlyTheLoginsBoxesAreWatchedForStandingTooLong) {
    const struct {
        const char* pszShown;
        bool bWatched;
    } cases[] = {
        {"連線中...", true},
        {"登錄中...", true},
        {" NEWS\\0123.Q01 OK.", false},
        {"電傳轉檔完畢", false},
    };
    for (const auto& c : cases) {
        m_pScreen->m_pInk = std::make_unique<C_InkCheck>(0, W, H);
        C_InkCheck* pInk = m_pScreen->m_pInk.get();
        pInk->vSetSink(&vCollectLeft);
        pInk->vSetHoldMs(100);
        pInk->vSetLeftMs(5000);
        g_vLeftTold.clear();
        vShowStatusBox(c.pszShown);
        pInk->vCheck(1000, true);
        pInk->vCheck(1000 + 6000, true);
        EXPECT_EQ(g_vLeftTold.size(), c.bWatched ? 1u : 0u) << c.pszShown;
        m_pScreen->m_pInk.reset();
    }
}

// Erased from another thread while the screen draws in a viewport of its
// own: the box's own pixels go, and the screen's viewport and pens stay.
TEST_F(MessageBoxesTest, ErasingKeepsTheScreensViewportAndPens) {
    const T_MessageAreas a = tMessageAreas();
    vShowStatusBox("登錄中...");
    vSetViewPort(100, 100, W - 1, H - 1, 1);
    vSetFillStyle(1, 12);
    std::thread t([] { vEraseStatusBoxes({"登錄中..."}); });
    t.join();
    EXPECT_EQ(iCount(a.iStatusX, a.iStatusY, a.iStatusX + 10 * F - 1, a.iStatusY + F - 1, 0), 10 * F * F);
    vDrawBar(0, 0, 9, 9);
    EXPECT_EQ(at(105, 105), px(12));
    EXPECT_NE(at(5, 5), px(12));
    vSetViewPort(0, 0, W - 1, H - 1, 1);
}

TEST_F(MessageBoxesTest, QuestionsGiveTheirFixedTextsAndAnswers) {
    struct T_Case {
        int iAnswer;
        int iExpected;
    } cases[] = {{1, 'Y'}, {0, 'N'}, {13, 13}};
    for (const auto& c : cases) {
        m_box.m_iAnswer = c.iAnswer;
        EXPECT_EQ(bConfirmExit(), c.iExpected);
    }
    EXPECT_NE(m_box.m_log.find("ask1[確定離開嗎?|確認(Y or 1)|取消(N or 0)]"), std::string::npos);
    m_box.m_log.clear();
    m_box.m_iAnswer = 0;
    EXPECT_TRUE(bAskContinueDuringConversion()) << "no conversion: no question";
    EXPECT_EQ(m_box.m_log, "");
    m_box.m_bConversion = true;
    EXPECT_FALSE(bAskContinueDuringConversion());
    EXPECT_NE(m_box.m_log.find("|繼續(Y)|離開(N)]"), std::string::npos);
}

TEST_F(MessageBoxesTest, LanClientNeverAsksForAManualClear) {
    m_box.m_bLan = true;
    const uint32_t t0 = m_host.m_clock.m_dwTick;
    EXPECT_FALSE(bAskManualClear());
    EXPECT_GE(dwElapsed(t0), 3000u);
    EXPECT_EQ(m_box.m_log, "");
    m_box.m_bLan = false;
    m_box.m_iAnswer = 1;
    EXPECT_TRUE(bAskManualClear());
    EXPECT_EQ(m_box.m_log, "ask0[確定執行清盤作業||];");
}

// The screen loop of the shell on this screen, with only this layer's
// entries registered: an unbuilt screen shows its box, and the user leaves
// with Q and a yes.
TEST_F(MessageBoxesTest, ScreenLoopRunsOnTheBoxesAndCanBeLeft) {
    vClearEntries();
    vResetScreenLoopFlags();
    g_bExitAll = false;
    vRegisterDisplayEntries();
    m_box.m_iAnswer = 1;
    int iKeys = 0;
    uint32_t dwBoxStart = 0, dwBoxEnd = 0;
    m_host.m_fnOnSleep = [&] {
        // Keys go in one at a time, when the loop waits for one.
        if (pInputQueue(0) && iKeys == 0) {
            ++iKeys;
            dwBoxStart = m_host.m_clock.m_dwTick;
            vPostInputEvent(KEY_F1 + 7, 0, 0, 0, 0);  // F8: the day chart, not built here
        } else if (iKeys == 1 && m_host.m_clock.m_dwTick - dwBoxStart > 3100) {
            ++iKeys;
            dwBoxEnd = m_host.m_clock.m_dwTick;
            vPostInputEvent('Q', 0, 0, 0, 0);
        }
    };
    EXPECT_EQ(iScreenLoop(), 0);
    m_host.m_fnOnSleep = nullptr;
    EXPECT_EQ(iKeys, 2);
    EXPECT_GE(dwBoxEnd - dwBoxStart, 3000u) << "the not-open box waited its 3 s";
    EXPECT_NE(m_box.m_log.find("ask1[確定離開嗎?"), std::string::npos);
    EXPECT_TRUE(g_tCycle.byLeaveScreenLoops.load());
    vClearEntries();
    vResetScreenLoopFlags();
}

}  // namespace

namespace {

// The key-answered question that stands in for the toolkit's dialog: the
// answer keys of each style, other keys ignored, the screen put back.
TEST_F(MessageBoxesTest, KeyQuestionAnswersByKeysAndPutsTheScreenBack) {
    struct T_Case {
        int iStyle;
        std::vector<int> vKeys;
        int iExpected;
    } const cases[] = {
        {1, {'Y'}, 1},          {1, {'1'}, 1},        {0, {KEY_ENTER}, 1}, {1, {'A', 'N'}, 0},
        {0, {'0'}, 0},          {0, {KEY_ESC}, 0},    {0, {KEY_CLOSING}, 0},
        {3, {'N', '0', 'Y'}, 1},  // one confirm button: N and 0 are no answer
        {3, {KEY_ESC}, 0},
    };
    for (const auto& c : cases) {
        vSetFillStyle(1, 2);
        vDrawBar(0, 0, W - 1, H - 1);
        for (int k : c.vKeys) vPostInputEvent(k, 0, 0, 0, 0);
        EXPECT_EQ(iKeyYesNoQuestion("確定離開嗎?", c.iStyle), c.iExpected) << c.iStyle << " " << c.vKeys.back();
        EXPECT_EQ(iCount(0, 0, W - 1, H - 1, 2), W * H) << "the covered area is restored";
        T_InputEvent ev;
        EXPECT_EQ(iReadInputEvent(ev), 0) << "every key was read";
    }
}

TEST_F(MessageBoxesTest, KeyQuestionShowsTheButtonRowUnderTheMessage) {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    const std::string sButtons = "確認(Y or 1)  取消(N or 0)";
    vRect(int(sButtons.size()), x0, y0, x1, y1);
    int iWhiteInBox = -1;
    m_host.m_fnOnSleep = [&] {
        if (iWhiteInBox < 0) {
            iWhiteInBox = iCount(x0 + F, y0 + 2 * F, x1 - F, y0 + 3 * F - 1, 15);
            vPostInputEvent('Y', 0, 0, 0, 0);
        }
    };
    EXPECT_EQ(iKeyYesNoQuestion("AB", 1), 1);
    m_host.m_fnOnSleep = nullptr;
    EXPECT_GT(iWhiteInBox, 0) << "the button texts in white on the second row";
}

// The commodity area shows the name only for a locator with a row whose key
// is not an old-style key of kind 8 or above.
class C_NamingBoxServices : public C_FakeBoxServices {
public:
    std::string sCommodityName(const T_CommodityLocator&) override {
        ++m_iAsked;
        return m_sName;
    }
    std::string m_sName = "台積電";
    int m_iAsked = 0;
};

TEST_F(MessageBoxesTest, CommodityBoxShowsTheNameOfARealRowOnly) {
    C_NamingBoxServices names;
    vSetBoxServices(&names);
    const T_MessageAreas a = tMessageAreas();
    struct T_Case {
        int32_t iRow;
        uint16_t wKind;
        const char* pszName;
        bool bShown;
    } const cases[] = {{3, 0, "台積電", true}, {-1, 0, "台積電", false}, {3, 8, "台積電", false}, {3, 7, "", false}};
    for (const auto& c : cases) {
        vSetFillStyle(1, 2);
        vDrawBar(0, 0, W - 1, H - 1);
        T_CommodityLocator t;
        t.iRow = c.iRow;
        vSetCommodityKey(t.tKey, c.wKind, 2330);
        names.m_sName = c.pszName;
        vShowCommodityBox(t);
        const int iText = iCount(a.iCommodityX + F, a.iCommodityY, a.iCommodityX + 10 * F - 1, a.iCommodityY + F - 1, 14);
        EXPECT_EQ(iText > 0, c.bShown) << c.iRow << " " << c.wKind;
        EXPECT_EQ(at(a.iCommodityX, a.iCommodityY), px(0)) << "the area is cleared in any case";
        EXPECT_EQ(at(a.iCommodityX + 10 * F, a.iCommodityY), px(2));
    }
    EXPECT_EQ(names.m_iAsked, 2) << "no name is looked up for a locator that shows none";
    vSetBoxServices(&m_box);
}

// Scripted keys go in only while a waiting read finds the queue empty, one
// at a time; a timed box takes none of them.
TEST_F(MessageBoxesTest, ScriptedKeysFeedOnlyTheWaitingReads) {
    vSetKeyScript("Q,bogus,ESC,F8");
    EXPECT_EQ(iScriptedKeysLeft(), 3) << "an unknown name is skipped";
    vShowErrorMessage(0, "x", 1.0f);
    EXPECT_EQ(iScriptedKeysLeft(), 3) << "the timed box polls and takes no scripted key";
    vPostInputEvent('A', 0, 0, 0, 0);
    EXPECT_EQ(iWaitKey(), 'A') << "a queued key comes first";
    EXPECT_EQ(iScriptedKeysLeft(), 3);
    EXPECT_EQ(iWaitKey(), 'Q');
    EXPECT_EQ(iWaitKey(), KEY_ESC);
    EXPECT_EQ(iWaitKey(), KEY_F1 + 7);
    EXPECT_EQ(iScriptedKeysLeft(), 0);
    vSetKeyScript("");
}

// "N:NAME" is for screen N only, and the keys after it wait their turn.
TEST_F(MessageBoxesTest, AScriptedKeyForAnotherScreenHoldsTheRestBack) {
    ASSERT_EQ(rInputHost().iCurrentScreenIndex(), 0);
    vSetKeyScript("0:Q,1:ESC,F8");
    EXPECT_EQ(iScriptedKeysLeft(), 3);
    EXPECT_EQ(iWaitKey(), 'Q') << "this screen's key";
    EXPECT_FALSE(bOfferScriptedKey()) << "screen 1's key is not this screen's";
    EXPECT_EQ(iScriptedKeysLeft(), 2) << "nor is the key behind it";
    vSetKeyScript("");
}

// "POPUP:NAME" waits for a popup window's wait: the screens' reads pass it
// by, and the keys behind it wait too.
TEST_F(MessageBoxesTest, AScriptedPopupKeyWaitsForAPopup) {
    vSetKeyScript("POPUP:ENTER,Q");
    EXPECT_EQ(iScriptedKeysLeft(), 2);
    EXPECT_FALSE(bOfferScriptedKey()) << "a screen's idle pass takes no popup key";
    EXPECT_EQ(iScriptedKeysLeft(), 2) << "nor the key behind it";
    ASSERT_TRUE(bOfferScriptedPopupKey());
    EXPECT_EQ(iPollKey(), KEY_ENTER);
    EXPECT_TRUE(bOfferScriptedPopupKey()) << "a popup's wait takes the other keys too";
    EXPECT_EQ(iPollKey(), 0) << "Q's character first";
    EXPECT_EQ(iPollKey(), 'Q');
    vSetKeyScript("");
}

// "CODE:" posts a code without a name; code 0 is skipped.
TEST_F(MessageBoxesTest, ScriptedCodesWithoutNames) {
    vSetKeyScript("CODE:65503,CODE:0,Q");
    EXPECT_EQ(iScriptedKeysLeft(), 2);
    EXPECT_EQ(iWaitKey(), 0xFFDF);
    EXPECT_EQ(iWaitKey(), 'Q');
    vSetKeyScript("");
}

// "WAIT:" holds the keys behind it for its milliseconds from the moment it
// comes first, not from the script's start; a pause out of range is skipped.
TEST_F(MessageBoxesTest, AScriptedPauseHoldsTheNextKeyBack) {
    vSetKeyScript("Q,WAIT:500,WAIT:0,WAIT:70000,ESC");
    EXPECT_EQ(iScriptedKeysLeft(), 3) << "the pauses out of 1-65535 ms are skipped";
    m_host.m_clock.m_dwTick += 10000;
    EXPECT_EQ(iWaitKey(), 'Q');
    const uint32_t t0 = m_host.m_clock.m_dwTick;
    EXPECT_FALSE(bOfferScriptedKey()) << "the pause begins";
    EXPECT_EQ(iWaitKey(), KEY_ESC);
    EXPECT_GE(dwElapsed(t0), 500u);
    EXPECT_LT(dwElapsed(t0), 600u) << "the key comes once the pause is over";
    // A new script drops a pause that had begun.
    vSetKeyScript("WAIT:500,F8");
    EXPECT_FALSE(bOfferScriptedKey());
    vSetKeyScript("WAIT:200,F8");
    const uint32_t t1 = m_host.m_clock.m_dwTick;
    EXPECT_EQ(iWaitKey(), KEY_F1 + 7);
    EXPECT_GE(dwElapsed(t1), 200u);
    EXPECT_LT(dwElapsed(t1), 300u);
    vSetKeyScript("");
}

// "TEXT:" types its characters as the keyboard does: a character event, then its key.
TEST_F(MessageBoxesTest, ScriptedTextTypesCharactersAsTheKeyboardDoes) {
    vSetKeyScript("TEXT:a1,ESC");
    EXPECT_EQ(iScriptedKeysLeft(), 3);
    ASSERT_TRUE(bOfferScriptedKey());
    T_InputEvent ev;
    iReadInputEvent(ev);
    EXPECT_EQ(ev.wCode, KEY_CHAR_EVENT);
    EXPECT_EQ(ev.nX, 'a');
    iReadInputEvent(ev);
    EXPECT_EQ(ev.wCode, 'A');
    EXPECT_EQ(iWaitKey(), '1') << "a key read passes over the character event";
    EXPECT_EQ(iWaitKey(), KEY_ESC);
    vSetKeyScript("");
}

// A character key by its name goes in as TEXT: does, so that no script
// types a character the short way; other keys stay one key each. As on a
// keyboard, a letter or digit comes as its character (which brings its
// key); the space bar and '.' give their key first, then the character.
TEST_F(MessageBoxesTest, ScriptedCharacterKeyNamesTypeAsTheKeyboardDoes) {
    struct Case {
        const char* pszName;
        int iChar;  // 0: no character event
        int iKey;
        bool bKeyFirst;
    };
    const Case cases[] = {
        {"A", 'a', 'A', false},  // the unshifted key types the small letter
        {"7", '7', '7', false},
        {"SPACE", ' ', KEY_SPACE, true},
        {".", '.', '.', true},
        {"ENTER", 0, KEY_ENTER, true},
        {"C_A", 0, KEY_CTRL_A, true},
        {"F8", 0, KEY_F1 + 7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        vSetKeyScript(c.pszName);
        ASSERT_TRUE(bOfferScriptedKey());
        T_InputEvent ev;
        if (c.bKeyFirst) {
            iReadInputEvent(ev);
            EXPECT_EQ(ev.wCode, c.iKey);
        }
        if (c.iChar) {
            iReadInputEvent(ev);
            EXPECT_EQ(ev.wCode, KEY_CHAR_EVENT);
            EXPECT_EQ(ev.cFlags, 1);
            EXPECT_EQ(ev.nX, c.iChar);
        }
        if (!c.bKeyFirst) {
            iReadInputEvent(ev);
            EXPECT_EQ(ev.wCode, c.iKey);
        }
        EXPECT_EQ(iReadInputEvent(ev), 0) << "one keypress, one key";
    }
    vSetKeyScript("");
}

}  // namespace
