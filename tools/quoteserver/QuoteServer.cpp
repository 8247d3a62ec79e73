#include "quoteserver/QuoteServer.h"
#include "quoteserver/NewVersionFiles.h"

#include "feed/FrameCodec.h"
#include "foundation/LZO1X_Compressor.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <iterator>
#include <cstdio>
#include <cstring>
#include <limits>

namespace N_QuoteServer {
namespace {

enum { CMD_PUSH = 0, CMD_CONTROL = 1, CMD_DROP = 2, CMD_FRAME = 3 };

bool bIsNamed(const std::string& sScenario, const char* psz) { return sScenario == psz; }

std::string sPrintable(const uint8_t* p, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) {
        if (p[i] == 0) break;
        s += (p[i] >= 0x20 && p[i] < 0x7F) ? static_cast<char>(p[i]) : '.';
    }
    return s;
}

std::string sHex(const uint8_t* p, int n, int iMax = 24) {
    std::string s;
    char sz[4];
    for (int i = 0; i < n && i < iMax; ++i) {
        std::snprintf(sz, sizeof sz, "%s%02X", i ? " " : "", p[i]);
        s += sz;
    }
    if (n > iMax) s += " ...";
    return s;
}

bool bBind(int iSocket, const std::string& sAddress, uint16_t wPort) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(wPort);
    if (inet_pton(AF_INET, sAddress.c_str(), &a.sin_addr) != 1) {
        errno = EINVAL;
        return false;
    }
    return ::bind(iSocket, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
}

}  // namespace

namespace {
tm tToday(const T_ServerOptions& o) {
    const time_t t = o.fnWallClock ? o.fnWallClock() : ::time(nullptr);
    tm tmNow{};
    localtime_r(&t, &tmNow);
    return tmNow;
}
}  // namespace

C_QuoteServer::C_QuoteServer(T_ServerOptions tOptions)
    : m_tOptions(std::move(tOptions)),
      m_market(m_tOptions.dwSeed, m_tOptions.eUniverse, m_tOptions.iWarrants, tToday(m_tOptions).tm_mon + 1,
               tToday(m_tOptions).tm_year + 1900, tToday(m_tOptions).tm_mday) {
    m_market.vSetLimitRuns(m_tOptions.bLimitRuns);
    m_market.vSetHistoryDays(m_tOptions.iHistoryDays);
    m_market.vSetEffectiveDays(m_tOptions.mapEffectiveDays);
    if (!m_tOptions.sReplayFile.empty() && !bReadRecords(m_tOptions.sReplayFile, m_vReplay))
        vLog("replay file %s: read stopped at a damaged record (%zu packets kept)", m_tOptions.sReplayFile.c_str(),
             m_vReplay.size());
    // Only market data is played again: the login answers and control texts
    // of the recorded session belong to that session.
    std::erase_if(m_vReplay, [](const T_Packet& v) { return v[0] == '#' || v[0] == 0x18; });
    if (bIsNamed(m_tOptions.sScenario, "push-file")) {
        std::vector<uint8_t> vBytes = m_tOptions.vPushBytes;
        if (vBytes.empty()) {
            for (int i = 0; i < 5000; ++i) vBytes.push_back(static_cast<uint8_t>((i * 7 + m_tOptions.dwSeed) & 0xFF));
        }
        m_vFiles.emplace_back(m_tOptions.sPushName, std::move(vBytes));
    } else {
        // The name table of the stocks and warrants it plays and the
        // emerging stocks' name file: a fresh data root has none, and the
        // stock kernels take their rows from them; the index kinds name the
        // indexes.
        m_vFiles.emplace_back("XNAME8.STK", m_market.vNameTable());
        m_vFiles.emplace_back("ONAME2.STK", m_market.vEmergingNames());
        const std::string sXml = m_market.sKindXml();
        m_vFiles.emplace_back("SKINDIDX.XML", std::vector<uint8_t>(sXml.begin(), sXml.end()));
        for (auto& f : C_MarketData::vFuturesFiles()) m_vFiles.push_back(std::move(f));
        // The display order of the world indexes.
        m_vFiles.emplace_back("Mapping.TBL", m_market.rGlobal().vMappingTable());
        // The warrant list: underlyings, issuers, strikes and ratios of the
        // warrants it plays.
        const std::string sSubs = m_market.sSubsXml();
        m_vFiles.emplace_back("SUBS\\SUBS.XML", std::vector<uint8_t>(sSubs.begin(), sSubs.end()));
        // The recommended-stock pages of the quote screens.
        m_vFiles.emplace_back("ATL\\RCMDSTK.TJG", m_market.vRecommendFile());
        if (m_tOptions.iPushAgainSeconds > 0)
            m_vFilesAgain.emplace_back("ATL\\RCMDSTK.TJG", m_market.vRecommendFile(1));
        // The fundamentals database of the expert picks and the chip analysis.
        m_vFiles.emplace_back("HIS\\BASIC\\BASIC.DB", m_market.vFundamentalsDatabase());
        // The news service's advisor pick sources and one advisor's picks
        // (screen 475).
        m_vFiles.emplace_back("TECHPF", m_market.vTechPortfolioFile());
        m_vFiles.emplace_back("NEWS\\0123.Q01", m_market.vAdvisorPicksFile());
    }
}

C_QuoteServer::~C_QuoteServer() { vStop(); }

int64_t C_QuoteServer::llNowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

