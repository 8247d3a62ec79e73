/*
 * Receives back-office datagrams over UDP or IPX on its own thread and passes on the deals of
 * watched accounts. vReceiveLoop takes each datagram to vHandleDatagram, which checks sender and
 * framing and then either remembers a kind's text or hands a deal to vDeal, to be logged and
 * broadcast. Clearing notices from another channel are looked for between datagrams and replace
 * the day log. m_lock guards the log, its name and the watched accounts, which other threads may
 * use. Transport, senders and port are set while the thread is stopped.
 */
#include "tradereport/TD_Packet_Manager.h"

#include "foundation/BugOut.h"
#include "foundation/FolderUtil.h"
#include "foundation/IPX.h"
#include "foundation/IP_Info.h"
#include "foundation/UDP.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"
#include "shell/SystemConfig.h"
#include "tradereport/TdDatagram.h"

#include <arpa/inet.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace N_TradeReport {

namespace {

constexpr const char* kTdThreadName = "C_TD_Packet_Manager";
// Bounds one pass, so a steady stream cannot keep the loop from its stop flag.
constexpr int kTdPassDatagrams = 600;
constexpr uint32_t kTdSocketRetryMs = 5000;
constexpr uint32_t kTdTraceEveryMs = 60000;

// Only ASCII letters are folded, so the result does not depend on the locale and bytes of other
// characters must match exactly.
bool bTdSameNameNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = char(x - 32);
        if (y >= 'a' && y <= 'z') y = char(y - 32);
        if (x != y) return false;
    }
    return true;
}

// A name must have something before the extension: ".LOG" alone does not count.
bool bTdIsLogName(const std::string& s) {
    return s.size() > 4 && bTdSameNameNoCase(s.substr(s.size() - 4), ".LOG");
}

// The address is in network byte order, as the sockets deliver it. If the conversion fails, the
// zeroed buffer gives an empty text.
std::string sTdAddressText(uint32_t dw) {
    char sz[INET_ADDRSTRLEN] = {};
    in_addr a{};
    a.s_addr = dw;
    ::inet_ntop(AF_INET, &a, sz, sizeof sz);
    return sz;
}

}  // namespace

// The first call is due at once, which is why bTraced exists beside dwLast. After a line at 1000
// ms, a call at 30000 is refused and counted, and one at 62000 is due and sets the count back to
// 0.
bool T_TdTraceLimit::bDue(uint32_t dwNow) {
    if (bTraced && !N_Platform::bTickElapsed(dwNow, dwLast, kTdTraceEveryMs)) {
        ++iSkipped;
        return false;
    }
    bTraced = true;
    dwLast = dwNow;
    iSkipped = 0;
    return true;
}

std::string sTdLogNameToday() {
    const N_Platform::T_LocalTime t = N_Platform::tGetLocalTime();
    char sz[32];
    std::snprintf(sz, sizeof sz, "%04d%02d%02d.LOG", t.iYear, t.iMonth, t.iDay);
    return sz;
}

// The log name is taken here and again in vClear. Midnight alone does not change it: deals go on
// into the same file until a clearing notice comes.
C_TD_Packet_Manager::C_TD_Packet_Manager() : m_sLogName(sTdLogNameToday()) {
    m_oReports.iOpenBroadcaster(kTdReportChannel);
    m_oFileNotice.iOpenListener(kTdFileNoticeChannel);
}

C_TD_Packet_Manager::~C_TD_Packet_Manager() {
    // The thread is stopped first, because it uses the sockets, the log and the channels closed
    // below.
    vStop();
    vCloseSockets();
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    vCloseDayLogLocked();
    m_oFileNotice.vClose();
    m_oReports.vClose();
}

C_TD_Packet_Manager& C_TD_Packet_Manager::rInstance() {
    static C_TD_Packet_Manager s_manager;
    return s_manager;
}

// The whole set is replaced. Keys must be padded as sPadTdAccount does it, since vDeal looks up
// the padded account; the mapped numbers are not used here.
void C_TD_Packet_Manager::vSetWatchedAccounts(const std::map<std::string, uint16_t>& mAccounts) {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    m_mWatched = mAccounts;
}

// ---- the day log ---------------------------------------------------------------------

