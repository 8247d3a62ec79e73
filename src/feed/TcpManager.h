#pragma once
// The TCP transport of the quote-server session: a thread that forwards
// the framed client's packets to "TsEvent", reports file progress, checks
// the link, posts the loss of the connection once, and reconnects on its
// own once a login has gone out. It can replay a record file instead.
#include "feed/TcpLink.h"
#include "foundation/Thread.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

class C_TcpManager : public N_System::N_Thread::C_Thread {
public:
    static constexpr uint16_t kServerPort = 8680;
    static constexpr int kMaxSend = 202;
    static constexpr int kIntervalIdle = 1000;
    static constexpr int kIntervalConnected = 3000;
    static constexpr const char* kDisconnectText = "#TCP_DISCONNECT      ";

    C_TcpManager() = default;
    ~C_TcpManager() override;

    bool bStart(const std::string& sDotted);
    void vStop();
    void vSendPacket(int iLength, const void* p);
    bool bStartReplay(const C_TcpLink::T_Replay& tReplay);
    bool bReplaying() const { return m_byReplay.load() != 0; }

    // Steps of the routine (the thread runs them; tests drive them too).
    bool bForwardPackets();
    void vCheckLink();
    bool bConnect();

    bool bConnected() const { return m_byConnected.load() != 0; }
    bool bAutoReconnect() const { return m_byAutoReconnect.load() != 0; }
    int iInterval() const { return m_iInterval.load(); }
    std::string sServerText() const;
    void vSetServerPort(uint16_t w) { m_wPort = w; }
    void vSetRecord(bool b) { m_bRecord = b; }

protected:
    void vRun() override;

private:
    void vRePlayData();
    void vReset();
    // The wait of a pass that moved nothing: until the link check is due
    // when the forwarding watched the link's packets, else a short look.
    uint32_t uIdleWait(bool bWatched) const;

    mutable std::recursive_mutex m_linkLock;  // the link against sends from the session
    std::unique_ptr<C_TcpLink> m_pLink;
    uint16_t m_wPort = kServerPort;
    std::string m_sDotted;
    uint32_t m_dwLastCheck = 0;
    uint32_t m_dwNextCheck = 0;
    uint32_t m_dwServer = 0;
    std::atomic<uint8_t> m_byConnected{0};
    std::atomic<uint8_t> m_byAutoReconnect{0};
    std::atomic<uint8_t> m_byLoopEnabled{0};
    std::atomic<int> m_iInterval{kIntervalIdle};
    std::atomic<uint8_t> m_byReplay{0};
    std::atomic<bool> m_bConnecting{false};
    bool m_bRecord = false;
    // The client whose received packets the run thread last watched.
    W_TCP_FileClient* m_pWatchedClient = nullptr;
};
