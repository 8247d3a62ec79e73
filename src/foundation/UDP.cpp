#include "foundation/UDP.h"

#include "foundation/BugOut.h"
#include "platform/Big5.h"
#include "platform/SocketSys.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

W_UDP::W_UDP() {
    m_tBind.sin_family = AF_INET;
    m_tFrom.sin_family = AF_INET;
}

W_UDP::~W_UDP() { vClose(); }

void W_UDP::vClose() {
    if (m_iSocket >= 0) ::close(m_iSocket);
    m_iSocket = -1;
}

int W_UDP::iOpen() {
    vClose();
    m_iSocket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (m_iSocket < 0) return -1;
    int one = 1;
    if (::setsockopt(m_iSocket, SOL_SOCKET, SO_BROADCAST, &one, sizeof one) != 0) {
        vClose();
        return -1;
    }
    ::fcntl(m_iSocket, F_SETFL, ::fcntl(m_iSocket, F_GETFL) | O_NONBLOCK);
    m_iReuse = 0;
    ::setsockopt(m_iSocket, SOL_SOCKET, SO_REUSEADDR, &m_iReuse, sizeof m_iReuse);
    return m_iSocket;
}

bool W_UDP::bBind(uint16_t wPort) {
    if (m_iSocket < 0) return false;
    m_tBind = sockaddr_in{};
    m_tBind.sin_family = AF_INET;
    m_tBind.sin_port = htons(wPort);
    m_tBind.sin_addr.s_addr = htonl(INADDR_ANY);
    return ::bind(m_iSocket, reinterpret_cast<sockaddr*>(&m_tBind), sizeof m_tBind) == 0;
}

bool W_UDP::bBindToAdapter(uint16_t wPort, const std::string& sMacText) {
    uint16_t wHigh = 0;
    int err = N_Platform::iSocketsStartup(0x0101, &wHigh);
    if (err != 0) {
        std::printf("WSAStartup failed %d\n", err);
        return false;
    }
    if (m_iSocket >= 0) {
        for (const auto& a : N_Platform::vListAdapters()) {
            std::string sMac = N_Platform::sMacText(a);
            if (sMac.empty() || !N_Platform::bBig5EqualNoCase(sMac, sMacText)) continue;
            for (uint32_t dw : a.vAddresses) {
                sockaddr_in t{};
                t.sin_family = AF_INET;
                t.sin_port = htons(wPort);
                t.sin_addr.s_addr = dw;
                if (::bind(m_iSocket, reinterpret_cast<sockaddr*>(&t), sizeof t) != 0) continue;
                m_tBind = t;
                const auto* b = reinterpret_cast<const unsigned char*>(&dw);
                iBugOut(0, "連線網卡=%s 連線IP=%d.%d.%d.%d", sMac.c_str(), b[0], b[1], b[2], b[3]);
                return true;
            }
        }
    }
    N_Platform::vSocketsCleanup();
    return false;
}

static int iSetBuffer(int fd, int opt) {
    if (fd < 0) return -1;
    int v = W_UDP::kBufferSize;
    if (::setsockopt(fd, SOL_SOCKET, opt, &v, sizeof v) != 0) return -1;
    socklen_t len = sizeof v;
    if (::getsockopt(fd, SOL_SOCKET, opt, &v, &len) != 0) return -1;
    return v;
}

static int iGetBuffer(int fd, int opt) {
    if (fd < 0) return -1;
    int v = 0;
    socklen_t len = sizeof v;
    if (::getsockopt(fd, SOL_SOCKET, opt, &v, &len) != 0) return -1;
    return v;
}

int W_UDP::iSetSendBuffer() { return iSetBuffer(m_iSocket, SO_SNDBUF); }
int W_UDP::iSetReceiveBuffer() { return iSetBuffer(m_iSocket, SO_RCVBUF); }
int W_UDP::iSendBuffer() const { return iGetBuffer(m_iSocket, SO_SNDBUF); }
int W_UDP::iReceiveBuffer() const { return iGetBuffer(m_iSocket, SO_RCVBUF); }

int W_UDP::iReceive(void* pBuffer, int iSize) {
    if (m_iSocket < 0 || !pBuffer) return -1;
    int n = 0;
    if (::ioctl(m_iSocket, FIONREAD, &n) != 0) return -1;
    if (n <= 0) return 0;
    if (iSize <= 0) iSize = n;
    socklen_t len = sizeof m_tFrom;
    ssize_t r = ::recvfrom(m_iSocket, pBuffer, static_cast<size_t>(iSize), 0, reinterpret_cast<sockaddr*>(&m_tFrom),
                           &len);
    if (r < 0) return (errno == EAGAIN || errno == EWOULDBLOCK) ? 0 : -1;
    return static_cast<int>(r);
}

int W_UDP::iSendTo(const void* pData, int iLength, const sockaddr_in& tTo) {
    if (m_iSocket < 0 || !pData || iLength < 0) return -1;
    ssize_t r = ::sendto(m_iSocket, pData, static_cast<size_t>(iLength), 0, reinterpret_cast<const sockaddr*>(&tTo),
                         sizeof tTo);
    return r < 0 ? -1 : static_cast<int>(r);
}

int W_UDP::iLocalAddressCount() {
    char szHost[64] = {};
    if (::gethostname(szHost, sizeof szHost - 1) != 0) return 0;
    std::vector<uint32_t> v;
    if (!N_Platform::rResolver().bResolve(szHost, v)) return 0;
    return static_cast<int>(v.size());
}
