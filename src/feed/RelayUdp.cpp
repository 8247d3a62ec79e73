#include "feed/RelayUdp.h"

#include "foundation/BugOut.h"
#include "foundation/TsEvent.h"
#include "platform/Clock.h"

#include <arpa/inet.h>

#include <vector>

namespace {
constexpr const char* kRelayUdpSourceFile = "WNet/LanUdp";
constexpr int kReadBuffer = 4156;

const T_RecorderTexts kClientTexts{"◢█◣client收包 UDP錄包啟動失敗，開[%s]", "UDP 記錄封包寫檔錯誤"};
const T_RecorderTexts kRelayUdpServerTexts{"◢█◣server發包 UDP錄包啟動失敗，開[%s]", "UDP 記錄封包寫檔錯誤"};

T_RelaySender tSender(const sockaddr_in& a) {
    T_RelaySender t;
    t.dwAddress = a.sin_addr.s_addr;
    t.wPort = ntohs(a.sin_port);
    char sz[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &a.sin_addr, sz, sizeof sz);
    t.sText = std::string(sz) + ":" + std::to_string(t.wPort);
    return t;
}
}  // namespace

uint16_t wSwapPort(uint16_t w) { return static_cast<uint16_t>((w >> 8) | (w << 8)); }

void C_RelayUdp::vSetRecording(bool bOn, const std::string& sNodeId) {
    m_bRecord = bOn;
    m_sRecordNode = sNodeId;
}

bool C_RelayUdp::bUDP_Init(uint16_t wReceive, uint16_t wSend, bool bDataServer, const std::string& sDestination,
                           const std::string& sCard) {
    std::lock_guard<std::mutex> socket(m_socketLock);
    vCloseSocket();
    const uint16_t wIn = wSwapPort(wReceive), wOut = wSwapPort(wSend);
    iBugOut(0, "●●●UDP IN[%d] OUT[%d]●●●", wIn, wOut);
    m_bDataServer = bDataServer;
    if (m_udp.iOpen() < 0) {
        iBugOut(0, "Exception FILE=%s LINE=%ld", kRelayUdpSourceFile, long(__LINE__));
        return false;
    }
    const int iRecv = m_udp.iSetReceiveBuffer(), iSendSize = m_udp.iSetSendBuffer();
    iBugOut(0, "●●●UDP RecvSize[%dK] SendSize[%dK]●●●", iRecv / 1024, iSendSize / 1024);
    const bool bBound = !sCard.empty() ? m_udp.bBindToAdapter(wIn, sCard) : m_udp.bBind(wIn);
    if (!bBound) {
        iBugOut(0, sCard.empty() ? "Exception FILE=%s LINE=%ld" : "●UDP有設定但初始化失敗●●", kRelayUdpSourceFile, long(__LINE__));
        vCloseSocket();
        return false;
    }
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_tDestination = sockaddr_in{};
        m_tDestination.sin_family = AF_INET;
        m_tDestination.sin_port = htons(wOut);
        if (inet_pton(AF_INET, sDestination.c_str(), &m_tDestination.sin_addr) != 1)
            iBugOut(0, "[LAN] 轉發位址不合法[%s]", sDestination.c_str());
        m_bPinned = false;
    }
    if (m_bRecord) {
        if (m_bDataServer) {
            iBugOut(0, "◢█◣server要錄包");
            m_recorder.bOpen("RRPacket\\DS_UDP\\" + sRecordDate() + ".dat", kRelayUdpServerTexts);
        } else {
            iBugOut(0, "◢█◣client要錄包");
            m_recorder.bOpen("RRPacket\\" + m_sRecordNode + "\\" + sRecordDate() + ".dat", kClientTexts);
        }
    }
    return true;
}

void C_RelayUdp::vUDP_Close() {
    std::lock_guard<std::mutex> socket(m_socketLock);
    vCloseSocket();
}

void C_RelayUdp::vCloseSocket() {
    m_udp.vClose();
    m_recorder.vClose();
}

bool C_RelayUdp::bOpen() const {
    std::lock_guard<std::mutex> socket(m_socketLock);
    return m_udp.iSocket() >= 0;
}

T_RelaySender C_RelayUdp::tLastSender() { return tSender(m_udp.rSender()); }