bool C_QuoteServer::bStart() {
    vStop();
    m_iUdp = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    m_iListen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    int one = 1;
    if (m_iListen >= 0) ::setsockopt(m_iListen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (m_iUdp < 0 || m_iListen < 0 || !bBind(m_iUdp, m_tOptions.sAddress, m_tOptions.wUdpPort) ||
        !bBind(m_iListen, m_tOptions.sAddress, m_tOptions.wTcpPort) || ::listen(m_iListen, 4) != 0) {
        m_iError = errno;
        if (m_iUdp >= 0) ::close(m_iUdp);
        if (m_iListen >= 0) ::close(m_iListen);
        m_iUdp = m_iListen = -1;
        return false;
    }
    if (!m_tOptions.sRecordFile.empty()) {
        m_pRecord = std::fopen(m_tOptions.sRecordFile.c_str(), "wb");
        if (!m_pRecord) vLog("record file %s cannot be written", m_tOptions.sRecordFile.c_str());
    }
    if (m_tOptions.dRate > 0) {
        const tm t = tToday(m_tOptions);
        const int iLocal = t.tm_hour * 3600 + t.tm_min * 60 + t.tm_sec;
        m_clock = m_tOptions.iStart >= 0 ? C_MarketClock(m_tOptions.iStart, m_tOptions.dSpeed)
                                         : C_MarketClock::oNow(iLocal, m_tOptions.dSpeed);
        vLog("clock from %02d:%02d at speed %g, rate %g (a day of about %.0f packets)", m_clock.iStart() / 3600,
             m_clock.iStart() / 60 % 60, m_clock.dSpeed(), m_tOptions.dRate,
             C_MarketClock::dPacketsOfDay() * m_tOptions.dRate);
        // (Once: a server started again goes on with the day it has.)
        if (!m_tOptions.bStartEmpty && m_vReplay.empty() && !m_bDayBeforePlayed) {
            m_bDayBeforePlayed = true;
            m_dSimTime = 0;
            // The day so far, as a server that has run since the morning
            // holds it: a login at 11:00 gets the day from 09:00.
            const int64_t llFrom = llNowMs();
            int64_t llMade = llPlayDayBefore(m_clock.iStart());
            // Following local time, the clock moved while it played: the
            // seconds passed are played too, and the clock starts there.
            for (int i = 0; i < 3 && m_tOptions.iStart < 0 && llMade > 0; ++i) {
                const tm tNow = tToday(m_tOptions);
                const int iNow = tNow.tm_hour * 3600 + tNow.tm_min * 60 + tNow.tm_sec;
                const C_MarketClock now = C_MarketClock::oNow(iNow, m_tOptions.dSpeed);
                if (now.iStart() <= m_clock.iStart()) break;
                m_clock = now;
                llMade += llPlayDayBefore(m_clock.iStart());
            }
            if (llMade > 0)
                vLog("the day before %02d:%02d played in memory: %lld packets in %.1f s", m_clock.iStart() / 3600,
                     m_clock.iStart() / 60 % 60, static_cast<long long>(llMade), (llNowMs() - llFrom) / 1000.0);
        }
        m_dSimTime = m_clock.iStart();
        m_llClockStartMs = llNowMs();
    }
    // Said once the day so far is played: a client started on this line
    // logs in to a server that answers at once.
    vLog("listening on %s udp %u tcp %u, scenario %s, seed %u, universe %s (%zu stocks, %zu futures)",
         m_tOptions.sAddress.c_str(), m_tOptions.wUdpPort, m_tOptions.wTcpPort, m_tOptions.sScenario.c_str(),
         m_tOptions.dwSeed, m_tOptions.eUniverse == E_Universe::kFull ? "full" : "small", m_market.vStocks().size(),
         m_market.rUniverse().vFutures().size());
    m_bStop = false;
    m_thread = std::thread([this] { vRun(); });
    return true;
}

void C_QuoteServer::vStop() {
    m_bStop = true;
    if (m_thread.joinable()) m_thread.join();
    for (int* p : {&m_iConn, &m_iListen, &m_iUdp})
        if (*p >= 0) {
            ::close(*p);
            *p = -1;
        }
    if (m_pRecord) {
        std::fclose(m_pRecord);
        m_pRecord = nullptr;
    }
}

void C_QuoteServer::vLog(const char* pszFormat, ...) {
    // The day before the start is played without a word.
    if (m_bQuiet) return;
    char sz[1024];
    va_list ap;
    va_start(ap, pszFormat);
    std::vsnprintf(sz, sizeof sz, pszFormat, ap);
    va_end(ap);
    {
        std::lock_guard<std::mutex> hold(m_logLock);
        m_vLog.emplace_back(sz);
    }
    if (m_tOptions.fnLog) m_tOptions.fnLog(sz);
}

std::vector<std::string> C_QuoteServer::vLog() const {
    std::lock_guard<std::mutex> hold(m_logLock);
    return m_vLog;
}

int C_QuoteServer::iFindLog(const std::string& sText, int iFrom) const {
    std::lock_guard<std::mutex> hold(m_logLock);
    for (size_t i = static_cast<size_t>(std::max(0, iFrom)); i < m_vLog.size(); ++i)
        if (m_vLog[i].find(sText) != std::string::npos) return static_cast<int>(i);
    return -1;
}

int C_QuoteServer::iCountLog(const std::string& sText) const {
    std::lock_guard<std::mutex> hold(m_logLock);
    int n = 0;
    for (const std::string& s : m_vLog) n += s.find(sText) != std::string::npos;
    return n;
}

bool C_QuoteServer::bWaitLog(const std::string& sText, int iTimeoutMs, int iFrom) const {
    const int64_t llEnd = llNowMs() + iTimeoutMs;
    while (iFindLog(sText, iFrom) < 0) {
        if (llNowMs() >= llEnd) return false;
        ::usleep(5000);
    }
    return true;
}

void C_QuoteServer::vPush(const T_Packet& v) {
    std::lock_guard<std::mutex> hold(m_commandLock);
    m_dCommands.push_back({CMD_PUSH, v});
}

void C_QuoteServer::vSendControl(const std::string& sText) {
    std::lock_guard<std::mutex> hold(m_commandLock);
    m_dCommands.push_back({CMD_CONTROL, oControlText(sText)});
}

void C_QuoteServer::vDropTcp() {
    std::lock_guard<std::mutex> hold(m_commandLock);
    m_dCommands.push_back({CMD_DROP, {}});
}

void C_QuoteServer::vSendFrame(const T_Packet& v) {
    std::lock_guard<std::mutex> hold(m_commandLock);
    m_dCommands.push_back({CMD_FRAME, v});
}

T_Packet C_QuoteServer::oControlText(const std::string& sText) {
    // The client takes control texts of exactly 21 or 37 bytes.
    T_Packet v(sText.size() + 1 <= 21 ? 21 : 37, 0);
    v[0] = '#';
    std::memcpy(v.data() + 1, sText.data(), std::min(sText.size(), v.size() - 1));
    return v;
}

void C_QuoteServer::vRun() {
    while (!m_bStop) {
        pollfd a[3];
        int n = 0;
        a[n++] = {m_iUdp, POLLIN, 0};
        a[n++] = {m_iListen, POLLIN, 0};
        if (m_iConn >= 0) a[n++] = {m_iConn, POLLIN, 0};
        ::poll(a, static_cast<nfds_t>(n), 5);
        if (a[0].revents & POLLIN) vOnUdp();
        if (a[1].revents & POLLIN) vOnAccept();
        if (n == 3 && (a[2].revents & (POLLIN | POLLHUP | POLLERR))) vOnTcpReadable();
        vDrainCommands();
        // A file pushed again during the session: the client leaves real
        // time for the push and asks for it again after "ALL FILES CHECKED".
        if (m_eStep == REAL_TIME && !m_bPushedAgain && !m_vFilesAgain.empty() && m_llPushAgainAt > 0 &&
            llNowMs() >= m_llPushAgainAt && m_bTcpPath && m_iConn >= 0) {
            m_bPushedAgain = true;
            vLog("pushing again during the session");
            bStartFilePush(0, &m_vFilesAgain);
        }
        if (m_bFinished && m_tOptions.bHoldAfterDay) {
            // The day is over: a login back from the download has its
            // snapshot, and nothing more is played.
            if (m_eStep == REAL_TIME && m_bSnapshotDue) {
                m_bSnapshotDue = false;
                vSendSnapshot();
            }
        } else if (m_eStep == REAL_TIME && m_tOptions.dRate > 0) {
            vPushPaced();
        } else if (m_eStep == REAL_TIME && llNowMs() >= m_llNextPush) {
            m_llNextPush = llNowMs() + m_tOptions.iPushIntervalMs;
            // "flood": bursts of packets without a pause, for the client's
            // queue limits and budgets.
            const int iBurst = bIsNamed(m_tOptions.sScenario, "flood") ? 200 : 1;
            for (int i = 0; i < iBurst && m_eStep == REAL_TIME; ++i) vPushMarket();
        }
        const bool bPlaying = !(m_bFinished && m_tOptions.bHoldAfterDay);
        if (bPlaying && m_eStep == REAL_TIME && !m_bSnapshotDue) vNewsStep();
        if (bPlaying && m_eStep == REAL_TIME && !m_bSnapshotDue && !m_tOptions.sTradeReportAccounts.empty())
            vTradeReportStep();
        if (!m_vTcpOut.empty()) bFlushTcp();
    }
    vSendRoundOnStop();
    // A stop between two frames of a client that reads nothing leaves the
    // rest of its frames queued: the connection closes with that reason.
    if (m_iConn >= 0) {
        bool bQueued = false;
        {
            std::lock_guard<std::mutex> hold(m_commandLock);
            for (const T_Command& c : m_dCommands) bQueued = bQueued || c.iKind == CMD_FRAME || c.iKind == CMD_PUSH;
        }
        vCloseTcp(bQueued && m_bSendHeldLogged ? "stopped while the client read nothing" : "stopped");
    }
}

// Every packet of the market the server plays goes through the stores that
// answer the tick, order-count and futures requests, as played.
void C_QuoteServer::vObserveMarket(const T_Packet& p) {
    m_ticks.vObserve(p);
    m_orderCounts.vObserve(p, m_market.iMonthDay());
    m_futuresTicks.vObserve(p);
}

// The market's packets go out one at a time at the pace, so a stop comes
// inside a round as a rule: between a trade's last price ('D' 't') and its
// volume ('V'/'v', which makes the tick), the client would keep that price
// with no tick of it, as no exchange's stream ends. The round under way goes
// out whole first (the frames then at most a second more, as the queued
// ones). A stream held to a count of packets, a replay or a finished day
// ends where it is.
void C_QuoteServer::vSendRoundOnStop() {
    if (m_eStep != REAL_TIME || m_bQuiet || !m_vReplay.empty() || (m_bFinished && m_tOptions.bHoldAfterDay)) return;
    if (m_tOptions.iPushCount >= 0) return;
    if (m_bTcpPath ? m_iConn < 0 : !m_bHaveClient) return;
    const std::vector<T_Packet> vMade = m_market.vTakeMade();
    if (vMade.empty()) return;
    vLog("-> %zu packets of the last round at the stop", vMade.size());
    for (const T_Packet& p : vMade) {
        vObserveMarket(p);
        vSendMarket(p);
    }
    if (!m_vTcpOut.empty()) bFlushTcp();
}

void C_QuoteServer::vDrainCommands() {
    std::deque<T_Command> d;
    {
        std::lock_guard<std::mutex> hold(m_commandLock);
        d.swap(m_dCommands);
    }
    for (const T_Command& c : d) {
        switch (c.iKind) {
        case CMD_PUSH: vSendSession(c.v); break;
        case CMD_CONTROL:
            vLog("-> %s", sPrintable(c.v.data(), static_cast<int>(c.v.size())).c_str());
            vSendSession(c.v);
            break;
        case CMD_DROP: vCloseTcp("asked to drop"); break;
        case CMD_FRAME:
            vLog("-> frame type %u (%zu bytes)", c.v.empty() ? 0u : c.v[0], c.v.size());
            bSendTcpFrame(c.v);
            break;
        }
    }
}

// ---- receiving ---------------------------------------------------------------

void C_QuoteServer::vOnUdp() {
    for (;;) {
        uint8_t ab[2048];
        sockaddr_in from{};
        socklen_t nFrom = sizeof from;
        const ssize_t n = ::recvfrom(m_iUdp, ab, sizeof ab, 0, reinterpret_cast<sockaddr*>(&from), &nFrom);
        if (n < 0) return;
        if (n == 0) continue;
        m_tClient = from;
        m_bHaveClient = true;
        vOnSessionPacket(ab, static_cast<int>(n), false);
    }
}

void C_QuoteServer::vOnAccept() {
    const int i = ::accept4(m_iListen, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (i < 0) return;
    if (m_iConn >= 0) vCloseTcp("a new connection replaces it");
    m_iConn = i;
    m_vIn.clear();
    m_bCompressOffered = false;
    m_bSendHeldLogged = false;
    m_iPushedThisLink = 0;
    vLog("TCP accepted");
}

void C_QuoteServer::vCloseTcp(const char* pszWhy) {
    if (m_iConn < 0) return;
    // What was sent before the close goes out before it (a flush that fails
    // has closed the connection itself).
    bFlushTcp();
    if (m_iConn < 0) return;
    ::close(m_iConn);
    m_iConn = -1;
    m_bTcpPath = false;
    vLog("TCP closed (%s)", pszWhy);
    if (m_eStep != WAIT_LOGIN && m_eStep != WAIT_TCP) m_eStep = WAIT_LOGIN;
}

void C_QuoteServer::vOnTcpReadable() {
    uint8_t ab[8192];
    for (;;) {
        const ssize_t n = ::recv(m_iConn, ab, sizeof ab, 0);
        if (n == 0) {
            vCloseTcp("closed by the client");
            return;
        }
        if (n < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK) break;
            vCloseTcp("receive error");
            return;
        }
        m_vIn.insert(m_vIn.end(), ab, ab + n);
    }
    // Frames: L (u16), check, payload, masked and chained as the client does.
    W_EasyCoder coder;
    coder.vSetKey(kFrameKey, sizeof kFrameKey);
    size_t u = 0;
    while (m_vIn.size() - u >= kFrameHeaderSize) {
        uint8_t h[kFrameHeaderSize] = {m_vIn[u], m_vIn[u + 1], m_vIn[u + 2]};
        coder.vMaskHeader(h);
        const int iLength = h[0] | (h[1] << 8);
        if (h[2] != byFrameCheck(static_cast<uint16_t>(iLength), kFrameCheckSeed) || iLength > kFrameMaxPayload) {
            // Strict: a bad frame is logged and the connection closed.
            vLog("TCP <- bad frame header %s", sHex(h, 3).c_str());
            vCloseTcp("bad frame");
            return;
        }
        if (m_vIn.size() - u < static_cast<size_t>(kFrameHeaderSize + iLength)) break;
        std::vector<uint8_t> v(m_vIn.begin() + static_cast<long>(u + kFrameHeaderSize),
                               m_vIn.begin() + static_cast<long>(u + kFrameHeaderSize + iLength));
        u += kFrameHeaderSize + iLength;
        if (iLength == 0) continue;
        W_EasyCoder::vUnchain(v.data(), iLength, h[2]);
        if (v[0] == kFrameCompressedMark) {
            if (!m_bCompressOffered) vLog("TCP <- compressed frame before compression was allowed");
            W_LZO1X_Compressor lzo;
            std::vector<uint8_t> out(kFramePacketMinimum * 2);
            int iOut = 0;
            if (!lzo.bInit() || !lzo.bProcess(false, v.data() + 1, iLength - 1, iLength - 1, out.data(),
                                              static_cast<int>(out.size()), &iOut)) {
                vLog("TCP <- compressed frame that does not unpack");
                continue;
            }
            out.resize(static_cast<size_t>(iOut));
            v.swap(out);
        }
        vOnFrame(v.data(), static_cast<int>(v.size()));
        if (m_iConn < 0) return;
    }
    m_vIn.erase(m_vIn.begin(), m_vIn.begin() + static_cast<long>(u));
}

void C_QuoteServer::vOnFrame(const uint8_t* p, int n) {
    switch (p[0]) {
    case 0: vLog("TCP <- keep-alive"); return;  // never echoed
    case 1: {
        // 01 "Login" 03 ':' name 00
        const int iName = (n > 8 && std::memcmp(p + 1, "Login", 5) == 0 && p[7] == ':') ? 8 : 1;
        vLog("TCP <- login name [%s]", sPrintable(p + iName, n - iName).c_str());
        return;
    }
    case 254: {
        vLog("TCP <- compression offer [%s]", sPrintable(p + 1, n - 1).c_str());
        bSendTcpFrame({254});
        m_bCompressOffered = true;
        return;
    }
    case 41: vLog("TCP <- program stamp [%s]", sPrintable(p + 2, n - 2).c_str()); return;
    case 5:
        if (n >= 9) {
            const int32_t iPos = iGetLe32(p + 1), iValue = iGetLe32(p + 5);
            vLog("TCP <- file position %d remaining %d", iPos, iValue);
            if (m_eStep == PUSHING_FILE && iValue == 0 && m_pPushList == &m_vTeleFiles) {
                vSendTeleRead(m_sFileName, 1);
                vNextFileOrDone();
            } else if (m_eStep == PUSHING_FILE && iValue == 0) {
                const std::string& sName = m_sFileName;
                T_Packet v(sName.size() + 5 <= 21 ? 21 : 37, 0);
                v[0] = '#';
                v[1] = 'R';
                v[2] = 'F';
                std::memcpy(v.data() + 3, sName.data(), std::min(sName.size(), v.size() - 5));
                v[3 + std::min(sName.size(), v.size() - 5) + 1] = 1;
                vLog("-> #RF%s status 1", m_sFileName.c_str());
                vSendSession(v);
                vNextFileOrDone();
            }
        }
        return;
    case 6:
        if (n >= 2 && p[1] == 0) {
            vLog("TCP <- file refused or present");
            // A download's file the client has already: it is there.
            if (m_eStep == PUSHING_FILE && m_pPushList == &m_vTeleFiles) vSendTeleRead(m_sFileName, 1);
            if (m_eStep == PUSHING_FILE) vNextFileOrDone();
        } else if (n >= 10) {
            const int32_t iPos = iGetLe32(p + 2), iRemaining = iGetLe32(p + 6);
            vLog("TCP <- file accepted at %d, %d wanted", iPos, iRemaining);
            // Chunks of at most 2041 bytes fit the client's first capacity.
            for (int32_t i = iPos; i < static_cast<int32_t>(m_vFile.size());) {
                const int k = std::min<int>(2041, static_cast<int>(m_vFile.size()) - i);
                T_Packet v(static_cast<size_t>(7 + k));
                v[0] = 5;
                vPutLe32(v.data() + 1, i);
                v[5] = static_cast<uint8_t>(k);
                v[6] = static_cast<uint8_t>(k >> 8);
                std::memcpy(v.data() + 7, m_vFile.data() + i, static_cast<size_t>(k));
                bSendTcpFrame(v);
                i += k;
            }
        }
        return;
    case 9: case 10: vLog("TCP <- file reply type %u (%d bytes)", p[0], n); return;
    case 40: vLog("TCP <- command result (%d bytes)", n); return;
    case 8:
        if (n >= 3) vOnSessionPacket(p + 3, std::min<int>(wGetLe16(p + 1), n - 3), true);
        return;
    case 12: {
        if (n < 3) return;
        const int iEnd = 3 + std::min<int>(wGetLe16(p + 1), n - 3);
        int i = 3, iCount = 0;
        std::vector<std::pair<int, int>> v;
        while (i < iEnd) {
            int k = 0;
            const int iUsed = W_DynamicShort::iDecode(p + i, iEnd - i, k);
            if (!iUsed || k > iEnd - i - iUsed) break;
            i += iUsed;
            v.emplace_back(i, k);
            i += k;
            ++iCount;
        }
        vLog("TCP <- batch of %d", iCount);
        for (const auto& [iAt, k] : v) vOnSessionPacket(p + iAt, k, true);
        return;
    }
    default: vLog("TCP <- frame type %u (%d bytes)", p[0], n); return;
    }
}

std::string C_QuoteServer::sDescribe(const uint8_t* p, int n) const {
    char sz[256];
    if (n == 18 && wGetLe16(p) == 20 && wGetLe16(p + 2) == 8) {
        const uint16_t wId = wGetLe16(p + 4);
        if (wId == 0) return "logout";
        const bool bShape = wGetLe16(p + 6) == 0x8001 && std::memcmp(p + 8, "VEXAVEXA", 8) == 0;
        std::snprintf(sz, sizeof sz, "login id=%u word=%u%s [%s]", wId, wGetLe16(p + 16), bShape ? "" : " (malformed)",
                      sHex(p, n).c_str());
        return sz;
    }
    if (n >= 2 && p[0] == '$' && (p[1] == '+' || p[1] == '-')) return "subscription " + sHex(p, n);
    if (n >= 12 && p[0] == '$' && std::memcmp(p + 1, "AP_LOGIN_ID", 11) == 0) {
        std::snprintf(sz, sizeof sz, "AP_LOGIN_ID id=%u", n >= 14 ? wGetLe16(p + 12) : 0);
        return sz;
    }
    if (n == 21 && p[0] == '$') return "named command " + sPrintable(p + 1, n - 1);
    if (n == 11 && std::memcmp(p, "TARN V6.37", 11) == 0) return "version answer TARN V6.37";
    if (n == 20 && std::memcmp(p, "MODE", 5) == 0 && std::memcmp(p + 11, "VEXATIME", 9) == 0) {
        std::snprintf(sz, sizeof sz, "transfer request code=%u first=%u last=%u", wGetLe16(p + 5), wGetLe16(p + 7),
                      wGetLe16(p + 9));
        return sz;
    }
    return "request " + sHex(p, n);
}

void C_QuoteServer::vOnSessionPacket(const uint8_t* p, int n, bool bTcp) {
    if (n <= 0) return;
    const std::string s = sDescribe(p, n);
    vLog("%s <- %s", bTcp ? "TCP" : "UDP", s.c_str());
    if (s.rfind("login id=", 0) == 0) vOnLogin(bTcp);
    else if (s.rfind("named command ", 0) == 0) vOnNamedCommand(s.substr(14));
    else if (s.rfind("transfer request ", 0) == 0) vOnTeleRequest(wGetLe16(p + 5), wGetLe16(p + 7), wGetLe16(p + 9));
    else if (std::vector<T_Packet> v; rNews().bAnswer(p, n, v)) {
        vLog("news request %u %u..%u -> %zu packets", unsigned(wGetLe16(p + 3)), unsigned(wGetLe16(p + 5)),
             unsigned(wGetLe16(p + 7)), v.size());
        for (const T_Packet& a : v) vSendSession(a);
    }
    else if (std::vector<T_Packet> v; m_orderCounts.bAnswer(p, n, v)) {
        vLog("-> order-count answer of %zu packets", v.size());
        for (const T_Packet& a : v) vSendSession(a);
    }
    else if (std::vector<T_Packet> v; m_ticks.bAnswer(p, n, v)) {
        vLog("-> tick answer of %zu packets", v.size());
        for (const T_Packet& a : v) vSendSession(a);
    }
    else if (std::vector<T_Packet> v; m_futuresTicks.bAnswer(p, n, v)) {
        vLog("-> futures tick answer of %zu packets", v.size());
        for (const T_Packet& a : v) vSendSession(a);
    }
    else if (std::vector<T_Packet> v; m_market.bAnswerOptions(p, n, v)) {
        vLog("-> option back-fill answer of %zu packets", v.size());
        for (const T_Packet& a : v) vSendSession(a);
    }
    else if (std::vector<T_Packet> v; m_market.bAnswerStockStatus(p, n, v)) {
        vLog("-> current-status answer of %zu packets", v.size());
        for (const T_Packet& a : v) vSendSession(a);
    }
    else if (std::vector<T_Packet> v; m_market.bAnswerFuturesStatus(p, n, v)) {
        vLog("-> futures current-status answer of %zu packets", v.size());
        for (const T_Packet& a : v) vSendSession(a);
    }
    else if (std::vector<T_Packet> v; m_market.bAnswerGlobal(p, n, v)) {
        vLog("-> %s answer of %zu packets", p[1] == 'C' ? "refill" : "back-fill", v.size());
        for (const T_Packet& a : v) vSendSession(a);
    }
}

void C_QuoteServer::vOnLogin(bool bTcp) {
    const std::string& sc = m_tOptions.sScenario;
    if (bIsNamed(sc, "no-answer")) return;
    if (bIsNamed(sc, "refused")) {
        vLog("-> login answer 9 (refused)");
        vSendSession({0x18, 0x00, 0x09, 0x00}, true);
        return;
    }
    if (bIsNamed(sc, "busy-redirect")) {
        // Once per client: its later logins (sent before it moved) would
        // otherwise name the new server a second time, and a client that
        // sees a server named twice gives up as every channel full.
        const uint64_t ullClient = (uint64_t(m_tClient.sin_addr.s_addr) << 16) | m_tClient.sin_port;
        if (!m_setBusyAnswered.insert(ullClient).second) return;
        in_addr a{};
        inet_pton(AF_INET, m_tOptions.sRedirect.c_str(), &a);
        const uint32_t dw = ntohl(a.s_addr);
        char sz[24];
        std::snprintf(sz, sizeof sz, "TS_Busy%08X", dw);
        vLog("-> #%s", sz);
        vSendSession(oControlText(sz), true);
        return;
    }
    const bool bTcpScenario = !bIsNamed(sc, "udp-realtime");
    if (bTcpScenario && !bTcp) {
        // A login by datagram: the client is on UDP (at start and after
        // every drop); it is sent to TCP again.
        // Its second login of the same start (sent before "#TCP" arrived)
        // is not sent over again: that would restart its TCP link.
        const uint64_t ullClient = (uint64_t(m_tClient.sin_addr.s_addr) << 16) | m_tClient.sin_port;
        if (ullClient == m_ullTcpSentTo && llNowMs() - m_llTcpSentAt < 2000) return;
        m_ullTcpSentTo = ullClient;
        m_llTcpSentAt = llNowMs();
        if (m_iConn >= 0) vCloseTcp("the client logs in by UDP");
        m_bTcpPath = false;
        vLog("-> #TCP");
        vSendSession(oControlText("TCP"), true);
        m_eStep = WAIT_TCP;
        return;
    }
    if (m_eStep == WAIT_AP_REAL_TIME || m_eStep == REAL_TIME || m_eStep == PUSHING_FILE) {
        vLog("login again while logged in: answered again");
    } else {
        // --push-again counts from each session's first real time.
        m_llPushAgainAt = 0;
        m_bPushedAgain = false;
    }
    m_bTcpPath = bTcp;
    vLog("-> login answer 10 (accepted)");
    vSendSession({0x18, 0x00, 0x0A, 0x00});
    m_bTeleModeOpen = false;
    m_bTeleSilent = false;
    m_bTeleFirstSession = true;
    const char* pszAccount = m_tOptions.bTekUser ? "TEK_USER" : "REAL_USER";
    vLog("-> #%s", pszAccount);
    vSendSession(oControlText(pszAccount));
    if (m_tOptions.iStation > 0) {
        // Rack, channel and station, little-endian, after the text's 8 letters.
        T_Packet v = oControlText("HELLO_AP");
        const uint16_t aw[] = {1, 1, static_cast<uint16_t>(m_tOptions.iStation)};
        for (int i = 0; i < 3; ++i) {
            v[static_cast<size_t>(9 + 2 * i)] = static_cast<uint8_t>(aw[i] & 0xFF);
            v[static_cast<size_t>(10 + 2 * i)] = static_cast<uint8_t>(aw[i] >> 8);
        }
        vLog("-> #HELLO_AP station %d", m_tOptions.iStation);
        vSendSession(v);
    }
    // Files need the TCP link: by datagram the name table is not sent.
    if ((bIsNamed(sc, "push-file") || bIsNamed(sc, "tcp-realtime") || bIsNamed(sc, "tele-trans") ||
         bIsNamed(sc, "full-day") ||
         bIsNamed(sc, "futures-roll") || bIsNamed(sc, "futures-hours-table")) &&
        bTcp &&
        bStartFilePush(0))
        return;
    vLog("-> #ALL FILES CHECKED");
    vSendSession(oControlText("ALL FILES CHECKED"));
    m_eStep = WAIT_AP_REAL_TIME;
}

void C_QuoteServer::vNextFileOrDone() {
    if (bStartFilePush(m_uFile + 1, m_pPushList)) return;
    if (m_pPushList == &m_vTeleFiles) {
        vEndTeleSession();
        return;
    }
    vLog("-> #ALL FILES CHECKED");
    vSendSession(oControlText("ALL FILES CHECKED"));
    m_eStep = WAIT_AP_REAL_TIME;
}

bool C_QuoteServer::bStartFilePush(size_t u, const T_FileList* pList) {
    if (!pList) pList = &m_vFiles;
    if (u >= pList->size()) return false;
    m_pPushList = pList;
    m_uFile = u;
    m_sFileName = (*pList)[u].first;
    m_vFile = (*pList)[u].second;
    m_eStep = PUSHING_FILE;
    T_Packet v{6};
    uint8_t abyBlock[40] = {};
    vPutLe32(abyBlock, -1);
    vPutLe32(abyBlock + 4, -1);
    vPutLe32(abyBlock + 8, static_cast<int32_t>(m_vFile.size()));
    // Creation, access and write times: a fixed FILETIME (2026-01-01) so
    // that a second push of the same bytes is recognised by the client; the
    // files pushed again during the session are a later version, a day
    // later (a file of the same time and more bytes would be resumed from
    // the client's end).
    const uint64_t ull = 134116128000000000ULL + (pList == &m_vFilesAgain ? 864000000000ULL : 0) +
                         (pList == &m_vTeleFiles ? 2 * 864000000000ULL : 0);
    for (int i = 0; i < 3; ++i) std::memcpy(abyBlock + 12 + 8 * i, &ull, 8);
    v.insert(v.end(), abyBlock, abyBlock + 40);
    v.insert(v.end(), m_sFileName.begin(), m_sFileName.end());
    v.push_back(0);
    vLog("-> file %s (%zu bytes)", m_sFileName.c_str(), m_vFile.size());
    bSendTcpFrame(v);
    return true;
}

void C_QuoteServer::vOnNamedCommand(const std::string& sName) {
    if (sName == "AP_TELE_TRANS") {
        if (m_tOptions.bTeleNoAck) {
            vLog("download not acknowledged (switch)");
            return;
        }
        vLog("-> #TS_ACKNOWLEDGE");
        vSendSession(oControlText("TS_ACKNOWLEDGE"));
        // Asked again while the login's files are pushed: the client asks
        // once more after them, and its sessions start then.
        if (m_eStep == PUSHING_FILE || m_eStep == TELE_TRANS) return;
        m_eStep = TELE_TRANS;
        vSendTeleMode();
        return;
    }
    if (sName == "NEW_TELE" || sName == "AP_RECORD_OK") {
        vLog("%s noted", sName.c_str());
        return;
    }
    if (sName == "AP_REAL_TIME") {
        vLog("-> #REAL_TIME");
        vSendSession(oControlText("REAL_TIME"));
        // Already in real time: the second answer of a login the client sent
        // twice (its answer was late) brought the command again; that login
        // has had its snapshot.
        if (m_eStep == REAL_TIME) {
            // The date again all the same: a client that made its kernels
            // anew (a restarted cycle) files its ticks under it.
            vLog("real time again without a new login: no second snapshot");
            vSendDatePacket();
            return;
        }
        m_eStep = REAL_TIME;
        m_llNextPush = llNowMs();
        m_bSnapshotDue = true;
        if (m_llPushAgainAt == 0 && m_tOptions.iPushAgainSeconds > 0)
            m_llPushAgainAt = llNowMs() + 1000LL * m_tOptions.iPushAgainSeconds;
    } else if (sName == "RE_LOGIN") {
        vLog("-> #REAL_TIME");
        vSendSession(oControlText("REAL_TIME"));
        m_eStep = REAL_TIME;
        m_bSnapshotDue = true;
        // The end of the current-status resend after the snapshot.
        m_bSendOkDue = true;
        m_bTeleModeOpen = false;
    }
}

void C_QuoteServer::vSendTeleRead(const std::string& sName, uint8_t byStatus) {
    T_Packet v;
    const std::string sText = ":READ " + sName;
    v.assign(sText.begin(), sText.end());
    v.push_back(0);
    v.push_back(byStatus);
    vLog("-> :READ %s status %u", sName.c_str(), byStatus);
    vSendSession(v);
}

void C_QuoteServer::vSendTeleMode() {
    m_bTeleModeOpen = true;
    vLog("-> :MODE");
    vSendSession({':', 'M', 'O', 'D', 'E'});
}

void C_QuoteServer::vEndTeleSession() {
    if (m_bNewVersionSession) {
        m_bNewVersionSession = false;
        for (const T_Packet& v : vNewVersionCommands(m_tOptions.bTeleCommands)) {
            vLog("-> %s", sPrintable(v.data(), static_cast<int>(v.size()) - 1).c_str());
            vSendSession(v);
        }
    }
    vLog("-> :DONE");
    vSendSession({':', 'D', 'O', 'N', 'E'});
    m_eStep = TELE_TRANS;
    vSendTeleMode();
}

void C_QuoteServer::vOnTeleRequest(int iCode, int iFirst, int iLast) {
    if (m_bTeleSilent) {
        vLog("download silent: request not answered");
        return;
    }
    m_bTeleModeOpen = false;
    if (iCode == 0 && iFirst == 0 && iLast == 0) {
        vLog("-> :DONE (the closing session)");
        vSendSession({':', 'D', 'O', 'N', 'E'});
        m_eStep = TELE_TRANS;
        return;
    }
    if (iCode == m_tOptions.iTeleSilentCode) {
        m_bTeleSilent = true;
        vLog("download silent from request code %d (switch)", iCode);
        return;
    }
    if (iCode == m_tOptions.iTeleFailCode) {
        vLog("request code %d fails (switch)", iCode);
        vSendTeleRead(C_TeleDownload::sFirstName(iCode, iFirst), 0);
        vSendTeleMode();
        return;
    }
    if (iCode == kTeleCodeNewVersion) {
        m_vTeleFiles.clear();
        for (auto& f : vNewVersionFiles(m_tOptions.bBadSignature)) m_vTeleFiles.push_back(std::move(f));
        m_bNewVersionSession = true;
        vLog("new version: %zu files%s", m_vTeleFiles.size(), m_tOptions.bBadSignature ? " (bad signature)" : "");
        bStartFilePush(0, &m_vTeleFiles);
        return;
    }
    if (!m_pTele) {
        const tm t = tToday(m_tOptions);
        m_pTele = std::make_unique<C_TeleDownload>(
            m_market.rUniverse(), m_tOptions.dwSeed,
            C_HistoryMaker::iDayOf(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday), m_tOptions.iHistoryDays,
            m_tOptions.iMinuteDays);
    }
    // The trade date is served once the simulated day has closed.
    T_TeleToday tClosed;
    if (m_tOptions.dRate > 0 && m_dSimTime >= 13.5 * 3600) tClosed = {&m_market, &m_ticks, &m_futuresTicks};
    m_vTeleFiles.clear();
    if (m_bTeleFirstSession && m_tOptions.bTeleEmergencyDoc) {
        const std::string s = "測試伺服器的緊急通告\r\n";
        m_vTeleFiles.emplace_back("EMERGY.DOC", std::vector<uint8_t>(s.begin(), s.end()));
    }
    m_bTeleFirstSession = false;
    for (int d = iFirst; d <= iLast; ++d) {
        std::vector<T_TeleFile> v;
        const C_TeleDownload::E_Day e = m_pTele->eDayFiles(iCode, d, tClosed, v);
        if (e == C_TeleDownload::NO_TRADING) {
            // No trading that day: no files, and the session fails.
            vLog("request code %d day %s: no trading, no files", iCode, C_TeleDownload::sDayText(d).c_str());
            vSendTeleRead(C_TeleDownload::sFirstName(iCode, d), 0);
            vSendTeleMode();
            return;
        }
        if (e == C_TeleDownload::NOT_SERVED)
            vLog("request code %d day %s: this server has no files of the code", iCode,
                 C_TeleDownload::sDayText(d).c_str());
        for (T_TeleFile& f : v) m_vTeleFiles.push_back(std::move(f));
    }
    vLog("request code %d days %d-%d: %zu files", iCode, iFirst, iLast, m_vTeleFiles.size());
    if (!bStartFilePush(0, &m_vTeleFiles)) vEndTeleSession();
}

// ---- sending -------------------------------------------------------------------

void C_QuoteServer::vSendSession(const T_Packet& v, bool bForceUdp) {
    if (v.empty()) return;
    if (m_pRecord) {
        bAppendRecord(m_pRecord, v.data(), static_cast<int>(v.size()));
        std::fflush(m_pRecord);
    }
    if (!bForceUdp && m_bTcpPath && m_iConn >= 0) {
        T_Packet f(v.size() + 3);
        f[0] = 8;
        f[1] = static_cast<uint8_t>(v.size());
        f[2] = static_cast<uint8_t>(v.size() >> 8);
        std::memcpy(f.data() + 3, v.data(), v.size());
        bSendTcpFrame(f);
        return;
    }
    vSendUdp(v);
}

void C_QuoteServer::vSendUdp(const T_Packet& v) {
    if (!m_bHaveClient) return;
    ::sendto(m_iUdp, v.data(), v.size(), 0, reinterpret_cast<const sockaddr*>(&m_tClient), sizeof m_tClient);
}

bool C_QuoteServer::bSendTcpFrame(const T_Packet& v) {
    if (m_iConn < 0) return false;
    W_EasyCoder coder;
    coder.vSetKey(kFrameKey, sizeof kFrameKey);
    std::vector<uint8_t> f;
    if (!bEncodeFrame(coder, kFrameCheckSeed, nullptr, v.data(), static_cast<int>(v.size()), f)) return false;
    m_vTcpOut.insert(m_vTcpOut.end(), f.begin(), f.end());
    return m_vTcpOut.size() < 64 * 1024 || bFlushTcp();
}

bool C_QuoteServer::bFlushTcp() {
    if (m_iConn < 0) return false;
    // Taken out first: the close of a failed send finds nothing left to send.
    std::vector<uint8_t> f;
    f.swap(m_vTcpOut);
    size_t u = 0;
    // A stop lets the frames already queued go out whole while the client
    // still reads: cut in the middle, the last trade of the stream would
    // reach the client as its price without its volume (a last price that
    // no tick holds). A client that reads nothing for a second more must
    // not keep the server from stopping.
    int64_t llStopWaitFrom = -1;
    while (u < f.size()) {
        const ssize_t n = ::send(m_iConn, f.data() + u, f.size() - u, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                if (m_bStop) {
                    if (llStopWaitFrom < 0) llStopWaitFrom = llNowMs();
                    if (llNowMs() - llStopWaitFrom >= kStopSendWaitMs) {
                        vCloseTcp("stopped while the client read nothing");
                        return false;
                    }
                }
                if (!m_bSendHeldLogged) {
                    m_bSendHeldLogged = true;
                    vLog("TCP send waits for the client to read");
                }
                pollfd pf{m_iConn, POLLOUT, 0};
                ::poll(&pf, 1, 100);
                continue;
            }
            vCloseTcp("send error");
            return false;
        }
        u += static_cast<size_t>(n);
        llStopWaitFrom = -1;  // the client read: its second starts again
    }
    return true;
}