void C_TD_Packet_Manager::vCloseDayLogLocked() {
    // The caller holds m_lock. Setting the pointer to null afterwards allows repeated calls and is
    // how vDeal knows there is no log.
    if (!m_pDayLog) return;
    std::fflush(m_pDayLog);
    std::fclose(m_pDayLog);
    m_pDayLog = nullptr;
}

// Closes any open log first, so after a change of m_sLogName the new file takes its place. The
// caller holds m_lock.
bool C_TD_Packet_Manager::bOpenDayLogLocked() {
    vCloseDayLogLocked();
    if (!bPathExists(kTdLogFolder)) bMakeDirectoryTree(kTdLogFolder);
    const std::string sPath = std::string(kTdLogFolder) + m_sLogName;
    // Append mode: every write lands at the end, whoever else has the file.
    m_pDayLog = N_Platform::pOpenFile(sPath, "a+b");
    if (m_pDayLog) iBugOut(0, "Packet Deal Open %s Success ", sPath.c_str());
    return m_pDayLog != nullptr;
}

bool C_TD_Packet_Manager::bOpenDayLog() {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    return bOpenDayLogLocked();
}

void C_TD_Packet_Manager::vFlushDayLog() {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    if (m_pDayLog) std::fflush(m_pDayLog);
}

bool C_TD_Packet_Manager::bDayLogOpen() {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    return m_pDayLog != nullptr;
}

// Returns a copy made under the lock, because vClear may change the name from the receiver thread.
std::string C_TD_Packet_Manager::sLogName() {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    return m_sLogName;
}

std::string C_TD_Packet_Manager::sLogPath() { return std::string(kTdLogFolder) + sLogName(); }

// Removes the old logs and starts today's. An automatic clearing spares a log that already has
// today's name, and later deals are appended to it; a manual one deletes that too. The lock is
// held throughout, so no deal is written halfway.
void C_TD_Packet_Manager::vClear(bool bManual) {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    // The log has to be closed before the deletions, or later deals could go into a file that no
    // longer has a name.
    vCloseDayLogLocked();
    // Must come before the loop, which compares each file with the new name.
    m_sLogName = sTdLogNameToday();
    std::vector<std::string> vNames;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(N_Platform::sNativePath(kTdLogFolder), ec)) {
        const std::string s = e.path().filename().string();
        if (!bTdIsLogName(s)) continue;
        if (!bManual && bTdSameNameNoCase(s, m_sLogName)) continue;
        // Names are collected first, because it is unspecified whether a directory iterator
        // notices files removed during the walk.
        vNames.push_back(s);
    }
    for (const std::string& s : vNames) {
        std::error_code ecRemove;
        // A file that cannot be removed costs a short pause and is left; the rest are still tried.
        if (!std::filesystem::remove(N_Platform::sNativePath(std::string(kTdLogFolder) + s), ecRemove))
            N_Platform::vSleep(50);
    }
    bOpenDayLogLocked();
    iBugOut(0, "Deal 收到清盤包 ");
}

void C_TD_Packet_Manager::vCheckClearing() {
    const unsigned char* p = nullptr;
    int n = 0;
    while (m_oFileNotice.bFront(p, n)) {
        std::string s(reinterpret_cast<const char*>(p), size_t(n));
        // The notice may carry a closing NUL or padding, and the comparison below needs the exact
        // text.
        if (const size_t z = s.find('\0'); z != std::string::npos) s.resize(z);
        if (s == "清盤" || s == "手動清盤") vClear(s == "手動清盤");
        // Every notice is removed, known or not, since otherwise the loop would meet the same one
        // forever. The text was copied before, so nothing refers to the popped data.
        m_oFileNotice.vPopFront();
    }
}

// ---- datagrams -----------------------------------------------------------------------

