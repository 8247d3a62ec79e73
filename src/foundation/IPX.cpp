#include "foundation/IPX.h"

#include "platform/SocketSys.h"

#include <arpa/inet.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

std::atomic<int32_t> lIpxNetworkNumber{0};

namespace {

// The adapters that can carry the stand-in: those with an IPv4 address.
std::vector<N_Platform::T_Adapter> vIpxAdapters() {
    std::vector<N_Platform::T_Adapter> v;
    for (auto& a : N_Platform::vListAdapters())
        if (!a.vAddresses.empty()) v.push_back(a);
    return v;
}

void vNetBytes(uint8_t* p) {
    uint32_t n = htonl(static_cast<uint32_t>(lIpxNetworkNumber.load()));
    std::memcpy(p, &n, 4);
}

}  // namespace

W_IPX::W_IPX() { vReset(); }

W_IPX::~W_IPX() { vClose(); }

void W_IPX::vClose() {
    if (m_iSocket >= 0) ::close(m_iSocket);
    m_iSocket = -1;
}

void W_IPX::vReset() {
    vClose();
    m_bAddressValid = false;
    m_iMaxDatagram = -1;
    m_tLocal = N_Platform::T_IpxAddress{};
    m_tDest = N_Platform::T_IpxAddress{};
    m_tFrom = N_Platform::T_IpxAddress{};
}

bool W_IPX::bOpen(int iReuse) {
    vClose();
    m_iSocket = N_Platform::iIpxSocket(iReuse != 0);
    if (m_iSocket < 0) {
        vReset();
        return false;
    }
    m_iReuse = iReuse;
    m_iMaxDatagram = N_Platform::kIpxMaxData;
    return true;
}

bool W_IPX::bBind(uint16_t wSocket, int iAdapter) {
    if (m_iSocket < 0 || !N_Platform::bIpxBind(m_iSocket, wSocket)) return false;
    auto v = vIpxAdapters();
    m_iAdapterCount = static_cast<int>(v.size());
    m_bAddressValid = iAdapter >= 0 && iAdapter < m_iAdapterCount;
    m_tAdapter = T_IpxAdapterInfo{};
    m_tAdapter.iAdapterNum = iAdapter;
    m_tAdapter.iMaxPkt = N_Platform::kIpxMaxData;
    vNetBytes(m_tAdapter.abyNetNum);
    if (m_bAddressValid) {
        const auto& a = v[static_cast<size_t>(iAdapter)];
        std::memcpy(m_tAdapter.abyNodeNum, a.abyMac, 6);
        m_tAdapter.byStatus = a.bUp ? 1 : 0;
        m_dwBroadcast = a.dwBroadcast;
    }
    std::memcpy(m_tLocal.abyNet, m_tAdapter.abyNetNum, 4);
    std::memcpy(m_tLocal.abyNode, m_tAdapter.abyNodeNum, 6);
    m_tLocal.wSocket = wSocket;
    return true;
}

bool W_IPX::bOpenBind(uint16_t wSocket) {
    if (m_iSocket < 0 && !bOpen(m_iReuse)) return false;
    if (!bBind(wSocket, 0)) return false;
    if (m_bAddressValid && m_tAdapter.byStatus == 0 && m_iAdapterCount > 1) {
        for (int i = 1; i < m_iAdapterCount; ++i) {
            vClose();
            if (!bOpen(m_iReuse) || !bBind(wSocket, i)) return false;
            if (m_tAdapter.byStatus == 1) break;
        }
    }
    return true;
}

std::string W_IPX::sAddressText() const {
    char buf[32];
    const uint8_t* n = m_tLocal.abyNet;
    const uint8_t* d = m_tLocal.abyNode;
    std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X.%02X%02X%02X%02X%02X%02X", n[0], n[1], n[2], n[3], d[0], d[1],
                  d[2], d[3], d[4], d[5]);
    return buf;
}

void W_IPX::vSetDestination(uint16_t wSocket, const uint8_t* pbyNode) {
    vNetBytes(m_tDest.abyNet);
    if (pbyNode) std::memcpy(m_tDest.abyNode, pbyNode, 6);
    if (wSocket != 0) m_tDest.wSocket = wSocket;
}

int W_IPX::iSend(const void* pData, int iLength) {
    if (m_iSocket < 0) return -1;
    uint32_t dwTarget = N_Platform::dwIpxTarget();
    if (dwTarget == 0) dwTarget = m_dwBroadcast;
    if (dwTarget == 0) dwTarget = htonl(INADDR_LOOPBACK);  // installations of this machine only
    return N_Platform::iIpxSendTo(m_iSocket, dwTarget, m_tLocal, m_tDest, pData, iLength);
}

int W_IPX::iReceive(void* pBuffer, int iSize) {
    if (m_iSocket < 0) return -1;
    return N_Platform::iIpxReceive(m_iSocket, m_tLocal, pBuffer, iSize, &m_tFrom, &m_dwFromIp);
}
