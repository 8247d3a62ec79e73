#pragma once
// The transport of the quote-server session: the UDP manager (mode 1, the
// start) or the TCP manager (mode 0), and the server address. After the
// switch to TCP the UDP reception keeps running: quotes may still arrive
// by datagram while the session runs over TCP.
#include "feed/TcpManager.h"
#include "feed/UdpManager.h"

#include <atomic>
#include <cstdint>
#include <string>

class C_LtsTransport {
public:
    enum : uint8_t { MODE_TCP = 0, MODE_UDP = 1 };

    C_LtsTransport() = default;
    virtual ~C_LtsTransport();
    C_LtsTransport(const C_LtsTransport&) = delete;
    C_LtsTransport& operator=(const C_LtsTransport&) = delete;

    // Stops the manager of the current mode and starts it towards the
    // address; the address is kept only when the start succeeds.
    bool bReconnect(const std::string& sAddress);
    void vRestart();
    bool bSetServerIP(const std::string& sDotted);
    std::string szGetServerIP();
    const std::string& sServerAddress() const { return m_sServer; }

    uint8_t byMode() const { return m_byMode.load(); }
    void vSetMode(uint8_t by) { m_byMode = by; }
    void vStopCurrent() { vStopManager(m_byMode.load()); }
    // Stops both managers (teardown).
    virtual void vStopAll();

    // One packet by the current mode.
    virtual void vSend(const uint8_t* p, int iLength);
    virtual bool bReplaying();
    virtual bool bStartReplay(const C_TcpLink::T_Replay& tReplay);

    C_UdpManager& rUdp() { return m_udp; }
    C_TcpManager& rTcp() { return m_tcp; }

protected:
    virtual bool bStartManager(uint8_t byMode, const std::string& sAddress);
    virtual void vStopManager(uint8_t byMode);

private:
    std::atomic<uint8_t> m_byMode{MODE_UDP};
    std::string m_sServer;
    C_UdpManager m_udp;
    C_TcpManager m_tcp;
};
