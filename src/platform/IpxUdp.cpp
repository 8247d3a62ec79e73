#include "platform/IpxUdp.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <vector>

namespace N_Platform {
namespace {

std::atomic<uint32_t> g_dwTarget{0};

bool bAll(const uint8_t* p, int n, uint8_t v) {
    for (int i = 0; i < n; ++i)
        if (p[i] != v) return false;
    return true;
}

}  // namespace

uint16_t wIpxUdpPort(uint16_t wSocket) {
    return wSocket < 1024 ? static_cast<uint16_t>(wSocket + 0x4000) : wSocket;
}

void vSetIpxTarget(uint32_t dw) { g_dwTarget.store(dw); }
uint32_t dwIpxTarget() { return g_dwTarget.load(); }

int iIpxSocket(bool bReuseAddress) {
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    int one = 1, reuse = bReuseAddress ? 1 : 0;
    if (::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &one, sizeof one) != 0 ||
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse) != 0) {
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    return fd;
}

bool bIpxBind(int fd, uint16_t wSocket) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(wIpxUdpPort(wSocket));
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    return ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
}

int iIpxSendTo(int fd, uint32_t dwTarget, const T_IpxAddress& from, const T_IpxAddress& to, const void* pData,
               int iLength) {
    if (fd < 0 || iLength < 0 || iLength > kIpxMaxData || (!pData && iLength > 0)) return -1;
    std::vector<uint8_t> buf(sizeof(T_IpxUdpHeader) + static_cast<size_t>(iLength));
    T_IpxUdpHeader h{};
    std::memcpy(h.abyMagic, "IPX1", 4);
    std::memcpy(h.abyDestNet, to.abyNet, 4);
    std::memcpy(h.abyDestNode, to.abyNode, 6);
    h.abyDestSocket[0] = static_cast<uint8_t>(to.wSocket >> 8);
    h.abyDestSocket[1] = static_cast<uint8_t>(to.wSocket);
    std::memcpy(h.abySrcNet, from.abyNet, 4);
    std::memcpy(h.abySrcNode, from.abyNode, 6);
    h.abySrcSocket[0] = static_cast<uint8_t>(from.wSocket >> 8);
    h.abySrcSocket[1] = static_cast<uint8_t>(from.wSocket);
    std::memcpy(buf.data(), &h, sizeof h);
    if (iLength > 0) std::memcpy(buf.data() + sizeof h, pData, static_cast<size_t>(iLength));
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(wIpxUdpPort(to.wSocket));
    a.sin_addr.s_addr = dwTarget;
    ssize_t n = ::sendto(fd, buf.data(), buf.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
    return n < 0 ? -1 : static_cast<int>(n - static_cast<ssize_t>(sizeof h));
}

int iIpxReceive(int fd, const T_IpxAddress& self, void* pBuffer, int iSize, T_IpxAddress* pFrom,
                uint32_t* pdwSourceIp) {
    if (fd < 0) return -1;
    uint8_t buf[sizeof(T_IpxUdpHeader) + kIpxMaxData];
    sockaddr_in tSource{};
    socklen_t uSource = sizeof tSource;
    ssize_t n = ::recvfrom(fd, buf, sizeof buf, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&tSource), &uSource);
    if (n < 0) return (errno == EAGAIN || errno == EWOULDBLOCK) ? 0 : -1;
    if (n < static_cast<ssize_t>(sizeof(T_IpxUdpHeader))) return 0;  // not one of ours
    T_IpxUdpHeader h;
    std::memcpy(&h, buf, sizeof h);
    if (std::memcmp(h.abyMagic, "IPX1", 4) != 0) return 0;
    bool bNode = bAll(h.abyDestNode, 6, 0xFF) || std::memcmp(h.abyDestNode, self.abyNode, 6) == 0;
    bool bNet = bAll(h.abyDestNet, 4, 0) || bAll(h.abyDestNet, 4, 0xFF) ||
                std::memcmp(h.abyDestNet, self.abyNet, 4) == 0;
    if (!bNode || !bNet) return 0;
    int iData = static_cast<int>(n - static_cast<ssize_t>(sizeof h));
    int iCopy = iData < iSize ? iData : iSize;
    if (pBuffer && iCopy > 0) std::memcpy(pBuffer, buf + sizeof h, static_cast<size_t>(iCopy));
    if (pdwSourceIp) *pdwSourceIp = tSource.sin_addr.s_addr;
    if (pFrom) {
        std::memcpy(pFrom->abyNet, h.abySrcNet, 4);
        std::memcpy(pFrom->abyNode, h.abySrcNode, 6);
        pFrom->wSocket = static_cast<uint16_t>((h.abySrcSocket[0] << 8) | h.abySrcSocket[1]);
    }
    return iCopy;
}

}  // namespace N_Platform
