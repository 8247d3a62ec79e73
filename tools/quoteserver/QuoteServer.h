#pragma once
// The test quote server: speaks the quote-server protocol on one loopback
// (or other local) address, UDP on 8600 and TCP on 8680, runs one named
// scenario, and logs every packet it receives and sends, decoded.
//
// Scenarios: "udp-realtime", "tcp-realtime", "no-answer", "refused",
// "busy-redirect", "drop-and-reconnect", "push-file", "re-login", "flood",
// "full-day", "futures-roll", "futures-hours-table", "tele-trans".
//
// Every TCP scenario also serves the history download: after a login and
// "$AP_TELE_TRANS" it acknowledges with "#TS_ACKNOWLEDGE" and runs one
// transfer session after another (":MODE", the client's request, the
// files of its days pushed with ":READ <name>" and status 1, ":DONE")
// until the closing request (0, 0, 0); "$RE_LOGIN" returns to real time
// with the snapshot and "#TS_SEND_OK". "tele-trans" plays as "tcp-realtime"
// and is the scenario the download's failure switches below are meant for.
#include "quoteserver/MarketClock.h"
#include "quoteserver/MarketData.h"
#include "quoteserver/FuturesTickHistory.h"
#include "quoteserver/OrderCountHistory.h"
#include "quoteserver/TeleDownload.h"
#include "quoteserver/TickHistory.h"

#include <netinet/in.h>

#include <atomic>
#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "quoteserver/NewsFeed.h"
#include "quoteserver/TradeReports.h"

namespace N_QuoteServer {

struct T_ServerOptions {
    std::string sAddress = "127.0.0.1";
    uint16_t wUdpPort = 8600;
    uint16_t wTcpPort = 8680;
    std::string sScenario = "tcp-realtime";
    int iRollAfter = 40;  // "futures-roll": market packets before the roll
    uint32_t dwSeed = 1;
    E_Universe eUniverse = E_Universe::kSmall;  // the run command plays the full one
    int iWarrants = 5000;                       // warrants of the full universe
    // The history's trading days and minute days (mkhistory's --days and
    // --minute-days): the bars of past days are the history's, day for day.
    int iHistoryDays = 750, iMinuteDays = 20;
    // --effective-days: stocks whose name-table record carries an effective
    // day (code to day number), as when a code is given to a new commodity.
    std::map<std::string, int32_t> mapEffectiveDays;
    std::string sRecordFile;    // every packet sent, as a record file
    std::string sReplayFile;    // packets to play instead of generated ones
    std::string sRedirect = "127.0.0.2";  // "busy-redirect" names this server
    std::string sPushName = "PUSHTEST.DAT";  // "push-file": name on the client
    std::vector<uint8_t> vPushBytes;         // its bytes (empty: generated)
    int iPushIntervalMs = 200;  // market data pace in real time
    // Above 0: the simulated day's clock and pace, scaled by this rate,
    // instead of one packet per interval.
    double dRate = 0;
    int iStart = -1;       // seconds of the day the clock starts at; -1: local time
    // On a clock the day from the pre-open up to the start is played in
    // memory before the first login, as a server that has run since the
    // morning holds it; true: the day begins at the start, nothing before it.
    bool bStartEmpty = false;
    double dSpeed = 1;     // simulated seconds per real second; 0: as fast as the client reads
    int iPushCount = -1;        // -1: without end
    int iDropAfter = 5;         // "drop-and-reconnect": pushes before the close
    // Above 0: that many seconds into the first real time, the recommended
    // pages ATL\RCMDSTK.TJG are pushed again, in their second edition.
    int iPushAgainSeconds = 0;
    // The history download's switches.
    bool bTekUser = false;        // the login answers "#TEK_USER" (a download-only account)
    // Above 0: after each accepted login "#HELLO_AP" assigns the client this
    // station (rack 1, channel 1), whose number its next login sends as its id.
    int iStation = 0;
    bool bTeleNoAck = false;      // "$AP_TELE_TRANS" is never acknowledged
    int iTeleFailCode = -1;       // this request code's first file is reported with READ status 0
    int iTeleSilentCode = -1;     // a request of this code gets no answer at all
    bool bTeleEmergencyDoc = false;  // the first session also pushes EMERGY.DOC
    // The back office's trade reports of these accounts ("A,B"; empty:
    // none) to the client's UDP port of that number.
    std::string sTradeReportAccounts;
    uint16_t wTradeReportPort = 14946;
    bool bBadSignature = false;   // the new version's package is signed wrongly
    bool bTeleCommands = false;   // the new-version session sends more maintenance commands
    bool bLimitRuns = false;      // the small universe's most traded stock plays the limit runs too
    // "full-day": once the day is played the server stays, its market
    // closed (no more market packets), for the history download after the
    // close; it ends when it is stopped.
    bool bHoldAfterDay = false;
    int iDayEnd = 13 * 3600 + 45 * 60;  // full-day: the time of day the day ends
    // On the clock: the times of day (seconds, ascending) at which the day
    // stands still, everything due before them sent, until vResume; a
    // scripted run reads its screens against a market that does not move.
    // fnOnPause is called on the server's thread as it stops, with the time.
    std::vector<int> viPauseAt;
    std::function<void(int)> fnOnPause;
    std::function<void(const std::string&)> fnLog;  // every log line, as well
    // The wall clock its trade date and local time come from; empty: ::time.
    std::function<time_t()> fnWallClock;
};

class C_QuoteServer {
public:
    explicit C_QuoteServer(T_ServerOptions tOptions);
    ~C_QuoteServer();
    C_QuoteServer(const C_QuoteServer&) = delete;
    C_QuoteServer& operator=(const C_QuoteServer&) = delete;

