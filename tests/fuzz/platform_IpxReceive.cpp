// A datagram of the IPX stand-in from arbitrary bytes (the IPX relay's
// receive is this call on its socket): the first byte sizes the caller's
// buffer, the next ten are the receiver's network and node, the rest goes
// over loopback UDP to a socket of this process and is taken by
// iIpxReceive. No crash, no copy past the buffer, no count above it.
#include "platform/IpxUdp.h"

#include "FuzzEntry.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <memory>

namespace {

// A socket bound to an ephemeral loopback port (no fixed port: other
// programs on the machine may hold the relay's).
int iBoundSocket(sockaddr_in& a) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    a = sockaddr_in{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 11 || size > 11 + 1470) return 0;
    static sockaddr_in s_tTo;
    static const int s_iReceiver = iBoundSocket(s_tTo);
    static const int s_iSender = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    vFuzzRequire(s_iReceiver >= 0 && s_iSender >= 0, "no loopback sockets");
    const int iSize = data[0] * 6;
    N_Platform::T_IpxAddress self;
    std::memcpy(self.abyNet, data + 1, 4);
    std::memcpy(self.abyNode, data + 5, 6);
    if (::sendto(s_iSender, data + 11, size - 11, 0, reinterpret_cast<const sockaddr*>(&s_tTo), sizeof s_tTo) < 0)
        return 0;
    // An exact-size buffer, so that a copy past it is caught.
    std::unique_ptr<uint8_t[]> p(new uint8_t[iSize ? iSize : 1]);
    N_Platform::T_IpxAddress from;
    uint32_t dwIp = 0;
    vFuzzReached();
    const int n = N_Platform::iIpxReceive(s_iReceiver, self, iSize ? p.get() : nullptr, iSize, &from, &dwIp);
    if (n > iSize) std::abort();
    // Nothing left for the next input.
    while (N_Platform::iIpxReceive(s_iReceiver, self, nullptr, 0, nullptr) > 0) {
    }
    return 0;
}