void C_TD_Packet_Manager::vHandleDatagram(const uint8_t* p, int iLength, uint32_t dwSender) {
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    // The sender is checked before any byte of the datagram is interpreted. The trace is limited
    // because a refused sender may go on sending.
    if (!m_senders.bAccepts(dwSender)) {
        if (m_tSender.bDue(dwNow))
            iBugOut(0, "[C_TD_Packet_Manager] datagram of %s refused: not a back-office sender (DEAL_SENDERS)",
                    sTdAddressText(dwSender).c_str());
        return;
    }
    const uint8_t* pPayload = nullptr;
    int L = 0;
    switch (eCheckTdDatagram(p, iLength, pPayload, L)) {
    case E_TdDatagram::kAccepted: break;
    case E_TdDatagram::kTooLong:
    case E_TdDatagram::kEmpty: return;
    case E_TdDatagram::kTruncated:
        if (m_tTruncated.bDue(dwNow)) iBugOut(0, "[C_TD_Packet_Manager] short datagram [%d] bytes dropped", iLength);
        return;
    case E_TdDatagram::kBadCrc: iBugOut(0, "Get CRC error"); return;
    }
    // Zero past the payload: a short deal carries nothing of an earlier one.
    uint8_t aby[kTdDatagramBuffer] = {};
    // The copy also gives vDeal bytes it may change: it writes the kind text into them.
    std::memcpy(aby, pPayload, size_t(L));
    // Even digits announce the text of a kind code, odd ones carry deals; '0' and '1' are for
    // stocks, the others for futures.
    switch (aby[0]) {
    case '0': vKindEntry(aby, true); break;
    case '2':
    case '4': vKindEntry(aby, false); break;
    case '1': vDeal(aby, L, true); break;
    case '3':
    case '5': vDeal(aby, L, false); break;
    default: break;
    }
}

void C_TD_Packet_Manager::vKindEntry(const uint8_t* pPayload, bool bStock) {
    const std::string sText = sTdFieldText(pPayload, N_TdEntry::kText);
    const std::string sCode = sTdFieldText(pPayload, bStock ? N_TdEntry::kStockCode : N_TdEntry::kFutureCode);
    if (bStock) iBugOut(0, "O-[%s] [%s]", sCode.c_str(), sText.c_str());
    // An empty text must stay out: emplace never replaces an entry, so it would block the real
    // text of that code.
    if (sText.empty() || sCode.empty()) return;
    // The first announcement of a code holds until the process ends.
    (bStock ? m_mStockKinds : m_mFutureKinds).emplace(sCode, sText);
}

void C_TD_Packet_Manager::vDeal(uint8_t* pPayload, int iLength, bool bStock) {
    // Stock and futures deals differ only in where these fields lie; the rest of the path is
    // shared.
    const T_TdField fAccount = bStock ? N_TdStock::kAccount : N_TdFuture::kAccount;
    const T_TdField fCode = bStock ? N_TdStock::kKindCode : N_TdFuture::kKindCode;
    const T_TdField fText = bStock ? N_TdStock::kKindText : N_TdFuture::kKindText;
    const std::string sAccount = sTdPayloadField(pPayload, fAccount);
    const std::string sKindCode = sTdPayloadField(pPayload, fCode);
    if (bStock)
        iBugOut(0, "D-[%s][%s][%s][%s]", sAccount.c_str(), sKindCode.c_str(),
                sTdPayloadField(pPayload, N_TdStock::kCode).c_str(), sTdPayloadField(pPayload, N_TdStock::kName).c_str());
    else
        iBugOut(0, "size[%d] [%d]", kTdFutureDealSize, iLength);
    // The remembered text is written into the payload before the record is made, so log and
    // broadcast both carry it. Field offsets count from 1, hence the - 1. A longer text is cut at
    // the field's size, a shorter one leaves the remaining bytes as received, and an unknown code
    // changes nothing.
    const auto& mKinds = bStock ? m_mStockKinds : m_mFutureKinds;
    if (!sKindCode.empty())
        if (auto it = mKinds.find(sKindCode); it != mKinds.end())
            std::memcpy(pPayload + fText.iOffset - 1, it->second.data(), std::min<size_t>(it->second.size(), size_t(fText.iSize)));
    if (sAccount.empty()) return;
    if (!bIsTdAccountText(sAccount)) {
        if (m_tAccount.bDue(N_Platform::dwGetTickCount()))
            iBugOut(0, "[C_TD_Packet_Manager] deal of an account text that is not 1-8 capitals and digits dropped");
        return;
    }
    const std::string sPadded = sPadTdAccount(sAccount);
    // Held from the lookup to the broadcast, so a change of accounts or of the log file cannot
    // fall between the steps.
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    // Deals of accounts nobody watches are neither logged nor broadcast.
    if (m_mWatched.find(sPadded) == m_mWatched.end()) return;
    const T_TdReportRecord r = tMakeTdRecord(pPayload, iLength);
    // Without an open log, or after a short write, the record is still broadcast.
    if (m_pDayLog) {
        std::fseek(m_pDayLog, 0, SEEK_END);
        if (std::fwrite(r.abyData, 1, kTdRecordSize, m_pDayLog) != size_t(kTdRecordSize))
            iBugOut(0, "TD_Packet Write Size Error");
        // Flushed before it is announced: a reader told of it finds it.
        std::fflush(m_pDayLog);
    }
    m_oReports.iSend(r.abyData, kTdRecordSize);
}