void C_QuoteServer::vSendMarket(const T_Packet& v) {
    if (m_bQuiet) return;
    if (!m_bTcpPath && v.size() < 256) {
        // By datagram as a one-item list, the form quote bursts use.
        T_Packet d(v.size() + 2);
        d[0] = 0;
        d[1] = static_cast<uint8_t>(v.size());
        std::memcpy(d.data() + 2, v.data(), v.size());
        if (m_pRecord) bAppendRecord(m_pRecord, v.data(), static_cast<int>(v.size()));
        vSendUdp(d);
    } else {
        vSendSession(v);
    }
}

void C_QuoteServer::vSendDatePacket() {
    const tm t = tToday(m_tOptions);
    // After a roll the new day goes on: a client that logs in again hears it.
    const int iYear = m_bRolled ? m_aiRolledDate[0] : t.tm_year + 1900;
    const int iMonth = m_bRolled ? m_aiRolledDate[1] : t.tm_mon + 1;
    const int iDay = m_bRolled ? m_aiRolledDate[2] : t.tm_mday;
    vLog("-> date packet %04d-%02d-%02d", iYear, iMonth, iDay);
    // On a clock the status of the simulated time; else the day at once.
    vSendMarket(C_MarketData::oDatePacket(iYear, iMonth, iDay,
                                          m_tOptions.dRate > 0 ? C_MarketData::byMarketStatus(m_dSimTime) : 0xAA));
    m_market.vSetTradeDate(iYear, iMonth, iDay);
}

