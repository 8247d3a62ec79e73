#include "display/InputMessages.h"

#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/WinMsg.h"
#include "support/FakeInput.h"
#include "platform/Big5.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int VK_SHIFT = 16, VK_CONTROL = 17, VK_MENU = 18;

struct T_Msg {
    uint32_t msg;
    uint64_t w;
    int64_t l = 0;
    uint16_t screen = 0;
};

T_Msg Down(int vk) { return {WM_KEYDOWN, static_cast<uint64_t>(vk)}; }
T_Msg Up(int vk) { return {WM_KEYUP, static_cast<uint64_t>(vk)}; }
T_Msg Char(int c) { return {WM_CHAR, static_cast<uint64_t>(c)}; }
int64_t Pos(int x, int y) { return (static_cast<int64_t>(static_cast<uint16_t>(y)) << 16) | static_cast<uint16_t>(x); }

// Events as "code/flags/x/y" per screen, '|' between screens.
struct T_Case {
    const char* name;
    std::vector<T_Msg> msgs;
    std::string events;
};

void PrintTo(const T_Case& c, std::ostream* os) { *os << c.name; }

class InputMessagesTest : public ::testing::TestWithParam<T_Case> {
protected:
    void SetUp() override {
        vCreateInputQueues(2);
        vResetInputMessageState();
    }
    void TearDown() override {
        vCreateInputQueues(0);
        vResetInputMessageState();
    }
    std::string sDrain() {
        std::string out;
        for (int s = 0; s < 2; ++s) {
            if (s) out += "|";
            m_host.m_iScreen = s;
            T_InputEvent ev;
            while (iReadInputEvent(ev)) {
                out += std::to_string(ev.wCode) + "/" + std::to_string(ev.cFlags);
                if (ev.nX || ev.nY) out += "/" + std::to_string(ev.nX) + "/" + std::to_string(ev.nY);
                out += " ";
            }
        }
        return out;
    }
    C_FakeInputHost m_host;
};

