// The key script types as a keyboard does: a scripted key reaches the
// screen's queue as the window messages the window backend makes of the
// same keys pressed on a US keyboard, delivered by the event pump.
#include "display/DDrawScreen.h"
#include "display/HeadlessBackend.h"
#include "display/InputMessages.h"
#include "display/InputQueue.h"
#include "display/KeyScript.h"
#include "display/ScreenManager.h"
#include "display/ScreenSettings.h"
#include "display/WinMsg.h"
#include "foundation/KeyCode.h"
#include "support/FakeInput.h"
#include "support/TraceCapture.h"

#include <gtest/gtest.h>

#ifdef TQ_HAVE_SDL2
#include <SDL_keyboard.h>
#endif

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<T_WindowMessage> g_vSeen;
int g_iWakes = 0;

// The program's message callback in small: what the window procedure hands
// on is recorded, then becomes events as the window's messages do.
uint8_t uRecord(uint16_t nScreen, uint32_t uMsg, uint64_t wParam, int64_t lParam) {
    if (uMsg == WM_KEYDOWN || uMsg == WM_KEYUP || uMsg == WM_SYSKEYDOWN || uMsg == WM_SYSKEYUP || uMsg == WM_CHAR ||
        uMsg == WM_IME_CHAR_MSG)
        g_vSeen.push_back({uMsg, wParam, lParam});
    return uPostInputMessage(nScreen, uMsg, wParam, lParam);
}

void vCountWake() { ++g_iWakes; }

std::string sMessages(const std::vector<T_WindowMessage>& v) {
    std::string s;
    for (const T_WindowMessage& m : v)
        s += std::to_string(m.uMsg) + ":" + std::to_string(m.wParam) + ":" + std::to_string(m.lParam) + " ";
    return s;
}

class KeyScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        rScreenSettings() = T_ScreenSettings{};
        T_BackendOptions o;
        o.sMonitors = "1024x768";
        auto p = std::make_unique<C_HeadlessBackend>(o);
        m_pBackend = p.get();
        vSetScreenBackend(std::move(p));
        ASSERT_TRUE(bCreateScreens());
        vCreateInputQueues(1);
        g_pScreenManager->m_pfnMessageCallback = &uRecord;
        vResetInputMessageState();
        vSetScriptedKeyWake(&vCountWake);
        g_vSeen.clear();
        g_iWakes = 0;
    }
    void TearDown() override {
        vSetKeyScript("");
        vSetScriptedKeyWake(nullptr);
        if (g_pScreenManager) g_pScreenManager->m_pfnMessageCallback = nullptr;
        vDestroyScreens();
        vSetScreenBackend(nullptr);
        vCreateInputQueues(0);
        vResetInputMessageState();
        rScreenSettings() = T_ScreenSettings{};
    }
    // The events on the queue as "code/flags/x", read away.
    static std::string sDrain() {
        std::string out;
        T_InputEvent ev;
        while (iReadInputEvent(ev)) out += std::to_string(ev.wCode) + "/" + std::to_string(ev.cFlags) + "/" + std::to_string(ev.nX) + " ";
        return out;
    }
    void vPump() { m_pBackend->bPumpEvents(*g_pScreenManager, 0); }

    C_HeadlessBackend* m_pBackend = nullptr;
    C_FakeInputHost m_host;
};

#ifdef TQ_HAVE_SDL2
// One SDL keyboard event: a key going down or up with the modifier state
// SDL gives with it, or typed text.
struct T_SdlKey {
    bool bUp;
    SDL_Keycode sym;
    SDL_Scancode sc;
    uint16_t mod;
    const char* pszText;  // a text input instead of a key
};
T_SdlKey Down(SDL_Keycode k, SDL_Scancode sc, uint16_t mod = 0) { return {false, k, sc, mod, nullptr}; }
T_SdlKey Up(SDL_Keycode k, SDL_Scancode sc, uint16_t mod = 0) { return {true, k, sc, mod, nullptr}; }
T_SdlKey Text(const char* psz) { return {false, 0, SDL_SCANCODE_UNKNOWN, 0, psz}; }

// The window messages the window backend makes of these SDL events.
std::vector<T_WindowMessage> vWindowMessages(const std::vector<T_SdlKey>& vKeys) {
    std::vector<T_WindowMessage> v;
    uint16_t wMod = 0;
    for (const T_SdlKey& k : vKeys) {
        if (k.pszText) {
            vTextInputMessages(k.pszText, iSdlModToKeyBits(wMod), v);
            continue;
        }
        wMod = k.mod;
        const T_WindowMessage m = tSdlKeyMessage(k.sym, k.mod, k.sc, false, k.bUp);
        if (m.uMsg) v.push_back(m);
    }
    return v;
}

