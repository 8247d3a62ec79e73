#pragma once
// The process-wide holder of the quote-server session with its two
// endpoints, and the global functions through which the rest of the
// program reaches the session. Each does nothing, or answers its default,
// while no session exists.
#include "feed/LtsSession.h"
#include "foundation/Channel.h"

#include <memory>
#include <string>

class C_LtsSessionHolder {
public:
    static constexpr uint32_t kSendBudgetMs = 100;

    // Creates the holder and stores it in g_pLtsSession (replacing one
    // there). Null transport: the real managers.
    static C_LtsSessionHolder* pCreate(std::unique_ptr<C_LtsTransport> pTransport = nullptr);
    static void vDestroy();

    C_LtsSession& rSession() { return m_session; }
    N_System::N_Channel::C_Channel& rDefaultRoute() { return m_broadcaster; }
    // Drains "傳送封包給TS 市場別(0)" into the transport, at most 100 ms.
    void vSendPending();
    bool bRestart();

private:
    explicit C_LtsSessionHolder(std::unique_ptr<C_LtsTransport> pTransport);
    N_System::N_Channel::C_Channel m_broadcaster;
    N_System::N_Channel::C_Channel m_listener;
    C_LtsSession m_session;
    friend struct std::default_delete<C_LtsSessionHolder>;
};

extern C_LtsSessionHolder* g_pLtsSession;

int iGetTSState();
void vSetTSState(int iValue);
int iGetTSConnectMode();
void vSetTSFlag(int iValue);
void vSetTSConnectMode(const std::string& sName);
bool bRestartTSConnection();
bool bIsTSConnected();
// The download session's acknowledgement ends its login wait.
void vEndTSLoginWait();
// One packet to the server now, through the live session: only while it is
// connected and past its login (control texts or real time), never queued
// for a later session; a LAN client's goes through its relay. Market 0 is
// the session's own link, another market its send channel. The bytes sent
// (the relay's or the channel's answer), 0 when nothing went.
int iSendToLiveSession(const uint8_t* pData, int iLength, uint16_t wMarket);
void vSendTSLogin();
void vCloseTSConnection();
void vReLoginTS();
void vSendLanRegister();
// At teardown: the logout (to the data server on a LAN client), 500 ms,
// then the connection closed; nothing without a connection.
void vLogoutFromServerSession();
// Opens the transport towards the address (an empty text: the checked
// configured one); false without a session or when the manager fails.
bool bReconnectTS(const std::string& sAddress);
// The transport's server address (the current manager's).
std::string sGetTSServerIP();
bool bSetTSServerIP(const std::string& sDotted);

// Moves the session by its state: the login answer in AP_STATUS_LOGIN, the
// control texts in AP_STATUS_DUMB; a failed login closes the connection.
// Null event: the session's queue had none.
void vDispatchBySessionState(const uint8_t* pData, uint16_t wSize);

namespace N_Feed {
class I_TsSession;
class I_RequestServices;
// The session as the server event road and the request door see it.
I_TsSession& rTsSessionLink();
I_RequestServices& rSessionRequestServices();
}  // namespace N_Feed
