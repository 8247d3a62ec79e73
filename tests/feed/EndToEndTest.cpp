// The session against the test quote server on a loopback address of this
// process's own, driven like the program drives it: a manager thread pumps
// the events and sends the queued packets, the test moves the clock.
#include "SessionFixture.h"
#include "support/TraceCapture.h"
#include "feed/RequestPackets.h"
#include "feed/ServerEvents.h"
#include "quoteserver/QuoteServer.h"
#include "support/LoopbackTestSupport.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <future>
#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using N_QuoteServer::C_QuoteServer;
using N_QuoteServer::T_ServerOptions;

// A market-information packet: '|' but not a dynamic record (50941 and
// 50942 go to their own channels).
bool bMis(const std::vector<uint8_t>& p) {
    return p.size() > 2 && p[0] == 0x7C && !(p[2] == 0xC6 && (p[1] == 0xFD || p[1] == 0xFE));
}

// The market-information packets of the first login's snapshot, trading
// periods, options and trial opening and among the first n packets the server generates after it:
// what the futures store's channel gets (the stock packets and the dynamic
// records go elsewhere).
size_t uFuturesAmong(uint32_t dwSeed, int n) {
    N_QuoteServer::C_MarketData m(dwSeed);
    size_t u = 0;
    for (const N_QuoteServer::T_Packet& v : m.vSnapshot()) u += bMis(v);
    for (const N_QuoteServer::T_Packet& v : m.vSessionRows()) u += bMis(v);
    for (const N_QuoteServer::T_Packet& v : m.vOptionSnapshot()) u += bMis(v);
    for (const N_QuoteServer::T_Packet& v : m.vTrialOpening()) u += bMis(v);
    for (int i = 0; i < n; ++i) u += bMis(m.oNext());
    return u;
}

// The '|' packets of a take: the futures channel also gets the trade date.
std::vector<std::string> vFutures(std::vector<std::string> v) {
    v.erase(std::remove_if(v.begin(), v.end(), [](const std::string& s) { return s.empty() || s[0] != '|'; }), v.end());
    return v;
}

class C_EndToEnd : public N_TestLoopback::C_LoopbackSessionTest {
protected:
    C_EndToEnd() : C_LoopbackSessionTest(500000) {}
    void SetUp() override {
        vOpenSession("twquote-e2e");
        N_Feed::T_SessionHooks& h = N_Feed::rSessionHooks();
        h.fnRedirectAllowList = [this] { return m_sAllow; };
        h.fnSetAutoReconnect = [this](bool b) { m_bAutoReconnect = b; };
        m_manager = std::thread([this] { vManager(); });
    }
    void TearDown() override {
        m_bStop = true;
        m_manager.join();
        vCloseSession();
    }

    // The kernel manager's part: events, sends, notices, reconnection.
    void vManager() {
        while (!m_bStop) {
            bPumpTsEvents();
            N_Feed::rTsSessionLink().vSendPending();
            vProcessConnectNotices();
            const int iState = iGetTSState();
            if (m_bAutoReconnect && !bIsTSConnected() && iState != 1 && iState != 5) {
                vCloseTSConnection();
                bReconnectTS("");
                vSetTSConnectMode("RealTime");
            }
            N_Platform::vSleep(1);
        }
    }

    static T_ServerOptions tScenario(const char* psz) {
        T_ServerOptions t;
        t.sScenario = psz;
        t.iPushIntervalMs = 5;
        return t;
    }

    // The connect step: the address, the transport, the mode, the login,
    // and the wait on a thread of its own.
    std::future<bool> fConnect(const std::string& sServer) {
        m_sServer = sServer;
        EXPECT_TRUE(bReconnectTS(""));
        vSetTSConnectMode("RealTime");
        vSendTSLogin();
        return std::async(std::launch::async, [] { return g_pLtsSession->rSession().bWaitingForLogin(); });
    }
    static bool bReady(std::future<bool>& f) { return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }

    std::string m_sAllow;
    std::atomic<bool> m_bAutoReconnect{false};
    std::atomic<bool> m_bStop{false};
    std::thread m_manager;
};

