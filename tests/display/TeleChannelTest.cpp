/*
 * Texts sent by the tele functions go through a named channel, and the test reads them at the
 * other end. The fixture opens the listener, and vDrain takes each text off, notes it and passes
 * it to vOnTeleChannelText, which splits it and calls the matching show or clear method of the
 * recording lines. Nothing reaches the lines until the test drains the channel or passes a text in
 * itself. A manual clock drives the throttling of stock texts, and a last test lets the texts draw
 * on a screen.
 */
#include "display/TeleChannel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "support/GuiTestScreen.h"
#include "foundation/Channel.h"

using ::testing::ElementsAre;

namespace {

class C_Lines : public I_TeleLines {
public:
    void vShowMessage(const std::string& s) override { v.push_back("msg " + s); }
    void vClearMessage() override { v.push_back("msg <cleared>"); }
    void vShowTransType(const std::string& s) override { v.push_back("type " + s); }
    void vClearTransType() override { v.push_back("type <cleared>"); }
    void vShowStock(const std::string& s) override { v.push_back("stock " + s); }
    void vClearStock() override { v.push_back("stock <cleared>"); }
    std::vector<std::string> v;
};

class TeleChannelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Tele state lives outside the fixture, so it is reset before and after each test.
        vResetTeleState();
        vSetTeleLines(&m_lines);
        N_Platform::vSetClock(&m_clock);
        m_clock.m_dwTick = 1000;
        ASSERT_GE(m_listener.iOpenListener(kTeleChannelName), 0);
    }
    void TearDown() override {
        m_listener.vClose();
        // The clock and the lines are members of the fixture, so the pointers to them are taken
        // back before it is destroyed.
        N_Platform::vSetClock(nullptr);
        vSetTeleLines(nullptr);
        vResetTeleState();
    }
    std::vector<std::string> vDrain() {
        std::vector<std::string> v;
        while (m_listener.bHasMessage()) {
            const std::string s(reinterpret_cast<const char*>(m_listener.pFrontData()),
                                static_cast<size_t>(m_listener.iFrontSize()));
            // The zero counts in the message size; going through c_str() below drops it again.
            EXPECT_EQ(s.back(), '\0');  // sent with its terminating zero
            v.push_back(s.c_str());
            vOnTeleChannelText(s.c_str());
            m_listener.vPopFront();
        }
        return v;
    }
    N_System::N_Channel::C_Channel m_listener;
    N_Platform::C_ManualClock m_clock;
    C_Lines m_lines;
};

TEST_F(TeleChannelTest, WorkerTextsReachTheThreeLines) {
    std::thread worker([] {
        vTeleTransType("日線");
        vTeleMessage("轉檔中 50%");
        vTeleStockMsg("2330 台積電");
        vTeleMessageClear();
        vTeleTransTypeClear();
        vTeleStockMsgClear();
    });
    // Joining first means the six texts are already sent when the channel is drained once.
    worker.join();
    EXPECT_THAT(vDrain(), ElementsAre("TransTypeMessage,日線", "Message,轉檔中 50%", "StockMsg,2330 台積電",
                                      "Message,Clear", "TransTypeMessage,Clear", "StockMsg,Clear"));
    EXPECT_THAT(m_lines.v, ElementsAre("type 日線", "msg 轉檔中 50%", "stock 2330 台積電", "msg <cleared>",
                                       "type <cleared>", "stock <cleared>"));
    EXPECT_EQ(sCurrentTeleMessage(), "");
}

// A text counts when it splits into exactly two non-empty parts, a known name and a value. Empty
// parts are skipped, so the last case still yields a name and "x", while "Message,a,b" has three
// parts and does nothing.
TEST_F(TeleChannelTest, ReceivedTexts) {
    const struct {
        const char* pszText;
        std::vector<std::string> v;
    } cases[] = {
        {"Message,Clear", {"msg <cleared>"}},
        {"Message,clear", {"msg clear"}},  // the lower-case word is shown
        {"Message,", {}},
        {"Message,a,b", {}},
        {"message,x", {}},
        {"Unknown,x", {}},
        {"StockMsg,許功", {"stock 許功"}},  // trail byte 0x5C is no separator
        {",,TransTypeMessage,,x,", {"type x"}},
    };
    for (const auto& c : cases) {
        m_lines.v.clear();
        vOnTeleChannelText(c.pszText);
        EXPECT_EQ(m_lines.v, c.v) << c.pszText;
    }
}

TEST_F(TeleChannelTest, StockTextsAreThrottled) {
    vTeleStockMsg("A");
    m_clock.m_dwTick += 100;
    vTeleStockMsg("B");
    m_clock.m_dwTick += 100;
    vTeleStockMsg("C");
    // B and C come 100 and 200 ms after A and are dropped; a dropped text does not become the
    // current one.
    EXPECT_EQ(sCurrentTeleStockMsg(), "A");
    vTeleStockMsgClear();  // never throttled
    // This is 501 ms after A, enough for D to be sent.
    m_clock.m_dwTick = 1501;
    vTeleStockMsg("D");
    EXPECT_THAT(vDrain(), ElementsAre("StockMsg,A", "StockMsg,Clear", "StockMsg,D"));
    // Across the wrap of the tick counter.
    m_clock.m_dwTick = 0xFFFFFF00u;
    vTeleStockMsg("E");
    // In unsigned arithmetic F comes 0x110 = 272 ms after E and is dropped, and G comes 0x300 =
    // 768 ms after E and is sent, although both ticks are smaller numbers than E's.
    m_clock.m_dwTick = 0x00000010u;
    vTeleStockMsg("F");
    m_clock.m_dwTick = 0x00000200u;
    vTeleStockMsg("G");
    EXPECT_THAT(vDrain(), ElementsAre("StockMsg,E", "StockMsg,G"));
}

class TeleChannelScreenTest : public guitest::C_GuiScreenTest {};

TEST_F(TeleChannelScreenTest, DrawsInTheMessageAreas) {
    // With no lines set, the text is drawn on the screen itself.
    vSetTeleLines(nullptr);
    const std::vector<uint8_t> vBefore = vSurface();
    vOnTeleChannelText("Message,ABC");
    EXPECT_NE(vSurface(), vBefore);
    const std::vector<uint8_t> vShown = vSurface();
    vOnTeleChannelText("Message,Clear");
    EXPECT_NE(vSurface(), vShown);
}

}  // namespace
