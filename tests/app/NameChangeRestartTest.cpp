// Changed name tables restart the cycle: while a change is pending every
// key read of a screen gives the closing code and the screen loop's
// new-start flag, unless the data server converts history; the reset that
// reads the new tables answers the change, so the new cycle is not sent
// round again before its login clears the flag.
#include "app/QuoteSystem.h"
#include "app/ScreenLayerServices.h"

#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "feed/ControlTexts.h"
#include "kernel/TARNKernel.h"
#include "platform/Clock.h"
#include "shell/ScreenDispatch.h"

#include <gtest/gtest.h>

namespace {

class C_Host : public I_InputHost {
public:
    int iCurrentScreenIndex() override { return 0; }
    void vFlushScreen() override {}
    void vFlushScreenLocked() override {}
    void vSleep(uint32_t ms) override { m_clock.m_dwTick += ms; }
    N_Platform::C_ManualClock m_clock;
};

class NameChangeRestart : public ::testing::Test {
protected:
    void SetUp() override {
        vSetInputHost(&m_host);
        N_Platform::vSetClock(&m_host.m_clock);
        vSetKeyFilterHooks(&m_hooks);
        vResetScreenLoopFlags();
        vResetControlTexts();
        vNoteNameTablesReloaded();
    }
    void TearDown() override {
        vResetScreenLoopFlags();
        vResetControlTexts();
        vNoteNameTablesReloaded();
        g_bAutoReconnect = false;
        vSetKeyFilterHooks(nullptr);
        N_Platform::vSetClock(nullptr);
        vSetInputHost(nullptr);
    }
    C_Host m_host;
    C_AppKeyFilterHooks m_hooks;
};

TEST_F(NameChangeRestart, APendingChangeTurnsEveryReadIntoTheClosingCode) {
    struct T_Case {
        const char* pszWhat;
        bool bNameChange, bConversion, bAnswered;
        bool bRestart;
    } const cases[] = {
        {"no change", false, false, false, false},
        {"a change", true, false, false, true},
        {"a change while the data server converts", true, true, false, false},
        {"a change the reset already read", true, false, true, false},
    };
    for (const T_Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        g_tLoopFlags.bNewDownloadRequested = false;
        g_tLoopFlags.bNameChange = c.bAnswered && c.bNameChange;
        vNoteNameTablesReloaded();
        g_tLoopFlags.bNameChange = c.bNameChange;
        g_tConnectFlags.bDownloadOnDataServer = c.bConversion;
        // No key typed: the read itself gives the closing code.
        EXPECT_EQ(iPollKey(), c.bRestart ? KEY_CLOSING : 0);
        EXPECT_EQ(g_tLoopFlags.bNewDownloadRequested.load(), c.bRestart);
    }
}

TEST_F(NameChangeRestart, AChangeAfterTheAnsweredOneRestartsAgain) {
    g_tLoopFlags.bNameChange = true;
    vNoteNameTablesReloaded();  // the new cycle read the tables
    EXPECT_EQ(iPollKey(), 0);
    g_tLoopFlags.bNameChange = false;  // its login cleared the flag
    EXPECT_EQ(iPollKey(), 0);
    g_tLoopFlags.bNameChange = true;  // the server changed the tables again
    EXPECT_EQ(iPollKey(), KEY_CLOSING);
    EXPECT_TRUE(g_tLoopFlags.bNewDownloadRequested);
}

TEST_F(NameChangeRestart, TheResetAnswersTheServersCallForANewStart) {
    C_QuoteSystem tSystem;
    for (bool bNameChange : {false, true}) {
        SCOPED_TRACE(bNameChange);
        g_tLoopFlags.bNewDownloadRequested = true;
        g_tConnectFlags.bTransferRequest = true;
        g_tLoopFlags.bNameChange = bNameChange;
        g_bAutoReconnect = true;
        tSystem.vClearNewDownloadRequest();
        EXPECT_FALSE(g_tLoopFlags.bNewDownloadRequested);
        EXPECT_FALSE(g_tConnectFlags.bTransferRequest);
        // The flag stays for the login of the new cycle, which the kernel
        // thread must not start on its own.
        EXPECT_EQ(g_tLoopFlags.bNameChange.load(), bNameChange);
        EXPECT_EQ(g_bAutoReconnect.load(), !bNameChange);
    }
}

}  // namespace