// ---- the sockets and the loop --------------------------------------------------------

void C_TD_Packet_Manager::vCloseSockets() {
    // The flag falls before the objects go. Each socket is destroyed before the startup object it
    // was opened under, the reverse of bOpenSocket.
    m_bSocketOpen.store(false);
    m_pUdp.reset();
    m_pUdpStartup.reset();
    m_pIpx.reset();
    m_pIpxStartup.reset();
}

// Starts from a closed state and closes again on every failure, so the open flag is up only when
// one transport is completely bound.
bool C_TD_Packet_Manager::bOpenSocket() {
    vCloseSockets();
    // The retries of a socket that does not open trace once a minute.
    const bool bTrace = m_tOpen.bDue(N_Platform::dwGetTickCount());
    if (m_bUdp) {
        m_pUdpStartup = std::make_unique<W_IP_Info>();
        if (bTrace) iBugOut(0, "●●●UDP IN[%d] OUT[%d]●●●", int(m_wInPort), int(m_wOutPort));
        m_pUdp = std::make_unique<W_UDP>();
        // The order matters and stops at the first failure: network startup, then the socket, then
        // the port.
        if (!m_pUdpStartup->bStartup(1, 1) || !m_pUdp->bOpen() || !m_pUdp->bBind(m_wInPort)) {
            vCloseSockets();
            return false;
        }
    } else {
        m_pIpxStartup = std::make_unique<W_IP_Info>();
        m_pIpx = std::make_unique<W_IPX>();
        if (!m_pIpxStartup->bStartup(1, 1) || !m_pIpx->bOpen(0) || !m_pIpx->bOpenBind(m_wIpxSocket)) {
            if (bTrace) iBugOut(0, "TD RealTime Construct Error");
            vCloseSockets();
            return false;
        }
        iBugOut(0, "TD RealTime Construct Success");
    }
    m_bSocketOpen.store(true);
    return true;
}

// Returns -1 with no socket. The sender is read after the receive because it belongs to the
// datagram just taken.
int C_TD_Packet_Manager::iReceiveOne(uint8_t* pBuffer, uint32_t& dwSender) {
    int n = -1;
    if (m_pUdp) {
        n = m_pUdp->iReceive(pBuffer, kTdDatagramBuffer);
        dwSender = m_pUdp->rSender().sin_addr.s_addr;
    } else if (m_pIpx) {
        n = m_pIpx->iReceive(pBuffer, kTdDatagramBuffer);
        dwSender = m_pIpx->dwSenderIp();
    }
    return n;
}

void C_TD_Packet_Manager::vReceiveLoop() {
    iBugOut(0, m_bUdp ? "◢成交回報收UDP" : "◢成交回報收IPX");
    // Fresh limits let a restarted thread trace its first failure at once instead of staying
    // silent for the rest of the last minute.
    m_tOpen = T_TdTraceLimit{};
    m_tNoSocket = T_TdTraceLimit{};
    bOpenSocket();
    // Counted from the first attempt, so the first retry comes five seconds later and not in the
    // first pass.
    m_dwLastOpenTry = N_Platform::dwGetTickCount();
    bOpenDayLog();
    uint8_t aby[kTdDatagramBuffer];
    while (!bStopFlag()) {
        // Also done without a socket, so clearing works while the network is down.
        vCheckClearing();
        if (!m_bSocketOpen.load()) {
            // Without a socket the loop goes on: one line a minute, a new
            // try every five seconds.
            const uint32_t dwNow = N_Platform::dwGetTickCount();
            if (m_tNoSocket.bDue(dwNow)) iBugOut(0, m_bUdp ? "◢█◣UDP收封包失敗[%s]" : "◢█◣IPX收封包失敗[%s]", "NULL");
            if (N_Platform::bTickElapsed(dwNow, m_dwLastOpenTry, kTdSocketRetryMs)) {
                m_dwLastOpenTry = dwNow;
                bOpenSocket();
            }
        } else {
            for (int iCount = 0;;) {
                uint32_t dwSender = 0;
                const int n = iReceiveOne(aby, dwSender);
                if (n <= 0) break;
                if (++iCount > kTdPassDatagrams) break;
                // A notice that has arrived is carried out before this datagram, so its deal goes
                // into the new log and not into one about to be deleted.
                vCheckClearing();
                vHandleDatagram(aby, n, dwSender);
            }
        }
        // Gives up the processor between passes, since the loop polls and does not wait for data.
        N_Platform::vSleep(1);
    }
}

