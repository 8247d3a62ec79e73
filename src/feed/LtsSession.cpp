#include "feed/LtsSession.h"

#include "feed/LtsSessionHolder.h"
#include "feed/PushRefusals.h"
#include "feed/RequestPackets.h"
#include "feed/ServerEventLinks.h"
#include "feed/SessionHooks.h"
#include "foundation/BugOut.h"
#include "foundation/Channel.h"
#include "foundation/ChannelTraffic.h"
#include "platform/Big5.h"
#include "platform/Clock.h"

#include <arpa/inet.h>
#include <netdb.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

using N_System::N_Channel::C_Channel;
using namespace N_Feed;

namespace {

constexpr const char* kLtsSessionMessageChannel = "連線的訊息顯示";
constexpr const char* kChangedFileChannel = "與TS連線後異動的檔案";

// Case-insensitive prefix match of a control text: '#' then the name.
bool bLtsSessionIsText(const uint8_t* p, int iLength, const char* pszName) {
    const int n = static_cast<int>(std::strlen(pszName));
    if (iLength < 1 + n || p[0] != '#') return false;
    for (int i = 0; i < n; ++i)
        if (std::toupper(p[1 + i]) != std::toupper(static_cast<unsigned char>(pszName[i]))) return false;
    return true;
}

bool bParseDotted(const std::string& s, uint32_t& dw) {
    in_addr a{};
    if (s.empty() || inet_pton(AF_INET, s.c_str(), &a) != 1) return false;
    dw = ntohl(a.s_addr);
    return true;
}

std::string sLtsSessionDotted(uint32_t dw) {
    char sz[20];
    std::snprintf(sz, sizeof sz, "%u.%u.%u.%u", dw >> 24, (dw >> 16) & 255, (dw >> 8) & 255, dw & 255);
    return sz;
}

int iHex(uint8_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void vLtsSessionSendOn(const char* pszChannel, const void* p, int iLength) {
    C_Channel c;
    c.iOpenBroadcaster(pszChannel);
    c.iSend(p, iLength);
    c.vClose();
}

// The file-done texts "RF"/"RA": the name and its status byte after it.
bool bFileDone(const uint8_t* p, int iLength, std::string& sName, uint8_t& byStatus) {
    const uint8_t* pName = p + 3;
    const uint8_t* pEnd = p + iLength;
    const uint8_t* pNul = static_cast<const uint8_t*>(std::memchr(pName, 0, static_cast<size_t>(pEnd - pName)));
    if (!pNul || pNul + 1 >= pEnd) return false;
    sName.assign(reinterpret_cast<const char*>(pName), static_cast<size_t>(pNul - pName));
    byStatus = pNul[1];
    return true;
}

}  // namespace

C_LtsSession::C_LtsSession(std::unique_ptr<C_LtsTransport> pTransport)
    : m_pTransport(pTransport ? std::move(pTransport) : std::make_unique<C_LtsTransport>()) {}

C_LtsSession::~C_LtsSession() { m_pTransport->vStopAll(); }

const char* C_LtsSession::pszStateName(int i) {
    switch (i) {
    case 0: return "AP_STATUS_LOGIN";
    case 1: return "AP_STATUS_ILLEGAL_LOGIN";
    case 2: return "AP_STATUS_TIMEOUT_LOGIN";
    case 3: return "AP_STATUS_UNKNOWN_LOGIN";
    case 4: return "AP_STATUS_DUMB";
    case 5: return "AP_STATUS_ESCAPE";
    case 6: return "AP_STATUS_REAL_TIME";
    case 8: return "AP_STATUS_CHANNEL_FULL";
    default: return "";
    }
}

// The state is read without the session's lock: the file client asks it while
// it holds its own lock, and the session's thread takes the file client's
// (through the link's restart) while it holds the session's.
int C_LtsSession::iState() { return m_byState.load(); }

int C_LtsSession::iConnectMode() { return m_byConnectMode.load(); }

void C_LtsSession::vSetConnectModeByte(uint8_t by) {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    m_byConnectMode = by;
}

std::string C_LtsSession::bCheckServerAddress() { return sServerAddressOf(sHookConfiguredServer()); }

std::string sServerAddressOf(const std::string& sConfigured) {
    if (sConfigured.empty()) return "";
    std::string sCandidate = sConfigured.substr(0, sConfigured.find(':'));
    uint32_t dw = 0;
    // Only a name is resolved: digits and dots that are no address (such
    // as "10.1.2") stay invalid instead of being read in a short form.
    const bool bName = std::any_of(sConfigured.begin(), sConfigured.end(),
                                   [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; });
    if (!bParseDotted(sCandidate, dw) && bName) {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        addrinfo* pList = nullptr;
        if (::getaddrinfo(sConfigured.c_str(), nullptr, &hints, &pList) == 0 && pList) {
            const auto* pAddr = reinterpret_cast<const sockaddr_in*>(pList->ai_addr);
            sCandidate = sLtsSessionDotted(ntohl(pAddr->sin_addr.s_addr));
            iBugOut(0, "DOMAIN (%s)->(%s)", sConfigured.c_str(), sCandidate.c_str());
        }
        if (pList) ::freeaddrinfo(pList);
    }
    iBugOut(0, "檢查判斷要連的IP是否合法[%s]", sCandidate.c_str());
    int iParts = 0;
    size_t uStart = 0;
    for (;;) {
        const size_t uDot = sCandidate.find('.', uStart);
        const std::string sPart = sCandidate.substr(uStart, uDot == std::string::npos ? std::string::npos : uDot - uStart);
        if (sPart.empty() || sPart.size() > 3) return "";
        for (char c : sPart)
            if (!std::isdigit(static_cast<unsigned char>(c))) return "";
        if (std::stoi(sPart) > 255) return "";
        ++iParts;
        if (uDot == std::string::npos) break;
        uStart = uDot + 1;
    }
    return iParts == 4 ? sCandidate : "";
}

void C_LtsSession::vSetConnectMode(const std::string& sName) {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    iBugOut(0, "[LTS] vSetConnectMode[%s]", sName.c_str());
    if (sName == "RealTime") m_byConnectMode = MODE_REAL_TIME;
    else if (sName == "TeleTrans") m_byConnectMode = MODE_TELE_TRANS;
    vSetStateLogged(0, 1);
    m_byWait = 1;
    m_byOpen = 1;
    m_sBusy.clear();
}

void C_LtsSession::vSetStateLogged(uint8_t by, int iSite) {
    const bool bChanged = m_byState.exchange(by) != by;
    vLogStateChange(iSite);
    // The manager's pass may be waiting while the session is live.
    if (bChanged) N_Feed::rSessionChanges().vSignal();
    // Every state but the login's and the one between its answer and real
    // time ends the login (as it ends a login wait).
    if (bChanged && by != 0 && by != 4) N_Feed::vHookLoginEnded();
}

void C_LtsSession::vSetState(int iValue, int iSite) {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    vSetStateLogged(static_cast<uint8_t>(iValue), iSite);
    if (iValue != 0 && iValue != 4) m_byWait = 0;
}

void C_LtsSession::vLogStateChange(int iSite) {
    const uint8_t by = m_byState.load();
    if (by == m_byLastLogged) return;
    iBugOut(0, "[LTS] 連線狀態轉換[%s]=>[%s] (%d)", pszStateName(m_byLastLogged), pszStateName(by), iSite);
    m_byLastLogged = by;
}

bool C_LtsSession::bWaitingForLogin() { return bLeaveWait(nullptr, nullptr, false); }
bool C_LtsSession::bWaitingForLogin(bool& bFlag) { return bLeaveWait(nullptr, &bFlag, true); }

// The wait itself; pszHow is unused on entry (the names below are the log's).
bool C_LtsSession::bLeaveWait(const char*, bool* pFlag, bool) {
    auto vLeave = [&](const char* pszHow, bool bResult) {
        if (pFlag) iBugOut(0, "[LTS] Leave bWaitingForLogin() By %s(%s)", pszHow, *pFlag ? "true" : "false");
        else iBugOut(0, "[LTS] Leave bWaitingForLogin() By %s", pszHow);
        return bResult;
    };
    auto vGiveUp = [&] {
        std::lock_guard<std::recursive_mutex> hold(m_lock);
        vSetStateLogged(5, 2);
        if (m_byOpen) {
            m_pTransport->vStopCurrent();
            m_pTransport->vSetMode(C_LtsTransport::MODE_UDP);
            m_byOpen = 0;
        }
    };
    iBugOut(0, "[LTS] Enter bWaitingForLogin()");
    m_bLeftByEsc = false;
    const uint32_t dwStart = N_Platform::dwGetTickCount();
    m_dwNextLoopLog = dwStart + kContinuedLogMs;
    while (m_byWait) {
        if (N_Platform::bTickElapsed(N_Platform::dwGetTickCount(), dwStart, kLoginWaitMs)) {
            vGiveUp();
            if (pFlag) *pFlag = false;
            return vLeave("TimeOut", false);
        }
        vHookPresentScreen();
        vHookSleep(10);
        if (iHookReadKey() == 27) {
            vGiveUp();
            m_bLeftByEsc = true;
            if (pFlag) {
                *pFlag = false;
                m_wAction = 0;
            }
            return vLeave("ESC", false);
        }
        vHookSleep(1);
        const uint32_t dwNow = N_Platform::dwGetTickCount();
        if (N_Platform::iTickDiff(dwNow, m_dwNextLoopLog) >= 0) {
            m_dwLastLoopLog = dwNow;
            m_dwNextLoopLog = dwNow + kContinuedLogMs;
            iBugOut(0, "[LTS] bWaitingForLogin() Continued Loop");
        }
    }
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    switch (m_byState.load()) {
    case 1: case 2: case 3: case 5: case 8:
        if (m_byOpen) vCloseTransport();
        return vLeave("FALSE", false);
    default: return vLeave("TRUE", true);
    }
}

bool C_LtsSession::bGetNextEvent(const uint8_t*& pData, uint16_t& wSize) {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    const unsigned char* p = nullptr;
    uint16_t w = 0;
    if (!m_events.bGetEvent(p, w) || bOnServerEvent(p, w)) {
        vDispatchBySessionState(nullptr, 0);
        return false;
    }
    pData = p;
    wSize = w;
    return true;
}

bool C_LtsSession::bOnServerEvent(const uint8_t* p, int iLength) {
    if (!p || iLength <= 0) return false;
    if (iLength >= 4 && wGetLe16(p) == 24 && wGetLe16(p + 2) == 8) {
        std::lock_guard<std::recursive_mutex> hold(m_lock);
        vSetStateLogged(0, 3);
    }
    switch (m_byState.load()) {
    case 0: return bOnLoginText(p, iLength);
    case 4: return bOnDumbText(p, iLength);
    case 6: return bOnRealTimeText(p, iLength);
    default: return false;
    }
}

bool C_LtsSession::bRedirectAllowed(uint32_t dwAddress) {
    std::vector<std::string> v{sHookConfiguredServer()};
    const std::string sList = sHookRedirectAllowList();
    size_t u = 0;
    while (u <= sList.size()) {
        const size_t uComma = sList.find(',', u);
        std::string s = sList.substr(u, uComma == std::string::npos ? std::string::npos : uComma - u);
        while (!s.empty() && s.front() == ' ') s.erase(s.begin());
        while (!s.empty() && s.back() == ' ') s.pop_back();
        if (!s.empty()) v.push_back(s);
        if (uComma == std::string::npos) break;
        u = uComma + 1;
    }
    for (const std::string& s : v) {
        uint32_t dw = 0;
        if (bParseDotted(s.substr(0, s.find(':')), dw) && dw == dwAddress) return true;
    }
    return false;
}

bool C_LtsSession::bOnLoginText(const uint8_t* p, int iLength) {
    if (bLtsSessionIsText(p, iLength, "TS_Busy")) {
        uint32_t dwNew = 0;
        bool bHex = iLength >= 16;
        for (int i = 0; bHex && i < 8; ++i) {
            const int h = iHex(p[8 + i]);
            if (h < 0) bHex = false;
            else dwNew = (dwNew << 4) | static_cast<uint32_t>(h);
        }
        if (!bHex) {
            iBugOut(0, "[LTS]Receive[TS_Busy] 位址不合法");
            return true;
        }
        std::lock_guard<std::recursive_mutex> hold(m_lock);
        if (dwNew == 0) {
            m_wAction = 0;
            vSetStateLogged(8, 4);
            return true;
        }
        uint32_t dwCurrent = 0;
        if (bParseDotted(m_pTransport->sServerAddress(), dwCurrent)) m_sBusy.insert(dwCurrent);
        if (m_sBusy.count(dwNew)) {
            m_wAction = 0;
            vSetStateLogged(8, 5);
            return true;
        }
        const std::string sNew = sLtsSessionDotted(dwNew);
        if (!bRedirectAllowed(dwNew)) {
            // Only servers of this station's own settings are followed.
            iBugOut(0, "[LTS]Receive[TS_Busy]ReConnect[%s] 不在允許的伺服器內，不轉址", sNew.c_str());
            m_wAction = 0;
            vSetStateLogged(8, 6);
            return true;
        }
        iBugOut(0, "[LTS]Receive[TS_Busy]ReConnect[%s]", sNew.c_str());
        m_pTransport->vStopCurrent();
        m_pTransport->bSetServerIP(sNew);
        m_pTransport->vSetMode(C_LtsTransport::MODE_UDP);
        m_wAction = 0;
        m_pTransport->vRestart();
        vSendLogin();
        return true;
    }
    if (bLtsSessionIsText(p, iLength, "TCP")) {
        std::lock_guard<std::recursive_mutex> hold(m_lock);
        m_wAction = 0;
        m_pTransport->vSetMode(C_LtsTransport::MODE_TCP);
        m_pTransport->vRestart();
        vSendLogin();
        return true;
    }
    return bLtsSessionIsText(p, iLength, "EXTTS");
}

bool C_LtsSession::bOnDumbText(const uint8_t* p, int iLength) {
    std::string sName;
    uint8_t byStatus = 0;
    if (bLtsSessionIsText(p, iLength, "RF")) {
        if (!bFileDone(p, iLength, sName, byStatus)) return true;
        std::string sMessage = " " + sName + (byStatus == 1 ? " OK." : byStatus == 2 ? " KO." : " ERR.");
        // At most 64 bytes with the NUL, never half a Big5 character.
        sMessage.resize(N_Platform::uBig5CutPos(sMessage, 63));
        vLtsSessionSendOn(kLtsSessionMessageChannel, sMessage.c_str(), static_cast<int>(sMessage.size()) + 1);
        // A file the client refused to store is said after it, or the line
        // would say the old file is new.
        if (const std::string sRefused = sTakePushRefusal(sName); !sRefused.empty())
            vLtsSessionSendOn(kLtsSessionMessageChannel, sRefused.c_str(), static_cast<int>(sRefused.size()) + 1);
        if (byStatus == 1) vLtsSessionSendOn(kChangedFileChannel, sName.c_str(), static_cast<int>(sName.size()) + 1);
        return true;
    }
    if (bLtsSessionIsText(p, iLength, "RA")) {
        if (bFileDone(p, iLength, sName, byStatus) && byStatus == 1)
            vLtsSessionSendOn(kChangedFileChannel, sName.c_str(), static_cast<int>(sName.size()) + 1);
        return true;
    }
    if (bLtsSessionIsText(p, iLength, "RE_LOGIN")) {
        {
            std::lock_guard<std::recursive_mutex> hold(m_lock);
            vSetStateLogged(4, 7);
            m_byConnectMode = MODE_REAL_TIME;
        }
        N_Feed::vSendNamedCommand("RE_LOGIN");
        return true;
    }
    if (bLtsSessionIsText(p, iLength, "REQ_LOGIN")) {
        uint8_t aby[21] = {'$'};
        std::memcpy(aby + 1, "AP_LOGIN_ID", 11);
        aby[12] = static_cast<uint8_t>(m_wLoginId);
        aby[13] = static_cast<uint8_t>(m_wLoginId >> 8);
        vSendToServer(aby, sizeof aby);
        // A station without an id answers 0: that is worth a line.
        if (m_wLoginId == 0) iBugOut(0, "[LTS]Receive[REQ_LOGIN]Send[AP_LOGIN_ID][%X]", m_wLoginId);
        return false;
    }
    return false;
}

bool C_LtsSession::bOnRealTimeText(const uint8_t* p, int iLength) {
    if (iLength != 21 || p[0] != '#') return false;
    {
        std::lock_guard<std::recursive_mutex> hold(m_lock);
        vSetStateLogged(4, 8);
    }
    return bOnDumbText(p, iLength);
}

void C_LtsSession::vBuildLoginPacket(uint8_t* p, uint16_t wId, uint16_t wWord) {
    std::memset(p, 0, kLoginPacketSize);
    p[0] = 20;
    p[2] = 8;
    if (wId == 0) return;
    p[4] = static_cast<uint8_t>(wId);
    p[5] = static_cast<uint8_t>(wId >> 8);
    p[6] = 0x01;
    p[7] = 0x80;
    std::memcpy(p + 8, "VEXAVEXA", 8);
    p[16] = static_cast<uint8_t>(wWord);
    p[17] = static_cast<uint8_t>(wWord >> 8);
}

void C_LtsSession::vSendLoginLogout(uint16_t wId) {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    if (wId == 0) iBugOut(0, "[LTS]vSendLoginLogout(%X)", 0);
    uint8_t aby[kLoginPacketSize];
    vBuildLoginPacket(aby, wId, m_wLoginWord);
    m_pTransport->vSend(aby, kLoginPacketSize);
}

void C_LtsSession::vSendLogin() {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    vSendLoginLogout(m_wLoginId);
}

void C_LtsSession::vSendToServer(const uint8_t* p, int iLength) {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    m_pTransport->vSend(p, iLength);
}

void C_LtsSession::vCloseTransport() {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    m_pTransport->vStopCurrent();
    m_pTransport->vSetMode(C_LtsTransport::MODE_UDP);
    m_byOpen = 0;
    N_Feed::rSessionChanges().vSignal();
}

void C_LtsSession::vClose() { vCloseTransport(); }
