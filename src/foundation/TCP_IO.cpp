#include "foundation/TCP_IO.h"

#include "platform/SocketSys.h"

#include <arpa/inet.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

using namespace N_Platform;

bool W_TCP_IO::bResolve(const std::string& sText, sockaddr_in& tAddress) {
    if (sText.empty() || sText.find(',') != std::string::npos) return false;
    std::string sHost = sText;
    uint16_t wPort = kDefaultPort;
    size_t c = sText.find(':');
    if (c != std::string::npos) {
        sHost = sText.substr(0, c);
        std::string sPort = sText.substr(c + 1);
        char* pEnd = nullptr;
        long lPort = std::strtol(sPort.c_str(), &pEnd, 10);
        if (sPort.empty() || *pEnd != '\0' || lPort <= 0 || lPort > 65535) return false;
        wPort = static_cast<uint16_t>(lPort);
    }
    if (sHost.empty()) return false;
    tAddress = sockaddr_in{};
    tAddress.sin_family = AF_INET;
    tAddress.sin_port = htons(wPort);
    if (::inet_pton(AF_INET, sHost.c_str(), &tAddress.sin_addr) == 1) return true;
    std::vector<uint32_t> v;
    if (!rResolver().bResolve(sHost, v) || v.empty()) return false;
    size_t i = m_byCycle;
    if (i >= v.size()) {
        i = v.size() - 1;
        m_byCycle = 0;
    } else {
        ++m_byCycle;
    }
    tAddress.sin_addr.s_addr = v[i];
    return true;
}

void W_TCP_IO::vCloseSocket(int& iSocket, bool bLinger) {
    if (iSocket < 0) return;
    if (bLinger) {
        // Waits (bounded) until what is unsent has left.
        linger l{1, 5};
        ::setsockopt(iSocket, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    }
    // Without lingering the close returns at once and the stack finishes it.
    ::close(iSocket);
    iSocket = -1;
}

bool W_TCP_IO::bHandleError(int& iSocket, int iWsaError) {
    switch (iWsaError) {
        case WSAECONNABORTED:
        case WSAECONNRESET:
            vCloseSocket(iSocket, false);
            return true;
        case WSAENOTSOCK:
            iSocket = -1;
            return true;
        case WSAEWOULDBLOCK:
            return true;
        default:
            return false;
    }
}

int W_TCP_IO::iReceive(int& iSocket, void* pBuffer, int iSize) {
    if (iSocket < 0 || !pBuffer) return -1;
    if (iSize <= 0) iSize = iGetOption(iSocket, SO_RCVBUF);
    if (iSize <= 0) return -1;
    ssize_t n = ::recv(iSocket, pBuffer, static_cast<size_t>(iSize), 0);
    if (n == 0) {
        vCloseSocket(iSocket, false);
        return 0;
    }
    if (n < 0) return bHandleError(iSocket, iWsaGetLastError()) ? 0 : -1;
    return static_cast<int>(n);
}

int W_TCP_IO::iSend(int& iSocket, const void* pData, int iLength) {
    if (iSocket < 0 || !pData || iLength < 0) return -1;
    ssize_t n = ::send(iSocket, pData, static_cast<size_t>(iLength), MSG_NOSIGNAL);
    if (n < 0) {
        bHandleError(iSocket, iWsaGetLastError());
        return -1;
    }
    return static_cast<int>(n);
}

bool W_TCP_IO::bIsClosed(int& iSocket) {
    if (iSocket < 0) return true;
    char c;
    // Out-of-band data is not used here, so the test peeks the normal
    // stream: 0 bytes is the orderly close of the peer.
    ssize_t n = ::recv(iSocket, &c, 1, MSG_PEEK | MSG_DONTWAIT);
    if (n == 0) {
        vCloseSocket(iSocket, false);
        return true;
    }
    if (n < 0) bHandleError(iSocket, iWsaGetLastError());
    return iSocket < 0;
}

int W_TCP_IO::iPending(int& iSocket) {
    if (iSocket < 0) return 0;
    int n = 0;
    if (::ioctl(iSocket, FIONREAD, &n) != 0) {
        bHandleError(iSocket, iWsaGetLastError());
        return 0;
    }
    return n;
}

int W_TCP_IO::iSetOption(int iSocket, int iOption, int iValue) {
    if (iSocket < 0) return -1;
    if (::setsockopt(iSocket, SOL_SOCKET, iOption, &iValue, sizeof iValue) != 0) return -1;
    return iGetOption(iSocket, iOption);
}

int W_TCP_IO::iGetOption(int iSocket, int iOption) {
    if (iSocket < 0) return -1;
    int v = 0;
    socklen_t len = sizeof v;
    if (::getsockopt(iSocket, SOL_SOCKET, iOption, &v, &len) != 0) return -1;
    return v;
}

int W_TCP_IO::iSendBufferSize(int iSocket) { return iGetOption(iSocket, SO_SNDBUF); }
