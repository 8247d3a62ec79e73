#include "feed/RelayIpx.h"

#include "feed/RelayRecord.h"
#include "feed/RelayUdp.h"
#include "foundation/BugOut.h"

#include <cstdio>
#include <vector>

namespace {
const T_RecorderTexts kServerTexts{"◢█◣server發包 IPX錄包啟動失敗，開[%s]", "IPX 記錄封包寫檔錯誤"};
const uint8_t kBroadcastNode[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
}  // namespace

void C_RelayIpx::vIPX_SetNetNumber(uint32_t dw) {
    const uint32_t dwReversed = (dw >> 24) | ((dw >> 8) & 0xFF00) | ((dw << 8) & 0xFF0000) | (dw << 24);
    lIpxNetworkNumber = static_cast<int32_t>(dwReversed) < 0 ? 0 : static_cast<int32_t>(dw);
}

bool C_RelayIpx::bIPX_Init(uint16_t wReceive, uint16_t wSend, bool bDataServer) {
    iBugOut(0, "●●●IPX IN[%d] OUT[%d]●●●", wSwapPort(wReceive), wSwapPort(wSend));
    std::lock_guard<std::mutex> socket(m_socketLock);
    vCloseSocket();
    m_bDataServer = bDataServer;
    // The first adapter that is up; the stand-in has no WAN adapters.
    if (!m_ipx.bOpen(0) || !m_ipx.bOpenBind(wReceive)) {
        vCloseSocket();
        return false;
    }
    const T_IpxAdapterInfo& a = m_ipx.rAdapter();
    iBugOut(0, "IPX adapternum:[%d]address[%s]wan[%d]status[%d]maxpkt[%d]linkspeed[%d]", a.iAdapterNum,
            m_ipx.sAddressText().c_str(), a.byWan, a.byStatus, a.iMaxPkt, a.iLinkSpeed);
    m_ipx.vSetDestination(wSend, kBroadcastNode);
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_sPinned.clear();
    }
    if (m_bDataServer && m_bRecord) {
        iBugOut(0, "◢█◣server要錄包");
        m_recorder.bOpen("RRPacket\\DS_IPX\\" + sRecordDate() + ".dat", kServerTexts);
    }
    return true;
}

void C_RelayIpx::vIPX_Close() {
    std::lock_guard<std::mutex> socket(m_socketLock);
    vCloseSocket();
}

void C_RelayIpx::vCloseSocket() {
    m_ipx.vReset();
    m_recorder.vClose();
}

bool C_RelayIpx::bOpen() const {
    std::lock_guard<std::mutex> socket(m_socketLock);
    return m_ipx.iSocket() >= 0;
}

int C_RelayIpx::iMaxDatagram() const {
    std::lock_guard<std::mutex> socket(m_socketLock);
    return m_ipx.iMaxDatagram();
}

int C_RelayIpx::iIPX_SendPacket(int n, const uint8_t* p) {
    std::vector<uint8_t> v;
    std::lock_guard<std::mutex> socket(m_socketLock);
    if (m_ipx.iSocket() < 0 || !bBuildRelayRecord(p, n, v)) return -1;
    const int iSent = m_ipx.iSend(v.data(), int(v.size()));
    if (m_bDataServer && m_recorder.bOn()) {
        if (n == 0) {
            iBugOut(0, "IPX共發出[%d]個空封包", ++m_iEmpty);
        } else {
            m_recorder.vQueue(v.data(), int(v.size()));
            m_recorder.vWriteIfDue();
        }
    }
    return iSent;
}

int C_RelayIpx::iReceivePacket(uint8_t* pBuffer, int iSize) {
    std::lock_guard<std::mutex> socket(m_socketLock);
    return m_ipx.iSocket() >= 0 ? m_ipx.iReceive(pBuffer, iSize) : -1;
}

T_RelaySender C_RelayIpx::tLastSender() {
    const N_Platform::T_IpxAddress& a = m_ipx.rSender();
    char sz[40];
    std::snprintf(sz, sizeof sz, "%02X%02X%02X%02X.%02X%02X%02X%02X%02X%02X:%04X", a.abyNet[0], a.abyNet[1],
                  a.abyNet[2], a.abyNet[3], a.abyNode[0], a.abyNode[1], a.abyNode[2], a.abyNode[3], a.abyNode[4],
                  a.abyNode[5], a.wSocket);
    T_RelaySender t;
    t.dwAddress = m_ipx.dwSenderIp();
    t.wPort = a.wSocket;
    t.sText = sz;
    return t;
}

bool C_RelayIpx::bPinLastSender() {
    const std::string s = tLastSender().sText;
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_sPinned.empty()) m_sPinned = s;
    return m_sPinned == s;
}
