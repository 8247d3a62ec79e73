#include "foundation/TCP_Client.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

W_TCP_Client::W_TCP_Client(W_TCP_IO* pIO) {
    if (!pIO) {
        m_pOwnIO = std::make_unique<W_TCP_IO>();
        pIO = m_pOwnIO.get();
    }
    m_pIO = pIO;
    m_tLocal.sin_family = AF_INET;
    m_tServer.sin_family = AF_INET;
}

W_TCP_Client::~W_TCP_Client() { vClose(); }

void W_TCP_Client::vNoteClosed() {
    if (m_iSocket < 0) m_bReconnect = true;
}

bool W_TCP_Client::bConnectTo(int iPort, const char* pszDotted) {
    if (m_bBusy || !pszDotted || iPort <= 0 || iPort > 65535) return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    if (::inet_pton(AF_INET, pszDotted, &a.sin_addr) != 1) return false;
    a.sin_port = htons(static_cast<uint16_t>(iPort));
    m_tServer = a;
    return bConnect();
}

bool W_TCP_Client::bConnectTo(const std::string& sHostText) {
    if (m_bBusy) return false;
    sockaddr_in a{};
    if (!m_pIO->bResolve(sHostText, a)) return false;
    m_tServer = a;
    return bConnect();
}

bool W_TCP_Client::bConnect() {
    if (m_bBusy) return false;
    m_bBusy = true;
    W_TCP_IO::vCloseSocket(m_iSocket, false);
    m_bReconnect = true;
    m_iSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_iSocket < 0) {
        m_bBusy = false;
        return false;
    }
    // Blocking connect, bounded: a silent server must not hold the session.
    timeval tv{kConnectTimeoutMs / 1000, (kConnectTimeoutMs % 1000) * 1000};
    ::setsockopt(m_iSocket, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    if (::connect(m_iSocket, reinterpret_cast<const sockaddr*>(&m_tServer), sizeof m_tServer) != 0) {
        W_TCP_IO::vCloseSocket(m_iSocket, false);
        m_bBusy = false;
        return false;
    }
    timeval none{0, 0};
    ::setsockopt(m_iSocket, SOL_SOCKET, SO_SNDTIMEO, &none, sizeof none);
    socklen_t len = sizeof m_tLocal;
    ::getsockname(m_iSocket, reinterpret_cast<sockaddr*>(&m_tLocal), &len);
    ::fcntl(m_iSocket, F_SETFL, ::fcntl(m_iSocket, F_GETFL) | O_NONBLOCK);
    m_bReconnect = false;
    m_bBusy = false;
    return true;
}

void W_TCP_Client::vClose(bool bLinger) {
    W_TCP_IO::vCloseSocket(m_iSocket, bLinger);
    m_bReconnect = true;
    m_bBusy = false;
}

void W_TCP_Client::vReset() {
    vClose();
    m_tLocal = sockaddr_in{};
    m_tLocal.sin_family = AF_INET;
    m_tServer = sockaddr_in{};
    m_tServer.sin_family = AF_INET;
}

int W_TCP_Client::iReceive(void* pBuffer, int iSize) {
    if (m_iSocket < 0) return -1;
    int n = m_pIO->iReceive(m_iSocket, pBuffer, iSize);
    vNoteClosed();
    return n;
}

int W_TCP_Client::iSend(const void* pData, int iLength) {
    if (m_iSocket < 0) return -1;
    int n = m_pIO->iSend(m_iSocket, pData, iLength);
    vNoteClosed();
    return n;
}

bool W_TCP_Client::bIsClosed() {
    bool b = m_pIO->bIsClosed(m_iSocket);
    vNoteClosed();
    return b;
}

int W_TCP_Client::iPending() {
    int n = m_pIO->iPending(m_iSocket);
    vNoteClosed();
    return n;
}

int W_TCP_Client::iSetOption(int iOption, int iValue) { return m_pIO->iSetOption(m_iSocket, iOption, iValue); }

int W_TCP_Client::iSendBufferSize() { return m_pIO->iSendBufferSize(m_iSocket); }
