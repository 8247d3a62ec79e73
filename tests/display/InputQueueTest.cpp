#include "display/InputQueue.h"

#include "foundation/KeyCode.h"
#include "support/FakeInput.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

class InputQueueTest : public ::testing::Test {
protected:
    void SetUp() override { vCreateInputQueues(2); }
    void TearDown() override { vCreateInputQueues(0); }
    std::vector<T_InputEvent> vDrain(int screen) {
        m_host.m_iScreen = screen;
        std::vector<T_InputEvent> out;
        T_InputEvent ev;
        while (iReadInputEvent(ev) != 0) out.push_back(ev);
        return out;
    }
    C_FakeInputHost m_host;
};

TEST(KeyCodes, VirtualKeysWithModifiers) {
    struct {
        int vk, mods, code;
    } cases[] = {
        {112, 1, 400},          // Shift+F1
        {65, 2, 577},           // Ctrl+A
        {121, 4, 1177},         // Alt+F10
        {112, 3, 912},          // Ctrl+Shift+F1
        {112, 7, 1936},         // Ctrl+Alt+Shift+F1
        {9, 3, 777},            // Ctrl+Shift+Tab
        {49, 1, 33},            // Shift+1 is "!"
        {65, 1, 321},           // Shift+A
        {101, 2, 613},          // Ctrl+number-pad 5
        {123, 0, 155},          // F12
        {33, 0, 129}, {40, 0, 136}, {45, 0, 141}, {46, 0, 142},
        {20, 0, 162}, {44, 0, 160}, {91, 0, 163}, {92, 0, 164}, {93, 0, 165}, {144, 0, 161}, {145, 0, 166},
        {106, 0, 42}, {107, 0, 43}, {109, 0, 45}, {110, 0, 46}, {111, 0, 47},
        {186, 0, 59}, {187, 0, 61}, {188, 0, 44}, {189, 0, 45}, {190, 0, 46}, {191, 0, 47}, {192, 0, 96},
        {219, 0, 91}, {220, 0, 92}, {221, 0, 93}, {222, 0, 39},
        {222, 1, 34}, {188, 1, 60}, {189, 1, 95}, {190, 1, 62}, {191, 1, 63}, {48, 1, 41}, {50, 1, 64},
        {54, 1, 94}, {57, 1, 40}, {186, 1, 58}, {187, 1, 43}, {219, 1, 123}, {220, 1, 124}, {221, 1, 125},
        {192, 1, 126},
        {8, 0, 8}, {13, 0, 13}, {27, 0, 27}, {32, 0, 32}, {124, 0, 124},  // F13 keeps its number
        {40, 4, 1160}, {13, 4, 1037},
    };
    for (const auto& c : cases) EXPECT_EQ(iMakeKeyCode(c.vk, c.mods), c.code) << c.vk << " mods " << c.mods;
}

TEST_F(InputQueueTest, KeysKeepTheirOrderAndGoToTheirScreen) {
    vPostInputEvent(112, 1, 1, 0, 0);
    vPostInputEvent(65, 2, 0, 0, 0);
    vPostInputEvent(13, 0, 0, 0, 0);
    vPostInputEvent(13, 0, 2, 0, 0);                // no such screen: dropped
    vPostInputEvent(VK_PROCESSKEY_CODE, 0, 0, 0, 0);  // input method still composing
    auto s0 = vDrain(0);
    ASSERT_EQ(s0.size(), 2u);
    EXPECT_EQ(s0[0].wCode, 577);
    EXPECT_EQ(s0[0].cFlags, 2);
    EXPECT_EQ(s0[1].wCode, 13);
    auto s1 = vDrain(1);
    ASSERT_EQ(s1.size(), 1u);
    EXPECT_EQ(s1[0].wCode, 400);
}

TEST_F(InputQueueTest, MouseCodesPassUnchanged) {
    vPostInputEvent(MOUSE_LBUTTON_DOWN, 1, 0, 30, 40);
    auto ev = vDrain(0);
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].wCode, MOUSE_LBUTTON_DOWN);
    EXPECT_EQ(ev[0].cFlags, 1);
    EXPECT_EQ(ev[0].nX, 30);
    EXPECT_EQ(ev[0].nY, 40);
}