TEST_F(C_EndToEnd, UdpRealTime) {
    C_QuoteServer& server = rStartServer(tScenario("udp-realtime"));
    C_Listen futures("RIKernelPacket");
    auto f = fConnect(server.rOptions().sAddress);
    ASSERT_TRUE(bDrive([&] { return bReady(f); }));
    EXPECT_TRUE(f.get());
    EXPECT_EQ(iGetTSState(), N_Feed::AP_STATUS_REAL_TIME);
    // The first datagram is the exact login.
    const int iFirst = server.iFindLog("UDP <- ");
    ASSERT_GE(iFirst, 0);
    EXPECT_NE(server.vLog()[size_t(iFirst)].find(
                  "login id=4660 word=1286 [14 00 08 00 34 12 01 80 56 45 58 41 56 45 58 41 06 05]"),
              std::string::npos);
    EXPECT_LT(server.iFindLog("-> #ALL FILES CHECKED"), server.iFindLog("UDP <- named command AP_REAL_TIME"));
    EXPECT_EQ(server.iFindLog("TCP accepted"), -1);
    ASSERT_TRUE(bDrive([&] { return !vFutures(futures.vTake()).empty(); }));
}

TEST_F(C_EndToEnd, TcpRealTime) {
    C_TraceCapture trace;
    C_QuoteServer& server = rStartServer(tScenario("tcp-realtime"));
    C_Listen futures("RIKernelPacket");
    auto f = fConnect(server.rOptions().sAddress);
    ASSERT_TRUE(bDrive([&] { return bReady(f); }));
    EXPECT_TRUE(f.get());
    EXPECT_EQ(iGetTSState(), N_Feed::AP_STATUS_REAL_TIME);
    EXPECT_EQ(g_pLtsSession->rSession().rTransport().byMode(), C_LtsTransport::MODE_TCP);
    const int iTcp = server.iFindLog("-> #TCP");
    const int iAccepted = server.iFindLog("TCP accepted");
    const int iName = server.iFindLog("TCP <- login name [TARN V6.37 [");
    const int iLogin = server.iFindLog("TCP <- login id=4660");
    const int iChecked = server.iFindLog("-> #ALL FILES CHECKED");
    const int iRealTime = server.iFindLog("TCP <- named command AP_REAL_TIME");
    EXPECT_GE(iTcp, 0);
    EXPECT_LT(iTcp, iAccepted);
    EXPECT_LT(iAccepted, iName);
    EXPECT_LT(iName, iLogin);
    EXPECT_GE(server.iFindLog("TCP <- batch of", iName), 0);
    EXPECT_LT(iLogin, iChecked);
    EXPECT_LT(iChecked, iRealTime);
    EXPECT_EQ(server.iCountLog("-> keep-alive"), 0);
    // The name table of the stocks it plays is pushed before the files are
    // checked, and lands whole in the data root.
    EXPECT_LT(iLogin, server.iFindLog("-> file XNAME8.STK"));
    const int iNames = server.iFindLog("-> #RFXNAME8.STK status 1");
    EXPECT_GE(iNames, 0);
    EXPECT_LT(iNames, iChecked);
    std::ifstream in(m_root / "XNAME8.STK", std::ios::binary);
    const std::vector<uint8_t> vNames((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(vNames, N_QuoteServer::C_MarketData(server.rOptions().dwSeed).vNameTable());
    ASSERT_TRUE(bDrive([&] { return !vFutures(futures.vTake()).empty(); }));
    ASSERT_TRUE(trace.bWaitForLine("[LTS] 連線狀態轉換[AP_STATUS_DUMB]=>[AP_STATUS_REAL_TIME]"));
    EXPECT_TRUE(trace.bHasLineStarting("[LTS] 連線狀態轉換[AP_STATUS_LOGIN]=>[AP_STATUS_DUMB]"));
}

TEST_F(C_EndToEnd, DropAndReconnectLogsInAgainOverUdp) {
    C_TraceCapture trace;
    T_ServerOptions t = tScenario("drop-and-reconnect");
    C_QuoteServer& server = rStartServer(t);
    auto f = fConnect(server.rOptions().sAddress);
    ASSERT_TRUE(bDrive([&] { return bReady(f); }));
    ASSERT_TRUE(f.get());
    m_bAutoReconnect = true;  // the login flow sets it after a login
    ASSERT_TRUE(bDrive([&] { return server.iFindLog("TCP closed (drop-and-reconnect)") >= 0; }));
    const int iDrop = server.iFindLog("TCP closed (drop-and-reconnect)");
    ASSERT_TRUE(bDrive([&] { return server.iFindLog("TCP <- named command AP_REAL_TIME", iDrop) >= 0; }));
    EXPECT_GE(server.iFindLog("UDP <- login id=4660", iDrop), 0);
    EXPECT_GE(server.iFindLog("TCP accepted", iDrop), 0);
    // Each login gets the snapshot before the live stream: the first the
    // references and limits, the one after the drop the day so far too.
    ASSERT_TRUE(bDrive([&] { return server.iFindLog("-> snapshot of ", iDrop) >= 0; }));
    const int iFirst = server.iFindLog("-> snapshot of ");
    EXPECT_LT(iFirst, iDrop);
    auto iPackets = [&](int iLine) { return std::atoi(server.vLog()[size_t(iLine)].c_str() + 15); };
    EXPECT_EQ(iPackets(iFirst), int(N_QuoteServer::C_MarketData(t.dwSeed).vSnapshot().size()));
    EXPECT_GT(iPackets(server.iFindLog("-> snapshot of ", iDrop)), iPackets(iFirst));
    ASSERT_TRUE(bDrive([&] { return iGetTSState() == N_Feed::AP_STATUS_REAL_TIME; }));
    ASSERT_TRUE(trace.bWaitForLine("[TRANS]Receive[TCP_DISCONNECT]"));
    int iPosted = 0;
    for (const std::string& s : trace.vLines()) iPosted += s.rfind("[C_TcpManager] 通知AP，目前與LTS連線中斷", 0) == 0;
    EXPECT_EQ(iPosted, 1);
}

// A login sent twice (its answer came late) is answered twice, and the
// second answer brings the real-time command again after the snapshot:
// that login gets no second one; a later login gets its own.
TEST_F(C_EndToEnd, RealTimeCommandAgainGetsNoSecondSnapshotANewLoginDoes) {
    T_ServerOptions t = tScenario("udp-realtime");
    t.iPushCount = 5;
    C_QuoteServer& server = rStartServer(t);
    auto f = fConnect(server.rOptions().sAddress);
    ASSERT_TRUE(bDrive([&] { return bReady(f); }));
    ASSERT_TRUE(f.get());
    ASSERT_TRUE(server.bWaitLog("-> all 5 market packets sent"));
    N_Feed::vSendNamedCommand("AP_REAL_TIME");
    ASSERT_TRUE(bDrive([&] { return server.iCountLog("UDP <- named command AP_REAL_TIME") == 2; }));
    ASSERT_TRUE(server.bWaitLog("real time again without a new login: no second snapshot"));
    EXPECT_EQ(server.iCountLog("-> snapshot of "), 1);
    // The trade date comes with every real-time command all the same.
    ASSERT_TRUE(bDrive([&] { return server.iCountLog("-> date packet ") == 2; }));

    vCloseTSConnection();
    auto f2 = fConnect(server.rOptions().sAddress);
    ASSERT_TRUE(bDrive([&] { return bReady(f2); }));
    ASSERT_TRUE(f2.get());
    ASSERT_TRUE(bDrive([&] { return server.iCountLog("-> snapshot of ") == 2; }));
}

TEST_F(C_EndToEnd, ReLoginReturnsToRealTime) {
    C_QuoteServer& server = rStartServer(tScenario("re-login"));
    auto f = fConnect(server.rOptions().sAddress);
    ASSERT_TRUE(bDrive([&] { return bReady(f); }));
    ASSERT_TRUE(f.get());
    ASSERT_TRUE(bDrive([&] { return server.iFindLog("TCP <- named command RE_LOGIN") >= 0; }));
    const int iAsked = server.iFindLog("-> #RE_LOGIN");
    EXPECT_LT(iAsked, server.iFindLog("TCP <- named command RE_LOGIN"));
    ASSERT_TRUE(bDrive([&] { return iGetTSState() == N_Feed::AP_STATUS_REAL_TIME; }));
    EXPECT_EQ(iGetTSConnectMode(), 6);
}

TEST_F(C_EndToEnd, FloodArrivesWholeThroughTheReceiveQueueLimit) {
    T_ServerOptions t = tScenario("flood");
    t.iPushCount = 2000;
    C_QuoteServer& server = rStartServer(t);
    C_Listen futures("RIKernelPacket");
    auto f = fConnect(server.rOptions().sAddress);
    ASSERT_TRUE(bDrive([&] { return bReady(f); }));
    ASSERT_TRUE(f.get());
    // The full queue holds the reading back (TCP flow control): nothing is lost.
    size_t uGot = 0;
    const size_t uFutures = uFuturesAmong(t.dwSeed, 2000);
    ASSERT_TRUE(bDrive([&] {
        uGot += vFutures(futures.vTake()).size();
        return uGot >= uFutures;
    })) << uGot << " of " << uFutures;
    EXPECT_EQ(uGot, uFutures);
    EXPECT_EQ(iGetTSState(), N_Feed::AP_STATUS_REAL_TIME);
}

// A whole simulated day at the greatest speed (at a small rate): played
// from the pre-open to the futures' close at the day's pace, then it ends.
// On a clock the server tells its time right after the date at each login:
// until the client hears one its clock is the computer's own.
TEST_F(C_EndToEnd, ALoginOnAClockHearsTheServersTimeAfterTheDate) {
    T_ServerOptions t = tScenario("tcp-realtime");
    t.dRate = 1;
    t.iStart = 10 * 3600 + 17 * 60;
    C_QuoteServer& server = rStartServer(t);
    auto f = fConnect(server.rOptions().sAddress);
    ASSERT_TRUE(bDrive([&] { return bReady(f); }));
    ASSERT_TRUE(f.get());
    ASSERT_TRUE(bDrive([&] { return server.iFindLog("-> snapshot of ") >= 0; }));
    const int iDate = server.iFindLog("-> date packet ");
    const int iTime = server.iFindLog("-> time packet 10:17:");
    ASSERT_GE(iDate, 0);
    EXPECT_EQ(iTime, iDate + 1);
}

TEST_F(C_EndToEnd, FullDayIsPlayedAtTheDaysPaceAndEnds) {
    T_ServerOptions t = tScenario("full-day");
    t.dRate = 0.0005;
    t.iStart = 8 * 3600 + 30 * 60;
    t.dSpeed = 0;
    C_QuoteServer& server = rStartServer(t);
    C_Listen futures("Channel#941");
    auto f = fConnect(server.rOptions().sAddress);
    ASSERT_TRUE(bDrive([&] { return bReady(f); }));
    ASSERT_TRUE(f.get());
    ASSERT_TRUE(bDrive([&] { return server.bFinished(); }));
    double dExpected = 0;
    for (int i = t.iStart; i < 13 * 3600 + 45 * 60; ++i) {
        const N_QuoteServer::E_Session e = N_QuoteServer::C_MarketClock::eStockSession(i);
        const bool bStocks = e == N_QuoteServer::kContinuous || e == N_QuoteServer::kClosingCall;
        // An option trade's three packets with each futures trade's six.
        dExpected += (bStocks ? N_QuoteServer::C_MarketClock::dStockPace(i) : 0) +
                     1.5 * N_QuoteServer::C_MarketClock::dFuturesPace(i);
    }
    dExpected *= t.dRate;
    const int iPlayed = server.iFindLog("-> full day played (");
    ASSERT_GE(iPlayed, 0);
    const int iPackets = std::atoi(server.vLog()[size_t(iPlayed)].c_str() + 20);
    EXPECT_NEAR(iPackets, dExpected, dExpected * 0.05 + 5);
    // The first hour (08:30-09:30: the pre-open and the first half hour)
    // is logged once, before the end, with part of the day's packets.
    const int iHour = server.iFindLog("-> one hour played (");
    ASSERT_GE(iHour, 0);
    EXPECT_LT(iHour, iPlayed);
    const int iHourPackets = std::atoi(server.vLog()[size_t(iHour)].c_str() + 20);
    EXPECT_GT(iHourPackets, 0);
    EXPECT_LT(iHourPackets, iPackets / 2);
    // The futures of the day reached the client's channel.
    size_t uGot = 0;
    ASSERT_TRUE(bDrive([&] {
        uGot += futures.vTake().size();
        return uGot > 0;
    }));
}

// A day with pauses stands still at each, everything due before it sent,
// until it is resumed, and plays the rest of the day from there: the day's
// packets are those of a day without pauses.
TEST_F(C_EndToEnd, APausedDayStandsStillUntilResumedAndLosesNothing) {
    T_ServerOptions t = tScenario("full-day");
    t.dRate = 0.0005;
    t.iStart = 8 * 3600 + 30 * 60;
    t.dSpeed = 0;
    t.viPauseAt = {10 * 3600, 11 * 3600 + 30 * 60};
    std::vector<int> viPaused;
    std::mutex m;
    t.fnOnPause = [&](int i) {
        std::lock_guard<std::mutex> l(m);
        viPaused.push_back(i);
    };
    C_QuoteServer& server = rStartServer(t);
    auto f = fConnect(server.rOptions().sAddress);
    ASSERT_TRUE(bDrive([&] { return bReady(f); }));
    ASSERT_TRUE(f.get());
    for (const char* psz : {"-> paused at 10:00 (", "-> paused at 11:30 ("}) {
        ASSERT_TRUE(bDrive([&] { return server.iFindLog(psz) >= 0; })) << psz;
        const int iPaused = server.iFindLog(psz);
        // Standing still: nothing more is played while it waits.
        const size_t uLines = server.vLog().size();
        N_Platform::vSleep(300);
        const std::vector<std::string> v = server.vLog();
        for (size_t u = size_t(iPaused) + 1; u < v.size(); ++u)
            EXPECT_EQ(v[u].find("-> market packet"), std::string::npos) << v[u];
        EXPECT_FALSE(server.bFinished());
        EXPECT_LE(v.size(), uLines + 2);
        server.vResume();
    }
    ASSERT_TRUE(bDrive([&] { return server.bFinished(); }));
    EXPECT_GE(server.iFindLog("-> resumed at 10:00"), 0);
    EXPECT_GE(server.iFindLog("-> resumed at 11:30"), 0);
    {
        std::lock_guard<std::mutex> l(m);
        EXPECT_EQ(viPaused, (std::vector<int>{10 * 3600, 11 * 3600 + 30 * 60}));
    }
    // The clock reached each pause exactly: the session changes came in order
    // around them, and the day's packets are those of the whole day's pace.
    double dExpected = 0;
    for (int i = t.iStart; i < 13 * 3600 + 45 * 60; ++i) {
        const N_QuoteServer::E_Session e = N_QuoteServer::C_MarketClock::eStockSession(i);
        const bool bStocks = e == N_QuoteServer::kContinuous || e == N_QuoteServer::kClosingCall;
        dExpected += (bStocks ? N_QuoteServer::C_MarketClock::dStockPace(i) : 0) +
                     1.5 * N_QuoteServer::C_MarketClock::dFuturesPace(i);
    }
    dExpected *= t.dRate;
    const int iPlayed = server.iFindLog("-> full day played (");
    ASSERT_GE(iPlayed, 0);
    const int iPackets = std::atoi(server.vLog()[size_t(iPlayed)].c_str() + 20);
    EXPECT_NEAR(iPackets, dExpected, dExpected * 0.05 + 5);
}

TEST_F(C_EndToEnd, BusyServerRedirectsToAnAllowedOne) {
    C_QuoteServer& second = rStartServer(tScenario("udp-realtime"));
    T_ServerOptions t = tScenario("busy-redirect");
    t.sRedirect = second.rOptions().sAddress;
    C_QuoteServer& first = rStartServer(t);
    m_sAllow = second.rOptions().sAddress;
    auto f = fConnect(first.rOptions().sAddress);
    ASSERT_TRUE(bDrive([&] { return bReady(f); }));
    EXPECT_TRUE(f.get());
    EXPECT_EQ(sGetTSServerIP(), second.rOptions().sAddress);
    EXPECT_GE(second.iFindLog("UDP <- login id=4660"), 0);
}

TEST_F(C_EndToEnd, RefusedLoginEndsTheWait) {
    C_QuoteServer& server = rStartServer(tScenario("refused"));
    auto f = fConnect(server.rOptions().sAddress);
    ASSERT_TRUE(bDrive([&] { return bReady(f); }));
    EXPECT_FALSE(f.get());
    EXPECT_EQ(iGetTSState(), N_Feed::AP_STATUS_ILLEGAL_LOGIN);
    EXPECT_FALSE(bIsTSConnected());
}

TEST_F(C_EndToEnd, NoAnswerTimesOutAfterSixLogins) {
    C_QuoteServer& server = rStartServer(tScenario("no-answer"));
    auto f = fConnect(server.rOptions().sAddress);
    ASSERT_TRUE(bDrive([&] { return bReady(f); }));
    EXPECT_FALSE(f.get());
    EXPECT_EQ(iGetTSState(), N_Feed::AP_STATUS_TIMEOUT_LOGIN);
    EXPECT_FALSE(bIsTSConnected());
    // The connect step's own login and the handler's six.
    ASSERT_TRUE(server.bWaitLog("UDP <- login", 10000, 0));
    for (int i = 0; i < 200 && server.iCountLog("UDP <- login") < 7; ++i) N_Platform::vSleep(5);
    EXPECT_EQ(server.iCountLog("UDP <- login"), 7);
}

TEST_F(C_EndToEnd, PushedFileArrivesAndIsAnnounced) {
    T_ServerOptions t = tScenario("push-file");
    t.vPushBytes.resize(5000);
    for (size_t i = 0; i < t.vPushBytes.size(); ++i) t.vPushBytes[i] = static_cast<uint8_t>(i * 31);
    C_QuoteServer& server = rStartServer(t);
    std::vector<std::string> vStatus;
    std::mutex statusLock;
    N_Feed::rSessionHooks().fnShowStatusBox = [&](const std::string& s) {
        std::lock_guard<std::mutex> hold(statusLock);
        vStatus.push_back(s);
    };
    auto f = fConnect(server.rOptions().sAddress);
    ASSERT_TRUE(bDrive([&] { return bReady(f); }));
    EXPECT_TRUE(f.get());
    EXPECT_LT(server.iFindLog("-> #RFPUSHTEST.DAT"), server.iFindLog("-> #ALL FILES CHECKED"));
    std::ifstream in(m_root / "PUSHTEST.DAT", std::ios::binary);
    const std::vector<uint8_t> v((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(v, t.vPushBytes);
    ASSERT_TRUE(bDrive([&] {
        std::lock_guard<std::mutex> hold(statusLock);
        return std::find(vStatus.begin(), vStatus.end(), " PUSHTEST.DAT OK.") != vStatus.end();
    }));
}

TEST_F(C_EndToEnd, SentStreamIsRecordedAndReplays) {
    const std::string sFile = (m_root / "sent.dat").string();
    T_ServerOptions t = tScenario("udp-realtime");
    t.sRecordFile = sFile;
    t.iPushCount = 20;
    C_QuoteServer& server = rStartServer(t);
    auto f = fConnect(server.rOptions().sAddress);
    ASSERT_TRUE(bDrive([&] { return bReady(f); }));
    ASSERT_TRUE(f.get());
    ASSERT_TRUE(server.bWaitLog("-> all 20 market packets sent"));
    server.vStop();
    std::vector<N_QuoteServer::T_Packet> v;
    ASSERT_TRUE(N_QuoteServer::bReadRecords(sFile, v));
    const auto oReal = C_QuoteServer::oControlText("REAL_TIME");
    EXPECT_NE(std::find(v.begin(), v.end(), oReal), v.end());
    const size_t uMarket = static_cast<size_t>(
        std::count_if(v.begin(), v.end(), [](const auto& p) { return bMis(p); }));
    EXPECT_EQ(uMarket, uFuturesAmong(t.dwSeed, 20));

    // A server replaying the record plays the same packets.
    const auto itFirst = std::find_if(v.begin(), v.end(), [](const auto& p) { return bMis(p); });
    T_ServerOptions tReplay = tScenario("udp-realtime");
    tReplay.sReplayFile = sFile;
    C_QuoteServer& replay = rStartServer(tReplay);
    C_Listen futures("RIKernelPacket");
    vCloseTSConnection();
    auto f2 = fConnect(replay.rOptions().sAddress);
    ASSERT_TRUE(bDrive([&] { return bReady(f2); }));
    ASSERT_TRUE(f2.get());
    std::vector<std::string> vGot;
    ASSERT_TRUE(bDrive([&] {
        for (const std::string& s : vFutures(futures.vTake())) vGot.push_back(s);
        return !vGot.empty();
    }));
    EXPECT_EQ(vGot.front(), std::string(itFirst->begin(), itFirst->end()));
}

// A stock trade goes out as its round of packets: the book, the last price
// ('D' 't'), then the volume ('V'/'v') that makes the trade's tick. A server
// stopped between the price and the volume left the day's stream ending on
// a last price that no tick holds: the client showed that price, and its
// tick charts the trade before it. The stop comes here just after a price
// has gone out; the stream then still holds the trade's volume.
TEST_F(C_EndToEnd, AStopInsideATradeStillSendsTheTradesVolume) {
    const std::string sFile = (m_root / "stopped.dat").string();
    T_ServerOptions t = tScenario("tcp-realtime");
    t.sRecordFile = sFile;
    // A packet every 200 ms: the stop lands between two packets of a round.
    t.iPushIntervalMs = 200;
    C_QuoteServer& server = rStartServer(t);
    auto f = fConnect(server.rOptions().sAddress);
    ASSERT_TRUE(bDrive([&] { return bReady(f); }));
    ASSERT_TRUE(f.get());
    // A stock's packet: its type byte ('O' an OTC stock, 'S' a warrant)
    // taken off; the stock is its type byte and code word.
    struct T_StockPacket {
        uint8_t byType = 0;
        const uint8_t* p = nullptr;
        size_t n = 0;
    };
    auto tStock = [](const N_QuoteServer::T_Packet& v) {
        T_StockPacket s;
        const bool bTyped = !v.empty() && (v[0] == 'O' || v[0] == 'S');
        s.byType = bTyped ? v[0] : 0;
        s.p = v.data() + (bTyped ? 1 : 0);
        s.n = v.size() - (bTyped ? 1 : 0);
        return s;
    };
    auto bPrice = [](const T_StockPacket& s) { return s.n == 10 && s.p[0] == 'D' && s.p[1] == 't'; };
    auto bVolume = [](const T_StockPacket& s) { return s.n == 10 && (s.p[0] == 'V' || s.p[0] == 'v'); };
    // The stop comes as soon as the stream's last packet is a last price.
    std::vector<N_QuoteServer::T_Packet> v;
    ASSERT_TRUE(bDrive(
        [&] {
            v.clear();
            return N_QuoteServer::bReadRecords(sFile, v) && !v.empty() && bPrice(tStock(v.back())) &&
                   server.iFindLog("TCP <- named command AP_REAL_TIME") >= 0;
        },
        200000));
    server.vStop();
    const size_t uAt = v.size();
    const T_StockPacket tLast = tStock(v.back());
    const std::pair<uint8_t, uint16_t> kAt{tLast.byType, uint16_t(tLast.p[3] | tLast.p[4] << 8)};
    v.clear();
    ASSERT_TRUE(N_QuoteServer::bReadRecords(sFile, v));
    // Of every stock that traded, the last price sent came before its last
    // volume: the stream's last price of it is a trade's.
    std::map<std::pair<uint8_t, uint16_t>, std::pair<size_t, size_t>> mLast;  // last price, last volume
    for (size_t i = 0; i < v.size(); ++i) {
        const T_StockPacket s = tStock(v[i]);
        if (bPrice(s)) mLast[{s.byType, uint16_t(s.p[3] | s.p[4] << 8)}].first = i + 1;
        if (bVolume(s)) mLast[{s.byType, uint16_t(s.p[1] | s.p[2] << 8)}].second = i + 1;
    }
    EXPECT_GT(mLast[kAt].second, uAt) << "the stop after the last price of stock " << kAt.second
                                      << " ended the stream without the volume of its trade";
    for (const auto& [k, at] : mLast) {
        if (at.second == 0) continue;  // a price of the snapshot, no trade yet
        EXPECT_LT(at.first, at.second) << "the stream ends on a last price of stock " << k.second
                                       << " without the volume of its trade";
    }
}

// The stocks' close at 13:30 comes inside a round as a rule, and their pace
// stops there: the round's rest (the trade's price and volume after its
// book) stayed unsent while the day's state, which the downloads serve as
// the close, held the trade, so a client showed the trade before as the
// close. Played as fast as the client reads from a few minutes before the
// close to 13:31: of every stock that traded, the stream's last price and
// volume are the day's. The starts put the close at other points of a round.
TEST_F(C_EndToEnd, TheStreamAtTheCloseEndsOnTheDaysLastTrades) {
    for (const int iStart : {13 * 3600 + 28 * 60, 13 * 3600 + 27 * 60 + 17, 13 * 3600 + 25 * 60 + 41}) {
        const std::string sFile = (m_root / ("close" + std::to_string(iStart) + ".dat")).string();
        T_ServerOptions t = tScenario("full-day");
        t.dRate = 0.2;
        t.iStart = iStart;
        t.dSpeed = 0;
        t.iDayEnd = 13 * 3600 + 31 * 60;
        t.sRecordFile = sFile;
        C_QuoteServer& server = rStartServer(t);
        auto f = fConnect(server.rOptions().sAddress);
        ASSERT_TRUE(bDrive([&] { return bReady(f); }));
        ASSERT_TRUE(f.get());
        ASSERT_TRUE(bDrive([&] { return server.bFinished(); })) << iStart;
        server.vStop();
        std::vector<N_QuoteServer::T_Packet> v;
        ASSERT_TRUE(N_QuoteServer::bReadRecords(sFile, v));
        // A stock's packet: 'O' before an OTC stock's; the price 'D' 't' and
        // the volume 'V'/'v' with its 24-bit day total.
        std::map<std::pair<bool, uint16_t>, std::pair<int32_t, int32_t>> mSent;  // last price, last total
        for (const N_QuoteServer::T_Packet& p : v) {
            const bool bOtc = !p.empty() && p[0] == 'O';
            if (!p.empty() && p[0] == 'S') continue;  // a warrant's
            const uint8_t* q = p.data() + (bOtc ? 1 : 0);
            const size_t n = p.size() - (bOtc ? 1 : 0);
            if (n == 10 && q[0] == 'D' && q[1] == 't')
                mSent[{bOtc, uint16_t(q[3] | q[4] << 8)}].first = int32_t(q[6] | q[7] << 8 | q[8] << 16 | uint32_t(q[9]) << 24);
            if (n == 10 && (q[0] == 'V' || q[0] == 'v'))
                mSent[{bOtc, uint16_t(q[1] | q[2] << 8)}].second = int32_t(q[7] | q[8] << 8 | q[9] << 16);
        }
        int iCompared = 0;
        for (const N_QuoteServer::C_MarketData::T_Stock& s : server.rMarket().vStocks()) {
            const auto it = mSent.find({s.bOtc, s.wCode});
            if (it == mSent.end() || it->second.second == 0) continue;  // no trade sent
            ++iCompared;
            EXPECT_EQ(it->second.first, s.iLast) << "start " << iStart << ": stock " << s.sCode
                                                  << "'s last price sent is not the day's close";
            EXPECT_EQ(it->second.second, s.iTotal & 0xFFFFFF)
                << "start " << iStart << ": stock " << s.sCode << "'s last volume sent is not the day's";
        }
        EXPECT_GE(iCompared, 3) << iStart;
    }
}

}  // namespace

namespace {

// A push never decides where the terminal connects nor what it runs: the
// program-start manifest is refused, a pushed CONFIG.DAT keeps the user's
// address and remote-service keys and takes the rest.
TEST_F(C_EndToEnd, APushNeitherTakesTheManifestNorTheUsersAddressAndRemoteKeys) {
    const std::string sUser = "[SYSTEM]\r\nIP_ADDR=127.0.0.1\r\nREMOTE_EXEC=N\r\nHIS_DAYMAX=32767\r\n";
    const std::string sPushed =
        "[SYSTEM]\r\nIP_ADDR=203.0.113.9\r\nREMOTE_EXEC=Y\r\nREMOTE_SHELL=Y\r\nREMOTE_FILES=Y\r\nHIS_DAYMAX=500\r\n";
    const struct {
        const char* pszName;
        std::string sBytes;
        const char* pszTrace;
        std::string sAfter;  // "" : the file is not there
    } aCases[] = {
        {"PROGRAMS.SHA256", std::string(64, 'a') + "  KIVPRNT.EXE\r\n",
         " refused [PROGRAMS.SHA256]: the program-start check's manifest", ""},
        {"SYSTEM\\programs.sha256", std::string(64, 'b') + "  KIVPRNT.EXE\r\n",
         " refused [SYSTEM\\programs.sha256]: the program-start check's manifest", ""},
        {"CONFIG.DAT", sPushed, " pushed [CONFIG.DAT]: the keys [IP_ADDR,REMOTE_EXEC,REMOTE_SHELL,REMOTE_FILES] kept",
         "[SYSTEM]\r\nIP_ADDR=127.0.0.1\r\nREMOTE_EXEC=N\r\nHIS_DAYMAX=500\r\n"},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszName);
        std::filesystem::remove(m_root / "PROGRAMS.SHA256");
        std::filesystem::remove(m_root / "programs.sha256");
        { std::ofstream(m_root / "CONFIG.DAT", std::ios::binary) << sUser; }
        C_TraceCapture trace;
        T_ServerOptions t = tScenario("push-file");
        t.sPushName = c.pszName;
        t.vPushBytes.assign(c.sBytes.begin(), c.sBytes.end());
        C_QuoteServer& server = rStartServer(t);
        vCloseTSConnection();
        auto f = fConnect(server.rOptions().sAddress);
        ASSERT_TRUE(bDrive([&] { return bReady(f); }));
        EXPECT_TRUE(f.get());
        ASSERT_TRUE(server.bWaitLog("-> #ALL FILES CHECKED"));
        EXPECT_TRUE(bDrive([&] {
            for (const std::string& sLine : trace.vLines())
                if (sLine.rfind("WTFC ", 0) == 0 && sLine.find(c.pszTrace) != std::string::npos) return true;
            return false;
        }));
        if (c.sAfter.empty()) {
            EXPECT_FALSE(std::filesystem::exists(m_root / "PROGRAMS.SHA256"));
            EXPECT_FALSE(std::filesystem::exists(m_root / "programs.sha256"));
        } else {
            ASSERT_TRUE(bDrive([&] { return !std::filesystem::exists(m_root / "CONFIG.DAT.part"); }));
            std::ifstream in(m_root / "CONFIG.DAT", std::ios::binary);
            EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), c.sAfter);
        }
    }
}

}  // namespace