    // Binds both ports and starts the thread; false (errno in iError) when
    // a bind fails, e.g. EADDRINUSE.
    bool bStart();
    void vStop();
    int iError() const { return m_iError; }
    const T_ServerOptions& rOptions() const { return m_tOptions; }

    // Log lines so far; the index of the first line containing the text
    // at or after iFrom, -1 when none.
    std::vector<std::string> vLog() const;
    int iFindLog(const std::string& sText, int iFrom = 0) const;
    int iCountLog(const std::string& sText) const;
    // Waits (real time, bounded) until a line with the text is logged.
    bool bWaitLog(const std::string& sText, int iTimeoutMs = 10000, int iFrom = 0) const;

    // Queued for the server thread: a session packet to the client by the
    // current path; a control text (21 bytes, NUL padded); closing TCP.
    void vPush(const T_Packet& v);
    void vSendControl(const std::string& sText);
    void vDropTcp();
    // A raw TCP frame payload (not a session packet), e.g. a login request.
    void vSendFrame(const T_Packet& v);

    // The 21-byte form of a control text (longer names: 37 bytes).
    static T_Packet oControlText(const std::string& sText);
    // The trades played so far, which tick requests are answered from.
    const C_TickHistory& rTicks() const { return m_ticks; }
    const C_OrderCountHistory& rOrderCounts() const { return m_orderCounts; }
    const C_FuturesTickHistory& rFuturesTicks() const { return m_futuresTicks; }
    const C_MarketData& rMarket() const { return m_market; }
    // "full-day": the whole day has been played.
    bool bFinished() const { return m_bFinished; }
    // On a clock (bStart plays it up to the start): the day from the
    // pre-open (08:30) up to dTo, in memory, played as the clock plays it,
    // kept by the tick, order-count and futures stores, nothing sent. Gives
    // the packets it made.
    int64_t llPlayDayBefore(double dTo);

    // The day goes on from the pause it stands at (any thread).
    void vResume() { m_bResume = true; }

private:
    enum E_Step { WAIT_LOGIN, WAIT_TCP, WAIT_TCP_LOGIN, PUSHING_FILE, WAIT_AP_REAL_TIME, REAL_TIME, TELE_TRANS };

    void vRun();
    void vLog(const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));
    void vOnUdp();
    void vOnAccept();
    void vOnTcpReadable();
    void vOnFrame(const uint8_t* p, int n);
    void vOnSessionPacket(const uint8_t* p, int n, bool bTcp);
    void vOnLogin(bool bTcp);
    void vOnNamedCommand(const std::string& sName);
    void vSendSession(const T_Packet& v, bool bForceUdp = false);
    void vSendUdp(const T_Packet& v);
    bool bSendTcpFrame(const T_Packet& v);
    // Sends the frames gathered since the last flush (the end of each turn
    // of the loop, or a socket buffer's worth): one send per frame cost the
    // server and the client a system call and a wake-up each.
    bool bFlushTcp();
    // How long a stopping server waits for a client that reads nothing.
    static constexpr int64_t kStopSendWaitMs = 1000;
    void vAfterAccepted();
    // Pushes file u of the login's files; false past the last one.
    using T_FileList = std::vector<std::pair<std::string, std::vector<uint8_t>>>;
    // The u-th file of a list (null: the login's files).
    bool bStartFilePush(size_t u, const T_FileList* pList = nullptr);
    // The next file, or "ALL FILES CHECKED" after the last.
    void vNextFileOrDone();
    void vCloseTcp(const char* pszWhy);
    void vPushMarket(int iStream = 0);
    void vPushPaced();
    // A market closed (by dTo) and its due spent: its rounds under way go out whole.
    void vSendRoundsAtClose(double dTo);
    // A stop inside a round of the market: the round's packets not yet sent.
    void vSendRoundOnStop();
    // The paced day from dFrom to dTo: what falls due, the session changes,
    // and (at most iLimit packets a turn, the rest left due) the packets.
    void vPlayPaced(double dFrom, double dTo, int iLimit);
    // The packets of a new session of the stock market at the simulated
    // time reached.
    void vSessionPackets(double dTo);
    void vSendMarket(const T_Packet& v);
    void vObserveMarket(const T_Packet& p);
    void vSendSnapshot();
    void vSendSnapshotPackets();
    // The download: a new transfer session, the client's MODE answer, the
    // end of the session's files.
    void vSendTeleMode();
    void vOnTeleRequest(int iCode, int iFirst, int iLast);
    void vEndTeleSession();
    void vSendTeleRead(const std::string& sName, uint8_t byStatus);
    // The 'Z' packet of today with the market status of the clock's time.
    void vSendDatePacket();
    void vDrainCommands();
    static int64_t llNowMs();
    std::string sDescribe(const uint8_t* p, int n) const;

