// The session names the connect step asks for, answered from the session
// link: the login wait on an injected clock, the configured address and a
// connect without a real session.
#include "app/SessionEntries.h"

#include "display/InputQueue.h"
#include "feed/RequestPackets.h"
#include "foundation/Channel.h"
#include "foundation/KeyCode.h"
#include "platform/Clock.h"
#include "shell/MissingServices.h"
#include "shell/ScreenCodes.h"
#include "shell/ScreenDispatch.h"
#include "shell/ShellState.h"
#include "shell/ScreenEntries.h"
#include "shell/SystemConfig.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

class C_ClockHost : public I_InputHost {
public:
    C_ClockHost() {
        vSetInputHost(this);
        N_Platform::vSetClock(&m_clock);
    }
    ~C_ClockHost() override {
        vSetInputHost(nullptr);
        N_Platform::vSetClock(nullptr);
    }
    int iCurrentScreenIndex() override { return 0; }
    void vFlushScreen() override {}
    void vFlushScreenLocked() override {}
    void vSleep(uint32_t ms) override {
        m_clock.m_dwTick += ms;
        if (m_fnOnSleep) m_fnOnSleep(m_clock.m_dwTick);
    }
    N_Platform::C_ManualClock m_clock;
    std::function<void(uint32_t)> m_fnOnSleep;
};

class C_SessionEntriesFakeLink : public C_MissingSession {
public:
    bool bReconnect(const std::string& s) override {
        m_sReconnected = s;
        return true;
    }
    void vSendTSLogin() override { ++m_iLogins; }
    std::string m_sReconnected;
    int m_iLogins = 0;
};

class SessionEntriesTest : public ::testing::Test {
protected:
    void SetUp() override {
        vCreateInputQueues(1);
        vClearEntries();
        vResetScreenLoopFlags();
    }
    void TearDown() override {
        vClearEntries();
        vResetScreenLoopFlags();
        vCreateInputQueues(0);
        g_tConfig.sIpAddr.clear();
        g_tConfig.sIpAddrBk.clear();
    }
    C_ClockHost m_host;
    C_SessionEntriesFakeLink m_link;
    C_MissingSystem m_system;
};

TEST_F(SessionEntriesTest, LoginWaitEndsOnTheSessionStateOrEscapeOrAfterNinetySeconds) {
    struct T_Case {
        int iStateAt1s;  // -1: none
        bool bEscape;
        bool bExpected;
        int iStateAfter;
        uint32_t dwMinElapsed, dwMaxElapsed;
    } const cases[] = {
        {6, false, true, 6, 1000, 1100},     // logged in
        {4, false, false, 4, 90000, 90100},  // 4 does not end the wait
        {2, false, false, 2, 1000, 1100},    // the session's login time-out
        {8, false, false, 8, 1000, 1100},    // rack full
        {-1, true, false, 5, 1000, 1100},    // ESC breaks the connection off
        {-1, false, false, 255, 90000, 90100},
    };
    for (const auto& c : cases) {
        m_link.vSetTSState(255);
        const uint32_t t0 = m_host.m_clock.m_dwTick;
        bool bDone = false;
        m_host.m_fnOnSleep = [&](uint32_t dwNow) {
            if (bDone || dwNow - t0 < 1000) return;
            bDone = true;
            if (c.iStateAt1s >= 0) m_link.vSetTSState(c.iStateAt1s);
            if (c.bEscape) vPostInputEvent(KEY_ESC, 0, 0, 0, 0);
        };
        EXPECT_EQ(bWaitForLogin(m_link), c.bExpected) << c.iStateAt1s;
        const uint32_t dwElapsed = m_host.m_clock.m_dwTick - t0;
        EXPECT_GE(dwElapsed, c.dwMinElapsed) << c.iStateAt1s;
        EXPECT_LE(dwElapsed, c.dwMaxElapsed) << c.iStateAt1s;
        EXPECT_EQ(m_link.iGetTSState(), c.iStateAfter) << c.iStateAt1s;
        m_host.m_fnOnSleep = nullptr;
    }
}

TEST_F(SessionEntriesTest, AddressComesFromTheConfigurationAndHostNamesResolve) {
    vRegisterSessionEntries(m_link, m_system, true);
    g_tConfig.sIpAddr = "10.0.0.1";
    g_tConfig.sIpAddrBk = "localhost";
    T_EntryCall c;
    c.pszName = "bCheckServerAddress";
    EXPECT_EQ(iCallService(c, 0), 1);
    EXPECT_EQ(c.sText, "10.0.0.1");
    g_tLoopFlags.bBackupAddress = true;
    EXPECT_EQ(iCallService(c, 0), 1);
    EXPECT_EQ(c.sText, "127.0.0.1") << "the backup address, resolved";
    g_tConfig.sIpAddrBk.clear();
    EXPECT_EQ(iCallService(c, 0), 0) << "nothing configured";
    EXPECT_EQ(c.sText, "");
    // The stored address is what the transport reopens to.
    iCallService("vStoreAddress", 0, int(0x0A000203));
    EXPECT_EQ(iCallService("bReconnect", 0), 1);
    EXPECT_EQ(m_link.m_sReconnected, "10.0.2.3");
}

TEST_F(SessionEntriesTest, WithoutARealSessionNoLinkOpensAndTheSessionsOwnNamesStay) {
    vRegisterEntry("iSessionState", [](T_EntryCall&) { return 42; });
    vRegisterSessionEntries(m_link, m_system, false);
    EXPECT_EQ(iCallService("iSessionState", 0), 42) << "a name the session registered is not replaced";
    iCallService("vStoreAddress", 0, int(0x7F000001));
    EXPECT_EQ(iCallService("bReconnect", 1), 0);
    EXPECT_EQ(m_link.m_sReconnected, "") << "the stand-in is never asked to open a link";
    m_link.vSetTSState(6);
    EXPECT_EQ(iCallService("bLoginAndWait", 0), 1);
    EXPECT_EQ(m_link.m_iLogins, 1);
}

// A restart asked on screen 0: the relogin step's "RE_LOGIN" leaves on the
// send channel of market 0, as the quote server's session reads it.
TEST_F(SessionEntriesTest, TheReloginStepSendsItsNamedCommand) {
    vRegisterSessionEntries(m_link, m_system, true);
    N_System::N_Channel::C_Channel ch;
    ch.iOpenListener(N_Feed::sSendChannelName(0));
    // The login is answered while the step waits for it.
    m_host.m_fnOnSleep = [this](uint32_t) { m_link.vSetTSState(6); };
    g_tCycle.wRestartRequested = 1;
    T_Shuttle nav;
    EXPECT_TRUE(bCheckRelogin(nav));
    ASSERT_TRUE(ch.bHasMessage());
    const std::vector<uint8_t> v(ch.pFrontData(), ch.pFrontData() + ch.iFrontSize());
    EXPECT_EQ(v, N_Feed::oNamedCommand("RE_LOGIN"));
    EXPECT_EQ(nav.iNextCode, SCREEN_AUTO_LOGIN);
    ch.vClose();
    m_host.m_fnOnSleep = nullptr;
}

}  // namespace
