/*
 * Owns the quote-server session and routes traffic through it. Outgoing packets come from a
 * channel drained by vSendPending or straight through iSendToLiveSession; incoming events reach
 * vDispatchBySessionState, where the handler picked by the current state returns the next state.
 * pCreate must run before a session can be found, and the functions look it up anew on each call.
 * The session's lock is recursive, so a function holding it may call another that takes it.
 */
#include "feed/LtsSessionHolder.h"
#include "feed/LanLink.h"

#include "feed/NetwareManager.h"

#include "feed/ControlTexts.h"
#include "feed/RequestPackets.h"
#include "feed/ServerEventLinks.h"
#include "feed/SessionHooks.h"
#include "foundation/BugOut.h"
#include "platform/Clock.h"

#include <memory>

C_LtsSessionHolder* g_pLtsSession = nullptr;

namespace {
std::unique_ptr<C_LtsSessionHolder> g_pOwned;
}

C_LtsSessionHolder::C_LtsSessionHolder(std::unique_ptr<C_LtsTransport> pTransport) : m_session(std::move(pTransport)) {
    m_broadcaster.iOpenBroadcaster("接收TS的封包 市場別(0)");
    m_listener.iOpenListener(N_Feed::sSendChannelName(0));
    // The identity is copied once for each new holder, so the hooks must already give the right id
    // and word.
    m_session.vSetLoginIdentity(N_Feed::wHookLoginId(), N_Feed::wHookLoginWord());
}

C_LtsSessionHolder* C_LtsSessionHolder::pCreate(std::unique_ptr<C_LtsTransport> pTransport) {
    // The old holder goes first, so its channels and transport are gone before the new ones open.
    vDestroy();
    g_pOwned.reset(new C_LtsSessionHolder(std::move(pTransport)));
    g_pLtsSession = g_pOwned.get();
    N_Feed::vSetRequestServices(&N_Feed::rSessionRequestServices());
    vOpenConnectNotices();
    return g_pLtsSession;
}

void C_LtsSessionHolder::vDestroy() {
    // Cleared before the object is deleted, so a global function called during the teardown finds
    // no session instead of a half-destroyed one.
    g_pLtsSession = nullptr;
    g_pOwned.reset();
}

void C_LtsSessionHolder::vSendPending() {
    const uint32_t dwStart = N_Platform::dwGetTickCount();
    while (m_listener.bHasMessage()) {
        m_session.vSendToServer(m_listener.pFrontData(), m_listener.iFrontSize());
        m_listener.vPopFront();
        // Checked after each packet, so one goes out even when it alone uses up the time. With
        // sends of 60 ms the loop stops after the second, at 120 ms, and the rest stays queued for
        // the next call.
        if (N_Platform::bTickElapsed(N_Platform::dwGetTickCount(), dwStart, kSendBudgetMs)) break;
    }
}

bool C_LtsSessionHolder::bRestart() {
    C_LtsTransport& t = m_session.rTransport();
    std::lock_guard<std::recursive_mutex> hold(m_session.rLock());
    return t.bReconnect(t.sServerAddress());
}

int iGetTSState() { return g_pLtsSession ? g_pLtsSession->rSession().iState() : 255; }

void vSetTSState(int iValue) {
    if (g_pLtsSession) g_pLtsSession->rSession().vSetState(iValue, 10);
}

int iGetTSConnectMode() { return g_pLtsSession ? g_pLtsSession->rSession().iConnectMode() : 255; }

void vSetTSFlag(int iValue) {
    // Cut to 8 bits: 262 arrives as 6, MODE_REAL_TIME.
    if (g_pLtsSession) g_pLtsSession->rSession().vSetConnectModeByte(static_cast<uint8_t>(iValue));
}

void vSetTSConnectMode(const std::string& sName) {
    if (g_pLtsSession) g_pLtsSession->rSession().vSetConnectMode(sName);
}

bool bRestartTSConnection() { return g_pLtsSession && g_pLtsSession->bRestart(); }

bool bIsTSConnected() {
    if (!g_pLtsSession) return false;
    C_LtsSession& s = g_pLtsSession->rSession();
    return s.bTransportOpen() || s.rTransport().bReplaying();
}