void C_TD_Packet_Manager::vRun() {
    vTraceRunning(kTdThreadName);
    // An exception leaving a thread's function would end the whole process; here it is traced and
    // the clean-up below still runs.
    try {
        vReceiveLoop();
    } catch (...) {
        vTraceException(kTdThreadName, __FILE__, __LINE__);
    }
    // A stopped receiver holds no port and no file.
    vCloseSockets();
    {
        std::lock_guard<std::recursive_mutex> hold(m_lock);
        vCloseDayLogLocked();
    }
    vTraceOutRun(kTdThreadName);
}

// Unset or empty text returns the default result, a number from 1 to 65535 is taken as the port,
// and anything else, such as "0", "70000" or "80x", clears bValid.
T_DealPort tDealPort(const char* pszEnvironment) {
    T_DealPort t;
    if (!pszEnvironment || !*pszEnvironment) return t;
    char* pEnd = nullptr;
    errno = 0;
    const long lPort = std::strtol(pszEnvironment, &pEnd, 10);
    // strtol itself accepts leading blanks and a sign, so the first character must be a digit; the
    // end check rejects trailing text and errno a number too long for it.
    if (errno != 0 || *pEnd != '\0' || lPort <= 0 || lPort > 65535 || !std::isdigit(uint8_t(pszEnvironment[0]))) {
        t.bValid = false;
        return t;
    }
    t.wPort = static_cast<uint16_t>(lPort);
    t.bFromEnvironment = true;
    return t;
}

void vConstructTDRealTimePacketManager() {
    iBugOut(0, "vConstructTDRealTimePacketManager");
    // Despite its name this switch governs the receiver on both transports.
    if (!g_tConfig.bIpxDeal) return;
    C_TD_Packet_Manager& r = C_TD_Packet_Manager::rInstance();
    // The thread reads the settings below without the lock, so it must not be running while they
    // change.
    r.vStop();
    // IPX is used only when it is enabled and UDP is not; with both or neither, UDP is used.
    r.vSetTransport(g_tLan.bUdp || !g_tLan.bIpx);
    r.vSetSenders(g_tConfig.sDealSenders);
    const char* pszPort = std::getenv("TWQUOTE_DEAL_PORT");
    // Without the variable the receiver keeps its port (14946, or the one a
    // test of the process gave it).
    const T_DealPort tPort = tDealPort(pszPort);
    if (tPort.bFromEnvironment) {
        r.vSetUdpPort(tPort.wPort);
        iBugOut(0, "[C_TD_Packet_Manager] UDP port %u (TWQUOTE_DEAL_PORT)", unsigned(tPort.wPort));
    } else if (!tPort.bValid) {
        iBugOut(0, "[C_TD_Packet_Manager] TWQUOTE_DEAL_PORT [%s] is not a port: %u kept", pszPort, unsigned(r.wUdpPort()));
    }
    if (!r.bStart()) iBugOut(0, "[C_TD_Packet_Manager] the receiver thread could not be started");
}

void vDestructTDRealTimePacketManager() {
    iBugOut(0, "vDestructTDRealTimePacketManager");
    // With the switch off the manager is not touched, so it is not constructed merely to be
    // stopped.
    if (!g_tConfig.bIpxDeal) return;
    C_TD_Packet_Manager::rInstance().vStop();
}

}  // namespace N_TradeReport
