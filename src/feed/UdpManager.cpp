#include "feed/UdpManager.h"

#include "foundation/BugOut.h"
#include "platform/Clock.h"

#include <arpa/inet.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {
constexpr const char* kUdpManagerSourceFile = "WNet/MtsIP";
// A datagram or a stop ends the wait at once; the time is only a bound.
// Without the stop descriptor the stop flag is looked at every 50 ms.
constexpr uint32_t kUdpManagerIdleWaitMs = 50;
constexpr uint32_t kUdpManagerWokenWaitMs = 1000;
}

C_UdpManager::C_UdpManager() : m_iStopFd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

C_UdpManager::~C_UdpManager() {
    vStop();
    if (m_iStopFd >= 0) ::close(m_iStopFd);
}

bool C_UdpManager::bStart(const std::string& sDotted) {
    vStop();
    // The last stop's mark goes, or the new thread's waits would not wait.
    if (m_iStopFd >= 0) {
        uint64_t u = 0;
        [[maybe_unused]] const ssize_t n = ::read(m_iStopFd, &u, sizeof u);
    }
    auto pLink = std::make_unique<C_UdpLink>();
    in_addr a{};
    const bool bValid = !sDotted.empty() && inet_pton(AF_INET, sDotted.c_str(), &a) == 1;
    m_sDotted = bValid ? sDotted : "0.0.0.0";
    if (!bValid) iBugOut(0, "[C_UdpManager] 伺服器位址不合法[%s]", sDotted.c_str());
    if (!pLink->bOpen(m_sDotted, m_wPort)) iBugOut(0, "[C_UdpManager] UDP socket 開啟失敗[%s:%u]", m_sDotted.c_str(), m_wPort);
    pLink->vClearReceived();
    {
        std::lock_guard<std::mutex> hold(m_linkLock);
        m_pLink = std::move(pLink);
    }
    if (!C_Thread::bStart(0)) iBugOut(0, "[C_UdpManager] thread start failed [%s][%d]", kUdpManagerSourceFile, __LINE__);
    return true;
}

void C_UdpManager::vStop() {
    // The mark stays until the next start: a thread woken before the stop
    // flag is set finds it at its next wait and loops to the flag.
    if (m_iStopFd >= 0 && bHasThread()) {
        const uint64_t u = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_iStopFd, &u, sizeof u);
    }
    C_Thread::vStop();
    std::lock_guard<std::mutex> hold(m_linkLock);
    m_pLink.reset();
}

int C_UdpManager::iSend(const void* p, int iLength) {
    std::lock_guard<std::mutex> hold(m_linkLock);
    if (!m_pLink || !bRunning()) return -1;
    return m_pLink->iSend(p, iLength);
}

bool C_UdpManager::bRunningLink() {
    std::lock_guard<std::mutex> hold(m_linkLock);
    return m_pLink && m_pLink->bIsOpen() && bRunning();
}

uint16_t C_UdpManager::wLocalPort() {
    std::lock_guard<std::mutex> hold(m_linkLock);
    return m_pLink ? m_pLink->wLocalPort() : 0;
}

void C_UdpManager::vRun() {
    vTraceRunning("C_UdpManager");
    try {
        C_UdpLink* pLink = nullptr;
        {
            std::lock_guard<std::mutex> hold(m_linkLock);
            pLink = m_pLink.get();
        }
        // The link lives until vStop has joined this thread.
        // A datagram wakes the wait at once, and so does a stop.
        const uint32_t dwWait = m_iStopFd >= 0 ? kUdpManagerWokenWaitMs : kUdpManagerIdleWaitMs;
        while (!bStopFlag()) {
            if (!pLink) {
                N_Platform::vSleep(kUdpManagerIdleWaitMs);
                continue;
            }
            pLink->vReceiveAll();
            pLink->vWaitForDatagram(dwWait, m_iStopFd);
        }
    } catch (...) {
        vTraceException("C_UdpManager", kUdpManagerSourceFile, __LINE__);
    }
    vTraceOutRun("C_UdpManager");
}