void C_QuoteServer::vSendSnapshot() {
    vSendSnapshotPackets();
    if (m_bSendOkDue) {
        // The resend's end, then real time again: the client reads the
        // text as a control text, which leaves real time until the next.
        m_bSendOkDue = false;
        vLog("-> #TS_SEND_OK");
        vSendSession(oControlText("TS_SEND_OK"));
        vLog("-> #REAL_TIME");
        vSendSession(oControlText("REAL_TIME"));
    }
}

void C_QuoteServer::vSendSnapshotPackets() {
    // The trade date first: every kernel channel learns the day.
    m_bSnapshotDue = false;
    vSendDatePacket();
    // On a clock its time at once: until a client hears one it shows its
    // own computer's time, and the minute's time packet may be a minute off.
    if (m_tOptions.dRate > 0) {
        const int iNow = static_cast<int>(m_dSimTime) % 86400;
        vLog("-> time packet %02d:%02d:%02d", iNow / 3600, iNow / 60 % 60, iNow % 60);
        vSendMarket(C_MarketData::oTimePacket(iNow));
    }
    // A replayed day carries its own references in its packets.
    if (!m_vReplay.empty()) return;
    // A login comes inside a round of the market (a stream stopped at its
    // count stops inside one too): the round's packets not yet sent go out
    // before the snapshot, which shows the market after the whole round, and
    // the tick answers hold them too, so that what a client shows is one
    // state. After the snapshot they would be ticks older than the
    // snapshot's, which a kernel files as live ticks below its end, cutting
    // the ticks after them (a catch-up burst of minutes lost its first).
    {
        const std::vector<T_Packet> vMade = m_market.vTakeMade();
        if (!vMade.empty()) vLog("-> %zu packets of the last round before the snapshot", vMade.size());
        for (const T_Packet& p : vMade) {
            vObserveMarket(p);
            vSendMarket(p);
        }
    }
    const std::vector<T_Packet> v = m_market.vSnapshot();
    vLog("-> snapshot of %zu packets", v.size());
    for (const T_Packet& p : v) vSendMarket(p);
    // "futures-hours-table": no period lists, the open/close table decides.
    if (!bIsNamed(m_tOptions.sScenario, "futures-hours-table")) {
        const std::vector<T_Packet> vSessions = m_market.vSessionRows();
        vLog("-> futures trading periods: %zu packets", vSessions.size());
        for (const T_Packet& p : vSessions) vSendMarket(p);
    }
    const std::vector<T_Packet> vOptions = m_market.vOptionSnapshot();
    vLog("-> options: %zu packets", vOptions.size());
    for (const T_Packet& p : vOptions) vSendMarket(p);
    // Without a clock every login opens in trial matching, which the
    // stream clears; on a clock only one in a futures pre-open, which the
    // clock ends.
    const bool bClock = m_tOptions.dRate > 0;
    m_bFuturesTrial = bClock && C_MarketClock::bFuturesPreOpen(m_dSimTime);
    if (bClock && !m_bFuturesTrial) return;
    const std::vector<T_Packet> vTrial = m_market.vTrialOpening(!bClock);
    vLog("-> futures trial matching: %zu packets", vTrial.size());
    for (const T_Packet& p : vTrial) vSendMarket(p);
}

