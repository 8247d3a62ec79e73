// The emergency popup: what reaches the first screen, when, and for how long.
#include "support/NewsFixture.h"

#include "news/RealtimeMessage.h"
#include "shell/SystemConfig.h"

namespace N_NewsTest {
namespace {

// The hooks replace the screen and the popup: m_iScreen is the screen the popup code believes it
// is on, and m_vShown records each text with its seconds. The configuration is global, so it is
// saved and put back around each test.
class RealtimeMessage : public C_NewsFixture {
protected:
    void SetUp() override {
        C_NewsFixture::SetUp();
        m_tSaved = g_tConfig;
        g_tConfig.bShowEmergency = true;
        g_tConfig.iShowEmergencyTime = 30;
        T_EmergencyPopupHooks t;
        t.fnScreenIndex = [this] { return m_iScreen; };
        t.fnShow = [this](const std::string& s, int iSeconds) { m_vShown.emplace_back(s, iSeconds); };
        vSetEmergencyPopupHooks(t);
        vOpenRealtimeMessageListener();
    }
    // The hooks capture this fixture and are therefore cleared before it is gone.
    void TearDown() override {
        vCloseRealtimeMessageListener();
        vSetEmergencyPopupHooks({});
        g_tConfig = m_tSaved;
        C_NewsFixture::TearDown();
    }
    T_SystemConfig m_tSaved;
    int m_iScreen = 0;
    std::vector<std::pair<std::string, int>> m_vShown;
};

// Each call takes at most one message and adds a line end to it. On screen 1 nothing is taken, so
// "first" is still waiting when screen 0 returns. The empty text never enters the queue, and the
// last call finds nothing left.
TEST_F(RealtimeMessage, OneMessagePerKeyReadOnTheFirstScreenOnly) {
    vPostEmergencyText("first");
    vPostEmergencyText("");
    vPostEmergencyText("second");
    m_iScreen = 1;
    iShowEmergencyNewsPopup();
    EXPECT_TRUE(m_vShown.empty());
    m_iScreen = 0;
    iShowEmergencyNewsPopup();
    EXPECT_EQ(m_vShown, (std::vector<std::pair<std::string, int>>{{"first\r\n", 30}}));
    iShowEmergencyNewsPopup();
    iShowEmergencyNewsPopup();
    EXPECT_EQ(m_vShown, (std::vector<std::pair<std::string, int>>{{"first\r\n", 30}, {"second\r\n", 30}}));
}

TEST_F(RealtimeMessage, PopupSeconds) {
    const struct {
        int iSetting, iSeconds;
    } aCases[] = {{1, 1}, {30, 30}, {300, 300}, {301, 30}, {0, 30}, {-5, 30}};
    for (const auto& c : aCases) {
        m_vShown.clear();
        g_tConfig.iShowEmergencyTime = c.iSetting;
        vPostEmergencyText("x");
        iShowEmergencyNewsPopup();
        ASSERT_EQ(m_vShown.size(), 1u) << c.iSetting;
        EXPECT_EQ(m_vShown[0].second, c.iSeconds) << c.iSetting;
    }
}

// The setting counts both when posting and when showing. "waiting" was queued while it was on, but
// the call made while it is off uses it up, so switching back on does not bring it back.
TEST_F(RealtimeMessage, SwitchedOffNothingIsPostedAndWaitingOnesAreDropped) {
    vPostEmergencyText("waiting");
    g_tConfig.bShowEmergency = false;
    vPostEmergencyText("not posted");
    iShowEmergencyNewsPopup();  // taken, traced, not shown
    g_tConfig.bShowEmergency = true;
    iShowEmergencyNewsPopup();
    EXPECT_TRUE(m_vShown.empty());
}

TEST_F(RealtimeMessage, EmergencyItemReachesThePopup) {
    T_NewsHost t = tHost();
    t.fnPostEmergency = [](const std::string& s) { vPostEmergencyText(s); };
    C_NewsKernel::vStart(t);
    // The story is what arrives at the popup; the headline "e" does not.
    vFeedItem(9966, 4, "e", "typhoon: markets closed");
    iShowEmergencyNewsPopup();
    EXPECT_EQ(m_vShown, (std::vector<std::pair<std::string, int>>{{"typhoon: markets closed\r\n", 30}}));
}

TEST_F(RealtimeMessage, MissingWaveFilePlaysNothing) {
    std::vector<std::string> vPlayed;
    vSetWavePlayer([&](const std::string& s, bool, bool) {
        vPlayed.push_back(s);
        return true;
    });
    C_WaveSound w;
    w.vSetFile("AlarmWav.wav");
    EXPECT_FALSE(w.bPlay());
    vTouch("AlarmWav.wav");
    EXPECT_TRUE(w.bPlay());
    // The player refers to the local vPlayed and must be removed before the test ends. Without a
    // player bPlay answers false even though the file exists.
    vSetWavePlayer({});
    EXPECT_FALSE(w.bPlay());
    EXPECT_EQ(vPlayed, (std::vector<std::string>{sNative("AlarmWav.wav")}));
}

}  // namespace
}  // namespace N_NewsTest