// Every scripted key yields the events and the very messages its keys give
// in the window, in the same order.
TEST_F(KeyScriptTest, AScriptedKeyGivesWhatTheKeyboardGivesInTheWindow) {
    const uint16_t kS = KMOD_LSHIFT, kC = KMOD_LCTRL, kA = KMOD_LALT;
    struct T_Case {
        const char* pszScript;
        std::vector<T_SdlKey> vKeys;
    };
    const T_Case cases[] = {
        {"SPACE", {Down(SDLK_SPACE, SDL_SCANCODE_SPACE), Text(" "), Up(SDLK_SPACE, SDL_SCANCODE_SPACE)}},
        {".", {Down(SDLK_PERIOD, SDL_SCANCODE_PERIOD), Text("."), Up(SDLK_PERIOD, SDL_SCANCODE_PERIOD)}},
        {"-", {Down(SDLK_MINUS, SDL_SCANCODE_MINUS), Text("-"), Up(SDLK_MINUS, SDL_SCANCODE_MINUS)}},
        {"A", {Down(SDLK_a, SDL_SCANCODE_A), Text("a"), Up(SDLK_a, SDL_SCANCODE_A)}},
        {"2", {Down(SDLK_2, SDL_SCANCODE_2), Text("2"), Up(SDLK_2, SDL_SCANCODE_2)}},
        {"%",
         {Down(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, kS), Down(SDLK_5, SDL_SCANCODE_5, kS), Text("%"),
          Up(SDLK_5, SDL_SCANCODE_5, kS), Up(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT)}},
        {"TEXT:B",
         {Down(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, kS), Down(SDLK_b, SDL_SCANCODE_B, kS), Text("B"),
          Up(SDLK_b, SDL_SCANCODE_B, kS), Up(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT)}},
        {"TEXT:+",
         {Down(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, kS), Down(SDLK_EQUALS, SDL_SCANCODE_EQUALS, kS), Text("+"),
          Up(SDLK_EQUALS, SDL_SCANCODE_EQUALS, kS), Up(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT)}},
        {"A_F3",
         {Down(SDLK_LALT, SDL_SCANCODE_LALT, kA), Down(SDLK_F3, SDL_SCANCODE_F3, kA), Up(SDLK_F3, SDL_SCANCODE_F3, kA),
          Up(SDLK_LALT, SDL_SCANCODE_LALT)}},
        {"C_D",
         {Down(SDLK_LCTRL, SDL_SCANCODE_LCTRL, kC), Down(SDLK_d, SDL_SCANCODE_D, kC), Up(SDLK_d, SDL_SCANCODE_D, kC),
          Up(SDLK_LCTRL, SDL_SCANCODE_LCTRL)}},
        {"AS_F1",
         {Down(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, kS), Down(SDLK_LALT, SDL_SCANCODE_LALT, kS | kA),
          Down(SDLK_F1, SDL_SCANCODE_F1, kS | kA), Up(SDLK_F1, SDL_SCANCODE_F1, kS | kA),
          Up(SDLK_LALT, SDL_SCANCODE_LALT, kS), Up(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT)}},
        {"S_TAB",
         {Down(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, kS), Down(SDLK_TAB, SDL_SCANCODE_TAB, kS), Up(SDLK_TAB, SDL_SCANCODE_TAB, kS),
          Up(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT)}},
        {"C_+",
         {Down(SDLK_LCTRL, SDL_SCANCODE_LCTRL, kC), Down(SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, kC),
          Up(SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, kC), Up(SDLK_LCTRL, SDL_SCANCODE_LCTRL)}},
        {"ENTER", {Down(SDLK_RETURN, SDL_SCANCODE_RETURN), Up(SDLK_RETURN, SDL_SCANCODE_RETURN)}},
        {"ESC", {Down(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE), Up(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE)}},
        {"BACKSPACE", {Down(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE), Up(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE)}},
        {"F1", {Down(SDLK_F1, SDL_SCANCODE_F1), Up(SDLK_F1, SDL_SCANCODE_F1)}},
        {"PGDN", {Down(SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN), Up(SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN)}},
        {"DOWN", {Down(SDLK_DOWN, SDL_SCANCODE_DOWN), Up(SDLK_DOWN, SDL_SCANCODE_DOWN)}},
        {"DEL", {Down(SDLK_DELETE, SDL_SCANCODE_DELETE), Up(SDLK_DELETE, SDL_SCANCODE_DELETE)}},
        {"A_ENTER",
         {Down(SDLK_LALT, SDL_SCANCODE_LALT, kA), Down(SDLK_RETURN, SDL_SCANCODE_RETURN, kA),
          Up(SDLK_RETURN, SDL_SCANCODE_RETURN, kA), Up(SDLK_LALT, SDL_SCANCODE_LALT)}},
    };
    for (const T_Case& c : cases) {
        SCOPED_TRACE(c.pszScript);
        // The keyboard in the window.
        const std::vector<T_WindowMessage> vWindow = vWindowMessages(c.vKeys);
        vResetInputMessageState();
        for (const T_WindowMessage& m : vWindow) uPostInputMessage(0, m.uMsg, m.wParam, m.lParam);
        const std::string sWindowEvents = sDrain();
        ASSERT_FALSE(sWindowEvents.empty());
        // The same keys scripted: offered by the screen's wait, delivered by the pump.
        vResetInputMessageState();
        g_vSeen.clear();
        vSetKeyScript(c.pszScript);
        ASSERT_TRUE(bOfferScriptedKey());
        EXPECT_EQ(sDrain(), "") << "nothing before the pump delivers it";
        vPump();
        EXPECT_EQ(sDrain(), sWindowEvents);
        EXPECT_EQ(sMessages(g_vSeen), sMessages(vWindow));
        EXPECT_EQ(iCurrentModifiers(), 0) << "every key is up again";
    }
}
#endif

