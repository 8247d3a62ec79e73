#pragma once
// The IPX datagram socket of the LAN relay, over the IPX-over-UDP stand-in
// of the platform layer. The network number comes from the relay settings
// (lIpxNetworkNumber), the node from the adapter's hardware address.
#include "platform/IpxUdp.h"

#include <atomic>
#include <cstdint>
#include <string>

// The LAN relay's IPX network number, set from its settings.
extern std::atomic<int32_t> lIpxNetworkNumber;

struct T_IpxAdapterInfo {
    int32_t iAdapterNum = 0;
    uint8_t abyNetNum[4] = {};
    uint8_t abyNodeNum[6] = {};
    uint8_t byWan = 0;
    uint8_t byStatus = 0;  // 1 when the adapter is up
    int32_t iMaxPkt = 0;
    int32_t iLinkSpeed = 0;
};

class W_IPX {
public:
    W_IPX();
    virtual ~W_IPX();
    W_IPX(const W_IPX&) = delete;
    W_IPX& operator=(const W_IPX&) = delete;

    void vReset();
    bool bOpen(int iReuse);
    void vClose();
    // Binds to the socket number on the given adapter and reads its data.
    bool bBind(uint16_t wSocket, int iAdapter);
    // Adapter 0, or the first further adapter that is up.
    bool bOpenBind(uint16_t wSocket);
    // "%02X%02X%02X%02X.%02X%02X%02X%02X%02X%02X": network and node.
    std::string sAddressText() const;
    // The relay's network, the node and (when not 0) the socket number.
    void vSetDestination(uint16_t wSocket, const uint8_t* pbyNode);

    int iSend(const void* pData, int iLength);
    // One datagram for this node, its sender kept; 0 when none, -1 on error.
    int iReceive(void* pBuffer, int iSize);

    int iSocket() const { return m_iSocket; }
    bool bAddressValid() const { return m_bAddressValid; }
    int iAdapterCount() const { return m_iAdapterCount; }
    int iMaxDatagram() const { return m_iMaxDatagram; }
    const T_IpxAdapterInfo& rAdapter() const { return m_tAdapter; }
    const N_Platform::T_IpxAddress& rLocal() const { return m_tLocal; }
    const N_Platform::T_IpxAddress& rDestination() const { return m_tDest; }
    const N_Platform::T_IpxAddress& rSender() const { return m_tFrom; }
    // The IPv4 address that carried the last datagram (network order).
    uint32_t dwSenderIp() const { return m_dwFromIp; }

private:
    int m_iSocket = -1;
    bool m_bAddressValid = false;
    int m_iReuse = 0;
    int m_iAdapterCount = 0;
    int m_iMaxDatagram = -1;
    T_IpxAdapterInfo m_tAdapter;
    uint32_t m_dwBroadcast = 0;
    N_Platform::T_IpxAddress m_tLocal;
    N_Platform::T_IpxAddress m_tDest;
    N_Platform::T_IpxAddress m_tFrom;
    uint32_t m_dwFromIp = 0;
};