bool C_QuoteServer::bPauseStep() {
    const int64_t llNow = llNowMs();
    // The clock restarts from the simulated time reached, as if no real
    // time had passed.
    const auto vRestartClock = [&] {
        if (m_clock.dSpeed() > 0)
            m_llClockStartMs = llNow - static_cast<int64_t>((m_dSimTime - m_clock.iStart()) * 1000.0 / m_clock.dSpeed());
    };
    if (m_bPaused) {
        if (!m_bResume.exchange(false)) {
            // The market's time again now and then: a link that hears
            // nothing for a minute is taken for broken.
            if (llNow - m_llPauseBeatMs >= 5000) {
                m_llPauseBeatMs = llNow;
                vSendMarket(C_MarketData::oTimePacket(static_cast<int>(m_dSimTime) % 86400));
            }
            return true;
        }
        m_bPaused = false;
        ++m_uPause;
        vRestartClock();
        vLog("-> resumed at %02d:%02d", static_cast<int>(m_dSimTime) % 86400 / 3600,
             static_cast<int>(m_dSimTime) / 60 % 60);
        return false;
    }
    if (m_uPause >= m_tOptions.viPauseAt.size() || m_dSimTime < m_tOptions.viPauseAt[m_uPause] ||
        m_dStockDue >= 1 || m_dFuturesDue >= 1)
        return false;
    // The rounds under way go out whole: a round's state (what the day so
    // far says) runs ahead of its queued packets.
    const std::vector<T_Packet> vMade = m_market.vTakeMade();
    for (const T_Packet& p : vMade) {
        vObserveMarket(p);
        vSendMarket(p);
    }
    m_bPaused = true;
    m_bResume = false;
    m_llPauseBeatMs = llNow;
    const int iAt = m_tOptions.viPauseAt[m_uPause];
    if (m_tOptions.fnOnPause) m_tOptions.fnOnPause(iAt);
    vLog("-> paused at %02d:%02d (%d packets, %zu of the rounds under way)", iAt / 3600, iAt / 60 % 60, m_iPushed,
         vMade.size());
    return true;
}

