#include "feed/TcpManager.h"

#include "foundation/BugOut.h"
#include "foundation/Channel.h"
#include "foundation/TsEvent.h"
#include "platform/Clock.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstring>

namespace {
constexpr const char* kTcpManagerSourceFile = "WNet/tarnip";
// The longest wait for packets when none arrive (link checks run between).
// Its work comes as channel traffic (the session thread signals queued
// packets, a stop signals too); the link check runs on its own interval.
constexpr uint32_t kTcpManagerIdleWaitMs = 50;
// With the link's packets watched, what the pass does on time is the link
// check, seconds apart: the wait lasts until it is due, at most this long.
// Packets and a change of the transfer shown (the client signals both) end
// it at once.
constexpr uint32_t kTcpManagerWatchedWaitMs = 1000;
}

C_TcpManager::~C_TcpManager() { vStop(); }

void C_TcpManager::vReset() {
    m_iInterval = kIntervalIdle;
    m_byAutoReconnect = 0;
    m_byReplay = 0;
    m_byConnected = 0;
    m_dwServer = 0;
    m_sDotted.clear();
    m_dwNextCheck = m_dwLastCheck = N_Platform::dwGetTickCount();
}

bool C_TcpManager::bStart(const std::string& sDotted) {
    vStop();
    vReset();
    {
        std::lock_guard<std::recursive_mutex> hold(m_linkLock);
        m_pLink = std::make_unique<C_TcpLink>(m_bRecord);
    }
    in_addr a{};
    if (sDotted.empty() || inet_pton(AF_INET, sDotted.c_str(), &a) != 1) return false;
    m_dwServer = ntohl(a.s_addr);
    m_sDotted = sDotted;
    if (!C_Thread::bStart(0)) return false;
    m_byLoopEnabled = 1;
    return true;
}

void C_TcpManager::vStop() {
    C_Thread::vStop();
    std::lock_guard<std::recursive_mutex> hold(m_linkLock);
    if (m_pLink && m_pLink->pClient()) m_pLink->pClient()->vStop();
    m_pLink.reset();
    m_byConnected = 0;
}

std::string C_TcpManager::sServerText() const {
    char sz[20];
    std::snprintf(sz, sizeof sz, "%d.%d.%d.%d", int(m_dwServer >> 24), int((m_dwServer >> 16) & 255),
                  int((m_dwServer >> 8) & 255), int(m_dwServer & 255));
    return sz;
}

void C_TcpManager::vRun() {
    vTraceRunning("C_TcpManager");
    try {
        if (m_byReplay) {
            vRePlayData();
            m_byReplay = 0;
        } else {
            while (!bStopFlag()) {
                // The session thread signals channel traffic when it has
                // queued packets for this thread to forward.
                const uint64_t uSeen = N_System::N_Channel::uChannelTraffic();
                bool bMoved = false;
                bool bWatched = false;
                if (m_byLoopEnabled == 1) {
                    m_byLoopEnabled = 0;
                    bMoved = bForwardPackets();
                    {
                        std::lock_guard<std::recursive_mutex> hold(m_linkLock);
                        if (m_pLink) m_pLink->vReportProgress();
                    }
                    const uint32_t dwNow = N_Platform::dwGetTickCount();
                    if (N_Platform::iTickDiff(dwNow, m_dwNextCheck) > 0) {
                        vCheckLink();
                        m_dwLastCheck = dwNow;
                        m_dwNextCheck = dwNow + static_cast<uint32_t>(m_iInterval.load());
                    }
                    {
                        // The forwarding watched this client's packets (a
                        // client made since is looked at by the next pass).
                        std::lock_guard<std::recursive_mutex> hold(m_linkLock);
                        bWatched = m_pLink && m_pWatchedClient && m_pLink->pClient() == m_pWatchedClient;
                    }
                    m_byLoopEnabled = 1;
                }
                if (!bMoved) N_System::N_Channel::vWaitForChannelTraffic(uSeen, uIdleWait(bWatched));
            }
        }
    } catch (...) {
        vTraceException("C_TcpManager", kTcpManagerSourceFile, __LINE__);
    }
    vTraceOutRun("C_TcpManager");
}

uint32_t C_TcpManager::uIdleWait(bool bWatched) const {
    if (!bWatched) return kTcpManagerIdleWaitMs;
    const int32_t iToCheck = N_Platform::iTickDiff(m_dwNextCheck, N_Platform::dwGetTickCount());
    // The check runs once the tick has passed the due one.
    return static_cast<uint32_t>(std::clamp<int32_t>(iToCheck + 1, 1, int32_t(kTcpManagerWatchedWaitMs)));
}