TEST_P(InputMessagesTest, MessagesBecomeTheseEvents) {
    for (const auto& m : GetParam().msgs) uPostInputMessage(m.screen, m.msg, m.w, m.l);
    EXPECT_EQ(sDrain(), GetParam().events);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, InputMessagesTest,
    ::testing::Values(
        // "a": the key press posts nothing, the character its event and key.
        T_Case{"LetterA", {Down('A'), Char('a'), Up('A')}, "65392/1/97/0 65/0 |"},
        T_Case{"ShiftA", {Down(VK_SHIFT), Down('A'), Char('A'), Up('A'), Up(VK_SHIFT)}, "321/1 65392/1/65/0 65/0 |"},
        T_Case{"Shift1", {Down(VK_SHIFT), Down('1'), Char('!')}, "33/1 65392/1/33/0 |"},
        T_Case{"ShiftF1", {Down(VK_SHIFT), Down(112)}, "400/1 |"},
        T_Case{"CtrlAltShiftF1", {Down(VK_CONTROL), Down(VK_MENU), Down(VK_SHIFT), Down(112)}, "1936/7 |"},
        T_Case{"CtrlShiftTab", {Down(VK_CONTROL), Down(VK_SHIFT), Down(9)}, "777/3 |"},
        T_Case{"Numpad5", {Down(101), Char('5')}, "65392/1/53/0 53/0 |"},
        T_Case{"CtrlNumpad5", {Down(VK_CONTROL), Down(101)}, "613/2 |"},
        T_Case{"CtrlA", {Down(VK_CONTROL), Down('A'), Up('A'), Up(VK_CONTROL), Down('B'), Char('b')},
               "577/2 65392/1/98/0 66/0 |"},
        T_Case{"AltF10ByContextBit", {{WM_SYSKEYDOWN, 121, KEY_ALT_CONTEXT}}, "1177/4 |"},
        T_Case{"ModifiersAlonePostNothing", {Down(VK_SHIFT), Down(VK_CONTROL), Down(VK_MENU), Down(44)}, "|"},
        T_Case{"PrintScreenOnRelease", {Down(44), Up(44), Down(VK_CONTROL), Up(44)}, "160/0 672/2 |"},
        T_Case{"ShiftF12Minimises", {Down(VK_SHIFT), Down(123)}, "|"},
        T_Case{"OtherScreen", {{WM_KEYDOWN, 27, 0, 1}, {WM_CHAR, 'x', 0, 1}}, "|27/0 65392/1/120/0 88/0 "},
        // A double-byte input-method character: one event, and the two
        // character messages that follow it are skipped.
        T_Case{"ImeDoubleByte", {{WM_IME_CHAR_MSG, 0xA4A4}, Char(0xA4), Char(0xA4), Char('q')},
               "65392/2/-23388/0 65392/1/113/0 81/0 |"},
        T_Case{"ImeSingleByte", {{WM_IME_CHAR_MSG, 'k'}, Char('k'), Char('m')}, "65392/1/107/0 75/0 65392/1/109/0 77/0 |"},
        // Window-manager commands post no code; maximise redraws.
        T_Case{"SystemCommands",
               {{WM_SYSCOMMAND, 61472}, {WM_SYSCOMMAND, 61440}, {WM_SYSCOMMAND, 61456}, {WM_SYSCOMMAND, 61536},
                {WM_SYSCOMMAND, 61696}, {WM_SYSCOMMAND, 61490}, {WM_SYSCOMMAND, 61488, 0, 1}},
               "65385/0 |65385/0 "},
        T_Case{"MaximisedWindowRedrawsScreen0", {{WM_SIZE, SIZE_MAXIMIZED, 0, 1}, {WM_SIZE, SIZE_RESTORED, 0, 1}},
               "65385/0 |"}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Mouse, InputMessagesTest,
    ::testing::Values(
        T_Case{"WheelBeforeAnyClick", {{WM_MOUSEWHEEL, 120u << 16, Pos(50, 60), 1}}, "65498/0 |"},
        T_Case{"WheelGoesToTheLastButton",
               {{WM_RBUTTONDOWN, 2, Pos(7, 8), 1}, {WM_RBUTTONUP, 0, Pos(9, 9), 1},
                {WM_MOUSEWHEEL, (0xFF88ull << 16) | 4, Pos(500, 500), 0}},
               "|65503/2/7/8 65504/0/9/9 65499/4/9/9 "},
        T_Case{"Buttons",
               {{WM_LBUTTONDOWN, 1, Pos(1, 2)}, {WM_LBUTTONUP, 0, Pos(1, 2)}, {WM_LBUTTONDBLCLK, 1, Pos(1, 2)},
                {WM_MBUTTONDOWN, 16, Pos(-3, 4)}, {WM_MBUTTONUP, 0, Pos(0, 4)}, {WM_MBUTTONDBLCLK, 16, Pos(0, 4)},
                {WM_RBUTTONDBLCLK, 2, Pos(5, 5)}},
               "65500/1/1/2 65501/0/1/2 65502/1/1/2 65506/16/-3/4 65507/0/0/4 65508/16/0/4 65505/2/5/5 |"},
        // Moves are only recorded while a screen does not track them.
        T_Case{"MovesNotTracked", {{WM_MOUSEMOVE, 0, Pos(10, 20)}, {WM_MOUSEMOVE, 1, Pos(11, 21)}}, "|"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InputMessages, FunctionKeysAreHandled) {
    vCreateInputQueues(1);
    vResetInputMessageState();
    EXPECT_EQ(uPostInputMessage(0, WM_KEYDOWN, 112, 0), 1);
    EXPECT_EQ(uPostInputMessage(0, WM_KEYUP, 123, 0), 1);
    EXPECT_EQ(uPostInputMessage(0, WM_KEYDOWN, 27, 0), 0);
    EXPECT_EQ(uPostInputMessage(0, WM_SYSCOMMAND, 61536, 0), 1);
    EXPECT_EQ(uPostInputMessage(0, WM_SYSCOMMAND, 61472, 0), 0) << "minimise is carried out by the window";
    vCreateInputQueues(0);
}

TEST(InputMessages, TextInputBecomesCharacterMessages) {
    struct {
        const char* utf8;
        int mods;
        std::vector<std::pair<uint32_t, uint64_t>> msgs;
    } cases[] = {
        {"a!", 0, {{WM_CHAR, 'a'}, {WM_CHAR, '!'}}},
        {"中", 0, {{WM_IME_CHAR_MSG, 0xA4A4}, {WM_CHAR, 0xA4}, {WM_CHAR, 0xA4}}},
        {"許", 1, {{WM_IME_CHAR_MSG, 0xB35C}, {WM_CHAR, 0xB3}, {WM_CHAR, 0x5C}}},
        {"a", KEYMOD_CTRL, {}},
        {"a", KEYMOD_ALT, {}},
    };
    for (const auto& c : cases) {
        std::vector<T_WindowMessage> out;
        // The test source is Big5 at run time; the text input is UTF-8.
        vTextInputMessages(N_Platform::sBig5ToUtf8(c.utf8), c.mods, out);
        ASSERT_EQ(out.size(), c.msgs.size()) << c.utf8;
        for (size_t i = 0; i < out.size(); ++i) {
            EXPECT_EQ(out[i].uMsg, c.msgs[i].first);
            EXPECT_EQ(out[i].wParam, c.msgs[i].second);
        }
    }
}

TEST(InputMessages, TypedChineseReachesTheQueueOnce) {
    C_FakeInputHost host;
    vCreateInputQueues(1);
    vResetInputMessageState();
    std::vector<T_WindowMessage> out;
    vTextInputMessages(N_Platform::sBig5ToUtf8("中a"), 0, out);
    for (const auto& m : out) uPostInputMessage(0, m.uMsg, m.wParam, m.lParam);
    T_InputEvent ev;
    ASSERT_EQ(iReadInputEvent(ev), KEY_CHAR_EVENT);
    EXPECT_EQ(ev.cFlags, 2);
    ASSERT_EQ(iReadInputEvent(ev), KEY_CHAR_EVENT);
    EXPECT_EQ(ev.nX, 'a');
    EXPECT_EQ(iReadInputEvent(ev), 'A');
    EXPECT_EQ(iReadInputEvent(ev), 0);
    vCreateInputQueues(0);
}

TEST(InputMessages, SdlKeysMapToVirtualKeys) {
    struct {
        int32_t sym;
        int vk;
    } cases[] = {
        {'a', 'A'}, {'z', 'Z'}, {'0', '0'}, {'\r', 13}, {'\t', 9}, {27, 27}, {' ', 32}, {'\b', 8},
        {';', 186}, {'=', 187}, {',', 188}, {'-', 189}, {'.', 190}, {'/', 191}, {'`', 192},
        {'[', 219}, {'\\', 220}, {']', 221}, {'\'', 222},
        {0x4000003A, 112} /* F1 */, {0x40000045, 123} /* F12 */, {0x40000046, 44} /* Print Screen */,
        {0x4000004B, 33} /* Page Up */, {0x40000050, 37} /* Left */, {0x40000049, 45} /* Insert */,
        {0x4000005D, 101} /* keypad 5 */, {0x40000062, 96} /* keypad 0 */, {0x40000055, 106} /* keypad * */,
        {0x400000E1, 16} /* left Shift */, {0x400000E0, 17} /* left Ctrl */, {0x400000E2, 18} /* left Alt */,
        {0x40000039, 20} /* Caps Lock */, {0x40000053, 144} /* Num Lock */, {0x40000068, 124} /* F13 */,
        {0x400000FF, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(iSdlKeyToVirtualKey(c.sym), c.vk) << std::hex << c.sym;
    EXPECT_EQ(iSdlModToKeyBits(0x0001 | 0x0080 | 0x0200), 7);
    EXPECT_EQ(iSdlModToKeyBits(0x1000 /* Num */), 0);
}

}  // namespace
