#pragma once
// IPX does not exist in this kernel. Installations of this program talk
// "IPX" to each other over UDP: the IPX socket number gives the UDP port,
// every datagram starts with a header of the IPX addresses, and since UDP
// cannot address a node by its hardware address, datagrams go to the
// adapter's broadcast address and each receiver keeps those for its own
// node (or the broadcast node) and network.
#include <cstdint>
#include <string>

namespace N_Platform {

struct T_IpxAddress {
    uint8_t abyNet[4] = {};   // network order
    uint8_t abyNode[6] = {};
    uint16_t wSocket = 0;     // host order
};

#pragma pack(push, 1)
struct T_IpxUdpHeader {
    uint8_t abyMagic[4];      // "IPX1"
    uint8_t abyDestNet[4];
    uint8_t abyDestNode[6];
    uint8_t abyDestSocket[2];  // big-endian, as on the wire there
    uint8_t abySrcNet[4];
    uint8_t abySrcNode[6];
    uint8_t abySrcSocket[2];
};
#pragma pack(pop)
static_assert(sizeof(T_IpxUdpHeader) == 28);

constexpr int kIpxMaxData = 1470 - static_cast<int>(sizeof(T_IpxUdpHeader));

// The UDP port of an IPX socket number: numbers below 1024 are moved up by
// 0x4000 so that no privileged port is needed.
uint16_t wIpxUdpPort(uint16_t wSocket);

// Where datagrams go: 0 (the default) means the bound adapter's broadcast
// address. Tests and single-machine set-ups use the loopback address.
void vSetIpxTarget(uint32_t dwAddressNetOrder);
uint32_t dwIpxTarget();

// A UDP socket standing for an IPX datagram socket; -1 on failure.
int iIpxSocket(bool bReuseAddress);
bool bIpxBind(int fd, uint16_t wSocket);
int iIpxSendTo(int fd, uint32_t dwTarget, const T_IpxAddress& from, const T_IpxAddress& to, const void* pData,
               int iLength);
// One datagram addressed to `self` (node and network, or their broadcast
// forms); others are consumed and 0 is returned. -1 on error, 0 when none.
// pdwSourceIp: the IPv4 address that carried it (network order).
int iIpxReceive(int fd, const T_IpxAddress& self, void* pBuffer, int iSize, T_IpxAddress* pFrom,
                uint32_t* pdwSourceIp = nullptr);

}  // namespace N_Platform