TEST_F(InputQueueTest, SingleByteCharacterIsFollowedByItsKey) {
    vPostCharEvent(0, 'a');
    vPostCharEvent(0, '!');
    auto ev = vDrain(0);
    ASSERT_EQ(ev.size(), 4u);
    EXPECT_EQ(ev[0].wCode, KEY_CHAR_EVENT);
    EXPECT_EQ(ev[0].cFlags, 1);
    EXPECT_EQ(ev[0].nX, 'a');
    EXPECT_EQ(ev[1].wCode, 'A');
    EXPECT_EQ(ev[1].cFlags, 0);
    EXPECT_EQ(ev[2].nX, '!');
    EXPECT_EQ(ev[3].wCode, '!');
}

TEST_F(InputQueueTest, DoubleByteCharacterIsOneEventInTextOrder) {
    vPostCharEvent(0, 0xA4A4 + 1);  // lead 0xA4, trail 0xA5
    vPostTextEvent(0, 'z');
    auto ev = vDrain(0);
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[0].wCode, KEY_CHAR_EVENT);
    EXPECT_EQ(ev[0].cFlags, 2);
    EXPECT_EQ(static_cast<uint16_t>(ev[0].nX), 0xA5A4);
    EXPECT_EQ(ev[1].wCode, KEY_CHAR_EVENT);
    EXPECT_EQ(ev[1].nX, 'z');
}

TEST_F(InputQueueTest, MovesAreOnlyRecordedWhileNotTracked) {
    for (int i = 0; i < 5; ++i) vPostInputEvent(MOUSE_MOVE, 0, 0, i, i * 2);
    EXPECT_TRUE(vDrain(0).empty());
    int x = -1, y = -1;
    ASSERT_TRUE(bGetMousePos(x, y));
    EXPECT_EQ(x, 4);
    EXPECT_EQ(y, 8);
    m_host.m_iScreen = 7;
    EXPECT_FALSE(bGetMousePos(x, y));
}

TEST_F(InputQueueTest, HundredMovesThenAKeyGiveTheKeyThenOneMove) {
    EXPECT_FALSE(bSetMoveTracking(true));
    for (int i = 0; i < 100; ++i) vPostInputEvent(MOUSE_MOVE, 0, 0, i, 100 - i);
    vPostInputEvent(27, 0, 0, 0, 0);
    auto ev = vDrain(0);
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[0].wCode, 27);
    EXPECT_EQ(ev[1].wCode, MOUSE_MOVE);
    EXPECT_EQ(ev[1].nX, 99);
    EXPECT_EQ(ev[1].nY, 1);
    vPostInputEvent(MOUSE_MOVE, 0, 0, 5, 5);
    EXPECT_EQ(vDrain(0).size(), 1u);
    EXPECT_TRUE(bSetMoveTracking(false));
}

TEST_F(InputQueueTest, PostKeyFeedsTheCallersOwnQueue) {
    m_host.m_iScreen = 1;
    EXPECT_TRUE(bPostKey(321, 5));
    EXPECT_FALSE(bPostKey(VK_PROCESSKEY_CODE, 0));
    auto ev = vDrain(1);
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].wCode, 321);  // unchanged: no modifier arithmetic
    EXPECT_EQ(ev[0].cFlags, 5);
    m_host.m_iScreen = 9;
    EXPECT_FALSE(bPostKey(13, 0));
    T_InputEvent e;
    e.wCode = 99;
    EXPECT_EQ(iReadInputEvent(e), 0);
    EXPECT_EQ(e.wCode, 0);
}

TEST_F(InputQueueTest, QueuesGrowAndShrink) {
    vCreateInputQueues(600);
    EXPECT_EQ(iInputQueueCount(), 499);
    vPostInputEvent(13, 0, 498, 0, 0);
    vCreateInputQueues(1);
    EXPECT_EQ(iInputQueueCount(), 1);
    vCreateInputQueues(499);
    EXPECT_TRUE(vDrain(498).empty()) << "a re-created queue starts empty";
}

TEST_F(InputQueueTest, ProducerAndConsumerThreadsLoseNothing) {
    constexpr int kKeys = 20000;
    std::thread producer([] {
        for (int i = 0; i < kKeys; ++i) {
            vPostInputEvent(MOUSE_MOVE, 0, 0, i & 0x7FFF, 0);
            vPostInputEvent(1 + i % 200, 0, 0, 0, 0);
        }
    });
    int got = 0, expect = 0;
    bool inOrder = true;
    while (got < kKeys) {
        T_InputEvent ev;
        int code = iReadInputEvent(ev);
        if (code == 0) continue;
        // iMakeKeyCode maps some virtual keys; compare against the same map.
        if (code != iMakeKeyCode(1 + expect % 200, 0)) inOrder = false;
        ++expect, ++got;
    }
    producer.join();
    EXPECT_TRUE(inOrder);
}

}  // namespace
