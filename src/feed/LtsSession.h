#pragma once
// The program's one view of its connection to the quote server: the login
// state, the connect mode, the transport and the station's login id. It
// sends the login, follows the control texts of the login, waits for the
// login with a time limit and ESC, and takes the server's events.
#include "feed/LtsTransport.h"
#include "foundation/TsEvent.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>

// The dotted address a configured server text connects to: a dotted
// address as it is, a host name resolved; empty for a text that gives none.
std::string sServerAddressOf(const std::string& sConfigured);

class C_LtsSession {
public:
    static constexpr uint32_t kLoginWaitMs = 90000;
    static constexpr uint32_t kContinuedLogMs = 5000;
    static constexpr int kLoginPacketSize = 18;
    enum : uint8_t { MODE_REAL_TIME = 6, MODE_TELE_TRANS = 7 };

    // Null: the real managers.
    explicit C_LtsSession(std::unique_ptr<C_LtsTransport> pTransport = nullptr);
    virtual ~C_LtsSession();
    C_LtsSession(const C_LtsSession&) = delete;
    C_LtsSession& operator=(const C_LtsSession&) = delete;

    std::string bCheckServerAddress();
    void vSetConnectMode(const std::string& sName);
    void vSetState(int iValue, int iSite = 0);
    void vLogStateChange(int iSite);
    bool bWaitingForLogin();
    bool bWaitingForLogin(bool& bFlag);
    bool bGetNextEvent(const uint8_t*& pData, uint16_t& wSize);
    bool bOnServerEvent(const uint8_t* p, int iLength);
    bool bOnLoginText(const uint8_t* p, int iLength);
    bool bOnDumbText(const uint8_t* p, int iLength);
    bool bOnRealTimeText(const uint8_t* p, int iLength);
    void vSendLoginLogout(uint16_t wId);
    void vSendLogin();
    void vSendToServer(const uint8_t* p, int iLength);
    void vCloseTransport();
    // vCloseTSConnection: stops the current manager, mode UDP, closed.
    void vClose();

    int iState();
    int iConnectMode();
    void vSetConnectModeByte(uint8_t by);
    bool bTransportOpen() const { return m_byOpen != 0; }
    void vMarkOpen() { m_byOpen = 1; }
    bool bWaitFlag() const { return m_byWait != 0; }
    // The login of a download session answered: its wait ends with the
    // session left where it is (past the login, reading control texts).
    void vEndLoginWait() { m_byWait = 0; }
    uint16_t wActionWord() const { return m_wAction; }
    void vSetActionWord(uint16_t w) { m_wAction = w; }
    void vSetLoginIdentity(uint16_t wId, uint16_t wWord) {
        m_wLoginId = wId;
        m_wLoginWord = wWord;
    }
    uint16_t wLoginId() const { return m_wLoginId; }
    // The last wait was given up by ESC.
    bool bLeftByEsc() const { return m_bLeftByEsc.load(); }

    C_LtsTransport& rTransport() { return *m_pTransport; }
    std::recursive_mutex& rLock() { return m_lock; }

    // The 18-byte login (id != 0) or logout (id 0).
    static void vBuildLoginPacket(uint8_t* p, uint16_t wId, uint16_t wWord);
    static const char* pszStateName(int iState);
    // A control text may send the client only to the configured servers
    // or to one of the allow list; every redirect is traced.
    static bool bRedirectAllowed(uint32_t dwAddress);

private:
    bool bLeaveWait(const char* pszHow, bool* pFlag, bool bClearAction);
    void vSetStateLogged(uint8_t by, int iSite);

    std::atomic<uint8_t> m_byState{0};
    uint8_t m_byLastLogged = 0;
    std::atomic<uint8_t> m_byConnectMode{MODE_REAL_TIME};
    std::atomic<uint16_t> m_wAction{0};
    std::atomic<uint8_t> m_byOpen{0};
    std::unique_ptr<C_LtsTransport> m_pTransport;
    std::recursive_mutex m_lock;
    uint16_t m_wLoginId = 1;
    uint16_t m_wLoginWord = 0;
    std::set<uint32_t> m_sBusy;
    std::atomic<uint8_t> m_byWait{1};
    std::atomic<bool> m_bLeftByEsc{false};
    uint32_t m_dwLastLoopLog = 0;
    uint32_t m_dwNextLoopLog = 0;
    C_TsEvent m_events;
};