int iSendToLiveSession(const uint8_t* pData, int iLength, uint16_t wMarket) {
    // The length has to fit the 16-bit size of the relay and channel calls; 65536 would otherwise
    // be cut to 0.
    if (!pData || iLength <= 0 || iLength > 0xFFFF) return 0;
    // Tested before the session pointer, so a LAN client can send without a session of its own.
    if (N_Feed::bHookLanClient()) return N_Feed::iSendPacketToTS(pData, static_cast<uint16_t>(iLength), wMarket);
    if (!g_pLtsSession) return 0;
    C_LtsSession& s = g_pLtsSession->rSession();
    // Under the session's lock: the link cannot close between the checks and the send.
    std::lock_guard<std::recursive_mutex> hold(s.rLock());
    const int iState = s.iState();
    if (!s.bTransportOpen() || (iState != N_Feed::AP_STATUS_DUMB && iState != N_Feed::AP_STATUS_REAL_TIME)) return 0;
    if (wMarket != 0) return N_Feed::iSendPacketToTS(pData, static_cast<uint16_t>(iLength), wMarket);
    // vSendToServer reports nothing back, so the returned length means handed over, not confirmed.
    s.vSendToServer(pData, iLength);
    return iLength;
}

void vSendTSLogin() {
    if (g_pLtsSession) g_pLtsSession->rSession().vSendLogin();
}

void vCloseTSConnection() {
    if (g_pLtsSession) g_pLtsSession->rSession().vCloseTransport();
}

void vReLoginTS() {
    if (!g_pLtsSession) return;
    C_LtsSession& s = g_pLtsSession->rSession();
    // State and mode are set before RE_LOGIN goes out, so whoever handles the command already
    // finds them.
    s.vSetState(4, 11);
    s.vSetConnectModeByte(C_LtsSession::MODE_REAL_TIME);
    N_Feed::vSendNamedCommand("RE_LOGIN");
}

void vLogoutFromServerSession() {
    if (!g_pLtsSession) return;
    bool bConnected = false;
    {
        // The lock covers just these two reads and is released before the 500 ms sleep, so other
        // threads can use the session meanwhile.
        C_LtsSession& s = g_pLtsSession->rSession();
        std::lock_guard<std::recursive_mutex> hold(s.rLock());
        bConnected = s.bTransportOpen() || s.rTransport().bReplaying();
    }
    if (!bConnected) return;
    // The logout has to go while the link is open; the pause gives it time to leave before the
    // close.
    N_Feed::vReqLogout();
    N_Feed::vHookSleep(500);
    vCloseTSConnection();
}

void vSendLanRegister() {
    C_NetwareManager& m = rNetwareManager();
    m.vSendRegisterRequest(m.sNodeId(), false);
}

bool bReconnectTS(const std::string& sAddress) {
    if (!g_pLtsSession) return false;
    C_LtsSession& s = g_pLtsSession->rSession();
    // The address is settled before the lock is taken, so the check of the configured one does not
    // hold up other users of the session. A given address is passed on as it is.
    const std::string sTarget = sAddress.empty() ? s.bCheckServerAddress() : sAddress;
    // Without a usable address the UDP manager still starts (and traces
    // it), so that a fresh installation comes up; nothing is received.
    std::lock_guard<std::recursive_mutex> hold(s.rLock());
    return s.rTransport().bReconnect(sTarget);
}

void vEndTSLoginWait() {
    if (g_pLtsSession) g_pLtsSession->rSession().vEndLoginWait();
}

std::string sGetTSServerIP() { return g_pLtsSession ? g_pLtsSession->rSession().rTransport().szGetServerIP() : ""; }

bool bSetTSServerIP(const std::string& sDotted) {
    return g_pLtsSession && g_pLtsSession->rSession().rTransport().bSetServerIP(sDotted);
}

