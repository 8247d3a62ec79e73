#include "feed/RelayUdp.h"

#include "foundation/BugOut.h"
#include "foundation/TsEvent.h"
#include "platform/Clock.h"

#include <arpa/inet.h>

#include <vector>

namespace {
constexpr const char* kSourceFile = "WNet/LanUdp";
constexpr int kReadBuffer = 4156;
}

uint16_t wSwapPort(uint16_t w) { return static_cast<uint16_t>((w >> 8) | (w << 8)); }

bool C_RelayUdp::bUDP_Init(uint16_t wReceive, uint16_t wSend, bool bDataServer, const std::string& sDestination,
                           const std::string& sCard) {
    vUDP_Close();
    const uint16_t wIn = wSwapPort(wReceive), wOut = wSwapPort(wSend);
    iBugOut(0, "●●●UDP IN[%d] OUT[%d]●●●", wIn, wOut);
    m_bDataServer = bDataServer;
    if (m_udp.iOpen() < 0) {
        iBugOut(0, "Exception FILE=%s LINE=%ld", kSourceFile, long(__LINE__));
        return false;
    }
    const int iRecv = m_udp.iSetReceiveBuffer(), iSendSize = m_udp.iSetSendBuffer();
    iBugOut(0, "●●●UDP RecvSize[%dK] SendSize[%dK]●●●", iRecv / 1024, iSendSize / 1024);
    const bool bBound = !sCard.empty() ? m_udp.bBindToAdapter(wIn, sCard) : m_udp.bBind(wIn);
    if (!bBound) {
        iBugOut(0, sCard.empty() ? "Exception FILE=%s LINE=%ld" : "●UDP有設定但初始化失敗●●", kSourceFile, long(__LINE__));
        vUDP_Close();
        return false;
    }
    m_tDestination = sockaddr_in{};
    m_tDestination.sin_family = AF_INET;
    m_tDestination.sin_port = htons(wOut);
    if (inet_pton(AF_INET, sDestination.c_str(), &m_tDestination.sin_addr) != 1)
        iBugOut(0, "[LAN] 轉發位址不合法[%s]", sDestination.c_str());
    m_bPinned = false;
    return true;
}

void C_RelayUdp::vUDP_Close() { m_udp.vClose(); }

void C_RelayUdp::vPinSender(const sockaddr_in& t) {
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_bPinned) return;
    m_tDestination = t;
    m_bPinned = true;
}

int C_RelayUdp::iUDP_SendPacket(int n, const uint8_t* p) {
    std::vector<uint8_t> v;
    if (!bOpen() || !bBuildRelayRecord(p, n, v)) return -1;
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
    if (!bOpen()) return -1;
    return m_udp.iReceive(pBuffer, iSize);
}

void C_RW_UDP::vReadPass() {
    std::vector<uint8_t> v(kReadBuffer);
    for (;;) {
        std::fill(v.begin(), v.end(), 0);
        const int n = m_rUdp.iUDP_ReceivePacket(v.data(), kRelaySlot);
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
        if (m_rUdp.bDataServer()) {
            m_ring.bPush(v.data(), iLength + 2);
        } else {
            m_rUdp.vPinSender(m_rUdp.rLastSender());
            if (iLength > 0) vPostTsEvent(pPayload, iLength);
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
        vTraceException("C_RW_UDP", kSourceFile, __LINE__);
    }
    vTraceOutRun("C_RW_UDP");
}
