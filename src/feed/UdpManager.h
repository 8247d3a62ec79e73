#pragma once
// The UDP transport of the quote-server session: one thread that drains
// the link's socket whenever a datagram comes.
#include "feed/UdpLink.h"
#include "foundation/Thread.h"

#include <memory>
#include <mutex>
#include <string>

class C_UdpManager : public N_System::N_Thread::C_Thread {
public:
    static constexpr uint16_t kServerPort = 8600;

    C_UdpManager();
    ~C_UdpManager() override;

    // False only when the link cannot be made. An empty or bad address, or
    // a socket that does not open, still answers true (traced): nothing is
    // received then.
    bool bStart(const std::string& sDotted);
    void vStop();

    // The session's sends; -1 while stopped.
    int iSend(const void* p, int iLength);
    bool bRunningLink();
    std::string sServerText() const { return m_sDotted; }
    uint16_t wLocalPort();
    // The port the next start aims at (tests move the server off 8600).
    void vSetServerPort(uint16_t w) { m_wPort = w; }

protected:
    void vRun() override;

private:
    std::mutex m_linkLock;  // the link pointer against the session's sends
    std::unique_ptr<C_UdpLink> m_pLink;
    std::string m_sDotted;
    uint16_t m_wPort = kServerPort;
    // Readable from a stop until the next start: ends the thread's wait.
    int m_iStopFd = -1;
};
