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

void W_TCP_Client::vNoteSocket(int iSocket) {
    // The flag first: whoever sees the handle gone also sees it set.
    if (iSocket < 0) m_bReconnect = true;
    m_iSocket = iSocket;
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
    if (m_bBusy.exchange(true)) return false;
    m_bReconnect = true;
    int iSocket = m_iSocket.exchange(-1);
    W_TCP_IO::vCloseSocket(iSocket, false);
    iSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (iSocket < 0) {
        m_bBusy = false;
        return false;
    }
    // Blocking connect, bounded: a silent server must not hold the session.
    timeval tv{kConnectTimeoutMs / 1000, (kConnectTimeoutMs % 1000) * 1000};
    ::setsockopt(iSocket, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    if (::connect(iSocket, reinterpret_cast<const sockaddr*>(&m_tServer), sizeof m_tServer) != 0) {
        W_TCP_IO::vCloseSocket(iSocket, false);
        m_bBusy = false;
        return false;
    }
    timeval none{0, 0};
    ::setsockopt(iSocket, SOL_SOCKET, SO_SNDTIMEO, &none, sizeof none);
    socklen_t len = sizeof m_tLocal;
    ::getsockname(iSocket, reinterpret_cast<sockaddr*>(&m_tLocal), &len);
    ::fcntl(iSocket, F_SETFL, ::fcntl(iSocket, F_GETFL) | O_NONBLOCK);
    m_iSocket = iSocket;
    m_bReconnect = false;
    m_bBusy = false;
    return true;
}

void W_TCP_Client::vClose(bool bLinger) {
    m_bReconnect = true;
    int iSocket = m_iSocket.exchange(-1);
    W_TCP_IO::vCloseSocket(iSocket, bLinger);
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
    int iSocket = m_iSocket.load();
    if (iSocket < 0) return -1;
    int n = m_pIO->iReceive(iSocket, pBuffer, iSize);
    vNoteSocket(iSocket);
    return n;
}

int W_TCP_Client::iSend(const void* pData, int iLength) {
    int iSocket = m_iSocket.load();
    if (iSocket < 0) return -1;
    int n = m_pIO->iSend(iSocket, pData, iLength);
    vNoteSocket(iSocket);
    return n;
}

bool W_TCP_Client::bIsClosed() {
    int iSocket = m_iSocket.load();
    bool b = m_pIO->bIsClosed(iSocket);
    vNoteSocket(iSocket);
    return b;
}

int W_TCP_Client::iPending() {
    int iSocket = m_iSocket.load();
    int n = m_pIO->iPending(iSocket);
    vNoteSocket(iSocket);
    return n;
}

int W_TCP_Client::iSetOption(int iOption, int iValue) { return m_pIO->iSetOption(m_iSocket.load(), iOption, iValue); }

int W_TCP_Client::iSendBufferSize() { return m_pIO->iSendBufferSize(m_iSocket.load()); }
