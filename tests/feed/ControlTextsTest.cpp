/*
 * Drives the session handler with hand-made server events on a manual clock and a recording
 * transport, so login timing, control texts and file notices are checked without a network or real
 * waiting. A test puts the session into a state, feeds it a packet or an empty dispatch, then
 * reads back the state, the recorded transport calls, the named commands and the global flags.
 * Session, hooks and flags are shared by the whole process, so tests set what they depend on
 * before the event under test. Some notices take effect only when vProcessConnectNotices runs,
 * which makes its place among the events part of what is tested.
 */
#include "SessionFixture.h"
#include "shell/ScreenDispatch.h"
#include "foundation/ProgramFolders.h"

#include <algorithm>

namespace {

// Runs the session's idle dispatch every 10 ms of the clock until the state
// leaves AP_STATUS_LOGIN or the time is up; answers the times of the logins.
std::vector<uint32_t> vLoginTimes(C_SessionTest& t, C_RecordingTransport& tr, N_Platform::C_ManualClock& clock,
                                  uint32_t dwForMs) {
    std::vector<uint32_t> v;
    const uint32_t dwStart = clock.m_dwTick;
    // Datagrams already recorded are skipped, so only logins sent by the dispatches below are
    // counted.
    size_t uSeen = tr.m_vUdp.size();
    // The unsigned difference stays right when the tick wraps: a start of 0xFFFFFFF0 and a tick of
    // 0x10 give 32 ms.
    while (clock.m_dwTick - dwStart < dwForMs && iGetTSState() == N_Feed::AP_STATUS_LOGIN) {
        vDispatchBySessionState(nullptr, 0);
        // Runs before the clock moves, so a login gets the time of the very pass that sent it.
        for (; uSeen < tr.m_vUdp.size(); ++uSeen)
            if (bIsLogin(tr.m_vUdp[uSeen])) v.push_back(clock.m_dwTick - dwStart);
        clock.m_dwTick += 10;  // the kernel manager's pump runs about every millisecond
    }
    (void)t;
    return v;
}

TEST_F(C_SessionTest, NoAnswerLogsInEveryFiveSecondsThenTimesOut) {
    const std::vector<uint32_t> v = vLoginTimes(*this, *m_pTransport, m_clock, 40000);
    ASSERT_EQ(v.size(), 6u);
    // The bounds are absolute, not from login to login, so lateness may not add up: the fourth
    // login (i = 3) must fall within 15000 to 15100 ms. A seventh would be due at 30 s, where the
    // timeout ends the wait instead.
    for (size_t i = 0; i < v.size(); ++i) {
        EXPECT_GE(v[i], 5000 * i) << i;
        EXPECT_LE(v[i], 5000 * i + 100) << i;
    }
    EXPECT_EQ(iGetTSState(), N_Feed::AP_STATUS_TIMEOUT_LOGIN);
    EXPECT_FALSE(bIsTSConnected());
    EXPECT_EQ(m_pTransport->m_vCalls.back(), "stop udp");
}

TEST_F(C_SessionTest, TheResendPeriodOfTheScriptedRunsIsTakenWithinItsBounds) {
    // TWQUOTE_LOGIN_RESEND_MS shortens the period to no less than half a
    // second; outside 500-5000 (or not a number) the period is five seconds.
    const struct {
        const char* pszValue;
        uint32_t dwPeriod;
    } cases[] = {{"2000", 2000}, {"500", 500}, {"499", 5000}, {"6000", 5000}, {"fast", 5000}, {"", 5000}};
    // The destructor also runs when an ASSERT leaves the test early, so the variable does not leak
    // into later tests.
    struct T_Unset {
        ~T_Unset() { ::unsetenv("TWQUOTE_LOGIN_RESEND_MS"); }
    } unset;
    for (const auto& c : cases) {
        // The framework has already set up the fixture for the first case; the later ones need a
        // fresh session, since the run before ended in the timeout state. The variable is set
        // after SetUp, so it has to be read later than that.
        if (&c != cases) {
            TearDown();
            SetUp();
        }
        ::setenv("TWQUOTE_LOGIN_RESEND_MS", c.pszValue, 1);
        // Slightly more than thirty seconds, so that the loop gets to see the timeout. A shorter
        // period means more logins in that time, not an earlier timeout.
        const std::vector<uint32_t> v = vLoginTimes(*this, *m_pTransport, m_clock, 30200);
        ASSERT_GE(v.size(), 6u) << c.pszValue;
        EXPECT_LE(v[0], 100u) << c.pszValue;
        for (size_t i = 1; i < v.size(); ++i) {
            EXPECT_GE(v[i] - v[i - 1], c.dwPeriod) << c.pszValue << " " << i;
            EXPECT_LE(v[i] - v[i - 1], c.dwPeriod + 100) << c.pszValue << " " << i;
        }
        EXPECT_EQ(iGetTSState(), N_Feed::AP_STATUS_TIMEOUT_LOGIN) << c.pszValue;
    }
}

TEST_F(C_SessionTest, LoginAnswers) {
    struct {
        uint8_t byResult;
        int iState;
        bool bOpen;
    } const aCases[] = {{10, N_Feed::AP_STATUS_DUMB, true},
                        {9, N_Feed::AP_STATUS_ILLEGAL_LOGIN, false},
                        {3, N_Feed::AP_STATUS_UNKNOWN_LOGIN, true},
                        {8, N_Feed::AP_STATUS_LOGIN, true}};
    for (const auto& c : aCases) {
        // Begins a new login for each case; the one before may have closed the connection or
        // cleared the action word, and the ASSERT below needs the word back at 1.
        vSetTSConnectMode("RealTime");
        vNoEvent();
        ASSERT_EQ(rSession().wActionWord(), 1);
        vEvent({0x18, 0x00, c.byResult, 0x00});
        EXPECT_EQ(iGetTSState(), c.iState) << int(c.byResult);
        EXPECT_EQ(bIsTSConnected(), c.bOpen) << int(c.byResult);
        if (c.byResult != 8) {
            EXPECT_EQ(rSession().wActionWord(), 0) << int(c.byResult);
        }
    }
}

TEST_F(C_SessionTest, WaitAnswerStartsTheThirtySecondsAgain) {
    vNoEvent();
    m_clock.m_dwTick += 25000;
    vEvent({0x18, 0x00, 0x08, 0x00});  // wait
    // 50 s after the first dispatch but only 25 s after the wait answer, so the login still
    // stands; the 6 s added below make it 31 s and end it.
    m_clock.m_dwTick += 25000;
    vNoEvent();
    EXPECT_EQ(iGetTSState(), N_Feed::AP_STATUS_LOGIN);
    m_clock.m_dwTick += 6000;
    vNoEvent();
    EXPECT_EQ(iGetTSState(), N_Feed::AP_STATUS_TIMEOUT_LOGIN);
}

TEST_F(C_SessionTest, ControlTextsByNameCaseAndLength) {
    struct {
        T_Packet v;
        int iState;
    } const aCases[] = {
        {oText("REAL_TIME"), 6},         {oText("real_time and more"), 6}, {oText("TS_ACKNOWLEDGE", 37), 6},
        {oText("REAL_TIME", 20), 4},     {oText("REAL_TIME", 22), 4},      {oText("UNKNOWN_TEXT"), 4},
        {T_Packet(21, 'R'), 4},
    };
    for (const auto& c : aCases) {
        // Without this a rejected text after an accepted one would still show 6.
        vSetTSState(N_Feed::AP_STATUS_DUMB);
        vEvent(c.v);
        EXPECT_EQ(iGetTSState(), c.iState) << std::string(c.v.begin(), c.v.end());
    }
}

// The acknowledgement answers the real-time and the download session's
// request alike: real time, which ends the login wait.
TEST_F(C_SessionTest, TheAcknowledgementLeadsEverySessionToRealTime) {
    for (const char* pszMode : {"TeleTrans", "RealTime"}) {
        SCOPED_TRACE(pszMode);
        vSetTSConnectMode(pszMode);
        vSetTSState(N_Feed::AP_STATUS_DUMB);
        // The flag must be up beforehand, or finding it down afterwards would prove nothing about
        // the acknowledgement.
        ASSERT_TRUE(g_pLtsSession->rSession().bWaitFlag());
        vEvent(oText("TS_ACKNOWLEDGE", 21));
        EXPECT_EQ(iGetTSState(), N_Feed::AP_STATUS_REAL_TIME);
        EXPECT_FALSE(g_pLtsSession->rSession().bWaitFlag());
    }
}

TEST_F(C_SessionTest, ReConnectAndDisconnectTexts) {
    vSetTSState(N_Feed::AP_STATUS_DUMB);
    vEvent(oText("re_connect"));
    EXPECT_EQ(iGetTSState(), N_Feed::AP_STATUS_LOGIN);
    EXPECT_EQ(m_iAutoReconnect, 1);
    EXPECT_EQ(m_pTransport->m_vCalls, (std::vector<std::string>{"stop udp", "stop udp", "start udp 10.1.2.3"}));

    // Not a real-time user: the kernel manager must not reconnect.
    vSetTSConnectMode("RealTime");
    vSetTSState(N_Feed::AP_STATUS_DUMB);
    vEvent(oText("TCP_DISCONNECT      ", 21));
    EXPECT_EQ(iGetTSState(), N_Feed::AP_STATUS_LOGIN);
    EXPECT_FALSE(bIsTSConnected());
    EXPECT_EQ(m_iAutoReconnect, 0);

    vSetTSConnectMode("RealTime");
    vSetTSState(N_Feed::AP_STATUS_DUMB);
    vEvent(oText("REAL_USER"));
    // The hook's values seen above are 1 and 0, so a -1 that survives shows that it was not called
    // for a real-time user.
    m_iAutoReconnect = -1;
    vEvent(oText("TCP_DISCONNECT      ", 21));
    EXPECT_EQ(m_iAutoReconnect, -1);
}

TEST_F(C_SessionTest, HelloApMovesOnlyToAllowedServers) {
    T_Packet v = oText("HELLO_AP");
    // The address follows the leading byte and the eight letters, hence offset 9, lowest byte
    // first: 01 00 A8 C0 reads as 192.168.0.1.
    const uint8_t aAddress[] = {0x01, 0x00, 0xA8, 0xC0, 0xFF, 0xFF};
    std::copy(std::begin(aAddress), std::end(aAddress), v.begin() + 9);

    // With the address not yet allowed, the same packet must change neither state nor server.
    vSetTSState(N_Feed::AP_STATUS_DUMB);
    vEvent(v);
    EXPECT_EQ(iGetTSState(), N_Feed::AP_STATUS_DUMB);
    EXPECT_EQ(m_pTransport->sServerAddress(), "10.1.2.3");

    m_sAllow = "192.168.0.1";
    vEvent(v);
    EXPECT_EQ(iGetTSState(), N_Feed::AP_STATUS_LOGIN);
    EXPECT_EQ(m_pTransport->sServerAddress(), "192.168.0.1");
    EXPECT_EQ(m_pTransport->m_vCalls.back(), "start udp 192.168.0.1");
}

TEST_F(C_SessionTest, HelloApWithStationNumbers) {
    int iWrites = 0;
    int iStationWritten = 0;
    N_Feed::rSessionHooks().fnWriteDataFeedInfo = [&] {
        ++iWrites;
        // Read inside the hook on purpose: the new numbers must be stored before the hook is
        // called, or it would write the old station.
        iStationWritten = tGetStationNumbers().nStation;
    };
    T_Packet v = oText("HELLO_AP");
    // Three 16-bit words, low byte first: rack 2, channel 3 and station 0x2A = 42.
    const uint8_t aNumbers[] = {0x02, 0x00, 0x03, 0x00, 0x2A, 0x00};
    std::copy(std::begin(aNumbers), std::end(aNumbers), v.begin() + 9);
    vSetTSState(N_Feed::AP_STATUS_DUMB);
    vEvent(v);
    EXPECT_EQ(g_tConnectFlags.nRack, 2);
    EXPECT_EQ(g_tConnectFlags.nChannel, 3);
    EXPECT_EQ(g_tConnectFlags.nStation, 42);
    EXPECT_EQ(iWrites, 1);
    EXPECT_EQ(iStationWritten, 42) << "the data-feed block shows the station just assigned";
    const T_StationNumbers t = tGetStationNumbers();
    EXPECT_EQ(t.nRack, 2);
    EXPECT_EQ(t.nChannel, 3);
    EXPECT_EQ(t.nStation, 42) << "the station file keeps what the server assigned";
    EXPECT_EQ(vNamedCommands(), std::vector<std::string>{"NEW_TELE"});
    vSetStationNumbers(T_StationNumbers{});
}

TEST_F(C_SessionTest, AllFilesCheckedAfterANameTableSetsTheNameChangeOnce) {
    C_Listen notices("連線後異動檔案通知");
    vSetTSState(N_Feed::AP_STATUS_DUMB);
    g_tLoopFlags.bNameChange = false;
    g_tLoopFlags.bNewDownloadRequested = false;
    N_System::N_Channel::C_Channel c;
    c.iOpenBroadcaster("與TS連線後異動的檔案");
    // The length counts the closing zero: nine letters and one.
    c.iSend("oname.stk", 10);
    vProcessConnectNotices();
    vEvent(oText("ALL FILES CHECKED"));
    EXPECT_TRUE(g_tLoopFlags.bNameChange);
    EXPECT_TRUE(g_tConnectFlags.bTransferRequest);
    EXPECT_TRUE(g_tLoopFlags.bNewDownloadRequested);
    g_tLoopFlags.bNameChange = false;
    g_tLoopFlags.bNewDownloadRequested = false;
    // No name table came since the last text, so neither flag may rise again, though the command
    // is still sent.
    vEvent(oText("ALL FILES CHECKED"));
    EXPECT_FALSE(g_tLoopFlags.bNameChange);
    EXPECT_FALSE(g_tLoopFlags.bNewDownloadRequested);
    EXPECT_EQ(vNamedCommands(), (std::vector<std::string>{"AP_REAL_TIME", "AP_REAL_TIME"}));
    vSetTSFlag(7);
    vEvent(oText("ALL FILES CHECKED"));
    // Only the newest command is listed, since the call above already took the two before it.
    EXPECT_EQ(vNamedCommands(), std::vector<std::string>{"AP_TELE_TRANS"});
}

// The session queues "file delivered" for the application routine; a name
// table whose notice still waits there counts for "ALL FILES CHECKED".
TEST_F(C_SessionTest, ANameTableStillQueuedCountsForAllFilesChecked) {
    vSetTSState(N_Feed::AP_STATUS_DUMB);
    g_tLoopFlags.bNameChange = false;
    g_tLoopFlags.bNewDownloadRequested = false;
    N_System::N_Channel::C_Channel c;
    c.iOpenBroadcaster("與TS連線後異動的檔案");
    c.iSend("XNAME8.STK", 11);
    // No notice pass has run yet, so the handler itself has to find the name table in the queue.
    vEvent(oText("ALL FILES CHECKED"));
    EXPECT_TRUE(g_tLoopFlags.bNameChange);
    EXPECT_TRUE(g_tLoopFlags.bNewDownloadRequested);
    g_tLoopFlags.bNameChange = false;
    g_tLoopFlags.bNewDownloadRequested = false;
    // Taken once: the routine's next pass finds nothing.
    vProcessConnectNotices();
    vEvent(oText("ALL FILES CHECKED"));
    EXPECT_FALSE(g_tLoopFlags.bNameChange);
}

TEST_F(C_SessionTest, ConnectNoticesRunTheReloadOfTheFile) {
    int iGuess = 0, iOpenClose = 0;
    std::vector<std::string> vStatus;
    N_Feed::rSessionHooks().fnReloadGuessTable = [&] { return ++iGuess > 0; };
    N_Feed::rSessionHooks().fnReloadOpenCloseTables = [&] { return ++iOpenClose > 0; };
    N_Feed::rSessionHooks().fnShowStatusBox = [&](const std::string& s) { vStatus.push_back(s); };
    vSetTSState(N_Feed::AP_STATUS_DUMB);
    T_Packet v = oText("RF");
    const std::string sName = "guess.dat";
    std::copy(sName.begin(), sName.end(), v.begin() + 3);
    // The name starts at 3, after the leading byte and "RF". With nine letters it ends at 11, byte
    // 12 stays between, and the status goes to 13.
    v[4 + sName.size()] = 1;
    vEvent(v);
    vProcessConnectNotices();
    EXPECT_EQ(iGuess, 1);
    EXPECT_EQ(vStatus, std::vector<std::string>{" guess.dat OK."});
    // This reload happens within the event itself; no notice pass is needed before the count is
    // checked.
    vEvent(oText("AP_RELOAD_FUT_OCT"));
    EXPECT_EQ(iOpenClose, 1);
    vProcessConnectNotices();  // nothing left
    EXPECT_EQ(iGuess, 1);
}

TEST_F(C_SessionTest, ReloadOfFutFileIsAnnouncedOnce) {
    C_Listen changed("與TS連線後異動的檔案");
    vSetTSState(N_Feed::AP_STATUS_DUMB);
    vEvent(oText("AP_RELOAD_FUT_FIL1"));
    // The explicit 13 keeps the closing zero, which a string built from the bare literal would
    // drop. A single element in the list also proves there was no second notice.
    EXPECT_EQ(changed.vTake(), std::vector<std::string>{std::string("FUT_FIL1.DAT\0", 13)});
}

TEST_F(C_SessionTest, DispatchClosesAfterAFailedLogin) {
    for (int iState : {1, 2, 3, 5}) {
        vSetTSConnectMode("RealTime");
        vSetTSState(iState);
        // Drops calls recorded while the case was set up, so the one "stop udp" expected comes
        // from the dispatch.
        m_pTransport->m_vCalls.clear();
        vNoEvent();
        EXPECT_FALSE(bIsTSConnected()) << iState;
        EXPECT_EQ(m_pTransport->m_vCalls, std::vector<std::string>{"stop udp"}) << iState;
    }
    // The last case closed the connection, so it is opened again; a full channel, unlike the four
    // states above, leaves it open.
    vSetTSConnectMode("RealTime");
    vSetTSState(N_Feed::AP_STATUS_CHANNEL_FULL);
    vNoEvent();
    EXPECT_TRUE(bIsTSConnected());
}

}  // namespace
