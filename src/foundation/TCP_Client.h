#pragma once
// The TCP connection under the framed client of the quote-server session.
// Connect is blocking (bounded by kConnectTimeoutMs); the connected socket
// is then non-blocking. One thread does the socket work; the handle and the
// flags are atomic so that another thread may look at them meanwhile.
#include "foundation/TCP_IO.h"

#include <netinet/in.h>

#include <atomic>
#include <memory>
#include <string>

class W_TCP_Client {
public:
    static constexpr int kConnectTimeoutMs = 5000;

    // pIO: the resolver and socket functions to use; null gives an own one.
    explicit W_TCP_Client(W_TCP_IO* pIO = nullptr);
    virtual ~W_TCP_Client();
    W_TCP_Client(const W_TCP_Client&) = delete;
    W_TCP_Client& operator=(const W_TCP_Client&) = delete;

    // Port in host order, a dotted IPv4 address.
    bool bConnectTo(int iPort, const char* pszDotted);
    // "host[:port]", resolved through the W_TCP_IO.
    bool bConnectTo(const std::string& sHostText);
    bool bConnect();
    void vClose(bool bLinger = false);
    void vReset();

    int iReceive(void* pBuffer, int iSize);
    int iSend(const void* pData, int iLength);
    bool bIsClosed();
    int iPending();
    int iSetOption(int iOption, int iValue);
    int iSendBufferSize();

    int iSocket() const { return m_iSocket.load(); }
    bool bReconnectNeeded() const { return m_bReconnect.load(); }
    bool bBusy() const { return m_bBusy.load(); }
    const sockaddr_in& rServer() const { return m_tServer; }
    const sockaddr_in& rLocal() const { return m_tLocal; }
    W_TCP_IO& rIO() { return *m_pIO; }

private:
    // Stores the handle a socket function left (-1 once it closed it).
    void vNoteSocket(int iSocket);

    std::unique_ptr<W_TCP_IO> m_pOwnIO;
    W_TCP_IO* m_pIO = nullptr;
    std::atomic<int> m_iSocket{-1};
    std::atomic<bool> m_bReconnect{true};
    std::atomic<bool> m_bBusy{false};
    sockaddr_in m_tLocal{};
    sockaddr_in m_tServer{};
};