void C_QuoteServer::vPushPaced() {
    if (!m_bSnapshotDue && bPauseStep()) return;
    // The simulated time moves with real time at the speed, or (at the
    // greatest speed) by a batch of packets at the pace of the moment.
    const double dFrom = m_dSimTime;
    // Stocks trade in continuous trading and the closing call; the
    // pre-open plays trial matches, the after-hours session fixed-price
    // trades (a replayed day has its own).
    const double dStockPace = C_MarketClock::dStockPace(dFrom) * m_tOptions.dRate;
    const double dFuturesPace = C_MarketClock::dFuturesPace(dFrom) * m_tOptions.dRate;
    double dTo;
    if (m_clock.dSpeed() > 0) {
        dTo = m_clock.dAt(llNowMs() - m_llClockStartMs);
    } else {
        const double dPace = dStockPace + dFuturesPace;
        dTo = dFrom + (dPace > 0 ? std::min(2000.0 / dPace, 60.0) : 60.0);
    }
    // The next pause is reached, not passed; what is due before it is sent
    // at it.
    // A login at the pause gets its snapshot there.
    bool bDueAtPause = false;
    if (m_uPause < m_tOptions.viPauseAt.size()) {
        dTo = std::min(dTo, static_cast<double>(m_tOptions.viPauseAt[m_uPause]));
        bDueAtPause = dTo <= dFrom && (m_bSnapshotDue || m_dStockDue >= 1 || m_dFuturesDue >= 1);
    }
    if (dTo <= dFrom && !bDueAtPause) return;
    if (m_bSnapshotDue) {
        // A login: the snapshot, and the day goes on from now; the time
        // without a client passed without trades.
        m_dSimTime = m_clock.dSpeed() > 0 ? dTo : dFrom;
        m_market.vSetTimeOfDay(static_cast<int>(m_dSimTime) % 86400);
        vSendSnapshot();
        m_iSession = C_MarketClock::eStockSession(m_dSimTime);
        return;
    }
    // At most a few thousand packets a turn: the receiving and the commands
    // go on while the client reads slowly; what is due stays due.
    vPlayPaced(dFrom, dTo, 5000);
    // The soak measures its growth from the end of the first hour played.
    if (!m_bHourLogged && m_dSimTime >= m_clock.iStart() + 3600) {
        m_bHourLogged = true;
        vLog("-> one hour played (%d packets)", m_iPushed);
    }
    if (bIsNamed(m_tOptions.sScenario, "full-day") && !m_bFinished && m_dSimTime >= m_tOptions.iDayEnd) {
        m_bFinished = true;
        m_eStep = WAIT_AP_REAL_TIME;
        vLog("-> full day played (%d packets)", m_iPushed);
    }
}

