/*
 * Drives the quote server session through login, redirect, file reports and logout by handing it
 * server texts, with a recording transport and a clock in place of a network and real waiting.
 * Effects are read back as the session state, the transport's calls and packets, published
 * messages or trace lines. A test begins connected and in the login state, so those about later
 * phases set the state first. Trace lines arrive with a delay, which is why the trace tests end
 * with a marker line and wait for it before they look.
 */
#include "SessionFixture.h"
#include "feed/PushRefusals.h"
#include "support/TraceCapture.h"

#include <algorithm>
#include <future>
#include <thread>
#include <mutex>

namespace {

// The id 0x1234 goes low byte first into bytes 4 and 5, the second number into the last two. An id
// of 0 gives the logout form, in which the second number is dropped as well. The buffer is used
// again without clearing, so the second check also shows that the builder overwrites what was
// there.
TEST(LtsSessionPacket, LoginAndLogoutBytes) {
    uint8_t a[18];
    C_LtsSession::vBuildLoginPacket(a, 0x1234, 0x0506);
    EXPECT_EQ(T_Packet(a, a + 18), (T_Packet{0x14, 0x00, 0x08, 0x00, 0x34, 0x12, 0x01, 0x80, 'V', 'E', 'X', 'A', 'V',
                                              'E', 'X', 'A', 0x06, 0x05}));
    C_LtsSession::vBuildLoginPacket(a, 0, 0x0506);
    EXPECT_EQ(T_Packet(a, a + 18), (T_Packet{0x14, 0, 0x08, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

// A port after the address is cut off, and localhost becomes its numeric form. Too few or too many
// parts, an empty part or a part above 255 give an empty string.
TEST_F(C_SessionTest, ServerAddressCheck) {
    struct {
        const char* pszConfigured;
        const char* pszExpected;
    } const aCases[] = {
        {"10.1.2.3", "10.1.2.3"}, {"10.1.2.3:8680", "10.1.2.3"}, {"", ""},       {"10.1.2", ""},
        {"10.1.2.256", ""},       {"10.1.2.3.4", ""},            {"1..2.3", ""}, {"localhost", "127.0.0.1"},
    };
    for (const auto& c : aCases) {
        m_sConfigured = c.pszConfigured;
        EXPECT_EQ(rSession().bCheckServerAddress(), c.pszExpected) << c.pszConfigured;
    }
}

// The eight hex digits after TS_Busy hold the address of another server. All zeros name none, so
// the state changes and the transport is left alone.
TEST_F(C_SessionTest, BusyWithZeroAddressIsChannelFullWithoutReconnect) {
    vEvent(oText("TS_Busy00000000"));
    EXPECT_EQ(iGetTSState(), N_Feed::AP_STATUS_CHANNEL_FULL);
    EXPECT_TRUE(m_pTransport->m_vCalls.empty());
    // The busy state set by the text leaves the login wait running.
    EXPECT_TRUE(rSession().bWaitFlag());
}

// The digits are read in pairs, one for each address part: 0A is 10 and 09 is 9. A redirect is
// followed when the server is on the allow list and has not been tried yet.
TEST_F(C_SessionTest, BusyRedirectFollowsOnlyAllowedServersOnce) {
    m_sAllow = "10.9.9.9, 10.1.2.3";
    vEvent(oText("ts_busy0A090909"));  // lower case, 10.9.9.9
    EXPECT_EQ(m_pTransport->sServerAddress(), "10.9.9.9");
    EXPECT_EQ(m_pTransport->byMode(), C_LtsTransport::MODE_UDP);
    ASSERT_EQ(m_pTransport->m_vUdp.size(), 1u);
    EXPECT_TRUE(bIsLogin(m_pTransport->m_vUdp[0]));
    EXPECT_EQ(std::count(m_pTransport->m_vCalls.begin(), m_pTransport->m_vCalls.end(), "start udp 10.9.9.9"), 1);
    EXPECT_EQ(iGetTSState(), N_Feed::AP_STATUS_LOGIN);
    // The second server names the first: both were tried.
    m_pTransport->m_vCalls.clear();
    // This server is on the list too, but the session began with it. Refusing it keeps two busy
    // servers from sending the client back and forth without end.
    vEvent(oText("TS_Busy0A010203"));
    EXPECT_EQ(iGetTSState(), N_Feed::AP_STATUS_CHANNEL_FULL);
    EXPECT_TRUE(std::none_of(m_pTransport->m_vCalls.begin(), m_pTransport->m_vCalls.end(),
                             [](const std::string& s) { return s.rfind("start", 0) == 0; }));
}

// The refusal comes before the transport is touched: there is not even a stop call, and the
// current address stays.
TEST_F(C_SessionTest, BusyRedirectToAnUnlistedServerIsRefused) {
    vEvent(oText("TS_BusyC0A80001"));
    EXPECT_EQ(iGetTSState(), N_Feed::AP_STATUS_CHANNEL_FULL);
    EXPECT_EQ(m_pTransport->sServerAddress(), "10.1.2.3");
    EXPECT_TRUE(m_pTransport->m_vCalls.empty());
}

TEST_F(C_SessionTest, TcpTextSwitchesAndLogsInAgain) {
    vEvent(oText("TCP", 4));  // no length rule while logging in
    EXPECT_EQ(m_pTransport->byMode(), C_LtsTransport::MODE_TCP);
    // The stop comes before the start, and the address is unchanged: the text changes the
    // transport, not the server.
    EXPECT_EQ(m_pTransport->m_vCalls, (std::vector<std::string>{"stop tcp", "start tcp 10.1.2.3"}));
    ASSERT_EQ(m_pTransport->m_vTcp.size(), 1u);
    EXPECT_TRUE(bIsLogin(m_pTransport->m_vTcp[0]));
    EXPECT_EQ(rSession().wActionWord(), 0);
}

// The mode goes from 7 to 6, which clears the lowest bit and keeps the other two. The text is also
// passed on as a named command.
TEST_F(C_SessionTest, ReLoginInRealTimeGoesToDumbAndSendsTheCommand) {
    vSetTSState(N_Feed::AP_STATUS_REAL_TIME);
    vSetTSFlag(7);
    vEvent(oText("RE_LOGIN"));
    EXPECT_EQ(iGetTSState(), N_Feed::AP_STATUS_DUMB);
    EXPECT_EQ(iGetTSConnectMode(), 6);
    EXPECT_EQ(vNamedCommands(), std::vector<std::string>{"RE_LOGIN"});
}

// The same words in a 37-byte text leave real time running, so the length decides and not the text
// alone. REAL_TIME then brings the state back.
TEST_F(C_SessionTest, RealTimeDropsToDumbOnlyForTwentyOneByteTexts) {
    vSetTSState(N_Feed::AP_STATUS_REAL_TIME);
    vEvent(oText("REAL_USER", 37));
    EXPECT_EQ(iGetTSState(), N_Feed::AP_STATUS_REAL_TIME);
    vEvent(oText("REAL_USER"));
    EXPECT_EQ(iGetTSState(), N_Feed::AP_STATUS_DUMB);
    vEvent(oText("REAL_TIME"));
    EXPECT_EQ(iGetTSState(), N_Feed::AP_STATUS_REAL_TIME);
}

TEST_F(C_SessionTest, FileDoneTextsReportByStatus) {
    C_Listen messages("連線的訊息顯示"), changed("與TS連線後異動的檔案");
    vSetTSState(N_Feed::AP_STATUS_DUMB);
    // Writes the name from byte 3, a zero byte after it and then the status. For GUESS.DAT, 9
    // characters long, the zero is byte 12 and the status byte 13.
    auto oFileText = [](const char* pszHead, const std::string& sName, uint8_t byStatus) {
        T_Packet v = oText(pszHead);
        std::copy(sName.begin(), sName.end(), v.begin() + 3);
        v[3 + sName.size()] = 0;
        v[4 + sName.size()] = byStatus;
        return v;
    };
    vEvent(oFileText("RF", "GUESS.DAT", 1));
    vEvent(oFileText("RF", "A.DAT", 2));
    vEvent(oFileText("RF", "B.DAT", 7));
    vEvent(oFileText("RA", "C.DAT", 1));
    vEvent(oFileText("RA", "D.DAT", 2));
    // Status 1 reads OK, 2 reads KO and 7 reads ERR. The RA texts add no message. The lengths are
    // given because the published text includes its closing zero byte, which a plain literal would
    // lose.
    EXPECT_EQ(messages.vTake(), (std::vector<std::string>{std::string(" GUESS.DAT OK.\0", 15),
                                                           std::string(" A.DAT KO.\0", 11),
                                                           std::string(" B.DAT ERR.\0", 12)}));
    // Of both kinds of text, those with status 1 report a changed file.
    EXPECT_EQ(changed.vTake(),
              (std::vector<std::string>{std::string("GUESS.DAT\0", 10), std::string("C.DAT\0", 6)}));
    EXPECT_EQ(iGetTSState(), N_Feed::AP_STATUS_DUMB);
}

// A login file the client refused to store (the disk's room) is said on the
// status line once: after the server's status text for it, or, when the
// server sends none, with the end of the login's files.
TEST_F(C_SessionTest, ARefusedLoginFileIsSaidOnceAfterItsStatusText) {
    C_Listen messages("連線的訊息顯示");
    vSetTSState(N_Feed::AP_STATUS_DUMB);
    // Empties the list of refusals first, since it is kept outside the session and could hold
    // notes from before.
    vTakePushRefusals();
    vNotePushRefused("XNAME8.STK", E_PushRefusal::kNoRoom);
    vNotePushRefused("SKINDIDX.XML", E_PushRefusal::kNoRoom);
    T_Packet v = oText("RF");
    // The server's text has the name in lower case and the note in upper case. They still match,
    // and the refusal line prints the name as it was noted.
    const std::string sName = "xname8.stk";
    std::copy(sName.begin(), sName.end(), v.begin() + 3);
    v[3 + sName.size()] = 0;
    v[4 + sName.size()] = 1;
    vEvent(v);
    vEvent(v);
    vEvent(oText("ALL FILES CHECKED"));
    vEvent(oText("ALL FILES CHECKED"));
    // The first status text uses up its note, so the repeat gives just the OK line. The first end
    // text reports the file that had no status text, and the second finds nothing left. The
    // lengths count two bytes for a Chinese character: 1 + 10 + 1 + 6 + 1 + 12 and the closing
    // zero make 32.
    EXPECT_EQ(messages.vTake(), (std::vector<std::string>{std::string(" xname8.stk OK.\0", 16),
                                                           std::string(" XNAME8.STK 未存入:磁碟空間不足\0", 32),
                                                           std::string(" xname8.stk OK.\0", 16),
                                                           std::string(" SKINDIDX.XML 未存入:磁碟空間不足\0", 34)}));
    // In real time no status text follows: said at once, nothing kept for later.
    vSetTSState(N_Feed::AP_STATUS_REAL_TIME);
    // Here the note itself brings out the message, without a server text.
    vNotePushRefused("ATL\\RCMDSTK.TJG", E_PushRefusal::kTooLarge);
    EXPECT_EQ(messages.vTake(), std::vector<std::string>{std::string(" ATL\\RCMDSTK.TJG 未存入:檔案過大\0", 33)});
    EXPECT_TRUE(vTakePushRefusals().empty());
}

TEST_F(C_SessionTest, RequestForLoginIdIsAnsweredAndStillSeenByTheHandler) {
    vSetTSState(N_Feed::AP_STATUS_DUMB);
    const T_Packet v = oText("REQ_LOGIN");
    // False means that the text is not used up by the answer, so the normal handler still gets it.
    EXPECT_FALSE(rSession().bOnServerEvent(v.data(), 21));
    ASSERT_EQ(m_pTransport->m_vUdp.size(), 1u);
    // The answer fills 21 bytes: the mark, 11 letters, the id low byte first and seven zeros.
    EXPECT_EQ(m_pTransport->m_vUdp[0],
              (T_Packet{'$', 'A', 'P', '_', 'L', 'O', 'G', 'I', 'N', '_', 'I', 'D', 0x34, 0x12, 0, 0, 0, 0, 0, 0, 0}));
}

// The answer's id is traced only when the station has none (id 0).
TEST_F(C_SessionTest, RequestForLoginIdIsTracedOnlyWithoutAnId) {
    struct T_Case {
        uint16_t wId;
        bool bTraced;
    } const aCases[] = {{0x1234, false}, {0, true}};
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.wId);
        C_TraceCapture trace;
        ASSERT_TRUE(trace.bListening());
        rSession().vSetLoginIdentity(c.wId, 0x0506);
        vSetTSState(N_Feed::AP_STATUS_DUMB);
        const T_Packet v = oText("REQ_LOGIN");
        EXPECT_FALSE(rSession().bOnServerEvent(v.data(), 21));
        // State 99 has no name, so its line ends in empty brackets and cannot be mistaken for a
        // change to a known state.
        vSetTSState(99);  // the marker: every line before it has arrived
        ASSERT_TRUE(trace.bWaitForLine("[LTS] 連線狀態轉換[AP_STATUS_DUMB]=>[]"));
        EXPECT_EQ(trace.bHasLineStarting("[LTS]Receive[REQ_LOGIN]Send[AP_LOGIN_ID][0]"), c.bTraced);
        EXPECT_FALSE(trace.bHasLineStarting("[LTS]Receive[REQ_LOGIN]Send[AP_LOGIN_ID][1234]"));
        // Returns to the login state, so that the second case starts like the first.
        vSetTSState(N_Feed::AP_STATUS_LOGIN);
    }
}

TEST_F(C_SessionTest, WaitEndsOnlyForStatesThatLeaveTheLogin) {
    int iPass = 0;
    // The wait reads the key once in each pass, so the hook can change the state in the middle of
    // it. DUMB in pass 3 does not end the wait, REAL_TIME in pass 6 does, and the count of 6 shows
    // that no further pass follows.
    N_Feed::rSessionHooks().fnReadKey = [&] {
        if (++iPass == 3) vSetTSState(N_Feed::AP_STATUS_DUMB);
        if (iPass == 6) vSetTSState(N_Feed::AP_STATUS_REAL_TIME);
        return 0;
    };
    EXPECT_TRUE(rSession().bWaitingForLogin());
    EXPECT_EQ(iPass, 6);
    EXPECT_TRUE(bIsTSConnected());
}

TEST_F(C_SessionTest, WaitEndsFalseAndClosesOnRefusalTimeoutAndEsc) {
    // A refusal through the state setter.
    N_Feed::rSessionHooks().fnReadKey = [] {
        vSetTSState(N_Feed::AP_STATUS_ILLEGAL_LOGIN);
        return 0;
    };
    EXPECT_FALSE(rSession().bWaitingForLogin());
    EXPECT_FALSE(bIsTSConnected());

    // 90 seconds without an answer.
    vSetTSConnectMode("RealTime");
    N_Feed::rSessionHooks().fnReadKey = [] { return 0; };
    const uint32_t dwStart = m_clock.m_dwTick;
    bool bFlag = true;
    EXPECT_FALSE(rSession().bWaitingForLogin(bFlag));
    EXPECT_FALSE(bFlag);
    // Time is taken from the test clock. The unsigned difference stays right if the tick counter
    // wraps, and the upper bound allows less than 100 ms beyond the limit.
    EXPECT_GE(m_clock.m_dwTick - dwStart, C_LtsSession::kLoginWaitMs);
    EXPECT_LT(m_clock.m_dwTick - dwStart, C_LtsSession::kLoginWaitMs + 100);
    EXPECT_EQ(iGetTSState(), N_Feed::AP_STATUS_ESCAPE);
    EXPECT_FALSE(bIsTSConnected());

    // ESC, with the action word cleared by the flag form.
    vSetTSConnectMode("RealTime");
    // Set to a value other than 0, so that the clearing can be seen afterwards.
    rSession().vSetActionWord(2);
    N_Feed::rSessionHooks().fnReadKey = [] { return 27; };
    bFlag = true;
    EXPECT_FALSE(rSession().bWaitingForLogin(bFlag));
    EXPECT_FALSE(bFlag);
    EXPECT_EQ(rSession().wActionWord(), 0);
    // ESC ends in the same state as the timeout, so the state alone does not tell the two apart.
    EXPECT_EQ(iGetTSState(), N_Feed::AP_STATUS_ESCAPE);
    EXPECT_FALSE(bIsTSConnected());
}

TEST_F(C_SessionTest, StateChangeIsLoggedOnlyWhenItChanges) {
    C_TraceCapture trace;
    ASSERT_TRUE(trace.bListening());
    vSetTSState(N_Feed::AP_STATUS_DUMB);
    vSetTSState(N_Feed::AP_STATUS_DUMB);
    vSetTSState(N_Feed::AP_STATUS_REAL_TIME);
    vSetTSState(N_Feed::AP_STATUS_REAL_TIME);
    vSetTSState(99);  // the marker: every line before it has arrived
    ASSERT_TRUE(trace.bWaitForLine("[LTS] 連線狀態轉換[AP_STATUS_REAL_TIME]=>[]"));
    int iChanges = 0;
    // Counts lines that begin with the text. The two repeated calls add none, and the marker is a
    // change too, which makes three.
    for (const std::string& s : trace.vLines()) iChanges += s.rfind("[LTS] 連線狀態轉換", 0) == 0;
    EXPECT_EQ(iChanges, 3);
    EXPECT_TRUE(trace.bHasLineStarting("[LTS] 連線狀態轉換[AP_STATUS_LOGIN]=>[AP_STATUS_DUMB]"));
    EXPECT_TRUE(trace.bHasLineStarting("[LTS] 連線狀態轉換[AP_STATUS_DUMB]=>[AP_STATUS_REAL_TIME]"));
}

}  // namespace

namespace {

// A packet for the server goes out at once on the live link past the
// login, or not at all: nothing waits in the send channel for later.
TEST_F(C_SessionTest, SendToLiveSessionOnlyPastTheLoginOnAnOpenLink) {
    const uint8_t ab[4] = {0, 'C', 0x4D, 0x04};
    struct T_Case {
        int iState;
        bool bSent;
    } const cases[] = {{N_Feed::AP_STATUS_LOGIN, false},         {N_Feed::AP_STATUS_ILLEGAL_LOGIN, false},
                       {N_Feed::AP_STATUS_TIMEOUT_LOGIN, false}, {N_Feed::AP_STATUS_DUMB, true},
                       {N_Feed::AP_STATUS_ESCAPE, false},        {N_Feed::AP_STATUS_REAL_TIME, true},
                       {N_Feed::AP_STATUS_CHANNEL_FULL, false}};
    ASSERT_TRUE(bIsTSConnected());
    for (const T_Case& c : cases) {
        SCOPED_TRACE(c.iState);
        vSetTSState(c.iState);
        // Adds up both transports, so the check holds whichever one the link uses.
        const size_t uBefore = m_pTransport->m_vUdp.size() + m_pTransport->m_vTcp.size();
        // The result is the number of bytes sent, 4 here, and 0 stands for not sent.
        EXPECT_EQ(iSendToLiveSession(ab, sizeof ab, 0), c.bSent ? 4 : 0);
        EXPECT_EQ(m_pTransport->m_vUdp.size() + m_pTransport->m_vTcp.size() - uBefore, c.bSent ? 1u : 0u);
    }
    EXPECT_EQ(iSendToLiveSession(nullptr, 4, 0), 0);
    EXPECT_EQ(iSendToLiveSession(ab, 0, 0), 0);
    // REAL_TIME is set after the close to show that the state alone is not enough: the link must
    // be open as well.
    vCloseTSConnection();
    vSetTSState(N_Feed::AP_STATUS_REAL_TIME);
    EXPECT_EQ(iSendToLiveSession(ab, sizeof ab, 0), 0) << "a closed link";
    EXPECT_TRUE(m_sent.vTake().empty()) << "nothing queued for a later session";
    // Without a session the call still returns 0, so this case needs no check by the caller.
    C_LtsSessionHolder::vDestroy();
    EXPECT_EQ(iSendToLiveSession(ab, sizeof ab, 0), 0) << "no session";
}

TEST_F(C_SessionTest, LogoutAtTeardownOnlyWhenConnected) {
    const uint32_t dwBefore = m_clock.m_dwTick;
    vLogoutFromServerSession();
    ASSERT_EQ(m_pTransport->m_vUdp.size(), 1u);
    // These are the bytes vBuildLoginPacket gives for id 0.
    EXPECT_EQ(m_pTransport->m_vUdp[0], (T_Packet{0x14, 0, 0x08, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // The logout takes at least 500 ms on the test clock before it returns.
    EXPECT_GE(m_clock.m_dwTick - dwBefore, 500u);
    EXPECT_FALSE(bIsTSConnected());
    vLogoutFromServerSession();  // closed: nothing more
    EXPECT_EQ(m_pTransport->m_vUdp.size(), 1u);
}

// A refused push is noted on the file client's thread under the file client's
// lock, and asks the session's state; the session's thread restarts the link
// under the session's lock, which takes the file client's. The state must
// answer while another thread holds the session's lock, or the two wait on
// each other.
TEST_F(C_SessionTest, TheStateAnswersWhileAnotherThreadHoldsTheSession) {
    vSetTSState(N_Feed::AP_STATUS_DUMB);
    std::promise<void> held, done;
    std::thread holder([&] {
        // The lock is recursive, so the thread that owns it could take it again. It has to be held
        // by another thread for the test to mean anything.
        std::lock_guard<std::recursive_mutex> hold(rSession().rLock());
        held.set_value();
        // The limit lets the holder end by itself if done is not set.
        done.get_future().wait_for(std::chrono::seconds(10));
    });
    held.get_future().wait();
    auto answer = std::async(std::launch::async, [] { return iGetTSState(); });
    // Waits 5 seconds, less than the 10 the lock is held, so a state query that needs the lock
    // would still be blocked at this point.
    const bool bAnswered = answer.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    // Releases and joins before the assertion, because ASSERT_TRUE leaves the function on failure
    // and destroying a thread that was not joined ends the program.
    done.set_value();
    holder.join();
    ASSERT_TRUE(bAnswered);
    EXPECT_EQ(answer.get(), N_Feed::AP_STATUS_DUMB);
}

}  // namespace