void vDispatchBySessionState(const uint8_t* pData, uint16_t wSize) {
    if (!g_pLtsSession) return;
    C_LtsSession& s = g_pLtsSession->rSession();
    std::lock_guard<std::recursive_mutex> hold(s.rLock());
    switch (s.iState()) {
    // The login handler is also called with a null event, unlike the control text handler below,
    // so an empty queue can still move the state.
    case N_Feed::AP_STATUS_LOGIN: s.vSetState(iHandleLoginAnswer(pData, wSize), 20); break;
    case N_Feed::AP_STATUS_DUMB:
        if (pData) s.vSetState(iHandleControlText(pData, wSize), 21);
        break;
    case N_Feed::AP_STATUS_REAL_TIME: s.vSetState(N_Feed::AP_STATUS_REAL_TIME, 22); break;
    case N_Feed::AP_STATUS_ILLEGAL_LOGIN:
    case N_Feed::AP_STATUS_TIMEOUT_LOGIN:
    case N_Feed::AP_STATUS_UNKNOWN_LOGIN:
    case N_Feed::AP_STATUS_ESCAPE:
        // The failed state is left as it is; the open test keeps later calls from closing an
        // already closed connection again.
        if (s.bTransportOpen()) vCloseTSConnection();
        break;
    default: break;
    }
}

namespace N_Feed {
namespace {

// Holds no state of its own and looks the session up on each call, so the one static object stays
// usable when the session is replaced or destroyed.
class C_TsSessionLink : public I_TsSession {
public:
    // The leading :: picks the global function; without it the method would call itself.
    bool bIsTSConnected() override { return ::bIsTSConnected(); }
    bool bGetNextEvent(const uint8_t*& pData, uint16_t& wSize) override {
        return g_pLtsSession && g_pLtsSession->rSession().bGetNextEvent(pData, wSize);
    }
    void vDispatchBySessionState(const uint8_t* pData, uint16_t wSize) override {
        ::vDispatchBySessionState(pData, wSize);
    }
    void vSendPending() override {
        if (g_pLtsSession) g_pLtsSession->vSendPending();
    }
    int iGetState() override { return iGetTSState(); }
    void vSetState(int i) override { vSetTSState(i); }
    void vMarkConnected() override {
        if (g_pLtsSession) g_pLtsSession->rSession().vMarkOpen();
    }
    void vCloseTSConnection() override { ::vCloseTSConnection(); }
    // The session signals its state and connection changes; a replay does not.
    bool bQuietWhileLive() override {
        if (!g_pLtsSession) return false;
        C_LtsSession& s = g_pLtsSession->rSession();
        return s.bTransportOpen() && !s.rTransport().bReplaying() && s.iState() == AP_STATUS_REAL_TIME;
    }
    void vReopenTSConnection() override { bReconnectTS(""); }
    // A null name becomes an empty text, since a std::string must not be built from null.
    void vSetConnectMode(const char* pszMode) override { vSetTSConnectMode(pszMode ? pszMode : ""); }
};

class C_SessionRequests : public I_RequestServices {
public:
    bool bLanClient() override { return bHookLanClient(); }
    bool bLanDataServer() override { return bHookLanDataServer(); }
    // A client's request to its data server, the data server's texts to its
    // clients: both over the node's relay (IPX when it is on, else UDP).
    void vSendThroughRelay(const uint8_t* p, int iLength) override { vLAN_SendPacket(iLength, p); }
    void vBroadcastToClients(const uint8_t* p, int iLength) override { vLAN_SendPacket(iLength, p); }
    void vSendLoginLogout(bool bLogin) override {
        if (!g_pLtsSession) return;
        C_LtsSession& s = g_pLtsSession->rSession();
        if (bLogin) s.vSendLogin();
        else s.vSendLoginLogout(0);
    }
    // Both branches go through the node manager, so they work without a quote-server session.
    void vLanRegister(bool bLogin) override {
        if (bLogin) vSendLanRegister();
        else rNetwareManager().vSendLogoutRequest(rNetwareManager().sNodeId());
    }
};

C_TsSessionLink g_link;
C_SessionRequests g_requests;

}  // namespace

I_TsSession& rTsSessionLink() { return g_link; }
I_RequestServices& rSessionRequestServices() { return g_requests; }

}  // namespace N_Feed