void C_QuoteServer::vPlayPaced(double dFrom, double dTo, int iLimit) {
    // Stocks trade in continuous trading and the closing call; the
    // pre-open plays trial matches, the after-hours session fixed-price
    // trades (a replayed day has its own).
    const E_Session e = C_MarketClock::eStockSession(dFrom);
    const int iStockStream = !m_vReplay.empty() ? 0 : e == kPreOpen ? 3 : e == kAfterHours ? 4 : 1;
    m_dStockDue += C_MarketClock::dStockPace(dFrom) * m_tOptions.dRate * (dTo - dFrom);
    m_dFuturesDue += C_MarketClock::dFuturesPace(dFrom) * m_tOptions.dRate * (dTo - dFrom);
    m_dSimTime = dTo;
    m_market.vSetTimeOfDay(static_cast<int>(dTo) % 86400);
    if (m_vReplay.empty()) vSessionPackets(dTo);
    for (int i = 0; i < iLimit && (m_bQuiet || m_eStep == REAL_TIME) && (m_dStockDue >= 1 || m_dFuturesDue >= 1);
         ++i) {
        const bool bFutures = m_dFuturesDue >= 1 && (m_dStockDue < 1 || m_dFuturesDue * 6 >= m_dStockDue);
        (bFutures ? m_dFuturesDue : m_dStockDue) -= 1;
        vPushMarket(bFutures ? (m_vReplay.empty() ? 2 : 0) : iStockStream);
        // An option trade (three packets) with each futures trade (six).
        if (bFutures && m_vReplay.empty() && ++m_uFuturesPushed % 2 == 0) vPushMarket(5);
    }
    vSendRoundsAtClose(dTo);
}

// A market's close comes inside a round as a rule, and its pace then stops:
// the round's rest stayed unsent while the day's state (the close the
// downloads and the summary give) already held its trade, so the client's
// close was the trade before. Once a market has closed and its due is
// spent, its rounds under way go out whole.
void C_QuoteServer::vSendRoundsAtClose(double dTo) {
    if (!m_vReplay.empty() || m_tOptions.iPushCount >= 0 || !(m_bQuiet || m_eStep == REAL_TIME)) return;
    const E_Session e = C_MarketClock::eStockSession(dTo);
    std::vector<T_Packet> v;
    if (e != kContinuous && e != kClosingCall && m_dStockDue < 1) v = m_market.vTakeMadeStocks();
    if (!C_MarketClock::bFuturesOpen(dTo) && m_dFuturesDue < 1) {
        std::vector<T_Packet> vFutures = m_market.vTakeMadeFutures();
        v.insert(v.end(), std::make_move_iterator(vFutures.begin()), std::make_move_iterator(vFutures.end()));
    }
    if (v.empty()) return;
    for (const T_Packet& p : v) {
        vObserveMarket(p);
        if (m_bQuiet) ++m_llQuietPackets;
        else vSendMarket(p);
    }
    if (!m_bQuiet)
        vLog("-> %zu packets of the rounds under way at the close (%02d:%02d)", v.size(),
             static_cast<int>(dTo) % 86400 / 3600, static_cast<int>(dTo) / 60 % 60);
}