    T_ServerOptions m_tOptions;
    int m_iError = 0;
    int m_iUdp = -1, m_iListen = -1, m_iConn = -1;
    sockaddr_in m_tClient{};
    bool m_bHaveClient = false;
    E_Step m_eStep = WAIT_LOGIN;
    bool m_bTcpPath = false;
    bool m_bCompressOffered = false;
    bool m_bSendHeldLogged = false;  // once per link: a send waited for the client
    std::vector<uint8_t> m_vTcpOut;   // encoded frames not yet sent
    std::vector<uint8_t> m_vIn;  // TCP bytes not yet framed
    int64_t m_llNextPush = 0;
    int m_iPushed = 0;
    int m_iPushedThisLink = 0;
    bool m_bDropped = false;
    bool m_bReLoginSent = false;
    bool m_bRolled = false;
    int m_aiRolledDate[3] = {0, 0, 0};  // year, month, day of the roll's new day
    bool m_bSnapshotDue = false;
    // The paced day: its clock, the simulated time reached, the packets due.
    C_MarketClock m_clock{32400, 1};
    int64_t m_llClockStartMs = 0;
    double m_dSimTime = -1;
    double m_dStockDue = 0, m_dFuturesDue = 0;
    uint64_t m_uFuturesPushed = 0;  // paces the options' stream
    int m_iSession = -1;     // the stock market's session last announced
    bool m_bQuiet = false;   // the day before the start is played: nothing is sent
    int64_t m_llQuietPackets = 0;
    bool m_bDayBeforePlayed = false;
    bool m_bFuturesTrial = false;  // the futures market's pre-open announced
    std::atomic<bool> m_bFinished{false};  // the next push starts with the login's snapshot
    // The pauses of viPauseAt: the next one, whether the day stands at it,
    // the resume asked, the last time packet sent while it stands.
    size_t m_uPause = 0;
    bool m_bPaused = false;
    std::atomic<bool> m_bResume{false};
    int64_t m_llPauseBeatMs = 0;
    bool bPauseStep();
    // The files pushed at login, in order, and the one being pushed.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> m_vFiles;
    // The files of a push during the session (--push-again), and which
    // list the push in progress walks.
    T_FileList m_vFilesAgain;
    const T_FileList* m_pPushList = &m_vFiles;
    long long m_llPushAgainAt = 0;  // ms; 0 until the first real time
    bool m_bPushedAgain = false;
    size_t m_uFile = 0;
    // The download: its files, the session's MODE sent and not yet
    // answered, the switches' state.
    std::unique_ptr<C_TeleDownload> m_pTele;
    T_FileList m_vTeleFiles;
    bool m_bTeleModeOpen = false;
    bool m_bTeleFirstSession = true;
    bool m_bTeleSilent = false;
    bool m_bNewVersionSession = false;  // its DONE follows the maintenance commands
    bool m_bSendOkDue = false;
    std::string m_sFileName;
    std::vector<uint8_t> m_vFile;
    C_MarketData m_market;
    C_TickHistory m_ticks;
    C_OrderCountHistory m_orderCounts;
    C_FuturesTickHistory m_futuresTicks;
    std::vector<T_Packet> m_vReplay;
    size_t m_uReplay = 0;
    std::set<uint64_t> m_setBusyAnswered;
    uint64_t m_ullTcpSentTo = 0;
    int64_t m_llTcpSentAt = 0;
    FILE* m_pRecord = nullptr;
    // The news items: the "news" scenario's table, the market scenarios'
    // headlines, and the answers to the client's news requests.
    std::unique_ptr<C_NewsFeed> m_pNews;
    bool m_bNewsPlayed = false;
    bool m_bNextNewsDaySent = false;
    int m_iNextNewsPush = 200;
    double m_dNextNewsAt = 0;
    bool m_bHourLogged = false;  // "one hour played" was logged
    C_NewsFeed& rNews();
    void vNewsStep();
    // The trade reports of --trade-reports (TradeReports.cpp).
    std::unique_ptr<C_TradeReportFeed> m_pTradeReports;
    int m_iNextTradeReportPush = 0;
    double m_dNextTradeReportAt = 0;
    void vTradeReportStep();

    struct T_Command {
        int iKind;
        T_Packet v;
    };
    std::mutex m_commandLock;
    std::deque<T_Command> m_dCommands;

    mutable std::mutex m_logLock;
    std::vector<std::string> m_vLog;
    std::atomic<bool> m_bStop{false};
    std::thread m_thread;
};

}  // namespace N_QuoteServer