bool C_RelayUdp::bPinLastSender() {
    const sockaddr_in& a = m_udp.rSender();
    std::lock_guard<std::mutex> hold(m_lock);
    if (!m_bPinned) {
        m_tDestination = a;
        m_bPinned = true;
        return true;
    }
    return m_tDestination.sin_addr.s_addr == a.sin_addr.s_addr && m_tDestination.sin_port == a.sin_port;
}

int C_RelayUdp::iUDP_SendPacket(int n, const uint8_t* p) {
    std::vector<uint8_t> v;
    std::lock_guard<std::mutex> socket(m_socketLock);
    if (m_udp.iSocket() < 0 || !bBuildRelayRecord(p, n, v)) return -1;
    if (m_bDataServer && m_recorder.bOn()) {
        if (n == 0) {
            iBugOut(0, "UDP共發出[%d]個空封包", ++m_iEmpty);
            return 0;
        }
        m_recorder.vQueue(p, n);
        m_recorder.vWriteIfDue();
    }
    sockaddr_in to;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        to = m_tDestination;
    }
    const int iSent = m_udp.iSendTo(v.data(), int(v.size()), to);
    // A client sends twice: a lost datagram of a request costs a round.
    if (!m_bDataServer) m_udp.iSendTo(v.data(), int(v.size()), to);
    return iSent;
}

int C_RelayUdp::iUDP_ReceivePacket(uint8_t* pBuffer, int iSize) {
    std::lock_guard<std::mutex> socket(m_socketLock);
    if (m_udp.iSocket() < 0) return -1;
    const int n = m_udp.iReceive(pBuffer, iSize);
    if (n > 0 && !m_bDataServer && m_recorder.bOn()) {
        const uint8_t* pPayload = nullptr;
        int iLength = 0;
        const E_RelayRecord e = eParseRelayRecord(pBuffer, n, pPayload, iLength);
        if (e != RELAY_OK) iBugOut(0, "UDP收到封包CRC錯誤");
        else if (iLength == 0) iBugOut(0, "UDP共收到[%d]個空封包", ++m_iEmpty);
        else m_recorder.vQueue(pPayload, iLength);
        m_recorder.vWriteIfDue();
    }
    return n;
}

void C_RW_UDP::vSetEventChannel(const std::string& sName) {
    m_pEvents = std::make_unique<N_System::N_Channel::C_Channel>();
    m_pEvents->iOpenBroadcaster(sName.c_str());
}

void C_RW_UDP::vReadPass() {
    std::vector<uint8_t> v(kReadBuffer);
    for (;;) {
        std::fill(v.begin(), v.end(), 0);
        const int n = m_rSocket.iReceivePacket(v.data(), kRelaySlot);
        if (n <= 0) return;
        const uint8_t* pPayload = nullptr;
        int iLength = 0;
        switch (eParseRelayRecord(v.data(), n, pPayload, iLength)) {
        case RELAY_TOO_LONG:
            iBugOut(0, "封包太長");
            ++m_iRejected;
            continue;
        case RELAY_SHORT:
        case RELAY_BAD_CRC:
            iBugOut(0, "封包CRC錯誤");
            ++m_iRejected;
            continue;
        case RELAY_OK: break;
        }
        if (m_rSocket.bDataServer()) {
            const T_RelaySender tFrom = m_rSocket.tLastSender();
            if (m_fnAccept && !m_fnAccept(tFrom)) {
                // Outside the LAN: nothing of it reaches the registry or the quote server.
                if (m_iRefused++ % 1000 == 0) iBugOut(0, "[網路版連線] 拒收網域外封包[%s]", tFrom.sText.c_str());
                continue;
            }
            m_ring.bPush(v.data(), iLength + 2, tFrom);
        } else {
            if (!m_rSocket.bPinLastSender()) {
                // Only the data server this client listens to is believed.
                if (m_iRefused++ % 1000 == 0)
                    iBugOut(0, "[網路版連線] 拒收非資料伺服器封包[%s]", m_rSocket.tLastSender().sText.c_str());
                continue;
            }
            if (iLength <= 0) continue;
            if (m_pEvents) m_pEvents->iSend(pPayload, iLength);
            else vPostTsEvent(pPayload, iLength);
        }
    }
}

void C_RW_UDP::vRun() {
    vTraceRunning("C_RW_UDP");
    try {
        while (!bStopFlag()) {
            vReadPass();
            N_Platform::vSleep(1);
        }
    } catch (...) {
        vTraceException("C_RW_UDP", kRelayUdpSourceFile, __LINE__);
    }
    vTraceOutRun("C_RW_UDP");
}
