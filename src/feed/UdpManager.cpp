#include "feed/UdpManager.h"

#include "foundation/BugOut.h"
#include "platform/Clock.h"

#include <arpa/inet.h>

namespace {
constexpr const char* kUdpManagerSourceFile = "WNet/MtsIP";
constexpr uint32_t kUdpManagerIdleWaitMs = 50;
}

C_UdpManager::~C_UdpManager() { vStop(); }

bool C_UdpManager::bStart(const std::string& sDotted) {
    vStop();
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
        // A datagram wakes the wait at once; the stop flag is seen within
        // 50 ms, the other idle threads' pace (only the program's end waits
        // for it).
        while (!bStopFlag()) {
            if (!pLink) {
                N_Platform::vSleep(kUdpManagerIdleWaitMs);
                continue;
            }
            pLink->vReceiveAll();
            pLink->vWaitForDatagram(kUdpManagerIdleWaitMs);
        }
    } catch (...) {
        vTraceException("C_UdpManager", kUdpManagerSourceFile, __LINE__);
    }
    vTraceOutRun("C_UdpManager");
}