int64_t C_QuoteServer::llPlayDayBefore(double dTo) {
    // The stock market's day begins with its pre-open; before it there is
    // nothing of the day to hold.
    constexpr double kDayBegins = 8.5 * 3600;
    const double dFrom = std::max(m_dSimTime, kDayBegins);
    if (dTo <= dFrom) return 0;
    m_bQuiet = true;
    m_llQuietPackets = 0;
    m_dSimTime = dFrom;
    // A second at a time, as a server on the clock steps: the sessions
    // change at their own seconds and the paces follow the day's curve.
    for (double d = dFrom; d < dTo;) {
        const double dNext = std::min(dTo, std::floor(d) + 1);
        vPlayPaced(d, dNext, std::numeric_limits<int>::max());
        d = dNext;
    }
    // The rounds under way whole: the day's state is then all in the stores.
    for (const T_Packet& p : m_market.vTakeMade()) {
        vObserveMarket(p);
        ++m_llQuietPackets;
    }
    m_bQuiet = false;
    return m_llQuietPackets;
}

void C_QuoteServer::vSessionPackets(double dTo) {
    // The futures pre-opens: the commodities' market state "試撮" and the
    // contracts' trial values, cleared at the open.
    if (const bool bTrial = C_MarketClock::bFuturesPreOpen(dTo); bTrial != m_bFuturesTrial) {
        m_bFuturesTrial = bTrial;
        const std::vector<T_Packet> v = m_market.vFuturesTrialChange(bTrial);
        vLog("-> futures %s at %02d:%02d (%zu packets)", bTrial ? "trial matching" : "trial matching ends",
             static_cast<int>(dTo) % 86400 / 3600, static_cast<int>(dTo) / 60 % 60, v.size());
        for (const T_Packet& p : v) vSendMarket(p);
    }
    // A change of the stock market's session: its status, the trial state.
    const E_Session e = C_MarketClock::eStockSession(dTo);
    if (e == m_iSession) return;
    const bool bClose = e == kClosed && (m_iSession == kClosingCall || m_iSession == kContinuous);
    m_iSession = e;
    std::vector<T_Packet> v;
    if (bClose) {
        // The indexes' last slots, kept for the tick requests as played.
        std::vector<T_Packet> vClose;
        m_market.vIndexClose(vClose);
        for (const T_Packet& p : vClose) {
            m_ticks.vObserve(p);
            vSendMarket(p);
        }
    }
    m_market.vSessionChange(dTo, v);
    vLog("-> session %d at %02d:%02d (status %02X, %zu packets)", static_cast<int>(e),
         static_cast<int>(dTo) % 86400 / 3600, static_cast<int>(dTo) / 60 % 60, C_MarketData::byMarketStatus(dTo),
         v.size());
    for (const T_Packet& p : v) vSendMarket(p);
}

void C_QuoteServer::vPushMarket(int iStream) {
    if (!m_bQuiet && m_bSnapshotDue) vSendSnapshot();
    if (!m_bQuiet && m_tOptions.iPushCount >= 0 && m_iPushed >= m_tOptions.iPushCount) return;
    T_Packet v;
    if (!m_vReplay.empty()) v = m_vReplay[m_uReplay++ % m_vReplay.size()];
    else if (iStream == 1) v = m_market.oNextStock();
    else if (iStream == 2) v = m_market.oNextFutures();
    else if (iStream == 3) v = m_market.oNextTrial();
    else if (iStream == 4) v = m_market.oNextFixedPrice();
    else if (iStream == 5) v = m_market.oNextOptions();
    else v = m_market.oNext();
    if (v.empty()) return;
    vObserveMarket(v);
    if (m_bQuiet) {
        ++m_llQuietPackets;
        return;
    }
    ++m_iPushed;
    ++m_iPushedThisLink;
    if (m_iPushed % 50 == 1) vLog("-> market packet %d (%s)", m_iPushed, sHex(v.data(), int(v.size()), 12).c_str());
    vSendMarket(v);
    // Said once, so a recording can be closed when the last packet is in it.
    if (m_iPushed == m_tOptions.iPushCount) vLog("-> all %d market packets sent", m_iPushed);
    const std::string& sc = m_tOptions.sScenario;
    if (bIsNamed(sc, "drop-and-reconnect") && !m_bDropped && m_iPushedThisLink >= m_tOptions.iDropAfter) {
        m_bDropped = true;
        vCloseTcp("drop-and-reconnect");
    }
    if (bIsNamed(sc, "futures-roll") && !m_bRolled && m_iPushed >= m_tOptions.iRollAfter) {
        m_bRolled = true;
        int iYear, iMonth, iDay;
        const std::vector<T_Packet> vRoll = m_market.vRollDay(iYear, iMonth, iDay);
        m_aiRolledDate[0] = iYear;
        m_aiRolledDate[1] = iMonth;
        m_aiRolledDate[2] = iDay;
        vLog("-> futures roll to %04d-%02d-%02d: date packet twice, %zu contract packets", iYear, iMonth, iDay,
             vRoll.size());
        // Status 0, as before the market opens: the client takes the new
        // date on its second announcement and clears the old day then.
        for (int i = 0; i < 2; ++i) vSendMarket(C_MarketData::oDatePacket(iYear, iMonth, iDay, 0x00));
        for (const T_Packet& p : vRoll) vSendMarket(p);
    }
    if (bIsNamed(sc, "re-login") && !m_bReLoginSent && m_iPushed >= 3) {
        m_bReLoginSent = true;
        vLog("-> #RE_LOGIN");
        vSendSession(oControlText("RE_LOGIN"));
        m_eStep = WAIT_AP_REAL_TIME;
    }
}

C_NewsFeed& C_QuoteServer::rNews() {
    if (!m_pNews) {
        // The trade date's 00:00 counted as UTC: the client breaks the
        // header's time down as UTC after taking 46800 seconds off.
        tm t = tToday(m_tOptions);
        t.tm_hour = t.tm_min = t.tm_sec = 0;
        m_pNews = std::make_unique<C_NewsFeed>(m_tOptions.dwSeed, int64_t(timegm(&t)));
    }
    return *m_pNews;
}

void C_QuoteServer::vNewsStep() {
    std::vector<T_Packet> v;
    const std::string& sc = m_tOptions.sScenario;
    if (bIsNamed(sc, "news")) {
        if (!m_bNewsPlayed) {
            m_bNewsPlayed = true;
            v = rNews().vScenario(m_market.vAdvisorPicksFile());
            vLog("-> news scenario: %zu packets", v.size());
        } else if (!m_bNextNewsDaySent && rNews().bHeldItemsSent()) {
            // The next day once the client has asked for every hole.
            m_bNextNewsDaySent = true;
            v = rNews().vNextDay();
            vLog("-> news of the next day: %zu packets", v.size());
        }
    } else if (bIsNamed(sc, "tcp-realtime") || bIsNamed(sc, "full-day")) {
        // A headline every five simulated minutes, or every 200 packets
        // when the day is not paced.
        int iSecond;
        if (m_tOptions.dRate > 0) {
            if (m_dSimTime < m_dNextNewsAt) return;
            m_dNextNewsAt = m_dSimTime + 300;
            iSecond = static_cast<int>(m_dSimTime) % 86400;
        } else {
            if (m_iPushed < m_iNextNewsPush) return;
            m_iNextNewsPush = m_iPushed + 200;
            iSecond = (9 * 3600 + m_iPushed) % 86400;
        }
        v = rNews().vNextHeadline(iSecond);
        vLog("-> news headline: %zu packets", v.size());
    }
    for (const T_Packet& p : v) vSendSession(p);
}

}  // namespace N_QuoteServer