// The next key waits until the one before it has been delivered whole, as
// it waits for a queue that is not empty; a code without a key goes
// straight to the screen's queue.
TEST_F(KeyScriptTest, AKeyOnItsWayHoldsTheNextBack) {
    vSetKeyScript("1,SPACE,CODE:65503");
    ASSERT_TRUE(bOfferScriptedKey());
    EXPECT_EQ(g_iWakes, 1) << "the pump is woken for it";
    EXPECT_FALSE(bOfferScriptedKey()) << "the first key is still on its way";
    EXPECT_EQ(iScriptedKeysLeft(), 2);
    vPump();
    EXPECT_FALSE(bOfferScriptedKey()) << "its events are still queued";
    EXPECT_EQ(sDrain(), std::to_string(KEY_CHAR_EVENT) + "/1/49 49/0/0 ");
    ASSERT_TRUE(bOfferScriptedKey());
    vPump();
    EXPECT_EQ(sDrain(), std::to_string(KEY_SPACE) + "/0/0 " + std::to_string(KEY_CHAR_EVENT) + "/1/32 ")
        << "the space bar's key, then its character";
    ASSERT_TRUE(bOfferScriptedKey());
    EXPECT_EQ(sDrain(), "65503/0/0 ") << "a mouse code needs no pump";
    EXPECT_EQ(iScriptedKeysLeft(), 0);
}

// The script's end is told once, when a screen waits for a key after the
// last one has been delivered and read: a run waits for it instead of for a
// fixed time, however long the last key's screen takes to open.
TEST_F(KeyScriptTest, TheEndIsToldOnceTheLastKeyIsReadAndAScreenWaits) {
    C_TraceCapture trace;
    const auto iEnds = [&trace] {
        const auto v = trace.vLines();
        return std::count_if(v.begin(), v.end(), [](const std::string& s) { return s.rfind("[keys-end]", 0) == 0; });
    };
    EXPECT_FALSE(bOfferScriptedKey());
    EXPECT_EQ(iEnds(), 0) << "no script, no end to tell";
    vSetKeyScript("1,2");
    ASSERT_TRUE(bOfferScriptedKey());
    vPump();
    sDrain();
    ASSERT_TRUE(bOfferScriptedKey());
    EXPECT_FALSE(bOfferScriptedKey());
    EXPECT_EQ(iEnds(), 0) << "the last key is still on its way";
    vPump();
    EXPECT_FALSE(bOfferScriptedKey());
    EXPECT_EQ(iEnds(), 0) << "the last key waits in the screen's queue, unread";
    sDrain();
    EXPECT_FALSE(bOfferScriptedKey());
    EXPECT_FALSE(bOfferScriptedKey());
    EXPECT_EQ(iEnds(), 1) << "read, and a screen waits: told, once";
    vSetKeyScript("3");
    ASSERT_TRUE(bOfferScriptedKey());
    vPump();
    sDrain();
    EXPECT_FALSE(bOfferScriptedKey());
    EXPECT_EQ(iEnds(), 2) << "a new script is told again";
}

}  // namespace