bool C_TcpManager::bForwardPackets() {
    uint8_t aby[C_TcpLink::kPopBuffer];
    bool bFirst = true, bMoved = false;
    for (;;) {
        int n;
        {
            std::lock_guard<std::recursive_mutex> hold(m_linkLock);
            if (!m_pLink) return bMoved;
            m_pWatchedClient = m_pLink->pClient();
            n = m_pLink->iPopPacket(aby);
        }
        if (n <= 0) break;
        if (bFirst) bMoved = true;
        bFirst = false;
        vPostTsEvent(aby, n);
    }
    return bMoved;
}

bool C_TcpManager::bConnect() {
    iBugOut(0, "[C_TcpManager] 與LTS建立連線");
    bool bOk = false;
    if (m_dwServer != 0) {
        std::lock_guard<std::recursive_mutex> hold(m_linkLock);
        bOk = m_pLink && m_pLink->bConnect(sServerText(), m_wPort);
    }
    if (bOk) {
        iBugOut(0, "[C_TcpManager] 與LTS連線成功");
        m_iInterval = kIntervalConnected;
        m_byConnected = 1;
        return true;
    }
    iBugOut(0, "[C_TcpManager] 與LTS連線失敗");
    m_iInterval = kIntervalIdle;
    return false;
}

void C_TcpManager::vCheckLink() {
    W_TCP_FileClient* pClient = nullptr;
    {
        std::lock_guard<std::recursive_mutex> hold(m_linkLock);
        if (!m_pLink || !(pClient = m_pLink->pClient()) || m_bConnecting) return;
    }
    if (pClient->bIsClosed()) {
        if (m_byConnected == 1) {
            vPostTsEvent(kDisconnectText, static_cast<int>(std::strlen(kDisconnectText)));
            iBugOut(0, "[C_TcpManager] 通知AP，目前與LTS連線中斷");
        }
        m_byConnected = 0;
        if (m_byAutoReconnect) {
            m_bConnecting = true;
            bConnect();
            m_bConnecting = false;
        }
    } else if (pClient->bRequestLimit()) {
        pClient->vStop();
        m_iInterval = kIntervalIdle;
    }
}

void C_TcpManager::vSendPacket(int iLength, const void* p) {
    if (!p || iLength <= 0) return;
    if (iLength > kMaxSend) {
        // Nothing this program sends is longer; a longer one is refused whole.
        iBugOut(0, "[C_TcpManager] 封包過長[%d]，未送出", iLength);
        return;
    }
    uint8_t aby[kMaxSend];
    std::memcpy(aby, p, static_cast<size_t>(iLength));
    if (iLength >= 4 && wGetLe16(aby) == 20 && wGetLe16(aby + 2) == 8) {
        m_byAutoReconnect = 1;
        m_iInterval = kIntervalIdle;
        m_byLoopEnabled = 1;
    }
    std::lock_guard<std::recursive_mutex> hold(m_linkLock);
    if (m_pLink && m_pLink->pClient()) m_pLink->pClient()->bSendData(aby, iLength);
}

bool C_TcpManager::bStartReplay(const C_TcpLink::T_Replay& tReplay) {
    vStop();
    vReset();
    m_byReplay = 1;
    {
        std::lock_guard<std::recursive_mutex> hold(m_linkLock);
        m_pLink = std::make_unique<C_TcpLink>(tReplay);
    }
    if (!C_Thread::bStart(0)) {
        m_byReplay = 0;
        return false;
    }
    m_byLoopEnabled = 1;
    return true;
}

void C_TcpManager::vRePlayData() {
    iBugOut(0, "vRePlayData()");
    uint32_t dwNext = N_Platform::dwGetTickCount() + 1000;
    int iIdle = 0, iCount = 0;
    while (!bStopFlag()) {
        if (N_Platform::iTickDiff(N_Platform::dwGetTickCount(), dwNext) < 0) {
            if (iIdle > 5) {
                iBugOut(0, "共[%d]包，太久沒封包，重播結束", iCount);
                break;
            }
            N_Platform::vSleep(1);
            continue;
        }
        uint8_t aby[C_TcpLink::kPopBuffer];
        bool bMoved = false;
        for (;;) {
            int n;
            {
                std::lock_guard<std::recursive_mutex> hold(m_linkLock);
                if (!m_pLink) break;
                n = m_pLink->iPopPacket(aby);
            }
            if (n == -1) break;
            if (n <= 0) continue;
            vPostTsEvent(aby, n);
            ++iCount;
            bMoved = true;
        }
        if (bMoved) iIdle = 0;
        ++iIdle;
        dwNext = N_Platform::dwGetTickCount() + 100;
    }
    m_byReplay = 0;
}
